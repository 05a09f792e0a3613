#include "platform/ExtCtrls.h"

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
    restart();
}

void TTimer::SetEnabled(bool e)
{
    enabled_ = e;
    restart();
}

void TTimer::SetInterval(int ms)
{
    interval_ = ms;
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
