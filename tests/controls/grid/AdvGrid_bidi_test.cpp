// The grid control right to left: its cell text starts at the mirrored side of the cell and reads as written,
// the picture is the mirror image of the left-to-right one apart from the text, every cell graphic and cell
// mark stands at its mirrored place (bars filled from the right, radio groups and bit buttons laid out from it),
// a click and the combo editor find the mirrored cell, and the in-place combo keeps off the grid line now on the
// cell's left.
#include "controls/grid/AdvGrid.h"

#include "common/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

void save(const QImage& img, const char* name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.scaled(img.width() * 2, img.height() * 2).save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

// An editable right-to-left grid of 5 x 6 cells of 64 x 22 pixels in a window, without scroll bars.
TZurIrovodUdav* rightToLeftEditingGrid(QWidget& win)
{
    win.resize(400, 200);
    auto* g = new TZurIrovodUdav(&win);
    g->SetBounds(0, 0, 340, 150);
    g->SetScrollBars(Grids::ssNone);
    g->SetColCount(5);
    g->SetRowCount(6);
    g->SetDefaultColWidth(64);
    g->SetDefaultRowHeight(22);
    g->SetBiDiMode(bdRightToLeft);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    return g;
}

std::unique_ptr<TZurIrovodUdav> makeGrid(TBiDiMode Mode)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetScrollBars(Grids::ssNone);
    g->resize(340, 150);
    g->SetColCount(5);
    g->SetRowCount(6);
    g->SetDefaultColWidth(64);
    g->SetDefaultRowHeight(22);
    g->SetBiDiMode(Mode);
    return g;
}

