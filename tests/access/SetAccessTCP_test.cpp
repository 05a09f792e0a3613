// The Modbus TCP master rule tables: the files the window loads and writes (golden folders), its checks in
// order with their texts and limits, damaged and oversized files, its two row buttons, texts and look.
#include "access/AccessWindowSupport.h"

#include <QFile>
#include <QImage>

using accesstest::applyEdits;

namespace {
const char* kFile = "ModbusTCPM_SetAccess.xml";

// A sound row of each table, columns 1 on.
const QStringList kReadRow{"192.168.1.125", "502", "1", "Holding Register", "0", "10", "1000", "3", "0", "",
                           "N", "Little", "None", "N", "N", "N", "Temps"};
const QStringList kWriteRow{"192.168.1.125", "502", "1", "Holding Register", "0", "10", "1000", "N", "3", "0", "",
                            "N", "Little", "None", "N", "N", "N", "Sets"};

void putRow(TAdvColumnGrid* g, int r, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) g->SetCells(c + 1, r, cells[c]);
}
}  // namespace

class TcpMaster : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
    }
    QString projectDir() const { return ProjectDir(QStringLiteral("P1")); }
    // Opens the window as the program does (modally); `user` acts in it and returns its modal result.
    // Answers are the message boxes expected, in order; the messages seen are returned.
    QStringList run(const std::function<int(TFSetAccessTCP*)>& user, const QList<int>& answers = {})
    {
        return RunModal(FSetAccessTCP, [] { FSetAccessTCP->ShowModal(); }, user, answers);
    }
    static int pressOk(TFSetAccessTCP* f)
    {
        f->Btn_OK->Click();
        return f->ModalResult() == mrOk ? int(mrOk) : int(mrCancel);
    }
};

// ---- Golden folders: input file, edits, the file OK writes -------------------------------------------

struct TcpGoldenCase {
    const char* name;
    int warnings;  // message boxes answered while the window opens
};

class TcpMasterGolden : public TcpMaster, public ::testing::WithParamInterface<TcpGoldenCase> {};

TEST_P(TcpMasterGolden, OkWritesTheExpectedFile)
{
    const QString dir = testsupport::Fixture(QStringLiteral("access/tcp_master/") + QString::fromLatin1(GetParam().name));
    const QString input = dir + QLatin1Char('/') + QString::fromLatin1(kFile);
    if (QFile::exists(input)) testsupport::WriteAll(File_ModbusTCPM_SetAccess, testsupport::ReadAll(input));
    QList<int> answers;
    for (int i = 0; i < GetParam().warnings; ++i) answers << mrOk;
    const QStringList seen = run(
        [&](TFSetAccessTCP* f) {
            applyEdits(f, dir + QStringLiteral("/edits.txt"));
            return pressOk(f);
        },
        answers);
    for (const QString& m : seen) EXPECT_TRUE(m.startsWith(QStringLiteral("warning: The file "))) << m.toStdString();
    EXPECT_EQ(FSetAccessTCP->ModalResult(), mrOk);
    EXPECT_EQ(testsupport::ReadAll(File_ModbusTCPM_SetAccess).toStdString(),
              testsupport::ReadAll(dir + QStringLiteral("/expected.xml")).toStdString());
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(kFile)});
}

INSTANTIATE_TEST_SUITE_P(Cases, TcpMasterGolden,
                         ::testing::Values(TcpGoldenCase{"written_by_the_program", 0}, TcpGoldenCase{"missing_optional_values", 0},
                                           TcpGoldenCase{"missing_required_value", 1}, TcpGoldenCase{"typed_rows", 0}),
                         [](const ::testing::TestParamInfo<TcpGoldenCase>& i) { return std::string(i.param.name); });

