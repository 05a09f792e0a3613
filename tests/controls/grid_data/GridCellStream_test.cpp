// The binary cell stream: golden streams, exact round trips of texts, properties, merged ranges and every
// graphic with its payload, placement at a point, rows past 65,535, streams that are refused whole (the
// grid and the position stay), what the writer takes of a cell and how the reader stores it, and what a
// stream can no longer do (pass addresses, reuse the previous cell's payload).
#include "controls/grid/AdvGrid.h"

#include "controls/grid/GridTestSupport.h"
#include "controls/grid_data/GridCellStream.h"
#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/ClassErrors_grid.h"
#include "platform/Streams.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using gridfilestest::expectGolden;

namespace {

// Encodes a one-colour picture as PNG in memory. The default sides differ, 3 by 2, so that swapped
// width and height would show.
QByteArray pngBytes(QColor c, int w = 3, int h = 2)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray png;
    QBuffer b(&png);
    // The buffer has to be open for writing before the image is saved into it; otherwise nothing
    // reaches the byte array.
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

// Everything the stream carries of a cell, one line per cell that holds anything.
QString stateOf(TZurIrovodUdav& g, int cols = -1, int rows = -1)
{
    QStringList out;
    out << QStringLiteral("size %1 x %2, merges %3").arg(g.ColCount()).arg(g.RowCount()).arg(g.MergeCount());
    // Negative limits stand for the whole grid. Callers that compare only a rectangle pass its
    // size counts, which are exclusive bounds.
    if (cols < 0) cols = g.AllColCount();
    if (rows < 0) rows = g.RowCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The text is escaped so that a quote inside a cell cannot be taken for the quotes
            // that enclose it here.
            QString line = QStringLiteral("%1,%2 \"%3\"").arg(c).arg(r).arg(g.GetGridCell(c, r).toHtmlEscaped());
            const TCellProperties* p = g.GetGridObject(c, r);
            // Cells with neither text nor properties are left out, which keeps the expected
            // strings in the tests short and makes any unexpected cell stand out as an extra line.
            if (!p && g.GetGridCell(c, r).isEmpty()) continue;
            if (p) {
                // Each arg call fills the lowest numbered marker still open, so the calls must
                // stay in the order of the numbers. A cell object is shown only as present or
                // absent, as its address says nothing about equal content.
                line += QStringLiteral(" base %1 span %2/%3 al %4 bc %5 bw %6 br %7-%8 bs %9 fc %10 fn %11 fs %12 st %13 ed %14 "
                                       "gd %15 ro %16 va %17 ww %18 nl %19 obj %20")
                            .arg(p->IsBaseCell())
                            .arg(p->CellSpanX())
                            .arg(p->CellSpanY())
                            .arg(p->Alignment())
                            .arg(p->BorderColor())
                            .arg(p->BorderWidth())
                            .arg(p->BrushColor())
                            .arg(p->BrushColorTo())
                            .arg(p->BrushStyle())
                            .arg(p->FontColor())
                            .arg(p->FontName())
                            .arg(p->FontSize())
                            .arg(p->FontStyle().Bits())
                            .arg(p->Editor())
                            .arg(p->GradientDirection())
                            .arg(p->ReadOnly())
                            .arg(p->VAlignment())
                            .arg(p->WordWrap())
                            .arg(p->NodeLevel())
                            .arg(p->CellObject() != nullptr);
                // A cell can have properties without a graphic; its line then ends here.
                if (const TCellGraphic* gr = asCellGraphic(p->GraphicObject())) {
                    line += QStringLiteral(" | type %1 va %2 ha %3 idx %4 tr %5 cr %6 bo %7 cb %8 an %9 val %10 ef %11 el %12 tx \"%13\"")
                                .arg(gr->CellType())
                                .arg(gr->CellVAlign())
                                .arg(gr->CellHAlign())
                                .arg(gr->CellIndex())
                                .arg(gr->CellTransparent())
                                .arg(gr->CellCreated())
                                .arg(gr->CellBoolean())
                                .arg(gr->CellCheckBoxState())
                                .arg(gr->CellAngle())
                                .arg(gr->CellValue())
                                .arg(gr->CellErrFrom())
                                .arg(gr->CellErrLen())
                                .arg(gr->CellText());
                    // The payload is asked for as each possible type in turn, and only the
                    // matching one adds its text. An empty bitmap has no pixel to read, so it is
                    // shown as 0 in place of its first pixel.
                    if (const TBitmap* b = gr->CellBitmapAs<TBitmap>())
                        line += QStringLiteral(" bmp %1x%2 %3").arg(b->Width()).arg(b->Height()).arg(b->Empty() ? 0 : b->Image().pixel(0, 0), 0, 16);
                    // The icon has its own accessor, apart from the payloads reached through
                    // CellBitmapAs.
                    if (const TIcon* i = gr->CellIconObject()) line += QStringLiteral(" icon %1x%2").arg(i->Width()).arg(i->Height());
                    if (const TStringList* l = gr->CellBitmapAs<TStringList>()) line += " list [" + l->Items().join('|') + "]";
                    if (const TIntList* l = gr->CellBitmapAs<TIntList>()) line += " ints [" + l->StrValue() + "]";
                    if (const TPicture* pic = gr->CellBitmapAs<TPicture>()) line += QStringLiteral(" pic %1x%2").arg(pic->Width()).arg(pic->Height());
                    if (const TFilePicture* fp = gr->CellBitmapAs<TFilePicture>()) line += " file " + fp->Filename();
                }
            }
            out << line;
        }
    return out.join(u'\n');
}

