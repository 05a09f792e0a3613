// The option objects' Assign: every plain value it copies, the values it leaves, one table per class.
#include "controls/foundation/AdvObj_options.h"

#include "common/AssignSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::AssignTable;
using testsupport::ExpectBothAssignsCopyEveryValue;

// A property sits in values when Assign must carry it over and in kept when Assign must leave the
// target's own value. The enum cases use something other than the constructor default, for example
// paInsert where a new object has paReplace, because a copied default would look the same as no
// copy.
TEST(OptionObjectsAssign, Navigation)
{
    using T = TNavigation;
    AssignTable<T> t;
    // AdvanceDirection and TabAdvanceDirection get different enumerators, so a copy that mixed up
    // the two could not pass as correct. A property newly added to Assign needs an entry here.
    t.values = {
        ASSIGN_TOGGLE(T, AllowInsertRow), ASSIGN_TOGGLE(T, AllowDeleteRow), ASSIGN_TOGGLE(T, AdvanceOnEnter),
        ASSIGN_TOGGLE(T, AdvanceInsert), ASSIGN_TOGGLE(T, AutoGotoWhenSorted), ASSIGN_TOGGLE(T, AutoGotoIncremental),
        ASSIGN_TOGGLE(T, AutoComboDropSize), ASSIGN_TOGGLE(T, AllowClipboardShortCuts),
        ASSIGN_TOGGLE(T, AllowRTFClipboard), ASSIGN_TOGGLE(T, AllowSmartClipboard),
        ASSIGN_TOGGLE(T, AllowClipboardAlways), ASSIGN_TOGGLE(T, AllowClipboardColGrow),
        ASSIGN_TOGGLE(T, AllowClipboardRowGrow), ASSIGN_CASE(T, ClipboardPasteAction, paInsert),
        ASSIGN_TOGGLE(T, CopyHTMLTagsToClipboard), ASSIGN_CASE(T, AdvanceDirection, adTopBottomInCol),
        ASSIGN_TOGGLE(T, AdvanceAuto), ASSIGN_TOGGLE(T, AdvanceAutoEdit), ASSIGN_TOGGLE(T, CursorWalkEditor),
        ASSIGN_TOGGLE(T, CursorWalkAlwaysEdit), ASSIGN_TOGGLE(T, MoveRowOnSort), ASSIGN_TOGGLE(T, ImproveMaskSel),
        ASSIGN_TOGGLE(T, AlwaysEdit), ASSIGN_CASE(T, InsertPosition, pInsertAfter), ASSIGN_TOGGLE(T, LineFeedOnEnter),
        ASSIGN_CASE(T, HomeEndKey, heFirstLastCell), ASSIGN_TOGGLE(T, KeepHorizScroll),
        ASSIGN_TOGGLE(T, AllowFmtClipboard), ASSIGN_TOGGLE(T, TabToNextAtEnd), ASSIGN_TOGGLE(T, EditSelectAll),
        ASSIGN_CASE(T, TabAdvanceDirection, adTopBottom), ASSIGN_TOGGLE(T, SkipFixedCells),
        ASSIGN_TOGGLE(T, SkipDisabledRows), ASSIGN_TOGGLE(T, AllowCtrlEnter), ASSIGN_TOGGLE(T, AppendOnArrowDown),
        ASSIGN_TOGGLE(T, LeftRightRowSelect), ASSIGN_TOGGLE(T, MoveScrollOnly), ASSIGN_TOGGLE(T, ComboGetUpDown),
        ASSIGN_TOGGLE(T, AdvanceOnEnterLoop), ASSIGN_CASE(T, CursorAdvance, caSnake),
        ASSIGN_TOGGLE(T, AdvanceSkipReadOnlyCells), ASSIGN_TOGGLE(T, CursorMoveRows),
    };
    // KeepScrollOnSort is the one Navigation switch that stays with the target. Moving it to
    // values would claim that Assign copies it.
    t.kept = {ASSIGN_TOGGLE(T, KeepScrollOnSort)};
    // The last argument is a factory rather than an object, so the helper can make as many
    // separate instances as it needs, each in its constructor state.
    ExpectBothAssignsCopyEveryValue<TNavigationValues>(t, [] { return std::make_unique<T>(); });
}

