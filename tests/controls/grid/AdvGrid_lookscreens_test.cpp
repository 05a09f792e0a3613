// What a small grid looks like in each look preset and with colour tones: rendered to screens/look_*.png,
// with the selection and the grid lines checked in the picture.
#include "controls/grid/AdvGrid.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Bundles the picture with the rectangles and colours the grid had when it was drawn, so that
// pixel checks use matching values.
struct Shot {
    QImage image;
    TRect selected;
    TRect plain;
    TColor selection;
    TColor gridLine;
};

// Cell text is row times ten plus column, so column 3 in row 2 shows 23. The selection covers
// columns 1 to 2 and rows 2 to 3; shoot relies on this for its two sample cells.
void fill(TZurIrovodUdav& g)
{
    g.SetColCount(4);
    g.SetRowCount(6);
    g.resize(300, 160);
    const char* heads[] = {"", "Slave", "Input", "Output"};
    for (int c = 0; c < 4; ++c) g.SetCells(c, 0, QString::fromLatin1(heads[c]));
    for (int r = 1; r < 6; ++r) {
        g.SetCells(0, r, QString::number(r));
        for (int c = 1; c < 4; ++c) g.SetCells(c, r, QString::number(r * 10 + c));
    }
    g.SetSelection(TGridRect{1, 2, 2, 3});
}

// Cell (1,2) lies inside the selection made by fill and (3,5) outside it. Changing that selection
// means choosing new sample cells here.
Shot shoot(TZurIrovodUdav& g, const QString& name)
{
    g.show();
    const QString path = testsupport::RenderToPng(&g, name);
    return Shot{QImage(path), g.CellRect(1, 2), g.CellRect(3, 5), g.SelectionColor(), g.GridLineColor()};
}

// A pixel inside the cell, away from its text (bottom left corner, above the grid line).
QColor cellFace(const Shot& s, const TRect& r)
{
    return s.image.pixelColor(r.Left + 2, r.Bottom - 3);
}

// One matching pixel is enough. The right and bottom edges are included, where the grid line is
// expected, and the scan stops at the picture's border.
bool hasColour(const QImage& img, const TRect& r, const QColor& c)
{
    for (int y = r.Top; y <= r.Bottom && y < img.height(); ++y)
        for (int x = r.Left; x <= r.Right && x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) return true;
    return false;
}

TEST(GridLookScreens, EachLookShowsItsSelectionAndGridLines)
{
    struct Case {
        TGridLook look;
        const char* file;
    };
    const Case cases[] = {
        {glStandard, "look_standard"}, {glSoft, "look_soft"},   {glClassic, "look_classic"},
        {glQelt, "look_qelt"},         {glXP, "look_xp"},       {glListView, "look_listview"},
        {glVista, "look_vista"},       {glWin7, "look_win7"},   {glOffice2007, "look_office2007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TZurIrovodUdav g;
        fill(g);
        // A new grid already has glXP, so without this step the glXP row would be ignored as a
        // repeat.
        g.SetLook(glCustom);
        g.SetLook(c.look);
        const Shot s = shoot(g, QString::fromLatin1(c.file));
        ASSERT_FALSE(s.image.isNull());
        // A selection style of its own paints the selection the base grid's way, not in SelectionColor.
        if (g.SelectionStyle() == ssDefault)
            EXPECT_EQ(cellFace(s, s.selected), platform::ToQColor(s.selection));
        else
            EXPECT_NE(cellFace(s, s.selected), cellFace(s, s.plain));
        EXPECT_EQ(cellFace(s, s.plain), platform::ToQColor(g.Color()));
        EXPECT_TRUE(hasColour(s.image, s.plain, platform::ToQColor(s.gridLine))) << "the grid line is drawn";
    }
}

TEST(GridLookScreens, ColourTonesPaintTheHostsColours)
{
    TZurIrovodUdav g;
    fill(g);
    TColorTones t;
    t.Background = {0xFAF5F0, 0xB4B4B4, 0x303030};
    t.Foreground = {0x7A5A3C, 0x505050, 0xFFFFFF};
    t.Selected = {0xD77800, 0xB06000, 0xFFFFFF};
    t.Hover = {0xF0C090, 0xC09060, 0x000000};
    g.SetColorTones(t);
    const Shot s = shoot(g, QStringLiteral("look_colortones"));
    ASSERT_FALSE(s.image.isNull());
    // The first colour of each tone group is the cell's face: Selected for the selection,
    // Background for plain cells and Foreground for fixed ones.
    EXPECT_EQ(cellFace(s, s.selected), platform::ToQColor(0xD77800));
    EXPECT_EQ(cellFace(s, s.plain), platform::ToQColor(0xFAF5F0));
    // Row 4 lies outside the selected rows 2 to 3, so this fixed cell shows its ordinary face.
    const TRect fixed = g.CellRect(0, 4);
    EXPECT_EQ(s.image.pixelColor(fixed.Left + 2, fixed.Bottom - 3), platform::ToQColor(0x7A5A3C));
}

}  // namespace
