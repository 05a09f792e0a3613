// CSV: exact round trips of tricky texts in every writer mode, what Python's csv module and LibreOffice Calc
// read from the files, files made by those programs read into the right cells, the reader's rules (delimiter
// detection, blanks, quotes, MaxRows, insert mode above the footer), the mended faults, and files that are
// missing, special or not writable.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridCsv.h"
#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/OutsideReaders.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Streams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using gridfilestest::cellsOf;
using gridfilestest::expectGolden;

namespace {

using outside::path;
using outside::readAll;
using outside::writeAll;

const QString VT = QString(QChar(11));

// Texts that trip CSV writers and readers up.
const QStringList& trickyTexts()
{
    static const QStringList t = {
        QStringLiteral("plain"),
        QStringLiteral("a,b"),
        QStringLiteral("semi;colon"),
        QStringLiteral("say \"hi\" now"),
        QStringLiteral("\"starts"),
        QStringLiteral("ends\""),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("lone\nlf"),
        QStringLiteral("lone\rcr"),
        QStringLiteral("tab\there"),
        QStringLiteral("  leading"),
        QStringLiteral("trailing  "),
        QString::fromUtf8("é 中 😀"),
        QStringLiteral("< & \""),
        QString(),
        QStringLiteral("^"),
        QStringLiteral("~tilde"),
        QStringLiteral("x~\r\ny"),
        QStringLiteral(" "),
        QStringLiteral("a\"\"b"),
        QStringLiteral("3,5;7|9"),
    };
    return t;
}

void fillTricky(TZurIrovodUdav& g) { gridfilestest::fillNumberedTexts(g, trickyTexts()); }

// The grid's rows as the outside readers give them (the text of every cell of the save range).
QList<QStringList> gridRows(TZurIrovodUdav& g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.ColCount(); ++c) row << g.Cells(c, r);
        rows << row;
    }
    return rows;
}

// --- Round trips ------------------------------------------------------------------------------------------

struct Mode {
    const char* name;
    std::function<void(TZurIrovodUdav&)> set;
    bool unicode;
};

const std::vector<Mode>& modes()
{
    static const std::vector<Mode> m = {
        {"defaults, ANSI", [](TZurIrovodUdav&) {}, false},
        {"defaults, UTF-8", [](TZurIrovodUdav&) {}, true},
        {"AlwaysQuotes", [](TZurIrovodUdav& g) { g.SetAlwaysQuotes(true); }, true},
        {"no QuoteEmptyCells", [](TZurIrovodUdav& g) { g.SetQuoteEmptyCells(false); }, true},
        {"JavaCSV", [](TZurIrovodUdav& g) { g.SetJavaCSV(true); }, true},
        {"JavaCSV, ANSI", [](TZurIrovodUdav& g) { g.SetJavaCSV(true); }, false},
        {"semicolon", [](TZurIrovodUdav& g) { g.SetDelimiter(u';'); }, true},
        {"tab", [](TZurIrovodUdav& g) { g.SetDelimiter(u'\t'); }, false},
        {"OemConvert", [](TZurIrovodUdav& g) { g.SetOemConvert(true); }, false},
        {"non-ASCII delimiter", [](TZurIrovodUdav& g) { g.SetDelimiter(QChar(0x00A7)); }, false},
    };
    return m;
}

TEST(CsvRoundTrip, EveryTrickyTextReadsBackExactlyInEveryMode)
{
    QTemporaryDir dir;
    for (const Mode& m : modes()) {
        SCOPED_TRACE(m.name);
        TZurIrovodUdav out;
        m.set(out);
        fillTricky(out);
        const QString file = path(dir, "round.csv");
        out.SaveToCSV(file, m.unicode);
        TZurIrovodUdav in;
        m.set(in);
        // A load only widens the grid; the stale cell's row falls away when RowCount is set at the end.
        in.SetColCount(out.ColCount());
        in.SetRowCount(40);
        in.SetCells(2, 30, "stale");
        in.LoadFromCSV(file, 0);
        // JavaCSV has no form for "~" and a lone "^": they read back as a line break and an empty cell.
        if (out.JavaCSV())
            for (int r = 0; r < out.RowCount(); ++r)
                for (int c = 0; c < out.ColCount(); ++c) {
                    QString t = out.Cells(c, r);
                    t.replace(u'~', QStringLiteral("\r\n"));
                    out.SetCells(c, r, t == u"^" ? QString() : t);
                }
        EXPECT_EQ(cellsOf(in), cellsOf(out));
        EXPECT_TRUE(in.LastImportWarning().isEmpty()) << in.LastImportWarning().toStdString();
    }
}

