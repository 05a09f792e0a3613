// The visual settings file: its 69 items, writer and a reader that parses everything before applying.
#include "controls/grid_data/GridVisualProps.h"

#include "controls/foundation/AdvErrors.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid/AdvGrid_styles.h"
#include "controls/grid_data/GridFileIO.h"
#include "platform/DateUtils.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

#include <QHash>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

using G = TZurIrovodUdav;
using Apply = std::function<void()>;

// One row of the table that serves both directions. Writing looks a value up and takes the first
// name that has it; reading looks a name up without regard to case. Both scan from the top, so
// when a value has two rows the upper one decides what a saved file says, while either name still
// reads back to that value.
struct NamedColor {
    // Points at a string literal, so the table owns no memory.
    const char* name;
    // Compared over its full 32 bits, so a colour that differs from a row in its top byte alone is
    // not that named colour and is written as a number.
    TColor value;
};

// The class library's colour identifiers, in its order (a value with two names takes the first).
constexpr NamedColor kColors[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive}, {"clNavy", clNavy},
    {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray}, {"clSilver", clSilver}, {"clRed", clRed},
    {"clLime", clLime}, {"clYellow", clYellow}, {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
    {"clWhite", clWhite}, {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream},
    {"clMedGray", clMedGray}, {"clActiveBorder", clActiveBorder}, {"clActiveCaption", clActiveCaption},
    {"clAppWorkSpace", clAppWorkSpace}, {"clBackground", clBackground}, {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight}, {"clBtnShadow", clBtnShadow}, {"clBtnText", clBtnText},
    {"clCaptionText", clCaptionText}, {"clDefault", 0x20000000}, {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption}, {"clGrayText", clGrayText}, {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText}, {"clHotLight", clHotLight}, {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption}, {"clInactiveCaptionText", clInactiveCaptionText},
    {"clInfoBk", clInfoBk}, {"clInfoText", clInfoText}, {"clMenu", clMenu}, {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight}, {"clMenuText", clMenuText}, {"clNone", clNone},
    {"clScrollBar", clScrollBar}, {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight},
    {"clWindow", clWindow}, {"clWindowFrame", clWindowFrame}, {"clWindowText", clWindowText},
};

// In these four lists the position of a name is the number of its enumerator: writing indexes the
// list with the property's value, and reading casts the found position back to the enum type. A
// name inserted or moved here without the same change in the enum would make files load a
// different setting. For example "glSoft" is at position 1 and loads as static_cast<TGridLook>(1).
const QStringList kControlStyles = {"csClassic", "csFlat", "csWinXP", "csBorland", "csQelt", "csGlyph", "csTheme"};
const QStringList kLooks = {"glStandard", "glSoft", "glClassic", "glQelt", "glXP", "glListView", "glVista", "glWin7", "glOffice2007"};
const QStringList kDisplays = {"bdTile", "bdFixed", "bdGradientHorz", "bdGradientVert"};
const QStringList kCells = {"bcNormal", "bcFixed", "bcAll"};
// Indexed by TFontStyle in the same way. The font item runs over positions 0 to 3 with a fixed
// bound of 4 when it writes and again when it reads, so a longer list needs both loops changed.
const char* const kFontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
// Sizes, widths and places read back whatever the grid held (the painters keep them within what they can
// draw).

// One key, or a font's four: what is written, and how a present value is parsed into its change.
struct Item {
    // The name in the file as it is written, or for a font the prefix that its four keys share.
    // applyOrder also finds items by this text.
    QString key;
    // Appends its lines to the list without line ends; save joins them.
    std::function<void(G&, QStringList& lines)> write;
    // Values by upper-case key (an absent key reads as an empty value); returns the change, or nothing when
    // the value names no change. Raises the conversion error for a value that does not convert.
    std::function<std::optional<Apply>(G&, const QHash<QString, QString>&)> parse;
};

// The keys of the map are upper case because load stores them that way, so the name is raised here
// before the lookup. Absent and empty look the same to the caller, and the parsers decide what
// that means: a colour becomes clNone, a switch becomes false, a named choice stays as it was, and
// a number hands the empty text to the integer conversion.
QString valueOf(const QHash<QString, QString>& values, const QString& key)
{
    return values.value(key.toUpper());
}

