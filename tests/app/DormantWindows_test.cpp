// The three windows nothing opens: the older Ethernet and serial update wizards and the settings template.
// They are driven directly: their texts after a language change (built before or after it), the echo check
// on a scripted echo client and clock, the step changes, the port list from a folder standing for the
// kernel's tty class, and a template whose OK never touches ParGen.xml.
#include "AppFixture.h"

#include "platform/IcmpClient.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <deque>
#include <optional>

using testsupport::StrictScript;

namespace {

using Kind = platform::EchoResult::Kind;

// Answers echoes from a list on the test's clock: a reply after 5 ms, a time-out after the whole receive
// time-out, a failure at once. An empty list times out.
class WizardEcho : public platform::EchoClient {
public:
    // The clock is held by reference, so the counter passed in must outlive this client.
    explicit WizardEcho(std::uint32_t& clock) : clock_(clock) {}
    // Taken from the front, one for each request.
    std::deque<Kind> answers;
    // asked, data and timeouts each grow by one entry per request, so the same index in all three
    // describes the same echo.
    std::vector<std::uint32_t> asked;
    std::vector<QByteArray> data;
    std::vector<int> timeouts;
    platform::EchoResult Echo(std::uint32_t address, const QByteArray& bytes, int timeoutMs) override
    {
        asked.push_back(address);
        data.push_back(bytes);
        timeouts.push_back(timeoutMs);
        // The front is read before it is popped, and only when the list is not empty, since
        // front() and pop_front() on an empty deque are undefined.
        const Kind k = answers.empty() ? Kind::TimedOut : answers.front();
        if (!answers.empty()) answers.pop_front();
        // This moves the test's clock instead of waiting: with a time-out of 400 ms, TimedOut adds
        // 400, Reply adds 5 and Failed adds nothing.
        clock_ += k == Kind::TimedOut ? static_cast<std::uint32_t>(timeoutMs) : k == Kind::Reply ? 5u : 0u;
        platform::EchoResult r;
        r.kind = k;
        r.bytesReceived = k == Kind::Reply ? 32 : 0;
        if (k == Kind::Failed) r.error = QStringLiteral("Network is unreachable");
        return r;
    }

private:
    std::uint32_t& clock_;
};

// Reads the colour from the palette, so it can be compared without drawing the label.
QColor textColour(const TLabel* l) { return l->palette().color(QPalette::WindowText); }

// Every entry from..to gets a text of its own, so each control shows which number it took.
void distinctTexts(int from, int to, const QString& prefix)
{
    // Both ends are included: 57 to 89 with prefix "w" gives "w57" up to "w89".
    for (int n = from; n <= to; ++n) Lang_Str.Put(n, prefix + QString::number(n));
}

}  // namespace

// Starts the application before each test, so the global form pointers can be used in the test
// bodies.
class DormantWindows : public AppFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before Start() runs.
        AppFixture::SetUp();
        Start();
    }
};

// ---- Created with the others, built on first need, relabelled like the others ----------------------------

TEST_F(DormantWindows, TheyExistFromTheStartHiddenAndNothingOfThemIsBuiltYet)
{
    const std::pair<TForm*, const char*> forms[] = {{FBootTCP, "FBootTCP"}, {FBootSer, "FBootSer"}, {FParGen2, "FParGen2"}};
    for (const auto& [form, name] : forms) {
        ASSERT_NE(form, nullptr) << name;
        EXPECT_EQ(form->objectName(), QString::fromLatin1(name));
        EXPECT_FALSE(form->isVisible()) << name;
        // Built() and the empty child list are two separate signs of the same state: the flag is
        // not set, and no control has been created either.
        EXPECT_FALSE(form->Built()) << name;
        EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty()) << name;
    }
}

// Each case reads one control's text after the table changed; the window is built before the change or
// only afterwards, at the first look at it.
struct TextCase {
    const char* what;
    // A function and not a stored text, so the control is reached only when the test calls it.
    // Storing the caption here would build the window too early and would freeze the old text.
    std::function<QString()> read;
    // Index into Lang_Str of the text the control has to show.
    int text;
};

// The parameter is true when the windows are built before the language change and false when they
// are built after it.
class DormantTexts : public DormantWindows, public ::testing::WithParamInterface<bool> {
protected:
    // Making the list touches no form; only the calls to read do. Two entries may share a text, as
    // the caption and L_SW_Desc of FBootTCP do with 57. Fields of the template that are reached by
    // name come back as plain widgets, so the ones whose caption is read are cast to their real
    // class first.
    static std::vector<TextCase> cases()
    {
        return {
            {"BootTCP caption", [] { return FBootTCP->Caption(); }, 57},
            {"BootTCP L_SW_Desc", [] { return FBootTCP->L_SW_Desc->Caption(); }, 57},
            {"BootTCP L_Ping", [] { return FBootTCP->L_Ping->Caption(); }, 59},
            {"BootTCP Btn_Ping", [] { return FBootTCP->Btn_Ping->Caption(); }, 60},
            {"BootTCP Btn_Cancel", [] { return FBootTCP->Btn_Cancel->Caption(); }, 61},
            {"BootTCP Btn_Next", [] { return FBootTCP->Btn_Next->Caption(); }, 62},
            {"BootTCP L_Options", [] { return FBootTCP->L_Options->Caption(); }, 63},
            {"BootTCP CB_Firmware", [] { return FBootTCP->CB_Firmware->Caption(); }, 64},
            {"BootTCP CB_Read_Firm", [] { return FBootTCP->CB_Read_Firm->Caption(); }, 65},
            {"BootTCP CB_Conf", [] { return FBootTCP->CB_Conf->Caption(); }, 66},
            {"BootTCP CB_Read_Conf", [] { return FBootTCP->CB_Read_Conf->Caption(); }, 67},
            {"BootTCP Btn_Update", [] { return FBootTCP->Btn_Update->Caption(); }, 68},
            {"BootSer caption", [] { return FBootSer->Caption(); }, 73},
            {"BootSer L_SW_Desc", [] { return FBootSer->L_SW_Desc->Caption(); }, 74},
            {"BootSer L_Steps1", [] { return FBootSer->L_Steps1->Caption(); }, 75},
            {"BootSer L_Steps5", [] { return FBootSer->L_Steps5->Caption(); }, 79},
            {"BootSer Btn_COM_List hint", [] { return FBootSer->Btn_COM_List->Hint(); }, 80},
            {"BootSer L_Options", [] { return FBootSer->L_Options->Caption(); }, 81},
            {"BootSer CB_Firmware", [] { return FBootSer->CB_Firmware->Caption(); }, 82},
            {"BootSer CB_Read_Conf", [] { return FBootSer->CB_Read_Conf->Caption(); }, 85},
            {"BootSer Btn_Cancel", [] { return FBootSer->Btn_Cancel->Caption(); }, 86},
            {"BootSer Btn_Next", [] { return FBootSer->Btn_Next->Caption(); }, 87},
            {"BootSer Btn_Update", [] { return FBootSer->Btn_Update->Caption(); }, 88},
            {"ParGen2 caption", [] { return FParGen2->Caption(); }, 400},
            {"ParGen2 L_SW_Desc", [] { return FParGen2->L_SW_Desc->Caption(); }, 401},
            {"ParGen2 Btn_OK", [] { return FParGen2->Btn_OK->Caption(); }, 402},
            {"ParGen2 Btn_Cancel", [] { return FParGen2->Btn_Cancel->Caption(); }, 403},
            {"ParGen2 Btn_OK hint", [] { return FParGen2->Btn_OK->Hint(); }, 404},
            {"ParGen2 Btn_Cancel hint", [] { return FParGen2->Btn_Cancel->Hint(); }, 405},
            {"ParGen2 DeviceNet slave ID label", [] { return static_cast<TLabel*>(FParGen2->Field(QStringLiteral("L_DNS_ID")))->Caption(); }, 1707},
            {"ParGen2 DeviceNet slave ID hint", [] { return FParGen2->Field(QStringLiteral("E_DNS_ID"))->toolTip(); }, 1708},
            {"ParGen2 error check box", [] { return static_cast<TCheckBox*>(FParGen2->Field(QStringLiteral("CB_DNS_Err")))->Caption(); }, 1715},
            {"ParGen2 error check box hint", [] { return FParGen2->Field(QStringLiteral("CB_DNS_Err"))->toolTip(); }, 1716},
            {"ParGen2 Modbus master delay hint", [] { return FParGen2->Field(QStringLiteral("E_MBM_Delay"))->toolTip(); }, 1731},
            {"ParGen2 Ethernet address label", [] { return static_cast<TLabel*>(FParGen2->Field(QStringLiteral("L_Eth_IP")))->Caption(); }, 1733},
            {"ParGen2 Ethernet fourth mask octet hint", [] { return FParGen2->Field(QStringLiteral("E_Eth_SM4"))->toolTip(); }, 1742},
            {"ParGen2 gateway check box", [] { return static_cast<TCheckBox*>(FParGen2->Field(QStringLiteral("CB_Eth_EN_GAT")))->Caption(); }, 1743},
            {"ParGen2 first gateway octet hint", [] { return FParGen2->Field(QStringLiteral("E_Eth_GAT1"))->toolTip(); }, 1745},
            {"ParGen2 UDP port hint", [] { return FParGen2->Field(QStringLiteral("E_Eth_UDP"))->toolTip(); }, 1752},
        };
    }
};

