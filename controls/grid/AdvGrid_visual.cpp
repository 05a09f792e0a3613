// Grid: a cell's colours, font and alignment, the selection colour blend, the header sort glyph and the
// selection-look writers.
//
// Invariants (the look runs twice for every painted cell):
// - One cell costs O(log rows) at most: the real row is looked up only when a rule needs it, and the row,
//   column and cell selection lists answer membership without a scan.
// - Resolving never changes the grid: no flag list grows, no cell properties are made, nothing raises for a
//   cell outside the counts.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Works out how a grid cell looks and draws the header sort mark. GetVisualProperties builds the
// look in layers, each able to overwrite the one before: base font, the cell's own properties,
// band or fixed background, colour hooks, selection, disabled text, and last word wrap and
// alignment. The order of these layers is therefore part of the result. Displayed and real columns
// are both in use: position tests take the displayed one, while cell data and hooks take the real
// one. BlendColors mixes the selection colour into coloured cells, and the setters at the end
// change the shared look fields that the resolver reads.
int channel(TColor c, int i)
{
    // Channel 0 is the lowest byte: for 0xFF8040 the channels 0, 1 and 2 are 64, 128 and 255.
    return static_cast<int>((c >> (8 * i)) & 0xFFu);
}

template <class V>
bool flagAt(const V& v, int i)
{
    // An index past the end reads as not set, so a selection list may be shorter than the grid
    // without having to grow during painting.
    return i >= 0 && i < static_cast<int>(v.size()) && v[static_cast<std::size_t>(i)] != 0;
}

// The cell's own font settings over AFont: only those that are set.
void applyCellFont(const TCellProperties& p, TFont& AFont)
{
    // clNone, an empty style, size 0 and an empty name each mean "not set" and leave AFont as it
    // was. The caller must therefore have assigned the base font first.
    if (p.FontColor() != clNone) AFont.SetColor(p.FontColor());
    if (!p.FontStyle().Empty()) AFont.SetStyle(p.FontStyle());
    if (p.FontSize() != 0) AFont.SetSize(p.FontSize());
    if (!p.FontName().isEmpty()) AFont.SetName(p.FontName());
}