// Turns "not a colour" into the conversion error. The dereference after the check relies on the
// raise not returning. Callers deal with an empty text before they come here, because it matches
// no colour name.
TColor parseColor(const QString& v)
{
    const auto c = TGridVisualProps::stringToColor(v);
    if (!c) raiseInvalidIntegerValue(v);
    return *c;
}

// The whole value has to convert, since the text is passed on untrimmed and a refusal raises
// instead of falling back to 0. That raise is what lets load give up before the grid is touched.
int parseInt(const QString& v)
{
    int i = 0;
    if (!platform::TryStrToInt(v, i)) raiseInvalidIntegerValue(v);
    return i;
}

// Builds the item for one colour key. The text is converted while parsing, so a bad value raises
// there, and the returned change holds the finished colour and just has to call the setter.
Item colorItem(const char* key, std::function<TColor(G&)> get, std::function<void(G&, TColor)> set)
{
    // A QString of its own, copied into both closures, because they live on in the static list
    // long after this call has ended.
    const QString k = QLatin1String(key);
    return {k, [k, get](G& g, QStringList& l) { l << k + u'=' + TGridVisualProps::colorToString(get(g)); },
            [k, set](G& g, const QHash<QString, QString>& vals) -> std::optional<Apply> {
                const QString v = valueOf(vals, k);
                // An empty value is the colour "none".
                const TColor c = v.isEmpty() ? clNone : parseColor(v);
                // The grid is held by reference and the rest by value. The change must therefore
                // run while that grid exists, but it no longer needs the map of values.
                return Apply([&g, set, c] { set(g, c); });
            }};
}

// Builds the item for a switch, which is written in lower case as "true" or "false".
Item boolItem(const char* key, std::function<bool(G&)> get, std::function<void(G&, bool)> set)
{
    const QString k = QLatin1String(key);
    return {k, [k, get](G& g, QStringList& l) { l << k + (get(g) ? QStringLiteral("=true") : QStringLiteral("=false")); },
            [k, set](G& g, const QHash<QString, QString>& vals) -> std::optional<Apply> {
                // The word "true" in whatever case gives true and everything else gives false,
                // including "1", "yes", an empty value and an absent key. A switch thus has no
                // refused value, unlike a number.
                const bool b = valueOf(vals, k).toUpper() == QLatin1String("TRUE");
                return Apply([&g, set, b] { set(g, b); });
            }};
}

// Builds the item for a whole number in decimal. It sets no range of its own: what converts goes
// to the setter, and what does not convert raises during parsing.
Item intItem(const char* key, std::function<int(G&)> get, std::function<void(G&, int)> set)
{
    const QString k = QLatin1String(key);
    return {k, [k, get](G& g, QStringList& l) { l << k + u'=' + QString::number(get(g)); },
            [k, set](G& g, const QHash<QString, QString>& vals) -> std::optional<Apply> {
                const int i = parseInt(valueOf(vals, k));
                return Apply([&g, set, i] { set(g, i); });
            }};
}

// Builds the item for a property stored by name. The list is copied into both closures and ties a
// name to the enumerator's number by its position.
Item enumItem(const char* key, const QStringList& names, std::function<int(G&)> get, std::function<void(G&, int)> set)
{
    const QString k = QLatin1String(key);
    // QStringList::value gives an empty string for a position outside the list, so an enumerator
    // without a name is written as "key=" and does not index past the end.
    return {k, [k, names, get](G& g, QStringList& l) { l << k + u'=' + names.value(get(g)); },
            [k, names, set](G& g, const QHash<QString, QString>& vals) -> std::optional<Apply> {
                // Upper-casing both sides makes the comparison ignore case, so "glxp" finds "glXP"
                // at position 4. An empty value matches no name, which is how an empty or absent
                // key leaves the property alone.
                const QString up = valueOf(vals, k).toUpper();
                for (int i = 0; i < names.size(); ++i)
                    if (names[i].toUpper() == up) return Apply([&g, set, i] { set(g, i); });
                // No such name: the property stays.
                return std::nullopt;
            }};
}

