// Per-cell query hooks: each hook's own rule, then its event, which sees the rule's answer and has the last
// word; the default properties of a new cell, the cell font, and the header filter list.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_text.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// A grid whose cells can carry a graphic kind (the cell graphics come later).
class KindGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    // Keyed by column, then row. A test plants a kind here to steer the hooks that ask
    // GetCellType.
    std::map<std::pair<int, int>, TCellType> kinds;
    TCellType GetCellType(int ACol, int ARow) override
    {
        // Uses find and not the index operator, which would add an entry for each cell asked
        // about. Cells without a planted kind keep the grid's own answer.
        auto it = kinds.find({ACol, ARow});
        return it == kinds.end() ? TZurIrovodUdav::GetCellType(ACol, ARow) : it->second;
    }
};

// ---------------------------------------------------------------------------------------------------------
// Colours and borders

TEST(AdvGridHooks, ActiveCellShowHighlightsOnlyTheHeadersOfTheCurrentCell)
{
    TZurIrovodUdav g;
    g.SetActiveCellShow(true);
    g.SetActiveCellColor(clRed);
    // The current cell is (3, 5), so the lit cells are its row header (0, 5) and its column header
    // (3, 0). The cases also cover neighbours of both and the current cell itself, which stays
    // unlit.
    g.SetRow(5);
    g.SetCol(3);
    struct Case {
        int col, row;
        bool lit;
    } cases[] = {{0, 5, true}, {3, 0, true}, {0, 4, false}, {3, 1, false}, {2, 0, false}, {1, 5, false}, {3, 5, false}};
    for (const Case& c : cases) {
        // The hook writes into the brush and font it is given, so each case needs new ones;
        // otherwise a lit case would colour the next.
        TBrush brush;
        brush.SetColor(clWhite);
        TFont font;
        g.DoGetCellColor(c.col, c.row, {}, &brush, &font);
        EXPECT_EQ(brush.Color() == clRed, c.lit) << c.col << "," << c.row;
        EXPECT_EQ(font.Style().Contains(fsBold), c.lit) << c.col << "," << c.row;
    }
    g.SetFixedRows(0);
    TBrush brush;
    brush.SetColor(clWhite);
    // Cell (3, 0) is now an ordinary data cell. The null font shows that the caller may leave the
    // font out.
    g.DoGetCellColor(3, 0, {}, &brush, nullptr);
    EXPECT_EQ(brush.Color(), clWhite) << "without fixed rows no header row is lit";
}

TEST(AdvGridHooks, CellPropertiesColourPlainCellsButNotCheckBoxes)
{
    KindGrid g;
    // Asking for a cell's properties creates them if there are none. The pointer is used to change
    // them in place, and nothing has to be written back.
    TCellProperties* p = g.GetCellProperties(2, 2);
    p->SetBrushColor(clYellow);
    p->SetFontColor(clBlue);
    p->SetFontStyle({fsItalic});
    p->SetFontSize(14);
    p->SetFontName("Courier");
    TBrush brush;
    brush.SetColor(clWhite);
    TFont font;
    g.DoGetCellColor(2, 2, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clYellow);
    EXPECT_EQ(font.Color(), clBlue);
    EXPECT_TRUE(font.Style().Contains(fsItalic));
    EXPECT_EQ(font.Size(), 14);
    EXPECT_EQ(font.Name(), "Courier");

    g.kinds[{2, 2}] = ctCheckBox;
    // The first call left the brush yellow, so it is reset; otherwise the check for white would
    // fail whatever the hook does. The second font is new for a like reason: its blue must come
    // from the second call.
    brush.SetColor(clWhite);
    TFont font2;
    g.DoGetCellColor(2, 2, {}, &brush, &font2);
    EXPECT_EQ(brush.Color(), clWhite) << "a check-box cell keeps the painter's brush";
    EXPECT_EQ(font2.Color(), clBlue) << "but takes the font colour";
}

TEST(AdvGridHooks, UnsetPropertyValuesKeepWhatThePainterPassed)
{
    TZurIrovodUdav g;
    TCellProperties* p = g.GetCellProperties(1, 1);
    // New properties start with the look of the grid, so each value has to be set to its "not set"
    // form by hand: clNone for the colours, an empty style, size 0 and an empty name.
    p->SetBrushColor(clNone);
    p->SetFontColor(clNone);
    p->SetFontStyle({});
    p->SetFontSize(0);
    p->SetFontName("");
    TBrush brush;
    brush.SetColor(clAqua);
    TFont font;
    font.SetName("Keep");
    font.SetColor(clMaroon);
    font.SetStyle({fsUnderline});
    font.SetSize(9);
    g.DoGetCellColor(1, 1, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clAqua);
    EXPECT_EQ(font.Name(), "Keep");
    EXPECT_EQ(font.Color(), clMaroon);
    EXPECT_TRUE(font.Style().Contains(fsUnderline));
    EXPECT_EQ(font.Size(), 9);
}

