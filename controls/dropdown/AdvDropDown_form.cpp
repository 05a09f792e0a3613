// The pop-up form, its placement on the screen, and the drop-down and close-up sequences of the edit.
#include "controls/dropdown/AdvDropDown.h"

#include "controls/dropdown/AdvDropDown_bars.h"
#include "platform/EventGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <climits>

// ---- Placement -------------------------------------------------------------------------------------------

quint32 dropdown::TickCount()
{
    using namespace std::chrono;
    return static_cast<quint32>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::vector<TRect> dropdown::ScreenWorkAreas()
{
    std::vector<TRect> out;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->availableGeometry();
        out.push_back(TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
    return out;
}

TRect WorkAreaNearest(const std::vector<TRect>& WorkAreas, const TPoint& A)
{
    const TRect* best = nullptr;
    long long bestDist = LLONG_MAX;
    for (const TRect& r : WorkAreas) {
        if (r.IsEmpty()) continue;
        const long long dx = A.X < r.Left ? r.Left - A.X : (A.X >= r.Right ? A.X - r.Right + 1 : 0);
        const long long dy = A.Y < r.Top ? r.Top - A.Y : (A.Y >= r.Bottom ? A.Y - r.Bottom + 1 : 0);
        const long long d = dx * dx + dy * dy;
        if (d < bestDist) {
            bestDist = d;
            best = &r;
        }
    }
    return best ? *best : TRect{};
}

int PullBackRightEdge(const TRect& WorkArea, int Left, int Width)
{
    // Only the right edge is pulled back into the work area.
    const TRect& wa = WorkArea;
    if (!wa.IsEmpty() && wa.Left >= 0 && Left + Width > wa.Right && Left < wa.Right) Left -= Left + Width - wa.Right;
    return Left;
}

TDropDownPlacement PlaceDropDown(const TDropDownPlacementInput& In)
{
    TDropDownPlacement out;
    const TRect wa = WorkAreaNearest(In.WorkAreas, In.Anchor);
    out.WorkArea = wa;
    const int w = In.FormSize.cx, h = In.FormSize.cy;
    // dpAuto tests the edit's top against the screen height, not its bottom.
    bool up = In.Position == dpUp;
    if (In.Position == dpAuto) up = !(In.Anchor.Y + h < In.ScreenHeight);
    const int left = PullBackRightEdge(wa, In.Anchor.X, w);
    const int top = up ? In.Anchor.Y - h : In.Anchor.Y + In.EditHeight - 1;  // below, over the edit's last row
    out.Above = up;
    out.Bounds = TRect{left, top, left + w, top + h};
    return out;
}

// ---- Form ------------------------------------------------------------------------------------------------

TDropDownForm::TDropDownForm(TAdvCustomDropDown* AOwner) : TControlT<QWidget>(AOwner), FAdvDropDown(AOwner)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, true);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    hide();
}

TDropDownForm::~TDropDownForm() { FAdvDropDown = nullptr; }

void TDropDownForm::SetShadow(bool Value)
{
    FShadow = Value;
    if (!isVisible() && windowFlags().testFlag(Qt::NoDropShadowWindowHint) == Value)
        setWindowFlag(Qt::NoDropShadowWindowHint, !Value);
}

TRect TDropDownForm::AdjustedClientRect() const
{
    const int b = FAdvDropDown ? std::max(0, FAdvDropDown->DropDownBorderWidth()) : 0;
    return TRect{b, b, std::max(b, width() - b), std::max(b, height() - b)};
}

