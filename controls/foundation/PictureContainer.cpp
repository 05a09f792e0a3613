// Picture store of mini-HTML: decoding, GIF frame stepping, the source cache and the named container.
#include "controls/foundation/PictureContainer.h"

#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"
#include "platform/FileUtils.h"
#include "platform/Pictures.h"

#include <QIODevice>
#include <QPaintDevice>
#include <QPainter>

namespace {

// Multiply, then divide with rounding to the nearest, halves away from zero (sizes are never negative here).
int mulDiv(int value, int numerator, int denominator)
{
    // With no denominator there is no result; -1 makes the sizing in Draw stop at its w <= 0 test.
    // Otherwise half the denominator is added first: 100 pixels at 96 dpi give (254000 + 48) / 96
    // = 2646 hundredths of a millimetre, and the way back gives (254016 + 1270) / 2540 = 100
    // pixels again.
    if (denominator == 0) return -1;
    const qint64 p = qint64(value) * numerator;
    const qint64 half = denominator / 2;
    return int(p >= 0 ? (p + half) / denominator : (p - half) / denominator);
}

int le16(const QByteArray& d, qsizetype at)
{
    // The casts to quint8 keep bytes from 0x80 up from being sign-extended. Bytes 2C 01 give 44 +
    // 256 = 300. The caller must make sure that at + 1 lies inside the data.
    return quint8(d[at]) | quint8(d[at + 1]) << 8;
}

// A frame starts at a graphic-control extension followed by an image descriptor: 21 F9 04 .. .. .. .. 00 2C.
// The scan is deliberately byte-wise (as the animation timing depends on it); a match inside image data is
// possible and then simply gives a frame that does not decode.
bool frameStartAt(const QByteArray& d, qsizetype j)
{
    // Reads as far as j + 8 without a size check, so the scanning loops have to bound j
    // themselves.
    return quint8(d[j]) == 0x21 && quint8(d[j + 1]) == 0xF9 && quint8(d[j + 2]) == 0x04 && quint8(d[j + 8]) == 0x2C;
}

QByteArray readWholeStream(QIODevice& stream)
{
    constexpr qint64 maxBytes = platform::PictureLimits{}.maxBytes;
    // An unreadable stream gives no bytes, which BuildPicture later reports as an invalid format.
    if (!stream.isReadable()) return {};
    // A sequential device cannot seek, so it is read from where it stands.
    if (!stream.isSequential()) stream.seek(0);
    QByteArray bytes;
    for (;;) {
        // Read in pieces because a sequential device need not know its size; an empty piece ends
        // the loop, be it the end of the data or a read error.
        const QByteArray chunk = stream.read(64 * 1024);
        if (chunk.isEmpty()) break;
        bytes += chunk;
        // Too large for a picture: keep nothing rather than a cut file.
        if (bytes.size() > maxBytes) return {};
    }
    return bytes;
}

bool sameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Just a to z are folded, so letters such as é and É stay different.
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// ---- THTMLPicture ----

THTMLPicture::THTMLPicture() = default;
THTMLPicture::~THTMLPicture() = default;

void THTMLPicture::changed()
{
    if (OnChange) OnChange(this);
}

bool THTMLPicture::IsGIF() const { return FDatastream.size() >= 5 && FDatastream.startsWith("GIF8"); }

int THTMLPicture::FrameCount()
{
    if (!IsGIF()) return -1;
    // The scan walks all the bytes, so its result is kept. Code that replaces the bytes must set
    // FFrameCount back to -1, as takeBytes does, or the old count is returned.
    if (FFrameCount != -1) return FFrameCount;
    const qsizetype n = FDatastream.size();
    int count = 0;
    for (qsizetype j = 0; j + 9 < n; ++j)
        if (frameStartAt(FDatastream, j)) ++count;
    FFrameCount = count;
    return count;
}

int THTMLPicture::FrameTime(int Index) const
{
    if (!IsGIF()) return -1;
    const qsizetype n = FDatastream.size();
    int frame = 0;
    for (qsizetype j = 0; j + 8 < n; ++j) {
        if (!frameStartAt(FDatastream, j)) continue;
        // The delay is the little-endian word after the flags byte: 21 F9 04 00 0A 00 gives 10, a
        // tenth of a second. Since frame is raised before the comparison, an Index of 0 or less
        // matches nothing and ends in -1.
        if (++frame == Index) return le16(FDatastream, j + 4);
    }
    return -1;
}

void THTMLPicture::fail(const QString& message)
{
    // Stored before the throw, so LastError still holds the reason after LoadFromFile has caught
    // the exception.
    FLastError = message;
    throw platform::Exception(message);
}

bool THTMLPicture::BuildPicture()
{
    // Everything derived from the bytes is reset before the first possible raise, so a failed
    // decode leaves neither an old image nor an old frame rectangle behind.
    FFrameXPos = FFrameYPos = FFrameXSize = FFrameYSize = 0;
    FAnimMaxX = FAnimMaxY = 0;
    gpPicture = QImage();
    FHimetricWidth = FHimetricHeight = 0;

    if (FDatastream.isEmpty()) fail(QStringLiteral("Could not load image. Invalid format"));
    QByteArray data;
    // A GIF in which no frame start is found goes to the decoder uncut, like other formats.
    if (IsGIF() && FrameCount() > 0) {
        const QByteArray& src = FDatastream;
        const qsizetype n = src.size();
        if (n >= 10) {
            FAnimMaxX = std::uint16_t(le16(src, 6));
            FAnimMaxY = std::uint16_t(le16(src, 8));
        }
        // Leave out every byte from the first frame up to the wanted one; keep the header and the rest.
        data.reserve(n);
        int frame = 0;
        for (qsizetype j = 0; j < n; ++j) {
            if (j + 9 < n && frameStartAt(src, j)) {
                ++frame;
                if (frame == FFrame && j + 16 < n) {
                    // The image descriptor's marker is at j + 8; left, top, width and height
                    // follow as four words in j + 9 to j + 16, hence the j + 16 < n test.
                    FFrameXPos = std::uint16_t(le16(src, j + 9));
                    FFrameYPos = std::uint16_t(le16(src, j + 11));
                    FFrameXSize = std::uint16_t(le16(src, j + 13));
                    FFrameYSize = std::uint16_t(le16(src, j + 15));
                }
            }
            // With FFrame = 3, the header has frame == 0 and is copied, frames 1 and 2 are
            // dropped, and copying resumes at frame 3, which so becomes the first image the
            // decoder meets.
            if (frame == 0 || frame >= FFrame) data.append(src[j]);
        }
    } else {
        data = FDatastream;
    }

    // Measures the bytes handed to the decoder, after the cut, not the whole of FDatastream.
    if (data.size() > platform::PictureLimits{}.maxBytes) fail(QStringLiteral("Could not allocate memory for image"));
    QImage image = platform::DecodePicture(data);
    if (image.isNull()) fail(QStringLiteral("Could not load image. Invalid format"));
    gpPicture = std::move(image);
    // The size as the picture reports it: hundredths of millimetres at the screen's 96 dots per inch.
    FHimetricWidth = mulDiv(gpPicture.width(), 2540, 96);
    FHimetricHeight = mulDiv(gpPicture.height(), 2540, 96);
    FLastError.clear();
    return true;
}

void THTMLPicture::takeBytes(const QByteArray& bytes)
{
    FDatastream = bytes;
    // What was counted and timed belonged to the previous bytes.
    FFrameCount = -1;
    FNextCount = -1;
    FTimerCount = -1;
    // Must come after the reset above, or the previous picture's count would be used. The frame
    // number survives a load if the new GIF has that frame: frame 5 falls back to 1 when there are
    // 3.
    const int frames = FrameCount();
    if (frames > 0 && FFrame > frames) FFrame = 1;
    FIsEmpty = false;
    BuildPicture();
}

void THTMLPicture::Assign(const TObject* Source)
{
    FIsEmpty = true;
    gpPicture = QImage();
    FHimetricWidth = FHimetricHeight = 0;
    FFrameCount = -1;
    FNextCount = -1;
    FTimerCount = -1;
    // With the old bytes still there this decodes them again: what it decoded stays after a nil source.
    SetFrame(1);
    const auto* src = dynamic_cast<const THTMLPicture*>(Source);
    if (!src) {
        if (!Source) FDatastream.clear();
        return;
    }
    if (src->FDatastream.isEmpty()) {
        // An empty source is no error here: the target is emptied too, without a decode and
        // without OnChange.
        FDatastream.clear();
        gpPicture = QImage();
        FHimetricWidth = FHimetricHeight = 0;
        return;
    }
    // Just the bytes are taken over, and they are decoded anew from frame 1; the target keeps its
    // own ID, URL and Stretch.
    takeBytes(src->FDatastream);
    changed();
}

void THTMLPicture::Draw(QPainter& Canvas, const TRect& Rect)
{
    const QPaintDevice* device = Canvas.device();
    Draw(Canvas, Rect, device ? device->logicalDpiX() : 96, device ? device->logicalDpiY() : 96);
}

void THTMLPicture::Draw(QPainter& Canvas, const TRect& Rect, int dpiX, int dpiY)
{
    // Both tests are needed: after a decode that raised in takeBytes, FIsEmpty is false while the
    // image is null.
    if (FIsEmpty || gpPicture.isNull()) return;
    if (FStretched) {
        Canvas.drawImage(QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()), gpPicture);
        return;
    }
    // Natural size follows the resolution: 96 pixels are stored as 2540, which gives 96 at 96 dpi
    // and 192 at 192 dpi.
    const int w = mulDiv(FHimetricWidth, dpiX, 2540);
    const int h = mulDiv(FHimetricHeight, dpiY, 2540);
    // Very small pictures can round to nothing: 1 pixel is stored as 26, and at 48 dpi (1248 +
    // 1270) / 2540 is 0.
    if (w <= 0 || h <= 0) return;
    Canvas.drawImage(QRect(Rect.Left, Rect.Top, w, h), gpPicture);
}

