/*
 * Paints drop-down, push and spin buttons in a choice of looks, and calls two layered-window
 * functions that are looked up at run time. Each painter first reduces State to 0..3 (normal, hot,
 * pressed, disabled) and then branches on Kind: 0 is the themed look, 1 and 2 are the classic
 * frame controls, raised and flat, and 3 is drawn from the caller's colour tones. Other kinds
 * paint nothing. The themed look goes through drawThemePart, which uses the bound theme functions
 * if a theme is active and can be opened, and otherwise lets the Qt style draw an equivalent part.
 * No state is kept here between calls.
 */
#include "controls/foundation/AdvUtil_theme.h"

#include "controls/foundation/AdvUtil_paint.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {

// Anything outside 0..3 counts as normal. PaintPushButton relies on this range when it uses State
// as an array index.
int validState(int State) { return State >= 0 && State <= 3 ? State : 0; }

// The tone entry for a state: normal Background, hot Hover, pressed Selected, disabled Disabled.
const TColorTone& toneFor(const TColorTones& Tones, int State)
{
    switch (State) {
    case 1: return Tones.Hover;
    case 2: return Tones.Selected;
    case 3: return Tones.Disabled;
    default: return Tones.Background;
    }
}

// Without a window the application's style is used, just as initOption then takes the
// application's palette.
QStyle* styleOf(QWidget* w) { return w ? w->style() : QApplication::style(); }

// initFrom also fills rect and state from the widget, so both are overwritten after it. The state
// is left empty, which means callers must set their flags after this call, not before.
template <class Opt>
void initOption(Opt& opt, QWidget* w, const QRect& r)
{
    if (w) opt.initFrom(w);
    else opt.palette = QApplication::palette();
    opt.rect = r;
    opt.state = QStyle::State_None;
}

// Visual-styles states 1 normal, 2 hot, 3 pressed, 4 disabled as widget style flags.
QStyle::State flagsFor(int base)
{
    switch (base) {
    case 2: return QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Raised;
    case 3: return QStyle::State_Enabled | QStyle::State_Sunken;
    // Disabled is expressed by leaving out State_Enabled.
    case 4: return QStyle::State_Raised;
    default: return QStyle::State_Enabled | QStyle::State_Raised;
    }
}

// A button bevel with an arrow indicator in the middle: the drop-down and spin buttons.
void bevelWithArrow(QPainter& p, QWidget* w, const QRect& r, int base, QStyle::PrimitiveElement arrow)
{
    QStyle* style = styleOf(w);
    QStyleOptionButton bevel;
    initOption(bevel, w, r);
    bevel.state = flagsFor(base);
    style->drawControl(QStyle::CE_PushButtonBevel, &bevel, &p, w);
    QStyleOption glyph;
    initOption(glyph, w, r.adjusted(2, 2, -2, -2));
    glyph.state = flagsFor(base);
    // The palette follows the widget, not the state being drawn. A button drawn as disabled on an
    // enabled widget would otherwise get an arrow in the normal colours.
    if (!(glyph.state & QStyle::State_Enabled)) glyph.palette.setCurrentColorGroup(QPalette::Disabled);
    style->drawPrimitive(arrow, &glyph, &p, w);
}

enum class Part { None, Push, Radio, Check, DropDown, SpinUp, SpinDown, SpinRight, SpinLeft, HeaderItem, HeaderItemRight, ProgressBar, ProgressChunk };

// Maps a theme class name, in any letter case, and its part number to the parts that styledPart
// can draw. Every other combination gives None, on which drawThemePart reports false.
Part partOf(const QString& cls, int part)
{
    const QString c = cls.toLower();
    if (c == QLatin1String("button")) return part == 1 ? Part::Push : part == 2 ? Part::Radio : part == 3 ? Part::Check : Part::None;
    if (c == QLatin1String("combobox")) return part == 1 ? Part::DropDown : Part::None;
    if (c == QLatin1String("spin")) {
        // The horizontal pair: up points right, down points left.
        static constexpr Part spin[] = {Part::None, Part::SpinUp, Part::SpinDown, Part::SpinRight, Part::SpinLeft};
        // The range test guards the array index; entry 0 only fills the slot below the first part
        // number.
        return part >= 1 && part <= 4 ? spin[part] : Part::None;
    }
    if (c == QLatin1String("header")) return part == 1 ? Part::HeaderItem : part == 3 ? Part::HeaderItemRight : Part::None;
    if (c == QLatin1String("progress")) return part == 1 ? Part::ProgressBar : part == 3 ? Part::ProgressChunk : Part::None;
    return Part::None;
}

