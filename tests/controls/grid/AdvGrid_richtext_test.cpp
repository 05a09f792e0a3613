// Rich-text cells: the hidden rich edit, their save, tooltip and hint texts, painting and measuring.
#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QTextCursor>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// The empty entry before the first semicolon is colour 0, the default colour, so \cf1 picks red
// and \cf2 or \highlight2 picks blue.
const QString kColours = QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}");
// One bold red word, then plain text in the default colour.
const QString kBoldRed = QStringLiteral("{\\rtf1\\ansi") + kColours +
                         QStringLiteral("{\\b\\fs36\\cf1 Red}\\fs36  plain}");

// A grid with no parent, 4 columns by 5 rows. Calls take the column first, so the cells run from
// (0,0) to (3,4), and the tests use indexes such as 99, 7 or -1 to step outside.
class RichGrid : public ::testing::Test {
protected:
    TZurIrovodUdav g;
    void SetUp() override
    {
        g.SetColCount(4);
        g.SetRowCount(5);
    }
};

// Counts the pixels of img inside R for which Test holds.
int countPixels(const QImage& img, const QRect& R, const std::function<bool(QColor)>& Test)
{
    // QRect::right() and bottom() name the last pixel inside the rectangle, hence <= in both
    // loops: a rectangle at y 4 with height 32 covers rows 4 to 35.
    int n = 0;
    for (int y = R.top(); y <= R.bottom(); ++y)
        for (int x = R.left(); x <= R.right(); ++x)
            if (Test(img.pixelColor(x, y))) ++n;
    return n;
}
// The limits accept nearly solid colour only. A red glyph edge that half covers a white pixel
// gives about (255,128,128) and is not counted, so the thresholds in the tests are far below the
// full area of the glyphs.
bool reddish(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool bluish(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }
bool darkish(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }
// An exact comparison, so even the faintest smoothed edge counts. That is what the checks that
// nothing was drawn in an area rely on.
bool notWhite(QColor c) { return c != QColor(Qt::white); }

// The hint record of the string grid, for calling the hint builder directly.
struct HintGrid : TZurIrovodUdav {
    using TZurIrovodUdav::TZurIrovodUdav;
    using Info = TZurIrovodUdav::THintInfo;
};

void savePng(const QImage& img, const QString& name)
{
    // mkpath also succeeds when the directory is already there. The result of save is ignored, so
    // a picture that can't be written does not fail a test.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

}  // namespace

// --- The hidden rich edit ---------------------------------------------------------------------------------

TEST_F(RichGrid, TheRichEditIsMadeOnceAndLoadsCellsAsRtf)
{
    TAdvRichEdit& re = g.RichEdit();
    EXPECT_EQ(&re, &g.RichEdit()) << "one rich edit for the grid's life";
    g.SetCells(1, 1, kBoldRed);
    g.CellToRich(1, 1, re);
    EXPECT_EQ(re.Text(), QStringLiteral("Red plain"));
    g.CellToRich(2, 2, re);
    EXPECT_EQ(re.Text(), QString()) << "an empty cell clears it";
    // Loads text again first, as the cell outside the grid can only be seen to clear the edit if
    // there is something to clear.
    g.CellToRich(1, 1, re);
    g.CellToRich(99, 1, re);
    EXPECT_EQ(re.Text(), QString()) << "a cell outside the grid clears it too";
    g.CellToRich(1, -1, re);
    EXPECT_EQ(re.Text(), QString());
}

TEST_F(RichGrid, RichToCellWritesTheDocumentBackAsRtfThatReadsTheSame)
{
    // Bold red, a larger size, italic blue with a character beyond 8 bits, two paragraphs.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi") + kColours +
                        QStringLiteral("{\\b\\fs36\\cf1 Red}\\fs20  plain\\par {\\i\\cf2 gr\\u252?n}}");
    g.SetCells(1, 1, rtf);
    TAdvRichEdit& re = g.RichEdit();
    g.CellToRich(1, 1, re);
    const QString s = g.RichToString(re);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 256; }))
        << "one character per byte";

    g.RichToCell(2, 3, re);
    EXPECT_EQ(g.Cells(2, 3), s);
    // A second, separate rich edit, so what it shows can only come from the cell and not from the
    // document that was written.
    TAdvRichEdit back;
    g.CellToRich(2, 3, back);
    EXPECT_EQ(back.Text(), QStringLiteral("Red plain\r\ngr\u00FCn"));
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past pos. Positions count a paragraph break as one character, though Text() writes
    // it as two: "Red plain" takes 0 to 8, the break 9, and "grün" starts at 10.
    const auto formatAt = [&](int pos) {
        QTextCursor c(&back.Document());
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    EXPECT_TRUE(formatAt(0).font().bold());
    EXPECT_EQ(formatAt(0).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(0).font().pointSizeF(), 18.0);
    EXPECT_FALSE(formatAt(4).font().bold());
    EXPECT_EQ(formatAt(5).font().pointSizeF(), 10.0);
    EXPECT_TRUE(formatAt(10).font().italic()) << "the second paragraph";
    EXPECT_EQ(formatAt(10).foreground().color(), QColor(0, 0, 255));

    // Loading the written text and writing it again gives the same text.
    g.CellToRich(2, 3, re);
    // The comparison is with s, the first written text, and not with the hand-made source, which
    // the writer is free to phrase differently. Once written, the form has to be stable.
    g.RichToCell(3, 4, re);
    EXPECT_EQ(g.Cells(3, 4), s);
}

