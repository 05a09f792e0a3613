// XML export and import: lxml's strict parser reads every field exactly and sees the encoding that was
// written, texts round-trip through the grid's own reader, the walk's rules (attributes, leaf elements,
// LevelToRow, field names in row 0), documents of the older writer, crafted documents (negative rows,
// great depth), and files that are missing, special or malformed.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/GridXml.h"
#include "controls/grid_data/OutsideReaders.h"
#include "platform/ClassErrors_grid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using gridfilestest::cellsOf;
using gridfilestest::expectGolden;

namespace {

using outside::path;
using outside::readAll;
using outside::writeAll;

const QStringList& texts()
{
    static const QStringList t = {
        QStringLiteral("a&b<c"),
        QStringLiteral("&lt; stays as typed"),
        QStringLiteral("$amp; too"),
        QStringLiteral("quote \" and ' apostrophe"),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("lone\nlf and lone\rcr"),
        QStringLiteral("tab\there"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral(" "),
        QString::fromUtf8("é 中 😀"),
        QStringLiteral("]]> end"),
        QString(),
    };
    return t;
}

void fill(TZurIrovodUdav& g) { gridfilestest::fillNumberedTexts(g, texts()); }

TEST(XmlOutsideReaders, StrictParserReadsEveryFieldExactlyInEachEncoding)
{
    QTemporaryDir dir;
    for (const char* enc : {"ISO-8859-1", "UTF-8", "windows-1252", "UTF-16", "no-such-encoding"}) {
        SCOPED_TRACE(enc);
        TZurIrovodUdav g;
        fill(g);
        g.SetXMLEncoding(QString::fromLatin1(enc));
        TStringList names;
        names.Add("id");
        names.Add("1 bad name");
        g.SaveToXML(path(dir, "x.xml"), "list", "record", &names, true);
        QString seen;
        const QList<QStringList> recs = outside::parseXmlRecords(path(dir, "x.xml"), &seen);
        EXPECT_EQ(seen.toUpper(), QString::fromLatin1(enc == QByteArray("no-such-encoding") ? "UTF-8" : enc).toUpper());
        ASSERT_EQ(recs.size(), g.RowCount());
        for (int r = 0; r < g.RowCount(); ++r) {
            const QString empty = QStringLiteral("\"\"");
            auto field = [&](int c) { return g.Cells(c, r).isEmpty() ? empty : g.Cells(c, r); };
            EXPECT_EQ(recs[r], (QStringList{"id=" + field(0), "_1_bad_name=" + field(1), "FIELD2=" + field(2)}))
                << "record " << r;
        }
        TZurIrovodUdav in;
        in.LoadFromXML(path(dir, "x.xml"), false, false);
        EXPECT_EQ(cellsOf(in), cellsOf(g));
    }
}

// XML 1.0 cannot hold most control characters, not even as references: they are left out of the field,
// and every other character of the text stays.
TEST(XmlWriter, CharactersXmlCannotHoldAreLeftOutOfAWellFormedDocument)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(1);
    g.SetFixedCols(0);
    g.SetCells(0, 0, QStringLiteral("a") + QChar(1) + "b" + QChar(11) + "c" + QChar(0x1F) + QChar(0xFFFE) + "d");
    g.SetCells(1, 0, QStringLiteral("tab\there") + QChar(0xD800) + "x");
    g.SaveToXML(path(dir, "c.xml"), "L", "R", nullptr, false);
    QString why;
    EXPECT_TRUE(testsupport::IsWellFormedXml(readAll(path(dir, "c.xml")), &why)) << why.toStdString();
    EXPECT_EQ(outside::parseXmlRecords(path(dir, "c.xml")),
              (QList<QStringList>{{"FIELD0=abcd", "FIELD1=tab\therex"}}));
}

// Documents other programs wrote (lxml pretty-printed and in UTF-16 with CDATA, Python's ElementTree in
// Latin-1 with attributes), kept as they wrote them, and the cells expected: field names in row 0, the
// data below.
TEST(XmlOutsideFiles, GoldenInputFolders)
{
    gridfilestest::expectGoldenCases(QStringLiteral("xml"), 3, [](const QDir& c) {
        TZurIrovodUdav g;
        g.LoadFromXML(c.filePath(QStringLiteral("input.xml")), false, true);
        return cellsOf(g);
    });
}

TEST(XmlGolden, ExportBytes)
{
    TZurIrovodUdav g;
    fill(g);
    QTemporaryDir dir;
    g.SaveToXML(path(dir, "g.xml"), "list", "rec", nullptr, false);
    expectGolden(QStringLiteral("xml_export/defaults.xml"), readAll(path(dir, "g.xml")));
}

// The older writer wrote "&" as "$amp;" and its reader unescaped a second time after the parser, so "&lt;"
// typed into a cell came back as "<".
TEST(XmlMended, OneDecodeAndDocumentsOfTheOlderWriter)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(1);
    g.SetRowCount(1);
    g.SetCells(0, 0, "&lt;a$amp;b");
    g.SaveToXML(path(dir, "n.xml"), "L", "R", nullptr, true);
    EXPECT_TRUE(readAll(path(dir, "n.xml")).contains("<FIELD0>&amp;lt;a&#36;amp;b</FIELD0>"));
    TZurIrovodUdav in;
    in.LoadFromXML(path(dir, "n.xml"), false, false);
    EXPECT_EQ(in.Cells(0, 0), "&lt;a$amp;b");
    writeAll(path(dir, "old.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<L>\r\n<R>\r\n"
                                   "<FIELD0>a$amp;b&lt;c</FIELD0>\r\n<FIELD1>&quot;&quot;</FIELD1>\r\n</R>\r\n</L>\r\n");
    TZurIrovodUdav old;
    old.LoadFromXML(path(dir, "old.xml"), false, false);
    EXPECT_EQ(cellsOf(old), QStringLiteral("size 2 x 1\n0,0=a&amp;b&lt;c"));
}

TEST(XmlReader, RecordsAttributesAndFieldNames)
{
    QTemporaryDir dir;
    writeAll(path(dir, "r.xml"), "<list><rec id=\"7\"><name>Ann</name><city>Rome</city></rec>"
                                 "<rec id=\"8\"><name>Bo</name><city><b>Pa</b><i>ris</i></city></rec></list>");
    TZurIrovodUdav g;
    g.SetFixedRows(1);
    g.SetSaveFixedRows(true);
    g.SetSaveFixedCells(false);
    g.LoadFromXML(path(dir, "r.xml"), false, true);
    // Row 0: attribute names always, element names with LoadFieldDescr; data from row FixedRows on.
    EXPECT_EQ(g.Cells(1, 0), "id");
    EXPECT_EQ(g.Cells(2, 0), "name");
    EXPECT_EQ(g.Cells(3, 0), "city");
    EXPECT_EQ(g.Cells(1, 1), "7");
    EXPECT_EQ(g.Cells(2, 1), "Ann");
    EXPECT_EQ(g.Cells(3, 2), "Pa") << "an element with two children is walked, not read as one text";
    EXPECT_EQ(g.Cells(4, 2), "ris");
    EXPECT_EQ(g.Cells(3, 1), "Rome");

    // A field that begins with U+FEFF keeps it (Qt's decoder would take it for a byte-order mark).
    writeAll(path(dir, "mark.xml"), "<list><rec k=\"\xEF\xBB\xBFk\"><v>\xEF\xBB\xBF\xEF\xBB\xBFv</v></rec></list>");
    TZurIrovodUdav mark;
    mark.LoadFromXML(path(dir, "mark.xml"), false, false);
    EXPECT_EQ(mark.Cells(0, 0), QString(QChar(0xFEFF)) + "k");
    EXPECT_EQ(mark.Cells(1, 0), QString(QChar(0xFEFF)) + QChar(0xFEFF) + "v");

    writeAll(path(dir, "one.xml"), "<list><rec><a><b>deep <c>text</c></b></a></rec></list>");
    TZurIrovodUdav one;
    one.LoadFromXML(path(dir, "one.xml"), false, false);
    EXPECT_EQ(one.Cells(0, 0), "deep text") << "one child: the text of its whole subtree";

    writeAll(path(dir, "empty.xml"), "<list/>");
    TZurIrovodUdav e;
    e.SetFixedRows(1);
    e.LoadFromXML(path(dir, "empty.xml"), false, false);
    EXPECT_EQ(e.ColCount(), e.SaveStartCol() + 1);
    EXPECT_EQ(e.RowCount(), 1);
}

// LevelToRow with a first child without attributes used to write to row -1; the walk was recursive.
TEST(XmlMended, CraftedDocumentsNeitherWriteAboveRowZeroNorExhaustTheStack)
{
    QTemporaryDir dir;
    writeAll(path(dir, "neg.xml"), "<l><r>top</r><s a=\"1\"><t>x</t></s></l>");
    TZurIrovodUdav g;
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.LoadFromXML(path(dir, "neg.xml"), true, false);
    // The first record's text and attribute fall on row -1 and are left out; the walk goes on below.
    EXPECT_EQ(cellsOf(g), QStringLiteral("size 2 x 1\n1,0=x"));

    QByteArray deep;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) deep += "<a>";
    deep += "x";
    for (int i = 0; i < depth; ++i) deep += "</a>";
    writeAll(path(dir, "deep.xml"), "<l><r>" + deep + "</r></l>");
    TZurIrovodUdav d;
    d.LoadFromXML(path(dir, "deep.xml"), false, false);
    EXPECT_EQ(d.Cells(0, 0), "x");

