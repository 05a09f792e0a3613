// The check-box in-place editor of the grid (editor kind edCheckBox): a plain check box over the cell that
// toggles once per press or Space and hands navigation keys back to its grid.
#pragma once

#include "platform/EditCtrls.h"

class TZurIrovodUdav;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

class TGridCheckBox : public TCheckBox {
public:
    // The grid owns the editor (it is its parent) and is the grid its keys go back to.
    explicit TGridCheckBox(TZurIrovodUdav& AOwner);

    TZurIrovodUdav& Grid() const { return FGrid; }
    // Qt widgets have no system window to create again: the editor repaints in its current state.
    void ReCreate();
    // Space toggles; Enter, Page Up, Page Down, End and the arrows close the editor and give the focus back
    // to the grid (Up and Down then move there as in the grid); other keys are the check box's.
    virtual void KeyDown(int& Key, Qt::KeyboardModifiers Shift);

protected:
    // Leaving the editor closes it.
    virtual void DoExit();
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // A press toggles at once; the release does not toggle again.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TZurIrovodUdav& FGrid;
};
