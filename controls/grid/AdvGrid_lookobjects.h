// Look objects the grid creates and owns: cell-control look, background, and the modified-row marker. Only
// the settings the grid's creation, hooks and resize steps read are here; the painters add theirs.
// Each keeps the plain values its Assign copies in one struct, copied in one statement. Below them, the
// look area's state of the grid control itself.
#pragma once

#include "controls/dropdown/AdvDropDown_headerfooter.h"
#include "controls/foundation/AdvObj.h"
#include "controls/foundation/AdvStyleIF.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>

// How check boxes, radio buttons and buttons in cells are drawn.
enum TControlStyle : std::uint8_t { csClassic, csFlat, csWinXP, csBorland, csQelt, csGlyph, csTheme };

struct TControlLookValues {
    TControlStyle FControlStyle = csTheme;
    bool FDropDownAlwaysVisible = false;
    bool FSpinButtonsAlwaysVisible = false;
    // Items the combo editor's list shows at once.
    int FDropDownCount = 8;
    // Check boxes and radio buttons in cells.
    int FCheckSize = 15;
    // The widest a cell hint may be (0: no limit).
    int FHintMaxWidth = 0;
    int FRadioSize = 10;
    bool FCheckAlwaysActive = false;
    bool FRadioAlwaysActive = false;
    // Check and radio painting: the pen of drawn ticks and dots.
    TColor FColor = clBlack;
    // --- Looks and styles: the comment mark, progress border and fixed-cell gradients.
    TColor FCommentColor = clRed;
    TColor FProgressBorderColor = 0x808080;
    TColor FFixedGradientFrom = clNone;
    TColor FFixedGradientTo = clNone;
    TColor FFixedGradientMirrorFrom = clNone;
    TColor FFixedGradientMirrorTo = clNone;
    TColor FFixedGradientHoverFrom = 0x808080;
    TColor FFixedGradientHoverTo = 0xFFFFFF;
    TColor FFixedGradientHoverMirrorFrom = clNone;
    TColor FFixedGradientHoverMirrorTo = clNone;
    TColor FFixedGradientHoverBorder = 0xC0C0C0;
    TColor FFixedGradientDownFrom = 0x808080;
    TColor FFixedGradientDownTo = 0xC0C0C0;
    TColor FFixedGradientDownMirrorFrom = clNone;
    TColor FFixedGradientDownMirrorTo = clNone;
    TColor FFixedGradientDownBorder = 0x808080;
    // --- End of looks and styles.
    // Cell graphics: the progress bar margins.
    int FProgressMarginX = 2;
    int FProgressMarginY = 2;
};

// Cell-graphic settings that Assign leaves as the destination has them.
struct TControlLookLocalValues {
    bool FFlatButton = false;
    bool FNoDisabledButtonLook = false;
    bool FProgressXP = false;
    bool FFixedDropDownButton = false;  // a drop-down button in fixed cells
    bool FNoDisabledCheckRadioLook = false;  // the enabled look for every check box and radio button
};

// The fixed-cell gradient colours of the control look, as the grid's house gradient receives them.
enum TFixedGradientColour : std::uint8_t {
    fgFrom, fgTo, fgMirrorFrom, fgMirrorTo,
    fgHoverFrom, fgHoverTo, fgHoverMirrorFrom, fgHoverMirrorTo, fgHoverBorder,
    fgDownFrom, fgDownTo, fgDownMirrorFrom, fgDownMirrorTo, fgDownBorder,
};
using TFixedGradientChangeEvent = std::function<void(TFixedGradientColour Which, TColor Value)>;

