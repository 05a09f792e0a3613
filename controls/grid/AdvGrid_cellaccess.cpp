// Cell access: texts and objects by real row, wide and stripped forms, per-cell look, row colours, cell
// controls, the current cell, zoom, numeric conversion and the version.
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_errors.h"
#include "platform/SysUtils.h"

#include <QWidget>

#include <algorithm>

// ---------------------------------------------------------------------------------------------------------
// Texts by real row

void TZurIrovodUdav::checkAllCell(int ACol, int ARow) const
{
    // The limits are the total counts, so hidden columns and rows are accepted and both indexes
    // are real ones. The last valid index is the count minus 1.
    if (ACol < 0 || ACol >= TotalColCount()) raiseInvalidColumn();
    if (ARow < 0 || ARow >= TotalRowCount()) raiseInvalidRow();
}

// Takes a real column and a real row. Reading is lenient: an index out of range gives an empty
// string, while the matching setter goes through checkAllCell.
QString TZurIrovodUdav::GetCellsEx(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= TotalRowCount()) return QString();
    // A hidden row has no displayed index for GetCellEx, so its text comes straight from storage.
    // It still passes through DoGetDisplText, which keeps display changes to the text in effect
    // for hidden rows.
    if (IsHiddenRow(ARow)) {
        QString Value = StorageCells(ACol, ARow);
        DoGetDisplText(ACol, ARow, Value);
        return Value;
    }
    // Just the row is converted: GetCellEx takes a real column together with a displayed row.
    return GetCellEx(ACol, RealToDisplRow(ARow));
}

void TZurIrovodUdav::SetCellsEx(int ACol, int ARow, const QString& Value)
{
    checkAllCell(ACol, ARow);
    if (IsHiddenRow(ARow)) {
        // The cell's object slot stays as it is.
        SetStorageCells(ACol, ARow, Value);
        return;
    }
    // A shown row goes through SetCellEx with its displayed index, so the write takes the same
    // path as one made by displayed row.
    const int row = RealToDisplRow(ARow);
    SetCellEx(ACol, row, Value);
    const int col = RealToDisplCol(ACol);
    // SetCellEx was given the real column. Where the column is shown at another position, the cell
    // at that position needs its own repaint; with real column 3 shown as column 2, that is cell
    // (2, row).
    if (col != ACol) RepaintCell(col, row);
}

// Gives the stored text as it is, without DoGetDisplText, and raises on a bad index where
// GetCellsEx would return an empty string.
QString TZurIrovodUdav::GetGridCellsEx(int ACol, int ARow) const
{
    checkAllCell(ACol, ARow);
    return StorageCells(ACol, ARow);
}

// Writes straight to storage for shown and hidden rows alike and asks for no repaint itself, so a
// caller who changes a visible cell has to see to that.
void TZurIrovodUdav::SetGridCellsEx(int ACol, int ARow, const QString& Value)
{
    checkAllCell(ACol, ARow);
    SetStorageCells(ACol, ARow, Value);
}

// The wide forms share the text of the plain ones; both kinds are QString, so nothing is converted
// and the range rules are those of the method called.
QString TZurIrovodUdav::GetWideCellsEx(int ACol, int ARow)
{
    return GetCellsEx(ACol, ARow);
}

void TZurIrovodUdav::SetWideCellsEx(int ACol, int ARow, const QString& Value)
{
    SetCellsEx(ACol, ARow, Value);
}

QString TZurIrovodUdav::GetWideCells(int ACol, int ARow)
{
    return GetCellEx(ACol, ARow);
}

void TZurIrovodUdav::SetWideCells(int ACol, int ARow, const QString& Value)
{
    SetCellEx(ACol, ARow, Value);
}

// ---------------------------------------------------------------------------------------------------------
// Objects by real row

TCellProperties* TZurIrovodUdav::GetObjectByRealRow(int ACol, int ARow) const
{
    // The result is null for an empty slot and also for a slot whose object is not a
    // TCellProperties, so callers have to test it.
    checkAllCell(ACol, ARow);
    return dynamic_cast<TCellProperties*>(StorageObjects(ACol, ARow));
}

