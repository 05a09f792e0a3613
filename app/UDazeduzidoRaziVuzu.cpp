/*
 * Builds the main window, keeps the record of which configuration is open and sends button clicks
 * to the editors and the device update. The constructor creates the controls and then runs
 * FormCreate, which sets the folders, reads the settings, loads the texts and reopens the last
 * configuration. Project_Name and Project_Dir are state shared with the editors: an empty
 * Project_Dir means that nothing is open, and Btn_Click then refuses the configuration buttons.
 * Settings are saved when the options dialog ends with OK and when the window closes. A timer
 * repeats the version check and shows or hides the download link.
 */
#include "app/UDazeduzidoRaziVuzu.h"

#include "access/UDeviceNet_EDS.h"
#include "access/UEds.h"
#include "app/UComon.h"
#include "app/UGlyphs.h"
#include "app/ULanguage.h"
#include "app/USaveBincc.h"
#include "app/Windows.h"
#include "platform/FileUtils.h"
#include "platform/StartupFonts.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFont>

TFDazeduzidoRaziVuzu* FDazeduzidoRaziVuzu = nullptr;

namespace {
// TColor holds blue in the high byte and red in the low one, so 0xEDF7F8 is RGB 248, 247, 237 and
// 0x0080FF is RGB 255, 128, 0.
constexpr TColor kButtonColor = 0xEDF7F8;
constexpr TColor kButtonDownColor = 0x0080FF;
constexpr int kStepButtonWidth = 170;
constexpr int kStepButtonHeight = 36;
}  // namespace

