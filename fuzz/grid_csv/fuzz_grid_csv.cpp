// CSV is outside data: any bytes load (or raise "File is empty") without a crash or a hang, in every reader
// mode; what a load gave is written and read back to the same cells.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridCsv.h"
#include "fuzz/common/FuzzApplication.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

QString cells(TZurIrovodUdav& g)
{
    QString out = QString::number(g.ColCount()) + u'x' + QString::number(g.RowCount());
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) out += u'|' + g.Cells(c, r);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 256 * 1024) return 0;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TZurIrovodUdav grid;
    grid.SetJavaCSV(mode & 1);
    grid.SetOemConvert(mode & 2);
    grid.SetLoadFirstRow(!(mode & 4));
    if (mode & 8) grid.SetDelimiter(u';');
    grid.SetCells(1, 1, "before");
    try {
        TGridCsv(grid).read(bytes, mode & 16, (mode & 32) ? 3 : 0);
    } catch (const std::exception&) {
        return 0;
    }
    // A load that kept no line (its only line skipped) leaves no row to write back.
    if (grid.RowCount() == 0 || grid.ColCount() * static_cast<qint64>(grid.RowCount()) > 100000) return 0;
    // Written in UTF-8 with the delimiter the load used (or ","), the cells read back the same.
    if (!(mode & 8)) grid.SetDelimiter(u',');
    const QString before = cells(grid);
    // A lone surrogate (from a UTF-16 file) has no UTF-8 form: such texts are not compared.
    if (!before.isValidUtf16()) return 0;
    const QByteArray out = TGridCsv(grid).write(true);
    TZurIrovodUdav again;
    again.SetJavaCSV(grid.JavaCSV());
    again.SetDelimiter(grid.Delimiter());
    again.SetColCount(grid.ColCount());
    again.SetRowCount(grid.RowCount());
    TGridCsv(again).read(out, false, 0);
    again.SetColCount(grid.ColCount());
    again.SetRowCount(grid.RowCount());
    if (cells(again) != before) __builtin_trap();
    return 0;
}
