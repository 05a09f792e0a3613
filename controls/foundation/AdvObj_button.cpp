/*
 * Paints a flat or framed push button and turns mouse, shortcut and action input into clicks,
 * toggles and group changes. Mouse handlers record the press in FState and FDragging and the hover
 * in FMouseInControl, then ask for a repaint; Paint corrects FState against the enabled and down
 * flags before it draws. Down changes go through SetDown, which tells sibling buttons with the
 * same group index, and these rise through groupMessage. Colours come from a preset table or from
 * single properties, and the glyph copies are derived from the main glyph ahead of painting.
 * Handlers that can run user code do so inside the platform guards.
 */
#include "controls/foundation/AdvObj_button.h"
#include "platform/CaptionAccelerator.h"

#include <QFontMetrics>

#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "platform/EventGuard.h"

#include <QEnterEvent>
#include <QHideEvent>
#include <QImage>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>

#include <algorithm>
#include <cmath>

namespace {

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long long roundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }
// Colours are stored as 0xBBGGRR, so index 0 is red, 1 green and 2 blue.
int channel(TColor c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }

// A negative d shrinks the rectangle: (0, 0, 22, 23) with -1 becomes (1, 1, 21, 22).
TRect inflated(const TRect& r, int d) { return Rect(r.Left - d, r.Top - d, r.Right + d, r.Bottom + d); }
TRect offsetRect(const TRect& r, int dx, int dy) { return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); }

// A face in one colour or a gradient, framed in Border (clNone: no frame).
void fillFace(TCanvas& c, const TRect& r, TColor from, TColor to, TColor border)
{
    // Pen and brush both take the face colour, so without a border the rectangle's edge merges
    // with its fill.
    if (to == clNone) {
        PlainCanvasTools tools(c);
        tools.both(from);
        if (border != clNone) c.Pen().SetColor(border);
        c.Rectangle(r);
    } else {
        // Any real end colour means a vertical gradient in 16 bands, framed by the same call.
        PaintButtonGradient(c, from, to, false, r, 16, border);
    }
}

// An outline with a clear brush: 8-pixel round corners, or square.
void outline(TCanvas& c, const TRect& r, TColor color, bool rounded)
{
    // The brush has to be clear here, as the outline goes on top of a face that is already
    // painted.
    PlainCanvasTools tools(c);
    c.Pen().SetColor(color);
    c.Brush().SetStyle(bsClear);
    if (rounded)
        c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 8, 8);
    else
        c.Rectangle(r);
}

// A copy of a glyph whose pixels the caller recolours; drawn with its bottom-left colour see-through.
void seeThrough(TBitmap& b)
{
    b.SetTransparent(true);
    b.SetTransparentMode(tmAuto);
}

// One colour scheme for SetLook. A clNone in a "To" field makes that face a single colour; a
// clNone border leaves the frame out.
struct LookPreset {
    TColor color, colorTo, hot, hotTo, down, downTo, checked, checkedTo, borderDown, borderHot;
    bool rounded;
};

