// The column grid's per-cell steps: each applies the cell's column settings first, then (unless a step
// says otherwise) the grid's own rule and the application's event, which so has the last word.
// ACol is the real column (the item's index) in every step but DoIsFixedCell.
#include "controls/grid_edit/AdvCGrid.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_edit/AdvCGrid_errors.h"
#include "controls/grid_edit/AsgSpin.h"
#include "platform/Format.h"

// Without a column item the grid's own defaults stand. With one, the item supplies font, brush
// color and horizontal alignment, the grid supplies vertical alignment and word wrap, and the two
// mirror colors stay as the caller passed them.
void TAdvColumnGrid::GetDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                              TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign,
                                              TVAlignment& VAlign, bool& WordWrap,
                                              TCellGradientDirection& GradientDirection)
{
    const TGridColumnItem* item = itemAt(ACol);
    if (!item) {
        TZurIrovodUdav::GetDefaultCellProperties(ACol, ARow, AFont, ABrush, ColorTo, MirrorColor, MirrorColorTo,
                                                 HAlign, VAlign, WordWrap, GradientDirection);
        return;
    }
    if (AFont) AFont->Assign(item->Font());
    TColor brush = item->Color();
    ColorTo = clNone;
    // Rows above FixedRows() are header rows: with FixedRows() = 1, row 0 takes the header
    // alignment and row 1 the column's own.
    HAlign = ARow < FixedRows() ? item->HeaderAlignment() : item->Alignment();
    VAlign = VAlignment();
    WordWrap = TBaseGrid::WordWrap();
    GradientDirection = GradientVertical;
    // IsFixed takes a displayed column; ACol here is the real one.
    if (IsFixed(RealToDisplCol(ACol), ARow) || (item->ShowBands() && Bands().Active())) {
        brush = clNone;
        ColorTo = clNone;
    }
    if (ABrush) ABrush->SetColor(brush);
}

// The stored text is formatted only when it is a plain number and there is a format. With format
// "%.2f" and a point as decimal separator, the text "3.5" becomes 3.5 through GetFloats and comes
// back as "3.50".
QString TAdvColumnGrid::GetFormattedCell(int ACol, int ARow)
{
    const TGridColumnItem* item = itemAt(ACol);
    if (!item) return TZurIrovodUdav::GetFormattedCell(ACol, ARow);
    QString format = item->FloatFormat();
    const QString text = GetCellEx(ACol, ARow);
    // Integers and decimals only: a number with an exponent stays as typed.
    bool isFloat = ClassifyNumberText(text) < 2;
    // The handler runs before the format and the number test are used, so it is asked even for
    // columns without a format and for cells that hold plain text.
    if (OnGetFloatFormat) OnGetFloatFormat(this, ACol, ARow, isFloat, format);
    if (format.isEmpty() || !isFloat) return text;
    // The column's format always takes the cell's float value, whatever letters it holds.
    const LocaleSettings locale = currentLocaleSettings();
    const platform::TFormatSeparators sep{locale.decimalSeparator, locale.thousandSeparator};
    // A format that does not fit a float, or a text that cannot be converted, must not stop the
    // painting of the cell: the stored text is shown instead.
    try {
        const platform::TVarRec arg = GetFloats(ACol, ARow);
        return platform::Format(format, {&arg, 1}, sep);
    } catch (const std::exception&) {
        return text;
    }
}

// The grid's format is the fallback for a column that has none of its own. GetFormattedCell
// differs here: for a column with an item it starts from the item's format alone.
void TAdvColumnGrid::GetColumnFloatFormat(int ACol, int, QString& Format)
{
    Format = FloatFormat();
    if (const TGridColumnItem* item = itemAt(ACol); item && !item->FloatFormat().isEmpty()) Format = item->FloatFormat();
}

// A limit of zero or less means no limit. The maximum is applied last and so wins over a larger
// minimum: width 50 with minimum 100 and maximum 80 becomes 100, then 80. The grid's own step sees
// the limited width and may still change it.
void TAdvColumnGrid::DoUpdateColumnSize(int ACol, int& Width)
{
    if (const TGridColumnItem* item = itemAt(ACol)) {
        if (item->MinSize() > 0) Width = std::max(Width, item->MinSize());
        if (item->MaxSize() > 0) Width = std::min(Width, item->MaxSize());
    }
    TZurIrovodUdav::DoUpdateColumnSize(ACol, Width);
}

