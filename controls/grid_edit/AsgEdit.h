// The edit-button editors (unit ASGEdit): TAsgEditBtn, an edit with a small button at its right edge (F4 or a
// click runs its click step), TAsgUnitEditBtn, which shows a unit beside the value and offers the units in a
// pop-up menu; and the grid's editors TGridEditBtn, TGridUnitEditBtn and the push button TGridButton.
#pragma once

#include "controls/grid_edit/AsgSpeedButton.h"
#include "platform/InplaceCtrls.h"
#include "platform/Classes.h"

#include <QPointer>
#include <QPushButton>

class TZurIrovodUdav;
class TAsgEditButton;

// The button of the edit-button editors. Its look comes from its holder: the holder's ButtonColor makes it a
// flat face in the holder's colours; else the visual style (IsWinXP), the flat soft edge or the push frame.
class TAdvSpeedButton : public PaintedSpeedButton {
    Q_OBJECT
public:
    explicit TAdvSpeedButton(TAsgEditButton* AOwner);

protected:
    void Paint(TCanvas& Canvas) override;

private:
    TAsgEditButton* FHolder;
};

// Holds the speed button (which always fills it) and passes its release on as the click.
class TAsgEditButton : public QWidget, public SpeedButtonColours {
    Q_OBJECT
public:
    explicit TAsgEditButton(QWidget* AOwner);

    TAdvSpeedButton* Button() const { return FButton; }
    QString ButtonCaption() const { return FButton->Caption(); }
    void SetButtonCaption(const QString& Value) { FButton->SetCaption(Value); }
    const TBitmap& Glyph() const { return FButton->Glyph(); }
    void SetGlyph(const TBitmap* Value) { FButton->SetGlyph(Value); }
    int NumGlyphs() const { return FButton->NumGlyphs(); }
    void SetNumGlyphs(int Value) { FButton->SetNumGlyphs(Value); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    // Takes the focus on a click (when it can and has not got it).
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* Value) { FFocusControl = Value; }
    // The speed button over the whole holder.
    void fitButton();

    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void ColoursChanged() override;

private:
    TAdvSpeedButton* FButton;
    QPointer<QWidget> FFocusControl;
    bool FFlat = false;
};

using TUnitChangeEvent = std::function<void(TObject* Sender, const QString& NewUnit)>;

class TAsgEditBtn : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TAsgEditBtn(QWidget* AOwner = nullptr);

    TAsgEditButton* Button() const { return FButton; }
    QString ButtonCaption() const { return FButton->ButtonCaption(); }
    void SetButtonCaption(const QString& Value) { FButton->SetButtonCaption(Value); }
    const TBitmap& Glyph() const { return FButton->Glyph(); }
    void SetGlyph(const TBitmap* Value) { FButton->SetGlyph(Value); }
    // 0 until set; setting it also gives the button that width (it starts 18 wide).
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    // On (the default), no resize leaves the edit lower than its minimum height: its font's text height plus a
    // quarter of the smaller of that and the system font's.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // A loader brackets the reading of stored properties with BeginLoading and Loaded: meanwhile the bounds
    // read are taken as they stand and the button stays where it is; Loaded places it.
    bool Loading() const { return FLoading; }
    void BeginLoading();
    void Loaded();
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool Value) { FEditorEnabled = Value; }
    bool RightAlign() const { return FRightAlign; }
    void SetRightAlign(bool Value);
    bool IsWinXP() const { return FIsWinXP; }
    void SetIsWinXP(bool Value);
    // Runs the click step (the button's release, F4).
    void ClickButton() { ClickBtn(); }

    TNotifyEvent OnClickBtn;

protected:
    // Fires OnClickBtn.
    virtual void ClickBtn();
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void DoEnter(Qt::FocusReason Reason) override;
    // Paste and cut only while typing is allowed.
    void PasteFromClipboard() override;
    void CutToClipboard() override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    // A new border or 3-D look: the minimum height, the button's place and the text's rectangle anew.
    void RecreateWnd() override;
    int GetMinHeight() const;
    // The button at the right edge, then the formatting rectangle; both in client terms (inside the border).
    void layoutButton();
    void SetEditRect();

    int FUnitSize = 0;
    bool FRightAlign = false;

