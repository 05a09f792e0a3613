/*
 * Turns a snapshot of a button's settings into pixels, supplies its colour presets and ticks its
 * fade. DrawButtonFace works in a fixed sequence: it settles the face colour, then paints
 * background and border, fits and measures the caption, and places caption and glyph from those
 * measurements. The popup arrow comes last. It keeps nothing between calls except the shared arrow
 * bitmap, so whatever can change, the fade step included, must arrive in the TLbButtonFace. The
 * timer class knows no fade position either: it only calls its notify event while it is running.
 */
#include "controls/foundation/LbButtons.h"

#include "platform/EventGuard.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initLbButtonResourcesOnce()
{
    // The static's initializer runs on the first call only; later calls cost just the check.
    static const bool done = [] {
        Q_INIT_RESOURCE(LbButtons);
        return true;
    }();
    Q_UNUSED(done);
}

void InitLbButtonResources() { initLbButtonResourcesOnce(); }

namespace {

constexpr TColor Magenta = 0xFF00FF;

// The popup arrow, loaded once; empty when the resource is missing (then no arrow is drawn).
const TBitmap& popupArrow()
{
    static TBitmap arrow;
    // A failed load is remembered as well: the lambda then ends normally with false, so the
    // resource is not tried again on later paints and the arrow stays empty.
    static const bool loaded = [] {
        try {
            InitLbButtonResources();
            arrow.LoadFromResourceName(QStringLiteral("LBARROW"));
            arrow.SetTransparent(true);
            arrow.SetTransparentMode(tmAuto);
            return true;
        } catch (const std::exception&) {
            arrow.Clear();
            return false;
        }
    }();
    Q_UNUSED(loaded);
    return arrow;
}

}  // namespace

void GetColorStyleColors(TLbColorStyle Style, TLbStyleColors& c)
{
    c.Flat = false;
    c.Modern = false;
    c.Quicken = false;
    c.FontColor = 0x000000;
    // Colour bytes run blue, green, red from high to low, so the face 0x0000FF of lcsRed is pure
    // red. The argument order is face, light, shadow, pressed, hot.
    auto set = [&](TColor face, TColor light, TColor shadow, TColor down, TColor hot) {
        c.Color = face;
        c.LightColor = light;
        c.ShadowColor = shadow;
        c.ColorWhenDown = down;
        c.HotTrackColor = hot;
    };
    // There is no default branch: lcsCustom and a value outside the enum both leave the caller's
    // five colours as they were, with only the flags and the font colour reset above.
    switch (Style) {
    case lcsCustom: break;
    case lcsGold: set(0x00C0C0, 0x00FFFF, 0x008080, clNone, 0x00DFDF); c.Modern = true; break;
    case lcsChrome: set(0xC0C0C0, 0xFFFFFF, 0x808080, clNone, clNone); c.Modern = true; break;
    case lcsBlue: set(0xFF8000, 0xFFFF00, 0xFF0000, clNone, clNone); c.Modern = true; break;
    case lcsRed: set(0x0000FF, 0xC0C0FF, 0x0000C0, clNone, clNone); c.Modern = true; break;
    case lcsUltraFlat1: set(clBtnFace, 0xB59284, 0xB59284, 0xB59284, 0xDED3D6); c.Flat = true; break;
    case lcsUltraFlat2: set(clBtnFace, 0x000000, 0x000000, 0x24DABC, 0x8CF6E4); c.Flat = true; break;
    case lcsUltraFlatXP: set(0xD1D8DB, 0xB59284, 0xB59285, 0xB59285, 0xD2BDB6); c.Flat = true; break;
    case lcsAqua: set(0xECCE94, 0xFCE6D4, 0x000000, clNone, clNone); c.Modern = true; break;
    case lcsDefault: set(clBtnFace, 0xFFFFFF, 0x808080, clNone, clNone); break;
    case lcsQuicken:
        set(0x603000, 0xC0C0C0, 0xC0C0C0, 0xAD6529, 0xCEAE9C);
        c.Quicken = true;
        c.FontColor = 0xFFFFFF;
        break;
    }
}

