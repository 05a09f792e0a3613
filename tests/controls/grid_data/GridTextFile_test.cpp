// The grid text file and stream: golden files, exact round trips of every kind of text, refused files that
// leave the grid as it was, lines that are skipped instead of overwriting cells, the cleared load range,
// progress with the event loop running between lines, and AssignCells through the stream.
#include "controls/grid/AdvGrid.h"

#include "controls/grid/GridTestSupport.h"
#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/GridTextFile.h"
#include "platform/Streams.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using gridfilestest::cellsOf;
using gridfilestest::expectGolden;
using gridfilestest::widthsOf;

namespace {

QString path(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromLatin1(name));
}

// Gives the raw two-byte units in the machine's byte order, without a byte-order mark or
// terminator, as the stream tests feed them to LoadFromStream. The byte array copies the data, so
// s may be a temporary.
QByteArray utf16(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// --- Golden files -------------------------------------------------------------------------------------------

struct GoldenCase {
    // Names both the case and its directory under the gridtext fixtures.
    const char* folder;
    // Handed to SaveToFile as its second argument. Loading takes no such flag and has to tell the
    // encoding from the file.
    bool unicode;
    // Sizes and fills an empty grid that already has multiline cells switched on.
    std::function<void(TZurIrovodUdav&)> fill;
};

// The list is built once, on first use. Its last case saves Greek text with unicode off and still
// expects every character back.
const std::vector<GoldenCase>& goldenCases()
{
    static const std::vector<GoldenCase> cases = {
        {"ansi", false,
         [](TZurIrovodUdav& g) {
             g.SetColCount(3);
             g.SetRowCount(3);
             g.SetColWidths(1, 90);
             g.SetCells(0, 0, "Name");
             // A cell line is column, row, text, so a comma inside the text must survive: only the
             // first two commas separate.
             g.SetCells(1, 0, "Ort, Land");
             g.SetCells(1, 1, QString::fromUtf8("Müller € 5"));
             g.SetCells(2, 2, "last");
         }},
        {"unicode", true,
         [](TZurIrovodUdav& g) {
             g.SetColCount(2);
             g.SetRowCount(2);
             g.SetCells(0, 1, QString::fromUtf8("日本語 Ωμέγα"));
             g.SetCells(1, 1, "a\r\nb");
         }},
        {"linebreaks", false,
         [](TZurIrovodUdav& g) {
             g.SetColCount(2);
             g.SetRowCount(4);
             g.SetCells(0, 0, "crlf\r\npair");
             g.SetCells(1, 0, "lf\nonly");
             g.SetCells(0, 1, "lone\rcr");
             g.SetCells(1, 1, "tab\tand\r\nbreak");
             // A real backslash next to a line feed, which the encoding itself writes as a
             // backslash and n; the two must stay apart when read back.
             g.SetCells(0, 2, "back\\slash\nline");
             // Character 27 also opens the encoded form of texts with a lone line break, so a text
             // that really begins with it must not be taken for one.
             g.SetCells(1, 3, QString(QChar(27)) + "esc first");
         }},
        {"utf8_fallback", false,
         [](TZurIrovodUdav& g) {
             g.SetColCount(2);
             g.SetRowCount(2);
             g.SetCells(1, 1, QString::fromUtf8("Ελλάδα"));
         }},
    };
    return cases;
}

TEST(GridTextFile, EachGoldenFileIsWhatTheGridSavesAndLoadsBackToTheSameGrid)
{
    QTemporaryDir dir;
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.folder);
        TZurIrovodUdav src;
        // Needed on the loading grid below as well, because a grid without multiline cells keeps
        // only the first line of each text.
        src.SetMultilineCells(true);
        c.fill(src);
        const QString file = path(dir, "grid.txt");
        src.SaveToFile(file, c.unicode);
        expectGolden(QStringLiteral("gridtext/%1/grid.txt").arg(QLatin1String(c.folder)), testsupport::ReadAll(file));

        TZurIrovodUdav dst;
        dst.SetMultilineCells(true);
        // Loads the stored fixture and not the file just saved, so a matching mistake in writing
        // and reading cannot cancel itself out.
        dst.LoadFromFile(testsupport::Fixture(QStringLiteral("gridtext/%1/grid.txt").arg(QLatin1String(c.folder))));
        EXPECT_EQ(cellsOf(dst), cellsOf(src));
        EXPECT_EQ(widthsOf(dst), widthsOf(src));
    }
}

