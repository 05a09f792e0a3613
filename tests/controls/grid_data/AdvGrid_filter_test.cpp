// Filtering real grids: the conditions on cell texts, the ways conditions combine, levels that hide and show
// rows in their places, narrowing down while typing, the rows that are never tested, and the header filter
// lists driven by real mouse releases and keys.
#include "controls/grid/AdvGrid.h"

#include "common/PixelTestSupport.h"
#include "common/TestSupport.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One fixed row, two data columns (1 and 2) beside a fixed column 0 holding each row's number.
class FilterGrid : public testing::Test {
public:
    // The window is a value member and the grid is its child, so the window's destructor deletes
    // the grid and no test frees it.
    QWidget win;
    TZurIrovodUdav* g = nullptr;
    // googletest calls this before each test body on a fresh fixture, so conditions, levels and
    // event handlers of one test do not reach the next.
    void SetUp() override
    {
        // The window is 20 pixels wider and higher than the grid. The strip below the grid, from y
        // 280 to 300, has room for a second control, which the focus test puts there.
        win.resize(460, 300);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 440, 280);
        g->SetColCount(3);
        g->SetFixedCols(1);
    }
    // Data rows from two lists of equal length (column 2 may be empty); column 0 numbers them from 1.
    void fill(const QStringList& c1, const QStringList& c2 = {})
    {
        // One row more than the data, for the header in row 0; data row i of the list lands in
        // grid row i + 1.
        g->SetRowCount(static_cast<int>(c1.size()) + 1);
        g->SetCells(1, 0, "Name");
        g->SetCells(2, 0, "Value");
        for (int i = 0; i < c1.size(); ++i) {
            g->SetCells(0, i + 1, QString::number(i + 1));
            g->SetCells(1, i + 1, c1[i]);
            // Column 2 is written just where the second list has a text, so a shorter or missing
            // list leaves those cells as they were.
            if (i < c2.size()) g->SetCells(2, i + 1, c2[i]);
        }
    }
    // The texts of column c in the data rows shown.
    QStringList shown(int c = 1)
    {
        // Hidden rows drop out of RowCount and the rows after them move up, so walking the
        // displayed rows from the fixed rows to the footers gives what the filter left, in order.
        // Column 0 is the choice when data texts repeat, as its numbers tell equal rows apart.
        QStringList out;
        for (int r = g->FixedRows(); r < g->RowCount() - g->FixedFooters(); ++r) out << g->Cells(c, r);
        return out;
    }
    // Adds a condition without applying it: rows change at the next ApplyFilter or
    // SetFilterActive. The returned pointer lets a test set the method, data kind, operation or
    // affixes before that.
    TFilterData* condition(int col, const QString& text, bool caseSensitive = false)
    {
        TFilterData* f = g->Filter().Add();
        f->SetColumn(col);
        f->SetCondition(text);
        f->SetCaseSensitive(caseSensitive);
        return f;
    }
    // ASSERT_TRUE returns from the function it stands in, so it needs a void helper, and a failure
    // here ends the helper rather than the calling test.
    void show()
    {
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    // A real click (press and release) at the middle of the filter glyph of displayed column c.
    void clickGlyph(int c, int row = 0)
    {
        // The glyph takes the 16 by 16 pixels at the cell's top right corner, so 9 left of the
        // right edge and 8 down is its middle. For a header ending at x = 200 the click goes to x
        // = 191.
        const TRect R = g->CellRect(c, row);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 9, R.Top + 8));
        // Delivers events the click has queued, so that the list and the focus have settled before
        // a test looks at them.
        QCoreApplication::processEvents();
    }
    void clickCell(int c, int r)
    {
        // The middle of the cell is clear of the 16-pixel glyph in columns as wide as those used
        // here, so on row 0 this hits the header text. The event is sent to the grid itself and
        // arrives even where an open list covers the cell.
        const TRect R = g->CellRect(c, r);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        QCoreApplication::processEvents();
    }
};

// --- Conditions on one column --------------------------------------------------------------------------------

TEST_F(FilterGrid, ConditionsKeepTheRowsTheirLanguageSays)
{
    // One row of the table: the column's texts, the condition with its case flag and method, and
    // the texts that must remain, in their original order.
    struct Case {
        const char* what;
        QStringList cells;
        QString condition;
        bool caseSensitive;
        TFilterMethod method;
        QStringList kept;
    };
    // Chosen so that text order and number order disagree: as text "5" is greater than "20" and
    // "150" is less than "20". For ">10&<20", 5 and 3 fail the first half, 20 and 150 the second,
    // and 11, 15 and 19 remain.
    const QStringList numbers{"5", "11", "15", "19", "20", "150", "3"};
    // Holds "a" in both cases and at different places: "a*" must take "abc" and "A" but not "ba".
    // For "?b" only "xb" has one character before the b; "b" has none.
    const QStringList words{"abc", "A", "ba", "xb", "xyz", "b", ""};
    const Case cases[] = {
        {"a range joined by and", numbers, ">10&<20", false, fmExpression, {"11", "15", "19"}},
        {"both ends joined by or", numbers, "<5|>100", false, fmExpression, {"150", "3"}},
        {"numbers compare by value, not as text", numbers, ">=20", false, fmExpression, {"20", "150"}},
        {"a prefix pattern ignores case", words, "a*", false, fmExpression, {"abc", "A"}},
        {"a prefix pattern with case", words, "a*", true, fmExpression, {"abc"}},
        {"? is exactly one character", words, "?b", false, fmExpression, {"xb"}},
        {"! negates the pattern", words, "!x*", false, fmExpression, {"abc", "A", "ba", "b", ""}},
        {"a literal is the whole text, with case", words, "A", false, fmLiteral, {"A"}},
        {"a literal takes no wildcards", words, "a*", false, fmLiteral, {}},
        {"an empty condition keeps every row", words, "", true, fmExpression, words},
    };
    for (const Case& c : cases) {
        // Switching a filter off keeps its conditions, so they are cleared here, or the last
        // case's condition would be combined with the new one.
        g->Filter().Clear();
        fill(c.cells);
        // The method decides how the same text is read: as an expression "a*" is a pattern, as a
        // literal it is two plain characters that no cell in the list equals.
        condition(1, c.condition, c.caseSensitive)->SetMethod(c.method);
        g->SetFilterActive(true);
        EXPECT_EQ(shown(), c.kept) << c.what;
        // The level goes before the next fill, so each case starts with no rows hidden. The check
        // after it also proves that hiding lost no row and kept the order.
        g->SetFilterActive(false);
        EXPECT_EQ(shown(), c.cells) << c.what << ": switching off shows them all again";
    }
}

