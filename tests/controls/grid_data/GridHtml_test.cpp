// HTML export: what lxml's HTML and strict XML parsers read from the documents, the escaping of texts and
// links (no markup gets in through a cell), style classes and widths, picture files that never overwrite
// each other, the encodings, the append, header and footer files and the shell's open.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/OutsideReaders.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using gridfilestest::expectGolden;

namespace {

using outside::path;
using outside::readAll;
using outside::writeAll;

const QStringList& texts()
{
    static const QStringList t = {
        QStringLiteral("plain"),
        QStringLiteral("< & \" >"),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("lone\nlf"),
        QStringLiteral("tab\there"),
        QStringLiteral("  leading"),
        QStringLiteral("trailing  "),
        QString::fromUtf8("é 中 😀"),
        QStringLiteral("&lt;not an entity&gt;"),
        QStringLiteral("a</b"),
        QString(),
        QStringLiteral("   "),
    };
    return t;
}

void fill(TZurIrovodUdav& g)
{
    const QStringList& t = texts();
    g.SetColCount(2);
    g.SetRowCount(static_cast<int>(t.size()) + 1);
    g.SetCells(0, 0, "Header & <co>");
    g.SetCells(1, 0, "Text");
    for (int r = 0; r < t.size(); ++r) {
        g.SetCells(0, r + 1, QString::number(r));
        g.SetCells(1, r + 1, t[r]);
    }
}

// What a browser shows for a cell text: a line break for CR LF and for a lone CR, other white space as it
// stands in the text; an empty or blank body cell shows a no-break space.
QString shown(const QString& t)
{
    if (t.trimmed().isEmpty()) return QString(QChar(0xA0));
    QString s = t;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n\n")).replace(u'\r', u'\n');
}

TEST(HtmlOutsideReaders, LxmlReadsEveryCellOfTheHtmlAndTheXhtmlDocument)
{
    QTemporaryDir dir;
    for (bool xhtml : {false, true}) {
        SCOPED_TRACE(xhtml ? "XHTML, strict XML parser" : "HTML parser");
        TZurIrovodUdav g;
        fill(g);
        g.HTMLSettings().SetXHTML(xhtml);
        g.SaveToHTML(path(dir, "t.html"), false, false);
        const outside::HtmlTable t = outside::parseHtml(path(dir, "t.html"), xhtml);
        ASSERT_EQ(t.cells.size(), g.RowCount());
        EXPECT_EQ(t.cells[0], (QStringList{"Header & <co>", "Text"}));
        for (int r = 1; r < g.RowCount(); ++r) {
            EXPECT_EQ(t.cells[r].value(0), g.Cells(0, r));
            EXPECT_EQ(t.cells[r].value(1), shown(g.Cells(1, r))) << "row " << r;
        }
        EXPECT_EQ(t.scripts, 0);
    }
}

TEST(HtmlSpans, SpansAndHeaderWidthsTakeTheCaseOfTheirDocument)
{
    for (bool xhtml : {false, true}) {
        SCOPED_TRACE(xhtml ? "XHTML" : "HTML");
        TZurIrovodUdav g;
        g.SetColCount(3);
        g.SetRowCount(4);
        g.SetFixedRows(1);
        g.SetFixedCols(0);
        g.SetCells(0, 1, "wide");
        g.MergeCells(0, 1, 2, 2);
        g.HTMLSettings().ColWidths().Add(40);
        g.HTMLSettings().SetXHTML(xhtml);
        const QString doc = g.SaveToHTMLString(QString());
        EXPECT_TRUE(doc.contains(xhtml ? " colspan=\"2\" rowspan=\"2\"" : " COLSPAN=\"2\" ROWSPAN=\"2\"")) << doc.toStdString();
        EXPECT_TRUE(doc.contains(xhtml ? " width=\"40\">" : " WIDTH=40>")) << doc.toStdString();
    }
}

TEST(HtmlOutsideReaders, Utf16DocumentWithItsOwnDeclaration)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    fill(g);
    g.HTMLSettings().SetXHTML(true);
    g.SaveToHTML(path(dir, "u.html"), false, true);
    const QByteArray b = readAll(path(dir, "u.html"));
    ASSERT_TRUE(b.startsWith("\xFF\xFE"));
    const outside::HtmlTable t = outside::parseHtml(path(dir, "u.html"), true);
    ASSERT_EQ(t.cells.size(), g.RowCount());
    EXPECT_EQ(t.cells[8].value(1), QString::fromUtf8("é 中 😀"));
}

