/*
 * Builds a fixed 360 by 120 notice window; the constructor only keeps the caption, because title
 * and controls are made later, in BuildControls.
 */
#include "app/UPending.h"

#include "app/UComon.h"
#include "controls/foundation/LbButton.h"

TPendingForm::TPendingForm(const QString& name, const QString& caption, QWidget* owner) : TForm(owner), caption_(caption)
{
    setObjectName(name);
}

void TPendingForm::BuildControls()
{
    const QString caption = caption_;
    SetCaption(SW_Code + QStringLiteral(" - ") + caption);
    SetClientSize(360, 120);
    L_Info = new TLabel(this);
    L_Info->move(16, 20);
    L_Info->SetCaption(QStringLiteral("This window is not available in this version."));
    auto* ok = new TLbButton(this);
    ok->SetBounds(130, 70, 100, 30);
    ok->SetStyle(bsEncarta);
    ok->SetColor(0xEDF7F8);
    ok->SetCaption(QStringLiteral("OK"));
    // OK answers mrCancel, so a caller sees a dialog that changed nothing.
    ok->SetModalResult(mrCancel);
}
