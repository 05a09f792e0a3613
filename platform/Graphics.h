// The canvas, pens, brushes, fonts and bitmaps the controls paint with, in the class library's terms.
//
// Invariants of the canvas (every control's pixels depend on them):
// - Colours are TColor values (0x00BBGGRR, system colours 0xFF0000nn) up to the moment a pixel is written;
//   only this unit turns them into QColor.
// - A line drawn to a point stops one pixel short of it; a rectangle's outline occupies the first and last
//   pixel inside its bounds and the brush fills what lies inside the outline; with a clear pen the filled
//   shape is one pixel narrower and lower (Rectangle, RoundRect). FillRect and FrameRect cover exactly
//   Left..Right-1 x Top..Bottom-1.
// - Pens of width 1 are rasterised here, pixel by pixel, so the rules above hold whatever Qt would do;
//   solid horizontal and vertical runs are one filled rectangle, which covers exactly those pixels.
// - Text layouts and font metrics are cached by everything that decides them (text, font, width, format),
//   so a changed text or font is a new entry and nothing cached can go stale.
// - A clip region, once set, limits every drawing call of the canvas until it is reset; it belongs to the
//   canvas, not to the painter, so it outlives the painter's end.
// - A bitmap's canvas paints straight into the bitmap's image; the bitmap ends the painting before it
//   touches the image itself (resize, copy, pixel reads), so no two owners ever write one image.
#pragma once

#include "platform/Property.h"
#include "platform/Sets.h"
#include "platform/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QPaintDevice;

namespace platform {
// A TColor resolved to an RGB colour (system colours through the application's palette).
QColor ToQColor(TColor c);
// The RGB value 0x00BBGGRR of a colour (system colours resolved).
TColor ColorToRGB(TColor c);
}  // namespace platform

// Geometry with the class library's conventions: Right and Bottom lie just outside the rectangle.
struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};

inline TPoint Point(int X, int Y) { return TPoint{X, Y}; }
inline TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }

// Errors of the graphics objects, with the class library's messages.
class EOutOfResources : public std::runtime_error {
public:
    EOutOfResources() : std::runtime_error("Out of system resources") {}
};

class EResNotFound : public std::runtime_error {
public:
    explicit EResNotFound(const QString& Name) : std::runtime_error(("Resource " + Name + " not found").toStdString()) {}
};

// ---------------------------------------------------------------------------------------------------------

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// Raster operations of the pen, as the class library lists them.
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

class TPen {
public:
    PROPERTY(TColor, Color, color_)
    PROPERTY(TPenStyle, Style, style_)
    // Widths below 1 count as 1.
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w < 1 ? 1 : (w > 1000 ? 1000 : w); }
    PROPERTY(TPenMode, Mode, mode_)
    void Assign(const TPen& p) { *this = p; }

