// The grid's settings and look objects' Assign: every plain value it copies, the values it leaves, one
// table per class.
#include "controls/grid/AdvGrid_lookobjects.h"
#include "controls/grid/AdvGrid_options.h"

#include "common/AssignSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::AssignByReference;
using testsupport::AssignTable;
using testsupport::ExpectAssignCopiesEveryValue;
using testsupport::ExpectBothAssignsCopyEveryValue;

TEST(GridOptionsAssign, ColumnSize)
{
    using T = TColumnSize;
    AssignTable<T> t;
    // A value in the table must differ from what a new object holds. One equal to the default
    // would be found in the target even if Assign skipped it, so a new entry needs a value chosen
    // against the default.
    t.values = {
        ASSIGN_TOGGLE(T, Save),
        ASSIGN_CASE(T, Key, QStringLiteral("key")),
        ASSIGN_CASE(T, Section, QStringLiteral("section")),
        ASSIGN_TOGGLE(T, Stretch),
        ASSIGN_CASE(T, StretchColumn, 2),
        ASSIGN_TOGGLE(T, SynchWithGrid),
        ASSIGN_TOGGLE(T, SynchNormalCellsOnly),
        ASSIGN_CASE(T, Location, clIniFile),
        ASSIGN_CASE(T, Rows, arFixed),
    };
    // The lambda makes new objects with their default values and hands over their ownership, so
    // nothing is shared between the tests.
    ExpectBothAssignsCopyEveryValue<TColumnSizeValues>(t, [] { return std::make_unique<T>(); });
}

TEST(GridOptionsAssign, HTMLSettings)
{
    using T = THTMLSettings;
    AssignTable<T> t;
    // The three cell and border numbers differ from one another, so a value taken from a
    // neighbouring field does not pass for the right one. The same holds for the texts of the tags
    // and files.
    t.values = {
        ASSIGN_TOGGLE(T, AutoPreview),
        ASSIGN_TOGGLE(T, ConvertSpecialChars),
        ASSIGN_TOGGLE(T, NonBreakingText),
        ASSIGN_TOGGLE(T, SaveColor),
        ASSIGN_TOGGLE(T, SaveFonts),
        ASSIGN_CASE(T, FooterFile, QStringLiteral("footer.html")),
        ASSIGN_CASE(T, HeaderFile, QStringLiteral("header.html")),
        ASSIGN_CASE(T, BorderSize, 3),
        ASSIGN_CASE(T, CellSpacing, 4),
        ASSIGN_CASE(T, CellPadding, 5),
        ASSIGN_CASE(T, TableStyle, QStringLiteral("style")),
        ASSIGN_CASE(T, PrefixTag, QStringLiteral("<p>")),
        ASSIGN_CASE(T, SuffixTag, QStringLiteral("</p>")),
        ASSIGN_CASE(T, Summary, QStringLiteral("summary")),
        ASSIGN_CASE(T, Width, 50),
        ASSIGN_TOGGLE(T, XHTML),
    };
    // These are values Assign leaves alone, so the target keeps its own. ColWidths is a list
    // reached by reference and has no plain value to set, so its two steps are written out: the
    // first adds one width, the second compares the counts, which then differ between a changed
    // and an unchanged object.
    t.kept = {
        ASSIGN_TOGGLE(T, ExportImages),
        {"ColWidths", [](T& o) { o.ColWidths().Add(40); },
         [](const T& a, const T& b) { return a.ColWidths().Count() == b.ColWidths().Count(); }},
    };
    ExpectBothAssignsCopyEveryValue<THTMLSettingsValues>(t, [] { return std::make_unique<T>(); });
}

