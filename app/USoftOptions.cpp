/*
 * Runs the program's options dialog, with pages for language, internet and table settings, and the
 * check for a newer program version. BuildControls creates the controls, FormShow loads them from
 * the program's settings, and Btn_OKClick writes them back. Language choice goes through a working
 * name, Language_In_Use: a click on a flag or name reads the file and changes the texts at once,
 * while Language_Name waits for OK. The language list is shown six entries at a time, with
 * Show_Page holding the current page. The version check fetches a short reply, turns it and the
 * program's own version into integers and compares them.
 */
#include "app/USoftOptions.h"

#include "app/UComon.h"
#include "app/ULanguage.h"
#include "app/Windows.h"
#include "platform/FileList.h"
#include "platform/FileUtils.h"
#include "platform/HttpGet.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr int kWidth = 440;
constexpr int kHeight = 340;
constexpr int kFlagWidth = 48;
constexpr int kFlagHeight = 32;
// Flags are small pictures; a huge file is not one and is not decoded.
const platform::PictureLimits kFlagLimits{2048, 4LL * 1024 * 1024, 8LL * 1024 * 1024};
// The version page answers a dozen bytes.
constexpr qint64 kVersionReplyLimit = 64 * 1024;

TCheckBox* checkBox(QWidget* parent, const QString& name, int left, int top)
{
    auto* c = new TCheckBox(parent);
    c->setObjectName(name);
    c->SetBounds(left, top, 400, 22);
    return c;
}

QString anchor(const QString& link, const QString& text)
{
    return QStringLiteral("<a href=\"") + link + QStringLiteral("\">") + text + QStringLiteral("</a>");
}
}  // namespace

TFSoftOptions::TFSoftOptions(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    // The window has its size from the start; what it holds is built when first needed.
    SetClientSize(kWidth, kHeight);
}

