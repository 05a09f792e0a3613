// Smart paste through the real clipboard: every series kind from a table of cases (numbers with negative
// and decimal steps and 32-bit bounds, dates across month ends and leap days, months that lack the day,
// times), a single cell's seeds, text
// patterns, the fill of one value, the repeat of a line, read-only cells in the selection, and one undo
// step for the whole paste.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/BaseGrid_undo.h"
#include "controls/grid_data/GridSmartPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fixture with a fresh 6 by 10 editable grid, smart paste switched on and an empty clipboard for
// every test.
class SmartPaste : public testing::Test {
protected:
    void SetUp() override
    {
        // The clipboard is shared by the whole process, so content left by another test must be
        // gone before this one pastes.
        QGuiApplication::clipboard()->clear();
        // Assigning the new grid destroys the one before it, which lets a test call SetUp again to
        // start over with empty cells.
        g = std::make_unique<TZurIrovodUdav>();
        g->SetColCount(6);
        g->SetRowCount(10);
        // Options() is taken into a local copy here, so the change counts only once SetOptions
        // hands it back.
        auto o = g->Options();
        o.Include(Grids::goEditing);
        g->SetOptions(o);
        g->Navigation().SetAllowSmartClipboard(true);
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    // Puts plain text on the clipboard and pastes it over S, whose numbers are left column, top
    // row, right column, bottom row.
    void paste(const QString& text, const TGridRect& S)
    {
        // setMimeData takes ownership of the object, so it is neither deleted here nor kept for a
        // second paste.
        auto* m = new QMimeData;
        m->setText(text);
        QGuiApplication::clipboard()->setMimeData(m);
        g->SetSelection(S);
        g->PasteSelectionFromClipboard();
    }
    // Both row bounds are included, so column(2, 1, 5) gives five strings; an empty cell gives an
    // empty string.
    QStringList column(int c, int from, int to)
    {
        QStringList out;
        for (int r = from; r <= to; ++r) out << g->Cells(c, r);
        return out;
    }
    QStringList line(int r, int from, int to)
    {
        QStringList out;
        for (int c = from; c <= to; ++c) out << g->Cells(c, r);
        return out;
    }
    // Members are built in this order and destroyed in reverse, so the locale object exists before
    // the grid and outlasts it. The expected dates, times and decimals below are written for these
    // separators and this date format.
    LocaleSettingsOverride locale{LocaleSettings{u'.', u',', u'/', u':', QStringLiteral("M/d/yyyy")}};
    std::unique_ptr<TZurIrovodUdav> g;
};

TEST_F(SmartPaste, SeriesContinueDownAColumn)
{
    // clip fills the first rows from row 1 of column 2, and cells is the number of rows selected.
    // expected needs exactly that many entries, because the whole selection is compared.
    struct Case {
        const char* name;
        QString clip;
        int cells;
        QStringList expected;
    };
    // In the FloatFormat case with 1.234 and 2.5 the step is 1.266, taken from the unrounded
    // seeds: 3.766 and 5.032 show as 3.77 and 5.03, while rounded seeds would end in 5.04. A month
    // series stops at the first month without its day: after 1/30/2024 comes February, so March
    // stays empty too. 2096 plus 4 is 2100, no leap year. From 2/29/2024 to 2/28/2025 are 365
    // days, which lead on to 2/28/2026.
    const std::vector<Case> cases = {
        {"integers", "1\r\n2\r\n", 5, {"1", "2", "3", "4", "5"}},
        {"negative step", "-1\r\n-3\r\n", 4, {"-1", "-3", "-5", "-7"}},
        {"integers wrap at 32 bits", "2147483646\r\n2147483647\r\n", 3, {"2147483646", "2147483647", "-2147483648"}},
        {"beyond 32 bits no integer: a pattern", "2147483648\r\n2147483649\r\n", 3, {"2147483648", "2147483649", "2147483648"}},
        {"decimals, seeds too, in FloatFormat", "1.5\r\n2.0\r\n", 6, {"1.50", "2.00", "2.50", "3.00", "3.50", "4.00"}},
        {"more places than FloatFormat", "1.234\r\n2.5\r\n", 4, {"1.23", "2.50", "3.77", "5.03"}},
        {"descending decimals below zero", "0.5\r\n0.25\r\n", 4, {"0.50", "0.25", "0.00", "-0.25"}},
        {"days across a month end", "1/30/2024\r\n1/31/2024\r\n", 4, {"1/30/2024", "1/31/2024", "2/1/2024", "2/2/2024"}},
        {"days down over a leap day", "3/2/2024\r\n3/1/2024\r\n", 4, {"3/2/2024", "3/1/2024", "2/29/2024", "2/28/2024"}},
        {"months keep the day and end where a month lacks it", "11/30/2023\r\n12/30/2023\r\n", 5,
         {"11/30/2023", "12/30/2023", "1/30/2024", "", ""}},
        {"months from the 31st", "1/31/2023\r\n3/31/2023\r\n", 4, {"1/31/2023", "3/31/2023", "5/31/2023", "7/31/2023"}},
        {"years from a leap day", "2/29/2020\r\n2/29/2024\r\n", 4, {"2/29/2020", "2/29/2024", "2/29/2028", "2/29/2032"}},
        {"years end where the day is missing", "2/29/2092\r\n2/29/2096\r\n", 4, {"2/29/2092", "2/29/2096", "", ""}},
        {"a year and a day step by the difference", "2/29/2024\r\n2/28/2025\r\n", 3, {"2/29/2024", "2/28/2025", "2/28/2026"}},
        {"times in the long form", "9:00\r\n9:30\r\n", 4, {"9:00:00", "9:30:00", "10:00:00", "10:30:00"}},
        {"times wrap at midnight", "23:00:00\r\n23:30:00\r\n", 4, {"23:00:00", "23:30:00", "0:00:00", "0:30:00"}},
        {"text repeats as a pattern", "a\r\nb\r\n", 5, {"a", "b", "a", "b", "a"}},
        {"three-value pattern", "x\r\ny\r\nz\r\n", 7, {"x", "y", "z", "x", "y", "z", "x"}},
    };
    for (const Case& k : cases) {
        // Each case needs an empty grid, or cells filled by the previous case could hide a series
        // that stopped early.
        SetUp();
        paste(k.clip, TGridRect{2, 1, 2, k.cells});
        EXPECT_EQ(column(2, 1, k.cells), k.expected) << k.name;
    }
}

// A single selected cell takes its second seed from the cell on its right, as a row does.
TEST_F(SmartPaste, ASingleCellTakesTheSecondSeedFromTheRight)
{
    // Text under the origin exposes a wrong choice of seed: 1.5 paired with "below" would be no
    // decimal series, and the cell would not be rewritten as 1.50.
    g->SetCells(1, 2, "below");
    paste("1.5\t2.25\t3", TGridRect{1, 1, 1, 1});
    EXPECT_EQ(g->Cells(1, 1), "1.50") << "a decimal series of 1.5 and 2.25 wrote the cell";
    // Only the selected cell is formatted. The neighbours are written by the ordinary paste and
    // keep the clipboard's text, so 3 does not become 3.00.
    EXPECT_EQ(line(1, 2, 3), (QStringList{"2.25", "3"}));
    EXPECT_EQ(g->Cells(1, 2), "below");
}

TEST_F(SmartPaste, SeriesContinueAlongARow)
{
    paste("10\t20", TGridRect{1, 2, 5, 2});
    // A row copy has no line break: N - 1 = 1, so numbers still step from the two seeds.
    EXPECT_EQ(line(2, 1, 5), (QStringList{"10", "20", "30", "40", "50"}));
    // With a pattern length of 1 just the first text repeats, which also replaces the pasted q in
    // column 2.
    paste("p\tq", TGridRect{1, 3, 5, 3});
    EXPECT_EQ(line(3, 1, 5), (QStringList{"p", "p", "p", "p", "p"})) << "a pattern of length N - 1";
}

TEST_F(SmartPaste, ReadOnlyCellsAreSkippedButTheSeriesStillAdvances)
{
    // The value for row 4 is dropped, not moved on: row 5 gets 5, so a series value depends on the
    // cell's position and not on how many cells were written.
    g->SetReadOnly(1, 4, true);
    g->SetCells(1, 4, "fixed");
    paste("1\r\n2\r\n", TGridRect{1, 1, 1, 6});
    EXPECT_EQ(column(1, 1, 6), (QStringList{"1", "2", "3", "fixed", "5", "6"}));
}

TEST_F(SmartPaste, OneValueFillsEveryEditableCell)
{
    g->SetReadOnly(2, 2, true);
    paste("v", TGridRect{1, 1, 3, 3});
    EXPECT_EQ(line(1, 1, 3), (QStringList{"v", "v", "v"}));
    EXPECT_EQ(line(2, 1, 3), (QStringList{"v", "", "v"}));
    EXPECT_EQ(line(3, 1, 3), (QStringList{"v", "v", "v"}));
    paste("w", TGridRect{4, 4, 4, 4});
    EXPECT_EQ(g->Cells(4, 4), "w");
    EXPECT_EQ(g->Cells(4, 5), "") << "a single cell takes the value only";
}

TEST_F(SmartPaste, ALineRepeatsDownAndAColumnAcross)
{
    // One line of two values fills a selection of the same width, so it is repeated for each of
    // the three rows. The second paste is the same thing turned round, two rows repeated over
    // columns 3 to 5.
    paste("x\ty", TGridRect{1, 1, 2, 3});
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(line(r, 1, 2), (QStringList{"x", "y"})) << r;
    paste("m\r\nn\r\n", TGridRect{3, 5, 5, 6});
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(column(c, 5, 6), (QStringList{"m", "n"})) << c;
}

// A program's grid that follows pasted cells through CellsPasted.
class PasteWatchingGrid : public TZurIrovodUdav {
public:
    struct Report {
        TPoint origin;
        TGridRect rect;
        TClipOperation op;
    };
    // Reports are kept in call order, which the check of the last one relies on.
    std::vector<Report> reports;
    void CellsPasted(TPoint Origin, const TGridRect& Rect, TClipOperation LastOp) override
    {
        reports.push_back({Origin, Rect, LastOp});
        // The inherited step has to run as well; the RowModified check depends on it.
        TZurIrovodUdav::CellsPasted(Origin, Rect, LastOp);
    }
    // Matches only a report whose rectangle is exactly this one cell. A range that merely contains
    // the cell does not count.
    bool reported(int c, int r) const
    {
        for (const Report& x : reports)
            if (x.rect.Left == c && x.rect.Right == c && x.rect.Top == r && x.rect.Bottom == r) return true;
        return false;
    }
};

TEST_F(SmartPaste, ADescendantSeesEveryFilledSeriesAndPatternCellThroughCellsPasted)
{
    // The fixture's grid is of the base class, so the descendant gets the same size, options and
    // smart paste setting here.
    auto w = std::make_unique<PasteWatchingGrid>();
    w->SetColCount(6);
    w->SetRowCount(10);
    auto o = w->Options();
    o.Include(Grids::goEditing);
    w->SetOptions(o);
    w->Navigation().SetAllowSmartClipboard(true);
    w->ShowModified().SetEnabled(true);
    // Works like paste(), but empties the reports first so that each check sees its own paste
    // alone.
    const auto run = [&](const QString& text, const TGridRect& S) {
        w->reports.clear();
        auto* m = new QMimeData;
        m->setText(text);
        QGuiApplication::clipboard()->setMimeData(m);
        w->SetSelection(S);
        w->PasteSelectionFromClipboard();
    };
    // Series: the cells after the two seeds, each reported alone.
    run("1\r\n2\r\n", TGridRect{1, 1, 1, 5});
    for (int r = 3; r <= 5; ++r) EXPECT_TRUE(w->reported(1, r)) << "series row " << r;
    EXPECT_TRUE(w->RowModified(5)) << "the grid's own step still marks the row";
    // Fill: every cell but the origin.
    run("v", TGridRect{2, 1, 3, 2});
    for (int r = 1; r <= 2; ++r)
        for (int c = 2; c <= 3; ++c)
            if (c != 2 || r != 1) EXPECT_TRUE(w->reported(c, r)) << "fill " << c << "," << r;
    // Pattern: each cell, then the repeated range from the selection's corner.
    run("a\r\nb\r\n", TGridRect{4, 1, 4, 6});
    for (int r = 3; r <= 6; ++r) EXPECT_TRUE(w->reported(4, r)) << "pattern row " << r;
    // back() on an empty vector is undefined, so the test has to stop here if nothing was
    // reported.
    ASSERT_FALSE(w->reports.empty());
    // The closing report covers only the repeated rows 3 to 6, while its origin is still the
    // corner of the selection, row 1.
    const auto& last = w->reports.back();
    EXPECT_EQ(last.rect.Left, 4);
    EXPECT_EQ(last.rect.Top, 3);
    EXPECT_EQ(last.rect.Bottom, 6);
    EXPECT_EQ(last.origin.X, 4);
    EXPECT_EQ(last.origin.Y, 1);
    EXPECT_EQ(last.op, coCopy);
    // A refused cell is not reported.
    w->OnClipboardBeforePasteCell = [](TObject*, int, int ARow, QString&, bool& Allow) { Allow = ARow != 4; };
    run("1\r\n2\r\n", TGridRect{5, 1, 5, 5});
    EXPECT_FALSE(w->reported(5, 4));
    // Refusing row 4 leaves out that one cell; the series goes on to row 5.
    EXPECT_TRUE(w->reported(5, 5));
}

TEST_F(SmartPaste, ExactlyOneValuePerCellEndsAfterThePaste)
{
    // Two values for two selected cells leave nothing to continue, and this cell just below shows
    // that the paste does not run past the selection.
    g->SetCells(2, 3, "keep");
    paste("1\r\n2\r\n", TGridRect{2, 1, 2, 2});
    EXPECT_EQ(column(2, 1, 3), (QStringList{"1", "2", "keep"}));
}

TEST_F(SmartPaste, ThePasteAndItsSeriesAreOneUndoStep)
{
    // This local object is destroyed before the fixture's grid, so the grid must be detached from
    // it at the end of the test.
    TAdvGridUndoRedo undo;
    undo.SetGrid(g.get());
    g->SetUndoRedo(&undo);
    paste("1\r\n2\r\n", TGridRect{1, 1, 1, 5});
    ASSERT_EQ(column(1, 1, 5), (QStringList{"1", "2", "3", "4", "5"}));
    undo.Undo();
    EXPECT_EQ(column(1, 1, 5), (QStringList{"", "", "", "", ""}));
    // After one Undo both the pasted seeds and the filled cells are empty, and no second step is
    // left over.
    EXPECT_FALSE(undo.CanUndo());
    g->SetUndoRedo(nullptr);
}

TEST_F(SmartPaste, KindsAreChosenInTheirOrder)
{
    using K = TGridSmartPaste::Kind;
    struct Case {
        QString a, b;
        K kind;
    };
    // Both values decide the kind: one decimal makes 1.5 and 2 a Float pair, while a text beside a
    // number makes the pair Text. Currency amounts count as Text too.
    for (const Case& k : {Case{"1/2/2024", "1/3/2024", K::DateTime}, Case{"9:00", "10:00", K::DateTime},
                          Case{"1.5", "2", K::Float}, Case{"3", "4", K::Integer}, Case{"$10", "$20", K::Text},
                          Case{"a", "1", K::Text}})
        EXPECT_EQ(TGridSmartPaste::kindOf(k.a, k.b), k.kind) << k.a.toStdString() << " " << k.b.toStdString();
}

}  // namespace