TEST_P(DormantTexts, ALanguageChangeRelabelsThemWhetherBuiltBeforeOrAfter)
{
    const bool builtBefore = GetParam();
    // The built-in wizard texts are blanks: captions of one space.
    if (builtBefore) {
        // These looks also build the three windows, so the relabelling below has to reach controls
        // that already exist.
        EXPECT_EQ(FBootTCP->Caption(), QStringLiteral(" "));
        EXPECT_EQ(FBootSer->L_Steps3->Caption(), QStringLiteral(" "));
        EXPECT_EQ(FParGen2->Caption(), QStringLiteral("Set Communication"));
    }
    // The three ranges cover the indexes used in cases(): both wizards, the template's frame and
    // the template's panel fields. Different prefixes and numbers make a mixed-up index show as a
    // wrong text.
    distinctTexts(57, 89, QStringLiteral("w"));
    distinctTexts(400, 405, QStringLiteral("s"));
    distinctTexts(1706, 1752, QStringLiteral("t"));
    FDazeduzidoRaziVuzu->Change_Language();
    // When the windows were not built before, the first read of each form builds it here, and it
    // must pick up the new table without a further language change.
    for (const TextCase& c : cases()) EXPECT_EQ(c.read(), Lang_Str[c.text]) << c.what;
    // The code label does not come from the language table, so it has to survive the change.
    EXPECT_EQ(FBootTCP->L_SW_Code->Caption(), SW_Code);
}

// Bool() runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(BuiltBeforeOrAfter, DormantTexts, ::testing::Bool());

TEST_F(DormantWindows, ALanguageFileCannotChangeTheTemplatesPanelTexts)
{
    // The folder must exist before the file can be written into it.
    QDir().mkpath(Language_Dir);
    // One text of the frame and one of a panel field are put in the same file, so the two checks
    // below differ only in the index: 400 is taken over, 1707 is not.
    testsupport::WriteAll(Language_Dir + QStringLiteral("/Test.lng"), "STR 400 = Impostazioni\nSTR 1707 = Indirizzo\n");
    Language_Name = QStringLiteral("Test");
    Load_Lang();
    FDazeduzidoRaziVuzu->Change_Language();
    EXPECT_EQ(FParGen2->Caption(), QStringLiteral("Impostazioni"));
    // The field keeps its built-in text although the file names another one. Changing the table
    // directly, as DormantTexts does, does reach this label.
    EXPECT_EQ(static_cast<TLabel*>(FParGen2->Field(QStringLiteral("L_DNS_ID")))->Caption(), QStringLiteral("ID Device"));
}

// No button of the main window reaches them, with or without a configuration open: every window a button
// opens is answered with Cancel and every question with its default.
TEST_F(AppFixture, NoButtonOfTheMainWindowOpensThem)
{
    for (const bool withConfiguration : {false, true}) {
        if (withConfiguration) StartInProject(QStringLiteral("P1"));
        else Start();
        // The plain script answers windows nobody announced and logs them. A StrictScript would
        // fail the test at the first one.
        modal::Script s;
        for (TLbButton* b : FDazeduzidoRaziVuzu->Buttons())
            if (b != FDazeduzidoRaziVuzu->Btn_Close) FDazeduzidoRaziVuzu->Btn_Click(b);
        // Keeps only the entries for windows, so questions and error messages do not disturb the
        // checks.
        const QStringList forms = s.Log().filter(QStringLiteral("form: "));
        EXPECT_TRUE(forms.contains(QStringLiteral("form: FNew_Project")));
        // FNew_Project opens in both rounds, FParGen only with a configuration. This shows that
        // the clicks really had an effect, so the absence of the dormant windows means something.
        EXPECT_EQ(forms.contains(QStringLiteral("form: FParGen")), withConfiguration);
        for (const char* dormant : {"FBootTCP", "FBootSer", "FParGen2"})
            EXPECT_FALSE(forms.contains(QStringLiteral("form: ") + QLatin1String(dormant))) << dormant;
        // Stronger than not being opened: no click even caused one of them to be built.
        for (TForm* f : {static_cast<TForm*>(FBootTCP), static_cast<TForm*>(FBootSer), static_cast<TForm*>(FParGen2)})
            EXPECT_FALSE(f->Built()) << f->objectName().toStdString();
        // The second round starts the application again, so the forms and the shared state of the
        // first round have to be gone by then.
        DestroyForms();
        Reset_Common_State();
    }
}