constexpr TColor orange = 0x55ADFF;  // blue 0x55, green 0xAD, red 0xFF
// The row number is the Look value, and applyThemeLook picks rows 1 to 4 by number, so new rows
// belong at the end.
const LookPreset lookPresets[] = {
    {0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE, true},
    {clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31, false},
    {0xFDEADA, 0xE4AE88, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, orange, 0x000000, 0x000000, false},
    {0xCFF0EA, 0x8CC0B1, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, orange, 0x000000, 0x000000, false},
    {0xECE2E1, 0xB39698, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, orange, 0x000000, 0x000000, false},
    {clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone, false},
    {0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080, false},
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Unit routines

bool IsWindowsXPOrLater() { return IsWinXP(); }

bool IsThemedPaintingAvailable(const TVisualStylesBinder& Styles)
{
    return IsWindowsXPOrLater() && Styles.ThemeActive() && IsComCtl6();
}

int GetWindowsColorScheme(const TThemeLibrary& Library) { return IsWindowsXPOrLater() ? WindowsColorScheme(Library) : 0; }

void PaintButtonGradient(TCanvas& Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                         int Steps, TColor BorderColor)
{
    // Guards the divisions by Steps below against zero and negative counts.
    if (Steps < 1) Steps = 1;
    PlainCanvasTools tools(Canvas);
    if (!R.IsEmpty() && FromColor != clNone) {
        // System colours such as clBtnFace are indices rather than channel values, so they must be
        // resolved before the channels are mixed.
        const TColor from = platform::ColorToRGB(FromColor);
        // Without an end colour both ends are equal and the bands come out in one colour.
        const TColor to = ToColor == clNone ? from : platform::ColorToRGB(ToColor);
        const int start = Horizontal ? R.Left : R.Top;
        const int end = Horizontal ? R.Right : R.Bottom;
        // Kept as a fraction so that rounding errors do not add up: 23 pixels in 16 steps give
        // 1.4375 each, and the bands start at 0, 1, 3, 4 and so on.
        const double share = static_cast<double>(end - start) / Steps;
        for (int i = 0; i < Steps; ++i) {
            TColor band = 0;
            for (int k = 0; k < 3; ++k) {
                // For red going from 218 to 136 in 16 steps, band 8 gets 218 - 41 = 177 and band
                // 15 gets 218 - 77 = 141. The index stops at Steps - 1, so the last band stays a
                // little short of the end colour.
                const long long v = channel(from, k) +
                                    roundEven(static_cast<double>(i) * (channel(to, k) - channel(from, k)) / Steps);
                band |= static_cast<TColor>(std::clamp<long long>(v, 0, 255)) << (8 * k);
            }
            // Each band runs one pixel past its share, so no gap remains between bands; the last one
            // reaches one pixel past the rectangle (the canvas clips).
            const int a = start + static_cast<int>(roundEven(share * i));
            const int b = start + static_cast<int>(roundEven(share * (i + 1))) + 1;
            Canvas.Brush().SetColor(band);
            Canvas.FillRect(Horizontal ? Rect(a, R.Top, b, R.Bottom) : Rect(R.Left, a, R.Right, b));
        }
    }
    // The frame comes last because the bands would cover it, and it is drawn even when the start
    // colour is clNone and no band was painted.
    if (BorderColor != clNone) {
        Canvas.Pen().SetColor(BorderColor);
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Rectangle(R);
    }
}

TFont canvasFontOf(const QFont& q) { return TFont::FromQFont(q); }

TFont parentFontOf(const QWidget* w, TColor Color)
{
    // Without a widget the result is a default font that differs in its colour alone.
    TFont f;
    if (w) f = canvasFontOf(w->font());
    f.SetColor(Color);
    return f;
}

TFont controlFontOf(const QWidget* control, bool ParentFont, const TFont& Own)
{
    // A null control or one without a parent falls back to Own, even with ParentFont on.
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    return ParentFont && parent ? parentFontOf(parent, Own.Color()) : Own;
}

TMouseButton mouseButtonOf(Qt::MouseButton b)
{
    // Every button other than right and middle reports as left, extra mouse buttons included. The
    // press and release code therefore tests the Qt button itself and not this value.
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// ---------------------------------------------------------------------------------------------------------
// Creation and properties

TAdvGridButton::TAdvGridButton(QWidget* AOwner) : TControlT<QWidget>(AOwner)
{
    // Asked once per button; Paint uses the stored answer when it chooses between themed and
    // classic frames.
    FIsComCtl6 = IsComCtl6();
    resize(22, 23);
    // A control without a window: no focus, and the parent shows through what the face leaves out.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    // Lets moves arrive with no button held, which mouseMoveEvent needs to keep the hover state
    // right.
    setMouseTracking(true);
}

TAdvGridButton::~TAdvGridButton()
{
    // An id of 0 means that no shortcut is held.
    if (FShortcutId != 0) releaseShortcut(FShortcutId);
}

void TAdvGridButton::SetCaption(const QString& Value)
{
    FCaption = Value;
    // Must follow the assignment, since the accelerator is taken from the stored caption.
    grabAccelerator();
    Invalidate();
}

void TAdvGridButton::grabAccelerator()
{
    // The old id goes in and the new one is kept, because event() recognises its own shortcut by
    // this id.
    FShortcutId = platform::GrabCaptionAccelerator(this, FShortcutId, FCaption);
}

void TAdvGridButton::SetMargin(int Value)
{
    // -1 is the lowest value let in; Paint reads it as "work out the margin from the free space".
    if (Value == FMargin || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

// Sets the toggle state under three rules: a plain button outside a group cannot be down, a check
// button takes any value, and a grouped button goes up by this call only when AllowAllUp is on.
void TAdvGridButton::SetDown(bool Value)
{
    if (FGroupIndex == 0 && FStyle != tasCheck) Value = false;
    if (FStyle == tasCheck) {
        // FState is left alone here; Paint turns it into bsDown while a check button is down.
        FDown = Value;
        Repaint();
        return;
    }
    if (Value == FDown) return;
    // The held button of a strict group refuses to rise by itself. It rises when a sibling goes
    // down, through groupMessage, which writes FDown directly.
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    FState = Value ? bsExclusive : bsUp;
    Repaint();
    // Siblings need to hear only of a button going down; one that rises has nobody to push up.
    if (Value) updateExclusive();
}

void TAdvGridButton::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    // Joining a group while down raises the button held there, and the members take over this
    // button's AllowAllUp.
    updateExclusive();
}

void TAdvGridButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    updateExclusive();
}

// A group is made of the direct children of one parent that share a nonzero index, so equal
// indices under different parents do not affect each other.
void TAdvGridButton::updateExclusive()
{
    QWidget* parent = parentWidget();
    if (FGroupIndex == 0 || !parent) return;
    for (QObject* o : parent->children())
        if (auto* b = qobject_cast<TAdvGridButton*>(o)) b->groupMessage(this);
}

// The receiving side of a group change. If A is held and B of the same group goes down, B's
// broadcast finds both down and A rises. Setting the fields directly avoids SetDown's refusal for
// strict groups.
void TAdvGridButton::groupMessage(TAdvGridButton* Sender)
{
    if (Sender == this || Sender->FGroupIndex != FGroupIndex) return;
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = bsUp;
        // Keeps the linked action from staying checked after its button was pushed up.
        if (TAction* a = Action()) a->SetChecked(false);
        Invalidate();
    }
    // The value is copied on every message, so the last button to announce itself decides for the
    // whole group.
    FAllowAllUp = Sender->FAllowAllUp;
}

void TAdvGridButton::SetAutoThemeAdapt(bool Value)
{
    // Turning this off leaves the present colours as they are.
    FAutoThemeAdapt = Value;
    if (Value) applyThemeLook();
}

void TAdvGridButton::applyThemeLook()
{
    // Schemes 1, 2 and 3 take looks 2, 3 and 4; without a known scheme, look 1 with its
    // single-colour faces is used.
    switch (GetWindowsColorScheme()) {
    case 1: SetLook(2); break;
    case 2: SetLook(3); break;
    case 3: SetLook(4); break;
    default: SetLook(1); break;
    }
}

// Overwrites every face and border colour and forces the flat style, so own colours have to be set
// after the look. With AutoThemeAdapt on, the next theme or style change replaces them again.
void TAdvGridButton::SetLook(int Value)
{
    if (Value < 0 || Value >= static_cast<int>(std::size(lookPresets))) return;
    const LookPreset& p = lookPresets[Value];
    FLook = Value;
    FColor = p.color;
    FColorTo = p.colorTo;
    FColorHot = p.hot;
    FColorHotTo = p.hotTo;
    FColorDown = p.down;
    FColorDownTo = p.downTo;
    FColorChecked = p.checked;
    FColorCheckedTo = p.checkedTo;
    FBorderDownColor = p.borderDown;
    FBorderHotColor = p.borderHot;
    FBorderColor = clNone;
    FFlat = true;
    FRounded = p.rounded;
    Invalidate();
}

// Adds up glyph, gap, text and side room: a 16-pixel glyph, spacing 4 and a 40-pixel text give 16
// + 4 + 40 + 12 = 72.
int TAdvGridButton::FittingWidth() const
{
    // "&" marks the accelerator and is not drawn; "&&" draws one "&".
    QString shown;
    for (int i = 0; i < FCaption.size(); ++i) {
        if (FCaption[i] == QLatin1Char('&')) {
            // Skips the second "&" as well, so that it is not read as the start of another marker.
            if (i + 1 < FCaption.size() && FCaption[i + 1] == QLatin1Char('&')) shown += QLatin1Char('&'), ++i;
            continue;
        }
        shown += FCaption[i];
    }
    const int tw = shown.isEmpty() ? 0 : QFontMetrics(Font().ToQFont()).horizontalAdvance(shown);
    const int gw = FGlyph.Empty() ? 0 : FGlyph.Width();
    // The gap counts only between two visible parts, and the automatic spacing of -1 counts as 0.
    const int spacing = tw > 0 && gw > 0 ? std::max(FSpacing, 0) : 0;
    constexpr int Sides = 2 * 6;  // frame and margin at each side
    return gw + spacing + tw + Sides;
}

void TAdvGridButton::SetGlyph(const TBitmap* Value)
{
    if (Value)
        FGlyph.Assign(*Value);
    else
        FGlyph.Clear();
    seeThrough(FGlyph);
    // The greyed copy is made only where there is none; the shade only when Shaded is written or loaded.
    if (FGlyphDisabled.Empty()) makeGreyGlyph();
    Invalidate();
}

void TAdvGridButton::SetGlyphHot(const TBitmap* Value)
{
    Value ? FGlyphHot.Assign(*Value) : FGlyphHot.Clear();
    seeThrough(FGlyphHot);
    Invalidate();
}

void TAdvGridButton::SetGlyphDown(const TBitmap* Value)
{
    Value ? FGlyphDown.Assign(*Value) : FGlyphDown.Clear();
    seeThrough(FGlyphDown);
    Invalidate();
}

void TAdvGridButton::SetGlyphDisabled(const TBitmap* Value)
{
    Value ? FGlyphDisabled.Assign(*Value) : FGlyphDisabled.Clear();
    seeThrough(FGlyphDisabled);
    Invalidate();
}

// Builds the disabled picture by halving the brightness range and lifting it: black becomes 96,
// pure red 85 / 2 + 96 = 138 and white 223, which leaves a pale image of low contrast.
void TAdvGridButton::makeGreyGlyph()
{
    if (FGlyph.Empty()) {
        FGlyphDisabled.Clear();
        return;
    }
    // A fixed 32-bit format is what makes it valid to treat the scan line as QRgb values.
    QImage img = FGlyph.Image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int v = ((qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3) / 2 + 96;
            line[x] = qRgb(v, v, v);
        }
    }
    FGlyphDisabled.LoadFromImage(img);
    // The background was greyed along with the rest, so the see-through colour is taken afresh
    // from the corner of the new image.
    seeThrough(FGlyphDisabled);
}

