// Grid option objects: constructor defaults, setter notifications and the selective Assign rules.
#include "controls/foundation/AdvObj_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the notifications an owner grid would receive.
struct Counter {
    // Goes up by one per call, whoever the sender is. Tests read it after each step, so the
    // expected numbers are running totals.
    int count = 0;
    // Senders in call order, as plain pointers that are only compared and never owned.
    std::vector<TObject*> senders;
    // The returned handler captures this, so the Counter must stay alive and at the same address
    // for as long as the option object can still notify. One Counter may serve several events, but
    // the tests use one per event to tell them apart.
    TNotifyEvent handler()
    {
        return [this](TObject* s) {
            ++count;
            senders.push_back(s);
        };
    }
};

// One row of a property table: accessors as member pointers plus the expected default. A loop over
// such rows can read, flip and check every switch of a class without naming each one.
template <class T>
struct BoolProp {
    // Points at the string literal made by BP. It labels failures and is compared by content when
    // a test looks for the exceptions.
    const char* name;
    // Called as (object.*p.get)(), so the same row works on the source and on the target.
    bool (T::*get)() const;
    void (T::*set)(bool);
    // The value expected right after construction. The Assign tests use its negation as the source
    // value, so an entry that is wrong here upsets those tests too.
    bool def;
};
// Builds a row from one name: BP(TNavigation, AlwaysEdit, false) gives "AlwaysEdit",
// &TNavigation::AlwaysEdit, &TNavigation::SetAlwaysEdit and false. It relies on the getter being
// named after the property and the setter having the Set prefix.
#define BP(T, n, d) BoolProp<T>{#n, &T::n, &T::Set##n, d}

// ---- TNavigation ----

const std::vector<BoolProp<TNavigation>>& navigationBools()
{
    // Built on the first call and shared by the tests after that, which is why it is handed out as
    // a const reference. A new switch added here is covered by the defaults test and the Assign
    // tests at once.
    static const std::vector<BoolProp<TNavigation>> t = {
        BP(TNavigation, AllowInsertRow, false), BP(TNavigation, AllowDeleteRow, false),
        BP(TNavigation, AdvanceOnEnter, false), BP(TNavigation, AdvanceInsert, false),
        BP(TNavigation, AutoGotoWhenSorted, false), BP(TNavigation, AutoGotoIncremental, false),
        BP(TNavigation, AutoComboDropSize, false), BP(TNavigation, AllowClipboardShortCuts, false),
        BP(TNavigation, AllowRTFClipboard, false), BP(TNavigation, AllowSmartClipboard, false),
        BP(TNavigation, AllowClipboardAlways, false), BP(TNavigation, AllowClipboardColGrow, true),
        BP(TNavigation, AllowClipboardRowGrow, true), BP(TNavigation, CopyHTMLTagsToClipboard, true),
        BP(TNavigation, AdvanceAuto, false), BP(TNavigation, AdvanceAutoEdit, true),
        BP(TNavigation, CursorWalkEditor, false), BP(TNavigation, CursorWalkAlwaysEdit, true),
        BP(TNavigation, MoveRowOnSort, false), BP(TNavigation, KeepScrollOnSort, false),
        BP(TNavigation, ImproveMaskSel, false), BP(TNavigation, AlwaysEdit, false),
        BP(TNavigation, LineFeedOnEnter, false), BP(TNavigation, KeepHorizScroll, false),
        BP(TNavigation, AllowFmtClipboard, false), BP(TNavigation, TabToNextAtEnd, false),
        BP(TNavigation, EditSelectAll, true), BP(TNavigation, SkipFixedCells, true),
        BP(TNavigation, SkipDisabledRows, true), BP(TNavigation, AllowCtrlEnter, true),
        BP(TNavigation, AppendOnArrowDown, false), BP(TNavigation, LeftRightRowSelect, true),
        BP(TNavigation, MoveScrollOnly, false), BP(TNavigation, ComboGetUpDown, true),
        BP(TNavigation, AdvanceOnEnterLoop, true), BP(TNavigation, AdvanceSkipReadOnlyCells, true),
        BP(TNavigation, CursorMoveRows, false),
    };
    return t;
}

TEST(TNavigationTest, ConstructorDefaults)
{
    TNavigation n;
    // The name is streamed into the failure text because the line number is the same for every
    // row.
    for (const auto& p : navigationBools()) EXPECT_EQ((n.*p.get)(), p.def) << p.name;
    // Enum properties do not fit the bool table and are checked one by one.
    EXPECT_EQ(n.ClipboardPasteAction(), paReplace);
    EXPECT_EQ(n.AdvanceDirection(), adLeftRight);
    EXPECT_EQ(n.TabAdvanceDirection(), adLeftRight);
    EXPECT_EQ(n.InsertPosition(), pInsertBefore);
    EXPECT_EQ(n.HomeEndKey(), heFirstLastColumn);
    EXPECT_EQ(n.CursorAdvance(), caDefault);
}

