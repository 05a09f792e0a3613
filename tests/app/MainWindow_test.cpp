// Start-up, step-button dispatch, settings and the update timer of the main window.
#include "AppFixture.h"

#include <QFile>
#include <QImage>

using testsupport::StrictScript;

namespace {
// Starts the program inside a temporary folder and checks what it leaves in the shared globals
// (project name and paths, option flags, language texts), in the main window's labels and on disk.
// A test first prepares settings or project folders, because start-up is what reads them, then
// calls Start or StartInProject and acts on the window. A StrictScript plays the user at modal
// windows, so its answers are queued before the click that opens one, and its log shows what was
// asked. The parameterised suites send one settings text per case through the same start-up.
QString formNameOf(ModalRequest& r) { return r.form ? r.form->objectName() : QString(); }
}  // namespace

TEST_F(AppFixture, StartWithoutSettingsCreatesFoldersAndOpensNothing)
{
    Start();
    for (const char* d : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(QDir(tmp.filePath(QString::fromLatin1(d))).exists()) << d;
    EXPECT_EQ(Exe_Dir, exeDir());
    EXPECT_TRUE(Project_Name.isEmpty());
    EXPECT_TRUE(Project_Dir.isEmpty());
    // The English wording is pinned here, trailing blank included; other tests compare this label
    // with Lang_Str[9], which follows the language texts in use.
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf->Caption(), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf_L2->Caption(), QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_FALSE(FDazeduzidoRaziVuzu->Timer_Update->Enabled());
    // The interval is in milliseconds, so a first check would come one minute after the timer is
    // enabled; the first tick then lengthens it, as the update timer test shows.
    EXPECT_EQ(FDazeduzidoRaziVuzu->Timer_Update->Interval(), 60000);
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_EQ(Last_IP_Address, QStringLiteral("192.168.2.205"));
    EXPECT_TRUE(Read_Back);
    EXPECT_EQ(Lang_Str.Count(), 1900);
    EXPECT_EQ(SW_Code, QStringLiteral("TQ40318"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->Caption(), QStringLiteral("Kestrolab - Configurator TQ40318 - DeviceNet Master / Modbus Slave "));
    EXPECT_EQ(FDazeduzidoRaziVuzu->ClientWidth(), 694);
    EXPECT_EQ(FDazeduzidoRaziVuzu->ClientHeight(), 396);
    // No configuration: every project path stays empty.
    for (const QString* f : {&File_ParGen, &File_DNET_Net, &File_DefReg, &File_SDO_Server, &File_SDO_Client, &File_PDO,
                             &File_SDO_Access, &File_ModbusTCPM_SetAccess, &File_Diagnosis, &File_ModbusM_SetAccess})
        EXPECT_TRUE(f->isEmpty());
}

TEST_F(AppFixture, CloseWritesTheSettingsFileWithItsLayout)
{
    Start();
    Enable_Internet = true;
    Enable_Auto_Size_Columns = true;
    Last_IP_Address = QStringLiteral("10.0.0.7");
    CloseMain();
    // The comparison is byte for byte, so element order, indentation and line ends all count; a
    // deliberate change of the layout needs the expected file changed with it.
    EXPECT_EQ(testsupport::ReadAll(settingsPath()),
              testsupport::ReadAll(testsupport::Fixture(QStringLiteral("settings/written/Zevuvizuv.xml"))));
}

TEST_F(AppFixture, StoredConfigurationWhoseFolderIsGoneOpensNothing)
{
    // No MakeProject call comes before this, so the settings name a configuration that has no
    // folder under PROJECTS.
    WriteSettings(SettingsXml(QStringLiteral("Plant7")));
    Start();
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf->Caption(), Lang_Str[9]);
    {
        StrictScript s;
        // The single answer is for the error box: the button must stop there and not go on to open
        // its window.
        s.PushAnswer(mrOk);
        FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
        ASSERT_EQ(s.Log().size(), 1);
        EXPECT_EQ(s.Log()[0], QStringLiteral("error: Error! Project not Valid"));
    }
    CloseMain();
    // The saved project name is empty after closing, so the next start no longer looks for the
    // missing folder.
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(settingsPath()));
    EXPECT_EQ(doc.DocumentElement().ChildNodes().FindNode(QStringLiteral("lastproj")).ChildNodes().FindNode(QStringLiteral("projectname")).Text(),
              QString());
}