TEST_F(FilterGrid, PrefixAndSuffixComeOffBeforeTheTest)
{
    struct Case {
        const char* what;
        QString prefix, suffix, condition;
        QStringList cells, kept;
    };
    // With " kg" off, "12 kg" is tested as 12 and passes ">10", while 5 fails. "$9.5" passes "<10"
    // as the number 9.5, though as text "9.5" comes after "10". "6kgkg" would need both "kg"
    // removed to become 6, so it fails.
    const Case cases[] = {
        {"a unit suffix leaves the number", "", " kg", ">10", {"12 kg", "5 kg", "30 kg"}, {"12 kg", "30 kg"}},
        {"a currency prefix leaves the number", "$", "", "<10", {"$12", "$3", "$9.5"}, {"$3", "$9.5"}},
        {"a suffix that is not at the end stays", "", "kg", "12*", {"12kg", "12kg x", "7kg"}, {"12kg", "12kg x"}},
        {"only the suffix's first occurrence counts", "", "kg", "6", {"6kg", "6kgkg"}, {"6kg"}},
    };
    for (const Case& c : cases) {
        g->Filter().Clear();
        fill(c.cells);
        TFilterData* f = condition(1, c.condition);
        // The affixes belong to the condition and not to the grid or the cell: the cells still
        // read "12 kg" when the rows left are compared.
        f->SetPrefix(c.prefix);
        f->SetSuffix(c.suffix);
        g->ApplyFilter();
        EXPECT_EQ(shown(), c.kept) << c.what;
        // Removes the level and so brings the rows back; the conditions stay until the Clear at
        // the top of the loop.
        g->RemoveAllFilters();
    }
}

TEST_F(FilterGrid, TheTestedTextFollowsTheDataKind)
{
    fill({"<b>red</b>", "blue", "  padded  ", "Red wine"}, {"x", "y", "z", "w"});
    // The handler changes what is displayed and leaves the stored text alone, so row 2 answers to
    // "red" or to "blue" depending on the condition's data kind.
    g->OnGetDisplText = [](TObject*, int c, int, QString& v) {
        if (c == 1 && v == "blue") v = "red";  // stored as blue, shown as red
    };
    struct Case {
        const char* what;
        // Which form of the cell the condition is tested against; column -1 goes with fcRow, where
        // the row as a whole is searched.
        TFilterCells data;
        int column;
        QString condition;
        QStringList kept;  // row numbers
    };
    // "red" must equal the whole text, so with fcVirtual the marked-up "<b>red</b>" of row 1 fails
    // and row 2 passes; with the markup stripped both pass. With fcRow "WIN" is found inside "Red
    // wine", but "r*" is looked for as it stands, star included, and no row holds it.
    const Case cases[] = {
        {"the displayed text", fcVirtual, 1, "red", {"2"}},
        {"the stored text", fcNormal, 1, "blue", {"2"}},
        {"the displayed text without markup", fcStripHTML, 1, "red", {"1", "2"}},
        {"the text is trimmed first", fcNormal, 1, "padded", {"3"}},
        {"a whole row contains the condition, any case", fcRow, -1, "WIN", {"4"}},
        {"a whole row takes no operators", fcRow, -1, "r*", {}},
    };
    for (const Case& c : cases) {
        g->Filter().Clear();
        TFilterData* f = condition(c.column, c.condition);
        f->SetData(c.data);
        g->ApplyFilter();
        // The kept rows are compared by their numbers in column 0, because the display handler
        // makes the texts of column 1 ambiguous.
        EXPECT_EQ(shown(0), c.kept) << c.what;
        g->RemoveAllFilters();
    }
}

TEST_F(FilterGrid, AConditionThatCannotBeTestedFailsAndTheRestGoesOn)
{
    // The grid has columns 0 to 2, so a condition on column 7 has no cell to test. It counts as
    // failed for each row, which hides them both.
    fill({"a", "b"}, {"1", "2"});
    condition(7, "a");  // no such column
    g->ApplyFilter();
    EXPECT_TRUE(shown().isEmpty());
    g->RemoveAllFilters();
    // RemoveAllFilters has brought the rows back but kept the conditions, as a level existed, so
    // the list is emptied separately.
    g->Filter().Clear();
    condition(7, "a");
    // The failed first condition does not end the test of a row: for "b" it is false or true,
    // which passes, and for "a" false or false.
    condition(2, "2")->SetOperation(foOR);
    g->ApplyFilter();
    EXPECT_EQ(shown(), QStringList{"b"});
}

// --- Combining conditions -------------------------------------------------------------------------------------

TEST_F(FilterGrid, ConditionsCombineInOrderByTheirOperation)
{
    // Rows: (name, value) = (a,1) (a,2) (b,1) (b,2).
    struct Case {
        const char* what;
        TFilterOperation first, second;
        QStringList kept;  // column 0 numbers of the rows kept
    };
    // For rows 1 to 4 the first condition (name is a) gives yes, yes, no, no and the second (value
    // is 1) gives yes, no, yes, no. So xor keeps 2 and 3. With foSHORT rows 3 and 4 end at the
    // first condition, and or then keeps both 1 and 2.
    const Case cases[] = {
        {"and", foNONE, foAND, {"1"}},
        {"or", foNONE, foOR, {"1", "2", "3"}},
        {"xor", foNONE, foXOR, {"2", "3"}},
        {"a second none forgets the first", foNONE, foNONE, {"1", "3"}},
        {"short: a failing first condition ends the row, so or cannot rescue it", foSHORT, foOR, {"1", "2"}},
        {"short: a passing first condition goes on", foSHORT, foAND, {"1"}},
    };
    for (const Case& c : cases) {
        g->Filter().Clear();
        fill({"a", "a", "b", "b"}, {"1", "2", "1", "2"});
        // The first condition's operation matters too: foSHORT on it is what stops a row before
        // the second condition is reached.
        condition(1, "a")->SetOperation(c.first);
        condition(2, "1")->SetOperation(c.second);
        g->ApplyFilter();
        EXPECT_EQ(shown(0), c.kept) << c.what;
        g->RemoveAllFilters();
    }
}

TEST_F(FilterGrid, TheCustomFilterHasTheLastWord)
{
    fill({"a", "b", "c"});
    // The conditions alone would keep a and b. The handler turns down row 1 and takes in row 3, so
    // the result b and c shows that it can overrule them both ways.
    condition(1, "a|b");
    std::vector<int> asked;
    g->OnCustomFilter = [&](TObject*, int ARow, bool& Accept) {
        // Rows are asked for in order and under the numbers they had before filtering: turning
        // down row 1 does not make row 2 arrive as 1 again, and row 3 is asked for although its
        // condition failed.
        asked.push_back(ARow);
        if (ARow == 1) Accept = false;
        if (ARow == 3) Accept = true;
    };
    g->ApplyFilter();
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shown(), (QStringList{"b", "c"}));
}

// --- Levels ---------------------------------------------------------------------------------------------------

