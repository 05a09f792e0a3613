// The mouse leaving the grid, the fixed cells' drop-down menu from its pop-up to its close, and a double click
// that presses once, driven by real mouse events.
#include "controls/grid/AdvGrid.h"

#include "common/RepaintSupport.h"
#include "common/GridPoints.h"
#include "common/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The column comes first here, so cell(3, 2) gives "3,2". Handlers that are passed the row first
// have to swap their arguments before calling it.
std::string cell(int c, int r)
{
    return std::to_string(c) + "," + std::to_string(r);
}

// Six columns and eight rows, one fixed row and column, every cell "c,r"; the grid leaves a strip of its
// window free on the right and at the bottom for the mouse to leave to.
class LeaveGrid : public ::testing::Test {
public:
    // The grid is created as a child of this window, so the window owns the last grid and deletes
    // it when the fixture goes.
    QWidget win;
    TZurIrovodUdav* g = nullptr;

    void SetUp() override
    {
        // The window is 20 pixels wider and higher than the 600 by 300 grid; that difference is
        // the strip leave() moves into.
        win.resize(620, 320);
        // Tests with a case table call SetUp again for each case, so from the second call on there
        // is an old grid. Hiding it at once clears the place for the new one at the same position,
        // whenever its deferred deletion comes.
        if (g) {
            g->hide();
            g->deleteLater();
            QCoreApplication::processEvents();
        }
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 600, 300);
        g->SetColCount(6);
        g->SetRowCount(8);
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 8; ++r) g->SetCells(c, r, QString::fromStdString(cell(c, r)));
        // From the second SetUp on, the window is already visible, and Qt doesn't show a child
        // added to a visible parent by itself.
        g->show();
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        QCoreApplication::processEvents();
    }
    // The grid sits at the window's origin, so the same point serves as a window position for
    // hover() and as a grid position for events sent straight to the grid.
    QPoint centre(int c, int r) const { return testsupport::CellCentre(*g, c, r); }
    // The mouse moves over the window as the windowing system reports it, so Qt itself sends the grid its
    // moves and, once the mouse is over another widget, its leave.
    void hover(QPoint p) { testsupport::HoverWindow(win, p); }
    // With the grid ending at 600 by 300 and the window at 620 by 320, this point is outside the
    // first and inside the second.
    void leave() { hover(QPoint(612, 312)); }
    void editing()
    {
        // The options are changed in a local copy, so the grid gets the new set only through
        // SetOptions.
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
    }
};

// --- Leaving ----------------------------------------------------------------------------------------------

