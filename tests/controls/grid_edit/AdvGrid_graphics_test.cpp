// Cell graphics in the grid: which graphic and kind a cell answers (stored, lent, shared row check boxes),
// attaching and removing them with owned and lent graphics, graphics travelling with their cells through
// row and column edits, hiding and moves, and the room a graphic takes on screen and in print.
#include "controls/grid/AdvGrid.h"

#include "GraphicTestSupport.h"
#include "controls/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// A cell object of a class that is not a cell graphic.
class ForeignObject : public TCellObject {};

// An interfaced cell object that draws itself and tells its size.
class DrawnObject : public TObject, public ICellGraphic {
public:
    // The numbers given here come back unchanged from GetWidth and GetHeight, and Draw paints
    // nothing, so this object serves for measuring alone. A width of 0 stands for an object that
    // tells no usable width.
    DrawnObject(int W, int H) : w(W), h(H) {}
    void Draw(TCanvas&, const TRect&, TZurIrovodUdav*, int, int, bool) override {}
    int GetWidth() override { return w; }
    int GetHeight() override { return h; }
    int w, h;
};

// Gives a test a grid of 6 columns and 10 rows, so valid indices run from 0 to 5 and 0 to 9.
// Column 6 and row 10 in the tests below are therefore the first ones outside.
class GraphicGrid : public testing::Test {
protected:
    // Builds the whole grid on the parent that is already there and assumes nothing about g,
    // because the travel test also calls it by hand to get a fresh grid for a case.
    void SetUp() override
    {
        parent.resize(600, 400);
        g = new RecordingGrid(&parent);
        g->SetColCount(6);
        g->SetRowCount(10);
    }
    // Expected text widths and heights are measured with the grid's own font, so the numbers hold
    // whichever font the platform supplies.
    QFontMetrics metrics() const { return QFontMetrics(g->Font().ToQFont()); }
    QWidget parent;
    RecordingGrid* g = nullptr;  // owned by parent
};

// --- Which graphic and kind --------------------------------------------------------------------------------

TEST_F(GraphicGrid, ACellAnswersTheKindOfItsOwnGraphicOnly)
{
    g->AddCheckBox(2, 3, true, false);
    g->AddRadioButton(3, 3, false);
    // The unique_ptr overload hands the object to the cell, while the raw pointer overload used
    // for the rotated graphic below only lends it.
    g->SetGraphicObjectEx(4, 3, std::make_unique<ForeignObject>());
    TCellGraphic lent;
    lent.SetAngle(90);
    g->SetGraphicObjectEx(5, 3, &lent);
    g->SetColors(1, 3, clYellow);  // properties without a graphic
    struct Case {
        int col, row;
        TCellType kind;
        bool graphic;
    };
    // The first four cells have an object in their slot, yet the foreign one at (4, 3) still
    // answers ctEmpty and no graphic. The last four lie just outside, one past each edge, and must
    // answer the same as an empty cell instead of raising.
    const Case cases[] = {
        {2, 3, ctCheckBox, true},   {3, 3, ctRadioButton, true}, {4, 3, ctEmpty, false}, {5, 3, ctRotated, true},
        {1, 3, ctEmpty, false},     {1, 1, ctEmpty, false},      {-1, 3, ctEmpty, false}, {2, -1, ctEmpty, false},
        {6, 3, ctEmpty, false},     {2, 10, ctEmpty, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g->GetCellType(c.col, c.row), c.kind) << c.col << "," << c.row;
        EXPECT_EQ(g->GetCellGraphic(c.col, c.row) != nullptr, c.graphic) << c.col << "," << c.row;
    }
    // A lent graphic is handed back as the very object that was lent, not as a copy, so a change
    // made through the returned pointer reaches the lender's object.
    EXPECT_EQ(g->GetCellGraphic(5, 3), &lent);
}

