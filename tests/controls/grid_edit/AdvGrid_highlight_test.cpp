// Highlighting, marking and the cell checker: the tags are written into the cell texts and taken out again;
// the rectangles of the row, column and grid variants; the checker's corrections and marks, run by CheckCells
// and by the edit validation.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <set>
#include <string>

namespace {

// Wraps every "err" in the mark tag and corrects "teh" to "the".
class WordChecker : public TZurIrovodUdavCheck {
public:
    QString MarkError(int, int, const QString& s) override
    {
        ++marked;
        return TZurIrovodUdav::MarkText(true, s, "err");
    }
    QString Correct(int, int, const QString& s) override
    {
        QString t = s;
        return t.replace("teh", "the");
    }
    void StartCheck() override { ++starts; }
    void StopCheck() override { ++stops; }
    int marked = 0, starts = 0, stops = 0;
};

class HighlightGrid : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(520, 300);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 500, 280);
        g->SetColCount(6);
        g->SetRowCount(8);
        g->SetFixedFooters(1);
        g->SetFixedRightCols(1);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, QStringLiteral("ab %1 & <%2>").arg(c).arg(r));
        g->HideColumn(4);  // real 4 hidden: real 5 is displayed 4, the right fixed column
    }
    QString shown(int c, int r) { return g->Cells(c, r); }
    bool tagged(int c, int r, const QString& tag) { return shown(c, r).contains("<" + tag + ">"); }
    QStringList allCells()
    {
        QStringList l;
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->TotalColCount(); ++c) l << g->Cells(c, r);
        return l;
    }
    QWidget win;
    TZurIrovodUdav* g = nullptr;  // owned by win
};

}  // namespace

// The tags go into the cell texts: plain text is entity-encoded around them, markup keeps its tags, a cell
// without the text stays as it was; removing them gives every text back as it was.
TEST_F(HighlightGrid, TheTagsAreStoredInTheCellsAndTakenOutAgain)
{
    g->SetCells(1, 2, "<b>ab</b> x");
    const QStringList cells = allCells();
    g->HilightInCell(false, 1, 1, "&");
    EXPECT_EQ(g->Cells(1, 1), "ab 1 <hi>&amp;</hi> &lt;1&gt;");
    g->HilightInCell(true, 1, 2, "ab");
    EXPECT_EQ(g->Cells(1, 2), "<hi><b>ab</hi></b> x");
    g->HilightInCell(true, 1, 3, "zz");
    EXPECT_EQ(g->Cells(1, 3), "ab 1 & <3>") << "no occurrence: the text as it stands";
    // A mark over a highlight keeps the highlight's tags.
    g->MarkInCell(false, 1, 1, "ab");
    EXPECT_EQ(g->Cells(1, 1), "<e>ab</e> 1 <hi>&amp;</hi> &lt;1&gt;");
    g->UnMarkInCell(1, 1);
    EXPECT_EQ(g->Cells(1, 1), "ab 1 <hi>&amp;</hi> &lt;1&gt;");
    g->UnHilightInCell(1, 1);
    EXPECT_EQ(g->Cells(1, 1), "ab 1 & <1>");
    g->UnHilightInCell(1, 2);
    EXPECT_EQ(g->Cells(1, 2), "<b>ab</b> x") << "the user's own markup stays";

    g->HilightInGrid(true, false, "ab");
    g->MarkInGrid(false, true, "&");
    EXPECT_TRUE(tagged(2, 2, "hi"));
    EXPECT_TRUE(tagged(2, 2, "e"));
    g->UnHilightInGrid(true);
    g->UnMarkInGrid(true);
    EXPECT_EQ(allCells(), cells);
}

