// The image compiler as a function of the three files: the layouts of bank.bin and bank2.bin, golden
// configurations byte for byte, the values that stop a compile, the table limits, and that nothing of
// one compile reaches the next.
#include "app/USaveBincc.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int kBlock = bin::Parameter_Block_Offset;
constexpr int kSlaves = bin::Slave_Table_Offset;
// The stored sum sits in the last 4 bytes of a 2048-byte block. It covers the 2044 bytes before it
// and not itself, so the sum checks below stop at 2044.
constexpr int kChecksum = kBlock + 2044;

// An unset optional stands for a missing file, which is not the same as a present file with no
// text: an empty QByteArray is still handed to the parser.
struct Files {
    std::optional<QByteArray> parGen, dnetNet, defReg;
};

struct Result {
    bool ok = false;
    TBinImages images;
    QString error;
};

// Parses the given texts and compiles them in memory, without touching the disk. The compiler gets
// plain pointers into docs, null for a missing file, so docs has to live until Compile_Sources
// returns. A text that does not parse is reported as a failure of the test, but the compile still
// runs.
Result compile(const Files& f)
{
    TXMLDocument docs[3];
    const TXMLDocument* loaded[3] = {nullptr, nullptr, nullptr};
    const std::optional<QByteArray>* in[3] = {&f.parGen, &f.dnetNet, &f.defReg};
    for (int i = 0; i < 3; ++i) {
        if (!*in[i]) continue;
        EXPECT_TRUE(docs[i].LoadFromBytes(**in[i])) << docs[i].LastError().toStdString();
        loaded[i] = &docs[i];
    }
    Result r;
    r.ok = Compile_Sources(TBinSources{loaded[0], loaded[1], loaded[2]}, r.images, r.error);
    return r;
}

// The cast to an unsigned byte comes first because char may be signed: 0xFF would otherwise widen
// to 0xFFFFFFFF and spoil the words built from it. The caller keeps the offset inside the array.
std::uint32_t u8(const QByteArray& b, int at) { return static_cast<std::uint8_t>(b.at(at)); }
// Little-endian, low byte first: the bytes 22 00 read as 34. u32 joins two of these the same way,
// which keeps the tests independent of the host's byte order.
std::uint32_t u16(const QByteArray& b, int at) { return u8(b, at) | (u8(b, at + 1) << 8); }
std::uint32_t u32(const QByteArray& b, int at) { return u16(b, at) | (u16(b, at + 2) << 16); }
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
// Tests compare hex text instead of raw bytes where the piece is short, so that a failure prints
// both sides in readable form.
QString hexOf(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }

using Values = std::vector<std::pair<const char*, const char*>>;

// The text goes in without XML escaping, so a value must not hold markup characters. Elements
// appear in the order of the list. The pairs hold bare pointers, which is why the tests pass
// string literals.
QByteArray parGen(const Values& values)
{
    QByteArray x = "<Par_Gen>";
    for (const auto& [k, v] : values) x += QByteArray("<") + k + ">" + v + "</" + k + ">";
    return x + "</Par_Gen>";
}

// The values the settings editor writes by default.
Values editorDefaults()
{
    return {{"DNET_DEV_ID", "10"}, {"DNET_BAUD", "2"},   {"DNET_INTERSCAN_DELAY", "0"}, {"Ser_Baud", "7"},
            {"Ser_Par", "0"},      {"Ser_ID", "1"},      {"Ser_Type", "1"},              {"Ser_Prot", "0"},
            {"Modbus_Slave_DN_State", "0"}, {"Eth_IP1", "192"}, {"Eth_IP2", "168"},      {"Eth_IP3", "0"},
            {"Eth_IP4", "10"},     {"Eth_SUB1", "255"}, {"Eth_SUB2", "255"},           {"Eth_SUB3", "255"},
            {"Eth_SUB4", "0"},     {"Eth_GAT1", "192"}, {"Eth_GAT2", "168"},           {"Eth_GAT3", "0"},
            {"Eth_GAT4", "1"},     {"Eth_EN_GAT", "0"}, {"HW_Type", "0"}};
}

// Changes the first entry of that name in place or appends a new one. The list is taken by value,
// so calls can be nested to change several settings and the defaults stay as they are.
Values with(Values v, const char* key, const char* value)
{
    // The names are compared as text, because two equal literals need not share an address.
    for (auto& kv : v)
        if (qstrcmp(kv.first, key) == 0) {
            kv.second = value;
            return v;
        }
    v.emplace_back(key, value);
    return v;
}

