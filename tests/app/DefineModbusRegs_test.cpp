// The Modbus register mapping editor: reading the slave list and DefReg.xml, the bytes each side offers,
// creating, modifying, deleting, copying and pasting registers with their index rules, writing the whole file
// on OK, Cancel, unreadable and unwritable files, the texts and the window's look.
#include "AppFixture.h"

#include <QFile>
#include <QFontMetrics>
#include <QTabBar>
#include <QTest>

using testsupport::FullDisk;
using testsupport::StrictScript;

namespace {
// Hidden and system files are listed too, so a temporary file left behind by a save shows up in
// the comparisons. Names are sorted with capitals first, which puts DNET_Net.xml before
// DefReg.xml.
QStringList filesOf(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

// Slave 1: ID 3, 2 bytes in, 4 out; slave 2: ID 10, 8 in, 0 out; slave 3: ID 63, 1 in, 16 out.
QByteArray threeSlaves()
{
    return testsupport::ReadAll(testsupport::Fixture(QStringLiteral("defreg/written_by_the_program/DNET_Net.xml")));
}
// The tests rely on these registers. Read side: slave 1 has 100 (Byte 1, None) and 101 (Byte 2,
// Byte 3), slave 3 has 0x10 and 102 (Byte 16 twice). Write side: slave 1 has 200 (Byte 1, Byte 2)
// and slave 2 has 65535 (Byte 8, Byte 1). A change to the fixture file has to be followed through
// the tests.
QByteArray writtenMapping()
{
    return testsupport::ReadAll(testsupport::Fixture(QStringLiteral("defreg/written_by_the_program/DefReg.xml")));
}
}  // namespace

// Starts the program in an empty project P1 and gives the tests the mapping window. A test first
// puts its files into the project, then calls run(), whose callback acts as the user while the
// window is open, and finally compares what is on the disk.
class RegisterMap : public AppFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, since tmp and the start of the program come from it. The
        // window pointer is taken after the start.
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
        w = FDefineModbusRegs;
        // The tests write their input through File_DefReg, so a wrong path must stop them here and
        // not show up later as a missing register.
        ASSERT_EQ(File_DefReg, tmp.filePath(QStringLiteral("PROJECTS/P1/DefReg.xml")));
    }
    QString projectDir() const { return ProjectDir(QStringLiteral("P1")); }
    // Opens the window through the main window's step button (see RunThroughButton).
    QStringList run(const std::function<int(TFDefineModbusRegs*)>& user, const QList<int>& answers = {})
    {
        // The answers are for the message boxes, in the order they open. The returned list holds
        // the boxes without the window itself, so the first error is at index 0 here, while in a
        // StrictScript log it comes after the window at index 1.
        return RunThroughButton(w, FDazeduzidoRaziVuzu->Btn_Define_Modbus, user, answers);
    }
    // Zero leaves the result set by the button in force. The function has the shape of a callback,
    // so it can be given to run() directly or end a longer callback.
    static int pressOk(TFDefineModbusRegs* f)
    {
        f->Btn_OK->Click();
        return 0;
    }
    // Picks a slave as a click does (the list's click event follows).
    static void pickSlave(TFDefineModbusRegs* f, int side, int i)
    {
        (side == Side_Read ? f->LB_DeviceNet_Slave_Read_Frames : f->LB_DeviceNet_Slave_Write_Frames)->setCurrentRow(i);
    }
    // The position counts within the lines shown for the chosen slave, so pickSlave() has to come
    // first on the same side.
    static void pickRegister(TFDefineModbusRegs* f, int side, int i)
    {
        (side == Side_Read ? f->LB_Modbus_Read_Regs : f->LB_Modbus_Write_Regs)->setCurrentRow(i);
    }
    // Fills a side's index edit and selectors as the user would, then presses one of its buttons.
    static void fields(TFDefineModbusRegs* f, int side, const QString& index, int high, int low)
    {
        // Selector position 0 is None and position n is Byte n. Call this after picking a slave
        // and a register, because a pick refills or clears the same three fields.
        const bool read = side == Side_Read;
        (read ? f->E_Index_Modbus_Read : f->E_Index_Modbus_Write)->SetText(index);
        (read ? f->CB_Byte_High_Part_Read : f->CB_Byte_High_Part_Write)->SetItemIndex(high);
        (read ? f->CB_Byte_Low_Part_Read : f->CB_Byte_Low_Part_Write)->SetItemIndex(low);
    }
    // The lines are compared as the user reads them, which also checks the text format of a slave
    // or a register.
    static QStringList lines(TListBox* l) { return l->Items(); }
    // The log puts "error: " before the text of an error box, and the language table supplies the
    // rest, so a changed wording does not break the tests.
    static QString err(int text) { return QStringLiteral("error: ") + Lang_Str[text]; }

    TFDefineModbusRegs* w = nullptr;
};

// ---- Loading and writing: golden folders ------------------------------------------------------------------

class RegisterMapGolden : public RegisterMap, public ::testing::WithParamInterface<const char*> {};

// Show, press OK: the file written is the expected one, byte for byte; the slave list is never written.
TEST_P(RegisterMapGolden, OkWritesTheExpectedFile)
{
    const QString dir = testsupport::Fixture(QStringLiteral("defreg/") + QString::fromLatin1(GetParam()));
    // A case folder may lack either input file; then the project starts without it too, which is
    // what the cases about missing files need.
    for (const QString& name : {QStringLiteral("DNET_Net.xml"), QStringLiteral("DefReg.xml")})
        if (QFile::exists(dir + QLatin1Char('/') + name))
            testsupport::WriteAll(platform::JoinPath(projectDir(), name), testsupport::ReadAll(dir + QLatin1Char('/') + name));
    QStringList expectedFiles = filesOf(projectDir());
    // OK creates the mapping file where there was none. Appending it keeps the list sorted,
    // because DNET_Net.xml, the other file that may be there, comes before it.
    if (!expectedFiles.contains(QStringLiteral("DefReg.xml"))) expectedFiles.append(QStringLiteral("DefReg.xml"));
    const QByteArray slaves = testsupport::ReadAll(File_DNET_Net);
    run(pressOk);
    EXPECT_EQ(w->ModalResult(), mrOk);
    // The bytes are compared as std::string so that a failure prints readable text with its
    // differing lines.
    EXPECT_EQ(testsupport::ReadAll(File_DefReg).toStdString(), testsupport::ReadAll(dir + QStringLiteral("/expected.xml")).toStdString());
    // The slave list belongs to another step of the program; pressing OK here must leave it byte
    // for byte as it was.
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net), slaves);
    EXPECT_EQ(filesOf(projectDir()), expectedFiles);
}