// --- Texts of RTF cells ------------------------------------------------------------------------------------

TEST_F(RichGrid, SaveTextIsPlainUnlessSaveWithRtfThenTheRtfWithoutLineBreaks)
{
    // The line breaks stand in three places: after \ansi, after the first \par and, as a lone \n,
    // after the last one. The closing \par ends the second paragraph without adding an empty line,
    // so the plain text is just "one" and "two".
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\r\n{\\b one}\\par\r\ntwo\\par\n}");
    g.SetCells(1, 1, rtf);
    QString v;
    EXPECT_FALSE(g.SaveWithRTF()) << "plain text by default";
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(v, QStringLiteral("one\r\ntwo"));

    g.SetSaveWithRTF(true);
    g.GetSaveCellText(1, 1, v);
    EXPECT_FALSE(v.contains(u'\r') || v.contains(u'\n'));
    // A line break that ended a control word becomes a space, so "\par" and "two" do not run together.
    EXPECT_EQ(v, QStringLiteral("{\\rtf1\\ansi {\\b one}\\par two\\par }"));
    // The space put in for a line break is the delimiter of the control word before it, which an
    // RTF reader swallows. The text therefore reads the same as before, with no extra blanks.
    EXPECT_EQ(platform::RichTextToPlainText(v), QStringLiteral("one\r\ntwo"));

    // OnSaveCell still has the last word, and sees the converted text.
    g.SetSaveWithRTF(false);
    QString seen;
    // Value comes in by reference: on entry it holds the text the grid made, and what the handler
    // leaves in it is what GetSaveCellText returns.
    g.OnSaveCell = [&](TObject*, int, int, QString& Value) {
        seen = Value;
        Value = QStringLiteral("handler");
    };
    g.GetSaveCellText(1, 1, v);
    EXPECT_EQ(seen, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(v, QStringLiteral("handler"));

    // Text that only looks a little like RTF is not RTF.
    g.OnSaveCell = nullptr;
    // The text has braces and a control word but does not begin with {\rtf, so it is saved
    // unchanged, backslash included.
    g.SetCells(2, 1, QStringLiteral("a {\\b} b"));
    g.GetSaveCellText(2, 1, v);
    EXPECT_EQ(v, QStringLiteral("a {\\b} b"));
}

TEST_F(RichGrid, TheBalloonOfAnRtfCellShowsItsPlainText)
{
    g.Balloon().SetEnable(true);
    g.SetCells(1, 1, QStringLiteral("{\\rtf1\\par\\par Total:\\tab {\\b 42}}"));
    TBalloonTip tip;
    ASSERT_TRUE(g.GetBalloonTip(1, 1, tip));
    // Leading line breaks skipped, the tab a space.
    EXPECT_EQ(tip.Text, QStringLiteral("Total: 42"));

    // A long RTF text is cut by its plain length, not the length of its source.
    QString body;
    // Each group is 6 characters of source for one x, so the source has over 12600 characters and
    // the plain text 2100. The tip has 2048 including the three dots, which makes 2045 times x;
    // the check on its start shows that no source is left in it.
    for (int i = 0; i < 2100; ++i) body += QStringLiteral("{\\b x}");
    g.SetCells(1, 2, QStringLiteral("{\\rtf1 ") + body + QStringLiteral("}"));
    ASSERT_TRUE(g.GetBalloonTip(1, 2, tip));
    EXPECT_EQ(tip.Text.size(), 2048);
    EXPECT_TRUE(tip.Text.startsWith(QStringLiteral("xxx")));
    EXPECT_TRUE(tip.Text.endsWith(QStringLiteral("x...")));
}

