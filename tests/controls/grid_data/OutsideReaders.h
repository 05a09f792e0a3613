// Other programs' readers for the files the grid writes: Python's csv module, lxml (strict XML and the HTML
// parser) and LibreOffice Calc headless. Each returns what that program made of the file; a reader that
// fails says why in the gtest failure.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace outside {

// Files of a test's temporary folder.
inline QString path(const QTemporaryDir& d, const char* name)
{
    return d.filePath(QString::fromLatin1(name));
}

inline QByteArray readAll(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& p, const QByteArray& b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Debian's interpreter, where python3-lxml is installed (not another python3 first in the path).
inline QString python()
{
    return QStringLiteral("/usr/bin/python3");
}

// Runs a Python script with Args; its standard output as JSON (null on failure, with the error reported).
inline QJsonValue runPython(const char* Script, const QStringList& Args)
{
    QProcess p;
    p.start(python(), QStringList{QStringLiteral("-c"), QString::fromUtf8(Script)} + Args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString();
        return QJsonValue();
    }
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput(), &e);
    if (e.error != QJsonParseError::NoError) ADD_FAILURE() << "python output is not JSON";
    return d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
}

inline QList<QStringList> rowsOf(const QJsonValue& v)
{
    QList<QStringList> rows;
    for (const QJsonValue& r : v.toArray()) {
        QStringList cells;
        for (const QJsonValue& c : r.toArray()) cells << c.toString();
        rows << cells;
    }
    return rows;
}

// Python's csv module: the rows of a CSV file in Encoding with Delimiter.
inline QList<QStringList> pythonCsv(const QString& Path, const QString& Encoding = QStringLiteral("utf-8-sig"),
                                    const QString& Delimiter = QStringLiteral(","))
{
    static const char* script = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[3]))))
)";
    return rowsOf(runPython(script, {Path, Encoding, Delimiter}));
}

// LibreOffice Calc headless opens the file with the CSV import's options InFilter and saves it as
// tab-separated UTF-8, which Python's csv module reads: the cells Calc made of the file.
inline QList<QStringList> libreOfficeCells(const QString& Path, const QString& InFilter)
{
    QTemporaryDir out;
    // A profile of its own, so that other instances on the machine do not get in the way.
    QTemporaryDir profile;
    const QString src = out.filePath(QStringLiteral("in.csv"));
    QFile::copy(Path, src);
    QProcess p;
    p.setWorkingDirectory(out.path());
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
             QStringLiteral("--infilter=Text - txt - csv (StarCalc):") + InFilter,
             QStringLiteral("--convert-to"), QStringLiteral("tsv:Text - txt - csv (StarCalc):9,34,76,1"),
             QStringLiteral("--outdir"), out.filePath(QStringLiteral("o")), src});
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        ADD_FAILURE() << "soffice failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    const QString tsv = out.filePath(QStringLiteral("o/in.tsv"));
    if (!QFile::exists(tsv)) {
        ADD_FAILURE() << "soffice wrote nothing: " << p.readAllStandardOutput().toStdString()
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return pythonCsv(tsv, QStringLiteral("utf-8-sig"), QStringLiteral("\t"));
}

// Calc's CSV import: comma, double quote, UTF-8.
inline QList<QStringList> libreOfficeCsv(const QString& Path)
{
    return libreOfficeCells(Path, QStringLiteral("44,34,76,1"));
}

// Calc's fixed-width import (UTF-8, every column text) with the columns starting at the 0-based character
// positions Starts.
inline QList<QStringList> libreOfficeFixed(const QString& Path, const QList<int>& Starts)
{
    QStringList columns;
    for (int s : Starts) columns << QString::number(s) << QStringLiteral("2");
    return libreOfficeCells(Path, QStringLiteral("FIX,34,76,1,") + columns.join(u'/'));
}

