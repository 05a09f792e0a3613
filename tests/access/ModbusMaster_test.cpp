// The Modbus master rule tables: the files they load, import and write (golden folders), the check with its
// enable column and row-dependent limits, the row buttons over the hidden Topic column, clicks, hints, texts
// and look. No button opens the window, so the tests show it as the program would.
#include "access/AccessWindowSupport.h"

#include <QFile>
#include <QImage>

using accesstest::applyEdits;
using accesstest::filesOf;

namespace {
// Ends with a slash, so a case name or a folder name can be appended directly, as in kFolder +
// "no_file/expected.xml".
const QString kFolder = QStringLiteral("access/modbus_master/");
}  // namespace

// Common ground of the tests: each one starts in project P1, and the window is the global
// FSetAccess. Its own file is at File_ModbusM_SetAccess, the older one at sdoFile().
class ModbusMaster : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartInProject(QStringLiteral("P1"));
    }
    QString projectDir() const { return ProjectDir(QStringLiteral("P1")); }
    // The older file that the window imports from when the project has no file of its own. It lies
    // in the project folder, next to the file OK writes.
    QString sdoFile() const { return QDir(projectDir()).filePath(QStringLiteral("sdo.xml")); }
    // Shows the window as the program would; see RunModal.
    QStringList run(const std::function<int(TFSetAccess*)>& user, const QList<int>& answers = {})
    {
        // The callback acts as the user while ShowModal runs, and the value it returns closes the
        // window. The answers are given to the message boxes in the order these appear. The result
        // lists the boxes' texts, each led by its kind, such as "error: " or "confirmation: ".
        return RunModal<TFSetAccess>(FSetAccess, [] { FSetAccess->ShowModal(); }, user, answers);
    }
    // Clicks OK and returns a value that ends the modal run either way. When the check refuses,
    // ModalResult stays mrNone and the window would stay open, so that case becomes mrCancel. A
    // test can therefore tell a refused OK by the window's final ModalResult.
    static int pressOk(TAccessTableForm* f)
    {
        f->Btn_OK->Click();
        return f->ModalResult() == mrOk ? int(mrOk) : int(mrCancel);
    }
    // Copies one file of a golden folder to any path, so a test can reuse a golden case's input
    // without running the whole case.
    void put(const QString& fixture, const QString& file, const QString& path)
    {
        testsupport::WriteAll(path, testsupport::ReadAll(testsupport::Fixture(kFolder + fixture + QLatin1Char('/') + file)));
    }
    // What OK writes for untouched tables. It is the golden result of the no_file case, so a
    // change of the written format needs only that one fixture updated for the tests that compare
    // with it.
    static QByteArray emptyTables() { return testsupport::ReadAll(testsupport::Fixture(kFolder + QStringLiteral("no_file/expected.xml"))); }
};

// ---- Golden folders: own file and/or older sdo.xml, edits, the file OK writes -------------------------

struct MasterGoldenCase {
    // Serves both as the fixture folder's name and as the test's name, so it must be unique and
    // hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int warnings;  // message boxes answered while the window opens
};

// One golden folder per parameter. The fixture's set-up runs anew for each, so no case sees the
// files another case wrote.
class ModbusMasterGolden : public ModbusMaster, public ::testing::WithParamInterface<MasterGoldenCase> {};

TEST_P(ModbusMasterGolden, OkWritesTheExpectedFile)
{
    const QString dir = testsupport::Fixture(kFolder + QString::fromLatin1(GetParam().name));
    QStringList inputs;
    // Copies just the inputs that the folder holds. Which of the two files exist decides what the
    // case covers: an import from sdo.xml, a load of the own file, or both present together.
    for (const QString& name : {QStringLiteral("ModbusM_SetAccess.xml"), QStringLiteral("sdo.xml")}) {
        if (!QFile::exists(dir + QLatin1Char('/') + name)) continue;
        testsupport::WriteAll(QDir(projectDir()).filePath(name), testsupport::ReadAll(dir + QLatin1Char('/') + name));
        inputs << name;
    }
    // Taken before the window opens, to compare with the bytes after OK. For a case without
    // sdo.xml, the file list at the end shows that none was created.
    const QByteArray sdoBefore = testsupport::ReadAll(sdoFile());
    QList<int> answers;
    // One mrOk per expected box, so a case with 1 gets the list {mrOk} and a case with 0 an empty
    // one.
    for (int i = 0; i < GetParam().warnings; ++i) answers << mrOk;
    const QStringList seen = run(
        [&](TFSetAccess* f) {
            // The edits go in after the window has loaded its file, as typing would, so
            // expected.xml shows loaded and edited values together.
            applyEdits(f, dir + QStringLiteral("/edits.txt"));
            return pressOk(f);
        },
        answers);
    // Admits nothing but the warnings about a file. A refusal by the check starts with "error: "
    // and so fails here with its text shown.
    for (const QString& m : seen) EXPECT_TRUE(m.startsWith(QStringLiteral("warning: The file "))) << m.toStdString();
    // pressOk turns a refused OK into mrCancel, so mrOk here means the check passed and the window
    // accepted the rows.
    EXPECT_EQ(FSetAccess->ModalResult(), mrOk);
    // Compared as std::string rather than QByteArray, so that GoogleTest prints a readable
    // line-by-line difference when the files differ.
    EXPECT_EQ(testsupport::ReadAll(File_ModbusM_SetAccess).toStdString(),
              testsupport::ReadAll(dir + QStringLiteral("/expected.xml")).toStdString());
    // The imported file is never written.
    EXPECT_EQ(testsupport::ReadAll(sdoFile()), sdoBefore);
    // OK creates the own file even where the case had none, so it is added to the expected names;
    // if it was an input too, the duplicate goes. With sdo.xml alone as input, the list becomes
    // ModbusM_SetAccess.xml, sdo.xml. Comparing the whole folder also shows that saving left no
    // other file behind.
    inputs << QStringLiteral("ModbusM_SetAccess.xml");
    inputs.removeDuplicates();
    inputs.sort();
    EXPECT_EQ(filesOf(projectDir()), inputs);
}

// The number beside each folder is how many message boxes the opening shows. A new case needs its
// folder with edits.txt and expected.xml, and a line here.
INSTANTIATE_TEST_SUITE_P(Cases, ModbusMasterGolden,
                         ::testing::Values(MasterGoldenCase{"no_file", 0}, MasterGoldenCase{"typed_rows", 0}, MasterGoldenCase{"written_by_the_program", 0},
                                           MasterGoldenCase{"optional_attributes_missing", 0}, MasterGoldenCase{"required_values_missing", 1},
                                           MasterGoldenCase{"imported_older_sdo", 0}, MasterGoldenCase{"imported_byte_map_layout", 0},
                                           MasterGoldenCase{"own_file_wins_over_sdo", 0}, MasterGoldenCase{"more_than_512_rows", 1}),
                         [](const ::testing::TestParamInfo<MasterGoldenCase>& i) { return std::string(i.param.name); });

// ---- Opening -----------------------------------------------------------------------------------------