TEST_F(AppFixture, StoredConfigurationIsReopened)
{
    MakeProject(QStringLiteral("Line A"));
    // The four digits match the flags checked below in the order internet, update, jump, auto
    // size: 1, 1, 0, 1. The single 0 would show up if the jump flag were swapped with another.
    WriteSettings(SettingsXml(QStringLiteral("Line A"), QStringLiteral("10.1.1.1"), QStringLiteral("English"), "1101"));
    Start();
    EXPECT_EQ(Project_Name, QStringLiteral("Line A"));
    EXPECT_EQ(Project_Dir, tmp.filePath(QStringLiteral("PROJECTS/Line A")));
    // Every project file path is the project folder plus a fixed file name; the first and last
    // members of the group stand for the others here.
    EXPECT_EQ(File_ParGen, tmp.filePath(QStringLiteral("PROJECTS/Line A/ParGen.xml")));
    EXPECT_EQ(File_ModbusM_SetAccess, tmp.filePath(QStringLiteral("PROJECTS/Line A/ModbusM_SetAccess.xml")));
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf->Caption(), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Name_Conf_L2->Caption(), QStringLiteral("Line A"));
    EXPECT_EQ(Last_IP_Address, QStringLiteral("10.1.1.1"));
    EXPECT_TRUE(Enable_Internet);
    EXPECT_TRUE(Enable_Update);
    EXPECT_FALSE(Enable_Jump_Field_Tables);
    EXPECT_TRUE(Enable_Auto_Size_Columns);
    EXPECT_TRUE(FDazeduzidoRaziVuzu->Timer_Update->Enabled());
}

// A stored name that is not one plain folder name must never select a folder outside PROJECTS.
TEST_F(AppFixture, StoredConfigurationNameOutsideProjectsOpensNothing)
{
    // Joined to PROJECTS, "../Outside" leads to a sibling folder, "sub/inner" to a nested one,
    // ".." to the parent and "." to PROJECTS itself.
    for (const QString& name : {QStringLiteral("../Outside"), QStringLiteral("sub/inner"), QStringLiteral(".."), QStringLiteral(".")}) {
        // The targets are made to exist on purpose: a mere test for an existing folder would
        // accept these names, so only a check of the name itself can pass.
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("Outside"))));
        MakeProject(QStringLiteral("sub/inner"));
        WriteSettings(SettingsXml(name));
        // The globals outlive a pass of the loop, so they are reset before each start; otherwise a
        // value left by an earlier name could hide or fake a result.
        Reset_Common_State();
        Start();
        EXPECT_TRUE(Project_Dir.isEmpty()) << name.toStdString();
        EXPECT_TRUE(Project_Name.isEmpty()) << name.toStdString();
        EXPECT_TRUE(File_ParGen.isEmpty());
        // The forms of this pass must go before the next pass calls Start again.
        DestroyForms();
    }
}

// One settings text and the globals expected after a start with it. The name also becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct SettingsCase {
    const char* name;
    QByteArray xml;
    QString project, ip, language;
    bool internet, update, jump, autosize;
};

