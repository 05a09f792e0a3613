// The DeviceNet data sheet: its fixed lines, the icon picture and its Base64 lines.
#include "access/UDeviceNet_EDS.h"

#include "access/EdsText.h"


#include <cstdlib>

namespace {

constexpr int kIconSide = 48;
constexpr int kIconLineChars = 60;

// Indentation, text, and where present a "$" comment starting at a 1-based column.
QString line(int indent, const QString& text, int column = 0, const char* comment = nullptr)
{
    QString s = QString(indent, QLatin1Char(' ')) + text;
    if (comment) {
        // Pads so that "$" lands on the given column. "Default = 0x0001;" indented by 8 takes 25
        // characters, so column 33 gets 7 spaces. Text that already reaches the column gets no
        // padding, and the comment follows it directly.
        if (s.size() < column - 1) s += QString(column - 1 - s.size(), QLatin1Char(' '));
        s += QLatin1String(comment);
    }
    return s;
}

void putLE(QByteArray& b, int at, quint32 v, int bytes)
{
    // Lowest byte first, as icon files need on any host. The image size 9640 is 0x25A8 and is
    // stored as A8 25 00 00. The array must already reach to at + bytes.
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The picture: a rounded blue tile with a white bus line and three drops to square nodes. Pixels are
// 0xAARRGGBB; fully transparent outside the tile.
quint32 iconPixel(int x, int y)  // y from the top
{
    const int lo = 2, hi = kIconSide - 3, radius = 8;
    // Clamps the pixel to the square of corner centres, 10 to 37 on both axes, so the distance
    // test below rounds just the corners. Pixel (4,4) is 6 away on both axes: 72 exceeds 64 and it
    // is transparent. Pixel (5,5) gives 50, which is inside but above 49, so it belongs to the
    // border.
    const int cx = x < lo + radius ? lo + radius : (x > hi - radius ? hi - radius : x);
    const int cy = y < lo + radius ? lo + radius : (y > hi - radius ? hi - radius : y);
    const int dx = x - cx, dy = y - cy;
    if (x < lo || x > hi || y < lo || y > hi || dx * dx + dy * dy > radius * radius) return 0x00000000u;
    const bool edge = x == lo || x == hi || y == lo || y == hi || dx * dx + dy * dy > (radius - 1) * (radius - 1);
    if (edge) return 0xFF0B3A6Eu;
    const bool bus = y >= 14 && y <= 16 && x >= 8 && x <= 39;
    // Fills rows 17 to 26, exactly the gap between the bus and the nodes.
    const bool drop = (x == 11 || x == 12 || x == 23 || x == 24 || x == 35 || x == 36) && y > 16 && y < 27;
    // Doubling x keeps the half-pixel centres 11.5, 23.5 and 35.5 in whole numbers. The first node
    // covers x from 7 to 16, ten pixels wide and centred on its two-pixel drop.
    const bool node = y >= 27 && y <= 36 &&
                      (std::abs(2 * x - 23) <= 9 || std::abs(2 * x - 47) <= 9 || std::abs(2 * x - 71) <= 9);
    if (bus || drop || node) return 0xFFFFFFFFu;
    // A vertical shade from a light to a deep blue.
    const int t = (y - lo) * 255 / (hi - lo);
    // Integer steps from (40,130,220) towards (10,60,160). At y = 23, t is 124 and the colour is
    // (26,96,191).
    const quint32 r = static_cast<quint32>(40 - t * 30 / 255);
    const quint32 g = static_cast<quint32>(130 - t * 70 / 255);
    const quint32 b = static_cast<quint32>(220 - t * 60 / 255);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

QStringList iconLines()
{
    const QByteArray text = DeviceNet_EDS_Icon().toBase64();
    QStringList out;
    for (qsizetype at = 0; at < text.size(); at += kIconLineChars) {
        // Also true when the text ends exactly on a full line, so the semicolon closing the entry
        // is written once. The 9662 icon bytes make 12884 characters: 214 full lines and one of
        // 44.
        const bool last = at + kIconLineChars >= text.size();
        out << line(16, QLatin1Char('"') + QString::fromLatin1(text.mid(at, kIconLineChars)) + QLatin1Char('"') +
                            (last ? QStringLiteral(";") : QString()));
    }
    return out;
}

}  // namespace

QString EDS_Vendor_Code() { return QStringLiteral("1304"); }
QString EDS_Product_Code() { return QStringLiteral("40318"); }

QString EDS_Date_Text(const QDateTime& when)
{
    const QDate d = when.date();
    // Month first, zero-padded: the fifth of March begins 03-05.
    return QStringLiteral("%1-%2-%3").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.year());
}

QString EDS_Time_Text(const QDateTime& when)
{
    const QTime t = when.time();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

// Allocates the whole file zeroed, then writes fields at fixed offsets, so fields not written stay
// 0. The parts are 6 + 16 + 40 + 9216 + 384 = 9662 bytes; changing one size shifts what follows
// it.
QByteArray DeviceNet_EDS_Icon()
{
    constexpr int kPixels = kIconSide * kIconSide * 4;
    // 48 pixels need 6 bytes, but the padding makes each mask row 8.
    constexpr int kMaskRow = ((kIconSide + 31) / 32) * 4;  // 1 bit a pixel, rows padded to 4 bytes
    constexpr int kImage = 40 + kPixels + kMaskRow * kIconSide;
    QByteArray b(6 + 16 + kImage, '\0');
    // Icon header: reserved, type 1 (icon), one image.
    putLE(b, 2, 1, 2);
    putLE(b, 4, 1, 2);
    // Directory entry: 48 x 48, no palette, 1 plane, 32 bits, size and offset of the image.
    b[6] = static_cast<char>(kIconSide);
    b[7] = static_cast<char>(kIconSide);
    putLE(b, 10, 1, 2);
    putLE(b, 12, 32, 2);
    putLE(b, 14, kImage, 4);
    // The image starts right after the 6-byte header and the 16-byte directory entry, so this must
    // equal h below.
    putLE(b, 18, 22, 4);
    // Bitmap information header: the height counts picture and mask.
    const int h = 22;
    putLE(b, h, 40, 4);
    putLE(b, h + 4, kIconSide, 4);
    // 96, because the mask is stacked on the picture as if it were 48 more rows.
    putLE(b, h + 8, 2 * kIconSide, 4);
    putLE(b, h + 12, 1, 2);
    putLE(b, h + 14, 32, 2);
    putLE(b, h + 20, kPixels + kMaskRow * kIconSide, 4);
    const int pixels = h + 40;
    const int mask = pixels + kPixels;
    for (int row = 0; row < kIconSide; ++row) {  // bottom row first
        // Row 0 of the file takes y = 47, turning iconPixel's top-down picture into bottom-up
        // storage.
        const int y = kIconSide - 1 - row;
        for (int x = 0; x < kIconSide; ++x) {
            const quint32 p = iconPixel(x, y);
            putLE(b, pixels + (row * kIconSide + x) * 4, p, 4);  // stored B, G, R, A
            // A set mask bit marks a transparent pixel. Eight pixels share a byte, leftmost in the
            // highest bit, hence the OR with what is there: x = 10 sets 0x20 in byte 1 of its row.
            if ((p >> 24) == 0) b[mask + row * kMaskRow + x / 8] = static_cast<char>(b[mask + row * kMaskRow + x / 8] | (0x80 >> (x % 8)));
        }
    }
    return b;
}

// Builds the sheet top to bottom; apart from ModDate and ModTime the text is fixed, so the same
// moment gives the same lines. Empty strings become blank lines between the sections.
QStringList DeviceNet_EDS_Lines(const QDateTime& when)
{
    QStringList out;
    out << line(0, QStringLiteral("[File]")) << line(8, QStringLiteral("DescText = \"Kestrolab DeviceNet Slave\";"))
        << line(8, QStringLiteral("CreateDate = 10-23-2017;")) << line(8, QStringLiteral("CreateTime = 00:00:00;"))
        << line(8, QStringLiteral("ModDate = ") + EDS_Date_Text(when) + QLatin1Char(';'))
        << line(8, QStringLiteral("ModTime = ") + EDS_Time_Text(when) + QLatin1Char(';'))
        << line(8, QStringLiteral("Revision = 1.0;")) << QString() << QString();
    out << line(0, QStringLiteral("[Device]")) << line(8, QStringLiteral("VendCode = ") + EDS_Vendor_Code() + QLatin1Char(';'))
        << line(8, QStringLiteral("VendName = \"Kestro\";")) << line(8, QStringLiteral("ProdType = 12;"))
        << line(8, QStringLiteral("ProdTypeStr = \"Communications Adapter\";"))
        << line(8, QStringLiteral("ProdCode = ") + EDS_Product_Code() + QLatin1Char(';'))
        << line(8, QStringLiteral("MajRev = 2;")) << line(8, QStringLiteral("MinRev = 5;"))
        << line(8, QStringLiteral("ProdName = \"Kestro_Slave\";")) << line(8, QStringLiteral("Icon = \"Kestro.ico\";"))
        << line(8, QStringLiteral("IconContents ="));
    // Continues the "IconContents =" entry opened just above; its last line brings the closing
    // semicolon, so nothing may come between.
    out << iconLines();
    out << line(8, QStringLiteral("DNetQC =")) << line(16, QStringLiteral("0x0001,")) << line(16, QStringLiteral(";"))
        << QString() << QString();
    out << line(0, QStringLiteral("[IO_Info]"))
        << line(8, QStringLiteral("Default = 0x0001;"), 33, "$ Default IO Connection = Poll") << QString()
        << line(8, QStringLiteral("PollInfo ="))
        << line(16, QStringLiteral("0x0001,"), 33, "$ Compatible IO type mask = Poll")
        << line(16, QStringLiteral("1,"), 33, "$ Input1") << line(16, QStringLiteral("1;"), 33, "$ Output1") << QString();
    // Appends one connection entry to out. The description carries the closing semicolon and must
    // stay last. Path size 6 counts the hex bytes of the path, so a path of another length needs
    // another number there.
    const auto connection = [&](const char* name, const char* verb, const char* path, const char* instance,
                                const char* description) {
        out << line(8, QLatin1String(name) + QStringLiteral(" =")) << line(16, QStringLiteral("1,"), 41, "$ 1 byte")
            << line(16, QStringLiteral("0,"), 41, "$ All bits are significant")
            << line(16, QStringLiteral("0x0001,"), 41, "$ Compatible IO type mask = Poll")
            << line(16, QStringLiteral("\"%1\",").arg(QLatin1String(verb)), 41, "$ Name")
            << line(16, QStringLiteral("6,"), 41, "$ Path size")
            << line(16, QStringLiteral("\"%1\",").arg(QLatin1String(path)), 41, instance)
            << line(16, QStringLiteral("\"%1\";").arg(QLatin1String(description)));
    };
    // The fourth path byte is the instance in hex: 64 is 100 here, and 96 is 150 for Output1. The
    // path and its comment must change together.
    connection("Input1", "Produce", "20 04 24 64 30 03", "$ Assembly object, Inst 100, Attr 3", "Data produced by the Kestro");
    out << QString();
    connection("Output1", "Consume", "20 04 24 96 30 03", "$ Assembly object, Inst 150, Attr 3", "Data consumed by the Kestro");
    out << QString() << QString();
    out << line(0, QStringLiteral("[ParamClass]"))
        << line(8, QStringLiteral("MaxInst = 0;"), 41, "$ Max Instances - total # configuration parameters")
        << line(8, QStringLiteral("Descriptor = 0x0000;"), 41, "$ Parameter Class Descriptor - No parameters")
        << line(8, QStringLiteral("CfgAssembly = 0;"), 41, "$ The config assembly is not supported.") << QString();
    return out;
}

// The clock is read once, so date and time in the sheet belong to the same moment, even around
// midnight.
bool Write_DeviceNet_EDS(const QString& FileName) { return eds::SaveLines(FileName, DeviceNet_EDS_Lines(eds::Now())); }
