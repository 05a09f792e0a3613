// The column settings stream is outside data: any bytes are either refused with a read error, leaving the
// grid as it was, or loaded keeping one item per column; what was loaded is written and read back the same.
#include "controls/grid_edit/AdvCGrid.h"
#include "fuzz/common/FuzzApplication.h"
#include "platform/Streams.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

QByteArray saved(TAdvColumnGrid& g)
{
    platform::TMemoryStream s;
    g.SaveColumnsToStream(s);
    return s.Memory();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024) return 0;
    static TAdvColumnGrid grid;
    static TAdvColumnGrid copy;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The component reader on its own.
    {
        platform::TMemoryStream s(bytes);
        try {
            platform::ReadComponent(s);
        } catch (const platform::EReadError&) {
            if (s.Position() != 0) __builtin_trap();
        }
    }

    const QByteArray before = saved(grid);
    platform::TMemoryStream s(bytes);
    try {
        grid.LoadColumnsFromStream(s);
    } catch (const std::exception&) {
        if (s.Position() != 0 || saved(grid) != before) __builtin_trap();
        return 0;
    }
    if (grid.Columns().Count() != grid.ColCount() + grid.NumHiddenColumns()) __builtin_trap();
    const QByteArray out = saved(grid);
    platform::TMemoryStream again(out);
    copy.LoadColumnsFromStream(again);
    if (saved(copy) != out) __builtin_trap();
    return 0;
}
