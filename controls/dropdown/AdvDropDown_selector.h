// The item selector of the picker drop-downs: equal cells of items (caption, image or colour box) in
// Columns per row, with a hot and a selected item, scrolled vertically.
//
// The cell size is the largest item's; item rectangles follow from the index, so laying out, opening and
// scrolling cost the same for 100 items as for 100,000, and a paint draws only the items it shows. Each item
// keeps its measured extents and the collection tallies them, so a changed item is measured alone and the
// largest extents follow it; items are measured as they change, never all again when the selector opens.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Property.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class TImageList;
class TAdvCustomItemSelector;

enum TSelectorType : std::uint8_t { stImage, stColor };
enum TItemLayout : std::uint8_t { ilCaptionLeft, ilCaptionRight, ilCaptionTop, ilCaptionBottom };

// Colour boxes and gaps are kept within 0 .. this many pixels, so that the layout's sums stay in range.
constexpr int MaxColorBoxSize = 4096;

using TDrawItemEvent = std::function<void(TObject* Sender, TCanvas& Canvas, const TRect& R, int Index)>;
using TItemSizeEvent = std::function<void(TObject* Sender, TSize& ASize)>;

class TSelectorItems;

class TSelectorItem {
public:
    explicit TSelectorItem(TSelectorItems* Collection) : FCollection(Collection) {}
    TSelectorItem(const TSelectorItem&) = delete;
    TSelectorItem& operator=(const TSelectorItem&) = delete;
    // Caption, Color and ImageIndex notify the collection when they change; Image and Hint do not.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    const TBitmap& Image() const { return FImage; }
    // The new picture is measured at the next layout; it raises no change.
    void SetImage(const TBitmap& Value);
    PROPERTY(QString, Hint, FHint)
    // Only enabled items become hot or selected. No property sets it: Assign copies it.
    bool Enabled() const { return FEnabled; }
    void Assign(const TSelectorItem& Source);
    int Index() const;
    // Whether the panel has measured the item since its last change.
    bool Measured() const { return FMeasured; }

protected:
    // For a descendant's item that hands its state on through Assign.
    void SetEnabled(bool Value) { FEnabled = Value; }

private:
    friend class TSelectorItems;
    void changed();
    TSelectorItems* FCollection;
    int FIndex = 0;
    QString FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    TColor FColor = clNone;
    TBitmap FImage;
    QString FHint;
    // Set by the panel's measuring; the collection's tallies hold them while FMeasured.
    bool FMeasured = false;
    TSize FCaptionExtent, FImageExtent;
};

// The largest of a bag of values that changes one value at a time.
class MaxTally {
public:
    void add(int Value) { ++FCounts[Value]; }
    void remove(int Value)
    {
        const auto it = FCounts.find(Value);
        if (it != FCounts.end() && --it->second == 0) FCounts.erase(it);
    }
    int max() const { return FCounts.empty() ? 0 : FCounts.rbegin()->first; }
    void clear() { FCounts.clear(); }

private:
    std::map<int, int> FCounts;
};