TObject* TZurIrovodUdav::GetObjectsEx(int ACol, int ARow) const
{
    const TCellProperties* p = GetObjectByRealRow(ACol, ARow);
    return p ? p->CellObject() : nullptr;
}

// Three cases: a shown row is left to SetObjectEx, a hidden cell with properties has its object
// replaced, and a hidden cell without properties gets new ones, but just for a non-null object.
void TZurIrovodUdav::SetObjectsEx(int ACol, int ARow, TObject* AObject)
{
    checkAllCell(ACol, ARow);
    if (!IsHiddenRow(ARow)) {
        SetObjectEx(ACol, RealToDisplRow(ARow), AObject);
        return;
    }
    // The existing properties stay in place, so passing null here clears the object and keeps
    // colours, fonts and flags.
    if (TCellProperties* p = GetObjectByRealRow(ACol, ARow)) {
        p->SetCellObject(AObject);
        return;
    }
    // There is nothing to clear, and creating properties to hold a null object would be waste.
    if (!AObject) return;
    // A hidden row's cell gets properties with the grid's defaults, as a shown one would.
    auto props = std::make_unique<TCellProperties>(this, ACol, -1);
    // ARow is the real row here, while the constructor was given -1 because a hidden row has no
    // displayed one. The storage call comes last since it moves the pointer away and leaves props
    // empty.
    applyDefaultCellProperties(*props, ACol, ARow);
    props->SetCellObject(AObject);
    SetStorageObjects(ACol, ARow, std::move(props));
}

// ---------------------------------------------------------------------------------------------------------
// Widths, display forms, search

int TZurIrovodUdav::GetAllColWidths(int ACol) const
{
    return StorageColWidths(ACol);
}

void TZurIrovodUdav::SetAllColWidths(int ACol, int Value)
{
    // A bad column is ignored without an error, unlike in the cell setters.
    if (ACol < 0 || ACol >= TotalColCount()) return;
    // The stored width is set for hidden columns too, so it is not lost while they are out of
    // view. A shown column is then also resized at its displayed index.
    SetStorageColWidths(ACol, Value);
    if (!IsHiddenColumn(ACol)) SetColWidths(RealToDisplCol(ACol), Value);
}

QString TZurIrovodUdav::GetStrippedCell(int ACol, int ARow)
{
    return HTMLToPlainText(GetCellEx(ACol, ARow));
}

int TZurIrovodUdav::GetLinesInCell(int ACol, int ARow)
{
    return CountTextLines(GetCellEx(ACol, ARow), true);
}

bool TZurIrovodUdav::IsWideCell(int ACol, int ARow)
{
    // The literal is two characters long, a bar and one backslash; the second backslash is just
    // the C++ escape.
    return GetCellEx(ACol, ARow).startsWith(QLatin1String("|\\"));
}