void TAdvGridButton::SetShaded(bool Value)
{
    FShaded = Value;
    // Turning the shade off keeps the copy; Paint checks FShaded before it uses it.
    if (Value) makeShade();
    Invalidate();
}

void TAdvGridButton::Loaded()
{
    // Shaded is on by default without a shade having been made, and a loader may set it before the
    // glyph, so the shade is built here once both are known.
    if (FShaded) makeShade();
    if (FAutoThemeAdapt) applyThemeLook();
}

// Makes a silhouette: pixels in the bottom-left colour keep it and stay see-through, all others
// become mid grey.
void TAdvGridButton::makeShade()
{
    if (FGlyph.Empty()) {
        FGlyphShade.Clear();
        return;
    }
    const QImage src = FGlyph.Image().convertToFormat(QImage::Format_RGB32);
    // The mask drops the alpha byte, so the comparison is by colour alone.
    const QRgb key = src.pixel(0, src.height() - 1) & 0xFFFFFF;
    QImage img(src.size(), QImage::Format_RGB32);
    const QRgb shade = qRgb(0x80, 0x80, 0x80);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            img.setPixel(x, y, (src.pixel(x, y) & 0xFFFFFF) == key ? (key | 0xFF000000u) : shade);
    FGlyphShade.LoadFromImage(img);
    seeThrough(FGlyphShade);
}

