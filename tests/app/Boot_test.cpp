// The update window, reached through the main window's two update buttons: its layout by kind, the
// serial command line and the Ethernet parameter file handed to stub update programs placed beside the
// program, the echo check on a scripted echo client and clock, the address check before any echo, and a
// window that cannot be re-entered or closed while the check runs.
#include "AppFixture.h"

#include "platform/IcmpClient.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <deque>
#include <thread>

using testsupport::StrictScript;

namespace {

using Kind = platform::EchoResult::Kind;

// Answers echoes from a list on the test's clock: a reply after 5 ms, a time-out after the whole
// receive time-out. An empty list times out.
class ScriptedEcho : public platform::EchoClient {
public:
    explicit ScriptedEcho(std::uint32_t& clock) : clock_(clock) {}
    std::deque<Kind> answers;
    std::vector<std::uint32_t> asked;
    std::function<void()> during;  // runs inside each echo, while the window waits for it
    platform::EchoResult Echo(std::uint32_t address, const QByteArray& data, int timeoutMs) override
    {
        asked.push_back(address);
        EXPECT_EQ(data, QByteArray("abcdefghijklmnopqrstuvwa"));
        EXPECT_EQ(timeoutMs, 400);
        if (during) during();
        const Kind k = answers.empty() ? Kind::TimedOut : answers.front();
        if (!answers.empty()) answers.pop_front();
        clock_ += k == Kind::TimedOut ? static_cast<std::uint32_t>(timeoutMs) : 5u;
        platform::EchoResult r;
        r.kind = k;
        r.bytesReceived = k == Kind::Reply ? 32 : 0;
        if (k == Kind::Failed) r.error = QStringLiteral("Network is unreachable");
        return r;
    }

private:
    std::uint32_t& clock_;
};

// A stub update program: it writes its arguments, one per line, into args.txt beside it and, when the
// parameter file is there, a copy of it as seen.xml, so the test sees what it was given at its start.
void placeStub(const QString& path, const QByteArray& extra = {})
{
    testsupport::WriteAll(path, "#!/bin/sh\nd=\"$(dirname \"$0\")\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args.txt\"\n"
                                "[ -f \"$d/Ethernet_Update.xml\" ] && cp \"$d/Ethernet_Update.xml\" \"$d/seen.xml\"\n" +
                                    extra);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

const QString kSerialProgram = QStringLiteral("Dov_40318_Ovadad.exe");
const QString kEthernetProgram = QStringLiteral("Ethernet_Update.exe");

}  // namespace

class BootWindow : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeProject(QStringLiteral("P1"));
        WriteSettings(SettingsXml(QStringLiteral("P1"), QStringLiteral("192.168.2.205")));
        Start();
        ASSERT_FALSE(Project_Dir.isEmpty());
        echo = new ScriptedEcho(now);
        FBoot->Ping->SetEchoClient(std::unique_ptr<platform::EchoClient>(echo));
        FBoot->Tick = [this] { return now; };
        FBoot->Sleep_And_Process = [this](int ms) {
            now += static_cast<std::uint32_t>(ms);
            QCoreApplication::processEvents();
        };
        FDazeduzidoRaziVuzu->Program_Wait_Limit_Ms = 20000;
    }
    // Presses one of the main window's update buttons; user acts in the update window.
    // answers: the buttons pressed on the message boxes the user's actions bring up, in order.
    void run(int type, const std::function<void()>& user, StrictScript& s, const QList<int>& answers = {})
    {
        s.Push([&](ModalRequest& r) {
            EXPECT_EQ(r.form, FBoot);
            EXPECT_EQ(FBoot->Form_Type, type);
            user();
            return mrCancel;
        });
        for (const int a : answers) s.PushAnswer(a);
        FDazeduzidoRaziVuzu->Btn_Click(type == 1 ? FDazeduzidoRaziVuzu->Btn_CreateBin : FDazeduzidoRaziVuzu->Btn_CreateBinSer);
    }
    void setAddress(const QStringList& octets)
    {
        TEdit* edits[4] = {FBoot->E_IP1, FBoot->E_IP2, FBoot->E_IP3, FBoot->E_IP4};
        for (int i = 0; i < 4; ++i) edits[i]->SetText(octets[i]);
    }
    QString exe(const QString& name) const { return tmp.filePath(name); }
    QString master() const { return tmp.filePath(QStringLiteral("MASTER")); }
    QString binDir() const { return tmp.filePath(QStringLiteral("PROJECTS/P1/bin/")); }

    std::uint32_t now = 100000;
    ScriptedEcho* echo = nullptr;
};

