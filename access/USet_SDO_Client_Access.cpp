/*
 * Describes the read and write request tables of the SDO client window, leaving their handling to
 * TAccessTableForm. sdoClientSpec builds both from one function, in which the write flag picks the
 * texts and adds a column. BuildControls relies on the order set there, reading first and writing
 * second.
 */
#include "access/USet_SDO_Client_Access.h"

namespace {
constexpr TColor kIdColour = 16710368;     // light cyan: device, index and size columns
constexpr TColor kBytesColour = 16045820;  // light pink: byte positions
constexpr TColor kTimeColour = 11075496;   // light green: time and on-change columns

// The write table has the On Change column after Poll Time; `write` shifts the byte columns by one.
TableSpec table(bool write)
{
    const int rule = write ? 870 : 861;
    const int b = write ? 7 : 6;  // column of Add Byte1
    TableSpec t{write ? "SDO_Write" : "SDO_Read", write ? "TS_SDO_Write" : "TS_SDO_Read", write ? "sgb" : "sga",
                TFSet_SDO_Client_Access::Data_Rows,
                {{nullptr, 40, clWindow},
                 {"Device_ID", 60, kIdColour},
                 {"Index", 55, kIdColour},
                 {"SubIndex", 60, kIdColour},
                 {"NByte", 45, kIdColour},
                 {"Poll_Time", 60, kTimeColour}},
                write ? 809 : 808, write ? 821 : 810, {}, {}};
    if (write) t.columns.push_back({"On_Change", 68, kTimeColour, edDataCheckBox});
    for (int i = 1; i <= 4; ++i) t.columns.push_back({i == 1 ? "Address_B1" : i == 2 ? "Address_B2" : i == 3 ? "Address_B3" : "Address_B4", 70, kBytesColour});
    t.columns.push_back({"Mnemonic", write ? 95 : 163, clWhite});
    // One hint per column from column 1 on: 839 to 848 for reading, and 849 to 859 for writing,
    // which has one column more.
    const int firstHint = write ? 849 : 839;
    for (size_t i = 1; i < t.columns.size(); ++i) t.hintTexts.push_back(firstHint + static_cast<int>(i) - 1);
    const auto two = [](int n) { return n == 2 || n == 4; };
    const auto four = [](int n) { return n == 4; };
    // NByte, column 4, decides which byte positions are checked: 1 needs the first, 2 the first
    // two, 4 all four. For a write row with NByte 2 those are columns 7 and 8. Poll_Time may be 0
    // when writing but must be at least 1 when reading. The nine texts follow rule order, so
    // reading ends at 869, just before writing starts at 870.
    t.rules = {rangeRule(1, 1, 127, rule),
               rangeRule(2, 0x1000, 0xFFFF, rule + 1),
               rangeRule(3, 0, 255, rule + 2),
               oneOfRule(4, {1, 2, 4}, rule + 3),
               rangeRule(5, write ? 0 : 1, 100000000, rule + 4),
               byteRule(b, rule + 5),
               onlyWhen(byteRule(b + 1, rule + 6), 4, two),
               onlyWhen(byteRule(b + 2, rule + 7), 4, four),
               onlyWhen(byteRule(b + 3, rule + 8), 4, four)};
    t.limit = 1500;
    t.copyGroup = write ? 1 : 0;
    return t;
}
}  // namespace

WindowSpec sdoClientSpec()
{
    WindowSpec s{"FSet_SDO_Client_Access", AccessFile::SDO_Client, "DeviceNet_Master_to_SDO_CANopen", QStringLiteral("2.003"),
                 800, 801, {802, 803, 804, 805, 806, 807}, {833, 834, 835, 836, 837, 838}, 860, 879};
    s.tables = {table(false), table(true)};
    return s;
}

TFSet_SDO_Client_Access::TFSet_SDO_Client_Access(QWidget* owner) : TAccessTableForm(sdoClientSpec(), owner)
{
}

void TFSet_SDO_Client_Access::BuildControls()
{
    // The base must run first, since Sheet and Grid return what it has built.
    TAccessTableForm::BuildControls();
    TS_SDO_Read = Sheet(0);
    TS_SDO_Write = Sheet(1);
    sga = Grid(0);
    sgb = Grid(1);
}
