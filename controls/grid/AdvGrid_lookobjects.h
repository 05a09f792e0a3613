// Look objects the grid creates and owns: cell-control look, background, and the modified-row marker. Only
// the settings the grid's creation, hooks and resize steps read are here; the painters add theirs.
#pragma once

#include "platform/Types.h"

#include <cstdint>

// A published property kept in a field: a getter, and a setter that stores through the owner's Store step
// (which repaints or notifies). Used inside class bodies; leaves the section private.
#define GRID_STORED_PROP(Type, Name, Default, Store) \
public:                                              \
    Type Name() const { return F##Name; }            \
    void Set##Name(Type Value) { Store(F##Name, Value); } \
                                                     \
private:                                             \
    Type F##Name = Default;

// How check boxes, radio buttons and buttons in cells are drawn.
enum TControlStyle : std::uint8_t { csClassic, csFlat, csWinXP, csBorland, csQelt, csGlyph, csTheme };

class TControlLook : public TObject {
public:
    explicit TControlLook(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TControlLook& Source);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    // Drop-down and spin buttons drawn in every cell whose editor has them, not only while editing.
    bool DropDownAlwaysVisible() const { return FDropDownAlwaysVisible; }
    void SetDropDownAlwaysVisible(bool Value) { FDropDownAlwaysVisible = Value; }
    bool SpinButtonsAlwaysVisible() const { return FSpinButtonsAlwaysVisible; }
    void SetSpinButtonsAlwaysVisible(bool Value) { FSpinButtonsAlwaysVisible = Value; }

private:
    TObject* FOwner;
    TControlStyle FControlStyle = csTheme;
    bool FDropDownAlwaysVisible = false;
    bool FSpinButtonsAlwaysVisible = false;
};

enum TBackGroundDisplay : std::uint8_t { bdTile, bdFixed, bdGradientHorz, bdGradientVert };
enum TBackGroundCells : std::uint8_t { bcNormal, bcFixed, bcAll };

// The grid's background gradient (the picture comes with the background painters).
class TBackGround : public TObject {
public:
    explicit TBackGround(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TBackGround& Source);

    TBackGroundDisplay Display() const { return FDisplay; }
    void SetDisplay(TBackGroundDisplay Value) { FDisplay = Value; }
    TBackGroundCells Cells() const { return FCells; }
    void SetCells(TBackGroundCells Value) { FCells = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // clNone: no gradient.
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { FColorTo = Value; }
    // A horizontal or vertical gradient display (its look depends on the grid's size).
    bool IsGradient() const { return FDisplay == bdGradientHorz || FDisplay == bdGradientVert; }

private:
    TObject* FOwner;
    TBackGroundDisplay FDisplay = bdTile;
    TBackGroundCells FCells = bcNormal;
    TColor FColor = clWindow;
    TColor FColorTo = clBtnFace;
};

// The modified-row marker in column 0.
class TShowModified : public TObject {
public:
    TShowModified() = default;
    void Assign(const TShowModified& Source) { FEnabled = Source.FEnabled; }

    bool Enabled() const { return FEnabled; }
    // Fires OnChange when the value changes.
    void SetEnabled(bool Value);

    TNotifyEvent OnChange;

private:
    bool FEnabled = false;
};

// The look of progress bars in cells; every change of a value fires OnChange (the grid repaints).
class TGridProgressAppearance : public TObject {
public:
    TGridProgressAppearance() = default;
    // Copies every value and fires OnChange once.
    void Assign(const TGridProgressAppearance& Source);

#define PROGRESS_PROP(Type, Name, Default) GRID_STORED_PROP(Type, Name, Default, setAndNotify)

    PROGRESS_PROP(TColor, Level0Color, 0x00FF00)
    PROGRESS_PROP(TColor, Level0ColorTo, clNone)
    PROGRESS_PROP(TColor, Level1Color, 0x00FFFF)
    PROGRESS_PROP(TColor, Level1ColorTo, clNone)
    PROGRESS_PROP(TColor, Level2Color, 0x00A5FF)
    PROGRESS_PROP(TColor, Level2ColorTo, clNone)
    PROGRESS_PROP(TColor, Level3Color, 0x0000FF)
    PROGRESS_PROP(TColor, Level3ColorTo, clNone)
    PROGRESS_PROP(int, Level1Perc, 70)
    PROGRESS_PROP(int, Level2Perc, 90)
    PROGRESS_PROP(bool, ShowBorder, false)
    PROGRESS_PROP(TColor, BorderColor, clBlack)
    PROGRESS_PROP(bool, Stacked, false)
    PROGRESS_PROP(bool, ShowPercentage, true)
    PROGRESS_PROP(bool, CompletionSmooth, true)
    PROGRESS_PROP(bool, ShowGradient, true)
    PROGRESS_PROP(TColor, CompleteFontColor, clWhite)
    PROGRESS_PROP(int, Steps, 11)
    // clNone: the grid's brush colour.
    PROGRESS_PROP(TColor, UnCompleteColor, clNone)
#undef PROGRESS_PROP

public:
    TNotifyEvent OnChange;

private:
    template <class T>
    void setAndNotify(T& field, T value)
    {
        if (field == value) return;
        field = value;
        if (OnChange) OnChange(this);
    }
};
