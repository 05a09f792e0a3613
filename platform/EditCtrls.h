// Edit boxes, check boxes, combo boxes, list boxes and group boxes with the class library's shapes.
//
// Which changes raise events follows the class library, because the windows rely on it to track edits:
// an edit's OnChange fires for every change of its text, typed or set by code; a check box's OnClick
// fires whenever Checked changes, by a click or by code; a combo box's OnChange and a list box's OnClick
// fire only for a choice the user made, never when the program sets ItemIndex or the items.
#pragma once

#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

// The key handler of a control: Key is the typed character (13 for Enter); setting it to 0 swallows the
// key, setting another character types that one instead.
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;

class TEdit : public TControlT<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);
    // The most an edit box holds, as the platform's edit boxes do by default: laying out a value far
    // beyond it (a damaged file) would take seconds and gigabytes. Longer texts are cut there.
    static constexpr int MaxTextLength = 32767;
    QString Text() const { return text(); }
    // Sets the text (cut at MaxTextLength) and raises OnChange when it differs.
    void SetText(const QString& t);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool r) { setReadOnly(r); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }
    // True when the control and every parent up to its window is visible (or would be when the window
    // is shown) and enabled.
    bool CanFocus() const;

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The focus that comes by Tab, Backtab, a shortcut or from the program selects the whole text, so what
    // is typed next replaces it; a click, or the window becoming active again, leaves the caret as it is.
    void focusInEvent(QFocusEvent* e) override;
};

class TCheckBox : public TControlT<QCheckBox> {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    // Raises OnClick when the state changes, as a click would.
    void SetChecked(bool c) { setChecked(c); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }

    TNotifyEvent OnClick;
};

class TRadioButton : public TControlT<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c) { setChecked(c); }

    TNotifyEvent OnClick;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControlT<QComboBox> {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    // Also makes the box editable for csDropDown.
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    QStringList Items() const;
    // Replaces the items; the selection is cleared, and no event fires.
    void SetItems(const QStringList& items);
    int ItemIndex() const { return currentIndex(); }
    // An index outside the items clears the selection, as the class library's combo box does; no event.
    void SetItemIndex(int i);
    // The selected item's text (csDropDownList), or the typed text (csDropDown).
    QString Text() const { return currentText(); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool e) { setEnabled(e); }

    TNotifyEvent OnChange;

private:
    TComboBoxStyle style_ = csDropDown;
    bool quiet_ = false;
};

class TListBox : public TControlT<QListWidget> {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);
    QStringList Items() const;
    // Replaces the items; nothing is selected afterwards, and no event fires.
    void SetItems(const QStringList& items);
    int Count() const { return count(); }
    // The selected entry, -1 when none is: Ctrl+click deselects the entry and leaves it current.
    int ItemIndex() const;
    // An index outside the items clears the selection; no event.
    void SetItemIndex(int i);
    bool Sorted() const { return isSortingEnabled(); }
    void SetSorted(bool s) { setSortingEnabled(s); }
    // Tab characters of the items jump to stops every TabWidth dialog units (quarters of the font's average
    // character width), counted from the start of the item's text; 0 leaves tabs as they are.
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int Value);
    // The distance of the tab stops in pixels, 0 without tab stops.
    int TabStopPixels() const;

    // A click on an entry or a selection the user moved with the keys.
    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool quiet_ = false;
    bool clickPending_ = false;  // a press that did not move the selection still clicks on release
    int tabWidth_ = 0;
};

// A list box whose entries carry check marks. OnClickCheck fires when the user changes a mark (a click on
// the box or Space), never when the program sets the items or a mark.
class TCheckListBox : public TListBox {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);
    // Replaces the items, all unchecked; no event.
    void SetItems(const QStringList& items);
    // An index outside the items reads false and sets nothing.
    bool Checked(int i) const;
    void SetChecked(int i, bool Value);

    TNotifyEvent OnClickCheck;

private:
    bool quietChecks_ = false;
};

// Drawn as the class library draws it: an etched frame whose top line runs through the middle of the
// caption, the caption (blanks included) at the left on the window colour. Children are placed freely.
class TGroupBox : public TControlT<QGroupBox> {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void SetCaption(const QString& c);

protected:
    void paintEvent(QPaintEvent* e) override;
};