TEST(TNavigationTest, AdvanceAutoTurnsAdvanceOnEnterOnSilently)
{
    TNavigation n;
    Counter c;
    n.OnChange = c.handler();
    // One write changes two properties: AdvanceOnEnter starts false and is pulled up along with
    // AdvanceAuto. The link works in one direction only.
    n.SetAdvanceAuto(true);
    EXPECT_TRUE(n.AdvanceAuto());
    EXPECT_TRUE(n.AdvanceOnEnter());
    n.SetAdvanceAuto(false);
    EXPECT_FALSE(n.AdvanceAuto());
    EXPECT_TRUE(n.AdvanceOnEnter());  // clearing leaves it on
    // Neither the two writes nor the implied change of AdvanceOnEnter reaches OnChange.
    EXPECT_EQ(c.count, 0);
}

TEST(TNavigationTest, AdvanceDirectionAndInsertNotifyOnlyOnChange)
{
    TNavigation n;
    Counter c;
    n.OnChange = c.handler();
    // Both writes repeat the constructor defaults, so the setters must see no change and stay
    // quiet.
    n.SetAdvanceDirection(adLeftRight);
    n.SetAdvanceInsert(false);
    EXPECT_EQ(c.count, 0);
    // Two real changes give one notification each, hence a count of 2. The repeats further down
    // must not add to it.
    n.SetAdvanceDirection(adTopBottom);
    n.SetAdvanceInsert(true);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.senders[0], &n);
    n.SetAdvanceDirection(adTopBottom);
    n.SetAdvanceInsert(true);
    EXPECT_EQ(c.count, 2);
    n.SetAlwaysEdit(true);  // plain fields notify nobody
    // TabAdvanceDirection is silent although AdvanceDirection, which takes the same enum,
    // notifies.
    n.SetTabAdvanceDirection(adTopBottomInCol);
    EXPECT_EQ(c.count, 2);
}

TEST(TNavigationTest, AssignCopiesAllButKeepScrollOnSortAndTheEvent)
{
    TNavigation src, dst;
    // Every switch is set to the opposite of its default, so a copied value and an untouched one
    // always differ. The side effect of SetAdvanceAuto(true) does no harm here, as AdvanceOnEnter
    // is meant to end up true as well.
    for (const auto& p : navigationBools()) (src.*p.set)(!p.def);
    src.SetClipboardPasteAction(paInsert);
    src.SetAdvanceDirection(adTopBottom);
    src.SetTabAdvanceDirection(adTopBottomInCol);
    src.SetInsertPosition(pInsertAfter);
    src.SetHomeEndKey(heFirstLastCell);
    src.SetCursorAdvance(caLoop);
    Counter srcEvents, dstEvents;
    // Bound only after the source is filled, so that the setup writes are not counted.
    src.OnChange = srcEvents.handler();
    dst.OnChange = dstEvents.handler();

    dst.Assign(&src);
    for (const auto& p : navigationBools()) {
        // The name is wrapped in a std::string to compare text; comparing the two char pointers
        // would only compare addresses.
        if (std::string(p.name) == "KeepScrollOnSort")
            EXPECT_EQ((dst.*p.get)(), p.def) << p.name;
        else
            EXPECT_EQ((dst.*p.get)(), !p.def) << p.name;
    }
    EXPECT_EQ(dst.ClipboardPasteAction(), paInsert);
    EXPECT_EQ(dst.AdvanceDirection(), adTopBottom);
    EXPECT_EQ(dst.TabAdvanceDirection(), adTopBottomInCol);
    EXPECT_EQ(dst.InsertPosition(), pInsertAfter);
    EXPECT_EQ(dst.HomeEndKey(), heFirstLastCell);
    EXPECT_EQ(dst.CursorAdvance(), caLoop);
    // AdvanceDirection and AdvanceInsert both changed on the target, and their setters would have
    // notified twice. Assign has to store them without raising OnChange.
    EXPECT_EQ(dstEvents.count, 0);

    // The target keeps its own handler.
    dst.SetAdvanceDirection(adLeftRightInRow);
    // Had Assign copied the event, this change would have been counted by srcEvents instead.
    EXPECT_EQ(dstEvents.count, 1);
    EXPECT_EQ(srcEvents.count, 0);
}

TEST(TNavigationTest, AssignIgnoresOtherSources)
{
    TNavigation n;
    TBands b;
    // Gives the foreign source a non-default state. Assign must recognise that it is not a
    // TNavigation and leave every switch as it was.
    b.SetActive(true);
    n.Assign(&b);
    // The cast gives the null a definite pointer type for the call. A null source is a no-op, not
    // an error.
    n.Assign(static_cast<const TObject*>(nullptr));
    for (const auto& p : navigationBools()) EXPECT_EQ((n.*p.get)(), p.def) << p.name;
}

// ---- TMouseActions ----

