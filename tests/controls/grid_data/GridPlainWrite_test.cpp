// The bulk writers' straight store writes (text paste, the grid text file and stream) leave the grid exactly
// as the full cell path does: each case is run on the grid class itself, which writes plain cells straight,
// and on a descendant that overrides nothing, which the writers always send through the full path.
#include "controls/grid/AdvGrid.h"

#include "controls/grid_data/GridPlainWrite.h"
#include "platform/Streams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Any descendant goes through the full path.
struct FullPathGrid : TZurIrovodUdav {};

// 6 x 6 cells, one fixed of each, editing on, every cell "c,r".
void fill(TZurIrovodUdav& g)
{
    g.SetColCount(6);
    g.SetRowCount(6);
    auto o = g.Options();
    o.Include(Grids::goEditing);
    g.SetOptions(o);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) g.SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
}

// Every stored text (hidden columns too), each check box's state and the grid's size, one line per row.
QStringList stateOf(TZurIrovodUdav& g)
{
    QStringList out{QStringLiteral("%1x%2").arg(g.AllColCount()).arg(g.RowCount())};
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.AllColCount(); ++c) {
            QString t = g.GetGridCell(c, r);
            bool state = false;
            if (g.HasCheckBox(c, r) && g.GetCheckBoxState(c, r, state)) t += state ? "[x]" : "[ ]";
            row << t;
        }
        out << row.join(u'|');
    }
    return out;
}

struct Case {
    const char* name;
    std::function<void(TZurIrovodUdav&)> setup;
};

// Grids where some cells must not be written straight: each cell kind and hook the full path asks.
const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"plain cells", [](TZurIrovodUdav&) {}},
        {"merged cells", [](TZurIrovodUdav& g) { g.MergeCells(2, 2, 2, 2); }},
        {"read-only cells", [](TZurIrovodUdav& g) {
             g.SetReadOnly(2, 1, true);
             g.SetReadOnly(4, 3, true);
         }},
        {"check boxes", [](TZurIrovodUdav& g) {
             g.AddCheckBox(3, 2, false, false);
             g.AddCheckBox(1, 4, true, false);
         }},
        {"row check boxes in column 0", [](TZurIrovodUdav& g) {
             g.SetFixedCols(0);
             g.MouseActions().SetHotmailRowSelect(true);
         }},
        {"the editable event", [](TZurIrovodUdav& g) {
             g.OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) {
                 if (ACol == 3 || ARow == 4) CanEdit = false;
             };
         }},
        {"the fixed-cell event", [](TZurIrovodUdav& g) {
             g.OnIsFixedCell = [](TObject*, int ARow, int, bool& IsFixed) { IsFixed = ARow == 3; };
         }},
        {"a hidden column", [](TZurIrovodUdav& g) { g.HideColumn(2); }},
        {"no fixed cells", [](TZurIrovodUdav& g) {
             g.SetFixedCols(0);
             g.SetFixedRows(0);
         }},
        {"editing off, pasting always", [](TZurIrovodUdav& g) {
             auto o = g.Options();
             o.Exclude(Grids::goEditing);
             g.SetOptions(o);
             g.Navigation().SetAllowClipboardAlways(true);
             g.SetReadOnly(2, 2, true);
         }},
    };
    return all;
}

// Pasted at (0, 0): more rows and columns than the grid has, a check box's true text, a wide text.
const QString kPasted = QStringLiteral(
    "a0\tb0\tc0\td0\te0\tf0\tg0\r\n"
    "a1\tb1\tc1\td1\te1\tf1\tg1\r\n"
    "a2\tb2\tc2\ttrue\te2\tf2\tg2\r\n"
    "a3\tb3\tc3\td3\te3\tf3\tg3\r\n"
    "a4\ttrue\tc4\t|\\w4\te4\tf4\tg4\r\n"
    "a5\tb5\tc5\td5\te5\tf5\tg5\r\n"
    "a6\tb6\tc6\td6\te6\tf6\tg6\r\n");

struct Pasted {
    QStringList state;
    std::vector<QString> after;
    int n = 0, cols = 0, rows = 0;
};

template <class G>
Pasted paste(const Case& k)
{
    G g;
    fill(g);
    k.setup(g);
    Pasted p;
    g.OnClipboardAfterPasteCell = [&](TObject*, int c, int r, const QString& v) {
        p.after.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v));
    };
    p.n = g.PasteText(0, 0, p.cols, p.rows, kPasted);
    p.state = stateOf(g);
    return p;
}

TEST(PlainWrite, ATextPasteLeavesTheGridAsTheFullCellPathDoes)
{
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        const Pasted plain = paste<TZurIrovodUdav>(k);
        const Pasted full = paste<FullPathGrid>(k);
        EXPECT_EQ(plain.state, full.state);
        EXPECT_EQ(plain.after, full.after);
        EXPECT_EQ(plain.n, full.n);
        EXPECT_EQ(plain.cols, full.cols);
        EXPECT_EQ(plain.rows, full.rows);
        // The paste wrote something in every case: the comparison is not of two untouched grids.
        EXPECT_FALSE(plain.after.empty());
    }
}

TEST(PlainWrite, OnlyCellsWithoutObjectsOfTheGridClassItselfAreWrittenStraight)
{
    TZurIrovodUdav g;
    fill(g);
    g.SetReadOnly(2, 2, true);
    const TPlainCellWriter w(g);
    EXPECT_TRUE(w.Plain(1, 1));
    EXPECT_FALSE(w.Plain(2, 2)) << "a cell with properties";
    EXPECT_FALSE(w.Plain(1, 5)) << "the last row";
    g.MouseActions().SetHotmailRowSelect(true);
    EXPECT_FALSE(w.Plain(0, 1)) << "column 0 with row check boxes";
    EXPECT_TRUE(w.Plain(1, 1));
    FullPathGrid d;
    fill(d);
    EXPECT_FALSE(TPlainCellWriter(d).Plain(1, 1)) << "a descendant";
}

// A saved 6 x 6 grid of other texts loaded into grids prepared as each case says (the load keeps
// properties and merged ranges).
template <class G>
QStringList loaded(const Case& k, const QString& file, bool stream)
{
    G g;
    fill(g);
    k.setup(g);
    if (stream) {
        platform::TMemoryStream s;
        TZurIrovodUdav src;
        fill(src);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) src.SetCells(c, r, QStringLiteral("s%1%2").arg(c).arg(r));
        src.SaveToStream(s);
        s.SetPosition(0);
        g.LoadFromStream(s);
    } else {
        g.LoadFromFile(file);
    }
    return stateOf(g);
}

TEST(PlainWrite, TheTextFileAndStreamLoadLeaveTheGridAsTheFullCellPathDoes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("g.txt");
    TZurIrovodUdav src;
    fill(src);
    src.SetSaveFixedCells(true);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) src.SetCells(c, r, QStringLiteral("n%1%2").arg(c).arg(r));
    src.SetCells(3, 2, "true");
    src.SaveToFile(file, false);
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        for (bool stream : {false, true}) {
            const QStringList plain = loaded<TZurIrovodUdav>(k, file, stream);
            EXPECT_EQ(plain, loaded<FullPathGrid>(k, file, stream)) << (stream ? "stream" : "file");
            EXPECT_TRUE(plain.join(u'|').contains(stream ? "s11" : "n11")) << "the load wrote its cells";
        }
    }
}

}  // namespace
