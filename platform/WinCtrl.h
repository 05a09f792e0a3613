// A windowed control that paints its child controls onto another canvas.
#pragma once

#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <QWidget>

class TWinCtrl : public TControlT<QWidget> {
public:
    using TControlT<QWidget>::TControlT;
    // Paints the shown child controls, from First on in their stacking order (every one when First is none or
    // not a child), onto DC at their places in this control.
    void PaintCtrls(TCanvas& DC, QWidget* First);
};