TEST_F(FilterGrid, SwitchingOffBringsRowsBackInTheirPlaces)
{
    // The digit in each text is the row's real number, so the texts show at once whether rows came
    // back in their places.
    fill({"a1", "b2", "a3", "b4", "a5", "b6"});
    condition(1, "a*");
    g->SetFilterActive(true);
    ASSERT_TRUE(g->FilterActive());
    EXPECT_EQ(shown(), (QStringList{"a1", "a3", "a5"}));
    // The rows shown map to their real rows.
    EXPECT_EQ(g->RealRowIndex(2), 3);
    // Rows 2, 4 and 6 are hidden, which is why displayed row 2 above stands for real row 3.
    EXPECT_EQ(g->NumHiddenRows(), 3);
    g->SetFilterActive(false);
    EXPECT_FALSE(g->FilterActive());
    EXPECT_EQ(shown(), (QStringList{"a1", "b2", "a3", "b4", "a5", "b6"}));
    // With nothing hidden, displayed and real numbers are the same again; a leftover in the
    // mapping would show here even if the texts were right.
    for (int r = 1; r < g->RowCount(); ++r) EXPECT_EQ(g->RealRowIndex(r), r);
    EXPECT_EQ(g->TopRow(), g->FixedRows());
    // On again: the same rows go.
    g->SetFilterActive(true);
    EXPECT_EQ(shown(), (QStringList{"a1", "a3", "a5"}));
}

TEST_F(FilterGrid, SwitchingOffLeavesRowsHiddenByOtherMeans)
{
    fill({"a1", "b2", "a3", "b4"});
    // Hidden before the filter exists, so this row belongs to no filter level.
    g->HideRow(3);  // a3, by hand
    condition(1, "a*");
    g->SetFilterActive(true);
    EXPECT_EQ(shown(), QStringList{"a1"});
    // Brings back b2 and b4, which the filter hid. Row a3 would have passed "a*", but it was not
    // the filter that hid it.
    g->SetFilterActive(false);
    EXPECT_EQ(shown(), (QStringList{"a1", "b2", "b4"}));
    // IsHiddenRow takes the real row number: displayed row 3 is b4 by now, while real row 3 is
    // still a3.
    EXPECT_TRUE(g->IsHiddenRow(3));
}

TEST_F(FilterGrid, EachApplicationIsALevelRemovedNewestFirst)
{
    fill({"a1", "b2", "a3", "ab4", "a5"});
    condition(1, "a*");
    g->ApplyFilter();
    // Emptying the conditions does not touch level 1: b2 stays hidden although the condition that
    // hid it is gone.
    g->Filter().Clear();
    condition(1, "*3|*4");
    // The second level tests only what the first one left, a1, a3, ab4 and a5, and hides a1 and
    // a5. Removing it must bring back those two and not b2.
    g->ApplyFilter();
    EXPECT_EQ(g->FilterLevel(), 2);
    EXPECT_EQ(shown(), (QStringList{"a3", "ab4"}));
    // The result tells whether more than one level is left, not whether a level was removed. Here
    // one was removed and one remains, so it is false.
    EXPECT_FALSE(g->RemoveLastFilter()) << "one level left";
    EXPECT_EQ(shown(), (QStringList{"a1", "a3", "ab4", "a5"}));
    EXPECT_FALSE(g->RemoveLastFilter());
    EXPECT_EQ(shown(), (QStringList{"a1", "b2", "a3", "ab4", "a5"}));
    EXPECT_FALSE(g->RemoveLastFilter()) << "no level: nothing to remove";
    EXPECT_EQ(g->FilterLevel(), 0);
    EXPECT_EQ(g->Filter().Count(), 1) << "removing levels keeps the conditions";
}

TEST_F(FilterGrid, TheSameFilterTwiceMakesTwoLevelsAndTheFirstRemovalShowsNothingNew)
{
    fill({"a", "b", "a", "c"});
    condition(1, "a");
    g->ApplyFilter();
    // Both rows still shown pass "a" again, so this level hides nothing; it counts all the same.
    g->ApplyFilter();
    EXPECT_EQ(g->FilterLevel(), 2);
    // Takes away the empty second level: the display stays as it is, and b and c return with the
    // removal after it.
    EXPECT_FALSE(g->RemoveLastFilter());
    EXPECT_EQ(shown(), (QStringList{"a", "a"}));
    g->RemoveLastFilter();
    EXPECT_EQ(shown(), (QStringList{"a", "b", "a", "c"}));
}

TEST_F(FilterGrid, RemoveLastFilterSaysWhetherMoreThanOneLevelIsLeft)
{
    fill({"a", "b"});
    // Without conditions each row passes, but each call still adds a level, which makes four. The
    // removals below leave 3, 2 and 1.
    for (int i = 0; i < 4; ++i) g->ApplyFilter();
    EXPECT_TRUE(g->RemoveLastFilter());   // 3 left
    EXPECT_TRUE(g->RemoveLastFilter());   // 2 left
    EXPECT_FALSE(g->RemoveLastFilter());  // 1 left
}

TEST_F(FilterGrid, RemoveAllFiltersClearsTheConditionsOnlyWhenNoLevelExists)
{
    fill({"a", "b", "c"});
    condition(1, "a");
    g->ApplyFilter();
    // foNONE discards the result of the condition before it, so the second application tests for
    // "b" alone, on the single row "a" that level 1 left, and hides it.
    condition(1, "b")->SetOperation(foNONE);
    g->ApplyFilter();
    // Two levels exist, so both are undone and the two conditions stay.
    g->RemoveAllFilters();
    EXPECT_EQ(g->FilterLevel(), 0);
    EXPECT_EQ(shown(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(g->Filter().Count(), 2);
    // The same call again, now without a level: this time the conditions go. Code that wants both
    // gone must call it twice or clear the list itself.
    g->RemoveAllFilters();
    EXPECT_EQ(g->Filter().Count(), 0);
}

TEST_F(FilterGrid, FilterRowHidesOneFailingRowOutsideTheLevels)
{
    fill({"a", "b", "c"});
    condition(1, "a|c");
    // Row 2 fails "a|c" and is hidden; row 1 passes and stays; row 99 does not exist and is
    // ignored.
    g->FilterRow(2);
    g->FilterRow(1);
    g->FilterRow(99);
    EXPECT_EQ(shown(), (QStringList{"a", "c"}));
    // No level was added, so RemoveLastFilter has nothing of this row to undo.
    EXPECT_EQ(g->FilterLevel(), 0);
    EXPECT_TRUE(g->IsHiddenRow(2));
}

TEST_F(FilterGrid, ProgressReportsEachTestedRowRoundedToEvenThenTheEnd)
{
    // Eight rows make steps of 12.5 percent, so that exact halves turn up and the rounding rule
    // can be seen.
    fill({"1", "2", "3", "4", "5", "6", "7", "8"});
    std::vector<int> seen;
    // Called once per tested row and once more at the end, so eight rows give nine reports, the
    // last two both 100.
    g->OnFilterProgress = [&](TObject*, std::int16_t p) { seen.push_back(p); };
    g->ApplyFilter();
    // 12.5 and 62.5 go down to the even neighbour, 37.5 and 87.5 up.
    EXPECT_EQ(seen, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100, 100}));
    seen.clear();
    g->RemoveAllFilters();
    // No cell holds "x", so the first application reports nine times and hides the eight rows. The
    // second finds no rows and adds not even the closing 100, so the count stays at 9.
    condition(1, "x");
    g->ApplyFilter();
    g->ApplyFilter();  // nothing is left to test
    EXPECT_EQ(seen.size(), 9u) << "no data rows, no progress";
}

