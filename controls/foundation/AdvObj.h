// Grid vocabulary: value types and event signatures shared by the grid, its option objects, its editors and
// the program's windows. Ordinals are fixed: cell properties, column items and form streams store them.
#pragma once

#include "platform/Graphics.h"
#include "platform/GridTypes.h"
#include "platform/Types.h"

#include <QString>
#include <cstdint>
#include <functional>

// In-place editor kind of a cell or column (43 values).
enum TEditorType : std::uint8_t {
    // Zero is the plain editor, so a zeroed byte reads as edNormal and not as edNone, which is 27.
    // A new kind takes the next free number after the last one, since a number put in between
    // would change what stored values mean.
    edNormal = 0,
    edSpinEdit = 1,
    edComboEdit = 2,
    edComboList = 3,
    edEditBtn = 4,
    edCheckBox = 5,
    edDateEdit = 6,
    edDateEditUpDown = 7,
    edTimeEdit = 8,
    edButton = 9,
    edDataCheckBox = 10,
    edNumeric = 11,
    edPositiveNumeric = 12,
    edFloat = 13,
    edCapital = 14,
    edMixedCase = 15,
    edPassword = 16,
    edUnitEditBtn = 17,
    edLowerCase = 18,
    edUpperCase = 19,
    edFloatSpinEdit = 20,
    edTimeSpinEdit = 21,
    edDateSpinEdit = 22,
    edNumericEditBtn = 23,
    edFloatEditBtn = 24,
    edCustom = 25,
    edRichEdit = 26,
    edNone = 27,
    edDateTimeEdit = 28,
    edValidChars = 29,
    // The nine drop-down kinds run without a gap from 30 to edAdvGridDropDown at 38, so a range
    // test finds them all as long as no other kind gets a number in between.
    edTrackbarDropDown = 30,
    edMemoDropDown = 31,
    edCalculatorDropDown = 32,
    edTimePickerDropDown = 33,
    edDetailDropDown = 34,
    edGridDropDown = 35,
    edColorPickerDropDown = 36,
    edImagePickerDropDown = 37,
    edAdvGridDropDown = 38,
    // Related kinds are not always neighbours: edNumeric to edFloat are 11 to 13, but this one is
    // 39, and the unit editors are 17, 40 and 41. Test for such a group by naming its members, not
    // by a range.
    edPositiveFloat = 39,
    edNumericUnitEditBtn = 40,
    edFloatUnitEditBtn = 41,
    edMaskEditBtn = 42,
};
// The last ordinal plus one, 42 + 1. The numbers have no gaps, so a loop from 0 up to this count
// meets every kind; raise it by hand when a kind is added.
constexpr int EditorTypeCount = 43;

// Kind of a cell graphic (33 values); a cell without a graphic answers ctEmpty.
enum TCellType : std::uint8_t {
    // Only 0, 10, 20, 30 and 32 are written out; the values between count on from the one before,
    // so ctIcon is 1 and ctRadio 9. A value slipped in after ctRadio would become 10 and silently
    // equal ctEmpty, so add new ones after ctExpand.
    ctBitmap = 0,
    ctIcon,
    // Not the answer for a cell without a graphic: this is 2 and ctEmpty is 10, so a test for "no
    // graphic" must compare with ctEmpty.
    ctNone,
    ctImageList,
    ctCheckBox,
    // Cell and editor kinds are numbered apart: 5 is ctDataCheckBox here but edCheckBox in
    // TEditorType, so never cast one to the other.
    ctDataCheckBox,
    ctRotated,
    ctDataImage,
    ctNode,
    ctRadio,
    // Not zero, so a cleared byte means ctBitmap; code that resets a cell kind has to store
    // ctEmpty explicitly.
    ctEmpty = 10,
    ctImages,
    ctPicture,
    ctFilePicture,
    ctValue,
    ctProgress,
    ctComment,
    ctButton,
    ctBitButton,
    ctVirtCheckBox,
    ctRowCheckBox = 20,
    ctProgressPie,
    ctSummary,
    ctRangeIndicator,
    ctXPProgress,
    ctInterface,
    ctScrollbar,
    ctRadioButton,
    ctBalloon,
    ctShape,
    ctRating = 30,
    ctTriStateCheckBox,
    ctExpand = 32,
};
// Again the last ordinal plus one, 32 + 1, to be raised together with the enum.
constexpr int CellTypeCount = 33;
using TCellTypes = TSet<TCellType>;