// A fresh table: numbered rows, every row enabled, Topic hidden, Position lists of the whole data array.
TEST_F(ModbusMaster, EmptyRowsAreEnabledAndTopicIsHidden)
{
    run([&](TFSetAccess* f) {
        for (TAdvColumnGrid* g : {static_cast<TAdvColumnGrid*>(f->ACG_Modbus_Read), static_cast<TAdvColumnGrid*>(f->ACG_Modbus_Write)}) {
            // The first, one middle and the last data row; row 0 is the header.
            for (int r : {1, 200, 512}) {
                EXPECT_EQ(g->Cells(0, r), QString::number(r));
                EXPECT_EQ(g->Cells(1, r), QStringLiteral("Y"));
                EXPECT_EQ(g->Cells(2, r), QString());
            }
        }
        EXPECT_TRUE(f->ACG_Modbus_Read->IsHiddenColumn(TFSetAccess::Topic_Col));
        EXPECT_FALSE(f->ACG_Modbus_Read->IsHiddenColumn(8));
        EXPECT_FALSE(f->ACG_Modbus_Read->IsHiddenColumn(9));
        // The count leaves out hidden columns: the read table has real columns 0 to 13, which
        // makes 14, less Topic. The write table hides nothing and counts all of its columns, 0 to
        // 14.
        EXPECT_EQ(f->ACG_Modbus_Read->ColCount(), 13);
        EXPECT_EQ(f->ACG_Modbus_Write->ColCount(), 15);
        EXPECT_EQ(f->NByte_IN, 1500);
        EXPECT_EQ(f->NByte_OUT, 1500);
        // One entry per data row, where -1 means that no topic is chosen. The vector counts from 0
        // and the rows from 1, so row r has entry r - 1.
        EXPECT_EQ(f->ComboItem_Topic, std::vector<int>(512, -1));
        // Column 10 is the write table's Position. Its choices are byte offsets, so 1500 bytes
        // give the items 0 to 1499.
        const TStringList& items = f->ACG_Modbus_Write->Columns()[10]->ComboItems();
        EXPECT_EQ(items.Count(), 1500);
        EXPECT_EQ(items[1499], QStringLiteral("1499"));
        EXPECT_EQ(f->PageControl1->ActivePageIndex(), 0);
        return int(mrCancel);
    });
}

// A saved topic index is taken into ComboItem_Topic; the cell shows the topic's name (none is known).
TEST_F(ModbusMaster, TopicIndexesAreReadIntoTheChoices)
{
    put(QStringLiteral("optional_attributes_missing"), QStringLiteral("ModbusM_SetAccess.xml"), File_ModbusM_SetAccess);
    run([&](TFSetAccess* f) {
        EXPECT_EQ(f->ComboItem_Topic[0], -1);
        // Entry 1 belongs to row 2. The saved index 2 is kept here although the topic list is
        // empty, which is why the cell checked next stays blank.
        EXPECT_EQ(f->ComboItem_Topic[1], 2);
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(TFSetAccess::Topic_Col, 2), QString());
        // Cells takes the real column number, so the Mnemonic is still at 13 while Topic, before
        // it, is hidden.
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(13, 2), QStringLiteral("topic index is not kept"));
        return int(mrCancel);
    });
}

// A damaged own file is reported, kept until OK, and the older file is not imported in its place.
TEST_F(ModbusMaster, AMalformedFileIsReportedAndNothingIsImported)
{
    // The older file is good and would fill the tables, so blank rows below prove that the damaged
    // own file stopped the import.
    put(QStringLiteral("imported_older_sdo"), QStringLiteral("sdo.xml"), sdoFile());
    // Cut off inside its first row, after the Slave ID has been given. A loader that kept what it
    // had read up to the break would show "1" in row 1.
    const QByteArray bad("<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\"");
    testsupport::WriteAll(File_ModbusM_SetAccess, bad);
    const QStringList seen = run(
        [&](TFSetAccess* f) {
            EXPECT_EQ(f->ACG_Modbus_Read->Cells(2, 1), QString());
            EXPECT_EQ(f->ACG_Modbus_Write->Cells(2, 1), QString());
            return int(mrCancel);
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The file "))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("unless you press OK"))) << seen[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(File_ModbusM_SetAccess), bad);
    // OK replaces the file it could not read only when the user agrees.
    run(pressOk, {mrOk, mrYes});
    EXPECT_EQ(testsupport::ReadAll(File_ModbusM_SetAccess).toStdString(), emptyTables().toStdString());
}

// Once OK has written the own file, the older file is no longer read.
TEST_F(ModbusMaster, AfterOkOnlyTheOwnFileIsRead)
{
    put(QStringLiteral("imported_older_sdo"), QStringLiteral("sdo.xml"), sdoFile());
    run([&](TFSetAccess* f) {
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(4, 1), QStringLiteral("100"));
        // With Enable at N the check passes over these two rows whatever they hold, yet they are
        // still saved: the N comes back at the next opening.
        f->ACG_Modbus_Read->SetCells(1, 1, QStringLiteral("N"));
        f->ACG_Modbus_Read->SetCells(1, 2, QStringLiteral("N"));
        // A blank Slave ID ends the table, so emptying it in row 1 drops the write rows from the
        // saved file. If the older file were imported again at the next opening, these rows would
        // reappear.
        f->ACG_Modbus_Write->SetCells(2, 1, QString());
        return pressOk(f);
    });
    run([&](TFSetAccess* f) {
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(1, 1), QStringLiteral("N"));
        EXPECT_EQ(f->ACG_Modbus_Write->Cells(2, 1), QString()) << "the write rows ended at the blank key and were not saved";
        EXPECT_EQ(f->ACG_Modbus_Write->Cells(14, 1), QString());
        return int(mrCancel);
    });
}

// An older file that cannot be read is reported; the tables stay empty and OK writes only the own file.
TEST_F(ModbusMaster, AMalformedOlderFileIsReportedAndLeftAlone)
{
    // Neither element is closed, so the file cannot be parsed, and there is no own file to take
    // its place.
    testsupport::WriteAll(sdoFile(), QByteArray("<Serial_to_DeviceNet><DeviceNet_IN>"));
    // One answer is enough: the report at opening. OK asks nothing more here, because the question
    // about replacing concerns a damaged own file and the project has none.
    const QStringList seen = run(pressOk, {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The file "))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("sdo.xml"))) << seen[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(sdoFile()), QByteArray("<Serial_to_DeviceNet><DeviceNet_IN>"));
    EXPECT_EQ(testsupport::ReadAll(File_ModbusM_SetAccess).toStdString(), emptyTables().toStdString());
}

// The older file is only read: a missing group, rows without a Slave ID and rows beyond the table are
// taken as they come, without a word; the file itself stays as it is.
TEST_F(ModbusMaster, TheOlderFileIsImportedWithoutWarnings)
{
    // Only the group for the read table is present. Its first row has a Mnemonic but no Slave ID,
    // to show that such a row keeps its place and does not end the import.
    QByteArray older = "<Serial_to_DeviceNet><DeviceNet_IN><row Type=\"Coil Status\" Mnemonic=\"no id\"/>";
    // Adds three rows more than the table has, on top of the one without an ID. The remainder
    // keeps the IDs within 1 to 247, starting again at 1 after 247.
    for (int r = 0; r < TFSetAccess::Data_Rows + 3; ++r) older += "<row Slave_ID=\"" + QByteArray::number(r % 247 + 1) + "\"/>";
    older += "</DeviceNet_IN></Serial_to_DeviceNet>";
    testsupport::WriteAll(sdoFile(), older);
    const QStringList seen = run([&](TFSetAccess* f) {
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(13, 1), QStringLiteral("no id"));
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(2, 2), QStringLiteral("1"));
        // The row without an ID takes row 1, so table row n holds the loop's r = n - 2. With 512
        // data rows the last one has r = 510, and 510 % 247 + 1 gives 17. The file's rows beyond
        // that are dropped.
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(2, TFSetAccess::Data_Rows), QString::number((TFSetAccess::Data_Rows - 2) % 247 + 1));
        EXPECT_EQ(f->ACG_Modbus_Write->Cells(2, 1), QString());
        return int(mrCancel);
    });
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(testsupport::ReadAll(sdoFile()), older);
}