// Builds one item that covers four keys, so that a font reaches the grid as a single change with
// its colour, style, size and name together. A bad colour or size therefore drops no half-built
// font into the grid.
Item fontItem(const char* prefix, std::function<const TFont&(G&)> get, std::function<void(G&, const TFont&)> set)
{
    // No line carries the bare prefix; it is joined with ".Color", ".Style", ".Size" and ".Name"
    // on both the writing and the reading side, and those endings must stay the same in both.
    const QString p = QLatin1String(prefix);
    return {p,
            [p, get](G& g, QStringList& l) {
                const TFont& f = get(g);
                // Collected in enumerator order and joined with commas, so a bold and underlined
                // font gives "Font.Style=fsBold,fsUnderline". A plain font gives "Font.Style="
                // with nothing after it.
                QStringList styles;
                for (int s = 0; s < 4; ++s)
                    if (f.Style().Contains(static_cast<TFontStyle>(s))) styles << QLatin1String(kFontStyles[s]);
                l << p + QStringLiteral(".Color=") + TGridVisualProps::colorToString(f.Color());
                l << p + QStringLiteral(".Style=") + styles.join(u',');
                l << p + QStringLiteral(".Size=") + QString::number(f.Size());
                l << p + QStringLiteral(".Name=") + f.Name();
            },
            [p, get, set](G& g, const QHash<QString, QString>& vals) -> std::optional<Apply> {
                // An absent or empty colour becomes clNone here too, as it does for a plain colour
                // key.
                const QString color = valueOf(vals, p + QStringLiteral(".Color"));
                const QString style = valueOf(vals, p + QStringLiteral(".Style"));
                const TColor c = color.isEmpty() ? clNone : parseColor(color);
                // Any size the font held reads back; the font keeps its sizes within what it can draw.
                const int points = parseInt(valueOf(vals, p + QStringLiteral(".Size")));
                const QString name = valueOf(vals, p + QStringLiteral(".Name"));
                TFontStyles st;
                // Looks for each style name somewhere within the value, so the order and the
                // separator do not matter. Unlike the keys and the colour names, the style names
                // are matched with regard to case. A style that is not mentioned is switched off,
                // because the set starts empty.
                for (int i = 0; i < 4; ++i)
                    if (style.contains(QLatin1String(kFontStyles[i]))) st.Include(static_cast<TFontStyle>(i));
                return Apply([&g, get, set, c, points, st, name] {
                    TFont f;
                    // Starts from the grid's present font, so attributes that the file does not
                    // hold are kept. The font is fetched when the change runs and not while
                    // parsing, so it already reflects the changes of the same load that ran
                    // earlier.
                    f.Assign(get(g));
                    f.SetColor(c);
                    f.SetStyle(st);
                    f.SetSize(points);
                    f.SetName(name);
                    set(g, f);
                });
            }};
}