void TAdvGridButton::SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }

TFont TAdvGridButton::Font() const
{
    return controlFontOf(this, FParentFont, FFont);
}

void TAdvGridButton::SetFont(const TFont& Value)
{
    FFont.Assign(Value);
    // With ParentFont left on, Font() would go on returning the parent's font and take just the
    // colour from this one.
    FParentFont = false;
    Invalidate();
}

bool TAdvGridButton::parentShowing() const { return parentWidget() && parentWidget()->isVisible(); }

// ---------------------------------------------------------------------------------------------------------
// Clicks, the accelerator and the drop-down part

void TAdvGridButton::Click()
{
    if (OnClick) OnClick(this);
    else if (FActionLink) FActionLink->Execute();
}

void TAdvGridButton::SetAction(TAction* Value)
{
    // Changes of the action arrive with CheckDefaults off, so they overwrite caption, enabled
    // state, hint and visibility.
    LinkAction(FActionLink, Value, [this] { return std::make_unique<TAdvGridButtonActionLink>(this); },
               [this](TAction* Sender) { ActionChange(Sender, false); });
}

void TAdvGridButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* a = qobject_cast<TAction*>(Sender);
    if (!a) return;
    // A caption equal to the object name counts as a default and may be replaced.
    if (!CheckDefaults || FCaption.isEmpty() || FCaption == objectName()) SetCaption(a->Caption());
    if (!CheckDefaults || isEnabled()) SetEnabled(a->Enabled());
    if (!CheckDefaults || Hint().isEmpty()) SetHint(a->Hint());
    if (!CheckDefaults || Visible()) SetVisible(a->Visible());
    // With CheckDefaults off this drops the click handler, so that Click falls through to the
    // action. With it on, an assigned handler stays.
    if (!CheckDefaults || !OnClick) OnClick = nullptr;
}

// ---- The action link: a value follows the action while the button shows the action's -------------------

bool TAdvGridButtonActionLink::IsCaptionLinked() const
{
    // A button that was given a caption of its own no longer matches the action and stops
    // following it.
    return TActionLink::IsCaptionLinked() && FClient->Caption() == Action()->Caption();
}

bool TAdvGridButtonActionLink::IsCheckedLinked() const
{
    // Down is tied only where SetDown would accept both values. In a strict group it refuses to
    // release the held button, and outside a group a plain button cannot go down, so button and
    // action would drift apart.
    return TActionLink::IsCheckedLinked() && FClient->GroupIndex() != 0 && FClient->AllowAllUp() &&
           FClient->Down() == Action()->Checked();
}

