// The DeviceNet slave list editor: loading DNET_Net.xml, the table filled by keys and clicks, the checks
// and their texts, writing the whole file on OK, Cancel, the row buttons, the texts and the window's look.
#include "AppFixture.h"

#include <QFile>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QFontInfo>
#include <QTest>

using testsupport::FullDisk;
using testsupport::StrictScript;

namespace {
QStringList filesOf(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }

// A file of n slaves as the program writes it.
QByteArray slaveFile(int n)
{
    QByteArray x = "<DNET_Net>\n";
    for (int i = 1; i <= n; ++i)
        x += QStringLiteral("  <row ID=\"%1\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"S%2\" />\n").arg(i % 64).arg(i).toUtf8();
    return x + "</DNET_Net>\n<!--SW_VERSION = 2.000-->\n";
}
}  // namespace

class SlaveList : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
        w = FDeviceNetNetwork;
        ASSERT_EQ(File_DNET_Net, tmp.filePath(QStringLiteral("PROJECTS/P1/DNET_Net.xml")));
    }
    QString projectDir() const { return ProjectDir(QStringLiteral("P1")); }
    // Opens the window through the main window's step button (see RunThroughButton).
    QStringList run(const std::function<int(TFDeviceNetNetwork*)>& user, const QList<int>& answers = {})
    {
        return RunThroughButton(w, FDazeduzidoRaziVuzu->Btn_DeviceNet_Network, user, answers);
    }
    static int pressOk(TFDeviceNetNetwork* f)
    {
        f->Btn_OK->Click();
        return 0;
    }
    // Row r as "ID|IN|OUT|Delete|Mnemonic" (real columns 1 to 5).
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 1; c <= 5; ++c) cells << w->sga->Cells(c, r);
        return cells;
    }
    static QString err(int row, int text) { return QStringLiteral("error: Error in row %1").arg(row) + Lang_Str[text]; }

    TFDeviceNetNetwork* w = nullptr;
};

// ---- Loading and writing the file: golden folders ---------------------------------------------------

struct SlaveGoldenCase {
    const char* name;
    QList<int> answers;  // to the message boxes while the window opens and on OK
};

class SlaveListGolden : public SlaveList, public ::testing::WithParamInterface<SlaveGoldenCase> {};

// Show, press OK: the file written is the expected one, byte for byte, and no temporary file is left.
TEST_P(SlaveListGolden, OkWritesTheExpectedFile)
{
    const QString dir = testsupport::Fixture(QStringLiteral("dnet_net/") + QString::fromLatin1(GetParam().name));
    const QString input = dir + QStringLiteral("/DNET_Net.xml");
    if (QFile::exists(input)) testsupport::WriteAll(File_DNET_Net, testsupport::ReadAll(input));
    run(pressOk, GetParam().answers);
    EXPECT_EQ(w->ModalResult(), mrOk);
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net).toStdString(), testsupport::ReadAll(dir + QStringLiteral("/expected.xml")).toStdString());
    EXPECT_EQ(filesOf(projectDir()), QStringList{QStringLiteral("DNET_Net.xml")});
}

INSTANTIATE_TEST_SUITE_P(Cases, SlaveListGolden,
                         ::testing::Values(SlaveGoldenCase{"no_file", {}}, SlaveGoldenCase{"written_by_the_program", {}},
                                           SlaveGoldenCase{"foreign_root_and_junk", {}},
                                           // OK asks before it drops the rows below the row without an ID.
                                           SlaveGoldenCase{"row_without_id_ends_the_list", {mrYes}},
                                           SlaveGoldenCase{"more_than_63_slaves", {mrOk}}),
                         [](const ::testing::TestParamInfo<SlaveGoldenCase>& i) { return std::string(i.param.name); });

// What the program writes, it loads back to the same table and writes again unchanged.
TEST_F(SlaveList, AWrittenFileLoadsBackIdentically)
{
    const QByteArray first = testsupport::ReadAll(testsupport::Fixture(QStringLiteral("dnet_net/written_by_the_program/DNET_Net.xml")));
    testsupport::WriteAll(File_DNET_Net, first);
    QList<QStringList> shown;
    run([&](TFDeviceNetNetwork* f) {
        for (int r = 1; r <= 4; ++r) shown << row(r);
        return pressOk(f);
    });
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net).toStdString(), first.toStdString());
    run([&](TFDeviceNetNetwork*) {
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(row(r), shown[r - 1]) << r;
        return mrCancel;
    });
    EXPECT_EQ(shown[0], (QStringList{"3", "8", "4", "", "Drive <A> & \"B\""}));
    EXPECT_EQ(shown[1], (QStringList{" 0x3F", "455", "0", "", ""}));
    EXPECT_EQ(shown[3], (QStringList{"", "", "", "", ""}));
}

// Every showing starts from the file: numbered empty rows, the file's slaves, the hidden column empty.
TEST_F(SlaveList, ShowingLoadsTheFileIntoFreshRows)
{
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"7\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"M\"/></DNET_Net>");
    run([&](TFDeviceNetNetwork* f) {
        for (int r = 1; r < 64; ++r) f->sga->SetCells(4, r, QStringLiteral("Y"));
        f->sga->SetCells(1, 5, QStringLiteral("99"));
        f->sga->SetCells(0, 6, QStringLiteral("x"));
        return mrCancel;
    });
    run([&](TFDeviceNetNetwork* f) {
        EXPECT_EQ(row(1), (QStringList{"7", "1", "2", "", "M"}));
        for (int r = 2; r < 64; ++r) EXPECT_EQ(row(r), (QStringList{"", "", "", "", ""})) << r;
        for (int r = 1; r < 64; ++r) EXPECT_EQ(f->sga->Cells(0, r), QString::number(r));
        EXPECT_FALSE(f->Do_Copy);
        return mrCancel;
    });
}

