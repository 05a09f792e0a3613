// The looks of a drop-down's pop-up header and footer bars with their button collections, and the painting
// and button layout of one bar. The looks are copied, never shared: the grid and every drop-down keep their
// own, and a bar takes a copy each time its pop-up is prepared.
#pragma once

#include "controls/dropdown/AdvDropDown_button.h"
#include "controls/dropdown/AdvDropDown_paint.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TImageList;

enum TButtonAlignment : std::uint8_t { baLeft, baRight };

using TDrawBackGroundEvent = std::function<void(TObject* Sender, TCanvas& ACanvas, const TRect& ARect)>;
using TGetTextEvent = std::function<void(TObject* Sender, QString& Text)>;
using TDropDownButtonItemClick = std::function<void(TObject* Sender, int ButtonIndex)>;

// ---- Button items and their collections ----

class TDropDownButtonCollection;

// Width and Height 0 leave the button the size of its content.
struct TDropDownButtonValues {
    QString FCaption;
    int FImageIndex = -1;
    TModalResult FModalResult = mrNone;  // footer buttons only
    bool FEnabled = true;
    int FHeight = 0;
    int FWidth = 0;
};

// One button of a bar. Changing Caption, Enabled or Width raises the collection's OnChange (the pop-up rebuilds
// its buttons); ImageIndex and Height are only stored.
class TDropDownButtonItem {
public:
    explicit TDropDownButtonItem(TDropDownButtonCollection* Collection) : FCollection(Collection) {}
    virtual ~TDropDownButtonItem() = default;
    TDropDownButtonItem(const TDropDownButtonItem&) = delete;
    TDropDownButtonItem& operator=(const TDropDownButtonItem&) = delete;

    TDropDownButtonCollection* Collection() const { return FCollection; }
    // The item's place in its collection.
    int Index() const;

    PROPERTY_STORED(QString, Caption, V.FCaption, setAndNotify)
    PROPERTY(int, ImageIndex, V.FImageIndex)
    PROPERTY_STORED(bool, Enabled, V.FEnabled, setAndNotify)
    PROPERTY(int, Height, V.FHeight)
    PROPERTY_STORED(int, Width, V.FWidth, setAndNotify)

protected:
    template <class T>
    void setAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { changed(); });
    }
    void changed();
    TDropDownButtonValues V;

private:
    friend class TDropDownButtonCollection;
    TDropDownButtonCollection* FCollection;
};

class THeaderButton : public TDropDownButtonItem {
public:
    using TDropDownButtonItem::TDropDownButtonItem;
    // Copies every value silently.
    void Assign(const THeaderButton& Source) { V = Source.V; }
};

class TFooterButton : public TDropDownButtonItem {
public:
    using TDropDownButtonItem::TDropDownButtonItem;
    void Assign(const TFooterButton& Source) { V = Source.V; }
    // The result a click passes on: mrOk, mrYes, mrAll and the like close the pop-up keeping the choice,
    // mrCancel, mrNo and the like close it cancelled.
    PROPERTY(TModalResult, ModalResult, V.FModalResult)
};

// The items of one bar, in index order. Adding, inserting, deleting and Assign raise nothing; only the
// items' own notifying setters raise OnChange (Sender = the collection).
class TDropDownButtonCollection : public TObject {
public:
    explicit TDropDownButtonCollection(TObject* AOwner) : FOwner(AOwner) {}
    ~TDropDownButtonCollection() override;
    TObject* Owner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Removes item Index; an index outside the collection raises EListError.
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    // Item Index; an index outside the collection raises EListError.
    TDropDownButtonItem& Item(int Index) const;

    TNotifyEvent OnChange;

protected:
    // Takes Item in at Index (0 .. Count; anything else raises EListError and drops it).
    TDropDownButtonItem& insertItem(int Index, std::unique_ptr<TDropDownButtonItem> Item);

private:
    friend class TDropDownButtonItem;
    TObject* FOwner;
    std::vector<std::unique_ptr<TDropDownButtonItem>> FItems;
};

// The typed collections: Add appends a new item, Insert puts one at Index (0 .. Count), GetItem reads and
// SetItem copies Value into item Index; Assign replaces the items by copies of Source's.
template <class TItem>
class TDropDownButtonsOf : public TDropDownButtonCollection {
public:
    using TDropDownButtonCollection::TDropDownButtonCollection;
    TItem& Add() { return Insert(Count()); }
    TItem& Insert(int Index) { return static_cast<TItem&>(insertItem(Index, std::make_unique<TItem>(this))); }
    TItem& GetItem(int Index) const { return static_cast<TItem&>(Item(Index)); }
    void SetItem(int Index, const TItem& Value) { GetItem(Index).Assign(Value); }
    TItem& operator[](int Index) const { return GetItem(Index); }
    void Assign(const TDropDownButtonsOf& Source)
    {
        if (&Source == this) return;
        Clear();
        for (int i = 0; i < Source.Count(); ++i) Add().Assign(Source.GetItem(i));
    }
};

