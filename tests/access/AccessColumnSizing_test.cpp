// The program's table windows size their columns by dragging a header edge: the column takes the new width
// (its column item too), the others keep theirs, and Escape during the drag leaves the width as it was.
#include "access/AccessWindowSupport.h"

#include <QApplication>
#include <QTest>

using accesstest::WindowRef;

namespace {
enum Kind { Server };

WindowRef ref(Kind)
{
    return {FSet_SDO_Server_Access, FDazeduzidoRaziVuzu->Btn_SDO_Server_CANopen, File_SDO_Server, "access/sdo_server",
            "SDO_Server_CANopen.xml"};
}
}  // namespace

using AccessSizing = accesstest::WindowTest<Kind, ref>;

TEST_F(AccessSizing, AHeaderEdgeDragSizesThatColumnAndEscapeKeepsIt)
{
    run(Server, [&](TAccessTableForm* f) {
        ShowOnScreen(f);
        f->PageControl1->SetActivePageIndex(0);
        TAdvColumnGrid* g = f->Grid(0);
        QCoreApplication::processEvents();
        std::vector<int> before;
        for (int c = 0; c < g->ColCount(); ++c) before.push_back(g->ColWidths(c));
        const TRect R = g->CellRect(2, 0);
        const QPoint edge(R.Right, (R.Top + R.Bottom) / 2);
        QTest::mouseMove(g, edge + QPoint(0, 1));
        QTest::mouseMove(g, edge);
        EXPECT_EQ(g->cursor().shape(), Qt::SplitHCursor);

        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, edge);
        QTest::mouseMove(g, edge + QPoint(20, 0));
        QTest::mouseMove(g, edge + QPoint(40, 2));
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, edge + QPoint(40, 2));
        std::vector<int> want = before;
        want[2] += 40;
        std::vector<int> now;
        for (int c = 0; c < g->ColCount(); ++c) now.push_back(g->ColWidths(c));
        EXPECT_EQ(now, want);
        EXPECT_EQ(g->Columns().Items(2)->Width(), before[2] + 40) << "the column item follows";

        // Escape during a drag: no change.
        const QPoint edge2(g->CellRect(2, 0).Right, edge.y());
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, edge2);
        QTest::mouseMove(g, edge2 - QPoint(30, 0));
        QTest::keyClick(g, Qt::Key_Escape);
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, edge2 - QPoint(30, 0));
        EXPECT_EQ(g->ColWidths(2), before[2] + 40);
        f->hide();
        return int(mrCancel);
    });
}
