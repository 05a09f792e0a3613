// The new-configuration dialog: creates a configuration folder (with its bin folder) under PROJECTS.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TFNew_Project : public TForm {
    Q_OBJECT
public:
    explicit TFNew_Project(QWidget* owner = nullptr);

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* Label1;
    TEdit* E_New_Proj;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

    void FormCreate(TObject* Sender);
    void Set_Lang();
    void E_New_ProjKeyPress(TObject* Sender, QChar& Key);
    void Btn_OKClick(TObject* Sender);

protected:
    void FormShow(TObject* Sender) override;
};