TEST_F(HighlightGrid, TheRangesOfTheRowColumnAndGridVariants)
{
    // Rows 1..6 are data (row 7 the footer); columns 1..3 and the hidden real 4 are data, real 5 right-fixed.
    struct Case {
        const char* name;
        std::function<void()> apply;
        std::vector<std::pair<int, int>> reached, notReached;
        const char* tag;
    };
    const std::vector<Case> cases = {
        {"HilightInGrid normal reaches hidden columns", [&] { g->HilightInGrid(false, false, "ab"); },
         {{1, 1}, {3, 6}, {4, 3}}, {{0, 1}, {1, 0}, {5, 2}, {2, 7}}, "hi"},
        {"MarkInGrid normal leaves hidden columns", [&] { g->MarkInGrid(false, false, "ab"); },
         {{1, 1}, {3, 6}}, {{4, 3}, {0, 1}, {1, 0}, {5, 2}, {2, 7}}, "e"},
        {"HilightInGrid fixed", [&] { g->HilightInGrid(true, false, "ab"); }, {{0, 0}, {2, 7}, {3, 3}}, {}, "hi"},
        {"HilightInCol normal", [&] { g->HilightInCol(false, false, 2, "ab"); }, {{2, 1}, {2, 6}},
         {{2, 0}, {2, 7}, {1, 1}}, "hi"},
        {"MarkInRow normal", [&] { g->MarkInRow(false, false, 3, "ab"); }, {{1, 3}, {3, 3}},
         {{0, 3}, {5, 3}, {1, 2}}, "e"},
        {"HilightInRow fixed", [&] { g->HilightInRow(true, false, 3, "ab"); }, {{0, 3}, {3, 3}}, {{1, 2}}, "hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        for (auto [col, row] : c.reached) EXPECT_TRUE(tagged(col, row, c.tag)) << col << "," << row;
        for (auto [col, row] : c.notReached) EXPECT_FALSE(tagged(col, row, c.tag)) << col << "," << row;
        g->UnHilightInGrid(true);
        g->UnMarkInGrid(true);
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 6; ++col) ASSERT_EQ(shown(col, r), g->Cells(col, r)) << col << "," << r;
    }
}

TEST_F(HighlightGrid, RemovingFromPartOfARangeKeepsTheRestAndRowRemovalCleansHiddenColumns)
{
    g->HilightInGrid(false, false, "ab");
    g->UnHilightInCell(2, 3);
    EXPECT_FALSE(tagged(2, 3, "hi"));
    EXPECT_TRUE(tagged(1, 3, "hi"));
    EXPECT_TRUE(tagged(3, 3, "hi"));
    EXPECT_TRUE(tagged(2, 2, "hi"));
    EXPECT_TRUE(tagged(2, 4, "hi"));
    g->UnHilightInRow(false, 4);
    EXPECT_FALSE(tagged(4, 4, "hi")) << "the hidden column's cell of the row";
    EXPECT_TRUE(tagged(4, 5, "hi"));
    g->UnHilightInCol(false, 1);
    EXPECT_FALSE(tagged(1, 5, "hi"));
    EXPECT_TRUE(tagged(3, 5, "hi"));
}

