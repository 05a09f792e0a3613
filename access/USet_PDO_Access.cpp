/*
 * Describes the receive and transmit PDO tables and supplies the row shifting for them. pdoSpec
 * puts the receive table first and the transmit table second, the order in which BuildControls
 * fetches their sheets and grids. The base's insertRow and deleteRow overrides lead to Insert_Row
 * and Delete_Row, which move cell texts and leave the number of rows unchanged.
 */
#include "access/USet_PDO_Access.h"

namespace {
constexpr TColor kIdColour = 16710368;     // light cyan: COB-ID and dimension
constexpr TColor kBytesColour = 16045820;  // light pink: byte positions
constexpr TColor kTimeColour = 11075496;   // light green: time and on-change columns

constexpr const char* kByteAttributes[8] = {"Address_B1", "Address_B2", "Address_B3", "Address_B4",
                                            "Address_B5", "Address_B6", "Address_B7", "Address_B8"};

TableSpec table(bool transmit)
{
    const int rule = transmit ? 980 : 969;
    TableSpec t{transmit ? "Transmit_PDO" : "Receive_PDO", transmit ? "TS_Transmit_PDO" : "TS_Receive_PDO", transmit ? "sgb" : "sga",
                TFSet_PDO_Access::Data_Rows,
                {{nullptr, 40, clWindow}, {"COB-ID", 65, kIdColour}, {"Dimension", 65, kIdColour}},
                transmit ? 909 : 908, transmit ? 923 : 910, {}, {}};
    for (const char* a : kByteAttributes) t.columns.push_back({a, 45, kBytesColour});
    if (transmit) {
        t.columns.push_back({"Send_Time", 65, kTimeColour});
        t.columns.push_back({"On_Change", 68, kTimeColour, edDataCheckBox});
        t.columns.push_back({"Mnemonic", 105, clWhite});
    } else {
        t.columns.push_back({"TimeOut", 65, kTimeColour});
        t.columns.push_back({"Mnemonic", 168, clWhite});
    }
    // Hints start at column 1, as column 0 has none: 943 to 954 for receive, 955 to 967 for
    // transmit.
    const int firstHint = transmit ? 955 : 943;
    for (size_t i = 1; i < t.columns.size(); ++i) t.hintTexts.push_back(firstHint + static_cast<int>(i) - 1);
    t.rules = {rangeRule(1, 0, 0x7FF, rule), rangeRule(2, 1, 8, rule + 1), byteRule(3, rule + 2)};
    // Byte k stands in column k + 2 and is checked when Dimension, column 2, is at least k. With
    // Dimension 3, columns 3 to 5 are checked and 6 to 10 are not. Capturing k by value gives each
    // rule its own number after the loop ends.
    for (int k = 2; k <= 8; ++k) t.rules.push_back(onlyWhen(byteRule(k + 2, rule + 1 + k), 2, [k](int dim) { return dim >= k; }));
    t.rules.push_back(rangeRule(11, 0, 100000000, rule + 10));
    t.limit = 1500;
    t.copyGroup = transmit ? 1 : 0;
    return t;
}

// Rejects a null grid, the header row 0 and rows past the end.
bool isDataRow(const TAdvColumnGrid* g, int row) { return g && row >= 1 && row < g->RowCount(); }
}  // namespace

WindowSpec pdoSpec()
{
    WindowSpec s{"FSet_PDO_Access", AccessFile::PDO, "DeviceNet_Master_to_PDO", QStringLiteral("2.003"),
                 900, 901, {902, 903, 904, 905, 906, 907}, {937, 938, 939, 940, 941, 942}, 968, 991};
    s.tables = {table(false), table(true)};
    return s;
}

TFSet_PDO_Access::TFSet_PDO_Access(QWidget* owner) : TAccessTableForm(pdoSpec(), owner)
{
}

void TFSet_PDO_Access::BuildControls()
{
    TAccessTableForm::BuildControls();
    TS_Receive_PDO = Sheet(0);
    TS_Transmit_PDO = Sheet(1);
    sga = Grid(0);
    sgb = Grid(1);
}

void TFSet_PDO_Access::Insert_Row(int Num_Row, TAdvColumnGrid* app_SGA)
{
    if (!isDataRow(app_SGA, Num_Row)) return;
    // Works from the bottom up so that each row is copied before it is overwritten. With RowCount
    // 5 and Num_Row 2, row 3 goes to 4, row 2 to 3, then row 2 is cleared. Column 0 stays as it
    // is.
    for (int r = app_SGA->RowCount() - 2; r >= Num_Row; --r)
        for (int c = 1; c < app_SGA->ColCount(); ++c) app_SGA->SetCells(c, r + 1, app_SGA->Cells(c, r));
    for (int c = 1; c < app_SGA->ColCount(); ++c) app_SGA->SetCells(c, Num_Row, QString());
}

void TFSet_PDO_Access::Delete_Row(int Num_Row, TAdvColumnGrid* app_SGA)
{
    if (!isDataRow(app_SGA, Num_Row)) return;
    // Works from the top down, the reverse of Insert_Row, for the same reason. On the last row the
    // loop does nothing and the row is just cleared.
    for (int r = Num_Row; r <= app_SGA->RowCount() - 2; ++r)
        for (int c = 1; c < app_SGA->ColCount(); ++c) app_SGA->SetCells(c, r, app_SGA->Cells(c, r + 1));
    for (int c = 1; c < app_SGA->ColCount(); ++c) app_SGA->SetCells(c, app_SGA->RowCount() - 1, QString());
}