class TControlLook : public TObject {
public:
    explicit TControlLook(TObject* AOwner = nullptr) : FOwner(AOwner), FDropDownHeader(AOwner), FDropDownFooter(AOwner)
    {
    }
    TObject* Owner() const { return FOwner; }
    void Assign(const TControlLook& Source)
    {
        V = Source.V;
        FCheckedGlyph.Assign(Source.FCheckedGlyph);
        FUnCheckedGlyph.Assign(Source.FUnCheckedGlyph);
        FRadioOnGlyph.Assign(Source.FRadioOnGlyph);
        FRadioOffGlyph.Assign(Source.FRadioOffGlyph);
        FDropDownFooter.Assign(Source.FDropDownFooter);
        FDropDownHeader.Assign(Source.FDropDownHeader);
    }

    // --- Drop-down editors: the pop-up header and footer looks every drop-down editor copies when the grid
    // creates it. The setters copy the look (never share it) and repaint nothing.
    const THeaderAppearance& DropDownHeader() const { return FDropDownHeader; }
    THeaderAppearance& DropDownHeader() { return FDropDownHeader; }
    void SetDropDownHeader(const THeaderAppearance& Value) { FDropDownHeader.Assign(Value); }
    const TFooterAppearance& DropDownFooter() const { return FDropDownFooter; }
    TFooterAppearance& DropDownFooter() { return FDropDownFooter; }
    void SetDropDownFooter(const TFooterAppearance& Value) { FDropDownFooter.Assign(Value); }
    // --- End of drop-down editors.

    // --- Check and radio painting.
    // A change repaints the grid (OnChange).
    PROPERTY_STORED(TColor, Color, V.FColor, setAndNotify)
    PROPERTY_STORED(bool, NoDisabledCheckRadioLook, L.FNoDisabledCheckRadioLook, setAndNotify)
    // The user's pictures for the glyph style (drawn with their corner pixel's colour see-through). The
    // setters copy the picture and repaint; the references let a caller draw into the look's own copy.
    TBitmap& CheckedGlyph() { return FCheckedGlyph; }
    TBitmap& UnCheckedGlyph() { return FUnCheckedGlyph; }
    TBitmap& RadioOnGlyph() { return FRadioOnGlyph; }
    TBitmap& RadioOffGlyph() { return FRadioOffGlyph; }
    void SetCheckedGlyph(const TBitmap& Value) { copyGlyph(FCheckedGlyph, Value); }
    void SetUnCheckedGlyph(const TBitmap& Value) { copyGlyph(FUnCheckedGlyph, Value); }
    void SetRadioOnGlyph(const TBitmap& Value) { copyGlyph(FRadioOnGlyph, Value); }
    void SetRadioOffGlyph(const TBitmap& Value) { copyGlyph(FRadioOffGlyph, Value); }
    // --- End of check and radio painting.

    PROPERTY_STORED(TControlStyle, ControlStyle, V.FControlStyle, setAndNotify)
    // Drop-down and spin buttons drawn in every cell whose editor has them, not only while editing.
    PROPERTY_STORED(bool, DropDownAlwaysVisible, V.FDropDownAlwaysVisible, setAndNotify)
    PROPERTY_STORED(bool, SpinButtonsAlwaysVisible, V.FSpinButtonsAlwaysVisible, setAndNotify)
    PROPERTY(int, DropDownCount, V.FDropDownCount)
    // Check boxes and radio buttons in cells: their sizes in pixels (a change fires OnChange, the grid
    // repaints), and whether a user click toggles them also in cells that may not be edited.
    PROPERTY_STORED(int, CheckSize, V.FCheckSize, setAndNotify)
    PROPERTY(int, HintMaxWidth, V.FHintMaxWidth)
    PROPERTY_STORED(int, RadioSize, V.FRadioSize, setAndNotify)
    PROPERTY(bool, CheckAlwaysActive, V.FCheckAlwaysActive)
    PROPERTY(bool, RadioAlwaysActive, V.FRadioAlwaysActive)
    // --- Header painter: the 16-pixel drop-down button at the right of hot fixed cells (read at the next paint).
    PROPERTY(bool, FixedDropDownButton, L.FFixedDropDownButton)

