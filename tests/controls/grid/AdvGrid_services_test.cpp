// Services of the grid control whose features this version does not have yet: on the paths the grid
// itself goes through (painting, footer recalculation after edits, destruction) they do the least their rules
// allow. In-place editing is in this version: EditCell opens the editor, and hiding it with none open changes
// nothing (tests/controls/grid_edit/ test editing itself).
#include "controls/grid/AdvGrid.h"

#include "GridTestSupport.h"
#include "platform/ClassErrors_grid.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace {

// The message of the plain exception f raises; anything else is reported as such.
std::string plainErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("not the plain exception: ") + e.what();
    }
    return "no error";
}

// A grid on a window, 6 columns by 10 rows, every cell holding "column,row".
class ServiceGrid : public testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(500, 400);
        g = new TZurIrovodUdav(&parent);
        g->SetColCount(6);
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < 6; ++c) g->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    QStringList texts() const
    {
        QStringList out;
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) out << g->Cells(c, r);
        return out;
    }
    QWidget parent;
    TZurIrovodUdav* g = nullptr;  // owned by parent
};

// --- Asked for directly: the plain exception, nothing changed ------------------------------------------------

TEST_F(ServiceGrid, TheRulesBeforeAMissingFeatureStillDecide)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string error;
    };
    const Case cases[] = {
        {"QSort without a sort column", [&] { g->QSort(); }, "no error"},
        {"a sort specifier naming no column", [&] { g->SortSettings().LoadFromString("u-1"); }, "no error"},
        {"QSortIndexed without a sort index", [&] { g->QSortIndexed(); },
         "No indexes specified for indexed sort"},
        {"StretchColumn with Stretch off", [&] { g->StretchColumn(2); }, "no error"},
        {"Stretch switched off", [&] { g->ColumnSize().SetStretch(false); }, "no error"},
        {"StretchColumn at ColCount", [&] { g->StretchColumn(6); }, "Stretch column index out of range"},
        {"StretchColumn below -1", [&] { g->StretchColumn(-2); }, "Stretch column index out of range"},
        {"StretchColumn while loading", [&] {
             g->BeginLoading();
             g->ColumnSize().SetStretch(true);
             g->StretchColumn(-1);
         },
         "no error"},
    };
    for (const Case& c : cases) {
        delete g;
        SetUp();
        const QStringList before = texts();
        EXPECT_EQ(errorOf(c.call), c.error) << c.what;
        EXPECT_EQ(texts(), before) << c.what;
    }
    delete g;
    SetUp();
    EXPECT_EQ(plainErrorOf([&] { g->StretchColumn(6); }), "Stretch column index out of range")
        << "the index check raises the plain exception too";
    EXPECT_THROW(g->QSortIndexed(), EAdvGridError);
}

// --- Paths the grid goes through: the least their rules allow ------------------------------------------------

// A cell object of a class that is not a cell graphic.
class ForeignObject : public TCellObject {
public:
    explicit ForeignObject(int* Freed = nullptr) : freed(Freed) {}
    ~ForeignObject() override
    {
        if (freed) ++*freed;
    }
    int* freed;
};

TEST_F(ServiceGrid, ACellKindIsItsGraphicsAndAnObjectOfAnotherClassPaintsAsText)
{
    g->SetGraphicObjectEx(2, 3, std::make_unique<ForeignObject>());
    g->SetGraphicObjectEx(0, 4, std::make_unique<ForeignObject>());
    g->AddCheckBox(3, 3, true, false);
    g->SetColors(2, 3, clYellow);
    g->SetColors(3, 3, clYellow);
    struct Case {
        int col, row;
        bool hotmail;
        TCellType kind;
    };
    const Case cases[] = {
        {2, 3, false, ctEmpty},      // holds an object that is not a cell graphic
        {3, 3, false, ctCheckBox},   // holds a cell graphic
        {1, 1, false, ctEmpty},      // holds nothing
        {-1, 3, false, ctEmpty},     // outside
        {2, -1, true, ctEmpty},      // outside, whatever the row check boxes
        {0, 4, true, ctRowCheckBox}, // row check boxes take column 0, graphic or not
        {0, 4, false, ctEmpty},
    };
    for (const Case& c : cases) {
        g->MouseActions().SetHotmailRowSelect(c.hotmail);
        EXPECT_EQ(g->GetCellType(c.col, c.row), c.kind) << c.col << "," << c.row << " hotmail " << c.hotmail;
    }
    g->MouseActions().SetHotmailRowSelect(false);
    // A cell without a graphic is a plain cell: its own colour paints it; a check-box cell keeps the brush.
    TBrush brush;
    brush.SetColor(clWhite);
    g->DoGetCellColor(2, 3, {}, &brush, nullptr);
    EXPECT_EQ(brush.Color(), clYellow);
    brush.SetColor(clWhite);
    g->DoGetCellColor(3, 3, {}, &brush, nullptr);
    EXPECT_EQ(brush.Color(), clWhite);
}