TEST_F(DormantWindows, TheWizardsStartWithFourCheckedOptionsAtTheirFixedSize)
{
    struct Wizard {
        TForm* form;
        std::vector<TCheckBox*> options;
    };
    const Wizard wizards[] = {
        {FBootTCP, {FBootTCP->CB_Firmware, FBootTCP->CB_Read_Firm, FBootTCP->CB_Conf, FBootTCP->CB_Read_Conf}},
        {FBootSer, {FBootSer->CB_Firmware, FBootSer->CB_Read_Firm, FBootSer->CB_Conf, FBootSer->CB_Read_Conf}}};
    for (const Wizard& w : wizards) {
        // Measures the client area, without any frame the window system may add.
        EXPECT_EQ(QSize(w.form->ClientWidth(), w.form->ClientHeight()), QSize(350, 233)) << w.form->objectName().toStdString();
        for (TCheckBox* c : w.options) EXPECT_TRUE(c->Checked()) << c->objectName().toStdString();
    }
    // The echo checks below rely on these 400 ms: the expected number of requests is worked out
    // from them.
    EXPECT_EQ(FBootTCP->Ping->ReceiveTimeout, 400);
    EXPECT_EQ(FBootTCP->Ping->PacketSize, 50);
}

// ---- The Ethernet wizard ------------------------------------------------------------------------------------

class BootTCPWizard : public DormantWindows {
protected:
    // Replaces everything in the check that depends on network or time: the echo client, the clock
    // and the waiting. All three use the same counter, so a check of ten seconds runs without real
    // delay.
    void SetUp() override
    {
        DormantWindows::SetUp();
        // The wizard's Ping takes ownership in the next line. The raw pointer is kept only to
        // script answers and read the records, and must not be deleted here.
        echo = new WizardEcho(now);
        FBootTCP->Ping->SetEchoClient(std::unique_ptr<platform::EchoClient>(echo));
        FBootTCP->Tick = [this] { return now; };
        // Waiting means moving the clock on by the requested time and letting pending events run,
        // so the check still sees time pass between its steps.
        FBootTCP->Sleep_And_Process = [this](int ms) {
            now += static_cast<std::uint32_t>(ms);
            QCoreApplication::processEvents();
        };
    }
    // Needs four entries; a shorter list would be read past its end.
    void setAddress(const QStringList& octets)
    {
        TEdit* edits[4] = {FBootTCP->E_IP1, FBootTCP->E_IP2, FBootTCP->E_IP3, FBootTCP->E_IP4};
        for (int i = 0; i < 4; ++i) edits[i]->SetText(octets[i]);
    }
    // Shows the wizard through the modal seam; user acts in it.
    void show(const std::function<void()>& user, StrictScript& s)
    {
        // Capturing by reference works because ShowModal() runs this step before show() returns,
        // while user is still alive.
        s.Push([&](ModalRequest& r) {
            EXPECT_EQ(r.form, FBootTCP);
            user();
            return int(mrCancel);
        });
        FBootTCP->ShowModal();
    }
    // Milliseconds, shared by the echo client, Tick and Sleep_And_Process.
    std::uint32_t now = 200000;
    // Owned by FBootTCP->Ping after SetUp().
    WizardEcho* echo = nullptr;
};

TEST_F(BootTCPWizard, ShowingStartsAtStepOneWithTheLastAddressWhenItIsValid)
{
    struct Case {
        const char* last;
        QStringList octets;  // what the boxes hold after the show (they held 9.9.9.9)
    };
    // Spaces around the numbers are accepted. A number above 255, three numbers instead of four
    // and an empty text are refused, and then the boxes keep what they held.
    const Case cases[] = {{"10.0.0.7", {"10", "0", "0", "7"}},
                          {" 192 . 168 .1. 20 ", {"192", "168", "1", "20"}},
                          {"300.1.1.1", {"9", "9", "9", "9"}},
                          {"1.2.3", {"9", "9", "9", "9"}},
                          {"", {"9", "9", "9", "9"}}};
    for (const Case& c : cases) {
        // A known address is put in first, so a refused one can be told from one that was taken
        // over.
        setAddress({"9", "9", "9", "9"});
        // Leaves the wizard as if it had been used up to step two with a successful check. Showing
        // it has to undo each of these settings.
        FBootTCP->P_Step1->SetVisible(false);
        FBootTCP->P_Step2->SetVisible(true);
        FBootTCP->LPing->SetCaption(QStringLiteral("old"));
        FBootTCP->Esegui_Ping = true;
        Last_IP_Address = QString::fromLatin1(c.last);
        StrictScript s;
        // The checks run while the window is shown, since it is the showing that fills the boxes
        // and resets the steps.
        show([&] {
            EXPECT_EQ((QStringList{FBootTCP->E_IP1->Text(), FBootTCP->E_IP2->Text(), FBootTCP->E_IP3->Text(), FBootTCP->E_IP4->Text()}), c.octets)
                << c.last;
            EXPECT_TRUE(FBootTCP->P_Step1->Visible());
            EXPECT_FALSE(FBootTCP->P_Step2->Visible());
            EXPECT_TRUE(FBootTCP->LPing->Caption().isEmpty());
            EXPECT_FALSE(FBootTCP->Esegui_Ping);
        }, s);
    }
}

namespace {
struct WizardEchoCase {
    const char* name;
    // Played in this order; once they are used up, further requests time out.
    std::vector<Kind> answers;
    bool found;
    // Index of the expected result text: 69 when the device was found, 70 when the time ran out,
    // 71 when the check failed with an error.
    int text;
    QColor colour;
    int echoes;  // requests sent
};
}  // namespace

class WizardEchoCheck : public BootTCPWizard, public ::testing::WithParamInterface<WizardEchoCase> {};

