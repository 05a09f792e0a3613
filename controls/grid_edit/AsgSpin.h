// The spin edit (unit asgspin): TAsgSpinEdit, an edit of integer, float, date or time values with limits,
// steps, a character filter and keyboard stepping; TAsgSpinButton, its pair of arrow buttons that repeat
// while held (first after 400 ms, then every 100 ms); and TGridSpin, the grid's in-place spin editor.
#pragma once

#include "controls/grid_edit/AsgSpeedButton.h"
#include "platform/DateUtils.h"
#include "platform/InplaceCtrls.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class TZurIrovodUdav;

enum TAsgSpinType : std::uint8_t { sptNormal, sptFloat, sptDate, sptTime };
enum TSpinDirection : std::uint8_t { spVertical, spHorizontal };
enum TButtonDirection : std::uint8_t { bdLeft, bdRight, bdUp, bdDown };
enum TEditAlign : std::uint8_t { eaLeft, eaRight, eaCenter };

class TAsgSpinButton;

// One arrow button that repeats its click while held down (first after 400 ms, then every 100 ms). With its
// spin button's ButtonColor it is a face in that colour with a small black triangle; else the visual style
// (IsWinXP), the scroll arrow frame (left, right) or a speed button showing its glyph (up, down).
class TAdvTimerSpeedButton : public PaintedSpeedButton {
    Q_OBJECT
public:
    TAdvTimerSpeedButton(TAsgSpinButton* AOwner, TButtonDirection Direction);
    TButtonDirection ButtonDirection() const { return FButtonDirection; }
    void SetButtonDirection(TButtonDirection Value);
    // The dotted focus rectangle of the spin button's focused arrow.
    bool FocusRect() const { return FFocusRect; }
    void SetFocusRect(bool Value);

protected:
    void Paint(TCanvas& Canvas) override;

private:
    void paintLook(TCanvas& Canvas);
    TAsgSpinButton* FSpinButton;
    TButtonDirection FButtonDirection;
    bool FFocusRect = false;
};

// The pair of arrow buttons: never narrower than 15 pixels upright (spVertical) or 20 side by side
// (spHorizontal), whatever bounds it is given, except while it is loading.
class TAsgSpinButton : public TControlT<QWidget>, public SpeedButtonColours {
    Q_OBJECT
public:
    explicit TAsgSpinButton(QWidget* AOwner);
    TSpinDirection Direction() const { return FDirection; }
    // Width 20 with the arrows pointing left and right, or 15 with them pointing up and down.
    void SetDirection(TSpinDirection Value);
    // A loader brackets the reading of stored properties with BeginLoading and Loaded: the bounds it reads
    // are taken as they stand, and Loaded enforces the least width.
    bool Loading() const { return FLoading; }
    void BeginLoading();
    virtual void Loaded();
    TAdvTimerSpeedButton* UpButton() const { return FUpButton; }
    TAdvTimerSpeedButton* DownButton() const { return FDownButton; }
    // A glyph is copied into its arrow button; nullptr gives it back the default triangle (one image).
    const TBitmap& UpGlyph() const { return FUpButton->Glyph(); }
    void SetUpGlyph(const TBitmap* Value);
    const TBitmap& DownGlyph() const { return FDownButton->Glyph(); }
    void SetDownGlyph(const TBitmap* Value);
    int UpNumGlyphs() const { return FUpButton->NumGlyphs(); }
    void SetUpNumGlyphs(int Value) { FUpButton->SetNumGlyphs(Value); }
    int DownNumGlyphs() const { return FDownButton->NumGlyphs(); }
    void SetDownNumGlyphs(int Value) { FDownButton->SetNumGlyphs(Value); }
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    // Takes the focus on a press of an arrow (when it can and has not got it).
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* Value) { FFocusControl = Value; }
    // Off (the default): the pair is reached by no Tab and takes no focus from a press.
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool Value);
    // The arrow that Space clicks and that shows the focus rectangle while the pair has the focus.
    TAdvTimerSpeedButton* FocusedButton() const { return FFocusedButton; }

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void ColoursChanged() override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void pressed(TAdvTimerSpeedButton* Button);
    void setFocusBtn(TAdvTimerSpeedButton* Button);
    void click(TAdvTimerSpeedButton* Button);
    bool canTakeFocus() const;
    void setGlyph(TAdvTimerSpeedButton* Button, const TBitmap* Value);
    void enforceMinWidth();
    void layoutArrows();
    TAdvTimerSpeedButton* FUpButton;
    TAdvTimerSpeedButton* FDownButton;
    TAdvTimerSpeedButton* FFocusedButton;
    TSpinDirection FDirection = spVertical;
    bool FIsWinXP = false;
    bool FLoading = false;
    QPointer<QWidget> FFocusControl;
};

class TAsgSpinEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TAsgSpinEdit(QWidget* AOwner = nullptr);

    // A loader brackets the reading of stored properties with BeginLoading and Loaded: meanwhile a date or time
    // value is only stored; Loaded writes it as text (by the kind) and applies the kind again.
    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    virtual void Loaded();

    // The value read from the text (see each for its fall-back) and written limited.
    int Value() const;
    void SetValue(int AValue);
    double FloatValue() const;
    void SetFloatValue(double AValue);
    TDateTime DateValue() const;
    void SetDateValue(TDateTime AValue);
    TDateTime TimeValue() const;
    void SetTimeValue(TDateTime AValue);

    TAsgSpinType SpinType() const { return FSpinType; }
    // Stores the kind and rewrites the current value in that kind's format.
    void SetSpinType(TAsgSpinType Value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value) { FMinValue = Value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value) { FMaxValue = Value; }
    double MinFloatValue() const { return FMinFloatValue; }
    void SetMinFloatValue(double Value) { FMinFloatValue = Value; }
    double MaxFloatValue() const { return FMaxFloatValue; }
    void SetMaxFloatValue(double Value) { FMaxFloatValue = Value; }
    TDateTime MinDateValue() const { return FMinDateValue; }
    void SetMinDateValue(TDateTime Value) { FMinDateValue = Value; }
    TDateTime MaxDateValue() const { return FMaxDateValue; }
    void SetMaxDateValue(TDateTime Value) { FMaxDateValue = Value; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    double IncrementFloat() const { return FIncrementFloat; }
    void SetIncrementFloat(double Value) { FIncrementFloat = Value; }
    double IncrementFloatPage() const { return FIncrementFloatPage; }
    void SetIncrementFloatPage(double Value) { FIncrementFloatPage = Value; }
    int IncrementHours() const { return FIncrementHours; }
    void SetIncrementHours(int Value) { FIncrementHours = Value; }
    int IncrementMinutes() const { return FIncrementMinutes; }
    void SetIncrementMinutes(int Value) { FIncrementMinutes = Value; }
    int IncrementSeconds() const { return FIncrementSeconds; }
    void SetIncrementSeconds(int Value) { FIncrementSeconds = Value; }
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    bool ShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value) { FShowSeconds = Value; }
    // On (the default), entering the edit selects its text, unless a left press with typing allowed enters it.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool AllowEmptyValue() const { return FAllowEmptyValue; }
    void SetAllowEmptyValue(bool Value) { FAllowEmptyValue = Value; }
    bool ReturnIsTab() const { return FReturnIsTab; }
    void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
    bool ExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
    void SetExcelStyleDecimalSeparator(bool Value) { FExcelStyleDecimalSeparator = Value; }
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    // Flat and transparent arrow buttons.
    bool SpinFlat() const { return FSpinFlat; }
    void SetSpinFlat(bool Value);
    bool SpinTransparent() const { return FSpinTransparent; }
    void SetSpinTransparent(bool Value);
    TAsgSpinButton* Button() const { return FButton; }
    // The arrows' layout; the edit lays its text and button out anew.
    TSpinDirection Direction() const { return FDirection; }
    void SetDirection(TSpinDirection Value);
    // Where the text sits between the left edge and the arrows.
    TEditAlign EditAlign() const { return FEditAlign; }
    void SetEditAlign(TEditAlign Value);
    // On (the default), no resize leaves the edit lower than its minimum height: its font's text height plus a
    // quarter of the smaller of that and the system font's, plus 2, plus four border heights with a border.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

    // The steps (also run by the arrow buttons and Up, Down, Page Up, Page Down).
    virtual void IncreaseValue(bool Page);
    virtual void DecreaseValue(bool Page);
    virtual void UpClick();
    virtual void DownClick();
    // The character test: false refuses Key.
    virtual bool IsValidChar(QChar Key);

protected:
    void WMKeyDown(int& Key, TShiftState Shift) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void WMChar(QChar& Key, TShiftState Shift, bool Keypad) override;
    void KeyPress(QChar& Key) override;
    void DoEnter(Qt::FocusReason Reason) override;
    void DoExit(QWidget* NewFocus) override;
    // Paste and cut only while typing is allowed.
    void PasteFromClipboard() override;
    void CutToClipboard() override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    // A new border or 3-D look: the minimum height, the button's place and the text's rectangle anew.
    void RecreateWnd() override;
    int GetMinHeight() const;
    // The arrows at the right edge, then the formatting rectangle; both in client terms (inside the border).
    void layoutButton();
    void SetEditRect();
    // Steps the time or date field under the caret by Sign.
    void stepTime(int Sign);
    void stepDate(int Sign);

private:
    int FMinValue = 0;
    int FMaxValue = 100;
    double FMinFloatValue = 0.0;
    double FMaxFloatValue = 100.0;
    TDateTime FMinDateValue = 0;
    TDateTime FMaxDateValue = 0;
    TDateTime FDateValue = 0;
    TDateTime FTimeValue = 0;
    bool FLoading = false;
    int FIncrement = 1;
    double FIncrementFloat = 0.1;
    TAsgSpinButton* FButton;
    bool FEditorEnabled = true;
    TAsgSpinType FSpinType = sptNormal;
    int FPrecision = 0;
    bool FReturnIsTab = false;
    bool FIsWinXP = false;
    bool FExcelStyleDecimalSeparator = false;
    bool FShowSeconds = true;
    int FIncrementSeconds = 1;
    int FIncrementMinutes = 1;
    int FIncrementHours = 1;
    bool FAllowEmptyValue = false;
    bool FAutoSelect = true;
    double FIncrementFloatPage = 1.0;
    bool FSpinFlat = false;
    bool FSpinTransparent = false;
    TSpinDirection FDirection = spVertical;
    TEditAlign FEditAlign = eaLeft;
    bool FAutoSize = true;
};

// The grid's spin editor: reports every step to the grid and hands Enter, Tab and Escape back to it. Its owner
// is the grid; any other owner is a cast error (platform::EInvalidCast).
class TGridSpin : public TAsgSpinEdit {
    Q_OBJECT
public:
    explicit TGridSpin(QWidget* AOwner);
    TZurIrovodUdav* Grid() const { return FGrid; }
    void UpClick() override;
    void DownClick() override;

protected:
    void Change() override;
    void Edited() override;
    bool WantsKey(int Key, TShiftState Shift) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void DoExit(QWidget* NewFocus) override;

private:
    void fireSpin(bool Up);
    TZurIrovodUdav* FGrid;
};