class THeaderButtons : public TDropDownButtonsOf<THeaderButton> {
public:
    using TDropDownButtonsOf::TDropDownButtonsOf;
};

class TFooterButtons : public TDropDownButtonsOf<TFooterButton> {
public:
    using TDropDownButtonsOf::TDropDownButtonsOf;
};

// ---- The looks ----

// What Assign copies as plain values (Visible goes through its setter, font and buttons by their Assign).
struct TDropDownBarValues {
    int FHeight = 22;
    int FBorderWidth = 1;
    bool FSizeGrip = true;  // footer only
    int FImageIndex = -1;
    QString FCaption;       // mini-HTML
    TColor FColorTo = 0xFFFFFF;
    TColor FColor = 0xC0C0C0;
    TColor FBorderColor = clBlack;
    TGradientDirection FGradientDirection = gdVertical;
    TButtonAlignment FButtonAlignment = baRight;
};

// The settings both bars share. Only Visible raises OnChange; a change of a button item raises
// OnButtonsChanged; every other setter only stores (the owner applies them at the next preparation).
template <class TButtons>
class TDropDownBarAppearance : public TObject {
public:
    explicit TDropDownBarAppearance(TObject* AOwner) : FOwner(AOwner), FButtons(AOwner)
    {
        FButtons.OnChange = [this](TObject*) {
            if (OnButtonsChanged) OnButtonsChanged(this);
        };
    }
    TObject* Owner() const { return FOwner; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value)
    {
        property::storeChanged(FVisible, Value, [this] { if (OnChange) OnChange(this); });
    }
    PROPERTY(int, Height, V.FHeight)
    PROPERTY(int, BorderWidth, V.FBorderWidth)
    // Into the drop-down's image list; -1 none.
    PROPERTY(int, ImageIndex, V.FImageIndex)
    PROPERTY(QString, Caption, V.FCaption)
    // clNone: a solid background in Color.
    PROPERTY(TColor, ColorTo, V.FColorTo)
    PROPERTY(TColor, Color, V.FColor)
    // clNone: no border.
    PROPERTY(TColor, BorderColor, V.FBorderColor)
    PROPERTY(TGradientDirection, GradientDirection, V.FGradientDirection)
    PROPERTY(TButtonAlignment, ButtonAlignment, V.FButtonAlignment)
    const TFont& Font() const { return FFont; }
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    const TButtons& Buttons() const { return FButtons; }
    TButtons& Buttons() { return FButtons; }
    void SetButtons(const TButtons& Value) { FButtons.Assign(Value); }

    TNotifyEvent OnChange;
    TNotifyEvent OnButtonsChanged;

protected:
    // Copies everything a look's Assign copies. Visible goes through its setter before the button alignment,
    // the buttons and the size grip: a handler of OnChange still sees those three as they were.
    void assignFrom(const TDropDownBarAppearance& Source)
    {
        if (&Source == this) return;
        const TButtonAlignment alignment = V.FButtonAlignment;
        const bool sizeGrip = V.FSizeGrip;
        V = Source.V;
        V.FButtonAlignment = alignment;
        V.FSizeGrip = sizeGrip;
        FFont.Assign(Source.FFont);
        SetVisible(Source.FVisible);
        V.FButtonAlignment = Source.V.FButtonAlignment;
        FButtons.Assign(Source.FButtons);
        V.FSizeGrip = Source.V.FSizeGrip;
    }
    void assignColorsFrom(const TDropDownBarAppearance& Source)
    {
        V.FColor = Source.V.FColor;
        V.FColorTo = Source.V.FColorTo;
        V.FBorderColor = Source.V.FBorderColor;
        FFont.Assign(Source.FFont);
        V.FGradientDirection = Source.V.FGradientDirection;
    }
    TObject* FOwner;
    bool FVisible = true;
    TDropDownBarValues V;
    TFont FFont;
    TButtons FButtons;
};

