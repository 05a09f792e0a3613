// The base grid: cell texts through merged ranges and display hooks, cell properties, merging and splitting,
// row and column edits that keep ranges and properties in step, and the errors for bad indexes.
#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/BaseGrid.h"
#include "common/RepaintSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A grid that opens the protected state and records the steps it calls.
class TestGrid : public TBaseGrid {
public:
    using TBaseGrid::FHideLastRow;
    using TBaseGrid::FNormalRowCount;
    // Cell positions in the order of the calls, as (column, row). Tests compare whole vectors, so
    // a missing, doubled or reordered repaint fails as well as a wrong cell.
    std::vector<QPoint> repainted;
    std::vector<QPoint> textChanged;
    int lastRowUpdates = 0;
    bool customDefaults = false;

    // This and the next two overrides only record and do not call the base class. A test on this
    // class therefore sees that a step was requested, not what the base would have done with it.
    void RepaintCell(int c, int r) override { repainted.emplace_back(c, r); }
    void CellTextChanged(int ACol, int ARow) override { textChanged.emplace_back(ACol, ARow); }
    void UpdateLastRow() override { ++lastRowUpdates; }
    // The base class fills in the grid's own defaults first, and the replacements below then
    // overwrite them. MirrorColorTo is left as the base set it.
    void GetDefaultCellProperties(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                                  TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign, TVAlignment& VAlign,
                                  bool& WordWrap, TCellGradientDirection& GradientDirection) override
    {
        TBaseGrid::GetDefaultCellProperties(ACol, ARow, AFont, ABrush, ColorTo, MirrorColor, MirrorColorTo, HAlign,
                                            VAlign, WordWrap, GradientDirection);
        // With the flag off, the properties keep the plain grid defaults, which is what tests that
        // do not ask for custom values rely on.
        if (!customDefaults) return;
        AFont->SetName("Courier New");
        AFont->SetSize(12);
        AFont->SetStyle(TFontStyles{fsBold});
        AFont->SetColor(clRed);
        ABrush->SetColor(clYellow);
        ColorTo = 0x123456;
        MirrorColor = clGreen;
        HAlign = taCenter;
        VAlign = vtaBottom;
        WordWrap = false;
        GradientDirection = GradientHorizontal;
    }
};

// A cell graphic (or any cell object) that reports its destruction.
class Probe : public TCellObject {
public:
    // The flag belongs to the test and is written from the destructor, so it must outlive the
    // probe. Tests declare the flags before the grid, because locals are destroyed in reverse
    // order.
    explicit Probe(bool* freed) : freed(freed) {}
    ~Probe() override { *freed = true; }
    bool* freed;
};

// Runs a callable and turns its outcome into text, so one string comparison checks both the
// message and the exception type. A grid error gives its bare message, another standard exception
// gives a prefixed one, and a normal return gives "no error".
template <class F>
std::string errorText(F&& f)
{
    try {
        f();
    } catch (const EAdvGridError& e) {
        // This handler stands before the general one so that a grid error is returned without the
        // prefix that marks the wrong exception type.
        return e.what();
    } catch (const std::exception& e) {
        return std::string("other exception: ") + e.what();
    }
    return "no error";
}

// Writes each cell's own position as its raw text, so cell (3, 2) holds "3,2". After rows or
// columns have moved, the text still tells where a cell came from.
void fillCoords(TBaseGrid& g)
{
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) g.SetGridCell(c, r, QString("%1,%2").arg(c).arg(r));
}

// Compares the merge encoding of every cell with the expected ranges (everything else unmerged) and the
// merge count with their number; returns the differences.
std::vector<std::string> rangeErrors(TBaseGrid& g, const std::vector<TGridRect>& ranges)
{
    std::vector<std::string> errors;
    auto cell = [](int c, int r) { return "(" + std::to_string(c) + "," + std::to_string(r) + ") "; };
    // Rows run over RowCount but columns over TotalColCount, so the check is not limited to the
    // columns that ColCount reports.
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.TotalColCount(); ++c) {
            // Finds the expected range that holds this cell. The bounds are inclusive on both
            // ends, and the expected ranges should not overlap, since the last match would win.
            const TGridRect* in = nullptr;
            for (const TGridRect& k : ranges)
                if (c >= k.Left && c <= k.Right && r >= k.Top && r <= k.Bottom) in = &k;
            TCellProperties* p = g.GridObjects(c, r);
            if (!in) {
                // An unmerged cell may have no properties at all. If it has some, they must say
                // base cell with both spans at -1, because 0 is already a real span of one column
                // or row.
                if (p && (!p->IsBaseCell() || p->CellSpanX() != -1 || p->CellSpanY() != -1))
                    errors.push_back(cell(c, r) + "should be unmerged");
                continue;
            }
            const bool base = c == in->Left && r == in->Top;
            // The two span fields mean different things. A base cell holds the range's extent
            // minus one, and a covered cell holds its distance back to the base. For the range
            // (1,1)..(2,3), the base holds 1,2, while covered cell (1,2) holds 0,1.
            const int sx = base ? in->Right - in->Left : c - in->Left;
            const int sy = base ? in->Bottom - in->Top : r - in->Top;
            if (!p || p->IsBaseCell() != base || p->CellSpanX() != sx || p->CellSpanY() != sy)
                errors.push_back(cell(c, r) + "wrong encoding, want " + (base ? "base " : "covered ") +
                                 std::to_string(sx) + "," + std::to_string(sy));
            else if (g.BaseCell(c, r) != QPoint(in->Left, in->Top))
                errors.push_back(cell(c, r) + "wrong base cell");
        }
    // The count is checked apart from the cells, as it could be off even where each cell's
    // encoding is right.
    if (g.MergeCount() != static_cast<int>(ranges.size()))
        errors.push_back("merge count " + std::to_string(g.MergeCount()) + ", want " + std::to_string(ranges.size()));
    return errors;
}

using Errors = std::vector<std::string>;

}  // namespace

// --- Texts -------------------------------------------------------------------------------------------------

TEST(BaseGridCells, TextsArePerCellAndGridCellsIsTheRawText)
{
    TestGrid g;
    fillCoords(g);
    EXPECT_EQ(g.Cells(3, 2), "3,2");
    g.SetCells(3, 2, "x");
    EXPECT_EQ(g.GridCells(3, 2), "x");
    EXPECT_EQ(g.Cells(2, 3), "2,3");
    // The notification depends on the cell having properties. Neither filling the grid nor writing
    // (3, 2) creates any here, so the list must stay empty.
    EXPECT_TRUE(g.textChanged.empty()) << "a cell without properties notifies nobody";
}

TEST(BaseGridCells, CoveredCellsReadAndWriteTheirBaseCell)
{
    // Declared before the grid so that the grid is destroyed first and detaches itself. In the
    // other order the parent's destructor would delete a child that lives on the stack.
    QWidget parent;
    TestGrid g;
    g.setParent(&parent);
    fillCoords(g);
    g.MergeCells(1, 1, 2, 3);
    EXPECT_EQ(g.Cells(2, 3), "1,1");
    // Merging repaints the cells of the range, so the list is emptied to leave only what the write
    // below causes. The text notifications are not cleared, which also proves that merging sends
    // none.
    g.repainted.clear();
    g.SetCells(2, 3, "merged");
    EXPECT_EQ(g.GridCells(1, 1), "merged");
    EXPECT_EQ(g.GridCells(2, 3), "2,3") << "the covered cell keeps its own raw text";
    EXPECT_EQ(g.Cells(1, 2), "merged");
    // One write reports two different cells. The text change names the base cell (1, 1), where the
    // text is stored, while the repaint names the covered cell (2, 3) that the caller passed in.
    EXPECT_EQ(g.textChanged, std::vector<QPoint>{QPoint(1, 1)});
    EXPECT_EQ(g.repainted, std::vector<QPoint>{QPoint(2, 3)});
}

