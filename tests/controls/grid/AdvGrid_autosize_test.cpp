// Fitting columns and rows to their content: which rows count, the fonts they are measured in, the limits,
// growing only, padding, merged and hidden cells, the measured-width cache; stretching columns over the
// control, sizing the control to its cells, numbering, the text metrics and rotated text placement.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/InplaceCtrls.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Measures a text with Qt alone, through a fresh QFontMetrics and without the grid's width cache,
// so an expected value built on it can't repeat a stale cached width.
int advance(const TFont& font, const QString& text) { return QFontMetrics(font.ToQFont()).horizontalAdvance(text); }

// The shared grid has row 0 and column 0 fixed. Only column 1 holds text, so columns 2 and 3 start
// empty, and some tests rely on that. The widest text sits in a normal row and the header is
// short, so a test has to change the header to make it decide the width.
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
        return advance(font, text) + 2 * g.XYOffset().X + 2 * (g.GridLineWidth() + 1);
    }
};

}  // namespace

TEST_F(AutoSize, TheWidestCellOfTheChosenRowsSetsTheWidth)
{
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("a much longer text", g.Font())) << "all rows by default";

    // The header becomes the widest text of the column, so the next two fits must differ: with
    // arNormal it has to be ignored, with arFixed it alone decides and is measured in the fixed
    // font.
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
    // One fit of one column. A limit of 0 means no limit, and startWidth matters only where
    // growOnly compares the old width with the new one.
    struct Case {
        const char* name;
        int min, max;
        bool growOnly;
        int startWidth, padding, col;
        int expected;  // -1: the fitted width of column 1
    };
    const int content = fitted("a much longer text", g.Font());
    // The two padding cases fix the order of steps: padding is added first and the maximum applied
    // last, so content + 10 is cut to content + 5. Equal limits switch clamping off: with 30 and
    // 30 the column still gets its full fitted width.
    const Case cases[] = {
        {"no limits", 0, 0, false, 300, 0, 1, -1},
        {"maximum caps", 0, 50, false, 64, 0, 1, 50},
        {"empty column takes the minimum", 40, 0, false, 64, 0, 3, 40},
        {"grow only keeps a wider column", 0, 0, true, 300, 0, 1, 300},
        {"grow only widens a narrower one", 0, 0, true, 20, 0, 1, -1},
        {"padding added after the fit", 0, 0, false, 64, 10, 1, content + 10},
        {"padding within the maximum", 0, content + 5, false, 64, 10, 1, content + 5},
        {"equal limits leave the fit unclamped", 30, 30, false, 64, 0, 1, -1},
    };
    for (const Case& c : cases) {
        // All cases share one grid, so each turn writes every setting again. The start width is
        // also reset, because under grow only the result of the case before would otherwise decide
        // this one.
        g.SetMinColWidth(c.min);
        g.SetMaxColWidth(c.max);
        g.SetSizeGrowOnly(c.growOnly);
        g.SetColWidths(c.col, c.startWidth);
        g.AutoSizeCol(c.col, c.padding);
        EXPECT_EQ(g.ColWidths(c.col), c.expected < 0 ? content : c.expected) << c.name;
    }
}