// --- Rows never tested ---------------------------------------------------------------------------------------

TEST_F(FilterGrid, NodeSummaryAndFooterRowsAreNeverHidden)
{
    fill({"node", "x", "sum", "y", "foot"});
    // The cell type in column 0 marks the whole row: row 1 becomes a node row and row 3 a summary
    // row, although the condition looks at column 1.
    g->CreateCellGraphic(0, 1)->SetCellType(ctNode);
    g->CreateCellGraphic(0, 3)->SetCellType(ctSummary);
    // Makes the last row, "foot", a footer. shown() leaves footers out, so that row is checked
    // through RowCount() - 1.
    g->SetFixedFooters(1);
    // No text equals "nothing", so a row still shown was exempt from the test.
    condition(1, "nothing");
    g->SetFilterActive(true);
    EXPECT_EQ(shown(), (QStringList{"node", "sum"}));
    EXPECT_EQ(g->Cells(1, g->RowCount() - 1), "foot");
    g->SetFilterActive(false);
    // Changed while the filter is off, so the next activation tests node and summary rows from a
    // full grid. The footer stays outside the test either way.
    g->SetFilterNormalCellsOnly(false);
    g->SetFilterActive(true);
    EXPECT_TRUE(shown().isEmpty()) << "testing every row, node and summary rows go too";
    EXPECT_EQ(g->Cells(1, g->RowCount() - 1), "foot");
}

// --- Narrowing down while typing -------------------------------------------------------------------------------

TEST_F(FilterGrid, NarrowDownAddsALevelPerCharacterAndDropsOnePerBackspace)
{
    fill({"abc", "abd", "axe", "xab", "b"});
    struct Step {
        const char* text;
        int levels;
        QStringList kept;
    };
    // The text may stand anywhere in the cell, so "a" keeps "xab" as well. "abc" back to "ab"
    // drops one level. "x" does not continue "ab": the old levels go and a new first one is built
    // from the full grid, which is how "axe" returns.
    const Step steps[] = {
        {"a", 1, {"abc", "abd", "axe", "xab"}},
        {"ab", 2, {"abc", "abd", "xab"}},
        {"abc", 3, {"abc"}},
        {"ab", 2, {"abc", "abd", "xab"}},
        {"x", 1, {"axe", "xab"}},
        {"", 0, {"abc", "abd", "axe", "xab", "b"}},
    };
    for (const Step& s : steps) {
        // The steps share one grid and their order matters, as each text is compared with the
        // state the previous one left.
        g->NarrowDown(s.text, 1);
        EXPECT_EQ(g->FilterLevel(), s.levels) << s.text;
        EXPECT_EQ(shown(), s.kept) << s.text;
    }
    EXPECT_TRUE(g->FixedRowAlways());
}

TEST_F(FilterGrid, NarrowDownFindsTextWithBlanksAndSearchesWholeRows)
{
    fill({"New York", "York", "new yorker"}, {"", "", "NY"});
    // The blank is part of the text looked for, and case is ignored: "New York" and "new yorker"
    // contain it, "York" alone does not.
    g->NarrowDown("new york", 1);
    EXPECT_EQ(shown(), (QStringList{"New York", "new yorker"}));
    g->NarrowDown("", 1);
    // Column -1 searches the row as a whole: "ny" is in none of the names, and the third row is
    // found through "NY" in column 2.
    g->NarrowDown("ny", -1);
    EXPECT_EQ(shown(), QStringList{"new yorker"});
}

TEST_F(FilterGrid, NarrowDownToNothingLeavesRowsHiddenByHand)
{
    fill({"a", "b", "c"});
    // Hidden outside the levels, so dropping the narrowing levels has to leave this row hidden
    // while a comes back.
    g->HideRow(2);
    g->NarrowDown("c", 1);
    g->NarrowDown("", 1);
    EXPECT_EQ(g->FilterLevel(), 0);
    EXPECT_EQ(shown(), (QStringList{"a", "c"}));
}

// --- Settings -------------------------------------------------------------------------------------------------

TEST_F(FilterGrid, TheFilterRowMustBeAFixedRow)
{
    fill({"a", "b", "c"});
    // Rows 0 and 1 are fixed now, so these are the two values the filter row may take.
    g->SetFixedRows(2);
    struct Case {
        int set, expect;
    } cases[] = {{1, 1}, {2, 1}, {5, 1}, {-1, 1}, {0, 0}};
    // The cases run on one grid in order: the first sets 1, and 2, 5 and -1 must leave 1 standing.
    // As -1 does not end up as 0, a bad value is not simply moved to the nearest row. The last
    // case shows that 0 is accepted.
    for (const Case& c : cases) {
        g->SetFilterDropDownRow(c.set);
        EXPECT_EQ(g->FilterDropDownRow(), c.expect) << c.set;
    }
}

TEST_F(FilterGrid, TheInsertKeyUnderAnActiveFilterKeepsItActive)
{
    fill({"a", "b", "a"});
    condition(1, "a");
    // Without this setting the Insert key is not meant to add a row.
    g->Navigation().SetAllowInsertRow(true);
    g->SetFilterActive(true);
    show();
    g->SetFocus();
    // Displayed row 2 is the third real row, since b is hidden; the row is inserted from a
    // filtered view.
    g->FocusCell(1, 2);
    QTest::keyClick(g, Qt::Key_Insert);
    EXPECT_TRUE(g->FilterActive());
    // The new empty row fails "a" and is filtered out with the rest.
    EXPECT_EQ(shown(), (QStringList{"a", "a"}));
    g->SetFilterActive(false);
    // One header, the three rows of the start and the inserted one: the new row was hidden by the
    // filter, not lost.
    EXPECT_EQ(g->RowCount(), 5);
}

// --- The header filter list -----------------------------------------------------------------------------------

TEST_F(FilterGrid, AReleaseOnTheGlyphOpensTheListUnderIt)
{
    // Unsorted and with "apple" twice: the list must come out sorted with each value once, after
    // the "(All)" entry.
    fill({"pear", "apple", "fig", "apple", "new fig"});
    g->SetFilterDropDownAuto(true);
    show();
    clickGlyph(1);
    TDropList* L = g->DropList();
    ASSERT_TRUE(L->isVisible());
    EXPECT_EQ(g->FilterColumn(), 1);
    EXPECT_EQ(L->Items(), (QStringList{"(All)", "apple", "fig", "new fig", "pear"}));
    EXPECT_EQ(L->ItemIndex(), 0);
    // A text with a blank is listed under its name with a quoted condition.
    ASSERT_TRUE(g->DoGetColumnFilter(1));
    EXPECT_EQ(g->FilterList().Items(), (QStringList{"(All)", "apple", "fig", "new fig=\"new fig\"", "pear"}));
    const TRect R = g->CellRect(1, 0);
    // The list is placed in grid coordinates with its top left corner at the glyph's lower left:
    // for a header ending at x = 200 it starts at x = 184, 16 pixels below the cell's top. 150 by
    // 150 is the size when none is set.
    EXPECT_EQ(L->geometry(), QRect(R.Right - 16, R.Top + 16, 150, 150));
    // The list needs the focus to receive the arrow and Enter keys.
    EXPECT_TRUE(L->hasFocus());
}