TEST(RichGridHint, TheHintOfAnRtfCellIsItsPlainTextWithOrWithoutHtmlHints)
{
    QWidget win;
    win.resize(420, 200);
    // The window owns the grid and deletes it when the test ends.
    auto* g = new HintGrid(&win);
    g->setGeometry(0, 0, 400, 180);
    g->SetColCount(3);
    g->SetRowCount(3);
    g->SetCells(1, 1, kBoldRed);
    g->SetCells(2, 1, QStringLiteral("<b>html</b>"));
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    g->SetHintShowCells(true);
    for (const bool html : {false, true}) {
        g->SetHTMLHint(html);
        const TRect R = g->CellRect(1, 1);
        HintGrid::Info info;
        // The cursor position alone tells the hint builder which cell is meant; two pixels in from
        // the corner is inside the cell and off its border.
        info.CursorPos = TPoint{R.Left + 2, R.Top + 2};
        QString hint;
        g->BuildCellHint(hint, info);
        EXPECT_EQ(hint, QStringLiteral("Red plain")) << "HTMLHint " << html;
    }
    // HTML cells keep their own rule.
    const TRect R = g->CellRect(2, 1);
    HintGrid::Info info;
    info.CursorPos = TPoint{R.Left + 2, R.Top + 2};
    QString hint;
    // HTMLHint is still true from the last pass of the loop, so the hint of the HTML cell is
    // expected with its tags.
    g->BuildCellHint(hint, info);
    EXPECT_EQ(hint, QStringLiteral("<b>html</b>"));
}

// --- Painting ---------------------------------------------------------------------------------------------

class RichPaint : public RichGrid {
protected:
    TBitmap bmp;
    const TRect cell{0, 0, 220, 40};
    void SetUp() override
    {
        // The base sets the size of the grid and has to run first, so that cell (1,1) exists when
        // its text is stored.
        RichGrid::SetUp();
        bmp.SetSize(cell.Width(), cell.Height());
        g.SetCells(1, 1, kBoldRed);
        g.SetXYOffset(TPoint{4, 4});
    }
    // Paints the given grid cell into the same rectangle at the top left of the bitmap, whatever
    // its place in the grid. The white fill wipes the previous picture, and the deep copy keeps
    // the returned image unchanged when a test paints again.
    QImage paint(const QString& name, int ACol = 1, int ARow = 1)
    {
        TCanvas& c = bmp.Canvas();
        c.Brush().SetColor(clWhite);
        c.FillRect(cell);
        g.PaintCellRichText(ACol, ARow, cell, c);
        QImage img = bmp.Image().copy();
        savePng(img, name);
        return img;
    }
};

TEST_F(RichPaint, ABoldRedWordThenPlainTextInTheDefaultColour)
{
    const QImage img = paint(QStringLiteral("rich_bold_red"));
    // The word is measured in the font the RTF asks for, bold at 18 pt (\fs36), to find where the
    // red ends on the machine that runs the test.
    const int redWidth = QFontMetrics([] {
                             QFont f;
                             f.setPointSizeF(18);
                             f.setBold(true);
                             return f;
                         }())
                             .horizontalAdvance(QStringLiteral("Red"));
    // The red word sits at the left, the dark plain word after it.
    const QRect left(4, 4, redWidth, 32);
    // Starts 8 pixels after the measured end of the red word, so that a smoothed or overhanging
    // edge of the "d" is not taken for part of the plain word.
    const QRect right(4 + redWidth + 8, 4, 100, 32);
    EXPECT_GT(countPixels(img, left, reddish), 30);
    EXPECT_EQ(countPixels(img, right, reddish), 0);
    EXPECT_GT(countPixels(img, right, darkish), 30);
    // Painting goes through the grid's one shared rich edit, so a document someone left in
    // RichEdit() is replaced by the painted cell.
    EXPECT_EQ(g.RichEdit().Text(), QStringLiteral("Red plain")) << "the painter loaded the cell";
}

