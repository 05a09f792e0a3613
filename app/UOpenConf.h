// The open-configuration dialog: lists the configuration folders under PROJECTS and hands the chosen
// name to the main window.
#pragma once

#include "app/UDialogLook.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"

#include <QStringList>

class TFOpenConf : public TForm {
    Q_OBJECT
public:
    explicit TFOpenConf(QWidget* owner = nullptr);

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TLabel> Label1{this};
    FormPart<TListBox> ListBox1{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};

    QStringList SL;     // the configuration folder names
    QString Name_Conf;  // the chosen name; empty when there is none

    void FormCreate(TObject* Sender);
    void Set_Lang();
    void Load_Existing_Configuration();
    // Index in SL of the first name equal to snc ignoring the case of a..z, or -1.
    int Search_Open_Conf(const QString& snc) const;
    void ListBox1Click(TObject* Sender);

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
};