// Texts and links used to go out as they stood: a cell could open a script, a link could close its own
// attribute.
TEST(HtmlMended, NoMarkupGetsInThroughACellOrALink)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(1);
    g.SetRowCount(5);
    g.SetURLShow(true);
    g.SetCells(0, 0, "<script>alert(1)</script>");
    g.SetCells(0, 1, "<b onclick=\"alert(2)\">bold</b><iframe src=x></iframe>");
    g.SetCells(0, 2, "http://host/p?a=\"><img src=x onerror=alert(3)>");
    g.SetCells(0, 3, "<a href=\"javascript:alert(4)\">x</a>");
    g.SetCells(0, 4, "mailto:someone@example.org");
    g.SaveToHTML(path(dir, "x.html"), false, false);
    const QString doc = QString::fromUtf8(readAll(path(dir, "x.html")));
    const outside::HtmlTable t = outside::parseHtml(path(dir, "x.html"), false);
    EXPECT_EQ(t.scripts, 0);
    EXPECT_FALSE(doc.contains("onclick")) << doc.toStdString();
    EXPECT_FALSE(doc.contains("<iframe")) << doc.toStdString();
    EXPECT_FALSE(doc.contains("javascript:"));
    ASSERT_EQ(t.cells.size(), 5);
    EXPECT_EQ(t.cells[0][0], "<script>alert(1)</script>") << "shown as text";
    EXPECT_EQ(t.cells[1][0], "bold<iframe src=x></iframe>") << "the grid's own tags stay markup";
    EXPECT_EQ(t.links.value(0), "http://host/p?a=\"><img src=x onerror=alert(3)>") << "one href, whole";
    EXPECT_EQ(t.cells[2][0], "host/p?a=\"><img src=x onerror=alert(3)>");
    EXPECT_TRUE(t.images.isEmpty());
    EXPECT_EQ(t.links.value(1), "blocked:alert(4)");
    EXPECT_EQ(t.links.value(2), "mailto:someone@example.org");
    EXPECT_EQ(t.cells[4][0], "someone@example.org");
}

// Non-Unicode documents used to be 7-bit ASCII with "?" for every other character.
TEST(HtmlMended, NonUnicodeDocumentIsUtf8AndSaysSo)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(1);
    g.SetRowCount(1);
    g.SetCells(0, 0, QString::fromUtf8("Grüße 中"));
    g.SaveToHTML(path(dir, "a.html"), false, false);
    const QByteArray b = readAll(path(dir, "a.html"));
    EXPECT_TRUE(b.startsWith("<meta charset=\"utf-8\">\r\n"));
    EXPECT_TRUE(b.contains(QString::fromUtf8("Grüße 中").toUtf8()));
}

TEST(HtmlDocument, ClassesWidthsAndTheTableTag)
{
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetCells(0, 1, "a");
    g.SetCells(1, 1, "b");
    g.SetAlignments(2, 1, taRightJustify);
    g.SetCells(2, 1, "7");
    g.HTMLSettings().ColWidths().Add(40);
    g.HTMLSettings().ColWidths().Add(50);
    const QString doc = g.SaveToHTMLString(QString());
    EXPECT_TRUE(doc.startsWith("<style>\r\n.c0 {")) << "no HTML element without XHTML";
    EXPECT_TRUE(doc.contains("<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\"  WIDTH=\"100%\">\r\n"));
    EXPECT_TRUE(doc.contains("<TD class=\"c0\" WIDTH=40>")) << doc.toStdString();
    EXPECT_TRUE(doc.contains("<TD class=\"c0\" WIDTH=50>"));
    const qsizetype body = doc.indexOf("</TR>");
    EXPECT_FALSE(doc.mid(body).contains("width=", Qt::CaseInsensitive)) << "no widths in the body after a header row";
    // The two body cells a and b look alike and share a class; the right-aligned one has its own.
    const qsizetype a = doc.indexOf(">a</td>"), b = doc.indexOf(">b</td>"), seven = doc.indexOf(">7</td>");
    ASSERT_GT(a, 0);
    EXPECT_EQ(doc.mid(a - 3, 3), doc.mid(b - 3, 3));
    EXPECT_NE(doc.mid(a - 3, 3), doc.mid(seven - 3, 3));
    EXPECT_TRUE(doc.contains("text-align: right"));
    expectGolden(QStringLiteral("html_export/classes.html"), doc.toUtf8());
}

TEST(HtmlDocument, MergedCellsSpanAndCoveredCellsAreLeftOut)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCells(0, 0, "wide");
    g.MergeCells(0, 0, 2, 2);
    g.SetCells(2, 2, "end");
    g.SaveToHTML(path(dir, "m.html"), false, false);
    const outside::HtmlTable t = outside::parseHtml(path(dir, "m.html"), false);
    ASSERT_EQ(t.cells.size(), 3);
    EXPECT_EQ(t.cells[0].size(), 2);
    EXPECT_EQ(t.attrs[0][0].section(u'|', 1), "2|2");
    EXPECT_EQ(t.cells[1].size(), 1);
    EXPECT_EQ(t.cells[2], (QStringList{QString(QChar(0xA0)), QString(QChar(0xA0)), "end"}));
}

