// The grid's look objects: their initial values, which writes repaint the grid (and which only store), the
// change notices of the progress look and the modified-row mark, and what they look like in a painted grid.
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/CellGraphic.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// --- Initial values --------------------------------------------------------------------------------------

TEST(LookObjectDefaults, EachObjectStartsWithItsInitialValues)
{
    // Nothing is set on this grid before the values are read, so the table pins what construction
    // alone leaves behind.
    TZurIrovodUdav g;
    const TControlLook& l = g.ControlLook();
    const TGridProgressAppearance& p = g.ProgressAppearance();
    const TBackGround& b = g.BackGround();
    const TShowModified& m = g.ShowModified();
    // long long takes colours, sizes, booleans and enum values alike, so one table and one loop
    // serve them all. A failure then prints bare numbers, and the name tells which property is
    // meant.
    struct Case {
        const char* name;
        long long actual, expected;
    };
    const Case cases[] = {
        {"Color", l.Color(), 0},
        {"CommentColor", l.CommentColor(), 0x0000FF},
        {"CheckSize", l.CheckSize(), 15},
        {"RadioSize", l.RadioSize(), 10},
        {"CheckAlwaysActive", l.CheckAlwaysActive(), false},
        {"RadioAlwaysActive", l.RadioAlwaysActive(), false},
        {"FlatButton", l.FlatButton(), false},
        {"NoDisabledCheckRadioLook", l.NoDisabledCheckRadioLook(), false},
        {"NoDisabledButtonLook", l.NoDisabledButtonLook(), false},
        {"ProgressBorderColor", l.ProgressBorderColor(), 0x808080},
        {"ProgressMarginX", l.ProgressMarginX(), 2},
        {"ProgressMarginY", l.ProgressMarginY(), 2},
        {"ProgressXP", l.ProgressXP(), false},
        {"DropDownAlwaysVisible", l.DropDownAlwaysVisible(), false},
        {"SpinButtonsAlwaysVisible", l.SpinButtonsAlwaysVisible(), false},
        {"DropDownCount", l.DropDownCount(), 8},
        {"FixedDropDownButton", l.FixedDropDownButton(), false},
        {"HintMaxWidth", l.HintMaxWidth(), 0},
        {"FixedGradientFrom", l.FixedGradientFrom(), clNone},
        {"FixedGradientTo", l.FixedGradientTo(), clNone},
        {"FixedGradientMirrorFrom", l.FixedGradientMirrorFrom(), clNone},
        {"FixedGradientMirrorTo", l.FixedGradientMirrorTo(), clNone},
        {"FixedGradientHoverFrom", l.FixedGradientHoverFrom(), 0x808080},
        {"FixedGradientHoverTo", l.FixedGradientHoverTo(), 0xFFFFFF},
        {"FixedGradientHoverMirrorFrom", l.FixedGradientHoverMirrorFrom(), clNone},
        {"FixedGradientHoverMirrorTo", l.FixedGradientHoverMirrorTo(), clNone},
        {"FixedGradientHoverBorder", l.FixedGradientHoverBorder(), 0xC0C0C0},
        {"FixedGradientDownFrom", l.FixedGradientDownFrom(), 0x808080},
        {"FixedGradientDownTo", l.FixedGradientDownTo(), 0xC0C0C0},
        {"FixedGradientDownMirrorFrom", l.FixedGradientDownMirrorFrom(), clNone},
        {"FixedGradientDownMirrorTo", l.FixedGradientDownMirrorTo(), clNone},
        {"FixedGradientDownBorder", l.FixedGradientDownBorder(), 0x808080},
        {"CompleteColor", p.CompleteColor(), 0x0000FF},
        {"CompleteFontColor", p.CompleteFontColor(), 0xFF0000},
        {"UnCompleteColor", p.UnCompleteColor(), clNone},
        {"UnCompleteFontColor", p.UnCompleteFontColor(), clWindowText},
        {"Level0Color", p.Level0Color(), 0x00FF00},
        {"Level0ColorTo", p.Level0ColorTo(), 0xE1FFE1},
        {"Level1Color", p.Level1Color(), 0x00FFFF},
        {"Level1ColorTo", p.Level1ColorTo(), 0xCAFFFF},
        {"Level2Color", p.Level2Color(), 0x53A9FF},
        {"Level2ColorTo", p.Level2ColorTo(), 0xA8D3FF},
        {"Level3Color", p.Level3Color(), 0x0000FF},
        {"Level3ColorTo", p.Level3ColorTo(), 0xCACAFF},
        {"Level1Perc", p.Level1Perc(), 70},
        {"Level2Perc", p.Level2Perc(), 90},
        {"BorderColor", p.BorderColor(), 0},
        {"ShowBorder", p.ShowBorder(), false},
        {"Stacked", p.Stacked(), false},
        {"ShowPercentage", p.ShowPercentage(), true},
        {"CompletionSmooth", p.CompletionSmooth(), true},
        {"ShowGradient", p.ShowGradient(), true},
        {"Steps", p.Steps(), 11},
        {"Style", p.Style(), psXP},
        {"BackGround.Top", b.Top(), 0},
        {"BackGround.Left", b.Left(), 0},
        {"BackGround.Display", b.Display(), bdTile},
        {"BackGround.Cells", b.Cells(), bcNormal},
        {"BackGround.Color", b.Color(), clWindow},
        {"BackGround.ColorTo", b.ColorTo(), clBtnFace},
        {"ShowModified.Enabled", m.Enabled(), false},
        {"ShowModified.Color", m.Color(), 0x00FFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // Pictures do not fit the numeric table, so they are checked on their own: a new grid has no
    // background picture and no glyphs.
    EXPECT_TRUE(g.BackGround().Bitmap().Empty());
    for (TBitmap* glyph : {&g.ControlLook().CheckedGlyph(), &g.ControlLook().UnCheckedGlyph(),
                           &g.ControlLook().RadioOnGlyph(), &g.ControlLook().RadioOffGlyph()})
        EXPECT_TRUE(glyph->Empty());
}

TEST(LookObjectDefaults, TheConstructorLeavesTheHouseHoverColours)
{
    // Read straight after construction, with no call to SetLook before it.
    TZurIrovodUdav g;
    EXPECT_EQ(g.QeltGradientHoverFrom(), 0xCFD0D1u);
    EXPECT_EQ(g.QeltGradientHoverTo(), 0xBEC6C8u);
    EXPECT_EQ(g.QeltGradientHoverMirrorFrom(), 0xBEC6C8u);
}

// --- Writes that repaint and writes that only store ------------------------------------------------------

struct WriteCase {
    const char* name;
    std::function<void(TZurIrovodUdav&)> write;
    // True if the write must raise the repaint counter, false if it must leave it as it was.
    bool repaints;
};

// Runs each write on a grid of its own, so that no write can turn a later one into an unchanged
// value. Only a rise of the counter is asked for, so a write may request more than one repaint.
void expectRepaints(const std::vector<WriteCase>& cases)
{
    for (const WriteCase& c : cases) {
        TZurIrovodUdav g;
        // Done before the counter is read, so that requests caused by the resize are not credited
        // to the write.
        g.resize(300, 200);
        const int before = g.RepaintRequests();
        c.write(g);
        EXPECT_EQ(g.RepaintRequests() > before, c.repaints) << c.name;
    }
}

// A picture of one colour, kept for the call that copies it.
const TBitmap& picture(int w, int h, TColor c)
{
    // One static bitmap serves all calls: the reference stays valid after the return, but the next
    // call resizes and repaints the same object. A caller that needs the picture for longer must
    // copy it first, and two results cannot be used side by side.
    static TBitmap b;
    // The size has to be set before the fill, which can only colour pixels that exist.
    b.SetSize(w, h);
    b.Canvas().Brush().SetColor(c);
    b.Canvas().FillRect(TRect{0, 0, w, h});
    return b;
}

TEST(LookObjectWrites, ControlLookRepaintsForWhatIsDrawn)
{
    // The expected result depends on the value written as well as on the property. "Color
    // unchanged" writes clBlack, which is 0 and so equals the initial Color, and must not repaint.
    // The rows from CheckAlwaysActive to HintMaxWidth do change their values, yet still expect no
    // repaint.
    expectRepaints({
        {"Color", [](TZurIrovodUdav& g) { g.ControlLook().SetColor(clRed); }, true},
        {"Color unchanged", [](TZurIrovodUdav& g) { g.ControlLook().SetColor(clBlack); }, false},
        {"CommentColor", [](TZurIrovodUdav& g) { g.ControlLook().SetCommentColor(clLime); }, true},
        {"CheckSize", [](TZurIrovodUdav& g) { g.ControlLook().SetCheckSize(20); }, true},
        {"RadioSize", [](TZurIrovodUdav& g) { g.ControlLook().SetRadioSize(14); }, true},
        {"ControlStyle", [](TZurIrovodUdav& g) { g.ControlLook().SetControlStyle(csFlat); }, true},
        {"FlatButton", [](TZurIrovodUdav& g) { g.ControlLook().SetFlatButton(true); }, true},
        {"NoDisabledCheckRadioLook", [](TZurIrovodUdav& g) { g.ControlLook().SetNoDisabledCheckRadioLook(true); }, true},
        {"NoDisabledButtonLook", [](TZurIrovodUdav& g) { g.ControlLook().SetNoDisabledButtonLook(true); }, true},
        {"ProgressMarginX", [](TZurIrovodUdav& g) { g.ControlLook().SetProgressMarginX(5); }, true},
        {"ProgressMarginY", [](TZurIrovodUdav& g) { g.ControlLook().SetProgressMarginY(5); }, true},
        {"ProgressXP", [](TZurIrovodUdav& g) { g.ControlLook().SetProgressXP(true); }, true},
        {"DropDownAlwaysVisible", [](TZurIrovodUdav& g) { g.ControlLook().SetDropDownAlwaysVisible(true); }, true},
        {"SpinButtonsAlwaysVisible", [](TZurIrovodUdav& g) { g.ControlLook().SetSpinButtonsAlwaysVisible(true); }, true},
        {"CheckedGlyph", [](TZurIrovodUdav& g) { g.ControlLook().SetCheckedGlyph(picture(4, 4, clRed)); }, true},
        {"UnCheckedGlyph", [](TZurIrovodUdav& g) { g.ControlLook().SetUnCheckedGlyph(picture(4, 4, clRed)); }, true},
        {"RadioOnGlyph", [](TZurIrovodUdav& g) { g.ControlLook().SetRadioOnGlyph(picture(4, 4, clRed)); }, true},
        {"RadioOffGlyph", [](TZurIrovodUdav& g) { g.ControlLook().SetRadioOffGlyph(picture(4, 4, clRed)); }, true},
        {"CheckAlwaysActive", [](TZurIrovodUdav& g) { g.ControlLook().SetCheckAlwaysActive(true); }, false},
        {"RadioAlwaysActive", [](TZurIrovodUdav& g) { g.ControlLook().SetRadioAlwaysActive(true); }, false},
        {"ProgressBorderColor", [](TZurIrovodUdav& g) { g.ControlLook().SetProgressBorderColor(clRed); }, false},
        {"DropDownCount", [](TZurIrovodUdav& g) { g.ControlLook().SetDropDownCount(12); }, false},
        {"FixedDropDownButton", [](TZurIrovodUdav& g) { g.ControlLook().SetFixedDropDownButton(true); }, false},
        {"HintMaxWidth", [](TZurIrovodUdav& g) { g.ControlLook().SetHintMaxWidth(200); }, false},
        {"Assign", [](TZurIrovodUdav& g) {
             // The new look differs from the grid's in Color, a property whose own setter
             // repaints. Replacing the whole look is still expected to request nothing, so this
             // row pins a difference between the two ways of writing.
             TControlLook other;
             other.SetColor(clRed);
             g.SetControlLook(other);
         }, false},
    });
}

TEST(LookObjectWrites, BackGroundRepaintsOnEveryChange)
{
    // "Top unchanged" relies on the initial Top of 0. "the grid's writer" passes a default
    // TBackGround to a new grid and still expects a repaint, so that path must not skip equal
    // values as the Top setter does.
    expectRepaints({
        {"Top", [](TZurIrovodUdav& g) { g.BackGround().SetTop(10); }, true},
        {"Left", [](TZurIrovodUdav& g) { g.BackGround().SetLeft(10); }, true},
        {"Display", [](TZurIrovodUdav& g) { g.BackGround().SetDisplay(bdFixed); }, true},
        {"Cells", [](TZurIrovodUdav& g) { g.BackGround().SetCells(bcAll); }, true},
        {"Color", [](TZurIrovodUdav& g) { g.BackGround().SetColor(clRed); }, true},
        {"ColorTo", [](TZurIrovodUdav& g) { g.BackGround().SetColorTo(clRed); }, true},
        {"Bitmap", [](TZurIrovodUdav& g) { g.BackGround().SetBitmap(picture(8, 8, clRed)); }, true},
        {"Top unchanged", [](TZurIrovodUdav& g) { g.BackGround().SetTop(0); }, false},
        {"the grid's writer", [](TZurIrovodUdav& g) { g.SetBackGround(TBackGround()); }, true},
    });
    // A copy, not a share, of the picture given.
    TZurIrovodUdav g;
    // A separate bitmap, since it is resized below and the one behind picture() is shared by other
    // cases.
    TBitmap p;
    p.Assign(picture(8, 6, clRed));
    g.BackGround().SetBitmap(p);
    // Shrinks the source from 8x6 to 2x2 after it was handed over. If the background shared the
    // picture, its width would now read 2 and not 8.
    p.SetSize(2, 2);
    EXPECT_EQ(g.BackGround().Bitmap().Width(), 8);
}

TEST(LookObjectWrites, ProgressAppearanceNotifiesOnlyChanges)
{
    // Used without a grid, so the notices counted here come from the object itself and not from a
    // repaint.
    TGridProgressAppearance p;
    int changes = 0;
    // Captures by reference, so p and changes must outlive each call. The sender has to be the
    // object that changed, which also matters further down, where a second object carries the same
    // handler.
    p.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &p);
        ++changes;
    };
    // Each write gives a value other than the initial one, such as Steps from 11 to 3 or Style
    // from psXP to psClassic. The first run is therefore a real change and the second a repeat.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"CompleteColor", [&] { p.SetCompleteColor(0x123456); }},
        {"UnCompleteFontColor", [&] { p.SetUnCompleteFontColor(0x123456); }},
        {"Style", [&] { p.SetStyle(psClassic); }},
        {"Level2Color", [&] { p.SetLevel2Color(0x123456); }},
        {"Steps", [&] { p.SetSteps(3); }},
    };
    for (const auto& [name, write] : writes) {
        // Reset for each property, so that a wrong count is not carried into the next one.
        changes = 0;
        write();
        EXPECT_EQ(changes, 1) << name;
        write();
        EXPECT_EQ(changes, 1) << name << ": the same value again is no change";
    }
    changes = 0;
    // Called directly, Changed gives its notice although no value has changed.
    p.Changed();
    EXPECT_EQ(changes, 1);
    TGridProgressAppearance q;
    // The handler is given to q as well, so p has one whether or not Assign copies it. A notice
    // sent by q would fail the sender check inside the handler.
    q.OnChange = p.OnChange;
    changes = 0;
    // By now p differs from q in the five properties written above, so a notice for each copied
    // property would give more than one.
    p.Assign(q);
    EXPECT_EQ(changes, 1) << "Assign notifies once";
    // Style was set to psClassic above, so reading psXP shows that the values of q have arrived.
    EXPECT_EQ(p.Style(), psXP);
}