TEST_F(RichPaint, TheXOffsetInsetsTheTextOnAllFourSidesAndNothingLeavesTheRectangle)
{
    // A long wrapped text fills the rectangle: it must stop at the inset on every side.
    QString many;
    for (int i = 0; i < 60; ++i) many += QStringLiteral("word ");
    g.SetCells(1, 1, QStringLiteral("{\\rtf1\\fs28 ") + many + QStringLiteral("}"));
    g.SetXYOffset(TPoint{6, 0});  // only X counts, also for top and bottom
    // The bitmap is 20 pixels larger each way and the cell is painted at (10,10), which leaves a
    // white margin of 10 pixels where any overflow would show.
    bmp.SetSize(cell.Width() + 20, cell.Height() + 20);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, bmp.Width(), bmp.Height()});
    const TRect r{10, 10, 10 + cell.Width(), 10 + cell.Height()};
    g.PaintCellRichText(1, 1, r, c);
    const QImage img = bmp.Image().copy();
    savePng(img, QStringLiteral("rich_inset"));
    // The painted rectangle starts at 10, plus 6 of inset gives 16. Both sides together take 12,
    // so the text area is 208 by 28 pixels.
    const QRect inner(16, 16, cell.Width() - 12, cell.Height() - 12);
    EXPECT_GT(countPixels(img, inner, notWhite), 100) << "text is drawn inside";
    // The inner rectangle lies within the image, so equal counts mean that not one pixel outside
    // it was touched.
    const int all = countPixels(img, img.rect(), notWhite);
    EXPECT_EQ(all, countPixels(img, inner, notWhite)) << "nothing outside the inset rectangle";
    // Only whole lines are drawn: the rows below the last whole line stay empty.
    const QFontMetrics fm([] {
        QFont f;
        f.setPointSizeF(14);
        return f;
    }());
    // With a line spacing of 22, for example, one line fits into the 28 pixels and the strip below
    // it is 28 - 22 - 1 = 5 pixels high. The one pixel skipped allows for rounding at the foot of
    // the line.
    const int lines = inner.height() / fm.lineSpacing();
    ASSERT_GE(lines, 1);
    const QRect below(inner.left(), inner.top() + lines * fm.lineSpacing() + 1, inner.width(),
                      inner.height() - lines * fm.lineSpacing() - 1);
    // When the lines fill the height there is no strip left to look at.
    if (below.height() > 0) EXPECT_EQ(countPixels(img, below, notWhite), 0) << "no half line at the bottom";
}

TEST_F(RichPaint, ASelectedCellTakesTheSelectionTextColourUnlessRtfColoursAreKept)
{
    g.SetSelectionTextColor(TColor(0xFF0000));  // blue (0x00BBGGRR)
    g.SetCol(2);
    g.SetRow(2);
    // Left, top, right, bottom, both ends included: columns 1 to 2 and rows 1 to 2.
    g.SetSelection(TGridRect{1, 1, 2, 2});
    ASSERT_TRUE(g.IsSelected(1, 1));
    QImage img = paint(QStringLiteral("rich_selected"));
    EXPECT_EQ(countPixels(img, img.rect(), reddish), 0) << "the red word took the selection colour";
    // The limit is twice that of the red word alone, as the plain word turns blue along with it.
    EXPECT_GT(countPixels(img, img.rect(), bluish), 60);

    g.SetSelectionRTFKeep(true);
    img = paint(QStringLiteral("rich_selected_keep"));
    EXPECT_GT(countPixels(img, img.rect(), reddish), 30);

    // The focused current cell is drawn unselected, the other corner of the selection selected.
    g.SetSelectionRTFKeep(false);
    g.SetCells(2, 2, kBoldRed);
    // Either corner may be the current cell once the selection is set, so the test asks the grid
    // instead of assuming one. 3 - cc and 3 - cr then give the opposite corner: 1 becomes 2 and 2
    // becomes 1. Both corners hold the same RTF, so a difference in colour comes from the
    // selection state alone.
    const int cc = g.Col();
    const int cr = g.Row();
    ASSERT_TRUE((cc == 1 && cr == 1) || (cc == 2 && cr == 2));
    img = paint(QStringLiteral("rich_current"), cc, cr);
    EXPECT_GT(countPixels(img, img.rect(), reddish), 30);
    img = paint(QStringLiteral("rich_current_other"), 3 - cc, 3 - cr);
    EXPECT_EQ(countPixels(img, img.rect(), reddish), 0);
    g.SetOptions(g.Options() + Grids::TGridOptions{Grids::goDrawFocusSelected});
    img = paint(QStringLiteral("rich_current_focus_selected"), cc, cr);
    EXPECT_EQ(countPixels(img, img.rect(), reddish), 0) << "goDrawFocusSelected draws it selected";
    // Takes the option out again so that the last part runs under the options the test began with.
    g.SetOptions(g.Options() - Grids::TGridOptions{Grids::goDrawFocusSelected});

    // None as selection text colour leaves the text alone.
    g.SetCol(2);
    g.SetRow(2);
    g.SetSelection(TGridRect{1, 1, 2, 2});
    g.SetSelectionTextColor(clNone);
    img = paint(QStringLiteral("rich_selected_none"));
    EXPECT_GT(countPixels(img, img.rect(), reddish), 30);
}

