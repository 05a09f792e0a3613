// Cell hints: what the grid proposes for the cell under the mouse (its text, a text that does not fit, an
// HTML link, a comment) and where, OnGridHint's last word, the hint window it shows in (plain or HTML, kept
// on the monitor) and the timers that show and hide it.
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace {

// Real column 1 is hidden, so real column 3 is displayed column 2.
class HintGrid : public ::testing::Test {
protected:
    // The grid is created as a child of this window, and Qt deletes child widgets with their
    // parent, so the raw pointer needs no delete.
    QWidget win;
    TZurIrovodUdav* g = nullptr;

    void SetUp() override
    {
        win.resize(520, 260);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 500, 240);
        g->SetColCount(6);
        g->SetRowCount(6);
        // The cells are filled before the column is hidden, so each text names its real column.
        // The bold tags let a test see whether a hint was stripped of its HTML.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, QStringLiteral("<b>%1,%2</b>").arg(c).arg(r));
        g->HideColumn(1);
        // Away from the screen's corner, so client and screen positions differ.
        win.move(40, 30);
        win.show();
        // Hints are placed in screen positions and tested for visibility, so the window has to be
        // on the screen before a test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    QPoint inside(int c, int r, int dx = 3, int dy = 3) const
    {
        // The column is a displayed one, unlike the real column that SetCells takes. The small
        // offset keeps the point off the cell's border.
        const TRect R = g->CellRect(c, r);
        return QPoint(R.Left + dx, R.Top + dy);
    }
    // Rests the mouse on displayed cell (c, r) as the platform reports it: the hint shown, or "".
    QString hintAt(int c, int r)
    {
        const QPoint p = inside(c, r);
        // The event carries the same point in client and in screen coordinates. It is sent
        // directly and handled before sendEvent returns, so the hint can be read at once without
        // waiting for a timer.
        QHelpEvent e(QEvent::ToolTip, p, g->mapToGlobal(p));
        QCoreApplication::sendEvent(g, &e);
        // The hint window may not exist before the first hint, and it may exist but be hidden.
        // Both count as no hint here.
        return g->HintWindow() && g->HintWindow()->isVisible() ? g->HintWindow()->Caption() : QString();
    }
    // A client point of the grid on the screen, where hint positions are given.
    TPoint screen(int x, int y) const
    {
        const QPoint s = g->mapToGlobal(QPoint(x, y));
        return TPoint{s.x(), s.y()};
    }
    // The hint BuildCellHint proposes for the mouse at p, with its info.
    QString build(QPoint p, TZurIrovodUdav::THintInfo& info)
    {
        QString s;
        // The mouse goes in as a client point, while the hint's position comes back in screen
        // coordinates. Calling BuildCellHint directly also leaves ShowHint and the hint window out
        // of it.
        info.CursorPos = TPoint{p.x(), p.y()};
        g->BuildCellHint(s, info);
        return s;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// What the hint says

TEST_F(HintGrid, OnGridHintGetsRowThenDisplayedColumnAndItsTextIsShown)
{
    std::vector<std::pair<int, int>> asked;
    g->SetShowHint(true);
    g->OnGridHint = [&](TObject*, int ARow, int ACol, QString& h) {
        // Pairs are kept as (row, column), the order of the event's own arguments. That is why the
        // expected list reads {0, 2} and {3, 2} for the cells (2, 0) and (2, 3).
        asked.emplace_back(ARow, ACol);
        if (ARow == 0) h = QStringLiteral("header of column %1").arg(ACol);
    };
    EXPECT_EQ(hintAt(2, 0), "header of column 2");
    EXPECT_TRUE(g->HintWindow()->IsPlain()) << "a plain text goes to the plain hint window";
    EXPECT_EQ(hintAt(2, 3), "") << "no hint of its own for a data cell";
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}, {3, 2}}));
}

