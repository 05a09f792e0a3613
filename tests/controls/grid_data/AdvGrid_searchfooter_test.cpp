// The search footer driven as a user drives it: Ctrl+F into the edit box, typing that searches as it goes
// (red when nothing is found), Return and Ctrl+Return, the next and previous buttons, the accelerators, the
// highlight toggle marking every occurrence, match case, the search column and direction, the close button,
// the bar's layout and painting, and the last row kept above the bar.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/AdvGrid_searchpanel.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One call of the grid's OnSearchFooterAction handler: the text searched for, the cell reported
// (-1, -1 for a miss) and the kind of search. The defaulted comparison lets a test check a whole
// record at once.
struct Action {
    QString value;
    int col, row;
    TSearchAction action;
    bool operator==(const Action&) const = default;
};

// Turns a list of actions into text so that a failed comparison prints something readable. A hit
// for "al" in column 2, row 5 starts with "al@2,5:" and ends with the number of the action and a
// space.
std::string show(const std::vector<Action>& v)
{
    std::string s;
    for (const Action& a : v)
        s += a.value.toStdString() + "@" + std::to_string(a.col) + "," + std::to_string(a.row) + ":" +
             std::to_string(int(a.action)) + " ";
    return s;
}

// A window with a 5 x 20 grid: column 1 "row r", column 2 "Alpha" on every fifth row (else "beta"),
// column 3 "alpha" on row 7 (else "gamma"); the bar shown with the program's captions.
class SearchFooterTest : public testing::Test {
protected:
    void SetUp() override
    {
        win.resize(640, 380);
        g = new TZurIrovodUdav(&win);
        g->SetBounds(0, 0, 620, 360);
        g->SetColCount(5);
        g->SetRowCount(20);
        g->SetDefaultColWidth(110);
        // Row 0 and column 0 get no text. Searching for "alpha" without match case therefore has
        // four hits: column 2 in rows 5, 10 and 15, and column 3 in row 7. Most of the expected
        // cursor positions below follow from this.
        for (int r = 1; r < 20; ++r) {
            g->SetCells(1, r, QStringLiteral("row %1").arg(r));
            g->SetCells(2, r, r % 5 == 0 ? "Alpha" : "beta");
            g->SetCells(3, r, r == 7 ? "alpha" : "gamma");
        }
        TSearchFooter& sf = g->SearchFooter();
        // The ampersand marks the accelerator letter, n and p here. Highlight starts without one,
        // and the accelerator test relies on that.
        sf.SetFindNextCaption("Find &next");
        sf.SetFindPrevCaption("Find &previous");
        sf.SetMatchCaseCaption("Match case");
        sf.SetHighLightCaption("Highlight");
        sf.SetHintFindNext("Find next occurrence");
        sf.SetVisible(true);
        // Each search action is appended in the order it is reported; tests that care about later
        // steps clear the list after typing.
        g->OnSearchFooterAction = [this](TObject*, const QString& v, int c, int r, TSearchAction a) {
            actions.push_back({v, c, r, a});
        };
        win.show();
        win.activateWindow();
        // The focus checks and key presses need an active window, since
        // QApplication::focusWidget() gives null when the application has no focus. Stopping here
        // avoids a string of misleading failures.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    }
    TSearchPanel* bar() const { return g->SearchPanel(); }
    TRetEdit* edit() const { return bar()->EditControl(); }
    TPoint cur() const { return TPoint{g->Col(), g->Row()}; }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    // Sends one key event per character, so with automatic search on the grid searches after each
    // letter. The keys go to whatever the edit already holds; a test that wants a new text empties
    // it first.
    void type(const QString& s)
    {
        edit()->setFocus();
        QTest::keyClicks(edit(), s);
    }

    QWidget win;
    TZurIrovodUdav* g = nullptr;
    std::vector<Action> actions;
};

TEST_F(SearchFooterTest, CtrlFMovesTheFocusIntoAShownBar)
{
    // Focus is put on the grid explicitly so that the move into the edit can be credited to
    // Ctrl+F.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit());
    // A hidden bar stays hidden and the grid keeps the focus.
    g->SearchFooter().SetVisible(false);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_FALSE(bar()->isVisible());
}

// The bar's edit is a stop of the Tab order (the grid's cell editors are not; neither are the flat buttons
// and the match-case box, which is no Tab stop as created): Tab leaves the grid into the bar, then on to a
// control after the grid, and Shift+Tab walks back to the grid.
TEST_F(SearchFooterTest, TabWalksThroughTheBarsControls)
{
    // A control created after the grid, which puts it later in the window's Tab order. It sits at
    // y 362, just below the grid's bottom edge at 360. As a local it is destroyed before the
    // fixture's window and drops out of its parent by itself.
    QLineEdit after(&win);
    after.setGeometry(0, 362, 100, 16);
    after.show();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit());
    QTest::keyClick(edit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &after);
    QTest::keyClick(&after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit());
    QTest::keyClick(edit(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), g);
}

