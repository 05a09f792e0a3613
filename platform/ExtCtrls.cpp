#include "platform/ExtCtrls.h"

#include "platform/EventGuard.h"

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    // Only the tick is guarded: what the handler raises in a Fire the program calls goes to that caller.
    connect(&timer_, &QTimer::timeout, this, [this] { platform::Guarded([this] { Fire(); }); });
    restart();
}

void TTimer::Fire()
{
    if (OnTimer) OnTimer(this);
}

void TTimer::restart()
{
    timer_.stop();
    if (enabled_ && interval_ > 0) {
        timer_.setInterval(interval_);
        timer_.start();
    }
}