TEST(CsvRoundTrip, ByteOrderMarksThatBeginACellAreItsOwnCharacters)
{
    // Qt's decoder drops a leading mark: a cell that begins with one (also the file's first cell, behind the
    // file's own mark) must keep it, in UTF-8 and in UTF-16 files.
    const QString bom(QChar(0xFEFF));
    const QStringList texts = {bom + bom + "first", bom + QString::fromUtf8("é"), bom, "x" + bom, bom + "n"};
    QTemporaryDir dir;
    for (const Mode& m : modes()) {
        SCOPED_TRACE(m.name);
        TZurIrovodUdav out;
        m.set(out);
        out.SetColCount(2);
        out.SetRowCount(3);
        for (int i = 0; i < texts.size(); ++i) out.SetCells(i % 2, i / 2, texts[i]);
        const QString file = path(dir, "bom.csv");
        out.SaveToCSV(file, m.unicode);
        TZurIrovodUdav in;
        m.set(in);
        in.SetColCount(2);
        in.SetRowCount(3);
        in.LoadFromCSV(file, 0);
        EXPECT_EQ(cellsOf(in), cellsOf(out));
    }
}

TEST(CsvRoundTrip, HiddenColumnsWithSaveHiddenCellsFixedCellsAndMergedCells)
{
    QTemporaryDir dir;
    TZurIrovodUdav out;
    out.SetColCount(5);
    out.SetRowCount(4);
    out.SetFixedRows(1);
    out.SetFixedCols(1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) out.SetCells(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    out.MergeCells(1, 1, 2, 2);
    out.SetSaveHiddenCells(true);
    out.HideColumn(3);
    out.SaveToCSV(path(dir, "h.csv"), true);
    const QList<QStringList> py = outside::pythonCsv(path(dir, "h.csv"));
    ASSERT_EQ(py.size(), 4);
    // Covered cells of the merged range read as its base cell.
    EXPECT_EQ(py[2], (QStringList{"r2c0", "r1c1", "r1c1", "r2c3", "r2c4"})) << "hidden column 3 written, in place";
    TZurIrovodUdav in;
    in.SetSaveHiddenCells(true);
    in.LoadFromCSV(path(dir, "h.csv"), 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(in.AllCells(c, r), out.AllCells(c, r)) << c << "," << r;

    // Without SaveHiddenCells only the displayed columns go out, and a hidden row never does.
    TZurIrovodUdav shown;
    shown.SetColCount(3);
    shown.SetRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) shown.SetCells(c, r, QStringLiteral("%1%2").arg(r).arg(c));
    shown.HideColumn(1);
    shown.HideRow(1);
    shown.SaveToCSV(path(dir, "s.csv"), false);
    EXPECT_EQ(readAll(path(dir, "s.csv")), QByteArray("00,02\r\n20,22\r\n"));
}

// --- What other programs read ---------------------------------------------------------------------------

TEST(CsvOutsideReaders, PythonCsvReadsEveryCellOfTheDefaultAndAlwaysQuotesFiles)
{
    QTemporaryDir dir;
    for (bool always : {false, true}) {
        SCOPED_TRACE(always ? "AlwaysQuotes" : "defaults");
        TZurIrovodUdav g;
        g.SetAlwaysQuotes(always);
        fillTricky(g);
        g.SaveToCSV(path(dir, "py.csv"), true);
        QList<QStringList> expected = gridRows(g);
        // The grid's own line-break convention: a CR LF inside a text is character 11 in the file, which
        // other programs show as it is; lone CRs and LFs are quoted line breaks they keep.
        for (QStringList& row : expected)
            for (QString& c : row) c.replace(QStringLiteral("\r\n"), VT);
        EXPECT_EQ(outside::pythonCsv(path(dir, "py.csv")), expected);
    }
}

TEST(CsvOutsideReaders, PythonCsvReadsTheTabAndAnsiFiles)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetDelimiter(u'\t');
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetCells(0, 0, QString::fromUtf8("Müller"));
    g.SetCells(1, 0, "a\tb");
    g.SetCells(0, 1, QString::fromUtf8("€ 5"));
    g.SaveToCSV(path(dir, "t.csv"), false);
    EXPECT_EQ(readAll(path(dir, "t.csv")).left(1), QByteArray("M")) << "Windows-1252, no byte order mark";
    EXPECT_EQ(outside::pythonCsv(path(dir, "t.csv"), "cp1252", "\t"),
              (QList<QStringList>{{QString::fromUtf8("Müller"), "a\tb"}, {QString::fromUtf8("€ 5"), ""}}));
}

