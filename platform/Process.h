// Starting an outside program and waiting for it, and the system's millisecond tick count.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {

// Process-wide settings the program makes first thing at its start. Started under a file-size limit
// (ulimit -f), a write beyond it would end the program with SIGXFSZ, losing every unsaved edit and leaving
// a temporary file behind; with the signal ignored the write fails with EFBIG instead ("File too large"),
// which every save reports like a full disk.
void PrepareProcess();

// Milliseconds from a fixed moment; wraps after 49.7 days like the system tick count it stands for, so
// differences are taken in 32 bits.
std::uint32_t GetTickCount();

// Sleeps without processing window messages.
void SleepMs(int ms);

// The arguments a parameter text holds, grouped as a command line is for a program that takes no escapes:
// blanks and tabs separate, double quotes group and are dropped, and nothing else is special (a backslash
// before a quote stays a backslash).
QStringList SplitParameters(const QString& parameters);

struct ProcessRun {
    enum Outcome { NotStarted, Ended, StillRunning };
    Outcome outcome = NotStarted;
    qint64 pid = 0;     // the started process; 0 when it did not start
    int exitCode = -1;  // when it ended by itself
    QString error;      // when it did not start: the system's reason
};

// Starts program with the arguments (in the current folder, with this process's environment), each handed
// over whole as one argument whatever it holds, and waits until it ends or limitMs have passed, looking
// every pollMs. No window messages are processed meanwhile: the windows neither repaint nor react until
// the wait is over, and what was queued for them is handled after it. After it ended the wait goes on one
// more poll. A program still running at the limit is left running; it is reaped whenever it ends.
ProcessRun StartAndWait(const QString& program, const QStringList& arguments, int limitMs, int pollMs = 10);
// The same with the arguments of a parameter text (SplitParameters).
ProcessRun StartAndWait(const QString& program, const QString& parameters, int limitMs, int pollMs = 10);

}  // namespace platform
