// The CANopen data sheet: golden configurations byte for byte, the objects the tables give, the date and
// time texts, how rows are read and merged, and the inputs and targets that stop a run.
#include "access/UEds.h"

#include "EdsSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

using edstest::FixedClock;
using testsupport::StrictScript;

namespace {

// What one run left behind. The bytes stay empty when no sheet was written, and the messages are
// the log of what the run showed.
struct Sheet {
    bool ok = false;
    QByteArray bytes;
    QStringList messages;
};

// Writes the sheet from the given table files (null: no file) into a fresh folder.
Sheet writeFrom(const QByteArray* pdo, const QByteArray* sdo)
{
    QTemporaryDir dir;
    const QString pdoPath = dir.filePath(QStringLiteral("PDO_CANopen.xml"));
    const QString sdoPath = dir.filePath(QStringLiteral("SDO_Server_CANopen.xml"));
    // For a null table the path is still passed on, but no file exists there. That is how the
    // tests get a run without that table.
    if (pdo) testsupport::WriteAll(pdoPath, *pdo);
    if (sdo) testsupport::WriteAll(sdoPath, *sdo);
    const QString out = dir.filePath(QStringLiteral("sheet.eds"));
    Sheet s;
    edstest::EnglishMessages english;
    // Failing runs come through here with no answer queued for their message, unlike in the tests
    // with a StrictScript, which push mrOk first.
    modal::Script script;
    s.ok = Write_CANopen_EDS(out, pdoPath, sdoPath);
    s.messages = script.Log();
    // After a failed run there may be no file to read.
    if (QFile::exists(out)) s.bytes = testsupport::ReadAll(out);
    return s;
}

// The rows go in as they are, so a test can add a hand-written row that lacks an attribute. A
// group without rows is still present as an empty element.
QByteArray pdoFile(const QByteArray& receiveRows, const QByteArray& transmitRows = {})
{
    return "<DeviceNet_Master_to_PDO><Receive_PDO>" + receiveRows + "</Receive_PDO><Transmit_PDO>" + transmitRows +
           "</Transmit_PDO></DeviceNet_Master_to_PDO>";
}

// The group a row stands in decides its access: rows under SDO_Read load as read-only, rows under
// SDO_Write as writable.
QByteArray sdoFile(const QByteArray& readRows, const QByteArray& writeRows = {})
{
    return "<DeviceNet_Master_to_SDO_CANopen><SDO_Read>" + readRows + "</SDO_Read><SDO_Write>" + writeRows +
           "</SDO_Write></DeviceNet_Master_to_SDO_CANopen>";
}

// The values are not escaped, so they must not contain quotes, ampersands or angle brackets. They
// are text rather than numbers to let the tests try different spellings, such as "0x201", "$1FF"
// and "385".
QByteArray pdoRow(const char* cob, const char* dim)
{
    return QByteArray("<row COB-ID=\"") + cob + "\" Dimension=\"" + dim + "\" Mnemonic=\"\" />";
}

QByteArray sdoRow(const char* index, const char* sub, const char* nbyte)
{
    return QByteArray("<row Index=\"") + index + "\" SubIndex=\"" + sub + "\" NByte=\"" + nbyte + "\" Mnemonic=\"\" />";
}

// The lines of section [name] up to its empty line; empty when the sheet has no such section.
QStringList sectionOf(const QStringList& lines, const QString& name)
{
    // The whole line has to match, so asking for "1600" does not find "[1600sub2]".
    const qsizetype at = lines.indexOf(QLatin1Char('[') + name + QLatin1Char(']'));
    if (at < 0) return {};
    QStringList out;
    // The bound on i ends the last section even if no empty line follows it.
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].isEmpty(); ++i) out << lines[i];
    return out;
}

QStringList sectionNames(const QStringList& lines)
{
    QStringList out;
    // Names come in the order of the sheet, which the tests on section order rely on; a section
    // written twice is listed twice.
    for (const QString& l : lines)
        if (l.startsWith(QLatin1Char('['))) out << l.mid(1, l.size() - 2);
    return out;
}

