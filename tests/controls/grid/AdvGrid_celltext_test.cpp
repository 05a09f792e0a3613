// The text step of the cell painter and the measuring of cell texts: where each kind of text lands in its
// cell (read back as the box of inked pixels), the glyphs and frames the step draws, and the sizes the
// measuring reports.
#include "controls/grid/AdvGrid.h"

#include "common/PixelTestSupport.h"

#include <QDir>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cmath>
#include <memory>

namespace {

using namespace pixeltest;

// Only the painting uses this colour. The checks look for pixels that differ from the paper
// instead, because smoothed glyph edges take shades between the two.
constexpr TColor Ink = clBlack;

// The box around the pixels that differ from the paper (an empty box when nothing was drawn).
TRect inkBox(const TBitmap& b, const TRect& area = TRect{0, 0, 1 << 20, 1 << 20}, TColor paper = Paper)
{
    // The box starts inside out, so the first differing pixel sets all four edges. Right and
    // Bottom are one past the last such pixel: a lone pixel at (5, 7) gives {5, 7, 6, 8}, width 1.
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    // The area is cut to the bitmap first, so the huge default area simply means the whole bitmap
    // and no pixel outside it is read.
    for (int y = std::max(0, area.Top); y < std::min(b.Height(), area.Bottom); ++y)
        for (int x = std::max(0, area.Left); x < std::min(b.Width(), area.Right); ++x)
            if (b.Pixel(x, y) != paper) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    // Left still at its start value means that no pixel differed. The inside-out box must not get
    // out, as its width would overflow; callers rely on a zero rectangle with Width() 0.
    return box.Left == INT_MAX ? TRect{} : box;
}

// A 4 x 4 grid, one fixed row and column, every cell 120 x 40.
std::unique_ptr<TZurIrovodUdav> makeGrid()
{
    // Every test builds its own grid here, so options set in one test cannot reach another. Many
    // expected positions follow from these sizes.
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetScrollBars(Grids::ssNone);
    g->SetColCount(4);
    g->SetRowCount(4);
    g->SetDefaultColWidth(120);
    g->SetDefaultRowHeight(40);
    g->SetColor(clWhite);
    g->resize(600, 300);
    // No cell starts out selected. A test that wants the selected look includes gdSelected in its
    // paint context, or sets a real selection when the selection rectangle is its subject.
    g->SetSelection(TGridRect{-1, -1, -1, -1});
    return g;
}

// Paints the text of cell (col, row) into cell rectangle R of a white bitmap, the way the cell painter
// hands it over: canvas font and brush already the cell's.
struct TextShot {
    TBitmap bmp;
    TCellPaintContext C;
    TRect R;
    TRect after;  // R as the step left it

    // The bitmap is larger than the cell rectangles painted into it, so text that runs past a cell
    // shows up as ink instead of being lost at the bitmap's edge.
    TextShot() { makeBitmap(bmp, 200, 100); }

    // Call this before paint(). It builds a new context, so alignment, graphic, state and other
    // settings of C have to be made between the two calls; anything set earlier is lost. The
    // rectangle need not match the cell's place in the grid, which lets two different cells be
    // painted at the same spot and compared pixel by pixel.
    void prepare(TZurIrovodUdav& g, int col, int row, const TRect& r = TRect{20, 20, 140, 60})
    {
        C = TCellPaintContext{};
        C.ACol = col;
        C.RCol = g.RealColOf(col);
        C.ARow = row;
        C.SelRow = row;
        C.CellRect = r;
        // Row 0 and column 0 are fixed in the test grid, so header cells get the fixed state here
        // without the test asking for it.
        if (col < g.FixedCols() || row < g.FixedRows()) C.AState.Include(gdFixed);
        R = r;
    }

    // The step takes its rectangle by reference and may change it. It therefore works on a copy: R
    // keeps what was handed in, and after holds what came back, for tests that compare the two.
    void paint(TZurIrovodUdav& g)
    {
        TCanvas& cv = bmp.Canvas();
        cv.SetFont(g.Font());
        // Set after the font, since the font brings a colour of its own.
        cv.Font().SetColor(Ink);
        cv.Brush().SetColor(Paper);
        cv.Brush().SetStyle(bsSolid);
        TRect r = R;
        g.PaintCellText(cv, r, C);
        after = r;
    }
};

// Pixels where red clearly leads: text drawn in a red is smoothed at its edges, so no pixel need hold the
// exact colour.
int reddish(const TBitmap& b)
{
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            // Red is the lowest byte of the colour. 0x0000C0 gives red 192 against 0 and counts;
            // black and white have three equal parts, differ by 0 and do not. Halfway between that
            // red and white, about (224, 128, 128), the lead is 96 and still counts.
            const TColor c = b.Pixel(x, y);
            const int r = c & 0xFF, gr = (c >> 8) & 0xFF, bl = (c >> 16) & 0xFF;
            n += r - std::max(gr, bl) > 60;
        }
    return n;
}

