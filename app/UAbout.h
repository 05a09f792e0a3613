// The about box: fixed product data (no texts from the text table), the maker's address and logo.
#pragma once

#include "app/UDialogLook.h"
#include "platform/Forms.h"
#include "platform/ImageCtrls.h"
#include "platform/StdCtrls.h"

class TFAbout : public TForm {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* owner = nullptr);

    TImage* Image2;  // the maker's logo
    TLabel* Label1;  // "Software Zevuvizuv "
    TLabel* Label2;  // product line
    TLabel* Label3;  // "Version :"
    TLabel* Label10;
    TLabel* Label5;  // "Software Code : "
    TLabel* Label9;
    TLabel* Label11;  // "Document Code :"
    TLabel* Label12;
    TLabel* Label4;  // the maker's web address
    TShape* Bevel1;
    TLbButton* Btn_OK;

    // Both the address and the logo open the maker's home page.
    void Label4Click(TObject* Sender);
    // Nothing to relabel: the about box keeps its fixed texts.
    void Set_Lang() {}

protected:
    void FormShow(TObject* Sender) override;
};
