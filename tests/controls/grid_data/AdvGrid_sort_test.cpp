// Sorting the grid's rows: the comparison of every style, blanks, the following columns, the indexed sort,
// stability, what travels with a row, the group sorts of node grids, and QUnSort bringing back the exact
// grid after any number of sorts.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/GridTestSupport.h"
#include "controls/grid_edit/CellGraphic.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A grid of 4 columns with one fixed row; data rows are filled from lists.
class SortGrid : public testing::Test {
public:
    // Tests rely on this layout: row 0 is the header, data starts at row 1, and with no fixed
    // columns column 0 can be sorted like the others. The row count is left to the fill helpers.
    void SetUp() override
    {
        g.SetColCount(4);
        g.SetFixedRows(1);
        g.SetFixedCols(0);
    }
    // Column c of rows 1.. from the list (RowCount follows the list).
    void fill(int c, const QStringList& values)
    {
        // The count is set before the cells are written, with one row more for the header. A
        // shorter list than the preceding one therefore also drops the surplus rows, which
        // column() would otherwise return.
        g.SetRowCount(static_cast<int>(values.size()) + 1);
        for (int i = 0; i < values.size(); ++i) g.SetCells(c, i + 1, values[i]);
    }
    // Reads the data rows from 1 up to RowCount. Hidden rows are not part of that range, so a grid
    // of four data rows with one hidden gives three texts.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r < g.RowCount(); ++r) out << g.Cells(c, r);
        return out;
    }
    // The handler gives the same answer for whatever column is asked about, including the
    // following columns that break ties. It copies its arguments because the sort calls it long
    // after this method has returned, and it stays in force until OnGetFormat is set again.
    void useStyle(TSortStyle Style, const QString& Prefix = {}, const QString& Suffix = {})
    {
        g.OnGetFormat = [=](TObject*, int, TSortStyle& s, QString& p, QString& x) {
            s = Style;
            p = Prefix;
            x = Suffix;
        };
    }
    // 60 rows in columns 0..2: one of Runs keys, Second(i) and an id in row order.
    struct TiedRow {
        QString key, second, id;
    };
    // Fills the grid and returns the same rows as a plain list, which the tests reorder with
    // std::stable_sort to get the expected result. Column 3 is not written. Runs sets how many
    // rows tie: 4 gives k0 to k3 with 15 rows each, 60 gives no ties at all.
    std::vector<TiedRow> fillTiedRows(int Runs, const std::function<QString(int)>& Second)
    {
        const int n = 60;
        g.SetRowCount(n + 1);
        g.SetFixedRows(1);
        std::vector<TiedRow> rows;
        for (int i = 0; i < n; ++i) {
            // The id is padded to two digits so that comparing ids as text gives the row order:
            // "i09" comes before "i10", where "i9" would come after it.
            const TiedRow r{QStringLiteral("k%1").arg(i % Runs), Second(i), QStringLiteral("i%1").arg(i, 2, 10, QLatin1Char('0'))};
            g.SetCells(0, i + 1, r.key);
            g.SetCells(1, i + 1, r.second);
            g.SetCells(2, i + 1, r.id);
            rows.push_back(r);
        }
        return rows;
    }
    TZurIrovodUdav g;
};

// --- Comparison by style ------------------------------------------------------------------------------------

