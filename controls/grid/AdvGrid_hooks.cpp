// Per-cell query hooks: each applies the grid's own rule first and fires its event last, so the application
// has the final word. Also the default properties of a new cell, the cell font and the fixed-cell test.
#include "controls/grid/AdvGrid.h"

#include "controls/grid/AdvGrid_errors.h"

#include "controls/foundation/AdvUtil_text.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <set>

namespace {

// Case-insensitive order with duplicates folded, as a sorted string list compares.
struct TextLess {
    // The set keeps the spelling that was inserted first: "Oslo" followed by "OSLO" leaves only
    // "Oslo".
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

}  // namespace

// The event takes the row before the column, the method the column first. The events called in
// these hooks differ in this, so check the order for each one. Without a handler CanEdit stays as
// it came.
void TZurIrovodUdav::DoCanEditCell(int ACol, int ARow, bool& CanEdit)
{
    if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, CanEdit);
}

void TZurIrovodUdav::DoSearchFooterAction(const QString& Value, int ACol, int ARow, TSearchAction SearchAction)
{
    if (OnSearchFooterAction) OnSearchFooterAction(this, Value, ACol, ARow, SearchAction);
}

// The grid is the sender here and the cell is the caller's; GridButtonClick reports the current
// cell instead.
void TZurIrovodUdav::DoButtonClick(int ACol, int ARow)
{
    if (OnButtonClick) OnButtonClick(this, ACol, ARow);
}

void TZurIrovodUdav::DoExpandClick(int ACol, int ARow, bool Expanded)
{
    if (OnExpandClick) OnExpandClick(this, ACol, ARow, Expanded);
    // The height is asked for after the event, so it reflects what the handler did. The handler
    // may also have removed rows, which is why the range is tested only now.
    if (ARow >= 0 && ARow < RowCount()) SetRowHeights(ARow, GetExpandHeight(ACol, ARow, Expanded));
}

void TZurIrovodUdav::DoComboCloseUp(int ARow, int ACol)
{
    if (OnComboCloseUp) OnComboCloseUp(this, ARow, ACol);
}

void TZurIrovodUdav::DoComboDropDown(int ARow, int ACol)
{
    if (OnComboDropDown) OnComboDropDown(this, ARow, ACol);
}

void TZurIrovodUdav::DoGetCellCursor(int ACol, int ARow, int X, int Y)
{
    if (!OnGetCellCursor) return;
    // The handler starts from the grid's present cursor, so one that leaves the value alone shows
    // that cursor again. The choice is shown but not stored in mouse.FCursor.
    TCursor c = mouse.FCursor;
    OnGetCellCursor(this, ACol, ARow, X, Y, c);
    showCursor(c);
}

void TZurIrovodUdav::AllCellsChanged()
{
    CalcFooter(-1);
}

// The wide event comes second, and a non-empty answer replaces the hint entirely, whatever the
// first event set. It is encoded so that the one string can carry either kind of text.
void TZurIrovodUdav::DoGridHint(int ACol, int ARow, QString& Hint)
{
    if (OnGridHint) OnGridHint(this, ARow, ACol, Hint);
    if (!OnGridWideHint) return;
    QString wide;
    OnGridWideHint(this, ARow, ACol, wide);
    if (!wide.isEmpty()) Hint = EncodeWideCellText(wide);
}