TEST_P(WizardEchoCheck, ReportsTheDeviceFoundOnlyWhenTheLastEchoWasAnswered)
{
    const WizardEchoCase& c = GetParam();
    echo->answers.assign(c.answers.begin(), c.answers.end());
    setAddress({"192", "168", "2", "205"});
    // The whole check runs inside this click, so its result can be read straight afterwards.
    FBootTCP->Btn_Ping->Click();
    // After a check this flag holds whether the device was found.
    EXPECT_EQ(FBootTCP->Esegui_Ping, c.found);
    EXPECT_EQ(FBootTCP->LPing->Caption(), Lang_Str[c.text]);
    EXPECT_EQ(textColour(FBootTCP->LPing), c.colour);
    // The count shows when the check stopped: one request more or less would mean a different
    // limit or a different reaction to a reply.
    ASSERT_EQ(static_cast<int>(echo->asked.size()), c.echoes);
    for (std::size_t i = 0; i < echo->asked.size(); ++i) {
        EXPECT_EQ(platform::FormatIPv4(echo->asked[i]), QStringLiteral("192.168.2.205"));
        // The request carries the address text itself.
        EXPECT_EQ(echo->data[i], QByteArray("192.168.2.205"));
        EXPECT_EQ(echo->timeouts[i], 400);
    }
    // The buttons must be usable after each outcome, also after a failure, so that the user can
    // try again.
    EXPECT_TRUE(FBootTCP->Btn_Ping->Enabled());
    EXPECT_TRUE(FBootTCP->Btn_Next->Enabled());
}

// Green stands for a device that was found, red for both kinds of failure; the text tells those
// two apart.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
// The check stops after the first cycle that ends beyond 10,000 ms from its start: the 26th time-out of
// 400 ms, also after a first reply of 5 ms (5 + 25 x 400 > 10,000).
constexpr int kTimeOutsIn10s = 26;

