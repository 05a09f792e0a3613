// The pattern's parts below the windows: the cell number, rules with conditions, and the
// load and store steps of a table file.
#include "access/USet_PDO_Access.h"
#include "access/USet_SDO_Client_Access.h"
#include "access/USet_SDO_Server_Access.h"

#include <gtest/gtest.h>

// Covers the steps under the table windows without opening one: cell text becomes a number, rules
// judge that number, and rows travel between memory and XML bytes. The shape taken from a window's
// spec ties the file tests together, as it gives the groups, the attribute order and the room for
// rows that both the loader and the writer go by. Load cases feed fixed XML to the loader, while
// the store tests write into a document and load its bytes again.
TEST(CellNumber, ReadsDecimalAndHexFormsAndRejectsTheRest)
{
    // Leading blanks are accepted ("  12" is 12), but a trailing blank or a leading tab is not.
    // Failure is -1, so that number cannot be told from an error. Hex is a magnitude with an
    // optional sign, not a bit pattern: $80000000 is 2147483648 and too large for an int, while
    // -$80000000 just fits as INT32_MIN.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"8192", 8192},      {"0x2000", 8192},   {"0X2000", 8192},  {"$2000", 8192},   {"x2000", 8192},      {"X2000", 8192},
                 {"  12", 12},        {"+7", 7},          {"-3", -3},        {"0xff", 255},     {"2147483647", 2147483647},
                 {"", -1},            {" ", -1},          {"12 ", -1},       {"1.5", -1},       {"abc", -1},          {"0x", -1},
                 {"$", -1},           {"2147483648", -1}, {"0x1FFFFFFFF", -1}, {"\t12", -1},    {"１２", -1},
                 {"$80000000", -1},   {"$FFFFFFFE", -1},  {"0xFFFFFFFF", -1}, {"-$80000001", -1}, {"$7FFFFFFF", 2147483647},
                 {"-$80000000", INT32_MIN}, {"-0x10", -16}};
    // The texts are decoded as UTF-8 so that the full-width digits arrive as such and are seen to
    // be refused.
    for (const auto& c : cases) EXPECT_EQ(cellNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Rules, BoundsConditionsAndLimits)
{
    // Both bounds belong to the range: 0x1000 and 65535 (0xFFFF) pass, 0xFFF (4095) is one too
    // low.
    const Rule range = rangeRule(1, 0x1000, 0xFFFF, 1);
    EXPECT_TRUE(range.passes(QStringLiteral("0x1000"), 0));
    EXPECT_TRUE(range.passes(QStringLiteral("65535"), 0));
    EXPECT_FALSE(range.passes(QStringLiteral("0xFFF"), 0));
    EXPECT_FALSE(range.passes(QStringLiteral("-1"), 0));
    const Rule zeroRange = rangeRule(1, -5, 5, 1);
    EXPECT_FALSE(zeroRange.passes(QStringLiteral("-1"), 0)) << "-1 is the failure value and never passes";
    // The second argument of passes is the limit in force. Without a suffix the value must stay
    // below it (1499 of 1500); with LimitSuffix::Limit it may reach it (455 of 455).
    const Rule below = byteRule(1, 1);
    EXPECT_TRUE(below.passes(QStringLiteral("1499"), 1500));
    EXPECT_FALSE(below.passes(QStringLiteral("1500"), 1500));
    const Rule upTo = byteRule(1, 1, LimitSuffix::Limit);
    EXPECT_TRUE(upTo.passes(QStringLiteral("455"), 455));
    EXPECT_FALSE(upTo.passes(QStringLiteral("456"), 455));
    // The ends of each gap are refused too, and their neighbours 9, 21, 29 and 41 pass. Text that
    // is no number must fail by itself: its -1 lies outside both gaps and would otherwise pass.
    const Rule gaps = notInRangesRule(1, {{10, 20}, {30, 40}}, 1);
    for (int v : {9, 21, 29, 41}) EXPECT_TRUE(gaps.passes(QString::number(v), 0)) << v;
    for (int v : {10, 20, 30, 40}) EXPECT_FALSE(gaps.passes(QString::number(v), 0)) << v;
    EXPECT_FALSE(gaps.passes(QStringLiteral("x"), 0));
    // Members are compared as numbers, so the hex form $4 matches 4.
    const Rule one = oneOfRule(1, {1, 2, 4}, 1);
    EXPECT_TRUE(one.passes(QStringLiteral("$4"), 0));
    EXPECT_FALSE(one.passes(QStringLiteral("3"), 0));
    // onlyWhen keeps the condition beside the rule, as a column and a predicate on that column's
    // number; the two are checked here directly, without passes.
    const Rule when = onlyWhen(byteRule(5, 1), 3, [](int n) { return n == 4; });
    EXPECT_EQ(when.whenColumn, 3);
    EXPECT_TRUE(when.when(4));
    EXPECT_FALSE(when.when(2));
}