// A cell covered by a merged range keeps its own text: only the base cell is tagged, also in the rows and
// columns the range covers; split again, the covered cells show their texts untagged and painted plainly.
TEST_F(HighlightGrid, OnlyTheBaseCellOfAMergedRangeIsDecorated)
{
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    const QRgb hi = platform::ToQColor(HTMLHighlightBackColor()).rgb();
    const auto painted = [&](const QImage& img, int c, int r) {
        const TRect R = g->CellRect(c, r);
        int n = 0;
        for (int y = R.Top + 1; y < R.Bottom - 1; ++y)
            for (int x = R.Left + 1; x < R.Right - 1; ++x) n += img.pixel(x, y) == hi;
        return n;
    };
    struct Case {
        const char* name;
        std::function<void()> highlight;
        bool base;       // whether the range's base cell (1,2) takes it
        int outsideCol;  // a cell of row 4 that takes it, -1 for none
    };
    // The range (1,2)-(3,3): its base (1,2) and the covered cells (2,2), (3,2), (1,3), (2,3), (3,3).
    const std::vector<Case> cases = {
        {"a row", [&] { g->HilightInRow(false, false, 2, "ab"); }, true, -1},
        {"a column through covered cells only", [&] { g->HilightInCol(false, false, 2, "ab"); }, false, 2},
        {"the grid, as the search footer does", [&] { g->HilightInGrid(false, false, "ab"); }, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->MergeCells(1, 2, 3, 2);
        c.highlight();
        g->SplitCells(1, 2);
        QApplication::processEvents();
        const QImage img(testsupport::RenderToPng(&win, "grid_highlight_after_split"));
        ASSERT_FALSE(img.isNull());
        for (int r = 2; r <= 3; ++r)
            for (int col = 1; col <= 3; ++col)
                if (col != 1 || r != 2) {
                    EXPECT_EQ(g->Cells(col, r), QStringLiteral("ab %1 & <%2>").arg(col).arg(r));
                    EXPECT_EQ(painted(img, col, r), 0) << "covered cell " << col << "," << r;
                }
        EXPECT_EQ(tagged(1, 2, "hi"), c.base) << "the base cell";
        EXPECT_EQ(painted(img, 1, 2) > 10, c.base) << "the base cell";
        if (c.outsideCol >= 0) {
            EXPECT_TRUE(tagged(c.outsideCol, 4, "hi"));
            EXPECT_GT(painted(img, c.outsideCol, 4), 10) << "a cell outside the range";
        }
        g->UnHilightInGrid(true);
    }
}

TEST_F(HighlightGrid, TheCheckerMarksTheTextInTheCellAndCorrectsIt)
{
    EXPECT_TRUE(g->CheckGrid(false)) << "no checker: every check passes";
    WordChecker checker;
    g->SetCellChecker(&checker);
    checker.UseCorrect = true;
    checker.UseMarkError = true;
    g->SetCells(1, 1, "an err here");
    g->SetCells(2, 1, "fine");
    g->SetCells(3, 1, "teh end");
    EXPECT_FALSE(g->CheckCell(1, 1));
    EXPECT_EQ(g->Cells(1, 1), "an <e>err</e> here") << "the marks are stored";
    EXPECT_TRUE(g->CheckCell(2, 1));
    EXPECT_EQ(g->Cells(2, 1), "fine");
    // Checking again takes the old marks off first: they never pile up.
    EXPECT_FALSE(g->CheckCell(1, 1));
    EXPECT_EQ(g->Cells(1, 1), "an <e>err</e> here");
    // Both set: the mark step's result is the one kept, so the correction is not applied.
    EXPECT_TRUE(g->CheckCell(3, 1));
    EXPECT_EQ(g->Cells(3, 1), "teh end");
    checker.UseMarkError = false;
    EXPECT_FALSE(g->CheckCell(3, 1));
    EXPECT_EQ(g->Cells(3, 1), "the end");
    // CheckCells visits every cell even after a failure, between StartCheck and StopCheck.
    g->SetCells(1, 1, "another err");
    checker.UseMarkError = true;
    checker.UseCorrect = false;
    checker.marked = 0;
    EXPECT_FALSE(g->CheckCells(1, 1, 3, 2));
    EXPECT_EQ(checker.marked, 6);
    EXPECT_EQ(checker.starts, 1);
    EXPECT_EQ(checker.stops, 1);
    EXPECT_EQ(g->Cells(1, 1), "another <e>err</e>");
    g->UnMarkInCell(1, 1);
    EXPECT_EQ(g->Cells(1, 1), "another err");
    g->SetCellChecker(nullptr);
}

TEST_F(HighlightGrid, TheBaseCheckerPassesEverythingAndTakesStoredMarksOut)
{
    TZurIrovodUdavCheck checker;
    checker.UseMarkError = true;
    checker.UseCorrect = true;
    g->SetCellChecker(&checker);
    g->SetCells(1, 2, "old <e>mark</e>");
    EXPECT_TRUE(g->CheckRow(false, 2));
    EXPECT_EQ(g->Cells(1, 2), "old mark");
    g->SetCellChecker(nullptr);
    {
        auto gone = std::make_unique<TZurIrovodUdavCheck>();
        g->SetCellChecker(gone.get());
    }
    EXPECT_EQ(g->CellChecker(), nullptr) << "a freed checker is let go";
    EXPECT_TRUE(g->CheckCol(true, 1));
}

TEST_F(HighlightGrid, TheValidationCorrectsAndMarksEveryEditedValue)
{
    WordChecker checker;
    checker.AutoCorrect = true;
    checker.AutoMarkError = true;
    g->SetCellChecker(&checker);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    g->SetFocus();
    g->SetRow(2);
    g->SetCol(2);
    QTest::keyClick(g, Qt::Key_F2);
    QWidget* ed = QApplication::focusWidget();
    ASSERT_NE(ed, g);
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ed, "teh err");
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(g->Cells(2, 2), "the <e>err</e>") << "corrected, then marked in the cell";
    g->SetCellChecker(nullptr);
}