// Draws Glyph with its bottom-left pixel's colour left out, whatever the glyph's own transparency says.
void drawGlyphTransparent(TCanvas& Canvas, const TBitmap& Glyph, int X, int Y)
{
    // The transparency settings are changed on a copy because the glyph belongs to the sort
    // settings and is only borrowed here.
    TBitmap copy;
    copy.Assign(Glyph);
    copy.SetTransparentMode(tmAuto);
    copy.SetTransparent(true);
    Canvas.Draw(X, Y, copy);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Colour mixing

TColor TZurIrovodUdav::BlendColors(TColor Color, TColor Color2, int Percent)
{
    // These early returns hand back the input colour without converting it through ColorToRGB.
    // They also keep clNone from being mixed as if it were a real colour: if one side is clNone, a
    // partial blend gives the other side.
    if (Percent >= 100) return Color;
    if (Percent < 1 || Color == clNone) return Color2;
    if (Color2 == clNone) return Color;
    const TColor a = platform::ColorToRGB(Color);
    const TColor b = platform::ColorToRGB(Color2);
    const double p = Percent / 100.0;
    TColor out = 0;
    for (int i = 0; i < 3; ++i) {
        // Halves go to the even neighbour (the default rounding mode).
        const double v = std::nearbyint(p * channel(a, i) + (1.0 - p) * channel(b, i));
        out |= static_cast<TColor>(std::clamp(v, 0.0, 255.0)) << (8 * i);
    }
    return out;
}

TColor TZurIrovodUdav::BlendColors(TColor Color, TColor Color2, int Percent, bool Blend)
{
    // With blending off the first colour is returned whole and Percent has no effect.
    return Blend ? BlendColors(Color, Color2, Percent) : Color;
}

// ---------------------------------------------------------------------------------------------------------
// Cell look

void TZurIrovodUdav::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                         bool Remap, TBrush& ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                         TColor& AMirrorColorTo, TFont& AFont, TAlignment& HA, TVAlignment& VA,
                                         bool& WW, TCellGradientDirection& GD)
{
    const int FC = FixedCols();
    const int FR = FixedRows();
    // This looks only at the leading fixed rows and columns; right-hand fixed columns, footers and
    // cells reported by IsFixed are handled further down.
    const bool dataCell = ACol >= FC && ARow >= FR;
    const bool printFonts = Print && !FPrintSettings.UseDisplayFont();

    if (dataCell) AFont.Assign(printFonts ? FPrintSettings.Font() : Font());
    else AFont.Assign(printFonts ? FPrintSettings.FixedFont() : FixedFont());

    // Without Remap the caller's ACol is already taken as a real column for data lookups, though
    // it still serves as the displayed one in the position tests.
    const int RCol = Remap ? DisplToRealCol(ACol) : ACol;
    const bool realRows =
        (FMouseActions.DisjunctRowSelect() && FMouseActions.RowSelectPersistent()) || selection.FUseEnabledRows;
    // selRow is the index used for the row marks and for GetRowEnabled, so it must be a real row
    // whenever either of those is kept by real row.
    const int selRow = realRows ? DisplToRealRow(ARow) : ARow;
    // The frame may ask for a cell past the counts: it has no data to look up.
    const bool inside = RCol >= 0 && RCol < TotalColCount() && ARow >= 0 && ARow < RowCount();

    // clNone stands for "not decided yet"; the background step below fills in a colour only if the
    // brush still has this value.
    ABrush.SetColor(clNone);
    AColorTo = clNone;
    AMirrorColor = clNone;
    AMirrorColorTo = clNone;

    bool ownBrush = false;
    if (inside && HasCellProperties(RCol, ARow)) {
        const TCellProperties* p = GridObjects(RCol, ARow);
        const TCellType kind = GetCellType(RCol, ARow);
        // Only these cell types let their own brush colour hold against the fixed look. Other
        // types take the colour too, but ownBrush stays false, so in a fixed cell it is replaced.
        if (kind == ctNone || kind == ctRotated || kind == ctEmpty) {
            if (p->BrushColor() != clNone) {
                ABrush.SetColor(p->BrushColor());
                ownBrush = true;
            }
        } else {
            ABrush.SetColor(p->BrushColor());
        }
        applyCellFont(*p, AFont);
        WW = p->WordWrap();
        AColorTo = p->BrushColorTo();
        GD = p->GradientDirection();
    }

    // Tests the state as the caller passed it, before the selection rules below change it, and
    // overrides the cell's own gradient direction.
    if (AState.Contains(gdSelected)) GD = GradientVertical;

    const int rightFixedFrom = ColCount() - FixedRightCols();
    const int footerFrom = RowCount() - FixedFooters();
    if (ABrush.Color() == clNone) {
        ABrush.SetColor(Color());
        if (FBands.Active() && (!Print || FBands.Print()) && FBands.TotalLength() > 0 && ACol >= FC &&
            ACol < ColCount() + NumHiddenColumns() - FixedRightCols() && ARow >= FR && ARow < footerFrom)
            ABrush.SetColor(FBands.IsPrimaryRow(ARow, FR) ? FBands.PrimaryColor() : FBands.SecondaryColor());
        // Runs after the band colour so that fixed areas win. The band test counts hidden columns
        // and the fixed test does not: with 5 columns, 2 hidden and 1 fixed on the right, bands
        // reach up to column 5 but columns 4 and 5 end up in the fixed colour.
        if (ACol < FC || ARow < FR || ACol >= rightFixedFrom || ARow >= footerFrom) ABrush.SetColor(FixedColor());
    }

    const bool fixedCell = ACol < FC || ARow < FR || IsFixed(ACol, ARow);
    if (fixedCell && !ownBrush) {
        // A printed fixed cell keeps the print font chosen at the top and is not given gdFixed.
        if (!Print) {
            ABrush.SetColor(FixedColor());
            AFont.Assign(FixedFont());
            AState.Include(gdFixed);
        }
        // A look without a header colour keeps the fixed colour rather than painting no background.
        if (look.FLook > glClassic && look.FQeltGradientFrom != clNone) {
            ABrush.SetColor(look.FQeltGradientFrom);
            AColorTo = look.FQeltGradientTo;
            AMirrorColor = look.FQeltGradientMirrorFrom;
            AMirrorColorTo = look.FQeltGradientMirrorTo;
        }
    }

    // The hooks come after every normal colour rule, so they can override it, and before the
    // selection, which is laid over their result.
    if (Print) DoGetCellPrintColor(RCol, ARow, AState, &ABrush, &AFont);
    else DoGetCellColor(RCol, ARow, AState, &ABrush, &AFont);

    if (OnGetCellGradient) {
        TColor c = ABrush.Color();
        // The handler takes the row before the column, and the column is the real one. The brush
        // colour travels through the local c and is written back afterwards.
        OnGetCellGradient(this, ARow, RCol, c, AColorTo, AMirrorColor, AMirrorColorTo, GD);
        ABrush.SetColor(c);
    }

    // Must be saved after the hooks and before any selection colour: the disjunct cell rule below
    // restores these two for a current cell that is not selected.
    visual.FUnselBrushColor = ABrush.Color();
    visual.FUnselFontColor = AFont.Color();

    // Sets the gradient, mirror and text colours only; each place that uses it chooses the brush
    // colour itself.
    auto selectionColours = [&] {
        AColorTo = look.FSelectionColorTo;
        AMirrorColor = look.FSelectionMirrorColor;
        AMirrorColorTo = look.FSelectionMirrorColorTo;
        if (look.FSelectionTextColor != clNone) AFont.SetColor(look.FSelectionTextColor);
    };
    const bool mouseDown = visual.FMouseDown;
    const bool show = look.FShowSelection;
    const bool disjunctRows = FMouseActions.DisjunctRowSelect();
    const bool disjunctCols = FMouseActions.DisjunctColSelect();
    const bool screenSelect = dataCell && !Print && Select && show && !fixedCell;

    if (screenSelect && disjunctRows) {
        const bool marked = flagAt(selection.FRowSelect, selRow);
        // With the mouse button up, the mark alone decides. With it down, a marked row shows
        // selected unless it is the current row, and an unmarked row shows selected only if the
        // state came in with gdSelected.
        if (((mouseDown && ARow == Row()) || !marked) && (!mouseDown || marked || !AState.Contains(gdSelected))) {
            AState.Exclude(gdSelected);
        } else {
            // Replaces the whole state, so flags other than gdSelected are dropped.
            AState = TGridDrawState{gdSelected};
            ABrush.SetColor(look.FSelectionColor);
            selectionColours();
        }
    }

    if (screenSelect && disjunctCols) {
        const bool marked = flagAt(selection.FColSelect, ACol);
        // Has the same outcome as the row rule, but a column that fails it is left alone and not
        // cleared, so a selection set by the row rule above survives.
        if (((!mouseDown || ACol != Col()) && marked) || (mouseDown && !marked && AState.Contains(gdSelected))) {
            AState = TGridDrawState{gdSelected};
            ABrush.SetColor(look.FSelectionColor);
            selectionColours();
        }
    }

    const TGridRect sel = Selection();
    const bool inSelection = ACol >= std::min(sel.Left, sel.Right) && ACol <= std::max(sel.Left, sel.Right) &&
                             ARow >= std::min(sel.Top, sel.Bottom) && ARow <= std::max(sel.Top, sel.Bottom);
    // The first part is the ordinary rectangle selection and is off in the disjunct row and column
    // modes. The second still lets a cell already flagged gdSelected through while the mouse
    // button is down, in those modes as well.
    if ((Select && !Print && show && !fixedCell && inSelection && !disjunctRows && !disjunctCols) ||
        (AState.Contains(gdSelected) && mouseDown && show)) {
        // A cell with the grid's plain background takes the pure selection colour. Any other
        // background shows through: with a factor of 30 the result is 30 percent selection colour
        // and 70 percent the cell's own, unless the mixer is off.
        if (ABrush.Color() == Color())
            ABrush.SetColor(look.FSelectionColor);
        else
            ABrush.SetColor(BlendColors(look.FSelectionColor, ABrush.Color(), look.FSelectionColorMixerFactor,
                                        visual.FSelectionColorMixer));
        selectionColours();
        AState.Include(gdSelected);
    }

    if (FMouseActions.DisjunctCellSelect() && show) {
        // Membership is tested with displayed indexes. The current cell loses its selected look if
        // it is not in the list, since the rectangle rule above would have coloured it.
        if (selection.FSelectedCells.Contains(ACol, ARow)) {
            ABrush.SetColor(look.FSelectionColor);
            selectionColours();
            AState.Include(gdSelected);
        } else if (ACol == Col() && ARow == Row()) {
            AState.Exclude(gdSelected);
            ABrush.SetColor(visual.FUnselBrushColor);
            AFont.SetColor(visual.FUnselFontColor);
        }
    }

    // The disabled look comes after the selection: a selected cell of a disabled row still looks disabled.
    if (look.FUseDisabledFont &&
        ((selection.FUseEnabledRows && !GetRowEnabled(selRow)) || !isEnabled()))
        AFont.SetColor(look.FDisabledFontColor);

    // Rows of the selection rectangle other than the current one get a scaled colour in disjunct
    // row mode, marked or not. A selection with a gradient end colour is left as it is.
    if (inSelection && ARow != Row() && disjunctRows && look.FSelectionColorTo == clNone)
        ABrush.SetColor(ScaleColorPercent(ABrush.Color(), 7));

    // Comes last so that it receives the wrap value already taken from the cell's properties.
    DoGetWordWrap(RCol, ARow, WW);
    const auto [h, v] = ResolveCellAlignment(RCol, ARow);
    HA = h;
    VA = v;
}

