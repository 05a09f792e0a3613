// Small windows and bitmap routines of two visual cues of the grid: the arrow windows shown at the insertion
// point while a column or row moves, and the soft focus frame (a top-most translucent window, a premultiplied
// 32-bit mask, a rounded-rectangle mask builder and a Gaussian blur).
//
// Layered windows are translucent top-level Qt windows here: frameless tool windows with a translucent
// background; the arrow window's shape is its mask.
//
// Invariants: 24-bit bitmaps are QImage::Format_RGB888 or Format_BGR888 (device-independent, one scan line
// per row); masks are QImage::Format_ARGB32_Premultiplied; the blur computes only the border bands and copies
// row 15 and column 15 into the interior, which is exact for frame-shaped masks.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "platform/Controls.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QImage>
#include <QPolygon>
#include <QWidget>

#include <array>
#include <exception>
#include <string>

// A bitmap that a bitmap routine cannot work on; a plain exception of the class library to its callers.
class EInvalidBitmap : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A borderless top-level window cut to the shape of an arrow, filled with its colour.
class TArrowWindow : public TControlT<QWidget> {
public:
    // Init: the window for AOwner, hidden, lime, shaped for the direction.
    TArrowWindow(QWidget* AOwner, TArrowDirection Direction);

    TArrowDirection Dir() const { return FDir; }
    // The outline in client coordinates (7 points).
    const QPolygon& Arrow() const { return FArrow; }
    // Repaints the arrow.
    TColor Color() const { return FColor; }
    void SetColor(TColor c);

    static QPolygon ArrowOutline(TArrowDirection Direction);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TArrowDirection FDir;
    QPolygon FArrow;
    TColor FColor = clLime;
};

class TGridAlphaMask;

// The focus frame's window: top-most, disabled (it never takes input or focus), translucent. It shows the
// premultiplied picture it is given, or nothing.
class TGridFocusWindow : public TControlT<QWidget> {
public:
    explicit TGridFocusWindow(QWidget* AOwner = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; update(); }
    // The layered window's content: the mask's pixels at the mask's opacity; the window takes the mask's size.
    void UpdateFromMask(const TGridAlphaMask& Mask);
    const QImage& Picture() const { return FPicture; }
    qreal PictureOpacity() const { return FOpacity; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TColor FColor = clRed;
    QImage FPicture;
    qreal FOpacity = 1.0;
};

// A premultiplied 32-bit bitmap with an overall opacity.
class TGridAlphaMask {
public:
    TGridAlphaMask() = default;

    PROPERTY(quint8, Opacity, FOpacity)
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    const QImage& Image() const { return FImage; }

    // From another mask: its opacity and pixels (and so its size).
    void Assign(const TGridAlphaMask& Source);
    // From any picture: an ordinary copy, then 32 bits per pixel.
    void Assign(const QImage& Source);
    // For a 24-bit Bitmap: takes its size; alpha is the red channel of Mask at the same place (0 where Mask
    // has no pixel or is not 24-bit), colours are Bitmap's premultiplied by it. Other bitmaps: nothing.
    // Color is not used.
    void MergeMask(const QImage& Mask, const QImage& Bitmap, TColor Color);

private:
    QImage FImage;
    quint8 FOpacity = 255;
};

// Gaussian kernel of the blur: half-width Size (1 .. 9) and weights for offsets -10 .. 10.
struct TBlurKernel {
    int Size = 0;
    std::array<float, 21> Weights{};
    float Weight(int Offset) const { return Weights[size_t(Offset + 10)]; }
};
TBlurKernel MakeGaussianKernel(double Radius);

// Makes Bitmap a black 24-bit Width x Height picture with a white rounded rectangle (filled when PenWidth < 1,
// else outlined with that pen), blurred with radius Blur when Blur > 0.
void BuildRoundRectMask(QImage& Bitmap, int Width, int Height, int PenWidth, int Radius, double Blur);

// Blurs a 24-bit bitmap in place; raises EInvalidBitmap "Blur only works for 24-bit bitmaps" for any other
// (the bitmap is then unchanged). A radius that is not positive leaves the bitmap as it is.
void GaussianBlurBitmap(QImage& Bitmap, double Radius);