// Optional attributes read as their defaults, shown in the cells before anything is saved.
TEST_F(TcpMaster, MissingOptionalValuesShowTheirDefaults)
{
    testsupport::WriteAll(File_ModbusTCPM_SetAccess, testsupport::ReadAll(testsupport::Fixture(
                                                         QStringLiteral("access/tcp_master/missing_optional_values/") + QString::fromLatin1(kFile))));
    run([](TFSetAccessTCP* f) {
        const struct {
            TAdvColumnGrid* g;
            int col;
            const char* shown;
        } cells[] = {{f->ACG_Modbus_Read, 2, "502"},   {f->ACG_Modbus_Read, 11, "N"},  {f->ACG_Modbus_Read, 12, "Little"},
                     {f->ACG_Modbus_Read, 13, "None"}, {f->ACG_Modbus_Read, 14, "N"},  {f->ACG_Modbus_Read, 15, "N"},
                     {f->ACG_Modbus_Read, 16, "N"},    {f->ACG_Modbus_Write, 12, "N"}, {f->ACG_Modbus_Write, 17, "N"}};
        for (const auto& c : cells) EXPECT_EQ(c.g->Cells(c.col, 1), QString::fromLatin1(c.shown)) << c.g->objectName().toStdString() << " " << c.col;
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(17, 2), QStringLiteral("Pumps"));
        return int(mrCancel);
    });
}

// A group with more rows than the table: the first 2000 are shown, one warning says the rest is not kept.
TEST_F(TcpMaster, RowsBeyondTheTableAreDroppedWithAWarning)
{
    QByteArray xml = "<BACnet_to_Modbus><Modbus_Read>";
    for (int i = 1; i <= TFSetAccessTCP::Data_Rows + 3; ++i)
        xml += "<row IP_Address=\"10.0.0.1\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"" + QByteArray::number(i) +
               "\" NPoint=\"1\" PollTime=\"10\" MaxError=\"0\" Position=\"0\" Bit=\"\" Mnemonic=\"\"/>";
    xml += "</Modbus_Read><Modbus_Write/></BACnet_to_Modbus>";
    testsupport::WriteAll(File_ModbusTCPM_SetAccess, xml);
    const QStringList seen = run([](TFSetAccessTCP* f) {
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(5, TFSetAccessTCP::Data_Rows), QString::number(TFSetAccessTCP::Data_Rows));
        return pressOk(f);
    }, {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("group Modbus_Read holds 3 more row(s) than the 2000 rows"))) << seen[0].toStdString();
    const QByteArray saved = testsupport::ReadAll(File_ModbusTCPM_SetAccess);
    EXPECT_EQ(saved.count("<row "), TFSetAccessTCP::Data_Rows);
    EXPECT_TRUE(saved.contains("Address=\"2000\"") && !saved.contains("Address=\"2001\""));
}

// ---- Damaged files ---------------------------------------------------------------------------------

// A file that is no XML: an error box, empty tables, the file untouched on Cancel and replaced only by OK.
TEST_F(TcpMaster, AMalformedFileIsReportedAndKeptUntilOk)
{
    for (const QByteArray& bad : {QByteArray("<BACnet_to_Modbus><Modbus_Read><row IP_Address=\"1"), QByteArray("\x00\x01\xFF", 3), QByteArray()}) {
        testsupport::WriteAll(File_ModbusTCPM_SetAccess, bad);
        const QStringList seen = run([](TFSetAccessTCP* f) {
            EXPECT_EQ(f->ACG_Modbus_Read->Cells(1, 1), QString());
            return int(mrCancel);
        }, {mrOk});
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The file "))) << seen[0].toStdString();
        EXPECT_EQ(testsupport::ReadAll(File_ModbusTCPM_SetAccess), bad);
    }
    // OK asks before it replaces the file it could not read: No keeps the file and the window open.
    const QStringList asked = run([](TFSetAccessTCP* f) {
        f->Btn_OK->Click();
        EXPECT_EQ(f->ModalResult(), mrNone);
        return pressOk(f);
    }, {mrOk, mrNo, mrYes});
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[1], asked[2]);
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("warning: The file "))) << asked[1].toStdString();
    EXPECT_TRUE(asked[1].contains(QStringLiteral("could not be read when the window opened"))) << asked[1].toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_ModbusTCPM_SetAccess),
              QByteArray("<BACnet_to_Modbus>\n  <Modbus_Read />\n  <Modbus_Write />\n</BACnet_to_Modbus>\n<!--SW_VERSION = 2.001-->\n"));
    // A file that was read is replaced without a question.
    EXPECT_TRUE(run(pressOk).isEmpty());
}

// ---- Large tables --------------------------------------------------------------------------------------