TEST(GridTextFile, AnOlderFileReadsItsLineBreakFormAndItsLenientNumbers)
{
    // Written by an older version: CR as 9 and LF as 8, hexadecimal and padded numbers.
    TZurIrovodUdav g;
    g.SetMultilineCells(true);
    g.LoadFromFile(testsupport::Fixture(QStringLiteral("gridtext/older/grid.txt")));
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 4);
    // The two control characters in the file become an ordinary CR LF pair in the cell.
    EXPECT_EQ(g.Cells(1, 1), "two\r\nlines");
    EXPECT_EQ(g.Cells(2, 3), "hex row");
    EXPECT_EQ(g.Cells(0, 2), "padded");
    EXPECT_EQ(g.ColWidths(2), 33);
}

// --- Exact round trips --------------------------------------------------------------------------------------

const QStringList& awkwardTexts()
{
    // Texts chosen to collide with the file format: the tab and backspace characters that stand
    // for CR and LF, the escape character, a literal backslash and n, commas, a leading byte-order
    // mark, and a character outside the 16-bit range. A change to the encoding should add its own
    // marker characters here.
    static const QStringList texts = {
        "plain",
        "a\r\nb",
        "only\nLF",
        "only\rCR",
        "\r\n",
        "tab\tthen\r\nbreak",
        QString("nul") + QChar(0) + "\r\nx",
        QString("one") + QChar(1) + "\r\nx",
        QString("bs") + QChar(8) + "alone",
        QString(QChar(27)) + "esc",
        "back\\n not a break\r\n",
        "\\",
        " , commas, , ",
        QString::fromUtf8("Grüße € ✓ 𝄞"),
        QString(QChar(0xFEFF)) + QString::fromUtf8("é begins with a byte-order mark"),
    };
    return texts;
}

TEST(GridTextFile, EveryTextComesBackExactlyThroughBothFileEncodingsAndTheStream)
{
    QTemporaryDir dir;
    // Mode 0 is a file saved with unicode off, mode 1 a file with unicode on, mode 2 the stream.
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        TZurIrovodUdav src;
        src.SetMultilineCells(true);
        src.SetColCount(2);
        src.SetRowCount(static_cast<int>(awkwardTexts().size()));
        // One text per row in alternating columns: text 0 goes to (0, 0), text 1 to (1, 1), text 2
        // to (0, 2).
        for (int i = 0; i < awkwardTexts().size(); ++i) src.SetCells(i % 2, i, awkwardTexts()[i]);
        TZurIrovodUdav dst;
        dst.SetMultilineCells(true);
        if (mode < 2) {
            src.SaveToFile(path(dir, "t.txt"), mode == 1);
            dst.LoadFromFile(path(dir, "t.txt"));
        } else {
            platform::TMemoryStream s;
            src.SaveToStream(s);
            // Saving leaves the position behind the written data, and loading starts at the
            // current position, so the stream has to be rewound.
            s.SetPosition(0);
            dst.LoadFromStream(s);
        }
        for (int i = 0; i < awkwardTexts().size(); ++i) EXPECT_EQ(dst.Cells(i % 2, i), awkwardTexts()[i]) << i;
    }
}

TEST(GridTextFile, WithoutMultilineCellsOnlyTheFirstLineIsLoaded)
{
    // Each of the three kinds of line break has to end the first line, not just the CR LF pair.
    for (const QString& text : {QString("a\r\nb"), QString("a\nb"), QString("a\rb")}) {
        TZurIrovodUdav src;
        src.SetCells(1, 1, text);
        platform::TMemoryStream s;
        src.SaveToStream(s);
        s.SetPosition(0);
        TZurIrovodUdav dst;
        dst.LoadFromStream(s);
        EXPECT_EQ(dst.Cells(1, 1), "a");
    }
}