TEST(AdvGridHooks, ColourEventComesLastWithRowFirst)
{
    TZurIrovodUdav g;
    g.GetCellProperties(2, 3)->SetBrushColor(clYellow);
    std::vector<TColor> seen;
    // The event takes the row first, while DoGetCellColor takes the column first. The uneven cell
    // (2, 3) would reveal swapped arguments.
    g.OnGetCellColor = [&](TObject*, int ARow, int ACol, TGridDrawState, TBrush* b, TFont*) {
        EXPECT_EQ(ARow, 3);
        EXPECT_EQ(ACol, 2);
        seen.push_back(b->Color());
        b->SetColor(clLime);
    };
    TBrush brush;
    g.DoGetCellColor(2, 3, {}, &brush, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    // The event is handed the brush after the cell's own yellow was applied, and what it sets then
    // stands.
    EXPECT_EQ(seen[0], clYellow);
    EXPECT_EQ(brush.Color(), clLime);
}

TEST(AdvGridHooks, ColourHookAcceptsCellsOutsideTheGrid)
{
    TZurIrovodUdav g;
    TBrush brush;
    brush.SetColor(clWhite);
    TFont font;
    g.DoGetCellColor(-1, 500, {}, &brush, &font);
    // Here the brush and font are null as well, so the hook may not write through them without
    // checking. Both calls are expected to return without an error.
    g.DoGetCellColor(99, -7, {}, nullptr, nullptr);
    EXPECT_EQ(brush.Color(), clWhite);
}

TEST(AdvGridHooks, GroupHeaderAndSummaryRowsGetTheirLinesBeforeTheEvent)
{
    KindGrid g;
    // The kind of the cell in column 0 decides for the whole row: the node makes row 2 a group
    // header and the summary makes row 6 a summary row.
    g.kinds[{0, 2}] = ctNode;
    g.kinds[{0, 6}] = ctSummary;
    g.Grouping().SetHeaderUnderline(true);
    g.Grouping().SetHeaderLineColor(clRed);
    g.Grouping().SetHeaderLineWidth(3);
    g.Grouping().SetSummaryLine(true);
    g.Grouping().SetSummaryLineColor(clGreen);
    g.Grouping().SetSummaryLineWidth(4);
    struct Case {
        int col, row;
        TCellBorders borders;
        TColor pen;
        int width;
    } cases[] = {
        {1, 2, {cbBottom}, clRed, 3},
        {0, 2, {cbLeft}, clBlack, 1},  // column 0 is left alone
        {3, 6, {cbTop}, clGreen, 4},
        {3, 4, {cbLeft}, clBlack, 1},
    };
    for (const Case& c : cases) {
        TPen pen;
        // The borders start as left, and a header row ends with bottom alone, so the rule replaces
        // what was passed in and does not add to it. Cells the rule does not touch keep the left
        // border and the default pen.
        TCellBorders b{cbLeft};
        g.DoGetCellBorder(c.col, c.row, &pen, b);
        EXPECT_TRUE(b == c.borders) << c.col << "," << c.row;
        EXPECT_EQ(pen.Color(), c.pen) << c.col << "," << c.row;
        EXPECT_EQ(pen.Width(), c.width) << c.col << "," << c.row;
    }
    TCellBorders seen;
    g.OnGetCellBorder = [&](TObject*, int, int, TPen*, TCellBorders& b) {
        seen = b;
        b = TCellBorders{cbRight};
    };
    TPen pen;
    TCellBorders b;
    g.DoGetCellBorder(1, 2, &pen, b);
    // The event saw the rule's bottom border and replaced it, so the caller gets the event's right
    // border.
    EXPECT_TRUE(seen == TCellBorders{cbBottom});
    EXPECT_TRUE(b == TCellBorders{cbRight});
}

TEST(AdvGridHooks, HotmailRowSelectCentresColumnZeroBeforeTheEvent)
{
    TZurIrovodUdav g;
    // This setting turns column 0 into row check boxes, as the cell type at the end of the test
    // confirms. The centring belongs to that column alone.
    g.MouseActions().SetHotmailRowSelect(true);
    TAlignment h = taRightJustify;
    TVAlignment v = vtaBottom;
    g.DoGetAlignment(0, 4, h, v);
    EXPECT_EQ(h, taCenter);
    // Reset so that column 1 starts from the same alignment; it still held the centre from column
    // 0.
    h = taRightJustify;
    g.DoGetAlignment(1, 4, h, v);
    EXPECT_EQ(h, taRightJustify);
    TAlignment seen = taLeftJustify;
    g.OnGetAlignment = [&](TObject*, int ARow, int ACol, TAlignment& H, TVAlignment& V) {
        EXPECT_EQ(ARow, 4);
        EXPECT_EQ(ACol, 0);
        seen = H;
        V = vtaCenter;
    };
    g.DoGetAlignment(0, 4, h, v);
    // The alignment went in as right and reached the event as centre, so the rule ran before it.
    EXPECT_EQ(seen, taCenter);
    EXPECT_EQ(v, vtaCenter);
    EXPECT_EQ(g.GetCellType(0, 4), ctRowCheckBox);
}

// ---------------------------------------------------------------------------------------------------------
// Fixed, editable, editor kinds

TEST(AdvGridHooks, FixedCellRuleAndItsEventThatCanOnlyFix)
{
    TZurIrovodUdav g;
    g.SetFixedCols(2);
    std::vector<std::pair<int, int>> asked;
    g.OnIsFixedCell = [&](TObject*, int ARow, int ACol, bool& IsFixed) {
        asked.push_back({ACol, ARow});
        // The handler can turn the flag on but never turns it off, and it is not consulted for a
        // cell that is already fixed.
        if (ACol == 4) IsFixed = true;
    };
    struct Case {
        int col, row;
        bool in, out;
    } cases[] = {
        {1, 5, false, true},  {3, 0, false, true}, {3, 5, false, false},
        {4, 5, false, true},  {3, 5, true, true},
    };
    // With two fixed columns, (1, 5) is fixed by its column and (3, 0) by the head row. The last
    // case arrives already marked as fixed and stays so. That leaves (3, 5) and (4, 5) for the
    // event.
    for (const Case& c : cases) {
        bool f = c.in;
        g.DoIsFixedCell(c.col, c.row, f);
        EXPECT_EQ(f, c.out) << c.col << "," << c.row;
    }
    // Only the cells that were not fixed by the counts were offered to the event.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(3, 5));
    EXPECT_EQ(asked[1], std::make_pair(4, 5));
}

TEST(AdvGridHooks, FixedRowAlwaysKeepsTheHeadRowsFixedWhenOnlyTheyRemain)
{
    TZurIrovodUdav g;
    g.SetFixedRowAlways(true);
    g.SetFixedRows(2);
    g.SetRowCount(2);
    bool f = false;
    // Both rows of the grid are head rows and no data row is left. Row 1 has to answer as fixed by
    // the wanted count of two, not by the count the library shows.
    g.DoIsFixedCell(3, 1, f);
    EXPECT_TRUE(f) << "row 1 is a kept head row although the library shows one fixed row";
}

TEST(AdvGridHooks, IsFixedCoversFooterRowsAndRightColumns)
{
    TZurIrovodUdav g;
    g.SetFixedFooters(1);
    g.SetFixedRightCols(1);
    // A new grid has 5 columns and 10 rows, so row 9 is the footer and column 4 the fixed right
    // column. The last two checks cover an ordinary cell and the usual fixed column on the left.
    EXPECT_TRUE(g.IsFixed(2, 9));
    EXPECT_TRUE(g.IsFixed(4, 5));
    EXPECT_FALSE(g.IsFixed(2, 5));
    EXPECT_TRUE(g.IsFixed(0, 5));
}

TEST(AdvGridHooks, QueryCellEditableAppliesPropertiesEditingAndTheEvent)
{
    TZurIrovodUdav g;
    g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goEditing});
    g.GetCellProperties(2, 2)->SetReadOnly(true);
    // The result is dropped on purpose: the call is there to give (3, 3) properties. The rule
    // about editing applies to cells that have them, which is why (4, 4) below stays editable with
    // editing off.
    g.GetCellProperties(3, 3);
    struct Case {
        int col, row;
        bool editing, expected;
    } cases[] = {
        {2, 2, true, false},   // read-only
        {3, 3, true, true},    // properties, editable
        {3, 3, false, false},  // editing off
        {4, 4, false, true},   // no properties: the rule leaves it
    };
    for (const Case& c : cases) {
        Grids::TGridOptions o = g.Options();
        // Options are read as a copy, changed and set back. Every case sets the flag one way or
        // the other, so the order of the cases does not matter.
        if (c.editing) o.Include(Grids::goEditing); else o.Exclude(Grids::goEditing);
        g.SetOptions(o);
        bool e = true;
        g.QueryCellEditable(c.col, c.row, e);
        EXPECT_EQ(e, c.expected) << c.col << "," << c.row;
    }
    // The last case left goEditing off, and with it off (3, 3) was refused above. The new setting
    // alone now makes it editable.
    g.MouseActions().SetRangeSelectAndEdit(true);
    bool e = true;
    g.QueryCellEditable(3, 3, e);
    EXPECT_TRUE(e) << "range-select-and-edit counts as editing";
}

