/*
 * Sets up and runs a window with two tables of Modbus requests, one for reading and one for
 * writing. The specification functions describe columns, hints and checks, and the constructor
 * hands the result to the base form; BuildControls then connects the grids to their handlers. When
 * the window's own file is absent, opened imports rows from a file of another layout. A topic is
 * shown by name but stored as an index: ComboItem_Topic keeps the chosen index of each read row,
 * is filled on opening, follows the combo box and is used again on saving. Column numbers tie all
 * these parts together.
 */
#include "access/USetAccess.h"

#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

namespace {
constexpr TColor kEnableColour = 0xB0D8FF;    // light orange
constexpr TColor kAddressColour = 16710368;   // light cyan: slave, type, address, points
constexpr TColor kTimeColour = 11075496;      // light green: timing and errors
constexpr TColor kPositionColour = 16045820;  // light pink: data array position and bit
constexpr TColor kSwapColour = 0xA8FFFF;      // light yellow
constexpr TColor kTopicColour = 0xFFD5D5;     // lavender
constexpr int kArraySize = 1500;              // bytes of each data array

// Coil and input status rows move bits; the others move 16-bit registers.
bool isBitRow(TAdvColumnGrid* g, int row, bool write)
{
    // Case and outer blanks do not matter. In the write table "Input Status" does not count as a
    // bit type, so such a row is judged as a register row.
    const QString type = platform::Trim(g->Cells(3, row)).toUpper();
    return type == QLatin1String("COIL STATUS") || (!write && type == QLatin1String("INPUT STATUS"));
}

Rule notEmptyRule(int column, int text)
{
    Rule r;
    r.column = column;
    r.text = text;
    // A cell that holds only blanks passes this test; the topic rule in readTable replaces it with
    // one that trims first.
    r.passes = [](const QString& cell, int) { return !cell.isEmpty(); };
    return r;
}

// The points of one request, limited by what one Modbus frame carries.
Rule pointsRule(bool write, int text)
{
    // Both units fill the same room: 2000 bits or 125 registers are 250 bytes of a read answer,
    // 1968 bits or 123 registers are 246 bytes of a write request.
    const int bits = write ? 1968 : 2000;
    const int registers = write ? 123 : 125;
    Rule r;
    r.column = 5;
    r.text = text;
    // The limit depends on the Type cell of the same row, so the cell alone is not enough. It is
    // handed back in appended before the test: 126 points in a read row of holding registers fail,
    // with "125" as the limit.
    r.rowPasses = [=](TAdvColumnGrid* g, int row, int, QString& appended) {
        const int most = isBitRow(g, row, write) ? bits : registers;
        appended = QString::number(most);
        const int v = cellNumber(g->Cells(5, row));
        return v >= 1 && v <= most;
    };
    return r;
}

// A rule that holds only while its column is shown.
Rule whileShown(Rule r)
{
    // Column and test are copied because the lambda outlives r. The rule must already have its
    // passes test when it is wrapped; a rule that has only rowPasses cannot be used here.
    const int column = r.column;
    auto passes = r.passes;
    r.rowPasses = [column, passes](TAdvColumnGrid* g, int row, int limit, QString&) {
        return g->IsHiddenColumn(column) || passes(g->Cells(column, row), limit);
    };
    return r;
}

// The start bit of a bit row, 0 to 7 as its message says.
Rule startBitRule(bool write, int column, int text)
{
    Rule r;
    r.column = column;
    r.text = text;
    r.rowPasses = [=](TAdvColumnGrid* g, int row, int, QString&) {
        // The column to the left of the bit is Position, and its visibility decides for both.
        // Register rows have no start bit, so they pass with whatever the cell holds.
        if (g->IsHiddenColumn(column - 1) || !isBitRow(g, row, write)) return true;
        const int v = cellNumber(g->Cells(column, row));
        return v >= 0 && v <= 7;
    };
    return r;
}

// The last byte the answer (or the request's data) takes in the data array must lie inside it.
Rule endByteRule(bool write, int position, int text)
{
    Rule r;
    r.column = position;
    r.text = text;
    r.rowPasses = [=](TAdvColumnGrid* g, int row, int limit, QString&) {
        if (g->IsHiddenColumn(position)) return true;
        // 64-bit values keep the sums below from overflowing when a cell holds a very large
        // number.
        const qint64 pos = cellNumber(g->Cells(position, row));
        const qint64 points = cellNumber(g->Cells(5, row));
        qint64 end;
        // For bits the start bit shifts the end: position 10, 12 points and start bit 5 give 10 +
        // (12 + 5 - 1) / 8 = 12. For registers, one point at position 1498 ends at byte 1499 and
        // just fits 1500 bytes, while position 1499 fails.
        if (isBitRow(g, row, write)) end = pos + (points + platform::StrToIntDef(g->Cells(position + 1, row), 0) - 1) / 8;
        else end = pos + 2 * points - 1;
        return end < limit;
    };
    return r;
}

// Row number, Enable (ticked in a fresh row), then the request itself: slave, type, address, points, poll time.
std::vector<ColumnSpec> leadingColumns(const QStringList& types)
{
    // Both tables share these columns, which lets isBitRow read Type from column 3 and the point
    // rules read NPoint from column 5 in either grid.
    std::vector<ColumnSpec> c{{nullptr, 40, clWindow},
                              {"Enable", 50, kEnableColour, edDataCheckBox, {}, "Y"},
                              {"Slave_ID", 60, kAddressColour},
                              {"Type", 115, kAddressColour, edComboList, types},
                              {"Address", 60, kAddressColour},
                              {"NPoint", 64, kAddressColour},
                              {"PollTime", 64, kTimeColour}};
    c[1].blankText = "Y";
    return c;
}

TableSpec readTable()
{
    // Apart from case, these texts must match those in isBitRow, or a bit row would be checked as
    // registers.
    const QStringList types{QStringLiteral("Coil Status"), QStringLiteral("Input Status"), QStringLiteral("Holding Register"),
                            QStringLiteral("Input Register")};
    TableSpec t{"Modbus_Read", "TS_Modbus_Read", "ACG_Modbus_Read", TFSetAccess::Data_Rows, leadingColumns(types), 1614, 1616, {}, {}};
    // Numbering goes on from 7: MaxError 7, Position 8, Bit 9, Swap 10, SwapWord 11, Index_Topic
    // 12, Mnemonic 13. The rules, FormShow and the import in opened use these numbers, so a column
    // put in between means changing them too.
    t.columns.insert(t.columns.end(),
                {{"MaxError", 64, kTimeColour},
                 positionColumn("Position", 61, kPositionColour),
                 numberColumn("Bit", 64, kPositionColour, 8),
                 {"Swap", 40, kSwapColour, edDataCheckBox, {}, "N"},
                 {"SwapWord", 80, kSwapColour, edDataCheckBox, {}, "N", false, 1690},
                 {"Index_Topic", 120, kTopicColour, edComboList, {}, "", true, 1642},
                 {"Mnemonic", 120, clWhite, edNormal, {}, nullptr, false, 1627}});
    // Gives 1643 to 1652 for columns 1 to 10. SwapWord in column 11 takes 1692 from outside the
    // sequence, then 1653 and 1654 follow for the last two.
    for (int c = 1; c <= 10; ++c) t.hintTexts.push_back(1642 + c);
    t.hintTexts.insert(t.hintTexts.end(), {1692, 1653, 1654});
    Rule topic = notEmptyRule(TFSetAccess::Topic_Col, 1678);
    // Must be set before whileShown copies the test further down.
    topic.passes = [](const QString& cell, int) { return !platform::Trim(cell).isEmpty(); };
    t.rules = {rangeRule(2, 1, 247, 1669),       notEmptyRule(3, 1670),          rangeRule(4, 0, 65535, 1671),
               pointsRule(false, 1672),          rangeRule(6, 1, 100000000, 1673), rangeRule(7, 0, 100000000, 1674),
               whileShown(byteRule(8, 1675)),    startBitRule(false, 9, 1676),  endByteRule(false, 8, 1677),
               whileShown(topic)};
    t.keyColumn = 2;
    t.limit = kArraySize;
    return t;
}

TableSpec writeTable()
{
    const QStringList types{QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    TableSpec t{"Modbus_Write", "TS_Modbus_Write", "ACG_Modbus_Write", TFSetAccess::Data_Rows, leadingColumns(types), 1615, 1628, {}, {}};
    // Here OnChange and OnCMD come first, so the later columns lie further right than in the read
    // table: MaxError 9, Position 10, Bit 11, Swap 12, SwapWord 13, Mnemonic 14.
    t.columns.insert(t.columns.end(),
                {{"OnChange", 68, kTimeColour, edDataCheckBox},
                 {"OnCMD", 56, kTimeColour, edDataCheckBox, {}, "N"},
                 {"MaxError", 64, kTimeColour},
                 positionColumn("Position", 64, kPositionColour),
                 numberColumn("Bit", 64, kPositionColour, 8),
                 {"Swap", 40, kSwapColour, edDataCheckBox, {}, "N"},
                 {"SwapWord", 80, kSwapColour, edDataCheckBox, {}, "N", false, 1691},
                 {"Mnemonic", 113, clWhite, edNormal, {}, nullptr, false, 1641}});
    // Gives 1655 to 1666 for columns 1 to 12, then 1693 for SwapWord and 1667 for Mnemonic.
    for (int c = 1; c <= 12; ++c) t.hintTexts.push_back(1654 + c);
    t.hintTexts.insert(t.hintTexts.end(), {1693, 1667});
    // The Position message names the IN array's last byte (both arrays are of one size).
    Rule position = whileShown(byteRule(10, 1685));
    position.suffixTable = 0;
    // PollTime may be 0 in a write row, while a read row needs at least 1.
    t.rules = {rangeRule(2, 1, 247, 1679),         notEmptyRule(3, 1680),         rangeRule(4, 0, 65535, 1681),
               pointsRule(true, 1682),             rangeRule(6, 0, 100000000, 1683), rangeRule(9, 0, 100000000, 1684),
               position,                           startBitRule(true, 11, 1686),  endByteRule(true, 10, 1687)};
    t.keyColumn = 2;
    t.limit = kArraySize;
    t.copyGroup = 1;
    return t;
}

// Rows whose Enable is exactly "Y" are checked; the others are kept as they are.
bool isEnabled(TAdvColumnGrid* g, int row) { return platform::Trim(g->Cells(1, row)) == QLatin1String("Y"); }
}  // namespace

WindowSpec setAccessSpec()
{
    WindowSpec s{"FSetAccess", AccessFile::ModbusM_SetAccess, "EtherNetIP_to_Modbus", QStringLiteral("2.000"),
                 1600, 1601, {1602, 1603, 1604, 1605, 1606, 1607}, {1608, 1609, 1610, 1611, 1612, 1613}, 1668, 1688};
    s.canopenLook = false;
    s.clientWidth = 1040;
    s.clientHeight = 337;
    s.insertChecksFirst = true;
    // The order is fixed: Sheet(0), Grid(0) and the first table of rows mean the read table
    // everywhere, and 1 means the write table.
    s.tables = {readTable(), writeTable()};
    for (TableSpec& t : s.tables) t.rowChecked = isEnabled;
    return s;
}

AccessFileShape setAccessImportShape()
{
    AccessFileShape shape;
    shape.root = QStringLiteral("Serial_to_DeviceNet");
    // The order of these names must match the column lists that opened passes to fillTables.
    const QStringList attributes{QStringLiteral("Slave_ID"), QStringLiteral("Type"), QStringLiteral("Address_Mod"), QStringLiteral("NPoint"),
                                 QStringLiteral("Address_DeviceNet"), QStringLiteral("Swap"), QStringLiteral("Mnemonic")};
    // Every attribute may be missing in this layout: none is worth a warning.
    const QStringList defaults{QLatin1String(""), QLatin1String(""), QLatin1String(""), QLatin1String(""),
                               QLatin1String(""), QStringLiteral("N"), QLatin1String("")};
    shape.groups.push_back({QStringLiteral("DeviceNet_IN"), attributes, TFSetAccess::Data_Rows, defaults});
    // A write row without a mnemonic reads "N".
    QStringList writeDefaults = defaults;
    // Works because Mnemonic is the last attribute.
    writeDefaults.last() = QStringLiteral("N");
    shape.groups.push_back({QStringLiteral("DeviceNet_OUT"), attributes, TFSetAccess::Data_Rows, writeDefaults});
    return shape;
}

TFSetAccess::TFSetAccess(QWidget* owner) : TAccessTableForm(setAccessSpec(), owner)
{
}

void TFSetAccess::BuildControls()
{
    // Has to come first, as the sheets and grids fetched below belong to the base form.
    TAccessTableForm::BuildControls();
    SetBorderIcons({biSystemMenu, biMaximize});
    TS_Modbus_Read = Sheet(0);
    TS_Modbus_Write = Sheet(1);
    ACG_Modbus_Read = Grid(0);
    ACG_Modbus_Write = Grid(1);
    // Only the read table shows hints, over its cells too.
    ACG_Modbus_Read->SetHintShowCells(true);
    ACG_Modbus_Write->SetShowHint(false);
    for (TAdvColumnGrid* g : {Grid(0), Grid(1)}) {
        g->OnGridHint = [this](TObject* s, int r, int c, QString& h) { ACG_Modbus_ReadGridHint(s, r, c, h); };
        g->OnClickCell = [this](TObject* s, int r, int c) { ClickCell(s, r, c); };
    }
    // Only the read table has topics. Rows of the write grid must not reach ComboItem_Topic, which
    // is counted by read rows.
    ACG_Modbus_Read->OnComboChange = [this](TObject* s, int c, int r, int i, const QString& sel) { ComboChange(s, c, r, i, sel); };
    for (TAdvColumnGrid* g : {Grid(0), Grid(1)}) {
        g->OnKeyPress = [this](TObject* s, QChar& k) { ACG_Modbus_ReadKeyPress(s, k); };
        g->OnDblClickCell = [this](TObject* s, int r, int c) { ACG_Modbus_ReadDblClickCell(s, r, c); };
    }
    Btn_OK->OnClick = [this](TObject* s) { bitbtn1Click(s); };
    Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsertRowClick(s); };
}

