// PDO_CANopen.xml and SDO_Server_CANopen.xml are outside data, read by the CANopen data sheet writer: any
// bytes, read as either file, fail with a message or give at most 30 PDOs a group of at most 255 bytes and
// objects whose sub-indexes are distinct and ordered; the sheet built from them is ASCII and lists every
// object it describes.
#include "access/UEds.h"
#include "platform/XMLDoc.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TXMLDocument doc;
    if (!doc.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) return 0;
    TCANopenEdsData d;
    QString error;
    const bool pdo = Read_PDO_List(doc, QStringLiteral("PDO_CANopen.xml"), d, error);
    if (!pdo && error.isEmpty()) std::abort();
    if (!pdo) d.Count_RPDO = d.Count_TPDO = 0;
    if (d.Count_RPDO < 0 || d.Count_RPDO > PDO_Group_Limit || d.Count_TPDO < 0 || d.Count_TPDO > PDO_Group_Limit) std::abort();
    for (int i = 0; i < d.Count_RPDO; ++i)
        if (d.PDO_List[static_cast<size_t>(i)].Dimension < 0 || d.PDO_List[static_cast<size_t>(i)].Dimension > PDO_Dimension_Limit)
            std::abort();
    error.clear();
    const bool sdo = Read_SDO_Index(doc, QStringLiteral("SDO_Server_CANopen.xml"), d, error);
    if (!sdo && error.isEmpty()) std::abort();
    Sort_Sub_Indexs(d);
    for (size_t i = 0; i < d.SDO_Index_List.size(); ++i) {
        const auto& subs = d.SDO_Index_List[i].Sub_Indexs;
        if (subs.empty() || subs.size() > 256 || Find_SDO_Index(d, d.SDO_Index_List[i].Index) != static_cast<int>(i)) std::abort();
        for (size_t k = 1; k < subs.size(); ++k)
            if (subs[k - 1].Sub >= subs[k].Sub) std::abort();
    }
    const QStringList lines = CANopen_EDS_Lines(d, QDateTime(QDate(2025, 3, 5), QTime(9, 7)));
    for (const QString& l : lines)
        for (const QChar c : l)
            if (c.unicode() < 0x20 || c.unicode() > 0x7E) std::abort();
    if (!lines.contains(QStringLiteral("SupportedObjects=%1").arg(d.SDO_Index_List.size()))) std::abort();
    return 0;
}