// Leaves the element out altogether. That is a different case from with(v, key, ""), which writes
// an empty element: for a required setting the first is reported as missing, the second as an
// invalid integer.
Values without(Values v, const char* key)
{
    std::erase_if(v, [key](const auto& kv) { return qstrcmp(kv.first, key) == 0; });
    return v;
}

// Map rows refer to a slave by its place in the list, counted from 1, and not by this id. The
// counts are signed so that a test can write negative ones.
struct Slave {
    int id, in, out;
};

QByteArray slaves(const std::vector<Slave>& list)
{
    QByteArray x = "<DNET_Net>";
    for (const Slave& s : list)
        x += QStringLiteral("<row ID=\"%1\" NB_IN=\"%2\" NB_OUT=\"%3\" Mnemonic=\"\"/>").arg(s.id).arg(s.in).arg(s.out).toUtf8();
    return x + "</DNET_Net>";
}

// The fields are text, not numbers, so that a test can write values that do not parse. pos packs
// two byte positions counted from 1: the low 16 bits for the register's low byte, the high 16 bits
// for its high byte, and 0 for none. 65538 is 1 * 65536 + 2, so the low byte comes from byte 2 and
// the high byte from byte 1.
struct Row {
    QByteArray index, node, pos;
};

QByteArray rows(const std::vector<Row>& list)
{
    QByteArray x;
    for (const Row& r : list) x += "<row Index=\"" + r.index + "\" NrDNNode=\"" + r.node + "\" PosComp=\"" + r.pos + "\"/>";
    return x;
}

// Both sections are written even when a list is empty, so a test of one direction still gives the
// compiler the whole structure.
QByteArray defReg(const std::vector<Row>& read, const std::vector<Row>& write = {})
{
    return "<InfoMod><Modbus_Read>" + rows(read) + "</Modbus_Read><Modbus_Write>" + rows(write) + "</Modbus_Write></InfoMod>";
}

// 65537 is 1 * 65536 + 1: both halves of the register come from byte 1. The slave named by node
// therefore needs at least one byte in the direction used, or the compile stops.
std::vector<Row> numberedRows(int count, int node, int firstIndex = 0)
{
    std::vector<Row> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back({QByteArray::number(firstIndex + i), QByteArray::number(node), "65537"});
    return out;
}

// Adds unsigned bytes into 32 bits. 2044 bytes of 255 make 521220, so the sum cannot overflow for
// the parameter block.
std::uint32_t byteSum(const QByteArray& b, int from, int count)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < count; ++i) sum += u8(b, from + i);
    return sum;
}

bool allZero(const QByteArray& b, int from, int count)
{
    for (int i = 0; i < count; ++i)
        if (b.at(from + i) != 0) return false;
    return true;
}

// Where two images first differ, for a readable failure.
std::string firstDifference(const QByteArray& got, const QByteArray& want)
{
    if (got == want) return {};
    const qsizetype n = std::min(got.size(), want.size());
    for (qsizetype i = 0; i < n; ++i)
        if (got[i] != want[i])
            return QStringLiteral("first difference at offset %1: got %2, expected %3 (sizes %4 and %5)")
                .arg(i)
                .arg(u8(got, static_cast<int>(i)))
                .arg(u8(want, static_cast<int>(i)))
                .arg(got.size())
                .arg(want.size())
                .toStdString();
    return QStringLiteral("sizes differ: got %1, expected %2").arg(got.size()).arg(want.size()).toStdString();
}

}  // namespace

// ---- The layouts -------------------------------------------------------------------------------------

