// Shared by the row and column operation tests: a small grid with something of every kind a row carries
// (texts, a coloured cell, a height, hidden neighbours, modified, enabled and selected flags, cell controls),
// a plain model of it that the row edits are applied to the obvious way, and a comparison of the two, plus a
// full text picture of a grid's state for comparing two grids.
#pragma once

#include "controls/grid/AdvGrid.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace rowops {

inline QString at(int c, int r)
{
    return QStringLiteral("%1,%2").arg(c).arg(r);
}

// One real row of the model: its cells, what it carries and an identity for the selection order.
struct MRow {
    int id = 0;
    std::vector<QString> texts;
    TColor colour = clNone;  // of column 2
    bool hidden = false;
    int height = 0;
    bool modified = false;
    bool enabled = true;
    bool selected = false;
    QWidget* control = nullptr;  // in column controlCol
    int controlCol = -1;
};

struct GridModel {
    std::vector<MRow> rows;
    std::vector<int> selectionOrder;  // ids
    bool persistent = false;

    int shownCount() const
    {
        return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const MRow& r) { return !r.hidden; }));
    }
    int realOf(int d) const
    {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (!rows[static_cast<std::size_t>(r)].hidden && d-- == 0) return r;
        return -1;
    }
    // Removes displayed rows (any order).
    void removeShown(std::vector<int> displayed)
    {
        std::vector<int> reals;
        for (int d : displayed) reals.push_back(realOf(d));
        std::sort(reals.rbegin(), reals.rend());
        for (int r : reals) {
            const int id = rows[static_cast<std::size_t>(r)].id;
            selectionOrder.erase(std::remove(selectionOrder.begin(), selectionOrder.end(), id), selectionOrder.end());
            rows.erase(rows.begin() + r);
        }
    }
    // N fresh shown rows before displayed D (at the end for D = shown count), as an insertion does it:
    // hidden rows after the insert point move down with their neighbours, while the row-select flags stay on
    // their indexes (displayed, or real ones when persistent) and the rows move under them.
    void insertShown(int D, int N, int Cols, int Height, int& NextId)
    {
        std::vector<int> selectedAt;  // indexes the flags are kept by, in the order they were selected
        for (int id : selectionOrder) selectedAt.push_back(indexOfId(id));
        const int at = D < shownCount() ? realOf(D) : static_cast<int>(rows.size());
        for (int i = 0; i < N; ++i) {
            MRow r;
            r.id = NextId++;
            r.texts.resize(static_cast<std::size_t>(Cols));
            r.height = Height;
            rows.insert(rows.begin() + at + i, r);
        }
        selectionOrder.clear();
        for (MRow& r : rows) r.selected = false;
        for (int index : selectedAt) {
            int d = 0;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const int key = persistent ? static_cast<int>(r) : (rows[r].hidden ? -1 : d);
                if (!rows[r].hidden) ++d;
                if (key != index) continue;
                rows[r].selected = true;
                selectionOrder.push_back(rows[r].id);
                break;
            }
        }
    }
    int indexOfId(int id) const
    {
        int d = 0;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const MRow& row = rows[static_cast<std::size_t>(r)];
            if (row.id == id) return persistent ? r : (row.hidden ? -1 : d);
            if (!row.hidden) ++d;
        }
        return -1;
    }
};

