// The item selector: items and their collection, the item look and its presets, the panel's layout,
// painting, hit-testing and selection, and the scrolling control around it.
#include "controls/dropdown/AdvDropDown_selector.h"

#include "controls/dropdown/AdvDropDown_paint.h"
#include "controls/dropdown/AdvDropDown_text.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AsgHTMLE.h"
#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"
#include "platform/EventGuard.h"
#include "platform/ImageList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <limits>

// ---- Items -----------------------------------------------------------------------------------------------

void TSelectorItem::changed()
{
    if (!FCollection) return;
    // The stored extents are dropped before the change is announced: the OnChange handler measures
    // at once, and measureItems skips an item that still counts as measured.
    FCollection->Unmeasure(*this);
    FCollection->changed(FIndex);
}

void TSelectorItem::SetImage(const TBitmap& Value)
{
    FImage.Assign(Value);
    // A new picture makes the stored extents void. OnChange is not raised here, so the new size
    // counts from the next measureItems.
    if (FCollection) FCollection->Unmeasure(*this);
}

void TSelectorItem::SetCaption(const QString& Value)
{
    if (FCaption == Value) return;
    FCaption = Value;
    changed();
}

void TSelectorItem::SetImageIndex(int Value)
{
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    changed();
}

void TSelectorItem::SetColor(TColor Value)
{
    if (FColor == Value) return;
    FColor = Value;
    changed();
}

void TSelectorItem::Assign(const TSelectorItem& S)
{
    // Each setter below acts on a real difference alone, so copying equal values announces
    // nothing. FEnabled and FHint take no part in the item's size and are copied without notice.
    if (&S == this) return;
    SetCaption(S.FCaption);
    SetColor(S.FColor);
    SetImageIndex(S.FImageIndex);
    SetImage(S.FImage);
    FEnabled = S.FEnabled;
    FHint = S.FHint;
}

int TSelectorItem::Index() const { return FCollection ? FIndex : -1; }

void TSelectorItems::changed(int Item, bool Append)
{
    // Inside an update nothing is announced, just summed up. The first change is kept as it is;
    // further appends leave FChangedItem at the first new item. Three items added to a collection
    // of five give FChangedItem 5 with FAppend true; a mix with any other change gives -1 and
    // false.
    if (FUpdate > 0) {
        // Several changes: the whole collection counts as changed, unless all were appends.
        if (!FPending) {
            FChangedItem = Item;
            FAppend = Append;
        } else if (!(FAppend && Append)) {
            FChangedItem = -1;
            FAppend = false;
        }
        FPending = true;
        return;
    }
    FChangedItem = Item;
    FAppend = Append;
    if (OnChange) OnChange(this);
}

void TSelectorItems::untally(const TSelectorItem& Item)
{
    // The tallies remove by value, so this must run while the item still holds the extents it was
    // added with. Calling it after they are overwritten would take out the wrong numbers and spoil
    // the maxima that set the cell size.
    FCaptionW.remove(Item.FCaptionExtent.cx);
    FCaptionH.remove(Item.FCaptionExtent.cy);
    FImageW.remove(Item.FImageExtent.cx);
    FImageH.remove(Item.FImageExtent.cy);
}

void TSelectorItems::SetExtents(TSelectorItem& Item, const TSize& Caption, const TSize& Image)
{
    // Measuring an item again replaces its old values in the tallies; measuring it for the first
    // time lowers the count of unmeasured items instead. Doing both, or neither, would let
    // FUnmeasured drift from the FMeasured flags.
    if (Item.FMeasured) untally(Item);
    else --FUnmeasured;
    Item.FMeasured = true;
    Item.FCaptionExtent = Caption;
    Item.FImageExtent = Image;
    FCaptionW.add(Caption.cx);
    FCaptionH.add(Caption.cy);
    FImageW.add(Image.cx);
    FImageH.add(Image.cy);
    // Every item before the first unmeasured one stays measured.
    if (FUnmeasured == 0) FFirstUnmeasured = Count();
    else if (Item.FIndex == FFirstUnmeasured) ++FFirstUnmeasured;
}

void TSelectorItems::Unmeasure(TSelectorItem& Item)
{
    // An item that is already unmeasured has nothing in the tallies and is already counted, so a
    // second call changes nothing.
    if (!Item.FMeasured) return;
    untally(Item);
    Item.FMeasured = false;
    ++FUnmeasured;
    // Keeps the rule that measureItems starts from: the items before FFirstUnmeasured are
    // measured. With the mark at 9, unmeasuring item 4 moves it back to 4; unmeasuring item 12
    // leaves it at 9.
    FFirstUnmeasured = std::min(FFirstUnmeasured, Item.FIndex);
}

void TSelectorItems::UnmeasureAll()
{
    // The tallies are emptied whole rather than item by item. Clear and Assign call this after
    // emptying FItems, when there are no extents left to remove one by one; Count() is then 0, and
    // so is FUnmeasured.
    FCaptionW.clear();
    FCaptionH.clear();
    FImageW.clear();
    FImageH.clear();
    for (const auto& it : FItems) it->FMeasured = false;
    FUnmeasured = Count();
    FFirstUnmeasured = 0;
}

// Each item stores its own position, so that Index() and the change notices need no search. After
// an insertion or a deletion, the items from that place on have to be renumbered before anything
// reads FIndex.
void TSelectorItems::renumber(int From)
{
    for (int i = std::max(0, From); i < Count(); ++i) FItems[static_cast<std::size_t>(i)]->FIndex = i;
}

void TSelectorItems::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate does nothing, and in nested updates the
    // outermost one announces. FPending is cleared before the handler runs, so that an update the
    // handler opens itself starts with nothing pending.
    if (FUpdate > 0 && --FUpdate == 0 && FPending) {
        FPending = false;
        if (OnChange) OnChange(this);
    }
}

TSelectorItem& TSelectorItems::Add() { return Insert(Count()); }

TSelectorItem& TSelectorItems::Insert(int Index)
{
    // Index may equal Count(), which appends; the other bounds throw before anything is changed.
    if (Index < 0 || Index > Count()) throw platform::EListError(Index);
    // The collection holds pointers, so the returned reference stays valid when later insertions
    // move the entries. It ends with the item's deletion.
    TSelectorItem& it = **FItems.insert(FItems.begin() + Index, std::make_unique<TSelectorItem>(this));
    renumber(Index);
    // A new item counts as unmeasured, and this has to be recorded before changed(), whose handler
    // measures the items right away.
    ++FUnmeasured;
    FFirstUnmeasured = std::min(FFirstUnmeasured, Index);
    // Count() already includes the new item, so an append is the case where Index is the last
    // position. Inserting at 5 into five items gives a count of 6, and 5 == 6 - 1.
    changed(Index, Index == Count() - 1);
    return it;
}