// Each name is a folder under the defreg fixtures and at the same time the end of the test's name,
// so it may hold letters, digits and underscores alone.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterMapGolden,
                         ::testing::Values("no_files", "no_slave_list", "no_mapping_file", "written_by_the_program", "orphans_and_junk",
                                           "missing_group"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// The file as the window shows it: the slave lines, the register lines of the chosen slave, the selectors.
TEST_F(RegisterMap, TheFileIsShownSlaveBySlave)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    run([&](TFDefineModbusRegs* f) {
        // The read page is in front when the window opens, whatever page an earlier showing left
        // active.
        EXPECT_EQ(f->PC_DefModbusRegs->ActivePage(), f->TS_ModRegRead);
        // A slave line is its ID, a tab and the side's byte count: output bytes on the read side.
        EXPECT_EQ(lines(f->LB_DeviceNet_Slave_Read_Frames), (QStringList{"3\t4", "10\t0", "63\t16"}));
        EXPECT_EQ(lines(f->LB_DeviceNet_Slave_Write_Frames), (QStringList{"3\t2", "10\t8", "63\t1"}));
        EXPECT_EQ(f->LB_DeviceNet_Slave_Read_Frames->ItemIndex(), -1) << "nothing selected after showing";
        EXPECT_TRUE(lines(f->LB_Modbus_Read_Regs).isEmpty());
        // Without a chosen slave a selector still has its None entry, so position 0 is valid at
        // any time.
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Items(), QStringList{"None"});

        pickSlave(f, Side_Read, 0);
        // A register line is the index, the high part and the low part, each followed by a
        // semicolon. The lines belong to the chosen slave alone, so 0x10 and 102 of the third
        // slave are missing here.
        EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), (QStringList{"100; Byte 1; None;", "101; Byte 2; Byte 3;"}));
        // Slave 1 has four output bytes, which gives None and Byte 1 to Byte 4. An item's position
        // therefore equals the byte number that is stored.
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Items(), (QStringList{"None", "Byte 1", "Byte 2", "Byte 3", "Byte 4"}));
        EXPECT_EQ(f->CB_Byte_Low_Part_Read->ItemIndex(), 0);
        EXPECT_TRUE(lines(f->LB_Modbus_Write_Regs).isEmpty()) << "the write side has no slave chosen";

        pickRegister(f, Side_Read, 1);
        EXPECT_EQ(f->E_Index_Modbus_Read->Text(), QStringLiteral("101"));
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Text(), QStringLiteral("Byte 2"));
        EXPECT_EQ(f->CB_Byte_Low_Part_Read->Text(), QStringLiteral("Byte 3"));

        // Write side: input bytes; the slave with no output bytes offers only None on the read side.
        pickSlave(f, Side_Write, 0);
        // The write side keeps a selection of its own, and its selectors count the slave's input
        // bytes: two for slave 1, hence None, Byte 1 and Byte 2.
        EXPECT_EQ(lines(f->LB_Modbus_Write_Regs), (QStringList{"200; Byte 1; Byte 2;"}));
        EXPECT_EQ(f->CB_Byte_Low_Part_Write->Items(), (QStringList{"None", "Byte 1", "Byte 2"}));
        pickSlave(f, Side_Read, 1);
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Items(), QStringList{"None"});
        EXPECT_TRUE(lines(f->LB_Modbus_Read_Regs).isEmpty());
        EXPECT_EQ(f->E_Index_Modbus_Read->Text(), QString()) << "no register chosen: the fields are cleared";
        // Closing with mrCancel ends the showing without saving, so the files stay as the test
        // wrote them.
        return mrCancel;
    });
}

// A hand-edited slave list: a count above 65535 reads as 0, a negative count is shown as read; neither offers
// a byte, and None/None can still be mapped onto such a slave.
TEST_F(RegisterMap, CountsAboveTheLimitReadAsZeroNegativeOnesAsTheyStand)
{
    // The rows cover the edges: 2000000000 and 65536 are above the limit and read as 0, 65535 is
    // the highest count kept, "x" is no number and reads as 0, a missing attribute does the same,
    // and -5 and -3 stay negative.
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"1\" NB_IN=\"-5\" NB_OUT=\"2000000000\"/><row ID=\"2\" NB_IN=\"65535\" "
                                         "NB_OUT=\"65536\"/><row ID=\"3\" NB_IN=\"x\"/><row ID=\"5\" NB_IN=\"0\" NB_OUT=\"-3\"/></DNET_Net>");
    run([&](TFDefineModbusRegs* f) {
        EXPECT_EQ(lines(f->LB_DeviceNet_Slave_Read_Frames), (QStringList{"1\t0", "2\t0", "3\t0", "5\t-3"}));
        EXPECT_EQ(lines(f->LB_DeviceNet_Slave_Write_Frames), (QStringList{"1\t-5", "2\t65535", "3\t0", "5\t0"}));
        // The lists in the window keep the negative count itself, so it is not just the caption
        // that shows it.
        EXPECT_EQ(f->Lista_DNET_Slave[0].Num_Byte_IN, -5);
        EXPECT_EQ(f->Lista_DNET_Slave[3].Num_Byte_OUT, -3);
        pickSlave(f, Side_Read, 0);
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Items(), QStringList{"None"});
        pickSlave(f, Side_Read, 3);
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Items(), QStringList{"None"});
        EXPECT_EQ(f->CB_Byte_Low_Part_Read->Items(), QStringList{"None"});
        fields(f, Side_Read, QStringLiteral("9"), 0, 0);
        f->Btn_Create_Read->Click();
        EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), QStringList{"9; None; None;"});
        pickSlave(f, Side_Write, 0);
        EXPECT_EQ(f->CB_Byte_High_Part_Write->Items(), QStringList{"None"});
        pickSlave(f, Side_Write, 1);
        // One item for None and 65535 for the bytes make 65536. This is the largest selector the
        // window can be asked to fill.
        EXPECT_EQ(f->CB_Byte_High_Part_Write->Items().size(), 65536);
        EXPECT_EQ(f->CB_Byte_High_Part_Write->Items().last(), QStringLiteral("Byte 65535"));
        // The highest selectors are stored and read back unchanged.
        fields(f, Side_Write, QStringLiteral("7"), 65535, 65535);
        f->Btn_Create_Write->Click();
        return pressOk(f);
    });
    // Both parts at 65535 give 65535 * 65536 + 65535 = 4294967295, which as a signed 32-bit number
    // is -1. NrDNNode is the slave's position counted from 1, not its ID: ID 5 is the fourth row
    // and is written as 4 in the line below.
    EXPECT_TRUE(testsupport::ReadAll(File_DefReg).contains("<row Index=\"7\" NrDNNode=\"2\" PosComp=\"-1\" />"));
    EXPECT_TRUE(testsupport::ReadAll(File_DefReg).contains("<row Index=\"9\" NrDNNode=\"4\" PosComp=\"0\" />"));
    // A second showing reads the file just written, so -1 must split into the two parts 65535 and
    // 65535 again.
    run([&](TFDefineModbusRegs* f) {
        pickSlave(f, Side_Write, 1);
        EXPECT_EQ(lines(f->LB_Modbus_Write_Regs), QStringList{"7; Byte 65535; Byte 65535;"});
        return mrCancel;
    });
}

// Unreadable files: an error box; the window opens without that file's data, and DefReg.xml stays as it was
// unless OK is pressed.
TEST_F(RegisterMap, UnreadableFilesAreReportedAndTheMappingIsKeptUntilOk)
{
    const QByteArray mapping = writtenMapping();
    testsupport::WriteAll(File_DefReg, mapping);
    // The document ends in the middle of a tag, so it cannot be parsed at all, as opposed to a
    // readable list with odd values.
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"1\"");
    // First round: the slave list is the broken file. Its box is answered with mrOk, the window
    // then opens with no slaves, and Cancel leaves the mapping untouched.
    QStringList seen = run(
        [&](TFDefineModbusRegs* f) {
            EXPECT_EQ(f->LB_DeviceNet_Slave_Read_Frames->Count(), 0);
            return mrCancel;
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The file "))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("DNET_Net.xml"))) << seen[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_DefReg), mapping);

    // Second round: the slave list is whole again and the mapping is broken. The slaves must still
    // be offered, so one unreadable file does not take the other's data with it.
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    const QByteArray broken = "<InfoMod><Modbus_Read><row Index=\"1\" NrDNNode=\"1\"";
    testsupport::WriteAll(File_DefReg, broken);
    seen = run(
        [&](TFDefineModbusRegs* f) {
            EXPECT_EQ(f->LB_DeviceNet_Slave_Read_Frames->Count(), 3) << "the slaves are there";
            pickSlave(f, Side_Read, 0);
            EXPECT_TRUE(lines(f->LB_Modbus_Read_Regs).isEmpty());
            return mrCancel;
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("DefReg.xml"))) << seen[0].toStdString();
    // The box announces what OK will do, since saving now replaces the unreadable file and
    // whatever could have been rescued from it.
    EXPECT_TRUE(seen[0].contains(QStringLiteral("unless you press OK"))) << seen[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_DefReg), broken);
    // The broken file is still there, so the box appears again and needs its answer. OK then
    // writes a mapping without registers, the same as for a project that had no mapping file.
    run(pressOk, {mrOk});
    EXPECT_EQ(testsupport::ReadAll(File_DefReg), testsupport::ReadAll(testsupport::Fixture(QStringLiteral("defreg/no_mapping_file/expected.xml"))));
}