void TDropDownForm::InitializeAndUpdate()
{
    TAdvCustomDropDown* dd = FAdvDropDown;
    if (!dd) return;
    if (FHeader) {
        FHeader->SetAdvDropDown(dd);
        FHeader->BuildButtons();
        FHeader->setVisible(dd->DropDownHeader().Visible());
    } else if (dd->DropDownHeader().Visible()) {
        FHeader = new TAdvHeader(this);
        FHeader->resize(width(), dd->DropDownHeader().Height());
        FHeader->SetAdvDropDown(dd);
        FHeader->BuildButtons();
        FHeader->show();
    }
    if (FHeader) {
        FHeader->OnDrawBackGround = dd->OnDrawHeader;
        FHeader->OnGetText = dd->OnGetHeaderText;
    }
    if (FFooter) {
        FFooter->SetAdvDropDown(dd);
        FFooter->BuildButtons();
        FFooter->setVisible(dd->DropDownFooter().Visible());
    } else if (dd->DropDownFooter().Visible()) {
        FFooter = new TAdvFooter(this);
        FFooter->resize(width(), dd->DropDownFooter().Height());
        FFooter->SetAdvDropDown(dd);
        FFooter->BuildButtons();
        FFooter->show();
    }
    if (FFooter) {
        FFooter->OnDrawBackGround = dd->OnDrawFooter;
        FFooter->OnGetText = dd->OnGetFooterText;
    }
    // A hidden form has no size yet: the content keeps its own until the drop-down sizes the form.
    if (isVisible()) LayoutContent();
}

void TDropDownForm::LayoutContent()
{
    TRect r = AdjustedClientRect();
    if (FHeader && !FHeader->isHidden()) {
        FHeader->setGeometry(r.Left, r.Top, r.Width(), FHeader->height());
        r.Top += FHeader->height();
    }
    if (FFooter && !FFooter->isHidden()) {
        FFooter->setGeometry(r.Left, r.Bottom - FFooter->height(), r.Width(), FFooter->height());
        r.Bottom -= FFooter->height();
    }
    if (FAdvDropDown) {
        QWidget* c = FAdvDropDown->Control();
        if (c && c->parentWidget() == this) c->setGeometry(r.Left, r.Top, r.Width(), std::max(0, r.Height()));
    }
}

void TDropDownForm::DrawBackground(TCanvas& Canvas)
{
    TAdvCustomDropDown* dd = FAdvDropDown;
    if (!dd) return;
    const int bw = dd->DropDownBorderWidth();
    TRect r{bw, bw, width() - bw, height() - bw};
    if (dd->DropDownColor() != clNone && dd->DropDownColorTo() != clNone) {
        PaintGradientBands(Canvas, dd->DropDownColor(), dd->DropDownColorTo(), 80, r,
                           dd->DropDownGradient() == gdHorizontal);
    } else if (dd->DropDownColor() != clNone) {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(dd->DropDownColor());
        Canvas.FillRect(r);
    }
    if (bw > 0) {
        // The pen straddles its outline: moved in by half its width at the left and top only. A none colour is
        // drawn as the canvas draws it, so every preset keeps its frame.
        Canvas.Brush().SetStyle(bsClear);
        Canvas.Pen().SetStyle(psSolid);
        Canvas.Pen().SetColor(dd->DropDownBorderColor());
        Canvas.Pen().SetWidth(bw);
        Canvas.Rectangle(TRect{bw / 2, bw / 2, width(), height()});
        Canvas.Pen().SetWidth(1);
    }
}

void TDropDownForm::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        DrawBackground(canvas);
    });
}

void TDropDownForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (isVisible()) platform::Guarded([&] { LayoutContent(); });
    update();
}

void TDropDownForm::keyPressEvent(QKeyEvent* e)
{
    TAdvCustomDropDown* dd = FAdvDropDown;
    if (e == FControlKey) {
        FControlKey = nullptr;
        e->accept();
        return;
    }
    if (!dd) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    platform::Guarded([&] {
        const Qt::KeyboardModifiers was = dd->FKeyState;
        dd->FKeyState = e->modifiers();
        QPointer<TAdvCustomDropDown> edit(dd);
        const auto restore = qScopeGuard([&] {
            if (edit) edit->FKeyState = was;
        });
        int key = e->key();
        dd->DropDownKeyDown(key, e->modifiers());
        // The character follows its key-down even when that was eaten (Enter that closed the pop-up reaches
        // the key-press event); Escape that closed it does not select the value again.
        QChar ch = dropdown::typedCharOf(e);
        if (ch.unicode() == 27 && !isVisible()) {
            if (FAdvDropDown) FAdvDropDown->escapeClosedPress();
            return;
        }
        if (!ch.isNull() && FAdvDropDown) FAdvDropDown->DropDownKeyPress(ch);
    });
}

