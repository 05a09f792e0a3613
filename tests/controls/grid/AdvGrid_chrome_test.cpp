// The grid's window chrome: the edit focus frame as an overlay in the grid's window, the one-pixel border of
// the bordered looks, and the design-time quick-configuration panel.
#include "controls/grid/AdvGrid.h"
#include "platform/Modal.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Turns Qt's red-green-blue pixel into a TColor, which has red in the low byte: the colour (0x10,
// 0x20, 0x30) becomes 0x302010. Alpha is dropped.
TColor at(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16);
}

// The pictures are for looking at only. The result of saving is ignored, so a folder that cannot
// be written does not fail a test.
void save(const QImage& img, const QString& name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

// The current cell is set before the grid has a parent (no validation of a cell left behind).
std::unique_ptr<TZurIrovodUdav> makeGrid(QWidget* parent = nullptr, bool designing = false, int col = 1, int row = 1)
{
    // The unique_ptr owns the grid even when it also gets a Qt parent. The grid must therefore be
    // destroyed before that parent, which would otherwise delete it a first time; callers declare
    // the parent first.
    auto g = std::make_unique<TZurIrovodUdav>(nullptr, designing);
    // Without scroll bars the cells reach up to the edges of the 400 by 200 grid, and the pixel
    // positions used in the tests stay fixed.
    g->SetScrollBars(Grids::ssNone);
    g->SetColCount(5);
    g->SetRowCount(5);
    g->SetDefaultColWidth(64);
    g->SetDefaultRowHeight(18);
    g->SetColor(clWhite);
    g->resize(400, 200);
    g->SetCol(col);
    g->SetRow(row);
    if (parent) {
        // setParent hides the widget, so it has to be shown again explicitly.
        g->setParent(parent);
        g->show();
    }
    return g;
}

// ---------------------------------------------------------------------------------------------------------

class GridFocusFrame : public ::testing::Test {
protected:
    // Puts the grid at (30, 20) in a larger window with (2, 2) as current cell. The tests add
    // those offsets to turn cell positions into window positions, and they start only once the
    // window is really on screen.
    void SetUp() override
    {
        win.resize(500, 300);
        g = makeGrid(&win, false, 2, 2);
        g->move(30, 20);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    // Declared before the grid, hence destroyed after it: members go in reverse order, so the
    // window no longer has the grid as a child to delete.
    QWidget win;
    std::unique_ptr<TZurIrovodUdav> g;
};

TEST_F(GridFocusFrame, RingOfFourAndFivePixelsRoundTheCellInsideTheGridsWindow)
{
    // The frame follows the current cell whenever the window moves: it is (2, 2).
    ASSERT_EQ(g->Col(), 2);
    // The rectangle is in the grid's own coordinates, while the frame's position is in the
    // window's.
    const TRect r = g->CellRect(2, 2);
    ASSERT_EQ(r.Width(), 64);
    ASSERT_EQ(r.Height(), 18);
    g->ShowFocusFrame(r);
    TGridFocusWindow* f = g->FocusWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isWindow()) << "an overlay, not a window of its own";
    EXPECT_EQ(f->parentWidget(), &win);
    EXPECT_TRUE(f->isVisible());
    // 4 pixels on the left and top, 5 on the right and bottom: 64 + 4 + 5 = 73 and 18 + 4 + 5 =
    // 27.
    EXPECT_EQ(f->size(), QSize(73, 27));
    EXPECT_EQ(f->pos(), QPoint(30 + r.Left - 4, 20 + r.Top - 4));
    // FocusGrid is shared by all grids and names the one that has the frame at the moment.
    EXPECT_EQ(FocusGrid.data(), g.get());
    // The cell is a hole: clicks there reach the grid.
    EXPECT_FALSE(f->mask().contains(QPoint(4 + 32, 4 + 9)));
    EXPECT_TRUE(f->mask().contains(QPoint(1, 1)));
    // Half of 64 by 18 is (32, 9), the middle of the cell. The lookup must give the grid there,
    // not the frame lying above it.
    EXPECT_EQ(win.childAt(QPoint(30 + r.Left + 32, 20 + r.Top + 9)), g.get());
    EXPECT_TRUE(f->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Its picture: the frame colour where the ring lies, nothing far outside it.
    EXPECT_EQ(f->PictureOpacity(), 230 / 255.0);
    const QImage& pic = f->Picture();
    ASSERT_EQ(pic.size(), QSize(73, 27));
    // x = 3 is the innermost column of the left band and y = 13 is half of 27. fromRgba is needed
    // to keep the alpha; building a QColor straight from the pixel value would make it opaque.
    const QColor ring = QColor::fromRgba(pic.pixel(3, 13));
    EXPECT_GT(ring.alpha(), 100);
    EXPECT_LT(qAlpha(pic.pixel(0, 0)), 40);

    // Grabbing the window takes in all its children, so the overlay is in this picture. Grabbing
    // the grid alone, as further down, leaves the frame out because it is the window's child.
    const QImage shot = win.grab().toImage();
    save(shot, QStringLiteral("grid_focus_frame"));
    // Over white the ring shows the frame colour's blue cast; the cell inside keeps the grid's own paint
    // (the current cell is selected, so that is the selection colour).
    const TColor onRing = at(shot, 30 + r.Left - 2, 20 + r.Top + 9);
    // Blue is the high byte of a TColor and red the low one. White has both equal, so more blue
    // than red means that the ring has tinted the background.
    EXPECT_GT(int(onRing >> 16), int(onRing & 0xFF)) << std::hex << onRing;
    const TColor own = at(g->grab().toImage(), r.Left + 32, r.Top + 9);
    EXPECT_EQ(own, TColor(g->SelectionColor()));
    // The same spot in both pictures: if the frame painted over the cell, the window's picture
    // would differ from the grid's own.
    EXPECT_EQ(at(shot, 30 + r.Left + 32, 20 + r.Top + 9), own);
}

TEST_F(GridFocusFrame, HidingClearsTheFrameGridAndMovingFollowsTheCurrentCell)
{
    g->ShowFocusFrame(g->CellRect(2, 2));
    g->SetCol(3);
    // The frame is moved explicitly here, and the expected place comes from the new cell's
    // rectangle, not from the old one.
    g->MoveFocusFrame();
    ASSERT_EQ(g->Col(), 3);
    const TRect r = g->CellRect(3, 2);
    EXPECT_EQ(g->FocusWindow()->pos(), QPoint(30 + r.Left - 4, 20 + r.Top - 4));
    g->HideFocusFrame();
    EXPECT_EQ(FocusGrid.data(), nullptr);
    // Hiding keeps the frame window for later use; only its visibility and FocusGrid change.
    EXPECT_FALSE(g->FocusWindow()->isVisible());
    // A window move after hiding brings nothing back.
    win.move(win.pos() + QPoint(10, 10));
    // Lets pending move events arrive first. Without this the check could pass merely because
    // nothing had reacted yet.
    QApplication::processEvents();
    EXPECT_FALSE(g->FocusWindow()->isVisible());
}

// The frame follows the grid when the grid moves inside its window, not only when the window moves.
TEST(GridFocusFrameInWindow, MovingTheGridOrItsPanelInsideTheWindowTakesTheFrameAlong)
{
    QWidget win;
    win.resize(500, 300);
    // The window owns the panel and deletes it, while the grid inside the panel belongs to the
    // unique_ptr declared after the window and is gone by then.
    auto* panel = new QWidget(&win);
    panel->setGeometry(10, 10, 450, 250);
    auto g = makeGrid(panel, false, 2, 2);
    g->move(20, 15);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    // No rectangle is passed: the frame has to find the current cell by itself.
    g->AttachFocusFrame();
    ASSERT_EQ(FocusGrid.data(), g.get());
    const TRect r = g->CellRect(2, 2);
    // Worked out anew at each call, through all parents up to the window. The grid's offset is (10
    // + 20, 10 + 15) = (30, 25) at first, (60, 45) once the panel has moved, and (100, 35) after
    // the grid's own move.
    const auto expected = [&] { return g->mapTo(&win, QPoint(r.Left - 4, r.Top - 4)); };
    ASSERT_EQ(g->FocusWindow()->pos(), expected());

    panel->move(40, 30);
    // Checked without processing events in between: Qt delivers the move of a visible widget at
    // once, so the frame must already be in place.
    EXPECT_EQ(g->FocusWindow()->pos(), expected()) << "the panel moved";
    g->move(60, 5);
    EXPECT_EQ(g->FocusWindow()->pos(), expected()) << "the grid moved in its panel";
    g->HideFocusFrame();
}

TEST_F(GridFocusFrame, FrameRebuiltForACellOfAnotherSize)
{
    // Column 3 gets another width than column 2, so moving the frame by its position alone would
    // not be enough.
    g->SetColWidths(3, 100);
    g->ShowFocusFrame(g->CellRect(2, 2));
    g->SetCol(3);
    ASSERT_EQ(g->Col(), 3);
    g->MoveFocusFrame();
    // 100 + 4 + 5 = 109, while the height stays at 27. The picture must be rebuilt along with the
    // window or it would no longer fit.
    EXPECT_EQ(g->FocusWindow()->size(), QSize(109, 27));
    EXPECT_EQ(g->FocusWindow()->Picture().size(), QSize(109, 27));
    // x = 94 lies inside the new hole, which runs from 4 to 103.
    EXPECT_FALSE(g->FocusWindow()->mask().contains(QPoint(4 + 90, 4 + 9)));
}

TEST(GridFocusFrameNone, EmptyCellOrDesignTimeShowsNothing)
{
    auto g = makeGrid();
    // An empty rectangle is no cell to frame. The frame window exists at run time but stays
    // hidden.
    g->ShowFocusFrame(TRect{});
    EXPECT_FALSE(g->FocusWindow()->isVisible());
    auto d = makeGrid(nullptr, true);
    EXPECT_EQ(d->FocusWindow(), nullptr);
    d->ShowFocusFrame(TRect{0, 0, 10, 10});  // no frame window at design time: nothing happens
}

// ---------------------------------------------------------------------------------------------------------

TEST(GridNCBorder, OnlyBorderedLooksNotFlatAndWithAColour)
{
    // One row per combination: seven looks with a border, three without, then a bordered look with
    // the border taken away by flat and by clNone in turn.
    struct Case {
        TGridLook look;
        bool flat;
        TColor color;
        bool border;
    };
    const Case cases[] = {
        {glXP, false, 0x0000C0, true},         {glSoft, false, 0x0000C0, true},
        {glQelt, false, 0x0000C0, true},       {glListView, false, 0x0000C0, true},
        {glVista, false, 0x0000C0, true},      {glWin7, false, 0x0000C0, true},
        {glOffice2007, false, 0x0000C0, true}, {glStandard, false, 0x0000C0, false},
        {glClassic, false, 0x0000C0, false},   {glCustom, false, 0x0000C0, false},
        {glXP, true, 0x0000C0, false},         {glXP, false, clNone, false},
    };
    for (const Case& c : cases) {
        auto g = makeGrid();
        // With the cells fitted into the grid the ring would lie one pixel further in, and the
        // samples at the outermost pixels would miss it.
        g->SetFitCellsInGrid(false);
        g->SetLook(c.look);
        g->SetFlat(c.flat);
        // Set after the look, so that the row's colour is the one in force when the grid is
        // painted.
        g->SetBorderColor(c.color);
        EXPECT_EQ(g->PaintsNCBorder(), c.border) << int(c.look);
        const QImage img = g->grab().toImage();
        // The grid is 400 by 200, so 399 and 199 are its last column and row. All four sides must
        // have the colour for it to count as a ring.
        const bool ring = at(img, 0, 100) == 0x0000C0 && at(img, 399, 100) == 0x0000C0 &&
                          at(img, 200, 0) == 0x0000C0 && at(img, 200, 199) == 0x0000C0;
        EXPECT_EQ(ring, c.border) << "look " << int(c.look) << " flat " << c.flat;
        // Holds for every row, with or without a border, because the next pixel inwards never
        // belongs to it.
        EXPECT_NE(at(img, 1, 100), TColor(0x0000C0)) << "one pixel wide";
    }
}

TEST(GridNCBorder, StaysAboveScrollBarsAndFollowsTheColour)
{
    auto g = makeGrid();
    g->SetFitCellsInGrid(false);
    g->SetScrollBars(Grids::ssBoth);
    // 100 rows of 18 pixels need 1800, far more than the height of 200, which brings up the
    // vertical bar along the right edge.
    g->SetRowCount(100);
    g->SetBorderColor(0x0000C0);
    ASSERT_TRUE(g->VertScrollBarShown());
    QImage img = g->grab().toImage();
    save(img, QStringLiteral("grid_border_scrollbars"));
    // The right edge is where the scroll bar lies, so this pixel fails if the bar covers the
    // border.
    EXPECT_EQ(at(img, 399, 100), TColor(0x0000C0));
    g->SetBorderColor(0x00C000);
    img = g->grab().toImage();
    EXPECT_EQ(at(img, 399, 100), TColor(0x00C000));
    g->resize(300, 150);
    img = g->grab().toImage();
    // After the resize the last column is 299 and the last row 149. The border has to move there
    // with the new size.
    EXPECT_EQ(at(img, 299, 75), TColor(0x00C000));
    EXPECT_EQ(at(img, 150, 149), TColor(0x00C000));
}

TEST(GridNCBorder, FitCellsInGridDrawsTheInnerRingAndTheParentsColourOutside)
{
    QWidget parent;
    QPalette p = parent.palette();
    // Three different bytes, so that a mix-up of red and blue would show: as a TColor this is
    // 0x302010.
    p.setColor(parent.backgroundRole(), QColor(0x10, 0x20, 0x30));
    parent.setPalette(p);
    auto g = makeGrid(&parent);
    g->SetFitCellsInGrid(true);
    g->SetBorderColor(0x0000C0);
    const QImage img = g->grab().toImage();
    EXPECT_EQ(at(img, 1, 100), TColor(0x0000C0));
    // 400 pixels wide, so 398 is one in from the right edge, as 1 is from the left.
    EXPECT_EQ(at(img, 398, 100), TColor(0x0000C0));
    EXPECT_EQ(at(img, 200, 1), TColor(0x0000C0));
    // The outermost ring takes the parent's colour, so the frame blends into it.
    EXPECT_EQ(at(img, 0, 100), TColor(0x302010));
    EXPECT_EQ(at(img, 200, 0), TColor(0x302010));
}

// ---------------------------------------------------------------------------------------------------------

class GridDesignPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        g = makeGrid(nullptr, true);
        panel = g->DesignPanelRect();
        // Works the text height back out of the panel's height, which is four text lines plus 18.
        // A panel 70 pixels high gives (70 - 18) / 4 = 13, so the tests need not know the font.
        th = (panel.Height() - 18) / 4;
    }
    std::unique_ptr<TZurIrovodUdav> g;
    TRect panel;
    int th = 0;
};

