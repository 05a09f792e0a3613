// Compiling the largest configuration the editors make: 63 slaves and 6,144 registers in each direction.
// The compile from parsed documents is set against parsing the same three documents, the floor any
// compile from the files pays; the compile from the files is the whole step as the update button runs it.
#include "app/USaveBincc.h"
#include "bench/BenchMain.h"
#include "platform/FileUtils.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The three documents as XML bytes, held in memory so that each benchmark can parse them or write
// them to files itself.
struct Configuration {
    QByteArray parGen, dnetNet, defReg;
};

// Builds the texts by plain concatenation. perDirection counts the rows of one group, so 6144
// gives 12,288 register rows in all; above 20000 the read indexes would run into the write ones.
Configuration largest(int perDirection)
{
    Configuration c;
    c.parGen = "<Par_Gen><DNET_DEV_ID>10</DNET_DEV_ID><DNET_BAUD>2</DNET_BAUD><DNET_INTERSCAN_DELAY>0</DNET_INTERSCAN_DELAY>"
               "<Ser_Baud>7</Ser_Baud><Ser_Par>0</Ser_Par><Ser_ID>1</Ser_ID><Ser_Type>1</Ser_Type><Ser_Prot>0</Ser_Prot>"
               "<Modbus_Slave_DN_State>0</Modbus_Slave_DN_State><Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3>"
               "<Eth_IP4>10</Eth_IP4><Eth_SUB1>255</Eth_SUB1><Eth_SUB2>255</Eth_SUB2><Eth_SUB3>255</Eth_SUB3><Eth_SUB4>0</Eth_SUB4>"
               "<Eth_GAT1>192</Eth_GAT1><Eth_GAT2>168</Eth_GAT2><Eth_GAT3>0</Eth_GAT3><Eth_GAT4>1</Eth_GAT4><Eth_EN_GAT>0</Eth_EN_GAT>"
               "<HW_Type>0</HW_Type></Par_Gen>\n<!--SW_VERSION = 2.000-->\n";
    c.dnetNet = "<DNET_Net>\n";
    // IDs run from 0 to 62. The 95 inputs and outputs match the modulus 95 that spreads the
    // register rows below.
    for (int i = 0; i < 63; ++i)
        c.dnetNet += "  <row ID=\"" + QByteArray::number(i) + "\" NB_IN=\"95\" NB_OUT=\"95\" Mnemonic=\"Slave " + QByteArray::number(i) + "\"/>\n";
    c.dnetNet += "</DNET_Net>\n<!--SW_VERSION = 2.000-->\n";
    c.defReg = "<InfoMod>\n";
    // The eighth character of the group name, R or W, picks the index base: reads start at 0,
    // writes at 20000.
    for (const char* group : {"Modbus_Read", "Modbus_Write"}) {
        c.defReg += QByteArray("  <") + group + ">\n";
        // PosComp packs two numbers from 1 to 95, the first in the upper 16 bits and its successor
        // in the lower: i = 0 gives 65536 + 2 = 65538, and i = 94 wraps to 95 * 65536 + 1 =
        // 6225921. As 63 and 95 share no factor, a pair of node and PosComp first repeats at i =
        // 5985.
        for (int i = 0; i < perDirection; ++i)
            c.defReg += "    <row Index=\"" + QByteArray::number(i + (group[7] == 'W' ? 20000 : 0)) + "\" NrDNNode=\"" +
                        QByteArray::number(1 + i % 63) + "\" PosComp=\"" + QByteArray::number((1 + i % 95) * 65536 + 1 + (i + 1) % 95) + "\"/>\n";
        c.defReg += QByteArray("  </") + group + ">\n";
    }
    c.defReg += "</InfoMod>\n<!--SW_VERSION = 2.000-->\n";
    return c;
}

void BM_Parse_XMLDocument(benchmark::State& state)
{
    const Configuration c = largest(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Fresh documents on every pass, so their construction and destruction are part of the
        // measured time.
        TXMLDocument docs[3];
        benchmark::DoNotOptimize(docs[0].LoadFromBytes(c.parGen) && docs[1].LoadFromBytes(c.dnetNet) && docs[2].LoadFromBytes(c.defReg));
    }
}

void BM_Compile_Sources(benchmark::State& state)
{
    const Configuration c = largest(static_cast<int>(state.range(0)));
    TXMLDocument docs[3];
    // Parsed once ahead of the loop, which leaves only the compile in the figure.
    if (!docs[0].LoadFromBytes(c.parGen) || !docs[1].LoadFromBytes(c.dnetNet) || !docs[2].LoadFromBytes(c.defReg)) {
        state.SkipWithError("the configuration does not parse");
        return;
    }
    // Holds pointers into docs, in the order parameters, network, registers; docs must outlive the
    // loop.
    const TBinSources sources{&docs[0], &docs[1], &docs[2]};
    for (auto _ : state) {
        TBinImages images;
        QString error;
        if (!Compile_Sources(sources, images, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(images.Bank2.constData());
    }
}

void BM_Compile_Files(benchmark::State& state)
{
    const Configuration c = largest(static_cast<int>(state.range(0)));
    // Lives until the function returns, since its destructor removes the directory and the three
    // files in it.
    QTemporaryDir dir;
    const QString pg = dir.filePath(QStringLiteral("ParGen.xml")), dn = dir.filePath(QStringLiteral("DNET_Net.xml")),
                  dr = dir.filePath(QStringLiteral("DefReg.xml"));
    if (!platform::WriteFileAtomic(pg, c.parGen) || !platform::WriteFileAtomic(dn, c.dnetNet) || !platform::WriteFileAtomic(dr, c.defReg)) {
        state.SkipWithError("cannot write the configuration");
        return;
    }
    for (auto _ : state) {
        TBinImages images;
        QString error;
        // Takes paths, so every pass starts again from the files; writing them stays untimed.
        if (!Compile_Files(pg, dn, dr, images, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(images.Bank2.constData());
    }
}

}  // namespace

// The argument arrives as state.range(0) and must be the same in all three for their times to
// compare.
BENCHMARK(BM_Parse_XMLDocument)->Arg(6144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile_Sources)->Arg(6144)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile_Files)->Arg(6144)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchmain::RunWithApplication(argc, argv);
}
