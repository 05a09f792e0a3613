// Helpers shared by the tests: temporary folders, file reading, rendering to PNG, modal scripting.
#pragma once

#include "platform/Modal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

namespace testsupport {

// Points fontconfig at the tests' own configuration (the DejaVu faces under fixed rules) through the
// environment, so that this process and every program it starts measure and render text alike on any
// machine. Call before the first text is measured.
void UseTestFonts();

// Restores the seams a test may have changed (program folder, shell open handler) and the mouse buttons
// that simulated input left held.
void ResetSeams();

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
// The golden fixture folder tests/fixtures/<sub>.
QString Fixture(const QString& sub);

// Renders a widget (and its children) to screens/<name>.png in the build folder; returns the path.
QString RenderToPng(QWidget* w, const QString& name);

// A folder where no more data can be written, as on a full disk:
// - Tmpfs: a small tmpfs mounted there and filled to its last block ("No space left on device"); it needs
//   the right to mount, and Available() is false where the process has not got it;
// - FileSizeLimit: a plain folder, and this process's file-size limit lowered to 0 with SIGXFSZ ignored,
//   so that every write of data fails ("File too large").
// Files put there before Fill() are the previous versions a test expects to survive.
class FullDisk {
public:
    enum Kind { Tmpfs, FileSizeLimit };
    explicit FullDisk(Kind kind);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Available() const { return available_; }
    QString Why() const { return why_; }
    QString Path() const { return path_; }
    QString FilePath(const QString& name) const;
    void Put(const QString& name, const QByteArray& bytes);
    void Fill();
    // Gives the room back (the filler removed, the limit restored).
    void Free();
    // The system's words for the failure this kind gives.
    QString Reason() const;

private:
    Kind kind_;
    QTemporaryDir base_;
    QString path_;
    bool available_ = false;
    bool mounted_ = false;
    bool limited_ = false;
    QString why_;
};

// True when the bytes are a well-formed XML 1.0 document by a strict parser (QXmlStreamReader: it refuses
// control characters, also as references); otherwise false with the parser's words.
bool IsWellFormedXml(const QByteArray& bytes, QString* why = nullptr);

// Makes a named pipe that nobody writes to: opening it for reading blocks for ever unless the reader is
// careful.
void MakeFifo(const QString& path);

// Makes program a shell script that writes the arguments it is started with into record, each ended by a
// NUL byte, so that no character of an argument (a blank, a quote, a line break) hides where it ends.
void PlaceArgvRecorder(const QString& program, const QString& record);
// The arguments a recorder wrote; false when it has not run.
bool RecordedArguments(const QString& record, QList<QByteArray>& args);

// Runs f on this thread while a watchdog waits; if f has not returned after `seconds` (a reader blocked
// on one of the pipes), the watchdog opens each pipe for writing and closes it so the reader comes back.
// True when f returned by itself.
bool ReturnsWithoutBlocking(const QStringList& fifos, const std::function<void()>& f, int seconds = 10);

// A modal script that fails the current test when it ends with unexpected requests or unused answers.
class StrictScript : public modal::Script {
public:
    ~StrictScript();
};

}  // namespace testsupport
