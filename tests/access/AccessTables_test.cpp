// The SDO server, SDO client and PDO table windows driven through the main window: the files they load and
// write (golden folders), the checks and their texts, damaged files, the row buttons, hints, texts and look.
#include "access/AccessWindowSupport.h"

#include <QImage>

using accesstest::filesOf;
using accesstest::WindowRef;
using testsupport::StrictScript;

namespace {
// Selects the window under test. It is the parameter type of the fixture and of the golden cases,
// and ref() turns it into the form, the opening button, the file path and the fixture folder.
enum Kind { Server, Client, Pdo };

// Reads the form pointers and file paths from the globals at the moment of the call. The parameter
// lists hold a Kind instead of a WindowRef because gtest evaluates them before a fixture has run,
// so ref() must be called from inside a test body.
WindowRef ref(Kind k)
{
    switch (k) {
    case Server: return {FSet_SDO_Server_Access, FDazeduzidoRaziVuzu->Btn_SDO_Server_CANopen, File_SDO_Server, "access/sdo_server", "SDO_Server_CANopen.xml"};
    case Client: return {FSet_SDO_Client_Access, FDazeduzidoRaziVuzu->Btn_SDO_Client_CANopen, File_SDO_Client, "access/sdo_client", "SDO_Client_CANopen.xml"};
    case Pdo: return {FSet_PDO_Access, FDazeduzidoRaziVuzu->Btn_PDO_CANopen, File_PDO, "access/pdo", "PDO_CANopen.xml"};
    }
    // Reached only by a value outside the enum; a new Kind needs its own case above, or its tests
    // would get this empty WindowRef.
    return {};
}

// The result becomes part of gtest names and of the picture names, so it must stay within letters,
// digits and underscores. A value that is neither Server nor Client falls through to "pdo".
const char* kindName(Kind k) { return k == Server ? "server" : k == Client ? "client" : "pdo"; }
}  // namespace

using AccessWindow = accesstest::WindowTest<Kind, ref>;

// ---- Golden folders: input file, edits, the file OK writes -------------------------------------------

using GoldenCase = accesstest::GoldenCase<Kind>;

// A class of its own because gtest does not allow TEST_F and TEST_P in one suite, and AccessWindow
// itself already serves the plain TEST_F cases.
class AccessGolden : public AccessWindow, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(AccessGolden, OkWritesTheExpectedFile)
{
    checkGolden(GetParam());
}

// The name of a case is also its folder below the window's fixture folder, as the two tests
// further down that read the same inputs show. The two cases with 1 as last value are the files
// that bring up one warning on opening; the others have 0.
INSTANTIATE_TEST_SUITE_P(Cases, AccessGolden,
                         ::testing::Values(GoldenCase{Server, "no_file", 0}, GoldenCase{Server, "typed_rows", 0},
                                           GoldenCase{Server, "blank_key_ends_the_table", 0}, GoldenCase{Server, "written_by_the_program", 0},
                                           GoldenCase{Server, "missing_values_and_group", 1},
                                           GoldenCase{Server, "declaration_before_the_root", 0}, GoldenCase{Client, "typed_rows", 0},
                                           GoldenCase{Client, "written_by_the_program", 0}, GoldenCase{Pdo, "typed_rows", 0},
                                           GoldenCase{Pdo, "written_by_the_program", 0}, GoldenCase{Pdo, "more_than_30_rows", 1}),
                         [](const ::testing::TestParamInfo<GoldenCase>& i) {
                             // The kind goes in front because "typed_rows" and
                             // "written_by_the_program" exist for all three windows and gtest
                             // demands unique names, for example "server_typed_rows" and
                             // "pdo_typed_rows".
                             return std::string(kindName(i.param.kind)) + "_" + i.param.name;
                         });

// The warning names what the file lacked, and every row of the file is shown, also after a bare row.
TEST_F(AccessWindow, AnIncompleteFileIsLoadedWholeAndItsGapsNamedOnce)
{
    // The file has to be in place before run(), since the window loads it while opening.
    testsupport::WriteAll(File_SDO_Server,
                          testsupport::ReadAll(testsupport::Fixture(QStringLiteral("access/sdo_server/missing_values_and_group/SDO_Server_CANopen.xml"))));
    // The lambda acts as the user while the window is open and its result closes the window. The
    // list after it holds the answers to the message boxes in the order they appear, and the
    // returned texts are those boxes, each with its type in front.
    const QStringList seen = run(
        Server,
        [&](TAccessTableForm* f) {
            // Cells takes the column first and the row second, so this is column 4 of row 1.
            EXPECT_EQ(f->Grid(0)->Cells(4, 1), QStringLiteral("7"));
            EXPECT_EQ(f->Grid(0)->Cells(1, 2), QString());
            // Row 3 is filled although row 2 has no Index: loading carries on past a blank key,
            // while saving stops there. The warning exists because of that difference.
            EXPECT_EQ(f->Grid(0)->Cells(8, 3), QStringLiteral("after the gap"));
            return mrCancel;
        },
        {mrOk});
    // ASSERT and not EXPECT, because the lines below index into the list and would read past its
    // end if no box had appeared.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("no group SDO_Write"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("15 value(s) are missing"))) << seen[0].toStdString();
    // Row 2 has no Index, so a save keeps only row 1: the warning says what would go.
    EXPECT_TRUE(seen[0].contains(QStringLiteral("row 2 of group SDO_Read has no Index: OK saves only the rows above it, so 2 row(s)")))
        << seen[0].toStdString();
}

// A row without its key in a file that is otherwise whole: the one warning names it; a blank row at the end
// loses nothing and is not named.
TEST_F(AccessWindow, ARowWithoutItsKeyIsNamedWithTheRowsItWouldTakeAlong)
{
    const QByteArray row = "<row Index=\"0x2000\" SubIndex=\"0\" NByte=\"1\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>";
    // Lacks the Index attribute altogether, while the blank row below has one that holds just a
    // space. Both count as rows without a key.
    const QByteArray keyless = "<row SubIndex=\"1\" NByte=\"1\" Address_B1=\"1\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>";
    const QByteArray blank = "<row Index=\" \" SubIndex=\"\" NByte=\"\" Address_B1=\"\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>";
    // SDO_Read gets two good rows, the keyless one as row 3 and a good one as row 4. Saving stops
    // at row 3, so rows 3 and 4 would go, which is the "2 row(s)" expected below. In SDO_Write the
    // blank row is the last one, with nothing filled in below it.
    testsupport::WriteAll(File_SDO_Server, "<R><SDO_Read>" + row + row + keyless + row + "</SDO_Read><SDO_Write>" + row + blank + "</SDO_Write></R>");
    const QStringList seen = run(Server, [](TAccessTableForm*) { return int(mrCancel); }, {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("warning: The file "))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].contains(QStringLiteral("row 3 of group SDO_Read has no Index: OK saves only the rows above it, so 2 row(s) from it on "
                                                "would be lost unless you fill in its Index.")))
        << seen[0].toStdString();
    EXPECT_FALSE(seen[0].contains(QStringLiteral("SDO_Write"))) << seen[0].toStdString();
}

