/*
 * Holds the values the windows share for the whole run, together with checks for names and IPv4
 * text and a list of serial port numbers. The values are plain globals that code reads and writes
 * directly, so nothing here reacts when one changes. The project file paths depend on Project_Dir:
 * Set_Files has to run after each change of that folder, as Reset_Common_State does at its end.
 * The check routines keep no state and report through their result alone, except that the address
 * split also hands back its parts.
 */
#include "app/UComon.h"

#include "platform/FileUtils.h"
#include "platform/SerialPorts.h"
#include "platform/SysUtils.h"


QString Project_Name;
QString Project_Dir;
QString Projects_Dir;
QString Exe_Dir;
QString Master_Dir;
QString Language_Dir;
QString Main_Caption;
QString SW_Code;
QString SW_Description;
QString Last_IP_Address;
int Update_Option = 0;
bool Read_Back = false;
QString Language_Name;
bool Enable_Internet = false;
bool Enable_Update = false;
bool Enable_Jump_Field_Tables = false;
bool Enable_Auto_Size_Columns = false;
QString File_ParGen;
QString File_DNET_Net;
QString File_DefReg;
QString File_SDO_Server;
QString File_SDO_Client;
QString File_PDO;
QString File_SDO_Access;
QString File_ModbusTCPM_SetAccess;
QString File_Diagnosis;
QString File_ModbusM_SetAccess;
QStringList Copied_Row;
// The default is an inline constant of the header, defined ahead of this line and so initialised
// first. A constant from another source file would give no such order.
QString Maker_Web_Host = Maker_Web_Host_Default;

void Reset_Common_State()
{
    for (QString* s : {&Project_Name, &Project_Dir, &Projects_Dir, &Exe_Dir, &Master_Dir, &Language_Dir, &Main_Caption, &SW_Code,
                       &SW_Description, &Last_IP_Address, &Language_Name})
        s->clear();
    Update_Option = 0;
    Read_Back = false;
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Enable_Auto_Size_Columns = false;
    Copied_Row.clear();
    Maker_Web_Host = Maker_Web_Host_Default;
    // Comes after Project_Dir is cleared, which is what makes the file paths empty too; they are
    // not in the list above.
    Set_Files();
}

void Set_Files()
{
    struct Item {
        QString* path;
        const char* name;
    };
    // Pairs each global with its file name. A further project file needs its own row here, or its
    // path stays empty.
    static const Item items[] = {{&File_ParGen, "ParGen.xml"},
                                 {&File_DNET_Net, "DNET_Net.xml"},
                                 {&File_DefReg, "DefReg.xml"},
                                 {&File_SDO_Server, "SDO_Server_CANopen.xml"},
                                 {&File_SDO_Client, "SDO_Client_CANopen.xml"},
                                 {&File_PDO, "PDO_CANopen.xml"},
                                 {&File_SDO_Access, "sdo.xml"},
                                 {&File_ModbusTCPM_SetAccess, "ModbusTCPM_SetAccess.xml"},
                                 {&File_Diagnosis, "Diagnosis.xml"},
                                 {&File_ModbusM_SetAccess, "ModbusM_SetAccess.xml"}};
    // An empty folder gives an empty path and not a bare "ParGen.xml", which would point into the
    // working folder.
    for (const Item& it : items)
        *it.path = Project_Dir.isEmpty() ? QString() : platform::JoinPath(Project_Dir, QString::fromLatin1(it.name));
}

bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127) return false;
        if (QStringLiteral("\\/:*?\"<>|").contains(c)) return false;
    }
    return true;
}

// Looser than isPlainName: "a:b" or "a*" passes, since such a folder may already exist.
bool isFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('/')) return false;
    return true;
}

// Cuts at the first dot three times and keeps the rest as the fourth part: " 10. 0.0.7 " gives 10,
// 0, 0 and 7. The parts are written along the way, so "1.2" returns false with part1 already set.
bool Split_IP_Address(const QString& text, QString& part1, QString& part2, QString& part3, QString& part4)
{
    QString s = platform::Trim(text);
    auto takePart = [&s](QString& part) {
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        part = platform::Trim(s.left(dot));
        s = platform::Trim(s.mid(dot + 1));
    };
    // Without this test a missing dot gives -1, and takePart would take the whole text and also
    // leave it in place: "7" would pass as 7.7.7.7.
    if (!s.contains(QLatin1Char('.'))) return false;
    takePart(part1);
    if (!s.contains(QLatin1Char('.'))) return false;
    takePart(part2);
    if (!s.contains(QLatin1Char('.'))) return false;
    takePart(part3);
    part4 = s;
    for (const QString* p : {&part1, &part2, &part3, &part4}) {
        // The fallback 1000 lies outside the range, so text that is no number fails the next test.
        // This also catches a fifth part: "1.2.3.4.5" leaves "4.5" here.
        const int v = platform::StrToIntDef(*p, 1000);
        if (v < 0 || v > 255) return false;
    }
    return true;
}

bool IP_Address_Not_Valid(const QString& text)
{
    if (text.isEmpty()) return true;
    QString rest = text;
    bool bad = false;
    for (int i = 0; i < 4; ++i) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        // The first three parts need a dot behind them. In "1.2.3" the third has none, becomes
        // empty and falls back to -1, which marks the address bad.
        const QString part = i == 3 ? rest : (dot >= 0 ? rest.left(dot) : QString());
        const int v = platform::StrToIntDef(part, -1);
        if (v < 0 || v > 255) bad = true;
        if (dot >= 0) rest = rest.mid(dot + 1);
    }
    return bad;
}

// Gives bare numbers such as "1" and "3"; the "COM" prefix is left to the caller.
QStringList Get_COM_Port_List()
{
    QStringList numbers;
    for (const int n : platform::ProbeComPorts()) numbers.append(QString::number(n));
    return numbers;
}