TEST_F(HintGrid, HintShowCellsProposesTheNormalCellsTextStrippedOrWithItsHtml)
{
    struct Case {
        const char* name;
        bool htmlHint, internalClass;
        QString expected;
        bool htmlWindow;
    } cases[] = {
        {"tags stripped", false, true, "3,3", false},
        {"HTML kept, shown by the HTML window", true, true, "<b>3,3</b>", true},
        {"HTML kept, plain window asked for", true, false, "<b>3,3</b>", false},
    };
    g->SetShowHint(true);
    g->SetHintShowCells(true);
    // HTMLHint decides whether the tags stay in the text, and UseInternalHintClass decides which
    // window shows it. The third case separates them: the tags are kept and still go to the plain
    // window. Displayed cell (2, 3) is real (3, 3), hence "3,3".
    for (const Case& k : cases) {
        g->SetHTMLHint(k.htmlHint);
        g->SetUseInternalHintClass(k.internalClass);
        EXPECT_EQ(hintAt(2, 3), k.expected) << k.name;
        EXPECT_EQ(!g->HintWindow()->IsPlain(), k.htmlWindow) << k.name;
    }
    EXPECT_EQ(hintAt(0, 3), "") << "a fixed cell's text is no hint";
}

TEST_F(HintGrid, WithoutShowHintNothingIsAskedOrShown)
{
    int asked = 0;
    g->OnGridHint = [&](TObject*, int, int, QString& h) {
        ++asked;
        h = "x";
    };
    EXPECT_EQ(hintAt(2, 3), "");
    // The tooltip event and the mouse move are two separate ways to a hint. Both have to respect
    // the switch, so neither may call the handler or start the timer.
    QTest::mouseMove(g, inside(2, 3));
    EXPECT_FALSE(g->HintShowTimer().isActive());
    EXPECT_EQ(asked, 0);
}

TEST_F(HintGrid, AMergedCellAsksForItsBaseCell)
{
    std::vector<std::pair<int, int>> asked;
    g->SetShowHint(true);
    g->MergeCells(3, 2, 2, 2);  // real columns 3..4 = displayed 2..3, rows 2..3
    g->OnGridHint = [&](TObject*, int ARow, int ACol, QString&) { asked.emplace_back(ARow, ACol); };
    // The mouse rests on the lower right cell of the merged block, displayed (3, 3). The handler
    // must still be asked for the block's first cell, in displayed indexes, so the whole block
    // behaves as one cell.
    hintAt(3, 3);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(g->LastHintCell(), (TPoint{2, 2}));
}

TEST_F(HintGrid, PlaceColourWidthAndFontOfTheProposedHint)
{
    g->SetHintColor(0x00C0FFFF);
    g->ControlLook().SetHintMaxWidth(120);
    TFont f = g->Font();
    f.SetName(QStringLiteral("DejaVu Serif"));
    g->SetFont(f);
    TZurIrovodUdav::THintInfo info;
    const QPoint p = inside(2, 3, 7, 4);
    // No text is proposed, because neither cell texts nor large texts are switched on, yet
    // position, colour and width are filled in all the same.
    EXPECT_EQ(build(p, info), "");
    const TRect R = g->CellRect(2, 3);
    // The hint is level with the mouse horizontally but hangs 6 pixels below the cell, whatever
    // the mouse's height within the cell.
    EXPECT_EQ(info.HintPos, screen(p.x(), R.Bottom + 6)) << "below the cell at the mouse";
    EXPECT_EQ(info.HintColor, 0x00C0FFFFu);
    EXPECT_EQ(info.HintMaxWidth, 120);
    // The font name does not travel in the hint info; it is left in a variable outside the grid.
    EXPECT_EQ(HintFontName, "DejaVu Serif");

    // HintColor also over a fixed cell, and outside every cell.
    TZurIrovodUdav::THintInfo outside;
    build(QPoint(499, 239), outside);
    EXPECT_EQ(outside.HintColor, 0x00C0FFFFu);
}

TEST_F(HintGrid, ACommentIsTheHintAtTheCellsTopRight)
{
    // Cell graphics are addressed by real column, while the hint is asked for by displayed column.
    TCellGraphic* c = g->CreateCellGraphic(3, 2);  // real column 3 = displayed 2
    c->SetCellType(ctComment);
    c->SetCellText(QStringLiteral("check the wiring"));
    TZurIrovodUdav::THintInfo info;
    EXPECT_EQ(build(inside(2, 2), info), "check the wiring");
    const TRect R = g->CellRect(2, 2);
    EXPECT_EQ(info.HintPos, screen(R.Right, R.Top));

    // An empty comment is still a comment: an empty hint, at the same corner.
    c->SetCellText(QString());
    // A fresh info is used, so the position checked below cannot be left over from the first
    // comment.
    TZurIrovodUdav::THintInfo empty;
    EXPECT_EQ(build(inside(2, 2), empty), "");
    EXPECT_EQ(empty.HintPos, screen(R.Right, R.Top));
}

