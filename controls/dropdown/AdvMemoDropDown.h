// A drop-down that edits a multi-line text: the lines are edited in a memo in the pop-up, the edit shows
// a one-line digest of them (or, with the editor enabled, takes typed text as the whole value).
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "platform/EditCtrlsExtra.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>

class TAdvMemoDropDown : public TAdvCustomDropDown {
    Q_OBJECT
public:
    explicit TAdvMemoDropDown(QWidget* AOwner = nullptr);

    // The value, one entry a line.
    const QStringList& MemoText() const { return FMemoText; }
    void SetMemoText(const QStringList& Value);
    // The value as one text, lines ended by line breaks (the string list's Text).
    QString MemoTextText() const;
    void SetMemoTextText(const QString& Value);
    TMemo* Memo() const { return FMemo; }
    bool MemoReadOnly() const { return FMemoReadOnly; }
    void SetMemoReadOnly(bool Value);
    PROPERTY(TScrollStyle, MemoScrollBars, FMemoScrollBars)
    QMenu* MemoPopup() const { return FMemoPopup; }
    // A menu that is destroyed is forgotten (the memo goes back to its own menu).
    void SetMemoPopup(QMenu* Value);
    PROPERTY(bool, AutoDrop, FAutoDrop)
    TNotifyEvent OnMemoChange;

    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void DoHideDropDown(bool Cancelled) override;
    void AfterHideDropDown() override;
    void ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift) override;
    void ControlKeyPress(QChar& Key) override;
    void HandleChange() override;
    // Shows the value in the edit.
    void UpdateEditText();
    // The pop-up memo's change: fires OnMemoChange.
    void MemoChange();

protected:
    // With AutoDrop, entering the edit opens the pop-up.
    void HandleDoEnter() override;

private:
    void memoTextChanged();

    QPointer<QMenu> FMemoPopup;
    QMetaObject::Connection FMemoPopupGone;
    QStringList FMemoText;
    TMemo* FMemo = nullptr;
    TScrollStyle FMemoScrollBars = ssNone;
    bool FMemoReadOnly = false;
    bool FInternalUpdate = false;
    bool FAutoDrop = false;
    bool FMemoTextSilent = false;
};

namespace memodropdown {
// The lines of a text (CR LF, LF or CR end a line; a last line break adds no empty line).
QStringList SplitLines(const QString& Text);
}  // namespace memodropdown
