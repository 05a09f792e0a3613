// Aligned text and fixed-width files: the layout rules (widths, alignment, continuation lines), columns and
// texts beyond the older fixed tables, the encodings, appends, the fixed-width reader's positions, MaxRows,
// trimming and the cells it leaves, and files that are missing or special.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvObj_lists.h"
#include "controls/grid/AdvGrid_mousestate.h"
#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/OutsideReaders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using gridfilestest::cellsOf;
using gridfilestest::expectGolden;

namespace {

using outside::path;
using outside::readAll;
using outside::writeAll;

// Each cell exercises one layout rule: the widest text in each column stands in row 0, so row 1
// shows how the shorter texts are padded. The fixed rows and columns are set to 0 so that the grid
// is just these four cells. It returns the address of the grid it was given, so ownership stays
// with the caller.
TZurIrovodUdav* twoColumns(TZurIrovodUdav& g)
{
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCells(0, 0, "abc");
    g.SetCells(1, 0, "abcde");
    g.SetCells(0, 1, "7");
    g.SetAlignments(0, 1, taRightJustify);
    g.SetCells(1, 1, "mid");
    g.SetAlignments(1, 1, taCenter);
    return &g;
}

// One cell without fixed rows or columns.
void oneCell(TZurIrovodUdav& g, const QString& Text)
{
    g.SetColCount(1);
    g.SetRowCount(1);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCells(0, 0, Text);
}

TEST(AlignedText, WidthsAlignmentAndPadding)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    twoColumns(g);
    g.SaveToASCII(path(dir, "a.txt"), false);
    // A column is as wide as its longest text plus one separating blank, here 3 + 1 and 5 + 1. The
    // "7" is right-aligned within its 3 characters and "mid" is centred within 5, with one blank
    // on each side, and the separator follows after that.
    EXPECT_EQ(readAll(path(dir, "a.txt")), QByteArray("abc abcde \r\n  7  mid  \r\n"));
    expectGolden(QStringLiteral("ascii_export/two_columns.txt"), readAll(path(dir, "a.txt")));
}

TEST(AlignedText, MultiLineCellsContinueOnLinesOfTheirOwn)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(1);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCells(0, 0, "xy");
    g.SetCells(1, 0, "a\r\nbb");
    g.SetMultilineCells(true);
    g.SaveToASCII(path(dir, "m.txt"), false);
    // With multi-line cells the width comes from the longest single line, "bb", so column 1 takes
    // 2 + 1 characters. The second line starts with 3 blanks that stand in for column 0, and its
    // last text is not padded.
    EXPECT_EQ(readAll(path(dir, "m.txt")), QByteArray("xy a  \r\n   bb\r\n"));
    g.SetMultilineCells(false);
    g.SaveToASCII(path(dir, "m.txt"), false);
    // With multi-line cells off, the width is measured over the whole text "a\r\nbb", 5 + 1
    // characters, although just the "a" is written. That is why more blanks follow it than in the
    // export above.
    EXPECT_EQ(readAll(path(dir, "m.txt")).left(8), QByteArray("xy a    ")) << "only the first line";
    EXPECT_EQ(readAll(path(dir, "m.txt")).count("\r\n"), 1);
}

