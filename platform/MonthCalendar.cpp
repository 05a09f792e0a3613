// The month calendar with today's line at its foot and the circle round today.
#include "platform/MonthCalendar.h"

#include "platform/EventGuard.h"

#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The platform calendar marks today in red.
const QColor TodayColour(255, 0, 0);
// Width in pixels set aside for the sample circle and the gap after it: the circle takes 16, the
// gap 4.
constexpr int CircleSampleWidth = 20;

}  // namespace

TMonthCalendar::TMonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    // The today line starts switched on and SetShowToday ignores an unchanged value, so the room
    // for it must be reserved here.
    applyFoot();
}

void TMonthCalendar::SetShowToday(bool Value)
{
    if (showToday_ == Value) return;
    showToday_ = Value;
    applyFoot();
}

void TMonthCalendar::SetShowTodayCircle(bool Value)
{
    if (showTodayCircle_ == Value) return;
    showTodayCircle_ = Value;
    // Repaints the day cells, where today's circle is; the update below covers the sample circle
    // at the foot.
    updateCells();
    update();
}

void TMonthCalendar::SetWeekNumbers(bool Value)
{
    setVerticalHeaderFormat(Value ? ISOWeekNumbers : NoVerticalHeader);
}

void TMonthCalendar::SetTodayFormat(const QString& Value)
{
    todayFormat_ = Value;
    update();
}

int TMonthCalendar::footHeight() const
{
    // The margin, the today line's rectangle and the size hints all take their height from here,
    // so they agree. A font height of 16 gives 24.
    return fontMetrics().height() + 8;
}

void TMonthCalendar::applyFoot()
{
    // The calendar's own parts keep to the room above the line.
    setContentsMargins(0, 0, 0, showToday_ ? footHeight() : 0);
    // The size hints depend on the foot, so the layout has to ask for them again.
    updateGeometry();
    update();
}

QString TMonthCalendar::TodayText() const
{
    const QDate today = QDate::currentDate();
    const QString d = todayFormat_.isEmpty() ? QLocale().toString(today, QLocale::ShortFormat) : today.toString(todayFormat_);
    return QStringLiteral("Today: ") + d;
}

QRect TMonthCalendar::TodayRect() const
{
    if (!showToday_) return {};
    const int h = footHeight();
    return {0, height() - h, width(), h};
}

QSize TMonthCalendar::minimumSizeHint() const
{
    QSize s = QCalendarWidget::minimumSizeHint();
    if (showToday_) {
        s.rheight() += footHeight();
        // Measured in bold because paintEvent draws the line in bold. A text 120 wide needs 120 +
        // 20 + 16 = 156; the 16 covers the side margins of 6 and 4 with some to spare.
        QFont bold = font();
        bold.setBold(true);
        s.setWidth(std::max(s.width(), QFontMetrics(bold).horizontalAdvance(TodayText()) + CircleSampleWidth + 16));
    }
    return s;
}

QSize TMonthCalendar::sizeHint() const
{
    QSize s = QCalendarWidget::sizeHint();
    if (showToday_) s.rheight() += footHeight();
    // Keeps the preferred width from falling below what the today line needs.
    return s.expandedTo(minimumSizeHint());
}

void TMonthCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    if (!showTodayCircle_ || date != QDate::currentDate()) return;
    // The calendar goes on using this painter, so its pen, brush and hints must be put back.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(TodayColour, 1));
    painter->setBrush(Qt::NoBrush);
    // Stays inside the cell although the outline reaches one pixel past the rectangle: a 30x20
    // cell gives 27x17, leaving one pixel free on each side.
    painter->drawEllipse(rect.adjusted(1, 1, -2, -2));
    painter->restore();
}

void TMonthCalendar::paintEvent(QPaintEvent* e)
{
    QCalendarWidget::paintEvent(e);
    if (!showToday_) return;
    platform::GuardedPaint(this, [&] {
        QPainter p(this);
        const QRect foot = TodayRect();
        p.fillRect(foot, palette().color(QPalette::Base));
        QRect text = foot.adjusted(6, 0, -4, 0);
        if (showTodayCircle_) {
            // The sample circle the platform calendar shows before the date.
            const int h = std::min(foot.height() - 6, 12);
            p.setPen(QPen(TodayColour, 1));
            p.setBrush(Qt::NoBrush);
            // Centres the circle in the foot: a height of 24 gives a circle 12 high, 6 below the
            // top.
            p.drawEllipse(QRect(text.left(), foot.top() + (foot.height() - h) / 2, CircleSampleWidth - 4, h));
            text.setLeft(text.left() + CircleSampleWidth);
        }
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, TodayText());
    });
}

void TMonthCalendar::mousePressEvent(QMouseEvent* e)
{
    if (!showToday_ || e->button() != Qt::LeftButton || !TodayRect().contains(e->position().toPoint())) {
        QCalendarWidget::mousePressEvent(e);
        return;
    }
    e->accept();
    // Picks today, as a click on the day itself would (the drop-down closes on it).
    const QDate today = QDate::currentDate();
    // The click has already been accepted, so with today out of range it does nothing and does not
    // reach the calendar.
    if (today < minimumDate() || today > maximumDate()) return;
    // Selected before the signal, so that a slot reading the selected date finds today. Setting
    // the date does not emit clicked, hence the explicit emit.
    setSelectedDate(today);
    emit clicked(today);
}
