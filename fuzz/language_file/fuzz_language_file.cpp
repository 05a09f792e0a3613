// Language files are outside data: any bytes must leave a table of exactly 1900 texts.
#include "app/ULanguage.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Init_Default_Texts();
    Read_Lang_Bytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (Lang_Str.Count() != Lang_Str_Count) std::abort();
    if (Lang_Str[1773] != QStringLiteral("Error Ethernet!! UDP Port must be between 0 and 65535 and different from 10000")) std::abort();
    return 0;
}