// Two replies are needed, but not in a row: time-out, reply, time-out, reply succeeds after four
// requests and 400 + 5 + 400 + 5 = 810 ms. Without replies, 25 time-outs make exactly 10,000 ms,
// which is not yet beyond the limit, so a 26th follows. One reply and 25 time-outs make 10,005 ms,
// again 26 requests. A failure ends the check at once, even after a reply. The last argument names
// each run after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardEchoCheck,
    ::testing::Values(WizardEchoCase{"TwoReplies", {Kind::Reply, Kind::Reply}, true, 69, kGreen, 2},
                      WizardEchoCase{"RepliesBetweenTimeOuts", {Kind::TimedOut, Kind::Reply, Kind::TimedOut, Kind::Reply}, true, 69, kGreen, 4},
                      WizardEchoCase{"NoReplyFor10Seconds", {}, false, 70, kRed, kTimeOutsIn10s},
                      WizardEchoCase{"OneReplyThenSilence", {Kind::Reply}, false, 70, kRed, 1 + kTimeOutsIn10s - 1},
                      WizardEchoCase{"EchoClientFails", {Kind::Failed}, false, 71, kRed, 1},
                      WizardEchoCase{"FailsAfterAReply", {Kind::Reply, Kind::Failed}, false, 71, kRed, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTCPWizard, AnAddressThatIsNotFourNumbersIsNeverSentAndReportsTheError)
{
    // Each row breaks the rule in its own way: out of range, letters, an empty box, a leading
    // space, a trailing letter, a host name. The leading space is refused here, although spaces in
    // Last_IP_Address are accepted when the wizard is shown.
    const QStringList bad[] = {{"300", "1", "1", "1"}, {"abc", "1", "1", "1"}, {"", "1", "1", "1"},
                               {" 1", "2", "3", "4"},  {"1", "2", "3", "4x"},  {"localhost", "", "", ""}};
    for (const QStringList& octets : bad) {
        // The client and its records live through all rows, so an earlier request must not be left
        // to count for the next one.
        echo->asked.clear();
        setAddress(octets);
        FBootTCP->Btn_Ping->Click();
        EXPECT_TRUE(echo->asked.empty()) << octets.join('|').toStdString();
        EXPECT_FALSE(FBootTCP->Esegui_Ping);
        // The same text as for an echo client that fails, although here no request was made.
        EXPECT_EQ(FBootTCP->LPing->Caption(), Lang_Str[71]);
        EXPECT_EQ(textColour(FBootTCP->LPing), kRed);
    }
}

// Next asks only whether the last check found the device: an octet edited after it is taken as it stands.
TEST_F(BootTCPWizard, NextNeedsASuccessfulCheck)
{
    // The built-in wizard texts are blanks and could not be told apart in the log. With texts of
    // their own, the message can only match number 72.
    distinctTexts(57, 89, QStringLiteral("w"));
    struct Case {
        const char* name;
        std::vector<Kind> answers;  // empty: no check made
        bool editAfterCheck;
        bool advances;
    };
    // FailedCheck scripts one time-out; the requests after it time out as well because the list is
    // then empty, until the check gives up.
    const Case cases[] = {{"NoCheck", {}, false, false},
                          {"FailedCheck", {Kind::TimedOut}, false, false},
                          {"FoundDevice", {Kind::Reply, Kind::Reply}, false, true},
                          {"AddressEditedAfterTheCheck", {Kind::Reply, Kind::Reply}, true, true}};
    for (const Case& c : cases) {
        // A marker that differs from the address entered below, so it shows whether Next stored
        // anything.
        Last_IP_Address = QStringLiteral("1.1.1.1");
        StrictScript s;
        show([&] {
            // Has to happen inside the shown window, because showing puts Last_IP_Address into the
            // boxes. Showing also clears the result of the previous case's check, so no case
            // profits from an earlier success.
            setAddress({"10", "1", "2", "3"});
            if (!c.answers.empty()) {
                echo->answers.assign(c.answers.begin(), c.answers.end());
                FBootTCP->Btn_Ping->Click();
            }
            if (c.editAfterCheck) FBootTCP->E_IP4->SetText(QStringLiteral("4"));
            // The answer must be waiting before the click, as the message appears during it. It is
            // pushed only where a message is expected, so a message in the other cases fails the
            // test.
            if (!c.advances) s.PushAnswer(mrOk);
            FBootTCP->Btn_Next->Click();
            EXPECT_EQ(FBootTCP->P_Step2->Visible(), c.advances) << c.name;
            EXPECT_EQ(FBootTCP->P_Step1->Visible(), !c.advances) << c.name;
        }, s);
        if (c.advances) {
            EXPECT_EQ(s.Log(), QStringList{QStringLiteral("form: FBootTCP")});
            EXPECT_EQ(Last_IP_Address, c.editAfterCheck ? QStringLiteral("10.1.2.4") : QStringLiteral("10.1.2.3")) << c.name;
        } else {
            EXPECT_EQ(s.Log(), (QStringList{QStringLiteral("form: FBootTCP"), QStringLiteral("error: ") + Lang_Str[72]})) << c.name;
            EXPECT_EQ(Last_IP_Address, QStringLiteral("1.1.1.1")) << c.name;
        }
    }
}

TEST_F(BootTCPWizard, UpdateStartsNothingAndWritesNothing)
{
    // If this script were ever started, it would leave a file named "ran" beside itself, and the
    // folder comparison below would notice it.
    testsupport::WriteAll(tmp.filePath(QStringLiteral("Ethernet_Update.exe")), "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    QFile::setPermissions(tmp.filePath(QStringLiteral("Ethernet_Update.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Listed after the script was written, so the script itself is not counted as a change.
    const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString lastIp = Last_IP_Address;
    StrictScript s;  // any message box fails the test
    echo->answers = {Kind::Reply, Kind::Reply};
    setAddress({"10", "1", "2", "3"});
    FBootTCP->Btn_Ping->Click();
    FBootTCP->Btn_Next->Click();
    FBootTCP->Btn_Update->Click();
    // Real time, not the scripted clock: a process started by the click would need a moment to
    // leave its trace.
    QTest::qWait(50);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Next has stored the address in the variable, while the folder stayed the same: the new value
    // is not written to a file there.
    EXPECT_EQ(Last_IP_Address, QStringLiteral("10.1.2.3"));
    EXPECT_NE(lastIp, Last_IP_Address);
}

// The check disables nothing: while it waits, the window's controls stay as they were and the window closes.
TEST_F(BootTCPWizard, DuringTheCheckTheWindowStaysAsItWas)
{
    setAddress({"10", "1", "2", "3"});
    // Replies that are never reported keep the check waiting in the window's loop, where a user could act.
    FBootTCP->Ping->OnReply = [](TObject*, const TReplyStatus&) {};
    // waits counts the pauses of the check, closed the pauses in which the window agreed to close.
    int waits = 0;
    int closed = 0;
    // Takes the place of the fixture's version. It must still move the clock, or the check would
    // never reach its time limit and the click would not return.
    FBootTCP->Sleep_And_Process = [&](int ms) {
        now += static_cast<std::uint32_t>(ms);
        ++waits;
        for (TLbButton* b : {FBootTCP->Btn_Ping.get(), FBootTCP->Btn_Next.get(), FBootTCP->Btn_Cancel.get()})
            EXPECT_TRUE(b->Enabled()) << b->objectName().toStdString();
        for (TEdit* e : {FBootTCP->E_IP1.get(), FBootTCP->E_IP4.get()}) EXPECT_TRUE(e->isEnabled());
        // The event is sent directly, so the window's answer is known on return. It asks whether
        // the window would close at this moment, as a user's click on the frame would.
        QCloseEvent ev;
        QCoreApplication::sendEvent(FBootTCP, &ev);
        // Adds one for each accepted event, so both counters are equal only if the window never
        // refused.
        closed += ev.isAccepted();
    };
    FBootTCP->Btn_Ping->Click();
    // Without a single pause the checks inside Sleep_And_Process would not have run, and the
    // comparison of 0 with 0 below would pass.
    EXPECT_GT(waits, 0);
    EXPECT_EQ(closed, waits);
    // No reply was reported to the check, so it ends at the time limit with the text for a missing
    // answer.
    EXPECT_EQ(FBootTCP->LPing->Caption(), Lang_Str[70]);
    EXPECT_TRUE(FBootTCP->Btn_Ping->Enabled());
    EXPECT_TRUE(FBootTCP->Btn_Cancel->Enabled());
    EXPECT_TRUE(FBootTCP->E_IP1->isEnabled());
    // The window must still agree to close once the check is over.
    QCloseEvent after;
    QCoreApplication::sendEvent(FBootTCP, &after);
    EXPECT_TRUE(after.isAccepted());
}

// The first three boxes filter the point; the last has no filter, so there it is typed.
TEST_F(BootTCPWizard, ADotInTheFirstThreeBoxesMovesToTheNextBoxAndIsNotTyped)
{
    FBootTCP->show();
    // Keyboard focus exists only in an active window; without it focusWidget() below could be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FBootTCP));
    setAddress({"", "", "", ""});
    // Typing starts in the first box; from there on only the dots move the focus.
    FBootTCP->E_IP1->SetFocus();
    // Each key goes where the focus is at that moment, as typing does.
    for (const QChar ch : QStringLiteral("10.20.30.40.5")) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    // "10" goes into the first box and the dot moves on, likewise for "20" and "30". In the fourth
    // box the dot is typed like any other character, which gives "40.5".
    EXPECT_EQ((QStringList{FBootTCP->E_IP1->Text(), FBootTCP->E_IP2->Text(), FBootTCP->E_IP3->Text(), FBootTCP->E_IP4->Text()}),
              (QStringList{"10", "20", "30", "40.5"}));
    FBootTCP->hide();
}

TEST_F(BootTCPWizard, BothStepsOnScreen)
{
    // The built-in texts are blanks, so the pictures would show empty labels and buttons without
    // these.
    Lang_Str.Put(57, QStringLiteral("Update over Ethernet"));
    Lang_Str.Put(59, QStringLiteral("Check that the device answers"));
    Lang_Str.Put(60, QStringLiteral("Check"));
    Lang_Str.Put(61, QStringLiteral("Cancel"));
    Lang_Str.Put(62, QStringLiteral("Next"));
    Lang_Str.Put(63, QStringLiteral("What to update"));
    Lang_Str.Put(64, QStringLiteral("Firmware"));
    Lang_Str.Put(68, QStringLiteral("Update"));
    FDazeduzidoRaziVuzu->Change_Language();
    // Two replies make the check succeed, so the click on Next below moves to step two without a
    // message.
    echo->answers = {Kind::Reply, Kind::Reply};
    setAddress({"192", "168", "2", "205"});
    FBootTCP->Btn_Ping->Click();
    const QString step1 = testsupport::RenderToPng(FBootTCP, QStringLiteral("boottcp_step1"));
    FBootTCP->Btn_Next->Click();
    const QString step2 = testsupport::RenderToPng(FBootTCP, QStringLiteral("boottcp_step2"));
    const QImage one(step1), two(step2);
    ASSERT_FALSE(one.isNull());
    // The picture has the size of the client area, 350 by 233.
    EXPECT_EQ(one.size(), QSize(350, 233));
    // Two equal pictures would mean that Next did not change what is drawn.
    EXPECT_NE(one, two);
}

// ---- The serial wizard --------------------------------------------------------------------------------------

class BootSerWizard : public DormantWindows {
protected:
    // Each test gets its own empty folder of ports, so the serial ports of the machine running the
    // tests have no influence.
    void SetUp() override
    {
        DormantWindows::SetUp();
        ASSERT_TRUE(ttys.isValid());
        FBootSer->Tty_Class_Dir = ttys.path();
    }
    // A port counts as real only if its entry has something named "device" in it; withDevice =
    // false makes the entry without it.
    void addPort(const QString& name, bool withDevice = true)
    {
        QDir().mkpath(ttys.filePath(name));
        if (withDevice) QDir().mkpath(ttys.filePath(name + QStringLiteral("/device")));
    }
    QTemporaryDir ttys;
};

TEST_F(BootSerWizard, ShowingListsThePortsThatExistAndStartsAtStepOne)
{
    // Entered out of order on purpose of the check: the list has to come out sorted by COM number,
    // not by when an entry was made.
    addPort(QStringLiteral("ttyUSB1"));
    addPort(QStringLiteral("ttyS0"));
    addPort(QStringLiteral("ttyS3"), false);  // a placeholder without hardware
    // Neither a serial nor a USB name, so it must not be listed even though it has a device.
    addPort(QStringLiteral("tty7"));
    // The wizard is left at step two, so that showing it has to bring back step one.
    FBootSer->P_Step2->SetVisible(true);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        // ttyS0 appears as COM1 and ttyUSB1 as COM34; the other two entries are missing.
        EXPECT_EQ(FBootSer->CB_Com->Items(), (QStringList{"COM1", "COM34"}));
        EXPECT_EQ(FBootSer->CB_Com->ItemIndex(), 0);
        EXPECT_TRUE(FBootSer->P_Step1->Visible());
        EXPECT_FALSE(FBootSer->P_Step2->Visible());
        // A port plugged in meanwhile appears on the list button.
        addPort(QStringLiteral("ttyACM0"));
        // Moves the choice away from the first port, so the check after the click can see that
        // refilling the list selects the first one again.
        FBootSer->CB_Com->SetItemIndex(1);
        FBootSer->Btn_COM_List->Click();
        // ttyACM0 appears as COM65, after the others.
        EXPECT_EQ(FBootSer->CB_Com->Items(), (QStringList{"COM1", "COM34", "COM65"}));
        EXPECT_EQ(FBootSer->CB_Com->ItemIndex(), 0);
        return int(mrCancel);
    });
    EXPECT_EQ(FBootSer->ShowModal(), mrCancel);
    // The numbers come without the "COM" prefix and in rising order.
    EXPECT_EQ(FBootSer->EnumPorts(), (QList<int>{1, 34, 65}));
}

