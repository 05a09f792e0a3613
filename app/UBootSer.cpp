// The older serial update wizard: its two steps, the port list and the step change.
#include "app/UBootSer.h"

#include "app/UBootWizard.h"
#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/Modal.h"
#include "platform/SerialPorts.h"

using bootwizard::kHeight;
using bootwizard::kWidth;

TFBootSer::TFBootSer(QWidget* owner) : TForm(owner)
{
    // The name matches the one a window search by object name would use, as the parts below are
    // named too.
    setObjectName(QStringLiteral("FBootSer"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kWidth, kHeight);
}

void TFBootSer::BuildControls()
{
    // The panel call also fills both title labels through ref(), so FormCreate can set their
    // captions later.
    P_Title = dialoglook::titlePanel(this, kWidth, L_SW_Code.ref(), L_SW_Desc.ref());

    P_Step1 = bootwizard::stepPanel(this, QStringLiteral("P_Step1"));
    TLabel** steps[5] = {&L_Steps1.ref(), &L_Steps2.ref(), &L_Steps3.ref(), &L_Steps4.ref(), &L_Steps5.ref()};
    // The labels stand 16 pixels apart at 4, 20, 36, 52 and 68, which leaves the port box at 88
    // clear.
    for (int i = 0; i < 5; ++i) *steps[i] = dialoglook::label(P_Step1, QStringLiteral("L_Steps%1").arg(i + 1), 20, 4 + 16 * i);
    auto* com = new TComboBox(P_Step1);
    com->setObjectName(QStringLiteral("CB_Com"));
    com->SetStyle(csDropDownList);
    com->SetBounds(20, 88, 150, 22);
    CB_Com = com;
    Btn_COM_List = dialoglook::button(P_Step1, QStringLiteral("Btn_COM_List"), 180, 85, 34, 28);
    TFont glyphFont = Btn_COM_List->Font();
    glyphFont.SetName(QStringLiteral("DejaVu Sans"));
    glyphFont.SetSize(13);
    Btn_COM_List->SetFont(glyphFont);
    Btn_COM_List->SetCaption(QString(QChar(0x21BB)));  // a circular arrow: list again
    Btn_COM_List->OnClick = [this](TObject* s) { Btn_COM_ListClick(s); };

    bootwizard::buildOptionsStep(this);

    // The update handler comes first and the next handler second. Both have the same type, so
    // swapping them would still compile.
    bootwizard::buildButtons(this, [this](TObject* s) { Btn_UpdateClick(s); }, [this](TObject* s) { Btn_NextClick(s); });

    // This has to stay last: FormCreate ticks and captions the controls made above.
    FormCreate(this);
}

void TFBootSer::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(kWidth, kHeight);
    for (TCheckBox* c : {CB_Firmware.get(), CB_Read_Firm.get(), CB_Conf.get(), CB_Read_Conf.get()}) c->SetChecked(true);
    Set_Lang();
}

void TFBootSer::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    SetCaption(Lang_Str[73]);
    L_SW_Desc->SetCaption(Lang_Str[74]);
    TLabel* steps[5] = {L_Steps1, L_Steps2, L_Steps3, L_Steps4, L_Steps5};
    // The step texts are consecutive: i = 0 takes 75 and i = 4 takes 79, and 80 is already the
    // hint of the list button.
    for (int i = 0; i < 5; ++i) steps[i]->SetCaption(Lang_Str[75 + i]);
    Btn_COM_List->SetHint(Lang_Str[80]);
    L_Options->SetCaption(Lang_Str[81]);
    CB_Firmware->SetCaption(Lang_Str[82]);
    CB_Read_Firm->SetCaption(Lang_Str[83]);
    CB_Conf->SetCaption(Lang_Str[84]);
    CB_Read_Conf->SetCaption(Lang_Str[85]);
    Btn_Cancel->SetCaption(Lang_Str[86]);
    Btn_Next->SetCaption(Lang_Str[87]);
    Btn_Update->SetCaption(Lang_Str[88]);
}

// Each showing probes the ports afresh and goes back to step 1, because Btn_NextClick leaves step
// 2 visible. The check boxes keep the ticks they had.
void TFBootSer::FormShow(TObject*)
{
    update_ComPort();
    P_Step1->SetVisible(true);
    P_Step2->SetVisible(false);
}

QList<int> TFBootSer::EnumPorts() const { return platform::ProbeComPorts(Tty_Class_Dir); }

// Rebuilds the whole list, so ports 1 and 3 become "COM1" and "COM3". An earlier choice is not
// kept: the first entry is selected again after each refresh.
void TFBootSer::update_ComPort()
{
    QStringList items;
    for (const int n : EnumPorts()) items.append(QStringLiteral("COM") + QString::number(n));
    CB_Com->SetItems(items);
    CB_Com->SetItemIndex(0);
}

void TFBootSer::Btn_COM_ListClick(TObject*) { update_ComPort(); }

void TFBootSer::Btn_NextClick(TObject*)
{
    // The box is a drop-down list that takes no typing, so an empty text means that no port is
    // selected. The wizard then stays on step 1.
    if (CB_Com->Text().isEmpty()) {
        MessageDlg(Lang_Str[89], mtError, mbOK);
        return;
    }
    P_Step1->SetVisible(false);
    P_Step2->SetVisible(true);
}

void TFBootSer::Btn_UpdateClick(TObject*)
{
    // This wizard hands nothing on: the update window does the update.
}