// Does the loading steps without writing a sheet, so tests can look at the data itself or pass it
// to CANopen_EDS_Lines. The checks are EXPECT because a fatal ASSERT can only be used in a
// function that returns void.
TCANopenEdsData loaded(const QByteArray& pdo, const QByteArray& sdo)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("p.xml")), s = dir.filePath(QStringLiteral("s.xml"));
    testsupport::WriteAll(p, pdo);
    testsupport::WriteAll(s, sdo);
    TCANopenEdsData d;
    QString error;
    EXPECT_TRUE(Load_PDO_List(p, d, error)) << error.toStdString();
    EXPECT_TRUE(Load_SDO_Index(s, d, error)) << error.toStdString();
    // Has to follow the loading of the SDO table, which fills the lists it sorts: sub-indexes read
    // as 5, 1, 3 become 1, 3, 5.
    Sort_Sub_Indexs(d);
    return d;
}

}  // namespace

// ---- Golden configurations ------------------------------------------------------------------------------------------

class CANopenGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(CANopenGolden, SheetEqualsTheExpectedFileByteForByte)
{
    const QString folder = edstest::EdsFixture(QStringLiteral("canopen/") + QLatin1String(GetParam()));
    // The sheet carries its creation and modification time, so it can equal a stored file only
    // under a fixed clock.
    FixedClock clock;
    QTemporaryDir out;
    // Whatever the chosen name, the sheet names itself by its fixed file name.
    const QString target = out.filePath(QStringLiteral("My Converter.eds"));
    StrictScript s;
    ASSERT_TRUE(Write_CANopen_EDS(target, folder + QStringLiteral("/PDO_CANopen.xml"),
                                  folder + QStringLiteral("/SDO_Server_CANopen.xml")));
    EXPECT_EQ(testsupport::ReadAll(target), testsupport::ReadAll(folder + QStringLiteral("/expected.eds")));
    // Creation and modification stamps, dates and times alike, must come from this single reading.
    EXPECT_EQ(clock.reads, 1);
    // The target must be the only file in the folder, with no temporary file left beside it.
    EXPECT_EQ(edstest::FilesIn(out.path()), QStringList{QStringLiteral("My Converter.eds")});
}

// Each value is a folder name under canopen. A new configuration needs its expected.eds there, and
// the table files if it is to have any.
INSTANTIATE_TEST_SUITE_P(Configurations, CANopenGolden, ::testing::Values("small", "full", "no_files"));

// ---- What the tables give ---------------------------------------------------------------------------------------------

TEST(CANopenSheet, ObjectsOfTwoReceiveAndOneTransmitPdo)
{
    FixedClock clock;
    const QByteArray pdo = pdoFile(pdoRow("0x201", "2") + pdoRow("0x202", "1"), pdoRow("0x181", "3"));
    const Sheet s = writeFrom(&pdo, nullptr);
    ASSERT_TRUE(s.ok);
    const QStringList lines = edstest::SheetLines(s.bytes);
    // Skips the first 20 lines of the section to reach the two PDO counts at its end.
    EXPECT_EQ(sectionOf(lines, QStringLiteral("DeviceInfo")).mid(20),
              (QStringList{QStringLiteral("NrOfRXPDO=2"), QStringLiteral("NrOfTXPDO=1")}));
    const QStringList optional = sectionOf(lines, QStringLiteral("OptionalObjects"));
    // The count line and 17 objects: 8 fixed ones, and three for each of the three PDOs.
    ASSERT_EQ(optional.size(), 18);
    EXPECT_EQ(optional[0], QStringLiteral("SupportedObjects=17"));
    // Starts after the count line and the 8 fixed objects. Each PDO adds a communication, a
    // mapping and a data object, numbered by its place in its group: the second receive PDO gives
    // 0x1401, 0x1601 and 0x7001, the first transmit PDO 0x1800, 0x1A00 and 0x7050.
    EXPECT_EQ(optional.mid(9), (QStringList{"9=0x1400", "10=0x1401", "11=0x1600", "12=0x1601", "13=0x1800", "14=0x1A00",
                                            "15=0x7000", "16=0x7001", "17=0x7050"}));
    // The object sections come in the order the optional objects list them, after the fixed ones.
    QStringList objects;
    // The length of four keeps out names such as OptionalObjects, and the lower bound keeps out
    // the fixed objects. Comparing as text works because hex numbers of equal length with capital
    // letters sort like their values.
    for (const QString& n : sectionNames(lines))
        if (!n.contains(QStringLiteral("sub")) && n.size() == 4 && n >= QStringLiteral("1400")) objects << n;
    EXPECT_EQ(objects, (QStringList{"1400", "1401", "1600", "1601", "1800", "1A00", "7000", "7001", "7050"}));
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines[lines.size() - 2], QString());
}