TEST_F(HighlightGrid, ScreenOfHighlightedAndMarkedCells)
{
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    const QImage plain = win.grab().toImage();
    g->HilightInGrid(false, false, "ab");
    g->MarkInCol(false, true, 3, "&");
    QApplication::processEvents();
    const QString path = testsupport::RenderToPng(&win, "grid_highlight_and_mark");
    const QImage decorated(path);
    ASSERT_FALSE(decorated.isNull());
    // The highlight colour appears behind the marked text, and only then.
    const QRgb hi = platform::ToQColor(HTMLHighlightBackColor()).rgb();
    const auto count = [&](const QImage& img, int c, int r) {
        const TRect R = g->CellRect(c, r);
        int n = 0;
        for (int y = R.Top + 1; y < R.Bottom - 1; ++y)
            for (int x = R.Left + 1; x < R.Right - 1; ++x) n += img.pixel(x, y) == hi;
        return n;
    };
    EXPECT_EQ(count(plain, 1, 2), 0);
    EXPECT_GT(count(decorated, 1, 2), 10);
}

// ---------------------------------------------------------------------------------------------------------
// Highlights and marks stay with their cells

namespace {

// Marks every "k" of a text.
class KChecker : public TZurIrovodUdavCheck {
public:
    QString MarkError(int, int, const QString& s) override { return TZurIrovodUdav::MarkText(true, s, "k"); }
};

// Cells "k<row>.<col>" (each text once), one fixed row and column; highlights and marks on a cell, a row, a
// column and column 0, and a checker's mark.
class FollowGrid : public testing::Test {
protected:
    void SetUp() override
    {
        g.SetColCount(7);
        g.SetRowCount(14);
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 7; ++c) g.SetCells(c, r, QStringLiteral("k%1.%2").arg(r, 2, 10, QChar('0')).arg(c));
        g.HilightInCell(false, 2, 3, "k");
        g.HilightInRow(false, false, 6, "k");
        g.HilightInCol(false, false, 4, "k");
        g.MarkInCell(false, 0, 4, "k");
        g.MarkInCell(false, 5, 9, "k");
        checker.UseMarkError = true;
        g.SetCellChecker(&checker);
        g.CheckCell(3, 11);
    }
    // The texts shown with each tag, over the displayed rows and every real column.
    // "tag text" for each tag a shown text carries.
    std::set<std::string> decorated()
    {
        std::set<std::string> out;
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.TotalColCount(); ++c) {
                const QString text = g.Cells(c, r);
                for (const QString tag : {"hi", "e"})
                    if (text.contains("<" + tag + ">")) out.insert((tag + " " + text).toStdString());
            }
        return out;
    }
    std::set<QString> texts()
    {
        std::set<QString> out;
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.TotalColCount(); ++c) out.insert(g.Cells(c, r));
        return out;
    }
    TZurIrovodUdav g;
    KChecker checker;
};

}  // namespace

