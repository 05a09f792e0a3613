// The print settings as one section of an INI file: 45 keys (spacings, flags "Y"/"N", enumerations as
// ordinals, colours as numbers, fonts as name, size, style bits and colour, title lines with "\n" for each
// line break). A missing key reads as its default; a font's stored style bits add to its own style.
#pragma once

#include <QString>

class TPrintSettings;
namespace platform {
class TMemIniFile;
}

class TGridPrintIni {
public:
    static void save(const TPrintSettings& Settings, platform::TMemIniFile& Ini, const QString& Section);
    static void load(TPrintSettings& Settings, const platform::TMemIniFile& Ini, const QString& Section);
};