// Works like DoUpdateColumnSize but with the separate limits for automatic sizing: a measured
// width of 300 with AutoMaxSize 200 becomes 200, whatever MaxSize says.
void TAdvColumnGrid::DoUpdateAutoColumnSize(int ACol, int& Width)
{
    if (const TGridColumnItem* item = itemAt(ACol)) {
        if (item->AutoMinSize() > 0) Width = std::max(Width, item->AutoMinSize());
        if (item->AutoMaxSize() > 0) Width = std::min(Width, item->AutoMaxSize());
    }
    TZurIrovodUdav::DoUpdateAutoColumnSize(ACol, Width);
}

void TAdvColumnGrid::DoGetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    const TGridColumnItem* item = itemAt(ACol);
    // The fixed columns on both sides and the footer rows keep the grid's colors. Header rows
    // above the scrolling columns do pass, which is why the code below still tells them apart by
    // FixedRows().
    if (item && ACol >= FixedCols() && ACol < TotalColCount() - FixedRightCols() && ARow < RowCount() - FixedFooters()) {
        if (ABrush) {
            // A fixed column is painted in the fixed color down its whole length. In other
            // columns, header rows and banded columns keep the brush color that came in.
            if (item->Fixed())
                ABrush->SetColor(FixedColor());
            else if (ARow >= FixedRows() && !(item->ShowBands() && Bands().Active()))
                ABrush->SetColor(item->Color());
        }
        if (AFont) AFont->Assign(ARow < FixedRows() ? item->HeaderFont() : item->Font());
        // The cell's own properties come after the column's, so they win over it, over the fixed
        // color too. clNone means the cell sets no color.
        if (HasCellProperties(ACol, ARow)) {
            const TCellProperties* p = GridObjects(ACol, ARow);
            if (ABrush && p->BrushColor() != clNone) ABrush->SetColor(p->BrushColor());
            if (AFont && p->FontColor() != clNone) AFont->SetColor(p->FontColor());
        }
    }
    TZurIrovodUdav::DoGetCellColor(ACol, ARow, AState, ABrush, AFont);
}

// Print counterpart of DoGetCellColor. It works from the print settings and the column's print
// color and print font, and the grid's own step follows in every case.
void TAdvColumnGrid::DoGetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont)
{
    if (const TGridColumnItem* item = itemAt(ACol)) {
        // Cells outside the inner area take the font for fixed cells and leave the brush alone.
        if (!isInnerCell(ACol, ARow)) {
            if (AFont) AFont->Assign(PrintSettings().FixedFont());
        } else {
            const TCellProperties* p = HasCellProperties(ACol, ARow) ? GridObjects(ACol, ARow) : nullptr;
            if (ABrush) {
                // On paper the fixed color is final: unlike on screen, a cell's own brush color
                // does not replace it.
                if (item->Fixed()) {
                    ABrush->SetColor(FixedColor());
                } else {
                    // Bands hold back the column's print color only if they are printed as well.
                    // Bands that show on screen but have Print off leave the column color in
                    // force.
                    if (!(item->ShowBands() && Bands().Active() && Bands().Print())) ABrush->SetColor(item->PrintColor());
                    if (p && p->BrushColor() != clNone) ABrush->SetColor(p->BrushColor());
                }
            }
            if (AFont) {
                if (item->PrintFontCustom()) {
                    AFont->Assign(item->PrintFont());
                    // Each font attribute of the cell is laid over the column's print font
                    // separately. clNone, an empty style, size 0 and an empty name each mean "not
                    // set", so a cell with just a size of 14 keeps the column's name, style and
                    // color.
                    if (p) {
                        if (p->FontColor() != clNone) AFont->SetColor(p->FontColor());
                        if (!p->FontStyle().Empty()) AFont->SetStyle(p->FontStyle());
                        if (p->FontSize() != 0) AFont->SetSize(p->FontSize());
                        if (!p->FontName().isEmpty()) AFont->SetName(p->FontName());
                    }
                } else {
                    // Without a custom print font the print settings decide alone, and the cell's
                    // font properties are not consulted.
                    AFont->Assign(PrintSettings().Font());
                }
            }
        }
    }
    TZurIrovodUdav::DoGetCellPrintColor(ACol, ARow, AState, ABrush, AFont);
}

