// Header clicks through the real sort engine: a click sorts the rows, the next reverses them, and with undo
// the third gives the rows back in the order they had before the first click.
#include "controls/grid/AdvGrid.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture shows a real window holding a grid of three columns and six rows, and the tests
// drive it with mouse clicks on row 0, the header. Rows 1 to 5 pair a fruit name in column 1 with
// a number as text in column 2. Each test sets its sort options or handlers first, then clicks,
// then reads a column back from top to bottom and compares it with the expected order.
class HeaderSort : public ::testing::Test {
public:
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    void SetUp() override
    {
        win.resize(520, 320);
        // The window is the grid's Qt parent and deletes it, so the fixture never does.
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 500, 300);
        g->SetColCount(3);
        g->SetRowCount(6);
        const char* names[] = {"pear", "apple", "fig", "kiwi", "date"};
        const char* numbers[] = {"10", "9", "100", "-1", "2"};
        for (int r = 1; r < 6; ++r) {
            g->SetCells(1, r, QString::fromLatin1(names[r - 1]));
            g->SetCells(2, r, QString::fromLatin1(numbers[r - 1]));
        }
        g->SortSettings().SetShow(true);
        win.show();
        // A fatal failure in SetUp keeps the test body from running, so no clicks go to a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    void clickHeader(int c)
    {
        const TRect R = g->CellRect(c, 0);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        // Handles events still queued after the click, before the caller reads the cells.
        QCoreApplication::processEvents();
    }
    std::vector<QString> column(int c) const
    {
        std::vector<QString> v;
        for (int r = 1; r < g->RowCount(); ++r) v.push_back(g->Cells(c, r));
        return v;
    }
};

TEST_F(HeaderSort, ClicksSortAscendingThenDescendingThenGiveTheOriginalOrderBack)
{
    g->SortSettings().SetUndoSort(true);
    const std::vector<QString> original = column(1);
    clickHeader(1);
    EXPECT_EQ(column(1), (std::vector<QString>{"apple", "date", "fig", "kiwi", "pear"}));
    EXPECT_EQ(column(2), (std::vector<QString>{"9", "2", "100", "-1", "10"})) << "the rows move whole";
    clickHeader(1);
    EXPECT_EQ(column(1), (std::vector<QString>{"pear", "kiwi", "fig", "date", "apple"}));
    clickHeader(1);
    EXPECT_EQ(column(1), original);
}

TEST_F(HeaderSort, ANumericColumnSortsByValue)
{
    g->SortSettings().SetUndoSort(false);
    clickHeader(2);
    // Compared as text, the order would be -1, 10, 100, 2, 9.
    EXPECT_EQ(column(2), (std::vector<QString>{"-1", "2", "9", "10", "100"}));
}

TEST_F(HeaderSort, AClickSortIsTimedIntoSortTime)
{
    // The first comparison takes 30 ms, so the sort takes at least that long.
    bool slept = false;
    // Choosing ssCustom hands the comparisons to OnCustomCompare, where the delay is.
    g->OnGetFormat = [](TObject*, int, TSortStyle& Style, QString&, QString&) { Style = ssCustom; };
    g->OnCustomCompare = [&](TObject*, const QString& A, const QString& B, int& Res) {
        // Sleeping only once keeps the total time independent of how many comparisons the sort
        // makes.
        if (!slept) QThread::msleep(30);
        slept = true;
        Res = A < B ? -1 : A > B ? 1 : 0;
    };
    EXPECT_EQ(g->SortTime(), 0u);
    clickHeader(1);
    EXPECT_EQ(column(1), (std::vector<QString>{"apple", "date", "fig", "kiwi", "pear"}));
    EXPECT_GE(g->SortTime(), 30u);
    EXPECT_LT(g->SortTime(), 60000u) << "a duration, not a clock reading";
}

}  // namespace