bool TAdvGridButtonActionLink::IsGroupIndexLinked() const
{
    return TActionLink::IsGroupIndexLinked() && FClient->GroupIndex() == Action()->GroupIndex();
}

void TAdvGridButtonActionLink::SetCaption(const QString& Value)
{
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TAdvGridButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked()) FClient->SetDown(Value);
}

void TAdvGridButtonActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked()) FClient->SetGroupIndex(Value);
}

bool TAdvGridButton::DialogChar(QChar ch)
{
    const QChar acc = platform::CaptionAccelerator(FCaption);
    // Case does not matter. False leaves the key to others, also when the button is disabled or
    // hidden or its parent is not showing.
    if (acc.isNull() || acc.toUpper() != ch.toUpper()) return false;
    if (!isEnabled() || !Visible() || !parentShowing()) return false;
    Click();
    return true;
}

void TAdvGridButton::doDropDown()
{
    // The handler runs before the menu is read, so it can still fill or replace the menu.
    if (OnDropDown) OnDropDown(this);
    if (FDropDownMenu) FDropDownMenu->popup(mapToGlobal(QPoint(0, Height())));
}

bool TAdvGridButton::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Shortcut: {
        auto* se = static_cast<QShortcutEvent*>(e);
        // A click whose handler raised still took the accelerator.
        if (FShortcutId != 0 && se->shortcutId() == FShortcutId &&
            platform::GuardedOr(true, [this] { return DialogChar(platform::CaptionAccelerator(FCaption)); }))
            return true;
        break;
    }
    case QEvent::ThemeChange:
    case QEvent::StyleChange:
        // Applying a look changes colours and repaints but leaves the widget's style alone, so it
        // does not trigger this event again.
        if (FAutoThemeAdapt) platform::Guarded([this] { applyThemeLook(); });
        break;
    case QEvent::ToolTip:
        // Reporting the event as handled ends the hint request here, so the parent does not show
        // its hint instead.
        if (!FShowHint) return true;
        break;
    case QEvent::ContextMenu:
        if (FPopupMenu) {
            FPopupMenu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        }
        break;
    default: break;
    }
    return TControlT<QWidget>::event(e);
}

// ---------------------------------------------------------------------------------------------------------
// Mouse

// While dragging, the row just below the face (y = height) still counts as on the button.
bool TAdvGridButton::inClient(const QPoint& p) const { return p.x() >= 0 && p.x() < Width() && p.y() >= 0 && p.y() <= Height(); }

void TAdvGridButton::mousePressEvent(QMouseEvent* e)
{
    e->accept();  // keeps the mouse, so the release comes back here wherever it happens
    platform::Guarded([this, e] { press(e); });
}

// Starts a press. OnMouseDown fires for every mouse button, before the test that lets only the
// left one act.
void TAdvGridButton::press(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (OnMouseDown) OnMouseDown(this, mouseButtonOf(e->button()), e->modifiers(), p.x(), p.y());
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    // The last 12 pixels belong to the drop-down part: on a button 22 wide, x from 10 on.
    // FDragging stays off on this path, so the release neither toggles nor clicks.
    if (FDropDownButton && p.x() >= Width() - 12) {
        FState = bsUp;
        Invalidate();
        doDropDown();
        return;
    }
    // A held group button keeps its exclusive face while it is pressed again.
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    if (FStyle == tasCheck) {
        FState = bsDown;
        Repaint();
    }
    // From here until the release, moves steer the pressed face and the hover state is frozen.
    FDragging = true;
}

void TAdvGridButton::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    platform::Guarded([this, e] {
        const QPoint p = e->position().toPoint();
        if (OnMouseMove) OnMouseMove(this, e->modifiers(), p.x(), p.y());
        // Without a press, moves only correct the hover state, for instance when an enter event
        // was not acted on.
        if (!FDragging) {
            updateTracking(rect().contains(p));
            return;
        }
        // A button that is up looks pressed over itself and released outside; a held one looks
        // held in both places. A held check button uses bsDown in place of bsExclusive.
        TButtonState now = inClient(p) ? (FDown ? bsExclusive : bsDown) : (FDown ? bsExclusive : bsUp);
        if (FStyle == tasCheck && FDown) now = bsDown;
        if (now != FState) {
            FState = now;
            Invalidate();
        }
    });
}