// Colours are laid on in layers, each over the last: the highlight of the active cell's headers,
// the cell's own properties, then the event. Brush and font may each be null, and a handler gets
// them as they are.
void TZurIrovodUdav::DoGetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (look.FActiveCellShow) {
        // The current column is a displayed one, so the real ACol is converted before it is
        // compared.
        const int D = DisplColIndex(ACol);
        // Only the innermost fixed column is highlighted: with two fixed columns that is displayed
        // column 1. The same goes for the last fixed row above the current column.
        const bool rowHeader = ARow == Row() && FixedCols() > 0 && FixedCols() == D + 1;
        const bool colHeader = D == Col() && FixedRows() > 0 && FixedRows() == ARow + 1;
        if (rowHeader || colHeader) {
            if (AFont) AFont->Assign(FActiveCellFont);
            if (ABrush) ABrush->SetColor(look.FActiveCellColor);
        }
    }
    // Only cells inside the grid have properties; any other cell keeps what the painter passed.
    if (TCellProperties* p = HasCellProperties(ACol, ARow) ? GridObjects(ACol, ARow) : nullptr) {
        static const TCellTypes plain{ctIcon, ctNone, ctImageList, ctEmpty, ctImages, ctComment};
        // The brush colour is limited to the cell types listed above, while the font settings
        // below apply to every type.
        if (ABrush && plain.Contains(GetCellType(ACol, ARow)) && p->BrushColor() != clNone)
            ABrush->SetColor(p->BrushColor());
        if (AFont) {
            // clNone, an empty style, size 0 and an empty name each mean "not set" and keep the
            // font passed in. An empty style therefore cannot switch off bold that came from
            // there.
            if (p->FontColor() != clNone) AFont->SetColor(p->FontColor());
            if (!p->FontStyle().Empty()) AFont->SetStyle(p->FontStyle());
            if (p->FontSize() != 0) AFont->SetSize(p->FontSize());
            if (!p->FontName().isEmpty()) AFont->SetName(p->FontName());
        }
    }
    if (OnGetCellColor) OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TZurIrovodUdav::DoGetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (OnGetCellPrintColor) OnGetCellPrintColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TZurIrovodUdav::DoGetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    // Column 0 carries the type that makes a row a node or a summary, and it gets no line itself.
    // As that cell has one type, at most one of the two rules applies to a row.
    if (FGrouping.HeaderUnderline() && ACol > 0 && IsNode(ARow)) {
        // The set is replaced, not extended: borders passed in by the caller are dropped for such
        // a row. The event below can still put them back.
        Borders = TCellBorders{cbBottom};
        if (APen) {
            APen->SetColor(FGrouping.HeaderLineColor());
            APen->SetWidth(FGrouping.HeaderLineWidth());
        }
    }
    if (FGrouping.SummaryLine() && ACol > 0 && IsSummary(ARow)) {
        Borders = TCellBorders{cbTop};
        if (APen) {
            APen->SetColor(FGrouping.SummaryLineColor());
            APen->SetWidth(FGrouping.SummaryLineWidth());
        }
    }
    if (OnGetCellBorder) OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

void TZurIrovodUdav::DoGetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    if (OnGetCellPrintBorder) OnGetCellPrintBorder(this, ARow, ACol, APen, Borders);
}

void TZurIrovodUdav::DoGetAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    if (ACol == 0 && FMouseActions.HotmailRowSelect()) HAlign = taCenter;
    if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

void TZurIrovodUdav::DoGetFormat(int ACol, TSortStyle& AStyle, QString& Prefix, QString& Suffix)
{
    if (OnGetFormat) OnGetFormat(this, ACol, AStyle, Prefix, Suffix);
}

// Asks the same event as DoGetEditorType. DoHasSpinEdit comes through here and DoHasComboBox
// through the other, so a change to one usually concerns both.
void TZurIrovodUdav::QueryEditorType(int ACol, int ARow, TEditorType& EditorType)
{
    if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, EditorType);
}

void TZurIrovodUdav::DoGetEditorType(int ACol, int ARow, TEditorType& EditorType)
{
    if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, EditorType);
}

bool TZurIrovodUdav::IsNoEditorCell(int ACol, int ARow)
{
    if (!OnGetEditorType) return false;
    // Starts from edNormal, not from the grid's default editor, so the answer is true only when
    // the handler itself chooses edNone.
    TEditorType e = edNormal;
    OnGetEditorType(this, ACol, ARow, e);
    return e == edNone;
}

void TZurIrovodUdav::DoIsFixedCell(int ACol, int ARow, bool& IsFixed)
{
    if (!IsFixed) {
        // The first two tests cover a grid shrunk to its minimum: with FFixedRowsMin 1 and a
        // single row left, row 0 counts as fixed even if FixedRows() is 0. The last two are the
        // ordinary left and top areas.
        IsFixed = (dims.FFixedRowAlways && RowCount() == dims.FFixedRowsMin && ARow < dims.FFixedRowsMin) ||
                  (dims.FFixedColAlways && ColCount() == dims.FFixedColsMin && ACol < dims.FFixedColsMin) ||
                  ACol < FixedCols() || ARow < FixedRows();
    }
    // The event can make a cell fixed, never unfix one.
    if (!IsFixed && OnIsFixedCell) OnIsFixedCell(this, ARow, ACol, IsFixed);
}

