// The class library's edit shapes that the grid's cell editors derive from: the masked edit, the string grid's
// in-place edit and the owner-drawn combo box, over Qt's line edit and combo box.
//
// Key handling runs through overridable steps in the class library's order, so a descendant can act where the
// class library lets it: a key press runs the key-down message step (WMKeyDown), then the key-down step
// (KeyDown, which fires OnKeyDown); when the key produced a character, the character message step (WMChar) and
// the key-press step (KeyPress, which fires OnKeyPress) follow; what is left reaches Qt's own handling. A
// release runs the key-up step (KeyUp, which fires OnKeyUp) and then the key-up message step (WMKeyUp). A step
// that sets the key to 0 swallows it: no later step and no Qt handling sees it, and the key never travels on to
// the parent widget (Qt would hand an ignored key to the grid under the editor).
//
// Every Qt signal and event reaches these steps through the one event guard (platform/EventGuard.h).
#pragma once

#include "platform/Controls.h"
#include "platform/EditCtrls.h"
#include "platform/Graphics.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TStringGrid;

// The shift state of the key and mouse steps.
using TShiftState = Qt::KeyboardModifiers;
// Key is the Qt key code; setting it to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
// TKeyPressEvent (platform/EditCtrls.h): the typed character is 13 for Enter, 27 for Esc, 9 for Tab, 8 for
// Backspace.

// The character a key press types, in the class library's terms: Enter 13, Tab 9, Esc 27, Backspace 8; the
// event's text otherwise; 0 when the key types nothing.
QChar KeyEventChar(int Key, const QString& Text);

// The masked edit: a one-line edit whose text may follow an edit mask. Mask characters are the class
// library's ("0" digit, "9" optional digit, "L"/"l" letter, "A"/"a" letter or digit, "C"/"c" any character,
// ">" "<" case, "\" literal; sections "mask;keep literals;blank"), translated to Qt's input mask.
class TCustomMaskEdit : public TControlT<QLineEdit> {
    Q_OBJECT
public:
    explicit TCustomMaskEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    // Sets the text; OnChange fires when it differs (as for every change of the text).
    void SetText(const QString& Value);
    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& Value);
    // The most characters the edit takes; 0 or less: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    QString SelText() const { return selectedText(); }
    void SelectAll() { selectAll(); }
    // No selection, the caret where it is.
    void Deselect();
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    void SetFont(const TFont& Value);
    void SetAlignment(TAlignment Value);
    // bsSingle (the default) frames the edit, bsNone leaves it bare. A change lays the edit out anew.
    TBorderStyle BorderStyle() const { return hasFrame() ? bsSingle : bsNone; }
    void SetBorderStyle(TBorderStyle Value);
    // The border's 3-D look (the default); off, the border is one flat line in the window-frame colour. A
    // change lays the edit out anew.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);
    // The client area lies inside the border: two pixels in from the edges with the 3-D edge, one with the flat
    // line, none without border. Children sit in the edit's own coordinates, so a descendant that places them
    // in client terms adds this.
    int clientEdge() const;
    int ClientWidth() const { return std::max(0, width() - 2 * clientEdge()); }
    int ClientHeight() const { return std::max(0, height() - 2 * clientEdge()); }
    bool PasswordMode() const { return echoMode() == QLineEdit::Password; }
    void SetPasswordChar(QChar Value);
    // Sounds the platform's default beep (refused characters).
    static void MessageBeep();
    // Number of beeps since the start (tests read it: the platform's beep is not observable).
    static int BeepCount();

    TNotifyEvent OnChange;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Types Key as the edit's own handling would (replacing the selection; Backspace deletes), without any step.
    virtual void DefaultChar(QChar Key);
    // Runs the character steps for Key as if it had been typed (the character message of the platform).
    void PostChar(QChar Key);