TEST(GridTextFile, SeventyThousandRowsRoundTripThroughTheFileAndTheStream)
{
    QTemporaryDir dir;
    TZurIrovodUdav src;
    src.SetColCount(3);
    // More rows than a 16-bit number can count (65,535), so a narrowed row index anywhere on the
    // way would misplace cells.
    src.SetRowCount(70'010);
    // Every seventh row gets its own number, with the column moving along: row 0 in column 0, row
    // 7 in column 1, row 14 in column 2. A shifted row or column therefore shows in the
    // comparison.
    for (int r = 0; r < src.RowCount(); r += 7) src.SetCells(r % 3, r, QString::number(r));
    // The very last row, which the loop misses because it ends at 70,007.
    src.SetCells(2, 70'009, "last");
    src.SaveToFile(path(dir, "big.txt"), false);
    TZurIrovodUdav viaFile;
    viaFile.LoadFromFile(path(dir, "big.txt"));
    EXPECT_EQ(cellsOf(viaFile), cellsOf(src));

    TZurIrovodUdav viaStream;
    viaStream.AssignCells(&src);
    EXPECT_EQ(cellsOf(viaStream), cellsOf(src));
}

TEST(GridTextFile, FixedCellsLeftOutOfTheFileKeepTheirPlaceOnLoading)
{
    QTemporaryDir dir;
    TZurIrovodUdav src;
    src.SetSaveFixedCells(false);
    src.SetCells(0, 0, "header");
    src.SetCells(1, 1, "first");
    src.SetCells(4, 4, "last");
    src.SaveToFile(path(dir, "f.txt"), false);
    // The grid starts at 5 by 10 with one fixed column and one fixed row; without those the size
    // line says 4 columns and 9 rows.
    EXPECT_TRUE(testsupport::ReadAll(path(dir, "f.txt")).startsWith("4,9\r\n"));

    TZurIrovodUdav dst;
    dst.SetSaveFixedCells(false);
    // Fewer rows than the file needs, so the load has to grow the grid: 9 rows from the file plus
    // its own fixed row give 10.
    dst.SetRowCount(3);
    dst.SetCells(0, 0, "own header");
    dst.LoadFromFile(path(dir, "f.txt"));
    EXPECT_EQ(dst.ColCount(), 5);
    EXPECT_EQ(dst.RowCount(), 10);
    EXPECT_EQ(dst.Cells(1, 1), "first");
    EXPECT_EQ(dst.Cells(4, 4), "last");
    // The fixed cells lie outside the load range, so the load neither empties nor fills them.
    EXPECT_EQ(dst.Cells(0, 0), "own header");
}

// --- Refused files ------------------------------------------------------------------------------------------

TEST(GridTextFile, ASizeLineWithoutAUsableSizeIsRefusedAndTheGridStaysAsItWas)
{
    QTemporaryDir dir;
    const std::vector<QByteArray> bad = {
        "0,5\r\n0,0,x\r\n",         // no columns
        "3\r\n0,0,x\r\n",           // no rows
        "abc,def\r\n",              // no numbers
        "5,99999999999\r\n",        // more rows than any grid holds
        "2000000,5\r\n0,0,x\r\n",   // more columns than any grid holds
    };
    for (const QByteArray& bytes : bad) {
        SCOPED_TRACE(bytes.toStdString());
        testsupport::WriteAll(path(dir, "bad.txt"), bytes);
        TZurIrovodUdav g;
        // The cell and the width are there to be lost: a load that resized or emptied the grid
        // before checking the size line would change one of them.
        g.SetCells(1, 1, "kept");
        g.SetColWidths(2, 77);
        const QString before = cellsOf(g);
        // The message ends with the full path of the refused file.
        EXPECT_EQ(errorOf([&] { g.LoadFromFile(path(dir, "bad.txt")); }),
                  ("File contains no data or corrupt file " + path(dir, "bad.txt")).toStdString());
        EXPECT_EQ(cellsOf(g), before);
        EXPECT_EQ(g.ColWidths(2), 77);
    }
}

// A file without a size line sets no size: an empty one changes nothing, and one whose first line is blank
// loads its cells into the grid as it is.
TEST(GridTextFile, AFileWithoutASizeLineKeepsTheGridsSize)
{
    QTemporaryDir dir;
    // A file that holds nothing but a byte-order mark has to count as empty, just like one of zero
    // bytes.
    const struct {
        const char* what;
        QByteArray bytes;
    } empty[] = {{"empty", ""}, {"UTF-8 mark only", "\xEF\xBB\xBF"}, {"UTF-16 mark only", "\xFF\xFE"}};
    for (const auto& c : empty) {
        SCOPED_TRACE(c.what);
        testsupport::WriteAll(path(dir, "empty.txt"), c.bytes);
        TZurIrovodUdav g;
        g.SetColCount(4);
        g.SetRowCount(3);
        g.SetCells(1, 1, "kept");
        g.SetColWidths(2, 77);
        const QString before = cellsOf(g);
        // errorOf gives this text when the call raised nothing.
        EXPECT_EQ(errorOf([&] { g.LoadFromFile(path(dir, "empty.txt")); }), "no error");
        EXPECT_EQ(cellsOf(g), before);
        EXPECT_EQ(g.ColWidths(2), 77);
    }

    // The blank first line takes the place of the size line. Width and cell lines for column 9
    // fall outside the 4 columns and are passed over.
    testsupport::WriteAll(path(dir, "blank.txt"), "\r\ncw 2,50\r\ncw 9,60\r\n0,0,x\r\n3,2,a\r\n9,1,outside\r\n");
    TZurIrovodUdav g;
    g.SetColCount(4);
    g.SetRowCount(3);
    g.SetCells(1, 1, "kept");
    g.SetCells(0, 0, "old");
    EXPECT_EQ(errorOf([&] { g.LoadFromFile(path(dir, "blank.txt")); }), "no error");
    // (0, 0) is replaced by the file, but (1, 1) survives: without a size line the load does not
    // empty the cells first, unlike a load that sets a size.
    EXPECT_EQ(cellsOf(g), "size 4 x 3\n0,0=x\n1,1=kept\n3,2=a");
    EXPECT_EQ(g.ColWidths(2), 50);
}

TEST(GridTextFile, AMissingFileRaisesTheFileOpenError)
{
    TZurIrovodUdav g;
    g.SetCells(1, 1, "kept");
    EXPECT_NE(errorOf([&] { g.LoadFromFile("/nonexistent/grid.txt"); }).find("Cannot open file"), std::string::npos);
    EXPECT_EQ(g.Cells(1, 1), "kept");
}

TEST(GridTextFile, AFailedSaveLeavesThePreviousFile)
{
    testsupport::FullDisk disk(testsupport::FullDisk::FileSizeLimit);
    // Where the environment cannot provide a full disk the test is skipped, since it would prove
    // nothing.
    if (!disk.Available()) GTEST_SKIP() << disk.Why().toStdString();
    // The old file has to exist before the disk fills up, and it must not be cut short by a save
    // that then fails.
    disk.Put("g.txt", "old");
    TZurIrovodUdav g;
    g.SetCells(0, 0, "new");
    disk.Fill();
    EXPECT_NE(errorOf([&] { g.SaveToFile(disk.FilePath("g.txt"), false); }).find("Cannot create file"), std::string::npos);
    // Space is given back before the file is read for the comparison.
    disk.Free();
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath("g.txt")), "old");
}

