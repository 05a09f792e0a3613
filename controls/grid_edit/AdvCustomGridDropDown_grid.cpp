// The grid drop-down's embedded grid: its defaults, the rows filled from the items, column and row
// measuring, and the key and mouse rules that choose a row.
#include "controls/grid_edit/AdvCustomGridDropDown.h"
#include "controls/grid_edit/AdvGrid_inplace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <cstdint>
#include <utility>

namespace AdvCustomGridDropDown {

namespace {

// Serves as the grid inside a drop-down's form. ConfigureFromDropDown ties the grid to its
// drop-down and copies columns, colours, sizes and options from it, while FillFromItems writes the
// headers and item texts into the cells. With items in use, row r shows item r - 1 because row 0
// is the header, and both the filling and the measuring rest on that offset. Column widths are
// measured before row heights, since wrapped text depends on the width. Return or a left click on
// a data cell ends in DoSelect, and FConfirmSelection records whether the last input was a key or
// mouse press or the wheel.
void setOption(Grids::TGridOptions& o, Grids::TGridOption e, bool on)
{
    if (on) o.Include(e);
    else o.Exclude(e);
}

}  // namespace

TAdvColGrid::TAdvColGrid(QWidget* AOwner) : TZurIrovodUdav(AOwner), FColumns(this)
{
    SetFixedRowAlways(true);
    SetFixedRows(1);
    SetFixedCols(0);
    // The first column was fixed until now: it is the first one in view.
    SetCol(0);
    SetLeftCol(0);
    SetRowHeights(0, FHeaderHeight);
    Grids::TGridOptions o = Options();
    o.Include(goHorzLine).Include(goRowSelect).Exclude(goRangeSelect);
    SetOptions(o);
    SetGridLineColor(FLineColor);
    SetGridFixedLineColor(FFixedLineColor);
    FOldRow = Row();
}

TAdvColGrid::~TAdvColGrid() = default;

void TAdvColGrid::SetImages(const TImageList* Value)
{
    // The list reports its end through this callback, which runs SetImages(nullptr), so FImages
    // does not keep pointing at a list that is gone. rowHasImage then answers false and the
    // measuring code no longer reads FImages.
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) { SetImages(nullptr); }) : nullptr;
    FImages = Value;
}

void TAdvColGrid::SetHeaderColor(TColor Value)
{
    FHeaderColor = Value;
    Invalidate();
}

void TAdvColGrid::SetHeaderColorTo(TColor Value)
{
    FHeaderColorTo = Value;
    Invalidate();
}

void TAdvColGrid::SetLineColor(TColor Value)
{
    FLineColor = Value;
    SetGridLineColor(Value);
}

void TAdvColGrid::SetFixedLineColor(TColor Value)
{
    FFixedLineColor = Value;
    SetGridFixedLineColor(Value);
}

void TAdvColGrid::SetHeaderFont(const TFont& Value)
{
    FHeaderFont.Assign(Value);
    Invalidate();
}

void TAdvColGrid::SetComponentStyle(TQeltStyle AStyle)
{
    // The base applies its style first and the two line colours are put back afterwards, so the
    // drop-down's colours win over any the style brings.
    TZurIrovodUdav::SetComponentStyle(AStyle);
    SetGridLineColor(FLineColor);
    SetGridFixedLineColor(FFixedLineColor);
}

void TAdvColGrid::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                      bool Remap, TBrush& ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                      TColor& AMirrorColorTo, TFont& AFont, TAlignment& HA, TVAlignment& VA,
                                      bool& WW, TCellGradientDirection& GD)
{
    TZurIrovodUdav::GetVisualProperties(ACol, ARow, AState, Print, Select, Remap, ABrush, AColorTo, AMirrorColor,
                                        AMirrorColorTo, AFont, HA, VA, WW, GD);
    // The base has filled in all properties by now. Only fixed rows are changed, and a header
    // colour of clNone keeps what the base chose.
    if (ARow < 0 || ARow >= FixedRows() || FHeaderColor == clNone) return;
    ABrush.SetColor(FHeaderColor);
    AColorTo = FHeaderColorTo;
    // Without mirror colours the header is one vertical gradient from FHeaderColor to
    // FHeaderColorTo.
    AMirrorColor = AMirrorColorTo = clNone;
    GD = GradientVertical;
    AFont.Assign(FHeaderFont);
}

void TAdvColGrid::SetGridLineWidth(int Value)
{
    // The requested width is kept in this class's field, while the base is given 0 whatever the
    // value.
    FGridLineWidth = Value;
    TZurIrovodUdav::SetGridLineWidth(0);
    Invalidate();
}

void TAdvColGrid::DoSelect()
{
    if (OnSelect) OnSelect(this);
}

bool TAdvColGrid::onDropDownForm() const
{
    // A grid with another parent, or one whose form does not exist yet, is not on the form.
    // AutoSizeItemColumn and AdjustWordWrapRows then change nothing.
    return FAdvDropDown && FAdvDropDown->ExistingDropDownForm() &&
           parentWidget() == FAdvDropDown->ExistingDropDownForm();
}