// The Position lists are made at every opening from the arrays' sizes, whatever became of them since.
TEST_F(ModbusMaster, PositionListsAreMadeAtEveryOpening)
{
    // Checked before any opening, so the list's content further down can only come from the
    // opening itself.
    EXPECT_EQ(FSetAccess->ACG_Modbus_Read->Columns()[8]->ComboItems().Count(), 0) << "made by the opening";
    // The second pass opens the window on the lists that the first pass spoiled at its end. If the
    // opening merely appended, or filled only empty lists, the count or the first item would be
    // wrong.
    for (int pass = 0; pass < 2; ++pass)
        run([&](TFSetAccess* f) {
            for (auto [g, col] : {std::pair<TAdvColumnGrid*, int>{f->ACG_Modbus_Read, 8}, {f->ACG_Modbus_Write, 10}}) {
                // A reference to the grid's own list, not a copy, so that Clear and Add below
                // really change what the next opening finds.
                TStringList& items = g->Columns()[col]->ComboItems();
                EXPECT_EQ(items.Count(), 1500) << col << " pass " << pass;
                EXPECT_EQ(items[0], QStringLiteral("0")) << col;
                EXPECT_EQ(items[1499], QStringLiteral("1499")) << col;
                items.Clear();
                items.Add(QStringLiteral("stale"));
            }
            return int(mrCancel);
        });
}

// ---- The check -------------------------------------------------------------------------------------

struct MasterCheckCase {
    // Becomes the last part of the test's name. It has to be unique within its instantiation,
    // though Read and Write may use the same name, as both do with type_empty.
    const char* name;
    // Per row: the table, the row and its cells from column 1 on.
    QList<std::tuple<int, int, QStringList>> rows;
    // Given without the "error: " prefix, which the test adds when it compares.
    QString message;  // empty: passes and the file is written
};

// Read and Write share this one test body; the table number in each row of a case decides which
// grid is filled.
class ModbusMasterCheck : public ModbusMaster, public ::testing::WithParamInterface<MasterCheckCase> {};

TEST_P(ModbusMasterCheck, FirstFailingRuleGivesItsTextAndNothingIsWritten)
{
    const MasterCheckCase& c = GetParam();
    const QStringList seen = run(
        [&](TFSetAccess* f) {
            // Table 0 is the read table and 1 the write table. Cell 0 of a list goes to column 1,
            // because column 0 holds the row number. Columns past the end of the list keep what a
            // fresh row has.
            for (const auto& [t, r, cells] : c.rows)
                for (int col = 0; col < cells.size(); ++col) f->Grid(t)->SetCells(col + 1, r, cells[col]);
            // Clicks the button directly instead of using pressOk, since that helper would hide
            // the mrNone that a refusal has to leave.
            f->Btn_OK->Click();
            if (c.message.isEmpty()) return int(f->ModalResult());
            EXPECT_EQ(f->ModalResult(), mrNone) << "the window stays open";
            // The refused OK did not close the window, so the callback has to end the modal run
            // itself.
            return int(mrCancel);
        },
        c.message.isEmpty() ? QList<int>{} : QList<int>{mrOk});
    if (c.message.isEmpty()) {
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QFile::exists(File_ModbusM_SetAccess));
    } else {
        // Comparing the whole list shows that exactly one message appeared: the check stops at the
        // first failing rule and does not collect errors.
        EXPECT_EQ(seen, QStringList{QStringLiteral("error: ") + c.message});
        EXPECT_FALSE(QFile::exists(File_ModbusM_SetAccess));
    }
}

namespace {
// Read row: Enable, Slave ID, Type, Address, NPoint, Poll Time, Max Error, Position, Start Bit.
QStringList rd(const char* id, const char* type = "Holding Register", const char* points = "1", const char* position = "0",
               const char* bit = "", const char* poll = "1", const char* maxError = "0", const char* address = "0", const char* enable = "Y")
{
    // Puts the parameters into the order of columns 1 to 9: enable, the last parameter, goes first
    // and address, the one before it, fourth. The defaults make a row that passes, so a case names
    // just the values it is about. Poll Time defaults to 1 because the read table refuses 0.
    return {enable, id, type, address, points, poll, maxError, position, bit};
}
// Write row: Enable, Slave ID, Type, Address, NPoint, Poll Time, On Change, On CMD, Max Error, Position, Start Bit.
QStringList wr(const char* id, const char* type = "Holding Register", const char* points = "1", const char* position = "0",
               const char* bit = "", const char* poll = "0", const char* maxError = "0", const char* enable = "Y")
{
    // Columns 1 to 11, with Address fixed at 0 and On Change and On CMD at N. The defaults pass as
    // in rd, but Poll Time is 0 here, which the write table allows.
    return {enable, id, type, "0", points, poll, "N", "N", maxError, position, bit};
}
// The row in the text is the grid's row number, counted from 1, the same number a case gives for
// its row.
QString readMsg(int row, const char* text) { return QStringLiteral("Error row %1!! [Modbus Read] ").arg(row) + QString::fromUtf8(text); }
QString writeMsg(int row, const char* text) { return QStringLiteral("Error row %1!! [Modbus Write] ").arg(row) + QString::fromUtf8(text); }
}  // namespace

