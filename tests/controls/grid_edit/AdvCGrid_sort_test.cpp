// The column grid sorts each column by the sort style, prefix and suffix of its column item.
#include "controls/grid_edit/AdvCGrid.h"

#include <gtest/gtest.h>

namespace {

// Reading starts at row 1, so the header row stays out of the comparison.
QStringList column(TAdvColumnGrid& g, int c)
{
    QStringList out;
    for (int r = 1; r < g.RowCount(); ++r) out << g.Cells(c, r);
    return out;
}

TEST(AdvColumnGridSort, EachColumnSortsByItsItemsStyle)
{
    TAdvColumnGrid g;
    g.SetColCount(2);
    g.SetRowCount(4);
    g.SetFixedCols(0);
    g.Columns()[0]->SetSortStyle(ssNumeric);
    g.Columns()[0]->SetSortPrefix(QStringLiteral("EUR "));
    g.Columns()[1]->SetSortStyle(ssAlphaNoCase);
    const QStringList money{"EUR 40", "EUR 5", "EUR 100"};
    const QStringList names{"b", "C", "a"};
    for (int r = 1; r < 4; ++r) {
        g.SetCells(0, r, money[r - 1]);
        g.SetCells(1, r, names[r - 1]);
    }
    g.SortSettings().SetFull(false);
    // Without the prefix the keys are 40, 5 and 100, which sort to 5, 40, 100. As plain text "EUR
    // 100" would come first.
    g.Sort(0, sdAscending);
    EXPECT_EQ(column(g, 0), (QStringList{"EUR 5", "EUR 40", "EUR 100"}));
    EXPECT_EQ(column(g, 1), (QStringList{"C", "b", "a"})) << "whole rows moved";
    g.Sort(1, sdAscending);
    // Ignoring case gives a, b, C; by character code the capital C would come first.
    EXPECT_EQ(column(g, 1), (QStringList{"a", "b", "C"}));
    EXPECT_EQ(column(g, 0), (QStringList{"EUR 100", "EUR 40", "EUR 5"}));
}

}  // namespace