// A grid with a bit of everything the stream carries.
void fillEverything(TZurIrovodUdav& g)
{
    // The counts are set first because the cells filled below reach column 3 and row 5.
    g.SetColCount(4);
    g.SetRowCount(6);
    // This width and height are read back by the whole-grid test; stateOf does not list them.
    g.SetColWidths(1, 91);
    g.SetRowHeights(2, 31);
    // Non-ASCII letters with a CR LF break here and a bare LF in the next cell: both kinds of
    // break must survive the stream unchanged.
    g.SetCells(0, 0, QString::fromUtf8("Grüße\r\nzwei"));
    g.SetCells(1, 0, "a\nb");
    TCellProperties* p = g.GetCellProperties(1, 1);
    p->SetAlignment(taCenter);
    p->SetBrushColor(0x123456);
    p->SetBrushColorTo(0x654321);
    p->SetBrushStyle(bsCross);
    p->SetFontColor(clRed);
    p->SetFontName("DejaVu Sans");
    p->SetFontSize(13);
    p->SetFontStyle(TFontStyles{fsBold, fsUnderline});
    p->SetEditor(edComboList);
    p->SetGradientDirection(GradientHorizontal);
    p->SetReadOnly(true);
    p->SetVAlignment(vtaBottom);
    p->SetWordWrap(false);
    p->SetNodeLevel(2);
    p->SetBorderWidth(3);
    p->SetBorderColor(clBlue);
    g.SetCells(1, 1, "styled");
    // The range covers columns 2 to 3 and rows 1 to 2. The text is set after merging, on the base
    // cell, so the other three cells show it without being given it themselves.
    g.MergeCells(2, 1, 2, 2);
    g.SetCells(2, 1, "merged");
    g.AddCheckBox(0, 2, cbGrayed);
    TCellGraphic* gr = g.CreateCellGraphic(1, 2);
    gr->SetCellType(ctProgress);
    gr->SetCellValue(42.5);
    gr->SetCellText("of 100");
    gr->SetCellErrFrom(2);
    gr->SetCellErrLen(3);
    // The returned list is the payload of the cell's graphic, so adding to it fills the radio cell
    // directly.
    TStringList* radio = g.CreateRadio(2, 3, 1, 1);
    radio->Add("one");
    radio->Add("two");
    gr = g.CreateCellGraphic(3, 3);
    // SetMultiImage has to run before the next two lines, which write into the integer list it
    // leaves as the cell's payload.
    gr->SetMultiImage(3, 3, 0, haRight, vaCenter, {});
    gr->CellBitmapAs<TIntList>()->Add(4);
    gr->CellBitmapAs<TIntList>()->Add(7);
    gr = g.CreateCellGraphic(0, 4);
    gr->SetCellType(ctBitmap);
    auto bmp = std::make_unique<TBitmap>();
    bmp->LoadFromImage(QImage::fromData(pngBytes(Qt::red)));
    // The graphic takes ownership of the payload here, so bmp is empty after the move and must not
    // be used again. The icon, picture and file picture below are handed over in the same way.
    gr->GiveCellBitmap(std::move(bmp));
    gr = g.CreateCellGraphic(1, 4);
    gr->SetCellType(ctIcon);
    auto icon = std::make_unique<TIcon>();
    icon->LoadFromImage(QImage::fromData(pngBytes(Qt::green, 4, 4)));
    gr->GiveCellIcon(std::move(icon));
    gr = g.CreateCellGraphic(2, 4);
    gr->SetCellType(ctPicture);
    auto pic = std::make_unique<TPicture>();
    QBuffer buf;
    // The data goes in before the buffer is opened, since QBuffer ignores setData while it is
    // open.
    buf.setData(pngBytes(Qt::blue, 5, 6));
    buf.open(QIODevice::ReadOnly);
    pic->LoadFromStream(&buf);
    gr->GiveCellBitmap(std::move(pic));
    gr = g.CreateCellGraphic(3, 4);
    gr->SetCellType(ctFilePicture);
    auto fp = std::make_unique<TFilePicture>();
    gr->GiveCellBitmap(std::move(fp));  // no name: reading it opens no file
    g.SetCells(3, 5, "last");
}

// A cell inside a merged range is written with the text it shows, its range's: what a grid holds once
// its cells have come back through a stream.
void coveredTakeTheirRangesText(TZurIrovodUdav& g)
{
    // Only cells inside a range that are not its base are changed: cell (3,2) of the range at
    // (2,1) gets "merged" as its own stored text. Tests call this on the source after writing it
    // and before comparing, because stateOf looks at stored texts and not at shown ones.
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.AllColCount(); ++c)
            if (g.IsMergedCell(c, r) && g.BaseCell(c, r) != QPoint(c, r)) g.SetGridCell(c, r, g.GetCellEx(c, r));
}

// Uses the stream class directly and returns the bytes, which lets tests cut, patch or join them
// before reading.
QByteArray streamOf(TZurIrovodUdav& g, const TGridRect& r)
{
    platform::TMemoryStream s;
    TGridCellStream(g, 0).saveRect(r, s);
    return s.Memory();
}

// --- Golden streams and round trips -------------------------------------------------------------------------