// A file that is no XML: an error box, an empty table, and the file stays as it was until OK.
TEST_F(SlaveList, AMalformedFileIsReportedAndKeptUntilOk)
{
    for (const QByteArray& bad : {QByteArray("<DNET_Net><row ID=\"1\""), QByteArray("\x00\x01\xFF", 3), QByteArray(), QByteArray("<!--x-->")}) {
        testsupport::WriteAll(File_DNET_Net, bad);
        const QStringList seen = run(
            [&](TFDeviceNetNetwork*) {
                EXPECT_EQ(row(1), (QStringList{"", "", "", "", ""}));
                return mrCancel;
            },
            {mrOk});
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The file "))) << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains(QStringLiteral("unless you press OK"))) << seen[0].toStdString();
        EXPECT_EQ(testsupport::ReadAll(File_DNET_Net), bad);
    }
    // The user decides: OK replaces the unreadable file with the table.
    run(
        [&](TFDeviceNetNetwork* f) {
            f->sga->SetCells(1, 1, QStringLiteral("5"));
            f->sga->SetCells(2, 1, QStringLiteral("1"));
            f->sga->SetCells(3, 1, QStringLiteral("1"));
            return pressOk(f);
        },
        {mrOk});
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net),
              QByteArray("<DNET_Net>\n  <row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\" />\n</DNET_Net>\n<!--SW_VERSION = 2.000-->\n"));
}

// More slaves than rows: the first 63 are shown, a warning says the rest will not be kept.
TEST_F(SlaveList, MoreThan63SlavesLoadWithoutACrashAndAWarning)
{
    testsupport::WriteAll(File_DNET_Net, slaveFile(200));
    const QStringList seen = run(
        [&](TFDeviceNetNetwork*) {
            EXPECT_EQ(row(1), (QStringList{"1", "1", "2", "", "S1"}));
            EXPECT_EQ(row(63), (QStringList{"63", "1", "2", "", "S63"}));
            return mrCancel;
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("warning: "))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("200"))) << seen[0].toStdString();
    // Exactly 63 is no reason for a warning.
    testsupport::WriteAll(File_DNET_Net, slaveFile(63));
    EXPECT_TRUE(run([](TFDeviceNetNetwork*) { return mrCancel; }).isEmpty());
}

