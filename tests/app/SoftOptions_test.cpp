// The options dialog (language pages with flags, internet and table options), the version check against a
// local web server, the main window's update timer and the about box.
#include "AppFixture.h"

#include "common/LocalHttpServer.h"

#include <QFile>
#include <QImage>
#include <QTest>

using testsupport::LocalHttpServer;
using testsupport::StrictScript;

namespace {

// The fixture puts this folder inside its temporary directory. It need not exist yet, so tests
// call mkpath or a copying helper before they put files in it.
QString langDirOf(const QTemporaryDir& tmp) { return tmp.filePath(QStringLiteral("LANGUAGE")); }

// Copies the language files and flag pictures of the fixture folder into the test's language
// folder. An empty list copies everything. With {"Deutsch"} the files whose name without its last
// ending is Deutsch are copied, whatever that ending is, plus the default flag.
void copyFixtureLanguages(const QString& to, const QStringList& only = {})
{
    QDir().mkpath(to);
    const QDir from(testsupport::Fixture(QStringLiteral("options_languages")));
    for (const QString& f : from.entryList(QDir::Files)) {
        // The default flag belongs to no language, so it is let through by name even when the list
        // leaves it out.
        if (!only.isEmpty() && !only.contains(QFileInfo(f).completeBaseName()) && f != QStringLiteral("DefaultFlag.bmp")) continue;
        // QFile::copy does not overwrite, so a file already present in the target fails here. The
        // ASSERT leaves this helper alone: the calling test goes on after the failure is recorded.
        ASSERT_TRUE(QFile::copy(from.filePath(f), to + QLatin1Char('/') + f)) << f.toStdString();
    }
}

// Gives the captions of the visible name labels in slot order, so a test can compare a whole page
// with one list. An empty list means that no language is on show.
QStringList shownSlots(TFSoftOptions* f)
{
    QStringList names;
    for (int k = 1; k <= 6; ++k)
        if (f->Slot_Label(k)->Visible()) names << f->Slot_Label(k)->Caption();
    return names;
}

// Runs the options dialog through the main window's button; `user` acts inside it.
int runOptions(const std::function<int()>& user, const QList<int>& answers = {})
{
    // The script has to be alive while Btn_Click runs, because the dialog is modal and its
    // requests are answered from inside that call. For the same reason the handler may hold the
    // local variables by reference.
    StrictScript s;
    QList<int> pending = answers;
    // One handler serves both kinds of request: the options form goes to the test's own actions,
    // and a question raised by those actions takes the next prepared answer. A question beyond the
    // prepared ones gets Cancel.
    auto handler = [&](ModalRequest& r) -> int {
        if (r.kind == ModalRequest::Form) return user();
        return pending.isEmpty() ? int(mrCancel) : pending.takeFirst();
    };
    // One entry for the form and one for each prepared answer: with {mrYes} the loop pushes two,
    // with no answers one.
    for (int i = 0; i <= answers.size(); ++i) s.Push(handler);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Opz);
    return FSoftOptions->ModalResult();
}

}  // namespace

// ---- Version texts ----

// The first, third, fourth and fifth characters after the first blank; a major of two digits or more is
// read whole.
TEST(ConvVersion, ReadsTheDigitsAroundThePoint)
{
    // For "VER. 2.105" the text after the blank is "2.105", and its characters 2, 1, 0 and 5 give
    // 2105. The second character is not compared with a point, so "2,000" also reads as 2000, and
    // what follows the fifth is ignored, so "2.1050" stays 2105. Fewer than three digits after the
    // separator, a sign, a letter among the digits or an empty text give -1.
    const std::pair<const char*, int> cases[] = {
        {"2.000", 2000},        {"VER. 2.105", 2105},   {"VER. 10.000", 10000}, {"VER. 123.456", 123456}, {"VER.   2.001  ", 2001},
        {"VER. 2.105 beta", 2105}, {"VER. 2.1050", 2105}, {"VER. 2,000", 2000},  {"VER. 10.000 rc", 10000},
        {"2.1", -1},            {"VER. 2.1", -1},       {"VER. two", -1},       {"", -1},
        {"VER. .000", -1},      {"VER. -2.000", -1},    {"VER. 2.x05", -1},
    };
    // The text is added to the message because the loop would otherwise not tell which case
    // failed.
    for (const auto& [text, expected] : cases) EXPECT_EQ(Conv_Version(QString::fromLatin1(text)), expected) << text;
}