// ---- Load and store ---------------------------------------------------------------------------------

namespace {
// Returns a new shape at each call, so a test may change its copy.
AccessFileShape serverShape() { return fileShapeOf(sdoServerSpec()); }
}  // namespace

TEST(AccessFileShape, FollowsTheWindowsColumns)
{
    const AccessFileShape s = serverShape();
    EXPECT_EQ(s.root, QStringLiteral("DeviceNet_Master_to_SDO_CANopen"));
    ASSERT_EQ(s.groups.size(), 2u);
    EXPECT_EQ(s.groups[0].name, QStringLiteral("SDO_Read"));
    EXPECT_EQ(s.groups[0].rows, 500);
    EXPECT_EQ(s.groups[0].attributes,
              (QStringList{"Index", "SubIndex", "NByte", "Address_B1", "Address_B2", "Address_B3", "Address_B4", "Mnemonic"}));
    const AccessFileShape c = fileShapeOf(sdoClientSpec());
    EXPECT_EQ(c.groups[1].attributes,
              (QStringList{"Device_ID", "Index", "SubIndex", "NByte", "Poll_Time", "On_Change", "Address_B1", "Address_B2", "Address_B3",
                           "Address_B4", "Mnemonic"}));
    const AccessFileShape p = fileShapeOf(pdoSpec());
    EXPECT_EQ(p.root, QStringLiteral("DeviceNet_Master_to_PDO"));
    // Twelve attributes here and thirteen in the second group (ten, then the three listed below).
    // The round-trip test further down builds its rows with these lengths.
    EXPECT_EQ(p.groups[0].attributes.size(), 12);
    EXPECT_EQ(p.groups[0].attributes[10], QStringLiteral("TimeOut"));
    EXPECT_EQ(p.groups[1].attributes.mid(10), (QStringList{"Send_Time", "On_Change", "Mnemonic"}));
    EXPECT_EQ(p.groups[1].rows, 30);
}

// One input and the report expected for it. The lists run in the order of the shape's groups,
// SDO_Read and then SDO_Write; missingValues is one sum over both.
struct LoadCase {
    const char* name;
    const char* xml;
    bool parsed;
    QList<int> rowsPerGroup;
    QStringList missingGroups;
    int missingValues;
    QList<int> dropped;
};

class AccessLoadCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(AccessLoadCases, ReportsWhatTheFileHoldsAndLacks)
{
    const LoadCase& c = GetParam();
    AccessFileShape shape = serverShape();
    // Room for two rows only in the first group, so that a short text can overflow it.
    shape.groups[0].rows = 2;
    const AccessLoad load = loadAccessBytes(QByteArray(c.xml), shape);
    EXPECT_EQ(load.parsed, c.parsed);
    // A failed parse must give a reason and no rows. The test ends here because the expected lists
    // of such cases are empty and must not be indexed.
    if (!c.parsed) {
        EXPECT_FALSE(load.error.isEmpty());
        EXPECT_TRUE(load.rows.empty());
        return;
    }
    ASSERT_EQ(load.rows.size(), 2u);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(static_cast<int>(load.rows[g].size()), c.rowsPerGroup[g]) << g;
        // A loaded row has all 8 columns even when its element carries no attribute.
        for (const QStringList& row : load.rows[g]) EXPECT_EQ(row.size(), 8);
    }
    EXPECT_EQ(load.missingGroups, c.missingGroups);
    EXPECT_EQ(load.missingValues, c.missingValues);
    EXPECT_EQ(QList<int>(load.dropped.begin(), load.dropped.end()), c.dropped);
}