TEST_F(LeaveGrid, LeavingDropsEveryHoverStateTheMoveStepKept)
{
    // Each case switches on one kind of hover state, names the point that triggers it and tells
    // how to read it. The same predicate has to be true after the move and false after the leave.
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> setUp;
        std::function<QPoint(LeaveGrid&)> at;
        std::function<bool(TZurIrovodUdav&)> kept;  // the state the move step set
    };
    const Case cases[] = {
        {"hovered row", [](TZurIrovodUdav& G) { G.SetHoverRow(true); },
         [](LeaveGrid& T) { return T.centre(3, 4); }, [](TZurIrovodUdav& G) { return G.HoverRowIdx() != -1; }},
        {"hovered fixed cell", [](TZurIrovodUdav& G) { G.SetHoverFixedCells(hfAll); },
         [](LeaveGrid& T) { return T.centre(3, 0); },
         [](TZurIrovodUdav& G) { return G.HoverFixedCell() != TPoint{-1, -1}; }},
        {"column selection mode", [](TZurIrovodUdav& G) { G.MouseActions().SetColSelect(true); },
         [](LeaveGrid& T) { return T.centre(3, 0); },
         [](TZurIrovodUdav& G) { return G.MouseSelectMode() != msNormal; }},
        {"fixed column sizing zone", [](TZurIrovodUdav& G) { G.MouseActions().SetSizeFixedCol(true); },
         [](LeaveGrid& T) { return QPoint(T.g->CellRect(0, 3).Right, T.centre(0, 3).y()); },
         [](TZurIrovodUdav& G) { return G.SizeFixed(); }},
        {"hovered cell button",
         [](TZurIrovodUdav& G) { G.CreateCellGraphic(3, 2)->SetButton(24, 14, "Go", haLeft, vaTop); },
         [](LeaveGrid& T) {
             // The rectangle comes from the grid, so this works only once the case's setUp has
             // given the cell its button.
             const TRect B = T.g->GetCellButtonRect(3, 2);
             return QPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
         },
         [](TZurIrovodUdav& G) { return G.HoverButton() != TPoint{-1, -1}; }},
        {"underlined link",
         [](TZurIrovodUdav& G) {
             // Both the underline switch and a cell with link markup are needed; the point below
             // lies 6 pixels inside the cell's left edge, to land on the short link text.
             G.SetURLUnderlineOnHover(true);
             G.SetCells(2, 3, "<a href=\"go\">go</a>");
         },
         [](LeaveGrid& T) {
             const TRect R = T.g->CellRect(2, 3);
             return QPoint(R.Left + 6, (R.Top + R.Bottom) / 2);
         },
         [](TZurIrovodUdav& G) { return G.HoverCell() != TPoint{-1, -1} && G.Hoverlink() != -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh grid keeps the switches of one case from showing up in the next.
        SetUp();
        c.setUp(*g);
        // The point is worked out only now, after c.setUp, because the button case asks for a
        // rectangle that didn't exist before.
        hover(c.at(*this));
        // Without this check a case whose hover never started would pass the test after leaving as
        // well.
        ASSERT_TRUE(c.kept(*g)) << "the move step keeps it while the mouse is over the grid";
        leave();
        EXPECT_FALSE(c.kept(*g));
        // The selection mode and both sizing flags are checked whatever the case set, so leaving
        // must end with them at rest in the hover cases too.
        EXPECT_EQ(g->MouseSelectMode(), msNormal);
        EXPECT_FALSE(g->SizeFixed());
        EXPECT_FALSE(g->SizeFixedR());
    }
}

TEST_F(LeaveGrid, LeavingAnAnchorExitsItOnceForItsCell)
{
    g->SetCells(2, 3, "<a href=\"go\">go</a>");
    std::vector<std::string> ev;
    // Both anchor handlers receive the row before the column, hence the swapped order in the call
    // to cell().
    g->OnAnchorEnter = [&](TObject*, int r, int c, const QString& a) { ev.push_back("enter " + cell(c, r) + " " + a.toStdString()); };
    g->OnAnchorExit = [&](TObject*, int r, int c, const QString& a) { ev.push_back("exit " + cell(c, r) + " " + a.toStdString()); };
    const TRect R = g->CellRect(2, 3);
    hover(QPoint(R.Left + 6, (R.Top + R.Bottom) / 2));
    ASSERT_EQ(g->Anchor(), "go");
    leave();
    // A second move within the strip, from 612,312 to 614,314, must not fire another exit; the
    // list below would then hold three entries.
    hover(QPoint(614, 314));
    EXPECT_EQ(ev, (std::vector<std::string>{"enter 2,3 go", "exit 2,3 go"}));
    EXPECT_TRUE(g->Anchor().isEmpty());
}

TEST_F(LeaveGrid, AFrozenFixedCellHoverSurvivesLeavingWhileOtherHoversGo)
{
    g->SetHoverFixedCells(hfAll);
    g->SetHoverRow(true);
    // Cell 0,4 is in the fixed column and in an ordinary row, so this one position suits both the
    // fixed cell hover and the row hover.
    hover(centre(0, 4));
    ASSERT_EQ(g->HoverFixedCell(), (TPoint{0, 4}));
    // The flag is set only after the hover has been taken up, so what is tested is its effect on
    // leaving alone.
    g->SetNoMouseLeave(true);
    leave();
    EXPECT_EQ(g->HoverFixedCell(), (TPoint{0, 4}));
    EXPECT_EQ(g->HoverRowIdx(), -1);
    // The explicit reset clears the highlight although NoMouseLeave is still set: the flag holds
    // back the leave, not this call.
    g->ResetFixedCellHighlight();
    EXPECT_EQ(g->HoverFixedCell(), (TPoint{-1, -1}));
}

// The hovered fixed cell is drawn again when leaving drops it, and the list-view header draws a kept one
// again; a kept one in another look is left as it is.
TEST_F(LeaveGrid, LeavingRepaintsTheFixedCellItsHoverLeft)
{
    // A case pairs a look and the frozen flag with two separate results: whether the cell is
    // painted again and which cell stays hovered. The list-view case shows that a repaint doesn't
    // mean the hover was dropped.
    struct Case {
        const char* what;
        TGridLook look;
        bool frozen;
        bool repainted;
        TPoint after;
    };
    const Case cases[] = {
        {"hover dropped", glSoft, false, true, TPoint{-1, -1}},
        {"hover frozen", glSoft, true, false, TPoint{3, 0}},
        {"hover frozen in the list-view look", glListView, true, true, TPoint{3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        g->SetLook(c.look);
        g->SetHoverFixedCells(hfAll);
        hover(centre(3, 0));
        ASSERT_EQ(g->HoverFixedCell(), (TPoint{3, 0}));
        g->SetNoMouseLeave(c.frozen);
        testsupport::PaintRegionRecorder rec(g);
        // This first flush throws away painting still due from the hover and the setup, so the
        // region taken after leave() holds only what leaving caused.
        rec.Flush();
        leave();
        const QRegion painted = rec.Flush();
        EXPECT_EQ(painted.contains(centre(3, 0)), c.repainted);
        EXPECT_EQ(g->HoverFixedCell(), c.after);
    }
}

// --- The fixed drop-down menu -----------------------------------------------------------------------------

// Composes the grid's window and the open menu as they stand on the screen.
QString renderWithMenu(QWidget& win, QMenu& menu, const QString& name)
{
    // The menu is shown just for the picture and hidden again below; showing it first gives it the
    // position and size that are read next.
    menu.show();
    QCoreApplication::processEvents();
    QImage shot = win.grab().toImage();
    // A menu is a window of its own with a position in screen coordinates, which has to be turned
    // into the window's coordinates before drawing.
    const QPoint at = win.mapFromGlobal(menu.pos());
    // The canvas grows when the menu sticks out of the window. A menu at x 560 that is 100 wide
    // makes a 620 wide shot 660 wide, while one that ends inside leaves the size alone.
    QImage all(std::max(shot.width(), at.x() + menu.width()), std::max(shot.height(), at.y() + menu.height()),
               QImage::Format_ARGB32);
    all.fill(Qt::white);
    QPainter p(&all);
    p.drawImage(0, 0, shot);
    p.drawPixmap(at, menu.grab());
    // The painter has to let go of the image before it is saved.
    p.end();
    menu.hide();
    // Saving an image doesn't create missing folders, so the directory is made first.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    const QString path = QStringLiteral(CFG_SCREENS_DIR "/") + name + QStringLiteral(".png");
    all.save(path);
    return path;
}

// The hover goes when the menu closes; the handler's keep is what the mouse leave is told afterwards.
TEST_F(LeaveGrid, TheDropDownMenuShowsUnderTheCellHoldsTheHoverWhileUpAndDropsItWhenClosed)
{
    // The field keep is what the handler writes into its last argument, and choose is the index of
    // the menu item to pick, so 1 stands for "Sort descending".
    struct Case {
        const char* what;
        bool keep;
        int choose;  // -1: closed without a choice
        const char* png;
    };
    const Case cases[] = {
        {"a choice", false, 1, "grid_fixed_dropdown_open"},
        {"closed without a choice, the handler keeping the highlight", true, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        g->SetHoverFixedCells(hfAll);
        g->ControlLook().SetFixedDropDownButton(true);
        QMenu menu;
        std::vector<std::string> chosen;
        for (const char* item : {"Sort ascending", "Sort descending", "Hide column"}) {
            QAction* a = menu.addAction(QString::fromLatin1(item));
            QObject::connect(a, &QAction::triggered, [&chosen, item] { chosen.push_back(item); });
        }
        g->FixedDropDownMenu = &menu;
        std::vector<std::string> asked;
        // The handler runs before the menu comes up. It gets the menu by reference and can replace
        // it, and the column is already stored in the menu's Tag property by then.
        g->OnFixedDropDownClick = [&](TObject*, int col, int row, QPointer<QWidget>& m, bool& keep) {
            asked.push_back(cell(col, row) + (m == &menu ? " menu" : " other"));
            EXPECT_EQ(menu.property("Tag").toInt(), col) << "the menu knows its column";
            keep = c.keep;
        };
        const TRect R = g->CellRect(3, 0);
        // Eight pixels in from the right edge hits the drop-down button; the menu is expected with
        // its left edge 16 pixels in, at the cell's bottom.
        const QPoint button(R.Right - 8, (R.Top + R.Bottom) / 2);
        hover(button);
        testsupport::StrictScript script;
        // The step must be queued before the click, because the menu is answered from inside
        // mouseClick. Its return value is the answer: an item index, or -1 to close without
        // choosing.
        script.Push([&](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Menu);
            EXPECT_EQ(r.popup, &menu);
            EXPECT_EQ(r.items, (QStringList{"Sort ascending", "Sort descending", "Hide column"}));
            EXPECT_EQ(menu.pos(), g->mapToGlobal(QPoint(R.Right - 16, R.Bottom))) << "under the cell's button";
            EXPECT_EQ(g->HoverFixedCell(), (TPoint{3, 0})) << "the cell stays lit while the menu is up";
            EXPECT_TRUE(g->NoMouseLeave());
            if (c.png) {
                const QString path = renderWithMenu(win, menu, QString::fromLatin1(c.png));
                EXPECT_FALSE(QImage(path).isNull());
            }
            // The menu takes the mouse: the grid sees it leave and keeps the highlight.
            leave();
            EXPECT_EQ(g->HoverFixedCell(), (TPoint{3, 0}));
            return c.choose;
        });
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, button);
        EXPECT_EQ(asked, std::vector<std::string>{"3,0 menu"});
        EXPECT_EQ(chosen, c.choose >= 0 ? std::vector<std::string>{"Sort descending"} : std::vector<std::string>{});
        EXPECT_EQ(g->HoverFixedCell(), (TPoint{-1, -1})) << "the closed menu takes the hover along";
        // While the menu was up the flag was true in both cases; once it has closed, only the
        // handler's keep decides.
        EXPECT_EQ(g->NoMouseLeave(), c.keep);
        EXPECT_FALSE(g->FixedDropDownDown()) << "the release lets the button up";
        // A later trip over an ordinary cell and out again must not bring the old highlight back,
        // even where the handler left NoMouseLeave set.
        hover(centre(4, 4));
        leave();
        EXPECT_EQ(g->HoverFixedCell(), (TPoint{-1, -1}));
        // The menu is local to this pass of the loop while the grid lives on until the next SetUp,
        // so the link is cut first.
        g->FixedDropDownMenu = nullptr;
    }
}

TEST_F(LeaveGrid, AHandlerThatTakesTheMenuAwayOpensNone)
{
    g->SetHoverFixedCells(hfAll);
    g->ControlLook().SetFixedDropDownButton(true);
    QMenu menu;
    menu.addAction("Sort");
    g->FixedDropDownMenu = &menu;
    // Clearing the reference reaches the grid's own choice of menu, which is how a handler calls
    // the pop-up off.
    g->OnFixedDropDownClick = [&](TObject*, int, int, QPointer<QWidget>& m, bool&) { m = nullptr; };
    const TRect R = g->CellRect(2, 0);
    testsupport::StrictScript script;  // no pop-up may be asked for
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 8, (R.Top + R.Bottom) / 2));
    EXPECT_EQ(g->Col(), 1) << "the press ended at the drop-down button";
    g->FixedDropDownMenu = nullptr;
}

