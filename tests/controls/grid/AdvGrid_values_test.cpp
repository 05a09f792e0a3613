// Typed cell values of the grid control: integers, floats, dates and times in both index spaces, the float
// format, block fills, headers, the footer row's counts and custom texts, print metrics and the version.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The expected texts below, such as "1,234.50" and "1/1/2024", depend on these separators and this
// date order, so they are pinned here and not taken from the machine's locale.
LocaleSettings english()
{
    LocaleSettings s;
    s.decimalSeparator = u'.';
    s.thousandSeparator = u',';
    s.shortDateFormat = QStringLiteral("M/d/yyyy");
    return s;
}

// Five columns and ten rows with one fixed column and one fixed row leave columns 1 to 4 and rows
// 1 to 9 for data. The row and column numbers and the counts in the tests rest on these sizes.
class ValueGrid : public testing::Test {
protected:
    void SetUp() override
    {
        g.SetColCount(5);
        g.SetRowCount(10);
        g.SetFixedCols(1);
        g.SetFixedRows(1);
    }
    // Declared before the grid, so the settings are in force before the grid is constructed and
    // stay so until after it is destroyed. Swapping the two members would break that.
    LocaleSettingsOverride locale{english()};
    TZurIrovodUdav g;
};

// A column grid's way of answering the float format per column.
class PerColumnFormat : public TZurIrovodUdav {
public:
    // Column 2 gets three decimals. The other columns must still pass through the base class,
    // which supplies the grid's own format; without that call column 3 would not come out as
    // "2.50".
    void GetColumnFloatFormat(int ACol, int ARow, QString& Format) override
    {
        if (ACol == 2)
            Format = QStringLiteral("%.3f");
        else
            TZurIrovodUdav::GetColumnFloatFormat(ACol, ARow, Format);
    }
};

// --- Integers ---------------------------------------------------------------------------------------------

TEST_F(ValueGrid, IntegersReadTheTextWithoutMarkup)
{
    struct Case {
        QString text;
        int value;
    };
    // Empty text and a lone dash count as 0, blanks around a number are dropped, and both
    // hexadecimal prefixes work: $1F is 1 * 16 + 15 = 31. The last case gives 7 because the tags
    // are removed before the text is converted.
    for (const Case& k : {Case{" - ", 0}, Case{"", 0}, Case{"12 ", 12}, Case{"-7", -7}, Case{"$1F", 31}, Case{"0x10", 16},
                          Case{"<B>7</B>", 7}}) {
        g.SetCells(1, 2, k.text);
        EXPECT_EQ(g.Ints(1, 2), k.value) << k.text.toStdString();
    }
    // A fraction, plain letters and trailing letters after digits raise instead of being rounded,
    // read as 0 or cut short.
    for (const QString& bad : {QStringLiteral("1.5"), QStringLiteral("abc"), QStringLiteral("12a")}) {
        g.SetCells(1, 2, bad);
        EXPECT_EQ(errorOf([&] { (void)g.Ints(1, 2); }), "Cell does not contain integer value") << bad.toStdString();
        EXPECT_EQ(g.Cells(1, 2), bad) << "the cell is unchanged";
    }
}

TEST_F(ValueGrid, AllIntsReadByRealRowWithMarkupKept)
{
    g.SetCells(1, 5, "<B>7</B>");
    // From here on displayed and real rows differ below row 3. Ints takes the displayed index and
    // AllInts the real one, so Ints(1, 4) and AllInts(1, 5) reach the same cell.
    g.HideRow(3);
    EXPECT_EQ(g.Ints(1, 4), 7) << "displayed row 4 is real row 5";
    // The same cell that Ints just read as 7 fails here, because AllInts converts the text with
    // its tags still in it.
    EXPECT_EQ(errorOf([&] { (void)g.AllInts(1, 5); }), "Cell does not contain integer value");
    g.SetAllInts(2, 3, 42);  // a hidden row
    EXPECT_EQ(g.AllInts(2, 3), 42);
    // Cells takes displayed indexes, so real row 3 has to be shown again before its new text can
    // be checked at index 3.
    g.UnHideRow(3);
    EXPECT_EQ(g.Cells(2, 3), "42");
    g.HideColumn(2);
    // The value turns up at AllCells(2, 6), so the column index was not shifted past the hidden
    // column to real column 3.
    g.SetInts(2, 6, -5);  // real column 2, hidden
    EXPECT_EQ(g.AllCells(2, 6), "-5");
}