// ---- Layout by kind --------------------------------------------------------------------------------------

TEST_F(BootWindow, SerialLayoutShowsThePortAndTheLastChoices)
{
    Update_Option = 2;
    Read_Back = false;
    StrictScript s;
    run(0, [] {
        FBoot->SetVisible(true);
        EXPECT_EQ(FBoot->Caption(), QStringLiteral("Update Device by Serial"));
        EXPECT_EQ(FBoot->L_SW_Desc->Caption(), Lang_Str[1001]);
        EXPECT_EQ(FBoot->L_SW_Code->Caption(), QStringLiteral("TQ40318"));
        EXPECT_EQ(QSize(FBoot->ClientWidth(), FBoot->ClientHeight()), QSize(449, 232));
        EXPECT_TRUE(FBoot->P_Serial->Visible());
        EXPECT_TRUE(FBoot->P_Options->Visible());
        EXPECT_FALSE(FBoot->P_IP_Address->Visible());
        EXPECT_FALSE(FBoot->P_Eth_Search->Visible());
        EXPECT_EQ(FBoot->P_Serial->Top(), 69);
        EXPECT_EQ(FBoot->P_Options->Top(), 120);
        EXPECT_EQ(FBoot->P_Button->Top(), 192);
        EXPECT_EQ(FBoot->CB_Update_Options->Items(),
                  (QStringList{QStringLiteral("Firmware + Configuration"), QStringLiteral("Firmware"), QStringLiteral("Configuration")}));
        EXPECT_EQ(FBoot->CB_Update_Options->ItemIndex(), 2);
        EXPECT_FALSE(FBoot->CB_Update_Option_Read_Back->Checked());
        EXPECT_EQ(FBoot->L_COM_Port->Caption(), QStringLiteral("Select the COM port for the Update"));
        EXPECT_EQ(FBoot->Btn_COM_List->Hint(), QStringLiteral("Update COM Ports List"));
        EXPECT_EQ(FBoot->Btn_Update->Caption(), QStringLiteral("Execute Update Firmware"));
        EXPECT_EQ(FBoot->Btn_Cancel->Caption(), QStringLiteral("Cancel"));
        // The ports the probe finds, "COM" and their number; the list button lists them again.
        QStringList ports;
        for (const QString& n : Get_COM_Port_List()) ports << QStringLiteral("COM") + n;
        EXPECT_EQ(FBoot->CB_COM_Port->Items(), ports);
        FBoot->CB_COM_Port->SetItems({QStringLiteral("stale")});
        FBoot->Btn_COM_List->Click();
        EXPECT_EQ(FBoot->CB_COM_Port->Items(), ports);
        EXPECT_EQ(FBoot->CB_COM_Port->ItemIndex(), ports.isEmpty() ? -1 : 0);
        // A fixed port list, so that the picture is the same on every machine.
        FBoot->CB_COM_Port->SetItems({QStringLiteral("COM1"), QStringLiteral("COM33")});
        FBoot->CB_COM_Port->SetItemIndex(1);
        testsupport::RenderToPng(FBoot, QStringLiteral("boot_serial"));
        FBoot->SetVisible(false);
    }, s);
}

TEST_F(BootWindow, EthernetLayoutShowsTheLastAddress)
{
    StrictScript s;
    run(1, [] {
        FBoot->SetVisible(true);
        EXPECT_EQ(FBoot->Caption(), QStringLiteral("Update Device by Ethernet (UDP)"));
        EXPECT_EQ(FBoot->L_SW_Desc->Caption(), Lang_Str[1003]);
        EXPECT_EQ(QSize(FBoot->ClientWidth(), FBoot->ClientHeight()), QSize(449, 230));
        EXPECT_TRUE(FBoot->P_IP_Address->Visible());
        EXPECT_FALSE(FBoot->P_Serial->Visible());
        EXPECT_FALSE(FBoot->P_Eth_Search->Visible());
        EXPECT_EQ(FBoot->P_IP_Address->Top(), 69);
        EXPECT_EQ(FBoot->P_Options->Top(), 118);
        EXPECT_EQ(FBoot->L_IP_Address->Caption(), QStringLiteral("Insert the IP Address of Device"));
        const QStringList octets = {FBoot->E_IP1->Text(), FBoot->E_IP2->Text(), FBoot->E_IP3->Text(), FBoot->E_IP4->Text()};
        EXPECT_EQ(octets, (QStringList{QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("2"), QStringLiteral("205")}));
        EXPECT_EQ(FBoot->E_IP1->Hint(), Lang_Str[1021]);
        EXPECT_EQ(FBoot->CB_Update_Options->ItemIndex(), 0);
        EXPECT_TRUE(FBoot->CB_Update_Option_Read_Back->Checked());
        testsupport::RenderToPng(FBoot, QStringLiteral("boot_ethernet"));
        FBoot->SetVisible(false);
    }, s);
}

