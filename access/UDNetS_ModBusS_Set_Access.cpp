/*
 * Describes the two-tab byte map window as data and sets the byte counts its entries are held to.
 * One template function yields both the read and the write table, and the spec made from them goes
 * to the base form's constructor. Position 0 is the read side and position 1 the write side, in
 * the tables, sheets, grids and limits alike. setLimits starts from default counts and replaces
 * them once ParGen.xml has loaded.
 */
#include "access/UDNetS_ModBusS_Set_Access.h"

#include "platform/FileUtils.h"
#include "platform/Modal.h"
#include "platform/SysUtils.h"

namespace {
constexpr TColor kRegisterColour = 16710368;  // light cyan: register address
constexpr TColor kBytesColour = 16045820;     // light pink: DeviceNet byte numbers

TableSpec table(bool write)
{
    // First of three consecutive text numbers, one per checked column: 1335 to 1337 for reading,
    // 1338 to 1340 for writing.
    const int rule = write ? 1338 : 1335;
    TableSpec t{write ? "DeviceNet_OUT" : "DeviceNet_IN", write ? "TS_Modbus_Write" : "TS_Modbus_Read", write ? "sgb" : "sga",
                TFDNetS_ModBusS_Set_Access::Data_Rows,
                {{nullptr, 60, clWindow},
                 {"Address", 120, kRegisterColour},
                 {"Add_DeviceNet_Hi", 150, kBytesColour},
                 {"Add_DeviceNet_Lo", 150, kBytesColour},
                 {"Mnemonic", 230, clWhite}},
                write ? 1309 : 1308, write ? 1315 : 1310, {}, {}};
    const int firstHint = write ? 1330 : 1326;
    // Four consecutive hints: 1326 to 1329 for reading, 1330 to 1333 for writing.
    for (int i = 0; i < 4; ++i) t.hintTexts.push_back(firstHint + i);
    // Byte number 0 leaves that half of the register empty, so the count itself is a valid number.
    t.rules = {rangeRule(1, 0, 65535, rule), byteRule(2, rule + 1, LimitSuffix::Limit), byteRule(3, rule + 2, LimitSuffix::Limit)};
    t.limit = TFDNetS_ModBusS_Set_Access::Default_Bytes;
    t.copyGroup = write ? 1 : 0;
    return t;
}
}  // namespace

WindowSpec byteMapSpec()
{
    WindowSpec s{"FDNetS_ModBusS_Set_Access", AccessFile::SDO_Access, "Serial_to_DeviceNet", QStringLiteral("2.002"),
                 1300, 1301, {1302, 1303, 1304, 1305, 1306, 1307}, {1320, 1321, 1322, 1323, 1324, 1325}, 1334, 1341};
    // The order fixes the indexes that BuildControls and the header's references rely on.
    s.tables = {table(false), table(true)};
    s.windowFace = "Verdana";
    return s;
}

int byteMapLimit(const TXMLDocument& parGen, const QString& key)
{
    const TXMLNode root = parGen.DocumentElement();
    // A document without a root yields an empty node here, so it ends in the same default as a
    // missing element.
    const TXMLNode n = root ? root.ChildNodes().FindNode(key) : TXMLNode();
    if (!n) return TFDNetS_ModBusS_Set_Access::Default_Bytes;
    return platform::StrToIntDef(n.Text(), TFDNetS_ModBusS_Set_Access::Default_Bytes);
}

TFDNetS_ModBusS_Set_Access::TFDNetS_ModBusS_Set_Access(QWidget* owner) : TAccessTableForm(byteMapSpec(), owner)
{
}

void TFDNetS_ModBusS_Set_Access::BuildControls()
{
    // The base must run first, since the sheets and grids fetched below come from it.
    TAccessTableForm::BuildControls();
    TS_Modbus_Read = Sheet(0);
    TS_Modbus_Write = Sheet(1);
    sga = Grid(0);
    sgb = Grid(1);
}

void TFDNetS_ModBusS_Set_Access::setLimits()
{
    // Set before anything can return early, so a missing or unreadable file still leaves both
    // counts filled.
    Byte_IN = Default_Bytes;
    Byte_OUT = Default_Bytes;
    const QString path = accessServices().filePath ? accessServices().filePath(AccessFile::ParGen) : QString();
    if (path.isEmpty() || !platform::FileExists(path)) return;
    XML1.SetActive(true);
    // A broken ParGen.xml is named, but the opening goes on with the default counts: stopping here would
    // leave the tables empty for OK to write over sdo.xml.
    if (!XML1.LoadFromFile(path, platform::SmallFileLimit)) {
        MessageDlg(XML1.LastError(), mtError, mbOK);
        return;
    }
    Byte_IN = byteMapLimit(XML1, QStringLiteral("DN_NB_IN"));
    Byte_OUT = byteMapLimit(XML1, QStringLiteral("DN_NB_OUT"));
}