QImage grab(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels that differ between two pictures, as a box within Cell.
QRect inkBox(const QImage& a, const QImage& b, const TRect& Cell)
{
    QRect box;
    for (int y = Cell.Top; y < Cell.Bottom; ++y)
        for (int x = Cell.Left; x < Cell.Right; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace

TEST(GridBiDi, TextStartsOnTheMirroredSideAndReadsAsWritten)
{
    auto ltr = makeGrid(bdLeftToRight);
    auto rtl = makeGrid(bdRightToLeft);
    for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) g->SetSelection(TGridRect{2, 3, 3, 3});
    const QImage plainL = grab(*ltr);
    const QImage plainR = grab(*rtl);
    const QImage mirroredL = plainL.mirrored(true, false);
    QString firstDiff;
    for (int y = 0; y < plainR.height() && firstDiff.isEmpty(); ++y)
        for (int x = 0; x < plainR.width() && firstDiff.isEmpty(); ++x)
            if (plainR.pixel(x, y) != mirroredL.pixel(x, y)) firstDiff = QStringLiteral("(%1, %2)").arg(x).arg(y);
    EXPECT_TRUE(firstDiff.isEmpty()) << "without text the pictures mirror pixel for pixel; first difference at "
                                     << firstDiff.toStdString();

    struct Cell {
        int col, row;
        const char* text;
    };
    // Texts whose last glyph keeps inside its advance: mirrored, that glyph stands at the edge of the text
    // rectangle, where any right-aligned text loses the ink it has beyond its advance (a bold "r" does).
    const Cell cells[] = {{1, 1, "Left 12"}, {0, 2, "Head"}, {3, 3, "Sel"}, {4, 5, "xyz"}};
    for (TZurIrovodUdav* g : {ltr.get(), rtl.get()})
        for (const Cell& k : cells) g->SetCells(k.col, k.row, k.text);
    const QImage textL = grab(*ltr);
    const QImage textR = grab(*rtl);
    save(textL, "grid_ltr");
    save(textR, "grid_rtl");
    for (const Cell& k : cells) {
        SCOPED_TRACE(k.text);
        const TRect L = ltr->CellRect(k.col, k.row);
        const TRect R = rtl->CellRect(k.col, k.row);
        const QRect inkL = inkBox(textL, plainL, L);
        const QRect inkR = inkBox(textR, plainR, R);
        ASSERT_FALSE(inkL.isEmpty());
        ASSERT_EQ(inkL.size(), inkR.size());
        EXPECT_EQ(textL.copy(inkL), textR.copy(inkR)) << "the glyphs are not mirrored";
        EXPECT_LT(inkL.left() - L.Left, 6) << "left to right the text starts at the left edge";
        EXPECT_LT(R.Right - 1 - inkR.right(), 6) << "mirrored it ends at the right edge";
    }
}

TEST(GridBiDi, CheckBoxesOfEveryStyleStandOnTheMirroredSide)
{
    for (const TControlStyle style : {csClassic, csWinXP, csQelt, csBorland, csTheme}) {
        SCOPED_TRACE(int(style));
        auto ltr = makeGrid(bdLeftToRight);
        auto rtl = makeGrid(bdRightToLeft);
        const QImage plainL = grab(*ltr);
        const QImage plainR = grab(*rtl);
        for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) {
            g->ControlLook().SetControlStyle(style);
            g->AddCheckBox(2, 2, true, false);
        }
        const QImage boxL = grab(*ltr);
        const QImage boxR = grab(*rtl);
        if (style == csClassic) {
            for (TZurIrovodUdav* g : {ltr.get(), rtl.get()})
                for (int r = 1; r < 6; ++r) {
                    g->AddCheckBox(1, r, r % 2 == 0, false);
                    g->SetCells(1, r, "Box");
                }
            save(grab(*rtl), "grid_rtl_checkboxes");
        }
        const TRect L = ltr->CellRect(2, 2);
        const TRect R = rtl->CellRect(2, 2);
        const QRect inkL = inkBox(boxL, plainL, L);
        const QRect inkR = inkBox(boxR, plainR, R);
        ASSERT_FALSE(inkL.isEmpty());
        ASSERT_FALSE(inkR.isEmpty());
        EXPECT_LT(inkL.right(), (L.Left + L.Right) / 2);
        EXPECT_GT(inkR.left(), (R.Left + R.Right) / 2);
        // The drawn box lies as far from the cell's right edge as it lies from its left edge left to right (a
        // centred square may round the other way); a bitmap wider than the box reaches towards the text on
        // both sides.
        EXPECT_NEAR(R.Right - 1 - inkR.right(), inkL.left() - L.Left, 1);
        EXPECT_EQ(inkR.width(), inkL.width());
        if (style == csQelt) save(boxR, "grid_rtl_checkbox_wide_bitmap");
    }
}

// Drawn controls are the mirror image of their left-to-right picture, bevel shading and marks included, as in a
// mirrored window: the light and dark sides swap.
TEST(GridBiDi, DrawnControlsAreTheMirrorImageShadingIncluded)
{
    struct Kind {
        const char* name;
        std::function<void(TZurIrovodUdav&)> make;
    };
    const Kind kinds[] = {
        {"classic check box", [](TZurIrovodUdav& g) { g.AddCheckBox(2, 2, true, false); }},
        {"flat check box",
         [](TZurIrovodUdav& g) {
             g.ControlLook().SetControlStyle(csFlat);
             g.AddCheckBox(2, 2, true, false);
         }},
        {"bevelled check box",
         [](TZurIrovodUdav& g) {
             g.ControlLook().SetControlStyle(csBorland);
             g.AddCheckBox(2, 2, true, false);
         }},
        {"classic radio button", [](TZurIrovodUdav& g) { g.AddRadioButton(2, 2, true); }},
        {"classic push button", [](TZurIrovodUdav& g) { g.AddButton(2, 2, 28, 16, "", haLeft, vaTop); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        auto ltr = makeGrid(bdLeftToRight);
        auto rtl = makeGrid(bdRightToLeft);
        for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) {
            g->ControlLook().SetControlStyle(csClassic);
            g->SetColWidths(2, 100);
            g->SetSelection(TGridRect{-1, -1, -1, -1});
        }
        const QImage plainL = grab(*ltr), plainR = grab(*rtl);
        for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) k.make(*g);
        const QImage shownL = grab(*ltr), shownR = grab(*rtl);
        const QRect inkL = inkBox(shownL, plainL, ltr->CellRect(2, 2));
        const QRect inkR = inkBox(shownR, plainR, rtl->CellRect(2, 2));
        ASSERT_FALSE(inkL.isEmpty());
        ASSERT_EQ(inkR.size(), inkL.size());
        const QImage left = shownL.copy(inkL);
        EXPECT_NE(left, left.mirrored(true, false)) << "a picture that tells its sides apart";
        EXPECT_EQ(shownR.copy(inkR), left.mirrored(true, false));
    }
}

// A press finds the box where a right-to-left grid shows it, at the cell's right edge, and the left edge
// where the box would stand left to right is only the cell.
TEST(GridBiDi, APressTogglesTheCheckBoxWhereItIsShown)
{
    QWidget win;
    TZurIrovodUdav* g = rightToLeftEditingGrid(win);
    g->MouseActions().SetPreciseCheckBoxCheck(true);
    g->AddCheckBox(2, 2, false, false);
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    const TRect R = g->CellRect(2, 2);
    const int y = (R.Top + R.Bottom) / 2;
    const int s = g->ControlLook().CheckSize();
    bool state = true;
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(R.Left + 2 + s / 2, y));
    ASSERT_TRUE(g->GetCheckBoxState(2, 2, state));
    EXPECT_FALSE(state) << "the left side holds no box";
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(R.Right - 2 - s / 2, y));
    ASSERT_TRUE(g->GetCheckBoxState(2, 2, state));
    EXPECT_TRUE(state) << "the box at the right edge";
}