TSelectorItem& TSelectorItems::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return *FItems[static_cast<std::size_t>(Index)];
}

void TSelectorItems::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    const TSelectorItem& gone = *FItems[static_cast<std::size_t>(Index)];
    // The item leaves the tallies, or the count of unmeasured items, while it still exists; erase
    // destroys it and ends the reference.
    if (gone.FMeasured) untally(gone);
    else --FUnmeasured;
    // An item removed before the mark shifts the mark down by one: with the first unmeasured item
    // at 4, deleting item 2 makes it 3. Deleting item 4 itself leaves the mark at 4, and the items
    // before it are still measured ones.
    if (FFirstUnmeasured > Index) --FFirstUnmeasured;
    FItems.erase(FItems.begin() + Index);
    renumber(Index);
    changed();
}

void TSelectorItems::Clear()
{
    // Emptied first, so that UnmeasureAll sets both the count and the mark to 0.
    FItems.clear();
    UnmeasureAll();
    changed();
}

void TSelectorItems::Assign(const TSelectorItems& Source)
{
    // Copying a collection onto itself would clear the source before it is read.
    if (&Source == this) return;
    // The update gathers the many notices of Add and of the item setters into one OnChange.
    BeginUpdate();
    FItems.clear();
    UnmeasureAll();
    for (const auto& s : Source.FItems) Add().Assign(*s);
    // Set by hand, so that copying an empty source, which adds nothing, still announces that the
    // old items are gone. The index -1 stands for the whole collection.
    FPending = true;
    FChangedItem = -1;
    FAppend = false;
    EndUpdate();
}

// ---- Item look -------------------------------------------------------------------------------------------

TItemAppearance::TItemAppearance(TObject* AOwner) : FOwner(AOwner)
{
    FFont.SetName(QStringLiteral("Tahoma"));
    // SetColorStyle returns early when the style is already the one asked for, so this loads the
    // preset only if FColorStyle starts out with a different value.
    SetColorStyle(scOffice2007);
    FColorSelectedText = 0;
    FColorHotText = 0;
    FBorderColorHot = clNone;
    FBorderColorSelected = clNone;
}

void TItemAppearance::SetColorStyle(TSelectionColorStyle Value)
{
    if (Value == FColorStyle) return;
    FColorStyle = Value;
    struct Preset {
        TColor hot, hotTo, mirrorHot, mirrorHotTo, top, bottom, border, edge, sel, selTo, mirrorSel, mirrorSelTo;
    };
    // A style's number less one is its row here, so the rows must keep the order of the
    // enumeration. A new style needs its row in the same place.
    static constexpr Preset presets[] = {
        {0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF, 0xA6FFFB, 0x04B9F4, 0x15C1FB,
         0x68E3F9},
        {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB, 0xFAEEDE, 0xFAE3B4, clNone, clNone},
        {0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE, 0xF9D8B9, 0xFBCAA2, clNone, clNone},
    };
    // The custom style has no row and keeps the colours as they are. The return must come before
    // the table is indexed.
    if (Value == scCustom) return;
    const Preset& p = presets[Value - 1];
    FColorHot = p.hot;
    FColorHotTo = p.hotTo;
    FColorMirrorHot = p.mirrorHot;
    FColorMirrorHotTo = p.mirrorHotTo;
    FBorderColorTop = p.top;
    FBorderColorBottom = p.bottom;
    FBorderColor = p.border;
    FEdgeColor = p.edge;
    FColorSelected = p.sel;
    FColorSelectedTo = p.selTo;
    FColorMirrorSelected = p.mirrorSel;
    FColorMirrorSelectedTo = p.mirrorSelTo;
}

void TItemAppearance::Assign(const TItemAppearance& S)
{
    if (&S == this) return;
    FColorMirrorHotTo = S.FColorMirrorHotTo;
    FBorderColor = S.FBorderColor;
    FColorMirrorHot = S.FColorMirrorHot;
    FColorSelectedTo = S.FColorSelectedTo;
    FColorSelected = S.FColorSelected;
    FEdgeColor = S.FEdgeColor;
    FColorHotTo = S.FColorHotTo;
    FBorderColorBottom = S.FBorderColorBottom;
    FColorHot = S.FColorHot;
    FBorderColorTop = S.FBorderColorTop;
    FColorMirrorSelectedTo = S.FColorMirrorSelectedTo;
    FColorMirrorSelected = S.FColorMirrorSelected;
    FFont.Assign(S.FFont);
    SetColorStyle(S.FColorStyle);
    FColorSelectedText = S.FColorSelectedText;
    FColorHotText = S.FColorHotText;
    FBorderColorHot = S.FBorderColorHot;
    FBorderColorSelected = S.FBorderColorSelected;
}