// The list is never written larger than the window reads back: such a table is refused with an error, the
// window stays open and the previous file is kept.
TEST_F(SlaveList, AListLargerThanTheWindowReadsIsNotWritten)
{
    const QByteArray before = slaveFile(2);
    testsupport::WriteAll(File_DNET_Net, before);
    const QStringList seen = run(
        [&](TFDeviceNetNetwork* f) {
            f->sga->SetCells(TFDeviceNetNetwork::Col_Mnemonic, 1, QString(static_cast<qsizetype>(platform::SmallFileLimit), QLatin1Char('m')));
            f->Btn_OK->Click();
            EXPECT_EQ(f->ModalResult(), mrNone) << "the window stays open";
            return int(mrCancel);
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The slave list could not be saved; the previous file is unchanged."))) << seen[0].left(200).toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("bytes it may hold to be read again"))) << seen[0].left(300).toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net), before);
    EXPECT_EQ(filesOf(projectDir()), QStringList{QStringLiteral("DNET_Net.xml")});
}

// ---- Register mappings follow their slave --------------------------------------------------------------

namespace {
// A mapping as "R|W index@slave position:PosComp".
using Mappings = QStringList;

QByteArray defRegFile(const Mappings& m)
{
    QByteArray read, write;
    for (const QString& one : m) {
        const QStringList parts = one.mid(2).split(QRegularExpression(QStringLiteral("[@:]")));
        const QByteArray row = QStringLiteral("<row Index=\"%1\" NrDNNode=\"%2\" PosComp=\"%3\"/>").arg(parts[0], parts[1], parts[2]).toUtf8();
        (one.startsWith(QLatin1Char('R')) ? read : write) += row;
    }
    return "<InfoMod><Modbus_Read>" + read + "</Modbus_Read><Modbus_Write>" + write + "</Modbus_Write></InfoMod>";
}

Mappings mappingsIn(const QString& path)
{
    TXMLDocument doc;
    doc.SetActive(true);
    EXPECT_TRUE(doc.LoadFromFile(path)) << doc.LastError().toStdString();
    Mappings m;
    for (const char* group : {"Modbus_Read", "Modbus_Write"})
        for (TXMLNode n = doc.DocumentElement().ChildNodes().FindNode(QLatin1String(group)).ChildNodes().First(); n; n = n.NextSibling())
            m << QStringLiteral("%1 %2@%3:%4")
                     .arg(QLatin1Char(group[7] == 'R' ? 'R' : 'W'))
                     .arg(n.Attribute(QStringLiteral("Index")), n.Attribute(QStringLiteral("NrDNNode")), n.Attribute(QStringLiteral("PosComp")));
    return m;
}

// Three slaves (IDs 1, 2, 3) and registers on each; slave 3 has a write register too.
const Mappings kThreeSlaveMappings{"R 10@1:65537", "R 20@2:131074", "R 30@3:1", "W 40@3:65536"};

struct PositionCase {
    const char* name;
    std::function<void(TFDeviceNetNetwork*)> edit;
    QList<int> answers;  // the boxes the edit and OK bring up
    QStringList ids;     // the IDs in DNET_Net.xml after OK
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

void deleteRow(TFDeviceNetNetwork* f, int r)
{
    f->sga->SetRow(r);
    f->Btn_DelRow->Click();
}

void insertRow(TFDeviceNetNetwork* f, int r, const char* id)
{
    f->sga->SetRow(r);
    f->Btn_InsRow->Click();
    for (int c = 1; c <= 3; ++c) f->sga->SetCells(c, r, c == 1 ? QString::fromLatin1(id) : QStringLiteral("4"));
}
}  // namespace

class SlaveMappingsByPosition : public SlaveList, public ::testing::WithParamInterface<PositionCase> {};

// Registers refer to a slave by its place in the list: deleting or inserting slaves rewrites only the slave
// list, so each register stays with its place (and reads whichever slave stands there now), and OK says
// nothing more than the edit asked.
TEST_P(SlaveMappingsByPosition, OkLeavesTheMappingFileAlone)
{
    const PositionCase& c = GetParam();
    testsupport::WriteAll(File_DNET_Net, slaveFile(3));
    testsupport::WriteAll(File_DefReg, defRegFile(kThreeSlaveMappings));
    const QByteArray before = testsupport::ReadAll(File_DefReg);
    const QStringList seen = run(
        [&](TFDeviceNetNetwork* f) {
            c.edit(f);
            return pressOk(f);
        },
        c.answers);
    EXPECT_EQ(w->ModalResult(), mrOk);
    EXPECT_EQ(seen.size(), c.answers.size()) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_DefReg), before);
    EXPECT_EQ(mappingsIn(File_DefReg), kThreeSlaveMappings);
    TXMLDocument saved;
    ASSERT_TRUE(saved.LoadFromFile(File_DNET_Net));
    QStringList ids;
    for (const DNetSlaveRow& r : readDNetNet(saved, 63)) ids << r.ID;
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(filesOf(projectDir()), (QStringList{QStringLiteral("DNET_Net.xml"), QStringLiteral("DefReg.xml")}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlaveMappingsByPosition,
    ::testing::Values(PositionCase{"delete_the_middle_slave", [](TFDeviceNetNetwork* f) { deleteRow(f, 2); }, {mrYes}, {"1", "3"}},
                      PositionCase{"delete_the_first_slave", [](TFDeviceNetNetwork* f) { deleteRow(f, 1); }, {mrYes}, {"2", "3"}},
                      PositionCase{"insert_before_the_first", [](TFDeviceNetNetwork* f) { insertRow(f, 1, "9"); }, {}, {"9", "1", "2", "3"}},
                      PositionCase{"insert_then_delete_another",
                                   [](TFDeviceNetNetwork* f) {
                                       insertRow(f, 2, "9");
                                       deleteRow(f, 1);
                                   },
                                   {mrYes},
                                   {"9", "2", "3"}}),
    [](const ::testing::TestParamInfo<PositionCase>& i) { return std::string(i.param.name); });

// A mapping file that cannot be read is no concern of the slave list: it saves without asking and leaves it.
TEST_F(SlaveList, UnreadableMappingsDoNotStopTheSave)
{
    testsupport::WriteAll(File_DNET_Net, slaveFile(3));
    const QByteArray bad = "<InfoMod><Modbus_Read><row Index=";
    testsupport::WriteAll(File_DefReg, bad);
    const QStringList seen = run(
        [&](TFDeviceNetNetwork* f) {
            deleteRow(f, 1);
            return pressOk(f);
        },
        {mrYes});
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(w->ModalResult(), mrOk);
    EXPECT_EQ(testsupport::ReadAll(File_DefReg), bad);
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net).count("<row "), 2);
}

// ---- The table filled by keys and clicks ------------------------------------------------------------

TEST_F(SlaveList, ATableTypedByTheUserIsWrittenByteForByte)
{
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        auto typeInto = [&](int displayedCol, int r, const QString& text) {
            const TRect R = f->sga->CellRect(displayedCol, r);
            QTest::mouseClick(f->sga, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
            for (const QChar c : text) {
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : f->sga;
                QTest::keyClicks(target, QString(c));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        // The mnemonic is shown as column 4: the delete column before it is hidden.
        const char* rows[][4] = {{"3", "8", "4", "Drive <A> & \"B\""}, {"0x3F", "455", "0", ""}, {"12", "$10", "7", "Valve 2"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                if (*rows[r][c]) typeInto(c + 1, r + 1, QString::fromUtf8(rows[r][c]));
        EXPECT_EQ(row(1), (QStringList{"3", "8", "4", "", "Drive <A> & \"B\""}));
        typeInto(1, 4, QStringLiteral("63"));
        typeInto(2, 4, QStringLiteral("0"));
        // The last cell is still being edited when OK is clicked: its text is taken.
        const TRect R = f->sga->CellRect(3, 4);
        QTest::mouseClick(f->sga, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 5, R.Top + 5));
        QTest::keyClicks(f->sga, QStringLiteral("1"));
        EXPECT_TRUE(f->sga->EditMode());
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        EXPECT_EQ(f->ModalResult(), mrOk);
        f->hide();
        return 0;
    });
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net).toStdString(),
              testsupport::ReadAll(testsupport::Fixture(QStringLiteral("dnet_net/typed/expected.xml"))).toStdString());
}

// With the table option on, Enter walks the cells, also out of an open editor, and wraps to row 1.
TEST_F(SlaveList, EnterMovesAlongTheShownColumnsWhenTheOptionIsOn)
{
    Enable_Jump_Field_Tables = true;
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        f->sga->SetCol(4);
        f->sga->SetRow(63);
        QTest::keyClick(f->sga, Qt::Key_Return);
        EXPECT_EQ(f->sga->Col(), 1);
        EXPECT_EQ(f->sga->Row(), 1);
        QTest::keyClicks(f->sga, QStringLiteral("9"));
        EXPECT_TRUE(f->sga->EditMode());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(f->sga->Cells(1, 1), QStringLiteral("9"));
        EXPECT_EQ(f->sga->Col(), 2);
        EXPECT_EQ(f->sga->Row(), 1);
        // An editor of the table (the combo editor fires the event as itself) moves the table; any other
        // sender moves nothing and leaves the key alone.
        QObject editor(f->sga);
        QChar key(13);
        f->sgaKeyPress(&editor, key);
        EXPECT_EQ(f->sga->Col(), 3);
        EXPECT_TRUE(key.isNull());
        QObject stranger;
        key = QChar(13);
        f->sgaKeyPress(&stranger, key);
        EXPECT_EQ(f->sga->Col(), 3);
        EXPECT_EQ(key.unicode(), 13);
        f->hide();
        return mrCancel;
    });
}

