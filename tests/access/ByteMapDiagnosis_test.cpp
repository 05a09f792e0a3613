// The DeviceNet-to-Modbus byte map and the diagnosis bit table, driven through the main window: the files
// they load and write (golden folders), the byte counts from ParGen.xml, the checks and their texts, the
// bit captions, the copy flags, texts and look.
#include "access/AccessWindowSupport.h"

#include <QImage>

using accesstest::WindowRef;

namespace {
// Picks the window a test drives. ref and kindName both treat anything other than ByteMap as the
// diagnosis window, so a third value would need its own branch in each of them.
enum Kind { ByteMap, Diag };

// Reads the global form pointers and file paths at the moment of the call. Case tables therefore
// carry just a Kind: googletest builds its parameters before any SetUp runs, and the test body
// resolves the window later.
WindowRef ref(Kind k)
{
    // The braces follow the field order of WindowRef. The last field is the input file's name in a
    // golden folder and also the one name checkGolden accepts in the project folder after OK, so
    // it has to agree with the path given as the third field.
    if (k == ByteMap)
        return {FDNetS_ModBusS_Set_Access, FDazeduzidoRaziVuzu->Btn_Set_Access, File_SDO_Access, "access/byte_map", "sdo.xml"};
    return {FDiagnosisModbusTCPMaster, FDazeduzidoRaziVuzu->Btn_Diagnosis, File_Diagnosis, "access/diagnosis", "Diagnosis.xml"};
}

// The result goes into googletest case names and into the names of rendered pictures, so keep it
// to letters, digits and underscores.
const char* kindName(Kind k) { return k == ByteMap ? "byte_map" : "diagnosis"; }

// Wraps the markup as it is, without escaping, so a caller can pass several keys, one key or a
// value that is not a number.
QByteArray parGen(const QByteArray& children) { return "<ParGen>" + children + "</ParGen>"; }
}  // namespace

using MapWindow = accesstest::WindowTest<Kind, ref>;

// ---- Golden folders: input file, edits, the file OK writes -------------------------------------------

using GoldenCase = accesstest::GoldenCase<Kind>;

// WindowTest supplies the started program and checkGolden, WithParamInterface supplies GetParam;
// TEST_P needs both in one class.
class MapGolden : public MapWindow, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(MapGolden, OkWritesTheExpectedFile)
{
    checkGolden(GetParam());
}

// A new case needs a folder with expected.xml; the input file and edits.txt are skipped when
// absent. The number is how many boxes get an mrOk while the window opens, and the text of each
// box seen must begin with "warning: The file ".
INSTANTIATE_TEST_SUITE_P(Cases, MapGolden,
                         ::testing::Values(GoldenCase{ByteMap, "no_file", 0}, GoldenCase{ByteMap, "typed_rows", 0},
                                           GoldenCase{ByteMap, "written_by_the_program", 0},
                                           GoldenCase{ByteMap, "missing_attributes_and_group", 1},
                                           GoldenCase{Diag, "bits_after_a_gap", 0}, GoldenCase{Diag, "written_by_the_program", 0},
                                           GoldenCase{Diag, "more_than_64_rows", 1}),
                         [](const ::testing::TestParamInfo<GoldenCase>& i) {
                             // The prefix keeps names unique within the suite, which googletest
                             // requires: both windows have a folder written_by_the_program, giving
                             // byte_map_written_by_the_program and
                             // diagnosis_written_by_the_program.
                             return std::string(kindName(i.param.kind)) + "_" + i.param.name;
                         });

// A row without an attribute neither stops the loading nor loses the rows after it; the warning names
// the gaps, and the diagnosis file's extra bits are counted.
TEST_F(MapWindow, IncompleteFilesAreLoadedWholeAndTheirGapsNamed)
{
    // Rows and columns are grid positions, with the headers in row 0, so row 64 is the last bit.
    // The third case thus shows the table filled to its end although the file holds two rows more.
    const struct {
        Kind kind;
        const char* fixture;
        int table, row, col;
        const char* cell;
        const char* warned;
    } cases[] = {
        {ByteMap, "missing_attributes_and_group", 0, 3, 4, "after the gaps", "no group DeviceNet_OUT"},
        {ByteMap, "missing_attributes_and_group", 0, 1, 3, "", "2 value(s) are missing"},
        {Diag, "more_than_64_rows", 0, 64, 2, "Bit 63", "group IP_Address_List holds 2 more row(s) than the 64 rows"},
    };
    // The first two cases load the same fixture. As each run must give exactly one box, the
    // missing group and the missing values have to be named together in a single message.
    for (const auto& c : cases) {
        const WindowRef w = ref(c.kind);
        testsupport::WriteAll(w.file, testsupport::ReadAll(testsupport::Fixture(w.fixtures + QLatin1Char('/') + QString::fromLatin1(c.fixture) +
                                                                                QLatin1Char('/') + w.fileName)));
        const QStringList seen = run(
            c.kind,
            [&](TAccessTableForm* f) {
                // Cells takes the column first and then the row, the reverse of the order in the
                // case table. The look happens inside the callback, while the window is still
                // open.
                EXPECT_EQ(f->Grid(c.table)->Cells(c.col, c.row), QString::fromUtf8(c.cell)) << c.fixture;
                return int(mrCancel);
            },
            {mrOk});
        // An ASSERT, because seen[0] below must not be read from an empty list; a failure here
        // also ends the loop for the remaining cases.
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen[0].contains(QString::fromUtf8(c.warned))) << seen[0].toStdString();
    }
}

