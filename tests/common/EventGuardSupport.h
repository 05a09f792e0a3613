// Helpers of the tests of the event guard: a handler that raises when told to, the error boxes a modal
// script saw, and the check every entry point of the table goes through.
#pragma once

#include "common/TestSupport.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/Modal.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace testsupport {

// Stands in for a handler: counts its runs and raises once when armed, with "boom <kind>" (a
// std::runtime_error) or, for NonStd, an object that is not a std::exception.
struct RaisingHandler {
    enum Raise { Std, NonStd };
    explicit RaisingHandler(QString k, Raise r = Std) : kind(std::move(k)), raise(r) {}

    QString kind;
    Raise raise;
    int runs = 0;
    bool armed = false;

    void operator()()
    {
        ++runs;
        if (!armed) return;
        armed = false;
        if (raise == NonStd) throw 42;
        throw std::runtime_error(("boom " + kind).toStdString());
    }
    // The error box the guard shows for it.
    QString ExpectedBox() const
    {
        const QString text = raise == NonStd ? platform::UnknownExceptionText() : QStringLiteral("boom ") + kind;
        return QStringLiteral("error: ") + text;
    }
};

// The error boxes among the requests the script saw.
inline QStringList ErrorBoxes(const modal::Script& s)
{
    QStringList out;
    for (const QString& entry : s.Log())
        if (entry.startsWith(QLatin1String("error: "))) out << entry;
    return out;
}

// A strict modal script and a 400 x 300 form for the controls under test, shown once they are on it.
struct GuardStage {
    StrictScript script;
    TForm form;
    GuardStage() { form.resize(400, 300); }
    void Show()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

// A handler of the usual shape that runs h.
inline TNotifyEvent Running(RaisingHandler& h)
{
    return [&h](TObject*) { h(); };
}

// One entry point of a table: `act` drives it once with real events and pushes the modal answers that
// takes (`raising`: the handler is armed, so an error box is due); `after` checks what the entry point
// does besides reporting (optional).
struct GuardDrive {
    std::function<void(bool raising)> act;
    std::function<void(bool raised)> after;
};

// The usual act: the error box, when due, is answered OK.
inline std::function<void(bool)> AnsweringErrorBox(modal::Script& script, std::function<void()> f)
{
    return [&script, f = std::move(f)](bool raising) {
        if (raising) script.PushAnswer(mrOk);
        f();
    };
}

// The armed handler raises: exactly one error box with its message. The same entry point then reaches
// its handler again, and no further box comes.
inline void ExpectReportedAndGoingOn(RaisingHandler& handler, const modal::Script& script, const GuardDrive& drive)
{
    handler.armed = true;
    drive.act(true);
    EXPECT_FALSE(handler.armed) << "the entry point did not reach its handler";
    EXPECT_EQ(ErrorBoxes(script), QStringList{handler.ExpectedBox()});
    if (drive.after) drive.after(true);

    const int runs = handler.runs;
    drive.act(false);
    EXPECT_GT(handler.runs, runs) << "the entry point does not reach its handler any more";
    EXPECT_EQ(ErrorBoxes(script).size(), 1);
    if (drive.after) drive.after(false);
}

}  // namespace testsupport
