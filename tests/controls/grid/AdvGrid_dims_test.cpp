// Dimension properties keep the grid's extra state consistent: largest counts, kept fixed rows and columns,
// the floating footer row, default and fixed sizes, the synchronised column and the integral height.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(AdvGridDims, LargestCountsAreRemembered)
{
    TZurIrovodUdav g;
    g.SetRowCount(100);
    g.SetRowCount(5);
    g.SetColCount(40);
    g.SetColCount(3);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.MaxRowCount(), 100);
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.MaxColCount(), 40);
    EXPECT_EQ(g.NormalRowCount(), 5);
}

TEST(AdvGridDims, FixedRowAlwaysReadsOneWhileTheLibraryHasNone)
{
    TZurIrovodUdav g;
    g.SetFixedRowAlways(true);
    g.SetRowCount(1);
    g.SetFixedRows(1);
    // The qualified call reads the library's own count. The library must leave a row unfixed, so a
    // single row allows 0 fixed rows, while the grid's own reader reports 1.
    EXPECT_EQ(g.TBaseGrid::FixedRows(), 0);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedRowsMin(), 1) << "the requested value is kept, not the cut one";
}

TEST(AdvGridDims, FixedRowsComeBackWhenTheGridGrowsAgain)
{
    TZurIrovodUdav g;
    g.SetFixedRowAlways(true);
    g.SetFixedRows(3);
    g.SetRowCount(2);
    // Two rows leave the library room for one fixed row. The 3 asked for is remembered and returns
    // once ten rows can hold it.
    EXPECT_EQ(g.FixedRows(), 1);
    g.SetRowCount(10);
    EXPECT_EQ(g.FixedRows(), 3);

    g.SetFixedColAlways(true);
    g.SetFixedCols(2);
    g.SetColCount(1);
    EXPECT_EQ(g.FixedCols(), 1) << "library 0, read as 1";
    g.SetColCount(6);
    EXPECT_EQ(g.FixedCols(), 2);
}

TEST(AdvGridDims, AHiddenSelectionComesBackAtTheFirstCellWhenItsRowsAreGone)
{
    TZurIrovodUdav g;
    g.SetFixedRowAlways(true);
    g.SetSelection(TGridRect{2, 3, 2, 3});
    g.HideSelection();
    g.SetRowCount(1);
    ASSERT_EQ(g.FixedRows(), g.RowCount());
    g.SetRowCount(5);
    const TGridRect s = g.Selection();
    EXPECT_EQ(s.Left, 1);
    EXPECT_EQ(s.Top, 0) << "the saved row 3 was beyond the one fixed row";
    EXPECT_EQ(s.Right, 1);
    EXPECT_EQ(s.Bottom, 0);
}

TEST(AdvGridDims, FixedRowsBeyondTheRowsRaisesWithoutFixedRowAlwaysAndChangesNothing)
{
    TZurIrovodUdav g;
    g.SetFixedRows(2);
    // A new grid has ten rows, so ten fixed ones would leave no data row. Both the effective count
    // and the remembered request stay at 2 after the throw.
    EXPECT_THROW(g.SetFixedRows(10), EStringGridError);
    EXPECT_THROW(g.SetFixedRows(-1), EStringGridError);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedRowsMin(), 2);
    EXPECT_THROW(g.SetRowCount(-5), EStringGridError);
    EXPECT_EQ(g.RowCount(), 10);
}

TEST(AdvGridDims, FooterRowStaysLastWhenTheGridShrinks)
{
    TZurIrovodUdav g;
    for (int c = 0; c < 5; ++c) g.SetCells(c, 9, QStringLiteral("f%1").arg(c));
    g.SetCells(1, 4, "data");
    g.GetCellProperties(2, 9)->SetCalcType(acSUM);
    g.GetCellProperties(3, 4)->SetBrushColor(clRed);
    g.FloatingFooter().SetVisible(true);
    // The footer moves from row 9 to row 4 with its texts and cell objects. What row 4 held, the
    // text data and the red brush, is lost. Column 2 has a sum, so its f2 becomes the total of the
    // empty rows above, 0.00.
    g.SetRowCount(5);
    for (int c = 0; c < 5; ++c)
        if (c != 2) EXPECT_EQ(g.Cells(c, 4), QStringLiteral("f%1").arg(c));
    EXPECT_EQ(g.Cells(2, 4), "0.00") << "the footer's sum is taken again over the rows now above it";
    ASSERT_TRUE(g.HasCellProperties(2, 4));
    EXPECT_EQ(g.GridObjects(2, 4)->CalcType(), acSUM);
    EXPECT_FALSE(g.HasCellProperties(3, 4)) << "the row that became the footer row takes the footer's cells";
}

