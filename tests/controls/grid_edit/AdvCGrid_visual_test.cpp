// The column grid's per-column look reaches the cell look the painter uses: colour, font, header font, fixed
// and banded columns, alignment, with hidden columns answered by the real column, and on screen.
#include "controls/grid_edit/AdvCGrid.h"

#include "common/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr TColor kColor = 0x646464;
constexpr TColor kFixed = 0x323232;
constexpr TColor kColumn = 0x00CCFF;

TFont fontOf(const char* Name, TColor Color)
{
    TFont f;
    f.SetName(Name);
    f.SetColor(Color);
    return f;
}

// The colours start as clNone, so a brush that resolving left unset can be told from a painted
// one, which the test of cells past the columns relies on.
struct Look {
    TColor brush = clNone;
    TColor to = clNone;
    TFont font;
    TAlignment ha = taLeftJustify;
    TGridDrawState state;
};

// The column and row are the displayed ones. GetVisualProperties writes through its reference
// arguments; the brush is reduced to its colour, and the mirror colours, vertical alignment, word
// wrap and gradient direction are dropped, since no test here compares them.
Look resolve(TZurIrovodUdav& g, int c, int r, bool print = false)
{
    Look l;
    TBrush b;
    TColor m = clNone, mt = clNone;
    TVAlignment va = vtaTop;
    bool ww = false;
    TCellGradientDirection gd = GradientVertical;
    g.GetVisualProperties(c, r, l.state, print, true, true, b, l.to, m, mt, l.font, l.ha, va, ww, gd);
    l.brush = b.Color();
    return l;
}

// Six columns (column 0 fixed), six rows (row 0 fixed); column 2 carries its own look.
class ColumnLook : public testing::Test {
protected:
    void SetUp() override
    {
        g.SetColCount(6);
        g.SetRowCount(6);
        g.SetColor(kColor);
        // The classic look sets the fixed colour itself, so it comes first.
        g.SetLook(glClassic);
        g.SetFixedColor(kFixed);
        g.SetFont(fontOf("Body", 0x000011));
        g.SetFixedFont(fontOf("Head", 0x000022));
        col = g.Columns()[2];
        col->SetColor(kColumn);
        col->SetFont(fontOf("ColumnBody", 0x0000AA));
        col->SetHeaderFont(fontOf("ColumnHead", 0x0000BB));
        col->SetAlignment(taRightJustify);
        col->SetHeaderAlignment(taCenter);
    }
    TAdvColumnGrid g;
    TGridColumnItem* col = nullptr;
};

TEST_F(ColumnLook, DataCellsTakeTheColumnsColourFontAndAlignment)
{
    const Look l = resolve(g, 2, 3);
    EXPECT_EQ(l.brush, kColumn);
    EXPECT_EQ(l.font.Name(), "ColumnBody");
    EXPECT_EQ(l.font.Color(), 0x0000AA);
    EXPECT_EQ(l.ha, taRightJustify);
    // Another column answers with its own item's settings, not with the grid's.
    g.Columns()[3]->SetColor(0x0D0E0F);
    const Look other = resolve(g, 3, 3);
    EXPECT_EQ(other.brush, 0x0D0E0F);
    EXPECT_EQ(other.font.Name(), g.Columns()[3]->Font().Name());
}

TEST_F(ColumnLook, TheHeaderRowTakesTheHeaderFontAndAlignmentOverTheFixedLook)
{
    const Look l = resolve(g, 2, 0);
    EXPECT_EQ(l.brush, kFixed) << "the header keeps the fixed colour";
    EXPECT_EQ(l.font.Name(), "ColumnHead");
    EXPECT_EQ(l.ha, taCenter);
    EXPECT_TRUE(l.state.Contains(gdFixed));
}

TEST_F(ColumnLook, AFixedColumnPaintsInTheFixedColour)
{
    col->SetFixed(true);
    EXPECT_EQ(resolve(g, 2, 3).brush, kFixed);
}

