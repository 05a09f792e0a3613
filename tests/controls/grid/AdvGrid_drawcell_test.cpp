// The grid's cell painter read back from the rendered grid: the order of a cell's layers, the header
// gradients and the hot header with its drop-down button, the modified marker, the row indicator, the
// border lines with their pens, the focus rectangle, the sizing lines and the paint step's events.
#include "controls/grid/AdvGrid.h"
#include "controls/foundation/AdvUtil_theme.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

TColor at(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16);
}

bool near(TColor a, TColor b, int tol = 6)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(int((a >> (8 * i)) & 0xFF) - int((b >> (8 * i)) & 0xFF)) > tol) return false;
    return true;
}

// Pixels inside R (client coordinates) whose colour is dark: text, lines.
int darkIn(const QImage& img, const TRect& R)
{
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}

int colourIn(const QImage& img, const TRect& R, TColor c, int tol = 6)
{
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (near(at(img, x, y), c, tol)) ++n;
    return n;
}

void save(const QImage& img, const QString& name)
{
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    img.save(QStringLiteral(CFG_SCREENS_DIR "/") + name + ".png");
}

// 5 x 5 cells of 60 x 22 edge to edge, one fixed row and column, in 400 x 200, nothing selected.
// Cell (c, r) occupies x = 60c .. 60c + 59, y = 22r .. 22r + 21, its own grid lines on its last column and
// row of pixels (x = 60c + 59, y = 22r + 21).
// The look comes first: its preset sets the fixed colour, the selection colours and the border itself.
std::unique_ptr<TZurIrovodUdav> makeGrid(TGridLook look = glStandard)
{
    auto g = std::make_unique<TZurIrovodUdav>();
    g->SetLook(look);
    g->SetScrollBars(Grids::ssNone);
    g->SetColCount(5);
    g->SetRowCount(5);
    g->SetDefaultColWidth(60);
    g->SetDefaultRowHeight(22);
    g->SetColor(clWhite);
    g->SetFixedColor(0xC0C0C0);
    g->SetBorderColor(clNone);
    g->resize(400, 200);
    g->SetSelection(TGridRect{-1, -1, -1, -1});
    return g;
}

// Header cells of the looks from glQelt up take the look's header gradient; a solid one in the fixed colour
// keeps the edges drawn over it apart from the background.
void solidHeaders(TZurIrovodUdav& g)
{
    g.SetQeltGradientFrom(g.FixedColor());
    g.SetQeltGradientTo(clNone);
    g.SetQeltGradientMirrorFrom(clNone);
    g.SetQeltGradientMirrorTo(clNone);
}

// A light selection colour: the current cell is selected, and the inverted dots of its focus rectangle
// must come out dark.
constexpr TColor lightSelection = 0xEACAB6;

// Puts the grid into a shown window and gives it the keyboard focus (the focus rectangle needs both).
void showFocused(QWidget& win, TZurIrovodUdav& g)
{
    g.setParent(&win);
    g.show();
    win.resize(400, 200);
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    g.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(g.hasFocus());
}

// The cell less its grid lines; Right and Bottom are the lines' x and y.
TRect cellArea(int c, int r) { return TRect{60 * c, 22 * r, 60 * c + 59, 22 * r + 21}; }

QImage render(TZurIrovodUdav& g) { return g.grab().toImage(); }

// ---------------------------------------------------------------------------------------------------------

TEST(GridCellLayers, TextLiesOverTheCustomBackgroundAndUnderTheCustomDrawing)
{
    auto g = makeGrid();
    g->SetCells(2, 2, QStringLiteral("WWWWWW"));
    int bkgCol = -2, drawCol = -2;
    bool printing = true;
    g->OnCustomCellBkgDraw = [&](TObject*, TCanvas* C, int ACol, int ARow, TGridDrawState, TRect R, bool Printing) {
        if (ARow != 2 || ACol != 2) return;
        bkgCol = ACol;
        printing = Printing;
        C->Brush().SetColor(0x0000FF);
        C->FillRect(R);
    };
    QImage img = render(*g);
    const TRect inner{60 * 2 + 2, 22 * 2 + 2, 60 * 2 + 58, 22 * 2 + 20};
    EXPECT_EQ(bkgCol, 2);
    EXPECT_FALSE(printing);
    EXPECT_GT(colourIn(img, inner, 0x0000FF), 200) << "the custom background shows";
    EXPECT_GT(darkIn(img, inner), 20) << "the text is drawn after the custom background";

    g->OnCustomCellDraw = [&](TObject*, TCanvas* C, int ACol, int ARow, TGridDrawState, TRect R, bool) {
        if (ARow != 2 || ACol != 2) return;
        drawCol = ACol;
        C->Brush().SetColor(0x00FF00);
        C->FillRect(R);
    };
    g->SetNoDefaultDraw(false);
    img = render(*g);
    EXPECT_EQ(drawCol, 2);
    EXPECT_EQ(darkIn(img, inner), 0) << "the custom drawing comes last and covers the text";
    EXPECT_EQ(colourIn(img, inner, 0x00FF00), inner.Width() * inner.Height());
    save(img, QStringLiteral("drawcell_layers"));
}