QImage THTMLPicture::FrameImage() const
{
    if (gpPicture.isNull() || !IsGIF() || FFrameXSize == 0 || FFrameYSize == 0) return gpPicture;
    const QRect frame(FFrameXPos, FFrameYPos, FFrameXSize, FFrameYSize);
    // A decoder that gives the frame alone (not the logical screen) already has it.
    if (gpPicture.size() == frame.size() && gpPicture.size() != QSize(FAnimMaxX, FAnimMaxY)) return gpPicture;
    // Clipped to the decoded image, as QImage::copy would pad what lies outside: a 20 x 10 frame
    // at 90, 5 on a 100 x 80 screen gives 10 x 10 pixels.
    return gpPicture.copy(frame.intersected(gpPicture.rect()));
}

int THTMLPicture::GetWidth() const
{
    return gpPicture.isNull() ? 0 : mulDiv(FHimetricWidth, FLogPixX, 2540);
}

int THTMLPicture::GetHeight() const
{
    return gpPicture.isNull() ? 0 : mulDiv(FHimetricHeight, FLogPixY, 2540);
}

int THTMLPicture::MaxWidth() const
{
    if (gpPicture.isNull()) return 0;
    // FAnimMaxX is the GIF's logical screen width, set when frames were found; with 0 the
    // picture's own width counts.
    return FAnimMaxX != 0 ? FAnimMaxX : GetWidth();
}