// Each text measured in each font under each option, against QFontMetrics of the same font.
TEST_F(AutoSize, TextsFontsAndOptionsMeasureAsTheFontDoes)
{
    // A font case has two halves: apply changes the grid, and expected names the font that cell
    // (1, 2) must then be measured in. The second is called after the first, so it reads the
    // grid's font as changed.
    struct FontCase {
        const char* name;
        std::function<void(TZurIrovodUdav&)> apply;
        std::function<TFont(TZurIrovodUdav&)> expected;
    };
    const FontCase fonts[] = {
        {"grid font", [](TZurIrovodUdav&) {}, [](TZurIrovodUdav& g) { return g.Font(); }},
        {"another face and size",
         [](TZurIrovodUdav& g) {
             TFont f;
             f.SetName("Courier New");
             f.SetSize(14);
             g.SetFont(f);
         },
         [](TZurIrovodUdav& g) { return g.Font(); }},
        {"the cell's own size",
         [](TZurIrovodUdav& g) { g.SetFontSizes(1, 2, 16); },
         [](TZurIrovodUdav& g) {
             // Only the size is the cell's own; face and style still come from the grid font.
             TFont f = g.Font();
             f.SetSize(16);
             return f;
         }},
        {"bold cell",
         [](TZurIrovodUdav& g) { g.SetFontStyles(1, 2, TFontStyles{fsBold}); },
         [](TZurIrovodUdav& g) {
             TFont f = g.Font();
             f.SetStyle(TFontStyles{fsBold});
             return f;
         }},
        {"zoomed",
         [](TZurIrovodUdav& g) { g.SetZoomFactor(3); },
         [](TZurIrovodUdav& g) {
             // The zoom factor is added to the font size, not multiplied: a size of 8 with a zoom
             // of 3 is measured at 11.
             TFont f = g.Font();
             f.SetSize(f.Size() + 3);
             return f;
         }},
    };
    // offsetSides is how often the horizontal offset enters the width: twice normally, once when
    // the offset applies to the top-left only.
    struct OptionCase {
        const char* name;
        std::function<void(TZurIrovodUdav&)> apply;
        int offsetSides;  // text offsets counted
    };
    const OptionCase options[] = {
        {"defaults", [](TZurIrovodUdav&) {}, 2},
        {"multiline cells", [](TZurIrovodUdav& g) { g.SetMultilineCells(true); }, 2},
        {"offset on the top-left only", [](TZurIrovodUdav& g) { g.SetXYOffsetTopLeftOnly(true); }, 1},
        {"links shown without scheme", [](TZurIrovodUdav& g) { g.SetURLShow(true); }, 2},
    };
    const QString texts[] = {
        "x",
        "a much longer text",
        QStringLiteral("Größe ÄÖÜ \u4e2d\u6587"),
        "first line\r\nthe second, longer line\r\nthird",
        "http://example.com/a/long/path",
    };
    // Five fonts, four options and five texts make 100 combinations. Each gets a new grid, so no
    // font, option or cached width carries over from one to the next.
    for (const FontCase& f : fonts) {
        for (const OptionCase& o : options) {
            for (const QString& text : texts) {
                TZurIrovodUdav grid;
                grid.SetColCount(3);
                grid.SetRowCount(4);
                // With the fixed row left out, the text in cell (1, 2) is the only one that can
                // set the width.
                grid.ColumnSize().SetRows(arNormal);
                f.apply(grid);
                o.apply(grid);
                grid.SetCells(1, 2, text);
                grid.AutoSizeCol(1, 0);

                const TFont font = f.expected(grid);
                QStringList lines{text};
                // Only multiline cells split a text; otherwise it is measured as one line with its
                // breaks still inside. Replacing "\r\n" by "\r" first keeps a stray "\n" from
                // starting the next line and being measured with it.
                if (grid.MultilineCells()) lines = QString(text).replace("\r\n", "\r").split('\r');
                int widest = 0;
                for (QString l : lines) {
                    if (grid.URLShow() && l.startsWith("http://")) l = l.mid(7);
                    widest = std::max(widest, advance(font, l));
                }
                const int expected = widest + o.offsetSides * grid.XYOffset().X + 2 * (grid.GridLineWidth() + 1);
                EXPECT_EQ(grid.ColWidths(1), expected) << f.name << " / " << o.name << " / " << text.toStdString();
            }
        }
    }
}

// Cells that are not plain lines are measured as the cell painter measures them; a graphic adds its width.
TEST_F(AutoSize, CellKindsMeasureAsTheCellTextMeasure)
{
    // The setup runs before the text is written, so the check box case also shows that a cell
    // keeps its graphic when its text is set afterwards.
    struct Case {
        const char* name;
        QString text;
        std::function<void(TZurIrovodUdav&)> setup;
    };
    const Case cases[] = {
        {"HTML", "<b>bold</b> and <i>more</i> words", [](TZurIrovodUdav&) {}},
        {"a plain text with angle brackets", "a < b and c > d", [](TZurIrovodUdav&) {}},
        {"HTML off: tags measured as text", "<b>bold</b> text", [](TZurIrovodUdav& g) { g.SetEnableHTML(false); }},
        {"check box beside the text", "checked text", [](TZurIrovodUdav& g) { g.AddCheckBox(1, 2, true, false); }},
    };
    for (const Case& c : cases) {
        TZurIrovodUdav grid;
        grid.SetColCount(3);
        grid.SetRowCount(4);
        grid.ColumnSize().SetRows(arNormal);
        c.setup(grid);
        grid.SetCells(1, 2, c.text);
        grid.AutoSizeCol(1, 0);
        // The expected width is put together from the grid's own text and graphic sizes. This
        // proves that the fit and the cell measurement agree, not that either matches a fixed
        // number of pixels.
        const int expected = grid.GetCellTextSize(1, 2, false, false).cx + grid.GetCellGraphicSize(1, 2).X +
                             2 * grid.XYOffset().X + 2 * (grid.GridLineWidth() + 1);
        EXPECT_EQ(grid.ColWidths(1), expected) << c.name;
        // Without this, a text measured as 0 on both sides would pass the comparison above.
        EXPECT_GT(grid.GetCellTextSize(1, 2, false, false).cx, 0) << c.name;
    }
}

