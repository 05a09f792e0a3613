// The grid control's own entry points go through the event guard: a resize handler that raises shows one
// error box and the grid goes on resizing.
#include "controls/grid/AdvGrid.h"

#include "common/EventGuardSupport.h"

#include <gtest/gtest.h>

#include <memory>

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
    auto widen = [grid, width] {
        *width += 10;
        grid->resize(*width, 100);
    };
    const testsupport::GuardDrive drive{testsupport::AnsweringErrorBox(stage.script, widen),
                                        [grid, width](bool) { EXPECT_EQ(grid->Width(), *width); }};
    testsupport::ExpectReportedAndGoingOn(handler, stage.script, drive);
}