// Registers follow the slave's position: after the slave list changed, the same rows belong to whichever slave
// now stands there, and rows past the new end are gone at the next OK.
TEST_F(RegisterMap, RegistersFollowThePositionNotTheSlave)
{
    testsupport::WriteAll(File_DefReg, writtenMapping());
    // The slave with ID 3 has left the list. Position 1 is now ID 10 and position 2 is ID 63, and
    // a third position no longer exists.
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"10\" NB_IN=\"8\" NB_OUT=\"0\"/><row ID=\"63\" NB_IN=\"1\" NB_OUT=\"16\"/></DNET_Net>");
    run([&](TFDefineModbusRegs* f) {
        pickSlave(f, Side_Read, 0);
        EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), (QStringList{"100; Byte 1; None;", "101; Byte 2; Byte 3;"}))
            << "slave 1 is now ID 10";
        return pressOk(f);
    });
    // The rows of position 3 had no slave to be attached to and are not written. Index 65535 stays
    // with position 2, and its PosComp 524289 = 8 * 65536 + 1 still names Byte 8, although the
    // slave now standing there has a single input byte.
    const QByteArray written = testsupport::ReadAll(File_DefReg);
    EXPECT_FALSE(written.contains("NrDNNode=\"3\"")) << written.toStdString();
    EXPECT_TRUE(written.contains("<row Index=\"65535\" NrDNNode=\"2\" PosComp=\"524289\" />")) << written.toStdString();
}

// ---- Registers made by keys and clicks ---------------------------------------------------------------------

// Ctrl+click on the selected entry of a list deselects it, as the window system's list does: the side then has
// no valid selection, so its lists and fields empty and Create makes nothing.
TEST_F(RegisterMap, CtrlClickDeselectsTheSlaveAndTheRegister)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    run([&](TFDefineModbusRegs* f) {
        // Mouse events through the window need it shown, because the window handle used for the
        // clicks belongs to a window on the screen.
        ShowOnScreen(f);
        // Through the window, where the window system delivers a click.
        auto clickItem = [](TListBox* l, int i, Qt::KeyboardModifiers mods) {
            QWidget* top = l->window();
            // The centre of the item is translated from the viewport's coordinates to those of the
            // whole window, since the click is sent to the window and finds its target by
            // position.
            const QPoint at = l->viewport()->mapTo(top, l->visualItemRect(l->item(i)).center());
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, mods, at);
        };
        TListBox* slaves = f->LB_DeviceNet_Slave_Read_Frames;
        TListBox* regs = f->LB_Modbus_Read_Regs;
        clickItem(slaves, 0, Qt::NoModifier);
        EXPECT_EQ(slaves->ItemIndex(), 0);
        const QStringList before = lines(regs);
        EXPECT_FALSE(before.isEmpty());
        clickItem(regs, 0, Qt::NoModifier);
        EXPECT_EQ(regs->ItemIndex(), 0);
        EXPECT_FALSE(f->E_Index_Modbus_Read->Text().isEmpty());

        // Deselecting the register empties the index and puts both selectors back on None, which
        // is position 0 and not -1. The slave stays chosen and its lines remain.
        clickItem(regs, 0, Qt::ControlModifier);
        EXPECT_EQ(regs->ItemIndex(), -1);
        EXPECT_TRUE(f->E_Index_Modbus_Read->Text().isEmpty());
        EXPECT_EQ(f->CB_Byte_High_Part_Read->ItemIndex(), 0);
        EXPECT_EQ(f->CB_Byte_Low_Part_Read->ItemIndex(), 0);
        f->Btn_Delete_Read->Click();  // no register selected: nothing goes
        EXPECT_EQ(lines(regs), before);

        clickItem(slaves, 0, Qt::ControlModifier);
        EXPECT_EQ(slaves->ItemIndex(), -1);
        EXPECT_TRUE(lines(regs).isEmpty());
        // Text 660 is the word for None. Without a slave it is the single item left in the
        // selector.
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Items(), QStringList{Lang_Str[660]});
        // 999 is in range and unused, so the missing slave is the one reason why Create makes
        // nothing. No box is expected either, as run() was given no answers.
        f->E_Index_Modbus_Read->SetText(QStringLiteral("999"));
        f->Btn_Create_Read->Click();  // no slave selected: nothing is made, nothing is said
        EXPECT_TRUE(lines(regs).isEmpty());
        f->Btn_OK->Click();
        f->hide();
        return 0;
    });
    // OK was pressed after all the clicks, so an equal file shows that deselecting, Delete and
    // Create changed nothing in the data behind the lists.
    EXPECT_EQ(testsupport::ReadAll(File_DefReg).toStdString(), writtenMapping().toStdString());
}


TEST_F(RegisterMap, RegistersMadeByTheUserAreWrittenByteForByte)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    // The project has no mapping file yet, so the registers in the result are those typed here and
    // no others.
    run([&](TFDefineModbusRegs* f) {
        ShowOnScreen(f);
        auto clickItem = [](TListBox* l, int i) {
            QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(l->item(i)).center());
        };
        // The click gives the edit the focus, and Ctrl+A marks the old text so that the typed
        // digits replace it. Without the marking the second index would be added to the first.
        auto typeIndex = [](TEdit* e, const QString& text) {
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, text);
        };
        // The arrow keys move from the item shown at the moment, so the number of steps is counted
        // from there and not from the top of the list.
        auto choose = [](TComboBox* c, int steps, Qt::Key key) {
            for (int i = 0; i < steps; ++i) QTest::keyClick(c, key);
        };
        clickItem(f->LB_DeviceNet_Slave_Read_Frames, 0);
        typeIndex(f->E_Index_Modbus_Read, QStringLiteral("100"));
        // From None, one step down reaches Byte 1, and two steps in the low selector reach Byte 2,
        // as the line checked below confirms.
        choose(f->CB_Byte_High_Part_Read, 1, Qt::Key_Down);
        choose(f->CB_Byte_Low_Part_Read, 2, Qt::Key_Down);
        QTest::mouseClick(f->Btn_Create_Read, Qt::LeftButton);
        EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), QStringList{"100; Byte 1; Byte 2;"});
        typeIndex(f->E_Index_Modbus_Read, QStringLiteral("101"));
        // Two steps up lead from Byte 2 back to None, so the second register tests a low part of
        // 0.
        choose(f->CB_Byte_Low_Part_Read, 2, Qt::Key_Up);
        QTest::mouseClick(f->Btn_Create_Read, Qt::LeftButton);

        QTabBar* tabs = f->PC_DefModbusRegs->tabBar();
        // Tab 1 is the write page. It is brought to the front by a real click, because the widgets
        // on a hidden page would not take the mouse events that follow.
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        EXPECT_EQ(f->PC_DefModbusRegs->ActivePage(), f->TS_ModRegWrite);
        clickItem(f->LB_DeviceNet_Slave_Write_Frames, 1);
        typeIndex(f->E_Index_Modbus_Write, QStringLiteral("200"));
        // The second slave has eight input bytes, so eight steps from None end exactly on its last
        // item.
        choose(f->CB_Byte_High_Part_Write, 8, Qt::Key_Down);
        QTest::mouseClick(f->Btn_Create_Write, Qt::LeftButton);
        EXPECT_EQ(lines(f->LB_Modbus_Write_Regs), QStringList{"200; Byte 8; None;"});
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        // The mouse click on OK must set the result by itself, before the window is hidden and the
        // callback returns 0.
        EXPECT_EQ(f->ModalResult(), mrOk);
        f->hide();
        return 0;
    });
    EXPECT_EQ(testsupport::ReadAll(File_DefReg).toStdString(),
              testsupport::ReadAll(testsupport::Fixture(QStringLiteral("defreg/typed/expected.xml"))).toStdString());
}

// ---- Index rules ----------------------------------------------------------------------------------------------

