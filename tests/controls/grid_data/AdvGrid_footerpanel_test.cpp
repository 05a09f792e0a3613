// The floating footer's panel through a real grid: shown and placed with the footer, its columns under the
// grid's columns while scrolling sideways, hints and clicks for the column under the mouse, the template,
// what sorting and filtering do to the footer row, and each footer style rendered to PNG and looked at.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// 8 columns of 60 pixels, one fixed row and column, numbers in column 2 and the footer row last.
class FooterGrid : public testing::Test {
public:
    void SetUp() override
    {
        win.resize(420, 260);
        g = new TZurIrovodUdav(&win);
        g->setGeometry(0, 0, 420, 260);
        g->SetColCount(8);
        g->SetRowCount(8);
        g->SetFixedRows(1);
        g->SetFixedCols(1);
        for (int c = 0; c < 8; ++c) g->SetColWidths(c, 60);
        for (int c = 1; c < 8; ++c) g->SetCells(c, 0, QStringLiteral("Col %1").arg(c));
        for (int r = 1; r < 7; ++r) {
            g->SetCells(1, r, QStringLiteral("row %1").arg(r));
            g->SetCells(2, r, QString::number(r * 10));
        }
        g->FloatingFooter().SetVisible(true);
        g->FloatingFooter().SetColumnCalc(2, acSUM);
        g->SetCells(1, footer(), QStringLiteral("Total"));
        win.show();
    }
    void TearDown() override { delete g; }
    int footer() const { return g->RowCount() - 1; }
    TFooterPanel* panel() const { return g->FooterPanel(); }

    QWidget win;
    TZurIrovodUdav* g = nullptr;
};

// A program draws on the footer's canvas outside any paint; the drawing shows over the panel's own painting.
TEST_F(FooterGrid, WhatAProgramDrawsOnTheFooterCanvasShowsOverThePanel)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    TCanvas* c = g->FooterCanvas();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(g->FooterCanvas(), c) << "the same canvas while the panel keeps its size";
    const QImage before = win.grab().toImage();
    c->Brush().SetColor(0x0000FF);
    c->FillRect(TRect{10, 2, 40, 8});
    EXPECT_EQ(c->TextWidth(QStringLiteral("Total")), QFontMetrics(g->Font().ToQFont()).horizontalAdvance(QStringLiteral("Total")))
        << "it measures in the grid's font";
    QCoreApplication::processEvents();
    const QImage after = win.grab().toImage();
    const QPoint origin = panel()->mapTo(&win, QPoint(0, 0));
    for (int y = 0; y < panel()->height(); ++y)
        for (int x = 0; x < panel()->width(); ++x) {
            const QPoint at = origin + QPoint(x, y);
            if (x >= 10 && x < 40 && y >= 2 && y < 8)
                ASSERT_EQ(after.pixelColor(at), QColor(255, 0, 0)) << x << "," << y;
            else
                ASSERT_EQ(after.pixelColor(at), before.pixelColor(at)) << "the panel shows through at " << x << "," << y;
        }
}

TEST_F(FooterGrid, ShowingTheFooterShowsThePanelAlongTheBottomAndHidesTheLastRow)
{
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->height(), g->FloatingFooter().Height() - 1);
    EXPECT_EQ(panel()->geometry().bottom() + 1, g->ClientGridHeight());
    EXPECT_EQ(g->FixedFooters(), 1);
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("210.00"));
    // Another style: the grid draws its last row again and the footer row count stays.
    g->FloatingFooter().SetFooterStyle(fsColumnPreview);
    EXPECT_EQ(g->FixedFooters(), 1);
    g->FloatingFooter().SetVisible(false);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(g->FixedFooters(), 0);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A write into the footer row (the grid's last row, which the panel shows) repaints the panel; a write
// elsewhere leaves it be.
TEST_F(FooterGrid, AWriteIntoTheFooterRowRepaintsThePanel)
{
    ASSERT_NE(panel(), nullptr);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    PaintCounter counter;
    panel()->installEventFilter(&counter);
    g->SetCells(4, 3, QStringLiteral("data"));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "a data cell leaves the panel alone";
    g->SetCells(1, footer(), QStringLiteral("Sum"));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    panel()->removeEventFilter(&counter);
}

TEST_F(FooterGrid, ColumnsStayUnderTheGridsColumnsWhileScrollingSideways)
{
    for (int left : {1, 3, 5}) {
        g->SetLeftCol(left);
        const auto cols = panel()->Columns();
        ASSERT_GE(cols.size(), 2u);
        EXPECT_EQ(cols[0].Col, 0);
        EXPECT_EQ(cols[1].Col, left);
        for (const auto& c : cols) {
            const TRect cell = g->CellRect(c.Col, 0);
            if (cell.IsEmpty()) continue;
            EXPECT_EQ(c.Rect.Left, cell.Left) << "left " << left << " column " << c.Col;
        }
        // The column under a position is the one painted there.
        EXPECT_EQ(panel()->ColumnAt(cols[1].Rect.Left + 5), left);
        EXPECT_EQ(panel()->ColumnAt(10), 0);
    }
}

TEST_F(FooterGrid, AReleaseFiresOnClickThenOnClickCellForTheFooterRowsColumn)
{
    std::vector<QString> seen;
    g->OnClick = [&](TObject*) { seen.push_back(QStringLiteral("click")); };
    g->OnClickCell = [&](TObject*, int ARow, int ACol) { seen.push_back(QStringLiteral("cell %1,%2").arg(ARow).arg(ACol)); };
    g->SetLeftCol(3);
    const int x = panel()->Columns()[1].Rect.Left + 3;
    panel()->ReleasedAt(x);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("click"), QStringLiteral("cell %1,3").arg(footer())}));
    // Right of the last column there is no cell to report.
    seen.clear();
    g->SetLeftCol(7);
    panel()->ReleasedAt(panel()->width() - 2);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("click")}));
}

