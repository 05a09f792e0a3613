// The hint window and the balloon window of the grid: measuring, placing on the monitor and painting.
#include "controls/grid/AdvGrid_hintwindow.h"

#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid/AdvGrid.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// The width of the box a hint is measured in when it is shown.
constexpr int HintBoxWidth = 1024 - 16;

// QRect::right() and bottom() name the last pixel inside, while TRect's Right and Bottom lie one
// past it. A 1920 pixel wide area from 0 has right() 1919 and becomes Right 1920.
TRect toTRect(const QRect& r) { return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// One 1 by 1 bitmap serves every measurement, since only its canvas is needed and nothing is
// painted. The canvas keeps the font of the previous call, so a caller sets its own before
// measuring.
TCanvas& measuringCanvas()
{
    static TBitmap bmp;
    if (bmp.Width() != 1) bmp.SetSize(1, 1);
    return bmp.Canvas();
}

// Replaces only the family and keeps size and style. measure and paintEvent both take the wide
// font from here, so the text is painted as wide as it was measured.
QFont wideFont(const QFont& base)
{
    QFont f = base;
    if (!HintFontName.isEmpty()) f.setFamily(HintFontName);
    return f;
}

TRect monitorFor(const TRect& Override, TPoint P)
{
    return Override.IsEmpty() ? monitorNearest(P) : Override;
}

}  // namespace

// With Monitor.Right 1920, a window 100 wide at Left 1850 would end at 1950; it moves to Left 1818
// and ends at 1918. One that ends exactly at 1920 stays where it is.
TRect placeHintOnMonitor(const TRect& Window, const TRect& Monitor)
{
    TRect r = Window;
    // The size is taken before an edge moves; the new Left and Top are worked out from it.
    const int w = r.Width(), h = r.Height();
    if (r.Right > Monitor.Right) {
        r.Left = Monitor.Right - 2 - w;
        r.Right = r.Left + w;
    }
    if (r.Bottom > Monitor.Bottom) {
        r.Top = Monitor.Bottom - 2 - h;
        r.Bottom = r.Top + h;
    }
    return r;
}

TRect monitorNearest(TPoint P)
{
    const QPoint q(P.X, P.Y);
    QScreen* best = QGuiApplication::screenAt(q);
    if (!best) {
        // Off every monitor: the one whose area lies closest.
        long long bestDist = -1;
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            // The distance is 0 along an axis on which the point lies within the screen's span.
            // For x = 2000 and a screen whose last pixel is 1919, dx is 81.
            const long long dx = std::max({g.left() - q.x(), 0, q.x() - g.right()});
            const long long dy = std::max({g.top() - q.y(), 0, q.y() - g.bottom()});
            // A negative bestDist means no screen was looked at yet. Squared distances are enough
            // for comparing, and of two equally near screens the earlier in the list wins.
            if (bestDist < 0 || dx * dx + dy * dy < bestDist) {
                bestDist = dx * dx + dy * dy;
                best = s;
            }
        }
    }
    if (!best) best = QGuiApplication::primaryScreen();
    // The search goes by the full geometry, but the result leaves out areas the system reserves,
    // such as a task bar. With no screen at all, a very large area stands in, so that placement
    // still has bounds to work with.
    return best ? toTRect(best->availableGeometry()) : TRect{0, 0, 1 << 20, 1 << 20};
}

// ---------------------------------------------------------------------------------------------------------
// THTMLHintWindow

THTMLHintWindow::THTMLHintWindow(QWidget* AParent)
    : QWidget(AParent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Showing a hint must not take the focus from the grid or from an editor open in it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFont(QToolTip::font());
}

void THTMLHintWindow::SetColor(TColor Value)
{
    FColor = Value;
    update();
}

