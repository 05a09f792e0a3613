// Column size, HTML export and print settings: defaults, the stretch setter and the three Assign rules.
#include "controls/grid/AdvGrid_options.h"
#include "FakeGridOwner.h"

#include "platform/ClassErrors_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace {

using Snapshot = std::map<std::string, QString>;

// Flattens a font into one string so a snapshot can compare it as a single value. Missing styles
// add nothing, and the set ones always appear in the order b, i, u, s, so a font with italic and
// underline ends in "iu".
QString fontText(const TFont& f)
{
    const TFontStyles s = f.Style();
    return QStringLiteral("%1/%2/%3/%4%5%6%7")
        .arg(f.Name())
        .arg(f.Height())
        .arg(f.Color(), 0, 16)
        .arg(s.Contains(fsBold) ? "b" : "")
        .arg(s.Contains(fsItalic) ? "i" : "")
        .arg(s.Contains(fsUnderline) ? "u" : "")
        .arg(s.Contains(fsStrikeOut) ? "s" : "");
}

// The wide parameter lets bools, plain enums and ints convert implicitly, so true reads "1", an
// enum reads as its ordinal and an unset column reads "-1".
QString num(long long v) { return QString::number(v); }

// ---- TColumnSize ----

Snapshot describe(const TColumnSize& c)
{
    // Keyed by property name, so the order of entries here and in an expected map does not matter.
    // The owner is left out, which is why the tests check it on its own.
    return {{"Save", num(c.Save())},
            {"Key", c.Key()},
            {"Section", c.Section()},
            {"Stretch", num(c.Stretch())},
            {"StretchColumn", num(c.StretchColumn())},
            {"SynchWithGrid", num(c.SynchWithGrid())},
            {"SynchNormalCellsOnly", num(c.SynchNormalCellsOnly())},
            {"Location", num(c.Location())},
            {"Rows", num(c.Rows())}};
}

// Moves each value away from its constructor default, so that one skipped by Assign shows up as a
// difference between two snapshots. A new property belongs both here and in describe, or the
// Assign tests will not notice it.
void fillNonDefault(TColumnSize& c)
{
    c.SetSave(true);
    c.SetKey("Software\\Cfg");
    c.SetSection("Columns");
    // The column goes in before the switch, because SetStretch hands the current StretchColumn to
    // an owner. The objects filled in this file have no owner, so here both calls only store.
    c.SetStretchColumn(2);
    c.SetStretch(true);
    c.SetSynchWithGrid(true);
    c.SetSynchNormalCellsOnly(true);
    c.SetLocation(clIniFile);
    c.SetRows(arFixed);
}

TEST(TColumnSizeTest, ConstructorDefaults)
{
    FakeGridOwner g;
    TColumnSize c(&g);
    const Snapshot expected = {{"Save", "0"},          {"Key", ""},           {"Section", ""},
                               {"Stretch", "0"},       {"StretchColumn", "-1"}, {"SynchWithGrid", "0"},
                               {"SynchNormalCellsOnly", "0"}, {"Location", num(clRegistry)}, {"Rows", num(arAll)}};
    EXPECT_EQ(describe(c), expected);
    EXPECT_EQ(c.Owner(), &g);
    // Construction may only remember the owner; a call back into the grid at this point would be
    // recorded here.
    EXPECT_TRUE(g.calls.isEmpty());
}

TEST(TColumnSizeTest, StretchRestretchesOnlyWhenTheGridHasAParent)
{
    struct Case {
        bool parent;
        bool value;
        QStringList calls;
    };
    // Whether the grid is called depends on its parent and not on the value written. The -1 is the
    // default StretchColumn, passed on as it stands.
    const Case cases[] = {
        {true, true, {"StretchColumn(-1)"}},
        {true, false, {"StretchColumn(-1)"}},  // every write fits the column again (the grid skips it when off)
        {false, true, {}},
    };
    for (const Case& tc : cases) {
        FakeGridOwner g;
        g.parent = tc.parent;
        TColumnSize c(&g);
        c.SetStretch(tc.value);
        EXPECT_EQ(c.Stretch(), tc.value);
        EXPECT_EQ(g.take(), tc.calls) << "parent " << tc.parent << " value " << tc.value;
    }
}