TEST_F(SearchFooterTest, TypingSearchesAsItGoesAndTurnsRedWithoutAHit)
{
    type("al");
    // Typing "a" stops at "beta" in row 1, because a match may lie inside the text and column 1
    // has no "a". With "al" the first match is "Alpha" in row 5, as case is ignored by default.
    EXPECT_EQ(cur(), (TPoint{2, 5}));
    EXPECT_EQ(edit()->Color(), clWindow);
    EXPECT_EQ(show(actions), show({{"a", 2, 1, saFindFirst}, {"al", 2, 5, saFindFirst}}))
        << "a finds beta in row 1 first";
    EXPECT_TRUE(bar()->ForwardButton()->isEnabled());
    type("z");
    EXPECT_EQ(edit()->Color(), clRed);
    // The miss is reported in three places: the red edit, SearchCell at -1, -1 and the handler's
    // arguments. The cursor is no sign of it, since it stays on the last hit.
    EXPECT_EQ(g->SearchCell(), (TPoint{-1, -1}));
    EXPECT_EQ(actions.back(), (Action{"alz", -1, -1, saFindFirst}));
    EXPECT_EQ(cur(), (TPoint{2, 5})) << "a miss leaves the cursor";
    // Three backspaces take "alz" through "al" and "a" to nothing. The empty edit must lose the
    // red colour and also disable the three buttons.
    for (int i = 0; i < 3; ++i) QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_TRUE(edit()->Text().isEmpty());
    EXPECT_EQ(edit()->Color(), clWindow);
    for (TAdvGridButton* b : {bar()->ForwardButton(), bar()->BackwardButton(), bar()->HiliteButton()})
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(SearchFooterTest, ReturnAndTheButtonsContinueTheSearch)
{
    type("alpha");
    ASSERT_EQ(cur(), (TPoint{2, 5}));
    // Drops the five find-first actions that typing "alpha" produced, so the list below holds just
    // the four continued searches.
    actions.clear();
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(cur(), (TPoint{2, 10}));
    click(bar()->ForwardButton());
    EXPECT_EQ(cur(), (TPoint{2, 15}));
    // Ctrl turns Return into find previous. From row 15 it steps back to row 10, the same walk the
    // backward button then continues to row 5.
    QTest::keyClick(edit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(cur(), (TPoint{2, 10}));
    click(bar()->BackwardButton());
    EXPECT_EQ(cur(), (TPoint{2, 5}));
    EXPECT_EQ(show(actions), show({{"alpha", 2, 10, saFindNext},
                                   {"alpha", 2, 15, saFindNext},
                                   {"alpha", 2, 10, saFindPrevious},
                                   {"alpha", 2, 5, saFindPrevious}}));
    EXPECT_EQ(edit()->Text(), "alpha") << "Return types no line break";
}

TEST_F(SearchFooterTest, AcceleratorsNeedAShownBarAndAText)
{
    // The handler returns 1 when it has used the letter and 0 when it has not. Here n does belong
    // to a caption, yet the disabled button must not be triggered.
    EXPECT_EQ(g->SearchFooterDialogChar('n'), 0) << "buttons are disabled while the edit is empty";
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(actions.back(), (Action{"", -1, -1, saFindNext})) << "Return still runs find next";
    type("alpha");
    // The caption marks a small n, so the capital shows that letter case does not matter.
    EXPECT_EQ(g->SearchFooterDialogChar('N'), 1);
    EXPECT_EQ(cur(), (TPoint{2, 10}));
    EXPECT_EQ(g->SearchFooterDialogChar('p'), 1);
    EXPECT_EQ(cur(), (TPoint{2, 5}));
    EXPECT_EQ(g->SearchFooterDialogChar('x'), 0);
    EXPECT_EQ(g->SearchFooterDialogChar('h'), 0) << "Highlight marks no letter";
    // The highlight accelerator toggles the button, from the grid's handler and from the real key.
    g->SearchFooter().SetHighLightCaption("&Highlight");
    EXPECT_EQ(g->SearchFooterDialogChar('h'), 1);
    EXPECT_TRUE(bar()->HiliteButton()->Down());
    EXPECT_EQ(g->Cells(3, 7), "<hi>alpha</hi>");
    // The second press, this time as a real Alt+H sent to the edit, must release the button again
    // and take the markup out of the cell.
    QTest::keyClick(edit(), Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(bar()->HiliteButton()->Down());
    EXPECT_EQ(g->Cells(3, 7), "alpha");
    QTest::keyClick(edit(), Qt::Key_N, Qt::AltModifier);
    // The cursor was on row 5 before the two highlight toggles, and reaching row 10 shows that
    // toggling did not move it.
    EXPECT_EQ(cur(), (TPoint{2, 10})) << "Alt+N is find next";
    // The edit still holds "alpha" here, so the refusal comes from the hidden bar and not from an
    // empty text.
    g->SearchFooter().SetVisible(false);
    EXPECT_EQ(g->SearchFooterDialogChar('n'), 0);
}

TEST_F(SearchFooterTest, MatchCaseAndTheSearchColumnNarrowTheSearch)
{
    click(bar()->MatchCase());
    ASSERT_TRUE(bar()->MatchCase()->Checked());
    type("alpha");
    // With match case on, the capitalised "Alpha" cells in column 2 no longer count, which leaves
    // the lower-case one in row 7 of column 3.
    EXPECT_EQ(cur(), (TPoint{3, 7}));
    edit()->SetText("");
    click(bar()->MatchCase());
    ASSERT_FALSE(bar()->MatchCase()->Checked());
    struct Case {
        int column;
        TPoint hit;
    } cases[] = {{3, {3, 7}}, {2, {2, 5}}, {99, {2, 5}}, {-1, {2, 5}}};
    for (const Case& c : cases) {
        g->SearchFooter().SetSearchColumn(c.column);
        // Emptying the edit makes each case begin with a new text, so the cursor left by the
        // previous case does not decide the result.
        edit()->SetText("");
        type("alpha");
        EXPECT_EQ(cur(), c.hit) << c.column;
    }
}

TEST_F(SearchFooterTest, AlongRowsFindNextFollowsRowsAndFindPreviousColumns)
{
    // Find next now goes row by row: after row 5 comes the hit in row 7 of column 3, where the
    // column order would have gone on to row 10 of column 2.
    g->SearchFooter().SetSearchDirection(sdLeftRight);
    type("alpha");
    EXPECT_EQ(cur(), (TPoint{2, 5}));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(cur(), (TPoint{3, 7}));
    QTest::keyClick(edit(), Qt::Key_Return, Qt::ControlModifier);
    // Find previous keeps to the column order whatever the direction setting, so it does not undo
    // the last find next. Going back by rows would have returned to row 5.
    EXPECT_EQ(cur(), (TPoint{2, 15})) << "back up column 3, then column 2 from its end";
}

TEST_F(SearchFooterTest, AHandlerCanTakeOverTheTyping)
{
    QStringList seen;
    // The handler gets the full text after each key and clears DefaultSearch through the
    // reference. With that the grid's own search is skipped: the cursor stays at its starting cell
    // and no action is reported.
    g->OnSearchEditChange = [&](TObject*, const QString& v, bool& DefaultSearch) {
        seen << v;
        DefaultSearch = false;
    };
    type("alpha");
    EXPECT_EQ(seen, (QStringList{"a", "al", "alp", "alph", "alpha"}));
    EXPECT_EQ(cur(), (TPoint{1, 1}));
    EXPECT_TRUE(actions.empty());
}

TEST_F(SearchFooterTest, WithoutAutoSearchOnlyTheButtonsSearchAndANewTextStartsOver)
{
    g->SearchFooter().SetAutoSearch(false);
    // With automatic search off, typing just fills the edit and the cursor stays on its starting
    // cell.
    type("alpha");
    EXPECT_EQ(cur(), (TPoint{1, 1}));
    QTest::keyClick(edit(), Qt::Key_Return);
    // The first Return finds row 5 and the second goes on to row 10, because the text is still the
    // one remembered in LastSearch.
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(cur(), (TPoint{2, 10}));
    EXPECT_EQ(g->SearchFooter().LastSearch(), "alpha");
    edit()->SetText("gamma");
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(cur(), (TPoint{3, 1})) << "from the start, not after row 10";
}

TEST_F(SearchFooterTest, HighlightMarksEveryOccurrenceAndTakesItAway)
{
    type("alpha");
    click(bar()->HiliteButton());
    ASSERT_TRUE(bar()->HiliteButton()->Down());
    // The markup becomes part of the text that Cells returns, wrapped round the matching letters
    // with their own case kept. Code that reads cells while the button is down gets the tags too.
    for (int r : {5, 10, 15}) EXPECT_EQ(g->Cells(2, r), "<hi>Alpha</hi>") << r;
    EXPECT_EQ(g->Cells(3, 7), "<hi>alpha</hi>");
    EXPECT_EQ(g->Cells(3, 7), "<hi>alpha</hi>") << "the cell holds the highlight";
    EXPECT_EQ(g->Cells(2, 1), "beta");
    const QString path = testsupport::RenderToPng(&win, "search_footer_highlight");
    ASSERT_FALSE(path.isEmpty());
    // The marked cell is painted with the highlight behind its text; an unmarked one is not.
    const QImage img(path);
    // The highlight colour is a TColor with blue in the high byte, so it is converted to Qt's
    // order before it is compared with image pixels.
    const QRgb hi = platform::ToQColor(HTMLHighlightBackColor()).rgb();
    // Counts the pixels of the highlight colour inside a cell, leaving out a one-pixel border
    // where grid lines may lie. The cell's rectangle can be used directly on a picture of the
    // window because the grid sits at 0, 0 in it.
    const auto marked = [&](int c, int r) {
        const TRect R = g->CellRect(c, r);
        int n = 0;
        for (int y = R.Top + 1; y < R.Bottom - 1; ++y)
            for (int x = R.Left + 1; x < R.Right - 1; ++x) n += img.pixel(x, y) == hi;
        return n;
    };
    // The letters cover part of the background, so a lower bound is used instead of an exact
    // count. An unmarked cell must have none at all.
    EXPECT_GT(marked(2, 10), 30) << "row 5 holds the cursor, row 15 is out of view";
    EXPECT_GT(marked(3, 7), 30);
    EXPECT_EQ(marked(2, 6), 0);
    // Typing again with the button down marks the new text only.
    QTest::keyClick(edit(), Qt::Key_Backspace);
    // The text is now "alph". The old marks have to go before the new ones are set, otherwise tags
    // would nest or the last "a" would still be inside them.
    EXPECT_EQ(g->Cells(2, 5), "<hi>Alph</hi>a");
    click(bar()->HiliteButton());
    EXPECT_FALSE(bar()->HiliteButton()->Down());
    EXPECT_EQ(g->Cells(2, 5), "Alpha");
    EXPECT_EQ(g->Cells(3, 7), "alpha");
}

TEST_F(SearchFooterTest, ClosingTellsTheHandlerFirstThenHidesTheBarAndItsMarkup)
{
    type("alpha");
    click(bar()->HiliteButton());
    bool shownWhenTold = false;
    // Notes whether the bar is still on screen at the moment of the call. A handler may therefore
    // still read the bar's state; hiding and removing the markup come afterwards.
    g->OnSearchFooterClose = [&](TObject*) { shownWhenTold = bar()->isVisible(); };
    click(bar()->ExitButton());
    EXPECT_TRUE(shownWhenTold);
    EXPECT_FALSE(g->SearchFooter().Visible());
    EXPECT_FALSE(bar()->isVisible());
    // Height 0 as well as hidden, so the closed bar takes up no room at the bottom of the grid.
    EXPECT_EQ(bar()->Height(), 0);
    EXPECT_EQ(g->Cells(2, 5), "Alpha") << "the highlight goes with the bar";
}

TEST_F(SearchFooterTest, TheBarLiesAlongTheBottomWithItsControlsInPlace)
{
    EXPECT_EQ(bar()->Top(), g->ClientGridHeight() - 32);
    EXPECT_EQ(bar()->Height(), 32);
    EXPECT_EQ(bar()->Width(), g->ClientGridWidth());
    // Captions that fit the designed 90 pixels give the designed places.
    g->SearchFooter().SetFindNextCaption("Next");
    g->SearchFooter().SetFindPrevCaption("Prev");
    g->SearchFooter().SetHighLightCaption("Mark");
    // A width or height of -1 means that the size is not checked. The left edges follow from the
    // widths plus gaps of 5: the edit ends at 25 + 110 = 135, so the buttons start at 140, 235 and
    // 330 and the check box at 425.
    struct Place {
        QWidget* w;
        int left, top, width, height;
    } places[] = {
        {edit(), 25, 6, 110, -1},
        {bar()->ForwardButton(), 140, 5, 90, 23},
        {bar()->BackwardButton(), 235, 5, 90, 23},
        {bar()->ExitButton(), 5, 7, 14, 14},
        {bar()->HiliteButton(), 330, 5, 90, 23},
        {bar()->MatchCase(), 425, 8, -1, 18},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.w->x(), p.left) << p.w->objectName().toStdString();
        EXPECT_EQ(p.w->y(), p.top) << p.w->objectName().toStdString();
        if (p.width >= 0) EXPECT_EQ(p.w->width(), p.width) << p.w->objectName().toStdString();
        if (p.height >= 0) EXPECT_EQ(p.w->height(), p.height) << p.w->objectName().toStdString();
    }
    // Hiding the highlight button closes its space: the check box moves from 425 to 330, the place
    // the button had.
    g->SearchFooter().SetShowHighLight(false);
    EXPECT_EQ(bar()->MatchCase()->x(), 330);
    EXPECT_FALSE(bar()->HiliteButton()->Visible());
    // Find previous is taken away by a height of 0, so its presence must be judged by its size
    // here and not by a visibility flag.
    g->SearchFooter().SetShowFindPrev(false);
    EXPECT_EQ(bar()->BackwardButton()->height(), 0);
    EXPECT_EQ(bar()->ForwardButton()->x(), 140) << "a hidden button leaves a gap";
}

// A caption wider than the designed button (a wider font, a longer translation) widens its button; the
// controls after it move along, 5 pixels apart, and nothing is cut.
TEST_F(SearchFooterTest, TheButtonsKeepTheirWidthWhateverTheCaption)
{
    EXPECT_EQ(bar()->ForwardButton()->Caption(), "Find &next");
    EXPECT_EQ(bar()->ForwardButton()->Hint(), "Find next occurrence");
    g->SearchFooter().SetFindPrevCaption("Find the previous occurrence of the text");
    TAdvGridButton* buttons[] = {bar()->ForwardButton(), bar()->BackwardButton(), bar()->HiliteButton()};
    // Each button is expected 90 wide even with the long caption on the second, so the left edge
    // goes up by 90 + 5 each time: 140, 235, 330, and then 425 for the check box.
    int left = 140;
    for (TAdvGridButton* b : buttons) {
        SCOPED_TRACE(b->Caption().toStdString());
        EXPECT_EQ(b->x(), left);
        EXPECT_EQ(b->width(), 90);
        left += 95;
    }
    EXPECT_EQ(bar()->MatchCase()->x(), 425);
}

// Real accelerator keys reach the grid's dialog-character handler, which tries find next, find previous
// and highlight in that order: two captions marking one letter always give it to the first.
TEST_F(SearchFooterTest, ASharedAcceleratorAlwaysGoesToTheFirstButton)
{
    type("alpha");
    // Find previous gets the shared letter first, so the result cannot come from the order in
    // which the captions were set.
    g->SearchFooter().SetFindPrevCaption("&Find previous");
    g->SearchFooter().SetFindNextCaption("&Find next");
    actions.clear();
    // Three presses, because a handler that took turns between the two buttons would pass with a
    // single one.
    for (int i = 0; i < 3; ++i) QTest::keyClick(edit(), Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(actions.size(), 3u);
    for (const Action& a : actions) EXPECT_EQ(a.action, saFindNext);
}

TEST_F(SearchFooterTest, RightToLeftMirrorsTheButtonsButNotTheCheckBox)
{
    g->SearchFooter().SetFindPrevCaption("Prev");
    g->setLayoutDirection(Qt::RightToLeft);
    // The new size makes the grid lay out its bar again, and the events are processed before any
    // position is read.
    g->resize(600, 360);
    QApplication::processEvents();
    const int w = bar()->Width();
    ASSERT_EQ(w, g->ClientGridWidth());
    // A mirrored left edge is the bar's width less the control's width and its usual left edge. In
    // a bar 600 wide the edit would move from 25 to 600 - 110 - 25 = 465.
    EXPECT_EQ(edit()->x(), w - 110 - 25);
    EXPECT_EQ(bar()->ForwardButton()->x(), w - 90 - 140);
    EXPECT_EQ(bar()->ExitButton()->x(), w - 14 - 5);
    EXPECT_EQ(bar()->MatchCase()->x(), 425);
}

TEST_F(SearchFooterTest, TheBarPaintsItsColoursAndATopLine)
{
    // These are TColor values with red in the low byte: 0x00FFFF is yellow, 0x0000C0 dark red and
    // 0xFF0000 blue. The image pixels below have red in the high byte, which is why blue reads
    // 0x0000FF there once the alpha is masked off.
    g->SearchFooter().SetColor(0x00FFFF);
    g->SearchFooter().SetColorTo(0x0000C0);
    g->SetGridLineColor(0xFF0000);
    const QString path = testsupport::RenderToPng(bar(), "search_footer_bar");
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(img.width() - 5, 0) & 0xFFFFFF, 0x0000FFu) << "the grid line colour (blue)";
    // Row 0 is the grid-coloured line, so the gradient is sampled from row 2. Green tells the two
    // ends apart, falling from 255 in yellow to 0 in dark red; the loose bounds allow for the
    // steps in between.
    const QRgb top = img.pixel(img.width() - 5, 2), bottom = img.pixel(img.width() - 5, img.height() - 1);
    EXPECT_GT(qGreen(top), 200) << "starts yellow";
    EXPECT_LT(qGreen(bottom), 40) << "ends dark red";
    // With clNone as the second colour there is no gradient, and the bottom row must show the
    // first colour unchanged.
    g->SearchFooter().SetColorTo(clNone);
    const QImage plain(testsupport::RenderToPng(bar(), "search_footer_bar_plain"));
    EXPECT_EQ(plain.pixel(plain.width() - 5, plain.height() - 1) & 0xFFFFFF, 0xFFFF00u) << "plain yellow";
}

TEST_F(SearchFooterTest, TheLastRowStaysAboveTheBar)
{
    // Four ways to reach the last row, two by keys, one by code and one by a search. They must all
    // end with the same scroll position rule, since a row under the bar could not be read.
    struct Way {
        const char* name;
        std::function<void(TZurIrovodUdav&)> go;
    } ways[] = {
        {"Ctrl+End", [](TZurIrovodUdav& grid) { QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier); }},
        {"Down from the row before", [](TZurIrovodUdav& grid) {
             grid.SetRow(38);
             QTest::keyClick(&grid, Qt::Key_Down);
         }},
        {"Row set by the program", [](TZurIrovodUdav& grid) { grid.SetRow(39); }},
        {"a search hit", [this](TZurIrovodUdav&) { type("row 39"); }},
    };
    // SetUp filled rows 1 to 19, so just the added ones need a text. The last row is now 39.
    g->SetRowCount(40);
    for (int r = 20; r < 40; ++r) g->SetCells(1, r, QStringLiteral("row %1").arg(r));
    for (const Way& w : ways) {
        // Puts back the starting state before each way: an empty edit, the first row as cursor and
        // top row, and the focus on the grid. Without this the last row would already be in view
        // from the previous way.
        edit()->SetText("");
        g->SetRow(1);
        g->SetTopRow(1);
        g->SetFocus();
        w.go(*g);
        EXPECT_EQ(g->Row(), 39) << w.name;
        const TRect last = g->CellRect(1, 39);
        EXPECT_GT(last.Bottom, last.Top) << w.name << ": the last row is in view";
        // The last row's bottom reaches at most to 2 pixels into the bar, and no row's height above that.
        const int limit = g->ClientGridHeight() - 32 + 2;
        // With a client height of 340 the limit is 340 - 32 + 2 = 310, and rows 22 high would have
        // to end between 288 and 310.
        EXPECT_LE(last.Bottom, limit) << w.name << ": and above the bar";
        EXPECT_GE(last.Bottom, limit - g->RowHeights(39)) << w.name << ": right above it";
        // The comparison is strict: a row that ends exactly on the limit passes the checks above,
        // but the grid does not count it as being above the bar.
        EXPECT_EQ(g->IsLastRowAboveSearchFooter(), last.Bottom < limit) << w.name;
    }
    EXPECT_FALSE(testsupport::RenderToPng(&win, "search_footer_last_row").isEmpty());
}

}  // namespace

TEST_F(SearchFooterTest, TheHighlightButtonKeepsWhatTheProgramHighlightedUntilItIsReleased)
{
    // Marks "row" directly through the grid, without the bar, so these tags exist before the
    // button is pressed.
    g->HilightInGrid(false, false, "row");
    ASSERT_EQ(g->Cells(1, 3), "<hi>row</hi> 3");
    type("gamma");
    click(bar()->HiliteButton());
    ASSERT_TRUE(bar()->HiliteButton()->Down());
    EXPECT_EQ(g->Cells(3, 2), "<hi>gamma</hi>");
    // Pressing the button adds its own marks and must not clear those already in the cells.
    EXPECT_EQ(g->Cells(1, 3), "<hi>row</hi> 3") << "the program's highlight stays";
    click(bar()->HiliteButton());
    EXPECT_EQ(g->Cells(3, 2), "gamma");
    // Releasing the button clears both kinds of markup, so a program that wants its own highlight
    // back has to set it again.
    EXPECT_EQ(g->Cells(1, 3), "row 3");
}
