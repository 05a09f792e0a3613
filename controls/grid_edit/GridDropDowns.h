// The grid's drop-down editors: one wrapper over a drop-down control that makes it the in-place editor of its
// grid (it reports changes, claims the keys the grid needs, turns Enter, Esc, Tab and the cursor keys into the
// grid's commit, cancel and navigation steps, ends the edit when it loses the focus and puts the caret where
// the click was), and the wrappers of the drop-down kinds.
//
// A wrapper for another drop-down control is one line here,
//     class TGridXDropDown final : public TGridDropDown<TAdvXDropDown, TGridDropDownTraits{...}> { using TGridDropDown::TGridDropDown; };
// plus its entry in the grid's kind table (GridDropDowns.cpp: creation, filling from the cell, storing) and its
// accessor on the grid.
#pragma once

#include "controls/dropdown/AdvCalculatorDropdown.h"
#include "controls/dropdown/AdvColorPickerDropDown.h"
#include "controls/dropdown/AdvDetailDropDown.h"
#include "controls/dropdown/AdvDropDown.h"
#include "controls/dropdown/AdvImagePickerDropDown.h"
#include "controls/dropdown/AdvMemoDropDown.h"
#include "controls/dropdown/AdvMultiColumnDropDown.h"
#include "controls/dropdown/AdvTimePickerDropDown.h"
#include "controls/dropdown/AdvTrackBarDropDown.h"
#include "controls/grid_edit/AdvCustomGridDropDown.h"

#include "platform/ClassErrors_grid.h"
#include "platform/DateUtils.h"

class QEvent;
class QFocusEvent;
class QKeyEvent;
class TZurIrovodUdav;

// What sets the members of the family apart.
struct TGridDropDownTraits {
    // Enter and Esc are the editor's own, before the window's default and cancel buttons (Tab is claimed by
    // every member while the grid's EditorWantsTab holds).
    bool ClaimsEnterEsc = false;
    // A click that starts the edit puts the caret at the clicked character.
    bool CaretAtClick = false;
    // Enter first evaluates the pending calculation (the calculator).
    bool CalculatesOnEnter = false;
    // The colour picker's keys: Home is handled too, with the pop-up open only Tab, Enter and Esc are, and
    // only Enter commits (the arrows then go to the pop-up's colours).
    bool ColorKeys = false;
    // False clears the control's FocusDraw flag at creation.
    bool FocusDraw = true;
};

// The steps every wrapper shares, written once over the drop-down base class; the template below only binds
// them to the control's own steps.
class TGridDropDownEditor {
public:
    TGridDropDownEditor(const TGridDropDownEditor&) = delete;
    TGridDropDownEditor& operator=(const TGridDropDownEditor&) = delete;
    virtual ~TGridDropDownEditor() = default;

    // Cleared at the start of every key-down; nothing else reads it.
    bool Forced = false;
    // False after Backspace or Delete, true after any other key.
    bool WorkMode = true;

    // The owner grid.
    TZurIrovodUdav* OwnerGrid() const { return FGrid; }
    TAdvCustomDropDown& Control() const { return FSelf; }
    const TGridDropDownTraits& Traits() const { return FTraits; }
    // The want-special-key answer: Tab while the grid's EditorWantsTab holds, Enter and Esc for the members
    // that claim them.
    bool WantsSpecialKey(int Key) const;
    // While the grid fills the editor from a cell its changes are no user's: they do not reach the memo's store
    // into the cell (the grid's OnEditChange hears of them).
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }
    // Types a character into the editor as a key press would (the key that started the edit).
    void TypeChar(QChar Key);
    // The text a commit stores in the cell: the control's text, unless the kind stores its value otherwise.
    virtual QString EditorValue() const;

protected:
    // The owner must be a grid (platform::EInvalidCast otherwise).
    TGridDropDownEditor(TAdvCustomDropDown& Self, QWidget* AOwner, const TGridDropDownTraits& Traits);

    void editorKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // Whether editorKeyDown keeps the key; one it does not keep goes on to the control's own key handling.
    bool editorKeepsKey(int Key, Qt::KeyboardModifiers Shift) const;
    void editorKeyPress(QChar& Key);
    void editorKeyPressEvent(QKeyEvent* e);
    void editorChange();
    void editorFocusIn(QFocusEvent* e);
    void editorFocusOut(QFocusEvent* e);
    // True when the event was taken (a claimed Tab; the shortcut check of a claimed key).
    bool editorEvent(QEvent* e);

    // The control's own steps the shared ones go on to.
    virtual void inheritedKeyDown(int& Key, Qt::KeyboardModifiers Shift) = 0;
    virtual void calculate() {}

private:
    // Stores the editor's text in the current cell and validates it.
    bool storeAndValidate();
    // Shows a text that comes from the cell or the validation, not from the user.
    void reload(const QString& Value);

    TAdvCustomDropDown& FSelf;
    TZurIrovodUdav* FGrid;
    TGridDropDownTraits FTraits;
    bool FLoading = false;
};