TEST_F(AutoSize, EachDistinctLineIsMeasuredOncePerFontAndChangesAreSeen)
{
    // Row 0 is the header and 2000 rows follow, filled in turn with three words. Row r gets
    // words[r % 3], so row 1000 (1000 % 3 = 1) holds "beta gamma", the widest of them.
    TZurIrovodUdav big;
    big.SetColCount(2);
    big.SetRowCount(2001);
    big.ColumnSize().SetRows(arNormal);
    const QString words[] = {"alpha", "beta gamma", "delta"};
    for (int r = 1; r < big.RowCount(); ++r) big.SetCells(1, r, words[r % 3]);
    // Emptying the cache here makes the count below belong to this one fit, whatever was measured
    // while the grid was being filled.
    big.TextWidthCache().clear();
    big.AutoSizeCol(1, 0);
    EXPECT_EQ(big.TextWidthCache().entries(), 3) << "three distinct texts in one font";
    const int before = big.ColWidths(1);
    EXPECT_EQ(before, advance(big.Font(), "beta gamma") + 2 * big.XYOffset().X + 2 * (big.GridLineWidth() + 1));

    big.SetCells(1, 1000, "a text far wider than the others");
    big.AutoSizeCol(1, 0);
    EXPECT_GT(big.ColWidths(1), before) << "a changed cell is measured again";
    // Row 1000 gets "delta" instead of its old "beta gamma". The width still returns to the first
    // value, because hundreds of other rows hold "beta gamma".
    big.SetCells(1, 1000, "delta");
    big.AutoSizeCol(1, 0);
    EXPECT_EQ(big.ColWidths(1), before) << "and a narrower text narrows the column again";

    // The texts stay the same and the cache is not cleared by hand, so a width stored without
    // regard to the font would show up here as the old, narrower column.
    TFont f = big.Font();
    f.SetSize(f.Size() + 6);
    big.SetFont(f);
    big.AutoSizeCol(1, 0);
    EXPECT_EQ(big.ColWidths(1), advance(f, "beta gamma") + 2 * big.XYOffset().X + 2 * (big.GridLineWidth() + 1))
        << "a new font is a new key, never an old width";
}

// The cache is used in three steps: slotOf gives a number for a font, width measures or looks up a
// line in that slot, and trim drops everything once the entries exceed kKeptEntries. The bound
// takes effect at trim, not while lines are being added.
TEST(TextWidthCache, KeepsABoundedNumberOfLinesBetweenCalls)
{
    TTextWidthCache cache;
    TFont font;
    const int slot = cache.slotOf(font);
    const QFontMetrics fm(font.ToQFont());
    // The decimal texts of 0, 1, 2 and so on are all distinct, so this fills the cache exactly to
    // its bound.
    for (qsizetype i = 0; i < TTextWidthCache::kKeptEntries; ++i) cache.width(slot, QString::number(i));
    // "12345" is already cached as long as kKeptEntries is above 12345. With a smaller bound this
    // call would add an entry, and the trim below would empty the cache instead of keeping it.
    EXPECT_EQ(cache.width(slot, "12345"), fm.horizontalAdvance("12345")) << "a cached width is the measured one";
    cache.trim();
    EXPECT_EQ(cache.entries(), TTextWidthCache::kKeptEntries) << "up to the bound it is kept";
    cache.width(slot, "one more line");
    cache.trim();
    EXPECT_EQ(cache.entries(), 0) << "beyond it, it starts again";
    // The slot is asked for again after the trim that emptied the cache, instead of reusing the
    // number from above.
    EXPECT_EQ(cache.width(cache.slotOf(font), "one more line"), fm.horizontalAdvance("one more line"));
}

TEST_F(AutoSize, HeaderGlyphsAddTheirRoom)
{
    // Only the header row is measured, so a change in width comes from what the header cell adds.
    // The first fit gives the plain width that the glyph widths are compared with.
    g.ColumnSize().SetRows(arFixed);
    g.AutoSizeCol(1, 0);
    const int plain = g.ColWidths(1);
    g.SortSettings().SetShow(true);
    g.SortSettings().SetColumn(1);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), plain + 10) << "the sorted column's header shows the sort glyph";
    g.AutoSizeCol(2, 0);
    EXPECT_EQ(g.ColWidths(2), 2 * g.XYOffset().X + 2 * (g.GridLineWidth() + 1)) << "another column has no glyph";
    // The sort glyph is switched off again first, so that the 12 pixels below belong to the filter
    // button alone and not to both.
    g.SortSettings().SetShow(false);
    g.SetFilterDropDownAuto(true);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), plain + 12) << "the filter button of the filter row";
}

