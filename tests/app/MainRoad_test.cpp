// The user's main road, from a program start without any configuration to Update Device: a new
// configuration, its communication settings, its slave list and its register mapping made by keys and
// clicks in the real windows, then both device images compiled into its bin folder. The files the windows
// write and the images are compared byte for byte with tests/fixtures/main_road/expected, whose images are
// made from its XML files alone by
//     python3 tests/fixtures/bank/make_expected.py tests/fixtures/main_road/expected
#include "AppFixture.h"

#include "platform/IcmpClient.h"

#include <QAbstractItemView>
#include <QTabBar>
#include <QTest>

#include <cstdint>

using testsupport::StrictScript;

namespace {

QString expected(const QString& name) { return testsupport::Fixture(QStringLiteral("main_road/expected/") + name); }

QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::uint32_t u8(const QByteArray& b, int at) { return static_cast<std::uint8_t>(b.at(at)); }
std::uint32_t u16(const QByteArray& b, int at) { return u8(b, at) | (u8(b, at + 1) << 8); }
std::uint32_t u32(const QByteArray& b, int at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// Where two images first differ, for a readable failure.
std::string firstDifference(const QByteArray& got, const QByteArray& want)
{
    const qsizetype n = std::min(got.size(), want.size());
    for (qsizetype i = 0; i < n; ++i)
        if (got[i] != want[i])
            return QStringLiteral("first difference at offset %1: got %2, expected %3").arg(i).arg(u8(got, int(i))).arg(u8(want, int(i))).toStdString();
    return QStringLiteral("sizes %1 and %2").arg(got.size()).arg(want.size()).toStdString();
}

// Any echo fails the test: the update window must be left before its device check sends anything.
class NoEcho : public platform::EchoClient {
public:
    platform::EchoResult Echo(std::uint32_t, const QByteArray&, int) override
    {
        ADD_FAILURE() << "the update window sent an echo";
        platform::EchoResult r;
        r.kind = platform::EchoResult::Kind::Failed;
        return r;
    }
};

// ---- The user's hands ---------------------------------------------------------------------------------

void showOnScreen(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
    // The widgets' active window follows the platform's a little later; keys must not reach the window below.
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; })) << w->objectName().toStdString();
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

// Keys go where the focus is, which a key may move.
void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClicks(target, QString(c));
    }
}

// Clicks into a box, selects what it holds and types over it.
void retype(TEdit* e, const QString& text)
{
    click(e);
    ASSERT_TRUE(e->hasFocus()) << e->objectName().toStdString();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    typeKeys(text);
}

// Moves the focus into a control as the Tab key does.
void tabInto(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
}

// Picks a list's entry from the keyboard: Home, then down so many entries.
void choose(TComboBox* c, int index)
{
    tabInto(c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
}

// Types into a list: the entry that starts with the keys is chosen.
void typeInto(TComboBox* c, const QString& keys)
{
    tabInto(c);
    typeKeys(keys);
}

// Opens a list with a click and clicks the entry of that text.
void pickWithTheMouse(TComboBox* c, const QString& text)
{
    click(c);
    QAbstractItemView* list = c->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); })) << c->objectName().toStdString();
    const int row = c->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    const QModelIndex at = list->model()->index(row, 0);
    // A freshly opened list ignores a release that comes sooner than a double click would.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(at).center());
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }));
}

void clickItem(TListBox* l, int i) { QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(l->item(i)).center()); }