// A register takes two bytes: 2 points at 1496 end at byte 1496 + 4 - 1 = 1499 and pass, at 1497
// they end at 1500 and fail. Bits count from the Start Bit: 8 points at 1499 from bit 0 end at bit
// 7 of that byte, from bit 1 they run into byte 1500. Type is compared without regard to case or
// outer spaces, while Enable is trimmed but must be a capital Y. A blank Slave ID ends the check
// of its table.
INSTANTIATE_TEST_SUITE_P(
    Read, ModbusMasterCheck,
    ::testing::Values(
        MasterCheckCase{"slave_id_bounds_pass", {{0, 1, rd("1")}, {0, 2, rd("247")}}, {}},
        MasterCheckCase{"slave_id_0", {{0, 1, rd("0")}}, readMsg(1, "Slave ID must be between 1 and 247")},
        MasterCheckCase{"slave_id_248", {{0, 1, rd("1")}, {0, 2, rd("248")}}, readMsg(2, "Slave ID must be between 1 and 247")},
        MasterCheckCase{"disabled_row_is_not_checked", {{0, 1, rd("0", "", "x", "x", "", "x", "x", "x", "N")}, {0, 2, rd("5")}}, {}},
        MasterCheckCase{"lower_case_y_is_disabled", {{0, 1, rd("0", "", "", "", "", "", "", "", "y")}}, {}},
        MasterCheckCase{"enable_is_trimmed", {{0, 1, rd("0", "", "", "", "", "", "", "", " Y ")}}, readMsg(1, "Slave ID must be between 1 and 247")},
        MasterCheckCase{"type_empty",
                  {{0, 1, rd("1", "")}},
                  readMsg(1, "Type must be Coil Status or Input Status or Holding Register or Input Register")},
        MasterCheckCase{"address_65536", {{0, 1, rd("1", "Input Register", "1", "0", "", "1", "0", "65536")}}, readMsg(1, "Address must be between 0 and 65535")},
        MasterCheckCase{"register_points_126", {{0, 1, rd("1", "Input Register", "126")}}, readMsg(1, "NPoint must be between 1 and 125")},
        MasterCheckCase{"register_points_0", {{0, 1, rd("1", "Holding Register", "0")}}, readMsg(1, "NPoint must be between 1 and 125")},
        MasterCheckCase{"bit_points_2000_pass", {{0, 1, rd("1", "Coil Status", "2000", "0", "0")}, {0, 2, rd("2", " input status ", "2000", "250", "0")}}, {}},
        MasterCheckCase{"bit_points_2001", {{0, 1, rd("1", "Coil Status", "2001", "0", "0")}}, readMsg(1, "NPoint must be between 1 and 2000")},
        MasterCheckCase{"other_type_counts_as_registers", {{0, 1, rd("1", "Discrete", "200")}}, readMsg(1, "NPoint must be between 1 and 125")},
        MasterCheckCase{"poll_time_0", {{0, 1, rd("1", "Holding Register", "1", "0", "", "0")}}, readMsg(1, "Poll Time must be between 1 and 100000000")},
        MasterCheckCase{"max_error_over", {{0, 1, rd("1", "Holding Register", "1", "0", "", "1", "100000001")}}, readMsg(1, "Max Error must be between 0 and 100000000")},
        MasterCheckCase{"position_1500", {{0, 1, rd("1", "Holding Register", "1", "1500")}}, readMsg(1, "Position must be between 0 and 1499")},
        MasterCheckCase{"register_end_1499_passes", {{0, 1, rd("1", "Holding Register", "1", "1497")}, {0, 2, rd("2", "Holding Register", "2", "1496")}}, {}},
        MasterCheckCase{"register_end_1500",
                  {{0, 1, rd("1", "Holding Register", "2", "1497")}},
                  readMsg(1, "Too many bytes to save starting from the Position indicate")},
        MasterCheckCase{"bit_end_counts_the_start_bit",
                  {{0, 1, rd("1", "Coil Status", "8", "1499", "1")}},
                  readMsg(1, "Too many bytes to save starting from the Position indicate")},
        MasterCheckCase{"bit_end_1499_passes", {{0, 1, rd("1", "Coil Status", "8", "1499", "0")}}, {}},
        MasterCheckCase{"bit_row_needs_a_start_bit", {{0, 1, rd("1", "Coil Status", "8", "0", "")}}, readMsg(1, "Bit must be between 0 and 7")},
        MasterCheckCase{"start_bit_8", {{0, 1, rd("1", "Input Status", "8", "0", "8")}}, readMsg(1, "Bit must be between 0 and 7")},
        MasterCheckCase{"start_bit_not_a_number", {{0, 1, rd("1", "Input Status", "8", "0", "abc")}}, readMsg(1, "Bit must be between 0 and 7")},
        MasterCheckCase{"register_row_ignores_start_bit", {{0, 1, rd("1", "Input Register", "1", "0", "abc")}}, {}},
        MasterCheckCase{"rows_after_blank_key_unchecked", {{0, 1, rd("1")}, {0, 2, rd("  ")}, {0, 3, rd("0")}}, {}},
        MasterCheckCase{"read_table_before_write_table",
                  {{1, 1, wr("0")}, {0, 1, rd("1")}, {0, 2, rd("1", "")}},
                  readMsg(2, "Type must be Coil Status or Input Status or Holding Register or Input Register")},
        MasterCheckCase{"rule_order_slave_before_points", {{0, 1, rd("0", "Holding Register", "999")}}, readMsg(1, "Slave ID must be between 1 and 247")}),
    [](const ::testing::TestParamInfo<MasterCheckCase>& i) { return std::string(i.param.name); });

// The write limits differ from the read ones: 123 registers or 1968 bits, and a Poll Time that may
// be 0. Just Coil Status counts in bits here, so Input Status with 124 points is refused by the
// register limit. In register_end_1500, 123 registers are 246 bytes, and from 1255 the last one is
// 1255 + 246 - 1 = 1500, one past the array's end.
INSTANTIATE_TEST_SUITE_P(
    Write, ModbusMasterCheck,
    ::testing::Values(
        MasterCheckCase{"disabled_slave_0_passes", {{1, 1, wr("0", "", "", "", "", "", "", "N")}}, {}},
        MasterCheckCase{"enabled_slave_0", {{1, 1, wr("0")}}, writeMsg(1, "Slave ID must be between 1 and 247")},
        MasterCheckCase{"type_empty", {{1, 1, wr("1", "")}}, writeMsg(1, "Type must be Coil Status or Holding Register")},
        MasterCheckCase{"register_points_124", {{1, 1, wr("1", "Holding Register", "124")}}, writeMsg(1, "NPoint must be between 1 and 123")},
        MasterCheckCase{"input_status_counts_as_registers", {{1, 1, wr("1", "Input Status", "124")}}, writeMsg(1, "NPoint must be between 1 and 123")},
        MasterCheckCase{"bit_points_1968_pass", {{1, 1, wr("1", "Coil Status", "1968", "0", "0")}}, {}},
        MasterCheckCase{"bit_points_1969", {{1, 1, wr("1", "Coil Status", "1969", "0", "0")}}, writeMsg(1, "NPoint must be between 1 and 1968")},
        MasterCheckCase{"poll_time_0_passes", {{1, 1, wr("1", "Holding Register", "1", "0", "", "0")}}, {}},
        MasterCheckCase{"poll_time_negative", {{1, 1, wr("1", "Holding Register", "1", "0", "", "-1")}}, writeMsg(1, "Poll Time must be between 0 and 100000000")},
        MasterCheckCase{"max_error_empty", {{1, 1, wr("1", "Holding Register", "1", "0", "", "0", "")}}, writeMsg(1, "Max Error must be between 0 and 100000000")},
        MasterCheckCase{"position_1500", {{1, 1, wr("1", "Holding Register", "1", "1500")}}, writeMsg(1, "Position must be between 0 and 1499")},
        MasterCheckCase{"bit_row_needs_a_start_bit", {{1, 1, wr("1", "Coil Status", "1", "0", "")}}, writeMsg(1, "Bit must be between 0 and 7")},
        MasterCheckCase{"start_bit_negative", {{1, 1, wr("1", "Coil Status", "1", "0", "-3")}}, writeMsg(1, "Bit must be between 0 and 7")},
        MasterCheckCase{"register_end_1500",
                  {{1, 1, wr("1", "Holding Register", "123", "1255")}},
                  writeMsg(1, "Too many bytes to read starting from the Position indicate")}),
    [](const ::testing::TestParamInfo<MasterCheckCase>& i) { return std::string(i.param.name); });