int THTMLPicture::MaxHeight() const
{
    if (gpPicture.isNull()) return 0;
    return FAnimMaxY != 0 ? FAnimMaxY : GetHeight();
}

void THTMLPicture::ReadData(QIODevice& Stream) { takeBytes(readWholeStream(Stream)); }

void THTMLPicture::WriteData(QIODevice& Stream) const { SaveToStream(Stream); }

void THTMLPicture::LoadFromStream(QIODevice* Stream)
{
    if (!Stream) return;
    takeBytes(readWholeStream(*Stream));
    changed();
}

void THTMLPicture::SaveToStream(QIODevice& Stream) const { Stream.write(FDatastream); }

void THTMLPicture::LoadFromFile(const QString& FileName)
{
    QByteArray bytes;
    QString error;
    if (!platform::ReadFileBytes(FileName, bytes, &error, platform::PictureLimits{}.maxBytes)) {
        // The frame counters can stay as they are: without bytes IsGIF is false, and the next
        // takeBytes resets them.
        FDatastream.clear();
        gpPicture = QImage();
        FHimetricWidth = FHimetricHeight = 0;
        FIsEmpty = true;
        FLastError = error;
        return;
    }
    try {
        takeBytes(bytes);
    } catch (const std::exception&) {
        // A file that does not decode leaves an empty picture; LastError says why.
        FDatastream.clear();
        gpPicture = QImage();
        FHimetricWidth = FHimetricHeight = 0;
        FIsEmpty = true;
        return;
    }
    // Outside the try block, so an exception from an OnChange handler reaches the caller and does
    // not empty a picture that loaded.
    changed();
}

