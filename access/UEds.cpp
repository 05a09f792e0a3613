// Loading of the PDO and SDO server tables and the lines of the CANopen data sheet.
// Invariants that keep long tables linear: an index is looked up through Index_Positions, never by a walk
// of the list; one object address is one sub-entry, so an entry holds at most 256 sub-entries and its sort
// stays small; a PDO group holds at most 30 rows of at most 255 mapped bytes.
#include "access/UEds.h"

#include "access/AccessTable.h"
#include "access/EdsText.h"
#include "platform/FileUtils.h"
#include "platform/Modal.h"
#include "platform/SysUtils.h"
#include "platform/XMLDoc.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Name prefixes of the variables mapped by receive PDO n and transmit PDO n.
constexpr const char* RPDO_Var_Prefix[PDO_Group_Limit] = {
    "b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",  "aa", "ab", "ac", "ad", "ae",
    "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// The tables share no prefix, so a variable name built from prefix and number stays unique over
// both directions: entry 3 of the first transmit PDO is "l3", entry 3 of the first receive PDO is
// "b3".
constexpr const char* TPDO_Var_Prefix[PDO_Group_Limit] = {
    "l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "ca", "cb", "cc", "cd", "ce",
    "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// One text serves three keys of the sheet: CreatedBy, ModifiedBy and VendorName.
constexpr const char* kVendor = "Kestrolab";

// Rows are counted from 1 in messages: loadPdoGroup adds 1 to its zero-based row, while
// loadSdoGroup starts its own counter at 1.
QString rowPlace(const QString& name, const char* group, int row)
{
    return QStringLiteral("%1, %2 row %3").arg(name, QLatin1String(group)).arg(row);
}

QString missingAttribute(const QString& file, const char* group, int row, const char* name)
{
    return QStringLiteral("%1: the attribute %2 is missing.").arg(rowPlace(file, group, row), QLatin1String(name));
}

// Loads the file into doc; false with a message when it cannot be read or parsed.
bool loadDocument(const QString& path, TXMLDocument& doc, QString& error)
{
    doc.SetActive(true);
    if (doc.LoadFromFile(path)) return true;
    // The message gives only the file's name, without its folder.
    error = QStringLiteral("%1 could not be read: %2").arg(QFileInfo(path).fileName(), doc.LastError());
    return false;
}

// Reads one PDO group into PDO_List from `first` on; the count of rows taken.
bool loadPdoGroup(const QString& file, const TXMLNode& root, const char* group, TCANopenEdsData& data, int first,
                  int& count, QString& error)
{
    // The count stays 0 until the whole group has been read, so a failure halfway never reports a
    // partial group, although rows already taken remain in PDO_List.
    count = 0;
    const TXMLNode node = root.ChildNodes().FindNode(QLatin1String(group));
    // A document without this group simply has no PDOs in that direction.
    if (!node) return true;
    int row = 0;
    // The limit keeps first + row inside the group's half of PDO_List. Without it, receive row 31
    // would land in entry 30, the first transmit PDO.
    for (TXMLNode r = node.ChildNodes().First(); r && row < PDO_Group_Limit; r = r.NextSibling(), ++row) {
        bool foundCob = false, foundDim = false;
        const QString cob = r.Attribute(QStringLiteral("COB-ID"), &foundCob);
        const QString dim = r.Attribute(QStringLiteral("Dimension"), &foundDim);
        // The flags tell a missing attribute from one that is present but empty; only the missing
        // one is an error. If both are missing, the message names COB-ID.
        if (!foundCob || !foundDim) {
            error = missingAttribute(file, group, row + 1, foundCob ? "Dimension" : "COB-ID");
            return false;
        }
        TPDO_Entry& e = data.PDO_List[static_cast<size_t>(first + row)];
        // Unlike readInt, this reports no error for text that is not a number; 0 and 8 are handed
        // over as the defaults.
        e.COB_ID = cellNumberDef(cob, 0);
        e.Dimension = cellNumberDef(dim, 8);
        // Sub-index 0 holds the entry count and the mapped bytes take sub-indexes from 1 up, so
        // 255 (0xFF) is the last dimension that fits. 0 is allowed and gives mapping and variable
        // objects that have only their sub0.
        if (e.Dimension < 0 || e.Dimension > PDO_Dimension_Limit) {
            error = QStringLiteral("%1: the dimension %2 is not between 0 and %3.")
                        .arg(rowPlace(file, group, row + 1))
                        .arg(e.Dimension)
                        .arg(PDO_Dimension_Limit);
            return false;
        }
    }
    count = row;
    return true;
}

// Reads one required integer attribute. A missing attribute and a text that is no integer give
// different messages, both with file, group and row.
bool readInt(const QString& file, const char* group, int row, const TXMLNode& r, const char* name, int& value,
             QString& error)
{
    bool found = false;
    const QString text = r.Attribute(QLatin1String(name), &found);
    if (!found) {
        error = missingAttribute(file, group, row, name);
        return false;
    }
    if (!platform::TryStrToInt(text, value)) {
        error = QStringLiteral("%1: '%2' is not a valid integer value.").arg(rowPlace(file, group, row), text);
        return false;
    }
    return true;
}

// Adds the rows of one group to what data already holds, which lets the read and write groups
// merge into one list. Rows with indexes 8192, 8192 and 8193 make two entries, the first with two
// sub-entries if their sub-indexes differ. There is no row limit here, unlike in the PDO groups.
bool loadSdoGroup(const QString& file, const TXMLNode& root, const char* group, bool readOnly, TCANopenEdsData& data,
                  QString& error)
{
    const TXMLNode node = root.ChildNodes().FindNode(QLatin1String(group));
    if (!node) return true;
    int row = 1;
    for (TXMLNode r = node.ChildNodes().First(); r; r = r.NextSibling(), ++row) {
        int index = 0, sub = 0, nbyte = 0;
        // The attributes are read in this order and the first failure ends the load, so a row with
        // several bad values is reported for the first one only.
        if (!readInt(file, group, row, r, "Index", index, error) || !readInt(file, group, row, r, "SubIndex", sub, error) ||
            !readInt(file, group, row, r, "NByte", nbyte, error))
            return false;
        const auto idx = static_cast<quint16>(index);
        SDO_Sub_Type entry;
        entry.Sub = static_cast<quint8>(sub);
        entry.Quantity = static_cast<quint8>(nbyte);
        entry.Readonly = readOnly;
        const int at = Find_SDO_Index(data, idx);
        if (at < 0) {
            // The position has to be taken before push_back: with three entries in the list,
            // size() is 3, which is exactly where the new entry goes. Index_Positions and
            // SDO_Index_List must always grow together, or Find_SDO_Index would point to the wrong
            // entry.
            data.Index_Positions.insert(idx, static_cast<int>(data.SDO_Index_List.size()));
            data.SDO_Index_List.push_back(SDO_Index{idx, {entry}});
            continue;
        }
        // The same object address in two rows is one object: it is writable when any of its rows is.
        auto& subs = data.SDO_Index_List[static_cast<size_t>(at)].Sub_Indexs;
        const auto same = std::find_if(subs.begin(), subs.end(), [&](const SDO_Sub_Type& s) { return s.Sub == entry.Sub; });
        // For a repeated address only Readonly can change; the size given by its first row stays.
        // A read row followed by a write row gives true && false, so the object ends up as "rw".
        if (same == subs.end()) subs.push_back(entry);
        else same->Readonly = same->Readonly && readOnly;
    }
    return true;
}

// Adds "[name]" with its lines and the empty line that follows every section.
void section(QStringList& out, const QString& name, std::initializer_list<QString> lines)
{
    out << QLatin1Char('[') + name + QLatin1Char(']');
    for (const QString& l : lines) out << l;
    out << QString();
}

QString num(qint64 v) { return QString::number(v); }

// A sub-index in a section name: hexadecimal without leading zeros.
QString subName(int sub) { return QString::number(sub, 16).toUpper(); }

// One section of the sheet that does not depend on the tables. A null member means that its key is
// left out, not written empty.
struct FixedObject {
    const char* section;
    // Counts the sub-entries including sub0: object 1016 says 3 for sub0, sub1 and sub2. It is
    // null for plain objects and for the sub-entries themselves.
    const char* subNumber;
    const char* name;
    const char* objectType;
    const char* dataType;
    const char* access;
    const char* defaultValue;
    const char* pdoMapping;
};

// Written in this order. Objects 1000, 1001 and 1018 are the ones listed under MandatoryObjects,
// the other eight are those in fixedOptional. An object added or removed here needs the same
// change in those lists and in their counts, or the sheet announces objects that it does not
// describe.
constexpr FixedObject kFixedObjects[] = {
    {"1000", nullptr, "Device Type", "0x07", "0x0007", "const", "0x000101A4", "0"},
    {"1001", nullptr, "Error Register", "0x07", "0x0005", "ro", "0x00", "0"},
    {"1005", nullptr, "COB-ID SYNC", "0x07", "0x0007", "rw", "0x80000080", "0"},
    {"1006", nullptr, "Communication Cycle Period", "0x07", "0x0007", "rw", "0x00000000", "0"},
    {"1008", nullptr, "Manufacturer Device Name", "0x07", "0x0009", "const", "s1", "0"},
    {"1014", nullptr, "COB-ID EMCY", "0x07", "0x0007", "ro", "$NODEID+0x80", "0"},
    {"1016", "3", "Heartbeat Consumer Entries", "0x08", nullptr, nullptr, nullptr, nullptr},
    {"1016sub0", nullptr, "Number of Entries", "0x07", "0x0005", "ro", "0x02", "0"},
    {"1016sub1", nullptr, "Consumer Heartbeat Time 1", "0x07", "0x0007", "rw", "0x00000000", "0"},
    {"1016sub2", nullptr, "Consumer Heartbeat Time 2", "0x07", "0x0007", "rw", "0x00000000", "0"},
    {"1017", nullptr, "Producer Heartbeat Time", "0x07", "0x0006", "rw", "0x000003E8", "0"},
    {"1018", "5", "Identity Object", "0x09", nullptr, nullptr, nullptr, nullptr},
    {"1018sub0", nullptr, "number of entries", "0x07", "0x0005", "ro", "0x4", "0"},
    {"1018sub1", nullptr, "Vendor Id", "0x07", "0x0007", "ro", nullptr, "0"},
    {"1018sub2", nullptr, "Product Code", "0x07", "0x0007", "ro", nullptr, "0"},
    {"1018sub3", nullptr, "Revision number", "0x07", "0x0007", "ro", nullptr, "0"},
    {"1018sub4", nullptr, "Serial number", "0x07", "0x0007", "ro", nullptr, "0"},
    {"1029", "2", "Error Behaviour", "0x08", nullptr, nullptr, nullptr, nullptr},
    {"1029sub0", nullptr, "Number of Entries", "0x07", "0x0005", "ro", "1", "0"},
    {"1029sub1", nullptr, "Communication Error", "0x07", "0x0005", "rw", "0x0", "0"},
    {"1280", "4", "Client SDO Parameter 1", "0x09", nullptr, nullptr, nullptr, nullptr},
    {"1280sub0", nullptr, "Number of Entries", "0x07", "0x0005", "ro", "0x03", "0"},
    {"1280sub1", nullptr, "COB-ID Client -> Server", "0x07", "0x0007", "rw", nullptr, "0"},
    {"1280sub2", nullptr, "COB-ID Server -> Client", "0x07", "0x0007", "rw", nullptr, "0"},
    {"1280sub3", nullptr, "Node ID of the SDO Server", "0x07", "0x0005", "rw", nullptr, "0"},
};

void fixedObject(QStringList& out, const FixedObject& o)
{
    out << QStringLiteral("[%1]").arg(QLatin1String(o.section));
    const auto add = [&](const char* key, const char* value) {
        // Skipping null values is what gives a parent such as 1016 just SubNumber, ParameterName
        // and ObjectType, and leaves 1018sub1 without a DefaultValue line.
        if (value) out << QLatin1String(key) + QLatin1Char('=') + QLatin1String(value);
    };
    // The order of these calls is the order of the keys in the section.
    add("SubNumber", o.subNumber);
    add("ParameterName", o.name);
    add("ObjectType", o.objectType);
    add("DataType", o.dataType);
    add("AccessType", o.access);
    add("DefaultValue", o.defaultValue);
    add("PDOMapping", o.pdoMapping);
    out << QString();
}

// A sub-entry of the PDO objects: always an object of type 0x07 and not mappable.
void pdoSub(QStringList& out, const QString& name, const QString& parameter, const char* dataType, const char* access,
            const QString& defaultValue, const char* mapping = "0")
{
    // Only the numbered entries of variableObject pass "1" as mapping, since they hold the data
    // that PDOs carry; the other calls keep the default "0".
    section(out, name,
            {QStringLiteral("ParameterName=") + parameter, QStringLiteral("ObjectType=0x07"),
             QStringLiteral("DataType=") + QLatin1String(dataType), QStringLiteral("AccessType=") + QLatin1String(access),
             QStringLiteral("DefaultValue=") + defaultValue, QStringLiteral("PDOMapping=") + QLatin1String(mapping)});
}

// Here n counts from 0 and the name shows n + 1: object 0x1401 comes with n = 1 and reads "Receive
// PDO Communication Parameter 2". SubNumber is 4 because it counts sub0 to sub3, while the value
// of sub0 is 3, the highest sub-index.
void communicationObject(QStringList& out, int object, const char* kind, int n, int cobId)
{
    const QString x = eds::Hex(object, 4);
    section(out, x,
            {QStringLiteral("SubNumber=4"), QStringLiteral("ParameterName=%1 PDO Communication Parameter %2").arg(QLatin1String(kind)).arg(n + 1),
             QStringLiteral("ObjectType=0x09")});
    pdoSub(out, x + QStringLiteral("sub0"), QStringLiteral("Number of Entries"), "0x0005", "ro", QStringLiteral("0x03"));
    // The identifier is written as a 32-bit value of eight digits: 385 from the table becomes
    // 0x00000181.
    pdoSub(out, x + QStringLiteral("sub1"), QStringLiteral("COB-ID"), "0x0007", "rw", QStringLiteral("0x") + eds::Hex(cobId, 8));
    pdoSub(out, x + QStringLiteral("sub2"), QStringLiteral("Transmission Type"), "0x0005", "rw", QStringLiteral("0xFE"));
    pdoSub(out, x + QStringLiteral("sub3"), QStringLiteral("Inhibit Time"), "0x0006", "rw", QStringLiteral("0x0"));
}

// The argument variables is the index of the variable object this mapping points to. A dimension
// of 8 gives SubNumber=9, since sub0 is counted too, and 0x08 as the value of sub0.
void mappingObject(QStringList& out, int object, const QString& parameterName, int variables, int dimension)
{
    const QString x = eds::Hex(object, 4);
    section(out, x, {QStringLiteral("SubNumber=") + num(dimension + 1), QStringLiteral("ParameterName=") + parameterName,
                     QStringLiteral("ObjectType=0x09")});
    pdoSub(out, x + QStringLiteral("sub0"), QStringLiteral("Number of Entries"), "0x0005", "ro",
           QStringLiteral("0x") + eds::Hex(dimension, 2));
    // A mapping value is made of the index (four digits), the sub-index (two) and the length in
    // bits (two). Entry 3 of object 0x1600 maps 0x7000 sub 3 with 8 bits, so its value is
    // 0x70000308. The fixed 08 fits the one-byte type 0x0005 that variableObject gives its
    // entries.
    for (int k = 1; k <= dimension; ++k)
        pdoSub(out, x + QStringLiteral("sub") + subName(k), QStringLiteral("Mapping Entry ") + num(k), "0x0007", "ro",
               QStringLiteral("0x") + eds::Hex(variables, 4) + eds::Hex(k, 2) + QStringLiteral("08"));
}

// Describes the bytes that mappingObject refers to. Both have to be called with the same dimension
// for a PDO, or a mapping entry would name a sub-index that has no section.
void variableObject(QStringList& out, int object, const QString& parameterName, const char* countAccess,
                    const char* prefix, const char* entryAccess, int dimension)
{
    const QString x = eds::Hex(object, 4);
    section(out, x, {QStringLiteral("SubNumber=") + num(dimension + 1), QStringLiteral("ParameterName=") + parameterName,
                     QStringLiteral("ObjectType=0x08")});
    pdoSub(out, x + QStringLiteral("sub0"), QStringLiteral("Number of Entries"), "0x0005", countAccess,
           QStringLiteral("0x") + eds::Hex(dimension, 2));
    // The section name carries the sub-index in hexadecimal, the variable name carries it in
    // decimal: entry 10 of the first receive PDO is section 7000subA with the name "b10".
    for (int k = 1; k <= dimension; ++k)
        pdoSub(out, x + QStringLiteral("sub") + subName(k), QLatin1String(prefix) + num(k), "0x0005", entryAccess,
               QStringLiteral("0x00"), "1");
}

// Needs the sub-entries in ascending order, because the first is taken as the smallest and the
// last as the largest sub-index. Sort_Sub_Indexs therefore has to run before.
void manufacturerObject(QStringList& out, const SDO_Index& entry)
{
    const QString x = eds::Hex(entry.Index, 4);
    const auto& subs = entry.Sub_Indexs;
    // front() and back() below must not be called on an empty list. The loader creates an entry
    // together with its first sub-entry, so this matters only for data filled in another way.
    if (subs.empty()) return;
    const auto c = static_cast<qint64>(subs.size());
    const bool startsAtZero = subs.front().Sub == 0;
    // Sub-indexes 1, 2 and 5 give SubNumber=4, three from the table and the added sub0.
    // Sub-indexes 0, 1 and 2 give SubNumber=3, because sub0 is already among them.
    section(out, x, {QStringLiteral("SubNumber=") + num(startsAtZero ? c : c + 1), QStringLiteral("ParameterName=App Vars"),
                     QStringLiteral("ObjectType=0x9")});
    // A sub0 is made up only when the table has none; for sub-indexes 1, 2 and 5 its value is
    // 0x05, the largest and not the count. A sub0 from the table is written below like the other
    // variables.
    if (!startsAtZero)
        section(out, x + QStringLiteral("sub0"),
                {QStringLiteral("ParameterName=Largest Sub-Index supported"), QStringLiteral("ObjectType=0x7"),
                 QStringLiteral("DataType=0x0005"), QStringLiteral("AccessType=ro"),
                 QStringLiteral("DefaultValue=0x") + eds::Hex(subs.back().Sub, 2), QStringLiteral("PDOMapping=0")});
    for (const SDO_Sub_Type& s : subs) {
        // Type 0x0007, an unsigned 32-bit value, stands for every size other than 1 or 2 bytes.
        const char* type = "0x0007";
        const char* low = "0x00000000";
        const char* high = "0xFFFFFFFF";
        // The commas join three assignments into one statement, so type and both limits change
        // together under the condition.
        if (s.Quantity == 1) type = "0x0005", low = "0x00", high = "0xFF";
        else if (s.Quantity == 2) type = "0x0006", low = "0x0000", high = "0xFFFF";
        // The lower limit serves as the default value too, which gives a zero of the right width
        // for each type.
        section(out, x + QStringLiteral("sub") + subName(s.Sub),
                {QStringLiteral("ParameterName=Application Variable"), QStringLiteral("ObjectType=0x7"),
                 QStringLiteral("DataType=") + QLatin1String(type), QStringLiteral("LowLimit=") + QLatin1String(low),
                 QStringLiteral("HighLimit=") + QLatin1String(high), QStringLiteral("DefaultValue=") + QLatin1String(low),
                 QStringLiteral("AccessType=") + QLatin1String(s.Readonly ? "ro" : "rw"), QStringLiteral("PDOMapping=0")});
    }
}

}  // namespace

// Goes into the FileName line of the sheet. The place that Write_CANopen_EDS writes to is its own
// argument and does not come from here.
QString EDS_File_Name() { return QStringLiteral("CANopen_DeviceNet_Master.eds"); }
QString EDS_Product_Name() { return QStringLiteral("Converter CANopen / DeviceNet Master"); }
QString EDS_Product_Number() { return QStringLiteral("40320"); }
QString EDS_Order_Code() { return QStringLiteral("RV40320"); }

bool Read_PDO_List(const TXMLDocument& doc, const QString& name, TCANopenEdsData& data, QString& error)
{
    // CANopen_EDS_Lines goes by the counts and not by the contents of PDO_List, so zero counts are
    // enough to drop the PDOs of an earlier load when this one fails or finds no root element.
    data.Count_RPDO = 0;
    data.Count_TPDO = 0;
    const TXMLNode root = doc.DocumentElement();
    if (!root) return true;
    int receive = 0, transmit = 0;
    // Transmit rows start at entry 30 however few receive rows there are, so the two groups never
    // shift against each other.
    if (!loadPdoGroup(name, root, "Receive_PDO", data, 0, receive, error) ||
        !loadPdoGroup(name, root, "Transmit_PDO", data, PDO_Group_Limit, transmit, error))
        return false;
    // Both counts are set only after both groups have loaded, so an error in the transmit group
    // leaves the receive count at 0 as well.
    data.Count_RPDO = receive;
    data.Count_TPDO = transmit;
    return true;
}

// Adds to the data without clearing it, unlike Read_PDO_List, so reading a second document merges
// it with the first.
bool Read_SDO_Index(const TXMLDocument& doc, const QString& name, TCANopenEdsData& data, QString& error)
{
    const TXMLNode root = doc.DocumentElement();
    if (!root) return true;
    // SDO_Read comes first, so its indexes lead the list and those found only in SDO_Write follow.
    // If the first group fails, the second is not read.
    return loadSdoGroup(name, root, "SDO_Read", true, data, error) && loadSdoGroup(name, root, "SDO_Write", false, data, error);
}

bool Load_PDO_List(const QString& File_PDO, TCANopenEdsData& data, QString& error)
{
    // Cleared here as well, because the return for an absent file comes before Read_PDO_List.
    data.Count_RPDO = 0;
    data.Count_TPDO = 0;
    if (File_PDO.isEmpty() || !platform::FileExists(File_PDO)) return true;
    TXMLDocument doc;
    return loadDocument(File_PDO, doc, error) && Read_PDO_List(doc, QFileInfo(File_PDO).fileName(), data, error);
}

bool Load_SDO_Index(const QString& File_SDO_Server, TCANopenEdsData& data, QString& error)
{
    // An empty path is treated like an absent file: the sheet then gets no objects from this
    // table.
    if (File_SDO_Server.isEmpty() || !platform::FileExists(File_SDO_Server)) return true;
    TXMLDocument doc;
    return loadDocument(File_SDO_Server, doc, error) &&
           Read_SDO_Index(doc, QFileInfo(File_SDO_Server).fileName(), data, error);
}

int Find_SDO_Index(const TCANopenEdsData& data, int index)
{
    // The range is tested before the value is narrowed to 16 bits; otherwise 0x12000 would be
    // looked up as 0x2000 and could find a foreign entry.
    if (index < 0 || index > 0xFFFF) return -1;
    return data.Index_Positions.value(static_cast<quint16>(index), -1);
}

// Only the lists inside the entries are sorted. The entries keep their places, so the positions in
// Index_Positions remain valid.
void Sort_Sub_Indexs(TCANopenEdsData& data)
{
    for (SDO_Index& e : data.SDO_Index_List)
        std::stable_sort(e.Sub_Indexs.begin(), e.Sub_Indexs.end(),
                         [](const SDO_Sub_Type& a, const SDO_Sub_Type& b) { return a.Sub < b.Sub; });
}

QString CANopen_EDS_Date(const QDateTime& when)
{
    const QDate d = when.date();
    // Month and day are padded to two digits: month 3 and day 7 begin the text with "03-07-".
    return QStringLiteral("%1-%2-%3").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.year());
}