// Writes a picture for a person to look at. The folder is made with its parents when absent, and a
// picture that cannot be written fails the test but lets it run on.
void save(const TBitmap& b, const QString& name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    EXPECT_TRUE(b.Image().save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png"));
}

// Ascent plus descent of the grid's font, without the gap between lines. The tests use it as the
// most that the ink of a single line can take.
int lineHeight(const TZurIrovodUdav& g) { return QFontMetrics(g.Font().ToQFont()).height(); }

// Measures with a canvas in the grid's font, as the grid measures.
struct Measure {
    TBitmap b;
    // One pixel is enough, since only text metrics are asked for and nothing is drawn. The font is
    // set once, here, so build this after any change to the grid's font.
    explicit Measure(const TZurIrovodUdav& g)
    {
        b.SetSize(1, 1);
        b.Canvas().SetFont(g.Font());
    }
    int width(const QString& s) { return b.Canvas().TextWidth(s); }
    int height() { return b.Canvas().TextHeight(QStringLiteral("gh")); }
};

// ---------------------------------------------------------------------------------------------------------
// Where the text lands

struct Placement {
    // Serves both as failure message and, with blanks turned into underscores, as part of the
    // test's name. It must therefore be unique and hold only letters, digits, underscores and
    // blanks.
    const char* name;
    QString text;
    TAlignment ha;
    TVAlignment va;
    TCellHAlign gha;  // graphic placement, with a 24 x 16 graphic when graphic is set
    TCellVAlign gva;
    bool graphic;
    // Expected edges of the ink box inside the cell (20, 20, 140, 60); -1 = not checked.
    int minLeft, maxRight, minTop, maxBottom;
    // Expected centres (-1 = not checked), within 3 pixels.
    int centreX, centreY;
};

class CellTextPlacement : public ::testing::TestWithParam<Placement> {};

// Paints one text with one combination of alignments and compares the ink with the limits of the
// case. The limits are wide enough for different fonts, yet tight enough to tell left from right
// and top from bottom.
TEST_P(CellTextPlacement, InkLiesWhereAlignmentAndGraphicPutIt)
{
    const Placement& p = GetParam();
    auto g = makeGrid();
    g->SetCells(1, 1, p.text);
    TextShot s;
    s.prepare(*g, 1, 1);
    s.C.HA = p.ha;
    s.C.VA = p.va;
    // Belongs to the test, not to the grid; the context only points at it, so it has to live until
    // the paint is over.
    TCellGraphic dummy;
    // The size is given by hand because no graphic is drawn here; the text step only has to leave
    // room for it. Before the text, the left limit becomes 22 + 24 = 46; after it, the right limit
    // is 138 - 24 = 114. Above the text, the top limit is 22 + 16 = 38; under it, the bottom limit
    // is 60 - 16 = 44.
    if (p.graphic) {
        s.C.Graphic = &dummy;
        s.C.GraphicHA = p.gha;
        s.C.GraphicVA = p.gva;
        s.C.GraphicWidth = 24;
        s.C.GraphicHeight = 16;
    }
    s.paint(*g);
    const TRect box = inkBox(s.bmp);
    // Stops here when nothing was drawn, as the zero box would satisfy the upper limits below
    // without any text.
    ASSERT_FALSE(box.IsEmpty()) << p.name;
    // Nothing leaves the cell.
    EXPECT_GE(box.Left, 20) << p.name;
    EXPECT_LE(box.Right, 140) << p.name;
    // Only negative limits are skipped. The right and bottom limits are exclusive, like the box
    // they are compared with.
    if (p.minLeft >= 0) EXPECT_GE(box.Left, p.minLeft) << p.name;
    if (p.maxRight >= 0) EXPECT_LE(box.Right, p.maxRight) << p.name;
    if (p.minTop >= 0) EXPECT_GE(box.Top, p.minTop) << p.name;
    if (p.maxBottom >= 0) EXPECT_LE(box.Bottom, p.maxBottom) << p.name;
    // The centres are those of the text area: (22 + 138) / 2 = 80 across and (22 + 60) / 2 = 41
    // down. The box holds the ink and not the whole line, so it need not sit exactly in the
    // middle, and the vertical check allows 4 pixels.
    if (p.centreX >= 0) EXPECT_NEAR((box.Left + box.Right) / 2.0, p.centreX, 3) << p.name;
    if (p.centreY >= 0) EXPECT_NEAR((box.Top + box.Bottom) / 2.0, p.centreY, 4) << p.name;
    // The graphic step learns how wide the text is only when there is a graphic.
    // (HTML text always reports it.)
    if (p.graphic || p.text.startsWith('<')) EXPECT_GT(s.C.TextWidth, 2) << p.name;
    else EXPECT_EQ(s.C.TextWidth, 0) << p.name;
}

// XYOffset is (2, 2): the text area of the cell (20, 20, 140, 60) is (22, 22, 138, 60).
INSTANTIATE_TEST_SUITE_P(
    Cells, CellTextPlacement,
    ::testing::Values(
        Placement{"left top", "Hello", taLeftJustify, vtaTop, haLeft, vaTop, false, 22, 70, 22, 40, -1, -1},
        Placement{"right", "Hello", taRightJustify, vtaTop, haLeft, vaTop, false, 90, 138, 22, 40, -1, -1},
        Placement{"centre", "Hello", taCenter, vtaTop, haLeft, vaTop, false, -1, -1, 22, 40, 80, -1},
        Placement{"middle", "Hello", taLeftJustify, vtaCenter, haLeft, vaTop, false, 22, 70, -1, -1, -1, 41},
        Placement{"bottom", "Hello", taLeftJustify, vtaBottom, haLeft, vaTop, false, 22, 70, 42, 60, -1, -1},
        Placement{"graphic before", "Hello", taLeftJustify, vtaTop, haBeforeText, vaTop, true, 46, 100, 22, 40, -1, -1},
        Placement{"graphic after", "Hello", taRightJustify, vtaTop, haAfterText, vaTop, true, 60, 114, 22, 40, -1, -1},
        Placement{"graphic above", "Hello", taLeftJustify, vtaTop, haCenter, vaAboveText, true, 22, 70, 38, 60, -1, -1},
        Placement{"graphic under", "Hello", taLeftJustify, vtaBottom, haCenter, vaUnderText, true, 22, 70, 22, 44, -1, -1},
        Placement{"graphic left keeps text", "Hello", taLeftJustify, vtaTop, haLeft, vaTop, true, 22, 70, 22, 40, -1, -1},
        Placement{"html", "<b>Bold</b> text", taLeftJustify, vtaTop, haLeft, vaTop, false, 23, 120, 22, 40, -1, -1}),
    [](const ::testing::TestParamInfo<Placement>& i) {
        // The test framework accepts only letters, digits and underscores in these names, so "left
        // top" becomes "left_top".
        std::string n = i.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// The same word is painted in a header cell and in a normal cell at the same rectangle, so the
// distance between the two ink boxes is the inset alone.
TEST(CellText, FixedCellTextMovesInByTheGridLine)
{
    auto g = makeGrid();
    // A width of 3 rather than 1 makes the inset too large to be mistaken for a rounding
    // difference.
    g->SetGridLineWidth(3);
    g->SetCells(1, 0, "Head");
    g->SetCells(1, 1, "Head");
    TextShot fixed, normal;
    fixed.prepare(*g, 1, 0);
    normal.prepare(*g, 1, 1);
    fixed.paint(*g);
    normal.paint(*g);
    EXPECT_EQ(inkBox(fixed.bmp).Left, inkBox(normal.bmp).Left + 3);
    EXPECT_EQ(inkBox(fixed.bmp).Top, inkBox(normal.bmp).Top + 3);
}

// The masked cell must match, pixel for pixel, a normal cell that holds six stars, one for each
// letter of "secret".
TEST(CellText, PasswordCellShowsOnePasswordCharPerCharacter)
{
    auto g = makeGrid();
    g->SetPasswordChar(QLatin1Char('*'));
    // The handler gets the row before the column, the reverse of SetCells and the other cell
    // calls.
    g->OnIsPasswordCell = [](TObject*, int ARow, int ACol, bool& IsPassword) { IsPassword = ACol == 1 && ARow == 1; };
    g->SetCells(1, 1, "secret");
    g->SetCells(2, 1, "******");
    TextShot masked, stars;
    masked.prepare(*g, 1, 1);
    stars.prepare(*g, 2, 1);
    masked.paint(*g);
    stars.paint(*g);
    // Two blank pictures would be equal too, so the mask must be seen to have been drawn.
    EXPECT_FALSE(inkBox(masked.bmp).IsEmpty());
    EXPECT_EQ(masked.bmp.Image(), stars.bmp.Image());
}

// Without the multiline option the cell must look exactly like one holding just "one"; with it,
// the second line appears as well.
TEST(CellText, SingleLineCellShowsTextBeforeTheFirstBreakUnlessMultiline)
{
    auto g = makeGrid();
    g->SetCells(1, 1, "one\r\ntwo");
    g->SetCells(2, 1, "one");
    TextShot cut, first;
    cut.prepare(*g, 1, 1);
    first.prepare(*g, 2, 1);
    cut.paint(*g);
    first.paint(*g);
    EXPECT_EQ(cut.bmp.Image(), first.bmp.Image());

    g->SetMultilineCells(true);
    TextShot both;
    both.prepare(*g, 1, 1);
    both.paint(*g);
    const int h = lineHeight(*g);
    // Ink taller than one line can only come from a second line, and ink within two lines rules
    // out an extra empty line for the \r\n pair.
    EXPECT_GT(inkBox(both.bmp).Height(), h);
    EXPECT_LE(inkBox(both.bmp).Height(), 2 * h);
}

TEST(CellText, WordWrapBreaksInsideTheCellAndUnwrappedTextStaysOnOneLine)
{
    auto g = makeGrid();
    g->SetCells(1, 1, "many words that never fit on one line of this cell");
    const int h = lineHeight(*g);
    TextShot wrapped, single;
    wrapped.prepare(*g, 1, 1, TRect{20, 20, 100, 95});
    // Wrapping is asked for through the context of this one paint, not through a grid option, so
    // the second shot of the same cell stays unwrapped.
    wrapped.C.WordWrap = true;
    wrapped.paint(*g);
    single.prepare(*g, 1, 1, TRect{20, 20, 100, 95});
    single.paint(*g);
    const TRect wb = inkBox(wrapped.bmp), sb = inkBox(single.bmp);
    // Ink is shorter than its lines by the blank space above the first and under the last; the 4
    // pixels allow for that.
    EXPECT_GT(wb.Height(), 2 * h - 4);
    // The wrapped lines keep to the text area, whose right edge is 100 - 2 = 98. The unwrapped
    // line further down may run on to the cell's own edge at 100.
    EXPECT_LE(wb.Right, 98);
    EXPECT_LE(sb.Height(), h);
    // Unwrapped text is cut at the cell.
    EXPECT_LE(sb.Right, 100);
    // Shows that the long line is cut near the edge rather than shortened to whole words or left
    // out.
    EXPECT_GE(sb.Right, 90);
}

// The ellipsis itself is not recognised. The test sees that the option changes the picture and
// that the shortened text ends inside the text area, at 80 - 2 = 78, where a merely cut line may
// run on to 80.
TEST(CellText, EnhTextSizeEndsLongSingleLineTextWithEllipsis)
{
    auto g = makeGrid();
    g->SetCells(1, 1, "a rather long single line text");
    TextShot cut, ellipsis;
    cut.prepare(*g, 1, 1, TRect{20, 20, 80, 60});
    cut.paint(*g);
    g->SetEnhTextSize(true);
    ellipsis.prepare(*g, 1, 1, TRect{20, 20, 80, 60});
    ellipsis.paint(*g);
    EXPECT_NE(cut.bmp.Image(), ellipsis.bmp.Image());
    EXPECT_LE(inkBox(ellipsis.bmp).Right, 78);
}

// The second cell holds the same address without a scheme, which is not taken for a link. It is
// the reference both for the plain colour and for the width of the text once the scheme is
// dropped.
TEST(CellText, UrlCellIsUnderlinedInLinkColourAndShowsSchemeOnlyWhenFull)
{
    auto g = makeGrid();
    g->SetURLShow(true);
    g->SetURLColor(0x0000C0);  // red
    g->SetCells(1, 1, "http://example.org");
    g->SetCells(2, 1, "example.org");
    TextShot url, plain;
    url.prepare(*g, 1, 1);
    url.paint(*g);
    plain.prepare(*g, 2, 1);
    plain.paint(*g);
    EXPECT_GT(reddish(url.bmp), 20);
    EXPECT_LT(reddish(plain.bmp), 1);
    // The underline: one row of link colour as wide as the shown text.
    const TRect box = inkBox(url.bmp);
    int longest = 0;
    for (int y = box.Top; y < box.Bottom; ++y) {
        int run = 0;
        // Adds up the exactly matching pixels of the row, with or without gaps between them. The
        // exact colour can be asked for here, unlike for the glyphs, because a straight underline
        // has no smoothed pixels along its length.
        for (int x = box.Left; x < box.Right; ++x) run += url.bmp.Pixel(x, y) == 0x0000C0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, box.Width() - 2);
    // Without URLFull only "example.org" shows.
    EXPECT_NEAR(box.Width(), inkBox(plain.bmp).Width(), 3);

    g->SetURLFull(true);
    TextShot full;
    full.prepare(*g, 1, 1);
    full.paint(*g);
    // The scheme, hidden until now, has to add clearly more than the few pixels by which two
    // paints may differ.
    EXPECT_GT(inkBox(full.bmp).Width(), box.Width() + 10);
}

// The stored text makes a link: a password cell holding one shows its full mask in the link's look.
TEST(CellText, PasswordCellHoldingAUrlShowsItsMaskAsALink)
{
    auto g = makeGrid();
    g->SetURLShow(true);
    g->SetURLColor(0x0000C0);  // red
    g->SetPasswordChar(QLatin1Char('*'));
    g->OnIsPasswordCell = [](TObject*, int ARow, int ACol, bool& IsPassword) { IsPassword = ACol == 1 && ARow == 1; };
    g->SetCells(1, 1, "http://example.org");
    g->SetCells(2, 1, QString(18, QLatin1Char('*')));
    TextShot masked, stars;
    masked.prepare(*g, 1, 1);
    masked.paint(*g);
    stars.prepare(*g, 2, 1);
    stars.paint(*g);
    EXPECT_GT(reddish(masked.bmp), 20);
    EXPECT_LT(reddish(stars.bmp), 1);
    // The underline may reach a little past the ink of the outer stars, hence the 2 pixels.
    EXPECT_NEAR(inkBox(masked.bmp).Width(), inkBox(stars.bmp).Width(), 2) << "every character masked";
}

TEST(CellText, URLShowInTextShowsAURLInsidePlainTextAsALink)
{
    auto g = makeGrid();
    g->SetURLColor(0x0000C0);  // red
    g->SetCells(1, 1, "see www.example.com or mailto:a@b.c");
    TextShot before;
    before.prepare(*g, 1, 1);
    before.paint(*g);
    EXPECT_LT(reddish(before.bmp), 1);
    // The option acts when the text is read: the cell was filled before it was turned on, yet
    // Cells now returns the address wrapped in an anchor, and the painter draws that as HTML. The
    // mail address stays plain, as only one prefix is handled.
    g->SetURLShowInText(true);
    // The first prefix of the fixed order that the text holds wins.
    EXPECT_EQ(g->Cells(1, 1), "see <a href=\"www.example.com\">www.example.com</a> or mailto:a@b.c");
    TextShot link;
    link.prepare(*g, 1, 1);
    link.paint(*g);
    EXPECT_GT(reddish(link.bmp), 20);
}

TEST(CellText, HtmlTagsAreRenderedNotShownAndHtmlTextReportsItsWidth)
{
    auto g = makeGrid();
    // Relies on HTML being enabled in a new grid; the second half turns it off to show the tags as
    // ordinary characters.
    g->SetCells(1, 1, "<b>Bold</b>");
    TextShot html;
    html.prepare(*g, 1, 1);
    html.paint(*g);
    // The reported width is that of the laid-out text, which is a little more than its ink because
    // letters have blank space at their sides. The upper limit of 8 pixels would be broken if the
    // tags were measured as well.
    EXPECT_GT(html.C.TextWidth, inkBox(html.bmp).Width());
    EXPECT_LT(html.C.TextWidth, inkBox(html.bmp).Width() + 8);

    g->SetEnableHTML(false);
    TextShot raw;
    raw.prepare(*g, 1, 1);
    raw.paint(*g);
    EXPECT_GT(inkBox(raw.bmp).Width(), inkBox(html.bmp).Width() + 10);
}

TEST(CellText, NoTextBesideAGraphicThatForbidsIt)
{
    auto g = makeGrid();
    g->SetCells(1, 1, "Hidden");
    TextShot s;
    s.prepare(*g, 1, 1);
    TCellGraphic dummy;
    // The flag is tried together with a graphic, since it says whether a graphic lets text stand
    // beside it. The text must then be left out altogether and the rectangle come back unchanged.
    s.C.Graphic = &dummy;
    s.C.ShowText = false;
    s.paint(*g);
    EXPECT_TRUE(inked(s.bmp).empty());
    EXPECT_EQ(s.after, s.R);
}

TEST(CellText, ScrollOffsetMovesTextUpAndClipsItToTheCell)
{
    auto g = makeGrid();
    g->SetMultilineCells(true);
    g->SetCells(1, 1, "first\rsecond\rthird");
    TextShot still, scrolled;
    // The cell is 60 high so that the last of the three lines is not cut at the bottom in the
    // unscrolled shot. Otherwise the two lower ink edges would not lie exactly the scroll offset
    // apart.
    still.prepare(*g, 1, 1, TRect{20, 30, 140, 90});
    still.paint(*g);
    scrolled.prepare(*g, 1, 1, TRect{20, 30, 140, 90});
    scrolled.C.ScrollOffset = 10;
    scrolled.paint(*g);
    EXPECT_EQ(inkBox(scrolled.bmp).Bottom, inkBox(still.bmp).Bottom - 10);
    // The first line moves up past the cell's top edge at 30 and has to be clipped there.
    EXPECT_GE(inkBox(scrolled.bmp).Top, 30);
    // The canvas is not left clipped.
    EXPECT_FALSE(scrolled.bmp.Canvas().HasClip());
}

// The marked range is given in characters, start 0 and length 9, which covers "wrongword" but not
// " here". The line must therefore end about where the first word does.
TEST(CellText, ErrorMarkerIsARedWavyLineUnderTheMarkedCharacters)
{
    auto g = makeGrid();
    g->SetCells(1, 1, "wrongword here");
    TextShot s;
    s.prepare(*g, 1, 1);
    TCellGraphic marker;
    // The graphic only carries the error range here and takes no room, so the text still starts at
    // 22.
    marker.SetCellType(ctEmpty);
    marker.SetCellErrFrom(0);
    marker.SetCellErrLen(9);
    s.C.Graphic = &marker;
    s.paint(*g);
    // The text is painted in black, so pixels of exactly this red can come from the marker only.
    const Pixels red = pixelsOf(s.bmp, clRed);
    ASSERT_FALSE(red.empty());
    int minX = INT_MAX, maxX = 0, minY = INT_MAX;
    for (auto [x, y] : red) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
    }
    // The end is compared with the measured width of the word. The 8 pixels of tolerance leave
    // room for a wave that does not stop exactly at the last letter.
    const int wrongWidth = QFontMetrics(g->Font().ToQFont()).horizontalAdvance("wrongword");
    EXPECT_LE(minX, 24);
    EXPECT_NEAR(maxX - 22, wrongWidth, 8);
    // Under the glyphs' bodies, not through them.
    EXPECT_GE(minY, 22 + QFontMetrics(g->Font().ToQFont()).ascent() - 3);
}

TEST(CellText, RichTextCellIsFilledWithItsBrushUnlessSelectedUnfocusedWithoutSelectionColour)
{
    auto g = makeGrid();
    g->SetCells(1, 1, "{\\rtf1 plain}");
    TextShot s;
    s.prepare(*g, 1, 1);
    // The canvas is set up here and paint() is not used, because paint() would replace this brush
    // with the paper colour and a fill could not be seen.
    s.bmp.Canvas().Brush().SetColor(0x80FF80);
    TRect r = s.R;
    TCanvas& cv = s.bmp.Canvas();
    cv.SetFont(g->Font());
    g->PaintCellText(cv, r, s.C);
    // The whole text area (the cell less the offsets) takes the cell's brush.
    EXPECT_EQ(s.bmp.Pixel(22, 22), 0x80FF80u);
    // The text area (22, 22, 138, 60) excludes its right and bottom edges, so (137, 59) is its
    // last pixel, while (21, 21) lies just outside the first.
    EXPECT_EQ(s.bmp.Pixel(137, 59), 0x80FF80u);
    EXPECT_EQ(s.bmp.Pixel(21, 21), Paper);
    // The brush is solid again afterwards, and the painter gets its rectangle back.
    EXPECT_EQ(cv.Brush().Style(), bsSolid);
    EXPECT_EQ(r, s.R);

    // The other half of the rule: the cell is selected, the grid, never shown, has no focus, and
    // there is no selection colour. The brush must then not be used at all.
    g->SetSelectionColor(clNone);
    TextShot sel;
    sel.prepare(*g, 1, 1);
    sel.C.AState.Include(gdSelected);
    TRect r2 = sel.R;
    sel.bmp.Canvas().Brush().SetColor(0x80FF80);
    g->PaintCellText(sel.bmp.Canvas(), r2, sel.C);
    EXPECT_TRUE(pixelsOf(sel.bmp, 0x80FF80).empty());
}

TEST(CellText, HtmlPaintsAgainAlikeAndPlainTextRecordsItsVerticalFlag)
{
    auto g = makeGrid();
    g->SetEnableHTML(true);
    g->SetCells(1, 1, "<b>kept</b>");
    g->SetCells(2, 1, "plain");
    TextShot first, again;
    first.prepare(*g, 1, 1);
    first.paint(*g);
    again.prepare(*g, 1, 1);
    again.paint(*g);
    EXPECT_EQ(first.bmp.Image(), again.bmp.Image());

    TextShot plain;
    plain.prepare(*g, 2, 1);
    plain.C.VA = vtaBottom;
    plain.paint(*g);
    // The flag is kept by the grid and describes the text painted last, so it has to be read
    // straight after that paint.
    EXPECT_EQ(g->CurrentVAFlag(), DT_BOTTOM);
}

// The grid keeps laid-out HTML texts between paints, unseen: whatever changes what an HTML cell shows (its
// text, its font, its column's width, the pictures it names) shows at the very next paint, as a grid that
// paints the cell for the first time shows it.
TEST(CellText, AnHtmlCellShowsEveryChangeAtTheNextPaint)
{
    // The first two fill the image list in setUp; the third is kept for the replacement, so a
    // replaced picture cannot look like either of the earlier ones.
    const TColor colours[] = {0x0000FF, 0x00A000, 0xFF0000};
    // Run alike on both grids of a change, so that the change and the earlier paints are all that
    // can make them differ.
    auto setUp = [&](TZurIrovodUdav& g) {
        g.SetEnableHTML(true);
        g.GridImages().SetSize(12, 12);
        for (int i = 0; i < 2; ++i) {
            TBitmap b;
            makeBitmap(b, 12, 12, colours[i]);
            g.GridImages().Add(b);
        }
        g.SetCells(1, 1, "<b>Bold</b> and <i>slanted</i> words");
        g.SetCells(2, 1, "<IMG src=\"idx:0\"> pic");
    };
    struct Change {
        const char* name;
        std::function<void(TZurIrovodUdav&)> apply;
    };
    // Each entry changes one thing that a laid-out text depends on. A new input to the HTML
    // layout, such as another font property or image source, calls for an entry of its own.
    const Change changes[] = {
        {"text", [](TZurIrovodUdav& g) { g.SetCells(1, 1, "<b>Other</b> words"); }},
        {"font size", [](TZurIrovodUdav& g) { g.SetFontSizes(1, 1, 14); }},
        {"font style", [](TZurIrovodUdav& g) { g.SetFontStyles(1, 1, TFontStyles{fsUnderline}); }},
        {"font colour", [](TZurIrovodUdav& g) { g.SetFontColors(1, 1, 0x0000C0); }},
        {"grid font", [](TZurIrovodUdav& g) {
             // Works on a copy, so that the larger font reaches the grid through SetFont and not
             // by a change to the font it already holds.
             TFont f;
             f.Assign(g.Font());
             f.SetSize(f.Size() + 3);
             g.SetFont(f);
         }},
        {"column width", [](TZurIrovodUdav& g) { g.SetColWidths(1, 50); }},
        {"image named", [](TZurIrovodUdav& g) { g.SetCells(2, 1, "<IMG src=\"idx:1\"> pic"); }},
        {"image replaced", [&](TZurIrovodUdav& g) {
             TBitmap b;
             makeBitmap(b, 12, 12, colours[2]);
             // The new picture takes index 0 again. The text "idx:0" stays as it was, so only the
             // contents of the image list tell the grid that the cell now looks different.
             g.GridImages().Clear();
             g.GridImages().Add(b);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        auto warm = makeGrid();
        setUp(*warm);
        // The first grab lays the texts out and the second paints them again. Both must be alike
        // before a change is made, or a later difference would prove nothing.
        const QImage before = warm->grab().toImage();
        ASSERT_EQ(warm->grab().toImage(), before) << "a repeated paint shows the same";
        c.apply(*warm);
        const QImage after = warm->grab().toImage();
        // A second grid gets the same change before its first paint, so nothing older can be in
        // it. A layout wrongly kept by the first grid shows up as a difference between the two.
        auto fresh = makeGrid();
        setUp(*fresh);
        c.apply(*fresh);
        // Without this check, a change that had no visible effect at all would pass the comparison
        // with the fresh grid.
        EXPECT_NE(after, before) << "the change shows";
        EXPECT_EQ(after, fresh->grab().toImage());
    }
}

// ---------------------------------------------------------------------------------------------------------
// Selection colours

TEST(CellTextSelection, SelectedCellTakesSelectionTextColourOnlyWithShowSelection)
{
    auto g = makeGrid();
    g->SetSelectionTextColor(0x0000C0);
    g->SetCells(1, 1, "Selected");
    TextShot on;
    on.prepare(*g, 1, 1);
    on.C.AState.Include(gdSelected);
    on.paint(*g);
    EXPECT_GT(reddish(on.bmp), 20);

    // Turning the option off must drop the selection's text colour although the cell's state still
    // says selected; the text itself has to remain.
    g->SetShowSelection(false);
    TextShot off;
    off.prepare(*g, 1, 1);
    off.C.AState.Include(gdSelected);
    off.paint(*g);
    EXPECT_EQ(reddish(off.bmp), 0);
    EXPECT_FALSE(inked(off.bmp).empty());
}

TEST(CellTextSelection, DisjunctRowSelectShowsUnmarkedRowsUnselected)
{
    auto g = makeGrid();
    g->SetSelectionTextColor(0x0000C0);
    g->MouseActions().SetDisjunctRowSelect(true);
    g->SetCells(1, 1, "Row one");
    g->SetCells(1, 2, "Row two");
    // Marks row 2 only. Both cells are then painted with the selected state, so what separates
    // them is the row's mark and not the state handed over.
    g->SetRowSelect(2, true);
    TextShot unmarked, marked;
    unmarked.prepare(*g, 1, 1);
    unmarked.C.AState.Include(gdSelected);
    unmarked.paint(*g);
    marked.prepare(*g, 1, 2);
    marked.C.AState.Include(gdSelected);
    marked.paint(*g);
    EXPECT_FALSE(inked(unmarked.bmp).empty());
    EXPECT_EQ(reddish(unmarked.bmp), 0);
    EXPECT_GT(reddish(marked.bmp), 20);
}

TEST(CellTextSelection, UnmarkedDisjunctRowLooksExactlyLikeAnUnselectedCellEvenWhenZoomed)
{
    auto g = makeGrid();
    // With a zoom, the comparison of whole pictures also catches a wrong font size, which a check
    // of the colour alone would miss.
    g->SetZoomFactor(4);
    g->SetSelectionTextColor(0x0000C0);
    g->SetCells(1, 1, "Same text");
    TextShot unmarked, plain;
    // Painted before disjunct selection is turned on and without the selected state, as the
    // reference for an ordinary cell.
    plain.prepare(*g, 1, 1);
    plain.paint(*g);
    g->MouseActions().SetDisjunctRowSelect(true);
    unmarked.prepare(*g, 1, 1);
    unmarked.C.AState.Include(gdSelected);
    unmarked.paint(*g);
    EXPECT_FALSE(inked(plain.bmp).empty());
    EXPECT_EQ(unmarked.bmp.Image(), plain.bmp.Image());
}

TEST(CellText, CentredTextOfTheSortColumnHeaderMakesRoomForTheSortGlyph)
{
    auto g = makeGrid();
    g->SortSettings().SetShow(true);
    g->SortSettings().SetColumn(1);
    g->SetCells(1, 0, "Sorted");
    // The same word in a column that is not sorted, painted at the same rectangle, shows where the
    // text would stand without a glyph.
    g->SetCells(2, 0, "Sorted");
    TextShot sorted, other;
    sorted.prepare(*g, 1, 0);
    sorted.C.HA = taCenter;
    sorted.paint(*g);
    other.prepare(*g, 2, 0);
    other.C.HA = taCenter;
    other.paint(*g);
    save(sorted.bmp, QStringLiteral("celltext_sort_centred"));
    // The sort glyph of a centred header stands at the cell's left (x = 29 here, 4 pixels either side);
    // the text is read right of it.
    const TRect glyphArea{21, 21, 35, 40}, textArea{35, 21, 140, 60};
    EXPECT_FALSE(inked(sorted.bmp).empty());
    EXPECT_NE(inkBox(sorted.bmp, glyphArea).Width(), 0);
    EXPECT_EQ(inkBox(other.bmp, glyphArea).Width(), 0);
    // The unshifted text starts well right of x = 35, where the area is cut, so the left edges
    // compared next are those of the text and not of the area.
    EXPECT_GT(inkBox(other.bmp, textArea).Left, 50);
    EXPECT_EQ(inkBox(sorted.bmp, textArea).Left, inkBox(other.bmp, textArea).Left + 5);
    // Equal widths show that the text is moved and not shortened to make room.
    EXPECT_EQ(inkBox(sorted.bmp, textArea).Width(), inkBox(other.bmp, textArea).Width());
}

// The sort glyph of an HTML header takes its height from the text area, which the Y offset moves down.
TEST(CellText, TheSortGlyphOfAnHtmlHeaderFollowsTheTextAreaDownByTheYOffset)
{
    auto g = makeGrid();
    g->SortSettings().SetShow(true);
    g->SortSettings().SetColumn(1);
    g->SetCells(1, 0, "<b>S</b>");
    TRect glyph[2];
    const int offsets[2] = {2, 12};
    for (int i = 0; i < 2; ++i) {
        // Only the vertical offset changes between the two rounds, from 2 to 12, so the glyph has
        // to move down by exactly 10 and not sideways.
        g->SetXYOffset(TPoint{2, offsets[i]});
        TextShot s;
        s.prepare(*g, 1, 0);
        s.C.VA = vtaTop;
        s.paint(*g);
        // The glyph stands right of the text area, near the cell's right edge (140).
        glyph[i] = inkBox(s.bmp, TRect{118, 21, 140, 60});
        ASSERT_NE(glyph[i].Width(), 0) << offsets[i];
    }
    EXPECT_EQ(glyph[1].Top - glyph[0].Top, 10);
    EXPECT_EQ(glyph[1].Left, glyph[0].Left);
}

// ---------------------------------------------------------------------------------------------------------
// Filter glyph

TEST(CellTextFilterGlyph, BuiltInFunnelSitsInTheTopRightCornerOnTheFixedColour)
{
    auto g = makeGrid();
    g->SetFixedColor(0x00C0C0);
    g->SetCells(1, 0, "Name");
    TextShot s;
    s.prepare(*g, 1, 0);
    s.C.FilterGlyph = true;
    // Right and bottom alignment push the text towards the glyph's column but below the glyph
    // itself. Its right edge can then be read from the rows under y = 38 without the glyph getting
    // in.
    s.C.HA = taRightJustify;
    s.C.VA = vtaBottom;
    s.paint(*g);
    // The glyph square: cell (21, 21, 140, 60) after the grid line, so x 124..139, y 21..36.
    const TRect sq{124, 21, 140, 37};
    EXPECT_FALSE(pixelsOf(s.bmp, 0x404040, sq).empty());
    EXPECT_EQ(s.bmp.Pixel(124, 21), 0x00C0C0u);  // its see-through corner takes the fixed colour
    EXPECT_TRUE(pixelsOf(s.bmp, 0xFF00FF).empty());
    // The text keeps out of the glyph's column, and the painter's rectangle comes back narrowed by it.
    const TRect text = inkBox(s.bmp, TRect{0, 38, 200, 100});
    // The text ends at most at 140 - 16 - 2 = 122: cell edge, less glyph, less offset. The lower
    // limit of 118 makes sure that no more room than that is given up.
    EXPECT_LE(text.Right, 140 - 2 - 16);
    EXPECT_GE(text.Right, 140 - 2 - 16 - 4);
    EXPECT_EQ(s.after.Right, 140 - 16);
}

TEST(CellTextFilterGlyph, OwnGlyphAndActiveGlyphFollowTheColumnFilter)
{
    auto g = makeGrid();
    TBitmap plain, active;
    makeBitmap(plain, 16, 16, 0x00FF00);
    makeBitmap(active, 16, 16, 0xFF0000);
    // The top-left pixel keys the see-through colour.
    plain.Canvas().SetPixels(0, 0, 0xFF00FF);
    // Both bitmaps get the same key pixel, so each shows 16 x 16 - 1 = 255 pixels of its colour,
    // and the keyed corner leaves the paper visible.
    active.Canvas().SetPixels(0, 0, 0xFF00FF);
    g->FilterDropDown().SetGlyph(plain);
    g->FilterDropDown().SetGlyphActive(active);
    const TRect sq{124, 21, 140, 37};

    TextShot idle;
    idle.prepare(*g, 1, 0);
    idle.C.FilterGlyph = true;
    idle.paint(*g);
    EXPECT_EQ(pixelsOf(idle.bmp, 0x00FF00, sq).size(), 255u);
    EXPECT_EQ(idle.bmp.Pixel(124, 21), Paper);

    // An entry for the column is enough to make it count as filtered; no condition is set. The
    // active glyph must then replace the plain one entirely.
    g->Filter().Add()->SetColumn(1);
    TextShot filtered;
    filtered.prepare(*g, 1, 0);
    filtered.C.FilterGlyph = true;
    filtered.paint(*g);
    EXPECT_EQ(pixelsOf(filtered.bmp, 0xFF0000, sq).size(), 255u);
    EXPECT_TRUE(pixelsOf(filtered.bmp, 0x00FF00).empty());
}

// ---------------------------------------------------------------------------------------------------------
// Selection rectangle and resizer

struct SelFrame {
    // The cell to paint, followed by what is expected in it: the sides of the selection it draws
    // and whether it carries the resizer.
    int col, row;
    bool left, top, right, bottom, resizer;
};

class CellTextSelectionRectangle : public ::testing::TestWithParam<SelFrame> {};

TEST_P(CellTextSelectionRectangle, EachCellDrawsTheSidesOfTheSelectionThatPassThroughIt)
{
    const SelFrame p = GetParam();
    auto g = makeGrid();
    g->SetSelectionRectangle(true);
    g->SetSelectionResizer(true);
    g->SetSelectionRectangleColor(0x0000C0);
    auto o = g->Options();
    // Range selection is turned on before the range is set, and the ASSERT below makes sure that
    // the grid took all of it; with a smaller selection the expected sides would be wrong.
    o.Include(Grids::goRangeSelect);
    g->SetOptions(o);
    g->SetSelection(TGridRect{1, 1, 3, 3});
    ASSERT_EQ(g->Selection(), (TGridRect{1, 1, 3, 3}));
    TextShot s;
    s.prepare(*g, p.col, p.row);  // cell (20, 20, 140, 60), grid line 1
    s.paint(*g);
    // The strips are one pixel thick and taken from the middle of each side. Corners, where two
    // sides meet, and the resizer's square thus cannot count for a neighbouring side.
    const auto has = [&](const TRect& a) { return !pixelsOf(s.bmp, 0x0000C0, a).empty(); };
    EXPECT_EQ(has(TRect{20, 30, 21, 50}), p.left) << p.col << "," << p.row;
    EXPECT_EQ(has(TRect{139, 30, 140, 50}), p.right) << p.col << "," << p.row;
    EXPECT_EQ(has(TRect{40, 20, 120, 21}), p.top) << p.col << "," << p.row;
    // The bottom side lies on the row just under the cell rectangle, y = 60, while the other three
    // lie on the cell's own outermost pixels.
    EXPECT_EQ(has(TRect{40, 60, 120, 61}), p.bottom) << p.col << "," << p.row;
    // The resizer is a filled square of 4 x 4 = 16 pixels. A full count is asked for because a
    // right side alone already leaves 4 coloured pixels in that square.
    EXPECT_EQ(pixelsOf(s.bmp, 0x0000C0, TRect{136, 56, 140, 60}).size() == 16u, p.resizer) << p.col << "," << p.row;
    // The pen is handed back at width 1.
    EXPECT_EQ(s.bmp.Canvas().Pen().Width(), 1);
}

// The selection spans columns and rows 1 to 3. Cell (1, 1) has its left and top sides, (2, 2) lies
// inside and draws none, and (3, 3) ends it and is the one with the resizer.
INSTANTIATE_TEST_SUITE_P(Cells, CellTextSelectionRectangle,
                         ::testing::Values(SelFrame{1, 1, true, true, false, false, false},
                                           SelFrame{2, 2, false, false, false, false, false},
                                           SelFrame{3, 3, false, false, true, true, true},
                                           SelFrame{3, 1, false, true, true, false, false},
                                           SelFrame{1, 3, true, false, false, true, false}));

// Each shot lacks one condition: the first cell is in the selection but the option is off, the
// second has the option on but lies outside the selection.
TEST(CellTextSelectionRectangleMore, NothingOutsideTheSelectionOrWithoutTheOption)
{
    auto g = makeGrid();
    g->SetSelectionRectangleColor(0x0000C0);
    g->SetSelection(TGridRect{1, 1, 2, 2});
    TextShot off;
    off.prepare(*g, 1, 1);
    off.paint(*g);
    EXPECT_TRUE(pixelsOf(off.bmp, 0x0000C0).empty());

    g->SetSelectionRectangle(true);
    TextShot outside;
    outside.prepare(*g, 3, 3);
    outside.paint(*g);
    EXPECT_TRUE(pixelsOf(outside.bmp, 0x0000C0).empty());
}

// ---------------------------------------------------------------------------------------------------------
// Background under the text

TEST(CellTextBackground, GradientFillsUnselectedCellsOnly)
{
    auto g = makeGrid();
    g->BackGround().SetDisplay(bdGradientVert);
    g->BackGround().SetColor(0x00C000);
    // Both ends of the gradient have the same colour, so the fill is flat and its pixels can be
    // counted by exact colour. A cell has 120 x 40 = 4800 pixels, and more than 3000 of them must
    // be filled.
    g->BackGround().SetColorTo(0x00C000);
    TextShot plain, selected;
    plain.prepare(*g, 1, 1);
    plain.paint(*g);
    EXPECT_GT(pixelsOf(plain.bmp, 0x00C000).size(), 3000u);
    selected.prepare(*g, 1, 1);
    selected.C.AState.Include(gdSelected);
    selected.paint(*g);
    EXPECT_TRUE(pixelsOf(selected.bmp, 0x00C000).empty());
}

// ---------------------------------------------------------------------------------------------------------
// Measuring

TEST(CellTextSize, PlainTextsMeasureTheirWidestLineAndLineCount)
{
    auto g = makeGrid();
    Measure m(*g);
    struct Case {
        QString text;
        bool multi;
        int lines;
        QString widest;
    };
    const Case cases[] = {
        {"Hello", false, 1, "Hello"},
        {"", false, 1, ""},
        {"a\rlonger line", true, 2, "longer line"},
        {"a\r\nb\r\nccc", true, 3, "ccc"},
    };
    for (const Case& c : cases) {
        // Set for each case before measuring, since the line breaks count only when the grid shows
        // several lines.
        g->SetMultilineCells(c.multi);
        g->SetCells(1, 1, c.text);
        const TSize s = g->GetCellTextSize(1, 1, false, false);
        // An empty text still takes the height of one line, with width 0.
        EXPECT_EQ(s.cx, m.width(c.widest)) << c.text.toStdString();
        EXPECT_EQ(s.cy, m.height() * c.lines) << c.text.toStdString();
    }
}

TEST(CellTextSize, WrappedTextTakesTheCellWidthAndGrowsInHeight)
{
    auto g = makeGrid();
    // The wrapping width comes from the column: 80 - 4 - 4 = 72. The third argument takes off
    // another 17, leaving 55, so the text can only stay as high or grow. Without wrapping, the
    // column does not limit the width at all.
    g->SetColWidths(1, 80);
    g->SetCells(1, 1, "several words that wrap over lines");
    const int h = Measure(*g).height();
    const TSize wrapped = g->GetCellTextSize(1, 1, false, true);
    EXPECT_EQ(wrapped.cx, 80 - 2 * 2 - 4);  // offsets on both sides, then 2 more each side
    EXPECT_GE(wrapped.cy, 3 * h);
    const TSize scroll = g->GetCellTextSize(1, 1, true, true);
    EXPECT_EQ(scroll.cx, wrapped.cx - 17);
    EXPECT_GE(scroll.cy, wrapped.cy);
    const TSize flat = g->GetCellTextSize(1, 1, false, false);
    EXPECT_EQ(flat.cy, h);
    EXPECT_GT(flat.cx, 80);
}

TEST(CellTextSize, HtmlIsMeasuredRenderedAndIgnoresTheColumnWidthWithoutWrapping)
{
    auto g = makeGrid();
    g->SetColWidths(1, 40);
    // Wider than its column of 40, so a width taken from the column would be noticed. The same
    // words without tags give the size to compare with.
    g->SetCells(1, 1, "<b>Bold</b> and <i>italic</i> words");
    g->SetCells(2, 1, "Bold and italic words");
    const TSize html = g->GetCellTextSize(1, 1, false, false);
    const TSize plain = g->GetCellTextSize(2, 1, false, false);
    EXPECT_GT(html.cx, 40);
    EXPECT_NEAR(html.cx, plain.cx + 2, 12);  // bold letters are a little wider
    EXPECT_NEAR(html.cy, plain.cy + 2, 3);
}

TEST(CellTextSize, UrlCellsMeasureWhatTheyShowAndPasswordCellsTheirText)
{
    auto g = makeGrid();
    Measure m(*g);
    g->SetURLShow(true);
    g->SetCells(1, 1, "https://example.org");
    EXPECT_EQ(g->GetCellTextSize(1, 1, false, false).cx, m.width("example.org"));
    g->SetURLFull(true);
    EXPECT_EQ(g->GetCellTextSize(1, 1, false, false).cx, m.width("https://example.org"));

    // The mask is a wide letter and the text two narrow ones, so the measured width tells clearly
    // which of them was used. The handler marks every cell, hence the link is measured before it
    // is set.
    g->SetPasswordChar(QLatin1Char('W'));
    g->OnIsPasswordCell = [](TObject*, int, int, bool& IsPassword) { IsPassword = true; };
    g->SetCells(2, 1, "ii");
    EXPECT_EQ(g->GetCellTextSize(2, 1, false, false).cx, m.width("ii"));
}

TEST(CellTextSize, RotatedTextMeasuresTheBoundingBoxOfTheTurnedBlock)
{
    auto g = makeGrid();
    Measure m(*g);
    g->SetCells(1, 1, "Rotated");
    const int X = m.width("Rotated"), Y = m.height();
    TCellGraphic* gr = g->CreateCellGraphic(1, 1);
    ASSERT_NE(gr, nullptr);
    // Even an angle of 0 makes the cell a rotated one, which adds 12 to both sizes. At 90 degrees
    // width and height change places, with 1 pixel allowed for rounding.
    gr->SetAngle(0);
    ASSERT_EQ(gr->CellType(), ctRotated);
    EXPECT_EQ(g->GetCellTextSize(1, 1, false, false), (TSize{X + 12, Y + 12}));
    gr->SetAngle(90);
    const TSize up = g->GetCellTextSize(1, 1, false, false);
    EXPECT_NEAR(up.cx, Y + 12, 1);
    EXPECT_NEAR(up.cy, X + 12, 1);
    // A square block turned by 45 degrees needs about 1.41 times its side, not the 12 x 12 the difference of
    // the projections would give.
    QString block = "WW";
    g->SetCells(1, 1, block);
    gr->SetAngle(45);
    const TSize diag = g->GetCellTextSize(1, 1, false, false);
    const int w = m.width(block);
    // At 45 degrees both sides of the block project onto each axis with a factor of about 0.707. A
    // block of 20 x 16 would give 36 * 0.707 + 12, about 37.5, for width and height alike.
    const double expect = (w + Y) * std::sqrt(0.5) + 12;
    EXPECT_NEAR(diag.cx, expect, 2);
    EXPECT_NEAR(diag.cy, expect, 2);
    EXPECT_GT(diag.cx, 12 + w / 2);
}

// Negative and too large indexes, for columns as well as rows, have to give a zero size whatever
// the two flags say.
TEST(CellTextSize, CellsOutsideTheGridMeasureNothing)
{
    auto g = makeGrid();
    EXPECT_EQ(g->GetCellTextSize(-1, 1, false, false), (TSize{0, 0}));
    EXPECT_EQ(g->GetCellTextSize(1, 99, false, true), (TSize{0, 0}));
    EXPECT_EQ(g->GetCellTextSize(99, 1, true, false), (TSize{0, 0}));
}

// ---------------------------------------------------------------------------------------------------------
// A sheet of text cells to look at

TEST(CellTextScreens, SheetOfTextCells)
{
    auto g = makeGrid();
    g->SetURLShow(true);
    g->SetPasswordChar(QLatin1Char('*'));
    g->OnIsPasswordCell = [](TObject*, int ARow, int ACol, bool& IsPassword) { IsPassword = ACol == 3 && ARow == 3; };
    g->SetMultilineCells(true);
    TBitmap sheet;
    // Each cell takes 130 x 50 pixels and leaves one pixel of paper to the next, so text that runs
    // over an edge can be seen in the gap.
    makeBitmap(sheet, 4 * 131, 4 * 51);
    struct Cell {
        int col, row;
        QString text;
        TAlignment ha;
        TVAlignment va;
        bool ww;
        bool filter;
        bool selected;
    };
    const Cell cells[] = {
        {1, 0, "Header", taCenter, vtaCenter, false, false, false},
        {2, 0, "Filtered", taLeftJustify, vtaCenter, false, true, false},
        {3, 0, "Right", taRightJustify, vtaBottom, false, false, false},
        {1, 1, "<b>Bold</b> <i>HTML</i> <font color=\"clRed\">red</font>", taLeftJustify, vtaTop, false, false, false},
        {2, 1, "http://example.org", taLeftJustify, vtaCenter, false, false, false},
        {3, 1, "a long text wrapped over the lines of its cell", taLeftJustify, vtaTop, true, false, false},
        {1, 2, "first\rsecond", taLeftJustify, vtaTop, false, false, false},
        {2, 2, "centred", taCenter, vtaCenter, false, false, true},
        {3, 2, "bottom right", taRightJustify, vtaBottom, false, false, false},
        {3, 3, "password", taLeftJustify, vtaCenter, false, false, false},
    };
    TCanvas& cv = sheet.Canvas();
    for (const Cell& c : cells) {
        g->SetCells(c.col, c.row, c.text);
        const TRect r{c.col * 131, c.row * 51, c.col * 131 + 130, c.row * 51 + 50};
        const bool fixed = c.row == 0;
        // The background is filled by the test, because the text step is called on its own and
        // expects the cell's colour to be in place already.
        cv.Brush().SetColor(fixed ? g->FixedColor() : (c.selected ? g->SelectionColor() : Paper));
        cv.FillRect(r);
        // A new context for each cell keeps the state and flags of the one before from carrying
        // over. The real column equals the shown one, as no column is hidden here.
        TCellPaintContext C;
        C.ACol = c.col;
        C.RCol = c.col;
        C.ARow = c.row;
        C.SelRow = c.row;
        C.CellRect = r;
        C.HA = c.ha;
        C.VA = c.va;
        C.WordWrap = c.ww;
        C.FilterGlyph = c.filter;
        if (fixed) C.AState.Include(gdFixed);
        if (c.selected) C.AState.Include(gdSelected);
        // Set again for each cell, as header cells use another font and the canvas is shared by
        // all of them.
        cv.SetFont(fixed ? g->FixedFont() : g->Font());
        cv.Font().SetColor(Ink);
        TRect rr = r;
        g->PaintCellText(cv, rr, C);
    }
    save(sheet, "celltext_sheet");
    EXPECT_FALSE(inked(sheet).empty());
}

}  // namespace
