// TAsgCustomCombo (published as TAsgComboBox, unit AsgCombo): the platform's owner-drawn combo box
// with a flat or coloured look, a drop-down button of its own painting, optional border and focus colours and an
// optional caption label. The grid's combo editor TGridCombo and the form-control combo derive from it.
//
// Colours are TColor values; 0x1FFFFFFF (clNone) means "not set" everywhere here.
#pragma once

#include "controls/dropdown/AdvDropDown_label.h"
#include "platform/Graphics.h"
#include "platform/InplaceCtrls.h"

#include <QLabel>
#include <QPointer>

#include <cstdint>
#include <memory>

class QLabel;

namespace AsgCombo {
// Where the combo's caption label sits; the places keep the drop-down controls' order.
enum TLabelPosition : std::uint8_t {
    lpLeftTop,
    lpLeftCenter,
    lpLeftBottom,
    lpTopLeft,
    lpBottomLeft,
    lpLeftTopLeft,
    lpLeftCenterLeft,
    lpLeftBottomLeft,
    lpTopCenter,
    lpBottomCenter,
    lpRightTop,
    lpRightCenter,
    lpRighBottom,
};
static_assert(static_cast<int>(lpRighBottom) == static_cast<int>(::lpRighBottom));
}  // namespace AsgCombo

class TAsgCustomCombo : public TCustomComboBox {
    Q_OBJECT
public:
    explicit TAsgCustomCombo(QWidget* AOwner = nullptr);
    ~TAsgCustomCombo() override;

    // Takes the current colour as the one focus colouring restores.
    void Init() { FNormalColor = Color(); }
    // A loader brackets the reading of stored properties with BeginLoading and Loaded: a colour given meanwhile
    // is also the loaded colour; Loaded applies the drop width and the loaded colour, lays out the label and
    // runs Init.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    void Loaded();
    // Stores the colour (while loading also as the loaded colour, the one a combo that is not flat returns to).
    void SetColor(TColor Value);
    // On, the combo shows its parent's brush colour.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // Selects the first item equal to AString (the items' comparison); nothing when none is.
    void SelectItem(const QString& AString);

