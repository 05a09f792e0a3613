// The communication settings editor: loading ParGen.xml value by value, the checks, writing the file,
// Cancel's question, the collapsible groups and the "." key of the address boxes.
#include "AppFixture.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using testsupport::StrictScript;

namespace {
// Hidden files are listed too, so a leftover whose name starts with a dot would also show up when
// a test compares the list with the single expected name. Directories are left out, and sorting by
// name makes the result fit for a direct comparison.
QStringList filesOf(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
}  // namespace

// Starts the program with project P1 open. No settings file is put into the project here: a test
// that needs one writes it to File_ParGen before it shows the window, and the others begin from
// the defaults.
class ParGenWindow : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeProject(QStringLiteral("P1"));
        // The project and the settings that name it have to exist before Start(), which is where
        // the program takes up its configuration.
        WriteSettings(SettingsXml(QStringLiteral("P1")));
        Start();
        // The tests read and write through File_ParGen, so a start that opened another
        // configuration must end here. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(File_ParGen, tmp.filePath(QStringLiteral("PROJECTS/P1/ParGen.xml")));
    }
    QString projectDir() const { return tmp.filePath(QStringLiteral("PROJECTS/P1")); }
    // Shows the window through the main window's step button; the handler acts as the user.
    void run(const std::function<int(TFParGen*)>& user)
    {
        // Only the handler for the window itself is queued, with no answer for a message box.
        // Tests that expect an error or a question therefore build their own script instead of
        // calling run().
        StrictScript s;
        s.Push([&](ModalRequest& r) {
            EXPECT_EQ(r.form, FParGen);
            return user(FParGen);
        });
        FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    }
    // The 0 leaves the outcome to the button: after an accepted OK the tests read mrOk from
    // ModalResult(). A handler that leaves the window open returns mrCancel instead, which ends
    // the showing without saving.
    static int pressOk(TFParGen* w)
    {
        w->Btn_OK->Click();
        return 0;
    }
};

// ---- Loading and writing the file -----------------------------------------------------------------

class ParGenGolden : public ParGenWindow, public ::testing::WithParamInterface<const char*> {};

// Show, press OK: the file written is the expected one, byte for byte.
TEST_P(ParGenGolden, OkWritesTheExpectedFile)
{
    const QString dir = testsupport::Fixture(QStringLiteral("pargen/") + QString::fromLatin1(GetParam()));
    const QString input = dir + QStringLiteral("/ParGen.xml");
    // A case directory without a ParGen.xml copies nothing, so the window opens on the defaults
    // and expected.xml then describes the defaults as written.
    if (QFile::exists(input)) testsupport::WriteAll(File_ParGen, testsupport::ReadAll(input));
    run(pressOk);
    EXPECT_EQ(FParGen->ModalResult(), mrOk);
    EXPECT_EQ(testsupport::ReadAll(File_ParGen).toStdString(), testsupport::ReadAll(dir + QStringLiteral("/expected.xml")).toStdString());
    EXPECT_EQ(filesOf(projectDir()), QStringList{QStringLiteral("ParGen.xml")});  // no temporary file left behind
}