protected:
    virtual void WMKeyDown(int& /*Key*/, TShiftState /*Shift*/) {}
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void WMChar(QChar& /*Key*/, TShiftState /*Shift*/, bool /*Keypad*/) {}
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(int& Key, TShiftState Shift);
    virtual void WMKeyUp(int& /*Key*/, TShiftState /*Shift*/) {}
    // After every change of the text, typed or set: fires OnChange.
    virtual void Change();
    // After a change of the text by the user (typing, deleting, cutting, pasting), not by the program.
    virtual void Edited() {}
    // The edit got the focus / lost it to NewFocus (nullptr: to no widget of this program).
    virtual void DoEnter(Qt::FocusReason Reason);
    virtual void DoExit(QWidget* NewFocus);
    virtual void DblClick();
    // The clipboard keys (Ctrl+V, Shift+Insert; Ctrl+X, Shift+Delete; Ctrl+C, Ctrl+Insert).
    virtual void PasteFromClipboard() { paste(); }
    virtual void CutToClipboard() { cut(); }
    virtual void CopyToClipboard() { copy(); }
    // Keys the edit takes for itself that would otherwise move the focus (Tab, Shift+Tab).
    virtual bool WantsKey(int /*Key*/, TShiftState /*Shift*/) { return false; }
    // The class library makes the edit's window anew for another border or 3-D look; a descendant that lays
    // itself out when its window is made does that again here.
    virtual void RecreateWnd() { update(); }
    // The edit's own handling of a key that no step swallowed (caret moves, deleting, typing).
    virtual void EditKey(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    // For the edits that carry a button at their right edge (spin, edit-button), in client terms: with
    // new-style controls and the 3-D look the button sits at (width - its width - k, 0), height - k high, k 1
    // without border and 5 with; otherwise at (width - its width, 1), height - 3 high. Like the platform's
    // child windows it shows only within the client area.
    void placeEdgeButton(QWidget* Button);
    // The formatting rectangle, in client terms (Right and Bottom as the platform's rectangle edges): the text
    // is laid out inside it.
    void setFormattingRect(int Left, int Top, int Right, int Bottom);

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The character steps and the default typing for one character; false when a step swallowed it.
    void charSteps(QChar ch, TShiftState Shift, bool Keypad, QKeyEvent* Original);
    QString editMask_;
    int maxLength_ = 0;
    TColor color_ = clWindow;
    bool ctl3D_ = true;
};

namespace platform {
// The least height an edit gives a line of text in Font: the font's text height plus a quarter of the smaller
// of that and the system font's text height.
int EditTextMinHeight(const QFont& Font);
}  // namespace platform

// The string grid's in-place edit: created by the grid's CreateEditor, owned by the grid (a child widget), placed
// over the current cell by the grid. Its key-down step hands the navigation keys to the grid (Up, Down, Page Up,
// Page Down, Esc, Tab; Left, Right, Home and End at the edge of the text) and its key-press step asks the grid's
// key-press step first (Enter there closes or moves the editor).
class TInplaceEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TStringGrid* Grid);
    TStringGrid* Grid() const { return grid_; }

    // Loads the text, edit mask and length limit of the grid's current cell (the grid's edit-text, edit-mask and
    // edit-limit queries).
    virtual void UpdateContents();
    // Places the editor over R (client coordinates of the grid), shows it and, when the grid has the focus, gives
    // it the focus. An empty R hides it.
    void Move(const TRect& R);
    // Hides the editor; when it had the focus, the grid takes it first.
    void Hide();

    // The multi-line edit: line breaks (CR LF) are typed and shown, and with WrapLines the lines wrap at the
    // right edge of the formatting rectangle. A text that holds a line break is shown in lines also without
    // it. A password edit is always one line.
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    bool WrapLines() const { return wrapLines_; }
    void SetWrapLines(bool Value);
    // The text is laid out in lines (multi-line, or a line break in the text) rather than shown as one line.
    bool LinesShown() const;
    // The formatting rectangle in editor coordinates (where the laid-out lines go).
    void SetFormatRect(const QRect& Value);
    // The lines as laid out, and the line (0-based) of the character at Index; one line when not laid out.
    int LineCount() const;
    int LineFromChar(int Index) const;
    // The character nearest to P (editor coordinates), and the top-left point of the character at Index.
    int CharFromPos(const QPoint& P) const;
    QPoint PosFromChar(int Index) const;
    // Moves the caret one line up (Dir < 0) or down, keeping its x as near as it can; Extend selects.
    void MoveCaretLine(int Dir, bool Extend);
    // Types a line break (CR LF) where the caret is, replacing the selection.
    void InsertLineBreak();
    void DefaultChar(QChar Key) override;

