// The grid's find and replace: every option of a search over one small grid (the hits FindFirst and
// FindNext visit, in order), continuing from the last hit and starting over, hidden columns and rows, the
// ignore list, what a hit does to the cursor (nodes expanded), the notifications, bad ranges, Replace, the
// row lookup and the highlight markup.
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Hits = std::vector<TPoint>;

// Writes the hits as text in the order visited, for example "(1,1)(1,3)", so a failed comparison
// prints readable coordinates. An empty list becomes "none".
std::string show(const Hits& h)
{
    std::string s;
    for (const TPoint& p : h) s += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
    return s.empty() ? "none" : s;
}

// A grid that records its notifications and node steps.
class RecGrid : public TZurIrovodUdav {
public:
    void ExportNotification(TGridExportState s, int r) override
    {
        // FindBusy is read at the moment of the call, because after the search has returned it
        // would no longer show the state the notification was sent in.
        states.push_back({s, r, FindBusy()});
    }
    TCellType GetCellType(int ACol, int ARow) override
    {
        // ARow is a displayed row while nodeRows holds real rows, so it is converted first.
        // Without that, hiding a row above a node would move the node to another row. Only column
        // 0 carries nodes.
        if (ACol == 0 && nodeRows.count(RealRowIndex(ARow))) return ctNode;
        return TZurIrovodUdav::GetCellType(ACol, ARow);
    }
    // Expanding shows the node's hidden children again.
    void ExpandNode(int ARow) override
    {
        expanded.push_back(ARow);
        // A node here always has two children: expanding row 2 shows rows 3 and 4 again, the very
        // rows the node test hides.
        UnHideRows(ARow + 1, ARow + 2);
    }
    // One notification as it arrived, with the busy state at that time.
    struct Note {
        TGridExportState state;
        int row;
        bool busy;
    };
    std::vector<Note> states;
    std::set<int> nodeRows;
    std::vector<int> expanded;
};

//       c0   c1     c2      c3
// r0    ""   Name   Value   Note
// r1    1    abc    cab     ABC
// r2    2    x      ""      <b>bold</b>
// r3    3    ab     abcd    12
// r4    4    AB     5       abc
void fill(TZurIrovodUdav& g)
{
    g.SetColCount(4);
    g.SetRowCount(5);
    // The text "ab" occurs in seven normal cells in mixed case, at the start, at the end and as
    // the whole text. That is what lets the options below give different hit lists. Many tests
    // depend on these exact texts and on (2,2) being the only empty normal cell.
    const char* cells[5][4] = {{"", "Name", "Value", "Note"},
                               {"1", "abc", "cab", "ABC"},
                               {"2", "x", "", "<b>bold</b>"},
                               {"3", "ab", "abcd", "12"},
                               {"4", "AB", "5", "abc"}};
    // The table is indexed by row and then column, while SetCells takes the column first.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) g.SetCells(c, r, QString::fromUtf8(cells[r][c]));
}

// FindFirst, then FindNext until nothing is found.
Hits visit(TZurIrovodUdav& g, const QString& s, TFindParams p)
{
    Hits h;
    // FindNext takes no arguments: it goes on with the text and options given to FindFirst. The
    // point (-1,-1) means nothing was found and ends the walk.
    for (TPoint at = g.FindFirst(s, p); at != TPoint{-1, -1}; at = g.FindNext()) {
        h.push_back(at);
        // The grid has only 20 cells, so more than 40 hits means the search is going round in
        // circles. Stopping here makes that a failed comparison instead of an endless test.
        if (h.size() > 40) break;
    }
    return h;
}

// One search with the hits it must give, in order. The setup is optional and runs after the grid
// is filled, so it can change texts, cursor or selection.
struct OptionCase {
    const char* name;
    QString text;
    TFindParams params;
    Hits hits;
    std::function<void(TZurIrovodUdav&)> setup = nullptr;
};