// The older export kept widths in 8 bits for at most 512 columns.
// Only CR LF parts a cell's lines: a lone LF or CR is written with the rest of the text.
TEST(AlignedText, ALoneLineFeedKeepsTheWholeText)
{
    struct Case {
        const char* text;
        bool multi;
        QByteArray bytes;
    };
    // The last two rows hold both kinds of break. In "x\r\ny\nz" the CR LF starts a new line and
    // "y\nz" counts as one line of 3 characters, so "x" is padded to 4. In "x\ny\r\nz" with
    // multi-line off, the text stops at the CR LF, but the padding still reaches the full 6 + 1
    // characters.
    const Case cases[] = {
        {"a\nb", false, "a\nb \r\n"},
        {"a\nb", true, "a\nb \r\n"},
        {"a\rb", true, "a\rb\r\n"},
        {"x\r\ny\nz", true, "x   \r\ny\nz\r\n"},
        {"x\ny\r\nz", false, "x\ny    \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QTemporaryDir dir;
        TZurIrovodUdav g;
        oneCell(g, QString::fromUtf8(c.text));
        g.SetMultilineCells(c.multi);
        g.SaveToASCII(path(dir, "l.txt"), false);
        EXPECT_EQ(readAll(path(dir, "l.txt")), c.bytes);
    }
}

TEST(AlignedText, ManyColumnsAndLongTexts)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(600);
    g.SetRowCount(1);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCells(599, 0, "end");
    g.SetCells(0, 0, QString(300, u'x'));
    g.SaveToASCII(path(dir, "w.txt"), false);
    const QByteArray b = readAll(path(dir, "w.txt"));
    // Column 0 takes 300 + 1 bytes, the 598 empty columns between take one blank each, "end" takes
    // 3 + 1, and CR LF adds 2, which makes 905. The size equals the character count because the
    // text is ASCII and is written without a byte order mark.
    EXPECT_EQ(b.size(), 301 + 598 + 4 + 2);
    EXPECT_TRUE(b.endsWith("end \r\n"));
}

// The older non-Unicode export lost every character outside its code page.
TEST(AlignedText, EncodingsKeepEveryCharacter)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    oneCell(g, QString::fromUtf8("é"));
    g.SaveToASCII(path(dir, "e.txt"), false);
    // The text fits Windows-1252, so the file is written in that code page with one byte for the
    // letter and no byte order mark.
    EXPECT_EQ(readAll(path(dir, "e.txt")), QByteArray("\xE9 \r\n"));
    g.SetCells(0, 0, QString::fromUtf8("中"));
    g.SaveToASCII(path(dir, "e.txt"), false);
    // One character outside the code page switches the whole file to UTF-8 with a byte order mark,
    // although the Unicode argument is still false.
    EXPECT_EQ(readAll(path(dir, "e.txt")), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("中 \r\n").toUtf8());
    g.SaveToASCII(path(dir, "e.txt"), true);
    // The Unicode argument gives UTF-16 little endian with its mark FF FE. The length 10 must be
    // passed because the expected bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(readAll(path(dir, "e.txt")), QByteArray("\xFF\xFE\x2D\x4E \0\r\0\n\0", 10));
}

TEST(AlignedText, AppendKeepsTheFileAndRefusesOneItCannotRead)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    twoColumns(g);
    // The existing text has no line end, so the append must put a CR LF before its first row;
    // otherwise "first" and "abc" would share a line.
    writeAll(path(dir, "p.txt"), "first");
    g.AppendToASCII(path(dir, "p.txt"), false);
    EXPECT_EQ(readAll(path(dir, "p.txt")), QByteArray("first\r\nabc abcde \r\n  7  mid  \r\n"));
    // A file that does not exist yet is created, and no line break is put before the first row.
    g.AppendToASCII(path(dir, "new.txt"), false);
    EXPECT_EQ(readAll(path(dir, "new.txt")), QByteArray("abc abcde \r\n  7  mid  \r\n"));
    // A folder under the target name cannot be read as an existing file. The append must raise and
    // leave the folder where it is.
    QDir(dir.path()).mkdir("d.txt");
    EXPECT_THROW(g.AppendToASCII(path(dir, "d.txt"), false), std::exception);
    EXPECT_TRUE(QFileInfo(path(dir, "d.txt")).isDir());
}

// The hourglass shows while an aligned text export runs (appending too), and the cursor shown before comes
// back afterwards, also when the export raises.
class CursorSeenGrid : public TZurIrovodUdav {
public:
    // One entry per export notification, in the order they come. An empty list means the export
    // never reached its first notification.
    std::vector<TCursor> seen;
    bool failOnRow = false;
    void ExportNotification(TGridExportState State, int) override
    {
        // The cursor is recorded before the exception below is thrown, so a run that fails on a
        // row still leaves something to check.
        seen.push_back(ScreenCursor());
        if (failOnRow && State == esExportNextRow) throw std::runtime_error("stopped");
    }
};