// Null or an object that is not a grid changes nothing: the pictures of the last grid stay in use.
void THTMLHintWindow::takeImagesOf(QObject* AData)
{
    auto* grid = dynamic_cast<TZurIrovodUdav*>(AData);
    if (!grid) return;
    THTMLPaintOptions o;
    grid->SetCellHTMLPictures(o);
    // The image list and the picture cache are plain pointers obtained through the grid, so the
    // grid is remembered with them; setOptions hands them out only while it still exists.
    FSource = grid;
    FImages = o.ImageList;
    FPictureContainer = o.PictureContainer;
    FPictureCache = o.PictureCache;
}

// Shared by measure and paintEvent, so that pictures take the same room in both. The container has
// its own QPointer and turns null by itself; the other two depend on FSource.
void THTMLHintWindow::setOptions(THTMLPaintOptions& O) const
{
    O.PictureContainer = FPictureContainer.data();
    if (FSource) {
        O.ImageList = FImages;
        O.PictureCache = FPictureCache;
    }
    O.LinkColor = 0xFF0000;
}

// Wide text is measured as a single line, and Width plays no part in it. Other text goes through
// the HTML painter in measuring mode, wrapped at Width. The result tells ActivateHint which margin
// to add.
bool THTMLHintWindow::measure(const QString& Text, int Width)
{
    if (CellTextKind(Text, true) == 5) {
        FWideCaption = DecodeWideCellText(Text);
        const QFontMetrics fm(wideFont(font()));
        FTextWidth = fm.horizontalAdvance(FWideCaption);
        FTextHeight = fm.height();
        return true;
    }
    // paintEvent chooses the wide way by this field being filled, so the text of an earlier wide
    // hint must go.
    FWideCaption.clear();
    TCanvas& cv = measuringCanvas();
    TFont f;
    f.SetName(font().family());
    // pointSize() is -1 for a font whose size was set in pixels; 8 is used then. paintEvent
    // applies the same rule.
    f.SetSize(font().pointSize() > 0 ? font().pointSize() : 8);
    cv.SetFont(f);
    THTMLPaintOptions o;
    setOptions(o);
    o.MeasureOnly = true;
    o.WordWrap = true;
    THTMLPaintResult res;
    // A Width of zero or less still gives a box one pixel wide, and the height of 100000 leaves
    // room for practically any number of lines.
    PaintHTMLText(cv, Text, TRect{0, 0, std::max(Width, 1), 100000}, o, res);
    FTextWidth = res.MaxLineWidth;
    FTextHeight = res.TotalHeight;
    return false;
}

void THTMLHintWindow::ActivateHintData(const TRect& Rect, const QString& AHint, QObject* AData)
{
    // The pictures must be in place before ActivateHint measures, because they count towards the
    // size of the text.
    takeImagesOf(AData);
    ActivateHint(Rect, AHint);
}

void THTMLHintWindow::ActivatePlainHint(const TRect& Rect, const QString& AHint, int MaxWidth)
{
    FCaption = AHint;
    FWideCaption.clear();
    // Makes paintEvent draw the caption literally, markup included. ActivateHint resets it, as the
    // same window can show both kinds in turn.
    FPlain = true;
    const QFontMetrics fm(font());
    const QRect box = fm.boundingRect(QRect(0, 0, MaxWidth > 0 ? MaxWidth : HintBoxWidth, 100000),
                                      Qt::TextWordWrap | Qt::AlignLeft, AHint);
    FTextWidth = box.width();
    FTextHeight = box.height();
    // The 6 and 2 extra pixels are the margins paintEvent takes off again: text of 120 by 30 gives
    // a window of 126 by 32, with the text drawn from (3, 1) in 120 by 30.
    const TRect placed = placeHintOnMonitor(
        TRect{Rect.Left, Rect.Top, Rect.Left + FTextWidth + 6, Rect.Top + FTextHeight + 2},
        monitorFor(FMonitorOverride, TPoint{Rect.Left, Rect.Top}));
    setGeometry(placed.Left, placed.Top, placed.Width(), placed.Height());
    show();
    raise();
    update();
}