TEST(VersionReply, IsNewerOnlyForAHigherPublishedVersion)
{
    // The boundary lies at 2.000, the version the about box shows: 2.001 is newer, 2.000 itself is
    // not. Capitals in the prefix and blanks or line ends around the text make no difference. A
    // reply that holds no readable version, such as "2.1" or an HTML error page, must not be
    // announced as newer.
    const std::pair<const char*, bool> cases[] = {
        {"VER. 2.001", true},  {"VER. 2.105", true},   {"VER. 10.000", true}, {"ver. 3.000", true},  {" VER. 2.500\r\n", true},
        {"VER. 2.105 beta", true},
        {"VER. 2.000", false}, {"VER. 1.999", false},  {"VER. 0.000", false}, {"ver. 0.000", false}, {"Ver. 0.000", false},
        {"", false},           {"   ", false},        {"2.1", false},        {"<html>error</html>", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Version_Reply_Is_Newer(QString::fromLatin1(text)), expected) << text;
}

// ---- The version check against a web server ----

class VersionCheck : public AppFixture {
protected:
    // gtest builds a new fixture object for each test, so the server's list of requests starts
    // empty and the tests can count from zero.
    LocalHttpServer server;
    void SetUp() override
    {
        // The base fixture is prepared first. A failed ASSERT in SetUp keeps the test body from
        // running, so no test works against a server that is not listening.
        AppFixture::SetUp();
        ASSERT_TRUE(server.Listening());
    }
    // The program pointed at the test server instead of the maker's site.
    void StartAgainstServer(const char* flags = "0000")
    {
        // The settings must be on disk before Start, which reads them. The four flags stand for
        // internet, periodic update check, jump tables and automatic column size, in that order.
        WriteSettings(SettingsXml(QString(), QStringLiteral("192.168.2.205"), QStringLiteral("English"), flags));
        Start();
        // The host cannot come from the settings file, as a test below proves, so the global is
        // overwritten directly. This has to happen before the first check.
        Maker_Web_Host = server.HostAndPort();
        // The cases with a silent server wait for this whole time, so 600 ms keeps them short. A
        // reply from the local server has to arrive within it.
        FSoftOptions->Version_Timeout_Ms = 600;
    }
    // Runs Check_Version: 1 for a newer version, else 0.
    int check() { return FSoftOptions->Check_Version() ? 1 : 0; }
};

// One reply of the server and the verdict expected for it. The action receives the server as an
// argument because the cases are built when the tests are registered, before a fixture and its
// server exist. The label becomes part of the test name, so it may hold letters, digits and
// underscores only.
struct ServerCase {
    const char* label;
    std::function<void(LocalHttpServer&)> serve;
    bool newer;
};

// Adds the case parameter to the server fixture, so the parameterised test shares its set-up and
// helpers with the plain TEST_F tests.
class VersionRepliesTest : public VersionCheck, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(VersionRepliesTest, AnyFailureMeansNoNewerVersion)
{
    StartAgainstServer();
    // The reply must be set before the check, which does not return until it has its verdict.
    GetParam().serve(server);
    EXPECT_EQ(check(), GetParam().newer ? 1 : 0);
    // One check sends one request, also when the server stays silent or sends too much: there is
    // no second try.
    ASSERT_EQ(server.Requests().size(), 1);
}

// The replies "not_found" and "ten_megabytes" use 9.000, which would count as newer in an ordinary
// answer. Their expected false therefore has to come from the way the reply arrives, not from its
// version text.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionRepliesTest,
    ::testing::Values(ServerCase{"no_version_published", [](LocalHttpServer& s) { s.Reply(200, "VER. 0.000"); }, false},
                      ServerCase{"newer", [](LocalHttpServer& s) { s.Reply(200, "VER. 2.105"); }, true},
                      ServerCase{"two_digit_major", [](LocalHttpServer& s) { s.Reply(200, "VER. 10.000"); }, true},
                      ServerCase{"same", [](LocalHttpServer& s) { s.Reply(200, "VER. 2.000"); }, false},
                      ServerCase{"older", [](LocalHttpServer& s) { s.Reply(200, "VER. 1.500"); }, false},
                      ServerCase{"empty_body", [](LocalHttpServer& s) { s.Reply(200, ""); }, false},
                      ServerCase{"not_found", [](LocalHttpServer& s) { s.Reply(404, "VER. 9.000"); }, false},
                      ServerCase{"never_answers", [](LocalHttpServer& s) { s.Silent(); }, false},
                      ServerCase{"ten_megabytes", [](LocalHttpServer& s) { s.Flood(10 * 1024 * 1024, "VER. 9.000"); }, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(VersionCheck, AsksTheVersionPageWithTheProgramsHeaders)
{
    StartAgainstServer();
    server.Reply(200, "VER. 2.000");
    check();
    ASSERT_EQ(server.Requests().size(), 1);
    // The comparison stops after "HTTP/1." so that the minor protocol version is left open, while
    // path and query must match to the letter, including their capitals.
    EXPECT_TRUE(server.RequestLine(0).startsWith("GET /home/download/GetversionSW.asp?nomesw=TQ40318 HTTP/1."))
        << server.RequestLine(0).toStdString();
    EXPECT_EQ(server.Header(0, "Accept"), QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    EXPECT_EQ(server.Header(0, "User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    // The test server listens on a port of its own, so the Host header has to carry the port as
    // well as the address.
    EXPECT_EQ(server.Header(0, "Host"), server.HostAndPort().toUtf8());
}

// The settings file holds the specified values only: a host element in it is neither read nor written.
TEST_F(AppFixture, TheSettingsFileHoldsNoHostOfTheWebSite)
{
    QByteArray x = SettingsXml(QString());
    // QByteArray::replace changes x in place, so the extra element sits just before the closing
    // tag inside an otherwise normal settings file.
    WriteSettings(x.replace("</lastinternet>", QByteArray("<web_host>127.0.0.1:8080</web_host></lastinternet>")));
    Start();
    EXPECT_EQ(Maker_Web_Host, Maker_Web_Host_Default);
    CloseMain();
    // The element was in the file at the start. Its absence after closing shows that the program
    // wrote the file anew from its own values and did not carry unknown elements along.
    EXPECT_FALSE(testsupport::ReadAll(settingsPath()).contains("web_host"));
}

// The timer's check is answered before the timer step ends: the window waits for it, and a server that
// never answers ends the wait by the time-out.
TEST_F(VersionCheck, TheTimerWaitsForTheAnswerShowsTheLinkAndRearms)
{
    // Internet and periodic update are both on. The timer needs the two together, otherwise it
    // would not be enabled below.
    StartAgainstServer("1100");
    auto* m = FDazeduzidoRaziVuzu;
    ASSERT_TRUE(m->Timer_Update->Enabled());
    // The first check comes one minute after the start, 60000 ms. After a check the interval
    // becomes two hours: 2 * 60 * 60 * 1000 = 7200000 ms.
    EXPECT_EQ(m->Timer_Update->Interval(), 60000);

    server.Reply(200, "VER. 2.105");
    // Fire runs the timer step directly instead of waiting a minute. The expectations follow
    // without an event loop in between, so they hold only if the step itself waits for the reply.
    m->Timer_Update->Fire();
    EXPECT_TRUE(m->LL_Update->Visible());
    // The link is built from the same host the check asked, so it follows Maker_Web_Host to the
    // test server.
    EXPECT_EQ(m->LL_Update->Caption(), QStringLiteral("<a href=\"http://") + server.HostAndPort() +
                                           QStringLiteral("/Home/download/download.asp#ZE40318\">New Version Available. Click Here for more Details</a>"));
    EXPECT_TRUE(m->Timer_Update->Enabled());
    EXPECT_EQ(m->Timer_Update->Interval(), 7200000);

    // A server that stops answering hides the link again once the time-out has passed.
    server.Silent();
    m->Timer_Update->Fire();
    EXPECT_FALSE(m->LL_Update->Visible());
    // A failed check must not stop the periodic checking: the timer stays armed for the next
    // round.
    EXPECT_TRUE(m->Timer_Update->Enabled());
    // Two steps of the timer made two requests, the silent one included.
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST_F(VersionCheck, CheckNowButtonShowsTheAnswerItWaitedFor)
{
    StartAgainstServer("1100");
    QStringList opened;
    // Takes the place of the system's shell, so the address is recorded and no browser opens. The
    // list is held by reference and must outlive the clicks below.
    platform::SetShellOpenHandler([&](const QString& t) {
        opened << t;
        return true;
    });
    // A newer version gives the link. An unpublished version and a missing answer both give the
    // same plain text, so the user is not told which of the two happened.
    const std::pair<const char*, QString> cases[] = {
        {"VER. 2.105", QStringLiteral("<a href=\"http://") + server.HostAndPort() +
                           QStringLiteral("/Home/download/download.asp#ZE40318\">New Version Available. Click Here for more Details</a>")},
        {"VER. 0.000", QStringLiteral("No Update Available")},
        {nullptr, QStringLiteral("No Update Available")},  // no answer within the time-out
    };
    for (const auto& [reply, caption] : cases) {
        if (reply) server.Reply(200, reply);
        else server.Silent();
        // The caption is copied into the lambda by name because C++17 does not let a lambda
        // capture a structured binding by reference.
        runOptions([&, caption = caption] {
            auto* f = FSoftOptions;
            // Checked on each of the three openings: an answer shown in an earlier one must be
            // gone when the dialog opens again.
            EXPECT_FALSE(f->LL_Check_Update->Visible());
            EXPECT_TRUE(f->Btn_Check_Update->Enabled());
            // The click returns after the answer or the time-out, so the caption and the button,
            // enabled again, can be checked at once.
            f->Btn_Check_Update->Click();
            EXPECT_TRUE(f->LL_Check_Update->Visible());
            EXPECT_EQ(f->LL_Check_Update->Caption(), caption);
            EXPECT_TRUE(f->Btn_Check_Update->Enabled());
            // The handler is called with an address that differs from the caption's, which shows
            // that it opens the link it is given.
            f->LL_Check_UpdateLinkClick(f->LL_Check_Update, QStringLiteral("http://127.0.0.1/x"), sltURL);
            return int(mrCancel);
        });
    }
    // One click on the link in each of the three cases, each passed on unchanged.
    EXPECT_EQ(opened, QStringList(3, QStringLiteral("http://127.0.0.1/x")));
}

// ---- The options dialog ----

class OptionsDialog : public AppFixture {};

TEST_F(OptionsDialog, ShowsTheStoredFlagsAndStoresThemOnOkOnly)
{
    // The flags "0110" mean internet off, periodic check on, jump tables on, automatic column size
    // off. Neighbouring values differ in part, so the test would notice boxes filled from the
    // wrong flag.
    WriteSettings(SettingsXml(QString(), QStringLiteral("192.168.2.205"), QStringLiteral("English"), "0110"));
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    // Taken after Start and before the dialog opens, so the byte comparison after Cancel covers
    // the dialog alone.
    const QByteArray before = testsupport::ReadAll(settingsPath());
    runOptions([] {
        auto* f = FSoftOptions;
        EXPECT_EQ(f->PC_Options->ActivePage(), f->TS_Language);
        EXPECT_FALSE(f->CB_En_Con->Checked());
        // The stored value stays visible while the box is disabled. Switching the internet off
        // does not clear the wish for periodic checks.
        EXPECT_TRUE(f->CB_Update->Checked());
        EXPECT_FALSE(f->CB_Update->Enabled()) << "the periodic check needs the internet";
        EXPECT_FALSE(f->Btn_Check_Update->Enabled());
        EXPECT_TRUE(f->CB_Soft_Set_Jump_Table->Checked());
        EXPECT_FALSE(f->CB_DoubleClick_Auto_Size->Checked());
        // The dependent box and the button must follow at once, before OK.
        f->CB_En_Con->SetChecked(true);
        EXPECT_TRUE(f->CB_Update->Enabled());
        EXPECT_TRUE(f->Btn_Check_Update->Enabled());
        f->CB_DoubleClick_Auto_Size->SetChecked(true);
        return int(mrCancel);
    });
    // The boxes ticked before Cancel have reached neither the globals nor the file.
    EXPECT_FALSE(Enable_Internet);
    EXPECT_FALSE(Enable_Auto_Size_Columns);
    EXPECT_EQ(testsupport::ReadAll(settingsPath()), before);

    // The disabled CB_Update is stored as it shows; the timer needs both flags.
    runOptions([] {
        // The internet box was ticked in the cancelled run and is not touched here.
        // Enable_Internet is still false after OK, so the dialog must have loaded the stored flags
        // again when it opened.
        FSoftOptions->CB_Soft_Set_Jump_Table->SetChecked(false);
        FSoftOptions->CB_DoubleClick_Auto_Size->SetChecked(true);
        FSoftOptions->Btn_OK->Click();
        // The click on OK has already given the dialog its result, so the callback returns 0
        // instead of a result of its own.
        return 0;
    });
    EXPECT_FALSE(Enable_Internet);
    EXPECT_TRUE(Enable_Update);
    EXPECT_FALSE(Enable_Jump_Field_Tables);
    EXPECT_TRUE(Enable_Auto_Size_Columns);
    EXPECT_FALSE(m->Timer_Update->Enabled());
    QByteArray saved = testsupport::ReadAll(settingsPath());
    // White space is taken out so that the check depends on the elements, their order and their
    // values, not on the indentation of the file.
    saved.replace(' ', "").replace('\n', "").replace('\r', "");
    EXPECT_TRUE(saved.contains("<enable_internet>0</enable_internet><enable_update>1</enable_update>"
                               "<enable_jump_field_tables>0</enable_jump_field_tables><Double_Click_Auto_Size>1</Double_Click_Auto_Size>"))
        << saved.toStdString();

    runOptions([] {
        FSoftOptions->CB_En_Con->SetChecked(true);
        FSoftOptions->Btn_OK->Click();
        return 0;
    });
    // The update flag was stored as 1 all along, so turning on the internet completes the pair and
    // OK starts the timer without a restart of the program.
    EXPECT_TRUE(m->Timer_Update->Enabled());
}

// One content of the language folder, a number of presses on Next and what the dialog must show
// afterwards. The cases fill the members by position, so the order of the members must not change
// without them.
struct PageCase {
    const char* label;
    QStringList files;  // created in the language folder
    int nextClicks;     // presses of Next
    int page;           // the page shown then
    QStringList shown;
    QString pageLabel;
    bool prev, next;
};

class LanguagePages : public AppFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(LanguagePages, ShowSixLanguagesAPage)
{
    const PageCase& c = GetParam();
    QDir().mkpath(langDirOf(tmp));
    // The list is built from the file names. The one line of content just makes each file a small
    // language file.
    for (const QString& f : c.files) testsupport::WriteAll(langDirOf(tmp) + QLatin1Char('/') + f, "STR 15 = x\n");
    Start();
    runOptions([&] {
        auto* f = FSoftOptions;
        // Both buttons share this handler, and the sender decides the direction. Calling it
        // directly also tests a press while the button is hidden, as on the last page.
        for (int i = 0; i < c.nextClicks; ++i) f->Btn_NextClick(f->Btn_Next);
        EXPECT_EQ(f->Show_Page, c.page);
        EXPECT_EQ(shownSlots(f), c.shown);
        EXPECT_EQ(f->L_Page_Lang->Caption(), c.pageLabel);
        EXPECT_EQ(f->Btn_Prev->Visible(), c.prev);
        EXPECT_EQ(f->Btn_Next->Visible(), c.next);
        // Paging selects nothing: English stays selected even though no case has an English.lng.
        EXPECT_EQ(f->L_Sel_Lang->Caption(), QStringLiteral("Selected Language : English"));
        return int(mrCancel);
    });
}

// Six languages fill a page, so seven files make two pages and the second shows "g" alone. An
// empty folder gives "Page 1 / 0" with Next still visible, and pressing it leaves page 1. Endings
// are compared without regard to capitals, so beta.LNG counts and notes.txt does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguagePages,
    ::testing::Values(
        PageCase{"none_and_next_does_nothing", {}, 1, 1, {}, QStringLiteral("Page 1 / 0"), false, true},
        PageCase{"sorted_ignoring_case",
                 {QStringLiteral("zulu.lng"), QStringLiteral("Alpha.lng"), QStringLiteral("beta.LNG"), QStringLiteral("notes.txt")},
                 0, 1, {QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("zulu")}, QStringLiteral("Page 1 / 1"), false, false},
        PageCase{"seven_first_page",
                 {"a.lng", "b.lng", "c.lng", "d.lng", "e.lng", "f.lng", "g.lng"}, 0, 1,
                 {"a", "b", "c", "d", "e", "f"}, QStringLiteral("Page 1 / 2"), false, true},
        PageCase{"seven_second_page",
                 {"a.lng", "b.lng", "c.lng", "d.lng", "e.lng", "f.lng", "g.lng"}, 1, 2, {"g"}, QStringLiteral("Page 2 / 2"), true, false},
        PageCase{"next_stops_at_the_last_page", {"a.lng", "b.lng"}, 2, 1, {"a", "b"}, QStringLiteral("Page 1 / 1"), false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OptionsDialog, NextAndPreviousStayInsideThePages)
{
    QDir().mkpath(langDirOf(tmp));
    // The number is padded to two digits, L00 to L12, so the order by name is the order by number.
    // Thirteen files make pages of 6, 6 and 1.
    for (int i = 0; i < 13; ++i) testsupport::WriteAll(langDirOf(tmp) + QStringLiteral("/L%1.lng").arg(i, 2, 10, QLatin1Char('0')), "");
    Start();
    runOptions([] {
        auto* f = FSoftOptions;
        // Previous on the first page must not go to page 0.
        f->Btn_NextClick(f->Btn_Prev);
        EXPECT_EQ(f->Show_Page, 1);
        // Five presses are more than the two steps available, so the page has to stop at 3.
        for (int i = 0; i < 5; ++i) f->Btn_NextClick(f->Btn_Next);
        EXPECT_EQ(f->Show_Page, 3);
        EXPECT_EQ(shownSlots(f), QStringList{QStringLiteral("L12")});
        f->Btn_NextClick(f->Btn_Prev);
        EXPECT_EQ(f->Show_Page, 2);
        // Page 2 starts at index (2 - 1) * 6 = 6, which is L06.
        EXPECT_EQ(shownSlots(f).first(), QStringLiteral("L06"));
        return int(mrCancel);
    });
    // Every showing starts again on page 1.
    runOptions([] {
        EXPECT_EQ(FSoftOptions->Show_Page, 1);
        return int(mrCancel);
    });
}

TEST_F(OptionsDialog, ReadOnlyFilesAndFoldersAreNotOffered)
{
    const QString dir = langDirOf(tmp);
    // Creates the language folder too, along with a folder whose name looks like a language file.
    QDir().mkpath(dir + QStringLiteral("/Folder.lng"));
    testsupport::WriteAll(dir + QStringLiteral("/Locked.lng"), "");
    testsupport::WriteAll(dir + QStringLiteral("/Open.lng"), "");
    testsupport::WriteAll(dir + QStringLiteral("/.Hidden.lng"), "");
    // The file is written first and loses its write permission afterwards; the other way round the
    // writing would fail.
    ASSERT_TRUE(QFile::setPermissions(dir + QStringLiteral("/Locked.lng"), QFile::ReadOwner | QFile::ReadGroup));
    Start();
    runOptions([] {
        // The list keeps the file names with their endings. A leading dot, which hides a file on
        // Unix, does not keep a language out.
        EXPECT_EQ(FSoftOptions->SL_Languages, (QStringList{QStringLiteral(".Hidden.lng"), QStringLiteral("Open.lng")}));
        return int(mrCancel);
    });
}

// A symbolic link is the system's reparse point: not offered, whether it leads to a language file inside the
// folder or outside it.
TEST_F(OptionsDialog, LinksAreNotOffered)
{
    const QString dir = langDirOf(tmp);
    testsupport::WriteAll(dir + QStringLiteral("/Real.lng"), "");
    testsupport::WriteAll(tmp.filePath(QStringLiteral("Elsewhere.lng")), "");
    // The first argument is the target and the second the link. Both targets are ordinary files
    // that can be read, so it is the link itself that keeps them off the list.
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/Real.lng"), dir + QStringLiteral("/Alias.lng")));
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("Elsewhere.lng")), dir + QStringLiteral("/Outside.lng")));
    Start();
    runOptions([] {
        EXPECT_EQ(FSoftOptions->SL_Languages, QStringList{QStringLiteral("Real.lng")});
        EXPECT_EQ(FSoftOptions->L_L1->Caption(), QStringLiteral("Real"));
        EXPECT_FALSE(FSoftOptions->L_L2->Visible());
        return int(mrCancel);
    });
}

TEST_F(OptionsDialog, FlagsComeFromTheLanguageOrTheDefaultFlag)
{
    const QString dir = langDirOf(tmp);
    QDir().mkpath(dir);
    // Each picture has a single colour, so one pixel is enough to tell which flag a slot shows.
    QImage own(30, 20, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(dir + QStringLiteral("/Own.bmp"), "BMP"));
    QImage lower(30, 20, QImage::Format_RGB32);
    lower.fill(Qt::green);
    // The picture is named lowercase.BMP and the language Lowercase.lng: the two must be matched
    // without regard to capitals, in the name as well as in the ending.
    ASSERT_TRUE(lower.save(dir + QStringLiteral("/lowercase.BMP"), "BMP"));
    // Starts with the two letters of a bitmap but cannot be decoded. It has to be treated like a
    // missing picture.
    testsupport::WriteAll(dir + QStringLiteral("/Broken.bmp"), "BM not a picture at all");
    for (const char* n : {"Own", "Lowercase", "Broken", "None"}) testsupport::WriteAll(dir + QLatin1Char('/') + n + ".lng", "");
    Start();

    // Without a default flag a language without its own picture shows its name only.
    runOptions([] {
        auto* f = FSoftOptions;
        EXPECT_EQ(shownSlots(f), (QStringList{"Broken", "Lowercase", "None", "Own"}));
        EXPECT_FALSE(f->I_L1->Visible());  // Broken
        EXPECT_TRUE(f->I_L2->Visible());
        EXPECT_EQ(f->I_L2->Picture().pixelColor(5, 5), QColor(Qt::green));
        EXPECT_FALSE(f->I_L3->Visible());
        EXPECT_TRUE(f->I_L4->Visible());
        EXPECT_EQ(f->I_L4->Picture().pixelColor(5, 5), QColor(Qt::red));
        return int(mrCancel);
    });

    QImage def(30, 20, QImage::Format_RGB32);
    def.fill(Qt::blue);
    // Added while the program is running: the pictures are looked up again at the next opening of
    // the dialog.
    ASSERT_TRUE(def.save(dir + QStringLiteral("/DefaultFlag.bmp"), "BMP"));
    runOptions([] {
        auto* f = FSoftOptions;
        // Slot 1 has the broken picture and slot 3 has none; both take the default flag, while Own
        // keeps its red one.
        for (TImage* i : {f->I_L1, f->I_L3}) {
            EXPECT_TRUE(i->Visible());
            EXPECT_EQ(i->Picture().pixelColor(5, 5), QColor(Qt::blue));
        }
        EXPECT_EQ(f->I_L4->Picture().pixelColor(5, 5), QColor(Qt::red));
        // There are four languages, so the default flag must not fill the fifth slot, nor appear
        // as a language itself.
        EXPECT_FALSE(f->I_L5->Visible());
        EXPECT_FALSE(f->L_L5->Visible());
        return int(mrCancel);
    });
}

TEST_F(OptionsDialog, PickingALanguageRelabelsAtOnceAndStoresItOnOkOnly)
{
    copyFixtureLanguages(langDirOf(tmp));
    Start();
    auto* m = FDazeduzidoRaziVuzu;
    ASSERT_EQ(m->Btn_New->Caption(), QStringLiteral("New Configuration"));

    // No keeps everything; Yes relabels every window at once; Cancel keeps the stored language.
    QStringList asked;
    {
        // Written out instead of using runOptions because the wording of the questions is
        // recorded. The entries are used in order: the form, the No, the Yes. The block ends this
        // script before runOptions below sets up its own.
        StrictScript s;
        s.Push([](ModalRequest&) {
            auto* f = FSoftOptions;
            EXPECT_EQ(shownSlots(f).mid(0, 2), (QStringList{"Deutsch", "English"}));
            f->LangClick(f->L_L1);  // answered No
            EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("New Configuration"));
            f->LangClick(f->I_L1);  // the picture too; answered Yes
            EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
            EXPECT_EQ(f->Caption(), QStringLiteral("Software-Optionen"));
            EXPECT_EQ(f->L_Sel_Lang->Caption(), QStringLiteral("Gewaehlte Sprache : Deutsch"));
            // The windows already speak German, but the stored name changes on OK only. That
            // difference is what lets Cancel keep the old language.
            EXPECT_EQ(Language_Name, QStringLiteral("English"));
            return int(mrCancel);
        });
        s.Push([&](ModalRequest& r) {
            asked << r.text;
            return int(mrNo);
        });
        s.Push([&](ModalRequest& r) {
            asked << r.text;
            return int(mrYes);
        });
        m->Btn_Click(m->Btn_Opz);
    }
    // Both questions start from English, since the No in between left the selection as it was.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Do you want to change the Language from English to Deutsch?"),
                                  QStringLiteral("Do you want to change the Language from English to Deutsch?")}));
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    // No settings were written before the start, so a file here could only come from the cancelled
    // dialog or from the start.
    EXPECT_FALSE(QFile::exists(settingsPath()));

    // Going on from page 2: the page label keeps the page on screen; OK stores the language.
    runOptions(
        [] {
            auto* f = FSoftOptions;
            // With more than six languages the seventh lands in slot 1 of page 2, so the same
            // label L_L1 now stands for another language.
            f->Btn_NextClick(f->Btn_Next);
            f->LangClick(f->L_L1);  // Portugues, the seventh
            EXPECT_EQ(f->L_Page_Lang->Caption(), QStringLiteral("Page 2 / 2"));
            EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Nova Configuracao"));
            f->Btn_OK->Click();
            return 0;
        },
        {mrYes});
    EXPECT_EQ(Language_Name, QStringLiteral("Portugues"));
    EXPECT_TRUE(testsupport::ReadAll(settingsPath()).contains("<language>Portugues</language>"));
}

// The language folder as the build leaves it (English.lng and DefaultFlag.bmp) and one more language:
// after switching to Deutsch, English is still offered, and choosing it gives every built-in text back.
TEST_F(OptionsDialog, EnglishCanBeChosenAgainAfterAnotherLanguage)
{
    const QString dir = langDirOf(tmp);
    copyFixtureLanguages(dir, {QStringLiteral("Deutsch")});
    // Removed so that the default flag seen below is the one put there by Install_Language_Files
    // and not the fixture's.
    QFile::remove(dir + QStringLiteral("/DefaultFlag.bmp"));
    QString why;
    ASSERT_TRUE(Install_Language_Files(dir, &why)) << why.toStdString();
    Start();
    runOptions(
        [] {
            auto* f = FSoftOptions;
            EXPECT_EQ(shownSlots(f), (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English")}));
            f->LangClick(f->L_L1);
            EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
            f->Btn_OK->Click();
            return 0;
        },
        {mrYes});
    ASSERT_EQ(Language_Name, QStringLiteral("Deutsch"));
    runOptions(
        [] {
            auto* f = FSoftOptions;
            EXPECT_EQ(shownSlots(f), (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English")}));
            // English has no flag of its own: the default flag stands for it.
            EXPECT_TRUE(f->I_L2->Visible());
            // The size identifies the installed default flag.
            EXPECT_EQ(f->I_L2->Picture().size(), QSize(48, 32));
            f->LangClick(f->I_L2);
            EXPECT_EQ(f->L_Sel_Lang->Caption(), QStringLiteral("Selected Language : English"));
            testsupport::RenderToPng(f, QStringLiteral("options_english_again"));
            f->Btn_OK->Click();
            return 0;
        },
        {mrYes});
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
    const QStringList builtin = Builtin_Texts();
    QStringList differing;
    // Collects the numbers of all differing texts, so a failure names every text that stayed
    // German instead of stopping at the first.
    for (int i = 0; i < Lang_Str.Count(); ++i)
        if (Lang_Str[i] != builtin[i]) differing << QString::number(i);
    EXPECT_EQ(Lang_Str.Count(), builtin.size());
    EXPECT_TRUE(differing.isEmpty()) << "texts not back: " << differing.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("New Configuration"));
    EXPECT_TRUE(testsupport::ReadAll(settingsPath()).contains("<language>English</language>"));
}

TEST_F(OptionsDialog, AMouseClickOnAFlagOrANameAsksAndAnEmptySlotDoesNothing)
{
    copyFixtureLanguages(langDirOf(tmp), {QStringLiteral("Deutsch"), QStringLiteral("Italiano")});
    Start();
    QStringList asked;
    StrictScript s;
    s.Push([](ModalRequest&) {
        auto* f = FSoftOptions;
        // Real mouse events are sent here, through the widgets, where the other tests call
        // LangClick directly. The form is therefore put on the screen first and hidden again
        // before the callback returns.
        ShowOnScreen(f);
        QTest::mouseClick(f->I_L1, Qt::LeftButton);
        QTest::mouseClick(f->L_L2, Qt::LeftButton);
        EXPECT_FALSE(f->L_L3->Visible());
        f->LangClick(f->L_L3);  // hidden slot: no question
        // A missing sender must be ignored just like an empty slot.
        f->LangClick(nullptr);
        f->hide();
        return int(mrCancel);
    });
    // Two answers for the two visible slots. A question for the hidden slot or the null sender
    // would add a third text to the list compared below.
    for (int i = 0; i < 2; ++i)
        s.Push([&](ModalRequest& r) {
            asked << r.text;
            return int(mrNo);
        });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Opz);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Do you want to change the Language from English to Deutsch?"),
                                  QStringLiteral("Do you want to change the Language from English to Italiano?")}));
}