void TFSetAccess::FormShow(TObject* Sender)
{
    TS_Modbus_Write->SetTabVisible(true);
    // While this column is hidden, the topic rule passes every row and saving writes the topic as
    // empty text. Showing columns 8 and 9 keeps the checks of Position and Bit in force.
    ACG_Modbus_Read->HideColumn(Topic_Col);
    ACG_Modbus_Read->UnHideColumns(8, 9);
    TAccessTableForm::FormShow(Sender);
}

std::vector<std::vector<QStringList>> TFSetAccess::Table_Rows_To_Save() const
{
    std::vector<std::vector<QStringList>> tables = TAccessTableForm::Table_Rows_To_Save();
    if (tables.empty()) return tables;
    // Index_Topic is the attribute of real column 12 (attributes start at column 1).
    constexpr int topicAttribute = Topic_Col - 1;
    const bool shown = !ACG_Modbus_Read->IsHiddenColumn(Topic_Col);
    for (size_t i = 0; i < tables[0].size(); ++i) {
        QStringList& row = tables[0][i];
        if (row.size() <= topicAttribute) continue;
        // ComboItem_Topic is empty until opened has run; -1 then leaves the search to the name
        // alone.
        const int chosen = i < ComboItem_Topic.size() ? ComboItem_Topic[i] : -1;
        // Turns the shown name back into its index. A name that is not in the list is saved as -1,
        // which reads back as an empty topic.
        row[topicAttribute] = shown ? QString::number(Get_Index_From_Topic(row[topicAttribute], chosen)) : QString();
    }
    return tables;
}

