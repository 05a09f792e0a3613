// Filtering: testing rows against the conditions, filter levels, narrowing down while typing, and the header
// filter drop-down (opening on the glyph, the chosen entry, the check list).
//
// Invariants: a level hides rows only among those shown, in one pass over the data rows (one test per row,
// the locale read once per pass) and one call of the hidden-row store; the store tags each row with its
// level, so removing the newest level shows exactly its rows, each at its own real index. The level count
// only grows by ApplyFilter and only shrinks by RemoveLastFilter. A condition that raises while it is
// evaluated fails; the rest of the pass goes on.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_filter.h"
#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/AsgHTMLE.h"
#include "platform/SysUtils.h"

#include <QFontMetrics>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {

// The filter button of a header cell: the 16 pixels at its right, but for 3 pixels of the edge.
constexpr int GlyphLeft = 16;
constexpr int GlyphRight = 3;
constexpr int GlyphHeight = 19;
// The list hangs below the glyph.
constexpr int ListDrop = 16;
// Room around an entry's text when the list sizes itself.
constexpr int EntryMargin = 8;

QString asciiUpper(QString S)
{
    for (QChar& c : S)
        if (c >= u'a' && c <= u'z') c = QChar(char16_t(c.unicode() - 32));
    return S;
}

// "name=condition": the name and the condition; an entry without "=" is both.
void splitEntry(const QString& Entry, QString& Name, QString& Condition)
{
    const qsizetype eq = Entry.indexOf(u'=');
    Name = eq < 0 ? Entry : Entry.left(eq);
    Condition = eq < 0 ? Entry : Entry.mid(eq + 1);
}

