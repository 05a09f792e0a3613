// A drop-down whose value is a colour: the edit shows a swatch and a text for the colour, the pop-up offers
// the colours as a list of named colours, a palette of boxes, a honeycomb cube or a spectrum picture.
#pragma once

#include "controls/dropdown/AdvColorSelectorPanels.h"
#include "controls/dropdown/AdvPickerDropDown.h"
#include "controls/dropdown/AdvPickerItems.h"

// A named colour of the list: a caption, a colour and a hint, nothing more (no image of its own).
class TColorItem {
public:
    TColorItem() = default;
    TColorItem(const TColorItem&) = delete;
    TColorItem& operator=(const TColorItem&) = delete;
    // Caption and Color raise the collection's change when they change.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Counted by the collection without announcing it, so that an open list learns the new hint.
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    // Caption and colour through their setters, the enabled state and the hint.
    void Assign(const TColorItem& Source);

private:
    friend class TPickerItems<TColorItem>;
    std::function<void()> OnChanged;
    std::function<void()> OnChangedSilently;
    QString FCaption;
    TColor FColor = clNone;
    bool FEnabled = true;
    [[maybe_unused]] TRect FRect{};
    QString FHint;
};

using TColorItems = TPickerItems<TColorItem>;

enum TColorSelectionStyle : std::uint8_t { csList, csDiscrete, csColorCube, csSpectrum };
enum TColorValueText : std::uint8_t { cvtNone, cvtHex, cvtWebName, cvtRGB, cvtHTML };

// The web colour whose RGB value is Rgb (0x00BBGGRR): its name ("clWebSnow"), empty when none has it.
QString WebColorName(TColor Rgb);

class TAdvColorPickerDropDown : public TAdvPickerDropDown {
    Q_OBJECT
public:
    explicit TAdvColorPickerDropDown(QWidget* AOwner = nullptr);

    // ---- Published ----
    PROPERTY(int, Columns, FColumns)
    TColorItems& Colors() { return FColors; }
    void SetColors(const TColorItems& Value) { FColors.Assign(Value); }
    int ItemIndex() const override { return FItemIndex; }
    // An index at or beyond the colours is ignored; a colour's index takes its colour; repaints and
    // announces OnSelect (also for -1).
    void SetItemIndex(int Value) override;
    int ItemCount() const override { return FColors.Count(); }
    PROPERTY(int, ColorBoxHeight, FColorBoxHeight)
    PROPERTY(int, ColorBoxWidth, FColorBoxWidth)
    PROPERTY(TItemLayout, Layout, FLayout)
    void SetItemAppearance(const TItemAppearance& Value) { FItemAppearance->Assign(Value); }
    PROPERTY(TColorValueText, ColorValueText, FColorValueText)
    TColorSelectionStyle ColorSelectionStyle() const { return FColorSelectionStyle; }
    void SetColorSelectionStyle(TColorSelectionStyle Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);

    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedColor;
    TDrawItemEvent OnDrawColor;

    // ---- Public ----
    TColor SelectedColor() const { return FSelectedColor; }
    // Selects the first colour of the list that has it (or none) and repaints.
    void SetSelectedColor(TColor Value);
    QString SelectedColorText() const { return GetSelectedColorText(); }
    virtual QString GetSelectedColorText() const;
    // Appends the sixteen basic named colours.
    void AddDefaultColors();

    // The panels, when their style has been prepared.
    TAdvColorCubePanel* ColorCubePanel() const { return FColorCubePanel; }
    TAdvColorSpectrumPanel* SpectrumPanel() const { return FSpectrumPanel; }
    TCustomColorSelector* ColorSelector() const { return FColorSelector; }

    // ---- Steps of the drop-down ----
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void UpdateDropDownSize() override;
    void PlaceDropDownControl() override;
    void DoHideDropDown(bool Cancelled) override;
    void DropDownFormDestroyed() override;
    void WheelStepDown() override;
    void WheelStepUp() override;
    void PaintValue(TCanvas& Canvas) override;
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void refillSelector() override { UpdateItemSelector(); }

private:
    bool panelStyle() const { return FColorSelectionStyle != csList; }
    // The active style's panel made ready: created once, coloured and handed to the pop-up.
    void preparePanel(TAdvCustomColorSelectorPanel* Panel);
    void PrepareItemSelector();
    void PrepareColorSelector();
    void PrepareCubePanel();
    void PrepareSpectrumPanel();
    // The active style's panel filled from the value, the others hidden.
    void prepareStyle();
    void UpdateItemSelector();
    void SelectorItemSelect();
    void ColorSelectorSelect();
    // The pick of the cube or the spectrum.
    void PanelSelect(TColor Picked);
    void PaintSelectedColor(TCanvas& Canvas);
    // One wheel notch: the open list's or palette's hot item, else the selection.
    void wheelStep(bool Down);
    // Sizes the pop-up form to the active style's content.
    void fitForm();

    TAdvColorCubePanel* FColorCubePanel = nullptr;
    TAdvColorSpectrumPanel* FSpectrumPanel = nullptr;
    TCustomColorSelector* FColorSelector = nullptr;
    int FColumns = 1;
    TItemLayout FLayout = ilCaptionRight;
    TColorItems FColors;
    int FItemIndex = -1;
    int FColorBoxWidth = 14;
    int FColorBoxHeight = 14;
    TColorSelectionStyle FColorSelectionStyle = csList;
    TColor FSelectedColor = clNone;
    bool FShowText = true;
    TColor FOldSelectedColor = clNone;
    TColorValueText FColorValueText = cvtNone;
};