TEST(CsvOutsideReaders, LibreOfficeCalcOpensTheFileWithTheRightCells)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    fillTricky(g);
    g.SaveToCSV(path(dir, "lo.csv"), true);
    const QList<QStringList> calc = outside::libreOfficeCsv(path(dir, "lo.csv"));
    const QList<QStringList> grid = gridRows(g);
    ASSERT_EQ(calc.size(), grid.size());
    for (int r = 0; r < grid.size(); ++r)
        for (int c = 0; c < grid[r].size(); ++c) {
            QString want = grid[r][c];
            // Calc keeps character 11 of the grid's CR LF convention; it turns a lone CR into LF, as any
            // spreadsheet's cell holds LF line breaks.
            want.replace(QStringLiteral("\r\n"), VT).replace(u'\r', u'\n');
            EXPECT_EQ(calc[r].value(c), want) << "cell " << c << "," << r;
        }
}

// --- Files made by other programs ---------------------------------------------------------------------

// Python's csv writer with quoted line breaks, in each line-end style, in UTF-8 and UTF-16 with a byte order mark.
TEST(CsvOutsideFiles, PythonWrittenFilesLoadIntoTheRightCells)
{
    static const char* script = R"(
import csv, sys, json
rows = [['id', 'text', 'note'], ['1', 'line one\nline two', 'x,y'], ['2', 'he said "hi"', ''],
        ['3', '  blanks kept  ', 'é 中 😀']]
with open(sys.argv[1], 'w', newline='', encoding=sys.argv[3]) as f:
    csv.writer(f, lineterminator=sys.argv[2], quoting=csv.QUOTE_MINIMAL).writerows(rows)
print(json.dumps(rows))
)";
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* eol;
        const char* encoding;
    };
    for (const Case& k :
         {Case{"LF", "\n", "utf-8-sig"}, Case{"CRLF", "\r\n", "utf-8-sig"}, Case{"UTF-16 CRLF", "\r\n", "utf-16"}}) {
        SCOPED_TRACE(k.name);
        const QString f = path(dir, "made.csv");
        const QList<QStringList> rows =
            outside::rowsOf(outside::runPython(script, {f, QString::fromLatin1(k.eol), QString::fromLatin1(k.encoding)}));
        TZurIrovodUdav g;
        g.SetColCount(2);
        g.LoadFromCSV(f, 0);
        ASSERT_EQ(g.RowCount(), rows.size()) << cellsOf(g).toStdString();
        ASSERT_EQ(g.ColCount(), 3);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 3; ++c) {
                // Kept from the older reader: leading blanks of an unquoted field are dropped.
                const QString want = c == 1 && r == 3 ? rows[r][c].mid(2) : rows[r][c];
                EXPECT_EQ(g.Cells(c, r), want) << c << "," << r;
            }
    }
}

