// The string grid's scroll messages: bar actions turned into scroll codes, thumb positions mapped onto
// lines, a bar's own thumb, and the hint shown while a thumb is dragged.
//
// Invariants: a position maps onto a line and back with a fixed number of prefix-sum lookups (O(log lines)),
// never a walk over the lines; a mapped bar's position P maps onto line Fixed + P x span / ScrollPosMax and
// line L back onto the smallest position that maps onto L or beyond, so position -> line -> position gives
// the position back; the grid's own writes to a bar are never taken for user input (syncedPos_).
#include "platform/StringGrid.h"

#include "platform/EventGuard.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

int barIndex(TScrollBarKind Bar)
{
    return Bar == sbVertical ? 1 : 0;
}

}  // namespace

void TStringGrid::setupBar(QScrollBar* Bar, TScrollBarKind Kind)
{
    // The grid moves on the release of the thumb unless its scroll step follows SB_THUMBTRACK.
    Bar->setTracking(false);
    connect(Bar, &QScrollBar::sliderMoved, this, [this, Kind](int p) { scrollDispatch(Kind, SB_THUMBTRACK, p); });
    connect(Bar, &QScrollBar::sliderReleased, this, [this, Kind, Bar] {
        const int p = Bar->sliderPosition();
        scrollDispatch(Kind, SB_THUMBPOSITION, p);
        scrollDispatch(Kind, SB_ENDSCROLL, p);
    });
    connect(Bar, &QScrollBar::actionTriggered, this, [this, Kind, Bar](int action) {
        if (syncingBars_) return;
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove:
            // A move while the thumb is held is tracked through sliderMoved; otherwise (the wheel over the
            // bar) it is a new position.
            if (Bar->isSliderDown()) return;
            code = SB_THUMBPOSITION;
            break;
        default: return;
        }
        const int p = Bar->sliderPosition();
        scrollDispatch(Kind, code, p);
        scrollDispatch(Kind, SB_ENDSCROLL, p);
    });
    connect(Bar, &QScrollBar::valueChanged, this, [this, Kind, Bar](int v) {
        if (syncingBars_ || Bar->isSliderDown() || v == syncedPos_[barIndex(Kind)]) return;
        scrollDispatch(Kind, SB_THUMBPOSITION, v);
        scrollDispatch(Kind, SB_ENDSCROLL, v);
    });
}

std::int64_t TStringGrid::scrollSpan(bool rows) const
{
    return std::max<std::int64_t>(axisMaxFirst(rows) - axisFixed(rows), 0);
}

bool TStringGrid::ScrollPosMapped(TScrollBarKind Bar) const
{
    return ownThumb_[barIndex(Bar)] || scrollSpan(Bar == sbVertical) > ScrollPosMax;
}

int TStringGrid::ScrollPosToLine(TScrollBarKind Bar, int Pos) const
{
    const bool rows = Bar == sbVertical;
    const int fixed = axisFixed(rows);
    const std::int64_t span = scrollSpan(rows);
    if (!ScrollPosMapped(Bar)) return static_cast<int>(std::clamp<std::int64_t>(Pos, fixed, fixed + span));
    const std::int64_t p = std::clamp(Pos, 0, static_cast<int>(ScrollPosMax));
    return static_cast<int>(fixed + p * span / ScrollPosMax);
}

int TStringGrid::LineToScrollPos(TScrollBarKind Bar, int Line) const
{
    const bool rows = Bar == sbVertical;
    const int fixed = axisFixed(rows);
    const std::int64_t span = scrollSpan(rows);
    if (!ScrollPosMapped(Bar)) return static_cast<int>(std::clamp<std::int64_t>(Line, fixed, fixed + span));
    if (span == 0) return 0;
    const std::int64_t d = std::clamp<std::int64_t>(static_cast<std::int64_t>(Line) - fixed, 0, span);
    return static_cast<int>((d * ScrollPosMax + span - 1) / span);
}

void TStringGrid::syncBar(TScrollBarKind Bar)
{
    const bool rows = Bar == sbVertical;
    const int i = barIndex(Bar);
    QScrollBar* b = rows ? vbar_ : hbar_;
    const bool was = syncingBars_;
    syncingBars_ = true;
    const int fixed = axisFixed(rows);
    const std::int64_t span = scrollSpan(rows);
    if (ownThumb_[i]) {
        const TScrollInfo& inf = ownInfo_[i];
        const int page = std::max(inf.nPage, 1);
        b->setRange(inf.nMin, std::max(inf.nMin, inf.nMax - page + 1));
        b->setPageStep(page);
    } else if (span > ScrollPosMax) {
        // The thumb keeps about the share of the lines in view, at least one position.
        const std::int64_t visible = std::max(axisVisible(rows), 1);
        b->setRange(0, ScrollPosMax);
        b->setPageStep(static_cast<int>(std::clamp<std::int64_t>(visible * ScrollPosMax / span, 1, ScrollPosMax)));
    } else {
        b->setRange(fixed, static_cast<int>(fixed + span));
        b->setPageStep(std::max(axisVisible(rows), 1));
    }
    const int pos = LineToScrollPos(Bar, axisFirst(rows));
    // The thumb stays under the mouse while it is held.
    if (!b->isSliderDown()) b->setValue(pos);
    syncedPos_[i] = pos;
    syncingBars_ = was;
}