// --- Lines that are skipped ---------------------------------------------------------------------------------

TEST(GridTextFile, MalformedAndOutOfRangeLinesAreSkippedNeverStoredElsewhere)
{
    QTemporaryDir dir;
    // The good line comes last, so it arrives only if reading goes on after every bad line. A line
    // with no readable position must not fall back to column 0 or row 0.
    testsupport::WriteAll(path(dir, "g.txt"),
                          "3,3\r\n"
                          "cw 7,50\r\n"      // a width outside the grid
                          "cw -1,50\r\n"
                          "-3,1,negative column\r\n"
                          "1,-2,negative row\r\n"
                          "3,0,beyond the columns\r\n"
                          "0,3,beyond the rows\r\n"
                          "\r\n"                     // blank line
                          "no commas at all\r\n"     // would land in (0, 0)
                          "1,only one comma\r\n"
                          ",1,empty column\r\n"
                          "2,2,kept\r\n");
    TZurIrovodUdav g;
    g.LoadFromFile(path(dir, "g.txt"));
    // cellsOf lists the size and every cell that has text, so a skipped line stored in some other
    // cell would appear here too.
    EXPECT_EQ(cellsOf(g), "size 3 x 3\n2,2=kept");
}

TEST(GridTextFile, AWidthLineForAColumnOfTheGridSetsAnyWidth)
{
    QTemporaryDir dir;
    testsupport::WriteAll(path(dir, "w.txt"), "3,2\r\ncw 0,70000\r\ncw 1,-5\r\ncw 3,50\r\n");
    TZurIrovodUdav g;
    g.LoadFromFile(path(dir, "w.txt"));
    // A width above the 16-bit range is kept, a negative one becomes 0, and column 2 keeps the
    // default because the line for column 3 lies outside the grid.
    EXPECT_EQ(widthsOf(g), QStringLiteral("70000,0,%1").arg(g.DefaultColWidth()));
}

