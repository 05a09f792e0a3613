// Stored column positions (INI keys "CP<position>") and the column settings stream.
#include "controls/grid_edit/AdvCGrid.h"

#include "controls/grid/AdvGrid_errors.h"
#include "controls/grid_edit/AdvCGrid_errors.h"
#include "platform/ClassErrors.h"
#include "platform/IniFiles.h"

#include <QWidget>

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// Saving and loading share this key, so both sides stay in agreement.
QString positionKey(int i)
{
    return QStringLiteral("CP%1").arg(i);
}

// The values must name every position 0..n-1 once: anything else could not be restored.
void checkPermutation(const std::vector<int>& Values)
{
    const int n = static_cast<int>(Values.size());
    std::vector<bool> seen(Values.size(), false);
    for (int v : Values) {
        // With as many values as positions, range and uniqueness together prove that each position
        // occurs once. {2, 0, 1} passes, {0, 0, 1} fails on the second 0 and {0, 1, 3} fails on 3.
        if (v < 0 || v >= n) throw platform::EListError(v);
        if (seen[static_cast<std::size_t>(v)]) raiseDuplicateColumnPosition(v);
        seen[static_cast<std::size_t>(v)] = true;
    }
}

}  // namespace

// The stream reader's way to the fields whose setters do more than store.
struct TGridColumnItemStream {
    static void SetHeaderField(TGridColumnItem& Item, const QString& Value) { Item.V.FColumnHeader = Value; }
    static void SetWidthField(TGridColumnItem& Item, int Value) { Item.V.FWidth = Value; }
};

// ---------------------------------------------------------------------------------------------------------
// Column positions

void TAdvColumnGrid::SaveColPositions()
{
    // Only the INI location is handled here, with Key as the file name; other locations are left
    // to the grid.
    if (ColumnSize().Location() != clIniFile) return TZurIrovodUdav::SaveColPositions();
    SaveColumnPositions(ColumnSize().Key(), ColumnSize().Section());
}

void TAdvColumnGrid::LoadColPositions()
{
    if (ColumnSize().Location() != clIniFile) return TZurIrovodUdav::LoadColPositions();
    LoadColumnPositions(ColumnSize().Key(), ColumnSize().Section());
}

// Writes, for each current position, the design index of the column standing there. If the design
// order A B C is now shown as C A B, the file gets CP0=2, CP1=0 and CP2=1.
void TAdvColumnGrid::SaveColumnPositions(const QString& Key, const QString& Section)
{
    platform::TMemIniFile ini(Key);
    for (int i = 0; i < Columns().Count(); ++i) ini.WriteInteger(Section, positionKey(i), Columns().Items(i)->DefIdx());
    // The INI class keeps its values in memory, so nothing reaches the file before this call.
    ini.UpdateFile();
}

// All values are read and checked before a column moves, so an incomplete or wrong file leaves the
// order as it was.
void TAdvColumnGrid::LoadColumnPositions(const QString& Key, const QString& Section)
{
    const int n = Columns().Count();
    std::vector<int> stored(static_cast<std::size_t>(n));
    {
        const platform::TMemIniFile ini(Key);
        for (int i = 0; i < n; ++i) {
            // A missing key ends the load quietly. This happens, for instance, when the grid has
            // more columns than it had when the file was written.
            if (!ini.ValueExists(Section, positionKey(i))) return;
            // The default -1 marks a value that cannot be read as a number. It counts as missing
            // and so does not reach the check below, which would throw.
            stored[static_cast<std::size_t>(i)] = ini.ReadInteger(Section, positionKey(i), -1);
            if (stored[static_cast<std::size_t>(i)] == -1) return;
        }
    }
    checkPermutation(stored);
    // The stored numbers refer to the recorded order, so the columns must stand in that order
    // before the numbers can be used as indexes.
    resetColumnOrder();
    // The column now at position P is the one that stood at position j when the file was written.
    for (int j = 0; j < n; ++j) Columns().Items(stored[static_cast<std::size_t>(j)])->SetDefIdx(j);
    Columns().ResetOrganization();
    // The design indexes are put back, so saving again without a move writes the same values.
    for (int k = 0; k < n; ++k) Columns().Items(k)->SetDefIdx(stored[static_cast<std::size_t>(k)]);
}