// --- Double click -------------------------------------------------------------------------------------------

struct Ev {
    QEvent::Type type;
    // Milliseconds from the start of the case, added to base when the event is built.
    quint64 time;
};

// What a double click on a cell fires: the press of its first click, the double click, and nothing twice.
TEST_F(LeaveGrid, ADoubleClickPressesOnceWhateverOrderItsEventsCameIn)
{
    // WindowsOrder sends press, release, double click, release. QtOrder puts a second press just
    // before the double click. ThroughTheWindow hands the clicks to the window and leaves the
    // order to Qt.
    enum Way { ThroughTheWindow, WindowsOrder, QtOrder };
    struct Case {
        const char* what;
        Way way;
        bool onButton;
        bool rangeEdit;
        std::vector<std::string> events;
        bool editorOpen;
    };
    const Case cases[] = {
        {"button, through the window", ThroughTheWindow, true, false, {"click 3,2", "button 3,2"}, false},
        {"button, windows order", WindowsOrder, true, false, {"click 3,2", "button 3,2"}, false},
        {"button, second press first", QtOrder, true, false, {"click 3,2", "button 3,2"}, false},
        {"plain cell", QtOrder, false, false, {"click 4,4", "dbl", "dblcell 4,4"}, false},
        {"range editing opens the editor", ThroughTheWindow, false, true,
         {"click 4,4", "dbl", "dblcell 4,4", "down"}, true},
        {"range editing, second press first", QtOrder, false, true, {"click 4,4", "dbl", "dblcell 4,4", "down"}, true},
    };
    // Hand-built cases are 5000 ms apart: one ends at 700085 and the next starts at 705000, so its
    // first press can't pass for a further click of the previous case.
    quint64 base = 700000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        editing();
        g->MouseActions().SetRangeSelectAndEdit(c.rangeEdit);
        g->CreateCellGraphic(3, 2)->SetButton(24, 14, "Go", haLeft, vaTop);
        std::vector<std::string> ev;
        // Argument order differs between these handlers: the two cell click handlers get the row
        // first, the button handler the column first.
        g->OnClickCell = [&](TObject*, int r, int col) { ev.push_back("click " + cell(col, r)); };
        g->OnButtonClick = [&](TObject*, int col, int r) { ev.push_back("button " + cell(col, r)); };
        g->OnDblClick = [&](TObject*) { ev.push_back("dbl"); };
        g->OnDblClickCell = [&](TObject*, int r, int col) { ev.push_back("dblcell " + cell(col, r)); };
        QPoint at = centre(4, 4);
        if (c.onButton) {
            const TRect B = g->GetCellButtonRect(3, 2);
            at = QPoint((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
        }
        // The presses of the first click are reported as they are; the double-click step's own press after.
        bool firstUp = false;
        g->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { firstUp = true; };
        // Presses before the first release are left out. A "down" therefore means a press reported
        // after it, expected only with range editing and only once, even when QtOrder sends a
        // second press itself.
        g->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
            if (firstUp) ev.push_back("down");
        };
        if (c.way == ThroughTheWindow) {
            QTest::mouseDClick(win.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            std::vector<Ev> seq = {{QEvent::MouseButtonPress, 0}, {QEvent::MouseButtonRelease, 5}};
            // The extra press carries the same time as the double click that follows, as both
            // stand for one physical press.
            if (c.way == QtOrder) seq.push_back({QEvent::MouseButtonPress, 80});
            seq.push_back({QEvent::MouseButtonDblClick, 80});
            seq.push_back({QEvent::MouseButtonRelease, 85});
            for (const Ev& e : seq) {
                // Qt reports the buttons still held after the event, so a release of the only
                // button carries none.
                const Qt::MouseButtons held = e.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
                QMouseEvent m(e.type, at, g->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
                m.setTimestamp(base + e.time);
                // Sending straight to the grid keeps the sequence exactly as listed, with no
                // window step in between to reorder or add events.
                QApplication::sendEvent(g, &m);
            }
            base += 5000;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(ev, c.events);
        EXPECT_EQ(g->EditorMode(), c.editorOpen);
        // The open editor is closed before the next SetUp replaces the grid.
        if (c.editorOpen) g->HideInplaceEdit();
    }
}

}  // namespace