TEST(GridCellLayers, EventsGetTheRealColumn)
{
    auto g = makeGrid();
    g->HideColumn(1);
    std::vector<int> drawCols, bkgCols, customCols;
    g->OnDrawCell = [&](TObject*, int ACol, int ARow, TRect, TGridDrawState) {
        if (ARow == 2) drawCols.push_back(ACol);
    };
    g->OnCustomCellBkgDraw = [&](TObject*, TCanvas*, int ACol, int ARow, TGridDrawState, TRect, bool) {
        if (ARow == 2) bkgCols.push_back(ACol);
    };
    g->OnCustomCellDraw = [&](TObject*, TCanvas*, int ACol, int ARow, TGridDrawState, TRect, bool) {
        if (ARow == 2) customCols.push_back(ACol);
    };
    render(*g);
    const std::vector<int> real{0, 2, 3, 4};
    EXPECT_EQ(drawCols, real);
    EXPECT_EQ(bkgCols, real);
    EXPECT_EQ(customCols, real);
}

TEST(GridCellLayers, DefaultTextOnlyWithoutCustomDrawingOrWithoutNoDefaultDraw)
{
    struct Case {
        bool onDrawCell, onCustomDraw, noDefaultDraw, textShown;
    };
    const Case cases[] = {
        {false, false, false, true}, {false, false, true, true}, {true, false, false, true},
        {true, false, true, false},  {false, true, true, false}, {true, true, false, true},
    };
    for (const Case& c : cases) {
        auto g = makeGrid();
        g->SetCells(2, 2, QStringLiteral("WWWWWW"));
        if (c.onDrawCell) g->OnDrawCell = [](TObject*, int, int, TRect, TGridDrawState) {};
        if (c.onCustomDraw) g->OnCustomCellDraw = [](TObject*, TCanvas*, int, int, TGridDrawState, TRect, bool) {};
        g->SetNoDefaultDraw(c.noDefaultDraw);
        const QImage img = render(*g);
        EXPECT_EQ(darkIn(img, TRect{124, 48, 180, 66}) > 20, c.textShown)
            << "OnDrawCell " << c.onDrawCell << " OnCustomCellDraw " << c.onCustomDraw << " NoDefaultDraw "
            << c.noDefaultDraw;
    }
}

TEST(GridCellLayers, NoDefaultDrawKeepsBordersAndFocusRectangle)
{
    QWidget win;
    auto g = makeGrid();
    g->SetSelectionColor(lightSelection);
    // The current cell is set before the grid has a parent (no validation of the cell left behind).
    g->SetCol(2);
    g->SetRow(2);
    showFocused(win, *g);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(g->Col(), 2);
    g->SetCells(2, 2, QStringLiteral("WWWWWW"));
    g->OnDrawCell = [](TObject*, int, int, TRect, TGridDrawState) {};
    g->SetNoDefaultDraw(true);
    g->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen* Pen, TCellBorders& B) {
        if (ARow != 2 || ACol != 2) return;
        Pen->SetColor(0x00C000);
        B.Include(cbLeft);
    };
    const QImage img = render(*g);
    const TRect r = cellArea(2, 2);
    EXPECT_EQ(darkIn(img, TRect{r.Left + 4, r.Top + 4, r.Right - 6, r.Bottom - 4}), 0) << "no text";
    // The left border crosses the window's 15 pixel rows.
    EXPECT_EQ(colourIn(img, TRect{r.Left, r.Top + 3, r.Left + 3, r.Bottom - 3}, 0x00C000), 15) << "border";
    // The focus rectangle's dots along the cell's top edge.
    EXPECT_GT(darkIn(img, TRect{r.Left + 2, r.Top, r.Right - 4, r.Top + 1}), 10) << "focus rectangle";
}

// An interfaced cell object that fills its cell green, under or over the text as it asks.
class GreenCell : public TObject, public ICellGraphic {
public:
    explicit GreenCell(bool Before) : before(Before) {}
    void Draw(TCanvas& C, const TRect& R, TZurIrovodUdav*, int, int, bool) override
    {
        C.Brush().SetColor(0x00FF00);
        C.FillRect(R);
    }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    bool PaintBeforeText() override { return before; }

private:
    bool before;
};

TEST(GridCellLayers, AnInterfacedObjectPaintsUnderTheTextOnlyWhenItAsks)
{
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "before the text" : "after the text");
        auto g = makeGrid();
        GreenCell obj(before);
        g->SetCells(2, 2, QStringLiteral("WWWWWW"));
        g->CreateCellGraphic(2, 2)->SetInterfacedCell(&obj);
        const QImage img = render(*g);
        const TRect inner{60 * 2 + 2, 22 * 2 + 2, 60 * 2 + 58, 22 * 2 + 20};
        EXPECT_GT(colourIn(img, inner, 0x00FF00), 100) << "the object draws itself";
        if (before) EXPECT_GT(darkIn(img, inner), 20) << "the text lies over the object";
        else EXPECT_EQ(darkIn(img, inner), 0) << "the object covers the text";
        g->CreateCellGraphic(2, 2)->SetInterfacedCell(nullptr);
    }
}

TEST(GridCellLayers, CellWithGraphicAndNoImageAndTextShowsOnlyTheGraphic)
{
    auto g = makeGrid();
    g->SetCells(2, 2, QStringLiteral("WWWWWW"));
    g->AddCheckBox(2, 2, true, false);
    TCellVAlign va;
    TCellHAlign ha;
    bool showText = true;
    int h = 0, w = 0;
    ASSERT_NE(g->GetCellGraphicInfo(2, 2, va, ha, showText, h, w), nullptr);
    const QImage with = render(*g);
    g->SetNoImageAndText(true);
    const QImage without = render(*g);
    g->SetCells(2, 2, QString());
    const QImage graphicOnly = render(*g);
    const TRect r = cellArea(2, 2);
    EXPECT_NE(with.copy(r.Left, r.Top, r.Width(), r.Height()), without.copy(r.Left, r.Top, r.Width(), r.Height()));
    EXPECT_EQ(without.copy(r.Left, r.Top, r.Width(), r.Height()),
              graphicOnly.copy(r.Left, r.Top, r.Width(), r.Height()))
        << "with NoImageAndText the text is not drawn at all";
}