TEST(CsvOutsideFiles, LibreOfficeCsvExportLoadsIntoTheRightCells)
{
    QTemporaryDir dir;
    static const char* script = R"(
import csv, sys
rows = [['Name', 'City, Country', 'Amount'], ['Anna', 'Zürich, CH', '12.5'], ['Bo "B"', 'two\nlines', '']]
with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:
    csv.writer(f).writerows(rows)
print('[]')
)";
    outside::runPython(script, {path(dir, "src.csv")});
    ASSERT_TRUE(outside::libreOfficeExportCsv(path(dir, "src.csv"), path(dir, "calc.csv")));
    TZurIrovodUdav g;
    g.SetColCount(1);
    g.LoadFromCSV(path(dir, "calc.csv"), 0);
    EXPECT_EQ(cellsOf(g), QStringLiteral("size 3 x 3\n0,0=Name\n1,0=City, Country\n2,0=Amount\n0,1=Anna\n"
                                         "1,1=Zürich, CH\n2,1=12.5\n0,2=Bo &quot;B&quot;\n1,2=two\nlines"));
}

// Golden folders: inputs made by other programs (kept as they wrote them) and the cells expected.
TEST(CsvOutsideFiles, GoldenInputFolders)
{
    gridfilestest::expectGoldenCases(QStringLiteral("csv"), 4, [](const QDir& c) {
        TZurIrovodUdav g;
        g.LoadFromCSV(c.filePath(QStringLiteral("input.csv")), 0);
        return cellsOf(g);
    });
}

TEST(CsvGolden, DefaultExportBytes)
{
    TZurIrovodUdav g;
    fillTricky(g);
    QTemporaryDir dir;
    g.SaveToCSV(path(dir, "g.csv"), true);
    expectGolden(QStringLiteral("csv_export/tricky_utf8.csv"), readAll(path(dir, "g.csv")));
    g.SetJavaCSV(true);
    g.SaveToCSV(path(dir, "j.csv"), true);
    expectGolden(QStringLiteral("csv_export/tricky_java.csv"), readAll(path(dir, "j.csv")));
}

// --- The writer's and reader's rules ------------------------------------------------------------------

TEST(CsvWriter, FieldForms)
{
    struct F {
        QString text;
        bool always, quoteEmpty, java;
        QString field;
    };
    const QString vt = VT;
    const std::vector<F> cases = {
        {"", false, true, false, "\"\""},
        {"", false, false, false, ""},
        {"", false, true, true, "^"},
        {"ab\"c", false, true, false, "\"ab\"\"c\""},
        {"a,b", false, true, false, "\"a,b\""},
        {"a\r\nb", false, true, false, "\"a" + vt + "b\""},
        {"a\r\nb", true, true, false, "\"a" + vt + "b\""},
        {"a\r\nb", false, true, true, "a~b"},
        {"a,b", false, true, true, "\"a,b\""},
        {"a~b", false, true, true, "\"a~b\""},
        {"^", false, true, true, "\"^\""},
        {"a\nb", false, true, false, "\"a\nb\""},
        {" lead", false, true, false, "\" lead\""},
        {"trail ", false, true, false, "trail "},
    };
    for (const F& f : cases)
        EXPECT_EQ(TGridCsv::encodeField(f.text, u',', f.always, f.quoteEmpty, f.java), f.field)
            << f.text.toStdString() << " java=" << f.java;
}

TEST(CsvReader, DelimiterDetection)
{
    EXPECT_EQ(TGridCsv::detectDelimiter("a;b;c", "d;e;f"), QChar(u';'));
    EXPECT_EQ(TGridCsv::detectDelimiter("a,b;c", "d,e"), QChar(u','));
    EXPECT_EQ(TGridCsv::detectDelimiter("abc", ""), QChar());
    EXPECT_EQ(TGridCsv::detectDelimiter("a\tb", "c\td"), QChar(u'\t'));
    EXPECT_EQ(TGridCsv::detectDelimiter("2020-01-05", "2021-02-06"), QChar(u'-')) << "kept: dates split on -";
    TGridCsv::Options o;
    EXPECT_EQ(TGridCsv::parse("abc\r\ndef\r\n", o), (QList<QStringList>{{"abc"}, {"def"}}));
}