void TDropDownForm::keyReleaseEvent(QKeyEvent* e)
{
    if (e == FControlKey) {
        FControlKey = nullptr;
        e->accept();
        return;
    }
    if (!FAdvDropDown) return;
    platform::Guarded([&] {
        int key = e->key();
        FAdvDropDown->DropDownKeyUp(key, e->modifiers());
    });
}

void TDropDownForm::wheelEvent(QWheelEvent* e)
{
    if (!FAdvDropDown) return;
    platform::Guarded([&] {
        bool handled = false;
        const QPoint p = e->position().toPoint();
        if (e->angleDelta().y() < 0) FAdvDropDown->DropDownMouseWheelDown(e->modifiers(), p, handled);
        else if (e->angleDelta().y() > 0) FAdvDropDown->DropDownMouseWheelUp(e->modifiers(), p, handled);
        e->setAccepted(handled);
    });
}

bool TDropDownForm::Holds(const QWidget* W) const
{
    for (; W; W = W->parentWidget())
        if (W == this) return true;
    return false;
}

void TDropDownForm::closeEvent(QCloseEvent* e)
{
    // Closed by Qt from outside: a click elsewhere while the pop-up holds the mouse, or the window system.
    e->accept();
    if (FHiding || !isVisible()) return;
    // While activation is blocked (a window a handler of the content opens) the pop-up stays open.
    if (FBlockActivate) {
        e->ignore();
        return;
    }
    // Qt closes it for any other window shown; a window the form holds is part of it.
    if (!FClickClose) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != this && w->isVisible() && Holds(w)) {
                e->ignore();
                return;
            }
        }
    }
    FDeActivate = dropdown::TickCount();
    if (FDeActivate == 0) FDeActivate = 1;
    if (FAdvDropDown) platform::Guarded([&] { FAdvDropDown->DoHideDropDown(FCancelOnDeActivate); });
}

void TDropDownForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    FSizingActive = false;
    if (FAdvDropDown && !e->spontaneous() && !FReshowing) platform::Guarded([&] { FAdvDropDown->AfterHideDropDown(); });
}

void TDropDownForm::StartSizing(const QPoint& GlobalPos)
{
    FSizingActive = true;
    FSizeStart = GlobalPos;
    FSizeStartSize = size();
    grabMouse();
}

void TDropDownForm::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && rect().contains(p) && FSizeable && p.x() > width() - 10 &&
        p.y() > height() - 10) {
        StartSizing(e->globalPosition().toPoint());
        return;
    }
    // Outside the form Qt closes the pop-up here. A press on the edit (or its button) is then the edit's own, as
    // the press that moves the activation back to the edit's window.
    const QPoint global = e->globalPosition().toPoint();
    QPointer<TAdvCustomDropDown> dd = FAdvDropDown;
    const bool onEdit = dd && !rect().contains(p) && dd->isVisible() && dd->rect().contains(dd->mapFromGlobal(global));
    if (!rect().contains(p) && forwardToHeldWindow(e)) return;
    if (onEdit) setAttribute(Qt::WA_NoMouseReplay, true);
    FClickClose = true;
    QWidget::mousePressEvent(e);
    FClickClose = false;
    if (!onEdit) return;
    setAttribute(Qt::WA_NoMouseReplay, false);
    if (!dd || isVisible()) return;
    // Handed to the edit's window as the window system would have, once the pop-up's press is over: the
    // window then keeps the mouse for the edit until the release.
    QWindow* win = dd->window()->windowHandle();
    if (!win) return;
    const QPointF local = win->mapFromGlobal(e->globalPosition());
    QCoreApplication::postEvent(win, new QMouseEvent(QEvent::MouseButtonPress, local, local, e->globalPosition(),
                                                     e->button(), e->buttons(), e->modifiers()));
}

