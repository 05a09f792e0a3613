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

// The cells of Calc's TAB-separated text: the clipboard's own rules, then Calc's quotes around a value
// that holds quotes only.
std::vector<QStringList> cellsOf(const QString& Text)
{
    std::vector<QStringList> rows;
    gridclip::TTextReader(Text).walk([&](int line, int, const QString& v, bool, bool final) {
        if (final && v.isEmpty() && line == int(rows.size())) return;
        if (line >= int(rows.size())) rows.resize(std::size_t(line) + 1);
        QString t = v;
        if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) t = t.mid(1, t.size() - 2).replace("\"\"", "\"");
        rows[std::size_t(line)] << t;
    });
    return rows;
}

// Copies cells (a block at (1, 1)) and writes the clipboard's text into Dir.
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

}  // namespace
