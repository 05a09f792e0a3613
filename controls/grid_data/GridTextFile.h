// The grid text format: a size line ("cols,rows"), one width line per column ("cw <index>,<width>") and one
// line per non-empty cell ("<col>,<row>,<text>"). As a file it is Windows-1252 (UTF-8 with a byte-order
// mark when a text has no place in that code page) or UTF-16 LE with a byte-order mark; as a stream it is
// UTF-16 LE code units without one. Lines end with CR LF.
//
// Cell texts keep every character through an encoding that reads back exactly:
// - a text without CR, LF or character 8 that does not begin with ESC is written as it stands;
// - a text whose line breaks are all CR LF pairs and that holds no character 1, 8 or 9 takes the form the
//   older files use (CR as 9, LF as 8, character 0 as 1);
// - any other such text (a lone CR or LF, a TAB beside a line break, a character 8, a leading ESC) is
//   written as ESC followed by the text with "\" as "\\", CR as "\r" and LF as "\n".
//
// Column indexes count the displayed columns first, then the hidden ones.
//
// File reader: every number and count that decides the grid's size is checked before the grid changes, so
// a refused file leaves the grid as it was. After that nothing can fail: a cell line outside the size, with
// a negative index or without its two "," is skipped (never stored into cell (0, 0)), and the loaded range
// is emptied first, so no cell keeps a text the file does not hold. Progress goes to OnFileProgress; the
// reader runs the event loop between its lines, and stops when the grid is destroyed, cleared or loaded
// anew from there. Stream reader: reads as far as the block goes; a bad number, or a width or cell outside
// the grid, raises, and the cells stored before it stay.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

class TZurIrovodUdav;
namespace platform {
class TStream;
}

class TGridTextFile {
public:
    explicit TGridTextFile(TZurIrovodUdav& Grid) : grid_(Grid) {}

    // The file variant's bytes for SaveToFile.
    QByteArray saveFile(bool Unicode);
    // Loads the file variant's bytes; FileName only names the file in the error.
    void loadFile(const QByteArray& Bytes, const QString& FileName);
    void saveStream(platform::TStream& Stream);
    void loadStream(platform::TStream& Stream);

    // Stops the file loads running on Grid (a Clear or another load came in from the event loop).
    static void StopLoads(const TZurIrovodUdav& Grid);

    static QString encodeCellText(const QString& Text);
    static QString decodeCellText(const QString& Text, bool MultiLine);
    // The file reader's lenient number: leading blanks skipped, a sign, decimal digits or hexadecimal ones
    // after "$" or "0x"; other characters after the digits drop the sign; no digits give 0. Values beyond
    // the int range come back as a value no grid index reaches.
    static std::int64_t lenientNumber(QStringView Text);

private:
    TZurIrovodUdav& grid_;
};