// AppFixture is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SettingsReading : public AppFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsReading, EachValueIsReadOnItsOwn)
{
    const SettingsCase& c = GetParam();
    // The folder P1 exists in every case, so an empty project name in a result means that the
    // settings gave none, not that the folder was missing.
    MakeProject(QStringLiteral("P1"));
    WriteSettings(c.xml);
    Start();
    EXPECT_EQ(Project_Name, c.project);
    EXPECT_EQ(Last_IP_Address, c.ip);
    EXPECT_EQ(Language_Name, c.language);
    EXPECT_EQ(Enable_Internet, c.internet);
    EXPECT_EQ(Enable_Update, c.update);
    EXPECT_EQ(Enable_Jump_Field_Tables, c.jump);
    EXPECT_EQ(Enable_Auto_Size_Columns, c.autosize);
}

// Expected wherever a case stores no address or one that cannot be read; it is the same address a
// start without any settings gives.
const QString kDefIp = QStringLiteral("192.168.2.205");
const QString kEn = QStringLiteral("English");

// A flag is on only when its text is exactly 1: "true", a 1 after a blank and a 1 before a blank
// all read as off, which leaves jump alone on in the first case. The root element's name does not
// matter, and a missing or empty group costs only its own values. A value that holds child
// elements keeps its default: in the last case update stays off although its text starts with 1,
// while the plain 1 beside it is still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReading,
    ::testing::Values(
        SettingsCase{"flags_exact_one_only",
                     "<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update> 1</enable_update>"
                     "<enable_jump_field_tables>1</enable_jump_field_tables><Double_Click_Auto_Size>1 </Double_Click_Auto_Size>"
                     "</lastinternet></Conf_Settings>",
                     QString(), kDefIp, kEn, false, false, true, false},
        SettingsCase{"no_lastinternet_keeps_others",
                     "<Conf_Settings><lastproj><projectname>P1</projectname></lastproj><lastipadd><ipaddress>1.2.3.4</ipaddress>"
                     "</lastipadd><lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
                     QStringLiteral("P1"), QStringLiteral("1.2.3.4"), kEn /* no Deutsch.lng: falls back */, false, false, false, false},
        SettingsCase{"root_of_another_name",
                     "<Other><lastproj><projectname>P1</projectname></lastproj><lastinternet><enable_update>1</enable_update>"
                     "</lastinternet></Other>",
                     QStringLiteral("P1"), kDefIp, kEn, false, true, false, false},
        SettingsCase{"declaration_and_leading_comment",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept by hand -->\n<Conf_Settings><lastproj><projectname>P1"
                     "</projectname></lastproj></Conf_Settings>",
                     QStringLiteral("P1"), kDefIp, kEn, false, false, false, false},
        SettingsCase{"empty_root", "<Conf_Settings/>", QString(), kDefIp, kEn, false, false, false, false},
        SettingsCase{"group_without_value",
                     "<Conf_Settings><lastipadd/><lastlang><other>x</other></lastlang></Conf_Settings>", QString(), kDefIp, kEn,
                     false, false, false, false},
        SettingsCase{"value_holding_elements_keeps_its_default",
                     "<Conf_Settings><lastproj><projectname>P1</projectname></lastproj><lastipadd><ipaddress><a>1.2.3.4</a>"
                     "</ipaddress></lastipadd><lastinternet><enable_update>1<b/></enable_update>"
                     "<enable_jump_field_tables>1</enable_jump_field_tables></lastinternet></Conf_Settings>",
                     QStringLiteral("P1"), kDefIp, kEn, false, false, true, false}),
    [](const ::testing::TestParamInfo<SettingsCase>& i) { return std::string(i.param.name); });

// Raw bytes rather than text, because the copy kept aside is compared with them unchanged.
struct BadSettingsCase {
    const char* name;
    QByteArray bytes;
};

class BadSettings : public AppFixture, public ::testing::WithParamInterface<BadSettingsCase> {};