TEST_F(BootSerWizard, NextNeedsAPort)
{
    distinctTexts(57, 89, QStringLiteral("w"));
    // The round without a port must come first, because the folder is kept between the rounds and
    // an added port stays in it.
    for (const bool withPort : {false, true}) {
        if (withPort) addPort(QStringLiteral("ttyS1"));
        StrictScript s;
        s.Push([&](ModalRequest&) {
            // Pushed while the window's own step is running, so it is next in line when Next
            // reports the missing port.
            if (!withPort) s.PushAnswer(mrOk);
            FBootSer->Btn_Next->Click();
            EXPECT_EQ(FBootSer->P_Step2->Visible(), withPort);
            EXPECT_EQ(FBootSer->P_Step1->Visible(), !withPort);
            // Clicked in both rounds. The log below has no entry for it, so it opens no window and
            // shows no message.
            FBootSer->Btn_Update->Click();
            return int(mrCancel);
        });
        FBootSer->ShowModal();
        QStringList expected{QStringLiteral("form: FBootSer")};
        if (!withPort) expected << QStringLiteral("error: ") + Lang_Str[89];
        EXPECT_EQ(s.Log(), expected);
    }
    // The last round had a port, so the wizard still stands at step two when it is drawn.
    const QString png = testsupport::RenderToPng(FBootSer, QStringLiteral("bootser_step2"));
    EXPECT_EQ(QImage(png).size(), QSize(350, 233));
}

// ---- The settings template ----------------------------------------------------------------------------------

class SettingsTemplate : public DormantWindows {
protected:
    // Read anew at each call, because File_ParGen is empty until openProject() has run.
    QString parGen() const { return File_ParGen; }
    // Opens a configuration without the main window: the folder is made, then the global directory
    // and name are set, and Set_Files() comes last because it works from them.
    void openProject()
    {
        MakeProject(QStringLiteral("P1"));
        Project_Dir = ProjectDir(QStringLiteral("P1"));
        Project_Name = QStringLiteral("P1");
        Set_Files();
    }
};

TEST_F(SettingsTemplate, ItHoldsItsPanelsHiddenAtItsFixedSize)
{
    EXPECT_EQ(QSize(FParGen2->ClientWidth(), FParGen2->ClientHeight()), QSize(460, 700));
    // The group must hold as many panels as the class itself declares.
    EXPECT_EQ(FParGen2->CPG->Panels().size(), TFParGen2::Panel_Count);
    QStringList names;
    for (TCategoryPanel* p : FParGen2->CPG->Panels()) {
        EXPECT_FALSE(p->Visible()) << p->objectName().toStdString();
        names << p->objectName();
    }
    // removeDuplicates() returns how many names it took out, so 0 means that all panels have
    // different names.
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (TCategoryPanel* p : {FParGen2->CP_DeviceNet_Slave.get(), FParGen2->CP_Modbus_Master.get(), FParGen2->CP_Ethernet.get(),
                              FParGen2->CP_S7_Protocol.get(), FParGen2->CP_Select_Device.get()})
        ASSERT_NE(p, nullptr);
    EXPECT_EQ(FParGen2->CP_Ethernet->objectName(), QStringLiteral("CP_Ethernet"));
    EXPECT_EQ(FParGen2->L_SW_Code->Caption(), SW_Code);
    // The data check accepts the template as it is built, before anything is entered.
    EXPECT_TRUE(FParGen2->Controllo_Dati());
}

