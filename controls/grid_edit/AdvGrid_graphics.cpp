// Cell graphics of the grid: which graphic and kind a cell has (stored or lent), attaching and removing
// them, and the room they take when rows and columns are fitted or printed.
#include "controls/grid/AdvGrid.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

// Finds the graphic behind a cell and turns it into pixel sizes. storedGraphic returns what the
// cell's slot holds, while GetCellGraphic can instead lend the shared graphics.FCellGraphic,
// refilled on each such call, as the row check box of column 0. CreateCellGraphic hands a new
// graphic to the slot and reads the slot back before trusting it; RemoveCellGraphic takes it out
// again. Both size methods start from GetCellGraphic, switch on its type and share the helpers for
// packed button sizes and image lists.
bool besideText(TCellHAlign HA)
{
    return HA == haBeforeText || HA == haAfterText;
}

// A graphic stacked with the text needs height of its own; in other vertical alignments it shares
// the text's height, so CalcCellGraphicSize leaves Y at 0 for bitmaps and list images.
bool aboveOrUnderText(TCellVAlign VA)
{
    return VA == vaUnderText || VA == vaAboveText;
}

// A button's packed size: width in the low 16 bits, height in the high 16 bits.
int packedWidth(int Index)
{
    // For example Index 1310800 is 0x00140050: this gives 0x50 = 80, and packedHeight gives 0x14 =
    // 20.
    return static_cast<int>(static_cast<std::uint32_t>(Index) & 0xFFFFu);
}

int packedHeight(int Index)
{
    // A height of 32768 or more makes Index negative; the unsigned cast shifts in zeros, so the
    // height still comes back positive.
    return static_cast<int>((static_cast<std::uint32_t>(Index) >> 16) & 0xFFFFu);
}

}  // namespace

// CellBoolean chooses between a row and a column of images. Three 16 by 16 images measure 48 by 16
// when it is true and 16 by 48 when it is false; no list, or an empty image list in the grid,
// gives 0 by 0.
TPoint TZurIrovodUdav::imagesExtent(const TCellGraphic& G)
{
    const TIntList* list = G.CellBitmapAs<TIntList>();
    const TImageList& images = GridImages();
    if (!list || images.Count() == 0) return TPoint{0, 0};
    const int n = list->Count();
    return G.CellBoolean() ? TPoint{n * images.Width(), images.Height()} : TPoint{images.Width(), n * images.Height()};
}

void TZurIrovodUdav::createGraphicObjects()
{
    graphics.EditCheck = std::make_unique<TGridCheckBox>(*this);
    graphics.EditCheck->hide();
    // The handler holds a plain this, so it must not run once the grid is gone. A look change can
    // alter the check and radio sizes used below.
    FControlLook.OnChange = [this](TObject*) { Invalidate(); };
}

// ---------------------------------------------------------------------------------------------------------
// Which graphic a cell has

TCellGraphic* TZurIrovodUdav::storedGraphic(int ACol, int ARow) const
{
    // ACol is a real column index, hence TotalColCount and not ColCount; code that has a displayed
    // column converts it first with DisplToRealCol.
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return nullptr;
    return asCellGraphic(GetGraphicObjectEx(ACol, ARow));
}

// Under HotmailRowSelect a column 0 cell gets the lent check box even when a graphic is stored
// there. The lent object is shared, so a later call for another row overwrites it: use it at once,
// and do not keep or delete it.
TCellGraphic* TZurIrovodUdav::GetCellGraphic(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0 || ACol >= TotalColCount() || ARow >= RowCount()) return nullptr;
    TCellObject* slot = GetGraphicObjectEx(ACol, ARow);
    TCellGraphic* stored = asCellGraphic(slot);
    // A slot holding another class is no graphic, not even a row check box.
    if (slot && !stored) return nullptr;
    if (ACol != 0 || !FMouseActions.HotmailRowSelect()) return stored;
    TCellGraphic& g = graphics.FCellGraphic;
    g.SetCellType(ctRowCheckBox);
    // Row 0 sums up the selection. With 11 rows, one of them fixed, data is 10: 4 selected rows
    // give angle 1 and false, the mixed state, and 10 give angle 0 and true.
    if (ARow == 0) {
        const int data = RowCount() - FixedRows();
        const int selected = RowSelectCount();
        g.SetCellAngle(selected > 0 && selected < data ? 1 : 0);
        g.SetCellBoolean(selected >= data);
    } else {
        // The shared graphic may still carry angle 1 from the header row, so it has to be reset
        // here.
        g.SetCellAngle(0);
        g.SetCellBoolean(GetRowSelect(rowSelectIndex(ARow)));
    }
    g.SetCellTransparent(FControlLook.ControlStyle() == csFlat);
    return &g;
}