// A settings file that cannot be parsed gives the defaults and is kept aside before it is replaced.
TEST_P(BadSettings, StartWithDefaultsAndKeepTheFileAside)
{
    WriteSettings(GetParam().bytes);
    Start();
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_EQ(Last_IP_Address, kDefIp);
    EXPECT_EQ(Lang_Str.Count(), 1900);
    CloseMain();
    // The rejected file must survive unaltered under the added suffix even after closing has
    // written new settings, so the user can still recover values from it.
    EXPECT_EQ(testsupport::ReadAll(settingsPath() + QStringLiteral(".bad")), GetParam().bytes);
    // The file now in the usual place must parse again, or the next start would fall back to the
    // defaults once more.
    TXMLDocument doc;
    EXPECT_TRUE(doc.LoadFromFile(settingsPath()));
    EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("Conf_Settings"));
}

// The binary case passes its length explicitly because it begins with a zero byte; built from a
// plain C string it would end there and merely repeat the empty case.
INSTANTIATE_TEST_SUITE_P(Cases, BadSettings,
                         ::testing::Values(BadSettingsCase{"truncated", "<Conf_Settings><lastproj><projectname>P1</proj"},
                                           BadSettingsCase{"binary", QByteArray("\x00\xFF\xFE\x01garbage\x00\x80", 14)},
                                           BadSettingsCase{"empty", QByteArray()},
                                           BadSettingsCase{"text_not_xml", "projectname=P1\n"}),
                         [](const ::testing::TestParamInfo<BadSettingsCase>& i) { return std::string(i.param.name); });

TEST_F(AppFixture, UnwritableSettingsGiveAnErrorBoxAndNoCrash)
{
    Start();
    // The program folder disappears under the running program: the write must fail cleanly.
    ASSERT_TRUE(QDir(exeDir()).removeRecursively());
    StrictScript s;
    // The error box waits for an answer; exactly one is queued and exactly one box is expected, so
    // a failed write must not be reported twice.
    s.PushAnswer(mrOk);
    CloseMain();
    ASSERT_EQ(s.Log().size(), 1);
    // Only the start of the message is compared; the whole of it is printed if the check fails.
    EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: The settings could not be saved."))) << s.Log()[0].toStdString();
    EXPECT_FALSE(QFile::exists(settingsPath()));
}