// Each string is both the name of a fixture directory and the test's name. GoogleTest takes only
// letters, digits and underscores in such names, so a new directory has to keep to them.
INSTANTIATE_TEST_SUITE_P(Cases, ParGenGolden,
                         ::testing::Values("no_file", "written_by_the_program", "missing_elements", "foreign_root_and_junk",
                                           "lists_out_of_range"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST_F(ParGenWindow, NoFileShowsEveryDefault)
{
    run([](TFParGen* w) {
        EXPECT_EQ(w->E_ID_DNET_Master->Text(), QStringLiteral("10"));
        EXPECT_EQ(w->CB_Baud_DNET_Master->Text(), QStringLiteral("500K"));
        EXPECT_EQ(w->E_DNET_Master_Interscan_Delay->Text(), QStringLiteral("0"));
        EXPECT_EQ(w->CB_Baud_Modbus_Slave->Text(), QStringLiteral("115200"));
        EXPECT_EQ(w->CB_Par_Modbus_Slave->Text(), QStringLiteral("NONE"));
        EXPECT_EQ(w->E_ID_Modbus_Slave->Text(), QStringLiteral("1"));
        EXPECT_EQ(w->CB_Serial_Modbus_Slave->Text(), QStringLiteral("RS485 / RS422"));
        EXPECT_EQ(w->CB_Protocol_Modbus_Slave->Text(), QStringLiteral("Modbus RTU"));
        EXPECT_EQ(w->E_Modbus_Slave_State_DN->Text(), QStringLiteral("0"));
        const QStringList addr = {w->E_Eth_IP1->Text(),  w->E_Eth_IP2->Text(),  w->E_Eth_IP3->Text(),  w->E_Eth_IP4->Text(),
                                  w->E_Eth_SM1->Text(),  w->E_Eth_SM2->Text(),  w->E_Eth_SM3->Text(),  w->E_Eth_SM4->Text(),
                                  w->E_Eth_GAT1->Text(), w->E_Eth_GAT2->Text(), w->E_Eth_GAT3->Text(), w->E_Eth_GAT4->Text()};
        EXPECT_EQ(addr.join(QLatin1Char('.')), QStringLiteral("192.168.0.10.255.255.255.0.192.168.0.1"));
        EXPECT_FALSE(w->CB_Eth_EN_GAT->Checked());
        EXPECT_EQ(w->CB_Hard_Type->Text(), QStringLiteral("ZE40318-A1"));
        EXPECT_FALSE(w->Is_Change);
        return mrCancel;
    });
    // Showing the window and leaving it with mrCancel must not create the file; only an accepted
    // OK does.
    EXPECT_FALSE(QFile::exists(File_ParGen));
}

// Each showing starts again from the file of the configuration now open, or from the defaults.
TEST_F(ParGenWindow, AnotherConfigurationWithoutAFileShowsTheDefaultsAgain)
{
    // Both stored values differ from their defaults (0 and NONE), so that a value carried over
    // into the second showing can be told from a fresh default.
    testsupport::WriteAll(File_ParGen, "<Par_Gen><Modbus_Slave_DN_State>77</Modbus_Slave_DN_State><Ser_Par>1</Ser_Par></Par_Gen>");
    run([](TFParGen* w) {
        EXPECT_EQ(w->E_Modbus_Slave_State_DN->Text(), QStringLiteral("77"));
        EXPECT_EQ(w->CB_Par_Modbus_Slave->Text(), QStringLiteral("EVEN"));  // stored 1 = even
        return mrCancel;
    });
    MakeProject(QStringLiteral("P2"));
    Project_Name = QStringLiteral("P2");
    Project_Dir = tmp.filePath(QStringLiteral("PROJECTS/P2"));
    // Set_Files() works from the project name and directory, so it has to come after both
    // assignments. Without it File_ParGen would still point into P1, and the second showing would
    // load 77 again.
    Set_Files();
    run([](TFParGen* w) {
        EXPECT_EQ(w->E_Modbus_Slave_State_DN->Text(), QStringLiteral("0"));
        EXPECT_EQ(w->CB_Par_Modbus_Slave->Text(), QStringLiteral("NONE"));
        return mrCancel;
    });
}

// The list runs none, odd, even, while the file stores 0 for none, 1 for even and 2 for odd. So
// item 1 is written as 2, item 2 as 1, and reading swaps them back.
TEST_F(ParGenWindow, ParityListAndFileExchangeOddAndEven)
{
    for (const auto& [choice, stored] : {std::pair{0, "0"}, std::pair{1, "2"}, std::pair{2, "1"}}) {
        // The lambda copies the value under the same name because a structured binding cannot be
        // captured directly in C++17.
        run([choice = choice](TFParGen* w) {
            w->CB_Par_Modbus_Slave->SetItemIndex(choice);
            return pressOk(w);
        });
        TXMLDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(File_ParGen));
        // The stored text is checked as well as the round trip: if writing and reading both left
        // out the swap, the list would still come back right while the file held the wrong parity.
        EXPECT_EQ(doc.DocumentElement().ChildNodes().FindNode(QStringLiteral("Ser_Par")).Text(), QString::fromLatin1(stored))
            << "list item " << choice;
        // The second showing loads the file just written, which tests the reading half of the
        // exchange.
        run([choice = choice](TFParGen* w) {
            EXPECT_EQ(w->CB_Par_Modbus_Slave->ItemIndex(), choice);
            return mrCancel;
        });
    }
}

// Needs no window and no project: the values go through the XML bytes in memory only. They are
// chosen to be hard to carry, and several would be refused by the window's checks, since reading
// and writing do not judge them.
TEST(ParGenFile, WhatIsWrittenReadsBackTheSame)
{
    ParGenValues v;
    v.DNET_DEV_ID = QStringLiteral(" 0x3F");
    // -1 is what a list box without a choice gives, so the sign has to survive the trip.
    v.DNET_BAUD = -1;
    v.Ser_Par = 2;
    v.Ser_Prot = 3;
    // These are the five characters XML has to escape. Written raw, the < and & would make the
    // document unreadable.
    v.Modbus_Slave_DN_State = QStringLiteral("<&>\"'");
    // The four gateway octets carry an empty text, a number out of range, letters outside ASCII
    // and a blank in the middle. The null QString may come back as an empty one, because Qt
    // compares the two as equal.
    v.Eth_GAT = {QString(), QStringLiteral("300"), QString::fromUtf8("\xC3\xA9t\xC3\xA9"), QStringLiteral("1 2")};
    v.Eth_EN_GAT = true;
    v.HW_Type = 1;
    TXMLDocument out;
    writeParGen(out, v);
    TXMLDocument back;
    // Parsing the saved bytes, rather than reading from the document in memory, is what brings
    // escaping and text encoding into the test.
    ASSERT_TRUE(back.LoadFromBytes(out.SaveToBytes()));
    EXPECT_TRUE(readParGen(back) == v);
    EXPECT_EQ(back.DocumentElement().NodeName(), QStringLiteral("Par_Gen"));
    // Guards the set of elements: one added to or dropped from the written file changes the count.
    // The version comment does not enter into it, as it stands after the root's closing tag.
    EXPECT_EQ(back.DocumentElement().ChildNodes().Count(), 23);
    EXPECT_TRUE(out.SaveToBytes().endsWith("</Par_Gen>\n<!--SW_VERSION = 2.000-->\n"));
    EXPECT_FALSE(out.SaveToBytes().startsWith("<?xml"));
}

struct Garbage {
    const char* name;
    QByteArray bytes;
};

class ParGenGarbage : public ParGenWindow, public ::testing::WithParamInterface<Garbage> {};

// A file that is no XML at all: an error box, the defaults, and the file stays as it was until OK.
TEST_P(ParGenGarbage, ShowsAnErrorAndTheDefaultsAndKeepsTheFile)
{
    testsupport::WriteAll(File_ParGen, GetParam().bytes);
    StrictScript s;
    // The order in the script matters: loading fails before the window is shown, so the error box
    // is the first request and the window the second. The same order appears in the log, where
    // entry 0 is the error.
    s.PushAnswer(mrOk);
    s.Push([](ModalRequest&) {
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), QStringLiteral("10"));
        EXPECT_EQ(FParGen->CB_Hard_Type->ItemIndex(), 0);
        EXPECT_FALSE(FParGen->Is_Change);
        FParGen->Btn_Cancel->Click();
        return 0;
    });
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: The file "))) << s.Log()[0].toStdString();
    // Falling back to the defaults happens in the controls only. The unreadable bytes stay on disk
    // when the user cancels, so the content can still be rescued by hand.
    EXPECT_EQ(testsupport::ReadAll(File_ParGen), GetParam().bytes);
}