TEST(GridFind, EveryOptionVisitsItsCellsInScanOrder)
{
    // Points are (column, row). Without options the scan goes down column 1, then columns 2 and 3,
    // skipping fixed cells and ignoring case, so "ab" gives (1,1), (1,3), (1,4) before (2,1).
    // Backward is the exact reverse of the matching forward list. Selections are column and row
    // ranges: {2,1,3,3} covers columns 2 to 3 and rows 1 to 3, which leaves out the "abc" at
    // (3,4).
    const OptionCase cases[] = {
        {"column by column, without case", "ab", {}, {{1, 1}, {1, 3}, {1, 4}, {2, 1}, {2, 3}, {3, 1}, {3, 4}}},
        {"match case", "ab", {fnMatchCase}, {{1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 4}}},
        {"match start leaves cab", "ab", {fnMatchStart}, {{1, 1}, {1, 3}, {1, 4}, {2, 3}, {3, 1}, {3, 4}}},
        {"match full", "ab", {fnMatchFull}, {{1, 3}, {1, 4}}},
        {"match full with case", "ab", {fnMatchFull, fnMatchCase}, {{1, 3}}},
        {"row by row", "ab", {fnDirectionLeftRight}, {{1, 1}, {2, 1}, {3, 1}, {1, 3}, {2, 3}, {1, 4}, {3, 4}}},
        {"backward", "ab", {fnBackward}, {{3, 4}, {3, 1}, {2, 3}, {2, 1}, {1, 4}, {1, 3}, {1, 1}}},
        {"backward row by row", "ab", {fnBackward, fnDirectionLeftRight},
         {{3, 4}, {1, 4}, {2, 3}, {1, 3}, {3, 1}, {2, 1}, {1, 1}}},
        {"pattern with one unknown", "a?c", {fnMatchRegular}, {{1, 1}, {3, 1}, {3, 4}}},
        {"pattern between stars, with case", "*b*", {fnMatchRegular, fnMatchCase},
         {{1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 2}, {3, 4}}},
        {"numbers above 10", ">10", {fnMatchRegular, fnFindInPresetCol}, {{2, 2}},
         [](TZurIrovodUdav& g) {
             // The comparison is by number: of 7, 15, 10 and 5 only 15 in row 2 is above 10.
             // Compared as text, "7" would be above "10" as well, and 10 itself shows that the
             // limit is excluded.
             g.SetFindCol(2);
             const QStringList numbers{"7", "15", "10", "5"};
             for (int r = 1; r <= 4; ++r) g.SetCells(2, r, numbers[r - 1]);
         }},
        {"markup ignored", "bold", {fnIgnoreHTMLTags, fnMatchFull}, {{3, 2}}},
        {"markup compared", "bold", {fnMatchFull}, {}},
        {"two quotes find empty cells", "\"\"", {}, {{2, 2}}},
        {"an empty text finds nothing", "", {}, {}},
        {"fixed cells included", "1", {fnIncludeFixed}, {{0, 1}, {3, 3}}},
        {"fixed cells left out", "1", {}, {{3, 3}}},
        {"current row", "ab", {fnFindInCurrentRow}, {{1, 3}, {2, 3}}, [](TZurIrovodUdav& g) { g.SetRow(3); }},
        {"current column along rows moves down it", "ab", {fnFindInCurrentCol, fnDirectionLeftRight},
         {{2, 1}, {2, 3}}, [](TZurIrovodUdav& g) { g.SetCol(2); }},
        {"current row and column: one cell", "ab", {fnFindInCurrentRow, fnFindInCurrentCol}, {{2, 3}},
         [](TZurIrovodUdav& g) {
             // Each option narrows one direction, so together they leave the single cell (2,3),
             // which holds "abcd".
             g.SetCol(2);
             g.SetRow(3);
         }},
        {"preset column", "ab", {fnFindInPresetCol}, {{3, 1}, {3, 4}}, [](TZurIrovodUdav& g) { g.SetFindCol(3); }},
        {"preset row", "ab", {fnFindInPresetRow}, {{1, 4}, {3, 4}}, [](TZurIrovodUdav& g) { g.SetFindRow(4); }},
        {"selected cells", "ab", {fnSelectedCells}, {{2, 1}, {2, 3}, {3, 1}},
         [](TZurIrovodUdav& g) { g.SetSelection(TGridRect{2, 1, 3, 3}); }},
        {"preset column beyond the grid", "ab", {fnFindInPresetCol}, {}, [](TZurIrovodUdav& g) { g.SetFindCol(40); }},
        {"selection outside the grid", "ab", {fnSelectedCells}, {},
         [](TZurIrovodUdav& g) { g.SetSelection(TGridRect{7, 7, 9, 9}); }},
    };
    // The grid class itself compares stored texts in place; a descendant goes through its display step.
    for (const OptionCase& c : cases) {
        // Each case gets a new grid, since cursor, selection and preset column or row set by one
        // case would change the next.
        RecGrid g;
        fill(g);
        if (c.setup) c.setup(g);
        EXPECT_EQ(show(visit(g, c.text, c.params)), show(c.hits)) << c.name;
        // The same case runs on the plain class too, as both ways of reading a cell's text must
        // give the same hits.
        TZurIrovodUdav plain;
        fill(plain);
        if (c.setup) c.setup(plain);
        EXPECT_EQ(show(visit(plain, c.text, c.params)), show(c.hits)) << c.name << " (grid class)";
    }
}