const std::vector<BoolProp<TMouseActions>>& mouseBools()
{
    // PreciseNodeClick and AutoSizeColOnDblClick are the only switches here that start true. The
    // Assign test reads the same rows, so a default changed here also changes what that test
    // writes to its source.
    static const std::vector<BoolProp<TMouseActions>> t = {
        BP(TMouseActions, ColSelect, false), BP(TMouseActions, RowSelect, false),
        BP(TMouseActions, AllSelect, false), BP(TMouseActions, DirectEdit, false),
        BP(TMouseActions, DirectComboDrop, false), BP(TMouseActions, DirectComboClose, false),
        BP(TMouseActions, DirectDateClose, false), BP(TMouseActions, DirectDateDrop, false),
        BP(TMouseActions, DisjunctRowSelect, false), BP(TMouseActions, DisjunctColSelect, false),
        BP(TMouseActions, AllColumnSize, false), BP(TMouseActions, AllRowSize, false),
        BP(TMouseActions, CaretPositioning, false), BP(TMouseActions, SizeFixedCol, false),
        BP(TMouseActions, SizeFixedRow, false), BP(TMouseActions, DisjunctCellSelect, false),
        BP(TMouseActions, HotmailRowSelect, false), BP(TMouseActions, RangeSelectAndEdit, false),
        BP(TMouseActions, NoAutoRangeScroll, false), BP(TMouseActions, PreciseCheckBoxCheck, false),
        BP(TMouseActions, PreciseNodeClick, true), BP(TMouseActions, CheckAllCheck, false),
        BP(TMouseActions, NodeAllExpandContract, false), BP(TMouseActions, MoveRowOnNodeClick, false),
        BP(TMouseActions, RowSelectPersistent, false), BP(TMouseActions, SelectOnRightClick, false),
        BP(TMouseActions, NoScrollOnPartialRow, false), BP(TMouseActions, AutoSizeColOnDblClick, true),
        BP(TMouseActions, EditOnDblClickOnly, false), BP(TMouseActions, DisjunctRowSelectNoCtrl, false),
    };
    return t;
}

TEST(TMouseActionsTest, ConstructorDefaults)
{
    TMouseActions m;
    for (const auto& p : mouseBools()) EXPECT_EQ((m.*p.get)(), p.def) << p.name;
    EXPECT_EQ(m.FixedRowsEdit(), fceNone);
    EXPECT_EQ(m.FixedColsEdit(), fceNone);
    EXPECT_EQ(m.FixedRowsEditor(), fceEdit);
    EXPECT_EQ(m.FixedColsEditor(), fceEdit);
    EXPECT_EQ(m.WheelIncrement(), 0);
    EXPECT_EQ(m.WheelAction(), waMoveSelection);
    // The list object exists from the start and is empty, so callers can read it without setting
    // it first.
    EXPECT_EQ(m.FixedComboValues().Count(), 0);
}

TEST(TMouseActionsTest, HotmailRowSelectTurnsOnItsCompanionsAndRepaints)
{
    TMouseActions m;
    // Two counters keep the events apart: this setter is expected to raise OnInvalidate and never
    // OnChange.
    Counter inval, change;
    m.OnInvalidate = inval.handler();
    m.OnChange = change.handler();
    m.SetHotmailRowSelect(false);  // clearing turns nothing on
    EXPECT_FALSE(m.DisjunctRowSelect());
    EXPECT_FALSE(m.CheckAllCheck());
    // The value was already false, yet the setter still asks for a repaint. It notifies on every
    // write, which is why the count climbs 1, 2, 3 over the three writes in this test.
    EXPECT_EQ(inval.count, 1);
    m.SetHotmailRowSelect(true);
    // DisjunctRowSelect and CheckAllCheck are switched on by the same call. Both were false up to
    // here, so this can only come from SetHotmailRowSelect.
    EXPECT_TRUE(m.DisjunctRowSelect());
    EXPECT_TRUE(m.CheckAllCheck());
    EXPECT_EQ(inval.count, 2);
    m.SetHotmailRowSelect(false);
    EXPECT_FALSE(m.HotmailRowSelect());
    EXPECT_TRUE(m.DisjunctRowSelect());  // clearing leaves them on
    EXPECT_TRUE(m.CheckAllCheck());
    EXPECT_EQ(inval.count, 3);
    EXPECT_EQ(change.count, 0);
}

TEST(TMouseActionsTest, EditOnDblClickOnlyDisablesEditingWhenSet)
{
    TMouseActions m;
    Counter disable;
    m.OnDisableEdit = disable.handler();
    // Only turning the option on raises OnDisableEdit; writing false does not.
    m.SetEditOnDblClickOnly(false);
    EXPECT_EQ(disable.count, 0);
    m.SetEditOnDblClickOnly(true);
    EXPECT_TRUE(m.EditOnDblClickOnly());
    EXPECT_EQ(disable.count, 1);
}

