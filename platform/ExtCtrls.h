// Timers.
#pragma once

#include "platform/Property.h"
#include "platform/Types.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr);
    // Both start the timer again with the new values.
    PROPERTY_STORED(bool, Enabled, enabled_, storeAndRestart)
    PROPERTY_STORED(int, Interval, interval_, storeAndRestart)

    TNotifyEvent OnTimer;
    // Runs the handler now, as if the interval had passed (tests use it).
    void Fire();

private:
    template <class T>
    void storeAndRestart(T& field, T value)
    {
        property::storeThen(field, value, [this] { restart(); });
    }
    void restart();
    QTimer timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};