// The binary case gives its length, 6, because it starts with a zero byte: built from the bare
// literal the array would end there and repeat the empty case.
INSTANTIATE_TEST_SUITE_P(Cases, ParGenGarbage,
                         ::testing::Values(Garbage{"truncated", "<Par_Gen><DNET_DEV_ID>12</DNET_DEV_ID><Ser"},
                                           Garbage{"binary", QByteArray("\x00\x01\xFF\xFE<\x00", 6)},
                                           Garbage{"empty", QByteArray()},
                                           Garbage{"mismatched_tags", "<Par_Gen><Ser_ID>3</Ser_Par></Par_Gen>"}),
                         [](const ::testing::TestParamInfo<Garbage>& i) { return std::string(i.param.name); });

// Values out of range or not numbers load as they stand, then the check stops at the first one.
TEST_F(ParGenWindow, OutOfRangeValuesLoadAsTheyStandAndAreRefusedOnOk)
{
    // Three values are bad, and each OK gets to the first of them in checking order. 999 gives
    // text 420; once it is replaced by 5, the delay passes with its default and the slave number
    // -4 gives text 496. The address x.y comes later in the order and is not reported.
    const QByteArray before = "<Par_Gen><DNET_DEV_ID>999</DNET_DEV_ID><Eth_IP1>x.y</Eth_IP1><Ser_ID>-4</Ser_ID></Par_Gen>";
    testsupport::WriteAll(File_ParGen, before);
    StrictScript s;
    s.Push([](ModalRequest&) {
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), QStringLiteral("999"));
        EXPECT_EQ(FParGen->E_Eth_IP1->Text(), QStringLiteral("x.y"));
        FParGen->Btn_OK->Click();
        EXPECT_EQ(FParGen->ModalResult(), mrNone);
        FParGen->E_ID_DNET_Master->SetText(QStringLiteral("5"));
        FParGen->Btn_OK->Click();
        EXPECT_EQ(FParGen->ModalResult(), mrNone);
        return mrCancel;
    });
    // Two OK clicks are refused, so two error boxes need an answer. They open from inside the
    // handler above while the window's own request is still running, which is why their answers
    // are queued behind it.
    s.PushAnswer(mrOk);
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    // Entry 0 of the log is the window itself; mid(1) leaves just the messages that came up while
    // it was open.
    EXPECT_EQ(s.Log().mid(1), (QStringList{QStringLiteral("error: ") + Lang_Str[420], QStringLiteral("error: ") + Lang_Str[496]}));
    EXPECT_EQ(testsupport::ReadAll(File_ParGen), before);
}

// ---- The checks -------------------------------------------------------------------------------------

struct Check {
    const char* name;
    std::function<void(TFParGen*)> edit;  // from the defaults
    // Otherwise the index in Lang_Str of the one error text the check has to show.
    int text;                             // 0: passes
};

class ParGenCheck : public ParGenWindow, public ::testing::WithParamInterface<Check> {};

