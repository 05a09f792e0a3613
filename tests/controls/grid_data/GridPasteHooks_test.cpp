// The paste hooks BeforePaste and AfterPaste bracket a cell-format paste and a smart fill made with the
// clipboard keys, so a descendant sees every pasted cell between them; a plain text paste has no hooks.
#include "controls/grid/AdvGrid.h"

#include "common/GridPoints.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class HookGrid : public TZurIrovodUdav {
public:
    using TZurIrovodUdav::TZurIrovodUdav;
    QStringList log;
    void BeforePaste() override { log << "begin"; }
    void AfterPaste() override { log << "end"; }
};

class PasteHooks : public testing::Test {
protected:
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        win.resize(620, 320);
        g = new HookGrid(&win);
        g->setGeometry(0, 0, 600, 300);
        g->SetColCount(5);
        g->SetRowCount(8);
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 8; ++r) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        // No in-place editing (a key would open the editor); pastes write through AllowClipboardAlways.
        g->Navigation().SetAllowClipboardAlways(true);
        g->Navigation().SetAllowClipboardShortCuts(true);
        g->OnClipboardBeforePasteCell = [this](TObject*, int c, int r, QString&, bool&) {
            g->log << QStringLiteral("cell %1,%2").arg(c).arg(r);
        };
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        g->SetFocus();
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) { QTest::keyClick(g, k, m); }
    QWidget win;
    HookGrid* g = nullptr;  // owned by win
};

}  // namespace

TEST_F(PasteHooks, BeginAndEndPasteBracketTheCellsOfAFormatPasteAndOfASmartFill)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;  // sets the options and puts the source on the clipboard
        TGridRect target;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"cells copied with their format",
         [&] {
             g->Navigation().SetAllowFmtClipboard(true);
             g->SetSelection(TGridRect{1, 1, 2, 1});
             key(Qt::Key_C);
         },
         TGridRect{1, 3, 1, 3},
         // The cells are loaded as they come: no per-cell paste events.
         {"begin", "end"}},
        {"one value filled over a smart-pasted range",
         [&] {
             g->Navigation().SetAllowSmartClipboard(true);
             auto* m = new QMimeData;
             m->setText("7");
             QGuiApplication::clipboard()->setMimeData(m);
         },
         TGridRect{3, 2, 3, 4},
         // The value goes into the first cell as a paste of its own, then the fill runs.
         {"cell 3,2", "begin", "cell 3,3", "cell 3,4", "end"}},
        {"plain text",
         [&] {
             auto* m = new QMimeData;
             m->setText("x\ty");
             QGuiApplication::clipboard()->setMimeData(m);
         },
         TGridRect{1, 5, 1, 5},
         {"cell 1,5", "cell 2,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->Navigation().SetAllowFmtClipboard(false);
        g->Navigation().SetAllowSmartClipboard(false);
        c.prepare();
        g->SetSelection(c.target);
        g->log.clear();
        key(Qt::Key_V);
        EXPECT_EQ(g->log, c.expected);
    }
    EXPECT_EQ(g->Cells(2, 3), "2,1");
    EXPECT_EQ(g->Cells(3, 4), "7");
    EXPECT_EQ(g->Cells(2, 5), "y");
}

namespace {

// A descendant that decides the cell format itself and records the export notifications.
class FormatGrid : public HookGrid {
public:
    using HookGrid::HookGrid;
    bool cellsFormat = false;
    std::vector<std::pair<TGridExportState, int>> exports;
    bool UseCellsClipboardFormat() override { return cellsFormat; }
    void ExportNotification(TGridExportState State, int Row) override { exports.emplace_back(State, Row); }
};

}  // namespace

TEST(DescendantClipboardHooks, UseCellsClipboardFormatDecidesWhetherAPasteTakesTheCellFormat)
{
    QGuiApplication::clipboard()->clear();
    FormatGrid g;
    g.SetColCount(3);
    g.SetRowCount(4);
    g.Navigation().SetAllowClipboardAlways(true);
    g.SetCells(1, 1, "a");
    g.SetCells(2, 1, "b");
    // Copied with the cell format on the clipboard beside the text.
    g.Navigation().SetAllowFmtClipboard(true);
    g.SetSelection(TGridRect{1, 1, 2, 1});
    g.CopySelectionToClipboard();
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->formats().size() > 1);

    struct Case {
        bool allowFmt;
        bool hook;
        QStringList expected;  // the hooks a paste at row 2 runs
    };
    for (const Case& c : {Case{false, true, {"begin", "end"}}, Case{true, false, {}}, Case{true, true, {"begin", "end"}}}) {
        SCOPED_TRACE(testing::Message() << "AllowFmtClipboard " << c.allowFmt << ", hook " << c.hook);
        g.Navigation().SetAllowFmtClipboard(c.allowFmt);
        g.cellsFormat = c.hook;
        g.SetCells(1, 2, "");
        g.log.clear();
        g.SetSelection(TGridRect{1, 2, 1, 2});
        g.PasteSelectionFromClipboard();
        EXPECT_EQ(g.log, c.expected);
        EXPECT_EQ(g.Cells(1, 2), "a");
    }
    QGuiApplication::clipboard()->clear();
}

TEST(DescendantClipboardHooks, ADisjunctCopyAnnouncesEveryRowOfItsRange)
{
    FormatGrid g;
    g.SetColCount(3);
    g.SetRowCount(6);
    for (int r = 0; r < 6; ++r) g.SetCells(1, r, QString::number(r));
    g.MouseActions().SetDisjunctRowSelect(true);
    g.SetRowSelect(2, true);
    g.SetRowSelect(4, true);
    EXPECT_EQ(g.SelectionToText(TGridRect{1, 1, 1, 4}, true), "2\r\n4\r\n");
    const std::vector<std::pair<TGridExportState, int>> expected = {
        {esExportStart, -1}, {esExportNewRow, 1}, {esExportNewRow, 2}, {esExportNewRow, 3},
        {esExportNewRow, 4}, {esExportDone, -1}};
    EXPECT_EQ(g.exports, expected);
}