TEST(AdvGridHooks, MergedCellAsksTheEventForItsBaseCell)
{
    TZurIrovodUdav g;
    g.MergeCells(1, 2, 3, 2);
    std::vector<std::pair<int, int>> asked;
    g.OnCanEditCell = [&](TObject*, int ARow, int ACol, bool& CanEdit) {
        asked.push_back({ACol, ARow});
        CanEdit = false;
    };
    bool e = true;
    // The block starts at (1, 2) and spans three columns and two rows, so (3, 3) is its last cell.
    // The event must be asked once, for the first cell, and its answer counts for the whole block.
    g.QueryCellEditable(3, 3, e);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(1, 2));
    EXPECT_FALSE(e);
}

// Any cell left of the last real column is the program's to answer, also one outside the rows; a column beyond
// the last has no cell to ask about and is editable.
TEST(AdvGridHooks, CellsOutsideTheRowsAreAskedAndColumnsBeyondTheLastAreEditable)
{
    TZurIrovodUdav g;
    std::vector<std::pair<int, int>> asked;
    g.OnCanEditCell = [&](TObject*, int ARow, int ACol, bool& CanEdit) {
        asked.emplace_back(ACol, ARow);
        // True just for the row past the end, so the result shows that the handler's answer was
        // used and not a fixed one.
        CanEdit = ARow == 10;
    };
    const struct {
        int c, r;
        bool editable, isAsked;
    } cells[] = {{5, 1, true, false}, {500, 1, true, false}, {1, 10, true, true}, {1, -1, false, true},
                 {-1, 1, false, true}};
    for (const auto& k : cells) {
        // Each cell is asked with the flag on and off at the start, because the answer must not
        // depend on what the caller passed in. Column 5 is the first past the last column and
        // gives true either way, without the event.
        for (bool in : {true, false}) {
            asked.clear();
            bool e = in;
            g.QueryCellEditable(k.c, k.r, e);
            EXPECT_EQ(e, k.editable) << k.c << "," << k.r << " asked with " << in;
            if (k.isAsked)
                EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{k.c, k.r}})) << k.c << "," << k.r;
            else
                EXPECT_TRUE(asked.empty()) << k.c << "," << k.r;
        }
    }
}

