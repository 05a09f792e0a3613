// Arrow and focus-frame windows, the alpha mask, the rounded-rectangle mask and the blur.
#include "controls/foundation/AdvObj_windows.h"

#include "controls/foundation/AdvErrors.h"
#include "platform/EventGuard.h"
#include "platform/Graphics.h"

#include <QPainter>
#include <QRegion>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Paints two kinds of overlay window and prepares the pixels for one of them. BuildRoundRectMask
// draws white on black and, for a positive blur, calls GaussianBlurBitmap, which gets its weights
// from MakeGaussianKernel and runs blurLine along rows first, then along columns. MergeMask can
// turn such a 24-bit picture into the alpha of a premultiplied image, and UpdateFromMask hands
// that image and its opacity to the focus window for painting. The arrow window needs no picture:
// it fills its whole rectangle and the window mask cuts the shape.
bool is24Bit(const QImage& image)
{
    return image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_BGR888;
}

// Byte offset of the red channel inside a 24-bit pixel.
int redOffset(const QImage& image) { return image.format() == QImage::Format_RGB888 ? 0 : 2; }

// Blurs one line of n pixels of 3 channels each; the result is left in `line`.
void blurLine(const TBlurKernel& k, std::vector<uchar>& line, std::vector<uchar>& out, int n)
{
    for (int x = 0; x < n; ++x) {
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int o = -k.Size; o <= k.Size; ++o) {
                // Offsets past either end reuse the edge pixel, so the weights still add up to one
                // there: at x = 0 an offset of 2 gives -2 and reads pixel 0.
                int src = x - o;
                if (src < 0) src = 0;
                if (src > n - 1) src = n - 1;
                sum += double(k.Weight(o)) * line[size_t(src) * 3 + size_t(c)];
            }
            uchar v;
            // Clamp before the cast, since a double outside 0..255 does not fit uchar; in between,
            // the fraction is dropped.
            if (sum < 0)
                v = 0;
            else if (sum >= 255)
                v = 255;
            else
                v = uchar(int(sum));
            out[size_t(x) * 3 + size_t(c)] = v;
        }
    }
    // Results go to a second buffer because later pixels still need the unblurred neighbours; the
    // swap then hands them over without a copy.
    line.swap(out);
}

}  // namespace

// ---- TArrowWindow ----

QPolygon TArrowWindow::ArrowOutline(TArrowDirection Direction)
{
    switch (Direction) {
    case arrUp: return QPolygon({{5, 0}, {10, 5}, {7, 5}, {7, 9}, {3, 9}, {3, 5}, {0, 5}});
    case arrDown: return QPolygon({{3, 0}, {7, 0}, {7, 4}, {9, 4}, {5, 8}, {1, 4}, {3, 4}});
    case arrLeft: return QPolygon({{0, 3}, {0, 7}, {4, 7}, {4, 10}, {8, 5}, {4, 0}, {4, 3}});
    case arrRight: return QPolygon({{0, 5}, {4, 10}, {4, 7}, {8, 7}, {8, 3}, {4, 3}, {4, 0}});
    }
    return {};
}

TArrowWindow::TArrowWindow(QWidget* AOwner, TArrowDirection Direction)
    : FDir(Direction), FArrow(ArrowOutline(Direction))
{
    // A tool-tip window: placed exactly where asked, on top, and never activated (showing it must not take
    // the activation from the window whose move it marks).
    setParent(AOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The size comes from right and bottom, not width and height, as an outline need not start at
    // 0: the down arrow spans x 1..9 and y 0..8 and needs a 10 x 9 window.
    const QRect box = FArrow.boundingRect();
    resize(box.right() + 1, box.bottom() + 1);
    setMask(QRegion(FArrow, Qt::WindingFill));
    hide();
}

void TArrowWindow::SetColor(TColor c)
{
    FColor = c;
    update();
}

void TArrowWindow::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        QPainter p(this);
        const QColor colour = platform::ToQColor(FColor);
        p.setPen(colour);
        p.setBrush(colour);
        // The pen adds one pixel at the right and bottom, hence the -1; pixels outside the arrow
        // are cut off by the window mask.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    });
}

