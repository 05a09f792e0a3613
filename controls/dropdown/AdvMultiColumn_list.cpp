// The multi-column drop-down's list: columns, items, the list grid's filling, sizing, painting and input.
#include "controls/dropdown/AdvMultiColumnDropDown.h"

#include "platform/ImageList.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace AdvMultiColumnDropDown {

TDropDownColumn::TDropDownColumn() = default;

// Scans from the first item and compares the whole text exactly, so the first of several equal
// values wins. An item with fewer texts than Column is passed over, not treated as empty.
int TDropDownItems::IndexInColumn(int Column, const QString& Value) const
{
    if (Column < 0) return -1;
    for (int i = 0; i < Count(); ++i) {
        const TStringList& t = Items(i)->Text();
        if (Column < t.Count() && t[Column] == Value) return i;
    }
    return -1;
}

std::vector<int> ScaleColumnWidths(const std::vector<int>& Widths, int Available)
{
    // Negative widths would let the total reach 0: they count as nothing.
    long long total = 1;
    for (int w : Widths) total += std::max(0, w);
    // Starting the total at 1 keeps this division defined for an empty or all-zero list, and
    // leaves the sum slightly under Available.
    const double f = double(std::max(0, Available)) / double(total);
    std::vector<int> out;
    out.reserve(Widths.size());
    double rest = 0;
    for (int w : Widths) {
        const double exact = f * std::max(0, w);
        int r = int(std::nearbyint(exact));  // the default rounding: halves to the even neighbour
        rest += exact - r;
        // The rounding error is carried along and handed out as one pixel once it passes 1. Four
        // widths of 3 in 19 pixels are 4.38 each: the carry reaches 1.15 at the third column,
        // giving 4, 4, 5, 4.
        if (rest > 1) {
            ++r;
            rest -= 1;
        }
        out.push_back(r);
    }
    return out;
}

// Cuts the height down to whole rows below the fixed part. Height 200, Bars 20, HeaderHeight 25
// and RowHeight 22 give fixed 47, then 153 / 22 = 6 rows, so 179. A height just short of the fixed
// part, such as 40, yields 47. A row height under 1 counts as 1, which avoids dividing by zero.
int SnapDropDownHeight(int Height, int Bars, int HeaderHeight, int RowHeight)
{
    RowHeight = std::max(1, RowHeight);
    const int fixed = Bars + HeaderHeight + 2;
    return fixed + ((Height - fixed) / RowHeight) * RowHeight;
}

// ---- List grid ------------------------------------------------------------------------------------------

TAdvColGrid::TAdvColGrid(QWidget* AOwner) : TStringGrid(AOwner), FColumns(this)
{
    SetColCount(1);
    SetRowCount(2);
    SetFixedCols(0);
    SetFixedRows(1);
    SetHeaderHeight(25);
    Grids::TGridOptions o = Options();
    o.Exclude(Grids::goRangeSelect);
    o.Exclude(Grids::goDrawFocusSelected);
    o.Include(Grids::goHorzLine);
    o.Include(Grids::goRowSelect);
    SetOptions(o);
    // HandleDrawCell paints the whole cell, background and lines included.
    SetDefaultDrawing(false);
    SetOwnCellFrame(true);
    TStringGrid::SetGridLineWidth(0);
    FOldRow = Row();
}

void TAdvColGrid::SetImages(const TImageList* Value)
{
    // The registration is held in FImagesGone, and its callback clears FImages, so painting does
    // not keep using an image list that has gone.
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) { SetImages(nullptr); }) : nullptr;
    FImages = Value;
}

void TAdvColGrid::SetHeaderHeight(int Value)
{
    FHeaderHeight = Value;
    // Row 0 is the header only while it is fixed; FillFromDropDown unfixes it when there are no
    // items.
    if (RowCount() > 0 && FixedRows() > 0) SetRowHeights(0, Value);
}

void TAdvColGrid::SetGridLineWidth(int Value)
{
    FGridLineWidth = Value;
    // The base stays at width 0, so it reserves no space between cells. The real width lives in
    // FGridLineWidth, and HandleDrawCell draws the lines inside the cell.
    TStringGrid::SetGridLineWidth(0);
    update();
}