TEST(TColumnSizeTest, StretchUsesTheConfiguredColumnAndPassesTheGridsRangeError)
{
    // With four columns, 2 is in range and gets recorded, while 7 makes the fake grid throw. The
    // parent is not set here, so the recorded call also shows that the fake has one by default.
    FakeGridOwner g;
    g.colCount = 4;
    TColumnSize c(&g);
    c.SetStretchColumn(2);
    c.SetStretch(true);
    EXPECT_EQ(g.take(), QStringList{"StretchColumn(2)"});

    // Storing an out-of-range column raises nothing; the error only comes when SetStretch passes
    // the 7 to the grid.
    c.SetStretchColumn(7);
    EXPECT_THROW(c.SetStretch(false), std::runtime_error);
    EXPECT_FALSE(c.Stretch());  // the flag is stored before the grid is asked
}

TEST(TColumnSizeTest, WithoutOwnerOnlyStores)
{
    // There is no grid to ask, so SetStretch must test for a missing owner before using it and
    // still keep the flag.
    TColumnSize c;
    c.SetStretch(true);
    EXPECT_TRUE(c.Stretch());
    EXPECT_EQ(c.Owner(), nullptr);
}

TEST(TColumnSizeTest, AssignCopiesAllNineValuesWithoutStretching)
{
    TColumnSize src;
    fillNonDefault(src);
    FakeGridOwner g;
    TColumnSize dst(&g);
    // The cast selects the overload that takes a TObject pointer, which has to find out the class
    // of its source at run time.
    dst.Assign(static_cast<const TObject*>(&src));
    EXPECT_EQ(describe(dst), describe(src));
    // The source has Stretch on and this owner has a parent, so an Assign that went through
    // SetStretch would leave a call here. The values have to be copied without that side effect.
    EXPECT_TRUE(g.calls.isEmpty());
    // The owner is not part of the copied state: the source has none, yet the target keeps its
    // own.
    EXPECT_EQ(dst.Owner(), &g);
}

TEST(TColumnSizeTest, AssignIgnoresOtherSources)
{
    TColumnSize dst;
    // Starting from non-default values makes both kinds of mistake visible, a copy from the wrong
    // source and a reset to the defaults.
    fillNonDefault(dst);
    const Snapshot before = describe(dst);
    TPrintSettings print;
    THTMLSettings html;
    TObject plain;
    // Two sibling option classes, a bare TObject and a null pointer all have to be ignored without
    // an error. TPrintSettings follows a stricter rule and raises for a foreign class.
    for (const TObject* src : {static_cast<const TObject*>(&print), static_cast<const TObject*>(&html),
                               static_cast<const TObject*>(&plain), static_cast<const TObject*>(nullptr)}) {
        EXPECT_NO_THROW(dst.Assign(src));
        EXPECT_EQ(describe(dst), before);
    }
}

// ---- THTMLSettings ----

Snapshot describe(const THTMLSettings& h)
{
    // The column widths enter as the text form of their list, so a change to a single width
    // changes the snapshot.
    return {{"AutoPreview", num(h.AutoPreview())},
            {"ConvertSpecialChars", num(h.ConvertSpecialChars())},
            {"NonBreakingText", num(h.NonBreakingText())},
            {"SaveColor", num(h.SaveColor())},
            {"SaveFonts", num(h.SaveFonts())},
            {"FooterFile", h.FooterFile()},
            {"HeaderFile", h.HeaderFile()},
            {"BorderSize", num(h.BorderSize())},
            {"CellSpacing", num(h.CellSpacing())},
            {"CellPadding", num(h.CellPadding())},
            {"TableStyle", h.TableStyle()},
            {"PrefixTag", h.PrefixTag()},
            {"SuffixTag", h.SuffixTag()},
            {"Summary", h.Summary()},
            {"Width", num(h.Width())},
            {"ColWidths", h.ColWidths().StrValue()},
            {"XHTML", num(h.XHTML())},
            {"ExportImages", num(h.ExportImages())}};
}