TEST(AlignedText, HourGlassWhileExportingAndThePreviousCursorAfterwardsAlsoAfterErrors)
{
    // The screen cursor is set through static methods and outlives each grid, so a destructor puts
    // the default back however the test is left. Otherwise crDrag would leak into later tests.
    struct Reset {
        ~Reset() { TZurIrovodUdav::SetScreenCursor(crDefault); }
    } reset;
    QTemporaryDir dir;
    writeAll(path(dir, "old.txt"), "first");
    QDir(dir.path()).mkdir("folder.txt");
    struct Case {
        const char* name;
        bool raises;
        bool failOnRow;
        std::function<void(TZurIrovodUdav&)> run;
    };
    // The cases cover three ways to finish and three ways to fail: a folder in the way of a save,
    // a folder in the way of an append, and an exception thrown from inside the export by the
    // grid's own notification.
    const std::vector<Case> cases = {
        {"save", false, false, [&](TZurIrovodUdav& g) { g.SaveToASCII(path(dir, "s.txt"), false); }},
        {"append to a file", false, false, [&](TZurIrovodUdav& g) { g.AppendToASCII(path(dir, "old.txt"), false); }},
        {"append starts a file", false, false, [&](TZurIrovodUdav& g) { g.AppendToASCII(path(dir, "n.txt"), true); }},
        {"save over a folder", true, false, [&](TZurIrovodUdav& g) { g.SaveToASCII(path(dir, "folder.txt"), false); }},
        {"append to a folder", true, false, [&](TZurIrovodUdav& g) { g.AppendToASCII(path(dir, "folder.txt"), false); }},
        {"a row raises", true, true, [&](TZurIrovodUdav& g) { g.SaveToASCII(path(dir, "r.txt"), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting cursor is neither the default nor the hourglass, so an export that merely
        // reset the cursor to the default would fail the check after the run.
        TZurIrovodUdav::SetScreenCursor(crDrag);
        CursorSeenGrid g;
        twoColumns(g);
        g.failOnRow = c.failOnRow;
        if (c.raises)
            EXPECT_THROW(c.run(g), std::exception);
        else
            EXPECT_NO_THROW(c.run(g));
        // This loop passes on an empty list, so the check on seen further down is needed to prove
        // that the cursor was looked at during an export.
        for (TCursor during : g.seen) EXPECT_EQ(during, crHourGlass);
        EXPECT_EQ(TZurIrovodUdav::ScreenCursor(), crDrag);
        // The two folder cases are left out because they may raise before any notification. The
        // row case raises from a notification, so it must have recorded at least one cursor.
        if (!c.raises || c.failOnRow) EXPECT_FALSE(g.seen.empty()) << "the export ran";
    }
    EXPECT_EQ(readAll(path(dir, "old.txt")), QByteArray("first\r\nabc abcde \r\n  7  mid  \r\n"));
    // An export that raises on a row leaves no partly written file under the target name.
    EXPECT_FALSE(QFileInfo::exists(path(dir, "r.txt")));
}

// --- Fixed width --------------------------------------------------------------------------------------------

TEST(FixedWidth, SaveFillsMissingWidthsAndCutsTexts)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(2);
    g.SetRowCount(2);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetCells(0, 0, "abcd");
    g.SetCells(1, 0, "x");
    g.SetCells(0, 1, "a\r\nb");
    // The list starts empty and is also an output: the save adds the widths that are missing, each
    // the longest text of the column plus one. Column 0 gets 4 + 1 and column 1 gets 1 + 1.
    TIntList widths(0, 0);
    g.SaveToFixed(path(dir, "f.txt"), widths);
    EXPECT_EQ(widths.Count(), 2);
    EXPECT_EQ(widths[0], 5);
    EXPECT_EQ(widths[1], 2);
    EXPECT_EQ(readAll(path(dir, "f.txt")), QByteArray("abcd x \r\na      \r\n")) << "one line per row";
    // Widths that are given are kept and longer texts are cut to them: "abcd" becomes "ab" and
    // runs straight into the next field, since no separating blank is added to a given width.
    TIntList cut(0, 0);
    cut.Add(2);
    cut.Add(3);
    g.SaveToFixed(path(dir, "f.txt"), cut);
    EXPECT_EQ(readAll(path(dir, "f.txt")), QByteArray("abx  \r\na    \r\n"));
}

// A width that ends inside a character of two UTF-16 units (an emoji) used to write half of it, which no
// encoding holds; the field now ends before it and is padded.
TEST(FixedWidth, ACutNeverSplitsACharacter)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    oneCell(g, QString::fromUtf8("😀x"));
    const QByteArray bom("\xEF\xBB\xBF");
    struct Case {
        int width;
        QByteArray bytes;
    };
    // The emoji takes two UTF-16 units. Width 1 cannot hold it and leaves a blank, width 2 fits it
    // exactly, and width 3 takes the "x" as well. The first file has no byte order mark because
    // the encoding follows the text written, not the text in the cell.
    for (const Case& c : {Case{1, " \r\n"}, Case{2, bom + "😀\r\n"}, Case{3, bom + "😀x\r\n"}}) {
        SCOPED_TRACE(c.width);
        TIntList widths(0, 0);
        widths.Add(c.width);
        g.SaveToFixed(path(dir, "e.txt"), widths);
        EXPECT_EQ(readAll(path(dir, "e.txt")), c.bytes);
    }
}

TEST(FixedWidth, LoadSortsPositionsAndReadsTheFields)
{
    QTemporaryDir dir;
    // The three lines end in CR LF, in a lone LF and in nothing, and the reader has to accept each
    // of them as a line.
    writeAll(path(dir, "l.txt"), "ab cd ignored\r\n1234\nxy");
    struct Case {
        int maxRows;
        bool trim;
        QString cells;
    };
    // Sorted, the positions are 1, 3 and 5, which gives the fields 1 to 2 and 3 to 4; text from
    // position 5 on is not read. " c" keeps its blank unless trimming is on. A limit of 2 stops
    // after "1234", and a limit of 0 still reads the first line. Cells outside the fields and
    // lines read, such as "stale" and "beyond", keep their text.
    const Case cases[] = {
        {-1, false, "size 3 x 6\n0,0=ab\n1,0= c\n2,0=stale\n0,1=12\n1,1=34\n0,2=xy\n1,5=beyond"},
        {2, true, "size 3 x 6\n0,0=ab\n1,0=c\n2,0=stale\n0,1=12\n1,1=34\n1,5=beyond"},
        {0, false, "size 3 x 6\n0,0=ab\n1,0= c\n2,0=stale\n1,5=beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxRows);
        TZurIrovodUdav g;
        g.SetRowCount(6);
        g.SetCells(2, 0, "stale");
        g.SetCells(1, 5, "beyond");
        // The positions are added out of order on purpose. The load sorts the caller's own list,
        // as the checks on pos after it show.
        TIntList pos(0, 0);
        pos.Add(5);
        pos.Add(1);
        pos.Add(3);
        g.LoadFromFixed(path(dir, "l.txt"), pos, c.trim, c.maxRows);
        EXPECT_EQ(pos[0], 1);
        EXPECT_EQ(pos[2], 5);
        EXPECT_EQ(cellsOf(g), c.cells);
    }
}

// One position reads no field, but the grid still takes the file's lines and its column count; the
// file is read in the ANSI code page unless a byte order mark says otherwise.
TEST(FixedWidth, OnePositionSizesTheGridAndFilesWithoutAMarkAreAnsi)
{
    QTemporaryDir dir;
    writeAll(path(dir, "l.txt"), "ab\r\ncd\r\nef\r\ngh");
    TZurIrovodUdav g;
    g.SetRowCount(2);
    g.SetColCount(5);
    g.SetCells(0, 1, "kept");
    TIntList one(0, 0);
    one.Add(3);
    g.LoadFromFixed(path(dir, "l.txt"), one, true, -1);
    EXPECT_EQ(cellsOf(g), "size 1 x 4\n0,1=kept");

    struct Case {
        const char* name;
        QByteArray bytes;
        QString cell;
    };
    // The bytes C3 AB are one letter in UTF-8 but two characters in Windows-1252, so the first and
    // last cases differ only by the mark and must give different cells.
    const Case cases[] = {
        {"UTF-8 bytes without a mark", "Zo\xC3\xAB", QString::fromUtf8("ZoÃ«")},
        {"Windows-1252", "Zo\xEB", QString::fromUtf8("Zoë")},
        {"UTF-8 with a mark", "\xEF\xBB\xBFZo\xC3\xAB", QString::fromUtf8("Zoë")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path(dir, "e.txt"), c.bytes);
        TZurIrovodUdav in;
        TIntList pos(0, 0);
        pos.Add(1);
        // The end position lies well past the text, so the field is shorter than its width and
        // simply ends with the line.
        pos.Add(20);
        in.LoadFromFixed(path(dir, "e.txt"), pos, true, -1);
        EXPECT_EQ(in.Cells(0, 0), c.cell);
    }
}

// No position reads no field, and the grid takes FixedCols - 1 columns and the lines read as rows.
TEST(FixedWidth, AnEmptyPositionsListLeavesOneColumnLessThanTheFixedOnesAndTakesTheLines)
{
    QTemporaryDir dir;
    writeAll(path(dir, "l.txt"), "ab\r\ncd\r\nef\r\ngh");
    struct Case {
        int fixedCols;
        int maxRows;
        QString cells;
    };
    // The column count is FixedCols plus the number of positions minus 1, so with no positions 1,
    // 2 and 3 fixed columns leave 0, 1 and 2. The two rows grow to 4 when all lines are read, but
    // do not shrink when the limit reads fewer.
    const Case cases[] = {
        {1, -1, "size 0 x 4"},
        {2, -1, "size 1 x 4\n0,1=kept"},
        {2, 2, "size 1 x 2\n0,1=kept"},
        {3, 0, "size 2 x 2\n0,1=kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.toStdString());
        TZurIrovodUdav g;
        g.SetRowCount(2);
        g.SetColCount(5);
        g.SetFixedCols(c.fixedCols);
        g.SetCells(0, 1, "kept");
        int changed = 0;
        // The handler is attached after the cells are set up, so it counts just what the load
        // reports: one change, even though no field is read.
        g.OnCellsChanged = [&](TObject*, const TGridRect&) { ++changed; };
        TIntList none(0, 0);
        g.LoadFromFixed(path(dir, "l.txt"), none, true, c.maxRows);
        EXPECT_EQ(none.Count(), 0);
        EXPECT_EQ(cellsOf(g), c.cells);
        EXPECT_EQ(changed, 1);
    }
}

// Without fixed columns the positions alone give the columns: n positions read n - 1 fields into columns
// 0 to n - 2, one position leaves no column. No position at all makes the count -1, which the grid refuses
// as it refuses any count below 0 ("Grid size out of range"): the grid keeps its size and cells.
TEST(FixedWidth, WithoutFixedColumnsThePositionsAloneGiveTheColumns)
{
    QTemporaryDir dir;
    writeAll(path(dir, "l.txt"), "ab cd ignored\r\n1234\nxy");
    struct Case {
        std::vector<int> positions;
        QString cells;
    };
    // The lists are unsorted here too. Positions 5, 1 and 3 give two fields, 3 and 1 give the
    // single field 1 to 2, and 4 alone gives none, yet the grid still takes the three lines as
    // rows.
    const Case cases[] = {
        {{5, 1, 3}, "size 2 x 3\n0,0=ab\n1,0=c\n0,1=12\n1,1=34\n0,2=xy"},
        {{3, 1}, "size 1 x 3\n0,0=ab\n0,1=12\n0,2=xy"},
        {{4}, "size 0 x 3"},
    };
    auto grid = [](TZurIrovodUdav& g) {
        g.SetColCount(3);
        g.SetRowCount(2);
        g.SetFixedRows(0);
        g.SetFixedCols(0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.toStdString());
        TZurIrovodUdav g;
        grid(g);
        TIntList pos(0, 0);
        for (int p : c.positions) pos.Add(p);
        g.LoadFromFixed(path(dir, "l.txt"), pos, true, -1);
        EXPECT_EQ(cellsOf(g), c.cells);
    }

    TZurIrovodUdav g;
    grid(g);
    g.SetCells(1, 1, "kept");
    TIntList none(0, 0);
    try {
        g.LoadFromFixed(path(dir, "l.txt"), none, true, -1);
        ADD_FAILURE() << "a column count of -1 was taken";
    } catch (const EStringGridError& e) {
        EXPECT_STREQ(e.what(), "Grid size out of range");
    }
    // The refused count must leave the rows alone as well: they stay at 2 although the file has
    // three lines.
    EXPECT_EQ(cellsOf(g), "size 3 x 2\n1,1=kept");
}

// While hidden columns are written, ColCount counts them; afterwards it is what it was, also after an error.
class ColCountSeenGrid : public TZurIrovodUdav {
public:
    std::vector<int> seen;
    bool failOnRow = false;
    void ExportNotification(TGridExportState State, int) override
    {
        // ColCount is read at each notification, before the possible exception, so the failing
        // runs also show the raised count.
        seen.push_back(ColCount());
        if (failOnRow && State == esExportNextRow) throw std::runtime_error("stopped");
    }
};

TEST(PlainTextExports, HiddenColumnsRaiseColCountWhileTheyAreWritten)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool fixed;
        bool fail;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"aligned", false, false, "a bb c \r\n"},
        {"fixed", true, false, "a bb c \r\n"},
        {"aligned, a row raises", false, true, ""},
        {"fixed, a row raises", true, true, ""},
    };
    // Both exporters run through the same steps, each once to the end and once with an exception
    // on a row, because the column count has to be put back on either way out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColCountSeenGrid g;
        g.SetColCount(3);
        g.SetRowCount(1);
        g.SetFixedRows(0);
        g.SetFixedCols(0);
        g.SetCells(0, 0, "a");
        g.SetCells(1, 0, "bb");
        g.SetCells(2, 0, "c");
        g.HideColumn(1);
        g.SetSaveHiddenCells(true);
        g.failOnRow = c.fail;
        // Taken after the column is hidden, so it describes the state the export must return to.
        // Cell 1,0 is added to show that column 1 reads the same text afterwards.
        const QString before = cellsOf(g) + "|" + g.Cells(1, 0);
        const QString f = path(dir, c.name);
        TIntList widths(0, 0);
        auto run = [&] {
            if (c.fixed)
                g.SaveToFixed(f, widths);
            else
                g.SaveToASCII(f, false);
        };
        if (c.fail)
            EXPECT_THROW(run(), std::runtime_error);
        else
            run();
        // The loop below would pass on an empty list, so the test stops here if no notification
        // came.
        ASSERT_FALSE(g.seen.empty());
        for (int during : g.seen) EXPECT_EQ(during, 3);
        EXPECT_EQ(g.ColCount(), 2);
        EXPECT_EQ(cellsOf(g) + "|" + g.Cells(1, 0), before) << "the grid is as it was";
        if (!c.fail) EXPECT_EQ(readAll(f), c.bytes);
    }
}

