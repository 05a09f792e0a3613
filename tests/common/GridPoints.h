// Where the mouse goes in grid tests: the centre of a displayed cell, and a move over the window as the
// windowing system reports it (so Qt itself sends enter, move and leave to the widget under it).
#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

template <class Grid>
QPoint CellCentre(const Grid& g, int c, int r)
{
    const auto R = g.CellRect(c, r);
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

inline void HoverWindow(QWidget& win, QPoint p)
{
    QTest::mouseMove(win.windowHandle(), p + QPoint(0, 1));
    QTest::mouseMove(win.windowHandle(), p);
}

}  // namespace testsupport
