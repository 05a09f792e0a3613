// Cell balloons: where a balloon is stored (its own graphic, or riding on a check box or radio button), what
// the queries answer for each kind of cell, removing it again, and the balloon tooltip the grid builds from
// a stored balloon before OnCellBalloon has its say.
#include "controls/grid/AdvGrid.h"

#include "GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Each test starts with a fresh grid of 6 columns and 8 rows, so columns 0 to 5 and rows 0 to 7
// are inside it. Tests that name cells by number depend on these two counts.
class BalloonGrid : public testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(600, 400);
        g = new RecordingGrid(&parent);
        g->SetColCount(6);
        g->SetRowCount(8);
    }
    // What IsBalloon answers, as one value.
    struct Answer {
        bool is = false;
        QString title, text;
        // A stored icon reads back as 0 to 255, so -1 can't be mistaken for one.
        int icon = -1;
    };
    // The three out-parameters of IsBalloon land in the fields of a fresh Answer, so nothing
    // carries over from an earlier query.
    Answer ask(int c, int r)
    {
        Answer a;
        a.is = g->IsBalloon(c, r, a.title, a.text, a.icon);
        return a;
    }
    QWidget parent;
    RecordingGrid* g = nullptr;  // owned by parent
};

}  // namespace

TEST_F(BalloonGrid, WhereABalloonGoesDependsOnTheCellsGraphic)
{
    // Prepares the cell, adds the balloon, then checks kind, the two queries and the stored values.
    struct Case {
        // The two flags differ on purpose: has is the HasBalloon answer, true only where the
        // cell's graphic is itself a balloon, while is, the IsBalloon answer, is also true for a
        // box or button that carries one.
        const char* name;
        std::function<void(RecordingGrid&, int, int)> prepare;
        TCellType kindAfter;
        bool has;
        bool is;
    };
    // The cases form three groups: cells where the balloon becomes the graphic, two-state boxes
    // and radio buttons that carry it, and graphics that keep their kind and take no balloon at
    // all.
    const std::vector<Case> cases = {
        {"empty cell", [](RecordingGrid&, int, int) {}, ctBalloon, true, true},
        {"text only", [](RecordingGrid& G, int c, int r) { G.SetCellEx(c, r, "x"); }, ctBalloon, true, true},
        {"check box", [](RecordingGrid& G, int c, int r) { G.AddCheckBox(c, r, true, false); }, ctCheckBox, false,
         true},
        {"data check box", [](RecordingGrid& G, int c, int r) { G.AddCheckBox(c, r, false, true); }, ctDataCheckBox,
         false, true},
        {"radio button", [](RecordingGrid& G, int c, int r) { G.AddRadioButton(c, r, true); }, ctRadioButton, false,
         true},
        {"push button",
         [](RecordingGrid& G, int c, int r) {
             G.CreateCellGraphic(c, r)->SetButton(40, 18, "Go", haLeft, vaTop);
         },
         ctButton, false, false},
        {"tri-state box", [](RecordingGrid& G, int c, int r) { G.AddCheckBox(c, r, cbGrayed); }, ctTriStateCheckBox,
         false, false},
        {"radio group", [](RecordingGrid& G, int c, int r) { G.CreateRadio(c, r, 0, 0)->Add("a"); }, ctRadio, false,
         false},
    };
    // Every case gets its own row in column 2, so no graphic leaks into the next case. The eight
    // cases fill rows 0 to 7 exactly; a ninth would land on row 8, outside the grid, unless SetUp
    // adds rows.
    int row = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int c = 2, r = row++;
        k.prepare(*g, c, r);
        // Must be read before AddBalloon, because the check at the end of the loop compares this
        // pointer with the graphic found afterwards. It is null where the cell had no graphic, and
        // that check is then skipped.
        const TCellGraphic* before = g->GetCellGraphic(c, r);
        g->AddBalloon(c, r, "Title", "Body", 2);
        EXPECT_EQ(g->GetCellType(c, r), k.kindAfter);
        EXPECT_EQ(g->HasBalloon(c, r), k.has);
        const Answer a = ask(c, r);
        EXPECT_EQ(a.is, k.is);
        if (k.is) {
            EXPECT_EQ(a.title, "Title");
            EXPECT_EQ(a.text, "Body");
            EXPECT_EQ(a.icon, 2);
        }
        if (before) EXPECT_EQ(g->GetCellGraphic(c, r), before) << "the cell's own graphic stays in place";
    }
}

