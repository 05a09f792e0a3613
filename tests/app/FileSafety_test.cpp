// The program's files under hostile conditions: a full disk at save time, pipes in place of files, values
// XML cannot hold, and files far beyond any real size.
#include "AppFixture.h"

#include "platform/Process.h"

#include <QTest>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

using testsupport::FullDisk;
using testsupport::StrictScript;

namespace {
QStringList filesOf(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

const QByteArray kParGen = "<ParGen>\n  <DNET_DEV_ID>5</DNET_DEV_ID>\n</ParGen>\n";
}  // namespace

// ---- Saves on a full disk ---------------------------------------------------------------------------

class SaveOnFullDisk : public AppFixture, public ::testing::WithParamInterface<FullDisk::Kind> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        disk = std::make_unique<FullDisk>(GetParam());
        if (!disk->Available()) GTEST_SKIP() << disk->Why().toStdString();
        platform::SetProgramDirForTesting(disk->Path());
        settings = SettingsXml(QStringLiteral("P1"));
        disk->Put(QStringLiteral("Zevuvizuv.xml"), settings);
        disk->Put(QStringLiteral("PROJECTS/P1/ParGen.xml"), kParGen);
        Start();
        ASSERT_EQ(Project_Name, QStringLiteral("P1"));
    }
    void TearDown() override
    {
        if (disk) disk->Free();
        AppFixture::TearDown();
    }
    std::unique_ptr<FullDisk> disk;
    QByteArray settings;
};

// Closing the program: an error box with the system's reason, and the previous settings file whole.
TEST_P(SaveOnFullDisk, ClosingReportsTheFailureAndKeepsTheSettings)
{
    disk->Fill();
    Last_IP_Address = QStringLiteral("10.0.0.1");
    StrictScript s;
    s.PushAnswer(mrOk);
    CloseMain();
    disk->Free();
    ASSERT_EQ(s.Log().size(), 1);
    EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: The settings could not be saved."))) << s.Log()[0].toStdString();
    EXPECT_TRUE(s.Log()[0].endsWith(disk->Reason())) << s.Log()[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(disk->FilePath(QStringLiteral("Zevuvizuv.xml"))), settings);
    EXPECT_FALSE(filesOf(disk->Path()).join(QLatin1Char(' ')).contains(QStringLiteral(".tmp-")));
}

// OK in the communication settings: an error box with the reason, the window stays open with its values,
// and ParGen.xml is whole.
TEST_P(SaveOnFullDisk, CommunicationSettingsStayOpenAndKeepTheFile)
{
    StrictScript s;
    s.Push([&](ModalRequest& r) {
        EXPECT_EQ(r.form, FParGen);
        FParGen->E_ID_DNET_Master->SetText(QStringLiteral("33"));
        disk->Fill();
        FParGen->Btn_OK->Click();
        disk->Free();
        EXPECT_EQ(FParGen->ModalResult(), mrNone);
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), QStringLiteral("33"));
        return mrCancel;
    });
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The communication settings could not be saved"))) << s.Log()[1].toStdString();
    EXPECT_TRUE(s.Log()[1].endsWith(disk->Reason())) << s.Log()[1].toStdString();
    EXPECT_EQ(testsupport::ReadAll(disk->FilePath(QStringLiteral("PROJECTS/P1/ParGen.xml"))), kParGen);
    EXPECT_EQ(filesOf(disk->FilePath(QStringLiteral("PROJECTS/P1"))), QStringList{QStringLiteral("ParGen.xml")});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveOnFullDisk, ::testing::Values(FullDisk::Tmpfs, FullDisk::FileSizeLimit),
                         [](const auto& info) { return std::string(info.param == FullDisk::Tmpfs ? "tmpfs" : "file_size_limit"); });

// ---- A file-size limit from the shell ---------------------------------------------------------------

// Started under `ulimit -f`, a write beyond the limit would end the program by SIGXFSZ at its default
// disposition, losing the unsaved edits and leaving an empty temporary file. A child process starts as the
// program does, with the signal at its default, lowers the limit to 0 and closes the main window: the
// failed save is reported, the previous settings are whole and no temporary file is left.
class FileSizeLimitDeathTest : public AppFixture {};

