// The table files of the access windows are outside data. The first byte picks the file shape (SDO server,
// SDO client, PDO, byte map, diagnosis bits, Modbus TCP master, Modbus master rules, the older sdo.xml those
// rules import), the rest is the file: it either fails to parse or reads into at most the table's rows per
// group, each row holding one text per attribute; what the store step writes from those rows is well-formed
// XML 1.0, reads back to the same rows (less the characters XML cannot hold) with nothing missing and, from
// then on, to the same bytes.
// The window headers pull in the button, whose QPointer<QMenu> needs the complete menu type.
#include <QMenu>

#include "access/UDNetS_ModBusS_Set_Access.h"
#include "access/UDiagnosisModbusTCPMaster.h"
#include "access/USet_PDO_Access.h"
#include "access/USet_SDO_Client_Access.h"
#include "access/USet_SDO_Server_Access.h"
#include "access/USetAccessTCP.h"
#include "access/USetAccess.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {
bool wellFormed(const QByteArray& bytes)
{
    QXmlStreamReader r(bytes);
    while (!r.atEnd()) r.readNext();
    return !r.hasError();
}

const AccessFileShape& shape(std::uint8_t pick)
{
    static const AccessFileShape shapes[] = {fileShapeOf(sdoServerSpec()), fileShapeOf(sdoClientSpec()), fileShapeOf(pdoSpec()),
                                             fileShapeOf(byteMapSpec()), fileShapeOf(diagnosisSpec()),
                                             fileShapeOf(setAccessTcpSpec()), fileShapeOf(setAccessSpec()),
                                             setAccessImportShape()};
    return shapes[pick % std::size(shapes)];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const AccessFileShape& s = shape(data[0]);
    const AccessLoad load = loadAccessBytes(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)), s);
    if (!load.parsed) return 0;
    if (load.rows.size() != s.groups.size() || load.dropped.size() != s.groups.size()) std::abort();
    std::vector<std::vector<QStringList>> asWritten = load.rows;
    for (size_t g = 0; g < s.groups.size(); ++g) {
        if (static_cast<int>(load.rows[g].size()) > s.groups[g].rows) std::abort();
        for (QStringList& row : asWritten[g]) {
            if (row.size() != s.groups[g].attributes.size()) std::abort();
            for (QString& v : row) v = XmlText(v);
        }
    }
    TXMLDocument out;
    writeAccessFile(out, s, QStringLiteral("2.003"), load.rows);
    const QByteArray written = out.SaveToBytes();
    if (!wellFormed(written)) std::abort();
    const AccessLoad back = loadAccessBytes(written, s);
    if (!back.parsed || back.missingValues != 0 || !back.missingGroups.isEmpty() || back.rows != asWritten) std::abort();
    TXMLDocument again;
    writeAccessFile(again, s, QStringLiteral("2.003"), back.rows);
    if (again.SaveToBytes() != written) std::abort();
    return 0;
}