// With the auto-size option on, a double click on a header fits that column; on a data cell it does not.
TEST_F(SlaveList, AHeaderDoubleClickFitsTheColumnWhenTheOptionIsOn)
{
    Enable_Auto_Size_Columns = true;
    testsupport::WriteAll(File_DNET_Net, "<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"short\"/></DNET_Net>");
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        auto centre = [&](int c, int r) {
            const TRect R = f->sga->CellRect(c, r);
            return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        };
        const int before = f->sga->ColWidths(4);
        QTest::mouseDClick(f->sga, Qt::LeftButton, Qt::NoModifier, centre(4, 1));
        EXPECT_EQ(f->sga->ColWidths(4), before) << "a data cell";
        QTest::mouseDClick(f->sga, Qt::LeftButton, Qt::NoModifier, centre(4, 0));
        EXPECT_LT(f->sga->ColWidths(4), before) << "the mnemonic column fits its header and its short text";
        EXPECT_GT(f->sga->ColWidths(4), 40);
        f->hide();
        return mrCancel;
    });
}

// ---- The checks ---------------------------------------------------------------------------------------

struct SlaveCheckCase {
    const char* name;
    QList<QStringList> rows;  // ID, IN, OUT from row 1 down
    QString message;          // empty: passes
};

class SlaveListCheck : public SlaveList, public ::testing::WithParamInterface<SlaveCheckCase> {};

// The first failing rule gives its text, the window stays open and nothing is written; a passing table is
// written and closes the window.
TEST_P(SlaveListCheck, FirstFailingRuleGivesItsTextAndNothingIsWritten)
{
    const SlaveCheckCase& c = GetParam();
    const QByteArray before = slaveFile(2);
    testsupport::WriteAll(File_DNET_Net, before);
    const QStringList seen = run(
        [&](TFDeviceNetNetwork* f) {
            for (int r = 1; r < 64; ++r)
                for (int col : {1, 2, 3, 5}) f->sga->SetCells(col, r, QString());
            for (int r = 0; r < c.rows.size(); ++r)
                for (int col = 0; col < 3; ++col) f->sga->SetCells(col + 1, r + 1, c.rows[r][col]);
            f->Btn_OK->Click();
            if (c.message.isEmpty()) return 0;
            EXPECT_EQ(f->ModalResult(), mrNone) << "the window stays open";
            return mrCancel;
        },
        c.message.isEmpty() ? QList<int>{} : QList<int>{mrOk});
    if (c.message.isEmpty()) {
        EXPECT_TRUE(seen.isEmpty());
        EXPECT_EQ(w->ModalResult(), mrOk);
        EXPECT_NE(testsupport::ReadAll(File_DNET_Net), before);
    } else {
        EXPECT_EQ(seen, QStringList{c.message});
        EXPECT_EQ(testsupport::ReadAll(File_DNET_Net), before);
    }
}

namespace {
QList<QStringList> many(int n, const QStringList& r) { return QList<QStringList>(n, r); }
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, SlaveListCheck,
    ::testing::Values(
        SlaveCheckCase{"empty_table_passes", {}, {}},
        SlaveCheckCase{"id_63_and_455_bytes_pass", {{"63", "455", "455"}}, {}},
        SlaveCheckCase{"id_64", {{"1", "1", "1"}, {"64", "1", "1"}}, "error: Error in row 2!! ID Device must be between 0 and 63"},
        SlaveCheckCase{"id_negative", {{"-1", "1", "1"}}, "error: Error in row 1!! ID Device must be between 0 and 63"},
        SlaveCheckCase{"id_not_a_number", {{"x", "1", "1"}}, "error: Error in row 1!! ID Device must be between 0 and 63"},
        SlaveCheckCase{"in_456", {{"1", "456", "1"}}, "error: Error in row 1!! Number Byte IN must be between 0 and 455"},
        SlaveCheckCase{"in_text", {{"1", "abc", "1"}}, "error: Error in row 1!! Number Byte IN must be between 0 and 455"},
        SlaveCheckCase{"in_empty", {{"1", "", "1"}}, "error: Error in row 1!! Number Byte IN must be between 0 and 455"},
        SlaveCheckCase{"out_456", {{"1", "1", "456"}}, "error: Error in row 1!! Number Byte OUT must be between 0 and 455"},
        SlaveCheckCase{"row_order_id_before_in", {{"99", "999", "1"}}, "error: Error in row 1!! ID Device must be between 0 and 63"},
        SlaveCheckCase{"hex_values_pass", {{"0x3F", "$1C7", "0"}}, {}},
        SlaveCheckCase{"duplicate_ids_pass", {{"5", "1", "1"}, {"5", "2", "2"}}, {}},
        // An empty ID with nothing below it ends the list without a question.
        SlaveCheckCase{"an_empty_id_ends_the_list", {{"1", "1", "1"}, {" ", "", ""}}, {}},
        SlaveCheckCase{"in_total_6370", many(14, {"1", "455", "0"}), "error: Error!! Number Byte IN must be under 6000"},
        SlaveCheckCase{"out_total_6370", many(14, {"1", "0", "455"}), "error: Error!! Number Byte OUT must be under 6000"},
        SlaveCheckCase{"in_total_before_out_total", many(14, {"1", "455", "455"}), "error: Error!! Number Byte IN must be under 6000"},
        SlaveCheckCase{"totals_of_6000_pass", many(13, {"1", "455", "455"}) + many(1, {"2", "85", "85"}), {}},
        SlaveCheckCase{"a_row_error_before_the_totals", many(14, {"1", "455", "455"}) + many(1, {"70", "0", "0"}),
              "error: Error in row 15!! ID Device must be between 0 and 63"}),
    [](const ::testing::TestParamInfo<SlaveCheckCase>& i) { return std::string(i.param.name); });