TEST_F(FileSizeLimitDeathTest, ClosingUnderTheLimitReportsTheFailedSave)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from its start; it works in the folder the parent made.
    const char* const dirVar = "CFG_TEST_SIZE_LIMIT_DIR";
    const bool child = qEnvironmentVariableIsSet(dirVar);
    const QString dir = child ? qEnvironmentVariable(dirVar) : tmp.path();
    qputenv(dirVar, QFile::encodeName(dir));
    const QByteArray settings = SettingsXml(QString());
    if (!child) testsupport::WriteAll(dir + QStringLiteral("/Zevuvizuv.xml"), settings);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            platform::PrepareProcess();
            platform::SetProgramDirForTesting(dir);
            Start();
            Last_IP_Address = QStringLiteral("10.0.0.1");
            rlimit lim{};
            ::getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &lim);
            modal::Script s;
            s.PushAnswer(mrOk);
            CloseMain();
            // The test's reading of this report goes through a file too.
            lim.rlim_cur = lim.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &lim);
            std::fprintf(stderr, "reported: %s\n", qPrintable(s.Log().join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "reported: error: The settings could not be saved\\. .*Zevuvizuv\\.xml: File too large");
    qunsetenv(dirVar);
    EXPECT_EQ(testsupport::ReadAll(dir + QStringLiteral("/Zevuvizuv.xml")), settings);
    EXPECT_FALSE(filesOf(dir).join(QLatin1Char(' ')).contains(QStringLiteral(".tmp-"))) << filesOf(dir).join(QLatin1Char(' ')).toStdString();
}

// ---- Pipes in place of files ------------------------------------------------------------------------

// A pipe as the settings file: the program starts with the defaults instead of hanging, and at close the
// pipe is put aside and a real settings file written.
TEST_F(AppFixture, APipeAsTheSettingsFileStartsWithTheDefaults)
{
    testsupport::MakeFifo(settingsPath());
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({settingsPath()}, [&] { Start(); }));
    EXPECT_EQ(Last_IP_Address, QStringLiteral("192.168.2.205"));
    EXPECT_TRUE(Project_Name.isEmpty());
    StrictScript s;
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({settingsPath()}, [&] { CloseMain(); }));
    EXPECT_TRUE(QFileInfo(settingsPath()).isFile());
    EXPECT_TRUE(testsupport::IsWellFormedXml(testsupport::ReadAll(settingsPath())));
}

// A pipe as the chosen language file counts as a missing one: English.lng is used.
TEST_F(AppFixture, APipeAsTheLanguageFileFallsBackToEnglish)
{
    WriteSettings(SettingsXml(QString(), QStringLiteral("192.168.2.205"), QStringLiteral("Deutsch")));
    const QString fifo = tmp.filePath(QStringLiteral("LANGUAGE/Deutsch.lng"));
    testsupport::MakeFifo(fifo);
    testsupport::WriteAll(tmp.filePath(QStringLiteral("LANGUAGE/English.lng")), "STR 0 = Start here\n");
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { Start(); }));
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    EXPECT_EQ(Lang_Str[0], QStringLiteral("Start here"));
}

// A pipe as ParGen.xml: the window says the file cannot be read and shows the defaults.
TEST_F(AppFixture, APipeAsTheCommunicationSettingsShowsTheDefaults)
{
    MakeProject(QStringLiteral("P1"));
    WriteSettings(SettingsXml(QStringLiteral("P1")));
    const QString fifo = tmp.filePath(QStringLiteral("PROJECTS/P1/ParGen.xml"));
    testsupport::MakeFifo(fifo);
    Start();
    StrictScript s;
    s.PushAnswer(mrOk);
    s.Push([&](ModalRequest& r) {
        EXPECT_EQ(r.form, FParGen);
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), ParGenValues{}.DNET_DEV_ID);
        return mrCancel;
    });
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen); }));
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[0].contains(QStringLiteral("not a regular file"))) << s.Log()[0].toStdString();
}

// ---- Folders in place of files ----------------------------------------------------------------------

struct FolderCase {
    const char* name;
    const QString* file;
    TForm* (*window)();
    TObject* (*button)();
};

class FolderInPlaceOfAFile : public AppFixture, public ::testing::WithParamInterface<FolderCase> {};

