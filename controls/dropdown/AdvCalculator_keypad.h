// The calculator's key pad: a painted control holding keys that reports a click on a key by its index.
#pragma once

#include "controls/dropdown/AdvCalculator_engine.h"
#include "controls/dropdown/AdvDropDown_selector.h"  // TItemLayout
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/ImageList.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TImageList;


class TButtonItem {
public:
    TButtonItem();
    PROPERTY(QString, Caption, FCaption)
    PROPERTY(int, ImageIndex, FImageIndex)
    PROPERTY(bool, Enabled, FEnabled)
    PROPERTY(TColor, CaptionColor, FCaptionColor)
    PROPERTY(int, Tag, FTag)
    PROPERTY(QString, Name, FName)
    PROPERTY(bool, Special, FSpecial)
    const TBitmap& Image() const { return *FImage; }
    void SetImage(const TBitmap& Value) { FImage->Assign(Value); }
    // Copies caption, caption colour, tag, image index, picture, enabled state and name.
    void Assign(const TButtonItem& Source);
    TRect GetRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetRect(const TRect& R);

private:
    QString FCaption;
    int FImageIndex = -1;
    bool FEnabled = true;
    std::unique_ptr<TBitmap> FImage;
    int FTag = 0;
    int FHeight = 0, FLeft = 0, FWidth = 0, FTop = 0;
    QString FName;
    TColor FCaptionColor = 0xFFFFFF;
    bool FSpecial = false;
};

class TButtonItems {
public:
    int Count() const { return int(FItems.size()); }
    TButtonItem& Add();
    TButtonItem& Insert(int Index);
    TButtonItem& Items(int Index) { return *FItems.at(std::size_t(Index)); }
    const TButtonItem& Items(int Index) const { return *FItems.at(std::size_t(Index)); }
    void Clear() { FItems.clear(); }
    void Assign(const TButtonItems& Source);
    TNotifyEvent OnChange;

private:
    std::vector<std::unique_ptr<TButtonItem>> FItems;
};

// The look of the keys; painting uses the font and the two text colours, the rest is carried for styling.
class TButtonAppearance : public TObject {
public:
    TButtonAppearance();
    TNotifyEvent OnChange;
    PROPERTY_STORED(TColor, BorderColor, FBorderColor, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorHot, FBorderColorHot, setAndNotify)
    PROPERTY_STORED(TColor, BorderColorDown, FBorderColorDown, setAndNotify)
    PROPERTY_STORED(TColor, Color, FColor, setAndNotify)
    PROPERTY_STORED(TColor, ColorTo, FColorTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorDown, FColorDown, setAndNotify)
    PROPERTY_STORED(TColor, ColorDownTo, FColorDownTo, setAndNotify)
    PROPERTY_STORED(TColor, ColorHot, FColorHot, setAndNotify)
    PROPERTY_STORED(TColor, ColorHotTo, FColorHotTo, setAndNotify)
    PROPERTY(TColor, ShineColor, FShineColor)
    PROPERTY(TColor, GlowColorHot, FGlowColorHot)
    PROPERTY(TColor, GlowColorDown, FGlowColorDown)
    PROPERTY_STORED(TColor, TextColor, FTextColor, setAndNotify)
    PROPERTY_STORED(TColor, SpecialTextColor, FSpecialTextColor, setAndNotify)
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    void Assign(const TButtonAppearance& Source);

private:
    template <class T>
    void setAndNotify(T& field, T value)
    {
        property::storeChanged(field, value, [this] {
            if (OnChange) OnChange(this);
        });
    }
    TColor FBorderColor = 0, FBorderColorHot = 0, FBorderColorDown = 0;
    TColor FColor = 0x9A915F, FColorTo = 0xB0A170;
    TColor FColorDown = 0x4B2F08, FColorDownTo = 0xADB514;
    TColor FColorHot = 0x9F6F1C, FColorHotTo = 0xD5C244;
    TFont FFont;
    TColor FShineColor = 0xFFFFFF;
    TColor FGlowColorHot = 0xD5C244, FGlowColorDown = 0xD5C244;
    TColor FTextColor = 0, FSpecialTextColor = 0x80;
};