// --- Floats ---------------------------------------------------------------------------------------------

TEST_F(ValueGrid, FloatsNormaliseTheNumberText)
{
    struct Case {
        QString text;
        double value;
    };
    // Thousand separators and a leading currency sign are dropped, and parentheses mean a negative
    // number: "(12)" gives -12. Text without a number gives 0 here, whereas Ints raises for "abc";
    // and a dollar sign does not start a hexadecimal number as it does there.
    for (const Case& k : {Case{"1,234.50", 1234.5}, Case{"(12)", -12}, Case{"abc", 0}, Case{"-", 0}, Case{"$ 3.25", 3.25},
                          Case{"<I>2.5</I>", 2.5}, Case{"1e2", 100}}) {
        g.SetCells(1, 2, k.text);
        EXPECT_DOUBLE_EQ(g.Floats(1, 2), k.value) << k.text.toStdString();
    }
    // Digits that do not form one number raise, so the reading as 0 does not extend to malformed
    // numbers.
    g.SetCells(1, 2, "1.2.3");
    EXPECT_EQ(errorOf([&] { (void)g.Floats(1, 2); }), "Cell does not contain a float value");
    g.SetCells(1, 3, "<I>2.5</I>");
    g.HideRow(3);
    // Unlike AllInts, AllFloats does strip the markup.
    EXPECT_DOUBLE_EQ(g.AllFloats(1, 3), 2.5) << "a hidden row is read by its real index";
    g.SetAllFloats(2, 3, 0.125);
    g.UnHideRow(3);
    // The default format keeps two decimals. 0.125 lies exactly halfway and is rounded away from
    // zero; rounding to the even digit would give "0.12".
    EXPECT_EQ(g.Cells(2, 3), "0.13");
}

TEST_F(ValueGrid, FloatSettersUseTheFormatAndTheLocale)
{
    g.SetFloats(1, 1, 2.5);
    EXPECT_EQ(g.Cells(1, 1), "2.50");
    g.SetFloatFormat("%.1f");
    g.SetAllFloats(1, 2, 2.26);
    EXPECT_EQ(g.Cells(1, 2), "2.3");
    LocaleSettings german = english();
    german.decimalSeparator = u',';
    german.thousandSeparator = u'.';
    // Nested inside the fixture's override and gone before it, as a local object is destroyed
    // before the fixture's members.
    LocaleSettingsOverride de(german);
    g.SetFloatFormat("%.2f");
    g.SetFloats(1, 3, -1.5);
    EXPECT_EQ(g.Cells(1, 3), "-1,50");
    // The text "-1,50" is read back under the same settings that wrote it. The reader has to
    // follow the decimal separator as the setter does, or the comma would not be taken as one.
    EXPECT_DOUBLE_EQ(g.Floats(1, 3), -1.5);
}

// The grid here is the subclass, so the fixture is not used and the locale has to be set in the
// test itself, again before the grid.
TEST(AdvGridValues, AColumnFormatAppliesToFloatsButNotToAllFloats)
{
    LocaleSettingsOverride locale{english()};
    PerColumnFormat g;
    g.SetFloats(2, 1, 2.5);
    g.SetFloats(3, 1, 2.5);
    // Column 2 again, but through the real-index setter, which does not use the per-column answer:
    // the result is "2.50", not "2.500".
    g.SetAllFloats(2, 2, 2.5);
    EXPECT_EQ(g.Cells(2, 1), "2.500");
    EXPECT_EQ(g.Cells(3, 1), "2.50");
    EXPECT_EQ(g.Cells(2, 2), "2.50");
}

// --- Dates and times ---------------------------------------------------------------------------------------