// Only the top-left corner of Rect counts; the size comes from the text.
void THTMLHintWindow::ActivateHint(const TRect& Rect, const QString& AHint)
{
    FCaption = AHint;
    FPlain = false;
    const bool wide = measure(AHint, HintBoxWidth);
    // Text 100 wide and 13 high gives 108 by 17 when wide, else 116 by 17. paintEvent takes 4
    // pixels off either side, which leaves HTML text 8 spare pixels, so a line that just fitted is
    // not wrapped again.
    const int w = FTextWidth + (wide ? 8 : 16);
    const int h = FTextHeight + 4;
    const TRect placed =
        placeHintOnMonitor(TRect{Rect.Left, Rect.Top, Rect.Left + w, Rect.Top + h},
                           monitorFor(FMonitorOverride, TPoint{Rect.Left, Rect.Top}));
    setGeometry(placed.Left, placed.Top, placed.Width(), placed.Height());
    show();
    raise();
    // A new text may need the same place and size as the old one, and then the geometry change
    // alone would cause no repaint.
    update();
}

TRect THTMLHintWindow::CalcHintRect(int MaxWidth, const QString& AHint, QObject* AData)
{
    takeImagesOf(AData);
    // This writes the size and wide text that paintEvent reads too. ActivateHint measures again,
    // so calling this before it does no harm to what is shown.
    measure(AHint, MaxWidth);
    return TRect{0, 0, FTextWidth, FTextHeight};
}

// Background and frame are common to all hints; then one of three ways draws the text: plain, wide
// or HTML. The first two return early.
void THTMLHintWindow::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas cv(this);
        const TRect R{0, 0, width(), height()};
        cv.Brush().SetColor(FColor);
        cv.FillRect(R);
        cv.Pen().SetColor(cl3DLight);
        cv.MoveTo(R.Left, R.Bottom - 2);
        cv.LineTo(R.Left, R.Top);
        cv.LineTo(R.Right - 1, R.Top);
        cv.Pen().SetColor(cl3DDkShadow);
        cv.MoveTo(R.Left, R.Bottom - 1);
        cv.LineTo(R.Right - 1, R.Bottom - 1);
        cv.LineTo(R.Right - 1, R.Top - 1);
        if (FPlain) {
            cv.PaintWithQt([&](QPainter& p) {
                p.setFont(font());
                p.setPen(platform::ToQColor(clInfoText));
                p.drawText(QRect(3, 1, width() - 6, height() - 2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                           FCaption);
            });
            return;
        }
        // The text is centred vertically by its measured height: in a window 17 high, text of 13
        // starts at 2. The box is then given 8 pixels more below than the text needs.
        TRect box{R.Left + 4, R.Top + (R.Height() - FTextHeight) / 2, R.Right - 4, 0};
        box.Bottom = box.Top + FTextHeight + 8;
        if (!FWideCaption.isEmpty()) {
            cv.PaintWithQt([&](QPainter& p) {
                p.setFont(wideFont(font()));
                p.setPen(platform::ToQColor(clInfoText));
                p.drawText(QRect(box.Left, box.Top, box.Width(), box.Height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           FWideCaption);
            });
            return;
        }
        // Family and size must be chosen as in measure, otherwise lines would break elsewhere than
        // measured. Only the colour is added here.
        TFont f;
        f.SetName(font().family());
        f.SetSize(font().pointSize() > 0 ? font().pointSize() : 8);
        f.SetColor(clInfoText);
        cv.SetFont(f);
        THTMLPaintOptions o;
        setOptions(o);
        o.WordWrap = true;
        THTMLPaintResult res;
        PaintHTMLText(cv, FCaption, box, o, res);
    });
}

// ---------------------------------------------------------------------------------------------------------
// TBalloonWindow