void TAdvGridButton::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    platform::Guarded([this, e] {
        const QPoint p = e->position().toPoint();
        if (OnMouseUp) OnMouseUp(this, mouseButtonOf(e->button()), e->modifiers(), p.x(), p.y());
        // A release without a press that began on the face ends here, as after the drop-down part
        // was used.
        if (e->button() != Qt::LeftButton || !FDragging) return;
        FDragging = false;
        const bool inside = inClient(p);
        // Outside a group the face springs back; inside one, SetDown decides the new state. A
        // first click in a group goes from bsDown to bsExclusive and raises the sibling that was
        // held.
        if (FGroupIndex == 0) {
            FState = bsUp;
            FMouseInControl = false;
            // A check button toggles wherever it is let go; only a release over it clicks.
            if (FStyle == tasCheck) SetDown(!FDown);
            Repaint();
        } else if (inside) {
            SetDown(!FDown);
            // SetDown returns without painting when a strict group refuses the release, so the
            // held face is drawn here.
            if (FDown) Repaint();
        } else {
            // Let go outside: a held button stays held.
            if (FDown) FState = bsExclusive;
            Repaint();
        }
        // The click comes after the toggle, so a handler reads the new Down value.
        if (inside) Click();
        // The branch without a group turned the hover off, and no enter event follows while the
        // mouse stays over the button, so it is worked out again from the position.
        updateTracking(rect().contains(p));
    });
}

void TAdvGridButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    // The second press of a double click presses the button as any press does.
    platform::Guarded([this, e] {
        press(e);
        // Judged after the press, so a button whose Down is off gets its second press without
        // OnDblClick.
        if (e->button() == Qt::LeftButton && FDown && OnDblClick) OnDblClick(this);
    });
}

void TAdvGridButton::enterEvent(QEnterEvent* e)
{
    TControlT<QWidget>::enterEvent(e);
    platform::Guarded([this] { mouseEnter(); });
}

void TAdvGridButton::leaveEvent(QEvent* e)
{
    TControlT<QWidget>::leaveEvent(e);
    platform::Guarded([this] { mouseLeave(); });
}

void TAdvGridButton::mouseEnter()
{
    // No highlight starts while a widget holds the mouse grab, though OnMouseEnter fires
    // regardless.
    if (FFlat && !FMouseInControl && isEnabled() && QWidget::mouseGrabber() == nullptr) {
        FMouseInControl = true;
        Repaint();
    }
    if (OnMouseEnter) OnMouseEnter(this);
}

void TAdvGridButton::mouseLeave()
{
    // During a press the highlight stays on outside the button; the release settles it.
    if (FFlat && FMouseInControl && isEnabled() && !FDragging) {
        FMouseInControl = false;
        Repaint();
    }
    if (OnMouseLeave) OnMouseLeave(this);
}

void TAdvGridButton::updateTracking(bool over)
{
    if (!FFlat || !isEnabled()) return;
    if (over == FMouseInControl) return;
    FMouseInControl = over;
    Invalidate();
}

void TAdvGridButton::hideEvent(QHideEvent* e)
{
    TControlT<QWidget>::hideEvent(e);
    // A hidden button gets no leave and no release: it comes back neither hot nor pressed.
    FMouseInControl = false;
    FDragging = false;
    // Only a passing press is undone; a held group button and a checked check button keep their
    // state.
    if (FState == bsDown && !(FStyle == tasCheck && FDown)) FState = bsUp;
}

