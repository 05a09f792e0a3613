/*
 * Gives a top-level widget a picture that replaces its own painting, or an opacity and a mask, and
 * resolves the two calls by module and name. The picture path composes the source part to
 * premultiplied ARGB, places the window and stores the result in an event filter, a child of the
 * window found again by object name, which then answers the paint events. The attribute path keeps
 * no picture: it sets the opacity and cuts a mask from a grab of the window, noting in a dynamic
 * property that the mask is its own. Name lookups go through one replaceable, process-wide
 * function.
 */
#include "platform/LayeredWindow.h"

#include "platform/EventGuard.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <vector>

namespace {

const char* const PictureName = "layeredWindowPicture";
const char* const KeyMaskProperty = "layeredWindowKeyMask";

// Holds a window's layered picture and paints it in place of the widget's own painting.
class LayeredPicture : public QObject {
public:
    explicit LayeredPicture(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(PictureName));
        window->installEventFilter(this);
    }
    QImage picture;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != window_ || e->type() != QEvent::Paint) return false;
        platform::GuardedPaint(window_, [this] {
            QPainter p(window_);
            // Source mode overwrites the pixels, alpha included. With the default mode the
            // transparent fill would change nothing and the picture would blend onto what was
            // there before.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(window_->rect(), Qt::transparent);
            if (!picture.isNull()) p.drawImage(0, 0, picture);
        });
        // Ends the event here, so the widget's own paintEvent does not run and cannot draw over
        // the picture.
        return true;
    }

private:
    QWidget* window_;
};

LayeredPicture* findPicture(const QWidget* w)
{
    // The name narrows the search; the dynamic_cast then proves the type, as qobject_cast needs a
    // Q_OBJECT class and this one has none.
    for (QObject* o : w->children())
        if (o->objectName() == QLatin1String(PictureName))
            if (auto* lp = dynamic_cast<LayeredPicture*>(o)) return lp;
    return nullptr;
}

bool isTopLevel(const QWidget* w) { return w && w->isWindow(); }

// The layered picture of a source part: premultiplied ARGB as the window manager composes it.
QImage composePicture(const QImage& part, TColor key, const TBlendFunction* blend, unsigned flags)
{
    // ULW_OPAQUE wins over ULW_ALPHA. The blend is read only when alpha holds, so it may be null
    // in the other cases.
    const bool opaque = (flags & ULW_OPAQUE) != 0;
    const bool alpha = !opaque && (flags & ULW_ALPHA) != 0;
    const bool perPixel = alpha && blend->AlphaFormat == AC_SRC_ALPHA;
    // Without per-pixel alpha the detour through RGB32 makes each pixel opaque, whatever alpha the
    // source carries.
    QImage out = perPixel ? part.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          : part.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage raw = part.convertToFormat(QImage::Format_RGB32);  // the stored colours, for the key
    // A TColor has red in its low byte: key 0x00FF8040 is red 0x40, green 0x80, blue 0xFF and
    // becomes 0x004080FF here. The top byte is masked off on both sides of the comparison.
    const QRgb keyRgb = qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF) & 0x00FFFFFFu;
    const bool keyed = (flags & ULW_COLORKEY) != 0;
    const int constant = alpha ? blend->SourceConstantAlpha : 255;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* src = reinterpret_cast<const QRgb*>(raw.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (keyed && (src[x] & 0x00FFFFFFu) == keyRgb) {
                // Zero is fully transparent in premultiplied ARGB. The key is tested first, so it
                // drops a pixel whatever its alpha.
                line[x] = 0;
                continue;
            }
            if (constant == 255) continue;
            const QRgb p = line[x];
            // Rounds to the nearest value: with a constant of 128, a channel of 200 gives (25600 +
            // 127) / 255 = 100. The colours are scaled along with alpha because a premultiplied
            // colour must not exceed its alpha.
            auto scale = [constant](int c) { return (c * constant + 127) / 255; };
            line[x] = qRgba(scale(qRed(p)), scale(qGreen(p)), scale(qBlue(p)), scale(qAlpha(p)));
        }
    }
    return out;
}

void* platformLookup(const QString& Module, const char* Name)
{
    if (!Name || Module.compare(QLatin1String("USER32.DLL"), Qt::CaseInsensitive) != 0) return nullptr;
    // The address loses its type here, so the caller must cast it back to the matching signature
    // before calling.
    if (std::strcmp(Name, "UpdateLayeredWindow") == 0) return reinterpret_cast<void*>(&platform::UpdateLayeredWindow);
    if (std::strcmp(Name, "SetLayeredWindowAttributes") == 0)
        return reinterpret_cast<void*>(&platform::SetLayeredWindowAttributes);
    return nullptr;
}

platform::TSystemProcLookup& currentLookup()
{
    static platform::TSystemProcLookup lookup = platformLookup;
    return lookup;
}

}  // namespace

