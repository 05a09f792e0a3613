// The data features' settings objects' Assign: every plain value it copies, the values it leaves, one table
// per class.
#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid_data/AdvGrid_filtersettings.h"
#include "controls/grid_data/AdvGrid_footersettings.h"
#include "controls/grid_data/AdvGrid_nodesettings.h"
#include "controls/grid_data/AdvGrid_sortsettings.h"

#include "common/AssignSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::AssignTable;
using testsupport::ExpectBothAssignsCopyEveryValue;

// The table sorts the settings into values that Assign must copy, further members it also copies,
// and members the target keeps. The template argument names the values type that goes with the
// class, and the lambda hands the check new default-built objects.
TEST(DataSettingsAssign, SortSettings)
{
    using T = TSortSettings;
    AssignTable<T> t;
    // The four header colours differ from one another, so an Assign that crossed two of them, say
    // HeaderColor into HeaderColorTo, would leave 0x010101 where 0x020202 is expected.
    t.values = {
        ASSIGN_TOGGLE(T, AutoSortForGrouping),
        ASSIGN_TOGGLE(T, AutoColumnMerge),
        ASSIGN_CASE(T, Column, 3),
        ASSIGN_TOGGLE(T, Show),
        ASSIGN_TOGGLE(T, IndexShow),
        ASSIGN_CASE(T, IndexColor, clRed),
        ASSIGN_CASE(T, IndexSortKey, ikCtrl),
        ASSIGN_TOGGLE(T, Full),
        ASSIGN_TOGGLE(T, SingleColumn),
        ASSIGN_TOGGLE(T, IgnoreBlanks),
        ASSIGN_CASE(T, BlankPos, blLast),
        ASSIGN_TOGGLE(T, AutoFormat),
        ASSIGN_CASE(T, Direction, sdDescending),
        ASSIGN_CASE(T, InitSortDirection, sdDescending),
        ASSIGN_TOGGLE(T, FixedCols),
        ASSIGN_TOGGLE(T, NormalCellsOnly),
        ASSIGN_CASE(T, Row, 2),
        ASSIGN_TOGGLE(T, UndoSort),
        ASSIGN_CASE(T, HeaderColor, 0x010101),
        ASSIGN_CASE(T, HeaderColorTo, 0x020202),
        ASSIGN_CASE(T, HeaderMirrorColor, 0x030303),
        ASSIGN_CASE(T, HeaderMirrorColorTo, 0x040404),
    };
    // The four glyphs have different widths (3, 4, 5 and 6), which tells them apart if one were
    // copied into another's place.
    t.alsoCopied = {
        ASSIGN_BITMAP(T, UpGlyph, 3, 2),
        ASSIGN_BITMAP(T, DownGlyph, 4, 2),
        ASSIGN_BITMAP(T, IndexUpGlyph, 5, 2),
        ASSIGN_BITMAP(T, IndexDownGlyph, 6, 2),
    };
    // These two stay as the target had them, so code that copies sort settings and wants the same
    // case rule or virtual-cell rule has to set both itself.
    t.kept = {ASSIGN_TOGGLE(T, IgnoreCase), ASSIGN_TOGGLE(T, SortOnVirtualCells)};
    ExpectBothAssignsCopyEveryValue<TSortSettingsValues>(t, [] { return std::make_unique<T>(); });
}

TEST(DataSettingsAssign, Grouping)
{
    using T = TGrouping;
    AssignTable<T> t;
    // The colours run from 0x010101 to 0x060606 without a repeat, since header and summary each
    // have a colour, an end colour and a text colour that could be mistaken for one another.
    t.values = {
        ASSIGN_TOGGLE(T, MergeHeader),
        ASSIGN_TOGGLE(T, MergeSummary),
        ASSIGN_CASE(T, HeaderColor, 0x010101),
        ASSIGN_CASE(T, SummaryColor, 0x020202),
        ASSIGN_CASE(T, HeaderColorTo, 0x030303),
        ASSIGN_CASE(T, HeaderTextColor, 0x040404),
        ASSIGN_CASE(T, SummaryTextColor, 0x050505),
        ASSIGN_CASE(T, SummaryColorTo, 0x060606),
        ASSIGN_TOGGLE(T, HeaderUnderline),
        ASSIGN_TOGGLE(T, SummaryLine),
        ASSIGN_TOGGLE(T, ShowGroupCount),
        ASSIGN_CASE(T, GroupCountFormat, QStringLiteral("[%d]")),
        ASSIGN_TOGGLE(T, AutoSelectGroup),
        ASSIGN_TOGGLE(T, AutoCheckGroup),
    };
    // HeaderUnderline and SummaryLine are copied above, but the width and colour of those lines
    // are not. After Assign the target can have a line switched on by the source and still use its
    // own width and colour for it.
    t.kept = {
        ASSIGN_TOGGLE(T, Summary),
        ASSIGN_CASE(T, SummaryLineWidth, 5),
        ASSIGN_CASE(T, HeaderLineWidth, 6),
        ASSIGN_CASE(T, SummaryLineColor, 0x070707),
        ASSIGN_CASE(T, HeaderLineColor, 0x080808),
    };
    ExpectBothAssignsCopyEveryValue<TGroupingValues>(t, [] { return std::make_unique<T>(); });
}