// In column 0 under HotmailRowSelect the answer comes without a look at the slot.
// RemoveCellGraphicOfType therefore leaves a graphic of another kind stored there in place.
TCellType TZurIrovodUdav::GetCellType(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0) return ctEmpty;
    if (ACol == 0 && FMouseActions.HotmailRowSelect()) return ctRowCheckBox;
    const TCellGraphic* g = storedGraphic(ACol, ARow);
    return g ? g->CellType() : ctEmpty;
}

// ---------------------------------------------------------------------------------------------------------
// Attaching and removing

TCellGraphic* TZurIrovodUdav::CreateCellGraphic(int ACol, int ARow)
{
    auto owned = std::make_unique<TCellGraphic>();
    // The move below empties owned, so this plain pointer is what remains to compare with the slot
    // and to return.
    TCellGraphic* g = owned.get();
    // The slot frees a graphic the cell owned; a lent one stays its lender's.
    SetGraphicObjectEx(ACol, ARow, std::unique_ptr<TCellObject>(std::move(owned)));
    // A grid being destroyed takes nothing (and has freed it).
    if (storedGraphic(ACol, ARow) != g) return nullptr;
    repaintGraphicCell(ACol, ARow);
    return g;
}

// True means the cell had a graphic, a lent one included. An object of another class in the slot
// makes GetCellGraphic return null, so it stays where it is.
bool TZurIrovodUdav::RemoveCellGraphic(int ACol, int ARow)
{
    if (!GetCellGraphic(ACol, ARow)) return false;
    // Treat pointers to this cell's graphic obtained earlier as dead from here on.
    if (TCellProperties* p = GetGridObject(ACol, ARow)) p->TakeGraphicObject();
    if (!lifecycle.FDestroying) repaintGraphicCell(ACol, ARow);
    return true;
}

bool TZurIrovodUdav::RemoveCellGraphicOfType(int ACol, int ARow, TCellType CellType)
{
    // The kind is tested first and && stops on a mismatch, so a cell that now holds another kind
    // keeps it.
    return GetCellType(ACol, ARow) == CellType && RemoveCellGraphic(ACol, ARow);
}

TIntList* TZurIrovodUdav::GetCellImages(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    return g && g->CellType() == ctImages ? g->CellBitmapAs<TIntList>() : nullptr;
}

std::intptr_t TZurIrovodUdav::GetImageSortKey(int ACol, int ARow)
{
    const TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return -1;
    switch (g->CellType()) {
    case ctImageList: return g->CellIndex();
    // The address serves as the key: cells sharing one bitmap sort together, equal pictures in
    // separate objects do not, and the order can differ between runs.
    case ctBitmap: return reinterpret_cast<std::intptr_t>(g->CellBitmapAs<TBitmap>());
    case ctIcon: return reinterpret_cast<std::intptr_t>(g->CellIconObject());
    default: return -1;
    }
}

// Refreshes the innermost fixed row and column for the old and the new cell. With two fixed rows
// and one fixed column, a move from (3,5) to (4,5) repaints (3,1), (4,1) and twice (0,5).
void TZurIrovodUdav::RepaintActiveHeaders(int OldCol, int OldRow, int NewCol, int NewRow)
{
    for (const QPoint& p : {QPoint(OldCol, OldRow), QPoint(NewCol, NewRow)}) {
        if (FixedRows() > 0) RepaintCell(p.x(), FixedRows() - 1);
        if (FixedCols() > 0) RepaintCell(FixedCols() - 1, p.y());
    }
}

// ---------------------------------------------------------------------------------------------------------
// Sizes

int TZurIrovodUdav::textWidth(const QString& Text) const
{
    return QFontMetrics(Font().ToQFont()).horizontalAdvance(Text);
}

int TZurIrovodUdav::textHeight() const
{
    return QFontMetrics(Font().ToQFont()).height();
}

