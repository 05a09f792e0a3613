// The column grid's per-cell steps: every one answers from the cell's column first, under its condition
// (data cell, inner cell, in range), and the application's event still has the last word where the step
// says so.
#include "controls/grid_edit/AdvCGrid.h"
#include "controls/grid_edit/AsgSpin.h"

#include "controls/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include <vector>

namespace {

// Six real columns (column 0 fixed), six rows (row 0 fixed); column 2 is the configured one.
class ColumnHooks : public testing::Test {
protected:
    // The counts are set before the item is fetched, so that index 2 exists when it is read. The
    // grid hands out the pointer and the tests only borrow it; none of them deletes it.
    void SetUp() override
    {
        g.SetColCount(6);
        g.SetRowCount(6);
        col = g.Columns()[2];
    }
    TAdvColumnGrid g;
    TGridColumnItem* col = nullptr;
};

// Name and colour are both set, so a test can tell by either one which source a resulting font
// came from.
TFont namedFont(const char* Name, TColor Color)
{
    TFont f;
    f.SetName(Name);
    f.SetColor(Color);
    return f;
}

// ---------------------------------------------------------------------------------------------------------
// Look: alignment, colours, fonts, borders

TEST_F(ColumnHooks, AlignmentFromTheColumnThenCellPropertiesThenTheEvent)
{
    col->SetAlignment(taRightJustify);
    col->SetHeaderAlignment(taCenter);
    // The start value is left, while the column says right and its header centre, so the first two
    // answers cannot be the value that went in.
    TAlignment h = taLeftJustify;
    TVAlignment v = vtaTop;
    g.DoGetAlignment(2, 3, h, v);
    EXPECT_EQ(h, taRightJustify);
    g.DoGetAlignment(2, 0, h, v);
    EXPECT_EQ(h, taCenter) << "the header row takes the header alignment";
    // Only cell (2, 4) gets an alignment of its own; cell (2, 3) stays with the column and is
    // asked again below, once the event is set.
    g.SetAlignments(2, 4, taCenter);
    g.DoGetAlignment(2, 4, h, v);
    EXPECT_EQ(h, taCenter) << "a cell's own alignment wins over its column";
    // The handler overwrites whatever it is given. The column still says right for this cell, so a
    // left result can only come from the event running after the column.
    g.OnGetAlignment = [](TObject*, int, int, TAlignment& a, TVAlignment&) { a = taLeftJustify; };
    g.DoGetAlignment(2, 3, h, v);
    EXPECT_EQ(h, taLeftJustify) << "the event decides last";
    h = taCenter;
    // The handler has to go first, because it would turn the value to left for this column too.
    // Column 9 has no item among the six, so the centre set just before must come back unchanged.
    g.OnGetAlignment = nullptr;
    g.DoGetAlignment(9, 3, h, v);
    EXPECT_EQ(h, taCenter) << "no column beyond the items: the value passes";
}

// One cell to ask and the two colours it must end with. The setup runs after the common column
// settings, so a case can add to them or override them.
struct ColorCase {
    const char* name;
    std::function<void(TAdvColumnGrid&, TGridColumnItem&)> setup;
    int col, row;
    TColor brush;  // expected brush colour (clWhite: untouched)
    TColor font;   // expected font colour (clBlack: untouched)
};

class ColumnColors : public testing::TestWithParam<ColorCase> {};

TEST_P(ColumnColors, BrushAndFontFromTheColumn)
{
    const ColorCase& c = GetParam();
    TAdvColumnGrid g;
    g.SetColCount(6);
    g.SetRowCount(6);
    // The fixed colour is set explicitly because the fixed-column cases expect exactly this brush
    // in place of the column's yellow.
    g.SetFixedColor(clBtnFace);
    TGridColumnItem& item = *g.Columns()[2];
    item.SetColor(clYellow);
    item.SetFont(namedFont("Body", clNavy));
    item.SetHeaderFont(namedFont("Head", clMaroon));
    // The case's own change comes after the shared settings and before the question, so it acts on
    // a column that already has a colour, a body font and a header font.
    c.setup(g, item);
    // White and black are used nowhere in the column's settings. Finding them after the call
    // therefore means the step left that brush or font alone, which is what the cases for cells
    // outside the column's reach expect.
    TBrush brush;
    brush.SetColor(clWhite);
    TFont font;
    font.SetColor(clBlack);
    g.DoGetCellColor(c.col, c.row, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), c.brush);
    EXPECT_EQ(font.Color(), c.font);
}

