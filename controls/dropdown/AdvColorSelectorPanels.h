// The fixed colour panels of the colour picker's pop-up: the honeycomb cube, the hue/lightness spectrum and
// the discrete palette of boxes. Each paints itself, tracks a hot and a selected colour and announces a
// pick; the drop-down sizes its pop-up to the panel.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvDropDown_selector.h"
#include "controls/dropdown/AdvPickerItems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QCursor>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

// The common base of the three panels: a painted control with a background colour.
class TAdvCustomColorSelectorPanel : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TAdvCustomColorSelectorPanel(QWidget* AOwner = nullptr);
    // With ParentColor, the parent's background colour; setting a colour turns ParentColor off.
    TColor Color() const;
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // Without ShowHint the panel shows no hint.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

protected:
    void paintBackground(TCanvas& Canvas);
    bool event(QEvent* e) override;

private:
    TColor FColor = clWhite;
    bool FParentColor = false;
    bool FShowHint = true;
};

// ---- Cube --------------------------------------------------------------------------------------------------

struct TCubeCell {
    TPoint Center;
    TColor Color = clNone;
};

class TAdvColorCubePanel : public TAdvCustomColorSelectorPanel {
    Q_OBJECT
public:
    static constexpr int CellCount = 127;

    explicit TAdvColorCubePanel(QWidget* AOwner = nullptr);

    TColor SelectedColor() const { return FSelectedColor; }
    // Selects the first cell of that colour (none when no cell has it); no repaint.
    void SetSelectedColor(TColor Value) { SetSelection(Value, -1); }
    bool ShowRGBHint() const { return FShowRGBHint; }
    void SetShowRGBHint(bool Value);
    TNotifyEvent OnSelect;

    // Index 1 .. 127 selects that cell; otherwise the first cell whose colour is Color.
    void SetSelection(TColor Color, int Index);
    void InitializeCells();
    // Clears the hot cell and gives the panel its size.
    void PreparePanel();
    // The first cell whose centre lies within the hit radius of the point; -1 none.
    int CellAtPos(int X, int Y) const;
    // Cell 1 .. 127; a default cell outside.
    TCubeCell Cell(int Index) const;
    int SelectedIndex() const { return FSelectedIndex; }
    int HotIndex() const { return FHotIndex; }
    TPoint CubeSize() const { return FCubeSize; }

    // A hexagon pointed at top and bottom, 2W wide and 4H high, in the canvas's pen and brush.
    static void DrawHexagon(TCanvas& Canvas, TPoint Centre, int W, int H);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void DrawCell(TCanvas& Canvas, int Index);
    void DrawMarkedCell(TCanvas& Canvas, int Index, TColor Outer);
    // Repaints the area of one cell (its outlines included).
    void invalidateCell(int Index);

    std::array<TCubeCell, CellCount + 1> FCubeCells{};  // 1 .. 127
    TPoint FCubeSize{6, 3};
    TColor FSelectedColor = clNone;
    int FSelectedIndex = -1;
    int FHotIndex = -1;
    bool FShowRGBHint = true;
};

// ---- Spectrum ----------------------------------------------------------------------------------------------

// The 128 x 128 spectrum: hue round the circle from left to right (red at both edges), white at the top
// through the full hue at the middle row to black at the bottom.
const TBitmap& SpectrumPicture();
// The eyedropper pointer of the spectrum, hot spot at its tip (1, 30).
QCursor SpectrumPointerCursor();

class TSpectrumImage;

class TAdvColorSpectrumPanel : public TAdvCustomColorSelectorPanel {
    Q_OBJECT
public:
    explicit TAdvColorSpectrumPanel(QWidget* AOwner = nullptr);
    ~TAdvColorSpectrumPanel() override;

    TColor SelectedColor() const { return FSelectedColor; }
    // No repaint.
    void SetSelectedColor(TColor Value) { FSelectedColor = Value; }
    TColor HotColor() const { return FHotColor; }
    TRect SelectedRect() const { return FSelectedRect; }
    TRect HotRect() const { return FHotRect; }
    QWidget* SpectrumImage() const;
    TNotifyEvent OnSelect;

    // Sizes the panel, places the picture and the two swatches, clears the hot colour.
    void PreparePanel();
    // The picture's mouse steps (picture coordinates).
    void ImageMouseMove(int X, int Y);
    void ImageMouseDown();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void DrawSwatch(TCanvas& Canvas, const TRect& R, TColor Color);

    TSpectrumImage* FSpectrumImage = nullptr;
    TColor FHotColor = clNone;
    TColor FSelectedColor = clWhite;
    TRect FHotRect, FSelectedRect;
};

// ---- Palette -----------------------------------------------------------------------------------------------

// A box's place in a vertical strip of boxes that touch each other.
enum TItemPos : std::uint8_t { ipStandAlone, ipTop, ipMiddle, ipBottom };