// A file that is no XML: reported, empty tables, the file kept on Cancel, replaced only by OK.
TEST_F(MapWindow, AMalformedFileIsReportedAndKeptUntilOk)
{
    for (Kind k : {ByteMap, Diag}) {
        const WindowRef w = ref(k);
        // The text breaks off inside a tag but already carries a complete Address="1". The empty
        // first cell checked below shows that nothing from the readable beginning reaches the
        // table.
        const QByteArray bad("<Serial_to_DeviceNet><DeviceNet_IN><row Address=\"1\"");
        testsupport::WriteAll(w.file, bad);
        const QStringList seen = run(
            k,
            [&](TAccessTableForm* f) {
                EXPECT_EQ(f->Grid(0)->Cells(1, 1), QString());
                return int(mrCancel);
            },
            {mrOk});
        ASSERT_EQ(seen.size(), 1) << kindName(k);
        EXPECT_TRUE(seen[0].contains(QStringLiteral("unless you press OK"))) << seen[0].toStdString();
        // Compared byte for byte: reporting the file and closing with Cancel must not rewrite it.
        EXPECT_EQ(testsupport::ReadAll(w.file), bad);
        // OK replaces the file it could not read only when the user agrees.
        run(k, pressOk, {mrOk, mrYes});
        // The second run answers the report at opening with mrOk and the question after OK with
        // mrYes. The broken text could not pass this check, so passing means the file was
        // replaced, here from untouched, empty tables.
        EXPECT_TRUE(testsupport::IsWellFormedXml(testsupport::ReadAll(w.file))) << kindName(k);
    }
}

// ---- The checks --------------------------------------------------------------------------------------

struct MapCheckCase {
    // Becomes the googletest case name, so it must be unique within its suite and free of blanks
    // and punctuation.
    const char* name;
    Kind kind;
    QByteArray parGen;  // ParGen.xml, empty: none
    QList<std::tuple<int, int, QStringList>> rows;  // table, row, cells from column 1 on
    QString message;  // empty: passes and the file is written
};

class MapCheck : public MapWindow, public ::testing::WithParamInterface<MapCheckCase> {};

// Types the rows, presses OK once and then splits on the message. A passing case must close with
// mrOk, show no box and leave a file; a failing one must stay open, keep its cells, show exactly
// one error and leave no file after Cancel.
TEST_P(MapCheck, FirstFailingRowGivesItsTextAndNothingIsWritten)
{
    const MapCheckCase& c = GetParam();
    const WindowRef w = ref(c.kind);
    // Must be written before the window opens, since the byte counts are taken from it during the
    // opening.
    if (!c.parGen.isEmpty()) testsupport::WriteAll(File_ParGen, c.parGen);
    const QStringList seen = run(
        c.kind,
        [&](TAccessTableForm* f) {
            // Cells start at column 1 because column 0 belongs to the row captions. A list shorter
            // than the table, such as the single address of a diagnosis row, leaves the remaining
            // columns untouched.
            for (const auto& [t, r, cells] : c.rows)
                for (int col = 0; col < cells.size(); ++col) f->Grid(t)->SetCells(col + 1, r, cells[col]);
            // Clicked directly instead of through pressOk, which turns every result other than
            // mrOk into mrCancel and would hide the mrNone that tells the window stayed open.
            f->Btn_OK->Click();
            if (c.message.isEmpty()) return int(f->ModalResult());
            EXPECT_EQ(f->ModalResult(), mrNone) << "the window stays open";
            // Compares column 1 alone and reads cells[0], so each row of a failing case needs at
            // least one cell.
            for (const auto& [t, r, cells] : c.rows) EXPECT_EQ(f->Grid(t)->Cells(1, r), cells[0]) << "the tables stay as typed";
            return int(mrCancel);
        },
        c.message.isEmpty() ? QList<int>{} : QList<int>{mrOk});
    if (c.message.isEmpty()) {
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(w.form->ModalResult(), mrOk);
        EXPECT_TRUE(QFile::exists(w.file));
    } else {
        // The whole list is compared, so a second error box would fail as well. In
        // rule_order_address_first the cells 70000, 999 and 999 are all out of range, yet just the
        // address may be reported.
        EXPECT_EQ(seen, QStringList{QStringLiteral("error: ") + c.message});
        EXPECT_FALSE(QFile::exists(w.file));
    }
}