// Shows every column, then brings the columns back into the order the grid recorded. The order list is
// used only when it names each displayed column once; then at most one move per position is made.
void TAdvColumnGrid::resetColumnOrder()
{
    // Hidden columns must be shown first, because the order list and MoveColumn both deal with
    // displayed columns.
    UnHideColumnsAll();
    TIntList& order = ColumnOrder();
    // With no recorded order there is nothing to go back to, so the present order is recorded as
    // the one for later resets.
    if (order.Count() == 0) {
        SetColumnOrder();
        return;
    }
    const int n = ColCount();
    if (order.Count() != n) return;
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        const int v = order[i];
        // A value that is out of range or repeated makes the whole list unusable. The check is
        // finished before the first move, so the columns are not left half sorted.
        if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)]) return;
        seen[static_cast<std::size_t>(v)] = true;
    }
    // The list is read again after every move, so the loop relies on MoveColumn keeping it in
    // step. With 2 0 1, moving column 1 to 0 gives 0 2 1 and moving column 2 to 1 gives 0 1 2.
    for (int j = 0; j < n; ++j) {
        // Places before j are settled already, so the search starts at j.
        int p = j;
        while (p < n && order[p] != j) ++p;
        if (p < n && p != j) MoveColumn(p, j);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Column settings stream

namespace {

using platform::TStreamProperty;
using platform::TStreamValue;

// In this and the lists below, a name's index is the number of the enum value it stands for. The
// order must follow the enum, and new names go where the enum has them, or stored streams would be
// read back as other values.
const QStringList& alignmentNames()
{
    static const QStringList n{"taLeftJustify", "taRightJustify", "taCenter"};
    return n;
}
// The index here is the bit number in the set: cbTop is bit 0 and cbBottom is bit 3.
const QStringList& borderNames()
{
    static const QStringList n{"cbTop", "cbLeft", "cbRight", "cbBottom"};
    return n;
}
// As with the borders, the index is the bit number, so fsBold and fsUnderline together are the
// bits 1 and 4.
const QStringList& fontStyleNames()
{
    static const QStringList n{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
    return n;
}
const QStringList& penStyleNames()
{
    static const QStringList n{"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
    return n;
}
const QStringList& penModeNames()
{
    static const QStringList n{"pmBlack", "pmWhite",  "pmNop",  "pmNot",     "pmCopy",  "pmNotCopy",
                               "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge",
                               "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"};
    return n;
}
const QStringList& popupTypeNames()
{
    static const QStringList n{"cpFixedCellsRClick", "cpFixedCellsLClick", "cpNormalCellsRClick",
                               "cpNormalCellsLClick", "cpAllCellsRClick",  "cpAllCellsLClick"};
    return n;
}
const QStringList& sortStyleNames()
{
    static const QStringList n{"ssAutomatic",  "ssAlphabetic",      "ssNumeric",       "ssDate",
                               "ssAlphaNoCase", "ssAlphaCase",      "ssShortDateEU",   "ssShortDateUS",
                               "ssCustom",     "ssFinancial",       "ssAnsiAlphaCase", "ssAnsiAlphaNoCase",
                               "ssRaw",        "ssHTML",            "ssImages",        "ssCheckBox",
                               "ssDateTime",   "ssTime",            "ssAlphaNumeric",  "ssAlphaNumericNoCase"};
    return n;
}
const QStringList& editorNames()
{
    static const QStringList n{
        "edNormal",           "edSpinEdit",          "edComboEdit",            "edComboList",
        "edEditBtn",          "edCheckBox",          "edDateEdit",             "edDateEditUpDown",
        "edTimeEdit",         "edButton",            "edDataCheckBox",         "edNumeric",
        "edPositiveNumeric",  "edFloat",             "edCapital",              "edMixedCase",
        "edPassword",         "edUnitEditBtn",       "edLowerCase",            "edUpperCase",
        "edFloatSpinEdit",    "edTimeSpinEdit",      "edDateSpinEdit",         "edNumericEditBtn",
        "edFloatEditBtn",     "edCustom",            "edRichEdit",             "edNone",
        "edDateTimeEdit",     "edValidChars",        "edTrackbarDropDown",     "edMemoDropDown",
        "edCalculatorDropDown", "edTimePickerDropDown", "edDetailDropDown",     "edGridDropDown",
        "edColorPickerDropDown", "edImagePickerDropDown", "edAdvGridDropDown", "edPositiveFloat",
        "edNumericUnitEditBtn", "edFloatUnitEditBtn", "edMaskEditBtn"};
    return n;
}

// Bit i of the set gives name i: the border bits 5 give cbTop and cbRight. An empty set gives an
// empty list, and a bit past the end of the names is not written.
template <class S>
QStringList setNames(S Set, const QStringList& Names)
{
    QStringList out;
    for (int i = 0; i < Names.size(); ++i)
        if (Set.Bits() & (std::uint64_t{1} << i)) out << Names[i];
    return out;
}

// Widest column the stream may set: far beyond any screen, small enough for every sum of widths.
constexpr int MaxStreamedWidth = 65535;

// What an item carries through the stream: the property names in the order they are written, each with
// how it is written and read. Reading checks every value before the item is touched.
struct PropertyIO {
    QString name;
    // Appends one property, or none where the value may be left out.
    std::function<void(const TGridColumnItem&, std::vector<TStreamProperty>&)> write;
    // Raises an error on a value of the wrong kind or range before it calls the item's setter.
    std::function<void(TGridColumnItem&, const TStreamValue&)> read;
};

// The table that drives both directions. Writing runs through props_ in order; reading looks each
// name up, so a stream may list its properties in another order. A property that is absent leaves
// the item as it was, which is why values may be left out only if a new item starts with them.
class ItemIO {
public:
    ItemIO() { build(); }

    std::vector<TStreamProperty> write(const TGridColumnItem& Item) const
    {
        std::vector<TStreamProperty> out;
        for (const PropertyIO& p : props_) p.write(Item, out);
        return out;
    }

    void read(TGridColumnItem& Item, const std::vector<TStreamProperty>& Props) const
    {
        // The properties take effect one by one, so an error in the third leaves the first two
        // set. Callers should therefore read into an item they can throw away, as
        // LoadColumnsFromStream does.
        for (const TStreamProperty& p : Props) {
            const auto it = byName_.find(p.Name);
            if (it == byName_.end()) raiseUnknownProperty(p.Name);
            props_[it->second].read(Item, p.Value);
        }
    }

private:
    void add(PropertyIO p)
    {
        // The index must be taken before the entry is appended, while size() is still its future
        // position. Names have to be unique: emplace keeps the first entry of a name, and a second
        // one would be written but not read.
        byName_.emplace(p.name, props_.size());
        props_.push_back(std::move(p));
    }

    static int integer(const QString& Name, const TStreamValue& V)
    {
        if (V.kind != TStreamValue::vkInteger) raiseInvalidPropertyValue(Name);
        return V.Int;
    }
    static bool boolean(const QString& Name, const TStreamValue& V)
    {
        // The two Boolean kinds carry the value themselves, so once the kind is checked, comparing
        // with vkTrue is enough.
        if (!V.IsBoolean()) raiseInvalidPropertyValue(Name);
        return V.kind == TStreamValue::vkTrue;
    }
    static QString text(const QString& Name, const TStreamValue& V)
    {
        if (V.kind != TStreamValue::vkString) raiseInvalidPropertyValue(Name);
        return V.Text;
    }
    static int ident(const QString& Name, const TStreamValue& V, const QStringList& Names)
    {
        if (V.kind != TStreamValue::vkIdent) raiseInvalidPropertyValue(Name);
        // An unknown identifier is an error and is not replaced by a default, so a stream with a
        // name this list lacks is refused as a whole.
        const int i = static_cast<int>(Names.indexOf(V.Text));
        if (i < 0) raiseInvalidPropertyValue(Name);
        return i;
    }
    static std::uint64_t set(const QString& Name, const TStreamValue& V, const QStringList& Names)
    {
        if (V.kind != TStreamValue::vkSet) raiseInvalidPropertyValue(Name);
        // The reverse of setNames: cbTop and cbBottom give 1 | 8 = 9. An empty set gives 0, and a
        // repeated name changes nothing.
        std::uint64_t bits = 0;
        for (const QString& s : V.Strings) {
            const int i = static_cast<int>(Names.indexOf(s));
            if (i < 0) raiseInvalidPropertyValue(Name);
            bits |= std::uint64_t{1} << i;
        }
        return bits;
    }
    static TStringList list(const QString& Name, const TStreamValue& V)
    {
        if (V.kind != TStreamValue::vkList) raiseInvalidPropertyValue(Name);
        TStringList l;
        for (const QString& s : V.Strings) l.Add(s);
        return l;
    }

    // Integer, Boolean, enumeration and set properties are always written.
    void intProp(const char* n, std::function<int(const TGridColumnItem&)> get, std::function<void(TGridColumnItem&, int)> put)
    {
        // The lambdas keep their own copies of the name and the accessors, since they outlive this
        // call by far.
        const QString name = QLatin1String(n);
        add({name, [name, get](const TGridColumnItem& i, auto& out) { out.push_back({name, TStreamValue::Integer(get(i))}); },
             [name, put](TGridColumnItem& i, const TStreamValue& v) { put(i, integer(name, v)); }});
    }
    void colorProp(const char* n, std::function<TColor(const TGridColumnItem&)> get, std::function<void(TGridColumnItem&, TColor)> put)
    {
        // Colors travel as plain integers, cast there and back, so system colors and clNone
        // survive unchanged.
        intProp(n, [get](const TGridColumnItem& i) { return static_cast<int>(get(i)); },
                [put](TGridColumnItem& i, int v) { put(i, static_cast<TColor>(v)); });
    }
    // A Boolean with a stream default is written only when it differs from it.
    void boolProp(const char* n, std::function<bool(const TGridColumnItem&)> get, std::function<void(TGridColumnItem&, bool)> put,
                  int Default = -1)
    {
        const QString name = QLatin1String(n);
        add({name,
             [name, get, Default](const TGridColumnItem& i, auto& out) {
                 const bool b = get(i);
                 // Default is -1 for "always write", otherwise the value a new item has.
                 // PrintFontCustom uses 1: true is left out, and false is written.
                 if (Default < 0 || b != (Default == 1)) out.push_back({name, TStreamValue::Boolean(b)});
             },
             [name, put](TGridColumnItem& i, const TStreamValue& v) { put(i, boolean(name, v)); }});
    }
    // Empty texts are not written (unless WriteEmpty: their default is not empty).
    void textProp(const char* n, std::function<QString(const TGridColumnItem&)> get,
                  std::function<void(TGridColumnItem&, const QString&)> put, bool WriteEmpty = false)
    {
        const QString name = QLatin1String(n);
        add({name,
             [name, get, WriteEmpty](const TGridColumnItem& i, auto& out) {
                 const QString s = get(i);
                 // A text left out is read back as whatever a new item holds, so WriteEmpty is
                 // needed wherever that is not the empty text.
                 if (WriteEmpty || !s.isEmpty()) out.push_back({name, TStreamValue::String(s)});
             },
             [name, put](TGridColumnItem& i, const TStreamValue& v) { put(i, text(name, v)); }});
    }
    template <class E>
    void enumProp(const char* n, const QStringList& Names, std::function<E(const TGridColumnItem&)> get,
                  std::function<void(TGridColumnItem&, E)> put)
    {
        // Names is captured by reference and must outlive the table. The name functions above
        // return static lists, and a temporary list must not be passed here.
        const QString name = QLatin1String(n);
        add({name,
             [name, get, &Names](const TGridColumnItem& i, auto& out) {
                 // value() gives no name for a number past the end of the list, where plain
                 // indexing would be an error.
                 out.push_back({name, TStreamValue::Ident(Names.value(static_cast<int>(get(i))))});
             },
             [name, put, &Names](TGridColumnItem& i, const TStreamValue& v) { put(i, static_cast<E>(ident(name, v, Names))); }});
    }
    void bordersProp(const char* n, std::function<TCellBorders(const TGridColumnItem&)> get,
                     std::function<void(TGridColumnItem&, TCellBorders)> put)
    {
        const QString name = QLatin1String(n);
        add({name, [name, get](const TGridColumnItem& i, auto& out) { out.push_back({name, TStreamValue::Set(setNames(get(i), borderNames()))}); },
             [name, put](TGridColumnItem& i, const TStreamValue& v) { put(i, TCellBorders::FromBits(set(name, v, borderNames()))); }});
    }
    // Empty lists are not written.
    void listProp(const char* n, std::function<const TStringList&(const TGridColumnItem&)> get,
                  std::function<void(TGridColumnItem&, const TStringList&)> put)
    {
        const QString name = QLatin1String(n);
        add({name,
             [name, get](const TGridColumnItem& i, auto& out) {
                 if (get(i).Count() > 0) out.push_back({name, TStreamValue::List(get(i).Items())});
             },
             [name, put](TGridColumnItem& i, const TStreamValue& v) { put(i, list(name, v)); }});
    }
    // A reference is written as the component's name (nil and unnamed ones are not) and read back as the
    // object of that name among the grid's window's children; one that is not there reads as nil.
    template <class T>
    void refProp(const char* n, std::function<T*(const TGridColumnItem&)> get, std::function<void(TGridColumnItem&, T*)> put)
    {
        const QString name = QLatin1String(n);
        add({name,
             [name, get](const TGridColumnItem& i, auto& out) {
                 T* o = get(i);
                 // An object without a name could not be found again on reading, so the reference
                 // is left out.
                 if (o && !o->objectName().isEmpty()) out.push_back({name, TStreamValue::Ident(o->objectName())});
             },
             [name, put](TGridColumnItem& i, const TStreamValue& v) {
                 if (v.kind != TStreamValue::vkIdent) raiseInvalidPropertyValue(name);
                 TAdvColumnGrid* g = i.Collection() ? i.Collection()->Owner() : nullptr;
                 QWidget* top = g ? g->window() : nullptr;
                 // findChild also checks the type, so an object of the right name but another
                 // class reads as nil too. The window has to contain the object already when the
                 // stream is loaded.
                 put(i, top ? top->findChild<T*>(v.Text) : nullptr);
             }});
    }
    void fontProps(const char* n, std::function<const TFont&(const TGridColumnItem&)> get,
                   std::function<void(TGridColumnItem&, const TFont&)> put)
    {
        // Each part of the font becomes a property of its own with a dotted name: "Font" gives
        // Font.Color, Font.Height, Font.Name and Font.Style.
        const QString base = QLatin1String(n) + u'.';
        // The item's setters take a whole font, so a single part is changed on a copy and the copy
        // is put back. Parts that have not been read yet keep the item's present values.
        const auto change = [get, put](TGridColumnItem& i, const std::function<void(TFont&)>& f) {
            TFont font = get(i);
            f(font);
            put(i, font);
        };
        add({base + "Color",
             [base, get](const TGridColumnItem& i, auto& out) {
                 out.push_back({base + "Color", TStreamValue::Integer(static_cast<int>(get(i).Color()))});
             },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 const TColor c = static_cast<TColor>(integer(base + "Color", v));
                 change(i, [c](TFont& f) { f.SetColor(c); });
             }});
        add({base + "Height",
             [base, get](const TGridColumnItem& i, auto& out) { out.push_back({base + "Height", TStreamValue::Integer(get(i).Height())}); },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 // The sign is part of the value, so the range reaches equally far below zero: -11
                 // is accepted and -2000 is refused.
                 const int h = integer(base + "Height", v);
                 // Fonts of more than a few hundred pixels are no text a grid can show.
                 if (h < -1000 || h > 1000) raiseInvalidPropertyValue(base + "Height");
                 change(i, [h](TFont& f) { f.SetHeight(h); });
             }});
        // Written also when empty: a new item's font has the grid's name.
        add({base + "Name",
             [base, get](const TGridColumnItem& i, auto& out) { out.push_back({base + "Name", TStreamValue::String(get(i).Name())}); },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 const QString s = text(base + "Name", v);
                 change(i, [s](TFont& f) { f.SetName(s); });
             }});
        add({base + "Style",
             [base, get](const TGridColumnItem& i, auto& out) {
                 out.push_back({base + "Style", TStreamValue::Set(setNames(get(i).Style(), fontStyleNames()))});
             },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 // The names are checked before the font is copied, so an unknown style leaves the
                 // item's font alone.
                 const auto bits = set(base + "Style", v, fontStyleNames());
                 change(i, [bits](TFont& f) { f.SetStyle(TFontStyles::FromBits(bits)); });
             }});
    }
    void penProps(const char* n, std::function<const TPen&(const TGridColumnItem&)> get,
                  std::function<void(TGridColumnItem&, const TPen&)> put)
    {
        // Built like fontProps: "BorderPen" gives the four properties BorderPen.Color,
        // BorderPen.Mode, BorderPen.Style and BorderPen.Width.
        const QString base = QLatin1String(n) + u'.';
        // As with fonts, one part is changed on a copy of the pen and the whole pen goes through
        // the item's setter.
        const auto change = [get, put](TGridColumnItem& i, const std::function<void(TPen&)>& f) {
            TPen pen = get(i);
            f(pen);
            put(i, pen);
        };
        add({base + "Color",
             [base, get](const TGridColumnItem& i, auto& out) {
                 out.push_back({base + "Color", TStreamValue::Integer(static_cast<int>(get(i).Color()))});
             },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 const TColor c = static_cast<TColor>(integer(base + "Color", v));
                 change(i, [c](TPen& p) { p.SetColor(c); });
             }});
        add({base + "Mode",
             [base, get](const TGridColumnItem& i, auto& out) {
                 out.push_back({base + "Mode", TStreamValue::Ident(penModeNames().value(get(i).Mode()))});
             },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 // The name's index is cast straight to the pen mode, so penModeNames must keep to
                 // the order of the enum.
                 const auto m = static_cast<TPenMode>(ident(base + "Mode", v, penModeNames()));
                 change(i, [m](TPen& p) { p.SetMode(m); });
             }});
        add({base + "Style",
             [base, get](const TGridColumnItem& i, auto& out) {
                 out.push_back({base + "Style", TStreamValue::Ident(penStyleNames().value(get(i).Style()))});
             },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 const auto s = static_cast<TPenStyle>(ident(base + "Style", v, penStyleNames()));
                 change(i, [s](TPen& p) { p.SetStyle(s); });
             }});
        add({base + "Width",
             [base, get](const TGridColumnItem& i, auto& out) { out.push_back({base + "Width", TStreamValue::Integer(get(i).Width())}); },
             [base, change](TGridColumnItem& i, const TStreamValue& v) {
                 const int w = integer(base + "Width", v);
                 change(i, [w](TPen& p) { p.SetWidth(w); });
             }});
    }

    void build();

    // In the order of the add calls, which is the order in the stream.
    std::vector<PropertyIO> props_;
    // Holds positions in props_ and not pointers, because the vector moves its entries as it
    // grows.
    std::unordered_map<QString, std::size_t> byName_;
};