// More rows in a group than the table holds: the first rows are shown, the warning counts the rest.
TEST_F(AccessWindow, RowsBeyondTheTableAreDroppedWithAWarning)
{
    // The same input as the golden case of that name, here to check the warning's text and what
    // the grid shows.
    testsupport::WriteAll(File_PDO, testsupport::ReadAll(testsupport::Fixture(QStringLiteral("access/pdo/more_than_30_rows/PDO_CANopen.xml"))));
    const QStringList seen = run(
        Pdo,
        [&](TAccessTableForm* f) {
            // Row 30 is the last row of the PDO table and column 12 the last column of its first
            // grid, so a load that stopped a row early would show here. The file holds 32 receive
            // rows: 30 shown and 2 counted in the warning.
            EXPECT_EQ(f->Grid(0)->Cells(12, 30), QStringLiteral("PDO 30"));
            return mrCancel;
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("group Receive_PDO holds 2 more row(s) than the 30 rows"))) << seen[0].toStdString();
}

// ---- Damaged files ---------------------------------------------------------------------------------

class AccessDamaged : public AccessWindow, public ::testing::WithParamInterface<Kind> {};

// A file that is no XML: an error box, empty tables, the file untouched on Cancel and replaced only by OK.
TEST_P(AccessDamaged, AMalformedFileIsReportedAndKeptUntilOk)
{
    const WindowRef w = ref(GetParam());
    // Four ways to fail: cut off inside a tag, bytes that are no text, an empty file, and a
    // comment without a root element. The second needs its explicit length of 3, because without
    // it QByteArray would stop at the leading zero byte and repeat the empty case.
    for (const QByteArray& bad : {QByteArray("<Root><SDO_Read><row Index=\"1\""), QByteArray("\x00\x01\xFF", 3), QByteArray(), QByteArray("<!--x-->")}) {
        testsupport::WriteAll(w.file, bad);
        const QStringList seen = run(
            GetParam(),
            [&](TAccessTableForm* f) {
                // An empty key in the first row of every table shows that nothing of the damaged
                // file, such as the Index in the first input, got into the grid.
                for (int t = 0; t < f->TableCount(); ++t) EXPECT_EQ(f->Grid(t)->Cells(1, 1), QString());
                return mrCancel;
            },
            {mrOk});
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: The file "))) << seen[0].toStdString();
        EXPECT_TRUE(seen[0].contains(QStringLiteral("unless you press OK"))) << seen[0].toStdString();
        // The comparison is byte for byte, so neither loading nor Cancel may rewrite the file, not
        // even in a tidier form.
        EXPECT_EQ(testsupport::ReadAll(w.file), bad);
    }
    // OK asks before it replaces the file it could not read: No keeps the file and the window open.
    const QByteArray bad = testsupport::ReadAll(w.file);
    // The file still holds the last input of the loop. The answers go to the load error first,
    // then No to the question of the first OK and Yes to that of the second.
    const QStringList asked = run(
        GetParam(),
        [&](TAccessTableForm* f) {
            // This click gets the No. ModalResult must stay mrNone, because any other value would
            // close the window and take the user's rows with it.
            f->Btn_OK->Click();
            EXPECT_EQ(f->ModalResult(), mrNone);
            EXPECT_EQ(testsupport::ReadAll(w.file), bad);
            // The second OK is answered with Yes, so this time the file is replaced and the window
            // closes.
            return pressOk(f);
        },
        {mrOk, mrNo, mrYes});
    // One load error and two questions. The question must come again on the second OK; an earlier
    // No is not remembered as a decision.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[1].contains(QStringLiteral("could not be read when the window opened"))) << asked[1].toStdString();
    // The damaged input had no root element and so was not well formed. Passing here shows that
    // the file was written anew and not just left alone.
    EXPECT_TRUE(testsupport::IsWellFormedXml(testsupport::ReadAll(w.file)));
    EXPECT_TRUE(testsupport::ReadAll(w.file).endsWith("<!--SW_VERSION = 2.003-->\n"));
}

// Cancel writes nothing, and the next opening shows the file again, not the cancelled edits.
TEST_P(AccessDamaged, CancelKeepsTheFileAndTheNextOpeningShowsIt)
{
    const WindowRef w = ref(GetParam());
    // A file in the program's own format loads without a message, so the two openings below need
    // no answers.
    const QByteArray before = testsupport::ReadAll(testsupport::Fixture(w.fixtures + QStringLiteral("/written_by_the_program/") + w.fileName));
    testsupport::WriteAll(w.file, before);
    QString first;
    run(GetParam(), [&](TAccessTableForm* f) {
        // Kept outside the lambda because the second opening compares against it.
        first = f->Grid(0)->Cells(1, 1);
        // One edit overwrites a cell that the file fills, the next one fills row 5, which the file
        // leaves empty. A reload that wrote only the rows found in the file would undo the first
        // and leave the second standing.
        f->Grid(0)->SetCells(1, 1, QStringLiteral("edited"));
        f->Grid(0)->SetCells(1, 5, QStringLiteral("edited"));
        // Clicks the real button and hands on the result it sets, so the button's own handler is
        // part of the test.
        f->Btn_Cancel->Click();
        return int(f->ModalResult());
    });
    EXPECT_EQ(w.form->ModalResult(), mrCancel);
    EXPECT_EQ(testsupport::ReadAll(w.file), before);
    // The same form object is opened again, so cancelled edits are still in its grids unless the
    // opening clears them.
    run(GetParam(), [&](TAccessTableForm* f) {
        EXPECT_EQ(f->Grid(0)->Cells(1, 1), first);
        EXPECT_EQ(f->Grid(0)->Cells(1, 5), QString());
        // Clearing the table must spare column 0, which holds the row numbers.
        EXPECT_EQ(f->Grid(0)->Cells(0, 5), QStringLiteral("5"));
        return mrCancel;
    });
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessDamaged, ::testing::Values(Server, Client, Pdo),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(kindName(i.param)); });