TEST_F(HintGrid, ATextThatDoesNotFitIsTheHintOverTheCell)
{
    g->SetHintShowLargeText(true);
    // Both texts go to real column 3, which is displayed column 2, so the two rows share one cell
    // width and differ only in whether the text fits.
    g->SetCells(3, 2, QStringLiteral("a rather long text that cannot fit into this narrow cell at all"));
    g->SetCells(3, 3, QStringLiteral("ok"));
    struct Case {
        const char* name;
        int row;
        THintShowLargeTextPos pos;
        QString expected;
    } cases[] = {
        {"fits: no hint", 3, hpCell, ""},
        {"too long, over the cell", 2, hpCell, "a rather long text that cannot fit into this narrow cell at all"},
        {"too long, at the mouse", 2, hpCursor, "a rather long text that cannot fit into this narrow cell at all"},
    };
    for (const Case& k : cases) {
        g->SetHintShowLargeTextPos(k.pos);
        TZurIrovodUdav::THintInfo info;
        const QPoint p = inside(2, k.row, 9, 5);
        EXPECT_EQ(build(p, info), k.expected) << k.name;
        const TRect R = g->CellRect(2, k.row);
        // A text that fits proposes nothing, so its position is left unchecked.
        if (k.expected.isEmpty()) continue;
        // With hpCell the hint covers the cell from its top left corner, although the mouse is 9
        // pixels right of it and 5 below. With hpCursor the horizontal position follows the mouse
        // instead.
        if (k.pos == hpCell)
            EXPECT_EQ(info.HintPos, screen(R.Left, R.Top)) << k.name;
        else
            EXPECT_EQ(info.HintPos.X, screen(p.x(), 0).X) << k.name;
    }
}

TEST_F(HintGrid, TheLinkUnderTheMouseGivesItsTitleOrItself)
{
    g->SetAnchorHint(true);
    g->SetCells(3, 2, QStringLiteral("<a href=\"doc\" title=\"Read the manual\">manual</a>"));
    g->SetCells(3, 3, QStringLiteral("<a href=\"page2\">next</a>"));
    std::vector<QString> told;
    // The handler receives the link's title, or its target when it has no title, and may replace
    // it. The first link keeps "Read the manual"; the second arrives as "page2" and is changed.
    g->OnAnchorHint = [&](TObject*, int, int, QString& a) {
        told.push_back(a);
        if (a == "page2") a = QStringLiteral("go to page 2");
    };
    TZurIrovodUdav::THintInfo info;
    const QPoint p = inside(2, 2, 6, 8);
    EXPECT_EQ(build(p, info), "Read the manual");
    // A link hint stands 8 pixels right of the mouse and 16 above it, unlike a text hint, which
    // hangs from the cell.
    EXPECT_EQ(info.HintPos, screen(p.x() + 8, p.y() - 16));
    EXPECT_EQ(build(inside(2, 3, 6, 8), info), "go to page 2");
    EXPECT_EQ(g->LastAnchorHint(), "go to page 2");
    EXPECT_EQ(told, (std::vector<QString>{"Read the manual", "page2"}));
    // The point is still in the same cell but 50 pixels from its left edge, past the short word
    // "next". The hit test is made against the link, not the cell.
    EXPECT_EQ(build(inside(2, 3, 50, 8), info), "") << "beside the link there is no link hint";
}

TEST_F(HintGrid, TheFloatingFootersRowAsksNoHandler)
{
    int asked = 0;
    g->OnGridHint = [&](TObject*, int, int, QString&) { ++asked; };
    g->FloatingFooter().SetVisible(true);
    TZurIrovodUdav::THintInfo info;
    // While the floating footer is visible the last row belongs to it, so the handler is not asked
    // there. The second call, over an ordinary cell, shows that the handler is connected.
    build(inside(2, g->RowCount() - 1), info);
    EXPECT_EQ(asked, 0);
    build(inside(2, 2), info);
    EXPECT_EQ(asked, 1);
}

// ---------------------------------------------------------------------------------------------------------
// The hint window