// Both tables full (2,000 + 2,000 rules make a file of over 1 MiB): the file is written, the next opening
// shows every row without a word, and OK then writes the same file again.
TEST_F(TcpMaster, FullTablesAreReadBackWhole)
{
    run([](TFSetAccessTCP* f) {
        for (int r = 1; r <= TFSetAccessTCP::Data_Rows; ++r) {
            QStringList read = kReadRow, write = kWriteRow;
            read[4] = write[4] = QString::number(r);
            read[16] = QStringLiteral("Temperature of hall %1").arg(r);
            write[17] = QStringLiteral("Set point of hall %1").arg(r);
            putRow(f->ACG_Modbus_Read, r, read);
            putRow(f->ACG_Modbus_Write, r, write);
        }
        return pressOk(f);
    });
    ASSERT_EQ(FSetAccessTCP->ModalResult(), mrOk);
    const QByteArray first = testsupport::ReadAll(File_ModbusTCPM_SetAccess);
    EXPECT_GT(first.size(), 1024 * 1024);
    EXPECT_EQ(first.count("<row "), 2 * TFSetAccessTCP::Data_Rows);
    const QStringList seen = run([](TFSetAccessTCP* f) {
        const int last = TFSetAccessTCP::Data_Rows;
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(17, last), QStringLiteral("Temperature of hall %1").arg(last));
        EXPECT_EQ(f->ACG_Modbus_Write->Cells(18, last), QStringLiteral("Set point of hall %1").arg(last));
        return pressOk(f);
    });
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_ModbusTCPM_SetAccess), first);
}

// The window never writes a file larger than it reads: such tables are refused with an error, the window
// stays open and the previous file is kept.
TEST_F(TcpMaster, AFileLargerThanTheWindowReadsIsNotWritten)
{
    const QByteArray before = testsupport::ReadAll(testsupport::Fixture(QStringLiteral("access/tcp_master/written_by_the_program/") + QString::fromLatin1(kFile)));
    testsupport::WriteAll(File_ModbusTCPM_SetAccess, before);
    const qint64 limit = accessFileLimit(fileShapeOf(FSetAccessTCP->Spec()));
    const QStringList seen = run([&](TFSetAccessTCP* f) {
        const int rows = 100;
        for (int r = 1; r <= rows; ++r) {
            QStringList read = kReadRow;
            read[16] = QString(static_cast<qsizetype>(limit / rows), QLatin1Char('m'));
            putRow(f->ACG_Modbus_Read, r, read);
        }
        f->Btn_OK->Click();
        EXPECT_EQ(f->ModalResult(), mrNone) << "the window stays open";
        return int(mrCancel);
    }, {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The table could not be saved; the previous file is unchanged."))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("bytes it may hold to be read again"))) << seen[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_ModbusTCPM_SetAccess), before);
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(kFile)});
}

// ---- The checks --------------------------------------------------------------------------------------

struct TcpCheckCase {
    const char* name;
    int table;                                     // 0 read, 1 write
    std::vector<std::pair<int, const char*>> set;  // cells of row 2 changed from the sound row
    const char* message;                           // after "Error row 2", empty when the tables pass
};

class TcpMasterCheck : public TcpMaster, public ::testing::WithParamInterface<TcpCheckCase> {};