TEST_F(GraphicGrid, RowCheckBoxesAreOneSharedGraphicPreparedForEachRow)
{
    int storedFreed = 0;
    // Stored before the row check boxes are switched on, so that the checks on row 5 can show that
    // the shared box hides it without freeing it.
    g->SetGraphicObjectEx(0, 5, std::make_unique<CountingGraphic>(storedFreed));
    g->MouseActions().SetHotmailRowSelect(true);
    g->SetRowSelect(2, true);
    g->SetRowSelect(4, true);

    // Read the state of this graphic before asking for another cell of column 0: the next
    // GetCellGraphic call returns the same object, prepared for that other row, and header then
    // shows the new row's state.
    TCellGraphic* header = g->GetCellGraphic(0, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->CellType(), ctRowCheckBox);
    // Rows 2 and 4 are selected out of data rows 1 to 9. The angle field carries the grayed state
    // of a row check box: 1 is grayed, 0 is not.
    EXPECT_EQ(header->CellAngle(), 1) << "some but not all data rows selected: grayed";
    EXPECT_FALSE(header->CellBoolean());
    TCellGraphic* row2 = g->GetCellGraphic(0, 2);
    EXPECT_EQ(row2, header) << "one graphic for every row";
    EXPECT_TRUE(row2->CellBoolean());
    EXPECT_EQ(row2->CellAngle(), 0);
    EXPECT_FALSE(g->GetCellGraphic(0, 3)->CellBoolean());
    EXPECT_EQ(g->GetCellGraphic(0, 5), header) << "a stored graphic is not shown in column 0";
    EXPECT_EQ(g->GetCellType(0, 5), ctRowCheckBox);

    // Starts at 1 because row 0 is the header, whose box sums up the data rows and has no
    // selection of its own in this test.
    for (int r = 1; r < g->RowCount(); ++r) g->SetRowSelect(r, true);
    // The pointer would be the same, but the call is needed again: it is what prepares the shared
    // graphic for the header after the selection changed.
    header = g->GetCellGraphic(0, 0);
    EXPECT_EQ(header->CellAngle(), 0);
    EXPECT_TRUE(header->CellBoolean()) << "all data rows selected";

    g->ControlLook().SetControlStyle(csFlat);
    // Transparency follows the control style, and the box is fetched anew after each style change
    // for the same reason as the header above.
    EXPECT_TRUE(g->GetCellGraphic(0, 3)->CellTransparent());
    g->ControlLook().SetControlStyle(csClassic);
    EXPECT_FALSE(g->GetCellGraphic(0, 3)->CellTransparent());

    // Removing in column 0 frees the cell's own graphic, never the shared one.
    EXPECT_TRUE(g->RemoveCellGraphic(0, 5));
    EXPECT_EQ(storedFreed, 1);
    // Nothing was ever stored at (0, 6), yet removing answers true, since the cell does show a
    // graphic, the shared one. The checks that follow would fail if that call had taken the shared
    // box away.
    EXPECT_TRUE(g->RemoveCellGraphic(0, 6));
    // Creating in column 0 does return a graphic, but asking the cell afterwards still gives the
    // shared box, so settings made on the created one do not show while row check boxes are on.
    ASSERT_NE(g->CreateCellGraphic(0, 6), nullptr);
    EXPECT_EQ(g->GetCellGraphic(0, 6), g->GetCellGraphic(0, 0));
    EXPECT_EQ(g->GetCellGraphic(0, 6)->CellType(), ctRowCheckBox);

    // A slot holding another class answers no graphic at all, but column 0 keeps its kind.
    g->SetGraphicObjectEx(0, 7, std::make_unique<ForeignObject>());
    EXPECT_EQ(g->GetCellGraphic(0, 7), nullptr);
    EXPECT_EQ(g->GetCellType(0, 7), ctRowCheckBox);
    EXPECT_EQ(g->GetCellGraphic(0, 10), nullptr) << "outside the rows";
}

// --- Attaching and removing --------------------------------------------------------------------------------

TEST_F(GraphicGrid, AttachingFreesOnlyAGraphicTheCellOwnedAndKeepsTheText)
{
    // The counters live outside the inner block so that the end of the block, where the lent
    // graphic dies, can still be counted and checked after it.
    int ownedFreed = 0;
    int lentFreed = 0;
    {
        CountingGraphic lent(lentFreed);
        g->SetGraphicObjectEx(2, 3, std::make_unique<CountingGraphic>(ownedFreed));
        g->SetGraphicObjectEx(2, 4, &lent);
        // The text is written after the graphic was lent and before the cell gets a new one, so it
        // has to survive the replacement below.
        g->SetCells(2, 4, "text");

        // Creating over an owned graphic frees the old one at once, hence the count of 1 straight
        // after. The new graphic has kind ctNone until one of its Set calls gives it another.
        TCellGraphic* a = g->CreateCellGraphic(2, 3);
        EXPECT_EQ(ownedFreed, 1);
        EXPECT_EQ(g->GetCellGraphic(2, 3), a);
        EXPECT_EQ(a->CellType(), ctNone);
        EXPECT_EQ(g->Cells(2, 3), "") << "an empty cell stays empty";

        TCellGraphic* b = g->CreateCellGraphic(2, 4);
        EXPECT_EQ(lentFreed, 0) << "a lent graphic stays its lender's";
        EXPECT_EQ(g->GetCellGraphic(2, 4), b);
        EXPECT_EQ(g->Cells(2, 4), "text");

        // A second create makes a new object instead of resetting the one the cell already has.
        // The lender's count must stay 0 here too, as the lent graphic left the cell one step
        // earlier.
        EXPECT_NE(g->CreateCellGraphic(2, 4), b);
        EXPECT_EQ(lentFreed, 0);
    }
    EXPECT_EQ(lentFreed, 1) << "freed once, by its owner";
    // Creating raises outside the grid, whereas the queries answer empty there. Each call breaks
    // just one index, 6 for the column and 10 for the row, so that each message can be told apart.
    EXPECT_EQ(errorOf([&] { g->CreateCellGraphic(6, 1); }), "Invalid column accessed");
    EXPECT_EQ(errorOf([&] { g->CreateCellGraphic(1, 10); }), "Invalid row accessed");
    // The failed call for row 10 must not have put a graphic into the last valid row instead.
    EXPECT_EQ(g->GetCellType(1, 9), ctEmpty);
}