TEST(FixedWidth, RoundTripOfTextsThatFit)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    const char* t[3][3] = {{"id", "name", "city"}, {"1", "Zoë", "Köln"}, {"22", "", "x"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) g.SetCells(c, r, QString::fromUtf8(t[r][c]));
    TIntList widths(0, 0);
    g.SaveToFixed(path(dir, "r.txt"), widths);
    TIntList pos(0, 0);
    int at = 1;
    pos.Add(at);
    // Positions count from 1 and each is the previous one plus a width. The widths 3, 5 and 5 give
    // 1, 4, 9 and 14: one position more than there are fields, since the last one marks where the
    // final field ends.
    for (int i = 0; i < widths.Count(); ++i) pos.Add(at += widths[i]);
    TZurIrovodUdav in;
    in.SetFixedCols(0);
    in.SetFixedRows(0);
    // The reading grid starts with fewer rows than the file has lines, so the load has to add
    // them. Trimming is on because the padding blanks would otherwise come back as part of the
    // texts.
    in.SetRowCount(1);
    in.LoadFromFixed(path(dir, "r.txt"), pos, true, -1);
    EXPECT_EQ(cellsOf(in), cellsOf(g));
}

// LibreOffice Calc's fixed-width import, given the columns where the widths put them, finds every text in
// its cell (Calc drops the blanks that pad a field). Widths count characters, also beyond Latin-1.
TEST(FixedWidth, LibreOfficeCalcReadsTheExportIntoTheRightCells)
{
    QTemporaryDir dir;
    TZurIrovodUdav g;
    g.SetColCount(3);
    g.SetRowCount(4);
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    const char* t[4][3] = {{"id", "name", "city"}, {"1", "Zoë", "北京"}, {"22", "", "a,b \"q\""}, {"333", "x y", "Köln"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g.SetCells(c, r, QString::fromUtf8(t[r][c]));
    TIntList widths(0, 0);
    g.SaveToFixed(path(dir, "f.txt"), widths);
    ASSERT_TRUE(readAll(path(dir, "f.txt")).startsWith("\xEF\xBB\xBF")) << "UTF-8: not every text fits 1252";
    // These starts count from 0, unlike the positions LoadFromFixed takes, and the last width is
    // not used because the last field runs to the end of the line. The widths 4, 5 and 8 give 0, 4
    // and 9.
    QList<int> starts{0};
    for (int i = 0; i + 1 < widths.Count(); ++i) starts << starts.back() + widths[i];
    const QList<QStringList> calc = outside::libreOfficeFixed(path(dir, "f.txt"), starts);
    ASSERT_EQ(calc.size(), 4);
    // value(c) gives an empty string when a row has fewer fields than asked for, so a missing
    // field compares equal to an empty cell.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(calc[r].value(c), g.Cells(c, r)) << c << "," << r;
}

// Fixed-width files other programs wrote (Python's string formatting, in Windows-1252 and in UTF-8 with a
// byte order mark), with the positions of their fields, and the cells expected.
TEST(FixedWidth, GoldenInputFolders)
{
    gridfilestest::expectGoldenCases(QStringLiteral("fixed"), 2, [](const QDir& c) {
        TIntList pos(0, 0);
        // simplified() turns line breaks and runs of blanks into single blanks, so the numbers may
        // be laid out freely in the file and the split gives no empty parts between them.
        for (const QByteArray& p : readAll(c.filePath(QStringLiteral("positions.txt"))).simplified().split(' '))
            pos.Add(p.toInt());
        TZurIrovodUdav g;
        g.LoadFromFixed(c.filePath(QStringLiteral("input.txt")), pos, true, -1);
        return cellsOf(g);
    });
}

TEST(FixedWidth, MissingSpecialAndUnwritableFiles)
{
    QTemporaryDir dir;
    testsupport::MakeFifo(path(dir, "fifo"));
    TZurIrovodUdav g;
    g.SetCells(1, 1, "kept");
    const QString before = cellsOf(g);
    TIntList pos(0, 0);
    pos.Add(1);
    pos.Add(3);
    // The names are a missing file, a folder, a pipe nobody writes to and a device that never
    // ends. Opening the pipe or reading the device to its end could hang, so each load runs under
    // a check that it returns.
    for (const QString& f : {path(dir, "none.txt"), dir.path(), path(dir, "fifo"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({path(dir, "fifo")}, [&] {
            try {
                g.LoadFromFixed(f, pos, true, -1);
                ADD_FAILURE() << "no exception";
            } catch (const EAdvGridError& e) {
                // Each of the four gives the same message with the full path, whatever the reason
                // the file cannot be loaded.
                EXPECT_EQ(QString::fromUtf8(e.what()), "File " + f + " not found");
            }
        }));
        // The failure must come before the grid is resized or written to, so its size and cells
        // are compared with the state before the load.
        EXPECT_EQ(cellsOf(g), before);
    }
    // A folder already holds the target name, so the save cannot write its file and must raise the
    // grid's own exception type.
    QDir(dir.path()).mkdir("taken.txt");
    EXPECT_THROW(g.SaveToFixed(path(dir, "taken.txt"), pos), EAdvGridError);
}

}  // namespace