enum TButtonPanelType { plCalculator, plCustom };

using TCalculatorButtonClickEvent = std::function<void(TObject* Sender, int Index)>;

class TCustomButtonPanel : public TControlT<QWidget> {
public:
    explicit TCustomButtonPanel(QWidget* AOwner = nullptr);
    ~TCustomButtonPanel() override;

    TButtonItems& Buttons() { return FButtons; }
    void SetButtons(const TButtonItems& Value) { FButtons.Assign(Value); }
    PROPERTY(TItemLayout, ButtonLayout, FButtonLayout)
    // Stored only: the keys' face is the widget style's.
    PROPERTY(TSelectionColorStyle, ItemColorStyle, FItemColorStyle)
    const TImageList* Images() const { return FImages; }
    // The list's destruction sets Images back to none.
    void SetImages(const TImageList* Value);
    TButtonPanelType ButtonPanelType() const { return FButtonPanelType; }
    void SetButtonPanelType(TButtonPanelType Value);
    TButtonAppearance& ButtonAppearance() { return FButtonAppearance; }
    void SetButtonAppearance(const TButtonAppearance& Value) { FButtonAppearance.Assign(Value); }
    QWidget* Edit() const { return FEdit; }
    void SetEdit(QWidget* Value) { FEdit = Value; }
    // The drop-down that hosts the pad (no frame of its own, no repaint on look changes).
    void SetAdvDropDown(QWidget* Value) { FAdvDropDown = Value; }
    // The background round the keys: with ParentColor the parent's background colour; setting a colour
    // turns ParentColor off.
    TColor Color() const;
    void SetColor(TColor Value)
    {
        FColor = Value;
        FParentColor = false;
        update();
    }
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value)
    {
        FParentColor = Value;
        update();
    }
    int ButtonHot() const { return FButtonHot; }
    int ButtonDown() const { return FButtonDown; }
    TCalculatorButtonClickEvent OnButtonClick;

    virtual void DrawButton(int Index, TCanvas* Canvas);
    virtual void GetButtonsRect(TRect& R) const;
    virtual void GetButtonSize(TSize& Size);
    virtual void ClearButtons() { FButtons.Clear(); }
    virtual void ResetButtons();
    virtual void CreateCalculatorButtons();
    virtual void ArrangeButtons();
    virtual void InvalidateButton(int Index);
    virtual void DoButtonClick(int Index);

    void GetButtonRect(int Index, TRect& R) const;
    int ButtonAtPos(int X, int Y) const;
    // A pad placed by itself gets its calculator keys once it is loaded.
    void HandleLoaded();
    // After a loader has read the stored properties.
    virtual void Loaded() { HandleLoaded(); }

    // The paint step: a frame when the pad stands alone, then every key, the hot one last.
    virtual void HandlePaint();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void SetButtonHot(int Index);
    void SetButtonDown(int Index);
    void HandleAppearanceChange();
    bool validIndex(int i) const { return i >= 0 && i < FButtons.Count(); }

    TButtonItems FButtons;
    TItemLayout FButtonLayout = ilCaptionRight;
    TSelectionColorStyle FItemColorStyle = scCustom;
    int FButtonHot = -1;
    int FOffSetX = 8, FOffSetY = 8;
    int FButtonOffSetX = 4, FButtonOffSetY = 4;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    int FCaptionGap = 0;
    QPointer<QWidget> FEdit;
    TButtonPanelType FButtonPanelType = plCalculator;
    TButtonAppearance FButtonAppearance;
    int FButtonDown = -1;
    QPointer<QWidget> FAdvDropDown;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
};