TEST(AdvGridHooks, NoEditorCellAsksTheEditorEventFromNormal)
{
    TZurIrovodUdav g;
    EXPECT_FALSE(g.IsNoEditorCell(1, 1));
    // Starts with a value other than edNormal, so the later check proves that the event was handed
    // edNormal.
    TEditorType seen = edComboList;
    g.OnGetEditorType = [&](TObject*, int ACol, int, TEditorType& e) {
        seen = e;
        if (ACol == 2) e = edNone;
    };
    EXPECT_TRUE(g.IsNoEditorCell(2, 1));
    EXPECT_EQ(seen, edNormal);
    EXPECT_FALSE(g.IsNoEditorCell(3, 1));
}

TEST(AdvGridHooks, ComboAndSpinButtons)
{
    TZurIrovodUdav g;
    // This event takes the column first. Column 1 gets a combo box and column 2 a spin edit; the
    // others keep the type they had.
    g.OnGetEditorType = [](TObject*, int ACol, int, TEditorType& e) {
        if (ACol == 1) e = edComboList;
        if (ACol == 2) e = edFloatSpinEdit;
    };
    EXPECT_FALSE(g.DoHasComboBox(1, 1)) << "buttons only with DropDownAlwaysVisible";
    g.ControlLook().SetDropDownAlwaysVisible(true);
    g.ControlLook().SetSpinButtonsAlwaysVisible(true);
    EXPECT_TRUE(g.DoHasComboBox(1, 1));
    // Row 0 is fixed. Combo buttons appear there all the same, while the spin button of column 2
    // is refused in row 0 below.
    EXPECT_TRUE(g.DoHasComboBox(1, 0)) << "no fixed-cell restriction for combos";
    EXPECT_FALSE(g.DoHasComboBox(2, 1));
    EXPECT_TRUE(g.DoHasSpinEdit(2, 1));
    EXPECT_FALSE(g.DoHasSpinEdit(2, 0));
    EXPECT_FALSE(g.DoHasSpinEdit(1, 1));

    // From here on the editor type no longer decides: column 1 is still edComboList but the
    // handler answers false for it.
    g.OnHasComboBox = [](TObject*, int ACol, int, bool& h) { h = ACol == 3; };
    g.OnHasSpinEdit = [](TObject*, int, int, bool& h) { h = true; };
    EXPECT_FALSE(g.DoHasComboBox(1, 1)) << "the event alone decides";
    EXPECT_TRUE(g.DoHasComboBox(3, 0));
    EXPECT_TRUE(g.DoHasSpinEdit(3, 3));
    // The handler says yes to each cell, so the refusal can come only from the fixed cell rule,
    // which is applied on top of the event.
    EXPECT_FALSE(g.DoHasSpinEdit(0, 3)) << "never for fixed cells, whatever the event says";
    EXPECT_FALSE(g.DoHasSpinEdit(3, 0));
}

