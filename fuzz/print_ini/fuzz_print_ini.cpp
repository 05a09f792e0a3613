// The print settings section is outside data: any INI bytes load (missing or odd values take their
// defaults or leave the property), and the settings then written read back to the same section.
#include "controls/grid/AdvGrid_options.h"
#include "controls/grid_data/GridPrintIni.h"
#include "fuzz/common/FuzzApplication.h"
#include "platform/IniFiles.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::TMemIniFile ini = platform::TMemIniFile::FromBytes(bytes);
    TPrintSettings settings(nullptr);
    TGridPrintIni::load(settings, ini, "Print");
    platform::TMemIniFile out = platform::TMemIniFile::FromBytes(QByteArray());
    try {
        TGridPrintIni::save(settings, out, "Print");
    } catch (const std::exception&) {
        // A text with a line break cannot be an INI value: the writer refuses it.
        return 0;
    }
    TPrintSettings again(nullptr);
    TGridPrintIni::load(again, out, "Print");
    platform::TMemIniFile out2 = platform::TMemIniFile::FromBytes(QByteArray());
    TGridPrintIni::save(again, out2, "Print");
    if (out.ToBytes() != out2.ToBytes()) __builtin_trap();
    return 0;
}