// Clicks a cell of the slave table and types into it; Enter closes the editor.
void typeIntoCell(TAdvColumnGrid* g, int shownCol, int row, const QString& text)
{
    const TRect R = g->CellRect(shownCol, row);
    QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    // The click takes the focus into the table, or into its editor when the cell was already current.
    ASSERT_TRUE(g->hasFocus() || g->isAncestorOf(QApplication::focusWidget()));
    typeKeys(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// ---- The road's steps, each acting in the window its step button shows ----------------------------------

int nameTheConfiguration(TFNew_Project* f)
{
    showOnScreen(f);
    EXPECT_TRUE(f->E_New_Proj->hasFocus()) << "the name box waits for the name";
    typeKeys(QStringLiteral("Line 4"));
    click(f->Btn_OK);
    EXPECT_EQ(f->ModalResult(), mrOk);
    f->hide();
    return 0;
}

int setTheCommunication(TFParGen* f)
{
    showOnScreen(f);
    retype(f->E_ID_DNET_Master, QStringLiteral("12"));
    pickWithTheMouse(f->CB_Baud_DNET_Master, QStringLiteral("250K"));
    retype(f->E_DNET_Master_Interscan_Delay, QStringLiteral("25"));
    choose(f->CB_Serial_Modbus_Slave, 0);                     // RS232
    typeInto(f->CB_Baud_Modbus_Slave, QStringLiteral("19"));  // 19200
    typeInto(f->CB_Par_Modbus_Slave, QStringLiteral("E"));    // EVEN
    retype(f->E_ID_Modbus_Slave, QStringLiteral("17"));
    choose(f->CB_Protocol_Modbus_Slave, 1);                   // Modbus ASCII
    // "." steps to the next octet box, which selects its text, so the address is typed in one go.
    retype(f->E_Eth_IP1, QStringLiteral("10.1.2.30"));
    QTest::mouseClick(f->CB_Eth_EN_GAT, Qt::LeftButton, Qt::NoModifier, QPoint(4, f->CB_Eth_EN_GAT->height() / 2));
    retype(f->E_Eth_GAT1, QStringLiteral("10.1.2.1"));

    const QStringList shown = {f->E_ID_DNET_Master->Text(),      f->CB_Baud_DNET_Master->Text(), f->E_DNET_Master_Interscan_Delay->Text(),
                               f->CB_Serial_Modbus_Slave->Text(), f->CB_Baud_Modbus_Slave->Text(), f->CB_Par_Modbus_Slave->Text(),
                               f->E_ID_Modbus_Slave->Text(),      f->CB_Protocol_Modbus_Slave->Text()};
    EXPECT_EQ(shown, (QStringList{"12", "250K", "25", "RS232", "19200", "EVEN", "17", "Modbus ASCII"}));
    const QStringList address = {f->E_Eth_IP1->Text(),  f->E_Eth_IP2->Text(),  f->E_Eth_IP3->Text(),  f->E_Eth_IP4->Text(),
                                 f->E_Eth_GAT1->Text(), f->E_Eth_GAT2->Text(), f->E_Eth_GAT3->Text(), f->E_Eth_GAT4->Text()};
    EXPECT_EQ(address.join(QLatin1Char('.')), QStringLiteral("10.1.2.30.10.1.2.1"));
    EXPECT_TRUE(f->CB_Eth_EN_GAT->Checked());
    click(f->Btn_OK);
    EXPECT_EQ(f->ModalResult(), mrOk);
    f->hide();
    return 0;
}

int listTheSlaves(TFDeviceNetNetwork* f)
{
    showOnScreen(f);
    // ID, bytes in, bytes out, mnemonic (shown as column 4: the delete column before it is hidden).
    const char* slaves[][4] = {{"5", "10", "4", "Main drive"}, {"7", "2", "6", ""}, {"12", "0", "3", "Valves & lamps"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (*slaves[r][c]) typeIntoCell(f->sga, c + 1, r + 1, QString::fromUtf8(slaves[r][c]));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ((QStringList{f->sga->Cells(1, r + 1), f->sga->Cells(2, r + 1), f->sga->Cells(3, r + 1), f->sga->Cells(5, r + 1)}),
                  (QStringList{slaves[r][0], slaves[r][1], slaves[r][2], QString::fromUtf8(slaves[r][3])}))
            << "row " << r + 1;
    click(f->Btn_OK);
    EXPECT_EQ(f->ModalResult(), mrOk);
    f->hide();
    return 0;
}

// Fills a side's index and byte selectors and presses Create.
void createRegister(TEdit* index, TComboBox* high, TComboBox* low, TLbButton* create, const QString& ind, int hi, int lo)
{
    retype(index, ind);
    choose(high, hi);
    choose(low, lo);
    click(create);
}

int mapTheRegisters(TFDefineModbusRegs* f)
{
    showOnScreen(f);
    // The slaves just listed, each with the bytes its side offers: output bytes are read, input bytes written.
    EXPECT_EQ(f->LB_DeviceNet_Slave_Read_Frames->Items(), (QStringList{"5\t4", "7\t6", "12\t3"}));
    EXPECT_EQ(f->LB_DeviceNet_Slave_Write_Frames->Items(), (QStringList{"5\t10", "7\t2", "12\t0"}));

    clickItem(f->LB_DeviceNet_Slave_Read_Frames, 0);
    EXPECT_EQ(f->CB_Byte_High_Part_Read->Items().size(), 5) << "None and the slave's 4 output bytes";
    createRegister(f->E_Index_Modbus_Read, f->CB_Byte_High_Part_Read, f->CB_Byte_Low_Part_Read, f->Btn_Create_Read, "100", 1, 2);
    createRegister(f->E_Index_Modbus_Read, f->CB_Byte_High_Part_Read, f->CB_Byte_Low_Part_Read, f->Btn_Create_Read, "101", 3, 4);
    EXPECT_EQ(f->LB_Modbus_Read_Regs->Items(), (QStringList{"100; Byte 1; Byte 2;", "101; Byte 3; Byte 4;"}));
    clickItem(f->LB_DeviceNet_Slave_Read_Frames, 2);
    createRegister(f->E_Index_Modbus_Read, f->CB_Byte_High_Part_Read, f->CB_Byte_Low_Part_Read, f->Btn_Create_Read, "300", 0, 3);
    EXPECT_EQ(f->LB_Modbus_Read_Regs->Items(), QStringList{"300; None; Byte 3;"});

    QTabBar* tabs = f->PC_DefModbusRegs->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    EXPECT_EQ(f->PC_DefModbusRegs->ActivePage(), f->TS_ModRegWrite);
    clickItem(f->LB_DeviceNet_Slave_Write_Frames, 0);
    createRegister(f->E_Index_Modbus_Write, f->CB_Byte_High_Part_Write, f->CB_Byte_Low_Part_Write, f->Btn_Create_Write, "200", 10, 0);
    clickItem(f->LB_DeviceNet_Slave_Write_Frames, 1);
    createRegister(f->E_Index_Modbus_Write, f->CB_Byte_High_Part_Write, f->CB_Byte_Low_Part_Write, f->Btn_Create_Write, "201", 1, 2);
    EXPECT_EQ(f->LB_Modbus_Write_Regs->Items(), QStringList{"201; Byte 1; Byte 2;"});
    clickItem(f->LB_DeviceNet_Slave_Write_Frames, 0);
    EXPECT_EQ(f->LB_Modbus_Write_Regs->Items(), QStringList{"200; Byte 10; None;"});

    click(f->Btn_OK);
    EXPECT_EQ(f->ModalResult(), mrOk);
    f->hide();
    return 0;
}

// ---- What the layout of the images says of this configuration ------------------------------------------

struct Field {
    int offset, size;
    std::uint32_t value;
};

std::uint32_t valueAt(const QByteArray& b, const Field& f) { return f.size == 1 ? u8(b, f.offset) : f.size == 2 ? u16(b, f.offset) : u32(b, f.offset); }

// Three slaves (5: 10 in, 4 out; 7: 2 in, 6 out; 12: 0 in, 3 out), three read and two write registers, and
// the settings typed above.
void expectTheLayoutsOfThisConfiguration(const QByteArray& bank, const QByteArray& bank2)
{
    // bank.bin: 16-byte header, 9 bytes a slave, 7 bytes a register, the 13-byte tail last.
    ASSERT_EQ(bank.size(), 16 + 9 * 3 + 7 * (3 + 2) + 13);
    const Field bankFields[] = {
        {0, 4, 16}, {4, 4, 16 + 27}, {8, 4, 16 + 27 + 21}, {12, 4, 16 + 27 + 35},
        // The third slave starts at the sums of the earlier ones.
        {16 + 18, 1, 12}, {16 + 18 + 5, 2, 12}, {16 + 18 + 7, 2, 10},
        // The third read register: index 300, low byte 3, slave position 2.
        {43 + 14, 2, 300}, {43 + 16, 4, 3}, {43 + 20, 1, 2},
        // The tail: node 12, 250K, 19200, even as stored, slave 17, RS232, ASCII framing, S, R, W, variant.
        {78, 1, 12}, {79, 1, 1}, {80, 1, 4}, {81, 1, 1}, {82, 1, 17}, {83, 1, 0}, {84, 1, 1}, {85, 1, 3}, {86, 2, 3}, {88, 2, 2}, {90, 1, 0}};
    for (const Field& f : bankFields) EXPECT_EQ(valueAt(bank, f), f.value) << "bank.bin offset " << f.offset;

    // bank2.bin: two maps of 6144 eight-byte entries, the 2048-byte parameter block, 64 sixteen-byte slaves.
    ASSERT_EQ(bank2.size(), 101376);
    constexpr int B = 98304;
    constexpr int T = 100352;
    const Field bank2Fields[] = {
        // Read register 101: low byte 4, high byte 3, slave position 0; write register 201 of slave position 1.
        {8, 2, 101}, {10, 2, 4}, {12, 2, 3}, {14, 1, 0}, {49152 + 8, 2, 201}, {49152 + 10, 2, 2}, {49152 + 12, 2, 1}, {49152 + 14, 1, 1},
        {24, 8, 0},  // no fourth read entry
        {B + 0, 4, 250000}, {B + 128, 1, 12}, {B + 352, 4, 25},
        // RS232 chosen: its rate and parity (even, as the device counts it) and its flag; the RS485 pair keeps its values.
        {B + 60, 4, 19200}, {B + 66, 2, 2}, {B + 97, 1, 1}, {B + 12, 4, 9600}, {B + 18, 2, 0}, {B + 24, 4, 17},
        {B + 40, 4, 0x1E02010A}, {B + 44, 4, 0x00FFFFFF}, {B + 48, 4, 0x0102010A},  // address, mask, enabled gateway
        {B + 320, 4, 0x1E02010A}, {B + 324, 4, 0x00FFFFFF}, {B + 328, 4, 0x0102010A},
        {B + 124, 4, 3}, {B + 332, 4, 3}, {B + 336, 4, 2},
        // The third slave: ID 12, 0 in, 3 out, at inputs 12 and outputs 10.
        {T + 32, 1, 12}, {T + 36, 2, 0}, {T + 38, 2, 3}, {T + 44, 2, 12}, {T + 46, 2, 10}, {T + 48, 8, 0}};  // no fourth slave
    for (const Field& f : bank2Fields) {
        if (f.size == 8) {
            EXPECT_EQ(u32(bank2, f.offset) | u32(bank2, f.offset + 4), 0u) << "bank2.bin offset " << f.offset;
            continue;
        }
        EXPECT_EQ(valueAt(bank2, f), f.value) << "bank2.bin offset " << f.offset;
    }
    std::uint32_t sum = 0;
    for (int i = 0; i < 2044; ++i) sum += u8(bank2, B + i);
    EXPECT_EQ(u32(bank2, B + 2044), sum) << "the parameter block's checksum";
}

}  // namespace

class MainRoad : public AppFixture {};

TEST_F(MainRoad, FromNoConfigurationToUpdateDeviceTheImagesMatchTheGoldenPair)
{
    Start();
    TFDazeduzidoRaziVuzu* m = FDazeduzidoRaziVuzu;
    ASSERT_TRUE(Project_Dir.isEmpty());
    FBoot->Ping->SetEchoClient(std::make_unique<NoEcho>());
    showOnScreen(m);
    EXPECT_EQ(m->L_Name_Conf->Caption(), Lang_Str[9]);

    StrictScript s;
    s.Push([](ModalRequest& r) {
        EXPECT_EQ(r.form, FNew_Project);
        return nameTheConfiguration(FNew_Project);
    });
    click(m->Btn_New);
    ASSERT_EQ(Project_Name, QStringLiteral("Line 4"));
    const QString dir = tmp.filePath(QStringLiteral("PROJECTS/Line 4"));
    ASSERT_EQ(Project_Dir, dir);
    EXPECT_EQ(m->L_Name_Conf_L2->Caption(), QStringLiteral("Line 4"));
    ASSERT_TRUE(m->isActiveWindow() || QTest::qWaitForWindowActive(m));

    s.Push([](ModalRequest& r) {
        EXPECT_EQ(r.form, FParGen);
        return setTheCommunication(FParGen);
    });
    click(m->Btn_Prm_Gen);
    s.Push([](ModalRequest& r) {
        EXPECT_EQ(r.form, FDeviceNetNetwork);
        return listTheSlaves(FDeviceNetNetwork);
    });
    click(m->Btn_DeviceNet_Network);
    s.Push([](ModalRequest& r) {
        EXPECT_EQ(r.form, FDefineModbusRegs);
        return mapTheRegisters(FDefineModbusRegs);
    });
    click(m->Btn_Define_Modbus);

    // Update Device over Ethernet: the images are in the bin folder before the update window opens, which
    // is left with Cancel.
    QByteArray bankWhenShown, bank2WhenShown;
    s.Push([&](ModalRequest& r) {
        EXPECT_EQ(r.form, FBoot);
        EXPECT_EQ(FBoot->Form_Type, 1);
        bankWhenShown = testsupport::ReadAll(dir + QStringLiteral("/bin/bank.bin"));
        bank2WhenShown = testsupport::ReadAll(dir + QStringLiteral("/bin/bank2.bin"));
        showOnScreen(FBoot);
        EXPECT_TRUE(FBoot->P_IP_Address->Visible());
        testsupport::RenderToPng(FBoot, QStringLiteral("main_road_update"));
        click(FBoot->Btn_Cancel);
        EXPECT_EQ(FBoot->ModalResult(), mrCancel);
        FBoot->hide();
        return 0;
    });
    click(m->Btn_CreateBin);
    testsupport::RenderToPng(m, QStringLiteral("main_road_main"));

    // Each step button showed its window and nothing else asked or complained.
    EXPECT_EQ(s.Log(), (QStringList{"form: FNew_Project", "form: FParGen", "form: FDeviceNetNetwork", "form: FDefineModbusRegs", "form: FBoot"}));

    EXPECT_EQ(entriesOf(dir), (QStringList{"DNET_Net.xml", "DefReg.xml", "ParGen.xml", "bin"}));
    EXPECT_EQ(entriesOf(dir + QStringLiteral("/bin")), (QStringList{"bank.bin", "bank2.bin"}));
    for (const char* name : {"ParGen.xml", "DNET_Net.xml", "DefReg.xml"})
        EXPECT_EQ(testsupport::ReadAll(dir + QLatin1Char('/') + QString::fromLatin1(name)).toStdString(),
                  testsupport::ReadAll(expected(QString::fromLatin1(name))).toStdString())
            << name;

    const QByteArray goldenBank = testsupport::ReadAll(expected(QStringLiteral("bank.bin")));
    const QByteArray goldenBank2 = testsupport::ReadAll(expected(QStringLiteral("bank2.bin")));
    expectTheLayoutsOfThisConfiguration(goldenBank, goldenBank2);
    const QByteArray bank = testsupport::ReadAll(dir + QStringLiteral("/bin/bank.bin"));
    const QByteArray bank2 = testsupport::ReadAll(dir + QStringLiteral("/bin/bank2.bin"));
    EXPECT_TRUE(bank == goldenBank) << "bank.bin: " << firstDifference(bank, goldenBank);
    EXPECT_TRUE(bank2 == goldenBank2) << "bank2.bin: " << firstDifference(bank2, goldenBank2);
    EXPECT_TRUE(bankWhenShown == goldenBank) << "bank.bin when the update window opened";
    EXPECT_TRUE(bank2WhenShown == goldenBank2) << "bank2.bin when the update window opened";
    m->hide();
}