// Brush and font are decided separately: the header cell (2, 0) takes the maroon header font but
// keeps its white brush, while a fixed column gives the fixed colour to header and data cell
// alike. One fixed footer in six rows makes row 5 a footer, and four fixed right columns out of
// six make columns 2 to 5 fixed, so in both cases the column gives neither colour.
INSTANTIATE_TEST_SUITE_P(
    Cells, ColumnColors,
    testing::Values(
        ColorCase{"data_cell", [](auto&, auto&) {}, 2, 3, clYellow, clNavy},
        ColorCase{"header_cell_font_only", [](auto&, auto&) {}, 2, 0, clWhite, clMaroon},
        ColorCase{"fixed_column", [](auto&, TGridColumnItem& i) { i.SetFixed(true); }, 2, 3, clBtnFace, clNavy},
        ColorCase{"fixed_column_header", [](auto&, TGridColumnItem& i) { i.SetFixed(true); }, 2, 0, clBtnFace, clMaroon},
        ColorCase{"bands_keep_the_brush",
                  [](TAdvColumnGrid& g, TGridColumnItem& i) {
                      // Both switches are needed for the column to leave the brush alone. With the
                      // column's flag set but the grid's bands inactive, the bands_off case
                      // expects yellow again.
                      i.SetShowBands(true);
                      g.Bands().SetActive(true);
                  },
                  2, 3, clWhite, clNavy},
        ColorCase{"bands_off", [](auto&, TGridColumnItem& i) { i.SetShowBands(true); }, 2, 3, clYellow, clNavy},
        ColorCase{"cell_colours_win",
                  [](TAdvColumnGrid& g, auto&) {
                      // The cell has its own brush and its own font colour here, so lime must
                      // replace yellow and red must replace navy, although the column still has
                      // both settings.
                      g.SetColors(2, 3, clLime);
                      g.SetFontColors(2, 3, clRed);
                  },
                  2, 3, clLime, clRed},
        ColorCase{"fixed_column_zero", [](auto&, auto&) {}, 0, 3, clWhite, clBlack},
        ColorCase{"footer_row", [](TAdvColumnGrid& g, auto&) { g.SetFixedFooters(1); }, 2, 5, clWhite, clBlack},
        ColorCase{"right_fixed_column", [](TAdvColumnGrid& g, auto&) { g.SetFixedRightCols(4); }, 2, 3, clWhite, clBlack},
        ColorCase{"event_last",
                  [](TAdvColumnGrid& g, auto&) {
                      // The check inside the handler proves the order: the column has already
                      // painted the brush yellow when the event runs. The handler ignores the
                      // font, so navy stays.
                      g.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) {
                          EXPECT_EQ(b->Color(), clYellow) << "the event sees the column's colour";
                          b->SetColor(clGray);
                      };
                  },
                  2, 3, clGray, clNavy}),
    [](const testing::TestParamInfo<ColorCase>& i) { return i.param.name; });

TEST_F(ColumnHooks, PrintColoursAndFonts)
{
    // Two print fonts with different names and colours, so that the fixed font, the general print
    // font and the column's own print font cannot be mistaken for one another.
    TFont printFixed = namedFont("PF", clGreen);
    TFont printBody = namedFont("PB", clTeal);
    g.PrintSettings().SetFixedFont(printFixed);
    g.PrintSettings().SetFont(printBody);
    col->SetPrintColor(clAqua);
    col->SetPrintFont(namedFont("Col", clPurple));
    TBrush b;
    TFont f;
    // Brush and font are passed on from call to call without a reset, so each expectation below
    // describes what the latest call wrote over the earlier result.
    g.DoGetCellPrintColor(2, 0, {}, &b, &f);
    EXPECT_EQ(f, printFixed) << "cells outside the inner ones print with the fixed font";
    g.DoGetCellPrintColor(2, 3, {}, &b, &f);
    EXPECT_EQ(b.Color(), clAqua);
    EXPECT_EQ(f.Name(), "Col");
    // The cell's colour is laid over the column's print font, which is why this check looks at the
    // colour and not at the whole font.
    g.SetFontColors(2, 3, clRed);
    g.DoGetCellPrintColor(2, 3, {}, &b, &f);
    EXPECT_EQ(f.Color(), clRed) << "a cell's font colour wins over the column's print font";
    // Without a custom print font the column steps back and the font from the print settings is
    // expected unaltered, even though the cell's red font colour is still set.
    col->SetPrintFontCustom(false);
    g.DoGetCellPrintColor(2, 3, {}, &b, &f);
    EXPECT_EQ(f, printBody);
    // Fixing the column changes the printed brush as well: the grid's fixed colour replaces the
    // column's aqua print colour.
    col->SetFixed(true);
    g.DoGetCellPrintColor(2, 3, {}, &b, &f);
    EXPECT_EQ(b.Color(), g.FixedColor());
}