// Every case starts from valid defaults and changes only what its edit touches, so the message can
// come from nothing else. The project has no file at the start, which lets the file's existence
// afterwards show whether OK wrote anything.
TEST_P(ParGenCheck, FirstFailingValueGivesItsTextAndNothingIsWritten)
{
    const Check& c = GetParam();
    StrictScript s;
    s.Push([&](ModalRequest&) {
        c.edit(FParGen);
        FParGen->Btn_OK->Click();
        // An accepted OK has already set the result, and 0 leaves it alone. After a refusal the
        // window is still open, and the handler has to end it with mrCancel.
        if (c.text == 0) return 0;
        EXPECT_EQ(FParGen->ModalResult(), mrNone) << "the window must stay open";
        return mrCancel;
    });
    if (c.text != 0) s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    if (c.text == 0) {
        EXPECT_EQ(FParGen->ModalResult(), mrOk);
        EXPECT_TRUE(QFile::exists(File_ParGen));
    } else {
        // The window and one box: the check stops at the first bad value instead of reporting one
        // after another.
        ASSERT_EQ(s.Log().size(), 2);
        EXPECT_EQ(s.Log()[1], QStringLiteral("error: ") + Lang_Str[c.text]);
        EXPECT_FALSE(QFile::exists(File_ParGen));
    }
}

namespace {
// Each lambda has a type of its own; this puts them all into the one std::function type that Check
// holds, and keeps the table below short.
template <class F>
Check chk(const char* name, F f, int text)
{
    return Check{name, std::function<void(TFParGen*)>(f), text};
}
// Finds an address box by its object name: "IP" and 1 give E_Eth_IP1. A name that does not exist
// gives a null pointer, which the cases below would use unchecked, so kind has to be IP, SM or GAT
// and i has to be 1 to 4.
TEdit* octet(TFParGen* w, const char* kind, int i)
{
    return w->findChild<TEdit*>(QStringLiteral("E_Eth_%1%2").arg(QString::fromLatin1(kind)).arg(i));
}
}  // namespace

// Hexadecimal counts as a number in both spellings, 0x10 and $FFFF; a leading blank passes but a
// trailing one does not. The octets' texts follow the checking order: 435 to 438 for the address,
// up to 442 for the mask and 443 to 446 for the gateway, which is checked only while its box is
// ticked. The order cases fill in the later field first, so that the text reported shows the order
// of checking and not the order of editing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenCheck,
    ::testing::Values(
        chk("id_64", [](TFParGen* w) { w->E_ID_DNET_Master->SetText(QStringLiteral("64")); }, 420),
        chk("id_empty", [](TFParGen* w) { w->E_ID_DNET_Master->SetText(QString()); }, 420),
        chk("id_trailing_blank", [](TFParGen* w) { w->E_ID_DNET_Master->SetText(QStringLiteral("5 ")); }, 420),
        chk("id_hex_passes", [](TFParGen* w) { w->E_ID_DNET_Master->SetText(QStringLiteral("0x10")); }, 0),
        chk("id_leading_blank_passes", [](TFParGen* w) { w->E_ID_DNET_Master->SetText(QStringLiteral(" 63")); }, 0),
        chk("delay_1001", [](TFParGen* w) { w->E_DNET_Master_Interscan_Delay->SetText(QStringLiteral("1001")); }, 499),
        chk("delay_negative", [](TFParGen* w) { w->E_DNET_Master_Interscan_Delay->SetText(QStringLiteral("-1")); }, 499),
        chk("slave_id_0", [](TFParGen* w) { w->E_ID_Modbus_Slave->SetText(QStringLiteral("0")); }, 496),
        chk("slave_id_248", [](TFParGen* w) { w->E_ID_Modbus_Slave->SetText(QStringLiteral("248")); }, 496),
        chk("state_65536", [](TFParGen* w) { w->E_Modbus_Slave_State_DN->SetText(QStringLiteral("65536")); }, 1252),
        chk("state_65535_dollar_passes", [](TFParGen* w) { w->E_Modbus_Slave_State_DN->SetText(QStringLiteral("$FFFF")); }, 0),
        chk("ip1", [](TFParGen* w) { octet(w, "IP", 1)->SetText(QStringLiteral("256")); }, 435),
        chk("ip4", [](TFParGen* w) { octet(w, "IP", 4)->SetText(QStringLiteral("a")); }, 438),
        chk("sm2", [](TFParGen* w) { octet(w, "SM", 2)->SetText(QStringLiteral("-1")); }, 440),
        chk("sm3", [](TFParGen* w) { octet(w, "SM", 3)->SetText(QString()); }, 441),
        chk("gat1_enabled", [](TFParGen* w) { w->CB_Eth_EN_GAT->SetChecked(true); octet(w, "GAT", 1)->SetText(QStringLiteral("300")); }, 443),
        chk("gat4_enabled", [](TFParGen* w) { w->CB_Eth_EN_GAT->SetChecked(true); octet(w, "GAT", 4)->SetText(QStringLiteral("x")); }, 446),
        chk("gat_disabled_passes", [](TFParGen* w) { octet(w, "GAT", 1)->SetText(QStringLiteral("300")); }, 0),
        // Several bad values: the first in the checking order is reported.
        chk("order_id_before_ip", [](TFParGen* w) { octet(w, "IP", 1)->SetText(QStringLiteral("999")); w->E_ID_DNET_Master->SetText(QStringLiteral("99")); }, 420),
        chk("order_state_before_mask", [](TFParGen* w) { octet(w, "SM", 1)->SetText(QStringLiteral("999")); w->E_Modbus_Slave_State_DN->SetText(QStringLiteral("x")); }, 1252),
        chk("order_ip4_before_sm1", [](TFParGen* w) { octet(w, "SM", 1)->SetText(QStringLiteral("999")); octet(w, "IP", 4)->SetText(QStringLiteral("999")); }, 438),
        chk("order_mask_before_gateway", [](TFParGen* w) { w->CB_Eth_EN_GAT->SetChecked(true); octet(w, "GAT", 1)->SetText(QStringLiteral("999")); octet(w, "SM", 4)->SetText(QStringLiteral("999")); }, 442)),
    [](const ::testing::TestParamInfo<Check>& i) { return std::string(i.param.name); });