namespace {
struct TabCase {
    const char* name;
    int type;
    std::vector<const char*> panels;  // the panel of the control that has the focus after each Tab
};
}  // namespace

class BootTabOrder : public BootWindow, public ::testing::WithParamInterface<TabCase> {};

// The Tab key, given to the window as the window system gives it, goes through the shown panels in their
// order under the title and then round again.
TEST_P(BootTabOrder, FollowsThePanelsFromTopToBottom)
{
    const TabCase& c = GetParam();
    StrictScript s;
    run(c.type, [&] {
        ShowOnScreen(FBoot);
        // Two ports, so that the serial panel's list is there to be focused whatever the machine has.
        FBoot->CB_COM_Port->SetItems({QStringLiteral("COM1"), QStringLiteral("COM33")});
        // From the panel's first control on.
        QWidget* first = c.type == 0 ? static_cast<QWidget*>(FBoot->CB_COM_Port) : FBoot->E_IP1;
        first->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), first);
        auto panelOf = [](QWidget* w) {
            for (; w && w != FBoot; w = w->parentWidget())
                if (qobject_cast<TPanel*>(w) && w->parentWidget() == FBoot) return w->objectName();
            return QStringLiteral("none");
        };
        QStringList seen;
        QStringList want;
        for (const char* p : c.panels) {
            QTest::keyClick(FBoot->windowHandle(), Qt::Key_Tab);
            seen << panelOf(QApplication::focusWidget());
            want << QString::fromLatin1(p);
        }
        EXPECT_EQ(seen, want);
        FBoot->SetVisible(false);
    }, s);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BootTabOrder,
    ::testing::Values(TabCase{"serial", 0, {"P_Serial", "P_Options", "P_Options", "P_Button", "P_Button", "P_Serial", "P_Serial"}},
                      TabCase{"ethernet", 1, {"P_IP_Address", "P_IP_Address", "P_IP_Address", "P_Options", "P_Options", "P_Button",
                                              "P_Button", "P_IP_Address"}}),
    [](const ::testing::TestParamInfo<TabCase>& i) { return std::string(i.param.name); });

// Shown through the program's modal seam, the window opens with the focus where its kind puts it: on the
// COM port list for the serial update, in the first address box for the Ethernet one.
class BootFirstFocus : public BootWindow, public ::testing::WithParamInterface<int> {};

TEST_P(BootFirstFocus, OpensWithTheFocusOnItsFirstChoice)
{
    const int type = GetParam();
    StrictScript s;
    run(type, [&] {
        ShowOnScreen(FBoot);
        QWidget* want = type == 0 ? static_cast<QWidget*>(FBoot->CB_COM_Port) : FBoot->E_IP1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == want; }, 1000))
            << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                           : std::string("nothing"));
        FBoot->SetVisible(false);
    }, s);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BootFirstFocus, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(i.param == 0 ? "serial" : "ethernet"); });

// An address of three parts is not split: the boxes keep what they held.
TEST_F(BootWindow, AnAddressThatDoesNotSplitLeavesTheBoxes)
{
    Last_IP_Address = QStringLiteral("10.0.0");
    setAddress({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    StrictScript s;
    run(1, [] {
        EXPECT_EQ(FBoot->E_IP1->Text() + FBoot->E_IP4->Text(), QStringLiteral("14"));
    }, s);
}

TEST_F(BootWindow, APointMovesToTheNextOctetAndIsNeverTyped)
{
    StrictScript s;
    run(1, [] {
        FBoot->show();
        FBoot->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FBoot));
        FBoot->E_IP1->SetText(QString());
        FBoot->E_IP1->SetFocus();
        QTest::keyClicks(FBoot->E_IP1, QStringLiteral("10."));
        EXPECT_EQ(FBoot->E_IP1->Text(), QStringLiteral("10"));
        EXPECT_TRUE(QTest::qWaitFor([] { return FBoot->E_IP2->hasFocus(); }));
        FBoot->E_IP4->SetFocus();
        FBoot->E_IP4->SetText(QStringLiteral("7"));
        FBoot->E_IP4->end(false);
        QTest::keyClicks(FBoot->E_IP4, QStringLiteral("."));
        EXPECT_EQ(FBoot->E_IP4->Text(), QStringLiteral("7"));
        EXPECT_TRUE(FBoot->E_IP4->hasFocus());
        FBoot->hide();
    }, s);
}