TEST_F(GraphicGrid, RemovingFreesOnlyAGraphicTheCellOwned)
{
    int ownedFreed = 0;
    int lentFreed = 0;
    int foreignFreed = 0;
    CountingGraphic lent(lentFreed);
    lent.SetCellType(ctCheckBox);
    // The kind is set while the test still holds the raw pointer. The unique_ptr built below
    // passes ownership to the cell, and the removal further down deletes the object, so it must
    // not be used after that.
    auto* owned = new CountingGraphic(ownedFreed);
    owned->SetCellType(ctRadioButton);
    g->SetGraphicObjectEx(1, 2, std::unique_ptr<TCellObject>(owned));
    g->SetGraphicObjectEx(2, 2, &lent);
    // Like ForeignObject above no cell graphic, but with a destructor that counts, so the test can
    // tell a refused removal from one that freed the object.
    struct Foreign : TCellObject {
        explicit Foreign(int& F) : f(F) {}
        ~Foreign() override { ++f; }
        int& f;
    };
    g->SetGraphicObjectEx(3, 2, std::make_unique<Foreign>(foreignFreed));

    // The kind acts as a filter: a mismatch answers false and changes nothing, a match removes the
    // graphic just as RemoveCellGraphic does.
    EXPECT_FALSE(g->RemoveCellGraphicOfType(1, 2, ctCheckBox)) << "another kind stays";
    EXPECT_EQ(ownedFreed, 0);
    EXPECT_EQ(g->GetCellType(1, 2), ctRadioButton);
    EXPECT_TRUE(g->RemoveCellGraphicOfType(1, 2, ctRadioButton));
    EXPECT_EQ(ownedFreed, 1);
    EXPECT_EQ(g->GetCellGraphic(1, 2), nullptr);

    // Removing a lent graphic answers true as well, because the cell did lose it. What differs
    // from an owned one is that the object itself lives on.
    EXPECT_TRUE(g->RemoveCellGraphic(2, 2));
    EXPECT_EQ(lentFreed, 0);
    EXPECT_EQ(g->GetCellGraphic(2, 2), nullptr);

    EXPECT_FALSE(g->RemoveCellGraphic(3, 2)) << "another class is no graphic";
    EXPECT_EQ(foreignFreed, 0);
    // An empty cell, a column before the grid and a row after it all answer false. Removing never
    // raises here, in contrast to creating.
    EXPECT_FALSE(g->RemoveCellGraphic(4, 2));
    EXPECT_FALSE(g->RemoveCellGraphic(-1, 2));
    EXPECT_FALSE(g->RemoveCellGraphic(1, 99));
    // The foreign object goes while its counter still lives (not with the grid, after this body).
    g->SetGraphicObjectEx(3, 2, std::unique_ptr<TCellObject>());
    EXPECT_EQ(foreignFreed, 1);
}

TEST_F(GraphicGrid, AttachingAndRemovingRepaintTheCellAtItsDisplayedColumn)
{
    // With column 1 hidden, real column 3 is displayed as column 2. Creating and removing take the
    // real column, but the repaint has to name the displayed one.
    g->HideColumn(1);
    // Hiding the column may have asked for repaints of its own. They are dropped here so that the
    // checks see just those caused by attaching.
    g->repaints.clear();
    g->CreateCellGraphic(3, 2);
    EXPECT_TRUE(g->repainted(2, 2));
    // Displayed column 3 now shows real column 4, so a repaint there would mean that the real
    // index was passed on without conversion.
    EXPECT_FALSE(g->repainted(3, 2));
    g->repaints.clear();
    g->RemoveCellGraphic(3, 2);
    EXPECT_TRUE(g->repainted(2, 2));
    EXPECT_FALSE(g->repainted(3, 2));
}

// --- Graphics travel with their cells ----------------------------------------------------------------------

