// Grouping: the plan of header and summary rows, Group and UnGroup built on it (every row moved once),
// SubGroup and SubUnGroup, group calculations and the group count shown in header rows.
#include "controls/grid_data/AdvGrid_group.h"

#include "controls/grid/AdvGrid.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/grid_data/AdvGrid_calc.h"
#include "controls/grid_edit/CellGraphic.h"
#include "platform/Format.h"

#include <algorithm>
#include <optional>

QString groupSentinel()
{
    return QString(QChar(0x00FF)) + QChar(0x00FE);
}

TGroupLayout PlanGroups(const std::vector<QString>& Keys, bool Summary)
{
    std::vector<QStringView> keys(Keys.begin(), Keys.end());
    return PlanGroupsByRef(keys, Summary);
}

TGroupLayout PlanGroupsByRef(const std::vector<QStringView>& Keys, bool Summary)
{
    TGroupLayout L;
    const int n = static_cast<int>(Keys.size());
    L.Rows.reserve(static_cast<std::size_t>(n) + (Summary ? 2u : 1u) * static_cast<std::size_t>(std::min(n, 1 << 20)));
    const QString sentinel = groupSentinel();
    QStringView last = sentinel;
    int open = -1;  // the group being filled
    for (int i = 0; i < n; ++i) {
        const QStringView v = Keys[static_cast<std::size_t>(i)];
        if (v != last) {
            // The rows before (the previous group's, or the sentinel rows before the first group) are closed.
            if (Summary && !L.Rows.empty()) {
                L.Summaries.push_back(static_cast<int>(L.Rows.size()));
                L.Rows.push_back(TGroupLayout::Summary);
            }
            L.Groups.push_back({static_cast<int>(L.Rows.size()), 0, v.toString()});
            L.Rows.push_back(TGroupLayout::Header);
            open = static_cast<int>(L.Groups.size()) - 1;
            last = v;
        }
        L.Rows.push_back(i);
        if (open >= 0) ++L.Groups[static_cast<std::size_t>(open)].DataRows;
    }
    if (Summary && !L.Groups.empty()) {
        L.Summaries.push_back(static_cast<int>(L.Rows.size()));
        L.Rows.push_back(TGroupLayout::Summary);
    }
    return L;
}

