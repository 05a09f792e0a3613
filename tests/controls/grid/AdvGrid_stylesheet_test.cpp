// The whole painter over real content: one sheet of a small grid in each of the sixteen style presets, and
// one grid holding merged cells, mini-HTML, rich text, check boxes and a selection. Both are written to
// screens/ to be looked at; the checks read the pictures back.
#include "controls/grid/AdvGrid.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <set>

namespace {

// A pixel of the cell's face, clear of its left-aligned text and its edges.
QColor face(const QImage& img, const TRect& r)
{
    // The sample lies five pixels in from the right edge at half height, so a cell spanning x 60
    // to 120 and y 0 to 20 is read at (115, 10). This works only while the text is too short to
    // reach that far.
    return img.pixelColor(r.Right - 5, (r.Top + r.Bottom) / 2);
}

// Pixels in R whose colour is near Target (each channel within Tol).
int countNear(const QImage& img, const TRect& r, QColor Target, int Tol)
{
    int n = 0;
    // The rectangle is clipped to the picture because pixelColor is valid only inside it. Right
    // and Bottom are exclusive, and a rectangle wholly outside the picture counts 0.
    for (int y = std::max(0, r.Top); y < std::min(img.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(img.width(), r.Right); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - Target.red()) <= Tol && std::abs(c.green() - Target.green()) <= Tol &&
                std::abs(c.blue() - Target.blue()) <= Tol)
                ++n;
        }
    return n;
}

