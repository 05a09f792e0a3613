// Column layout persistence: the column-states text and the INI or settings-store values.
#include "controls/grid_data/GridColumnLayout.h"

#include "controls/foundation/AdvErrors.h"
#include "controls/grid/AdvGrid.h"
#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QSettings>

#include <vector>

namespace {

// Bounds a width read back to 0..65535. stringToStates refuses the whole text for a width outside
// it, while loadSizes skips that one value and keeps the column's present width.
constexpr int kMaxWidth = 65535;

class IniStore : public TColumnLayoutStore {
public:
    IniStore(const QString& Key, const QString& Section) : ini_(Key), section_(Section) {}
    bool read(const QString& Name, int& Value) const override
    {
        // Value is assigned only once an integer has been parsed, so on false the caller's preset
        // stays as it was.
        if (!ini_.ValueExists(section_, Name)) return false;
        bool ok = false;
        const int v = ini_.ReadString(section_, Name, QString()).toInt(&ok);
        if (ok) Value = v;
        return ok;
    }
    void write(const QString& Name, int Value) override { ini_.WriteInteger(section_, Name, Value); }
    void commit() override { ini_.UpdateFile(); }

private:
    platform::TMemIniFile ini_;
    QString section_;
};

QSettings::Format nativeFormat()
{
    return QSettings::NativeFormat;
}

class SettingsStore : public TColumnLayoutStore {
public:
    SettingsStore(const QString& Key, const QString& Section)
        : settings_(nativeFormat(), QSettings::UserScope, QStringLiteral("ZE40318"), QStringLiteral("GridLayouts"))
    {
        // The registry path's "\" are the store's group separators.
        QString group = Key;
        group.replace(u'\\', u'/');
        // The group stays open for the object's life, so read and write can use bare names such as
        // "Col0".
        settings_.beginGroup(group + u'/' + Section);
    }
    bool read(const QString& Name, int& Value) const override
    {
        const QVariant v = settings_.value(Name);
        if (!v.isValid()) return false;
        bool ok = false;
        // The value may come back as a string or as a number, depending on the backend; going
        // through text puts both to the same integer test.
        const int i = v.toString().toInt(&ok);
        if (ok) Value = i;
        return ok;
    }
    void write(const QString& Name, int Value) override { settings_.setValue(Name, Value); }
    void commit() override
    {
        // QSettings replaces its file through QSaveFile: a failed write leaves the previous one.
        settings_.sync();
        // sync() returns nothing, so the status is the only sign that the write failed.
        if (settings_.status() != QSettings::NoError)
            throw platform::Exception(QStringLiteral("Cannot write the column layout to ") + settings_.fileName());
    }

private:
    mutable QSettings settings_;
};

// A missing or empty part gives an empty list. Splitting an empty string would give one empty
// item, which strictInt would then refuse as a number.
QStringList splitPart(const QStringList& parts, int i)
{
    return i < parts.size() && !parts[i].isEmpty() ? parts[i].split(u',') : QStringList();
}

int strictInt(const QString& s)
{
    int v = 0;
    if (!platform::TryStrToInt(s, v)) raiseInvalidIntegerValue(s);
    return v;
}

}  // namespace

std::unique_ptr<TColumnLayoutStore> TColumnLayoutStore::Open(bool IniFile, const QString& Key, const QString& Section)
{
    if (IniFile) return std::make_unique<IniStore>(Key, Section);
    return std::make_unique<SettingsStore>(Key, Section);
}

QString TColumnLayoutStore::SettingsFileName()
{
    // Format, scope and both names must match those in the SettingsStore constructor, or the path
    // returned is not that of the file the store writes.
    return QSettings(nativeFormat(), QSettings::UserScope, QStringLiteral("ZE40318"), QStringLiteral("GridLayouts")).fileName();
}

// ---------------------------------------------------------------------------------------------------------
// Column-states text

