// Fitting a column to its content: which rows count, the fonts they are measured in, the limits, growing
// only, padding, merged and hidden cells.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

class AutoSize : public ::testing::Test {
protected:
    TZurIrovodUdav g;

    void SetUp() override
    {
        g.SetColCount(4);
        g.SetRowCount(5);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        for (int c = 0; c < 4; ++c) g.SetColWidths(c, 64);
        g.SetCells(1, 0, "Hd");
        g.SetCells(1, 1, "short");
        g.SetCells(1, 2, "a much longer text");
        g.SetCells(1, 3, "mid text");
    }
    // Text width in a font, plus the text offsets on both sides and the grid lines.
    int fitted(const QString& text, const TFont& font) const
    {
        return QFontMetrics(font.ToQFont()).horizontalAdvance(text) + 2 * g.XYOffset().X + 2 * (g.GridLineWidth() + 1);
    }
};

}  // namespace

TEST_F(AutoSize, TheWidestCellOfTheChosenRowsSetsTheWidth)
{
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("a much longer text", g.Font())) << "all rows by default";

    g.SetCells(1, 0, "a header wider than every single cell");
    g.ColumnSize().SetRows(arNormal);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("a much longer text", g.Font())) << "the header row does not count";

    g.ColumnSize().SetRows(arFixed);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("a header wider than every single cell", g.FixedFont())) << "only the header row counts";
}

TEST_F(AutoSize, LimitsGrowOnlyAndPadding)
{
    struct Case {
        const char* name;
        int min, max;
        bool growOnly;
        int startWidth, padding, col;
        int expected;  // -1: the fitted width of column 1
    };
    const int content = fitted("a much longer text", g.Font());
    const Case cases[] = {
        {"no limits", 0, 0, false, 300, 0, 1, -1},
        {"maximum caps", 0, 50, false, 64, 0, 1, 50},
        {"empty column takes the minimum", 40, 0, false, 64, 0, 3, 40},
        {"grow only keeps a wider column", 0, 0, true, 300, 0, 1, 300},
        {"grow only widens a narrower one", 0, 0, true, 20, 0, 1, -1},
        {"padding added after the fit", 0, 0, false, 64, 10, 1, content + 10},
        {"padding within the maximum", 0, content + 5, false, 64, 10, 1, content + 5},
    };
    for (const Case& c : cases) {
        g.SetMinColWidth(c.min);
        g.SetMaxColWidth(c.max);
        g.SetSizeGrowOnly(c.growOnly);
        g.SetColWidths(c.col, c.startWidth);
        g.AutoSizeCol(c.col, c.padding);
        EXPECT_EQ(g.ColWidths(c.col), c.expected < 0 ? content : c.expected) << c.name;
    }
}

TEST_F(AutoSize, HiddenColumnsMergedCellsAndTheSizeEvent)
{
    // Column 1 hidden: displayed column 1 is real column 2, whose cells decide.
    g.SetCells(2, 1, "x");
    g.HideColumn(1);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("x", g.Font()));
    EXPECT_EQ(g.AllColWidths(1), 64) << "the hidden column keeps its width";
    g.AutoSizeCol(5, 0);  // no such displayed column: nothing happens
    g.AutoSizeCol(-1, 0);
    g.UnHideColumn(1);

    // A text merged across two columns does not widen the first of them.
    g.SetCells(1, 2, "");
    g.SetCells(1, 4, "a text spanning two columns and more");
    g.MergeCells(1, 4, 2, 1);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("mid text", g.Font()));

    int seen = -1;
    g.OnUpdateColumnSize = [&](TObject*, int ACol, int& Width) {
        seen = ACol;
        Width = 77;
    };
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(g.ColWidths(1), 77);
}