// SaveColor, SaveFonts and ExportImages start as true and are therefore switched off, while the
// other flags are switched on.
void fillNonDefault(THTMLSettings& h)
{
    h.SetAutoPreview(true);
    h.SetConvertSpecialChars(true);
    h.SetNonBreakingText(true);
    h.SetSaveColor(false);
    h.SetSaveFonts(false);
    h.SetFooterFile("foot.htm");
    h.SetHeaderFile("head.htm");
    h.SetBorderSize(3);
    h.SetCellSpacing(4);
    h.SetCellPadding(5);
    h.SetTableStyle("x");
    h.SetPrefixTag("<p>");
    h.SetSuffixTag("</p>");
    h.SetSummary("sum");
    h.SetWidth(60);
    // The list has no setter call here; it is edited in place through its accessor. Add appends,
    // so filling the same object twice would leave four widths instead of two.
    h.ColWidths().Add(80);
    h.ColWidths().Add(120);
    h.SetXHTML(true);
    h.SetExportImages(false);
}

TEST(THTMLSettingsTest, ConstructorDefaultsExportAFullWidthTableWithAThinBorder)
{
    THTMLSettings h;
    const Snapshot expected = {{"AutoPreview", "0"}, {"ConvertSpecialChars", "0"}, {"NonBreakingText", "0"},
                               {"SaveColor", "1"},   {"SaveFonts", "1"},           {"FooterFile", ""},
                               {"HeaderFile", ""},   {"BorderSize", "1"},          {"CellSpacing", "0"},
                               {"CellPadding", "0"}, {"TableStyle", ""},           {"PrefixTag", ""},
                               {"SuffixTag", ""},    {"Summary", ""},              {"Width", "100"},
                               {"ColWidths", ""},    {"XHTML", "0"},               {"ExportImages", "1"}};
    EXPECT_EQ(describe(h), expected);
    // The count is checked beside the snapshot, so the result does not rest only on how the list
    // writes itself as text.
    EXPECT_EQ(h.ColWidths().Count(), 0);
}

TEST(THTMLSettingsTest, AssignCopiesAllButExportImagesAndColWidths)
{
    THTMLSettings src;
    fillNonDefault(src);
    THTMLSettings dst;
    // One width of its own lets the test tell three outcomes apart: a copy would show the two
    // widths of the source, a clearing would show an empty text, and a list left alone shows "7".
    dst.ColWidths().Add(7);
    dst.Assign(static_cast<const TObject*>(&src));

    Snapshot expected = describe(src);
    // The source holds false, so the "1" that remains is the target's constructor default.
    expected["ExportImages"] = "1";
    expected["ColWidths"] = "7";
    EXPECT_EQ(describe(dst), expected);
}

TEST(THTMLSettingsTest, AssignIgnoresOtherSources)
{
    THTMLSettings dst;
    fillNonDefault(dst);
    const Snapshot before = describe(dst);
    TColumnSize cs;
    TPrintSettings ps;
    dst.Assign(static_cast<const TObject*>(&cs));
    dst.Assign(static_cast<const TObject*>(&ps));
    // A null source is ignored in the same way as the two foreign classes above.
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_EQ(describe(dst), before);
}

// ---- TPrintSettings ----