QString CANopen_EDS_Time(const QDateTime& when)
{
    const QTime t = when.time();
    // Hours 0 and 12 both show as 12, told apart by the suffix: 00:05 gives "12:05AM", 12:30 gives
    // "12:30PM" and 15:04 gives "03:04PM".
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2%3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(t.hour() < 12 ? "AM" : "PM"));
}

// Builds the sheet in memory without touching a file. The sub-entries in data must already be
// sorted, as manufacturerObject relies on it.
QStringList CANopen_EDS_Lines(const TCANopenEdsData& data, const QDateTime& when)
{
    // Counts outside 0 to 30 would run past a group's half of PDO_List and past the prefix tables,
    // so they are cut here and only R and T are used from now on.
    const int R = std::clamp(data.Count_RPDO, 0, PDO_Group_Limit);
    const int T = std::clamp(data.Count_TPDO, 0, PDO_Group_Limit);
    const QString date = CANopen_EDS_Date(when);
    const QString time = CANopen_EDS_Time(when);
    const QString vendor = QLatin1String(kVendor);
    const auto rx = [&](int n) { return data.PDO_List[static_cast<size_t>(n)]; };
    // n counts from 0 within the transmit group: tx(0) is entry 30 of PDO_List.
    const auto tx = [&](int n) { return data.PDO_List[static_cast<size_t>(PDO_Group_Limit + n)]; };

    QStringList out;
    section(out, QStringLiteral("FileInfo"),
            {QStringLiteral("FileName=") + EDS_File_Name(), QStringLiteral("FileVersion=1"), QStringLiteral("FileRevision=0"),
             QStringLiteral("EDSVersion=4.0"), QStringLiteral("Description=") + EDS_Product_Name(),
             QStringLiteral("CreationTime=") + time, QStringLiteral("CreationDate=") + date,
             QStringLiteral("CreatedBy=") + vendor, QStringLiteral("ModificationTime=") + time,
             QStringLiteral("ModificationDate=") + date, QStringLiteral("ModifiedBy=") + vendor});
    section(out, QStringLiteral("DeviceInfo"),
            {QStringLiteral("VendorName=") + vendor, QStringLiteral("VendorNumber=0x00"),
             QStringLiteral("ProductName=") + EDS_Product_Name(), QStringLiteral("ProductNumber=") + EDS_Product_Number(),
             QStringLiteral("RevisionNumber=0x0"), QStringLiteral("OrderCode=") + EDS_Order_Code(),
             QStringLiteral("BaudRate_10=1"), QStringLiteral("BaudRate_20=1"), QStringLiteral("BaudRate_50=1"),
             QStringLiteral("BaudRate_125=1"), QStringLiteral("BaudRate_250=1"), QStringLiteral("BaudRate_500=1"),
             QStringLiteral("BaudRate_800=0"), QStringLiteral("BaudRate_1000=1"), QStringLiteral("DynamicChannelsSupported=0"),
             QStringLiteral("GroupMessaging=0"), QStringLiteral("LSS_Supported=0"), QStringLiteral("Granularity=0"),
             QStringLiteral("SimpleBootUpSlave=1"), QStringLiteral("SimpleBootUpMaster=0"),
             QStringLiteral("NrOfRXPDO=") + num(R), QStringLiteral("NrOfTXPDO=") + num(T)});
    section(out, QStringLiteral("Comments"), {QStringLiteral("Lines=0")});
    out << QStringLiteral("[DummyUsage]");
    // Gives Dummy0001=0 to Dummy0007=0, so no dummy type can be used for mapping.
    for (int i = 1; i <= 7; ++i) out << QStringLiteral("Dummy%1=0").arg(i, 4, 10, QLatin1Char('0'));
    out << QString();
    section(out, QStringLiteral("MandatoryObjects"),
            {QStringLiteral("SupportedObjects=3"), QStringLiteral("1=0x1000"), QStringLiteral("2=0x1001"), QStringLiteral("3=0x1018")});

    // Eight fixed objects, then three for each PDO: communication, mapping and variables. Two
    // receive PDOs and one transmit PDO give 8 + 6 + 3 = 17, which must equal the number of lines
    // listed below.
    out << QStringLiteral("[OptionalObjects]") << QStringLiteral("SupportedObjects=") + num(8 + 3 * R + 3 * T);
    const char* fixedOptional[] = {"0x1005", "0x1006", "0x1008", "0x1014", "0x1016", "0x1017", "0x1029", "0x1280"};
    // The numbering runs on through the fixed objects and the six lists after them. With two
    // receive PDOs, 9 is 0x1400, 10 is 0x1401 and 11 is 0x1600.
    int k = 0;
    for (const char* o : fixedOptional) out << num(++k) + QLatin1Char('=') + QLatin1String(o);
    const auto listObjects = [&](int base, int count) {
        for (int n = 0; n < count; ++n) out << num(++k) + QStringLiteral("=0x") + eds::Hex(base + n, 4);
    };
    listObjects(0x1400, R);
    listObjects(0x1600, R);
    listObjects(0x1800, T);
    listObjects(0x1A00, T);
    // With at most 30 PDOs the receive variables end at 0x701D, well below the transmit variables
    // at 0x7050.
    listObjects(0x7000, R);
    listObjects(0x7050, T);
    out << QString();

    out << QStringLiteral("[ManufacturerObjects]")
        << QStringLiteral("SupportedObjects=") + num(static_cast<qint64>(data.SDO_Index_List.size()));
    // This section numbers its objects from 1 again, in the order in which the indexes first
    // appeared in the table and not sorted by index.
    k = 0;
    for (const SDO_Index& e : data.SDO_Index_List) out << num(++k) + QStringLiteral("=0x") + eds::Hex(e.Index, 4);
    out << QString();

    for (const FixedObject& o : kFixedObjects) fixedObject(out, o);

    for (int n = 0; n < R; ++n) communicationObject(out, 0x1400 + n, "Receive", n, rx(n).COB_ID);
    // The base 0x7000 must be the same one that variableObject gets below; the transmit side is
    // tied together by 0x7050 in the same way.
    for (int n = 0; n < R; ++n)
        mappingObject(out, 0x1600 + n, QStringLiteral("Receive PDO Mapping Parameter"), 0x7000 + n, rx(n).Dimension);
    for (int n = 0; n < T; ++n) communicationObject(out, 0x1800 + n, "Transmit", n, tx(n).COB_ID);
    for (int n = 0; n < T; ++n)
        mappingObject(out, 0x1A00 + n, QStringLiteral("Transmit PDO Mapping Parameter %1").arg(n + 1), 0x7050 + n,
                      tx(n).Dimension);
    // The access type depends on the direction: "rww" for bytes that a receive PDO writes, "rwr"
    // for bytes that a transmit PDO reads.
    for (int n = 0; n < R; ++n)
        variableObject(out, 0x7000 + n, QStringLiteral("RPDO%1").arg(n + 1), "ro", RPDO_Var_Prefix[n], "rww", rx(n).Dimension);
    for (int n = 0; n < T; ++n)
        variableObject(out, 0x7050 + n, QStringLiteral("TPDO%1").arg(n + 1), "rw", TPDO_Var_Prefix[n], "rwr", tx(n).Dimension);

    for (const SDO_Index& e : data.SDO_Index_List) manufacturerObject(out, e);
    // Comes on top of the empty line that ends the last section, so the sheet closes with two
    // empty lines.
    out << QString();
    return out;
}

bool Write_CANopen_EDS(const QString& FileName, const QString& File_PDO, const QString& File_SDO_Server)
{
    // Starts from fresh data on each call, which Load_SDO_Index needs because it only adds.
    TCANopenEdsData data;
    QString error;
    // The loaders only fill in error; the box is shown here. The first failure stops the run
    // before anything is written.
    if (!Load_PDO_List(File_PDO, data, error) || !Load_SDO_Index(File_SDO_Server, data, error)) {
        MessageDlg(accessText(eds::Text_CANopen_Eds_Not_Written) + QLatin1Char('\n') + error, mtError, mbOK);
        return false;
    }
    // Has to come before the lines are built, because manufacturerObject takes the first and last
    // sub-entry as the smallest and largest.
    Sort_Sub_Indexs(data);
    return eds::SaveLines(FileName, CANopen_EDS_Lines(data, eds::Now()));
}