void TAdvCustomDropDown::SetItemAppearanceStyle(TItemAppearance* A, TQeltStyle Style)
{
    // tsCustom leaves the whole look untouched, including the four colours reset just below.
    if (!A || Style == tsCustom) return;
    A->SetBorderColorHot(clNone);
    A->SetBorderColorSelected(clNone);
    A->SetColorSelectedText(0);
    A->SetColorHotText(0);
    struct Row {
        TColor hot, hotTo, mHot, mHotTo, sel, selTo, mSel, mSelTo, border, top, bottom, edge, selText;
    };
    constexpr TColor N = clNone;
    // The values stand in the order of Row's fields. A clNone in top matters beyond its own
    // colour: DrawItem takes it as the sign to paint a plain box with a one-pixel border instead
    // of the office button face.
    const Row office{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0xAAD9FF, 0x6EBBFF, 0x42AEFE, 0x7AE1FE, 0x42AEFE, N, N, N, 0};
    // The 2003 and Whidbey styles use this row unchanged. The 2007 styles share its fills and add
    // top, bottom and edge colours, which turns their items into office button faces.
    Row r = office;
    switch (Style) {
    case tsOffice2003Blue:
    case tsOffice2003Silver:
    case tsOffice2003Olive:
    case tsWhidbey: break;
    case tsOffice2007Luna:
    case tsOffice2007Obsidian:
    case tsOffice2007Silver:
        r.top = 0xF4FEFF;
        r.bottom = 0xCAF8FF;
        r.edge = 0xC3D9DF;
        break;
    case tsOffice2003Classic: r = {0xD2BDB6, 0xD2BDB6, N, N, 0xB59285, 0xB59285, N, N, 0x808080, N, N, N, 0}; break;
    case tsWindowsXP:
        // With selTo at clNone, DrawRectBackground fills the selected item with one flat colour
        // instead of a gradient.
        r = {0xEFD3C6, 0xEFD3C6, N, N, clHighlight, N, N, N, clHighlight, N, N, N, clHighlightText};
        break;
    case tsWindowsVista:
        r = {0xFFFDF9, 0xFFFAF0, N, N, 0xFEF9F0, 0xFDF0D7, N, N, 0xFEDF9A, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB, 0};
        break;
    case tsWindows7:
        r = {0xFDFBFA, 0xFDF3EB, N, N, 0xFCEBDC, 0xFCDBC1, N, N, 0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE, 0};
        break;
    case tsTerminal:
        r = {0xC0C0C0, 0xC0C0C0, N, N, clHighlight, N, N, N, 0x808080, N, N, N, clHighlightText};
        break;
    case tsOffice2010Blue:
    case tsOffice2010Silver:
    case tsOffice2010Black:
        r = {0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, 0x7BEEFF, 0x6CD0FF, 0x6CD0FF, 0x7BEEFF, 0x308AC2, N, N, N, 0};
        break;
    case tsCustom: return;
    }
    A->SetColorHot(r.hot);
    A->SetColorHotTo(r.hotTo);
    A->SetColorMirrorHot(r.mHot);
    A->SetColorMirrorHotTo(r.mHotTo);
    A->SetColorSelected(r.sel);
    A->SetColorSelectedTo(r.selTo);
    A->SetColorMirrorSelected(r.mSel);
    A->SetColorMirrorSelectedTo(r.mSelTo);
    A->SetBorderColor(r.border);
    A->SetBorderColorTop(r.top);
    A->SetBorderColorBottom(r.bottom);
    A->SetEdgeColor(r.edge);
    A->SetColorSelectedText(r.selText);
}

// ---- Panel -----------------------------------------------------------------------------------------------

namespace {

// Layout coordinates and content sizes are kept within this bound, so that the margins, paddings and sizes
// that painting adds to them stay within int, whatever sizes and counts the selector is given.
constexpr long long MaxCoord = std::numeric_limits<int>::max() / 4;

// The sums are made in long long by the callers and cut here: 3,000,000,000 becomes 536,870,911, a
// quarter of the largest int, instead of wrapping to a negative number.
int coord(long long Value) { return static_cast<int>(std::clamp(Value, -MaxCoord, MaxCoord)); }

// A colour box is kept as given but laid out and drawn within MaxColorBoxSize pixels: the pop-ups size
// themselves to the laid-out list, and a larger box makes a window no window system can hold.
int boxSize(int Value) { return std::clamp(Value, -MaxColorBoxSize, MaxColorBoxSize); }

TSize measureCaption(TCanvas& Canvas, const QString& Caption, const TImageList* Images)
{
    // The rectangle gives the renderer room to lay the text out; nothing is drawn. An empty
    // caption answers (0, 0), so it adds neither width nor height to a cell.
    return DrawHTMLCaption(Canvas, Caption, TRect{0, 0, 1000, 500}, Images, false);
}

// Draws a caption on one line in T; answers the width drawn.
int drawCaption(TCanvas& Canvas, const QString& Caption, TRect T, const TImageList* Images, bool Centre)
{
    // The width answered is the measured one, even where T is narrower, since the caption-left
    // layout places the picture after it.
    const TSize s = measureCaption(Canvas, Caption, Images);
    // A caption shorter than T moves down by half the spare height: 13 pixels in a height of 20
    // start 3 pixels lower. A taller one starts at the top of T.
    if (Centre && s.cy < T.Height()) T.Top += (T.Height() - s.cy) / 2;
    Canvas.Brush().SetStyle(bsClear);
    DrawHTMLCaption(Canvas, Caption, T, Images, true);
    return s.cx;
}

}  // namespace

TCustomItemSelector::TCustomItemSelector(QWidget* AOwner)
    : TControlT<QWidget>(AOwner), FAdvItemSelector(qobject_cast<TAdvCustomItemSelector*>(AOwner))
{
    // The panel reads its items and settings from its owner without further checks, so any other
    // owner is refused here. The cast succeeds because the control creates the panel in its
    // constructor's body, when its own type is already in force.
    if (!FAdvItemSelector) throw platform::Exception(QStringLiteral("Invalid parent"));
    // Without tracking, Qt sends move events only while a button is held, and the hot item would
    // not follow the mouse.
    setMouseTracking(true);
}

int TCustomItemSelector::Columns() const { return FAdvItemSelector->Columns(); }
TSelectorItems& TCustomItemSelector::Items() const { return FAdvItemSelector->Items(); }
TSelectorType TCustomItemSelector::SelectorType() const { return FAdvItemSelector->SelectorType(); }
TItemLayout TCustomItemSelector::ItemLayout() const { return FAdvItemSelector->ItemLayout(); }
const TImageList* TCustomItemSelector::Images() const { return FAdvItemSelector->Images(); }
TSelectionColorStyle TCustomItemSelector::ItemColorStyle() const
{
    return FAdvItemSelector->ItemAppearance().ColorStyle();
}
TColor TCustomItemSelector::ItemColorHot() const { return FAdvItemSelector->ItemAppearance().ColorHot(); }
TColor TCustomItemSelector::ItemColorHotTo() const { return FAdvItemSelector->ItemAppearance().ColorHotTo(); }
TColor TCustomItemSelector::ItemColorSelected() const { return FAdvItemSelector->ItemAppearance().ColorSelected(); }
TColor TCustomItemSelector::ItemColorSelectedTo() const
{
    return FAdvItemSelector->ItemAppearance().ColorSelectedTo();
}
int TCustomItemSelector::ColorBoxHeight() const { return FAdvItemSelector->ColorBoxHeight(); }
int TCustomItemSelector::ColorBoxWidth() const { return FAdvItemSelector->ColorBoxWidth(); }

int TCustomItemSelector::offsetY() const
{
    // The scroll value is the panel's pixel row shown at the top of the viewport. Layout
    // rectangles are in panel coordinates: subtract the offset to draw, add it to a mouse position
    // to hit-test.
    return FAdvItemSelector->verticalScrollBar() ? FAdvItemSelector->verticalScrollBar()->value() : 0;
}

int TCustomItemSelector::offsetX() const
{
    return FAdvItemSelector->horizontalScrollBar() ? FAdvItemSelector->horizontalScrollBar()->value() : 0;
}

