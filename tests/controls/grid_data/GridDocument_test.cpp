// Documents: the grid's table as .docx and .odt read by python-docx and by LibreOffice Writer (rows,
// columns, texts, right and centre alignment), appended at a bookmark or at the end of an existing
// document, and unreadable documents that are never replaced.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/OfficeTestSupport.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Streams.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using officetest::python;

namespace {

// The body of a .docx as python-docx reads it: "P:<text>" per paragraph and per table "T:<rows>x<cols>"
// followed by "<r>,<c>=<text>|<alignment>" for each cell.
QString docxView(const QString& File)
{
    return python(QStringLiteral(R"PY(
import sys, docx
from docx.table import Table
from docx.text.paragraph import Paragraph
d = docx.Document(sys.argv[1])
for child in d.element.body.iterchildren():
    tag = child.tag.split("}")[1]
    if tag == "p":
        print("P:" + Paragraph(child, d).text.replace("\n", "\\n"))
    elif tag == "tbl":
        t = Table(child, d)
        print("T:%dx%d" % (len(t.rows), len(t.columns)))
        for r, row in enumerate(t.rows):
            for c, cell in enumerate(row.cells):
                p = cell.paragraphs[0]
                a = p.alignment
                name = "" if a is None else str(a).split(".")[-1].split(" ")[0]
                print("%d,%d=%s|%s" % (r, c, cell.text.replace("\n", "\\n"), "" if name == "LEFT" else name))
)PY"),
                  {File});
}

// A grid of 3 columns and 2 rows, one fixed row and column: right, centred and multi-line cells.
void fill(TZurIrovodUdav& g)
{
    g.SetColCount(3);
    g.SetRowCount(2);
    g.SetCells(0, 0, "Head");
    g.SetCells(1, 0, "Right");
    g.SetCells(2, 0, "Centre");
    g.SetCells(0, 1, "a & <b>");
    g.SetCells(1, 1, "12");
    g.SetCells(2, 1, "two\r\nlines");
    g.OnGetAlignment = [](TObject*, int, int ACol, TAlignment& HAlign, TVAlignment&) {
        if (ACol == 1) HAlign = taRightJustify;
        if (ACol == 2) HAlign = taCenter;
    };
    g.setWindowTitle("Grid caption");
}

const char* const kExpectedTable =
    "T:2x3\n0,0=Head|\n0,1=Right|RIGHT\n0,2=Centre|CENTER\n1,0=a & <b>|\n1,1=12|RIGHT\n1,2=two\\nlines|CENTER\n";

class GridDocument : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        TZurIrovodUdav g;
        fill(g);
        g.SaveToDOC(path("table.docx"), true);
        g.SaveToDOC(path("table-odt.odt"), true);
        // A document with a bookmark, made by python-docx, and the same as .odt by LibreOffice.
        python(QStringLiteral(R"PY(
import sys, docx
from docx.oxml.ns import qn
from docx.oxml import OxmlElement
d = docx.Document()
d.add_paragraph("before")
p = d.add_paragraph("mark here")
s = OxmlElement("w:bookmarkStart"); s.set(qn("w:id"), "7"); s.set(qn("w:name"), "Place")
e = OxmlElement("w:bookmarkEnd"); e.set(qn("w:id"), "7")
p._p.insert(0, s); p._p.append(e)
d.add_paragraph("after")
d.save(sys.argv[1] + "/marked.docx")
)PY"),
               {dir_->path()});
        officetest::soffice(QStringLiteral("odt"), {path("marked.docx")}, dir_->path());
        for (const char* f : {"marked.docx", "marked.odt"}) {
            const QString src = path(f);
            const QString ext = QFileInfo(src).suffix();
            QFile::copy(src, path("atmark.") + ext);
            QFile::copy(src, path("atend.") + ext);
            g.AppendToDoc(path("atmark.") + ext, "Place");
            g.AppendToDoc(path("atend.") + ext, "NoSuchMark");
        }
        // LibreOffice Writer reads every written document: one conversion of all of them to .docx.
        QDir(dir_->path()).mkpath("lo");
        officetest::soffice(QStringLiteral("docx:MS Word 2007 XML"),
                            {path("table.docx"), path("table-odt.odt"), path("atmark.odt"), path("atend.odt")}, path("lo"));
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static QString path(const QString& Name) { return dir_->filePath(Name); }
    static std::unique_ptr<QTemporaryDir> dir_;
};

std::unique_ptr<QTemporaryDir> GridDocument::dir_;

TEST_F(GridDocument, DocxTableReadByPythonDocx)
{
    EXPECT_EQ(docxView(path("table.docx")), QString::fromLatin1(kExpectedTable) + "P:Grid caption\nP:\n");
}

