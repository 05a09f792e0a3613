// The cell graphics family: every member added, read back, changed and removed on a table of cases, in a
// plain cell, in a hidden column and in a merged range, with the room each graphic takes for layout, and the
// members that do more than store their values.
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_scrollcontrol.h"

#include "GraphicTestSupport.h"

#include <gtest/gtest.h>

#include "common/TestSupport.h"

#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// The members are public because the callbacks in the Member table are free lambdas that get the
// fixture by reference and lend its objects to the grid.
class ApiGrid : public testing::Test {
public:
    void SetUp() override
    {
        parent.resize(700, 400);
        g = new RecordingGrid(&parent);
        g->SetColCount(6);
        g->SetRowCount(10);
        // A set value, so that the height answered for a cell without an expand graphic can be
        // compared with 24 below.
        g->SetDefaultRowHeight(24);
        TBitmap img;
        img.SetSize(16, 16);
        // Four images make indices 0 to 3 valid. The table uses up to 3, and with an empty list
        // the image members would add nothing.
        for (int i = 0; i < 4; ++i) g->GridImages().Add(img);
        // The bitmap and icon need a size for their cells to take room. The picture and file
        // picture stay empty, which is why the table says that theirs take none.
        bmp.SetSize(12, 10);
        icon.SetSize(16, 16);
    }
    QWidget parent;
    RecordingGrid* g = nullptr;  // owned by parent
    TBitmap bmp;
    TIcon icon;
    TPicture picture;
    TFilePicture filePicture;
    TObject interfaced;
};

// One member family: how it adds, whether its query sees the graphic, how it is taken out.
struct Member {
    const char* name;
    TCellType kind;
    // The callbacks take the fixture and not the grid, so that they find the objects to lend.
    // Column and row are real indices, which lets the same entry work on a hidden column.
    std::function<void(ApiGrid&, int, int)> add;
    std::function<bool(ApiGrid&, int, int)> readBack;
    std::function<void(ApiGrid&, int, int)> remove;
    bool takesRoom;  // GetCellGraphicSize is not (0, 0) for the cell (shapes and data images fit the cell)
};