// Every button, tested in the order of the dispatch; from the sixth test on a configuration is needed.
TEST_F(AppFixture, StepButtonsNeedAnOpenConfiguration)
{
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    // New, Open, Info, Options and Close are left out because they work without a configuration.
    const QList<TLbButton*> needing = {m->Btn_Prm_Gen,     m->Btn_DeviceNet_Network, m->Btn_Define_Modbus, m->Btn_SDO_Server_CANopen,
                                       m->Btn_SDO_Client_CANopen, m->Btn_PDO_CANopen, m->Btn_CANopen_EDS, m->Btn_Set_Access,
                                       m->Btn_DeviceNet_EDS, m->Btn_Diagnosis,    m->Btn_CreateBin,     m->Btn_CreateBinSer};
    for (TLbButton* b : needing) {
        // A new script for each button keeps the log to that button's messages, so entry 0 is its
        // own error box.
        StrictScript s;
        s.PushAnswer(mrOk);
        m->Btn_Click(b);
        ASSERT_EQ(s.Log().size(), 1) << b->objectName().toStdString();
        EXPECT_EQ(s.Log()[0], QStringLiteral("error: Error! Project not Valid"));
    }
    // PROJECTS must still be empty: a button that refuses may not have created a file or folder
    // first.
    EXPECT_FALSE(QDir(tmp.filePath(QStringLiteral("PROJECTS"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

TEST_F(AppFixture, StepButtonsDispatchToTheirWindows)
{
    StartInProject(QStringLiteral("P1"));
    auto* m = FDazeduzidoRaziVuzu;
    struct Row {
        TLbButton* button;
        const char* form;
    };
    // The two EDS buttons are absent because they open a save dialog instead of a form; they have
    // a test of their own.
    const Row rows[] = {{m->Btn_New, "FNew_Project"},
                        {m->Btn_Open, "FOpenConf"},
                        {m->Btn_Info, "FAbout"},
                        {m->Btn_Opz, "FSoftOptions"},
                        {m->Btn_Prm_Gen, "FParGen"},
                        {m->Btn_DeviceNet_Network, "FDeviceNetNetwork"},
                        {m->Btn_Define_Modbus, "FDefineModbusRegs"},
                        {m->Btn_SDO_Server_CANopen, "FSet_SDO_Server_Access"},
                        {m->Btn_SDO_Client_CANopen, "FSet_SDO_Client_Access"},
                        {m->Btn_PDO_CANopen, "FSet_PDO_Access"},
                        {m->Btn_Set_Access, "FDNetS_ModBusS_Set_Access"},
                        {m->Btn_Diagnosis, "FDiagnosisModbusTCPMaster"},
                        {m->Btn_CreateBin, "FBoot"},
                        {m->Btn_CreateBinSer, "FBoot"}};
    for (const Row& r : rows) {
        StrictScript s;
        // Stays empty if no window opens or if a message box comes instead, and the comparison
        // after the click then fails.
        QString seen;
        int formType = -1;
        s.Push([&](ModalRequest& req) {
            seen = formNameOf(req);
            // Read while the window is being shown, because Form_Type must already be set by then.
            // It is read for every row but checked only for the two update buttons.
            formType = FBoot->Form_Type;
            // Cancelling keeps each window's result from being applied, so all rows run against
            // the same configuration P1.
            return mrCancel;
        });
        m->Btn_Click(r.button);
        EXPECT_EQ(seen, QString::fromLatin1(r.form));
        // Both update buttons open FBoot, and Form_Type alone tells them apart here: 1 for the
        // Ethernet update, 0 for the serial one.
        if (r.button == m->Btn_CreateBin) EXPECT_EQ(formType, 1);
        if (r.button == m->Btn_CreateBinSer) EXPECT_EQ(formType, 0);
    }
    // Cancelled dialogs leave the configuration as it was.
    EXPECT_EQ(Project_Name, QStringLiteral("P1"));
}

TEST_F(AppFixture, OpenDialogResultSetsOrClearsTheConfiguration)
{
    MakeProject(QStringLiteral("Alpha"));
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    {
        StrictScript s;
        // The handler stands in for the dialog: it leaves the chosen name in Name_Conf, which the
        // main window takes up after OK.
        s.Push([](ModalRequest&) {
            FOpenConf->Name_Conf = QStringLiteral("Alpha");
            return mrOk;
        });
        m->Btn_Click(m->Btn_Open);
    }
    EXPECT_EQ(Project_Dir, tmp.filePath(QStringLiteral("PROJECTS/Alpha")));
    EXPECT_EQ(File_DefReg, tmp.filePath(QStringLiteral("PROJECTS/Alpha/DefReg.xml")));
    EXPECT_EQ(m->L_Name_Conf_L2->Caption(), QStringLiteral("Alpha"));
    {
        StrictScript s;
        s.Push([](ModalRequest&) {
            // OK with an empty name closes the open configuration: the project paths are emptied
            // instead of keeping Alpha.
            FOpenConf->Name_Conf.clear();
            return mrOk;
        });
        m->Btn_Click(m->Btn_Open);
    }
    EXPECT_TRUE(Project_Dir.isEmpty());
    EXPECT_TRUE(File_DefReg.isEmpty());
    EXPECT_EQ(m->L_Name_Conf->Caption(), Lang_Str[9]);
}

TEST_F(AppFixture, OptionsDialogWritesSettingsOnlyOnOk)
{
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    {
        StrictScript s;
        s.Push([](ModalRequest&) {
            Enable_Internet = Enable_Update = true;  // what the dialog would store on OK; Cancel must ignore it
            return mrCancel;
        });
        m->Btn_Click(m->Btn_Opz);
    }
    // Both flags are already true at this point, yet nothing may be written and the timer must
    // stay off, since the dialog was cancelled.
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_FALSE(m->Timer_Update->Enabled());
    {
        StrictScript s;
        // This answer changes no option itself; the timer starts below because the flags set
        // during the cancelled pass are still true.
        s.PushAnswer(mrOk);
        m->Btn_Click(m->Btn_Opz);
    }
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_TRUE(m->Timer_Update->Enabled());
}

TEST_F(AppFixture, CloseButtonWritesSettingsBeforeTheEnd)
{
    Start();
    // Shown first, because a window that was never shown is not visible anyway and the last check
    // would prove nothing.
    FDazeduzidoRaziVuzu->show();
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Close);
    EXPECT_TRUE(QFile::exists(settingsPath()));
    EXPECT_FALSE(FDazeduzidoRaziVuzu->isVisible());
}

TEST_F(AppFixture, UpdateTimerShowsTheLinkOnlyForANewerVersion)
{
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    // Replaces the real version check, so the test decides the answer and needs no network.
    m->Check_Version = [] { return true; };
    // The tick is called directly instead of waiting a minute for it.
    m->Timer_UpdateTimer(m->Timer_Update);
    EXPECT_TRUE(m->LL_Update->Visible());
    EXPECT_EQ(m->LL_Update->Caption(), QStringLiteral("<a href=\"http://www.kestrolab.com/Home/download/download.asp#ZE40318\">"
                                                      "New Version Available. Click Here for more Details</a>"));
    EXPECT_TRUE(m->Timer_Update->Enabled());
    // After the first check the interval grows from 60000 to 7200000 milliseconds, from one minute
    // to two hours.
    EXPECT_EQ(m->Timer_Update->Interval(), 7200000);
    // A later check that finds nothing newer must take back the link shown by the earlier one,
    // while the timer keeps running.
    m->Check_Version = [] { return false; };
    m->Timer_UpdateTimer(m->Timer_Update);
    EXPECT_FALSE(m->LL_Update->Visible());
    EXPECT_TRUE(m->Timer_Update->Enabled());

    QStringList opened;
    // Catches requests to open an address, so no browser starts and the order of the requests can
    // be compared.
    platform::SetShellOpenHandler([&](const QString& t) {
        opened << t;
        return true;
    });
    m->LL_UpdateLinkClick(m->LL_Update, QStringLiteral("http://x/y"), sltURL);
    m->L_KestroClick(m->L_Kestro);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://x/y"), QStringLiteral("http://www.kestrolab.com/HOME/default.asp?frompg=TQ40318")}));
}

TEST_F(AppFixture, EdsSaveDialogAsksBeforeOverwriting)
{
    StartInProject(QStringLiteral("P1"));
    auto* m = FDazeduzidoRaziVuzu;
    QStringList written;
    // Both writers are replaced by recorders, so no EDS file is produced; the prefix shows which
    // writer was called and with which path.
    m->Write_CANopen_EDS = [&](const QString& f) { written << QStringLiteral("canopen:") + f; };
    m->Write_DeviceNet_EDS = [&](const QString& f) { written << QStringLiteral("devicenet:") + f; };
    const QString existing = tmp.filePath(QStringLiteral("PROJECTS/P1/old.eds"));
    testsupport::WriteAll(existing, "x");
    // Makes a handler that fills in the file name and returns 1 to accept, where 0 cancels. The
    // inner lambda holds its own copy of the name because the argument may be a temporary that is
    // gone when the dialog opens.
    auto choose = [](const QString& f) {
        return [f](ModalRequest& r) {
            r.dialog->FileName = f;
            return 1;
        };
    };
    {
        StrictScript s;  // cancelled dialog
        s.Push([](ModalRequest& r) {
            EXPECT_EQ(r.dialog->InitialDir, Project_Dir);
            return 0;
        });
        m->Btn_Click(m->Btn_CANopen_EDS);
    }
    {
        StrictScript s;  // existing file, answered No
        s.Push(choose(existing));
        // The answers are used in order, first the save dialog and then the overwrite question,
        // which is why the question is entry 1 of the log.
        s.PushAnswer(mrNo);
        m->Btn_Click(m->Btn_CANopen_EDS);
        EXPECT_EQ(s.Log()[1], QStringLiteral("confirmation: File already exists! Do you want to overwrite the file?"));
    }
    EXPECT_TRUE(written.isEmpty());
    {
        StrictScript s;  // existing file, answered Yes
        s.Push(choose(existing));
        s.PushAnswer(mrYes);
        m->Btn_Click(m->Btn_DeviceNet_EDS);
    }
    {
        StrictScript s;  // a new file without extension gets ".eds", no question
        s.Push(choose(tmp.filePath(QStringLiteral("PROJECTS/P1/new"))));
        m->Btn_Click(m->Btn_CANopen_EDS);
    }
    // Two of the four passes write: the cancelled dialog and the answer No leave no entry, and the
    // name without an extension arrives with ".eds" added.
    EXPECT_EQ(written, (QStringList{QStringLiteral("devicenet:") + existing,
                                    QStringLiteral("canopen:") + tmp.filePath(QStringLiteral("PROJECTS/P1/new.eds"))}));
}

TEST_F(AppFixture, ChangeLanguageRelabelsTheMainWindow)
{
    Start();
    // The texts are changed in the table in memory only; the window shows them once
    // Change_Language has run.
    Lang_Str.Put(15, QStringLiteral("Neue Konfiguration"));
    Lang_Str.Put(13, QStringLiteral("Optionen"));
    FDazeduzidoRaziVuzu->Change_Language();
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_Opz->Hint(), QStringLiteral("Optionen"));
    // The number of windows that carry texts is pinned, so adding one to that list or dropping one
    // means changing this number.
    EXPECT_EQ(Windows_With_Texts().size(), 17u);
}

TEST_F(AppFixture, MainWindowLayout)
{
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    struct Pos {
        QWidget* w;
        int left, top;
    };
    // The positions follow a grid with gaps of 8. Step buttons are 170 wide, so 80 + 170 + 8 gives
    // the second column at 258, and 36 high, so rows come every 44: 112, 156, 200, 244. The square
    // buttons are 50 wide and stand 58 apart: 516, 574, 632.
    const Pos pos[] = {{m->L_SW_Code, 16, 8},   {m->L_SW_Desc, 16, 42},  {m->L_Begin, 16, 84},      {m->Shape2, 80, 70},
                       {m->L_Name_Conf, 87, 75}, {m->L_Name_Conf_L2, 87, 88}, {m->Btn_Info, 516, 8},  {m->Btn_Opz, 574, 8},
                       {m->Btn_Close, 632, 8},   {m->L_Step_1, 16, 128}, {m->L_Step_4, 16, 260},    {m->L_Kestro, 565, 260},
                       {m->Btn_New, 80, 112},    {m->Btn_Open, 258, 112}, {m->Btn_Prm_Gen, 80, 156}, {m->Btn_DeviceNet_Network, 80, 200},
                       {m->Btn_Define_Modbus, 258, 200}, {m->Btn_CreateBin, 80, 244}, {m->Btn_CreateBinSer, 258, 244},
                       {m->Shape1, 10, 295}};
    for (const Pos& p : pos) {
        EXPECT_EQ(p.w->x(), p.left) << p.w->objectName().toStdString();
        EXPECT_EQ(p.w->y(), p.top) << p.w->objectName().toStdString();
    }
    EXPECT_EQ(m->Btn_New->size(), QSize(170, 36));
    EXPECT_EQ(m->Btn_Info->size(), QSize(50, 50));
    // The line leaves a margin of 10 on both sides of the 694 wide client area: 694 - 2 * 10 =
    // 674.
    EXPECT_EQ(m->Shape1->size(), QSize(674, 1));
    // Asks isHidden because isVisible is also false for every child of a window that is not shown.
    // The casts give the list one element type.
    for (QWidget* hidden : {static_cast<QWidget*>(m->L_Step_5), static_cast<QWidget*>(m->L_Step_8),
                            static_cast<QWidget*>(m->Btn_SDO_Server_CANopen), static_cast<QWidget*>(m->Btn_Diagnosis),
                            static_cast<QWidget*>(m->LL_Update)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(m->Btn_Set_Access->Caption(), QStringLiteral("Set Access"));
    EXPECT_EQ(m->Btn_CreateBin->Caption(), QStringLiteral("Update Device UDP"));
    EXPECT_EQ(m->Btn_CreateBinSer->Caption(), QStringLiteral("Update Device Ser"));
    EXPECT_EQ(m->Btn_CreateBin->Hint(), Lang_Str[37]);
    for (TLbButton* b : {m->Btn_Info, m->Btn_Opz, m->Btn_Close, m->Btn_New, m->Btn_CreateBinSer}) {
        EXPECT_EQ(b->NumGlyphs(), 1) << b->objectName().toStdString();
        // The 50 wide square buttons carry a 36 pixel glyph, the wide step buttons one of 24.
        EXPECT_EQ(b->Glyph().Width(), b->Width() == 50 ? 36 : 24);
    }
    const QString png = testsupport::RenderToPng(m, QStringLiteral("main"));
    EXPECT_TRUE(QFile::exists(png));
}

// A configuration name too long for its frame ends in an ellipsis inside it; nothing of it is drawn beyond.
TEST_F(AppFixture, ALongConfigurationNameEndsInAnEllipsisInsideItsFrame)
{
    // Each piece ends in the length reached so far, "Plant hall 0", then "Plant hall 12", then
    // "Plant hall 25", so no two pieces are alike and a wrong cut can be noticed. The loop
    // overshoots, hence the cut to 215, which still fits the usual limit of 255 for a folder name.
    QString name;
    while (name.size() < 215) name += QStringLiteral("Plant hall ") + QString::number(name.size());
    name.truncate(215);
    StartInProject(name);
    auto* m = FDazeduzidoRaziVuzu;
    ASSERT_EQ(Project_Name, name);
    EXPECT_EQ(m->L_Name_Conf_L2->Caption(), name);
    // Caption keeps the full name, while ShownCaption is the shortened text that is drawn.
    const QString shown = m->L_Name_Conf_L2->ShownCaption();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without the ellipsis, what remains must be an unchanged beginning of the name.
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
    const int frameRight = m->Shape2->x() + m->Shape2->width();
    // The label starts 7 to the right of the frame's left edge, at 87 against 80, and must keep
    // the same distance on the right.
    EXPECT_LE(m->L_Name_Conf_L2->x() + m->L_Name_Conf_L2->width(), frameRight - 7);

    // On screen: the band of the name's line, right of the frame, holds nothing but the window's colour.
    const QString png = testsupport::RenderToPng(m, QStringLiteral("main_long_name"));
    const QImage image = m->grab().toImage();
    // Two columns are left out at each end, next to the frame and at the window's edge, so that
    // neither border counts as drawn text.
    const QRect band(frameRight + 2, m->L_Name_Conf_L2->y(), image.width() - frameRight - 4, m->L_Name_Conf_L2->height());
    // Taken from the far right end of the band, where overflowing text would arrive last.
    const QRgb background = image.pixel(band.right(), band.top());
    int drawn = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) drawn += image.pixel(x, y) != background;
    // A single differing pixel fails the test, and the path of the saved picture is printed to
    // show where it lies.
    EXPECT_EQ(drawn, 0) << png.toStdString();

    // A name that fits is shown whole.
    m->L_Name_Conf_L2->SetCaption(QStringLiteral("Line A"));
    EXPECT_EQ(m->L_Name_Conf_L2->ShownCaption(), QStringLiteral("Line A"));
}
