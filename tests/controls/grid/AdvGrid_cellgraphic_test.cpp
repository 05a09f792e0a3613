// Cell graphics: the size and text rule each kind reports, where a graphic lands for every alignment (measured
// on the painted pixels), the look of each kind family with its states and edge values, and a sheet of every
// kind for the eye.
#include "controls/foundation/AdvUtil_cellgraphics.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_paintcontext.h"

#include "common/PixelTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace pixeltest;

// Paints single cell graphics onto a bitmap and measures the coloured pixels to learn where a
// graphic landed and what it looks like. The helper Cell owns a grid and the paper; its paint asks
// GetCellGraphicInfo for size, alignment and text rule, hands these to PaintCellGraphic in a paint
// context, and leaves the result for pixelsOf or inked to search and boxOf to measure. Colours are
// chosen so that a searched part differs from what surrounds it. Paint adds to what is on the
// paper, so tests clear it between two measurements.
constexpr TColor Ink = 0x3040C0;

// Right and bottom are exclusive, so right - left is the width. The start values are turned inside
// out, so the first pixel sets all four sides, and a box that met no pixel keeps right at -1 and
// counts as empty.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

Box boxOf(const Pixels& p)
{
    Box k;
    for (auto [x, y] : p) {
        k.left = std::min(k.left, x), k.top = std::min(k.top, y);
        // One is added because the pixel itself belongs to the box: pixels 12 to 21 give left 12
        // and right 22, a width of 10.
        k.right = std::max(k.right, x + 1), k.bottom = std::max(k.bottom, y + 1);
    }
    return k;
}

void solid(TBitmap& b, int w, int h, TColor c)
{
    makeBitmap(b, w, h, c);
}

// A grid of 4 x 6 cells, 100 x 30 each, whose graphics are painted one cell at a time onto a bitmap.
struct Cell {
    // Column and row sizes are fixed at 100 x 30 to match the rectangle the tests paint into,
    // since some graphics take their size from the grid and not from that rectangle.
    TZurIrovodUdav grid;
    TBitmap paper;
    // Used by clear, not by the constructor: a test that sets another colour has to call clear
    // before it paints.
    TColor back = Paper;
    Cell()
    {
        grid.SetColCount(4);
        grid.SetRowCount(6);
        grid.SetDefaultColWidth(100);
        grid.SetDefaultRowHeight(30);
        // Larger than the usual cell (10, 10, 110, 40), so anything painted outside the cell lands
        // on paper and can be measured.
        makeBitmap(paper, 160, 60);
    }
    // Gives the cell a graphic to be set up by the test. Tests call it again for the same cell to
    // begin another kind and then go on with the newest reference.
    TCellGraphic& make(int col = 1, int row = 1) { return *grid.CreateCellGraphic(col, row); }
    // Switches editing in the grid's options. Buttons and check boxes of a grid that cannot be
    // edited take their disabled look, so tests of the normal look turn this on first.
    void editable(bool on)
    {
        auto o = grid.Options();
        if (on) o.Include(Grids::goEditing);
        else o.Exclude(Grids::goEditing);
        grid.SetOptions(o);
    }
    // Paints cell (col, row) into R of the paper, as the cell painter would after its text step.
    TCellPaintContext paint(int col, int row, TRect R, TAlignment textHA = taLeftJustify, int textWidth = 0,
                            TVAlignment textVA = vtaTop, TGridDrawState state = {})
    {
        TCellPaintContext c;
        c.ACol = col, c.ARow = row, c.RCol = col, c.SelRow = row;
        // No column is hidden in these grids, so the displayed column in ACol and the real one in
        // RCol are the same.
        c.AState = state;
        c.CellRect = R;
        c.HA = textHA;
        c.VA = textVA;
        c.TextWidth = textWidth;
        // This has to precede the painting: it fills the alignment, the text rule and the size in
        // the context, from which the painter then works out the place.
        c.Graphic = grid.GetCellGraphicInfo(col, row, c.GraphicVA, c.GraphicHA, c.ShowText, c.GraphicHeight,
                                            c.GraphicWidth);
        // R is a copy of the caller's rectangle. The painter may shrink it, which a caller of this
        // helper does not see.
        grid.PaintCellGraphic(paper.Canvas(), R, c);
        // The context is returned so that a test can read the size the graphic was painted with.
        return c;
    }
    // Short form for the usual case: cell (1, 1) painted into a rectangle as large as a grid cell.
    TCellPaintContext paint(TRect R = Rect(10, 10, 110, 40), TAlignment textHA = taLeftJustify, int textWidth = 0)
    {
        return paint(1, 1, R, textHA, textWidth);
    }
    void clear() { makeBitmap(paper, paper.Width(), paper.Height(), back); }
};

// ---------------------------------------------------------------------------------------------------------
// LimitPercent

TEST(CellGraphicLimitPercent, KeepsValuesInsideTheRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Both infinities go to the nearer end of the range. Not-a-number compares false with
    // everything, so plain limits would let it through; it has to come out as 0.
    const std::pair<double, double> cases[] = {{-5, 0},   {0, 0},     {42.5, 42.5}, {100, 100},
                                               {250, 100}, {inf, 100}, {-inf, 0},    {std::nan(""), 0}};
    for (auto [in, out] : cases) EXPECT_EQ(TZurIrovodUdav::LimitPercent(in), out) << in;
}

// ---------------------------------------------------------------------------------------------------------
// Size, alignment and the text rule per kind

TEST(CellGraphicInfo, SizeAndTextRuleByKind)
{
    Cell f;
    f.grid.SetRowHeights(1, 30);
    TBitmap bmp;
    solid(bmp, 10, 6, Ink);
    TStringList radioItems;
    radioItems.Add("a");
    f.grid.GridImages().SetSize(12, 9);
    TBitmap img;
    // The image is as large as the list's image size, so the 12 x 9 reported for image kinds can
    // be told from the 10 x 6 of the bitmap.
    solid(img, 12, 9, Ink);
    f.grid.GridImages().Add(img);

    struct Case {
        const char* name;
        std::function<void(TCellGraphic&)> set;
        int w, h;
        bool text;
    };
    // A size of 0 x 0 belongs to kinds that take no place of their own beside the text, such as
    // bars, turned text and the comment mark. The text flag is false where the cell's text is the
    // graphic's value or is drawn by it, as with data images, data check boxes and ratings. The
    // five rating stars are 18 pixels wide each, hence 90.
    const Case cases[] = {
        {"bitmap", [&](TCellGraphic& g) { g.SetBitmap(&bmp, false, haRight, vaBottom); }, 10, 6, true},
        {"image list", [](TCellGraphic& g) { g.SetImageIdx(0, haLeft, vaTop); }, 12, 9, true},
        {"data image", [](TCellGraphic& g) { g.SetDataImage(0, haLeft, vaTop); }, 12, 9, false},
        {"check box", [](TCellGraphic& g) { g.SetCheckBox(true, false, false, haLeft, vaTop); }, 15, 15, true},
        {"data check box", [](TCellGraphic& g) { g.SetCheckBox(true, true, false, haLeft, vaTop); }, 15, 15, false},
        {"tri-state", [](TCellGraphic& g) { g.SetCheckBox(cbGrayed, false, haLeft, vaTop); }, 15, 15, true},
        {"radio button", [](TCellGraphic& g) { g.SetRadioButton(true, false, haLeft, vaTop); }, 14, 14, true},
        {"rotated", [](TCellGraphic& g) { g.SetAngle(90); }, 0, 0, false},
        {"radio group", [&](TCellGraphic& g) { g.SetCellType(ctRadio); g.SetCellBitmap(&radioItems); }, 0, 0, false},
        {"progress", [](TCellGraphic& g) { g.SetCellType(ctProgress); }, 0, 0, false},
        {"xp progress", [](TCellGraphic& g) { g.SetCellType(ctXPProgress); }, 0, 0, false},
        {"range", [](TCellGraphic& g) { g.SetCellType(ctRangeIndicator); }, 0, 0, false},
        {"button", [](TCellGraphic& g) { g.SetButton(40, 20, "Go", haLeft, vaTop); }, 40, 20, true},
        {"pie", [](TCellGraphic& g) { g.SetCellType(ctProgressPie); }, 20, 20, true},
        {"shape", [](TCellGraphic& g) { g.SetCellType(ctShape); }, 26, 26, true},
        {"rating", [](TCellGraphic& g) { g.SetCellType(ctRating); g.SetCellAngle(5); }, 90, 16, false},
        {"comment", [](TCellGraphic& g) { g.SetCellType(ctComment); }, 0, 0, true},
    };
    for (const Case& c : cases) {
        c.set(f.make());
        // The results start with values other than the expected ones, the text flag even with the
        // opposite, so a result that is not written makes the case fail.
        TCellVAlign va = vaFull;
        TCellHAlign ha = haFull;
        bool text = !c.text;
        int h = -1, w = -1;
        EXPECT_NE(f.grid.GetCellGraphicInfo(1, 1, va, ha, text, h, w), nullptr) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    // The graphic's own alignment is reported.
    f.make().SetBitmap(&bmp, false, haRight, vaBottom);
    TCellVAlign va;
    TCellHAlign ha;
    bool text;
    int h, w;
    f.grid.GetCellGraphicInfo(1, 1, va, ha, text, h, w);
    EXPECT_EQ(ha, haRight);
    EXPECT_EQ(va, vaBottom);
    // Multi-image cells: side by side or stacked.
    TCellGraphic& multi = f.make();
    // The list of image numbers starts empty and gets three entries. Side by side that is 3 x 12 =
    // 36 wide and 9 high; with the Boolean off the images are stacked, 12 wide and 3 x 9 = 27
    // high.
    multi.SetMultiImage(1, 1, 0, haLeft, vaTop, nullptr);
    multi.CellBitmapAs<TIntList>()->Add(0);
    multi.CellBitmapAs<TIntList>()->Add(0);
    multi.CellBitmapAs<TIntList>()->Add(0);
    f.grid.GetCellGraphicInfo(1, 1, va, ha, text, h, w);
    EXPECT_EQ(w, 36);
    EXPECT_EQ(h, 9);
    multi.SetCellBoolean(false);
    f.grid.GetCellGraphicInfo(1, 1, va, ha, text, h, w);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 27);
}