TPoint TZurIrovodUdav::cellExtent(int ACol, int ARow) const
{
    // CellSize wants the displayed column, while callers here hold a real one.
    return CellSize(RealToDisplCol(ACol), ARow);
}

TPoint TZurIrovodUdav::CalcCellGraphicSize(int ACol, int ARow, int Padding)
{
    TPoint Res{0, 0};
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return Res;
    // With text present, a graphic adds width when beside it and height when above or under it; an
    // empty cell counts both. A 16 by 16 bitmap set to haBeforeText and not stacked gives 16 by 0
    // with text, 16 by 16 without.
    const bool T = !GetCellEx(ACol, ARow).isEmpty();
    const TCellHAlign HA = g->CellHAlign();
    const TCellVAlign VA = g->CellVAlign();
    // Cleared by kinds that work out their own width under haFull, so that the last rule does not
    // replace it with the cell width.
    bool fullWidthRule = true;
    switch (g->CellType()) {
    case ctBitmap:
        if (const TBitmap* b = g->CellBitmapAs<TBitmap>()) {
            if (besideText(HA) || !T) Res.X = b->Width();
            if (aboveOrUnderText(VA) || !T) Res.Y = b->Height();
        }
        break;
    case ctIcon:
        if (const TIcon* i = g->CellIconObject()) {
            if (besideText(HA) || !T) Res.X = i->Width();
            // Unlike a bitmap, an icon counts its height even when it stands beside text.
            Res.Y = i->Height();
        }
        break;
    // The image kinds measure the grid's image list; without images they take no room.
    case ctImageList:
    case ctDataImage:
        if (GridImages().Count() > 0) {
            if (besideText(HA) || !T) Res.X = GridImages().Width();
            if (aboveOrUnderText(VA) || !T) Res.Y = GridImages().Height();
        }
        break;
    case ctImages: Res = imagesExtent(*g); break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox: Res = TPoint{FControlLook.CheckSize(), FControlLook.CheckSize()}; break;
    case ctRadioButton: Res = TPoint{FControlLook.RadioSize(), FControlLook.RadioSize()}; break;
    case ctRadio: {
        const TStringList* items = g->CellBitmapAs<TStringList>();
        const int n = items ? items->Count() : 0;
        const int th = textHeight();
        // Each item takes its text plus 12 pixels. Texts 30 and 50 wide in a font 14 high need 104
        // by 14 side by side, and 62 by 32 stacked, where a line is at least 16 high.
        if (g->CellBoolean()) {
            for (int i = 0; i < n; ++i) Res.X += textWidth(items->Get(i)) + 12;
            Res.Y = th;
        } else {
            Res.X = 12;
            for (int i = 0; i < n; ++i) Res.X = std::max(Res.X, textWidth(items->Get(i)) + 12);
            Res.Y = std::max(16, th) * n;
        }
        break;
    }
    case ctPicture:
    case ctFilePicture: {
        const TPoint cs = cellExtent(ACol, ARow);
        const int xo = GetTotalXOffset();
        const int yo = GetTotalYOffset();
        // The picture is fitted into the cell less one pixel and the offsets; Padding reduces the
        // height alone.
        Res = g->GetPictureSize(cs.X - 1 - xo, cs.Y - 1 - yo - Padding, T);
        break;
    }
    case ctButton:
    case ctBitButton:
        Res = TPoint{packedWidth(g->CellIndex()), packedHeight(g->CellIndex())};
        // Next to text a button counts in one direction. An 80 by 20 button set to haBeforeText
        // gives 80 by 0, and with vaUnderText 0 by 20.
        if (T) {
            if (HA == haCenter) Res.X = 0;
            if (HA == haFull) Res.X = textWidth(g->CellText()) + 4;
            if (aboveOrUnderText(VA))
                Res.X = 0;
            else
                Res.Y = 0;
        } else if (HA == haFull) {
            Res.X = textWidth(g->CellText()) + 4;
            // A captioned button alone in its cell keeps the caption width plus 4; without a
            // caption it falls back to the cell width.
            if (!g->CellText().isEmpty()) fullWidthRule = false;
        }
        break;
    case ctInterface:
        if (auto* ic = dynamic_cast<ICellGraphic*>(g->CellBitmapAs<TObject>())) {
            Res = TPoint{ic->GetWidth(), ic->GetHeight()};
            // One missing dimension makes the whole cell size count; the print method replaces
            // just the missing one.
            if (Res.X == 0 || Res.Y == 0) Res = cellExtent(ACol, ARow);
        }
        break;
    case ctProgressPie: Res = TPoint{20, 20}; break;
    case ctRating:
        // CellAngle is the length of the scale: 5 gives 90 by 16.
        Res = TPoint{g->CellAngle() * 18, 16};
        fullWidthRule = false;
        break;
    default: break;
    }
    // Comes after the switch so that vaFull overrides the height found for the kind.
    if (VA == vaFull) Res.Y = cellExtent(ACol, ARow).Y;
    if (HA == haFull && fullWidthRule) Res.X = cellExtent(ACol, ARow).X;
    return Res;
}

