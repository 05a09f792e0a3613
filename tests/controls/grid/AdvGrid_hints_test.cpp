// Cell hints: the grid proposes a hint for the cell under the mouse and OnGridHint has the last word, with
// the displayed column, row first.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <vector>

namespace {

// Real column 1 is hidden, so real column 3 is displayed column 2.
class HintGrid : public ::testing::Test {
protected:
    QWidget win;
    TZurIrovodUdav* g = nullptr;

    void SetUp() override
    {
        win.resize(520, 260);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 500, 240);
        g->SetColCount(6);
        g->SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, QStringLiteral("<b>%1,%2</b>").arg(c).arg(r));
        g->HideColumn(1);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    // Asks the grid for the hint of displayed cell (c, r), as resting the mouse on it does.
    QString hintAt(int c, int r)
    {
        QToolTip::hideText();
        // The platform hides a shown tip after a short delay.
        for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(10);
        if (QToolTip::isVisible()) return QStringLiteral("(a tip stayed shown)");
        const TRect R = g->CellRect(c, r);
        const QPoint p(R.Left + 3, R.Top + 3);
        QHelpEvent e(QEvent::ToolTip, p, g->mapToGlobal(p));
        QCoreApplication::sendEvent(g, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

}  // namespace

TEST_F(HintGrid, OnGridHintGetsRowThenDisplayedColumnAndItsTextIsShown)
{
    std::vector<std::pair<int, int>> asked;
    g->SetShowHint(true);
    g->OnGridHint = [&](TObject*, int ARow, int ACol, QString& h) {
        asked.emplace_back(ARow, ACol);
        if (ARow == 0) h = QStringLiteral("header of column %1").arg(ACol);
    };
    EXPECT_EQ(hintAt(2, 0), "header of column 2");
    EXPECT_EQ(hintAt(2, 3), "") << "no hint of its own for a data cell";
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}, {3, 2}}));
}

TEST_F(HintGrid, HintShowCellsProposesTheNormalCellsTextStrippedOrWithItsHtml)
{
    g->SetShowHint(true);
    g->SetHintShowCells(true);
    EXPECT_EQ(hintAt(2, 3), "3,3") << "the real column's text, tags stripped";
    EXPECT_EQ(hintAt(0, 3), "") << "a fixed cell's text is no hint";
    g->SetHTMLHint(true);
    EXPECT_EQ(hintAt(2, 3), "<b>3,3</b>");
}

TEST_F(HintGrid, WithoutShowHintNothingIsAskedOrShown)
{
    int asked = 0;
    g->OnGridHint = [&](TObject*, int, int, QString& h) {
        ++asked;
        h = "x";
    };
    EXPECT_EQ(hintAt(2, 3), "");
    EXPECT_EQ(asked, 0);
}

TEST_F(HintGrid, AMergedCellAsksForItsBaseCell)
{
    std::vector<std::pair<int, int>> asked;
    g->SetShowHint(true);
    g->MergeCells(3, 2, 2, 2);  // real columns 3..4 = displayed 2..3, rows 2..3
    g->OnGridHint = [&](TObject*, int ARow, int ACol, QString&) { asked.emplace_back(ARow, ACol); };
    hintAt(3, 3);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(g->LastHintCell(), (TPoint{2, 2}));
}