template <class Base, TGridDropDownTraits T>
class TGridDropDown : public Base, public TGridDropDownEditor {
public:
    explicit TGridDropDown(QWidget* AOwner) : Base(AOwner), TGridDropDownEditor(*this, AOwner, T)
    {
        if (!T.FocusDraw) this->SetFocusDraw(false);
    }

    // The editor takes every key first, also those the drop-down's own window handler would eat; what it
    // hands on gets the drop-down's whole key handling. Enter in the open pop-up goes to the drop-down's
    // handler first, which takes a hot item before the editor commits.
    void HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
        if (FInheritedKeys || (enter && this->DroppedDown())) {
            Base::HandleWMKeyDown(Key, Shift);
            return;
        }
        // A picker whose closed list moves its selection before the key-down step does so here too, for a
        // key the editor keeps (the key-down step then stores it); a key it hands on reaches the drop-down's
        // own handler, which runs the list keys itself, so they run once a key.
        if constexpr (requires { this->ClosedListKeys(Key, Shift); })
            if (editorKeepsKey(Key, Shift)) this->ClosedListKeys(Key, Shift);
        editorKeyDown(Key, Shift);
    }
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        if (FInheritedKeys) Base::HandleKeyDown(Key, Shift);
        else editorKeyDown(Key, Shift);
    }
    void HandleChange() override
    {
        Base::HandleChange();
        editorChange();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override { editorKeyPressEvent(e); }
    void focusInEvent(QFocusEvent* e) override
    {
        Base::focusInEvent(e);
        editorFocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        editorFocusOut(e);
        Base::focusOutEvent(e);
    }
    bool event(QEvent* e) override { return editorEvent(e) || Base::event(e); }
    void inheritedKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        QPointer<QObject> alive(this);
        const bool was = FInheritedKeys;
        FInheritedKeys = true;
        Base::HandleWMKeyDown(Key, Shift);
        if (alive) FInheritedKeys = was;
    }
    void calculate() override
    {
        if constexpr (T.CalculatesOnEnter) this->CalcResult();
    }

private:
    // The drop-down's own key handling runs for a key the editor handed on.
    bool FInheritedKeys = false;
};

class TGridTrackbarDropDown final
    : public TGridDropDown<TAdvTrackBarDropDown, TGridDropDownTraits{.ClaimsEnterEsc = true, .CaretAtClick = true}> {
public:
    using TGridDropDown::TGridDropDown;
    // Empty: the position's changes reach the grid through the change step.
    void DoChange() {}
    // A cell's text the grid puts back (Escape over a cell that holds no number) is no entry of the user's:
    // it raises no conversion error, and the position stays.
    void HandleChange() override
    {
        if (!Loading()) return TGridDropDown::HandleChange();
        try {
            TAdvTrackBarDropDown::HandleChange();
        } catch (const platform::EConvertError&) {
        }
        editorChange();
    }
};

class TGridMemoDropDown final : public TGridDropDown<TAdvMemoDropDown, TGridDropDownTraits{.CaretAtClick = true}> {
public:
    using TGridDropDown::TGridDropDown;
    // The lines joined by CR LF: the edit shows every line ended by a line break, the cell takes none after
    // its last line.
    QString EditorValue() const override { return MemoText().join(QStringLiteral("\r\n")); }
};

class TGridCalculatorDropDown final
    : public TGridDropDown<TAdvCalculatorDropdown,
                           TGridDropDownTraits{.CaretAtClick = true, .CalculatesOnEnter = true}> {
public:
    using TGridDropDown::TGridDropDown;
};

class TGridTimepickerDropDown final
    : public TGridDropDown<TAdvTimePickerDropDown, TGridDropDownTraits{.FocusDraw = false}> {
public:
    using TGridDropDown::TGridDropDown;
};

class TGridDetailPickerDropDown final : public TGridDropDown<TAdvDetailDropDown, TGridDropDownTraits{}> {
public:
    using TGridDropDown::TGridDropDown;
};

class TGridImageDropDown final : public TGridDropDown<TAdvImagePickerDropDown, TGridDropDownTraits{}> {
public:
    using TGridDropDown::TGridDropDown;
};

class TGridGridDropDown final : public TGridDropDown<TAdvMultiColumnDropDown, TGridDropDownTraits{}> {
public:
    using TGridDropDown::TGridDropDown;
};

// The traits of the colour picker's wrapper.
inline constexpr TGridDropDownTraits ColorDropDownTraits{.ClaimsEnterEsc = true, .ColorKeys = true};

class TGridColorDropDown final : public TGridDropDown<TAdvColorPickerDropDown, ColorDropDownTraits> {
public:
    using TGridDropDown::TGridDropDown;
};

class TGridAdvGridDropDown final : public TGridDropDown<TCustomAdvGridDropDown, TGridDropDownTraits{}> {
public:
    using TGridDropDown::TGridDropDown;
    // The pop-up's embedded grid (the owner grid is OwnerGrid()); nullptr before it is made, another class of
    // grid is a cast error (platform::EInvalidCast).
    TZurIrovodUdav* Grid() const
    {
        QObject* g = GetDropDownGrid();
        auto* r = dynamic_cast<TZurIrovodUdav*>(g);
        if (g && !r) throw platform::EInvalidCast();
        return r;
    }
};