TEST_F(SortGrid, EachStyleOrdersItsTextsByItsRule)
{
    // Separators and the date pattern are fixed for the length of the test, because the number,
    // date and time cases would otherwise depend on the machine's locale. With M/d/yyyy, 1/05/2021
    // is the fifth of January.
    const LocaleSettingsOverride locale({u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")});
    struct Case {
        const char* what;
        std::function<void(SortGrid&)> setup;  // style and options
        QStringList in;
        QStringList ascending;
    };
    // Cases with an empty setup leave the choice of comparison to AutoFormat. On the 12-hour clock
    // 12:05 am is five past midnight and so precedes 9:30, while 12:00PM is noon. In the no-case
    // style "_" (0x5F) follows "B" (0x42) because letters are compared upper-cased; against a
    // lower-case "a" (0x61) it would come first.
    const Case cases[] = {
        {"automatic numbers by value", [](SortGrid&) {}, {"10", "9", "100"}, {"9", "10", "100"}},
        {"AutoFormat off: text order", [](SortGrid& t) { t.g.SortSettings().SetAutoFormat(false); },
         {"10", "9", "100"}, {"10", "100", "9"}},
        {"alphabetic by UTF-16 code units, upper case first", [](SortGrid& t) { t.useStyle(ssAlphabetic); },
         {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
        {"ssAlphaCase likewise", [](SortGrid& t) { t.useStyle(ssAlphaCase); }, {"b", "B", "a", "A"},
         {"A", "B", "a", "b"}},
        {"no case: ASCII letters compare upper-cased, ties keep their order",
         [](SortGrid& t) { t.useStyle(ssAlphaNoCase); }, {"b", "B", "a", "A", "_"}, {"a", "A", "b", "B", "_"}},
        {"IgnoreCase with AutoFormat off", [](SortGrid& t) {
             // IgnoreCase is tested with AutoFormat off and no style handler. "A" and "a" then tie
             // and stay in the order of their rows, 2 and 3, ahead of "b".
             t.g.SortSettings().SetAutoFormat(false);
             t.g.SortSettings().SetIgnoreCase(true);
         },
         {"b", "A", "a"}, {"A", "a", "b"}},
        {"numeric with a prefix", [](SortGrid& t) { t.useStyle(ssNumeric, "$"); }, {"$40", "$5", "$100"},
         {"$5", "$40", "$100"}},
        {"numeric with a suffix", [](SortGrid& t) { t.useStyle(ssNumeric, {}, " kg"); }, {"40 kg", "5 kg", "-1 kg"},
         {"-1 kg", "5 kg", "40 kg"}},
        {"numeric: an empty cell is 0", [](SortGrid& t) { t.useStyle(ssNumeric); }, {"5", "", "-3"},
         {"-3", "", "5"}},
        {"numeric: texts that are no number go after the numbers", [](SortGrid& t) { t.useStyle(ssNumeric); },
         {"x", "5", "y", "-3"}, {"-3", "5", "x", "y"}},
        {"financial drops thousand separators", [](SortGrid& t) { t.useStyle(ssFinancial); },
         {"1,200.50", "99.5", "10,000"}, {"99.5", "1,200.50", "10,000"}},
        {"times on a 12-hour clock", [](SortGrid& t) { t.useStyle(ssTime); }, {"1:15 PM", "12:05 am", "11:00 AM", "9:30", "12:00PM"},
         {"12:05 am", "9:30", "11:00 AM", "12:00PM", "1:15 PM"}},
        {"dates by the date parser", [](SortGrid& t) { t.useStyle(ssDate); }, {"1/05/2021", "12/01/2020", ""},
         {"", "12/01/2020", "1/05/2021"}},
        {"automatic dates", [](SortGrid&) {}, {"1/05/2021", "12/01/2020", "3/02/2020"},
         {"3/02/2020", "12/01/2020", "1/05/2021"}},
        {"automatic day and month", [](SortGrid&) {}, {"12/05", "3/11"}, {"3/11", "12/05"}},
        {"a text without the separator keeps the column alphabetic", [](SortGrid&) {}, {"3/11", "abc", "12/05"},
         {"12/05", "3/11", "abc"}},
        {"times", [](SortGrid& t) { t.useStyle(ssTime); }, {"12:30", "9:05", "23:59", "soon"},
         {"soon", "9:05", "12:30", "23:59"}},
        {"automatic times", [](SortGrid&) {}, {"12:30", "9:05", "23:59"}, {"9:05", "12:30", "23:59"}},
        {"short dates day first", [](SortGrid& t) { t.useStyle(ssShortDateEU); },
         {"31/12/2020", "01/01/2021", "15/06/2020"}, {"15/06/2020", "31/12/2020", "01/01/2021"}},
        {"short dates month first", [](SortGrid& t) { t.useStyle(ssShortDateUS); },
         {"12/31/2020", "01/01/2021", "06/15/2020"}, {"06/15/2020", "12/31/2020", "01/01/2021"}},
        {"HTML compares the stripped texts", [](SortGrid& t) { t.useStyle(ssHTML); }, {"<b>b</b>", "c", "<i>a</i>"},
         {"<i>a</i>", "<b>b</b>", "c"}},
        {"alphanumeric: numbers by value when all are", [](SortGrid& t) { t.useStyle(ssAlphaNumeric); },
         {"10", "9"}, {"9", "10"}},
        {"alphanumeric: two numbers by value beside a text", [](SortGrid& t) { t.useStyle(ssAlphaNumeric); },
         {"10", "9", "a"}, {"9", "10", "a"}},
        {"locale-aware without case", [](SortGrid& t) { t.useStyle(ssAnsiAlphaNoCase); },
         {"Zebra", "apple", "Mango"}, {"apple", "Mango", "Zebra"}},
        {"locale-aware with case", [](SortGrid& t) { t.useStyle(ssAnsiAlphaCase); }, {"pear", "fig", "kiwi"},
         {"fig", "kiwi", "pear"}},
        {"automatic: numbers and texts in one column, numbers first", [](SortGrid&) {},
         {"abc", "10", "", "9", "Abc"}, {"", "9", "10", "Abc", "abc"}},
        {"custom compare event", [](SortGrid& t) {
             // The custom event receives the two texts and reports their order by the sign of res.
             // Here that is the difference in length, so "a" comes before "bb" although it stood
             // after "ccc".
             t.useStyle(ssCustom);
             t.g.OnCustomCompare = [](TObject*, const QString& a, const QString& b, int& res) {
                 res = static_cast<int>(a.size() - b.size());
             };
         },
         {"ccc", "a", "bb"}, {"a", "bb", "ccc"}},
        {"raw compare event gets the column and the rows", [](SortGrid& t) {
             // The raw event receives row numbers instead of texts, and the handler looks up its
             // key in the column to the right. The keys 2, 3 and 1 put "third" first. Capturing t
             // by reference is sound because it is the fixture, which outlives the handler.
             t.useStyle(ssRaw);
             t.g.OnRawCompare = [&t](TObject*, int c, int r1, int r2, int& res) {
                 res = t.g.Cells(c + 1, r1).toInt() - t.g.Cells(c + 1, r2).toInt();
             };
         },
         {"first", "second", "third"}, {"third", "first", "second"}},
    };
    for (const Case& c : cases) {
        // Handlers and options stay on the grid from one case to the next, so they are put back
        // before the setup of the next case. Full is off to make tied rows keep their order;
        // otherwise the keys in column 1 would decide between them.
        g.OnGetFormat = nullptr;
        g.OnCustomCompare = nullptr;
        g.OnRawCompare = nullptr;
        g.SortSettings().SetAutoFormat(true);
        g.SortSettings().SetIgnoreCase(false);
        g.SortSettings().SetFull(false);
        fill(0, c.in);
        // Column 1 keys the raw case: first=2, second=3, third=1.
        for (int i = 0; i < c.in.size(); ++i) g.SetCells(1, i + 1, QString::number((i + 1) % 3 + 1));
        // The setup comes after the reset, which would undo it, and before the sort, which reads
        // the style through the handler.
        c.setup(*this);
        g.Sort(0, sdAscending);
        EXPECT_EQ(column(0), c.ascending) << c.what;
    }
}

// Two numbers compare by value, any other pair by text (upper-cased ASCII for the NoCase style).
TEST_F(SortGrid, AlphaNumericComparesTwoNumbersByValueAndEveryOtherPairByText)
{
    // The descending order is written out separately because it is not simply the ascending one
    // backwards: ties keep their row order and blanks may be pinned to one end.
    struct Case {
        const char* what;
        TSortStyle style;
        QStringList in, ascending, descending;
        bool ignoreBlanks = false;
    };
    // In the tie case "b" and "B" are equal and stand in rows 1 and 3, so both directions show "b"
    // before "B". "#3" comes before the numbers because "#" (0x23) is below the digits, which
    // start at 0x30.
    const Case cases[] = {
        {"numbers beside a text", ssAlphaNumeric, {"10", "9", "x"}, {"9", "10", "x"}, {"x", "10", "9"}},
        {"a text sorting before the digits stays before the numbers", ssAlphaNumeric, {"10", "#3", "9"},
         {"#3", "9", "10"}, {"10", "9", "#3"}},
        {"signs and fractions", ssAlphaNumeric, {"-1.5", "abc", "2", "-10"}, {"-10", "-1.5", "2", "abc"},
         {"abc", "2", "-1.5", "-10"}},
        {"case decides between texts", ssAlphaNumeric, {"b", "10", "B", "9"}, {"9", "10", "B", "b"},
         {"b", "B", "10", "9"}},
        {"no case: ties keep their order", ssAlphaNumericNoCase, {"b", "10", "B", "9", "a"},
         {"9", "10", "a", "b", "B"}, {"b", "B", "a", "10", "9"}},
        {"an empty cell is a text", ssAlphaNumeric, {"10", "", "9", "x"}, {"", "9", "10", "x"},
         {"x", "10", "9", ""}},
        {"blanks kept apart go last both ways", ssAlphaNumeric, {"", "10", "x", "9"}, {"9", "10", "x", ""},
         {"x", "10", "9", ""}, true},
        // "2" < "1a" < "10" by text, yet 2 < 10: the numbers keep their order by value in both directions.
        {"a text between two numbers", ssAlphaNumeric, {"2", "1a", "10"}, {"1a", "2", "10"}, {"1a", "10", "2"}},
        {"numbers only", ssAlphaNumeric, {"10", "9", "100"}, {"9", "10", "100"}, {"100", "10", "9"}},
        {"texts only", ssAlphaNumericNoCase, {"b", "A", "c"}, {"A", "b", "c"}, {"c", "b", "A"}},
    };
    for (const Case& c : cases) {
        useStyle(c.style);
        g.SortSettings().SetFull(false);
        // BlankPos is set for every case but matters just in the one that turns IgnoreBlanks on;
        // there the empty cell ends up last in both directions.
        g.SortSettings().SetIgnoreBlanks(c.ignoreBlanks);
        g.SortSettings().SetBlankPos(blLast);
        for (const TSortDirection dir : {sdAscending, sdDescending}) {
            // The sort has rearranged the rows, so they are filled again for the second direction.
            // Tied rows would otherwise start from a different order than the case lists.
            fill(0, c.in);
            g.Sort(0, dir);
            EXPECT_EQ(column(0), dir == sdAscending ? c.ascending : c.descending)
                << c.what << (dir == sdAscending ? " ascending" : " descending");
        }
    }

    // Rows tied on such a column go by the next one with Full; two rows compare the same way.
    useStyle(ssAlphaNumeric);
    g.SortSettings().SetIgnoreBlanks(false);
    // The two "9" rows carry b and a in column 1, and so do the two "x" rows. With Full on, each
    // pair is put in the order a, b, where it would otherwise have stayed b, a.
    g.SortSettings().SetFull(true);
    fill(0, {"x", "9", "x", "9"});
    fill(1, {"b", "b", "a", "a"});
    g.Sort(0, sdAscending);
    EXPECT_EQ(column(0), (QStringList{"9", "9", "x", "x"}));
    EXPECT_EQ(column(1), (QStringList{"a", "b", "a", "b"}));
    // Three calls sort the list as a bubble sort would: x,10,9 becomes 10,x,9, then 10,9,x, then
    // 9,10,x. SortLine compares in the direction of the preceding sort, which was ascending.
    fill(0, {"x", "10", "9"});
    EXPECT_TRUE(g.SortLine(0, 1, 2)) << "x stands after 10";
    EXPECT_TRUE(g.SortLine(0, 2, 3)) << "x stands after 9";
    EXPECT_TRUE(g.SortLine(0, 1, 2)) << "10 stands after 9";
    EXPECT_EQ(column(0), (QStringList{"9", "10", "x"}));
}

TEST_F(SortGrid, DescendingReversesDistinctKeysAndKeepsTiesInTheirOrder)
{
    // The two "a" rows are 2 and 4. Reversing an ascending result would give 4 before 2, so the
    // descending order has to come from the comparison itself.
    fill(0, {"b", "a", "c", "a"});
    for (int r = 1; r <= 4; ++r) g.SetCells(1, r, QString::number(r));
    // With Full on, the ids in column 1 would break the tie and descending order would put 4
    // before 2.
    g.SortSettings().SetFull(false);
    g.Sort(0, sdDescending);
    EXPECT_EQ(column(0), (QStringList{"c", "b", "a", "a"}));
    EXPECT_EQ(column(1), (QStringList{"3", "1", "2", "4"})) << "the two a rows keep their order";
}

// No style handler is installed, so the grid has to see for itself that the column holds check
// boxes. Rows 2 and 4 are unchecked and come first, and within both halves the row order is kept.
TEST_F(SortGrid, CheckBoxColumnsPutUncheckedFirst)
{
    g.SetRowCount(5);
    const bool states[] = {true, false, true, false};
    for (int r = 1; r <= 4; ++r) {
        g.AddCheckBox(0, r, states[r - 1], false);
        g.SetCells(1, r, QString::number(r));
    }
    g.SortSettings().SetFull(false);
    g.Sort(0, sdAscending);
    EXPECT_EQ(column(1), (QStringList{"2", "4", "1", "3"}));
    for (int r = 1; r <= 4; ++r) {
        bool s = false;
        // The lookup must succeed before its state is compared: s starts as false, which would
        // pass for an unchecked box if a cell had none.
        ASSERT_TRUE(g.GetCheckBoxState(0, r, s));
        EXPECT_EQ(s, r > 2) << "the check box travels with its row " << r;
    }
}

TEST_F(SortGrid, SortOnVirtualCellsComparesTheDisplayedTexts)
{
    // With virtual cells the displayed a, b, c belong to 3, 2, 1, which is the expected order.
    // Without them the stored numbers count and the rows stay as filled. The refill gives both
    // passes the same start.
    for (bool virtualCells : {true, false}) {
        fill(0, {"1", "2", "3"});
        // Displayed: 3 -> "a", 2 -> "b", 1 -> "c".
        g.OnGetDisplText = [](TObject*, int, int, QString& v) {
            if (v == "1") v = "c";
            else if (v == "2") v = "b";
            else if (v == "3") v = "a";
        };
        g.SortSettings().SetSortOnVirtualCells(virtualCells);
        g.Sort(0, sdAscending);
        // The hook is taken off before the column is read back, so that the comparison is about
        // the stored texts.
        g.OnGetDisplText = nullptr;
        EXPECT_EQ(column(0), virtualCells ? (QStringList{"3", "2", "1"}) : (QStringList{"1", "2", "3"})) << virtualCells;
    }
}

// --- Blanks --------------------------------------------------------------------------------------------------

TEST_F(SortGrid, IgnoreBlanksPlacesEmptyCellsWhateverTheDirection)
{
    struct Case {
        bool ignore;
        TSortBlankPosition pos;
        TSortDirection dir;
        QStringList expected;
    };
    // The last two cases show that BlankPos has no effect while IgnoreBlanks is off. An empty text
    // is then simply the smallest one: first ascending and last descending, although blLast is
    // set.
    const Case cases[] = {
        {true, blFirst, sdAscending, {"", "", "a", "b"}},
        {true, blFirst, sdDescending, {"", "", "b", "a"}},
        {true, blLast, sdAscending, {"a", "b", "", ""}},
        {true, blLast, sdDescending, {"b", "a", "", ""}},
        {false, blLast, sdAscending, {"", "", "a", "b"}},
        {false, blLast, sdDescending, {"b", "a", "", ""}},
    };
    for (const Case& c : cases) {
        fill(0, {"b", "", "a", ""});
        g.SortSettings().SetIgnoreBlanks(c.ignore);
        g.SortSettings().SetBlankPos(c.pos);
        g.Sort(0, c.dir);
        EXPECT_EQ(column(0), c.expected) << c.ignore << " " << int(c.pos) << " " << int(c.dir);
    }
}

// Styles that compare without the texts (events, check boxes) still put empty cells at BlankPos; two empty
// cells keep the style's order.
TEST_F(SortGrid, IgnoreBlanksPlacesEmptyCellsOfStylesThatCompareWithoutTexts)
{
    struct Case {
        const char* what;
        std::function<void(SortGrid&)> setup;
        TSortDirection dir;
        QStringList ids;
        QStringList texts;
    };
    // Column 1 holds the texts "x", "", "y", "", column 2 the ids 1..4, column 3 the raw keys 1, 2, 4, 3.
    const auto raw = [](SortGrid& t) {
        t.useStyle(ssRaw);
        t.g.OnRawCompare = [&t](TObject*, int c, int r1, int r2, int& res) {
            res = t.g.Cells(c + 2, r1).toInt() - t.g.Cells(c + 2, r2).toInt();
        };
    };
    // Checked: rows 1 and 4.
    const auto checks = [](SortGrid& t) {
        t.useStyle(ssCheckBox);
        const bool states[] = {true, false, false, true};
        for (int r = 1; r <= 4; ++r) t.g.AddCheckBox(1, r, states[r - 1], false);
    };
    const Case cases[] = {
        {"raw, ascending", raw, sdAscending, {"1", "3", "2", "4"}, {"x", "y", "", ""}},
        {"raw, descending", raw, sdDescending, {"3", "1", "4", "2"}, {"y", "x", "", ""}},
        {"check box, ascending", checks, sdAscending, {"3", "1", "2", "4"}, {"y", "x", "", ""}},
        {"check box, descending", checks, sdDescending, {"1", "3", "4", "2"}, {"x", "y", "", ""}},
    };
    for (const Case& c : cases) {
        g.Clear();
        g.OnRawCompare = nullptr;
        fill(1, {"x", "", "y", ""});
        fill(2, {"1", "2", "3", "4"});
        fill(3, {"1", "2", "4", "3"});
        // The setup follows the fills because it adds check boxes to rows 1 to 4, which have to
        // exist by then.
        c.setup(*this);
        g.SortSettings().SetIgnoreBlanks(true);
        g.SortSettings().SetBlankPos(blLast);
        g.Sort(1, c.dir);
        EXPECT_EQ(column(2), c.ids) << c.what;
        EXPECT_EQ(column(1), c.texts) << c.what;
    }
}

// A numeric text that is nothing but its prefix or suffix is blank once they are taken off.
TEST_F(SortGrid, IgnoreBlanksCountsATextOfOnlyItsPrefixOrSuffixAsBlank)
{
    struct Case {
        TSortStyle style;
        QString prefix, suffix;
        TSortBlankPosition pos;
        TSortDirection dir;
        QStringList in, expected;
    };
    // In the first case "$" comes ahead of "$1" as a blank, and in the second it is last although
    // the direction is descending. The financial case does the same with a suffix, while 20 still
    // precedes 1,500 by value.
    const Case cases[] = {
        {ssNumeric, "$", "", blFirst, sdAscending, {"$5", "$", "$40", "$1"}, {"$", "$1", "$5", "$40"}},
        {ssNumeric, "$", "", blLast, sdDescending, {"$5", "$", "$40", "$1"}, {"$40", "$5", "$1", "$"}},
        {ssFinancial, "", " kg", blFirst, sdAscending, {"1,500 kg", " kg", "20 kg"}, {" kg", "20 kg", "1,500 kg"}},
    };
    for (const Case& c : cases) {
        fill(0, c.in);
        useStyle(c.style, c.prefix, c.suffix);
        g.SortSettings().SetIgnoreBlanks(true);
        g.SortSettings().SetBlankPos(c.pos);
        g.Sort(0, c.dir);
        EXPECT_EQ(column(0), c.expected) << int(c.style) << " " << int(c.pos) << " " << int(c.dir);
    }
}

// --- Following columns, the index and stability --------------------------------------------------------------

TEST_F(SortGrid, FullOrdersTiesByTheFollowingColumnsAndOtherwiseKeepsTheirOrder)
{
    struct Case {
        bool full;
        QStringList col1;
        QStringList col2;
    };
    // Column 0 holds "x" throughout, so with Full the numbers in column 1 decide alone. They are
    // all different, which means column 2 is not needed for a tie and just travels with its row.
    // Without Full nothing moves.
    const Case cases[] = {
        {true, {"1", "2", "3", "4"}, {"a", "a", "b", "c"}},
        {false, {"4", "2", "1", "3"}, {"c", "a", "a", "b"}},
    };
    for (const Case& c : cases) {
        fill(0, {"x", "x", "x", "x"});
        const QStringList c1{"4", "2", "1", "3"}, c2{"c", "a", "a", "b"};
        for (int r = 1; r <= 4; ++r) {
            g.SetCells(1, r, c1[r - 1]);
            g.SetCells(2, r, c2[r - 1]);
        }
        g.SortSettings().SetFull(c.full);
        g.Sort(0, sdAscending);
        EXPECT_EQ(column(1), c.col1) << "Full " << c.full;
        EXPECT_EQ(column(2), c.col2) << "Full " << c.full;
    }
}

// Most rows tied on the first column: the following column's keys are read once for all rows, and each
// tied run must still sort as its own column part would (numbers by value, texts by text, blanks as 0).
TEST_F(SortGrid, ManyTiedRunsSortByTheFollowingColumnsAsEachRunWould)
{
    struct Case {
        const char* name;
        std::function<QString(int)> second;  // column 1 of row i
    };
    // Rows with the same i % 4 share a key. In the last case the texts occur where i % 4 is 0,
    // which is exactly run k0, so that run is all text and the other three are all numbers. A type
    // chosen for the whole column would sort those three wrongly.
    const std::vector<Case> cases = {
        {"numbers", [](int i) { return QString::number((i * 37) % 23 * (i % 2 ? 10 : 1)); }},
        {"numbers and blanks", [](int i) { return i % 5 == 0 ? QString() : QString::number((i * 7) % 13); }},
        {"texts", [](int i) { return QStringLiteral("t%1").arg((i * 11) % 17); }},
        {"numbers in some runs, texts in others",
         [](int i) { return i % 4 == 0 ? QStringLiteral("x%1").arg(i % 3) : QString::number((i * 5) % 11); }},
    };
    for (const Case& k : cases) {
        for (const TSortDirection dir : {sdAscending, sdDescending}) {
            using Row = TiedRow;
            std::vector<Row> ref = fillTiedRows(4, k.second);
            // Each run of equal keys: by value where the run holds numbers (or blanks) only, else by text.
            std::map<QString, bool> runNumeric;
            for (const Row& r : ref) {
                bool ok = r.second.isEmpty();
                if (!ok) r.second.toDouble(&ok);
                auto it = runNumeric.emplace(r.key, true).first;
                it->second = it->second && ok;
            }
            // The direction becomes a factor on every comparison of the model, the one by id
            // included, since the columns that break ties are sorted in the same direction as the
            // first.
            const int sign = dir == sdAscending ? 1 : -1;
            // The expected order is by key, then by the second text, then by id. The ids are
            // unique, so no two rows are left equal. The test does not set Full and relies on a
            // new grid comparing the following columns.
            std::stable_sort(ref.begin(), ref.end(), [&](const Row& a, const Row& b) {
                if (const int c = a.key.compare(b.key)) return sign * c < 0;
                if (runNumeric[a.key]) {
                    // An empty text converts to 0 here, which is how the sort has to rank a blank
                    // among numbers while IgnoreBlanks is off.
                    const double x = a.second.toDouble(), y = b.second.toDouble();
                    if (x != y) return sign * (x < y ? -1 : 1) < 0;
                } else if (const int c = a.second.compare(b.second)) {
                    return sign * c < 0;
                }
                return sign * a.id.compare(b.id) < 0;
            });
            g.Sort(0, dir);
            QStringList want;
            for (const Row& r : ref) want << r.id;
            // The ids are joined into one string so that a failure shows the whole order at once.
            EXPECT_EQ(column(2).join(u' ').toStdString(), want.join(u' ').toStdString()) << k.name << (dir == sdAscending ? " ascending" : " descending");
        }
    }
}

// The same with IgnoreBlanks: blanks of a following column go to their end of each tied run whatever the
// direction, the rest by value, ties by the column after.
TEST_F(SortGrid, ManyTiedRunsPutTheirBlanksWhereBlankPosSays)
{
    for (const TSortBlankPosition pos : {blFirst, blLast}) {
        for (const TSortDirection dir : {sdAscending, sdDescending}) {
            using Row = TiedRow;
            // Three runs and a blank in every fourth row have no common factor, so the 15 blanks
            // are spread evenly, five to a run. Every run thus has both blanks and numbers to
            // separate.
            std::vector<Row> ref =
                fillTiedRows(3, [](int i) { return i % 4 == 0 ? QString() : QString::number((i * 7) % 5); });
            const int sign = dir == sdAscending ? 1 : -1;
            std::stable_sort(ref.begin(), ref.end(), [&](const Row& a, const Row& b) {
                if (const int c = a.key.compare(b.key)) return sign * c < 0;
                // Sign is left out on purpose, because the direction must not move blanks. If just
                // one of the two is empty, a goes first when it is the blank and pos is blFirst,
                // or when it is the text and pos is blLast.
                if (a.second.isEmpty() != b.second.isEmpty()) return a.second.isEmpty() == (pos == blFirst);
                const double x = a.second.toDouble(), y = b.second.toDouble();
                if (x != y) return sign * (x < y ? -1 : 1) < 0;
                // Two blanks get here as well, since both convert to 0, so the id column orders
                // them in the direction of the sort.
                return sign * a.id.compare(b.id) < 0;
            });
            g.SortSettings().SetIgnoreBlanks(true);
            g.SortSettings().SetBlankPos(pos);
            g.Sort(0, dir);
            QStringList want;
            for (const Row& r : ref) want << r.id;
            EXPECT_EQ(column(2).join(u' ').toStdString(), want.join(u' ').toStdString())
                << (pos == blFirst ? "first " : "last ") << (dir == sdAscending ? "ascending" : "descending");
        }
    }
}

// Text keys compare by a packed prefix where they can: every pair must still order as a whole comparison
// of the texts does, around the prefix's length, characters above 0xFF, NUL characters and equal prefixes.
TEST_F(SortGrid, TextKeysOrderAsAWholeComparisonOfTheTexts)
{
    // A string of one NUL character, which is not the same as an empty string. "a" must come
    // before "a" with a NUL behind it, so the length has to count where the characters alone look
    // like padding.
    const QString nul(QChar(0));
    // Many texts are seven to nine characters long or differ just there. The surrogate pair made
    // from the four-byte UTF-8 text has units below 0xE000 and so sorts before 0xE000 and 0xFFFF.
    // "", "a" and "abcdefgh" appear twice to give ties.
    const QStringList texts = {
        "", "a", "a" + nul, "a" + nul + "b", "a" + nul + nul, "abcdefg", "abcdefgh", "abcdefghi", "abcdefgh" + QString(QChar(0x100)),
        "abcdefgi", "abcdefg" + QString(QChar(0xFF)), "abcdefg" + QString(QChar(0x100)), QString(QChar(0xFF)),
        QString(QChar(0x100)), QString(8, QChar(0xFF)), QString(9, QChar(0xFF)), QString::fromUtf8("\xF0\x9F\x98\x80"),
        QString(QChar(0xFFFF)), QString(QChar(0xE000)), "Z", "z", QString::fromUtf8("\xC3\xA9") + "a", "e", "prefix12X",
        "prefix12Y", "prefix12", "abcdefgh", "a", "",
    };
    // The seed is fixed, so a round that fails can be run again with the same shuffles.
    std::mt19937 rnd(8);
    for (int round = 0; round < 4; ++round) {
        for (const TSortDirection dir : {sdAscending, sdDescending}) {
            QStringList shuffled = texts;
            std::shuffle(shuffled.begin(), shuffled.end(), rnd);
            fill(0, shuffled);
            // Column 1 records where each text stood before the sort. That makes the order of two
            // equal texts visible, which column 0 cannot show.
            for (int r = 1; r <= shuffled.size(); ++r) g.SetCells(1, r, QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')));
            std::vector<int> want(static_cast<std::size_t>(shuffled.size()));
            std::iota(want.begin(), want.end(), 0);
            // Ties keep their order in either direction.
            std::stable_sort(want.begin(), want.end(), [&](int a, int b) {
                const int c = QStringView(shuffled[a]).compare(QStringView(shuffled[b]));
                return dir == sdAscending ? c < 0 : c > 0;
            });
            QStringList wantIds;
            // Indexes start at 0 and data rows at 1, so index 0 has the id "01".
            for (int i : want) wantIds << QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            g.SortSettings().SetFull(false);
            g.Sort(0, dir);
            EXPECT_EQ(column(1).join(u' ').toStdString(), wantIds.join(u' ').toStdString())
                << "round " << round << (dir == sdAscending ? " ascending" : " descending");
        }
    }
}

// Cells whose shown text is their stored text are read from the store directly, and columns of numbers are
// parsed as they are read; a display hook that changes nothing turns both off. Every column must sort
// exactly as it does through the hook, first and following columns, with and without IgnoreBlanks.
TEST_F(SortGrid, StoredAndHookedTextsSortAlike)
{
    struct Case {
        const char* name;
        std::function<QString(int)> second;
    };
    // The list of odd number forms is walked in steps of 5. As 5 and 12 have no common factor, any
    // 12 rows in sequence use all 12 forms, among them "-" and "1.2.3", which are not numbers.
    const std::vector<Case> cases = {
        {"plain decimals", [](int i) { return QString::number(((i * 37) % 23 - 11) * 0.25, 'f', 2); }},
        {"decimals and blanks", [](int i) { return i % 5 == 0 ? QString() : QString::number((i * 7) % 13); }},
        {"signs, exponents and separators",
         [](int i) {
             const char* forms[] = {"+5", "1e3", "-0", "5.", ".5", "1,000", "-2.5e-1", "007", "3", "-", "1.2.3", "12"};
             return QString::fromLatin1(forms[(i * 5) % 12]);
         }},
        {"texts", [](int i) { return QStringLiteral("t%1").arg((i * 11) % 17); }},
        {"numbers and texts", [](int i) { return i % 4 == 0 ? QStringLiteral("x%1").arg(i % 3) : QString::number((i * 5) % 11); }},
        {"dates", [](int i) { return QStringLiteral("%1/%2/2020").arg(1 + (i * 7) % 12).arg(1 + (i * 3) % 28); }},
    };
    const LocaleSettingsOverride locale({u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")});
    for (const Case& k : cases) {
        for (const bool ignoreBlanks : {false, true}) {
            // With 4 keys column 0 has long ties and the following columns decide most of the
            // order; with 60 its keys are all different and it decides alone.
            for (const int firstRuns : {4, 60}) {
                QStringList results[2];
                for (const bool hooked : {false, true}) {
                    // Both passes begin with a refill. The four sorts below start from whatever
                    // order the one before has left, so a different start could make the results
                    // differ for reasons other than the hook.
                    fillTiedRows(firstRuns, k.second);
                    // Cells with properties (an object) are read through the grid either way.
                    g.SetColors(1, 3, clRed);
                    g.SetColors(0, 7, clBlue);
                    g.SortSettings().SetIgnoreBlanks(ignoreBlanks);
                    if (hooked) g.OnGetDisplText = [](TObject*, int, int, QString&) {};
                    // The ids are noted after each of the four sorts, both columns in both
                    // directions, so two results agree only if all four orders do.
                    for (const int col : {0, 1}) {
                        g.Sort(col, sdAscending);
                        results[hooked] << column(2).join(u' ');
                        g.Sort(col, sdDescending);
                        results[hooked] << column(2).join(u' ');
                    }
                    g.OnGetDisplText = nullptr;
                }
                // This compares the two ways of reading with each other and does not say which
                // order is right; the tests above check the order itself.
                EXPECT_EQ(results[0].join(u'|').toStdString(), results[1].join(u'|').toStdString())
                    << k.name << (ignoreBlanks ? ", blanks ignored" : "") << ", " << firstRuns << " keys";
            }
        }
    }
}

// Hooks may change the grid while the sort reads it: the sort keeps copies of what it compares, so it
// neither reads freed texts nor loses a row.
TEST_F(SortGrid, HooksThatWriteCellsWhileTheSortReadsThemLoseNoRow)
{
    fillTiedRows(6, [](int i) { return QString::number((i * 7) % 9); });
    int calls = 0;
    // Each displayed text the sort asks for causes a write of 200 characters to column 3 of that
    // row. Requests for column 3 itself are passed over and not counted, and the writing stops
    // after 500 calls.
    g.OnGetDisplText = [&](TObject*, int c, int r, QString&) {
        if (c == 3 || ++calls > 500) return;
        g.SetCells(3, r, QString(200, QChar(u'a' + calls % 26)));
    };
    // The format handler writes too, so the grid also changes at the moment the sort asks for a
    // column's style.
    g.OnGetFormat = [&](TObject*, int, TSortStyle&, QString&, QString&) { g.SetCells(3, 1, QString(300, u'z')); };
    g.Sort(0, sdAscending);
    g.OnGetDisplText = nullptr;
    g.OnGetFormat = nullptr;
    // The sorted ids must be exactly i00 to i59, which shows both a lost row and a doubled one.
    // The loop at the end then checks that the keys are really in order.
    QStringList ids = column(2);
    ids.sort();
    QStringList want;
    for (int i = 0; i < 60; ++i) want << QStringLiteral("i%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(ids, want);
    for (int r = 2; r < g.RowCount(); ++r)
        EXPECT_LE(g.Cells(0, r - 1).compare(g.Cells(0, r)), 0) << "row " << r;
}

TEST_F(SortGrid, IndexedSortOrdersByEachEntryWithItsOwnDirection)
{
    // The rows are (b,1), (a,2), (b,3), (a,10) and (b,2). With column 1 ascending and column 2
    // descending they become a10, a2, b3, b2, b1. That 10 precedes 2 shows a comparison by value,
    // since descending text order would put "2" first.
    fill(1, {"b", "a", "b", "a", "b"});
    const QStringList second{"1", "2", "3", "10", "2"};
    for (int r = 1; r <= 5; ++r) {
        g.SetCells(2, r, second[r - 1]);
        g.SetCells(3, r, QString::number(r));
    }
    g.SortIndexes().AddIndex(1, true);
    g.SortIndexes().AddIndex(2, false);
    g.QSortIndexed();
    EXPECT_EQ(column(1), (QStringList{"a", "a", "b", "b", "b"}));
    EXPECT_EQ(column(2), (QStringList{"10", "2", "3", "2", "1"})) << "numbers of the second column descending";
    EXPECT_EQ(column(3), (QStringList{"4", "2", "3", "5", "1"}));
    // Because the entries outlive the sort, a caller that wants another index has to clear the
    // list first; otherwise the new entries are added behind the old ones.
    EXPECT_EQ(g.SortIndexes().Count(), 2) << "the index stays";
}

TEST_F(SortGrid, IndexedSortWithoutAnIndexRaisesAndChangesNothing)
{
    fill(0, {"b", "a"});
    // The check for an empty index has to come before any row is moved, as the column below must
    // still read b, a.
    EXPECT_EQ(errorOf([&] { g.QSortIndexed(); }), "No indexes specified for indexed sort");
    EXPECT_EQ(column(0), (QStringList{"b", "a"}));
}

TEST_F(SortGrid, QSortNeedsAColumnInsideTheGrid)
{
    fill(0, {"b", "a"});
    // Column -1 stands for no sort column, and QSort then returns quietly. Column 9 lies beyond
    // the four columns and raises. The rows stay as they are in both cases.
    g.SortSettings().SetColumn(-1);
    EXPECT_EQ(errorOf([&] { g.QSort(); }), "no error");
    EXPECT_EQ(column(0), (QStringList{"b", "a"}));
    g.SortSettings().SetColumn(9);
    EXPECT_EQ(errorOf([&] { g.QSort(); }), "Invalid column accessed");
    EXPECT_EQ(column(0), (QStringList{"b", "a"}));
}

TEST_F(SortGrid, AHandlerThatIsNoOrderCannotBreakTheSort)
{
    QStringList in;
    for (int i = 0; i < 300; ++i) in << QString::number(i);
    fill(0, in);
    useStyle(ssCustom);
    std::mt19937 rnd(7);
    // The answers are random values of -1, 0 or 1, so the same pair can compare differently from
    // one call to the next. std::sort has undefined behaviour with such a comparison, so the
    // grid's sort must not depend on a consistent one.
    g.OnCustomCompare = [&](TObject*, const QString&, const QString&, int& res) {
        res = static_cast<int>(rnd() % 3) - 1;
    };
    g.Sort(0, sdAscending);
    QStringList out = column(0);
    // Which order comes out does not matter here. Both lists are sorted as text so that they can
    // be compared as sets of rows, with none missing or repeated.
    std::sort(out.begin(), out.end());
    std::sort(in.begin(), in.end());
    EXPECT_EQ(out, in) << "every row is still there once";
}

TEST_F(SortGrid, AHandlerThatRaisesLeavesTheRowsAndTheUpdateLockAsTheyWere)
{
    fill(0, {"c", "a", "b"});
    useStyle(ssCustom);
    // The exception leaves in the middle of comparing. The rows must not have been touched by
    // then, and an update count above zero would mean the lock was not released on the way out.
    g.OnCustomCompare = [](TObject*, const QString&, const QString&, int&) { throw std::runtime_error("handler"); };
    EXPECT_EQ(errorOf([&] { g.Sort(0, sdAscending); }), "handler");
    EXPECT_EQ(column(0), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(g.UpdateCount(), 0);
}

// --- What stays and what travels -----------------------------------------------------------------------------

TEST_F(SortGrid, FixedRowsAndFooterRowsStayAndTheRowKeepsItsHeightPropertiesAndFlags)
{
    fill(0, {"c", "a", "b", "total"});
    g.SetCells(0, 0, "head");
    g.SetFixedFooters(1);
    g.SetRowHeights(1, 40);
    g.SetColors(1, 1, clRed);
    // The modified mark travels with its row just while marks are shown; without this line it
    // would stay at row 1.
    g.ShowModified().SetEnabled(true);
    g.SetRowModified(1, true);
    g.SetRowEnabled(2, false);
    g.SortSettings().SetFull(false);
    g.Sort(0, sdAscending);
    EXPECT_EQ(g.Cells(0, 0), "head");
    // "c" goes from row 1 to row 3 and takes its height, colour and mark along, and "a" goes from
    // row 2 to row 1 and remains disabled. The footer row is outside the sorted range.
    EXPECT_EQ(column(0), (QStringList{"a", "b", "c", "total"}));
    EXPECT_EQ(g.RowHeights(3), 40) << "the c row's height went with it";
    EXPECT_EQ(g.RowHeights(1), g.DefaultRowHeight());
    EXPECT_EQ(g.Colors(1, 3), clRed) << "its cell colour too";
    EXPECT_TRUE(g.RowModified(3));
    EXPECT_FALSE(g.RowModified(1));
    EXPECT_FALSE(g.RowEnabled(1)) << "the a row was disabled";
    EXPECT_TRUE(g.RowEnabled(2));
}

TEST_F(SortGrid, HiddenRowsKeepTheirPlaceAndHiddenColumnsTravel)
{
    fill(0, {"d", "c", "b", "a"});
    for (int r = 1; r <= 4; ++r) g.SetCells(3, r, QString::number(r));
    g.HideRow(2);  // "c"
    g.HideColumn(3);
    g.SortSettings().SetFull(false);
    g.Sort(0, sdAscending);
    // Just d, b and a take part, in the real rows 1, 3 and 4. They are distributed over those
    // three places, so "c" is found in row 2 again once it is shown.
    EXPECT_EQ(column(0), (QStringList{"a", "b", "d"}));
    g.UnHideRowsAll();
    g.UnHideColumn(3);
    EXPECT_EQ(column(0), (QStringList{"a", "c", "b", "d"})) << "the hidden row stayed at its place";
    // The ids read 4, 2, 3, 1: the outer rows changed places, and the cells of the hidden column
    // moved along with them.
    EXPECT_EQ(column(3), (QStringList{"4", "2", "3", "1"})) << "the hidden column's cells went with their rows";
}

TEST_F(SortGrid, TheCursorFollowsItsRowOnlyWithMoveRowOnSort)
{
    for (bool follow : {false, true}) {
        fill(0, {"c", "a", "b"});
        g.SetRow(1);
        g.Navigation().SetMoveRowOnSort(follow);
        std::vector<std::pair<int, int>> updates;
        // The handler writes to a list that lives for one pass of the loop, which is why it is
        // removed at the end of the pass: the grid lives longer than the list.
        g.OnRowUpdate = [&](TObject*, int o, int n) { updates.push_back({o, n}); };
        g.Sort(0, sdAscending);
        // The cursor starts on "c", which ends in row 3. SortRow reports 3 either way, but the
        // cursor itself moves there just with the option on. Without it the cursor stays at 1 and
        // the row update event reports 1 to 1.
        EXPECT_EQ(g.Row(), follow ? 3 : 1) << follow;
        EXPECT_EQ(g.SortRow(), 3) << "the row that held the cursor is followed";
        if (follow)
            EXPECT_TRUE(updates.empty());
        else
            EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{1, 1}}));
        g.OnRowUpdate = nullptr;
    }
}

// Row "c" (row 1) is selected and marked modified; the sort takes it to row 3.
TEST_F(SortGrid, SelectionGoesWithItsRowOnlyWithDisjunctSelectAndMoveRowOnSortAndModifiedMarksOnlyWhileShown)
{
    struct Case {
        bool disjunct, moveRow, showModified;
        int selectedAt, modifiedAt;
    };
    // The selection reaches row 3 in the two cases where both disjunct and moveRow are set; either
    // one alone leaves it at row 1. The modified mark depends on showModified and on nothing else.
    const std::vector<Case> cases = {
        {false, false, false, 1, 1}, {true, false, false, 1, 1}, {false, true, false, 1, 1},
        {true, true, false, 3, 1},   {false, false, true, 1, 3}, {true, true, true, 3, 3},
    };
    // For c, b, a the three ways amount to the same exchange of rows 1 and 3, so a single table of
    // expectations fits all of them. The indexed sort clears its list first because entries from
    // the preceding case are still in it.
    const std::vector<std::pair<const char*, std::function<void()>>> sorts = {
        {"QSort", [&] { g.Sort(0, sdAscending); }},
        {"QSortIndexed",
         [&] {
             g.SortIndexes().Clear();
             g.SortIndexes().AddIndex(0, true);
             g.QSortIndexed();
         }},
        {"SortSwapRows", [&] { g.SortSwapRows(1, 3); }},
    };
    for (const auto& [name, sort] : sorts)
        for (const Case& c : cases) {
            fill(0, {"c", "b", "a"});
            // The cursor is put on "b", the middle row, which does not move in any of the three.
            // Following the cursor therefore cannot be what changes the selection.
            g.SetRow(2);
            g.MouseActions().SetDisjunctRowSelect(c.disjunct);
            g.Navigation().SetMoveRowOnSort(c.moveRow);
            g.ShowModified().SetEnabled(c.showModified);
            // Every row is set explicitly, not just row 1, which also clears flags that the
            // preceding case left at row 3.
            for (int r = 1; r <= 3; ++r) {
                g.SetRowSelect(r, r == 1);
                g.SetRowModified(r, r == 1);
            }
            sort();
            const std::string at = std::string(name) + " disjunct " + std::to_string(c.disjunct) + " move " +
                                   std::to_string(c.moveRow) + " shown " + std::to_string(c.showModified);
            ASSERT_EQ(column(0), (QStringList{"a", "b", "c"})) << at;
            // The flags are read as the rows selected one by one.
            g.MouseActions().SetDisjunctRowSelect(true);
            for (int r = 1; r <= 3; ++r) {
                EXPECT_EQ(g.RowSelect(r), r == c.selectedAt) << at << " row " << r;
                EXPECT_EQ(g.RowModified(r), r == c.modifiedAt) << at << " row " << r;
            }
        }
}

TEST_F(SortGrid, EnabledStateAndCellControlsGoWithTheirRows)
{
    fill(0, {"c", "b", "a"});
    g.SetRowEnabled(1, false);
    QWidget button;
    // The control sits at column 1, row 1. Its stored row has to be changed along with the cells,
    // or it would appear beside "a" after the sort.
    g.ControlList().AddControl(1, 1, &button);
    g.Sort(0, sdAscending);
    EXPECT_FALSE(g.RowEnabled(3));
    EXPECT_TRUE(g.RowEnabled(1));
    ASSERT_EQ(g.ControlList().Count(), 1);
    EXPECT_EQ(g.ControlList().Items(0)->Y(), 3) << "the control stays on the c row's cell";
}

TEST_F(SortGrid, SingleColumnMovesOnlyTheSortColumn)
{
    fill(0, {"c", "a", "b"});
    for (int r = 1; r <= 3; ++r) g.SetCells(1, r, QString::number(r));
    // The ids in column 1 show the difference: they stay 1, 2, 3 while column 0 is sorted. The
    // unsort has to restrict itself in the same way, or it would rearrange columns that had not
    // moved.
    g.SortSettings().SetSingleColumn(true);
    g.Sort(0, sdAscending);
    EXPECT_EQ(column(0), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
    g.QUnSort();
    EXPECT_EQ(column(0), (QStringList{"c", "a", "b"})) << "the unsort puts it back";
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"})) << "and leaves the other columns where they are";
}

TEST_F(SortGrid, NormalCellsOnlyKeepsColumnZeroInPlace)
{
    // Column 0 becomes a fixed column here, unlike in the other tests. The option leaves its row
    // numbers standing at 1, 2, 3 while the normal cells beside them are rearranged.
    g.SetFixedCols(1);
    fill(1, {"c", "a", "b"});
    for (int r = 1; r <= 3; ++r) g.SetCells(0, r, QString::number(r));
    g.SortSettings().SetNormalCellsOnly(true);
    g.Sort(1, sdAscending);
    EXPECT_EQ(column(1), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
}

// --- Cross-reference, counters and single steps --------------------------------------------------------------

TEST_F(SortGrid, TheCrossReferenceTellsWhereEachRowCameFrom)
{
    fill(0, {"c", "a", "b"});
    g.Sort(0, sdAscending);
    struct Case {
        int row;
        int sorted;
        int unsorted;
    };
    // After the sort a, b, c stand in rows 1 to 3 and came from rows 2, 3 and 1, which is the
    // sorted column of the table. The unsorted one is the inverse: "c" from row 1 is now in row 3.
    // The header maps to itself.
    const Case cases[] = {{0, 0, 0}, {1, 2, 3}, {2, 3, 1}, {3, 1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(g.SortedRowIndex(c.row), c.sorted) << c.row;
        EXPECT_EQ(g.UnSortedRowIndex(c.row), c.unsorted) << c.row;
    }
    EXPECT_EQ(g.UnSortedRowIndex(99), 4) << "a value no entry holds gives the list length";
    // These accessors take the row number from before the sort. Old row 1 is "c", and writing to
    // old row 2 changes the cell that is now in row 1.
    EXPECT_EQ(g.UnSortedCells(0, 1), "c");
    g.SetUnSortedCells(0, 2, "A");
    EXPECT_EQ(column(0), (QStringList{"A", "b", "c"}));
    // The row is added after the sort and was not part of it, so the unsort has no other place to
    // send it. The changed "A" does go back, to its old row 2.
    g.SetRowCount(5);
    g.SetCells(0, 4, "new");
    g.QUnSort();
    EXPECT_EQ(column(0), (QStringList{"c", "A", "b", "new"})) << "a row added since stays where it is";
}

TEST_F(SortGrid, CountersGrowWithComparisonsAndExchanges)
{
    fill(0, {"c", "a", "b", "d"});
    // The counters run on from one sort to the next, so the test compares differences and not
    // totals.
    const int compares = g.Compares();
    const int swaps = g.Swaps();
    g.Sort(0, sdAscending);
    EXPECT_GT(g.Compares(), compares);
    EXPECT_EQ(g.Swaps() - swaps, 2) << "c,a,b is one cycle of three rows: two exchanges";
    // Exchanging rows 1 and 4 by hand turns a, b, c, d into d, b, c, a. It counts as one more
    // exchange, and row 1 now reports the original row 4 of "d".
    g.SortSwapRows(1, 4);
    EXPECT_EQ(g.Swaps() - swaps, 3);
    EXPECT_EQ(column(0), (QStringList{"d", "b", "c", "a"}));
    EXPECT_EQ(g.SortedRowIndex(1), 4) << "the exchange keeps the cross-reference";
}

// A sort's exchanges are its rows minus the cycles of its permutation, however the cycles interleave.
TEST_F(SortGrid, ExchangesAreTheRowsMinusTheCyclesOfTheOrder)
{
    struct Case {
        const char* name;
        std::function<std::vector<int>(int)> perm;  // the key of row i
        int rows;
    };
    // Returns a generator for a random permutation. The seed is copied into the inner lambda,
    // which is called after this one has returned.
    const auto shuffled = [](unsigned seed) {
        return [seed](int n) {
            std::vector<int> p(static_cast<std::size_t>(n));
            std::iota(p.begin(), p.end(), 0);
            std::mt19937 rnd(seed);
            std::shuffle(p.begin(), p.end(), rnd);
            return p;
        };
    };
    // Some expected counts: in order has 50 cycles of one row and needs 0 exchanges. Reversing 51
    // rows gives 25 pairs and a middle row that stays, so 25. The long cycle needs 2999, and 2000
    // rows swapped in pairs need 1000.
    const std::vector<Case> cases = {
        {"one row", [](int) { return std::vector<int>{0}; }, 1},
        {"in order", [](int n) { std::vector<int> p(static_cast<std::size_t>(n)); std::iota(p.begin(), p.end(), 0); return p; }, 50},
        {"reversed", [](int n) { std::vector<int> p(static_cast<std::size_t>(n)); for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = n - 1 - i; return p; }, 51},
        {"one long cycle", [](int n) { std::vector<int> p(static_cast<std::size_t>(n)); for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = (i + 1) % n; return p; }, 3000},
        {"shuffled", shuffled(1), 3000},
        {"shuffled, few rows", shuffled(2), 17},
        {"pairs", [](int n) { std::vector<int> p(static_cast<std::size_t>(n)); for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = i ^ 1; return p; }, 2000},
    };
    for (const Case& c : cases) {
        const std::vector<int> p = c.perm(c.rows);
        QStringList keys;
        // The keys are padded to five digits, so their order is the same whether they are compared
        // as numbers or as text.
        for (int k : p) keys << QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0'));
        fill(0, keys);
        int cycles = 0;
        std::vector<bool> seen(p.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (seen[i]) continue;
            ++cycles;
            // Follows the permutation from i until it comes back to an index already seen, so
            // every cycle is counted once. Going from row to key or from key to row makes no
            // difference, since a permutation and its inverse have equally many cycles.
            for (std::size_t j = i; !seen[j]; j = static_cast<std::size_t>(p[j])) seen[j] = true;
        }
        const int before = g.Swaps();
        g.Sort(0, sdAscending);
        EXPECT_EQ(g.Swaps() - before, c.rows - cycles) << c.name;
    }
}

// A program's grid that keeps data of its own per row, in step through the row exchange.
class PerRowGrid : public TZurIrovodUdav {
public:
    std::vector<QString> own;  // per row: the id its row had when set
    int exchanges = 0;
    // The inherited exchange moves the grid's row and the override then swaps its own entries, so
    // both stay in step if every move goes through here. The list is indexed by grid row and must
    // reach up to the last row, header included.
    void SortSwapRows(int ARow1, int ARow2) override
    {
        ++exchanges;
        TZurIrovodUdav::SortSwapRows(ARow1, ARow2);
        std::swap(own[static_cast<std::size_t>(ARow1)], own[static_cast<std::size_t>(ARow2)]);
    }
};

TEST(SortSwapRowsOverride, EverySortKindAndTheUnsortKeepADescendantsRowDataInStep)
{
    struct Case {
        const char* name;
        std::function<void(PerRowGrid&)> run;
        bool nodes;
    };
    // Two cases need node rows and say so in the last field. The last case sorts twice before the
    // unsort, which must go back over both sorts through the same exchange.
    const std::vector<Case> cases = {
        {"QSort", [](PerRowGrid& g) { g.Sort(1, sdAscending); }, false},
        {"QSort descending", [](PerRowGrid& g) { g.Sort(1, sdDescending); }, false},
        {"QSortIndexed", [](PerRowGrid& g) { g.SortIndexes().AddIndex(2, false); g.SortIndexes().AddIndex(1, true); g.QSortIndexed(); }, false},
        {"QuickSort", [](PerRowGrid& g) { g.QuickSort(1, 3, 20); }, false},
        {"QuickSortIndexed", [](PerRowGrid& g) { g.SortIndexes().AddIndex(1, false); g.QuickSortIndexed(2, 25); }, false},
        {"QSortGroup", [](PerRowGrid& g) { g.SortSettings().SetColumn(1); g.QSortGroup(); }, true},
        {"QSortGroupIndexed", [](PerRowGrid& g) { g.SortIndexes().AddIndex(1, true); g.QSortGroupIndexed(); }, true},
        {"sorts then QUnSort", [](PerRowGrid& g) { g.Sort(1, sdAscending); g.Sort(2, sdDescending); g.QUnSort(); }, false},
    };
    for (const Case& c : cases) {
        // Each case gets a new grid, because the index entries, the exchange counters and the
        // cross-reference would otherwise carry over.
        PerRowGrid g;
        g.SetColCount(3);
        g.SetFixedRows(1);
        g.SetRowCount(31);
        std::mt19937 rnd(7);
        g.own.resize(31);
        for (int r = 1; r < 31; ++r) {
            g.SetCells(0, r, QStringLiteral("id%1").arg(r));
            g.SetCells(1, r, QString::number(rnd() % 1000));
            g.SetCells(2, r, QString::number(rnd() % 4));
            // The own list starts with the same id as column 0, so the two can be compared row by
            // row after the sort.
            g.own[static_cast<std::size_t>(r)] = g.Cells(0, r);
        }
        if (c.nodes) {
            // The span counts the node row itself. Nodes at 1, 11 and 21 with a span of 10
            // therefore head groups whose data rows are 2 to 10, 12 to 20 and 22 to 30.
            for (int r : {1, 11, 21}) {
                TCellGraphic* gr = g.CreateCellGraphic(0, r);
                gr->SetCellType(ctNode);
                gr->SetCellIndex(10);
                g.GetCellProperties(0, r)->SetNodeLevel(1);
            }
        }
        const QStringList before = [&] { QStringList l; for (int r = 1; r < 31; ++r) l << g.Cells(0, r); return l; }();
        c.run(g);
        QStringList after;
        for (int r = 1; r < 31; ++r) {
            after << g.Cells(0, r);
            EXPECT_EQ(g.own[static_cast<std::size_t>(r)], g.Cells(0, r)) << c.name << ", row " << r;
        }
        // If a sort moved nothing, the comparison with the own list would hold without proving
        // anything, so the sorts must change the order. The unsort case must instead arrive back
        // at the start.
        if (std::string(c.name) == "sorts then QUnSort")
            EXPECT_EQ(after, before) << c.name;
        else
            EXPECT_NE(after, before) << c.name << ": the case moves rows";
        EXPECT_GT(g.exchanges, 0) << c.name;
        // A single sort needs at most one exchange per row. The case with the unsort runs three
        // rearrangements and can exceed that, so it is left out.
        if (std::string(c.name) != "sorts then QUnSort") {
            EXPECT_LE(g.exchanges, 30) << c.name << ": at most one exchange per row";
        }
        EXPECT_EQ(g.Swaps(), g.exchanges) << c.name << ": each exchange counts once";
    }
}

TEST_F(SortGrid, SortLineSwapsTwoRowsStandingAgainstTheDirection)
{
    fill(0, {"b", "a", "a"});
    // Column 1 holds 3, 2, 1. The first call turns the rows into a2, b3, a1. In the third call
    // rows 1 and 3 tie on "a", and 2 against 1 makes them change places, which leaves 1, 3, 2 in
    // the column.
    for (int r = 1; r <= 3; ++r) g.SetCells(1, r, QString::number(4 - r));
    EXPECT_TRUE(g.SortLine(0, 1, 2));
    EXPECT_EQ(column(0), (QStringList{"a", "b", "a"}));
    EXPECT_FALSE(g.SortLine(0, 1, 2)) << "now in order";
    EXPECT_TRUE(g.SortLine(0, 1, 3)) << "equal on column 0, column 1 decides (2 > 1)";
    EXPECT_EQ(column(1), (QStringList{"1", "3", "2"}));
}

// After a descending sort too, SortLine leaves blanks where BlankPos puts them.
TEST_F(SortGrid, SortLineKeepsBlanksWhereBlankPosPutsThemInEitherDirection)
{
    struct Case {
        const char* what;
        TSortDirection dir;
        TSortBlankPosition pos;
        QString first, second;
        bool swaps;
    };
    // The first case tells the blank rule from plain descending order, which would keep "b" before
    // an empty text; with blFirst the two are swapped. The last case has no blanks and follows the
    // direction alone.
    const Case cases[] = {
        {"descending, blanks first: text before blank", sdDescending, blFirst, "b", "", true},
        {"descending, blanks first: blank before text", sdDescending, blFirst, "", "b", false},
        {"descending, blanks last: blank before text", sdDescending, blLast, "", "b", true},
        {"descending, blanks last: text before blank", sdDescending, blLast, "b", "", false},
        {"ascending, blanks first: text before blank", sdAscending, blFirst, "b", "", true},
        {"descending: smaller before larger", sdDescending, blFirst, "a", "b", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        g.SortSettings().SetIgnoreBlanks(true);
        g.SortSettings().SetBlankPos(k.pos);
        fill(0, {"x", "y"});
        // This sort is run just to set the direction that SortLine goes by. The two cells are
        // overwritten afterwards, so its result does not matter.
        g.Sort(0, k.dir);  // the last sort's direction
        g.SetCells(0, 1, k.first);
        g.SetCells(0, 2, k.second);
        EXPECT_EQ(g.SortLine(0, 1, 2), k.swaps);
        EXPECT_EQ(column(0), k.swaps ? (QStringList{k.second, k.first}) : (QStringList{k.first, k.second}));
    }
}

// --- Node grids --------------------------------------------------------------------------------------------

// Node rows are made by hand here: a ctNode graphic in column 0 (span in CellIndex, contracted in
// CellBoolean) and the node level in column 0's properties.
TEST_F(SortGrid, GroupSortsSortEachGroupOfTheDeepestLevelAndLeaveNodeRowsInPlace)
{
    fill(1, {"G1", "c", "a", "b", "G2", "z", "y", "G3", "q", "p"});
    // The span includes the node row: a span of 4 at row 1 covers G1 and the three rows c, a, b
    // below it.
    const auto node = [&](int row, int span, bool contracted) {
        TCellGraphic* gr = g.CreateCellGraphic(0, row);
        gr->SetCellType(ctNode);
        gr->SetCellIndex(span);
        gr->SetCellBoolean(contracted);
        g.GetCellProperties(0, row)->SetNodeLevel(1);
    };
    node(1, 4, false);
    node(5, 0, false);  // no span of its own: no group to sort
    node(8, 3, true);   // contracted: left alone
    // QSortGroup takes its column from the sort settings, while the indexed variant below uses the
    // index list, here column 1 descending.
    g.SortSettings().SetColumn(1);
    g.QSortGroup();
    EXPECT_EQ(column(1), (QStringList{"G1", "a", "b", "c", "G2", "z", "y", "G3", "q", "p"}));
    g.SortIndexes().AddIndex(1, false);
    g.QSortGroupIndexed();
    EXPECT_EQ(column(1), (QStringList{"G1", "c", "b", "a", "G2", "z", "y", "G3", "q", "p"}));
    // G2's rows z, y are already in descending order, so sorting them would change nothing that
    // could be seen. With "a" in row 6 the group reads a, y and must become y, a.
    g.SetCells(1, 6, QStringLiteral("a"));
    node(5, 3, false);
    g.QSortGroupIndexed();
    EXPECT_EQ(column(1), (QStringList{"G1", "c", "b", "a", "G2", "y", "a", "G3", "q", "p"})) << "with a span it is sorted";
    // The node rows have to remain nodes in their places, since later group sorts find the groups
    // through them.
    EXPECT_TRUE(g.IsNode(1));
    EXPECT_TRUE(g.IsNode(5));
    EXPECT_TRUE(g.IsNode(8));
}

// --- QUnSort restores the exact grid -----------------------------------------------------------------------

struct GridImage {
    // Cells, heights and hidden flags are recorded by storage row, which covers hidden rows as
    // well; colours and the other flags are recorded by displayed row.
    QStringList cells;
    std::vector<int> heights;
    std::vector<TColor> colours;
    std::vector<bool> modified, enabled, selected, hidden;
    // The defaulted comparison takes in every member, so a field added here becomes part of the
    // check without further code.
    bool operator==(const GridImage&) const = default;
};

GridImage imageOf(TZurIrovodUdav& g)
{
    GridImage im;
    // RowCount leaves out hidden rows, so they are added back to reach the whole storage.
    // AllColCount in the loop below is there for hidden columns in the same way.
    const int rows = g.RowCount() + g.HiddenRowCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < g.AllColCount(); ++c) im.cells << g.StorageCells(c, r);
        im.heights.push_back(g.StorageRowHeights(r));
        im.hidden.push_back(g.RowHidden(r));
    }
    for (int r = 0; r < g.RowCount(); ++r) {
        im.colours.push_back(g.Colors(1, r));
        im.modified.push_back(g.RowModified(r));
        im.enabled.push_back(g.RowEnabled(r));
        im.selected.push_back(g.RowSelect(r));
    }
    return im;
}

// What a displayed row carries beside its texts, to follow it through a sort by its id (column 5).
struct RowFacts {
    int height;
    TColor colour;
    bool modified, enabled, selected;
    bool operator==(const RowFacts&) const = default;
};

std::map<QString, RowFacts> factsById(TZurIrovodUdav& g)
{
    std::map<QString, RowFacts> out;
    // Starts at row 1 because the header is not sorted, and stops at RowCount, so a hidden row
    // does not appear in the map.
    for (int r = 1; r < g.RowCount(); ++r)
    {
        // Persistent row selection keeps its flags by real row.
        const int flag = g.MouseActions().RowSelectPersistent() ? g.RealRowIndex(r) : r;
        out[g.Cells(5, r)] = {g.RowHeights(r), g.Colors(1, r), g.RowModified(r), g.RowEnabled(r), g.RowSelect(flag)};
    }
    return out;
}

TEST(SortUnSort, AnySequenceOfSortsIsUndoneExactly)
{
    // One generator with a fixed seed feeds all 20 rounds. Adding or removing a call to it changes
    // the grids and sorts of everything that follows.
    std::mt19937 rnd(12345);
    for (int round = 0; round < 20; ++round) {
        TZurIrovodUdav g;
        g.SetColCount(6);
        const int rows = 2 + static_cast<int>(rnd() % 60);
        g.SetRowCount(rows);
        g.SetFixedRows(1);
        // The next three options are what makes modified marks and selection travel with their
        // rows. Without them the flags would stay in place and the comparison by id after the
        // sorts could not hold.
        g.ShowModified().SetEnabled(true);
        g.MouseActions().SetDisjunctRowSelect(true);
        g.Navigation().SetMoveRowOnSort(true);
        g.MouseActions().SetRowSelectPersistent(rnd() % 2);
        // Blanks, numbers, a date and words differing in case are mixed within each column, and
        // just eight values for up to 60 data rows make many ties.
        const char* words[] = {"", "7", "-2.5", "apple", "Apple", "12/01/2020", "x", "100"};
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 5; ++c) g.SetCells(c, r, QString::fromLatin1(words[rnd() % 8]));
            g.SetCells(5, r, QStringLiteral("id%1").arg(r));
            if (rnd() % 4 == 0) g.SetRowHeights(r, 10 + static_cast<int>(rnd() % 30));
            if (rnd() % 5 == 0) g.SetColors(1, r, static_cast<TColor>(rnd() % 0xFFFFFF));
            if (r > 0 && rnd() % 5 == 0) g.SetRowModified(r, true);
            if (r > 0 && rnd() % 6 == 0) g.SetRowEnabled(r, false);
            if (r > 0 && rnd() % 4 == 0) g.SetRowSelect(r, true);
        }
        // The hidden row is drawn from 1 to rows - 2, which leaves out the header and the last
        // row. The row count must exceed 4 so that enough rows are left to sort.
        if (rows > 4 && rnd() % 2) g.HideRow(1 + static_cast<int>(rnd() % (rows - 2)));
        if (rnd() % 2) g.HideColumn(4);
        // Makes the present order the one that QUnSort returns to. It follows the hiding and
        // precedes the two snapshots, so that they describe the same starting point.
        g.InitSortXRef();
        const GridImage before = imageOf(g);
        const std::map<QString, RowFacts> facts = factsById(g);
        const int sorts = 1 + static_cast<int>(rnd() % 4);
        for (int s = 0; s < sorts; ++s) {
            g.SortSettings().SetFull(rnd() % 2);
            g.SortSettings().SetIgnoreBlanks(rnd() % 2);
            if (rnd() % 2) {
                g.Sort(static_cast<int>(rnd() % 5), rnd() % 2 ? sdAscending : sdDescending);
            } else {
                // The index list keeps its entries after a sort, so it is emptied before two new
                // ones are drawn. Both may name the same column.
                g.SortIndexes().Clear();
                g.SortIndexes().AddIndex(static_cast<int>(rnd() % 5), rnd() % 2);
                g.SortIndexes().AddIndex(static_cast<int>(rnd() % 5), rnd() % 2);
                g.QSortIndexed();
            }
        }
        EXPECT_TRUE(factsById(g) == facts) << "every row took its height, colour and flags along, round " << round;
        g.QUnSort();
        EXPECT_TRUE(imageOf(g) == before) << "round " << round;
        // Once the rows are back, each cross-reference entry must point at its own row again, or
        // the next sort would start from a wrong origin.
        for (int r = 0; r < g.RowCount(); ++r) ASSERT_EQ(g.SortRowXRef()[r], r) << "round " << round;
    }
}

// --- What people see ---------------------------------------------------------------------------------------

TEST(SortScreen, AGridSortedByTwoColumnsShowsBothGlyphsWithTheirIndexNumbers)
{
    QWidget win;
    win.resize(420, 220);
    // The window is the grid's parent and deletes it, so the plain new needs no matching delete.
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 420, 220);
    g->SetColCount(4);
    g->SetRowCount(7);
    const QStringList heads{"Id", "Area", "Value", "Note"};
    for (int c = 0; c < 4; ++c) g->SetCells(c, 0, heads[c]);
    const char* data[6][4] = {{"1", "North", "30", "x"}, {"2", "South", "10", "y"}, {"3", "North", "20", "z"},
                              {"4", "South", "40", "w"}, {"5", "East", "5", "v"},   {"6", "North", "25", "u"}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) g->SetCells(c, r + 1, QString::fromLatin1(data[r][c]));
    g->SortSettings().SetShow(true);
    g->SortSettings().SetIndexShow(true);
    g->SortIndexes().AddIndex(1, true);
    g->SortIndexes().AddIndex(2, false);
    g->QSortIndexed();
    QStringList ids;
    for (int r = 1; r < 7; ++r) ids << g->Cells(0, r);
    // East comes first with 5 (id 5), then North by falling value 30, 25, 20 (ids 1, 6, 3), then
    // South with 40 and 10 (ids 4, 2).
    EXPECT_EQ(ids, (QStringList{"5", "1", "6", "3", "4", "2"}));
    win.show();
    const QImage shot = g->grab().toImage();
    // QImage::save does not create directories, so the folder has to exist first. The pictures are
    // for looking at; the checks below use the image in memory.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    shot.save(QStringLiteral(CFG_SCREENS_DIR "/sort_two_columns.png"));
    const QImage header = shot.copy(0, 0, 260, g->RowHeights(0));
    header.scaled(header.width() * 5, header.height() * 5).save(QStringLiteral(CFG_SCREENS_DIR "/sort_two_columns_header.png"));
    // The index marks are drawn in IndexColor (yellow) in the two indexed header cells only.
    const auto yellowIn = [&](int c) {
        const TRect r = g->CellRect(c, 0);
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if ((shot.pixel(x, y) & 0xFFFFFF) == 0xFFFF00) ++n;
        return n;
    };
    EXPECT_GT(yellowIn(1), 0);
    EXPECT_GT(yellowIn(2), 0);
    // Columns 0 and 3 are not in the index, so a single yellow pixel in their header cells would
    // mean a mark was drawn in the wrong column.
    EXPECT_EQ(yellowIn(0), 0);
    EXPECT_EQ(yellowIn(3), 0);
}

}  // namespace