TEST(CsvReader, LineRules)
{
    TGridCsv::Options o;
    o.delimiter = u',';
    struct C {
        QByteArray in;
        QList<QStringList> out;
    };
    const std::vector<C> cases = {
        {"a,b,\r\n", {{"a", "b"}}},                                    // ends with the delimiter
        {"a,b,\"\"\r\n", {{"a", "b", ""}}},                            // ends with an empty quoted field
        {"  a,  b  \r\n", {{"a", "b  "}}},                             // leading blanks dropped, trailing kept
        {"a, \r\n", {{"a", " "}}},                                     // a last lone blank stays
        {"\"x\"junk,y\r\n", {{"x", "y"}}},                             // text after the closing quote dropped
        {"\"a\nb\",c\nd\r\n", {{"a\nb", "c"}, {"d"}}},                 // a quoted line break stays in the field
        {"a\r\n\r\nb", {{"a"}, {}, {"b"}}},                            // an empty line is an empty row
        {"a\rb\rc", {{"a"}, {"b"}, {"c"}}},                            // CR-only line ends
        {"x,\"un closed,y\r\nz\r\n", {{"x", "un closed", "y"}, {"z"}}},  // unclosed quote: up to the delimiter
        // The last field of a line keeps what follows its closing quote, and one that never closes
        // collapses its doubled quotes; a last field whose quotes hold the delimiter ends at the quote and
        // what follows it is one more field.
        {"x,\"ab\"x\r\n", {{"x", "ab\"x"}}},
        {"x,\"ab\" \r\n", {{"x", "ab\" "}}},
        {"x,\"a\"\"b\"y\r\n", {{"x", "a\"b\"y"}}},
        {"x,\"un closed\"\"y\r\n", {{"x", "un closed\"y"}}},
        {"x,\"a,b\"c\r\n", {{"x", "a,b", "c"}}},
        {"\"ab\"x,y\r\n", {{"ab", "y"}}},
    };
    for (const C& c : cases) {
        QString warn;
        EXPECT_EQ(TGridCsv::parse(c.in, o, &warn), c.out) << c.in.toStdString();
        EXPECT_EQ(warn.isEmpty(), !c.in.contains("un closed")) << c.in.toStdString();
    }
}

// The character-11 form of a line break belongs to the default convention; JavaCSV turns every "~" into a
// line break and a lone "^" into an empty cell, in quoted fields too.
TEST(CsvReader, LineBreakFormsOfEachConvention)
{
    TGridCsv::Options o;
    o.delimiter = u',';
    const QByteArray in = "\"q~r\",\"s\x0Bt\",u~v,^,\"^\",w\x0Bx\r\n";
    EXPECT_EQ(TGridCsv::parse(in, o), (QList<QStringList>{{"q~r", "s\r\nt", "u~v", "^", "^", "w\r\nx"}}));
    o.java = true;
    EXPECT_EQ(TGridCsv::parse(in, o), (QList<QStringList>{{"q\r\nr", "s\x0Bt", "u\r\nv", "", "", "w\x0Bx"}}));
}

// A file without a byte order mark is in the ANSI code page, even when its bytes would be valid UTF-8.
TEST(CsvReader, FilesWithoutAMarkAreAnsi)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        QString cell;
    };
    const Case cases[] = {
        {"UTF-8 bytes without a mark", "Zo\xC3\xAB,x\r\n", QString::fromUtf8("ZoÃ«")},
        {"Windows-1252", "Zo\xEB,x\r\n", QString::fromUtf8("Zoë")},
        {"UTF-8 with a mark", "\xEF\xBB\xBFZo\xC3\xAB,x\r\n", QString::fromUtf8("Zoë")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path(dir, "e.csv"), c.bytes);
        TZurIrovodUdav g;
        g.LoadFromCSV(path(dir, "e.csv"), 0);
        EXPECT_EQ(g.Cells(0, 0), c.cell);
        EXPECT_EQ(g.Cells(1, 0), "x");
        TGridCsv::Options o;
        EXPECT_EQ(TGridCsv::parse(c.bytes, o).value(0).value(0), c.cell);
    }
}