struct IndexCase {
    // Becomes the end of the test's name, so it must be unique and free of blanks and signs.
    const char* name;
    int side;
    // The index as typed. Besides decimal digits the cases use the hexadecimal forms $10 and 0x11.
    const char* index;
    int text;  // 0: created
};

class RegisterIndex : public RegisterMap, public ::testing::WithParamInterface<IndexCase> {};

// With read 100, 101, 0x10 (16), 102 and write 200, 65535 in the file, a new register's index must be 0..65535
// and unused on both sides; a refused one changes nothing.
TEST_P(RegisterIndex, CreateChecksTheRangeThenTheOtherRegisters)
{
    const IndexCase& c = GetParam();
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    const QStringList seen = run(
        [&](TFDefineModbusRegs* f) {
            // The third slave has 1 input byte and 16 output bytes, so Byte 1 exists on both sides
            // and a refusal can come from the index alone. Registers 100, 101, 200 and 65535
            // belong to other slaves, which shows that the search for a used index covers the
            // whole mapping.
            pickSlave(f, c.side, 2);
            TListBox* regs = c.side == Side_Read ? f->LB_Modbus_Read_Regs : f->LB_Modbus_Write_Regs;
            const int before = regs->Count();
            fields(f, c.side, QString::fromLatin1(c.index), 1, 0);
            (c.side == Side_Read ? f->Btn_Create_Read : f->Btn_Create_Write)->Click();
            // The count grows by one for an accepted index and stays the same for a refused one.
            EXPECT_EQ(regs->Count(), before + (c.text == 0 ? 1 : 0));
            // The line keeps the index as it was typed: the accepted 0x11 is shown as 0x11 and not
            // as 17. The new register is added at the end.
            if (c.text == 0) EXPECT_EQ(regs->Items().last(), QString::fromLatin1(c.index) + QStringLiteral("; Byte 1; None;"));
            return mrCancel;
        },
        c.text ? QList<int>{mrOk} : QList<int>{});
    // A refusal gives exactly one box. For an accepted index no answer is queued and the list of
    // boxes must be empty.
    EXPECT_EQ(seen, c.text ? QStringList{err(c.text)} : QStringList{});
    EXPECT_EQ(testsupport::ReadAll(File_DefReg), writtenMapping()) << "cancelled";
}

// The range is checked on the number, then the number is compared with the registers in use.
// "65535" is in range but taken by a write register and gives 659, "65536" gives 658, and "$10" is
// 16, the value of the stored 0x10, so it gives 659 although the two texts differ.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterIndex,
                         ::testing::Values(IndexCase{"zero", Side_Read, "0", 0}, IndexCase{"max_65535_is_a_write_registers", Side_Read, "65535", 659},
                                           IndexCase{"max_65534", Side_Write, "65534", 0}, IndexCase{"over_65535", Side_Read, "65536", 658},
                                           IndexCase{"negative", Side_Read, "-1", 658}, IndexCase{"text", Side_Write, "abc", 658},
                                           IndexCase{"empty", Side_Write, "", 658},
                                           IndexCase{"used_by_a_read_register", Side_Write, "100", 659},
                                           IndexCase{"used_by_a_write_register", Side_Read, "200", 659},
                                           IndexCase{"hex_of_a_used_index", Side_Read, "$10", 659},
                                           IndexCase{"hex_unused", Side_Write, "0x11", 0}),
                         [](const ::testing::TestParamInfo<IndexCase>& i) { return std::string(i.param.name); });

TEST_F(RegisterMap, CreateWithoutASlaveDoesNothing)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    run([&](TFDefineModbusRegs* f) {
        // "x" is no valid index, yet no box is expected: the missing slave is noticed before the
        // index is looked at.
        fields(f, Side_Read, QStringLiteral("x"), 0, 0);
        f->Btn_Create_Read->Click();
        f->Btn_Modify_Read->Click();
        f->Btn_Delete_Read->Click();
        f->Btn_Copy_Read->Click();
        for (const TDNET_Slave& s : f->Lista_DNET_Slave) EXPECT_TRUE(s.Lista_Mod_Reg_Read.isEmpty());
        // Copy without a selection leaves the buffer as it was after the start, with an empty
        // index.
        EXPECT_EQ(f->ACopy_Ind_Mod, QString());
        return mrCancel;
    });
}

// Tabbing into a list box selects no line: Create adds nothing without a chosen slave, Delete removes nothing
// without a chosen register, and the fields stay as they were.
TEST_F(RegisterMap, TabbingIntoAListChoosesNothing)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    run([&](TFDefineModbusRegs* f) {
        ShowOnScreen(f);
        // The key goes to whichever widget has the focus, as it would for a user. The assertion
        // guards against a window without focus, where there would be nobody to send it to.
        auto tab = [] {
            QWidget* from = QApplication::focusWidget();
            ASSERT_NE(from, nullptr);
            QTest::keyClick(from, Qt::Key_Tab);
        };
        TListBox* slaves = f->LB_DeviceNet_Slave_Read_Frames;
        TListBox* regs = f->LB_Modbus_Read_Regs;
        // The slave list follows the tab bar.
        f->PC_DefModbusRegs->tabBar()->setFocus(Qt::OtherFocusReason);
        tab();
        EXPECT_EQ(QApplication::focusWidget(), slaves);
        // The list box takes the focus without making its first line the current one. A silent
        // selection here would let Create and Delete act on a line the user never chose.
        EXPECT_EQ(slaves->ItemIndex(), -1);
        EXPECT_TRUE(slaves->selectedItems().isEmpty());
        EXPECT_TRUE(lines(regs).isEmpty()) << "no slave chosen";
        EXPECT_EQ(f->CB_Byte_High_Part_Read->Items(), QStringList{"None"});
        // 500 is valid and unused, so Create could succeed if a slave had been selected by the Tab
        // key.
        f->E_Index_Modbus_Read->SetText(QStringLiteral("500"));
        QTest::mouseClick(f->Btn_Create_Read, Qt::LeftButton);
        QList<qsizetype> counts;
        // The registers are counted per slave in the data and not in the list box, which is empty
        // without a slave and could not show a stray one.
        for (const TDNET_Slave& s : f->Lista_DNET_Slave) counts << s.Lista_Mod_Reg_Read.size();
        EXPECT_EQ(counts, (QList<qsizetype>{2, 0, 2})) << "nothing added";

        // The slave is now really clicked, and its registers appear. This is the contrast to the
        // Tab key, which moved the focus there without a choice.
        QTest::mouseClick(slaves->viewport(), Qt::LeftButton, Qt::NoModifier, slaves->visualItemRect(slaves->item(0)).center());
        EXPECT_EQ(slaves->ItemIndex(), 0);
        EXPECT_EQ(lines(regs), (QStringList{"100; Byte 1; None;", "101; Byte 2; Byte 3;"}));
        EXPECT_EQ(QApplication::focusWidget(), slaves);
        tab();
        EXPECT_EQ(QApplication::focusWidget(), regs);
        EXPECT_EQ(regs->ItemIndex(), -1);
        // Choosing the slave cleared the 500 typed before, and moving on to the register list with
        // Tab must not fill the field with the first register.
        EXPECT_TRUE(f->E_Index_Modbus_Read->Text().isEmpty()) << "no register chosen";
        QTest::mouseClick(f->Btn_Delete_Read, Qt::LeftButton);
        EXPECT_EQ(lines(regs), (QStringList{"100; Byte 1; None;", "101; Byte 2; Byte 3;"}));
        EXPECT_EQ(f->Lista_DNET_Slave[0].Lista_Mod_Reg_Read.size(), 2);
        f->hide();
        return mrCancel;
    });
}