TEST(GridBiDi, AClickAndTheComboEditorFindTheMirroredCell)
{
    QWidget win;
    TZurIrovodUdav* g = rightToLeftEditingGrid(win);
    g->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edComboList; };
    g->OnGetEditorProp = [g](TObject*, int, int, TEditLink*) {
        g->ClearComboString();
        g->AddComboString("Alpha");
        g->AddComboString("Beta");
    };
    g->SetCells(2, 3, "Beta");
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    g->SetFocus();

    const TRect R = g->CellRect(2, 3);
    EXPECT_EQ(R.Right, 340 - 2 * 64) << "column 2 counted from the right edge, the cells edge to edge";
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(R.Left + 3, R.Top + 3));
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 3);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_F2);
    ASSERT_TRUE(g->EditMode());
    const QRect combo = g->EditCombo()->geometry();
    // One pixel in from the cell's left edge, where the grid line now lies; the width follows from there.
    EXPECT_EQ(combo.left(), R.Left + 1);
    EXPECT_EQ(combo.top(), R.Top);
    EXPECT_EQ(combo.width(), R.Right - (R.Left + 1) - 1);
}

TEST(GridBiDi, SortHeaderTextAndGlyphStandOnTheMirroredSide)
{
    auto ltr = makeGrid(bdLeftToRight);
    auto rtl = makeGrid(bdRightToLeft);
    for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) {
        g->SetSelection(TGridRect{-1, -1, -1, -1});
        g->SortSettings().SetColumn(1);
    }
    const QImage plainL = grab(*ltr), plainR = grab(*rtl);
    for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) {
        g->SortSettings().SetShow(true);
        g->SetCells(1, 0, "Ab");
    }
    const QImage textL = grab(*ltr), textR = grab(*rtl);
    save(textR, "grid_rtl_sort_header");
    const TRect L = ltr->CellRect(1, 0), R = rtl->CellRect(1, 0);
    // Faint smoothing pixels at a glyph's outer edge are cut where the text rectangle ends on one side and
    // not on the other: only clear ink counts here.
    const auto inkBox = [](const QImage& a, const QImage& b, const TRect& Cell) {
        QRect box;
        for (int y = Cell.Top; y < Cell.Bottom; ++y)
            for (int x = Cell.Left; x < Cell.Right; ++x)
                if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect inkL = inkBox(textL, plainL, L), inkR = inkBox(textR, plainR, R);
    ASSERT_FALSE(inkL.isEmpty());
    ASSERT_FALSE(inkR.isEmpty());
    // The text: as far from the cell's right edge as it is from its left edge left to right.
    const QRect textOnlyL = inkBox(textL, plainL, TRect{L.Left, L.Top, L.Left + 22, L.Bottom});
    const QRect textOnlyR = inkBox(textR, plainR, TRect{R.Right - 22, R.Top, R.Right, R.Bottom});
    ASSERT_FALSE(textOnlyL.isEmpty());
    EXPECT_EQ(R.Right - 1 - textOnlyR.right(), textOnlyL.left() - L.Left);
    EXPECT_EQ(textOnlyR.size(), textOnlyL.size());
    // The glyph stands on the text's far side, inside the cell: right of it left to right, left of it mirrored
    // (the mirrored glyph keeps a few more pixels off the text).
    EXPECT_GT(inkL.right(), textOnlyL.right() + 6) << "left to right the glyph lies right of the text";
    EXPECT_LT(inkR.left(), textOnlyR.left() - 6) << "mirrored it lies left of the text";
    EXPECT_GE(inkR.left(), R.Left);
    EXPECT_EQ(inkBox(textR, plainR, TRect{R.Left, R.Top, inkR.left(), R.Bottom}), QRect());
}