TEST_F(ColumnHooks, BordersForDataCellsOnly)
{
    // Two sides and a pen unlike the default are chosen, so the result shows that both the set of
    // sides and the pen come from the column.
    col->SetBorders({cbTop, cbBottom});
    TPen pen;
    pen.SetColor(clRed);
    pen.SetWidth(3);
    col->SetBorderPen(pen);
    TCellBorders b;
    TPen out;
    g.DoGetCellBorder(2, 3, &out, b);
    EXPECT_EQ(b, (TCellBorders{cbTop, cbBottom}));
    EXPECT_EQ(out.Color(), clRed);
    EXPECT_EQ(out.Width(), 3);
    // A fresh set is used, because the earlier one already holds top and bottom and would hide
    // whether the header cell was given borders.
    TCellBorders header;
    g.DoGetCellBorder(2, 0, &out, header);
    EXPECT_TRUE(header.Empty());

    // Printing has its own border settings. None was made here, so the defaults apply: all four
    // sides. The black pen shows that the red one left from the screen border was replaced.
    TCellBorders p;
    g.DoGetCellPrintBorder(2, 3, &out, p);
    EXPECT_EQ(p, (TCellBorders{cbTop, cbLeft, cbRight, cbBottom}));
    EXPECT_EQ(out.Color(), clBlack);
    // Switching the custom print border off must add no side at all, so the set handed in stays as
    // empty as it was.
    col->SetPrintBorderCustom(false);
    TCellBorders none;
    g.DoGetCellPrintBorder(2, 3, &out, none);
    EXPECT_TRUE(none.Empty());
}

TEST_F(ColumnHooks, DefaultPropertiesOfANewCellComeFromItsColumn)
{
    col->SetColor(clYellow);
    col->SetFont(namedFont("Body", clNavy));
    col->SetAlignment(taRightJustify);
    col->SetHeaderAlignment(taCenter);
    // Vertical alignment is set on the grid and not on the column, since the column supplies just
    // the horizontal one for a new cell.
    g.SetVAlignment(vtaCenter);
    TFont f;
    TBrush b;
    // All three start as red to tell written values from untouched ones: the first must turn into
    // clNone, while the mirror colour checked below must still be red afterwards.
    TColor to = clRed, m = clRed, mt = clRed;
    TAlignment h = taLeftJustify;
    TVAlignment v = vtaTop;
    bool wrap = false;
    // The start direction is the opposite of the expected vertical one, so the check fails if the
    // call leaves it alone.
    TCellGradientDirection gd = GradientHorizontal;
    g.GetDefaultCellProperties(2, 3, &f, &b, to, m, mt, h, v, wrap, gd);
    EXPECT_EQ(f.Name(), "Body");
    EXPECT_EQ(b.Color(), clYellow);
    EXPECT_EQ(to, clNone);
    EXPECT_EQ(m, clRed) << "the mirror colours are left as given";
    EXPECT_EQ(h, taRightJustify);
    EXPECT_EQ(v, vtaCenter);
    EXPECT_EQ(wrap, g.WordWrap());
    EXPECT_EQ(gd, GradientVertical);
    // The same variables go in again, still holding the data cell's results. The header cell must
    // therefore change right to centre and yellow to clNone by itself.
    g.GetDefaultCellProperties(2, 0, &f, &b, to, m, mt, h, v, wrap, gd);
    EXPECT_EQ(h, taCenter);
    EXPECT_EQ(b.Color(), clNone) << "fixed cells get no brush";
    // A cell made through the grid takes these defaults.
    EXPECT_EQ(g.GetCellProperties(2, 4)->Alignment(), taRightJustify);
}

// ---------------------------------------------------------------------------------------------------------
// Editing

TEST_F(ColumnHooks, EditorKindFromTheColumnForDataCells)
{
    col->SetEditor(edComboList);
    TEditorType e = edNormal;
    g.DoGetEditorType(2, 3, e);
    EXPECT_EQ(e, edComboList);
    // The value is put back to edNormal first, since the previous call left edComboList in it and
    // the header cell is expected to change nothing.
    e = edNormal;
    g.DoGetEditorType(2, 0, e);
    EXPECT_EQ(e, edNormal) << "header cells are not the column's";
    // The handler receives the column's choice and may replace it. Its inner check fixes the
    // order: column first, event second.
    g.OnGetEditorType = [](TObject*, int, int, TEditorType& a) {
        EXPECT_EQ(a, edComboList);
        a = edSpinEdit;
    };
    g.DoGetEditorType(2, 3, e);
    EXPECT_EQ(e, edSpinEdit);
}