TEST(GridFind, CellsAreFoundByTheTextsTheyShow)
{
    // A search compares what a cell shows: a merged cell's parts show its base cell's text, the display
    // events and the group count change texts, and a descendant's display step may show any text.
    struct ShownGrid : TZurIrovodUdav {
        void DoGetDisplText(int ACol, int ARow, QString& Value) override
        {
            // The inherited step runs first and is then overruled for one cell. That cell is
            // stored empty, so a search for "shown" can only succeed through this method.
            TZurIrovodUdav::DoGetDisplText(ACol, ARow, Value);
            if (ACol == 2 && ARow == 2) Value = QStringLiteral("shown");
        }
    };
    struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> setup;
        QString key;
        TFindParams params;
        Hits hits;
    };
    // The merge starts at (1,1) and is two columns wide and one row high. Cell (2,1) stores "cab"
    // but shows the base cell's "abc", so it counts as a hit. With case, (3,1) with "ABC" drops
    // out; without case it comes back between (2,3) and (3,4).
    const Case cases[] = {
        {"a merged cell's parts", [](TZurIrovodUdav& g) { g.MergeCells(1, 1, 2, 1); }, "abc", {fnMatchCase},
         {{1, 1}, {2, 1}, {2, 3}, {3, 4}}},
        {"a merged cell's parts without case", [](TZurIrovodUdav& g) { g.MergeCells(1, 1, 2, 1); }, "ABC", {},
         {{1, 1}, {2, 1}, {2, 3}, {3, 1}, {3, 4}}},
        {"the display event", [](TZurIrovodUdav& g) {
             g.OnGetDisplText = [](TObject*, int ACol, int ARow, QString& Value) {
                 if (ACol == 1 && ARow == 2) Value = QStringLiteral("event");
             };
         },
         "event", {fnMatchCase}, {{1, 2}}},
        {"the wide display event", [](TZurIrovodUdav& g) {
             // A text set by this event is found by its encoded form, so the key goes through
             // EncodeWideCellText as well.
             g.OnGetDisplWideText = [](TObject*, int ACol, int ARow, QString& Value) {
                 if (ACol == 3 && ARow == 3) Value = QStringLiteral("wide");
             };
         },
         EncodeWideCellText(QStringLiteral("wide")), {fnMatchCase}, {{3, 3}}},
        {"the group count", [](TZurIrovodUdav& g) {
             // A node over 3 rows starting at row 1 has 2 rows below it, so its cell shows "abc
             // (2)" although only "abc" is stored.
             g.Grouping().SetShowGroupCount(true);
             g.AddNode(1, 3);
         },
         "abc (2)", {fnMatchCase}, {{1, 1}}},
        {"hidden rows with the display event", [](TZurIrovodUdav& g) {
             g.HideRow(2);
             g.OnGetDisplText = [](TObject*, int ACol, int ARow, QString& Value) {
                 if (ACol == 1 && ARow == 2) Value = QStringLiteral("event");
             };
         },
         // The event sees hidden real row 2 by its real index and real row 3 by its displayed one (2).
         "event", {fnMatchCase, fnIncludeHiddenRows}, {{1, 2}, {1, 3}}},
    };
    for (const Case& c : cases) {
        TZurIrovodUdav g;
        fill(g);
        c.setup(g);
        EXPECT_EQ(show(visit(g, c.key, c.params)), show(c.hits)) << c.name;
    }
    // The override applies to this class alone, so it needs its own grid and cannot share the
    // table of cases.
    ShownGrid d;
    fill(d);
    EXPECT_EQ(show(visit(d, "shown", {fnMatchCase})), show({{2, 2}})) << "a descendant's display step";
    EXPECT_EQ(show(visit(d, "SHOWN", {})), show({{2, 2}})) << "a descendant's display step without case";
}

