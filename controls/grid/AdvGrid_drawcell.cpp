// Grid: the main cell painter (the cell's layers in their fixed order), its border lines, the grid's paint
// step and the exclusive-or sizing lines.
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"

#include <algorithm>

namespace {

constexpr int FixedDropDownWidth = 16;

bool isHeaderGradientLook(TGridLook l)
{
    return l == glQelt || l == glXP || l == glVista || l == glWin7 || l == glOffice2007;
}

void line(TCanvas& C, int x1, int y1, int x2, int y2)
{
    C.MoveTo(x1, y1);
    C.LineTo(x2, y2);
}

void lineIn(TCanvas& C, TColor Color, int x1, int y1, int x2, int y2)
{
    C.Pen().SetColor(Color);
    line(C, x1, y1, x2, y2);
}

// A black one-pixel box just outside R: horizontal sides and/or vertical sides.
void outsideBox(TCanvas& C, const TRect& R, TColor Color, bool Horz, bool Vert)
{
    C.Pen().SetColor(Color);
    if (Horz) {
        line(C, R.Left - 1, R.Top - 1, R.Right + 1, R.Top - 1);
        line(C, R.Left - 1, R.Bottom + 1, R.Right + 1, R.Bottom + 1);
    }
    if (Vert) {
        line(C, R.Left - 1, R.Top - 1, R.Left - 1, R.Bottom + 1);
        line(C, R.Right + 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
    }
}

}  // namespace

void TZurIrovodUdav::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    HandleDrawCell(ACol, ARow, ARect, AState);
}

void TZurIrovodUdav::HandleDrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    if (TCanvas* c = Canvas()) PaintCell(*c, ACol, ARow, ARect, AState);
}

bool TZurIrovodUdav::hasColumnFilterGlyph(int RCol)
{
    // The hook is always asked, so a descendant answers per column.
    return DoGetColumnFilter(RCol);
}

