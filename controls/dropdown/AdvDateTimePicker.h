// The date/time picker: TCustomDateTimePicker, a date-time edit with its own flat border and drop-down button
// painting and the move to the next field after typed digits, and RAriRezeZidiDorazu, which adds an attached
// label and a date-and-time kind whose time part is an embedded time picker at its right end. Both stand on
// Qt's date-time edit with its calendar pop-up.
//
// Colours are TColor values; 0x1FFFFFFF (clNone) means "not set".
#pragma once

#include "controls/dropdown/AdvDropDown_label.h"
#include "platform/Controls.h"
#include "platform/DateUtils.h"
#include "platform/Graphics.h"
#include "platform/InplaceCtrls.h"
#include "platform/MonthCalendar.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <cstdint>

// The message a picker posts to itself after a digit typed with AutoTab; registered at start-up under
// "DTPShiftFocus", the same id as the grid's DTPShiftFocusMsg.
extern const int PickerShiftFocusMsg;

// A TDateTime (days since 1899-12-30, the time as the day's fraction, whole milliseconds) as Qt's value and
// back. Values outside years 1..9999 or not finite give the epoch.
QDateTime DateTimeToQt(TDateTime Value);
TDateTime QtToDateTime(const QDateTime& Value);
// The time of day of a value cut to whole seconds (the pickers keep no milliseconds).
TDateTime TimeOfDayInSeconds(TDateTime Value);
// The run-time locale's long or short time format, without time-zone fields.
QString LocaleTimeFormat(QLocale::FormatType Type);

// What a typed digit does to the input field of a date: stay, move to the next field, or mark that the last
// field was typed. With a format, its last character names the last field; without one, a changed day or
// month moves on and a changed year alone is the last field.
enum TFieldShift : std::uint8_t { fsStay, fsNextField, fsLastField };
TFieldShift DateFieldShift(const QDate& Before, const QDate& Now, const QString& Format);

enum TAdvDateTimeKind : std::uint8_t { dkDate, dkTime, dkDateTime };
// How a date picker changes its date: a calendar that drops down, or up-down arrows.
enum TDTDateMode : std::uint8_t { dmComboBox, dmUpDown };
enum TDTBorderStyle : std::uint8_t { dtbsNone, dtbsSingle };

// The painting layer and the embedded time picker of the date/time picker.
class TCustomDateTimePicker : public TControlT<QDateTimeEdit> {
    Q_OBJECT
public:
    explicit TCustomDateTimePicker(QWidget* AOwner = nullptr);
    ~TCustomDateTimePicker() override;