// Hidden columns come after the displayed ones: in the file, and when a file or stream is loaded into a
// grid that hides a column.
TEST(GridTextFile, HiddenColumnsFollowTheDisplayedOnes)
{
    QTemporaryDir dir;
    TZurIrovodUdav src;
    src.SetColCount(4);
    src.SetRowCount(2);
    // An unusual width makes the move visible: storage column 3 is written as file column 2 once
    // column 2 is hidden.
    src.SetColWidths(3, 44);
    src.SetCells(1, 1, "a");
    src.SetCells(2, 1, "hidden");
    src.SetCells(3, 1, "b");
    src.HideColumn(2);
    src.SetSaveHiddenCells(true);
    src.SaveToFile(path(dir, "h.txt"), false);
    // The file numbers columns by their displayed order with the hidden one at the end: a stays 1,
    // b moves from 3 to 2, and the hidden text becomes 3 although it is stored in column 2.
    EXPECT_EQ(testsupport::ReadAll(path(dir, "h.txt")),
              QStringLiteral("4,2\r\ncw 0,%1\r\ncw 1,%1\r\ncw 2,44\r\ncw 3,%1\r\n1,1,a\r\n2,1,b\r\n3,1,hidden\r\n")
                  .arg(src.DefaultColWidth())
                  .toLatin1());

    src.SetSaveHiddenCells(false);
    src.SaveToFile(path(dir, "shown.txt"), false);
    // With hidden cells left out, b still has the displayed number 2 and no line follows it.
    EXPECT_TRUE(testsupport::ReadAll(path(dir, "shown.txt")).endsWith("1,1,a\r\n2,1,b\r\n"));

    // Into a grid hiding its column 1: displayed column 1 is storage column 2.
    testsupport::WriteAll(path(dir, "in.txt"), "3,2\r\n0,0,x\r\n1,0,y\r\n2,0,z\r\n");
    TZurIrovodUdav dst;
    dst.SetColCount(4);
    dst.SetRowCount(2);
    dst.HideColumn(1);
    dst.LoadFromFile(path(dir, "in.txt"));
    // The size counts the displayed columns, while cells are listed by storage column. File
    // columns 0, 1 and 2 therefore land in 0, 2 and 3, and the hidden column 1 stays empty.
    EXPECT_EQ(cellsOf(dst), "size 3 x 2\n0,0=x\n2,0=y\n3,0=z");

    // With three displayed columns, 0 to 2, file column 3 is the first one past them and so means
    // the hidden column, storage column 1.
    platform::TMemoryStream s(utf16("3,2\r\n1,0,y\r\n3,0,in the hidden one\r\n"));
    TZurIrovodUdav viaStream;
    viaStream.SetColCount(4);
    viaStream.SetRowCount(2);
    viaStream.HideColumn(1);
    viaStream.LoadFromStream(s);
    EXPECT_EQ(cellsOf(viaStream), "size 3 x 2\n1,0=in the hidden one\n2,0=y");
}

TEST(GridTextFile, LoadingEmptiesCellsTheFileDoesNotHold)
{
    QTemporaryDir dir;
    TZurIrovodUdav src;
    src.SetCells(1, 1, "new");
    src.SaveToFile(path(dir, "g.txt"), false);
    TZurIrovodUdav dst;
    dst.SetCells(1, 1, "old");
    // Not mentioned in the file, whose size line makes the load start from emptied cells; without
    // the emptying this text would remain.
    dst.SetCells(3, 4, "stale");
    dst.LoadFromFile(path(dir, "g.txt"));
    EXPECT_EQ(dst.Cells(1, 1), "new");
    EXPECT_EQ(dst.Cells(3, 4), "");
}

// --- Progress -----------------------------------------------------------------------------------------------