TEST_F(ValueGrid, DatesAndTimesRoundTrip)
{
    const TDateTime day = 45292;  // 1 January 2024
    // A TDateTime counts days from 30 December 1899, with the time of day as the fraction, so 0.75
    // stands for 18:00. The fraction is lost in the text, and reading back gives the whole day.
    g.SetDates(1, 1, day + 0.75);
    EXPECT_EQ(g.Cells(1, 1), "1/1/2024") << "only the date part is written";
    EXPECT_DOUBLE_EQ(g.Dates(1, 1), day);
    g.SetDates(1, 2, 0);
    EXPECT_EQ(g.Cells(1, 2), "12/30/1899") << "day 0 is written while ShowNullDates is on";
    g.SetShowNullDates(false);
    // The same cell is written a second time because the expectation is about what SetDates writes
    // with the option off: an empty text in place of the 1899 date.
    g.SetDates(1, 2, 0);
    EXPECT_EQ(g.Cells(1, 2), "");
    g.SetTimes(1, 3, day + 0.5);
    // Noon comes back as the bare fraction without its day. The value has passed through text,
    // hence the tolerance.
    EXPECT_NEAR(g.Times(1, 3), 0.5, 1e-9);
    g.SetCells(1, 4, "not a date");
    EXPECT_THROW((void)g.Dates(1, 4), platform::EConvertError);
    EXPECT_THROW((void)g.Times(1, 4), platform::EConvertError);
    g.SetCells(1, 4, "");
    EXPECT_THROW((void)g.Dates(1, 4), platform::EConvertError) << "an empty cell is no date either";
}

// --- Form control values ---------------------------------------------------------------------------------

TEST_F(ValueGrid, ControlValuesReadAndRewriteTheNamedControl)
{
    // Plain text stands before the first control and the second control ends the cell, so checking
    // the start and the end of the rewritten text shows whether the surroundings of the changed
    // tag survived.
    const QString cell = QStringLiteral("Name <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"abc\" WIDTH=\"40\"> and "
                                        "<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\">");
    g.SetCells(2, 3, cell);
    EXPECT_EQ(g.ControlValues(2, 3, "e1"), "abc");
    EXPECT_EQ(g.GetCtrlVal(2, 3, "c1"), "TRUE");
    EXPECT_EQ(g.GetCtrlVal(2, 3, "none"), "") << "no such control";
    EXPECT_EQ(g.GetCtrlVal(2, 4, "e1"), "") << "a cell without controls";

    // The new value contains a markup character. It has to be stored so that it does not break the
    // tag around it and still reads back as "x<y".
    g.SetCtrlVal(2, 3, "e1", "x<y");
    EXPECT_EQ(g.ControlValues(2, 3, "e1"), "x<y");
    EXPECT_EQ(g.GetCtrlVal(2, 3, "c1"), "TRUE") << "the other control is left alone";
    EXPECT_TRUE(g.Cells(2, 3).startsWith("Name ")) << g.Cells(2, 3).toStdString();
    EXPECT_TRUE(g.Cells(2, 3).endsWith("VALUE=\"TRUE\">")) << g.Cells(2, 3).toStdString();

    const QString before = g.Cells(2, 3);
    g.SetCtrlVal(2, 3, "none", "v");
    EXPECT_EQ(g.Cells(2, 3), before) << "an unknown control leaves the cell unchanged";
    g.SetCells(2, 4, "plain");
    g.SetCtrlVal(2, 4, "e1", "v");
    EXPECT_EQ(g.Cells(2, 4), "plain");
}

// What the display hooks add to a cell is not part of it: the controls are read and rewritten in the stored text.
TEST_F(ValueGrid, ControlValuesWorkOnTheStoredTextNotTheDisplayedOne)
{
    g.SetCells(2, 3, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"abc\">"));
    // The hook alters the control's value and also appends text after the tag. A read through the
    // displayed text would return "shown", and a write based on it would store " (3 rows)" in the
    // cell for good.
    g.OnGetDisplText = [](TObject*, int, int, QString& Value) {
        Value.replace(QLatin1String("abc"), QLatin1String("shown"));
        Value += QLatin1String(" (3 rows)");
    };
    EXPECT_EQ(g.GetCtrlVal(2, 3, "e1"), "abc");
    g.SetCtrlVal(2, 3, "e1", "new");
    // The hook is still installed, so the check uses GridCells, which returns the stored text;
    // Cells would bring the additions back.
    const QString stored = g.GridCells(2, 3);
    EXPECT_FALSE(stored.contains("shown") || stored.contains("rows")) << stored.toStdString();
    g.OnGetDisplText = nullptr;
    EXPECT_EQ(g.GetCtrlVal(2, 3, "e1"), "new");
}

