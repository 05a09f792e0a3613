/*
 * Paints each button picture with plain canvas calls instead of loading an image. Draw_Main_Glyph
 * sizes the bitmap, floods it with magenta and runs the case for the kind, whose helpers set the
 * pen and brush they need before drawing. Later shapes cover earlier ones, so the order of calls
 * within a case is part of the picture.
 */
#include "app/UGlyphs.h"

namespace {
// TColor holds blue in the high byte and red in the low one: kRed, 0x2020D0, is red D0, green 20,
// blue 20.
constexpr TColor kMagenta = 0xFF00FF;
constexpr TColor kInk = 0x404040;
constexpr TColor kPaper = 0xFFFFFF;
constexpr TColor kGreen = 0x00A000;
constexpr TColor kBlue = 0xC06000;
constexpr TColor kYellow = 0x40C8F0;
constexpr TColor kRed = 0x2020D0;

void box(TCanvas& c, int l, int t, int r, int b, TColor fill, TColor line)
{
    c.Pen().SetColor(line);
    c.Pen().SetWidth(1);
    c.Brush().SetColor(fill);
    c.Rectangle(l, t, r, b);
}

void line(TCanvas& c, int x0, int y0, int x1, int y1, TColor col, int width = 1)
{
    c.Pen().SetColor(col);
    c.Pen().SetWidth(width);
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
    // Leaves the pen thin again for a later shape that sets no width itself.
    c.Pen().SetWidth(1);
}

void arrowUp(TCanvas& c, int cx, int top, TColor col)
{
    // Row i runs from cx - i up to, but not including, cx + i + 1, since LineTo leaves out its end
    // point: the widths are 1, 3, 5, 7 and 9.
    for (int i = 0; i < 5; ++i) line(c, cx - i, top + i, cx + i + 1, top + i, col);
    box(c, cx - 1, top + 5, cx + 2, top + 11, col, col);
}

void letter(TCanvas& c, const QString& s, int size, TColor col, const TRect& r)
{
    c.Font().SetName(QStringLiteral("DejaVu Sans"));
    c.Font().SetSize(size);
    c.Font().SetStyle(TFontStyles{fsBold});
    c.Font().SetColor(col);
    // A clear brush keeps the text from painting a background box over the disc behind it.
    c.Brush().SetStyle(bsClear);
    TRect rr = r;
    c.DrawText(s, rr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
}  // namespace

// Must name every kind whose case calls letter, which is Info alone.
bool Main_Glyph_Draws_Text(TMainGlyph kind) { return kind == TMainGlyph::Info; }

void Draw_Main_Glyph(TMainGlyph kind, TBitmap& bmp)
{
    const bool big = kind == TMainGlyph::Info || kind == TMainGlyph::Options || kind == TMainGlyph::Close;
    const int n = big ? 36 : 24;
    bmp.SetSize(n, n);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(kMagenta);
    c.FillRect(TRect{0, 0, n, n});
    switch (kind) {
    case TMainGlyph::New:
        box(c, 4, 2, 18, 22, kPaper, kInk);
        for (int y = 7; y < 18; y += 3) line(c, 7, y, 15, y, 0xA0A0A0);
        box(c, 13, 12, 23, 22, kGreen, kGreen);
        line(c, 18, 14, 18, 21, kPaper, 2);
        line(c, 15, 17, 22, 17, kPaper, 2);
        break;
    case TMainGlyph::Open:
        box(c, 2, 5, 10, 9, kYellow, 0x2090B0);
        box(c, 2, 8, 22, 20, kYellow, 0x2090B0);
        box(c, 5, 11, 22, 20, 0x80E0FF, 0x2090B0);
        break;
    case TMainGlyph::Settings:
        for (int i = 0; i < 3; ++i) {
            const int y = 5 + i * 7;
            line(c, 3, y, 21, y, kInk, 2);
            // The knobs step right from row to row: x is 6, 11, 16 at y 5, 12, 19.
            const int x = 6 + i * 5;
            box(c, x, y - 3, x + 4, y + 4, kBlue, kInk);
        }
        break;
    case TMainGlyph::Network:
        // The connecting lines come first so that the boxes cover their ends.
        line(c, 12, 7, 12, 14, kInk);
        line(c, 5, 14, 20, 14, kInk);
        line(c, 5, 14, 5, 17, kInk);
        line(c, 19, 14, 19, 17, kInk);
        box(c, 8, 2, 17, 8, kBlue, kInk);
        box(c, 1, 16, 10, 22, kGreen, kInk);
        box(c, 14, 16, 23, 22, kGreen, kInk);
        break;
    case TMainGlyph::Modbus:
        box(c, 2, 3, 22, 21, kPaper, kInk);
        box(c, 2, 3, 22, 8, kBlue, kInk);
        for (int y = 12; y < 21; y += 4) line(c, 3, y, 21, y, 0xA0A0A0);
        line(c, 9, 8, 9, 20, 0xA0A0A0);
        break;
    case TMainGlyph::UpdateUdp:
    case TMainGlyph::UpdateSer:
        box(c, 2, 14, 22, 22, 0xD0D0D0, kInk);
        box(c, 4, 17, 7, 19, kGreen, kGreen);
        box(c, 9, 17, 12, 19, kGreen, kGreen);
        arrowUp(c, 17, 2, kind == TMainGlyph::UpdateUdp ? kBlue : kGreen);
        if (kind == TMainGlyph::UpdateUdp) {
            line(c, 3, 3, 3, 11, kInk);
            line(c, 3, 11, 11, 11, kInk);
            box(c, 1, 1, 6, 5, kBlue, kInk);
        } else {
            line(c, 5, 2, 5, 12, kInk, 2);
            box(c, 2, 6, 9, 10, kInk, kInk);
        }
        break;
    case TMainGlyph::Info:
        c.Pen().SetColor(kBlue);
        c.Brush().SetColor(kBlue);
        // Corner ellipses as large as the 30-pixel square turn the rounded rectangle into a disc.
        c.RoundRect(3, 3, 33, 33, 30, 30);
        letter(c, QStringLiteral("i"), 16, kPaper, TRect{3, 3, 33, 33});
        break;
    case TMainGlyph::Options:
        for (int i = 0; i < 3; ++i) {
            const int y = 8 + i * 10;
            line(c, 4, y, 32, y, kInk, 3);
            // The remainder staggers the knobs: 0, 11 and 22 % 20 = 2 put them at x 8, 19 and 10.
            const int x = 8 + ((i * 11) % 20);
            box(c, x, y - 4, x + 7, y + 5, kYellow, kInk);
        }
        break;
    case TMainGlyph::Close:
        line(c, 8, 8, 29, 29, kRed, 5);
        line(c, 28, 8, 7, 29, kRed, 5);
        break;
    }
    // Magenta left uncovered becomes see-through, so no shape may use that colour itself.
    bmp.SetTransparent(true);
}