// The grid against the model: every real cell and row, the displayed flags, the selection order and the
// cell controls.
inline void expectMatches(TZurIrovodUdav& g, const GridModel& m, const std::string& where)
{
    SCOPED_TRACE(where);
    ASSERT_EQ(g.TotalRowCount(), static_cast<int>(m.rows.size()));
    ASSERT_EQ(g.RowCount(), m.shownCount());
    int d = 0;
    int modified = 0;
    std::vector<std::pair<int, int>> controls;
    int controlCount = 0;
    for (int r = 0; r < g.TotalRowCount(); ++r) {
        const MRow& row = m.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < g.AllColCount(); ++c)
            ASSERT_EQ(g.AllGridCells(c, r), row.texts[static_cast<std::size_t>(c)]) << "real cell " << c << "," << r;
        ASSERT_EQ(g.IsHiddenRow(r), row.hidden) << "real row " << r;
        ASSERT_EQ(g.StorageRowHeights(r), row.height) << "real row " << r;
        const TCellProperties* p = g.GetObjectByRealRow(2, r);
        ASSERT_EQ(p ? p->BrushColor() : clNone, row.colour) << "real row " << r;
        if (row.control) {
            controls.emplace_back(row.controlCol, r);
            ++controlCount;
        }
        if (m.persistent) ASSERT_EQ(g.GetRowSelect(r), row.selected) << "real row " << r;
        if (row.hidden) continue;
        ASSERT_EQ(g.RowModified(d), row.modified) << "displayed row " << d;
        ASSERT_EQ(g.RowEnabled(d), row.enabled) << "displayed row " << d;
        if (!m.persistent) ASSERT_EQ(g.GetRowSelect(d), row.selected) << "displayed row " << d;
        modified += row.modified ? 1 : 0;
        ++d;
    }
    EXPECT_EQ(g.ModifiedRowCount(), modified);
    std::vector<int> order;
    for (int id : m.selectionOrder) order.push_back(m.indexOfId(id));
    EXPECT_EQ(g.SelectedRows(), order) << "the selected rows in the order they were selected";
    std::vector<std::pair<int, int>> listed;
    for (int i = 0; i < g.ControlList().Count(); ++i)
        listed.emplace_back(g.ControlList().Items(i)->X(), g.ControlList().Items(i)->Y());
    std::sort(listed.begin(), listed.end());
    std::sort(controls.begin(), controls.end());
    EXPECT_EQ(listed, controls) << "cell controls by (real column, real row)";
    EXPECT_EQ(g.CellControlCount(), controlCount);
}

// A grid of 6 real columns and 12 real rows in a window, every cell holding its real "column,row". Each data
// row has a height and a colour of its own; real rows 5 and 9 are hidden; displayed rows 2 and 6 are
// modified, displayed row 3 disabled, displayed rows 7, 2 and 4 selected (in that order, disjunct); labels
// sit on (3, real 6) and (1, real 3). The model holds the same.
class RowOpsGrid : public testing::Test {
protected:
    void SetUp() override { build(false); }
    void build(bool persistent)
    {
        parent = std::make_unique<QWidget>();
        parent->resize(700, 700);
        g = new TZurIrovodUdav(parent.get());
        g->SetBounds(0, 0, 600, 600);
        g->SetColCount(6);
        g->SetRowCount(12);
        g->MouseActions().SetDisjunctRowSelect(true);
        g->MouseActions().SetRowSelectPersistent(persistent);
        m = GridModel{};
        m.persistent = persistent;
        for (int r = 0; r < 12; ++r) {
            MRow row;
            row.id = nextId++;
            for (int c = 0; c < 6; ++c) {
                g->SetAllCells(c, r, at(c, r));
                row.texts.push_back(at(c, r));
            }
            row.height = g->DefaultRowHeight();
            if (r > 0) {
                g->SetRowHeights(r, 20 + r);
                g->SetColors(2, r, 0x010000 * static_cast<TColor>(r));
                row.height = 20 + r;
                row.colour = 0x010000 * static_cast<TColor>(r);
            }
            m.rows.push_back(row);
        }
        g->HideRow(5);
        g->HideRow(9);
        m.rows[5].hidden = m.rows[9].hidden = true;
        for (int d : {2, 6}) {
            g->SetRowModified(d, true);
            m.rows[static_cast<std::size_t>(m.realOf(d))].modified = true;
        }
        g->SetRowEnabled(3, false);
        m.rows[static_cast<std::size_t>(m.realOf(3))].enabled = false;
        for (int d : {7, 2, 4}) {
            const int r = m.realOf(d);
            g->SetRowSelect(persistent ? r : d, true);
            m.rows[static_cast<std::size_t>(r)].selected = true;
            m.selectionOrder.push_back(m.rows[static_cast<std::size_t>(r)].id);
        }
        for (auto [c, r] : {std::pair{3, 6}, std::pair{1, 3}}) {
            auto* label = new QLabel(QStringLiteral("L%1").arg(r), parent.get());
            g->SetCellControls(c, g->RealToDisplRow(r), label);
            m.rows[static_cast<std::size_t>(r)].control = label;
            m.rows[static_cast<std::size_t>(r)].controlCol = c;
        }
    }
    std::unique_ptr<QWidget> parent;
    TZurIrovodUdav* g = nullptr;  // owned by parent
    GridModel m;
    int nextId = 1;
};