void TZurIrovodUdav::GetFontProperties(int ACol, int RCol, int ARow, TGridDrawState& AState, TFont& AFont,
                                       TBrush& ABrush, bool)
{
    // The displayed column decides whether the cell is fixed, while the real one finds its
    // properties. No selection or print rule applies here, but the colour hook still runs and is
    // given the caller's state and brush.
    const bool fixedCell = ACol < FixedCols() || ARow < FixedRows() || IsFixed(ACol, ARow);
    AFont.Assign(fixedCell ? FixedFont() : Font());
    if (RCol >= 0 && RCol < TotalColCount() && ARow >= 0 && ARow < RowCount() && HasCellProperties(RCol, ARow))
        applyCellFont(*GridObjects(RCol, ARow), AFont);
    DoGetCellColor(RCol, ARow, AState, &ABrush, &AFont);
}

std::pair<TAlignment, TVAlignment> TZurIrovodUdav::ResolveCellAlignment(int ACol, int ARow)
{
    // Later rules win: the grid default, then right alignment for numbers, then the cell's own
    // setting, and finally DoGetAlignment, which is asked even for a cell outside the counts.
    TAlignment HA = dims.FDefaultAlignment;
    TVAlignment VA = look.FVAlignment;
    const bool inside = ACol >= 0 && ACol < TotalColCount() && ARow >= 0 && ARow < RowCount();
    QString text = inside ? GetCellEx(ACol, ARow) : QString();
    // A formula starts with "=" or has it as the fourth character after a "|\" prefix and one more
    // character. The length test must come first because text[3] is read.
    const bool formula = text.startsWith(u'=') ||
                         (text.size() > 3 && text.startsWith(QStringLiteral("|\\")) && text[3] == u'=');
    if (look.FAutoNumAlign && inside) {
        // Replaces the formula text with its calculated value, so the result and not the leading
        // "=" is classified.
        if (formula) GetCalculatedCell(ACol, ARow, text);
        const int kind = ClassifyNumberText(platform::Trim(text));
        if (kind == 0 || kind == 1 || kind == 5) HA = taRightJustify;
    }
    // A formula's alignment follows its value, not the cell's setting.
    if (inside && !formula && HasCellProperties(ACol, ARow)) HA = GridObjects(ACol, ARow)->Alignment();
    DoGetAlignment(ACol, ARow, HA, VA);
    return {HA, VA};
}