TEST_F(BalloonGrid, ABalloonOnACheckBoxKeepsTheBoxWorkingAndIsReplacedByTheNextOne)
{
    g->AddCheckBox(1, 2, false, false);
    const bool createdBefore = g->GetCellGraphic(1, 2)->CellCreated();
    g->AddBalloon(1, 2, "First", "one", 1);
    // Added without removing the first balloon, with all three values different, so a leftover
    // from the first would show.
    g->AddBalloon(1, 2, "Second", "two", 3);
    const Answer a = ask(1, 2);
    ASSERT_TRUE(a.is);
    EXPECT_EQ(a.title, "Second");
    EXPECT_EQ(a.text, "two");
    EXPECT_EQ(a.icon, 3);
    EXPECT_EQ(g->GetCellGraphic(1, 2)->CellCreated(), createdBefore) << "the box's own flag is untouched";
    // The box was added unchecked, so one toggle must leave it checked. The balloon has to survive
    // the toggle as well.
    EXPECT_TRUE(g->ToggleCheckBox(1, 2));
    EXPECT_TRUE(g->IsChecked(1, 2)) << "the box still toggles";
    EXPECT_TRUE(ask(1, 2).is);

    g->RemoveBalloon(1, 2);
    EXPECT_FALSE(ask(1, 2).is);
    EXPECT_EQ(g->GetCellType(1, 2), ctCheckBox) << "removing the balloon leaves the box";
    // The checked state comes from the toggle made while the balloon was there, so removal must
    // not reset it.
    EXPECT_TRUE(g->IsChecked(1, 2));
    EXPECT_EQ(g->GetCellGraphic(1, 2)->CellBitmapAs<TStringList>(), nullptr) << "its list is freed";
}

TEST_F(BalloonGrid, RemovingTakesOnlyABalloon)
{
    g->AddBalloon(1, 1, "T", "x", 1);
    // The text is written after the balloon, so the cell holds both when the balloon is removed.
    g->SetCellEx(1, 1, "text");
    g->RemoveBalloon(1, 1);
    EXPECT_EQ(g->GetCellType(1, 1), ctEmpty);
    EXPECT_FALSE(g->HasBalloon(1, 1));
    EXPECT_EQ(g->GetCellEx(1, 1), "text") << "the text stays";

    g->AddCheckBox(2, 1, true, false);
    g->RemoveBalloon(2, 1);  // a box without balloon
    EXPECT_EQ(g->GetCellType(2, 1), ctCheckBox);

    g->CreateCellGraphic(3, 1)->SetButton(40, 18, "Go", haLeft, vaTop);
    g->RemoveBalloon(3, 1);
    EXPECT_EQ(g->GetCellType(3, 1), ctButton);

    g->RemoveBalloon(3, 7);  // nothing there
    EXPECT_EQ(g->GetCellType(3, 7), ctEmpty);
}

TEST_F(BalloonGrid, CellsOutsideTheGridAreLeftAloneAndAnswerFalse)
{
    // Each pair puts just one coordinate out of range, below or above, so every bound is tested by
    // itself.
    for (const auto& [c, r] : std::vector<std::pair<int, int>>{{-1, 1}, {1, -1}, {99, 1}, {1, 99}}) {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        EXPECT_NO_THROW(g->AddBalloon(c, r, "T", "x", 1));
        EXPECT_NO_THROW(g->RemoveBalloon(c, r));
        EXPECT_FALSE(g->HasBalloon(c, r));
        EXPECT_FALSE(ask(c, r).is);
    }
}

TEST_F(BalloonGrid, TheIconIsKeptAsOneByte)
{
    // 258 is 256 + 2, so the low byte leaves 2; -1 has all bits set and comes back as 255.
    g->AddBalloon(1, 1, "T", "x", 258);
    EXPECT_EQ(ask(1, 1).icon, 2);
    g->AddBalloon(1, 2, "T", "x", -1);
    EXPECT_EQ(ask(1, 2).icon, 255);
}

