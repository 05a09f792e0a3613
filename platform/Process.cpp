/*
 * Runs an outside program until it ends or a time limit passes, blocking the calling thread. The
 * text form of StartAndWait splits its parameters and calls the list form, which spawns the
 * program and then alternates a non-blocking waitpid with a sleep until the child ends or the tick
 * count shows the limit reached. A child that outlives the limit passes to a detached thread that
 * collects it.
 */
#include "platform/Process.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

namespace platform {

void PrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

std::uint32_t GetTickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits of the count, which gives the wrap.
    return static_cast<std::uint32_t>(ms.count());
}

void SleepMs(int ms)
{
    if (ms <= 0) return;
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts the sleep short with EINTR; nanosleep has then written the rest into left, so
    // the loop sleeps just that.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Quotes may open inside an argument: a"b c"d gives the one argument ab cd. An unclosed quote
// takes the rest of the text.
QStringList SplitParameters(const QString& parameters)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool have = false;  // "" is an empty argument of its own
    for (const QChar c : parameters) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            have = true;
        } else if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (have) args.append(current);
            current.clear();
            have = false;
        } else {
            current.append(c);
            have = true;
        }
    }
    if (have) args.append(current);
    return args;
}

namespace {
// A program left running at the limit is still our child: something must collect it when it ends, or it
// stays a zombie for the rest of the run.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
}  // namespace

ProcessRun StartAndWait(const QString& program, const QString& parameters, int limitMs, int pollMs)
{
    return StartAndWait(program, SplitParameters(parameters), limitMs, pollMs);
}

ProcessRun StartAndWait(const QString& program, const QStringList& arguments, int limitMs, int pollMs)
{
    ProcessRun run;
    if (program.isEmpty()) {
        run.error = QString::fromLocal8Bit(std::strerror(ENOENT));
        return run;
    }
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> args{path};
    for (const QString& a : arguments) args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    // argv points into the arrays held by args, so args must be complete before this loop and stay
    // unchanged until the spawn.
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn reports a failed exec (missing, not executable, not a program) as its own result.
    const int rc = ::posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        run.error = QString::fromLocal8Bit(std::strerror(rc));
        return run;
    }
    run.pid = pid;
    const std::uint32_t start = GetTickCount();
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            run.outcome = ProcessRun::Ended;
            // A child ended by a signal has no exit code and reports -1.
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            SleepMs(pollMs);
            return run;
        }
        if (r < 0 && errno != EINTR) {
            // Collected elsewhere: it has ended all the same.
            run.outcome = ProcessRun::Ended;
            return run;
        }
        // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 it gives 0x20, 32 ms. A
        // limit of zero or less ends the wait at the first look that finds the child running.
        if (static_cast<std::uint32_t>(GetTickCount() - start) >= static_cast<std::uint32_t>(std::max(limitMs, 0))) {
            run.outcome = ProcessRun::StillRunning;
            reapLater(pid);
            return run;
        }
        SleepMs(pollMs);
    }
}

}  // namespace platform