bool TDropDownForm::forwardHeldPress(QMouseEvent* e)
{
    TAdvCustomDropDown* dd = FAdvDropDown;
    if (!dd || !dd->FMouseHeld) return false;
    // The release was lost (it happened where neither saw it): the press is over.
    if (e->type() == QEvent::MouseMove && !(e->buttons() & Qt::LeftButton)) {
        dd->FMouseHeld = false;
        return false;
    }
    const QPointF global = e->globalPosition();
    QMouseEvent ev(e->type(), dd->mapFromGlobal(global), global, e->button(), e->buttons(), e->modifiers());
    QApplication::sendEvent(dd, &ev);
    return true;
}

bool TDropDownForm::forwardToHeldWindow(QMouseEvent* e)
{
    const QPointF global = e->globalPosition();
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        QWidget* win = QApplication::topLevelAt(global.toPoint());
        FHeldTarget = win && win != this && Holds(win) ? QApplication::widgetAt(global.toPoint()) : nullptr;
    }
    QPointer<QWidget> target = FHeldTarget;
    if (!target) return false;
    if (e->type() == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton) FHeldTarget = nullptr;
    QMouseEvent ev(e->type(), target->mapFromGlobal(global), global, e->button(), e->buttons(), e->modifiers());
    QApplication::sendEvent(target, &ev);
    return true;
}

void TDropDownForm::mouseMoveEvent(QMouseEvent* e)
{
    if (!FSizingActive) {
        // The sizing corner shows the sizing cursor, as the window system shows it over a sizing border.
        const QPoint p = e->position().toPoint();
        if (FSizeable && rect().contains(p) && p.x() > width() - 10 && p.y() > height() - 10)
            setCursor(Qt::SizeFDiagCursor);
        else if (testAttribute(Qt::WA_SetCursor))
            unsetCursor();
        // The press on the edit that opened the pop-up keeps the mouse for the edit until its release.
        if (!forwardHeldPress(e) && !forwardToHeldWindow(e)) QWidget::mouseMoveEvent(e);
        return;
    }
    const QPoint d = e->globalPosition().toPoint() - FSizeStart;
    const QSize s(std::max(minimumWidth(), FSizeStartSize.width() + d.x()),
                  std::max(minimumHeight(), FSizeStartSize.height() + d.y()));
    if (s != size()) {
        // The handler sees the new size: the content it lays out fits the pop-up where the user leaves it.
        resize(s);
        if (OnSizing) platform::Guarded([&] { OnSizing(this); });
    }
}

void TDropDownForm::mouseReleaseEvent(QMouseEvent* e)
{
    if (FSizingActive) {
        FSizingActive = false;
        releaseMouse();
        return;
    }
    if (forwardHeldPress(e) || forwardToHeldWindow(e)) return;
    QWidget::mouseReleaseEvent(e);
}

// ---- The edit's drop-down sequence -----------------------------------------------------------------------

void TAdvCustomDropDown::BeforeDropDown()
{
    if (OnBeforeDropDown) OnBeforeDropDown(this);
}

void TAdvCustomDropDown::UpdateDropDownSize()
{
    TDropDownForm* form = FDropDownForm;
    if (!form) return;
    const bool ctl = FControl && !FControl->isHidden();
    int w = FDropDownWidth > 0 ? FDropDownWidth : (ctl ? FControl->width() : width());
    int h = FDropDownHeight;
    if (h <= 0) {
        h = 2 * FDropDownBorderWidth;
        if (FDropDownHeader.Visible()) h += FDropDownHeader.Height();
        if (FDropDownFooter.Visible()) h += FDropDownFooter.Height();
        if (ctl) h += FControl->height();
    }
    form->resize(std::max(w, 80), std::max(h, 50));
}

void TAdvCustomDropDown::PlaceDropDownControl()
{
    TDropDownForm* form = FDropDownForm;
    if (!form || !FControl) return;
    if (FControl->parentWidget() != form) {
        // A new parent hides a widget in Qt; here it keeps the visibility its kind gave it.
        const bool hidden = FControl->isHidden() && FControl->testAttribute(Qt::WA_WState_ExplicitShowHide);
        FControl->setParent(form);
        if (!hidden && form->isVisible()) FControl->show();
    }
    // Laid out in the form only once the form has its size.
    if (form->isVisible()) form->LayoutContent();
}