TEST(BankImages, WithoutAnyFileBothImagesHoldOnlyTheirFixedParts)
{
    // An empty Files leaves the three optionals unset, so the compiler gets three null documents
    // and still has to succeed.
    const Result r = compile({});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Four header words of 16: the sections they point at are empty and start right behind the
    // header. Without ParGen there is no tail either, so the image ends here.
    EXPECT_EQ(hexOf(r.images.Bank), hexOf(hex("10000000100000001000000010000000")));
    const QByteArray& b2 = r.images.Bank2;
    // Two maps of 6144 entries of 8 bytes make 98304; the 2048-byte parameter block and the
    // 1024-byte slave table bring it to 101376. The size does not depend on how much of the tables
    // is used.
    ASSERT_EQ(b2.size(), 101376);
    EXPECT_TRUE(allZero(b2, 0, kBlock)) << "both maps";
    EXPECT_TRUE(allZero(b2, kSlaves, 1024)) << "the slave table";
    // The fixed number notices a changed default anywhere in the block. The line after it checks
    // that the stored sum really is the sum of the bytes in front of it.
    EXPECT_EQ(u32(b2, kChecksum), 6082u);
    EXPECT_EQ(u32(b2, kChecksum), byteSum(b2, kBlock, 2044));
    // The device's own defaults, not the settings editor's.
    EXPECT_EQ(u32(b2, kBlock + 0), 125000u);
    EXPECT_EQ(u32(b2, kBlock + 12), 9600u);
    EXPECT_EQ(u32(b2, kBlock + 24), 1u);
    EXPECT_EQ(hexOf(b2.mid(kBlock + 40, 12)), hexOf(hex("c0a8000affffff00ffffffff")));
    // The block holds the same 12 network bytes in two places, and both copies have to agree.
    EXPECT_EQ(b2.mid(kBlock + 320, 12), b2.mid(kBlock + 40, 12));
    EXPECT_EQ(u16(b2, kBlock + 52), 10000u);
    EXPECT_EQ(u16(b2, kBlock + 54), 10001u);
    EXPECT_EQ(u16(b2, kBlock + 56), 10001u);
    EXPECT_EQ(u32(b2, kBlock + 60), 9600u);
    EXPECT_EQ(u8(b2, kBlock + 96), 0x40u);
    EXPECT_EQ(u8(b2, kBlock + 99), 8u);
    EXPECT_EQ(u8(b2, kBlock + 128), 0u);
    EXPECT_EQ(u32(b2, kBlock + 220), 0x68800u);
    EXPECT_EQ(u32(b2, kBlock + 264), 10u);
    EXPECT_EQ(u32(b2, kBlock + 300), 9600u);
    EXPECT_EQ(u16(b2, kBlock + 312), 47808u);
    EXPECT_EQ(u32(b2, kBlock + 340), 0x50000u);
    EXPECT_EQ(u32(b2, kBlock + 344), 0x5C000u);
    EXPECT_TRUE(allZero(b2, kBlock + 356, 2044 - 356)) << "the reserved area";
}

TEST(BankImages, SlaveEntriesCarryTheRunningByteOffsets)
{
    const Result r = compile({std::nullopt, slaves({{5, 10, 4}, {7, 2, 6}}), std::nullopt});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // A slave takes 9 bytes here: id, then input count, output count, input offset and output
    // offset in 16 bits each. The second slave starts at input 10 and output 4, the counts of the
    // first. Two entries end at 16 + 2 * 9 = 34, hex 22, where the three later header words point
    // since there are no map rows and no tail.
    EXPECT_EQ(hexOf(r.images.Bank), hexOf(hex("10000000220000002200000022000000"
                                              "050a0004000000000007020006000a000400")));
    const QByteArray& b2 = r.images.Bank2;
    EXPECT_EQ(u32(b2, kBlock + 124), 2u);
    // In bank2.bin an entry is 16 bytes: the id in 32 bits, the two counts, four zero bytes, then
    // the offsets at 12 and 14.
    EXPECT_EQ(hexOf(b2.mid(kSlaves, 32)), hexOf(hex("050000000a00040000000000000000000700000002000600000000000a000400")));
}