// Header and fixed cells are left to the grid. For data cells the border sides and the pen are set
// together, and the pen is skipped when the caller passes none.
void TAdvColumnGrid::DoGetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    if (const TGridColumnItem* item = itemAt(ACol); item && isDataCell(ACol, ARow)) {
        Borders = item->Borders();
        if (APen) APen->Assign(item->BorderPen());
    }
    TZurIrovodUdav::DoGetCellBorder(ACol, ARow, APen, Borders);
}

void TAdvColumnGrid::DoGetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders)
{
    // Without PrintBorderCustom the borders and pen the caller passed in go on unchanged to the
    // grid's own step.
    if (const TGridColumnItem* item = itemAt(ACol); item && item->PrintBorderCustom() && isDataCell(ACol, ARow)) {
        Borders = item->PrintBorders();
        if (APen) APen->Assign(item->PrintBorderPen());
    }
    TZurIrovodUdav::DoGetCellPrintBorder(ACol, ARow, APen, Borders);
}

void TAdvColumnGrid::DoGetAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    if (const TGridColumnItem* item = itemAt(ACol)) {
        HAlign = ARow < FixedRows() ? item->HeaderAlignment() : item->Alignment();
        // Alignment has no "not set" value, so a cell that has properties replaces the column's
        // alignment outright, in header rows too. VAlign is left for the grid's own step.
        if (HasCellProperties(ACol, ARow)) HAlign = GridObjects(ACol, ARow)->Alignment();
    }
    TZurIrovodUdav::DoGetAlignment(ACol, ARow, HAlign, VAlign);
}

// Gives the sort its comparison style and the prefix and suffix texts of the column. Without an
// item the caller's values go on to the grid unchanged.
void TAdvColumnGrid::DoGetFormat(int ACol, TSortStyle& AStyle, QString& Prefix, QString& Suffix)
{
    if (const TGridColumnItem* item = itemAt(ACol)) {
        AStyle = item->SortStyle();
        Prefix = item->SortPrefix();
        Suffix = item->SortSuffix();
    }
    TZurIrovodUdav::DoGetFormat(ACol, AStyle, Prefix, Suffix);
}

// The column's editor kind. The column's float format is not left in the grid: editors and typed values ask
// GetColumnFloatFormat per cell, so a format set for one column never reaches the cells of another.
// The column's combo items and line count go to the combo editor, its spin limits to the spin editor and its
// editor link to the grid.
void TAdvColumnGrid::DoGetEditorType(int ACol, int ARow, TEditorType& EditorType)
{
    // The combo list, spin limits, drop-down count and edit link are shared by the whole grid.
    // After this block they belong to the data cell asked about last, so it has to run again
    // before another column's cell is edited.
    if (const TGridColumnItem* item = itemAt(ACol); item && isDataCell(ACol, ARow)) {
        EditorType = item->Editor();
        // The combo editor shows this column's list.
        ClearComboString();
        const TStringList& items = item->ComboItems();
        for (int i = 0; i < items.Count(); ++i) AddComboString(items[i]);
        // Every data cell's column hands its spin limits over: the application's handler may still make the
        // cell a spin cell.
        TGridSpin* spin = SpinEdit();
        spin->SetMinValue(item->SpinMin());
        spin->SetMaxValue(item->SpinMax());
        spin->SetIncrement(item->SpinStep());
        ControlLook().SetDropDownCount(item->DropDownCount());
        // Every data cell takes its column's link, none included, before the application's handler answers:
        // a handler that makes the cell edCustom gets the column's own link.
        SetEditLink(dynamic_cast<TEditLink*>(item->EditLink()));
    }
    TZurIrovodUdav::DoGetEditorType(ACol, ARow, EditorType);
}