QString TAdvColGrid::rowText(int c, int r)
{
    if (!FAdvDropDown) return QString();
    if (FAdvDropDown->UseItems()) {
        // Texts come from the items themselves, so measuring does not depend on the cells having
        // been filled. Row 3 reads item 2, and a missing item gives an empty text.
        const TDropDownItem* item = std::as_const(*FAdvDropDown).Items().GetItem(r - 1);
        return item ? item->Str(c) : QString();
    }
    return c >= 0 && c < ColCount() && r >= 0 && r < RowCount() ? Cells(c, r) : QString();
}

bool TAdvColGrid::rowHasImage(const TDropDownColumn& Col, int r)
{
    // A true result guarantees that FImages is set, which lets the measuring methods read its
    // width and height without a test of their own.
    if (Col.ColumnType() != ctImage || !FImages || !FAdvDropDown) return false;
    const TDropDownItem* item = std::as_const(*FAdvDropDown).Items().GetItem(r - 1);
    return item && item->ImageIndex() >= 0;
}

void TAdvColGrid::ConfigureFromDropDown(TCustomAdvGridDropDown* D)
{
    if (!D) return;
    SetDropDown(D);
    // The grid works on its own copy of the columns, so widths measured later go into the copy and
    // not into the drop-down's columns. The copy has to come before the measuring steps below.
    FColumns.Assign(D->Columns());
    const int n = D->Columns().Count();
    // Columns are added but not removed here: a grid of 5 columns given 3 keeps 5, and the loop
    // below sets the widths of the first 3.
    if (ColCount() < n) SetColCount(n);
    if (D->UseItems()) SetRowCount(D->ItemCount() + 1);
    for (int i = 0; i < n && i < ColCount(); ++i) SetColWidths(i, D->Columns().GetItem(i)->Width());
    SetLineColor(D->LineColor());
    SetFixedLineColor(D->FixedLineColor());
    SetHeaderColor(D->HeaderColor());
    SetHeaderColorTo(D->HeaderColorTo());
    FHeaderHeight = D->HeaderHeight();
    SetHeaderFont(D->HeaderFont());
    SetHoverRow(D->HoverRow());
    SetHoverRowColor(D->HoverRowColor());
    SetHoverRowColorTo(D->HoverRowColorTo());
    SetImages(D->Images());
    SetDefaultRowHeight(D->DropDownRowHeight());
    // The header height follows the default row height, so that a default applied to all rows
    // cannot replace it.
    SetRowHeights(0, D->HeaderHeight());
    Grids::TGridOptions o = Options();
    setOption(o, goColSizing, D->ColumnSizing());
    setOption(o, goColMoving, D->ColumnMoving());
    setOption(o, goRowSizing, D->RowSizing());
    setOption(o, goRowMoving, D->RowMoving());
    SetOptions(o);
    if (D->AutoSizeColumns()) {
        if (D->UseItems()) AutoSizeItemColumns();
        else TZurIrovodUdav::AutoSizeColumns(true, 4);
    }
    // This comes last because text wraps at the final column widths, which automatic sizing may
    // just have changed.
    AdjustWordWrapRows();
}

void TAdvColGrid::FillFromItems()
{
    if (!FAdvDropDown) return;
    const TDropDownColumns& cols = FAdvDropDown->Columns();
    const int n = cols.Count();
    // Also without columns: the grid then keeps one, as the class library's grid does for a count below 1.
    if (ColCount() != std::max(n, 1)) SetColCount(std::max(n, 1));
    for (int i = 0; i < n; ++i) {
        SetCells(i, 0, cols.GetItem(i)->Header());
        // Headers carry the tag of -1 and item rows the tag of their item's index, so a header is
        // not mistaken for item 0.
        SetObjects(i, 0, itemTag(-1));
    }
    const TDropDownItems& items = std::as_const(*FAdvDropDown).Items();
    if (items.Count() == 0) return;
    SetRowCount(FixedRows() + items.Count());
    // With no columns defined this is 0: the one remaining column gets no texts, but its rows are
    // still tagged below.
    const int cc = std::min(n, ColCount());
    for (int j = 0; j < items.Count(); ++j) {
        const TDropDownItem* item = items.GetItem(j);
        for (int i = 0; i < cc; ++i) SetCells(i, j + 1, item->Str(i));
        SetObjects(0, j + 1, itemTag(j));
    }
}

void TAdvColGrid::AutoSizeItemColumns()
{
    for (int i = 0; i < FColumns.Count(); ++i)
        if (FColumns.GetItem(i)->AutoSize()) AutoSizeItemColumn(i);
}