// Every data cell hands its column's spin limits to the spin editor, also a cell whose column has another
// editor kind: the application's handler may make it a spin cell.
TEST_F(ColumnHooks, EveryDataCellHandsItsColumnsSpinLimitsToTheSpinEditor)
{
    // The column's own kind is the plain editor, so it is the handler alone that makes this a spin
    // cell.
    col->SetEditor(edNormal);
    col->SetSpinMin(5);
    col->SetSpinMax(9);
    col->SetSpinStep(2);
    g.OnGetEditorType = [](TObject*, int, int, TEditorType& a) { a = edSpinEdit; };
    TEditorType e = edNormal;
    // The limits reach the shared spin editor as a side effect of this question, so it must be
    // asked before the spin editor is read. The values 5, 9 and 2 are those of the column.
    g.DoGetEditorType(2, 3, e);
    EXPECT_EQ(e, edSpinEdit);
    EXPECT_EQ(g.SpinEdit()->MinValue(), 5);
    EXPECT_EQ(g.SpinEdit()->MaxValue(), 9);
    EXPECT_EQ(g.SpinEdit()->Increment(), 2);
}

// A column's float format is the column's: asking a cell's editor kind must not leave it in the grid for
// the cells of other columns.
TEST_F(ColumnHooks, FloatFormatStaysWithItsColumn)
{
    // Three decimals differ from the grid's format of two, so a format that leaks out of the
    // column shows up as an extra digit.
    col->SetFloatFormat("%.3f");
    TEditorType e = edNormal;
    g.DoGetEditorType(2, 3, e);
    EXPECT_EQ(g.FloatFormat(), "%.2f");
    // The same number goes into two neighbouring columns: 1.5 reads back as 1.500 under the
    // column's format and as 1.50 under the grid's.
    g.SetFloats(2, 3, 1.5);
    g.SetFloats(3, 3, 1.5);
    EXPECT_EQ(g.Cells(2, 3), "1.500");
    EXPECT_EQ(g.Cells(3, 3), "1.50");
    QString f;
    // A column without a format of its own answers with the grid's format and not with an empty
    // one. The string is reused, so the second call must replace that answer.
    g.GetColumnFloatFormat(3, 3, f);
    EXPECT_EQ(f, "%.2f");
    g.GetColumnFloatFormat(2, 3, f);
    EXPECT_EQ(f, "%.3f");
}

TEST_F(ColumnHooks, FormattedCellsUseTheColumnsFloatFormat)
{
    col->SetFloatFormat("%.1f");
    // The same text stands in column 2 and column 3, one with a format and one without, so the
    // difference in the results comes from the column alone.
    g.SetCells(2, 3, "2.24");
    g.SetCells(2, 4, "abc");
    g.SetCells(3, 3, "2.24");
    EXPECT_EQ(g.GetFormattedCell(2, 3), "2.2");
    EXPECT_EQ(g.GetFormattedCell(2, 4), "abc") << "text is not a number";
    EXPECT_EQ(g.GetFormattedCell(3, 3), "2.24") << "no column format, no event: the text";
    // The handler treats its columns differently: column 3 gets a format, which is enough to turn
    // 2.24 into 2, and column 4 is only declared a float. Column 2 is not touched, so the checks
    // further down still depend on its own format.
    g.OnGetFloatFormat = [](TObject*, int ACol, int, bool& IsFloat, QString& Fmt) {
        if (ACol == 3) Fmt = "%.0f";
        if (ACol == 4) IsFloat = true;
    };
    EXPECT_EQ(g.GetFormattedCell(3, 3), "2");
    g.SetCells(4, 3, "7");
    EXPECT_EQ(g.GetFormattedCell(4, 3), "7") << "a number without a format stays as it is";
    // The d here belongs to the literal text dB. Looking for that letter anywhere in the format
    // would take it for an integer format; the conversion itself must decide.
    col->SetFloatFormat("%.2f dB");
    EXPECT_EQ(g.GetFormattedCell(2, 3), "2.24 dB") << "a format holding a d still takes the float value";
    col->SetFloatFormat("%d");
    EXPECT_EQ(g.GetFormattedCell(2, 3), "2.24") << "an integer format on a float text leaves the text (painting must not fail)";
    col->SetFloatFormat("%s");
    EXPECT_EQ(g.GetFormattedCell(2, 3), "2.24") << "a format that takes no number leaves the text";
}

TEST_F(ColumnHooks, OnlyIntegersAndDecimalsAreFormattedANumberWithAnExponentStaysAsTyped)
{
    // The table gives the typed text and what is shown. 12 gains its decimals as 12.00, while 1e5
    // stays as it is and does not become 100000.00. A text such as 1,5x is not a number and passes
    // through unchanged.
    col->SetFloatFormat("%.2f");
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"12", "12.00"}, {"-3.5", "-3.50"}, {"1e5", "1e5"}, {"2.5E-3", "2.5E-3"}, {"1,5x", "1,5x"}};
    for (const auto& c : cases) {
        g.SetCells(2, 3, c.text);
        EXPECT_EQ(g.GetFormattedCell(2, 3), c.shown) << c.text;
    }
}

// One cell, the change made to the grid or column before asking, and whether the cell may then be
// edited.
struct EditCase {
    const char* name;
    std::function<void(TAdvColumnGrid&, TGridColumnItem&)> setup;
    int col, row;
    bool editable;
};