// The widget style's rendering of a visual-styles part.
void styledPart(QPainter& p, QWidget* w, Part part, int stateId, const QRect& r)
{
    QStyle* style = styleOf(w);
    // Check boxes and radio buttons count states in groups of four (unchecked, checked, mixed).
    const int group = std::max(0, stateId - 1) / 4;
    // State 7, for example, gives group 1 and base 3: checked and pressed. The max treats 0 and
    // negative states as state 1 and keeps the remainder from going negative.
    const int base = std::max(0, stateId - 1) % 4 + 1;
    switch (part) {
    case Part::Push: {
        QStyleOptionButton opt;
        initOption(opt, w, r);
        opt.state = flagsFor(base);
        style->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, w);
        break;
    }
    case Part::Radio:
    case Part::Check: {
        QStyleOptionButton opt;
        initOption(opt, w, r);
        opt.state = flagsFor(base) | (group == 0 ? QStyle::State_Off : group == 1 ? QStyle::State_On : QStyle::State_NoChange);
        // A radio button has no mixed look, so states above the checked group are drawn as
        // unchecked.
        if (part == Part::Radio && group > 1) opt.state = flagsFor(base) | QStyle::State_Off;
        style->drawPrimitive(part == Part::Radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, w);
        break;
    }
    case Part::DropDown: bevelWithArrow(p, w, r, base, QStyle::PE_IndicatorArrowDown); break;
    case Part::SpinUp: bevelWithArrow(p, w, r, base, QStyle::PE_IndicatorArrowUp); break;
    case Part::SpinDown: bevelWithArrow(p, w, r, base, QStyle::PE_IndicatorArrowDown); break;
    case Part::SpinRight: bevelWithArrow(p, w, r, base, QStyle::PE_IndicatorArrowRight); break;
    case Part::SpinLeft: bevelWithArrow(p, w, r, base, QStyle::PE_IndicatorArrowLeft); break;
    case Part::HeaderItem:
    case Part::HeaderItemRight: {
        QStyleOptionHeader opt;
        initOption(opt, w, r);
        opt.state = flagsFor(base) | QStyle::State_Horizontal;
        // The right-hand item is the section that ends the header.
        opt.position = part == Part::HeaderItemRight ? QStyleOptionHeader::End : QStyleOptionHeader::Middle;
        style->drawControl(QStyle::CE_HeaderSection, &opt, &p, w);
        break;
    }
    case Part::ProgressBar:
    case Part::ProgressChunk: {
        QStyleOptionProgressBar opt;
        initOption(opt, w, r);
        opt.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        opt.minimum = 0;
        opt.maximum = 100;
        // The caller's rectangle for a chunk is already the filled part, so the chunk is drawn at
        // 100 of 100 to fill it; the bar itself is only the empty groove. StateId has no effect on
        // either.
        opt.progress = part == Part::ProgressChunk ? 100 : 0;
        style->drawControl(part == Part::ProgressChunk ? QStyle::CE_ProgressBarContents : QStyle::CE_ProgressBarGroove, &opt, &p, w);
        break;
    }
    case Part::None: break;
    }
}

// QRect takes width and height rather than right and bottom. An inverted rectangle becomes one of
// size zero.
QRect toQRect(const TRect& r) { return QRect(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())); }

}  // namespace