// Row 1 is sound, row 2 is the sound row with the case's changes: the first failing rule gives its text and
// nothing is written; a passing case writes the file and closes the window.
TEST_P(TcpMasterCheck, FirstFailingRuleGivesItsTextAndNothingIsWritten)
{
    const TcpCheckCase& c = GetParam();
    const QByteArray before = "<BACnet_to_Modbus/>";
    testsupport::WriteAll(File_ModbusTCPM_SetAccess, before);
    const bool fails = *c.message != 0;
    QList<int> answers{mrOk};  // the missing groups
    if (fails) answers << mrOk;
    const QStringList seen = run(
        [&](TFSetAccessTCP* f) {
            TAdvColumnGrid* g = f->Grid(c.table);
            for (int r = 1; r <= 2; ++r) putRow(g, r, c.table == 0 ? kReadRow : kWriteRow);
            for (const auto& [col, text] : c.set) g->SetCells(col, 2, QString::fromUtf8(text));
            const int result = pressOk(f);
            EXPECT_EQ(g->Cells(1, 2), c.set.empty() || c.set[0].first != 1 ? (c.table == 0 ? kReadRow : kWriteRow)[0]
                                                                             : QString::fromUtf8(c.set[0].second))
                << "the tables stay as they are";
            return result;
        },
        answers);
    if (fails) {
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[1], QStringLiteral("error: Error row 2") + QString::fromUtf8(c.message));
        EXPECT_EQ(testsupport::ReadAll(File_ModbusTCPM_SetAccess), before);
        EXPECT_NE(FSetAccessTCP->ModalResult(), mrOk);
    } else {
        EXPECT_EQ(seen.size(), 1);
        EXPECT_EQ(FSetAccessTCP->ModalResult(), mrOk);
        EXPECT_EQ(testsupport::ReadAll(File_ModbusTCPM_SetAccess).count("<row "), 2);
    }
}