    // --- Looks and styles. The comment mark repaints (OnChange); the progress border is read
    // at the next paint. Each fixed-cell gradient colour is passed on to the grid's house gradient
    // (OnFixedGradientChange): the mirror colours always, the others unless clNone.
    PROPERTY_STORED(TColor, CommentColor, V.FCommentColor, setAndNotify)
    PROPERTY(TColor, ProgressBorderColor, V.FProgressBorderColor)
    PROPERTY_STORED(TColor, FixedGradientFrom, V.FFixedGradientFrom, passGradient<fgFrom>)
    PROPERTY_STORED(TColor, FixedGradientTo, V.FFixedGradientTo, passGradient<fgTo>)
    PROPERTY_STORED(TColor, FixedGradientMirrorFrom, V.FFixedGradientMirrorFrom, passGradient<fgMirrorFrom>)
    PROPERTY_STORED(TColor, FixedGradientMirrorTo, V.FFixedGradientMirrorTo, passGradient<fgMirrorTo>)
    PROPERTY_STORED(TColor, FixedGradientHoverFrom, V.FFixedGradientHoverFrom, passGradient<fgHoverFrom>)
    PROPERTY_STORED(TColor, FixedGradientHoverTo, V.FFixedGradientHoverTo, passGradient<fgHoverTo>)
    PROPERTY_STORED(TColor, FixedGradientHoverMirrorFrom, V.FFixedGradientHoverMirrorFrom,
                    passGradient<fgHoverMirrorFrom>)
    PROPERTY_STORED(TColor, FixedGradientHoverMirrorTo, V.FFixedGradientHoverMirrorTo, passGradient<fgHoverMirrorTo>)
    PROPERTY_STORED(TColor, FixedGradientHoverBorder, V.FFixedGradientHoverBorder, passGradient<fgHoverBorder>)
    PROPERTY_STORED(TColor, FixedGradientDownFrom, V.FFixedGradientDownFrom, passGradient<fgDownFrom>)
    PROPERTY_STORED(TColor, FixedGradientDownTo, V.FFixedGradientDownTo, passGradient<fgDownTo>)
    PROPERTY_STORED(TColor, FixedGradientDownMirrorFrom, V.FFixedGradientDownMirrorFrom,
                    passGradient<fgDownMirrorFrom>)
    PROPERTY_STORED(TColor, FixedGradientDownMirrorTo, V.FFixedGradientDownMirrorTo, passGradient<fgDownMirrorTo>)
    PROPERTY_STORED(TColor, FixedGradientDownBorder, V.FFixedGradientDownBorder, passGradient<fgDownBorder>)
    // Resets the colours to their initial values without repainting: Color black, CommentColor red,
    // ProgressBorderColor grey, the fixed gradient none, hover grey to white with a silver border, pressed
    // grey to silver. Only the four hover and pressed mirror colours are passed on (as clNone).
    void Init();
    // The colours a grid style starts from, stored without repainting or passing anything on: as Init, but
    // hover white to grey and pressed silver to grey.
    void resetStyleColours();
    TFixedGradientChangeEvent OnFixedGradientChange;
    // --- End of looks and styles.
    // --- Cell graphics: buttons, progress bars and comment marks (a change repaints the grid).
    PROPERTY_STORED(int, ProgressMarginX, V.FProgressMarginX, setAndNotify)
    PROPERTY_STORED(int, ProgressMarginY, V.FProgressMarginY, setAndNotify)
    PROPERTY_STORED(bool, FlatButton, L.FFlatButton, setAndNotify)
    PROPERTY_STORED(bool, NoDisabledButtonLook, L.FNoDisabledButtonLook, setAndNotify)
    PROPERTY_STORED(bool, ProgressXP, L.FProgressXP, setAndNotify)
    // --- End of cell graphics.