// Percent of Done in Total, a half going to the even neighbour.
std::int16_t percentOf(int Done, int Total)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double v = std::nearbyint(static_cast<double>(Done) * 100.0 / Total);
    std::fesetround(mode);
    return static_cast<std::int16_t>(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Creation

void TZurIrovodUdav::createFilterLists()
{
    FDropList = std::make_unique<TDropList>(this);
    FDropCheckList = std::make_unique<TDropCheckList>(this);
    for (QWidget* w : {static_cast<QWidget*>(FDropList.get()), static_cast<QWidget*>(FDropCheckList.get())}) {
        w->setGeometry(0, 0, 0, 0);
        w->hide();
    }
    FDropList->OnSelect = [this](TObject* Sender, int ItemIndex) { FilterDropDownSelect(Sender, ItemIndex); };
    FDropCheckList->OnSelect = [this](TObject* Sender, int ItemIndex) { FilterCheckListSelect(Sender, ItemIndex); };
    const auto forget = [this](TObject*) { filter.FFilterCol = -1; };
    FDropList->OnCancel = forget;
    FDropCheckList->OnCancel = forget;
}

void TZurIrovodUdav::SetFilterDropDownRow(int Value)
{
    if (Value < 0 || Value >= FixedRows()) return;
    filter.FFilterDropDownRow = Value;
    Invalidate();
}

// ---------------------------------------------------------------------------------------------------------
// Testing rows

QString TZurIrovodUdav::filterCellText(const TFilterData& F, int ARow)
{
    QString s;
    if (F.Data() == fcRow) {
        QStringList cells;
        for (int c = 0; c < ColCount(); ++c) cells.append(TStringGrid::Cells(RealColIndex(c), ARow));
        s = cells.join(u'\n');
    } else {
        const int c = F.Column();
        if (c < 0 || c >= TotalColCount()) raiseInvalidColumn();
        switch (F.Data()) {
        case fcNormal: s = TStringGrid::Cells(c, ARow); break;
        case fcStripHTML: s = HTMLToPlainText(GetCellEx(c, ARow)); break;
        case fcCalculated: GetCalculatedCell(c, ARow, s); break;
        default: s = GetCellEx(c, ARow); break;
        }
    }
    s = platform::Trim(s);
    if (s.contains(QStringLiteral("|\\"))) s = DecodeWideCellText(s);
    return s;
}

bool TZurIrovodUdav::MatchFilter(int ARow)
{
    const LocaleSettings locale = filter.FLocale ? *filter.FLocale : currentLocaleSettings();
    bool result = true;
    for (int i = 0; i < FFilter.Count(); ++i) {
        const TFilterData& F = *FFilter.Items(i);
        bool match = false;
        try {
            QString s = filterCellText(F, ARow);
            if (F.Data() == fcRow) {
                match = asciiUpper(s).contains(asciiUpper(F.Condition()));
            } else {
                if (!F.Prefix().isEmpty() && s.startsWith(F.Prefix())) s.remove(0, F.Prefix().size());
                if (!F.Suffix().isEmpty()) {
                    const qsizetype at = s.indexOf(F.Suffix());
                    if (at >= 0 && at == s.size() - F.Suffix().size()) s.truncate(at);
                }
                if (F.Condition().isEmpty())
                    match = true;
                else if (F.Method() == fmLiteral)
                    match = F.Condition() == s;
                else
                    match = MatchFilterExpression(F.Condition(), s, F.CaseSensitive(), locale);
            }
        } catch (const std::exception&) {
            match = false;
        }
        switch (F.Operation()) {
        case foSHORT: result = match; break;
        case foNONE: result = match; break;
        case foAND: result = result && match; break;
        case foXOR: result = result != match; break;
        case foOR: result = result || match; break;
        }
        if (F.Operation() == foSHORT && !match) break;
    }
    if (OnCustomFilter) OnCustomFilter(this, ARow, result);
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Levels

void TZurIrovodUdav::ApplyFilter()
{
    filter.FFilterFixedRows = FixedRows();
    const int first = FixedRows();
    const int last = RowCount() - dims.FFixedFooters - 1;
    const int range = std::max(0, last - first + 1);
    const bool progress = OnFilterProgress && range > 0;
    filter.FLocale = currentLocaleSettings();
    struct ForgetLocale {
        std::optional<LocaleSettings>& l;
        ~ForgetLocale() { l.reset(); }
    } forget{filter.FLocale};

    TIntList failing(0, 0);
    int tested = 0;
    for (int r = first; r <= last; ++r) {
        if (filter.FFilterNormalCellsOnly && (IsNode(r) || IsSummary(r))) continue;
        if (!MatchFilter(r)) failing.Add(r);
        ++tested;
        if (progress) OnFilterProgress(this, percentOf(tested, range));
    }
    HideRowList(failing);
    if (progress) OnFilterProgress(this, percentOf(tested, range));
}

bool TZurIrovodUdav::FilterActive()
{
    return filter.FFilterActive;
}

void TZurIrovodUdav::SetFilterActive(bool Value)
{
    if (Value != filter.FFilterActive) {
        if (Value) {
            if (Row() >= RowCount() || Col() >= ColCount()) FocusCell(FixedCols(), FixedRows());
            BeginUpdate();
            struct Close {
                TZurIrovodUdav& g;
                ~Close() { g.EndUpdate(); }
            } close{*this};
            ApplyFilter();
            selection.FSelHidden = false;
        } else {
            UnHideRowList();
            if (filter.FFilterFixedRows != FixedRows() && filter.FFilterFixedRows < RowCount())
                SetFixedRows(filter.FFilterFixedRows);
            UnHideSelection();
        }
        filter.FFilterActive = Value;
        SetTopRow(FixedRows());
    }
    recalcFooterAfterFilter();
}

bool TZurIrovodUdav::RemoveLastFilter()
{
    if (filter.FFilterLevel == 0) return false;
    UnHideRowList();
    if (filter.FFilterFixedRows != FixedRows() && filter.FFilterFixedRows < RowCount())
        SetFixedRows(filter.FFilterFixedRows);
    UnHideSelection();
    recalcFooterAfterFilter();
    --filter.FFilterLevel;
    // A level ContractAll made is gone with it; the number may come back as a filter's.
    std::erase_if(nodes.FContractLevels, [this](std::uint16_t l) { return l > filter.FFilterLevel; });
    return filter.FFilterLevel > 1;
}

void TZurIrovodUdav::RemoveAllFilters()
{
    if (filter.FFilterLevel == 0) {
        FFilter.Clear();
        return;
    }
    while (filter.FFilterLevel > 0) RemoveLastFilter();
}

void TZurIrovodUdav::FilterRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount()) return;
    if (!MatchFilter(ARow)) HideRow(RealRowIndex(ARow));
}