TEST_F(RichPaint, UnderDisjunctRowSelectTheMarkedRowsAreSelected)
{
    g.SetSelectionTextColor(TColor(0xFF0000));
    g.MouseActions().SetDisjunctRowSelect(true);
    // The same RTF as in row 1, so the marking of the row is the only difference between the two
    // pictures.
    g.SetCells(1, 3, kBoldRed);
    g.SetRowSelect(3, true);
    ASSERT_TRUE(g.RowSelect(3));
    ASSERT_FALSE(g.RowSelect(1));
    QImage img = paint(QStringLiteral("rich_disjunct_marked"), 1, 3);
    EXPECT_EQ(countPixels(img, img.rect(), reddish), 0);
    EXPECT_GT(countPixels(img, img.rect(), bluish), 60);
    img = paint(QStringLiteral("rich_disjunct_unmarked"), 1, 1);
    EXPECT_GT(countPixels(img, img.rect(), reddish), 30);
}

// Under DisjunctCellSelect the selection rectangle says which cells are selected, not the list of cells.
TEST_F(RichPaint, UnderDisjunctCellSelectTheSelectionRectangleCounts)
{
    g.SetSelectionTextColor(TColor(0xFF0000));
    g.MouseActions().SetDisjunctCellSelect(true);
    g.SetCells(1, 3, kBoldRed);
    g.SetCells(2, 1, kBoldRed);
    g.ClearSelectedCells();
    // The two cells are chosen so that the two rules disagree on both: (1,3) is in the list but
    // outside the rectangle, (2,1) is in the rectangle but not in the list. (2,1) is also neither
    // the top left nor the bottom right corner, so it is not the current cell, which would be
    // drawn unselected.
    g.SetSelectedCells(1, 3, true);
    g.SetCol(3);
    g.SetRow(3);
    g.SetSelection(TGridRect{1, 1, 2, 2});
    // Checks that setting the selection left the list alone and that the rectangle is as asked.
    // Otherwise the pictures would prove nothing.
    ASSERT_TRUE(g.SelectedCells(1, 3));
    ASSERT_EQ(g.Selection().Left, 1);
    ASSERT_EQ(g.Selection().Bottom, 2);
    QImage img = paint(QStringLiteral("rich_disjunct_cell_listed"), 1, 3);
    EXPECT_GT(countPixels(img, img.rect(), reddish), 30) << "a listed cell outside the selection";
    img = paint(QStringLiteral("rich_disjunct_cell_in_selection"), 2, 1);
    EXPECT_EQ(countPixels(img, img.rect(), reddish), 0) << "a cell of the selection";
    EXPECT_GT(countPixels(img, img.rect(), bluish), 60);
}