TEST(GridFind, TextsBeyondAsciiMatchAsTheirUpperCasedForms)
{
    // Without match case a cell matches when its upper-cased text holds the upper-cased key: upper-casing
    // may lengthen a text, and some letters have an upper case in ASCII.
    struct Case {
        const char* name;
        QString cell;
        QString key;
        TFindParams params;
        bool hit;
    };
    // Both sides are upper-cased before comparing. "Straße" becomes "STRASSE" and so holds "SS",
    // although the text grew by a letter. The dotless i becomes a plain "I" and meets the
    // upper-cased "i". The Kelvin sign has no other upper case, so it does not equal "K".
    // Comparing letter by letter, or taking a short cut for ASCII cells when the key is not ASCII,
    // would break such cases.
    const Case cases[] = {
        {"sharp s becomes SS", QString::fromUtf8("Straße"), "ss", {}, true},
        {"a key with sharp s finds SS", "STRASSE", QString::fromUtf8("ß"), {}, true},
        {"sharp s is a full match of its two letters", QString::fromUtf8("ß"), "ss", {fnMatchFull}, true},
        {"SS starts the upper-cased sharp s", QString::fromUtf8("ßa"), "ss", {fnMatchStart}, true},
        {"dotless i upper-cases to I", QString::fromUtf8("\u0131x"), "ix", {}, true},
        {"a dotless i key finds i", "six", QString::fromUtf8("\u0131"), {}, true},
        {"the Kelvin sign stays itself", "k", QString::fromUtf8("\u212a"), {}, false},
        {"accented letters without case", QString::fromUtf8("émile"), QString::fromUtf8("ÉMI"), {}, true},
        {"accented letters with case", QString::fromUtf8("émile"), QString::fromUtf8("ÉMI"), {fnMatchCase}, false},
        {"ASCII without case, full", "AbC", "abc", {fnMatchFull}, true},
        {"ASCII without case, start", "xAbC", "abc", {fnMatchStart}, false},
        {"ASCII with case", "AbC", "abc", {fnMatchCase}, false},
    };
    for (const Case& c : cases) {
        TZurIrovodUdav g;
        // With one fixed column and one fixed row, a 2 by 2 grid leaves (1,1) as the only cell to
        // search.
        g.SetColCount(2);
        g.SetRowCount(2);
        g.SetCells(1, 1, c.cell);
        const TPoint hit = g.FindFirst(c.key, c.params);
        EXPECT_EQ(hit == (TPoint{1, 1}), c.hit) << c.name;
    }
}

TEST(GridFind, FindNextStartsOverAfterTheLastHit)
{
    RecGrid g;
    fill(g);
    // "abcd" occurs once, so the next call must miss.
    EXPECT_EQ(g.FindFirst("abcd", {}), (TPoint{2, 3}));
    EXPECT_EQ(g.FindNext(), (TPoint{-1, -1}));
    // A miss of FindNext stores (-1,-1) as the search cell, and this is what makes the following
    // call begin at the start again.
    EXPECT_EQ(g.SearchCell(), (TPoint{-1, -1}));
    EXPECT_EQ(g.FindNext(), (TPoint{2, 3})) << "from (-1, -1) the search is a fresh one";
}

// Find and FindWide keep their hit as the search cell, so FindNext goes on after it; a miss leaves it.
TEST(GridFind, FindRemembersItsHitForFindNext)
{
    RecGrid g;
    fill(g);
    EXPECT_EQ(g.FindFirst("x", {}), (TPoint{1, 2}));
    // The search begins after the given cell: (1,1) holds "abc" and would match, but the hit is
    // (1,3). The text "ab" also replaces the earlier "x" for later FindNext calls.
    EXPECT_EQ(g.Find({1, 1}, "ab", {}), (TPoint{1, 3}));
    EXPECT_EQ(g.SearchCell(), (TPoint{1, 3}));
    EXPECT_EQ(g.FindNext(), (TPoint{1, 4})) << "on after Find's hit, with its text";
    EXPECT_EQ(g.Find({3, 4}, "ab", {}), (TPoint{-1, -1}));
    // (3,4) is the last cell, so nothing follows it. In contrast to a missed FindNext, the search
    // cell keeps the last hit.
    EXPECT_EQ(g.SearchCell(), (TPoint{1, 4}));
    // Starting at (-1,-1) searches the whole range, just as FindFirst does.
    EXPECT_EQ(g.FindWide({-1, -1}, "cab", {}), (TPoint{2, 1}));
    EXPECT_EQ(g.SearchCell(), (TPoint{2, 1}));
}