    TNotifyEvent OnChange;

private:
    template <class T>
    void setAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    void copyGlyph(TBitmap& Glyph, const TBitmap& Value)
    {
        if (&Glyph != &Value) Glyph.Assign(Value);
        if (OnChange) OnChange(this);
    }
    template <TFixedGradientColour Which>
    void passGradient(TColor& field, TColor value)
    {
        field = value;
        constexpr bool mirror = Which == fgMirrorFrom || Which == fgMirrorTo || Which == fgHoverMirrorFrom ||
                                Which == fgHoverMirrorTo || Which == fgDownMirrorFrom || Which == fgDownMirrorTo;
        if (OnFixedGradientChange && (mirror || value != clNone)) OnFixedGradientChange(Which, value);
    }
    TObject* FOwner;
    TControlLookValues V;
    TControlLookLocalValues L;
    TBitmap FCheckedGlyph, FUnCheckedGlyph, FRadioOnGlyph, FRadioOffGlyph;
    THeaderAppearance FDropDownHeader;
    TFooterAppearance FDropDownFooter;
};

enum TBackGroundDisplay : std::uint8_t { bdTile, bdFixed, bdGradientHorz, bdGradientVert };
enum TBackGroundCells : std::uint8_t { bcNormal, bcFixed, bcAll };

struct TBackGroundValues {
    TBackGroundDisplay FDisplay = bdTile;
    TBackGroundCells FCells = bcNormal;
    TColor FColor = clWindow;
    TColor FColorTo = clBtnFace;
    // Client position of a fixed picture.
    int FTop = 0;
    int FLeft = 0;
};

// The grid's background: a picture or a gradient behind the cells. A change of any value fires OnChange
// (the grid repaints); Assign copies silently (the grid's BackGround writer repaints once).
class TBackGround : public TObject {
public:
    explicit TBackGround(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    TObject* Owner() const { return FOwner; }
    void Assign(const TBackGround& Source)
    {
        if (&Source == this) return;
        V = Source.V;
        FBitmap.Assign(Source.FBitmap);
    }
    // --- Background picture.
    PROPERTY_STORED(int, Top, V.FTop, setAndNotify)
    PROPERTY_STORED(int, Left, V.FLeft, setAndNotify)
    // Tiled or placed at (Left, Top); empty: no picture. SetBitmap copies the picture and repaints; the
    // reference lets a caller draw into the background's own copy.
    TBitmap& Bitmap() { return FBitmap; }
    const TBitmap& Bitmap() const { return FBitmap; }
    void SetBitmap(const TBitmap& Value)
    {
        if (&Value != &FBitmap) FBitmap.Assign(Value);
        if (OnChange) OnChange(this);
    }
    // --- End of background picture.

    PROPERTY_STORED(TBackGroundDisplay, Display, V.FDisplay, setAndNotify)
    PROPERTY_STORED(TBackGroundCells, Cells, V.FCells, setAndNotify)
    PROPERTY_STORED(TColor, Color, V.FColor, setAndNotify)
    // clNone: no gradient.
    PROPERTY_STORED(TColor, ColorTo, V.FColorTo, setAndNotify)
    // A horizontal or vertical gradient display (its look depends on the grid's size).
    bool IsGradient() const { return V.FDisplay == bdGradientHorz || V.FDisplay == bdGradientVert; }

    TNotifyEvent OnChange;

private:
    template <class T>
    void setAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    TObject* FOwner;
    TBackGroundValues V;
    TBitmap FBitmap;
};

struct TShowModifiedValues {
    bool FEnabled = false;
    TColor FColor = 0x00FFFF;
};

// The modified-row marker in column 0.
class TShowModified : public TObject {
public:
    TShowModified() = default;
    void Assign(const TShowModified& Source) { V = Source.V; }

    // Stored only: the marks follow at the next paint.
    PROPERTY(bool, Enabled, V.FEnabled)
    // The marker bar's colour; every write fires OnChange (the grid repaints column 0).
    TColor Color() const { return V.FColor; }
    void SetColor(TColor Value)
    {
        V.FColor = Value;
        if (OnChange) OnChange(this);
    }