TEST(TMouseActionsTest, DisjunctModesExcludeEachOtherOnlyWhileDesigning)
{
    // At run time (no answer, or "not designing") all three may be on.
    for (bool bindHandler : {false, true}) {
        // A fresh object per pass. In the first pass OnIsDesigning is unbound, in the second it
        // answers false, and both must count as run time.
        TMouseActions m;
        if (bindHandler) m.OnIsDesigning = [](TObject*, bool& d) { d = false; };
        m.SetDisjunctRowSelect(true);
        m.SetDisjunctColSelect(true);
        m.SetDisjunctCellSelect(true);
        EXPECT_TRUE(m.DisjunctRowSelect());
        EXPECT_TRUE(m.DisjunctColSelect());
        EXPECT_TRUE(m.DisjunctCellSelect());
    }

    TMouseActions m;
    TObject* asked = nullptr;
    // The answer travels back through the bool reference, and the sender is kept to check that the
    // object passes itself.
    m.OnIsDesigning = [&](TObject* s, bool& d) {
        asked = s;
        d = true;
    };
    // Row selection is put on through the setter without the rule, so the following column write
    // has something to clear. From here on each ruled setter that receives true switches off
    // whichever mode was on: column clears row, cell clears column, row clears cell.
    m.SetDisjunctRowSelectDirect(true);
    m.SetDisjunctColSelect(true);
    EXPECT_EQ(asked, &m);
    EXPECT_FALSE(m.DisjunctRowSelect());
    EXPECT_TRUE(m.DisjunctColSelect());
    m.SetDisjunctCellSelect(true);
    EXPECT_FALSE(m.DisjunctColSelect());
    EXPECT_TRUE(m.DisjunctCellSelect());
    m.SetDisjunctRowSelect(true);
    EXPECT_TRUE(m.DisjunctRowSelect());
    EXPECT_FALSE(m.DisjunctCellSelect());
    // Column mode clears row mode first, and the direct setter then puts row mode back without
    // touching the column. Both end up on, even while designing.
    m.SetDisjunctColSelect(true);
    m.SetDisjunctRowSelectDirect(true);  // the second name has no rule
    // Clearing one touches nothing else.
    EXPECT_TRUE(m.DisjunctRowSelect());
    EXPECT_TRUE(m.DisjunctColSelect());
    // The exclusion runs only for true. If clearing also ran it, row selection would be lost here.
    m.SetDisjunctColSelect(false);
    EXPECT_TRUE(m.DisjunctRowSelect());
}

TEST(TMouseActionsTest, WheelActionNotifiesOnlyOnChange)
{
    TMouseActions m;
    Counter c;
    m.OnChange = c.handler();
    // waMoveSelection is the default, so this write changes nothing. Of the two waScroll writes
    // that follow only the first is a change, which leaves the count at 1.
    m.SetWheelAction(waMoveSelection);
    EXPECT_EQ(c.count, 0);
    m.SetWheelAction(waScroll);
    m.SetWheelAction(waScroll);
    EXPECT_EQ(c.count, 1);
}

TEST(TMouseActionsTest, FixedComboValuesAreCopied)
{
    TMouseActions m;
    TStringList values;
    values.Add(QStringLiteral("a"));
    values.Add(QStringLiteral("b"));
    m.SetFixedComboValues(values);
    // Added to the local list after the call. The object still has two entries, so it holds its
    // own copy and later edits by the caller do not reach it.
    values.Add(QStringLiteral("c"));
    ASSERT_EQ(m.FixedComboValues().Count(), 2);
    EXPECT_EQ(m.FixedComboValues()[1], QStringLiteral("b"));
}

TEST(TMouseActionsTest, AssignSkipsTheListedProperties)
{
    TMouseActions src, dst;
    // The source has no OnIsDesigning handler, so all three disjunct modes can be on together.
    // While designing they would clear one another and the flipped values would not hold.
    // HotmailRowSelect also switches on two others, but those are due to become true anyway.
    for (const auto& p : mouseBools()) (src.*p.set)(!p.def);
    src.SetFixedRowsEdit(fceDblClick);
    src.SetFixedColsEdit(fceRightClick);
    src.SetFixedRowsEditor(fceComboList);
    src.SetFixedColsEditor(fceComboEdit);
    src.SetWheelIncrement(3);
    src.SetWheelAction(waScroll);
    TStringList values;
    values.Add(QStringLiteral("x"));
    src.SetFixedComboValues(values);
    // Bound to the target only, one counter for each kind of event it can raise.
    Counter inval, change, disable;
    dst.OnInvalidate = inval.handler();
    dst.OnChange = change.handler();
    dst.OnDisableEdit = disable.handler();

    dst.Assign(&src);
    // These three keep the target's defaults. The names must match the spelling in mouseBools(),
    // or the loop would expect them to be copied.
    const std::vector<std::string> skipped = {"SizeFixedRow", "HotmailRowSelect", "EditOnDblClickOnly"};
    for (const auto& p : mouseBools()) {
        // std::find compares each std::string with the char pointer by content, so the lookup does
        // not depend on literal addresses.
        const bool skip = std::find(skipped.begin(), skipped.end(), p.name) != skipped.end();
        EXPECT_EQ((dst.*p.get)(), skip ? p.def : !p.def) << p.name;
    }
    EXPECT_EQ(dst.FixedRowsEdit(), fceDblClick);
    EXPECT_EQ(dst.FixedColsEdit(), fceRightClick);
    EXPECT_EQ(dst.FixedRowsEditor(), fceComboList);
    EXPECT_EQ(dst.FixedColsEditor(), fceComboEdit);
    EXPECT_EQ(dst.WheelIncrement(), 3);
    EXPECT_EQ(dst.WheelAction(), waScroll);
    // The source list holds one entry, so an empty list here shows that FixedComboValues is not
    // copied.
    EXPECT_EQ(dst.FixedComboValues().Count(), 0);
    // Counts cannot be negative, so a sum of 0 means that none of the three events fired, even
    // though WheelAction changed and its setter would have notified.
    EXPECT_EQ(inval.count + change.count + disable.count, 0);
}