class TSelectorItems : public TObject {
public:
    explicit TSelectorItems(TObject* AOwner) : FMyOwner(AOwner) {}
    TObject* Owner() const { return FMyOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TSelectorItem& Add();
    // Index 0 .. Count; EListError outside.
    TSelectorItem& Insert(int Index);
    // EListError outside the items.
    TSelectorItem& GetItem(int Index) const;
    void SetItem(int Index, const TSelectorItem& Value) { GetItem(Index).Assign(Value); }
    TSelectorItem& operator[](int Index) const { return GetItem(Index); }
    void Delete(int Index);
    void Clear();
    void Assign(const TSelectorItems& Source);
    // Several additions at once raise OnChange once, at the end.
    void BeginUpdate() { ++FUpdate; }
    void EndUpdate();

    TNotifyEvent OnChange;
    // Where the last change happened: an item (its index), or the whole collection (-1); items appended at
    // the end leave the others as they were.
    int ChangedItem() const { return FChangedItem; }
    bool ChangeWasAppend() const { return FAppend; }

    // Measured extents: the largest caption and picture of the measured items, how many items wait to be
    // measured, and the first index that may (none before it does).
    TSize MaxCaptionExtent() const { return TSize{FCaptionW.max(), FCaptionH.max()}; }
    TSize MaxImageExtent() const { return TSize{FImageW.max(), FImageH.max()}; }
    int UnmeasuredCount() const { return FUnmeasured; }
    int FirstUnmeasured() const { return FFirstUnmeasured; }
    void SetExtents(TSelectorItem& Item, const TSize& Caption, const TSize& Image);
    void Unmeasure(TSelectorItem& Item);
    // A new font or image list: every item is measured again.
    void UnmeasureAll();

private:
    friend class TSelectorItem;
    void changed(int Item = -1, bool Append = false);
    void renumber(int From);
    void untally(const TSelectorItem& Item);
    MaxTally FCaptionW, FCaptionH, FImageW, FImageH;
    int FUnmeasured = 0;
    int FFirstUnmeasured = 0;
    TObject* FMyOwner;
    int FChangedItem = -1;
    bool FAppend = false;
    std::vector<std::unique_ptr<TSelectorItem>> FItems;
    int FUpdate = 0;
    bool FPending = false;
};

// Colours and font of the items; SetColorStyle loads a preset.
class TItemAppearance : public TObject {
public:
    explicit TItemAppearance(TObject* AOwner = nullptr);
    TObject* Owner() const { return FOwner; }
    void Assign(const TItemAppearance& Source);
    PROPERTY(TColor, ColorMirrorHotTo, FColorMirrorHotTo)
    PROPERTY(TColor, BorderColor, FBorderColor)
    PROPERTY(TColor, ColorMirrorHot, FColorMirrorHot)
    PROPERTY(TColor, ColorSelectedTo, FColorSelectedTo)
    PROPERTY(TColor, ColorSelected, FColorSelected)
    PROPERTY(TColor, EdgeColor, FEdgeColor)
    PROPERTY(TColor, ColorHotTo, FColorHotTo)
    PROPERTY(TColor, BorderColorBottom, FBorderColorBottom)
    PROPERTY(TColor, ColorHot, FColorHot)
    PROPERTY(TColor, BorderColorTop, FBorderColorTop)
    PROPERTY(TColor, ColorMirrorSelectedTo, FColorMirrorSelectedTo)
    PROPERTY(TColor, ColorMirrorSelected, FColorMirrorSelected)
    PROPERTY(TColor, ColorSelectedText, FColorSelectedText)
    PROPERTY(TColor, ColorHotText, FColorHotText)
    PROPERTY(TColor, BorderColorHot, FBorderColorHot)
    PROPERTY(TColor, BorderColorSelected, FBorderColorSelected)
    TSelectionColorStyle ColorStyle() const { return FColorStyle; }
    void SetColorStyle(TSelectionColorStyle Value);
    const TFont& Font() const { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    TNotifyEvent OnChange;

private:
    TObject* FOwner;
    TColor FColorMirrorHotTo = clNone, FBorderColor = clNone, FColorMirrorHot = clNone, FColorSelectedTo = clNone,
           FColorSelected = clNone, FEdgeColor = clNone, FColorHotTo = clNone, FBorderColorBottom = clNone,
           FColorHot = clNone, FBorderColorTop = clNone, FColorMirrorSelectedTo = clNone,
           FColorMirrorSelected = clNone, FColorSelectedText = 0, FColorHotText = 0;
    TSelectionColorStyle FColorStyle = scCustom;
    TFont FFont;
    TColor FBorderColorHot = clNone, FBorderColorSelected = clNone;
};

// The panel of the selector: lays out, paints, hit-tests and keeps the hot and selected items. It is the
// scrolling control's viewport; item rectangles are in panel coordinates (the panel scrolled by the
// control's vertical position).
class TCustomItemSelector : public TControlT<QWidget> {
    Q_OBJECT
public:
    // Raises "Invalid parent" unless AOwner is a TAdvCustomItemSelector.
    explicit TCustomItemSelector(QWidget* AOwner);
    TAdvCustomItemSelector* AdvItemSelector() const { return FAdvItemSelector; }
    int ItemIndex() const { return FItemIndex; }
    // A disabled item is refused; an index outside the items selects nothing and announces nothing (one
    // below 0 is kept as given).
    void SetItemIndex(int Value);
    int ItemHot() const { return FItemHot; }
    void SetItemHot(int Index);
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    // Selects the first item whose plain, trimmed, upper-cased caption starts with s.
    bool LookupItem(const QString& s);
    // The first item whose rectangle holds the panel point, -1 none.
    int ItemAtPos(int X, int Y);
    // The item's rectangle in the panel; (-1, -1, -1, -1) outside the items.
    void GetItemRect(int Index, TRect& R);
    // Draws the items that meet the canvas's clip (every item without a clip); the offsets are the scroll
    // positions the panel is shown at.
    void DrawAllItems(TCanvas& Canvas, int OffsetY = 0, int OffsetX = 0);
    virtual void DrawItem(int Index, TCanvas& Canvas, int OffsetY = 0, int OffsetX = 0);
    virtual void GetItemsArea(TRect& R);
    virtual void GetItemSize(TSize& Size);
    virtual void InvalidateItem(int Index);
    virtual void ArrangeItems();
    // The whole panel's size (margin + rows x cell + margin by margin + columns x cell + margin).
    QSize PanelSize()
    {
        ensureLayout();
        return FPanelSize;
    }
    // The layout follows changes of the items at the next use, so that filling many items costs one layout.
    // The hot item was cleared when the items changed; one made hot since then stays.
    void ensureLayout()
    {
        if (!FLayoutDirty) return;
        const int hot = FItemHot;
        {
            FArrangingPending = true;
            const struct Reset {
                bool& f;
                ~Reset() { f = false; }
            } reset{FArrangingPending};
            ArrangeItems();
        }
        FItemHot = hot;
    }
    // The owner's settings, read-only here.
    int Columns() const;
    TSelectorItems& Items() const;
    TSelectorType SelectorType() const;
    TItemLayout ItemLayout() const;
    const TImageList* Images() const;
    TSelectionColorStyle ItemColorStyle() const;
    TColor ItemColorHot() const;
    TColor ItemColorHotTo() const;
    TColor ItemColorSelected() const;
    TColor ItemColorSelectedTo() const;
    int ColorBoxHeight() const;
    int ColorBoxWidth() const;