// The pop-up header: above the content, buttons at the right by default.
class THeaderAppearance : public TDropDownBarAppearance<THeaderButtons> {
public:
    explicit THeaderAppearance(TObject* AOwner = nullptr);
    void Assign(const THeaderAppearance& Source) { assignFrom(Source); }
    // Copies Color, ColorTo, BorderColor, Font and GradientDirection.
    void AssignColors(const THeaderAppearance& Source) { assignColorsFrom(Source); }
};

// The pop-up footer: as the header, plus a size grip at the bottom-right corner.
class TFooterAppearance : public TDropDownBarAppearance<TFooterButtons> {
public:
    explicit TFooterAppearance(TObject* AOwner = nullptr) : TDropDownBarAppearance(AOwner) {}
    void Assign(const TFooterAppearance& Source) { assignFrom(Source); }
    void AssignColors(const TFooterAppearance& Source) { assignColorsFrom(Source); }
    // Shown only while the drop-down may be resized.
    PROPERTY(bool, SizeGrip, V.FSizeGrip)
};

// ---- One bar: layout and painting ----

// What a bar takes from the drop-down it belongs to.
struct TDropDownBarHost {
    int DropDownBorderWidth = 1;
    TColor DropDownBorderColor = clBlack;
    bool DropDownSizeable = true;
    const TAdvButtonAppearance* ButtonAppearance = nullptr;
    // The pop-up draws its own frame, so the bar draws only the line towards the content.
    bool FramesBars() const { return DropDownBorderWidth > 0 && DropDownBorderColor != clNone; }
};

// The surroundings of one bar's paint. Without a host (a bar not yet given its drop-down) it shows no
// buttons and no size grip.
struct TDropDownBarContext {
    const TDropDownBarHost* Host = nullptr;
    const TImageList* Images = nullptr;
    TObject* Sender = nullptr;  // the bar, passed to the events
    // When assigned, it paints the bar in place of the look, image, caption and size grip.
    TDrawBackGroundEvent OnDrawBackGround;
    // May change the caption before it is drawn.
    TGetTextEvent OnGetText;
    // False where the buttons are controls of their own that paint themselves.
    bool PaintButtons = true;
    // With such controls: the caption's right limit they leave (the bar's GetCaptionLimit); none without them.
    std::optional<TRect> ButtonControlsCaptionLimit;
};

// The footer shows its grip when its look asks for one and its drop-down may be resized.
bool FooterShowsSizeGrip(const TFooterAppearance& Look, const TDropDownBarHost* Host);
// Where the buttons go: the header's client less 2 pixels on the left, top and right and 3 at the bottom;
// the footer's less 2 on every side, 14 on the right while it shows its grip.
TRect HeaderButtonArea(const TRect& Client);
TRect FooterButtonArea(const TRect& Client, bool ShowsSizeGrip);
// The grip zone of a footer of Width x Height, in its own coordinates.
bool InSizeGripZone(int X, int Y, int Width, int Height);

// The bounds of each button of a bar, in item order: each sized to its content in the host's button look
// (a positive item Width or Height replaces that side), never taller than Area; placed side by side without
// a gap from Area's right edge leftwards (baRight) or from its left edge rightwards (baLeft), each at the top
// of Area or lower by (Area.Bottom - its height) div 2. No host, no buttons.
std::vector<TRect> ArrangeBarButtons(TCanvas& Canvas, const TRect& Area, const TDropDownButtonCollection& Items,
                                     TButtonAlignment Alignment, const TDropDownBarHost* Host,
                                     const TImageList* Images);
// The caption's right limit: 2 pixels left of the last button placed (whatever the alignment); (-1, -1, -1,
// -1) without buttons.
TRect BarCaptionLimit(const TRect& Area, const std::vector<TRect>& Buttons);

// Six small squares forming a triangle in the bottom-right corner of G, white with a BorderColor shadow.
void DrawSizeGrip(TCanvas& Canvas, const TRect& G, TColor BorderColor);

// Paints a whole bar into Client: background (solid or gradient), the border line towards the content (all
// four sides inside the bar when the drop-down draws no frame) with a light inner frame, the image, the
// caption through the mini-HTML renderer (word-wrapped, vertically centred, left of the buttons), then the
// buttons, and on the footer the size grip. OnDrawBackGround replaces the background, border, image and
// caption; the buttons still show. Nothing is painted outside Client (unless the caller has set a clip of
// its own, which is left as it is).
void PaintHeaderBar(TCanvas& Canvas, const TRect& Client, const THeaderAppearance& Look,
                    const TDropDownBarContext& Context);
void PaintFooterBar(TCanvas& Canvas, const TRect& Client, const TFooterAppearance& Look,
                    const TDropDownBarContext& Context);