    TNotifyEvent OnChange;

private:
    TShowModifiedValues V;
};

enum TProgressStyle : std::uint8_t { psXP, psClassic };

struct TGridProgressAppearanceValues {
    TColor FLevel0Color = 0x00FF00;
    TColor FLevel0ColorTo = 0xE1FFE1;
    TColor FLevel1Color = 0x00FFFF;
    TColor FLevel1ColorTo = 0xCAFFFF;
    TColor FLevel2Color = 0x53A9FF;
    TColor FLevel2ColorTo = 0xA8D3FF;
    TColor FLevel3Color = 0x0000FF;
    TColor FLevel3ColorTo = 0xCACAFF;
    int FLevel1Perc = 70;
    int FLevel2Perc = 90;
    bool FShowBorder = false;
    TColor FBorderColor = clBlack;
    bool FStacked = false;
    bool FShowPercentage = true;
    bool FCompletionSmooth = true;
    bool FShowGradient = true;
    TColor FCompleteFontColor = 0xFF0000;
    int FSteps = 11;
    TColor FUnCompleteColor = clNone;
    // Kept and copied for the other progress painters; the styled bar does not read them.
    TColor FCompleteColor = 0x0000FF;
    TColor FUnCompleteFontColor = clWindowText;
    TProgressStyle FStyle = psXP;
};

// The look of progress bars in cells; every change of a value fires OnChange (the grid repaints).
class TGridProgressAppearance : public TObject {
public:
    TGridProgressAppearance() = default;
    // Copies every value and fires OnChange once.
    void Assign(const TGridProgressAppearance& Source);

    PROPERTY_STORED(TColor, Level0Color, V.FLevel0Color, setAndNotify)
    PROPERTY_STORED(TColor, Level0ColorTo, V.FLevel0ColorTo, setAndNotify)
    PROPERTY_STORED(TColor, Level1Color, V.FLevel1Color, setAndNotify)
    PROPERTY_STORED(TColor, Level1ColorTo, V.FLevel1ColorTo, setAndNotify)
    PROPERTY_STORED(TColor, Level2Color, V.FLevel2Color, setAndNotify)
    PROPERTY_STORED(TColor, Level2ColorTo, V.FLevel2ColorTo, setAndNotify)
    PROPERTY_STORED(TColor, Level3Color, V.FLevel3Color, setAndNotify)
    PROPERTY_STORED(TColor, Level3ColorTo, V.FLevel3ColorTo, setAndNotify)
    PROPERTY_STORED(int, Level1Perc, V.FLevel1Perc, setAndNotify)
    PROPERTY_STORED(int, Level2Perc, V.FLevel2Perc, setAndNotify)
    PROPERTY_STORED(bool, ShowBorder, V.FShowBorder, setAndNotify)
    PROPERTY_STORED(TColor, BorderColor, V.FBorderColor, setAndNotify)
    PROPERTY_STORED(bool, Stacked, V.FStacked, setAndNotify)
    PROPERTY_STORED(bool, ShowPercentage, V.FShowPercentage, setAndNotify)
    PROPERTY_STORED(bool, CompletionSmooth, V.FCompletionSmooth, setAndNotify)
    PROPERTY_STORED(bool, ShowGradient, V.FShowGradient, setAndNotify)
    PROPERTY_STORED(TColor, CompleteFontColor, V.FCompleteFontColor, setAndNotify)
    PROPERTY_STORED(int, Steps, V.FSteps, setAndNotify)
    // clNone: the grid's brush colour.
    PROPERTY_STORED(TColor, UnCompleteColor, V.FUnCompleteColor, setAndNotify)
    PROPERTY_STORED(TColor, CompleteColor, V.FCompleteColor, setAndNotify)
    PROPERTY_STORED(TColor, UnCompleteFontColor, V.FUnCompleteFontColor, setAndNotify)
    PROPERTY_STORED(TProgressStyle, Style, V.FStyle, setAndNotify)
    // Fires OnChange.
    void Changed()
    {
        if (OnChange) OnChange(this);
    }