// OK never writes: the file stays byte for byte, and a missing file stays missing. A file that cannot be
// read is named with the reason when the template shows, and stays as it is too.
TEST_F(SettingsTemplate, OkLeavesParGenAsItIs)
{
    openProject();
    struct Case {
        const char* name;
        // No value means that there is no file at all, while an empty array means a file of zero
        // bytes. The two are expected to behave differently: only the second causes a message.
        std::optional<QByteArray> file;
        bool rootLoaded;
    };
    // The first case has a comment after the root element, so a rewrite that kept only the
    // settings would be noticed.
    const Case cases[] = {
        {"settings", QByteArray("<Par_Gen><DNET_DEV_ID>12</DNET_DEV_ID><Ser_Baud>3</Ser_Baud></Par_Gen><!--v 2.000-->"), true},
        {"malformed", QByteArray("<Par_Gen><DNET_DEV_ID>12</Par"), false},
        {"empty", QByteArray(), false},
        {"missing", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Clears the file of the previous case; the "missing" case depends on it.
        QFile::remove(parGen());
        if (c.file) testsupport::WriteAll(parGen(), *c.file);
        // A file is there but gives no root element. A missing file is not an error.
        const bool unreadable = c.file && !c.rootLoaded;
        StrictScript s;
        // The message comes before the window in the log, so its answer has to be pushed ahead of
        // the window's step.
        if (unreadable) s.PushAnswer(mrOk);
        s.Push([&](ModalRequest&) {
            // Checked while the template is shown, because showing it is what reads the file.
            EXPECT_EQ(static_cast<bool>(FParGen2->Loaded_Root()), c.rootLoaded) << c.name;
            if (c.rootLoaded) EXPECT_EQ(FParGen2->Loaded_Root().NodeName(), QStringLiteral("Par_Gen"));
            // Edits in the template change nothing that is kept.
            static_cast<TEdit*>(FParGen2->Field(QStringLiteral("E_DNS_ID")))->SetText(QStringLiteral("7"));
            FParGen2->Btn_OK->Click();
            // Leaves the result to the button: the click on OK is what makes ShowModal() return
            // mrOk.
            return 0;
        });
        EXPECT_EQ(FParGen2->ShowModal(), mrOk) << c.name;
        EXPECT_EQ(QFile::exists(parGen()), c.file.has_value()) << c.name;
        // Compares the raw bytes, so even a rewrite with the same settings but other spacing would
        // fail.
        if (c.file) EXPECT_EQ(testsupport::ReadAll(parGen()), *c.file) << c.name;
        if (unreadable) {
            ASSERT_EQ(s.Log().size(), 2) << c.name;
            EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: ") + Lang_Str[1253] + parGen() + QLatin1Char('\n'))) << c.name;
            // The message must be longer than its fixed beginning, so some reason follows the line
            // break. The wording of the reason is left open, and so is its language.
            EXPECT_GT(s.Log()[0].size(), (QStringLiteral("error: ") + Lang_Str[1253] + parGen() + QLatin1Char('\n')).size()) << c.name;
            EXPECT_EQ(s.Log()[1], QStringLiteral("form: FParGen2")) << c.name;
        } else {
            EXPECT_EQ(s.Log(), QStringList{QStringLiteral("form: FParGen2")}) << c.name;
        }
    }
}

TEST_F(SettingsTemplate, WithoutAConfigurationNothingIsReadAndOkStillWritesNothing)
{
    // The test is only meaningful if no configuration has set a path.
    ASSERT_TRUE(File_ParGen.isEmpty());
    const QStringList before = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        // Without a path there is no root element, and no message either, since the script holds
        // no answer for one.
        EXPECT_FALSE(FParGen2->Loaded_Root());
        FParGen2->Btn_OK->Click();
        return 0;
    });
    EXPECT_EQ(FParGen2->ShowModal(), mrOk);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // A path put together from an empty folder name could end up in the root directory, which the
    // listing of the temporary folder would not show.
    EXPECT_EQ(QDir(QStringLiteral("/")).exists(QStringLiteral("ParGen.xml")), false);
}

TEST_F(SettingsTemplate, CancelClosesWithCancel)
{
    StrictScript s;
    s.Push([&](ModalRequest&) {
        FParGen2->Btn_Cancel->Click();
        // As with OK, the result comes from the button and not from this step.
        return 0;
    });
    EXPECT_EQ(FParGen2->ShowModal(), mrCancel);
}

TEST_F(SettingsTemplate, EditingAnyValueControlMarksAChange)
{
    struct Case {
        const char* field;
        // Receives the plain widget and casts it to the class behind the field name, so name and
        // cast must match in each row.
        std::function<void(QWidget*)> act;
    };
    const Case cases[] = {
        {"E_DNS_NB_IN", [](QWidget* w) { static_cast<TEdit*>(w)->SetText(QStringLiteral("3")); }},
        {"E_Eth_GAT3", [](QWidget* w) { static_cast<TEdit*>(w)->SetText(QStringLiteral("3")); }},
        {"CB_DNS_Err", [](QWidget* w) { static_cast<TCheckBox*>(w)->SetChecked(true); }},
        {"CB_Eth_EN_GAT", [](QWidget* w) { static_cast<TCheckBox*>(w)->SetChecked(true); }},
    };
    for (const Case& c : cases) {
        // Cleared for each control, so that a mark left by the one before cannot let the next one
        // pass.
        FParGen2->Is_Change = false;
        QWidget* w = FParGen2->Field(QString::fromLatin1(c.field));
        ASSERT_NE(w, nullptr) << c.field;
        c.act(w);
        EXPECT_TRUE(FParGen2->Is_Change) << c.field;
    }
}

TEST_F(SettingsTemplate, ADotIsDroppedInTheAddressBoxesOnly)
{
    struct Case {
        const char* field;
        bool dropped;
    };
    const Case cases[] = {{"E_Eth_IP1", true}, {"E_Eth_SM4", true}, {"E_Eth_GAT2", true}, {"E_DNS_ID", false}, {"E_MBM_TimeOut", false}};
    for (const Case& c : cases) {
        // KeyPress() takes the key by reference and drops it by setting it to 0, so each call
        // needs a variable of its own.
        QChar key = QLatin1Char('.');
        FParGen2->KeyPress(FParGen2->Field(QString::fromLatin1(c.field)), key);
        EXPECT_EQ(key == QChar(0), c.dropped) << c.field;
        // A digit must come through unchanged in all these fields, also where the dot is dropped.
        QChar digit = QLatin1Char('5');
        FParGen2->KeyPress(FParGen2->Field(QString::fromLatin1(c.field)), digit);
        EXPECT_EQ(digit, QLatin1Char('5'));
    }
}

TEST_F(SettingsTemplate, ItKeepsItsWidth)
{
    // Asks for 600 by 700: the width goes back to 460, the height is taken as given.
    FParGen2->setFixedSize(600, 700);
    EXPECT_EQ(FParGen2->ClientWidth(), 460);
    EXPECT_EQ(FParGen2->ClientHeight(), 700);
}

TEST_F(SettingsTemplate, TheWheelOverThePanelsScrollsThemByTheConfiguredLines)
{
    // On screen, so that the group knows how far it can scroll.
    ShowOnScreen(FParGen2);
    FParGen2->Order_Three_Panels();
    // The panels start hidden. Shown and 120 pixels high, they give the group enough content to
    // scroll.
    for (TCategoryPanel* p : FParGen2->CPG->Panels()) {
        p->SetHeight(120);
        p->SetVisible(true);
    }
    // Places the panels again after their heights changed, so that the scroll range fits them.
    FParGen2->CPG->Realign();
    // Set here so that the expected distance does not depend on the desktop's settings: one notch
    // of 120 moves 3 lines of 16 pixels, 48 in all.
    QApplication::setWheelScrollLines(3);
    const int line = 16;
    struct Case {
        const char* name;
        QPoint at;  // in the window
        int delta;
        bool handled;
        int move;
    };
    // A negative delta turns the wheel towards the user and raises the scroll position. The window
    // is 700 high, so y = 20 lies in the title and y = 680 among the buttons; there the turn stays
    // unhandled.
    const Case cases[] = {{"DownOverThePanels", {200, 300}, -120, true, 3 * line},
                          {"UpOverThePanels", {200, 300}, 120, true, -3 * line},
                          {"OverTheTitle", {200, 20}, -120, false, 0},
                          {"OverTheButtons", {200, 680}, -120, false, 0}};
    for (const Case& c : cases) {
        // Starting at 200 leaves room both ways: the position goes to 248 or to 152 and is not cut
        // off at an end.
        FParGen2->CPG->verticalScrollBar()->setValue(200);
        const int before = FParGen2->CPG->ScrollPosition();
        bool handled = false;
        // The handler expects the mouse position on the screen, so the point in the window is
        // converted first.
        FParGen2->FormMouseWheel(FParGen2, Qt::NoModifier, c.delta, FParGen2->mapToGlobal(c.at), handled);
        EXPECT_EQ(handled, c.handled) << c.name;
        EXPECT_EQ(FParGen2->CPG->ScrollPosition() - before, c.move) << c.name;
    }
    FParGen2->hide();
}