TEST(BankImages, BankTailFollowsTheMapsAndTheLastHeaderWordPointsAtIt)
{
    // The device id is set to 33 so that the first tail byte, hex 21, cannot be confused with
    // another setting. The second read row names slave 3 of a list of two and has to vanish.
    const Result r = compile({parGen(with(editorDefaults(), "DNET_DEV_ID", "33")), slaves({{5, 10, 4}, {7, 2, 6}}),
                              defReg({{"100", "1", "65538"}, {"7", "3", "1"}, {"101", "2", "5"}}, {{"200", "2", "0"}})});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray& b = r.images.Bank;
    // The read row of a third slave is left out and not counted: two read entries, one write entry.
    EXPECT_EQ(u32(b, 4), 34u);
    // A map entry takes 7 bytes in bank.bin, so two read entries put the write map 14 bytes
    // further on and its single entry puts the tail at 34 + 21.
    EXPECT_EQ(u32(b, 8), 34u + 14);
    EXPECT_EQ(u32(b, 12), 34u + 21);
    ASSERT_EQ(b.size(), 34 + 21 + 13);
    // An entry is the register index, the low byte's position, the high byte's position, 16 bits
    // each, and the slave's place counted from 0. Row 100 with 65538 gives 6400 0200 0100 00; row
    // 101 of slave 2 ends in 01.
    EXPECT_EQ(hexOf(b.mid(34, 21)), hexOf(hex("6400020001000065000500000001c80000000000" "01")));
    // The slice starts where the last header word points and runs to the end, so it checks that
    // word and the tail's 13 bytes together. The 2, 2 and 1 near the end match two slaves, two
    // read entries and one write entry.
    EXPECT_EQ(hexOf(b.mid(static_cast<int>(u32(b, 12)))), hexOf(hex("21020700010100" "02" "0200" "0100" "00")));
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct ByteCase {
    const char* name;
    const char* value;
    std::uint32_t byte;
};

class AsciiFramingByte : public ::testing::TestWithParam<ByteCase> {};

// 1 for Modbus ASCII and ASCII, 0 otherwise; a value off the list writes 0 (never what an earlier compile
// left), judged by its low 8 bits.
TEST_P(AsciiFramingByte, FollowsTheProtocolList)
{
    const Result r = compile({parGen(with(editorDefaults(), "Ser_Prot", GetParam().value)), std::nullopt, std::nullopt});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // With no slaves and no rows the tail follows the 16 header bytes directly, which makes 16 + 6
    // the framing byte.
    ASSERT_EQ(r.images.Bank.size(), 16 + 13);
    EXPECT_EQ(u8(r.images.Bank, 16 + 6), GetParam().byte);
}

// 257 is hex 101, whose low byte is 1, so it counts as Modbus ASCII. -1 and 255 share the low byte
// 255, which is off the list and gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, AsciiFramingByte,
                         ::testing::Values(ByteCase{"rtu", "0", 0}, ByteCase{"modbus_ascii", "1", 1}, ByteCase{"jbus", "2", 0},
                                           ByteCase{"binary", "3", 0}, ByteCase{"ascii", "4", 1}, ByteCase{"five", "5", 0},
                                           ByteCase{"no_selection", "-1", 0}, ByteCase{"low_byte_1", "257", 1},
                                           ByteCase{"low_byte_255", "255", 0}),
                         [](const ::testing::TestParamInfo<ByteCase>& i) { return std::string(i.param.name); });

TEST(BankImages, HardwareTypeIsTheOnlyTailValueWithADefault)
{
    // A missing element and a text that is no number both fall back to 0. The third case expects 1
    // to show that a valid value does reach the byte.
    for (const auto& [values, expected] : std::vector<std::pair<Values, std::uint32_t>>{
             {without(editorDefaults(), "HW_Type"), 0}, {with(editorDefaults(), "HW_Type", "B2"), 0}, {with(editorDefaults(), "HW_Type", "1"), 1}}) {
        const Result r = compile({parGen(values), std::nullopt, std::nullopt});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(u8(r.images.Bank, 16 + 12), expected);
    }
}

TEST(BankImages, SerialSettingsOfTheRs485AndRs232Interfaces)
{
    // The editor's defaults with the gateway off: the published checksum.
    Result r = compile({parGen(editorDefaults()), std::nullopt, std::nullopt});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QByteArray b2 = r.images.Bank2;
    EXPECT_EQ(u32(b2, kBlock + 0), 500000u);
    EXPECT_EQ(u32(b2, kBlock + 12), 115200u);
    EXPECT_EQ(u32(b2, kBlock + 60), 9600u);
    EXPECT_EQ(u8(b2, kBlock + 128), 10u);
    // The gateway's four elements are present in the settings, but with Eth_EN_GAT at 0 they are
    // not used: both copies hold ff bytes instead.
    EXPECT_EQ(hexOf(b2.mid(kBlock + 48, 4)), hexOf(hex("ffffffff")));
    EXPECT_EQ(hexOf(b2.mid(kBlock + 328, 4)), hexOf(hex("ffffffff")));
    EXPECT_EQ(u32(b2, kChecksum), 6017u);

    // The switch is the one setting that differs from the first compile, so the gateway bytes now
    // appearing in both copies come from it.
    r = compile({parGen(with(editorDefaults(), "Eth_EN_GAT", "1")), std::nullopt, std::nullopt});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(hexOf(r.images.Bank2.mid(kBlock + 48, 4)), hexOf(hex("c0a80001")));
    EXPECT_EQ(hexOf(r.images.Bank2.mid(kBlock + 328, 4)), hexOf(hex("c0a80001")));

    // With type 0 the roles swap: the speed of 19200 and the parity go to the group at +60, and
    // the group at +12 returns to 9600 and parity 0.
    r = compile({parGen(with(with(with(editorDefaults(), "Ser_Type", "0"), "Ser_Baud", "4"), "Ser_Par", "1")), std::nullopt, std::nullopt});
    ASSERT_TRUE(r.ok);
    b2 = r.images.Bank2;
    EXPECT_EQ(u32(b2, kBlock + 60), 19200u);
    EXPECT_EQ(u16(b2, kBlock + 66), 2u) << "stored even (1) is the device's 2";
    EXPECT_EQ(u32(b2, kBlock + 12), 9600u);
    EXPECT_EQ(u16(b2, kBlock + 18), 0u);
    EXPECT_EQ(u8(b2, kBlock + 97), 1u);
    EXPECT_EQ(u32(b2, kChecksum), byteSum(b2, kBlock, 2044));
}

