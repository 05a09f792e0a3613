// Shared by the editing tests: a grid in a shown, active window, editing on, with an edit box beside it that
// can take the focus away from the grid's editors.
#pragma once

#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

// Switches editing on, puts the edit box at the grid's right, shows the window and gives the grid the focus.
inline void ShowForEditing(QWidget& Win, TZurIrovodUdav& Grid, QLineEdit*& Other)
{
    Grids::TGridOptions o = Grid.Options();
    o.Include(Grids::goEditing);
    Grid.SetOptions(o);
    Other = new QLineEdit(&Win);
    Other->setGeometry(540, 10, 120, 24);
    Win.show();
    Win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Win));
    Grid.SetFocus();
}