void TZurIrovodUdav::DrawCellContent(TCanvas& Canvas, int ACol, int ARow, TRect ARect, TGridDrawState AState)
{
    chrome.FCtl3D = !Flat();

    TCellPaintContext C;
    C.ACol = ACol;
    C.ARow = ARow;
    C.RCol = DisplToRealCol(ACol);
    C.SelRow = (MouseActions().DisjunctRowSelect() && MouseActions().RowSelectPersistent()) ? DisplToRealRow(ARow)
                                                                                             : ARow;
    C.AState = AState;
    C.CellRect = ARect;
    const int RCol = C.RCol;
    if (ARow == FilterDropDownRow() && ARow < FixedRows() && RCol >= 0) C.FilterGlyph = hasColumnFilterGlyph(RCol);

    TRect R = ARect;
    // A scroll-bar cell keeps its bar at the right edge and scrolls its text by the bar's position.
    paintCellScrollBar(Canvas, R, C);
    const int lw = GridLineWidth();

    // The look of the cell, without selection colouring (the frame has already painted the background).
    C.WordWrap = WordWrap();
    GetVisualProperties(ACol, ARow, C.AState, false, false, true, Canvas.Brush(), C.ColorTo, C.MirrorColor,
                        C.MirrorColorTo, Canvas.Font(), C.HA, C.VA, C.WordWrap, C.GD);

    C.Graphic = GetCellGraphicInfo(RCol, ARow, C.GraphicVA, C.GraphicHA, C.ShowText, C.GraphicHeight,
                                   C.GraphicWidth);
    if (RCol == 0 && IsNode(ARow)) C.GraphicWidth = RowNodeLevel(ARow) * 12 + 4;

    if (AState.Contains(gdSelected) && !AState.Contains(gdFocused) && SelectionColor() == clNone)
        Canvas.Brush().SetColor(clHighlight);

    if (ZoomFactor() != 0) Canvas.Font().SetSize(Canvas.Font().Size() + ZoomFactor());
    const TColor brushColor = Canvas.Brush().Color();
    const TColor fontColor = Canvas.Font().Color();

    const bool hoverFixedRow = HoverRow() && ARow == HoverRowIdx() && HoverRowCells().Contains(hcFixed);
    C.FixedLook = (IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows()) && !hoverFixedRow;
    // No application style on this platform: nothing is ever drawn by one.
    C.Styled = false;

    if (C.FixedLook && !C.Styled && isHeaderGradientLook(Look())) paintHeaderGradient(Canvas, R, C);

    // Mirrored, what stands at the cell's leading (left) edge stands at its right one and the other way round;
    // R stays in client coordinates, so the edge a step narrows is the mirrored one too.
    const bool rtl = UseRightToLeftAlignment();

    // Row indicator.
    int indicatorShift = 0;
    if (RCol == 0 && ARow == Row() && FixedCols() > 0 && !FRowIndicator.Empty() &&
        !(FixedRowAlways() && RowCount() == FixedRows())) {
        const int w = FRowIndicator.Width(), h = FRowIndicator.Height();
        int y = R.Top;
        if (VAlignment() == vtaCenter) y = R.Top + (R.Height() - h) / 2;
        else if (VAlignment() == vtaBottom) y = R.Bottom - h;
        const int x = rtl ? R.Right - 2 - w : R.Left + 2;
        DrawBitmapTransparent(Canvas, FRowIndicator, clNone, TRect{x, y, x + w, y + h});
        indicatorShift = w + 2;
        if (rtl) R.Right -= indicatorShift;
        else R.Left += indicatorShift;
    }

    // List-view header.
    if (Look() == glListView && C.FixedLook && !C.Styled && !Flat()) {
        const bool hot = look.FHotFixedCell.X == ACol && look.FHotFixedCell.Y == ARow;
        bool themed = false;
        if (IsWinXP()) {
            // Away from the mouse the right-hand item part (3), normal; under it the item part (1), pressed
            // while a column moves, else hot.
            const int part = hot ? 1 : 3;
            const int state = !hot ? 1 : (chrome.FMoveColInd >= 0 ? 3 : 2);
            themed = drawThemePart(Canvas, this, QStringLiteral("header"), part, state,
                                   TRect{R.Left, R.Top, R.Right, R.Bottom + 1});
            if (themed) lineIn(Canvas, clWhite, R.Left, R.Top, R.Right, R.Top);
        }
        if (!themed) {
            FillRectColor(Canvas, TRect{R.Left, R.Top, R.Right, R.Bottom + 1}, clBtnFace);
            Canvas.Brush().SetColor(clWhite);
            Canvas.FrameRect(TRect{R.Left, R.Top, R.Right, R.Bottom + 1});
        }
    }

    // Modified marker.
    if (ACol == 0 && FShowModified.Enabled()) {
        const int real = DisplToRealRow(ARow);
        if (real >= 0 && GetRowModified(real))
            FillRectColor(Canvas, rtl ? TRect{R.Left, R.Top, R.Left + 4, R.Bottom} : TRect{R.Right - 4, R.Top, R.Right, R.Bottom},
                          FShowModified.Color());
    }

    if (OnCustomCellBkgDraw) OnCustomCellBkgDraw(this, &Canvas, RCol, ARow, AState, ARect, false);

    // Editor buttons shown in every cell.
    const int savedRight = R.Right;
    const int savedLeft = R.Left;
    if (!C.FixedLook && (FControlLook.DropDownAlwaysVisible() || FControlLook.SpinButtonsAlwaysVisible())) {
        int kind = FControlLook.FlatButton() ? 2 : (IsWinXP() ? 0 : 1);
        if (Flat() && look.FTones.Background.BrushColor != clNone) kind = 3;
        bool canEdit = true;
        QueryCellEditable(RCol, ARow, canEdit);
        const int state = canEdit ? 0 : 3;
        // The painters draw at the right end of the rectangle they get; mirrored, that end is put where the
        // button's mirrored place begins (the combo button 2 pixels in, the spin buttons 1).
        if (DoHasComboBox(RCol, ARow)) {
            const int right = rtl ? R.Left + 19 : R.Right + 1;
            PaintComboButton(Canvas, this, TRect{R.Left - 2, R.Top - 1, right, R.Bottom}, look.FTones, state, kind);
            if (rtl) R.Left += FixedDropDownWidth;
            else R.Right -= FixedDropDownWidth;
        } else if (DoHasSpinEdit(RCol, ARow)) {
            PaintSpinButtons(Canvas, this, rtl ? TRect{R.Left, R.Top, R.Left + 17, R.Bottom} : R, look.FTones, state,
                             kind);
            if (rtl) R.Left += FixedDropDownWidth;
            else R.Right -= FixedDropDownWidth;
        }
    }

    // Content: an interface graphic that asks for it first, then the text, the other graphics after it (over it).
    bool graphicDone = false;
    auto* drawn = C.Graphic && C.Graphic->CellType() == ctInterface
                            ? dynamic_cast<ICellGraphic*>(C.Graphic->CellBitmapAs<TObject>())
                            : nullptr;
    if (drawn && drawn->PaintBeforeText()) {
        TRect gr{R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1};
        PaintCellGraphic(Canvas, gr, C);
        graphicDone = true;
    }
    const bool customDraw = OnDrawCell || OnCustomCellDraw;
    if ((!customDraw || !NoDefaultDraw()) && !(C.Graphic && NoImageAndText())) PaintCellText(Canvas, R, C);
    R.Right = savedRight;
    R.Left = savedLeft;

    Canvas.Brush().SetColor(brushColor);
    Canvas.Font().SetColor(fontColor);
    R = TRect{R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1};
    PaintCellBorders(Canvas, R, RCol, ARow);

    // Back to the cell's own edge (the indicator moved it by its width and the 2-pixel gap).
    if (rtl) R.Right += indicatorShift;
    else R.Left -= indicatorShift;

    if (C.FixedLook && !Flat()) paint3DEdges(Canvas, R);
    // A fixed cell drawn as a button is sunken while the mouse holds it down.
    if (press.FFixedCellPushed && press.FPushedCellButton == TPoint{ACol, ARow}) {
        TRect e{R.Left + 1, R.Top + 1, R.Right, R.Bottom};
        DrawEdge(Canvas, e, BDR_SUNKENINNER, BF_RECT);
    }

    if (FixedRightCols() > 0 && ACol >= ColCount() - FixedRightCols() && Look() != glClassic && !Ctl3D()) {
        const Grids::TGridOptions o = Options();
        outsideBox(Canvas, R, Flat() ? 0x808080 : clBlack, o.Contains(goFixedHorzLine), o.Contains(goFixedVertLine));
    }

    if (RCol == 0 && ARow >= FixedRows() && HasNodeRows() && FCellNode.ShowTree()) paintTreeLines(Canvas, R, ARow);

    if (C.Graphic && !graphicDone) {
        if (C.FixedLook) R = TRect{R.Left, R.Top + 1, R.Right, R.Bottom + 1};
        PaintCellGraphic(Canvas, R, C);
    }

    if (OnDrawCell) OnDrawCell(this, RCol, ARow, TRect{R.Left + 1, R.Top + 1, R.Right - lw, R.Bottom - lw}, AState);
    if (OnCustomCellDraw) OnCustomCellDraw(this, &Canvas, RCol, ARow, AState, R, false);

    // Focus rectangle of the current data cell.
    if (!HideFocusRect() && hasFocus() && !Options().Contains(goRowSelect) && Col() >= FixedCols() &&
        Row() >= FixedRows() && BaseCell(Col(), Row()) == QPoint(ACol, ARow)) {
        const int d = lw - 1;
        TRect f{R.Left - d, R.Top - d, R.Right + d - 1, R.Bottom + d - 1};
        Canvas.DrawFocusRect(f);
    }

    if (IsDesigning() && chrome.FShowColumnNumbers && ARow == 0) {
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Font().SetSize(8);
        Canvas.Font().SetStyle(TFontStyles());
        Canvas.Font().SetColor(0x808080);
        TRect t{R.Left, R.Top, R.Right - 2, R.Bottom};
        Canvas.DrawText(QString::number(RCol), t, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
        Canvas.Brush().SetStyle(bsSolid);
    }
}

void TZurIrovodUdav::paintHeaderGradient(TCanvas& Canvas, TRect& R, TCellPaintContext& C)
{
    const int ACol = C.ACol, ARow = C.ARow, RCol = C.RCol;
    bool covers = false;
    switch (HoverFixedCells()) {
    case hfAll: covers = true; break;
    case hfFixedRows: covers = ARow < FixedRows(); break;
    case hfFixedColumns: covers = ACol < FixedCols(); break;
    case hfNone: break;
    }
    const bool moving = chrome.FMoveColInd >= 0;
    const bool hoverCell =
        moving ? ACol == chrome.FMoveColInd : (ACol == look.FHoverFixedX && ARow == look.FHoverFixedY);

    if (covers && hoverCell && !IsDesigning()) {
        R.Bottom += 1;
        const bool pressed = chrome.FMouseDownMove || moving;
        const bool dropDown = FControlLook.FixedDropDownButton() && DoCanShowFixedDropDown(RCol);
        const auto hover = [&](const TRect& r) {
            PaintGradientCell(Canvas, r, QeltGradientHoverFrom(), QeltGradientHoverTo(), QeltGradientHoverMirrorFrom(),
                              QeltGradientHoverMirrorTo(), true, QeltGradientHoverBorder(), false, true);
        };
        const auto down = [&](const TRect& r) {
            PaintGradientCell(Canvas, r, QeltGradientDownFrom(), QeltGradientDownTo(), QeltGradientDownMirrorFrom(),
                              QeltGradientDownMirrorTo(), true, QeltGradientDownBorder(), false, true);
        };
        // The button stands at the cell's trailing edge: its left one when mirrored.
        const bool rtl = UseRightToLeftAlignment();
        const TRect button = rtl ? TRect{R.Left, R.Top, R.Left + FixedDropDownWidth, R.Bottom}
                                 : TRect{R.Right - FixedDropDownWidth, R.Top, R.Right, R.Bottom};
        const TRect rest = rtl ? TRect{button.Right, R.Top, R.Right, R.Bottom}
                               : TRect{R.Left, R.Top, button.Left, R.Bottom};
        if (!pressed) {
            hover(R);
        } else if (dropDown) {
            if (chrome.FFixedDropDownDown) {
                hover(rest);
                down(button);
            } else {
                down(rest);
                hover(button);
            }
        } else {
            down(R);
        }
        if (dropDown) {
            // Mirrored, the separator and the arrow stand on the mirrored pixels of the left-to-right ones.
            const int x = rtl ? button.Right - 1 : button.Left;
            lineIn(Canvas, pressed ? QeltGradientDownBorder() : QeltGradientHoverBorder(), x, R.Top, x, R.Bottom);
            PaintSmallDownArrow(Canvas, rtl ? R.Left + 7 : R.Right - 8, R.Top + 8, clBlack);
            if (rtl) R.Left += FixedDropDownWidth;
            else R.Right -= FixedDropDownWidth;
        }
        return;
    }

    const bool lastFixedCol = FixedCols() > 0 && ACol == FixedCols() - 1;
    const bool lastFixedRow = FixedRows() > 0 && ARow == FixedRows() - 1;
    if (ActiveCellShow() && ((lastFixedCol && ARow == Row()) || (lastFixedRow && ACol == Col()))) {
        PaintGradientCell(Canvas, R, ActiveCellColor(), ActiveCellColorTo(), clNone, clNone, true, clNone, false, true);
        return;
    }

    TSortSettings& s = FSortSettings;
    if (lastFixedRow && s.Column() != -1 && RCol == s.Column() && s.HeaderColor() != clNone &&
        (ACol >= FixedCols() || s.FixedCols())) {
        PaintGradientCell(Canvas, R, s.HeaderColor(), s.HeaderColorTo(), s.HeaderMirrorColor(), s.HeaderMirrorColorTo(),
                          true, clNone, false, true);
    } else if (!Flat()) {
        const bool vista = Look() == glVista;
        PaintGradientCell(Canvas, R, Canvas.Brush().Color(), C.ColorTo, C.MirrorColor, C.MirrorColorTo, true,
                          vista ? clWhite : clNone, vista, true);
    }
}

void TZurIrovodUdav::paint3DEdges(TCanvas& Canvas, TRect& Cell)
{
    const Grids::TGridOptions o = Options();
    const TColor halved = HalveColor(FixedColor());
    // The edges are worked out in the left-to-right layout; mirrored, every x goes to its mirrored pixel
    // (a line at x covers the pixel right of x, so x maps to Width - 1 - x and line ends stay exclusive).
    const bool rtl = UseRightToLeftAlignment();
    const auto mx = [this, rtl](int x) { return rtl ? MirrorX(x) - 1 : x; };
    TRect R = rtl ? MirrorRect(Cell) : Cell;
    const auto edge = [&](TColor c, int x0, int y0, int x1, int y1) { lineIn(Canvas, c, mx(x0), y0, mx(x1), y1); };
    const auto edgeOn = [&](int x0, int y0, int x1, int y1) { line(Canvas, mx(x0), y0, mx(x1), y1); };
    switch (Look()) {
    case glClassic: {
        R.Top += 1;
        R.Bottom += 1;
        R.Left += 1;
        // A raised inner edge on the left and top, a raised edge (outer and inner) on the right and bottom.
        edge(clBtnHighlight, R.Left, R.Bottom - 1, R.Left, R.Top);
        edgeOn(R.Left, R.Top, R.Right, R.Top);
        edge(clBtnShadow, R.Right - 2, R.Top + 1, R.Right - 2, R.Bottom - 2);
        edgeOn(R.Right - 2, R.Bottom - 2, R.Left, R.Bottom - 2);
        edge(clBlack, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
        edgeOn(R.Right - 1, R.Bottom - 1, R.Left - 1, R.Bottom - 1);
        break;
    }
    case glQelt:
    case glXP:
        R.Bottom += 1;
        if (o.Contains(goFixedHorzLine)) edge(halved, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
        edge(clWhite, R.Right - 2, R.Top + 1, R.Left + 1, R.Top + 1);
        Canvas.LineTo(mx(R.Left + 1), R.Bottom - 1);
        break;
    case glSoft:
        if (Ctl3D()) {
            R.Right += 1;
            R.Bottom += 1;
            if (o.Contains(goFixedHorzLine)) edge(halved, R.Left, R.Bottom - 1, R.Right - 1, R.Bottom - 1);
            edge(clWhite, R.Right, R.Top + 1, R.Left + 1, R.Top + 1);
            Canvas.LineTo(mx(R.Left + 1), R.Bottom - 1);
            if (o.Contains(goFixedVertLine)) {
                edge(halved, R.Right - 2, R.Top, R.Right - 2, R.Bottom - 1);
                edge(clWhite, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1);
            }
        } else {
            outsideBox(Canvas, rtl ? MirrorRect(R) : R, clBlack, o.Contains(goFixedHorzLine),
                       o.Contains(goFixedVertLine));
        }
        break;
    default: break;
    }
    Cell = rtl ? MirrorRect(R) : R;
}

void TZurIrovodUdav::paintTreeLines(TCanvas& Canvas, TRect R, int ARow)
{
    const auto levelOf = [this](int displRow) { return RowNodeLevel(displRow); };
    const int L = levelOf(ARow);
    const int indent = FCellNode.NodeIndent();
    const TPen saved = Canvas.Pen();
    Canvas.Pen().SetColor(FCellNode.TreeColor());
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetStyle(psSolid);
    // Worked out in the left-to-right layout; mirrored, every x goes to its mirrored pixel.
    const bool rtl = UseRightToLeftAlignment();
    if (rtl) R = MirrorRect(R);
    const auto line = [this, rtl, &Canvas](int x1, int y1, int x2, int y2) {
        Canvas.MoveTo(rtl ? MirrorX(x1) - 1 : x1, y1);
        Canvas.LineTo(rtl ? MirrorX(x2) - 1 : x2, y2);
    };
    // Mirrored, column 0 may end short of the client edge (the scroll bar stands there): indent from its edge.
    if (rtl) R.Left += GetRowIndent(ARow);
    else R.Left = GetRowIndent(ARow);
    const int X = R.Left + indent / 2 - indent + 2;
    const int M = R.Top + (R.Bottom - R.Top) / 2;
    if (L > 0) line(X, M, FCellNode.ShowTreeFull() ? R.Right : R.Left + 4, M);
    // The row's own line: it ends in this row (1) or goes on into the next one (2); none on a node row.
    switch (GetNodeSpanType(ARow)) {
    case 1: line(X, R.Top, X, M); break;
    case 2: line(X, R.Top, X, R.Bottom + 4); break;
    default: break;
    }
    const bool last = ARow >= RowCount() - 1;
    const int next = last ? 0 : levelOf(ARow + 1);
    for (int i = 1; i <= L; ++i) {
        const int x = X - indent * i;
        line(x, R.Top, x, M);
        if (!last && next != 0) line(x, M, x, R.Bottom + 4);
        else if (i < L) line(x, M, X + indent - indent * i, M);
    }
    Canvas.Pen().Assign(saved);
}

void TZurIrovodUdav::PaintCellBorders(TCanvas& Canvas, TRect R, int RCol, int ARow)
{
    const TPen saved = Canvas.Pen();
    TCellBorders borders;
    DoGetCellBorder(RCol, ARow, &Canvas.Pen(), borders);
    TPen left = Canvas.Pen(), top = Canvas.Pen(), right = Canvas.Pen(), bottom = Canvas.Pen();
    if (OnGetCellBorderProp) OnGetCellBorderProp(this, ARow, RCol, &left, &top, &right, &bottom);
    if (borders.Empty()) {
        Canvas.Pen().Assign(saved);
        return;
    }
    const int lw = GridLineWidth();
    const int w = (Canvas.Pen().Width() + 1) / 2;
    const Grids::TGridOptions o = Options();
    if (o.Contains(goVertLine)) {
        R.Left += w;
        R.Right -= w;
    }
    if (o.Contains(goHorzLine)) R.Bottom -= w;
    if (borders.Contains(cbTop)) R.Top += w;

    if (borders.Contains(cbLeft)) {
        Canvas.Pen().Assign(left);
        line(Canvas, std::max(0, R.Left), R.Top, std::max(0, R.Left), R.Bottom);
    }
    if (borders.Contains(cbRight)) {
        Canvas.Pen().Assign(right);
        line(Canvas, R.Right - 1, R.Top, R.Right - 1, R.Bottom);
    }
    if (borders.Contains(cbTop)) {
        Canvas.Pen().Assign(top);
        const int y = lw == 0 ? R.Top + 1 : std::max(0, R.Top - lw);
        line(Canvas, R.Left, y, R.Right, y);
    }
    if (borders.Contains(cbBottom)) {
        Canvas.Pen().Assign(bottom);
        line(Canvas, R.Left - lw - 1, R.Bottom - 1, R.Right, R.Bottom - 1);
    }
    Canvas.Pen().Assign(saved);
}

void TZurIrovodUdav::paintEvent(QPaintEvent* e)
{
    HandleWMPaint(e);
}

void TZurIrovodUdav::HandleWMPaint(QPaintEvent* Message)
{
    // An open update section paints nothing.
    if (lifecycle.FUpdateCount < 1) {
        HandleWMEraseBkgnd();
        TBaseGrid::paintEvent(Message);
    }
    // A grid that is no Tab stop brings its vertical proportional thumb up to date once, at its first paint.
    if (!(focusPolicy() & Qt::TabFocus) && scroll.FPaintCount == 0) {
        scroll.FPaintCount = 1;
        platform::Guarded([this] { UpdateVertProportionalRange(); });
    }
}

int TZurIrovodUdav::HandleWMEraseBkgnd()
{
    return 0;
}

void TZurIrovodUdav::Paint()
{
    TCanvas* c = Canvas();
    if (!c) return;
    c->Pen().SetStyle(psSolid);
    c->Brush().SetStyle(bsSolid);
    TBaseGrid::Paint();

    if (EditorMode() && InplaceCol() >= 0 && InplaceRow() >= 0) {
        const TRect r = CellRect(InplaceCol(), InplaceRow());
        if (!r.IsEmpty()) {
            const Grids::TGridOptions o = Options();
            const bool noLines = GridLineWidth() < 1 || (!o.Contains(goHorzLine) && !o.Contains(goVertLine));
            c->Pen().SetColor(noLines ? Color() : GridLineColor());
            c->Brush().SetStyle(bsClear);
            c->Rectangle(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
            c->Brush().SetStyle(bsSolid);
        }
    }

    c->Pen().SetColor(clBlack);
    if (!FBackGround.Bitmap().Empty() || FBackGround.ColorTo() != clNone) PaintEmptyAreaBackground(*c);

    PaintDesignPanel(*c);
    if (OnPainted) OnPainted(this);
}

namespace {

// Shows the exclusive-or lines: a line drawn twice is gone.
void toggleLine(std::vector<int>& lines, int pos)
{
    const auto it = std::find(lines.begin(), lines.end(), pos);
    if (it != lines.end()) lines.erase(it);
    else lines.push_back(pos);
}

}  // namespace

void TZurIrovodUdav::DrawColSizingLine(int X)
{
    toggleLine(chrome.FColSizingLines, X);
    ensureChromeOverlay();
    FChromeOverlay->update();
}

void TZurIrovodUdav::DrawRowSizingLine(int Y)
{
    toggleLine(chrome.FRowSizingLines, Y);
    ensureChromeOverlay();
    FChromeOverlay->update();
}

void TZurIrovodUdav::SetHoverFixedCell(TPoint Value)
{
    if (Value == HoverFixedCell()) return;
    const TPoint old = HoverFixedCell();
    look.FHoverFixedX = Value.X;
    look.FHoverFixedY = Value.Y;
    if (old.X >= 0 && old.Y >= 0) RepaintCell(old.X, old.Y);
    if (Value.X >= 0 && Value.Y >= 0) RepaintCell(Value.X, Value.Y);
}