TEST(BankImages, MapRowsOfNoSlaveStayInBankButNotInBank2)
{
    // Row 1 names node 0 and row 3 names node -1, neither of which is a slave. Row 2 and the write
    // row are ordinary ones to compare with.
    const Result r = compile({std::nullopt, slaves({{1, 10, 0}, {2, 2, 2}}),
                              defReg({{"1", "0", "1"}, {"2", "2", "65538"}, {"3", "-1", "0"}}, {{"9", "1", "0"}})});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray& b = r.images.Bank;
    EXPECT_EQ(u32(b, 8) - u32(b, 4), 21u) << "three read rows";
    // The slave byte is the node less 1, cut to 8 bits: node 0 gives 255 and node -1 gives 254. It
    // is the last of an entry's 7 bytes, so the third row has it at 2 * 7 + 6 = 20.
    EXPECT_EQ(u8(b, static_cast<int>(u32(b, 4)) + 6), 255u) << "slave byte of row 0";
    EXPECT_EQ(u8(b, static_cast<int>(u32(b, 4)) + 20), 254u) << "slave byte of row -1";
    const QByteArray& b2 = r.images.Bank2;
    EXPECT_EQ(u32(b2, kBlock + 332), 1u);
    EXPECT_EQ(u32(b2, kBlock + 336), 1u);
    // Register 2 is the third source row's neighbour but the first entry here: bank2.bin closes
    // the gap left by rows without a slave. Its entries are the 7 bytes of bank.bin plus one zero
    // byte.
    EXPECT_EQ(hexOf(b2.left(8)), hexOf(hex("0200020001000100")));
    // The remaining 6143 entries of the read map are zero; the write map starts behind them at
    // 6144 * 8.
    EXPECT_TRUE(allZero(b2, 8, 6143 * 8));
    EXPECT_EQ(hexOf(b2.mid(6144 * 8, 8)), hexOf(hex("0900000000000000")));
    EXPECT_EQ(u16(b2, kSlaves + 16 + 12), 10u) << "input offset of the second slave";
}

// ---- Golden configurations ------------------------------------------------------------------------------

class BankGolden : public ::testing::TestWithParam<const char*> {};

