// A descendant grid overriding the grid's virtual steps sees them called on the grid's own paths: the row
// filter test, one pasted value and the footer calculation; the window's messages (paint, per-cell draw,
// timer, font change, hint request, scroll bars), the editor factory, the cell graphic's size, the cell
// clipboard format, and a change listener's step.
#include "controls/grid/AdvGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the calls of the overridden steps and lets the grid's own step run.
class HookGrid : public TZurIrovodUdav {
public:
    std::vector<int> filtered;       // rows tested
    std::vector<QString> pasted;     // values written
    std::vector<int> footers;        // columns asked for
    bool MatchFilter(int ARow) override
    {
        filtered.push_back(ARow);
        // Row 2 always passes, whatever the condition says.
        return ARow == 2 || TZurIrovodUdav::MatchFilter(ARow);
    }
    // Logs the value as it arrives and hands the grid an upper-cased copy. The log and the cell
    // then differ, which shows that what the descendant passes on is what gets stored.
    void PasteCellText(int ACol, int ARow, const QString& Value) override
    {
        pasted.push_back(Value);
        TZurIrovodUdav::PasteCellText(ACol, ARow, Value.toUpper());
    }
    void CalcFooterColumn(int ACol) override
    {
        footers.push_back(ACol);
        TZurIrovodUdav::CalcFooterColumn(ACol);
    }
};

TEST(AdvGridDescendant, FilteringAsksTheDescendantsRowTestAndRecalculatesThroughItsFooterStep)
{
    HookGrid g;
    g.SetRowCount(5);
    // Rows 1, 2 and 4 hold drop and row 3 holds keep; row 0 is left empty and still counts among
    // the rows after filtering.
    for (int r = 1; r < 5; ++r) g.SetCells(1, r, r == 3 ? QStringLiteral("keep") : QStringLiteral("drop"));
    TFilterData* f = g.Filter().Add();
    f->SetColumn(1);
    f->SetCondition(QStringLiteral("keep"));
    g.SetFilterActive(true);
    EXPECT_FALSE(g.filtered.empty());
    // Row 2 stays because the descendant said so, row 3 by the condition.
    ASSERT_EQ(g.RowCount(), 3);
    // The rows left close up: old row 2 is now row 1 and old row 3 is row 2, with row 0 making the
    // third. A drop in row 1 can therefore come only from the override's exception.
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("drop"));
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("keep"));
    ASSERT_FALSE(g.footers.empty());
    // The filter's last footer call carries -1 instead of a column index, so an override must not
    // use its argument unchecked as a column.
    EXPECT_EQ(g.footers.back(), -1);
}

TEST(AdvGridDescendant, PastedTextGoesThroughTheDescendantsPasteStepAndCalcFooterReachesItsColumnStep)
{
    HookGrid g;
    Grids::TGridOptions o = g.Options();
    o.Include(Grids::goEditing);
    g.SetOptions(o);
    int cols = 0, rows = 0;
    // Tabs part the columns and CR LF the rows, so from cell (1,1) a and b fill row 1, c and d row
    // 2, and d ends at (2,2).
    g.PasteText(1, 1, cols, rows, QStringLiteral("a\tb\r\nc\td"));
    EXPECT_EQ(g.pasted, (std::vector<QString>{"a", "b", "c", "d"}));
    EXPECT_EQ(g.Cells(2, 2), QStringLiteral("D"));
    g.footers.clear();
    g.CalcFooter(3);
    EXPECT_EQ(g.footers, std::vector<int>{3});
}

}  // namespace

namespace {

// Records the window-message steps it is given and lets the grid's own steps run.
class MessageGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    int paints = 0;
    int cellsDrawn = 0;
    std::vector<int> timers;
    int fontChanges = 0;
    std::vector<int> vscrolls, hscrolls;
    int editorsMade = 0;
    // Combined by AND with the grid's own answer, so false forces the format off while true cannot
    // force it on.
    bool fmtClipboard = true;
    // Zero or less keeps the grid's own size; a positive value replaces the width and leaves the
    // height.
    int graphicWidth = 0;

protected:
    void HandleWMPaint(QPaintEvent* Message) override
    {
        ++paints;
        TZurIrovodUdav::HandleWMPaint(Message);
    }
    void HandleDrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override
    {
        ++cellsDrawn;
        TZurIrovodUdav::HandleDrawCell(ACol, ARow, ARect, AState);
    }
    void HandleCMFontChanged() override
    {
        ++fontChanges;
        TZurIrovodUdav::HandleCMFontChanged();
    }
    void HandleCMHintShow(QString& HintStr, THintInfo& HintInfo) override
    {
        // The grid's step runs first and its text is then replaced. In the other order the grid's
        // step could write its own text over the descendant's.
        TZurIrovodUdav::HandleCMHintShow(HintStr, HintInfo);
        HintStr = QStringLiteral("descendant's hint");
    }
    void HandleWMVScroll(int Code, int Pos) override
    {
        vscrolls.push_back(Code);
        TZurIrovodUdav::HandleWMVScroll(Code, Pos);
    }
    void HandleWMHScroll(int Code, int Pos) override
    {
        hscrolls.push_back(Code);
        TZurIrovodUdav::HandleWMHScroll(Code, Pos);
    }
    TInplaceEdit* HandleCreateEditor() override
    {
        ++editorsMade;
        return TZurIrovodUdav::HandleCreateEditor();
    }

public:
    void HandleWMTimer(int TimerID) override
    {
        timers.push_back(TimerID);
        TZurIrovodUdav::HandleWMTimer(TimerID);
    }
    TPoint GetCellGraphicSize(int ACol, int ARow) override
    {
        const TPoint p = TZurIrovodUdav::GetCellGraphicSize(ACol, ARow);
        return graphicWidth > 0 ? TPoint{graphicWidth, p.Y} : p;
    }
    bool GetAllowFmtClipboard() override { return fmtClipboard && TZurIrovodUdav::GetAllowFmtClipboard(); }
};