// Mixes each colour byte separately. Step 4 between 0x00C0C0 and 0x00DFDF takes 192 and 223 to
// 207.5, cut to 207, which gives 0x00CFCF. Both colours go through ColorToRGB first because a
// system colour such as clBtnFace has no channel bytes to mix. clNone is no colour either, so the
// caller tests for it beforehand.
TColor BlendHotTrackColor(TColor Color, TColor HotTrackColor, int Step)
{
    const TColor a = platform::ColorToRGB(Color);
    const TColor b = platform::ColorToRGB(HotTrackColor);
    const double t = std::clamp(Step, 0, 8) / 8.0;
    TColor out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        const auto v = static_cast<TColor>(std::trunc(ca * (1 - t) + cb * t));
        out |= std::min<TColor>(v, 0xFF) << shift;
    }
    return out;
}

void DrawFaceGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Left, int Top, int Right, int Bottom)
{
    // The pen style is put back at the end because the caller draws its border with the same pen.
    // The brush is not restored and keeps the colour of the last band.
    const TPenStyle penStyle = Canvas.Pen().Style();
    Canvas.Pen().SetStyle(psClear);
    const TColor from = platform::ColorToRGB(FromColor);
    const TColor to = platform::ColorToRGB(ToColor);
    double ch[3], step[3];
    for (int i = 0; i < 3; ++i) {
        const int f = (from >> (8 * i)) & 0xFF, t = (to >> (8 * i)) & 0xFF;
        ch[i] = f;
        // 32 colours have 31 steps between them, so the last round reaches ToColor.
        step[i] = (t - f) / 31.0;
    }
    const int span = Bottom - Top;
    // Rounding up by one row keeps gaps from opening between bands. With a span of 62 the bands
    // start 2 rows apart and are 3 high, and each next band paints over the extra row. The last
    // rows are cut off at Bottom.
    const int bandHeight = span / 31 + 1;
    for (int i = 0; i <= 31; ++i) {
        TColor c = 0;
        for (int k = 0; k < 3; ++k) c |= static_cast<TColor>(std::clamp(static_cast<int>(ch[k]), 0, 255)) << (8 * k);
        Canvas.Brush().SetColor(c);
        const int top = Top + (i * span) / 31;
        const int bottom = std::min(top + bandHeight, Bottom);
        Canvas.FillRect(Rect(Left, top, Right, bottom));
        for (int k = 0; k < 3; ++k) ch[k] += step[k];
    }
    Canvas.Pen().SetStyle(penStyle);
}

void DrawGlyphCell(TCanvas& Canvas, const TBitmap& Glyph, int X, int Y, int SourceX, int CellWidth, int CellHeight)
{
    TBitmap cell;
    try {
        cell.Assign(Glyph);
        cell.SetSize(std::max(CellWidth, 0), std::max(CellHeight, 0));
    } catch (const std::exception&) {
        return;  // a cell that cannot be made is not drawn
    }
    // Shifting the whole strip left brings the wanted image into the cell, whose edges cut off the
    // rest. With SourceX 32 and a 16 pixel cell, columns 32 to 47 land on 0 to 15.
    cell.Canvas().Draw(-SourceX, 0, Glyph);
    cell.SetTransparent(true);
    cell.SetTransparentMode(tmAuto);
    Canvas.Draw(X, Y, cell);
}

// Reads pairs from left to right: "Save && E&xit" becomes "Save & Exit", and "&&&x" becomes "&x".
// A single "&" at the very end disappears.
QString shownCaption(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            shown += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            shown += caption[i];
            ++i;
        }
    }
    return shown;
}

qsizetype fitCaptionLength(const QString& caption, int width, const std::function<int(const QString&)>& textWidth)
{
    if (caption.isEmpty() || textWidth(caption) <= width) return caption.size();
    // The lengths that cutting one character at a time passes through, longest first, down to 0. Measuring
    // them all costs a measure of the whole caption per character (seconds for a long one); a text gets no
    // narrower when a character is added, so a bisection over them finds the same first one that fits.
    std::vector<qsizetype> lengths;
    for (qsizetype n = caption.size(); n > 0;) {
        --n;
        // Never stops between the two halves of a surrogate pair, which would leave half a
        // character at the end.
        if (n > 0 && caption[n - 1].isHighSurrogate()) --n;
        lengths.push_back(n);
    }
    size_t lo = 0, hi = lengths.size() - 1;  // lengths[hi] is 0, where cutting stops in any case
    // Everything before lo is too wide, and hi either fits or is the final 0. With ten characters
    // of which seven fit, lengths are 9 down to 0: mid 4 (length 5) fits, mid 2 (length 7) fits,
    // mid 1 (length 8) does not, so lo ends at 2 and the result is 7.
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (lengths[mid] == 0 || textWidth(caption.left(lengths[mid])) <= width) hi = mid;
        else lo = mid + 1;
    }
    return lengths[lo];
}