TEST(CANopenSheet, SectionsOfTheExamples)
{
    FixedClock clock;
    QByteArray receive;
    // Eleven rows, so that the last one shows that object numbers are hexadecimal: 0x1400 + 10 is
    // 140A, not 1410.
    for (int n = 0; n < 11; ++n) receive += pdoRow(n == 0 ? "0x201" : "0x300", n == 0 ? "2" : "3");
    const QByteArray pdo = pdoFile(receive, pdoRow("$1FF", "8"));
    // The sub-indexes of 0x2000 come unsorted and from both groups, 26 checks the hex form 1A in
    // section names, and 0x2200 has nothing but sub-index 0.
    const QByteArray sdo = sdoFile(sdoRow("0x2000", "3", "2") + sdoRow("0x2000", "1", "1") + sdoRow("0x2100", "26", "4") +
                                       sdoRow("0x2200", "0", "2"),
                                   sdoRow("0x2000", "2", "4"));
    const Sheet s = writeFrom(&pdo, &sdo);
    ASSERT_TRUE(s.ok) << s.messages.join(QLatin1Char('|')).toStdString();
    const QStringList lines = edstest::SheetLines(s.bytes);
    struct Case {
        const char* section;
        QStringList lines;
    };
    // A mapping entry packs object, sub-index and bit length: 0x700A0308 is object 0x700A,
    // sub-index 3, 8 bits. SubNumber counts sub-index 0 too, so a PDO of 8 bytes gives 9. In
    // application objects NByte 1, 2 and 4 become data types 0x0005, 0x0006 and 0x0007 with limits
    // of matching width. The default of sub-index 0 is the largest sub-index, not a count: 0x1A
    // for 0x2100, which has a single variable.
    const Case cases[] = {
        {"1400sub1", {"ParameterName=COB-ID", "ObjectType=0x07", "DataType=0x0007", "AccessType=rw", "DefaultValue=0x00000201", "PDOMapping=0"}},
        {"1600", {"SubNumber=3", "ParameterName=Receive PDO Mapping Parameter", "ObjectType=0x09"}},
        {"1600sub2", {"ParameterName=Mapping Entry 2", "ObjectType=0x07", "DataType=0x0007", "AccessType=ro", "DefaultValue=0x70000208", "PDOMapping=0"}},
        {"7000sub1", {"ParameterName=b1", "ObjectType=0x07", "DataType=0x0005", "AccessType=rww", "DefaultValue=0x00", "PDOMapping=1"}},
        {"7000sub2", {"ParameterName=b2", "ObjectType=0x07", "DataType=0x0005", "AccessType=rww", "DefaultValue=0x00", "PDOMapping=1"}},
        {"140A", {"SubNumber=4", "ParameterName=Receive PDO Communication Parameter 11", "ObjectType=0x09"}},
        {"160Asub3", {"ParameterName=Mapping Entry 3", "ObjectType=0x07", "DataType=0x0007", "AccessType=ro", "DefaultValue=0x700A0308", "PDOMapping=0"}},
        {"700A", {"SubNumber=4", "ParameterName=RPDO11", "ObjectType=0x08"}},
        {"700Asub1", {"ParameterName=aa1", "ObjectType=0x07", "DataType=0x0005", "AccessType=rww", "DefaultValue=0x00", "PDOMapping=1"}},
        {"1800sub1", {"ParameterName=COB-ID", "ObjectType=0x07", "DataType=0x0007", "AccessType=rw", "DefaultValue=0x000001FF", "PDOMapping=0"}},
        {"1A00", {"SubNumber=9", "ParameterName=Transmit PDO Mapping Parameter 1", "ObjectType=0x09"}},
        {"1A00sub8", {"ParameterName=Mapping Entry 8", "ObjectType=0x07", "DataType=0x0007", "AccessType=ro", "DefaultValue=0x70500808", "PDOMapping=0"}},
        {"7050sub0", {"ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005", "AccessType=rw", "DefaultValue=0x08", "PDOMapping=0"}},
        {"7050sub8", {"ParameterName=l8", "ObjectType=0x07", "DataType=0x0005", "AccessType=rwr", "DefaultValue=0x00", "PDOMapping=1"}},
        {"2000", {"SubNumber=4", "ParameterName=App Vars", "ObjectType=0x9"}},
        {"2000sub0", {"ParameterName=Largest Sub-Index supported", "ObjectType=0x7", "DataType=0x0005", "AccessType=ro", "DefaultValue=0x03", "PDOMapping=0"}},
        {"2000sub1", {"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0005", "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00", "AccessType=ro", "PDOMapping=0"}},
        {"2000sub2", {"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF", "DefaultValue=0x00000000", "AccessType=rw", "PDOMapping=0"}},
        {"2000sub3", {"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0006", "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000", "AccessType=ro", "PDOMapping=0"}},
        {"2100sub1A", {"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF", "DefaultValue=0x00000000", "AccessType=ro", "PDOMapping=0"}},
        {"2100sub0", {"ParameterName=Largest Sub-Index supported", "ObjectType=0x7", "DataType=0x0005", "AccessType=ro", "DefaultValue=0x1A", "PDOMapping=0"}},
        {"2200", {"SubNumber=1", "ParameterName=App Vars", "ObjectType=0x9"}},
        {"ManufacturerObjects", {"SupportedObjects=3", "1=0x2000", "2=0x2100", "3=0x2200"}},
        {"FileInfo", {"FileName=CANopen_DeviceNet_Master.eds", "FileVersion=1", "FileRevision=0", "EDSVersion=4.0",
                      "Description=Converter CANopen / DeviceNet Master", "CreationTime=09:07PM", "CreationDate=03-05-2025",
                      "CreatedBy=Kestrolab", "ModificationTime=09:07PM", "ModificationDate=03-05-2025", "ModifiedBy=Kestrolab"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sectionOf(lines, QLatin1String(c.section)), c.lines) << c.section;
    // An object whose only sub-index is 0 writes it as a variable and no "largest sub-index" entry.
    const QStringList names = sectionNames(lines);
    EXPECT_TRUE(names.contains(QStringLiteral("2200sub0")));
    EXPECT_EQ(sectionOf(lines, QStringLiteral("2200sub0")).first(), QStringLiteral("ParameterName=Application Variable"));
    // Sub-index 0 must come directly before sub-index 1. If both were absent the check would still
    // fail, as 0 is not -1.
    EXPECT_EQ(names.indexOf(QStringLiteral("2000sub0")) + 1, names.indexOf(QStringLiteral("2000sub1")));
}

TEST(CANopenSheet, DateAndTimeTexts)
{
    struct Case {
        QDate date;
        QTime time;
        const char* dateText;
        const char* timeText;
    };
    // Hour 0 is written as 12AM and hour 12 as 12PM, while 13:01 becomes 01:01PM. Seconds are cut
    // off, not rounded: 23:59:59 stays 11:59PM.
    const Case cases[] = {
        {{2025, 3, 5}, {0, 30}, "03-05-2025", "12:30AM"},  {{2025, 3, 5}, {12, 0}, "03-05-2025", "12:00PM"},
        {{2025, 3, 5}, {12, 30}, "03-05-2025", "12:30PM"}, {{2025, 3, 5}, {9, 5}, "03-05-2025", "09:05AM"},
        {{2024, 12, 31}, {23, 59, 59}, "12-31-2024", "11:59PM"}, {{2024, 1, 1}, {0, 0}, "01-01-2024", "12:00AM"},
        {{2024, 10, 11}, {11, 59}, "10-11-2024", "11:59AM"}, {{2024, 10, 11}, {13, 1}, "10-11-2024", "01:01PM"},
    };
    for (const Case& c : cases) {
        const QDateTime when(c.date, c.time);
        EXPECT_EQ(CANopen_EDS_Date(when), QLatin1String(c.dateText)) << c.dateText;
        EXPECT_EQ(CANopen_EDS_Time(when), QLatin1String(c.timeText)) << c.timeText;
    }
}

// ---- Reading the tables ----------------------------------------------------------------------------------------------

TEST(CANopenTables, PdoValuesConvertWithTheirDefaults)
{
    struct Case {
        const char* cob;
        const char* dim;
        int cobId;
        int dimension;
    };
    // Text that is no number gives the default, 0 for the COB-ID and 8 for the dimension. A
    // leading blank is accepted, a trailing one is not, so "12 " gives 0. Values outside a signed
    // 32-bit integer also give the default: 0xFFFFFFFF becomes 0 and not -1, whereas -$80000000
    // just fits.
    const Case cases[] = {
        {"0x201", "2", 0x201, 2}, {"$1FF", "8", 0x1FF, 8},   {"385", "1", 385, 1},   {" x10", "0X3", 0x10, 3},
        {"", "", 0, 8},           {"abc", "two", 0, 8},      {"12 ", "4", 0, 4},     {"+7", "0", 7, 0},
        {"$80000000", "$FFFFFFF9", 0, 8}, {"0xFFFFFFFF", "-$80000001", 0, 8}, {"-$80000000", "$FF", INT32_MIN, 255},
    };
    QByteArray rows;
    for (const Case& c : cases) rows += pdoRow(c.cob, c.dim);
    // The same rows go into both groups, so each group has to convert them alike.
    const TCANopenEdsData d = loaded(pdoFile(rows, rows), sdoFile({}));
    ASSERT_EQ(d.Count_RPDO, static_cast<int>(std::size(cases)));
    ASSERT_EQ(d.Count_TPDO, static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(d.PDO_List[i].COB_ID, cases[i].cobId) << cases[i].cob;
        EXPECT_EQ(d.PDO_List[i].Dimension, cases[i].dimension) << cases[i].dim;
        // Both groups share one list, in which the transmit entries start at PDO_Group_Limit
        // however few receive rows there are.
        EXPECT_EQ(d.PDO_List[PDO_Group_Limit + i].COB_ID, cases[i].cobId) << cases[i].cob;
    }
}

TEST(CANopenTables, AGroupPastThirtyRowsKeepsItsFirstThirty)
{
    QByteArray receive, transmit;
    // Rising COB-IDs show which row an entry came from. The receive group is ten rows over the
    // limit, the transmit group just one.
    for (int i = 0; i < 40; ++i) receive += pdoRow(QByteArray::number(0x200 + i).constData(), "1");
    for (int i = 0; i < 31; ++i) transmit += pdoRow(QByteArray::number(0x180 + i).constData(), "2");
    const TCANopenEdsData d = loaded(pdoFile(receive, transmit), sdoFile({}));
    EXPECT_EQ(d.Count_RPDO, 30);
    EXPECT_EQ(d.Count_TPDO, 30);
    // The receive rows past 30 did not run into the transmit entries.
    EXPECT_EQ(d.PDO_List[29].COB_ID, 0x200 + 29);
    // Entry 30 is the first transmit row. An unchecked 31st receive row would have put 0x21E here.
    EXPECT_EQ(d.PDO_List[30].COB_ID, 0x180);
    EXPECT_EQ(d.PDO_List[59].COB_ID, 0x180 + 29);
    const QStringList lines = CANopen_EDS_Lines(d, edstest::GoldenMoment());
    // 8 fixed objects and three for each of the 60 PDOs kept: 8 + 180 = 188.
    EXPECT_EQ(sectionOf(lines, QStringLiteral("OptionalObjects")).first(), QStringLiteral("SupportedObjects=188"));
    // Object numbers count from 0 and names from 1, so 0x7000 + 29 = 0x701D is RPDO30. The line
    // taken is the one after SubNumber.
    EXPECT_EQ(sectionOf(lines, QStringLiteral("701D")).mid(1, 1), QStringList{QStringLiteral("ParameterName=RPDO30")});
    EXPECT_EQ(sectionOf(lines, QStringLiteral("706Dsub2")).first(), QStringLiteral("ParameterName=cv2"));
    // 0x1400 + 30 = 0x141E would be the 31st receive PDO, which was dropped.
    EXPECT_TRUE(sectionOf(lines, QStringLiteral("141E")).isEmpty());
}

TEST(CANopenTables, SdoRowsGroupByIndexInOrderOfFirstAppearance)
{
    // Every form the table window's check accepts loads here too.
    const TCANopenEdsData d = loaded(pdoFile({}), sdoFile(sdoRow("0x3000", "5", "1") + sdoRow("x2000", "0X2", "2") +
                                                              sdoRow(" 12288", "$1", "4") + sdoRow("+0X2000", "1", "1"),
                                                          sdoRow("$3000", "3", "2") + sdoRow("0x12000", "0x101", "0x102")));
    // The six rows name two objects only: " 12288" and "$3000" are 0x3000, while "x2000",
    // "+0X2000" and the shortened 0x12000 are 0x2000. Their order is that of the first row naming
    // them, not of their numbers.
    ASSERT_EQ(d.SDO_Index_List.size(), 2u);
    EXPECT_EQ(d.SDO_Index_List[0].Index, 0x3000);
    EXPECT_EQ(d.SDO_Index_List[1].Index, 0x2000);  // 0x12000 keeps its low 16 bits
    EXPECT_EQ(Find_SDO_Index(d, 0x3000), 0);
    EXPECT_EQ(Find_SDO_Index(d, 0x2000), 1);
    // An index that is not in the list gives -1, and so does a negative one.
    EXPECT_EQ(Find_SDO_Index(d, 0x2001), -1);
    EXPECT_EQ(Find_SDO_Index(d, -1), -1);
    // Turns the entries into tuples, so that one comparison covers their number, order and
    // contents.
    const auto subs = [](const SDO_Index& e) {
        std::vector<std::tuple<int, int, bool>> out;
        for (const SDO_Sub_Type& s : e.Sub_Indexs) out.emplace_back(s.Sub, s.Quantity, s.Readonly);
        return out;
    };
    using T = std::vector<std::tuple<int, int, bool>>;
    // Sorted by sub-index though the rows came as 5, 1, 3. Sub-index 3 is writable because it came
    // from the write group.
    EXPECT_EQ(subs(d.SDO_Index_List[0]), (T{{1, 4, true}, {3, 2, false}, {5, 1, true}}));
    // Sub-index 1 of 0x2000 is read and written: one entry, writable, with the size of its first row.
    EXPECT_EQ(subs(d.SDO_Index_List[1]), (T{{1, 1, false}, {2, 2, true}}));
}

TEST(CANopenTables, OneObjectAddressInSeveralRowsIsOneEntry)
{
    struct Case {
        const char* name;
        QByteArray read, write;
        int quantity;
        bool readOnly;
    };
    // The first row sets the size, and a single write row is enough to make the entry writable.
    // "$2000" and "8192" are other spellings of 0x2000, so rows are merged by value and not by
    // text. In the last case the read row counts as the first, which gives size 4.
    const Case cases[] = {
        {"twice read", sdoRow("0x2000", "1", "2") + sdoRow("0x2000", "1", "4"), {}, 2, true},
        {"twice written", {}, sdoRow("0x2000", "1", "1") + sdoRow("$2000", "1", "4"), 1, false},
        {"read and written", sdoRow("0x2000", "1", "4"), sdoRow("8192", "1", "1"), 4, false},
    };
    for (const Case& c : cases) {
        const TCANopenEdsData d = loaded(pdoFile({}), sdoFile(c.read, c.write));
        ASSERT_EQ(d.SDO_Index_List.size(), 1u) << c.name;
        ASSERT_EQ(d.SDO_Index_List[0].Sub_Indexs.size(), 1u) << c.name;
        EXPECT_EQ(d.SDO_Index_List[0].Sub_Indexs[0].Quantity, c.quantity) << c.name;
        EXPECT_EQ(d.SDO_Index_List[0].Sub_Indexs[0].Readonly, c.readOnly) << c.name;
        const QStringList lines = CANopen_EDS_Lines(d, edstest::GoldenMoment());
        // Two: the variable itself and the sub-index 0 that gives the largest sub-index.
        EXPECT_EQ(sectionOf(lines, QStringLiteral("2000")).first(), QStringLiteral("SubNumber=2")) << c.name;
        EXPECT_EQ(lines.count(QStringLiteral("[2000sub1]")), 1) << c.name;
    }
}

TEST(CANopenTables, ALongServerTableGivesEveryObject)
{
    QByteArray rows;
    // Every row names a new object, from 0x2000 to 0x2000 + 19999 = 0x6E1F. That stays within 16
    // bits, so no two rows fall together, and below the PDO data objects from 0x7000 on.
    for (int i = 0; i < 20000; ++i) rows += sdoRow(QByteArray::number(0x2000 + i).constData(), QByteArray::number(i % 7).constData(), "2");
    const TCANopenEdsData d = loaded(pdoFile({}), sdoFile(rows));
    ASSERT_EQ(d.SDO_Index_List.size(), 20000u);
    // The last object must be found at its own position, after all the others.
    EXPECT_EQ(Find_SDO_Index(d, 0x2000 + 19999), 19999);
    const QStringList lines = CANopen_EDS_Lines(d, edstest::GoldenMoment());
    EXPECT_EQ(sectionOf(lines, QStringLiteral("ManufacturerObjects")).first(), QStringLiteral("SupportedObjects=20000"));
    EXPECT_EQ(sectionOf(lines, QStringLiteral("ManufacturerObjects")).last(), QStringLiteral("20000=0x6E1F"));
}

// ---- What stops a run -------------------------------------------------------------------------------------------------

TEST(CANopenFailures, BadTableFilesWriteNothingAndSayWhy)
{
    struct Case {
        const char* name;
        // An empty optional means that the file does not exist, which is no error. The one file a
        // case supplies is therefore the cause of its failure.
        std::optional<QByteArray> pdo, sdo;
        const char* says;
    };
    // Rows are counted from 1 within their group, and a valid row before a bad one does not save
    // the run. A dimension that is a number must lie within 0 to 255, though text that is no
    // number would have become 8. SDO values have no default, so an empty or unreadable one stops
    // the run.
    const Case cases[] = {
        {"PDO file not XML", QByteArray("<DeviceNet_Master_to_PDO><Receive_PDO>"), std::nullopt, "PDO_CANopen.xml could not be read"},
        {"SDO file not XML", std::nullopt, QByteArray("not xml at all"), "SDO_Server_CANopen.xml could not be read"},
        {"PDO row without COB-ID", pdoFile(pdoRow("1", "2") + "<row Dimension=\"2\" />"), std::nullopt,
         "PDO_CANopen.xml, Receive_PDO row 2: the attribute COB-ID is missing."},
        {"PDO row without Dimension", pdoFile({}, "<row COB-ID=\"1\" />"), std::nullopt,
         "PDO_CANopen.xml, Transmit_PDO row 1: the attribute Dimension is missing."},
        {"absurd dimension", pdoFile(pdoRow("1", "1000000")), std::nullopt,
         "PDO_CANopen.xml, Receive_PDO row 1: the dimension 1000000 is not between 0 and 255."},
        {"negative dimension", pdoFile({}, pdoRow("1", "-1")), std::nullopt,
         "PDO_CANopen.xml, Transmit_PDO row 1: the dimension -1 is not between 0 and 255."},
        {"SDO row without NByte", std::nullopt, sdoFile({}, sdoRow("1", "2", "3") + "<row Index=\"1\" SubIndex=\"2\" />"),
         "SDO_Server_CANopen.xml, SDO_Write row 2: the attribute NByte is missing."},
        {"SDO index not a number", std::nullopt, sdoFile(sdoRow("0x20G0", "1", "1")),
         "SDO_Server_CANopen.xml, SDO_Read row 1: '0x20G0' is not a valid integer value."},
        {"SDO sub-index empty", std::nullopt, sdoFile(sdoRow("0x2000", "", "1")),
         "SDO_Server_CANopen.xml, SDO_Read row 1: '' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        // Passes a pointer to the contents, or null where the case has no such file.
        const Sheet s = writeFrom(c.pdo ? &*c.pdo : nullptr, c.sdo ? &*c.sdo : nullptr);
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_TRUE(s.bytes.isEmpty()) << c.name;
        // One message for each failed run; the checks below read it by position, so its absence
        // must end the test here.
        ASSERT_EQ(s.messages.size(), 1) << c.name;
        EXPECT_TRUE(s.messages[0].startsWith(QStringLiteral("error: The CANopen EDS file was not written.\n"))) << c.name;
        EXPECT_TRUE(s.messages[0].contains(QLatin1String(c.says))) << c.name << ": " << s.messages[0].toStdString();
    }
}

TEST(CANopenFailures, MissingGroupsAndForeignContentCountAsEmpty)
{
    FixedClock clock;
    // Well-formed XML under another root element is no error; it simply yields no PDO rows.
    const QByteArray pdo = "<?xml version=\"1.0\"?><!-- note --><Other><Receive_PDO/></Other>";
    // The SDO_Read group is left out altogether, and the write group must still load.
    const QByteArray sdo = "<DeviceNet_Master_to_SDO_CANopen><SDO_Write>" + sdoRow("0x2000", "1", "1") +
                           "</SDO_Write></DeviceNet_Master_to_SDO_CANopen>";
    const Sheet s = writeFrom(&pdo, &sdo);
    ASSERT_TRUE(s.ok);
    const QStringList lines = edstest::SheetLines(s.bytes);
    // Only the 8 fixed objects, as no PDO adds any.
    EXPECT_EQ(sectionOf(lines, QStringLiteral("OptionalObjects")).first(), QStringLiteral("SupportedObjects=8"));
    EXPECT_EQ(sectionOf(lines, QStringLiteral("ManufacturerObjects")), (QStringList{"SupportedObjects=1", "1=0x2000"}));
}

TEST(CANopenFailures, AnUnwritableTargetKeepsThePreviousSheet)
{
    testsupport::FullDisk disk(testsupport::FullDisk::FileSizeLimit);
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    // Stored while there is still room, to be compared after the failed run.
    disk.Put(QStringLiteral("sheet.eds"), "previous");
    disk.Fill();
    FixedClock clock;
    edstest::EnglishMessages english;
    StrictScript s;
    s.PushAnswer(mrOk);
    // Empty table paths count as absent tables, so the run gets as far as writing and fails there.
    const bool ok = Write_CANopen_EDS(disk.FilePath(QStringLiteral("sheet.eds")), {}, {});
    // Lifts the limit before the checks, which read the sheet back and list the folder.
    disk.Free();
    EXPECT_FALSE(ok);
    ASSERT_EQ(s.Log().size(), 1);
    EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: Cannot create file \"") + disk.FilePath(QStringLiteral("sheet.eds")) +
                                      QStringLiteral("\". ")))
        << s.Log()[0].toStdString();
    // The message closes with the reason the full disk gives, so the user learns more than the
    // file name.
    EXPECT_TRUE(s.Log()[0].endsWith(disk.Reason())) << s.Log()[0].toStdString();
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath(QStringLiteral("sheet.eds"))), QByteArray("previous"));
    // No partly written file with "sheet" in its name may stay beside the old one.
    EXPECT_EQ(edstest::FilesIn(disk.Path()).filter(QStringLiteral("sheet")), QStringList{QStringLiteral("sheet.eds")});
}

TEST(CANopenFailures, ATargetInAMissingFolderIsReported)
{
    QTemporaryDir dir;
    edstest::EnglishMessages english;
    StrictScript s;
    // Answers the single error message that the log is checked for below.
    s.PushAnswer(mrOk);
    EXPECT_FALSE(Write_CANopen_EDS(dir.filePath(QStringLiteral("gone/sheet.eds")), {}, {}));
    ASSERT_EQ(s.Log().size(), 1);
    EXPECT_TRUE(s.Log()[0].startsWith(QStringLiteral("error: Cannot create file \"") + dir.filePath(QStringLiteral("gone/sheet.eds")) +
                                      QStringLiteral("\". ")))
        << s.Log()[0].toStdString();
    // Reporting the error must not go along with creating the folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone"))));
}
