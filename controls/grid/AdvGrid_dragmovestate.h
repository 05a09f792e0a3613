// State of moving columns and rows by dragging their headers: the floating picture of the moved cells.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

// The picture of cells floating with the pointer while they are moved: a top-level window that never takes
// the focus or the mouse.
class TNoActiveForm : public QWidget {
public:
    TNoActiveForm(QWidget* AOwner, const QPixmap& Picture);
    const QPixmap& Picture() const { return FPicture; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap FPicture;
};

struct TGridDragMoveState {
    // Made at the first move step of a drag with DragDropSettings.ShowCells; gone at its end. Owned here
    // (its Qt parent, the grid, outlives the member).
    std::unique_ptr<TNoActiveForm> MoveForm;
    // The start-block-focus notification went out for this drag.
    bool FBlocking = false;
    // The header drag button was shown for this drag.
    bool FButtonShown = false;
    // A move of this press ended by moving a line or by cancel mode: its release never sorts.
    bool FMoveEnded = false;
};