// Runs the path through real files, unlike the tests above. A folder may lack some of the three
// inputs, and the compiler treats such a path as a missing file.
TEST_P(BankGolden, BothImagesAreTheExpectedOnes)
{
    const QString dir = testsupport::Fixture(QStringLiteral("bank/") + QString::fromLatin1(GetParam()));
    TBinImages images;
    QString error;
    ASSERT_TRUE(Compile_Files(dir + QStringLiteral("/ParGen.xml"), dir + QStringLiteral("/DNET_Net.xml"), dir + QStringLiteral("/DefReg.xml"),
                              images, error))
        << error.toStdString();
    const QByteArray bank = testsupport::ReadAll(dir + QStringLiteral("/bank.bin"));
    const QByteArray bank2 = testsupport::ReadAll(dir + QStringLiteral("/bank2.bin"));
    // An empty expected image would point at the fixture and not at the compiler, so the test ends
    // here.
    ASSERT_FALSE(bank.isEmpty());
    EXPECT_EQ(firstDifference(images.Bank, bank), "") << "bank.bin";
    EXPECT_EQ(firstDifference(images.Bank2, bank2), "") << "bank2.bin";
    EXPECT_EQ(u32(images.Bank2, kChecksum), byteSum(images.Bank2, kBlock, 2044));
    // The last header word is the start of the tail, which is 13 bytes long with a ParGen.xml and
    // absent without one. Either way it has to lead exactly to the end of the image.
    EXPECT_EQ(u32(images.Bank, 12) + (QFile::exists(dir + QStringLiteral("/ParGen.xml")) ? 13u : 0u), static_cast<std::uint32_t>(images.Bank.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, BankGolden,
                         ::testing::Values("no_files", "slaves_only", "written_by_the_editors", "missing_elements", "hexadecimal_values",
                                           "foreign_roots_and_comments", "orphan_and_zero_rows", "out_of_range_values"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// ---- Values that stop the compile -------------------------------------------------------------------------

struct Failure {
    const char* name;
    Files files;
    const char* message;
};

class CompileStops : public ::testing::TestWithParam<Failure> {};

// The result starts with empty images, so finding them empty shows that a stopped compile hands
// out no partly built image.
TEST_P(CompileStops, WithTheReasonAndNoImage)
{
    const Result r = compile(GetParam().files);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.images.Bank.isEmpty());
    EXPECT_TRUE(r.images.Bank2.isEmpty());
    EXPECT_EQ(r.error.toStdString(), GetParam().message);
}

// Slaves and rows in the messages are numbered by place from 1, not by ID: the slave with ID 4 is
// reported as slave 1. In the byte cases a row before the failing one often shows the accepted
// side. 196610 is 3 * 65536 + 2, so with 2 output bytes the low byte fits and the high byte does
// not. -65536 is accepted as a number, and its high half reads as 65535, not as a negative
// position.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompileStops,
    ::testing::Values(
        Failure{"parameter_missing", {parGen(without(editorDefaults(), "Ser_ID")), {}, {}}, "ParGen.xml: the element Ser_ID is missing"},
        Failure{"parameter_not_a_number", {parGen(with(editorDefaults(), "DNET_BAUD", "two")), {}, {}},
                "ParGen.xml, element DNET_BAUD: 'two' is not a valid integer value"},
        Failure{"parameter_with_trailing_blank", {parGen(with(editorDefaults(), "Ser_Type", "1 ")), {}, {}},
                "ParGen.xml, element Ser_Type: '1 ' is not a valid integer value"},
        Failure{"parameter_empty", {parGen(with(editorDefaults(), "Ser_Prot", "")), {}, {}},
                "ParGen.xml, element Ser_Prot: '' is not a valid integer value"},
        Failure{"slave_attribute_missing", {{}, "<DNET_Net><row ID=\"1\" NB_IN=\"2\" NB_OUT=\"3\"/><row ID=\"2\" NB_OUT=\"1\"/></DNET_Net>", {}},
                "DNET_Net.xml, slave 2: the attribute NB_IN is missing"},
        Failure{"slave_id_not_a_number", {{}, "<DNET_Net><row ID=\"1.5\" NB_IN=\"2\" NB_OUT=\"3\"/></DNET_Net>", {}},
                "DNET_Net.xml, slave 1, attribute ID: '1.5' is not a valid integer value"},
        Failure{"row_node_not_a_number", {{}, slaves({{1, 1, 1}}), defReg({{"1", "one", "0"}})},
                "DefReg.xml, Modbus_Read row 1, attribute NrDNNode: 'one' is not a valid integer value"},
        Failure{"row_index_not_a_number", {{}, slaves({{1, 1, 1}}), defReg({}, {{"1", "1", "0"}, {"x", "1", "0"}})},
                "DefReg.xml, Modbus_Write row 2, attribute Index: 'x' is not a valid integer value"},
        Failure{"row_poscomp_not_a_number", {{}, slaves({{1, 1, 1}}), defReg({{"1", "1", "1.5"}})},
                "DefReg.xml, Modbus_Read row 1, attribute PosComp: '1.5' is not a valid integer value"},
        Failure{"row_poscomp_too_large", {{}, slaves({{1, 1, 1}}), defReg({{"1", "1", "4294967296"}})},
                "DefReg.xml, Modbus_Read row 1, attribute PosComp: '4294967296' is not a valid integer value"},
        // A register takes bytes of its own slave only: read registers its output bytes, write registers its
        // input bytes.
        Failure{"read_high_byte_beyond_the_outputs", {{}, slaves({{1, 9, 2}}), defReg({{"100", "1", "65537"}, {"101", "1", "196610"}})},
                "DefReg.xml, Modbus_Read row 2: register 101 takes its high byte from byte 3 of slave 1, which has 2 output byte(s)."},
        Failure{"read_low_byte_beyond_the_outputs", {{}, slaves({{4, 9, 0}, {5, 1, 1}}), defReg({{"7", "2", "1"}, {"8", "1", "1"}})},
                "DefReg.xml, Modbus_Read row 2: register 8 takes its low byte from byte 1 of slave 1, which has 0 output byte(s)."},
        Failure{"write_low_byte_beyond_the_inputs", {{}, slaves({{1, 1, 9}}), defReg({}, {{"40", "1", "2"}})},
                "DefReg.xml, Modbus_Write row 1: register 40 takes its low byte from byte 2 of slave 1, which has 1 input byte(s)."},
        Failure{"selector_above_32767", {{}, slaves({{1, 455, 455}}), defReg({{"5", "1", "-65536"}})},
                "DefReg.xml, Modbus_Read row 1: register 5 takes its high byte from byte 65535 of slave 1, which has 455 output byte(s)."},
        Failure{"real_byte_of_a_negative_count", {{}, slaves({{1, 1, -1}}), defReg({{"5", "1", "0"}, {"6", "1", "1"}})},
                "DefReg.xml, Modbus_Read row 2: register 6 takes its low byte from byte 1 of slave 1, which has -1 output byte(s)."}),
    [](const ::testing::TestParamInfo<Failure>& i) { return std::string(i.param.name); });

// Values the compile reads with a default, or rows it leaves out, never stop it.
TEST(BankImages, ValuesWithDefaultsAndSkippedRowsDoNotStopTheCompile)
{
    // The first read row names slave 2 of a list of one. Its Index and PosComp are no numbers, yet
    // it does no harm, because a row left out is not held to them.
    const Result r = compile({parGen(with(with(editorDefaults(), "DNET_INTERSCAN_DELAY", "soon"), "Eth_IP1", "")), slaves({{1, 1, 1}}),
                              defReg({{"x", "2", "y"}, {"5", "1", "0"}})});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The unreadable delay becomes 0 and the empty first address byte becomes 192. One read entry
    // remains, the row of register 5.
    EXPECT_EQ(u32(r.images.Bank2, kBlock + 352), 0u);
    EXPECT_EQ(u8(r.images.Bank2, kBlock + 40), 192u);
    EXPECT_EQ(u32(r.images.Bank2, kBlock + 332), 1u);
}

// None takes no byte of the slave, so a None mapping compiles whatever the slave's byte count, a negative
// count of a hand-edited slave list too.
TEST(BankImages, NoneMappingsCompileWhateverTheByteCount)
{
    const Result r = compile({std::nullopt, slaves({{1, -2, -1}, {2, 0, 0}}),
                              defReg({{"5", "1", "0"}, {"6", "2", "0"}}, {{"7", "1", "0"}})});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray& b = r.images.Bank;
    // The words are 16, 34, 48 and 55: two slaves of 9 bytes, two read entries and one write entry
    // of 7. Without ParGen the last word equals the size of the image.
    EXPECT_EQ(hexOf(b.left(16)), hexOf(hex("10000000220000003000000037000000")));
    // -2 is stored as fe ff and -1 as ff ff.
    EXPECT_EQ(hexOf(b.mid(16, 9)), hexOf(hex("01feffffff00000000"))) << "the counts' low 16 bits";
    EXPECT_EQ(hexOf(b.mid(34, 21)), hexOf(hex("05000000000000" "06000000000001" "07000000000000")));
    EXPECT_EQ(b.size(), 55);
    EXPECT_EQ(u32(r.images.Bank2, kBlock + 332), 2u);
    EXPECT_EQ(u32(r.images.Bank2, kBlock + 336), 1u);
}

// ---- The device's tables ------------------------------------------------------------------------------

TEST(BankLimits, FullTablesFitAndOneMoreStopsTheCompile)
{
    std::vector<Slave> list;
    for (int i = 0; i < 64; ++i) list.push_back({i, 455, 455});
    // The read rows use the last slave and the write rows the first, so both ends of the slave
    // list are referred to.
    const std::vector<Row> read = numberedRows(6144, 64), write = numberedRows(6144, 1, 10000);

    const Result full = compile({parGen(editorDefaults()), slaves(list), defReg(read, write)});
    ASSERT_TRUE(full.ok) << full.error.toStdString();
    // 16 for the header, 64 * 9 = 576 for the slaves, 2 * 6144 * 7 = 86016 for the maps and 13 for
    // the tail make 86621.
    EXPECT_EQ(full.images.Bank.size(), 86621) << "the largest bank.bin";
    EXPECT_EQ(u32(full.images.Bank2, kBlock + 124), 64u);
    EXPECT_EQ(u32(full.images.Bank2, kBlock + 332), 6144u);
    EXPECT_EQ(u32(full.images.Bank2, kBlock + 336), 6144u);
    // Byte 6 of the last read entry is the slave's place from 0: node 64 becomes 63.
    EXPECT_EQ(u8(full.images.Bank2, 6143 * 8 + 6), 63u);

    list.push_back({64, 1, 1});
    Result r = compile({{}, slaves(list), {}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), "DNET_Net.xml lists 65 slaves; the device holds at most 64.");
    EXPECT_TRUE(r.images.Bank.isEmpty());

    // Back to 64 slaves, so that the extra write row is the one thing over a limit. The read map
    // stays exactly full, which the message has to tell apart by naming Modbus_Write.
    list.pop_back();
    std::vector<Row> more = write;
    more.push_back({"20000", "3", "0"});
    r = compile({{}, slaves(list), defReg(read, more)});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), "DefReg.xml maps more than 6144 registers in Modbus_Write; the device holds at most 6144 in each direction.");
    EXPECT_TRUE(r.images.Bank2.isEmpty());
}