void TZurIrovodUdav::QueryCellEditable(int ACol, int ARow, bool& CanEdit)
{
    // Any part of a merged cell is answered for by its base cell, both for the properties and for
    // the event.
    const QPoint B = BaseCell(ACol, ARow);
    if (CanEdit && HasCellProperties(B.x(), B.y())) {
        // A read-only cell or a grid without editing turns the answer to false only where the cell
        // has properties. The event is asked even after a refusal, so a handler can allow the cell
        // again.
        CanEdit = !GridObjects(B.x(), B.y())->ReadOnly();
        if (!Options().Contains(goEditing) && !editing.FEditDisable && !FMouseActions.RangeSelectAndEdit())
            CanEdit = false;
    }
    // A column beyond every real column has no cell to ask about; nothing there refuses it.
    if (B.x() < ColCount() + NumHiddenColumns())
        DoCanEditCell(B.x(), B.y(), CanEdit);
    else
        CanEdit = true;
}

void TZurIrovodUdav::DoIsPasswordCell(int ACol, int ARow, bool& IsPassword)
{
    if (OnIsPasswordCell) OnIsPasswordCell(this, ARow, ACol, IsPassword);
}

void TZurIrovodUdav::DoGetWordWrap(int ACol, int ARow, bool& WordWrap)
{
    if (OnGetWordWrap) OnGetWordWrap(this, ACol, ARow, WordWrap);
}

// With a handler its answer alone counts, starting from false. Otherwise a cell has a combo box
// only if drop-downs are always visible and its editor, the default one or the event's choice, is
// a combo type.
bool TZurIrovodUdav::DoHasComboBox(int ACol, int ARow)
{
    if (OnHasComboBox) {
        bool has = false;
        OnHasComboBox(this, ACol, ARow, has);
        return has;
    }
    if (!FControlLook.DropDownAlwaysVisible()) return false;
    TEditorType e = editing.FDefaultEditor;
    DoGetEditorType(ACol, ARow, e);
    return e == edComboEdit || e == edComboList;
}

bool TZurIrovodUdav::DoHasSpinEdit(int ACol, int ARow)
{
    // Fixed cells are ruled out before the event, so a handler cannot give them a spin edit.
    // DoHasComboBox has no such test.
    if (ACol < FixedCols() || ARow < FixedRows()) return false;
    if (OnHasSpinEdit) {
        bool has = false;
        OnHasSpinEdit(this, ACol, ARow, has);
        return has;
    }
    if (!FControlLook.SpinButtonsAlwaysVisible()) return false;
    TEditorType e = editing.FDefaultEditor;
    QueryEditorType(ACol, ARow, e);
    return e == edSpinEdit || e == edFloatSpinEdit || e == edTimeSpinEdit || e == edDateSpinEdit;
}

void TZurIrovodUdav::DoGetCheckTrue(int ACol, int ARow, QString& Value)
{
    // Whatever the caller passed in is overwritten; the handler sees the grid's own check text and
    // may replace it for this cell.
    Value = editing.FCheckTrue;
    if (OnGetCheckTrue) OnGetCheckTrue(this, ACol, ARow, Value);
}

void TZurIrovodUdav::DoGetCheckFalse(int ACol, int ARow, QString& Value)
{
    Value = editing.FCheckFalse;
    if (OnGetCheckFalse) OnGetCheckFalse(this, ACol, ARow, Value);
}

// Fills the header filter list of a column and tells whether it has one; whoever asks, painting included,
// finds the list filled.
bool TZurIrovodUdav::DoGetColumnFilter(int ACol)
{
    // One list serves all columns and holds the values of the column asked last. Clearing it first
    // also gives the handler an empty list when the automatic filling is off.
    filter.FFilterList.Clear();
    // Fixed columns get an automatic list only with fdAll. The column range is checked only inside
    // this branch; without automatic filling the event is asked for any column.
    if (filter.FFilterDropDownAuto && (ACol >= FixedCols() || filter.FFilterDropDownColumns == fdAll)) {
        if (ACol < 0 || ACol >= TotalColCount()) raiseInvalidColumn();
        std::set<QString, TextLess> values;
        auto add = [&values](const QString& raw) {
            const QString s = platform::Trim(raw);
            // A value with a space is stored as a name and a quoted value: New York becomes New
            // York="New York". Empty cells together add a single empty entry.
            values.insert(s.contains(u' ') ? s + u'=' + u'"' + s + u'"' : s);
        };
        // Footer rows hold no filter values: with 10 rows and one footer the last row read is 8.
        const int last = RowCount() - dims.FFixedFooters - 1;
        for (int r = FixedRows(); r <= last; ++r) add(GetCellEx(ACol, r));
        // Rows hidden by a filter or by hand still offer their values, so that a filter can be widened
        // again from the list; an incremental filter lists only what is shown.
        if (!filter.FFilterIncremental && NumHiddenRows() > 0) {
            // Hidden rows have no displayed index, so this loop runs over real rows and reads the
            // storage. Shown rows were added above and are skipped.
            const int total = TotalRowCount();
            for (int r = 0; r < total; ++r)
                if (IsHiddenRow(r)) add(StorageCells(ACol, r));
        }
        for (const QString& s : values) filter.FFilterList.Add(s);
        // Inserted after the sorted values, so it stands at the top whatever its text is.
        if (!filter.FFilterDropDownClear.isEmpty()) filter.FFilterList.Insert(0, filter.FFilterDropDownClear);
    }
    if (OnGetColumnFilter) OnGetColumnFilter(this, ACol, filter.FFilterList);
    // Counted after the event, which can fill an empty list or empty a full one and so decide
    // whether the column has a filter.
    return filter.FFilterList.Count() > 0;
}