// The order matters: the screen test draws entry i in row i + 1 and fills the image lists in row
// 17, where the multi image entry lands. An entry added before that one shifts the row number used
// there.
std::vector<Member> members()
{
    return {
        {"expand", ctExpand, [](ApiGrid& t, int c, int r) { t.g->AddExpand(c, r, 60); },
         [](ApiGrid& t, int c, int r) { return t.g->HasExpand(c, r) && t.g->GetExpandHeight(c, r, true) == 60; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveExpand(c, r); }, false},
        {"interfaced", ctInterface, [](ApiGrid& t, int c, int r) { t.g->AddInterfacedCell(c, r, &t.interfaced); },
         [](ApiGrid& t, int c, int r) { return t.g->GetInterfacedCell(c, r) == &t.interfaced; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveInterfacedCell(c, r); }, false},
        {"bitmap", ctBitmap, [](ApiGrid& t, int c, int r) { t.g->AddBitmap(c, r, &t.bmp, false, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->HasBitmap(c, r) && t.g->GetBitmap(c, r) == &t.bmp; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveBitmap(c, r); }, true},
        {"picture", ctPicture,
         [](ApiGrid& t, int c, int r) { t.g->AddPicture(c, r, &t.picture, false, noStretch, 2, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->HasPicture(c, r) && t.g->GetPicture(c, r) == &t.picture; },
         [](ApiGrid& t, int c, int r) { t.g->RemovePicture(c, r); }, false},
        {"file picture", ctFilePicture,
         [](ApiGrid& t, int c, int r) { t.g->AddFilePicture(c, r, &t.filePicture, false, noStretch, 0, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->GetFilePicture(c, r) == &t.filePicture; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveFilePicture(c, r); }, false},
        {"icon", ctIcon, [](ApiGrid& t, int c, int r) { t.g->AddIcon(c, r, &t.icon, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->GetCellGraphic(c, r)->CellIconObject() == &t.icon; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveIcon(c, r); }, true},
        {"progress pie", ctProgressPie, [](ApiGrid& t, int c, int r) { t.g->AddProgressPie(c, r, clRed, 30); },
         [](ApiGrid& t, int c, int r) { return t.g->GetCellGraphic(c, r)->CellAngle() == 30; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveProgressPie(c, r); }, true},
        {"styled progress", ctXPProgress, [](ApiGrid& t, int c, int r) { t.g->AddAdvProgress(c, r, 5, 50); },
         [](ApiGrid& t, int c, int r) {
             // The position and the maximum of a styled progress are kept in the two error fields,
             // here 5 and 50.
             const TCellGraphic* x = t.g->GetCellGraphic(c, r);
             return x->CellErrFrom() == 5 && x->CellErrLen() == 50;
         },
         [](ApiGrid& t, int c, int r) { t.g->RemoveAdvProgress(c, r); }, false},
        {"progress", ctProgress, [](ApiGrid& t, int c, int r) { t.g->AddProgress(c, r, clBlue, clWhite); },
         [](ApiGrid& t, int c, int r) { return t.g->HasProgress(c, r); },
         [](ApiGrid& t, int c, int r) { t.g->RemoveProgress(c, r); }, false},
        {"range indicator", ctRangeIndicator,
         [](ApiGrid& t, int c, int r) { t.g->AddRangeIndicator(c, r, 10, clRed, clGreen, true); },
         [](ApiGrid& t, int c, int r) { return t.g->GetCellGraphic(c, r)->CellIndex() == 10; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveRangeIndicator(c, r); }, false},
        {"comment", ctComment, [](ApiGrid& t, int c, int r) { t.g->AddComment(c, r, "note"); },
         [](ApiGrid& t, int c, int r) {
             QString s;
             return t.g->IsComment(c, r, s) && s == "note" && t.g->GetComment(c, r) == "note";
         },
         [](ApiGrid& t, int c, int r) { t.g->RemoveComment(c, r); }, false},
        {"shape", ctShape,
         [](ApiGrid& t, int c, int r) { t.g->AddShape(c, r, csStar, clYellow, clBlack, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->GetShapeColor(c, r) == clYellow; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveShape(c, r); }, false},
        {"rating", ctRating, [](ApiGrid& t, int c, int r) { t.g->AddRating(c, r, 5, clYellow, clGray); },
         [](ApiGrid& t, int c, int r) { return t.g->HasRating(c, r); },
         [](ApiGrid& t, int c, int r) { t.g->RemoveRating(c, r); }, true},
        {"button", ctButton, [](ApiGrid& t, int c, int r) { t.g->AddButton(c, r, 40, 18, "Go", haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->HasButton(c, r) && t.g->GetCellGraphic(c, r)->CellText() == "Go"; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveButton(c, r); }, true},
        {"bit button", ctBitButton,
         [](ApiGrid& t, int c, int r) { t.g->AddBitButton(c, r, 40, 18, "Go", &t.bmp, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->HasButton(c, r); },
         [](ApiGrid& t, int c, int r) { t.g->RemoveBitButton(c, r); }, true},
        {"data image", ctDataImage, [](ApiGrid& t, int c, int r) { t.g->AddDataImage(c, r, 2, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->HasDataImage(c, r); },
         [](ApiGrid& t, int c, int r) { t.g->RemoveDataImage(c, r); }, false},
        {"multi image", ctImages, [](ApiGrid& t, int c, int r) { t.g->AddMultiImage(c, r, 0, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) { return t.g->GetCellImages(c, r) != nullptr; },
         [](ApiGrid& t, int c, int r) { t.g->RemoveMultiImage(c, r); }, true},
        {"image index", ctImageList, [](ApiGrid& t, int c, int r) { t.g->AddImageIdx(c, r, 3, haLeft, vaTop); },
         [](ApiGrid& t, int c, int r) {
             // Starts at -1 so that the comparison with 3 holds just when the call has written the
             // index.
             int i = -1;
             return t.g->GetImageIdx(c, r, i) && i == 3;
         },
         [](ApiGrid& t, int c, int r) { t.g->RemoveImageIdx(c, r); }, true},
        {"rotated", ctRotated, [](ApiGrid& t, int c, int r) { t.g->AddRotated(c, r, 450, "turned"); },
         [](ApiGrid& t, int c, int r) {
             // The angle is reduced to a full turn when stored: 450 - 360 = 90. AddRotated also
             // writes the cell's text, which is checked along with it.
             int a = -1;
             return t.g->IsRotated(c, r, a) && a == 90 && t.g->Cells(c, r) == "turned";
         },
         [](ApiGrid& t, int c, int r) { t.g->RemoveRotated(c, r); }, false},
    };
}

}  // namespace

TEST_F(ApiGrid, EveryMemberAddsReadsBackAndRemovesItsGraphicInPlainHiddenAndMergedCells)
{
    // The range covers columns 3 and 4 and rows 5 and 6, with (3, 5) as its base, so it stays
    // clear of the other two cells tested.
    g->MergeCells(3, 5, 2, 2);
    g->HideColumn(5);
    for (const Member& m : members()) {
        // Plain cell, a cell of a hidden column (real column 5), the base of a merged range.
        for (const CellAt at : {CellAt{2, 2}, CellAt{5, 3}, CellAt{3, 5}}) {
            SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(at.col) + "," + std::to_string(at.row));
            // Some members write text, such as "turned" for the rotated one, and text changes the
            // room a graphic takes. Clearing it gives each member the same start.
            g->SetCells(at.col, at.row, "");
            m.add(*this, at.col, at.row);
            // Stops the test on a wrong kind, because several of the readBack callbacks use the
            // cell's graphic without checking it for null.
            ASSERT_EQ(g->GetCellType(at.col, at.row), m.kind);
            EXPECT_TRUE(m.readBack(*this, at.col, at.row));
            // Compares two truth values, so a graphic that takes room unexpectedly fails just as
            // one that takes none.
            EXPECT_EQ(g->GetCellGraphicSize(at.col, at.row) != (TPoint{0, 0}), m.takesRoom);
            // Another kind's remove leaves it alone; its own takes it out.
            if (m.kind != ctComment) g->RemoveComment(at.col, at.row);
            else g->RemoveShape(at.col, at.row);
            // The comment entry is tried with RemoveShape and the others with RemoveComment, so
            // the call before this line was a foreign one for each kind.
            EXPECT_EQ(g->GetCellType(at.col, at.row), m.kind);
            m.remove(*this, at.col, at.row);
            EXPECT_EQ(g->GetCellType(at.col, at.row), ctEmpty);
            EXPECT_EQ(g->GetCellGraphic(at.col, at.row), nullptr);
        }
    }
}

TEST_F(ApiGrid, TheBaseCellQueriesAnswerForEveryCellOfAMergedRange)
{
    g->MergeCells(1, 1, 2, 2);
    g->AddProgress(1, 1, clBlue, clWhite);
    // The covered cell (2, 2) has no graphic of its own. The query goes to the base cell (1, 1)
    // first, as do the others below.
    EXPECT_TRUE(g->HasProgress(2, 2));
    // One match in the list of kinds is enough, so the progress bar counts although no rating is
    // there.
    EXPECT_TRUE(g->HasGraphicOfKind(2, 1, {ctProgress, ctRating}));
    EXPECT_FALSE(g->HasGraphicOfKind(2, 1, {ctRating}));
    // A cell holds one graphic, so the rating takes the place of the progress bar, and the expand
    // graphic below replaces the rating in turn.
    g->AddRating(1, 1, 5, clYellow, clGray);
    EXPECT_TRUE(g->HasRating(2, 2));
    g->AddExpand(1, 1, 80);
    EXPECT_TRUE(g->HasExpand(2, 2));
    EXPECT_EQ(g->GetExpandHeight(2, 2, true), 80);
    EXPECT_FALSE(g->HasGraphicOfKind(-1, 1, {ctExpand}));
    EXPECT_FALSE(g->HasGraphicOfKind(1, 99, {ctExpand}));
}

TEST_F(ApiGrid, CreateMembersMakeTheObjectTheGraphicOwnsAndHandItBack)
{
    int freed = 0;
    // The returned object belongs to the graphic, which CellCreated records. Callers may fill it
    // but must not delete it, and should not use it once the graphic is removed.
    TBitmap* b = g->CreateBitmap(1, 1, true, haLeft, vaTop);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g->GetBitmap(1, 1), b);
    EXPECT_TRUE(g->GetCellGraphic(1, 1)->CellCreated());
    TPicture* p = g->CreatePicture(1, 2, false, Stretch, 0, haLeft, vaTop);
    EXPECT_EQ(g->GetPicture(1, 2), p);
    TFilePicture* f = g->CreateFilePicture(1, 3, false, noStretch, 0, haLeft, vaTop);
    EXPECT_EQ(g->GetFilePicture(1, 3), f);
    TIcon* i = g->CreateIcon(1, 4, haLeft, vaTop);
    EXPECT_EQ(g->GetCellGraphic(1, 4)->CellIconObject(), i);
    // What comes back is the button's glyph, kept in the bitmap field, and not the button graphic
    // itself.
    TBitmap* glyph = g->CreateBitButton(1, 5, 30, 18, "x", haLeft, vaTop);
    EXPECT_EQ(g->GetCellGraphic(1, 5)->CellBitmapAs<TBitmap>(), glyph);
    // A lent object stays its owner's when the graphic goes.
    auto lent = std::make_unique<CountingBitmap>(freed);
    // The bitmap is passed by raw pointer and stays with the unique_ptr. The count is read while
    // that pointer is alive, so a 1 could come only from the grid.
    g->AddBitmap(2, 2, lent.get(), false, haLeft, vaTop);
    g->RemoveBitmap(2, 2);
    EXPECT_EQ(freed, 0);
    // Outside the grid nothing is made.
    EXPECT_EQ(g->CreateBitmap(99, 1, false, haLeft, vaTop), nullptr);
    EXPECT_EQ(g->CreateIcon(1, -1, haLeft, vaTop), nullptr);
}

TEST_F(ApiGrid, EdgeCasesOfTheMembersThatDoMoreThanStore)
{
    // GetExpandHeight without a graphic is the default row height; ToggleExpand flips.
    EXPECT_EQ(g->GetExpandHeight(1, 1, true), 24);
    g->AddExpand(1, 1, 70);
    EXPECT_FALSE(g->GetExpandState(1, 1));
    // ToggleExpand returns the state after the flip. A new expand graphic starts at false, so the
    // first call gives true and the second false.
    EXPECT_TRUE(g->ToggleExpand(1, 1));
    EXPECT_FALSE(g->ToggleExpand(1, 1));
    // With false as the last argument the answer is the row's present height, not the 70 stored in
    // the graphic.
    EXPECT_EQ(g->GetExpandHeight(1, 1, false), g->RowHeights(1));

    // A marker on an empty cell comes and goes with its graphic; on a bitmap cell the bitmap stays.
    g->AddMarker(2, 2, 1, 3);
    int pos = -1, len = -1;
    g->GetMarker(2, 2, pos, len);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(len, 3);
    g->RemoveMarker(2, 2);
    // The marker needed a graphic to live in, and one was made for it in the empty cell. It must
    // not stay behind as an empty shell.
    EXPECT_EQ(g->GetCellGraphic(2, 2), nullptr);
    g->AddBitmap(2, 3, &bmp, false, haLeft, vaTop);
    g->AddMarker(2, 3, 2, 2);
    g->RemoveMarker(2, 3);
    EXPECT_TRUE(g->HasBitmap(2, 3));
    // pos and len still hold 1 and 3 from the first marker, so a sum of 0 shows that the call
    // resets both for a cell without one.
    g->GetMarker(2, 3, pos, len);
    EXPECT_EQ(pos + len, 0);

    // Shape colour: none for a cell without shape; SetShapeColor changes only shapes.
    EXPECT_EQ(g->GetShapeColor(2, 3), clNone);
    g->AddShape(3, 3, csCircle, clRed, clBlack, haLeft, vaTop);
    g->SetShapeColor(3, 3, clLime);
    EXPECT_EQ(g->GetShapeColor(3, 3), clLime);
    // The cell holds a bitmap, so the colour is ignored. The check below makes sure that the
    // bitmap was not replaced by a shape either.
    g->SetShapeColor(2, 3, clLime);
    EXPECT_TRUE(g->HasBitmap(2, 3));

    // The data image: stored with its index; the text chooses the image; an empty cell gets the index as its
    // text.
    g->SetCells(4, 1, "3");
    g->AddDataImage(4, 1, 1, haLeft, vaTop);
    // The cell had text, so it keeps "3" although the graphic was added with index 1. The two
    // values are independent once both exist.
    EXPECT_EQ(g->Cells(4, 1), "3");
    EXPECT_EQ(g->GetCellGraphic(4, 1)->CellIndex(), 1);
    g->AddDataImage(4, 2, 2, haLeft, vaTop);
    EXPECT_EQ(g->Cells(4, 2), "2");
    EXPECT_EQ(g->GetCellGraphic(4, 2)->CellIndex(), 2);
    g->RemoveDataImage(4, 2);
    // Removing a data image clears the text too, so the index written into an empty cell does not
    // linger as a stray "2".
    EXPECT_EQ(g->Cells(4, 2), "");

    // RemoveButton takes a bit button too; SetRotated turns a check box into rotated text.
    g->AddBitButton(1, 6, 30, 18, "b", &bmp, haLeft, vaTop);
    g->RemoveButton(1, 6);
    EXPECT_EQ(g->GetCellGraphic(1, 6), nullptr);
    g->AddCheckBox(1, 7, true, false);
    // The angle is brought into the range of one turn for negative values as well: -90 + 360 =
    // 270.
    g->SetRotated(1, 7, -90);
    int angle = 0;
    EXPECT_TRUE(g->IsRotated(1, 7, angle));
    EXPECT_EQ(angle, 270);

    // Comments: SetComment adds to an empty cell, replaces a comment, leaves other graphics alone.
    g->SetComment(5, 1, "first");
    g->SetComment(5, 1, "second");
    EXPECT_EQ(g->GetComment(5, 1), "second");
    // Cell (2, 3) holds the bitmap from above. SetComment neither replaces it nor stores the text,
    // so the comment reads back empty.
    g->SetComment(2, 3, "not here");
    EXPECT_EQ(g->GetComment(2, 3), "");
    EXPECT_TRUE(g->HasBitmap(2, 3));
    g->AddColorComment(5, 2, "red", clRed);
    // A coloured comment keeps its colour in the index field. The casts lead back through an
    // unsigned 32-bit value so that it can be compared as a TColor.
    EXPECT_EQ(static_cast<TColor>(static_cast<std::uint32_t>(g->GetCellGraphic(5, 2)->CellIndex())), clRed);
    g->RemoveAllComments();
    EXPECT_EQ(g->GetComment(5, 1), "");
    EXPECT_EQ(g->GetCellGraphic(5, 2), nullptr);

    // Button caption by displayed column; the progress pie's value changes with a repaint.
    g->HideColumn(0);
    g->AddButton(2, 8, 40, 18, "old", haLeft, vaTop);
    // Column 0 is hidden, so the button added at real column 2 is displayed column 1. Adding takes
    // the real column, while the caption is read and written by the displayed one.
    g->SetButtonText(1, 8, "new");
    EXPECT_EQ(g->GetButtonText(1, 8), "new");
    EXPECT_EQ(g->GetButtonText(0, 9), "");
    g->AddProgressPie(3, 9, clRed, 10);
    // Adding the pie asked for repaints already. Without this clear the last check would pass even
    // if SetProgressPie caused none.
    g->repaints.clear();
    g->SetProgressPie(3, 9, 75);
    EXPECT_EQ(g->GetCellGraphic(3, 9)->CellAngle(), 75);
    EXPECT_FALSE(g->repaints.empty());
}

// ToggleExpand flips the base cell's graphic of any kind (real column); PushButton and GetCellButtonRect take
// a displayed column and act on the graphic of its real column; PushButton leaves a node alone.
TEST_F(ApiGrid, ExpandToggleButtonPushAndButtonRectTakeTheirColumnsAndKindsAsTheyShould)
{
    // The grid gets a fixed size so that the cells whose rectangles are compared below lie within
    // its visible part.
    g->SetBounds(0, 0, 640, 380);
    g->AddBitmap(1, 1, &bmp, false, haLeft, vaTop);
    g->MergeCells(1, 1, 2, 1);
    EXPECT_TRUE(g->ToggleExpand(2, 1)) << "the covered cell flips its base cell's graphic";
    // Asked on the base cell this time. The answer false proves that the call before flipped the
    // same graphic, not one of the covered cell.
    EXPECT_FALSE(g->ToggleExpand(1, 1));
    EXPECT_FALSE(g->ToggleExpand(4, 4)) << "no graphic";
    EXPECT_FALSE(g->ToggleExpand(-1, 4));

    g->HideColumn(0);  // real 3 is displayed 2
    g->AddButton(3, 4, 40, 18, "b", haLeft, vaTop);
    g->PushButton(2, 4, true);
    EXPECT_TRUE(g->GetCellGraphic(3, 4)->CellBoolean()) << "by displayed column";
    g->AddShape(4, 4, csCircle, clRed, clBlack, haLeft, vaTop);
    // The shape sits at real column 4, which is displayed column 3. Its flag is set like a
    // button's, since PushButton does not check for a button kind.
    g->PushButton(3, 4, true);
    EXPECT_TRUE(g->GetCellGraphic(4, 4)->CellBoolean()) << "whatever the kind";
    TCellGraphic* node = g->CreateCellGraphic(5, 4);
    node->SetCellType(ctNode);
    node->SetCellBoolean(true);
    // The node is at displayed column 4. Its flag was set to true first, so a push with false
    // would show if it got through.
    g->PushButton(4, 4, false);
    EXPECT_TRUE(node->CellBoolean()) << "a node keeps its flag";

    // Before any paint the button sits at its cell's top-left corner, as large as it was added.
    const TRect R = g->CellRect(2, 4);
    // Without this guard a cell scrolled out of view could give an empty rectangle, and the
    // comparisons below would say little.
    ASSERT_GT(R.Right, R.Left) << "the cell is in view";
    EXPECT_EQ(g->GetCellButtonRect(2, 4), (TRect{R.Left, R.Top, R.Left + 40, R.Top + 18}));
    // The painter's offset, low 16 bits X and high 16 bits Y.
    g->GetCellGraphic(3, 4)->SetCellValue(3 | (5 << 16));
    EXPECT_EQ(g->GetCellButtonRect(2, 4), (TRect{R.Left + 3, R.Top + 5, R.Left + 43, R.Top + 23}));
    // Full width and height stretch it over the cell.
    g->AddButton(1, 6, 20, 10, "f", haFull, vaFull);
    EXPECT_EQ(g->GetCellButtonRect(0, 6), g->CellRect(0, 6));
    // Each axis stretches for itself: the width fills the cell, while the height stays at the 10
    // that the button was added with.
    g->AddButton(1, 7, 20, 10, "h", haFull, vaTop);
    const TRect H = g->CellRect(0, 7);
    EXPECT_EQ(g->GetCellButtonRect(0, 7), (TRect{H.Left, H.Top, H.Right, H.Top + 10}));
    EXPECT_EQ(g->GetCellButtonRect(4, 8), TRect{}) << "no graphic";
}

// The sort glyph's row: the shown sort row (for a merged cell its last row) of a grid with more than one
// scrollable row.
TEST_F(ApiGrid, ShowsSortGlyphAnswersForTheShownSortRow)
{
    g->SetFixedRows(2);
    // Both fixed rows, 0 and 1, could carry the glyph. Choosing row 1 lets row 0 serve as the
    // counterexample, and the glyph still needs the show setting below.
    g->SortSettings().SetRow(1);
    EXPECT_FALSE(g->ShowsSortGlyph(2, 1)) << "not shown";
    g->SortSettings().SetShow(true);
    EXPECT_TRUE(g->ShowsSortGlyph(2, 1));
    EXPECT_FALSE(g->ShowsSortGlyph(2, 0));
    g->MergeCells(3, 0, 1, 2);
    // Cell (3, 0) is merged over rows 0 and 1, and row 1 is the sort row. The unmerged cell (2, 0)
    // in the same row answers false.
    EXPECT_TRUE(g->ShowsSortGlyph(3, 0)) << "a merged cell answers for its last row";
    // Three rows less two fixed ones leave a single scrollable row, with nothing to sort.
    g->SetRowCount(3);
    EXPECT_FALSE(g->ShowsSortGlyph(2, 1)) << "one scrollable row";
}

// The thin scroll controls are made once; an existing one stays.
TEST_F(ApiGrid, CreateScrollControlsMakesEachControlOnce)
{
    g->CreateScrollControls();
    // Collects the controls from the grid's Qt children, which keep the order in which they were
    // added, so two results can be compared element by element.
    const auto controls = [this] {
        std::vector<TScrollControl*> found;
        for (QObject* o : g->children())
            if (auto* c = dynamic_cast<TScrollControl*>(o)) found.push_back(c);
        return found;
    };
    ASSERT_EQ(controls().size(), 2u);
    const std::vector<TScrollControl*> first = controls();
    g->CreateScrollControls();
    // Comparing the pointers catches both a third control and an old one that was replaced by a
    // new one.
    EXPECT_EQ(controls(), first);
    EXPECT_TRUE(g->HasScrollControls());
}

TEST_F(ApiGrid, ProgressBarsKeepTheirColoursRangeAndFormatAndFollowAutoNumAlign)
{
    g->SetAutoNumAlign(true);
    // The bar colour lands in the bitmap colour field, the third colour in the icon colour field,
    // and the range 10 to 90 in the two error fields.
    g->AddProgressFormatted(2, 2, clBlue, clWhite, clSilver, clBlack, "%.0f%%", 10, 90);
    const TCellGraphic* p = g->GetCellGraphic(2, 2);
    EXPECT_EQ(p->CellBitmapColor(), clBlue);
    EXPECT_EQ(p->CellIconColor(), clSilver);
    EXPECT_EQ(p->CellErrFrom(), 10);
    EXPECT_EQ(p->CellErrLen(), 90);
    EXPECT_EQ(p->CellText(), "%.0f%%");
    EXPECT_TRUE(p->CellBoolean());
    // The alignment was not set by the test: adding the progress bar with automatic number
    // alignment on is what turned the cell to the right.
    EXPECT_EQ(g->Alignments(2, 2), taRightJustify);
    g->AddProgress(2, 3, clBlue, clWhite);
    // The flag tells a formatted bar from a plain one. A plain bar also gets 100 as its upper
    // limit without being told.
    EXPECT_FALSE(g->GetCellGraphic(2, 3)->CellBoolean());
    EXPECT_EQ(g->GetCellGraphic(2, 3)->CellErrLen(), 100);
}

TEST_F(ApiGrid, ImageMembersDoNothingWithoutImagesAndNoMemberRaisesOutsideTheGrid)
{
    g->GridImages().Clear();
    g->AddImageIdx(1, 1, 0, haLeft, vaTop);
    g->AddDataImage(1, 2, 0, haLeft, vaTop);
    g->AddMultiImage(1, 3, 0, haLeft, vaTop);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g->GetCellGraphic(1, r), nullptr) << r;
    // With no images the data image does not write its index into the empty cell either, so the
    // call leaves no trace at all.
    EXPECT_EQ(g->Cells(1, 2), "");
    for (const Member& m : members()) {
        SCOPED_TRACE(m.name);
        // Unlike CreateCellGraphic, which raises for cells outside, the Add and Remove members
        // have to pass quietly over a bad column, a bad row or both.
        EXPECT_NO_THROW(m.add(*this, -1, 2));
        EXPECT_NO_THROW(m.add(*this, 2, 1000));
        EXPECT_NO_THROW(m.remove(*this, 99, 99));
    }
    EXPECT_EQ(g->GetComment(-1, -1), "");
    EXPECT_EQ(g->GetShapeColor(99, 0), clNone);
}

TEST_F(ApiGrid, ScreenOfEveryCellGraphic)
{
    // Large enough to show everything without scrolling: the 20 rows need 22 + 19 * 34 = 668
    // pixels of the 760, and the columns 520 of the 640.
    parent.resize(640, 760);
    g->SetBounds(0, 0, 640, 760);
    g->SetColCount(3);
    g->SetColWidths(0, 120);
    g->SetColWidths(1, 200);
    g->SetColWidths(2, 200);
    const std::vector<Member> all = members();
    g->SetRowCount(static_cast<int>(all.size()) + 1);
    for (int r = 0; r < g->RowCount(); ++r) g->SetRowHeights(r, r == 0 ? 22 : 34);
    bmp.Canvas().Brush().SetColor(clRed);
    bmp.Canvas().FillRect(TRect{0, 0, 12, 10});
    icon.Canvas().Brush().SetColor(clGreen);
    icon.Canvas().FillRect(TRect{2, 2, 14, 14});
    // The images made by SetUp have no colours drawn on them. They are exchanged for four filled
    // ones before any graphic is added, so the indices used by the table stay valid.
    g->GridImages().Clear();
    for (const TColor c : {clBlue, clFuchsia, clTeal, clOlive}) {
        TBitmap img;
        img.SetSize(16, 16);
        img.Canvas().Brush().SetColor(c);
        img.Canvas().FillRect(TRect{0, 0, 16, 16});
        g->GridImages().Add(img);
    }
    g->SetCells(0, 0, "kind");
    g->SetCells(1, 0, "graphic");
    g->SetCells(2, 0, "with text");
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const int r = i + 1;
        const Member& m = all[static_cast<std::size_t>(i)];
        g->SetCells(0, r, m.name);
        // Column 1 shows the graphic in a cell that starts empty and column 2 the same graphic
        // with text. Only the first is measured below, so the text "42" cannot count as ink.
        g->SetCells(1, r, "");
        m.add(*this, 1, r);
        g->SetCells(2, r, "42");
        m.add(*this, 2, r);
    }
    for (int c : {1, 2}) {
        // Row 17 holds the multi image, the seventeenth entry of members(). Its list starts empty,
        // so without these two entries there would be nothing to draw.
        g->GetCellImages(c, 17)->Add(0);
        g->GetCellImages(c, 17)->Add(2);
    }
    g->AddMarker(0, 3, 0, 3);
    parent.show();
    // Rendering waits until the window is really on screen, so that layout and painting are done
    // when the picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QString path = testsupport::RenderToPng(&parent, "grid_every_cell_graphic");
    const QImage img(path);
    ASSERT_FALSE(img.isNull());
    // The graphic column of every row that draws by itself differs from a blank cell.
    const auto inked = [&](int c, int r) {
        // The rectangle is in grid coordinates and the image shows the parent. They agree because
        // the grid was placed at (0, 0) of the parent.
        const TRect R = g->CellRect(c, r);
        // The background is sampled near the cell's bottom-right corner, so a graphic that covers
        // that spot is counted by the pixels that differ from it.
        const QRgb bg = img.pixel(R.Right - 3, R.Bottom - 3);
        int n = 0;
        // Leaves out a rim of 2 pixels so that grid lines are not counted as part of the graphic.
        for (int y = R.Top + 2; y < R.Bottom - 2; ++y)
            for (int x = R.Left + 2; x < R.Right - 2; ++x) n += img.pixel(x, y) != bg;
        return n;
    };
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const std::string n = all[static_cast<std::size_t>(i)].name;
        if (n == "interfaced" || n == "picture" || n == "file picture") continue;  // nothing to draw
        // Asks for at least 6 differing pixels, so a few stray ones do not pass for a drawn
        // graphic.
        EXPECT_GT(inked(1, i + 1), 5) << n;
    }
}