using Item = TGridColumnItem;

// The item's streamed properties in their declared order.
void ItemIO::build()
{
    // A new property is added at its place in this sequence. If TGridColumnItem::Assign does not
    // copy it, LoadColumnsFromStream must carry it over as well, or it is read and then lost.
    intProp("AutoMinSize", [](const Item& i) { return i.AutoMinSize(); }, [](Item& i, int v) { i.SetAutoMinSize(v); });
    intProp("AutoMaxSize", [](const Item& i) { return i.AutoMaxSize(); }, [](Item& i, int v) { i.SetAutoMaxSize(v); });
    enumProp<TAlignment>("Alignment", alignmentNames(), [](const Item& i) { return i.Alignment(); },
                         [](Item& i, TAlignment v) { i.SetAlignment(v); });
    bordersProp("Borders", [](const Item& i) { return i.Borders(); }, [](Item& i, TCellBorders v) { i.SetBorders(v); });
    // The explicit return type matters here and in the other getters for pens, fonts and lists:
    // without it the lambda would return a copy, and the reference handed on would point to a
    // destroyed object.
    penProps("BorderPen", [](const Item& i) -> const TPen& { return i.BorderPen(); },
             [](Item& i, const TPen& p) { i.SetBorderPen(p); });
    // The check texts are not empty by default, so an empty one is written too.
    textProp("CheckFalse", [](const Item& i) { return i.CheckFalse(); }, [](Item& i, const QString& v) { i.SetCheckFalse(v); }, true);
    textProp("CheckTrue", [](const Item& i) { return i.CheckTrue(); }, [](Item& i, const QString& v) { i.SetCheckTrue(v); }, true);
    colorProp("Color", [](const Item& i) { return i.Color(); }, [](Item& i, TColor v) { i.SetColor(v); });
    refProp<QMenu>("ColumnPopup", [](const Item& i) { return i.ColumnPopup(); }, [](Item& i, QMenu* m) { i.SetColumnPopup(m); });
    enumProp<TColumnPopupType>("ColumnPopupType", popupTypeNames(), [](const Item& i) { return i.ColumnPopupType(); },
                               [](Item& i, TColumnPopupType v) { i.SetColumnPopupType(v); });
    listProp("ComboItems", [](const Item& i) -> const TStringList& { return i.ComboItems(); },
             [](Item& i, const TStringList& l) { i.SetComboItems(l); });
    intProp("DropDownCount", [](const Item& i) { return i.DropDownCount(); }, [](Item& i, int v) { i.SetDropDownCount(v); });
    intProp("EditLength", [](const Item& i) { return i.EditLength(); }, [](Item& i, int v) { i.SetEditLength(v); });
    // Looked up as a plain QObject, so any object of that name is taken. DoGetEditorType casts it
    // to TEditLink later and passes no link if it is something else.
    refProp<QObject>("EditLink", [](const Item& i) { return i.EditLink(); }, [](Item& i, QObject* o) { i.SetEditLink(o); });
    textProp("EditMask", [](const Item& i) { return i.EditMask(); }, [](Item& i, const QString& v) { i.SetEditMask(v); });
    enumProp<TEditorType>("Editor", editorNames(), [](const Item& i) { return i.Editor(); },
                          [](Item& i, TEditorType v) { i.SetEditor(v); });
    listProp("Filter", [](const Item& i) -> const TStringList& { return i.Filter(); },
             [](Item& i, const TStringList& l) { i.SetFilter(l); });
    boolProp("FilterCaseSensitive", [](const Item& i) { return i.FilterCaseSensitive(); },
             [](Item& i, bool v) { i.SetFilterCaseSensitive(v); });
    boolProp("Fixed", [](const Item& i) { return i.Fixed(); }, [](Item& i, bool v) { i.SetFixed(v); });
    textProp("FloatFormat", [](const Item& i) { return i.FloatFormat(); }, [](Item& i, const QString& v) { i.SetFloatFormat(v); });
    fontProps("Font", [](const Item& i) -> const TFont& { return i.Font(); }, [](Item& i, const TFont& f) { i.SetFont(f); });
    // The header write would reach the grid's header cells before the stream is known to be good.
    textProp("Header", [](const Item& i) { return i.Header(); },
             [](Item& i, const QString& v) { TGridColumnItemStream::SetHeaderField(i, v); });
    enumProp<TAlignment>("HeaderAlignment", alignmentNames(), [](const Item& i) { return i.HeaderAlignment(); },
                         [](Item& i, TAlignment v) { i.SetHeaderAlignment(v); });
    fontProps("HeaderFont", [](const Item& i) -> const TFont& { return i.HeaderFont(); },
              [](Item& i, const TFont& f) { i.SetHeaderFont(f); });
    intProp("MinSize", [](const Item& i) { return i.MinSize(); }, [](Item& i, int v) { i.SetMinSize(v); });
    intProp("MaxSize", [](const Item& i) { return i.MaxSize(); }, [](Item& i, int v) { i.SetMaxSize(v); });
    textProp("Name", [](const Item& i) { return i.Name(); }, [](Item& i, const QString& v) { i.SetName(v); });
    boolProp("Password", [](const Item& i) { return i.Password(); }, [](Item& i, bool v) { i.SetPassword(v); });
    // The last argument says that true is the default, so the property appears in the stream only
    // when it is false.
    boolProp("PrintBorderCustom", [](const Item& i) { return i.PrintBorderCustom(); },
             [](Item& i, bool v) { i.SetPrintBorderCustom(v); }, 1);
    bordersProp("PrintBorders", [](const Item& i) { return i.PrintBorders(); }, [](Item& i, TCellBorders v) { i.SetPrintBorders(v); });
    penProps("PrintBorderPen", [](const Item& i) -> const TPen& { return i.PrintBorderPen(); },
             [](Item& i, const TPen& p) { i.SetPrintBorderPen(p); });
    colorProp("PrintColor", [](const Item& i) { return i.PrintColor(); }, [](Item& i, TColor v) { i.SetPrintColor(v); });
    boolProp("PrintFontCustom", [](const Item& i) { return i.PrintFontCustom(); }, [](Item& i, bool v) { i.SetPrintFontCustom(v); }, 1);
    fontProps("PrintFont", [](const Item& i) -> const TFont& { return i.PrintFont(); }, [](Item& i, const TFont& f) { i.SetPrintFont(f); });
    boolProp("ReadOnly", [](const Item& i) { return i.ReadOnly(); }, [](Item& i, bool v) { i.SetReadOnly(v); });
    boolProp("ShowBands", [](const Item& i) { return i.ShowBands(); }, [](Item& i, bool v) { i.SetShowBands(v); });
    enumProp<TSortStyle>("SortStyle", sortStyleNames(), [](const Item& i) { return i.SortStyle(); },
                         [](Item& i, TSortStyle v) { i.SetSortStyle(v); });
    textProp("SortPrefix", [](const Item& i) { return i.SortPrefix(); }, [](Item& i, const QString& v) { i.SetSortPrefix(v); });
    textProp("SortSuffix", [](const Item& i) { return i.SortSuffix(); }, [](Item& i, const QString& v) { i.SetSortSuffix(v); });
    intProp("SpinMax", [](const Item& i) { return i.SpinMax(); }, [](Item& i, int v) { i.SetSpinMax(v); });
    intProp("SpinMin", [](const Item& i) { return i.SpinMin(); }, [](Item& i, int v) { i.SetSpinMin(v); });
    intProp("SpinStep", [](const Item& i) { return i.SpinStep(); }, [](Item& i, int v) { i.SetSpinStep(v); });
    intProp("Tag", [](const Item& i) { return i.Tag(); }, [](Item& i, int v) { i.SetTag(v); });
    // Added by hand because the two directions differ: writing takes the live width from the grid,
    // while reading checks the range and fills only the item's field.
    add({QStringLiteral("Width"),
         [](const Item& i, std::vector<TStreamProperty>& out) { out.push_back({QStringLiteral("Width"), TStreamValue::Integer(i.Width())}); },
         [](Item& i, const TStreamValue& v) {
             const int w = integer(QStringLiteral("Width"), v);
             // Zero is allowed, negative widths are not. 65535 is the largest width accepted, and
             // 65536 raises the error.
             if (w < 0 || w > MaxStreamedWidth) raiseInvalidPropertyValue(QStringLiteral("Width"));
             // The field only: the grid's widths are set once the whole stream has been read.
             TGridColumnItemStream::SetWidthField(i, w);
         }});
}