// A value is missing when its attribute is absent, not when it is empty. Two bare rows of 8
// columns give 16; with four rows, two are dropped and the count stays 16, so dropped rows add
// nothing. An absent group is reported by name and adds no missing values. The names become test
// names, hence only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessLoadCases,
    ::testing::Values(
        LoadCase{"not_xml", "<a><b>", false, {}, {}, 0, {}},
        LoadCase{"empty", "", false, {}, {}, 0, {}},
        LoadCase{"no_groups", "<X/>", true, {0, 0}, {"SDO_Read", "SDO_Write"}, 0, {0, 0}},
        LoadCase{"foreign_root_name_is_read",
                 "<Other><SDO_Write><row Index=\"1\" SubIndex=\"\" NByte=\"\" Address_B1=\"\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
                 "Mnemonic=\"\"/></SDO_Write></Other>",
                 true, {0, 1}, {"SDO_Read"}, 0, {0, 0}},
        LoadCase{"bare_rows_count_every_value", "<R><SDO_Read><row/><other/></SDO_Read><SDO_Write/></R>", true, {2, 0}, {}, 16, {0, 0}},
        LoadCase{"rows_beyond_room_dropped", "<R><SDO_Read><row/><row/><row/><row/></SDO_Read><SDO_Write/></R>", true, {2, 0}, {}, 16, {2, 0}},
        LoadCase{"text_and_comments_between_rows_ignored",
                 "<R><SDO_Read>text<!--c--><row/><?pi x?></SDO_Read><SDO_Write/></R>", true, {1, 0}, {}, 8, {0, 0}},
        LoadCase{"comment_and_declaration_before_root", "<?xml version=\"1.0\"?><!--x--><R><SDO_Read/><SDO_Write><row/></SDO_Write></R>", true,
                 {0, 1}, {}, 8, {0, 0}}),
    [](const ::testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

// Values come back exactly as written: blanks, markup characters and characters outside ASCII.
TEST(AccessFileStore, WhatIsWrittenLoadsBackTheSame)
{
    const AccessFileShape shape = fileShapeOf(pdoSpec());
    std::vector<std::vector<QStringList>> rows(2);
    QStringList a;
    // Each value has a blank at both ends, the markup characters and one letter outside ASCII, and
    // its number reveals swapped columns.
    for (int i = 0; i < 12; ++i) a << QStringLiteral(" v%1 <&\"'> \u00e9 ").arg(i);
    rows[0].push_back(a);
    rows[1].push_back(QStringList(13, QString()));
    TXMLDocument doc;
    writeAccessFile(doc, shape, QStringLiteral("2.003"), rows);
    const QByteArray bytes = doc.SaveToBytes();
    // The version comment stands after the root element, at document level, so it is not among the
    // rows a reader walks.
    EXPECT_TRUE(bytes.endsWith("</DeviceNet_Master_to_PDO>\n<!--SW_VERSION = 2.003-->\n")) << bytes.toStdString();
    const AccessLoad back = loadAccessBytes(bytes, shape);
    ASSERT_TRUE(back.parsed);
    // The second row is all empty strings. They have to be written as empty attributes, or 13
    // values would count as missing here.
    EXPECT_EQ(back.missingValues, 0);
    ASSERT_EQ(back.rows[0].size(), 1u);
    EXPECT_EQ(back.rows[0][0], a);
    EXPECT_EQ(back.rows[1][0], QStringList(13, QString()));
}

// Characters XML cannot hold (pasted control characters) are dropped, so the file stays readable.
TEST(AccessFileStore, ControlCharactersDoNotSpoilTheFile)
{
    const AccessFileShape shape = serverShape();
    std::vector<std::vector<QStringList>> rows(2);
    // U+0001 and U+0007 are dropped when the value is set, but the tab is a character XML 1.0
    // allows and has to survive inside the text.
    rows[0].push_back(QStringList{QStringLiteral("0x2000\x01"), "0", "1", "0", "", "", "", QStringLiteral("a\x07\tb")});
    TXMLDocument doc;
    writeAccessFile(doc, shape, QStringLiteral("2.003"), rows);
    const AccessLoad back = loadAccessBytes(doc.SaveToBytes(), shape);
    ASSERT_TRUE(back.parsed);
    EXPECT_EQ(back.rows[0][0][0], QStringLiteral("0x2000"));
    EXPECT_EQ(back.rows[0][0][7], QStringLiteral("a\tb"));
}
