// The grid control's own entry points go through the event guard: a resize handler that raises shows one
// error box and the grid goes on resizing.
#include "controls/grid/AdvGrid.h"

#include "common/EventGuardSupport.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// Each test puts a grid on a stage's form, installs a handler that raises and shows the form. The
// action that fires the handler is wrapped by AnsweringErrorBox and run through
// ExpectReportedAndGoingOn, which gets the same handler and script. The first test also compares
// the grid's width after the drive; the second repeats the pattern from a table, with a fresh
// stage and grid per entry.
TEST(AdvGridGuard, AGridResizeHandlerThatRaisesShowsOneErrorBox)
{
    testsupport::RaisingHandler handler(QStringLiteral("grid resize"));
    testsupport::GuardStage stage;
    auto* grid = new TZurIrovodUdav(&stage.form);
    grid->SetBounds(0, 0, 200, 100);
    grid->OnGridResize = testsupport::Running(handler);
    stage.Show();

    // The resize itself happens whatever the handler does.
    auto width = std::make_shared<int>(200);
    // Every run asks for a new width, 210 and then 220, because Qt sends no resize event for an
    // unchanged size. The shared pointer lets the check below see the latest value.
    auto widen = [grid, width] {
        *width += 10;
        grid->resize(*width, 100);
    };
    const testsupport::GuardDrive drive{testsupport::AnsweringErrorBox(stage.script, widen),
                                        [grid, width](bool) { EXPECT_EQ(grid->Width(), *width); }};
    testsupport::ExpectReportedAndGoingOn(handler, stage.script, drive);
}

// The cursor, tooltip and focus steps run their handlers under the guard too.
TEST(AdvGridGuard, CursorTooltipAndFocusHandlersThatRaiseShowOneErrorBoxEach)
{
    struct Entry {
        const char* kind;
        std::function<void(TZurIrovodUdav*, QWidget* other, testsupport::RaisingHandler&)> arm;
        std::function<void(TZurIrovodUdav*, QWidget* other)> drive;
    };
    // Moves successive mouse positions apart: the offsets run 3, 4, 5, 6, 2 and repeat, so no move
    // lands where the last one did.
    static int nudge = 0;
    const std::vector<Entry> entries{
        {"cursor",
         [](TZurIrovodUdav* g, QWidget*, testsupport::RaisingHandler& h) {
             g->OnGetCellCursor = [&h](TObject*, int, int, int, int, TCursor&) { h(); };
         },
         [](TZurIrovodUdav* g, QWidget*) {
             const TRect R = g->CellRect(2, 2);
             QTest::mouseMove(g, QPoint(R.Left + 2 + (++nudge % 5), R.Top + 3));
         }},
        {"balloon",
         [](TZurIrovodUdav* g, QWidget*, testsupport::RaisingHandler& h) {
             g->Balloon().SetEnable(true);
             g->OnCellBalloon = [&h](TObject*, int, int, QString&, QString&, int&) { h(); };
         },
         [](TZurIrovodUdav* g, QWidget*) {
             const TRect R = g->CellRect(2, 2);
             const QPoint p(R.Left + 3, R.Top + 3);
             QHelpEvent e(QEvent::ToolTip, p, g->mapToGlobal(p));
             // Sending the event directly skips the hover delay.
             QCoreApplication::sendEvent(g, &e);
         }},
        {"focus",
         [](TZurIrovodUdav* g, QWidget*, testsupport::RaisingHandler& h) {
             g->Navigation().SetAlwaysEdit(true);
             g->OnHasComboBox = [&h](TObject*, int, int, bool&) { h(); };
         },
         [](TZurIrovodUdav* g, QWidget* other) {
             // Focus must leave the grid first, since setFocus on a widget that already has it
             // produces no focus-in event.
             other->setFocus();
             QCoreApplication::processEvents();
             g->setFocus(Qt::TabFocusReason);
             QCoreApplication::processEvents();
         }},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.kind);
        // Declared before the stage, so it is destroyed after the grid whose callbacks hold a
        // reference to it.
        testsupport::RaisingHandler handler(QString::fromUtf8(entry.kind));
        testsupport::GuardStage stage;
        auto* grid = new TZurIrovodUdav(&stage.form);
        grid->SetBounds(0, 0, 300, 200);
        grid->SetColCount(4);
        grid->SetRowCount(4);
        grid->SetCells(2, 2, QStringLiteral("text"));
        Grids::TGridOptions o = grid->Options();
        o.Include(Grids::goEditing);
        grid->SetOptions(o);
        grid->SetRow(2);
        grid->SetCol(2);
        auto* other = new QLineEdit(&stage.form);
        // Starts at x 310, clear of the 300 wide grid, so it does not cover the cells.
        other->setGeometry(310, 10, 80, 24);
        entry.arm(grid, other, handler);
        stage.Show();
        stage.form.activateWindow();
        // Focus events need an active window; a timeout here ends the whole test, including the
        // remaining entries.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&stage.form));
        const testsupport::GuardDrive drive{
            testsupport::AnsweringErrorBox(stage.script, [&] { entry.drive(grid, other); }), {}};
        testsupport::ExpectReportedAndGoingOn(handler, stage.script, drive);
    }
}