// A covered cell of a merged range is read and written in its own stored text: the base cell's controls are
// the base cell's.
TEST_F(ValueGrid, ControlValuesOfACoveredCellAreThatCellsOwn)
{
    const QString base = QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"abc\">");
    g.SetCells(2, 3, base);
    // The range covers columns 2 and 3 of row 3, with column 2 as the base cell and column 3 as
    // the covered one.
    g.MergeCells(2, 3, 2, 1);
    EXPECT_EQ(g.GetCtrlVal(2, 3, "e1"), "abc");
    EXPECT_EQ(g.GetCtrlVal(3, 3, "e1"), "") << "the covered cell holds no control";
    g.SetCtrlVal(3, 3, "e1", "v");
    EXPECT_EQ(g.GridCells(2, 3), base) << "the base cell is left alone";
    EXPECT_EQ(g.GridCells(3, 3), "") << "nothing is written where no control was found";
}

// --- Merged columns ---------------------------------------------------------------------------------------

TEST_F(ValueGrid, ListingAColumnInMergedColumnsMergesItsEqualCells)
{
    for (int r = 2; r <= 4; ++r) g.SetCells(4, r, "same");
    for (int r = 6; r <= 7; ++r) g.SetCells(3, r, "other");
    // Adding to the list is enough to merge; no separate call is made. FullCell is then asked from
    // the middle row, 3, and must still answer the whole run from 2 to 4.
    g.MergedColumns().Add(4);
    EXPECT_TRUE(g.IsYMergedCell(4, 3));
    EXPECT_EQ(g.FullCell(4, 3).Top, 2);
    EXPECT_EQ(g.FullCell(4, 3).Bottom, 4);
    EXPECT_FALSE(g.IsYMergedCell(3, 6)) << "an unlisted column stays as it is";

    g.MergedColumns().Add(3);
    EXPECT_EQ(g.FullCell(3, 7).Top, 6);
    EXPECT_EQ(g.FullCell(4, 3).Bottom, 4) << "the first column merged again";

    // The argument is a position in the list, not a column. Column 4 was added first, so position
    // 0 removes it and column 3 stays merged.
    g.MergedColumns().Delete(0);
    EXPECT_FALSE(g.IsYMergedCell(4, 3)) << "a column taken off the list is split";
    EXPECT_TRUE(g.IsYMergedCell(3, 6));
}

// --- Fills ------------------------------------------------------------------------------------------------

TEST_F(ValueGrid, FillsWriteTheDataBlockOrEveryCell)
{
    // With a footer row and a right fixed column as well, the data block shrinks to columns 1 to 3
    // and rows 1 to 8.
    g.SetFixedFooters(1);
    g.SetFixedRightCols(1);
    // The flag false limits a fill to the data block and true includes the fixed cells. The format
    // receives the column first and then the row, so cell (3, 8) becomes "3/8".
    g.FormatFill(false, "%d/%d");
    EXPECT_EQ(g.Cells(1, 1), "1/1");
    EXPECT_EQ(g.Cells(3, 8), "3/8");
    EXPECT_EQ(g.Cells(4, 8), "") << "the right fixed column is left out";
    EXPECT_EQ(g.Cells(1, 9), "") << "the footer row is left out";
    EXPECT_EQ(g.Cells(0, 1), "");
    g.LinearFill(true);
    EXPECT_EQ(g.Cells(0, 0), "0:0");
    EXPECT_EQ(g.Cells(2, 5), "2:5");
    EXPECT_EQ(g.Cells(4, 9), "4:9");
    g.TextFill(false, "t");
    EXPECT_EQ(g.Cells(1, 1), "t");
    // Still the text of the LinearFill before it, which shows that this fill left the fixed cells
    // alone.
    EXPECT_EQ(g.Cells(0, 0), "0:0");
    g.RandomFill(false, 7);
    // The values are random, so just their range is checked: 7 is an exclusive bound and 0 to 6
    // may occur. The loops cover exactly the 24 cells of the data block.
    for (int r = 1; r < 9; ++r)
        for (int c = 1; c < 4; ++c) {
            const int v = g.Ints(c, r);
            ASSERT_TRUE(v >= 0 && v < 7) << v;
        }
}

