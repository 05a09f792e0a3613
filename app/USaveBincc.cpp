// Invariants: one compile reads each file once and walks each child list once (O(rows)); every byte is
// written through a bounds-checked image, and the table limits (64 slaves, 6,144 registers per direction)
// are checked before an entry is written, so bank.bin stays within its 100,000 bytes (86,621 at most) and
// bank2.bin is always 101,376 bytes. A compile starts from zeroed buffers and either yields both images
// or none.
#include "app/USaveBincc.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "app/UDefineModbusRegs.h"
#include "app/UParGen.h"
#include "platform/FileUtils.h"
#include "platform/Modal.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// The result of the last Compile_Bin, kept for Save_Bin. Bank_Image is padded to its full buffer
// size and Bank_Length tells how much of it counts; lengths of 0 mean there is nothing to save.
QByteArray Bank_Image;
std::uint32_t Bank_Length = 0;
QByteArray Bank2_Image;
std::uint32_t Bank2_Length = 0;

namespace {

// A byte image whose writes never leave it; a write that would is remembered and fails the compile.
class Image {
public:
    explicit Image(int size) : bytes_(static_cast<size_t>(size), 0) {}
    void u8(qsizetype at, std::uint32_t v) { put(at, v, 1); }
    void u16(qsizetype at, std::uint32_t v) { put(at, v, 2); }
    void u32(qsizetype at, std::uint32_t v) { put(at, v, 4); }
    // Reads are not range checked, unlike writes: the index must lie within the image.
    std::uint8_t at(qsizetype i) const { return bytes_[static_cast<size_t>(i)]; }
    bool overflowed() const { return overflow_; }
    QByteArray bytes(qsizetype length) const
    {
        // A length beyond the buffer is cut to the buffer size.
        return QByteArray(reinterpret_cast<const char*>(bytes_.data()), std::min<qsizetype>(length, static_cast<qsizetype>(bytes_.size())));
    }
    QByteArray bytes() const { return bytes(static_cast<qsizetype>(bytes_.size())); }

private:
    // Stores the low n bytes of v, lowest byte first: 0x12345678 as four bytes becomes 78 56 34
    // 12. A write that would cross the end is dropped whole, so no partial value is left.
    void put(qsizetype at, std::uint32_t v, int n)
    {
        if (at < 0 || at + n > static_cast<qsizetype>(bytes_.size())) {
            overflow_ = true;
            return;
        }
        for (int i = 0; i < n; ++i) bytes_[static_cast<size_t>(at + i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::vector<std::uint8_t> bytes_;
    bool overflow_ = false;
};

// One slave as bank2.bin describes it. The offsets are the sums of the byte counts of the slaves
// before it: with inputs of 4, 8 and 2 bytes, Offset_IN is 0, 4 and 12.
struct DNET_Slave_Entry {
    std::uint8_t ID = 0;
    std::uint16_t NB_IN = 0;
    std::uint16_t NB_OUT = 0;
    std::uint16_t Offset_IN = 0;
    std::uint16_t Offset_OUT = 0;
};

// One mapped register. PosComp packs both byte selectors: 0x00020001 gives Low 1 and High 2.
// Selectors count from 1, and 0 means no byte.
struct Modbus_Map_Entry {
    std::uint16_t Index = 0;
    std::uint16_t Low = 0;   // low byte selector: bits 0..15 of PosComp
    std::uint16_t High = 0;  // high byte selector: bits 16..31
    std::uint8_t Slave = 0;  // NrDNNode - 1
};

const QString kParGen = QStringLiteral("ParGen.xml");
const QString kDNET_Net = QStringLiteral("DNET_Net.xml");
const QString kDefReg = QStringLiteral("DefReg.xml");

QString notInteger(const QString& text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); }

// The element children of a node, walked once.
template <class F>
bool forEachElement(const TXMLNode& parent, F&& f)
{
    // The index starts at 0, and the messages add 1 to it. The walk stops with false as soon as f
    // returns false; a null parent calls f never and counts as success, so an absent group is
    // simply empty.
    int i = 0;
    for (TXMLNode c = parent ? parent.ChildNodes().First() : TXMLNode(); c; c = c.NextSibling())
        if (!f(c, i++)) return false;
    return true;
}

int countElements(const TXMLNode& parent) { return parent ? parent.ChildNodes().Count() : 0; }

// One compile: the tables, the parameter record and both images, all zero at the start.
class TBinCompiler {
public:
    explicit TBinCompiler(const TBinSources& s) : src_(s) {}

    bool Compile_Bin()
    {
        // Build_Bank goes first and reads the register rows strictly. A row that Load_DefReg
        // accepts has therefore already proved its Index and PosComp to be integers, and the
        // fallback values there do not hide a bad row.
        return Build_Bank() && Build_Bank2();
    }

    Image Bank_Image{bin::Bank_Image_Size};
    std::uint32_t Bank_Length = 0;
    Image Bank2_Image{bin::Bank2_Size};
    std::uint32_t Bank2_Length = 0;
    QString error;

private:
    // ---- bank.bin ----
    bool Build_Bank();

    // ---- bank2.bin ----
    bool Build_Bank2();
    void Init_Bin_Parameters();
    void Clear_DNET_Slave_Table() { DNET_Slave_Table.fill(DNET_Slave_Entry{}); }
    void Clear_Modbus_Maps()
    {
        Modbus_Read_Map.fill(Modbus_Map_Entry{});
        Modbus_Write_Map.fill(Modbus_Map_Entry{});
    }
    void Load_ParGen();
    bool Load_DNET_Net();
    bool Load_DefReg();
    int Write_Modbus_Maps(Image& img, int p) const;
    int Write_Parameter_Block(Image& img, int p) const;
    int Write_DNET_Slave_Table(Image& img, int p) const;

    // The parameter record: block offsets 0..355, then 132 reserved bytes.
    void par8(int at, std::uint32_t v) { Bin_Parameters[static_cast<size_t>(at)] = static_cast<std::uint8_t>(v & 0xFF); }
    void par16(int at, std::uint32_t v)
    {
        // Low byte first, as in Image: par32(0, 125000), which is 0x0001E848, stores 48 E8 01 00.
        // The offsets are not checked, so they must stay below Bin_Parameters_Size.
        for (int i = 0; i < 2; ++i) par8(at + i, v >> (8 * i));
    }
    void par32(int at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) par8(at + i, v >> (8 * i));
    }

    // Conversions without a default: a missing value or one that is not an integer stops the compile.
    // where() names the row for the message; it is only built when there is one to give.
    template <class Where>
    bool strictAttribute(const TXMLNode& n, const char* name, const Where& where, int& value)
    {
        // Tells the two failures apart: found stays false when the attribute is absent, and is
        // true when it is there but its text is not an integer.
        bool found = false;
        if (n.AttributeInt(name, value, &found)) return true;
        if (!found) return fail(QStringLiteral("%1: the attribute %2 is missing").arg(where(), QLatin1String(name)));
        return fail(QStringLiteral("%1, attribute %2: %3").arg(where(), QLatin1String(name), notInteger(n.Attribute(QLatin1String(name)))));
    }
    bool strictElement(const TXMLNode& root, const char* name, int& value)
    {
        const TXMLNode e = root.ChildNodes().FindNode(QLatin1String(name));
        if (!e) return fail(QStringLiteral("%1: the element %2 is missing").arg(kParGen, QLatin1String(name)));
        const QString text = e.Text();
        if (!platform::TryStrToInt(text, value))
            return fail(QStringLiteral("%1, element %2: %3").arg(kParGen, QLatin1String(name), notInteger(text)));
        return true;
    }
    // The lenient counterpart of strictAttribute: a missing attribute and a text that is not an
    // integer both give def, without a message.
    static int attributeDef(const TXMLNode& n, const char* name, int def)
    {
        int v = 0;
        return n.AttributeInt(name, v) ? v : def;
    }
    bool fail(const QString& why)
    {
        // The first reason is kept, so the user reads the cause and not a consequence. Returning
        // false lets callers write "return fail(...)".
        if (error.isEmpty()) error = why;
        return false;
    }
    // A register reads bytes of its own slave only: a selector beyond the slave's byte count (the count was
    // lowered after the mapping was made, or the slave it was made for was deleted) would take another
    // slave's byte in the device. None (0) takes no byte, whatever the count.
    template <class Where>
    bool selectorsWithin(const Where& where, const char* group, int index, int node, int pos, std::pair<int, int> inOut)
    {
        const bool read = qstrcmp(group, "Modbus_Read") == 0;
        // Registers of Modbus_Read take the slave's output bytes, those of the other group its
        // input bytes.
        const int bytes = read ? inOut.second : inOut.first;
        // Taken as unsigned so that the shift brings in zeros: a negative PosComp still splits
        // into two halves of 0 to 65535.
        const auto posComp = static_cast<std::uint32_t>(pos);
        // With PosComp 0x00050002 and a slave of 4 bytes, the high selector 5 fails the compile;
        // with 5 bytes both halves pass.
        for (const auto& [half, selector] : {std::pair{"high", static_cast<int>(posComp >> 16)}, std::pair{"low", static_cast<int>(posComp & 0xFFFFu)}})
            if (selector >= 1 && selector > bytes)
                return fail(QStringLiteral("%1: register %2 takes its %3 byte from byte %4 of slave %5, which has %6 %7 byte(s).")
                                .arg(where())
                                .arg(index)
                                .arg(QLatin1String(half))
                                .arg(selector)
                                .arg(node)
                                .arg(bytes)
                                .arg(read ? QStringLiteral("output") : QStringLiteral("input")));
        return true;
    }
    bool tooManySlaves(int count)
    {
        return fail(QStringLiteral("%1 lists %2 slaves; the device holds at most %3.").arg(kDNET_Net).arg(count).arg(bin::Max_DNET_Slaves));
    }
    bool tooManyRegisters(const char* group)
    {
        // One arg() call fills both places of %2, so the limit is passed once and the group name
        // becomes %3.
        return fail(QStringLiteral("%1 maps more than %2 registers in %3; the device holds at most %2 in each direction.")
                        .arg(kDefReg)
                        .arg(bin::Max_Map_Entries)
                        .arg(QLatin1String(group)));
    }

    TBinSources src_;
    // In this table and the two maps only the first entries count, up to slaveCount_, readCount_
    // and writeCount_; the Load methods fill them without gaps.
    std::array<DNET_Slave_Entry, bin::Max_DNET_Slaves> DNET_Slave_Table{};
    std::array<Modbus_Map_Entry, bin::Max_Map_Entries> Modbus_Read_Map{};
    std::array<Modbus_Map_Entry, bin::Max_Map_Entries> Modbus_Write_Map{};
    std::array<std::uint8_t, bin::Bin_Parameters_Size> Bin_Parameters{};
    int slaveCount_ = 0;
    int readCount_ = 0;
    int writeCount_ = 0;
};

// Writes bank.bin without padding: four 32-bit offsets, then slaves at 9 bytes, read rows and
// write rows at 7 bytes, and a settings record of 13. With 2 slaves, 3 read rows and 1 write row
// the parts start at 16, 34, 55 and 62, and the length is 75.
bool TBinCompiler::Build_Bank()
{
    Image& img = Bank_Image;
    img.u32(0, 16);
    // The running write position. The offsets at 4, 8 and 12 are filled in later, when the part
    // before each one is finished.
    int p = 16;
    int S = 0;
    std::uint16_t sumIn = 0, sumOut = 0;
    // Per slave: its input and output byte counts, the bounds of the byte selectors of its registers.
    std::vector<std::pair<int, int>> slaveBytes;

    if (src_.DNET_Net) {
        const TXMLNode root = src_.DNET_Net->DocumentElement();
        S = countElements(root);
        // Refused before the first row is written, so the slave part cannot outgrow its share of
        // the buffer.
        if (S > bin::Max_DNET_Slaves) return tooManySlaves(S);
        const bool ok = forEachElement(root, [&](const TXMLNode& row, int i) {
            const auto where = [i] { return QStringLiteral("%1, slave %2").arg(kDNET_Net).arg(i + 1); };
            int id = 0, in = 0, out = 0;
            if (!strictAttribute(row, "ID", where, id) || !strictAttribute(row, "NB_IN", where, in) ||
                !strictAttribute(row, "NB_OUT", where, out))
                return false;
            // Entry n - 1 belongs to the slave numbered n, the number that NrDNNode refers to.
            slaveBytes.emplace_back(in, out);
            img.u8(p, static_cast<std::uint32_t>(id));
            img.u16(p + 1, static_cast<std::uint32_t>(in));
            img.u16(p + 3, static_cast<std::uint32_t>(out));
            // Written before this slave's own counts are added, so the offsets cover the preceding
            // slaves alone.
            img.u16(p + 5, sumIn);
            img.u16(p + 7, sumOut);
            sumIn = static_cast<std::uint16_t>(sumIn + static_cast<std::uint32_t>(in));
            sumOut = static_cast<std::uint16_t>(sumOut + static_cast<std::uint32_t>(out));
            p += 9;
            return true;
        });
        if (!ok) return false;
    }
    // Written even without a slave list; the read map then starts at 16, right behind the header.
    img.u32(4, static_cast<std::uint32_t>(p));

    // Rows of a slave beyond the list are left out; rows numbered 0 or below stay in (slave byte n - 1).
    auto map = [&](const char* group, int& count) {
        // Without a register file the count stays 0, and both maps are empty parts of length zero.
        if (!src_.DefReg) return true;
        const TXMLNode g = src_.DefReg->DocumentElement().ChildNodes().FindNode(QLatin1String(group));
        return forEachElement(g, [&](const TXMLNode& row, int i) {
            const auto where = [group, i] { return QStringLiteral("%1, %2 row %3").arg(kDefReg, QLatin1String(group)).arg(i + 1); };
            int n = 0;
            if (!strictAttribute(row, "NrDNNode", where, n)) return false;
            // Tested before Index and PosComp are read, so a row left over from a removed slave
            // neither stops the compile nor counts towards the register limit.
            if (n > S) return true;
            if (count == bin::Max_Map_Entries) return tooManyRegisters(group);
            int index = 0, pos = 0;
            if (!strictAttribute(row, "Index", where, index) || !strictAttribute(row, "PosComp", where, pos)) return false;
            // Row numbers below 1 have no entry in slaveBytes, so their selectors cannot be
            // compared. From 1 up, the test against S above keeps the index in range.
            if (n >= 1 && !selectorsWithin(where, group, index, n, pos, slaveBytes[static_cast<size_t>(n - 1)])) return false;
            ++count;
            img.u16(p, static_cast<std::uint32_t>(index));
            img.u32(p + 2, static_cast<std::uint32_t>(pos));
            // Node 1 is stored as 0. A row with node 0 stores 255; Load_DefReg leaves such rows
            // out, so bank.bin can hold more rows than bank2.bin.
            img.u8(p + 6, static_cast<std::uint32_t>(n - 1));
            p += 7;
            return true;
        });
    };
    int R = 0, W = 0;
    if (!map("Modbus_Read", R)) return false;
    img.u32(8, static_cast<std::uint32_t>(p));
    if (!map("Modbus_Write", W)) return false;
    img.u32(12, static_cast<std::uint32_t>(p));

    // Without a settings file the record is left out, and the offset at 12 then equals the length
    // of the bank.
    if (src_.ParGen) {
        const TXMLNode root = src_.ParGen->DocumentElement();
        int devId = 0, baud = 0, serBaud = 0, serPar = 0, serId = 0, serType = 0, serProt = 0;
        if (!strictElement(root, "DNET_DEV_ID", devId) || !strictElement(root, "DNET_BAUD", baud) ||
            !strictElement(root, "Ser_Baud", serBaud) || !strictElement(root, "Ser_Par", serPar) ||
            !strictElement(root, "Ser_ID", serId) || !strictElement(root, "Ser_Type", serType) ||
            !strictElement(root, "Ser_Prot", serProt))
            return false;
        const TXMLNode hw = root.ChildNodes().FindNode(QStringLiteral("HW_Type"));
        // The one lenient setting: a missing HW_Type or one that is not an integer gives 0, while
        // the seven elements above stop the compile.
        const int hwType = hw ? platform::StrToIntDef(hw.Text(), 0) : 0;
        img.u8(p + 0, static_cast<std::uint32_t>(devId));
        img.u8(p + 1, static_cast<std::uint32_t>(baud));
        img.u8(p + 2, static_cast<std::uint32_t>(serBaud));
        img.u8(p + 3, static_cast<std::uint32_t>(serPar));
        img.u8(p + 4, static_cast<std::uint32_t>(serId));
        img.u8(p + 5, static_cast<std::uint32_t>(serType));
        // ASCII framing for Modbus ASCII (1) and ASCII (4); any value outside the list writes 0, never
        // what an earlier compile left.
        const int prot = serProt & 0xFF;
        img.u8(p + 6, prot == 1 || prot == 4 ? 1 : 0);
        // The counts close the parts above: S is the number of slaves listed, R and W are the rows
        // really written, without the skipped ones.
        img.u8(p + 7, static_cast<std::uint32_t>(S));
        img.u16(p + 8, static_cast<std::uint32_t>(R));
        img.u16(p + 10, static_cast<std::uint32_t>(W));
        img.u8(p + 12, static_cast<std::uint32_t>(hwType));
        p += 13;
    }
    Bank_Length = static_cast<std::uint32_t>(p);
    // Image drops a write that does not fit without telling the caller, so one check after the
    // last write covers the whole bank.
    if (img.overflowed()) return fail(QStringLiteral("bank.bin would not fit its buffer."));
    return true;
}

// Fills the tables first and writes them afterwards. Load_ParGen replaces defaults that
// Init_Bin_Parameters has set, and Load_DefReg filters by the slave count from Load_DNET_Net, so
// these calls must keep their order.
bool TBinCompiler::Build_Bank2()
{
    Init_Bin_Parameters();
    Clear_DNET_Slave_Table();
    Clear_Modbus_Maps();
    Load_ParGen();
    if (!Load_DNET_Net() || !Load_DefReg()) return false;
    int p = 0;
    // Each writer returns the position after its full area, however few entries are used, so the
    // parts keep fixed places and p ends at the same value for any project.
    p = Write_Modbus_Maps(Bank2_Image, p);
    p = Write_Parameter_Block(Bank2_Image, p);
    p = Write_DNET_Slave_Table(Bank2_Image, p);
    Bank2_Length = static_cast<std::uint32_t>(p);
    if (Bank2_Image.overflowed() || p != bin::Bank2_Size) return fail(QStringLiteral("bank2.bin would not fit its layout."));
    return true;
}

// The values that hold when there is no settings file. Load_ParGen overwrites some of them.
void TBinCompiler::Init_Bin_Parameters()
{
    Bin_Parameters.fill(0);
    par32(0, 125000);
    par32(12, 9600);
    par32(24, 1);
    const std::uint8_t ip[4] = {192, 168, 0, 10}, mask[4] = {255, 255, 255, 0};
    for (int i = 0; i < 4; ++i) {
        par8(40 + i, ip[i]);
        par8(44 + i, mask[i]);
        // Four bytes of 255 are also what Load_ParGen stores when the gateway is switched off.
        par8(48 + i, 255);
        par8(320 + i, ip[i]);
        par8(324 + i, mask[i]);
        par8(328 + i, 255);
    }
    par16(52, 10000);
    par16(54, 10001);
    par16(56, 10001);
    par32(60, 9600);
    par32(264, 10);
    par32(300, 9600);
    par16(312, 47808);
}

void TBinCompiler::Load_ParGen()
{
    // These fixed values are set before the test for a file, so they are in the record with or
    // without ParGen.xml.
    par8(96, 0x40);
    par8(97, 0);
    par8(98, 0);
    par8(99, 8);
    par32(212, 0);
    par32(216, 0);
    par32(220, 0x68800);
    par32(340, 0x50000);
    par32(344, 0x5C000);
    if (!src_.ParGen) return;

    // Each value on its own with its default, as the settings editor reads the file.
    const ParGenValues v = readParGen(*src_.ParGen);
    par8(128, static_cast<std::uint32_t>(platform::StrToIntDef(v.DNET_DEV_ID, 10)));
    // Index 0 gives 125000 and 1 gives 250000; any other value, including -1 for no selection,
    // gives 500000.
    par32(0, v.DNET_BAUD == 0 ? 125000 : v.DNET_BAUD == 1 ? 250000 : 500000);
    par32(352, static_cast<std::uint32_t>(platform::StrToIntDef(v.DNET_INTERSCAN_DELAY, 0)));
    // Ser_Type decides which of two places takes the serial settings: rate at 60 and parity at 66
    // for type 0, otherwise 12 and 18. The place not chosen keeps its rate of 9600 from
    // Init_Bin_Parameters.
    const bool rs232 = v.Ser_Type == 0;
    if (rs232) par8(97, 0x01);
    static const std::uint32_t rates[8] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    // An index outside 0 to 7 falls back to 115200, so the array is not read beyond its ends.
    const std::uint32_t rate = v.Ser_Baud >= 0 && v.Ser_Baud < 8 ? rates[v.Ser_Baud] : 115200;
    par32(rs232 ? 60 : 12, rate);
    // This bank holds the parity in the order of the list, so even, 1 in the file, is stored as 2.
    // The record in bank.bin keeps the file's own number.
    par16(rs232 ? 66 : 18, static_cast<std::uint32_t>(swapParity(v.Ser_Par)));
    par32(24, static_cast<std::uint32_t>(platform::StrToIntDef(v.Ser_ID, 1)));
    par32(348, static_cast<std::uint32_t>(platform::StrToIntDef(v.Modbus_Slave_DN_State, 0)));
    const int ipDef[4] = {192, 168, 0, 10}, maskDef[4] = {255, 255, 255, 0}, gatDef[4] = {192, 168, 0, 1};
    for (int i = 0; i < 4; ++i) {
        // An octet that is not an integer falls back by itself: "abc" in the second box of the
        // address gives 168 and leaves the other three as entered.
        par8(40 + i, static_cast<std::uint32_t>(platform::StrToIntDef(v.Eth_IP[i], ipDef[i])));
        par8(44 + i, static_cast<std::uint32_t>(platform::StrToIntDef(v.Eth_SUB[i], maskDef[i])));
        par8(48 + i, static_cast<std::uint32_t>(platform::StrToIntDef(v.Eth_GAT[i], gatDef[i])));
    }
    // The gateway counts unless the flag is exactly "0" (a missing flag counts as "0").
    const TXMLNode flag = src_.ParGen->DocumentElement().ChildNodes().FindNode(QStringLiteral("Eth_EN_GAT"));
    // The element's own text is compared, so any text other than "0" keeps the gateway read above.
    if (!flag || flag.Text() == QLatin1String("0"))
        for (int i = 0; i < 4; ++i) par8(48 + i, 255);
    // Repeats address, mask and gateway from 40..51 at 320..331. It has to follow the gateway
    // decision, or the copy could keep a gateway that was just switched off.
    for (int i = 0; i < 12; ++i) par8(320 + i, Bin_Parameters[static_cast<size_t>(40 + i)]);
    par16(54, 10001);
    par16(56, 10001);
}

bool TBinCompiler::Load_DNET_Net()
{
    slaveCount_ = 0;
    par32(124, 0);
    // With no slave list the count stays 0, and Load_DefReg then drops the rows of both groups.
    if (!src_.DNET_Net) return true;
    const TXMLNode root = src_.DNET_Net->DocumentElement();
    const int count = countElements(root);
    if (count > bin::Max_DNET_Slaves) return tooManySlaves(count);
    std::uint16_t sumIn = 0, sumOut = 0;
    const bool ok = forEachElement(root, [&](const TXMLNode& row, int i) {
        const auto where = [i] { return QStringLiteral("%1, slave %2").arg(kDNET_Net).arg(i + 1); };
        int id = 0, in = 0, out = 0;
        if (!strictAttribute(row, "ID", where, id) || !strictAttribute(row, "NB_IN", where, in) ||
            !strictAttribute(row, "NB_OUT", where, out))
            return false;
        // The index stays inside the table because the number of rows was checked against
        // Max_DNET_Slaves before the walk.
        DNET_Slave_Entry& e = DNET_Slave_Table[static_cast<size_t>(slaveCount_++)];
        e.ID = static_cast<std::uint8_t>(id);
        e.NB_IN = static_cast<std::uint16_t>(in);
        e.NB_OUT = static_cast<std::uint16_t>(out);
        e.Offset_IN = sumIn;
        e.Offset_OUT = sumOut;
        // The sums are 16 bits wide like the stored offsets, and they follow the same rule as in
        // Build_Bank, so both banks give a slave the same offsets.
        sumIn = static_cast<std::uint16_t>(sumIn + e.NB_IN);
        sumOut = static_cast<std::uint16_t>(sumOut + e.NB_OUT);
        return true;
    });
    par32(124, static_cast<std::uint32_t>(slaveCount_));
    return ok;
}

bool TBinCompiler::Load_DefReg()
{
    readCount_ = writeCount_ = 0;
    par32(332, 0);
    par32(336, 0);
    if (!src_.DefReg) return true;
    const TXMLNodeList groups = src_.DefReg->DocumentElement().ChildNodes();
    // Only rows of an existing slave (1 .. slave count) go into the maps.
    auto load = [&](const char* group, std::array<Modbus_Map_Entry, bin::Max_Map_Entries>& table, int& count) {
        return forEachElement(groups.FindNode(QLatin1String(group)), [&](const TXMLNode& row, int i) {
            // A missing or unreadable node number becomes -1, which the next test leaves out.
            const int n = attributeDef(row, "NrDNNode", -1);
            if (n < 1 || n > slaveCount_) return true;
            if (count == bin::Max_Map_Entries) return tooManyRegisters(group);
            int index = 0;
            const auto where = [group, i] { return QStringLiteral("%1, %2 row %3").arg(kDefReg, QLatin1String(group)).arg(i + 1); };
            if (!strictAttribute(row, "Index", where, index)) return false;
            const auto pos = static_cast<std::uint32_t>(attributeDef(row, "PosComp", 0));
            Modbus_Map_Entry& e = table[static_cast<size_t>(count++)];
            e.Index = static_cast<std::uint16_t>(index);
            // Low half and high half go to separate fields: 0x00030004 gives Low 4 and High 3.
            e.Low = static_cast<std::uint16_t>(pos & 0xFFFF);
            e.High = static_cast<std::uint16_t>(pos >> 16);
            e.Slave = static_cast<std::uint8_t>(n - 1);
            return true;
        });
    };
    // The write group is loaded only if the read group succeeded. The counts stored below are the
    // rows kept, not the rows in the file.
    const bool ok = load("Modbus_Read", Modbus_Read_Map, readCount_) && load("Modbus_Write", Modbus_Write_Map, writeCount_);
    par32(332, static_cast<std::uint32_t>(readCount_));
    par32(336, static_cast<std::uint32_t>(writeCount_));
    return ok;
}

// The image starts zeroed: the unused entries of the tables (all zero) need no writing.
int TBinCompiler::Write_Modbus_Maps(Image& img, int p) const
{
    for (const auto& [table, used] : {std::pair{&Modbus_Read_Map, readCount_}, std::pair{&Modbus_Write_Map, writeCount_}}) {
        for (int i = 0; i < used; ++i) {
            const Modbus_Map_Entry& e = (*table)[static_cast<size_t>(i)];
            const int at = p + i * bin::Map_Entry_Size;
            img.u16(at, e.Index);
            img.u16(at + 2, e.Low);
            img.u16(at + 4, e.High);
            img.u8(at + 6, e.Slave);
        }
        // Moves on by the full table, not by the rows used, so the write map starts at the same
        // offset whatever the read map holds.
        p += bin::Max_Map_Entries * bin::Map_Entry_Size;
    }
    return p;
}

int TBinCompiler::Write_Parameter_Block(Image& img, int p) const
{
    // Lays out the block: the first 356 record bytes at its start, the remaining ones from 1912,
    // and a checksum in the last four bytes.
    const int block = p;
    for (int i = 0; i < 356; ++i) img.u8(block + i, Bin_Parameters[static_cast<size_t>(i)]);
    // Offsets 356..1911 stay zero.
    for (int i = 356; i < bin::Bin_Parameters_Size; ++i) img.u8(block + 1912 + (i - 356), Bin_Parameters[static_cast<size_t>(i)]);
    // A plain sum of bytes 0 to 2043, stored after them. It must be taken once the block is
    // filled, since a later change to the block would no longer match it. The largest possible
    // sum, 2044 * 255 = 521,220, fits 32 bits easily.
    std::uint32_t sum = 0;
    for (int i = 0; i < 2044; ++i) sum += img.at(block + i);
    img.u32(block + 2044, sum);
    return p + bin::Parameter_Block_Size;
}

// Bytes 1 to 3 and 8 to 11 of an entry are not written and stay zero, as do the entries beyond
// slaveCount_.
int TBinCompiler::Write_DNET_Slave_Table(Image& img, int p) const
{
    for (int i = 0; i < slaveCount_; ++i) {
        const DNET_Slave_Entry& e = DNET_Slave_Table[static_cast<size_t>(i)];
        const int at = p + i * bin::Slave_Entry_Size;
        img.u8(at, e.ID);
        img.u16(at + 4, e.NB_IN);
        img.u16(at + 6, e.NB_OUT);
        img.u16(at + 12, e.Offset_IN);
        img.u16(at + 14, e.Offset_OUT);
    }
    return p + bin::Max_DNET_Slaves * bin::Slave_Entry_Size;
}

}  // namespace

bool Compile_Sources(const TBinSources& sources, TBinImages& images, QString& error)
{
    // Emptied first, so a failed compile hands back no images, not even those the caller passed
    // in.
    images = TBinImages{};
    error.clear();
    // The tables take some 100 KB: on the heap, not on a caller's stack.
    const auto c = std::make_unique<TBinCompiler>(sources);
    if (!c->Compile_Bin()) {
        error = c->error;
        return false;
    }
    // bank.bin is cut to the bytes in use, while bank2.bin has a fixed size and is taken whole.
    images.Bank = c->Bank_Image.bytes(static_cast<qsizetype>(c->Bank_Length));
    images.Bank2 = c->Bank2_Image.bytes();
    return true;
}

// A file that does not exist is allowed and leaves its part empty or at defaults; one that exists
// but cannot be loaded stops the compile with its name and reason.
bool Compile_Files(const QString& parGen, const QString& dnetNet, const QString& defReg, TBinImages& images, QString& error)
{
    images = TBinImages{};
    TXMLDocument docs[3];
    // These point into docs, which therefore has to live until Compile_Sources returns. The three
    // arrays share one index order: settings, slave list, register map.
    const TXMLDocument* loaded[3] = {nullptr, nullptr, nullptr};
    const QString paths[3] = {parGen, dnetNet, defReg};
    // The settings file is small; the register map of two full directions is larger.
    const qint64 limits[3] = {platform::SmallFileLimit, platform::SmallFileLimit, DefReg_File_Limit};
    for (int i = 0; i < 3; ++i) {
        if (!platform::FileExists(paths[i])) continue;
        if (!docs[i].LoadFromFile(paths[i], limits[i])) {
            error = QStringLiteral("%1 could not be read: %2").arg(QFileInfo(paths[i]).fileName(), docs[i].LastReason());
            return false;
        }
        loaded[i] = &docs[i];
    }
    return Compile_Sources(TBinSources{loaded[0], loaded[1], loaded[2]}, images, error);
}

bool Compile_Bin()
{
    // Cleared before compiling, so after a failure Save_Bin refuses instead of writing the images
    // of an earlier project state.
    Bank_Image.clear();
    Bank2_Image.clear();
    Bank_Length = Bank2_Length = 0;
    TBinImages images;
    QString error;
    if (!Compile_Files(File_ParGen, File_DNET_Net, File_DefReg, images, error)) {
        MessageDlg(Lang_Str[48] + QLatin1Char('\n') + error, mtError, mbOK);
        return false;
    }
    // Taken before the padding below; afterwards the array's size no longer tells how many bytes
    // are in use.
    Bank_Length = static_cast<std::uint32_t>(images.Bank.size());
    Bank_Image = images.Bank;
    Bank_Image.resize(bin::Bank_Image_Size, '\0');
    Bank2_Image = images.Bank2;
    Bank2_Length = static_cast<std::uint32_t>(images.Bank2.size());
    return true;
}

bool Save_Bin()
{
    // Needs an open project and a successful Compile_Bin: a failed one leaves both lengths at 0. A
    // bank shorter than 16 bytes would lack even its header of four offsets.
    if (Project_Dir.isEmpty() || Bank2_Length != bin::Bank2_Size || Bank_Length < 16 || Bank_Length > bin::Bank_Image_Size) {
        MessageDlg(Lang_Str[49], mtError, mbOK);
        return false;
    }
    // Both files go to the project's bin folder, which is made if needed. bank.bin is written with
    // its first Bank_Length bytes, without the zero padding.
    const QString binDir = platform::JoinPath(Project_Dir, QStringLiteral("bin"));
    QString error;
    if (!platform::ForceDirectories(binDir)) {
        error = QStringLiteral("%1: the folder could not be made").arg(QDir::toNativeSeparators(binDir));
    } else if (platform::WriteFilesAtomic({{platform::JoinPath(binDir, QStringLiteral("bank.bin")), Bank_Image.left(Bank_Length)},
                                           {platform::JoinPath(binDir, QStringLiteral("bank2.bin")), Bank2_Image}},
                                          &error)) {
        return true;
    }
    // Reached when the folder could not be made or when writing failed; error holds the reason in
    // either case.
    MessageDlg(Lang_Str[50] + QLatin1Char('\n') + error, mtError, mbOK);
    return false;
}