TEST(GridFind, ContinuedSearchesTakeTheirStartFromAnyCell)
{
    RecGrid g;
    fill(g);
    // The start cell itself is not tested when it lies in the range, so (1,1) leads to (1,3). A
    // start before the range enters it at the first cell, which is tested: (0,0) gives (1,1). From
    // (-5,2) along rows, row 2 has no "ab", so the hit is (1,3).
    struct Case {
        TPoint start;
        TFindParams params;
        TPoint hit;
    } cases[] = {
        {{1, 1}, {}, {1, 3}},
        {{1, 4}, {}, {2, 1}},                       // the step leaves the column: on to the next one
        {{3, 1}, {fnDirectionLeftRight}, {1, 3}},   // and the row
        {{3, 4}, {}, {-1, -1}},                     // no wrap at the end
        {{1, 1}, {fnBackward}, {-1, -1}},
        {{50, 50}, {}, {-1, -1}},                   // beyond the range
        {{0, 0}, {}, {1, 1}},                       // before it
        {{-5, 2}, {fnDirectionLeftRight}, {1, 3}},
    };
    // One grid serves all cases because Find gets its start from the caller and not from the
    // search cell left by the previous case.
    for (const Case& c : cases)
        EXPECT_EQ(g.Find(c.start, "ab", c.params), c.hit) << c.start.X << "," << c.start.Y;
}

TEST(GridFind, EmptyGridsAndRangesFindNothing)
{
    // Four ways to leave nothing to search: no rows, no columns, only the fixed header row, and
    // all normal rows hidden.
    const std::function<void(TZurIrovodUdav&)> setups[] = {
        [](TZurIrovodUdav& g) {
            // The fixed row goes first, so that the row count never falls below the number of
            // fixed rows.
            g.SetFixedRows(0);
            g.SetRowCount(0);
        },
        [](TZurIrovodUdav& g) {
            g.SetFixedCols(0);
            g.SetColCount(0);
        },
        [](TZurIrovodUdav& g) { g.SetRowCount(1); },
        [](TZurIrovodUdav& g) { g.HideRows(1, 4); },
    };
    for (const auto& setup : setups) {
        RecGrid g;
        fill(g);
        setup(g);
        // Two quotes look for empty cells, the easiest match there is. A scan that strayed outside
        // its range and read blank texts there would report a hit instead of passing unnoticed.
        EXPECT_EQ(g.FindFirst("\"\"", {fnIncludeHiddenColumns}), (TPoint{-1, -1}));
        EXPECT_EQ(g.FindFirst("\"\"", {}), (TPoint{-1, -1}));
        // The busy state must also be cleared when the search ends without having had a cell to
        // look at.
        EXPECT_FALSE(g.FindBusy());
    }
}

TEST(GridFind, HiddenColumnsAreSearchedOnlyWhenAsked)
{
    RecGrid g;
    fill(g);
    // Without fnIncludeHiddenColumns the hits are in displayed columns, with it in real ones. The
    // tests below read the same grid both ways.
    g.HideColumn(1);
    // Displayed column 1 is real column 2 now.
    EXPECT_EQ(g.FindFirst("abcd", {}), (TPoint{1, 3}));
    // With case and full match, "AB" exists only at real (1,4), in the hidden column, so the plain
    // search has to miss it.
    EXPECT_EQ(g.FindFirst("AB", {fnMatchCase, fnMatchFull}), (TPoint{-1, -1}));
    EXPECT_EQ(g.FindFirst("AB", {fnMatchCase, fnMatchFull, fnIncludeHiddenColumns}), (TPoint{1, 4}))
        << "a real column with the option";
    // The cursor goes to the displayed place of a real column, and stays off a hidden one.
    EXPECT_EQ(g.FindFirst("12", {fnIncludeHiddenColumns, fnAutoGoto}), (TPoint{3, 3}));
    // The hit is real column 3. With column 1 hidden it is displayed as column 2, and Col counts
    // displayed columns.
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 3);
    g.FindFirst("AB", {fnMatchCase, fnMatchFull, fnIncludeHiddenColumns, fnAutoGoto});
    // The row still follows the hit, from 3 to 4, even though the column has nowhere to go.
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 2) << "column 1 is hidden";
}