// ---------------------------------------------------------------------------------------------------------

TEST(GridHeaderPaint, SortHeaderGradientOnlyInTheGradientLooks)
{
    struct Case {
        TGridLook look;
        bool gradient;
    };
    const Case cases[] = {{glStandard, false}, {glSoft, false},  {glClassic, false},
                          {glQelt, true},      {glXP, true},     {glListView, false},
                          {glVista, true},     {glWin7, true},   {glOffice2007, true}};
    for (const Case& c : cases) {
        auto g = makeGrid(c.look);
        g->SortSettings().SetColumn(2);
        g->SortSettings().SetHeaderColor(0x0000FF);
        g->SortSettings().SetHeaderColorTo(0xFF0000);
        // The Vista and Windows 7 styles give the sort header a lower half of their own.
        g->SortSettings().SetHeaderMirrorColor(clNone);
        g->SortSettings().SetHeaderMirrorColorTo(clNone);
        const QImage img = render(*g);
        save(img, QStringLiteral("drawcell_sort_header_look%1").arg(int(c.look)));
        const TRect r = cellArea(2, 0);
        const TColor top = at(img, r.Left + 30, r.Top + 2), bottom = at(img, r.Left + 30, r.Bottom - 3);
        EXPECT_EQ(near(top, 0x0000FF, 40), c.gradient) << "look " << int(c.look);
        EXPECT_EQ(near(bottom, 0xFF0000, 40), c.gradient) << "look " << int(c.look);
        // Other header cells keep the fixed colour.
        EXPECT_FALSE(near(at(img, 60 * 3 + 30, 10), 0x0000FF, 40));
        // With mirror colours the lower half runs from the mirror colour to its end.
        g->SortSettings().SetHeaderMirrorColor(0x00C000);
        g->SortSettings().SetHeaderMirrorColorTo(0x00C000);
        const QImage mirrored = render(*g);
        EXPECT_EQ(near(at(mirrored, r.Left + 30, r.Top + 1), 0x0000FF, 40), c.gradient) << "look " << int(c.look);
        EXPECT_EQ(near(at(mirrored, r.Left + 30, r.Bottom - 3), 0x00C000, 40), c.gradient)
            << "look " << int(c.look);
    }
}

TEST(GridHeaderPaint, ActiveCellHeadersOfTheCurrentRowAndColumn)
{
    auto g = makeGrid(glXP);
    g->SetActiveCellShow(true);
    g->SetActiveCellColor(0x00A000);
    g->SetCol(3);
    g->SetRow(2);
    const QImage img = render(*g);
    EXPECT_TRUE(near(at(img, 60 * 3 + 30, 11), 0x00A000)) << "header of the current column";
    EXPECT_TRUE(near(at(img, 30, 22 * 2 + 11), 0x00A000)) << "row header of the current row";
    EXPECT_FALSE(near(at(img, 60 * 2 + 30, 11), 0x00A000));
    EXPECT_FALSE(near(at(img, 30, 22 * 3 + 11), 0x00A000));
}

TEST(GridHeaderPaint, XPEdgesWhiteTopLeftAndHalvedBottom)
{
    auto g = makeGrid(glXP);
    solidHeaders(*g);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goFixedHorzLine);
    g->SetOptions(o);
    const QImage img = render(*g);
    save(img, QStringLiteral("drawcell_xp_edges"));
    const TRect r = cellArea(2, 0);
    // The edges lie on the cell's rectangle grown by one, as its borders do.
    EXPECT_EQ(at(img, r.Left + 20, r.Top), TColor(clWhite)) << "white line at the top";
    EXPECT_EQ(at(img, r.Left, r.Top + 10), TColor(clWhite)) << "white line at the left";
    EXPECT_EQ(at(img, r.Left + 20, r.Top + 1), TColor(0xC0C0C0)) << "the fixed colour inside";
    EXPECT_EQ(at(img, r.Left + 20, r.Bottom), TColor(0x606060)) << "the fixed colour halved at the bottom";
    // The standard look draws no edges.
    auto s = makeGrid(glStandard);
    const QImage plain = render(*s);
    EXPECT_NE(at(plain, r.Left + 20, r.Top), TColor(clWhite));
    EXPECT_NE(at(plain, r.Left + 20, r.Bottom), TColor(0x606060));
}

TEST(GridHeaderPaint, EdgesOfTheClassicSoftAndListViewLooks)
{
    // Header cell (2, 0): x 120 .. 179 and y 0 .. 21, content x 120 .. 178 and y 0 .. 19, its own grid lines at
    // x 179 and y 21. The edges are drawn on the content rectangle grown by one, so they lie over those lines.
    struct Case {
        TGridLook look;
        int x, y;
        TColor colour;
        const char* what;
    };
    const Case cases[] = {
        {glClassic, 179, 10, clBlack, "classic: black right edge"},
        {glClassic, 150, 21, clBlack, "classic: black bottom edge"},
        {glClassic, 178, 10, TColor(platform::ColorToRGB(clBtnShadow)), "classic: shadow inside the right edge"},
        {glClassic, 150, 0, TColor(platform::ColorToRGB(clBtnHighlight)), "classic: highlight at the top"},
        {glSoft, 179, 10, 0x606060, "soft: the fixed colour halved at the right"},
        {glSoft, 150, 21, 0x606060, "soft: the fixed colour halved at the bottom"},
        {glSoft, 150, 0, clWhite, "soft: white top line"},
        {glListView, 150, 0, clWhite, "list view: white top line"},
    };
    for (const Case& c : cases) {
        auto g = makeGrid(c.look);
        solidHeaders(*g);
        Grids::TGridOptions o = g->Options();
        o.Include(Grids::goFixedVertLine);
        o.Include(Grids::goFixedHorzLine);
        g->SetOptions(o);
        const QImage img = render(*g);
        save(img, QStringLiteral("drawcell_edges_look%1").arg(int(c.look)));
        EXPECT_EQ(at(img, c.x, c.y), TColor(c.colour)) << c.what;
        // A flat grid draws none of them.
        g->SetFlat(true);
        EXPECT_NE(at(render(*g), c.x, c.y), TColor(c.colour)) << c.what << ", flat";
    }
}

