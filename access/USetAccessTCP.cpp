/*
 * Describes the Modbus TCP master window as data and leaves the running of it to TAccessTableForm.
 * setAccessTcpSpec calls table twice, for reading and for writing; table lists the columns with
 * their widths and defaults, then has rules build the row checks from a Layout of column numbers.
 * Column order, widths, Layout numbers and text numbers depend on each other, so a change to one
 * needs the others checked. BuildControls later ties the finished sheets, grids and buttons to the
 * window's own names.
 */
#include "access/USetAccessTCP.h"

#include "platform/SysUtils.h"

namespace {
// TColor keeps blue in the high byte and red in the low one: 16710368 is 0xFEFAE0, so red 224,
// green 250, blue 254.
constexpr TColor kSlaveColour = 16710368;  // light cyan: where and what to poll
constexpr TColor kTimeColour = 11075496;   // light green: timing
constexpr TColor kBytesColour = 16045820;  // light pink: place in the byte area
constexpr TColor kConvColour = 11075583;   // light yellow: value conversion
constexpr TColor kSwapColour = 11589887;   // light orange: byte order

// Where a table's cells stand and what its rules say; the write table has On Change after Poll Time.
struct Layout {
    bool write;
    int maxError, position, bit, floatConv, endian, operation;
    int text;  // text of the IP rule; the others follow in order
};

QString upperTrim(const QString& s) { return platform::Trim(s).toUpper(); }

// Tells rows counted in bits from rows counted in 16-bit registers. Case and outer blanks in Type
// are ignored, and an empty or unknown type counts as registers.
bool isBitRow(const QStringList& row, bool write)
{
    const QString type = upperTrim(row.value(4));
    return type == QLatin1String("COIL STATUS") || (!write && type == QLatin1String("INPUT STATUS"));
}

// Builds thirteen checks with texts t to t + 12: 1444 to 1456 for reading, 1457 to 1469 for
// writing, so an extra read text would run into the write numbers. The lambdas capture by value
// because the Layout is a temporary of the caller and the rules outlive it.
std::vector<Rule> rules(const Layout& l)
{
    const bool write = l.write;
    const int t = l.text;
    std::vector<Rule> r = {ipAddressRule(1, t), rangeRule(2, 0, 65535, t + 1), rangeRule(3, 0, 255, t + 2)};
    r.push_back(rowRule(t + 3, [](const QStringList& row, int, QString&) { return !row.value(4).isEmpty(); }));
    r.push_back(rangeRule(5, 0, 65535, t + 4));
    // The largest count is that of a single Modbus request: 2000 bits or 125 registers to read,
    // 1968 bits or 123 registers to write. It also goes out through appended, since a fixed text
    // could not name the limit that applied.
    r.push_back(rowRule(t + 5, [write](const QStringList& row, int, QString& appended) {
        const int most = isBitRow(row, write) ? (write ? 1968 : 2000) : (write ? 123 : 125);
        appended = QString::number(most);
        const int n = cellNumber(row.value(6));
        return n >= 1 && n <= most;
    }));
    r.push_back(rangeRule(7, write ? 0 : 1, 100000000, t + 6));
    r.push_back(rangeRule(l.maxError, 0, 100000000, t + 7));
    r.push_back(byteRule(l.position, t + 8));
    // A bit row starts at a bit of its first byte, so the start bit must be one.
    r.push_back(rowRule(t + 9, [write, bit = l.bit](const QStringList& row, int, QString&) {
        if (!isBitRow(row, write)) return true;
        const int b = cellNumber(row.value(bit));
        return b >= 0 && b <= 7;
    }));
    // The last byte used must lie below the limit, as positions count from 0. Four bits from bit 6
    // of byte 10 end at 10 + (4 + 6 - 1) / 8 = 11. One register at 453 ends at 454 and fits a
    // limit of 455; at 454 it does not. The 64-bit type keeps 2 * n from overflowing on a huge
    // count.
    r.push_back(rowRule(t + 10, [write, l](const QStringList& row, int limit, QString&) {
        const qint64 pos = cellNumber(row.value(l.position));
        const qint64 n = cellNumber(row.value(6));
        const qint64 end = isBitRow(row, write) ? pos + (n + cellNumber(row.value(l.bit)) - 1) / 8 : pos + 2 * n - 1;
        return end < limit;
    }));
    // Endian and Operation may stay blank unless Float_Conv is Y; each has its own text, t + 11
    // and t + 12.
    for (int k = 0; k < 2; ++k) {
        const int column = k == 0 ? l.endian : l.operation;
        r.push_back(rowRule(t + 11 + k, [conv = l.floatConv, column](const QStringList& row, int, QString&) {
            return upperTrim(row.value(conv)) != QLatin1String("Y") || !platform::Trim(row.value(column)).isEmpty();
        }));
    }
    return r;
}

TableSpec table(bool write)
{
    const QStringList types = write ? QStringList{"Coil Status", "Holding Register"}
                                    : QStringList{"Coil Status", "Input Status", "Holding Register", "Input Register"};
    const QStringList operations{"None", ": 10", ": 100", ": 1000", ": 10000", "x 10", "x 100", "x 1000", "x 10000"};
    // Widths of the read table; the write table's follow with On Change inserted.
    const int w[] = {40, 105, 45, 60, 100, 55, 45, 60, 64, 60, 60, 70, 60, 70, 45, 52, 63, 113};
    const int ww[] = {40, 101, 45, 55, 100, 55, 45, 60, 66, 62, 55, 55, 70, 60, 70, 45, 52, 40, 68};
    const int* width = write ? ww : w;
    // Each call takes the next width, so calls must follow column order, and a new column needs an
    // entry at the same place in both arrays.
    int i = 0;
    auto next = [&] { return width[i++]; };
    TableSpec t{write ? "Modbus_Write" : "Modbus_Read", write ? "TS_Modbus_Write" : "TS_Modbus_Read",
                write ? "ACG_Modbus_Write" : "ACG_Modbus_Read", TFSetAccessTCP::Data_Rows, {}, write ? 1407 : 1406,
                write ? 1425 : 1408, {}, {}};
    t.columns.push_back({nullptr, next(), clWindow});
    t.columns.push_back({"IP_Address", next(), kSlaveColour});
    t.columns.push_back({"Port", next(), kSlaveColour, edNormal, {}, "502"});
    t.columns.push_back({"Slave_ID", next(), kSlaveColour});
    t.columns.push_back({"Type", next(), kSlaveColour, edComboList, types});
    t.columns.push_back({"Address", next(), kSlaveColour});
    t.columns.push_back({"NPoint", next(), kSlaveColour});
    t.columns.push_back({"PollTime", next(), kTimeColour});
    if (write) t.columns.push_back({"OnChange", next(), kTimeColour, edDataCheckBox});
    t.columns.push_back({"MaxError", next(), kTimeColour});
    t.columns.push_back(positionColumn("Position", next(), kBytesColour));
    t.columns.push_back(numberColumn("Bit", next(), kBytesColour, 8));
    t.columns.push_back({"Float_Conv", next(), kConvColour, edDataCheckBox, {}, "N"});
    t.columns.push_back({"Endian", next(), kConvColour, edComboList, {"Little", "Big"}, "Little"});
    t.columns.push_back({"Operation", next(), kConvColour, edComboList, operations, "None"});
    t.columns.push_back({"Signed", next(), kConvColour, edDataCheckBox, {}, "N"});
    t.columns.push_back({"Swap_W", next(), kSwapColour, edDataCheckBox, {}, "N"});
    t.columns.push_back({"Swap", next(), kSwapColour, edDataCheckBox, {}, "N"});
    // Swap's text lies apart from the numbers that start at 1408 and 1425, so Swap and the
    // Mnemonic after it name theirs explicitly.
    t.columns.back().headerText = write ? 1472 : 1471;
    t.columns.push_back({"Mnemonic", next(), clWhite});
    t.columns.back().headerText = write ? 1442 : 1424;
    const int o = write ? 1 : 0;
    // These must match the order of the columns above: Position is column 9 when reading and 10
    // when writing.
    t.rules = rules({write, 8 + o, 9 + o, 10 + o, 11 + o, 12 + o, 13 + o, write ? 1457 : 1444});
    t.limit = TFSetAccessTCP::Byte_Area;
    // The write table's positions are measured against the IN area, of the same size as the OUT area.
    if (write) t.limitTable = 0;
    return t;
}
}  // namespace