TEST(GridFind, HiddenRowsAreSearchedOnlyWhenAsked)
{
    RecGrid g;
    fill(g);
    // Row 3 holds the only "abcd". Hiding it also moves real row 4 up by one, so "5" is reported
    // in row 3 unless real rows are asked for.
    g.HideRow(3);
    EXPECT_EQ(g.FindFirst("abcd", {}), (TPoint{-1, -1}));
    EXPECT_EQ(g.FindFirst("abcd", {fnIncludeHiddenRows}), (TPoint{2, 3})) << "a real row";
    EXPECT_EQ(g.FindFirst("5", {}), (TPoint{2, 3})) << "real row 4 shows as row 3";
}

TEST(GridFind, IgnoredColumnsAreSkippedAlongRowsOnly)
{
    RecGrid g;
    fill(g);
    // "cab" is stored in column 2 only, so an ignored column 2 means no hit along rows. The scan
    // down the columns does not consult the list and still finds it.
    g.IgnoreColumns().Add(2);
    EXPECT_EQ(g.FindFirst("cab", {fnDirectionLeftRight}), (TPoint{-1, -1}));
    EXPECT_EQ(g.FindFirst("cab", {}), (TPoint{2, 1}));
}

TEST(GridFind, AHitWithAutoGotoBecomesTheCurrentCell)
{
    RecGrid g;
    fill(g);
    g.FindFirst("abcd", {});
    // The cursor of a freshly filled grid stands at (1,1), the first normal cell.
    EXPECT_EQ(g.Row(), 1) << "without the option the cursor stays";
    EXPECT_EQ(g.Col(), 1);
    g.FindFirst("abcd", {fnAutoGoto});
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 3);
    // A hit in a fixed cell leaves the cursor where it is.
    g.FindFirst("Note", {fnAutoGoto, fnIncludeFixed});
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 3);
}

TEST(GridFind, AutoGotoWithDisjunctRowsSelectsTheHitRowAlone)
{
    RecGrid g;
    fill(g);
    g.MouseActions().SetDisjunctRowSelect(true);
    // Row 1 is selected beforehand so that the test can tell moving the selection from adding to
    // it.
    g.SetRowSelect(1, true);
    g.FindFirst("5", {fnAutoGoto});
    EXPECT_EQ(g.Row(), 4);
    EXPECT_FALSE(g.RowSelect(1));
    EXPECT_TRUE(g.RowSelect(4));
}

TEST(GridFind, AHitInsideACollapsedNodeExpandsIt)
{
    RecGrid g;
    fill(g);
    // The grid learns of the node from the overridden GetCellType. Rows 3 and 4 then play its
    // hidden children.
    g.nodeRows.insert(2);
    g.HideRows(3, 4);
    const TPoint hit = g.FindFirst("abcd", {fnAutoGoto, fnIncludeHiddenRows});
    EXPECT_EQ(hit, (TPoint{2, 3}));
    // ExpandNode is called once, for the node's row 2 and not for the hit's row 3. It shows rows 3
    // and 4 again, so the displayed and real row of the hit agree and the cursor can go to row 3.
    EXPECT_EQ(g.expanded, std::vector<int>{2});
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 2);
    // Without nodes a hidden hit only reports where it is.
    RecGrid plain;
    fill(plain);
    plain.HideRows(3, 4);
    EXPECT_EQ(plain.FindFirst("abcd", {fnAutoGoto, fnIncludeHiddenRows}), (TPoint{2, 3}));
    EXPECT_TRUE(plain.expanded.empty());
    // With no node to open, row 3 stays hidden and the cursor must not move to whatever row is
    // displayed in its place.
    EXPECT_EQ(plain.Row(), 1);
}

TEST(GridFind, ASearchTellsItsStartEveryRowAndItsEnd)
{
    RecGrid g;
    fill(g);
    // The current column is 1 and (1,1) holds "abc", so the very first cell is a hit and only one
    // row is announced.
    g.FindFirst("abc", {fnDirectionLeftRight, fnFindInCurrentCol});
    // A start, one row and an end are the least a successful search can send. The check also
    // guards the front and back calls below.
    ASSERT_GE(g.states.size(), 3u);
    EXPECT_EQ(g.states.front().state, esExportStart);
    EXPECT_EQ(g.states.front().row, -1);
    EXPECT_EQ(g.states.back().state, esExportFail) << "a hit ends with esExportFail";
    std::vector<int> rows;
    for (const auto& n : g.states) {
        // The busy state covers the first and the last notification too, and is over only when the
        // search has returned.
        EXPECT_TRUE(n.busy);
        if (n.state == esExportNewRow) rows.push_back(n.row);
    }
    EXPECT_EQ(rows, (std::vector<int>{1})) << "column 1 of row 1 holds abc";
    EXPECT_FALSE(g.FindBusy());
    g.states.clear();
    g.FindFirst("nowhere", {fnFindInPresetRow});
    // The end state is the reverse of what its name suggests: a search that runs through without a
    // hit ends with esExportDone, and a hit ends with esExportFail.
    EXPECT_EQ(g.states.back().state, esExportDone);
}