namespace {
// Gives the cells of columns 1 to 4. The defaults are valid under any count that is not negative,
// so a case spells out just the cells it is about: reg("1", "456") is the row 1, 456, 0 and an
// empty mnemonic.
QStringList reg(const char* address, const char* hi = "0", const char* lo = "0", const char* name = "")
{
    return {address, hi, lo, name};
}
// The first marker takes the row, the second the highest byte number. QString::arg fills the
// lowest marker first, so the row goes in first: kInLo.arg(1).arg(455) ends in "between 0 and
// 455". The bracketed direction tells which table failed.
const QString kInAddr = QStringLiteral("Error row %1!! [DeviceNet IN --> Serial Read] Address Register must be between 0 and 65535");
const QString kInHi = QStringLiteral("Error row %1!! [DeviceNet IN --> Serial Read] Address DeviceNet High must be between 0 and %2");
const QString kInLo = QStringLiteral("Error row %1!! [DeviceNet IN --> Serial Read] Address DeviceNet Low must be between 0 and %2");
const QString kOutAddr = QStringLiteral("Error row %1!! [Serial Write --> DeviceNet OUT] Address Register must be between 0 and 65535");
const QString kOutHi = QStringLiteral("Error row %1!! [Serial Write --> DeviceNet OUT] Address DeviceNet High must be between 0 and %2");
const QString kOutLo = QStringLiteral("Error row %1!! [Serial Write --> DeviceNet OUT] Address DeviceNet Low must be between 0 and %2");
const QString kIp = QStringLiteral("Error row %1!! Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
}  // namespace

// Without ParGen.xml both counts are 455, so 455 passes and 456 fails. Checks run IN before OUT,
// row by row, address before high before low, up to the first blank address. In pargen_in_20 the
// high byte 20 passes and the low byte 21 is refused. In pargen_out_hex the IN count "x" is no
// number, so 455 still passes there, while $10 makes the OUT limit 16 and 17 fails.
INSTANTIATE_TEST_SUITE_P(
    ByteMap, MapCheck,
    ::testing::Values(
        MapCheckCase{"empty_tables_pass", ByteMap, {}, {}, {}},
        MapCheckCase{"address_bounds_and_hex_pass", ByteMap, {}, {{0, 1, reg("0")}, {0, 2, reg("65535")}, {0, 3, reg("$FFFF")}, {1, 1, reg("0xFFFF")}}, {}},
        MapCheckCase{"address_70000", ByteMap, {}, {{0, 1, reg("0")}, {0, 2, reg("70000")}}, kInAddr.arg(2)},
        MapCheckCase{"address_text", ByteMap, {}, {{0, 1, reg("R100")}}, kInAddr.arg(1)},
        MapCheckCase{"address_negative", ByteMap, {}, {{0, 1, reg("-1")}}, kInAddr.arg(1)},
        MapCheckCase{"bytes_up_to_the_count_pass", ByteMap, {}, {{0, 1, reg("1", "455", "455")}, {1, 1, reg("1", "455", "0")}}, {}},
        MapCheckCase{"high_456", ByteMap, {}, {{0, 1, reg("1", "456")}}, kInHi.arg(1).arg(455)},
        MapCheckCase{"low_empty", ByteMap, {}, {{0, 1, reg("1", "1", "")}}, kInLo.arg(1).arg(455)},
        MapCheckCase{"rule_order_address_first", ByteMap, {}, {{0, 1, reg("70000", "999", "999")}}, kInAddr.arg(1)},
        MapCheckCase{"mnemonic_has_no_rule", ByteMap, {}, {{0, 1, reg("1", "1", "1", "\t<&>")}}, {}},
        MapCheckCase{"overlaps_pass", ByteMap, {}, {{0, 1, reg("7", "1", "1")}, {0, 2, reg("7", "1", "2")}}, {}},
        // The IN table comes first whatever was typed first; an empty IN table still checks OUT.
        MapCheckCase{"in_before_out", ByteMap, {}, {{1, 1, reg("70000")}, {0, 1, reg("1", "1", "456")}}, kInLo.arg(1).arg(455)},
        MapCheckCase{"out_checked_when_in_is_empty", ByteMap, {}, {{1, 1, reg("1")}, {1, 2, reg("70000")}}, kOutAddr.arg(2)},
        MapCheckCase{"out_high", ByteMap, {}, {{1, 1, reg("1", "x")}}, kOutHi.arg(1).arg(455)},
        MapCheckCase{"out_low", ByteMap, {}, {{1, 1, reg("1", "0", "1000")}}, kOutLo.arg(1).arg(455)},
        MapCheckCase{"rows_after_a_blank_key_unchecked", ByteMap, {}, {{0, 1, reg("1")}, {0, 2, reg(" ")}, {0, 3, reg("junk", "x", "y")}}, {}},
        // The byte counts come from ParGen.xml, each key on its own.
        MapCheckCase{"pargen_in_20", ByteMap, parGen("<DN_NB_IN>20</DN_NB_IN>"), {{0, 1, reg("1", "20", "21")}}, kInLo.arg(1).arg(20)},
        MapCheckCase{"pargen_in_20_leaves_out_455", ByteMap, parGen("<DN_NB_IN>20</DN_NB_IN>"), {{1, 1, reg("1", "455", "456")}}, kOutLo.arg(1).arg(455)},
        MapCheckCase{"pargen_out_hex", ByteMap, parGen("<DN_NB_IN>x</DN_NB_IN><DN_NB_OUT>$10</DN_NB_OUT>"),
                  {{0, 1, reg("1", "455")}, {1, 1, reg("1", "17")}}, kOutHi.arg(1).arg(16)},
        MapCheckCase{"pargen_zero_allows_only_empty_halves", ByteMap, parGen("<DN_NB_IN>0</DN_NB_IN>"), {{0, 1, reg("1", "0", "1")}}, kInLo.arg(1).arg(0)},
        // A negative count parses: it stands, and every byte number is refused by the range message.
        MapCheckCase{"pargen_negative_stands", ByteMap, parGen("<DN_NB_IN>-5</DN_NB_IN>"), {{0, 1, reg("1", "0", "0")}}, kInHi.arg(1).arg(-5)},
        MapCheckCase{"pargen_keys_under_a_declaration", ByteMap, "<?xml version=\"1.0\"?><!--c--><ParGen><DN_NB_OUT>8</DN_NB_OUT></ParGen>",
                  {{1, 1, reg("1", "8", "9")}}, kOutLo.arg(1).arg(8)}),
    [](const ::testing::TestParamInfo<MapCheckCase>& i) { return std::string(i.param.name); });

// Each row is checked up to the first one with a blank address, and a lone space counts as blank.
// That is why "junk" in row 63 passes under an empty row 1, and "junk" in row 3 passes after " "
// in row 2. The same address in two rows is allowed.
INSTANTIATE_TEST_SUITE_P(
    Diagnosis, MapCheck,
    ::testing::Values(
        MapCheckCase{"valid_addresses_pass", Diag, {}, {{0, 1, {"10.0.0.1"}}, {0, 2, {"255.255.255.255"}}, {0, 3, {"10.0.0.1", "same slave"}}}, {}},
        MapCheckCase{"octet_256", Diag, {}, {{0, 1, {"10.0.0.1"}}, {0, 2, {"192.168.1.256"}}}, kIp.arg(2)},
        MapCheckCase{"three_octets", Diag, {}, {{0, 1, {"192.168.1"}}}, kIp.arg(1)},
        // Each part is read as a cell number: leading blanks, zeros, signs and hexadecimal pass; a blank after
        // a part, an empty part or a fifth part does not.
        MapCheckCase{"hex_octet_passes", Diag, {}, {{0, 1, {"0x0A.0.0.1"}}}, {}},
        MapCheckCase{"signed_octet_passes", Diag, {}, {{0, 1, {"10.+0.0.1"}}}, {}},
        MapCheckCase{"leading_blank_passes", Diag, {}, {{0, 1, {" 10.0.0.1"}}}, {}},
        MapCheckCase{"leading_zeros_pass", Diag, {}, {{0, 1, {"0010.0.0.1"}}}, {}},
        MapCheckCase{"blank_after_a_part", Diag, {}, {{0, 1, {"10.0 .0.1"}}}, kIp.arg(1)},
        MapCheckCase{"trailing_blank", Diag, {}, {{0, 1, {"10.0.0.1 "}}}, kIp.arg(1)},
        MapCheckCase{"empty_part", Diag, {}, {{0, 1, {"10..0.1"}}}, kIp.arg(1)},
        MapCheckCase{"negative_part", Diag, {}, {{0, 1, {"10.-1.0.1"}}}, kIp.arg(1)},
        MapCheckCase{"five_octets", Diag, {}, {{0, 1, {"10.0.0.1.5"}}}, kIp.arg(1)},
        MapCheckCase{"empty_table_passes", Diag, {}, {}, {}},
        MapCheckCase{"filled_row_after_a_blank_first_row_unchecked", Diag, {}, {{0, 63, {"junk"}}}, {}},
        MapCheckCase{"single_blank_ends_the_table", Diag, {}, {{0, 1, {"10.0.0.1"}}, {0, 2, {" "}}, {0, 3, {"junk"}}}, {}}),
    [](const ::testing::TestParamInfo<MapCheckCase>& i) { return std::string(i.param.name); });

// All 64 bits mapped: the last one is checked and saved too.
TEST_F(MapWindow, AllBitsAreCheckedAndSaved)
{
    const QStringList seen = run(
        Diag,
        [&](TAccessTableForm* f) {
            for (int r = 1; r <= 64; ++r) f->Grid(0)->SetCells(1, r, QStringLiteral("10.0.0.%1").arg(r));
            f->Grid(0)->SetCells(1, 64, QStringLiteral("10.0.0.300"));
            f->Btn_OK->Click();
            EXPECT_EQ(f->ModalResult(), mrNone);
            // The refused OK left the window open, so the cell is corrected in the same session
            // and OK is pressed again. The single queued mrOk belongs to the first attempt.
            f->Grid(0)->SetCells(1, 64, QStringLiteral("10.0.0.64"));
            return pressOk(f);
        },
        {mrOk});
    EXPECT_EQ(seen, QStringList{QStringLiteral("error: ") + kIp.arg(64)});
    const QByteArray file = testsupport::ReadAll(File_Diagnosis);
    EXPECT_EQ(file.count("<row "), 64);
    // The closing tag in the searched text pins row 64 as the last one written, and the empty
    // Mnemonic shows that an attribute is written even without a value.
    EXPECT_TRUE(file.contains("<row IP_Address=\"10.0.0.64\" Mnemonic=\"\" />\n  </IP_Address_List>"));
}

// A stored table whose addresses the program's check reads (a leading blank, leading zeros) opens without
// an error and is saved again as it stands.
TEST_F(MapWindow, StoredAddressesTheProgramAcceptsAreSavedAgain)
{
    // The stored rows end in "/>" without a blank, while the program writes " />". Finding the
    // addresses with " />" below therefore proves the file was written anew and not merely left
    // alone.
    const QByteArray stored = "<Diagnosis><IP_Address_List><row IP_Address=\" 10.0.0.1\" Mnemonic=\"a\"/>"
                              "<row IP_Address=\"0010.0.0.2\" Mnemonic=\"b\"/></IP_Address_List></Diagnosis>";
    testsupport::WriteAll(File_Diagnosis, stored);
    const QStringList seen = run(Diag, [&](TAccessTableForm* f) {
        EXPECT_EQ(f->Grid(0)->Cells(1, 1), QStringLiteral(" 10.0.0.1"));
        return pressOk(f);
    });
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    const QByteArray file = testsupport::ReadAll(File_Diagnosis);
    EXPECT_TRUE(file.contains("<row IP_Address=\" 10.0.0.1\" Mnemonic=\"a\" />")) << file.toStdString();
    EXPECT_TRUE(file.contains("<row IP_Address=\"0010.0.0.2\" Mnemonic=\"b\" />")) << file.toStdString();
}

// ParGen.xml is read into the window's own document, which keeps it while no table file follows.
TEST_F(MapWindow, ParGenIsReadIntoTheWindowsDocument)
{
    testsupport::WriteAll(File_ParGen, parGen("<DN_NB_IN>20</DN_NB_IN>"));
    const QStringList seen = run(ByteMap, [&](TAccessTableForm* f) {
        EXPECT_EQ(f->XML1.DocumentElement().NodeName(), QStringLiteral("ParGen"));
        // The cast holds because ref(ByteMap) names the window of this class; Byte_IN is not
        // reached through the common form type.
        EXPECT_EQ(static_cast<TFDNetS_ModBusS_Set_Access*>(f)->Byte_IN, 20);
        return int(mrCancel);
    });
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
}

// A ParGen.xml that is no XML is named, and the opening goes on: default counts, the table file's rows
// shown, so OK neither fails nor writes empty tables over them.
TEST_F(MapWindow, ABrokenParGenIsNamedAndTheTablesStillLoad)
{
    // The text already contains the number 20 but is never closed. Both counts must still be 455,
    // so a value from a broken file is not taken over.
    testsupport::WriteAll(File_ParGen, "<ParGen><DN_NB_IN>20");
    // The high byte 455 would be refused under a count of 20. That OK succeeds below shows the
    // default count is also the one the check uses.
    testsupport::WriteAll(File_SDO_Access, "<Serial_to_DeviceNet><DeviceNet_IN><row Address=\"7\" Add_DeviceNet_Hi=\"455\" "
                                           "Add_DeviceNet_Lo=\"1\" Mnemonic=\"kept\"/></DeviceNet_IN><DeviceNet_OUT/></Serial_to_DeviceNet>");
    const QStringList seen = run(
        ByteMap,
        [&](TAccessTableForm* f) {
            auto* m = static_cast<TFDNetS_ModBusS_Set_Access*>(f);
            EXPECT_EQ(m->Byte_IN, 455);
            EXPECT_EQ(m->Byte_OUT, 455);
            EXPECT_EQ(m->sga->Cells(4, 1), QStringLiteral("kept"));
            return pressOk(f);
        },
        {mrOk});
    ASSERT_EQ(seen.size(), 1);
    // Just the beginning is compared: the path and the verdict are fixed here, whatever detail
    // follows is left open.
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("error: ") + File_ParGen + QStringLiteral(": not well-formed XML"))) << seen[0].toStdString();
    EXPECT_EQ(FDNetS_ModBusS_Set_Access->ModalResult(), mrOk);
    EXPECT_TRUE(testsupport::ReadAll(File_SDO_Access).contains("Mnemonic=\"kept\""));
}

