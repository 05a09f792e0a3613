// The older two-step Ethernet update wizard: check that the device answers at an address, then choose what
// to update. It is created and relabelled with the other windows but nothing opens it; its Update button
// starts nothing and writes nothing.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/IcmpClient.h"
#include "platform/StdCtrls.h"

#include <cstdint>
#include <functional>

class TFBootTCP : public TForm {
    Q_OBJECT
public:
    explicit TFBootTCP(QWidget* owner = nullptr);

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    // Step 1: the address and its echo check.
    FormPart<TPanel> P_Step1{this};
    FormPart<TLabel> L_IP_Address{this};
    FormPart<TEdit> E_IP1{this};
    FormPart<TEdit> E_IP2{this};
    FormPart<TEdit> E_IP3{this};
    FormPart<TEdit> E_IP4{this};
    FormPart<TLabel> Label2{this};
    FormPart<TLabel> Label3{this};
    FormPart<TLabel> Label4{this};
    FormPart<TLabel> L_Ping{this};
    FormPart<TLbButton> Btn_Ping{this};
    FormPart<TLabel> LPing{this};
    // Step 2: what to update.
    FormPart<TPanel> P_Step2{this};
    FormPart<TLabel> L_Options{this};
    FormPart<TCheckBox> CB_Firmware{this};
    FormPart<TCheckBox> CB_Read_Firm{this};
    FormPart<TCheckBox> CB_Conf{this};
    FormPart<TCheckBox> CB_Read_Conf{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_Cancel{this};
    FormPart<TLbButton> Btn_Update{this};
    FormPart<TLbButton> Btn_Next{this};
    FormPart<TIdIcmpClient> Ping{this};

    // The last echo: 0 nothing reported, 1 a reply carrying data, 2 a reply without data (the time-out).
    int ping_ = 0;
    // The last echo check found the device; editing the address undoes it.
    bool Esegui_Ping = false;

    void FormCreate(TObject* Sender);
    void Set_Lang();
    // Dotted text split into four trimmed parts, each 0..255.
    static bool Valid_IP(const QString& text, QString& p1, QString& p2, QString& p3, QString& p4);
    void KeyPress(TObject* Sender, QChar& Key);
    void PingReply(TObject* Sender, const TReplyStatus& Status);
    void LbButton1Click(TObject* Sender);  // Btn_Ping: the echo check
    void LbButton2Click(TObject* Sender);  // Btn_Next
    void LbButton4Click(TObject* Sender);  // Btn_Update
    // The four octet texts joined by ".".
    QString Host_Text() const;

    // The clock of the echo check: milliseconds, and a pause that lets window messages through. Tests drive
    // a clock of their own.
    std::function<std::uint32_t()> Tick;
    std::function<void(int)> Sleep_And_Process;

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
};