TEST_F(RegisterMap, ModifyKeepsItsOwnIndexButNotAnothers)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    const QStringList seen = run(
        [&](TFDefineModbusRegs* f) {
            pickSlave(f, Side_Read, 0);
            pickRegister(f, Side_Read, 0);
            // The index is the register's own, so the search for a used index must skip the
            // register being changed. Otherwise no register could get new bytes while keeping its
            // index.
            fields(f, Side_Read, QStringLiteral("100"), 4, 4);
            f->Btn_Modify_Read->Click();
            EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), (QStringList{"100; Byte 4; Byte 4;", "101; Byte 2; Byte 3;"}));
            // The register is picked afresh before each attempt, so that Modify has a selection
            // and the fields start from the stored values.
            pickRegister(f, Side_Read, 0);
            fields(f, Side_Read, QStringLiteral("65535"), 1, 1);  // a write register's index
            f->Btn_Modify_Read->Click();
            pickRegister(f, Side_Read, 0);
            // 70000 is above 65535 and refused for its range, with text 658. The refusal before it
            // was for a used index, with text 659, and the boxes are compared in this order at the
            // end.
            fields(f, Side_Read, QStringLiteral("70000"), 1, 1);
            f->Btn_Modify_Read->Click();
            // After two refusals the line is still the one made by the first, accepted change;
            // bytes are not taken over when the index is refused.
            EXPECT_EQ(lines(f->LB_Modbus_Read_Regs)[0], QStringLiteral("100; Byte 4; Byte 4;"));
            // Two registers of one slave may use the same bytes.
            pickRegister(f, Side_Read, 1);
            fields(f, Side_Read, QStringLiteral("101"), 4, 4);
            f->Btn_Modify_Read->Click();
            EXPECT_EQ(lines(f->LB_Modbus_Read_Regs)[1], QStringLiteral("101; Byte 4; Byte 4;"));
            return pressOk(f);
        },
        {mrOk, mrOk});
    EXPECT_EQ(seen, (QStringList{err(659), err(658)}));
    // 262148 = 4 * 65536 + 4, the high part 4 in the upper 16 bits and the low part 4 in the lower
    // ones.
    EXPECT_TRUE(testsupport::ReadAll(File_DefReg).contains("<row Index=\"100\" NrDNNode=\"1\" PosComp=\"262148\" />"));
}

TEST_F(RegisterMap, DeleteAsksNothingAndCancelKeepsTheFile)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    run([&](TFDefineModbusRegs* f) {
        pickSlave(f, Side_Write, 1);
        pickRegister(f, Side_Write, 0);
        // No answer was given to run(), so a question before deleting would be an unexpected
        // window.
        f->Btn_Delete_Write->Click();
        EXPECT_TRUE(lines(f->LB_Modbus_Write_Regs).isEmpty());
        f->Btn_Cancel->Click();
        EXPECT_EQ(f->ModalResult(), mrCancel);
        return 0;
    });
    // The register was removed from the window's data alone; the file changes with OK, which was
    // not pressed.
    EXPECT_EQ(testsupport::ReadAll(File_DefReg), writtenMapping());
    EXPECT_EQ(filesOf(projectDir()), (QStringList{"DNET_Net.xml", "DefReg.xml"}));
    // The next showing starts from the file again.
    run([&](TFDefineModbusRegs* f) {
        pickSlave(f, Side_Write, 1);
        EXPECT_EQ(lines(f->LB_Modbus_Write_Regs), QStringList{"65535; Byte 8; Byte 1;"});
        return mrCancel;
    });
}

// ---- Copy and paste ---------------------------------------------------------------------------------------------

TEST_F(RegisterMap, CopyOnOneTabPastesOnTheOther)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    run([&](TFDefineModbusRegs* f) {
        // Before any copy: an empty index and None twice.
        pickSlave(f, Side_Write, 1);
        // The fields are filled with other values first. Pasting the empty buffer must overwrite
        // them, which would go unseen if they were already empty.
        fields(f, Side_Write, QStringLiteral("9"), 3, 4);
        f->Btn_Paste_Write->Click();
        EXPECT_EQ(f->E_Index_Modbus_Write->Text(), QString());
        EXPECT_EQ(f->CB_Byte_High_Part_Write->ItemIndex(), 0);
        EXPECT_EQ(f->CB_Byte_Low_Part_Write->ItemIndex(), 0);

        pickSlave(f, Side_Read, 0);
        pickRegister(f, Side_Read, 1);
        // Register 101 with Byte 2 and Byte 3 goes into the buffer. The buffer is shared by both
        // sides, and the write-side slave chosen above has eight bytes, so both can be shown
        // there.
        f->Btn_Copy_Read->Click();
        f->Btn_Paste_Write->Click();
        EXPECT_EQ(f->E_Index_Modbus_Write->Text(), QStringLiteral("101"));
        EXPECT_EQ(f->CB_Byte_High_Part_Write->Text(), QStringLiteral("Byte 2"));
        EXPECT_EQ(f->CB_Byte_Low_Part_Write->Text(), QStringLiteral("Byte 3"));
        // Paste fills the three fields and no more. The copied index 101 is still in use by the
        // read register, so the user has to change it before Create accepts it.
        EXPECT_EQ(lines(f->LB_Modbus_Write_Regs), QStringList{"65535; Byte 8; Byte 1;"}) << "nothing created yet";
        return mrCancel;
    });
    // The copy buffer outlives the showing.
    EXPECT_EQ(w->ACopy_Ind_Mod, QStringLiteral("101"));
    // The buffer holds selector positions, so 2 and 3 mean Byte 2 and Byte 3.
    EXPECT_EQ(w->ACopy_HiPort, 2);
    EXPECT_EQ(w->ACopy_LoPort, 3);
}

// A pasted byte the slave does not have shows as None; the bytes it has show as copied.
TEST_F(RegisterMap, APastedByteTheSlaveLacksShowsNone)
{
    testsupport::WriteAll(File_DNET_Net, threeSlaves());
    testsupport::WriteAll(File_DefReg, writtenMapping());
    run([&](TFDefineModbusRegs* f) {
        // One copy on the read side and one paste on the write side, with slaves and registers
        // given by their position from 0 and the two selector texts expected afterwards.
        struct Paste {
            int fromSlave, fromRegister, toSlave;
            const char *high, *low;
        };
        // Slave 3's 102 is Byte 16, Byte 16; slave 1's 101 is Byte 2, Byte 3. Write-side bytes: 2, 8, 1.
        const Paste cases[] = {{2, 1, 0, "None", "None"}, {0, 1, 0, "Byte 2", "None"}, {0, 1, 2, "None", "None"}, {0, 1, 1, "Byte 2", "Byte 3"}};
        // The high and the low part are judged separately. Copying Byte 2 and Byte 3 to the slave
        // with two input bytes keeps Byte 2 and turns Byte 3 into None; the slave with one byte
        // loses both, and the one with eight keeps both.
        for (const Paste& c : cases) {
            pickSlave(f, Side_Read, c.fromSlave);
            pickRegister(f, Side_Read, c.fromRegister);
            f->Btn_Copy_Read->Click();
            pickSlave(f, Side_Write, c.toSlave);
            f->Btn_Paste_Write->Click();
            EXPECT_EQ(f->CB_Byte_High_Part_Write->Text(), QString::fromLatin1(c.high)) << c.fromSlave << " to " << c.toSlave;
            EXPECT_EQ(f->CB_Byte_Low_Part_Write->Text(), QString::fromLatin1(c.low)) << c.fromSlave << " to " << c.toSlave;
        }
        // What is shown is what Create stores.
        pickSlave(f, Side_Read, 2);
        pickRegister(f, Side_Read, 1);
        f->Btn_Copy_Read->Click();
        pickSlave(f, Side_Write, 0);
        f->Btn_Paste_Write->Click();
        f->E_Index_Modbus_Write->SetText(QStringLiteral("300"));
        f->Btn_Create_Write->Click();
        // The copied Byte 16 twice became None on pasting, and the register is stored that way.
        // The bytes from the buffer do not slip past the selectors into the mapping.
        EXPECT_EQ(lines(f->LB_Modbus_Write_Regs), (QStringList{"200; Byte 1; Byte 2;", "300; None; None;"}));
        return mrCancel;
    });
}

