// XML export and import: records of fields, read back by walking any document's element tree.
//
// Writer: standard XML escaping (& < > " and CR as a character reference, so a parser keeps it); characters
// XML cannot hold are left out; element names are made valid (a character a name cannot hold becomes "_");
// the declaration names the encoding really written: the grid's XMLEncoding when it is UTF-8, UTF-16 or a
// single-byte code page the system knows (characters outside it as character references), else UTF-8.
// A "$amp;" of a text is written so that no "$amp;" stands in the file.
//
// Reader: pugixml, which loads no external entities and no DTD; texts are decoded once. A document of the
// older writer, which wrote "&" as "$amp;", is known by that sequence and read with it turned back into
// "&". The walk is iterative (any depth), skips cells above row 0 and beyond MaxXmlColumns columns or
// MaxXmlRows rows, and grows the grid in steps.
#pragma once

#include <QByteArray>
#include <QString>

class TZurIrovodUdav;
class TStringList;

class TGridXml {
public:
    static constexpr int MaxXmlColumns = 16384;
    static constexpr int MaxXmlRows = 1 << 24;

    explicit TGridXml(TZurIrovodUdav& Grid) : grid_(Grid) {}

    QByteArray write(const QString& ListDescr, const QString& RecordDescr, const TStringList* FieldDescr,
                     bool ExportEmptyCells);
    // Raises "XMLDOM Parsing error <code> on line <line>" for a malformed document.
    void read(const QByteArray& Bytes, bool LevelToRow, bool LoadFieldDescr);

    static QString escapeText(const QString& Text);
    static QString validName(const QString& Name);

private:
    TZurIrovodUdav& grid_;
};