protected:
    // Called after the editor was placed (the class library's bounds-change step).
    virtual void BoundsChanged() {}
    void KeyDown(int& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void EditKey(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    struct Para;
    // The paragraphs of the text (split at its line breaks), laid out in the formatting rectangle's width.
    std::vector<Para> layoutParas() const;
    // The vertical scroll that keeps the caret's line inside the formatting rectangle.
    void scrollToCaret(const std::vector<Para>& paras);
    QPointF origin() const;
    TStringGrid* grid_;
    bool multiLine_ = false;
    bool wrapLines_ = false;
    QRect formatRect_;
    int scrollY_ = 0;
    int scrollX_ = 0;
    int anchor_ = -1;
};

// The platform's owner-drawn combo box: items with objects, the two styles, the dropped-down state and the
// notifications of the platform combo (selection changed, edit text changed, dropped down, closed up), each an
// overridable step. Keys run through the same steps as the masked edit; the wheel through MouseWheel. The styles
// are the edit box's (TComboBoxStyle, platform/EditCtrls.h): csDropDown with an edit field, csDropDownList
// choosing from the list only.

class TCustomComboBox : public TControlT<QComboBox> {
    Q_OBJECT
public:
    explicit TCustomComboBox(QWidget* parent = nullptr);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle Value);
    QStringList Items() const;
    // Replaces the items (no object, nothing selected, no notification).
    void SetItems(const QStringList& Value);
    int ItemCount() const { return count(); }
    int AddItem(const QString& S, TObject* AObject = nullptr);
    void DeleteItem(int Index);
    void ClearItems();
    int IndexOfItem(const QString& S) const;
    QString ItemText(int Index) const { return Index >= 0 && Index < count() ? itemText(Index) : QString(); }
    TObject* ItemObject(int Index) const;
    int ItemIndex() const { return currentIndex(); }
    // An index outside the items clears the selection; no notification.
    void SetItemIndex(int Value);
    // The edit field's text (edit styles), or the selected item's text.
    QString Text() const { return currentText(); }
    // Edit styles: the edit field's text; list styles: selects the item equal to Value (none when absent).
    void SetText(const QString& Value);
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int Value) { setMaxVisibleItems(Value > 0 ? Value : 1); }
    bool DroppedDown() const { return dropped_; }
    void SetDroppedDown(bool Value);
    // Width of the open list (at least the combo's width); 0: the combo's width.
    int DroppedWidth() const { return droppedWidth_; }
    void SetDroppedWidth(int Value);
    // The most characters the edit field takes (0: no limit).
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    // The height of one list item, and of the edit field (index -1), as the platform's item-height message.
    int ItemHeight(int Index = 0) const;
    void SetEditHeight(int Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    void SetFont(const TFont& Value);
    // The edit field of the edit styles (nullptr for the list styles).
    QLineEdit* EditField() const { return lineEdit(); }
    // Runs the character steps for Key as if it had been typed.
    void PostChar(QChar Key);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    virtual void WMKeyDown(int& /*Key*/, TShiftState /*Shift*/) {}
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(int& Key, TShiftState Shift);
    // The edit field's text was changed by the user: fires OnChange.
    virtual void Change();
    // The platform's edit-change notification, after Change.
    virtual void EditChanged() {}
    // The user chose another item (the platform's selection-change notification): fires OnSelect.
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DoEnter(Qt::FocusReason Reason);
    virtual void DoExit(QWidget* NewFocus);
    // One wheel turn (Delta < 0: towards the user); true when the turn was used (Qt's handling is skipped).
    virtual bool MouseWheel(int /*Delta*/, TShiftState /*Shift*/) { return false; }
    virtual bool WantsKey(int /*Key*/, TShiftState /*Shift*/) { return false; }
    // Paints over the platform's painting (borders, the button); called after every paint.
    virtual void PaintOver(QPainter& /*p*/) {}

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showPopup() override;
    void hidePopup() override;

private:
    void charSteps(QChar ch, TShiftState Shift, QKeyEvent* Original);
    TComboBoxStyle style_ = csDropDown;
    bool quiet_ = false;
    bool dropped_ = false;
    int droppedWidth_ = 0;
    int maxLength_ = 0;
    int editHeight_ = 0;
    TColor color_ = clWindow;
};
