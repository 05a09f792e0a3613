#include "app/UOpenConf.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "platform/FileUtils.h"


namespace {
bool equalIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    auto fold = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a.at(i)) != fold(b.at(i))) return false;
    return true;
}
}  // namespace

TFOpenConf::TFOpenConf(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FOpenConf"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(377, 351);
}

void TFOpenConf::BuildControls()
{
    P_Title = dialoglook::titlePanel(this, 377, L_SW_Code.ref(), L_SW_Desc.ref());
    Label1 = dialoglook::label(this, QStringLiteral("Label1"), 16, 60);
    ListBox1 = new TListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->SetBounds(16, 78, 345, 215);
    ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
    P_Button = dialoglook::buttonPanel(this, 301, 377);
    Btn_OK = dialoglook::button(P_Button, QStringLiteral("Btn_OK"), 83, 10, 95, 30);
    Btn_OK->SetModalResult(mrOk);
    Btn_Cancel = dialoglook::button(P_Button, QStringLiteral("Btn_Cancel"), 199, 10, 95, 30);
    Btn_Cancel->SetModalResult(mrCancel);
    FormCreate(this);
}

void TFOpenConf::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(377, 351);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    SetCaption(Lang_Str[200]);
    L_SW_Desc->SetCaption(Lang_Str[201]);
    Label1->SetCaption(Lang_Str[202]);
    Btn_OK->SetCaption(Lang_Str[203]);
    Btn_Cancel->SetCaption(Lang_Str[204]);
    ListBox1->SetHint(Lang_Str[205]);
    Btn_OK->SetHint(Lang_Str[206]);
    Btn_Cancel->SetHint(Lang_Str[207]);
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL.clear();
    if (Projects_Dir.isEmpty()) return;
    // Hidden (dot) folders are left out; the order is by name, so it does not depend on the file system.
    const QStringList dirs = platform::ListFolders(Projects_Dir);
    for (const QString& d : dirs)
        if (isFolderName(d)) SL.append(d);  // a name the settings file could not keep is not offered
}

int TFOpenConf::Search_Open_Conf(const QString& snc) const
{
    for (int i = 0; i < SL.size(); ++i)
        if (equalIgnoringAsciiCase(SL[i], snc)) return i;
    return -1;
}

void TFOpenConf::FormShow(TObject*)
{
    Load_Existing_Configuration();
    ListBox1->SetItems(SL);
    QString current;
    const QString prefix = platform::IncludeTrailingPathDelimiter(Projects_Dir);
    if (!Project_Dir.isEmpty() && Project_Dir.startsWith(prefix)) current = Project_Dir.mid(prefix.size());
    const int found = Search_Open_Conf(current);
    if (found >= 0) {
        ListBox1->SetItemIndex(found);
        Name_Conf = SL[found];
    } else if (!SL.isEmpty()) {
        ListBox1->SetItemIndex(0);
        Name_Conf = SL[0];
    } else {
        Name_Conf.clear();
    }
}

void TFOpenConf::ListBox1Click(TObject*)
{
    const int i = ListBox1->ItemIndex();
    if (i < 0 || i >= ListBox1->Count()) return;  // a click beside the entries chooses nothing
    Name_Conf = ListBox1->item(i)->text();
}