// In file order.
const std::vector<Item>& items()
{
    // Built once, on the first call, and unchanged afterwards. No closure captures a grid; the
    // grid is handed in at each use, so one list serves them all. The order of the calls below is
    // the order of the lines in a saved file.
    static const std::vector<Item> list = [] {
        std::vector<Item> v;
        v.push_back(colorItem("Color", [](G& g) { return g.Color(); }, [](G& g, TColor c) { g.SetColor(c); }));
        v.push_back(colorItem("HintColor", [](G& g) { return g.HintColor(); }, [](G& g, TColor c) { g.SetHintColor(c); }));
        v.push_back(colorItem("SelectionColor", [](G& g) { return g.SelectionColor(); }, [](G& g, TColor c) { g.SetSelectionColor(c); }));
        v.push_back(colorItem("SelectionColorTo", [](G& g) { return g.SelectionColorTo(); }, [](G& g, TColor c) { g.SetSelectionColorTo(c); }));
        v.push_back(colorItem("SelectionMirrorColor", [](G& g) { return g.SelectionMirrorColor(); },
                              [](G& g, TColor c) { g.SetSelectionMirrorColor(c); }));
        v.push_back(colorItem("SelectionMirrorColorTo", [](G& g) { return g.SelectionMirrorColorTo(); },
                              [](G& g, TColor c) { g.SetSelectionMirrorColorTo(c); }));
        v.push_back(colorItem("SelectionTextColor", [](G& g) { return g.SelectionTextColor(); },
                              [](G& g, TColor c) { g.SetSelectionTextColor(c); }));
        v.push_back(colorItem("URLColor", [](G& g) { return g.URLColor(); }, [](G& g, TColor c) { g.SetURLColor(c); }));
        v.push_back(boolItem("URLShow", [](G& g) { return g.URLShow(); }, [](G& g, bool b) { g.SetURLShow(b); }));
        v.push_back(boolItem("URLShowInText", [](G& g) { return g.URLShowInText(); }, [](G& g, bool b) { g.SetURLShowInText(b); }));
        v.push_back(colorItem("ScrollColor", [](G& g) { return g.ScrollColor(); }, [](G& g, TColor c) { g.SetScrollColor(c); }));
        v.push_back(colorItem("ActiveRowColor", [](G& g) { return g.ActiveRowColor(); }, [](G& g, TColor c) { g.SetActiveRowColor(c); }));
        v.push_back(boolItem("ActiveRowShow", [](G& g) { return g.ActiveRowShow(); }, [](G& g, bool b) { g.SetActiveRowShow(b); }));
        v.push_back(boolItem("ActiveCellShow", [](G& g) { return g.ActiveCellShow(); }, [](G& g, bool b) { g.SetActiveCellShow(b); }));
        // The explicit return type matters in the three font getters. Without it the lambda would
        // return a copy, and the std::function that promises a const TFont& would hand out a
        // reference to a temporary already gone.
        v.push_back(fontItem("Font", [](G& g) -> const TFont& { return g.Font(); }, [](G& g, const TFont& f) { g.SetFont(f); }));
        v.push_back(colorItem("ActiveCellColor", [](G& g) { return g.ActiveCellColor(); }, [](G& g, TColor c) { g.SetActiveCellColor(c); }));
        v.push_back(colorItem("ActiveCellColorTo", [](G& g) { return g.ActiveCellColorTo(); },
                              [](G& g, TColor c) { g.SetActiveCellColorTo(c); }));
        v.push_back(fontItem("ActiveCellFont", [](G& g) -> const TFont& { return g.ActiveCellFont(); },
                             [](G& g, const TFont& f) { g.SetActiveCellFont(f); }));
        v.push_back(fontItem("FixedFont", [](G& g) -> const TFont& { return g.FixedFont(); }, [](G& g, const TFont& f) { g.SetFixedFont(f); }));
        v.push_back(colorItem("Balloon.BackgroundColor", [](G& g) { return g.Balloon().BackgroundColor(); },
                              [](G& g, TColor c) { g.Balloon().SetBackgroundColor(c); }));
        v.push_back(colorItem("Balloon.TextColor", [](G& g) { return g.Balloon().TextColor(); },
                              [](G& g, TColor c) { g.Balloon().SetTextColor(c); }));
        // The cast to eight bits wraps: 300 in the file becomes 44 (300 - 256), and -1 becomes
        // 255.
        v.push_back(intItem("Balloon.Transparency", [](G& g) { return int(g.Balloon().Transparency()); },
                            // Any integer converts; the property keeps its low byte.
                            [](G& g, int i) { g.Balloon().SetTransparency(static_cast<std::uint8_t>(i)); }));
        v.push_back(colorItem("Bands.PrimaryColor", [](G& g) { return g.Bands().PrimaryColor(); },
                              [](G& g, TColor c) { g.Bands().SetPrimaryColor(c); }));
        v.push_back(colorItem("Bands.SecondaryColor", [](G& g) { return g.Bands().SecondaryColor(); },
                              [](G& g, TColor c) { g.Bands().SetSecondaryColor(c); }));
        v.push_back(boolItem("Bands.Active", [](G& g) { return g.Bands().Active(); }, [](G& g, bool b) { g.Bands().SetActive(b); }));
        v.push_back(colorItem("SortSettings.IndexColor", [](G& g) { return g.SortSettings().IndexColor(); },
                              [](G& g, TColor c) { g.SortSettings().SetIndexColor(c); }));
        v.push_back(colorItem("FloatingFooter.Color", [](G& g) { return g.FloatingFooter().Color(); },
                              [](G& g, TColor c) { g.FloatingFooter().SetColor(c); }));
        v.push_back(intItem("ControlLook.CheckSize", [](G& g) { return g.ControlLook().CheckSize(); },
                            [](G& g, int i) { g.ControlLook().SetCheckSize(i); }));
        v.push_back(colorItem("ControlLook.Color", [](G& g) { return g.ControlLook().Color(); },
                              [](G& g, TColor c) { g.ControlLook().SetColor(c); }));
        v.push_back(colorItem("ControlLook.CommentColor", [](G& g) { return g.ControlLook().CommentColor(); },
                              [](G& g, TColor c) { g.ControlLook().SetCommentColor(c); }));
        // The getter's int() and the setter's cast are the two ends of the position rule for the
        // name lists; the cast receives a position that was found in the list, so it stays within
        // the named enumerators.
        v.push_back(enumItem("ControlLook.ControlStyle", kControlStyles, [](G& g) { return int(g.ControlLook().ControlStyle()); },
                             [](G& g, int i) { g.ControlLook().SetControlStyle(static_cast<TControlStyle>(i)); }));
        v.push_back(colorItem("ControlLook.FixedGradientFrom", [](G& g) { return g.ControlLook().FixedGradientFrom(); },
                              [](G& g, TColor c) { g.ControlLook().SetFixedGradientFrom(c); }));
        v.push_back(colorItem("ControlLook.FixedGradientTo", [](G& g) { return g.ControlLook().FixedGradientTo(); },
                              [](G& g, TColor c) { g.ControlLook().SetFixedGradientTo(c); }));
        v.push_back(intItem("ControlLook.RadioSize", [](G& g) { return g.ControlLook().RadioSize(); },
                            [](G& g, int i) { g.ControlLook().SetRadioSize(i); }));
        v.push_back(boolItem("ControlLook.FlatButton", [](G& g) { return g.ControlLook().FlatButton(); },
                             [](G& g, bool b) { g.ControlLook().SetFlatButton(b); }));
        v.push_back(colorItem("ControlLook.ProgressBorderColor", [](G& g) { return g.ControlLook().ProgressBorderColor(); },
                              [](G& g, TColor c) { g.ControlLook().SetProgressBorderColor(c); }));
        v.push_back(boolItem("ControlLook.ProgressXP", [](G& g) { return g.ControlLook().ProgressXP(); },
                             [](G& g, bool b) { g.ControlLook().SetProgressXP(b); }));
        // glCustom has no name and is written empty; reading an empty or unknown name keeps the look.
        v.push_back(enumItem("Look", kLooks, [](G& g) { return int(g.Look()); }, [](G& g, int i) { g.SetLook(static_cast<TGridLook>(i)); }));
        v.push_back(colorItem("SearchFooter.Color", [](G& g) { return g.SearchFooter().Color(); },
                              [](G& g, TColor c) { g.SearchFooter().SetColor(c); }));
        v.push_back(colorItem("SearchFooter.ColorTo", [](G& g) { return g.SearchFooter().ColorTo(); },
                              [](G& g, TColor c) { g.SearchFooter().SetColorTo(c); }));
        v.push_back(colorItem("Grouping.HeaderColor", [](G& g) { return g.Grouping().HeaderColor(); },
                              [](G& g, TColor c) { g.Grouping().SetHeaderColor(c); }));
        v.push_back(colorItem("Grouping.HeaderColorTo", [](G& g) { return g.Grouping().HeaderColorTo(); },
                              [](G& g, TColor c) { g.Grouping().SetHeaderColorTo(c); }));
        v.push_back(colorItem("Grouping.HeaderTextColor", [](G& g) { return g.Grouping().HeaderTextColor(); },
                              [](G& g, TColor c) { g.Grouping().SetHeaderTextColor(c); }));
        v.push_back(boolItem("Grouping.HeaderUnderline", [](G& g) { return g.Grouping().HeaderUnderline(); },
                             [](G& g, bool b) { g.Grouping().SetHeaderUnderline(b); }));
        v.push_back(colorItem("Grouping.HeaderLineColor", [](G& g) { return g.Grouping().HeaderLineColor(); },
                              [](G& g, TColor c) { g.Grouping().SetHeaderLineColor(c); }));
        v.push_back(intItem("Grouping.HeaderLineWidth", [](G& g) { return g.Grouping().HeaderLineWidth(); },
                            [](G& g, int i) { g.Grouping().SetHeaderLineWidth(i); }));
        v.push_back(colorItem("Grouping.SummaryColor", [](G& g) { return g.Grouping().SummaryColor(); },
                              [](G& g, TColor c) { g.Grouping().SetSummaryColor(c); }));
        v.push_back(colorItem("Grouping.SummaryColorTo", [](G& g) { return g.Grouping().SummaryColorTo(); },
                              [](G& g, TColor c) { g.Grouping().SetSummaryColorTo(c); }));
        v.push_back(colorItem("Grouping.SummaryTextColor", [](G& g) { return g.Grouping().SummaryTextColor(); },
                              [](G& g, TColor c) { g.Grouping().SetSummaryTextColor(c); }));
        v.push_back(boolItem("Grouping.SummaryLine", [](G& g) { return g.Grouping().SummaryLine(); },
                             [](G& g, bool b) { g.Grouping().SetSummaryLine(b); }));
        v.push_back(colorItem("Grouping.SummaryLineColor", [](G& g) { return g.Grouping().SummaryLineColor(); },
                              [](G& g, TColor c) { g.Grouping().SetSummaryLineColor(c); }));
        v.push_back(intItem("Grouping.SummaryLineWidth", [](G& g) { return g.Grouping().SummaryLineWidth(); },
                            [](G& g, int i) { g.Grouping().SetSummaryLineWidth(i); }));
        v.push_back(colorItem("GridLineColor", [](G& g) { return g.GridLineColor(); }, [](G& g, TColor c) { g.SetGridLineColor(c); }));
        v.push_back(colorItem("GridFixedLineColor", [](G& g) { return g.GridFixedLineColor(); },
                              [](G& g, TColor c) { g.SetGridFixedLineColor(c); }));
        v.push_back(intItem("BackGround.Top", [](G& g) { return g.BackGround().Top(); }, [](G& g, int i) { g.BackGround().SetTop(i); }));
        v.push_back(intItem("BackGround.Left", [](G& g) { return g.BackGround().Left(); }, [](G& g, int i) { g.BackGround().SetLeft(i); }));
        v.push_back(enumItem("BackGround.Display", kDisplays, [](G& g) { return int(g.BackGround().Display()); },
                             [](G& g, int i) { g.BackGround().SetDisplay(static_cast<TBackGroundDisplay>(i)); }));
        v.push_back(enumItem("BackGround.Cells", kCells, [](G& g) { return int(g.BackGround().Cells()); },
                             [](G& g, int i) { g.BackGround().SetCells(static_cast<TBackGroundCells>(i)); }));
        v.push_back(colorItem("BackGround.Color", [](G& g) { return g.BackGround().Color(); },
                              [](G& g, TColor c) { g.BackGround().SetColor(c); }));
        v.push_back(colorItem("BackGround.ColorTo", [](G& g) { return g.BackGround().ColorTo(); },
                              [](G& g, TColor c) { g.BackGround().SetColorTo(c); }));
        return v;
    }();
    return list;
}

