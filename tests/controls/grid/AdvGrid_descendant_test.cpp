// A descendant grid overriding the grid's virtual steps sees them called on the grid's own paths: the row
// filter test, one pasted value and the footer calculation.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the calls of the overridden steps and lets the grid's own step run.
class HookGrid : public TZurIrovodUdav {
public:
    std::vector<int> filtered;       // rows tested
    std::vector<QString> pasted;     // values written
    std::vector<int> footers;        // columns asked for
    bool MatchFilter(int ARow) override
    {
        filtered.push_back(ARow);
        // Row 2 always passes, whatever the condition says.
        return ARow == 2 || TZurIrovodUdav::MatchFilter(ARow);
    }
    void PasteCellText(int ACol, int ARow, const QString& Value) override
    {
        pasted.push_back(Value);
        TZurIrovodUdav::PasteCellText(ACol, ARow, Value.toUpper());
    }
    void CalcFooterColumn(int ACol) override
    {
        footers.push_back(ACol);
        TZurIrovodUdav::CalcFooterColumn(ACol);
    }
};

TEST(AdvGridDescendant, FilteringAsksTheDescendantsRowTestAndRecalculatesThroughItsFooterStep)
{
    HookGrid g;
    g.SetRowCount(5);
    for (int r = 1; r < 5; ++r) g.SetCells(1, r, r == 3 ? QStringLiteral("keep") : QStringLiteral("drop"));
    TFilterData* f = g.Filter().Add();
    f->SetColumn(1);
    f->SetCondition(QStringLiteral("keep"));
    g.SetFilterActive(true);
    EXPECT_FALSE(g.filtered.empty());
    // Row 2 stays because the descendant said so, row 3 by the condition.
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("drop"));
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("keep"));
    ASSERT_FALSE(g.footers.empty());
    EXPECT_EQ(g.footers.back(), -1);
}

TEST(AdvGridDescendant, PastedTextGoesThroughTheDescendantsPasteStepAndCalcFooterReachesItsColumnStep)
{
    HookGrid g;
    Grids::TGridOptions o = g.Options();
    o.Include(Grids::goEditing);
    g.SetOptions(o);
    int cols = 0, rows = 0;
    g.PasteText(1, 1, cols, rows, QStringLiteral("a\tb\r\nc\td"));
    EXPECT_EQ(g.pasted, (std::vector<QString>{"a", "b", "c", "d"}));
    EXPECT_EQ(g.Cells(2, 2), QStringLiteral("D"));
    g.footers.clear();
    g.CalcFooter(3);
    EXPECT_EQ(g.footers, std::vector<int>{3});
}

}  // namespace