TEST(AdvGridHooks, CheckTextsStartFromTheGridValues)
{
    TZurIrovodUdav g;
    QString v = "x";
    g.DoGetCheckTrue(1, 1, v);
    EXPECT_EQ(v, "Y");
    g.DoGetCheckFalse(1, 1, v);
    EXPECT_EQ(v, "N");
    g.OnGetCheckTrue = [](TObject*, int c, int, QString& s) { s += QString::number(c); };
    g.OnGetCheckFalse = [](TObject*, int, int r, QString& s) { s += QString::number(r); };
    // The variable still holds "N" from the call before. The result "Y2" shows that the hook first
    // replaces it with the grid's own text, and that the event then adds to that.
    g.DoGetCheckTrue(2, 5, v);
    EXPECT_EQ(v, "Y2");
    g.DoGetCheckFalse(2, 5, v);
    EXPECT_EQ(v, "N5");
}

// ---------------------------------------------------------------------------------------------------------
// Filter list, hints, cursor, simple events

TEST(AdvGridHooks, AutomaticFilterListIsSortedUniqueWithQuotedTwoWordTexts)
{
    TZurIrovodUdav g;
    g.SetRowCount(4);
    g.SetFilterDropDownAuto(true);
    g.SetCells(1, 1, "a");
    // The blanks at both ends are trimmed, and the blank inside makes the entry a quoted pair, two
    // words="two words". The text "a" occurs in two rows but is listed once.
    g.SetCells(1, 2, " two words ");
    g.SetCells(1, 3, "a");
    EXPECT_TRUE(g.DoGetColumnFilter(1));
    const QStringList expected{"(All)", "a", "two words=\"two words\""};
    EXPECT_EQ(g.FilterList().Items(), expected);
}

TEST(AdvGridHooks, FilterListRules)
{
    TZurIrovodUdav g;
    g.SetRowCount(5);
    g.SetCells(0, 1, "f");
    g.SetCells(2, 1, "b");
    g.SetCells(2, 2, "A");
    // Differs from row 2 only in case, so it adds no entry and the spelling met first, "A", stays.
    g.SetCells(2, 3, "a");
    g.SetCells(2, 4, "footer");
    EXPECT_FALSE(g.DoGetColumnFilter(2)) << "nothing without FilterDropDownAuto";

    g.SetFilterDropDownAuto(true);
    g.SetFixedFooters(1);
    // An empty text removes the leading entry, which is "(All)" by default, so the list below
    // holds cell texts alone.
    g.SetFilterDropDownClear("");
    EXPECT_TRUE(g.DoGetColumnFilter(2));
    EXPECT_EQ(g.FilterList().Items(), (QStringList{"A", "b"})) << "case folded once, footer row left out";

    EXPECT_FALSE(g.DoGetColumnFilter(0)) << "fixed column";
    g.SetFilterDropDownColumns(fdAll);
    EXPECT_TRUE(g.DoGetColumnFilter(0));
    // A column outside the grid raises an error here, unlike the colour hook, which accepts one.
    EXPECT_THROW(g.DoGetColumnFilter(40), EAdvGridError);

    int asked = -1;
    // The handler empties the list that the automatic filling has just made. The hook then answers
    // false, since its result tells whether there is anything to show.
    g.OnGetColumnFilter = [&](TObject*, int Column, TStringList& l) {
        asked = Column;
        l.Clear();
    };
    EXPECT_FALSE(g.DoGetColumnFilter(2));
    EXPECT_EQ(asked, 2);
    // With the automatic list off, the handler alone adds an entry, and that is enough for a true
    // result.
    g.SetFilterDropDownAuto(false);
    g.OnGetColumnFilter = [](TObject*, int, TStringList& l) { l.Add("x"); };
    EXPECT_TRUE(g.DoGetColumnFilter(3)) << "the event fills the list on its own";
}