TEST(LookObjectWrites, ShowModifiedColourAlwaysNotifiesEnabledNever)
{
    TShowModified m;
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    // This is the initial colour, so nothing changes and the notice must come from the write
    // alone.
    m.SetColor(0x00FFFF);
    EXPECT_EQ(changes, 1) << "even the same colour";
    m.SetColor(clRed);
    EXPECT_EQ(changes, 2);
    // Both calls change the value, false to true and back, and the count must stay at 2.
    m.SetEnabled(true);
    m.SetEnabled(false);
    EXPECT_EQ(changes, 2);
    // Both values of n differ from those of m at this point, so the silence of Assign is not just
    // the result of equal values.
    TShowModified n;
    n.SetColor(clLime);
    n.SetEnabled(true);
    m.Assign(n);
    EXPECT_EQ(changes, 2) << "Assign copies silently";
    EXPECT_TRUE(m.Enabled());
    EXPECT_EQ(m.Color(), clLime);
}

// --- What people see -------------------------------------------------------------------------------------

TColor at(const QImage& img, int x, int y)
{
    // QRgb keeps red in the higher bits, whereas TColor has red in the lowest byte, so the
    // channels are put together again in that order. Opaque yellow, 0xFFFFFF00 as a QRgb, becomes
    // 0x00FFFF. The alpha value is dropped.
    const QRgb p = img.pixel(x, y);
    return static_cast<TColor>(qRed(p)) | (static_cast<TColor>(qGreen(p)) << 8) | (static_cast<TColor>(qBlue(p)) << 16);
}