// A folder at a file's name is no file: opening the window says it cannot be read, naming the file once
// and the reason, instead of showing empty tables or defaults as for a new configuration; the folder stays.
TEST_P(FolderInPlaceOfAFile, OpeningSaysItCannotBeRead)
{
    StartInProject(QStringLiteral("P1"));
    const QString path = *GetParam().file;
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
    const QStringList seen = RunModal<TForm>(
        GetParam().window(), [] { FDazeduzidoRaziVuzu->Btn_Click(GetParam().button()); }, [](TForm*) { return int(mrCancel); }, {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The file "))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("could not be read")) && seen[0].contains(QStringLiteral("Is a directory"))) << seen[0].toStdString();
    EXPECT_EQ(seen[0].count(path), 1) << seen[0].toStdString();
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inner")).isDir());
}

INSTANTIATE_TEST_SUITE_P(
    Files, FolderInPlaceOfAFile,
    ::testing::Values(FolderCase{"communication_settings", &File_ParGen, []() -> TForm* { return FParGen; },
                                 []() -> TObject* { return FDazeduzidoRaziVuzu->Btn_Prm_Gen; }},
                      FolderCase{"slave_list", &File_DNET_Net, []() -> TForm* { return FDeviceNetNetwork; },
                                 []() -> TObject* { return FDazeduzidoRaziVuzu->Btn_DeviceNet_Network; }},
                      FolderCase{"register_window", &File_DNET_Net, []() -> TForm* { return FDefineModbusRegs; },
                                 []() -> TObject* { return FDazeduzidoRaziVuzu->Btn_Define_Modbus; }},
                      FolderCase{"sdo_server_table", &File_SDO_Server, []() -> TForm* { return FSet_SDO_Server_Access; },
                                 []() -> TObject* { return FDazeduzidoRaziVuzu->Btn_SDO_Server_CANopen; }},
                      FolderCase{"pdo_table", &File_PDO, []() -> TForm* { return FSet_PDO_Access; },
                                 []() -> TObject* { return FDazeduzidoRaziVuzu->Btn_PDO_CANopen; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Values XML cannot hold -------------------------------------------------------------------------

// A control character in a hand-edited settings file is not written back: the file stays well-formed.
TEST_F(AppFixture, ControlCharactersInTheSettingsAreNotWrittenBack)
{
    WriteSettings(SettingsXml(QString(), QStringLiteral("10.1.&#1;2.3\x02")));
    Start();
    EXPECT_EQ(Last_IP_Address, QStringLiteral("10.1.\u00012.3\u0002"));
    StrictScript s;
    CloseMain();
    const QByteArray written = testsupport::ReadAll(settingsPath());
    QString why;
    EXPECT_TRUE(testsupport::IsWellFormedXml(written, &why)) << why.toStdString() << "\n" << written.toStdString();
    EXPECT_TRUE(written.contains("<ipaddress>10.1.2.3</ipaddress>")) << written.toStdString();
}

// ---- Files far beyond any real size -----------------------------------------------------------------

// A settings file over 1 MB is not one of ours: the defaults, and the file kept aside at close.
TEST_F(AppFixture, OversizedSettingsFileGivesTheDefaults)
{
    MakeProject(QStringLiteral("P1"));
    const QByteArray big = SettingsXml(QStringLiteral("P1")) + "<!--" + QByteArray(1024 * 1024, 'x') + "-->";
    WriteSettings(big);
    Start();
    EXPECT_TRUE(Project_Name.isEmpty());
    StrictScript s;
    CloseMain();
    EXPECT_EQ(testsupport::ReadAll(settingsPath() + QStringLiteral(".bad")), big);
    EXPECT_TRUE(testsupport::IsWellFormedXml(testsupport::ReadAll(settingsPath())));
}

// ParGen.xml over 1 MB: an error box, the defaults, and the file untouched unless OK is pressed.
TEST_F(AppFixture, OversizedCommunicationSettingsShowTheDefaults)
{
    MakeProject(QStringLiteral("P1"));
    WriteSettings(SettingsXml(QStringLiteral("P1")));
    const QByteArray big = "<ParGen><DNET_DEV_ID>" + QByteArray(2 * 1024 * 1024, '7') + "</DNET_DEV_ID></ParGen>";
    const QString path = tmp.filePath(QStringLiteral("PROJECTS/P1/ParGen.xml"));
    testsupport::WriteAll(path, big);
    Start();
    StrictScript s;
    s.PushAnswer(mrOk);
    s.Push([&](ModalRequest&) {
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), ParGenValues{}.DNET_DEV_ID);
        return mrCancel;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[0].contains(QStringLiteral("file too large"))) << s.Log()[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(path), big);
}

// A value far longer than any real one, in a file under the size limit, is shown cut at the edit limit
// rather than laid out whole.
TEST_F(AppFixture, AnAbsurdlyLongValueIsShownCutAtTheEditLimit)
{
    MakeProject(QStringLiteral("P1"));
    WriteSettings(SettingsXml(QStringLiteral("P1")));
    testsupport::WriteAll(tmp.filePath(QStringLiteral("PROJECTS/P1/ParGen.xml")),
                          "<ParGen><DNET_DEV_ID>" + QByteArray(900 * 1000, '7') + "</DNET_DEV_ID></ParGen>");
    Start();
    StrictScript s;
    s.Push([&](ModalRequest&) {
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), QString(TEdit::MaxTextLength, QLatin1Char('7')));
        return mrCancel;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    EXPECT_EQ(s.Log().size(), 1);
}

// A language text far beyond any caption is a malformed line: the built-in text stays, and the windows
// never lay out the long one.
TEST_F(AppFixture, AnAbsurdlyLongLanguageTextIsIgnored)
{
    WriteSettings(SettingsXml(QString(), QStringLiteral("192.168.2.205"), QStringLiteral("Big")));
    testsupport::WriteAll(tmp.filePath(QStringLiteral("LANGUAGE/Big.lng")),
                          "STR 0 = " + QByteArray(15 * 1000 * 1000, 'x') + "\nSTR 15 = New one\n");
    Start();
    EXPECT_EQ(Language_Name, QStringLiteral("Big"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->L_Begin->Caption(), QStringLiteral("Begin"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("New one"));
}
