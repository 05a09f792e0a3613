// Plain-text layouts without delimiters: the column-aligned text export (continuation lines for multi-line
// cells, widths of any size for any number of columns) and fixed-width fields.
#pragma once

#include <QByteArray>
#include <QString>

class TZurIrovodUdav;
class TIntList;

class TGridPlainText {
public:
    explicit TGridPlainText(TZurIrovodUdav& Grid) : grid_(Grid) {}

    // The aligned text; Existing (a file already decoded) comes first when appending. UTF-16 LE with a byte
    // order mark when Unicode, else the ANSI code page (UTF-8 with a byte order mark when a text does not
    // fit it).
    QByteArray writeAligned(bool Unicode, const QString* Existing = nullptr);
    // Fixed-width fields of the save range; Widths is completed in place. Only a cell's first line is
    // written, so every row stays one line.
    QByteArray writeFixed(TIntList& Widths);
    // Reads fixed-width lines into the grid; Positions (1-based field starts) is sorted in place. Cells no
    // field reaches keep their texts.
    void readFixed(const QByteArray& Bytes, TIntList& Positions, bool DoTrim, int MaxRows);

private:
    TZurIrovodUdav& grid_;
};