// Saving keeps the user's text and does not turn it into a number first: 0x10 stays 0x10 instead
// of becoming 16. The gateway octet 300 passes because the gateway is switched off, and it is kept
// for when it is switched on again.
TEST_F(ParGenWindow, DisabledGatewayOctetsAreStoredAsTyped)
{
    run([](TFParGen* w) {
        w->E_Eth_GAT1->SetText(QStringLiteral("300"));
        w->E_ID_DNET_Master->SetText(QStringLiteral("0x10"));
        // The checks do not cover the list boxes, so an empty choice is accepted and stored as -1.
        w->CB_Baud_DNET_Master->SetItemIndex(-1);
        return pressOk(w);
    });
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(File_ParGen));
    const TXMLNodeList c = doc.DocumentElement().ChildNodes();
    EXPECT_EQ(c.FindNode(QStringLiteral("Eth_GAT1")).Text(), QStringLiteral("300"));
    EXPECT_EQ(c.FindNode(QStringLiteral("DNET_DEV_ID")).Text(), QStringLiteral("0x10"));
    EXPECT_EQ(c.FindNode(QStringLiteral("DNET_BAUD")).Text(), QStringLiteral("-1"));
    EXPECT_EQ(c.FindNode(QStringLiteral("Eth_EN_GAT")).Text(), QStringLiteral("0"));
}

// ---- Saving safely ----------------------------------------------------------------------------------

// A save that cannot be done (here: no file can be opened any more) leaves the previous file whole, says
// so, and keeps the window open with the values as typed.
TEST_F(ParGenWindow, AFailedWriteKeepsThePreviousFileAndSaysSo)
{
    const QByteArray previous = testsupport::ReadAll(testsupport::Fixture(QStringLiteral("pargen/written_by_the_program/ParGen.xml")));
    // The sanitizer's type check opens a pipe the first time it meets a type: one save with descriptors to
    // spare first, so that in a process of its own the starved save below fails in the program, not there.
    run(pressOk);
    ASSERT_EQ(FParGen->ModalResult(), mrOk);
    // The save above has just rewritten the file, so the known content is put back for the
    // comparison at the end.
    testsupport::WriteAll(File_ParGen, previous);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        FParGen->E_ID_DNET_Master->SetText(QStringLiteral("33"));
        rlimit old{};
        getrlimit(RLIMIT_NOFILE, &old);
        // dup() returns the lowest free descriptor number, and a process may open only numbers
        // below its limit. If 0 to 9 are in use, dup() gives 10, and a limit of 10 leaves no
        // number for a new file, while those already open go on working.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit none = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
        // set again without special rights.
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        FParGen->Btn_OK->Click();
        // The limit is restored right after the click and before any check, so that the rest of
        // the test and of the process can open files again.
        setrlimit(RLIMIT_NOFILE, &old);
        EXPECT_EQ(FParGen->ModalResult(), mrNone);
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), QStringLiteral("33"));
        return mrCancel;
    });
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The communication settings could not be saved; the previous file is unchanged.")))
        << s.Log()[1].toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_ParGen), previous);
    // The failed save must not leave a partly written temporary file beside the old one.
    EXPECT_EQ(filesOf(projectDir()), QStringList{QStringLiteral("ParGen.xml")});
}

// Reachable only by code while no configuration is open: nothing is read or written at the file-system root.
TEST_F(ParGenWindow, WithoutAConfigurationNothingIsWritten)
{
    // With both cleared, Set_Files() has no project directory to build a path from. A path simply
    // joined from an empty directory would be /ParGen.xml, which is what the last check looks for.
    Project_Name.clear();
    Project_Dir.clear();
    Set_Files();
    StrictScript s;
    s.Push([](ModalRequest&) {
        EXPECT_EQ(FParGen->E_ID_DNET_Master->Text(), QStringLiteral("10"));
        FParGen->Btn_OK->Click();
        EXPECT_EQ(FParGen->ModalResult(), mrNone);
        return mrCancel;
    });
    s.PushAnswer(mrOk);
    // Called directly instead of through run(), as this showing stands for code that opens the
    // window without an open configuration.
    FParGen->ShowModal();
    // The window comes first and the failed save second, so opening without a file path shows the
    // defaults and gives no error box of its own.
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The communication settings could not be saved")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/ParGen.xml")));
}

// ---- Cancel -----------------------------------------------------------------------------------------