void DrawButtonFace(TCanvas& Canvas, const TLbButtonFace& Face)
{
    const int W = Face.W, H = Face.H;
    const bool enabled = Face.Enabled;
    const bool down = Face.Down && enabled;  // a disabled button is never drawn pressed
    const TLbButtonStyle style = Face.Style;
    // Pressed content moves one pixel right and down; bsEncarta stays in place and turns bold
    // instead.
    const int P = (down && style != bsEncarta) ? 1 : 0;
    QString caption = Face.Caption;

    // Face colour
    TColor F = platform::ColorToRGB(Face.Color);
    // The pressed colour is tested second, so it replaces the hot blend, whatever the fade step. A
    // disabled button takes neither.
    if (enabled && Face.HotTrackColor != clNone) F = BlendHotTrackColor(Face.Color, Face.HotTrackColor, Face.HotTrackStep);
    if (down && Face.ColorWhenDown != clNone) F = Face.ColorWhenDown;

    // Background
    switch (style) {
    case bsShape:
        // This style fills with a fixed colour and has no border, so the face, hot and pressed
        // colours do not show in it.
        Canvas.Brush().SetColor(Magenta);
        Canvas.Rectangle(-1, -1, W + 1, H + 1);
        break;
    case bsNormal:
    case bsEncarta:
    case bsOld:
        Canvas.Brush().SetColor(F);
        // One pixel larger on every side, so the pen's outline falls outside the button and only
        // the fill is seen.
        Canvas.Rectangle(-1, -1, W + 1, H + 1);
        break;
    case bsModern:
        // Light to face colour over the top quarter, then back to light below. The seam moves with
        // P: for H = 40 it lies at row 10, or at 11 when pressed.
        DrawFaceGradient(Canvas, Face.LightColor, F, 2, 2, W - 2, H / 4 + P);
        DrawFaceGradient(Canvas, F, Face.LightColor, 2, H / 4 + P, W - 2, H - 1);
        break;
    // The fill waits for the border step, where a rounded rectangle leaves the corners untouched.
    case bsQuicken: break;
    }
    // From here on shapes must draw outlines only; a solid brush would let the bsModern border
    // shapes cover the gradient.
    Canvas.Brush().SetStyle(bsClear);

    // Border
    TPen& pen = Canvas.Pen();
    switch (style) {
    case bsNormal:
    case bsEncarta:
    case bsOld:
        // A flat button gets its border only while it is enabled and either hot or pressed.
        if (Face.Flat && !(enabled && (Face.Hot || down))) break;
        if (style == bsOld) {
            pen.SetColor(Face.ShadowColor);
            if (down) {
                Canvas.MoveTo(1, H - 3);
                Canvas.LineTo(1, 1);
                Canvas.LineTo(W - 2, 1);
            } else {
                Canvas.MoveTo(W - 2, 0);
                Canvas.LineTo(W - 2, H - 2);
                Canvas.LineTo(0, H - 2);
            }
            pen.SetColor(down ? cl3DDkShadow : Face.LightColor);
            Canvas.MoveTo(0, H - 1);
            Canvas.LineTo(0, 0);
            Canvas.LineTo(W - 1, 0);
            pen.SetColor(down ? Face.LightColor : cl3DDkShadow);
            Canvas.LineTo(W - 1, H - 1);
            Canvas.LineTo(-1, H - 1);
        } else {
            // The pen changes colour at the top right corner without a new MoveTo, so the right
            // and bottom edges continue from there. Swapping light and shadow makes the raised
            // edge look sunken.
            pen.SetColor(down ? Face.ShadowColor : Face.LightColor);
            Canvas.MoveTo(0, H - 1);
            Canvas.LineTo(0, 0);
            Canvas.LineTo(W - 1, 0);
            pen.SetColor(down ? Face.LightColor : Face.ShadowColor);
            Canvas.LineTo(W - 1, H - 1);
            Canvas.LineTo(0, H - 1);
        }
        break;
    case bsModern:
        pen.SetColor(down ? Face.ShadowColor : F);
        // Fills the one-pixel ring between the gradient, which starts at 2, and the rounded
        // outline at 0.
        Canvas.Rectangle(1, 1, W - 1, H - 1);
        pen.SetColor(Face.ShadowColor);
        Canvas.RoundRect(0, 0, W, H, 6, 6);
        break;
    case bsQuicken: {
        const TPenStyle ps = pen.Style();
        pen.SetStyle(psClear);
        Canvas.Brush().SetColor(F);
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.RoundRect(0, 1, W, H, 4, 4);
        Canvas.Brush().SetStyle(bsClear);
        // The lines below need a visible pen, so a pen that arrived as psClear becomes solid.
        pen.SetStyle(ps == psClear ? psSolid : ps);
        pen.SetColor(Face.ShadowColor);
        Canvas.MoveTo(4, 0);
        Canvas.LineTo(W - 5, 0);
        Canvas.MoveTo(4, H - 1);
        Canvas.LineTo(W - 5, H - 1);
        break;
    }
    case bsShape: break;
    }

    // Font
    Canvas.SetFont(Face.Font);
    // Must come before the caption is measured, since bold text is wider.
    if (style == bsEncarta && down) Canvas.Font().SetStyle(Canvas.Font().Style().Include(fsBold));

    // Glyph cell
    const TBitmap* glyph = Face.Glyph;
    const int GH = glyph ? glyph->Height() : 0;
    // A 64 pixel strip with 4 images gives 16. Without a glyph or an image count it is 0, which
    // also drops the glyph's share of the width in the side layouts.
    const int GW = (glyph && Face.NumGlyphs > 0) ? std::max(glyph->Width() / Face.NumGlyphs, 0) : 0;
    int sourceX = 0;
    // The strip's order is normal, disabled, pressed, hot: offsets 0, 16, 32 and 48 for 16 pixel
    // images. Pressed goes before hot, and both fall back to the first image when the strip is too
    // short for them.
    if (!enabled) sourceX = GW;
    else if (down && Face.NumGlyphs >= 3) sourceX = 2 * GW;
    else if (Face.Hot && Face.NumGlyphs >= 4) sourceX = 3 * GW;
    auto drawGlyph = [&](int x, int y) {
        if (glyph) DrawGlyphCell(Canvas, *glyph, x, y, sourceX, GW, GH);
    };

    unsigned format = DT_CENTER | DT_WORDBREAK;
    if (Face.Alignment == taLeftJustify) format = DT_LEFT | DT_WORDBREAK;
    else if (Face.Alignment == taRightJustify) format = DT_RIGHT | DT_WORDBREAK;

    // Caption fitting: cut from the end until it fits (unless it may wrap), then measure it.
    int TH = 0, MW = 0;
    // Shortens caption itself and sets TH and MW, so it has to run before any position is worked
    // out. DT_CALCRECT only sizes the rectangle and draws nothing; as it starts at 0, its bottom
    // and right are the text's height and width.
    auto fit = [&](int L) {
        if (!Face.WordWrap)
            caption.truncate(fitCaptionLength(caption, L, [&Canvas](const QString& t) { return Canvas.TextWidth(shownCaption(t)); }));
        TRect r = Rect(0, 0, L, 0);
        Canvas.DrawText(caption, r, DT_CALCRECT | DT_WORDBREAK);
        TH = r.Bottom;
        MW = r.Right;
    };

    if (style == bsShape) {
        fit(std::max(W - 8, 0));
        // Glyph and caption are both centred, the caption on top; Layout and Alignment play no
        // part, and only the caption moves when pressed.
        drawGlyph((W - GW) / 2, (H - GH) / 2);
        TRect r = Rect(P, (H - TH) / 2 + P, W, H);
        Canvas.DrawText(caption, r, DT_WORDBREAK | DT_CENTER);
    } else {
        int L = 0, TX = 0, TY = 0, GX = 0, GY = 0;
        const bool left = Face.Alignment == taLeftJustify, right = Face.Alignment == taRightJustify;
        if (Face.Layout == blGlyphLeft || Face.Layout == blGlyphRight) {
            // Margins of 4 on each side, plus the glyph and a gap of 4: W = 100 and GW = 16 leave
            // 72.
            L = std::max(W - 8 - (GW > 0 ? GW + 4 : 0), 0);
            fit(L);
            TX = P + 4;
            TY = (H - TH) / 2 + P;
            GY = (H - GH) / 2 + P;
            // Includes the gap to the glyph; 0 for an empty caption, so that a glyph alone is
            // centred exactly.
            const int TW = caption.isEmpty() ? 0 : MW + 4;
            if (Face.Layout == blGlyphLeft) {
                if (GW > 0) TX += GW + 4;
                GX = P + 4;
                if (!Face.WordWrap) {
                    if (left) GX = P + 4;
                    else if (right) GX = W - 4 - GW - TW + P;
                    else GX = (W - GW) / 2 + P - TW / 2;
                }
            } else {
                GX = TX + TW;
                if (!Face.WordWrap) {
                    if (left) GX = TX + TW;
                    else if (right) GX = W - 4 + P - GW;
                    else GX = (W - GW) / 2 + P + TW / 2;
                }
            }
        } else {
            L = std::max(W - 8, 0);
            fit(L);
            // Caption and glyph are centred as one block. For H = 60, TH = 13 and GH = 16, S is
            // 33; with the glyph on top it starts at row 13 and the caption at 29.
            const int S = TH + (GH > 0 ? GH + 4 : 0);
            TX = P + 4;
            if (Face.Layout == blGlyphTop) {
                TY = (H - S) / 2 + GH + P;
                GY = (H - S) / 2 + P;
            } else {
                TY = (H - S) / 2 + P;
                GY = (H - S) / 2 + TH + P;
            }
            if (left) GX = P + 4;
            else if (right) GX = W - GW - 4 + P;
            else GX = (W - GW) / 2 + P;
        }
        // Grey replaces the font's own colour on the canvas only; Face is const and keeps its
        // font.
        if (!enabled) Canvas.Font().SetColor(0x808080);
        TRect r = Rect(TX, TY, TX + L, TY + TH);
        Canvas.DrawText(caption, r, format);
        drawGlyph(GX, GY);
    }

    if (Face.PopupMenu) {
        const TBitmap& arrow = popupArrow();
        if (!arrow.Empty()) Canvas.Draw(W - 11, H / 2 - 1, arrow);
    }
}