// Table order, but the two grid line colours right after the search footer's: before the grouping keys.
std::vector<const Item*> applyOrder()
{
    // Pointers into the static list, which does not change after it is built, so they remain
    // valid. The result holds the same items as the list, just in another order.
    std::vector<const Item*> order;
    // Found in a pass of their own because both stand further down the list than the place where
    // they have to be inserted. The keys here must match those in items(): with one renamed on one
    // side, its pointer would stay null and load would dereference it.
    const Item* lines[2] = {nullptr, nullptr};
    for (const Item& i : items()) {
        if (i.key == QLatin1String("GridLineColor")) lines[0] = &i;
        else if (i.key == QLatin1String("GridFixedLineColor")) lines[1] = &i;
    }
    for (const Item& i : items()) {
        // Skipped at their own place so that they are not applied twice.
        if (&i == lines[0] || &i == lines[1]) continue;
        order.push_back(&i);
        // The order becomes SearchFooter.ColorTo, GridLineColor, GridFixedLineColor,
        // Grouping.HeaderColor and so on; after Grouping.SummaryLineWidth comes BackGround.Top.
        // This key is the sole point of insertion, so without it in the list the two line colours
        // would not be loaded.
        if (i.key == QLatin1String("SearchFooter.ColorTo")) {
            order.push_back(lines[0]);
            order.push_back(lines[1]);
        }
    }
    return order;
}

}  // namespace