void TFSetAccess::opened(bool)
{
    // Every row starts without a choice, so nothing is left from an earlier opening.
    ComboItem_Topic.assign(Data_Rows, -1);
    const auto& path = accessServices().filePath;
    if (path && platform::FileExists(path(AccessFile::ModbusM_SetAccess))) {
        // The loaded Index_Topic texts become the chosen indexes; the column shows the topic's name.
        for (int r = 1; r <= Data_Rows; ++r) {
            const QString index = ACG_Modbus_Read->Cells(Topic_Col, r);
            if (index.isEmpty()) continue;
            // The grid row counts from 1 and the list from 0. The index is kept even when no topic
            // has it; the cell is then empty.
            ComboItem_Topic[r - 1] = cellNumber(index);
            ACG_Modbus_Read->SetCells(Topic_Col, r, Get_Topic_From_Index(ComboItem_Topic[r - 1]));
        }
        return;
    }
    // Reached only when the window's own file is absent. If the import cannot be parsed, the
    // tables stay as they are.
    const AccessLoad old = loadOtherFile(AccessFile::SDO_Access, setAccessImportShape());
    if (!old.parsed) return;
    // Each list gives the target column of the seven attributes in order. Address_DeviceNet goes
    // to Position, which is column 8 in the read table and 10 in the write table.
    fillTables(old, {{2, 3, 4, 5, 8, 10, 13}, {2, 3, 4, 5, 10, 12, 14}});
    for (size_t t = 0; t < old.rows.size() && t < 2; ++t) {
        TAdvColumnGrid* g = Grid(static_cast<int>(t));
        for (int r = 1; r <= static_cast<int>(old.rows[t].size()); ++r) {
            // The imported layout has no attribute for SwapWord or OnCMD, so the imported rows get
            // "N" here.
            g->SetCells(t == 0 ? 11 : 13, r, QStringLiteral("N"));  // SwapWord
            if (t == 1) g->SetCells(8, r, QStringLiteral("N"));     // On CMD
        }
    }
}