// Controls come first, then the callbacks, then the glyphs, and FormCreate runs last because it
// uses nearly all of them. Each control gets this window as its parent, so Qt deletes it along
// with the window and the destructor need not.
TFDazeduzidoRaziVuzu::TFDazeduzidoRaziVuzu(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("FDazeduzidoRaziVuzu"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    L_SW_Code = makeLabel(QStringLiteral("L_SW_Code"), 16, 8);
    QFont big = L_SW_Code->font();
    big.setPointSize(16);
    big.setBold(true);
    L_SW_Code->setFont(big);
    L_SW_Desc = makeLabel(QStringLiteral("L_SW_Desc"), 16, 42);
    QFont desc = L_SW_Desc->font();
    desc.setPointSize(11);
    desc.setBold(true);
    L_SW_Desc->setFont(desc);
    L_Begin = makeLabel(QStringLiteral("L_Begin"), 16, 84);

    Shape2 = new TShape(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->BrushStyle = bssClear;
    Shape2->PenColor = clGray;
    Shape2->SetBounds(80, 70, 420, 34);
    L_Name_Conf = makeLabel(QStringLiteral("L_Name_Conf"), 87, 75);
    L_Name_Conf_L2 = makeLabel(QStringLiteral("L_Name_Conf_L2"), 87, 88);
    QFont conf = L_Name_Conf_L2->font();
    conf.setBold(true);
    L_Name_Conf_L2->setFont(conf);
    // A long configuration name ends in an ellipsis inside the frame instead of running out of it.
    L_Name_Conf_L2->SetAutoSize(false);
    // The right edge stays 7 pixels inside the frame: 80 + 420 - 7 - 87 gives a width of 406. The
    // height is taken after the bold font is set, so it fits the bold text.
    L_Name_Conf_L2->SetBounds(87, 88, Shape2->Left() + Shape2->Width() - 7 - 87, L_Name_Conf_L2->fontMetrics().height());
    L_Name_Conf_L2->SetEllipsisPosition(epEndEllipsis);

    Btn_Info = makeButton(QStringLiteral("Btn_Info"), 516, 8, 50, 50);
    Btn_Opz = makeButton(QStringLiteral("Btn_Opz"), 574, 8, 50, 50);
    Btn_Close = makeButton(QStringLiteral("Btn_Close"), 632, 8, 50, 50);

    const int stepTops[8] = {128, 172, 216, 260, 304, 348, 392, 436};
    // Holds the addresses of the label members, so that the loop can assign the members themselves
    // and not copies of them.
    TLabel** steps[8] = {&L_Step_1, &L_Step_2, &L_Step_3, &L_Step_4, &L_Step_5, &L_Step_6, &L_Step_7, &L_Step_8};
    for (int i = 0; i < 8; ++i) *steps[i] = makeLabel(QStringLiteral("L_Step_%1").arg(i + 1), 16, stepTops[i]);

    L_Kestro = makeLabel(QStringLiteral("L_Kestro"), 565, 260);
    L_Kestro->setCursor(Qt::PointingHandCursor);
    QPalette linkPal = L_Kestro->palette();
    linkPal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    L_Kestro->setPalette(linkPal);
    QFont linkFont = L_Kestro->font();
    linkFont.setUnderline(true);
    L_Kestro->setFont(linkFont);
    L_Kestro->OnClick = [this](TObject* s) { L_KestroClick(s); };

    const int W = kStepButtonWidth, H = kStepButtonHeight;
    Btn_New = makeButton(QStringLiteral("Btn_New"), 80, 112, W, H);
    Btn_Open = makeButton(QStringLiteral("Btn_Open"), 258, 112, W, H);
    Btn_Prm_Gen = makeButton(QStringLiteral("Btn_Prm_Gen"), 80, 156, W, H);
    Btn_DeviceNet_Network = makeButton(QStringLiteral("Btn_DeviceNet_Network"), 80, 200, W, H);
    Btn_Define_Modbus = makeButton(QStringLiteral("Btn_Define_Modbus"), 258, 200, W, H);
    Btn_CreateBin = makeButton(QStringLiteral("Btn_CreateBin"), 80, 244, W, H);
    Btn_CreateBinSer = makeButton(QStringLiteral("Btn_CreateBinSer"), 258, 244, W, H);
    // Buttons of the further editors: never shown by this product, but dispatched all the same.
    Btn_SDO_Server_CANopen = makeButton(QStringLiteral("Btn_SDO_Server_CANopen"), 436, 156, W, H);
    Btn_SDO_Client_CANopen = makeButton(QStringLiteral("Btn_SDO_Client_CANopen"), 436, 200, W, H);
    Btn_PDO_CANopen = makeButton(QStringLiteral("Btn_PDO_CANopen"), 436, 244, W, H);
    Btn_CANopen_EDS = makeButton(QStringLiteral("Btn_CANopen_EDS"), 436, 288, W, H);
    Btn_Set_Access = makeButton(QStringLiteral("Btn_Set_Access"), 80, 288, W, H);
    Btn_Set_Access->SetCaption(QStringLiteral("Set Access"));
    Btn_DeviceNet_EDS = makeButton(QStringLiteral("Btn_DeviceNet_EDS"), 258, 288, W, H);
    Btn_Diagnosis = makeButton(QStringLiteral("Btn_Diagnosis"), 436, 112, W, H);
    // Applies to the step buttons; Info, Options and Close are left out.
    for (TLbButton* b : {Btn_New, Btn_Open, Btn_Prm_Gen, Btn_DeviceNet_Network, Btn_Define_Modbus, Btn_CreateBin, Btn_CreateBinSer,
                         Btn_SDO_Server_CANopen, Btn_SDO_Client_CANopen, Btn_PDO_CANopen, Btn_CANopen_EDS, Btn_Set_Access,
                         Btn_DeviceNet_EDS, Btn_Diagnosis})
        b->SetAlignment(taLeftJustify);

    Shape1 = new TShape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->PenColor = clGray;
    Shape1->BrushColor = clGray;

    LL_Update = new TLinkLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->move(16, 305);
    LL_Update->OnLinkClick = [this](TObject* s, const QString& link, TSysLinkType t) { LL_UpdateLinkClick(s, link, t); };

    Timer_Update = new TTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    // Stays off until FormCreate has read the flags that permit the check.
    Timer_Update->SetEnabled(false);
    // The first check comes one minute after the timer is enabled; Timer_UpdateTimer then changes
    // to a longer interval.
    Timer_Update->SetInterval(60000);
    Timer_Update->OnTimer = [this](TObject* s) { Timer_UpdateTimer(s); };

    SaveEDS = new TSaveDialog(this);
    SaveEDS->DefaultExt = QStringLiteral("*.eds");
    SaveEDS->Filter = QStringLiteral("Electronic Data Sheet (*.eds)|*.eds");

    // The options dialog holds the version query; it is created after this window.
    Check_Version = [] { return FSoftOptions && FSoftOptions->Check_Version(); };

    // The data sheet writers read the open configuration's files named when the save dialog closed.
    Write_CANopen_EDS = [](const QString& fileName) { ::Write_CANopen_EDS(fileName, File_PDO, File_SDO_Server); };
    Write_DeviceNet_EDS = [](const QString& fileName) { ::Write_DeviceNet_EDS(fileName); };

    // One handler serves all the buttons and tells them apart by Sender. It can be attached only
    // now, since Buttons() returns the pointers as they are at the moment of the call.
    for (TLbButton* b : Buttons()) b->OnClick = [this](TObject* s) { Btn_Click(s); };

    const std::pair<TLbButton*, TMainGlyph> glyphs[] = {
        {Btn_New, TMainGlyph::New},           {Btn_Open, TMainGlyph::Open},
        {Btn_Prm_Gen, TMainGlyph::Settings},  {Btn_DeviceNet_Network, TMainGlyph::Network},
        {Btn_Define_Modbus, TMainGlyph::Modbus}, {Btn_CreateBin, TMainGlyph::UpdateUdp},
        {Btn_CreateBinSer, TMainGlyph::UpdateSer}, {Btn_Info, TMainGlyph::Info},
        {Btn_Opz, TMainGlyph::Options},       {Btn_Close, TMainGlyph::Close}};
    // What needs no text is built while the font configuration is still being read at start-up; every text
    // measured or drawn comes after it.
    const auto setGlyphs = [&](bool withText) {
        for (const auto& [button, kind] : glyphs) {
            // Each pass skips the glyphs that belong to the other one, so the two calls together
            // draw each table entry once.
            if (Main_Glyph_Draws_Text(kind) != withText) continue;
            TBitmap bmp;
            Draw_Main_Glyph(kind, bmp);
            button->SetGlyph(&bmp);
        }
    };
    setGlyphs(false);
    platform::AwaitFontConfiguration();
    L_Kestro->SetCaption(QStringLiteral("www.kestrolab.com"));
    setGlyphs(true);

    // Must stay last: it moves and hides controls, reads the settings and sets the captions, so
    // the members have to exist.
    FormCreate(this);
}

TFDazeduzidoRaziVuzu::~TFDazeduzidoRaziVuzu()
{
    // The global is cleared only when it points to this very window, so destroying a second
    // instance leaves it intact.
    if (FDazeduzidoRaziVuzu == this) FDazeduzidoRaziVuzu = nullptr;
}

// Gives the button its look and place but no click handler; the constructor attaches that through
// Buttons(), so a new button must be added to that list as well.
TLbButton* TFDazeduzidoRaziVuzu::makeButton(const QString& name, int left, int top, int width, int height)
{
    auto* b = new TLbButton(this);
    b->setObjectName(name);
    b->SetBounds(left, top, width, height);
    b->SetStyle(bsEncarta);
    b->SetColor(kButtonColor);
    b->SetColorWhenDown(kButtonDownColor);
    b->SetHotTrackColor(clYellow);
    b->SetLightColor(clGray);
    b->SetShadowColor(clGray);
    return b;
}

TLabel* TFDazeduzidoRaziVuzu::makeLabel(const QString& name, int left, int top)
{
    auto* l = new TLabel(this);
    l->setObjectName(name);
    l->move(left, top);
    return l;
}

// The constructor takes the buttons to be wired from here. One left out would show normally but do
// nothing when clicked.
QList<TLbButton*> TFDazeduzidoRaziVuzu::Buttons() const
{
    return {Btn_New,         Btn_Open,          Btn_Close,      Btn_Info,          Btn_Opz,         Btn_Prm_Gen,
            Btn_DeviceNet_Network, Btn_Define_Modbus, Btn_SDO_Server_CANopen, Btn_SDO_Client_CANopen, Btn_PDO_CANopen,
            Btn_CANopen_EDS, Btn_Set_Access,    Btn_DeviceNet_EDS, Btn_Diagnosis, Btn_CreateBin,   Btn_CreateBinSer};
}

QString TFDazeduzidoRaziVuzu::Web_Host() { return Maker_Web_Host; }

// Uses SW_Code_Init and not SW_Code, so the address does not depend on FormCreate having run.
QString TFDazeduzidoRaziVuzu::Home_Page_URL()
{
    return QStringLiteral("http://") + Web_Host() + QStringLiteral("/HOME/default.asp?frompg=") + SW_Code_Init;
}

QString TFDazeduzidoRaziVuzu::Download_Page_URL()
{
    return QStringLiteral("http://") + Web_Host() + QStringLiteral("/Home/download/download.asp#ZE40318");
}

// The order matters: the folders precede the settings file that lies in Exe_Dir, the settings
// precede the timer flags and the check of the last project, and the texts are loaded before
// Set_Lang hands them out.
void TFDazeduzidoRaziVuzu::FormCreate(TObject*)
{
    // 1. The text table starts empty.
    Lang_Str.Clear();

    // 2. Controls: the visible step road, the hidden further editors and the rule under step 4.
    for (TLabel* l : {L_Step_5, L_Step_6, L_Step_7, L_Step_8}) l->SetVisible(false);
    // These buttons stay wired, so showing one again is enough to make it work.
    for (TLbButton* b : {Btn_SDO_Server_CANopen, Btn_SDO_Client_CANopen, Btn_PDO_CANopen, Btn_CANopen_EDS, Btn_Set_Access,
                         Btn_DeviceNet_EDS, Btn_Diagnosis})
        b->SetVisible(false);
    LL_Update->SetVisible(false);
    // The layout hangs on the top of Btn_CreateBin, 244: the rule lies at 295, just above the
    // update link at 305, and the client height becomes 396. The width 694 leaves 10 pixels on
    // both sides of the 674 pixel rule.
    Shape1->SetBounds(10, Btn_CreateBin->Top() + 51, 674, 1);
    SetClientSize(694, Btn_CreateBin->Top() + 152);

    // 3. Folders beside the program; a failed creation is not reported here (the editors report their files).
    Exe_Dir = platform::ProgramDir();
    Master_Dir = platform::JoinPath(Exe_Dir, QStringLiteral("MASTER"));
    Projects_Dir = platform::JoinPath(Exe_Dir, QStringLiteral("PROJECTS"));
    Language_Dir = platform::JoinPath(Exe_Dir, QStringLiteral("LANGUAGE"));
    for (const QString& d : {Master_Dir, Projects_Dir, Language_Dir})
        if (!platform::DirectoryExists(d)) platform::ForceDirectories(d);

    // 4.-5. Settings.
    Project_Name.clear();
    Read_Back = true;
    Read_Setting();

    // 6. The version check runs only when both flags allow it.
    Timer_Update->SetEnabled(Enable_Internet && Enable_Update);

    // 7. Titles.
    Main_Caption = QStringLiteral("Kestrolab - Configurator TQ40318 - DeviceNet Master / Modbus Slave ");
    SW_Code = SW_Code_Init;
    SW_Description = SW_Desc_Init;
    SetCaption(Main_Caption);
    L_SW_Code->SetCaption(SW_Code);
    L_SW_Desc->SetCaption(SW_Description);

    // 8. Texts.
    Load_Lang();

    // 9. The last configuration, when its name is one folder name and the folder is still there.
    const QString last = platform::JoinPath(Projects_Dir, Project_Name);
    // The empty name is tested by itself because the path joined from it could be the projects
    // folder, which exists. isFolderName keeps an edited settings file from naming a path outside
    // that folder.
    if (!Project_Name.isEmpty() && isFolderName(Project_Name) && platform::DirectoryExists(last)) {
        Project_Dir = last;
    } else {
        // Name and folder are cleared together: the labels go by the name and Btn_Click goes by
        // the folder, so they must agree.
        Project_Name.clear();
        Project_Dir.clear();
    }

    // 10.
    Set_Lang();
    Set_Files();
}

// Defaults are set first, so a missing or unreadable file still leaves usable values. A missing
// file counts as a normal first start and does not set settingsUnreadable_.
void TFDazeduzidoRaziVuzu::Read_Setting()
{
    Settings_Defaults();
    settingsUnreadable_ = false;
    const QString path = platform::JoinPath(Exe_Dir, QStringLiteral("Zevuvizuv.xml"));
    if (!platform::FileExists(path)) return;
    XML1.SetActive(true);
    if (!XML1.LoadFromFile(path, platform::SmallFileLimit)) {
        // Start with the defaults; the file is kept aside before it is next written.
        settingsUnreadable_ = true;
        return;
    }
    Settings_Read(XML1);
}

// Builds the whole document anew from the common state and then writes it. If an unreadable file
// is still there, it is first moved to the same name with ".bad" added, and nothing is written
// when that fails.
bool TFDazeduzidoRaziVuzu::Save_Setting()
{
    const QString path = platform::JoinPath(Exe_Dir, QStringLiteral("Zevuvizuv.xml"));
    Settings_Write(XML1);

    if (settingsUnreadable_ && platform::FileExists(path)) {
        // Never overwrite a file we could not read without keeping it.
        const QString aside = path + QStringLiteral(".bad");
        // An older ".bad" file could block the rename, so it is removed first; one unreadable file
        // is kept at most.
        platform::DeleteFile(aside);
        // The copy is tried only when the rename fails. After a copy the original is still in
        // place and is then overwritten by the save below.
        if (!platform::RenameFile(path, aside) && !platform::CopyFile(path, aside)) {
            MessageDlg(Lang_Str[46] + QDir::toNativeSeparators(path) + QStringLiteral(" -> ") + QDir::toNativeSeparators(aside), mtError,
                       mbOK);
            return false;
        }
    }
    if (!XML1.SaveToFile(path)) {
        MessageDlg(Lang_Str[47] + QLatin1Char('\n') + XML1.LastError(), mtError, mbOK);
        return false;
    }
    // Cleared only after a successful write. If it stayed set, the next save would move the good
    // file aside as if it were unreadable.
    settingsUnreadable_ = false;
    return true;
}

// The leading :: picks the free function; without it the method would call itself without end.
void TFDazeduzidoRaziVuzu::Set_Files() { ::Set_Files(); }

// Goes by Project_Name alone. Text 11 stands above the name of an open configuration, while texts
// 9 and 10 fill both lines when there is none.
void TFDazeduzidoRaziVuzu::Show_Configuration_Labels()
{
    if (!Project_Name.isEmpty()) {
        L_Name_Conf->SetCaption(Lang_Str[11]);
        L_Name_Conf_L2->SetCaption(Project_Name);
    } else {
        L_Name_Conf->SetCaption(Lang_Str[9]);
        L_Name_Conf_L2->SetCaption(Lang_Str[10]);
    }
}

// Copies texts from Lang_Str into the controls and can be repeated after the table changes. The
// numbers are fixed positions in the table, so moving a text there means changing it here.
void TFDazeduzidoRaziVuzu::Set_Lang()
{
    L_Begin->SetCaption(Lang_Str[0]);
    TLabel* steps[8] = {L_Step_1, L_Step_2, L_Step_3, L_Step_4, L_Step_5, L_Step_6, L_Step_7, L_Step_8};
    // Text 0 belongs to L_Begin, so the steps take texts 1 to 8.
    for (int i = 0; i < 8; ++i) steps[i]->SetCaption(Lang_Str[1 + i]);
    Btn_Info->SetHint(Lang_Str[12]);
    Btn_Opz->SetHint(Lang_Str[13]);
    Btn_Close->SetHint(Lang_Str[14]);
    Btn_New->SetCaption(Lang_Str[15]);
    Btn_Open->SetCaption(Lang_Str[16]);
    Btn_CreateBin->SetCaption(Lang_Str[17]);
    Btn_Prm_Gen->SetCaption(Lang_Str[20]);
    Btn_DeviceNet_Network->SetCaption(Lang_Str[21]);
    Btn_CreateBinSer->SetCaption(Lang_Str[22]);
    Btn_Define_Modbus->SetCaption(Lang_Str[23]);
    Show_Configuration_Labels();
    Btn_SDO_Server_CANopen->SetCaption(Lang_Str[24]);
    Btn_SDO_Client_CANopen->SetCaption(Lang_Str[25]);
    Btn_PDO_CANopen->SetCaption(Lang_Str[26]);
    Btn_CANopen_EDS->SetCaption(Lang_Str[27]);
    // The order here is the order of the hint texts 28 to 38. Btn_Define_Modbus at index 4 gets
    // text 32 and Btn_CreateBinSer at index 10 gets 38; inserting a button in the middle would
    // shift the hints after it.
    TLbButton* hinted[] = {Btn_New,         Btn_Open,        Btn_Prm_Gen,     Btn_DeviceNet_Network, Btn_Define_Modbus, Btn_SDO_Server_CANopen,
                           Btn_SDO_Client_CANopen, Btn_PDO_CANopen, Btn_CANopen_EDS, Btn_CreateBin,        Btn_CreateBinSer};
    for (int i = 0; i < 11; ++i) hinted[i]->SetHint(Lang_Str[28 + i]);
    Btn_DeviceNet_EDS->SetCaption(Lang_Str[40]);
    Btn_DeviceNet_EDS->SetHint(Lang_Str[42]);
    Btn_Diagnosis->SetCaption(Lang_Str[44]);
    Btn_Diagnosis->SetHint(Lang_Str[45]);
}

// Buttons that work without an open configuration are handled first and return. The rest pass the
// Project_Dir test, so a new button belongs above or below that test according to its need.
void TFDazeduzidoRaziVuzu::Btn_Click(TObject* Sender)
{
    if (Sender == Btn_New) return Create_New_Project();
    if (Sender == Btn_Open) return Open_Project();
    if (Sender == Btn_Close) {
        Close();
        return;
    }
    if (Sender == Btn_Info) {
        FAbout->ShowModal();
        return;
    }
    if (Sender == Btn_Opz) {
        if (FSoftOptions->ShowModal() == mrOk) {
            // The result can be ignored because Save_Setting has already shown its error box; the
            // new values still hold for this session.
            Save_Setting();
            // Applies changed flags at once: clearing either one stops the timer without a
            // restart.
            Timer_Update->SetEnabled(Enable_Internet && Enable_Update);
        }
        return;
    }
    // Guards the whole chain below, whose editors and builders work on the open configuration.
    if (Project_Dir.isEmpty()) {
        MessageDlg(Lang_Str[18], mtError, mbOK);
        return;
    }
    if (Sender == Btn_Prm_Gen) FParGen->ShowModal();
    else if (Sender == Btn_DeviceNet_Network) FDeviceNetNetwork->ShowModal();
    else if (Sender == Btn_Define_Modbus) FDefineModbusRegs->ShowModal();
    else if (Sender == Btn_SDO_Server_CANopen) FSet_SDO_Server_Access->ShowModal();
    else if (Sender == Btn_SDO_Client_CANopen) FSet_SDO_Client_Access->ShowModal();
    else if (Sender == Btn_PDO_CANopen) FSet_PDO_Access->ShowModal();
    else if (Sender == Btn_CANopen_EDS) Build_EDS_File();
    else if (Sender == Btn_Set_Access) FDNetS_ModBusS_Set_Access->ShowModal();
    else if (Sender == Btn_DeviceNet_EDS) Build_DeviceNet_EDS_File();
    else if (Sender == Btn_Diagnosis) FDiagnosisModbusTCPMaster->ShowModal();
    else if (Sender == Btn_CreateBin) Update_Device(1);
    else if (Sender == Btn_CreateBinSer) Update_Device(0);
}

// Changes no project state itself: after OK it shows Project_Name as it then stands, and after a
// cancel the labels keep their text.
void TFDazeduzidoRaziVuzu::Create_New_Project()
{
    if (FNew_Project->ShowModal() == mrOk) {
        L_Name_Conf->SetCaption(Lang_Str[11]);
        L_Name_Conf_L2->SetCaption(Project_Name);
    }
}

// Cancelling keeps the current configuration open. An OK with an empty or unusable name closes it,
// since name and folder are then both cleared.
void TFDazeduzidoRaziVuzu::Open_Project()
{
    if (FOpenConf->ShowModal() != mrOk) return;
    const QString name = FOpenConf->Name_Conf;
    if (name.isEmpty() || !isFolderName(name)) {
        Project_Name.clear();
        Project_Dir.clear();
    } else {
        Project_Name = name;
        Project_Dir = platform::JoinPath(Projects_Dir, Project_Name);
    }
    Show_Configuration_Labels();
    // Runs in both branches and after Project_Dir has its new value, as in FormCreate.
    Set_Files();
}

// Save_Bin runs only if Compile_Bin succeeded, and the window opens only if both did. Type_Update
// is passed on as Form_Type: 1 from Btn_CreateBin, 0 from Btn_CreateBinSer.
void TFDazeduzidoRaziVuzu::Update_Device(int Type_Update)
{
    // A compile or a write that fails has said why; the update window would hand over stale images.
    if (!Compile_Bin() || !Save_Bin()) return;
    // Set before ShowModal, which does not return until the window is closed.
    FBoot->Form_Type = Type_Update;
    FBoot->ShowModal();
}

namespace {
// Shared by both data sheet builders, which differ only in the writer. Cancelling the dialog, or
// any answer but Yes to the overwrite question, ends it with nothing written.
void buildEds(TSaveDialog* dialog, const std::function<void(const QString&)>& writer)
{
    // Set on each call because another configuration may have been opened since the last one.
    dialog->InitialDir = Project_Dir;
    if (!dialog->Execute()) return;
    if (platform::FileExists(dialog->FileName) &&
        MessageDlg(Lang_Str[41], mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // Calling an empty std::function would throw, so a writer that is not set is skipped.
    if (writer) writer(dialog->FileName);
}
}  // namespace

void TFDazeduzidoRaziVuzu::Build_EDS_File() { buildEds(SaveEDS, Write_CANopen_EDS); }

void TFDazeduzidoRaziVuzu::Build_DeviceNet_EDS_File() { buildEds(SaveEDS, Write_DeviceNet_EDS); }

// Only has the windows apply their texts again; the table itself is not loaded here, so that must
// be done beforehand.
void TFDazeduzidoRaziVuzu::Change_Language()
{
    for (const auto& w : Windows_With_Texts()) w();
}

void TFDazeduzidoRaziVuzu::Timer_UpdateTimer(TObject*)
{
    // Stopped during the check, so that a slow one cannot be overtaken by the next tick; the full
    // interval then counts from its end.
    Timer_Update->SetEnabled(false);
    // An unset Check_Version counts as no newer version and hides the link.
    if (Check_Version && Check_Version()) {
        LL_Update->SetCaption(QStringLiteral("<a href=\"") + Download_Page_URL() + QStringLiteral("\">") + Lang_Str[19] +
                              QStringLiteral("</a>"));
        LL_Update->SetVisible(true);
    } else {
        LL_Update->SetVisible(false);
    }
    // 7200000 ms is two hours, against the one minute before the first check.
    Timer_Update->SetInterval(7200000);
    Timer_Update->SetEnabled(true);
}

void TFDazeduzidoRaziVuzu::LL_UpdateLinkClick(TObject*, const QString& Link, TSysLinkType) { platform::ShellOpen(Link); }

void TFDazeduzidoRaziVuzu::L_KestroClick(TObject*) { platform::ShellOpen(Home_Page_URL()); }

// Returns 0 when the file is missing or unreadable, when the element is absent or when its text is
// not a number, so callers cannot tell these cases from a stored 0. It loads into a document of
// its own and so leaves XML1 alone.
int TFDazeduzidoRaziVuzu::Get_Device_Type()
{
    if (!platform::FileExists(File_ParGen)) return 0;
    TXMLDocument doc;
    if (!doc.LoadFromFile(File_ParGen, platform::SmallFileLimit)) return 0;
    const TXMLNode e = doc.DocumentElement().ChildNodes().FindNode(QStringLiteral("Device_Type"));
    return e ? platform::StrToIntDef(e.Text(), 0) : 0;
}

// Saves on closing, so the project name is there for the next start. A failed save shows its box
// but does not hold the window open, since the action is left unchanged.
void TFDazeduzidoRaziVuzu::FormClose(TObject*, TCloseAction&) { Save_Setting(); }
