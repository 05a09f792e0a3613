// Workbook files are outside data: any bytes either open as a workbook whose sheets read within the
// worksheet's bounds, or are refused with the reader's error; nothing else may escape.
#include "controls/grid_data/GridWorkbook.h"
#include "controls/grid_data/GridXlsx.h"
#include "controls/grid_data/GridZip.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        // No file of that name exists: .xls content is refused by its library without being read.
        const auto book = gridbook::openBook(QStringLiteral("/nonexistent/fuzz.xls"), bytes);
        const int n = static_cast<int>(book->sheetNames().size());
        if (book->activeSheet() < 0 || (n > 0 && book->activeSheet() >= n)) __builtin_trap();
        for (int i = 0; i < n && i < 4; ++i) {
            try {
                const gridbook::TBookSheet s = book->readSheet(i);
                const auto u = TGridXlsx::parseUsedRange(s.address);
                if (u.firstRow < 1 || u.firstCol < 1) __builtin_trap();
                for (const auto& c : s.cells)
                    if (c.row < 1 || c.row > gridbook::MaxRows || c.col < 1 || c.col > gridbook::MaxCols) __builtin_trap();
            } catch (const gridbook::Error&) {
            } catch (const gridzip::Error&) {
            }
        }
    } catch (const gridbook::Error&) {
    } catch (const gridzip::Error&) {
    }
    return 0;
}