TEST_F(ValueGrid, AFormatThatDoesNotTakeTwoIntegersRaisesAndNeverReadsMemory)
{
    // In turn: two conversions of the wrong type, one conversion too many for the two integers, a
    // percent sign with nothing after it, and an unknown conversion.
    for (const QString& fmt : {QStringLiteral("%s"), QStringLiteral("%f"), QStringLiteral("%d %d %d"), QStringLiteral("%"),
                               QStringLiteral("%q")}) {
        EXPECT_THROW(g.FormatFill(false, fmt), platform::EConvertError) << fmt.toStdString();
    }
    // For column 2 and row 7, the left-aligned width pads "2" to three characters, the precision
    // fills 7 up to "007", and the doubled percent sign gives a single one.
    g.FormatFill(false, "%-3d|%.3d%%");
    EXPECT_EQ(g.Cells(2, 7), "2  |007%");
    g.FormatFill(false, "%3d|%x");
    EXPECT_EQ(g.Cells(2, 7), "  2|7");
    // One conversion for two integers is accepted and the row is simply unused. The requested
    // width would need close to a gigabyte, so the text stops at 4096 characters.
    g.FormatFill(false, "%999999999d");
    EXPECT_EQ(g.Cells(1, 1).size(), 4096) << "a huge width is capped";
}

// --- Headers ---------------------------------------------------------------------------------------------

TEST_F(ValueGrid, ColumnHeadersReachHiddenColumnsAndTurnEscapesIntoBreaks)
{
    for (int c = 0; c < 5; ++c) g.SetCells(c, 0, "old");
    g.HideColumn(4);
    TStringList list;
    list.Add("A");
    // The entry holds a backslash followed by the letter n, not a line break. In the cell the pair
    // becomes a carriage return.
    list.Add("two\\nlines");
    list.Add("C");
    g.SetColumnHeaders(list);
    // Clearing empties the header cells and showing refills them from the list. In this order,
    // column 3 loses its old text and gets none back, as the list has three entries.
    g.ClearColumnHeaders();
    g.ShowColumnHeaders();
    EXPECT_EQ(g.Cells(0, 0), "A");
    EXPECT_EQ(g.Cells(1, 0), "two\rlines");
    EXPECT_EQ(g.Cells(3, 0), "") << "cleared first, no entry for it";
    list.Add("D");
    list.Add("E");
    // A sixth entry for five real columns has nowhere to go and must do no harm.
    list.Add("beyond");
    g.SetColumnHeaders(list);
    g.ShowColumnHeaders();
    EXPECT_EQ(g.AllCells(4, 0), "E") << "the hidden real column gets its entry";
    g.SetFixedRows(0);
    g.ClearColumnHeaders();
    g.ShowColumnHeaders();
    EXPECT_EQ(g.Cells(0, 0), "") << "without fixed rows nothing is shown";
}

TEST_F(ValueGrid, RowHeadersGoToColumnZero)
{
    TStringList list;
    // Twelve entries for ten rows: the last two find no row. An entry's position is its row
    // number, with the fixed row counted, so "r3" lands in row 3.
    for (int i = 0; i < 12; ++i) list.Add(QStringLiteral("r%1").arg(i));
    g.SetRowHeaders(list);
    g.ClearRowHeaders();
    EXPECT_EQ(g.Cells(0, 3), "");
    g.ShowRowHeaders();
    EXPECT_EQ(g.Cells(0, 3), "r3");
    EXPECT_EQ(g.Cells(0, 9), "r9");
    // The cell held "r3" until now, so the empty text shows both that clearing still works and
    // that showing writes nothing without a fixed column.
    g.SetFixedCols(0);
    g.ClearRowHeaders();
    g.ShowRowHeaders();
    EXPECT_EQ(g.Cells(0, 3), "");
}

// --- Footer row -------------------------------------------------------------------------------------------