void TZurIrovodUdav::NarrowDown(const QString& ACondition, int AColumn)
{
    SetFixedRowAlways(true);
    const QString& last = filter.FLastNarrowDown;
    const auto narrow = [&] {
        FFilter.Clear();
        TFilterData* F = FFilter.Add();
        if (AColumn == -1) {
            F->SetData(fcRow);
            F->SetCondition(ACondition);
        } else {
            F->SetData(fcNormal);
            QString cond = u'*' + ACondition + u'*';
            if (cond.contains(u' ')) cond = u'"' + cond + u'"';
            F->SetCondition(cond);
        }
        F->SetCaseSensitive(false);
        F->SetColumn(AColumn);
        ApplyFilter();
    };
    if (!last.isEmpty() && ACondition.size() == last.size() + 1 && ACondition.startsWith(last)) {
        narrow();
    } else if (!ACondition.isEmpty() && ACondition.size() + 1 == last.size() && last.startsWith(ACondition)) {
        RemoveLastFilter();
    } else {
        RemoveAllFilters();
        if (!ACondition.isEmpty()) narrow();
    }
    filter.FLastNarrowDown = ACondition;
    // With the text gone every level is gone too; rows hidden by other means (by hand, contracted nodes)
    // stay hidden rather than being thrown away or shown.
}

void TZurIrovodUdav::recalcFooterAfterFilter()
{
    CalcFooter(-1);
}

// ---------------------------------------------------------------------------------------------------------
// Header filter drop-down

void TZurIrovodUdav::closeFilterDropDowns()
{
    // The check list closes too: left open after the grid forgot its column, its marks would do nothing.
    if (FDropList && FDropList->isVisible()) FDropList->hide();
    if (FDropCheckList && FDropCheckList->isVisible()) FDropCheckList->hide();
    filter.FFilterCol = -1;
}

void TZurIrovodUdav::filterDropDownRelease(int ACol, int ARow, int X, int Y)
{
    if (lifecycle.FDesigning || !FDropList) return;
    const int RC = ACol >= 0 ? RealColIndex(ACol) : -1;
    if (ACol >= 0 && ARow >= 0 && ARow == filter.FFilterDropDownRow && RC != filter.FFilterCol) {
        const TRect R = CellRect(ACol, ARow);
        // The glyph stands at the cell's trailing edge: its left edge when right to left.
        const bool onGlyph = UseRightToLeftAlignment()
                                 ? X > R.Left + GlyphRight - 1 && X < R.Left + GlyphLeft - 1
                                 : X > R.Right - GlyphLeft && X < R.Right - GlyphRight;
        if (onGlyph && Y < R.Top + GlyphHeight && DoGetColumnFilter(RC)) {
            openFilterDropDown(RC, R);
            return;
        }
    }
    closeFilterDropDowns();
}