TEST(GridOptionsAssign, PrintSettings)
{
    using T = TPrintSettings;
    AssignTable<T> t;
    // The sizes and spacings run from 11 to 19, each number used once, so a margin or spacing
    // copied from the wrong field is noticed.
    t.values = {
        ASSIGN_CASE(T, Time, ppTopLeft),
        ASSIGN_CASE(T, Date, ppTopRight),
        ASSIGN_CASE(T, PageNr, ppBottomCenter),
        ASSIGN_CASE(T, Title, ppTopCenter),
        ASSIGN_CASE(T, PageNumSep, QStringLiteral(" of ")),
        ASSIGN_CASE(T, DateFormat, QStringLiteral("yyyy-mm-dd")),
        ASSIGN_CASE(T, Borders, pbAround),
        ASSIGN_CASE(T, BorderStyle, psDot),
        ASSIGN_CASE(T, BorderColor, clRed),
        ASSIGN_CASE(T, TitleText, QStringLiteral("title")),
        ASSIGN_TOGGLE(T, Centered),
        ASSIGN_TOGGLE(T, RepeatFixedRows),
        ASSIGN_TOGGLE(T, RepeatFixedCols),
        ASSIGN_CASE(T, FooterSize, 11),
        ASSIGN_CASE(T, HeaderSize, 12),
        ASSIGN_CASE(T, LeftSize, 13),
        ASSIGN_CASE(T, RightSize, 14),
        ASSIGN_CASE(T, ColumnSpacing, 15),
        ASSIGN_CASE(T, RowSpacing, 16),
        ASSIGN_CASE(T, TitleSpacing, 17),
        ASSIGN_CASE(T, Orientation, poLandscape),
        ASSIGN_CASE(T, PagePrefix, QStringLiteral("page ")),
        ASSIGN_CASE(T, PageSuffix, QStringLiteral(".")),
        ASSIGN_CASE(T, FixedHeight, 18),
        ASSIGN_TOGGLE(T, UseFixedHeight),
        ASSIGN_CASE(T, FixedWidth, 19),
        ASSIGN_TOGGLE(T, UseFixedWidth),
        ASSIGN_CASE(T, FitToPage, fpShrink),
        ASSIGN_TOGGLE(T, NoAutoSize),
        ASSIGN_TOGGLE(T, PrintGraphics),
        ASSIGN_CASE(T, JobName, QStringLiteral("job")),
        ASSIGN_TOGGLE(T, NoAutoSizeRow),
        ASSIGN_CASE(T, PageNumberOffset, 2),
        ASSIGN_CASE(T, MaxPagesOffset, 3),
        ASSIGN_TOGGLE(T, UseDisplayFont),
        ASSIGN_TOGGLE(T, UseDefaultOrientation),
    };
    // The font is given another name and height than a new one, so finding it in the target shows
    // that it was copied. It serves the four font entries below.
    TFont font;
    font.SetName(QStringLiteral("Courier"));
    font.SetHeight(-20);
    // The list needs at least one line: an empty one would look the same as the title lines of a
    // new object.
    TStringList lines;
    lines.Add(QStringLiteral("first line"));
    // Fonts and title lines are objects rather than plain values and have a table of their own.
    // The title lines are compared by content through Items(), since source and target may hold
    // separate lists. The setter captures its own copy of the lines.
    t.alsoCopied = {
        ASSIGN_CASE(T, Font, font),
        ASSIGN_CASE(T, HeaderFont, font),
        ASSIGN_CASE(T, FooterFont, font),
        ASSIGN_CASE(T, FixedFont, font),
        {"TitleLines", [lines](T& o) { o.SetTitleLines(lines); },
         [](const T& a, const T& b) { return a.TitleLines().Items() == b.TitleLines().Items(); }},
    };
    // This is the one print setting pinned as not copied. If Assign is changed to copy it, the
    // entry has to move to the values above.
    t.kept = {ASSIGN_TOGGLE(T, FixedCellsAlways)};
    ExpectBothAssignsCopyEveryValue<TPrintSettingsValues>(t, [] { return std::make_unique<T>(); });
}