TEST(GridTextFile, ProgressIsReportedAndTheEventLoopRunsDuringALoad)
{
    QTemporaryDir dir;
    TZurIrovodUdav src;
    // With 201 rows the progress is row * 100 / 200, half a percent per row, so the percentage
    // runs from 0 to 100 in steps small enough to reach every whole number.
    src.SetRowCount(201);
    for (int r = 0; r < 201; ++r) src.SetCells(0, r, "x");
    std::vector<int> saved;
    src.OnFileProgress = [&](TObject*, std::int16_t p) { saved.push_back(p); };
    src.SaveToFile(path(dir, "g.txt"), false);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front(), 0);
    EXPECT_EQ(saved.back(), 100);

    TZurIrovodUdav dst;
    std::vector<int> loaded;
    bool timerRan = false;
    bool ranBeforeTheEnd = false;
    // A zero timer fires only when events are processed, so it can run before the load returns
    // only if the load processes them itself.
    QTimer::singleShot(0, [&] { timerRan = true; });
    dst.OnFileProgress = [&](TObject*, std::int16_t p) {
        loaded.push_back(p);
        // Notes at the 100 percent report whether the timer has already run; looking after the
        // load could not tell the two cases apart.
        if (p == 100) ranBeforeTheEnd = timerRan;
    };
    dst.LoadFromFile(path(dir, "g.txt"));
    // 201 cell lines give 101 reports, one for each value from 0 to 100, so a percentage that has
    // not changed is not reported again.
    ASSERT_EQ(loaded.size(), 101u);
    EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end()));
    EXPECT_EQ(loaded.back(), 100);
    EXPECT_TRUE(ranBeforeTheEnd) << "an event posted before the load waited for its end";
    EXPECT_EQ(dst.Cells(0, 200), "x");
}

// Every line but a width line reports its row, inside the size or not; halves round to the even value.
TEST(GridTextFile, EveryCellLineReportsItsRowAndHalvesRoundToEven)
{
    QTemporaryDir dir;
    testsupport::WriteAll(path(dir, "p.txt"), "1,9\r\n0,1,a\r\n0,18,far\r\nno commas\r\n0,3,b\r\n");
    TZurIrovodUdav g;
    std::vector<int> loaded;
    g.OnFileProgress = [&](TObject*, std::int16_t p) { loaded.push_back(p); };
    g.LoadFromFile(path(dir, "p.txt"));
    // The percentage is row * 100 / (rows - 1), here with 8 as the divisor: row 1 gives 12.5 and
    // rounds to 12, row 3 gives 37.5 and rounds to 38. Row 18 is outside the grid and still
    // reports 225, with no upper limit applied, and the line without commas counts as row 0.
    EXPECT_EQ(loaded, (std::vector<int>{12, 225, 0, 38}));
    EXPECT_EQ(cellsOf(g), "size 1 x 9\n0,1=a\n0,3=b");
}