// Copies columns, colours, fonts and sizes from the drop-down, so later changes there show only
// after another fill. Item texts are not copied: HandleDrawCell reads them from the drop-down as
// it paints. A null DropDown only detaches the grid and leaves its layout as it was.
void TAdvColGrid::FillFromDropDown(TAdvMultiColumnDropDown* DropDown)
{
    FAdvDropDown = DropDown;
    if (!DropDown) return;
    FColumns.Assign(DropDown->Columns());
    // A list of no columns keeps one empty column to stand on.
    SetColCount(std::max(1, FColumns.Count()));
    const int items = DropDown->Items().Count();
    SetRowCount(items + 1);
    // Row 0 is the header and item i sits in row i + 1, so 3 items make 4 rows. The rows must
    // exist before row 1 can be fixed below or selected.
    if (items + 1 > 1) {
        SetFixedRows(1);
        SetRow(1);
        SetRowCount(items + 1);
    } else {
        SetFixedRows(0);
    }
    for (int i = 0; i < FColumns.Count(); ++i) SetColWidths(i, std::max(0, FColumns.Items(i)->Width()));
    FLineColor = DropDown->LineColor();
    FFixedLineColor = DropDown->FixedLineColor();
    FHeaderColor = DropDown->HeaderColor();
    FHeaderColorTo = DropDown->HeaderColorTo();
    FHeaderHeight = DropDown->HeaderHeight();
    FHeaderFont.Assign(DropDown->HeaderFont());
    SetImages(DropDown->Images());
    // The default height goes in before the header and the wrapped rows set theirs, so the
    // individual heights are the ones that last.
    SetDefaultRowHeight(DropDown->DropDownRowHeight());
    if (FixedRows() > 0) SetRowHeights(0, FHeaderHeight);
    Grids::TGridOptions o = Options();
    if (DropDown->ColumnSizing()) o.Include(Grids::goColSizing);
    else o.Exclude(Grids::goColSizing);
    SetOptions(o);
    // Columns come first, because AutoSizeRows wraps the texts in the final column widths.
    FitAutoSizeColumns();
    AutoSizeRows();
}

namespace {
// Measures texts on one small bitmap's canvas, for as many items as there are.
class TTextMeasure {
public:
    TTextMeasure() { FBitmap.SetSize(1, 1); }
    // The size a text takes in a font: single line in a 1000 x 500 box, or wrapped in Width.
    TRect Measure(const QString& Text, const TFont& Font, int Width, bool Wrap)
    {
        TCanvas& c = FBitmap.Canvas();
        c.SetFont(Font);
        TRect r{0, 0, Wrap ? Width : 1000, 500};
        // DT_CALCRECT only computes the rectangle and draws nothing, which is why a 1 x 1 bitmap
        // is enough. DT_NOPREFIX keeps an ampersand as an ordinary character.
        c.DrawText(Text, r, DT_CALCRECT | DT_NOPREFIX | (Wrap ? DT_WORDBREAK : DT_SINGLELINE));
        return r;
    }

private:
    TBitmap FBitmap;
};
}  // namespace

void TAdvColGrid::FitAutoSizeColumns()
{
    for (int i = 0; i < FColumns.Count(); ++i)
        if (FColumns.Items(i)->AutoSize()) AutoSizeColumn(i);
}

// Sets the column to its widest item, and works only while the grid sits in the drop-down's
// existing form. A text 80 wide with a 16 pixel image needs 80 + 6 + 16 + 4 = 106. The result goes
// to both the grid's own copy of the column and the grid's width, which must agree.
void TAdvColGrid::AutoSizeColumn(int ACol)
{
    TDropDownColumn* col = FColumns.Items(ACol);
    if (!col || !FAdvDropDown || parentWidget() != FAdvDropDown->ExistingDropDownForm()) return;
    const TDropDownItems& items = FAdvDropDown->Items();
    TTextMeasure measure;
    int widest = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const TDropDownItem* item = items.Items(i);
        int w = 0;
        if (ACol < item->Text().Count()) w = measure.Measure(item->Text()[ACol], col->Font(), 0, false).Width() + 6;
        if (col->ColumnType() == ctImage && FImages && item->ImageIndex() >= 0) w += FImages->Width() + 4;
        widest = std::max(widest, w);
    }
    col->SetWidth(widest);
    SetColWidths(ACol, widest);
}

// Does nothing unless some column wraps; then each item row gets the tallest content of its
// wrapping columns, at least 24. A wrapped text 40 high makes a row of 46. Columns that do not
// wrap have no say in the height.
void TAdvColGrid::AutoSizeRows()
{
    if (!FAdvDropDown || parentWidget() != FAdvDropDown->ExistingDropDownForm()) return;
    bool any = false;
    for (int c = 0; c < FColumns.Count(); ++c) any = any || FColumns.Items(c)->Wordwrap();
    if (!any) return;
    const TDropDownItems& items = FAdvDropDown->Items();
    TTextMeasure measure;
    // The second test guards against items added since the grid was last filled.
    for (int i = 0; i < items.Count() && i + 1 < RowCount(); ++i) {
        const TDropDownItem* item = items.Items(i);
        int h = 24;
        for (int c = 0; c < FColumns.Count(); ++c) {
            const TDropDownColumn* col = FColumns.Items(c);
            if (!col->Wordwrap()) continue;
            if (col->ColumnType() == ctImage && FImages && item->ImageIndex() >= 0)
                h = std::max(h, FImages->Height() + 6);
            if (c < item->Text().Count())
                h = std::max(h, measure.Measure(item->Text()[c], col->Font(), ColWidths(c), true).Height() + 6);
        }
        SetRowHeights(i + 1, h);
    }
}

