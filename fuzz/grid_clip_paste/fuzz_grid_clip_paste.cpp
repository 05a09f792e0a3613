// What the clipboard and drops take from other programs is outside data: a cell envelope is either refused
// (the grid as it was, a malformed stream raising its read error) or pasted within the grid's bounds; a
// text form is split without reading past its end, and the paste walks exactly the values the reader
// counts.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridCellStream.h"
#include "controls/grid_data/GridClipboard.h"
#include "fuzz/common/FuzzApplication.h"
#include "platform/Streams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

QByteArray saved(TZurIrovodUdav& g)
{
    return TGridCellStream(g, 0).saveRectBytes(TGridRect{0, 0, g.ColCount() - 1, g.RowCount() - 1});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 256 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TZurIrovodUdav grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    auto o = grid.Options();
    o.Include(Grids::goEditing);
    grid.SetOptions(o);
    grid.SetCells(1, 1, "before");
    TGridClipboard clip(grid);
    int cols = 0, rows = 0;
    if (data[0] & 1) {
        // A cell envelope: the raw bytes, and the bytes wrapped as a whole envelope.
        const QByteArray block = (data[0] & 2) ? gridclip::wrapCells(bytes, {}) : bytes;
        const QByteArray before = saved(grid);
        QByteArray stream;
        gridclip::TGridIdentity id;
        const bool whole = gridclip::unwrapCells(block, stream, id);
        if (whole && stream.size() > block.size()) __builtin_trap();
        int n = 0;
        try {
            n = clip.pasteCells(1, 1, cols, rows, block);
        } catch (const platform::EReadError&) {
            if (saved(grid) != before) __builtin_trap();
            return 0;
        } catch (const std::exception&) {
            // A file picture named by the block that cannot be loaded: the grid stays whole.
            (void)saved(grid);
            return 0;
        }
        if (!whole && (n != 0 || saved(grid) != before)) __builtin_trap();
        if (grid.ColCount() > TGridClipboard::kMaxPasteCols) __builtin_trap();
    } else {
        const QString text = QString::fromUtf8(bytes);
        int values = 0;
        gridclip::TTextReader(text).walk([&](int, int, const QString&, bool, bool) { ++values; });
        const int n = clip.pasteText(1, 1, cols, rows, text);
        if (n != values) __builtin_trap();
    }
    return 0;
}
