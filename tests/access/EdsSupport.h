// Helpers of the data sheet tests: a fixed clock, the fixture folders and reading a sheet back.
#pragma once

#include "access/AccessTable.h"
#include "access/EdsText.h"
#include "common/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QStringList>

namespace edstest {

// The moment the golden sheets were written at (make_expected.py's WHEN).
inline QDateTime GoldenMoment() { return QDateTime(QDate(2025, 3, 5), QTime(21, 7, 3)); }

// Sets the writers' clock for one test and restores the system's afterwards.
class FixedClock {
public:
    explicit FixedClock(QDateTime when = GoldenMoment())
    {
        eds::SetClockForTesting([this] {
            ++reads;
            return now;
        });
        now = when;
    }
    ~FixedClock() { eds::SetClockForTesting({}); }
    QDateTime now;
    int reads = 0;
};

// The writers' own message in English for one test, as the program's text table holds it.
class EnglishMessages {
public:
    EnglishMessages() : saved_(accessServices().text)
    {
        accessServices().text = [](int n) {
            if (n == eds::Text_CANopen_Eds_Not_Written) return QStringLiteral("The CANopen EDS file was not written.");
            return QString();
        };
    }
    ~EnglishMessages() { accessServices().text = saved_; }

private:
    std::function<QString(int)> saved_;
};

inline QString EdsFixture(const QString& sub) { return testsupport::Fixture(QStringLiteral("eds/") + sub); }

// The file's lines without their CR LF ends; fails the test when a line is ended otherwise.
inline QStringList SheetLines(const QByteArray& bytes)
{
    QStringList out;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", at);
        if (end < 0) {
            ADD_FAILURE() << "the file does not end with CR LF";
            break;
        }
        const QByteArray line = bytes.mid(at, end - at);
        if (line.contains('\r') || line.contains('\n')) ADD_FAILURE() << "a bare CR or LF in: " << line.toStdString();
        out << QString::fromLatin1(line);
        at = end + 2;
    }
    return out;
}

// The files in a folder, to see that a failed write left no temporary copy behind.
inline QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace edstest