TEST_F(AutoSize, HiddenColumnsMergedCellsAndTheSizeEvent)
{
    // Column 1 hidden: displayed column 1 is real column 2, whose cells decide.
    g.SetCells(2, 1, "x");
    // ColWidths and AutoSizeCol count displayed columns, while AllColWidths counts real ones. With
    // column 1 hidden, displayed column 1 is real column 2, so the same index 1 reads two
    // different widths below.
    g.HideColumn(1);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("x", g.Font()));
    EXPECT_EQ(g.AllColWidths(1), 64) << "the hidden column keeps its width";
    g.AutoSizeCol(5, 0);  // no such displayed column: nothing happens
    g.AutoSizeCol(-1, 0);
    g.UnHideColumn(1);

    // A text merged across two columns does not widen the first of them.
    g.SetCells(1, 2, "");
    // The long text in row 2 was just removed, which leaves "mid text" as the widest unmerged
    // text. If the merged text counted, it would win by far.
    g.SetCells(1, 4, "a text spanning two columns and more");
    g.MergeCells(1, 4, 2, 1);
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(g.ColWidths(1), fitted("mid text", g.Font()));

    int seen = -1;
    // The handler gets the width by reference and has the last word: its 77 replaces the fitted
    // width. The -1 in seen shows whether it was called at all.
    g.OnUpdateColumnSize = [&](TObject*, int ACol, int& Width) {
        seen = ACol;
        Width = 77;
    };
    g.AutoSizeCol(1, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(g.ColWidths(1), 77);
}

TEST_F(AutoSize, AutoSizeColumnsCoversTheChosenRange)
{
    // Column 0 is fixed on the left, column 4 on the right, and 1 to 3 are normal. Every column
    // starts at 200, far wider than "w", so a column that was fitted can be told from one that was
    // skipped.
    g.SetColCount(5);
    g.SetFixedRightCols(1);
    for (int c = 0; c < 5; ++c) {
        g.SetColWidths(c, 200);
        g.SetCells(c, 1, "w");
    }
    g.AutoSizeColumns(false, 0);
    EXPECT_EQ(g.ColWidths(0), 200) << "fixed column left alone";
    EXPECT_EQ(g.ColWidths(4), 200) << "fixed right column left alone";
    for (int c = 1; c < 4; ++c) EXPECT_LT(g.ColWidths(c), 200) << c;
    g.AutoSizeColumns(true, 5);
    EXPECT_EQ(g.ColWidths(0), fitted("w", g.FixedFont()) + 5);
    EXPECT_EQ(g.ColWidths(4), fitted("w", g.FixedFont()) + 5) << "a fixed right column is measured in the fixed font";
}

// --- Rows ------------------------------------------------------------------------------------------------

TEST_F(AutoSize, RowHeights)
{
    // Unlike a width, a height here takes the grid lines without the spare pixel: twice the
    // vertical offset plus twice the line width.
    const int extra = 2 * g.XYOffset().Y + 2 * g.GridLineWidth();
    g.SetWordWrap(false);
    g.AddCheckBox(2, 2, false, false);
    g.AutoSizeRow(2, 0);
    EXPECT_EQ(g.RowHeights(2), g.DefaultRowHeight() + extra) << "a check box row is DefaultRowHeight tall";

    // Multiline rows without word wrap: lines x (h + h div 8) + padding.
    g.SetMultilineCells(true);
    g.SetCells(2, 3, "one\rtwo\rthree");
    g.AutoSizeRows(false, 3);
    // An eighth of the font height is added to each line, rounded down. At a height of 16, three
    // lines with padding 3 make 3 * (16 + 2) + 3 = 57, and a row with one line makes 21. Offsets
    // and grid lines do not enter on this path.
    const int h = QFontMetrics(g.Font().ToQFont()).height();
    EXPECT_EQ(g.MaxLinesInRow(3), 3);
    EXPECT_EQ(g.RowHeights(3), 3 * (h + h / 8) + 3);
    EXPECT_EQ(g.RowHeights(1), h + h / 8 + 3);

    struct Case {
        const char* name;
        int min, max;
        int expected;  // -1: the content height
    };
    // With word wrap the height is found another way, so it is read from an unlimited fit and only
    // checked to hold three lines. The limit cases are then compared with that height.
    g.SetWordWrap(true);
    g.SetCells(2, 3, "one\rtwo\rthree");
    g.SetMinRowHeight(0);
    g.SetMaxRowHeight(0);
    g.AutoSizeRow(3, 0);
    const int content = g.RowHeights(3);
    EXPECT_GE(content, 3 * h) << "three lines";
    const Case cases[] = {
        {"no limits", 0, 0, -1},
        {"max caps", 0, 20, 20},
        {"min raises", content + 7, 0, content + 7},
    };
    for (const Case& c : cases) {
        g.SetMinRowHeight(c.min);
        g.SetMaxRowHeight(c.max);
        g.AutoSizeRow(3, 0);
        EXPECT_EQ(g.RowHeights(3), c.expected < 0 ? content : c.expected) << c.name;
    }
    // The last case left a minimum of content + 7 in force, so the limits are cleared before
    // growing only is tested on its own.
    g.SetMinRowHeight(0);
    g.SetMaxRowHeight(0);
    g.SetSizeGrowOnly(true);
    g.SetRowHeights(3, content + 40);
    g.AutoSizeRow(3, 0);
    EXPECT_EQ(g.RowHeights(3), content + 40) << "grow only";
    // Rows outside the grid must be accepted without effect. Nothing is compared here; the calls
    // only have to return.
    g.AutoSizeRow(99, 0);  // outside: nothing
    g.AutoSizeRow(-1, 0);
}