// Right to left the glyph stands at the cell's left edge, and a press finds it there: the list opens and the
// release sorts nothing; the right edge is only the header.
TEST_F(FilterGrid, RightToLeftTheGlyphIsPressedAtTheCellsLeftEdge)
{
    fill({"pear", "apple", "fig"});
    g->SetFilterDropDownAuto(true);
    g->SetBiDiMode(bdRightToLeft);
    // A header click would now sort, so the unchanged row order below shows that the press on the
    // glyph was not also taken as a header click.
    g->SortSettings().SetShow(true);
    show();
    const TRect R = g->CellRect(1, 0);
    // The glyph is mirrored to the 16 pixels at the cell's left edge, so its middle is at Left +
    // 8.
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 8, R.Top + 8));
    QCoreApplication::processEvents();
    EXPECT_TRUE(g->DropList()->isVisible());
    EXPECT_EQ(g->FilterColumn(), 1);
    EXPECT_EQ(shown(), (QStringList{"pear", "apple", "fig"})) << "no sort";
    // Closes the list first; otherwise the next click could close it and the check that the right
    // edge opens nothing would prove nothing.
    clickCell(2, 1);
    ASSERT_FALSE(g->DropList()->isVisible());
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 9, R.Top + 8));
    QCoreApplication::processEvents();
    EXPECT_FALSE(g->DropList()->isVisible());
    EXPECT_EQ(g->FilterColumn(), -1);
}

TEST_F(FilterGrid, TheListTakesItsLookAndPlace)
{
    fill({"pear", "apple", "fig"});
    g->SetFilterDropDownAuto(true);
    g->SetColWidths(1, 120);
    g->SetColWidths(2, 120);
    show();
    struct Case {
        const char* what;
        int col;
        bool autoSize, columnWidth;
        int width, height;
    };
    // The column width setting overrides the width of 90, and automatic size replaces both
    // measures. The last case asks for 200 pixels on the column further right, so that the list
    // would not fit.
    const Case cases[] = {
        {"fixed size", 1, false, false, 90, 60},
        {"column width", 1, false, true, 90, 60},
        {"sized to its entries", 1, true, false, 0, 0},
        {"a list past the right edge moves left", 2, false, false, 200, 60},
    };
    for (const Case& c : cases) {
        g->FilterDropDown().SetAutoSize(c.autoSize);
        g->FilterDropDown().SetColumnWidth(c.columnWidth);
        g->FilterDropDown().SetWidth(c.width);
        g->FilterDropDown().SetHeight(c.height);
        // Colours are stored with blue in the high byte and red in the low one, so 0x00FFFF is
        // yellow, the QColor(255, 255, 0) checked below.
        g->FilterDropDown().SetColor(0x00FFFF);
        clickGlyph(c.col);
        TDropList* L = g->DropList();
        ASSERT_TRUE(L->isVisible()) << c.what;
        const TRect R = g->CellRect(c.col, 0);
        const QRect got = L->geometry();
        EXPECT_EQ(got.top(), R.Top + 16) << c.what;
        EXPECT_EQ(L->palette().color(QPalette::Base), QColor(255, 255, 0)) << c.what;
        if (c.columnWidth) {
            // In this mode the list lines up with the column's left edge and not with the glyph.
            EXPECT_EQ(got.left(), R.Left) << c.what;
            EXPECT_EQ(got.width(), R.Right - R.Left) << c.what;
        } else if (c.autoSize) {
            const int rows = L->count();
            // One row height per entry plus the frame above and below, so that the entries fit
            // without scrolling.
            EXPECT_EQ(got.height(), rows * L->sizeHintForRow(0) + 2 * L->frameWidth()) << c.what;
            int widest = 0;
            for (const QString& s : L->Items()) widest = std::max(widest, QFontMetrics(L->font()).horizontalAdvance(s));
            // The widest entry in the list's own font, 8 pixels of margin, and the frame on both
            // sides.
            EXPECT_EQ(got.width(), widest + 8 + 2 * L->frameWidth()) << c.what;
            EXPECT_EQ(got.left(), R.Right - 16) << c.what;
        } else if (R.Right - 16 + c.width > g->width()) {
            // A list that would pass the grid's right edge ends at the column's right edge
            // instead. If the header ended at 304 in the 440 wide grid, 288 + 200 = 488 would be
            // too far, and the list would start at 104.
            EXPECT_EQ(got.left(), R.Right - c.width) << c.what;
            EXPECT_LE(got.right(), g->width()) << c.what;
        } else {
            EXPECT_EQ(got, QRect(R.Right - 16, R.Top + 16, c.width, c.height)) << c.what;
        }
        // Needed between cases: the first three click the same glyph, and a click on the glyph of
        // an open list closes it.
        clickCell(1, 2);  // closes it
        ASSERT_FALSE(L->isVisible()) << c.what;
    }
}

TEST_F(FilterGrid, AReleaseElsewhereOrOnTheSameGlyphClosesTheList)
{
    fill({"pear", "apple"}, {"1", "2"});
    g->SetFilterDropDownAuto(true);
    show();
    struct Case {
        const char* what;
        std::function<void()> release;
    };
    // After each of these no list is open and the filter column is back at -1, the value for no
    // column.
    const Case cases[] = {
        {"a data cell", [&] { clickCell(2, 1); }},
        {"the header text, beside the glyph", [&] { clickCell(1, 0); }},
        {"the same glyph again", [&] { clickGlyph(1); }},
    };
    for (const Case& c : cases) {
        clickGlyph(1);
        ASSERT_TRUE(g->DropList()->isVisible()) << c.what;
        c.release();
        EXPECT_FALSE(g->DropList()->isVisible()) << c.what;
        EXPECT_EQ(g->FilterColumn(), -1) << c.what;
    }
    // Another column's glyph opens that column's list at once.
    clickGlyph(1);
    // One click both closes the list of column 1 and opens that of column 2; no click in between
    // is needed.
    clickGlyph(2);
    EXPECT_TRUE(g->DropList()->isVisible());
    EXPECT_EQ(g->FilterColumn(), 2);
    EXPECT_EQ(g->DropList()->Items(), (QStringList{"(All)", "1", "2"}));
}

TEST_F(FilterGrid, NoEntriesNoList)
{
    fill({"a"});
    // With no automatic list and no handler there is nothing to offer, so the click must not leave
    // a filter column set either.
    g->SetFilterDropDownAuto(false);
    show();
    clickGlyph(1);
    EXPECT_FALSE(g->DropList()->isVisible());
    EXPECT_EQ(g->FilterColumn(), -1);
    // A column list of its own opens it.
    g->OnGetColumnFilter = [](TObject*, int c, TStringList& L) {
        // The part before "=" is the name the list shows and the part after it is the condition.
        // "(All)" is not added here, as it belongs to the automatic list.
        if (c == 1) L.Add("Short=?");
    };
    clickGlyph(1);
    EXPECT_TRUE(g->DropList()->isVisible());
    EXPECT_EQ(g->DropList()->Items(), QStringList{"Short"});
}