TEST_F(GraphicGrid, GraphicsTravelWithTheirCellsThroughEditsHidingAndMoves)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
        int col, row;  // where the checked box at (3, 4) is afterwards (real column, displayed row)
    };
    // The box starts at (3, 4). Two rows inserted at 2 push it to row 6, and two deleted at 1 pull
    // it to row 2. Moving row 2 to 7 closes the gap it leaves, so row 4 becomes 3. Hiding a row
    // lowers the displayed row to 3, while hiding a column leaves the real column at 3.
    const Case cases[] = {
        {"rows inserted above", [&] { g->InsertRows(2, 2); }, 3, 6},
        {"rows deleted above", [&] { g->DeleteRows(1, 2); }, 3, 2},
        {"rows inserted below", [&] { g->InsertRows(6, 1); }, 3, 4},
        {"columns inserted before", [&] { g->InsertCols(1, 1); }, 4, 4},
        {"a column deleted before", [&] { g->DeleteCols(2, 1); }, 2, 4},
        {"a row moved down past it", [&] { g->MoveRow(2, 7); }, 3, 3},
        {"its row moved", [&] { g->MoveRow(4, 1); }, 3, 1},
        {"its column moved", [&] { g->MoveColumn(3, 5); }, 5, 4},
        {"a row above hidden", [&] { g->HideRow(2); }, 3, 3},
        {"a column before hidden", [&] { g->HideColumn(1); }, 3, 4},
        {"rows hidden and shown again", [&] {
             g->HideRows(3, 5);
             g->UnHideRowsAll();
         },
         3, 4},
    };
    for (const Case& c : cases) {
        // Deleting a Qt child takes it off its parent's list, so the parent will not delete it
        // again. The edits in the table capture the fixture and not the grid, so they act on the g
        // that SetUp assigns next.
        delete g;
        SetUp();
        g->AddCheckBox(3, 4, true, false);
        c.edit();
        EXPECT_EQ(g->GetCellType(c.col, c.row), ctCheckBox) << c.what;
        // GetCellType above takes the displayed row, IsChecked the real one, hence the conversion.
        // With row 2 hidden, displayed row 3 is real row 4.
        EXPECT_TRUE(g->IsChecked(c.col, g->RealRowIndex(c.row))) << c.what;
        // Exactly one box, in exactly one cell: nothing lost, nothing left behind.
        int boxes = 0;
        // Runs over the total counts, which include hidden rows and columns, so a box left behind
        // in a hidden cell is found as well.
        for (int col = 0; col < g->TotalColCount(); ++col)
            for (int row = 0; row < g->TotalRowCount(); ++row) boxes += g->IsChecked(col, row) ? 1 : 0;
        EXPECT_EQ(boxes, 1) << c.what;
    }
}

TEST_F(GraphicGrid, AHiddenRowKeepsItsCheckBoxReadableAndWritableByRealRow)
{
    // The fourth argument makes the difference between the two boxes: the one in row 6 is a data
    // check box, which keeps its state as the cell's text.
    g->AddCheckBox(2, 5, true, false);
    g->AddCheckBox(2, 6, false, true);
    g->HideRows(5, 6);
    bool state = false;
    EXPECT_TRUE(g->GetCheckBoxState(2, 5, state));
    EXPECT_TRUE(state);
    // state still holds true from the call before, so the false expected below proves that this
    // call really wrote its result.
    EXPECT_TRUE(g->GetCheckBoxState(2, 6, state));
    EXPECT_FALSE(state);
    EXPECT_TRUE(g->SetCheckBoxState(2, 5, false));
    EXPECT_TRUE(g->SetCheckBoxState(2, 6, true));
    // AllCells reads by real row, so it finds the "Y" in the hidden row 6. Cells reads by
    // displayed row, where 5 now means real row 7, because rows 5 and 6 are hidden.
    EXPECT_EQ(g->AllCells(2, 6), "Y") << "written by real row";
    EXPECT_EQ(g->Cells(2, 5), "") << "the row now shown at 5 is untouched";
    EXPECT_FALSE(g->GetCheckBoxState(2, 7, state)) << "row 7 has no box";
    // Showing the rows again must bring back the states written while they were hidden, both the
    // opposite of what was added.
    g->UnHideRowsAll();
    EXPECT_FALSE(g->IsChecked(2, 5));
    EXPECT_TRUE(g->IsChecked(2, 6));
}