TEST(CellGraphicInfo, CellWithoutGraphicGivesTheDefaults)
{
    Cell f;
    // Again the results start with wrong values, so the defaults below prove that they are written
    // even when there is no graphic to describe.
    TCellVAlign va = vaFull;
    TCellHAlign ha = haFull;
    bool text = false;
    int h = 5, w = 5;
    EXPECT_EQ(f.grid.GetCellGraphicInfo(2, 2, va, ha, text, h, w), nullptr);
    EXPECT_EQ(ha, haLeft);
    EXPECT_EQ(va, vaTop);
    EXPECT_TRUE(text);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // Outside the grid is no error either.
    EXPECT_EQ(f.grid.GetCellGraphicInfo(-1, 99, va, ha, text, h, w), nullptr);
    // Image kinds without images take no room.
    f.make().SetImageIdx(3, haLeft, vaTop);
    // The image list of this grid is empty, so number 3 names nothing. The graphic itself exists
    // and is returned, just with no size.
    EXPECT_NE(f.grid.GetCellGraphicInfo(1, 1, va, ha, text, h, w), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Placement: a 10 x 6 bitmap in the cell (10, 10, 110, 40); the working rectangle is one pixel in
// (XYOffset 2): (11, 11, 109, 39), 98 x 28. A text of 30 pixels counts 32.

TEST(CellGraphicPlacement, EveryAlignmentPutsTheBitmapWhereItBelongs)
{
    // The text field is the alignment of the cell's text, which matters just for the two
    // placements beside the text; left and top are the expected corner of the bitmap.
    struct Case {
        TCellHAlign ha;
        TCellVAlign va;
        TAlignment text;
        int left, top;
    };
    // Left is 11 + 1 = 12, right 109 - 1 - 10 = 98, centre 11 + (98 - 10) / 2 = 55. After a
    // left-aligned text it is 11 + 32 = 43, before a right-aligned one 109 - 32 - 10 = 67. With a
    // centred text, bitmap and text form one block of 42: it starts at 11 + (98 - 42) / 2 = 39,
    // and a bitmap after the text follows at 39 + 32 = 71. Full width starts at the rectangle's
    // own edge, 11.
    const Case cases[] = {
        {haLeft, vaTop, taLeftJustify, 12, 12},
        {haRight, vaTop, taLeftJustify, 98, 12},
        {haCenter, vaTop, taLeftJustify, 55, 12},
        {haBeforeText, vaTop, taLeftJustify, 12, 12},
        {haAfterText, vaTop, taLeftJustify, 43, 12},
        {haBeforeText, vaTop, taRightJustify, 67, 12},
        {haAfterText, vaTop, taRightJustify, 98, 12},
        {haBeforeText, vaTop, taCenter, 39, 12},
        {haAfterText, vaTop, taCenter, 71, 12},
        {haFull, vaTop, taLeftJustify, 11, 12},
        {haLeft, vaBottom, taLeftJustify, 12, 32},
        {haLeft, vaCenter, taLeftJustify, 12, 22},
        {haLeft, vaUnderText, taLeftJustify, 12, 33},
        {haLeft, vaAboveText, taLeftJustify, 12, 12},
        {haLeft, vaFull, taLeftJustify, 12, 11},
        {haRight, vaBottom, taRightJustify, 98, 32},
        {haCenter, vaCenter, taCenter, 55, 22},
    };
    Cell f;
    TBitmap bmp;
    solid(bmp, 10, 6, Ink);
    for (const Case& c : cases) {
        // Without a clean paper the box would also span the bitmap of the case before.
        f.clear();
        f.make().SetBitmap(&bmp, false, c.ha, c.va);
        f.paint(Rect(10, 10, 110, 40), c.text, 30);
        const Box k = boxOf(pixelsOf(f.paper, Ink));
        EXPECT_EQ(k.left, c.left) << int(c.ha) << "/" << int(c.va) << "/" << int(c.text);
        // Top is 11 + 1 = 12, bottom 39 - 1 - 6 = 32, centre 11 + (28 - 6) / 2 = 22. Under the
        // text the bitmap ends at the very edge, 39 - 6 = 33, and full height starts at 11.
        EXPECT_EQ(k.top, c.top) << int(c.ha) << "/" << int(c.va) << "/" << int(c.text);
        // A bitmap keeps its own size, even in the two full placements.
        EXPECT_EQ(k.right - k.left, 10);
        EXPECT_EQ(k.bottom - k.top, 6);
    }
}

TEST(CellGraphicPlacement, EveryKindWithASizeFollowsTheAlignment)
{
    Cell f;
    TColorTones tones;
    // The first two tones are equal, so the button's face and edge count as one colour and the
    // search measures the button in its full 30 x 16.
    tones.Background = {0x30A030, 0x30A030, clBlack};
    f.grid.SetColorTones(tones);
    f.grid.SetFlat(true);
    // A button that cannot be used would be drawn in the disabled tones, and the search for the
    // normal one would find nothing.
    f.editable(true);
    TBitmap bmp;
    solid(bmp, 10, 6, Ink);
    TIcon icon;
    // The icon is a 7 x 7 inked square inside a 9 x 9 picture whose rim is see-through. The ink
    // therefore starts one pixel inside the icon's place, which is what inset 1 stands for.
    solid(icon, 9, 9, 0xFF00FF);
    icon.Canvas().Brush().SetColor(Ink);
    icon.Canvas().FillRect(Rect(1, 1, 8, 8));
    f.grid.GridImages().SetSize(12, 9);
    TBitmap img;
    solid(img, 12, 9, Ink);
    f.grid.GridImages().Add(img);
    struct Kind {
        const char* name;
        std::function<void(TCellGraphic&, TCellHAlign, TCellVAlign)> set;
        int w, h;        // the graphic's size
        int inset;       // see-through rim around what is inked
        TColor colour;
    };
    const Kind kinds[] = {
        {"bitmap", [&](TCellGraphic& g, TCellHAlign ha, TCellVAlign va) { g.SetBitmap(&bmp, false, ha, va); }, 10, 6, 0, Ink},
        {"icon", [&](TCellGraphic& g, TCellHAlign ha, TCellVAlign va) { g.SetIcon(&icon, ha, va); }, 9, 9, 1, Ink},
        {"image list", [](TCellGraphic& g, TCellHAlign ha, TCellVAlign va) { g.SetImageIdx(0, ha, va); }, 12, 9, 0, Ink},
        {"button", [](TCellGraphic& g, TCellHAlign ha, TCellVAlign va) { g.SetButton(30, 16, "", ha, va); }, 30, 16, 0,
         0x30A030},
    };
    // Working rectangle (11, 11, 109, 39); a left-aligned text of 30 counts 32.
    const TCellHAlign has[] = {haLeft, haRight, haCenter, haBeforeText, haAfterText};
    // Together with the four kinds and five horizontal places this gives 80 paintings. The two
    // placements missing here, above the text and full, are covered by the bitmap test before.
    const TCellVAlign vas[] = {vaTop, vaBottom, vaCenter, vaUnderText};
    for (const Kind& k : kinds)
        for (TCellHAlign ha : has)
            for (TCellVAlign va : vas) {
                // The expected corner is worked out from the kind's size. The button of 30 x 16
                // stands at 108 - 30 = 78 when right-aligned and at 11 + (98 - 30) / 2 = 45 when
                // centred.
                const int left = ha == haLeft || ha == haBeforeText ? 12
                               : ha == haRight                      ? 108 - k.w
                               : ha == haCenter                     ? 11 + (98 - k.w) / 2
                                                                    : 43;
                // The same button has its top at 38 - 16 = 22 for bottom, 11 + (28 - 16) / 2 = 17
                // for centre and 39 - 16 = 23 for under the text.
                const int top = va == vaTop ? 12 : va == vaBottom ? 38 - k.h : va == vaCenter ? 11 + (28 - k.h) / 2 : 39 - k.h;
                f.clear();
                k.set(f.make(), ha, va);
                f.paint(Rect(10, 10, 110, 40), taLeftJustify, 30);
                const Box b = boxOf(pixelsOf(f.paper, k.colour));
                const std::string where = std::string(k.name) + " " + std::to_string(ha) + "/" + std::to_string(va);
                // The rim of the icon is not inked, so the measured box is smaller than the
                // graphic by the inset on each of its sides.
                EXPECT_EQ(b.left, left + k.inset) << where;
                EXPECT_EQ(b.top, top + k.inset) << where;
                EXPECT_EQ(b.right, left + k.w - k.inset) << where;
                EXPECT_EQ(b.bottom, top + k.h - k.inset) << where;
            }
}

TEST(CellGraphicPlacement, GraphicsLargerThanTheCellStartAtItsEdgeAndFullSpansIt)
{
    // No painting is needed here: CalcCellGraphicLayout takes the rectangle, the graphic's size,
    // both alignments and the text's alignment and width, and returns the graphic's rectangle.
    TZurIrovodUdav g;
    // Centring needs room: a graphic wider or taller than the rectangle starts one pixel in.
    EXPECT_EQ(g.CalcCellGraphicLayout(Rect(0, 0, 20, 10), 30, 15, haCenter, vaCenter, taLeftJustify, 0),
              Rect(1, 1, 31, 16));
    EXPECT_EQ(g.CalcCellGraphicLayout(Rect(5, 5, 50, 25), 8, 8, haFull, vaFull, taLeftJustify, 0),
              Rect(5, 5, 50, 25));
    // Before a centred text that leaves no room, the graphic never starts left of the cell.
    EXPECT_EQ(g.CalcCellGraphicLayout(Rect(0, 0, 40, 20), 10, 6, haBeforeText, vaTop, taCenter, 60).Left, 1);
}

TEST(CellGraphicPlacement, PaintingLeavesTheShrunkWorkingRectangle)
{
    Cell f;
    f.make().SetCellType(ctComment);
    TRect r = Rect(10, 10, 110, 40);
    TCellPaintContext c;
    // The context is filled by hand because the helper's paint works on a copy of the rectangle,
    // and this test is about how the painter changes the one it is given.
    c.CellRect = r;
    c.ACol = c.RCol = c.ARow = 1;
    c.Graphic = f.grid.GetCellGraphicInfo(1, 1, c.GraphicVA, c.GraphicHA, c.ShowText, c.GraphicHeight,
                                          c.GraphicWidth);
    f.grid.PaintCellGraphic(f.paper.Canvas(), r, c);
    // One pixel has gone from each side, and the caller sees it. Code that still needs the full
    // cell after painting has to keep a copy.
    EXPECT_EQ(r, Rect(11, 11, 109, 39));
    // The bar kinds keep the whole cell.
    f.make().SetCellType(ctProgress);
    // The rectangle was shrunk by the call before and has to be set back, or the second half would
    // start from the wrong size.
    r = Rect(10, 10, 110, 40);
    c.Graphic = f.grid.GetCellGraphicInfo(1, 1, c.GraphicVA, c.GraphicHA, c.ShowText, c.GraphicHeight,
                                          c.GraphicWidth);
    f.grid.PaintCellGraphic(f.paper.Canvas(), r, c);
    EXPECT_EQ(r, Rect(10, 10, 110, 40));
}

// ---------------------------------------------------------------------------------------------------------
// Check boxes and radio buttons (drawn style, so the box is exactly the check size)

TEST(CellGraphicCheck, PlaceFollowsTheTextAlignment)
{
    // data tells whether the box takes its state from the cell's text; tw is the width of the
    // text, 0 for a cell without one.
    struct Case {
        const char* name;
        bool data;
        TAlignment text;
        int tw;
        int left;
    };
    // Working rectangle (11, 11, 109, 39); check size 15; text of 30 counts 32.
    const Case cases[] = {
        {"left", false, taLeftJustify, 30, 12},
        {"right, before the text", false, taRightJustify, 30, 109 - 32 - 1 - 15},
        {"right data, at the edge", true, taRightJustify, 30, 109 - 1 - 15},
        {"centre before the text", false, taCenter, 30, 11 + (109 - 32 - 11) / 2 - 15},
        {"centre data", true, taCenter, 30, 11 + (109 - 15 - 11) / 2},
        {"centre without text", false, taCenter, 0, 11 + (109 - 15 - 11) / 2},
    };
    Cell f;
    f.back = 0x00FFFF;  // the box's white edges show on it
    f.editable(true);
    // This style is drawn by the grid's own code at exactly the check size, so the width of 15 can
    // be compared to the pixel.
    f.grid.ControlLook().SetControlStyle(csBorland);
    for (const Case& c : cases) {
        f.clear();
        f.make().SetCheckBox(false, c.data, false, haLeft, vaTop);
        f.paint(Rect(10, 10, 110, 40), c.text, c.tw);
        const Box k = boxOf(inked(f.paper, f.back));
        EXPECT_EQ(k.left, c.left) << c.name;
        EXPECT_EQ(k.right - k.left, 15) << c.name;
        EXPECT_EQ(k.top, 12) << c.name;
    }
    // A cell whose own vertical alignment differs from the grid's decides: bottom.
    f.clear();
    f.make().SetCheckBox(false, false, false, haLeft, vaTop);
    // The graphic asks for the top, but the text alignment passed for this cell is bottom and
    // wins: the box ends one pixel above the rectangle's lower edge, at 38.
    f.paint(1, 1, Rect(10, 10, 110, 40), taLeftJustify, 0, vtaBottom);
    EXPECT_EQ(boxOf(inked(f.paper, f.back)).bottom, 39 - 1);
}

TEST(CellGraphicCheck, DataCheckBoxIsCheckedOnlyByTheExactCheckText)
{
    Cell f;
    f.editable(true);
    f.grid.ControlLook().SetControlStyle(csBorland);
    // The check mark gets a colour found nowhere else in the box, so a single pixel of it means
    // checked.
    f.grid.ControlLook().SetColor(0x0000C0);
    // The comparison is exact: a small letter or a trailing blank does not count as checked, nor
    // does an empty text.
    const std::pair<const char*, bool> cases[] = {{"Y", true}, {"y", false}, {"Y ", false}, {"N", false}, {"", false}};
    for (auto [text, checked] : cases) {
        f.clear();
        // The graphic's own flag is false in this loop, so a mark can only come from the cell's
        // text. After the loop it is the other way round: the flag is set and the text says no.
        f.make().SetCheckBox(false, true, false, haLeft, vaTop);
        f.grid.SetCells(1, 1, text);
        f.paint();
        EXPECT_EQ(!pixelsOf(f.paper, 0x0000C0).empty(), checked) << '"' << text << '"';
    }
    // A plain check box follows its own flag, not the text.
    f.clear();
    f.make().SetCheckBox(true, false, false, haLeft, vaTop);
    f.grid.SetCells(1, 1, "N");
    f.paint();
    EXPECT_FALSE(pixelsOf(f.paper, 0x0000C0).empty());
}

TEST(CellGraphicCheck, NonEditableCellsShowTheDisabledLook)
{
    Cell f;
    f.grid.ControlLook().SetControlStyle(csBorland);
    f.make().SetCheckBox(false, false, false, haLeft, vaTop);
    f.editable(true);
    f.paint();
    // System colours have to be turned into real ones before they can be compared with pixels. The
    // disabled box shows less of the button face than this one and some of its shadow colour.
    const Pixels enabledFace = pixelsOf(f.paper, platform::ColorToRGB(clBtnFace));
    f.clear();
    f.editable(false);
    f.paint();
    EXPECT_TRUE(pixelsOf(f.paper, platform::ColorToRGB(clBtnFace)).size() < enabledFace.size());
    EXPECT_FALSE(pixelsOf(f.paper, platform::ColorToRGB(clBtnShadow)).empty());
    // The tri-state box shows its grayed state from its own value.
    f.editable(true);
    f.grid.ControlLook().SetControlStyle(csClassic);
    f.clear();
    // This form takes a state instead of a flag. Two states are painted in the same place, so the
    // inked positions can differ just by the mark inside the box.
    f.make().SetCheckBox(cbChecked, false, haLeft, vaTop);
    f.paint();
    const Pixels checked = inked(f.paper);
    f.clear();
    f.make().SetCheckBox(cbUnchecked, false, haLeft, vaTop);
    f.paint();
    EXPECT_NE(inked(f.paper), checked);
}

TEST(CellGraphicCheck, RadioButtonIsOneRadioOfRadioSizeMovedByTheOffset)
{
    Cell f;
    f.editable(true);
    f.grid.ControlLook().SetControlStyle(csClassic);
    f.make().SetRadioButton(false, false, haLeft, vaTop);
    f.paint();
    // The unchecked button is measured first, as its ring gives the size and place without the
    // dot.
    const Box off = boxOf(inked(f.paper));
    ASSERT_FALSE(off.empty());
    // Left at 12 + XYOffset.X, within a 10-pixel square.
    EXPECT_GE(off.left, 14);
    EXPECT_LE(off.right, 14 + 12);
    EXPECT_LE(off.bottom - off.top, 12);
    f.clear();
    f.make().SetRadioButton(true, false, haLeft, vaTop);
    f.paint();
    EXPECT_GT(inked(f.paper).size(), 0u);
    // A second fixture paints the unchecked button under the same settings, so a difference
    // between the two pixel sets comes from the state alone.
    EXPECT_NE(inked(f.paper), [&] {
        Cell g;
        g.editable(true);
        g.grid.ControlLook().SetControlStyle(csClassic);
        g.make().SetRadioButton(false, false, haLeft, vaTop);
        g.paint();
        return inked(g.paper);
    }());
}

// ---------------------------------------------------------------------------------------------------------
// Progress kinds

TEST(CellGraphicProgress, ClassicBarFillsItsShareAndNeverBeyond)
{
    Cell f;
    const TColor fill = 0x00A000, empty = 0xF0F0F0;
    // Paints the bar for one cell text and returns the box of its filled part. Both colours are
    // set on the graphic, so the search for the fill cannot hit anything else.
    auto filled = [&](const char* value) {
        f.clear();
        TCellGraphic& g = f.make();
        g.SetCellType(ctProgress);
        // For a bar, the slots for bitmap and icon carry colours: the first is the filled part,
        // the second the rest.
        g.SetCellBitmap(fill);
        g.SetCellIcon(empty);
        f.grid.SetCells(1, 1, value);
        f.paint();
        return boxOf(pixelsOf(f.paper, fill));
    };
    const Box half = filled("50");
    const Box full = filled("100");
    const Box over = filled("250");
    const Box none = filled("-20");
    // Guards the checks below: with no bar at all, an empty box would make some of them pass.
    ASSERT_FALSE(full.empty());
    // Half of the full width, give or take 2 pixels for rounding. 250 must end exactly where 100
    // ends, and -20 must fill nothing.
    EXPECT_NEAR(half.right - half.left, (full.right - full.left) / 2.0, 2);
    EXPECT_EQ(over.right, full.right);
    EXPECT_TRUE(none.empty());
    // The bar keeps inside the cell less the margins.
    EXPECT_GE(full.left, 10 + 2);
    EXPECT_LE(full.right, 110 - 2);
}

TEST(CellGraphicProgress, ClassicBarWithAnEmptyRangeDoesNotDivide)
{
    Cell f;
    TCellGraphic& g = f.make();
    g.SetCellType(ctProgress);
    g.SetCellBitmap(TColor(0x00A000));
    g.SetCellIcon(TColor(0xF0F0F0));
    // With the Boolean set, the bar measures the value against its own limits, from ErrFrom to
    // ErrLen. Here both are 5, so the share would be a division by zero.
    g.SetCellBoolean(true);
    g.SetCellErrFrom(5);
    g.SetCellErrLen(5);
    g.SetCellText("%d");
    f.grid.SetCells(1, 1, "5");
    f.paint();
    const size_t reached = pixelsOf(f.paper, 0x00A000).size();
    f.clear();
    f.grid.SetCells(1, 1, "4");
    f.paint();
    // The value 5 reaches the limit and counts as complete, while 4 lies below it and fills
    // nothing.
    EXPECT_GT(reached, 0u);
    EXPECT_EQ(pixelsOf(f.paper, 0x00A000).size(), 0u);
}

// An appearance with nothing but flat bars: no border, percentage, gradient or stacking, and one
// colour for all four levels. The width of the bar can then be measured with a single colour,
// whichever level the value falls in.
struct XPFixture : Cell {
    XPFixture()
    {
        TGridProgressAppearance& a = grid.ProgressAppearance();
        a.SetShowBorder(false);
        a.SetShowPercentage(false);
        a.SetShowGradient(false);
        a.SetStacked(false);
        a.SetUnCompleteColor(clWhite);
        a.SetLevel0Color(0x00B000);
        a.SetLevel1Color(0x00B000);
        a.SetLevel2Color(0x00B000);
        a.SetLevel3Color(0x00B000);
        a.SetLevel0ColorTo(0x00B000);
        a.SetLevel1ColorTo(0x00B000);
        a.SetLevel2ColorTo(0x00B000);
        a.SetLevel3ColorTo(0x00B000);
    }
    // Returns the width of the filled part in pixels, 0 if nothing is filled. ErrFrom takes the
    // minimum and ErrLen the maximum itself, not the distance between them.
    int bar(int min, int max, const char* value)
    {
        clear();
        TCellGraphic& g = make();
        g.SetCellType(ctXPProgress);
        g.SetCellErrFrom(min);
        g.SetCellErrLen(max);
        grid.SetCells(1, 1, value);
        paint();
        const Box k = boxOf(pixelsOf(paper, 0x00B000));
        return k.empty() ? 0 : k.right - k.left;
    }
};

TEST(CellGraphicProgress, XPBarShowsTheShareOfItsRange)
{
    XPFixture f;
    // The full width is measured and not assumed, and serves as the yardstick for the other
    // values. It must be more than 80 of the cell's 100 pixels to be of use as one.
    const int full = f.bar(10, 20, "20");
    ASSERT_GT(full, 80);
    EXPECT_EQ(f.bar(10, 20, "10"), 0);               // minimum: 0 percent
    // 15 lies 5 into a range of 10, so half of the bar is filled.
    EXPECT_NEAR(f.bar(10, 20, "15"), full / 2.0, 2); // half way
    EXPECT_EQ(f.bar(10, 20, "30"), full);            // beyond the maximum stays full
    // ... and its text tells the percentage over 100, not 100 again.
    f.grid.ProgressAppearance().SetShowPercentage(true);
    f.grid.ProgressAppearance().SetCompleteFontColor(clBlack);
    f.bar(10, 20, "20");
    // A deep copy is needed, since the next call paints on the same paper.
    const QImage hundred = f.paper.Image().copy();
    f.bar(10, 20, "30");
    EXPECT_NE(f.paper.Image(), hundred) << "200% reads as 100%";
    // The text is switched off again because its pixels would cover part of the bar and disturb
    // the widths measured next.
    f.grid.ProgressAppearance().SetShowPercentage(false);
    // Below the minimum is no progress (not the distance to it).
    EXPECT_EQ(f.bar(10, 20, "0"), 0);
    // A reversed range counts from its minimum too.
    EXPECT_EQ(f.bar(20, 10, "20"), 0);
    // From 20 down to 10 both the way covered and the range are negative: (10 - 20) / (10 - 20) is
    // the full bar, while 20 itself is no progress.
    EXPECT_EQ(f.bar(20, 10, "10"), full);
    // An empty range does not divide: complete once reached.
    EXPECT_EQ(f.bar(7, 7, "6"), 0);
    // From 7 to 7 there is no range to divide by, so reaching the value decides: 6 is nothing, 7
    // is full.
    EXPECT_EQ(f.bar(7, 7, "7"), full);
}

TEST(CellGraphicProgress, PieAndRangeIndicatorKeepTheirLimits)
{
    Cell f;
    // The pie's percentage is kept in the angle slot and its colour in the bitmap slot. The pixels
    // themselves are returned, so two pies can be compared exactly.
    auto pie = [&](int percent) {
        f.clear();
        TCellGraphic& g = f.make();
        g.SetCellType(ctProgressPie);
        g.SetCellBitmap(TColor(0x0000D0));
        g.SetCellAngle(percent);
        f.paint();
        return pixelsOf(f.paper, 0x0000D0);
    };
    const Pixels full = pie(100);
    EXPECT_FALSE(full.empty());
    // Values beyond the limits must give the same pixels as the limits, not just a similar amount:
    // 400 like 100, and -50 like 0.
    EXPECT_EQ(pie(400), full);
    EXPECT_EQ(pie(-50), pie(0));
    EXPECT_LT(pie(25).size(), pie(75).size());
    // The pie is 20 x 20 at the graphic's place.
    const Box k = boxOf(full);
    EXPECT_LE(k.right - k.left, 20);
    EXPECT_GE(k.left, 12);

    // A range indicator without range draws nothing; with one it draws a bar.
    auto range = [&](int r, const char* value) {
        f.clear();
        TCellGraphic& g = f.make();
        g.SetCellType(ctRangeIndicator);
        g.SetCellIndex(r);
        g.SetCellBitmap(TColor(0x0000D0));
        g.SetCellIcon(TColor(0x00D000));
        f.grid.SetCells(1, 1, value);
        f.paint();
        return inked(f.paper);
    };
    // A range of 0 would have to be divided by, so nothing is drawn. With a range of 10, both 5
    // and -5 give a bar.
    EXPECT_TRUE(range(0, "5").empty());
    EXPECT_FALSE(range(10, "5").empty());
    EXPECT_FALSE(range(10, "-5").empty());

    // With its Boolean set the value, limited to the range, stands over the bar in the font colour.
    auto shown = [&](bool show, const char* value) {
        f.clear();
        TCellGraphic& g = f.make();
        g.SetCellType(ctRangeIndicator);
        g.SetCellIndex(10);
        g.SetCellBoolean(show);
        g.SetCellBitmap(TColor(0x0000D0));
        g.SetCellIcon(TColor(0x00D000));
        f.grid.SetCells(1, 1, value);
        // The number is drawn in the font colour of the canvas, which must differ from both bar
        // colours to be told from them.
        f.paper.Canvas().Font().SetColor(clBlack);
        f.paint();
        // What is neither paper nor bar: the text.
        Pixels text = inked(f.paper);
        // Taking both bar colours out of the ink leaves the digits, including their blended edge
        // pixels.
        for (TColor bar : {TColor(0x0000D0), TColor(0x00D000)})
            for (const auto& p : pixelsOf(f.paper, bar)) text.erase(p);
        return text;
    };
    EXPECT_TRUE(shown(false, "5").empty()) << "no value without the Boolean";
    const Pixels five = shown(true, "5");
    EXPECT_GT(five.size(), 5u);
    const Box one = boxOf(five);
    EXPECT_LT(one.right - one.left, 20) << "one digit";
    const Box limited = boxOf(shown(true, "-99"));
    // The text of the cell is -99, but the range is 10, so the number shown is -10. With its sign
    // and two digits it is wider than the single 5.
    EXPECT_GT(limited.right - limited.left, one.right - one.left) << "-99 shows as -10";
}

// ---------------------------------------------------------------------------------------------------------
// Comments, shapes, ratings

TEST(CellGraphicComment, TriangleAtTheTopRightCornerOrNothing)
{
    Cell f;
    TCellGraphic& g = f.make();
    g.SetCellType(ctComment);
    // clNone as the graphic's own colour means that the grid's comment colour is used, which the
    // search below expects to be red.
    g.SetCellIndex(int(clNone));
    f.paint();
    const Pixels red = pixelsOf(f.paper, 0x0000FF);
    const Box k = boxOf(red);
    // Right is exclusive, so the triangle's last pixel column is 108 and one column stays free
    // before the cell's edge at 110. The top row is the cell's own first row.
    EXPECT_EQ(k.right, 110 - 1);
    EXPECT_EQ(k.top, 10);
    EXPECT_GE(k.left, 110 - 7);
    EXPECT_LE(k.bottom, 10 + 6);
    // Nothing but the triangle is inked; the text of a comment cell is not this step's work.
    EXPECT_EQ(inked(f.paper), red);
    // Its own colour wins.
    f.clear();
    g.SetCellIndex(0x00C000);
    f.paint();
    // The same positions in another colour: the graphic's colour changes the paint, not the shape.
    EXPECT_EQ(pixelsOf(f.paper, 0x00C000), red);
    // No comment colour: no triangle.
    f.clear();
    // The graphic still has its own green colour here, yet nothing may be drawn. A grid comment
    // colour of clNone switches the mark off for cells with their own colour too.
    f.grid.ControlLook().SetCommentColor(clNone);
    f.paint();
    EXPECT_TRUE(inked(f.paper).empty());
}

TEST(CellGraphicShape, ShapeFillsItsSquareAndUnknownShapesDrawNothing)
{
    Cell f;
    TCellGraphic& g = f.make();
    g.SetCellType(ctShape);
    // For a shape, the angle slot holds the kind of shape and the index slot the colour that fills
    // it.
    g.SetCellAngle(csRectangle);
    g.SetCellIndex(0x00C0C0);
    g.SetCellBitmap(TColor(0x404040));
    f.paint();
    // Row height 30 less 2 x 2: a 26-pixel square at (12, 12).
    const Box k = boxOf(inked(f.paper));
    EXPECT_GE(k.left, 12);
    EXPECT_GE(k.top, 12);
    EXPECT_LE(k.right, 12 + 26);
    EXPECT_LE(k.bottom, 12 + 26);
    // The shape must use most of its square; 20 of the 26 pixels leaves room for a margin inside
    // it.
    EXPECT_GE(k.right - k.left, 20);
    EXPECT_FALSE(pixelsOf(f.paper, 0x00C0C0).empty());
    f.clear();
    // No shape has this number. The painter has to skip it without drawing, rather than fall back
    // to some other shape.
    g.SetCellAngle(200);
    f.paint();
    EXPECT_TRUE(inked(f.paper).empty());
}

TEST(CellGraphicRating, HalfStarsRoundDownToTheHalf)
{
    Cell f;
    f.paper.SetSize(200, 60);
    const TColor lit = 0x00C0FF, unlit = 0xC0C0C0;
    // Counts the lit pixels of each star. The value comes from the cell's text, the number of
    // stars from the angle slot, and the two colours from the index and bitmap slots.
    auto litPerStar = [&](const char* value) {
        makeBitmap(f.paper, 200, 60);
        TCellGraphic& g = f.make();
        g.SetCellType(ctRating);
        g.SetCellAngle(5);
        g.SetCellIndex(int(lit));
        g.SetCellBitmap(unlit);
        g.SetCellHAlign(haLeft);
        f.grid.SetCells(1, 1, value);
        f.paint(Rect(10, 10, 190, 40));
        std::vector<size_t> n;
        // The stars stand 18 pixels apart from x = 12, so star i covers 12 + 18 i up to 30 + 18 i.
        // The third one is counted from 48 to 66.
        for (int i = 0; i < 5; ++i) n.push_back(pixelsOf(f.paper, lit, Rect(12 + 18 * i, 0, 12 + 18 * i + 18, 60)).size());
        return n;
    };
    // 2.7 rounds down to 2.5: two full stars, a third that is lit in part, and two unlit ones.
    const auto n = litPerStar("2.7");
    // The first star must show a fair number of lit pixels, since it is the measure for a full
    // star in the checks that follow.
    ASSERT_GT(n[0], 20u);
    EXPECT_EQ(n[1], n[0]);
    EXPECT_GT(n[2], 0u);
    EXPECT_LT(n[2], n[0]);
    EXPECT_EQ(n[3], 0u);
    EXPECT_EQ(n[4], 0u);
    // 2.2 rounds down to 2: no half star.
    const auto m = litPerStar("2.2");
    EXPECT_EQ(m[2], 0u);
    // Above the scale every star is lit, below zero none.
    EXPECT_EQ(litPerStar("9")[4], n[0]);
    EXPECT_EQ(litPerStar("-3")[0], 0u);
}

// ---------------------------------------------------------------------------------------------------------
// Buttons and expand cells

TEST(CellGraphicButton, StoresItsOffsetAndShowsEachState)
{
    Cell f;
    f.editable(true);
    TCellGraphic& g = f.make();
    g.SetButton(40, 20, "Go", haRight, vaBottom);
    f.paint();
    // haRight ends at 108, vaBottom at 38: offset (58, 18) from the cell's corner (10, 10).
    const int offset = static_cast<int>(std::lround(g.CellValue()));
    EXPECT_EQ(offset & 0xFFFF, 108 - 40 - 10);
    EXPECT_EQ(offset >> 16, 38 - 20 - 10);
    const Box k = boxOf(inked(f.paper));
    EXPECT_EQ(k.left, 68);
    // The painted button agrees with the stored offset: 10 + 58 = 68 on the left, and 68 + 40 =
    // 108 on the right.
    EXPECT_EQ(k.right, 108);
    EXPECT_EQ(k.bottom, 38);
    const Pixels normal = inked(f.paper);

    f.clear();
    // The Boolean of a button graphic means pressed. The pressed look inks other positions than
    // the normal one.
    g.SetCellBoolean(true);
    f.paint();
    EXPECT_NE(inked(f.paper), normal);

    // A button larger than its cell starts left of and above it: the stored offset stays at 0, never negative.
    f.clear();
    TCellGraphic& huge = f.make();
    // Aligned right and bottom, this size would start far left of and above the cell. Negative
    // distances would spoil the two packed halves, so both are held at 0.
    huge.SetButton(0xFFFF, 0xFFFF, "Big", haRight, vaBottom);
    f.paint();
    EXPECT_EQ(huge.CellValue(), 0.0);
}

TEST(CellGraphicButton, ToneKindShowsNormalHotDownAndDisabled)
{
    Cell f;
    TColorTones tones;
    // Each tone set lists the face first and the text colour third; the four sets differ in their
    // faces, so one pixel of the face tells the state.
    tones.Background = {0xF0F0F0, 0x808080, 0x00A000};
    tones.Hover = {0xE0E0FF, 0x808080, 0xA00000};
    tones.Selected = {0xC0C0FF, 0x808080, 0x0000A0};
    tones.Disabled = {0xE0E0E0, 0xC0C0C0, 0x909090};
    f.grid.SetColorTones(tones);
    // The tones of this test take effect on a flat grid, so this setting goes together with
    // SetColorTones.
    f.grid.SetFlat(true);
    struct Case {
        const char* name;
        bool editable, down, hot, noDisabledLook;
        TColor face;
    };
    // The order of precedence is what matters here: a pressed button under the mouse shows the
    // pressed tone, not the hot one. A cell that cannot be edited shows the disabled tone, unless
    // that look is turned off, when it is painted as normal.
    const Case cases[] = {
        {"normal", true, false, false, false, 0xF0F0F0},
        {"hot", true, false, true, false, 0xE0E0FF},
        {"down", true, true, false, false, 0xC0C0FF},
        {"down beats hot", true, true, true, false, 0xC0C0FF},
        {"disabled", false, false, false, false, 0xE0E0E0},
        {"disabled look off", false, false, false, true, 0xF0F0F0},
    };
    for (const Case& c : cases) {
        f.clear();
        f.editable(c.editable);
        f.grid.ControlLook().SetNoDisabledButtonLook(c.noDisabledLook);
        // The cell (-1, -1) exists nowhere in the grid, so it stands for no hot button.
        f.grid.SetHotButtonCell(c.hot ? TPoint{1, 1} : TPoint{-1, -1});
        TCellGraphic& g = f.make();
        g.SetButton(40, 20, "", haLeft, vaTop);
        g.SetCellBoolean(c.down);
        f.paint();
        // The face fills the button inside its border.
        EXPECT_EQ(f.paper.Pixel(30, 20), c.face) << c.name;
    }
    // The hot look is only for the hot cell.
    f.clear();
    f.editable(true);
    f.grid.ControlLook().SetNoDisabledButtonLook(false);
    // The hot cell is (2, 1) while (1, 1) is painted, so its button has to keep the normal face.
    f.grid.SetHotButtonCell(TPoint{2, 1});
    f.make().SetButton(40, 20, "", haLeft, vaTop);
    f.paint();
    EXPECT_EQ(f.paper.Pixel(30, 20), TColor(0xF0F0F0));
}

TEST(CellGraphicButton, ToneKindCaptionTakesTheStateTextColour)
{
    Cell f;
    f.editable(true);
    TColorTones tones;
    tones.Background = {0xF0F0F0, 0x808080, 0x00A000};
    tones.Hover = {0xE0E0FF, 0x808080, 0xA00000};
    tones.Selected = {0xC0C0FF, 0x808080, 0x0000A0};
    tones.Disabled = {0xE0E0E0, 0xC0C0C0, 0x909090};
    f.grid.SetColorTones(tones);
    f.grid.SetFlat(true);
    TCellGraphic& g = f.make();
    // The search is for the pure text colour, so some pixels of the caption have to be painted in
    // it unblended; three broad letters offer plenty.
    g.SetButton(80, 24, "WWW", haLeft, vaTop);
    f.paint();
    EXPECT_FALSE(pixelsOf(f.paper, 0x00A000).empty());
    f.clear();
    g.SetCellBoolean(true);
    f.paint();
    EXPECT_FALSE(pixelsOf(f.paper, 0x0000A0).empty());
    // The pressed caption must replace the normal text colour altogether and not be drawn over it.
    EXPECT_TRUE(pixelsOf(f.paper, 0x00A000).empty());
}

TEST(CellGraphicButton, BitButtonGlyphSitsThreeInAndTheCaptionAfterIt)
{
    Cell f;
    f.editable(true);
    TBitmap glyph;
    solid(glyph, 8, 8, 0x0000FF);
    // Just one corner pixel becomes see-through. The rest of the first row and column stays red,
    // so the measured box still starts at the glyph's real edge.
    glyph.Canvas().SetPixels(0, 0, 0xFF00FF);  // corner colour is see-through
    TCellGraphic& g = f.make();
    g.SetBitButton(70, 24, "", &glyph, haLeft, vaTop);
    f.paint();
    // Without caption the glyph is centred in the 70-pixel button at x = 12.
    Box k = boxOf(pixelsOf(f.paper, 0x0000FF));
    // Without caption: 12 + 62 / 2 = 43 across and 12 + 16 / 2 = 20 down.
    EXPECT_EQ(k.left, 12 + (70 - 8) / 2);
    EXPECT_EQ(k.top, 12 + (24 - 8) / 2);
    f.clear();
    g.SetCellText("Ok");
    f.paint();
    k = boxOf(pixelsOf(f.paper, 0x0000FF));
    // A caption moves the glyph from the middle to 3 pixels from the button's left edge, at 15, so
    // that the text finds room after it.
    EXPECT_EQ(k.left, 12 + 3);
}

TEST(CellGraphicButton, ExpandChevronPointsByItsState)
{
    Cell f;
    TCellGraphic& g = f.make();
    g.SetCellType(ctExpand);
    // The state of an expand cell is kept in its variant value. With false the tip lies at (102,
    // 19) and points down; with true it lies at (102, 16) and points up.
    g.SetCellVar(false);
    f.paint();
    // Working rectangle (11, 11, 109, 39): the chevron's tip (Right - 7, Top + 8) points down.
    EXPECT_EQ(f.paper.Pixel(109 - 7, 11 + 8), clBlack);
    // The other tip position has to be free, which tells the two directions apart.
    EXPECT_NE(f.paper.Pixel(109 - 7, 11 + 5), clBlack);
    f.clear();
    g.SetCellVar(true);
    f.paint();
    EXPECT_EQ(f.paper.Pixel(109 - 7, 11 + 5), clBlack);
    EXPECT_NE(f.paper.Pixel(109 - 7, 11 + 8), clBlack);
    // The button is the 13 x 13 square at the top-right.
    const Box k = boxOf(inked(f.paper));
    EXPECT_EQ(k.right, 109);
    EXPECT_EQ(k.top, 11);
    // The square takes no margin: it ends at the working rectangle's right edge and starts at 109
    // - 13 = 96.
    EXPECT_EQ(k.left, 109 - 13);
}

// ---------------------------------------------------------------------------------------------------------
// Nodes

TEST(CellGraphicNode, FlatBoxShowsPlusWhenContractedAndTheGlyphsComeFromResources)
{
    Cell f;
    f.grid.CellNode().SetNodeType(cnFlat);
    f.grid.CellNode().SetNodeColor(0x800000);
    TCellGraphic& g = f.make(0, 1);
    g.SetCellType(ctNode);
    // Making the graphic has already given the cell its properties object, so the level can be set
    // on it directly.
    f.grid.GridObjects(0, 1)->SetNodeLevel(1);
    // Paints the node in column 0 and returns the pixels of the node colour. The Boolean set to
    // true means contracted.
    auto node = [&](bool contracted) {
        f.clear();
        g.SetCellBoolean(contracted);
        f.paint(0, 1, Rect(10, 10, 110, 40));
        return pixelsOf(f.paper, 0x800000);
    };
    const Pixels expanded = node(false), contracted = node(true);
    // An 8 x 8 box at indent - NodeIndent / 2 - 4 + 4 from the cell's left, centred in 30 pixels.
    const int left = 10 + f.grid.CellNode().NodeIndent() - f.grid.CellNode().NodeIndent() / 2 - 4 + 4;
    const Box k = boxOf(expanded);
    EXPECT_EQ(k.left, left);
    EXPECT_EQ(k.right - k.left, 8);
    EXPECT_EQ(k.top, 10 + (30 - 8) / 2);
    // The horizontal bar through the middle is there in both states. The vertical one, tested two
    // pixels higher, belongs to the contracted node.
    EXPECT_TRUE(expanded.contains({left + 4, k.top + 4}));        // minus
    EXPECT_FALSE(expanded.contains({left + 4, k.top + 2}));       // no plus bar
    EXPECT_TRUE(contracted.contains({left + 4, k.top + 2}));      // plus bar
    // A frame only: inside it the cell shows through, whatever the node colour.
    f.grid.CellNode().SetColor(0x00C000);
    node(true);
    EXPECT_TRUE(pixelsOf(f.paper, 0x00C000).empty());
    EXPECT_EQ(f.paper.Pixel(left + 2, k.top + 2), Paper);
    // A deeper level moves the box right by one indent.
    f.grid.GridObjects(0, 1)->SetNodeLevel(2);
    // The level decides the indent, so level 2 stands exactly one NodeIndent further right than
    // level 1.
    EXPECT_EQ(boxOf(node(false)).left, left + f.grid.CellNode().NodeIndent());
    f.grid.GridObjects(0, 1)->SetNodeLevel(1);

    // These two node types draw pictures from the resources instead of a box. The checks make sure
    // that both pictures of a pair load, at 16 pixels for the leaf and 9 for the other type.
    for (auto [type, open, closed] : {std::tuple{cnLeaf, "ASGLEAFOPEN", "ASGLEAFCLOSE"}, {cnXP, "XPNODEO", "XPNODEC"}}) {
        f.grid.CellNode().SetNodeType(type);
        TBitmap o, c;
        o.LoadFromResourceName(open);
        c.LoadFromResourceName(closed);
        EXPECT_EQ(o.Width(), type == cnLeaf ? 16 : 9);
        EXPECT_EQ(c.Height(), type == cnLeaf ? 16 : 9);
        f.clear();
        g.SetCellBoolean(false);
        f.paint(0, 1, Rect(10, 10, 110, 40));
        const Pixels a = inked(f.paper);
        const Pixels aDark = pixelsOf(f.paper, clBlack);
        f.clear();
        g.SetCellBoolean(true);
        f.paint(0, 1, Rect(10, 10, 110, 40));
        const Pixels b = inked(f.paper);
        EXPECT_FALSE(a.empty()) << open;
        // Two glyphs may cover the same positions and differ just in their inner drawing. The
        // positions are therefore compared first and the black pixels as a second sign.
        EXPECT_TRUE(a != b || aDark != pixelsOf(f.paper, clBlack)) << open;
        EXPECT_LE(boxOf(a).right - boxOf(a).left, type == cnLeaf ? 16 : 9);
    }
}

TEST(CellGraphicNode, TreeLinesJoinIndentedRows)
{
    Cell f;
    f.grid.CellNode().SetNodeType(cnFlat);
    f.grid.CellNode().SetShowTree(true);
    f.grid.CellNode().SetTreeColor(0x00A0A0);
    TCellGraphic& g = f.make(0, 1);
    g.SetCellType(ctNode);
    f.grid.GridObjects(0, 1)->SetNodeLevel(1);
    f.paint(0, 1, Rect(10, 10, 110, 40));
    // A tree line joins a row to a deeper one below it. Row 2 has no properties and so no level
    // yet.
    EXPECT_TRUE(pixelsOf(f.paper, 0x00A0A0).empty()) << "no deeper row follows";
    // No graphic was made for (0, 2), so its properties object has to be created first. It is
    // handed over as a unique_ptr, which makes the grid its owner.
    f.grid.SetGridObjects(0, 2, std::make_unique<TCellProperties>(&f.grid, 0, 2));
    f.grid.GridObjects(0, 2)->SetNodeLevel(2);
    f.clear();
    f.paint(0, 1, Rect(10, 10, 110, 40));
    const Box k = boxOf(pixelsOf(f.paper, 0x00A0A0));
    ASSERT_FALSE(k.empty());
    // The line has to reach the cell's last pixel row, or a gap would show between it and the line
    // of the next row. It starts near the middle, 10 + 15 = 25, beside the node box.
    EXPECT_EQ(k.bottom, 40);      // down to the next row
    EXPECT_GE(k.top, 10 + 14);    // from the middle
    // The node's own line is drawn in a fixed column too (a data row); a fixed row has none.
    f.grid.SetLook(glXP);
    // With one fixed row, row 1 is a data row that merely lies in a fixed column; with two it is a
    // fixed row itself. The draw state is gdFixed in both runs, so the painter cannot go by the
    // state alone and has to look at the row.
    for (const int fixedRows : {1, 2}) {
        f.grid.SetFixedRows(fixedRows);
        f.clear();
        f.paint(0, 1, Rect(10, 10, 110, 40), taLeftJustify, 0, vtaTop, TGridDrawState{gdFixed});
        const Pixels line = pixelsOf(f.paper, 0x00A0A0);
        if (fixedRows == 2) {
            EXPECT_TRUE(line.empty()) << "fixed row";
            continue;
        }
        // The line stays in the same pixel column as in the plain cell, so the lines of fixed and
        // normal cells meet.
        EXPECT_EQ(boxOf(line).left, k.left) << "fixed column";
        EXPECT_EQ(boxOf(line).bottom, 40);
    }
}

TEST(CellGraphicNode, GlyphSeeThroughPixelsTakeTheCellsBackground)
{
    Cell f;
    f.grid.CellNode().SetNodeType(cnLeaf);
    f.grid.SetSelectionColor(0x00C0FF);
    TCellGraphic& g = f.make(0, 1);
    g.SetCellType(ctNode);
    f.grid.GridObjects(0, 1)->SetNodeLevel(1);
    // The see-through pixels of the glyph have to be filled with the background of the cell. For a
    // cell that is not selected, this is the colour of the canvas brush.
    f.paper.Canvas().Brush().SetColor(0xE0F0E0);
    f.paint(0, 1, Rect(10, 10, 110, 40));
    EXPECT_FALSE(pixelsOf(f.paper, 0xE0F0E0).empty()) << "the canvas brush";
    f.clear();
    f.paint(0, 1, Rect(10, 10, 110, 40), taLeftJustify, 0, vtaTop, TGridDrawState{gdSelected});
    EXPECT_FALSE(pixelsOf(f.paper, 0x00C0FF).empty()) << "selected";
    // A marked row of a disjunct row selection counts as selected; a row outside the flags is no error.
    f.grid.MouseActions().SetDisjunctRowSelect(true);
    auto o = f.grid.Options();
    o.Include(Grids::goRowSelect);
    f.grid.SetOptions(o);
    f.grid.SetRowSelect(1, true);
    f.clear();
    // No state is passed here, so the selection colour can come only from the mark set on row 1.
    f.paint(0, 1, Rect(10, 10, 110, 40));
    EXPECT_FALSE(pixelsOf(f.paper, 0x00C0FF).empty()) << "marked row";
    TCellPaintContext c;
    c.ACol = c.RCol = 0;
    c.ARow = 1;
    // The grid has 6 rows. The row used to look up the mark is far outside, while the painted cell
    // itself is valid, so the lookup has to check its range before it reads.
    c.SelRow = 1000;
    c.CellRect = Rect(10, 10, 110, 40);
    c.Graphic = &g;
    TRect r = c.CellRect;
    EXPECT_NO_THROW(f.grid.PaintCellGraphic(f.paper.Canvas(), r, c));
}

TEST(CellGraphicNode, ContractedNodeDrawsNoLineDownToAShallowerRow)
{
    Cell f;
    f.grid.CellNode().SetNodeType(cnFlat);
    f.grid.CellNode().SetShowTree(true);
    f.grid.CellNode().SetTreeColor(0x00A0A0);
    TCellGraphic& g = f.make(0, 2);
    g.SetCellType(ctNode);
    // The node is at level 2 and the row after it at level 1, so the line down leads to a row that
    // is less deep.
    f.grid.GridObjects(0, 2)->SetNodeLevel(2);
    f.grid.SetGridObjects(0, 3, std::make_unique<TCellProperties>(&f.grid, 0, 3));
    f.grid.GridObjects(0, 3)->SetNodeLevel(1);
    // Counts tree-coloured pixels in rows 26 to 39, the part of the cell below its middle. The
    // line that leads sideways to the node lies above this band and is not counted.
    auto below = [&](bool contracted) {
        f.clear();
        g.SetCellBoolean(contracted);
        f.paint(0, 2, Rect(10, 10, 110, 40));
        return pixelsOf(f.paper, 0x00A0A0, Rect(0, 26, 160, 40)).size();
    };
    EXPECT_GT(below(false), 0u);
    // Contracted, the node has nothing open beneath it that the line could join, so the lower half
    // stays free.
    EXPECT_EQ(below(true), 0u);
}

// ---------------------------------------------------------------------------------------------------------
// Images, rotated text, interfaced cells

TEST(CellGraphicImages, ImagesDrawByNumberAndOutOfRangeDrawsNothing)
{
    Cell f;
    f.grid.GridImages().SetSize(8, 8);
    // One colour per image, so the colour found on the paper tells which number was drawn.
    const TColor colours[] = {0x0000C0, 0x00C000, 0xC00000};
    for (TColor c : colours) {
        TBitmap b;
        solid(b, 8, 8, c);
        f.grid.GridImages().Add(b);
    }
    f.make().SetImageIdx(1, haLeft, vaTop);
    f.paint();
    EXPECT_EQ(boxOf(pixelsOf(f.paper, 0x00C000)).left, 12);
    // All ink belongs to this one image, so no other image was drawn along with it.
    EXPECT_EQ(inked(f.paper), pixelsOf(f.paper, 0x00C000));
    f.clear();
    // Three images are loaded, with numbers 0 to 2, so 7 lies outside.
    f.make().SetImageIdx(7, haLeft, vaTop);
    f.paint();
    EXPECT_TRUE(inked(f.paper).empty());
    // Data image: the cell's number names the image; the stored index plays no part.
    f.clear();
    f.make().SetDataImage(1, haLeft, vaTop);
    f.grid.SetCells(1, 1, "2");
    f.paint();
    EXPECT_FALSE(pixelsOf(f.paper, 0xC00000).empty());
    EXPECT_EQ(inked(f.paper), pixelsOf(f.paper, 0xC00000));
    // Three ways to name no image: a negative number, the first number past the end, and a text
    // that is not a number. None of them may raise an error or draw anything.
    for (const char* none : {"-9", "3", "abc"}) {
        f.clear();
        f.grid.SetCells(1, 1, none);
        EXPECT_NO_THROW(f.paint()) << none;
        EXPECT_TRUE(inked(f.paper).empty()) << none;
    }
    // Several images side by side, then stacked.
    f.clear();
    TCellGraphic& m = f.make();
    m.SetMultiImage(1, 1, 0, haLeft, vaTop, nullptr);
    // The order of the list is the order of drawing: image 2 at 12, then image 0 at 12 + 8 = 20.
    // Stacked, image 0 moves to the same distance below, at 20 from the top.
    m.CellBitmapAs<TIntList>()->Add(2);
    m.CellBitmapAs<TIntList>()->Add(0);
    f.paint();
    EXPECT_EQ(boxOf(pixelsOf(f.paper, 0xC00000)).left, 12);
    EXPECT_EQ(boxOf(pixelsOf(f.paper, 0x0000C0)).left, 20);
    f.clear();
    m.SetCellBoolean(false);
    f.paint();
    EXPECT_EQ(boxOf(pixelsOf(f.paper, 0x0000C0)).top, 20);
}

TEST(CellGraphicRotated, TextTurnsByTheAngleAndStaysInTheCell)
{
    Cell f;
    f.paper.SetSize(160, 140);
    // Paints the same text at one angle and returns the box of its ink. The cell is square, 120 x
    // 120, so its shape favours no direction.
    auto ink = [&](int angle) {
        makeBitmap(f.paper, 160, 140);
        f.make().SetAngle(angle);
        f.grid.SetCells(1, 1, "Rotated");
        f.paint(1, 1, Rect(10, 10, 130, 130));
        return boxOf(inked(f.paper));
    };
    const Box flat = ink(0), up = ink(90);
    ASSERT_FALSE(flat.empty());
    ASSERT_FALSE(up.empty());
    // The box of level text is wider than high, and at 90 degrees it is higher than wide, which
    // proves that the text really turned.
    EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);
    EXPECT_GT(up.bottom - up.top, up.right - up.left);
    // The limits are also checked at 45 degrees, where the corners of the text block reach
    // furthest, and at 270, where the text runs downward.
    for (const Box& k : {flat, up, ink(45), ink(270)}) {
        EXPECT_GE(k.left, 10);
        EXPECT_GE(k.top, 10);
        EXPECT_LE(k.right, 130);
        EXPECT_LE(k.bottom, 130);
    }
    // The canvas font is given back upright.
    EXPECT_EQ(f.paper.Canvas().Font().Orientation(), 0);
}

// The turned text starts where PlaceRotatedText puts it: the block of the text itself (nothing more) aligned
// in the cell less 2 pixels a side, so a right-aligned text ends at the right margin and an upward one
// reaches the top margin.
TEST(CellGraphicRotated, TheTextStartsWherePlaceRotatedTextPutsIt)
{
    struct Case {
        int angle;
        TAlignment ha;
        TVAlignment va;
    };
    const Case cases[] = {
        {0, taRightJustify, vtaTop},
        {0, taLeftJustify, vtaBottom},
        {90, taLeftJustify, vtaTop},
        {90, taRightJustify, vtaBottom},
    };
    const TRect R = Rect(10, 10, 130, 130);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << int(c.ha) << " " << int(c.va));
        Cell f;
        makeBitmap(f.paper, 160, 140);
        f.make().SetAngle(c.angle);
        f.grid.SetCells(1, 1, "Rotated");
        // PlaceRotatedText changes the rectangle it is given: its left and top become the point
        // where the text starts. A copy is used because R is needed unchanged for the painting.
        TRect o = R;
        f.grid.PlaceRotatedText(f.paper.Canvas(), o, c.angle, "Rotated", c.ha, c.va);
        // Measured before the painting with the same canvas and font, so this is the length the
        // turned text should have.
        const int w = f.paper.Canvas().TextWidth("Rotated");
        f.paint(1, 1, R, c.ha, 0, c.va);
        const Box k = boxOf(inked(f.paper));
        ASSERT_FALSE(k.empty());
        if (c.angle == 0) {
            // The tolerance allows for the small gap that a letter leaves before its first inked
            // pixel.
            EXPECT_NEAR(k.left, o.Left, 2);
            if (c.ha == taRightJustify) EXPECT_GE(k.right, 128 - 3) << "ends at the right margin";
        } else {
            // At 90 degrees the text climbs from its starting point, so its ink ends one text
            // width above it.
            EXPECT_NEAR(k.top, o.Top - w, 3) << "runs upward from the start over its width";
            if (c.va == vtaTop) EXPECT_LE(k.top, 12 + 3) << "reaches the top margin";
        }
        // The cell (10, 10, 130, 130) less 2 pixels a side leaves 12 to 128, and in all four cases
        // the ink has to stay within it.
        EXPECT_GE(k.left, 12);
        EXPECT_GE(k.top, 12);
        EXPECT_LE(k.right, 128);
        EXPECT_LE(k.bottom, 128);
    }
}