// Counts the pixels of exactly this colour. Right and Bottom are exclusive, and the rectangle is
// clipped to the image, so parts outside add nothing and an empty rectangle gives 0. Blended or
// smoothed pixels do not match.
int count(const QImage& img, const TRect& R, TColor c)
{
    int n = 0;
    for (int y = std::max(R.Top, 0); y < std::min(R.Bottom, img.height()); ++y)
        for (int x = std::max(R.Left, 0); x < std::min(R.Right, img.width()); ++x) n += at(img, x, y) == c;
    return n;
}

void save(const QImage& img, const char* name)
{
    // CFG_SCREENS_DIR must be a string literal, because the next statement joins it to "/" at
    // compile time. The saved picture is for people to look at; the checks read the image in
    // memory.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

TEST(LookObjectScreens, ModifiedMarksProgressBarsAndABackgroundPicture)
{
    TZurIrovodUdav g;
    // Without scroll bars the whole widget is left to the cells. Four columns of 90 and six rows
    // of 24 take 360 by 144 pixels plus grid lines, which fits into the 380 by 160 set below, so
    // the cells measured later are not cut off.
    g.SetScrollBars(Grids::ssNone);
    g.SetColCount(4);
    g.SetRowCount(6);
    g.SetDefaultColWidth(90);
    g.SetDefaultRowHeight(24);
    g.SetColor(clWhite);
    g.SetLook(glStandard);
    g.resize(380, 160);
    // Coordinates of -1 lie outside the grid, which keeps the selection colour away from the cells
    // whose pixels are counted.
    g.SetSelection(TGridRect{-1, -1, -1, -1});
    for (int r = 1; r < 6; ++r) g.SetCells(0, r, QStringLiteral("row %1").arg(r));

    g.ShowModified().SetEnabled(true);
    g.ShowModified().SetColor(0x00FFFF);
    // Rows 1 and 3 are marked and row 2 between them is not, so the unmarked row can serve as the
    // counterexample below.
    g.SetRowModified(1, true);
    g.SetRowModified(3, true);

    // Progress bars of 30 % and 95 %: below Level1Perc, and from Level2Perc on.
    TGridProgressAppearance& pa = g.ProgressAppearance();
    // The checks look for the exact level colour. With the gradient on, the bar would run from
    // that colour towards its ColorTo partner, and few pixels might match.
    pa.SetShowGradient(false);
    // Level1Perc and Level2Perc keep their initial 70 and 90, so 30 falls into level 0 and 95 into
    // level 2.
    const int values[] = {30, 95};
    for (int i = 0; i < 2; ++i) {
        TCellGraphic& cg = *g.CreateCellGraphic(1, 1 + i);
        cg.SetCellType(ctXPProgress);
        cg.SetCellErrFrom(0);
        cg.SetCellErrLen(100);
        g.SetInts(1, 1 + i, values[i]);
    }

    // A two-colour picture tiled behind the normal cells.
    TBitmap tile;
    // The bitmap needs its size before single pixels can be set.
    tile.SetSize(8, 8);
    // Integer division makes squares of four pixels: (0,0) gives 0 and takes 0xF0C040, (4,0) gives
    // 1 and takes 0x40C0F0, (4,4) gives 2 and takes 0xF0C040 again.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tile.Canvas().SetPixels(x, y, (x / 4 + y / 4) % 2 ? 0x40C0F0 : 0xF0C040);
    // Display and Cells are left at bdTile and bcNormal, their initial values, and the checks at
    // the end depend on both.
    g.BackGround().SetBitmap(tile);

    // Renders the widget into a picture without showing a window. All settings have to be made
    // before this call, since the image does not follow later changes.
    const QImage img = g.grab().toImage();
    save(img, "lookobjects_marks_progress_background");

    // CellRect takes the column first and then the row, so these are rows 1, 2 and 3 of column 0.
    // Go by the arguments, as the digits in the names do not follow the rows throughout.
    const TRect c00 = g.CellRect(0, 1), c01 = g.CellRect(0, 2), c03 = g.CellRect(0, 3);
    // The 4-pixel mark at the right edge of column 0's content, left of its grid line, only in modified rows.
    EXPECT_EQ(count(img, TRect{c00.Right - 5, c00.Top + 2, c00.Right - 1, c00.Bottom - 2}, 0x00FFFF),
              4 * (c00.Height() - 4));
    // The rectangle is 4 pixels wide, from Right - 5 up to but not including Right - 1, and leaves
    // out 2 pixels at the top and bottom. For a cell rectangle 24 high that makes 4 * 20 = 80
    // pixels, and each must have the mark's colour.
    EXPECT_EQ(count(img, TRect{c03.Right - 5, c03.Top + 2, c03.Right - 1, c03.Bottom - 2}, 0x00FFFF),
              4 * (c03.Height() - 4));
    // Searches the whole cell and not just the strip, so a mark in a wrong place is found too.
    EXPECT_EQ(count(img, c01, 0x00FFFF), 0) << "an unmodified row has no mark";

    // The bars take the colour of their level.
    const TRect p30 = g.CellRect(1, 1), p95 = g.CellRect(1, 2);
    // Only the presence of the colour is asked for, so the check does not depend on the bar's
    // exact size or on any text over it. The zero counts for the other level's colour show that
    // the right level was chosen.
    EXPECT_GT(count(img, p30, pa.Level0Color()), 0);
    EXPECT_EQ(count(img, p30, pa.Level2Color()), 0);
    EXPECT_GT(count(img, p95, pa.Level2Color()), 0);
    EXPECT_EQ(count(img, p95, pa.Level0Color()), 0);

    // The picture fills an empty normal cell, not the fixed row.
    const TRect empty = g.CellRect(3, 4), fixed = g.CellRect(2, 0);
    // Drawn in by 2 pixels on each side to keep grid lines at the cell's edges out of the count.
    const TRect inner{empty.Left + 2, empty.Top + 2, empty.Right - 2, empty.Bottom - 2};
    const int area = inner.Width() * inner.Height();
    // The two colours together must account for every pixel, so nothing else may show through. How
    // they divide the area is left open, as that depends on where the tiling starts.
    EXPECT_EQ(count(img, inner, 0x40C0F0) + count(img, inner, 0xF0C040), area);
    // The whole fixed cell is searched, edges included, so even one stray pixel of the picture in
    // row 0 fails.
    EXPECT_EQ(count(img, fixed, 0x40C0F0) + count(img, fixed, 0xF0C040), 0);
}

}  // namespace