// A stored byte the slave no longer has shows no selector item: Create refuses it with a text of the language
// in use, Modify keeps the stored byte; no selector is ever stored as -1.
TEST_F(RegisterMap, ASelectorWithoutAnItemIsNeverStored)
{
    // The slave has two output bytes, so its read selectors offer None, Byte 1 and Byte 2.
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"1\" NB_IN=\"0\" NB_OUT=\"2\"/></DNET_Net>");
    // The first pass uses the texts as loaded, the second replaces text 662, so the message is
    // shown to come from the language table and not from a fixed string.
    for (const QString& language : {QString(), QStringLiteral("STR 662 = Bitte ein Byte waehlen")}) {
        // The file is written again for each pass, because OK at the end of the first one changed
        // the index. PosComp 589826 = 9 * 65536 + 2 stands for Byte 9 and Byte 2.
        testsupport::WriteAll(File_DefReg, "<InfoMod><Modbus_Read><row Index=\"5\" NrDNNode=\"1\" PosComp=\"589826\"/></Modbus_Read></InfoMod>");
        // The texts are loaded afresh before a line is applied on top of them, so each pass begins
        // with the same table.
        Load_Lang();
        if (!language.isEmpty()) Apply_Lang_Line(language);
        const QStringList seen = run(
            [&](TFDefineModbusRegs* f) {
                pickSlave(f, Side_Read, 0);
                pickRegister(f, Side_Read, 0);  // 5: Byte 9, Byte 2
                EXPECT_EQ(f->CB_Byte_High_Part_Read->ItemIndex(), -1);
                // Index 6 is unused and in range, so the refusal comes from the high selector,
                // which shows no item.
                f->E_Index_Modbus_Read->SetText(QStringLiteral("6"));
                f->Btn_Create_Read->Click();  // refused
                EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), QStringList{"5; Byte 9; Byte 2;"});

                // Modify: the index changes, the bytes the selectors cannot show stay.
                pickRegister(f, Side_Read, 0);
                f->E_Index_Modbus_Read->SetText(QStringLiteral("7"));
                // Position 99 does not exist among the three items, so this asks for a selection
                // that cannot be shown. Modify must then fall back on the stored 9 and not save 99
                // or -1.
                f->CB_Byte_High_Part_Read->SetItemIndex(99);
                f->Btn_Modify_Read->Click();
                EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), QStringList{"7; Byte 9; Byte 2;"});
                return pressOk(f);
            },
            {mrOk});
        // One box for the whole showing: Create was refused, while Modify with the same empty
        // selector went through without a message.
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0], language.isEmpty() ? QStringLiteral("error: Select a byte, or None, for the high and the low part of the register.")
                                              : QStringLiteral("error: Bitte ein Byte waehlen"));
        // The index has changed from 5 to 7 and PosComp is the same number as before, so the byte
        // without an item survived the saving.
        EXPECT_TRUE(testsupport::ReadAll(File_DefReg).contains("<row Index=\"7\" NrDNNode=\"1\" PosComp=\"589826\"")) << testsupport::ReadAll(File_DefReg).toStdString();
    }
}

// A slave whose byte count was lowered after the mapping: the register shows no selector item, and its line the
// stored number.
TEST_F(RegisterMap, AStoredByteBeyondTheSlavesCountShowsNoItem)
{
    // Two output bytes against a stored high part of 9: the mapping was made when the slave had
    // more.
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"1\" NB_IN=\"0\" NB_OUT=\"2\"/></DNET_Net>");
    testsupport::WriteAll(File_DefReg, "<InfoMod><Modbus_Read><row Index=\"5\" NrDNNode=\"1\" PosComp=\"589826\"/></Modbus_Read></InfoMod>");
    run([&](TFDefineModbusRegs* f) {
        pickSlave(f, Side_Read, 0);
        EXPECT_EQ(lines(f->LB_Modbus_Read_Regs), QStringList{"5; Byte 9; Byte 2;"});
        pickRegister(f, Side_Read, 0);
        EXPECT_EQ(f->CB_Byte_High_Part_Read->ItemIndex(), -1);
        // The low part 2 still exists and is shown as usual. One part without an item does not
        // blank the other.
        EXPECT_EQ(f->CB_Byte_Low_Part_Read->Text(), QStringLiteral("Byte 2"));
        return mrCancel;
    });
}

// ---- Failed saves -------------------------------------------------------------------------------------------------

TEST_F(RegisterMap, WithoutAConfigurationNothingIsWritten)
{
    // SetUp() opened P1, so it is closed again here. Set_Files() has to follow, because the File_
    // paths would otherwise still lead into P1 and OK would save there.
    Project_Name.clear();
    Project_Dir.clear();
    Set_Files();
    StrictScript s;
    // The window is opened with ShowModal() directly and not through the main window's button, so
    // the log starts with the window and the error box is at index 1.
    s.Push([&](ModalRequest&) {
        w->Btn_OK->Click();
        // A failed save must leave the window open, or the user would lose the registers without a
        // way to try again.
        EXPECT_EQ(w->ModalResult(), mrNone);
        return mrCancel;
    });
    s.PushAnswer(mrOk);
    w->ShowModal();
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The register mapping could not be saved"))) << s.Log()[1].toStdString();
}

// Built on AppFixture and not on RegisterMap, whose SetUp() would start the program in a normal
// folder before the small disk could take its place.
class RegisterMapOnFullDisk : public AppFixture, public ::testing::WithParamInterface<FullDisk::Kind> {};

TEST_P(RegisterMapOnFullDisk, TheWindowStaysOpenAndThePreviousFileIsWhole)
{
    FullDisk disk(GetParam());
    // The environment may not allow such a disk to be set up; then the test is skipped with the
    // reason instead of failing.
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    // The program folder is moved to the small disk before Start(), so the settings and the
    // project are read from there.
    platform::SetProgramDirForTesting(disk.Path());
    disk.Put(QStringLiteral("Zevuvizuv.xml"), SettingsXml(QStringLiteral("P1")));
    disk.Put(QStringLiteral("PROJECTS/P1/DNET_Net.xml"), threeSlaves());
    disk.Put(QStringLiteral("PROJECTS/P1/DefReg.xml"), writtenMapping());
    Start();
    StrictScript s;
    s.Push([&](ModalRequest&) {
        TFDefineModbusRegs* f = FDefineModbusRegs;
        // The second slave has no output bytes, so its selectors stand on None and the new
        // register is expected as "7; None; None;".
        f->LB_DeviceNet_Slave_Read_Frames->setCurrentRow(1);
        f->E_Index_Modbus_Read->SetText(QStringLiteral("7"));
        f->Btn_Create_Read->Click();
        // The disk is filled as the last step before OK and freed right after it, so that the save
        // is the step that runs out of space and what comes later can write again.
        disk.Fill();
        f->Btn_OK->Click();
        disk.Free();
        EXPECT_EQ(f->ModalResult(), mrNone);
        // The new register is still in the list after the failed save, so pressing OK again could
        // save it.
        EXPECT_EQ(f->LB_Modbus_Read_Regs->Items(), QStringList{"7; None; None;"});
        return mrCancel;
    });
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_Define_Modbus);
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The register mapping could not be saved; the previous file is unchanged.")))
        << s.Log()[1].toStdString();
    // The message ends with the system's reason, which differs between the two kinds of disk, so
    // it is asked from the disk object.
    EXPECT_TRUE(s.Log()[1].endsWith(disk.Reason())) << s.Log()[1].toStdString();
    // The old mapping is still complete. A save that wrote straight into the file would have left
    // it cut short or empty.
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath(QStringLiteral("PROJECTS/P1/DefReg.xml"))), writtenMapping());
    // No half-written or temporary file may remain beside the two that were there.
    EXPECT_EQ(filesOf(disk.FilePath(QStringLiteral("PROJECTS/P1"))), (QStringList{"DNET_Net.xml", "DefReg.xml"}));
}