    QByteArray wide = "<l><r";
    for (int i = 0; i < 20000; ++i) wide += " a" + QByteArray::number(i) + "=\"v\"";
    writeAll(path(dir, "wide.xml"), wide + "/></l>");
    TZurIrovodUdav w;
    w.LoadFromXML(path(dir, "wide.xml"), false, false);
    EXPECT_EQ(w.ColCount(), TGridXml::MaxXmlColumns);
}

// Row -1 of LevelToRow's first record is a grid row when the data starts below a fixed row.
TEST(XmlReader, LevelToRowsFirstRecordFallsOnTheRowAboveTheData)
{
    QTemporaryDir dir;
    writeAll(path(dir, "first.xml"), "<l><r>top</r><s a=\"1\"><t>x</t></s></l>");
    struct Case {
        const char* name;
        int fixedRows;
        QString cells;
    };
    const Case cases[] = {
        {"one fixed row", 1, "size 2 x 2\n0,0=1\n1,1=x"},
        {"no fixed row", 0, "size 2 x 1\n1,0=x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZurIrovodUdav g;
        g.SetSaveFixedCells(false);
        g.SetFixedCols(0);
        g.SetFixedRows(c.fixedRows);
        g.LoadFromXML(path(dir, "first.xml"), true, false);
        EXPECT_EQ(cellsOf(g), c.cells);
    }
    writeAll(path(dir, "leaf.xml"), "<l><r>top</r></l>");
    TZurIrovodUdav g;
    g.SetSaveFixedCells(false);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    g.SetRowCount(3);
    g.LoadFromXML(path(dir, "leaf.xml"), true, false);
    EXPECT_EQ(cellsOf(g), "size 1 x 2\n0,0=top") << "the fixed row keeps a row below it";
}

// A file that cannot be created raises before the export runs: no notification fires.
TEST(XmlWriter, AFileThatCannotBeCreatedRaisesBeforeAnyNotification)
{
    struct Counting : TZurIrovodUdav {
        int notified = 0;
        void ExportNotification(TGridExportState, int) override { ++notified; }
    };
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("taken.xml");
    Counting g;
    for (const QString& f : {path(dir, "taken.xml"), path(dir, "no/such/folder.xml"), QString()}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_THROW(g.SaveToXML(f, "L", "R", nullptr, false), EAdvGridError);
        EXPECT_EQ(g.notified, 0);
    }
    g.SaveToXML(path(dir, "ok.xml"), "L", "R", nullptr, false);
    EXPECT_GT(g.notified, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ok.xml"}) << "no temporary file left";
}

TEST(XmlWriter, MergedCellsAndEmptyCells)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(1);
    g.SetFixedCols(0);
    g.SetCells(0, 0, "base");
    g.SetCells(1, 0, "covered");
    g.MergeCells(0, 0, 2, 1);
    g.SaveToXML(path(dir, "m.xml"), "L", "R", nullptr, false);
    EXPECT_EQ(outside::parseXmlRecords(path(dir, "m.xml")), (QList<QStringList>{{"FIELD0=base"}}));
    g.SaveToXML(path(dir, "m.xml"), "L", "R", nullptr, true);
    EXPECT_EQ(outside::parseXmlRecords(path(dir, "m.xml")), (QList<QStringList>{{"FIELD0=base", "FIELD2=\"\""}}));
}

TEST(XmlFiles, MissingSpecialMalformedAndUnwritable)
{
    QTemporaryDir dir;
    testsupport::MakeFifo(path(dir, "fifo"));
    writeAll(path(dir, "bad.xml"), "<a>\n<b>\n</a>");
    TZurIrovodUdav g;
    g.SetCells(1, 1, "kept");
    const QString before = cellsOf(g);
    for (const QString& f : {path(dir, "none.xml"), dir.path(), path(dir, "fifo"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({path(dir, "fifo")}, [&] {
            try {
                g.LoadFromXML(f, false, false);
                ADD_FAILURE() << "no exception";
            } catch (const platform::Exception& e) {
                EXPECT_STREQ(e.what(), "XML file not found");
            }
        }));
    }
    try {
        g.LoadFromXML(path(dir, "bad.xml"), false, false);
        ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("XMLDOM Parsing error ")) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(" on line 3")) << e.what();
    }
    EXPECT_EQ(cellsOf(g), before);
    QDir(dir.path()).mkdir("taken.xml");
    try {
        g.SaveToXML(path(dir, "taken.xml"), "L", "R", nullptr, false);
        ADD_FAILURE() << "no exception";
    } catch (const EAdvGridError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Cannot Create file " + path(dir, "taken.xml"));
    }
}

}  // namespace