// ---- Bit captions, copy flags, texts and look -----------------------------------------------------------

// Column 0 names each bit by byte and bit, rebuilt at every opening whatever the file or the last edit held,
// in the language of that opening.
TEST_F(MapWindow, BitCaptionsAreRebuiltAtEveryOpening)
{
    testsupport::WriteAll(File_Diagnosis, "<Diagnosis><IP_Address_List><row IP_Address=\"1.2.3.4\" Mnemonic=\"m\" /></IP_Address_List></Diagnosis>");
    // Row r stands for bit r - 1, with byte (r - 1) / 8 and bit (r - 1) % 8. Row 8 gives 7 / 8 = 0
    // and 7, row 9 gives byte 1 and bit 0, row 64 gives 63 / 8 = 7 and 7. The file stores one row,
    // yet captions are expected down to row 64.
    const struct {
        int row;
        const char* caption;
    } rows[] = {{1, "1 / Byte : 0, Bit : 0"}, {8, "8 / Byte : 0, Bit : 7"}, {9, "9 / Byte : 1, Bit : 0"}, {64, "64 / Byte : 7, Bit : 7"}};
    run(Diag, [&](TAccessTableForm* f) {
        for (const auto& r : rows) EXPECT_EQ(f->Grid(0)->Cells(0, r.row), QString::fromUtf8(r.caption));
        EXPECT_EQ(f->Grid(0)->Cells(1, 1), QStringLiteral("1.2.3.4"));
        // Spoils the caption of row 9, the very row the next opening checks.
        f->Grid(0)->SetCells(0, 9, QStringLiteral("typed over"));
        return int(mrCancel);
    });
    // No texts are applied again after this change; the new word has to appear because the
    // captions are built from the language table during the opening.
    Lang_Str.Put(1507, QStringLiteral("Octet"));
    run(Diag, [&](TAccessTableForm* f) {
        EXPECT_EQ(f->Grid(0)->Cells(0, 9), QStringLiteral("9 / Octet : 1, Bit : 0"));
        return int(mrCancel);
    });
    // Markers a language's texts carry are shown as they are, never filled with the numbers.
    Lang_Str.Put(1507, QStringLiteral("Byte %1"));
    Lang_Str.Put(1508, QStringLiteral("Bit %2%"));
    run(Diag, [&](TAccessTableForm* f) {
        // Row 10 is bit 9, hence byte 1 and bit 1. Chained QString::arg calls would treat the %1
        // inside the inserted word as a marker and put a number there, so the caption must be put
        // together another way.
        EXPECT_EQ(f->Grid(0)->Cells(0, 10), QStringLiteral("10 / Byte %1 : 1, Bit %2% : 1"));
        return int(mrCancel);
    });
}