TEST_F(AutoSize, AutoSizeRowsReportsItsWalk)
{
    // The probe overrides the notification and keeps each state and row in the order of the calls.
    struct Probe : TZurIrovodUdav {
        std::vector<std::pair<int, int>> seen;
        void ExportNotification(TGridExportState s, int r) override { seen.emplace_back(int(s), r); }
    } p;
    p.SetRowCount(3);
    p.SetFixedRows(1);
    p.AutoSizeRows(false, 0);
    // One notice opens the walk at its first row, one follows for each fitted row, and a last one
    // with row -1 closes it. Row 0 is missing because fixed rows were not asked for. The states
    // are compared as enum ordinals, so reordering TGridExportState breaks this test.
    const std::vector<std::pair<int, int>> expected{{0, 1}, {5, 1}, {5, 2}, {2, -1}};
    EXPECT_EQ(p.seen, expected);
}

TEST_F(AutoSize, AutoSizeCellsGrowsColumnsAndRows)
{
    // Column and row start smaller than the text so that both have to grow. This fit adds the
    // padding and the offset once, without grid lines, so its widths differ from those of
    // AutoSizeCol.
    g.SetCells(2, 2, "a text for the cells fit");
    g.SetColWidths(2, 10);
    g.SetRowHeights(2, 5);
    g.AutoSizeCells(false, 4, 6);
    const TSize t = g.GetCellTextSize(2, 2, false, false);
    EXPECT_EQ(g.ColWidths(2), t.cx + 4 + g.XYOffset().X);
    EXPECT_EQ(g.RowHeights(2), t.cy + 6 + g.XYOffset().Y);
    g.SetRowHeights(2, 200);
    g.AutoSizeCells(false, 4, 6);
    EXPECT_EQ(g.RowHeights(2), 200) << "rows only grow";
}

// --- Stretching and sizing the control -------------------------------------------------------------------

TEST(AutoFit, ColumnsFillTheControl)
{
    TZurIrovodUdav g;
    // Scroll bars and vertical lines are both turned off, so that the column widths and the border
    // alone make up the 400 pixels of the control.
    g.SetScrollBars(Grids::ssNone);
    g.resize(400, 200);
    g.SetColCount(4);
    g.SetFixedCols(1);
    g.SetRowCount(3);
    auto o = g.Options();
    o.Exclude(Grids::goVertLine);
    g.SetOptions(o);
    // A 3D border takes 4 pixels and a flat one 2, counting both sides. With the 3D border the
    // room is 400 - 50 - 4 = 346.
    const int b = g.SingleBorder() ? (g.Ctl3D() ? 4 : 2) : 0;
    const int room = 400 - 50 - b;  // the control less the fixed column and the border
    g.SetColWidths(0, 50);
    g.SetColWidths(1, room - 200);
    g.SetColWidths(2, 100);
    g.SetColWidths(3, 100);
    g.AutoFitColumns(false);
    EXPECT_EQ(g.ColWidths(1), room - 200) << "already filling: nothing changes";
    EXPECT_EQ(g.ColWidths(2), 100);

    // The columns are left 10 short of the room: (346 - 10) / 3 = 112 each. The assertion below
    // needs room - 10 to be divisible by three, which holds for a border of 4 but not for 2 or 0.
    const int w = (room - 10) / 3;
    g.SetColWidths(1, w);
    g.SetColWidths(2, w);
    g.SetColWidths(3, room - 10 - 2 * w);
    ASSERT_EQ(w, room - 10 - 2 * w) << "three equal columns for this case";
    // The missing 10 pixels are shared as 10 / 3 = 3 for each normal column, and the remainder of
    // 1 goes to the first: 116 + 115 + 115 = 346. The fixed column takes no part.
    g.AutoFitColumns(false);
    EXPECT_EQ(g.ColWidths(1), w + 4) << "3 each and the first 1 more";
    EXPECT_EQ(g.ColWidths(2), w + 3);
    EXPECT_EQ(g.ColWidths(3), w + 3);
    EXPECT_EQ(g.ColWidths(0), 50);
}

TEST(AutoFit, SizeToCellsFitsTheClientAndKeepsTheScrollBars)
{
    TZurIrovodUdav g;
    g.resize(400, 300);
    g.SetColCount(3);
    g.SetRowCount(4);
    // Every column and row gets a different size, so one that is left out or counted twice changes
    // the sum.
    for (int c = 0; c < 3; ++c) g.SetColWidths(c, 40 + c);
    for (int r = 0; r < 4; ++r) g.SetRowHeights(r, 20 + r);
    g.SetScrollBars(Grids::ssBoth);
    g.SizeToCells();
    EXPECT_EQ(g.ScrollBars(), Grids::ssBoth);
    // The bars are removed only after the check that SizeToCells kept them, so that the client
    // area is measured without them: 123 by 86.
    g.SetScrollBars(Grids::ssNone);
    EXPECT_EQ(g.ClientGridWidth(), 40 + 41 + 42);
    EXPECT_EQ(g.ClientGridHeight(), 20 + 21 + 22 + 23);
}

