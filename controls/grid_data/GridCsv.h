// CSV: the writer, and a reader that walks the file once, quote-aware, storing fields as it goes.
//
// Writer: a field is quoted when it holds the delimiter, a double quote, a line break or a VT, begins with a
// blank (the reader drops leading blanks), or with AlwaysQuotes; inner quotes are doubled. A CR LF inside a
// text is written as character 11 (the grid's own convention, so a record stays one line); a lone CR or LF
// stays as it is inside the quotes. JavaCSV writes an empty cell as "^" and every CR LF as "~".
//
// Reader: records end at CR LF, LF or CR outside quotes; a quoted field may hold line breaks. Leading blanks
// of a field are dropped; text between a closing quote and the next delimiter is dropped, but in a line's
// last field (one without a delimiter inside its quotes) it stays with the field, as does everything after
// an opening quote that never closes. A quote that never closes opens no quoted field: the text up to the
// next delimiter is the field (a warning says so). Fields beyond MaxCsvColumns are dropped with a warning.
// JavaCSV fields, quoted or not, turn "~" into CR LF and a lone "^" into an empty cell; other fields turn
// character 11 into CR LF. Without a byte order mark the file is in the code page.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

class TZurIrovodUdav;

class TGridCsv {
public:
    static constexpr int MaxCsvColumns = 16384;

    explicit TGridCsv(TZurIrovodUdav& Grid) : grid_(Grid) {}

    // The file's bytes; Existing (a file already decoded) comes first when appending.
    QByteArray write(bool Unicode, const QString* Existing = nullptr);
    // Reads Bytes into the grid; Insert appends below the rows (above a footer row). Bytes without any
    // line raise "File is empty".
    void read(const QByteArray& Bytes, bool Insert, int MaxRows);

    // One field as the writer writes it (without the delimiter).
    static QString encodeField(const QString& Text, QChar Delimiter, bool AlwaysQuotes, bool QuoteEmpty, bool Java);
    // The delimiter detected from a file's first two lines; QChar() when none of the candidates occurs.
    static QChar detectDelimiter(const QString& L1, const QString& L2);

    // The reader's records as lists of fields (no grid involved). Delimiter QChar() detects it.
    struct Options {
        QChar delimiter;
        bool java = false;
        int oemCodePage = 0;   // 0: no OEM conversion
        int ansiCodePage = 1252;
    };
    static QList<QStringList> parse(const QByteArray& Bytes, const Options& O, QString* Warning = nullptr);

private:
    TZurIrovodUdav& grid_;
};