TEST(DataSettingsAssign, CellNode)
{
    using T = TCellNode;
    AssignTable<T> t;
    // There is no kept list for this class: a setting added to it belongs in the values, or in the
    // list below if it is a glyph.
    t.values = {
        ASSIGN_CASE(T, Color, 0x010101),
        ASSIGN_CASE(T, NodeType, cnGlyph),
        ASSIGN_CASE(T, NodeColor, 0x020202),
        ASSIGN_TOGGLE(T, ExpandOne),
        ASSIGN_TOGGLE(T, ShowTree),
        ASSIGN_TOGGLE(T, ShowTreeFull),
        ASSIGN_CASE(T, NodeIndent, 20),
        ASSIGN_CASE(T, TreeColor, 0x030303),
    };
    t.alsoCopied = {ASSIGN_BITMAP(T, ExpandGlyph, 3, 2), ASSIGN_BITMAP(T, ContractGlyph, 4, 2)};
    ExpectBothAssignsCopyEveryValue<TCellNodeValues>(t, [] { return std::make_unique<T>(); });
}

TEST(DataSettingsAssign, DragDropSettings)
{
    using T = TDragDropSettings;
    AssignTable<T> t;
    // These settings are all switches, so a row here is a toggle and no distinct sample values are
    // needed.
    t.values = {
        ASSIGN_TOGGLE(T, OleDropRTF),        ASSIGN_TOGGLE(T, OleAcceptText),     ASSIGN_TOGGLE(T, OleEntireRows),
        ASSIGN_TOGGLE(T, OleDropSource),     ASSIGN_TOGGLE(T, OleRemoveRows),     ASSIGN_TOGGLE(T, OleAcceptFiles),
        ASSIGN_TOGGLE(T, OleAcceptURLs),     ASSIGN_TOGGLE(T, OleDropTarget),     ASSIGN_TOGGLE(T, OleInsertRows),
        ASSIGN_TOGGLE(T, OleAppendRows),     ASSIGN_TOGGLE(T, OleCopyAlways),     ASSIGN_TOGGLE(T, OleColumnDragDrop),
        ASSIGN_TOGGLE(T, OleColumnReorder),  ASSIGN_TOGGLE(T, OleColumnsOnly),    ASSIGN_TOGGLE(T, ShowCells),
    };
    ExpectBothAssignsCopyEveryValue<TDragDropSettingsValues>(t, [] { return std::make_unique<T>(); });
    // Turned off once the table has run, so that tests running later in the same process don't
    // start with RTF dropping enabled.
    SetRTFDropEnabled(false);  // the switch is process-wide
}