QImage red()
{
    QImage i(4, 3, QImage::Format_RGB32);
    i.fill(Qt::red);
    return i;
}

// Header images used to share numbers with the first body images, and every export started at img1.
TEST(HtmlMended, PictureFilesNeverOverwriteEachOther)
{
    QTemporaryDir dir;
    TBitmap bmp;
    bmp.LoadFromImage(red());
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetFixedRows(1);
    g.CreateCellGraphic(1, 0)->SetBitmap(&bmp, false, haLeft, vaTop);
    g.CreateCellGraphic(1, 1)->SetBitmap(&bmp, false, haLeft, vaTop);
    g.SaveToHTML(path(dir, "one.html"), false, false);
    g.SaveToHTML(path(dir, "two.html"), false, false);
    g.AppendToHTML(path(dir, "two.html"), false, false);
    const QStringList files = QDir(path(dir, "images")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"one_img1.jpg", "one_img2.jpg", "two_img1.jpg", "two_img2.jpg", "two_img3.jpg",
                                  "two_img4.jpg"}));
    const outside::HtmlTable t = outside::parseHtml(path(dir, "two.html"), false);
    // Each picture is linked as "file://" and its path, which a browser opens wherever the document goes.
    const QString at = QStringLiteral("file://") + QDir(dir.path()).absolutePath() + QStringLiteral("/images/two_img");
    EXPECT_EQ(t.images, (QStringList{at + "1.jpg", at + "2.jpg", at + "3.jpg", at + "4.jpg"}));
    for (const QString& src : t.images) EXPECT_TRUE(QFileInfo::exists(QUrl(src).toLocalFile())) << src.toStdString();
    EXPECT_FALSE(QImage(path(dir, "images/two_img3.jpg")).isNull());
    // The clipboard's document (no folder) writes no picture anywhere.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(path(dir, ""));
    QDir(path(dir, "images")).removeRecursively();
    const QString doc = g.SaveToHTMLString(QString());
    QDir::setCurrent(cwd);
    EXPECT_FALSE(doc.contains("<img"));
    EXPECT_FALSE(QFileInfo::exists(path(dir, "images")));
}

// An append whose file could not be read used to replace it silently.
TEST(HtmlMended, AppendNeverReplacesAFileItCannotRead)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetCells(1, 1, "x");
    // A file larger than any document the grid reads (sparse: it takes no room on the disk).
    {
        QFile big(path(dir, "big.html"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize((qint64(1) << 30) + 1));
    }
    EXPECT_THROW(g.AppendToHTML(path(dir, "big.html"), false, false), std::exception);
    EXPECT_EQ(QFileInfo(path(dir, "big.html")).size(), (qint64(1) << 30) + 1) << "the file was replaced";
    QDir(dir.path()).mkdir("busy.html");
    EXPECT_THROW(g.AppendToHTML(path(dir, "busy.html"), false, false), std::exception);
    EXPECT_TRUE(QFileInfo(path(dir, "busy.html")).isDir());
    writeAll(path(dir, "a.html"), "<p>before</p>\r\n");
    g.AppendToHTML(path(dir, "a.html"), false, false);
    const QByteArray b = readAll(path(dir, "a.html"));
    EXPECT_TRUE(b.startsWith("<p>before</p>\r\n<style>")) << b.left(60).toStdString();
}

TEST(HtmlFiles, HeaderFooterPrefixAndShow)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetCells(1, 1, "x");
    g.HTMLSettings().SetHeaderFile(path(dir, "missing.txt"));
    EXPECT_THROW(g.SaveToHTML(path(dir, "h.html"), false, false), std::exception);
    EXPECT_FALSE(QFileInfo::exists(path(dir, "h.html")));
    writeAll(path(dir, "head.txt"), "<h1>Head</h1>");
    writeAll(path(dir, "foot.txt"), "<p>Foot</p>");
    g.HTMLSettings().SetHeaderFile(path(dir, "head.txt"));
    g.HTMLSettings().SetFooterFile(path(dir, "foot.txt"));
    g.HTMLSettings().SetSuffixTag("<hr>");
    QStringList opened;
    platform::SetShellOpenHandler([&](const QString& t) {
        opened << t;
        return true;
    });
    g.SaveToHTML(path(dir, "h.html"), true, false);
    platform::SetShellOpenHandler(nullptr);
    const QByteArray b = readAll(path(dir, "h.html"));
    EXPECT_TRUE(b.startsWith("<meta charset=\"utf-8\">\r\n<h1>Head</h1>\r\n<style>"));
    EXPECT_TRUE(b.endsWith("</TABLE>\r\n<hr>\r\n<p>Foot</p>\r\n"));
    EXPECT_EQ(opened, QStringList{QFileInfo(path(dir, "h.html")).absoluteFilePath()});
}