namespace {
constexpr int BalloonPad = 8;
constexpr int BalloonIconSize = 16;

// Icon 1 and any unlisted value give the information picture. The balloon asks only when its icon
// is not 0, so 0 never reaches the screen through the default.
QStyle::StandardPixmap balloonIcon(int Icon)
{
    switch (Icon) {
    case 2: return QStyle::SP_MessageBoxWarning;
    case 3: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// Used for measuring the title and for painting it: bold text runs wider, so the plain font would
// give too small a width.
QFont titleFont(const QFont& f)
{
    QFont b = f;
    b.setBold(true);
    return b;
}
}  // namespace

TBalloonWindow::TBalloonWindow(QWidget* AParent)
    : QWidget(AParent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window is a rectangle; this lets the corners outside the rounded outline show what lies
    // behind.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFont(QToolTip::font());
}

void TBalloonWindow::ShowBalloon(TPoint At, const QString& Title, const QString& Text, int Icon, TColor TextColor,
                                 TColor BackgroundColor, int MaxWidth)
{
    // A title of blanks only becomes empty and so takes up no heading line.
    FTitle = Title.trimmed();
    FText = Text;
    FIcon = Icon >= 0 && Icon <= 3 ? Icon : 0;
    FBack = BackgroundColor != clNone ? BackgroundColor : clInfoBk;
    FFore = TextColor != clNone ? TextColor : clInfoText;
    FMaxWidth = std::max(MaxWidth, 40);
    const QFontMetrics fm(font()), tfm(titleFont(font()));
    const QRect textBox = fm.boundingRect(QRect(0, 0, FMaxWidth, 100000), Qt::TextWordWrap, FText);
    int headW = 0, headH = 0;
    // paintEvent tests the same condition and uses the same 6 and 4 pixel gaps; a change here has
    // to be made there too.
    if (FIcon != 0 || !FTitle.isEmpty()) {
        headW = (FIcon != 0 ? BalloonIconSize + 6 : 0) + tfm.horizontalAdvance(FTitle);
        headH = std::max(FIcon != 0 ? BalloonIconSize : 0, tfm.height()) + 4;
    }
    // MaxWidth limits the text only, and a long title can make the balloon wider. With an icon, a
    // title of 80 by 15 and text of 150 by 30, headW is 102 and headH 20, so the balloon is 166 by
    // 66.
    const int w = std::max(textBox.width(), headW) + 2 * BalloonPad;
    const int h = headH + textBox.height() + 2 * BalloonPad;
    // The balloon's stem points up at the mouse from its top-left part.
    const TRect placed = placeHintOnMonitor(TRect{At.X - 12, At.Y + 12, At.X - 12 + w, At.Y + 12 + h},
                                            monitorFor(FMonitorOverride, At));
    setGeometry(placed.Left, placed.Top, placed.Width(), placed.Height());
    show();
    raise();
    update();
}

void TBalloonWindow::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset centres the one pixel outline on whole pixels, so its straight
        // edges stay sharp and inside the window.
        path.addRoundedRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0), 7, 7);
        p.fillPath(path, platform::ToQColor(FBack));
        p.setPen(QPen(platform::ToQColor(FFore), 1));
        p.drawPath(path);
        int y = BalloonPad;
        int x = BalloonPad;
        if (FIcon != 0 || !FTitle.isEmpty()) {
            const QFontMetrics tfm(titleFont(font()));
            const int lineH = std::max(FIcon != 0 ? BalloonIconSize : 0, tfm.height());
            if (FIcon != 0) {
                const QIcon icon = QApplication::style()->standardIcon(balloonIcon(FIcon));
                // Centred on the heading line, which is higher than the icon when the title font
                // is: a line of 20 puts the icon 2 pixels down.
                icon.paint(&p, QRect(x, y + (lineH - BalloonIconSize) / 2, BalloonIconSize, BalloonIconSize));
                x += BalloonIconSize + 6;
            }
            p.setFont(titleFont(font()));
            p.drawText(QRect(x, y, width() - x - BalloonPad, lineH), Qt::AlignLeft | Qt::AlignVCenter, FTitle);
            y += lineH + 4;
        }
        p.setFont(font());
        // What is left below the heading is just the measured text: in a balloon 66 high with a
        // heading of 16 + 4, y is 28 and 66 - 28 - 8 leaves 30.
        p.drawText(QRect(BalloonPad, y, width() - 2 * BalloonPad, height() - y - BalloonPad), Qt::TextWordWrap,
                   FText);
    });
}