// What counts against a direction's limit is what goes into the image: rows of slaves beyond the list
// do not count, rows numbered 0 or below do (bank.bin keeps them).
TEST(BankLimits, CountedRowsAreTheOnesTheImagesKeep)
{
    std::vector<Row> read = numberedRows(6144, 1);
    // Slave 2 is not in the list of one, so these 50 rows are dropped and the count stays at 6144.
    for (int i = 0; i < 50; ++i) read.push_back({"1", "2", "0"});
    const Result skipped = compile({{}, slaves({{1, 1, 1}}), defReg(read)});
    EXPECT_TRUE(skipped.ok) << skipped.error.toStdString();

    read = numberedRows(6144, 1);
    // Node 0 names no slave either, but its row is kept in bank.bin and so is number 6145. That
    // bank2.bin would leave it out does not help.
    read.push_back({"1", "0", "0"});
    const Result zero = compile({{}, slaves({{1, 1, 1}}), defReg(read)});
    EXPECT_FALSE(zero.ok);
    EXPECT_TRUE(zero.error.contains(QStringLiteral("Modbus_Read")));
}

// Nothing of a large compile is left in a small one: each compile is the same as on its own.
TEST(BankImages, EachCompileStandsOnItsOwn)
{
    std::vector<Slave> many;
    for (int i = 0; i < 64; ++i) many.push_back({i, 7, 9});
    // Fills what the small compile must not inherit: the framing byte at 1, all 64 slave entries
    // and 500 rows in both directions.
    const Result big = compile({parGen(with(editorDefaults(), "Ser_Prot", "1")), slaves(many), defReg(numberedRows(500, 3), numberedRows(500, 4))});
    ASSERT_TRUE(big.ok);
    const Files small{parGen(with(editorDefaults(), "Ser_Prot", "9")), slaves({{1, 1, 1}}), std::nullopt};
    const Result afterBig = compile(small);
    ASSERT_TRUE(afterBig.ok);
    // The tail starts behind the header and one slave entry, at 16 + 9. Protocol 9 is off the
    // list, so the byte has to be written as 0 although the compile before it wrote 1.
    EXPECT_EQ(u8(afterBig.images.Bank, 16 + 9 + 6), 0u);
    EXPECT_TRUE(allZero(afterBig.images.Bank2, 0, kBlock));
    // The first 16 bytes belong to the one slave of the small list; the other 63 entries must be
    // zero.
    EXPECT_TRUE(allZero(afterBig.images.Bank2, kSlaves + 16, 1024 - 16));
    const Result alone = compile(small);
    EXPECT_EQ(afterBig.images.Bank, alone.images.Bank);
    EXPECT_EQ(afterBig.images.Bank2, alone.images.Bank2);
}

