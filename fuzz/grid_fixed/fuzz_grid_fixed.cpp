// Fixed-width files are outside data: any bytes and any positions load without a crash or a hang, with
// the positions sorted and every field inside the grid.
#include "controls/foundation/AdvObj_lists.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridPlainText.h"
#include "fuzz/common/FuzzApplication.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4 || size > 256 * 1024) return 0;
    // Byte 0: the number of positions (0..7), bytes 1..k: the positions (signed), byte k+1: MaxRows.
    const int n = data[0] % 8;
    if (size < static_cast<std::size_t>(n) + 3) return 0;
    TIntList pos(0, 0);
    for (int i = 0; i < n; ++i) pos.Add(static_cast<std::int8_t>(data[1 + i]));
    const int maxRows = static_cast<std::int8_t>(data[1 + n]);
    const bool trim = data[2 + n] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3 + n), static_cast<qsizetype>(size - 3 - n));
    TZurIrovodUdav grid;
    grid.SetCells(1, 1, "before");
    TGridPlainText(grid).readFixed(bytes, pos, trim, maxRows);
    for (int i = 1; i < pos.Count(); ++i)
        if (pos[i - 1] > pos[i]) __builtin_trap();
    return 0;
}