void TAdvCustomDropDown::FocusDropDownControl()
{
    // Only a tab stop that can take the focus: a hidden or disabled content keeps it with the edit.
    QWidget* c = FFocusControl;
    if (!c || !(c->focusPolicy() & Qt::TabFocus) || !c->isVisible() || !c->isEnabled()) return;
    if (!c->hasFocus()) c->setFocus(Qt::PopupFocusReason);
}

void TAdvCustomDropDown::DoShowDropDown()
{
    if (FInShowDropDown || FDestroying) return;
    TDropDownForm* form = DropDownForm();
    if (!form || form->isVisible() || !isEnabled() || isReadOnly() || !isVisible()) return;
    FInShowDropDown = true;
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{FInShowDropDown};

    BeforeDropDown();
    form->SetShadow(FDropDownShadow);
    form->InitializeAndUpdate();
    form->move(x(), y());
    UpdateDropDownSize();
    PlaceDropDownControl();
    form->setMinimumSize(80, 50);
    installControlFilter();

    // Below or above the edit, at the size the content asked for; OnDropDown sees the pop-up placed so.
    const QPoint p = mapToGlobal(QPoint(0, 0));
    TDropDownPlacementInput in;
    in.Anchor = TPoint{p.x(), p.y()};
    in.EditHeight = height();
    in.FormSize = TSize{form->width(), form->height()};
    in.Position = FDropPosition;
    if (const QScreen* s = QGuiApplication::primaryScreen()) in.ScreenHeight = s->geometry().height();
    in.WorkAreas = dropdown::ScreenWorkAreas();
    const TDropDownPlacement place = PlaceDropDown(in);
    form->move(p.x(), place.Bounds.Top);

    bool accept = true;
    if (OnDropDown) OnDropDown(this, accept);
    if (!accept || !isVisible()) return;

    // The form as the handler left it: moved or sized there, it opens so.
    const QPoint at(PullBackRightEdge(place.WorkArea, form->x(), form->width()), form->y());
    // The size the user gave it replaces the computed one only now: it does not decide above or below.
    int w = FUserDropDownWidth != -1 ? FUserDropDownWidth : form->width();
    int h = FUserDropDownHeight != -1 ? FUserDropDownHeight : form->height();
    // Shown first at no size, so that a kind adapting its height sees an open form and nothing is painted
    // before the final bounds.
    form->setMinimumSize(0, 0);
    form->setGeometry(at.x(), at.y(), 0, 0);
    form->show();
    // Shown a second time so that the window system draws the shadow.
    if (FDropDownShadow && FForceShadow) {
        form->FReshowing = true;
        form->hide();
        form->resize(1, 1);
        form->show();
        form->FReshowing = false;
    }
    AdaptDropDownHeight(h);
    w = std::max(w, 80);
    h = std::max(h, 50);

    FDroppedDown = true;
    // Laid out once at its final size.
    form->setMinimumSize(80, 50);
    form->setGeometry(QRect(at.x(), at.y(), w, h));
    form->LayoutContent();
    form->raise();
    FocusDropDownControl();
}

void TAdvCustomDropDown::DoHideDropDown(bool Cancelled)
{
    TDropDownForm* form = FDropDownForm;
    if (!form || !form->isVisible()) return;
    if (OnBeforeDropUp) OnBeforeDropUp(this);
    // The size it closes at is the size of the next opening, until a side is assigned.
    FUserDropDownWidth = form->width();
    FUserDropDownHeight = form->height();
    form->FHiding = true;
    form->hide();
    form->FHiding = false;
    QToolTip::hideText();
    if (Cancelled) SetText(FOldText);
    if (OnDropUp) OnDropUp(this, Cancelled);
}

void TAdvCustomDropDown::AfterHideDropDown()
{
    FDroppedDown = false;
    // In a window that is not active this makes the edit the window's focus, which it gets on activation.
    if (!FDestroying && (focusPolicy() & Qt::TabFocus) && isEnabled() && isVisible() && !hasFocus())
        setFocus(Qt::PopupFocusReason);
}