TEST(OptionObjectsAssign, MouseActions)
{
    using T = TMouseActions;
    AssignTable<T> t;
    // The four fixed-cell settings each get a different enumerator, which keeps rows apart from
    // columns and Edit apart from Editor. WheelIncrement is 7 against a default of 0.
    t.values = {
        ASSIGN_TOGGLE(T, ColSelect), ASSIGN_TOGGLE(T, RowSelect), ASSIGN_TOGGLE(T, AllSelect),
        ASSIGN_TOGGLE(T, DirectEdit), ASSIGN_TOGGLE(T, DirectComboDrop), ASSIGN_TOGGLE(T, DirectComboClose),
        ASSIGN_TOGGLE(T, DirectDateClose), ASSIGN_TOGGLE(T, DirectDateDrop), ASSIGN_TOGGLE(T, DisjunctRowSelect),
        ASSIGN_TOGGLE(T, DisjunctColSelect), ASSIGN_TOGGLE(T, AllColumnSize), ASSIGN_TOGGLE(T, AllRowSize),
        ASSIGN_TOGGLE(T, CaretPositioning), ASSIGN_TOGGLE(T, SizeFixedCol), ASSIGN_TOGGLE(T, DisjunctCellSelect),
        ASSIGN_CASE(T, FixedRowsEdit, fceDblClick), ASSIGN_CASE(T, FixedColsEdit, fceRightClick),
        ASSIGN_CASE(T, FixedRowsEditor, fceComboList), ASSIGN_CASE(T, FixedColsEditor, fceComboEdit),
        ASSIGN_TOGGLE(T, RangeSelectAndEdit), ASSIGN_TOGGLE(T, NoAutoRangeScroll),
        ASSIGN_TOGGLE(T, PreciseCheckBoxCheck), ASSIGN_TOGGLE(T, PreciseNodeClick), ASSIGN_TOGGLE(T, CheckAllCheck),
        ASSIGN_TOGGLE(T, NodeAllExpandContract), ASSIGN_TOGGLE(T, MoveRowOnNodeClick),
        ASSIGN_TOGGLE(T, RowSelectPersistent), ASSIGN_TOGGLE(T, SelectOnRightClick),
        ASSIGN_TOGGLE(T, NoScrollOnPartialRow), ASSIGN_CASE(T, WheelIncrement, 7),
        ASSIGN_CASE(T, WheelAction, waScroll), ASSIGN_TOGGLE(T, AutoSizeColOnDblClick),
        ASSIGN_TOGGLE(T, DisjunctRowSelectNoCtrl),
    };
    // One entry is enough to tell the lists apart, since a new object starts with an empty
    // FixedComboValues.
    TStringList combo;
    combo.Add(QStringLiteral("a"));
    // These stay with the target. The combo list has a handwritten entry because it is compared
    // through Items() and not by the property value itself. Its setter captures combo by value, so
    // the entry carries its own list and does not depend on the local.
    t.kept = {
        ASSIGN_TOGGLE(T, SizeFixedRow), ASSIGN_TOGGLE(T, HotmailRowSelect), ASSIGN_TOGGLE(T, EditOnDblClickOnly),
        {"FixedComboValues", [combo](T& o) { o.SetFixedComboValues(combo); },
         [](const T& a, const T& b) { return a.FixedComboValues().Items() == b.FixedComboValues().Items(); }},
    };
    ExpectBothAssignsCopyEveryValue<TMouseActionsValues>(t, [] { return std::make_unique<T>(); });
}

TEST(OptionObjectsAssign, Bands)
{
    using T = TBands;
    AssignTable<T> t;
    // The two lengths differ from each other and from the default of 1. With both applied the
    // period is 4 + 3 = 7, against 2 in a new object, so the derived TotalLength entry below can
    // tell a copy from an untouched target. That entry's setter is empty because the total has no
    // setter of its own to call; writing the lengths moves it.
    t.values = {
        ASSIGN_TOGGLE(T, Active),           ASSIGN_TOGGLE(T, Print),
        ASSIGN_CASE(T, SecondaryLength, 4), ASSIGN_CASE(T, PrimaryLength, 3),
        ASSIGN_CASE(T, SecondaryColor, clRed), ASSIGN_CASE(T, PrimaryColor, clBlue),
    };
    // Not a field: it follows the lengths.
    t.alsoCopied = {
        {"TotalLength", [](T&) {}, [](const T& a, const T& b) { return a.TotalLength() == b.TotalLength(); }},
    };
    ExpectBothAssignsCopyEveryValue<TBandsValues>(t, [] { return std::make_unique<T>(); });
}