TEST(HintPlacement, AHintKeepsTwoPixelsInsideTheMonitorsRightAndBottom)
{
    const TRect monitor{0, 0, 1280, 1024};
    // The window is moved, never resized. A right edge of 1400 must come back to 1280 - 2 = 1278,
    // a shift of 122 that takes the left edge from 1200 to 1078. The last case keeps its width of
    // 2000, so the same rule pushes its left edge to -722.
    struct Case {
        const char* name;
        TRect window, expected;
    } cases[] = {
        {"inside: unchanged", {100, 100, 300, 140}, {100, 100, 300, 140}},
        {"past the right edge", {1200, 100, 1400, 140}, {1078, 100, 1278, 140}},
        {"past the bottom", {100, 1000, 300, 1040}, {100, 982, 300, 1022}},
        {"2000 wide on 1280: right edge inside, left edge off", {300, 10, 2300, 30}, {-722, 10, 1278, 30}},
    };
    for (const Case& k : cases) EXPECT_EQ(placeHintOnMonitor(k.window, monitor), k.expected) << k.name;
}

TEST(HintWindow, SizesItselfToItsTextAndKeepsOnTheMonitor)
{
    THTMLHintWindow w;
    // A fixed monitor size makes the expected edges independent of the screen the test runs on.
    w.SetMonitorOverride(TRect{0, 0, 400, 300});
    // The rectangle is empty and gives just the wanted corner; the size comes from the text.
    w.ActivateHint(TRect{350, 280, 350, 280}, QStringLiteral("<b>Register</b> 40001"));
    ASSERT_TRUE(w.isVisible());
    EXPECT_GT(w.TextWidth(), 0);
    EXPECT_EQ(w.width(), w.TextWidth() + 16);
    EXPECT_EQ(w.height(), w.TextHeight() + 4);
    // The requested corner (350, 280) leaves too little room, so the window is pushed back to 2
    // pixels inside the monitor: 400 - 2 and 300 - 2.
    EXPECT_EQ(w.x() + w.width(), 398);
    EXPECT_EQ(w.y() + w.height(), 298);
    // The calculated rectangle covers the text alone, without the 16 and 4 pixels that the window
    // adds around it.
    const TRect calc = w.CalcHintRect(1008, QStringLiteral("<b>Register</b> 40001"), nullptr);
    EXPECT_EQ(calc, (TRect{0, 0, w.TextWidth(), w.TextHeight()}));

    // A wide text is decoded and measured as one line, 8 pixels wider.
    w.ActivateHint(TRect{10, 10, 10, 10}, EncodeWideCellText(QStringLiteral("AB")));
    EXPECT_EQ(w.WideCaption(), "AB");
    EXPECT_EQ(w.width(), w.TextWidth() + 8);
    // A hint must not take the activation away from the window the user is working in.
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(HintWindow, TakesTheGridsPicturesOnlyWhenTheHintComesFromAGrid)
{
    THTMLHintWindow w;
    w.SetMonitorOverride(TRect{0, 0, 800, 600});
    QObject other;
    // The data is passed as a plain QObject, so the window has to find out whether it is a grid.
    // Any other object must leave it without pictures.
    w.ActivateHintData(TRect{5, 5, 5, 5}, QStringLiteral("x"), &other);
    EXPECT_EQ(w.Images(), nullptr);
    TZurIrovodUdav grid;
    TPictureContainer pc;
    grid.SetPictureContainer(&pc);
    w.ActivateHintData(TRect{5, 5, 5, 5}, QStringLiteral("x"), &grid);
    // Addresses are compared: the window refers to the grid's own image list and does not hold a
    // copy.
    EXPECT_EQ(w.Images(), &grid.GridImages());
    EXPECT_EQ(w.PictureContainer(), &pc);
}

// ---------------------------------------------------------------------------------------------------------
// Timing

TEST_F(HintGrid, RestingShowsAfterThePauseAndHidesAfterTheHidePause)
{
    g->SetShowHint(true);
    g->SetHintShowCells(true);
    // Mouse moves and timers are driven by hand in this test, so it does not wait for real time.
    // FireHintShowTimer and FireHintHideTimer stand for the moments when the pauses end.
    g->HintMouseMoved(inside(2, 3).x(), inside(2, 3).y());
    ASSERT_TRUE(g->HintShowTimer().isActive());
    EXPECT_EQ(g->HintShowTimer().interval(), HintPause);
    EXPECT_TRUE(!g->HintWindow() || !g->HintWindow()->isVisible()) << "nothing before the pause ends";

    // Moving within the cell keeps the timer running; the hint is then built where the mouse rests.
    g->HintMouseMoved(inside(2, 3, 9, 9).x(), inside(2, 3, 9, 9).y());
    g->FireHintShowTimer();
    ASSERT_TRUE(g->HintWindow() && g->HintWindow()->isVisible());
    EXPECT_EQ(g->HintWindow()->Caption(), "3,3");
    // The position comes from the last move, 9 pixels into the cell, and not from the move at 3
    // pixels that started the timer.
    EXPECT_EQ(g->HintWindow()->x(), g->mapToGlobal(inside(2, 3, 9, 9)).x());
    ASSERT_TRUE(g->HintHideTimer().isActive());
    EXPECT_EQ(g->HintHideTimer().interval(), HintHidePause);
    g->FireHintHideTimer();
    EXPECT_FALSE(g->HintWindow()->isVisible());

    // Another cell hides a shown hint at once and waits again; leaving the cells waits for nothing.
    g->FireHintShowTimer();
    g->HintMouseMoved(inside(2, 3, 9, 9).x(), inside(2, 3, 9, 9).y());
    // Displayed cell (3, 4) is real (4, 4) because column 1 is hidden, hence the caption "4,4"
    // below.
    g->HintMouseMoved(inside(3, 4).x(), inside(3, 4).y());
    ASSERT_TRUE(g->HintShowTimer().isActive());
    g->FireHintShowTimer();
    EXPECT_EQ(g->HintWindow()->Caption(), "4,4");
    // The last pixel row of the grid lies below its six rows, so the mouse is over no cell. The
    // remembered cell is then (-1, -1).
    g->HintMouseMoved(inside(3, 4).x(), g->height() - 1);
    EXPECT_FALSE(g->HintWindow()->isVisible());
    EXPECT_EQ(g->LastHintCell(), (TPoint{-1, -1}));
}

TEST_F(HintGrid, RealMouseMovesArmTheTimer)
{
    g->SetShowHint(true);
    QTest::mouseMove(g, inside(2, 2));
    // Lets Qt deliver events that are still queued before the timer is looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(g->HintShowTimer().isActive());
    g->CancelHint();
    EXPECT_EQ(g->LastHintCell(), (TPoint{-1, -1}));
}

// ---------------------------------------------------------------------------------------------------------
// What people see

TEST_F(HintGrid, AnHtmlHintOverTheGridRendered)
{
    g->SetShowHint(true);
    g->SetHintShowCells(true);
    g->SetHTMLHint(true);
    g->SetHintColor(0x00E1FFFF);
    g->SetCells(3, 2, QStringLiteral("<b>Slave 3</b><br>inputs <font color=\"clRed\">12</font> bytes"));
    // The column is narrow on purpose for the picture: the hint has to show its two lines at its
    // own width, not at the cell's.
    g->SetColWidths(2, 60);
    const QPoint p = inside(2, 2);
    QHelpEvent e(QEvent::ToolTip, p, g->mapToGlobal(p));
    QCoreApplication::sendEvent(g, &e);
    THTMLHintWindow* w = g->HintWindow();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(w->IsPlain());
    // A hint of one line is its text height plus 4 pixels, so anything taller needs the <br> to
    // have been followed.
    EXPECT_GT(w->height(), QFontMetrics(w->font()).height() + 4) << "two lines";
    // The grid with the hint window where it stands over it.
    QPixmap shot = g->grab();
    {
        // The painter gets a scope of its own because it has to finish with the pixmap before the
        // pixmap is read. The window's position is a screen position and is brought back to grid
        // coordinates.
        QPainter painter(&shot);
        painter.drawPixmap(g->mapFromGlobal(w->pos()), w->grab());
    }
    const QImage img = shot.toImage();
    // The sample is taken 2 pixels from the left edge at half height, where it should meet
    // background and not a letter.
    const QPoint at = g->mapFromGlobal(w->pos()) + QPoint(2, w->height() / 2);
    EXPECT_EQ(img.pixelColor(at), platform::ToQColor(0x00E1FFFF)) << "the hint's colour fills the window";
    // Saving fails when the folder does not exist, so it is created first.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    ASSERT_TRUE(shot.save(QStringLiteral(CFG_SCREENS_DIR "/grid_hint_html.png")));
}

TEST_F(HintGrid, AnHtmlHintShowsTheGridsPictures)
{
    TBitmap pin;
    pin.SetSize(16, 16);
    pin.Canvas().Brush().SetColor(0x003CA028);  // green (0x00BBGGRR)
    pin.Canvas().FillRect(TRect{0, 0, 16, 16});
    g->GridImages().Add(pin);
    g->SetShowHint(true);
    // IDX:0 refers to the first picture of the grid's image list, the green square added above.
    g->OnGridHint = [](TObject*, int, int, QString& h) { h = QStringLiteral("<IMG SRC=\"IDX:0\"> <b>pinned</b>"); };
    const QPoint p = inside(2, 2);
    QHelpEvent e(QEvent::ToolTip, p, g->mapToGlobal(p));
    QCoreApplication::sendEvent(g, &e);
    THTMLHintWindow* w = g->HintWindow();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->Images(), &g->GridImages());
    EXPECT_GE(w->height(), 16 + 4) << "the picture's height counts";
    const QImage img = w->grab().toImage();
    int green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) green += img.pixelColor(x, y) == platform::ToQColor(0x003CA028);
    // The square has 16 x 16 = 256 pixels. Asking for 224 of them leaves room for two lost rows
    // but still proves that the picture itself was drawn.
    EXPECT_GE(green, 16 * 14) << "the image list's picture is drawn in the hint";
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    ASSERT_TRUE(w->grab().save(QStringLiteral(CFG_SCREENS_DIR "/grid_hint_picture.png")));
}