// ---- TGridFocusWindow ----

TGridFocusWindow::TGridFocusWindow(QWidget* AOwner)
{
    setParent(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setEnabled(false);
    resize(0, 0);
}

void TGridFocusWindow::UpdateFromMask(const TGridAlphaMask& Mask)
{
    // QImage shares its data until written, so this is cheap, and later changes to the mask show
    // only after another call.
    FPicture = Mask.Image();
    FOpacity = Mask.Opacity() / 255.0;
    resize(FPicture.size());
    update();
}

void TGridFocusWindow::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull()) return;
    platform::GuardedPaint(this, [this] {
        QPainter p(this);
        // A window starts from nothing; an overlay inside another window blends over what lies below it.
        if (isWindow()) {
            // Source mode replaces the old pixels; filling with transparent in SourceOver mode
            // would leave them as they were.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(rect(), Qt::transparent);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        p.setOpacity(FOpacity);
        p.drawImage(0, 0, FPicture);
    });
}

// ---- TGridAlphaMask ----

void TGridAlphaMask::Assign(const TGridAlphaMask& Source)
{
    if (&Source == this) return;
    FOpacity = Source.FOpacity;
    FImage = Source.FImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TGridAlphaMask::Assign(const QImage& Source)
{
    // Only the pixels are replaced; the opacity set earlier stays in force.
    FImage = Source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TGridAlphaMask::MergeMask(const QImage& Mask, const QImage& Bitmap, TColor /*Color*/)
{
    if (!is24Bit(Bitmap)) return;
    const int w = Bitmap.width(), h = Bitmap.height();
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    // When the image cannot be allocated, the previous picture is kept.
    if (result.isNull()) return;
    const bool maskUsable = is24Bit(Mask);
    // Green is the middle byte in both orders, so blue sits at the end opposite red: 2 - 0 = 2 or
    // 2 - 2 = 0.
    const int bitmapRed = redOffset(Bitmap), bitmapBlue = 2 - bitmapRed;
    const int maskRed = maskUsable ? redOffset(Mask) : 0;
    for (int y = 0; y < h; ++y) {
        const uchar* src = Bitmap.constScanLine(y);
        const uchar* mask = maskUsable && y < Mask.height() ? Mask.constScanLine(y) : nullptr;
        auto* dst = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = mask && x < Mask.width() ? mask[x * 3 + maskRed] : 0;
            // Adding 127 rounds to the nearest value. A channel of 255 with alpha 128 gives 32767
            // / 255 = 128, so no colour exceeds its alpha, as the premultiplied format requires.
            const int r = (src[x * 3 + bitmapRed] * a + 127) / 255;
            const int g = (src[x * 3 + 1] * a + 127) / 255;
            const int b = (src[x * 3 + bitmapBlue] * a + 127) / 255;
            dst[x] = qRgba(r, g, b, a);
        }
    }
    FImage = std::move(result);
}

// ---- Mask building and blur ----

TBlurKernel MakeGaussianKernel(double Radius)
{
    TBlurKernel k;
    // Written as a negation so that NaN also takes this branch.
    if (!(Radius > 0)) {
        // No spread: the identity kernel.
        k.Size = 0;
        k.Weights[10] = 1;
        return k;
    }
    double sum = 0;
    for (int j = -10; j <= 10; ++j) {
        const double t = j / Radius;
        k.Weights[size_t(j + 10)] = float(std::exp(-t * t / 2));
        sum += k.Weights[size_t(j + 10)];
    }
    // Scale the weights to a sum of 1, so that the limit below can be read as a share of full
    // brightness.
    for (float& w : k.Weights) w = float(w / sum);
    // Drop outer weights while together they stay under half a grey level of 255.
    int h = 10;
    double s = 0;
    // With s starting at 0 the first pass always runs, so h ends at 9 or less, and h > 1 keeps at
    // least 1. The weight that crosses the limit goes too: for Radius 1, offsets 10 to 4 add up to
    // about 0.0003, offset 3 brings about 0.009, and h ends at 2.
    while (s < 1.0 / 510 && h > 1) {
        s += 2.0 * k.Weight(h);
        --h;
    }
    k.Size = h;
    // Rescale what remains, or the dropped weights would darken even areas. Entries beyond h keep
    // old values, so readers must stay within Size.
    sum = 0;
    for (int j = -h; j <= h; ++j) sum += k.Weight(j);
    for (int j = -h; j <= h; ++j) k.Weights[size_t(j + 10)] = float(k.Weight(j) / sum);
    return k;
}

void BuildRoundRectMask(QImage& Bitmap, int Width, int Height, int PenWidth, int Radius, double Blur)
{
    Bitmap = QImage(std::max(Width, 0), std::max(Height, 0), QImage::Format_RGB888);
    // A zero or negative side gives a null image, which the caller receives.
    if (Bitmap.isNull()) return;
    Bitmap.fill(Qt::black);
    const int c = PenWidth / 2;
    // Leaves room for half the pen plus two black pixels: Width 100 and PenWidth 4 give left 4,
    // right 96 and a box 91 wide. If nothing is left between the edges, the picture stays black.
    const int left = c + 2, top = c + 2, right = Width - c - 2, bottom = Height - c - 2;
    if (right > left && bottom > top) {
        QPainter p(&Bitmap);
        // The shape covers its left and top edge but not its right and bottom one, filled or outlined.
        const QRect box(left, top, right - left - 1, bottom - top - 1);
        if (PenWidth < 1) {
            p.setPen(Qt::white);
            p.setBrush(Qt::white);
        } else {
            p.setPen(QPen(Qt::white, PenWidth));
            p.setBrush(Qt::NoBrush);
        }
        // Qt takes corner radii, so Radius acts here as the full width of the corner ellipse.
        p.drawRoundedRect(box, Radius / 2.0, Radius / 2.0);
    }
    if (Blur > 0) GaussianBlurBitmap(Bitmap, Blur);
}

void GaussianBlurBitmap(QImage& Bitmap, double Radius)
{
    // Checked before the radius, so a null or 32-bit image raises even when no blur is asked for.
    if (!is24Bit(Bitmap)) raiseBlurNeeds24Bit();
    if (!(Radius > 0)) return;
    const TBlurKernel k = MakeGaussianKernel(Radius);
    const int w = Bitmap.width(), h = Bitmap.height();
    if (w <= 0 || h <= 0) return;
    const size_t rowBytes = size_t(w) * 3;

    std::vector<uchar> line, out;
    line.resize(rowBytes);
    out.resize(rowBytes);
    for (int y = 0; y < h; ++y) {
        uchar* row = Bitmap.scanLine(y);
        // Row 15 is already blurred when the first copy is made. With h = 100, rows 21..79 are
        // copies; below h = 42 each row is computed.
        if (y > 20 && y < h - 20) {
            memcpy(row, Bitmap.constScanLine(15), rowBytes);
            continue;
        }
        memcpy(line.data(), row, rowBytes);
        blurLine(k, line, out, w);
        memcpy(row, line.data(), rowBytes);
    }

    // The same buffers now hold one column of h pixels.
    line.assign(size_t(h) * 3, 0);
    out.assign(size_t(h) * 3, 0);
    for (int x = 0; x < w; ++x) {
        // Columns run left to right, so column 15 has had both passes before it is copied.
        if (x > 20 && x < w - 20) {
            for (int y = 0; y < h; ++y) {
                uchar* row = Bitmap.scanLine(y);
                memcpy(row + x * 3, row + 15 * 3, 3);
            }
            continue;
        }
        // Gather the column into consecutive pixels, the layout blurLine expects, and scatter it
        // back afterwards.
        for (int y = 0; y < h; ++y) memcpy(&line[size_t(y) * 3], Bitmap.constScanLine(y) + x * 3, 3);
        blurLine(k, line, out, h);
        for (int y = 0; y < h; ++y) memcpy(Bitmap.scanLine(y) + x * 3, &line[size_t(y) * 3], 3);
    }
}