namespace {

bool isNone(TColor c)
{
    return c == clNone;
}

TColor rgbOf(TColor c)
{
    return (c & 0xFF000000u) == 0xFF000000u ? platform::ColorToRGB(c) : c;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Colours and merges of header and summary rows

void TZurIrovodUdav::colourGroupRow(int ARow, bool Header)
{
    const TColor color = Header ? FGrouping.HeaderColor() : FGrouping.SummaryColor();
    const TColor colorTo = Header ? FGrouping.HeaderColorTo() : FGrouping.SummaryColorTo();
    const TColor text = Header ? FGrouping.HeaderTextColor() : FGrouping.SummaryTextColor();
    if (!isNone(color)) SetRowColor(ARow, rgbOf(color));
    if (!isNone(colorTo)) SetRowColorTo(ARow, rgbOf(colorTo));
    if (!isNone(text)) SetRowFontColor(ARow, rgbOf(text));
}

void TZurIrovodUdav::mergeGroupRow(int ARow, int FromCol, bool Header)
{
    if (ColCount() - FromCol < 1) return;
    MergeCells(FromCol, ARow, ColCount() - FromCol, 1);
    const TColor color = Header ? FGrouping.HeaderColor() : FGrouping.SummaryColor();
    const TColor colorTo = Header ? FGrouping.HeaderColorTo() : FGrouping.SummaryColorTo();
    const TColor text = Header ? FGrouping.HeaderTextColor() : FGrouping.SummaryTextColor();
    if (!isNone(color)) SetColors(FromCol, ARow, rgbOf(color));
    if (!isNone(colorTo)) SetColorsTo(FromCol, ARow, rgbOf(colorTo));
    if (!isNone(text)) SetFontColors(FromCol, ARow, rgbOf(text));
}

void TZurIrovodUdav::clearGroupRowLook(int ARow, int FromCol, bool Header, bool Merged)
{
    if (Merged) {
        if (IsMergedCell(FromCol, ARow)) SplitCells(FromCol, ARow);
        return;
    }
    const bool coloured = Header ? !isNone(FGrouping.HeaderColor()) || !isNone(FGrouping.HeaderColorTo())
                                 : !isNone(FGrouping.SummaryColor()) || !isNone(FGrouping.SummaryColorTo());
    if (!coloured) return;
    SetRowColor(ARow, clNone);
    SetRowColorTo(ARow, clNone);
}

// ---------------------------------------------------------------------------------------------------------
// Group and UnGroup

std::vector<int> TZurIrovodUdav::columnOrderEntries() const
{
    std::vector<int> out;
    for (int i = 0; i < FColumnOrder.Count(); ++i) out.push_back(FColumnOrder[i]);
    return out;
}

void TZurIrovodUdav::setColumnOrderEntries(const std::vector<int>& Entries)
{
    FColumnOrder.Clear();
    for (std::size_t i = 0; i < Entries.size(); ++i) FColumnOrder.Insert(static_cast<int>(i), Entries[i]);
}

namespace {

// A kept text is marked, so that a row hidden at Group with an empty text is told from one hidden later.
QChar keptMark()
{
    return QChar(0x0001);
}

}  // namespace

void TZurIrovodUdav::Group(int Colindex)
{
    // Column 0 holds the node buttons and fixed columns are never grouped.
    if (Colindex < std::max(FixedCols(), 1) || Colindex >= TotalColCount()) return;
    if (sorting.FGroupColumn != -1) UnGroup();
    const int first = FixedRows();
    const int dataEnd = RowCount() - FixedFooters();
    if (dataEnd <= first) return;

    BeginUpdate();
    const FlagScope flag(grouped.FGrouping, true);
    // Nodes made before stand in the way of the group nodes: their rows stay as plain rows.
    if (HasNodeRows()) RemoveAllNodes();
    sorting.FGroupColumn = Colindex;
    const int displCol = RealToDisplCol(Colindex);
    grouped.FGroupWidth = displCol >= 0 && displCol < ColCount() ? ColWidths(displCol) : DefaultColWidth();
    grouped.FGroupCaption = FixedRows() > 0 ? StorageCells(Colindex, RealRowIndex(0)) : QString();
    grouped.FGroupFooter = FixedFooters() > 0 ? StorageCells(Colindex, RealRowIndex(RowCount() - 1)) : QString();
    const int h = Colindex == 1 ? 2 : 1;

    // Hidden rows take no part; their group texts go aside with the rows, as the column goes.
    grouped.FKeptHiddenTexts = NumHiddenRows() > 0;
    if (grouped.FKeptHiddenTexts) {
        const int keep = StorageColCount();
        SetStorageExtraCols(StorageExtraCols() + 1);
        for (int r = 0; r < TotalRowCount(); ++r)
            if (IsHiddenRow(r)) SetStorageCells(keep, r, keptMark() + StorageCellRef(Colindex, r).toString());
    }
    const int insertAt = dataEnd;
    const int n = dataEnd - first;

    // Sorted (entry i: the data row, as offset, that goes to place i; empty while unsorted), the rows are
    // planned into groups and moved once, sort and grouping together, to their places among the new
    // header and summary rows.
    TGroupLayout plan;
    bool arranged = false;
    const auto arrange = [&](const std::vector<int>& sorted) {
        arranged = true;
        const auto source = [&](int i) { return sorted.empty() ? i : sorted[static_cast<std::size_t>(i)]; };
        {
            // Views into the store: no row changes until the plan is made.
            std::vector<QStringView> keys(static_cast<std::size_t>(n));
            // Sorted rows lie scattered in memory: the rows are asked for ahead.
            constexpr int ahead = TGridCellStore::PrefetchAhead;
            for (int i = 0; i < n; ++i) {
                if (i + ahead < n) PrefetchCell(Colindex, first + source(i + ahead));
                keys[static_cast<std::size_t>(i)] = StorageCellRef(Colindex, RealRowIndex(first + source(i)));
            }
            plan = PlanGroupsByRef(keys, FGrouping.Summary());
        }
        const int m = plan.NewRows();
        if (m == 0 && sorted.empty()) return;
        if (m > 0) InsertRows(insertAt, m, true);
        // Data rows to their places, the new rows to the header and summary places.
        std::vector<int> order(plan.Rows.size());
        int fresh = n;
        for (std::size_t i = 0; i < plan.Rows.size(); ++i) order[i] = plan.Rows[i] >= 0 ? source(plan.Rows[i]) : fresh++;
        if (sorted.empty()) {
            applyRowOrder(first, std::move(order));
            return;
        }
        // The cross-reference goes as the sort and then the grouping would have moved it.
        std::vector<int> groupOrder(plan.Rows.size());
        fresh = n;
        for (std::size_t i = 0; i < plan.Rows.size(); ++i) groupOrder[i] = plan.Rows[i] >= 0 ? plan.Rows[i] : fresh++;
        // The sort's part of the move leaves the flags that a sort keeps on their places.
        const bool selection = FMouseActions.DisjunctRowSelect() && FNavigation.MoveRowOnSort();
        const bool modified = FShowModified.Enabled();
        if (!selection || !modified) {
            std::vector<int> back(sorted.size());
            for (std::size_t i = 0; i < sorted.size(); ++i) back[static_cast<std::size_t>(sorted[i])] = static_cast<int>(i);
            moveRowFlags(first, back, !selection, !modified);
        }
        applyRowOrder(first, std::move(order), false);
        permuteSortXRef(first, sorted);
        permuteSortXRef(first, groupOrder);
    };
    if (FSortSettings.AutoSortForGrouping()) {
        FSortSettings.SetColumn(Colindex);
        if (FSortSettings.SingleColumn()) {
            // Such a sort moves the column's cells alone: it goes first, the rows after.
            QSort();
        } else {
            // The grid's own QSort hands its order over; one that a descendant replaced moves the rows itself.
            sorting.FGroupArrange = [&](int From, std::vector<int> Order) {
                // The one order of a column sort covers the data rows.
                if (From == first && static_cast<int>(Order.size()) == n)
                    arrange(Order);
                else
                    applyRowOrder(From, std::move(Order));
            };
            struct Drop {
                TGridSortState& s;
                ~Drop() { s.FGroupArrange = nullptr; }
            } drop{sorting};
            QSort();
        }
    }
    if (!arranged) arrange({});
    plan.Rows.clear();
    plan.Rows.shrink_to_fit();

    {
        // The column goes before the rows get their node properties: fewer objects to carry over. The
        // recorded column order keeps the grouped column's entry: the positions answer for a grouped grid
        // from it (ColumnPosition).
        const std::vector<int> order = columnOrderEntries();
        RemoveCols(Colindex, 1);
        setColumnOrderEntries(order);
    }
    const int valueCol = h > Colindex ? h - 1 : h;

    const bool summaryMerged = FGrouping.MergeSummary() && FGrouping.Summary();
    for (const TGroupLayout::TGroup& grp : plan.Groups) {
        const int d = first + grp.HeaderAt;
        SetStorageCells(valueCol, RealRowIndex(d), grp.Value);
        if (!FGrouping.MergeHeader()) colourGroupRow(d, true);
        const int real = RealRowIndex(d);
        const int lastData = first + grp.HeaderAt + grp.DataRows;
        AddNode(real, RealRowIndex(lastData) - real + 1);
    }
    for (int at : plan.Summaries) {
        const int d = first + at;
        MarkSummaryRow(RealRowIndex(d));
        if (!summaryMerged) colourGroupRow(d, false);
    }
    // Every row shown before the first group and no group at all: one node over all of them.
    if (plan.Groups.empty()) AddNode(RealRowIndex(first), dataEnd - first);

    if (FGrouping.MergeHeader())
        for (const TGroupLayout::TGroup& grp : plan.Groups) mergeGroupRow(first + grp.HeaderAt, 1, true);
    if (summaryMerged)
        for (int at : plan.Summaries) mergeGroupRow(first + at, 1, false);

    if (FCellNode.ExpandOne()) {
        for (int d = first; d < RowCount(); ++d)
            if (IsNode(d)) {
                ExpandNode(RealRowIndex(d));
                break;
            }
    }
    if (Col() < 0 || Col() >= ColCount() || Row() < 0 || Row() >= RowCount()) MoveColRow(FixedCols(), first, true);
    if (first < RowCount()) SetRow(first);
    EndUpdate();
    calculator().Invalidate();
}

void TZurIrovodUdav::UnGroup()
{
    const int gc = sorting.FGroupColumn;
    if (gc <= 0) return;
    // Sub-group headers go first, each level putting its values back, so that no header counts as a group.
    for (int c : subGroupColumns()) SubUnGroup(c);
    const bool expandOne = FCellNode.ExpandOne();
    FCellNode.SetExpandOne(false);
    BeginUpdate();
    // Rows a filter hides stay hidden: they are walked by their real index below.
    ExpandAll();

    {
        const std::vector<int> order = columnOrderEntries();
        InsertCols(gc, 1);
        setColumnOrderEntries(order);
    }
    const int displCol = RealToDisplCol(gc);
    if (displCol >= 0 && displCol < ColCount()) SetColWidths(displCol, grouped.FGroupWidth);
    if (FixedRows() > 0) SetStorageCells(gc, RealRowIndex(0), grouped.FGroupCaption);
    if (FixedFooters() > 0) SetStorageCells(gc, RealRowIndex(RowCount() - 1), grouped.FGroupFooter);

    const FlagScope flag(grouped.FGrouping, true);
    const bool summary = FGrouping.Summary();
    const int valueCol = gc == 1 ? 2 : 1;
    const int keep = grouped.FKeptHiddenTexts && StorageExtraCols() > 0 ? StorageColCount() - 1 : -1;
    // The data rows move up over the header and summary rows, which then go as one block at the end of
    // the data: the data rows take exactly the places they had before Group, around hidden rows too.
    const auto keptAside = [&](int real) { return keep >= 0 && !StorageCellRef(keep, real).isEmpty(); };
    const int first = FixedRows();
    // Rows hidden since Group (by a filter) belong to their groups: shown while the rows are put back,
    // hidden again after, their filter level kept.
    std::vector<int> later;
    {
        const int end = RowCount() - FixedFooters();
        const int realFirst = first < RowCount() ? RealRowIndex(first) : TotalRowCount();
        const int realEnd = end < RowCount() ? RealRowIndex(end) : TotalRowCount();
        if (NumHiddenRows() > 0)
            for (int real = realFirst; real < realEnd; ++real)
                if (IsHiddenRow(real) && !keptAside(real)) later.push_back(real);
        if (!later.empty()) SetRowListHidden(later, false);
    }
    std::vector<int> dataRows;
    std::vector<int> groupRows;
    std::vector<std::size_t> laterAt;  // places in dataRows of the rows to hide again
    QString value;
    const int end = RowCount() - FixedFooters();
    const int realFirst = first < RowCount() ? RealRowIndex(first) : TotalRowCount();
    const int realEnd = end < RowCount() ? RealRowIndex(end) : TotalRowCount();
    dataRows.reserve(static_cast<std::size_t>(std::max(end - first, 0)));
    int d = first;
    for (int real = realFirst; real < realEnd; ++real) {
        if (IsHiddenRow(real)) continue;
        // One look at the row's kind serves both tests.
        const TCellType kind = GetCellType(0, d);
        if (kind == ctNode) {
            value = StorageCells(valueCol, real);
            RemoveNode(real);
            FreeCellProperties(0, d);
            clearGroupRowLook(d, 1, true, FGrouping.MergeHeader());
            groupRows.push_back(d - first);
        } else if (kind == ctSummary && summary) {
            clearGroupRowLook(d, 1, false, FGrouping.MergeSummary());
            FreeCellProperties(0, d);
            groupRows.push_back(d - first);
        } else {
            SetStorageCells(gc, real, value);
            if (std::binary_search(later.begin(), later.end(), real)) laterAt.push_back(dataRows.size());
            dataRows.push_back(d - first);
        }
        ++d;
    }
    if (keep >= 0) {
        // Texts kept for rows hidden at Group come back wherever those rows are now.
        for (int r = 0; r < TotalRowCount(); ++r)
            if (const QStringView t = StorageCellRef(keep, r); !t.isEmpty() && t.front() == keptMark())
                SetStorageCells(gc, r, t.mid(1).toString());
        SetStorageExtraCols(StorageExtraCols() - 1);
    }
    grouped.FKeptHiddenTexts = false;
    if (!groupRows.empty()) {
        std::vector<int> order = dataRows;
        order.insert(order.end(), groupRows.begin(), groupRows.end());
        applyRowOrder(first, std::move(order));
        std::vector<int> remove;
        for (int r = first + static_cast<int>(dataRows.size()); r < end; ++r) remove.push_back(r);
        removeRowSet(remove);
    }
    if (!laterAt.empty()) {
        // The data rows now stand in their order from the first data row on.
        std::vector<int> again;
        again.reserve(laterAt.size());
        for (std::size_t k : laterAt) again.push_back(RealRowIndex(first + static_cast<int>(k)));
        SetRowListHidden(again, true);
    }
    sorting.FGroupColumn = -1;
    FCellNode.SetExpandOne(expandOne);
    EndUpdate();
    calculator().Invalidate();
    Invalidate();
}

void TZurIrovodUdav::SetGroupColumn(int Value)
{
    if (Value == -1)
        UnGroup();
    else if (Value > 0)
        Group(Value);
}

// ---------------------------------------------------------------------------------------------------------
// Sub-groups

void TZurIrovodUdav::SubGroup(int Colindex)
{
    if (Colindex < std::max(FixedCols(), 1) || Colindex >= TotalColCount()) return;
    BeginUpdate();
    struct Unlock {
        TZurIrovodUdav& g;
        ~Unlock() { g.EndUpdate(); }
    } unlock{*this};
    grouped.FSubGroupColumn = Colindex;
    const int h = Colindex + 1;
    const int hc = h < TotalColCount() ? h : Colindex;
    const auto special = [this](int d) { return IsNode(d) || IsSummary(d); };
    const auto lookHeader = [&](int d) {
        if (FGrouping.MergeHeader() && h < TotalColCount())
            mergeGroupRow(d, h, true);
        else
            colourGroupRow(d, true);
    };
    const auto closeSub = [&](int d, int span) {
        const int real = RealRowIndex(d);
        AddNode(real, span);
        if (TCellGraphic* g = nodeGraphicReal(real)) g->SetCellVar(Colindex);
    };
    // Only the rows shown are walked: a contracted group keeps its rows as they are. Runs of equal texts
    // get a header inside the group that holds them; the header becomes a node when its run ends.
    const QString sentinel = groupSentinel();
    QString last = sentinel;
    int prev = -1;
    int r = FixedRows() + 1;
    while (r < RowCount() - FixedFooters()) {
        const QString v = GetCellEx(Colindex, r);
        // Below a header nothing was read yet: a text equal to the sentinel must not stop the walk there.
        if (v != last || special(r) || special(r - 1)) {
            if (prev != -1 && !special(prev)) closeSub(prev, r - prev);
            if (!special(r)) {
                InsertChildRow(RealRowIndex(r), 0);
                SetCellEx(hc, r, v);
                lookHeader(r);
            }
            prev = r;
            ++r;
        }
        if (r < RowCount() && !special(r - 1)) {
            last = GetCellEx(Colindex, r);
            SetCellEx(Colindex, r, QString());
            ++r;
        } else {
            last = sentinel;
        }
    }
    // With no row to walk there is nothing to close (the footer rows keep their texts).
    if (prev != -1 && !IsSummary(prev)) {
        closeSub(prev, r - prev);
        lookHeader(prev);
        if (r < RowCount() - FixedFooters() && !special(r - 1)) {
            SetCellEx(Colindex, r, QString());
            ++r;
        }
        if (FGrouping.Summary()) {
            InsertRows(r, 1, true);
            MarkSummaryRow(RealRowIndex(r));
            if (FGrouping.MergeSummary() && h < ColCount())
                mergeGroupRow(r, h, false);
            else
                colourGroupRow(r, false);
        }
    }
    if (FixedRows() < RowCount()) SetRow(FixedRows());
    calculator().Invalidate();
}

std::vector<int> TZurIrovodUdav::subGroupColumns() const
{
    std::vector<int> cols;
    for (int r = 0; r < TotalRowCount(); ++r)
        if (const TCellGraphic* g = nodeGraphicReal(r); g && g->CellVar().toInt() >= 0)
            if (std::find(cols.begin(), cols.end(), g->CellVar().toInt()) == cols.end()) cols.push_back(g->CellVar().toInt());
    return cols;
}

void TZurIrovodUdav::SubUnGroup(int Colindex)
{
    // A column without sub-group headers has no values to put back: its cells stay as they are.
    std::vector<int> cols = subGroupColumns();
    if (Colindex < 0 || std::find(cols.begin(), cols.end(), Colindex) == cols.end()) return;
    BeginUpdate();
    ExpandAll();
    const int h = Colindex + 1;
    // Rows under no header of this column (a group that was contracted while sub-grouping) keep theirs.
    std::optional<QString> value;
    for (int d = FixedRows(); d <= RowCount() - FixedFooters() - 1;) {
        const int real = RealRowIndex(d);
        const TCellGraphic* g = IsNode(d) ? nodeGraphicReal(real) : nullptr;
        if (g && g->CellVar().toInt() == Colindex) {
            value = GetCellEx(h < TotalColCount() ? h : Colindex, d);
            RemoveNode(real);
            clearGroupRowLook(d, h, true, FGrouping.MergeHeader());
            RemoveChildRow(real);
            continue;
        }
        if (g && g->CellVar().toInt() < 0) value.reset();
        if (!g && !IsSummary(d) && value) SetCellEx(Colindex, d, *value);
        ++d;
    }
    cols = subGroupColumns();
    grouped.FSubGroupColumn = cols.empty() ? -1 : cols.back();
    EndUpdate();
    calculator().Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Group calculations

void TZurIrovodUdav::GroupCalc(int Colindex, int Method)
{
    if (Method < 1 || Method > 8) return;
    TGridCalculator& calc = calculator();
    for (int n = FixedRows(); n < RowCount();) {
        if (!IsNode(n) || GetNodeState(n)) {
            ++n;
            continue;
        }
        const int s = GetNodeSpan(n);
        // A node without a span of its own has no rows to calculate.
        if (s <= 0) {
            ++n;
            continue;
        }
        const int target = FGrouping.Summary() ? n + s : n;
        if (target >= RowCount()) break;
        const TGridCalculator::TRange R = calc.Range(n + 1, n + s - 1);
        switch (Method) {
        case 1: SetFloats(Colindex, target, calc.Sum(Colindex, R)); break;
        case 2: SetFloats(Colindex, target, calc.Avg(Colindex, R)); break;
        case 3: SetFloats(Colindex, target, calc.Min(Colindex, R)); break;
        case 4: SetFloats(Colindex, target, calc.Max(Colindex, R)); break;
        case 5: SetInts(Colindex, target, s - 1); break;
        case 6: {
            double res = 0;
            if (OnGroupCalc) OnGroupCalc(this, Colindex, n + 1, n + s - 1, res);
            SetFloats(Colindex, target, res);
            break;
        }
        case 7: SetFloats(Colindex, target, calc.Distinct(Colindex, R)); break;
        case 8: SetFloats(Colindex, target, calc.StdDev(Colindex, R)); break;
        default: break;
        }
        n += s;
    }
}

void TZurIrovodUdav::groupCalcWithFooter(int Colindex, int Method, TColumnCalcType Kind)
{
    GroupCalc(Colindex, Method);
    if (FFloatingFooter.Visible() && RowCount() > 0) FFloatingFooter.SetColumnCalc(Colindex, Kind);
}

void TZurIrovodUdav::GroupSum(int Colindex) { groupCalcWithFooter(Colindex, 1, acSUM); }
void TZurIrovodUdav::GroupAvg(int Colindex) { groupCalcWithFooter(Colindex, 2, acAVG); }
void TZurIrovodUdav::GroupMin(int Colindex) { groupCalcWithFooter(Colindex, 3, acMIN); }
void TZurIrovodUdav::GroupMax(int Colindex) { groupCalcWithFooter(Colindex, 4, acMAX); }
void TZurIrovodUdav::GroupCount(int Colindex) { groupCalcWithFooter(Colindex, 5, acCOUNT); }
void TZurIrovodUdav::GroupCustomCalc(int Colindex) { GroupCalc(Colindex, 6); }
void TZurIrovodUdav::GroupDistinct(int Colindex) { GroupCalc(Colindex, 7); }
void TZurIrovodUdav::GroupStdDev(int Colindex) { GroupCalc(Colindex, 8); }

// ---------------------------------------------------------------------------------------------------------
// The group count in header rows

void TZurIrovodUdav::DoGetDisplText(int ACol, int ARow, QString& Value)
{
    TBaseGrid::DoGetDisplText(ACol, ARow, Value);
    // A URL in plain text shows as a link; the first prefix found wins.
    if (look.FURLShowInText) {
        static const char* const prefixes[] = {"HTTP://", "WWW.", "MAILTO:", "HTTPS://", "NNTP://", "FILE://", "FTP://"};
        for (const char* p : prefixes) {
            QString Html;
            if (LinkifyURL(Value, QString::fromLatin1(p), Html)) {
                Value = Html;
                break;
            }
        }
    }
    if (ACol != 1 || !FGrouping.ShowGroupCount() || !HasNodeRows() || !IsNode(ARow)) return;
    const int count = GetNodeSpan(ARow) - GetSubNodeCount(ARow) - 1;
    const QString format = FGrouping.GroupCountFormat();
    if (format.isEmpty()) {
        Value += QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
        return;
    }
    try {
        const std::vector<platform::TVarRec> args{platform::TVarRec(static_cast<long long>(count))};
        Value += platform::Format(format, args);
    } catch (const std::exception&) {
        Value += QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
    }
}