// --- Numbering -------------------------------------------------------------------------------------------

TEST(AutoNumber, ColumnsAndRowsInBothDirections)
{
    // Start is counted from the first unfixed cell, so 2 leaves out the two lowest numbers.
    // Ascending, this empties the first two cells; descending, the count runs 4, 3 and stops,
    // which empties the last two.
    struct Case {
        const char* name;
        int start, offset;
        TSortDirection dir;
        std::vector<QString> expected;  // cells 1 .. 4 of the numbered column (row)
    };
    const Case cases[] = {
        {"ascending", 0, 0, sdAscending, {"1", "2", "3", "4"}},
        {"descending", 0, 0, sdDescending, {"4", "3", "2", "1"}},
        {"offset", 0, 10, sdAscending, {"11", "12", "13", "14"}},
        {"from the third", 2, 0, sdAscending, {"", "", "3", "4"}},
        {"from the third, descending", 2, 0, sdDescending, {"4", "3", "", ""}},
    };
    for (const Case& c : cases) {
        TZurIrovodUdav g;
        g.SetColCount(5);
        g.SetRowCount(5);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetAutoNumberStart(c.start);
        g.SetAutoNumberOffset(c.offset);
        g.SetAutoNumberDirection(c.dir);
        // The same settings number the fixed column and the fixed row, so one list of expected
        // texts serves both. The corner cell they share is not compared.
        g.AutoNumberCol(0);
        g.AutoNumberRow(0);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(g.Cells(0, i), c.expected[size_t(i - 1)]) << c.name << " row " << i;
            EXPECT_EQ(g.Cells(i, 0), c.expected[size_t(i - 1)]) << c.name << " column " << i;
        }
    }
    TZurIrovodUdav footer;
    footer.SetRowCount(5);
    footer.SetFixedRows(1);
    // Of five rows, row 0 is the header and row 4 the footer, so the numbers run from 1 to 3.
    footer.SetFixedFooters(1);
    footer.AutoNumberCol(1);
    EXPECT_EQ(footer.Cells(1, 3), "3");
    EXPECT_EQ(footer.Cells(1, 4), "") << "the footer row is not numbered";
}

// --- Text metrics ----------------------------------------------------------------------------------------

TEST(TextMetrics, LongestLineLinesInARowAndOffsets)
{
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SetCells(1, 0, "abc");
    // As one line this is 2 + 2 + 7 = 11 characters, the break included. Split into lines, the
    // longest is "abcdefg" with 7.
    g.SetCells(1, 1, "ab\r\nabcdefg");
    // A lone "\r" also ends a line, so this cell gives row 1 its four lines.
    g.SetCells(2, 1, "1\r2\r3\r4");
    EXPECT_EQ(g.MaxColumnTextLength(1), 11) << "one line without multiline cells";
    EXPECT_EQ(g.MaxLinesInRow(1), 1);
    g.SetMultilineCells(true);
    EXPECT_EQ(g.MaxColumnTextLength(1), 7);
    EXPECT_EQ(g.MaxLinesInRow(1), 4);
    // A column beyond the grid has length 0 and is no error.
    EXPECT_EQ(g.MaxColumnTextLength(9), 0);
    g.SetXYOffset(TPoint{3, 5});
    EXPECT_EQ(g.GetTotalXOffset(), 6);
    EXPECT_EQ(g.GetTotalYOffset(), 10);
    g.SetXYOffsetTopLeftOnly(true);
    EXPECT_EQ(g.GetTotalXOffset(), 3);
    EXPECT_EQ(g.GetTotalYOffset(), 5);
}

