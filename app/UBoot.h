// The update window: what to write into the converter and how to reach it (a serial port, or the
// Ethernet address checked by ICMP echo), then the outside update program, started and awaited.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/IcmpClient.h"
#include "platform/StdCtrls.h"
#include "platform/XMLDoc.h"

#include <QPointer>

#include <cstdint>
#include <functional>

class TFBoot : public TForm {
    Q_OBJECT
public:
    explicit TFBoot(QWidget* owner = nullptr);

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_Cancel{this};
    FormPart<TLbButton> Btn_Update{this};
    FormPart<TPanel> P_IP_Address{this};
    FormPart<TLabel> L_IP_Address{this};
    FormPart<TEdit> E_IP1{this};
    FormPart<TEdit> E_IP2{this};
    FormPart<TEdit> E_IP3{this};
    FormPart<TEdit> E_IP4{this};
    FormPart<TLabel> Label2{this};
    FormPart<TLabel> Label3{this};
    FormPart<TLabel> Label4{this};
    FormPart<TPanel> P_Options{this};
    FormPart<TLabel> L_Update_Option{this};
    FormPart<TComboBox> CB_Update_Options{this};
    FormPart<TCheckBox> CB_Update_Option_Read_Back{this};
    FormPart<TPanel> P_Serial{this};
    FormPart<TLabel> L_COM_Port{this};
    FormPart<TComboBox> CB_COM_Port{this};
    FormPart<TLbButton> Btn_COM_List{this};
    // The device-search panel: labelled, never shown, no behaviour (its device list is not built).
    FormPart<TPanel> P_Eth_Search{this};
    FormPart<TLabel> L_List_Device{this};
    FormPart<TLbButton> Btn_Search{this};
    FormPart<TCheckBox> CB_Find_All_Devices{this};
    FormPart<TIdIcmpClient> Ping{this};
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

    // The arguments of the serial update program: "\\.\" and the port, the four option tokens, the
    // firmware file and the configuration's bin folder (with its trailing separator). They are handed over
    // as a list, so no character of a path (a quote, a blank, a line break) can split or join them.
    QStringList Serial_Arguments() const;
    // The same as one parameter text, the last two quoted, as the update program's command line reads.
    QString Serial_Command_Line() const;
    // The four address boxes as one dotted address when each holds a number 0..255 and nothing else, in
    // plain decimal ("010" is 10); empty otherwise.
    QString Typed_IP_Address() const;
    // True while the echo check runs: the buttons and inputs are disabled and the window does not close.
    bool Checking() const { return checking_; }

    // The clock of the echo check: milliseconds, and a pause that lets window messages through. Tests drive
    // a clock of their own.
    std::function<std::uint32_t()> Tick;
    std::function<void(int)> Sleep_And_Process;

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void FormActivate(TObject* Sender) override;

private:
    // Focuses C now and again once the window is up: a focus given while it is still hidden does not hold.
    void focusOnShow(QWidget* C);
    QPointer<QWidget> showFocus_;
    void placePanels(const QList<TPanel*>& shown);
    void orderTabs(const QList<QWidget*>& panels);
    // Starts the update program beside this one; an error box names it when it cannot be started.
    void startUpdateProgram(const QString& name, const QStringList& arguments);
    bool checking_ = false;
};