// The panel's client is the whole laid-out panel (the control shows it through its viewport).
void TCustomItemSelector::GetItemsArea(TRect& R)
{
    R = TRect{FOffSetX, FOffSetY, FPanelSize.width() - FOffSetX, FPanelSize.height() - FOffSetY};
}

TItemLayout TCustomItemSelector::arrangeLayout() const
{
    // While FArrangingPending is set, a postponed layout is being made, and it uses the layout and
    // font that ItemsChanged saved rather than those in force now.
    return FArrangingPending ? FPendingLayout : FAdvItemSelector->ItemLayout();
}

TFont TCustomItemSelector::arrangeFont() const
{
    return FArrangingPending ? FPendingFont : FAdvItemSelector->ItemAppearance().Font();
}

void TCustomItemSelector::measureItems()
{
    const TAdvCustomItemSelector* o = FAdvItemSelector;
    TSelectorItems& items = FAdvItemSelector->Items();
    // The colour of the font changes no extent.
    TFont font = arrangeFont();
    // Both fonts get the same colour before they are compared, so a change of colour alone does
    // not cause all items to be measured again.
    font.SetColor(FMeasuredFont.Color());
    const TImageList* images = o->Images();
    const TSize imageSize = images ? TSize{images->Width(), images->Height()} : TSize{0, 0};
    // Extents are good for one font, one image list and one image size. The size is compared
    // besides the pointer, because the same list can come back with images of another size.
    if (!(font == FMeasuredFont) || images != FMeasuredImages || !(imageSize == FMeasuredImageSize)) {
        FMeasuredFont = font;
        FMeasuredImages = images;
        FMeasuredImageSize = imageSize;
        items.UnmeasureAll();
    }
    if (items.UnmeasuredCount() <= 0) return;
    // The one-pixel bitmap just provides a canvas to measure on, so items can be measured outside
    // a paint event. It is kept for later calls.
    if (!FProbe) {
        FProbe = std::make_unique<TBitmap>();
        FProbe->SetSize(1, 1);
    }
    TCanvas& c = FProbe->Canvas();
    c.SetFont(FMeasuredFont);
    // Starting at the first unmeasured item and stopping once none is left keeps appending cheap:
    // with 1000 measured items and one added, the loop visits index 1000 alone.
    for (int i = std::max(0, items.FirstUnmeasured()); i < items.Count() && items.UnmeasuredCount() > 0; ++i) {
        TSelectorItem& it = items.GetItem(i);
        if (it.Measured()) continue;
        TSize image{0, 0};
        // An item's own picture goes before the image list, the same order DrawItem uses; the two
        // must agree, or the cell would be sized for something else than what is drawn.
        if (!it.Image().Empty()) image = TSize{it.Image().Width(), it.Image().Height()};
        else if (o->Images() && it.ImageIndex() >= 0) image = TSize{o->Images()->Width(), o->Images()->Height()};
        items.SetExtents(it, measureCaption(c, it.Caption(), o->Images()), image);
    }
}

void TCustomItemSelector::GetItemSize(TSize& Size)
{
    TAdvCustomItemSelector* o = FAdvItemSelector;
    // A handler decides the size alone, and no item is measured. ArrangeItems passes the current
    // cell in, so a handler that leaves Size untouched keeps the previous cell.
    if (o->OnItemSize) {
        o->OnItemSize(this, Size);
        return;
    }
    measureItems();
    // The largest image and the widest and tallest captions may come from different items: there
    // is one cell size for the whole panel, large enough for each of them. Colour selectors use
    // the box size and ignore the pictures.
    const TSize image = o->SelectorType() == stColor ? TSize{boxSize(o->ColorBoxWidth()), boxSize(o->ColorBoxHeight())}
                                                     : o->Items().MaxImageExtent();
    const long long w = image.cx, h = image.cy;
    long long cw = o->Items().MaxCaptionExtent().cx;
    const long long ch = o->Items().MaxCaptionExtent().cy;
    // Four pixels of slack for captions; with no caption text at all, neither the slack nor the
    // gap is added.
    if (cw > 0) cw += 4;
    const TItemLayout layout = arrangeLayout();
    if (layout == ilCaptionLeft || layout == ilCaptionRight) {
        // Side by side, widths add up and the taller part sets the height. An image 16 wide and a
        // widest caption of 50 give 16 + FCaptionGap + 54 plus the padding on both sides. The gap
        // counts only when both parts are there.
        Size.cx = coord(2LL * FItemOffSetX + (w > 0 ? w : 0) + (cw > 0 ? (w > 0 ? FCaptionGap : 0) + cw : 0));
        Size.cy = coord(std::max(ch, h) + 2LL * FItemOffSetY);
    } else {
        // Stacked, the parts swap roles: the wider one sets the width and the heights add up.
        Size.cx = coord(std::max(cw, w) + 2LL * FItemOffSetX);
        Size.cy = coord(2LL * FItemOffSetY + (h > 0 ? h : 0) + (ch >= 1 ? (h > 0 ? FCaptionGap : 0) + ch : 0));
    }
}

void TCustomItemSelector::ArrangeItems()
{
    // Cleared at the start, so that the calls made from here, such as a size handler asking for an
    // item's rectangle, do not find the layout still marked as pending.
    FLayoutDirty = false;
    const int n = FAdvItemSelector->Items().Count();
    // An empty panel gets a fixed size and a zero cell. ItemAtPos and DrawAllItems check for the
    // zero cell before dividing by it.
    if (n == 0) {
        FPanelSize = QSize(100, 50);
        FCell = TSize{};
        FAdvItemSelector->updateScrollBars();
        update();
        return;
    }
    // No single item needs repainting for this, as the whole panel is updated at the end.
    FItemHot = -1;
    GetItemSize(FCell);
    // A size handler's cell is used as it stands, within the bound of the layout's coordinates.
    FCell = TSize{coord(FCell.cx), coord(FCell.cy)};
    TRect A;
    // The panel size is still the old one here, but only the left and top of the area are used,
    // and these depend on the margins alone.
    GetItemsArea(A);
    FItemsOrigin = TPoint{A.Left, A.Top};
    const int cols = std::max(1, FAdvItemSelector->Columns());
    // Rounded up, so a last row that is not full still counts: 7 items in 3 columns give (7 + 2) /
    // 3 = 3 rows.
    const long long rows = (static_cast<long long>(n) + cols - 1) / cols;
    // With fewer items than columns the panel is only as wide as the items: 2 items in 5 columns
    // take 2 cells.
    const long long usedCols = std::min(n, cols);
    // Columns times the cell width (and rows times its height) can pass the int range: the sums are made
    // wide and the panel is cut at the largest size the layout holds.
    FPanelSize = QSize(coord(2LL * A.Left + usedCols * FCell.cx), coord(2LL * A.Top + rows * FCell.cy));
    FAdvItemSelector->updateScrollBars();
    update();
}