Snapshot describe(const TPrintSettings& p)
{
    // Fonts go through fontText and the title lines are joined with a bar, so two lines read
    // "first|second". The grid is not included and is checked separately.
    return {{"Time", num(p.Time())},
            {"Date", num(p.Date())},
            {"PageNr", num(p.PageNr())},
            {"Title", num(p.Title())},
            {"PageNumSep", p.PageNumSep()},
            {"DateFormat", p.DateFormat()},
            {"Font", fontText(p.Font())},
            {"HeaderFont", fontText(p.HeaderFont())},
            {"FooterFont", fontText(p.FooterFont())},
            {"FixedFont", fontText(p.FixedFont())},
            {"Borders", num(p.Borders())},
            {"BorderStyle", num(p.BorderStyle())},
            {"BorderColor", num(p.BorderColor())},
            {"TitleText", p.TitleText()},
            {"TitleLines", p.TitleLines().Items().join('|')},
            {"Centered", num(p.Centered())},
            {"RepeatFixedRows", num(p.RepeatFixedRows())},
            {"RepeatFixedCols", num(p.RepeatFixedCols())},
            {"FooterSize", num(p.FooterSize())},
            {"HeaderSize", num(p.HeaderSize())},
            {"LeftSize", num(p.LeftSize())},
            {"RightSize", num(p.RightSize())},
            {"ColumnSpacing", num(p.ColumnSpacing())},
            {"RowSpacing", num(p.RowSpacing())},
            {"TitleSpacing", num(p.TitleSpacing())},
            {"Orientation", num(p.Orientation())},
            {"PagePrefix", p.PagePrefix()},
            {"PageSuffix", p.PageSuffix()},
            {"FixedHeight", num(p.FixedHeight())},
            {"UseFixedHeight", num(p.UseFixedHeight())},
            {"FixedWidth", num(p.FixedWidth())},
            {"UseFixedWidth", num(p.UseFixedWidth())},
            {"FitToPage", num(p.FitToPage())},
            {"NoAutoSize", num(p.NoAutoSize())},
            {"PrintGraphics", num(p.PrintGraphics())},
            {"JobName", p.JobName()},
            {"NoAutoSizeRow", num(p.NoAutoSizeRow())},
            {"PageNumberOffset", num(p.PageNumberOffset())},
            {"MaxPagesOffset", num(p.MaxPagesOffset())},
            {"UseDisplayFont", num(p.UseDisplayFont())},
            {"UseDefaultOrientation", num(p.UseDefaultOrientation())},
            {"FixedCellsAlways", num(p.FixedCellsAlways())}};
}

// Style order does not matter: strikeout and bold given in that order still read "bs" in fontText.
// An empty brace list gives a font without styles.
TFont makeFont(const QString& name, int height, TColor color, TFontStyles style)
{
    TFont f;
    f.SetName(name);
    f.SetHeight(height);
    f.SetColor(color);
    f.SetStyle(style);
    return f;
}

// Centered and UseDisplayFont default to true and are switched off, while the other flags are
// switched on. The sizes and spacings run from 11 to 19 without a repeat, so an Assign that mixed
// up two of them, say LeftSize 13 and RightSize 14, would fail the comparison.
void fillNonDefault(TPrintSettings& p)
{
    p.SetTime(ppTopLeft);
    p.SetDate(ppTopRight);
    p.SetPageNr(ppBottomCenter);
    p.SetTitle(ppTopCenter);
    p.SetPageNumSep(" of ");
    p.SetDateFormat("yyyy-mm-dd");
    // The four fonts differ in name, height, colour and style, so a font copied into the wrong
    // slot is noticed.
    p.SetFont(makeFont("Arial", -13, clRed, {fsBold}));
    p.SetHeaderFont(makeFont("Courier", -20, clBlue, {fsItalic}));
    p.SetFooterFont(makeFont("Verdana", -9, clGreen, {fsUnderline}));
    p.SetFixedFont(makeFont("Times", -15, clNavy, {fsStrikeOut, fsBold}));
    p.SetBorders(pbAroundVertical);
    p.SetBorderStyle(psDash);
    p.SetBorderColor(clGray);
    p.SetTitleText("Report");
    // This list dies at the end of the function, so the settings have to take a copy of its lines
    // and not keep a reference to it.
    TStringList lines;
    lines.Add("first");
    lines.Add("second");
    p.SetTitleLines(lines);
    p.SetCentered(false);
    p.SetRepeatFixedRows(true);
    p.SetRepeatFixedCols(true);
    p.SetFooterSize(11);
    p.SetHeaderSize(12);
    p.SetLeftSize(13);
    p.SetRightSize(14);
    p.SetColumnSpacing(15);
    p.SetRowSpacing(16);
    p.SetTitleSpacing(17);
    p.SetOrientation(poLandscape);
    p.SetPagePrefix("Page ");
    p.SetPageSuffix(".");
    p.SetFixedHeight(18);
    p.SetUseFixedHeight(true);
    p.SetFixedWidth(19);
    p.SetUseFixedWidth(true);
    p.SetFitToPage(fpShrink);
    p.SetNoAutoSize(true);
    p.SetPrintGraphics(true);
    p.SetJobName("job");
    p.SetNoAutoSizeRow(true);
    p.SetPageNumberOffset(2);
    p.SetMaxPagesOffset(3);
    p.SetUseDisplayFont(false);
    p.SetUseDefaultOrientation(true);
    p.SetFixedCellsAlways(true);
}

