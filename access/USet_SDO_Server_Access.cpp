/*
 * Describes the two tables of the SDO server window, which share one set of columns and rules.
 * sdoServerSpec therefore passes table the names and first text numbers in which reading and
 * writing differ. BuildControls then fetches the sheets and grids in the same order.
 */
#include "access/USet_SDO_Server_Access.h"

#include "platform/SysUtils.h"

namespace {
constexpr TColor kIdColour = 16710368;    // light cyan: index and size columns
constexpr TColor kBytesColour = 16045820; // light pink: byte positions

TableSpec table(const char* group, const char* sheet, const char* grid, int tab, int header, int hint, int rule)
{
    TableSpec t{group, sheet, grid, TFSet_SDO_Server_Access::Data_Rows,
                {{nullptr, 40, clWindow},
                 {"Index", 65, kIdColour},
                 {"SubIndex", 61, kIdColour},
                 {"NByte", 55, kIdColour},
                 {"Address_B1", 80, kBytesColour},
                 {"Address_B2", 80, kBytesColour},
                 {"Address_B3", 80, kBytesColour},
                 {"Address_B4", 80, kBytesColour},
                 {"Mnemonic", 225, clWhite}},
                tab, header, {}, {}};
    // Eight hints for columns 1 to 8; column 0 has none.
    for (int i = 0; i < 8; ++i) t.hintTexts.push_back(hint + i);
    const auto two = [](int n) { return n == 2 || n == 4; };
    const auto four = [](int n) { return n == 4; };
    // Index gets two rules, so that a number in range but excluded has its own text: 0x7010 passes
    // the first and fails the second, while 0x7030 passes both. The byte columns follow NByte in
    // column 3: 1 checks column 4, 2 adds column 5, and 4 adds columns 6 and 7.
    t.rules = {rangeRule(1, 0x2000, 0x7FFF, rule),
               notInRangesRule(1, {{0x7000, 0x701D}, {0x7050, 0x706D}}, rule + 1),
               rangeRule(2, 0, 255, rule + 2),
               oneOfRule(3, {1, 2, 4}, rule + 3),
               byteRule(4, rule + 4),
               onlyWhen(byteRule(5, rule + 5), 3, two),
               onlyWhen(byteRule(6, rule + 6), 3, four),
               onlyWhen(byteRule(7, rule + 7), 3, four)};
    t.limit = 1500;
    return t;
}

}  // namespace

WindowSpec sdoServerSpec()
{
    WindowSpec s{"FSet_SDO_Server_Access", AccessFile::SDO_Server, "DeviceNet_Master_to_SDO_CANopen", QStringLiteral("2.003"),
                 700, 701, {702, 703, 704, 705, 766, 767}, {726, 727, 728, 729, 730, 731}, 748, 765};
    s.tables = {table("SDO_Read", "TS_SDO_Read", "sga", 706, 708, 732, 749),
                table("SDO_Write", "TS_SDO_Write", "sgb", 707, 717, 740, 757)};
    return s;
}

TFSet_SDO_Server_Access::TFSet_SDO_Server_Access(QWidget* owner) : TAccessTableForm(sdoServerSpec(), owner)
{
}

void TFSet_SDO_Server_Access::BuildControls()
{
    // Sheets and grids come from the base, so it has to run before they are fetched.
    TAccessTableForm::BuildControls();
    TS_SDO_Read = Sheet(0);
    TS_SDO_Write = Sheet(1);
    sga = Grid(0);
    sgb = Grid(1);
}