// Progress is the exact percentage rounded with halves to the even neighbour: 23 of 40 is 57.5, so 58.
TEST(CsvProgress, HalvesGoToTheEvenNeighbour)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(1);
    g.SetRowCount(41);
    std::vector<int> progress;
    g.OnFileProgress = [&](TObject*, std::int16_t p) { progress.push_back(p); };
    g.SaveToCSV(path(dir, "p.csv"), false);
    ASSERT_EQ(progress.size(), 41u) << "every row moves the percentage by 2.5";
    EXPECT_EQ(progress[1], 2);
    EXPECT_EQ(progress[3], 8);
    EXPECT_EQ(progress[23], 58);
    EXPECT_EQ(progress[40], 100);

    QByteArray lines;
    for (int i = 0; i < 40; ++i) lines += "x\r\n";
    writeAll(path(dir, "r.csv"), lines);
    TZurIrovodUdav in;
    std::vector<int> read;
    in.OnFileProgress = [&](TObject*, std::int16_t p) { read.push_back(p); };
    in.LoadFromCSV(path(dir, "r.csv"), 0);
    ASSERT_EQ(read.size(), 40u);
    EXPECT_EQ(read[0], 2) << "one line of 40";
    EXPECT_EQ(read[22], 58) << "23 lines of 40";
}

TEST(CsvReader, MaxRowsLoadFirstRowAndProgress)
{
    QTemporaryDir dir;
    writeAll(path(dir, "m.csv"), "h1,h2\r\na,b\r\nc,d\r\ne,f\r\n");
    TZurIrovodUdav g;
    g.SetLoadFirstRow(false);
    std::vector<int> progress;
    g.OnFileProgress = [&](TObject*, std::int16_t p) { progress.push_back(p); };
    g.LoadFromCSV(path(dir, "m.csv"), 2);
    EXPECT_EQ(cellsOf(g), QStringLiteral("size 5 x 2\n0,0=a\n1,0=b\n0,1=c\n1,1=d")) << "columns only grow";
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 67) << "two of the three lines to read";
    EXPECT_EQ(g.Delimiter(), QChar()) << "a detected delimiter is not kept";
}

TEST(CsvReader, ColumnsBeyondTheBoundAreDroppedWithAWarning)
{
    QTemporaryDir dir;
    QByteArray wide;
    for (int i = 0; i < TGridCsv::MaxCsvColumns + 100; ++i) wide += "x,";
    writeAll(path(dir, "w.csv"), wide + "last\r\nnext\r\n");
    TZurIrovodUdav g;
    g.LoadFromCSV(path(dir, "w.csv"), 0);
    EXPECT_EQ(g.ColCount(), TGridCsv::MaxCsvColumns);
    EXPECT_EQ(g.Cells(0, 1), "next");
    EXPECT_NE(g.LastImportWarning().indexOf("beyond column"), -1) << g.LastImportWarning().toStdString();
}

TEST(CsvReader, InsertAppendsAboveTheFooterRowWhichKeepsItsTexts)
{
    QTemporaryDir dir;
    writeAll(path(dir, "i.csv"), "x,y\r\nz,w\r\n");
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(3);
    g.SetCells(0, 1, "old");
    g.FloatingFooter().SetVisible(true);
    g.SetFixedFooters(1);
    g.SetCells(0, 2, "sum");
    g.InsertFromCSV(path(dir, "i.csv"), 0);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cells(0, 1), "old");
    EXPECT_EQ(g.Cells(0, 2), "x");
    EXPECT_EQ(g.Cells(1, 3), "w");
    EXPECT_EQ(g.Cells(0, 4), "sum");
}

// --- Mended faults ----------------------------------------------------------------------------------------