// A table with a gap saves the rows above it only, once the user agrees; the next showing has the rows below it
// empty.
TEST_F(SlaveList, RowsBelowTheFirstEmptyIdAreNotSaved)
{
    run(
        [&](TFDeviceNetNetwork* f) {
            for (int r = 1; r <= 6; ++r) {
                if (r == 5) continue;
                f->sga->SetCells(1, r, QString::number(r));
                f->sga->SetCells(2, r, QStringLiteral("1"));
                f->sga->SetCells(3, r, QStringLiteral("1"));
            }
            return pressOk(f);
        },
        {mrYes});
    run([&](TFDeviceNetNetwork*) {
        EXPECT_EQ(row(4)[0], QStringLiteral("4"));
        EXPECT_EQ(row(5)[0], QString());
        EXPECT_EQ(row(6)[0], QString());
        return mrCancel;
    });
}

// ---- Rows below an empty ID ----------------------------------------------------------------------------

struct SlaveGapCase {
    const char* name;
    QList<QStringList> rows;  // ID, IN, OUT, Mnemonic of rows 1, 2, ...
    QString rowsNamed;        // the rows the question names; empty: no question
    int gapRow;
};

class SlaveListGap : public SlaveList, public ::testing::WithParamInterface<SlaveGapCase> {};

// OK names the rows holding data below the first empty ID. No goes back to the table with nothing written;
// Yes saves the rows above it, as the list has always been saved.
TEST_P(SlaveListGap, OkNamesTheRowsThatWouldBeLost)
{
    const SlaveGapCase& c = GetParam();
    const QByteArray before = slaveFile(2);
    for (int answer : {int(mrNo), int(mrYes)}) {
        testsupport::WriteAll(File_DNET_Net, before);
        const QStringList seen = run(
            [&](TFDeviceNetNetwork* f) {
                for (int r = 1; r < 64; ++r)
                    for (int col : {1, 2, 3, 5}) f->sga->SetCells(col, r, QString());
                for (int r = 0; r < c.rows.size(); ++r)
                    for (int col = 0; col < 4; ++col) f->sga->SetCells(col == 3 ? 5 : col + 1, r + 1, c.rows[r][col]);
                f->Btn_OK->Click();
                if (f->ModalResult() == mrOk) return 0;
                EXPECT_EQ(answer, int(mrNo));
                return int(mrCancel);
            },
            c.rowsNamed.isEmpty() ? QList<int>{} : QList<int>{answer});
        if (c.rowsNamed.isEmpty()) {
            EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
            break;
        }
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0], QStringLiteral("warning: ") + Lang_Str[536] + QString::number(c.gapRow) + Lang_Str[537] + c.rowsNamed +
                               QStringLiteral("\n\n") + Lang_Str[538]);
        if (answer == mrNo) {
            EXPECT_EQ(w->ModalResult(), mrCancel) << "back in the table, left with Cancel";
            EXPECT_EQ(testsupport::ReadAll(File_DNET_Net), before);
        } else {
            EXPECT_EQ(w->ModalResult(), mrOk);
            TXMLDocument saved;
            ASSERT_TRUE(saved.LoadFromFile(File_DNET_Net));
            EXPECT_EQ(readDNetNet(saved, 63).size(), c.gapRow - 1);
        }
    }
}

namespace {
QList<QStringList> filled(int from, int to)
{
    QList<QStringList> rows;
    for (int r = from; r <= to; ++r) rows << QStringList{QString::number(r), "1", "1", QStringLiteral("S%1").arg(r)};
    return rows;
}
const QStringList kEmpty{"", "", "", ""};
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, SlaveListGap,
    ::testing::Values(SlaveGapCase{"nothing_below_the_gap", filled(1, 3) + QList<QStringList>{{" ", "", "", " "}}, {}, 4},
                      SlaveGapCase{"gap_in_row_5_data_in_row_6", filled(1, 4) + QList<QStringList>{kEmpty} + filled(6, 6), "6", 5},
                      SlaveGapCase{"the_gap_row_itself_holds_bytes", filled(1, 1) + QList<QStringList>{{"", "3", "3", ""}}, "2", 2},
                      SlaveGapCase{"a_mnemonic_alone_counts", filled(1, 2) + QList<QStringList>{kEmpty, {"", "", "", "spare"}}, "4", 3},
                      SlaveGapCase{"runs_shown_as_ranges",
                                   filled(1, 1) + QList<QStringList>{kEmpty} + filled(3, 5) + QList<QStringList>{kEmpty} + filled(7, 7) +
                                       QList<QStringList>{kEmpty} + filled(9, 63),
                                   "3-5, 7, 9-63", 2}),
    [](const ::testing::TestParamInfo<SlaveGapCase>& i) { return std::string(i.param.name); });

// The way a user meets it: a row inserted at the top of a full list, then OK. The question names every slave
// below; No keeps the table as it is, and the list is saved once the new row has its ID.
TEST_F(SlaveList, InsertingAtTheTopOfAFullListAsksBeforeDroppingTheSlaves)
{
    const QByteArray before = slaveFile(63);
    testsupport::WriteAll(File_DNET_Net, before);
    const QStringList seen = run(
        [&](TFDeviceNetNetwork* f) {
            ShowOnScreen(f);
            const TRect R = f->sga->CellRect(1, 1);
            QTest::mouseClick(f->sga, Qt::LeftButton, Qt::NoModifier, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
            EXPECT_EQ(f->sga->RealRow(), 1);
            QTest::mouseClick(f->Btn_InsRow, Qt::LeftButton);
            EXPECT_EQ(row(2)[0], QStringLiteral("1"));
            QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
            EXPECT_EQ(f->ModalResult(), mrNone) << "No goes back to the table";
            EXPECT_EQ(testsupport::ReadAll(File_DNET_Net), before);
            EXPECT_EQ(row(63)[4], QStringLiteral("S62"));
            f->sga->SetCells(1, 1, QStringLiteral("0"));
            f->sga->SetCells(2, 1, QStringLiteral("0"));
            f->sga->SetCells(3, 1, QStringLiteral("0"));
            QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
            f->hide();
            return 0;
        },
        {mrNo});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], QStringLiteral("warning: The ID of row 1 is empty, and OK saves only the rows above it. These rows below it hold data "
                                      "and would be lost: 2-63\n\nSave only the rows above the empty ID? Choose No to go back to the table."));
    EXPECT_EQ(w->ModalResult(), mrOk);
    TXMLDocument saved;
    ASSERT_TRUE(saved.LoadFromFile(File_DNET_Net));
    const QList<DNetSlaveRow> rows = readDNetNet(saved, 63);
    ASSERT_EQ(rows.size(), 63);
    EXPECT_EQ(rows[0].ID, QStringLiteral("0"));
    EXPECT_EQ(rows[62].Mnemonic, QStringLiteral("S62"));
}