TEST(GridFind, AutoGotoScrollsTheHitClearOfTheBottom)
{
    RecGrid g;
    g.SetColCount(3);
    g.SetRowCount(60);
    g.SetDefaultRowHeight(20);
    // At 20 pixels a row, a height of 200 holds at most ten rows, so row 30 can only be shown by
    // scrolling.
    g.resize(300, 200);
    g.SetCells(1, 30, "here");
    g.FindFirst("here", {fnAutoGoto});
    EXPECT_EQ(g.Row(), 30);
    EXPECT_LE(g.TopRow(), 30);
    // The last visible row is TopRow + VisibleRowCount - 1, so subtracting 2 asks for the hit to
    // be at least one row above it. With a top row of 23 and 9 visible rows, rows 23 to 31 show
    // and 30 just passes.
    EXPECT_GE(g.TopRow() + g.VisibleRowCount() - 2, 30) << "one more row shows below the hit";
}

// ---- Replace

TEST(GridReplace, ReplacesEveryOccurrenceWithoutCaseInEveryHit)
{
    // The count is of changed cells, not of occurrences: "Aa" becomes "bb" and counts once.
    // fnMatchCase only decides which cells are hits; inside a hit both letters are replaced
    // regardless of case. A cell is not searched again after its change, so replacing "a" by "aa"
    // ends, with "Aa" giving "aaaa".
    struct Case {
        const char* name;
        QString orig, repl;
        TFindParams params;
        int count;
        QStringList after;  // cells (1,1) (1,2) (1,3)
    } cases[] = {
        {"a by b", "a", "b", {}, 2, {"bb", "x", "bb"}},
        {"with case only Aa hits", "A", "b", {fnMatchCase}, 1, {"bb", "x", "ab"}},
        {"a new text holding the old one", "a", "aa", {}, 2, {"aaaa", "x", "aab"}},
        {"nothing found", "q", "z", {}, 0, {"Aa", "x", "ab"}},
    };
    for (const Case& c : cases) {
        RecGrid g;
        g.SetColCount(2);
        g.SetRowCount(4);
        g.SetCells(1, 1, "Aa");
        g.SetCells(1, 2, "x");
        g.SetCells(1, 3, "ab");
        EXPECT_EQ(g.Replace(c.orig, c.repl, c.params), c.count) << c.name;
        EXPECT_EQ((QStringList{g.Cells(1, 1), g.Cells(1, 2), g.Cells(1, 3)}), c.after) << c.name;
    }
}

TEST(GridReplace, WritesTheCellThatMatchedWithHiddenColumnsAndRows)
{
    RecGrid g;
    fill(g);
    g.HideColumn(1);
    // The hit is displayed column 1 but real column 2. Writing to real column 1 would have changed
    // "abc" in the hidden column.
    EXPECT_EQ(g.Replace("cab", "CAR", {fnMatchFull}), 1);
    EXPECT_EQ(g.AllCells(2, 1), "CAR");
    EXPECT_EQ(g.AllCells(1, 1), "abc") << "the hidden column keeps its text";
    g.UnHideColumnsAll();
    // The same check for rows, with the columns all shown again. The hit is real row 2, which is
    // hidden; taken as a displayed row it would mean real row 3 and overwrite "12".
    g.HideRow(2);
    EXPECT_EQ(g.Replace("bold", "thin", {fnIncludeHiddenRows}), 1);
    // Only the found text between the tags changes, and the markup around it stays.
    EXPECT_EQ(g.AllCells(3, 2), "<b>thin</b>");
    EXPECT_EQ(g.AllCells(3, 3), "12");
}

TEST(GridReplace, MarksTheChangedRowsModified)
{
    RecGrid g;
    fill(g);
    // Modified marks are switched on before the replacement, so that the write to row 3 is
    // recorded.
    g.ShowModified().SetEnabled(true);
    EXPECT_EQ(g.Replace("abcd", "z", {}), 1);
    EXPECT_TRUE(g.RowModified(3));
    EXPECT_FALSE(g.RowModified(1));
}