void THTMLPicture::LoadFromResourceName(const QString& ResName)
{
    QByteArray bytes;
    // The current picture stays untouched when the resource is missing.
    if (!platform::ReadResourceBytes(ResName, bytes)) return;
    takeBytes(bytes);
    changed();
}

void THTMLPicture::LoadFromResourceID(int ResID)
{
    QByteArray bytes;
    const QString name = QString::number(ResID);
    if (!platform::ReadResourceBytes(name, bytes)) throw EResNotFound(name);
    takeBytes(bytes);
    changed();
}

void THTMLPicture::LoadFromURL(const QString& URL)
{
    const QString upper = URL.toUpper();
    if (upper.startsWith(QLatin1String("RES://"))) {
        // Set before loading, so the cache finds this source by its ID even when the load gave no
        // picture.
        FID = URL;
        const QString name = URL.mid(6);
        if (!name.isEmpty()) LoadFromResourceName(name);
    } else if (upper.startsWith(QLatin1String("FILE://"))) {
        FID = URL;
        const QString path = URL.mid(7);
        if (!path.isEmpty()) LoadFromFile(path);
    } else if (!FAsynch) {
        FURL = URL;
        FID = URL;
    } else if (!FThreadBusy) {
        // A download would start here; nothing downloads, so the picture stays empty and busy.
        FURL = URL;
        FThreadBusy = true;
    }
}

void THTMLPicture::SetFrame(int Value)
{
    // Kept even without bytes, so a later takeBytes decodes this frame if the new data has it. The
    // value is not checked against FrameCount.
    FFrame = Value;
    if (FDatastream.isEmpty()) return;
    BuildPicture();
    if (OnFrameChange) OnFrameChange(this);
}

void THTMLPicture::FrameNext()
{
    // For data that is not a GIF, FrameCount is -1 and the number returns to 1.
    if (FFrame < FrameCount())
        ++FFrame;
    else
        FFrame = 1;
}

void THTMLPicture::FramePrev()
{
    if (FFrame >= 2)
        --FFrame;
    else
        FFrame = FrameCount();
}