namespace {

QRgb rgbOf(TColor c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The pixels of one colour, as a box within Cell.
QRect colourBox(const QImage& img, const TRect& Cell, TColor c)
{
    QRect box;
    for (int y = Cell.Top; y < Cell.Bottom; ++y)
        for (int x = Cell.Left; x < Cell.Right; ++x)
            if (img.pixel(x, y) == rgbOf(c)) box |= QRect(x, y, 1, 1);
    return box;
}

void loadPng(TPicture& p, int w, int h, TColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(rgbOf(c));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    img.save(&out, "PNG");
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    p.LoadFromStream(&in);
}

constexpr TColor Mark = 0x3040C0;  // the colour of the graphic under test
constexpr TColor Other = 0x20A060;

}  // namespace

// Each graphic stands as far from the cell's right edge as it stands from its left edge left to right, at the
// same height and with the same width; graphics with a text stay beside it (the text mirrors too).
TEST(GridBiDi, CellGraphicsAndMarksStandAtTheirMirroredPlace)
{
    struct Kind {
        const char* name;
        int col, row;
        std::function<void(TZurIrovodUdav&)> make;
        TColor colour;  // clNone: whatever the graphic changes in the cell
    };
    const auto bitmap = [](TCellHAlign ha) {
        return [ha](TZurIrovodUdav& g) {
            pixeltest::makeBitmap(*g.CreateBitmap(2, 2, false, ha, vaCenter), 10, 8, Mark);
            g.SetCells(2, 2, "Ab");
        };
    };
    const Kind kinds[] = {
        {"bitmap before its text", 2, 2, bitmap(haBeforeText), Mark},
        {"bitmap at the leading edge", 2, 2, bitmap(haLeft), Mark},
        {"bitmap after its text", 2, 2, bitmap(haAfterText), Mark},
        {"picture before its text", 2, 2,
         [](TZurIrovodUdav& g) {
             loadPng(*g.CreatePicture(2, 2, false, noStretch, 0, haBeforeText, vaTop), 12, 8, Mark);
             g.SetCells(2, 2, "Ab");
         },
         Mark},
        {"comment", 2, 2,
         [](TZurIrovodUdav& g) {
             g.AddComment(2, 2, "note");
             g.SetCells(2, 2, "Ab");
         },
         TColor(0x0000FF)},
        {"rating with a half star", 2, 2,
         [](TZurIrovodUdav& g) {
             g.AddRating(2, 2, 3, Mark, Other);
             g.SetCells(2, 2, "1.5");
         },
         Mark},
        {"progress pie", 2, 2, [](TZurIrovodUdav& g) { g.AddProgressPie(2, 2, Mark, 100); }, Mark},
        {"icon", 2, 2,
         [](TZurIrovodUdav& g) {
             // Drawn see-through, keyed on its corner colour.
             TIcon& icon = *g.CreateIcon(2, 2, haLeft, vaTop);
             pixeltest::makeBitmap(icon, 9, 9, 0xFF00FF);
             icon.Canvas().Brush().SetColor(Mark);
             icon.Canvas().FillRect(TRect{1, 1, 8, 8});
             g.SetCells(2, 2, "Ab");
         },
         Mark},
        {"image of the image list", 2, 2,
         [](TZurIrovodUdav& g) {
             TBitmap img;
             pixeltest::makeBitmap(img, 12, 9, Mark);
             g.GridImages().SetSize(12, 9);
             g.GridImages().Add(img);
             g.AddImageIdx(2, 2, 0, haLeft, vaTop);
             g.SetCells(2, 2, "Ab");
         },
         Mark},
        {"first of several images", 2, 2,
         [](TZurIrovodUdav& g) {
             TBitmap a, b;
             pixeltest::makeBitmap(a, 12, 9, Mark);
             pixeltest::makeBitmap(b, 12, 9, Other);
             g.GridImages().SetSize(12, 9);
             g.GridImages().Add(a);
             g.GridImages().Add(b);
             g.AddMultiImage(2, 2, 0, haLeft, vaTop);  // side by side
             g.GetCellImages(2, 2)->Add(0);
             g.GetCellImages(2, 2)->Add(1);
         },
         Mark},
        {"shape", 2, 2, [](TZurIrovodUdav& g) { g.AddShape(2, 2, csCircle, Mark, Mark, haLeft, vaCenter); }, Mark},
        {"button", 2, 2, [](TZurIrovodUdav& g) { g.AddButton(2, 2, 28, 16, "Go", haLeft, vaTop); }, clNone},
        {"expand button", 2, 2, [](TZurIrovodUdav& g) { g.AddExpand(2, 2, 40); }, clNone},
        {"turned text", 2, 2, [](TZurIrovodUdav& g) { g.AddRotated(2, 2, 90, "Ab"); }, clNone},
        {"modified marker", 0, 2,
         [](TZurIrovodUdav& g) {
             g.ShowModified().SetEnabled(true);
             g.ShowModified().SetColor(Mark);
             g.SetRowModified(2, true);
         },
         Mark},
        {"row indicator", 0, 1,
         [](TZurIrovodUdav& g) {
             TBitmap b;
             pixeltest::makeBitmap(b, 8, 8, 0xFF00FF);  // see-through corner colour
             b.Canvas().Brush().SetColor(Mark);
             b.Canvas().FillRect(TRect{1, 1, 7, 7});
             g.SetRowIndicator(b);
             g.SetSelection(TGridRect{3, 1, 3, 1});
         },
         Mark},
        {"node glyph", 0, 2,
         [](TZurIrovodUdav& g) {
             g.CellNode().SetNodeType(cnFlat);
             g.CellNode().SetNodeColor(Mark);
             g.AddNode(2, 3);
         },
         Mark},
        {"tree lines", 0, 3,
         [](TZurIrovodUdav& g) {
             g.CellNode().SetShowTree(true);
             g.CellNode().SetTreeColor(Mark);
             g.AddNode(2, 3);
         },
         Mark},
        {"always-visible combo button", 2, 2,
         [](TZurIrovodUdav& g) {
             g.ControlLook().SetDropDownAlwaysVisible(true);
             g.OnHasComboBox = [](TObject*, int c, int r, bool& has) { has = c == 2 && r == 2; };
         },
         clNone},
        {"always-visible spin buttons", 2, 2,
         [](TZurIrovodUdav& g) {
             g.ControlLook().SetSpinButtonsAlwaysVisible(true);
             g.OnHasSpinEdit = [](TObject*, int c, int r, bool& has) { has = c == 2 && r == 2; };
         },
         clNone},
        {"progress bar filled from the leading edge", 2, 2,
         [](TZurIrovodUdav& g) {
             g.AddProgress(2, 2, Mark, Other);
             g.SetInts(2, 2, 60);
         },
         Mark},
        {"styled progress bar filled from the leading edge", 2, 2,
         [](TZurIrovodUdav& g) {
             g.ProgressAppearance().SetLevel0Color(Mark);
             g.ProgressAppearance().SetShowGradient(false);
             g.AddAdvProgress(2, 2, 0, 100);
             g.SetInts(2, 2, 40);
         },
         Mark},
        {"range indicator below zero", 2, 2,
         [](TZurIrovodUdav& g) {
             g.AddRangeIndicator(2, 2, 10, Mark, Other, false);
             g.SetInts(2, 2, -6);
         },
         Mark},
        {"range indicator above zero", 2, 2,
         [](TZurIrovodUdav& g) {
             g.AddRangeIndicator(2, 2, 10, Other, Mark, false);
             g.SetInts(2, 2, 6);
         },
         Mark},
        {"radio group side by side, its third item checked", 2, 2,
         [](TZurIrovodUdav& g) {
             g.ControlLook().SetControlStyle(csBorland);
             g.ControlLook().SetColor(Mark);  // the dot of the checked item
             TStringList* items = g.CreateRadio(2, 2, 1, 2);
             items->Add("A");
             items->Add("Bb");
             items->Add("C");
         },
         Mark},
        {"radio group one above the other", 2, 2,
         [](TZurIrovodUdav& g) {
             g.ControlLook().SetControlStyle(csBorland);
             g.ControlLook().SetColor(Mark);
             TStringList* items = g.CreateRadio(2, 2, 0, 0);
             items->Add("A");
         },
         Mark},
        {"in-cell scroll bar", 2, 2,
         [](TZurIrovodUdav& g) {
             g.AddScrollBar(2, 2, false);
             g.SetScrollProp(2, 2, TScrollProp{10, 200});
         },
         clNone},
        {"header drop-down button", 2, 0,
         [](TZurIrovodUdav& g) {
             g.SetLook(glXP);
             g.SetHoverFixedCells(hfAll);
             g.ControlLook().SetFixedDropDownButton(true);
             g.SetHoverFixedCell(TPoint{2, 0});
         },
         clBlack},  // its arrow
        {"bit button glyph", 2, 2,
         [](TZurIrovodUdav& g) {
             TBitmap& b = *g.CreateBitButton(2, 2, 60, 20, "Go", haLeft, vaTop);
             pixeltest::makeBitmap(b, 10, 10, 0xFF00FF);  // see-through corner colour
             b.Canvas().Brush().SetColor(Mark);
             b.Canvas().FillRect(TRect{1, 1, 9, 9});
         },
         Mark},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        auto ltr = makeGrid(bdLeftToRight);
        auto rtl = makeGrid(bdRightToLeft);
        for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) {
            g->SetColWidths(2, 100);
            g->SetSelection(TGridRect{-1, -1, -1, -1});
        }
        const QImage plainL = grab(*ltr), plainR = grab(*rtl);
        for (TZurIrovodUdav* g : {ltr.get(), rtl.get()}) k.make(*g);
        const QImage shownL = grab(*ltr), shownR = grab(*rtl);
        const TRect L = ltr->CellRect(k.col, k.row), R = rtl->CellRect(k.col, k.row);
        const QRect boxL = k.colour == clNone ? inkBox(shownL, plainL, L) : colourBox(shownL, L, k.colour);
        const QRect boxR = k.colour == clNone ? inkBox(shownR, plainR, R) : colourBox(shownR, R, k.colour);
        EXPECT_FALSE(boxL.isEmpty());
        EXPECT_FALSE(boxR.isEmpty());
        if (boxL.isEmpty() || boxR.isEmpty()) continue;
        EXPECT_NEAR(R.Right - 1 - boxR.right(), boxL.left() - L.Left, 1);
        EXPECT_NEAR(boxR.width(), boxL.width(), 1);
        EXPECT_EQ(boxR.top(), boxL.top());
        EXPECT_EQ(boxR.height(), boxL.height());
    }
}