// Two ways for a write to fail: a file system with no space left, and a limit on the size of a
// file.
INSTANTIATE_TEST_SUITE_P(Kinds, RegisterMapOnFullDisk, ::testing::Values(FullDisk::Tmpfs, FullDisk::FileSizeLimit),
                         [](const auto& info) { return std::string(info.param == FullDisk::Tmpfs ? "tmpfs" : "file_size_limit"); });

// ---- The file functions ---------------------------------------------------------------------------------------------

TEST(RegisterFile, PosCompSplitsIntoTwoSelectorsAndBack)
{
    // The stored text, the two parts it must split into, and the number the parts give when
    // joined. The last differs from the first where the text is no 32-bit number.
    struct Case {
        const char* stored;
        int hi, lo;
        int written;
    };
    // The upper 16 bits are the high part and the lower 16 the low part, both taken without a
    // sign. 65538 = 1 * 65536 + 2 gives 1 and 2; -1 has all bits set and gives 65535 twice; -65536
    // gives 65535 and 0. 4294967296 does not fit into 32 bits and reads as 0, like text that is no
    // number. "$10001" is hexadecimal for 65537.
    const Case cases[] = {{"0", 0, 0, 0},          {"65538", 1, 2, 65538},     {"65535", 0, 65535, 65535},
                          {"2147483647", 32767, 65535, 2147483647}, {"-1", 65535, 65535, -1},
                          {"-65536", 65535, 0, -65536},            {"abc", 0, 0, 0},            {"", 0, 0, 0},
                          {"4294967296", 0, 0, 0},                 {"$10001", 1, 1, 65537}};
    for (const Case& c : cases) {
        TXMLDocument in;
        ASSERT_TRUE(in.LoadFromBytes(QByteArray("<InfoMod><Modbus_Read><row Index=\"1\" NrDNNode=\"1\" PosComp=\"") + c.stored +
                                     "\"/></Modbus_Read></InfoMod>"));
        // The list must already hold a slave before reading: NrDNNode 1 refers to its first entry,
        // and a row without a slave at its position is dropped.
        QList<TDNET_Slave> slaves(1);
        readDefReg(in, slaves);
        // The row is kept even when PosComp cannot be read; its parts are then 0, which the window
        // shows as None.
        ASSERT_EQ(slaves[0].Lista_Mod_Reg_Read.size(), 1) << c.stored;
        EXPECT_EQ(slaves[0].Lista_Mod_Reg_Read[0].HiPart, c.hi) << c.stored;
        EXPECT_EQ(slaves[0].Lista_Mod_Reg_Read[0].LoPart, c.lo) << c.stored;
        // Joining the parts wraps into a signed 32-bit number, so high parts from 32768 up give
        // negative values, as 65535 and 0 give -65536.
        EXPECT_EQ(PosComp_Of(c.hi, c.lo), c.written) << c.stored;
    }
}

// What is written reads back to the same slaves and registers.
TEST(RegisterFile, WrittenMappingsReadBackTheSame)
{
    // The slaves keep their default ID and byte counts, since the mapping file does not carry
    // them; the comparison at the end would otherwise fail on those fields.
    QList<TDNET_Slave> slaves(3);
    // 40000 is above 32767, so the joined number is negative in the file. The index " 0x2 " must
    // come back with its blanks, as the index is kept as text.
    slaves[0].Lista_Mod_Reg_Read = {{QStringLiteral("1"), 1, 0}, {QStringLiteral(" 0x2 "), 40000, 65535}};
    // These characters have a meaning in XML and must be escaped on writing and restored on
    // reading. The second slave has no read registers, so positions are tested with a gap.
    slaves[2].Lista_Mod_Reg_Read = {{QStringLiteral("<&>\"'"), 0, 3}};
    slaves[1].Lista_Mod_Reg_Write = {{QStringLiteral("9"), 32768, 32767}, {QString(), 0, 0}};
    TXMLDocument out;
    writeDefReg(out, slaves);
    TXMLDocument back;
    ASSERT_TRUE(back.LoadFromBytes(out.SaveToBytes()));
    // Reading fills slaves that are already there, so the second list needs the same three entries
    // as the first.
    QList<TDNET_Slave> again(3);
    readDefReg(back, again);
    EXPECT_EQ(again, slaves);
    EXPECT_TRUE(out.SaveToBytes().startsWith("<InfoMod>\n  <Modbus_Read>\n"));
    // The version comment follows the closing tag of the root element and ends with a line break.
    EXPECT_TRUE(out.SaveToBytes().endsWith("</InfoMod>\n<!--SW_VERSION = 2.000-->\n"));
}

// ---- Texts, layout, look ----------------------------------------------------------------------------------------------

TEST_F(RegisterMap, TextsAndLayout)
{
    EXPECT_EQ(w->size(), QSize(629, 530));
    EXPECT_EQ(w->Caption(), Lang_Str[600]);
    EXPECT_EQ(w->L_SW_Code->Caption(), QStringLiteral("TQ40318"));
    EXPECT_EQ(w->L_SW_Desc->Caption(), Lang_Str[601]);
    EXPECT_EQ(w->Btn_OK->Caption(), Lang_Str[602]);
    EXPECT_EQ(w->Btn_Cancel->Caption(), Lang_Str[603]);
    EXPECT_EQ(w->Btn_OK->Hint(), Lang_Str[656]);
    EXPECT_EQ(w->Btn_Cancel->Hint(), Lang_Str[657]);
    // The button carries its result itself, so pressing it closes the window without a handler
    // that would have to save or check anything.
    EXPECT_EQ(w->Btn_Cancel->ModalResult(), mrCancel);
    EXPECT_EQ(w->TS_ModRegRead->Caption(), QStringLiteral("Modbus Registers in Read"));
    EXPECT_EQ(w->TS_ModRegWrite->Caption(), QStringLiteral("Modbus Registers in Write"));
    EXPECT_EQ(w->L_DeviceNet_Slave_Read_Desc2->Caption(), QStringLiteral("ID               N Byte OUT"));
    EXPECT_EQ(w->L_DeviceNet_Slave_Write_Desc2->Caption(), QStringLiteral("ID               N Byte IN"));
    // The widgets of one page together with the numbers of its first label text and its first
    // hint. Both pages are laid out alike, so the checks below run once for each.
    struct Side {
        TListBox *slaves, *regs;
        TEdit* index;
        TComboBox *high, *low;
        TLbButton *create, *modify, *del, *copy, *paste;
        TLabel* labels[10];
        int firstLabel, firstHint;
    };
    // The order inside the entries matters: labels and buttons are matched with consecutive
    // language texts by their position in this list.
    const Side sides[] = {{w->LB_DeviceNet_Slave_Read_Frames, w->LB_Modbus_Read_Regs, w->E_Index_Modbus_Read, w->CB_Byte_High_Part_Read,
                           w->CB_Byte_Low_Part_Read, w->Btn_Create_Read, w->Btn_Modify_Read, w->Btn_Delete_Read, w->Btn_Copy_Read,
                           w->Btn_Paste_Read,
                           {w->L_DeviceNet_Slave_Read_Desc1, w->L_DeviceNet_Slave_Read_Desc2, w->L_Mod_Reg_Read_Desc1, w->L_Mod_Reg_Read_Desc2,
                            w->L_Mod_Ind_Read_Desc1, w->L_Mod_Ind_Read_Desc2, w->L_High_Part_Read_Desc1, w->L_High_Part_Read_Desc2,
                            w->L_Low_Part_Read_Desc1, w->L_Low_Part_Read_Desc2},
                           606, 636},
                          {w->LB_DeviceNet_Slave_Write_Frames, w->LB_Modbus_Write_Regs, w->E_Index_Modbus_Write, w->CB_Byte_High_Part_Write,
                           w->CB_Byte_Low_Part_Write, w->Btn_Create_Write, w->Btn_Modify_Write, w->Btn_Delete_Write, w->Btn_Copy_Write,
                           w->Btn_Paste_Write,
                           {w->L_DeviceNet_Slave_Write_Desc1, w->L_DeviceNet_Slave_Write_Desc2, w->L_Mod_Reg_Write_Desc1,
                            w->L_Mod_Reg_Write_Desc2, w->L_Mod_Ind_Write_Desc1, w->L_Mod_Ind_Write_Desc2, w->L_High_Part_Write_Desc1,
                            w->L_High_Part_Write_Desc2, w->L_Low_Part_Write_Desc1, w->L_Low_Part_Write_Desc2},
                           621, 646}};
    for (const Side& s : sides) {
        EXPECT_EQ(s.slaves->geometry(), QRect(7, 44, 201, 342));
        EXPECT_EQ(s.regs->geometry(), QRect(214, 44, 178, 342));
        // For the edit and the two selectors just the corner is compared; their size is left open.
        EXPECT_EQ(s.index->geometry().topLeft(), QPoint(406, 44));
        EXPECT_EQ(s.high->geometry().topLeft(), QPoint(406, 119));
        EXPECT_EQ(s.low->geometry().topLeft(), QPoint(406, 194));
        // The order is Create, Modify, Delete, Copy, Paste, the same as in the list of places and
        // in the language texts.
        const TLbButton* buttons[] = {s.create, s.modify, s.del, s.copy, s.paste};
        const QPoint places[] = {{406, 287}, {514, 287}, {406, 321}, {406, 355}, {514, 355}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(buttons[i]->geometry(), QRect(places[i], QSize(102, 28))) << i;
            // The ten labels come first, then the five buttons: on the read page labels are 606 to
            // 615 and buttons 616 to 620, on the write page 621 to 630 and 631 to 635.
            EXPECT_EQ(buttons[i]->Caption(), Lang_Str[s.firstLabel + 10 + i]);
            // The hints of the five input widgets come before those of the buttons: 636 to 640 and
            // 641 to 645 on the read page, 646 to 650 and 651 to 655 on the write page.
            EXPECT_EQ(buttons[i]->Hint(), Lang_Str[s.firstHint + 5 + i]);
        }
        for (int i = 0; i < 10; ++i) EXPECT_EQ(s.labels[i]->Caption(), Lang_Str[s.firstLabel + i]) << i;
        const QWidget* hinted[] = {s.slaves, s.regs, s.index, s.high, s.low};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(hinted[i]->toolTip(), Lang_Str[s.firstHint + i]) << i;
    }
    // A language change relabels the window.
    Lang_Str.Put(604, QStringLiteral("Lesen"));
    // The call is made on the main window, which passes the change on; the mapping window is not
    // open and must be relabelled all the same.
    FDazeduzidoRaziVuzu->Change_Language();
    EXPECT_EQ(w->TS_ModRegRead->Caption(), QStringLiteral("Lesen"));
}