// Returns false only for a class and part that partOf does not know. This is tested before the
// theme is tried, so the set of supported parts is the same with and without a theme.
bool drawThemePart(TCanvas& Canvas, QWidget* Window, const QString& ClassName, int PartId, int StateId, const TRect& R,
                   const TVisualStylesBinder& Styles)
{
    const Part part = partOf(ClassName, PartId);
    if (part == Part::None) return false;
    if (Styles.ThemeActive()) {
        // The theme is opened on the window for this one part and closed again.
        const std::u16string cls = ClassName.toStdU16String();
        // If the theme cannot be opened, control falls through to the Qt style below instead of
        // failing. The theme gets PartId and StateId unchanged.
        if (HTHEME theme = Styles.OpenThemeData()(Window, cls.c_str())) {
            Canvas.PaintWithQt([&](QPainter& p) { Styles.DrawThemeBackground()(theme, &p, PartId, StateId, &R, nullptr); });
            // Must follow the painting, which still uses the handle.
            Styles.CloseThemeData()(theme);
            return true;
        }
    }
    // The part is known and there is just nothing to paint, so this counts as success.
    if (R.IsEmpty()) return true;
    Canvas.PaintWithQt([&](QPainter& p) {
        // A part stays inside its rectangle, as a themed part does; some styles draw shadows beyond it.
        p.setClipRect(toQRect(R), Qt::IntersectClip);
        styledPart(p, Window, part, StateId, toQRect(R));
    });
    return true;
}

void PaintComboButton(TCanvas& Canvas, QWidget* Window, const TRect& R, const TColorTones& Tones, int State, int Kind,
                      const TVisualStylesBinder& Styles)
{
    State = validState(State);
    // The button is 17 wide and placed from the right edge; R.Left plays no part. For R = (0, 0,
    // 100, 22) it is (81, 1, 98, 21).
    TRect b{R.Right - 17 - 2, R.Top + 1, R.Right - 2, R.Bottom - 1};
    switch (Kind) {
    // Of the states only disabled shows in this look, as theme state 4; hot and pressed are drawn
    // as normal. The same holds for the frame controls below.
    case 0: drawThemePart(Canvas, Window, QStringLiteral("combobox"), 1, State == 3 ? 4 : 1, b, Styles); break;
    case 1:
    case 2:
        DrawFrameControl(Canvas, b, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (State == 3 ? DFCS_INACTIVE : 0) | (Kind == 2 ? DFCS_FLAT : 0));
        break;
    case 3: {
        // Narrows the button to 14, so the example above now starts at 84.
        b.Left += 3;
        PlainCanvasTools tools(Canvas);
        const TColor face = toneFor(Tones, State).BrushColor;
        // clNone means no fill: what is already on the canvas shows through.
        if (face != clNone) {
            tools.both(face);
            Canvas.Rectangle(b);
        }
        // The divider and the arrow take their colours from the Background tone in every state;
        // only the face follows State. They come after the fill, which would otherwise cover them.
        tools.line(Tones.Background.BorderColor, b.Left + 1, b.Top, b.Left + 1, b.Bottom);
        if (Tones.Background.TextColor != clNone) {
            tools.both(Tones.Background.TextColor);
            // A triangle pointing down, 6 wide and 3 high: in the example from (89, 9) and (95, 9)
            // to the tip at (92, 12). Its offsets count from the top left of the button, so it
            // does not move with the height.
            Canvas.Polygon({Point(b.Left + 5, b.Top + 8), Point(b.Left + 11, b.Top + 8), Point(b.Left + 8, b.Top + 11)});
        }
        break;
    }
    default: break;
    }
}

void PaintPushButton(TCanvas& Canvas, QWidget* Window, const TRect& R, const TColorTones& Tones, int State, int Kind,
                     const TVisualStylesBinder& Styles)
{
    State = validState(State);
    switch (Kind) {
    // Adding 1 turns states 0..3 into theme states 1..4. Unlike the combo and spin buttons, a push
    // button shows hot and pressed and fills all of R.
    case 0: drawThemePart(Canvas, Window, QStringLiteral("button"), 1, State + 1, R, Styles); break;
    case 1:
    case 2: {
        static constexpr unsigned marks[4] = {0, DFCS_HOT, DFCS_PUSHED, DFCS_INACTIVE};
        TRect b = R;
        DrawFrameControl(Canvas, b, DFC_BUTTON, DFCS_BUTTONPUSH | marks[State] | (Kind == 2 ? DFCS_FLAT : 0));
        break;
    }
    case 3: {
        const TColorTone& tone = toneFor(Tones, State);
        PlainCanvasTools tools(Canvas);
        // clNone leaves out the interior or, for the pen below, the outline; the two are
        // independent, so a tone may have one without the other.
        if (tone.BrushColor == clNone) Canvas.Brush().SetStyle(bsClear);
        else Canvas.Brush().SetColor(tone.BrushColor);
        if (tone.BorderColor == clNone) Canvas.Pen().SetStyle(psClear);
        else Canvas.Pen().SetColor(tone.BorderColor);
        Canvas.Rectangle(R);
        break;
    }
    default: break;
    }
}