// ---- The serial update ------------------------------------------------------------------------------------

struct SerialCase {
    const char* name;
    int option;
    bool readBack;
    const char* port;  // empty: no port found
    const char* tokens;
};

class SerialUpdate : public BootWindow, public ::testing::WithParamInterface<SerialCase> {};

// The command line byte for byte, and the arguments the started program gets from it.
TEST_P(SerialUpdate, StartsTheProgramWithItsCommandLine)
{
    const SerialCase& c = GetParam();
    placeStub(exe(kSerialProgram));
    StrictScript s;
    run(0, [&] {
        FBoot->CB_COM_Port->SetItems(*c.port ? QStringList{QString::fromLatin1(c.port)} : QStringList{});
        FBoot->CB_COM_Port->SetItemIndex(0);
        FBoot->CB_Update_Options->SetItemIndex(c.option);
        FBoot->CB_Update_Option_Read_Back->SetChecked(c.readBack);
        const QString expected = QStringLiteral("\\\\.\\") + QString::fromLatin1(c.port) + QStringLiteral(" ") + QString::fromLatin1(c.tokens) +
                                 QStringLiteral("\"") + master() + QStringLiteral("/rad40318.sim\" \"") + binDir() + QStringLiteral("\"");
        EXPECT_EQ(FBoot->Serial_Command_Line().toStdString(), expected.toStdString());
        FBoot->Btn_Update->Click();
        EXPECT_EQ(FBoot->ModalResult(), mrNone) << "the window stays open";
    }, s);
    EXPECT_EQ(Update_Option, c.option);
    EXPECT_EQ(Read_Back, c.readBack);
    QByteArray args = QByteArray("\\\\.\\") + c.port + "\n";
    for (const QByteArray& t : QByteArray(c.tokens).split(' '))
        if (!t.isEmpty()) args += t + "\n";
    args += master().toUtf8() + "/rad40318.sim\n" + binDir().toUtf8() + "\n";
    EXPECT_EQ(testsupport::ReadAll(exe(QStringLiteral("args.txt"))).toStdString(), args.toStdString());
    EXPECT_TRUE(echo->asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialUpdate,
                         ::testing::Values(SerialCase{"both_read_back", 0, true, "COM3", "FW FR PW PR "},
                                           SerialCase{"both", 0, false, "COM3", "FW NO PW NO "},
                                           SerialCase{"firmware_read_back", 1, true, "COM1", "FW FR NO NO "},
                                           SerialCase{"firmware", 1, false, "COM1", "FW NO NO NO "},
                                           SerialCase{"configuration_read_back", 2, true, "COM33", "NO NO PW PR "},
                                           SerialCase{"configuration", 2, false, "COM33", "NO NO PW NO "},
                                           SerialCase{"no_port_found", 0, true, "", "FW FR PW PR "}),
                         [](const ::testing::TestParamInfo<SerialCase>& i) { return std::string(i.param.name); });

// A program folder whose name holds quotes, blanks, tabs, backslashes or line breaks: the update program
// gets each path whole as one argument. It records what it got outside that folder.
struct OddFolder {
    const char* name;
    const char* folder;
};

class SerialUpdateInAnOddFolder : public AppFixture, public ::testing::WithParamInterface<OddFolder> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        exeDir = tmp.filePath(QString::fromUtf8(GetParam().folder));
        ASSERT_TRUE(QDir().mkpath(exeDir + QStringLiteral("/PROJECTS/P1")));
        platform::SetProgramDirForTesting(exeDir);
        testsupport::WriteAll(exeDir + QStringLiteral("/Zevuvizuv.xml"), SettingsXml(QStringLiteral("P1")));
        testsupport::PlaceArgvRecorder(exeDir + QLatin1Char('/') + kSerialProgram, tmp.filePath(QStringLiteral("args.bin")));
        Start();
        ASSERT_EQ(Project_Name, QStringLiteral("P1"));
    }
    QString exeDir;
};

