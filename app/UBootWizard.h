// What the two older update wizards share: their size, the step panels, the options step (four ticked check
// boxes under a label, hidden until the wizard reaches it) and the button row.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"

namespace bootwizard {

constexpr int kWidth = 350;
constexpr int kHeight = 233;
constexpr int kTitleHeight = 52;
constexpr int kButtonHeight = 50;

TPanel* stepPanel(QWidget* form, const QString& name);

// W holds P_Step2, L_Options, CB_Firmware, CB_Read_Firm, CB_Conf and CB_Read_Conf.
template <class W>
void buildOptionsStep(W* w)
{
    w->P_Step2 = stepPanel(w, QStringLiteral("P_Step2"));
    w->L_Options = dialoglook::label(w->P_Step2, QStringLiteral("L_Options"), 30, 8);
    const auto option = [&](const char* name, int top) {
        auto* c = new TCheckBox(w->P_Step2);
        c->setObjectName(QString::fromLatin1(name));
        c->SetBounds(30, top, 300, 20);
        c->SetChecked(true);
        return c;
    };
    w->CB_Firmware = option("CB_Firmware", 28);
    w->CB_Read_Firm = option("CB_Read_Firm", 50);
    w->CB_Conf = option("CB_Conf", 72);
    w->CB_Read_Conf = option("CB_Read_Conf", 94);
    w->P_Step2->SetVisible(false);
}

// W holds P_Button, Btn_Cancel (closes with mrCancel), Btn_Update and Btn_Next.
template <class W>
void buildButtons(W* w, TNotifyEvent onUpdate, TNotifyEvent onNext)
{
    w->P_Button = dialoglook::buttonPanel(w, kHeight - kButtonHeight, kWidth);
    w->Btn_Cancel = dialoglook::button(w->P_Button, QStringLiteral("Btn_Cancel"), 10, 11, 100, 28);
    w->Btn_Cancel->SetModalResult(mrCancel);
    w->Btn_Update = dialoglook::button(w->P_Button, QStringLiteral("Btn_Update"), 125, 11, 100, 28);
    w->Btn_Update->OnClick = std::move(onUpdate);
    w->Btn_Next = dialoglook::button(w->P_Button, QStringLiteral("Btn_Next"), 240, 11, 100, 28);
    w->Btn_Next->OnClick = std::move(onNext);
}

}  // namespace bootwizard
