// The grid text file and the text stream are outside data: a file's bytes are either refused, leaving the
// grid as it was, or loaded into a grid of the size line's size (the grid's own without one), and what was
// loaded is written and read back the same; a stream raises at its first bad line.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridTextFile.h"
#include "fuzz/common/FuzzApplication.h"
#include "platform/Streams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

QByteArray saved(TZurIrovodUdav& g)
{
    return TGridTextFile(g).saveFile(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        TZurIrovodUdav grid;
        grid.SetMultilineCells(true);
        grid.SetCells(1, 1, "before");
        const QByteArray before = saved(grid);
        try {
            TGridTextFile(grid).loadFile(bytes, "fuzz");
        } catch (const std::exception&) {
            if (saved(grid) != before) __builtin_trap();
            grid.SetRowCount(0);
        }
        if (grid.RowCount() > 0 && grid.RowCount() < 100000) {
            const QByteArray out = saved(grid);
            TZurIrovodUdav copy;
            copy.SetMultilineCells(true);
            TGridTextFile(copy).loadFile(out, "again");
            if (saved(copy) != out) __builtin_trap();
        }
    }
    {
        TZurIrovodUdav grid;
        grid.SetCells(1, 1, "before");
        const QByteArray before = saved(grid);
        platform::TMemoryStream s(bytes);
        try {
            grid.LoadFromStream(s);
        } catch (const std::exception&) {
            // The stream raises at its first bad line; the cells read before it stay and the grid stays whole.
            (void)saved(grid);
        }
    }
    return 0;
}