TEST_F(ParGenWindow, CancelRightAfterShowingClosesWithoutAsking)
{
    testsupport::WriteAll(File_ParGen, testsupport::ReadAll(testsupport::Fixture(QStringLiteral("pargen/written_by_the_program/ParGen.xml"))));
    // No answer is queued for a question, so this showing has to close on the first click.
    run([](TFParGen* w) {
        EXPECT_FALSE(w->Is_Change);  // filling the controls does not count
        w->Btn_Cancel->Click();
        return 0;
    });
    EXPECT_EQ(FParGen->ModalResult(), mrCancel);
}

struct Edit {
    const char* name;
    std::function<void(TFParGen*)> act;  // a change as the user makes it
};

class ParGenCancelAfterEdit : public ParGenWindow, public ::testing::WithParamInterface<Edit> {};

TEST_P(ParGenCancelAfterEdit, AsksFirstAndDiscardsOnlyOnYes)
{
    testsupport::WriteAll(File_ParGen, "<Par_Gen><Ser_ID>9</Ser_ID></Par_Gen>");
    const QByteArray before = testsupport::ReadAll(File_ParGen);
    StrictScript s;
    s.Push([&](ModalRequest&) {
        // The edits are made with simulated keys and mouse clicks, so the window is really shown
        // and exposed first. Since the handler shows it, the handler also hides it again.
        FParGen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FParGen));
        GetParam().act(FParGen);
        EXPECT_TRUE(FParGen->Is_Change);
        FParGen->Btn_Cancel->Click();  // answered No: stays open
        EXPECT_EQ(FParGen->ModalResult(), mrNone);
        FParGen->Btn_Cancel->Click();  // answered Yes
        FParGen->hide();
        return 0;
    });
    // The answers are used in the order of the two Cancel clicks: No must leave the window open
    // with no result, then Yes closes it with mrCancel.
    s.PushAnswer(mrNo);
    s.PushAnswer(mrYes);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Prm_Gen);
    EXPECT_EQ(FParGen->ModalResult(), mrCancel);
    const QString question = QStringLiteral("confirmation: Do you want to exit without saving changes?");
    EXPECT_EQ(s.Log().mid(1), (QStringList{question, question}));
    // Answering Yes discards the edit: the file keeps the bytes it had before the showing.
    EXPECT_EQ(testsupport::ReadAll(File_ParGen), before);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ParGenCancelAfterEdit,
    ::testing::Values(Edit{"typing", [](TFParGen* w) { QTest::keyClicks(w->E_ID_Modbus_Slave, QStringLiteral("7")); }},
                      Edit{"check_box", [](TFParGen* w) { QTest::mouseClick(w->CB_Eth_EN_GAT, Qt::LeftButton, {}, QPoint(4, 8)); }},
                      Edit{"list_choice", [](TFParGen* w) { QTest::keyClick(w->CB_Hard_Type, Qt::Key_Down); }},
                      Edit{"typed_then_undone", [](TFParGen* w) {
                               // The text ends as it began, yet the window still has to ask.
                               // Is_Change records that something was edited; it does not compare
                               // the controls with the loaded values.
                               QTest::keyClicks(w->E_DNET_Master_Interscan_Delay, QStringLiteral("5"));
                               QTest::keyClick(w->E_DNET_Master_Interscan_Delay, Qt::Key_Backspace);
                           }}),
    [](const ::testing::TestParamInfo<Edit>& i) { return std::string(i.param.name); });

// ---- The "." key -------------------------------------------------------------------------------------

TEST_F(ParGenWindow, PointMovesAlongTheAddressBoxesAndIsNeverTyped)
{
    run([](TFParGen* w) {
        w->show();
        // Being exposed is not enough here: QApplication::focusWidget() gives a widget only while
        // its window is the active one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        struct Step {
            TEdit* from;
            TEdit* to;
        };
        // The pairs cover a move within an address, the two crossings (address to mask, mask to
        // gateway) and the end, where the last box keeps the focus. The gateway is switched off by
        // default, yet its boxes take part in the chain.
        const Step steps[] = {{w->E_Eth_IP1, w->E_Eth_IP2}, {w->E_Eth_IP4, w->E_Eth_SM1}, {w->E_Eth_SM4, w->E_Eth_GAT1},
                              {w->E_Eth_GAT3, w->E_Eth_GAT4}, {w->E_Eth_GAT4, w->E_Eth_GAT4}};
        for (const Step& st : steps) {
            st.from->SetFocus();
            // Emptied first, so that the text afterwards is exactly the typed 12 and a point that
            // slipped in would be seen.
            st.from->SetText(QString());
            QTest::keyClicks(st.from, QStringLiteral("12."));
            EXPECT_EQ(st.from->Text(), QStringLiteral("12")) << st.from->objectName().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), st.to) << st.from->objectName().toStdString();
        }
        w->hide();
        return mrCancel;
    });
}

// ---- Layout, collapsing and texts ---------------------------------------------------------------------