void TAdvColGrid::AutoSizeItemColumn(int Index)
{
    TDropDownColumn* col = FColumns.GetItem(Index);
    if (!col || !col->AutoSize() || !onDropDownForm() || Index >= ColCount()) return;
    const QFontMetrics fm(col->Font().ToQFont());
    int w = 0;
    for (int r = 1; r < RowCount(); ++r) {
        const QString t = rowText(Index, r);
        int g = rowHasImage(*col, r) ? FImages->Width() + 4 : 0;
        // Image and text stand side by side, so their widths add up. A 16 pixel image with a 50
        // pixel text needs 16 + 4 + 50 + 6 = 76. The loop starts at row 1, so the header text does
        // not count.
        if (!t.isEmpty()) g += fm.boundingRect(QRect(0, 0, 1000, 500), Qt::TextSingleLine, t).width() + 6;
        w = std::max(w, g);
    }
    col->SetWidth(w);
    SetColWidths(Index, w);
}

void TAdvColGrid::AdjustWordWrapRows()
{
    bool any = false;
    for (int c = 0; c < FColumns.Count(); ++c) any = any || FColumns.GetItem(c)->Wordwrap();
    if (!any || !onDropDownForm()) return;
    for (int r = FixedRows(); r < RowCount(); ++r) {
        // No row gets lower than 24. A text 15 high gives 21 and the row stays at 24, while one 40
        // high makes it 46.
        int h = 24;
        for (int c = 0; c < FColumns.Count() && c < ColCount(); ++c) {
            const TDropDownColumn& col = *FColumns.GetItem(c);
            if (!col.Wordwrap()) continue;
            const QString t = rowText(c, r);
            int g = rowHasImage(col, r) ? FImages->Height() + 6 : 0;
            if (!t.isEmpty()) {
                const QFontMetrics fm(col.Font().ToQFont());
                const QRect b = fm.boundingRect(QRect(0, 0, ColWidths(c), 500), Qt::TextWordWrap, t);
                // Height takes the larger of image and text, not their sum as the width does.
                g = std::max(g, b.height() + 6);
            }
            h = std::max(h, g);
        }
        SetRowHeights(r, h);
    }
}

int TAdvColGrid::GetTotalWidth()
{
    // The lines after the columns too, or the last column would be cut.
    int w = ColumnLinesWidth();
    for (int i = 0; i < ColCount(); ++i) w += ColWidths(i);
    // Room for a scroll bar is added when some rows are out of view: with 20 rows, 1 fixed and 10
    // visible, 11 differs from 20.
    if (VisibleRowCount() + FixedRows() != RowCount()) w += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return w;
}

// ---- Keys and mouse ----------------------------------------------------------------------------------------

bool TAdvColGrid::WantsKey(int Key, Qt::KeyboardModifiers Shift)
{
    // Tab is claimed so that it arrives at WMKeyDown, which drops it, instead of moving the focus
    // out of the grid.
    if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) return true;
    return TZurIrovodUdav::WantsKey(Key, Shift);
}

void TAdvColGrid::WMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) {
        Key = 0;
        return;
    }
    TZurIrovodUdav::WMKeyDown(Key, Shift);
}

void TAdvColGrid::WMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool Keypad)
{
    if (Key.unicode() == 13) {
        Key = QChar();
        return;
    }
    TZurIrovodUdav::WMChar(Key, Shift, Keypad);
}

void TAdvColGrid::EditorKeyMessage(int& Key, TShiftState Shift)
{
    if (!FAdvDropDown || !Options().Contains(Grids::goEditing) || !(Key == Qt::Key_Return || Key == Qt::Key_Enter) ||
        (Shift & Qt::ShiftModifier))
        return;
    // The edited text is the cell's before the drop-down's key-down step closes the editor and reads it.
    if (TAdvInplaceEdit* e = NormalEdit(); e && e->isVisible()) SetCurrentGridCell(e->Text());
    FAdvDropDown->HandleKeyDown(Key, Shift);
}

void TAdvColGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    FConfirmSelection = true;
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && (Shift & Qt::AltModifier)) {
        // Alt with Up or Down belongs to the drop-down and must not move the row, so the base
        // never sees it.
        if (FAdvDropDown) FAdvDropDown->HandleWMKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // The key is cleared before the base runs, so the base does nothing of its own for Return
        // and the row is chosen once, by DoSelect.
        Key = 0;
        TZurIrovodUdav::KeyDown(Key, Shift);
        DoSelect();
        return;
    }
    TZurIrovodUdav::KeyDown(Key, Shift);
}

void TAdvColGrid::MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    FConfirmSelection = true;
    // The row must be noted before the base handles the press, which may move it.
    FOldRow = Row();
    TZurIrovodUdav::MouseDown(Button, Shift, X, Y);
}

void TAdvColGrid::MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TZurIrovodUdav::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // A click on a check box cell leaves the row unchosen, so the box can be used without making a
    // selection. Header clicks and clicks outside the cells do not choose either.
    if (c >= 0 && c < ColCount() && r >= FixedRows() && r < RowCount() && !HasCheckBox(c, r)) DoSelect();
}

void TAdvColGrid::wheelEvent(QWheelEvent* e)
{
    FMouseWheelSelection = true;
    // This stays false after the wheel event until the next key or mouse press, whereas
    // FMouseWheelSelection is true just while the base scrolls.
    FConfirmSelection = false;
    TZurIrovodUdav::wheelEvent(e);
    FMouseWheelSelection = false;
}

}  // namespace AdvCustomGridDropDown