    bool AutoFocus() const { return FAutoFocus; }
    void SetAutoFocus(bool Value) { FAutoFocus = Value; }
    // Flat takes the parent's brush colour with FlatParentColor; not flat (or without FlatParentColor) the
    // combo goes back to its loaded colour.
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Etched() const { return FEtched; }
    void SetEtched(bool Value);
    // Accepts 14..32 only (other values are ignored) and repaints.
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    bool FocusBorder() const { return FFocusBorder; }
    void SetFocusBorder(bool Value) { FFocusBorder = Value; }
    // Width of the drop-down list; above 0 it is applied to the list.
    int DropWidth() const { return FDropWidth; }
    void SetDropWidth(int Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor Value) { FFocusColor = Value; }
    TColor FocusBorderColor() const { return FFocusBorderColor; }
    void SetFocusBorderColor(TColor Value) { FFocusBorderColor = Value; }
    TColor FlatLineColor() const { return FFlatLineColor; }
    void SetFlatLineColor(TColor Value);
    bool FlatParentColor() const { return FFlatParentColor; }
    void SetFlatParentColor(bool Value);
    bool DisabledBorder() const { return FDisabledBorder; }
    void SetDisabledBorder(bool Value) { FDisabledBorder = Value; }
    bool FocusLabel() const { return FFocusLabel; }
    void SetFocusLabel(bool Value) { FFocusLabel = Value; }
    TColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor Value);
    TColor ButtonColorHot() const { return FButtonColorHot; }
    void SetButtonColorHot(TColor Value) { FButtonColorHot = Value; }
    TColor ButtonColorDown() const { return FButtonColorDown; }
    void SetButtonColorDown(TColor Value) { FButtonColorDown = Value; }
    TColor ButtonTextColor() const { return FButtonTextColor; }
    void SetButtonTextColor(TColor Value) { FButtonTextColor = Value; }
    TColor ButtonTextColorHot() const { return FButtonTextColorHot; }
    void SetButtonTextColorHot(TColor Value) { FButtonTextColorHot = Value; }
    TColor ButtonTextColorDown() const { return FButtonTextColorDown; }
    void SetButtonTextColorDown(TColor Value) { FButtonTextColorDown = Value; }
    TColor ButtonBorderColor() const { return FButtonBorderColor; }
    void SetButtonBorderColor(TColor Value) { FButtonBorderColor = Value; }
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value) { FIsWinXP = Value; }
    bool IsVista() const { return FIsVista; }
    void SetIsVista(bool Value) { FIsVista = Value; }
    bool HasFocus() const { return FHasFocus; }

    // The caption label: created on the first caption, placed beside the combo by LabelPosition and LabelMargin.
    QString LabelCaption() const;
    void SetLabelCaption(const QString& Value);
    AsgCombo::TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(AsgCombo::TLabelPosition Value);
    int LabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(int Value);
    bool LabelTransparent() const { return FLabelTransparent; }
    void SetLabelTransparent(bool Value);
    bool LabelAlwaysEnabled() const { return FLabelAlwaysEnabled; }
    void SetLabelAlwaysEnabled(bool Value);
    // The label's font while the combo does not use its parent's font (then the label takes the combo's);
    // written only while the combo has a font of its own.
    const TFont& LabelFont() const { return FLabelFont; }
    void SetLabelFont(const TFont& Value);
    QLabel* ComboLabel() const { return FLabel; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void SetEnabled(bool Value);
    void SetVisible(bool Value);

    TNotifyEvent OnDropUp;

protected:
    void CloseUp() override;
    void DoEnter(Qt::FocusReason Reason) override;
    void DoExit(QWidget* NewFocus) override;
    void PaintOver(QPainter& p) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Whether the combo paints its own button and border (painting).
    bool paintsItself() const;
    void paintFlatFrame(QPainter& p);
    // Places the label (the position table).
    void placeLabel();
    // The combo takes its parent's font (it was given none of its own).
    bool usesParentFont() const { return !testAttribute(Qt::WA_SetFont); }
    // The brush colour of the parent: a grid's colour, else the parent's background.
    TColor parentBrushColor() const;
    void changeEvent(QEvent* e) override;

    bool FAutoFocus = false;
    bool FFlat = false;
    bool FEtched = false;
    TColor FOldColor = clWindow;
    TColor FLoadedColor = clWindow;
    bool FOldParentColor = false;
    int FButtonWidth = 18;
    bool FFocusBorder = false;
    bool FMouseInControl = false;
    int FDropWidth = 0;
    bool FIsWinXP = false;
    bool FIsThemed = true;
    bool FButtonHover = false;
    bool FLabelAlwaysEnabled = false;
    bool FLabelTransparent = false;
    int FLabelMargin = 4;
    TFont FLabelFont;
    AsgCombo::TLabelPosition FLabelPosition = AsgCombo::lpLeftTop;
    QPointer<QLabel> FLabel;
    TColor FFlatLineColor = clNone;
    bool FFlatParentColor = true;
    TColor FFocusColor = clNone;
    TColor FFocusBorderColor = clNone;
    TColor FBorderColor = clNone;
    bool FDisabledBorder = true;
    TColor FNormalColor = clNone;
    bool FHasFocus = false;
    bool FFocusLabel = false;
    TColor FButtonColorDown = clNone;
    TColor FButtonBorderColor = clNone;
    TColor FButtonTextColor = clNone;
    TColor FButtonTextColorHot = clNone;
    TColor FButtonColor = clNone;
    TColor FButtonColorHot = clNone;
    TColor FButtonTextColorDown = clNone;
    bool FIsVista = false;
    bool FLoading = false;
    bool FParentColor = false;
};

// The published class: adds nothing.
class TAsgComboBox : public TAsgCustomCombo {
    Q_OBJECT
public:
    using TAsgCustomCombo::TAsgCustomCombo;
};