// Showing the window again fills the table anew but leaves its current cell and scroll position alone.
TEST_F(SlaveList, ShowingAgainKeepsTheCurrentCell)
{
    testsupport::WriteAll(File_DNET_Net, slaveFile(3));
    int top = 0;
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        f->sga->SetFocus();
        QTest::keyClick(f->sga, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(f->sga->Row(), 63);
        top = f->sga->TopRow();
        EXPECT_GT(top, 1) << "scrolled down to the last row";
        f->sga->SetCells(1, 63, QStringLiteral("typed, then cancelled"));
        f->hide();
        return mrCancel;
    });
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        EXPECT_EQ(f->sga->Row(), 63);
        EXPECT_EQ(f->sga->TopRow(), top);
        EXPECT_EQ(f->sga->Cells(1, 63), QString());
        EXPECT_EQ(f->sga->Cells(5, 3), QStringLiteral("S3"));
        f->hide();
        return mrCancel;
    });
}

// The title shows the software code in a large grey label above the bold description; rendered to
// screens/slave_list_title.png.
TEST_F(SlaveList, TheTitleIsALargeGreyCode)
{
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        EXPECT_EQ(f->L_SW_Code->Caption(), QStringLiteral("TQ40318"));
        EXPECT_EQ(f->L_SW_Code->palette().color(QPalette::WindowText), platform::ToQColor(clGray));
        EXPECT_GT(QFontInfo(f->L_SW_Code->font()).pixelSize(), QFontInfo(f->L_SW_Desc->font()).pixelSize());
        const QImage title = f->P_Title->grab().toImage();
        const QRect code = f->L_SW_Code->geometry();
        int grey = 0, black = 0;
        for (int y = code.top(); y <= code.bottom(); ++y)
            for (int x = code.left(); x <= code.right(); ++x) {
                const QColor c = title.pixelColor(x, y);
                if (c.lightness() < 60) ++black;
                else if (std::abs(c.red() - 0x80) < 12 && c.red() == c.green() && c.green() == c.blue()) ++grey;
            }
        EXPECT_GT(grey, 20);
        EXPECT_EQ(black, 0) << "the code is drawn in grey, not black";
        testsupport::RenderToPng(f->P_Title, QStringLiteral("slave_list_title"));
        f->hide();
        return mrCancel;
    });
}

// ---- Cancel and failed saves ----------------------------------------------------------------------------

TEST_F(SlaveList, CancelLeavesTheFileUntouched)
{
    const QByteArray before = slaveFile(3);
    testsupport::WriteAll(File_DNET_Net, before);
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        f->sga->SetCells(1, 1, QStringLiteral("40"));
        f->Btn_InsRow->Click();
        QTest::mouseClick(f->Btn_Cancel, Qt::LeftButton);
        EXPECT_EQ(f->ModalResult(), mrCancel);
        f->hide();
        return 0;
    });
    EXPECT_EQ(testsupport::ReadAll(File_DNET_Net), before);
    EXPECT_EQ(filesOf(projectDir()), QStringList{QStringLiteral("DNET_Net.xml")});
    // Nothing edited and cancelled survives.
    run([&](TFDeviceNetNetwork*) {
        EXPECT_EQ(row(1)[0], QStringLiteral("1"));
        return mrCancel;
    });
}

// Reachable only by code while no configuration is open: nothing is written at the file-system root.
TEST_F(SlaveList, WithoutAConfigurationNothingIsWritten)
{
    Project_Name.clear();
    Project_Dir.clear();
    Set_Files();
    StrictScript s;
    s.Push([&](ModalRequest&) {
        w->Btn_OK->Click();
        EXPECT_EQ(w->ModalResult(), mrNone);
        return mrCancel;
    });
    s.PushAnswer(mrOk);
    w->ShowModal();
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The slave list could not be saved"))) << s.Log()[1].toStdString();
}

class SlaveListOnFullDisk : public AppFixture, public ::testing::WithParamInterface<FullDisk::Kind> {};

// A save that cannot be done: an error box with the system's reason, the window stays open with the table,
// and the previous file is whole.
TEST_P(SlaveListOnFullDisk, TheWindowStaysOpenAndThePreviousFileIsWhole)
{
    FullDisk disk(GetParam());
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    platform::SetProgramDirForTesting(disk.Path());
    const QByteArray before = slaveFile(2);
    disk.Put(QStringLiteral("Zevuvizuv.xml"), SettingsXml(QStringLiteral("P1")));
    disk.Put(QStringLiteral("PROJECTS/P1/DNET_Net.xml"), before);
    Start();
    StrictScript s;
    s.Push([&](ModalRequest&) {
        FDeviceNetNetwork->sga->SetCells(1, 3, QStringLiteral("9"));
        FDeviceNetNetwork->sga->SetCells(2, 3, QStringLiteral("9"));
        FDeviceNetNetwork->sga->SetCells(3, 3, QStringLiteral("9"));
        disk.Fill();
        FDeviceNetNetwork->Btn_OK->Click();
        disk.Free();
        EXPECT_EQ(FDeviceNetNetwork->ModalResult(), mrNone);
        EXPECT_EQ(FDeviceNetNetwork->sga->Cells(1, 3), QStringLiteral("9"));
        return mrCancel;
    });
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_DeviceNet_Network);
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The slave list could not be saved; the previous file is unchanged.")))
        << s.Log()[1].toStdString();
    EXPECT_TRUE(s.Log()[1].endsWith(disk.Reason())) << s.Log()[1].toStdString();
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath(QStringLiteral("PROJECTS/P1/DNET_Net.xml"))), before);
    EXPECT_EQ(filesOf(disk.FilePath(QStringLiteral("PROJECTS/P1"))), QStringList{QStringLiteral("DNET_Net.xml")});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SlaveListOnFullDisk, ::testing::Values(FullDisk::Tmpfs, FullDisk::FileSizeLimit),
                         [](const auto& info) { return std::string(info.param == FullDisk::Tmpfs ? "tmpfs" : "file_size_limit"); });