TEST(CellGraphicRotated, ATurnedSortHeaderKeepsItsSortGlyphInTheTopRightCorner)
{
    // Cell (1, 0) is the header of the sort column; painted with and without the sort glyph shown.
    auto paintHeader = [](bool show) {
        Cell f;
        f.paper.SetSize(160, 60);
        makeBitmap(f.paper, 160, 60);
        f.grid.SetFixedRows(1);
        f.grid.SortSettings().SetColumn(1);
        f.grid.SortSettings().SetShow(show);
        f.make(1, 0).SetAngle(90);
        f.grid.SetCells(1, 0, "Up");
        f.paint(1, 0, Rect(10, 10, 110, 50), taLeftJustify, 0, vtaTop, TGridDrawState{gdFixed});
        return f.paper.Image();
    };
    const QImage with = paintHeader(true), without = paintHeader(false);
    // Comparing the two pictures finds the glyph without having to know its colour or its shape.
    Pixels changed;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) changed.insert({x, y});
    const Box diff = boxOf(changed);
    ASSERT_FALSE(diff.empty()) << "the glyph is drawn";
    // The glyph has to lie within the last 20 pixels of the cell's width and begin within its
    // first 10 rows, although the text beside it is turned.
    EXPECT_GE(diff.left, 110 - 20);
    EXPECT_LE(diff.right, 110);
    EXPECT_LE(diff.top, 10 + 10);
}