TStringGrid::TScrollInfo TStringGrid::GetScrollInfo(TScrollBarKind Bar) const
{
    ensureScrollBars();
    const int i = barIndex(Bar);
    const QScrollBar* b = Bar == sbVertical ? vbar_ : hbar_;
    TScrollInfo out;
    out.nMin = b->minimum();
    out.nPage = ownThumb_[i] ? ownInfo_[i].nPage : 0;
    out.nMax = b->maximum() + std::max(out.nPage, 1) - 1;
    out.nPos = b->value();
    out.nTrackPos = b->sliderPosition();
    return out;
}

void TStringGrid::SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info, bool Redraw)
{
    const int i = barIndex(Bar);
    ensureScrollBars();
    if (Info.nPage <= 0) {
        ownThumb_[i] = false;
        syncBar(Bar);
    } else {
        ownThumb_[i] = true;
        ownInfo_[i] = Info;
        ownInfo_[i].nMax = std::max(Info.nMax, Info.nMin);
        syncBar(Bar);
        QScrollBar* b = Bar == sbVertical ? vbar_ : hbar_;
        const bool was = syncingBars_;
        syncingBars_ = true;
        const int pos = std::clamp(Info.nPos, b->minimum(), b->maximum());
        if (!b->isSliderDown()) b->setValue(pos);
        syncedPos_[i] = pos;
        syncingBars_ = was;
    }
    if (Redraw) (Bar == sbVertical ? vbar_ : hbar_)->update();
}

void TStringGrid::ScrollMessage(TScrollBarKind Bar, int Code, int Pos)
{
    scrollDispatch(Bar, Code, Pos);
}

void TStringGrid::scrollDispatch(TScrollBarKind Bar, int Code, int Pos)
{
    platform::Guarded([&] {
        if (Bar == sbVertical)
            WMVScroll(Code, Pos);
        else
            WMHScroll(Code, Pos);
        ensureScrollBars();
        syncBar(Bar);
    });
}

void TStringGrid::WMVScroll(int Code, int Pos)
{
    scrollStep(true, Code, Pos);
}

void TStringGrid::WMHScroll(int Code, int Pos)
{
    scrollStep(false, Code, Pos);
}

void TStringGrid::scrollStep(bool rows, int Code, int Pos)
{
    const TScrollBarKind bar = rows ? sbVertical : sbHorizontal;
    const int first = axisFirst(rows);
    const int fixed = axisFixed(rows);
    const int maxFirst = std::max(axisMaxFirst(rows), fixed);
    const int page = std::max(axisVisible(rows), 1);
    int to = first;
    switch (Code) {
    case SB_LINEUP: to = first - 1; break;
    case SB_LINEDOWN: to = first + 1; break;
    case SB_PAGEUP: to = first - page; break;
    case SB_PAGEDOWN: to = first + page; break;
    case SB_THUMBPOSITION: to = ScrollPosToLine(bar, Pos); break;
    case SB_THUMBTRACK:
        if (!options_.Contains(Grids::goThumbTracking)) return;
        to = ScrollPosToLine(bar, Pos);
        break;
    case SB_TOP: to = fixed; break;
    case SB_BOTTOM: to = maxFirst; break;
    default: return;
    }
    // Never past the lines that fill the view (a first line already beyond stays where it is).
    if (to > first) to = std::min(to, std::max(maxFirst, first));
    to = std::max(to, fixed);
    if (rows)
        setTopLeft(leftCol_, to);
    else
        setTopLeft(to, topRow_);
}

// ---------------------------------------------------------------------------------------------------------
// Scroll hint

void TStringGrid::ShowScrollHint(const QString& Text, TColor Color, TPoint ScreenPos, int MaxWidth)
{
    auto* label = qobject_cast<QLabel*>(scrollHint_.data());
    if (!label) {
        label = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        label->setTextFormat(Qt::PlainText);
        label->setMargin(2);
        label->setAutoFillBackground(true);
        scrollHint_ = label;
    }
    label->setText(Text);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, platform::ToQColor(Color));
    label->setPalette(pal);
    label->setFont(font_.ToQFont());
    label->setMaximumWidth(MaxWidth > 0 ? MaxWidth : QWIDGETSIZE_MAX);
    label->adjustSize();
    QRect r(QPoint(ScreenPos.X, ScreenPos.Y), label->size());
    // Kept on the screen the mouse is on.
    if (const QScreen* s = QGuiApplication::screenAt(r.topLeft())) {
        const QRect avail = s->availableGeometry();
        r.moveLeft(std::max(avail.left(), std::min(r.left(), avail.right() - r.width())));
        r.moveTop(std::max(avail.top(), std::min(r.top(), avail.bottom() - r.height())));
    }
    label->move(r.topLeft());
    label->show();
}

void TStringGrid::HideScrollHint()
{
    if (scrollHint_) scrollHint_->hide();
}

bool TStringGrid::ScrollHintShown() const
{
    return scrollHint_ && scrollHint_->isVisible();
}

QString TStringGrid::ScrollHintText() const
{
    const auto* label = qobject_cast<const QLabel*>(scrollHint_.data());
    return label ? label->text() : QString();
}