TEST(GridLookObjectsAssign, ControlLook)
{
    using T = TControlLook;
    AssignTable<T> t;
    // Each colour from CommentColor down repeats one byte three times, from 0x010101 to 0x101010,
    // and none occurs twice. With so many similar gradient fields, a mix-up of From and To or of
    // Hover and Down would show.
    t.values = {
        ASSIGN_CASE(T, ControlStyle, csFlat),
        ASSIGN_TOGGLE(T, DropDownAlwaysVisible),
        ASSIGN_TOGGLE(T, SpinButtonsAlwaysVisible),
        ASSIGN_CASE(T, DropDownCount, 20),
        ASSIGN_CASE(T, CheckSize, 21),
        ASSIGN_CASE(T, HintMaxWidth, 300),
        ASSIGN_CASE(T, RadioSize, 13),
        ASSIGN_TOGGLE(T, CheckAlwaysActive),
        ASSIGN_TOGGLE(T, RadioAlwaysActive),
        ASSIGN_CASE(T, Color, clRed),
        ASSIGN_CASE(T, CommentColor, 0x010101),
        ASSIGN_CASE(T, ProgressBorderColor, 0x020202),
        ASSIGN_CASE(T, FixedGradientFrom, 0x030303),
        ASSIGN_CASE(T, FixedGradientTo, 0x040404),
        ASSIGN_CASE(T, FixedGradientMirrorFrom, 0x050505),
        ASSIGN_CASE(T, FixedGradientMirrorTo, 0x060606),
        ASSIGN_CASE(T, FixedGradientHoverFrom, 0x070707),
        ASSIGN_CASE(T, FixedGradientHoverTo, 0x080808),
        ASSIGN_CASE(T, FixedGradientHoverMirrorFrom, 0x090909),
        ASSIGN_CASE(T, FixedGradientHoverMirrorTo, 0x0A0A0A),
        ASSIGN_CASE(T, FixedGradientHoverBorder, 0x0B0B0B),
        ASSIGN_CASE(T, FixedGradientDownFrom, 0x0C0C0C),
        ASSIGN_CASE(T, FixedGradientDownTo, 0x0D0D0D),
        ASSIGN_CASE(T, FixedGradientDownMirrorFrom, 0x0E0E0E),
        ASSIGN_CASE(T, FixedGradientDownMirrorTo, 0x0F0F0F),
        ASSIGN_CASE(T, FixedGradientDownBorder, 0x101010),
        ASSIGN_CASE(T, ProgressMarginX, 5),
        ASSIGN_CASE(T, ProgressMarginY, 6),
    };
    // Unlike the settings classes above, the look objects are given the way to assign explicitly,
    // here by reference.
    ExpectAssignCopiesEveryValue<TControlLookValues>(t, [] { return std::make_unique<T>(); }, AssignByReference<T>);
}

TEST(GridLookObjectsAssign, ControlLookKeepsItsOwnButtonAndProgressLook)
{
    // The five flags set on a are ones Assign does not take over. As b is new, the false values
    // read afterwards are its own defaults, still in place.
    TControlLook a, b;
    a.SetFlatButton(true);
    a.SetNoDisabledButtonLook(true);
    a.SetProgressXP(true);
    a.SetFixedDropDownButton(true);
    a.SetNoDisabledCheckRadioLook(true);
    b.Assign(a);
    EXPECT_FALSE(b.NoDisabledCheckRadioLook());
    EXPECT_FALSE(b.FlatButton());
    EXPECT_FALSE(b.NoDisabledButtonLook());
    EXPECT_FALSE(b.ProgressXP());
    EXPECT_FALSE(b.FixedDropDownButton());
    // Defaults of the cell-graphic settings.
    EXPECT_EQ(b.ProgressMarginX(), 2);
    EXPECT_EQ(b.ProgressMarginY(), 2);
    // Nothing was set on a for margins and these colours, so both objects hold the defaults and
    // Assign leaves b with the same values. The colours are wrapped in TColor so that both sides
    // of the comparison have the same type.
    EXPECT_EQ(b.ProgressBorderColor(), TColor(0x808080));
    EXPECT_EQ(b.CommentColor(), TColor(0x0000FF));
}