#define R "!! [Modbus Read] "
#define W "!! [Modbus Write] "
INSTANTIATE_TEST_SUITE_P(
    Rules, TcpMasterCheck,
    ::testing::Values(
        TcpCheckCase{"sound_rows", 0, {}, ""}, TcpCheckCase{"sound_write_rows", 1, {}, ""},
        // Addresses: each part read as a cell number, so leading blanks and zeros, signs and hexadecimal pass.
        TcpCheckCase{"ip_hex_octet_passes", 0, {{1, "0x0A.1.1.1"}}, ""},
        TcpCheckCase{"ip_signed_octet_passes", 0, {{1, "+1.1.1.1"}}, ""},
        TcpCheckCase{"ip_leading_blank_passes", 1, {{1, " 10.0.0.1"}}, ""},
        TcpCheckCase{"ip_leading_zeros_pass", 0, {{1, "0010.0.0.1"}}, ""},
        TcpCheckCase{"ip_trailing_blank", 0, {{1, "10.0.0.1 "}}, R "Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        TcpCheckCase{"ip_five_parts", 1, {{1, "10.0.0.1.1"}}, W "Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        TcpCheckCase{"ip_octet_256", 1, {{1, "10.0.0.256"}}, W "Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        TcpCheckCase{"ip_three_parts", 1, {{1, "10.0.1"}}, W "Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        // Ranges, in order: the first failing one is named.
        TcpCheckCase{"port_over", 0, {{2, "65536"}, {3, "256"}}, R "Port must be between 0 and 65535"},
        TcpCheckCase{"port_zero_passes", 1, {{2, "0"}}, ""},
        TcpCheckCase{"slave_id_over", 0, {{3, "256"}}, R "Slave ID must be between 0 and 255"},
        TcpCheckCase{"slave_id_write", 1, {{3, "-1"}}, W "Slave ID must be between 0 and 255"},
        TcpCheckCase{"type_empty", 0, {{4, ""}, {5, "x"}}, R "Type must be Coil Status or Input Status or Holding Register or Input Register"},
        // Only an empty Type is refused: blanks are a Type, of a register row, and the next rule speaks.
        TcpCheckCase{"type_blanks_are_not_empty", 0, {{4, "  "}, {5, "x"}}, R "Address must be between 0 and 65535"},
        TcpCheckCase{"write_type_blanks_pass", 1, {{4, " "}}, ""},
        TcpCheckCase{"type_empty_write", 1, {{4, ""}}, W "Type must be Coil Status or Holding Register"},
        TcpCheckCase{"address_over", 0, {{5, "65536"}}, R "Address must be between 0 and 65535"},
        TcpCheckCase{"address_write", 1, {{5, "abc"}}, W "Address must be between 0 and 65535"},
        // NPoint: the limit follows the row's kind and ends the message.
        TcpCheckCase{"coil_2000_passes", 0, {{4, "Coil Status"}, {6, "2000"}, {10, "0"}, {9, "0"}}, ""},
        TcpCheckCase{"coil_2001", 0, {{4, " coil status "}, {6, "2001"}, {10, "0"}}, R "NPoint must be between 1 and 2000"},
        TcpCheckCase{"register_126", 0, {{6, "126"}}, R "NPoint must be between 1 and 125"},
        TcpCheckCase{"npoint_zero", 0, {{6, "0"}}, R "NPoint must be between 1 and 125"},
        TcpCheckCase{"write_coil_1968_passes", 1, {{4, "Coil Status"}, {6, "1968"}, {11, "0"}, {10, "0"}}, ""},
        TcpCheckCase{"write_coil_1969", 1, {{4, "Coil Status"}, {6, "1969"}, {11, "0"}}, W "NPoint must be between 1 and 1968"},
        TcpCheckCase{"write_register_124", 1, {{6, "124"}}, W "NPoint must be between 1 and 123"},
        TcpCheckCase{"write_input_status_is_a_register_row", 1, {{4, "Input Status"}, {6, "124"}}, W "NPoint must be between 1 and 123"},
        // Poll time: 0 only in the write table.
        TcpCheckCase{"poll_zero_read", 0, {{7, "0"}}, R "Poll Time must be between 1 and 100000000"},
        TcpCheckCase{"poll_zero_write_passes", 1, {{7, "0"}}, ""},
        TcpCheckCase{"poll_over_write", 1, {{7, "100000001"}}, W "Poll Time must be between 0 and 100000000"},
        TcpCheckCase{"max_error_read", 0, {{8, "-1"}}, R "Max Error must be between 0 and 100000000"},
        TcpCheckCase{"max_error_write_skips_on_change", 1, {{8, "garbage"}, {9, "100000001"}}, W "Max Error must be between 0 and 100000000"},
        // Positions and the end byte.
        TcpCheckCase{"position_455", 0, {{9, "455"}}, R "Position must be between 0 and 454"},
        TcpCheckCase{"position_write", 1, {{10, "-2"}}, W "Position must be between 0 and 454"},
        TcpCheckCase{"register_end_453_passes", 0, {{9, "450"}, {6, "2"}}, ""},
        TcpCheckCase{"register_end_455", 0, {{9, "450"}, {6, "3"}}, R "Too many bytes to save starting from the Position indicate"},
        TcpCheckCase{"bits_end_454_passes", 0, {{4, "Input Status"}, {9, "454"}, {6, "8"}, {10, "0"}}, ""},
        TcpCheckCase{"bits_end_455", 0, {{4, "Input Status"}, {9, "454"}, {6, "8"}, {10, "1"}}, R "Too many bytes to save starting from the Position indicate"},
        TcpCheckCase{"write_register_end", 1, {{10, "450"}, {6, "3"}}, W "Too many bytes to read starting from the Position indicate"},
        // Start bit: asked only of bit rows, and then within 0..7.
        TcpCheckCase{"register_without_bit_passes", 0, {{10, ""}}, ""},
        TcpCheckCase{"bit_row_without_bit", 0, {{4, "Coil Status"}, {10, ""}}, R "Bit must be between 0 and 7"},
        TcpCheckCase{"bit_row_bit_8", 0, {{4, "Coil Status"}, {10, "8"}}, R "Bit must be between 0 and 7"},
        TcpCheckCase{"bit_row_bit_text", 0, {{4, "Input Status"}, {10, "abc"}}, R "Bit must be between 0 and 7"},
        TcpCheckCase{"write_bit_row_without_bit", 1, {{4, "Coil Status"}, {11, " "}}, W "Bit must be between 0 and 7"},
        TcpCheckCase{"write_bit_7_passes", 1, {{4, "Coil Status"}, {11, "7"}}, ""},
        // Float conversion asks for the byte order, then the operation.
        TcpCheckCase{"float_y_without_endian", 0, {{11, "y"}, {12, " "}, {13, ""}}, R "Endian must be Little or Big"},
        TcpCheckCase{"float_y_without_operation", 0, {{11, " Y "}, {13, ""}}, R "Operation must be selected"},
        TcpCheckCase{"float_n_needs_neither", 0, {{11, "N"}, {12, ""}, {13, ""}}, ""},
        TcpCheckCase{"write_float_without_endian", 1, {{12, "Y"}, {13, ""}}, W "Endian must be Little or Big"},
        TcpCheckCase{"write_float_without_operation", 1, {{12, "Y"}, {14, ""}}, W "Operation must be selected"}),
    [](const ::testing::TestParamInfo<TcpCheckCase>& i) { return std::string(i.param.name); });
#undef R
#undef W

// The write table's Position and end byte are measured against the IN area's size, whatever the OUT
// area's size says.
TEST_F(TcpMaster, WritePositionsAreMeasuredAgainstTheInArea)
{
    const struct {
        int in, out;
        const char* position;
        const char* points;
        const char* message;  // empty: passes
    } cases[] = {{455, 100, "200", "10", ""},
                 {455, 100, "450", "2", ""},
                 {100, 455, "200", "10", "Position must be between 0 and 99"},
                 {100, 455, "90", "10", "Too many bytes to read starting from the Position indicate"}};
    for (const auto& c : cases) {
        const QStringList seen = run(
            [&](TFSetAccessTCP* f) {
                f->NByte_IN = c.in;
                f->NByte_OUT = c.out;
                QStringList row = kWriteRow;
                row[9] = QString::fromLatin1(c.position);
                row[5] = QString::fromLatin1(c.points);
                putRow(f->ACG_Modbus_Write, 1, row);
                return pressOk(f);
            },
            *c.message ? QList<int>{mrOk} : QList<int>{});
        if (*c.message)
            EXPECT_EQ(seen, QStringList{QStringLiteral("error: Error row 1!! [Modbus Write] ") + QString::fromLatin1(c.message)}) << c.position;
        else
            EXPECT_TRUE(seen.isEmpty()) << c.position << " " << seen.join(QLatin1Char('\n')).toStdString();
    }
}

// The read table is checked before the write table, and a bad row after a blank address is neither checked
// nor saved.
TEST_F(TcpMaster, ReadTableFirstAndTheTableEndsAtABlankAddress)
{
    const QStringList seen = run([](TFSetAccessTCP* f) {
        putRow(f->ACG_Modbus_Read, 1, kReadRow);
        f->ACG_Modbus_Read->SetCells(2, 1, QStringLiteral("70000"));
        putRow(f->ACG_Modbus_Write, 1, QStringList{"bad"});
        return pressOk(f);
    }, {mrOk});
    EXPECT_EQ(seen, QStringList{QStringLiteral("error: Error row 1!! [Modbus Read] Port must be between 0 and 65535")});
    EXPECT_FALSE(QFile::exists(File_ModbusTCPM_SetAccess));
    run([](TFSetAccessTCP* f) {
        putRow(f->ACG_Modbus_Read, 1, kReadRow);
        putRow(f->ACG_Modbus_Read, 3, QStringList{"bad"});
        return pressOk(f);
    });
    const QByteArray saved = testsupport::ReadAll(File_ModbusTCPM_SetAccess);
    EXPECT_EQ(saved.count("<row "), 1);
    EXPECT_FALSE(saved.contains("bad"));
}

// ---- Row buttons, texts, look ------------------------------------------------------------------------

// Delete asks with the window's question and moves the rows below up on the active tab's grid; Insert
// empties the current row and asks nothing.
TEST_F(TcpMaster, RowButtonsActOnTheActiveTable)
{
    const QStringList seen = run([](TFSetAccessTCP* f) {
        f->PageControl1->SetActivePageIndex(1);
        TAdvColumnGrid* g = f->ACG_Modbus_Write;
        const int last = g->RowCount() - 1;
        for (int r = 1; r <= 3; ++r) g->SetCells(1, r, QStringLiteral("10.0.0.%1").arg(r));
        g->SetCells(18, last, QStringLiteral("last"));
        f->ACG_Modbus_Read->SetCells(1, 3, QStringLiteral("read"));
        g->SetRow(2);
        f->Btn_DelRow->Click();  // No
        EXPECT_EQ(g->Cells(1, 2), QStringLiteral("10.0.0.2"));
        f->Btn_DelRow->Click();  // Yes
        EXPECT_EQ(g->Cells(1, 2), QStringLiteral("10.0.0.3"));
        EXPECT_EQ(g->Cells(18, last - 1), QStringLiteral("last"));
        EXPECT_EQ(g->Cells(18, last), QString());
        EXPECT_EQ(g->Cells(0, 2), QStringLiteral("2"));
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(1, 3), QStringLiteral("read"));
        g->SetRow(1);
        f->Btn_InsRow->Click();
        EXPECT_EQ(g->Cells(1, 1), QString());
        EXPECT_EQ(g->Cells(1, 2), QStringLiteral("10.0.0.1"));
        EXPECT_EQ(g->Cells(1, 3), QStringLiteral("10.0.0.3"));
        return int(mrCancel);
    }, {mrNo, mrYes});
    const QString q = QStringLiteral("confirmation: Are you sure to delete the Row number 2");
    EXPECT_EQ(seen, (QStringList{q, q}));
}

// Delete and OK answer to the window's own handler names, and the buttons reach them.
TEST_F(TcpMaster, TheRowButtonsAndOkAnswerToTheirOwnNames)
{
    const QStringList seen = run(
        [&](TFSetAccessTCP* f) {
            TAdvColumnGrid* g = f->ACG_Modbus_Read;
            putRow(g, 1, kReadRow);
            putRow(g, 2, kReadRow);
            g->SetCells(2, 2, QStringLiteral("503"));
            g->SetRow(1);
            f->Btn_DelRow_Click(f->Btn_DelRow);
            EXPECT_EQ(g->Cells(2, 1), QStringLiteral("503")) << "row 2 moved up";
            EXPECT_EQ(g->Cells(1, 2), QString());
            f->bitbtn1Click(f->Btn_OK);
            return int(f->ModalResult());
        },
        {mrYes});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].endsWith(QStringLiteral("1"))) << seen[0].toStdString();
    EXPECT_EQ(FSetAccessTCP->ModalResult(), mrOk);
    EXPECT_TRUE(testsupport::ReadAll(File_ModbusTCPM_SetAccess).contains("Port=\"503\""));
}

