// Fuzzes the mini-HTML renderer: any bytes are measured, hit-tested and painted into a small bitmap without
// crashing, and the measures stay sane.
//
// Input: byte 0 holds the switches (wrap, hit-test only, keep text colour, hover-only style, blink phase),
// bytes 1-2 the point, the rest is the text as UTF-8.
#include "controls/foundation/AsgHTMLE.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || size > 8192) return 0;
    const std::uint8_t flags = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));

    static TBitmap bmp;
    if (bmp.Empty()) bmp.SetSize(160, 120);
    TCanvas& c = bmp.Canvas();
    const TFont font = c.Font();

    THTMLPaintOptions o;
    o.WordWrap = flags & 1;
    o.KeepTextColor = flags & 4;
    o.HoverOnlyStyle = flags & 8;
    o.BlinkOn = flags & 16;
    o.HoverLinkIndex = (flags >> 5) & 3;
    o.FocusedLinkIndex = int((flags >> 5) & 3) - 1;
    o.X = data[1] - 20;
    o.Y = data[2] - 20;
    const TRect rect{2, 2, 150, 110};

    THTMLPaintResult m;
    o.MeasureOnly = true;
    if (PaintHTMLText(c, text, rect, o, m)) __builtin_trap();  // measuring never reports a hit
    if (m.TotalHeight <= 0 || m.MaxLineWidth < 0 || m.LinkCount < 0) __builtin_trap();

    o.MeasureOnly = false;
    o.HitTestOnly = flags & 2;
    THTMLPaintResult r;
    PaintHTMLText(c, text, rect, o, r);
    if (r.LinkCount < 0 || r.LinkIndexAtPoint < -1 || r.LinkIndexAtPoint > r.LinkCount) __builtin_trap();
    if (!(c.Font() == font)) __builtin_trap();  // the canvas font is given back
    return 0;
}