// ---- TBands ----

TEST(TBandsTest, ConstructorDefaults)
{
    TBands b;
    EXPECT_FALSE(b.Print());
    EXPECT_FALSE(b.Active());
    // The total is the sum of both lengths, 1 + 1.
    EXPECT_EQ(b.TotalLength(), 2);
    EXPECT_EQ(b.PrimaryLength(), 1);
    EXPECT_EQ(b.SecondaryLength(), 1);
    EXPECT_EQ(b.PrimaryColor(), TColor(0xFF000018));
    EXPECT_EQ(b.SecondaryColor(), TColor(0xFF000005));
}

TEST(TBandsTest, SettingsRepaintOnlyWhileActiveAndOnChange)
{
    TBands b;
    Counter c;
    b.OnChange = c.handler();
    // While Active is false the setters store their value but do not notify, as there are no bands
    // on screen to redraw.
    b.SetPrimaryColor(clRed);
    b.SetSecondaryColor(clBlue);
    b.SetPrimaryLength(3);
    EXPECT_EQ(c.count, 0);  // inactive: stored silently
    // The total follows the length at once, 3 + 1 = 4, whether or not the bands are active.
    EXPECT_EQ(b.TotalLength(), 4);

    b.SetActive(true);
    EXPECT_EQ(c.count, 1);
    b.SetActive(true);
    EXPECT_EQ(c.count, 1);
    // clRed was stored while the bands were inactive, so it already is the current value. Being
    // active is not enough; the value has to change as well.
    b.SetPrimaryColor(clRed);  // unchanged
    b.SetSecondaryLength(1);
    EXPECT_EQ(c.count, 1);
    // Three changes while active take the count from 1 to 4. The secondary length of 2 makes the
    // total 3 + 2 = 5.
    b.SetPrimaryColor(clLime);
    b.SetSecondaryColor(clYellow);
    b.SetSecondaryLength(2);
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(b.TotalLength(), 5);
    // Switching off must notify too, so that the bands drawn so far can disappear.
    b.SetActive(false);
    EXPECT_EQ(c.count, 5);
    b.SetPrint(true);
    EXPECT_EQ(c.count, 5);
}

TEST(TBandsTest, BandsRepeatEveryTotalLengthRows)
{
    TBands b;
    b.SetPrimaryLength(2);
    b.SetSecondaryLength(1);
    ASSERT_EQ(b.TotalLength(), 3);
    // Stands for the fixed rows above the data. IsPrimaryRow counts the pattern from the first row
    // after them, so row 1 is offset 0.
    const int fixed = 1;
    // The period is 2 + 1 = 3: offsets 0 and 1 are primary, 2 is secondary, and offset 3 starts
    // over. Seven rows cover two full periods and the start of a third. Row 0 with one fixed row
    // has offset -1 and takes the secondary band, just as if the pattern ran on upwards.
    const std::vector<bool> expected = {true, true, false, true, true, false, true};
    for (int i = 0; i < static_cast<int>(expected.size()); ++i)
        EXPECT_EQ(b.IsPrimaryRow(fixed + i, fixed), expected[static_cast<size_t>(i)]) << "row " << fixed + i;
    // A row above the data rows still gets a band.
    EXPECT_FALSE(b.IsPrimaryRow(0, 1));

    TBands copy;
    Counter c;
    copy.OnChange = c.handler();
    // Lengths 2 and 1 arrive together with their total, and the target raises no OnChange.
    copy.Assign(&b);
    EXPECT_EQ(copy.TotalLength(), 3);
    EXPECT_EQ(c.count, 0);
}

