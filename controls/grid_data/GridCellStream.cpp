// The binary cell stream: writer, and a reader that checks the whole stream before it places any cell.
#include "controls/grid_data/GridCellStream.h"

#include "controls/foundation/AdvErrors.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridFileIO.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/ClassErrors_grid.h"
#include "platform/GridCellText.h"
#include "platform/Streams.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// These numbers are stored in the stream as the first byte of each object, so existing values must
// keep their order and new kinds go at the end. Counting from 1 leaves 0 free for "no payload".
enum Kind : std::uint8_t { kGrid = 1, kCell, kProps, kGraphic, kBitmap, kIcon, kPicture, kFilePicture, kStrings };
// The first bytes of the header's body; readHeader compares them one by one and rejects the stream
// at the first difference.
constexpr char kMagic[4] = {'Z', 'G', 'C', '1'};
// kind, length, Col, Row, text length, HasProp: the least a cell group takes.
constexpr qint64 kMinCellBytes = 1 + 4 + 4 + 4 + 4 + 1;
// The upper bound for each entry of the header's two size lists; sizeList rejects anything above
// it.
constexpr int kMaxSize = 65535;  // widths and heights in pixels

// The payload a graphic kind carries, or 0.
Kind payloadOf(TCellType t)
{
    // Writer and reader both derive the payload from the cell type through this switch, so no
    // separate flag is stored. Changing a case changes the format: streams already written would
    // no longer match.
    switch (t) {
    case ctBitmap:
    case ctBitButton: return kBitmap;
    case ctIcon: return kIcon;
    case ctRadio:
    case ctImages: return kStrings;
    case ctPicture: return kPicture;
    case ctFilePicture: return kFilePicture;
    default: return Kind(0);
    }
}

// ---- Writing --------------------------------------------------------------------------------------------

class Writer {
public:
    QByteArray out;

    // Room for k more bytes, growing by doubling (a stream of millions of small writes).
    char* room(qsizetype k)
    {
        // The returned pointer holds only until the next call, since growing may move the buffer.
        // With a full capacity of 4100 and k = 1, the reserve asks for max(8200, 8197) = 8200
        // bytes.
        const qsizetype at = out.size();
        if (at + k > out.capacity()) out.reserve(std::max(2 * out.capacity(), at + k + 4096));
        out.resize(at + k);
        return out.data() + at;
    }
    void u8(unsigned v) { *room(1) = static_cast<char>(v & 0xFF); }
    void u32(std::uint32_t v)
    {
        // Low byte first, regardless of the machine: 0x01020304 is stored as 04 03 02 01.
        // Cursor::u32 depends on this order.
        char* b = room(4);
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // The bit pattern is stored, low half first, so the value returns exactly, without any
    // rounding through text.
    void f64(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    // A 4-byte length, then the content; an empty block is just four zero bytes.
    void bytes(const QByteArray& b)
    {
        u32(static_cast<std::uint32_t>(b.size()));
        if (!b.isEmpty()) std::memcpy(room(b.size()), b.constData(), static_cast<std::size_t>(b.size()));
    }
    void text(const QString& s)
    {
        // Most texts are ASCII: their UTF-8 is their characters, written without a temporary.
        const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n && p[i] < 0x80) ++i;
        // One character at or above 0x80 sends the whole text through the UTF-8 conversion. Both
        // ways give the same layout, a byte length followed by UTF-8: "Ab" becomes 02 00 00 00 41
        // 62.
        if (i < n) return bytes(s.toUtf8());
        u32(static_cast<std::uint32_t>(n));
        char* d = room(n);
        for (i = 0; i < n; ++i) d[i] = static_cast<char>(p[i]);
    }
    // Starts an object; end() fills in its length.
    qsizetype begin(Kind k)
    {
        // The result is the offset of the length field, not a pointer, because later writes may
        // move the buffer. Each begin needs its end, or the length stays 0 and the reader rejects
        // the object.
        u8(k);
        const qsizetype at = out.size();
        u32(0);
        return at;
    }
    void end(qsizetype at)
    {
        // The length covers the body alone. For an object at the start of the buffer, at is 1;
        // with a 6-byte body the size is 11, and 11 - 1 - 4 gives 6.
        const auto n = static_cast<std::uint32_t>(out.size() - at - 4);
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    }
};

// A missing or empty bitmap yields no bytes at all, which decodePng accepts as "no image" instead
// of reporting an error.
QByteArray pngOf(const TBitmap* b)
{
    if (!b || b->Empty()) return {};
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    b->Image().save(&buf, "PNG");
    return png;
}

// Kind is the cell's graphic kind as the grid answers it (a descendant may answer per column): no graphic
// for ctEmpty; a picture or list the application lent to the cell is not written.
bool hasGraphicToWrite(TCellType Kind, const TCellGraphic* g)
{
    if (!g || Kind == ctEmpty) return false;
    // Kinds with a payload are written only if the cell created its object; kinds without one have
    // nothing borrowed and are always written.
    return payloadOf(Kind) ? g->CellCreated() : true;
}


// ---- Reading --------------------------------------------------------------------------------------------

class Cursor {
public:
    // The cursor keeps a pointer into b and owns nothing, so the array must outlive it. base is
    // the stream position of the first byte and serves only the error text: with base 100 and
    // position 20, the message names byte 120.
    Cursor(const QByteArray& b, qint64 base) : p_(reinterpret_cast<const unsigned char*>(b.constData())), n_(b.size()), base_(base) {}

