// The push button's vocabulary, the painting of its face, its colour presets and its fade timer.
#pragma once

#include "platform/Graphics.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Fixed underlying types: a value read from outside may lie out of range and is then rejected, not undefined.
enum TLbColorStyle : int {
    lcsCustom, lcsGold, lcsChrome, lcsBlue, lcsRed, lcsUltraFlat1, lcsUltraFlat2, lcsUltraFlatXP, lcsAqua,
    lcsDefault, lcsQuicken
};
enum TLbButtonStyle : int { bsNormal, bsEncarta, bsModern, bsOld, bsShape, bsQuicken };
enum TLbButtonKind : int { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TLbButtonLayout : int { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The colours and flags a colour style sets; members a style leaves unchanged keep what the caller put in.
struct TLbStyleColors {
    TColor Color = clBtnFace;
    TColor LightColor = clWhite;
    TColor ShadowColor = clGray;
    TColor ColorWhenDown = clNone;
    TColor HotTrackColor = clNone;
    bool Flat = false;
    bool Modern = false;   // face style bsModern
    bool Quicken = false;  // face style bsQuicken (wins over Modern)
    TColor FontColor = clBlack;
};

// Fills Colors with the preset of Style; every style first clears Flat, Modern and Quicken and sets the
// font colour to black.
void GetColorStyleColors(TLbColorStyle Style, TLbStyleColors& Colors);

// Everything DrawButtonFace needs to know about one button.
struct TLbButtonFace {
    int W = 0;
    int H = 0;
    int HotTrackStep = 0;            // 0..8, 8 = the full hot colour
    int NumGlyphs = 0;
    const TBitmap* Glyph = nullptr;  // the glyph strip (may be absent)
    bool Down = false;
    bool Hot = false;                // mouse over or focused
    bool Enabled = true;
    bool Flat = false;
    bool WordWrap = false;
    bool PopupMenu = false;
    TLbButtonStyle Style = bsNormal;
    TColor Color = clBtnFace;
    TColor ColorWhenDown = clNone;
    TColor HotTrackColor = clNone;
    TColor LightColor = clWhite;
    TColor ShadowColor = clGray;
    TFont Font;
    TLbButtonLayout Layout = blGlyphLeft;
    QString Caption;
    TAlignment Alignment = taCenter;
};

// The text a caption shows: each "&" that marks an accelerator left out, "&&" shown as one "&".
QString shownCaption(const QString& caption);
// How much of a caption that may not wrap the face shows in width pixels: the length of what remains when
// characters are cut from the end one at a time (a high surrogate left at the end goes with its pair)
// until textWidth of the rest is at most width; 0 when nothing fits.
qsizetype fitCaptionLength(const QString& caption, int width, const std::function<int(const QString&)>& textWidth);
// Paints background, border, caption, glyph and popup arrow of one face style into Canvas.
void DrawButtonFace(TCanvas& Canvas, const TLbButtonFace& Face);
// A vertical gradient of 32 bands from FromColor to ToColor over Left..Right-1 x Top..Bottom-1.
void DrawFaceGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, int Left, int Top, int Right, int Bottom);
// Color moved towards HotTrackColor by Step eighths (steps outside 0..8 are taken as the nearest end), as RGB.
TColor BlendHotTrackColor(TColor Color, TColor HotTrackColor, int Step);
// Draws the CellWidth x CellHeight image at SourceX of the glyph strip at (X, Y), its bottom-left pixel's
// colour left see-through.
void DrawGlyphCell(TCanvas& Canvas, const TBitmap& Glyph, int X, int Y, int SourceX, int CellWidth, int CellHeight);

// Makes the push button's bitmap resources available (the foundation library is linked statically).
void InitLbButtonResources();

// The fade of a button's hot colour: a tick every 30 ms on the GUI thread while running. It is created
// paused; the button pauses it again from inside the tick that ends the fade, and a resumed fade ticks
// first one interval after the resume.
class TLbButtonThread : public QObject {
    Q_OBJECT
public:
    explicit TLbButtonThread(TNotifyEvent DoNotify);
    ~TLbButtonThread() override;

    static constexpr int Interval = 30;

    bool Suspended() const { return FSuspended; }
    void Resume();
    void Suspend();
    // Stops the ticks for good.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // One round of the body: hands a tick to DoEvent unless paused or terminated (the timer calls it).
    void Execute();
    // Calls the notify event with the thread as sender.
    void DoEvent();

private:
    TNotifyEvent FNotify;
    QTimer FTimer;
    bool FSuspended = true;
    bool FTerminated = false;
};
