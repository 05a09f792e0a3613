// Address routines, plain-name rule and the project file paths.
#include "app/UComon.h"

#include "platform/FileUtils.h"

#include <gtest/gtest.h>

namespace {
// Runs the address and name routines over tables of sample texts, printing the text of a failed
// row, and then checks how the project paths are built. A SplitCase row holds an input, the
// expected verdict and the four parts, which are compared even when the verdict is false. The path
// test works on globals instead: it sets Project_Dir, has Set_Files rebuild the File_ texts, and
// ends with Project_Dir empty again.
struct SplitCase {
    QString text;
    bool ok;
    QStringList parts;
};
}  // namespace

TEST(SplitIPAddress, Cases)
{
    // Blanks around the text and around the dots are dropped, and the split stops after three
    // dots: "1.2.3.4.5" leaves "4.5" as the fourth part, which is no number. Hex parts pass and
    // keep their spelling, as $FF is 255.
    const SplitCase cases[] = {
        {QStringLiteral(" 192.168.0.10 "), true, {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("10")}},
        {QStringLiteral("192.168.0.300"), false, {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("300")}},
        {QStringLiteral("1.2.3.4.5"), false, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4.5")}},
        {QStringLiteral("10 . 0 . 0 . 1"), true, {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}},
        {QStringLiteral("a.b.c.d"), false, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("$FF.0x10.0.0"), true, {QStringLiteral("$FF"), QStringLiteral("0x10"), QStringLiteral("0"), QStringLiteral("0")}},
    };
    for (const SplitCase& c : cases) {
        QString p1, p2, p3, p4;
        EXPECT_EQ(Split_IP_Address(c.text, p1, p2, p3, p4), c.ok) << c.text.toStdString();
        EXPECT_EQ((QStringList{p1, p2, p3, p4}), c.parts) << c.text.toStdString();
    }
    // With fewer than three dots just the refusal is fixed; what the parts hold then is left open.
    for (const QString& t : {QStringLiteral("192.168.0"), QStringLiteral(""), QStringLiteral("1921680"), QStringLiteral("1.2")}) {
        QString p1, p2, p3, p4;
        EXPECT_FALSE(Split_IP_Address(t, p1, p2, p3, p4)) << t.toStdString();
    }
}

TEST(IPAddressNotValid, Cases)
{
    const std::pair<QString, bool> cases[] = {
        {QString(), true},
        {QStringLiteral("10.0.0.1"), false},
        {QStringLiteral("10.0.0.256"), true},
        {QStringLiteral("10.0.0"), true},
        {QStringLiteral("10.0.0.1 "), true},
        {QStringLiteral("0.0.0.0"), false},
        {QStringLiteral("255.255.255.255"), false},
        {QStringLiteral("1.2.3.4.5"), true},
        {QStringLiteral("-1.2.3.4"), true},
        {QStringLiteral("a.b.c.d"), true},
        {QStringLiteral("1..3.4"), true},
    };
    for (const auto& [text, bad] : cases) EXPECT_EQ(IP_Address_Not_Valid(text), bad) << text.toStdString();
}

TEST(PlainName, Cases)
{
    for (const QString& ok : {QStringLiteral("Plant 7"), QStringLiteral("a.b"), QStringLiteral("x "), QStringLiteral("\u00C4rger"),
                             QStringLiteral("...x")})
        EXPECT_TRUE(isPlainName(ok)) << ok.toStdString();
    // Dots are refused when they are the whole name, as "." and ".." are folder references; "...x"
    // above passes.
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b"),
                              QStringLiteral("a\\b"), QStringLiteral("C:x"), QStringLiteral("a*"), QStringLiteral("a?"),
                              QStringLiteral("a\"b"), QStringLiteral("a<b"), QStringLiteral("a>b"), QStringLiteral("a|b"),
                              QStringLiteral("a\tb"), QStringLiteral("a\nb")})
        EXPECT_FALSE(isPlainName(bad)) << bad.toStdString();
}

TEST(FolderName, Cases)
{
    // Looser than isPlainName: backslash, colon, wildcards and a name of blanks alone pass, while
    // the slash and control characters stay refused.
    for (const QString& ok : {QStringLiteral("Plant 7"), QStringLiteral("  "), QStringLiteral(" . "), QStringLiteral("a\\b"),
                             QStringLiteral("C:x*?\"<>|"), QStringLiteral(".hidden")})
        EXPECT_TRUE(isFolderName(ok)) << ok.toStdString();
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b"),
                              QStringLiteral("a\tb"), QStringLiteral("a\nb"), QStringLiteral("a\x7f")})
        EXPECT_FALSE(isFolderName(bad)) << bad.toStdString();
}

TEST(SetFiles, PathsFollowTheOpenConfigurationAndStayEmptyWithoutOne)
{
    // The folder need not exist, since Set_Files just joins texts.
    Project_Dir = QStringLiteral("/data/PROJECTS/P1");
    Set_Files();
    EXPECT_EQ(File_ParGen, QStringLiteral("/data/PROJECTS/P1/ParGen.xml"));
    EXPECT_EQ(File_DNET_Net, QStringLiteral("/data/PROJECTS/P1/DNET_Net.xml"));
    EXPECT_EQ(File_DefReg, QStringLiteral("/data/PROJECTS/P1/DefReg.xml"));
    EXPECT_EQ(File_SDO_Server, QStringLiteral("/data/PROJECTS/P1/SDO_Server_CANopen.xml"));
    EXPECT_EQ(File_SDO_Client, QStringLiteral("/data/PROJECTS/P1/SDO_Client_CANopen.xml"));
    EXPECT_EQ(File_PDO, QStringLiteral("/data/PROJECTS/P1/PDO_CANopen.xml"));
    EXPECT_EQ(File_SDO_Access, QStringLiteral("/data/PROJECTS/P1/sdo.xml"));
    EXPECT_EQ(File_ModbusTCPM_SetAccess, QStringLiteral("/data/PROJECTS/P1/ModbusTCPM_SetAccess.xml"));
    EXPECT_EQ(File_Diagnosis, QStringLiteral("/data/PROJECTS/P1/Diagnosis.xml"));
    EXPECT_EQ(File_ModbusM_SetAccess, QStringLiteral("/data/PROJECTS/P1/ModbusM_SetAccess.xml"));
    // The paths must become empty, not "/ParGen.xml", which would point into the root folder.
    // Set_Files has to run after each change of Project_Dir.
    Project_Dir.clear();
    Set_Files();
    EXPECT_TRUE(File_ParGen.isEmpty());
    EXPECT_TRUE(File_ModbusM_SetAccess.isEmpty());
    // Readers and writers refuse the empty path.
    QString err;
    EXPECT_FALSE(platform::WriteFileAtomic(File_ParGen, "x", &err));
    QByteArray data;
    EXPECT_FALSE(platform::ReadFileBytes(File_ParGen, data, &err));
}