// A language file the reader refuses (one larger than a language file may be, one with a text far longer
// than any text) is named with the reason, and the language and its texts stay as they were, also on OK.
TEST_F(OptionsDialog, ALanguageFileThatCannotBeReadIsNamedAndTheLanguageStays)
{
    const QString dir = langDirOf(tmp);
    copyFixtureLanguages(dir, {QStringLiteral("Deutsch")});
    const QString huge = dir + QStringLiteral("/Huge.lng");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("STR 15 = Riesig\r\n"));
        // One byte over the limit. The file begins with a valid text, so its size is the reason
        // for the refusal. The block closes the file before the program reads it.
        ASSERT_TRUE(f.resize(Lang_File_Limit + 1));
    }
    const QString longText = dir + QStringLiteral("/Long.lng");
    // The first text is fine and the second is one character too long: a single bad text refuses
    // the whole file, including the texts before it.
    testsupport::WriteAll(longText, "STR 15 = Kurz\r\nSTR 16 = " + QByteArray(Lang_Text_Limit + 1, 'x') + "\r\n");
    Start();
    QStringList seen;
    StrictScript s;
    s.Push([](ModalRequest&) {
        auto* f = FSoftOptions;
        EXPECT_EQ(shownSlots(f), (QStringList{"Deutsch", "Huge", "Long"}));
        f->LangClick(f->L_L1);
        EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
        f->LangClick(f->L_L2);
        EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
        f->LangClick(f->L_L3);
        EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
        EXPECT_EQ(f->L_Sel_Lang->Caption(), QStringLiteral("Gewaehlte Sprache : Deutsch"));
        f->Btn_OK->Click();
        return 0;
    });
    // Five requests follow the form: the question for Deutsch, then a question and a message for
    // Huge, then a question and a message for Long. The messages are therefore at positions 2 and
    // 4.
    for (int i = 0; i < 5; ++i)
        s.Push([&](ModalRequest& r) {
            seen << r.text;
            return int(mrYes);
        });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Opz);
    ASSERT_EQ(seen.size(), 5);
    // The message joins the path, the reason and the language that stays. Text 324 is the reason
    // for a file that is too large, text 325 for a text that is too long.
    EXPECT_EQ(seen[2], Lang_Str[322] + huge + QStringLiteral("\n") + Lang_Str[324] + QStringLiteral("\n") + Lang_Str[323] + QStringLiteral("Deutsch"));
    EXPECT_EQ(seen[4], Lang_Str[322] + longText + QStringLiteral("\n") + Lang_Str[325] + QStringLiteral("\n") + Lang_Str[323] + QStringLiteral("Deutsch"));
    EXPECT_EQ(Lang_Str[322], QStringLiteral("This language file cannot be used: ")) << "the file has no text of its own for it";
    // OK after the refusals stores Deutsch, the last language that could be read, and not the last
    // one clicked.
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
}