// The write table's Position is limited by the OUT array; its message names the IN array's last byte.
TEST_F(ModbusMaster, WritePositionIsLimitedByTheOutArrayAndNamesTheInArray)
{
    const QStringList seen = run(
        [&](TFSetAccess* f) {
            // Shrinks the OUT size alone. Position 100 is then the first past the last OUT byte,
            // 99, but still far inside the 1500 bytes of IN, so a refusal shows which size the
            // check compares with.
            f->NByte_OUT = 100;
            const QStringList cells = wr("1", "Holding Register", "1", "100");
            for (int c = 0; c < cells.size(); ++c) f->ACG_Modbus_Write->SetCells(c + 1, 1, cells[c]);
            f->Btn_OK->Click();
            return int(mrCancel);
        },
        {mrOk});
    EXPECT_EQ(seen, QStringList{QStringLiteral("error: ") + writeMsg(1, "Position must be between 0 and 1499")});
}

// ---- Row buttons -----------------------------------------------------------------------------------

// Delete asks with the row number and moves every data column up, the hidden Topic and the Mnemonic too.
TEST_F(ModbusMaster, DeleteMovesHiddenColumnsToo)
{
    const QStringList seen = run(
        [&](TFSetAccess* f) {
            TAdvColumnGrid* g = f->ACG_Modbus_Read;
            // Row 3 gets a visible cell, the hidden Topic and the Mnemonic behind it. After row 2
            // is deleted, all three must be found in row 2, which a move by displayed columns
            // would not achieve.
            g->SetCells(2, 3, QStringLiteral("3"));
            g->SetCells(TFSetAccess::Topic_Col, 3, QStringLiteral("topic 3"));
            g->SetCells(13, 3, QStringLiteral("mnemonic 3"));
            g->SetRow(2);
            f->Btn_DelRow->Click();
            EXPECT_EQ(g->Cells(2, 2), QStringLiteral("3"));
            EXPECT_EQ(g->Cells(TFSetAccess::Topic_Col, 2), QStringLiteral("topic 3"));
            EXPECT_EQ(g->Cells(13, 2), QStringLiteral("mnemonic 3"));
            EXPECT_EQ(g->Cells(13, 3), QString());
            // Nothing lies below row 512 to move up into it, so even its Enable cell ends blank,
            // where a fresh row has Y.
            EXPECT_EQ(g->Cells(1, 512), QString()) << "the last row is emptied";
            return int(mrCancel);
        },
        {mrYes});
    EXPECT_EQ(seen, QStringList{QStringLiteral("confirmation: Are you sure to delete the Row number 2")});
}

// Insert opens an enabled row and moves all columns, hidden ones included, down.
TEST_F(ModbusMaster, InsertOpensAnEnabledRow)
{
    run([&](TFSetAccess* f) {
        TAdvColumnGrid* g = f->ACG_Modbus_Write;
        // The row buttons work on the table of the active page, so the page must be switched
        // before the click.
        f->PageControl1->SetActivePageIndex(1);
        // Differs from the default Y, so that row 4 with Y and row 5 with N tell the new row from
        // the one moved down.
        g->SetCells(1, 4, QStringLiteral("N"));
        g->SetCells(2, 4, QStringLiteral("9"));
        g->SetCells(14, 4, QStringLiteral("moved"));
        g->SetRow(4);
        f->Btn_InsRow->Click();
        EXPECT_EQ(g->Cells(1, 4), QStringLiteral("Y"));
        EXPECT_EQ(g->Cells(2, 4), QString());
        EXPECT_EQ(g->Cells(14, 4), QString());
        EXPECT_EQ(g->Cells(1, 5), QStringLiteral("N"));
        EXPECT_EQ(g->Cells(14, 5), QStringLiteral("moved"));
        EXPECT_EQ(f->ACG_Modbus_Read->Cells(2, 4), QString()) << "only the visible table changes";
        return int(mrCancel);
    });
}

// Copy and Paste take the columns the table shows, by real index from column 1: in the read table, with
// Topic hidden, Enable to Topic, so the Mnemonic behind it is neither copied, nor pasted over, nor counted
// as a filled cell of the target; in the write table all 14. Paste needs a copy from the same table.
TEST_F(ModbusMaster, CopyAndPasteTakeTheColumnsTheTableShows)
{
    const QStringList seen = run(
        [&](TFSetAccess* f) {
            TAdvColumnGrid* g = f->ACG_Modbus_Read;
            const QStringList cells = rd("7", "Coil Status", "16", "40", "3");
            for (int c = 0; c < cells.size(); ++c) g->SetCells(c + 1, 1, cells[c]);
            g->SetCells(10, 1, QStringLiteral("Y"));
            g->SetCells(13, 1, QStringLiteral("copied mnemonic"));
            g->SetRow(1);
            f->Btn_CopyRow->Click();
            EXPECT_TRUE(f->Do_Copy_In_Read);
            EXPECT_FALSE(f->Do_Copy_In_Write);
            // Thirteen columns are shown, less the row number: columns 1 to 12. Topic, at 12, is
            // copied although hidden, and the Mnemonic at 13 is not.
            EXPECT_EQ(Copied_Row.size(), 12);
            // Row 2 holds the "Y" of a fresh row and a mnemonic in the hidden part: no question.
            g->SetCells(13, 2, QStringLiteral("kept mnemonic"));
            g->SetRow(2);
            f->Btn_PasteRow->Click();
            // Pasted without a question. Had one appeared, it would have taken the mrNo meant for
            // row 3, and the cells would not match.
            for (int c = 1; c <= 12; ++c) EXPECT_EQ(g->Cells(c, 2), g->Cells(c, 1)) << c;
            EXPECT_EQ(g->Cells(13, 2), QStringLiteral("kept mnemonic"));
            g->SetRow(3);
            // One filled cell within the copied columns is enough to make Paste ask. The answer No
            // must leave the whole row as it was, so its Slave ID stays blank.
            g->SetCells(4, 3, QStringLiteral("filled"));
            f->Btn_PasteRow->Click();  // asked, answered No
            EXPECT_EQ(g->Cells(2, 3), QString());
            // The write table shows every data column: all 14 travel, its Mnemonic included.
            f->PageControl1->SetActivePageIndex(1);
            TAdvColumnGrid* w = f->ACG_Modbus_Write;
            w->SetRow(1);
            // The last copy came from the read table, so this paste is refused with an error box,
            // which takes the second answer, mrOk.
            f->Btn_PasteRow->Click();  // nothing copied in this table
            EXPECT_EQ(w->Cells(2, 1), QString());
            const QStringList out = wr("9", "Coil Status", "8", "2", "1");
            for (int c = 0; c < out.size(); ++c) w->SetCells(c + 1, 1, out[c]);
            w->SetCells(14, 1, QStringLiteral("write mnemonic"));
            f->Btn_CopyRow->Click();
            // The write table shows 15 columns; without the row number 14 remain, the Mnemonic at
            // 14 among them.
            EXPECT_EQ(Copied_Row.size(), 14);
            w->SetRow(2);
            f->Btn_PasteRow->Click();
            for (int c = 1; c <= 14; ++c) EXPECT_EQ(w->Cells(c, 2), w->Cells(c, 1)) << c;
            return int(mrCancel);
        },
        {mrNo, mrOk});
    // Two boxes in all: the question for row 3 and the refusal in the write table. The other
    // pastes went through silently.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("confirmation: "))) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("error: "))) << seen[1].toStdString();
}