TEST_F(ColumnLook, BandsShowThroughOnlyWhereTheColumnShowsThem)
{
    g.Bands().SetPrimaryColor(0x00C8C8);
    g.Bands().SetSecondaryColor(0xC8C800);
    g.Bands().SetActive(true);
    EXPECT_EQ(resolve(g, 2, 1).brush, kColumn) << "ShowBands off: the column's colour";
    col->SetShowBands(true);
    // Bands alternate from the first data row: row 1 takes the primary colour, row 2 the
    // secondary.
    EXPECT_EQ(resolve(g, 2, 1).brush, 0x00C8C8);
    EXPECT_EQ(resolve(g, 2, 2).brush, 0xC8C800);
}

TEST_F(ColumnLook, ACellsOwnSettingsOverruleItsColumn)
{
    g.SetColors(2, 4, 0x0A0B0C);
    g.SetFontColors(2, 4, 0x0C0B0A);
    g.SetAlignments(2, 4, taLeftJustify);
    const Look l = resolve(g, 2, 4);
    // The cell sets a brush colour, font colour and alignment but no font name, so the name still
    // comes from the column: the two looks are merged setting by setting.
    EXPECT_EQ(l.brush, 0x0A0B0C);
    EXPECT_EQ(l.font.Color(), 0x0C0B0A);
    EXPECT_EQ(l.font.Name(), "ColumnBody");
    EXPECT_EQ(l.ha, taLeftJustify);
}

TEST_F(ColumnLook, AHiddenColumnBeforeItShiftsTheDisplayedIndexNotTheLook)
{
    g.HideColumn(1);
    // Real column 2 is displayed at 1 now.
    const Look l = resolve(g, 1, 3);
    EXPECT_EQ(l.brush, kColumn);
    EXPECT_EQ(l.font.Name(), "ColumnBody");
    g.Columns()[3]->SetColor(0x0D0E0F);
    EXPECT_EQ(resolve(g, 2, 3).brush, 0x0D0E0F) << "displayed 2 is real column 3";
}

TEST_F(ColumnLook, SelectionBlendsWithTheColumnColourWhenTheMixerIsOn)
{
    g.SetSelectionColor(0x0000C8);
    g.SetSelection(TGridRect{2, 3, 2, 3});
    // With the mixer off the selection colour replaces the column's colour outright; once it is
    // on, the two are blended by the factor, here 40.
    EXPECT_EQ(resolve(g, 2, 3).brush, 0x0000C8);
    g.SetSelectionColorMixer(true);
    g.SetSelectionColorMixerFactor(40);
    EXPECT_EQ(resolve(g, 2, 3).brush, TZurIrovodUdav::BlendColors(0x0000C8, kColumn, 40));
}

TEST_F(ColumnLook, PrintingUsesTheColumnsPrintColourAndFont)
{
    col->SetPrintColor(0x0F0F0F);
    col->SetPrintFontCustom(true);
    col->SetPrintFont(fontOf("ColumnPrint", 0x000033));
    const Look l = resolve(g, 2, 3, true);
    EXPECT_EQ(l.brush, 0x0F0F0F);
    EXPECT_EQ(l.font.Name(), "ColumnPrint");
}

TEST_F(ColumnLook, CellsPastTheColumnsResolveWithoutRaising)
{
    // Valid indexes run from 0 to 5 both ways, so 6 is the first one past the end, 40 lies far
    // outside and -1 lies before the start.
    for (auto [c, r] : {std::pair{6, 3}, std::pair{3, 6}, std::pair{40, 40}, std::pair{-1, 2}}) {
        Look l;
        EXPECT_NO_THROW(l = resolve(g, c, r)) << c << "," << r;
        EXPECT_NE(l.brush, clNone);
    }
}

TEST_F(ColumnLook, TheColumnColourIsWhatThePainterShows)
{
    g.resize(420, 200);
    testsupport::RenderToPng(&g, "column_grid_visual");
    const QImage img = g.grab().toImage();
    const TRect R = g.CellRect(2, 3);
    // The fixture writes no cell texts, so the middle of the cell shows background and no glyph
    // can be hit.
    const QColor q = img.pixelColor((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    // TColor keeps red in its lowest byte, the reverse of Qt's RGB order, so the value is put
    // together by hand: red FF, green CC and blue 00 give 0x00CCFF.
    EXPECT_EQ(static_cast<TColor>(q.red() | (q.green() << 8) | (q.blue() << 16)), kColumn);
}

}  // namespace