// Placement of a cell graphic relative to the cell and its text.
enum TCellVAlign : std::uint8_t { vaTop, vaBottom, vaCenter, vaUnderText, vaAboveText, vaFull };
// The centre comes third, not between left and right: haRight is 1 and haCenter 2.
enum TCellHAlign : std::uint8_t { haLeft, haRight, haCenter, haBeforeText, haAfterText, haFull };

// Footer calculation kind kept per footer cell (only the low seven bits of the stored byte select it).
enum TColumnCalcType : std::uint8_t {
    // Mask the stored byte before comparing: 0x82 & 0x7F gives 2, acAVG, while the unmasked 0x82
    // matches no kind. Kinds must therefore stay at 127 or below.
    acNONE = 0,
    acSUM = 1,
    acAVG = 2,
    acCOUNT = 3,
    acMIN = 4,
    acMAX = 5,
    acSPREAD = 6,
    // Not the end of the list: acDISTINCT and acSTDDEV follow it, so "below acCUSTOM" does not
    // cover all the other kinds.
    acCUSTOM = 7,
    acDISTINCT = 8,
    acSTDDEV = 9,
};

// The order is top, left, right, bottom, whereas TGridBorderPropEvent passes its pens as left,
// top, right, bottom; match them by name, not by position.
enum TCellBorder : std::uint8_t { cbTop = 0, cbLeft = 1, cbRight = 2, cbBottom = 3 };
using TCellBorders = TSet<TCellBorder>;

enum TCellGradientDirection : std::uint8_t { GradientVertical = 0, GradientHorizontal = 1 };

// The centre is 1 and the bottom 2 here, but TCellVAlign has vaBottom at 1 and vaCenter at 2, so a
// cast between the two would swap them. The longer prefix is needed because plain enums share one
// scope, where vaTop is already taken.
enum TVAlignment : std::uint8_t { vtaTop = 0, vtaCenter = 1, vtaBottom = 2 };

// The case pairs are not ordered alike: ssAlphaNoCase (4) comes before ssAlphaCase (5), but
// ssAnsiAlphaCase (10) before ssAnsiAlphaNoCase (11). Switching case sensitivity needs a lookup by
// name, not a fixed step of one.
enum TSortStyle : std::uint8_t {
    ssAutomatic = 0,
    ssAlphabetic = 1,
    ssNumeric = 2,
    ssDate = 3,
    ssAlphaNoCase = 4,
    ssAlphaCase = 5,
    ssShortDateEU = 6,
    ssShortDateUS = 7,
    ssCustom = 8,
    ssFinancial = 9,
    ssAnsiAlphaCase = 10,
    ssAnsiAlphaNoCase = 11,
    ssRaw = 12,
    ssHTML = 13,
    ssImages = 14,
    ssCheckBox = 15,
    ssDateTime = 16,
    ssTime = 17,
    ssAlphaNumeric = 18,
    ssAlphaNumericNoCase = 19,
};

// Opposite directions are paired as 0 and 1, then 2 and 3.
enum TArrowDirection : std::uint8_t { arrUp = 0, arrDown = 1, arrLeft = 2, arrRight = 3 };
enum TAdvGridButtonStyle : std::uint8_t { tasButton = 0, tasCheck = 1 };
// State of a check box: the grid's check-box cells and the find bar's check box.
enum TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };
// Top to bottom is 0 here but 1 in TAdvanceDirection, where left to right is 0; converting by
// number would turn the direction round.
enum TSearchDirection : std::uint8_t { sdTopBottom = 0, sdLeftRight = 1 };
enum THomeEndAction : std::uint8_t { heFirstLastColumn = 0, heFirstLastRow = 1, heFirstLastCell = 2 };
enum TClipboardPasteAction : std::uint8_t { paReplace = 0, paInsert = 1 };
enum TAdvanceDirection : std::uint8_t { adLeftRight = 0, adTopBottom = 1, adLeftRightInRow = 2, adTopBottomInCol = 3 };
enum TInsertPosition : std::uint8_t { pInsertBefore = 0, pInsertAfter = 1 };
enum TCursorAdvance : std::uint8_t { caDefault = 0, caSnake = 1, caLoop = 2 };
// These are alternatives, not flags: fceRightClick is 3, which does not mean double click (1) and
// left click (2) together.
enum TGridFixedCellEdit : std::uint8_t { fceNone = 0, fceDblClick = 1, fceLeftClick = 2, fceRightClick = 3 };
// Shares the fce prefix with the enum above but not its meaning: fceComboEdit and fceDblClick are
// both 1. The numbers differ from TEditorType too, where edComboEdit is 2 and edComboList 3, so a
// conversion has to map each value by name.
enum TGridFixedCellEditor : std::uint8_t { fceEdit = 0, fceComboEdit = 1, fceComboList = 2 };
// A zeroed field means the wheel moves the selection; scrolling has to be chosen explicitly.
enum TWheelAction : std::uint8_t { waMoveSelection = 0, waScroll = 1 };