TEST(TBandsTest, NegativeLengthsStoredAsGivenAndNeverDivideByZero)
{
    TBands b;
    // The setter does not clamp: -4 stays -4, and the total becomes -4 + 1 = -3.
    b.SetPrimaryLength(-4);
    EXPECT_EQ(b.PrimaryLength(), -4);
    EXPECT_EQ(b.TotalLength(), -3);
    EXPECT_TRUE(b.IsPrimaryRow(5, 1));  // no positive period: every row primary
    EXPECT_TRUE(b.IsPrimaryRow(-3, 1));
    // A negative secondary length can still leave a positive period, 3 - 1 = 2. Offsets within it
    // are only 0 and 1, both below the primary length of 3, so no row turns out secondary.
    b.SetPrimaryLength(3);
    b.SetSecondaryLength(-1);
    EXPECT_EQ(b.SecondaryLength(), -1);
    EXPECT_EQ(b.TotalLength(), 2);
    // The range begins above the first data row, so negative offsets are covered as well.
    for (int row = -2; row < 6; ++row) EXPECT_TRUE(b.IsPrimaryRow(row, 1)) << "row " << row;
    // The total is 3 - 3 = 0. IsPrimaryRow must catch this before taking a remainder, because an
    // integer remainder by zero is undefined in C++.
    b.SetSecondaryLength(-3);
    EXPECT_EQ(b.TotalLength(), 0);
    EXPECT_TRUE(b.IsPrimaryRow(5, 1));
}

TEST(TBandsTest, AssignCopiesTheBandSettings)
{
    TBands src, dst;
    src.SetActive(true);
    src.SetPrint(true);
    src.SetPrimaryColor(clRed);
    src.SetSecondaryColor(clBlue);
    src.SetPrimaryLength(4);
    src.SetSecondaryLength(2);
    // Uses the form that takes the object itself; the repeat test above goes through the pointer
    // form.
    dst.Assign(src);
    EXPECT_TRUE(dst.Active());
    EXPECT_TRUE(dst.Print());
    EXPECT_EQ(dst.PrimaryColor(), clRed);
    EXPECT_EQ(dst.SecondaryColor(), clBlue);
    EXPECT_EQ(dst.PrimaryLength(), 4);
    EXPECT_EQ(dst.SecondaryLength(), 2);
    // 4 + 2, so the derived total has moved along with the copied lengths.
    EXPECT_EQ(dst.TotalLength(), 6);
}

// ---- TSyncGrid ----

TEST(TSyncGridTest, TheOwnerCannotFollowItself)
{
    TObject owner, other;
    TSyncGrid s(&owner);
    EXPECT_EQ(s.Grid(), nullptr);
    // The owner is refused without any error, and the grid stays null because nothing was set
    // before.
    s.SetGrid(&owner);
    EXPECT_EQ(s.Grid(), nullptr);
    s.SetGrid(&other);
    EXPECT_EQ(s.Grid(), &other);
    s.SetGrid(&owner);  // ignored: the previous grid stays
    EXPECT_EQ(s.Grid(), &other);
    // Null is accepted as a value and ends the following; it is not ignored like the owner.
    s.SetGrid(nullptr);
    EXPECT_EQ(s.Grid(), nullptr);
}

TEST(TSyncGridTest, AssignCopiesFlagsAndTheGridThroughTheRule)
{
    TObject gridA, gridB, third;
    // Each object has its own owner grid, and that owner decides which grid it may follow.
    TSyncGrid a(&gridA), b(&gridB);
    EXPECT_FALSE(a.ScrollHorizontal() || a.ScrollVertical() || a.SelectionRow() || a.SelectionColumn() ||
                 a.MoveRow() || a.MoveColumn());
    a.SetGrid(&gridB);  // A follows B
    a.SetScrollHorizontal(true);
    a.SetScrollVertical(true);
    a.SetSelectionRow(true);
    a.SetSelectionColumn(true);
    a.SetMoveRow(true);
    a.SetMoveColumn(true);
    // Gives b an earlier grid, so that a refused copy can be told apart from one that was cleared
    // to null.
    b.SetGrid(&third);

    b.Assign(&a);  // B's copy would point at B itself: the grid is kept
    // a follows gridB, which is the owner of b. The owner rule holds inside Assign too, so b keeps
    // third, while the six flags are still copied.
    EXPECT_EQ(b.Grid(), &third);
    EXPECT_TRUE(b.ScrollHorizontal() && b.ScrollVertical() && b.SelectionRow() && b.SelectionColumn() &&
                b.MoveRow() && b.MoveColumn());

    // Same source, different owner: gridB is not the owner of c, so this time the grid is taken
    // over.
    TSyncGrid c(&third);
    c.Assign(&a);
    EXPECT_EQ(c.Grid(), &gridB);
}

TEST(TSyncGridTest, AFollowedGridDestroyedFirstIsForgotten)
{
    TObject owner;
    TSyncGrid s(&owner);
    // Held by a unique_ptr so that it can be destroyed while s is still alive.
    auto other = std::make_unique<TObject>();
    s.SetGrid(other.get());
    other.reset();
    // The followed grid is not owned, so its destruction has to reset the pointer; otherwise
    // Grid() would return a dangling address.
    EXPECT_EQ(s.Grid(), nullptr);
}