// ---- Clicks, choices, hints, texts and look -----------------------------------------------------------

// A click on a row's number selects the whole row; a click elsewhere leaves the selection.
TEST_F(ModbusMaster, ClickOnTheRowNumberSelectsTheRow)
{
    for (TAdvColumnGrid* g : {static_cast<TAdvColumnGrid*>(FSetAccess->ACG_Modbus_Read), static_cast<TAdvColumnGrid*>(FSetAccess->ACG_Modbus_Write)}) {
        g->SetRow(1);
        g->SetCol(2);
        // The handler takes the row before the column, the reverse of Cells and SetCells: this is
        // row 5, column 0. It is called directly, so no window needs to be open.
        g->OnClickCell(g, 5, 0);
        const TGridRect s = g->Selection();
        EXPECT_EQ(s.Top, 5);
        EXPECT_EQ(s.Bottom, 5);
        // The selection starts after the fixed columns and runs to the last shown one, so the
        // number cell itself stays outside it.
        EXPECT_EQ(s.Left, g->FixedCols());
        EXPECT_EQ(s.Right, g->ColCount() - 1);
        // Row 9, column 3 is an ordinary cell, so the selection must remain on row 5.
        g->OnClickCell(g, 9, 3);
        EXPECT_EQ(g->Selection().Top, 5);
        EXPECT_EQ(g->Selection().Bottom, 5);
    }
}