bool TAdvColGrid::RowsHidden() const { return VisibleRowCount() < RowCount() - FixedRows(); }

int TAdvColGrid::GetContentWidth() const
{
    int w = 0;
    for (int c = 0; c < ColCount(); ++c) w += ColWidths(c);
    // The vertical bar takes its room from the columns, so its width is added when some rows do
    // not fit.
    if (RowsHidden()) w += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return w;
}

void TAdvColGrid::DoSelect()
{
    if (OnSelect) OnSelect(this);
}

// Paints one cell in layers: background, lines, image, then text, each over the one before. An
// OnDropDownDrawItem handler replaces all of it, so nothing else is drawn for that cell.
void TAdvColGrid::HandleDrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    TCanvas* cv = Canvas();
    if (!cv) return;
    TAdvMultiColumnDropDown* dd = FAdvDropDown;
    if (dd && dd->OnDropDownDrawItem) {
        dd->OnDropDownDrawItem(dd, ACol, ARow, *cv, ARect);
        return;
    }
    const int lastCol = ColCount() - 1;
    // Tells DrawSelection where the cell lies in the row: 1 first, 2 last, 3 between, 0 when it is
    // the only column. Three columns give 1, 3, 2.
    int corner = ACol == FixedCols() ? 1 : ACol == lastCol ? 2 : 3;
    if (FixedCols() == lastCol) corner = 0;
    TRect R{ARect.Left, ARect.Top, ARect.Left + ColWidths(ACol), ARect.Top + RowHeights(ARow)};

    const bool header = AState.Contains(gdFixed);
    const TDropDownColumn* col = ACol < FColumns.Count() ? FColumns.Items(ACol) : nullptr;
    TColor color = Color();
    TAlignment align = taLeftJustify;
    bool wrap = false, ellipsis = false;
    TFont font = FHeaderFont;
    QString text;
    int imageIndex = -1;
    const int items = dd ? dd->Items().Count() : 0;
    // Row 0 is never an item row, and a row past the current items is not one either, so the
    // lookup of item ARow - 1 stays in range.
    const bool itemRow = ARow > 0 && ARow - 1 < items;
    if (col) {
        color = col->Color();
        align = col->Alignment();
        wrap = col->Wordwrap();
        ellipsis = col->Ellipsis();
        font = col->Font();
    }
    if (col && itemRow) {
        const TDropDownItem* item = dd->Items().Items(ARow - 1);
        if (ACol < item->Text().Count()) text = item->Text()[ACol];
        if (col->ColumnType() == ctImage) imageIndex = item->ImageIndex();
    } else if (!col) {
        color = Color();
        font = FHeaderFont;
        text = Cells(ACol, ARow);
    }
    if (dd && dd->OnDropDownGetItemText) dd->OnDropDownGetItemText(dd, ACol, ARow, text);

    // An empty list selects nothing.
    const bool selected = AState.Contains(gdSelected) && !header && (itemRow || !dd);
    if (header) {
        text = col ? col->Header() : QString();
        imageIndex = -1;
        if (FHeaderColor == clNone || FHeaderColorTo == clNone) {
            cv->Brush().SetStyle(bsSolid);
            cv->Brush().SetColor(FHeaderColor);
            cv->FillRect(R);
        } else if (dd) {
            dd->DrawGradient(*cv, FHeaderColor, true, R, 80, FHeaderColorTo);
        } else {
            PaintGradientBands(*cv, FHeaderColor, FHeaderColorTo, 80, R, false);
        }
    } else if (selected) {
        if (dd) dd->DrawSelection(*cv, R, corner, color);
        else {
            cv->Brush().SetStyle(bsSolid);
            cv->Brush().SetColor(clHighlight);
            cv->FillRect(R);
        }
    } else {
        cv->Brush().SetStyle(bsSolid);
        cv->Brush().SetColor(color);
        cv->Pen().SetColor(color);
        cv->Pen().SetWidth(1);
        cv->FillRect(R);
    }

    // Grid lines: along the bottom and the right edge of the cell.
    int c = 1;
    if (header) {
        cv->Pen().SetColor(FFixedLineColor);
        cv->Pen().SetWidth(1);
    } else {
        if (FGridLineWidth > 0) {
            cv->Pen().SetColor(FLineColor);
            cv->Pen().SetWidth(FGridLineWidth);
        }
        // Moves the pen's centre inward so that a thick line stays inside the cell: width 1 gives
        // 1, width 3 gives 2.
        c = (FGridLineWidth + 1) / 2;
    }
    const bool lines = header || FGridLineWidth > 0;
    if (lines && Options().Contains(header ? Grids::goFixedHorzLine : Grids::goHorzLine)) {
        cv->MoveTo(R.Left - c + 1, R.Bottom - c);
        cv->LineTo(R.Right - c + 1, R.Bottom - c);
    }
    if (lines && Options().Contains(header ? Grids::goFixedVertLine : Grids::goVertLine)) {
        const int x = R.Right - c + (UseRightToLeftAlignment() ? 1 : 0);
        cv->MoveTo(x, R.Bottom - c);
        cv->LineTo(x, R.Top - c);
    }

    const int lw = FGridLineWidth;
    TRect t{R.Left + lw + 2, R.Top + lw, R.Right - lw, R.Bottom - lw};
    if (FImages && imageIndex >= 0) {
        const int ih = FImages->Height();
        // Centres the image when it is lower than the cell: 16 in 22 starts 3 down. A taller one
        // is aligned to the top.
        const int y = ih < t.Height() ? t.Top + (t.Height() - ih) / 2 : t.Top;
        FImages->Draw(*cv, t.Left, y, imageIndex);
        t.Left += FImages->Width() + 4;
    }
    if (text.isEmpty()) return;
    // A clear brush lets the text sit on the background or selection already painted; the solid
    // style is put back at the end.
    cv->Brush().SetStyle(bsClear);
    if (selected && dd) font.SetColor(dd->SelectionTextColor());
    if (header) font = FHeaderFont;
    cv->SetFont(font);
    unsigned fmt = DT_NOPREFIX | DT_EXPANDTABS | DT_VCENTER;
    fmt |= wrap ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;
    fmt |= align == taRightJustify ? DT_RIGHT : align == taCenter ? DT_CENTER : DT_LEFT;
    if (ellipsis) fmt |= DT_END_ELLIPSIS;
    cv->DrawText(text, t, fmt);
    cv->Brush().SetStyle(bsSolid);
}

void TAdvColGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Tab is swallowed before the key-down step: it confirms no selection.
    if (Key == Qt::Key_Tab) {
        Key = 0;
        return;
    }
    // Set before the base moves the row, so whatever reacts to the move sees it as confirmed.
    FConfirmSelection = true;
    if ((Shift & Qt::AltModifier) && (Key == Qt::Key_Up || Key == Qt::Key_Down)) {
        // The edit toggles its pop-up.
        if (FAdvDropDown) FAdvDropDown->HandleWMKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // The base takes Key by reference and may change it, so Enter is tested on this copy.
    const int key = Key;
    TStringGrid::KeyDown(Key, Shift);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) DoSelect();
}

bool TAdvColGrid::WantsKey(int Key, Qt::KeyboardModifiers Shift)
{
    // Tab is claimed here so that it reaches KeyDown, which swallows it.
    return Key == Qt::Key_Tab || TStringGrid::WantsKey(Key, Shift);
}

void TAdvColGrid::MouseDown(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    FConfirmSelection = true;
    // Kept before the base step, which may move the row to the one clicked.
    FOldRow = Row();
    TStringGrid::MouseDown(Button, Shift, X, Y);
}

void TAdvColGrid::MouseUp(TMouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    TStringGrid::MouseUp(Button, Shift, X, Y);
    // Any button released over an item row chooses it.
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // The header and the space outside the rows, where r stays or becomes negative, choose
    // nothing.
    if (r >= FixedRows() && r < RowCount() && r >= 0) DoSelect();
}

bool TAdvColGrid::wheelStep(bool Down, Qt::KeyboardModifiers Shift, TPoint MousePos)
{
    // A row the wheel moved to is not taken until a key or a click confirms it.
    FMouseWheelSelection = true;
    FConfirmSelection = false;
    // FMouseWheelSelection is set only during this step, so code reacting to the row change can
    // recognise the wheel. FConfirmSelection stays false afterwards, until KeyDown or MouseDown
    // sets it.
    const bool r = Down ? TStringGrid::DoMouseWheelDown(Shift, MousePos) : TStringGrid::DoMouseWheelUp(Shift, MousePos);
    FMouseWheelSelection = false;
    return r;
}

bool TAdvColGrid::DoMouseWheelDown(Qt::KeyboardModifiers Shift, TPoint MousePos) { return wheelStep(true, Shift, MousePos); }

bool TAdvColGrid::DoMouseWheelUp(Qt::KeyboardModifiers Shift, TPoint MousePos) { return wheelStep(false, Shift, MousePos); }

}  // namespace AdvMultiColumnDropDown