// Everything a grid shows of its rows and their side structures, as text, for comparing two grids.
// The current cell is given as the base cell of its merged range: removing rows one at a time can leave the
// cursor on a covered cell, removing them at once always leaves it on the base cell; both are that cell.
inline std::string picture(TZurIrovodUdav& g)
{
    std::ostringstream os;
    const int rc = g.RealColIndex(g.Col());
    const QPoint cur = rc >= 0 && rc < g.TotalColCount() && g.Row() < g.RowCount() ? g.BaseCell(rc, g.Row())
                                                                                    : QPoint(rc, g.Row());
    os << "rows " << g.RowCount() << "+" << g.NumHiddenRows() << " cols " << g.ColCount() << "+"
       << g.NumHiddenColumns() << " current " << g.RealToDisplCol(cur.x()) << "," << cur.y() << " merges "
       << g.MergeCount()
       << " modified " << g.ModifiedRowCount() << " controls " << g.CellControlCount() << "\n";
    for (int r = 0; r < g.TotalRowCount(); ++r) {
        os << (g.IsHiddenRow(r) ? "h " : "  ") << g.StorageRowHeights(r) << " |";
        for (int c = 0; c < g.AllColCount(); ++c) {
            os << g.AllGridCells(c, r).toStdString();
            if (const TCellProperties* p = g.GetObjectByRealRow(c, r))
                os << "{" << p->BrushColor() << " " << p->IsBaseCell() << " " << p->CellSpanX() << " "
                   << p->CellSpanY() << "}";
            os << "|";
        }
        if (g.MouseActions().RowSelectPersistent()) os << " sel " << g.GetRowSelect(r);
        os << "\n";
    }
    for (int d = 0; d < g.RowCount(); ++d) {
        os << d << ": m" << g.RowModified(d) << " e" << g.RowEnabled(d);
        if (!g.MouseActions().RowSelectPersistent()) os << " s" << g.GetRowSelect(d);
        for (int c = 0; c < g.AllColCount(); ++c) {
            const TGridRect f = g.FullCell(c, d);
            if (f.Right > f.Left || f.Bottom > f.Top)
                os << " [" << c << ":" << f.Left << "," << f.Top << "-" << f.Right << "," << f.Bottom << "]";
        }
        os << "\n";
    }
    os << "selected:";
    for (int r : g.SelectedRows()) os << " " << r;
    os << "\ncontrols:";
    std::vector<std::pair<int, int>> listed;
    for (int i = 0; i < g.ControlList().Count(); ++i)
        listed.emplace_back(g.ControlList().Items(i)->X(), g.ControlList().Items(i)->Y());
    std::sort(listed.begin(), listed.end());
    for (auto [x, y] : listed) os << " " << x << "," << y;
    os << "\n";
    return os.str();
}

// Records the rectangles DoCellsChanged reports, in order.
inline std::vector<TGridRect>* recordChanges(TZurIrovodUdav& g)
{
    auto log = std::make_shared<std::vector<TGridRect>>();
    g.OnCellsChanged = [log](TObject*, const TGridRect& R) { log->push_back(R); };
    return log.get();
}

}  // namespace rowops