private:
    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    int width_ = 1;
    TPenMode mode_ = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush {
public:
    TColor Color() const { return color_; }
    // As in the class library, giving a clear brush a colour makes it solid.
    void SetColor(TColor c)
    {
        color_ = c;
        if (style_ == bsClear) style_ = bsSolid;
    }
    PROPERTY(TBrushStyle, Style, style_)
    void Assign(const TBrush& b) { *this = b; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles.
using TFontStyles = TSet<TFontStyle>;

// A font by name, size, colour and style. Height < 0 is the character height in pixels, > 0 the cell height,
// 0 the default size; Size is in points at 96 pixels per inch, as the class library's screen fonts.
class TFont {
public:
    TFont();
    PROPERTY(QString, Name, name_)
    int Height() const { return height_; }
    void SetHeight(int h);
    int Size() const;
    void SetSize(int points);
    PROPERTY(TColor, Color, color_)
    PROPERTY(TFontStyles, Style, style_)
    // Angle of the text base line in tenths of a degree, counter-clockwise (TextOut honours it).
    PROPERTY(int, Orientation, orientation_)
    void Assign(const TFont& f) { *this = f; }
    bool operator==(const TFont&) const = default;

    // The Qt font this describes (pixel-sized, so it measures the same on every device).
    QFont ToQFont() const;
    // A Qt font as a canvas font: family, pixel height and styles (the colour stays the default).
    static TFont FromQFont(const QFont& q);

    static constexpr int PixelsPerInch = 96;

private:
    QString name_;
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    int orientation_ = 0;
};

// ---------------------------------------------------------------------------------------------------------

// DrawText formats (the values of the platform's text drawing call).
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;         // with DT_SINGLELINE only
constexpr unsigned DT_BOTTOM = 0x8;          // with DT_SINGLELINE only
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;     // tab stops every eight characters
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_EXTERNALLEADING = 0x200;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_EDITCONTROL = 0x2000;  // a word wider than the line is broken between characters
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_HIDEPREFIX = 0x100000; // "&" is processed but nothing is underlined

enum TTransparentMode { tmAuto, tmFixed };

class TBitmap;

// Paints on a bitmap (TBitmap::Canvas) or on a widget inside its paint event (TCanvas(device)).
class TCanvas {
public:
    // Paints on a device (a widget in its paint event); painting ends with the canvas.
    explicit TCanvas(QPaintDevice* device);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }

    PROPERTY(TPoint, PenPos, penPos_)
    void MoveTo(int X, int Y) { penPos_ = TPoint{X, Y}; }
    // Draws from the pen position towards (X, Y), leaving (X, Y) itself unpainted, and moves the pen there.
    void LineTo(int X, int Y);

    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // A rectangle with corners rounded by an ellipse of X3 x Y3.
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    // Fills with the brush; the pen is not used.
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    // The dotted frame of a focused control: every other pixel inverted, so drawing it twice removes it.
    void DrawFocusRect(const TRect& r);

    // Pixel colour (0x00BBGGRR); clNone outside the canvas or on a device that cannot be read.
    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor c);

    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;
    TSize TextExtent(const QString& Text) const;
    // Text with its cell's top-left corner at (X, Y); the pen moves to the end of the text.
    void TextOut(int X, int Y, const QString& Text);
    // Text in a rectangle with DT_* formats; returns the height of the text. With DT_CALCRECT nothing is
    // drawn and Rect is set to the text's extent (Right = Left + widest line, Bottom = Top + height).
    int DrawText(const QString& Text, TRect& Rect, unsigned Format);

    // Draws a bitmap with its top-left corner at (X, Y); a transparent bitmap leaves its transparent
    // colour's pixels unpainted.
    void Draw(int X, int Y, const TBitmap& Graphic);
    // The same, scaled to fill Rect.
    void StretchDraw(const TRect& Rect, const TBitmap& Graphic);

    // A closed polygon: the brush fills every pixel whose position lies inside the outline (alternate rule),
    // then the pen draws the outline through every point and back to the first. Fewer than two points draw
    // nothing; the pen position stays where it was.
    void Polygon(const std::vector<TPoint>& Points);
    // The ellipse inscribed in the rectangle, with the outline and fill rules of Rectangle.
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }

    // Clipping: once set, every drawing call (text, pixels and bitmaps included) paints only inside the clip
    // region; without one it paints everywhere. The region survives the bitmap's own pixel work.
    void IntersectClipRect(const TRect& R);
    void ExcludeClipRect(const TRect& R);
    void ResetClip();
    bool HasClip() const { return clipped_; }
    // The box around what may still be painted: the clip region's bounds, or the whole device without one.
    TRect ClipBox() const;

    // Lets Qt code (the widget style, the visual-styles binding) paint with this canvas's painter, clip
    // included; the painter's state is restored afterwards. Nothing happens when there is nothing to paint on.
    void PaintWithQt(const std::function<void(QPainter&)>& Paint);

    // Called after each change of the pixels (the bitmap uses it to drop what it derived from them).
    std::function<void()> OnChange;

    // ---- Resolution ----
    // The dots per inch the canvas stands for: 96 on screen; a printed page (or a test) sets its own, and
    // painters that size pictures or point sizes by it follow. A value outside 24 .. 4800 is taken as 96.
    int PixelsPerInchX() const { return ppiX_; }
    int PixelsPerInchY() const { return ppiY_; }
    void SetPixelsPerInch(int X, int Y);
    void SetPixelsPerInch(int Both) { SetPixelsPerInch(Both, Both); }

private:
    friend class TBitmap;
    explicit TCanvas(TBitmap* owner);
    QPainter* painter();
    void release();
    void changed();
    QSize deviceSize() const;
    void applyMode(QPainter* p) const;
    void drawSpans(const std::vector<QRect>& spans, TColor c) { drawRuns(spans.data(), spans.size(), c); }
    void drawRuns(const QRect* runs, std::size_t count, TColor c);
    bool solidRun(int x0, int y0, int x1, int y1, QRect& run) const;
    void rasterLine(int x0, int y0, int x1, int y1, std::vector<QRect>& spans, int& dashPos) const;
    void outline(int l, int t, int r, int b);
    void drawImage(const QRect& target, const TBitmap& Graphic);
    void applyClip();
    // Paint-time caches: the device cannot change size while a painter is open on it, and the clip's
    // emptiness only changes with the clip.
    mutable QSize devSize_;
    mutable bool devSizeKnown_ = false;
    int clipEmpty_ = -1;  // -1 unknown, else whether the clip leaves nothing of the device
    std::shared_ptr<const void> painterFont_;  // the cached font the open painter holds outside any save

    TBitmap* owner_ = nullptr;
    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    QRegion clip_;
    bool clipped_ = false;
    int ppiX_ = TFont::PixelsPerInch;
    int ppiY_ = TFont::PixelsPerInch;
};