// A list-view header away from the mouse is the header's right-hand item part, not the plain item part.
TEST(GridHeaderPaint, ListViewHeaderAwayFromTheMouseIsTheRightHandItemPart)
{
    auto g = makeGrid(glListView);
    ASSERT_TRUE(g->IsWinXP());
    // Cell (2, 0) as its painter fills it (its content rectangle one pixel taller), compared below the white
    // top line.
    const TRect R{120, 0, 179, 21};
    const auto part = [&](int id, int state) {
        QImage img(400, 200, QImage::Format_RGB32);
        img.fill(QColor(0xC0, 0xC0, 0xC0));  // the fixed colour the cell is filled with first
        {
            TCanvas c(&img);
            drawThemePart(c, g.get(), QStringLiteral("header"), id, state, R);
        }
        return img.copy(R.Left, R.Top + 1, R.Width(), R.Height() - 1);
    };
    const QImage right = part(3, 1), item = part(1, 1);
    ASSERT_NE(right, item) << "the two parts look different";
    const auto shown = [&] {
        return render(*g).convertToFormat(QImage::Format_RGB32).copy(R.Left, R.Top + 1, R.Width(), R.Height() - 1);
    };
    EXPECT_EQ(shown(), right);
}

struct HotCase {
    const char* name;
    bool dropDownButton;
    bool pressed;
    bool dropDownDown;
    TColor left;
    TColor right;
};

class GridHotHeader : public ::testing::TestWithParam<HotCase> {};

