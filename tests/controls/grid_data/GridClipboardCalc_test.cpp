// What a spreadsheet makes of a copy from the grid: the clipboard's plain text and its HTML, each written to
// a file and opened by LibreOffice Calc (headless), give the cells of the grid. Skipped where LibreOffice is
// not installed.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"
#include "controls/grid_data/GridClipboard.h"
#include "controls/grid_data/OfficeTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs soffice to convert In (read with Filter) to a TAB-separated, quoted, UTF-8 text in Dir; the text.
QString calcConvert(const QString& Soffice, const QTemporaryDir& Dir, const QString& In, const QString& Filter)
{
    QProcess p;
    QStringList args = {"--headless", "-env:UserInstallation=file://" + Dir.filePath("profile"), "--convert-to",
                        "csv:Text - txt - csv (StarCalc):9,34,76", "--outdir", Dir.filePath("out")};
    if (!Filter.isEmpty()) args << "--infilter=" + Filter;
    args << In;
    p.start(Soffice, args);
    if (!p.waitForFinished(180000)) return QStringLiteral("<soffice did not finish>");
    const QString out = Dir.filePath("out/" + QFileInfo(In).completeBaseName() + ".csv");
    return QString::fromUtf8(testsupport::ReadAll(out));
}

// The cells of a TAB-separated text, read by the clipboard's own rules (the same quoting Calc writes).
std::vector<QStringList> cellsOf(const QString& Text)
{
    std::vector<QStringList> rows;
    gridclip::TTextReader(Text).walk([&](int line, int, const QString& v, bool, bool final) {
        if (final && v.isEmpty() && line == int(rows.size())) return;
        if (line >= int(rows.size())) rows.resize(std::size_t(line) + 1);
        rows[std::size_t(line)] << v;
    });
    return rows;
}

// Copies cells (a block at (1, 1)) and writes the clipboard's text and HTML into Dir.
void copyToFiles(const std::vector<QStringList>& Cells, const QTemporaryDir& Dir)
{
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) g.SetCells(c + 1, r + 1, Cells[std::size_t(r)][c]);
    g.SetSelection(TGridRect{1, 1, 3, 2});
    g.CopySelectionToClipboard();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    testsupport::WriteAll(Dir.filePath("clip.txt"), m->text().toUtf8());
    testsupport::WriteAll(Dir.filePath("clip.html"), m->html().toUtf8());
    QGuiApplication::clipboard()->clear();
}

// Copies Cells, has Calc open the clipboard's File (read with Filter) and expects the same cells back.
void expectCalcReads(const std::vector<QStringList>& Cells, const QString& File, const QString& Filter)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    copyToFiles(Cells, dir);
    const QString read = calcConvert(soffice, dir, dir.filePath(File), Filter);
    EXPECT_EQ(cellsOf(read), Cells) << read.toStdString();
}

TEST(ClipboardInCalc, TheCopysTextOpensAsTheSameCells)
{
    expectCalcReads({{"plain", "tab\there", "quote \"q\""}, {"two\r\nlines", "a < b & c", "end"}}, "clip.txt",
                    "Text - txt - csv (StarCalc):9,34,76,1");
}

// Calc's HTML import turns a line break inside a cell into a new row and a TAB into a blank, so the HTML
// is checked with the values HTML can carry; the text above carries the rest.
TEST(ClipboardInCalc, TheCopysHtmlOpensAsTheSameCells)
{
    expectCalcReads({{"plain", "1 <b> 2", "quote \"q\""}, {"caf\u00e9", "a < b & c", "end"}}, "clip.html",
                    "calc_HTML_WebQuery");
}

// The HTML of a copy is the grid's HTML export of the copied range: Calc, pasting it (its HTML import, the
// one it pastes with), gets the cells' background and font colours, bold and italic, merged cells as
// merged, empty cells empty, and nothing from outside the range.
TEST(ClipboardInCalc, TheCopysHtmlBringsColoursBoldAndSpans)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    TZurIrovodUdav g;
    g.SetColCount(6);
    g.SetRowCount(6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) g.SetCells(c, r, QStringLiteral("out %1,%2").arg(c).arg(r));
    g.SetCells(2, 2, "red");
    g.SetColors(2, 2, 0x0000FF);
    g.SetCells(3, 2, "bold");
    g.SetFontStyles(3, 2, TFontStyles{fsBold});
    g.SetFontColors(3, 2, 0xFF0000);
    g.SetCells(4, 2, "");
    g.SetCells(2, 3, "merged");
    g.MergeCells(2, 3, 2, 1);
    g.SetCells(4, 3, "italic");
    g.SetFontStyles(4, 3, TFontStyles{fsItalic});
    g.SetSelection(TGridRect{2, 2, 4, 3});
    g.CopySelectionToClipboard();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::WriteAll(dir.filePath("clip.html"), QGuiApplication::clipboard()->mimeData()->html().toUtf8());
    QGuiApplication::clipboard()->clear();
    QProcess p;
    p.start("soffice", {"--headless", "--norestore", "-env:UserInstallation=file://" + dir.filePath("profile"),
                        "--infilter=HTML (StarCalc)", "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir",
                        dir.filePath("out"), dir.filePath("clip.html")});
    ASSERT_TRUE(p.waitForFinished(240000));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("out/clip.xlsx"))) << p.readAllStandardError().toStdString();
    const QString read = officetest::python(R"(
import openpyxl, sys
ws = openpyxl.load_workbook(sys.argv[1]).active
print('size %d x %d' % (ws.max_column, ws.max_row))
print('merged ' + ' '.join(sorted(str(m) for m in ws.merged_cells.ranges)))
for row in ws.iter_rows():
    for c in row:
        if c.coordinate in ('B2',):
            continue
        v = (c.value or '').strip() if isinstance(c.value, str) or c.value is None else c.value
        fill = c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else 'none'
        font = c.font.color.rgb if c.font.color is not None else 'auto'
        print('%s=%s fill %s font %s%s%s' % (c.coordinate, v, fill, font, ' bold' if c.font.b else '',
                                            ' italic' if c.font.i else ''))
)", {dir.filePath("out/clip.xlsx")});
    EXPECT_EQ(read, "size 3 x 2\n"
                    "merged A2:B2\n"
                    "A1=red fill FFFF0000 font FF000000\n"
                    "B1=bold fill FFFFFFFF font FF0000FF bold\n"
                    "C1= fill FFFFFFFF font FF000000\n"
                    "A2=merged fill FFFFFFFF font FF000000\n"
                    "C2=italic fill FFFFFFFF font FF000000 italic\n");
}

}  // namespace
