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

    FormPart<TImage> Image2{this};  // the maker's logo
    FormPart<TLabel> Label1{this};  // "Software Zevuvizuv "
    FormPart<TLabel> Label2{this};  // product line
    FormPart<TLabel> Label3{this};  // "Version :"
    FormPart<TLabel> Label10{this};
    FormPart<TLabel> Label5{this};  // "Software Code : "
    FormPart<TLabel> Label9{this};
    FormPart<TLabel> Label11{this};  // "Document Code :"
    FormPart<TLabel> Label12{this};
    FormPart<TLabel> Label4{this};  // the maker's web address
    FormPart<TShape> Bevel1{this};
    FormPart<TLbButton> Btn_OK{this};

    // Both the address and the logo open the maker's home page.
    void Label4Click(TObject* Sender);
    // Nothing to relabel: the about box keeps its fixed texts.
    void Set_Lang() {}

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;
};