// Right to left: the footer row is mirrored under the grid's columns and a click reports the column painted
// under the mouse; the previews stand from the left edge and the rest of the panel takes the grid's colour.
TEST_F(FooterGrid, RightToLeftMirrorsTheFooterRowAndPaintsAllOfThePanel)
{
    g->SetColCount(3);  // the columns leave room on the panel
    g->SetColor(clYellow);
    g->SetBiDiMode(bdRightToLeft);
    const auto cols = panel()->Columns();
    ASSERT_GE(cols.size(), 2u);
    EXPECT_EQ(cols[0].Rect.Right, panel()->width());
    EXPECT_EQ(panel()->ColumnAt(panel()->width() - 5), 0);
    EXPECT_EQ(panel()->ColumnAt(cols[1].Rect.Right - 5), cols[1].Col);
    for (TFooterStyle style : {fsColumnPreview, fsCustomPreview}) {
        g->FloatingFooter().SetFooterStyle(style);
        QApplication::processEvents();
        const QImage img = panel()->grab().toImage();
        const int y = img.height() / 2;
        const int w = panel()->FooterWidth();
        ASSERT_LT(w + 10, img.width());
        for (int x : {w + 3, img.width() / 2, img.width() - 3})
            EXPECT_EQ(img.pixelColor(x, y), QColor(Qt::yellow)) << "style " << style << " x " << x;
    }
}

TEST_F(FooterGrid, HintsAskOnGridHintAndShowOnlyWithShowHint)
{
    int hintRow = -1, hintCol = -1;
    g->OnGridHint = [&](TObject*, int ARow, int ACol, QString& Hint) {
        hintRow = ARow;
        hintCol = ACol;
        Hint = QStringLiteral("sum");
    };
    const int x2 = panel()->Columns()[2].Rect.Left + 3;
    QString hint;
    EXPECT_FALSE(panel()->HintAt(x2, hint));
    EXPECT_EQ(hintRow, footer());
    EXPECT_EQ(hintCol, 2);
    EXPECT_EQ(panel()->LastHintX(), -1);
    g->FloatingFooter().SetShowHint(true);
    EXPECT_TRUE(panel()->HintAt(x2, hint));
    EXPECT_EQ(hint, QStringLiteral("sum"));
    EXPECT_EQ(panel()->LastHintX(), 2);
    // Moving onto another column cancels it; leaving forgets it.
    panel()->MovedTo(panel()->Columns()[3].Rect.Left + 3);
    EXPECT_EQ(panel()->LastHintX(), -1);
    EXPECT_TRUE(panel()->HintAt(x2, hint));
    panel()->Left();
    EXPECT_EQ(panel()->LastHintX(), -1);
}