TEST_F(BalloonGrid, HasBalloonLooksAtTheMergedBaseCellAndIsBalloonAtTheCellItself)
{
    g->AddBalloon(1, 1, "T", "x", 1);
    // The range spans 2 columns and 2 rows from (1, 1), which makes (2, 2) its far corner and a
    // covered cell.
    g->MergeCells(1, 1, 2, 2);
    EXPECT_TRUE(g->HasBalloon(2, 2)) << "a covered cell answers for its base cell";
    EXPECT_FALSE(ask(2, 2).is) << "the covered cell itself holds none";
    EXPECT_TRUE(ask(1, 1).is);
}

// --- The balloon tooltip ---------------------------------------------------------------------------------

TEST_F(BalloonGrid, TheTooltipTakesTheStoredBalloonThenTheHandlersWord)
{
    g->Balloon().SetEnable(true);
    g->SetCellEx(1, 1, "cell text");
    g->SetCellEx(2, 1, "plain");
    g->AddBalloon(1, 1, "Stored title", "Stored text", 3);
    g->AddCheckBox(3, 1, true, false);
    g->AddBalloon(3, 1, "Box", "box text", 2);
    // Title and icon both exceed what the tooltip takes: of the 120 characters 97 remain, and the
    // three dots bring the title to 100, while icon 9 becomes 0.
    g->AddBalloon(4, 1, QString(120, u'w'), "long title", 9);

    struct Case {
        int col;
        QString title, text;
        int icon;
    };
    const std::vector<Case> cases = {
        {1, "Stored title", "Stored text", 3},
        {2, " ", "plain", 1},  // no balloon: a single-space title, the cell text and icon 1
        {3, "Box", "box text", 2},
        {4, QString(97, u'w') + "...", "long title", 0},  // the title cut, the icon beyond 3 none
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.col);
        TBalloonTip tip;
        ASSERT_TRUE(g->GetBalloonTip(k.col, 1, tip));
        EXPECT_EQ(tip.Title, k.title);
        EXPECT_EQ(tip.Text, k.text);
        EXPECT_EQ(tip.Icon, k.icon);
    }

    // The handler sees the stored balloon's values and may change each of them.
    QString seenTitle, seenText;
    int seenIcon = -1;
    // Assigned only after the loop above, which therefore sees the tooltip values without a
    // handler. The parameters are references, so what the handler writes ends up in the tip.
    g->OnCellBalloon = [&](TObject*, int ACol, int ARow, QString& Title, QString& Text, int& Icon) {
        EXPECT_EQ(ACol, 1);
        EXPECT_EQ(ARow, 1);
        seenTitle = Title;
        seenText = Text;
        seenIcon = Icon;
        Title = "Handler";
        // Appending instead of replacing shows that the handler's edit builds on the stored text:
        // "Stored text" becomes "Stored text +".
        Text += " +";
        Icon = 2;
    };
    TBalloonTip tip;
    ASSERT_TRUE(g->GetBalloonTip(1, 1, tip));
    EXPECT_EQ(seenTitle, "Stored title");
    EXPECT_EQ(seenText, "Stored text");
    EXPECT_EQ(seenIcon, 3);
    EXPECT_EQ(tip.Title, "Handler");
    EXPECT_EQ(tip.Text, "Stored text +");
    EXPECT_EQ(tip.Icon, 2);
}

TEST_F(BalloonGrid, AMergedCellShowsItsBaseCellsBalloon)
{
    g->Balloon().SetEnable(true);
    g->AddBalloon(1, 2, "Base", "merged", 1);
    g->MergeCells(1, 2, 2, 1);
    TBalloonTip tip;
    // Asked at the covered cell (2, 2): unlike IsBalloon, the tooltip goes to the base cell (1, 2)
    // for its values.
    ASSERT_TRUE(g->GetBalloonTip(2, 2, tip));
    EXPECT_EQ(tip.Title, "Base");
    EXPECT_EQ(tip.Text, "merged");
}