class ColumnEditable : public testing::TestWithParam<EditCase> {};

TEST_P(ColumnEditable, PermissionFromTheColumnNotFromGoEditing)
{
    const EditCase& c = GetParam();
    TAdvColumnGrid g;
    g.SetColCount(6);
    g.SetRowCount(6);
    Grids::TGridOptions o = g.Options();
    // In-place editing is switched off in the grid's options for all cases. The plain column is
    // still expected to be editable, so the permission must not depend on that option.
    o.Exclude(Grids::goEditing);
    g.SetOptions(o);
    c.setup(g, *g.Columns()[2]);
    // The answer starts as the opposite of the expected one, so a call that does not set it fails
    // in the refusing and in the allowing cases.
    bool can = !c.editable;
    g.QueryCellEditable(c.col, c.row, can);
    EXPECT_EQ(can, c.editable);
}

// A cell can tighten its column's permission but not loosen it: a read-only cell in a writable
// column is refused, and so is a writable cell in a read-only column. Column 6 is the first one
// past indexes 0 to 5. Column 7 lies outside as well, yet the event is still asked there and its
// yes counts.
INSTANTIATE_TEST_SUITE_P(
    Cells, ColumnEditable,
    testing::Values(
        EditCase{"plain_column_without_goEditing", [](auto&, auto&) {}, 2, 3, true},
        EditCase{"read_only_column", [](auto&, TGridColumnItem& i) { i.SetReadOnly(true); }, 2, 3, false},
        EditCase{"fixed_column", [](auto&, TGridColumnItem& i) { i.SetFixed(true); }, 2, 3, false},
        EditCase{"read_only_cell", [](TAdvColumnGrid& g, auto&) { g.SetReadOnly(2, 3, true); }, 2, 3, false},
        EditCase{"writable_cell_in_read_only_column",
                 [](TAdvColumnGrid& g, TGridColumnItem& i) {
                     // Both levels are set and contradict each other, so the case shows which of
                     // them decides when no event is present.
                     i.SetReadOnly(true);
                     g.SetReadOnly(2, 3, false);
                 },
                 2, 3, false},
        EditCase{"header_cell", [](auto&, auto&) {}, 2, 0, false},
        EditCase{"fixed_column_zero", [](auto&, auto&) {}, 0, 3, false},
        EditCase{"beyond_the_columns", [](auto&, auto&) {}, 6, 3, false},
        EditCase{"while_loading", [](TAdvColumnGrid& g, auto&) { g.BeginLoading(); }, 2, 3, false},
        EditCase{"event_allows",
                 [](TAdvColumnGrid& g, TGridColumnItem& i) {
                     // The column alone would refuse. The handler's yes overrides it, which makes
                     // the event the last step also when it widens the permission.
                     i.SetReadOnly(true);
                     g.OnCanEditCell = [](TObject*, int, int, bool& b) { b = true; };
                 },
                 2, 3, true},
        EditCase{"event_refuses",
                 [](TAdvColumnGrid& g, auto&) { g.OnCanEditCell = [](TObject*, int, int, bool& b) { b = false; }; }, 2, 3,
                 false},
        EditCase{"event_decides_outside_the_cells_too",
                 [](TAdvColumnGrid& g, auto&) { g.OnCanEditCell = [](TObject*, int, int, bool& b) { b = true; }; }, 7, 3,
                 true}),
    [](const testing::TestParamInfo<EditCase>& i) { return i.param.name; });

TEST_F(ColumnHooks, EditPermissionEventGetsTheMergedBaseCell)
{
    // The merged block starts in column 2 and covers cell (3, 3), so a question about that cell
    // must reach the event with the base cell's column.
    g.MergeCells(2, 2, 2, 2);
    std::vector<std::pair<int, int>> asked;
    // This event passes the row before the column, the reverse of the grid's own calls. The pair
    // is stored column first to match the rest of the test.
    g.OnCanEditCell = [&](TObject*, int ARow, int ACol, bool&) { asked.emplace_back(ACol, ARow); };
    bool can = false;
    g.QueryCellEditable(3, 3, can);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, 2);
}

TEST_F(ColumnHooks, ComboButtonOnlyForComboColumnsUnlessTheEventSaysOtherwise)
{
    // A new column has no combo editor, so the first answer is no. Both combo kinds, list and
    // edit, then turn it to yes for data cells.
    EXPECT_FALSE(g.DoHasComboBox(2, 3));
    col->SetEditor(edComboList);
    EXPECT_TRUE(g.DoHasComboBox(2, 3));
    EXPECT_FALSE(g.DoHasComboBox(2, 0));
    col->SetEditor(edComboEdit);
    EXPECT_TRUE(g.DoHasComboBox(2, 3));
    g.OnHasComboBox = [](TObject*, int, int, bool& b) { b = false; };
    EXPECT_FALSE(g.DoHasComboBox(2, 3));
}