TEST(TextMetrics, RotatedTextStartsWhereTheQuadrantPutsIt)
{
    // Alignment h is 0 left, 1 right, 2 centred; v is 0 top, 1 centred, 2 bottom. At 45 degrees
    // the left start is 10 and the right one 110 - 30 - 8 = 72, so the centre is 41; the top is 20
    // + 12 = 32, the bottom 80 - 4 = 76, the centre 54. An angle of -30 gives the same start as
    // 45, and unknown alignments leave the corner where it was.
    struct Case {
        int angle, h, v;
        int left, top;
    };
    // Rect (10, 20)-(110, 80): W 100, H 60; D 30, C 8, B 12, A 4.
    const Case cases[] = {
        {45, 0, 0, 10, 32},    {45, 1, 2, 72, 76},     {45, 2, 1, 41, 54},
        {135, 0, 0, 40, 36},   {135, 1, 2, 102, 80},   {135, 2, 1, 71, 58},
        {225, 0, 0, 48, 24},   {225, 1, 2, 110, 68},   {225, 2, 1, 79, 46},
        {315, 0, 0, 18, 20},   {315, 1, 2, 80, 64},    {315, 2, 1, 49, 42},
        {-30, 0, 0, 10, 32},   {45, 7, 9, 10, 20},
    };
    for (const Case& c : cases) {
        TRect r{10, 20, 110, 80};
        // The rectangle is changed in place: its left and top become the start of the text, while
        // right and bottom stay.
        TZurIrovodUdav::RotatedTextRect(r, c.h, c.v, c.angle, 30, 8, 12, 4);
        EXPECT_EQ(r.Left, c.left) << c.angle << " " << c.h << " " << c.v;
        EXPECT_EQ(r.Top, c.top) << c.angle << " " << c.h << " " << c.v;
        EXPECT_EQ(r.Right, 110);
        EXPECT_EQ(r.Bottom, 80);
    }

    TZurIrovodUdav g;
    TBitmap b;
    b.SetSize(10, 10);
    // The canvas gets the grid's font because the same canvas measures the expected width below.
    b.Canvas().SetFont(g.Font());
    TRect r{0, 0, 200, 100};
    g.PlaceRotatedText(b.Canvas(), r, 90, "upward", 0, 0);
    EXPECT_EQ(r.Left, 2);
    EXPECT_EQ(r.Top, 2 + b.Canvas().TextWidth("upward")) << "the text runs upward from its width below the top";
}

TEST(Scaling, FixedAndActiveFontsScaleWithTheForm)
{
    TZurIrovodUdav g;
    TFont f = g.FixedFont();
    f.SetSize(9);
    g.SetFixedFont(f);
    TFont a = g.ActiveCellFont();
    a.SetSize(10);
    g.SetActiveCellFont(a);
    // The factor is 120 / 96 = 1.25. The active font lands exactly on a half, 12.5, and has to go
    // up; rounding halves to the even number would give 12.
    g.HandleScaleChange(120, 96);
    EXPECT_EQ(g.FixedFont().Size(), 11) << "11.25 rounds to 11";
    EXPECT_EQ(g.ActiveCellFont().Size(), 13) << "12.5 rounds to 13";
    g.HandleScaleChange(96, 96);
    EXPECT_EQ(g.FixedFont().Size(), 11);
    g.HandleScaleChange(1, 0);
    EXPECT_EQ(g.FixedFont().Size(), 11) << "a zero divisor is ignored";

    // The second constructor argument puts the grid into design mode, where the fixed font must
    // not follow the scale.
    TZurIrovodUdav designing(nullptr, true);
    const int before = designing.FixedFont().Size();
    designing.HandleScaleChange(2, 1);
    EXPECT_EQ(designing.FixedFont().Size(), before);
}

TEST(Scaling, TheGridItselfScalesAsAPlainControlButKeepsItsColumnAndRowSizes)
{
    TZurIrovodUdav g;
    g.SetBounds(10, 20, 400, 250);
    TFont f = g.Font();
    f.SetSize(8);
    g.SetFont(f);
    g.SetColWidths(1, 80);
    g.SetRowHeights(1, 30);
    // Position, size and font all take the factor 3 / 2: 10 becomes 15, 400 becomes 600 and font
    // size 8 becomes 12. Column and row sizes are not multiplied.
    g.HandleScaleChange(3, 2);
    EXPECT_EQ(g.geometry(), QRect(15, 30, 600, 375));
    EXPECT_EQ(g.Font().Size(), 12);
    EXPECT_EQ(g.ColWidths(1), 80);
    EXPECT_EQ(g.RowHeights(1), 30);
    EXPECT_EQ(g.DefaultColWidth(), 64);
    g.HandleScaleChange(2, 2);
    EXPECT_EQ(g.geometry(), QRect(15, 30, 600, 375));
    EXPECT_EQ(g.Font().Size(), 12);
    // At design time the control still scales; only the grid's own fonts wait.
    TZurIrovodUdav designing(nullptr, true);
    designing.SetBounds(0, 0, 100, 50);
    const int fixed = designing.FixedFont().Size();
    const int font = designing.Font().Size();
    designing.HandleScaleChange(2, 1);
    EXPECT_EQ(designing.geometry(), QRect(0, 0, 200, 100));
    EXPECT_EQ(designing.Font().Size(), font * 2);
    EXPECT_EQ(designing.FixedFont().Size(), fixed);
}

TEST(Scaling, DesignedWidthsAreRecorded)
{
    TZurIrovodUdav g;
    g.resize(321, 100);
    g.SetColCount(3);
    g.SetColWidths(1, 77);
    // This takes a snapshot of the current column widths and of the client width they belong to,
    // so it has to come after the widths are set.
    g.InitOrigColSizes();
    ASSERT_EQ(g.OrigColSizes().Count(), 3);
    EXPECT_EQ(g.OrigColSizes()[1], 77);
    EXPECT_EQ(g.OrigColSizesWidth(), g.ClientGridWidth()) << "the width the columns are scaled from";
}