TEST(TPrintSettingsTest, ConstructorDefaults)
{
    FakeGridOwner g;
    TPrintSettings p(&g);
    // The expected text comes from a fresh TFont, so the test holds whatever the default font is
    // and only demands that all four fonts start out like it.
    const QString font = fontText(TFont());
    const Snapshot expected = {
        {"Time", num(ppNone)},        {"Date", num(ppNone)},          {"PageNr", num(ppNone)},
        {"Title", num(ppNone)},       {"PageNumSep", "/"},            {"DateFormat", "dd/mm/yyyy"},
        {"Font", font},               {"HeaderFont", font},           {"FooterFont", font},
        {"FixedFont", font},          {"Borders", num(pbSingle)},     {"BorderStyle", num(psSolid)},
        {"BorderColor", "0"},         {"TitleText", ""},              {"TitleLines", ""},
        {"Centered", "1"},            {"RepeatFixedRows", "0"},       {"RepeatFixedCols", "0"},
        {"FooterSize", "0"},          {"HeaderSize", "0"},            {"LeftSize", "0"},
        {"RightSize", "0"},           {"ColumnSpacing", "0"},         {"RowSpacing", "0"},
        {"TitleSpacing", "0"},        {"Orientation", num(poPortrait)}, {"PagePrefix", ""},
        {"PageSuffix", ""},           {"FixedHeight", "0"},           {"UseFixedHeight", "0"},
        {"FixedWidth", "0"},          {"UseFixedWidth", "0"},         {"FitToPage", num(fpNever)},
        {"NoAutoSize", "0"},          {"PrintGraphics", "0"},         {"JobName", ""},
        {"NoAutoSizeRow", "0"},       {"PageNumberOffset", "0"},      {"MaxPagesOffset", "0"},
        {"UseDisplayFont", "1"},      {"UseDefaultOrientation", "0"}, {"FixedCellsAlways", "0"}};
    EXPECT_EQ(describe(p), expected);
    // The snapshot alone cannot show this, because a list with one empty line also joins to an
    // empty string.
    EXPECT_EQ(p.TitleLines().Count(), 0);
    EXPECT_EQ(p.Grid(), &g);
}

TEST(TPrintSettingsTest, AssignCopiesEverythingButFixedCellsAlways)
{
    TPrintSettings src;
    fillNonDefault(src);
    TPrintSettings dst;
    dst.Assign(static_cast<const TObject*>(&src));

    Snapshot expected = describe(src);
    // The source has this flag on, so "0" proves that the target kept its own value. All other
    // entries must equal the source.
    expected["FixedCellsAlways"] = "0";
    EXPECT_EQ(describe(dst), expected);
}

TEST(TPrintSettingsTest, AssignCopiesFontsAndTitleLinesByContent)
{
    TPrintSettings src;
    fillNonDefault(src);
    TPrintSettings dst;
    // The addresses are taken before the copy, so the test can prove that Assign writes into the
    // existing objects and does not replace them. References that a caller already holds therefore
    // stay valid.
    const TFont* ownFont = &dst.Font();
    const TStringList* ownLines = &dst.TitleLines();
    // This goes through the overload for the class itself, while the test above goes through the
    // TObject pointer.
    dst.Assign(src);

    EXPECT_EQ(&dst.Font(), ownFont);
    EXPECT_EQ(&dst.TitleLines(), ownLines);
    // Later changes of the source do not reach the copy.
    src.SetFont(makeFont("Other", -30, clWhite, {}));
    // With a shared list the target would now count three lines instead of two.
    src.TitleLines().Add("third");
    EXPECT_EQ(dst.Font().Name(), "Arial");
    EXPECT_EQ(dst.TitleLines().Count(), 2);
}

