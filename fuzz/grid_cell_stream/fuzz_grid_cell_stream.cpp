// The binary cell stream is outside data (files, the clipboard, drops): any bytes are either refused with an
// error (a malformed stream before any cell is placed; a file picture that cannot be loaded where it stands,
// the cells before it kept), or loaded; what was loaded is written and read back the same.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridCellStream.h"
#include "fuzz/common/FuzzApplication.h"
#include "platform/Streams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

// The header's ID names the writing grid: the same for every grid here, so two grids' streams compare.
QByteArray saved(TZurIrovodUdav& g)
{
    return TGridCellStream(g, 0).saveRectBytes(TGridRect{g.SaveStartCol(), g.SaveStartRow(), g.SaveEndCol(), g.SaveEndRow()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TZurIrovodUdav grid;
    grid.SetCells(1, 1, "before");
    const QByteArray before = saved(grid);
    platform::TMemoryStream s(bytes);
    try {
        grid.LoadFromBinStream(s);
    } catch (const platform::EReadError&) {
        if (s.Position() != 0 || saved(grid) != before) __builtin_trap();
        return 0;
    } catch (const std::exception&) {
        // A cell of the stream that cannot be placed: the grid stays whole and can be written.
        (void)saved(grid);
        return 0;
    }
    // Cells placed beyond the counts are not part of what is saved; what is saved reads back the same.
    const QByteArray out = saved(grid);
    TZurIrovodUdav copy;
    platform::TMemoryStream again(out);
    copy.LoadFromBinStream(again);
    if (saved(copy) != out) __builtin_trap();
    return 0;
}