// An event handled between the lines of a load that loads, clears or destroys the same grid: the earlier
// load stops and leaves the grid to what that event did.
TEST(GridTextFile, ALoadClearOrDestroyFromTheEventLoopStopsTheRunningLoad)
{
    QTemporaryDir dir;
    // Writes a two-column file with the same text in column 1 of every row, so the text tells
    // which file a cell came from.
    const auto save = [&](const char* name, const QString& text, int rows) {
        TZurIrovodUdav src;
        src.SetColCount(2);
        src.SetRowCount(rows);
        for (int r = 0; r < rows; ++r) src.SetCells(1, r, text);
        src.SaveToFile(path(dir, name), false);
    };
    save("long.txt", "long", 300);
    save("short.txt", "short", 5);

    {
        SCOPED_TRACE("a second load");
        TZurIrovodUdav g;
        // The timer fires while the outer load is processing events, so the second load runs to
        // its end nested inside the first. The outer one then has to notice that it was overtaken.
        QTimer::singleShot(0, &g, [&] { g.LoadFromFile(path(dir, "short.txt")); });
        g.LoadFromFile(path(dir, "long.txt"));
        // Five rows is the size of the short file; the outer load may not put its 300 back.
        EXPECT_EQ(g.RowCount(), 5);
        EXPECT_FALSE(cellsOf(g).contains("long")) << "the earlier load stored nothing after the second";
        for (int r = 0; r < 5; ++r) EXPECT_EQ(g.Cells(1, r), "short") << r;
    }
    {
        SCOPED_TRACE("a clear");
        TZurIrovodUdav g;
        // Starts at -1 so that a timer that never ran is noticed. The 300 expected below shows
        // that the size line had been applied before the clear, and that Clear keeps the row
        // count.
        int cleared = -1;
        QTimer::singleShot(0, &g, [&] {
            g.Clear();
            cleared = g.RowCount();
        });
        g.LoadFromFile(path(dir, "long.txt"));
        EXPECT_EQ(cleared, 300);
        EXPECT_FALSE(cellsOf(g).contains("long")) << "the load went on filling the cleared grid";
        g.SetCells(1, 1, "after");
        EXPECT_EQ(g.Cells(1, 1), "after");
    }
    {
        SCOPED_TRACE("destroying the grid");
        // The window is the timer's context object, because the grid is deleted inside the
        // callback. It is also the grid's parent, and deleting a child first removes it from the
        // parent, so there is no second delete.
        QWidget win;
        auto* g = new TZurIrovodUdav(&win);
        // QPointer turns null when the object is destroyed, so the test can ask about the grid
        // without touching freed memory.
        QPointer<TZurIrovodUdav> alive(g);
        int progress = 0;
        g->OnFileProgress = [&](TObject*, std::int16_t) { ++progress; };
        QTimer::singleShot(0, &win, [&] { delete g; });
        g->LoadFromFile(path(dir, "long.txt"));
        EXPECT_TRUE(alive.isNull());
        // The single report came before the events were processed. After the deletion the load has
        // to return without using the grid or its handler again.
        EXPECT_EQ(progress, 1) << "nothing was reported after the grid went";
    }
    {
        SCOPED_TRACE("another grid's load goes on");
        TZurIrovodUdav g, other;
        // The other grid's load is nested in this one, yet it must not stop it: being overtaken is
        // a matter of each grid, not of loads in general.
        QTimer::singleShot(0, &g, [&] { other.LoadFromFile(path(dir, "short.txt")); });
        g.LoadFromFile(path(dir, "long.txt"));
        // Row 299 is the last of the long file, so the outer load did reach its end.
        EXPECT_EQ(g.Cells(1, 299), "long");
        EXPECT_EQ(other.Cells(1, 4), "short");
    }
}

// --- Stream -------------------------------------------------------------------------------------------------

TEST(GridTextStream, ReadingStopsAtTheFirstLineThatIsNotACellLine)
{
    const QByteArray block = utf16("2,2\r\ncw 0,40\r\ncw 1,41\r\n1,1,x\r\n");
    const QByteArray rest = utf16("other data\r\n");
    platform::TMemoryStream s(block + rest);
    TZurIrovodUdav g;
    g.LoadFromStream(s);
    // The position goes back to the start of the line that ended the block, so whoever reads next
    // finds its own data whole. The block is 30 characters, 60 bytes.
    EXPECT_EQ(s.Position(), block.size());
    EXPECT_EQ(cellsOf(g), "size 2 x 2\n1,1=x");
    EXPECT_EQ(widthsOf(g), "40,41");
}

