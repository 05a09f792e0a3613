// The editors of fixed (header) cells: an edit and a combo box the grid places over a fixed cell. Each keeps
// the cell it edits; leaving it validates and stores its text (StopEdit).
#pragma once

#include "platform/EditCtrls.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <type_traits>

class TZurIrovodUdav;

// Ends the grid's open fixed-cell edit: OnCellValidate may refuse the text (the editor then keeps the focus
// and false comes back); otherwise OnEditingDone fires, the text goes into the cell and the editor hides.
bool StopFixedCellEdit(TZurIrovodUdav* Grid, QWidget* Editor);

template <class Base>
class TFixedCellEditor : public Base {
public:
    // AParent is the grid itself, as a widget.
    TFixedCellEditor(TZurIrovodUdav* AOwner, QWidget* AParent) : Base(AParent), FGrid(AOwner)
    {
        this->hide();
    }
    bool StopEdit() { return StopFixedCellEdit(FGrid, this); }
    int Row() const { return FRow; }
    int Col() const { return FCol; }
    void SetRow(int Value) { FRow = Value; }
    void SetCol(int Value) { FCol = Value; }

protected:
    void showEvent(QShowEvent* e) override
    {
        Base::showEvent(e);
        // The combo's typed text sits in a field of its own, which sees the keys first.
        if constexpr (std::is_base_of_v<QComboBox, Base>)
            if (QLineEdit* field = this->lineEdit()) field->installEventFilter(this);
    }
    bool eventFilter(QObject* Watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && swallowed(static_cast<QKeyEvent*>(e))) return true;
        return Base::eventFilter(Watched, e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (swallowed(e)) return;
        Base::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        Base::focusOutEvent(e);
        // The focus going to a pop-up (the combo's own list), into the editor's own field or away from the
        // window keeps the edit open.
        const bool leaves = e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
        if (this->isVisible() && leaves && !this->isAncestorOf(QApplication::focusWidget())) StopEdit();
    }

private:
    // A typed Enter is no key here: it neither ends the edit nor reaches the grid, and the combo adds no item.
    static bool swallowed(QKeyEvent* e)
    {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        e->accept();
        return true;
    }
    TZurIrovodUdav* FGrid;
    int FRow = -1;
    int FCol = -1;
};

class TGridTransEdit : public TFixedCellEditor<TEdit> {
public:
    using TFixedCellEditor::TFixedCellEditor;
};

class TGridTransCombo : public TFixedCellEditor<TComboBox> {
public:
    using TFixedCellEditor::TFixedCellEditor;
};