void TCustomItemSelector::GetItemRect(int Index, TRect& R)
{
    // Makes a postponed layout first, since the cell and the origin read below belong to it.
    ensureLayout();
    if (Index < 0 || Index >= FAdvItemSelector->Items().Count()) {
        // Callers recognise an index outside the items by the negative Left.
        R = TRect{-1, -1, -1, -1};
        return;
    }
    // Items fill the rows from left to right: in 3 columns, index 7 is at column 1 of row 2. The
    // result is in panel coordinates, before scrolling. Cells beyond the coordinate bound collapse
    // to an empty rectangle at the bound.
    const int cols = std::max(1, FAdvItemSelector->Columns());
    const long long x = FItemsOrigin.X + static_cast<long long>(Index % cols) * FCell.cx;
    const long long y = FItemsOrigin.Y + static_cast<long long>(Index / cols) * FCell.cy;
    R = TRect{coord(x), coord(y), coord(x + FCell.cx), coord(y + FCell.cy)};
}

int TCustomItemSelector::ItemAtPos(int X, int Y)
{
    ensureLayout();
    const int n = FAdvItemSelector->Items().Count();
    // A size handler can give a cell of zero or negative size, which would otherwise be divided by
    // below.
    if (n == 0 || FCell.cx <= 0 || FCell.cy <= 0) return -1;
    // Division rounds towards zero, so without this test a point a few pixels left of the origin
    // would land in column 0.
    if (X < FItemsOrigin.X || Y < FItemsOrigin.Y) return -1;
    const int cols = std::max(1, FAdvItemSelector->Columns());
    const int c = (X - FItemsOrigin.X) / FCell.cx, r = (Y - FItemsOrigin.Y) / FCell.cy;
    // Space to the right of the last column belongs to no item. Unchecked, column 3 of 3 in row 0
    // would give index 3, the first item of the next row.
    if (c >= cols) return -1;
    const long long i = static_cast<long long>(r) * cols + c;
    return i < n ? static_cast<int>(i) : -1;
}

void TCustomItemSelector::InvalidateItem(int Index)
{
    TRect r;
    GetItemRect(Index, r);
    if (r.Left < 0) return;
    // The rectangle is in panel coordinates and update() wants those of the widget, hence the
    // offsets.
    update(QRect(r.Left - offsetX(), r.Top - offsetY(), r.Width(), r.Height()));
}

void TCustomItemSelector::DrawItem(int Index, TCanvas& Canvas, int OffsetY, int OffsetX)
{
    TAdvCustomItemSelector* o = FAdvItemSelector;
    if (Index < 0 || Index >= o->Items().Count()) return;
    TRect R;
    GetItemRect(Index, R);
    if (R.Left < 0) return;
    R.Top -= OffsetY;
    R.Bottom -= OffsetY;
    R.Left -= OffsetX;
    R.Right -= OffsetX;
    const TSelectorItem& item = o->Items().GetItem(Index);
    const TItemAppearance& a = o->ItemAppearance();
    TColor border = a.BorderColor(), top = a.BorderColorTop(), bottom = a.BorderColorBottom(), edge = a.EdgeColor();
    TColor face = clNone, faceTo = clNone, mirror = clNone, mirrorTo = clNone;
    const bool selected = Index == FItemIndex, hot = Index == FItemHot;
    // A border colour given for the state replaces the common border and removes the top, bottom
    // and edge colours. As top is then clNone, the item is painted as a plain box rather than as
    // an office button face.
    auto use = [&](TColor f, TColor fTo, TColor m, TColor mTo, TColor b) {
        face = f;
        faceTo = fTo;
        mirror = m;
        mirrorTo = mTo;
        if (b != clNone) {
            border = b;
            top = bottom = edge = clNone;
        }
    };
    // Selection goes before hot: an item that is both shows the selected colours here and the
    // selected text colour below.
    if (selected) use(a.ColorSelected(), a.ColorSelectedTo(), a.ColorMirrorSelected(), a.ColorMirrorSelectedTo(), a.BorderColorSelected());
    else if (hot) use(a.ColorHot(), a.ColorHotTo(), a.ColorMirrorHot(), a.ColorMirrorHotTo(), a.BorderColorHot());
    // An ordinary item gets the control's colour and no border.
    if (!selected && !hot) {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(o->Color());
        Canvas.FillRect(R);
    } else if (top == clNone) {
        DrawRectBackground(Canvas, R, face, faceTo, border, 1, gdVertical);
    } else {
        PaintOfficeButtonFace(Canvas, face, faceTo, mirror, mirrorTo, top, bottom, border, edge, o->Color(), R, 0);
    }
    // A handler finds the background already painted and draws the whole content itself; neither
    // picture nor caption follows.
    if (o->OnDrawItem) {
        o->OnDrawItem(this, Canvas, R, Index);
        return;
    }
    int w = 0, h = 0;
    enum { none, box, picture, listImage } content = none;
    if (o->SelectorType() == stColor) {
        w = boxSize(o->ColorBoxWidth());
        h = boxSize(o->ColorBoxHeight());
        content = box;
    } else if (!item.Image().Empty()) {
        w = item.Image().Width();
        h = item.Image().Height();
        content = picture;
    } else if (o->Images() && item.ImageIndex() >= 0) {
        w = o->Images()->Width();
        h = o->Images()->Height();
        content = listImage;
    }
    TRect T{R.Left + FItemOffSetX, R.Top + FItemOffSetY, R.Right - FItemOffSetX, R.Bottom - FItemOffSetY};
    // T shrinks as caption and picture take their share; C keeps the full padded area, against
    // which the picture is centred.
    const TRect C = T;
    int x = T.Left, y = T.Top;
    TFont f = a.Font();
    if (selected) f.SetColor(a.ColorSelectedText());
    else if (hot) f.SetColor(a.ColorHotText());
    // Must be set before any caption is drawn, because the captions are measured with the canvas
    // font to place them and the picture.
    Canvas.SetFont(f);
    // Draws the one kind of content chosen above at the given corner. The box sets its brush style
    // each time, as drawCaption leaves the brush clear.
    auto drawContent = [&](int cx, int cy) {
        switch (content) {
        case box:
            Canvas.Pen().SetColor(clBlack);
            Canvas.Brush().SetStyle(bsSolid);
            Canvas.Brush().SetColor(item.Color());
            Canvas.Rectangle(cx, cy, cx + w, cy + h);
            break;
        case picture: Canvas.Draw(cx, cy, item.Image()); break;
        case listImage: o->Images()->Draw(Canvas, cx, cy, item.ImageIndex(), item.Enabled()); break;
        case none: break;
        }
    };
    const QString caption = item.Caption();
    switch (o->ItemLayout()) {
    case ilCaptionLeft: {
        if (!caption.isEmpty()) {
            // Keeps the picture's width free at the right; w is 0 when there is no content. The
            // picture then follows directly after the caption's text rather than at the right edge
            // of the cell.
            T.Right -= w;
            x = T.Left + drawCaption(Canvas, caption, T, o->Images(), true) + FCaptionGap;
        }
        // A colour box stays at the top of the padded area, while pictures are centred: 16 pixels
        // in a height of 20 start 2 pixels down.
        drawContent(x, content == box ? y : y + (C.Bottom - y - h) / 2);
        break;
    }
    case ilCaptionRight: {
        // Without content the caption starts at the left padding, with no gap in front of it.
        if (content != none) {
            drawContent(x, content == box ? y : y + (C.Bottom - y - h) / 2);
            T.Left = x + w + FCaptionGap;
        }
        if (!caption.isEmpty()) drawCaption(Canvas, caption, T, o->Images(), true);
        break;
    }
    case ilCaptionTop: {
        if (!caption.isEmpty()) {
            T.Bottom -= h;
            const TSize s = measureCaption(Canvas, caption, o->Images());
            drawCaption(Canvas, caption, T, o->Images(), false);
            // The picture goes right below this item's own caption, so in a cell made tall by
            // other items the spare room stays at the bottom.
            y = T.Top + s.cy + FCaptionGap;
        } else {
            y += (C.Bottom - y - h) / 2;
        }
        x += (C.Right - x - w) / 2;
        drawContent(x, y);
        break;
    }
    case ilCaptionBottom: {
        // With no caption the picture is centred in both directions; with one it stays at the top
        // and the caption follows below it.
        if (caption.isEmpty()) y += (C.Bottom - y - h) / 2;
        x += (C.Right - x - w) / 2;
        drawContent(x, y);
        if (content != none) T.Top = y + h + FCaptionGap;
        if (!caption.isEmpty()) drawCaption(Canvas, caption, T, o->Images(), false);
        break;
    }
    }
}