TEST_F(ParGenWindow, FourGroupsAreLaidOutOneUnderAnother)
{
    TFParGen* w = FParGen;
    EXPECT_EQ(w->ClientWidth(), 312);
    EXPECT_EQ(w->ClientHeight(), 742);
    struct Box {
        TGroupBox* g;
        int top, height;
    };
    // The groups stand 6 pixels apart: 70 + 125 + 6 = 201, 201 + 227 + 6 = 434 and 434 + 190 + 6 =
    // 630. The buttons follow 13 pixels below the last group, 630 + 58 + 13 = 701. The collapsing
    // test counts with the same gaps.
    for (const Box& b : {Box{w->GB_DNET_Master, 70, 125}, Box{w->GB_Modbus_Slave, 201, 227}, Box{w->GB_Ethernet, 434, 190},
                         Box{w->GB_Hardware_Type, 630, 58}}) {
        EXPECT_EQ(b.g->geometry(), QRect(8, b.top, 296, b.height)) << b.g->objectName().toStdString();
        // The window is not shown in this test, so Visible() has to answer for the control's own
        // setting and not for what is on the screen.
        EXPECT_TRUE(b.g->Visible());
    }
    for (TGroupBox* hidden : {w->GB_Modbus_TCP_Slave, w->GB_CANopen, w->GB_select_Device, w->GB_DNET_Slave, w->GB_Modbus_TCP_Master})
        EXPECT_FALSE(hidden->Visible()) << hidden->objectName().toStdString();
    EXPECT_EQ(w->Btn_OK->Top(), 701);
    EXPECT_EQ(w->Btn_Cancel->Top(), 701);
    EXPECT_FALSE(w->L_Eth_Port->Visible());
    EXPECT_FALSE(w->E_Eth_PORT->Visible());
    for (TLbButton* b : {w->Btn_DNET_Master_Collapse, w->Btn_Modbus_Slave_Collapse, w->Btn_Ethernet_Collapse, w->Btn_Hardware_Type_Collapse}) {
        EXPECT_EQ(b->geometry(), QRect(280, 10, 11, 11));
        EXPECT_TRUE(b->Visible());
    }
    EXPECT_FALSE(w->Btn_Ethernet_Expande->Visible());
}

TEST_F(ParGenWindow, CollapsingAGroupMovesTheOthersUpAndExpandingRestoresIt)
{
    TFParGen* w = FParGen;
    w->Btn_Modbus_Slave_Collapse->Click();
    EXPECT_FALSE(w->GB_Modbus_Slave_Visible);
    EXPECT_EQ(w->GB_Modbus_Slave->Height(), 26);
    // Only the controls in the strip that stays, 26 pixels high, have to be hidden. The baud label
    // further down keeps Visible() true and is simply cut off by the smaller group.
    EXPECT_FALSE(w->L_Modbus_Slave_Serial->Visible());
    EXPECT_FALSE(w->CB_Serial_Modbus_Slave->Visible());
    EXPECT_TRUE(w->L_Modbus_Slave_Baud->Visible());
    EXPECT_FALSE(w->Btn_Modbus_Slave_Collapse->Visible());
    EXPECT_TRUE(w->Btn_Modbus_Slave_Expande->Visible());
    EXPECT_EQ(w->GB_Ethernet->Top(), 201 + 26 + 6);
    // The window shrinks by what the group lost: 742 - 227 + 26 = 541.
    EXPECT_EQ(w->ClientHeight(), 742 - 227 + 26);

    w->Btn_Ethernet_Collapse->Click();
    EXPECT_FALSE(w->L_Eth_IP->Visible());
    // In this group only the label is hidden, and the box beside it keeps Visible() true.
    // Visible() therefore does not tell whether the user can see a control of a folded group.
    EXPECT_TRUE(w->E_Eth_IP1->Visible());
    // The second fold adds to the first: Ethernet now starts at 233, so the hardware group moves
    // to 233 + 26 + 6 = 265 and the buttons to 265 + 58 + 13 = 336.
    EXPECT_EQ(w->GB_Hardware_Type->Top(), 233 + 26 + 6);
    EXPECT_EQ(w->Btn_OK->Top(), w->GB_Hardware_Type->Top() + 58 + 13);
    testsupport::RenderToPng(w, QStringLiteral("pargen_collapsed"));

    // The state persists between showings.
    run([](TFParGen* f) {
        EXPECT_FALSE(f->GB_Modbus_Slave_Visible);
        return mrCancel;
    });
    // The groups are expanded in the order in which they were folded, and the full height of 742
    // has to come back without any rounding or leftover gap.
    w->Btn_Modbus_Slave_Expande->Click();
    w->Btn_Ethernet_Expande->Click();
    EXPECT_TRUE(w->GB_Modbus_Slave_Visible);
    EXPECT_TRUE(w->L_Modbus_Slave_Serial->Visible());
    EXPECT_TRUE(w->L_Eth_IP->Visible());
    EXPECT_EQ(w->GB_Modbus_Slave->Height(), 227);
    EXPECT_EQ(w->ClientHeight(), 742);
    // A sender that is no group button only lays the window out again.
    w->Btn_GB_Collapse(w->Btn_OK);
    EXPECT_EQ(w->ClientHeight(), 742);
}