TEST(AdvGridHooks, AutomaticFilterListAddsTheTextsOfHiddenRowsUnlessIncremental)
{
    TZurIrovodUdav g;
    g.SetRowCount(9);
    g.SetFilterDropDownAuto(true);
    g.SetFilterDropDownClear("");
    // Indexed by real row, with the header in row 0. "red" comes twice and "green" in two
    // spellings, to test that texts are merged regardless of case.
    const char* texts[] = {"hdr", "red", "green", "blue", " new york ", "red", "Green", "cyan", "pink"};
    for (int r = 0; r < 9; ++r) g.SetCells(1, r, texts[r]);
    g.HideRows(3, 4);  // by hand: "blue", " new york "
    TIntList filtered(0, 0);
    // Once rows 3 and 4 are hidden the display runs 0, 1, 2, 5, 6, 7, 8, so position 5 is real row
    // 7.
    filtered.Insert(0, 5);  // as a filter level: displayed 5 is real 7, "cyan"
    g.HideRowList(filtered);
    ASSERT_EQ(g.NumHiddenRows(), 3);
    // Upper case marks the origin of each entry: shown rows pass through this handler, while
    // hidden rows are taken as stored. "RED" therefore comes from a shown row and "blue" from a
    // hidden one.
    g.OnGetDisplText = [](TObject*, int, int, QString& v) { v = v.toUpper(); };

    struct Case {
        bool incremental;
        QStringList expected;
    };
    const Case cases[] = {
        // Shown rows through the display hook, hidden rows as stored, trimmed, quoted with a blank, each
        // text once whatever its case.
        {false, {"blue", "cyan", "GREEN", "new york=\"new york\"", "PINK", "RED"}},
        {true, {"GREEN", "PINK", "RED"}},
    };
    for (const Case& k : cases) {
        // With incremental filtering the three hidden rows add nothing, which leaves the texts of
        // the shown rows. The lists are sorted without regard to case, so "blue" stands before
        // "GREEN".
        g.SetFilterIncremental(k.incremental);
        EXPECT_TRUE(g.DoGetColumnFilter(1));
        EXPECT_EQ(g.FilterList().Items(), k.expected) << "incremental " << k.incremental;
    }

    g.SetFilterIncremental(false);
    g.SetFilterDropDownAuto(false);
    EXPECT_FALSE(g.DoGetColumnFilter(1)) << "hidden rows are only added to an automatic list";
}

TEST(AdvGridHooks, GridHintThenWideHint)
{
    TZurIrovodUdav g;
    QString hint = "start";
    // The handler appends, so each result shows both what it was given and the order of its
    // arguments: cell (2, 7) arrives as row 7, column 2.
    g.OnGridHint = [](TObject*, int ARow, int ACol, QString& h) { h += QStringLiteral(" %1/%2").arg(ARow).arg(ACol); };
    g.DoGridHint(2, 7, hint);
    EXPECT_EQ(hint, "start 7/2");
    g.OnGridWideHint = [](TObject*, int, int, QString&) {};
    g.DoGridHint(2, 7, hint);
    EXPECT_EQ(hint, "start 7/2 7/2") << "an empty wide hint leaves the hint";
    // A wide hint that is not empty replaces the ordinary one altogether. It is carried in the
    // same string in encoded form, with a leading mark, and has to be decoded before it can be
    // compared.
    g.OnGridWideHint = [](TObject*, int, int, QString& w) { w = QString::fromUtf8("Ω1"); };
    g.DoGridHint(2, 7, hint);
    EXPECT_TRUE(hint.startsWith("|\\"));
    EXPECT_EQ(DecodeWideCellText(hint), QString::fromUtf8("Ω1"));
}

