// The options dialog: the language (from the language files, with their flags), internet use and the
// periodic check for a newer version, the two table options; and the version check itself.
#pragma once

#include "app/UDialogLook.h"
#include "platform/ComCtrls.h"
#include "platform/EditCtrls.h"
#include "platform/Forms.h"
#include "platform/ImageCtrls.h"
#include "platform/StdCtrls.h"

#include <functional>

class TFSoftOptions : public TForm {
    Q_OBJECT
public:
    explicit TFSoftOptions(QWidget* owner = nullptr);

    FormPart<TPanel> P_Title{this};
    FormPart<TLabel> L_SW_Code{this};
    FormPart<TLabel> L_SW_Desc{this};
    FormPart<TPanel> P_Button{this};
    FormPart<TLbButton> Btn_OK{this};
    FormPart<TLbButton> Btn_Cancel{this};
    FormPart<TPageControl> PC_Options{this};

    FormPart<TTabSheet> TS_Language{this};
    FormPart<TLabel> L_Sel_Lang{this};
    FormPart<TLabel> L_Page_Lang{this};
    // The six language slots: 1-3 down the left column, 4-6 down the right one.
    FormPart<TImage> I_L1{this};
    FormPart<TImage> I_L2{this};
    FormPart<TImage> I_L3{this};
    FormPart<TImage> I_L4{this};
    FormPart<TImage> I_L5{this};
    FormPart<TImage> I_L6{this};
    FormPart<TLabel> L_L1{this};
    FormPart<TLabel> L_L2{this};
    FormPart<TLabel> L_L3{this};
    FormPart<TLabel> L_L4{this};
    FormPart<TLabel> L_L5{this};
    FormPart<TLabel> L_L6{this};
    FormPart<TLbButton> Btn_Prev{this};
    FormPart<TLbButton> Btn_Next{this};

    FormPart<TTabSheet> TS_Con_Options{this};
    FormPart<TCheckBox> CB_En_Con{this};
    FormPart<TCheckBox> CB_Update{this};
    FormPart<TLbButton> Btn_Check_Update{this};
    FormPart<TLinkLabel> LL_Check_Update{this};

    FormPart<TTabSheet> TS_Soft_Settings{this};
    FormPart<TCheckBox> CB_Soft_Set_Jump_Table{this};
    FormPart<TCheckBox> CB_DoubleClick_Auto_Size{this};

    // Language file names (with ".lng"), sorted ignoring case.
    QStringList SL_Languages;
    // The page of languages shown, from 1.
    int Show_Page = 1;
    // The language picked in the dialog; stored on OK only.
    QString Language_In_Use;

    void FormCreate(TObject* Sender);
    void Set_Lang();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_NextClick(TObject* Sender);
    void LangClick(TObject* Sender);
    void Update_CheckBox();
    void CB_En_ConClick(TObject* Sender);
    void Btn_Check_UpdateClick(TObject* Sender);
    void LL_Check_UpdateLinkClick(TObject* Sender, const QString& Link, TSysLinkType LinkType);
    void Btn_OKClick(TObject* Sender);

    // Asks the maker's web site for the published version: true when it is newer than this program's. The
    // GUI thread waits for the answer (keys and clicks meanwhile are handled after it), at most
    // Version_Timeout_Ms; any failure counts as no newer version.
    bool Check_Version();
    int Version_Timeout_Ms = 10000;

    // Slot k (1..6): its picture and its name label.
    TImage* Slot_Image(int k) const;
    TLabel* Slot_Label(int k) const;
    // Number of pages of languages, (count + 5) div 6.
    int Page_Count() const { return (static_cast<int>(SL_Languages.size()) + 5) / 6; }

protected:
    void BuildControls() override;
    void FormShow(TObject* Sender) override;

private:
    int slotOf(TObject* Sender) const;
};

// The version number of a version text: the text after its first blank (all of it without one), trimmed;
// its first, third, fourth and fifth characters as an integer, -1 when they are no number or the text is
// shorter. A major of two digits or more is read whole. "2.000" gives 2000, "VER. 2.105 beta" 2105,
// "VER. 10.000" 10000, "2.1" -1.
int Conv_Version(const QString& Ver_str);
// True when the reply of the version page names a version newer than this program's.
bool Version_Reply_Is_Newer(const QString& reply);
// The version page of the maker's web site, with this program's code.
QString Version_Query_URL();