// The inset is the X offset in the canvas's resolution: twice as many pixels on a 192 dpi canvas.
TEST_F(RichPaint, TheInsetFollowsTheResolutionOfTheCanvas)
{
    QString many;
    for (int i = 0; i < 60; ++i) many += QStringLiteral("word ");
    g.SetCells(1, 1, QStringLiteral("{\\rtf1\\fs28 ") + many + QStringLiteral("}"));
    g.SetXYOffset(TPoint{6, 0});
    for (int ppi : {96, 192}) {
        SCOPED_TRACE(ppi);
        bmp.Canvas().SetPixelsPerInch(ppi);
        const QImage img = paint(QStringLiteral("rich_inset_%1").arg(ppi));
        // 6 pixels at 96 dpi and 6 * 192 / 96 = 12 at 192 dpi.
        const int inset = 6 * ppi / 96;
        EXPECT_EQ(countPixels(img, QRect(0, 0, inset, cell.Height()), notWhite), 0);
        EXPECT_EQ(countPixels(img, QRect(0, 0, cell.Width(), inset), notWhite), 0);
        // The strip just inside the inset must hold some text, which rules out an inset that is
        // too large; the two checks before it rule out one that is too small.
        EXPECT_GT(countPixels(img, QRect(inset, inset, 8, cell.Height() - 2 * inset), notWhite), 0);
    }
    bmp.Canvas().SetPixelsPerInch(96);
}

TEST_F(RichPaint, ParagraphsKeepTheirAlignmentHighlightAndStyles)
{
    g.SetCells(1, 1, QStringLiteral("{\\rtf1\\ansi") + kColours +
                         QStringLiteral("\\fs20\\qc {\\cf1 mid}\\par\\qr {\\highlight2 end}\\par\\ql {\\i\\ul it}}"));
    // The usual 40 pixels are too low for three lines of 10 pt, so this test makes its own bitmap
    // and does not use paint().
    bmp.SetSize(cell.Width(), 70);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, cell.Width(), 70});
    g.PaintCellRichText(1, 1, TRect{0, 0, cell.Width(), 70}, c);
    const QImage img = bmp.Image().copy();
    savePng(img, QStringLiteral("rich_paragraphs"));
    const int lh = QFontMetrics([] {
                       QFont f;
                       f.setPointSizeF(10);
                       return f;
                   }())
                       .lineSpacing();
    // The centred red word lies around the middle of the first line.
    const int mid = cell.Width() / 2;
    // The middle is at x 110, so red is looked for from 95 to 124, and none may be found from 4 to
    // 83, where a left-aligned word would be.
    EXPECT_GT(countPixels(img, QRect(mid - 15, 4, 30, lh), reddish), 10);
    EXPECT_EQ(countPixels(img, QRect(4, 4, mid - 30, lh), reddish), 0);
    // The right-aligned highlight ends at the inset's right edge.
    EXPECT_GT(countPixels(img, QRect(cell.Width() - 4 - 30, 4 + lh, 30, lh), bluish), 30);
    EXPECT_EQ(countPixels(img, QRect(4, 4 + lh, mid, lh), bluish), 0);
    // The italic underlined word starts at the left.
    EXPECT_GT(countPixels(img, QRect(4, 4 + 2 * lh, 20, lh), darkish), 10);
}

TEST(RichDesign, AtDesignTimeNothingIsPaintedOrMeasured)
{
    // The second argument puts the grid in design mode. The cell has text and the canvas is valid,
    // so only that mode can explain the untouched bitmap and the zero size.
    TZurIrovodUdav g(nullptr, true);
    g.SetColCount(3);
    g.SetRowCount(3);
    g.SetCells(1, 1, kBoldRed);
    TBitmap bmp;
    bmp.SetSize(100, 30);
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(TRect{0, 0, 100, 30});
    g.PaintCellRichText(1, 1, TRect{0, 0, 100, 30}, bmp.Canvas());
    EXPECT_EQ(countPixels(bmp.Image(), QRect(0, 0, 100, 30), notWhite), 0);
    EXPECT_EQ(g.GetCellRichTextSize(1, 1, 0), TSize{});
}

// --- Measuring --------------------------------------------------------------------------------------------

