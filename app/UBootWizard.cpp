// The older update wizards' shared step panel.
#include "app/UBootWizard.h"

#include <QFrame>

namespace bootwizard {

TPanel* stepPanel(QWidget* form, const QString& name)
{
    auto* p = new TPanel(form);
    p->setObjectName(name);
    p->SetBounds(0, kTitleHeight, kWidth, kHeight - kTitleHeight - kButtonHeight);
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

}  // namespace bootwizard