// The pattern's own messages come from the text table: a language file that replaces them is shown.
TEST_F(AccessWindow, ALanguageFileReplacesTheTableWindowsOwnMessages)
{
    // The folder may not exist yet, and writing the file does not have to create it.
    QDir().mkpath(Language_Dir);
    // In both texts %1 takes the file path and %2 the reason. The entries differ from the built-in
    // wording in every word, so a message that bypassed the text table would fail the comparisons
    // below.
    testsupport::WriteAll(Language_Dir + QStringLiteral("/Test.lng"),
                          "STR 768 = Il file %1 non si legge (%2).\n"
                          "STR 775 = Sostituire %1 (%2)?\n");
    // Order matters: the file must be on disk and the name set, without its extension, before
    // Load_Lang() reads it. The windows are told of the new texts after that.
    Language_Name = QStringLiteral("Test");
    Load_Lang();
    FDazeduzidoRaziVuzu->Change_Language();
    const WindowRef w = ref(Client);
    testsupport::WriteAll(w.file, "<Root><SDO_Read>");
    // The unclosed XML brings up the load error, answered with Ok. The OK click then asks whether
    // to replace the file; No keeps the window open, and the lambda closes it with Cancel.
    const QStringList seen = run(
        Client,
        [&](TAccessTableForm* f) {
            f->Btn_OK->Click();
            return int(mrCancel);
        },
        {mrOk, mrNo});
    ASSERT_EQ(seen.size(), 2);
    // The messages show the path with the platform's own separators, so the expected text has to
    // be converted the same way.
    const QString file = QDir::toNativeSeparators(w.file);
    // Start and end are compared separately because the reason in the brackets comes from reading
    // the file and its wording is not fixed here.
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: Il file ") + file + QStringLiteral(" non si legge ("))) << seen[0].toStdString();
    EXPECT_TRUE(seen[0].endsWith(QStringLiteral(")."))) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("warning: Sostituire ") + file + QStringLiteral(" ("))) << seen[1].toStdString();
}

// ---- The check -------------------------------------------------------------------------------------

struct CheckCase {
    // Becomes the end of the gtest name: letters, digits and underscores only, and unique within
    // its own list. "n_byte_3" may stand in both the Server and the Client list because the lists
    // have different prefixes.
    const char* name;
    Kind kind;
    // Per row: the table, the row and its cells from column 1 on.
    QList<std::tuple<int, int, QStringList>> rows;
    QString message;  // empty: passes and the file is written
};

// Instantiated three times below, once per window, so that one test body serves all three sets of
// rules.
class AccessCheck : public AccessWindow, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AccessCheck, FirstFailingRuleGivesItsTextAndNothingIsWritten)
{
    const CheckCase& c = GetParam();
    const WindowRef w = ref(c.kind);
    const QStringList seen = run(
        c.kind,
        [&](TAccessTableForm* f) {
            // Cell 0 of a case goes to column 1, because column 0 holds the row number. Cells that
            // a case does not list stay empty, as in a table the user has just begun.
            for (const auto& [t, r, cells] : c.rows)
                for (int col = 0; col < cells.size(); ++col) f->Grid(t)->SetCells(col + 1, r, cells[col]);
            // Taken before the click, since a failing check must report the row in its text
            // without moving the selection there.
            const int row = f->Grid(0)->Row();
            f->Btn_OK->Click();
            // Both returns are converted to int because a lambda without a stated return type must
            // deduce the same type from each of them. A passing case hands on the result set by
            // the OK click.
            if (c.message.isEmpty()) return int(f->ModalResult());
            EXPECT_EQ(f->ModalResult(), mrNone) << "the window stays open";
            EXPECT_EQ(f->Grid(0)->Row(), row) << "the current cell does not move";
            return int(mrCancel);
        },
        c.message.isEmpty() ? QList<int>{} : QList<int>{mrOk});
    if (c.message.isEmpty()) {
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        // No file was put there beforehand, so its existence proves the save, and its absence in
        // the failing branch proves that nothing was written.
        EXPECT_TRUE(QFile::exists(w.file));
    } else {
        // The whole list is compared, so a second message fails the test too: the check has to
        // stop at the first broken rule.
        EXPECT_EQ(seen, QStringList{QStringLiteral("error: ") + c.message});
        EXPECT_FALSE(QFile::exists(w.file));
    }
}

namespace {
// SDO server row: Index, SubIndex, N Byte, Add Byte1..4.
QStringList srv(const char* index, const char* sub = "0", const char* n = "1", const char* b1 = "0", const char* b2 = "", const char* b3 = "",
                const char* b4 = "")
{
    // The defaults make a valid row, so a case needs to spell out its arguments only up to the
    // value it wants to break. The seven cells fill columns 1 to 7; the Mnemonic in column 8 stays
    // empty, which the check accepts.
    return {index, sub, n, b1, b2, b3, b4};
}
// SDO client read row: ID, Index, SubIndex, N Byte, Poll Time, Add Byte1..4; the write row has On Change
// after Poll Time.
QStringList cliR(const char* id, const char* index = "0x1000", const char* sub = "0", const char* n = "1", const char* poll = "1",
                 const char* b1 = "0", const char* b2 = "", const char* b3 = "", const char* b4 = "")
{
    // Nine cells for columns 1 to 9, valid by default. Poll Time defaults to 1 here because the
    // read table refuses 0.
    return {id, index, sub, n, poll, b1, b2, b3, b4};
}
// The parameters are not in column order: poll comes before n, but N Byte stands before Poll Time
// in the row. For example, cliW("1", "0", "2", "5", "1500") gives N Byte 2, Poll Time 0, "Y" in
// column 6, 5 in column 7 and 1500 in column 8.
QStringList cliW(const char* id, const char* poll = "0", const char* n = "1", const char* b1 = "0", const char* b2 = "")
{
    return {id, "0x1000", "0", n, poll, "Y", b1, b2};
}
// PDO row: COB-ID, Dimension, Add B1..B8, TimeOut / Send Time.
QStringList pdo(const char* cob, const char* dim = "1", QStringList bytes = {"0"}, const char* time = "0")
{
    // The bytes are padded with empty cells to eight so that the time lands in column 11 whatever
    // the dimension: two cells, eight bytes, then the time. The list is passed by value, so the
    // padding stays local.
    QStringList r{cob, dim};
    while (bytes.size() < 8) bytes << QString();
    return r + bytes + QStringList{time};
}
// Filled in with two arg() calls, each of which replaces the lowest marker left: first the row
// number, then Read or Write.
const QString kSrvIdx = QStringLiteral("Error row %1!! [SDO in %2] Index must be between 0x2000 and 0x7FFF");
}  // namespace