// The delays and margins get tables of their own in inner scopes, where T can be redefined, before
// the options object that holds them both is checked.
TEST(DataSettingsAssign, DragScrollOptions)
{
    {
        using T = TDragScrollDelays;
        AssignTable<T> t;
        t.values = {ASSIGN_CASE(T, InitialDelay, 10), ASSIGN_CASE(T, RepeatDelay, 20)};
        ExpectBothAssignsCopyEveryValue<TDragScrollDelaysValues>(t, [] { return std::make_unique<T>(); });
    }
    {
        using T = TDragScrollMargins;
        AssignTable<T> t;
        t.values = {
            ASSIGN_CASE(T, TopMargin, 1),
            ASSIGN_CASE(T, BottomMargin, 2),
            ASSIGN_CASE(T, LeftMargin, 3),
            ASSIGN_CASE(T, RightMargin, 4),
        };
        ExpectBothAssignsCopyEveryValue<TDragScrollMarginsValues>(t, [] { return std::make_unique<T>(); });
    }
    using T = TDragScrollOptions;
    AssignTable<T> t;
    t.values = {ASSIGN_TOGGLE(T, Active)};
    // Delays and Margins are reached through accessors, so their rows are written out as a name, a
    // change and a comparison. One member stands for each part (RepeatDelay 7, LeftMargin 8),
    // because the two tables above already cover the rest.
    t.alsoCopied = {
        {"Delays", [](T& o) { o.Delays().SetRepeatDelay(7); },
         [](const T& a, const T& b) { return a.Delays().RepeatDelay() == b.Delays().RepeatDelay(); }},
        {"Margins", [](T& o) { o.Margins().SetLeftMargin(8); },
         [](const T& a, const T& b) { return a.Margins().LeftMargin() == b.Margins().LeftMargin(); }},
    };
    ExpectBothAssignsCopyEveryValue<TDragScrollOptionsValues>(t, [] { return std::make_unique<T>(); });
}

TEST(DataSettingsAssign, FilterData)
{
    using T = TFilterData;
    AssignTable<T> t;
    // Column 70000 does not fit in 16 bits: cut down to that size it would come back as 4464, so
    // the row also checks that the index is carried at full width.
    t.values = {
        ASSIGN_CASE(T, Column, 70000),
        ASSIGN_CASE(T, Condition, QStringLiteral(">5")),
        ASSIGN_TOGGLE(T, CaseSensitive),
        ASSIGN_CASE(T, Suffix, QStringLiteral(" kg")),
        ASSIGN_CASE(T, Prefix, QStringLiteral("$")),
        ASSIGN_CASE(T, Operation, foXOR),
        ASSIGN_CASE(T, Data, fcStripHTML),
    };
    // Method stays with the target even though the condition and the operation around it are
    // copied.
    t.kept = {ASSIGN_CASE(T, Method, fmLiteral)};
    ExpectBothAssignsCopyEveryValue<TFilterDataValues>(t, [] { return std::make_unique<T>(); });
}

TEST(DataSettingsAssign, FilterDropDown)
{
    using T = TFilterDropDown;
    AssignTable<T> t;
    t.values = {
        ASSIGN_CASE(T, Height, 80),
        ASSIGN_CASE(T, Width, 90),
        ASSIGN_CASE(T, Color, clRed),
        ASSIGN_TOGGLE(T, ColumnWidth),
    };
    // The Font row needs a complete font as its sample value, so one with its own name is built
    // before the table refers to it.
    TFont font;
    font.SetName(QStringLiteral("Courier"));
    t.alsoCopied = {
        ASSIGN_CASE(T, Font, font),
        ASSIGN_BITMAP(T, Glyph, 3, 2),
        ASSIGN_BITMAP(T, GlyphActive, 4, 2),
    };
    // Height and Width are copied but AutoSize is not, so the target's own AutoSize still applies
    // to the sizes it has just received.
    t.kept = {ASSIGN_TOGGLE(T, AutoSize)};
    ExpectBothAssignsCopyEveryValue<TFilterDropDownValues>(t, [] { return std::make_unique<T>(); });
}

TEST(DataSettingsAssign, FloatingFooter)
{
    using T = TFloatingFooter;
    AssignTable<T> t;
    t.values = {
        ASSIGN_TOGGLE(T, CalculateHiddenRows),
        ASSIGN_CASE(T, Color, clRed),
        ASSIGN_CASE(T, Column, 4),
        ASSIGN_CASE(T, CustomTemplate, QStringLiteral("<b>x</b>")),
        ASSIGN_CASE(T, FooterStyle, fsCustomPreview),
        ASSIGN_TOGGLE(T, ShowHint),
    };
    // Visible is listed apart from the plain values, yet it must arrive in the target like them.
    t.alsoCopied = {ASSIGN_TOGGLE(T, Visible)};
    // The footer's height, border colour and calculation switch remain the target's own, while its
    // fill colour and column come from the source.
    t.kept = {
        ASSIGN_CASE(T, Height, 30),
        ASSIGN_CASE(T, BorderColor, clBlue),
        ASSIGN_TOGGLE(T, EnableCalculation),
    };
    ExpectBothAssignsCopyEveryValue<TFloatingFooterValues>(t, [] { return std::make_unique<T>(); });
}

}  // namespace
