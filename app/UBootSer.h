// The older two-step serial update wizard: pick the port, then choose what to update. It is created and
// relabelled with the other windows but nothing opens it; its Update button starts nothing and writes nothing.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TFBootSer : public TForm {
    Q_OBJECT
public:
    explicit TFBootSer(QWidget* owner = nullptr);

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    // Step 1: the instructions and the port.
    FormPart<TPanel> P_Step1{this};
    FormPart<TLabel> L_Steps1{this};
    FormPart<TLabel> L_Steps2{this};
    FormPart<TLabel> L_Steps3{this};
    FormPart<TLabel> L_Steps4{this};
    FormPart<TLabel> L_Steps5{this};
    FormPart<TComboBox> CB_Com{this};
    FormPart<TLbButton> Btn_COM_List{this};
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

    // The kernel's tty class folder the port probe reads; tests point it at a folder of their own.
    QString Tty_Class_Dir = QStringLiteral("/sys/class/tty");

    void FormCreate(TObject* Sender);
    void Set_Lang();
    // The numbers of the serial ports that exist, ascending (port n is "COMn").
    QList<int> EnumPorts() const;
    void update_ComPort();
    void Btn_COM_ListClick(TObject* Sender);
    void Btn_NextClick(TObject* Sender);
    void Btn_UpdateClick(TObject* Sender);

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
};