void TCustomItemSelector::DrawAllItems(TCanvas& Canvas, int OffsetY, int OffsetX)
{
    const int n = FAdvItemSelector->Items().Count();
    // The origin and cell are read as they stand, so the layout must have been made before;
    // paintEvent does that.
    if (n == 0 || FCell.cy <= 0) return;
    const TRect clip = Canvas.ClipBox();
    const int cols = std::max(1, FAdvItemSelector->Columns());
    // Only the rows that meet the area being painted.
    const long long firstRow = std::max(0LL, (static_cast<long long>(clip.Top) + OffsetY - FItemsOrigin.Y) / FCell.cy);
    const long long lastRow = std::max(0LL, (static_cast<long long>(clip.Bottom) + OffsetY - FItemsOrigin.Y) / FCell.cy);
    // With cells 20 high, origin 2, a scroll offset of 100 and a clip from 0 to 60, the rows are
    // 98 / 20 = 4 to 158 / 20 = 7; in 3 columns that is items 12 to 23, cut at the last item. Rows
    // are selected this way, columns are not.
    const long long first = firstRow * cols;
    const long long last = std::min<long long>(n - 1, (lastRow + 1) * cols - 1);
    for (long long i = first; i <= last; ++i) DrawItem(static_cast<int>(i), Canvas, OffsetY, OffsetX);
}

