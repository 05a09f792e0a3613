// The month calendar that the date pickers drop down: Qt's calendar with the platform calendar's today marks,
// a line at its foot naming today's date (a click on it picks today) and a circle round today's day.
#pragma once

#include <QCalendarWidget>
#include <QString>

class TMonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TMonthCalendar(QWidget* parent = nullptr);

    // The today line at the foot (on by default).
    bool ShowToday() const { return showToday_; }
    void SetShowToday(bool Value);
    // The circle round today's day and before the today line (on by default).
    bool ShowTodayCircle() const { return showTodayCircle_; }
    void SetShowTodayCircle(bool Value);
    bool WeekNumbers() const { return verticalHeaderFormat() == ISOWeekNumbers; }
    void SetWeekNumbers(bool Value);
    // The date format of the today line; empty: the locale's short date.
    QString TodayFormat() const { return todayFormat_; }
    void SetTodayFormat(const QString& Value);
    // What the today line says, and where it lies (empty without it).
    QString TodayText() const;
    QRect TodayRect() const;

    // The calendar's own minimum, with the today line when it is shown.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int footHeight() const;
    void applyFoot();
    bool showToday_ = true;
    bool showTodayCircle_ = true;
    QString todayFormat_;
};