// ---------------------------------------------------------------------------------------------------------
// Sort glyph

void TZurIrovodUdav::DrawSortGlyph(TCanvas& Canvas, int ACol, int Y, int X)
{
    const TSortSettings& ss = FSortSettings;
    // Custom glyphs are used only if both directions have one; with just one set, both directions
    // fall back to drawn shapes.
    const bool indexGlyphs = !ss.IndexUpGlyph().Empty() && !ss.IndexDownGlyph().Empty();
    const bool glyphs = !ss.UpGlyph().Empty() && !ss.DownGlyph().Empty();
    // Our canvas is never mirrored: a right-to-left grid places the glyph at the mirrored position itself.
    if (UseRightToLeftAlignment()) {
        // In a client area 400 wide, X = 100 becomes 296; a 16-pixel glyph then moves it to 273,
        // and a drawn shape to 289.
        X = ClientGridWidth() - X - 4;
        const bool both = ss.IndexShow() ? indexGlyphs : glyphs;
        const int glyphWidth = ss.IndexShow() ? ss.IndexUpGlyph().Width() : ss.UpGlyph().Width();
        X -= both ? glyphWidth + 7 : 7;
    }

    if (ss.IndexShow()) {
        const TSortIndexList& list = sorting.FSortIndexes;
        const int pos = list.FindIndex(ACol);
        // A column that is not among the sort keys gets no mark at all in index mode.
        if (pos < 0) return;
        Canvas.Brush().SetColor(ss.IndexColor());
        Canvas.Pen().SetColor(clBlack);
        Canvas.Pen().SetWidth(1);
        Canvas.Font().SetSize(6);
        Canvas.Font().SetColor(clBlack);
        // Positions count from 0, so the first sort key is shown as 1.
        const QString number = QString::number(pos + 1);
        auto textOut = [&](int tx, int ty) {
            const TBrushStyle style = Canvas.Brush().Style();
            // A clear brush keeps the number's background from covering the shape under it; the
            // old style is restored afterwards.
            Canvas.Brush().SetStyle(bsClear);
            Canvas.TextOut(tx, ty, number);
            Canvas.Brush().SetStyle(style);
        };
        // The drawn shape for false is wide at the top with its tip at Y + 8; the other has its
        // tip at the top. The number therefore sits two pixels higher here, where the shape is
        // wider.
        if (!list.SortDirections(pos)) {
            if (!indexGlyphs) Canvas.Polygon({TPoint{X - 7, Y - 5}, TPoint{X + 7, Y - 5}, TPoint{X, Y + 8}});
            else drawGlyphTransparent(Canvas, ss.IndexUpGlyph(), X - 7, Y - 7);
            textOut(X - 2, Y - 4);
        } else {
            if (!indexGlyphs) Canvas.Polygon({TPoint{X - 6, Y + 8}, TPoint{X + 6, Y + 8}, TPoint{X, Y - 4}});
            else drawGlyphTransparent(Canvas, ss.IndexDownGlyph(), X - 7, Y - 7);
            textOut(X - 2, Y - 2);
        }
        return;
    }

    if (ss.Direction() == sdDescending) {
        if (!glyphs) {
            Canvas.Pen().SetWidth(1);
            Canvas.Pen().SetColor(clWhite);
            // Each LineTo continues from the previous end point, so the order of lines and pen
            // colours matters: the right edge is white, then the left and top edges are grey.
            Canvas.MoveTo(X + 4, Y - 4);
            Canvas.LineTo(X, Y + 4);
            Canvas.Pen().SetColor(0x808080);
            Canvas.LineTo(X - 4, Y - 4);
            Canvas.LineTo(X + 4, Y - 4);
            Canvas.Pen().SetColor(clBlack);
        } else {
            drawGlyphTransparent(Canvas, ss.DownGlyph(), X - 4, Y - 4);
            Canvas.Brush().SetColor(FixedColor());
        }
    } else {
        if (!glyphs) {
            Canvas.Pen().SetWidth(1);
            Canvas.Pen().SetColor(clWhite);
            // The tip points up here: the bottom and right edges are white and the left edge
            // closes the shape in grey.
            Canvas.MoveTo(X - 4, Y + 4);
            Canvas.LineTo(X + 4, Y + 4);
            Canvas.LineTo(X, Y - 4);
            Canvas.Pen().SetColor(0x808080);
            Canvas.LineTo(X - 4, Y + 4);
            Canvas.Pen().SetColor(clBlack);
        } else {
            drawGlyphTransparent(Canvas, ss.UpGlyph(), X - 4, Y - 4);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Selection-look writers

void TZurIrovodUdav::SetShowSelection(bool Value)
{
    if (look.FShowSelection == Value) return;
    look.FShowSelection = Value;
    // FShowSel repeats look.FShowSelection, so both must change together.
    FShowSel = Value;
    Invalidate();
}

void TZurIrovodUdav::SetVAlignment(TVAlignment Value)
{
    look.FVAlignment = Value;
    // FVAlignFlags is the same choice as a DT_ text flag and must follow every change of
    // FVAlignment.
    switch (Value) {
    case vtaTop: visual.FVAlignFlags = DT_TOP; break;
    case vtaCenter: visual.FVAlignFlags = DT_VCENTER; break;
    case vtaBottom: visual.FVAlignFlags = DT_BOTTOM; break;
    }
    // While an update is open the value is stored but no repaint is requested here.
    if (lifecycle.FUpdateCount == 0) Invalidate();
}

void TZurIrovodUdav::SetFlat(bool Value)
{
    look.FFlat = Value;
    // During loading the value is stored without a repaint.
    if (!lifecycle.FLoading) Invalidate();
}