// Uses its own parent in an inner block instead of the fixture, because the grid has to be
// destroyed before the counters are read at the end.
TEST(AdvGridGraphics, CellOperationsAndTheGridFreeEachOwnedGraphicOnceAndNoLentOne)
{
    int freed[5] = {};
    int lentFreed = 0;
    CountingGraphic lent(lentFreed);
    {
        QWidget parent;
        auto* g = new TZurIrovodUdav(&parent);
        g->SetColCount(5);
        g->SetGraphicObjectEx(1, 2, std::make_unique<CountingGraphic>(freed[0]));
        g->SetGraphicObjectEx(1, 3, std::make_unique<CountingGraphic>(freed[1]));
        g->SetGraphicObjectEx(2, 4, std::make_unique<CountingGraphic>(freed[2]));
        g->SetGraphicObjectEx(3, 5, std::make_unique<CountingGraphic>(freed[3]));
        g->SetGraphicObjectEx(4, 6, std::make_unique<CountingGraphic>(freed[4]));
        g->SetGraphicObjectEx(4, 7, &lent);
        g->ClearCell(1, 2);
        EXPECT_EQ(freed[0], 1) << "clearing a cell";
        // Row 3 goes with its graphic, and what lies below moves up by one: (2, 4) to (2, 3), (3,
        // 5) to (3, 4), (4, 6) to (4, 5) and the lent one from (4, 7) to (4, 6).
        g->DeleteRows(3, 1);
        EXPECT_EQ(freed[1], 1) << "deleting its row";
        // Column 2 goes with the graphic now at (2, 3), and the columns after it move left by one.
        g->DeleteCols(2, 1);
        EXPECT_EQ(freed[2], 1) << "deleting its column";
        // Now: the graphic of (3, 5) at (2, 4), that of (4, 6) at (3, 5), the lent one at (3, 6).
        g->HideRow(5);
        // DeleteRows counts displayed rows. Real row 5 is hidden, so displayed row 5 is real row
        // 6, and the graphic in the hidden row must stay.
        g->DeleteRows(5, 1);  // displayed row 5 is the lent graphic's row
        EXPECT_EQ(lentFreed, 0);
        EXPECT_EQ(freed[3], 0);
    }
    // Two graphics were still in the grid when the parent died, one of them in a hidden row. A
    // count of 0 would be a leak and 2 a double delete.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(freed[i], 1) << i;
    EXPECT_EQ(lentFreed, 0);
}

// --- Sizes -------------------------------------------------------------------------------------------------