QString TGridColumnLayout::statesToString()
{
    TZurIrovodUdav& g = grid_;
    // ColCount counts only the shown columns, so the hidden ones are added to describe the whole
    // grid.
    const int n = g.ColCount() + g.NumHiddenColumns();
    QStringList widths, order, visible;
    for (int i = 0; i < n; ++i) {
        // ColWidths is indexed by shown column. The entries past ColCount are filled with the
        // default width so that the list still has n items; the reader uses only as many as there
        // are shown columns.
        widths << QString::number(i < g.ColCount() ? g.ColWidths(i) : g.DefaultColWidth());
        visible << (g.IsHiddenColumn(i) ? QStringLiteral("0") : QStringLiteral("1"));
    }
    const TIntList& list = g.ColumnOrder();
    // An empty list means no order was recorded, and the columns are written as 0, 1, 2 and so on.
    if (list.Count() == 0)
        for (int i = 0; i < n; ++i) order << QString::number(i);
    else
        for (int i = 0; i < list.Count(); ++i) order << QString::number(list[i]);
    // Three columns of width 64 (also the default), the middle one hidden and none moved, give
    // "3#64,64,64#0,1,2#1,0,1".
    return QStringLiteral("%1#%2#%3#%4").arg(n).arg(widths.join(u','), order.join(u','), visible.join(u','));
}

// Both callers unhide all columns first and hold the update lock. The list carries the inverse
// only while ResetColumnOrder runs, then is refilled with Order itself. An empty Order just clears
// the list.
void TGridColumnLayout::applyOrder(const std::vector<int>& Order, int Count)
{
    TZurIrovodUdav& g = grid_;
    TIntList& list = g.ColumnOrder();
    list.Clear();
    if (Order.empty()) return;
    // The inverse: for each design column k, the position it is shown at.
    std::vector<int> inverse;
    // Order {2,0,1} gives {1,2,0}: column 0 is at position 1, column 1 at 2, column 2 at 0. A
    // column listed twice adds two entries and an unlisted one adds none, hence both bounds in the
    // next loop.
    for (int k = 0; k < Count; ++k)
        for (std::size_t p = 0; p < Order.size(); ++p)
            if (Order[p] == k) inverse.push_back(static_cast<int>(p));
    for (std::size_t i = 0; i < inverse.size() && static_cast<int>(i) < Count; ++i)
        list.Insert(static_cast<int>(i), inverse[i]);
    g.ResetColumnOrder();
    list.Clear();
    for (int v : Order)
        if (v != -1) list.Insert(list.Count(), v);
}

