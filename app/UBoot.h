// The update window: what to write into the converter and how to reach it (a serial port, or the
// Ethernet address checked by ICMP echo), then the outside update program, started and awaited.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/IcmpClient.h"
#include "platform/StdCtrls.h"
#include "platform/XMLDoc.h"

#include <cstdint>
#include <functional>

class TFBoot : public TForm {
    Q_OBJECT
public:
    explicit TFBoot(QWidget* owner = nullptr);

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_Button;
    TLbButton* Btn_Cancel;
    TLbButton* Btn_Update;
    TPanel* P_IP_Address;
    TLabel* L_IP_Address;
    TEdit* E_IP1;
    TEdit* E_IP2;
    TEdit* E_IP3;
    TEdit* E_IP4;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TPanel* P_Options;
    TLabel* L_Update_Option;
    TComboBox* CB_Update_Options;
    TCheckBox* CB_Update_Option_Read_Back;
    TPanel* P_Serial;
    TLabel* L_COM_Port;
    TComboBox* CB_COM_Port;
    TLbButton* Btn_COM_List;
    // The device-search panel: labelled, never shown, no behaviour (its device list is not built).
    TPanel* P_Eth_Search;
    TLabel* L_List_Device;
    TLbButton* Btn_Search;
    TCheckBox* CB_Find_All_Devices;
    TIdIcmpClient* Ping;
    TXMLDocument XML1;

    // 0 serial, 1 Ethernet; set before the window is shown.
    int Form_Type = 0;
    // The last echo: 0 nothing reported yet, 1 a reply carrying data, 2 the time-out.
    int ping_res = 0;

    void Set_Lang();
    void Btn_UpdateClick(TObject* Sender);
    bool Send_Ping();
    void PingReply(TObject* Sender, const TReplyStatus& Status);
    // Writes Ethernet_Update.xml beside the program; false after an error box when it could not be written.
    bool Compile_XML_Parameter();
    // text followed by the four option tokens of the chosen update and read-back choice.
    QString Update_Options(const QString& text) const;
    void update_ComPort();
    void Btn_COM_ListClick(TObject* Sender);
    void KeyPress(TObject* Sender, QChar& Key);

    // The parameter text of the serial update program.
    QString Serial_Command_Line() const;
    // The four address boxes as one dotted address when each holds a number 0..255 (blanks around it
    // allowed), in plain decimal; empty otherwise.
    QString Typed_IP_Address() const;
    // True while the echo check runs: the buttons and inputs are disabled and the window does not close.
    bool Checking() const { return checking_; }

    // The clock of the echo check: milliseconds, and a pause that lets window messages through. Tests drive
    // a clock of their own.
    std::function<std::uint32_t()> Tick;
    std::function<void(int)> Sleep_And_Process;

protected:
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;

private:
    void placePanels(const QList<TPanel*>& shown);
    bool checking_ = false;
};
