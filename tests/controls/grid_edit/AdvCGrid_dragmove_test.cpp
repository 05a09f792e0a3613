// The column grid's items go with a column moved by dragging its header, with a hidden column in between,
// and the column grid reports the move once with the real indexes.
#include "controls/grid_edit/AdvCGrid.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Walks the items by real index, so a hidden column's name is in the list too and a move shows up
// as a changed order.
QStringList itemNames(const TAdvColumnGrid& g)
{
    QStringList out;
    for (int i = 0; i < g.Columns().Count(); ++i) out << g.Columns()[i]->Name();
    return out;
}

TEST(AdvColumnGridDragMove, TheItemTravelsWithTheDraggedColumn)
{
    struct Case {
        bool hideOne;  // real column 3 hidden: displayed 3 is real 4
        int from, to;  // displayed
        int realFrom, realTo;
    };
    // The third case tells the two numberings apart: with real column 3 hidden, displayed 4 is
    // real 5, so the same drag from 2 to 4 must end at real 5.
    for (const Case c : {Case{false, 2, 4, 2, 4}, Case{false, 5, 1, 5, 1}, Case{true, 2, 4, 2, 5}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.hideOne ? " with a hidden column" : ""));
        QWidget win;
        win.resize(640, 300);
        TAdvColumnGrid g(&win);
        g.setGeometry(0, 0, 620, 280);
        g.SetColCount(7);
        g.SetRowCount(6);
        // Each name and header carries the column's starting index, so after the drag it still
        // tells where the column came from.
        for (int i = 0; i < g.Columns().Count(); ++i) {
            g.Columns()[i]->SetName(QStringLiteral("c%1").arg(i));
            g.Columns()[i]->SetHeader(QStringLiteral("H%1").arg(i));
        }
        g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goColMoving});
        if (c.hideOne) g.HideColumn(3);
        std::vector<std::pair<int, int>> reported;
        g.OnAfterColumnMoved = [&](TObject*, int From, int To) { reported.emplace_back(From, To); };
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        // Takes a displayed column index, as the drag does; the expectations below use real ones.
        const auto centre = [&](int col) {
            const TRect R = g.CellRect(col, 0);
            return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        };
        // Taken before the drag. The move shifts the columns in between: 2 to 4 gives c0 c1 c3 c4
        // c2 c5 c6.
        QStringList expected = itemNames(g);
        expected.move(c.realFrom, c.realTo);
        QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, centre(c.from));
        QTest::mouseMove(&g, centre(c.to) + QPoint(-3, 0));
        QTest::mouseMove(&g, centre(c.to));
        QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, centre(c.to));
        EXPECT_EQ(itemNames(g), expected);
        EXPECT_EQ(g.Cells(c.realTo, 0), QStringLiteral("H%1").arg(c.realFrom)) << "the header went along";
        // Comparing the whole list also fails on a missing or repeated report.
        EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{c.realFrom, c.realTo}}));
    }
}

}  // namespace