// ---- Row buttons ----------------------------------------------------------------------------------------

TEST_F(SlaveList, DeleteRowAsksWithTheRowNumberAndMovesTheMnemonicsUp)
{
    testsupport::WriteAll(File_DNET_Net, slaveFile(3));
    const QStringList seen = run(
        [&](TFDeviceNetNetwork* f) {
            f->sga->SetRow(2);
            f->Btn_DelRow->Click();  // No
            EXPECT_EQ(row(2), (QStringList{"2", "1", "2", "", "S2"}));
            f->Btn_DelRow->Click();  // Yes
            EXPECT_EQ(row(2), (QStringList{"3", "1", "2", "", "S3"}));
            EXPECT_EQ(row(3), (QStringList{"", "", "", "", ""}));
            return mrCancel;
        },
        {mrNo, mrYes});
    const QString question = QStringLiteral("confirmation: Are you sure to delete the Row number 2");
    EXPECT_EQ(seen, (QStringList{question, question}));
}

TEST_F(SlaveList, InsertRowOpensAnEmptyRowAndLosesTheLast)
{
    testsupport::WriteAll(File_DNET_Net, slaveFile(63));
    run([&](TFDeviceNetNetwork* f) {
        f->sga->SetRow(1);
        f->Btn_InsRow->Click();
        EXPECT_EQ(row(1), (QStringList{"", "", "", "", ""})) << "no Y in the first column";
        EXPECT_EQ(row(2), (QStringList{"1", "1", "2", "", "S1"}));
        EXPECT_EQ(row(63), (QStringList{"62", "1", "2", "", "S62"}));
        return mrCancel;
    });
}

TEST_F(SlaveList, CopyAndPasteARowWithItsMnemonic)
{
    testsupport::WriteAll(File_DNET_Net, slaveFile(2));
    const QStringList seen = run(
        [&](TFDeviceNetNetwork* f) {
            f->sga->SetRow(5);
            f->Btn_PasteRow->Click();  // nothing copied since the window was shown
            f->sga->SetRow(2);
            f->Btn_CopyRow->Click();
            EXPECT_TRUE(f->Do_Copy);
            f->sga->SetRow(5);
            f->Btn_PasteRow->Click();  // a free row: no question
            EXPECT_EQ(row(5), (QStringList{"2", "1", "2", "", "S2"}));
            f->sga->SetRow(1);
            f->Btn_PasteRow->Click();  // a used row: asked, No
            EXPECT_EQ(row(1), (QStringList{"1", "1", "2", "", "S1"}));
            return mrCancel;
        },
        {mrOk, mrNo});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("error: ") + Lang_Str[1102], QStringLiteral("confirmation: ") + Lang_Str[1100]}));
    // The clipboard survives the window; the window's own copy flag does not.
    run(
        [&](TFDeviceNetNetwork* f) {
            EXPECT_FALSE(f->Do_Copy);
            f->Btn_PasteRow->Click();
            return mrCancel;
        },
        {mrOk});
    EXPECT_EQ(Copied_Row, (QStringList{"2", "1", "2", "", "S2"}));
}

// A row button clicked while a cell is being edited acts on the committed text.
TEST_F(SlaveList, RowButtonsActOnTheTextBeingTyped)
{
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        const TRect R = f->sga->CellRect(4, 1);
        QTest::mouseClick(f->sga, Qt::LeftButton, Qt::NoModifier, QPoint(R.Left + 5, R.Top + 5));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed"));
        EXPECT_TRUE(f->sga->EditMode());
        QTest::mouseClick(f->Btn_CopyRow, Qt::LeftButton);
        EXPECT_EQ(Copied_Row.value(4), QStringLiteral("Typed"));
        QTest::mouseClick(f->Btn_InsRow, Qt::LeftButton);
        EXPECT_EQ(row(2)[4], QStringLiteral("Typed"));
        EXPECT_EQ(row(1)[4], QString());
        f->hide();
        return mrCancel;
    });
}

// ---- Texts, hints, layout, look -------------------------------------------------------------------------

TEST_F(SlaveList, TextsAndColumns)
{
    EXPECT_EQ(w->Caption(), QStringLiteral("DeviceNet Network"));
    EXPECT_EQ(w->L_SW_Code->Caption(), QStringLiteral("TQ40318"));
    EXPECT_EQ(w->L_SW_Desc->Caption(), Lang_Str[501]);
    const TLbButton* buttons[] = {w->Btn_OK, w->Btn_Cancel, w->Btn_DelRow, w->Btn_InsRow, w->Btn_CopyRow, w->Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(buttons[i]->Caption(), Lang_Str[502 + i]);
        EXPECT_EQ(buttons[i]->Hint(), Lang_Str[514 + i]);
        EXPECT_EQ(buttons[i]->geometry(), QRect(8 + i * 118, 6, 110, 28)) << i;
    }
    EXPECT_EQ(w->Btn_Cancel->ModalResult(), mrCancel);
    EXPECT_EQ(w->Btn_OK->ModalResult(), mrNone);
    EXPECT_EQ(w->size(), QSize(766, 337));

    TAdvColumnGrid* g = w->sga;
    EXPECT_EQ(g->RowCount(), 64);
    EXPECT_EQ(g->ColCount(), 5) << "the delete column is hidden";
    EXPECT_EQ(g->NumHiddenColumns(), 1);
    EXPECT_TRUE(g->IsHiddenColumn(4));
    const char* headers[] = {"N", "ID Device", "N Byte IN", "N Byte OUT", "Delete", "Mnemonic"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g->Columns()[c]->Header(), QString::fromLatin1(headers[c]));
    EXPECT_EQ(g->Cells(5, 0), QStringLiteral("Mnemonic"));
    const int widths[] = {40, 90, 90, 90, 50, 430};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g->Columns()[c]->Width(), widths[c]) << c;
    EXPECT_EQ(g->Columns()[4]->Editor(), edDataCheckBox);
    EXPECT_EQ(g->Columns()[1]->Color(), TColor(0xFEFAE0));
    EXPECT_EQ(g->Columns()[2]->Color(), TColor(0xA8FFA8));
}