namespace platform {

// Each failing return comes before the first change to the window, so a refused call leaves its
// place, size and picture as they were.
int UpdateLayeredWindow(QWidget* hwnd, QPainter* hdcDst, const TPoint* pptDst, const TSize* psize, const QImage* hdcSrc,
                        const TPoint* pptSrc, TColor crKey, const TBlendFunction* pblend, unsigned dwFlags)
{
    Q_UNUSED(hdcDst);  // the screen: windows are placed by pptDst alone
    if (!isTopLevel(hwnd)) return 0;
    if (dwFlags & ~(ULW_COLORKEY | ULW_ALPHA | ULW_OPAQUE)) return 0;
    if ((dwFlags & ULW_ALPHA) && (!pblend || pblend->BlendOp != AC_SRC_OVER)) return 0;
    if (psize && (psize->cx <= 0 || psize->cy <= 0)) return 0;
    if (!hdcSrc && (psize || pptSrc)) return 0;
    QImage picture;
    if (hdcSrc) {
        const TSize size = psize ? *psize : TSize{hwnd->width(), hwnd->height()};
        const TPoint from = pptSrc ? *pptSrc : TPoint{};
        if (hdcSrc->isNull() || size.cx <= 0 || size.cy <= 0 || from.X < 0 || from.Y < 0) return 0;
        // The part must lie inside the source (compared in 64 bits: the sum may not fit an int).
        if (static_cast<long long>(from.X) + size.cx > hdcSrc->width() ||
            static_cast<long long>(from.Y) + size.cy > hdcSrc->height())
            return 0;
        // The part is cut out first, so the composed picture starts at 0, 0, where the filter
        // draws it.
        picture = composePicture(hdcSrc->copy(from.X, from.Y, size.cx, size.cy), platform::ColorToRGB(crKey), pblend, dwFlags);
    }
    if (pptDst) hwnd->move(pptDst->X, pptDst->Y);
    if (psize) hwnd->resize(psize->cx, psize->cy);
    if (hdcSrc) {
        if (!hwnd->testAttribute(Qt::WA_TranslucentBackground)) hwnd->setAttribute(Qt::WA_TranslucentBackground);
        LayeredPicture* lp = findPicture(hwnd);
        // Later calls reuse this filter and only swap its picture.
        if (!lp) lp = new LayeredPicture(hwnd);  // owned by the window
        lp->picture = picture;
        hwnd->update();
    }
    return 1;
}

int SetLayeredWindowAttributes(QWidget* hwnd, TColor crKey, std::uint8_t bAlpha, unsigned dwFlags)
{
    if (!isTopLevel(hwnd)) return 0;
    if (dwFlags & ~(LWA_COLORKEY | LWA_ALPHA)) return 0;
    // The division is by 255.0 to keep the fraction: 128 gives about 0.5, where integer division
    // would give 0.
    hwnd->setWindowOpacity((dwFlags & LWA_ALPHA) ? bAlpha / 255.0 : 1.0);
    if (dwFlags & LWA_COLORKEY) {
        QImage shot = hwnd->grab().toImage();
        // On a scaled screen the grab is in device pixels: a 200x100 window at ratio 2 gives
        // 400x200. The mask needs widget coordinates.
        if (shot.size() != hwnd->size()) shot = shot.scaled(hwnd->size());
        // RGB32 sets the top byte to 255, as qRgb does, so the loop can compare whole values.
        shot = shot.convertToFormat(QImage::Format_RGB32);
        const TColor key = platform::ColorToRGB(crKey);
        const QRgb keyRgb = qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
        // The mask: the runs of each row that are not in the key colour.
        std::vector<QRect> runs;
        for (int y = 0; y < shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            // The body advances x itself. A row of key, key, other, other, key, other gives the
            // runs (2, width 2) and (5, width 1).
            for (int x = 0; x < shot.width();) {
                if (line[x] == keyRgb) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < shot.width() && line[x] != keyRgb) ++x;
                runs.emplace_back(from, y, x - from, 1);
            }
        }
        QRegion region;
        // setRects relies on rectangles sorted by row, then column, that neither overlap nor touch
        // sideways. The scan order gives this, as at least one key pixel parts two runs of a row.
        region.setRects(runs.data(), static_cast<int>(runs.size()));
        // An empty region would remove the mask; a window of nothing but key colour shows nothing.
        if (region.isEmpty()) region = QRegion(-1, -1, 1, 1);
        hwnd->setMask(region);
        // Marks the mask as set here, so that a later call without a colour key clears this one
        // but leaves a mask set elsewhere alone.
        hwnd->setProperty(KeyMaskProperty, true);
    } else if (hwnd->property(KeyMaskProperty).toBool()) {
        hwnd->clearMask();
        hwnd->setProperty(KeyMaskProperty, false);
    }
    return 1;
}

QImage LayeredWindowPicture(const QWidget* hwnd)
{
    if (!hwnd) return QImage();
    const LayeredPicture* lp = findPicture(hwnd);
    return lp ? lp->picture : QImage();
}

void* GetSystemProcAddress(const QString& Module, const char* Name)
{
    const TSystemProcLookup& lookup = currentLookup();
    return lookup ? lookup(Module, Name) : nullptr;
}

TSystemProcLookup SetSystemProcLookup(TSystemProcLookup Lookup)
{
    TSystemProcLookup previous = currentLookup();
    // An empty argument is replaced at once, so the stored lookup stays callable.
    currentLookup() = Lookup ? std::move(Lookup) : TSystemProcLookup(platformLookup);
    return previous;
}

}  // namespace platform