TEST_F(ValueGrid, FooterCountsDataRowsAndAsksForCustomTexts)
{
    g.FloatingFooter().SetVisible(true);
    // Row 9 becomes the footer, which leaves rows 1 to 8 as data.
    g.FloatingFooter().SetFooterStyle(fsFixedLastRow);
    g.GetCellProperties(2, 9)->SetCalcType(acCOUNT);
    g.GetCellProperties(3, 9)->SetCalcType(acCUSTOM);
    g.SetCells(3, 9, "stale");
    g.GetCellProperties(1, 9)->SetCalcType(acSUM);
    // 1 + 2 + ... + 8 = 36, written with the default two decimals.
    for (int r = 1; r < 9; ++r) g.SetCells(1, r, QString::number(r));
    g.SetCells(1, 9, "stale");
    g.CalcFooter(-1);
    EXPECT_EQ(g.Cells(2, 9), "8") << "10 rows, 1 fixed, the last the footer";
    EXPECT_EQ(g.Cells(3, 9), "") << "a custom cell without a handler is emptied";
    EXPECT_EQ(g.Cells(1, 9), "36.00") << "the sum of the data rows";

    // Two hidden rows move the footer from displayed row 9 to displayed row 7, so the calculation
    // types are set there again.
    g.HideRows(2, 3);
    g.GetCellProperties(2, 7)->SetCalcType(acCOUNT);
    g.GetCellProperties(3, 7)->SetCalcType(acCUSTOM);
    int askedCol = -1;
    int askedRow = -1;
    // The result is written to displayed row 7, but the handler is told the real row: eight rows
    // remain displayed, and 8 - 1 + 2 = 9.
    g.OnCalcFooter = [&](TObject*, int c, int r, QString& v) {
        askedCol = c;
        askedRow = r;
        v = "custom";
    };
    g.CalcFooter(3);
    EXPECT_EQ(g.Cells(3, 7), "custom");
    EXPECT_EQ(askedCol, 3);
    EXPECT_EQ(askedRow, 9) << "RowCount - 1 + hidden rows";
    g.CalcFooter(2);
    EXPECT_EQ(g.Cells(2, 7), "8") << "hidden rows counted";
    // Now the count drops to 8 - 2 = 6. The option is followed by a new CalcFooter call before the
    // cell is checked.
    g.FloatingFooter().SetCalculateHiddenRows(false);
    g.CalcFooter(2);
    EXPECT_EQ(g.Cells(2, 7), "6");
    g.FloatingFooter().SetEnableCalculation(false);
    g.SetCells(2, 7, "x");
    g.CalcFooter(-1);
    EXPECT_EQ(g.Cells(2, 7), "x");
}

TEST_F(ValueGrid, FooterExtremesAndDeviationOverATextThatIsNoNumberRaise)
{
    g.FloatingFooter().SetVisible(true);
    g.FloatingFooter().SetFooterStyle(fsFixedLastRow);
    for (int r = 1; r < 9; ++r) g.SetCells(1, r, QString::number(r));
    // The extremes start from the first data row's value (later rows that are no number are skipped); the
    // deviation reads every row.
    for (const TColumnCalcType kind : {acMIN, acMAX, acSTDDEV}) {
        g.GetCellProperties(1, 9)->SetCalcType(kind);
        // Restores a number that the previous pass replaced with "1.2.3"; otherwise the first
        // calculation of the next kind would already raise.
        g.SetCells(1, 1, "1");
        g.CalcFooter(1);
        const QString good = g.Cells(1, 9);
        EXPECT_FALSE(good.isEmpty()) << static_cast<int>(kind);
        g.SetCells(1, 1, "1.2.3");
        EXPECT_EQ(errorOf([&] { g.CalcFooter(1); }), "Cell does not contain a float value") << static_cast<int>(kind);
    }
}

// --- Print metrics and version --------------------------------------------------------------------------

TEST_F(ValueGrid, PrintMetricsKeepTheirRange)
{
    // Printing fills 513 entries of each: the last holds what lies past the last column.
    EXPECT_EQ(g.MaxWidths.size(), 513u);
    EXPECT_EQ(g.Indents.size(), 513u);
    // 511 is the highest column the accessors accept. Index 512 exists in the array but is refused
    // by PrintColWidth, as it belongs to no column.
    g.MaxWidths[511] = 90;
    g.Indents[3] = 12;
    EXPECT_EQ(g.PrintColWidth(511), 90);
    EXPECT_EQ(g.PrintColOffset(3), 12);
    EXPECT_EQ(errorOf([&] { (void)g.PrintColWidth(512); }), "Columns is not in valid range");
    EXPECT_EQ(errorOf([&] { (void)g.PrintColOffset(-1); }), "Columns is not in valid range");
}

// The setter accepts a value and drops it without raising.
TEST_F(ValueGrid, VersionIsReadOnly)
{
    EXPECT_EQ(g.Version(), "6.2.1.3");
    g.SetVersion("9.9.9.9");
    EXPECT_EQ(g.Version(), "6.2.1.3");
}

}  // namespace