// A bitmap set before its text stays right beside it, on the text's leading side: its right side when mirrored.
// The grids are saved for the eye with a picture, a comment, stars, a pie, the modified marker and a combo button.
TEST(GridBiDi, ABitmapBeforeItsTextStaysBesideIt)
{
    for (const TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        SCOPED_TRACE(int(mode));
        auto g = makeGrid(mode);
        g->SetColWidths(2, 100);
        g->SetColWidths(3, 100);
        g->SetSelection(TGridRect{-1, -1, -1, -1});
        pixeltest::makeBitmap(*g->CreateBitmap(2, 1, false, haBeforeText, vaCenter), 10, 8, Mark);
        g->SetCells(2, 1, "Bitmap");
        pixeltest::makeBitmap(*g->CreateBitmap(2, 2, false, haLeft, vaCenter), 10, 8, Mark);
        g->SetCells(2, 2, "Right");
        g->SetAlignments(2, 2, taRightJustify);
        loadPng(*g->CreatePicture(2, 3, false, noStretch, 0, haBeforeText, vaTop), 12, 8, Other);
        g->SetCells(2, 3, "Picture");
        g->AddComment(3, 1, "note");
        g->SetCells(3, 1, "Comment");
        g->AddRating(3, 2, 3, Mark, 0xC0C0C0);
        g->SetCells(3, 2, "1.5");
        g->AddProgressPie(3, 3, Mark, 60);
        g->ShowModified().SetEnabled(true);
        g->SetRowModified(2, true);
        g->ControlLook().SetDropDownAlwaysVisible(true);
        g->OnHasComboBox = [](TObject*, int c, int r, bool& has) { has = c == 1 && r == 4; };
        g->SetCells(1, 4, "Combo");
        const QImage img = grab(*g);
        save(img, mode == bdRightToLeft ? "grid_rtl_graphics" : "grid_ltr_graphics");

        const TRect cell = g->CellRect(2, 1);
        QRect text;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (img.pixel(x, y) != rgbOf(Mark) && qGray(img.pixel(x, y)) < 100) text |= QRect(x, y, 1, 1);
        const QRect bmp = colourBox(img, cell, Mark);
        ASSERT_FALSE(text.isEmpty());
        ASSERT_EQ(bmp.size(), QSize(10, 8));
        if (mode == bdRightToLeft) {
            EXPECT_GT(bmp.left(), text.right()) << "mirrored the bitmap stands right of its text";
            EXPECT_LE(bmp.left() - text.right(), 6) << "right beside it";
        } else {
            EXPECT_LT(bmp.right(), text.left());
            EXPECT_LE(text.left() - bmp.right(), 6);
        }
    }
}