TEST(GridCellStream, GoldenStreamsAreWhatTheGridWritesAndReadBackToTheSameCells)
{
    struct Case {
        // Names both the directory of the golden file and the trace shown when a case fails.
        const char* folder;
        std::function<void(TZurIrovodUdav&)> fill;
        TGridRect rect;
    };
    const std::vector<Case> cases = {
        {"one_cell", [](TZurIrovodUdav& g) { g.SetCells(2, 3, "only"); }, {2, 3, 2, 3}},
        {"everything", fillEverything, {0, 0, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        TZurIrovodUdav src;
        c.fill(src);
        const QByteArray bytes = streamOf(src, c.rect);
        const QString golden = QStringLiteral("cellstream/%1/cells.bin").arg(QLatin1String(c.folder));
        expectGolden(golden, bytes);

        TZurIrovodUdav dst;
        // The reader gets the stored golden file and not the bytes just written, so a change made
        // to writer and reader alike cannot pass unnoticed.
        platform::TMemoryStream s(testsupport::ReadAll(testsupport::Fixture(golden)));
        // Loading at the rectangle's own top left puts every cell back at its source coordinates,
        // which is what makes the two states comparable.
        dst.LoadAtPointFromBinStream(TPoint{c.rect.Left, c.rect.Top}, s);
        coveredTakeTheirRangesText(src);
        // The rectangle's right and bottom are inclusive and the limits of stateOf are not, hence
        // the added 1.
        EXPECT_EQ(stateOf(dst, c.rect.Right + 1, c.rect.Bottom + 1), stateOf(src, c.rect.Right + 1, c.rect.Bottom + 1));
    }
}

TEST(GridCellStream, AWholeGridComesBackExactlyWithItsSizesThroughAFile)
{
    QTemporaryDir dir;
    TZurIrovodUdav src;
    fillEverything(src);
    src.SaveToBinFile(dir.filePath("g.bin"));
    TZurIrovodUdav dst;
    // This cell lies in row 7, past the six rows of the source. The load has to replace the grid's
    // size and content as a whole, or the states below would differ.
    dst.SetCells(1, 7, "stale");
    dst.LoadFromBinFile(dir.filePath("g.bin"));
    // Checked on the target's stored text before the source is adjusted: the covered cell (3,2)
    // comes back holding its range's text itself.
    EXPECT_EQ(dst.GetGridCell(3, 2), "merged");
    coveredTakeTheirRangesText(src);
    EXPECT_EQ(stateOf(dst), stateOf(src));
    EXPECT_EQ(dst.ColWidths(1), 91);
    EXPECT_EQ(dst.RowHeights(2), 31);
    EXPECT_EQ(dst.MergeCount(), 1);
    // The span counts the cells added to the base, so a range of 2 by 2 reads as (1,1).
    EXPECT_EQ(dst.CellSpan(2, 1), QPoint(1, 1));
}

TEST(GridCellStream, TextsOfEveryLengthAndKindComeBackInAnyOrder)
{
    // Short texts are read through one buffer: each cell must get its own text whatever came before it.
    const QStringList texts = {
        "a",          "ten chars!", "eleven char", "",          QString::fromUtf8("ä"),   "b",
        QString(300, u'x'),       "cd",         QString::fromUtf8("\xEF\xBB\xBF" "bom"), "e\r\nf", "",
        QString::fromUtf8("日本"), "0123456789", "g",          QString(11, u'y'),         "h",
    };
    TZurIrovodUdav src;
    src.SetColCount(4);
    src.SetRowCount(4);
    // The sixteen texts fill the 4 by 4 grid row by row: index 6, the text of 300 characters, goes
    // to column 2 of row 1, and the short "cd" follows it directly.
    for (int i = 0; i < texts.size(); ++i) src.SetCells(i % 4, i / 4, texts[i]);
    platform::TMemoryStream s;
    src.SaveToBinStream(s);
    // Saving leaves the position behind the last byte, and loading starts from the current
    // position, so the stream is rewound in between.
    s.SetPosition(0);
    TZurIrovodUdav dst;
    dst.LoadFromBinStream(s);
    for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(dst.Cells(i % 4, i / 4), texts[i]) << i;
}

TEST(GridCellStream, AGateKeepsTheTextsItIsHandedAndItsChangesLand)
{
    TZurIrovodUdav src;
    src.SetColCount(3);
    src.SetRowCount(2);
    const QStringList texts = {"one", "two", "a longer text", "four", "5", "six"};
    for (int i = 0; i < texts.size(); ++i) src.SetCells(i % 3, i / 3, texts[i]);
    const QByteArray bytes = streamOf(src, {0, 0, 2, 1});
    QStringList seen;
    TCellPlaceGate gate;
    // The gate sees each text before it is stored and may alter it through the reference;
    // returning false leaves the target cell as it is.
    gate.Allow = [&](int Col, int Row, QString& Text) {
        seen << Text;
        if (Col == 1) Text = Text.toUpper();
        // Refuses only column 2 of row 1, where the stream carries "six" and the target already
        // holds "kept".
        return Row == 0 || Col != 2;
    };
    TZurIrovodUdav dst;
    dst.SetCells(2, 1, "kept");
    platform::TMemoryStream s(bytes);
    TGridCellStream(dst, 0).loadAtPoint(QPoint(0, 0), s, &gate);
    // The list includes "six", so a refused cell is still read and offered. The collected texts
    // must also keep their own content while the reader goes on to later cells.
    EXPECT_EQ(seen, texts);
    // Column 1 was put into upper case, which turns "two" into "TWO" and leaves "5" as it is.
    EXPECT_EQ(QStringList({dst.Cells(0, 0), dst.Cells(1, 0), dst.Cells(2, 0), dst.Cells(0, 1), dst.Cells(1, 1), dst.Cells(2, 1)}),
              QStringList({"one", "TWO", "a longer text", "four", "5", "kept"}));
}

TEST(GridCellStream, RowsBeyondSixteenBitsKeepTheirPlace)
{
    TZurIrovodUdav src;
    src.SetColCount(2);
    src.SetRowCount(70'002);
    // 70,000 less 65,536 is 4,464. A row number cut to sixteen bits would send "high" to the row
    // of "low", so the two cells would collide and the checks would fail.
    src.SetCells(1, 4464, "low");
    src.SetCells(1, 70'000, "high");
    platform::TMemoryStream s;
    src.SaveToBinStream(s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    dst.LoadFromBinStream(s);
    EXPECT_EQ(dst.RowCount(), 70'002);
    EXPECT_EQ(dst.Cells(1, 70'000), "high");
    EXPECT_EQ(dst.Cells(1, 4464), "low");
}

// --- Placement ----------------------------------------------------------------------------------------------

TEST(GridCellStream, APartialRectangleLandsWithItsTopLeftAtThePointAndNeverGrowsTheGrid)
{
    TZurIrovodUdav src;
    src.SetCells(2, 3, "tl");
    src.SetCells(3, 4, "br");
    const QByteArray bytes = streamOf(src, {2, 3, 3, 4});
    // The last point is the bottom right cell of the default 5 by 10 grid, so "br" lands at
    // (5,10), outside the counts. It must still be stored there while ColCount and RowCount stay
    // the same.
    for (const QPoint at : {QPoint(0, 0), QPoint(1, 6), QPoint(4, 9)}) {
        SCOPED_TRACE(at.x() * 100 + at.y());
        TZurIrovodUdav dst;
        // Data after the stream is left where it is.
        platform::TMemoryStream s(bytes + "other data");
        dst.LoadAtPointFromBinStream(TPoint{at.x(), at.y()}, s);
        EXPECT_EQ(dst.ColCount(), 5);
        EXPECT_EQ(dst.RowCount(), 10);
        EXPECT_EQ(dst.GetGridCell(at.x(), at.y()), "tl");
        EXPECT_EQ(dst.GetGridCell(at.x() + 1, at.y() + 1), "br");
        // The reader stops exactly behind its own data, so a caller can go on reading whatever it
        // stored next in the same stream.
        EXPECT_EQ(s.Position(), bytes.size());
    }
}

TEST(GridCellStream, CellsThatWouldLandBeforeTheFirstRowOrColumnAreSkipped)
{
    // A crafted stream whose second record lies above and left of the first: its target would be negative.
    TZurIrovodUdav src;
    src.SetCells(0, 0, "before");
    src.SetCells(1, 1, "origin");
    // This header makes (1,1) the origin. Placed at (0,0), the appended record for cell (0,0)
    // would therefore belong at (-1,-1).
    QByteArray first = streamOf(src, {1, 1, 1, 1});
    const QByteArray other = streamOf(src, {0, 0, 0, 0});
    // The cell object of the second stream follows the first's header.
    const qsizetype headerLen = 5 + (static_cast<unsigned char>(other[1]) | static_cast<unsigned char>(other[2]) << 8);
    first += other.mid(headerLen);
    TZurIrovodUdav dst;
    platform::TMemoryStream s(first);
    dst.LoadAtPointFromBinStream(TPoint{0, 0}, s);
    EXPECT_EQ(dst.Cells(0, 0), "origin");
    // The whole state is compared, so a skipped cell that turned up anywhere else in the grid
    // would be seen too.
    EXPECT_EQ(stateOf(dst), "size 5 x 10, merges 0\n0,0 \"origin\"");
}

TEST(GridCellStream, AMergedCellLandingBeyondTheCountsLoadsWithoutItsRange)
{
    // The range's base cell lands inside, on the edge, or past the grid's counts: the load never fails
    // half-way; a range inside is clipped to the grid, one outside is dropped with its cells kept.
    TZurIrovodUdav src;
    src.SetCells(0, 0, "m");
    src.MergeCells(0, 0, 2, 2);
    // Lies just right of the range, so finding it later shows that loading went on past the merged
    // cells.
    src.SetCells(2, 0, "after");
    const QByteArray bytes = streamOf(src, {0, 0, 2, 1});
    struct Case {
        QPoint at;
        bool merged;
    };
    // On the default grid of 5 by 10, the range fits at (0,0), starts on the last cell at (4,9),
    // starts one column too far right at (5,3) and lies wholly outside at (7,12).
    for (const Case& k : {Case{{0, 0}, true}, Case{{4, 9}, false}, Case{{5, 3}, false}, Case{{7, 12}, false}}) {
        SCOPED_TRACE(k.at.x() * 100 + k.at.y());
        TZurIrovodUdav dst;
        platform::TMemoryStream s(bytes);
        ASSERT_NO_THROW(dst.LoadAtPointFromBinStream(TPoint{k.at.x(), k.at.y()}, s));
        // The stream is consumed to its end in all four cases, including those where cells fall
        // outside the counts.
        EXPECT_EQ(s.Position(), bytes.size());
        EXPECT_EQ(dst.GetGridCell(k.at.x(), k.at.y()), "m");
        EXPECT_EQ(dst.GetGridCell(k.at.x() + 2, k.at.y()), "after");
        if (k.merged) EXPECT_TRUE(dst.IsMergedCell(k.at.x(), k.at.y()));
        EXPECT_EQ(dst.ColCount(), 5);
        EXPECT_EQ(dst.RowCount(), 10);
    }
}

// --- Refused streams ----------------------------------------------------------------------------------------

TEST(GridCellStream, EveryCutShortStreamIsRefusedWholeAndLeavesGridAndPosition)
{
    TZurIrovodUdav src;
    fillEverything(src);
    const QByteArray bytes = streamOf(src, {0, 0, 3, 5});
    TZurIrovodUdav dst;
    dst.SetCells(1, 1, "kept");
    // A column width is part of what a refused load must leave alone, and stateOf does not show
    // it, so it is checked separately in the loop.
    dst.SetColWidths(0, 55);
    const QString before = stateOf(dst);
    int refused = 0;
    // Cuts are tried at every third length, starting with no data at all.
    for (qsizetype n = 0; n < bytes.size(); n += 3) {
        // Five foreign bytes in front put the start at 5. A reader that went back to 0 in place of
        // its own starting position would be caught by the position check.
        platform::TMemoryStream s(QByteArray(5, 'x') + bytes.left(n));
        s.SetPosition(5);
        try {
            dst.LoadFromBinStream(s);
        } catch (const platform::EReadError&) {
            ++refused;
            // The same target serves all cuts, so even one small change made before a refusal
            // would show here and stop the test.
            ASSERT_EQ(stateOf(dst), before) << "cut at " << n;
            ASSERT_EQ(dst.ColWidths(0), 55);
            ASSERT_EQ(s.Position(), 5);
            continue;
        }
        FAIL() << "a stream cut at " << n << " of " << bytes.size() << " was accepted";
    }
    // Makes sure the loop did real work: more than ten refusals need a stream of at least 31
    // bytes.
    EXPECT_GT(refused, 10);
}

TEST(GridCellStream, HeadersThatLieAboutTheirSizeAreRefusedBeforeTheGridIsCleared)
{
    TZurIrovodUdav src;
    src.SetColCount(2);
    src.SetRowCount(2);
    src.SetCells(1, 1, "x");
    const QByteArray good = streamOf(src, {0, 0, 1, 1});
    // Header body: "ZGC1", ColCount at 9, RowCount at 13.
    const auto patched = [&](int at, std::uint32_t v) {
        // Works on a copy, so each case differs from the good stream in one number only. The
        // offsets follow from the layout: 5 bytes of tag and length plus 4 of "ZGC1" give 9, and
        // the next number starts 4 bytes later at 13.
        QByteArray b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    // The counts are checked against the size lists in the header, which still hold two widths, so
    // a claim of 100,000 columns fails without looking at a cell. The last entry is a well-formed
    // empty object with tag 5 where the header should come first.
    const std::vector<std::pair<QByteArray, const char*>> bad = {
        {patched(9, 100000), "ColWidths lists 2 values for 100000"},
        {patched(13, 0x7FFFFFFF), "out of range"},
        {patched(9, 0xFFFFFFFF), "ColWidths lists 2 values for 0"},  // a negative count holds no cells
        {good.left(good.size() - 3), "Invalid grid cell stream"},
        {QByteArray("\x05\x00\x00\x00\x00", 5), "grid header expected"},
    };
    for (const auto& [bytes, why] : bad) {
        SCOPED_TRACE(why);
        TZurIrovodUdav dst;
        dst.SetCells(3, 3, "kept");
        platform::TMemoryStream s(bytes);
        // errorOf runs the call and returns the exception's message, or "no error" if there was
        // none. Searching for a part of it leaves the rest of the wording free.
        const std::string message = errorOf([&] { dst.LoadFromBinStream(s); });
        EXPECT_NE(message.find(why), std::string::npos) << message;
        // The target keeps both its text and its default ten rows, so the header is judged before
        // anything is cleared.
        EXPECT_EQ(dst.Cells(3, 3), "kept");
        EXPECT_EQ(dst.RowCount(), 10);
    }
}

// A full-grid header of the given size with lists as long as it claims (or the widths given).
QByteArray fullGridHeader(int cols, int rows, const QByteArray& widths = {})
{
    QByteArray body("ZGC1");
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) body.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto text = [&](const QByteArray& t) {
        // Texts are stored as a four-byte length followed by their bytes, without a terminator.
        u32(static_cast<std::uint32_t>(t.size()));
        body.append(t);
    };
    u32(static_cast<std::uint32_t>(cols));
    u32(static_cast<std::uint32_t>(rows));
    QByteArrayList w, h;
    for (int i = 0; i < cols; ++i) w << "64";
    for (int i = 0; i < rows; ++i) h << "24";
    // The test is for null and not for empty: a caller passing "" gets a header with an empty
    // width list, while leaving the argument out gets "64" once per column.
    text(widths.isNull() ? w.join(',') : widths);
    text(h.join(','));
    body.append('\x01');
    u32(0);
    QByteArray object(1, '\x01');
    // The length can be taken only now that the body is complete, as it stands in front of the
    // body in the finished object.
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) object.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    return object + body;
}

TEST(GridCellStream, AFullGridStreamLargerThanItsBytesIsRefused)
{
    TZurIrovodUdav src;
    src.SetCells(0, 0, "x");
    const QByteArray one = streamOf(src, {0, 0, 0, 0});
    // Tag, length field and header body together; what follows is the single cell's record, which
    // is put behind the made-up header.
    const qsizetype oneHeader = 5 + (static_cast<unsigned char>(one[1]) | static_cast<unsigned char>(one[2]) << 8);
    // 2 x 200,000 cells claimed, one cell present.
    const QByteArray lie = fullGridHeader(2, 200'000) + one.mid(oneHeader);
    TZurIrovodUdav dst;
    dst.SetCells(1, 1, "kept");
    platform::TMemoryStream s(lie);
    // The size lists agree with the claimed counts, so the list check passes. The refusal has to
    // come from weighing 400,000 claimed cells against the few bytes left, before the grid is
    // resized.
    EXPECT_NE(errorOf([&] { dst.LoadFromBinStream(s); }).find("larger than the stream holds"), std::string::npos);
    EXPECT_EQ(dst.RowCount(), 10);
    EXPECT_EQ(dst.Cells(1, 1), "kept");
}

TEST(GridCellStream, HeaderSizeListsTakeDecimalSizesAndRefuseTheRest)
{
    TZurIrovodUdav src;
    src.SetCells(0, 0, "x");
    src.SetCells(1, 0, "y");
    const QByteArray two = streamOf(src, {0, 0, 1, 0});
    // Leaves just the records of the two cells, to be put behind a fresh header for every case.
    const QByteArray cells = two.mid(5 + (static_cast<unsigned char>(two[1]) | static_cast<unsigned char>(two[2]) << 8));
    struct Case {
        const char* widths;
        int width;  // of the second column; -1: refused
        const char* error;
    };
    // Sizes run from 0 to 65,535; leading zeros, a plus sign and a space are taken, other
    // characters are not. "64," has an empty second value. An empty list still counts as one
    // value, which is why it is refused for its count and not for its content.
    const std::vector<Case> cases = {
        {"64,91", 91, ""},
        {"0,65535", 65535, ""},
        {"064,00091", 91, ""},
        {"64,000000000091", 91, ""},
        {"64,+91", 91, ""},
        {"64, 91", 91, ""},
        {"64,65536", -1, "ColWidths value \"65536\" is not a size"},
        {"64,-1", -1, "ColWidths value \"-1\" is not a size"},
        {"64,", -1, "ColWidths value \"\" is not a size"},
        {"64,9x", -1, "ColWidths value \"9x\" is not a size"},
        {"64,0x10", -1, "ColWidths value \"0x10\" is not a size"},
        {"64,99999999999", -1, "ColWidths value \"99999999999\" is not a size"},
        {"64,91,5", -1, "ColWidths lists 3 values for 2"},
        {"64", -1, "ColWidths lists 1 values for 2"},
        {"", -1, "ColWidths lists 1 values for 2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.widths);
        TZurIrovodUdav dst;
        dst.SetCells(3, 3, "kept");
        // The header claims 2 columns and 1 row, matching the two records behind it, so the width
        // list alone decides the outcome.
        platform::TMemoryStream s(fullGridHeader(2, 1, QByteArray(k.widths)) + cells);
        const std::string message = errorOf([&] { dst.LoadFromBinStream(s); });
        if (k.width < 0) {
            EXPECT_NE(message.find(k.error), std::string::npos) << message;
            EXPECT_EQ(dst.Cells(3, 3), "kept");
        } else {
            EXPECT_EQ(message, "no error");
            // The second column is checked because the first is valid in the cases that are
            // accepted; "y" shows that the cells were loaded as well.
            EXPECT_EQ(dst.ColWidths(1), k.width);
            EXPECT_EQ(dst.Cells(1, 0), "y");
        }
    }
}

// --- What a stream no longer carries ------------------------------------------------------------------------

// A cell whose properties name no font keeps the receiving cell's font name; everything else it carries lands.
// --- What the writer takes of a cell -------------------------------------------------------------------------

// A grid that answers "no graphic" for every cell, whatever graphic objects its cells hold.
class NoGraphicsGrid : public TZurIrovodUdav {
public:
    // Lets a test separate what the grid reports from what its cells hold: the graphic object
    // stays in the cell, but the grid denies it.
    TCellType GetCellType(int, int) override { return ctEmpty; }
};

TEST(GridCellStream, TheWriterTakesTheDisplayedTextTheShownColumnsAndTheGridsGraphicKind)
{
    TZurIrovodUdav src;
    src.SetColCount(4);
    src.SetCells(1, 1, "a");
    src.SetCells(2, 1, "hidden");
    src.SetCells(3, 1, "b");
    // With column 2 hidden, the third shown column is the grid's column 3. The rectangle below
    // counts shown columns, so its columns 0 to 2 take in "b" and leave out "hidden".
    src.HideColumn(2);
    // Marks texts that went through the display event. Empty texts stay empty, or else every blank
    // cell would arrive with content.
    src.OnGetDisplText = [](TObject*, int, int, QString& v) {
        if (!v.isEmpty()) v += "!";
    };
    platform::TMemoryStream s;
    src.SaveRectToBinStream(TRect{0, 0, 2, 1}, s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    dst.LoadAtPointFromBinStream(TPoint{0, 0}, s);
    // "b" was in column 3 and arrives in column 2, next to "a": the stream holds the columns as
    // shown, with no gap for the hidden one.
    EXPECT_EQ(stateOf(dst), "size 5 x 10, merges 0\n1,1 \"a!\"\n2,1 \"b!\"");

    NoGraphicsGrid plain;
    TCellGraphic* gr = plain.CreateCellGraphic(1, 1);
    gr->SetCellType(ctProgress);
    gr->SetCellValue(5);
    platform::TMemoryStream p;
    // The cell does hold a progress graphic, but the writer goes by the kind the grid gives and
    // leaves it out.
    plain.SaveRectToBinStream(TRect{1, 1, 1, 1}, p);
    p.SetPosition(0);
    TZurIrovodUdav got;
    got.LoadAtPointFromBinStream(TPoint{1, 1}, p);
    // The properties still travel; only the graphic is missing.
    ASSERT_NE(got.GetGridObject(1, 1), nullptr);
    EXPECT_EQ(got.GetGridObject(1, 1)->GraphicObject(), nullptr);
}

// A rectangle whose right or bottom lies before its left or top holds no cells: it is written and read
// as such.
TEST(GridCellStream, AnEmptyRectangleIsWrittenAndReadWithoutCells)
{
    // One rectangle ends before its left, one above its top, and one does both.
    for (const TRect r : {TRect{3, 1, 2, 1}, TRect{1, 4, 1, 2}, TRect{5, 5, 1, 1}}) {
        SCOPED_TRACE(r.Left * 1000 + r.Top * 100 + r.Right * 10 + r.Bottom);
        TZurIrovodUdav src;
        src.SetCells(1, 1, "x");
        platform::TMemoryStream s;
        EXPECT_EQ(errorOf([&] { src.SaveRectToBinStream(r, s); }), "no error");
        s.SetPosition(0);
        TZurIrovodUdav dst;
        dst.SetCells(2, 2, "kept");
        EXPECT_EQ(errorOf([&] { dst.LoadAtPointFromBinStream(TPoint{0, 0}, s); }), "no error");
        EXPECT_EQ(stateOf(dst), "size 5 x 10, merges 0\n2,2 \"kept\"");
        // The header is consumed even though no cell follows, so the reader ends at the end of the
        // stream.
        EXPECT_EQ(s.Position(), s.Size());
    }
}

// Halves go to the even percentage, as the class library rounds.
TEST(GridCellStream, ProgressRoundsHalvesToEven)
{
    TZurIrovodUdav src;
    std::vector<int> seen;
    src.OnFileProgress = [&](TObject*, std::int16_t p) { seen.push_back(p); };
    platform::TMemoryStream s;
    src.SaveRectToBinStream(TRect{0, 0, 0, 8}, s);
    // Nine rows are reported as row times 100 / 8. The halves 12.5, 37.5, 62.5 and 87.5 become 12,
    // 38, 62 and 88, each going to its even neighbour; rounding up would give 13 and 63.
    EXPECT_EQ(seen, (std::vector<int>{0, 12, 25, 38, 50, 62, 75, 88, 100}));
}

// --- How the reader places a cell -----------------------------------------------------------------------------

class CountingGrid : public TZurIrovodUdav {
public:
    void CellTextChanged(int ACol, int ARow) override
    {
        // Notes the cell and then passes the call on, so the grid goes on behaving as it would
        // without the counting.
        changed << QStringLiteral("%1,%2").arg(ACol).arg(ARow);
        TZurIrovodUdav::CellTextChanged(ACol, ARow);
    }
    QStringList changed;
};

// The text goes in as the grid stores a cell's text: a merged target keeps its range and the text lands
// in its base cell, and a cell with properties reports its changed text.
TEST(GridCellStream, TheReaderStoresTextsAsTheGridDoes)
{
    TZurIrovodUdav src;
    src.SetCells(0, 0, "x");
    src.SetCells(1, 0, "y");
    const QByteArray bytes = streamOf(src, {0, 0, 1, 0});

    CountingGrid dst;
    // The range covers (1,1) and (2,1). The stream is placed at (2,1), so its first text meets a
    // covered cell and not the base.
    dst.MergeCells(1, 1, 2, 1);
    // Gives the target of the second text its own properties, which it needs for its changed text
    // to be reported.
    dst.GetCellProperties(3, 1)->SetFontColor(clRed);
    // Drops anything recorded during the setup, so that only the load is counted.
    dst.changed.clear();
    platform::TMemoryStream s(bytes);
    dst.LoadAtPointFromBinStream(TPoint{2, 1}, s);
    EXPECT_EQ(dst.MergeCount(), 1);
    EXPECT_EQ(dst.CellSpan(1, 1), QPoint(1, 0));
    EXPECT_EQ(dst.GetGridCell(1, 1), "x");
    EXPECT_EQ(dst.GetGridCell(3, 1), "y");
    // "x" is reported for its base cell (1,1) and not for (2,1) where it was aimed; "y" is
    // reported where it landed.
    EXPECT_EQ(dst.changed, (QStringList{"1,1", "3,1"}));
}

// A target cell without properties starts from the grid's defaults, as new properties do; the stream's
// values go over them.
TEST(GridCellStream, ATargetWithoutPropertiesStartsFromTheGridsDefaults)
{
    TZurIrovodUdav src;
    src.SetCells(2, 3, "x");
    src.GetCellProperties(2, 3)->SetFontColor(clRed);
    // An empty name stands for "no font named" and must not overwrite the name the target starts
    // with.
    src.GetCellProperties(2, 3)->SetFontName(QString());
    platform::TMemoryStream s;
    src.SaveRectToBinStream(TRect{2, 3, 2, 3}, s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    // The default is read from a cell the load does not touch, because GetCellProperties on the
    // target would give it properties and defeat the test.
    const QString defaultName = dst.GetCellProperties(4, 4)->FontName();
    // With an empty default the comparison below would also pass for a name wrongly overwritten by
    // the empty one.
    ASSERT_FALSE(defaultName.isEmpty());
    dst.LoadAtPointFromBinStream(TPoint{1, 1}, s);
    EXPECT_EQ(dst.GetGridObject(1, 1)->FontColor(), clRed);
    EXPECT_EQ(dst.GetGridObject(1, 1)->FontName(), defaultName);
}

TEST(GridCellStream, AnEmptyFontNameKeepsTheReceivingCellsFontName)
{
    TZurIrovodUdav src;
    src.SetCells(2, 3, "x");
    src.GetCellProperties(2, 3)->SetFontColor(clRed);
    src.GetCellProperties(2, 3)->SetFontName(QString());
    platform::TMemoryStream s;
    src.SaveRectToBinStream(TRect{2, 3, 2, 3}, s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    // Here the target has properties of its own already, so its own font name has to survive and
    // not the grid's default. The colour, which the stream does carry, goes over it.
    dst.GetCellProperties(1, 1)->SetFontName(QStringLiteral("Courier New"));
    dst.LoadAtPointFromBinStream(TPoint{1, 1}, s);
    EXPECT_EQ(dst.GetGridCell(1, 1), "x");
    EXPECT_EQ(dst.GetGridObject(1, 1)->FontColor(), clRed);
    EXPECT_EQ(dst.GetGridObject(1, 1)->FontName(), "Courier New");
}

TEST(GridCellStream, UserObjectsAndControlsAreNotCarriedAsAddresses)
{
    TZurIrovodUdav src;
    QObject owned;
    src.GetCellProperties(1, 1)->SetCellObject(&owned);
    src.SetCells(1, 1, "x");
    platform::TMemoryStream s;
    src.SaveToBinStream(s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    dst.LoadFromBinStream(s);
    // The properties must have arrived, or a missing cell object would prove nothing.
    ASSERT_NE(dst.GetGridObject(1, 1), nullptr);
    EXPECT_EQ(dst.GetGridObject(1, 1)->CellObject(), nullptr);
}

// A file picture travels as its name; the reader takes the picture's size from the file, and a file it
// cannot load raises the picture error with the cells placed before it kept.
TEST(GridCellStream, AFilePictureIsLoadedFromItsFileWhenRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    testsupport::WriteAll(file, pngBytes(Qt::blue, 7, 5));
    // Builds a stream whose row 0 holds a text and whose row 1 holds a file picture with the given
    // name, so the text is placed before the picture is reached.
    const auto streamNaming = [](const QString& name) {
        TZurIrovodUdav src;
        src.SetCells(0, 0, "before");
        TCellGraphic* gr = src.CreateCellGraphic(1, 1);
        gr->SetCellType(ctFilePicture);
        auto fp = std::make_unique<TFilePicture>();
        // Stores the name without opening the file, which allows a stream to name a file that does
        // not exist.
        fp->SetFilenameOnly(name);
        gr->GiveCellBitmap(std::move(fp));
        platform::TMemoryStream s;
        src.SaveToBinStream(s);
        return s.Memory();
    };
    {
        platform::TMemoryStream s(streamNaming(file));
        TZurIrovodUdav dst;
        dst.LoadFromBinStream(s);
        const TCellGraphic* got = asCellGraphic(dst.GetGridObject(1, 1)->GraphicObject());
        ASSERT_NE(got, nullptr);
        const TFilePicture* fp = got->CellBitmapAs<TFilePicture>();
        ASSERT_NE(fp, nullptr);
        EXPECT_EQ(fp->Filename(), file);
        // The source never loaded the picture, so the size of 7 by 5 can only come from the file
        // at reading time.
        EXPECT_EQ(QSize(fp->Width(), fp->Height()), QSize(7, 5));
    }
    {
        platform::TMemoryStream s(streamNaming("/no/such/file.png"));
        TZurIrovodUdav dst;
        EXPECT_EQ(errorOf([&] { dst.LoadFromBinStream(s); }), "Cannot load picture file \"/no/such/file.png\"");
        // A missing file is noticed only while cells are being placed, so this failure, unlike a
        // malformed stream, leaves the grid partly loaded. Callers must not expect the old content
        // back.
        EXPECT_EQ(dst.Cells(0, 0), "before");
    }
}

// A picture whose bytes do not decode makes the stream malformed: it is refused whole.
TEST(GridCellStream, APictureThatDoesNotDecodeIsRefused)
{
    const QByteArray junk("no picture here");
    TZurIrovodUdav src;
    src.SetRowCount(4);
    TCellGraphic* gr = src.CreateCellGraphic(1, 1);
    gr->SetCellType(ctPicture);
    auto pic = std::make_unique<TPicture>();
    QBuffer in;
    in.setData(junk);
    in.open(QIODevice::ReadOnly);
    // Loading throws, yet the picture is still handed to the cell, and its bytes are what the
    // stream then carries for the reader to stumble over.
    EXPECT_THROW(pic->LoadFromStream(&in), platform::Exception);
    gr->GiveCellBitmap(std::move(pic));
    src.SetCells(2, 3, "after");
    platform::TMemoryStream s;
    src.SaveToBinStream(s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    dst.SetCells(1, 1, "kept");
    const QString before = stateOf(dst);
    EXPECT_NE(errorOf([&] { dst.LoadFromBinStream(s); }).find("picture does not decode"), std::string::npos);
    EXPECT_EQ(stateOf(dst), before);
    // The undecodable picture is found before any cell is placed, so both the target's state and
    // the stream position are as they were.
    EXPECT_EQ(s.Position(), 0);
}

TEST(GridCellStream, AnEmptyPayloadStaysEmptyInsteadOfTakingThePreviousCells)
{
    TZurIrovodUdav src;
    src.CreateRadio(1, 1, 0, 0)->Add("first cell's");
    // A radio cell without items, read after one that has an item. The progress cells in column 2
    // form a second such pair, full in row 1 and blank in row 2.
    src.CreateRadio(1, 2, 0, 0);
    TCellGraphic* gr = src.CreateCellGraphic(2, 1);
    gr->SetCellType(ctProgress);
    gr->SetCellValue(9);
    gr->SetCellText("nine");
    gr = src.CreateCellGraphic(2, 2);
    gr->SetCellType(ctProgress);
    platform::TMemoryStream s;
    src.SaveToBinStream(s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    dst.LoadFromBinStream(s);
    const TCellGraphic* second = asCellGraphic(dst.GetGridObject(1, 2)->GraphicObject());
    // The list must exist and be empty. Holding "first cell's" would mean that the reader had
    // carried a payload over from an earlier cell.
    EXPECT_EQ(second->CellBitmapAs<TStringList>()->Count(), 0);
    const TCellGraphic* progress = asCellGraphic(dst.GetGridObject(2, 2)->GraphicObject());
    EXPECT_EQ(progress->CellValue(), 0);
    EXPECT_EQ(progress->CellText(), "");
}

TEST(GridCellStream, NodeRowsAreCountedAfterLoading)
{
    TZurIrovodUdav src;
    src.SetRowCount(6);
    src.AddNode(1, 2);
    src.AddNode(4, 2);
    platform::TMemoryStream s;
    src.SaveToBinStream(s);
    s.SetPosition(0);
    TZurIrovodUdav dst;
    dst.LoadFromBinStream(s);
    // The fresh target has had no AddNode call of its own, so the count of 2 must have been worked
    // out from the loaded cells.
    EXPECT_EQ(dst.NodeCount(), 2);
}

}  // namespace