void fillSmall(TZurIrovodUdav& g)
{
    // Four columns of 60 and five rows of 20 need 240 by 100 pixels, which the 250 by 110 grid
    // holds, so the cells read later are all in view.
    g.SetColCount(4);
    g.SetRowCount(5);
    g.SetDefaultColWidth(60);
    g.SetDefaultRowHeight(20);
    g.resize(250, 110);
    const char* heads[] = {"", "Name", "Value", "Unit"};
    for (int c = 0; c < 4; ++c) g.SetCells(c, 0, QString::fromLatin1(heads[c]));
    for (int r = 1; r < 5; ++r) {
        g.SetCells(0, r, QString::number(r));
        for (int c = 1; c < 4; ++c) g.SetCells(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    // Columns 1 to 2 and rows 2 to 3 are selected. The test relies on this: cell (1, 2) is its
    // selected sample, and (3, 4) lies outside as its plain one.
    g.SetSelection(TGridRect{1, 2, 2, 3});
}

// The index is the numeric value of the style, so the order must follow the enumeration. Too few
// names would leave null pointers at the end, and the captions and traces read every entry.
const char* const kStyleNames[AdvGridStyleCount] = {
    "Office 2003 Blue",    "Office 2003 Silver", "Office 2003 Olive", "Office 2003 Classic",
    "Office 2007 Luna",    "Office 2007 Obsidian", "Windows XP",      "Whidbey",
    "Custom",              "Office 2007 Silver", "Windows Vista",     "Windows 7",
    "Terminal",            "Office 2010 Blue",   "Office 2010 Silver", "Office 2010 Black",
};

}  // namespace

TEST(GridStyleSheet, EveryStyleShowsItsHeadersAndSelectionApartFromThePlainCells)
{
    // A tile has room for a 4 pixel margin beside the 250 pixel grid (254 of 260) and an 18 pixel
    // caption above its 110 pixels (128 of 132), so neighbours do not overlap.
    constexpr int kCellW = 260, kCellH = 132;
    QImage sheet(4 * kCellW, 4 * kCellH, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    std::set<QRgb> headerColours;
    for (int s = 0; s < AdvGridStyleCount; ++s) {
        SCOPED_TRACE(kStyleNames[s]);
        // Each style gets a new grid, so nothing set by the style before it can colour the
        // samples.
        TZurIrovodUdav g;
        fillSmall(g);
        g.SetStyle(static_cast<TAdvGridStyle>(s));
        const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor header = face(img, g.CellRect(2, 0));
        const QColor selected = face(img, g.CellRect(1, 2));
        const QColor plain = face(img, g.CellRect(3, 4));
        EXPECT_NE(selected, plain) << "the selection shows";
        EXPECT_NE(header, plain) << "the header stands apart from the cells";
        headerColours.insert(header.rgb());
        // Tiles fill the sheet row by row: style 6 goes to column 2 of row 1, at (520, 132).
        const int x = (s % 4) * kCellW, y = (s / 4) * kCellH;
        p.drawText(QRect(x + 4, y, kCellW - 8, 18), Qt::AlignLeft | Qt::AlignVCenter, kStyleNames[s]);
        p.drawImage(x + 4, y + 18, img);
    }
    p.end();
    // The set drops repeated colours, so styles may share a header colour as long as the sixteen
    // yield at least eight different ones.
    EXPECT_GE(headerColours.size(), 8u) << "the styles give the headers their own colours";
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    ASSERT_TRUE(sheet.save(QStringLiteral(CFG_SCREENS_DIR "/grid_styles_sheet.png")));
}

TEST(GridStyleSheet, MergedHtmlRichTextCheckBoxesAndSelectionInOneGrid)
{
    TZurIrovodUdav g;
    g.SetColCount(5);
    g.SetRowCount(7);
    g.SetDefaultColWidth(110);
    g.SetDefaultRowHeight(24);
    g.resize(560, 190);
    g.SetLook(glOffice2007);
    const char* heads[] = {"", "Text", "HTML", "Rich text", "Check"};
    for (int c = 0; c < 5; ++c) g.SetCells(c, 0, QString::fromLatin1(heads[c]));
    for (int r = 1; r < 7; ++r) {
        g.SetCells(0, r, QString::number(r));
        g.SetCells(1, r, QStringLiteral("plain %1").arg(r));
        g.SetCells(2, r, QStringLiteral("<b>bold</b> <font color=\"#FF0000\">red</font> %1").arg(r));
        // The colour table starts with an empty entry, the default colour, which makes \cf1 the
        // blue one that is counted below.
        g.SetCells(3, r, QStringLiteral("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\b rich\\b0  \\cf1 blue\\cf0 }"));
        g.AddCheckBox(4, r, r % 2 == 0, false);
    }
    // The range starts at column 1, row 5 and is one column wide and two rows high. Its text is
    // set afterwards, replacing the plain text the loop gave the base cell.
    g.MergeCells(1, 5, 1, 2);
    g.SetCells(1, 5, QStringLiteral("merged over two rows"));
    g.SetSelection(TGridRect{1, 2, 2, 3});
    // The checks read the saved file, not the widget. If it could not be loaded, the image would
    // be empty and the red and blue counts would fail at 0.
    const QString path = testsupport::RenderToPng(&g, "grid_everything");
    const QImage img = QImage(path).convertToFormat(QImage::Format_RGB32);

    EXPECT_GT(countNear(img, g.CellRect(2, 1), QColor(255, 0, 0), 60), 3) << "the HTML cell's red word";
    EXPECT_GT(countNear(img, g.CellRect(3, 1), QColor(0, 0, 255), 60), 3) << "the rich-text cell's blue word";
    const TRect rich = g.CellRect(3, 1);
    // The strip begins 80 pixels into the 110 pixel cell, beyond the two short words. Dark pixels
    // there, with channels up to 110, would mean a longer text was drawn.
    EXPECT_EQ(countNear(img, TRect{rich.Left + 80, rich.Top + 1, rich.Right - 2, rich.Bottom - 2}, QColor(0, 0, 0), 110),
              0)
        << "the rich text is drawn, not its source (which would run across the whole cell)";
    const TRect merged = g.CellRect(1, 5);
    EXPECT_GE(merged.Bottom - merged.Top, 2 * 24) << "the merged range is one cell over two rows";
    const TRect check = g.CellRect(4, 2);
    // This counts the pixels that are not nearly white. Column 4 is outside the selection, so its
    // tint cannot be mistaken for the box.
    EXPECT_GT(check.Width() * check.Height() - countNear(img, check, QColor(Qt::white), 8), 40)
        << "the check box is drawn";
}