TEST_F(ParGenWindow, TextsComeFromTheTextTableAndFollowALanguageChange)
{
    TFParGen* w = FParGen;
    EXPECT_EQ(w->Caption(), QStringLiteral("Set Communication"));
    EXPECT_EQ(w->L_SW_Code->Caption(), QStringLiteral("TQ40318"));
    EXPECT_EQ(w->L_SW_Desc->Caption(), QStringLiteral("Set Communication Setting"));
    EXPECT_EQ(w->GB_Ethernet->Caption(), QStringLiteral(" Ethernet  "));
    EXPECT_EQ(w->L_DNET_Master_Interscan_Delay->Caption(), QStringLiteral("Interscan Dalay [ms]"));
    EXPECT_EQ(w->L_Modbus_Slave_State_DN->Caption(), QStringLiteral("State of DeviceNet Slaves Reg."));
    EXPECT_EQ(w->CB_Eth_EN_GAT->Caption(), QStringLiteral("GATEWAY"));
    EXPECT_EQ(w->E_Eth_SM3->Hint(), Lang_Str[457]);
    EXPECT_EQ(w->E_Eth_GAT1->Hint(), Lang_Str[460]);
    EXPECT_EQ(w->Btn_OK->Hint(), Lang_Str[486]);
    EXPECT_EQ(w->Btn_Hardware_Type_Expande->Hint(), QStringLiteral("Expand"));
    EXPECT_EQ(w->Btn_Modbus_TCP_Master_Collapse->Hint(), QString());
    EXPECT_EQ(w->GB_CANopen->Caption(), QStringLiteral(" CANopen "));
    EXPECT_EQ(w->GB_DNET_Slave->Caption(), QStringLiteral(" DeviceNet Slave "));

    // Put() changes only the table. The windows already built take up the new texts in
    // Change_Language(), and the last two checks make sure that this reaches windows other than
    // this one.
    Lang_Str.Put(402, QStringLiteral("Speichern"));
    Lang_Str.Put(413, QStringLiteral(" Netz "));
    Lang_Str.Put(100, QStringLiteral("Neu"));
    Lang_Str.Put(202, QStringLiteral("Liste"));
    FDazeduzidoRaziVuzu->Change_Language();
    EXPECT_EQ(w->Btn_OK->Caption(), QStringLiteral("Speichern"));
    EXPECT_EQ(w->GB_Ethernet->Caption(), QStringLiteral(" Netz "));
    EXPECT_EQ(FNew_Project->Caption(), QStringLiteral("Neu"));
    EXPECT_EQ(FOpenConf->Label1->Caption(), QStringLiteral("Liste"));
}

// An accelerator "&" costs no letter: a button text that fits as shown is drawn whole, exactly as when the
// button may wrap its text (which is never cut), and "&&" shows one "&".
TEST_F(ParGenWindow, AnAmpersandInAButtonTextCostsNoLetter)
{
    // Entry 403 is the caption of the Cancel button, set here by a line in the form of a language
    // file.
    Apply_Lang_Line(QStringLiteral("STR 403 = Can&cel && more"));
    FDazeduzidoRaziVuzu->Change_Language();
    run([](TFParGen* w) {
        ShowOnScreen(w);
        TLbButton* b = w->Btn_Cancel;
        // The caption keeps its ampersands as written; they are interpreted only when the button
        // is drawn.
        EXPECT_EQ(b->Caption(), QStringLiteral("Can&cel && more"));
        const QImage drawn = b->grab().toImage();
        testsupport::RenderToPng(b, QStringLiteral("button_ampersand"));
        // The wrapping button serves as the reference picture. If the width were measured with the
        // ampersands counted in, the first picture would have a shortened text and the two would
        // differ.
        b->SetWordWrap(true);
        const QImage whole = b->grab().toImage();
        b->SetWordWrap(false);
        EXPECT_TRUE(drawn == whole) << "the caption was cut";
        w->hide();
        return int(mrCancel);
    });
}

// The window is taller than many screens: when it would start above the screen's top it is moved down.
TEST_F(ParGenWindow, ActivationBringsATopAboveTheScreenBackToZero)
{
    // Moved before it is shown, so the correction has to come with the showing itself.
    FParGen->move(20, -60);
    FParGen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FParGen));
    EXPECT_EQ(FParGen->Top(), 0);
    FParGen->hide();
}

// Not only the first showing: each time the window becomes the active one again it is brought back.
TEST_F(ParGenWindow, EveryActivationBringsATopAboveTheScreenBackToZero)
{
    // The first activation happens at an allowed position and has nothing to correct, which leaves
    // the correction to the second one.
    FParGen->move(20, 40);
    FParGen->show();
    FParGen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FParGen));
    // A second window has to take over the active state, because activating a window that is
    // already active would bring no new activation.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    FParGen->move(20, -60);
    // Moving alone must not correct the position while the window is inactive; otherwise the check
    // after the activation would prove nothing.
    ASSERT_EQ(FParGen->Top(), -60);
    FParGen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FParGen));
    EXPECT_EQ(FParGen->Top(), 0);
    // Only the top is corrected; the horizontal position stays where the user put it.
    EXPECT_EQ(FParGen->Left(), 20);
    FParGen->hide();
}