bool THTMLPicture::Step()
{
    if (FrameCount() < 2 || FIsEmpty) return false;
    bool result = false;
    // -1 means the animation has not started. FNextCount is the running sum of delays, FTimerCount
    // the ticks so far, from -1. With a first delay of 20, the ticks compare -10, 0, 10 and 20, so
    // the fourth one changes the frame.
    if (FNextCount == -1) FNextCount = FrameTime(FFrame);
    if (qint64(FTimerCount) * 10 >= FNextCount) {
        FrameNext();
        // FrameNext changes the number alone; the image has to be rebuilt here. OnFrameChange does
        // not fire, so the caller learns of the new frame from the result.
        BuildPicture();
        FNextCount += FrameTime(FFrame);
        result = true;
    }
    ++FTimerCount;
    return result;
}

// ---- THTMLPictureCache ----

THTMLPicture* THTMLPictureCache::AddPicture()
{
    // The cache owns the picture; the returned pointer survives later additions, because the
    // vector moves the unique_ptr and not the object, but ends with ClearPictures.
    FItems.push_back(std::make_unique<THTMLPicture>());
    return FItems.back().get();
}

THTMLPicture* THTMLPictureCache::FindPicture(const QString& ID) const
{
    for (const auto& p : FItems)
        if (p->ID() == ID) return p.get();
    return nullptr;
}

bool THTMLPictureCache::Animate()
{
    bool any = false;
    // No early exit: each picture has to get its tick, or its timing would fall behind.
    for (const auto& p : FItems)
        if (p->Step()) any = true;
    return any;
}

THTMLPicture* THTMLPictureCache::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return FItems[size_t(Index)].get();
}

// ---- TPictureItem, TPictureCollection ----

TPictureItem::TPictureItem(TPictureCollection* Collection)
    : FCollection(Collection), FPicture(std::make_unique<THTMLPicture>())
{
}

void TPictureItem::Assign(const TPictureItem& Source)
{
    // Assigning a picture to itself would set it back to frame 1 and decode it again.
    if (&Source == this) return;
    FName = Source.FName;
    FTag = Source.FTag;
    FPicture->Assign(Source.FPicture.get());
}

// Looked up on each call, so it stays right after items are inserted or deleted.
int TPictureItem::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

TPictureItem* TPictureCollection::Add()
{
    FItems.push_back(std::make_unique<TPictureItem>(this));
    return FItems.back().get();
}

TPictureItem* TPictureCollection::Insert(int Index)
{
    // Index equal to Count is allowed and appends.
    if (Index < 0 || Index > Count()) throw platform::EListError(Index);
    auto it = FItems.insert(FItems.begin() + Index, std::make_unique<TPictureItem>(this));
    return it->get();
}

void TPictureCollection::Delete(int Index)
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    // Destroys the item together with its picture; pointers handed out for them are invalid
    // afterwards.
    FItems.erase(FItems.begin() + Index);
}

TPictureItem* TPictureCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count()) throw platform::EListError(Index);
    return FItems[size_t(Index)].get();
}

int TPictureCollection::IndexOf(const TPictureItem* Item) const
{
    // Compares addresses, not names, so two items with equal names are told apart.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item) return int(i);
    return -1;
}

bool TPictureCollection::Animate()
{
    bool any = false;
    for (const auto& item : FItems)
        if (item->Picture()->Step()) any = true;
    return any;
}

// ---- TPictureContainer ----

TPictureContainer::TPictureContainer(TObject* AOwner) : TObject(AOwner), FItems(std::make_unique<TPictureCollection>(this))
{
}

TPictureContainer::~TPictureContainer() = default;

void TPictureContainer::SetItems(std::unique_ptr<TPictureCollection> Value)
{
    if (!Value) Value = std::make_unique<TPictureCollection>();
    // The collection may have been made with another owner or none. Its items point to the
    // collection object, which does not move, so they need no change.
    Value->FOwner = this;
    // The previous collection is destroyed here, with its items and pictures.
    FItems = std::move(Value);
}

THTMLPicture* TPictureContainer::FindPicture(const QString& Name) const
{
    for (int i = 0; i < FItems->Count(); ++i) {
        TPictureItem* item = FItems->Items(i);
        if (sameTextAscii(item->Name(), Name)) return item->Picture();
    }
    return nullptr;
}