// Clicks given to the window: a row's number selects that row, and the corner above the numbers selects the
// header row, so that the row buttons, which leave row 0 alone, change nothing.
TEST_F(ModbusMaster, ClicksOnTheNumberColumnThroughTheWindow)
{
    const QStringList seen = run(
        [&](TFSetAccess* f) {
            // Real mouse events need a window on the screen with its cells laid out. CellRect and
            // windowHandle are used only after this.
            ShowOnScreen(f);
            TAdvColumnGrid* g = f->ACG_Modbus_Read;
            for (int r = 1; r <= 3; ++r) g->SetCells(2, r, QString::number(r));
            auto click = [&](int col, int row) {
                // Takes the middle of the cell in the grid's coordinates and maps it to the
                // window's, because the event goes to the window and must find its own way to the
                // grid.
                const TRect R = g->CellRect(col, row);
                const QPoint at = g->mapTo(f, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
                QTest::mouseClick(f->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            };
            click(0, 2);
            EXPECT_EQ(g->Selection().Top, 2);
            EXPECT_EQ(g->Selection().Bottom, 2);
            click(0, 0);
            EXPECT_EQ(g->Selection().Top, 0);
            EXPECT_EQ(g->Selection().Bottom, 0);
            EXPECT_EQ(g->Selection().Left, g->FixedCols());
            // Delete still asks, naming row 0, and gets Yes; even so, nothing may move. Insert
            // asks nothing, so one answer covers both buttons.
            f->Btn_DelRow->Click();
            f->Btn_InsRow->Click();
            for (int r = 1; r <= 3; ++r) EXPECT_EQ(g->Cells(2, r), QString::number(r)) << r;
            // The header would be the first thing lost if either button treated row 0 as data.
            EXPECT_EQ(g->Cells(1, 0), QStringLiteral("Enable"));
            f->hide();
            return int(mrCancel);
        },
        {mrYes});
    EXPECT_EQ(seen, QStringList{QStringLiteral("confirmation: Are you sure to delete the Row number 0")});
}

// The read grid's Topic choice lands in ComboItem_Topic by row; other columns leave it.
TEST_F(ModbusMaster, TopicChoicesFollowTheRowNumber)
{
    run([&](TFSetAccess* f) {
        TAdvColumnGrid* g = f->ACG_Modbus_Read;
        // The arguments after the grid are column, row and chosen item. Row 3 with item 4
        // therefore sets entry 2 to 4, the one change expected below.
        g->OnComboChange(g, TFSetAccess::Topic_Col, 3, 4, QString());
        g->OnComboChange(g, 3, 4, 2, QStringLiteral("Holding Register"));
        // Row 0 and row 513 lie just outside the data rows. They would address entries -1 and 512
        // of a vector that ends at 511, so the handler has to ignore them.
        g->OnComboChange(g, TFSetAccess::Topic_Col, 0, 1, QString());
        g->OnComboChange(g, TFSetAccess::Topic_Col, 513, 1, QString());
        std::vector<int> expected(512, -1);
        expected[2] = 4;
        EXPECT_EQ(f->ComboItem_Topic, expected);
        EXPECT_FALSE(static_cast<bool>(f->ACG_Modbus_Write->OnComboChange));
        return int(mrCancel);
    });
}

// The index wins when the entry at it equals the text; otherwise the first equal entry is taken,
// and -1 means none. The comparison heeds case, and an empty text finds nothing.
TEST_F(ModbusMaster, TopicsTranslateBetweenTextAndIndex)
{
    // "plant/a" stands at 0 and 2, so the text alone does not settle the index. With index 2 the
    // result is 2; with index 1, where "plant/b" stands, the search falls back to 0.
    FSetAccess->List_Publish_Topic = {QStringLiteral("plant/a"), QStringLiteral("plant/b"), QStringLiteral("plant/a")};
    const struct {
        const char* topic;
        int index, expected;
    } cases[] = {{"plant/a", 2, 2}, {"plant/a", 1, 0}, {"plant/b", -1, 1}, {"plant/b", 99, 1}, {"Plant/b", 1, -1}, {"", 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FSetAccess->Get_Index_From_Topic(QString::fromUtf8(c.topic), c.index), c.expected) << c.topic << " " << c.index;
    EXPECT_EQ(FSetAccess->Get_Topic_From_Index(1), QStringLiteral("plant/b"));
    // Just below the list, just past its end and far beyond it: each gives an empty text instead
    // of reading outside the list.
    for (int i : {-1, 3, 1000}) EXPECT_EQ(FSetAccess->Get_Topic_From_Index(i), QString()) << i;
    FSetAccess->List_Publish_Topic.clear();
}

// Header hints follow the real column past the hidden Topic; other cells keep what the grid proposes.
TEST_F(ModbusMaster, HintsFollowRealColumns)
{
    TAdvColumnGrid* rdGrid = FSetAccess->ACG_Modbus_Read;
    TAdvColumnGrid* wrGrid = FSetAccess->ACG_Modbus_Write;
    // The columns here are displayed ones. In the read grid they equal the real ones up to 11,
    // while displayed 12 is real column 13 because Topic is skipped. The write grid hides nothing,
    // so both numbers agree there.
    const struct {
        TAdvColumnGrid* grid;
        int row, col;
        const char* expected;
    } cases[] = {{rdGrid, 0, 12, "Insert the Description of Modbus Rule"},  // displayed 12 is the Mnemonic
                 {rdGrid, 0, 11, "Enable or Disable the Swap Word of Data"},
                 {rdGrid, 0, 9, "Insert the start Bit to save data, only for Status"},
                 {wrGrid, 0, 11, "Insert the start Bit to Read Data, only for Status"},
                 {wrGrid, 0, 8, "Enable or Disable the Possibility to Send the Write Modbus Reques when Arrive a Commnad"},
                 {rdGrid, 0, 0, "proposed"},
                 {rdGrid, 4, 3, "proposed"},
                 {wrGrid, 2, 14, "proposed"}};
    for (const auto& c : cases) {
        // The handler receives the hint by reference and may replace it. A text that is still
        // "proposed" afterwards means the handler left the cell alone, as it does for the number
        // column and for data rows.
        QString hint = QStringLiteral("proposed");
        c.grid->OnGridHint(c.grid, c.row, c.col, hint);
        EXPECT_EQ(hint, QString::fromUtf8(c.expected)) << c.row << " " << c.col;
    }
    EXPECT_TRUE(rdGrid->ShowHint());
    EXPECT_TRUE(rdGrid->HintShowCells());
    // Hints are switched on for the read grid alone. The write grid's handler is set all the same
    // and answers when called directly, as above.
    EXPECT_FALSE(wrGrid->ShowHint());
}

// Captions, headers and hints come from the window's texts, and a language switch reapplies them.
TEST_F(ModbusMaster, TextsComeFromTheWindowsBlock)
{
    TFSetAccess* f = FSetAccess;
    EXPECT_EQ(f->Caption(), QStringLiteral("Set Modbus Access"));
    EXPECT_EQ(f->L_SW_Desc->Caption(), QStringLiteral("Set Modbus Access"));
    EXPECT_EQ(f->TS_Modbus_Read->Caption(), QStringLiteral("Modbus Read"));
    EXPECT_EQ(f->TS_Modbus_Write->Caption(), QStringLiteral("Modbus Write"));
    EXPECT_EQ(f->Btn_OK->Hint(), QStringLiteral("Confirm and save the Modbus Master Set Access List"));
    const char* readHeaders[] = {"N", "Enable", "Slave ID", "Type", "Address", "NPoint", "Poll Time",
                                 "Max Error", "Position", "Start Bit", "Swap", "SwapWord", "Topic", "Mnemonic"};
    const char* writeHeaders[] = {"N", "Enable", "Slave ID", "Type", "Address", "NPoint", "Poll Time", "On Change",
                                  "On CMD", "Max Error", "Position", "Start Bit", "Swap", "SwapWord", "Mnemonic"};
    // Columns() goes by real number and includes the hidden Topic, so 14 headers are compared
    // although the read grid's ColCount is 13.
    for (int c = 0; c < 14; ++c) EXPECT_EQ(f->ACG_Modbus_Read->Columns()[c]->Header(), QString::fromUtf8(readHeaders[c])) << c;
    for (int c = 0; c < 15; ++c) EXPECT_EQ(f->ACG_Modbus_Write->Columns()[c]->Header(), QString::fromUtf8(writeHeaders[c])) << c;
    // One hint fewer than there are headers, since the number column has none: the hint of column
    // c is entry c - 1.
    EXPECT_EQ(f->Hint_Modbus_Set_Access_Read.size(), 13);
    EXPECT_EQ(f->Hint_Modbus_Set_Access_Write.size(), 14);
    // Replaces two entries of the text table by number. One is used as a read header and the other
    // as the last write hint, so both kinds of text and both tables are seen to follow.
    Lang_Str.Put(1690, QStringLiteral("Scambio parole"));
    Lang_Str.Put(1667, QStringLiteral("Descrizione"));
    // Runs each registered function that sets a window's texts, as a language switch does; this
    // window's own must be among them for the next two checks to pass.
    for (const auto& apply : Windows_With_Texts()) apply();
    EXPECT_EQ(f->ACG_Modbus_Read->Columns()[11]->Header(), QStringLiteral("Scambio parole"));
    EXPECT_EQ(f->Hint_Modbus_Set_Access_Write.back(), QStringLiteral("Descrizione"));
}

TEST_F(ModbusMaster, LayoutAndColumns)
{
    TFSetAccess* f = FSetAccess;
    EXPECT_EQ(f->ClientWidth(), 1040);
    EXPECT_EQ(f->ClientHeight(), 337);
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    TAdvColumnGrid* rdGrid = f->ACG_Modbus_Read;
    TAdvColumnGrid* wrGrid = f->ACG_Modbus_Write;
    // A sample of columns from both grids, by real number, so Topic at 12 can be checked while it
    // is hidden.
    const struct {
        TAdvColumnGrid* grid;
        int col, width;
        TEditorType editor;
        TColor colour;
    } cases[] = {{rdGrid, 1, 50, edDataCheckBox, 0xB0D8FF}, {rdGrid, 3, 115, edComboList, 16710368},
                 {rdGrid, 8, 61, edComboList, 16045820},    {rdGrid, 11, 80, edDataCheckBox, 0xA8FFFF},
                 {rdGrid, 12, 120, edComboList, 0xFFD5D5},  {rdGrid, 13, 120, edNormal, clWhite},
                 {wrGrid, 7, 68, edDataCheckBox, 11075496}, {wrGrid, 14, 113, edNormal, clWhite}};
    for (const auto& c : cases) {
        const TGridColumnItem& item = *c.grid->Columns()[c.col];
        EXPECT_EQ(item.Width(), c.width) << c.col;
        EXPECT_EQ(item.Editor(), c.editor) << c.col;
        EXPECT_EQ(item.Color(), c.colour) << c.col;
    }
    // The choices match what the check's messages name: Coil Status and Holding Register for
    // writing, and all four types for reading.
    EXPECT_EQ(wrGrid->Columns()[3]->ComboItems().Count(), 2);
    EXPECT_EQ(rdGrid->Columns()[3]->ComboItems().Count(), 4);
    // 512 data rows and the header.
    EXPECT_EQ(rdGrid->RowCount(), 513);
    EXPECT_EQ(rdGrid->RowHeights(0), 22);
}

// Both tables with realistic rows, rendered for a look.
TEST_F(ModbusMaster, RendersWithRealisticRows)
{
    put(QStringLiteral("written_by_the_program"), QStringLiteral("ModbusM_SetAccess.xml"), File_ModbusM_SetAccess);
    run([&](TFSetAccess* f) {
        // One picture per page, with the page number in its name so that the second does not
        // replace the first.
        for (int t = 0; t < 2; ++t) {
            f->PageControl1->SetActivePageIndex(t);
            const QString png = testsupport::RenderToPng(f, QStringLiteral("access_modbus_master_%1").arg(t));
            // QImage is null when the file is absent or cannot be decoded, so this shows that a
            // readable picture was written; its look is left to the eye.
            EXPECT_FALSE(QImage(png).isNull());
        }
        return int(mrCancel);
    });
}

// Every opening hides Topic, shows Position and Start Bit of the read table and shows the write tab,
// whatever the last opening left.
TEST_F(ModbusMaster, EveryOpeningRestoresTheShownColumns)
{
    run([&](TFSetAccess* f) {
        f->ACG_Modbus_Read->UnHideColumn(TFSetAccess::Topic_Col);
        // Hides the range from 8 to 9, which is Position and Start Bit. Together with the shown
        // Topic and the hidden tab, this is the opposite of what an opening should present.
        f->ACG_Modbus_Read->HideColumns(8, 9);
        f->TS_Modbus_Write->SetTabVisible(false);
        // Makes sure that the change took hold; without it, the second opening could pass with
        // nothing to restore.
        EXPECT_FALSE(f->ACG_Modbus_Read->IsHiddenColumn(TFSetAccess::Topic_Col));
        return int(mrCancel);
    });
    run([&](TFSetAccess* f) {
        EXPECT_TRUE(f->ACG_Modbus_Read->IsHiddenColumn(TFSetAccess::Topic_Col));
        EXPECT_FALSE(f->ACG_Modbus_Read->IsHiddenColumn(8));
        EXPECT_FALSE(f->ACG_Modbus_Read->IsHiddenColumn(9));
        EXPECT_EQ(f->ACG_Modbus_Read->ColCount(), 13);
        EXPECT_TRUE(f->TS_Modbus_Write->TabVisible());
        EXPECT_EQ(f->PageControl1->ActivePageIndex(), 0);
        return int(mrCancel);
    });
}

// While Topic shows, OK writes the index of the chosen topic (the row's choice when it still names that
// topic, else the first equal entry, -1 for none); while it is hidden, an empty Index_Topic.
TEST_F(ModbusMaster, OkWritesTheTopicsIndexWhileTopicShows)
{
    struct Case {
        const char* topic;
        int chosen;
        const char* written;
    };
    // The list set below is T0, T1, T1. T1 with choice 2 keeps 2, since entry 2 is T1. With choice
    // 0, which is T0, it falls back to the first T1, at 1, and so it does with no choice at all.
    // T9 is not in the list and gives -1.
    const Case cases[] = {{"T1", -1, "1"}, {"T1", 2, "2"}, {"T1", 0, "1"}, {"T9", 1, "-1"}};
    // Fills columns 1 to 13 with a row that passes the check, as OK would otherwise write nothing.
    // Position is 2 * r, so each row's single register has its own two bytes: 2, 4, 6 and 8 for
    // the four rows.
    auto fill = [](TFSetAccess* f, int r, const QString& topic) {
        const QStringList cells{QStringLiteral("Y"), QStringLiteral("1"), QStringLiteral("Holding Register"), QStringLiteral("0"),
                                QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0"), QString::number(2 * r),
                                QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("N"), topic, QStringLiteral("M%1").arg(r)};
        for (int c = 0; c < cells.size(); ++c) f->ACG_Modbus_Read->SetCells(c + 1, r, cells[c]);
    };
    FSetAccess->List_Publish_Topic = {QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("T1")};
    run([&](TFSetAccess* f) {
        // Has to be done after the opening, which hides Topic each time.
        f->ACG_Modbus_Read->UnHideColumn(TFSetAccess::Topic_Col);
        for (int i = 0; i < 4; ++i) {
            fill(f, i + 1, QString::fromLatin1(cases[i].topic));
            // SetCells changes just the text, so the choice that picking from the list would
            // record is set by hand. Entry i belongs to row i + 1.
            f->ComboItem_Topic[i] = cases[i].chosen;
        }
        return pressOk(f);
    });
    const QString shown = QString::fromUtf8(testsupport::ReadAll(File_ModbusM_SetAccess));
    // Mnemonic is part of the searched text because it follows Index_Topic directly, which pins
    // the match to this attribute and its full value.
    for (const Case& c : cases)
        EXPECT_TRUE(shown.contains(QStringLiteral("Index_Topic=\"%1\" Mnemonic").arg(QString::fromLatin1(c.written)))) << c.topic << " " << c.chosen;
    EXPECT_FALSE(shown.contains(QStringLiteral("Index_Topic=\"T1\"")));

    // This opening has hidden Topic again. Row 1 has both a known topic and a matching choice, so
    // the empty Index_Topic can only come from the column being hidden.
    run([&](TFSetAccess* f) {
        fill(f, 1, QStringLiteral("T1"));
        f->ComboItem_Topic[0] = 1;
        return pressOk(f);
    });
    const QString hidden = QString::fromUtf8(testsupport::ReadAll(File_ModbusM_SetAccess));
    EXPECT_TRUE(hidden.contains(QStringLiteral("Index_Topic=\"\" Mnemonic=\"M1\""))) << hidden.toStdString();
    FSetAccess->List_Publish_Topic.clear();
}

// The window's handlers under their own names: OK, Insert Row, the grids' Enter key and header double click.
TEST_F(ModbusMaster, TheHandlersAnswerToTheirOwnNames)
{
    // Both are global switches of the program. They are saved here and put back after the run, so
    // that other tests find them unchanged.
    const bool jump = Enable_Jump_Field_Tables, fit = Enable_Auto_Size_Columns;
    Enable_Jump_Field_Tables = true;
    Enable_Auto_Size_Columns = true;
    run([&](TFSetAccess* f) {
        TAdvColumnGrid* g = f->ACG_Modbus_Write;
        f->PageControl1->SetActivePageIndex(1);
        g->SetCells(1, 3, QStringLiteral("N"));
        g->SetRow(3);
        // Called by name with the button as sender. Row 3 must open with Y and its N move to row
        // 4, the same result as a click on Insert Row.
        f->Btn_InsertRowClick(f->Btn_InsRow);
        EXPECT_EQ(g->Cells(1, 3), QStringLiteral("Y"));
        EXPECT_EQ(g->Cells(1, 4), QStringLiteral("N"));

        g->SetCol(2);
        // Character 13 is Enter. The handler moves from column 2 to 3 and clears the key through
        // the reference, so that the grid does not act on it again. Though named after the read
        // grid, it works on the grid it is given.
        QChar key(13);
        f->ACG_Modbus_ReadKeyPress(g, key);
        EXPECT_EQ(g->Col(), 3);
        EXPECT_EQ(key, QChar());

        g->SetCells(14, 2, QStringLiteral("A mnemonic far wider than its column of one hundred and thirteen pixels"));
        const int before = g->ColWidths(14);
        // Row 0 and column 14, the Mnemonic's header. The column grows to fit the long text set
        // above, which needs Enable_Auto_Size_Columns to be on.
        f->ACG_Modbus_ReadDblClickCell(g, 0, 14);
        EXPECT_GT(g->ColWidths(14), before);

        // No row has a Slave ID, so both tables end at row 1 and the check has nothing to refuse;
        // the handler saves and sets mrOk.
        f->bitbtn1Click(f->Btn_OK);
        return int(f->ModalResult());
    });
    Enable_Jump_Field_Tables = jump;
    Enable_Auto_Size_Columns = fit;
    EXPECT_EQ(FSetAccess->ModalResult(), mrOk);
    EXPECT_TRUE(QFile::exists(File_ModbusM_SetAccess));
}