// A load keeps every cell no field reaches, unless its row falls away when RowCount is set at the end. A
// visible footer without a footer row used to lose the last loaded row.
TEST(CsvMended, LoadKeepsCellsNoFieldReachesAndTheLastRowWithoutFooterRow)
{
    QTemporaryDir dir;
    writeAll(path(dir, "s.csv"), "a,\r\nb,c\r\n");
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(5);
    g.SetCells(1, 0, "stale");
    g.SetCells(2, 1, "stale too");
    g.SetCells(0, 3, "row falls away");
    g.FloatingFooter().SetFooterStyle(fsColumnPreview);
    g.FloatingFooter().SetVisible(true);
    ASSERT_EQ(g.FixedFooters(), 0);
    g.LoadFromCSV(path(dir, "s.csv"), 0);
    EXPECT_EQ(cellsOf(g), QStringLiteral("size 3 x 2\n0,0=a\n1,0=stale\n0,1=b\n1,1=c\n2,1=stale too"))
        << cellsOf(g).toStdString();
}

// A text with a quote and a line break used to put a raw LF into the file, which split the row.
TEST(CsvMended, QuoteWithLineBreakStaysOneRecord)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(1);
    g.SetCells(0, 0, "say \"x\"\r\nnext");
    g.SetCells(1, 0, "end");
    g.SaveToCSV(path(dir, "q.csv"), true);
    EXPECT_EQ(outside::pythonCsv(path(dir, "q.csv")).size(), 1);
    TZurIrovodUdav in;
    in.SetColCount(2);
    in.LoadFromCSV(path(dir, "q.csv"), 0);
    EXPECT_EQ(cellsOf(in), cellsOf(g));
}

// An unclosed quote used to make the field empty and drop its text.
TEST(CsvMended, UnclosedQuoteKeepsItsTextAndWarns)
{
    QTemporaryDir dir;
    writeAll(path(dir, "u.csv"), "a,\"open text,c\r\nd,e\r\n");
    TZurIrovodUdav g;
    g.LoadFromCSV(path(dir, "u.csv"), 0);
    EXPECT_EQ(cellsOf(g), QStringLiteral("size 5 x 2\n0,0=a\n1,0=open text\n2,0=c\n0,1=d\n1,1=e"));
    EXPECT_NE(g.LastImportWarning().indexOf("closing quote"), -1) << g.LastImportWarning().toStdString();
}

// JavaCSV used to write a text with the delimiter unquoted, splitting it into two cells.
TEST(CsvMended, JavaCsvQuotesTheDelimiter)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetJavaCSV(true);
    g.SetColCount(2);
    g.SetRowCount(1);
    g.SetCells(0, 0, "a,b");
    g.SetCells(1, 0, "c\r\nd");
    g.SaveToCSV(path(dir, "j.csv"), false);
    EXPECT_EQ(readAll(path(dir, "j.csv")), QByteArray("\"a,b\",c~d\r\n"));
    TZurIrovodUdav in;
    in.SetJavaCSV(true);
    in.SetColCount(2);
    in.LoadFromCSV(path(dir, "j.csv"), 0);
    EXPECT_EQ(cellsOf(in), cellsOf(g));
}

TEST(CsvMended, AnsiFileWithTextsOutsideTheCodePageBecomesUtf8)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(1);
    g.SetRowCount(2);
    g.SetCells(0, 0, QString::fromUtf8("é"));
    g.SetCells(0, 1, QString::fromUtf8("中"));
    g.SaveToCSV(path(dir, "a.csv"), false);
    EXPECT_TRUE(readAll(path(dir, "a.csv")).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(outside::pythonCsv(path(dir, "a.csv")), (QList<QStringList>{{QString::fromUtf8("é")}, {QString::fromUtf8("中")}}));
}

