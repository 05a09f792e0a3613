// The language folder's own files: English.lng written from the built-in texts, and the default flag.
#include "app/ULanguage.h"

#include "platform/FileUtils.h"

namespace {
const QChar kPilcrow(0x00B6);

void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

QByteArray English_Lang_File(QString* error)
{
    const QStringList texts = Builtin_Texts();
    QString text = QStringLiteral(
        "/#/ English: the program's built-in texts.\r\n"
        "/#/ One line a text: STR, its number, a blank, \"=\" and the text between two pilcrows, which keep its blanks.\r\n");
    for (int i = 0; i < Lang_Str_Limit && i < texts.size(); ++i) {
        const QString& t = texts[i];
        // What a line cannot carry: a line break ends it, a pilcrow ends the text, "/#/" starts a comment.
        if (t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n')) || t.contains(kPilcrow) ||
            t.contains(QLatin1String("/#/")) || t.size() > Lang_Text_Limit) {
            if (error) *error = QStringLiteral("text %1 cannot be written in a language file").arg(i);
            return {};
        }
        text += QStringLiteral("STR %1 = ").arg(i) + kPilcrow + t + kPilcrow + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray Default_Flag_Bmp()
{
    constexpr int W = 48, H = 32, Scale = 3;
    // A question mark on a light field with a dark edge: a language without a flag of its own.
    static const char* const glyph[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
    constexpr int GlyphLeft = (W - 5 * Scale) / 2, GlyphTop = (H - 7 * Scale) / 2;
    auto pixel = [&](int x, int y) -> quint32 {  // 0xRRGGBB, y from the top
        if (x == 0 || y == 0 || x == W - 1 || y == H - 1) return 0x505050;
        const int gx = (x - GlyphLeft) / Scale, gy = (y - GlyphTop) / Scale;
        if (x >= GlyphLeft && y >= GlyphTop && gx < 5 && gy < 7 && glyph[gy][gx] == '#') return 0x3C5A8C;
        return 0xE8E8E8;
    };
    constexpr int RowBytes = (W * 3 + 3) / 4 * 4;
    constexpr int ImageBytes = RowBytes * H;
    QByteArray bmp("BM");
    appendLe(bmp, 14 + 40 + ImageBytes, 4);
    appendLe(bmp, 0, 4);
    appendLe(bmp, 14 + 40, 4);
    appendLe(bmp, 40, 4);  // the information header
    appendLe(bmp, W, 4);
    appendLe(bmp, H, 4);  // rows from the bottom up
    appendLe(bmp, 1, 2);
    appendLe(bmp, 24, 2);
    appendLe(bmp, 0, 4);  // no compression
    appendLe(bmp, ImageBytes, 4);
    appendLe(bmp, 2835, 4);  // 72 dots per inch
    appendLe(bmp, 2835, 4);
    appendLe(bmp, 0, 4);
    appendLe(bmp, 0, 4);
    for (int y = H - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < W; ++x) appendLe(row, pixel(x, y), 3);  // blue, green, red
        row.append(RowBytes - row.size(), '\0');
        bmp += row;
    }
    return bmp;
}

bool Install_Language_Files(const QString& dir, QString* error)
{
    if (!platform::ForceDirectories(dir)) {
        if (error) *error = QStringLiteral("cannot make the folder %1").arg(dir);
        return false;
    }
    const QString english = platform::JoinPath(dir, QStringLiteral("English.lng"));
    if (!platform::FileExists(english)) {
        const QByteArray bytes = English_Lang_File(error);
        if (bytes.isEmpty() || !platform::WriteFileAtomic(english, bytes, error)) return false;
    }
    const QString flag = platform::JoinPath(dir, QStringLiteral("DefaultFlag.bmp"));
    if (!platform::FileExists(flag) && !platform::WriteFileAtomic(flag, Default_Flag_Bmp(), error)) return false;
    return true;
}