// ---- TFocusHelper ----

TEST(TFocusHelperTest, DefaultOffAndAssignCopiesEnabled)
{
    TFocusHelper a, b;
    EXPECT_FALSE(a.Enabled());
    a.SetEnabled(true);
    b.Assign(&a);
    EXPECT_TRUE(b.Enabled());
    TBands other;
    // other is a TBands, so b keeps the true it got from a and does not fall back to the default.
    b.Assign(&other);  // another class: ignored
    EXPECT_TRUE(b.Enabled());
}

// ---- TSearchFooter ----

TEST(TSearchFooterTest, ConstructorDefaults)
{
    // The second argument decides about the texts: with true the captions and hints get their
    // English defaults, with false they stay empty.
    TSearchFooter f(nullptr, true);
    EXPECT_TRUE(f.ShowFindPrev());
    EXPECT_TRUE(f.ShowFindNext());
    EXPECT_EQ(f.FindNextCaption(), QStringLiteral("Find &next"));
    EXPECT_EQ(f.FindPrevCaption(), QStringLiteral("Find &previous"));
    EXPECT_EQ(f.ColorTo(), TColor(0xFF00000F));
    EXPECT_EQ(f.Color(), TColor(0xFFFFFF));
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.AutoThemeAdapt());
    EXPECT_TRUE(f.ShowClose());
    EXPECT_TRUE(f.ShowHighLight());
    EXPECT_TRUE(f.ShowMatchCase());
    EXPECT_EQ(f.MatchCaseCaption(), QStringLiteral("Match case"));
    EXPECT_EQ(f.HintClose(), QStringLiteral("Close"));
    EXPECT_EQ(f.HintFindPrev(), QStringLiteral("Find previous occurrence"));
    EXPECT_EQ(f.HintHighlight(), QStringLiteral("Highlight occurrences"));
    EXPECT_EQ(f.HintFindNext(), QStringLiteral("Find next occurrence"));
    EXPECT_TRUE(f.AutoSearch());
    EXPECT_EQ(f.LastSearch(), QString());
    // -1 is the starting value, so it cannot be confused with column 0.
    EXPECT_EQ(f.SearchColumn(), -1);
    EXPECT_FALSE(f.SearchActiveColumnOnly());
    EXPECT_FALSE(f.SearchMatchStart());
    EXPECT_FALSE(f.SearchFixedCells());
    EXPECT_FALSE(f.SearchHiddenRows());
    EXPECT_EQ(f.HighLightCaption(), QStringLiteral("Highlight"));
    EXPECT_FALSE(f.AlwaysHighLight());
    EXPECT_EQ(f.SearchDirection(), sdTopBottom);
    EXPECT_EQ(f.Font().Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.Font().Height(), -11);
    EXPECT_EQ(f.Font().Color(), clWindowText);
    EXPECT_TRUE(f.Font().Style().Empty());
}

TEST(TSearchFooterTest, RunTimeCreationLeavesCaptionsToTheForm)
{
    TSearchFooter f(nullptr, false);
    // All eight captions and hints must be empty, while the other settings still get their
    // defaults, as the two checks after the loop show.
    for (const QString& s : {f.FindNextCaption(), f.FindPrevCaption(), f.MatchCaseCaption(), f.HighLightCaption(),
                             f.HintClose(), f.HintFindPrev(), f.HintHighlight(), f.HintFindNext()})
        EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(f.ShowClose());
    EXPECT_EQ(f.SearchColumn(), -1);
}

TEST(TSearchFooterTest, SettersRefreshTheFindBar)
{
    TSearchFooter f(nullptr, true);
    Counter c;
    f.OnChange = c.handler();

    // These notify on every write, changed or not.
    f.SetColor(f.Color());
    // Writes back the value just read, so nothing changes, and still it notifies. Together with
    // the color, search column, last search and ShowClose writes this gives five notifications.
    f.SetFindNextCaption(f.FindNextCaption());
    f.SetSearchColumn(-1);
    f.SetLastSearch(QString());
    f.SetShowClose(true);
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(c.senders.front(), &f);

    // These only on a change.
    f.SetShowFindNext(true);
    // These writes repeat the defaults and add nothing. The same five setters are then called with
    // the opposite value, which takes the count from 5 to 10.
    f.SetShowFindPrev(true);
    f.SetShowHighLight(true);
    f.SetShowMatchCase(true);
    f.SetVisible(false);
    EXPECT_EQ(c.count, 5);
    f.SetShowFindNext(false);
    f.SetShowFindPrev(false);
    f.SetShowHighLight(false);
    f.SetShowMatchCase(false);
    f.SetVisible(true);
    EXPECT_EQ(c.count, 10);
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.ShowMatchCase());
}