TEST_P(SerialUpdateInAnOddFolder, EveryPathArrivesAsOneArgument)
{
    StrictScript s;
    s.Push([&](ModalRequest&) {
        FBoot->CB_COM_Port->SetItems({QStringLiteral("COM3")});
        FBoot->CB_COM_Port->SetItemIndex(0);
        FBoot->CB_Update_Options->SetItemIndex(0);
        FBoot->CB_Update_Option_Read_Back->SetChecked(true);
        FBoot->Btn_Update->Click();
        return mrCancel;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_CreateBinSer);
    const QList<QByteArray> expected = {"\\\\.\\COM3", "FW", "FR", "PW", "PR", QFile::encodeName(exeDir + QStringLiteral("/MASTER/rad40318.sim")),
                                        QFile::encodeName(exeDir + QStringLiteral("/PROJECTS/P1/bin/"))};
    QList<QByteArray> got;
    ASSERT_TRUE(testsupport::RecordedArguments(tmp.filePath(QStringLiteral("args.bin")), got)) << "the update program did not run";
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, SerialUpdateInAnOddFolder,
                         ::testing::Values(OddFolder{"quote", "a\"b"}, OddFolder{"quoted_words", "my \"best\" tools"},
                                           OddFolder{"backslash_before_quote", "back\\\" \"slash\\"},
                                           OddFolder{"line_break", "line\nbreak"}, OddFolder{"tab_and_blanks", "tab\tand  two blanks "},
                                           OddFolder{"shell_characters", "'single' $(x) `y` ;&|"}),
                         [](const ::testing::TestParamInfo<OddFolder>& i) { return std::string(i.param.name); });

// ---- The Ethernet update ----------------------------------------------------------------------------------

struct EthernetCase {
    const char* name;
    int option;
    bool readBack;
    const char* expected;  // fixture under ethernet_update/
};

class EthernetUpdate : public BootWindow, public ::testing::WithParamInterface<EthernetCase> {};

// Two answered echoes: the parameter file is written, then the program starts without parameters and
// finds it; the address and the choices are kept for the next time.
TEST_P(EthernetUpdate, WritesTheParameterFileThenStartsTheProgram)
{
    const EthernetCase& c = GetParam();
    placeStub(exe(kEthernetProgram));
    echo->answers = {Kind::Reply, Kind::Reply};
    StrictScript s;
    run(1, [&] {
        setAddress({QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7")});
        FBoot->CB_Update_Options->SetItemIndex(c.option);
        FBoot->CB_Update_Option_Read_Back->SetChecked(c.readBack);
        FBoot->Btn_Update->Click();
        EXPECT_EQ(FBoot->ModalResult(), mrNone);
    }, s);
    EXPECT_EQ(echo->asked, (std::vector<std::uint32_t>{0x0A000007, 0x0A000007}));
    EXPECT_EQ(Last_IP_Address, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Update_Option, c.option);
    EXPECT_EQ(Read_Back, c.readBack);
    QByteArray expected = testsupport::ReadAll(testsupport::Fixture(QStringLiteral("ethernet_update/") + QString::fromLatin1(c.expected)));
    ASSERT_FALSE(expected.isEmpty());
    expected.replace("@EXE@", tmp.path().toUtf8());
    const QByteArray written = testsupport::ReadAll(exe(QStringLiteral("Ethernet_Update.xml")));
    EXPECT_EQ(written.toStdString(), expected.toStdString());
    EXPECT_EQ(testsupport::ReadAll(exe(QStringLiteral("seen.xml"))), written) << "written before the program started";
    EXPECT_TRUE(testsupport::ReadAll(exe(QStringLiteral("args.txt"))).isEmpty()) << "no parameters";
}

INSTANTIATE_TEST_SUITE_P(Cases, EthernetUpdate,
                         ::testing::Values(EthernetCase{"both_read_back", 0, true, "both_read_back.xml"},
                                           EthernetCase{"firmware", 1, false, "firmware.xml"},
                                           EthernetCase{"configuration_read_back", 2, true, "configuration_read_back.xml"}),
                         [](const ::testing::TestParamInfo<EthernetCase>& i) { return std::string(i.param.name); });

struct EchoCase {
    const char* name;
    std::vector<Kind> answers;
    size_t echoes;        // requests sent
    const char* message;  // empty: the update starts
};

class EchoCheck : public BootWindow, public ::testing::WithParamInterface<EchoCase> {};

// Two answered echoes end the check; otherwise it runs for 5 s and the last echo decides; a failing echo
// client ends it at once. The device counts as found only when the last echo was answered.
TEST_P(EchoCheck, DecidesOnTheLastEcho)
{
    const EchoCase& c = GetParam();
    const bool starts = *c.message == 0;
    placeStub(exe(kEthernetProgram));
    echo->answers.assign(c.answers.begin(), c.answers.end());
    StrictScript s;
    run(1, [] {
        FBoot->E_IP4->SetText(QStringLiteral("9"));
        FBoot->Btn_Update->Click();
    }, s, starts ? QList<int>{} : QList<int>{mrOk});
    EXPECT_EQ(echo->asked.size(), c.echoes);
    EXPECT_EQ(s.Log().mid(1), starts ? QStringList{} : QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(QFile::exists(exe(QStringLiteral("args.txt"))), starts);
    EXPECT_EQ(QFile::exists(exe(QStringLiteral("Ethernet_Update.xml"))), starts);
    EXPECT_EQ(Last_IP_Address, starts ? QStringLiteral("192.168.2.9") : QStringLiteral("192.168.2.205"));
}

namespace {
const char* const kNotFound = "warning: Device Not Found!";
const char* const kCheckAddress = "error: Error!!! Check the Ip Address";
}  // namespace

INSTANTIATE_TEST_SUITE_P(Cases, EchoCheck,
                         ::testing::Values(EchoCase{"two_replies", {Kind::Reply, Kind::Reply}, 2, ""},
                                           EchoCase{"reply_timeout_reply", {Kind::Reply, Kind::TimedOut, Kind::Reply}, 3, ""},
                                           // 5 ms, then time-outs of 410 ms (with the pause) until 5 s have passed.
                                           EchoCase{"answered_once_then_silent", {Kind::Reply}, 14, kNotFound},
                                           EchoCase{"never_answered", {}, 13, kNotFound},
                                           EchoCase{"failing_client", {Kind::Failed}, 1, kCheckAddress},
                                           EchoCase{"answered_then_failing", {Kind::Reply, Kind::Failed}, 2, kCheckAddress},
                                           EchoCase{"silent_then_failing", {Kind::TimedOut, Kind::Failed}, 2, kNotFound}),
                         [](const ::testing::TestParamInfo<EchoCase>& i) { return std::string(i.param.name); });

struct AddressCase {
    const char* name;
    QStringList octets;
    const char* dotted;  // empty: refused before any echo
};

class TypedAddress : public BootWindow, public ::testing::WithParamInterface<AddressCase> {};

// Only four numbers 0..255, as typed, reach the echo, the parameter file and the settings, in plain decimal;
// anything else (blanks included) is refused with text 1037 before a packet is sent.
TEST_P(TypedAddress, IsCheckedBeforeAnyEcho)
{
    const AddressCase& c = GetParam();
    const bool valid = *c.dotted != 0;
    placeStub(exe(kEthernetProgram));
    echo->answers = {Kind::Reply, Kind::Reply};
    StrictScript s;
    run(1, [&] {
        setAddress(c.octets);
        FBoot->Btn_Update->Click();
    }, s, valid ? QList<int>{} : QList<int>{mrOk});
    if (!valid) {
        EXPECT_EQ(s.Log().mid(1), QStringList{QString::fromLatin1(kCheckAddress)});
        EXPECT_TRUE(echo->asked.empty());
        EXPECT_FALSE(QFile::exists(exe(QStringLiteral("Ethernet_Update.xml"))));
        EXPECT_EQ(Last_IP_Address, QStringLiteral("192.168.2.205"));
        return;
    }
    std::uint32_t address = 0;
    ASSERT_TRUE(platform::ParseIPv4(QString::fromLatin1(c.dotted), address));
    EXPECT_EQ(echo->asked.front(), address);
    EXPECT_EQ(Last_IP_Address, QString::fromLatin1(c.dotted));
    EXPECT_TRUE(testsupport::ReadAll(exe(QStringLiteral("Ethernet_Update.xml")))
                    .contains(QByteArray("<IP_Address_Dev>") + c.dotted + "</IP_Address_Dev>"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedAddress,
    ::testing::Values(AddressCase{"leading_zeros", {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("001"), QStringLiteral("010")}, "192.168.1.10"},
                      AddressCase{"blank_before", {QStringLiteral(" 192"), QStringLiteral("168"), QStringLiteral("1"), QStringLiteral("10")}, ""},
                      AddressCase{"blank_after", {QStringLiteral("192"), QStringLiteral("168 "), QStringLiteral("1"), QStringLiteral("10")}, ""},
                      AddressCase{"all_zero", {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}, "0.0.0.0"},
                      AddressCase{"octet_too_large", {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("300")}, ""},
                      AddressCase{"letters", {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}, ""},
                      AddressCase{"empty_box", {QStringLiteral("10"), QString(), QStringLiteral("0"), QStringLiteral("1")}, ""},
                      AddressCase{"hexadecimal", {QStringLiteral("0x0A"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}, ""},
                      AddressCase{"negative", {QStringLiteral("10"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("1")}, ""},
                      AddressCase{"four_digits", {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0001")}, ""},
                      AddressCase{"pasted_point", {QStringLiteral("10.1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}, ""},
                      AddressCase{"host_name", {QStringLiteral("localhost"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}, ""}),
    [](const ::testing::TestParamInfo<AddressCase>& i) { return std::string(i.param.name); });

// While the check waits it lets window messages through: nothing the user does then may start a second
// check, cancel the window under the running one, or close it.
TEST_F(BootWindow, NothingActsWhileTheEchoCheckRuns)
{
    placeStub(exe(kEthernetProgram));
    echo->answers = {Kind::Reply, Kind::Reply};
    int inside = 0;
    echo->during = [&] {
        ++inside;
        EXPECT_TRUE(FBoot->Checking());
        for (TLbButton* b : {FBoot->Btn_Update, FBoot->Btn_Cancel}) EXPECT_FALSE(b->Enabled()) << b->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{FBoot->E_IP1, FBoot->E_IP4, FBoot->CB_Update_Options, FBoot->CB_Update_Option_Read_Back})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        const size_t before = echo->asked.size();
        FBoot->Btn_UpdateClick(FBoot->Btn_Update);  // a second press reaching the handler all the same
        EXPECT_EQ(echo->asked.size(), before) << "no check inside the check";
        FBoot->Btn_Cancel->Click();
        QTest::keyClick(FBoot, Qt::Key_Escape);
        FBoot->close();
        EXPECT_EQ(FBoot->ModalResult(), mrNone);
        EXPECT_TRUE(FBoot->isVisible());
    };
    StrictScript s;
    run(1, [] {
        FBoot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FBoot));
        FBoot->Btn_Update->Click();
        EXPECT_FALSE(FBoot->Checking());
        EXPECT_TRUE(FBoot->Btn_Update->Enabled());
        EXPECT_TRUE(FBoot->Btn_Cancel->Enabled());
        EXPECT_TRUE(FBoot->E_IP1->isEnabled());
        EXPECT_EQ(FBoot->ModalResult(), mrNone);
        FBoot->hide();
    }, s);
    EXPECT_EQ(inside, 2);
    EXPECT_TRUE(QFile::exists(exe(QStringLiteral("args.txt")))) << "the update went on after the check";
}

// ---- While the update program runs ------------------------------------------------------------------------

namespace {
// What the user does to a button that shows no sign of life: clicks it. Posted from any thread, it queues
// like input from the window system.
void pressAgain(TLbButton* b)
{
    const QPointF at(b->width() / 2.0, b->height() / 2.0);
    QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}
}  // namespace

// The window waits for the update program without answering: no cursor of its own, and a press given to it
// meanwhile is not handled inside the wait; the window handles it once the wait is over.
TEST_F(BootWindow, APressDuringTheUpdateIsHandledOnlyAfterIt)
{
    // The stub counts its starts and stays until the test has pressed the button again.
    placeStub(exe(kSerialProgram), "echo run >> \"$d/runs.txt\"\n: > \"$d/started\"\nn=0\n"
                                   "while [ ! -f \"$d/go\" ] && [ $n -lt 1000 ]; do sleep 0.01; n=$((n+1)); done\n");
    const QString runs = exe(QStringLiteral("runs.txt"));
    std::atomic<int> cursorDuring{-1};
    StrictScript s;
    run(0, [&] {
        FBoot->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FBoot));
        // The input devices the events name are made on first use, owned by the application: here, not in
        // the posting thread.
        QInputDevice::primaryKeyboard();
        QPointingDevice::primaryPointingDevice();
        std::thread user([&] {
            for (int i = 0; i < 1000 && !QFile::exists(exe(QStringLiteral("started"))); ++i) QThread::msleep(10);
            // The window's thread is inside the wait and touches nothing meanwhile.
            const QCursor* c = QGuiApplication::overrideCursor();
            cursorDuring = c ? static_cast<int>(c->shape()) : -2;
            pressAgain(FBoot->Btn_Update);
            testsupport::WriteAll(exe(QStringLiteral("go")), {});
        });
        FBoot->Btn_Update->Click();
        user.join();
        EXPECT_EQ(testsupport::ReadAll(runs), QByteArray("run\n")) << "the press was handled inside the wait";
        EXPECT_EQ(cursorDuring.load(), -2);
        QTest::qWait(50);
        EXPECT_EQ(testsupport::ReadAll(runs), QByteArray("run\nrun\n")) << "the press is handled after the wait";
        FBoot->hide();
    }, s);
}

// ---- Failures around the update programs ----------------------------------------------------------------

TEST_F(BootWindow, AParameterFileThatCannotBeWrittenStartsNothing)
{
    placeStub(exe(kEthernetProgram));
    QDir().mkpath(exe(QStringLiteral("Ethernet_Update.xml")));
    echo->answers = {Kind::Reply, Kind::Reply};
    StrictScript s;
    run(1, [] { FBoot->Btn_Update->Click(); }, s, {mrOk});
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The parameter file of the update could not be written; the update was not started.")))
        << s.Log()[1].toStdString();
    EXPECT_FALSE(QFile::exists(exe(QStringLiteral("args.txt"))));
}

// An update program that is missing or cannot be run: the call itself returns at once, and the update window
// names the program in an error box with the system's reason, and stays open.
struct UnstartableCase {
    const char* name;
    int type;                    // 0 serial, 1 Ethernet
    bool placeNotExecutable;     // a file is there, without the right to run it
    const char* reasonContains;  // the system's words
};

class UnstartableProgram : public BootWindow, public ::testing::WithParamInterface<UnstartableCase> {};

TEST_P(UnstartableProgram, IsNamedInAnErrorBox)
{
    const UnstartableCase& c = GetParam();
    const QString program = exe(c.type == 0 ? kSerialProgram : kEthernetProgram);
    if (c.placeNotExecutable) {
        placeStub(program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_EQ(FDazeduzidoRaziVuzu->Start_Program(program, QString(), false).outcome, platform::ProcessRun::NotStarted);
    echo->answers = {Kind::Reply, Kind::Reply};
    StrictScript s;
    run(c.type, [] {
        FBoot->Btn_Update->Click();
        EXPECT_EQ(FBoot->ModalResult(), mrNone);
    }, s, {mrOk});
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: ") + Lang_Str[1039] + program + QStringLiteral("\n"))) << s.Log()[1].toStdString();
    EXPECT_TRUE(s.Log()[1].contains(QString::fromLatin1(c.reasonContains))) << s.Log()[1].toStdString();
    EXPECT_FALSE(QFile::exists(exe(QStringLiteral("args.txt"))));
    if (c.type == 1) EXPECT_TRUE(QFile::exists(exe(QStringLiteral("Ethernet_Update.xml"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnstartableProgram,
                         ::testing::Values(UnstartableCase{"serial_missing", 0, false, "No such file or directory"},
                                           UnstartableCase{"ethernet_missing", 1, false, "No such file or directory"},
                                           UnstartableCase{"serial_not_executable", 0, true, "Permission denied"},
                                           UnstartableCase{"ethernet_not_executable", 1, true, "Permission denied"}),
                         [](const ::testing::TestParamInfo<UnstartableCase>& i) { return std::string(i.param.name); });

// The main window handles nothing while the update program runs: a timer due at once when the program is
// started runs only after the call has returned.
TEST_F(BootWindow, NothingIsHandledWhileTheProgramRuns)
{
    placeStub(exe(kSerialProgram), "sleep 0.1\n");
    int timerRuns = 0;
    QTimer::singleShot(0, FDazeduzidoRaziVuzu, [&timerRuns] { ++timerRuns; });
    const platform::ProcessRun r = FDazeduzidoRaziVuzu->Start_Program(exe(kSerialProgram), QString(), false);
    EXPECT_EQ(r.outcome, platform::ProcessRun::Ended);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (int i = 0; i < 3 && timerRuns == 0; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(timerRuns, 1);
}

// The wait gives up at the limit (here made short) and leaves the program running.
TEST_F(BootWindow, AProgramThatOutlivesTheLimitIsLeftRunning)
{
    placeStub(exe(kSerialProgram), "exec sleep 20\n");
    FDazeduzidoRaziVuzu->Program_Wait_Limit_Ms = 1000;
    const platform::ProcessRun r = FDazeduzidoRaziVuzu->Start_Program(exe(kSerialProgram), QStringLiteral("a \"b c\""), false);
    EXPECT_EQ(r.outcome, platform::ProcessRun::StillRunning);
    ASSERT_GT(r.pid, 0);
    EXPECT_EQ(::kill(static_cast<pid_t>(r.pid), 0), 0) << "still running";
    EXPECT_EQ(testsupport::ReadAll(exe(QStringLiteral("args.txt"))), QByteArray("a\nb c\n"));
    ::kill(static_cast<pid_t>(r.pid), SIGKILL);
}