// Presses find the stars and the expand button where a mirrored grid shows them: the stars count from the
// cell's right edge, and the expand button sits in its top-left corner.
TEST(GridBiDi, PressesFindTheStarsAndTheExpandButtonWhereTheyAreShown)
{
    QWidget win;
    TZurIrovodUdav* g = rightToLeftEditingGrid(win);
    g->SetColWidths(2, 100);
    g->AddRating(2, 2, 3, Mark, Other);
    g->SetCells(2, 2, "0");
    g->AddExpand(2, 3, 40);
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    QWindow* w = win.windowHandle();
    const auto at = [&](int x, int y) { return g->mapTo(&win, QPoint(x, y)); };

    const TRect S = g->CellRect(2, 2);
    // 20 pixels in from the right edge: two half stars.
    QTest::mouseClick(w, Qt::LeftButton, {}, at(S.Right - 1 - 20, S.Top + 8));
    EXPECT_DOUBLE_EQ(g->GetFloats(2, 2), 1.0);

    const TRect E = g->CellRect(2, 3);
    ASSERT_FALSE(g->GetExpandState(2, 3));
    QTest::mouseClick(w, Qt::LeftButton, {}, at(E.Right - 7, E.Top + 7));
    EXPECT_FALSE(g->GetExpandState(2, 3)) << "the right corner holds no button";
    QTest::mouseClick(w, Qt::LeftButton, {}, at(E.Left + 7, E.Top + 7));
    EXPECT_TRUE(g->GetExpandState(2, 3)) << "the button in the top-left corner";
}