TEST_F(ColumnHooks, CheckTextsOfTheColumnHaveTheLastWord)
{
    col->SetEditor(edDataCheckBox);
    col->SetCheckTrue("On");
    col->SetCheckFalse("Off");
    // The order is the reverse of most steps here: the event answers 1, but the column's text is
    // applied after it and wins for a data cell.
    g.OnGetCheckTrue = [](TObject*, int, int, QString& v) { v = "1"; };
    QString t, f;
    g.DoGetCheckTrue(2, 3, t);
    g.DoGetCheckFalse(2, 3, f);
    EXPECT_EQ(t, "On");
    EXPECT_EQ(f, "Off");
    // The text still holds On from the data cell. For the header the column keeps out, so the
    // event's answer is what remains.
    g.DoGetCheckTrue(2, 0, t);
    EXPECT_EQ(t, "1") << "the header is no check box of the column";
    // One footer makes row 5, the last of six, a footer row. The column's Off no longer applies
    // there and no handler is set for the false text, so the default is left.
    g.SetFixedFooters(1);
    g.DoGetCheckFalse(2, 5, f);
    EXPECT_EQ(f, "N") << "nor is the footer";
}

TEST_F(ColumnHooks, PasswordFixedAndFormatFromTheColumn)
{
    col->SetPassword(true);
    bool pw = false;
    g.DoIsPasswordCell(2, 3, pw);
    EXPECT_TRUE(pw);

    col->SetSortStyle(ssNumeric);
    col->SetSortPrefix("$");
    col->SetSortSuffix("kg");
    // The start style and the empty texts differ from the column's settings, so all three results
    // must have been filled in. The question names only a column, since sorting has no single
    // cell.
    TSortStyle s = ssAutomatic;
    QString pre, suf;
    g.DoGetFormat(2, s, pre, suf);
    EXPECT_EQ(s, ssNumeric);
    EXPECT_EQ(pre, "$");
    EXPECT_EQ(suf, "kg");

    // The fixed-cell step takes displayed columns: with real column 1 hidden, displayed 1 is real column 2.
    col->SetFixed(true);
    // Hiding moves the displayed index but not the real one, so displayed column 2 is now real
    // column 3, which is not fixed, and must answer no.
    g.HideColumn(1);
    bool fixed = false;
    g.DoIsFixedCell(1, 3, fixed);
    EXPECT_TRUE(fixed);
    fixed = false;
    g.DoIsFixedCell(2, 3, fixed);
    EXPECT_FALSE(fixed);
    EXPECT_TRUE(g.IsFixed(1, 3));
}

TEST_F(ColumnHooks, EditMaskAndEditLimitFromTheColumn)
{
    col->SetEditMask("00:00");
    col->SetEditLength(4);
    QString mask;
    // The mask goes in empty here, and the column fills it. In the second call the handler
    // supplies 999, which must survive although the column still has its own mask.
    g.DoGetEditMask(2, 3, mask);
    EXPECT_EQ(mask, "00:00");
    g.OnGetEditMask = [](TObject*, int, int, QString& v) { v = "999"; };
    g.DoGetEditMask(2, 3, mask);
    EXPECT_EQ(mask, "999") << "a mask from the grid or its event wins";
    g.OnGetEditMask = nullptr;
    // The limit is asked without a cell, so it depends on the current column. It has to be set
    // before each question, and a column without a limit answers 0.
    g.SetCol(2);
    EXPECT_EQ(g.GetCellEditLimit(), 4);
    g.SetCol(3);
    EXPECT_EQ(g.GetCellEditLimit(), 0);
    g.HideColumn(1);
    g.SetCol(1);
    EXPECT_EQ(g.GetCellEditLimit(), 4) << "the current column is mapped to its real column";
}

TEST_F(ColumnHooks, SizesKeptBetweenTheColumnsLimits)
{
    col->SetMinSize(30);
    col->SetMaxSize(100);
    col->SetAutoMaxSize(60);
    // Manual and automatic sizing share the input but not the limits. 10 is raised to the minimum
    // of 30 by hand but stays 10 automatically, as no automatic minimum is set; 150 stops at 100
    // by hand and at 60 automatically.
    struct Case {
        int in, out, autoOut;
    } cases[] = {{10, 30, 10}, {50, 50, 50}, {150, 100, 60}};
    for (const Case& c : cases) {
        int w = c.in;
        g.DoUpdateColumnSize(2, w);
        EXPECT_EQ(w, c.out) << c.in;
        w = c.in;
        g.DoUpdateAutoColumnSize(2, w);
        EXPECT_EQ(w, c.autoOut) << c.in;
    }
    // The handler's 7 lies below the minimum of 30 and is still the result, so the limits are
    // applied before the event and not again after it.
    g.OnUpdateColumnSize = [](TObject*, int, int& w) { w = 7; };
    int w = 50;
    g.DoUpdateColumnSize(2, w);
    EXPECT_EQ(w, 7) << "the event has the last word";
}