TEST(GridLookObjectsAssign, ControlLookGlyphsAndBackGroundPictureAreCopied)
{
    TControlLook a, b;
    a.CheckedGlyph().SetSize(3, 2);
    a.RadioOffGlyph().SetSize(5, 4);
    // The pixel lies inside the 5 by 4 glyph. Finding it red in the target shows that the picture
    // itself was copied and not just its size.
    a.RadioOffGlyph().Canvas().SetPixels(1, 1, clRed);
    // The target has a glyph where the source has none. Assign must replace it with the empty one;
    // skipping empty sources would leave the old 7 by 7 picture.
    b.UnCheckedGlyph().SetSize(7, 7);
    b.Assign(a);
    EXPECT_EQ(b.CheckedGlyph().Width(), 3);
    EXPECT_TRUE(b.UnCheckedGlyph().Empty());
    EXPECT_EQ(b.RadioOffGlyph().Pixel(1, 1), clRed);
    // Neither object was given this glyph, so a picture here would have come from its neighbour
    // RadioOffGlyph.
    EXPECT_TRUE(b.RadioOnGlyph().Empty());
    TBackGround c, d;
    c.Bitmap().SetSize(4, 3);
    d.Assign(c);
    EXPECT_EQ(d.Bitmap().Height(), 3);
    // The source is resized after the assignment: a shared picture would now be 9 wide in the
    // target as well.
    c.Bitmap().SetSize(9, 9);
    EXPECT_EQ(d.Bitmap().Width(), 4);  // a copy, not a share
}

TEST(GridLookObjectsAssign, BackGround)
{
    using T = TBackGround;
    AssignTable<T> t;
    // Top and Left get different numbers so that swapping them would be noticed. The bitmap is not
    // in this table, as the test above checks its copying and independence.
    t.values = {
        ASSIGN_CASE(T, Display, bdGradientVert),
        ASSIGN_CASE(T, Cells, bcAll),
        ASSIGN_CASE(T, Color, clRed),
        ASSIGN_CASE(T, ColorTo, clNone),
        ASSIGN_CASE(T, Top, 40),
        ASSIGN_CASE(T, Left, 25),
    };
    ExpectAssignCopiesEveryValue<TBackGroundValues>(t, [] { return std::make_unique<T>(); }, AssignByReference<T>);
}

TEST(GridLookObjectsAssign, ShowModified)
{
    using T = TShowModified;
    AssignTable<T> t;
    // With just two settings the table fits on one line; the red colour and the toggled flag are
    // checked like the entries of the larger tables.
    t.values = {ASSIGN_TOGGLE(T, Enabled), ASSIGN_CASE(T, Color, clRed)};
    ExpectAssignCopiesEveryValue<TShowModifiedValues>(t, [] { return std::make_unique<T>(); }, AssignByReference<T>);
}

TEST(GridLookObjectsAssign, ProgressAppearance)
{
    using T = TGridProgressAppearance;
    AssignTable<T> t;
    // The four levels have a start and an end colour each, and the eight values differ, so a pair
    // copied in the wrong order or from another level is found. The two percentages, 10 and 20,
    // are kept apart for the same reason.
    t.values = {
        ASSIGN_CASE(T, Level0Color, 0x010101),
        ASSIGN_CASE(T, Level0ColorTo, 0x020202),
        ASSIGN_CASE(T, Level1Color, 0x030303),
        ASSIGN_CASE(T, Level1ColorTo, 0x040404),
        ASSIGN_CASE(T, Level2Color, 0x050505),
        ASSIGN_CASE(T, Level2ColorTo, 0x060606),
        ASSIGN_CASE(T, Level3Color, 0x070707),
        ASSIGN_CASE(T, Level3ColorTo, 0x080808),
        ASSIGN_CASE(T, Level1Perc, 10),
        ASSIGN_CASE(T, Level2Perc, 20),
        ASSIGN_TOGGLE(T, ShowBorder),
        ASSIGN_CASE(T, BorderColor, 0x090909),
        ASSIGN_TOGGLE(T, Stacked),
        ASSIGN_TOGGLE(T, ShowPercentage),
        ASSIGN_TOGGLE(T, CompletionSmooth),
        ASSIGN_TOGGLE(T, ShowGradient),
        ASSIGN_CASE(T, CompleteFontColor, 0x0A0A0A),
        ASSIGN_CASE(T, Steps, 5),
        ASSIGN_CASE(T, UnCompleteColor, 0x0B0B0B),
        ASSIGN_CASE(T, CompleteColor, 0x0C0C0C),
        ASSIGN_CASE(T, UnCompleteFontColor, 0x0D0D0D),
        ASSIGN_CASE(T, Style, psClassic),
    };
    ExpectAssignCopiesEveryValue<TGridProgressAppearanceValues>(t, [] { return std::make_unique<T>(); },
                                                                AssignByReference<T>);
}

}  // namespace