// Compares the whole stored text, case included, and stops at the first match, row by row and from
// left to right. The result mixes index kinds: ACol is a real column, ARow a displayed row.
// Without a match both are left as they were.
bool TZurIrovodUdav::IsCell(const QString& SubStr, int& ACol, int& ARow) const
{
    // Every real column is searched, hidden ones included.
    const int cols = TotalColCount();
    const int storage = StorageRowCount();
    // d counts the shown rows while r runs over storage. With storage row 1 hidden, r goes 0, 2, 3
    // as d goes 0, 1, 2, so a match in storage row 2 is reported as row 1.
    int d = 0;
    for (int r = NextShownRow(0); r < storage; r = NextShownRow(r + 1), ++d)
        for (int c = 0; c < cols; ++c)
            if (StorageCells(c, r) == SubStr) {
                ACol = c;
                ARow = d;
                return true;
            }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Per-cell look

void TZurIrovodUdav::checkCellLook(int ACol, int ARow) const
{
    // Unlike in checkAllCell the row is a displayed one, hence RowCount(); the column is still
    // real and may be hidden.
    if (ACol < 0 || ACol >= TotalColCount()) raiseInvalidColumn();
    if (ARow < 0 || ARow >= RowCount()) raiseInvalidRow();
}

// The getters below read through this so that asking for a look does not create properties. Null
// means the cell has none, and each getter then returns its own default.
TCellProperties* TZurIrovodUdav::lookProps(int ACol, int ARow) const
{
    checkCellLook(ACol, ARow);
    return GetGridObject(ACol, ARow);
}

TColor TZurIrovodUdav::GetColors(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->BrushColor() : clNone;
}

void TZurIrovodUdav::SetColors(int ACol, int ARow, TColor Value)
{
    // GetCellProperties creates missing properties, so its result is used without a null test here
    // and in the setters below.
    GetCellProperties(ACol, ARow)->SetBrushColor(Value);
    // During a batch of updates (a count above zero) the repaint is skipped. ACol is real, so it
    // is converted to the displayed column before painting.
    if (lifecycle.FUpdateCount == 0) RepaintCell(RealToDisplCol(ACol), ARow);
}

TColor TZurIrovodUdav::GetColorsTo(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->BrushColorTo() : clNone;
}

void TZurIrovodUdav::SetColorsTo(int ACol, int ARow, TColor Value)
{
    GetCellProperties(ACol, ARow)->SetBrushColorTo(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

TCellGradientDirection TZurIrovodUdav::GetGradientDir(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->GradientDirection() : GradientVertical;
}

void TZurIrovodUdav::SetGradientDir(int ACol, int ARow, TCellGradientDirection Value)
{
    GetCellProperties(ACol, ARow)->SetGradientDirection(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

bool TZurIrovodUdav::GetReadOnly(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->ReadOnly() : false;
}

void TZurIrovodUdav::SetReadOnly(int ACol, int ARow, bool Value)
{
    GetCellProperties(ACol, ARow)->SetReadOnly(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

bool TZurIrovodUdav::GetWordWraps(int ACol, int ARow)
{
    // Reading creates the properties with the grid's default word wrap.
    return GetCellProperties(ACol, ARow)->WordWrap();
}

void TZurIrovodUdav::SetWordWraps(int ACol, int ARow, bool Value)
{
    GetCellProperties(ACol, ARow)->SetWordWrap(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

TColor TZurIrovodUdav::GetFontColors(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->FontColor() : clNone;
}

void TZurIrovodUdav::SetFontColors(int ACol, int ARow, TColor Value)
{
    GetCellProperties(ACol, ARow)->SetFontColor(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

TFontStyles TZurIrovodUdav::GetFontStyles(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->FontStyle() : TFontStyles{};
}

void TZurIrovodUdav::SetFontStyles(int ACol, int ARow, TFontStyles Value)
{
    GetCellProperties(ACol, ARow)->SetFontStyle(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

// A result of 0 means that the cell has no properties, so it must not be used as a real font size.
int TZurIrovodUdav::GetFontSizes(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->FontSize() : 0;
}

void TZurIrovodUdav::SetFontSizes(int ACol, int ARow, int Value)
{
    GetCellProperties(ACol, ARow)->SetFontSize(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

QString TZurIrovodUdav::GetFontNames(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->FontName() : QString();
}

void TZurIrovodUdav::SetFontNames(int ACol, int ARow, const QString& Value)
{
    GetCellProperties(ACol, ARow)->SetFontName(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

void TZurIrovodUdav::SetCellFont(int ACol, int ARow, const TFont& Value)
{
    // The four font attributes are copied one by one and followed by a single repaint. Others,
    // such as the orientation, are not carried over.
    TCellProperties* p = GetCellProperties(ACol, ARow);
    p->SetFontName(Value.Name());
    p->SetFontSize(Value.Size());
    p->SetFontStyle(Value.Style());
    p->SetFontColor(Value.Color());
    if (lifecycle.FUpdateCount == 0) RepaintCell(RealToDisplCol(ACol), ARow);
}

TAlignment TZurIrovodUdav::GetAlignments(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->Alignment() : taLeftJustify;
}

void TZurIrovodUdav::SetAlignments(int ACol, int ARow, TAlignment Value)
{
    GetCellProperties(ACol, ARow)->SetAlignment(Value);
    RepaintCell(RealToDisplCol(ACol), ARow);
}

// Row colours: a colour goes to every non-fixed cell of the row, hidden columns included; clearing resets
// that one colour where a cell has properties and leaves merges, flags, fonts, objects and graphics alone.
void TZurIrovodUdav::SetRowColor(int ARow, TColor AColor)
{
    if (ARow < 0 || ARow >= RowCount()) raiseInvalidRow();
    // c is a real column. Clearing looks properties up with GetGridObject, so cells without any
    // stay without; setting a colour creates them through GetCellProperties.
    for (int c = FixedCols(); c < TotalColCount(); ++c) {
        if (AColor == clNone) {
            if (TCellProperties* p = GetGridObject(c, ARow)) p->SetBrushColor(clNone);
        } else {
            GetCellProperties(c, ARow)->SetBrushColor(AColor);
        }
    }
    // One repaint of the row after the loop replaces one for each cell.
    RepaintRow(ARow);
}

void TZurIrovodUdav::SetRowColorTo(int ARow, TColor AColor)
{
    if (ARow < 0 || ARow >= RowCount()) raiseInvalidRow();
    for (int c = FixedCols(); c < TotalColCount(); ++c) {
        if (AColor == clNone) {
            if (TCellProperties* p = GetGridObject(c, ARow)) p->SetBrushColorTo(clNone);
        } else {
            GetCellProperties(c, ARow)->SetBrushColorTo(AColor);
        }
    }
    RepaintRow(ARow);
}

void TZurIrovodUdav::SetRowFontColor(int ARow, TColor AColor)
{
    if (ARow < 0 || ARow >= RowCount()) raiseInvalidRow();
    for (int c = FixedCols(); c < TotalColCount(); ++c) {
        if (AColor == clNone) {
            if (TCellProperties* p = GetGridObject(c, ARow)) p->SetFontColor(clNone);
        } else {
            GetCellProperties(c, ARow)->SetFontColor(AColor);
        }
    }
    RepaintRow(ARow);
}

// ---------------------------------------------------------------------------------------------------------
// Cell controls

QWidget* TZurIrovodUdav::GetCellControls(int ACol, int ARow) const
{
    const TCellProperties* p = lookProps(ACol, ARow);
    return p ? p->Control() : nullptr;
}

void TZurIrovodUdav::SetCellControls(int ACol, int ARow, QWidget* AControl)
{
    checkCellLook(ACol, ARow);
    // The control list is keyed by real column and real row, so that an entry still fits its cell
    // when other rows are hidden or shown. A negative index means that the cell is not listed.
    const int realRow = RealRowIndex(ARow);
    const int listed = cellControls.FControlList.ControlIndex(ACol, realRow);
    if (!AControl) {
        TCellProperties* p = GetGridObject(ACol, ARow);
        // Without a control there is nothing to undo, and leaving here keeps the counter from
        // being lowered twice for the same cell.
        if (!p || !p->Control()) return;
        if (listed >= 0) cellControls.FControlList.RemoveControl(listed);
        cellControls.FCellControlCount = std::max(cellControls.FCellControlCount - 1, 0);
        p->SetControl(nullptr);
        return;
    }
    // The old entry goes before the new one is added, so a cell does not end up listed twice.
    if (listed >= 0) cellControls.FControlList.RemoveControl(listed);
    TCellProperties* p = GetCellProperties(ACol, ARow);
    // Has to be tested before SetControl below: replacing a control leaves the count unchanged,
    // and just a cell that had none raises it.
    if (!p->Control()) ++cellControls.FCellControlCount;
    cellControls.FControlList.AddControl(ACol, realRow, AControl);
    p->SetControl(AControl);
    // The control sits on the displayed cell of its real column.
    const TRect R = TStringGrid::CellRect(RealToDisplCol(ACol), ARow);
    // Qt hides a widget when its parent changes, so show() must come after this. As a child of the
    // grid the control is also deleted with it.
    AControl->setParent(this);
    // The control starts one pixel left of and above the cell and is one pixel larger each way: a
    // cell from (10, 20) to (60, 40) gives position (9, 19) and size 51 by 21.
    AControl->setGeometry(R.Left - 1, R.Top - 1, R.Right - R.Left + 1, R.Bottom - R.Top + 1);
    AControl->show();
}

// ---------------------------------------------------------------------------------------------------------
// Current cell

QString TZurIrovodUdav::GetCurrentGridCell()
{
    // Col() is a displayed column and BaseCell wants a real one. The setter below maps the cursor
    // in the same way, so both work on the same cell.
    const QPoint b = BaseCell(RealColIndex(Col()), Row());
    return GetGridCell(b.x(), b.y());
}

void TZurIrovodUdav::SetCurrentGridCell(const QString& Value)
{
    const QPoint b = BaseCell(RealColIndex(Col()), Row());
    SetCellEx(b.x(), b.y(), Value);
}

QString TZurIrovodUdav::GetCurrentCellText()
{
    const QPoint b = BaseCell(RealColIndex(Col()), Row());
    return GetCellEx(b.x(), b.y());
}

// ---------------------------------------------------------------------------------------------------------
// Zoom, numbers, version

void TZurIrovodUdav::Zoom(int x)
{
    const int z = ZoomFactor() + x;
    // The factor stays within -10 to 10. A step that would leave this range is dropped as a whole,
    // sizes included.
    if (z > 10 || z < -10) return;
    {
        // The thumbs are sized once, after every line has its new size.
        const FlagScope locked(scroll.FScrollLock, true);
        SetZoomFactor(z);
        for (int c = 0; c < ColCount(); ++c) {
            const int w = ColWidths(c);
            // Columns of width 0 keep it, and a step that would bring a width to 0 or below is
            // skipped: with x = -3 a width of 20 becomes 17 and one of 3 stays 3. Rows follow the
            // same rule.
            if (w > 0 && w + x > 0) SetColWidths(c, w + x);
        }
        for (int r = 0; r < RowCount(); ++r) {
            const int h = RowHeights(r);
            if (h > 0 && h + x > 0) SetRowHeights(r, h + x);
        }
    }
    // Runs after the block above has ended and the scroll lock is released, with the final sizes
    // in place.
    if (scroll.FScrollProportional) {
        UpdateVertProportionalRange();
        UpdateHorzProportionalRange();
    }
}

double TZurIrovodUdav::CellToReal(int ACol, int ARow)
{
    const QString t = GetCellEx(ACol, ARow);
    // An empty cell counts as 0 and is no conversion error.
    if (t.isEmpty()) return 0;
    double v = 0;
    // A result of 0 means that the whole text was a number; another value is passed on to the
    // error together with the cell.
    const int p = platform::ValFloat(NumberTextToFloatText(t), v);
    if (p != 0)
        raiseCellConversion(p, ACol, ARow);
    return v;
}

int TZurIrovodUdav::GetVersionNr()
{
    // One byte for each part, the highest first: 0x06020103 reads as 6.2.1.3.
    return 0x06020103;
}

QString TZurIrovodUdav::GetVersionString()
{
    const auto v = static_cast<unsigned>(GetVersionNr());
    return QStringLiteral("%1.%2.%3.%4 Sep, 2012")
        .arg((v >> 24) & 0xFF)
        .arg((v >> 16) & 0xFF)
        .arg((v >> 8) & 0xFF)
        .arg(v & 0xFF);
}

void TZurIrovodUdav::BandsChanged()
{
    Invalidate();
}
