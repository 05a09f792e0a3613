// DNET_Net.xml is outside data, read by both editors: any bytes either fail to parse or read into at most 63
// table rows and into slaves whose byte counts are at most 65535 (a negative count stands as read); what the slave
// list editor writes from its rows is well-formed XML 1.0, reads back to the same rows (less the characters XML
// cannot hold) and, from then on, to the same bytes.
// The window headers pull in the button, whose QPointer<QMenu> needs the complete menu type.
#include <QMenu>

#include "app/UDefineModbusRegs.h"
#include "app/UDeviceNetNetwork.h"
#include "platform/XMLDoc.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kTableRows = 63;

bool wellFormed(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

QList<DNetSlaveRow> asWritten(QList<DNetSlaveRow> rows)
{
    for (DNetSlaveRow& r : rows)
        for (QString* s : {&r.ID, &r.NB_IN, &r.NB_OUT, &r.Mnemonic}) *s = XmlText(*s);
    return rows;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXMLDocument doc;
    if (!doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;

    for (const TDNET_Slave& s : readRegisterSlaves(doc))
        if (s.Num_Byte_IN > Max_Slave_Bytes || s.Num_Byte_OUT > Max_Slave_Bytes ||
            !s.Lista_Mod_Reg_Read.isEmpty() || !s.Lista_Mod_Reg_Write.isEmpty())
            std::abort();

    int total = 0;
    const QList<DNetSlaveRow> rows = readDNetNet(doc, kTableRows, &total);
    if (rows.size() > kTableRows || rows.size() > total || (total <= kTableRows && rows.size() != total)) std::abort();
    TXMLDocument out;
    writeDNetNet(out, rows);
    const QByteArray written = out.SaveToBytes();
    if (!wellFormed(written)) std::abort();
    TXMLDocument back;
    if (!back.LoadFromBytes(written)) std::abort();
    int again = 0;
    const QList<DNetSlaveRow> read = readDNetNet(back, kTableRows, &again);
    if (again != rows.size() || read != asWritten(rows)) std::abort();
    // Once written by the program, the file is stable.
    TXMLDocument out2;
    writeDNetNet(out2, read);
    if (out2.SaveToBytes() != written) std::abort();
    return 0;
}