TEST_F(GridDesignPanel, HitTestFindsEachItem)
{
    ASSERT_EQ(panel.Right, 400);
    ASSERT_EQ(panel.Bottom, 200);
    ASSERT_EQ(panel.Left, 250);
    // Items are spaced by the text height plus 2. The middle of item n is top + n * lh + 4 + lh /
    // 2: with a text height of 13, lh is 15 and item 1 is hit at top + 26.
    const int lh = th + 2;
    const int top = panel.Top;
    struct Case {
        int x, y, hit;
    };
    const Case cases[] = {
        {398, top + 8, 4},                   // close box
        {260, top + 4, -1},                  // title
        {260, top + lh + 4 + lh / 2, 1},     // Allow edit
        {260, top + 2 * lh + 4 + lh / 2, 2}, // Column numbers
        {260, top + 3 * lh + 4 + lh / 2, 3}, // Set look
        {100, top + lh + 4 + lh / 2, -1},    // left of the panel
        {395, top + lh + 4 + lh / 2, -1},    // right of the item's text
    };
    // An item answers only over its own text, so the same line gives 1 at x = 260 and -1 at 395,
    // though both lie in the panel.
    for (const Case& c : cases) EXPECT_EQ(g->DesignHitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(GridDesignPanel, TheLookItemShowsTheLooksDisplayName)
{
    const int y = panel.Top + 3 * (th + 2) + 4 + (th + 2) / 2;
    // The right end of the look item's text, found by hit testing along its line.
    const auto textEnd = [&] {
        // Steps right until the hit test no longer answers 3. The bound at the panel's right edge
        // ends the walk even if the text fills the line.
        int x = panel.Left + 1;
        while (x < panel.Right && g->DesignHitTest(x, y) == 3) ++x;
        return x;
    };
    TBitmap b;
    // One pixel is enough: the bitmap only supplies a canvas to measure text with.
    b.SetSize(1, 1);
    TFont f;
    f.SetName(QStringLiteral("Tahoma"));
    f.SetSize(8);
    b.Canvas().SetFont(f);
    // Measured instead of written as a number, since the width of a text depends on the fonts
    // installed.
    const auto expected = [&](const char* text) { return panel.Left + b.Canvas().TextWidth(QString::fromLatin1(text)); };
    g->SetLook(glOffice2007);
    EXPECT_EQ(textEnd(), expected("Set look: Office2007"));
    g->SetLook(glCustom);
    EXPECT_EQ(textEnd(), expected("Set look: ")) << "the custom look has no display name";
}

TEST_F(GridDesignPanel, ClicksToggleEditingAndColumnNumbersAndCloseThePanel)
{
    // The distance from the start of a line to its middle, with the panel's 4-pixel offset
    // included.
    const int mid = (th + 2) / 2 + 4;
    ASSERT_FALSE(g->Options().Contains(Grids::goEditing));
    g->DesignClick(260, panel.Top + (th + 2) + mid);
    EXPECT_TRUE(g->Options().Contains(Grids::goEditing));
    // The same click again must undo the first, which shows a toggle and not just a switch to on.
    g->DesignClick(260, panel.Top + (th + 2) + mid);
    EXPECT_FALSE(g->Options().Contains(Grids::goEditing));

    EXPECT_FALSE(g->ShowColumnNumbers());
    g->DesignClick(260, panel.Top + 2 * (th + 2) + mid);
    EXPECT_TRUE(g->ShowColumnNumbers());

    g->DesignClick(398, panel.Top + 8);
    EXPECT_FALSE(g->ShowDesignHelper());
    // The point that closed the panel a moment ago must now miss, so a closed panel takes no
    // further clicks.
    EXPECT_EQ(g->DesignHitTest(398, panel.Top + 8), -1) << "a closed panel has nothing to hit";
}

TEST_F(GridDesignPanel, LookMenuSetsTheChosenLook)
{
    modal::Script script;
    QStringList shown;
    // -2 is neither an item nor the usual -1 for none, so a handler that was never called cannot
    // be mistaken for an answer.
    int checked = -2;
    // The handler stands in for the user while DesignClick waits on the menu. It records what was
    // offered and returns the index of the choice, counted from 0.
    script.Push([&](ModalRequest& r) {
        shown = r.items;
        checked = r.checked;
        return 4;  // "ListView"
    });
    g->SetLook(glXP);
    g->DesignClick(260, panel.Top + 3 * (th + 2) + (th + 2) / 2 + 4);
    EXPECT_EQ(shown, (QStringList{"Standard", "Soft", "Classic", "Qelt", "ListView", "Office 2007", "Windows XP",
                                  "Windows Vista", "Windows 7"}));
    // Index 6 is "Windows XP", the look set just before the click, so the menu opens with the
    // current look marked.
    EXPECT_EQ(checked, 6);
    EXPECT_EQ(g->Look(), glListView);
    EXPECT_TRUE(script.Unexpected().isEmpty());
    // Closing the menu without a choice keeps the look.
    g->DesignClick(260, panel.Top + 3 * (th + 2) + (th + 2) / 2 + 4);
    // Only one answer was pushed, so the second menu ends without a choice and the look from the
    // first one must remain.
    EXPECT_EQ(g->Look(), glListView);
}

TEST_F(GridDesignPanel, PaintedAtDesignTimeOnlyWithColumnNumbers)
{
    g->SetCells(1, 1, QString());
    g->SetShowColumnNumbers(true);
    g->HandleDesignHitTest(260, panel.Top + (th + 2) + (th + 2) / 2 + 4);
    const QImage design = g->grab().toImage();
    save(design, QStringLiteral("grid_design_panel"));
    EXPECT_EQ(at(design, 300, panel.Top), TColor(0x808080)) << "the panel's frame";
    EXPECT_EQ(at(design, 300, panel.Bottom - 3), platform::ColorToRGB(clInfoBk));

    auto run = makeGrid();
    // Leaves the border out, so that its colour plays no part in the comparison.
    run->SetBorderColor(clNone);
    const QImage runtime = run->grab().toImage();
    EXPECT_NE(at(runtime, 300, panel.Top), TColor(0x808080));
    // The run-time grid has the same 400 by 200 size, so the panel's coordinates are valid for it
    // too; there the close box must neither be found nor handled.
    EXPECT_EQ(run->DesignHitTest(398, panel.Top + 8), -1);
    EXPECT_FALSE(run->HandleDesignHitTest(398, panel.Top + 8));
}

}  // namespace