class TColorBoxItem {
public:
    TColorBoxItem() = default;
    TColorBoxItem(const TColorBoxItem&) = delete;
    TColorBoxItem& operator=(const TColorBoxItem&) = delete;
    TColor Color() const { return FColor; }
    // Raises the collection's change when it changes.
    void SetColor(TColor Value);
    // Disabled boxes are never hot or selected.
    PROPERTY(bool, Enabled, FEnabled)
    PROPERTY(TItemPos, ColorBoxPos, FColorBoxPos)
    // Set by the palette's layout.
    PROPERTY(TRect, Rect, FRect)
    // Copies the colour and the enabled flag, not the place in a strip.
    void Assign(const TColorBoxItem& Source);
    std::function<void()> OnChanged;

private:
    TColor FColor = clNone;
    bool FEnabled = true;
    TRect FRect{0, 0, 0, 0};
    TItemPos FColorBoxPos = ipStandAlone;
};

using TColorBoxItems = TPickerItems<TColorBoxItem>;

// The frame colours of the palette's boxes.
class TColorBoxAppearance {
public:
    PROPERTY(TColor, BorderColor, FBorderColor)
    PROPERTY(TColor, OuterBorderColorHot, FOuterBorderColorHot)
    PROPERTY(TColor, InnerBorderColorHot, FInnerBorderColorHot)
    PROPERTY(TColor, OuterBorderColorSelected, FOuterBorderColorSelected)
    PROPERTY(TColor, InnerBorderColorSelected, FInnerBorderColorSelected)
    void Assign(const TColorBoxAppearance& Source) { *this = Source; }
    TNotifyEvent OnChange;

private:
    TColor FBorderColor = 0xC5C5C5;
    TColor FOuterBorderColorHot = 0x3694F2;
    TColor FInnerBorderColorHot = 0x94E2FF;
    TColor FOuterBorderColorSelected = 0x0000FF;
    TColor FInnerBorderColorSelected = 0x94E2FF;
};

class TCustomColorSelector : public TAdvCustomColorSelectorPanel {
    Q_OBJECT
public:
    explicit TCustomColorSelector(QWidget* AOwner = nullptr);
    ~TCustomColorSelector() override;

    TColorBoxItems& Items() { return FItems; }
    void SetItems(const TColorBoxItems& Value) { FItems.Assign(Value); }
    TColorBoxAppearance& ColorBoxAppearance() { return FColorBoxAppearance; }
    void SetColorBoxAppearance(const TColorBoxAppearance& Value) { FColorBoxAppearance.Assign(Value); }

    int ItemIndex() const { return FItemIndex; }
    // An index at or beyond the boxes raises the list index error, a disabled box is refused; a box index
    // selects and announces (also when it was selected already).
    void SetItemIndex(int Index);
    int ItemHot() const { return FItemHot; }
    void SetItemHot(int Index);
    TColor SelectedColor() const { return FSelectedColor; }
    // Selects the first box of that colour (none included), else nothing.
    void SetSelectedColor(TColor Value);

    int Columns() const { return FColumns; }
    void SetColumns(int Value);
    // Stored as given; the layout keeps the boxes' coordinates within range whatever the sizes.
    int ColumnGap() const { return FColumnGap; }
    void SetColumnGap(int Value);
    int ColorBoxWidth() const { return FColorBoxWidth; }
    void SetColorBoxWidth(int Value);
    int ColorBoxHeight() const { return FColorBoxHeight; }
    void SetColorBoxHeight(int Value);
    TSelectionColorStyle ItemColorStyle() const { return FItemColorStyle; }
    // The three Office and Windows styles load the same frame colours; scCustom loads none.
    void SetItemColorStyle(TSelectionColorStyle Value);
    TNotifyEvent OnItemSelect;

    // The 60 boxes of the default palette, in place of any others.
    void AddDefaultBoxes();
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    // The drop-down's navigation keys (Page Up/Down, End, Home, arrows); other keys do nothing.
    void HandleKey(int Key, bool EditorEnabled, bool DroppedDown);
    // The first box whose rectangle holds the point; -1 none.
    int ItemAtPos(int X, int Y) const;

    virtual void DrawItem(int Index, TCanvas& Canvas);
    virtual void GetItemsArea(TRect& R);
    virtual void GetItemSize(TSize& Size);
    // Places the boxes and sizes the panel to them.
    virtual void ArrangeItems();
    virtual void InvalidateItem(int Index);

    int FOffSetX = 4, FOffSetY = 4;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool selectable(int Index) const;
    void storeAndArrange(int& Field, int Value);

    int FItemIndex = -1;
    int FItemHot = -1;
    int FColumns = 10;
    int FColumnGap = 4;
    int FColorBoxHeight = 12;
    int FColorBoxWidth = 12;
    TColorBoxAppearance FColorBoxAppearance;
    TColorBoxItems FItems;
    TSelectionColorStyle FItemColorStyle = scCustom;
    TColor FSelectedColor = clNone;
};
