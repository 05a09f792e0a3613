// The INI reader is outside data: any bytes read into sections and values, and what is written back reads
// back to the same sections, values and bytes.
#include "platform/IniFiles.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

bool sameValues(const platform::TMemIniFile& a, const platform::TMemIniFile& b)
{
    if (a.ReadSections() != b.ReadSections()) return false;
    for (const QString& s : a.ReadSections()) {
        if (a.ReadSection(s) != b.ReadSection(s)) return false;
        for (const QString& k : a.ReadSection(s))
            if (a.ReadString(s, k, QString()) != b.ReadString(s, k, QString())) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const platform::TMemIniFile ini = platform::TMemIniFile::FromBytes(bytes);
    for (const QString& s : ini.ReadSections())
        for (const QString& k : ini.ReadSection(s)) (void)ini.ReadInteger(s, k, 0);
    // Written once, the text is in our own encoding: from then on reading and writing change nothing, not
    // even a byte-order mark that is part of the text.
    const QByteArray once = ini.ToBytes();
    const platform::TMemIniFile back = platform::TMemIniFile::FromBytes(once);
    const QByteArray twice = back.ToBytes();
    if (twice != once) __builtin_trap();
    if (twice != platform::TMemIniFile::FromBytes(twice).ToBytes()) __builtin_trap();
    if (!sameValues(back, platform::TMemIniFile::FromBytes(twice))) __builtin_trap();
    // A value written with the refusals honoured reads back as written.
    platform::TMemIniFile edit = platform::TMemIniFile::FromBytes(once);
    edit.WriteInteger("Fuzz", "CP0", 7);
    if (platform::TMemIniFile::FromBytes(edit.ToBytes()).ReadInteger("Fuzz", "CP0", -1) != 7) __builtin_trap();
    return 0;
}