TEST(TPrintSettingsTest, AssignFromAnotherClassRaisesInvalidCastAndChangesNothing)
{
    TPrintSettings dst;
    // Filled first, so that a partial copy or a reset made before the exception would show in the
    // snapshot.
    fillNonDefault(dst);
    const Snapshot before = describe(dst);
    TColumnSize cs;
    THTMLSettings html;
    EXPECT_THROW(dst.Assign(static_cast<const TObject*>(&cs)), platform::EInvalidCast);
    EXPECT_THROW(dst.Assign(static_cast<const TObject*>(&html)), platform::EInvalidCast);
    EXPECT_EQ(describe(dst), before);
    // This block only checks the message text. It would pass silently if nothing were thrown, so
    // it relies on the EXPECT_THROW checks above.
    try {
        dst.Assign(static_cast<const TObject*>(&cs));
    } catch (const platform::EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "Invalid class typecast");
    }
}

TEST(TPrintSettingsTest, AssignFromNothingDoesNothing)
{
    TPrintSettings dst;
    fillNonDefault(dst);
    const Snapshot before = describe(dst);
    // Null is not treated as a wrong class: it returns quietly where a foreign object raises
    // EInvalidCast.
    EXPECT_NO_THROW(dst.Assign(static_cast<const TObject*>(nullptr)));
    EXPECT_EQ(describe(dst), before);
}

TEST(TPrintSettingsTest, FontWritersCopyAttributesIntoTheOwnFont)
{
    using Getter = const TFont& (TPrintSettings::*)() const;
    using Setter = void (TPrintSettings::*)(const TFont&);
    // Member pointers let one loop run the same checks on all four fonts. The alias types also
    // pick the const getter if an accessor is overloaded. A further font property only needs
    // another pair here.
    const std::pair<Getter, Setter> fonts[] = {
        {&TPrintSettings::Font, &TPrintSettings::SetFont},
        {&TPrintSettings::HeaderFont, &TPrintSettings::SetHeaderFont},
        {&TPrintSettings::FooterFont, &TPrintSettings::SetFooterFont},
        {&TPrintSettings::FixedFont, &TPrintSettings::SetFixedFont},
    };
    for (const auto& [get, set] : fonts) {
        TPrintSettings p;
        // The setter must fill the font the settings already own, so this address has to be the
        // same afterwards.
        const TFont* own = &(p.*get)();
        TFont given = makeFont("Consolas", -17, clMaroon, {fsItalic, fsUnderline});
        (p.*set)(given);
        EXPECT_EQ(&(p.*get)(), own);
        EXPECT_EQ(fontText((p.*get)()), fontText(given));
        // Renaming the caller's font after the call shows that the settings hold no link to it.
        given.SetName("Changed");
        EXPECT_EQ((p.*get)().Name(), "Consolas");
    }
}

TEST(TPrintSettingsTest, TitleLinesWriterCopiesTheLines)
{
    TPrintSettings p;
    TStringList lines;
    lines.Add("a");
    p.SetTitleLines(lines);
    // Added after the call, so "b" must not reach the settings.
    lines.Add("b");
    EXPECT_EQ(p.TitleLines().Items(), QStringList{"a"});
}

// With source and target the same object, an Assign that emptied a list before reading it would
// lose the title lines or the column widths. The print settings use the TObject pointer overload,
// the other two use the typed one.
TEST(OptionClassesTest, SelfAssignKeepsEverything)
{
    TPrintSettings p;
    fillNonDefault(p);
    const Snapshot pb = describe(p);
    p.Assign(static_cast<const TObject*>(&p));
    EXPECT_EQ(describe(p), pb);

    THTMLSettings h;
    fillNonDefault(h);
    const Snapshot hb = describe(h);
    h.Assign(h);
    EXPECT_EQ(describe(h), hb);

    TColumnSize c;
    fillNonDefault(c);
    const Snapshot cb = describe(c);
    c.Assign(c);
    EXPECT_EQ(describe(c), cb);
}

}  // namespace