TEST_F(TcpMaster, TextsLookAndColumns)
{
    TFSetAccessTCP* f = FSetAccessTCP;
    EXPECT_EQ(f->Caption(), QStringLiteral("Set Access"));
    EXPECT_EQ(f->L_SW_Desc->Caption(), QStringLiteral("Set Access Modbus TCP Master"));
    EXPECT_EQ(f->TS_Modbus_Read->Caption(), QStringLiteral("Modbus Read"));
    EXPECT_EQ(f->TS_Modbus_Write->Caption(), QStringLiteral("Modbus Write"));
    EXPECT_EQ(f->ClientWidth(), 1180);
    EXPECT_EQ(f->ClientHeight(), 337);
    const TLbButton* shown[] = {f->Btn_OK, f->Btn_Cancel, f->Btn_DelRow, f->Btn_InsRow};
    const char* captions[] = {"OK", "Cancel", "Delete Row", "Insert Row"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i]->Caption(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(shown[i]->Hint(), QString()) << captions[i];
        EXPECT_FALSE(shown[i]->isHidden());
    }
    EXPECT_TRUE(f->Btn_CopyRow->isHidden());
    EXPECT_TRUE(f->Btn_PasteRow->isHidden());
    const struct {
        TAdvColumnGrid* g;
        int cols;
        QStringList headers;  // a few columns, by index
        std::vector<int> at;
        std::vector<int> widths;
        std::vector<TEditorType> editors;
    } tables[] = {{f->ACG_Modbus_Read, 18, {"N", "Slave IP Address", "Max Error", "Start Bit", "Swap", "Mnemonic"}, {0, 1, 8, 10, 16, 17},
                   {40, 105, 64, 60, 63, 113}, {edNormal, edNormal, edNormal, edComboList, edDataCheckBox, edNormal}},
                  {f->ACG_Modbus_Write, 19, {"N", "On Change", "Max Error", "Position", "Swap", "Mnemonic"}, {0, 8, 9, 10, 17, 18},
                   {40, 66, 62, 55, 40, 68}, {edNormal, edDataCheckBox, edNormal, edComboList, edDataCheckBox, edNormal}}};
    for (const auto& t : tables) {
        EXPECT_EQ(t.g->ColCount(), t.cols);
        EXPECT_EQ(t.g->RowCount(), TFSetAccessTCP::Data_Rows + 1);
        for (size_t i = 0; i < t.at.size(); ++i) {
            const auto* col = t.g->Columns()[t.at[i]];
            // The headers are written into the cells of row 0, not into the column items.
            EXPECT_EQ(t.g->Cells(t.at[i], 0), t.headers[i]) << t.at[i];
            EXPECT_EQ(col->Header(), QString()) << t.at[i];
            EXPECT_EQ(col->Width(), t.widths[i]) << t.at[i];
            EXPECT_EQ(col->Editor(), t.editors[i]) << t.at[i];
        }
        EXPECT_FALSE(t.g->OnGridHint) << "no header hints";
        EXPECT_FALSE(t.g->OnKeyPress) << "no Enter handler";
    }
    EXPECT_EQ(f->ACG_Modbus_Read->Columns()[4]->ComboItems().Count(), 4);
    EXPECT_EQ(f->ACG_Modbus_Write->Columns()[4]->ComboItems().Count(), 2);
    // The Position lists are filled by the opening, from the byte areas' sizes.
    EXPECT_EQ(f->ACG_Modbus_Read->Columns()[9]->ComboItems().Count(), 0);
    EXPECT_EQ(f->ACG_Modbus_Write->Columns()[10]->ComboItems().Count(), 0);
    EXPECT_EQ(f->ACG_Modbus_Read->Columns()[7]->Color(), TColor(11075496));
    EXPECT_EQ(f->ACG_Modbus_Read->Columns()[16]->Color(), TColor(11589887));

    // Created at start-up with no button to open it, it is relabelled by a language change all the same.
    Lang_Str.Put(1401, QStringLiteral("Regole Modbus TCP"));
    Lang_Str.Put(1471, QStringLiteral("Scambio"));
    for (const auto& apply : Windows_With_Texts()) apply();
    EXPECT_EQ(f->L_SW_Desc->Caption(), QStringLiteral("Regole Modbus TCP"));
    EXPECT_EQ(f->ACG_Modbus_Read->Cells(16, 0), QStringLiteral("Scambio"));
    EXPECT_EQ(f->ACG_Modbus_Read->Columns()[16]->Header(), QString());
}