TEST_F(RichGrid, TheSizeIsTheDocumentsWrappedOrNotPlusFourInHeight)
{
    g.SetCells(1, 1, QStringLiteral("{\\rtf1\\fs24 alpha beta gamma delta}"));
    QFont f = g.Font().ToQFont();
    f.setPointSizeF(12);
    const QFontMetrics fm(f);
    // A width of 0 means no wrapping, so this is the size of the text on one line.
    const TSize line = g.GetCellRichTextSize(1, 1, 0);
    EXPECT_NEAR(line.cx, fm.horizontalAdvance(QStringLiteral("alpha beta gamma delta")), 2);
    EXPECT_NEAR(line.cy, fm.height() + 4, 2);

    const int halves = std::max(fm.horizontalAdvance(QStringLiteral("alpha beta")),
                                fm.horizontalAdvance(QStringLiteral("gamma delta")));
    // The wider half plus 2 pixels of slack: "alpha beta" fits on a line but "gamma" does not fit
    // after it, so the text breaks into exactly two lines.
    const TSize wrapped = g.GetCellRichTextSize(1, 1, halves + 2);
    EXPECT_LT(wrapped.cx, line.cx);
    EXPECT_NEAR(wrapped.cy, 2 * fm.lineSpacing() + 4, 3) << "two lines";

    // A paragraph mark adds a line; bigger text is taller.
    g.SetCells(1, 2, QStringLiteral("{\\rtf1\\fs24 a\\par b}"));
    EXPECT_NEAR(g.GetCellRichTextSize(1, 2, 0).cy, 2 * fm.lineSpacing() + 4, 3);
    g.SetCells(1, 3, QStringLiteral("{\\rtf1\\fs72 a}"));
    // 36 pt against 12 pt. If a 12 pt line is 20 pixels high, line.cy is 24 and the large text
    // about 64, well over 48; the fixed 4 pixels do not spoil the comparison.
    EXPECT_GT(g.GetCellRichTextSize(1, 3, 0).cy, 2 * line.cy);

    // Outside the grid: no size.
    EXPECT_EQ(g.GetCellRichTextSize(7, 1, 0), TSize{});
    EXPECT_EQ(g.GetCellRichTextSize(1, 9, 0), TSize{});
}

// Measured for the grid, an RTF cell wraps in its text area as the grid wraps, with or without SB.
TEST_F(RichGrid, TheTextSizeOfAnRtfCellWrapsInTheCellAsTheGridWraps)
{
    g.SetCells(1, 1, QStringLiteral("{\\rtf1\\fs24 alpha beta gamma delta epsilon zeta eta theta}"));
    g.SetColWidths(1, 90);
    g.SetXYOffset(TPoint{2, 2});
    const TSize oneLine = g.GetCellRichTextSize(1, 1, 0);
    // Without this the text would fit in the column and the wrapping below would not be tested.
    ASSERT_GT(oneLine.cx, 90);
    for (bool sb : {false, true}) {
        SCOPED_TRACE(sb);
        const TSize wrapped = g.GetCellTextSize(1, 1, false, sb);
        // The X offset of 2 is taken off on both sides, which leaves 86 of the 90 pixels for text.
        EXPECT_LE(wrapped.cx, 90 - 4);
        // The 4 pixels added to each height are taken off first, so the text must be taller than
        // two bare lines.
        EXPECT_GT(wrapped.cy, 2 * (oneLine.cy - 4));
    }
    g.SetWordWrap(false);
    EXPECT_EQ(g.GetCellTextSize(1, 1, false, false), oneLine);
    EXPECT_EQ(g.GetCellTextSize(1, 1, false, true), oneLine);
}

TEST_F(RichGrid, TextWithoutItsOwnSizeIsMeasuredInTheCellsFontGrownByTheZoom)
{
    // There is no \fs in the text, so the size has to come from the font of the cell and not from
    // a default of the RTF reader.
    g.SetCells(1, 1, QStringLiteral("{\\rtf1 Wide text}"));
    const TSize base = g.GetCellRichTextSize(1, 1, 0);
    const QFontMetrics fm(g.Font().ToQFont());
    EXPECT_NEAR(base.cx, fm.horizontalAdvance(QStringLiteral("Wide text")), 2);
    g.SetZoomFactor(6);
    EXPECT_GT(g.GetCellRichTextSize(1, 1, 0).cx, base.cx);
}

// The rich edit measures the cell's text laid out in the cell, never the RTF source.
TEST_F(RichGrid, AutoSizeSizesAnRtfColumnByItsTextNotItsSource)
{
    // Only "abc" is text here. The font and colour tables make the source many times wider, so a
    // column sized by the source would fail the upper limit of half its width.
    const QString source = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                                          "\\f0\\cf1 abc}");
    g.SetCells(1, 1, source);
    g.AutoSizeCol(1, 0);
    const int textWidth = g.GetCellRichTextSize(1, 1, 0).cx;
    EXPECT_LT(g.ColWidths(1), QFontMetrics(g.Font().ToQFont()).horizontalAdvance(source) / 2);
    EXPECT_GE(g.ColWidths(1), textWidth);
}