TEST_F(GridDocument, DocxAndOdtTablesReadByLibreOfficeWriter)
{
    for (const char* f : {"lo/table.docx", "lo/table-odt.docx"}) {
        const QString file = path(QString::fromLatin1(f));
        ASSERT_TRUE(QFileInfo::exists(file)) << f;
        const QString v = docxView(file);
        EXPECT_TRUE(v.contains(QString::fromLatin1(kExpectedTable))) << f << "\n" << v.toStdString();
        EXPECT_TRUE(v.contains("P:Grid caption")) << f;
    }
}

TEST_F(GridDocument, AppendAtABookmarkAndAtTheEnd)
{
    EXPECT_EQ(docxView(path("atmark.docx")),
              "P:Grid caption\nP:before\n" + QString::fromLatin1(kExpectedTable) + "P:mark here\nP:after\n");
    EXPECT_EQ(docxView(path("atend.docx")),
              "P:Grid caption\nP:before\nP:mark here\nP:after\nP:\n" + QString::fromLatin1(kExpectedTable) + "P:\n");
    // The .odt made by LibreOffice, appended to and read back by LibreOffice.
    const QString mark = docxView(path("lo/atmark.docx"));
    EXPECT_TRUE(mark.contains("P:before\n" + QString::fromLatin1(kExpectedTable) + "P:mark here\nP:after")) << mark.toStdString();
    EXPECT_TRUE(mark.startsWith("P:Grid caption\n")) << mark.toStdString();
    const QString end = docxView(path("lo/atend.docx"));
    EXPECT_TRUE(end.contains("P:after\nP:\n" + QString::fromLatin1(kExpectedTable))) << end.toStdString();
}

// What python-docx finds in a document's settings part: "hidden" when spelling errors are hidden, then the
// settings elements before that one (the schema's sequence puts only these there).
QString spellingSettings(const QString& File)
{
    return python(QStringLiteral(R"PY(
import sys, docx
from docx.oxml.ns import qn
s = docx.Document(sys.argv[1]).settings.element
h = s.find(qn("w:hideSpellingErrors"))
if h is None or h.get(qn("w:val")) not in (None, "1", "true", "on"):
    print("shown")
else:
    allowed = {"writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime",
               "doNotDisplayPageBoundaries", "displayBackgroundShape", "printPostScriptOverText",
               "printFractionalCharacterWidth", "printFormsData", "embedTrueTypeFonts", "embedSystemFonts",
               "saveSubsetFonts", "saveFormsData", "mirrorMargins", "alignBordersAndEdges",
               "bordersDoNotSurroundHeader", "bordersDoNotSurroundFooter", "gutterAtTop"}
    before = [e.tag.split("}")[1] for e in h.itersiblings(preceding=True)]
    print("hidden" + "".join(" out of order: " + b for b in before if b not in allowed))
)PY"),
                  {File}).trimmed();
}

TEST_F(GridDocument, WrittenDocumentsHideSpellingErrors)
{
    // A new document, and python-docx documents appended to (their own settings part gains the element).
    for (const char* f : {"table.docx", "atmark.docx", "atend.docx"}) EXPECT_EQ(spellingSettings(path(f)), "hidden") << f;
    // A document without a settings part gets one, with its relationship and content type.
    QTemporaryDir dir;
    const QString bare = dir.filePath("bare.docx");
    python(QStringLiteral(R"PY(
import re, sys, zipfile
src = zipfile.ZipFile(sys.argv[1])
dst = zipfile.ZipFile(sys.argv[2], "w")
for i in src.infolist():
    data = src.read(i.filename)
    if i.filename == "word/settings.xml":
        continue
    if i.filename == "word/_rels/document.xml.rels":
        data = re.sub(rb'<Relationship [^>]*Target="settings.xml"[^>]*/>', b"", data)
    dst.writestr(i, data)
dst.close()
)PY"),
           {path("marked.docx"), bare});
    TZurIrovodUdav g;
    fill(g);
    g.AppendToDoc(bare, "NoSuchMark");
    EXPECT_EQ(spellingSettings(bare), "hidden");
    EXPECT_TRUE(docxView(bare).endsWith(QString::fromLatin1(kExpectedTable) + "P:\n"));
    // LibreOffice Writer still reads the new document with its settings part.
    EXPECT_TRUE(docxView(path("lo/table.docx")).contains(QString::fromLatin1(kExpectedTable)));
}

TEST_F(GridDocument, UnreadableDocumentIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("broken.docx");
    testsupport::WriteAll(file, "no document");
    TZurIrovodUdav g;
    fill(g);
    EXPECT_THROW(g.AppendToDoc(file, "x"), platform::Exception);
    EXPECT_EQ(testsupport::ReadAll(file), "no document");
    EXPECT_THROW(g.AppendToDoc(dir.filePath("absent.docx"), "x"), platform::EStreamError);
    EXPECT_THROW(g.SaveToDOC(dir.filePath("no/folder/t.docx"), true), platform::EStreamError);
}

}  // namespace