    TNotifyEvent OnChange;

private:
    template <class T>
    void setAndNotify(T& field, const T& value)
    {
        property::storeChanged(field, value, [this] { if (OnChange) OnChange(this); });
    }
    TGridProgressAppearanceValues V;
};

// ---- State of the grid control ----

enum TGridLook : std::uint8_t {
    glStandard, glSoft, glClassic, glQelt, glXP, glListView, glVista, glWin7, glOffice2007, glCustom
};
enum THoverFixedCells : std::uint8_t { hfNone, hfAll, hfFixedRows, hfFixedColumns };

// The look area's state: the look, the selection, highlight and active-cell colours, the house look's
// gradients, the border and the hover tracking.
struct TGridLookState {
    TGridLook FLook = glXP;
    TColor FSelectionColor = 0xEACAB6;
    TColor FSelectionColorTo = clNone;
    TColor FSelectionMirrorColor = clNone;
    TColor FSelectionMirrorColorTo = clNone;
    TColor FSelectionTextColor = clBlack;
    TColor FSelectionRectangleColor = clBlack;
    bool FShowSelection = true;
    // The spreadsheet switch (it turns the selection frame and its resize handle on).
    bool FSpreadSheet = false;
    TColor FHintColor = clInfoBk;
    TColor FHighlightColor = clHighlight;
    TColor FHighlightTextColor = clHighlightText;
    bool FActiveCellShow = false;
    TColor FActiveCellColor = 0x808080;
    TColor FActiveCellColorTo = clNone;
    TColor FDisabledFontColor = 0xC0C0C0;
    bool FUseDisabledFont = true;
    TColor FURLColor = 0xFF0000;
    bool FEnableHTML = true;
    TColor FQeltGradientFrom = 0xFFFFFF;
    TColor FQeltGradientTo = clNone;
    TColor FQeltGradientMirrorFrom = clNone;
    TColor FQeltGradientMirrorTo = clNone;
    TColor FQeltGradientHoverFrom = 0xCFD0D1;
    TColor FQeltGradientHoverTo = 0xBEC6C8;
    TColor FQeltGradientHoverMirrorFrom = 0xBEC6C8;
    TColor FQeltGradientHoverMirrorTo = 0xABBCBF;
    TColor FQeltGradientHoverBorder = 0xC0C0C0;
    TColor FQeltGradientDownFrom = 0x868788;
    TColor FQeltGradientDownTo = 0x737C7E;
    TColor FQeltGradientDownMirrorFrom = 0x737C7E;
    TColor FQeltGradientDownMirrorTo = 0x627376;
    TColor FQeltGradientDownBorder = 0x808080;
    TPoint FXYOffset = TPoint{2, 2};
    TVAlignment FVAlignment = vtaTop;
    THoverFixedCells FHoverFixedCells = hfNone;
    bool FFixedAsButtons = false;
    bool FHideFocusRect = false;
    bool FShowDesignHelper = true;
    bool FFlat = false;
    bool FSingleBorder = true;
    TColor FBorderColor = 0x808080;
    bool FNoDefaultDraw = false;
    int FSelectionColorMixerFactor = 50;
    TQeltStyle FStyle = tsWindowsXP;
    TColorTones FTones;
    TOfficeTheme FPrevOfficeTheme = otUnknown;
    bool FAutoThemeAdapt = false;
    bool FAutoNumAlign = false;
    bool FShowColumnNumbers = true;
    int FHoverLink = -1;
    int FHoverFixedX = -1;
    int FHoverFixedY = -1;
    // The list-view header's own hot cell, kept whatever HoverFixedCells says.
    TPoint FHotFixedCell{-1, -1};
    // --- Looks and styles: links, hovering, the application-style flag and the arrow windows' colour.
    bool FURLShow = false;
    bool FURLShowInText = false;
    bool FURLFull = false;
    bool FHovering = false;
    // Set while the grid paints with an active application style.
    bool FUseStyles = false;
    TColor FArrowColor = clLime;
    // --- End of looks and styles.
};