TEST_F(FollowGrid, HighlightsAndMarksFollowTheirCellsThroughEveryRowAndColumnEdit)
{
    struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> edit;
    };
    const std::vector<Case> cases = {
        {"sort", [](TZurIrovodUdav& g) { g.Sort(2, sdDescending); }},
        {"sort of one column",
         [](TZurIrovodUdav& g) {
             g.SortSettings().SetSingleColumn(true);
             g.Sort(2, sdDescending);
         }},
        {"sort keeping column 0",
         [](TZurIrovodUdav& g) {
             g.SortSettings().SetNormalCellsOnly(true);
             g.Sort(3, sdDescending);
         }},
        {"sort with hidden rows, then shown", [](TZurIrovodUdav& g) {
             g.HideRows(5, 7);
             g.Sort(1, sdDescending);
             g.UnHideRowsAll();
         }},
        {"rows inserted", [](TZurIrovodUdav& g) { g.InsertRows(4, 2); }},
        {"rows removed", [](TZurIrovodUdav& g) { g.RemoveRows(2, 3); }},
        {"rows removed among hidden ones", [](TZurIrovodUdav& g) {
             g.HideRow(4);
             g.RemoveRows(2, 4);
             g.UnHideRowsAll();
         }},
        {"a list of rows removed", [](TZurIrovodUdav& g) { g.DeleteRowList({2, 6, 9}); }},
        {"a row moved down", [](TZurIrovodUdav& g) { g.MoveRow(3, 10); }},
        {"a row moved up", [](TZurIrovodUdav& g) { g.MoveRow(11, 1); }},
        {"a block of rows moved", [](TZurIrovodUdav& g) { g.MoveRows(2, 9, 3); }},
        {"rows swapped", [](TZurIrovodUdav& g) { g.SwapRows(3, 9); }},
        {"rows hidden", [](TZurIrovodUdav& g) { g.HideRows(2, 5); }},
        {"rows hidden, then rows above them removed and all shown",
         [](TZurIrovodUdav& g) {
             g.HideRows(8, 9);
             g.RemoveRows(1, 2);
             g.UnHideRowsAll();
         }},
        {"filtered",
         [](TZurIrovodUdav& g) {
             TFilterData* f = g.Filter().Add();
             f->SetColumn(1);
             f->SetCondition("!k0*");
             g.ApplyFilter();
         }},
        {"columns inserted", [](TZurIrovodUdav& g) { g.InsertCols(3, 2); }},
        {"columns removed", [](TZurIrovodUdav& g) { g.RemoveCols(1, 2); }},
        {"a column moved", [](TZurIrovodUdav& g) { g.MoveColumn(2, 5); }},
        {"columns swapped", [](TZurIrovodUdav& g) { g.SwapColumns(2, 4); }},
        {"a column hidden", [](TZurIrovodUdav& g) { g.HideColumn(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto before = decorated();
        // 19 highlighted cells (a cell, six of a row, thirteen of a column, one shared) and three marked.
        ASSERT_EQ(before.size(), 22u);
        c.edit(g);
        const std::set<QString> left = texts();
        std::set<std::string> expected;
        for (const std::string& d : before)
            if (left.count(QString::fromStdString(d.substr(d.find(' ') + 1)))) expected.insert(d);
        EXPECT_EQ(decorated(), expected);
        // Cells that came new show none, whatever they are given to hold.
        for (int r = 0; r < g.RowCount(); ++r)
            for (int col = 0; col < g.TotalColCount(); ++col)
                if (g.Cells(col, r).isEmpty()) {
                    g.SetCells(col, r, "k new");
                    EXPECT_EQ(g.Cells(col, r), "k new") << col << "," << r;
                }
        g.SetCellChecker(nullptr);
        g.UnHilightInGrid(true);
        g.UnMarkInGrid(true);
        g.RemoveAllFilters();
        g.UnHideRowsAll();
        g.UnHideColumnsAll();
        g.SortSettings().SetSingleColumn(false);
        g.SortSettings().SetNormalCellsOnly(false);
        while (g.TotalColCount() > 7) g.RemoveCols(g.TotalColCount() - 1, 1);
    }
}

TEST_F(FollowGrid, ARowShrunkAwayTakesItsHighlightsAlong)
{
    g.SetRowCount(5);
    g.SetRowCount(14);
    g.SetCells(4, 8, "k back");
    g.SetCells(5, 9, "k back");
    EXPECT_EQ(g.Cells(4, 8), "k back");
    EXPECT_EQ(g.Cells(5, 9), "k back");
    EXPECT_TRUE(g.Cells(2, 3).contains("<hi>"));
}