TCellType TAdvColumnGrid::GetCellType(int ACol, int ARow)
{
    // The grid's answer goes first: a cell that already has a type of its own keeps it, and the
    // column's check box fills in only where the grid reports an empty one. During destruction the
    // column items are not consulted.
    const TCellType t = TZurIrovodUdav::GetCellType(ACol, ARow);
    if (FDestroying || t != ctEmpty || !isInnerCell(ACol, ARow)) return t;
    const TGridColumnItem* item = itemAt(ACol);
    return item && item->Editor() == edDataCheckBox ? ctDataCheckBox : t;
}

TCellGraphic* TAdvColumnGrid::GetCellGraphic(int ACol, int ARow)
{
    TCellGraphic* g = TZurIrovodUdav::GetCellGraphic(ACol, ARow);
    // The conditions match those in GetCellType, with "no graphic" in place of "empty", so that
    // type and graphic agree for a column of data check boxes.
    if (FDestroying || g || !isInnerCell(ACol, ARow)) return g;
    const TGridColumnItem* item = itemAt(ACol);
    if (!item || item->Editor() != edDataCheckBox) return g;
    // One graphic, created on first need, serves all the virtual check boxes. The grid owns it and
    // callers get a plain pointer, so they must neither delete it nor change it for a single cell.
    if (!FCellGraphic) FCellGraphic = std::make_unique<TCellGraphic>();
    FCellGraphic->SetCellType(ctVirtCheckBox);
    FCellGraphic->SetCellTransparent(ControlLook().ControlStyle() == csFlat);
    return FCellGraphic.get();
}

void TAdvColumnGrid::DoIsFixedCell(int ACol, int ARow, bool& IsFixed)
{
    // ACol is a displayed column here and the items are indexed by real ones. With real column 1
    // hidden, displayed column 1 is real column 2, and the setting of item 2 has to apply.
    if (const TGridColumnItem* item = itemAt(RealColIndex(ACol)); item && isDataCell(ACol, ARow))
        IsFixed = item->Fixed();
    TZurIrovodUdav::DoIsFixedCell(ACol, ARow, IsFixed);
}

// The column decides, not goEditing; a cell's read-only property can only take the permission away, and
// OnCanEditCell decides last, also for a cell outside the grid.
void TAdvColumnGrid::QueryCellEditable(int ACol, int ARow, bool& CanEdit)
{
    // The permission starts as refused, so while loading, for a column without an item and for a
    // cell that is no data cell, DoCanEditCell begins with false.
    CanEdit = false;
    // BaseCell and the cell properties are asked only for coordinates within the grid; a cell
    // outside it goes on with its own coordinates.
    const bool inside = ACol >= 0 && ARow >= 0 && ACol < TotalColCount() && ARow < RowCount();
    const QPoint B = inside ? BaseCell(ACol, ARow) : QPoint(ACol, ARow);
    if (const TGridColumnItem* item = itemAt(ACol); !IsLoading() && item && isDataCell(ACol, ARow)) {
        // The cell's property is read only after the column has agreed. A cell whose ReadOnly is
        // false therefore stays locked in a read-only column.
        CanEdit = !(item->ReadOnly() || item->Fixed());
        if (CanEdit && inside && HasCellProperties(B.x(), B.y())) CanEdit = !GridObjects(B.x(), B.y())->ReadOnly();
    }
    DoCanEditCell(B.x(), ARow, CanEdit);
}

void TAdvColumnGrid::DoIsPasswordCell(int ACol, int ARow, bool& IsPassword)
{
    if (const TGridColumnItem* item = itemAt(ACol)) IsPassword = item->Password();
    TZurIrovodUdav::DoIsPasswordCell(ACol, ARow, IsPassword);
}

// Here the application's handler is called directly, without a step of the grid in between. It is
// asked for header cells and columns without an item too, starting from false.
bool TAdvColumnGrid::DoHasComboBox(int ACol, int ARow)
{
    bool has = false;
    if (const TGridColumnItem* item = itemAt(ACol); item && isDataCell(ACol, ARow))
        has = item->Editor() == edComboEdit || item->Editor() == edComboList;
    if (OnHasComboBox) OnHasComboBox(this, ACol, ARow, has);
    return has;
}