// A row copied in one table of the byte map pastes only into that table.
TEST_F(MapWindow, ByteMapPastesOnlyIntoTheTableCopiedFrom)
{
    // A copyFrom of -1 means that nothing is copied in that opening, so the paste must be refused.
    const struct {
        int copyFrom, pasteTo;
        bool pasted;
    } cases[] = {{0, 0, true}, {1, 1, true}, {0, 1, false}, {1, 0, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        const QStringList seen = run(
            ByteMap,
            [&](TAccessTableForm* f) {
                auto* m = static_cast<TFDNetS_ModBusS_Set_Access*>(f);
                if (c.copyFrom >= 0) {
                    // The row buttons work on the visible table, so the page has to be switched
                    // before the row is selected and the button clicked.
                    f->PageControl1->SetActivePageIndex(c.copyFrom);
                    f->Grid(c.copyFrom)->SetCells(1, 1, QStringLiteral("40001"));
                    f->Grid(c.copyFrom)->SetCells(4, 1, QStringLiteral("copied"));
                    f->Grid(c.copyFrom)->SetRow(1);
                    f->Btn_CopyRow->Click();
                    // Both flags are checked after each copy: the flag of the table copied from
                    // must be on and the other one off, since a paste is allowed per table.
                    EXPECT_EQ(m->Do_Copy_Read, c.copyFrom == 0);
                    EXPECT_EQ(m->Do_Copy_Write, c.copyFrom == 1);
                }
                f->PageControl1->SetActivePageIndex(c.pasteTo);
                f->Grid(c.pasteTo)->SetRow(5);
                f->Btn_PasteRow->Click();
                EXPECT_EQ(f->Grid(c.pasteTo)->Cells(1, 5), c.pasted ? QStringLiteral("40001") : QString());
                EXPECT_EQ(f->Grid(c.pasteTo)->Cells(4, 5), c.pasted ? QStringLiteral("copied") : QString());
                return int(mrCancel);
            },
            c.pasted ? QList<int>{} : QList<int>{mrOk});
        // A refused paste shows exactly one error box and leaves row 5 empty; an allowed one shows
        // none.
        EXPECT_EQ(seen, c.pasted ? QStringList{} : QStringList{QStringLiteral("error: Error!!! Copy a valid row before Paste it")})
            << c.copyFrom << " -> " << c.pasteTo;
    }
}

// Delete asks with the row number, Insert leaves an empty row; both act on the visible table.
TEST_F(MapWindow, ByteMapRowButtonsActOnTheVisibleTable)
{
    const QStringList seen = run(
        ByteMap,
        [&](TAccessTableForm* f) {
            // The OUT table gets 101, 102 and 103. Deleting row 2 moves 103 up into it, and
            // inserting at row 1 pushes 101 down to row 2. The "in" typed into the IN table must
            // survive both.
            for (int r = 1; r <= 3; ++r) f->Grid(1)->SetCells(1, r, QString::number(100 + r));
            f->Grid(0)->SetCells(1, 2, QStringLiteral("in"));
            f->PageControl1->SetActivePageIndex(1);
            f->Grid(1)->SetRow(2);
            f->Btn_DelRow->Click();
            EXPECT_EQ(f->Grid(1)->Cells(1, 2), QStringLiteral("103"));
            f->Grid(1)->SetRow(1);
            f->Btn_InsRow->Click();
            EXPECT_EQ(f->Grid(1)->Cells(1, 1), QString());
            EXPECT_EQ(f->Grid(1)->Cells(1, 2), QStringLiteral("101"));
            EXPECT_EQ(f->Grid(0)->Cells(1, 2), QStringLiteral("in"));
            return int(mrCancel);
        },
        {mrYes});
    EXPECT_EQ(seen, QStringList{QStringLiteral("confirmation: Are you sure to delete the Row number 2")});
}

// Reads the forms without opening them through their buttons, so it covers texts applied before
// any opening.
TEST_F(MapWindow, TextsAndHintsComeFromEachWindowsBlock)
{
    auto* m = FDNetS_ModBusS_Set_Access;
    EXPECT_EQ(m->Caption(), QStringLiteral("Set Modbus Registers Access"));
    EXPECT_EQ(m->TS_Modbus_Read->Caption(), QStringLiteral("DeviceNet IN --> Modbus Read"));
    EXPECT_EQ(m->TS_Modbus_Write->Caption(), QStringLiteral("Modbus Write --> DeviceNet OUT"));
    EXPECT_EQ(m->sgb->Columns()[2]->Header(), QStringLiteral("Address DeviceNet High"));
    EXPECT_EQ(m->Btn_PasteRow->Hint(), QStringLiteral("Paste the Copied Fields in the Selected Row"));
    const struct {
        TAdvColumnGrid* grid;
        int col;
        const char* hint;
    } hints[] = {{m->sga, 1, "Insert the address of Register Modbus where read information"},
                 {m->sgb, 3, "Insert the number of byte of DeviceNet where insert the Low Part of Modbus Register, 0 if want to leave empty"},
                 {m->sga, 4, "Insert a description of Register"},
                 {m->sga, 0, ""},
                 {m->sgb, 5, ""}};
    for (const auto& h : hints) {
        // Prefilled so that a handler which leaves the string alone is noticed. Column 0 and
        // column 5, one past the last of the five columns, must clear it to an empty hint.
        QString s = QStringLiteral("proposed");
        m->sgaGridHint(h.grid, 0, h.col, s);
        EXPECT_EQ(s, QString::fromUtf8(h.hint)) << h.col;
    }
    auto* d = FDiagnosisModbusTCPMaster;
    EXPECT_EQ(d->Caption(), QStringLiteral("Errors / Diagnosis"));
    EXPECT_EQ(d->L_SW_Desc->Caption(), QStringLiteral("Errors / Diagnosis for each IP Address"));
    const char* headers[] = {"Index / Bit Mapping", "ID Device", "Mnemonic"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(d->ACG->Cells(c, 0), QString::fromUtf8(headers[c]));
        EXPECT_EQ(d->ACG->Columns()[c]->Header(), QString()) << "the headers are written into the cells only";
    }
    EXPECT_EQ(d->Btn_OK->Hint(), QString());
    EXPECT_EQ(d->Btn_Cancel->Caption(), QStringLiteral("Cancel"));
    Lang_Str.Put(1511, QStringLiteral("Indirizzo"));
    Lang_Str.Put(1316, QStringLiteral("Registro"));
    // Changing the language table does not touch texts already on the windows; each entry of
    // Windows_With_Texts has to run before the new words can be expected.
    for (const auto& apply : Windows_With_Texts()) apply();
    EXPECT_EQ(d->ACG->Cells(1, 0), QStringLiteral("Indirizzo"));
    EXPECT_EQ(d->ACG->Columns()[1]->Header(), QString());
    EXPECT_EQ(m->sgb->Columns()[1]->Header(), QStringLiteral("Registro"));
}

TEST_F(MapWindow, LayoutAndColumns)
{
    auto* m = FDNetS_ModBusS_Set_Access;
    EXPECT_EQ(m->ClientWidth(), 798);
    EXPECT_EQ(m->ClientHeight(), 337);
    EXPECT_EQ(m->font().family(), QStringLiteral("Verdana"));
    const int widths[] = {60, 120, 150, 150, 230};
    const TColor colours[] = {15595512, 16710368, 16045820, 16045820, clWhite};
    for (TAdvColumnGrid* g : {m->sga.get(), m->sgb.get()}) {
        // One header row and 455 data rows; the bit table below has 65 in the same way, one header
        // and 64 bits.
        EXPECT_EQ(g->RowCount(), 456);
        EXPECT_EQ(g->ColCount(), 5);
        EXPECT_EQ(g->DefaultRowHeight(), 21);
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(g->Columns()[c]->Width(), widths[c]) << c;
            EXPECT_EQ(g->Columns()[c]->Color(), colours[c]) << c;
        }
    }
    // isHidden tells whether a widget was itself hidden, even while its window is not shown.
    // isVisible would be false for every button here, because this test never opens the windows.
    for (TLbButton* b : {m->Btn_OK.get(), m->Btn_DelRow.get(), m->Btn_PasteRow.get()}) EXPECT_FALSE(b->isHidden());

    auto* d = FDiagnosisModbusTCPMaster;
    EXPECT_EQ(d->ClientWidth(), 630);
    EXPECT_EQ(d->ClientHeight(), 337);
    EXPECT_EQ(d->ACG->RowCount(), 65);
    EXPECT_EQ(d->ACG->ColCount(), 3);
    EXPECT_EQ(d->ACG->RowHeights(0), 22);
    EXPECT_EQ(d->ACG->Columns()[2]->Width(), 300);
    EXPECT_FALSE(d->ACG->ShowHint()) << "the bit table shows no hints";
    EXPECT_TRUE(m->Grid(0)->ShowHint());
    EXPECT_FALSE(d->Btn_OK->isHidden());
    EXPECT_FALSE(d->Btn_Cancel->isHidden());
    // The row buttons exist in the bit table too and are merely hidden, so code working on the
    // common form can still reach them.
    for (TLbButton* b : {d->Btn_DelRow.get(), d->Btn_InsRow.get(), d->Btn_CopyRow.get(), d->Btn_PasteRow.get()}) EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(d->TableCount(), 1);
    // The opening buttons stay hidden in the main window.
    EXPECT_TRUE(FDazeduzidoRaziVuzu->Btn_Set_Access->isHidden());
    EXPECT_TRUE(FDazeduzidoRaziVuzu->Btn_Diagnosis->isHidden());
}

