// The grid's text in-place editor TAdvInplaceEdit, its combo editor TGridCombo and the
// size-while-typing settings. Both editors keep a reference FGrid to their owner grid and hand keys, focus and
// changes back to it; the grid owns them (child widgets).
#pragma once

#include "controls/grid_edit/AsgCombo.h"
#include "platform/Property.h"
#include "platform/InplaceCtrls.h"

#include <cstdint>

class TZurIrovodUdav;

// The grid's published SizeWhileTyping: the row grows with the typed text (Height), the column widens (Width).
class TSizeWhileTyping : public TObject {
public:
    PROPERTY(bool, Height, FHeight)
    PROPERTY(bool, Width, FWidth)

private:
    bool FHeight = false;
    bool FWidth = false;
};

class TAdvInplaceEdit : public TInplaceEdit {
    Q_OBJECT
public:
    // The owner is the grid (AOwner must be a TZurIrovodUdav).
    explicit TAdvInplaceEdit(TZurIrovodUdav* AOwner);

    TZurIrovodUdav* Grid() const { return FGrid; }
    // The right-aligned flag: the grid sets it whenever it hands out the edit text.
    bool VAlign() const { return FValign; }
    void SetVAlign(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { FWordWrap = Value; }
    int LengthLimit() const { return FLengthLimit; }
    // The look-up completion step, run after every key-up.
    void DoChange();
    // The cell being edited (displayed column, row), set when the contents are loaded.
    int EditCol() const { return FColE; }
    int EditRow() const { return FRowE; }

    void UpdateContents() override;

protected:
    void BoundsChanged() override;
    void WMKeyDown(int& Key, TShiftState Shift) override;
    void KeyDown(int& Key, TShiftState Shift) override;
    void WMChar(QChar& Key, TShiftState Shift, bool Keypad) override;
    void KeyPress(QChar& Key) override;
    void KeyUp(int& Key, TShiftState Shift) override;
    void WMKeyUp(int& Key, TShiftState Shift) override;
    void Change() override;
    void DoEnter(Qt::FocusReason Reason) override;
    void DoExit(QWidget* NewFocus) override;
    void DblClick() override;
    void PasteFromClipboard() override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    bool WantsKey(int Key, TShiftState Shift) override;

private:
    // The text is restored after a refused validation: all selected (EditSelectAll) or the caret at the end.
    void selectAfterRefusal();

    int FSelKeyDown = 0;
    int FOldSelStart = 0;
    std::int16_t FLengthLimit = 0;
    bool FValign = false;
    bool FWordWrap = false;
    bool GotKey = false;
    bool FGotFocus = false;
    bool Workmode = true;
    TZurIrovodUdav* FGrid;
    int FColE = -1;
    int FRowE = -1;
    bool FAltBack = false;
    // The caret was at the end of the text when the key went down (the cursor walk to the right).
    bool FAtEndOnKeyDown = false;
};

class TGridCombo : public TAsgComboBox {
    Q_OBJECT
public:
    // The owner is the grid; any other owner is a cast error (platform::EInvalidCast).
    explicit TGridCombo(QWidget* AOwner);

    TZurIrovodUdav* Grid() const { return FGrid; }
    // The look-up completion, run after every key release.
    void DoChange();
    // Widens the drop-down list to its widest item.
    void SizeDropDownWidth();

    TNotifyEvent OnReturnKey;
    bool Forced = false;
    bool WorkMode = true;
    int ItemIdx = -1;
    bool ItemChange = false;

protected:
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void KeyUp(int& Key, TShiftState Shift) override;
    void Change() override;
    void EditChanged() override;
    void Select() override;
    void DropDown() override;
    void CloseUp() override;
    void DoEnter(Qt::FocusReason Reason) override;
    void DoExit(QWidget* NewFocus) override;
    bool MouseWheel(int Delta, TShiftState Shift) override;
    bool WantsKey(int Key, TShiftState Shift) override;

private:
    TZurIrovodUdav* FGrid;
};
