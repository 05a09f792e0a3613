// Row nodes: adding and removing nodes, expanding and contracting them, their span, level and sub-node
// queries, the parent search, row insertion and removal inside nodes, and the node glyph's hit area.
//
// Invariants: a node is the ctNode graphic in column 0 of its real row; hidden rows stay in the cell store
// with their real index, so a span always counts real rows and a contracted node's rows are exactly the
// hidden rows of its block. NodeLevel of a row = the number of nodes whose block holds it (its own head
// row included). A node nested in a contracted node is expanded, so that expanding the outer node shows
// the whole block; a node contracted while its own row was hidden keeps its rows hidden when they come back.
#include "controls/grid/AdvGrid.h"

#include <QStyle>

#include <algorithm>

namespace {

// Restores a grid's row selection mode when a node operation is done with it.
class RowSelectPause {
public:
    explicit RowSelectPause(TZurIrovodUdav& Grid) : g(Grid)
    {
        disjunct = g.MouseActions().DisjunctRowSelect();
        g.MouseActions().SetDisjunctRowSelect(false);
        rowSelect = g.Options().Contains(Grids::goRowSelect);
        if (rowSelect) {
            row = g.Row();
            top = g.TopRow();
            Grids::TGridOptions o = g.Options();
            o.Exclude(Grids::goRowSelect);
            g.SetOptions(o);
        }
    }
    ~RowSelectPause()
    {
        if (rowSelect) {
            Grids::TGridOptions o = g.Options();
            o.Include(Grids::goRowSelect);
            g.SetOptions(o);
            if (row >= 0 && row < g.RowCount()) g.SetRow(row);
            if (top >= 0 && top < g.RowCount()) g.SetTopRow(top);
        }
        g.MouseActions().SetDisjunctRowSelect(disjunct);
    }
    RowSelectPause(const RowSelectPause&) = delete;
    RowSelectPause& operator=(const RowSelectPause&) = delete;

private:
    TZurIrovodUdav& g;
    bool disjunct = false;
    bool rowSelect = false;
    int row = -1;
    int top = -1;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Storage access

TCellGraphic* TZurIrovodUdav::nodeGraphicReal(int ARow) const
{
    if (ARow < 0 || ARow >= TotalRowCount()) return nullptr;
    const auto* p = dynamic_cast<TCellProperties*>(StorageObjects(0, ARow));
    TCellGraphic* g = p ? asCellGraphic(p->GraphicObject()) : nullptr;
    return g && g->CellType() == ctNode ? g : nullptr;
}

TCellProperties* TZurIrovodUdav::nodePropsReal(int ARow, bool Create)
{
    if (ARow < 0 || ARow >= TotalRowCount() || TotalColCount() <= 0) return nullptr;
    if (auto* p = dynamic_cast<TCellProperties*>(StorageObjects(0, ARow))) return p;
    if (!Create) return nullptr;
    if (!IsHiddenRow(ARow)) return GetCellProperties(0, RealToDisplRow(ARow));
    // A hidden row's cell gets properties with the grid's defaults, as a shown one would.
    auto props = std::make_unique<TCellProperties>(this, 0, -1);
    applyDefaultCellProperties(*props, 0, ARow);
    TCellProperties* p = props.get();
    SetStorageObjects(0, ARow, std::move(props));
    return p;
}

void TZurIrovodUdav::shiftNodeLevels(int ARow, int Span, int Delta)
{
    // A node without a span of its own still covers its head row.
    const int last = std::min(ARow + std::max(Span, 1), TotalRowCount()) - 1;
    for (int r = std::max(ARow, 0); r <= last; ++r) setTagNodeLevel(r, tagNodeLevel(r) + Delta);
}

void TZurIrovodUdav::setFilterTag(int Real, int Level)
{
    const std::uint16_t old = StorageRowTag(Real);
    const auto tag = static_cast<std::uint16_t>((old & ~kFilterTagMask) | (std::clamp(Level, 0, int(kFilterTagMask))));
    if (tag != old) SetStorageRowTag(Real, tag);
}

void TZurIrovodUdav::setTagNodeLevel(int Real, int Level)
{
    const std::uint16_t old = StorageRowTag(Real);
    const auto tag = static_cast<std::uint16_t>((old & kFilterTagMask) | (std::clamp(Level, 0, kMaxTagNodeLevel) << kFilterTagBits));
    if (tag != old) SetStorageRowTag(Real, tag);
}

int TZurIrovodUdav::rowNodeLevelReal(int ARow) const
{
    if (ARow < 0 || ARow >= TotalRowCount() || TotalColCount() <= 0) return 0;
    const auto* p = dynamic_cast<const TCellProperties*>(StorageObjects(0, ARow));
    return tagNodeLevel(ARow) + (p ? p->NodeLevel() : 0);
}

int TZurIrovodUdav::RowNodeLevel(int ARow)
{
    if (ARow < 0 || ARow >= RowCount()) return 0;
    return rowNodeLevelReal(RealRowIndex(ARow));
}

int TZurIrovodUdav::nodeBlockEnd(int ARow, const TCellGraphic& G, bool ShownOnly)
{
    const int total = TotalRowCount();
    if (G.CellIndex() > 0) return std::min(ARow + G.CellIndex(), total);
    // Up to the next node row, never into the footer rows.
    int end = total;
    if (FixedFooters() > 0 && RowCount() - FixedFooters() >= 0) end = RealRowIndex(RowCount() - FixedFooters());
    for (int r = ARow + 1; r < end; ++r) {
        if (ShownOnly && IsHiddenRow(r)) continue;
        if (nodeGraphicReal(r)) return r;
    }
    return std::max(end, ARow + 1);
}

void TZurIrovodUdav::unhideNodeBlock(int FromRow, int ToRow)
{
    // Rows a filter (or HideRowList) hid carry their level as row tag and stay hidden while it holds.
    const auto filtered = [this](int r) {
        const std::uint16_t tag = filterTag(r);
        return tag != 0 && std::find(nodes.FContractLevels.begin(), nodes.FContractLevels.end(), tag) ==
                               nodes.FContractLevels.end();
    };
    bool any = false;
    if (HasStorageRowTags())
        for (int r = FromRow; r <= ToRow && !any; ++r) any = RowHidden(r) && filtered(r);
    if (!any) {
        UnHideRows(FromRow, ToRow);
        return;
    }
    std::vector<int> rows;
    for (int r = FromRow; r <= ToRow; ++r)
        if (RowHidden(r) && !filtered(r)) rows.push_back(r);
    if (rows.empty()) return;
    for (int r : rows) setFilterTag(r, 0);
    SetRowListHidden(rows, false);
    showRowControls(rows.front(), rows.back(), true);
    Invalidate();
}

void TZurIrovodUdav::hideContractedBlocks(int FromRow, int ToRow)
{
    for (int r = FromRow; r <= ToRow; ++r) {
        const TCellGraphic* g = nodeGraphicReal(r);
        if (!g || !g->CellBoolean()) continue;
        const int end = nodeBlockEnd(r, *g, false);
        if (end - 1 > r) HideRows(r + 1, end - 1);
        r = std::max(r, end - 1);
    }
}

void TZurIrovodUdav::nodeRowsRemoved(const std::vector<int>& Rows)
{
    int removed = 0;
    for (int d : Rows)
        if (IsNode(d)) ++removed;
    nodes.FNodeCount = std::max(nodes.FNodeCount - removed, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Adding and removing nodes

void TZurIrovodUdav::AddNode(int ARow, int Span)
{
    if (ARow < 0 || ARow >= TotalRowCount() || TotalColCount() <= 0) return;
    // A node made again on the same row replaces the old one, its levels and its count included.
    if (nodeGraphicReal(ARow)) RemoveNode(ARow);
    TCellProperties* props = nodePropsReal(ARow, true);
    if (!props) return;
    auto owned = std::make_unique<TCellGraphic>();
    TCellGraphic* g = owned.get();
    g->SetCellType(ctNode);
    g->SetCellBoolean(false);
    g->SetCellIndex(Span);
    g->SetCellErrFrom(0);
    g->SetCellAngle(RealToDisplRow(ARow));
    g->SetCellVar(-1);
    g->SetCellHAlign(haBeforeText);
    g->SetCellVAlign(vaCenter);
    props->SetGraphicObject(std::unique_ptr<TCellObject>(std::move(owned)));
    shiftNodeLevels(ARow, Span, 1);
    ++nodes.FNodeCount;
    if (nodes.FNodeCount == 1 || !IsHiddenRow(ARow)) Invalidate();
    if (Col() == 0 && ColCount() > 1) SetCol(1);
}

void TZurIrovodUdav::RemoveNode(int ARow)
{
    TCellGraphic* g = nodeGraphicReal(ARow);
    if (!g) return;
    if (g->CellBoolean()) ExpandNode(ARow);
    // The handlers of the expansion may have changed the row.
    g = nodeGraphicReal(ARow);
    if (!g) return;
    shiftNodeLevels(ARow, g->CellIndex(), -1);
    if (auto* p = dynamic_cast<TCellProperties*>(StorageObjects(0, ARow))) p->TakeGraphicObject();
    nodes.FNodeCount = std::max(nodes.FNodeCount - 1, 0);
    Invalidate();
}

void TZurIrovodUdav::RemoveAllNodes()
{
    const FlagScope bulk(nodes.FInBulk, true);
    BeginUpdate();
    // Real rows keep their index while nodes expand, so one pass from the top meets every node.
    for (int r = 0; r < TotalRowCount(); ++r)
        if (nodeGraphicReal(r)) RemoveNode(r);
    nodes.FNodeCount = 0;
    EndUpdate();
    Invalidate();
    CalcFooter(-1);
}

void TZurIrovodUdav::recountNodeRows()
{
    int n = 0;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (GetCellType(0, r) == ctNode) ++n;
    nodes.FNodeCount = n;
    // The levels the nodes give their rows are not in the cells: they are given anew.
    for (int r = 0; r < TotalRowCount(); ++r) setTagNodeLevel(r, 0);
    for (int r = 0; r < TotalRowCount(); ++r)
        if (const TCellGraphic* g = nodeGraphicReal(r)) shiftNodeLevels(r, g->CellIndex(), 1);
    if (n > 0) RepaintCol(0);
}

void TZurIrovodUdav::MarkSummaryRow(int ARow)
{
    TCellProperties* props = nodePropsReal(ARow, true);
    if (!props) return;
    auto owned = std::make_unique<TCellGraphic>();
    owned->SetCellType(ctSummary);
    props->SetGraphicObject(std::unique_ptr<TCellObject>(std::move(owned)));
    if (!IsHiddenRow(ARow)) RepaintCell(0, RealToDisplRow(ARow));
}

// ---------------------------------------------------------------------------------------------------------
// Queries (displayed rows)

bool TZurIrovodUdav::HasNodeRows()
{
    return nodes.FNodeCount > 0;
}

int TZurIrovodUdav::GetRowIndent(int ARow)
{
    if (!HasNodeRows() || ARow < 0 || ARow >= RowCount() || TotalColCount() <= 0) return 0;
    return RowNodeLevel(ARow) * FCellNode.NodeIndent();
}

bool TZurIrovodUdav::GetNodeState(int ARow)
{
    if (!IsNode(ARow)) return false;
    const TCellGraphic* g = nodeGraphicReal(RealRowIndex(ARow));
    return g && g->CellBoolean();
}

void TZurIrovodUdav::SetNodeState(int ARow, bool Value)
{
    if (!IsNode(ARow) || GetNodeState(ARow) == Value) return;
    if (Value)
        ContractNode(RealRowIndex(ARow));
    else
        ExpandNode(RealRowIndex(ARow));
}

int TZurIrovodUdav::GetNodeLevel(int ARow)
{
    if (!IsNode(ARow)) return -1;
    return RowNodeLevel(ARow);
}

int TZurIrovodUdav::GetNodeSpan(int ARow)
{
    if (!IsNode(ARow)) return -1;
    const TCellGraphic* g = nodeGraphicReal(RealRowIndex(ARow));
    return g ? g->CellIndex() : -1;
}

void TZurIrovodUdav::SetNodeSpan(int ARow, int Span)
{
    if (!IsNode(ARow)) return;
    if (TCellGraphic* g = nodeGraphicReal(RealRowIndex(ARow))) g->SetCellIndex(Span);
}

void TZurIrovodUdav::UpdateNodeSpan(int ARow, int Delta)
{
    if (!IsNode(ARow)) return;
    if (TCellGraphic* g = nodeGraphicReal(RealRowIndex(ARow))) g->SetCellIndex(g->CellIndex() + Delta);
}

int TZurIrovodUdav::GetSubNodeCount(int ARow)
{
    if (!IsNode(ARow)) return 0;
    const TCellGraphic* g = nodeGraphicReal(RealRowIndex(ARow));
    return g ? g->CellErrFrom() : 0;
}

void TZurIrovodUdav::UpdateSubNodeCount(int ARow, int Delta)
{
    if (!IsNode(ARow)) return;
    if (TCellGraphic* g = nodeGraphicReal(RealRowIndex(ARow))) g->SetCellErrFrom(g->CellErrFrom() + Delta);
}

int TZurIrovodUdav::GetParentRow(int ARow)
{
    if (!HasNodeRows() || ARow < 0 || ARow >= RowCount()) return -1;
    const bool isNode = IsNode(ARow);
    const int level = isNode ? GetNodeLevel(ARow) : 0;
    const int real = RealRowIndex(ARow);
    // Spans count real rows, so the test is made on real indexes: rows hidden by contracted nodes, filters
    // or HideRows between the node and ARow all count.
    for (int r = ARow; r >= FixedRows(); --r) {
        if (!IsNode(r) || (isNode && GetNodeLevel(r) >= level)) continue;
        const int span = GetNodeSpan(r);
        if (span > 0 && real < RealRowIndex(r) + span) return r;
    }
    return isNode ? ARow : -1;
}

int TZurIrovodUdav::GetNodeSpanType(int ARow)
{
    if (IsNode(ARow)) return 0;
    if (ARow < 0 || ARow >= RowCount() - FixedFooters() - 1) return 1;
    // A next row that no node covers and that has no column-0 properties ends the line.
    const int nextReal = RealRowIndex(ARow + 1);
    if (tagNodeLevel(nextReal) == 0 && !dynamic_cast<const TCellProperties*>(StorageObjects(0, nextReal))) return 1;
    return RowNodeLevel(ARow + 1) >= RowNodeLevel(ARow) ? 2 : 1;
}

// ---------------------------------------------------------------------------------------------------------
// Expanding and contracting (real rows)

void TZurIrovodUdav::ExpandNode(int ARow)
{
    TCellGraphic* g = nodeGraphicReal(ARow);
    if (!g) return;
    if (FCellNode.ExpandOne()) {
        // One node open at a time, also when this one is open already (it closes and opens again alone);
        // the nodes holding it stay open, or it would vanish.
        for (int d = FixedRows(); d < RowCount(); ++d) {
            const int r = RealRowIndex(d);
            const TCellGraphic* other = nodeGraphicReal(r);
            if (!other || other->CellBoolean()) continue;
            if (r < ARow && ARow < nodeBlockEnd(r, *other, false)) continue;
            ContractNode(r);
        }
        g = nodeGraphicReal(ARow);
    }
    if (!g || !g->CellBoolean()) return;
    if (IsHiddenRow(ARow)) {
        // Inside a hidden block: its rows come back with the block.
        g->SetCellBoolean(false);
        return;
    }
    g->SetCellBoolean(false);
    const int end = g->CellIndex() > 0 ? NextShownRow(ARow + 1) : nodeBlockEnd(ARow, *g, true);
    {
        RowSelectPause pause(*this);
        const bool locked = cellControls.FControlList.Count() == 0;
        if (locked) BeginUpdate();
        if (end - 1 > ARow) {
            unhideNodeBlock(ARow + 1, end - 1);
            hideContractedBlocks(ARow + 1, end - 1);
        }
        if (locked) EndUpdate();
    }
    RepaintCell(0, RealToDisplRow(ARow));
    if (!nodes.FInBulk) CalcFooter(-1);
}

void TZurIrovodUdav::ContractNode(int ARow)
{
    TCellGraphic* g = nodeGraphicReal(ARow);
    if (!g || g->CellBoolean()) return;
    HideInplaceEdit();
    const FlagScope forced(editing.FForceSel, true);
    g = nodeGraphicReal(ARow);
    if (!g || g->CellBoolean()) return;
    g->SetCellBoolean(true);
    const int end = nodeBlockEnd(ARow, *g, true);
    // Nested contracted nodes open: their rows go with this block and come back open with it.
    for (int r = ARow + 1; r < end; ++r)
        if (TCellGraphic* inner = nodeGraphicReal(r); inner && inner->CellBoolean()) inner->SetCellBoolean(false);
    if (end - 1 > ARow) HideRows(ARow + 1, end - 1);
    if (!IsHiddenRow(ARow)) RepaintCell(0, RealToDisplRow(ARow));
    if (!nodes.FInBulk) CalcFooter(-1);
}

void TZurIrovodUdav::ExpandAll()
{
    const FlagScope bulk(nodes.FInBulk, true);
    BeginUpdate();
    // Real rows keep their index, and a node's rows lie below it: one pass opens nested nodes too.
    for (int r = RealRowIndex(FixedRows()); r >= 0 && r < TotalRowCount(); ++r) {
        TCellGraphic* g = nodeGraphicReal(r);
        if (!g) continue;
        if (g->CellBoolean()) ExpandNode(r);
        if ((g = nodeGraphicReal(r))) g->SetCellBoolean(false);
    }
    EndUpdate();
    CalcFooter(-1);
}

void TZurIrovodUdav::ContractAll()
{
    const FlagScope bulk(nodes.FInBulk, true);
    BeginUpdate();
    ExpandAll();
    TIntList rows(0, 0);
    const int dataEnd = RowCount() - FixedFooters();
    int d = FixedRows();
    while (d < RowCount()) {
        const int r = RealRowIndex(d);
        TCellGraphic* g = IsNode(d) ? nodeGraphicReal(r) : nullptr;
        if (!g) {
            ++d;
            continue;
        }
        g->SetCellBoolean(true);
        int span = g->CellIndex();
        if (span <= 0) {
            int e = d + 1;
            while (e < dataEnd && !IsNode(e)) ++e;
            span = std::max(e - d, 1);
        }
        const int last = std::min(d + span, RowCount()) - 1;
        for (int c = d + 1; c <= last; ++c) rows.Add(c);
        d += span;
    }
    if (rows.Count() > 0) {
        HideRowList(rows);
        nodes.FContractLevels.push_back(static_cast<std::uint16_t>(std::min(filter.FFilterLevel, int(kFilterTagMask))));
    }
    if (cellControls.FControlList.Count() > 0) CellControlsUpdate(false);
    EndUpdate();
    CalcFooter(-1);
}

// ---------------------------------------------------------------------------------------------------------
// Rows inside nodes

void TZurIrovodUdav::InsertChildRow(int ARow, int InsertAt)
{
    if (ARow < 0 || ARow > TotalRowCount()) return;
    const int r = ARow < TotalRowCount() ? RealToDisplRow(ARow) : RowCount();
    insertChildRow(ARow, InsertAt, r < RowCount() ? GetParentRow(r) : -1);
}

void TZurIrovodUdav::insertChildRow(int ARow, int InsertAt, int Parent)
{
    if (ARow < 0 || ARow > TotalRowCount()) return;
    // A node without a span of its own grows by itself; one with a span takes the row into it.
    const auto grow = [this](int d) {
        if (GetNodeSpan(d) <= 0) return;
        UpdateNodeSpan(d, 1);
        UpdateSubNodeCount(d, 1);
    };
    const int realRow = ARow;
    const int pReal = Parent >= 0 ? RealRowIndex(Parent) : -1;
    int newLevel = 1;
    if (Parent >= 0) {
        grow(Parent);
        newLevel = RowNodeLevel(Parent);
        ExpandNode(pReal);
        // Every enclosing node of a lower level grows by the row too.
        int cur = RealToDisplRow(pReal);
        int level = newLevel;
        while (level > 1 && cur >= FixedRows()) {
            const int a = GetParentRow(cur);
            if (a < 0 || a == cur || GetNodeLevel(a) >= level) break;
            grow(a);
            const int aReal = RealRowIndex(a);
            level = GetNodeLevel(a);
            ExpandNode(aReal);
            cur = RealToDisplRow(aReal);
        }
    }
    // Expanding may have moved the row on the display.
    const int r = realRow < TotalRowCount() ? RealToDisplRow(realRow) : RowCount();
    const bool intoNode = r < RowCount() && IsNode(r) && InsertAt == 0;
    const int at = std::clamp(intoNode ? r + 1 : r + InsertAt, 0, RowCount());
    InsertRows(at, 1, true);
    if (intoNode) {
        // The node row's contents go down into its new first child; the node keeps its graphic.
        const int from = RealRowIndex(r);
        const int to = RealRowIndex(at);
        for (int c = 0; c < TotalColCount(); ++c) {
            SetStorageCells(c, to, StorageCells(c, from));
            SetStorageCells(c, from, QString());
            if (c > 0 && StorageObjects(c, from)) SetStorageObjects(c, to, TakeStorageObject(c, from));
        }
        Invalidate();
    }
    if (Parent >= 0) {
        // The new row's level: its parent's, whatever its column-0 properties say.
        const int real = RealRowIndex(at);
        const auto* p = dynamic_cast<const TCellProperties*>(StorageObjects(0, real));
        setTagNodeLevel(real, newLevel - (p ? p->NodeLevel() : 0));
    }
}

void TZurIrovodUdav::RemoveChildRow(int ARow)
{
    if (ARow < 0 || ARow >= TotalRowCount() || IsHiddenRow(ARow)) return;
    const int realRow = ARow;
    int p = GetParentRow(RealToDisplRow(ARow));
    if (p >= 0) {
        const int L = GetNodeLevel(p);
        if (GetNodeSpan(p) > 1) {
            UpdateNodeSpan(p, -1);
            UpdateSubNodeCount(p, -1);
        }
        for (;;) {
            const int pReal = RealRowIndex(p);
            ExpandNode(pReal);
            p = RealToDisplRow(pReal);
            if (GetNodeLevel(p) <= 1) break;
            const int a = GetParentRow(p);
            if (a < 0 || a == p || GetNodeLevel(a) >= L) break;
            p = a;
            if (GetNodeSpan(p) > 1) {
                UpdateNodeSpan(p, -1);
                UpdateSubNodeCount(p, -1);
            }
        }
    }
    // The expansions above may have moved the row on the display; its cell controls move up with it.
    DeleteRows(RealToDisplRow(realRow), 1);
    dims.FMaxRowCount = std::max(dims.FMaxRowCount - 1, 0);
}

void TZurIrovodUdav::InsertNormalRow(int ARow)
{
    if (ARow < 0) return;
    // Hidden rows below keep their cells: their real index moves with the store.
    const int at = ARow < TotalRowCount() ? RealToDisplRow(ARow) : RowCount();
    InsertRows(std::min(at, RowCount()), 1, true);
}

void TZurIrovodUdav::RemoveNormalRow(int ARow)
{
    // RemoveRows lowers the maximum row count by the row it removes.
    RemoveRows(ARow, 1);
}

// ---------------------------------------------------------------------------------------------------------
// The node glyph's hit area

bool TZurIrovodUdav::IsOnNodeGlyph(int ARow, int X)
{
    if (!FMouseActions.PreciseNodeClick()) return true;
    const int L = std::clamp(GetNodeLevel(ARow), 0, 1000);
    const int I = std::clamp(FCellNode.NodeIndent(), 0, 1000);
    int b = 4;
    int c = 4;
    switch (FCellNode.NodeType()) {
    case cn3D:
        b = 6;
        c = 0;
        break;
    case cnGlyph:
        b = FCellNode.ExpandGlyph().Empty() ? 0 : FCellNode.ExpandGlyph().Width() / 2;
        c = FCellNode.ExpandGlyph().Empty() ? 0 : 2;
        break;
    case cnLeaf:
        b = 8;
        c = 2;
        break;
    default: break;
    }
    if (UseRightToLeftAlignment()) {
        const bool allFit = VisibleRowCount() >= RowCount() - FixedRows();
        const int v = allFit ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return width() - L * I - b - 2 <= X + v && X + v < width() - (L - 1) * I;
    }
    // Column 0 may not start at the client edge (a frame): X is taken from the cell's left.
    const int x = X - CellRect(0, ARow).Left;
    return c + (L - 1) * I < x && x < b + L * I;
}