TEST(AdvGridHooks, CellCursorIsSetAtOnceFromTheEvent)
{
    TZurIrovodUdav g;
    g.setCursor(Qt::IBeamCursor);
    g.DoGetCellCursor(1, 1, 5, 5);
    EXPECT_EQ(g.cursor().shape(), Qt::IBeamCursor) << "nothing without the event";
    // No handler would be handed 99, so the check for crDefault proves that the event ran. It also
    // shows that the event starts from the default and not from the I-beam set on the grid.
    TCursor start = 99;
    g.OnGetCellCursor = [&](TObject*, int, int, int, int, TCursor& c) {
        start = c;
        c = crHandPoint;
    };
    g.DoGetCellCursor(1, 1, 5, 5);
    EXPECT_EQ(start, crDefault);
    EXPECT_EQ(g.cursor().shape(), Qt::PointingHandCursor);
}

TEST(AdvGridHooks, PlainEventHooksPassTheirArgumentsInTheirOrder)
{
    TZurIrovodUdav g;
    QStringList log;
    g.OnButtonClick = [&](TObject*, int c, int r) { log << QStringLiteral("button %1,%2").arg(c).arg(r); };
    g.OnExpandClick = [&](TObject*, int c, int r, bool e) { log << QStringLiteral("expand %1,%2,%3").arg(c).arg(r).arg(int(e)); };
    // The events differ in argument order: the button events take the column first, the combo
    // events the row first. The log keeps each in the order received, and the unequal numbers make
    // a swap visible.
    g.OnComboCloseUp = [&](TObject*, int r, int c) { log << QStringLiteral("closeup r%1 c%2").arg(r).arg(c); };
    g.OnComboDropDown = [&](TObject*, int r, int c) { log << QStringLiteral("dropdown r%1 c%2").arg(r).arg(c); };
    g.OnSearchFooterAction = [&](TObject*, const QString& v, int c, int r, TSearchAction a) {
        log << QStringLiteral("search %1 %2,%3 %4").arg(v).arg(c).arg(r).arg(int(a));
    };
    g.OnIsPasswordCell = [&](TObject*, int r, int c, bool& p) { p = r == 2 && c == 1; };
    g.OnGetWordWrap = [&](TObject*, int c, int r, bool& w) { w = c == 1 && r == 2; };
    g.OnGetFormat = [&](TObject*, int c, TSortStyle& s, QString& p, QString&) {
        s = ssNumeric;
        p = QString::number(c);
    };
    g.DoButtonClick(1, 2);
    g.DoExpandClick(1, 2, true);
    g.DoComboCloseUp(2, 1);
    g.DoComboDropDown(2, 1);
    g.DoSearchFooterAction("x", 1, 2, saFindNext);
    g.SetRow(2);
    g.SetCol(3);
    // No cell is passed here, so the click is reported for the current cell, column 3 and row 2.
    // This gives the last log entry.
    g.GridButtonClick(nullptr);
    EXPECT_EQ(log, (QStringList{"button 1,2", "expand 1,2,1", "closeup r2 c1", "dropdown r2 c1", "search x 1,2 2",
                                "button 3,2"}));
    bool pw = false;
    // The hook takes the column first and the event the row first; the handler answers true just
    // for row 2 and column 1, so swapped arguments would fail.
    g.DoIsPasswordCell(1, 2, pw);
    EXPECT_TRUE(pw);
    bool ww = false;
    g.DoGetWordWrap(1, 2, ww);
    EXPECT_TRUE(ww);
    TSortStyle st = ssAutomatic;
    QString pre, suf;
    g.DoGetFormat(4, st, pre, suf);
    EXPECT_EQ(st, ssNumeric);
    EXPECT_EQ(pre, "4");

    // Printing asks its own events only, row first, with no rule of the grid's.
    g.GetCellProperties(2, 3)->SetBrushColor(clYellow);
    TBrush brush;
    brush.SetColor(clWhite);
    g.DoGetCellPrintColor(2, 3, {}, &brush, nullptr);
    EXPECT_EQ(brush.Color(), clWhite);
    // The colour is made from both indexes so that their order can be read back: row 3 and column
    // 2 give 50, while swapped ones would give 35.
    g.OnGetCellPrintColor = [](TObject*, int r, int c, TGridDrawState, TBrush* b, TFont*) { b->SetColor(r * 16 + c); };
    g.DoGetCellPrintColor(2, 3, {}, &brush, nullptr);
    EXPECT_EQ(brush.Color(), TColor(3 * 16 + 2));
    g.OnGetCellPrintBorder = [](TObject*, int r, int c, TPen*, TCellBorders& b) {
        if (r == 3 && c == 2) b = TCellBorders{cbLeft, cbRight};
    };
    TPen pen;
    TCellBorders b;
    g.DoGetCellPrintBorder(2, 3, &pen, b);
    EXPECT_TRUE(b == (TCellBorders{cbLeft, cbRight}));
}

// ---------------------------------------------------------------------------------------------------------
// Default properties and the cell font