// ---------------------------------------------------------------------------------------------------------

TLbButtonThread::TLbButtonThread(TNotifyEvent DoNotify) : FNotify(std::move(DoNotify))
{
    FTimer.setInterval(Interval);
    FTimer.setTimerType(Qt::PreciseTimer);
    // Exceptions must not escape from a slot into Qt's event loop, so the tick is run through
    // Guarded. The timer is not started here; that takes a Resume.
    connect(&FTimer, &QTimer::timeout, this, [this] { platform::Guarded([this] { Execute(); }); });
}

TLbButtonThread::~TLbButtonThread() { FTimer.stop(); }

void TLbButtonThread::Resume()
{
    if (FTerminated) return;
    FSuspended = false;
    // Starting an active QTimer restarts its interval, so repeated calls could otherwise keep
    // putting off the next tick.
    if (!FTimer.isActive()) FTimer.start();
}

void TLbButtonThread::Suspend()
{
    FSuspended = true;
    FTimer.stop();
}

void TLbButtonThread::Terminate()
{
    FTerminated = true;
    FTimer.stop();
}

void TLbButtonThread::Execute()
{
    // Execute is public and may be called without the timer, so stopping the timer alone would not
    // hold back a tick.
    if (FTerminated || FSuspended) return;
    DoEvent();
}

void TLbButtonThread::DoEvent()
{
    if (FNotify) FNotify(this);
}