// Python's html.parser: the document's events, one "start TAG", "end TAG" or "data TEXT" each.
QStringList htmlEvents(const QString& Path)
{
    static const char* script = R"(
import json, sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.events = []
    def handle_starttag(self, tag, attrs): self.events.append('start ' + tag)
    def handle_endtag(self, tag): self.events.append('end ' + tag)
    def handle_data(self, data): self.events.append('data ' + data)
p = P()
p.feed(open(sys.argv[1], encoding='utf-8', newline='').read())
p.close()
print(json.dumps(p.events))
)";
    QStringList out;
    for (const QJsonValue& v : outside::runPython(script, {Path}).toArray()) out << v.toString();
    return out;
}

// A header or footer file's own last line break used to add an empty line after its lines.
TEST(HtmlMended, HeaderAndFooterLinesGoInAsTheyAre)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetCells(1, 1, "x");
    const QString fixture = testsupport::Fixture(QStringLiteral("html_export/header_footer"));
    g.HTMLSettings().SetHeaderFile(fixture + QStringLiteral("/head.txt"));
    g.HTMLSettings().SetFooterFile(fixture + QStringLiteral("/foot.txt"));
    g.SaveToHTML(path(dir, "h.html"), false, false);
    expectGolden(QStringLiteral("html_export/header_footer/expected.html"), readAll(path(dir, "h.html")));
    const QStringList e = htmlEvents(path(dir, "h.html"));
    const qsizetype style = e.indexOf("start style");
    ASSERT_GE(style, 2) << e.join(u'|').toStdString();
    EXPECT_EQ(e[style - 2], "end p");
    EXPECT_EQ(e[style - 1], "data \r\n") << "one line break between the header's last line and the style block";
    ASSERT_GE(e.size(), 3);
    EXPECT_EQ(e.mid(e.size() - 3), (QStringList{"data Last", "end p", "data \r\n"})) << "nothing after the footer's last line";

    // Files without a last line break, empty files and a last empty line of its own.
    struct Case {
        const char* name;
        QByteArray header;
        QByteArray start;  // what the document starts with
    };
    const std::vector<Case> cases = {
        {"no last line break", "<h1>A</h1>", "<meta charset=\"utf-8\">\r\n<h1>A</h1>\r\n<style>"},
        {"empty file", "", "<meta charset=\"utf-8\">\r\n<style>"},
        {"a last empty line", "<h1>A</h1>\n\n", "<meta charset=\"utf-8\">\r\n<h1>A</h1>\r\n\r\n<style>"},
        {"lone CR breaks", "<h1>A</h1>\r<p>B</p>\r", "<meta charset=\"utf-8\">\r\n<h1>A</h1>\r\n<p>B</p>\r\n<style>"},
    };
    g.HTMLSettings().SetFooterFile(QString());
    for (const Case& k : cases) {
        writeAll(path(dir, "head.txt"), k.header);
        g.HTMLSettings().SetHeaderFile(path(dir, "head.txt"));
        g.SaveToHTML(path(dir, "c.html"), false, false);
        const QByteArray b = readAll(path(dir, "c.html"));
        EXPECT_TRUE(b.startsWith(k.start)) << k.name << ": " << b.left(60).toStdString();
    }
}

}  // namespace

// The cell widths stand bare, as older documents have them; a mail address is linked and shown whole,
// only a web address is cut to 255 characters after its scheme.
TEST(HtmlCells, WidthsStandBareAndOnlyAWebAddressIsCut)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetURLShow(true);
    const QString mail = QStringLiteral("mailto:") + QString(300, u'm') + QStringLiteral("@example.org");
    const QString web = QStringLiteral("http://") + QString(300, u'w');
    g.SetCells(0, 0, mail);
    g.SetCells(1, 0, web);
    g.HTMLSettings().ColWidths().Add(40);
    g.HTMLSettings().ColWidths().Add(50);
    g.SaveToHTML(path(dir, "w.html"), false, false);
    const QString doc = QString::fromUtf8(readAll(path(dir, "w.html")));
    EXPECT_TRUE(doc.contains(" width=40>")) << doc.toStdString();
    EXPECT_TRUE(doc.contains(" width=50>"));
    const outside::HtmlTable t = outside::parseHtml(path(dir, "w.html"), false);
    ASSERT_EQ(t.cells.size(), 2);
    EXPECT_EQ(t.widths[0], (QStringList{"40", "50"}));
    EXPECT_EQ(t.widths[1], (QStringList{"40", "50"})) << "every body row, as no header row was written";
    EXPECT_EQ(t.cells[0][0], mail.mid(7));
    EXPECT_EQ(t.cells[0][1], web.mid(7, 255));
    EXPECT_EQ(t.links, (QStringList{mail, web}));
}