    TNotifyEvent OnItemSelect;

    // Spacing: panel margin, padding inside a cell, gap between image and caption.
    int FOffSetX = 2, FOffSetY = 2, FItemOffSetX = 4, FItemOffSetY = 4, FCaptionGap = 4;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    friend class TAdvCustomItemSelector;
    int offsetY() const;
    int offsetX() const;
    // Measures the items that changed since the last call (all of them after a change of the font).
    void measureItems();
    // The item layout and font a layout is made with: the owner's, or for a layout that waited for its next
    // use, those of the moment the items changed (a later change waits for UpdateSelectorPanel).
    TItemLayout arrangeLayout() const;
    TFont arrangeFont() const;
    bool FLayoutDirty = true;
    bool FArrangingPending = false;
    TItemLayout FPendingLayout = ilCaptionRight;
    TFont FPendingFont;
    TPoint FItemsOrigin{2, 2};  // the top-left of the items area at the last layout
    int FItemIndex = -1;
    int FItemHot = -1;
    TAdvCustomItemSelector* FAdvItemSelector;
    QSize FPanelSize{100, 50};
    TSize FCell;
    // The font the items' extents were measured with, and the canvas that measures them.
    TFont FMeasuredFont;
    // The image list and its image size at that measuring: another list or size measures the items again.
    const TImageList* FMeasuredImages = nullptr;
    TSize FMeasuredImageSize{0, 0};
    std::unique_ptr<TBitmap> FProbe;
};

class TAdvCustomItemSelector : public TControlT<QAbstractScrollArea> {
    Q_OBJECT
public:
    explicit TAdvCustomItemSelector(QWidget* AOwner = nullptr);
    ~TAdvCustomItemSelector() override;

    TSelectorItems& Items() { return *FItems; }
    const TSelectorItems& Items() const { return *FItems; }
    void SetItems(const TSelectorItems& Value) { FItems->Assign(Value); }
    TSelectorType SelectorType() const { return FSelectorType; }
    void SetSelectorType(TSelectorType Value);
    // Takes effect at the next UpdateSelectorPanel.
    PROPERTY(TItemLayout, ItemLayout, FItemLayout)
    int Columns() const { return FColumns; }
    // 0 or less is ignored.
    void SetColumns(int Value);
    int ColorBoxWidth() const { return FColorBoxWidth; }
    // Any value is kept; the box is laid out and drawn within MaxColorBoxSize pixels.
    void SetColorBoxWidth(int Value);
    int ColorBoxHeight() const { return FColorBoxHeight; }
    void SetColorBoxHeight(int Value);
    const TImageList* Images() const { return FImages; }
    // The list's destruction sets Images back to none.
    void SetImages(const TImageList* Value);
    TItemAppearance& ItemAppearance() { return FItemAppearance; }
    const TItemAppearance& ItemAppearance() const { return FItemAppearance; }
    void SetItemAppearance(const TItemAppearance& Value) { FItemAppearance.Assign(Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value)
    {
        FColor = Value;
        viewport()->update();
    }
    TCustomItemSelector* ItemSelectorPanel() const { return FItemSelectorPanel; }
    // Off, the items' hints are not shown.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    int ItemIndex() const { return FItemSelectorPanel ? FItemSelectorPanel->ItemIndex() : -1; }
    void SetItemIndex(int Value);
    int ItemHot() const { return FItemSelectorPanel ? FItemSelectorPanel->ItemHot() : -1; }
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    bool LookupItem(const QString& s) { return FItemSelectorPanel && FItemSelectorPanel->LookupItem(s); }
    void ScrollItemInView(int Index);
    int GetVisibleItemCount() const;
    void GetPanelSize(TSize& Size) const;
    void UpdateSelectorPanel();

    TNotifyEvent OnItemSelect;
    TDrawItemEvent OnDrawItem;
    TItemSizeEvent OnItemSize;
    TNotifyEvent OnResize;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    // The panel paints and takes the mouse itself; the scroll area keeps the wheel and the sizing.
    bool viewportEvent(QEvent* e) override;

private:
    friend class TCustomItemSelector;
    void CreateSelectorPanel();
    void ItemsChanged();
    void updateScrollBars();
    std::unique_ptr<TSelectorItems> FItems;
    TSelectorType FSelectorType = stImage;
    TItemLayout FItemLayout = ilCaptionRight;
    int FColumns = 1;
    int FColorBoxWidth = 14, FColorBoxHeight = 14;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    TCustomItemSelector* FItemSelectorPanel = nullptr;
    TItemAppearance FItemAppearance;
    TColor FColor = clWindow;
    bool FShowHint = true;
};