TEST_F(ServiceGrid, FooterStatisticsAreRecalculatedOnEveryPath)
{
    g->SetColCount(8);
    for (int r = 1; r < 9; ++r)
        for (int c = 1; c < 8; ++c) g->SetCells(c, r, QString::number(r * 10 + c));
    g->FloatingFooter().SetVisible(true);
    g->FloatingFooter().SetFooterStyle(fsFixedLastRow);
    const int footer = g->RowCount() - 1;
    ASSERT_EQ(footer, 9);
    const TColumnCalcType statistics[] = {acSUM, acAVG, acMIN, acMAX, acDISTINCT, acSTDDEV};
    // Column c holds 10r + c for rows 1..8: sum 360 + 8c, average 45 + c, extremes 10 + c and 80 + c, eight
    // different texts, and the deviation of 10, 20, .., 80, which is 10 * sqrt(5.25).
    const QStringList expected = {"368.00", "47.00", "13.00", "84.00", "8.00", "22.91"};
    for (int i = 0; i < 6; ++i) g->GetCellProperties(i + 1, footer)->SetCalcType(statistics[i]);
    g->GetCellProperties(7, footer)->SetCalcType(acCOUNT);
    TGridRect reported{-1, -1, -1, -1};
    g->OnCellsChanged = [&](TObject*, const TGridRect& R) { reported = R; };

    struct Case {
        const char* path;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"CalcFooter(-1)", [&] { g->CalcFooter(-1); }},
        {"AllCellsChanged", [&] { g->AllCellsChanged(); }},
        {"DoCellsChanged", [&] { g->DoCellsChanged(TGridRect{1, 2, 3, 4}); }},
    };
    for (const Case& c : cases) {
        for (int col = 1; col < 8; ++col) g->SetCells(col, footer, "stale");
        EXPECT_EQ(errorOf(c.run), "no error") << c.path;
        EXPECT_EQ(g->Cells(7, footer), "8") << c.path << " recalculates the footer";
        for (int i = 0; i < 6; ++i) EXPECT_EQ(g->Cells(i + 1, footer), expected[i]) << c.path << " column " << i + 1;
    }
    EXPECT_EQ(reported, (TGridRect{1, 2, 3, 4}));
    // Setting a calculation on a column, or its values changing, recalculates only that column.
    for (int col = 1; col < 8; ++col) g->SetCells(col, footer, "stale");
    g->FloatingFooter().SetColumnCalc(3, acSUM);
    EXPECT_EQ(g->Cells(3, footer), "384.00");
    EXPECT_EQ(g->Cells(7, footer), "stale");
    g->ColumnValuesChanged(7);
    EXPECT_EQ(g->Cells(7, footer), "8");
    EXPECT_EQ(g->Cells(1, footer), "stale");
}

TEST_F(ServiceGrid, HidingTheEditorWithNoneOpenChangesNothing)
{
    g->SetSelection(TGridRect{1, 2, 3, 4});
    const TGridRect sel = g->Selection();
    const QStringList before = texts();
    EXPECT_EQ(errorOf([&] { g->HideInplaceEdit(); }), "no error");
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(g->Selection(), sel);
    EXPECT_EQ(texts(), before);
}

TEST_F(ServiceGrid, EditCellOpensTheEditorOfTheCellInAnEditingGrid)
{
    parent.show();
    Grids::TGridOptions o = g->Options();
    o.Include(Grids::goEditing);
    g->SetOptions(o);
    const QStringList before = texts();
    EXPECT_EQ(errorOf([&] { g->EditCell(3, 4); }), "no error");
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_TRUE(g->EditMode());
    ASSERT_NE(g->NormalEdit(), nullptr);
    EXPECT_EQ(g->NormalEdit()->Text(), "3,4");
    EXPECT_TRUE(g->CommitInplaceEdit());
    EXPECT_FALSE(g->EditMode());
    EXPECT_EQ(texts(), before) << "an unchanged edit leaves every cell as it was";
    // Without goEditing the grid opens nothing.
    o.Exclude(Grids::goEditing);
    g->SetOptions(o);
    g->EditCell(2, 2);
    EXPECT_FALSE(g->EditMode());
}

TEST(AdvGridServices, NoRowIsANodeSoDestructionExpandsNothingAndFreesWhatTheGridOwns)
{
    int ownedFreed = 0;
    int lentFreed = 0;
    auto lent = std::make_unique<ForeignObject>(&lentFreed);
    QPointer<QLabel> control;
    {
        QWidget parent;
        auto* g = new TZurIrovodUdav(&parent);
        g->SetColCount(4);
        g->SetGraphicObjectEx(0, 2, std::make_unique<ForeignObject>(&ownedFreed));
        g->SetGraphicObjectEx(0, 3, lent.get());
        control = new QLabel;
        g->SetCellControls(2, 5, control);
        g->HideRows(2, 3);
        g->HideColumn(1);
        EXPECT_FALSE(g->HasNodeRows());
        for (int r = 0; r < g->RowCount(); ++r) EXPECT_FALSE(g->IsNode(r)) << r;
        EXPECT_EQ(g->NumHiddenRows(), 2);
    }
    EXPECT_EQ(ownedFreed, 1) << "an owned graphic goes with its grid, hidden row or not";
    EXPECT_EQ(lentFreed, 0) << "a lent graphic stays its creator's";
    EXPECT_TRUE(control.isNull()) << "a cell control is a child of the grid";
}

}  // namespace
