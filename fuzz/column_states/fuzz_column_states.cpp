// The column-states text comes from wherever the program keeps it: any text either changes nothing (refused,
// or without "#") or gives a layout whose text restores the same layout on a grid in design order.
#include "controls/grid/AdvGrid.h"
#include "fuzz/common/FuzzApplication.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

void design(TZurIrovodUdav& g)
{
    g.SetColCount(6);
    for (int c = 0; c < 6; ++c) g.SetCells(c, 0, QString::number(c));
    g.SetColumnOrder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TZurIrovodUdav grid;
    design(grid);
    const QString before = grid.ColumnStatesToString();
    try {
        grid.StringToColumnStates(text);
    } catch (const std::exception&) {
        if (grid.ColumnStatesToString() != before) __builtin_trap();
        return 0;
    }
    if (grid.ColCount() < 1) __builtin_trap();
    const QString out = grid.ColumnStatesToString();
    TZurIrovodUdav copy;
    design(copy);
    copy.StringToColumnStates(out);
    if (copy.ColumnStatesToString() != out) __builtin_trap();
    return 0;
}