void TCustomItemSelector::paintEvent(QPaintEvent* e)
{
    platform::GuardedPaint(this, [&] {
        // The layout comes before the offsets are read, as making it can change the scroll ranges
        // and so the scroll values.
        ensureLayout();
        TCanvas canvas(this);
        const QRect r = e->rect();
        // QRect's right and bottom are the last pixels inside, whereas TRect's lie one past them,
        // hence the + 1.
        canvas.IntersectClipRect(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(FAdvItemSelector->Color());
        // Fills the whole area first, including the margins and the space no item covers.
        canvas.FillRect(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        DrawAllItems(canvas, offsetY(), offsetX());
    });
}

void TCustomItemSelector::SetItemIndex(int Value)
{
    const int n = FAdvItemSelector->Items().Count();
    // An index past the items names nothing: it is neither stored nor announced.
    if (Value >= n) return;
    // A disabled item cannot be selected; the previous selection stays.
    if (Value >= 0 && !FAdvItemSelector->Items().GetItem(Value).Enabled()) return;
    if (FItemIndex >= 0 && FItemIndex != Value) {
        const int old = FItemIndex;
        FItemIndex = -1;
        InvalidateItem(old);
    }
    // An index below 0 is kept as given: it selects nothing and announces nothing.
    FItemIndex = Value;
    // Choosing the item that is already selected announces it again, so a click on the current
    // item still reaches the handler.
    if (FItemIndex >= 0) {
        InvalidateItem(FItemIndex);
        if (OnItemSelect) OnItemSelect(this);
    }
}

void TCustomItemSelector::SetItemHot(int Index)
{
    const int n = FAdvItemSelector->Items().Count();
    if (Index == FItemHot) return;
    // A disabled item does not become hot, and the present hot item stays. To clear it, pass -1,
    // as mouseMoveEvent does.
    if (Index >= 0 && Index < n && !FAdvItemSelector->Items().GetItem(Index).Enabled()) return;
    if (FItemHot >= 0) {
        const int old = FItemHot;
        FItemHot = -1;
        InvalidateItem(old);
    }
    // Stored as given: an index that names no item is hot without drawing.
    FItemHot = Index;
    if (FItemHot >= 0) InvalidateItem(FItemHot);
}

void TCustomItemSelector::SelectFirst()
{
    if (FAdvItemSelector->Items().Count() > 0) SetItemIndex(0);
}

void TCustomItemSelector::SelectLast()
{
    if (FAdvItemSelector->Items().Count() > 0) SetItemIndex(FAdvItemSelector->Items().Count() - 1);
}

void TCustomItemSelector::SelectNext()
{
    const int n = FAdvItemSelector->Items().Count();
    if (n == 0) return;
    // With nothing selected, a step in either direction starts at item 0. There is no wrapping at
    // the ends.
    if (FItemIndex < 0) SetItemIndex(0);
    else if (FItemIndex + 1 < n) SetItemIndex(FItemIndex + 1);
}

void TCustomItemSelector::SelectPrevious()
{
    const int n = FAdvItemSelector->Items().Count();
    if (n == 0) return;
    if (FItemIndex < 0) SetItemIndex(0);
    else if (FItemIndex - 1 >= 0) SetItemIndex(FItemIndex - 1);
}

void TCustomItemSelector::HotNext()
{
    const int n = FAdvItemSelector->Items().Count();
    if (n == 0) return;
    if (FItemHot < 0) SetItemHot(0);
    else if (FItemHot + 1 < n) SetItemHot(FItemHot + 1);
}

void TCustomItemSelector::HotPrevious()
{
    const int n = FAdvItemSelector->Items().Count();
    if (n == 0) return;
    if (FItemHot < 0) SetItemHot(0);
    else if (FItemHot - 1 >= 0) SetItemHot(FItemHot - 1);
}

bool TCustomItemSelector::LookupItem(const QString& s)
{
    const TSelectorItems& items = FAdvItemSelector->Items();
    for (int i = 0; i < items.Count(); ++i) {
        // The caption is compared without its markup and in upper case, while s is taken as given,
        // so s must already be in upper case: "RE" finds "<b>Red</b>", "re" does not. The first
        // match in item order wins.
        const QString t = TrimControls(HTMLToPlainText(items.GetItem(i).Caption())).toUpper();
        if (t.startsWith(s)) {
            SetItemIndex(i);
            return true;
        }
    }
    return false;
}

void TCustomItemSelector::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    platform::Guarded([&] {
        const QPoint p = e->position().toPoint();
        // The event position is relative to the visible part; adding the scroll offsets gives the
        // panel coordinates that ItemAtPos expects.
        const int i = ItemAtPos(p.x() + offsetX(), p.y() + offsetY());
        // Selected where it is: a click does not scroll.
        if (i >= 0 && FAdvItemSelector->Items().GetItem(i).Enabled()) SetItemIndex(i);
    });
}

void TCustomItemSelector::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    platform::Guarded([&] {
        const QPoint p = e->position().toPoint();
        const int i = ItemAtPos(p.x() + offsetX(), p.y() + offsetY());
        // Moving within the hot item does nothing, so its hint is not set again and a tooltip on
        // show is not hidden.
        if (i >= 0 && i != FItemHot) {
            const TSelectorItem& it = FAdvItemSelector->Items().GetItem(i);
            // Over a disabled item the hot item is cleared with -1, since SetItemHot would refuse
            // the disabled index and leave the old item hot.
            SetItemHot(it.Enabled() ? i : -1);
            setToolTip(FAdvItemSelector->ShowHint() ? it.Hint() : QString());
            // Takes away a tooltip still showing the previous item's hint.
            QToolTip::hideText();
        } else if (i < 0 && FItemHot >= 0) {
            SetItemHot(-1);
        }
    });
}

void TCustomItemSelector::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    if (FItemHot >= 0) SetItemHot(-1);
}

// ---- Scrolling control -----------------------------------------------------------------------------------

TAdvCustomItemSelector::TAdvCustomItemSelector(QWidget* AOwner)
    : TControlT<QAbstractScrollArea>(AOwner), FItems(std::make_unique<TSelectorItems>(this)), FItemAppearance(this)
{
    // Connected before the panel exists; ItemsChanged returns early until it is there.
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CreateSelectorPanel();
    UpdateSelectorPanel();
}

TAdvCustomItemSelector::~TAdvCustomItemSelector() = default;

void TAdvCustomItemSelector::CreateSelectorPanel()
{
    if (FItemSelectorPanel) return;
    FItemSelectorPanel = new TCustomItemSelector(this);
    // The panel serves as the viewport itself: it keeps the size of the visible area and draws its
    // items shifted by the scroll values. The scroll area takes ownership of it.
    setViewport(FItemSelectorPanel);
    FItemSelectorPanel->OnItemSelect = [this](TObject*) {
        if (OnItemSelect) OnItemSelect(this);
    };
}

void TAdvCustomItemSelector::UpdateSelectorPanel()
{
    // Lays out at once, for changes of settings; changes of items go through ItemsChanged, which
    // postpones the layout.
    if (FItemSelectorPanel) FItemSelectorPanel->ArrangeItems();
}

// The steps below read the layout, so a pending one is made first.

void TAdvCustomItemSelector::ItemsChanged()
{
    TCustomItemSelector* p = FItemSelectorPanel;
    if (!p) return;
    // The changed items are measured now, so that opening the selector measures nothing; a size handler
    // makes measuring needless.
    if (!OnItemSize) p->measureItems();
    // The fields are written directly, because the setters would ask for item rectangles and so
    // force the layout that is being postponed. A selection dropped here is not announced through
    // OnItemSelect.
    if (p->FItemIndex >= FItems->Count()) p->FItemIndex = -1;
    // The layout is made at the next use, but the hot item is cleared now, as laying out items clears it
    // (laying out no items leaves it).
    if (FItems->Count() > 0) p->FItemHot = -1;
    p->FLayoutDirty = true;
    // The postponed layout is made with the settings of this moment, so they are saved for
    // arrangeLayout and arrangeFont.
    p->FPendingLayout = FItemLayout;
    p->FPendingFont = FItemAppearance.Font();
    viewport()->update();
}

void TAdvCustomItemSelector::SetSelectorType(TSelectorType Value)
{
    if (FSelectorType == Value) return;
    FSelectorType = Value;
    UpdateSelectorPanel();
}

void TAdvCustomItemSelector::SetShowHint(bool Value)
{
    FShowHint = Value;
    // Removes the hint already set on the panel. Switching hints on shows one when the mouse next
    // moves to another item.
    if (!Value && FItemSelectorPanel) FItemSelectorPanel->setToolTip(QString());
}

void TAdvCustomItemSelector::SetColumns(int Value)
{
    // Zero and negative counts are ignored, not raised to 1.
    if (Value <= 0 || Value == FColumns) return;
    FColumns = Value;
    UpdateSelectorPanel();
}

void TAdvCustomItemSelector::SetColorBoxWidth(int Value)
{
    if (FColorBoxWidth == Value) return;
    FColorBoxWidth = Value;
    UpdateSelectorPanel();
}

void TAdvCustomItemSelector::SetColorBoxHeight(int Value)
{
    if (FColorBoxHeight == Value) return;
    FColorBoxHeight = Value;
    UpdateSelectorPanel();
}