// A language file whose ending is written in capitals is read when chosen and again at the next start.
TEST_F(OptionsDialog, ALanguageFileEndingInCapitalsIsFoundAgainAtTheNextStart)
{
    const QString dir = langDirOf(tmp);
    QDir().mkpath(dir);
    // The ending changes while the name stays. On a file system that distinguishes capitals, a
    // search for exactly Deutsch.lng would miss this file.
    ASSERT_TRUE(QFile::copy(testsupport::Fixture(QStringLiteral("options_languages/Deutsch.lng")), dir + QStringLiteral("/Deutsch.LNG")));
    Start();
    runOptions(
        [] {
            auto* f = FSoftOptions;
            f->LangClick(f->L_L1);
            EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
            f->Btn_OK->Click();
            return 0;
        },
        {mrYes});
    // Imitates a restart within one process: close, destroy the forms, reset the globals, start
    // again. Without the reset the language could still be in memory, and the test would not show
    // that it was found through the settings and the file.
    CloseMain();
    DestroyForms();
    Reset_Common_State();
    Start();
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(FDazeduzidoRaziVuzu->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
}

// ---- About box ----

TEST_F(AppFixture, AboutBoxShowsTheProductDataAndOpensTheHomePage)
{
    Start();
    QStringList opened;
    // Records the addresses instead of opening a browser.
    platform::SetShellOpenHandler([&](const QString& t) {
        opened << t;
        return true;
    });
    StrictScript s;
    s.Push([](ModalRequest& r) {
        auto* a = FAbout;
        EXPECT_EQ(r.form, a);
        EXPECT_EQ(a->Caption(), QStringLiteral("About..."));
        EXPECT_EQ(a->ClientWidth(), 425);
        EXPECT_EQ(a->ClientHeight(), 148);
        EXPECT_EQ(a->Label1->Caption(), QStringLiteral("Software Zevuvizuv "));
        EXPECT_EQ(a->Label2->Caption(), QStringLiteral("DeviceNet Master / Modbus Slave - Converter"));
        EXPECT_EQ(a->Label9->Caption(), QStringLiteral("TQ40318"));
        EXPECT_EQ(a->Label10->Caption(), QStringLiteral("2.000"));
        EXPECT_EQ(a->Label12->Caption(), QStringLiteral("LK40318"));
        // The label and the picture are two ways to the same page, hence the two equal entries
        // expected at the end.
        a->Label4Click(a->Label4);
        a->Image2->OnClick(a->Image2);
        a->Btn_OK->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Info);
    // The callback returned 0, so mrOk comes from the click on the button.
    EXPECT_EQ(FAbout->ModalResult(), mrOk);
    const QString home = QStringLiteral("http://www.kestrolab.com/HOME/default.asp?frompg=TQ40318");
    EXPECT_EQ(opened, (QStringList{home, home}));
}

// ---- What people see ----

TEST_F(AppFixture, OptionsAndAboutRenderEveryPage)
{
    copyFixtureLanguages(langDirOf(tmp));
    // Starting in Italian shows whether longer or accented texts fit the dialogs; with both
    // connection flags on, the connection page is rendered with its controls enabled.
    WriteSettings(SettingsXml(QString(), QStringLiteral("192.168.2.205"), QStringLiteral("Italiano"), "1100"));
    Start();
    runOptions([] {
        auto* f = FSoftOptions;
        // RenderToPng gives the path of the picture it wrote, and loading it again proves that it
        // can be read. How the page looks is left to a person viewing the files.
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("options_language_page1"))).isNull());
        f->Btn_NextClick(f->Btn_Next);
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("options_language_page2"))).isNull());
        f->PC_Options->SetActivePage(f->TS_Con_Options);
        // The answer label is filled by hand, so both of its states can be rendered without asking
        // a server.
        f->LL_Check_Update->SetCaption(Lang_Str[315]);
        f->LL_Check_Update->SetVisible(true);
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("options_connection"))).isNull());
        f->LL_Check_Update->SetCaption(QStringLiteral("<a href=\"http://127.0.0.1/\">") + Lang_Str[314] + QStringLiteral("</a>"));
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("options_connection_newer"))).isNull());
        f->PC_Options->SetActivePage(f->TS_Soft_Settings);
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("options_tables"))).isNull());
        return int(mrCancel);
    });
    StrictScript s;
    s.Push([](ModalRequest&) {
        EXPECT_FALSE(QImage(testsupport::RenderToPng(FAbout, QStringLiteral("about"))).isNull());
        return int(mrOk);
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Info);
}
