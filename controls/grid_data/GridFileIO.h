// What the grid's own file formats share: reading a whole file with a size limit, writing one atomically,
// the Windows-1252 code page of the older files, and progress reported only when its percentage changes.
#pragma once

#include "platform/Types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TZurIrovodUdav;

namespace gridfiles {

// Grid files hold whole grids: a million rows of ten cells is a few hundred megabytes.
constexpr qint64 MaxGridFileBytes = qint64(1) << 30;

// The whole file; a file that is missing, unreadable or larger than Limit raises platform::EStreamError
// ("Cannot open file "<name>". <reason>").
QByteArray readFile(const QString& FileName, qint64 Limit = MaxGridFileBytes);
// Writes through the atomic-write helper; a failure raises platform::EStreamError ("Cannot create file
// "<name>". <reason>") and leaves the previous file as it was.
void writeFile(const QString& FileName, const QByteArray& Bytes);

// Windows-1252 bytes of Text; false (Out undefined) when a character has no place in that code page.
bool encodeAnsi(const QString& Text, QByteArray& Out);
// One Windows-1252 byte as a character.
char16_t decodeAnsi(unsigned char Byte);
// UTF-8 bytes as text, ASCII taken as it stands (most cell texts): the same result as QString::fromUtf8.
QString decodeUtf8(const char* Bytes, qsizetype Size);
// The Windows-1252 byte of a character from 0x80 on; 0 when the code page lacks it.
unsigned char encodeAnsiChar(char16_t Char);

// The column indexes of the grid's own formats: the displayed columns first, then the hidden ones in their
// order (older versions kept hidden columns after the displayed ones in the cell store). storage() gives
// the storage column of index C, -1 below 0, and an index past the store when the grid has no such column.
class TFormatColumns {
public:
    explicit TFormatColumns(const TZurIrovodUdav& Grid) : grid_(Grid) {}
    int storage(std::int64_t C);

private:
    const TZurIrovodUdav& grid_;
    std::optional<std::vector<int>> hidden_;
};

// OnFileProgress with round(Position / max(1, Range) * 100), fired only when that value changes; never
// runs the event loop, so nothing can re-enter the grid while it loads.
class TProgress {
public:
    TProgress(TZurIrovodUdav& Grid, int Range);
    void report(int Position);

private:
    TZurIrovodUdav& grid_;
    qint64 range_;
    int last_ = -1;
};

}  // namespace gridfiles
