// INI files in the class library's terms: sections of "key=value" lines, read whole into memory, looked up
// with the letter case of section and key names ignored, and written back whole and atomically.
//
// Invariants:
// - Everything the file held that is not a value written here (comments, blank lines, other sections,
//   lines without "=") is written back unchanged and in its place.
// - Reading never fails on the contents: any bytes give some sections and values. Only a file that cannot
//   be read at all (not a regular file, unreadable, larger than the limit) is an error.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace platform {

// A file that cannot be read or written; the message names the file and the system's reason.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMemIniFile {
public:
    // Files larger than this are not INI files of ours.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    // Reads the file when it exists; a missing file starts empty. A file that exists but cannot be read
    // raises EIniFileException.
    explicit TMemIniFile(const QString& FileName);
    // An INI text not tied to a file (UpdateFile then raises).
    static TMemIniFile FromBytes(const QByteArray& Bytes);

    QString FileName() const { return FFileName; }
    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& Section) const;

    // Values are trimmed of blanks; Default when the section or key is missing.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // An integer in decimal or hexadecimal ("$", "0x"); Default when missing or not an integer.
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    // A line break in the value would split the line: such values are refused with EIniFileException, as
    // are names holding "=", "]" or a line break.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Ident);

    // The file as it would be written: lines ended by CR LF; Windows-1252 (the ANSI code page) when every
    // character fits it, else UTF-8 with a byte-order mark, so that reading it back gives the same texts.
    QByteArray ToBytes() const;
    // Writes the whole file atomically; a failure raises EIniFileException with the system's reason.
    void UpdateFile() const;

private:
    struct Line {
        QString raw;  // the line as read (kept for anything that is not a value)
        QString key;  // empty for a line that holds no value
        QString value;
    };
    struct Section {
        QString name;  // empty for the lines before the first section
        bool header = false;
        std::vector<Line> lines;
    };

    TMemIniFile() = default;
    void parse(const QByteArray& Bytes);
    const Section* findSection(const QString& Name) const;
    Section* findSection(const QString& Name);
    static const Line* findLine(const Section& S, const QString& Ident);

    QString FFileName;
    std::vector<Section> FSections;
};

}  // namespace platform