TEST_P(GridHotHeader, PressedColoursFollowTheDropDownSplit)
{
    const HotCase& c = GetParam();
    constexpr TColor hover = 0x20C020, down = 0x2020C0;
    auto g = makeGrid(glXP);
    g->SetHoverFixedCells(hfAll);
    g->SetQeltGradientHoverFrom(hover);
    g->SetQeltGradientHoverTo(clNone);
    g->SetQeltGradientHoverMirrorFrom(clNone);
    g->SetQeltGradientHoverMirrorTo(clNone);
    g->SetQeltGradientHoverBorder(0x808080);
    g->SetQeltGradientDownFrom(down);
    g->SetQeltGradientDownTo(clNone);
    g->SetQeltGradientDownMirrorFrom(clNone);
    g->SetQeltGradientDownMirrorTo(clNone);
    g->SetQeltGradientDownBorder(0x404040);
    g->ControlLook().SetFixedDropDownButton(c.dropDownButton);
    g->SetHoverFixedCell(TPoint{2, 0});
    g->SetMouseDownMove(c.pressed);
    g->SetFixedDropDownDown(c.dropDownDown);
    const QImage img = render(*g);
    save(img, QStringLiteral("drawcell_hot_") + c.name);
    const TRect r = cellArea(2, 0);
    EXPECT_TRUE(near(at(img, r.Left + 10, r.Top + 12), c.left)) << c.name;
    EXPECT_TRUE(near(at(img, r.Right - 3, r.Top + 3), c.right)) << c.name;
    // Another header cell is not hot.
    EXPECT_FALSE(near(at(img, 60 * 3 + 10, 12), hover));
    if (c.dropDownButton) {
        EXPECT_EQ(at(img, r.Right - 8, r.Top + 9), TColor(clBlack)) << "the down arrow";
        EXPECT_EQ(at(img, r.Right - 16, r.Top + 12), TColor(c.pressed ? 0x404040 : 0x808080)) << "separator";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridHotHeader,
    ::testing::Values(HotCase{"hovered", true, false, false, 0x20C020, 0x20C020},
                      HotCase{"pressed_dropdown_down", true, true, true, 0x20C020, 0x2020C0},
                      HotCase{"pressed_dropdown_up", true, true, false, 0x2020C0, 0x20C020},
                      HotCase{"pressed_without_button", false, true, false, 0x2020C0, 0x2020C0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridHotHeader2, DropDownButtonRefusedForTheColumnGivesNoSplit)
{
    auto g = makeGrid(glXP);
    g->SetHoverFixedCells(hfFixedRows);
    g->SetQeltGradientDownFrom(0x2020C0);
    g->SetQeltGradientDownTo(clNone);
    g->SetQeltGradientDownMirrorFrom(clNone);
    g->SetQeltGradientDownMirrorTo(clNone);
    g->ControlLook().SetFixedDropDownButton(true);
    g->OnCanShowFixedDropDown = [](TObject*, int ACol, bool& Allow) { Allow = ACol != 2; };
    g->SetHoverFixedCell(TPoint{2, 0});
    g->SetMouseDownMove(true);
    const QImage img = render(*g);
    const TRect r = cellArea(2, 0);
    EXPECT_TRUE(near(at(img, r.Right - 3, r.Top + 3), 0x2020C0));
    EXPECT_NE(at(img, r.Right - 8, r.Top + 9), TColor(clBlack));
}

TEST(GridHotHeader2, HoverFixedCellsDecidesWhichFixedCellsGetHot)
{
    struct Case {
        THoverFixedCells mode;
        TPoint cell;
        bool hot;
    };
    const Case cases[] = {{hfNone, {2, 0}, false},       {hfAll, {2, 0}, true},         {hfAll, {0, 2}, true},
                          {hfFixedRows, {2, 0}, true},   {hfFixedRows, {0, 2}, false},  {hfFixedColumns, {0, 2}, true},
                          {hfFixedColumns, {2, 0}, false}};
    for (const Case& c : cases) {
        auto g = makeGrid(glXP);
        g->SetHoverFixedCells(c.mode);
        g->SetQeltGradientHoverFrom(0x20C020);
        g->SetQeltGradientHoverTo(clNone);
        g->SetQeltGradientHoverMirrorFrom(clNone);
        g->SetQeltGradientHoverMirrorTo(clNone);
        g->SetHoverFixedCell(c.cell);
        const QImage img = render(*g);
        const TRect r = cellArea(c.cell.X, c.cell.Y);
        EXPECT_EQ(near(at(img, r.Left + 10, r.Top + 12), 0x20C020), c.hot)
            << int(c.mode) << " cell " << c.cell.X << "," << c.cell.Y;
    }
}

// ---------------------------------------------------------------------------------------------------------

TEST(GridRowMarks, ModifiedMarkerFollowsTheRealRow)
{
    auto g = makeGrid();
    g->ShowModified().SetEnabled(true);
    g->ShowModified().SetColor(0x00D000);
    g->SetRowModified(3, true);
    QImage img = render(*g);
    const auto bar = [](int row) { return TRect{55, 22 * row + 2, 59, 22 * row + 20}; };
    EXPECT_EQ(colourIn(img, bar(3), 0x00D000), 4 * 18);
    EXPECT_EQ(colourIn(img, bar(2), 0x00D000), 0);
    // Real row 3 shows as displayed row 2 once row 1 is hidden.
    g->HideRow(1);
    img = render(*g);
    EXPECT_EQ(colourIn(img, bar(2), 0x00D000), 4 * 18);
    EXPECT_EQ(colourIn(img, bar(3), 0x00D000), 0);
    g->ShowModified().SetEnabled(false);
    img = render(*g);
    EXPECT_EQ(colourIn(img, TRect{0, 0, 60, 200}, 0x00D000), 0);
}

void indicator(TBitmap& b)
{
    b.SetSize(8, 8);
    b.Canvas().Brush().SetColor(0xC000C0);
    b.Canvas().FillRect(Rect(0, 0, 8, 8));
    b.Canvas().SetPixels(0, 0, clWhite);  // the see-through key
}

TEST(GridRowMarks, RowIndicatorOnTheCurrentRowAlignedByVAlignment)
{
    struct Case {
        TVAlignment va;
        int top;
    };
    for (const Case c : {Case{vtaTop, 0}, Case{vtaCenter, 6}, Case{vtaBottom, 12}}) {
        auto g = makeGrid();
        indicator(g->RowIndicator());
        g->SetVAlignment(c.va);
        g->SetRow(3);
        const QImage img = render(*g);
        // Content rectangle of fixed cell (0, 3): y 66 .. 86 (a fixed cell's content ends 2 above its bottom).
        EXPECT_EQ(colourIn(img, TRect{2, 66 + c.top, 10, 66 + c.top + 8}, 0xC000C0), 63) << int(c.va);
        EXPECT_EQ(colourIn(img, TRect{0, 0, 60, 66}, 0xC000C0), 0) << "not on other rows";
    }
}

TEST(GridRowMarks, NoRowIndicatorInAnEmptyGridKeptByFixedRowAlways)
{
    auto g = makeGrid();
    indicator(g->RowIndicator());
    g->SetFixedRowAlways(true);
    g->SetRowCount(1);
    ASSERT_EQ(g->RowCount(), g->FixedRows());
    const QImage img = render(*g);
    EXPECT_EQ(colourIn(img, TRect{0, 0, 400, 200}, 0xC000C0), 0);
    g->SetRowCount(3);
    g->SetRow(1);
    EXPECT_GT(colourIn(render(*g), TRect{0, 0, 60, 200}, 0xC000C0), 0);
}

// ---------------------------------------------------------------------------------------------------------

TEST(GridCellBorders, EachSideTakesItsOwnPen)
{
    auto g = makeGrid();
    int propRow = -1, propCol = -1;
    g->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen*, TCellBorders& B) {
        if (ARow == 2 && ACol == 3) B = TCellBorders{cbLeft, cbTop, cbRight, cbBottom};
    };
    g->OnGetCellBorderProp = [&](TObject*, int ARow, int ACol, TPen* L, TPen* T, TPen* R, TPen* B) {
        if (ARow != 2 || ACol != 3) return;
        propRow = ARow;
        propCol = ACol;
        L->SetColor(0x0000FF);
        T->SetColor(0x00FF00);
        R->SetColor(0xFF0000);
        B->SetColor(0xFF00FF);
    };
    g->HideColumn(1);  // displayed column 2 is real column 3
    const QImage img = render(*g);
    save(img, QStringLiteral("drawcell_borders"));
    EXPECT_EQ(propRow, 2);
    EXPECT_EQ(propCol, 3);
    const TRect r = cellArea(2, 2);  // x 120 .. 178, y 44 .. 64, its lines at x 179 and y 65
    EXPECT_EQ(at(img, r.Left + 1, r.Top + 10), TColor(0x0000FF)) << "left";
    EXPECT_EQ(at(img, r.Right - 1, r.Top + 10), TColor(0xFF0000)) << "right";
    EXPECT_EQ(at(img, r.Left + 30, r.Top), TColor(0x00FF00)) << "top";
    EXPECT_EQ(at(img, r.Left + 30, r.Bottom - 1), TColor(0xFF00FF)) << "bottom";
    // Other cells have no borders of these colours.
    EXPECT_EQ(colourIn(img, TRect{0, 0, 120, 200}, 0x0000FF, 0), 0);
}

TEST(GridCellBorders, PenIsGivenBackForTheNextCell)
{
    auto g = makeGrid();
    g->OnGetCellBorder = [](TObject*, int, int, TPen* Pen, TCellBorders& B) {
        Pen->SetColor(0x0000FF);
        Pen->SetWidth(3);
        B.Include(cbBottom);
    };
    std::vector<int> widths;
    g->OnCustomCellDraw = [&](TObject*, TCanvas* C, int, int, TGridDrawState, TRect, bool) {
        widths.push_back(C->Pen().Width());
    };
    render(*g);
    ASSERT_FALSE(widths.empty());
    for (int w : widths) EXPECT_EQ(w, 1);
}

// ---------------------------------------------------------------------------------------------------------

class GridFocusRect : public ::testing::Test {
protected:
    void SetUp() override
    {
        g = makeGrid();
        g->SetSelectionColor(lightSelection);
        g->SetCol(2);
        g->SetRow(2);
        showFocused(win, *g);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(g->Col(), 2);
        ASSERT_EQ(g->Row(), 2);
    }
    int dotsOnTop() { return darkIn(render(*g), TRect{60 * 2 + 2, 44, 60 * 2 + 56, 45}); }

    QWidget win;
    std::unique_ptr<TZurIrovodUdav> g;
};

TEST_F(GridFocusRect, DrawnAroundTheFocusedCurrentCell)
{
    save(render(*g), QStringLiteral("drawcell_focus_rect"));
    EXPECT_GT(dotsOnTop(), 10);
    EXPECT_EQ(darkIn(render(*g), TRect{60 * 3 + 2, 44, 60 * 3 + 56, 45}), 0) << "not on the next cell";
}

TEST_F(GridFocusRect, NotDrawnWhenHiddenRowSelectOrUnfocused)
{
    g->SetHideFocusRect(true);
    EXPECT_EQ(dotsOnTop(), 0) << "HideFocusRect";
    g->SetHideFocusRect(false);
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goRowSelect);
    g->SetOptions(o);
    EXPECT_EQ(dotsOnTop(), 0) << "row select";
    o.Exclude(Grids::goRowSelect);
    g->SetOptions(o);
    g->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(dotsOnTop(), 0) << "no focus";
}

TEST_F(GridFocusRect, MergedCurrentCellFramesTheWholeRange)
{
    g->MergeCells(2, 2, 2, 1);
    const QImage img = render(*g);
    save(img, QStringLiteral("drawcell_focus_rect_merged"));
    EXPECT_GT(darkIn(img, TRect{60 * 2 + 2, 44, 60 * 3 + 56, 45}), 40);
}

// Every look with its own colours: the selection shows in the selection colour (or the style's face), the
// focus rectangle of the current cell comes over it, and the headers take the look's header gradient.
TEST(GridLookSheet, EveryLookShowsSelectionHeadersAndTheFocusRectangleOverThem)
{
    struct Case {
        TGridLook look;
        bool headerGradient;  // fixed cells painted from the look's header gradient
    };
    const Case cases[] = {{glStandard, false}, {glSoft, false}, {glClassic, false},   {glQelt, true},
                          {glXP, true},        {glListView, false}, {glVista, true}, {glWin7, true},
                          {glOffice2007, true}};
    for (const Case& c : cases) {
        QWidget win;
        auto g = std::make_unique<TZurIrovodUdav>();
        g->SetLook(c.look);
        g->SetScrollBars(Grids::ssNone);
        g->SetColCount(5);
        g->SetRowCount(5);
        g->SetDefaultColWidth(60);
        g->SetDefaultRowHeight(22);
        g->SetColor(clWhite);
        g->SetBorderColor(clNone);
        for (int col = 1; col < 5; ++col) g->SetCells(col, 0, QStringLiteral("Head %1").arg(col));
        g->SetCells(3, 3, QStringLiteral("Cur"));
        g->SetCells(2, 2, QStringLiteral("Sel"));
        // The selection's bottom right becomes the current cell.
        g->SetSelection(TGridRect{2, 2, 3, 3});
        showFocused(win, *g);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_EQ(g->Col(), 3);
        ASSERT_EQ(g->Row(), 3);

        const QImage img = render(*g);
        save(img, QStringLiteral("drawcell_look_sheet%1").arg(int(c.look)));
        const QString what = QStringLiteral("look %1").arg(int(c.look));

        // A selected cell that is not the current one, beside its text.
        const TColor sel = at(img, 60 * 2 + 50, 22 * 2 + 11);
        if (g->SelectionStyle() == ssDefault)
            EXPECT_TRUE(near(sel, platform::ColorToRGB(g->SelectionColor()), 2)) << qPrintable(what);
        else
            EXPECT_NE(sel, TColor(clWhite)) << qPrintable(what) << ": the style's selection face";
        EXPECT_EQ(at(img, 60 * 4 + 50, 22 * 2 + 11), TColor(clWhite)) << qPrintable(what) << ": unselected";

        // The focus rectangle lies over the current cell's own paint: hiding it changes the cell's edges
        // only, and nothing in the next cell.
        g->SetHideFocusRect(true);
        const QImage hidden = render(*g);
        int changedEdge = 0, changedInside = 0, changedNext = 0;
        for (int x = 60 * 3; x < 60 * 3 + 60; ++x) {
            if (img.pixel(x, 66) != hidden.pixel(x, 66)) ++changedEdge;
            if (img.pixel(x, 76) != hidden.pixel(x, 76)) ++changedInside;
            if (img.pixel(x + 60, 66) != hidden.pixel(x + 60, 66)) ++changedNext;
        }
        EXPECT_GT(changedEdge, 10) << qPrintable(what) << ": focus rectangle";
        EXPECT_LE(changedInside, 2) << qPrintable(what) << ": only its left and right sides cross the middle";
        EXPECT_EQ(changedNext, 0) << qPrintable(what);

        // Headers: the look's header gradient from its top colour, the fixed colour otherwise.
        const TColor head = at(img, 60 * 4 + 55, 3);
        if (c.headerGradient)
            EXPECT_TRUE(near(head, platform::ColorToRGB(g->QeltGradientFrom()), 24))
                << qPrintable(what) << std::hex << " " << head << " " << g->QeltGradientFrom();
        else if (c.look != glListView)
            EXPECT_TRUE(near(head, platform::ColorToRGB(g->FixedColor()), 2)) << qPrintable(what);
        EXPECT_FALSE(near(head, clWhite, 0) && near(at(img, 60 * 4 + 55, 15), clWhite, 0))
            << qPrintable(what) << ": the header is not left unpainted";
    }
}

TEST(GridCellButtons, AlwaysVisibleComboButtonOnlyInCellsWithACombo)
{
    auto g = makeGrid();
    const TRect r = cellArea(2, 2);
    const TRect buttonArea{r.Right - 14, r.Top + 2, r.Right - 2, r.Bottom - 2};
    const QImage plain = render(*g);
    g->OnHasComboBox = [](TObject*, int ACol, int ARow, bool& Has) { Has = ACol == 2 && (ARow == 2 || ARow == 0); };
    EXPECT_EQ(render(*g), plain) << "only with DropDownAlwaysVisible";
    g->ControlLook().SetDropDownAlwaysVisible(true);
    const QImage img = render(*g);
    save(img, QStringLiteral("drawcell_combo_button"));
    const auto area = [](const QImage& i, const TRect& a) { return i.copy(a.Left, a.Top, a.Width(), a.Height()); };
    EXPECT_NE(area(img, buttonArea), area(plain, buttonArea)) << "a button is drawn";
    // Other cells, and the fixed cell of the same column, get none.
    const TRect other = cellArea(3, 2), fixed = cellArea(2, 0);
    EXPECT_EQ(area(img, other), area(plain, other));
    EXPECT_EQ(area(img, fixed), area(plain, fixed));
}

// A grid that counts the column-filter queries and keeps what the grid's own step left in the list.
class FilterCountingGrid : public TZurIrovodUdav {
public:
    int queries = 0;          // of data columns
    QStringList seen;         // the list the grid's own step left for column 1
    bool DoGetColumnFilter(int ACol) override
    {
        if (ACol >= FixedCols()) ++queries;
        const bool has = TZurIrovodUdav::DoGetColumnFilter(ACol);
        if (ACol == 1) seen = FilterList().Items();
        return has;
    }
};

TEST(GridHeaderPaint, HeaderPaintAsksTheFilterHookAndADescendantFindsTheListFilled)
{
    FilterCountingGrid g;
    g.SetScrollBars(Grids::ssNone);
    g.SetColCount(4);
    g.SetRowCount(4);
    g.resize(300, 120);
    g.SetCells(1, 1, "pear");
    g.SetCells(1, 2, "apple");
    g.SetCells(1, 3, "pear");
    g.SetFilterDropDownAuto(true);
    g.grab();
    EXPECT_GT(g.queries, 0) << "a descendant answers per column";
    EXPECT_EQ(g.seen, (QStringList{"(All)", "apple", "pear"})) << "the automatic list, built while painting";
    // A handler's changes are there too.
    g.seen.clear();
    g.OnGetColumnFilter = [](TObject*, int, TStringList& list) { list.Add("extra"); };
    g.grab();
    EXPECT_EQ(g.seen, (QStringList{"(All)", "apple", "pear", "extra"}));
    // Without the automatic list, the hook is still asked.
    g.OnGetColumnFilter = nullptr;
    g.SetFilterDropDownAuto(false);
    g.queries = 0;
    g.seen = QStringList{"stale"};
    g.grab();
    EXPECT_GT(g.queries, 0);
    EXPECT_TRUE(g.seen.isEmpty());
}

// A grid with node rows: the level of each row in its column-0 properties, indented by level.
class NodeGrid : public TZurIrovodUdav {
public:
    bool HasNodeRows() override { return true; }
    int GetRowIndent(int ARow) override
    {
        const TCellProperties* p = HasCellProperties(0, ARow) ? GetCellProperties(0, ARow) : nullptr;
        return ((p ? p->NodeLevel() : 0) + 1) * CellNode().NodeIndent();
    }
};

TEST(GridTreeLines, DrawnInColumnZeroOfNodeRowsWithShowTree)
{
    NodeGrid g;
    g.SetScrollBars(Grids::ssNone);
    g.SetColCount(3);
    g.SetRowCount(5);
    g.SetDefaultColWidth(80);
    g.SetDefaultRowHeight(22);
    g.SetColor(clWhite);
    g.SetLook(glStandard);
    g.resize(300, 140);
    g.SetSelection(TGridRect{-1, -1, -1, -1});
    g.CellNode().SetNodeIndent(12);
    g.CellNode().SetTreeColor(0x0000C0);
    for (int r : {2, 3}) g.GetCellProperties(0, r)->SetNodeLevel(1);
    g.CellNode().SetShowTree(false);
    QImage img = g.grab().toImage();
    EXPECT_EQ(colourIn(img, TRect{0, 0, 300, 140}, 0x0000C0, 0), 0) << "ShowTree off";
    g.CellNode().SetShowTree(true);
    img = g.grab().toImage();
    save(img, QStringLiteral("drawcell_tree_lines"));
    // Level-1 rows: a horizontal branch at the middle and the vertical line of level 1.
    EXPECT_GT(colourIn(img, TRect{0, 44, 80, 66}, 0x0000C0, 0), 6);
    EXPECT_GT(colourIn(img, TRect{0, 66, 80, 88}, 0x0000C0, 0), 6);
    // Columns other than 0 carry no tree.
    EXPECT_EQ(colourIn(img, TRect{80, 0, 300, 140}, 0x0000C0, 0), 0);
}

// ---------------------------------------------------------------------------------------------------------

TEST(GridSizingLines, DrawnTwiceIsErased)
{
    auto g = makeGrid();
    const QImage before = render(*g);
    g->DrawColSizingLine(150);
    QImage img = render(*g);
    int dots = 0;
    for (int y = 0; y < 200; ++y) dots += qGray(img.pixel(150, y)) < 60;
    EXPECT_GT(dots, 60) << "a dotted line down the whole grid";
    EXPECT_LT(dots, 150) << "dotted, not solid";
    g->DrawRowSizingLine(90);
    img = render(*g);
    int across = 0;
    for (int x = 0; x < 400; ++x) across += qGray(img.pixel(x, 90)) < 60;
    EXPECT_GT(across, 150);
    g->DrawColSizingLine(150);
    g->DrawRowSizingLine(90);
    EXPECT_TRUE(g->ColSizingLines().empty());
    EXPECT_EQ(render(*g), before);
}

// ---------------------------------------------------------------------------------------------------------

TEST(GridPaintStep, PaintedFiresOncePerPaint)
{
    auto g = makeGrid();
    int painted = 0;
    g->OnPainted = [&](TObject* Sender) {
        EXPECT_EQ(Sender, g.get());
        ++painted;
    };
    render(*g);
    EXPECT_EQ(painted, 1);
}

TEST(GridPaintStep, EmptyAreaBackgroundOnlyWithPictureOrGradientEnd)
{
    auto g = makeGrid();
    g->SetColCount(3);
    g->SetRowCount(3);
    g->BackGround().SetDisplay(bdGradientVert);
    g->BackGround().SetColor(0x0000FF);
    g->BackGround().SetColorTo(clNone);
    const QImage none = render(*g);
    EXPECT_FALSE(near(at(none, 350, 150), 0x0000FF, 30)) << "no gradient end: the empty area stays";
    g->BackGround().SetColorTo(0x0000FF);
    const QImage grad = render(*g);
    EXPECT_TRUE(near(at(grad, 350, 150), 0x0000FF, 30));
}

// ---------------------------------------------------------------------------------------------------------

// A sheet of what the painter draws: the XP and Office 2007 looks with fixed row and column, a hot header, a
// selection, borders and the focus rectangle; for looking at.
TEST(GridPaintSheet, LooksWithHotHeaderSelectionBordersAndFocus)
{
    QWidget win;
    win.resize(820, 220);
    std::vector<std::unique_ptr<TZurIrovodUdav>> grids;
    int x = 0;
    for (TGridLook look : {glXP, glOffice2007}) {
        auto g = makeGrid(look);
        if (look == glXP) {
            g->SetCol(3);
            g->SetRow(2);
        }
        g->setParent(&win);
        g->show();
        g->move(x, 10);
        g->SetBorderColor(0xB99D7F);
        for (int c = 1; c < 5; ++c) g->SetCells(c, 0, QStringLiteral("Col %1").arg(c));
        for (int r = 1; r < 5; ++r) {
            g->SetCells(0, r, QString::number(r));
            for (int c = 1; c < 5; ++c) g->SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
        }
        g->SetHoverFixedCells(hfAll);
        g->ControlLook().SetFixedDropDownButton(true);
        g->SetHoverFixedCell(TPoint{2, 0});
        g->SetSelection(TGridRect{1, 3, 2, 4});
        g->OnGetCellBorder = [](TObject*, int ARow, int ACol, TPen* Pen, TCellBorders& B) {
            if (ARow == 1 && ACol == 4) {
                Pen->SetColor(0x0000C0);
                B = TCellBorders{cbLeft, cbTop, cbRight, cbBottom};
            }
        };
        g->ShowModified().SetEnabled(true);
        g->SetRowModified(2, true);
        grids.push_back(std::move(g));
        x += 410;
    }
    win.show();
    win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    grids[0]->setFocus();
    QApplication::processEvents();
    const QImage sheet = win.grab().toImage();
    save(sheet, QStringLiteral("grid_sheet_looks"));
    // The header corner three times as large, to see the edges pixel by pixel.
    save(sheet.copy(0, 0, 260, 80).scaled(780, 240), QStringLiteral("grid_sheet_looks_zoom"));
    // The Office look's hot header and the XP look's: both in the hover colours, not the fixed colour.
    for (int i = 0; i < 2; ++i) {
        const TColor hot = at(sheet, 410 * i + 60 * 2 + 10, 12);
        EXPECT_FALSE(near(hot, 0xC0C0C0, 2)) << i;
    }
    EXPECT_TRUE(near(at(sheet, 56 + 1, 10 + 22 * 2 + 10), 0x00FFFF)) << "modified marker, default yellow";
}

}  // namespace