void TGridColumnLayout::stringToStates(const QString& Value)
{
    TZurIrovodUdav& g = grid_;
    // A text without "#", the empty one included, is ignored rather than refused.
    if (!Value.contains(u'#')) return;
    // Everything is read and checked first: a text that cannot be restored changes nothing.
    const QStringList parts = Value.split(u'#');
    const int count = strictInt(parts[0]);
    if (count < 1 || count > TStringGrid::MaxStorageColCount) raiseInvalidIntegerValue(parts[0]);
    std::vector<int> order;
    const QStringList orderItems = splitPart(parts, 2);
    // Entries -1 (no column) are left out, so positions count only the columns listed.
    for (int i = 0; i < count && i < orderItems.size(); ++i) {
        const int v = strictInt(orderItems[i]);
        if (v != -1) order.push_back(v);
    }
    const QStringList visibleItems = splitPart(parts, 3);
    // With visibility "1,0,1" and count 3 this ends at 2, so only the first two widths are needed
    // and checked. Columns past the end of the visibility list count as shown.
    int shown = count;
    for (int i = 0; i < count && i < visibleItems.size(); ++i)
        if (visibleItems[i] == QLatin1String("0")) --shown;
    // Hiding never leaves a grid without a column.
    shown = std::max(shown, 1);
    const QStringList widthItems = splitPart(parts, 1);
    if (widthItems.size() < shown) throw platform::EListError(static_cast<int>(widthItems.size()));
    std::vector<int> widths;
    for (int i = 0; i < shown; ++i) {
        const int w = strictInt(widthItems[i]);
        if (w < 0 || w > kMaxWidth) raiseInvalidIntegerValue(widthItems[i]);
        widths.push_back(w);
    }

    // From here the grid changes. Columns are unhidden before the count is set, because count
    // includes the hidden ones, and hiding waits until the order is in place.
    g.BeginUpdate();
    g.ColumnOrder().Clear();
    g.UnHideColumnsAll();
    g.SetColCount(count);
    applyOrder(order, count);
    for (int i = std::min<int>(count, static_cast<int>(visibleItems.size())) - 1; i >= 0; --i)
        if (visibleItems[i] == QLatin1String("0")) g.HideColumn(i);
    // Stretching is off while the saved widths are set, and its former state is put back
    // afterwards.
    const bool stretch = g.ColumnSize().Stretch();
    g.ColumnSize().SetStretch(false);
    if (stretch && g.ColCount() > 0) {
        const int sc = g.ColumnSize().StretchColumn();
        // A stretch column that is negative or past the end stands for the last one: with 4
        // columns, -1 gives 3.
        const int c = sc < 0 || sc >= g.ColCount() ? g.ColCount() - 1 : sc;
        g.SetDefaultColWidth(g.ColWidths(c));
    }
    // Runs after hiding, so index i means the i-th shown column, as it did when statesToString
    // wrote the widths.
    for (int i = 0; i < g.ColCount() && i < static_cast<int>(widths.size()); ++i) g.SetColWidths(i, widths[static_cast<std::size_t>(i)]);
    g.ColumnSize().SetStretch(stretch);
    g.EndUpdate();
}

// ---------------------------------------------------------------------------------------------------------
// INI file or settings store

void TGridColumnLayout::saveSizes(TColumnLayoutStore& Store)
{
    // The index counts shown columns, so sizes load onto the same columns only while the same ones
    // are hidden.
    for (int i = 0; i < grid_.ColCount(); ++i) Store.write(QStringLiteral("Col%1").arg(i), grid_.ColWidths(i));
    Store.commit();
}

void TGridColumnLayout::loadSizes(const TColumnLayoutStore& Store)
{
    for (int i = 0; i < grid_.ColCount(); ++i) {
        int w = grid_.ColWidths(i);
        // An absent, non-integer or out-of-range value affects this column alone; the others still
        // load.
        if (!Store.read(QStringLiteral("Col%1").arg(i), w) || w < 0 || w > kMaxWidth) continue;
        if (w != grid_.ColWidths(i)) grid_.SetColWidths(i, w);
    }
}

void TGridColumnLayout::savePositions(TColumnLayoutStore& Store)
{
    const TIntList& list = grid_.ColumnOrder();
    for (int p = 0; p < list.Count(); ++p) Store.write(QStringLiteral("Pos%1").arg(p), list[p]);
    Store.commit();
}

void TGridColumnLayout::loadPositions(const TColumnLayoutStore& Store)
{
    TZurIrovodUdav& g = grid_;
    int first = -1;
    // Without a usable Pos0 no order counts as saved, and the grid is left untouched.
    if (!Store.read(QStringLiteral("Pos0"), first) || first == -1) return;
    const int n = g.AllColCount();
    std::vector<int> saved;
    for (int p = 0; p < n; ++p) {
        int v = -1;
        // Gaps close up: Pos0 = 2 and Pos2 = 0 without a Pos1 give the order {2,0}.
        if (Store.read(QStringLiteral("Pos%1").arg(p), v) && v != -1) saved.push_back(v);
    }
    // Remembered because the reordering needs every column shown; the same column numbers are
    // hidden again afterwards.
    std::vector<int> hidden;
    for (int c = 0; c < n; ++c)
        if (g.IsHiddenColumn(c)) hidden.push_back(c);
    g.BeginUpdate();
    g.UnHideColumnsAll();
    applyOrder(saved, n);
    for (int c : hidden) g.HideColumn(c);
    g.EndUpdate();
}