// Without 0x the Index is decimal: 2000 lies below 0x2000, which is 8192, while "8192" passes. N
// Byte sets how many address bytes are checked, so with 1 the "x", "-3" and "99999" behind Byte1
// do not matter. A blank key ends the check, which is why "junk" in row 3 passes. 0x701E, 0x704F
// and 0x706E lie just outside the two excluded ranges. The read table is checked to its end before
// the write table, and the Index before N Byte within a row.
INSTANTIATE_TEST_SUITE_P(
    Server, AccessCheck,
    ::testing::Values(
        CheckCase{"empty_tables_pass", Server, {}, {}},
        CheckCase{"index_bounds_pass", Server, {{0, 1, srv("0x2000")}, {0, 2, srv("0x7FFF")}, {1, 1, srv("8192", "1")}}, {}},
        CheckCase{"index_0x1FFF", Server, {{0, 1, srv("0x1FFF")}}, kSrvIdx.arg(1).arg("Read")},
        CheckCase{"index_0x8000_write", Server, {{1, 1, srv("0x2000")}, {1, 2, srv("0x8000")}}, kSrvIdx.arg(2).arg("Write")},
        CheckCase{"index_2000_is_decimal", Server, {{0, 1, srv("2000")}}, kSrvIdx.arg(1).arg("Read")},
        CheckCase{"index_trailing_blank", Server, {{0, 1, srv("0x2000 ")}}, kSrvIdx.arg(1).arg("Read")},
        CheckCase{"index_pdo_variables",
                  Server,
                  {{0, 1, srv("0x7000")}},
                  "Error row 1!! [SDO in Read] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D"},
        CheckCase{"index_between_pdo_ranges_passes", Server, {{0, 1, srv("0x701E")}, {0, 2, srv("0x704F")}, {0, 3, srv("0x706E")}}, {}},
        CheckCase{"index_0x7050_write",
                  Server,
                  {{1, 1, srv("0x7050")}},
                  "Error row 1!! [SDO in Write] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D"},
        CheckCase{"subindex_256", Server, {{0, 1, srv("0x2000", "256")}}, "Error row 1!! [SDO in Read] SubIndex must be between 0x00 and 0xFF"},
        CheckCase{"n_byte_3", Server, {{0, 1, srv("0x2000", "0", "3")}}, "Error row 1!! [SDO in Read] N Byte must be 1 or 2 or 4"},
        CheckCase{"add_byte1_1500",
                  Server,
                  {{0, 1, srv("0x2000", "0", "1", "1500")}},
                  "Error row 1!! [SDO in Read] Address Byte1 must be between 0 and 1499"},
        CheckCase{"n_byte_1_ignores_later_bytes", Server, {{0, 1, srv("0x2000", "0", "1", "1499", "x", "-3", "99999")}}, {}},
        CheckCase{"n_byte_2_checks_byte2",
                  Server,
                  {{0, 1, srv("0x2000", "0", "2", "1", "")}},
                  "Error row 1!! [SDO in Read] Address Byte2 must be between 0 and 1499"},
        CheckCase{"n_byte_2_ignores_byte3", Server, {{0, 1, srv("0x2000", "0", "2", "1", "2", "x")}}, {}},
        CheckCase{"n_byte_4_checks_byte4_write",
                  Server,
                  {{1, 1, srv("0x2000")}, {1, 2, srv("0x2001")}, {1, 3, srv("0x2002", "0", "4", "1", "2", "3", "1500")}},
                  "Error row 3!! [SDO in Write] Address Byte4 must be between 0 and 1499"},
        CheckCase{"read_table_before_write_table",
                  Server,
                  {{1, 1, srv("1")}, {0, 1, srv("0x2000")}, {0, 2, srv("0x2001", "0", "3")}},
                  "Error row 2!! [SDO in Read] N Byte must be 1 or 2 or 4"},
        CheckCase{"rule_order_index_before_nbyte", Server, {{0, 1, srv("1", "999", "3", "x")}}, kSrvIdx.arg(1).arg("Read")},
        CheckCase{"rows_after_blank_key_unchecked", Server, {{0, 1, srv("0x2000")}, {0, 2, srv("  ")}, {0, 3, srv("junk")}}, {}},
        // One object offered twice, in one table or across both, passes: the data sheet merges such rows.
        CheckCase{"same_object_twice_in_a_table_passes",
                  Server,
                  {{0, 1, srv("0x2000", "1")}, {0, 2, srv("0x2001", "1")}, {0, 3, srv("8192", "$01")}},
                  {}},
        CheckCase{"same_object_in_both_tables_passes",
                  Server,
                  {{0, 1, srv("0x3000", "5")}, {1, 1, srv("0x3000", "6")}, {1, 2, srv("0x3000", "5")}},
                  {}},
        CheckCase{"duplicates_leave_the_rules_to_run",
                  Server,
                  {{0, 1, srv("0x2000")}, {0, 2, srv("0x2000")}, {1, 1, srv("0x2000", "0", "3")}},
                  "Error row 1!! [SDO in Write] N Byte must be 1 or 2 or 4"}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// The limits differ from the server's: Index runs from 0x1000 to 0xFFFF, tested one step outside
// at either end. Poll Time differs between the two tables, as 0 is refused for reading and
// accepted for writing. In "write_byte2_after_on_change" N Byte is 2 and column 8 holds 1500; a
// check that used the read table's columns would take column 7 for Byte2, find 5 there and pass.
INSTANTIATE_TEST_SUITE_P(
    Client, AccessCheck,
    ::testing::Values(
        CheckCase{"bounds_pass", Client, {{0, 1, cliR("1", "0x1000", "0", "4", "1", "0", "1", "2", "1499")}, {0, 2, cliR("127", "0xFFFF", "255")}}, {}},
        CheckCase{"id_0", Client, {{0, 1, cliR("0")}}, "Error row 1!! [SDO Read] Device ID must be between 1 and 127"},
        CheckCase{"id_128_write", Client, {{1, 1, cliW("128")}}, "Error row 1!! [SDO Write] Device ID must be between 1 and 127"},
        CheckCase{"index_0x0FFF", Client, {{0, 1, cliR("1", "0x0FFF")}}, "Error row 1!! [SDO Read] Index must be between 0x1000 and 0xFFFF"},
        CheckCase{"index_0x10000", Client, {{0, 1, cliR("1", "0x10000")}}, "Error row 1!! [SDO Read] Index must be between 0x1000 and 0xFFFF"},
        CheckCase{"n_byte_3", Client, {{0, 1, cliR("1", "0x1000", "0", "3")}}, "Error row 1!! [SDO Read] N Byte must be 1 or 2 or 4"},
        CheckCase{"read_poll_0", Client, {{0, 1, cliR("1", "0x1000", "0", "1", "0")}}, "Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000"},
        CheckCase{"write_poll_0_passes", Client, {{1, 1, cliW("1", "0")}}, {}},
        CheckCase{"write_poll_100000001", Client, {{1, 1, cliW("1", "100000001")}}, "Error row 1!! [SDO Write] Poll Time must be between 0 and 100000000"},
        CheckCase{"read_byte1_1500",
                  Client,
                  {{0, 1, cliR("1", "0x1000", "0", "1", "1", "1500")}},
                  "Error row 1!! [SDO Read] Address Byte1 must be between 0 and 1499"},
        // The write table's bytes sit one column further right, behind On Change.
        CheckCase{"write_byte2_after_on_change",
                  Client,
                  {{1, 1, cliW("1", "0", "2", "5", "1500")}},
                  "Error row 1!! [SDO Write] Address Byte2 must be between 0 and 1499"},
        CheckCase{"n_byte_2_ignores_byte3_and_4", Client, {{0, 1, cliR("1", "0x1000", "0", "2", "1", "0", "1", "x", "y")}}, {}},
        CheckCase{"same_request_twice_passes", Client, {{0, 1, cliR("1")}, {0, 2, cliR("1")}}, {}}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// Dimension does here what N Byte does for the SDO windows, with any value from 1 to 8: with 3,
// the "x" in Byte4 is ignored, and with 8, an empty Byte6 is an error and is not taken as 0.
// Column 11 has one range in both tables but two names, TimeOut for receive and Send Time for
// transmit, so the message must depend on the table.
INSTANTIATE_TEST_SUITE_P(
    Pdo, AccessCheck,
    ::testing::Values(
        CheckCase{"bounds_pass", Pdo, {{0, 1, pdo("0")}, {0, 2, pdo("0x7FF", "8", {"0", "1", "2", "3", "4", "5", "6", "1499"}, "100000000")}}, {}},
        CheckCase{"cob_0x800", Pdo, {{0, 1, pdo("0x800")}}, "Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF"},
        CheckCase{"dimension_0", Pdo, {{0, 1, pdo("1", "0")}}, "Error row 1!! [Receive PDO] Dimension must be between 1 and 8"},
        CheckCase{"dimension_9_transmit", Pdo, {{1, 1, pdo("1", "9")}}, "Error row 1!! [Transmit PDO] Dimension must be between 1 and 8"},
        CheckCase{"dimension_3_ignores_byte4", Pdo, {{0, 1, pdo("1", "3", {"0", "1", "2", "x"})}}, {}},
        CheckCase{"dimension_8_empty_byte6",
                  Pdo,
                  {{0, 1, pdo("1", "8", {"0", "1", "2", "3", "4", "", "6", "7"})}},
                  "Error row 1!! [Receive PDO] Address Byte6 must be between 0 and 1499"},
        CheckCase{"dimension_2_byte2_transmit",
                  Pdo,
                  {{1, 1, pdo("1")}, {1, 2, pdo("2")}, {1, 3, pdo("3")}, {1, 4, pdo("4", "2", {"0", "1500"})}},
                  "Error row 4!! [Transmit PDO] Address Byte2 must be between 0 and 1499"},
        CheckCase{"byte8_transmit",
                  Pdo,
                  {{1, 1, pdo("1", "8", {"0", "1", "2", "3", "4", "5", "6", "-1"})}},
                  "Error row 1!! [Transmit PDO] Address Byte8 must be between 0 and 1499"},
        CheckCase{"timeout_100000001", Pdo, {{0, 1, pdo("1", "1", {"0"}, "100000001")}}, "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000"},
        CheckCase{"send_time_text", Pdo, {{1, 1, pdo("1", "1", {"0"}, "ten")}}, "Error row 1!! [Transmit PDO] Send Time must be between 0 and 100000000"},
        CheckCase{"same_cob_id_twice_passes", Pdo, {{0, 1, pdo("0x181")}, {0, 2, pdo("0x181")}}, {}}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

// ---- Row buttons -----------------------------------------------------------------------------------

struct PasteCase {
    // Used as the gtest name, so the letters, digits and underscores rule applies here as well.
    const char* name;
    Kind kind;
    int copyFrom;  // table, -1: no copy in this opening
    // The table whose page is active when Paste is clicked; the target is row 3 there.
    int pasteTo;
    QString message;  // empty: pasted
};

// Each case opens its window once, so whatever a copy leaves behind is tested within that single
// opening.
class AccessPaste : public AccessWindow, public ::testing::WithParamInterface<PasteCase> {};

// Copy flags: the SDO server shares one flag between its tables, the others keep one per table, and a
// fresh opening starts without a copy even when another window copied a row.
TEST_P(AccessPaste, PasteNeedsACopyInTheRightTable)
{
    const PasteCase& c = GetParam();
    // Stands for a row left behind by another window. In the cases without a copy the paste must
    // still be refused, so a filled Copied_Row alone must not count as a copy.
    Copied_Row = QStringList{"from", "another", "window"};
    const QStringList seen = run(
        c.kind,
        [&](TAccessTableForm* f) {
            if (c.copyFrom >= 0) {
                // The row buttons act on the table of the active page, so the page has to be
                // chosen before the click.
                f->PageControl1->SetActivePageIndex(c.copyFrom);
                f->Grid(c.copyFrom)->SetCells(1, 1, QStringLiteral("0x2000"));
                f->Grid(c.copyFrom)->SetCells(2, 1, QStringLiteral("7"));
                // The source is row 1 and the target row 3, so even within one table the pasted
                // cells cannot be confused with the copied ones.
                f->Grid(c.copyFrom)->SetRow(1);
                f->Btn_CopyRow->Click();
            }
            f->PageControl1->SetActivePageIndex(c.pasteTo);
            f->Grid(c.pasteTo)->SetRow(3);
            f->Btn_PasteRow->Click();
            if (c.message.isEmpty()) {
                EXPECT_EQ(f->Grid(c.pasteTo)->Cells(1, 3), QStringLiteral("0x2000"));
                EXPECT_EQ(f->Grid(c.pasteTo)->Cells(2, 3), QStringLiteral("7"));
            } else {
                // A refused paste must leave the target as it was, besides showing the error.
                EXPECT_EQ(f->Grid(c.pasteTo)->Cells(1, 3), QString());
            }
            return int(mrCancel);
        },
        c.message.isEmpty() ? QList<int>{} : QList<int>{mrOk});
    EXPECT_EQ(seen, c.message.isEmpty() ? QStringList{} : QStringList{QStringLiteral("error: ") + c.message});
}

// Pasting across tables is allowed for the server alone, whose two tables both have 9 columns. The
// client has 11 and 12 and the PDO window 13 and 14, so there a row's cells would not line up with
// the other table. The client is tried in both directions.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessPaste,
    ::testing::Values(PasteCase{"server_fresh_opening", Server, -1, 0, "Error!!! Copy a valid row before Paste it"},
                      PasteCase{"server_same_table", Server, 0, 0, {}}, PasteCase{"server_read_to_write", Server, 0, 1, {}},
                      PasteCase{"client_same_table", Client, 1, 1, {}},
                      PasteCase{"client_read_to_write", Client, 0, 1, "Error!!! Copy a valid row before Paste it"},
                      PasteCase{"client_write_to_read", Client, 1, 0, "Error!!! Copy a valid row before Paste it"},
                      PasteCase{"pdo_same_table", Pdo, 0, 0, {}},
                      PasteCase{"pdo_receive_to_transmit", Pdo, 0, 1, "Error!!! Copy a valid row before Paste it"},
                      PasteCase{"pdo_fresh_opening", Pdo, -1, 1, "Error!!! Copy a valid row before Paste it"}),
    [](const ::testing::TestParamInfo<PasteCase>& i) { return std::string(i.param.name); });

// Delete asks with the window's own question and the row number; No keeps the table, Yes moves the rows up.
TEST_F(AccessWindow, DeleteAsksAndMovesTheRowsUp)
{
    const struct {
        Kind kind;
        const char* question;
    } cases[] = {{Server, "Are you sure to delete the Row number 2"}, {Client, "Are you sure to delete the Row number 2"},
                 {Pdo, "Are you sure to delete the Row number 2"}};
    for (const auto& c : cases) {
        const QStringList seen = run(
            c.kind,
            [&](TAccessTableForm* f) {
                // Works on the second table so that the first can serve as proof that a delete
                // stays within the active page.
                f->PageControl1->SetActivePageIndex(1);
                TAdvColumnGrid* g = f->Grid(1);
                // RowCount includes the header, so the last data row is one less, for example 30
                // of 31 in the PDO window.
                const int last = g->RowCount() - 1;
                // Rows 1 to 3 hold their own number and row 4 is empty. Deleting row 2 must
                // therefore give "3" in row 2 and an empty row 3.
                for (int r = 1; r <= 3; ++r) g->SetCells(1, r, QString::number(r));
                // A mark in the far corner shows that the move reaches the bottom of the table and
                // the last column, and that the freed last row is emptied instead of being left as
                // a duplicate.
                g->SetCells(g->ColCount() - 1, last, QStringLiteral("last"));
                g->SetRow(2);
                f->Btn_DelRow->Click();  // answered No
                EXPECT_EQ(g->Cells(1, 2), QStringLiteral("2"));
                f->Btn_DelRow->Click();  // answered Yes
                EXPECT_EQ(g->Cells(1, 2), QStringLiteral("3"));
                EXPECT_EQ(g->Cells(1, 3), QString());
                EXPECT_EQ(g->Cells(g->ColCount() - 1, last - 1), QStringLiteral("last"));
                EXPECT_EQ(g->Cells(g->ColCount() - 1, last), QString());
                EXPECT_EQ(g->Cells(0, 2), QStringLiteral("2")) << "column 0 keeps its numbers";
                EXPECT_EQ(f->Grid(0)->Cells(1, 1), QString()) << "the other table is untouched";
                return int(mrCancel);
            },
            {mrNo, mrYes});
        // The question appears once per click, the refused one included. The brackets around the
        // list keep the macro from splitting its arguments at the comma inside the braces.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("confirmation: ") + c.question, QStringLiteral("confirmation: ") + c.question}))
            << kindName(c.kind);
    }
}

// Insert asks nothing: the current row empties and the last row's content is lost.
TEST_F(AccessWindow, InsertEmptiesTheCurrentRowAndLosesTheLast)
{
    for (Kind k : {Server, Client, Pdo}) {
        // No answers are supplied, and the check that no box was seen confirms that Insert works
        // without asking.
        const QStringList seen = run(k, [&](TAccessTableForm* f) {
            TAdvColumnGrid* g = f->Grid(0);
            const int last = g->RowCount() - 1;
            // Fills the table to its last row, so that inserting has to push something out.
            for (int r = 1; r <= last; ++r) g->SetCells(1, r, QString::number(r));
            // Marks the last column too, to show that whole rows move and not just the key.
            g->SetCells(g->ColCount() - 1, 1, QStringLiteral("mnemonic 1"));
            g->SetRow(1);
            f->Btn_InsRow->Click();
            EXPECT_EQ(g->Cells(1, 1), QString());
            EXPECT_EQ(g->Cells(g->ColCount() - 1, 1), QString());
            EXPECT_EQ(g->Cells(1, 2), QStringLiteral("1"));
            EXPECT_EQ(g->Cells(g->ColCount() - 1, 2), QStringLiteral("mnemonic 1"));
            // In the PDO window row 30 now holds "29", and the "30" that stood there is gone.
            EXPECT_EQ(g->Cells(1, last), QString::number(last - 1));
            // The edge case of inserting in the last row: there is nothing below to move to, so
            // the row is emptied and keeps its number in column 0.
            g->SetRow(last);
            f->Btn_InsRow->Click();
            EXPECT_EQ(g->Cells(1, last), QString());
            EXPECT_EQ(g->Cells(0, last), QString::number(last));
            return int(mrCancel);
        });
        EXPECT_TRUE(seen.isEmpty()) << kindName(k);
    }
}

// ---- Hints, texts, keys and look -------------------------------------------------------------------

// Header hints over the data columns only, each table from its own list.
TEST_F(AccessWindow, HintsShowOnlyOverDataHeaders)
{
    const struct {
        Kind kind;
        int table, col;
        const char* hint;
    } cases[] = {{Server, 0, 1, "Insert the Index of SDO"},
                 {Server, 1, 4, "Insert the Index of Byte where put the First byte of SDO"},
                 {Server, 0, 4, "Insert the Index of Byte to insert in the First byte of SDO"},
                 {Client, 1, 6, "Enable/Disable the possibility to send the SDO Request On Data Change"},
                 {Client, 0, 10, "Insert a description of SDO"},
                 {Pdo, 0, 11, "Reset of data to zero if the Receive PDO does not arrive within the TimeOut (Set value to zero to disable Timeout)"},
                 {Pdo, 1, 12, "Enable/Disable the send of Transmit PDO if a byte change value"},
                 {Pdo, 1, 13, "Insert a description of PDO"}};
    for (const auto& c : cases) {
        // No window is opened here; the forms already exist, so their handlers can be called
        // directly.
        TAccessTableForm* f = ref(c.kind).form;
        // A starting text that is neither empty nor a real hint shows that the handler sets the
        // value in every case and does not just leave it untouched.
        QString h = QStringLiteral("proposed");
        // The handler takes the row before the column, the reverse of Cells. It is shared by both
        // tables and has to tell them apart by the grid passed in, as column 4 of the two server
        // tables shows.
        f->sgaGridHint(f->Grid(c.table), 0, c.col, h);
        EXPECT_EQ(h, QString::fromUtf8(c.hint)) << kindName(c.kind) << " " << c.col;
        h = QStringLiteral("proposed");
        f->sgaGridHint(f->Grid(c.table), 1, c.col, h);
        EXPECT_EQ(h, QString());
        h = QStringLiteral("proposed");
        f->sgaGridHint(f->Grid(c.table), 0, 0, h);
        EXPECT_EQ(h, QString());
        h = QStringLiteral("proposed");
        // ColCount is one past the last column, as can happen when the pointer is to the right of
        // the table; the handler must not read beyond its hint list.
        f->sgaGridHint(f->Grid(c.table), 0, f->Grid(c.table)->ColCount(), h);
        EXPECT_EQ(h, QString());
    }
}

// Every caption, header and hint comes from the window's text block, and a language switch reapplies them.
TEST_F(AccessWindow, TextsComeFromTheWindowsBlock)
{
    // Column 11 of the PDO window appears twice on purpose of the comparison: the same column is
    // headed TimeOut in one table and Send Time in the other.
    const struct {
        Kind kind;
        int table, col;
        const char* caption;
        const char* header;
        const char* tab;
        const char* pasteCaption;
    } cases[] = {{Server, 1, 8, "Set SDO Server Access", "Mnemonic", "SDO in Write", "Paste Row"},
                 {Client, 0, 0, "Set SDO Client Access", "N\u00b0", "SDO Read", "Paste Row"},
                 {Client, 1, 6, "Set SDO Client Access", "On Change", "SDO Write", "Paste Row"},
                 {Pdo, 0, 11, "Set PDO Access", "TimeOut", "Receive PDO", "Paste Row"},
                 {Pdo, 1, 11, "Set PDO Access", "Send Time", "Transmit PDO", "Paste Row"}};
    for (const auto& c : cases) {
        TAccessTableForm* f = ref(c.kind).form;
        EXPECT_EQ(f->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->Grid(c.table)->Columns()[c.col]->Header(), QString::fromUtf8(c.header)) << c.caption << " " << c.col;
        EXPECT_EQ(f->Sheet(c.table)->Caption(), QString::fromUtf8(c.tab));
        EXPECT_EQ(f->Btn_PasteRow->Caption(), QString::fromUtf8(c.pasteCaption));
        EXPECT_EQ(f->L_SW_Code->Caption(), SW_Code);
    }
    // Changes the entries in memory. The windows keep their old texts until the loop below has run
    // each window's function for applying them.
    Lang_Str.Put(709, QStringLiteral("Indice"));
    Lang_Str.Put(937, QStringLiteral("Conferma"));
    for (const auto& apply : Windows_With_Texts()) apply();
    // One column header in the server window and one button hint in the PDO window, so the switch
    // is seen to reach different windows and different kinds of text.
    EXPECT_EQ(FSet_SDO_Server_Access->sga->Columns()[1]->Header(), QStringLiteral("Indice"));
    EXPECT_EQ(FSet_PDO_Access->Btn_OK->Hint(), QStringLiteral("Conferma"));
}

// Enter moves to the next data cell when the option is on, wrapping from the last column to the next row.
TEST_F(AccessWindow, EnterJumpsToTheNextCellWithTheOption)
{
    // A global setting, which is why the test switches it off again before the last part.
    Enable_Jump_Field_Tables = true;
    TAdvColumnGrid* g = FSet_PDO_Access->sgb;
    // The last column of row 4 is the starting point, so a single Enter has to change both column
    // and row.
    g->SetCol(g->ColCount() - 1);
    g->SetRow(4);
    QChar key(13);
    FSet_PDO_Access->sgaKeyPress(g, key);
    // The key is passed by reference, and the handler clears it to mark it as used; otherwise the
    // grid would go on to handle the same Enter.
    EXPECT_EQ(key, QChar());
    // The wrap goes to column 1 and not to 0, which holds the row numbers.
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 5);
    // A sender that is neither a grid nor one of its editors moves nothing and keeps the key.
    key = QChar(13);
    // The form itself serves as the sender that is neither a grid nor an editor.
    FSet_PDO_Access->sgaKeyPress(FSet_PDO_Access, key);
    EXPECT_EQ(key, QChar(13));
    EXPECT_EQ(g->Row(), 5);
    // With the option off the handler must leave both the key and the cell alone.
    Enable_Jump_Field_Tables = false;
    key = QChar(13);
    FSet_PDO_Access->sgaKeyPress(g, key);
    EXPECT_EQ(key, QChar(13));
    EXPECT_EQ(g->Col(), 1);
}

// The layout every window shares, and the columns each window gives.
TEST_F(AccessWindow, LayoutAndColumns)
{
    // The row counts include the header, so the tables hold 500, 256 and 30 rows; the last is the
    // 30 named in the warning about surplus PDO rows. Column counts include the number column 0.
    const struct {
        Kind kind;
        int rows, colsA, colsB;
        // Client column 6 and PDO column 12 are the ones for sending on a change. The second
        // table's extra column comes from them.
        int checkCol;  // the on/off column of the second table, -1 none
    } cases[] = {{Server, 501, 9, 9, -1}, {Client, 257, 11, 12, 6}, {Pdo, 31, 13, 14, 12}};
    for (const auto& c : cases) {
        TAccessTableForm* f = ref(c.kind).form;
        EXPECT_EQ(f->ClientWidth(), 798);
        EXPECT_EQ(f->ClientHeight(), 337);
        EXPECT_EQ(f->Grid(0)->RowCount(), c.rows);
        EXPECT_EQ(f->Grid(1)->RowCount(), c.rows);
        EXPECT_EQ(f->Grid(0)->ColCount(), c.colsA);
        EXPECT_EQ(f->Grid(1)->ColCount(), c.colsB);
        // Starts at column 1, as the number column is not edited. The check box belongs to the
        // second table alone, so column 6 of the client's first table must have the normal editor.
        for (int t = 0; t < 2; ++t)
            for (int col = 1; col < f->Grid(t)->ColCount(); ++col)
                EXPECT_EQ(f->Grid(t)->Columns()[col]->Editor(), col == c.checkCol && t == 1 ? edDataCheckBox : edNormal)
                    << kindName(c.kind) << " " << t << " " << col;
        const TLbButton* buttons[] = {f->Btn_OK, f->Btn_Cancel, f->Btn_DelRow, f->Btn_InsRow, f->Btn_CopyRow, f->Btn_PasteRow};
        // Buttons 110 wide at a step of 118 leave gaps of 8. The sixth starts at 606 and ends at
        // 716, within the window width of 798.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(buttons[i]->geometry(), QRect(16 + 118 * i, 6, 110, 28));
    }
    EXPECT_EQ(FSet_SDO_Server_Access->sga->Columns()[8]->Width(), 225);
    EXPECT_EQ(FSet_SDO_Client_Access->sgb->Columns()[11]->Width(), 95);
    EXPECT_EQ(FSet_PDO_Access->sga->Columns()[3]->Color(), TColor(16045820));
    EXPECT_EQ(FSet_PDO_Access->sgb->Columns()[11]->Color(), TColor(11075496));
}

// The opening buttons stay hidden in the main window; they still reach the windows.
TEST_F(AccessWindow, OpeningButtonsStayHidden)
{
    // isHidden() is true only for a widget that was hidden itself, whereas not being visible could
    // also come from a main window that is not shown. The cast selects QWidget's own method.
    for (Kind k : {Server, Client, Pdo}) EXPECT_TRUE(static_cast<QWidget*>(ref(k).button)->isHidden()) << kindName(k);
}

// Each window with realistic rows, rendered for a look.
TEST_F(AccessWindow, RendersWithRealisticRows)
{
    for (Kind k : {Server, Client, Pdo}) {
        const WindowRef w = ref(k);
        testsupport::WriteAll(w.file, testsupport::ReadAll(testsupport::Fixture(w.fixtures + QStringLiteral("/written_by_the_program/") + w.fileName)));
        run(k, [&](TAccessTableForm* f) {
            for (int t = 0; t < 2; ++t) {
                // Only the active page is drawn, so each table needs its own picture.
                f->PageControl1->SetActivePageIndex(t);
                // Gives names such as "access_server_0", different for each window and table so
                // that no picture overwrites another.
                const QString png = testsupport::RenderToPng(f, QStringLiteral("access_%1_%2").arg(QString::fromLatin1(kindName(k))).arg(t));
                // This only shows that a readable picture was made; what it looks like is left to
                // a person.
                EXPECT_FALSE(QImage(png).isNull());
            }
            return int(mrCancel);
        });
    }
}

// ---- Typed by the user -------------------------------------------------------------------------------

// Cells typed with keys, the on/off cell clicked, and OK clicked while the last cell is still being edited:
// the file holds what was typed, the open editor's text included.
TEST_F(AccessWindow, ATableTypedWithKeysAndClicksIsWritten)
{
    run(Client, [&](TAccessTableForm* f) {
        // Real mouse clicks and keyboard focus need a window that is shown, unlike the other
        // tests, which set cells directly.
        ShowOnScreen(f);
        f->PageControl1->SetActivePageIndex(1);
        TAdvColumnGrid* g = f->Grid(1);
        // Turns a cell into a point within the grid. The page must be active by then, or the cell
        // would not be where the click goes.
        auto centre = [&](int col, int r) {
            const TRect R = g->CellRect(col, r);
            return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        };
        auto typeInto = [&](int col, int r, const QString& text) {
            QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(col, r));
            // The receiver is looked up again for every character, because typing the first one
            // can open an editor that takes over the focus.
            for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : g, QString(c));
            // Return ends the editing, so the next click starts from a grid without an open
            // editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        const char* cells[] = {"12", "0x2000", "1", "2", "250"};
        // Fills columns 1 to 5, from the ID to the Poll Time. N Byte is 2, so the check will want
        // the two address bytes typed into columns 7 and 8 below.
        for (int c = 0; c < 5; ++c) typeInto(c + 1, 1, QString::fromLatin1(cells[c]));
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(6, 1));
        // A single click has to turn the empty on/off cell into "Y", without any typing.
        EXPECT_EQ(g->Cells(6, 1), QStringLiteral("Y"));
        typeInto(7, 1, QStringLiteral("4"));
        typeInto(8, 1, QStringLiteral("5"));
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, centre(11, 1));
        // No Return follows, so the text stays in the open editor. The angle brackets need
        // escaping in XML, which the expected file covers as well.
        QTest::keyClicks(g, QStringLiteral("Valve <2>"));
        // Makes sure that the editor really is open at the OK click; without this the test could
        // pass without touching the case it is for.
        EXPECT_TRUE(g->EditMode());
        // OK has to take over the editor's text before it checks and saves, or the last cell would
        // be missing from the file.
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        EXPECT_EQ(f->ModalResult(), mrOk);
        f->hide();
        return int(mrOk);
    });
    // Compared as std::string so that gtest prints a failure as readable text.
    EXPECT_EQ(testsupport::ReadAll(File_SDO_Client).toStdString(),
              testsupport::ReadAll(testsupport::Fixture(QStringLiteral("access/sdo_client/typed_by_keys/expected.xml"))).toStdString());
}

// ---- A save that cannot be done ----------------------------------------------------------------------

class AccessOnFullDisk : public AppFixture, public ::testing::WithParamInterface<testsupport::FullDisk::Kind> {};

// An error box with the system's reason, the window stays open with the edits, the previous file is whole
// and no temporary file is left.
TEST_P(AccessOnFullDisk, TheWindowStaysOpenAndThePreviousFileIsWhole)
{
    testsupport::FullDisk disk(GetParam());
    // Not every machine can provide such a disk, so the test is skipped with the reason instead of
    // failing.
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    // Must come before Start(), as must the two files put on the disk below, so that the program
    // comes up with project P1 from there.
    platform::SetProgramDirForTesting(disk.Path());
    const QByteArray before = testsupport::ReadAll(testsupport::Fixture(QStringLiteral("access/pdo/written_by_the_program/PDO_CANopen.xml")));
    disk.Put(QStringLiteral("Zevuvizuv.xml"), SettingsXml(QStringLiteral("P1")));
    disk.Put(QStringLiteral("PROJECTS/P1/PDO_CANopen.xml"), before);
    Start();
    StrictScript s;
    // The first step answers the table window itself. The error box opens while this step is still
    // running, inside the OK click, and is answered by the step pushed after it.
    s.Push([&](ModalRequest&) {
        FSet_PDO_Access->sga->SetCells(12, 1, QStringLiteral("edited"));
        // Filled only once the window is open, so that loading succeeds and the save alone meets
        // the full disk.
        disk.Fill();
        FSet_PDO_Access->Btn_OK->Click();
        // Released straight after the click, so that the checks and the closing of the window no
        // longer run on a full disk.
        disk.Free();
        EXPECT_EQ(FSet_PDO_Access->ModalResult(), mrNone);
        EXPECT_EQ(FSet_PDO_Access->sga->Cells(12, 1), QStringLiteral("edited"));
        return mrCancel;
    });
    // Has to be pushed before the button is clicked, because that call returns only when the
    // window has closed.
    s.PushAnswer(mrOk);
    FDazeduzidoRaziVuzu->Btn_Click(FDazeduzidoRaziVuzu->Btn_PDO_CANopen);
    // The log holds the window itself as entry 0 and the error box as entry 1. In the other tests
    // run() returns the boxes alone.
    ASSERT_EQ(s.Log().size(), 2);
    EXPECT_TRUE(s.Log()[1].startsWith(QStringLiteral("error: The table could not be saved; the previous file is unchanged.")))
        << s.Log()[1].toStdString();
    EXPECT_TRUE(s.Log()[1].endsWith(disk.Reason())) << s.Log()[1].toStdString();
    // The old content must survive byte for byte, so a save may not empty or shorten the existing
    // file before the new one is complete.
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath(QStringLiteral("PROJECTS/P1/PDO_CANopen.xml"))), before);
    // A half-written temporary file left beside the table would appear here as a second name.
    EXPECT_EQ(filesOf(disk.FilePath(QStringLiteral("PROJECTS/P1"))), QStringList{QStringLiteral("PDO_CANopen.xml")});
}

// Two ways to run out of room, a full file system and a limit on file size, and the outcome must
// be the same for both.
INSTANTIATE_TEST_SUITE_P(Kinds, AccessOnFullDisk, ::testing::Values(testsupport::FullDisk::Tmpfs, testsupport::FullDisk::FileSizeLimit),
                         [](const auto& info) { return std::string(info.param == testsupport::FullDisk::Tmpfs ? "tmpfs" : "file_size_limit"); });