// The table shows the window's font, Verdana 8 (11 pixels): its cells and, in bold, its headers.
TEST_F(SlaveList, TheTableShowsTheWindowsFont)
{
    TAdvColumnGrid* g = w->sga;
    EXPECT_TRUE(g->ParentFont());
    EXPECT_EQ(g->Font().Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(g->Font().Height(), -11);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g->Columns()[c]->Font().Name(), QStringLiteral("Verdana")) << c;
        EXPECT_EQ(g->Columns()[c]->Font().Height(), -11) << c;
        EXPECT_EQ(g->Columns()[c]->HeaderFont().Name(), QStringLiteral("Verdana")) << c;
        EXPECT_TRUE(g->Columns()[c]->HeaderFont().Style().Contains(fsBold)) << c;
    }
    EXPECT_EQ(g->FixedFont().Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(g->ActiveCellFont().Name(), QStringLiteral("Verdana"));
}

// The grid runs with the find bar's texts and font its form stores.
TEST_F(SlaveList, TheFindBarHasTheTextsTheFormStores)
{
    const TSearchFooter& f = w->sga->SearchFooter();
    const std::pair<QString, QString> texts[] = {
        {f.FindNextCaption(), QStringLiteral("Find &next")},
        {f.FindPrevCaption(), QStringLiteral("Find &previous")},
        {f.MatchCaseCaption(), QStringLiteral("Match case")},
        {f.HighLightCaption(), QStringLiteral("Highlight")},
        {f.HintClose(), QStringLiteral("Close")},
        {f.HintFindNext(), QStringLiteral("Find next occurrence")},
        {f.HintFindPrev(), QStringLiteral("Find previous occurrence")},
        {f.HintHighlight(), QStringLiteral("Highlight occurrences")},
    };
    for (const auto& [got, want] : texts) EXPECT_EQ(got, want);
    EXPECT_EQ(f.Font().Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.Font().Height(), -11);
}

// Header hints by shown column, as resting the mouse shows them: the hidden column's text 523 is never used,
// and data cells have none.
TEST_F(SlaveList, HeaderHintsFollowTheShownColumns)
{
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        EXPECT_TRUE(f->sga->ShowHint());
        auto hintAt = [&](int c, int r) {
            const TRect R = f->sga->CellRect(c, r);
            const QPoint p(R.Left + 3, R.Top + 3);
            QHelpEvent e(QEvent::ToolTip, p, f->sga->mapToGlobal(p));
            QCoreApplication::sendEvent(f->sga, &e);
            const THTMLHintWindow* w = f->sga->HintWindow();
            return w && w->isVisible() ? w->Caption() : QString();
        };
        const QString expected[] = {QString(), Lang_Str[520], Lang_Str[521], Lang_Str[522], Lang_Str[524]};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(hintAt(c, 0), expected[c]) << c;
            EXPECT_EQ(hintAt(c, 2), QString()) << c;
        }
        f->sga->CancelHint();
        f->hide();
        return mrCancel;
    });
}

// Every language change widens the mnemonic column again by the hidden column's width.
TEST_F(SlaveList, EachLanguageChangeWidensTheMnemonic)
{
    Lang_Str.Put(513, QStringLiteral("Kennung"));
    for (int i = 0; i < 3; ++i) FDazeduzidoRaziVuzu->Change_Language();
    EXPECT_EQ(w->sga->Columns()[5]->Width(), 380 + 4 * 50);
    EXPECT_EQ(w->sga->Columns()[5]->Header(), QStringLiteral("Kennung"));
    EXPECT_EQ(w->Hint_DN_Net.size(), 4);
    EXPECT_EQ(w->sga->ColCount(), 5);
}

// Twelve slaves in the window, rendered to screens/slave_list.png; the shown columns end at the window's edge.
TEST_F(SlaveList, ScreenWithADozenSlaves)
{
    QByteArray x = "<DNET_Net>";
    const char* names[] = {"Main drive",  "Conveyor A", "Conveyor B", "Photo eyes", "Valve island", "Robot I/O",
                           "HMI panel",  "Scale",      "Barcode",    "Safety relay", "Pump skid", "Spare"};
    for (int i = 0; i < 12; ++i)
        x += QStringLiteral("<row ID=\"%1\" NB_IN=\"%2\" NB_OUT=\"%3\" Mnemonic=\"%4\"/>")
                 .arg(2 * i + 1)
                 .arg(4 * (i % 5) + 2)
                 .arg(8 * (i % 3) + 4)
                 .arg(QString::fromLatin1(names[i]))
                 .toUtf8();
    testsupport::WriteAll(File_DNET_Net, x + "</DNET_Net>");
    run([&](TFDeviceNetNetwork* f) {
        ShowOnScreen(f);
        f->sga->SetCol(1);
        f->sga->SetRow(3);
        const QImage img(testsupport::RenderToPng(f, QStringLiteral("slave_list")));
        EXPECT_FALSE(img.isNull());
        // The grid sits between the title and the button panel.
        EXPECT_EQ(f->sga->geometry(), QRect(0, 69, 766, 228));
        EXPECT_EQ(f->P_Button->geometry(), QRect(0, 297, 766, 40));
        // The hidden column takes no room: the mnemonic follows the OUT column directly.
        EXPECT_EQ(f->sga->CellRect(4, 1).Left, f->sga->CellRect(3, 1).Right) << "cells edge to edge";
        f->hide();
        return mrCancel;
    });
}
