// Whole-file reads and atomic writes of the grid's formats, the older files' code page, file progress.
#include "controls/grid_data/GridFileIO.h"

#include "controls/grid/AdvGrid.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"

#include <array>
#include <cmath>
#include <cstring>

namespace gridfiles {

namespace {

// Indexed by byte minus 0x80, so byte 0x80 takes entry 0, U+20AC. Bytes without a printable
// character, such as 0x81, stand for the control character of the same number, so every byte
// decodes to something that encodes back to it.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0 = not in the code page (ASCII is handled apart).
const std::array<unsigned char, 65536>& reverse1252()
{
    // Built on the first call by inverting decodeAnsi, so the two directions cannot drift apart
    // when the table above changes.
    static const auto table = [] {
        std::array<unsigned char, 65536> t{};
        for (int b = 0x80; b <= 0xFF; ++b) t[decodeAnsi(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return t;
    }();
    return table;
}

}  // namespace

QByteArray readFile(const QString& FileName, qint64 Limit)
{
    QByteArray bytes;
    QString why;
    if (!platform::ReadFileBytes(FileName, bytes, &why, Limit))
        throw platform::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, why).toStdString());
    return bytes;
}

void writeFile(const QString& FileName, const QByteArray& Bytes)
{
    QString why;
    if (!platform::WriteFileAtomic(FileName, Bytes, &why))
        throw platform::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, why).toStdString());
}

char16_t decodeAnsi(unsigned char Byte)
{
    return Byte >= 0x80 && Byte <= 0x9F ? kHigh1252[Byte - 0x80] : char16_t(Byte);
}

QString decodeUtf8(const char* Bytes, qsizetype Size)
{
    // Finds the first byte beyond ASCII. Reaching Size means the text is plain ASCII and each byte
    // can simply be widened below.
    qsizetype i = 0;
    while (i < Size && static_cast<unsigned char>(Bytes[i]) < 0x80) ++i;
    if (i < Size) {
        // Qt drops a leading byte-order mark; here it is a cell's own character and is kept.
        qsizetype marks = 0;
        while (Size - 3 * marks >= 3 && std::memcmp(Bytes + 3 * marks, "\xEF\xBB\xBF", 3) == 0) ++marks;
        if (marks == 0) return QString::fromUtf8(Bytes, Size);
        // The marks are put back by hand and the rest decoded without them: EF BB BF 41 gives
        // marks = 1 and the text U+FEFF, "A".
        return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(Bytes + 3 * marks, Size - 3 * marks);
    }
    QString s(Size, Qt::Uninitialized);
    QChar* d = s.data();
    for (i = 0; i < Size; ++i) d[i] = QChar(static_cast<char16_t>(Bytes[i]));
    return s;
}

unsigned char encodeAnsiChar(char16_t Char)
{
    return reverse1252()[Char];
}

bool encodeAnsi(const QString& Text, QByteArray& Out)
{
    const auto& rev = reverse1252();
    Out.resize(Text.size());
    char* out = Out.data();
    const char16_t* in = reinterpret_cast<const char16_t*>(Text.utf16());
    for (qsizetype i = 0, n = Text.size(); i < n; ++i) {
        const char16_t u = in[i];
        // ASCII must be handled before the table, which holds 0 for it and would make the text
        // look unencodable.
        if (u < 0x80) {
            out[i] = static_cast<char>(u);
            continue;
        }
        const unsigned char b = rev[u];
        // Surrogates have no entry either, so a character outside the basic plane fails the whole
        // text.
        if (b == 0) return false;
        out[i] = static_cast<char>(b);
    }
    return true;
}

int TFormatColumns::storage(std::int64_t C)
{
    const TZurIrovodUdav& g = grid_;
    if (C < 0) return -1;
    if (C < g.ColCount()) return g.RealColIndex(static_cast<int>(C));
    if (!hidden_) {
        // Collected once, when an index first passes the displayed columns, so hidden columns must
        // not change while this object is in use. With 5 stored columns and column 1 hidden,
        // ColCount is 4 and index 4 gives storage column 1.
        hidden_.emplace();
        const int total = g.TotalColCount();
        for (int k = 0; k < total && static_cast<int>(hidden_->size()) < g.NumHiddenColumns(); ++k)
            if (g.IsHiddenColumn(k)) hidden_->push_back(k);
    }
    const std::int64_t k = C - g.ColCount();
    if (k < static_cast<std::int64_t>(hidden_->size())) return (*hidden_)[static_cast<std::size_t>(k)];
    return g.TotalColCount();
}

// A range of zero or less becomes 1, which keeps the division in report() defined.
TProgress::TProgress(TZurIrovodUdav& Grid, int Range) : grid_(Grid), range_(std::max(1, Range)) {}

void TProgress::report(int Position)
{
    if (!grid_.OnFileProgress) return;
    // Exact quotient, halves to the even neighbour as the class library's Round does (a double quotient
    // can land just below or above a half).
    const qint64 num = qint64(Position) * 100, den = range_;
    qint64 q = num / den, rem = num % den;
    // Division truncates toward zero; this turns it into a floor so that the rounding below also
    // holds for negative positions.
    if (rem < 0) {
        rem += den;
        --q;
    }
    // With a range of 200, position 1 gives 0.5 and stays 0, while position 3 gives 1.5 and
    // becomes 2.
    if (2 * rem > den || (2 * rem == den && (q & 1))) ++q;
    const int p = static_cast<int>(std::clamp<qint64>(q, -32768, 32767));
    if (p == last_) return;
    // Stored before the handler runs, so a nested report of the same percentage stays silent.
    last_ = p;
    grid_.OnFileProgress(&grid_, static_cast<std::int16_t>(p));
}

}  // namespace gridfiles