// LibreOffice Calc's own CSV export, in Windows-1252, of a CSV file read as Python wrote it (UTF-8).
inline bool libreOfficeExportCsv(const QString& Source, const QString& Target)
{
    QTemporaryDir out;
    QTemporaryDir profile;
    const QString src = out.filePath(QStringLiteral("made.csv"));
    QFile::copy(Source, src);
    QProcess p;
    p.start(QStringLiteral("soffice"),
            {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
             QStringLiteral("--infilter=CSV:44,34,76,1"),
             QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,1,1,,0,true"),
             QStringLiteral("--outdir"), out.filePath(QStringLiteral("o")), src});
    if (!p.waitForFinished(180000) || p.exitCode() != 0) return false;
    QFile::remove(Target);
    return QFile::copy(out.filePath(QStringLiteral("o/made.csv")), Target);
}

// lxml's HTML parser: every table row's cells as their text (a <br> read as a line feed), plus each cell's
// class and spans as "class|colspan|rowspan".
struct HtmlTable {
    QList<QStringList> cells;
    QList<QStringList> attrs;
    QList<QStringList> widths;  // the width attribute of every td, "" where it has none
    QStringList links;   // href of every <a>
    QStringList images;  // src of every <img>
    int scripts = 0;     // <script> elements the parser found
};

inline HtmlTable parseHtml(const QString& Path, bool StrictXml)
{
    static const char* script = R"(
import json, sys
from lxml import etree, html
data = open(sys.argv[1], 'rb').read()
if sys.argv[2] == 'xml':
    parser = etree.XMLParser(resolve_entities=False, no_network=True, load_dtd=False)
    root = etree.fromstring(data, parser)
    for el in root.iter():
        if isinstance(el.tag, str) and el.tag.startswith('{'):
            el.tag = el.tag.split('}', 1)[1]
else:
    root = html.fromstring(data)
for br in root.iter('br'):
    br.tail = '\n' + (br.tail or '')
rows, attrs, widths = [], [], []
for tr in root.iter('tr'):
    widths.append([td.get('width', '') for td in tr if isinstance(td.tag, str) and td.tag.lower() == 'td'])
    rows.append([''.join(td.itertext()) for td in tr if isinstance(td.tag, str) and td.tag.lower() == 'td'])
    attrs.append(['%s|%s|%s' % (td.get('class'), td.get('colspan', ''), td.get('rowspan', '')) for td in tr
                  if isinstance(td.tag, str) and td.tag.lower() == 'td'])
print(json.dumps({'cells': rows, 'attrs': attrs, 'widths': widths,
                  'links': [a.get('href') for a in root.iter('a')],
                  'images': [i.get('src') for i in root.iter('img')],
                  'scripts': len(list(root.iter('script')))}))
)";
    const QJsonValue v = runPython(script, {Path, StrictXml ? QStringLiteral("xml") : QStringLiteral("html")});
    HtmlTable t;
    const QJsonObject o = v.toObject();
    t.cells = rowsOf(o.value(QStringLiteral("cells")));
    t.attrs = rowsOf(o.value(QStringLiteral("attrs")));
    t.widths = rowsOf(o.value(QStringLiteral("widths")));
    for (const QJsonValue& l : o.value(QStringLiteral("links")).toArray()) t.links << l.toString();
    for (const QJsonValue& l : o.value(QStringLiteral("images")).toArray()) t.images << l.toString();
    t.scripts = o.value(QStringLiteral("scripts")).toInt();
    return t;
}

// lxml's strict XML parser: the records of a document as lists of "name=text" (texts exactly as parsed),
// plus the encoding the parser saw declared.
inline QList<QStringList> parseXmlRecords(const QString& Path, QString* Encoding = nullptr)
{
    static const char* script = R"(
import json, sys
from lxml import etree
parser = etree.XMLParser(resolve_entities=False, no_network=True, load_dtd=False, remove_blank_text=False)
tree = etree.parse(sys.argv[1], parser)
root = tree.getroot()
recs = [['%s=%s' % (f.tag, f.text or '') for f in r] for r in root]
print(json.dumps({'records': recs, 'encoding': tree.docinfo.encoding, 'root': root.tag}))
)";
    const QJsonObject o = runPython(script, {Path}).toObject();
    if (Encoding) *Encoding = o.value(QStringLiteral("encoding")).toString();
    return rowsOf(o.value(QStringLiteral("records")));
}

}  // namespace outside
