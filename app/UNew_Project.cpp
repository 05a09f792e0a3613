#include "app/UNew_Project.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QFile>

TFNew_Project::TFNew_Project(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FNew_Project"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(331, 162);
}

void TFNew_Project::BuildControls()
{
    P_Title = dialoglook::titlePanel(this, 331, L_SW_Code.ref(), L_SW_Desc.ref());
    Label1 = dialoglook::label(this, QStringLiteral("Label1"), 16, 62);
    E_New_Proj = new TEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->SetBounds(16, 80, 299, 22);
    E_New_Proj->OnKeyPress = [this](TObject* s, QChar& k) { E_New_ProjKeyPress(s, k); };
    P_Button = dialoglook::buttonPanel(this, 112, 331);
    Btn_OK = dialoglook::button(P_Button, QStringLiteral("Btn_OK"), 60, 10, 95, 30);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel = dialoglook::button(P_Button, QStringLiteral("Btn_Cancel"), 176, 10, 95, 30);
    Btn_Cancel->SetModalResult(mrCancel);
    FormCreate(this);
}

void TFNew_Project::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(331, 162);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    SetCaption(Lang_Str[100]);
    L_SW_Desc->SetCaption(Lang_Str[101]);
    Label1->SetCaption(Lang_Str[102]);
    Btn_OK->SetCaption(Lang_Str[103]);
    Btn_Cancel->SetCaption(Lang_Str[104]);
    E_New_Proj->SetHint(Lang_Str[108]);
    Btn_OK->SetHint(Lang_Str[109]);
    Btn_Cancel->SetHint(Lang_Str[110]);
}

void TFNew_Project::FormShow(TObject*)
{
    E_New_Proj->SetText(QString());
    if (E_New_Proj->CanFocus()) E_New_Proj->SetFocus();
}

void TFNew_Project::E_New_ProjKeyPress(TObject*, QChar& Key)
{
    if (Key == QChar(13)) Btn_OKClick(Btn_OK);
}

void TFNew_Project::Btn_OKClick(TObject*)
{
    const QString name = E_New_Proj->Text();  // as typed, trailing blanks included
    if (name.isEmpty()) {
        MessageDlg(Lang_Str[107], mtError, mbOK);
        return;
    }
    // "." and ".." are folders that exist; a name with a "/" is looked up nowhere.
    const platform::EntryKind entry = Projects_Dir.isEmpty() || name.contains(QLatin1Char('/'))
                                          ? platform::EntryKind::None
                                          : platform::FindEntryIgnoringCase(Projects_Dir, name);
    if (entry == platform::EntryKind::Folder) {
        MessageDlg(Lang_Str[106], mtError, mbOK);
        return;
    }
    // Only one folder name directly under PROJECTS, and no file holds it: nothing may be created or chosen
    // elsewhere. A leading point would make a hidden folder, and a control character a name the settings
    // file cannot keep: the open dialog never lists either. A name longer than a file system takes for one
    // folder is no valid name either.
    if (entry == platform::EntryKind::Other || !isFolderName(name) || name.startsWith(QLatin1Char('.')) ||
        QFile::encodeName(name).size() > 255 || Projects_Dir.isEmpty()) {
        MessageDlg(Lang_Str[105], mtError, mbOK);
        return;
    }
    const QString dir = platform::JoinPath(Projects_Dir, name);
    // The name was valid: a folder that cannot be made is the file system's refusal, said as such.
    QString why;
    if (!platform::CreateDir(dir, &why)) {
        MessageDlg(Lang_Str[111] + QDir::toNativeSeparators(dir) + QLatin1Char('\n') + why, mtError, mbOK);
        return;
    }
    platform::ForceDirectories(platform::JoinPath(dir, QStringLiteral("bin")));
    Project_Name = name;
    Project_Dir = dir;
    Set_Files();
    SetModalResult(mrOk);
}