TEST(OptionObjectsAssign, SyncGrid)
{
    using T = TSyncGrid;
    // Declared before the table because the Grid entry captures it by reference and hands out its
    // address. It therefore outlives both the table and the objects the helper makes.
    TObject other;
    AssignTable<T> t;
    // All six flags start false, so toggling gives true on the source against false on a new
    // target.
    t.values = {
        ASSIGN_TOGGLE(T, ScrollHorizontal), ASSIGN_TOGGLE(T, ScrollVertical), ASSIGN_TOGGLE(T, SelectionRow),
        ASSIGN_TOGGLE(T, SelectionColumn),  ASSIGN_TOGGLE(T, MoveRow),        ASSIGN_TOGGLE(T, MoveColumn),
    };
    // The grid is compared by address: both objects must point at the same TObject. It is kept
    // apart from the plain flags because SetGrid has a rule of its own and ignores the object's
    // owner. The grid used here is not the owner of any object from the factory, so the rule lets
    // it through.
    t.alsoCopied = {{"Grid", [&other](T& o) { o.SetGrid(&other); },
                     [](const T& a, const T& b) { return a.Grid() == b.Grid(); }}};
    ExpectBothAssignsCopyEveryValue<TSyncGridValues>(t, [] { return std::make_unique<T>(); });
}

TEST(OptionObjectsAssign, FocusHelper)
{
    using T = TFocusHelper;
    AssignTable<T> t;
    // Enabled is the only entry, so this table has neither a kept nor an alsoCopied list.
    t.values = {ASSIGN_TOGGLE(T, Enabled)};
    ExpectBothAssignsCopyEveryValue<TFocusHelperValues>(t, [] { return std::make_unique<T>(); });
}

TEST(OptionObjectsAssign, SearchFooter)
{
    using T = TSearchFooter;
    AssignTable<T> t;
    // Each caption and hint gets its own text, so that two swapped strings would show up as a
    // difference. SearchColumn is 3 because a new footer holds -1, and sdLeftRight stands against
    // the default sdTopBottom.
    t.values = {
        ASSIGN_TOGGLE(T, ShowFindPrev),
        ASSIGN_TOGGLE(T, ShowFindNext),
        ASSIGN_CASE(T, FindNextCaption, QStringLiteral("next")),
        ASSIGN_CASE(T, FindPrevCaption, QStringLiteral("prev")),
        ASSIGN_CASE(T, ColorTo, clRed),
        ASSIGN_CASE(T, Color, clBlue),
        ASSIGN_TOGGLE(T, Visible),
        ASSIGN_TOGGLE(T, ShowClose),
        ASSIGN_TOGGLE(T, ShowHighLight),
        ASSIGN_TOGGLE(T, ShowMatchCase),
        ASSIGN_CASE(T, MatchCaseCaption, QStringLiteral("case")),
        ASSIGN_CASE(T, HintClose, QStringLiteral("close")),
        ASSIGN_CASE(T, HintFindPrev, QStringLiteral("hint prev")),
        ASSIGN_CASE(T, HintHighlight, QStringLiteral("hint highlight")),
        ASSIGN_CASE(T, HintFindNext, QStringLiteral("hint next")),
        ASSIGN_CASE(T, SearchColumn, 3),
        ASSIGN_TOGGLE(T, SearchActiveColumnOnly),
        ASSIGN_TOGGLE(T, SearchMatchStart),
        ASSIGN_TOGGLE(T, SearchHiddenRows),
        ASSIGN_CASE(T, HighLightCaption, QStringLiteral("highlight")),
        ASSIGN_TOGGLE(T, AlwaysHighLight),
        ASSIGN_CASE(T, SearchDirection, sdLeftRight),
    };
    // Name and height both differ from the Tahoma and -11 that a new footer is expected to have,
    // so the copied font cannot be mistaken for the default one.
    TFont font;
    font.SetName(QStringLiteral("Courier"));
    font.SetHeight(-20);
    t.alsoCopied = {ASSIGN_CASE(T, Font, font)};
    // What the user last searched for and how the search runs stay with the target, as does the
    // theme switch. LastSearch needs a non-empty text here, since a new footer has an empty one.
    t.kept = {
        ASSIGN_TOGGLE(T, AutoSearch),
        ASSIGN_TOGGLE(T, SearchFixedCells),
        ASSIGN_TOGGLE(T, AutoThemeAdapt),
        ASSIGN_CASE(T, LastSearch, QStringLiteral("last")),
    };
    // The footer is made without an owner and with false as second argument, which leaves its
    // captions and hints empty. Every text in the table is therefore a real change from the
    // starting state.
    ExpectBothAssignsCopyEveryValue<TSearchFooterValues>(t, [] { return std::make_unique<T>(nullptr, false); });
}

}  // namespace