TEST_F(FooterGrid, TemplateTagsTakeTheCurrentRowsTexts)
{
    g->SetCells(2, 3, QStringLiteral("12.50"));
    struct Case {
        QString tpl;
        QString out;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Total: <#2> EUR"), QStringLiteral("Total: 12.50 EUR")},
        {QStringLiteral("<#x>abc"), QStringLiteral("abc")},
        {QStringLiteral("<#1>/<#2>"), QStringLiteral("row 3/12.50")},
        {QStringLiteral("<#99>end"), QStringLiteral("end")},
        {QStringLiteral("open <#2"), QStringLiteral("open <#2")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const Case& c : cases) EXPECT_EQ(TFooterPanel::ExpandTemplate(c.tpl, *g, 3), c.out) << c.tpl.toStdString();
}

TEST_F(FooterGrid, SortingAndFilteringLeaveTheFooterRowLast)
{
    g->SortSettings().SetColumn(2);
    g->SortSettings().SetDirection(sdDescending);
    g->QSort();
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("Total"));
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("60"));
    TFilterData* f = g->Filter().Add();
    f->SetColumn(2);
    f->SetCondition(QStringLiteral(">25"));
    g->ApplyFilter();
    EXPECT_EQ(g->Cells(1, footer()), QStringLiteral("Total"));
    EXPECT_EQ(g->RowCount(), 1 + 4 + 1);
    // Filtered-out rows still count while CalculateHiddenRows is on.
    EXPECT_EQ(g->Cells(2, footer()), QStringLiteral("210.00"));
}

TEST_F(FooterGrid, CreatingThePanelsWindowFiresOnCreatedFloatingFooter)
{
    QWidget other;
    int created = 0;
    auto* g2 = new TZurIrovodUdav(&other);
    g2->OnCreatedFloatingFooter = [&](TObject*) { ++created; };
    g2->SetRowCount(3);
    g2->FloatingFooter().SetVisible(true);
    other.show();
    EXPECT_EQ(created, 1);
    g2->FloatingFooter().SetVisible(false);
    g2->FloatingFooter().SetVisible(true);
    EXPECT_EQ(created, 1);
}

// The column preview shows the current row's cell; with whole rows selected that row is a selected one, and
// its text keeps black in the preview whatever colour the grid's selection text has.
TEST_F(FooterGrid, TheColumnPreviewDrawsASelectedRowsTextInBlack)
{
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goRowSelect);
    g->SetOptions(o);
    g->SetSelectionTextColor(clRed);
    g->FloatingFooter().SetFooterStyle(fsColumnPreview);
    g->FloatingFooter().SetColumn(1);
    g->SetCells(1, 3, QStringLiteral("WWWWWW"));
    g->SetRow(3);
    ASSERT_TRUE(g->GetRowSelect(3));
    QApplication::processEvents();
    const QImage img = panel()->grab().toImage();
    int red = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 160 && c.green() < 90 && c.blue() < 90) ++red;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++dark;
        }
    EXPECT_EQ(red, 0) << "no text in the selection's colour";
    EXPECT_GT(dark, 10) << "the cell's text is drawn in black";
    // The grid keeps its own selection text colour.
    EXPECT_EQ(g->SelectionTextColor(), clRed);
}

// Renders the grid with its footer in each style; asserts what the style paints and leaves the pictures
// to be looked at.
TEST_F(FooterGrid, EveryStyleRendersAlignedWithTheColumns)
{
    g->FloatingFooter().SetBorderColor(clRed);
    g->FloatingFooter().SetCustomTemplate(QStringLiteral("Row: <b><#1></b>, value <#2>"));
    g->FloatingFooter().SetColumn(1);
    g->SetRow(3);
    g->SetLeftCol(2);
    const struct {
        TFooterStyle style;
        const char* name;
    } styles[] = {{fsFixedLastRow, "footer_fixed_last_row"},
                  {fsColumnPreview, "footer_column_preview"},
                  {fsCustomPreview, "footer_custom_preview"},
                  {fsCustomPaint, "footer_custom_paint"}};
    for (const auto& s : styles) {
        g->FloatingFooter().SetFooterStyle(s.style);
        // The application paints only in its own style here; elsewhere the grid's painter draws.
        g->FloatingFooter().OnFooterPaint = nullptr;
        if (s.style == fsCustomPaint)
            g->FloatingFooter().OnFooterPaint = [](TFooterPanel*, int, TCanvas& Canvas, TRect R) {
                Canvas.Brush().SetColor(clNavy);
                Canvas.FillRect(TRect{R.Left, R.Top, R.Left + 40, R.Bottom});
            };
        const QString path = testsupport::RenderToPng(&win, QString::fromLatin1(s.name));
        const QImage img(path);
        ASSERT_FALSE(img.isNull());
        const QRect p = panel()->geometry();
        // The border line along the top edge.
        EXPECT_EQ(img.pixelColor(p.left() + 5, p.top()), QColor(Qt::red)) << s.name;
        if (s.style == fsCustomPaint) EXPECT_EQ(img.pixelColor(p.left() + 20, p.center().y()), QColor(0, 0, 128));
        img.copy(p.adjusted(0, -40, 0, 0)).scaled(p.width() * 2, (p.height() + 40) * 2).save(path.chopped(4) + "_zoom.png");
    }
}

}  // namespace