// UseHTMLHints makes the HTML hint window the hint window of every control, not only of the grids.
TEST_F(HintGrid, UseHTMLHintsShowsTheHintsOfOtherControlsInTheHtmlWindow)
{
    QWidget other(&win);
    // The control lies just beyond the grid's right and bottom edges at 500 and 240, so the grid
    // does not cover it.
    other.setGeometry(505, 245, 10, 10);
    other.setToolTip(QStringLiteral("a <b>bold</b> word"));
    other.show();
    // This hint does not come from the grid, so the window is looked up by its type among the
    // application's top-level widgets. Hidden ones are skipped, and null means that no HTML hint
    // is on show.
    const auto shownHtml = [&]() -> THTMLHintWindow* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = dynamic_cast<THTMLHintWindow*>(w); h && h->isVisible()) return h;
        return nullptr;
    };
    const auto rest = [&] {
        QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), other.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&other, &e);
    };
    g->SetUseHTMLHints(true);
    rest();
    THTMLHintWindow* h = shownHtml();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Caption(), "a <b>bold</b> word");
    EXPECT_FALSE(h->IsPlain());
    // The hint stands 20 pixels below the resting point (2, 2).
    EXPECT_EQ(h->pos(), other.mapToGlobal(QPoint(2, 22)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&other, &leave);
    EXPECT_EQ(shownHtml(), nullptr);

    // Switched off, the control's hint is the class library's again.
    g->SetUseHTMLHints(false);
    rest();
    EXPECT_EQ(shownHtml(), nullptr);
}

TEST_F(HintGrid, UseHTMLHintsSendsEveryHintToTheHtmlWindowAndLeavingHidesIt)
{
    g->SetShowHint(true);
    g->OnGridHint = [](TObject*, int, int, QString& h) { h = QStringLiteral("a <b>plain</b> setting"); };
    // Without the internal hint class even a text with tags goes to the plain window. UseHTMLHints
    // then overrides that choice while this setting stays off.
    g->SetUseInternalHintClass(false);
    EXPECT_EQ(hintAt(2, 2), "a <b>plain</b> setting");
    EXPECT_TRUE(g->HintWindow()->IsPlain());
    g->SetUseHTMLHints(true);
    EXPECT_EQ(hintAt(2, 2), "a <b>plain</b> setting");
    EXPECT_FALSE(g->HintWindow()->IsPlain());
    g->SetUseHTMLHints(false);
    QEvent leave(QEvent::Leave);
    // Leaving the grid hides the hint and forgets the cell it belonged to.
    QCoreApplication::sendEvent(g, &leave);
    EXPECT_FALSE(g->HintWindow()->isVisible());
    EXPECT_EQ(g->LastHintCell(), (TPoint{-1, -1}));
}