// A wheel turn the window system delivers to the window goes to the form first: over the panels the form
// scrolls them, also where a field that would take the wheel itself lies under the mouse; elsewhere the
// control under the mouse has it.
TEST_F(SettingsTemplate, TheWindowsWheelReachesTheFormBeforeTheControlUnderIt)
{
    ShowOnScreen(FParGen2);
    for (TCategoryPanel* p : FParGen2->CPG->Panels()) {
        p->SetHeight(120);
        p->SetVisible(true);
    }
    FParGen2->CPG->Realign();
    QApplication::setWheelScrollLines(3);
    // A combo box normally changes its choice when the wheel turns over it, which makes it the
    // field to test with.
    auto* baud = static_cast<TComboBox*>(FParGen2->Field(QStringLiteral("CB_MBM_Baud")));
    ASSERT_NE(baud, nullptr);
    baud->SetItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
    // The middle one of three, so a step in either direction would show as a changed index.
    baud->SetItemIndex(1);
    QWidget* top = FParGen2->window();
    auto turn = [&](QWidget* over, int delta) {
        // The centre of the control, in the coordinates of the top window, where the event
        // arrives.
        const QPoint at = over->mapTo(top, over->rect().center());
        QWheelEvent e(at, top->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, true);
        // Sent to the native window and not to the widget, so it takes the same way as a real turn
        // of the wheel. The window must be on screen by now, because windowHandle() is null before
        // the native window exists.
        QApplication::sendEvent(top->windowHandle(), &e);
    };
    FParGen2->CPG->verticalScrollBar()->setValue(0);
    // Scrolls the group until the combo box can be seen; otherwise the point would lie outside the
    // visible part.
    FParGen2->CPG->ensureWidgetVisible(baud);
    // If another widget covered this point, the turn would not test what happens over a combo box.
    ASSERT_EQ(top->childAt(baud->mapTo(top, baud->rect().center())), baud);
    int before = FParGen2->CPG->ScrollPosition();
    turn(baud, -120);
    EXPECT_EQ(FParGen2->CPG->ScrollPosition() - before, 3 * 16);
    // The group scrolled and the choice stayed, so the combo box did not receive the turn as well.
    EXPECT_EQ(baud->ItemIndex(), 1);
    before = FParGen2->CPG->ScrollPosition();
    // The opposite direction, this time over the middle of the group itself.
    turn(FParGen2->CPG, 120);
    EXPECT_EQ(FParGen2->CPG->ScrollPosition() - before, -3 * 16);

    // Over the buttons the form leaves the turn alone: the group stays where it is.
    before = FParGen2->CPG->ScrollPosition();
    turn(FParGen2->Btn_OK, -120);
    EXPECT_EQ(FParGen2->CPG->ScrollPosition(), before);
    FParGen2->hide();
}

TEST_F(SettingsTemplate, TheLayoutRoutinesNumberThePanelsAndFitThemToTheirFields)
{
    FParGen2->Order_Three_Panels();
    // The number in each caption is the panel's place from the top.
    EXPECT_EQ(FParGen2->CP_DeviceNet_Slave->Caption(), QStringLiteral("1. DeviceNet Slave"));
    EXPECT_EQ(FParGen2->CP_Modbus_Master->Caption(), QStringLiteral("2. Modbus Master"));
    EXPECT_EQ(FParGen2->CP_Ethernet->Caption(), QStringLiteral("3. Ethernet"));
    EXPECT_LT(FParGen2->CP_DeviceNet_Slave->Top(), FParGen2->CP_Modbus_Master->Top());
    // The second panel starts where the first one ends, without a gap.
    EXPECT_EQ(FParGen2->CP_Modbus_Master->Top(), FParGen2->CP_DeviceNet_Slave->Top() + FParGen2->CP_DeviceNet_Slave->Height());

    // Disabled beforehand, so the routine has to enable them again for the check below to pass.
    for (const char* n : {"E_Eth_IP2", "E_Eth_GAT4"}) FParGen2->Field(QString::fromLatin1(n))->setEnabled(false);
    FParGen2->RePosition_Object_Ethernet();
    // isHidden() also works while the window is not on screen, where isVisible() would be false
    // for each field.
    for (const char* n : {"L_Eth_TCP", "E_Eth_TCP", "L_Eth_UDP", "E_Eth_UDP"}) EXPECT_TRUE(FParGen2->Field(QString::fromLatin1(n))->isHidden()) << n;
    for (const char* n : {"E_Eth_IP2", "E_Eth_GAT4"}) EXPECT_TRUE(FParGen2->Field(QString::fromLatin1(n))->isEnabled()) << n;
    // Height: the bottom of the last shown field, then 12 pixels.
    const QWidget* lastEthernet = FParGen2->Field(QStringLiteral("E_Eth_GAT4"));
    // bottom() is the last row inside the field, so 1 is added to get the edge below it. A field
    // at y = 100 with a height of 21 has bottom() 120, which makes the panel 120 + 1 + 12 = 133
    // high.
    EXPECT_EQ(FParGen2->CP_Ethernet->Height(), lastEthernet->geometry().bottom() + 1 + 12);
    FParGen2->RePosition_Object_Modbus_Master();
    EXPECT_EQ(FParGen2->CP_Modbus_Master->Height(), FParGen2->Field(QStringLiteral("E_MBM_Delay"))->geometry().bottom() + 1 + 12);
    FParGen2->RePosition_Object_DeviceNet_Slave();
    EXPECT_EQ(FParGen2->CP_DeviceNet_Slave->Height(), FParGen2->Field(QStringLiteral("E_DNS_Err_Addr"))->geometry().bottom() + 1 + 12);

    // The routines changed the panel heights, so the group has to place the panels again before
    // the picture is taken.
    FParGen2->CPG->Realign();
    const QString png = testsupport::RenderToPng(FParGen2, QStringLiteral("pargen2_panels"));
    EXPECT_EQ(QImage(png).size(), QSize(460, 700));
}