TEST(BankImages, UnreadableFilesStopTheCompile)
{
    QTemporaryDir dir;
    const QString dn = dir.filePath(QStringLiteral("DNET_Net.xml"));
    // The text breaks off inside a tag, so the file exists and can be opened but does not parse.
    // The other two paths are empty and cannot cause the failure.
    testsupport::WriteAll(dn, "<DNET_Net><row ID=\"1\"");
    TBinImages images;
    QString error;
    EXPECT_FALSE(Compile_Files(QString(), dn, QString(), images, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("DNET_Net.xml could not be read: "))) << error.toStdString();
    EXPECT_TRUE(images.Bank.isEmpty());
    // A folder where a file belongs is no missing file: the images would silently lack its part.
    QDir().mkpath(dir.filePath(QStringLiteral("DefReg.xml")));
    EXPECT_FALSE(Compile_Files(QString(), QString(), dir.filePath(QStringLiteral("DefReg.xml")), images, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("DefReg.xml could not be read: "))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("Is a directory"))) << error.toStdString();
    // An empty path is a missing file.
    EXPECT_TRUE(Compile_Files(QString(), QString(), QString(), images, error)) << error.toStdString();
    // With no inputs bank.bin is the 16-byte header alone, the same as when three null documents
    // are compiled.
    EXPECT_EQ(images.Bank.size(), 16);
}