// ---- The row lookup

TEST(GridLookup, FindsTheFirstRowStartingWithTheTextInTheSortColumn)
{
    // The cell texts are upper-cased but the text searched for is not, so callers must pass upper
    // case: "AB" finds "abc" in row 1, while "ab" can never match. Only the start of a cell
    // counts, so in column 2 "cab" is passed over for "abcd" in row 3. With no fixed columns,
    // column 0 is searched, and "<i>Q</i>r" is compared as "QR". A result of -1 means no row.
    struct Case {
        const char* name;
        std::function<void(TZurIrovodUdav&)> setup;
        QString s;
        int row;
    } cases[] = {
        {"first normal column", [](TZurIrovodUdav&) {}, "AB", 1},
        {"upper-case text against upper-cased cells", [](TZurIrovodUdav&) {}, "ab", -1},
        {"sort column shown", [](TZurIrovodUdav& g) {
             // The sort column is used for the lookup only when it is shown; otherwise the first
             // normal column is taken.
             g.SortSettings().SetShow(true);
             g.SortSettings().SetColumn(2);
         }, "AB", 3},
        {"no sort column", [](TZurIrovodUdav& g) {
             g.SortSettings().SetShow(true);
             g.SortSettings().SetColumn(-1);
         }, "AB", -1},
        {"too few rows", [](TZurIrovodUdav& g) { g.SetRowCount(1); }, "AB", -1},
        {"markup stripped", [](TZurIrovodUdav& g) { g.SetFixedCols(0); g.SetCells(0, 2, "<i>Q</i>r"); }, "QR", 2},
    };
    for (const Case& c : cases) {
        RecGrid g;
        fill(g);
        c.setup(g);
        EXPECT_EQ(g.Search(c.s), c.row) << c.name;
    }
}

// ---- Highlight markup (written into the cell texts and taken out again)

QString shown(TZurIrovodUdav& g, int c, int r)
{
    return g.Cells(c, r);
}

TEST(GridHighlight, MarksOccurrencesInNormalCellsAndRemovesThemAgain)
{
    RecGrid g;
    fill(g);
    // This cell holds both a match and a character that needs escaping. Marking turns the text
    // into markup, so "&" becomes "&amp;", and removing the marks has to turn it back.
    g.SetCells(2, 2, "a & ab");
    // This cell holds entities but no "ab". It must pass through both calls unchanged, because
    // unescaping every cell on removal would turn it into "<kept>".
    g.SetCells(1, 2, "&lt;kept&gt;");
    g.HilightInGrid(false, false, "ab");
    EXPECT_EQ(shown(g, 1, 1), "<hi>ab</hi>c");
    EXPECT_EQ(shown(g, 1, 4), "<hi>AB</hi>");
    EXPECT_EQ(shown(g, 2, 2), "a &amp; <hi>ab</hi>");
    EXPECT_EQ(shown(g, 0, 1), "1");
    EXPECT_EQ(shown(g, 1, 0), "Name") << "fixed cells stay";
    EXPECT_EQ(g.Cells(1, 1), "<hi>ab</hi>c") << "the stored text carries the markup";
    EXPECT_EQ(g.Cells(2, 2), "a &amp; <hi>ab</hi>");
    g.UnHilightInGrid(false);
    EXPECT_EQ(shown(g, 1, 1), "abc");
    EXPECT_EQ(shown(g, 1, 4), "AB");
    EXPECT_EQ(shown(g, 2, 2), "a & ab");
    EXPECT_EQ(g.Cells(1, 2), "&lt;kept&gt;") << "a cell without the markup keeps its entities";
}

TEST(GridHighlight, ColumnAndCaseLimitTheMarkup)
{
    RecGrid g;
    fill(g);
    // With case and limited to column 3, only (3,4) qualifies: (3,1) differs in case, and (1,1)
    // holds the same "abc" but in another column.
    g.HilightInCol(false, true, 3, "abc");
    EXPECT_EQ(shown(g, 3, 1), "ABC");
    EXPECT_EQ(shown(g, 3, 4), "<hi>abc</hi>");
    EXPECT_EQ(shown(g, 1, 1), "abc");
    g.UnHilightInCol(false, 3);
    EXPECT_EQ(shown(g, 3, 4), "abc");
    g.HilightInGrid(false, false, "");
    EXPECT_EQ(shown(g, 1, 1), "abc") << "an empty text marks nothing";
}

}  // namespace