class DescendantWindow : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(500, 300);
        g = new MessageGrid(&win);
        g->SetBounds(0, 0, 400, 200);
        // At the default 64 by 22 pixels, 30 columns need 1920 pixels and 100 rows 2200, far more
        // than the 400 by 200 given, so both scroll bars have room to step.
        g->SetColCount(30);
        g->SetRowCount(100);
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    }
    QWidget win;
    MessageGrid* g = nullptr;  // owned by win
};

TEST_F(DescendantWindow, PaintDrawCellTimerAndFontChangeReachTheDescendantsSteps)
{
    // Showing the window has already painted the grid, so the counts start afresh.
    // QWidget::repaint paints before it returns, which allows the exact count of one.
    g->paints = g->cellsDrawn = 0;
    g->repaint();
    EXPECT_EQ(g->paints, 1);
    EXPECT_GT(g->cellsDrawn, 0) << "every painted cell goes through the per-cell step";

    ASSERT_NE(g->gridTimerId(), 0) << "the grid timer runs once the window is made";
    const int ticks = g->TimerTicks();
    // Waits up to about one second, 100 turns of 10 ms, for the first timer message; the wait
    // keeps the event loop running, which delivers it.
    for (int i = 0; i < 100 && g->timers.empty(); ++i) QTest::qWait(10);
    QTest::qWait(600);
    ASSERT_FALSE(g->timers.empty());
    EXPECT_EQ(g->timers.front(), g->gridTimerId());
    EXPECT_GT(g->TimerTicks(), ticks);

    // A parent's new font reaches the grid as a font change.
    g->SetParentFont(true);
    QFont f = win.font();
    // Three points more make the font differ from the window's old one, so Qt has a real change to
    // pass on.
    f.setPointSize(f.pointSize() + 3);
    win.setFont(f);
    EXPECT_GE(g->fontChanges, 1);
    EXPECT_EQ(g->Font().Size(), f.pointSize());
}

TEST_F(DescendantWindow, HintScrollBarsAndEditorFactoryReachTheDescendantsSteps)
{
    g->SetShowHint(true);
    const TRect r = g->CellRect(2, 3);
    g->ActivateCellHint(r.Left + 3, r.Top + 3);
    ASSERT_NE(g->HintWindow(), nullptr);
    EXPECT_EQ(g->HintWindow()->Caption(), QStringLiteral("descendant's hint"));

    // triggerAction acts like a click on the bar's arrow and raises its action signal, which
    // setValue would not do.
    g->VertScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(g->vscrolls.empty());
    EXPECT_EQ(g->TopRow(), g->FixedRows() + 1);
    g->HorzScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(g->hscrolls.empty());
    EXPECT_EQ(g->LeftCol(), g->FixedCols() + 1);

    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    g->FocusCell(2, 3);
    g->ShowInplaceEdit();
    EXPECT_EQ(g->editorsMade, 1);
}

TEST(AdvGridDescendantSteps, TheCellGraphicSizeAndTheCellFormatSwitchAreAskedOfTheDescendant)
{
    MessageGrid g;
    g.SetColCount(4);
    g.SetRowCount(4);
    g.AddCheckBox(1, 1, false, false);
    g.AutoSizeCol(1, 0);
    const int plain = g.ColWidths(1);
    // The check box gives the cell a graphic whose width the autosize asks for. With a plain width
    // of 40, say, the hook now reports 190, and the second autosize must reach at least that.
    g.graphicWidth = plain + 150;
    g.AutoSizeCol(1, 0);
    EXPECT_GE(g.ColWidths(1), plain + 150) << "the autosize asks the descendant's graphic size";

    g.Navigation().SetAllowFmtClipboard(true);
    g.SetCells(1, 2, QStringLiteral("x"));
    g.SetSelection(TGridRect{1, 2, 2, 2});
    const QString cells = GridCellsClipFormat;
    g.CopyToClipBoard();
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(cells));
    // Navigation still allows the format; the descendant alone now refuses it, for copy and paste
    // alike. Plain text is still put on the clipboard.
    g.fmtClipboard = false;
    EXPECT_FALSE(g.UseCellsClipboardFormat()) << "the paste asks the same switch";
    g.CopyToClipBoard();
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(cells)) << "the copy asks the descendant";
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasText());
}

}  // namespace