private:
    TAsgEditButton* FButton;
    bool FEditorEnabled = true;
    int FButtonWidth = 0;
    bool FIsWinXP = false;
    bool FAutoSize = true;
    bool FLoading = false;
};

class TAsgUnitEditBtn : public TAsgEditBtn {
    Q_OBJECT
public:
    explicit TAsgUnitEditBtn(QWidget* AOwner = nullptr);

    const TStringList& Units() const { return FUnits; }
    void SetUnits(const TStringList& Value) { FUnits = Value; }
    TStringList& UnitsList() { return FUnits; }
    QString UnitID() const { return FUnitID; }
    void SetUnitID(const QString& Value);
    int UnitSpace() const { return FUnitSize; }
    void SetUnitSpace(int Value);
    // The text followed by the unit; written, the first unit (in list order) that ends the value splits it.
    QString TextAndUnit() const { return Text() + FUnitID; }
    void SetTextAndUnit(const QString& Value);
    // Chooses unit number Index (0-based) as the pop-up menu does.
    void ChooseUnit(int Index);

    TUnitChangeEvent OnUnitChanged;

protected:
    void ClickBtn() override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString FUnitID;
    TStringList FUnits;
};

// The grid's edit-button editor. Its owner is the grid; any other owner is a cast error (platform::EInvalidCast).
class TGridEditBtn : public TAsgEditBtn {
    Q_OBJECT
public:
    explicit TGridEditBtn(QWidget* AOwner);
    TZurIrovodUdav* Grid() const { return FGrid; }
    // Makes the window anew: minimum height, button place and text rectangle; text and settings stay.
    void ReCreate() { RecreateWnd(); }
    bool StopEditAfterClick() const { return FStopEditAfterClick; }
    void SetStopEditAfterClick(bool Value) { FStopEditAfterClick = Value; }

protected:
    bool WantsKey(int Key, TShiftState Shift) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    // The cursor walk out of the editor, then the lookup completion.
    void KeyUp(int& Key, TShiftState Shift) override;
    void Change() override;
    void Edited() override;
    void DoExit(QWidget* NewFocus) override;
    void DblClick() override;
    // The clipboard's text replaces the selection and goes into the cell.
    void PasteFromClipboard() override;

private:
    void gridButtonClick();
    TZurIrovodUdav* FGrid;
    bool FStopEditAfterClick = false;
    // The lookup completion may run after this key (not after Backspace or Delete).
    bool WorkMode = true;
    // The caret position when the last key went down.
    int FSelKeyDown = 0;
};

class TGridUnitEditBtn : public TAsgUnitEditBtn {
    Q_OBJECT
public:
    explicit TGridUnitEditBtn(QWidget* AOwner);
    TZurIrovodUdav* Grid() const { return FGrid; }
    void ReCreate() { RecreateWnd(); }

protected:
    bool WantsKey(int Key, TShiftState Shift) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void DoExit(QWidget* NewFocus) override;

private:
    TZurIrovodUdav* FGrid;
};

// The grid's button editor: a push button filling the cell whose press asks the application for the value.
class TGridButton : public QPushButton {
    Q_OBJECT
public:
    explicit TGridButton(QWidget* AOwner);
    TZurIrovodUdav* Grid() const { return FGrid; }
    // Lays the button out and paints it anew; the caption stays.
    void ReCreate()
    {
        updateGeometry();
        update();
    }
    QString Text() const { return text(); }
    void SetText(const QString& Value) { setText(Value); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // The caption through the grid's ellipsis step, stored into the current cell.
    void takeValue();
    // Hides the button and gives the grid the focus (leaving edit mode).
    void putAway();
    TZurIrovodUdav* FGrid;
};