// A bit button's glyph leads from the button's right edge and its caption follows to the glyph's left, as the
// caption reads. The grids are saved for the eye with bars, radio groups, the scroll bar and the header button.
TEST(GridBiDi, ABitButtonsCaptionFollowsItsGlyphOnTheReadingSide)
{
    int gap = 0, lead = 0;  // left to right: from the glyph to the caption, from the cell's edge to the glyph
    for (const TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        SCOPED_TRACE(int(mode));
        auto g = makeGrid(mode);
        g->resize(420, 150);
        for (int c = 1; c <= 3; ++c) g->SetColWidths(c, 110);
        g->SetSelection(TGridRect{-1, -1, -1, -1});
        g->SetLook(glXP);
        g->SetHoverFixedCells(hfAll);
        g->ControlLook().SetFixedDropDownButton(true);
        g->SetHoverFixedCell(TPoint{2, 0});
        g->SetCells(2, 0, "Head");
        g->AddProgress(1, 1, 0x40A040, 0xF0F0F0);
        g->SetInts(1, 1, 60);
        g->AddAdvProgress(2, 1, 0, 100);
        g->SetInts(2, 1, 40);
        g->AddRangeIndicator(3, 1, 10, 0x2020D0, 0x40A040, false);
        g->SetInts(3, 1, -6);
        TStringList* items = g->CreateRadio(1, 2, 1, 0);
        items->Add("One");
        items->Add("Two");
        TBitmap& glyph = *g->CreateBitButton(2, 2, 70, 20, "Go on", haLeft, vaTop);
        pixeltest::makeBitmap(glyph, 10, 10, 0xFF00FF);
        glyph.Canvas().Brush().SetColor(Mark);
        glyph.Canvas().FillRect(TRect{1, 1, 9, 9});
        g->AddScrollBar(3, 2, false);
        g->SetScrollProp(3, 2, TScrollProp{10, 200});
        g->CreateRadio(1, 3, 0, 0)->Add("Alone");
        g->ControlLook().SetControlStyle(csBorland);
        const QImage img = grab(*g);
        save(img, mode == bdRightToLeft ? "grid_rtl_bars_radios_buttons" : "grid_ltr_bars_radios_buttons");

        const TRect cell = g->CellRect(2, 2);
        QRect caption;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (img.pixel(x, y) != rgbOf(Mark) && qGray(img.pixel(x, y)) < 100) caption |= QRect(x, y, 1, 1);
        const QRect bmp = colourBox(img, cell, Mark);
        ASSERT_FALSE(caption.isEmpty());
        ASSERT_EQ(bmp.size(), QSize(8, 8));
        if (mode == bdRightToLeft) {
            EXPECT_LT(caption.right(), bmp.left()) << "the caption stands left of the glyph";
            EXPECT_NEAR(bmp.left() - caption.right(), gap, 1) << "as far from it as left to right";
            EXPECT_NEAR(cell.Right - 1 - bmp.right(), lead, 1) << "the glyph leads from the right";
        } else {
            EXPECT_GT(caption.left(), bmp.right());
            gap = caption.left() - bmp.right();
            lead = bmp.left() - cell.Left;
        }
    }
}