// Both tables with realistic rows, rendered for a look.
TEST_F(TcpMaster, RendersWithRealisticRows)
{
    testsupport::WriteAll(File_ModbusTCPM_SetAccess, testsupport::ReadAll(testsupport::Fixture(
                                                         QStringLiteral("access/tcp_master/written_by_the_program/") + QString::fromLatin1(kFile))));
    run([](TFSetAccessTCP* f) {
        for (int t = 0; t < 2; ++t) {
            f->PageControl1->SetActivePageIndex(t);
            const QString png = testsupport::RenderToPng(f, QStringLiteral("access_tcp_master_%1").arg(t));
            EXPECT_FALSE(QImage(png).isNull());
        }
        return int(mrCancel);
    });
}

// ---- Number choices: every position of the byte area (made at every opening) and every bit ----

TEST_F(TcpMaster, PositionAndBitChoicesAreEveryNumberTheRulesAccept)
{
    struct NumberChoices {
        int table, column, count;
    };
    const NumberChoices cases[] = {{0, 9, TFSetAccessTCP::Byte_Area}, {0, 10, 8}, {1, 10, TFSetAccessTCP::Byte_Area}, {1, 11, 8}};
    // A Position list changed since is made again by the next opening.
    run([&](TFSetAccessTCP* f) {
        for (TAdvColumnGrid* g : {f->ACG_Modbus_Read.get(), f->ACG_Modbus_Write.get()}) g->Columns()[g == f->ACG_Modbus_Read ? 9 : 10]->ComboItems().Clear();
        return int(mrCancel);
    });
    run([&](TFSetAccessTCP* f) {
        for (const NumberChoices& c : cases) {
            const TStringList& items = f->Grid(c.table)->Columns()[c.column]->ComboItems();
            EXPECT_EQ(items.Count(), c.count) << c.table << "/" << c.column;
            int firstWrong = -1;
            for (int i = 0; i < items.Count() && firstWrong < 0; ++i)
                if (items[i] != QString::number(i)) firstWrong = i;
            EXPECT_EQ(firstWrong, -1) << c.table << "/" << c.column;
        }
        return int(mrCancel);
    });
}