// Size errors are refused before the grid changes; an error further on raises at its line, and the cells
// stored before it stay.
TEST(GridTextStream, AnErrorRaisesAtItsLineAndTheCellsBeforeItStay)
{
    // The stream is stricter than the file: a bad number or a position outside the grid raises an
    // error where a file load would skip the line.
    const struct {
        QString text;
        std::string message;
        QString cells;
        int linesRead;  // the position is left after these lines
    } cases[] = {
        {"x,2\r\n", "'x' is not a valid integer value", "size 5 x 10\n1,1=kept", 1},
        {"99999999,99999999\r\n", "Grid size out of range", "size 5 x 10\n1,1=kept", 1},
        {"2,2\r\n0,0,a\r\ncw 0,4z\r\n1,1,b\r\n", "'4z' is not a valid integer value", "size 2 x 2\n0,0=a", 3},
        {"2,2\r\n0,0,a\r\ncw 5,40\r\n", "Invalid column accessed", "size 2 x 2\n0,0=a", 3},
        {"2,2\r\n0,0,a\r\n1,1y,b\r\n1,0,c\r\n", "'1y' is not a valid integer value", "size 2 x 2\n0,0=a", 3},
        {"2,2\r\n0,0,a\r\n5,1,far\r\n1,0,c\r\n", "Invalid column accessed", "size 2 x 2\n0,0=a", 3},
        {"2,2\r\n0,0,a\r\n-1,0,neg\r\n", "Invalid column accessed", "size 2 x 2\n0,0=a", 3},
        {"2,2\r\n0,0,a\r\n1,2,below\r\n", "Invalid row accessed", "size 2 x 2\n0,0=a", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        platform::TMemoryStream s(utf16(c.text));
        TZurIrovodUdav g;
        // Survives only the first two cases, where the size line itself is refused. Once a size is
        // accepted the old cells are emptied, so it is gone from the other results.
        g.SetCells(1, 1, "kept");
        EXPECT_EQ(errorOf([&] { g.LoadFromStream(s); }), c.message);
        EXPECT_EQ(cellsOf(g), c.cells);
        const QStringList lines = c.text.split(QStringLiteral("\r\n"));
        // Rebuilds the text up to and including the failing line and compares byte counts. For the
        // width 4z that is three lines of 5, 7 and 9 characters, 21 in all, or 42 bytes.
        EXPECT_EQ(s.Position(), utf16(lines.mid(0, c.linesRead).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).size());
    }
}

TEST(GridTextStream, AWidthLineSetsAnyWidth)
{
    platform::TMemoryStream s(utf16("2,2\r\ncw 0,70000\r\ncw 1,0\r\n"));
    TZurIrovodUdav g;
    g.LoadFromStream(s);
    // A width of 0 is stored as it is and not replaced by the default.
    EXPECT_EQ(widthsOf(g), "70000,0");
}

TEST(GridTextStream, AssignCellsCopiesTheDisplayedColumnsOfTheSaveRange)
{
    TZurIrovodUdav src;
    src.SetColCount(4);
    src.SetCells(1, 1, "a");
    src.SetCells(2, 1, "hidden");
    src.SetCells(3, 1, "b");
    src.HideColumn(2);
    TZurIrovodUdav dst;
    dst.SetCells(0, 0, "stale");
    dst.AssignCells(&src);
    // Four columns less the hidden one; b moves from column 3 to column 2, so the copy has no gap
    // where the hidden column was.
    EXPECT_EQ(dst.ColCount(), 3);
    EXPECT_EQ(dst.RowCount(), 10);
    // The target is emptied first, because the source has no text in this cell to overwrite it
    // with.
    EXPECT_EQ(dst.Cells(0, 0), "");
    EXPECT_EQ(dst.Cells(1, 1), "a");
    EXPECT_EQ(dst.Cells(2, 1), "b");
}

TEST(GridTextFile, TheEncodingReadsBackEveryTextAndKeepsTheOlderFormForCrLfTexts)
{
    // CR becomes character 9 and LF character 8, but only for texts whose breaks are whole CR LF
    // pairs.
    EXPECT_EQ(TGridTextFile::encodeCellText("a\r\nb"), QString("a") + QChar(9) + QChar(8) + "b");
    EXPECT_EQ(TGridTextFile::encodeCellText("plain, text"), "plain, text");
    // A lone LF does not fit that form, so the text starts with character 27 and the break is
    // written as a backslash and n.
    EXPECT_EQ(TGridTextFile::encodeCellText("a\nb"), QString(QChar(27)) + "a\\nb");
    for (const QString& t : awkwardTexts()) {
        const QString e = TGridTextFile::encodeCellText(t);
        // Each cell takes one line of the file, so a CR or LF left in the encoded text would split
        // it in two.
        EXPECT_FALSE(e.contains(QChar(13)) || e.contains(QChar(10))) << t.toStdString();
        EXPECT_EQ(TGridTextFile::decodeCellText(e, true), t);
    }
    // Leading blanks are passed over and a dollar sign starts a hexadecimal number: 1F is 31.
    EXPECT_EQ(TGridTextFile::lenientNumber(u"  $1F"), 31);
    EXPECT_EQ(TGridTextFile::lenientNumber(u"-12"), -12);
    // The sign counts only when the whole text is a number; with a stray character after the
    // digits the result is 12 without the minus.
    EXPECT_EQ(TGridTextFile::lenientNumber(u"-12x"), 12);
    EXPECT_EQ(TGridTextFile::lenientNumber(u""), 0);
    // A number too long for 64 bits must still come out larger than an int and not wrap round to a
    // small value, or an impossible size could pass as a usable one.
    EXPECT_GT(TGridTextFile::lenientNumber(u"99999999999999999999"), std::int64_t(INT_MAX));
}

}  // namespace