void TZurIrovodUdav::GetDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                              TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                              TVAlignment& VAlign, bool& WordWrap,
                                              TCellGradientDirection& GradientDirection)
{
    // The cell's visual defaults are what the cell would be painted with now, unselected and on screen.
    TFont font = Font();
    TBrush brush;
    TGridDrawState state;
    GetVisualProperties(ACol, ARow, state, false, false, false, brush, ColorTo, MirrorColor, MirrorColorTo, font,
                        HAlign, VAlign, WordWrap, GradientDirection);
    // The new properties are in the cell already: their alignment is not yet the cell's.
    HAlign = dims.FDefaultAlignment;
    // The alignment found by GetVisualProperties is discarded: it starts again from the grid's
    // defaults, and only DoGetAlignment may change it.
    VAlign = look.FVAlignment;
    DoGetAlignment(ACol, ARow, HAlign, VAlign);
    // Colours that come from fixed cells, bands or a gradient background must not be stored with
    // the cell. DoGetCellColor skips clNone, so these go on showing through.
    if (IsFixed(ACol, ARow) || FBands.Active() || FBackGround.IsGradient() || state.Contains(gdSelected)) {
        brush.SetColor(clNone);
        ColorTo = clNone;
    }
    if (AFont) AFont->Assign(font);
    if (ABrush) ABrush->Assign(brush);
}

// A cell with properties is answered with the one shared font object, which the next such call
// overwrites. Copy the result if it has to last; without properties the grid's own font is
// returned.
const TFont& TZurIrovodUdav::GetCellFont(int i, int j)
{
    TCellProperties* p = HasCellProperties(i, j) ? GridObjects(i, j) : nullptr;
    if (!p) return Font();
    cf->SetName(p->FontName());
    cf->SetSize(p->FontSize());
    cf->SetStyle(p->FontStyle());
    cf->SetColor(p->FontColor());
    return *cf;
}

void TZurIrovodUdav::GridButtonClick(TObject* Sender)
{
    if (OnButtonClick) OnButtonClick(Sender ? Sender : this, Col(), Row());
}

// ACol is a displayed column. It goes to a real one to find the base cell and back again for the
// tests, so every part of a merged cell gives the same answer.
bool TZurIrovodUdav::IsFixed(int ACol, int ARow)
{
    const QPoint B = BaseCell(RealColIndex(ACol), ARow);
    // The base cell's column as a displayed one again.
    const int bc = RealToDisplCol(B.x());
    // Footers and right-hand fixed columns are counted from the end: with 10 rows and one footer,
    // row 9 is fixed. DoIsFixedCell knows only the top and left areas, so these return before it
    // and its event is not asked.
    if (B.y() >= RowCount() - dims.FFixedFooters || bc >= ColCount() - dims.FFixedRightCols) return true;
    bool fixed = false;
    DoIsFixedCell(bc, B.y(), fixed);
    return fixed;
}

// The type of the cell in column 0 decides for the whole row. A negative row, such as -1 for none,
// is simply no node, and no cell is looked up for it.
bool TZurIrovodUdav::IsNode(int ARow)
{
    return ARow >= 0 && GetCellType(0, ARow) == ctNode;
}

bool TZurIrovodUdav::IsSummary(int ARow)
{
    return ARow >= 0 && GetCellType(0, ARow) == ctSummary;
}
