// A column grid set up the way the program's table windows set up theirs (row numbers, a text column, a
// combo-list column, a data check-box column and a hidden trailing column, headers written from the text
// table), rendered to screens/column_grid_table.png, and asked what the windows ask of it.
#include "controls/grid_edit/AdvCGrid.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct Table {
    TAdvColumnGrid g;

    Table()
    {
        // The form: five real columns, one header row, row numbers in column 0.
        g.BeginLoading();
        g.SetColCount(5);
        g.SetRowCount(6);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetDefaultRowHeight(21);
        TFont bold = g.Font();
        bold.SetStyle({fsBold});
        g.SetFixedFont(bold);
        g.SetActiveCellFont(bold);
        g.ControlLook().SetControlStyle(csWinXP);
        TGridColumnItem& number = *g.Columns()[0];
        number.SetWidth(40);
        TGridColumnItem& name = *g.Columns()[1];
        name.SetWidth(150);
        TGridColumnItem& type = *g.Columns()[2];
        type.SetWidth(90);
        type.SetEditor(edComboList);
        type.ComboItems().Add("Read");
        type.ComboItems().Add("Write");
        TGridColumnItem& enable = *g.Columns()[3];
        enable.SetWidth(60);
        enable.SetEditor(edDataCheckBox);
        enable.SetAlignment(taCenter);
        TGridColumnItem& mnemonic = *g.Columns()[4];
        mnemonic.SetWidth(80);
        for (int i = 1; i < 5; ++i) g.Columns()[i]->SetHeaderFont(bold);
        g.Loaded();

        // The window's start: headers from the text table, the trailing column hidden, rows loaded.
        const char* headers[] = {"#", "Name", "Type", "Enable", "Mnemonic"};
        for (int i = 0; i < 5; ++i) g.Columns()[i]->SetHeader(headers[i]);
        g.HideColumn(4);
        const char* rows[][4] = {{"Motor speed", "Read", "Y", "SPD"},
                                 {"Set point", "Write", "N", "SP"},
                                 {"Status word", "Read", "Y", "ST"},
                                 {"Fault code", "Read", "", "FLT"},
                                 {"Control word", "Write", "Y", "CTL"}};
        for (int r = 1; r < 6; ++r) {
            g.SetCells(0, r, QString::number(r));
            for (int c = 0; c < 4; ++c) g.SetCells(c + 1, r, rows[r - 1][c]);
        }
        g.resize(380, 160);
    }
};

TEST(AdvColumnGridDemo, TableWindowSetUp)
{
    Table t;
    TAdvColumnGrid& g = t.g;
    g.show();
    const QString path = testsupport::RenderToPng(&g, "column_grid_table");
    const QImage img(path);
    ASSERT_FALSE(img.isNull());

    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.Columns().Count(), 5);
    // Displayed widths are the items' widths; the hidden column takes no room.
    const int widths[] = {40, 150, 90, 60};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g.CellRect(c, 1).Width(), widths[c]) << c;
    EXPECT_EQ(g.Columns()[4]->Width(), 80) << "the hidden column keeps its width";
    EXPECT_EQ(g.RealColIndex(3), 3);

    // The header row shows the headers: every header cell has text pixels.
    for (int c = 0; c < 4; ++c) {
        const TRect r = g.CellRect(c, 0);
        bool ink = false;
        for (int y = r.Top + 2; y < r.Bottom - 2 && !ink; ++y)
            for (int x = r.Left + 2; x < r.Right - 2 && !ink; ++x) ink = img.pixelColor(x, y).lightness() < 100;
        EXPECT_TRUE(ink) << "header " << c;
    }
    // The hidden Mnemonic column is not painted: right of the last displayed column is background only.
    const TRect last = g.CellRect(3, 1);
    EXPECT_EQ(g.Cells(4, 0), "Mnemonic");
    for (int y = last.Top + 2; y < last.Bottom - 2; ++y)
        EXPECT_GT(img.pixelColor(last.Right + 4, y).lightness(), 200) << y;
}

TEST(AdvColumnGridDemo, WhatTheWindowsAskOfTheirColumns)
{
    Table t;
    TAdvColumnGrid& g = t.g;
    // Editors per column, for data cells; editing comes from the columns although goEditing is off.
    const TEditorType kinds[] = {edNormal, edNormal, edComboList, edDataCheckBox};
    for (int c = 1; c < 4; ++c) {
        TEditorType e = edNormal;
        g.DoGetEditorType(c, 2, e);
        EXPECT_EQ(e, kinds[c]) << c;
        bool can = false;
        g.QueryCellEditable(c, 2, can);
        EXPECT_TRUE(can) << c;
    }
    EXPECT_FALSE(g.Options().Contains(Grids::goEditing));
    EXPECT_TRUE(g.DoHasComboBox(2, 3));
    EXPECT_FALSE(g.DoHasComboBox(1, 3));
    // A row-paste routine compares the editor kind of every real column, the hidden one too.
    EXPECT_EQ(g.Columns()[3]->Editor(), edDataCheckBox);
    EXPECT_EQ(g.Columns()[4]->Editor(), edNormal);
    // The check-box column: "Y" is checked, anything else (empty included) is not.
    QString yes, no;
    g.DoGetCheckTrue(3, 1, yes);
    g.DoGetCheckFalse(3, 1, no);
    EXPECT_EQ(yes, "Y");
    EXPECT_EQ(no, "N");
    EXPECT_EQ(g.Cells(3, 1) == yes, true);
    EXPECT_EQ(g.Cells(3, 4) == yes, false);
    TAlignment h = taLeftJustify;
    TVAlignment v = vtaTop;
    g.DoGetAlignment(3, 2, h, v);
    EXPECT_EQ(h, taCenter);
    // The hidden trailing column is read by its real index.
    EXPECT_EQ(g.Cells(4, 2), "SP");
    EXPECT_EQ(g.Columns()[2]->ComboItems().Items(), (QStringList{"Read", "Write"}));
    EXPECT_EQ(g.Columns()[2]->DropDownCount(), 8);
}

}  // namespace