TEST(CsvCodePages, OemConvertWritesAndReadsCodePage437OrTheOneSet)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetOemConvert(true);
    g.SetColCount(1);
    g.SetRowCount(1);
    g.SetCells(0, 0, QString::fromUtf8("é"));
    g.SaveToCSV(path(dir, "o.csv"), false);
    EXPECT_EQ(readAll(path(dir, "o.csv")), QByteArray("\x82\r\n"));
    g.SetOemCodePage(850);
    g.SetCells(0, 0, QString::fromUtf8("Ø"));
    g.SaveToCSV(path(dir, "o.csv"), false);
    EXPECT_EQ(readAll(path(dir, "o.csv")), QByteArray("\x9D\r\n"));
    TZurIrovodUdav in;
    in.SetOemConvert(true);
    in.SetOemCodePage(850);
    in.LoadFromCSV(path(dir, "o.csv"), 0);
    EXPECT_EQ(in.Cells(0, 0), QString::fromUtf8("Ø"));
    TZurIrovodUdav ansi;
    ansi.SetAnsiCodePage(1250);
    writeAll(path(dir, "p.csv"), "\x9A\r\n");
    ansi.LoadFromCSV(path(dir, "p.csv"), 0);
    EXPECT_EQ(ansi.Cells(0, 0), QString::fromUtf8("š"));
}

// --- Files that cannot be read or written ---------------------------------------------------------------

TEST(CsvFiles, MissingSpecialAndEmptyFilesLeaveTheGridUnchanged)
{
    QTemporaryDir dir;
    testsupport::MakeFifo(path(dir, "fifo"));
    writeAll(path(dir, "empty.csv"), "");
    writeAll(path(dir, "bom.csv"), "\xEF\xBB\xBF");
    TZurIrovodUdav g;
    g.SetCells(1, 1, "kept");
    const QString before = cellsOf(g);
    for (const QString& f : {path(dir, "missing.csv"), dir.path(), path(dir, "fifo"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({path(dir, "fifo")}, [&] {
            EXPECT_THROW(g.LoadFromCSV(f, 0), std::exception);
            EXPECT_THROW(g.InsertFromCSV(f, 0), std::exception);
        }));
        EXPECT_EQ(cellsOf(g), before);
    }
    g.LoadFromCSV(path(dir, "empty.csv"), 0);
    EXPECT_EQ(cellsOf(g), before) << "a file of size 0 leaves the grid untouched";
    try {
        g.LoadFromCSV(path(dir, "bom.csv"), 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "File is empty");
    }
    platform::TMemoryStream empty;
    EXPECT_THROW(g.LoadFromCSVStream(empty, 0), platform::Exception);
    EXPECT_EQ(cellsOf(g), before);
}

TEST(CsvFiles, AppendNeedsTheFileAndAFailedWriteKeepsThePreviousFile)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(1);
    g.SetRowCount(1);
    g.SetCells(0, 0, "new");
    EXPECT_THROW(g.AppendToCSV(path(dir, "none.csv"), false), std::exception);
    EXPECT_FALSE(QFile::exists(path(dir, "none.csv"))) << "an append creates no file";
    writeAll(path(dir, "a.csv"), "old,row");
    g.AppendToCSV(path(dir, "a.csv"), false);
    EXPECT_EQ(readAll(path(dir, "a.csv")), QByteArray("old,row\r\nnew\r\n"));
    // A folder in the way: the write fails, is reported, and nothing changes.
    QDir(dir.path()).mkdir("taken.csv");
    EXPECT_THROW(g.SaveToCSV(path(dir, "taken.csv"), false), std::exception);
    EXPECT_TRUE(QFileInfo(path(dir, "taken.csv")).isDir());
    EXPECT_THROW(g.SaveToCSV(path(dir, "no/such/dir.csv"), false), std::exception);
}

TEST(CsvFiles, StreamReadsTheRemainingContent)
{
    platform::TMemoryStream s(QByteArray("skip;me\r\na;b\r\nc;d\r\n"));
    s.SetPosition(9);
    TZurIrovodUdav g;
    g.LoadFromCSVStream(s, 0);
    EXPECT_EQ(cellsOf(g), QStringLiteral("size 5 x 2\n0,0=a\n1,0=b\n0,1=c\n1,1=d"));
}

}  // namespace