// Gives the name when the value has one, and otherwise a form that stringToColor reads back to the
// same 32 bits.
QString TGridVisualProps::colorToString(std::uint32_t Color)
{
    for (const NamedColor& c : kColors)
        if (c.value == Color) return QLatin1String(c.name);
    // Padded with zeros to eight digits and then upper-cased, so 0xABCDEF becomes "$00ABCDEF".
    return QStringLiteral("$%1").arg(Color, 8, 16, QLatin1Char('0')).toUpper();
}

// Returns nothing for a text that is neither a name nor a number and leaves it to the caller
// whether that is an error; parseColor makes it one.
std::optional<std::uint32_t> TGridVisualProps::stringToColor(const QString& Text)
{
    for (const NamedColor& c : kColors)
        if (Text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.value;
    // Otherwise the class library's integer conversion ("$" hexadecimal, a negative number standing for
    // its 32 bits).
    int v = 0;
    // The conversion yields a signed int, and the cast below keeps its bits: -1 comes back as
    // 0xFFFFFFFF.
    if (!platform::TryStrToInt(Text, v)) return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

// Writes the items in table order, not in the order load applies them. The last line gets its CR
// LF as well.
QByteArray TGridVisualProps::save()
{
    QStringList lines;
    for (const Item& i : items()) i.write(grid_, lines);
    const QString text = lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    QByteArray bytes;
    // Keys, colour names, numbers and style names are plain ASCII, so a font name is the one part
    // that can keep the text out of the ANSI code page and bring on the UTF-8 form.
    if (gridfiles::encodeAnsi(text, bytes)) return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Works in three steps: gather the lines into a map, let the items parse their values into
// changes, then run the changes. A value that does not convert raises in the second step, when the
// grid has not been altered yet.
void TGridVisualProps::load(const QByteArray& Bytes)
{
    QHash<QString, QString> values;
    for (const QString& line : platform::SplitLines(platform::DecodeText(Bytes))) {
        // Splits at the first "=", so a value may hold further ones: "Font.Name=A=B" gives the
        // name "A=B". A line without "=" is passed over. Nothing is trimmed, so "Color =clRed" is
        // filed under a key ending in a blank, which no item asks for.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.left(eq).toUpper();
        // The first line of a name is the one that counts.
        if (!values.contains(key)) values.insert(key, line.mid(eq + 1));
    }
    // Everything is parsed before anything changes.
    std::vector<Apply> changes;
    // Goes through the items and not through the lines of the file, so unknown keys have no effect
    // and the order of the lines does not matter. It also means that an absent key is still
    // parsed, as an empty value, so a file with a few lines does not act as a partial change.
    for (const Item* i : applyOrder())
        if (auto a = i->parse(grid_, values)) changes.push_back(std::move(*a));
    // The setters run inside one update of the grid, and EndUpdate must follow to balance this
    // call.
    grid_.BeginUpdate();
    for (const Apply& a : changes) a();
    grid_.EndUpdate();
}
