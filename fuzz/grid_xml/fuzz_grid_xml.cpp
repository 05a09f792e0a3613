// XML documents are outside data: any bytes either raise the parse error, leaving the grid as it was, or
// load without a crash, a hang or a cell above row 0; a loaded grid is written as a document that a strict
// parser accepts.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridXml.h"
#include "fuzz/common/FuzzApplication.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 256 * 1024) return 0;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TZurIrovodUdav grid;
    grid.SetSaveFixedRows(mode & 4);
    grid.SetSaveFixedCells(mode & 8);
    grid.SetCells(1, 1, "before");
    try {
        TGridXml(grid).read(bytes, mode & 1, mode & 2);
    } catch (const std::exception&) {
        if (grid.Cells(1, 1) != QStringLiteral("before")) __builtin_trap();
        return 0;
    }
    if (grid.ColCount() * static_cast<qint64>(grid.RowCount()) > 100000) return 0;
    const QByteArray out = TGridXml(grid).write(QStringLiteral("list"), QStringLiteral("rec"), nullptr, true);
    QXmlStreamReader check(out);
    while (!check.atEnd()) check.readNext();
    if (check.hasError()) __builtin_trap();
    return 0;
}