    // The base picker's value, date and time of day; setting it sets the check box.
    TDateTime BaseDateTime() const { return QtToDateTime(dateTime()); }
    void SetBaseDateTime(TDateTime Value);
    // Whether the base picker edits a time of day (else a date).
    bool TimeKind() const { return FTimeKind; }
    void SetTimeKind(bool Value);
    // The picker's display format; empty: the locale's short date (or long time for the time kind).
    QString Format() const { return FFormat; }
    void SetFormat(const QString& Value);
    TDTDateMode DateMode() const { return FDateMode; }
    void SetDateMode(TDTDateMode Value);
    // Limits of the date; 0 means none.
    TDateTime MinDate() const { return FMinDate; }
    void SetMinDate(TDateTime Value);
    TDateTime MaxDate() const { return FMaxDate; }
    void SetMaxDate(TDateTime Value);
    // The picker's check box at its left end: unchecked means "no date" (the value is kept and still read,
    // the text is drawn greyed). A click on the box or Space toggles it and fires OnChange; a date the user
    // changes or the program sets checks it again.
    bool ShowCheckbox() const { return FShowCheckbox; }
    void SetShowCheckbox(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    // The check box's rectangle in the control (empty without ShowCheckbox).
    QRect CheckBoxRect() const;
    // The calendar is dropped down.
    bool DroppedDown() const;
    // Opens the calendar (the F4 key of the platform picker); nothing for the time kind or up-down mode.
    void DropDownCalendar();
    QString Text() const { return text(); }

    TDTBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TDTBorderStyle Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    TColor FocusBorderColor() const { return FFocusBorderColor; }
    void SetFocusBorderColor(TColor Value);
    bool MetroStyle() const { return FMetroStyle; }
    void SetMetroStyle(bool Value);
    bool DisabledBorder() const { return FDisabledBorder; }
    void SetDisabledBorder(bool Value) { FDisabledBorder = Value; }
    // A sunken frame while hot or focused, in the flat look without border colours; that look paints its
    // frames without a border colour only for a disabled control.
    bool FocusBorder() const { return FFocusBorder; }
    void SetFocusBorder(bool Value);
    // Off: the platform's sunken edge gives way to a one-pixel frame that the picker paints itself.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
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
    int ButtonWidth() const { return FButtonWidth; }
    bool ButtonHover() const { return FButtonHover; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    void SetFont(const TFont& Value);
    bool AutoTab() const { return FAutoTab; }
    virtual void SetAutoTab(bool Value) { FAutoTab = Value; }
    // The embedded time picker keeps the platform look (no flat border, no metro button).
    virtual bool IsEmbeddedPicker() const { return true; }
    // The metro look is in effect.
    bool IsMetroActive() const { return FMetroStyle && !IsEmbeddedPicker(); }
    // The calendar that drops down (today's line at its foot and today circled unless switched off).
    TMonthCalendar* MonthCalendar() const { return FCalendar; }
    // The platform's themed controls are available, and their visual styles are active.
    bool IsThemed() const { return FIsThemed; }
    virtual bool ThemesActive() const;
    // The mouse is over the control or it has the focus.
    bool IsHotOrFocused() const;
    // Paints what the platform picker draws over its client and non-client areas in the flat and classic
    // looks: the drop-down button, the frames and the button edge. Runs on a layer above the Qt edit's parts.
    void PaintFrames(TCanvas& Canvas);
    // Moves the input to the next field (the right-arrow key of the platform picker).
    void NextField();
    // Puts the input into field Index (0-based), the field selected.
    void SelectField(int Index);

    TNotifyEvent OnChange;
    TNotifyEvent OnClick;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    // The key steps: KeyDown sees every key first (Key := 0 swallows it); KeyPress every typed character.
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    // Runs after a digit was typed with AutoTab (the posted "DTPShiftFocus" message): a time picker moves on
    // when hour, minute or second changed; a date picker of its own stays in the field.
    virtual void ShiftFocus();
    // A typed digit changed the last date field (the time picker of the date-and-time kind takes over).
    virtual void LastDateFieldTyped() {}
    // Remembers the fields of the value before a typed digit: the date always, the time of a time picker.
    void RememberFields();
    virtual void DoExit(QWidget* NewFocus);
    virtual void DoEnter();
    virtual void DoChange();
    virtual void CalendarDropped();
    virtual void CalendarClosed();
    // The check state changed (by the user or by SetChecked).
    virtual void CheckedChanged() {}
    // The user toggled the check box: the change notification of a date set or cleared.
    void ToggleChecked();
    // The special keys the picker claims (Tab would otherwise move the focus).
    virtual bool WantsKey(int /*Key*/, TShiftState /*Shift*/) { return false; }

    // The painting steps of the flat and classic looks (canvas coordinates are the control's).
    // The client area's one-pixel frame without Ctl3D.
    virtual void PaintClientFrame(TCanvas& Canvas);
    // The non-client frame without Ctl3D, then the border step where a border colour asks for it.
    virtual void PaintNonClient(TCanvas& Canvas);
    // How far left of the button the area cleared before it reaches while themes are active.
    virtual int ThemedButtonClearing() const { return 4; }
    void DrawDropButton(TCanvas& Canvas);
    void PaintFlatBorder(TCanvas& Canvas);
    void DrawFlatBorder(TCanvas& Canvas);
    void DrawFlatButtonEdge(TCanvas& Canvas);
    bool UseFocusBorder() const;
    // The parent's background colour (the button face without a parent).
    TColor ParentColour() const;
    // The colour of the classic one-pixel frame: the parent's with bsNone, else the themed frame colour,
    // else BorderColor.
    TColor ClassicFrameColour() const;
    // The classic one-pixel frame round the whole control, with the inner top-left line in the parent's
    // colour where InnerLine asks for it.
    void PaintClassicFrame(TCanvas& Canvas, bool InnerLine);
    // The width of the client area inside the non-client border.
    int clientWidth() const;
    bool FDropped = false;

    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void applyFormat();
    // The text's room and colour for the check box.
    void applyCheckBox();
    void applyLimits();

    std::uint16_t Fh = 0, Fm = 0, Fs = 0, Fms = 0;
    std::uint16_t Fy = 0, Fmo = 0, Fd = 0;
    int FKeySection = -1;
    bool FHasFocus = false;
    bool FMouseInControl = false;
    // The left button went down inside: its release inside is a click.
    bool FClickPressed = false;

private:
    bool FTimeKind = false;
    QString FFormat;
    TDTDateMode FDateMode = dmComboBox;
    TDateTime FMinDate = 0;
    TDateTime FMaxDate = 0;
    bool FShowCheckbox = false;
    bool FChecked = true;
    TDTBorderStyle FBorderStyle = dtbsNone;
    TColor FBorderColor = 0;
    TColor FFocusBorderColor = clNone;
    bool FMetroStyle = false;
    bool FDisabledBorder = false;
    bool FFocusBorder = false;
    bool FCtl3D = false;
    bool FIsThemed = false;
    QPointer<QWidget> FFrameLayer;
    QPointer<TMonthCalendar> FCalendar;
    TColor FButtonColor = clNone;
    TColor FButtonColorHot = clNone;
    TColor FButtonColorDown = clNone;
    TColor FButtonTextColor = clNone;
    TColor FButtonTextColorHot = clNone;
    TColor FButtonTextColorDown = clNone;
    TColor FButtonBorderColor = clNone;
    int FButtonWidth = 0;
    bool FButtonHover = false;
    bool FAutoTab = false;
    TColor FColor = clWindow;
    bool FSettingValue = false;
    QPointer<QWidget> FCheckBox;
};

class RAriRezeZidiDorazu : public TCustomDateTimePicker {
    Q_OBJECT
public:
    explicit RAriRezeZidiDorazu(QWidget* AOwner = nullptr);
    ~RAriRezeZidiDorazu() override;

    TAdvDateTimeKind Kind() const { return FKind; }
    void SetKind(TAdvDateTimeKind Value);
    // The date of the control with the time of the embedded picker (when there is one).
    TDateTime DateTime() const;
    // The time of day cut to whole seconds; the embedded picker gets the same value.
    virtual void SetDateTime(TDateTime Value);
    TDateTime Date() const;
    // Keeps the current time of day (whole seconds) and replaces the date.
    void SetDate(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    QString TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const QString& Value);
    TCustomDateTimePicker* TimePicker() const { return FTimePicker; }
    void SetAutoTab(bool Value) override;
    void SetBorderStyle(TDTBorderStyle Value) override;
    bool IsEmbeddedPicker() const override { return false; }
    int GetVersionNr() const { return 0x01020000; }
    // Major, minor, release and build of GetVersionNr; writing it changes nothing.
    QString Version() const;
    void SetVersion(const QString&) {}

    // The attached label: created by the first caption.
    QLabel* PickerLabel() const { return FLabel; }
    QString LabelCaption() const { return FLabel ? FLabel->text() : QString(); }
    void SetLabelCaption(const QString& Value);
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    int LabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(int Value);
    bool LabelTransparent() const { return FLabelTransparent; }
    void SetLabelTransparent(bool Value);
    bool LabelAlwaysEnabled() const { return FLabelAlwaysEnabled; }
    void SetLabelAlwaysEnabled(bool Value);
    bool FocusLabel() const { return FFocusLabel; }
    void SetFocusLabel(bool Value) { FFocusLabel = Value; }
    const TFont& LabelFont() const { return FLabelFont; }
    // Ignored while the control shows its parent's font (ParentFont).
    void SetLabelFont(const TFont& Value);
    bool ParentFont() const { return !testAttribute(Qt::WA_SetFont); }
    // After a loader has read the stored properties: the label shows the control's font from now on when
    // ParentFont is on now, else LabelFont, and is placed again; an unchecked control stays unchecked with its
    // time part disabled; the embedded time picker is made and placed.
    virtual void Loaded();

    TNotifyEvent OnTimeChange;
    TNotifyEvent OnLabelClick;
    TNotifyEvent OnLabelDblClick;

protected:
    // The time kind as the base; the others by the date's fields, as DateFieldShift says.
    void ShiftFocus() override;
    void LastDateFieldTyped() override;
    void CheckedChanged() override;
    void DoEnter() override;
    void DoExit(QWidget* NewFocus) override;
    // A click on the embedded picker: fires OnClick.
    virtual void DoClick();
    // Receives the embedded picker's typed characters.
    virtual void TimePickerKeyPress(QChar& /*Key*/) {}
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void UpdateTimePicker();
    void UpdateLabel();

private:
    void CreateTimePicker();
    TAdvDateTimeKind FKind = dkDate;
    QString FTimeFormat;
    QPointer<QLabel> FLabel;
    TFont FLabelFont;
    TLabelPosition FLabelPosition = lpLeftTop;
    int FLabelMargin = 4;
    bool FLabelTransparent = false;
    bool FFocusLabel = false;
    bool FLabelAlwaysEnabled = false;
    // ParentFont as it was when loading ended: the label shows the control's font.
    bool FParentFnt = false;
    QPointer<TCustomDateTimePicker> FTimePicker;
    // The left button went down on the label (and no double click took that press).
    bool FLabelPressed = false;
};