// Event signatures. Every one starts with the sender. Click, double-click, right-click, hint, can-edit,
// anchor, colour, gradient, border and alignment events pass the row first; button, expand, check-box,
// editor-type, display-text, ellipsis, balloon and spin events pass the column first. Window handlers are
// bound to these orders, so never reorder them.
using TGetDisplTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& Value)>;
using TFloatFormatEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, bool& IsFloat, QString& FloatFormat)>;
using TOnResizeEvent = std::function<void(TObject* Sender)>;
using TColumnSizeEvent = std::function<void(TObject* Sender, int ACol, bool& Allow)>;
using TColumnSizingEvent = std::function<void(TObject* Sender, int ACol, int ColumnSize)>;
using TRowSizingEvent = std::function<void(TObject* Sender, int ARow, int RowSize)>;
using TRowSizeEvent = std::function<void(TObject* Sender, int ARow, bool& Allow)>;
using TEndColumnSizeEvent = std::function<void(TObject* Sender, int ACol)>;
using TUpdateColumnSizeEvent = std::function<void(TObject* Sender, int ACol, int& AWidth)>;
using TEndRowSizeEvent = std::function<void(TObject* Sender, int ARow)>;
using TClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TDblClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TCanEditCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& CanEdit)>;
using TScrollHintEvent = std::function<void(TObject* Sender, int ARow, QString& hintstr)>;
using TButtonClickEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TExpandClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool Expanded)>;
using TCheckBoxClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool State)>;
using TRadioClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AIdx)>;
using TRadioButtonClickEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;
using TGetEditorTypeEvent = std::function<void(TObject* Sender, int ACol, int ARow, TEditorType& AEditor)>;
using TCustomCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                TGridDrawState AState, const TRect& ARect, bool Printing)>;
using TAnchorClickEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const QString& Anchor, bool& AutoHandle)>;
using TAnchorHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, QString& Anchor)>;
using TAnchorEvent = std::function<void(TObject* Sender, int ARow, int ACol, const QString& Anchor)>;
using TClickSortEvent = std::function<void(TObject* Sender, int ACol)>;
using TCanSortEvent = std::function<void(TObject* Sender, int ACol, bool& DoSort)>;
using TCustomCompareEvent =
    std::function<void(TObject* Sender, const QString& str1, const QString& str2, int& Res)>;
using TRawCompareEvent = std::function<void(TObject* Sender, int ACol, int Row1, int Row2, int& Res)>;
using TGridFormatEvent =
    std::function<void(TObject* Sender, int ACol, TSortStyle& AStyle, QString& aPrefix, QString& aSuffix)>;
using TGridColorEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush, TFont* AFont)>;
using TGridGradientEvent = std::function<void(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo,
                                              TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD)>;
using TGridBorderEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, TPen* APen, TCellBorders& Borders)>;
using TGridBorderPropEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* LeftPen, TPen* TopPen,
                                                TPen* RightPen, TPen* BottomPen)>;
using TGridAlignEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TGridHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, QString& hintstr)>;
using TEllipsClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, QString& S)>;
// The hint of an HTML link under the mouse (row first), which the handler may change.
using TAnchorHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, QString& Anchor)>;
using TGridBalloonEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, QString& ATitle, QString& AText, int& AIcon)>;
using TCanInsertRowEvent = std::function<void(TObject* Sender, int ARow, bool& CanInsert)>;
using TAutoInsertRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TCanAddRowEvent = std::function<void(TObject* Sender, bool& CanAdd)>;
using TAutoAddRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TCanDeleteRowEvent = std::function<void(TObject* Sender, int ARow, bool& CanDelete)>;
using TAutoDeleteRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TAutoInsertColEvent = std::function<void(TObject* Sender, int ACol)>;
using TSearchEditChangeEvent = std::function<void(TObject* Sender, const QString& Value, bool& DefaultSearch)>;
using TSpinClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown)>;
using TImageChangeEvent = std::function<void(TObject* Sender, int Acol, int Arow)>;
using TIsDesigningEvent = std::function<void(TObject* Sender, bool& IsDesigning)>;