// Column 0 holds the row number and is not counted.
int TFSetAccess::copiedColumns(TAdvColumnGrid* grid) const { return grid->ColCount() - 1; }

int TFSetAccess::Get_Index_From_Topic(const QString& Topic, int index) const
{
    // The remembered index wins while it still names this topic, which matters when a name occurs
    // twice: in A, B, A with choice 2, topic A stays 2, whereas indexOf would give 0.
    if (index >= 0 && index < List_Publish_Topic.size() && List_Publish_Topic[index] == Topic) return index;
    return static_cast<int>(List_Publish_Topic.indexOf(Topic));
}

QString TFSetAccess::Get_Topic_From_Index(int Index) const
{
    // Any index outside the list, -1 included, gives an empty text.
    return Index >= 0 && Index < List_Publish_Topic.size() ? List_Publish_Topic[Index] : QString();
}

void TFSetAccess::ComboChange(TObject*, int ACol, int ARow, int AItemIndex, const QString&)
{
    // The test on the list's size also covers a change that arrives before opened has sized it.
    if (ACol == Topic_Col && ARow >= 1 && ARow <= static_cast<int>(ComboItem_Topic.size())) ComboItem_Topic[ARow - 1] = AItemIndex;
}

void TFSetAccess::ClickCell(TObject* Sender, int ARow, int ACol)
{
    TZurIrovodUdav* g = TZurIrovodUdav::GridOfSender(Sender);
    // A click on the row number selects the whole row; clicks on other cells do nothing here.
    if (ACol == 0 && g) g->SelectRows(ARow, 1);
}

void TFSetAccess::ACG_Modbus_ReadGridHint(TObject* Sender, int ARow, int ACol, QString& hintstr)
{
    // Only the titles right of the row number column get a hint; for other cells hintstr stays
    // unchanged.
    if (ARow == 0 && ACol > 0) sgaGridHint(Sender, ARow, ACol, hintstr);
}