void TAdvCustomItemSelector::SetImages(const TImageList* Value)
{
    if (FImages == Value) return;
    // When the list is freed, the callback sets the images to null, so that no pointer to a
    // destroyed list is left behind. Each new list replaces the earlier registration.
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) { SetImages(nullptr); }) : nullptr;
    FImages = Value;
    // Captions may show the list's pictures, and items without a picture of their own show the list's.
    FItems->UnmeasureAll();
    UpdateSelectorPanel();
}

void TAdvCustomItemSelector::updateScrollBars()
{
    if (!FItemSelectorPanel) return;
    const QSize panel = FItemSelectorPanel->PanelSize();
    // A panel that fits the whole control needs no scroll bars (whatever bars show at the moment).
    const QSize full = maximumViewportSize();
    // Measured against the viewport alone, visible bars could keep themselves alive: a panel of
    // 100 by 100 in a control of that size would not fit the viewport narrowed by a vertical bar.
    const bool fits = panel.width() <= full.width() && panel.height() <= full.height();
    const QSize view = fits ? full : viewport()->size();
    QScrollBar* v = verticalScrollBar();
    // The range is what does not fit: a panel 300 high in a view of 120 scrolls from 0 to 180. A
    // range of 0 hides the bar under the as-needed policy.
    v->setRange(0, std::max(0, panel.height() - view.height()));
    v->setPageStep(std::max(1, view.height()));
    // One step of the bar moves by one row of items.
    v->setSingleStep(std::max(1, FItemSelectorPanel->FCell.cy));
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, panel.width() - view.width()));
    h->setPageStep(std::max(1, view.width()));
}

void TAdvCustomItemSelector::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The bars are computed from the panel size, so a postponed layout has to be made first.
    if (FItemSelectorPanel) FItemSelectorPanel->ensureLayout();
    updateScrollBars();
    if (OnResize) platform::Guarded([&] { OnResize(this); });
}

// The panel does not move when scrolling; it repaints with the new offsets, so the whole viewport
// is updated.
void TAdvCustomItemSelector::scrollContentsBy(int, int) { viewport()->update(); }

void TAdvCustomItemSelector::SetItemIndex(int Value)
{
    if (!FItemSelectorPanel) return;
    FItemSelectorPanel->SetItemIndex(Value);
    // Uses the index the panel really holds, as it may have refused Value; a negative one is
    // ignored by ScrollItemInView.
    ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

// Index names the panel's getter, not a number: the Select steps scroll to the selected item, the
// Hot steps to the hot one.
#define SELECTOR_STEP(Name, Index)              \
    void TAdvCustomItemSelector::Name()         \
    {                                           \
        if (!FItemSelectorPanel) return;        \
        FItemSelectorPanel->Name();             \
        ScrollItemInView(FItemSelectorPanel->Index()); \
    }
SELECTOR_STEP(SelectFirst, ItemIndex)
SELECTOR_STEP(SelectLast, ItemIndex)
SELECTOR_STEP(SelectNext, ItemIndex)
SELECTOR_STEP(SelectPrevious, ItemIndex)
SELECTOR_STEP(HotNext, ItemHot)
SELECTOR_STEP(HotPrevious, ItemHot)
#undef SELECTOR_STEP

void TAdvCustomItemSelector::ScrollItemInView(int Index)
{
    if (!FItemSelectorPanel || Index < 0 || Index >= FItems->Count()) return;
    FItemSelectorPanel->ensureLayout();
    QScrollBar* v = verticalScrollBar();
    if (v->maximum() <= 0) return;
    TRect r;
    FItemSelectorPanel->GetItemRect(Index, r);
    // Top and bottom are now relative to the visible area, so a negative top means the item begins
    // above it.
    const int top = r.Top - v->value();
    const int bottom = r.Bottom - v->value();
    const int ch = viewport()->height();
    if (top < 0) {
        v->setValue(v->value() + top);
    } else if (bottom > ch) {
        // An item below the view moves up just far enough: in a view 100 high, a bottom at 110
        // scrolls by 10. An item taller than the view is aligned by its top instead, so that its
        // beginning shows.
        const int b = r.Height() > ch ? top + ch : bottom;
        v->setValue(v->value() + b - ch);
    }
}

int TAdvCustomItemSelector::GetVisibleItemCount() const
{
    if (!FItemSelectorPanel || FItems->Count() == 0) return 0;
    FItemSelectorPanel->ensureLayout();
    TRect first;
    FItemSelectorPanel->GetItemRect(0, first);
    if (first.Height() <= 0) return 0;
    // The control's height less a horizontal scroll bar taken as 20 pixels.
    const int h = height() - (horizontalScrollBar()->isVisible() ? 20 : 0);
    // Counts full rows only: a height of 110 with cells of 20 in 2 columns gives 5 * 2 = 10. This
    // is the room available, which can be more than the number of items.
    const long long n = static_cast<long long>(h / first.Height()) * std::max(1, FColumns);
    return int(std::min<long long>(n, std::numeric_limits<int>::max()));
}

void TAdvCustomItemSelector::GetPanelSize(TSize& Size) const
{
    if (!FItemSelectorPanel) {
        // The same size that an empty panel gets from ArrangeItems.
        Size = TSize{100, 50};
        return;
    }
    const QSize s = FItemSelectorPanel->PanelSize();
    Size = TSize{s.width(), s.height()};
}

void TAdvCustomItemSelector::keyPressEvent(QKeyEvent* e)
{
    // The selector wants every key but Tab (so that a dialog's default and cancel buttons do not take Enter
    // and Esc) and acts on none: the drop-down that hosts it moves its selection.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // An accepted key is not passed on to the parent widgets.
    e->accept();
}

// The selector does not scroll by the wheel: a notch goes on to the pop-up around it, whose drop-down moves
// the selection and scrolls it into view.
void TAdvCustomItemSelector::wheelEvent(QWheelEvent* e) { e->ignore(); }

bool TAdvCustomItemSelector::viewportEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Paint:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Leave:
    // Answering false lets these events go on to the panel's own handlers. The base class would
    // treat them as events of the scroll area, and the panel would neither paint nor react to the
    // mouse.
    case QEvent::ToolTip: return false;
    case QEvent::Resize: {
        const bool r = QAbstractScrollArea::viewportEvent(e);
        // The viewport also changes size when a scroll bar appears or disappears, without a resize
        // of the control, so the ranges are worked out again here.
        updateScrollBars();
        return r;
    }
    default: return QAbstractScrollArea::viewportEvent(e);
    }
}