TEST(BaseGridCells, DisplayHooksApplyToDataRowsOnly)
{
    TestGrid g;
    fillCoords(g);
    // Makes rows 0 to 2 the data rows, so row 2 is the last one the hooks see and row 3 the first
    // one they do not.
    g.FNormalRowCount = 3;
    std::vector<QPoint> asked;
    g.OnGetDisplText = [&](TObject* Sender, int ACol, int ARow, QString& Value) {
        EXPECT_EQ(Sender, &g);
        asked.emplace_back(ACol, ARow);
        Value = "<" + Value + ">";
    };
    EXPECT_EQ(g.Cells(1, 2), "<1,2>");
    EXPECT_EQ(g.Cells(1, 3), "1,3") << "rows at or past the data rows bypass the hooks";
    // The range covers columns 0 to 1 and rows 1 to 2. Reading (1, 2) therefore resolves to (0, 1)
    // before the hook runs, and the hook wraps the base cell's text "0,1".
    g.MergeCells(0, 1, 2, 2);
    EXPECT_EQ(g.Cells(1, 2), "<0,1>");
    EXPECT_EQ(asked.back(), QPoint(0, 1)) << "the hook is asked for the base cell";

    // The second hook gets the first one's result: "4,0" becomes "<4,0>" and then gains the extra
    // character. The grid hands the result back in its encoded wide form, so the test decodes it
    // before comparing.
    g.OnGetDisplWideText = [](TObject*, int, int, QString& Value) { Value += QChar(0x0416); };
    const QString wide = g.Cells(4, 0);
    EXPECT_TRUE(wide.startsWith("|\\"));
    EXPECT_EQ(DecodeWideCellText(wide), "<4,0>" + QString(QChar(0x0416)));
    EXPECT_EQ(g.Cells(4, 4), "4,4");
}

TEST(BaseGridCells, WritingTheLastRowUpdatesTheHiddenLastRow)
{
    // The new grid has five rows, so row 4 is the last. The first write there happens with the
    // flag off and must not count, nor must the write to row 3 with the flag on.
    TestGrid g;
    g.SetCells(1, 4, "a");
    EXPECT_EQ(g.lastRowUpdates, 0);
    g.FHideLastRow = true;
    g.SetCells(1, 3, "b");
    EXPECT_EQ(g.lastRowUpdates, 0);
    g.SetCells(1, 4, "c");  // no properties
    // Called only for its side effect: it creates the properties, so the next write takes the path
    // of a cell that has them. Together with the write before it, that gives the expected two
    // updates.
    g.CellProperties(2, 4);
    g.SetCells(2, 4, "d");  // with properties
    EXPECT_EQ(g.lastRowUpdates, 2);
}

// --- Properties ----------------------------------------------------------------------------------------------

TEST(BaseGridProperties, CreatedOnFirstUseWithTheGridsDefaults)
{
    // The defaults are read when the properties are created, so the flag must be set before the
    // first CellProperties call.
    TestGrid g;
    g.customDefaults = true;
    // HasCellProperties and GridObjects look without creating anything, so they have to be asked
    // first. CellProperties creates the object on its first call and would spoil both checks.
    EXPECT_FALSE(g.HasCellProperties(2, 3));
    EXPECT_EQ(g.GridObjects(2, 3), nullptr);
    TCellProperties* p = g.CellProperties(2, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g.CellProperties(2, 3), p) << "the second read returns the same object";
    EXPECT_TRUE(g.HasCellProperties(2, 3));
    EXPECT_EQ(g.GridObjects(2, 3), p);
    EXPECT_EQ(p->OwnerGrid(), &g);
    EXPECT_EQ(p->OwnerCol(), 2);
    EXPECT_EQ(p->OwnerRow(), 3);
    EXPECT_EQ(p->FontName(), "Courier New");
    EXPECT_EQ(p->FontSize(), 12);
    EXPECT_EQ(p->FontStyle(), TFontStyles{fsBold});
    EXPECT_EQ(p->FontColor(), clRed);
    EXPECT_EQ(p->BrushColor(), clYellow);
    EXPECT_EQ(p->BrushColorTo(), 0x123456u);
    EXPECT_EQ(p->Alignment(), taCenter);
    EXPECT_EQ(p->VAlignment(), vtaBottom);
    EXPECT_FALSE(p->WordWrap());
    EXPECT_EQ(p->GradientDirection(), GradientHorizontal);
    EXPECT_EQ(p->CalcType(), acNONE);
    EXPECT_TRUE(p->IsBaseCell());
    // A span of -1 means not merged. It must stay distinct from 0, which a range uses in a
    // direction where it is only one cell wide.
    EXPECT_EQ(p->CellSpanX(), -1);
    EXPECT_EQ(p->CellSpanY(), -1);
    EXPECT_EQ(p->GetBaseCell(2, 3), QPoint(2, 3));
    EXPECT_FALSE(g.IsMergedCell(2, 3));
}

TEST(BaseGridProperties, PlainDefaultsComeFromTheGrid)
{
    // customDefaults stays off here, so the values come from the base class. Font, colour and word
    // wrap are set on the grid before the properties exist, because creation is when they are
    // taken over.
    TestGrid g;
    TFont f;
    f.SetName("Arial");
    f.SetSize(9);
    g.SetFont(f);
    g.SetColor(clAqua);
    g.SetWordWrap(false);
    TCellProperties* p = g.CellProperties(0, 0);
    EXPECT_EQ(p->FontName(), "Arial");
    EXPECT_EQ(p->FontSize(), 9);
    EXPECT_EQ(p->BrushColor(), clAqua);
    EXPECT_EQ(p->BrushColorTo(), clNone);
    EXPECT_EQ(p->Alignment(), taLeftJustify);
    EXPECT_EQ(p->VAlignment(), vtaTop);
    EXPECT_FALSE(p->WordWrap());
}

TEST(BaseGridProperties, ConstructorDefaults)
{
    TestGrid g;
    // Built directly and not through the grid, so it shows the constructor's bare values, such as
    // no brush colour and font size 0, before the grid's defaults are applied.
    TCellProperties p(&g, 5, 4);
    EXPECT_EQ(p.CellObject(), nullptr);
    EXPECT_EQ(p.GraphicObject(), nullptr);
    EXPECT_EQ(p.BrushColor(), clNone);
    EXPECT_EQ(p.BrushColorTo(), clNone);
    EXPECT_EQ(p.FontColor(), clNone);
    EXPECT_EQ(p.BrushStyle(), bsSolid);
    EXPECT_EQ(p.FontSize(), 0);
    EXPECT_EQ(p.BorderWidth(), 0);
    EXPECT_EQ(p.BorderColor(), clBlack);
    EXPECT_EQ(p.Editor(), edNormal);
    EXPECT_EQ(p.NodeLevel(), 0);
    EXPECT_FALSE(p.ReadOnly());
    EXPECT_TRUE(p.WordWrap());
    EXPECT_EQ(p.FontName(), "");
    EXPECT_EQ(p.Control(), nullptr);
    p.SetIsBaseCell(false);
    p.SetCellSpanX(2);
    p.SetCellSpanY(1);
    // As a covered cell it steps back by its spans from the position passed in: column 5 - 2 = 3
    // and row 4 - 1 = 3.
    EXPECT_EQ(p.GetBaseCell(5, 4), QPoint(3, 3));
    EXPECT_EQ(g.MergeCount(), 0) << "an object outside the grid's slots is not counted";
}

