// The check-box in-place editor: toggling, navigation keys back to the grid, closing on exit.
#include "controls/grid_edit/GridCheckBox.h"

#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// Check-box editor that sits over a grid cell. Its handlers turn keys and left clicks into
// toggles, or close the edit through the grid. KeyDown decides and sets Key to 0 for what it
// consumed; keyPressEvent reads that 0 as a reason not to call the base class. Losing the focus
// also closes the edit, through DoExit.
TGridCheckBox::TGridCheckBox(TZurIrovodUdav& AOwner) : TCheckBox(&AOwner), FGrid(AOwner) {}

void TGridCheckBox::ReCreate()
{
    updateGeometry();
    update();
}

void TGridCheckBox::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    switch (Key) {
    case Qt::Key_Space:
        SetChecked(!Checked());
        Key = 0;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Key is cleared before the grid is called, so the code is kept in a copy for the tests
        // below.
        const int key = Key;
        Key = 0;
        FGrid.HideInplaceEdit();
        FGrid.SetFocus();
        // Enter moves on as the grid's navigation says (AdvanceOnEnter).
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            FGrid.AdvanceCell(FGrid.Col(), FGrid.Row(), false, false, true, false, false);
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The grid's KeyDown takes its key by reference; this copy keeps its changes away from
            // Key, which stays 0.
            int k = key;
            FGrid.KeyDown(k, Shift);
        }
        return;
    }
    default:
        return;
    }
}

void TGridCheckBox::DoExit()
{
    FGrid.HideInplaceEdit();
}

void TGridCheckBox::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    // When Guarded reports failure the key counts as consumed, so the base check box does not act
    // on it as well.
    if (!platform::Guarded([&] { KeyDown(key, e->modifiers()); })) key = 0;
    if (key == 0) {
        e->accept();
        return;
    }
    TCheckBox::keyPressEvent(e);
}

void TGridCheckBox::keyReleaseEvent(QKeyEvent* e)
{
    // The press of Space toggled already.
    if (e->key() == Qt::Key_Space) {
        e->accept();
        return;
    }
    TCheckBox::keyReleaseEvent(e);
}

void TGridCheckBox::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        TCheckBox::mousePressEvent(e);
        return;
    }
    // The toggle comes before the focus change.
    platform::Guarded([this] { SetChecked(!Checked()); });
    setFocus(Qt::MouseFocusReason);
    e->accept();
}

void TGridCheckBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    TCheckBox::mouseReleaseEvent(e);
}

void TGridCheckBox::focusOutEvent(QFocusEvent* e)
{
    platform::Guarded([this] { DoExit(); });
    TCheckBox::focusOutEvent(e);
}