void TAdvGridButton::changeEvent(QEvent* e)
{
    TControlT<QWidget>::changeEvent(e);
    switch (e->type()) {
    case QEvent::EnabledChange:
        if (isEnabled()) {
            // The mouse may already be over the button, in which case no enter event will come to
            // light it up.
            updateTracking(underMouse());
        } else {
            // Set directly because updateTracking does nothing on a disabled button.
            FMouseInControl = false;
        }
        Invalidate();
        break;
    case QEvent::FontChange:
    case QEvent::PaletteChange: Invalidate(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Painting

bool TAdvGridButton::hotNow() const { return FMouseInControl && isEnabled(); }

// Settles FState first and then draws from back to front: face, drop-down arrow, glyph, caption. R
// shrinks on the way to the area left for the content. As the state is corrected here, State()
// shows a change of the enabled flag only after a paint.
void TAdvGridButton::Paint(TCanvas& Canvas)
{
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0) return;
    const bool enabled = isEnabled();
    if (!enabled) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        // Once enabled again, a held group button returns to its held face and others start up.
        FState = (FDown && FGroupIndex != 0) ? bsExclusive : bsUp;
    }
    // Has to follow the block above, so that a checked check button counts as down whatever was
    // stored.
    if (FStyle == tasCheck && FDown) FState = bsDown;

    const bool hot = hotNow();
    const bool checkDown = FStyle == tasCheck && FDown;
    const bool down = FState == bsDown || FState == bsExclusive;
    const TFont font = Font();
    Canvas.SetFont(font);
    TRect R = Rect(0, 0, W, H);

    if (FFlat) {
        // Leaves a one-pixel rim for the round outline: on 22 x 23 the face covers (1, 1, 21, 22)
        // and the outline, inflated by 1, runs along the full edge.
        if (FBorderDownColor == clNone || FRounded) R = inflated(R, -1);
        if (!hot) {
            if (checkDown) {
                fillFace(Canvas, R, FColorChecked, FColorCheckedTo,
                         FBorderDownColor != clNone ? FBorderDownColor : FColorChecked);
            } else {
                if (FColorTo == clNone)
                    FillRectColor(Canvas, R, FColor);
                else
                    PaintButtonGradient(Canvas, FColor, FColorTo, false, R, 16,
                                        FRounded ? clNone : (down ? FBorderDownColor : FBorderColor));
                if (FBorderColor != clNone) outline(Canvas, FRounded ? inflated(R, 1) : R, FBorderColor, FRounded);
            }
        } else {
            TColor from = FColorHot, to = FColorHotTo, border = FBorderHotColor;
            // A pressed face wins over the hover colours; a held group button under the mouse
            // shows the hover colours.
            if (FState == bsDown) {
                from = FColorDown;
                to = FColorDownTo;
                border = FBorderDownColor;
            }
            if (checkDown && FState != bsDown) {
                from = FColorChecked;
                to = FColorCheckedTo;
                border = FBorderDownColor;
            }
            // A rounded face takes its border from the round outline alone.
            fillFace(Canvas, R, from, to, FRounded ? clNone : border);
            if (FRounded && border != clNone) outline(Canvas, inflated(R, 1), border, true);
            if (FDropDownButton && border != clNone) {
                PlainCanvasTools tools(Canvas);
                // Separates the drop-down part, in line with the 12 pixels that press() tests.
                tools.line(border, R.Right - 12, R.Top, R.Right - 12, R.Bottom);
            }
        }
        R = inflated(R, -1);
    } else {
        const TVisualStylesBinder& styles = FStyles ? *FStyles : AdvXPVS();
        if (FAutoXPStyle && IsWindowsXPOrLater() && FIsComCtl6 && styles.ThemeActive()) {
            // The theme part is drawn in state 3 while down, 2 while hot and 1 otherwise.
            drawThemePart(Canvas, this, QStringLiteral("button"), 1, down ? 3 : hot ? 2 : 1, R, styles);
            R = inflated(R, -2);
        } else {
            // DFCS_ADJUSTRECT shrinks R to the inside of the frame, which is why no inset follows
            // as it does in the themed branch.
            DrawFrameControl(Canvas, R, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
        }
    }

    int dx = 0, dy = 0;
    if (down) {
        // The held look covers the face, except on a flat button under the mouse, which keeps its
        // hover face. Inflating by 1 takes back the inset that the flat branch made.
        if (FState == bsExclusive && (!FFlat || !hot)) {
            const TRect f = inflated(R, 1);
            if (FColorCheckedTo == clNone)
                FillRectColor(Canvas, f, FColorChecked);
            else
                PaintButtonGradient(Canvas, FColorChecked, FColorCheckedTo, false, f, 16, clNone);
        }
        // A framed button moves its content one pixel right and down when pressed; a flat one with
        // a shade lifts it one pixel up and left while hot.
        if (!FFlat) dx = dy = 1;
    } else if (FFlat && hot && enabled && FShaded) {
        dx = dy = -1;
    }

    if (FDropDownButton) {
        PlainCanvasTools tools(Canvas);
        const TColor ink = font.Color();
        tools.both(ink);
        // On 22 x 23 the arrow spans x 14 to 18 with its top at y 10 and its tip at y 12.
        const int x = W - 8, y = H / 2 - 1;
        Canvas.Polygon({Point(x, y), Point(x + 4, y), Point(x + 2, y + 2)});
        // Must come before the placement below, which would otherwise centre the content under the
        // arrow.
        R.Right -= 12;
    }

    // Which glyph this state shows.
    const TBitmap* glyph = &FGlyph;
    // A missing picture falls back: hot and down without a down glyph shows the hot one, then the
    // main one. The disabled glyph is tested last and so overrides the others.
    if (hot && down && !FGlyphDown.Empty())
        glyph = &FGlyphDown;
    else if (hot && !FGlyphHot.Empty())
        glyph = &FGlyphHot;
    else if (!hot && down && !FGlyphDown.Empty())
        glyph = &FGlyphDown;
    if (!enabled && !FGlyphDisabled.Empty()) glyph = &FGlyphDisabled;

    // Placement of the glyph and the caption in R.
    const TRect client = offsetRect(R, dx, dy);
    const int clientW = client.Width(), clientH = client.Height();
    const int gw = glyph->Empty() ? 0 : glyph->Width(), gh = glyph->Empty() ? 0 : glyph->Height();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int tw = 0, th = 0;
    // Measured even when ShowCaption is off, so the glyph keeps the place it has beside a visible
    // caption.
    if (!FCaption.isEmpty()) {
        TRect m = Rect(0, 0, std::max(0, clientW), 0);
        Canvas.DrawText(FCaption, m, DT_CALCRECT | DT_SINGLELINE);
        tw = m.Width();
        th = m.Height();
    }
    TButtonLayout layout = FLayout;
    // Right-to-left layouts swap the sides; top and bottom stay.
    if (rtl && layout == blGlyphLeft)
        layout = blGlyphRight;
    else if (rtl && layout == blGlyphRight)
        layout = blGlyphLeft;
    int gx = 0, gy = 0, tx = 0, ty = 0;
    // Without a caption, layout, margin and spacing play no part and the glyph sits in the
    // top-left corner of the content area.
    if (FCaption.isEmpty()) {
        gx = client.Left;
        gy = client.Top;
    } else {
        const bool across = layout == blGlyphLeft || layout == blGlyphRight;
        if (across) {
            gy = (clientH - gh + 1) / 2;
            ty = (clientH - th + 1) / 2;
        } else {
            gx = (clientW - gw + 1) / 2;
            tx = (clientW - tw + 1) / 2;
        }
        // From here on one calculation serves both directions: width for side-by-side layouts,
        // height for stacked ones.
        const int clientSize = across ? clientW : clientH;
        const int glyphSize = across ? gw : gh;
        const int textSize = across ? tw : th;
        int spacing = (tw == 0 || gw == 0) ? 0 : FSpacing;
        int margin = FMargin;
        if (margin == -1) {
            if (spacing == -1) {
                // Both automatic: the free space is split in three. With 60 pixels, a glyph of 16
                // and a text of 20, margin and spacing are 8 each, so the text starts at 32.
                margin = (clientSize - (glyphSize + textSize)) / 3;
                spacing = margin;
            } else {
                // Fixed spacing: the pair is centred. The same sizes with spacing 4 give (60 - 40
                // + 1) / 2 = 10, so the glyph is at 10 and the text at 30.
                margin = (clientSize - (glyphSize + spacing + textSize) + 1) / 2;
            }
        } else if (spacing == -1) {
            // Fixed margin: the text is centred in what the glyph leaves. With margin 4 the
            // spacing is (60 - 20 - 20) / 2 = 10.
            spacing = (clientSize - (margin + glyphSize) - textSize) / 2;
        }
        switch (layout) {
        case blGlyphLeft:
            gx = margin;
            tx = gx + glyphSize + spacing;
            break;
        case blGlyphRight:
            // Counted from the far edge: with margin 10 and spacing 4 in 60 pixels, the glyph is
            // at 34 and the text at 10.
            gx = clientW - margin - glyphSize;
            tx = gx - spacing - textSize;
            break;
        case blGlyphTop:
            gy = margin;
            ty = gy + glyphSize + spacing;
            break;
        case blGlyphBottom:
            gy = clientH - margin - glyphSize;
            ty = gy - spacing - textSize;
            break;
        }
        // Positions so far are relative to the content area; this adds its origin, including the
        // shift for pressed or lifted content.
        gx += client.Left;
        gy += client.Top;
        tx += client.Left;
        ty += client.Top;
    }

    if (!glyph->Empty()) {
        // The lift has moved the glyph by -1, so the shade at +2 lies one pixel right of and below
        // the resting place.
        if (hot && FShaded && enabled && !down && !FGlyphShade.Empty())
            Canvas.Draw(gx + 2, gy + 2, FGlyphShade);
        Canvas.Draw(gx, gy, *glyph);
    }

    if (FShowCaption && !FCaption.isEmpty()) {
        TRect t = Rect(tx, ty, tx + tw, ty + th);
        // Takes back the lift, so that the glyph rises while the caption stays where it was.
        if (hot && FShaded && FFlat && enabled && !down) t = offsetRect(t, 1, 1);
        const TBrushStyle brushStyle = Canvas.Brush().Style();
        Canvas.Brush().SetStyle(bsClear);
        const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        // Disabled text is drawn twice, a highlight copy one pixel right and down and the shadow
        // colour over it, which looks engraved.
        if (!enabled) {
            TRect shifted = offsetRect(t, 1, 1);
            Canvas.Font().SetColor(clBtnHighlight);
            Canvas.DrawText(FCaption, shifted, format);
            Canvas.Font().SetColor(clBtnShadow);
        } else {
            Canvas.Font().SetColor(font.Color());
        }
        Canvas.DrawText(FCaption, t, format);
        // The canvas may belong to the caller, so its brush style is put back.
        Canvas.Brush().SetStyle(brushStyle);
    }
}

void TAdvGridButton::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] {
        TCanvas canvas(this);
        Paint(canvas);
    });
}
