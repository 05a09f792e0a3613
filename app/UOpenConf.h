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

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* Label1;
    TListBox* ListBox1;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

    QStringList SL;     // the configuration folder names
    QString Name_Conf;  // the chosen name; empty when there is none

    void FormCreate(TObject* Sender);
    void Set_Lang();
    void Load_Existing_Configuration();
    // Index in SL of the first name equal to snc ignoring the case of a..z, or -1.
    int Search_Open_Conf(const QString& snc) const;
    void ListBox1Click(TObject* Sender);

protected:
    void FormShow(TObject* Sender) override;
};