const ItemIO& itemIO()
{
    // Built once, on first use, and shared by all grids. It holds no state of any item, and its
    // read and write are const.
    static const ItemIO io;
    return io;
}

}  // namespace

void TAdvColumnGrid::SaveColumnsToStream(platform::TStream& Stream)
{
    // Written straight from the items: a copy through Assign would lose the settings it does not copy.
    platform::TStreamItems items;
    // Each item becomes one list of properties, in column order. That order is the only record of
    // the columns' positions in the stream.
    for (const auto& item : Columns().FItems) items.push_back(itemIO().write(*item));
    platform::TStreamComponent c;
    // LoadColumnsFromStream compares this name and refuses any other, so the two must be changed
    // together.
    c.ClassName = QStringLiteral("TAdvColumnGridIO");
    c.Properties.push_back({QStringLiteral("Items"), TStreamValue::Collection(std::move(items))});
    platform::WriteComponent(Stream, c);
}

// Works in two stages: the stream is first read and checked into the items of a separate carrier,
// and then the grid's columns are replaced from it.
void TAdvColumnGrid::LoadColumnsFromStream(platform::TStream& Stream)
{
    const qint64 start = Stream.Position();
    const platform::TStreamComponent c = platform::ReadComponent(Stream);
    // Everything is read into the carrier first: a stream that fails anywhere changes nothing.
    try {
        // Checked before the properties, so a stream of another component is reported as such and
        // not as an unknown property.
        if (c.ClassName != QLatin1String("TAdvColumnGridIO")) raiseNotColumnSettings(c.ClassName);
        TAdvColumnGridIO io(this);
        for (const TStreamProperty& p : c.Properties) {
            if (p.Name != QLatin1String("Items")) raiseUnknownProperty(p.Name);
            if (p.Value.kind != TStreamValue::vkCollection) raiseInvalidPropertyValue(p.Name);
            // The number of columns is bounded before any item is created, so a huge count is
            // refused at no cost.
            if (static_cast<qint64>(p.Value.Items.size()) > TStringGrid::MaxStorageColCount) raiseInvalidPropertyValue(p.Name);
            // Should the stream hold the property twice, the later list replaces the earlier and
            // is not appended to it.
            io.Items().Clear();
            for (const auto& props : p.Value.Items) {
                // Insert is used and not Add, because Add copies the looks of the column before. A
                // property left out of the stream would then take its neighbour's value and not
                // the default.
                TGridColumnItem* item = io.Items().Insert(io.Items().Count());
                itemIO().read(*item, props);
            }
        }
        // Assign ends with an update of the grid, which would change the column count while the
        // items are still being set. The guard holds that back until the block ends.
        TNoRecursiveUpdate guard(Columns());
        Columns().Assign(io.Items());
        // Brings the items and the grid's columns in line. It has to come before the loop, whose
        // SetWidth calls address the grid's columns by index.
        MatchColumnItems();
        // Matching may have added or removed items, so only the positions present on both sides
        // are carried over.
        const int n = std::min(Columns().Count(), io.Items().Count());
        for (int i = 0; i < n; ++i) {
            const TGridColumnItem& from = *io.Items().Items(i);
            TGridColumnItem& to = *Columns().Items(i);
            // Streamed, but not among what Assign copies.
            to.SetColumnPopupType(from.ColumnPopupType());
            to.SetPrintBorderCustom(from.PrintBorderCustom());
            to.SetPrintFontCustom(from.PrintFontCustom());
            // The field is read and not Width(), which would return the grid's live width. Assign
            // has stored that live width in the new items, so this call also puts the streamed
            // value back.
            to.SetWidth(from.WidthField());
        }
    } catch (...) {
        // The caller finds the stream where it stood before the call and can try to read it
        // another way.
        Stream.SetPosition(start);
        throw;
    }
    // The headers were stored in the fields alone, so the header cells are filled here, once
    // loading has succeeded.
    headersFromItems(Columns());
    // The guard also held back the repaint that an update would have made, so it is asked for
    // here.
    Invalidate();
}