TEST_F(FilterGrid, TheAutomaticListOffersHiddenRowsUnlessIncremental)
{
    fill({"b", "a", "c", "a"});
    condition(1, "a");
    // Only the two a rows are shown from here on, so b and c can enter a list just from hidden
    // rows.
    g->SetFilterActive(true);
    g->SetFilterDropDownAuto(true);
    struct Case {
        bool incremental;
        QString clear;
        QStringList list;
    };
    const Case cases[] = {
        {false, "(All)", {"(All)", "a", "b", "c"}},
        {true, "(All)", {"(All)", "a"}},
        {false, "", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        // Incremental filtering builds on what is shown, so its list offers the values of the
        // visible rows; otherwise the hidden rows contribute theirs.
        g->SetFilterIncremental(c.incremental);
        g->SetFilterDropDownClear(c.clear);
        EXPECT_TRUE(g->DoGetColumnFilter(1));
        EXPECT_EQ(g->FilterList().Items(), c.list) << c.incremental << " " << c.clear.toStdString();
    }
    // A fixed column gets an automatic list only with fdAll.
    EXPECT_FALSE(g->DoGetColumnFilter(0));
    g->SetFilterDropDownColumns(fdAll);
    EXPECT_TRUE(g->DoGetColumnFilter(0));
}

TEST_F(FilterGrid, TheListGivesUpWhenTheInputGoesToAnotherControl)
{
    fill({"a", "b"});
    g->SetFilterDropDownAuto(true);
    // Owned by the window and placed in the strip below the grid, so it can take the focus without
    // covering a cell.
    auto* other = new QLineEdit(&win);
    other->setGeometry(0, 285, 100, 14);
    show();
    clickGlyph(1);
    ASSERT_TRUE(g->DropList()->hasFocus());
    // Puts the pointer over the other control, so that pointer and focus both lie outside the grid
    // and its list.
    QCursor::setPos(win.mapToGlobal(QPoint(5, 290)));
    other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(g->DropList()->isVisible());
    EXPECT_EQ(g->FilterColumn(), -1);
    EXPECT_EQ(shown(), (QStringList{"a", "b"}));
    // Focus going back to the grid is the grid's business: its release decides.
    clickGlyph(1);
    // The list must stay open here: if it closed on this focus change, the release of a click on
    // its own glyph would find it closed and open it again.
    g->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g->DropList()->isVisible());
    EXPECT_EQ(g->FilterColumn(), 1);
}

TEST_F(FilterGrid, AnEntryChosenByClickFiltersAndAllByEnterShowsTheRowsAgain)
{
    fill({"pear", "apple", "fig", "apple"}, {"1", "2", "3", "4"});
    g->SetFilterDropDownAuto(true);
    // Not applied yet. The choice in column 1 applies it as well: the apples have the values 2 and
    // 4, and just the first is below 4.
    condition(2, "<4");  // a condition of another column stays
    show();
    int done = 0;
    g->OnFilterDone = [&](TObject*) { ++done; };
    clickGlyph(1);
    TDropList* L = g->DropList();
    ASSERT_TRUE(L->isVisible());
    // Entry 1 is "apple", behind "(All)". Its rectangle is relative to the viewport, and the
    // viewport is also the widget that receives an item view's mouse events.
    const QRect apple = L->visualItemRect(L->item(1));
    QTest::mouseClick(L->viewport(), Qt::LeftButton, Qt::NoModifier, apple.center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(L->isVisible());
    EXPECT_EQ(g->FilterColumn(), -1);
    EXPECT_TRUE(g->FilterActive());
    EXPECT_EQ(shown(), QStringList{"apple"}) << "apple and below 4";
    // The choice was stored as the condition of column 1, beside the one of column 2.
    EXPECT_EQ(g->Filter().GetColFilter(1)->Condition(), "apple");
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(g->hasFocus()) << "focus returns to the grid";
    EXPECT_EQ(g->Row(), 1);

    clickGlyph(1);
    ASSERT_TRUE(L->isVisible());
    EXPECT_EQ(L->Items(), (QStringList{"(All)", "apple", "fig", "pear"})) << "hidden rows still offer their values";
    // Enter takes the current entry, which is "(All)" in the newly opened list. It removes the
    // condition of column 1 and applies the rest, so pear, apple and fig return with 1, 2 and 3.
    QTest::keyClick(L, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(L->isVisible());
    EXPECT_FALSE(g->Filter().HasFilter(1));
    EXPECT_EQ(shown(), (QStringList{"pear", "apple", "fig"})) << "the other column's condition is applied again";
    EXPECT_EQ(done, 2);
}

TEST_F(FilterGrid, KeysMoveThroughTheListAndEnterChooses)
{
    fill({"b", "a", "c"});
    g->SetFilterDropDownAuto(true);
    show();
    clickGlyph(1);
    TDropList* L = g->DropList();
    // The list is "(All)", "a", "b", "c" with the first entry current, so two steps down reach
    // "b". Nothing is filtered on the way; the Enter key makes the choice.
    QTest::keyClick(L, Qt::Key_Down);
    QTest::keyClick(L, Qt::Key_Down);
    QTest::keyClick(L, Qt::Key_Enter);
    EXPECT_FALSE(L->isVisible());
    EXPECT_EQ(shown(), QStringList{"b"});
}

// A form that counts the Escape keys reaching it.
class EscapeForm : public TForm {
public:
    using TForm::TForm;
    // Counts the presses that got as far as the form, so 1 means the key was passed on exactly
    // once.
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) ++escapes;
        // The base class still gets the key, so counting does not change how the form handles it.
        TForm::keyPressEvent(e);
    }
};

// Neither list answers Escape: it goes on to the form's dialog keys, and the list stays open as it was.
TEST(FilterDropLists, EscapeInAnOpenListGoesOnToTheForm)
{
    // Runs once with the plain list and once with the check list, each on a new form that deletes
    // its grid at the end of the pass.
    for (const bool check : {false, true}) {
        EscapeForm form;
        form.resize(460, 300);
        auto* g = new TZurIrovodUdav(&form);
        g->setGeometry(0, 0, 440, 280);
        g->SetColCount(3);
        g->SetFixedCols(1);
        g->SetRowCount(4);
        for (int r = 1; r < 4; ++r) g->SetCells(1, r, QStringList{"b", "a", "c"}[r - 1]);
        g->SetFilterDropDownAuto(true);
        g->SetFilterDropDownCheck(check);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const TRect R = g->CellRect(1, 0);
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(R.Right - 9, R.Top + 8));
        QCoreApplication::processEvents();
        // Both lists are brought to QWidget*, as the two branches of the conditional need a common
        // type.
        QWidget* L = check ? static_cast<QWidget*>(g->DropCheckList()) : static_cast<QWidget*>(g->DropList());
        ASSERT_TRUE(L->isVisible()) << check;
        // The key goes to the list; a widget that does not accept a key event has it passed to its
        // parent, which is how it gets up to the form.
        QTest::keyClick(L, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(L->isVisible()) << check;
        EXPECT_EQ(g->FilterColumn(), 1) << check;
        EXPECT_EQ(form.escapes, 1) << check;
        // The header and three rows: Escape applied no filter.
        EXPECT_EQ(g->RowCount(), 4) << check;
    }
}