WindowSpec setAccessTcpSpec()
{
    WindowSpec s{"FSetAccessTCP", AccessFile::ModbusTCPM_SetAccess, "BACnet_to_Modbus", QStringLiteral("2.001"),
                 1400, 1401, {1402, 1403, 1404, 1405, -1, -1}, {-1, -1, -1, -1, -1, -1}, 1443, 1470};
    s.canopenLook = false;
    s.clientWidth = 1180;
    // The read table must stay first: BuildControls fetches it as number 0, and the write table's
    // limitTable refers to that number.
    s.tables = {table(false), table(true)};
    s.buttonCount = 4;
    s.gridEvents = false;
    s.headersInCells = true;
    return s;
}

TFSetAccessTCP::TFSetAccessTCP(QWidget* owner) : TAccessTableForm(setAccessTcpSpec(), owner)
{
}

void TFSetAccessTCP::BuildControls()
{
    // The base goes first, because the sheets, grids and buttons used below come from it.
    TAccessTableForm::BuildControls();
    SetBorderIcons({biSystemMenu, biMaximize});
    TS_Modbus_Read = Sheet(0);
    TS_Modbus_Write = Sheet(1);
    ACG_Modbus_Read = Grid(0);
    ACG_Modbus_Write = Grid(1);
    Btn_OK->OnClick = [this](TObject* s) { bitbtn1Click(s); };
    Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRow_Click(s); };
}