TEST(TSearchFooterTest, FontIsCopied)
{
    TSearchFooter f(nullptr, false);
    Counter c;
    f.OnChange = c.handler();
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetStyle({fsBold});
    f.SetFont(font);
    // Changes only the local font. The footer keeps Arial, and the count stays at the single
    // notification from SetFont.
    font.SetName(QStringLiteral("Courier"));
    EXPECT_EQ(f.Font().Name(), QStringLiteral("Arial"));
    EXPECT_TRUE(f.Font().Style().Contains(fsBold));
    EXPECT_EQ(c.count, 1);
}

TEST(TSearchFooterTest, AssignCopiesTheBarSettingsButNotTheSearchState)
{
    // The source starts with empty texts and the target with the English defaults, so the copied
    // strings have to replace existing ones.
    TSearchFooter src(nullptr, false), dst(nullptr, true);
    src.SetAlwaysHighLight(true);
    src.SetColor(clRed);
    src.SetColorTo(clBlue);
    src.SetFindNextCaption(QStringLiteral("N"));
    src.SetFindPrevCaption(QStringLiteral("P"));
    src.SetMatchCaseCaption(QStringLiteral("M"));
    src.SetHighLightCaption(QStringLiteral("H"));
    src.SetHintClose(QStringLiteral("hc"));
    src.SetHintFindPrev(QStringLiteral("hp"));
    src.SetHintHighlight(QStringLiteral("hh"));
    src.SetHintFindNext(QStringLiteral("hn"));
    src.SetShowClose(false);
    src.SetShowFindNext(false);
    src.SetShowFindPrev(false);
    src.SetShowHighLight(false);
    src.SetShowMatchCase(false);
    // Each search option here moves away from its default, for example SearchColumn from -1 to 4,
    // so that an unchanged target would be noticed.
    src.SetSearchActiveColumnOnly(true);
    src.SetSearchMatchStart(true);
    src.SetSearchColumn(4);
    src.SetSearchDirection(sdLeftRight);
    src.SetSearchHiddenRows(true);
    src.SetVisible(true);
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    src.SetFont(font);
    // Not copied:
    src.SetAutoSearch(false);
    // The settings in this group also get non-default values. Otherwise the checks at the end
    // could not tell that Assign left them out.
    src.SetSearchFixedCells(true);
    src.SetAutoThemeAdapt(true);
    src.SetLastSearch(QStringLiteral("needle"));
    // Bound just before Assign, so that only notifications raised by the copy itself would be
    // counted.
    Counter c;
    dst.OnChange = c.handler();

    dst.Assign(&src);
    EXPECT_TRUE(dst.AlwaysHighLight());
    EXPECT_EQ(dst.Color(), clRed);
    EXPECT_EQ(dst.ColorTo(), clBlue);
    EXPECT_EQ(dst.FindNextCaption(), QStringLiteral("N"));
    EXPECT_EQ(dst.FindPrevCaption(), QStringLiteral("P"));
    EXPECT_EQ(dst.MatchCaseCaption(), QStringLiteral("M"));
    EXPECT_EQ(dst.HighLightCaption(), QStringLiteral("H"));
    EXPECT_EQ(dst.HintClose(), QStringLiteral("hc"));
    EXPECT_EQ(dst.HintFindPrev(), QStringLiteral("hp"));
    EXPECT_EQ(dst.HintHighlight(), QStringLiteral("hh"));
    EXPECT_EQ(dst.HintFindNext(), QStringLiteral("hn"));
    EXPECT_FALSE(dst.ShowClose());
    EXPECT_FALSE(dst.ShowFindNext());
    EXPECT_FALSE(dst.ShowFindPrev());
    EXPECT_FALSE(dst.ShowHighLight());
    EXPECT_FALSE(dst.ShowMatchCase());
    EXPECT_TRUE(dst.SearchActiveColumnOnly());
    EXPECT_TRUE(dst.SearchMatchStart());
    EXPECT_EQ(dst.SearchColumn(), 4);
    EXPECT_EQ(dst.SearchDirection(), sdLeftRight);
    EXPECT_TRUE(dst.SearchHiddenRows());
    EXPECT_TRUE(dst.Visible());
    EXPECT_EQ(dst.Font().Name(), QStringLiteral("Arial"));

    // These are the target's own constructor values, still in place although the source holds the
    // opposite.
    EXPECT_TRUE(dst.AutoSearch());
    EXPECT_FALSE(dst.SearchFixedCells());
    EXPECT_FALSE(dst.AutoThemeAdapt());
    EXPECT_EQ(dst.LastSearch(), QString());
    // Setters such as SetColor and SetSearchColumn notify on every write. A count of 0 means that
    // Assign stores the values without raising OnChange, so an owner that needs a refresh must ask
    // for it.
    EXPECT_EQ(c.count, 0);
}

#undef BP

}  // namespace