void PaintSpinButtons(TCanvas& Canvas, QWidget* Window, const TRect& R, const TColorTones& Tones, int State, int Kind,
                      const TVisualStylesBinder& Styles)
{
    State = validState(State);
    // 15 wide, ending 1 before the right edge and moved up by 1. R = (0, 0, 100, 22) gives (84,
    // -1, 99, 21), and the middle M is -1 + 22 / 2 = 10.
    const TRect b{R.Right - 15 - 1, R.Top - 1, R.Right - 1, R.Bottom - 1};
    const int M = b.Top + (b.Bottom - b.Top) / 2;
    switch (Kind) {
    case 0: {
        const int state = State == 3 ? 4 : 1;
        drawThemePart(Canvas, Window, QStringLiteral("spin"), 1, state, TRect{b.Left, b.Top, b.Right, M}, Styles);
        // The themed halves meet at M, while the other looks start the lower half at M + 1.
        drawThemePart(Canvas, Window, QStringLiteral("spin"), 2, state, TRect{b.Left, M, b.Right, b.Bottom}, Styles);
        break;
    }
    case 1:
    case 2: {
        const unsigned marks = (State == 3 ? DFCS_INACTIVE : 0) | (Kind == 2 ? DFCS_FLAT : 0);
        TRect up{b.Left, b.Top, b.Right, M};
        TRect down{b.Left, M + 1, b.Right, b.Bottom};
        DrawFrameControl(Canvas, up, DFC_SCROLL, DFCS_SCROLLUP | marks);
        DrawFrameControl(Canvas, down, DFC_SCROLL, DFCS_SCROLLDOWN | marks);
        break;
    }
    case 3: {
        PlainCanvasTools tools(Canvas);
        const TColor face = toneFor(Tones, State).BrushColor;
        if (face != clNone) {
            tools.both(face);
            Canvas.Rectangle(b.Left, b.Top, b.Right, M);
            Canvas.Rectangle(b.Left, M + 1, b.Right, b.Bottom);
        }
        // Both arrows are black in every state, disabled included, and are drawn over the faces.
        tools.both(clBlack);
        // Points up, with its tip at offset 7, the middle of the 15 wide button. The lower arrow
        // mirrors it, measured from T, the top of the lower half.
        Canvas.Polygon({Point(b.Left + 5, b.Top + 5), Point(b.Left + 9, b.Top + 5), Point(b.Left + 7, b.Top + 3)});
        const int T = M + 1;
        Canvas.Polygon({Point(b.Left + 5, T + 1), Point(b.Left + 9, T + 1), Point(b.Left + 7, T + 3)});
        break;
    }
    default: break;
    }
}

bool UpdateLayeredWindowDyn(QWidget* Window, QPainter* DestDC, const TPoint* DestPoint, const TSize* Size,
                            const QImage* SourceDC, const TPoint* SourcePoint, TColor KeyColor,
                            const TBlendFunction* Blend, unsigned Flags)
{
    void* proc = platform::GetSystemProcAddress(QStringLiteral("USER32.DLL"), "UpdateLayeredWindow");
    // A system without the function counts as success, so false means that the function was found
    // and reported failure.
    if (!proc) return true;
    // The cast is unchecked: the function pointer type must agree with the system function in
    // arguments and calling convention.
    return reinterpret_cast<TUpdateLayeredWindowProc>(proc)(Window, DestDC, DestPoint, Size, SourceDC, SourcePoint,
                                                             KeyColor, Blend, Flags) != 0;
}

// Looks the function up on each call and, like UpdateLayeredWindowDyn, returns true if it is
// absent. Flags selects whether the key colour, the alpha value or both take effect.
bool SetLayeredWindowAttributesDyn(QWidget* Window, TColor KeyColor, std::uint8_t Alpha, unsigned Flags)
{
    void* proc = platform::GetSystemProcAddress(QStringLiteral("USER32.DLL"), "SetLayeredWindowAttributes");
    if (!proc) return true;
    return reinterpret_cast<TSetLayeredWindowAttributesProc>(proc)(Window, KeyColor, Alpha, Flags) != 0;
}
