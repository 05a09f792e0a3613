// The new-configuration dialog: creates a configuration folder (with its bin folder) under PROJECTS.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

// The modal result becomes mrOk only after the folder was made and Project_Name and Project_Dir
// were set to it; a refused name shows a message and leaves the typed text for correction.
class TFNew_Project : public TForm {
    Q_OBJECT
public:
    explicit TFNew_Project(QWidget* owner = nullptr);

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TLabel> Label1{this};
    FormPart<TEdit> E_New_Proj{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};

    void FormCreate(TObject* Sender);
    // Does nothing before the controls exist; BuildControls ends with FormCreate, which calls it
    // again.
    void Set_Lang();
    void E_New_ProjKeyPress(TObject* Sender, QChar& Key);
    void Btn_OKClick(TObject* Sender);

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
};