// ---------------------------------------------------------------------------------------------------------
// Header filters

TEST_F(ColumnHooks, ColumnFilterListsTheFriendlyNames)
{
    EXPECT_FALSE(g.DoGetColumnFilter(2)) << "no entries: no list";
    // An entry is a name and a condition joined by an equals sign, and the list shows the part
    // before it. An entry without the sign is shown whole.
    col->Filter().Add("Small=<10");
    col->Filter().Add("Big=>100");
    col->Filter().Add("Exact");
    EXPECT_TRUE(g.DoGetColumnFilter(2));
    EXPECT_EQ(g.FilterList().Items(), (QStringList{"Small", "Big", "Exact"}));
    EXPECT_FALSE(g.DoGetColumnFilter(9));
}

TEST_F(ColumnHooks, HeaderShowsAFilterGlyphOnlyOverColumnsWithAFilterList)
{
    col->Filter().Add("Small=<10");
    // Without scroll bars and with a fixed size, the header cells keep their place between the
    // pictures, so a difference between two pictures comes from what is drawn in them.
    g.SetScrollBars(Grids::ssNone);
    g.resize(500, 160);
    // Takes a new picture of the grid on each call and cuts out one header cell, so two calls for
    // the same column compare its look before and after a change.
    const auto header = [&](int c) {
        const TRect r = g.CellRect(c, 0);
        return g.grab().toImage().copy(r.Left, r.Top, r.Width(), r.Height());
    };
    // The reference pictures are taken while column 2 has a filter entry and column 3 has none;
    // the later checks compare against this state.
    const QImage plain2 = header(2), plain3 = header(3);
    // The automatic list is the grid's own; the column grid answers from its columns' lists.
    g.SetFilterDropDownAuto(true);
    EXPECT_EQ(header(3), plain3) << "no filter list: no glyph";
    EXPECT_EQ(header(2), plain2) << "the listed column keeps its glyph";
    g.SetFilterDropDownAuto(false);
    // With the entry gone the same header cell must look different, which also proves that the
    // reference picture contained a glyph.
    col->Filter().Clear();
    EXPECT_NE(header(2), plain2) << "the glyph goes with the list";
}

TEST_F(ColumnHooks, ChosenFilterEntrySetsTheConditionAndMayShowItsName)
{
    col->Filter().Add("Small=<10");
    col->SetFilterCaseSensitive(true);
    g.SetAutoFilterDisplay(true);
    // With automatic updating off, the choice stores the condition without filtering rows, so the
    // stored filter can be examined by itself.
    g.SetAutoFilterUpdate(false);
    std::vector<QString> names;
    // The condition arrives by reference. It is recorded before the space is added, so the log
    // shows what the grid offered and the stored filter shows what the handler made of it.
    g.OnFilterSelect = [&](TObject*, int C, int I, const QString& Name, QString& Cond) {
        names.push_back(QStringLiteral("%1 %2 %3 %4").arg(C).arg(I).arg(Name, Cond));
        if (I == 0) Cond += " ";  // the handler's condition is the one stored
    };
    // Setting the filter column puts the grid in the state of an open drop-down for that column.
    // The selection needs it to know which column the entry belongs to, and sets it back to -1
    // when done.
    g.SetFilterColumn(2);
    g.FilterDropDownSelect(nullptr, 0);
    EXPECT_EQ(names, std::vector<QString>{"2 0 Small <10"});
    EXPECT_EQ(col->Header(), "Small");
    EXPECT_EQ(g.Cells(2, 0), "Small");
    ASSERT_TRUE(g.Filter().HasFilter(2));
    EXPECT_EQ(g.Filter().GetColFilter(2)->Condition(), "<10 ");
    EXPECT_TRUE(g.Filter().GetColFilter(2)->CaseSensitive());
    EXPECT_EQ(g.FilterColumn(), -1) << "the drop-down is closed";

    // An entry outside the list, or no open drop-down, changes nothing.
    g.SetFilterColumn(2);
    // The list has one entry, so index 5 is outside it. The second call has a valid index but
    // finds no open drop-down any more. Neither reaches the handler, so the log keeps its single
    // line.
    g.FilterDropDownSelect(nullptr, 5);
    g.FilterDropDownSelect(nullptr, 0);
    EXPECT_EQ(names.size(), 1u);

}

