// The table-row routines every table window shares: Enter to the next cell, the header double click, and
// row delete, insert, copy and paste inside the fixed row count, hidden columns included.
#include "app/UComon.h"
#include "app/ULanguage.h"
#include "common/TestSupport.h"
#include "controls/grid_edit/AdvCGrid.h"

#include <gtest/gtest.h>

using testsupport::StrictScript;

namespace {

// The slave list's shape on a small scale: row numbers, three text columns, a hidden check-box column and a
// text column behind it; a header row and four data rows.
class RowTable : public ::testing::Test {
protected:
    TAdvColumnGrid g;

    void SetUp() override
    {
        Reset_Common_State();
        Init_Default_Texts();
        g.SetColCount(6);
        g.SetRowCount(5);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.Columns()[4]->SetEditor(edDataCheckBox);
        g.HideColumn(4);
        for (int r = 1; r < 5; ++r) {
            g.SetCells(0, r, QString::number(r));
            for (int c = 1; c < 6; ++c) g.SetCells(c, r, c == 4 ? QStringLiteral("Y") : QStringLiteral("%1.%2").arg(r).arg(c));
        }
    }
    // Rows 1..4 as "c1|c2|c3|c4|c5" (real columns, the hidden one included).
    QStringList table()
    {
        QStringList rows;
        for (int r = 1; r < g.RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < 6; ++c) cells << g.Cells(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

const QString kEmpty = QStringLiteral("||||");

}  // namespace

TEST_F(RowTable, DeleteMovesTheRowsBelowUpAndEmptiesTheLast)
{
    ASSERT_EQ(g.ColCount(), 5);
    ASSERT_EQ(g.NumHiddenColumns(), 1);
    struct Case {
        int row;
        QStringList expected;
    };
    const Case cases[] = {
        {1, {"2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5", "4.1|4.2|4.3|Y|4.5", kEmpty}},
        {3, {"1.1|1.2|1.3|Y|1.5", "2.1|2.2|2.3|Y|2.5", "4.1|4.2|4.3|Y|4.5", kEmpty}},
        {4, {"1.1|1.2|1.3|Y|1.5", "2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5", kEmpty}},
        // The header row and rows past the end are no data rows.
        {0, {"1.1|1.2|1.3|Y|1.5", "2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5", "4.1|4.2|4.3|Y|4.5"}},
        {5, {"1.1|1.2|1.3|Y|1.5", "2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5", "4.1|4.2|4.3|Y|4.5"}},
    };
    for (const Case& c : cases) {
        SetUp();
        Grid_Delete_Row(c.row, &g);
        EXPECT_EQ(table(), c.expected) << "row " << c.row;
        EXPECT_EQ(g.Cells(1, 0), QString()) << "the header stays";
        EXPECT_EQ(g.Cells(0, 4), QStringLiteral("4")) << "row numbers stay";
    }
}

TEST_F(RowTable, InsertMovesTheRowsDownAndLosesTheLast)
{
    struct Case {
        int row;
        bool checkFirst;
        QStringList expected;
    };
    const Case cases[] = {
        {2, false, {"1.1|1.2|1.3|Y|1.5", kEmpty, "2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5"}},
        {1, true, {"Y||||", "1.1|1.2|1.3|Y|1.5", "2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5"}},
        {4, false, {"1.1|1.2|1.3|Y|1.5", "2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5", kEmpty}},
        {0, false, {"1.1|1.2|1.3|Y|1.5", "2.1|2.2|2.3|Y|2.5", "3.1|3.2|3.3|Y|3.5", "4.1|4.2|4.3|Y|4.5"}},
    };
    for (const Case& c : cases) {
        SetUp();
        Grid_Insert_Row(c.row, &g, c.checkFirst);
        EXPECT_EQ(table(), c.expected) << "row " << c.row;
    }
}

TEST_F(RowTable, CopyAndPasteCarryTheHiddenColumns)
{
    Grid_Copy_Row(&g, 2);
    EXPECT_EQ(Copied_Row, (QStringList{"2.1", "2.2", "2.3", "Y", "2.5"}));
    // A row whose only text is in its check-box column counts as free: no question.
    for (int c = 1; c < 6; ++c) g.SetCells(c, 4, c == 4 ? QStringLiteral("N") : QStringLiteral("  "));
    {
        StrictScript s;
        Grid_Paste_Row(&g, 4, true);
    }
    EXPECT_EQ(table()[3], QStringLiteral("2.1|2.2|2.3|Y|2.5"));
}

TEST_F(RowTable, PastingOverAUsedRowAsksFirst)
{
    Grid_Copy_Row(&g, 1);
    const QString question = QStringLiteral("confirmation: ") + Lang_Str[1100];
    {
        StrictScript s;
        s.PushAnswer(mrNo);
        Grid_Paste_Row(&g, 3, true);
        EXPECT_EQ(s.Log(), QStringList{question});
    }
    EXPECT_EQ(table()[2], QStringLiteral("3.1|3.2|3.3|Y|3.5"));
    // One text in the column behind the hidden one is enough to count as used.
    for (int c = 1; c < 5; ++c) g.SetCells(c, 3, QString());
    {
        StrictScript s;
        s.PushAnswer(mrYes);
        Grid_Paste_Row(&g, 3, true);
        EXPECT_EQ(s.Log(), QStringList{question});
    }
    EXPECT_EQ(table()[2], QStringLiteral("1.1|1.2|1.3|Y|1.5"));
}

TEST_F(RowTable, PasteWithoutACopyOrFromAnotherTableIsRefused)
{
    const QStringList before = table();
    {
        StrictScript s;
        s.PushAnswer(mrOk);
        Grid_Paste_Row(&g, 2, false);
        EXPECT_EQ(s.Log(), QStringList{QStringLiteral("error: ") + Lang_Str[1102]});
    }
    // A row copied from a table with one column fewer (shown and hidden together).
    TAdvColumnGrid other;
    other.SetColCount(5);
    other.SetRowCount(3);
    other.SetFixedRows(1);
    other.SetFixedCols(1);
    other.SetCells(1, 1, QStringLiteral("x"));
    Grid_Copy_Row(&other, 1);
    ASSERT_EQ(Copied_Row.size(), 4);
    {
        StrictScript s;
        s.PushAnswer(mrOk);
        Grid_Paste_Row(&g, 2, true);
        EXPECT_EQ(s.Log(), QStringList{QStringLiteral("error: ") + Lang_Str[1101]});
    }
    EXPECT_EQ(table(), before);
}

TEST_F(RowTable, EnterMovesToTheNextCellOnlyWhenTheOptionIsOn)
{
    struct Case {
        bool option;
        int key, col, row;
        int toCol, toRow, keyAfter;
    };
    const Case cases[] = {
        {false, 13, 2, 2, 2, 2, 13},  // option off: the key passes
        {true, 65, 2, 2, 2, 2, 65},   // another key passes
        {true, 13, 2, 2, 3, 2, 0},    // next column
        {true, 13, 4, 2, 1, 3, 0},    // last shown column: first column of the next row
        {true, 13, 4, 4, 1, 1, 0},    // last cell: back to the first row
    };
    for (const Case& c : cases) {
        Enable_Jump_Field_Tables = c.option;
        g.SetCol(c.col);
        g.SetRow(c.row);
        QChar key(c.key);
        Grid_Enter_Next_Cell(&g, key);
        EXPECT_EQ(g.Col(), c.toCol) << c.col << "," << c.row;
        EXPECT_EQ(g.Row(), c.toRow) << c.col << "," << c.row;
        EXPECT_EQ(key.unicode(), c.keyAfter) << c.col << "," << c.row;
    }
    QChar key(13);
    Grid_Enter_Next_Cell(nullptr, key);
    EXPECT_EQ(key.unicode(), 13) << "no grid: nothing happens";
}

TEST_F(RowTable, HeaderDoubleClickFitsTheColumnOnlyWhenTheOptionIsOn)
{
    g.SetCells(2, 3, QStringLiteral("a text far wider than the column is now"));
    g.SetColWidths(2, 30);
    Enable_Auto_Size_Columns = false;
    Grid_Header_Auto_Size(&g, 0, 2);
    EXPECT_EQ(g.ColWidths(2), 30);
    Enable_Auto_Size_Columns = true;
    Grid_Header_Auto_Size(&g, 1, 2);
    EXPECT_EQ(g.ColWidths(2), 30) << "only the header row";
    Grid_Header_Auto_Size(&g, 0, 2);
    EXPECT_GT(g.ColWidths(2), 150);
}