TEST(AdvGridHooks, NewCellPropertiesTakeTheGridLookWithoutBrushForFixedCells)
{
    TZurIrovodUdav g;
    // The look is set before any properties are asked for, because it is taken over when they are
    // created.
    g.SetColor(clYellow);
    g.SetDefaultAlignment(taRightJustify);
    g.SetVAlignment(vtaCenter);
    TCellProperties* data = g.GetCellProperties(2, 2);
    EXPECT_EQ(data->BrushColor(), clYellow);
    EXPECT_EQ(data->Alignment(), taRightJustify);
    EXPECT_EQ(data->VAlignment(), vtaCenter);
    // A fixed cell gets no brush of its own, so that the grid's yellow does not cover the colour
    // of the fixed cells.
    TCellProperties* fixed = g.GetCellProperties(0, 2);
    EXPECT_EQ(fixed->BrushColor(), clNone);
    // Checked on a cell not asked for before, since (2, 2) already has its properties with the
    // yellow brush.
    g.Bands().SetActive(true);
    EXPECT_EQ(g.GetCellProperties(3, 3)->BrushColor(), clNone) << "bands colour the rows instead";
}

TEST(AdvGridHooks, NewCellPropertiesOfAHeaderCellTakeTheFixedFont)
{
    TZurIrovodUdav g;
    TFont normal = g.Font();
    normal.SetName("Courier");
    normal.SetSize(12);
    g.SetFont(normal);
    TFont fixed = g.FixedFont();
    fixed.SetName("Tahoma");
    fixed.SetSize(8);
    g.SetFixedFont(fixed);
    // Colouring a header cell before its properties are asked for must not leave it with the font
    // of the data cells.
    g.SetColors(2, 0, clYellow);
    TCellProperties* header = g.GetCellProperties(2, 0);
    EXPECT_EQ(header->FontName(), "Tahoma");
    EXPECT_EQ(header->FontSize(), 8);
    TCellProperties* data = g.GetCellProperties(2, 2);
    EXPECT_EQ(data->FontName(), "Courier");
    EXPECT_EQ(data->FontSize(), 12);
}

TEST(AdvGridHooks, DefaultPropertiesPassThroughTheHooks)
{
    TZurIrovodUdav g;
    // The handler writes through the font without a check, so creating properties has to hand the
    // hooks a real font as well as a brush.
    g.OnGetCellColor = [](TObject*, int, int ACol, TGridDrawState, TBrush* b, TFont* f) {
        if (ACol == 3) b->SetColor(clLime);
        f->SetColor(clRed);
    };
    g.OnGetAlignment = [](TObject*, int, int, TAlignment& h, TVAlignment&) { h = taCenter; };
    TCellProperties* p = g.GetCellProperties(3, 4);
    EXPECT_EQ(p->BrushColor(), clLime);
    EXPECT_EQ(p->Alignment(), taCenter);
    g.BackGround().SetDisplay(bdGradientHorz);
    // Column 3 would be coloured lime by the handler, as (3, 4) was. With a gradient background
    // the new properties get no brush all the same, so that the gradient stays visible behind the
    // cell.
    EXPECT_EQ(g.GetCellProperties(3, 5)->BrushColor(), clNone);
}

TEST(AdvGridHooks, CellFontIsTheGridFontOrTheSharedScratchFont)
{
    TZurIrovodUdav g;
    // Addresses are compared: without properties of its own a cell gives the grid's font object
    // itself, and so does a cell outside the grid.
    EXPECT_EQ(&g.GetCellFont(1, 1), &g.Font());
    EXPECT_EQ(&g.GetCellFont(-4, 100), &g.Font());
    TCellProperties* p = g.GetCellProperties(1, 1);
    p->SetFontName("Courier");
    p->SetFontSize(12);
    p->SetFontColor(clRed);
    p->SetFontStyle({fsBold});
    const TFont& f = g.GetCellFont(1, 1);
    EXPECT_NE(&f, &g.Font());
    EXPECT_EQ(f.Name(), "Courier");
    EXPECT_EQ(f.Size(), 12);
    EXPECT_EQ(f.Color(), clRed);
    EXPECT_TRUE(f.Style().Contains(fsBold));
    g.GetCellProperties(2, 2)->SetFontName("Arial");
    // The reference f now reads whatever was set for the last cell asked about. A caller that
    // needs two cell fonts at once has to copy the first before asking for the second.
    EXPECT_EQ(&g.GetCellFont(2, 2), &f) << "one scratch font for every cell";
}

}  // namespace
