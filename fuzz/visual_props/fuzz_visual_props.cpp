// The visual settings file is outside data: any bytes either refuse the whole file (nothing changes) or are
// applied; what a grid then writes reads back onto another grid to the same file.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridVisualProps.h"
#include "fuzz/common/FuzzApplication.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TZurIrovodUdav grid;
    grid.SetLook(glCustom);
    const QByteArray before = TGridVisualProps(grid).save();
    try {
        TGridVisualProps(grid).load(bytes);
    } catch (const std::exception&) {
        if (TGridVisualProps(grid).save() != before) __builtin_trap();
        return 0;
    }
    const QByteArray out = TGridVisualProps(grid).save();
    TZurIrovodUdav copy;
    copy.SetLook(grid.Look());
    TGridVisualProps(copy).load(out);
    if (TGridVisualProps(copy).save() != out) __builtin_trap();
    return 0;
}