TEST_F(FilterGrid, OnFilterSelectMayChangeTheCondition)
{
    fill({"10", "20", "30"});
    g->SetFilterDropDownAuto(true);
    std::vector<std::string> calls;
    // Cond comes by reference, and what the handler leaves in it becomes the column's condition.
    g->OnFilterSelect = [&](TObject*, int Column, int ItemIndex, const QString& Name, QString& Cond) {
        // The two texts are filled in with one arg call, so a percent sign inside a name is not
        // taken for a further placeholder.
        calls.push_back(QStringLiteral("%1 %2 %3 %4").arg(Column).arg(ItemIndex).arg(Name, Cond).toStdString());
        // Choosing "20" now gives ">=20", which keeps 20 and 30 where the plain entry would keep
        // 20 alone.
        Cond = ">=" + Cond;
    };
    show();
    clickGlyph(1);
    // Entry 0 is "(All)", so "20" is entry 2, the index the handler reports.
    const QRect twenty = g->DropList()->visualItemRect(g->DropList()->item(2));
    QTest::mouseClick(g->DropList()->viewport(), Qt::LeftButton, Qt::NoModifier, twenty.center());
    EXPECT_EQ(calls, std::vector<std::string>{"1 2 20 20"});
    EXPECT_EQ(shown(), (QStringList{"20", "30"}));
    // A handler that empties the condition removes the column's condition.
    g->OnFilterSelect = [](TObject*, int, int, const QString&, QString& Cond) { Cond.clear(); };
    clickGlyph(1);
    QTest::keyClick(g->DropList(), Qt::Key_Return);
    EXPECT_FALSE(g->Filter().HasFilter(1));
    EXPECT_EQ(shown(), (QStringList{"10", "20", "30"}));
}

TEST_F(FilterGrid, WithoutAutoUpdateAChoiceOnlySetsTheCondition)
{
    fill({"a", "b"});
    g->SetFilterDropDownAuto(true);
    // A choice now stores the condition and stops there; the rows change when the program applies
    // the filter.
    g->SetAutoFilterUpdate(false);
    show();
    clickGlyph(1);
    QTest::keyClick(g->DropList(), Qt::Key_Down);
    QTest::keyClick(g->DropList(), Qt::Key_Return);
    EXPECT_EQ(g->Filter().GetColFilter(1)->Condition(), "a");
    EXPECT_FALSE(g->FilterActive());
    EXPECT_EQ(shown(), (QStringList{"a", "b"}));
}

TEST_F(FilterGrid, ASelectionWithoutAnOpenListOrOutsideTheEntriesDoesNothing)
{
    fill({"a", "b"});
    g->SetFilterDropDownAuto(true);
    // Called directly with no filter column set, so the index has no list to refer to.
    g->FilterDropDownSelect(nullptr, 1);
    // Now a column is set and its list filled with "(All)", "a" and "b", but index 9 is past the
    // end. The call adds no condition and still resets the filter column.
    g->SetFilterColumn(1);
    g->DoGetColumnFilter(1);
    g->FilterDropDownSelect(nullptr, 9);
    EXPECT_EQ(g->FilterColumn(), -1);
    g->FilterCheckListSelect(nullptr, -1);
    EXPECT_EQ(g->Filter().Count(), 0);
    EXPECT_FALSE(g->FilterActive());
}

TEST_F(FilterGrid, TheCheckListJoinsCheckedEntriesByOrAndStaysOpen)
{
    fill({"a", "b", "c", "b"}, {"1", "2", "3", "4"});
    g->SetFilterDropDownAuto(true);
    g->SetFilterDropDownCheck(true);
    // If this condition survived, the first mark on "a" would leave no row, as that row has the
    // value 1.
    condition(2, "3");  // cleared by the first mark: the check list rebuilds the whole filter
    show();
    clickGlyph(1);
    TDropCheckList* L = g->DropCheckList();
    ASSERT_TRUE(L->isVisible());
    EXPECT_FALSE(g->DropList()->isVisible());
    EXPECT_EQ(L->Items(), (QStringList{"(All)", "a", "b", "c"}));
    EXPECT_EQ(L->Checked(0) || L->Checked(1) || L->Checked(2) || L->Checked(3), false) << "column 1 has no condition";
    std::vector<std::string> checks;
    // Called for each checked entry whenever the filter is rebuilt, not just for the entry
    // toggled: marking "a" gives one call and then marking "c" gives two, for "a" and "c", which
    // makes the three recorded below.
    g->OnFilterCheck = [&](TObject*, int Column, int Index, const QString& Name, QString& Cond, TDropCheckList* List) {
        EXPECT_EQ(List, L);
        checks.push_back(QStringLiteral("%1 %2 %3 %4").arg(Column).arg(Index).arg(Name, Cond).toStdString());
    };
    // Space toggles the current entry, so the row is made current first, as a user would do with
    // the arrow keys.
    const auto toggle = [&](int i) {
        L->setCurrentRow(i);
        QTest::keyClick(L, Qt::Key_Space);
        QCoreApplication::processEvents();
    };
    toggle(1);
    EXPECT_EQ(shown(), QStringList{"a"});
    toggle(3);
    EXPECT_EQ(shown(), (QStringList{"a", "c"}));
    testsupport::RenderToPng(&win, "filter_checklist_open");
    EXPECT_EQ(checks, (std::vector<std::string>{"1 1 a a", "1 1 a a", "1 3 c c"}));
    ASSERT_EQ(g->Filter().Count(), 2);
    // The first checked entry starts the result anew and the later ones are joined by or; with
    // and, no cell could equal both "a" and "c".
    EXPECT_EQ(g->Filter().Items(0)->Operation(), foNONE);
    EXPECT_EQ(g->Filter().Items(1)->Operation(), foOR);
    // Unlike the plain list, a choice does not close this one, so several entries can be marked in
    // a row.
    EXPECT_TRUE(L->isVisible());
    EXPECT_EQ(g->FilterColumn(), 1);
    // "(All)" is an empty condition: every row passes.
    toggle(0);
    EXPECT_EQ(shown(), (QStringList{"a", "b", "c", "b"}));
    // Takes "(All)" off again and then "c", which leaves "a" as the one mark.
    toggle(0);
    toggle(3);
    EXPECT_EQ(shown(), QStringList{"a"});
    // Opened again, the list marks the entries that are conditions of the column.
    clickCell(1, 1);
    EXPECT_FALSE(L->isVisible()) << "a release elsewhere closes the check list too";
    clickGlyph(1);
    ASSERT_TRUE(L->isVisible());
    std::vector<bool> marks;
    // The marks are derived anew from the conditions of the column: only "a" is one, so only entry
    // 1 is checked.
    for (int i = 0; i < L->Count(); ++i) marks.push_back(L->Checked(i));
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false}));
}