// A PNG of w x h in one colour.
QByteArray pngOf(int w, int h, QRgb c)
{
    // PNG keeps the colours exactly, so a test can search for the colour it put in.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

TEST(CellGraphicPicture, PicturesSitAtTheirPlaceOrStretchIntoIt)
{
    Cell f;
    QByteArray bytes = pngOf(20, 10, qRgb(0xC0, 0x20, 0x40));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TPicture pic;
    pic.LoadFromStream(&in);
    ASSERT_FALSE(pic.Empty());
    // The same colour as in the picture above. A TColor has red in its lowest byte and blue in its
    // highest, the reverse of qRgb, so C0, 20, 40 becomes 0x4020C0.
    const TColor colour = 0x4020C0;
    f.make().SetPicture(&pic, false, noStretch, 0, haRight, vaTop);
    f.paint();
    Box k = boxOf(pixelsOf(f.paper, colour));
    // The picture of 20 x 10 keeps its size: it ends at 109 - 1 = 108 and starts at 108 - 20 = 88.
    EXPECT_EQ(k.right, 108);
    EXPECT_EQ(k.left, 88);
    EXPECT_EQ(k.top, 12);
    EXPECT_EQ(k.bottom, 22);
    // Stretched: the cell less 1 and twice the offset, 95 x 25 from the graphic's corner.
    f.clear();
    f.make().SetPicture(&pic, false, Stretch, 0, haLeft, vaTop);
    const TCellPaintContext c = f.paint();
    // The stretched size is taken from the cell, 100 - 5 = 95 by 30 - 5 = 25, and not from the
    // picture. The painted box below has to match the size that the context reports.
    EXPECT_EQ(c.GraphicWidth, 100 - 1 - 4);
    EXPECT_EQ(c.GraphicHeight, 30 - 1 - 4);
    k = boxOf(pixelsOf(f.paper, colour));
    EXPECT_EQ(k.left, 12);
    EXPECT_EQ(k.right - k.left, c.GraphicWidth);
    EXPECT_EQ(k.bottom - k.top, c.GraphicHeight);

    // A file picture draws itself into its place; a file that went away draws nothing.
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    {
        // The file object ends with this block, which closes the file and writes it out before the
        // grid reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(pngOf(12, 8, qRgb(0x20, 0xA0, 0x20)));
    }
    TFilePicture fp;
    fp.SetFilename(file);
    f.clear();
    f.make().SetFilePicture(&fp, false, noStretch, 0, haCenter, vaCenter);
    f.paint();
    k = boxOf(pixelsOf(f.paper, 0x20A020));
    // The file picture is 12 x 8, so centred it starts at 11 + 43 = 54 and 11 + 10 = 21.
    EXPECT_EQ(k.left, 11 + (98 - 12) / 2);
    EXPECT_EQ(k.top, 11 + (28 - 8) / 2);
    EXPECT_EQ(k.right - k.left, 12);
    // The graphic stays in the cell and still names the file. Painting has to cope with its
    // absence and leave the paper untouched.
    QFile::remove(file);
    f.clear();
    f.paint();
    EXPECT_TRUE(inked(f.paper).empty());
}

// A graphic that paints nothing and just notes the rectangle it is given. It starts at -1 on all
// sides, so a missing call to Draw would show.
class Recorder : public TObject, public ICellGraphic {
public:
    TRect got{-1, -1, -1, -1};
    void Draw(TCanvas&, const TRect& R, TZurIrovodUdav*, int, int, bool) override { got = R; }
    int GetWidth() override { return 7; }
    int GetHeight() override { return 5; }
};

TEST(CellGraphicInterface, DrawsItselfIntoTheCellAndTellsItsSize)
{
    Cell f;
    Recorder rec;
    f.make().SetInterfacedCell(&rec);
    const TCellPaintContext c = f.paint();
    EXPECT_EQ(c.GraphicWidth, 7);
    EXPECT_EQ(c.GraphicHeight, 5);
    // The object gets nearly the whole cell, not the shrunk rectangle of the other kinds: just the
    // last pixel column and row are left out.
    EXPECT_EQ(rec.got, Rect(10, 10, 109, 39));
}

// ---------------------------------------------------------------------------------------------------------
// Every kind side by side, for the eye.

TEST(CellGraphicSheet, EveryKindForTheEye)
{
    Cell f;
    f.editable(true);
    f.grid.SetColCount(5);
    // The items use rows 1 to 10, so 12 rows hold them with some to spare.
    f.grid.SetRowCount(12);
    f.grid.SetDefaultColWidth(130);
    f.grid.SetDefaultRowHeight(48);
    f.grid.ControlLook().SetControlStyle(csWinXP);
    f.grid.GridImages().SetSize(12, 12);
    for (TColor c : {TColor(0x2060E0), TColor(0x20A040), TColor(0xD08020)}) {
        TBitmap b;
        solid(b, 12, 12, c);
        b.Canvas().Brush().SetColor(clWhite);
        b.Canvas().FillRect(Rect(4, 4, 8, 8));
        f.grid.GridImages().Add(b);
    }
    TBitmap bmp;
    solid(bmp, 16, 12, 0x4080FF);
    bmp.Canvas().Brush().SetColor(0x204080);
    bmp.Canvas().FrameRect(Rect(0, 0, 16, 12));
    TBitmap glyph;
    // The glyph's corner colour is see-through on a bit button, so just the ellipse will show.
    solid(glyph, 12, 12, 0xFF00FF);
    glyph.Canvas().Brush().SetColor(0x00A000);
    glyph.Canvas().Ellipse(Rect(1, 1, 11, 11));
    TStringList radioItems;
    radioItems.Add("Yes");
    radioItems.Add("No");
    QImage sky(40, 24, QImage::Format_RGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) sky.setPixel(x, y, y < 16 ? qRgb(120 + 4 * y, 170 + 3 * y, 250) : qRgb(60, 150, 60));
    QByteArray skyBytes;
    {
        // The writing buffer lives in its own block, so it is closed before the second buffer
        // reads the same bytes.
        QBuffer out(&skyBytes);
        out.open(QIODevice::WriteOnly);
        sky.save(&out, "PNG");
    }
    QBuffer skyIn(&skyBytes);
    skyIn.open(QIODevice::ReadOnly);
    TPicture picture;
    picture.LoadFromStream(&skyIn);

    // The text goes into the grid cell before the graphic is set. The label is more than a
    // caption: the loop below picks the node type and the column by it.
    struct Item {
        const char* label;
        const char* text;
        std::function<void(TCellGraphic&)> set;
    };
    const std::vector<Item> items = {
        {"bitmap", "", [&](TCellGraphic& g) { g.SetBitmap(&bmp, false, haCenter, vaCenter); }},
        {"image list", "", [](TCellGraphic& g) { g.SetImageIdx(1, haLeft, vaCenter); }},
        {"picture", "Sky", [&](TCellGraphic& g) { g.SetPicture(&picture, false, noStretch, 0, haLeft, vaCenter); }},
        {"picture stretched", "", [&](TCellGraphic& g) { g.SetPicture(&picture, false, Stretch, 0, haLeft, vaTop); }},
        {"data image", "2", [](TCellGraphic& g) { g.SetDataImage(0, haRight, vaCenter); }},
        {"images", "", [](TCellGraphic& g) {
             g.SetMultiImage(0, 0, 0, haLeft, vaCenter, nullptr);
             for (int i : {0, 1, 2}) g.CellBitmapAs<TIntList>()->Add(i);
         }},
        {"check box", "", [](TCellGraphic& g) { g.SetCheckBox(true, false, false, haLeft, vaCenter); }},
        {"check before text", "Option", [](TCellGraphic& g) { g.SetCheckBox(true, false, false, haLeft, vaCenter); }},
        {"bitmap after text", "Text", [&](TCellGraphic& g) { g.SetBitmap(&bmp, false, haAfterText, vaCenter); }},
        {"data check", "Y", [](TCellGraphic& g) { g.SetCheckBox(false, true, false, haLeft, vaCenter); }},
        {"tri-state", "", [](TCellGraphic& g) { g.SetCheckBox(cbGrayed, false, haLeft, vaCenter); }},
        {"radio button", "", [](TCellGraphic& g) { g.SetRadioButton(true, false, haLeft, vaCenter); }},
        {"radio group", "", [&](TCellGraphic& g) {
             g.SetCellType(ctRadio);
             g.SetCellBitmap(&radioItems);
             g.SetCellIndex(0);
             g.SetCellAngle(2);
             g.SetCellBoolean(true);
         }},
        {"rotated 90", "Turned", [](TCellGraphic& g) { g.SetAngle(90); }},
        {"rotated 30", "Turned", [](TCellGraphic& g) { g.SetAngle(30); }},
        {"node flat", "", [](TCellGraphic& g) { g.SetCellType(ctNode); g.SetCellBoolean(true); }},
        {"node leaf", "", [](TCellGraphic& g) { g.SetCellType(ctNode); }},
        {"node xp", "", [](TCellGraphic& g) { g.SetCellType(ctNode); g.SetCellBoolean(true); }},
        {"node 3D", "", [](TCellGraphic& g) { g.SetCellType(ctNode); }},
        {"button", "", [](TCellGraphic& g) { g.SetButton(80, 22, "Button", haCenter, vaCenter); }},
        {"button down", "", [](TCellGraphic& g) {
             g.SetButton(80, 22, "Pressed", haCenter, vaCenter);
             g.SetCellBoolean(true);
         }},
        {"bit button", "", [&](TCellGraphic& g) { g.SetBitButton(90, 22, "Glyph", &glyph, haCenter, vaCenter); }},
        {"expand", "", [](TCellGraphic& g) { g.SetCellType(ctExpand); g.SetCellVar(true); }},
        {"progress", "64", [](TCellGraphic& g) {
             g.SetCellType(ctProgress);
             g.SetCellBitmap(TColor(0x30A030));
             g.SetCellIcon(TColor(0xF0F0F0));
         }},
        {"progress fmt", "3", [](TCellGraphic& g) {
             g.SetCellType(ctProgress);
             g.SetCellBitmap(TColor(0xC06020));
             g.SetCellIcon(TColor(0xFFFFFF));
             g.SetCellIndex(int(clWhite));
             g.SetCellAngle(int(clBlack));
             g.SetCellBoolean(true);
             g.SetCellErrFrom(0);
             g.SetCellErrLen(4);
             g.SetCellText("%d of 4");
         }},
        {"xp progress", "75", [](TCellGraphic& g) {
             g.SetCellType(ctXPProgress);
             g.SetCellErrFrom(0);
             g.SetCellErrLen(100);
         }},
        {"pie", "", [](TCellGraphic& g) {
             g.SetCellType(ctProgressPie);
             g.SetCellBitmap(TColor(0x2080E0));
             g.SetCellAngle(70);
             g.SetCellHAlign(haCenter);
             g.SetCellVAlign(vaCenter);
         }},
        {"range", "-40", [](TCellGraphic& g) {
             g.SetCellType(ctRangeIndicator);
             g.SetCellIndex(100);
             g.SetCellBitmap(TColor(0x2020D0));
             g.SetCellIcon(TColor(0x20A020));
             g.SetCellBoolean(true);
         }},
        {"comment", "Note", [](TCellGraphic& g) { g.SetCellType(ctComment); g.SetCellIndex(int(clNone)); }},
        {"shape star", "", [](TCellGraphic& g) {
             g.SetCellType(ctShape);
             g.SetCellAngle(csStar);
             g.SetCellIndex(0x20C0F0);
             g.SetCellBitmap(TColor(0x206080));
             g.SetCellHAlign(haCenter);
         }},
        {"shape circle", "", [](TCellGraphic& g) {
             g.SetCellType(ctShape);
             g.SetCellAngle(csCircle);
             g.SetCellIndex(0x40C040);
             g.SetCellBitmap(TColor(0x206020));
             g.SetCellHAlign(haCenter);
         }},
        {"rating 3.5", "3.5", [](TCellGraphic& g) {
             g.SetCellType(ctRating);
             g.SetCellAngle(5);
             g.SetCellIndex(0x00B0FF);
             g.SetCellBitmap(TColor(0xD0D0D0));
             g.SetCellHAlign(haLeft);
             g.SetCellVAlign(vaCenter);
         }},
    };
    const int cols = 4, cw = 140, ch = 52, lh = 14;
    // Rounded up to whole rows: the 32 items in 4 columns make (32 + 3) / 4 = 8 rows, so the sheet
    // is 570 x 538 pixels.
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    TBitmap sheet;
    makeBitmap(sheet, cols * cw + 10, rows * (ch + lh) + 10);
    for (size_t i = 0; i < items.size(); ++i) {
        // The grid rows are used again after ten items. That does no harm, since an item is
        // painted straight after it is set up.
        const int col = 1, row = 1 + static_cast<int>(i % 10);
        // Items run from left to right, then down. Item 5 is the second of the second row, at x =
        // 5 + 140 = 145 and y = 5 + 66 = 71.
        const int x = 5 + static_cast<int>(i % cols) * cw, y = 5 + static_cast<int>(i / cols) * (ch + lh);
        const Item& it = items[i];
        const QString label = it.label;
        // The node type belongs to the grid and not to the cell, so it is set anew for each item.
        // It is chosen by the label, so a renamed node item would be painted as a flat node.
        f.grid.CellNode().SetNodeType(label == "node leaf" ? cnLeaf : label == "node xp" ? cnXP
                                                                    : label == "node 3D" ? cn3D : cnFlat);
        f.grid.SetCells(col, row, it.text);
        // Nodes are put into column 0, the others into column 1. The level is set after the
        // graphic is made, because that is what creates the cell's properties.
        TCellGraphic& g = f.make(label.startsWith("node") ? 0 : col, row);
        it.set(g);
        if (label.startsWith("node")) f.grid.GridObjects(0, row)->SetNodeLevel(1);
        // The cell lies below its label and is 132 x 48. The frame is drawn one pixel outside it,
        // so it does not count as part of the graphic.
        const TRect cell = Rect(x, y + lh, x + cw - 8, y + lh + ch - 4);
        sheet.Canvas().Font().SetColor(0x606060);
        sheet.Canvas().Brush().SetStyle(bsClear);
        sheet.Canvas().TextOut(x, y, it.label);
        sheet.Canvas().Brush().SetStyle(bsSolid);
        sheet.Canvas().Brush().SetColor(0xC8C8C8);
        sheet.Canvas().FrameRect(Rect(cell.Left - 1, cell.Top - 1, cell.Right + 1, cell.Bottom + 1));
        // The graphics use the brush and font of the canvas, so both are set back after the frame
        // and the label have changed them.
        sheet.Canvas().Brush().SetColor(clWhite);
        sheet.Canvas().Font().SetColor(clBlack);
        // The text step's share: plain text beside graphics that leave room for it.
        TCellPaintContext c;
        c.ACol = c.RCol = label.startsWith("node") ? 0 : col;
        c.ARow = row;
        c.CellRect = cell;
        c.Graphic = f.grid.GetCellGraphicInfo(c.RCol, row, c.GraphicVA, c.GraphicHA, c.ShowText, c.GraphicHeight,
                                              c.GraphicWidth);
        // Kinds whose text flag is false draw the text themselves or do not show it, and drawing
        // it here would put it on the sheet twice.
        if (c.ShowText && !QString(it.text).isEmpty()) {
            TRect tr{cell.Left + 2, cell.Top + 2, cell.Right - 2, cell.Bottom - 2};
            // The text step leaves the graphic its room after a right-aligned text.
            if (c.GraphicHA == haAfterText) tr.Right -= c.GraphicWidth + 2;
            sheet.Canvas().DrawText(it.text, tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
            // The painter needs the width and alignment of the text that was just drawn to set a
            // check box before it or a bitmap after it.
            c.TextWidth = sheet.Canvas().TextWidth(it.text);
            c.HA = taRightJustify;
        }
        // A copy, since the painter shrinks the rectangle it is given.
        TRect r = cell;
        f.grid.PaintCellGraphic(sheet.Canvas(), r, c);
    }
    // Every cell shows something inside its frame.
    for (size_t i = 0; i < items.size(); ++i) {
        const int x = 5 + static_cast<int>(i % cols) * cw, y = 5 + static_cast<int>(i / cols) * (ch + lh);
        bool shows = false;
        for (int py = y + lh; py < y + lh + ch - 4 && !shows; ++py)
            for (int px = x; px < x + cw - 8 && !shows; ++px) shows = sheet.Pixel(px, py) != Paper;
        EXPECT_TRUE(shows) << items[i].label;
    }
    // The folder is made first, as saving does not create it. The picture is saved at twice its
    // size, and a failed save fails the test.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    EXPECT_TRUE(sheet.Image().scaled(sheet.Width() * 2, sheet.Height() * 2)
                    .save(QStringLiteral(CFG_SCREENS_DIR "/grid_cell_graphics.png")));
}

}  // namespace