void TZurIrovodUdav::openFilterDropDown(int RC, const TRect& R)
{
    filter.FFilterCol = RC;
    const bool check = filter.FFilterDropDownCheck;
    TListBox* L = check ? static_cast<TListBox*>(FDropCheckList.get()) : FDropList.get();
    TListBox* other = check ? static_cast<TListBox*>(FDropList.get()) : FDropCheckList.get();
    other->hide();

    QPalette pal = L->palette();
    pal.setColor(QPalette::Base, platform::ToQColor(FFilterDropDown.Color()));
    L->setPalette(pal);
    L->setFont(FFilterDropDown.Font().ToQFont());
    const QFontMetrics fm(L->font());

    QStringList names;
    QStringList conditions;
    int W = 0;
    for (int i = 0; i < filter.FFilterList.Count(); ++i) {
        QString name;
        QString condition;
        splitEntry(filter.FFilterList[i], name, condition);
        names.append(name);
        conditions.append(condition);
        W = std::max(W, fm.horizontalAdvance(name) + EntryMargin);
    }
    if (check) {
        FDropCheckList->SetItems(names);
        for (int i = 0; i < names.size(); ++i) {
            // An entry is marked by a condition of the column that is its name, quoted when it holds a blank.
            const QString T = names[i].contains(u' ') ? u'"' + names[i] + u'"' : names[i];
            for (int k = 0; k < FFilter.Count(); ++k)
                if (FFilter.Items(k)->Column() == RC && FFilter.Items(k)->Condition() == T)
                    FDropCheckList->SetChecked(i, true);
        }
    } else {
        FDropList->SetItems(names);
        FDropList->SetItemIndex(0);
    }

    int width = FFilterDropDown.Width();
    int height = FFilterDropDown.Height();
    if (FFilterDropDown.AutoSize()) {
        const int edge = L->frameWidth();
        const int itemHeight = L->count() > 0 ? L->sizeHintForRow(0) : fm.height();
        height = L->count() * itemHeight + 2 * edge;
        width = W + 2 * edge;
    }
    int left = R.Right - GlyphLeft;
    const int top = R.Top + ListDrop;
    if (FFilterDropDown.ColumnWidth()) {
        width = R.Right - R.Left;
        left = R.Left;
    }
    if (left + width > this->width()) left = std::max(R.Right - width, 0);
    L->SetBounds(left, top, std::max(width, 0), std::max(height, 0));
    L->show();
    L->raise();
    L->SetFocus();
}

void TZurIrovodUdav::FilterDropDownSelect(TObject* /*Sender*/, int ItemIndex)
{
    setFocus(Qt::OtherFocusReason);
    const int C = filter.FFilterCol;
    struct Closed {
        int& col;
        ~Closed() { col = -1; }
    } closed{filter.FFilterCol};
    if (C < 0 || C >= TotalColCount() || ItemIndex < 0) return;
    // Painting asks other columns for their lists too: the list is built again for this column, so that
    // ItemIndex means the entry the user saw.
    DoGetColumnFilter(C);
    if (ItemIndex >= filter.FFilterList.Count()) return;
    QString name;
    QString condition;
    splitEntry(filter.FFilterList[ItemIndex], name, condition);
    if (filter.FAutoFilterUpdate) SetFilterActive(false);
    if (condition == filter.FFilterDropDownClear) condition.clear();
    if (OnFilterSelect) OnFilterSelect(this, C, ItemIndex, name, condition);
    if (!condition.isEmpty())
        FFilter.ColumnFilter(C)->SetCondition(condition);
    else
        FFilter.RemoveColumnFilter(C);
    if (filter.FAutoFilterUpdate) {
        SetFixedRowAlways(true);
        SetFilterActive(true);
        if (RowCount() > FixedRows()) SetRow(FixedRows());
        DoFilterDone();
    }
}

void TZurIrovodUdav::FilterCheckListSelect(TObject* /*Sender*/, int /*ItemIndex*/)
{
    const int C = filter.FFilterCol;
    if (C < 0 || C >= TotalColCount()) return;
    DoGetColumnFilter(C);
    if (filter.FAutoFilterUpdate) SetFilterActive(false);
    FFilter.Clear();
    bool first = true;
    const int n = std::min(FDropCheckList->Count(), filter.FFilterList.Count());
    for (int i = 0; i < n; ++i) {
        if (!FDropCheckList->Checked(i)) continue;
        QString name;
        QString condition;
        splitEntry(filter.FFilterList[i], name, condition);
        if (condition == filter.FFilterDropDownClear) condition.clear();
        if (OnFilterCheck) OnFilterCheck(this, C, i, name, condition, FDropCheckList.get());
        TFilterData* F = FFilter.Add();
        F->SetCondition(condition);
        F->SetColumn(C);
        F->SetOperation(first ? foNONE : foOR);
        first = false;
    }
    SetFilterActive(true);
    FDropCheckList->Invalidate();
}