TEST_F(ColumnHooks, ChosenFilterEntryIsAppliedAtOnceWithAutoUpdate)
{
    g.SetRowCount(6);
    // Two values are below 10, two above 100 and 20 is in neither group, so each choice leaves a
    // different pair of rows.
    const char* values[] = {"5", "150", "20", "300", "7"};
    for (int r = 1; r < 6; ++r) g.SetCells(2, r, values[r - 1]);
    col->Filter().Add("Small=<10");
    col->Filter().Add("Big=>100");
    g.SetAutoFilterUpdate(true);
    int done = 0;
    g.OnFilterDone = [&](TObject*) { ++done; };
    // Reads the column over the rows the grid currently counts, leaving out the fixed ones, so
    // filtered rows are missing from the result.
    const auto shown = [&] {
        QStringList out;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) out << g.Cells(2, r);
        return out;
    };
    g.SetFilterColumn(2);
    g.FilterDropDownSelect(nullptr, 1);
    EXPECT_TRUE(g.FilterActive());
    EXPECT_EQ(shown(), (QStringList{"150", "300"}));
    EXPECT_EQ(g.Row(), g.FixedRows());
    EXPECT_EQ(done, 1);
    // The next choice replaces the column's condition and filters the whole column again.
    g.SetFilterColumn(2);
    // Rows 5 and 7 were hidden by the first choice. They can only appear if the hidden rows come
    // back before the new condition is applied; combining both conditions would leave nothing.
    g.FilterDropDownSelect(nullptr, 0);
    EXPECT_EQ(shown(), (QStringList{"5", "7"}));
    EXPECT_EQ(g.Filter().Count(), 1);
    EXPECT_EQ(g.FilterColumn(), -1);
    EXPECT_EQ(done, 2);
}

// ---------------------------------------------------------------------------------------------------------
// Column popup menus

class PopupGrid : public TAdvColumnGrid {
public:
    using TAdvColumnGrid::TAdvColumnGrid;
    std::vector<QMenu*> shown;

protected:
    // Notes the menu instead of opening it, so the click returns without anyone having to close a
    // menu and the test can count the calls.
    void PopupColumnMenu(QMenu* Menu, const QPoint&) override { shown.push_back(Menu); }
};

// The event and the menu have separate expectations because they follow separate rules: the event
// needs the right button, the menu needs the right kind of row as well.
struct PopupCase {
    const char* name;
    TColumnPopupType type;
    Qt::MouseButton button;
    bool header;
    bool event;
    bool shown;
};

class ColumnPopups : public testing::TestWithParam<PopupCase> {};

TEST_P(ColumnPopups, EventWhenTheButtonMatchesMenuWhenTheRowsDoToo)
{
    const PopupCase& c = GetParam();
    PopupGrid g;
    g.SetColCount(4);
    g.SetRowCount(4);
    g.resize(400, 200);
    g.show();
    QMenu menu;
    // With real column 1 hidden, the click lands on displayed column 1 while the item is real
    // column 2, so the two indexes cannot be confused in the event.
    g.HideColumn(1);
    TGridColumnItem& item = *g.Columns()[2];  // displayed column 1
    item.SetColumnPopup(&menu);
    item.SetColumnPopupType(c.type);
    std::vector<int> events;
    g.OnColumnPopup = [&](TObject*, int ACol, int, QMenu* m) {
        EXPECT_EQ(m, &menu);
        events.push_back(ACol);
    };
    // Row 0 is the header and row 2 an ordinary one. The click goes three pixels inside the
    // corner, so that it falls in the cell and not on its edge.
    const TRect r = g.CellRect(1, c.header ? 0 : 2);
    QTest::mouseClick(&g, c.button, {}, QPoint(r.Left + 3, r.Top + 3));
    EXPECT_EQ(events.size(), c.event ? 1u : 0u);
    // The entry is read only when an event is expected, as a case without one leaves the list
    // empty.
    if (c.event) EXPECT_EQ(events[0], 2) << "the clicked column's real index";
    EXPECT_EQ(g.shown.size(), c.shown ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ColumnPopups,
    testing::Values(PopupCase{"fixed_r_on_header", cpFixedCellsRClick, Qt::RightButton, true, true, true},
                    PopupCase{"fixed_r_on_normal_cell", cpFixedCellsRClick, Qt::RightButton, false, true, false},
                    PopupCase{"fixed_r_left_click", cpFixedCellsRClick, Qt::LeftButton, true, false, false},
                    PopupCase{"normal_l_on_normal_cell", cpNormalCellsLClick, Qt::LeftButton, false, true, true},
                    PopupCase{"normal_l_on_header", cpNormalCellsLClick, Qt::LeftButton, true, true, false},
                    PopupCase{"all_r_on_header", cpAllCellsRClick, Qt::RightButton, true, true, true},
                    PopupCase{"all_r_on_normal_cell", cpAllCellsRClick, Qt::RightButton, false, true, true},
                    PopupCase{"all_l_right_click", cpAllCellsLClick, Qt::RightButton, false, false, false}),
    [](const testing::TestParamInfo<PopupCase>& i) { return i.param.name; });

}  // namespace