TPoint TZurIrovodUdav::CalcCellGraphicPrintSize(int ACol, int ARow, int Width, int Height, double Scale)
{
    TPoint Res{0, 0};
    TCellGraphic* g = GetCellGraphic(ACol, ARow);
    if (!g) return Res;
    // The negated test also catches NaN, which a plain Scale <= 0 would let through to the
    // division below.
    if (!(Scale > 0.0) || !std::isfinite(Scale)) Scale = 1.0;
    const bool T = !GetCellEx(ACol, ARow).isEmpty();
    switch (g->CellType()) {
    case ctBitmap:
        if (const TBitmap* b = g->CellBitmapAs<TBitmap>()) Res = TPoint{b->Width(), b->Height()};
        break;
    case ctIcon:
        if (const TIcon* i = g->CellIconObject()) Res = TPoint{i->Width(), i->Height()};
        break;
    case ctImageList:
        if (GridImages().Count() > 0) {
            if (besideText(g->CellHAlign()) || !T) Res.X = GridImages().Width();
            Res.Y = GridImages().Height();
        }
        break;
    case ctDataImage:
        if (GridImages().Count() > 0) Res = TPoint{GridImages().Width(), GridImages().Height()};
        break;
    case ctImages: Res = imagesExtent(*g); break;
    case ctNode:
    case ctProgressPie: Res = TPoint{20, 20}; break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox: Res = TPoint{FControlLook.CheckSize(), FControlLook.CheckSize()}; break;
    case ctRadioButton: Res = TPoint{FControlLook.RadioSize(), FControlLook.RadioSize()}; break;
    case ctRadio: {
        const TStringList* items = g->CellBitmapAs<TStringList>();
        const int n = items ? items->Count() : 0;
        if (g->CellBoolean()) {
            for (int i = 0; i < n; ++i) Res.X += textWidth(items->Get(i)) + 12;
            Res.Y = textHeight();
        } else {
            Res.X = 12;
            for (int i = 0; i < n; ++i) Res.X = std::max(Res.X, textWidth(items->Get(i)) + 12);
            Res.Y = textHeight() * n;
        }
        break;
    }
    case ctPicture:
    case ctFilePicture: {
        const TPoint p = g->GetPictureSize(Width, Height, T);
        // Brings the fitted size back to unscaled units: 300 at Scale 2 becomes 150. By default
        // nearbyint rounds halves to the even number, so 45 at Scale 2 becomes 22.
        Res = TPoint{static_cast<int>(std::nearbyint(p.X / Scale)), static_cast<int>(std::nearbyint(p.Y / Scale))};
        break;
    }
    case ctProgress:
    case ctXPProgress: Res = TPoint{AllColWidths(ACol), RowHeights(ARow)}; break;
    case ctButton:
    case ctBitButton: Res = TPoint{packedWidth(g->CellIndex()), packedHeight(g->CellIndex())}; break;
    case ctShape: {
        // A shape prints as a square on the row height: a row of 22 with a Y offset of 2 gives 18
        // by 18.
        const int s = RowHeights(ARow) - 2 * XYOffset().Y;
        Res = TPoint{s, s};
        break;
    }
    case ctInterface:
        if (auto* ic = dynamic_cast<ICellGraphic*>(g->CellBitmapAs<TObject>())) {
            const TPoint cs = cellExtent(ACol, ARow);
            Res = TPoint{ic->GetWidth(), ic->GetHeight()};
            if (Res.X == 0) Res.X = cs.X;
            if (Res.Y == 0) Res.Y = cs.Y;
        }
        break;
    default: break;
    }
    return Res;
}