    [[noreturn]] void fail(const QString& what) const
    {
        throw platform::EReadError(QStringLiteral("Invalid grid cell stream at byte %1: %2").arg(base_ + pos_).arg(what).toStdString());
    }
    qint64 left() const { return n_ - pos_; }
    qint64 pos() const { return pos_; }
    // Each read calls this before it touches memory. The 64-bit k keeps a 32-bit length from
    // turning negative and slipping through the comparison.
    void need(qint64 k, const char* what) const
    {
        if (k > left()) fail(QStringLiteral("%1 cut short").arg(QLatin1String(what)));
    }
    unsigned u8(const char* what)
    {
        need(1, what);
        // The position moves only after the check, so a failure reports the byte where the missing
        // value should have begun.
        return p_[pos_++];
    }
    std::uint32_t u32(const char* what)
    {
        need(4, what);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(p_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    std::int32_t i32(const char* what) { return static_cast<std::int32_t>(u32(what)); }
    double f64(const char* what)
    {
        // Two separate statements fix the order of the reads; inside one expression the compiler
        // could take the high half first.
        const std::uint64_t lo = u32(what);
        const std::uint64_t hi = u32(what);
        const std::uint64_t bits = lo | (hi << 32);
        double v = 0;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    bool flag(const char* what)
    {
        const unsigned v = u8(what);
        // Only 0 and 1 pass; a 2 is a sign that the stream is damaged or the walk is out of step.
        if (v > 1) fail(QStringLiteral("%1 is not a Boolean").arg(QLatin1String(what)));
        return v == 1;
    }
    // count is one more than the highest valid value, so enumeration(3, ...) accepts 0 to 2.
    // Callers cast the result straight to an enum and rely on this check.
    unsigned enumeration(unsigned count, const char* what)
    {
        const unsigned v = u8(what);
        if (v >= count) fail(QStringLiteral("%1 %2 out of range").arg(QLatin1String(what)).arg(v));
        return v;
    }
    // A byte block; Make false only steps over it.
    QByteArray bytes(bool Make, const char* what)
    {
        const std::uint32_t k = u32(what);
        // The length is tested against the remaining bytes before anything is allocated, so a
        // false length cannot demand a huge buffer.
        need(k, what);
        QByteArray b = Make ? QByteArray(reinterpret_cast<const char*>(p_ + pos_), k) : QByteArray();
        pos_ += k;
        return b;
    }
    QString text(bool Make, const char* what)
    {
        const std::uint32_t k = u32(what);
        need(k, what);
        // The checking pass verifies only that the text fits and skips the cost of decoding it.
        QString s = Make ? gridfiles::decodeUtf8(reinterpret_cast<const char*>(p_ + pos_), k) : QString();
        pos_ += k;
        return s;
    }
    // The same text into Buf. A short ASCII text (most cells) reuses Buf's characters, so a load does not
    // allocate a string per cell only for the store to copy it into its own short form.
    void textInto(QString& Buf, const char* what)
    {
        const std::uint32_t k = u32(what);
        need(k, what);
        const unsigned char* b = p_ + pos_;
        pos_ += k;
        std::uint32_t i = 0;
        // A longer text is not scanned: i stays 0, which is below k, and the test that follows
        // sends it to the general decoder.
        if (k <= TCellText::InlineMax)
            while (i < k && b[i] < 0x80) ++i;
        if (k == 0 || i < k) {
            Buf = gridfiles::decodeUtf8(reinterpret_cast<const char*>(b), k);
            return;
        }
        // Reached only with 1 to InlineMax bytes, all ASCII, so one byte becomes exactly one
        // character.
        Buf.resize(k);
        char16_t* d = reinterpret_cast<char16_t*>(Buf.data());
        for (i = 0; i < k; ++i) d[i] = b[i];
    }
    // No bounds check is made: Pos has to come from pos() of a cursor over the same bytes.
    void skipTo(qint64 Pos) { pos_ = Pos; }
    // An object header of the expected kind; returns where its body must end.
    qint64 object(Kind expected, const char* what)
    {
        // The body must lie within the buffer, but the reads inside it are limited by the buffer
        // and not by this object. The caller therefore has to pass the returned end to close().
        const unsigned k = u8(what);
        if (k != expected) fail(QStringLiteral("%1 expected, object kind %2 found").arg(QLatin1String(what)).arg(k));
        const std::uint32_t len = u32(what);
        need(len, what);
        return pos_ + len;
    }
    void close(qint64 end, const char* what)
    {
        // Unequal positions mean that the fields and the stored length disagree. A body that read
        // past its end fails here too, not only one with bytes left over.
        if (pos_ != end) fail(QStringLiteral("%1 has %2 bytes it does not use").arg(QLatin1String(what)).arg(end - pos_));
    }

private:
    const unsigned char* p_;
    qint64 n_;
    qint64 base_;
    qint64 pos_ = 0;
};

// Bitmap and icon payloads are PNG; bytes that do not decode make the stream malformed.
QImage decodePng(Cursor& c, const QByteArray& png)
{
    // The counterpart of pngOf: no bytes stand for a cell whose image was missing or empty.
    if (png.isEmpty()) return {};
    QImage img = QImage::fromData(png, "PNG");
    if (img.isNull()) c.fail(QStringLiteral("image does not decode"));
    return img;
}

// The header's "," joined numbers: exactly Count of them, each 0..kMaxSize.
std::vector<int> sizeList(Cursor& c, const QString& text, int count, const char* what)
{
    std::vector<int> out;
    // An empty text would otherwise count as one part and fail against a count of 0.
    if (count == 0 && text.isEmpty()) return out;
    // The comparison comes before the reserve and the parsing: "20,30,40" has two commas, so three
    // parts, and passes only for a count of 3.
    const qsizetype parts = text.count(u',') + 1;
    if (parts != count) c.fail(QStringLiteral("%1 lists %2 values for %3").arg(QLatin1String(what)).arg(parts).arg(count));
    out.reserve(static_cast<std::size_t>(parts));
    // A million row heights: walked in place, plain digits read directly, anything else as toInt reads it.
    const QStringView all(text);
    for (qsizetype from = 0;;) {
        qsizetype to = all.indexOf(u',', from);
        if (to < 0) to = all.size();
        const QStringView p = all.sliced(from, to - from);
        // Five digits are enough for 65535 and keep v below 100000, so the sum cannot overflow an
        // int.
        bool ok = p.size() >= 1 && p.size() <= 5;
        int v = 0;
        for (qsizetype i = 0; ok && i < p.size(); ++i) {
            ok = p[i] >= u'0' && p[i] <= u'9';
            v = 10 * v + (p[i].unicode() - u'0');
        }
        // Forms such as "+20" or "000020" get a second chance through toInt; an empty part, as
        // after a trailing comma, fails there.
        if (!ok) v = p.toInt(&ok);
        // The range is tested after both ways of parsing: "70000" passes the digit loop and "-5"
        // passes toInt, and both are refused here.
        if (!ok || v < 0 || v > kMaxSize) c.fail(QStringLiteral("%1 value \"%2\" is not a size").arg(QLatin1String(what), p.toString()));
        out.push_back(v);
        // The end is recognised by to, not by from, so that the part after a last comma is still
        // examined.
        if (to == all.size()) break;
        from = to + 1;
    }
    return out;
}

// Once readHeader returns, widths has exactly cols entries and heights exactly rows; the full-grid
// load indexes them on that basis.
struct Header {
    int cols = 0;
    int rows = 0;
    std::vector<int> widths;
    std::vector<int> heights;
    bool fullGrid = false;
};

Header readHeader(Cursor& c)
{
    // Order matters from here on: the fields must be read exactly as saveRectBytes writes them.
    const qint64 end = c.object(kGrid, "grid header");
    c.need(4, "signature");
    for (char m : kMagic)
        if (static_cast<char>(c.u8("signature")) != m) c.fail(QStringLiteral("not a grid cell stream"));
    Header h;
    h.cols = c.i32("ColCount");
    h.rows = c.i32("RowCount");
    // A rectangle written with its right or bottom before its left or top holds no cells.
    h.cols = std::max(h.cols, 0);
    // Raising to 0 comes before the list checks, so a count of -2 fits the empty list that the
    // writer produced for it.
    h.rows = std::max(h.rows, 0);
    if (h.cols > TStringGrid::MaxStorageColCount || h.rows > TStringGrid::MaxRowCount)
        c.fail(QStringLiteral("size %1 x %2 out of range").arg(h.cols).arg(h.rows));
    const QString widths = c.text(true, "ColWidths");
    const QString heights = c.text(true, "RowHeights");
    h.fullGrid = c.flag("FullGrid");
    // The id is part of the format and must be stepped over, but its value is not used by the
    // load.
    c.i32("ID");
    c.close(end, "grid header");
    h.widths = sizeList(c, widths, h.cols, "ColWidths");
    h.heights = sizeList(c, heights, h.rows, "RowHeights");
    // Without this, a full-grid load would clear the target and set its counts to zero.
    if (h.fullGrid && (h.cols < 1 || h.rows < 1)) c.fail(QStringLiteral("full grid without cells"));
    // Every cell of the rectangle is written: a size the rest of the stream cannot hold is a lie.
    if (qint64(h.cols) * h.rows > c.left() / kMinCellBytes)
        c.fail(QStringLiteral("size %1 x %2 larger than the stream holds").arg(h.cols).arg(h.rows));
    // A cell takes at least 18 bytes, so a 100 by 100 rectangle gets this far only if 180000 bytes
    // or more follow the header. That bounds the loops of both passes.
    return h;
}

// Holds one property record between reading and applying, so the record has been read to its end
// before a cell changes. A span of -1 or 0 adds no further cells; a span of 1 means one more
// column or row.
struct Props {
    bool isBase = true;
    int spanX = -1, spanY = -1;
    TAlignment alignment = taLeftJustify;
    TColor borderColor = 0;
    int borderWidth = 0;
    TColor brushColor = 0, brushColorTo = 0;
    TBrushStyle brushStyle = bsSolid;
    TColor fontColor = 0;
    QString fontName;
    int fontSize = 0;
    TFontStyles fontStyle;
    TEditorType editor = edNormal;
    TCellGradientDirection gradient = GradientVertical;
    bool readOnly = false;
    TVAlignment vAlignment = vtaTop;
    bool wordWrap = true;
    int nodeLevel = 0;
    bool hasGraphic = false;
};

// make affects only the font name, which is decoded or skipped; the other fields are read and
// checked alike in both passes.
Props readProps(Cursor& c, bool make)
{
    const qint64 end = c.object(kProps, "cell properties");
    Props p;
    p.isBase = c.flag("IsBaseCell");
    p.spanX = c.i32("CellSpanX");
    p.spanY = c.i32("CellSpanY");
    // The upper bounds are exclusive because the load merges span + 1 cells, which thus stays
    // within the grid's limits.
    if (p.spanX < -1 || p.spanY < -1 || p.spanX >= TStringGrid::MaxStorageColCount || p.spanY >= TStringGrid::MaxRowCount)
        c.fail(QStringLiteral("cell span out of range"));
    p.alignment = static_cast<TAlignment>(c.enumeration(3, "Alignment"));
    p.borderColor = c.u32("BorderColor");
    p.borderWidth = c.i32("BorderWidth");
    p.brushColor = c.u32("BrushColor");
    p.brushColorTo = c.u32("BrushColorTo");
    // The count is derived from the last enumerator used, so a style added after bsDiagCross would
    // be rejected until this line is changed.
    p.brushStyle = static_cast<TBrushStyle>(c.enumeration(bsDiagCross + 1, "BrushStyle"));
    p.fontColor = c.u32("FontColor");
    p.fontName = c.text(make, "FontName");
    p.fontSize = c.i32("FontSize");
    // Only the low four bits are kept; higher ones are dropped silently, unlike an out-of-range
    // enumeration, which fails.
    p.fontStyle = TFontStyles::FromBits(c.u8("FontStyle") & 0x0F);
    p.editor = static_cast<TEditorType>(c.enumeration(edMaskEditBtn + 1, "Editor"));
    p.gradient = static_cast<TCellGradientDirection>(c.enumeration(2, "GradientDirection"));
    p.readOnly = c.flag("ReadOnly");
    p.vAlignment = static_cast<TVAlignment>(c.enumeration(3, "VAlignment"));
    p.wordWrap = c.flag("WordWrap");
    p.nodeLevel = c.i32("NodeLevel");
    p.hasGraphic = c.flag("HasGraphic");
    c.close(end, "cell properties");
    return p;
}

// Reads a graphic and its payload; with Make the graphic is built (owning its payload), else only checked.
std::unique_ptr<TCellGraphic> readGraphic(Cursor& c, bool make, int col, int row)
{
    qint64 end = c.object(kGraphic, "cell graphic");
    // In the checking pass g stays null, so each use of it below must stand behind a test.
    auto g = make ? std::make_unique<TCellGraphic>() : nullptr;
    // The fields go into locals first, and the graphic is filled only after close() has accepted
    // the record.
    const auto type = static_cast<TCellType>(c.enumeration(ctExpand + 1, "CellType"));
    const auto va = static_cast<TCellVAlign>(c.enumeration(vaFull + 1, "CellVAlign"));
    const auto ha = static_cast<TCellHAlign>(c.enumeration(haFull + 1, "CellHAlign"));
    const int index = c.i32("CellIndex");
    const bool transparent = c.flag("CellTransparent");
    const bool created = c.flag("CellCreated");
    const bool boolean = c.flag("CellBoolean");
    const auto state = static_cast<TCheckBoxState>(c.enumeration(cbGrayed + 1, "CellCheckBoxState"));
    const int angle = c.i32("CellAngle");
    const double value = c.f64("CellValue");
    const int errFrom = c.i32("CellErrFrom");
    const int errLen = c.i32("CellErrLen");
    const QString text = c.text(make, "CellText");
    c.close(end, "cell graphic");
    if (g) {
        g->SetCellType(type);
        g->SetCellVAlign(va);
        g->SetCellHAlign(ha);
        g->SetCellIndex(index);
        g->SetCellTransparent(transparent);
        g->SetCellBoolean(boolean);
        g->SetCellCheckBoxState(state);
        g->SetCellAngle(angle);
        g->SetCellValue(value);
        g->SetCellErrFrom(errFrom);
        g->SetCellErrLen(errLen);
        g->SetCellText(text);
    }
    // Whether a payload follows is decided by the stored type alone; it comes as a separate object
    // after the graphic's record.
    const Kind payload = payloadOf(type);
    if (payload) {
        // Reading the header with the expected kind rejects a payload that does not belong to the
        // type, such as a string list behind a bitmap.
        end = c.object(payload, "graphic payload");
        switch (payload) {
        case kBitmap:
        case kIcon: {
            // The image is decoded even when nothing is built, because the first pass has to find
            // a broken one before the grid is changed.
            const QImage img = decodePng(c, c.bytes(true, "image"));
            if (g) {
                if (payload == kBitmap) {
                    // A null image still gives the cell a bitmap object, just one with nothing
                    // loaded into it.
                    auto b = std::make_unique<TBitmap>();
                    if (!img.isNull()) b->LoadFromImage(img);
                    g->GiveCellBitmap(std::move(b));
                } else {
                    auto i = std::make_unique<TIcon>();
                    if (!img.isNull()) i->LoadFromImage(img);
                    g->GiveCellIcon(std::move(i));
                }
            }
            break;
        }
        case kPicture: {
            const QByteArray data = c.bytes(true, "picture");
            // The picture too is loaded in the checking pass and then discarded, since only
            // loading it shows whether its bytes can be read.
            auto pic = std::make_unique<TPicture>();
            if (!data.isEmpty()) {
                QBuffer buf;
                buf.setData(data);
                buf.open(QIODevice::ReadOnly);
                try {
                    pic->LoadFromStream(&buf);
                } catch (const platform::Exception&) {
                    // The library's exception is replaced by the stream's own error, so the caller
                    // learns the byte position.
                    c.fail(QStringLiteral("picture does not decode"));
                }
            }
            if (g) g->GiveCellBitmap(std::move(pic));
            break;
        }
        case kFilePicture: {
            // The checking pass skips over the name and opens no file; the file is first touched
            // when the graphic is built.
            const QString name = c.text(make, "file name");
            if (g) {
                // The size comes from the file; a file that cannot be loaded raises. A picture written
                // without a name comes back without one, opening no file.
                auto fp = std::make_unique<TFilePicture>();
                if (name.isEmpty()) fp->SetFilenameOnly(name);
                else fp->SetFilename(name);
                g->GiveCellBitmap(std::move(fp));
            }
            break;
        }
        case kStrings: {
            // Every text takes at least its 4-byte length.
            const std::uint32_t count = c.u32("list count");
            // The product is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32
            // bits and pass. The test bounds the loop before it starts.
            if (qint64(count) * 4 > c.left()) c.fail(QStringLiteral("list count %1 too large").arg(count));
            QStringList items;
            for (std::uint32_t i = 0; i < count; ++i) {
                const QString s = c.text(true, "list item");
                if (type == ctImages) {
                    bool ok = false;
                    // Image indexes are verified as the items are read, in either pass, so the
                    // conversion further down can ignore errors.
                    s.toInt(&ok);
                    if (!ok) c.fail(QStringLiteral("image index \"%1\" is not an integer").arg(s));
                }
                if (make) items << s;
            }
            if (g) {
                if (type == ctImages) {
                    // This list is built with the target cell's column and row, which is why they
                    // are passed down to this function; the checking pass hands in 0, 0 and never
                    // gets here.
                    auto list = std::make_unique<TIntList>(col, row);
                    for (const QString& s : items) list->Add(s.toInt());
                    g->GiveCellBitmap(std::move(list));
                } else {
                    auto list = std::make_unique<TStringList>();
                    for (const QString& s : items) list->Add(s);
                    g->GiveCellBitmap(std::move(list));
                }
            }
            break;
        }
        default: break;
        }
        c.close(end, "graphic payload");
    }
    // Set after the payload has been given, so the stream's value stands whatever the giving did
    // to the flag.
    if (g) g->SetCellCreated(created);
    return g;
}

// The base-cell flag and the spans are left out on purpose: the caller gathers them and merges
// once the cells are placed.
void applyProps(TCellProperties& t, const Props& p)
{
    t.SetAlignment(p.alignment);
    t.SetBorderColor(p.borderColor);
    t.SetBorderWidth(p.borderWidth);
    t.SetBrushColor(p.brushColor);
    t.SetBrushColorTo(p.brushColorTo);
    t.SetBrushStyle(p.brushStyle);
    t.SetFontColor(p.fontColor);
    // An empty font name names no font: the receiving cell keeps its own.
    if (!p.fontName.isEmpty()) t.SetFontName(p.fontName);
    t.SetFontSize(p.fontSize);
    t.SetFontStyle(p.fontStyle);
    t.SetEditor(p.editor);
    t.SetGradientDirection(p.gradient);
    t.SetReadOnly(p.readOnly);
    t.SetVAlignment(p.vAlignment);
    t.SetWordWrap(p.wordWrap);
    t.SetNodeLevel(p.nodeLevel);
}

// A merge put off until the end of the load, in target coordinates. Here the spans count all cells
// covered, so an unmerged direction is 1, not 0.
struct Merge {
    int col, row, spanX, spanY;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Writer

void TGridCellStream::saveRect(const TGridRect& Rect, platform::TStream& Stream)
{
    // The bytes are complete before the first write, so an exception during the export leaves
    // nothing half-written in the stream.
    Stream.Write(saveRectBytes(Rect));
}

// Writes the header, then the cells row by row. A cell is followed by its properties, graphic and
// payload where it has them; both passes of loadAtPoint repeat this sequence, so a field added or
// moved here must change there as well.
QByteArray TGridCellStream::saveRectBytes(const TGridRect& Rect)
{
    TZurIrovodUdav& g = grid_;
    Writer w;
    QStringList widths, heights;
    // Columns past the grid's count get the default width, so the list always has one entry for
    // each column, as sizeList demands.
    for (int c = Rect.Left; c <= Rect.Right; ++c) widths << QString::number(c < g.ColCount() ? g.ColWidths(c) : g.DefaultColWidth());
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) heights << QString::number(r < g.RowCount() ? g.RowHeights(r) : g.DefaultRowHeight());
    const int cols = Rect.Right - Rect.Left + 1;
    const int rows = Rect.Bottom - Rect.Top + 1;
    // In a grid of 10 rows and 5 columns with one fixed row and one fixed column, and
    // SaveFixedCells off, a rectangle of 9 by 4 counts as full. Only the sizes are compared, not
    // where the rectangle lies.
    const bool full = g.SaveFixedCells() ? g.RowCount() == rows && g.ColCount() == cols
                                         : g.RowCount() - g.FixedRows() == rows && g.ColCount() - g.FixedCols() == cols;
    qsizetype at = w.begin(kGrid);
    std::memcpy(w.room(4), kMagic, 4);
    w.i32(cols);
    w.i32(rows);
    w.text(widths.join(u','));
    w.text(heights.join(u','));
    w.u8(full);
    w.i32(id_);
    w.end(at);

    // Listeners get the top row first, then each row before its cells are read, and finally
    // esExportDone with -1 as the row.
    g.ExportNotification(esExportStart, Rect.Top);
    gridfiles::TProgress progress(g, Rect.Bottom - Rect.Top);
    gridfiles::TFormatColumns columns(g);
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        g.ExportNotification(esExportNextRow, r);
        for (int c = Rect.Left; c <= Rect.Right; ++c) {
            // Contents are fetched by the storage column, but the record carries c, so positions
            // in the stream follow the columns of the rectangle.
            const int real = columns.storage(c);
            const QString text = g.GetCellEx(real, r);
            const bool hasProp = g.HasCellProperties(real, r);
            at = w.begin(kCell);
            w.i32(c);
            w.i32(r);
            w.text(text);
            w.u8(hasProp);
            w.end(at);
            // The next record is then the next cell: a reader learns from HasProp alone that no
            // properties follow.
            if (!hasProp) continue;
            const TCellProperties* p = g.GetGridObject(real, r);
            TCellGraphic* graphic = asCellGraphic(p->GraphicObject());
            // The grid's answer for the type is used here, not the graphic's own, so that a
            // descendant can suppress the graphic of a cell.
            const bool hasGraphic = hasGraphicToWrite(g.GetCellType(real, r), graphic);
            at = w.begin(kProps);
            w.u8(p->IsBaseCell());
            w.i32(p->CellSpanX());
            w.i32(p->CellSpanY());
            w.u8(p->Alignment());
            w.u32(p->BorderColor());
            w.i32(p->BorderWidth());
            w.u32(p->BrushColor());
            w.u32(p->BrushColorTo());
            w.u8(p->BrushStyle());
            w.u32(p->FontColor());
            w.text(p->FontName());
            w.i32(p->FontSize());
            w.u8(static_cast<unsigned>(p->FontStyle().Bits()));
            w.u8(p->Editor());
            w.u8(p->GradientDirection());
            w.u8(p->ReadOnly());
            w.u8(p->VAlignment());
            w.u8(p->WordWrap());
            w.i32(p->NodeLevel());
            w.u8(hasGraphic);
            w.end(at);
            if (!hasGraphic) continue;
            at = w.begin(kGraphic);
            w.u8(graphic->CellType());
            w.u8(graphic->CellVAlign());
            w.u8(graphic->CellHAlign());
            w.i32(graphic->CellIndex());
            w.u8(graphic->CellTransparent());
            w.u8(graphic->CellCreated());
            w.u8(graphic->CellBoolean());
            w.u8(graphic->CellCheckBoxState());
            w.i32(graphic->CellAngle());
            w.f64(graphic->CellValue());
            w.i32(graphic->CellErrFrom());
            w.i32(graphic->CellErrLen());
            w.text(graphic->CellText());
            w.end(at);
            // The type just written decides the payload, as it will for the reader, which has
            // nothing else to go by.
            const Kind payload = payloadOf(graphic->CellType());
            if (!payload) continue;
            at = w.begin(payload);
            switch (payload) {
            case kBitmap: w.bytes(pngOf(graphic->CellBitmapAs<TBitmap>())); break;
            case kIcon: w.bytes(pngOf(graphic->CellIconObject())); break;
            case kPicture: {
                // Without a picture object the block stays empty, and the reader then creates a
                // picture without loading anything.
                QByteArray data;
                if (const TPicture* pic = graphic->CellBitmapAs<TPicture>()) {
                    QBuffer buf(&data);
                    buf.open(QIODevice::WriteOnly);
                    pic->SaveToStream(buf);
                }
                w.bytes(data);
                break;
            }
            case kFilePicture: {
                const TFilePicture* fp = graphic->CellBitmapAs<TFilePicture>();
                // Only the name is stored, not the image, so loading needs the file to be present
                // again.
                w.text(fp ? fp->Filename() : QString());
                break;
            }
            case kStrings: {
                QStringList items;
                // Integers are written as decimal text, which lets image lists and string lists
                // share one payload layout.
                if (graphic->CellType() == ctImages) {
                    if (const TIntList* l = graphic->CellBitmapAs<TIntList>())
                        for (int i = 0; i < l->Count(); ++i) items << QString::number(l->Items(i));
                } else if (const TStringList* l = graphic->CellBitmapAs<TStringList>()) {
                    items = l->Items();
                }
                w.u32(static_cast<std::uint32_t>(items.size()));
                for (const QString& s : items) w.text(s);
                break;
            }
            default: break;
            }
            w.end(at);
        }
        progress.report(r);
    }
    g.ExportNotification(esExportDone, -1);
    return w.out;
}

// ---------------------------------------------------------------------------------------------------------
// Reader

void TGridCellStream::loadAtPoint(QPoint Point, platform::TStream& Stream, const TCellPlaceGate* Gate)
{
    TZurIrovodUdav& g = grid_;
    const qint64 start = Stream.Position();
    // Everything up to the end is taken at once, then the position goes back to the start, so a
    // stream that fails the check is left where the caller had it.
    const QByteArray bytes = Stream.Read(Stream.Size() - start);
    Stream.SetPosition(start);

    // Pass 1: the whole stream is checked; nothing of the grid is touched.
    Header h;
    qint64 cellsAt = 0;
    {
        Cursor c(bytes, start);
        h = readHeader(c);
        cellsAt = c.pos();
        // The product is formed in 64 bits because two valid counts may exceed the range of an
        // int.
        for (qint64 i = 0, n = qint64(h.cols) * h.rows; i < n; ++i) {
            const qint64 end = c.object(kCell, "cell");
            // The recorded positions are not judged here; the second pass tests the resulting
            // target of each cell.
            c.i32("Col");
            c.i32("Row");
            c.text(false, "Cell");
            const bool hasProp = c.flag("HasProp");
            c.close(end, "cell");
            // The properties are always consumed when announced, and the graphic only if they
            // announce one. The second pass must take the same branches to stay in step.
            if (hasProp && readProps(c, false).hasGraphic) readGraphic(c, false, 0, 0);
        }
    }

    // Pass 2: the same walk from the first cell, placing the cells; it cannot fail on the stream's contents.
    Cursor c(bytes, start);
    // The header is not read again; h still holds its values, and the walk resumes at the first
    // cell.
    c.skipTo(cellsAt);
    if (Gate) {
        // With a gate the stream never replaces the whole grid, even if it was saved from a full
        // one. Prepare sees the size before any cell is placed and can refuse, which leaves grid
        // and stream position as they were.
        h.fullGrid = false;
        if (Gate->Prepare && !Gate->Prepare(h.cols, h.rows)) {
            Stream.SetPosition(start);
            return;
        }
    }
    if (h.fullGrid) {
        // Old contents go first, and the counts are set before the widths and heights, which need
        // their columns and rows to exist.
        g.Clear();
        g.SetRowCount(h.rows);
        g.SetColCount(h.cols);
        for (int i = 0; i < h.cols; ++i) g.SetColWidths(i, h.widths[static_cast<std::size_t>(i)]);
        for (int i = 0; i < h.rows; ++i) g.SetRowHeights(i, h.heights[static_cast<std::size_t>(i)]);
    }
    // A full grid keeps its recorded positions, shifted by Point. Otherwise the first cell becomes
    // the origin and lands on Point itself.
    bool haveOrigin = h.fullGrid;
    qint64 originCol = 0, originRow = 0;
    std::vector<Merge> merges;
    gridfiles::TProgress progress(g, g.RowCount());
    qint64 lastRow = -1;
    QString text;
    g.BeginUpdate();
    try {
        for (qint64 i = 0, n = qint64(h.cols) * h.rows; i < n; ++i) {
            const qint64 end = c.object(kCell, "cell");
            // Widened to 64 bits so that extreme recorded values cannot overflow in the arithmetic
            // below.
            const qint64 col = c.i32("Col");
            const qint64 row = c.i32("Row");
            c.textInto(text, "Cell");
            const bool hasProp = c.flag("HasProp");
            c.close(end, "cell");
            if (!haveOrigin) {
                originCol = col;
                originRow = row;
                haveOrigin = true;
            }
            // With a first cell at column 3, row 5 and Point at (1, 2), a cell recorded at column
            // 4, row 7 goes to column 4 + 1 - 3 = 2 and row 7 + 2 - 5 = 4.
            const qint64 tc = col + Point.x() - originCol;
            const qint64 tr = row + Point.y() - originRow;
            // A target outside the limits is skipped rather than raised as an error; its records
            // are still read so that the cursor reaches the next cell.
            bool place = tc >= 0 && tr >= 0 && tc < TStringGrid::MaxStorageColCount && tr < TStringGrid::MaxRowCount;
            const int tcol = static_cast<int>(tc), trow = static_cast<int>(tr);
            // The gate is asked last, only for targets within the limits, and a refusal drops the
            // text, properties and graphic of the cell together.
            if (place && Gate && Gate->Allow) place = Gate->Allow(tcol, trow, text);
            // A target beyond the counts is kept by the store without growing the grid.
            const bool inGrid = place && tcol < g.AllColCount() && trow < g.RowCount();
            if (place) {
                if (inGrid)
                    g.SetCellEx(tcol, trow, text);
                else
                    g.SetGridCell(tcol, trow, text);
                // Progress is reported once per target row, not per cell; the initial -1 matches
                // no row, so the first placed cell reports.
                if (tr != lastRow) {
                    progress.report(trow);
                    lastRow = tr;
                }
            }
            if (!hasProp) continue;
            const Props p = readProps(c, true);
            std::unique_ptr<TCellGraphic> graphic = p.hasGraphic ? readGraphic(c, true, tcol, trow) : nullptr;
            // This test must come after both reads: leaving earlier would have the next turn find
            // a property record where a cell is expected.
            if (!place) continue;
            // The stream's values go over what the target has, or over the grid's defaults for a new one.
            TCellProperties* t = inGrid ? g.GetCellProperties(tcol, trow) : g.GetGridObject(tcol, trow);
            if (!t) {
                // Ownership passes to the grid, so the pointer is fetched again from there.
                g.SetGridObject(tcol, trow, std::make_unique<TCellProperties>(&g, tcol, trow));
                t = g.GetGridObject(tcol, trow);
            }
            applyProps(*t, p);
            // Without a graphic in the stream, this load leaves the target's existing one in
            // place.
            if (graphic) t->SetGraphicObject(std::unique_ptr<TCellObject>(std::move(graphic)));
            // Merging waits until the other cells have been placed. A base cell with spans 1 and 0
            // is noted as 2 by 1; a -1 is treated like 0.
            if (p.isBase && (p.spanX >= 0 || p.spanY >= 0))
                merges.push_back({tcol, trow, std::max(p.spanX, 0) + 1, std::max(p.spanY, 0) + 1});
        }
        // A range whose base cell landed beyond the counts stays a plain (stored, unseen) cell: merging it
        // would throw after the grid has changed.
        for (const Merge& m : merges)
            if (m.col < g.AllColCount() && m.row < g.RowCount()) g.MergeCells(m.col, m.row, m.spanX, m.spanY);
    } catch (...) {
        // EndUpdate has to match BeginUpdate on this path too. Cells placed so far remain, the
        // stream stands where reading stopped, and the exception goes on to the caller.
        g.EndUpdate();
        Stream.SetPosition(start + c.pos());
        throw;
    }
    g.EndUpdate();
    // The stream ends up just behind the last record used, not at its end, so data stored after
    // the cells can be read next.
    Stream.SetPosition(start + c.pos());
}