// A press finds the header's drop-down button where a mirrored grid shows it: at the cell's left edge.
TEST(GridBiDi, APressFindsTheHeadersDropDownButtonAtTheLeftEdge)
{
    QWidget win;
    TZurIrovodUdav* g = rightToLeftEditingGrid(win);
    g->SetHoverFixedCells(hfAll);
    g->ControlLook().SetFixedDropDownButton(true);
    std::vector<std::pair<int, int>> asked;
    g->OnFixedDropDownClick = [&](TObject*, int col, int row, QPointer<QWidget>& menu, bool& keep) {
        asked.push_back({col, row});
        menu = nullptr;
        keep = false;
    };
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    QWindow* w = win.windowHandle();
    const auto at = [&](int x, int y) { return g->mapTo(&win, QPoint(x, y)); };
    const TRect H = g->CellRect(2, 0);
    const int mid = (H.Top + H.Bottom) / 2;

    QTest::mouseClick(w, Qt::LeftButton, {}, at(H.Right - 8, mid));
    EXPECT_TRUE(asked.empty()) << "the cell's right edge holds no button";
    QTest::mouseClick(w, Qt::LeftButton, {}, at(H.Left + 8, mid));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(2, 0));
    EXPECT_FALSE(g->FixedDropDownDown()) << "the release lets it up again";
}

// A press picks the radio item shown under it: side by side the items run from the cell's right edge.
TEST(GridBiDi, APressPicksTheRadioItemShownUnderIt)
{
    QWidget win;
    TZurIrovodUdav* g = rightToLeftEditingGrid(win);
    g->SetColWidths(2, 120);
    g->ControlLook().SetControlStyle(csBorland);
    TStringList* items = g->CreateRadio(2, 2, 1, 0);
    items->Add("One");
    items->Add("Two");
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    QWindow* w = win.windowHandle();
    const auto at = [&](int x, int y) { return g->mapTo(&win, QPoint(x, y)); };
    const TRect R = g->CellRect(2, 2);
    const int mid = (R.Top + R.Bottom) / 2;
    int idx = -3;

    // The second item follows left of the first one's button and text.
    const int firstItem = 16 + QFontMetrics(g->Font().ToQFont()).horizontalAdvance("One");
    QTest::mouseClick(w, Qt::LeftButton, {}, at(R.Right - 1 - firstItem - 8, mid));
    ASSERT_TRUE(g->GetRadioIdx(2, 2, idx));
    EXPECT_EQ(idx, 1);
    // The first button stands 2 pixels in from the right edge.
    QTest::mouseClick(w, Qt::LeftButton, {}, at(R.Right - 1 - 8, mid));
    ASSERT_TRUE(g->GetRadioIdx(2, 2, idx));
    EXPECT_EQ(idx, 0);
}