// The slave lists set a tab stop of 42 dialog units, so the byte counts stand under the heading's "N Byte"
// column; rendered to screens/register_map_tabs.png.
TEST_F(RegisterMap, TheByteCountsStandUnderTheirHeading)
{
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"1\" NB_IN=\"2\" NB_OUT=\"8\"/><row ID=\"12\" NB_IN=\"4\" NB_OUT=\"16\"/></DNET_Net>");
    run([&](TFDefineModbusRegs* f) {
        ShowOnScreen(f);
        for (TListBox* l : {f->LB_DeviceNet_Slave_Read_Frames.get(), f->LB_DeviceNet_Slave_Write_Frames.get()}) {
            EXPECT_EQ(l->TabWidth(), 42);
            // The count starts where the heading's "N" does (the label and the list start their text
            // a few pixels apart).
            const TLabel* heading = l == f->LB_DeviceNet_Slave_Read_Frames.get() ? f->L_DeviceNet_Slave_Read_Desc2.get()
                                                                                : f->L_DeviceNet_Slave_Write_Desc2.get();
            const QString text = heading->Caption();
            // The position of the "N" is the label's left edge plus the width of the text before
            // it, measured in the label's own font.
            const int nInHeading = heading->x() + QFontMetrics(heading->font()).horizontalAdvance(text.left(text.indexOf(QLatin1Char('N'))));
            const int textStart = l->x() + l->frameWidth() + 3;
            // The tab stop is counted from where the list's text begins, so frame and margin have
            // to be added before it can be compared with the heading.
            const int countInList = textStart + l->TabStopPixels();
            // The test faces are wider than the window's own, so the stop cannot meet the "N" exactly; it
            // stands nearer to it than the list's default stops of 80 pixels would.
            EXPECT_LT(std::abs(nInHeading - countInList), std::abs(nInHeading - (textStart + 80)))
                << "heading " << nInHeading << ", counts " << countInList;
        }
        // The tab stays in the item's text; the column is a matter of drawing and does not change
        // what the list holds.
        EXPECT_EQ(f->LB_DeviceNet_Slave_Read_Frames->Items().value(1), QStringLiteral("12\t16"));
        // A null image would mean that the picture could not be rendered or read back. Its look is
        // not judged here.
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("register_map_tabs"))).isNull());
        f->hide();
        return mrCancel;
    });
}

// A dozen slaves and twenty registers, rendered to screens/register_map_read.png and register_map_write.png.
TEST_F(RegisterMap, ScreensWithADozenSlavesAndTwentyRegisters)
{
    QByteArray slaves = "<DNET_Net>";
    // The IDs are the odd numbers 1 to 23. The input counts run through 2, 4, 6, 8, 10 and the
    // output counts through 4, 8, 12, so the lines on both pages differ.
    for (int i = 0; i < 12; ++i)
        slaves += QStringLiteral("<row ID=\"%1\" NB_IN=\"%2\" NB_OUT=\"%3\"/>").arg(2 * i + 1).arg(2 + i % 5 * 2).arg(4 + i % 3 * 4).toUtf8();
    testsupport::WriteAll(File_DNET_Net, slaves + "</DNET_Net>");
    QByteArray map = "<InfoMod><Modbus_Read>";
    // Indexes 1000 to 1013: the first ten go to slave 1 and the last four to slave 2. The high
    // part runs from 1 to 4 and slave 1 has four output bytes, so its selectors can show each of
    // them.
    for (int i = 0; i < 14; ++i)
        map += QStringLiteral("<row Index=\"%1\" NrDNNode=\"%2\" PosComp=\"%3\"/>").arg(1000 + i).arg(i < 10 ? 1 : 2).arg(PosComp_Of(i % 4 + 1, i % 3)).toUtf8();
    map += "</Modbus_Read><Modbus_Write>";
    // Six write registers for the third slave, whose input count is 2 + 2 * 2 = 6. Their high
    // parts 1 to 6 use it fully, and the low part is None.
    for (int i = 0; i < 6; ++i)
        map += QStringLiteral("<row Index=\"%1\" NrDNNode=\"3\" PosComp=\"%2\"/>").arg(2000 + i).arg(PosComp_Of(i + 1, 0)).toUtf8();
    testsupport::WriteAll(File_DefReg, map + "</Modbus_Write></InfoMod>");
    run([&](TFDefineModbusRegs* f) {
        ShowOnScreen(f);
        pickSlave(f, Side_Read, 0);
        pickRegister(f, Side_Read, 3);
        // Ten of the fourteen read registers belong to the chosen slave; the others must not be in
        // the picture.
        EXPECT_EQ(f->LB_Modbus_Read_Regs->Count(), 10);
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("register_map_read"))).isNull());
        // The write page is brought to the front before its slave is picked, so that the second
        // picture shows this page.
        f->PC_DefModbusRegs->SetActivePage(f->TS_ModRegWrite);
        pickSlave(f, Side_Write, 2);
        pickRegister(f, Side_Write, 5);
        // Register position 5 is index 2005 with high part 6, the last input byte the slave has.
        EXPECT_EQ(f->CB_Byte_High_Part_Write->Text(), QStringLiteral("Byte 6"));
        EXPECT_FALSE(QImage(testsupport::RenderToPng(f, QStringLiteral("register_map_write"))).isNull());
        f->hide();
        return mrCancel;
    });
}