QByteArray pngOf(int w, int h)
{
    // The image is encoded in memory, so the picture tests get a real PNG of known size without
    // needing a file on disk.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

TEST_F(GraphicGrid, TheRoomAGraphicTakesFollowsItsKindTextAndPlacement)
{
    // The cases pass these objects by address, so they are declared ahead of the table and outlive
    // the loop that uses them.
    TBitmap bmp;
    bmp.SetSize(30, 20);
    TIcon icon;
    icon.SetSize(16, 12);
    DrawnObject sized(33, 44);
    DrawnObject unsized(0, 44);
    TStringList items;
    items.Add("a");
    items.Add("bbbb");
    const QFontMetrics fm = metrics();
    const int th = fm.height();
    // Taken from the grid before the loop: graphics that fill the cell are expected to be as large
    // as the column width and row height.
    const int cw = g->ColWidths(2);
    const int ch = g->RowHeights(3);
    struct Case {
        const char* what;
        QString text;
        std::function<void(TCellGraphic&)> set;
        TPoint size;
    };
    // Each size is the room needed besides the text, axis by axis. The 30 by 20 bitmap takes (30,
    // 20) alone, (0, 0) lying on text, (30, 0) before it and (0, 20) under it. A full-width button
    // ignores its own 50: alone it takes its caption's width plus 4, without a caption or on text
    // the column width.
    const Case cases[] = {
        {"check box", "", [](TCellGraphic& x) { x.SetCheckBox(true, false, true, haLeft, vaTop); }, {15, 15}},
        {"data check box", "Y", [](TCellGraphic& x) { x.SetCheckBox(true, true, true, haLeft, vaTop); }, {15, 15}},
        {"three-state box", "", [](TCellGraphic& x) { x.SetCheckBox(cbGrayed, true, haLeft, vaTop); }, {15, 15}},
        {"radio button", "x", [](TCellGraphic& x) { x.SetRadioButton(true, true, haLeft, vaTop); }, {10, 10}},
        {"bitmap alone", "", [&](TCellGraphic& x) { x.SetBitmap(&bmp, false, haLeft, vaTop); }, {30, 20}},
        {"bitmap on text", "t", [&](TCellGraphic& x) { x.SetBitmap(&bmp, false, haLeft, vaTop); }, {0, 0}},
        {"bitmap before text", "t", [&](TCellGraphic& x) { x.SetBitmap(&bmp, false, haBeforeText, vaTop); }, {30, 0}},
        {"bitmap under text", "t", [&](TCellGraphic& x) { x.SetBitmap(&bmp, false, haRight, vaUnderText); }, {0, 20}},
        {"icon on text", "t", [&](TCellGraphic& x) { x.SetIcon(&icon, haLeft, vaTop); }, {0, 12}},
        {"icon alone", "", [&](TCellGraphic& x) { x.SetIcon(&icon, haLeft, vaTop); }, {16, 12}},
        {"button alone", "", [](TCellGraphic& x) { x.SetButton(50, 18, "Go", haLeft, vaTop); }, {50, 18}},
        {"button beside text", "t", [](TCellGraphic& x) { x.SetButton(50, 18, "Go", haLeft, vaTop); }, {50, 0}},
        {"button centred on text", "t", [](TCellGraphic& x) { x.SetButton(50, 18, "Go", haCenter, vaTop); }, {0, 0}},
        {"button under text", "t", [](TCellGraphic& x) { x.SetButton(50, 18, "Go", haRight, vaUnderText); }, {0, 18}},
        {"full-width button alone", "", [](TCellGraphic& x) { x.SetButton(50, 18, "Go", haFull, vaTop); },
         {fm.horizontalAdvance("Go") + 4, 18}},
        {"full-width button without caption", "", [](TCellGraphic& x) { x.SetButton(50, 18, "", haFull, vaTop); },
         {cw, 18}},
        {"full-width button on text", "t", [](TCellGraphic& x) { x.SetButton(50, 18, "Go", haFull, vaTop); }, {cw, 0}},
        {"full-height check box", "", [](TCellGraphic& x) { x.SetCheckBox(true, false, true, haLeft, vaFull); },
         {15, ch}},
        {"progress pie", "", [](TCellGraphic& x) { x.SetCellType(ctProgressPie); }, {20, 20}},
        {"rating of 5 stars ignores full width", "", [](TCellGraphic& x) {
             x.SetCellType(ctRating);
             x.SetCellAngle(5);
             x.SetCellHAlign(haFull);
         },
         {90, 16}},
        {"radio group side by side", "", [&](TCellGraphic& x) {
             // A radio group carries its string list in the bitmap field. With the flag set the
             // items lie side by side, so their widths add up, 12 more for each item, at a height
             // of one text line.
             x.SetCellType(ctRadio);
             x.SetCellBitmap(TCellBitmapRef(&items));
             x.SetCellBoolean(true);
         },
         {fm.horizontalAdvance("a") + 12 + fm.horizontalAdvance("bbbb") + 12, th}},
        {"radio group stacked", "", [&](TCellGraphic& x) {
             // With the flag left unset the items are stacked: the widest decides the width, and
             // each of the two lines is at least 16 high even if the font is smaller.
             x.SetCellType(ctRadio);
             x.SetCellBitmap(TCellBitmapRef(&items));
         },
         {std::max(12, fm.horizontalAdvance("bbbb") + 12), std::max(16, th) * 2}},
        {"interface object with a size", "", [&](TCellGraphic& x) { x.SetInterfacedCell(&sized); }, {33, 44}},
        {"interface object without a width", "", [&](TCellGraphic& x) { x.SetInterfacedCell(&unsized); }, {cw, ch}},
        {"image list (no image list in the grid)", "", [](TCellGraphic& x) { x.SetImageIdx(2, haLeft, vaTop); },
         {0, 0}},
        {"rotated text", "t", [](TCellGraphic& x) { x.SetAngle(90); }, {0, 0}},
        {"expand glyph", "", [](TCellGraphic& x) { x.SetCellType(ctExpand); }, {0, 0}},
    };
    for (const Case& c : cases) {
        // The text goes in before the size is asked, since most results depend on whether the cell
        // has any. A new graphic for each case keeps settings of the previous one from leaking in.
        g->SetCells(2, 3, c.text);
        c.set(*g->CreateCellGraphic(2, 3));
        EXPECT_EQ(g->GetCellGraphicSize(2, 3), c.size) << c.what;
    }
    g->RemoveCellGraphic(2, 3);
    EXPECT_EQ(g->GetCellGraphicSize(2, 3), (TPoint{0, 0})) << "no graphic";
    g->AddCheckBox(2, 3, false, false);
    // The 15 expected of check boxes above is the default of this setting and not fixed: an
    // existing box follows the new size at once.
    g->ControlLook().SetCheckSize(21);
    EXPECT_EQ(g->GetCellGraphicSize(2, 3), (TPoint{21, 21}));
}

TEST_F(GraphicGrid, ImageCellsTakeTheRoomOfTheGridsImages)
{
    TBitmap img;
    img.SetSize(12, 9);
    g->GridImages().SetSize(12, 9);
    g->GridImages().Add(img);
    struct Case {
        const char* what;
        const char* text;
        std::function<void(TCellGraphic&)> set;
        TPoint size, printed;
    };
    // Screen and print differ when there is text. An image on text takes no room on screen but its
    // height of 9 in print, one before text gains that height too, and a data image on text prints
    // at its full 12 by 9.
    const Case cases[] = {
        {"image alone", "", [](TCellGraphic& x) { x.SetImageIdx(0, haLeft, vaTop); }, {12, 9}, {12, 9}},
        {"image on text", "t", [](TCellGraphic& x) { x.SetImageIdx(0, haLeft, vaTop); }, {0, 0}, {0, 9}},
        {"image before text", "t", [](TCellGraphic& x) { x.SetImageIdx(0, haBeforeText, vaTop); }, {12, 0}, {12, 9}},
        {"image under text", "t", [](TCellGraphic& x) { x.SetImageIdx(0, haLeft, vaUnderText); }, {0, 9}, {0, 9}},
        {"data image on text", "1", [](TCellGraphic& x) { x.SetDataImage(0, haLeft, vaTop); }, {0, 0}, {12, 9}},
        {"three images side by side", "", [](TCellGraphic& x) {
             // The third argument chooses the direction: 0 lays the images side by side, three
             // times 12 giving 36, and 1 stacks them, two times 9 giving 18. The list starts
             // empty, so entries must be added before there is anything to measure.
             x.SetMultiImage(2, 3, 0, haLeft, vaTop, nullptr);
             for (int i = 0; i < 3; ++i) x.CellBitmapAs<TIntList>()->Add(0);
         },
         {36, 9}, {36, 9}},
        {"two images stacked", "", [](TCellGraphic& x) {
             x.SetMultiImage(2, 3, 1, haLeft, vaTop, nullptr);
             for (int i = 0; i < 2; ++i) x.CellBitmapAs<TIntList>()->Add(0);
         },
         {12, 18}, {12, 18}},
    };
    for (const Case& c : cases) {
        g->SetCells(2, 3, c.text);
        c.set(*g->CreateCellGraphic(2, 3));
        EXPECT_EQ(g->GetCellGraphicSize(2, 3), c.size) << c.what;
        EXPECT_EQ(g->CalcCellGraphicPrintSize(2, 3, 100, 100, 1.0), c.printed) << c.what;
    }
    // An emptied image list takes no room again.
    g->GridImages().Clear();
    EXPECT_EQ(g->GetCellGraphicSize(2, 3), (TPoint{0, 0}));
}

TEST_F(GraphicGrid, APictureTakesTheCellLessItsOffsetsAndThePadding)
{
    QByteArray bytes = pngOf(100, 50);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    TPicture picture;
    picture.LoadFromStream(&buf);
    g->SetColWidths(2, 80);
    g->SetRowHeights(3, 40);
    g->SetXYOffset(TPoint{3, 2});
    g->CreateCellGraphic(2, 3)->SetPicture(&picture, false, Stretch, 0, haLeft, vaTop);
    // The offsets of 3 and 2 are taken on both sides, together with one more pixel: 73 by 35. The
    // last argument reduces the height alone, so 5 leaves 73 by 30.
    EXPECT_EQ(g->CalcCellGraphicSize(2, 3, 0), (TPoint{80 - 1 - 6, 40 - 1 - 4}));
    EXPECT_EQ(g->CalcCellGraphicSize(2, 3, 5), (TPoint{80 - 1 - 6, 40 - 1 - 4 - 5}));
    // Offsets at the top and left only are taken once.
    g->SetXYOffsetTopLeftOnly(true);
    // Taken once, the offsets leave 80 - 1 - 3 = 76 by 40 - 1 - 2 - 5 = 32.
    EXPECT_EQ(g->CalcCellGraphicSize(2, 3, 5), (TPoint{80 - 1 - 3, 40 - 1 - 2 - 5}));
    g->SetXYOffsetTopLeftOnly(false);
    // A picture keeps its stretch mode in the angle field. Without stretching it takes its own 100
    // by 50, even though the cell is just 80 by 40.
    g->GetCellGraphic(2, 3)->SetCellAngle(noStretch);
    EXPECT_EQ(g->CalcCellGraphicSize(2, 3, 0), (TPoint{100, 50}));
}

TEST_F(GraphicGrid, ThePrintedRoomOfAGraphic)
{
    TBitmap bmp;
    bmp.SetSize(30, 20);
    QByteArray bytes = pngOf(100, 50);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    TPicture picture;
    picture.LoadFromStream(&buf);
    DrawnObject unsized(0, 44);
    TStringList items;
    items.Add("one");
    items.Add("two");
    items.Add("three");
    const int th = metrics().height();
    g->SetColWidths(2, 70);
    g->SetRowHeights(3, 30);
    struct Case {
        const char* what;
        std::function<void(TCellGraphic&)> set;
        double scale;
        TPoint size;
    };
    // The picture gets the 200 by 100 passed in below divided by the scale, so 2 gives 100 by 50.
    // The object without a width takes the column's 70 but keeps its own height of 44, while on
    // screen it fills the cell. A rating, 90 by 16 on screen, prints with no room.
    const Case cases[] = {
        {"bitmap on text: always its size", [&](TCellGraphic& x) { x.SetBitmap(&bmp, false, haLeft, vaTop); }, 1,
         {30, 20}},
        {"check box", [](TCellGraphic& x) { x.SetCheckBox(true, false, true, haLeft, vaFull); }, 1, {15, 15}},
        {"node", [](TCellGraphic& x) { x.SetCellType(ctNode); }, 1, {20, 20}},
        {"stacked radio group: no minimum height", [&](TCellGraphic& x) {
             x.SetCellType(ctRadio);
             x.SetCellBitmap(TCellBitmapRef(&items));
         },
         1, {metrics().horizontalAdvance("three") + 12, th * 3}},
        {"stretched picture at scale 2",
         [&](TCellGraphic& x) { x.SetPicture(&picture, false, Stretch, 0, haLeft, vaTop); }, 2, {100, 50}},
        {"a scale of 0 counts as 1", [&](TCellGraphic& x) { x.SetPicture(&picture, false, Stretch, 0, haLeft, vaTop); },
         0, {200, 100}},
        {"progress bar: the cell", [](TCellGraphic& x) { x.SetCellType(ctProgress); }, 1, {70, 30}},
        {"button: its packed size", [](TCellGraphic& x) { x.SetButton(44, 16, "Go", haCenter, vaTop); }, 1, {44, 16}},
        {"shape: the row less the offsets", [](TCellGraphic& x) { x.SetCellType(ctShape); }, 1, {26, 26}},
        {"interface object without a width", [&](TCellGraphic& x) { x.SetInterfacedCell(&unsized); }, 1, {70, 44}},
        {"rating", [](TCellGraphic& x) {
             x.SetCellType(ctRating);
             x.SetCellAngle(5);
         },
         1, {0, 0}},
    };
    // Set once for all cases, as creating a graphic keeps the text. That is why the bitmap here
    // lies on text and still prints at 30 by 20, where the screen gives it no room.
    g->SetCells(2, 3, "text");
    for (const Case& c : cases) {
        c.set(*g->CreateCellGraphic(2, 3));
        EXPECT_EQ(g->CalcCellGraphicPrintSize(2, 3, 200, 100, c.scale), c.size) << c.what;
    }
}

TEST_F(GraphicGrid, ImageListsAndTheImageSortKey)
{
    TBitmap bmp;
    TIcon icon;
    g->CreateCellGraphic(1, 1)->SetMultiImage(1, 1, 0, haLeft, vaTop, nullptr);
    g->CreateCellGraphic(1, 2)->SetImageIdx(5, haLeft, vaTop);
    g->CreateCellGraphic(1, 3)->SetBitmap(&bmp, false, haLeft, vaTop);
    g->CreateCellGraphic(1, 4)->SetIcon(&icon, haLeft, vaTop);
    g->AddCheckBox(1, 5, true, false);
    ASSERT_NE(g->GetCellImages(1, 1), nullptr);
    // The returned list is the graphic's own, so an entry added through it is there at the next
    // call. Other kinds and empty cells answer null, which callers must check for.
    g->GetCellImages(1, 1)->Add(3);
    EXPECT_EQ(g->GetCellImages(1, 1)->Count(), 1);
    EXPECT_EQ(g->GetCellImages(1, 2), nullptr);
    EXPECT_EQ(g->GetCellImages(1, 9), nullptr);
    // The key is the index for an image cell and the object's address for a bitmap or icon. Cells
    // sharing one bitmap thus get equal keys, and -1 covers all the rest here, cells outside the
    // grid included.
    EXPECT_EQ(g->GetImageSortKey(1, 2), 5);
    EXPECT_EQ(g->GetImageSortKey(1, 3), reinterpret_cast<std::intptr_t>(&bmp));
    EXPECT_EQ(g->GetImageSortKey(1, 4), reinterpret_cast<std::intptr_t>(&icon));
    EXPECT_EQ(g->GetImageSortKey(1, 5), -1);
    EXPECT_EQ(g->GetImageSortKey(1, 9), -1);
    EXPECT_EQ(g->GetImageSortKey(-1, 9), -1);
}

TEST_F(GraphicGrid, TheControlLookOfCheckBoxesAndRadioButtons)
{
    EXPECT_EQ(g->ControlLook().CheckSize(), 15);
    EXPECT_EQ(g->ControlLook().RadioSize(), 10);
    EXPECT_FALSE(g->ControlLook().CheckAlwaysActive());
    EXPECT_FALSE(g->ControlLook().RadioAlwaysActive());
    // Qt ignores update() on a hidden widget, so the grid is shown before repaint requests are
    // compared. Showing may cause some itself, hence the counts are compared with a start value
    // and not with 0.
    parent.show();
    const int before = g->RepaintRequests();
    g->ControlLook().SetCheckSize(18);
    EXPECT_GT(g->RepaintRequests(), before) << "a size change repaints";
    const int after = g->RepaintRequests();
    g->ControlLook().SetRadioSize(10);
    EXPECT_EQ(g->RepaintRequests(), after) << "the same size is no change";
    g->ControlLook().SetRadioSize(12);
    EXPECT_GT(g->RepaintRequests(), after);
}

}  // namespace