// A picture in memory with its own canvas (32-bit RGB pixels).
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    // Keeps the pixels that still fit; new pixels are white. Negative sizes count as 0; a size too large
    // to hold raises EOutOfResources.
    void SetSize(int w, int h);
    bool Empty() const { return Width() == 0 || Height() == 0; }

    TCanvas& Canvas() { return canvas_; }

    // The transparency setters also drop the cached mask.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    // tmAuto takes the colour of the bottom-left pixel at drawing time.
    void SetTransparentMode(TTransparentMode m);
    // The colour that a transparent bitmap leaves unpainted; setting it switches to tmFixed.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor c);

    // Copies pixels and transparency settings.
    void Assign(const TBitmap& Source);
    // Makes the bitmap empty.
    void Clear();
    // Loads one of the program's bitmap resources (":/bitmaps/<Name>.png"); raises EResNotFound.
    void LoadFromResourceName(const QString& Name);
    // Takes a picture; an alpha channel is flattened onto 0xFF00FF, so see-through pixels stay see-through.
    void LoadFromImage(const QImage& Image);

    TColor Pixel(int X, int Y) const;
    const QImage& Image() const;

private:
    friend class TCanvas;
    void changed() { maskValid_ = false; }
    const QImage& masked() const;

    QImage image_;  // null while either side is 0
    int width_ = 0;
    int height_ = 0;
    TCanvas canvas_;
    bool transparent_ = false;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clNone;
    mutable QImage mask_;
    mutable bool maskValid_ = false;
    mutable TColor maskKey_ = clNone;
};

// ---------------------------------------------------------------------------------------------------------
// Classic 3-D edges and frame controls of the window manager, drawn in the system colours of the palette.

// Edges: outer and inner borders, raised or sunken.
constexpr unsigned BDR_RAISEDOUTER = 0x1;
constexpr unsigned BDR_SUNKENOUTER = 0x2;
constexpr unsigned BDR_RAISEDINNER = 0x4;
constexpr unsigned BDR_SUNKENINNER = 0x8;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
// Sides and options of DrawEdge.
constexpr unsigned BF_LEFT = 0x1;
constexpr unsigned BF_TOP = 0x2;
constexpr unsigned BF_RIGHT = 0x4;
constexpr unsigned BF_BOTTOM = 0x8;
constexpr unsigned BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr unsigned BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_MIDDLE = 0x800;    // fill what the edges leave in the face colour
constexpr unsigned BF_SOFT = 0x1000;     // the lighter pair of colours outside, for buttons
constexpr unsigned BF_ADJUST = 0x2000;   // the rectangle shrinks to what the edges leave
constexpr unsigned BF_FLAT = 0x4000;     // one shadow-coloured line in place of the outer edge
constexpr unsigned BF_MONO = 0x8000;     // one text-coloured line in place of the outer edge

// Draws the edges of Rect: each border is one pixel on every side named in Flags, left and top in the border's
// light colour, then right and bottom in its dark colour (which so takes the two far corners). Returns true.
bool DrawEdge(TCanvas& Canvas, TRect& Rect, unsigned Edge, unsigned Flags);

// Frame control types and states.
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFC_BUTTON = 4;
constexpr unsigned DFCS_SCROLLUP = 0x0;
constexpr unsigned DFCS_SCROLLDOWN = 0x1;
constexpr unsigned DFCS_SCROLLLEFT = 0x2;
constexpr unsigned DFCS_SCROLLRIGHT = 0x3;
constexpr unsigned DFCS_SCROLLCOMBOBOX = 0x5;
constexpr unsigned DFCS_BUTTONCHECK = 0x0;
constexpr unsigned DFCS_BUTTONRADIO = 0x4;
constexpr unsigned DFCS_BUTTON3STATE = 0x8;
constexpr unsigned DFCS_BUTTONPUSH = 0x10;
constexpr unsigned DFCS_INACTIVE = 0x100;
constexpr unsigned DFCS_PUSHED = 0x200;
constexpr unsigned DFCS_CHECKED = 0x400;
constexpr unsigned DFCS_HOT = 0x1000;
constexpr unsigned DFCS_ADJUSTRECT = 0x2000;
constexpr unsigned DFCS_FLAT = 0x4000;

// Draws a classic frame control in Rect: push buttons, check boxes and radio buttons (DFC_BUTTON), scroll
// arrows and the combo box arrow (DFC_SCROLL). Pushed buttons are sunken; pushed arrows are flat with the glyph
// one pixel lower and to the right; inactive arrows are embossed; flat controls have a one-line frame; hot
// looks like normal in the classic look. DFCS_ADJUSTRECT shrinks Rect by the frame. Returns false, drawing
// nothing, for a type or kind not listed here.
bool DrawFrameControl(TCanvas& Canvas, TRect& Rect, unsigned Type, unsigned State);