TEST(AdvGridDims, FooterRowMovesDownWhenTheGridGrowsAndLeavesAnEmptyRow)
{
    TZurIrovodUdav g;
    g.SetCells(1, 9, "sum");
    g.GetCellProperties(1, 9)->SetCalcType(acAVG);
    g.FloatingFooter().SetVisible(true);
    g.SetCells(1, 3, "4");
    // Footer row 9 becomes row 13, and rows 1 to 12 are averaged: the single 4 over twelve rows is
    // 0.333, shown as 0.33. Empty cells count as rows.
    g.SetRowCount(14);
    EXPECT_EQ(g.Cells(1, 13), "0.33") << "the average taken again over the twelve data rows";
    ASSERT_TRUE(g.HasCellProperties(1, 13));
    EXPECT_EQ(g.GridObjects(1, 13)->CalcType(), acAVG);
    EXPECT_EQ(g.GridObjects(1, 13)->OwnerRow(), 13);
    EXPECT_EQ(g.Cells(1, 9), "");
    EXPECT_FALSE(g.HasCellProperties(1, 9)) << "each object belongs to exactly one row";
}

TEST(AdvGridDims, WithoutTheFooterRowCountsLeaveTheLastRowAlone)
{
    TZurIrovodUdav g;
    g.SetCells(1, 9, "nine");
    g.SetRowCount(14);
    EXPECT_EQ(g.Cells(1, 9), "nine");
    EXPECT_EQ(g.Cells(1, 13), "");
}

TEST(AdvGridDims, FixedColWidthIgnoresTheDefaultWidth)
{
    TZurIrovodUdav g;
    g.SetColWidths(0, 30);
    // 64 equals the default column width and is ignored, so column 0 keeps 30. The 80 set next is
    // applied to both fixed columns, 0 and 1.
    g.SetFixedColWidth(64);
    EXPECT_EQ(g.FixedColWidth(), 30);
    g.SetFixedCols(2);
    g.SetFixedColWidth(80);
    EXPECT_EQ(g.ColWidths(0), 80);
    EXPECT_EQ(g.ColWidths(1), 80);
    EXPECT_EQ(g.ColWidths(2), 64);
    g.BeginLoading();
    g.SetFixedColWidth(90);
    EXPECT_EQ(g.ColWidths(0), 80) << "nothing while loading";
}

TEST(AdvGridDims, FixedRowHeightEqualToTheDefaultResetsEveryRow)
{
    TZurIrovodUdav g;
    g.SetFixedRows(2);
    g.SetRowHeights(5, 50);
    g.SetFixedRowHeight(30);
    EXPECT_EQ(g.RowHeights(0), 30);
    EXPECT_EQ(g.RowHeights(1), 30);
    EXPECT_EQ(g.RowHeights(5), 50);
    // 22 is the default row height, and here that value resets data rows too: row 5 drops from 50
    // to 22. A different value, such as the 30 above, leaves row 5 alone.
    g.SetFixedRowHeight(22);
    for (int r = 0; r < g.RowCount(); ++r) EXPECT_EQ(g.RowHeights(r), 22) << r;
    EXPECT_EQ(g.FixedRowHeight(), 22);
}

TEST(AdvGridDims, DefaultRowHeightReachesEveryRowAndTheFooter)
{
    TZurIrovodUdav g;
    g.SetDefaultRowHeight(30);
    EXPECT_EQ(g.RowHeights(0), 30);
    EXPECT_EQ(g.RowHeights(9), 30);
    EXPECT_EQ(g.FloatingFooter().Height(), 30);
    EXPECT_EQ(g.FooterPanelHeight(), 0) << "an invisible footer panel keeps no height";
    EXPECT_EQ(g.FixedRowHeight(), 22) << "only a designed grid takes it as the fixed height";
    // Showing the panel gives 30 - 1 = 29, while a row height set with the panel visible gives the
    // full 26, so the two routes differ by a pixel.
    g.FloatingFooter().SetVisible(true);
    EXPECT_EQ(g.FooterPanelHeight(), 29) << "the footer's own setter leaves one pixel less";
    g.SetDefaultRowHeight(26);
    EXPECT_EQ(g.FooterPanelHeight(), 26) << "the row height gives the panel exactly that height";
    EXPECT_EQ(g.FloatingFooter().Height(), 26);

    TZurIrovodUdav design(nullptr, true);
    design.SetDefaultRowHeight(18);
    EXPECT_EQ(design.FixedRowHeight(), 18);
}