// The bit table has no page control: the grid fills the room between the title and the button panel.
// Rendered to screens/access_diagnosis_layout.png.
TEST_F(MapWindow, TheBitTableFillsTheRoomBetweenThePanels)
{
    run(Diag, [&](TAccessTableForm* f) {
        auto* d = FDiagnosisModbusTCPMaster;
        // Code shared by both windows has to test PageControl1 before using it, and ActiveGrid
        // must find the grid without a page.
        EXPECT_EQ(d->PageControl1.get(), nullptr);
        EXPECT_EQ(d->Sheet(0), nullptr);
        EXPECT_EQ(d->ACG->parentWidget(), d->P_Title->parentWidget()) << "the grid lies beside the panels";
        EXPECT_EQ(d->P_Title->geometry(), QRect(0, 0, 630, 69));
        EXPECT_EQ(d->P_Button->geometry(), QRect(0, 297, 630, 40));
        // The three heights add up to the client height without gap or overlap: 69 + 228 = 297,
        // where the button panel starts, and 297 + 40 = 337.
        EXPECT_EQ(d->ACG->geometry(), QRect(0, 69, 630, 228));
        EXPECT_EQ(d->ActiveGrid(), d->ACG.get());
        EXPECT_EQ(d->ACG->Cells(0, 1), QStringLiteral("1 / Byte : 0, Bit : 0"));
        const QString png = testsupport::RenderToPng(f, QStringLiteral("access_diagnosis_layout"));
        EXPECT_FALSE(QImage(png).isNull());
        return int(mrCancel);
    });
}

// Both windows with realistic rows, rendered for a look.
TEST_F(MapWindow, RendersWithRealisticRows)
{
    for (Kind k : {ByteMap, Diag}) {
        const WindowRef w = ref(k);
        testsupport::WriteAll(w.file, testsupport::ReadAll(testsupport::Fixture(w.fixtures + QStringLiteral("/written_by_the_program/") + w.fileName)));
        run(k, [&](TAccessTableForm* f) {
            for (int t = 0; t < f->TableCount(); ++t) {
                // The page has to be in front before it is rendered; the bit table has none and
                // goes straight to the picture.
                if (f->PageControl1) f->PageControl1->SetActivePageIndex(t);
                // The name joins the window and the table index, as in access_byte_map_0, so
                // pictures of different tables do not overwrite each other. A null QImage means
                // the picture could not be loaded from the returned path.
                const QString png = testsupport::RenderToPng(f, QStringLiteral("access_%1_%2").arg(QString::fromLatin1(kindName(k))).arg(t));
                EXPECT_FALSE(QImage(png).isNull());
            }
            return int(mrCancel);
        });
    }
}