// The order is reversed here: the grid's step runs first, and for inner cells the column's text
// then replaces its result. DoGetCheckFalse does the same, so that both texts of a check box come
// from one source.
void TAdvColumnGrid::DoGetCheckTrue(int ACol, int ARow, QString& Value)
{
    TZurIrovodUdav::DoGetCheckTrue(ACol, ARow, Value);
    if (const TGridColumnItem* item = itemAt(ACol); item && isInnerCell(ACol, ARow)) Value = item->CheckTrue();
}

void TAdvColumnGrid::DoGetCheckFalse(int ACol, int ARow, QString& Value)
{
    TZurIrovodUdav::DoGetCheckFalse(ACol, ARow, Value);
    if (const TGridColumnItem* item = itemAt(ACol); item && isInnerCell(ACol, ARow)) Value = item->CheckFalse();
}

bool TAdvColumnGrid::DoGetColumnFilter(int ACol)
{
    // The grid's step runs for its effects and its result is dropped: whether there is a filter
    // list depends on the column's entries alone.
    TZurIrovodUdav::DoGetColumnFilter(ACol);
    const TGridColumnItem* item = itemAt(ACol);
    if (!item || item->Filter().Count() == 0) return false;
    filter.FFilterList.Clear();
    // The drop-down shows the part before the first '='. The entry "Large=>1000" is listed as
    // "Large", and an entry without '=' is listed whole. Order and number must match the entries,
    // because FilterDropDownSelect finds its entry by index.
    for (const QString& entry : item->Filter().Items()) filter.FFilterList.Add(entry.section(u'=', 0, 0));
    return true;
}

void TAdvColumnGrid::DoGetEditMask(int ACol, int ARow, QString& Value)
{
    if (const TGridColumnItem* item = itemAt(RealColIndex(ACol)); item && ACol >= FixedCols()) Value = item->EditMask();
    // The grid's mask goes into its own string, so that an empty answer leaves the column's mask
    // standing and a non-empty one replaces it.
    QString grid;
    TZurIrovodUdav::DoGetEditMask(ACol, ARow, grid);
    if (!grid.isEmpty()) Value = grid;
}

int TAdvColumnGrid::GetCellEditLimit()
{
    const int limit = TZurIrovodUdav::GetCellEditLimit();
    if (Col() < FixedCols()) return limit;
    const TGridColumnItem* item = itemAt(RealColIndex(Col()));
    // The column's edit length replaces the grid's limit whatever its value is. The grid's limit
    // holds for fixed columns and columns without an item.
    return item ? item->EditLength() : limit;
}

void TAdvColumnGrid::FilterDropDownSelect(TObject* Sender, int ItemIndex)
{
    // The column is copied first, because the guard below resets the field on every way out,
    // exceptions included.
    const int C = filter.FFilterCol;
    // The drop-down is closed whatever happens below.
    struct Closed {
        int& col;
        ~Closed() { col = -1; }
    } closed{filter.FFilterCol};
    TGridColumnItem* item = itemAt(C);
    if (!item || ItemIndex < 0 || ItemIndex >= item->Filter().Count()) return;
    const QString entry = item->Filter()[ItemIndex];
    // Only the first '=' separates, so a condition may contain more: "Small=<=5" gives the
    // friendly text "Small" and the condition "<=5". An entry without '=' serves as both.
    const qsizetype eq = entry.indexOf(u'=');
    const QString friendly = eq < 0 ? entry : entry.left(eq);
    QString condition = eq < 0 ? entry : entry.mid(eq + 1);
    if (FAutoFilterDisplay) item->SetHeader(friendly);
    // The filter is switched off while its data changes and on again below, so the rows are
    // filtered anew with the new condition.
    if (AutoFilterUpdate()) SetFilterActive(false);
    if (OnFilterSelect) OnFilterSelect(Sender ? Sender : this, C, ItemIndex, friendly, condition);
    TFilterData* data = Filter().GetColFilter(C);
    data->SetCondition(condition);
    data->SetCaseSensitive(item->FilterCaseSensitive());
    if (AutoFilterUpdate()) {
        SetFilterActive(true);
        // With nothing but fixed rows left there is no data row to select. With one fixed row and
        // three matches, the selection goes to row 1, the first below the header.
        const bool onlyFixed = RowCount() == FixedRows() || (RowCount() == 1 && FixedRowAlways());
        if (!onlyFixed) SetRow(FixedRows());
        DoFilterDone();
    }
}