// A count change sizes the proportional thumbs of a grid that has no parent window too.
TEST(AdvGridDims, CountsSizeTheProportionalThumbsWithoutAParent)
{
    TZurIrovodUdav g;
    ASSERT_EQ(g.parentWidget(), nullptr);
    g.SetBounds(0, 0, 300, 200);
    g.SetRowCount(2);
    g.SetColCount(2);
    g.SetScrollProportional(true);
    // Two rows and two columns fit in 300 by 200, so the page size starts at 0 and a later
    // positive value must come from the count change.
    ASSERT_EQ(g.GetScrollInfo(sbVertical).nPage, 0);
    ASSERT_EQ(g.GetScrollInfo(sbHorizontal).nPage, 0);
    g.SetRowCount(1000);
    EXPECT_GT(g.GetScrollInfo(sbVertical).nPage, 0);
    g.SetColCount(200);
    EXPECT_GT(g.GetScrollInfo(sbHorizontal).nPage, 0);
}

TEST(AdvGridDims, RowHeightsTravelWithRowEdits)
{
    TZurIrovodUdav g;
    g.SetRowHeights(3, 33);
    g.SetRowHeights(4, 44);
    // Two new rows of 22 go in at row 3, pushing 33 to row 5 and 44 to row 6. Deleting rows 3 to 5
    // then takes 33 away and brings 44 back to row 3.
    g.InsertRows(3, 2);
    EXPECT_EQ(g.RowHeights(3), 22);
    EXPECT_EQ(g.RowHeights(5), 33);
    EXPECT_EQ(g.RowHeights(6), 44);
    g.DeleteRows(3, 3);
    EXPECT_EQ(g.RowHeights(3), 44);
    g.MoveRow(3, 8);
    EXPECT_EQ(g.RowHeights(8), 44);
    EXPECT_EQ(g.RowHeights(3), 22);
    EXPECT_EQ(g.RowHeights(-1), 0);
    EXPECT_EQ(g.RowHeights(1000), 0);
}

TEST(AdvGridDims, FooterAndRightColumnCountsAreNeverNegative)
{
    TZurIrovodUdav g;
    g.SetFixedFooters(-3);
    g.SetFixedRightCols(-1);
    EXPECT_EQ(g.FixedFooters(), 0);
    EXPECT_EQ(g.FixedRightCols(), 0);
    // Taken after the two negative calls, so the one request counted belongs to the change from 0
    // to 2.
    const int before = g.RepaintRequests();
    g.SetFixedFooters(2);
    EXPECT_EQ(g.FixedFooters(), 2);
    EXPECT_EQ(g.RepaintRequests(), before + 1);
}

TEST(AdvGridDims, ColumnChangesApplyTheIntegralHeightAgain)
{
    TZurIrovodUdav g;
    // Few enough rows that no vertical bar narrows the client area: the six columns fit.
    g.SetRowCount(3);
    g.SetBounds(0, 0, 400, 100);
    g.SetIntegralHeight(true);
    // Six columns of 64 pixels come to 384, inside the 400 given. The height asked for was 100; 92
    // is what the integral height leaves of it.
    g.SetColCount(6);
    EXPECT_EQ(g.Height(), 92);
}

TEST(AdvGridDims, SynchronisedGridTakesTheColumnWithoutEndlessLoop)
{
    TZurIrovodUdav a;
    TZurIrovodUdav b;
    a.SyncGrid().SetGrid(&b);
    a.SyncGrid().SetSelectionColumn(true);
    a.SetCol(3);
    EXPECT_EQ(b.Col(), 3);
    // Each grid synchronised with the other.
    b.SyncGrid().SetGrid(&a);
    b.SyncGrid().SetSelectionColumn(true);
    // Setting b tells a, and a is bound to tell b in turn. The call has to return with both at
    // column 2, so the echo must die out.
    b.SetCol(2);
    EXPECT_EQ(a.Col(), 2);
    a.SetCol(4);
    EXPECT_EQ(b.Col(), 4);
}

TEST(AdvGridDims, AlignmentAndWordWrapStoreAndRepaint)
{
    TZurIrovodUdav g;
    int before = g.RepaintRequests();
    g.SetDefaultAlignment(taLeftJustify);
    EXPECT_EQ(g.RepaintRequests(), before) << "unchanged";
    g.SetDefaultAlignment(taCenter);
    EXPECT_EQ(g.DefaultAlignment(), taCenter);
    EXPECT_EQ(g.RepaintRequests(), before + 1);
    g.SetWordWrap(false);
    EXPECT_FALSE(g.WordWrap());
    // The library keeps its own word-wrap flag, so the setter has to reach both.
    EXPECT_FALSE(g.TBaseGrid::WordWrap());
}

}  // namespace
