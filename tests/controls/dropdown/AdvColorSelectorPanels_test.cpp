// The colour panels: which colour a point picks and where the mark sits for a colour, on tables of points
// and colours, for the honeycomb cube, the spectrum and the palette of boxes; their keys and sizes.
#include "controls/dropdown/AdvColorSelectorPanels.h"

#include "DropDownTestKind.h"
#include "common/TestSupport.h"
#include "platform/ClassErrors.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Repacks a grabbed pixel so that it compares directly with the TColor values in the tables. QRgb
// keeps red in its high colour byte while TColor keeps it in the lowest, so the channels swap
// ends: a pixel of red 0, green 51, blue 102 becomes 0x663300. The alpha byte is dropped, because
// a leftover 0xFF on top would make each comparison fail.
TColor pixelOf(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16);
}

// Renders the widget with its children into an image. Image coordinates equal widget coordinates
// as long as the device pixel ratio is 1, which the pixel checks below rely on.
QImage shot(QWidget& w) { return w.grab().toImage(); }

// ---- Cube ----

TEST(ColorCube, CellsOfTheHoneycomb)
{
    // The table pins the grid by its corners: centres lie 12 pixels apart in a row, rows 10 pixels
    // apart. Row one runs from cell 1 at x 55 to cell 7 at 55 + 6 * 12 = 127, and the middle row
    // from cell 58 at x 19 to cell 70 at 19 + 12 * 12 = 163, with white cell 64 halfway at 91.
    TAdvColorCubePanel cube;
    struct Case {
        int index, x, y;
        TColor color;
    } cases[] = {
        {1, 55, 20, 0x663300},  {7, 127, 20, 0x660000},  {8, 49, 30, 0x666600},   {58, 19, 80, 0x003300},
        {64, 91, 80, 0xFFFFFF}, {70, 163, 80, 0x660066}, {71, 25, 90, 0x006633},  {104, 43, 120, 0x008080},
        {121, 55, 140, 0x003366}, {127, 127, 140, 0x2100A5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(cube.Cell(c.index).Center, (TPoint{c.x, c.y}));
        EXPECT_EQ(cube.Cell(c.index).Color, c.color);
    }
    // Cells are numbered from 1 to 127. An index just outside either end gives a cell without a
    // colour instead of an error.
    EXPECT_EQ(cube.Cell(0).Color, clNone);
    EXPECT_EQ(cube.Cell(128).Color, clNone);
}

TEST(ColorCube, WhichCellAPointPicks)
{
    // A cell takes the points up to 6 pixels from its centre, the limit included. (61, 23) is 6
    // across and 3 down from cell 1, which makes the square root of 45, about 6.7, and the same
    // from cell 2, so neither takes it. On a tie the lower index wins. (181, 159) is the last
    // pixel of the 182 x 160 panel.
    TAdvColorCubePanel cube;
    struct Case {
        int x, y, cell;
    } cases[] = {
        {55, 20, 1},    // a centre
        {61, 20, 1},    // exactly the radius to the right: the first of the two cells that touch there
        {61, 23, -1},   // 6.7 pixels from both neighbours: a seam
        {67, 20, 2},    {55, 26, 1},   {55, 27, -1},  // below the radius: the corner of the hexagon
        {91, 80, 64},   {127, 140, 127}, {0, 0, -1},  {181, 159, -1}, {-5, 20, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(cube.CellAtPos(c.x, c.y), c.cell) << c.x << ", " << c.y;
}

TEST(ColorCube, TheSelectedCellFollowsTheColour)
{
    // An index from the cell range wins over the colour. With -1, or with 200, which is beyond the
    // last cell, the cell is looked up by its colour, so white finds 64. One cube serves all the
    // cases, so each call also has to replace what the one before it selected.
    TAdvColorCubePanel cube;
    struct Case {
        TColor color;
        int index, expected;
    } cases[] = {
        {0xFFFFFF, -1, 64}, {0x663300, -1, 1}, {0x2100A5, -1, 127}, {0x123456, -1, -1}, {clNone, -1, -1},
        {0x123456, 5, 5},   // an index names the cell whatever the colour
        {0xFFFFFF, 200, 64},
    };
    for (const Case& c : cases) {
        cube.SetSelection(c.color, c.index);
        EXPECT_EQ(cube.SelectedIndex(), c.expected) << std::hex << c.color;
        // The colour is kept as given even when no cell has it, so SelectedIndex can be -1 while
        // SelectedColor still reads 0x123456.
        EXPECT_EQ(cube.SelectedColor(), c.color);
    }
}

TEST(ColorCube, TheMarkSitsOnTheSelectedAndTheHotCell)
{
    TAdvColorCubePanel cube;
    cube.SetColor(0xEEEEEE);
    // PreparePanel gives the panel its size, so it comes before the first grab.
    cube.PreparePanel();
    ASSERT_EQ(cube.size(), QSize(182, 160));
    cube.SetSelectedColor(0xFFFFFF);  // cell 64 at (91, 80)
    QImage img = shot(cube);
    // The mark is read along the row through the cell's centre: 5 pixels to the left, at x 86, is
    // the black outer line, and at x 87 the white inner one. A cell without a mark has its own
    // colour at that distance, as cell 1 shows at x 50.
    EXPECT_EQ(pixelOf(img, 91 - 5, 80), clBlack) << "the selected cell's outer outline";
    EXPECT_EQ(pixelOf(img, 91 - 4, 80), clWhite) << "its inner outline";
    EXPECT_EQ(pixelOf(img, 55, 20), 0x663300u) << "an unmarked cell is its colour";
    EXPECT_EQ(pixelOf(img, 55 - 5, 20), 0x663300u);
    EXPECT_EQ(pixelOf(img, 0, 0), 0xEEEEEEu) << "the background";

    cube.SetSelectedColor(0x663300);  // cell 1
    img = shot(cube);
    EXPECT_EQ(pixelOf(img, 55 - 5, 20), clBlack);
    EXPECT_EQ(pixelOf(img, 55 - 4, 20), clWhite);
    EXPECT_EQ(pixelOf(img, 55, 20), 0x663300u);
    // Cell 64 is itself white, so white where the black line was means that the mark has gone.
    EXPECT_EQ(pixelOf(img, 91 - 5, 80), clWhite) << "cell 64 lost its mark";
    cube.SetSelectedColor(0x123456);
    EXPECT_EQ(pixelOf(shot(cube), 55 - 5, 20), 0x663300u) << "a colour no cell has marks none";
}

TEST(ColorCube, MouseMarksTheHotCellAndAClickPicks)
{
    QWidget window;
    window.resize(200, 180);
    auto* cube = new TAdvColorCubePanel(&window);
    cube->PreparePanel();
    window.show();
    // The mouse steps below need a window that is really on the screen, so the test stops here if
    // it does not come up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int selects = 0;
    cube->OnSelect = [&](TObject*) { ++selects; };

    // One pixel off the centre of cell 1 both ways, well within its radius of 6.
    QTest::mouseMove(cube, QPoint(56, 21));
    EXPECT_EQ(cube->HotIndex(), 1);
    // The hint spells out the cell's colour 0x663300 channel by channel: the low byte 0x00 is red
    // 0, 0x33 is green 51 and 0x66 is blue 102.
    EXPECT_EQ(cube->Hint().toStdString(), "Red: 0,  Green: 51,  Blue: 102");
    EXPECT_EQ(pixelOf(shot(*cube), 55 - 5, 20), clRed) << "the hot cell's outline";
    QTest::mouseMove(cube, QPoint(61, 23));  // a seam: the hint goes, the mark stays
    EXPECT_EQ(cube->HotIndex(), 1);
    EXPECT_TRUE(cube->Hint().isEmpty());

    QTest::mouseClick(cube, Qt::LeftButton, Qt::NoModifier, QPoint(91, 80));
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(cube->SelectedIndex(), 64);
    EXPECT_EQ(cube->SelectedColor(), clWhite);
    // Cell 127 has its centre here. The count goes up once more, so the right button raises
    // OnSelect just as the left one did.
    QTest::mouseClick(cube, Qt::RightButton, Qt::NoModifier, QPoint(127, 140));  // any button
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(cube->SelectedColor(), 0x2100A5u);
    // A click on the seam neither raises OnSelect nor clears the selection: cell 127 stays
    // selected.
    QTest::mouseClick(cube, Qt::LeftButton, Qt::NoModifier, QPoint(61, 23));  // no cell: nothing
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(cube->SelectedIndex(), 127);

    // Without the RGB hint the hot cell still follows the mouse, here to cell 2, but no hint text
    // is written for it.
    cube->SetShowRGBHint(false);
    QTest::mouseMove(cube, QPoint(67, 20));
    EXPECT_EQ(cube->HotIndex(), 2);
    EXPECT_TRUE(cube->Hint().isEmpty());
}

// ShowRGBHint also turns the panel's hints on and off: a hint set before it was turned off no longer shows.
TEST(ColorCube, ShowRGBHintSwitchesTheHints)
{
    QWidget window;
    window.resize(200, 180);
    auto* cube = new TAdvColorCubePanel(&window);
    cube->PreparePanel();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(cube->ShowHint());
    QTest::mouseMove(cube, QPoint(56, 21));
    // The hint must have a text before the requests start, since the check in rest compares the
    // tip with it.
    ASSERT_FALSE(cube->Hint().isEmpty());
    // The hint request the application sends when the mouse rests.
    auto rest = [&] {
        // Qt takes a tip down with a short delay, so the helper waits until it is really gone.
        // Otherwise a tip left from the call before could be taken for the answer to this request.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        // Sending the event directly spares the wait for the mouse to rest. The result is true
        // when a tip is up and its text is the panel's current hint.
        QHelpEvent help(QEvent::ToolTip, QPoint(56, 21), cube->mapToGlobal(QPoint(56, 21)));
        QApplication::sendEvent(cube, &help);
        return QToolTip::isVisible() && QToolTip::text() == cube->Hint();
    };
    EXPECT_TRUE(rest());
    cube->SetShowRGBHint(false);
    EXPECT_FALSE(cube->ShowHint());
    EXPECT_FALSE(rest()) << "the old hint shows no more";
    // No mouse move comes between here and the next request, so the tip can come back only if the
    // hint text outlived the time it was turned off.
    cube->SetShowRGBHint(true);
    EXPECT_TRUE(rest());
    QToolTip::hideText();
}

// ---- Spectrum ----

TEST(ColorSpectrum, PictureRunsThroughHueAndLightness)
{
    // Hue runs along x and lightness down y, from a white top row to a black bottom row, whatever
    // the column.
    const TBitmap& p = SpectrumPicture();
    ASSERT_EQ(p.Width(), 128);
    ASSERT_EQ(p.Height(), 128);
    EXPECT_EQ(p.Pixel(0, 0), clWhite);
    EXPECT_EQ(p.Pixel(100, 0), clWhite);
    EXPECT_EQ(p.Pixel(0, 127), clBlack);
    EXPECT_EQ(p.Pixel(60, 127), clBlack);
    // Along the middle row: the full hue, one channel (nearly) off, one at its maximum.
    struct Case {
        int x;
        int r, g, b;  // 1 high, 0 low, -1 anything
    } cases[] = {{0, 1, 0, 0}, {21, 1, 1, 0}, {43, 0, 1, 0}, {64, 0, 1, 1}, {85, 0, 0, 1}, {107, 1, 0, 1}, {127, 1, 0, -1}};
    for (const Case& c : cases) {
        const TColor px = p.Pixel(c.x, 64);
        // TColor has red in the low byte, so this order matches the r, g, b of the table.
        const int ch[3] = {int(px & 0xFF), int((px >> 8) & 0xFF), int((px >> 16) & 0xFF)};
        const int want[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            if (want[k] == 1) EXPECT_GE(ch[k], 230) << "column " << c.x << " channel " << k;
            if (want[k] == 0) EXPECT_LE(ch[k], 25) << "column " << c.x << " channel " << k;
        }
    }
}

TEST(ColorSpectrum, LayoutOfPictureAndSwatches)
{
    // The numbers add up across the panel: 11 + 128 + 11 = 150 for the picture, and 10 + 63 + 4 +
    // 63 + 10 = 150 for the two swatches. TRect's right and bottom are exclusive, so each swatch
    // is 63 x 20. Before the first pick the selected colour is white, and there is no hot colour.
    TAdvColorSpectrumPanel s;
    s.PreparePanel();
    EXPECT_EQ(s.size(), QSize(150, 174));
    EXPECT_EQ(s.SpectrumImage()->geometry(), QRect(11, 10, 128, 128));
    EXPECT_EQ(s.SelectedRect(), (TRect{10, 146, 73, 166}));
    EXPECT_EQ(s.HotRect(), (TRect{77, 146, 140, 166}));
    EXPECT_EQ(s.SelectedColor(), clWhite);
    EXPECT_EQ(s.HotColor(), clNone);
    // The hot spot has to be the pixel where the eyedropper's tip is drawn, or the colour picked
    // would not be the one pointed at.
    EXPECT_EQ(s.SpectrumImage()->cursor().hotSpot(), QPoint(1, 30));
}

TEST(ColorSpectrum, EyedropperPointsWithItsTip)
{
    const QCursor c = SpectrumPointerCursor();
    ASSERT_EQ(c.bitmap().size(), QSize(32, 32));
    // In a two-plane cursor a mask bit of 1 makes the pixel solid, and the shape bit then chooses
    // black (1) or white (0). With both bits 0 the pixel is see-through.
    const QImage shape = c.bitmap().toImage(), mask = c.mask().toImage();
    // The tip is drawn at the hot spot; the far corner is see-through.
    EXPECT_EQ(mask.pixelIndex(1, 30), 1);
    EXPECT_EQ(shape.pixelIndex(1, 30), 1);
    EXPECT_EQ(mask.pixelIndex(31, 31), 0);
    EXPECT_EQ(mask.pixelIndex(0, 0), 0);
    // The picture of it, black on a white outline, for looking at.
    QImage look(32, 32, QImage::Format_RGB32);
    // A mid-tone ground lets both the black shape and its white outline stand out.
    look.fill(QColor(0x80, 0xA0, 0xC0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (mask.pixelIndex(x, y)) look.setPixel(x, y, shape.pixelIndex(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QLabel l;
    l.setPixmap(QPixmap::fromImage(look.scaled(128, 128)));
    l.resize(128, 128);
    testsupport::RenderToPng(&l, "look_colorpicker_eyedropper");
}

TEST(ColorSpectrum, APointPicksTheColourShownThere)
{
    QWidget window;
    window.resize(200, 200);
    auto* s = new TAdvColorSpectrumPanel(&window);
    s->SetColor(0xEEEEEE);
    s->PreparePanel();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int selects = 0;
    s->OnSelect = [&](TObject*) { ++selects; };
    // Taken before any mouse step and used as the reference for all the points. A point p in the
    // picture is at (11 + p.x, 10 + p.y) on the panel, so (43, 64) is compared with panel pixel
    // (54, 74).
    const QImage screen = shot(*s);
    EXPECT_EQ(pixelOf(screen, 35, 160), clWhite) << "the selected swatch is white until the first pick";
    for (QPoint p : {QPoint(0, 64), QPoint(1, 1), QPoint(127, 127), QPoint(43, 64), QPoint(85, 30), QPoint(110, 100)}) {
        const TColor shown = pixelOf(screen, 11 + p.x(), 10 + p.y());
        QTest::mouseMove(s->SpectrumImage(), p);
        EXPECT_EQ(s->HotColor(), shown) << p.x() << ", " << p.y();
        // (100, 156) lies inside the hot swatch and (35, 156) inside the selected one, both clear
        // of the swatch edges.
        EXPECT_EQ(pixelOf(shot(*s), 100, 156), shown) << "the hot swatch";
        QTest::mouseClick(s->SpectrumImage(), Qt::LeftButton, Qt::NoModifier, p);
        EXPECT_EQ(s->SelectedColor(), shown);
        EXPECT_EQ(pixelOf(shot(*s), 35, 156), shown) << "the selected swatch";
    }
    // Six points with one click each. The moves before the clicks raise no OnSelect.
    EXPECT_EQ(selects, 6);
    // The left edge at the middle row is a saturated red.
    s->ImageMouseMove(0, 64);
    EXPECT_GE(s->HotColor() & 0xFF, 250u);
    EXPECT_LE((s->HotColor() >> 8) & 0xFF, 5u);
    // Beside the picture, on the panel, the panel's own colour shows there; off the panel (the mouse held and
    // dragged out) the hot colour stays.
    s->ImageMouseMove(-5, 64);
    EXPECT_EQ(s->HotColor(), pixelOf(screen, 11 - 5, 10 + 64));
    EXPECT_EQ(s->HotColor(), TColor(0xEEEEEE));
    s->ImageMouseMove(-3, 500);
    EXPECT_EQ(s->HotColor(), TColor(0xEEEEEE));
    // Preparing the panel again drops the hot colour, so this check comes last.
    s->PreparePanel();
    EXPECT_EQ(s->HotColor(), clNone);
}

// ---- Palette ----

TEST(ColorPalette, DefaultPaletteLayout)
{
    // Six rows of ten boxes, each box 12 x 12, with columns 16 pixels apart from x 4. The first
    // row stands alone with a gap of 4 below it; the other five touch and form strips. Box 43 is
    // row 4, column 3: left 4 + 3 * 16 = 52, top 20 + 3 * 12 = 56. The size is the last box's
    // right edge plus 5 and its bottom plus 4: 165 x 84.
    TCustomColorSelector p;
    EXPECT_EQ(p.size(), QSize(100, 50)) << "no boxes";
    p.AddDefaultBoxes();
    p.ArrangeItems();
    ASSERT_EQ(p.Items().Count(), 60);
    EXPECT_EQ(p.size(), QSize(165, 84));
    struct Case {
        int index;
        TRect r;
        TColor color;
        TItemPos pos;
    } cases[] = {
        {0, {4, 4, 16, 16}, 0xFFFFFF, ipStandAlone},  {9, {148, 4, 160, 16}, 0x4696F7, ipStandAlone},
        {10, {4, 20, 16, 32}, 0xF2F2F2, ipTop},       {20, {4, 32, 16, 44}, 0xD8D8D8, ipMiddle},
        {43, {52, 56, 64, 68}, 0x5D3617, ipMiddle},   {50, {4, 68, 16, 80}, 0x7F7F7F, ipBottom},
        {59, {148, 68, 160, 80}, 0x064897, ipBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(p.Items().GetItem(c.index)->Rect(), c.r);
        EXPECT_EQ(p.Items().GetItem(c.index)->Color(), c.color);
        EXPECT_EQ(p.Items().GetItem(c.index)->ColorBoxPos(), c.pos);
    }
    // The same margins with one box: 4 + 12 + 5 = 21 wide and 4 + 12 + 4 = 20 high.
    TCustomColorSelector one;
    one.Items().Add().SetColor(clRed);
    one.ArrangeItems();
    EXPECT_EQ(one.size(), QSize(21, 20));
}

TEST(ColorPalette, WhichBoxAPointPicks)
{
    // A box's right and bottom edges are exclusive: x 15 is still box 0 and x 16 is the gap.
    // Inside a strip there is no gap, so y 31 belongs to box 10 and y 32 to box 20 below it.
    TCustomColorSelector p;
    p.AddDefaultBoxes();
    p.ArrangeItems();
    struct Case {
        int x, y, box;
    } cases[] = {
        {4, 4, 0},   {15, 15, 0}, {16, 4, -1},  // the gap right of a box
        {20, 4, 1},  {10, 17, -1},              // the gap below the stand-alone row
        {10, 20, 10}, {10, 31, 10}, {10, 32, 20}, {159, 79, 59}, {160, 79, -1}, {0, 0, -1}, {-1, 10, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(p.ItemAtPos(c.x, c.y), c.box) << c.x << ", " << c.y;
}

TEST(ColorPalette, SelectionByColourAndIndex)
{
    TCustomColorSelector p;
    p.AddDefaultBoxes();
    int selects = 0;
    p.OnItemSelect = [&](TObject*) { ++selects; };
    p.SetSelectedColor(0x4D50C0);
    EXPECT_EQ(p.ItemIndex(), 5);
    EXPECT_EQ(selects, 1);
    p.SetSelectedColor(0x7F7F7F);  // twice in the palette: the first
    EXPECT_EQ(p.ItemIndex(), 11);
    // A colour without a box clears the selection but is kept as the selected colour, and nothing
    // is announced. That is why the count ends at 4: two colours found and two writes of index 3.
    p.SetSelectedColor(0x123456);
    EXPECT_EQ(p.ItemIndex(), -1);
    EXPECT_EQ(p.SelectedColor(), 0x123456u);
    p.SetItemIndex(3);
    EXPECT_EQ(p.SelectedColor(), 0x7D491Fu);
    p.SetItemIndex(3);  // already selected: announced again
    EXPECT_EQ(selects, 4);
    for (int beyond : {60, 1000}) {  // at or beyond the count: the caller's error
        try {
            p.SetItemIndex(beyond);
            ADD_FAILURE() << "no error for " << beyond;
        } catch (const platform::EListError& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(beyond) + ")");
        }
    }
    // The refused indexes must leave the selection and the count as they were.
    EXPECT_EQ(p.ItemIndex(), 3);
    EXPECT_EQ(selects, 4);
    // Unlike an index beyond the count, a disabled box raises no error: the call just changes
    // nothing, for the selection and for the hot box.
    p.Items().GetItem(7)->SetEnabled(false);
    p.SetItemIndex(7);
    EXPECT_EQ(p.ItemIndex(), 3) << "a disabled box is refused";
    p.SetItemHot(7);
    EXPECT_EQ(p.ItemHot(), -1);
    p.SetSelectedColor(clNone);
    EXPECT_EQ(p.ItemIndex(), -1);
    // A negative index is kept as given: no box is selected, nothing is announced, and the next box is box 0.
    p.SetItemIndex(3);
    selects = 0;
    p.SetItemIndex(-4);
    EXPECT_EQ(p.ItemIndex(), -4);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(p.SelectedColor(), 0x7D491Fu) << "the colour stays";
    p.SelectPrevious();
    EXPECT_EQ(p.ItemIndex(), -4);
    p.SelectNext();
    EXPECT_EQ(p.ItemIndex(), 0);
}

// Writing a colour selects the first box of that colour, a box without a colour for none too.
TEST(ColorPalette, NoneSelectsABoxWithoutAColour)
{
    TCustomColorSelector p;
    p.AddDefaultBoxes();
    p.Items().Add();  // box 60, no colour
    int selects = 0;
    p.OnItemSelect = [&](TObject*) { ++selects; };
    p.SetSelectedColor(0x4D50C0);
    // Clearing by index keeps the colour and announces nothing. The count of 2 below comes from
    // the two colour writes.
    p.SetItemIndex(-1);
    EXPECT_EQ(p.SelectedColor(), 0x4D50C0u);
    p.SetSelectedColor(clNone);
    EXPECT_EQ(p.ItemIndex(), 60);
    EXPECT_EQ(p.SelectedColor(), clNone);
    EXPECT_EQ(selects, 2);
    p.Items().GetItem(60)->SetEnabled(false);
    // Selecting box 5 first makes sure that the -1 comes from the search passing over disabled box
    // 60, and not from a selection that never moved.
    p.SetSelectedColor(0x4D50C0);
    p.SetSelectedColor(clNone);
    EXPECT_EQ(p.ItemIndex(), -1) << "a disabled box is not selected";
}

// A palette placed by itself shows its parent's colour until it is given one of its own.
TEST(ColorPalette, TakesItsParentsColour)
{
    QWidget parent;
    parent.resize(200, 200);
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    // QColor(255, 0, 0) is red, which reads as 0x0000FF in TColor order.
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    parent.setPalette(pal);
    auto* p = new TCustomColorSelector(&parent);
    p->AddDefaultBoxes();
    p->ArrangeItems();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_TRUE(p->ParentColor());
    EXPECT_EQ(p->Color(), 0x0000FFu);
    EXPECT_EQ(pixelOf(shot(*p), 1, 1), 0x0000FFu) << "the margin round the boxes";
    pal.setColor(QPalette::Window, QColor(0, 255, 0));
    parent.setPalette(pal);
    // Lets the palette change reach the child before it is grabbed again.
    QApplication::processEvents();
    EXPECT_EQ(pixelOf(shot(*p), 1, 1), 0x00FF00u);
    p->SetColor(0xFF0000);
    EXPECT_FALSE(p->ParentColor());
    EXPECT_EQ(pixelOf(shot(*p), 1, 1), 0xFF0000u);
}

TEST(ColorPalette, KeysMoveTheSelection)
{
    // With the list open, Up and Down move by a row of ten; closed, they move by one box like Left
    // and Right. A step past either end leaves the selection alone. With an editor and the list
    // closed, Left and Right change nothing. From no selection, Up in the open list and Down in
    // the closed one go to box 0, while Left stays at none.
    struct Case {
        const char* what;
        int from, key;
        bool editor, open;
        int to;
    } cases[] = {
        {"Page Up", 30, Qt::Key_PageUp, false, true, 0},   {"Home", 30, Qt::Key_Home, false, false, 0},
        {"Page Down", 3, Qt::Key_PageDown, false, true, 59}, {"End", 3, Qt::Key_End, false, false, 59},
        {"Up a row", 13, Qt::Key_Up, false, true, 3},      {"Up from the top row", 3, Qt::Key_Up, false, true, 3},
        {"Up, none selected", -1, Qt::Key_Up, false, true, 0}, {"Down a row", 13, Qt::Key_Down, false, true, 23},
        {"Down from the last row", 55, Qt::Key_Down, false, true, 55}, {"Up closed", 13, Qt::Key_Up, false, false, 12},
        {"Down closed", 13, Qt::Key_Down, false, false, 14}, {"Down closed from none", -1, Qt::Key_Down, false, false, 0},
        {"Left", 13, Qt::Key_Left, false, true, 12},       {"Right", 13, Qt::Key_Right, false, false, 14},
        {"Left, editor, closed", 13, Qt::Key_Left, true, false, 13},
        {"Right, editor, open", 13, Qt::Key_Right, true, true, 14}, {"Left from the first", 0, Qt::Key_Left, false, true, 0},
        {"Right from the last", 59, Qt::Key_Right, false, true, 59}, {"Previous from none", -1, Qt::Key_Left, false, true, -1},
        {"a letter", 13, Qt::Key_A, false, true, 13},
    };
    for (const Case& c : cases) {
        // A new palette for each case, so that no selection carries over into the next.
        TCustomColorSelector p;
        p.AddDefaultBoxes();
        p.SetItemIndex(c.from);
        p.HandleKey(c.key, c.editor, c.open);
        EXPECT_EQ(p.ItemIndex(), c.to) << c.what;
    }
    TCustomColorSelector p;
    p.AddDefaultBoxes();
    p.SetItemIndex(13);
    p.setEnabled(false);
    p.HandleKey(Qt::Key_Home, false, true);
    EXPECT_EQ(p.ItemIndex(), 13) << "a disabled palette takes no keys";
}

TEST(ColorPalette, MarksOfSelectedHotAndPlainBoxes)
{
    TCustomColorSelector p;
    p.SetColor(0xEEEEEE);
    p.AddDefaultBoxes();
    p.ArrangeItems();
    p.SetItemIndex(1);   // (20, 4) - (32, 16)
    p.SetItemHot(2);     // (36, 4) - (48, 16)
    // Most samples are taken at the middle of a side, away from the corners. Right and bottom are
    // exclusive, so box 0 at (4, 4) - (16, 16) has its bottom edge at y 15.
    QImage img = shot(p);
    EXPECT_EQ(pixelOf(img, 20, 10), 0x0000FFu) << "selected: outer frame";
    EXPECT_EQ(pixelOf(img, 21, 10), 0x94E2FFu) << "selected: inner frame";
    EXPECT_EQ(pixelOf(img, 25, 10), 0x000000u) << "selected: the colour inside";
    EXPECT_EQ(pixelOf(img, 36, 10), 0x3694F2u) << "hot: outer frame";
    EXPECT_EQ(pixelOf(img, 37, 10), 0x94E2FFu) << "hot: inner frame";
    EXPECT_EQ(pixelOf(img, 4, 10), 0xC5C5C5u) << "stand-alone: left edge";
    EXPECT_EQ(pixelOf(img, 10, 4), 0xC5C5C5u) << "stand-alone: top edge";
    EXPECT_EQ(pixelOf(img, 10, 15), 0xC5C5C5u) << "stand-alone: bottom edge";
    EXPECT_EQ(pixelOf(img, 10, 20), 0xC5C5C5u) << "top of a strip: top edge";
    EXPECT_EQ(pixelOf(img, 10, 31), 0xF2F2F2u) << "top of a strip: no bottom edge";
    EXPECT_EQ(pixelOf(img, 10, 32), 0xD8D8D8u) << "middle of a strip: no top edge";
    EXPECT_EQ(pixelOf(img, 4, 38), 0xC5C5C5u) << "middle of a strip: left edge";
    EXPECT_EQ(pixelOf(img, 15, 38), 0xC5C5C5u) << "middle of a strip: right edge";
    EXPECT_EQ(pixelOf(img, 10, 79), 0xC5C5C5u) << "bottom of a strip: bottom edge";
    EXPECT_EQ(pixelOf(img, 2, 2), 0xEEEEEEu);

    p.SetItemHot(1);  // hot and selected: the selected frame wins
    img = shot(p);
    EXPECT_EQ(pixelOf(img, 20, 10), 0x0000FFu);
    EXPECT_EQ(pixelOf(img, 36, 10), 0xC5C5C5u) << "the old hot box is plain again";

    // Going back to the preset overwrites single colours set under scCustom: the lime border is
    // replaced by the preset's red.
    p.SetItemColorStyle(scCustom);
    p.ColorBoxAppearance().SetOuterBorderColorSelected(clLime);
    p.SetItemColorStyle(scWindows7);  // loads the preset again
    EXPECT_EQ(p.ColorBoxAppearance().OuterBorderColorSelected(), 0x0000FFu);
}

TEST(ColorPalette, MouseMakesHotAndPicks)
{
    QWidget window;
    window.resize(200, 120);
    auto* p = new TCustomColorSelector(&window);
    p->AddDefaultBoxes();
    p->ArrangeItems();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int selects = 0;
    p->OnItemSelect = [&](TObject*) { ++selects; };
    // x 40 is in column 2 (36 to 47) and y 40 in row 2 (32 to 43), which makes box 2 * 10 + 2 =
    // 22.
    QTest::mouseMove(p, QPoint(40, 40));
    EXPECT_EQ(p->ItemHot(), 22);
    QTest::mouseMove(p, QPoint(17, 40));  // between the columns
    EXPECT_EQ(p->ItemHot(), -1);
    QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(153, 72));
    EXPECT_EQ(p->ItemIndex(), 59);
    EXPECT_EQ(p->SelectedColor(), 0x064897u);
    EXPECT_EQ(selects, 1);
    p->Items().GetItem(0)->SetEnabled(false);
    QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(p->ItemIndex(), 59) << "a disabled box is not picked";
}

}  // namespace

// Filling the palette again keeps the selected and the hot box where they are.
TEST(ColorPalette, AddingTheDefaultBoxesAgainKeepsTheSelectedAndTheHotBox)
{
    TCustomColorSelector p;
    p.AddDefaultBoxes();
    p.SetItemIndex(5);
    p.SetItemHot(7);
    // The second call replaces the boxes rather than adding to them, so the count stays 60 and the
    // indexes 5 and 7 still name boxes.
    p.AddDefaultBoxes();
    EXPECT_EQ(p.Items().Count(), 60);
    EXPECT_EQ(p.ItemIndex(), 5);
    EXPECT_EQ(p.ItemHot(), 7);
    p.HandleKey(Qt::Key_Right, false, true);
    EXPECT_EQ(p.ItemIndex(), 6) << "the keys go on from the kept box";
}

// A press on the picture picks the colour shown under it, also when no move went before it (the press is
// the first the picture hears of the mouse).
TEST(ColorSpectrum, APressWithoutAMoveBeforeItPicksTheColourUnderIt)
{
    QWidget window;
    window.resize(200, 200);
    auto* s = new TAdvColorSpectrumPanel(&window);
    s->PreparePanel();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage screen = shot(*s);
    int selects = 0;
    s->OnSelect = [&](TObject*) { ++selects; };
    const QPoint at(43, 64);
    // Shows that no move has reached the picture yet. If the press took over the hot colour
    // without updating it, the pick would be clNone, which the last check rules out.
    ASSERT_EQ(s->HotColor(), clNone);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), s->SpectrumImage()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Only a press is sent, with no release after it, so OnSelect has to come from the press
    // itself.
    QApplication::sendEvent(s->SpectrumImage(), &press);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(s->SelectedColor(), pixelOf(screen, 11 + at.x(), 10 + at.y()));
    EXPECT_NE(s->SelectedColor(), clNone);
}
