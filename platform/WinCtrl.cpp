// Painting a control's children onto another canvas.
#include "platform/WinCtrl.h"

void TWinCtrl::PaintCtrls(TCanvas& DC, QWidget* First)
{
    bool from = !First || First->parentWidget() != this;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Child windows such as dialogs are placed on the screen, not inside this control.
        if (!w || w->isWindow()) continue;
        // Tested before the hidden check, so a hidden First still starts the run.
        if (w == First) from = true;
        if (!from || w->isHidden()) continue;
        TBitmap shot;
        shot.LoadFromImage(w->grab().toImage());
        DC.Draw(w->x(), w->y(), shot);
    }
}