TEST_F(FilterGrid, TheCheckListShowsTheNamesOfEntriesWithBlanksAndFiltersOnThem)
{
    // "newyork" is there to tell a lost blank: a condition that dropped it would keep the third
    // row instead of the first.
    fill({"new york", "paris", "newyork"});
    g->SetFilterDropDownAuto(true);
    g->SetFilterDropDownCheck(true);
    show();
    clickGlyph(1);
    TDropCheckList* L = g->DropCheckList();
    EXPECT_EQ(L->Items(), (QStringList{"(All)", "new york", "newyork", "paris"}));
    L->setCurrentRow(1);
    QTest::keyClick(L, Qt::Key_Space);
    EXPECT_EQ(shown(), QStringList{"new york"}) << "the quoted condition keeps its blank";
    ASSERT_EQ(g->Filter().Count(), 1);
    // The quotes are part of the stored condition, while the list shows the bare name.
    EXPECT_EQ(g->Filter().Items(0)->Condition(), "\"new york\"");
    clickCell(1, 1);
    clickGlyph(1);
    std::vector<bool> marks;
    for (int i = 0; i < L->Count(); ++i) marks.push_back(L->Checked(i));
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false})) << "the entry is marked by the condition it applies";
}

// An entry of a column's own list is marked by a condition that is its name (the part before "="), quoted
// when the name holds a blank; the condition after "=" does not mark it.
TEST_F(FilterGrid, TheCheckListMarksAnEntryByItsName)
{
    fill({"a", "b"});
    g->SetFilterDropDownCheck(true);
    g->OnGetColumnFilter = [](TObject*, int c, TStringList& L) {
        // The handler is asked for any column and leaves the others without entries.
        if (c != 1) return;
        L.Add("Small=<5");
        // The entry is split at the first "=", so its name is "Big" and its condition is ">=5".
        L.Add("Big=>=5");
        L.Add("two words=x");
        L.Add("Plain");
    };
    TFilterData* a = g->Filter().Add();
    a->SetColumn(1);
    a->SetCondition("Small");
    TFilterData* b = g->Filter().Add();
    b->SetColumn(1);
    // This is what "Big" applies but not what it is called, so the entry stays unmarked.
    b->SetCondition(">=5");
    TFilterData* c = g->Filter().Add();
    c->SetColumn(1);
    // The name holds a blank, so the quoted form is the one that marks it; its condition "x" plays
    // no part.
    c->SetCondition("\"two words\"");
    TFilterData* d = g->Filter().Add();
    // Equals the entry "Plain" but belongs to column 2, so it must not mark a list opened for
    // column 1.
    d->SetColumn(2);
    d->SetCondition("Plain");
    show();
    clickGlyph(1);
    TDropCheckList* L = g->DropCheckList();
    ASSERT_TRUE(L->isVisible());
    EXPECT_EQ(L->Items(), (QStringList{"Small", "Big", "two words", "Plain"}));
    std::vector<bool> marks;
    for (int i = 0; i < L->Count(); ++i) marks.push_back(L->Checked(i));
    EXPECT_EQ(marks, (std::vector<bool>{true, false, true, false}));
}

TEST_F(FilterGrid, TheGlyphsSitInTheFilterRow)
{
    fill({"a", "b", "c"});
    // Has to come before the filter row is set, as row 1 is accepted only when it is a fixed row.
    g->SetFixedRows(2);
    g->SetFilterDropDownAuto(true);
    g->SetFilterDropDownRow(1);
    show();
    clickGlyph(1, 0);
    EXPECT_FALSE(g->DropList()->isVisible()) << "row 0 is not the filter row";
    clickGlyph(1, 1);
    EXPECT_TRUE(g->DropList()->isVisible());
}

// --- Pictures ----------------------------------------------------------------------------------------------------

// A red funnel for the active glyph, so that an active filter is told apart at a glance.
void makeActiveGlyph(TBitmap& b)
{
    pixeltest::makeBitmap(b, 16, 16, clWhite);
    // Red, as the low byte is the red part. The two rectangles, 10 by 4 and 4 by 8, make about 72
    // red pixels, well above the 40 the test asks for.
    b.Canvas().Brush().SetColor(0x0000FF);
    b.Canvas().FillRect(Rect(3, 2, 13, 6));
    b.Canvas().FillRect(Rect(6, 6, 10, 14));
}

TEST_F(FilterGrid, PicturesOfTheOpenListAndOfAFilteredGrid)
{
    fill({"pear", "apple", "fig", "apple", "plum", "new fig"}, {"4", "7", "1", "9", "3", "2"});
    g->SetFilterDropDownAuto(true);
    g->SetColWidths(1, 150);
    g->SetColWidths(2, 120);
    g->FilterDropDown().SetAutoSize(true);
    TBitmap active;
    makeActiveGlyph(active);
    g->FilterDropDown().SetGlyphActive(active);
    show();
    clickGlyph(1);
    ASSERT_TRUE(g->DropList()->isVisible());
    // Lets the newly opened list paint itself before the picture is taken.
    QCoreApplication::processEvents();
    const QImage open(testsupport::RenderToPng(&win, "filter_dropdown_open"));
    ASSERT_FALSE(open.isNull());
    // The list's entries are painted inside its rectangle: it is not empty paper.
    const QRect lr = g->DropList()->geometry().translated(g->pos());
    int dark = 0;
    // Stays 2 pixels or more inside the list, so that a dark frame is not counted as text.
    for (int y = lr.top() + 2; y < lr.bottom() - 2; ++y)
        for (int x = lr.left() + 2; x < lr.right() - 2; ++x)
            if (qGray(open.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 30) << "entry texts";

    // One step down from "(All)" is "apple", and Return applies it, which makes column 1 the
    // filtered one.
    QTest::keyClick(g->DropList(), Qt::Key_Down);
    QTest::keyClick(g->DropList(), Qt::Key_Return);
    QCoreApplication::processEvents();
    const QImage filtered(testsupport::RenderToPng(&win, "filter_active_glyph"));
    ASSERT_FALSE(filtered.isNull());
    const TRect g1 = g->CellRect(1, 0);
    const TRect g2 = g->CellRect(2, 0);
    // Counts red pixels in the 16 by 16 square at the header's top right, where the glyph is
    // drawn. Cell rectangles are relative to the grid, so its position is added to reach window
    // pixels.
    const auto reds = [&](const TRect& R) {
        int n = 0;
        for (int y = R.Top; y < R.Top + 16; ++y)
            for (int x = R.Right - 16; x < R.Right; ++x) {
                const QColor c = filtered.pixelColor(g->x() + x, g->y() + y);
                // Wide limits rather than exact red, so slight differences in drawing do not
                // matter, while black, white and grey stay out.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
            }
        return n;
    };
    EXPECT_GT(reds(g1), 40) << "the filtered column shows the active glyph";
    // Exactly none: the active glyph belongs to the filtered column alone, even though both
    // columns have a filter glyph.
    EXPECT_EQ(reds(g2), 0) << "the other column shows the plain glyph";
    EXPECT_EQ(shown(), (QStringList{"apple", "apple"}));
}

}  // namespace