void TFSoftOptions::BuildControls()
{
    P_Title = dialoglook::titlePanel(this, kWidth, L_SW_Code.ref(), L_SW_Desc.ref());

    PC_Options = new TPageControl(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->SetBounds(8, 60, kWidth - 16, 224);

    // Languages.
    TS_Language = new TTabSheet(PC_Options);
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    L_Sel_Lang = dialoglook::label(TS_Language, QStringLiteral("L_Sel_Lang"), 12, 8);
    QFont bold = L_Sel_Lang->font();
    bold.setBold(true);
    L_Sel_Lang->setFont(bold);
    // The arrays hold the addresses of the members, so the loop can fill them. Their order must
    // match Slot_Image and Slot_Label, which turn a slot number back into the same controls.
    FormPart<TImage>* images[6] = {&I_L1, &I_L2, &I_L3, &I_L4, &I_L5, &I_L6};
    FormPart<TLabel>* labels[6] = {&L_L1, &L_L2, &L_L3, &L_L4, &L_L5, &L_L6};
    for (int i = 0; i < 6; ++i) {
        // Slots run down the left column, then down the right: i = 4 gives left 216 and top 34 + 1
        // * 42 = 76.
        const int left = i < 3 ? 16 : 216;
        const int top = 34 + (i % 3) * 42;
        auto* img = new TImage(TS_Language);
        img->setObjectName(QStringLiteral("I_L%1").arg(i + 1));
        img->SetBounds(left, top, kFlagWidth, kFlagHeight);
        img->setCursor(Qt::PointingHandCursor);
        img->OnClick = [this](TObject* s) { LangClick(s); };
        *images[i] = img;
        TLabel* l = dialoglook::label(TS_Language, QStringLiteral("L_L%1").arg(i + 1), left + kFlagWidth + 10, top + 8);
        // A long name is cut at the column's edge rather than run into the next column.
        l->SetAutoSize(false);
        // The width is 190 - 48 - 10 = 132, so a left column name spans 74 to 206 and ends before
        // the right column starts at 216.
        l->SetBounds(left + kFlagWidth + 10, top + 8, 190 - kFlagWidth - 10, 18);
        l->setCursor(Qt::PointingHandCursor);
        l->OnClick = [this](TObject* s) { LangClick(s); };
        *labels[i] = l;
    }
    L_Page_Lang = dialoglook::label(TS_Language, QStringLiteral("L_Page_Lang"), 12, 166);
    Btn_Prev = dialoglook::button(TS_Language, QStringLiteral("Btn_Prev"), 222, 158, 88, 28);
    Btn_Next = dialoglook::button(TS_Language, QStringLiteral("Btn_Next"), 318, 158, 88, 28);
    // Both buttons share one handler, which tells them apart by Sender.
    Btn_Prev->OnClick = [this](TObject* s) { Btn_NextClick(s); };
    Btn_Next->OnClick = [this](TObject* s) { Btn_NextClick(s); };

    // Internet.
    TS_Con_Options = new TTabSheet(PC_Options);
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    CB_En_Con = checkBox(TS_Con_Options, QStringLiteral("CB_En_Con"), 16, 16);
    CB_Update = checkBox(TS_Con_Options, QStringLiteral("CB_Update"), 16, 44);
    Btn_Check_Update = dialoglook::button(TS_Con_Options, QStringLiteral("Btn_Check_Update"), 16, 80, 200, 30);
    Btn_Check_Update->OnClick = [this](TObject* s) { Btn_Check_UpdateClick(s); };
    LL_Check_Update = new TLinkLabel(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->move(16, 124);
    LL_Check_Update->OnLinkClick = [this](TObject* s, const QString& link, TSysLinkType t) { LL_Check_UpdateLinkClick(s, link, t); };

    // Tables.
    TS_Soft_Settings = new TTabSheet(PC_Options);
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    CB_Soft_Set_Jump_Table = checkBox(TS_Soft_Settings, QStringLiteral("CB_Soft_Set_Jump_Table"), 16, 16);
    CB_DoubleClick_Auto_Size = checkBox(TS_Soft_Settings, QStringLiteral("CB_DoubleClick_Auto_Size"), 16, 44);

    // One handler serves all four boxes, though only the first two decide what Update_CheckBox
    // enables.
    for (TCheckBox* c : {CB_En_Con.get(), CB_Update.get(), CB_Soft_Set_Jump_Table.get(), CB_DoubleClick_Auto_Size.get()})
        c->OnClick = [this](TObject* s) { CB_En_ConClick(s); };

    P_Button = dialoglook::buttonPanel(this, kHeight - 50, kWidth);
    Btn_OK = dialoglook::button(P_Button, QStringLiteral("Btn_OK"), 110, 10, 95, 30);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel = dialoglook::button(P_Button, QStringLiteral("Btn_Cancel"), 235, 10, 95, 30);
    // Cancel has a modal result and no handler of its own, so closing this way never reaches the
    // assignments in Btn_OKClick.
    Btn_Cancel->SetModalResult(mrCancel);

    // Must stay last: FormCreate writes to L_SW_Code and calls Set_Lang, which reaches controls
    // from every page.
    FormCreate(this);
}

void TFSoftOptions::FormCreate(TObject*)
{
    SL_Languages.clear();
    L_SW_Code->SetCaption(SW_Code);
    SetClientSize(kWidth, kHeight);
    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
    if (!Built()) return;  // the build applies the texts of its moment
    SetCaption(Lang_Str[300]);
    L_SW_Desc->SetCaption(Lang_Str[301]);
    TS_Language->SetCaption(Lang_Str[302]);
    TS_Con_Options->SetCaption(Lang_Str[303]);
    L_Sel_Lang->SetCaption(Lang_Str[304]);
    // The page numbers here are only starting values, and the heading above is set without the
    // language name. Update_Lang_Page puts the real values in both, so it has to follow a
    // relabelling while the list is on screen.
    L_Page_Lang->SetCaption(Lang_Str[305] + QStringLiteral("1") + Lang_Str[306] + QStringLiteral("1"));
    Btn_Prev->SetCaption(Lang_Str[307]);
    Btn_Next->SetCaption(Lang_Str[308]);
    CB_En_Con->SetCaption(Lang_Str[309]);
    CB_Update->SetCaption(Lang_Str[310]);
    Btn_Check_Update->SetCaption(Lang_Str[311]);
    Btn_OK->SetCaption(Lang_Str[312]);
    Btn_Cancel->SetCaption(Lang_Str[313]);
    TS_Soft_Settings->SetCaption(Lang_Str[319]);
    CB_Soft_Set_Jump_Table->SetCaption(Lang_Str[320]);
    CB_DoubleClick_Auto_Size->SetCaption(Lang_Str[321]);
}

void TFSoftOptions::FormShow(TObject*)
{
    // The working name starts from the stored one on each showing, and before the list is built,
    // because Update_Lang_Page puts it into the heading.
    Language_In_Use = Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->SetVisible(false);
    PC_Options->SetActivePage(TS_Language);
    CB_En_Con->SetChecked(Enable_Internet);
    CB_Update->SetChecked(Enable_Update);
    CB_Soft_Set_Jump_Table->SetChecked(Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->SetChecked(Enable_Auto_Size_Columns);
    // Needed after the boxes are loaded, since what is enabled depends on their new state.
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    // Read-only files are not offered (only files that could be written are listed).
    SL_Languages = platform::ListFilesWithSuffix(Language_Dir, QStringLiteral(".lng"), true);
    // Names are ordered without regard to case, and those differing only in case are then compared
    // exactly. The order is thus fully determined: "Deutsch.lng" comes before "deutsch.lng"
    // whatever order the folder listing had.
    std::sort(SL_Languages.begin(), SL_Languages.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    Show_Page = 1;
    Update_Lang_Page(1);
}

// Slots are numbered from 1 to 6; any other number gives null. The array is built on each call, so
// it holds the controls as they are at that moment.
TImage* TFSoftOptions::Slot_Image(int k) const
{
    TImage* const images[6] = {I_L1, I_L2, I_L3, I_L4, I_L5, I_L6};
    return k >= 1 && k <= 6 ? images[k - 1] : nullptr;
}

TLabel* TFSoftOptions::Slot_Label(int k) const
{
    TLabel* const labels[6] = {L_L1, L_L2, L_L3, L_L4, L_L5, L_L6};
    return k >= 1 && k <= 6 ? labels[k - 1] : nullptr;
}

// Draws the given page, counted from 1, without changing Show_Page. Callers keep the two equal,
// because LangClick works out the clicked file from Show_Page.
void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const int count = static_cast<int>(SL_Languages.size());
    const int pages = Page_Count();
    L_Sel_Lang->SetCaption(Lang_Str[304] + Language_In_Use);
    L_Page_Lang->SetCaption(Lang_Str[305] + QString::number(Num_Page) + Lang_Str[306] + QString::number(pages));
    Btn_Prev->SetVisible(Num_Page != 1);
    Btn_Next->SetVisible(Num_Page != pages);
    // The number of slots in use on this page. With 14 languages page 3 has 14 - 12 = 2, so slots
    // 3 to 6 are hidden; page 1 would give 14 and is held to 6.
    const int n = std::clamp(count - (Num_Page - 1) * 6, 0, 6);
    for (int k = 1; k <= 6; ++k) {
        TImage* img = Slot_Image(k);
        TLabel* label = Slot_Label(k);
        if (k > n) {
            img->SetVisible(false);
            label->SetVisible(false);
            continue;
        }
        // Slot 1 of page 3 is entry 2 * 6 + 1 - 1 = 12 of the zero-based list. Cutting four
        // characters removes ".lng", and the rest serves as both the caption and the flag's file
        // name.
        QString name = SL_Languages[(Num_Page - 1) * 6 + k - 1];
        name.chop(4);
        label->SetCaption(name);
        label->SetVisible(true);
        // The language's own flag, else the default flag; a file that is not a readable picture counts
        // as missing, and without any picture the name stands alone.
        bool shown = false;
        for (const QString& file : {name + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
            const QString path = platform::FindFileIgnoringCase(Language_Dir, file);
            if (!path.isEmpty() && img->LoadFromFile(path, kFlagLimits)) {
                shown = true;
                break;
            }
        }
        // The image controls are reused from page to page, so a flag left from an earlier page is
        // dropped here.
        if (!shown) img->Clear();
        img->SetVisible(shown);
    }
}

void TFSoftOptions::Btn_NextClick(TObject* Sender)
{
    if (Sender == Btn_Next) {
        if (Page_Count() >= Show_Page + 1) ++Show_Page;
    } else if (Show_Page > 1) {
        --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

// The picture and the name of a slot give the same number, so a click on either selects the
// language. 0 means the sender belongs to no slot.
int TFSoftOptions::slotOf(TObject* Sender) const
{
    for (int k = 1; k <= 6; ++k)
        if (Sender == Slot_Image(k) || Sender == Slot_Label(k)) return k;
    return 0;
}

void TFSoftOptions::LangClick(TObject* Sender)
{
    const int k = slotOf(Sender);
    const int index = (Show_Page - 1) * 6 + k - 1;
    // The test for k == 0 is needed beside the range check: on page 2 it would give index 5, a
    // valid entry of page 1.
    if (k == 0 || index < 0 || index >= SL_Languages.size()) return;
    QString name = SL_Languages[index];
    name.chop(4);
    if (MessageDlg(Lang_Str[316] + Language_In_Use + Lang_Str[317] + name + Lang_Str[318], mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // A file the reader refuses would leave every text English under the new name: say why, keep the language.
    const QString file = platform::JoinPath(Language_Dir, SL_Languages[index]);
    QByteArray bytes;
    QString why;
    // The bytes are read once, and the same bytes are checked here and applied below, so a change
    // to the file in between cannot matter. The length check runs only on a successful read.
    const bool read = platform::ReadFileBytes(file, bytes, &why, Lang_File_Limit);
    const bool tooLong = read && Lang_Has_Too_Long_Text(bytes);
    if (!read || tooLong) {
        // An overlong text and an oversized file get translated reasons; for other failures the
        // reader's own message in why is shown.
        if (tooLong) why = Lang_Str[325];
        else if (QFileInfo(file).size() > Lang_File_Limit) why = Lang_Str[324];
        MessageDlg(Lang_Str[322] + QDir::toNativeSeparators(file) + QLatin1Char('\n') + why + QLatin1Char('\n') + Lang_Str[323] + Language_In_Use,
                   mtError, mbOK);
        return;
    }
    Language_In_Use = name;
    // The texts change at once; the stored language changes only on OK.
    Init_Default_Texts();
    Read_Lang_Bytes(bytes);
    if (FDazeduzidoRaziVuzu) FDazeduzidoRaziVuzu->Change_Language();
    else Set_Lang();
    // Relabelling put the page label back to page 1; show the page that is on screen.
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_CheckBox()
{
    // The order matters, because the next line reads the enabled state set here. With internet
    // access off, the check button is disabled even if the update box is still ticked.
    CB_Update->SetEnabled(CB_En_Con->Checked());
    Btn_Check_Update->SetEnabled(CB_Update->Enabled() && CB_Update->Checked());
}

void TFSoftOptions::CB_En_ConClick(TObject*) { Update_CheckBox(); }

void TFSoftOptions::Btn_Check_UpdateClick(TObject*)
{
    const bool newer = Check_Version();
    // A failed query counts as no newer version, so it shows the same plain text as an up-to-date
    // program; only a newer version gives a link.
    LL_Check_Update->SetCaption(newer ? anchor(TFDazeduzidoRaziVuzu::Download_Page_URL(), Lang_Str[314]) : Lang_Str[315]);
    LL_Check_Update->SetVisible(true);
}

void TFSoftOptions::LL_Check_UpdateLinkClick(TObject*, const QString& Link, TSysLinkType) { platform::ShellOpen(Link); }

void TFSoftOptions::Btn_OKClick(TObject*)
{
    Language_Name = Language_In_Use;
    Enable_Internet = CB_En_Con->Checked();
    // Stored as shown even while the box is disabled.
    Enable_Update = CB_Update->Checked();
    // The running timer follows the new settings at once. Both flags are tested because
    // Enable_Update can be true while internet access is off.
    if (FDazeduzidoRaziVuzu) FDazeduzidoRaziVuzu->Timer_Update->SetEnabled(Enable_Internet && Enable_Update);
    Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->Checked();
    Enable_Auto_Size_Columns = CB_DoubleClick_Auto_Size->Checked();
    SetModalResult(mrOk);
}

// ---- Version check ----

QString Version_Query_URL()
{
    return QStringLiteral("http://") + Maker_Web_Host + QStringLiteral("/home/download/GetversionSW.asp?nomesw=") + SW_Code_Update;
}

// Turns a version text into major * 1000 + minor, or -1 when it cannot. Both branches use this
// scale, so versions compare as plain integers: "9.999" gives 9999 and "10.000" gives 10000.
int Conv_Version(const QString& Ver_str)
{
    QString text = Ver_str;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // Drops a leading word: "VER. 2.105" becomes "2.105". Only the first blank counts, so a text
    // that starts with a blank would keep its word.
    if (blank >= 0) text = text.mid(blank + 1);
    text = platform::Trim(text);
    // The fallback below reads the characters up to index 4, so a shorter text such as "2.10" is
    // refused here.
    if (text.size() < 5) return -1;
    // A major of two digits or more is read whole: "10.000" is ten, not one.
    static const QRegularExpression wide(QStringLiteral("^([0-9]{2,6})\\.([0-9]{3})"));
    // The pattern allows at most six digits for the major, so the largest result, 999,999,999,
    // still fits an int.
    if (const QRegularExpressionMatch m = wide.match(text); m.hasMatch()) return m.captured(1).toInt() * 1000 + m.captured(2).toInt();
    // Otherwise the first, third, fourth and fifth characters ("2.105" gives 2105).
    return platform::StrToIntDef(QString(text[0]) + text[2] + text[3] + text[4], -1);
}

bool Version_Reply_Is_Newer(const QString& reply)
{
    const QString u = platform::Trim(reply.toUpper());
    if (u.isEmpty() || u == QLatin1String("VER. 0.000")) return false;
    const int mine = Conv_Version(SW_Version);
    // Trimmed before the call, because Conv_Version would take a leading blank or line break as
    // part of the version text. A reply that is no version gives -1 and never counts as newer.
    const int published = Conv_Version(platform::Trim(reply));
    return mine != -1 && published != -1 && published > mine;
}

bool TFSoftOptions::Check_Version()
{
    platform::HttpGetOptions o;
    o.headers = {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                 {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    o.timeoutMs = Version_Timeout_Ms;
    o.maxBytes = kVersionReplyLimit;
    // One synchronous question; its deadline ends the wait. Any failure leaves the reply empty: no newer version.
    const platform::HttpGetResult r = platform::HttpGetWait(QUrl(Version_Query_URL()), o);
    return Version_Reply_Is_Newer(r.ok ? QString::fromUtf8(r.body) : QString());
}