TEST(BaseGridProperties, OnlyTheLookSettersRepaintAndOnlyTheOwnerCell)
{
    TestGrid g;
    TCellProperties* p = g.CellProperties(3, 1);
    struct Case {
        const char* name;
        std::function<void()> set;
        bool repaints;
    };
    // CellSpanX is given -1, the value an unmerged cell already has, so that case tests the setter
    // without starting a range.
    const std::vector<Case> cases = {
        {"Alignment", [&] { p->SetAlignment(taRightJustify); }, false},
        {"BrushColor", [&] { p->SetBrushColor(clRed); }, true},
        {"BrushColorTo", [&] { p->SetBrushColorTo(clBlue); }, true},
        {"VAlignment", [&] { p->SetVAlignment(vtaCenter); }, true},
        {"WordWrap", [&] { p->SetWordWrap(false); }, true},
        {"FontColor", [&] { p->SetFontColor(clGreen); }, false},
        {"ReadOnly", [&] { p->SetReadOnly(true); }, false},
        {"CellSpanX", [&] { p->SetCellSpanX(-1); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g.repainted.clear();
        k.set();
        // The whole list is compared, so a setter that repaints must do so exactly once and for
        // the owner cell (3, 1), and the others must leave it empty.
        EXPECT_EQ(g.repainted, k.repaints ? std::vector<QPoint>{QPoint(3, 1)} : std::vector<QPoint>{});
    }
}

TEST(BaseGridProperties, AssignCopiesTheListedFieldsOnly)
{
    TestGrid g;
    // The owner position (7, 8) and the values set below differ from the constructor's defaults,
    // so a field that Assign leaves out shows up as a default in the target.
    TCellProperties src(&g, 7, 8);
    QObject user;
    QWidget control;
    src.SetIsBaseCell(false);
    src.SetCellSpanX(1);
    src.SetCellSpanY(2);
    src.SetCellObject(&user);
    src.SetAlignment(taCenter);
    src.SetBorderColor(clRed);
    src.SetBorderWidth(2);
    src.SetBrushColor(clYellow);
    src.SetBrushStyle(bsClear);
    src.SetFontColor(clBlue);
    src.SetFontStyle(TFontStyles{fsItalic});
    src.SetFontName("Arial");
    src.SetFontSize(14);
    src.SetReadOnly(true);
    src.SetEditor(edComboList);
    src.SetVAlignment(vtaBottom);
    src.SetWordWrap(false);
    src.SetNodeLevel(3);
    src.SetControl(&control);
    src.SetBrushColorTo(clLime);
    src.SetGradientDirection(GradientHorizontal);
    src.SetCalcType(acSUM);

    TCellProperties dst(&g, 0, 0);
    // A third colour, neither the constructor's clNone nor the source's clLime. Finding it again
    // after Assign proves the field was left alone, not copied or reset.
    dst.SetBrushColorTo(clSilver);
    g.repainted.clear();
    dst.Assign(&src);
    EXPECT_TRUE(g.repainted.empty()) << "Assign does not repaint";
    EXPECT_FALSE(dst.IsBaseCell());
    EXPECT_EQ(dst.CellSpanX(), 1);
    EXPECT_EQ(dst.CellSpanY(), 2);
    // The owner position is copied with the rest, so an assigned object names the source's cell
    // until the grid stores it in a slot and sets its real one.
    EXPECT_EQ(dst.OwnerCol(), 7);
    EXPECT_EQ(dst.OwnerRow(), 8);
    // Objects and controls are copied as plain pointers, so source and target refer to the same
    // instance after Assign.
    EXPECT_EQ(dst.CellObject(), &user);
    EXPECT_EQ(dst.Alignment(), taCenter);
    EXPECT_EQ(dst.BorderColor(), clRed);
    EXPECT_EQ(dst.BorderWidth(), 2);
    EXPECT_EQ(dst.BrushColor(), clYellow);
    EXPECT_EQ(dst.BrushStyle(), bsClear);
    EXPECT_EQ(dst.FontColor(), clBlue);
    EXPECT_EQ(dst.FontStyle(), TFontStyles{fsItalic});
    EXPECT_EQ(dst.FontName(), "Arial");
    EXPECT_EQ(dst.FontSize(), 14);
    EXPECT_TRUE(dst.ReadOnly());
    EXPECT_EQ(dst.Editor(), edComboList);
    EXPECT_EQ(dst.VAlignment(), vtaBottom);
    EXPECT_FALSE(dst.WordWrap());
    EXPECT_EQ(dst.NodeLevel(), 3);
    EXPECT_EQ(dst.Control(), &control);
    EXPECT_EQ(dst.BrushColorTo(), clSilver) << "not copied";
    EXPECT_EQ(dst.GradientDirection(), GradientVertical) << "not copied";
    EXPECT_EQ(dst.CalcType(), acNONE) << "not copied";
}

TEST(BaseGridProperties, AControlDestroyedFirstIsForgotten)
{
    TestGrid g;
    auto control = std::make_unique<QWidget>();
    g.CellProperties(1, 1)->SetControl(control.get());
    // Destroys the widget while the properties still refer to it. They must then read back null,
    // not a pointer to a deleted widget.
    control.reset();
    EXPECT_EQ(g.CellProperties(1, 1)->Control(), nullptr);
}

// --- Objects and graphics ------------------------------------------------------------------------------------

TEST(BaseGridObjects, UserObjectsLiveInThePropertiesAndStayTheCallers)
{
    TestGrid g;
    // This object lives on the stack, so the grid may only store and drop the pointer. Deleting it
    // along with the properties would be an error.
    QObject user;
    EXPECT_EQ(g.Objects(1, 2), nullptr);
    EXPECT_FALSE(g.HasCellProperties(1, 2)) << "reading creates nothing";
    g.SetObjects(1, 2, &user);
    EXPECT_EQ(g.Objects(1, 2), &user);
    EXPECT_EQ(g.CellProperties(1, 2)->CellObject(), &user);
    EXPECT_EQ(g.Cells(1, 2), "") << "an object needs no text";
    // Text and object are stored independently: writing a text and emptying it again must not
    // discard the properties that hold the object. Freeing those properties is what drops it.
    g.SetCells(1, 2, "t");
    g.SetCells(1, 2, "");
    EXPECT_EQ(g.Objects(1, 2), &user) << "emptying the text keeps the object";
    g.FreeCellProperties(1, 2);
    EXPECT_EQ(g.Objects(1, 2), nullptr);
}

TEST(BaseGridObjects, OwnedGraphicsGoWithTheirPropertiesLentOnesStay)
{
    bool ownedFreed = false;
    bool lentFreed = false;
    // The lent probe is declared before the grid and so outlives it. Its own destructor runs at
    // the end of the test, after the check that the grid did not free it.
    Probe lent(&lentFreed);
    TestGrid g;
    // The argument type decides ownership. A unique_ptr hands the graphic over to the cell, while
    // the raw pointer in the next line only lends it.
    g.SetGraphicObjectEx(1, 1, std::make_unique<Probe>(&ownedFreed));
    g.SetGraphicObjectEx(2, 1, &lent);
    EXPECT_NE(g.GraphicObjects(1, 1), nullptr);
    EXPECT_EQ(g.GraphicObjects(2, 1), &lent);
    EXPECT_EQ(TBaseGrid::CellPropsGraphic(g.GridObjects(2, 1)), &lent);
    EXPECT_TRUE(g.CellProperties(1, 1)->OwnsGraphicObject());
    EXPECT_FALSE(g.CellProperties(2, 1)->OwnsGraphicObject());
    // The rectangle's bounds are inclusive, so 0 to 4 in both directions covers the whole 5 x 5
    // grid.
    g.FreeCellPropertiesRect(0, 0, 4, 4);
    EXPECT_TRUE(ownedFreed);
    EXPECT_FALSE(lentFreed);
    EXPECT_FALSE(g.HasCellProperties(1, 1));
    EXPECT_FALSE(g.HasCellProperties(2, 1));
}

TEST(BaseGridObjects, FreeingOneCellOrReplacingFreesTheOwnedGraphic)
{
    bool first = false;
    bool second = false;
    bool third = false;
    TestGrid g;
    g.SetGraphicObjectEx(0, 0, std::make_unique<Probe>(&first));
    g.SetGraphicObjectEx(0, 0, std::make_unique<Probe>(&second));
    EXPECT_TRUE(first) << "the replaced graphic is freed";
    g.FreeCellProperties(0, 0);
    EXPECT_TRUE(second) << "no graphic leaks when one cell's properties are freed";
    g.SetGraphicObjectEx(0, 1, std::make_unique<Probe>(&third));
    // Moves ownership out of the cell. The flag must still be false after the properties are
    // freed, because the local pointer keeps the probe alive until the test ends.
    std::unique_ptr<TCellObject> taken = g.CellProperties(0, 1)->TakeGraphicObject();
    g.FreeCellProperties(0, 1);
    EXPECT_FALSE(third) << "a taken graphic belongs to the taker";
    EXPECT_EQ(g.GraphicObjects(0, 1), nullptr);
}

TEST(BaseGridObjects, ReplacingAndClearingPropertiesFreesThem)
{
    bool a = false;
    bool b = false;
    bool c = false;
    TestGrid g;
    g.SetGraphicObjectEx(1, 1, std::make_unique<Probe>(&a));
    auto fresh = std::make_unique<TCellProperties>(&g, 0, 0);
    // The raw pointer is saved before the move below empties the unique_ptr. It later proves that
    // the grid stored this very object and not a copy.
    TCellProperties* freshPtr = fresh.get();
    g.SetCellProperties(1, 1, std::move(fresh));
    EXPECT_TRUE(a) << "the old properties (and their graphic) are freed";
    EXPECT_EQ(g.CellProperties(1, 1), freshPtr);
    // The object was built for cell (0, 0), so storing it must rewrite its owner position to the
    // slot it went into.
    EXPECT_EQ(freshPtr->OwnerCol(), 1) << "stored properties know their cell";
    EXPECT_EQ(freshPtr->OwnerRow(), 1);

    g.SetCells(2, 2, "x");
    g.SetGraphicObjectEx(2, 2, std::make_unique<Probe>(&b));
    g.ClearCell(2, 2);
    EXPECT_TRUE(b);
    EXPECT_EQ(g.Cells(2, 2), "");
    EXPECT_FALSE(g.HasCellProperties(2, 2));

    // The graphic sits in the column's first row and the text in its last one, so clearing the
    // column is checked at both ends and for both kinds of content.
    g.SetGraphicObjectEx(3, 0, std::make_unique<Probe>(&c));
    g.SetCells(3, 4, "y");
    g.ClearColumnCells(3);
    EXPECT_TRUE(c);
    EXPECT_EQ(g.Cells(3, 4), "");
    g.SetCells(0, 4, "z");
    g.CellProperties(1, 4);
    g.ClearRowCells(4);
    EXPECT_EQ(g.Cells(0, 4), "");
    EXPECT_FALSE(g.HasCellProperties(1, 4));
}

TEST(BaseGridObjects, DestroyingTheGridFreesEverythingItOwns)
{
    // Declared outside the inner block so that the probe can still write it while the grid is
    // being destroyed at the block's end.
    bool freed = false;
    {
        TestGrid g;
        g.SetGraphicObjectEx(4, 4, std::make_unique<Probe>(&freed));
        g.MergeCells(0, 0, 2, 2);
    }
    EXPECT_TRUE(freed);
}

// --- Merging and splitting -----------------------------------------------------------------------------------

TEST(BaseGridMerge, EncodingOfARange)
{
    TestGrid g;
    g.SetRowCount(6);
    g.MergeCells(1, 1, 2, 3);
    EXPECT_EQ(rangeErrors(g, {TGridRect{1, 1, 2, 3}}), Errors{});
    TCellProperties* base = g.GridObjects(1, 1);
    EXPECT_EQ(base->CellSpanX(), 1);
    EXPECT_EQ(base->CellSpanY(), 2);
    // The last covered cell holds the same numbers as the base, 1 and 2, but as the distance back
    // to it. Only IsBaseCell tells the two meanings apart.
    TCellProperties* last = g.GridObjects(2, 3);
    EXPECT_FALSE(last->IsBaseCell());
    EXPECT_EQ(last->CellSpanX(), 1);
    EXPECT_EQ(last->CellSpanY(), 2);
    EXPECT_EQ(g.BaseCell(2, 3), QPoint(1, 1));
    // CellSpan gives the extent of the whole range from whichever cell is asked. CellExt gives
    // what still lies to the right and below: nothing from the last cell (2, 3), but one column
    // and one row from (1, 2).
    EXPECT_EQ(g.CellSpan(2, 3), QPoint(1, 2));
    EXPECT_EQ(g.CellExt(2, 3), QPoint(0, 0));
    EXPECT_EQ(g.CellExt(1, 2), QPoint(1, 1));
    EXPECT_EQ(g.FullCell(2, 2), (TGridRect{1, 1, 2, 3}));
    EXPECT_TRUE(g.IsBaseCell(1, 1));
    EXPECT_FALSE(g.IsBaseCell(2, 2));
    EXPECT_TRUE(g.IsMergedCell(2, 2));
    EXPECT_TRUE(g.IsMergedNonBaseCell(2, 2));
    EXPECT_FALSE(g.IsMergedNonBaseCell(1, 1));
    EXPECT_TRUE(g.IsXMergedCell(1, 3));
    EXPECT_TRUE(g.IsYMergedCell(2, 1));
    EXPECT_FALSE(g.IsMergedCell(0, 0));
    // An unmerged cell answers as a range of one cell, with extents of 0. The stored value -1 does
    // not show through these queries.
    EXPECT_EQ(g.FullCell(0, 0), (TGridRect{0, 0, 0, 0}));
    EXPECT_EQ(g.CellSpan(0, 0), QPoint(0, 0));
    EXPECT_EQ(g.CellExt(0, 0), QPoint(0, 0));
}

TEST(BaseGridMerge, ResolveBaseCellGivesTheBaseAndTellsCoveredCells)
{
    TestGrid g;
    g.SetRowCount(6);
    g.MergeCells(1, 1, 2, 3);
    g.CellProperties(4, 4);  // properties, not merged
    struct Case {
        int c, r;
        bool isBase;
        QPoint base;
    };
    const Case cases[] = {
        {1, 1, true, {1, 1}},    // the base cell of the range
        {2, 3, false, {1, 1}},   // covered cells
        {1, 2, false, {1, 1}},
        {0, 0, true, {0, 0}},    // no properties
        {4, 4, true, {4, 4}},    // properties of an unmerged cell
        {-1, 9, true, {-1, 9}},  // outside the grid: unmerged
    };
    for (const Case& c : cases) {
        // Start values that none of the cases expects, so a call that leaves its output arguments
        // untouched is noticed. That matters most for cells without a range, which must return
        // their own position.
        int bc = -7, br = -7;
        EXPECT_EQ(g.ResolveBaseCell(c.c, c.r, bc, br), c.isBase) << c.c << "," << c.r;
        EXPECT_EQ(QPoint(bc, br), c.base) << c.c << "," << c.r;
    }
}

TEST(BaseGridMerge, RepaintsEveryCellOfTheRange)
{
    TestGrid g;
    g.MergeCells(1, 1, 2, 2);
    // The expected order runs down each column before going on to the next. The split below is
    // checked only for the number of repaints, not for their order.
    EXPECT_EQ(g.repainted, (std::vector<QPoint>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    g.repainted.clear();
    g.SplitCells(2, 2);
    EXPECT_EQ(g.repainted.size(), 4u);
}

TEST(BaseGridMerge, SplitRestoresEveryCellOfTheRange)
{
    TestGrid g;
    g.MergeCells(1, 1, 3, 2);
    // The split is started from the far covered corner, so it has to find the base first and then
    // undo the whole range, not just the cell it was given.
    g.SplitCells(3, 2);
    EXPECT_EQ(rangeErrors(g, {}), Errors{});
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r) {
            // Splitting keeps the property objects and only resets their merge fields, so each
            // cell must still have one afterwards.
            TCellProperties* p = g.GridObjects(c, r);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->IsBaseCell());
            EXPECT_EQ(p->CellSpanX(), -1);
            EXPECT_EQ(p->CellSpanY(), -1);
        }
}

// Properties copied from a covered cell of a range leave a covered cell with no range: splitting it makes it
// a plain cell that reads its own text again.
TEST(BaseGridMerge, SplittingACoveredCellWithoutItsRangeMakesItPlain)
{
    TestGrid g;
    g.MergeCells(0, 0, 2, 2);
    auto copy = std::make_unique<TCellProperties>(nullptr, 0, 0);
    // Assign also copies the merge fields. Cell (1, 1) is covered and lies one column and one row
    // from its base, so the copy stored at (4, 4) points back to (3, 3), which is the base of no
    // range.
    copy->Assign(g.CellProperties(1, 1));
    g.SetCellProperties(4, 4, std::move(copy));
    // Both texts are written raw so that they go to exactly these cells. The differing text in (3,
    // 3) would show up below if (4, 4) still read from there.
    g.SetGridCells(4, 4, "own");
    g.SetGridCells(3, 3, "other");
    EXPECT_FALSE(g.IsBaseCell(4, 4));
    g.SplitCells(4, 4);
    EXPECT_TRUE(g.IsBaseCell(4, 4));
    EXPECT_EQ(g.BaseCell(4, 4), QPoint(4, 4));
    EXPECT_EQ(g.Cells(4, 4), "own");
    EXPECT_TRUE(g.IsMergedCell(0, 0)) << "the range the properties came from stays";
}

TEST(BaseGridMerge, SplittingAnUnmergedCellCreatesPropertiesAndKeepsTheCount)
{
    TestGrid g;
    g.MergeCells(0, 0, 2, 1);
    // The first split creates the missing properties and the second one meets existing, unmerged
    // ones. Neither may lower the count.
    g.SplitCells(4, 4);
    g.SplitCells(4, 4);
    EXPECT_TRUE(g.HasCellProperties(4, 4));
    EXPECT_FALSE(g.IsMergedCell(4, 4));
    EXPECT_EQ(g.MergeCount(), 1) << "splitting unmerged cells must not hide the remaining merge";
    EXPECT_EQ(rangeErrors(g, {TGridRect{0, 0, 1, 0}}), Errors{});
}

TEST(BaseGridMerge, OneByOneAndEmptySpans)
{
    TestGrid g;
    // A 1 x 1 merge stores spans of 0 instead of -1. That is enough to be counted as a range,
    // although IsMergedCell says no and the cell looks like any other.
    g.MergeCells(2, 2, 1, 1);
    EXPECT_FALSE(g.IsMergedCell(2, 2));
    EXPECT_EQ(g.CellSpan(2, 2), QPoint(0, 0));
    g.MergeCells(3, 3, 0, 2);
    g.MergeCells(3, 3, 2, -1);
    EXPECT_FALSE(g.HasCellProperties(3, 3)) << "a span below 1 merges nothing";
    EXPECT_EQ(g.MergeCount(), 1) << "only the 1 x 1 merge is a range";
}

TEST(BaseGridMerge, OverlappingMergeSplitsTheOlderRangesFirst)
{
    struct Case {
        const char* what;
        std::vector<TGridRect> before;
        TGridRect merge;
        std::vector<TGridRect> after;
    };
    // The rectangles are given with inclusive bounds, and an older range that is touched goes away
    // completely; it is not trimmed to what is left. In the first case only (2, 2) is shared, yet
    // all of (0,0)..(2,2) is split.
    const std::vector<Case> cases = {
        {"partial overlap", {{0, 0, 2, 2}}, {2, 2, 3, 3}, {{2, 2, 3, 3}}},
        {"new range inside an old one", {{0, 0, 4, 4}}, {1, 1, 2, 2}, {{1, 1, 2, 2}}},
        {"new range covers two old ones", {{0, 0, 1, 1}, {3, 3, 4, 4}}, {1, 1, 3, 3}, {{1, 1, 3, 3}}},
        {"neighbours stay", {{0, 0, 1, 0}, {3, 0, 4, 0}}, {2, 0, 2, 4}, {{0, 0, 1, 0}, {3, 0, 4, 0}, {2, 0, 2, 4}}},
        {"same range again", {{1, 1, 2, 2}}, {1, 1, 2, 2}, {{1, 1, 2, 2}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestGrid g;
        // Turns inclusive bounds into the counts MergeCells takes: columns 2 to 3 become a width
        // of 3 - 2 + 1 = 2.
        for (const TGridRect& r : k.before) g.MergeCells(r.Left, r.Top, r.Right - r.Left + 1, r.Bottom - r.Top + 1);
        const TGridRect& m = k.merge;
        g.MergeCells(m.Left, m.Top, m.Right - m.Left + 1, m.Bottom - m.Top + 1);
        EXPECT_EQ(rangeErrors(g, k.after), Errors{});
    }
}

TEST(BaseGridMerge, AMergeCrossingTheEdgeIsCutAtTheEdge)
{
    TestGrid g;
    // In a 5 x 5 grid the range starting at (3, 3) has room for two columns and two rows, so both
    // counts are cut to 2.
    g.MergeCells(3, 3, 10, 2000000000);
    EXPECT_EQ(rangeErrors(g, {TGridRect{3, 3, 4, 4}}), Errors{});
    EXPECT_EQ(g.GridObjects(5, 3), nullptr) << "nothing is stored beyond the grid";
    g.SetColCount(8);
    EXPECT_FALSE(g.IsMergedCell(5, 3)) << "growing the grid does not grow the range";
    // Start column 4 plus a width of INT_MAX does not fit in an int, so the width has to be cut
    // without forming that sum. With eight columns, the range must end at column 7.
    g.MergeCells(4, 0, INT_MAX, 1);
    EXPECT_EQ(rangeErrors(g, {TGridRect{3, 3, 4, 4}, TGridRect{4, 0, 7, 0}}), Errors{});
}

TEST(BaseGridMerge, MergeCountFollowsTheStoredData)
{
    TestGrid g;
    g.MergeCells(0, 0, 2, 2);
    g.MergeCells(2, 2, 2, 2);
    EXPECT_EQ(g.MergeCount(), 2);
    // Freeing the base cell's properties removes the range from the count, although the properties
    // of its covered cells are still stored.
    g.FreeCellProperties(2, 2);  // the base of the second range
    EXPECT_EQ(g.MergeCount(), 1);
    // A range written field by field (as a loader does) counts as well.
    TCellProperties* p = g.CellProperties(4, 4);
    // The two fields arrive one after the other, and the pair must count as one range, not two. A
    // span of 0 by 0 is the same encoding a 1 x 1 merge leaves.
    p->SetCellSpanX(0);
    p->SetCellSpanY(0);
    EXPECT_EQ(g.MergeCount(), 2);
    auto loaded = std::make_unique<TCellProperties>(nullptr, 0, 0);
    loaded->SetCellSpanX(1);
    loaded->SetCellSpanY(0);
    // The object got its spans while it belonged to no grid, so the count can only pick the range
    // up when the object is stored.
    g.SetCellProperties(3, 0, std::move(loaded));
    EXPECT_EQ(g.MergeCount(), 3);
    g.SplitCells(0, 1);
    EXPECT_EQ(g.MergeCount(), 2);
    g.FreeAllCellProperties();
    EXPECT_EQ(g.MergeCount(), 0);
}

TEST(BaseGridMerge, RowAndColumnSpanQueries)
{
    TestGrid g;
    g.SetColCount(6);
    g.SetRowCount(8);
    g.MergeCells(0, 1, 1, 3);  // rows 1..3 in column 0
    g.MergeCells(2, 1, 1, 2);  // rows 1..2 in column 2
    g.MergeCells(4, 5, 2, 1);  // columns 4..5 in row 5
    // Row spans are extents minus one: the two rows in column 2 give 1 as the minimum, and the
    // three rows in column 0 give 2 as the maximum.
    EXPECT_EQ(g.MinRowSpan(1), 1);
    EXPECT_EQ(g.MaxRowSpan(1), 2);
    EXPECT_EQ(g.MinRowSpan(6), 8) << "no span gives the row count";
    EXPECT_EQ(g.MaxRowSpan(6), 0);
    // Columns 0 and 2 both have a range that covers rows 1 and 2 from one base, so the two rows
    // are spanned alike.
    EXPECT_TRUE(g.RowSpanIdentical(1, 2));
    EXPECT_FALSE(g.RowSpanIdentical(4, 5)) << "no column spans both rows";
    g.MergeCells(0, 4, 1, 3);  // rows 4..6 in column 0
    g.MergeCells(2, 3, 1, 2);  // rows 3..4 in column 2
    // Column 2 joins rows 3 and 4, but in column 0 row 3 belongs to the range based at row 1 and
    // row 4 to the one based at row 4. One such column is enough for a no.
    EXPECT_FALSE(g.RowSpanIdentical(3, 4)) << "column 0 gives different base rows";
    EXPECT_FALSE(g.ColSpanIdentical(0, 1)) << "no horizontal spans at all";
    EXPECT_TRUE(g.ColSpanIdentical(4, 5));
    // Takes in column 4 but not column 5. Row 5 still joins the two, yet this one row is enough to
    // make the columns differ.
    g.MergeCells(3, 2, 2, 1);  // row 2: columns 3..4, nothing at column 5
    EXPECT_FALSE(g.ColSpanIdentical(4, 5)) << "a row with a span at only one of the columns";
}

// --- Row and column edits ------------------------------------------------------------------------------------

namespace {

// One edit and the ranges that must remain after it, with inclusive bounds. An empty list means
// the edit splits or removes the range.
struct EditCase {
    const char* what;
    std::function<void(TBaseGrid&)> edit;
    std::vector<TGridRect> after;
};

// One range of columns 1..2, rows 2..4 in a 5 x 8 grid; every edit must leave the listed ranges.
void runEditCases(const std::vector<EditCase>& cases)
{
    for (const EditCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a new grid, so the edits do not add up and the bounds in each case count
        // from the same starting range.
        TestGrid g;
        g.SetRowCount(8);
        fillCoords(g);
        g.MergeCells(1, 2, 2, 3);
        k.edit(g);
        EXPECT_EQ(rangeErrors(g, k.after), Errors{});
        // The encoding could be right while the properties still name their old row, so the owner
        // row is checked for each cell of the surviving ranges.
        for (const TGridRect& r : k.after)
            for (int c = r.Left; c <= r.Right; ++c)
                for (int y = r.Top; y <= r.Bottom; ++y)
                    EXPECT_EQ(g.CellProperties(c, y)->OwnerRow(), y) << "properties know their row after the edit";
    }
}

}  // namespace

TEST(BaseGridEdits, InsertingRowsShiftsOrGrowsRanges)
{
    // A row inserted at index n goes before row n. Inserting at the base row 2 therefore pushes
    // the whole range down to 3..5, while inserting at row 3 falls inside and stretches it from
    // 2..4 to 2..6. An index equal to the row count appends.
    runEditCases({
        {"above the range", [](TBaseGrid& g) { g.InsertRows(0, 2); }, {{1, 4, 2, 6}}},
        {"at the base row", [](TBaseGrid& g) { g.InsertRows(2, 1); }, {{1, 3, 2, 5}}},
        {"inside the range", [](TBaseGrid& g) { g.InsertRows(3, 2); }, {{1, 2, 2, 6}}},
        {"just below the range", [](TBaseGrid& g) { g.InsertRows(5, 1); }, {{1, 2, 2, 4}}},
        {"at the end", [](TBaseGrid& g) { g.InsertRows(8, 3); }, {{1, 2, 2, 4}}},
    });
}

TEST(BaseGridEdits, DeletingRowsShiftsShrinksOrRemovesRanges)
{
    // The rows that survive close up and stay merged. Deleting rows 1 and 2 leaves the old rows 3
    // and 4, which slide to 1 and 2, and the first of them becomes the base. A single row left is
    // still a range, because it is two columns wide.
    runEditCases({
        {"above the range", [](TBaseGrid& g) { g.DeleteRows(0, 2); }, {{1, 0, 2, 2}}},
        {"the base row", [](TBaseGrid& g) { g.DeleteRows(2, 1); }, {{1, 2, 2, 3}}},
        {"inside the range", [](TBaseGrid& g) { g.DeleteRows(3, 1); }, {{1, 2, 2, 3}}},
        {"across the top edge", [](TBaseGrid& g) { g.DeleteRows(1, 2); }, {{1, 1, 2, 2}}},
        {"across the bottom edge", [](TBaseGrid& g) { g.DeleteRows(4, 4); }, {{1, 2, 2, 3}}},
        {"leaving one row", [](TBaseGrid& g) { g.DeleteRows(3, 2); }, {{1, 2, 2, 2}}},
        {"the whole range", [](TBaseGrid& g) { g.DeleteRows(1, 5); }, {}},
        {"below the range", [](TBaseGrid& g) { g.DeleteRows(6, 2); }, {{1, 2, 2, 4}}},
    });
}

TEST(BaseGridEdits, InsertingAndDeletingColumns)
{
    // Deleting the base column moves column 2 into its place as the new base. One column of three
    // rows remains, and that still counts as a range.
    runEditCases({
        {"insert left of the range", [](TBaseGrid& g) { g.InsertCols(0, 1); }, {{2, 2, 3, 4}}},
        {"insert inside the range", [](TBaseGrid& g) { g.InsertCols(2, 2); }, {{1, 2, 4, 4}}},
        {"insert right of the range", [](TBaseGrid& g) { g.InsertCols(3, 1); }, {{1, 2, 2, 4}}},
        {"delete left of the range", [](TBaseGrid& g) { g.DeleteCols(0, 1); }, {{0, 2, 1, 4}}},
        {"delete the base column", [](TBaseGrid& g) { g.DeleteCols(1, 1); }, {{1, 2, 1, 4}}},
        {"delete both columns", [](TBaseGrid& g) { g.DeleteCols(1, 2); }, {}},
    });
}

TEST(BaseGridEdits, MovesKeepWholeRangesAndSplitTornOnes)
{
    // The second index is where the line ends up. Moving row 0 to 6 shifts rows 1 to 6 up by one,
    // so the range goes from 2..4 to 1..3 in one piece. A line pulled out of the range or dropped
    // between its rows splits it completely.
    runEditCases({
        {"row outside the range moved across it", [](TBaseGrid& g) { g.MoveRow(0, 6); }, {{1, 1, 2, 3}}},
        {"row of the range moved out", [](TBaseGrid& g) { g.MoveRow(3, 7); }, {}},
        {"row moved into the range", [](TBaseGrid& g) { g.MoveRow(6, 3); }, {}},
        {"row moved to just above the range", [](TBaseGrid& g) { g.MoveRow(6, 2); }, {{1, 3, 2, 5}}},
        {"row moved to just below the range", [](TBaseGrid& g) { g.MoveRow(0, 4); }, {{1, 1, 2, 3}}},
        {"column outside moved across", [](TBaseGrid& g) { g.MoveColumn(0, 4); }, {{0, 2, 1, 4}}},
        {"column of the range moved out", [](TBaseGrid& g) { g.MoveColumn(2, 4); }, {}},
    });
}

TEST(BaseGridEdits, ScatteredRowsGoneAtOnceShrinkRangesAsOneByOneWould)
{
    // The range covers rows 2..4; each list against the same rows deleted one at a time, bottom up.
    const std::vector<std::vector<int>> lists{
        {0, 5}, {0, 2}, {2, 4}, {1, 3, 6}, {2, 3, 4}, {0, 2, 3, 7}, {3, 5, 7}, {1, 2, 3, 4, 5}};
    for (const auto& list : lists) {
        SCOPED_TRACE(testing::PrintToString(list));
        TestGrid once;
        TestGrid oneByOne;
        for (TestGrid* g : {&once, &oneByOne}) {
            g->SetRowCount(8);
            fillCoords(*g);
            g->MergeCells(1, 2, 2, 3);
            // Plain properties on a cell outside the range, so the comparison also covers
            // properties that only shift, or that vanish in the lists naming row 6.
            g->CellProperties(0, 6)->SetBrushColor(clRed);
        }
        once.DeleteRowList(list);
        // The lists hold row numbers from before the edit. Going from the bottom up keeps the
        // remaining numbers valid, whereas deleting row 0 first would turn the old row 5 into row
        // 4. For {1, 3, 6}, rows 2 and 4 survive and the range ends up on rows 1 to 2.
        for (auto it = list.rbegin(); it != list.rend(); ++it) oneByOne.DeleteRows(*it, 1);
        // A fatal check, because the loops below use one grid's row count to index both.
        ASSERT_EQ(once.RowCount(), oneByOne.RowCount());
        EXPECT_EQ(once.MergeCount(), oneByOne.MergeCount());
        for (int r = 0; r < once.RowCount(); ++r)
            for (int c = 0; c < once.ColCount(); ++c) {
                EXPECT_EQ(once.GridCells(c, r), oneByOne.GridCells(c, r)) << c << "," << r;
                EXPECT_EQ(once.FullCell(c, r), oneByOne.FullCell(c, r)) << c << "," << r;
                EXPECT_EQ(once.HasCellProperties(c, r), oneByOne.HasCellProperties(c, r)) << c << "," << r;
            }
    }
    TestGrid g;
    EXPECT_EQ(errorText([&] { g.DeleteRowList({3, 2}); }), "Invalid row accessed");
}

TEST(BaseGridEdits, ABadRowListIsRefusedBeforeAnythingChanges)
{
    // Out of order anywhere in the list, twice listed, or outside the rows at either end.
    const std::vector<std::vector<int>> bad{{3, 2}, {1, 1}, {-1, 2}, {2, 6}, {1, 4, 3, 5}, {0, 2, 4, 4}, {5, 7}};
    // Several lists begin with valid rows, such as {2, 6} in a grid of six. Deleting while still
    // checking would already have lost row 2 when the bad entry turned up.
    for (const auto& list : bad) {
        SCOPED_TRACE(testing::PrintToString(list));
        TestGrid g;
        g.SetRowCount(6);
        fillCoords(g);
        g.MergeCells(1, 2, 2, 3);
        EXPECT_EQ(errorText([&] { g.DeleteRowList(list); }), "Invalid row accessed");
        EXPECT_EQ(g.RowCount(), 6);
        EXPECT_EQ(g.MergeCount(), 1);
        EXPECT_EQ(g.FullCell(2, 3), (TGridRect{1, 2, 2, 4}));
        // The raw texts show that no row was removed or moved, which the row count alone would not
        // prove.
        for (int r = 0; r < 6; ++r) EXPECT_EQ(g.GridCells(0, r), QString("0,%1").arg(r));
    }
}

TEST(BaseGridEdits, SwapsCarryRangesInsideOneLineAndSplitTheOthers)
{
    runEditCases({
        {"rows outside the range", [](TBaseGrid& g) { g.SwapRows(0, 6); }, {{1, 2, 2, 4}}},
        {"a row of the range", [](TBaseGrid& g) { g.SwapRows(3, 6); }, {}},
        {"columns outside the range", [](TBaseGrid& g) { g.SwapCols(0, 3); }, {{1, 2, 2, 4}}},
        {"a column of the range", [](TBaseGrid& g) { g.SwapCols(2, 4); }, {}},
    });
    TestGrid g;
    g.SetRowCount(6);
    fillCoords(g);
    g.MergeCells(1, 1, 3, 1);  // one row: travels with it
    g.MergeCells(0, 3, 1, 2);  // one column: travels with it
    // Swapping rows 1 and 5 carries the one-row range to row 5 and leaves rows 3 and 4 alone.
    // Swapping columns 0 and 4 then carries the one-column range over and does not touch columns 1
    // to 3 of the other one.
    g.SwapRows(1, 5);
    g.SwapCols(0, 4);
    EXPECT_EQ(rangeErrors(g, {TGridRect{1, 5, 3, 5}, TGridRect{4, 3, 4, 4}}), Errors{});
    EXPECT_EQ(g.GridCells(4, 3), "0,3");
    EXPECT_EQ(g.GridCells(1, 5), "1,1");
}

TEST(BaseGridEdits, ASingleRowRangeMovesWithItsRow)
{
    TestGrid g;
    g.MergeCells(1, 1, 3, 1);
    g.MoveRow(1, 4);
    EXPECT_EQ(rangeErrors(g, {TGridRect{1, 4, 3, 4}}), Errors{});
}

TEST(BaseGridEdits, PropertiesAndTextsTravelWithTheirRows)
{
    TestGrid g;
    g.SetRowCount(6);
    fillCoords(g);
    g.CellProperties(2, 3)->SetBrushColor(clRed);
    // The coloured cell is followed through three edits: two rows inserted above move it from row
    // 3 to 5, deleting four rows brings it to row 1, and the column move takes it from column 2 to
    // 0.
    g.InsertRows(1, 2);
    EXPECT_EQ(g.Cells(2, 5), "2,3");
    EXPECT_EQ(g.CellProperties(2, 5)->BrushColor(), clRed);
    EXPECT_EQ(g.CellProperties(2, 5)->OwnerRow(), 5);
    // The old slot must be empty afterwards, which shows that the properties were moved and not
    // copied.
    EXPECT_FALSE(g.HasCellProperties(2, 3));
    g.DeleteRows(0, 4);
    EXPECT_EQ(g.CellProperties(2, 1)->BrushColor(), clRed);
    EXPECT_EQ(g.CellProperties(2, 1)->OwnerRow(), 1);
    g.MoveColumn(2, 0);
    EXPECT_EQ(g.CellProperties(0, 1)->BrushColor(), clRed);
    EXPECT_EQ(g.CellProperties(0, 1)->OwnerCol(), 0);
    EXPECT_EQ(g.Cells(0, 1), "2,3");
}

TEST(BaseGridEdits, PropertiesKnowTheirCellThroughHidingAndAfterTheyLeave)
{
    TestGrid g;
    g.SetRowCount(10);
    TCellProperties* p = g.CellProperties(1, 6);
    TCellProperties* q = g.CellProperties(3, 2);
    g.SetRowHidden(1, true);
    EXPECT_EQ(p->OwnerRow(), 5) << "one row above it hidden";
    EXPECT_EQ(q->OwnerRow(), 1);
    // Row numbers here still count hidden rows: p was created in row 6 and is hidden by that
    // number, although it was displayed as row 5 after the first call.
    g.SetRowHidden(6, true);
    EXPECT_EQ(p->OwnerRow(), -1) << "its own row hidden";
    // Inserted while two rows are hidden, so the hidden rows have to shift too. Once everything is
    // shown again, p is at 6 + 3 = 9 and q at 2 + 3 = 5.
    g.InsertRows(0, 3);
    g.SetRowsHidden(0, 9, false);
    EXPECT_EQ(p->OwnerRow(), 9);
    EXPECT_EQ(q->OwnerRow(), 5);
    g.repainted.clear();
    p->SetBrushColor(clRed);
    EXPECT_EQ(g.repainted, std::vector<QPoint>{QPoint(1, 9)}) << "the repaint goes to where it is now";
    // Taken out of its slot, it keeps the cell it had.
    g.InsertCols(0, 1);
    std::unique_ptr<TCellObject> taken = g.TakeObject(2, 9);
    ASSERT_EQ(taken.get(), p);
    // Only q is still in the grid, so it moves from row 5 to 10. The object taken out keeps the
    // column 2 and row 9 it had when it left.
    g.InsertRows(0, 5);
    EXPECT_EQ(p->OwnerCol(), 2);
    EXPECT_EQ(p->OwnerRow(), 9);
    EXPECT_EQ(q->OwnerRow(), 10);
    EXPECT_EQ(q->OwnerCol(), 4);
}

TEST(BaseGridEdits, ShrinkingTheGridCutsRangesAtTheNewEdge)
{
    TestGrid g;
    g.SetRowCount(8);
    g.MergeCells(1, 4, 3, 4);
    // The range covers rows 4 to 7, and the rows from 6 on are cut away, which leaves rows 4 and
    // 5. The base stays where it is and only the extent shrinks.
    g.SetRowCount(6);
    EXPECT_EQ(rangeErrors(g, {TGridRect{1, 4, 3, 5}}), Errors{});
    g.SetColCount(3);
    EXPECT_EQ(rangeErrors(g, {TGridRect{1, 4, 2, 5}}), Errors{});
    g.SetColCount(2);
    // Only cell (1, 4) is left of the range. Unlike an explicit 1 x 1 merge, the cut resets its
    // spans to -1 and takes it out of the count.
    g.SetRowCount(5);
    EXPECT_EQ(rangeErrors(g, {}), Errors{}) << "a range cut to one cell is no range";
}

// --- Bad indexes ---------------------------------------------------------------------------------------------

TEST(BaseGridErrors, CellAccessOutsideTheGridRaisesTheGridError)
{
    struct Access {
        const char* name;
        std::function<void(TBaseGrid&, int, int)> call;
    };
    const std::vector<Access> accesses = {
        {"Cells read", [](TBaseGrid& g, int c, int r) { (void)g.Cells(c, r); }},
        {"Cells write", [](TBaseGrid& g, int c, int r) { g.SetCells(c, r, "x"); }},
        {"Objects read", [](TBaseGrid& g, int c, int r) { (void)g.Objects(c, r); }},
        {"Objects write", [](TBaseGrid& g, int c, int r) { g.SetObjects(c, r, nullptr); }},
        {"GraphicObjects read", [](TBaseGrid& g, int c, int r) { (void)g.GraphicObjects(c, r); }},
        {"GraphicObjects write", [](TBaseGrid& g, int c, int r) { g.SetGraphicObjectEx(c, r, nullptr); }},
        {"CellProperties read", [](TBaseGrid& g, int c, int r) { (void)g.CellProperties(c, r); }},
        {"CellProperties write", [](TBaseGrid& g, int c, int r) { g.SetCellProperties(c, r, nullptr); }},
        {"MergeCells", [](TBaseGrid& g, int c, int r) { g.MergeCells(c, r, 2, 2); }},
        {"SplitCells", [](TBaseGrid& g, int c, int r) { g.SplitCells(c, r); }},
        {"ClearCell", [](TBaseGrid& g, int c, int r) { g.ClearCell(c, r); }},
    };
    struct Index {
        int c, r;
        const char* message;
    };
    // The grid is 5 x 5, so 5 is the first index past the end. Each entry has only one bad
    // coordinate, which settles which of the two messages is expected.
    const std::vector<Index> indexes = {
        {-1, 0, "Invalid column accessed"}, {5, 0, "Invalid column accessed"}, {INT_MIN, 2, "Invalid column accessed"},
        {0, -1, "Invalid row accessed"},    {0, 5, "Invalid row accessed"},    {2, INT_MAX, "Invalid row accessed"},
    };
    for (const Access& a : accesses)
        for (const Index& i : indexes) {
            SCOPED_TRACE(testing::Message() << a.name << " at " << i.c << "," << i.r);
            // A new grid for each pair of access and index, so the check for stored objects
            // concerns this one call only.
            TestGrid g;
            EXPECT_EQ(errorText([&] { a.call(g, i.c, i.r); }), i.message);
            EXPECT_FALSE(g.HasObjects()) << "a refused access stores nothing";
        }
}

TEST(BaseGridErrors, BadEditsRaiseTheGridError)
{
    TestGrid g;
    fillCoords(g);
    EXPECT_EQ(errorText([&] { g.DeleteRows(5, 1); }), "Invalid row accessed");
    EXPECT_EQ(errorText([&] { g.InsertRows(-1, 1); }), "Invalid row accessed");
    EXPECT_EQ(errorText([&] { g.InsertRows(0, -3); }), "Invalid row accessed");
    EXPECT_EQ(errorText([&] { g.MoveRow(0, 5); }), "Invalid row accessed");
    EXPECT_EQ(errorText([&] { g.DeleteCols(5, 1); }), "Invalid column accessed");
    // Inserting accepts an index up to the count itself, which appends, so 7 is used here to be
    // clearly out of range. Deleting needs an existing line, which is why 5 is already refused
    // above.
    EXPECT_EQ(errorText([&] { g.InsertCols(7, 1); }), "Invalid column accessed");
    EXPECT_EQ(errorText([&] { g.MoveColumn(-1, 0); }), "Invalid column accessed");
    EXPECT_EQ(errorText([&] { g.ClearRowCells(5); }), "Invalid row accessed");
    EXPECT_EQ(errorText([&] { g.ClearColumnCells(-1); }), "Invalid column accessed");
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.Cells(4, 4), "4,4");
    g.DeleteRows(3, 1000);  // a count beyond the rows left is cut to them
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(0, 2), "0,2");
}

TEST(BaseGridErrors, QueriesOutsideTheGridAnswerUnmerged)
{
    TestGrid g;
    // The whole grid is one range, so an outside index that was clamped or wrapped into the grid
    // would hit a merged cell and fail the checks below.
    g.MergeCells(0, 0, 5, 5);
    struct Index {
        int c, r;
    };
    for (Index i : {Index{-1, 0}, Index{5, 0}, Index{0, -1}, Index{0, 5}, Index{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(testing::Message() << i.c << "," << i.r);
        EXPECT_FALSE(g.HasCellProperties(i.c, i.r));
        EXPECT_FALSE(g.IsMergedCell(i.c, i.r));
        EXPECT_TRUE(g.IsBaseCell(i.c, i.r));
        EXPECT_EQ(g.BaseCell(i.c, i.r), QPoint(i.c, i.r));
        EXPECT_EQ(g.CellSpan(i.c, i.r), QPoint(0, 0));
        EXPECT_EQ(g.CellExt(i.c, i.r), QPoint(0, 0));
    }
}

TEST(BaseGridErrors, RawCellsKeepCellsBeyondTheCountsButRefuseNegativeIndexes)
{
    TestGrid g;
    // The raw access accepts a cell beyond the counts without growing the grid. The text becomes
    // readable through Cells once the counts reach it.
    g.SetGridCell(6, 7, "later");
    EXPECT_EQ(g.GridCells(6, 7), "later");
    EXPECT_EQ(g.RowCount(), 5);
    g.SetColCount(7);
    g.SetRowCount(8);
    EXPECT_EQ(g.Cells(6, 7), "later");
    EXPECT_EQ(errorText([&] { g.SetGridCell(-1, 0, "x"); }), "Invalid column accessed");
    EXPECT_EQ(errorText([&] { (void)g.GridCells(0, -1); }), "Invalid row accessed");
    // Both indexes are bad here, and the column is the one reported.
    EXPECT_EQ(errorText([&] { (void)g.GridObjects(-1, -1); }), "Invalid column accessed");
}

TEST(BaseGridErrors, ABrokenEncodingNeverLeadsOutsideTheGrid)
{
    TestGrid g;
    fillCoords(g);
    auto bogus = std::make_unique<TCellProperties>(nullptr, 0, 0);
    bogus->SetIsBaseCell(false);
    // From column 1 this leads to 1 - 3 = -2, so there is no base to resolve to. The cell must
    // then answer as its own base for reading and writing.
    bogus->SetCellSpanX(3);  // claims a base three columns to the left of column 1
    bogus->SetCellSpanY(0);
    g.SetCellProperties(1, 1, std::move(bogus));
    EXPECT_EQ(g.BaseCell(1, 1), QPoint(1, 1));
    EXPECT_EQ(g.Cells(1, 1), "1,1");
    g.SetCells(1, 1, "own");
    EXPECT_EQ(g.GridCells(1, 1), "own");
    // Splitting has no range to undo here, but it must still reset the bad fields, so the cell
    // ends up as a plain base cell with spans of -1.
    g.SplitCells(1, 1);
    EXPECT_TRUE(g.GridObjects(1, 1)->IsBaseCell());
    EXPECT_EQ(g.GridObjects(1, 1)->CellSpanX(), -1);
}

// --- Repainting ----------------------------------------------------------------------------------------------

TEST(BaseGridRepaint, AWrittenCellOfAShownGridRepaintsThatCellOnly)
{
    // The grid class itself is used here, because TestGrid replaces RepaintCell with a recorder
    // and would not cause any real painting.
    TBaseGrid g;
    g.SetScrollBars(Grids::ssNone);
    g.resize(320, 200);
    g.SetColCount(6);
    g.SetRowCount(20);
    g.SetDefaultColWidth(50);
    g.SetDefaultRowHeight(20);
    testsupport::PaintRegionRecorder paints(&g);
    ASSERT_TRUE(paints.ShowAndSettle());
    // Cells lie edge to edge, each holding its own grid lines: (c * 50, r * 20), 50 x 20.
    const auto cell = [&](int c, int r) { return QRegion(QRect(c * 50, r * 20, 50, 20)); };
    g.SetCells(2, 3, "plain");
    EXPECT_EQ(paints.Flush(), cell(2, 3));
    g.CellProperties(4, 5)->SetBrushColor(clRed);
    EXPECT_EQ(paints.Flush(), cell(4, 5)) << "a look setter repaints its cell";
    g.SetCells(4, 5, "with properties");
    EXPECT_EQ(paints.Flush(), cell(4, 5));
    g.SetCells(1, 15, "out of view");
    // At 200 pixels high the grid shows rows 0 to 9, so row 15 has nothing on screen to repaint.
    // The text must be stored all the same.
    EXPECT_TRUE(paints.Flush().isEmpty());
    EXPECT_EQ(g.Cells(1, 15), "out of view");
}