// --- What people see -------------------------------------------------------------------------------------

// Fitted columns show their whole texts: no ink reaches the right offset of any fitted cell.
TEST(AutoSizeScreens, FittedColumnsShowTheirWholeTexts)
{
    TZurIrovodUdav g;
    g.SetScrollBars(Grids::ssNone);
    g.SetColCount(4);
    g.SetRowCount(5);
    // White cells, the standard look and a selection outside the grid keep dark pixels out of the
    // cells, because the checks below take any dark pixel for text.
    g.SetColor(clWhite);
    g.SetLook(glStandard);
    g.resize(640, 160);
    g.SetSelection(TGridRect{-1, -1, -1, -1});
    g.SetCells(1, 0, "Header");
    g.SetCells(2, 0, "Size");
    g.SetCells(3, 0, "Note");
    g.SetCells(1, 1, "WWWWWWWW");
    g.SetCells(1, 2, "iiiiiiiiiiiiiiiiii");
    g.SetCells(2, 3, "Größe 12 345,67");
    g.SetFontSizes(2, 3, 14);
    g.SetCells(3, 4, "bold and wide");
    g.SetFontStyles(3, 4, TFontStyles{fsBold});
    g.SetCells(0, 2, "fixed column text");
    g.AutoSizeColumns(true, 0);
    g.AutoSizeRows(true, 0);

    const QImage img = g.grab().toImage();
    // The picture is only saved for people to look at; the checks read the image in memory, so a
    // failed save does not fail the test.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/autosize_fitted_columns.png"));

    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 5; ++r) {
            if (g.Cells(c, r).isEmpty()) continue;
            const TRect R = g.CellRect(c, r);
            // The offset strip at the right of the text room holds no text ink.
            for (int x = R.Right - g.XYOffset().X; x < R.Right; ++x)
                for (int y = R.Top; y < R.Bottom; ++y) {
                    // Pixels are addressed by cell coordinates, which match the grabbed image only
                    // at a device pixel ratio of 1.
                    const QRgb p = img.pixel(x, y);
                    // A grey value below 96 counts as ink. Pale, smoothed edges of a letter may
                    // therefore touch the strip, but not its dark strokes.
                    EXPECT_GT(qGray(p), 96) << "ink at the right edge of cell " << c << "," << r << " x " << x;
                }
            // And the text has ink at all.
            int ink = 0;
            // A cell that was never painted would pass the strip check, so each filled cell must
            // also contain some ink.
            for (int x = R.Left; x < R.Right; ++x)
                for (int y = R.Top; y < R.Bottom; ++y) ink += qGray(img.pixel(x, y)) < 96;
            EXPECT_GT(ink, 0) << c << "," << r;
        }
    }
}

// A row fitted to its text while its cell is edited, growing so far that rows leave the view: the editor opens
// again with the caret after the last character, so typing goes on at the end.
TEST(AutoSizeEditing, ARowGrowingOutOfTheViewReopensTheEditorWithTheCaretAtTheEnd)
{
    QWidget win;
    win.resize(300, 200);
    // The window is the parent and deletes the grid, so there is no delete here.
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 300, 200);
    g->SetColCount(3);
    g->SetRowCount(4);
    g->SetFixedRows(1);
    g->SetColWidths(1, 60);
    g->SetWordWrap(true);
    g->SizeWhileTyping().SetHeight(true);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    // 72 short words in a column 60 wide wrap onto many lines, enough to make the row taller than
    // the 200 pixels of the window can show beside the others.
    g->SetCells(1, 2, QStringLiteral("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ").repeated(4).trimmed());
    win.show();
    win.activateWindow();
    // The editor needs keyboard focus, which only an active window can give, so the test stops
    // here if the window is not activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    g->SetFocus();
    g->SetRow(2);
    g->SetCol(1);
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(g->EditorMode());
    TInplaceEdit* e = g->InplaceEditor();
    ASSERT_NE(e, nullptr);
    // Selecting the first two characters puts the caret far from the end. If the editor were left
    // as it is, the checks on SelLength and SelStart below would fail.
    e->SetSelStart(0);
    e->SetSelLength(2);
    ASSERT_GE(g->VisibleRowCount(), g->RowCount() - g->FixedRows()) << "all rows shown before";
    g->FitRowHeight(2, false, 0);
    // This is an assertion because the reopening happens only when rows leave the view; with all
    // rows still shown, the checks below would test nothing.
    ASSERT_LT(g->VisibleRowCount(), g->RowCount() - g->FixedRows())
        << "the grown row pushed rows out of view; height " << g->RowHeights(2) << " of " << g->height();
    EXPECT_TRUE(g->EditorMode());
    // The pointer taken before the row grew is still used here, so the test relies on the grid
    // opening the same editor object again.
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->SelLength(), 0);
    EXPECT_EQ(e->SelStart(), e->Text().size());
    EXPECT_FALSE(e->Text().isEmpty());
}
