// The grid drop-down: lookup and type-ahead on typed prefixes, completion, narrowing, sorting by a header
// click in the pop-up, whole-row sizing, opening, using and closing it with real events, styles, and the
// pop-up rendered open.
#include "controls/dropdown/KindTestSupport.h"
#include "controls/grid_edit/AdvCustomGridDropDown.h"
#include "controls/dropdown/PrefixIndex.h"
#include "controls/grid/AdvGrid_hintwindow.h"
#include "controls/grid_edit/AsgEdit.h"
#include "controls/grid_edit/AsgSpin.h"

#include <gtest/gtest.h>

#include <QClipboard>

#include <QLineEdit>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

using namespace AdvCustomGridDropDown;

namespace {

// gtest prints a std::string readably when a check fails, and the UTF-8 it holds compares directly
// with the char literals in the tables, accented ones included.
std::string s(const QString& q) { return q.toStdString(); }

// Two columns (name, code) and one item per name.
void fill(TCustomAdvGridDropDown& d, const QStringList& names)
{
    d.Columns().Clear();
    d.Columns().Add()->SetHeader("Name");
    d.Columns().Add()->SetHeader("Code");
    d.Items().Clear();
    for (int i = 0; i < names.size(); ++i) {
        TDropDownItem* item = d.Items().Add();
        // String 0 is the name, which the lookups use by default; string 1 is "C" and the item's
        // index. The codes therefore always follow the item order, which the sorting tests use to
        // get back to it.
        item->Text().Add(names[i]);
        item->Text().Add(QString("C%1").arg(i));
    }
    // The lookup index is built from the items at this call, so it has to come after the last text
    // is added. Tests that change items later do so on purpose, to put the index out of step.
    d.EndUpdate();
}

// The order matters to the expected indexes: "banana" (1) stands before "Banana split" (2), so "B"
// finds a different item with and without case, and the accented name (4) stands before "eclipse"
// (5), so folding accents would show up as a wrong index.
const QStringList fruits = {"Apple", "banana", "Banana split", "Blueberry", QString::fromUtf8("Éclair"), "eclipse",
                            "Cherry"};

// A character typed where Qt sends typed keys, with its text (also for characters beyond ASCII).
void typeChar(QChar c)
{
    // An open pop-up gets the keys first, through the widget that has the focus inside it; without
    // a pop-up they go to the application's focus widget. This is looked up for each character,
    // because a character may itself open the pop-up.
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    // ASSERT returns from this helper only. The calling test goes on, and fails later at its own
    // checks on the text.
    ASSERT_NE(target, nullptr);
    // Qt's key code of a Latin-1 letter is its upper-case character.
    const int key = c.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    // sendEvent delivers at once, before it returns; processEvents then runs whatever the handlers
    // posted, so the next character meets a settled state.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void typeChars(const QString& t)
{
    // Each character finds its own target, so when the first one opens the pop-up the rest are
    // typed into the grid.
    for (QChar c : t) typeChar(c);
}

QPoint cellCenter(TAdvColGrid& g, int c, int r)
{
    // CellRect answers in the grid's own coordinates and for displayed rows, so after a sort or a
    // narrowing the same row number may point at another item.
    const TRect R = g.CellRect(c, r);
    return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

// The data rows the grid shows, by their lookup text.
QStringList shownRows(TAdvColGrid& g)
{
    // Starting at FixedRows leaves out the header, and only the rows left after narrowing are
    // counted in RowCount. An empty list therefore means that no data row is shown.
    QStringList l;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) l << g.Cells(0, r);
    return l;
}

// A window with a grid drop-down filled with Names, opened by a click on its button with Index chosen.
template <class Kind = TAdvGridDropDown>
struct OpenDropDownOf : KindWindow<Kind> {
    // Returns the drop-down's own grid. Closing the pop-up does not replace it, so a test may go
    // on using the reference after reopening. The open check is an EXPECT because a function that
    // returns a value cannot use ASSERT.
    TAdvColGrid& openWith(const QStringList& Names, int Index = -1)
    {
        // The items come before the index, since an index outside the items is ignored. The
        // members are reached through this-> because the base class depends on Kind and its names
        // would not be found otherwise.
        fill(*this->edit, Names);
        if (Index >= 0) this->edit->SetItemIndex(Index);
        clickOn(this->edit->Button());
        EXPECT_TRUE(this->open());
        return *this->edit->GetDropDownGrid();
    }
};
using OpenDropDown = OpenDropDownOf<>;

// ---- The prefix index --------------------------------------------------------------------------------------

TEST(GridDropDownPrefixIndex, FindsTheFirstEntryInListOrderForEachPrefix)
{
    struct Case {
        const char* prefix;
        bool exact;
        int expected;
    };
    // The last argument of Build makes the index case-sensitive. "B" then gives 2 ("Banana split")
    // instead of 1 ("banana"). Each index fits one kind of lookup only, so the cases choose
    // between the two.
    PrefixIndex upper, exact;
    upper.Build(fruits, false);
    exact.Build(fruits, true);
    const Case cases[] = {
        {"b", false, 1},       {"B", false, 1},      {"B", true, 2},     {"ban", false, 1},
        {"banana s", false, 2}, {"BL", false, 3},    {"bl", true, -1},   {"x", false, -1},
        {"", false, -1},       {"e", false, 5},      {"\xc3\xa9", false, 4}, {"\xc3\x89", true, 4},
        {"\xc3\xa9", true, -1}, {"applex", false, -1}, {"APPLE", false, 0},
    };
    // Edge cases in the table: an empty prefix answers -1 although each key starts with it,
    // "banana s" skips the shorter "banana" and gives 2, and "applex" is longer than the key it
    // resembles, so it finds nothing.
    for (const Case& c : cases) {
        const PrefixIndex& index = c.exact ? exact : upper;
        EXPECT_EQ(index.FirstWithPrefix(QString::fromUtf8(c.prefix)), c.expected) << c.prefix << " exact " << c.exact;
    }
}

// The index is checked against a plain scan from the front, which is slow but obviously gives the
// first match in list order.
TEST(GridDropDownPrefixIndex, AgreesWithALinearScanOnRandomKeys)
{
    // A fixed seed yields the same keys on each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    QStringList keys;
    for (int i = 0; i < 2000; ++i) {
        QString k;
        // One to four letters out of a, b, A and B make only 2 + 4 + 8 + 16 = 30 different keys
        // once case is ignored. With 2000 keys nearly all are duplicates, so the index must pick
        // the earliest of many equal entries, not just any of them.
        const int n = 1 + int(rng.bounded(4));
        for (int j = 0; j < n; ++j) k += QChar(u"abAB"[rng.bounded(4)]);
        keys << k;
    }
    PrefixIndex index;
    index.Build(keys, false);
    // "aaaaa" has five letters while the longest key has four, so both the scan and the index must
    // answer -1 for it.
    for (const QString p : {"a", "ab", "ABA", "bbbb", "b", "aaaaa", "Ba"}) {
        int linear = -1;
        for (int i = 0; i < keys.size() && linear < 0; ++i)
            if (keys[i].toUpper().startsWith(p.toUpper())) linear = i;
        EXPECT_EQ(index.FirstWithPrefix(p), linear) << s(p);
    }
}

// ---- Lookup ------------------------------------------------------------------------------------------------

TEST(GridDropDownLookup, FindLookupEntryInItemsAndInGridModeOnATableOfPrefixes)
{
    struct Case {
        const char* text;
        bool caseSensitive;
        int item;  // -1: no match
        const char* found;
    };
    const Case cases[] = {
        {"b", false, 1, "banana"},
        {"B", true, 2, "Banana split"},
        {"banana ", false, 2, "Banana split"},
        {"BLUE", false, 3, "Blueberry"},
        {"blue", true, -1, ""},
        {"\xc3\xa9", false, 4, "\xc3\x89" "clair"},  // é finds Éclair, not eclipse
        {"e", false, 5, "eclipse"},                   // no accent folding
        {"z", false, -1, ""},
        {"", false, -1, ""},
    };
    // The same table runs in both modes. The difference lies in what the row means: an item index
    // when items are used, a grid row, with the header as row 0, when the program fills the grid.
    for (bool useItems : {true, false}) {
        TAdvGridDropDown d;
        fill(d, fruits);
        if (!useItems) {
            // The program fills the grid itself.
            d.SetUseItems(false);
            TAdvColGrid& g = *d.GetDropDownGrid();
            g.SetColCount(2);
            // One row more than there are names, because row 0 is the header and name i goes to
            // row i + 1.
            g.SetRowCount(int(fruits.size()) + 1);
            for (int i = 0; i < fruits.size(); ++i) g.SetCells(0, i + 1, fruits[i]);
        }
        for (const Case& c : cases) {
            d.SetCaseSensitive(c.caseSensitive);
            QString found;
            // The start value 99 is neither a valid row nor the no-match answer, so a failed
            // lookup has to write -1 itself to pass.
            int row = 99;
            const bool ok = d.FindLookupEntry(QString::fromUtf8(c.text), found, row);
            EXPECT_EQ(ok, c.item >= 0) << c.text << " items " << useItems;
            // "BLUE" finds item 3: the row is 3 with items and 4 in grid mode. Without a match
            // both modes answer -1, with no header offset added.
            EXPECT_EQ(row, c.item < 0 ? -1 : c.item + (useItems ? 0 : 1)) << c.text << " items " << useItems;
            EXPECT_EQ(s(found), c.found) << c.text;
        }
    }
}

// Items changed after EndUpdate through a reference held from before are found as they are now, in item
// order: the lookup index of the last EndUpdate is not trusted once a text may have changed.
TEST(GridDropDownLookup, ItemsChangedThroughAHeldReferenceAfterEndUpdateAreFoundAsTheyAreNow)
{
    TAdvGridDropDown d;
    TDropDownItems& held = d.Items();
    fill(d, {"Apple", "Cherry", "Banana"});
    // The items now read Blueberry, Cherry, Banana. An index left from before would answer "b"
    // with Banana at 2; the right answer is item 0.
    held.GetItem(0)->Text().Put(0, "Blueberry");
    QString found;
    int row = -1;
    EXPECT_TRUE(d.FindLookupEntry("b", found, row));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(s(found), "Blueberry");
    // A second change after a lookup has already run: noticing the first change must not count as
    // being up to date from then on.
    held.GetItem(1)->Text().Put(0, "Kiwi");
    EXPECT_TRUE(d.FindLookupEntry("k", found, row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(s(found), "Kiwi");
}

TEST(GridDropDownLookup, ItemsChangedWithoutEndUpdateAreStillFound)
{
    TAdvGridDropDown d;
    fill(d, {"Apple", "Cherry"});
    d.Items().GetItem(1)->Text().Put(0, "Banana");  // no EndUpdate: the lookup list is out of step
    QString found;
    int row = -1;
    EXPECT_TRUE(d.FindLookupEntry("b", found, row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(s(found), "Banana");
    // Cherry was overwritten, so its prefix must not be found any more. An old index entry would
    // still answer here even if the new text was found properly.
    EXPECT_FALSE(d.FindLookupEntry("ch", found, row));
}

// Follows the two stages of a typed character: the press completes the text and selects the added
// tail, and the release leaves the same state. The next character replaces the selected tail, so
// "b" and then "l" search for "bl".
TEST(GridDropDownTyping, TypingCompletesAndBackspaceRemovesTheCompletionAndOneCharacter)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana", "Blueberry"});
    typeChar('b');
    EXPECT_EQ(s(w.edit->text()), "Banana");
    EXPECT_EQ(s(w.edit->selectedText()), "anana");
    EXPECT_EQ(w.edit->cursorPosition(), 6) << "the caret after the completed part";
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    // The key still held: the lookup's own selection, before the key-up selects anything.
    typeKey(Qt::Key_Backspace);
    typeKey(Qt::Key_Backspace);
    ASSERT_EQ(s(w.edit->text()), "");
    // The press is sent by hand because typeChar sends the release along with it, and the state
    // between the two could not be checked.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(w.edit, &held);
    EXPECT_EQ(s(w.edit->text()), "Banana");
    EXPECT_EQ(s(w.edit->selectedText()), "anana");
    EXPECT_EQ(w.edit->cursorPosition(), 6) << "the caret after the completed part";
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // The release must follow before the next character, so that the typing goes on from a
    // finished key stroke as it would at a keyboard.
    QApplication::sendEvent(w.edit, &up);
    QApplication::processEvents();
    typeChar('l');
    EXPECT_EQ(s(w.edit->text()), "Blueberry");
    EXPECT_EQ(s(w.edit->selectedText()), "ueberry");
    EXPECT_EQ(w.edit->cursorPosition(), 9);
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    // The text is "Blueberry" with "ueberry" selected. Backspace removes that tail and the typed
    // "l" as well, leaving "b", which is not completed again; otherwise the text could never be
    // shortened.
    typeKey(Qt::Key_Backspace);
    EXPECT_EQ(s(w.edit->text()), "b");
}

// Backspace leaves the caret at the end of the typed value, before the suffix.
TEST(GridDropDownTyping, BackspaceLeavesTheCaretBeforeTheSuffix)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana", "Blueberry"});
    // Text() is the value alone, while the edit's own text() also shows the suffix: "b" against "b
    // kg". Caret positions are counted in the shown text, so 1 is right behind the value.
    w.edit->SetSuffix(" kg");
    typeChars("bl");
    ASSERT_EQ(s(w.edit->Text()), "Blueberry");
    typeKey(Qt::Key_Backspace);
    EXPECT_EQ(s(w.edit->Text()), "b");
    EXPECT_EQ(s(w.edit->text()), "b kg");
    EXPECT_EQ(w.edit->cursorPosition(), 1);
    typeKey(Qt::Key_Backspace);
    // With the value gone the caret has to stand at 0, not behind whatever suffix is still shown.
    EXPECT_EQ(s(w.edit->Text()), "");
    EXPECT_EQ(w.edit->cursorPosition(), 0);
}

// Without the type-ahead the completion of the change step stands until the key-up, which writes the item's
// own text and selects its tail again, the caret at the end of the text.
TEST(GridDropDownTyping, TheKeyUpAfterACompletionSelectsTheTailWithTheCaretAtTheEnd)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana", "Blueberry"});
    w.edit->SetLookupMethod(lmNone);
    typeChar('b');
    EXPECT_EQ(s(w.edit->text()), "Banana");
    EXPECT_EQ(s(w.edit->selectedText()), "anana");
    EXPECT_EQ(w.edit->cursorPosition(), 6);
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    // The typed "bL" differs in case from the item. The item is found all the same, and the text
    // written is the item's own, so the capital L does not survive.
    typeChar('L');
    EXPECT_EQ(s(w.edit->text()), "Blueberry") << "the item's own case";
    EXPECT_EQ(s(w.edit->selectedText()), "ueberry");
    EXPECT_EQ(w.edit->cursorPosition(), 9);
    EXPECT_EQ(w.edit->ItemIndex(), 2);
}

// Checks the final text and index after whole words are typed through both the completion and the
// narrowing of the search, one character at a time.
TEST(GridDropDownTyping, TypedPrefixesOnATable)
{
    struct Case {
        const char* typed;
        const char* text;
        int item;
    };
    const Case cases[] = {
        {"BAN", "banana", 1},                   // the found item's text as stored
        {"banana s", "Banana split", 2},        // a prefix of several rows takes the first, then narrows
        {"\xc3\xa9", "\xc3\x89" "clair", 4},  // accented: upper-cased, not folded
        {"ecl", "eclipse", 5},
        {"zz", "zz", -1},                       // no match: the typed text stays
    };
    for (const Case& c : cases) {
        // A new window for each case, because the typed entry builds up over key strokes and would
        // otherwise run on into the next case.
        KindWindow<TAdvGridDropDown> w;
        fill(*w.edit, fruits);
        typeChars(QString::fromUtf8(c.typed));
        EXPECT_EQ(s(w.edit->text()), c.text) << c.typed;
        EXPECT_EQ(w.edit->ItemIndex(), c.item) << c.typed;
    }
}

// In a list-only edit the characters build up in LookupEntry. When the longer entry finds nothing,
// the last character is tried alone, and when that fails too the entry is emptied and the chosen
// item stays.
TEST(GridDropDownTyping, AListOnlyEditRestartsTheSearchWithTheTypedCharacter)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Xylophone"});
    w.edit->SetStyle(TCustomAdvGridDropDown::dsDropDownList);
    typeChar('a');
    EXPECT_EQ(s(w.edit->text()), "Apple");
    // "ax" matches no item, so the search starts over with "x", which finds Xylophone and becomes
    // the new entry.
    typeChar('x');
    EXPECT_EQ(s(w.edit->text()), "Xylophone");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(s(w.edit->LookupEntry()), "x");
    typeChar('q');  // neither "xq" nor "q": the typed characters are forgotten
    EXPECT_EQ(s(w.edit->LookupEntry()), "");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
}

// A Ctrl+letter character is a typed character too: it joins the typed search, so the next letter no longer
// continues the earlier prefix.
TEST(GridDropDownTyping, ACtrlLetterCharacterJoinsTheTypedSearch)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana", "Blueberry"});
    w.edit->SetStyle(TCustomAdvGridDropDown::dsDropDownList);
    typeChar('b');
    ASSERT_EQ(s(w.edit->text()), "Banana");
    typeKey(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(s(w.edit->LookupEntry()), "") << "neither it nor the entry with it finds an item";
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    // Had the Ctrl+B character been left out, the entry would still be "b" and this letter would
    // make it "bl", which finds Blueberry, item 2. The index staying at 1 shows that the earlier
    // prefix is gone.
    typeChar('l');  // "l" alone finds nothing either
    EXPECT_EQ(s(w.edit->LookupEntry()), "");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(s(w.edit->text()), "Banana");
}

// Only typed characters open the pop-up: Enter, Escape and the clipboard keys on the closed edit do not.
TEST(GridDropDownTyping, AutoShowDropDownOpensForTypedCharactersOnly)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana", "Cherry"});
    w.edit->SetAutoShowDropDown(true);
    w.edit->SetItemIndex(1);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    for (const Case& c : {Case{"Enter", Qt::Key_Return, Qt::NoModifier}, Case{"Escape", Qt::Key_Escape, Qt::NoModifier},
                          Case{"copy", Qt::Key_C, Qt::ControlModifier}, Case{"paste", Qt::Key_V, Qt::ControlModifier},
                          Case{"cut", Qt::Key_X, Qt::ControlModifier}}) {
        SCOPED_TRACE(c.name);
        // Text and selection are set again for each key, because cut empties the text and Escape
        // and Enter may rewrite it.
        w.edit->SetText("Banana");
        w.edit->selectAll();
        typeKey(c.key, c.mods);
        EXPECT_FALSE(w.open());
        EXPECT_TRUE(w.edit->hasFocus());
        EXPECT_EQ(s(w.edit->LookupEntry()), "") << "nothing is added to the typed search";
    }
    // A pasted text stays as pasted: it is not replaced by a match of the search.
    QApplication::clipboard()->setText("Cher");
    w.edit->SetText("Banana");
    w.edit->selectAll();
    typeKey(Qt::Key_V, Qt::ControlModifier);
    // "Cher" is a prefix of Cherry, so a paste that went through the typed search would end as
    // "Cherry" and fail here.
    EXPECT_EQ(s(w.edit->Text()), "Cher");
    EXPECT_FALSE(w.open());
    w.edit->SetText("Banana");
    w.edit->selectAll();
    // Typed over the selected text, so the search sees "c" alone. The pop-up opened here is still
    // open when the loop below starts.
    typeChar('c');
    EXPECT_TRUE(w.open()) << "a typed character opens it";
    EXPECT_EQ(s(w.edit->Text()), "Cherry");
    // The Enter or Escape that closes the open pop-up does not open it again.
    for (Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
        // The first round finds the pop-up open from the typed "c"; Escape closes it, so the round
        // for Enter has to open it again.
        if (!w.open()) w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        typeKey(close);
        EXPECT_FALSE(w.open()) << close;
    }
}

// Escape on the closed edit settles the text against the items. "cherry" matches item 1 without
// regard to case and is rewritten as "Cherry"; a text that names no item is emptied and the index
// becomes -1.
TEST(GridDropDownTyping, EscapeTakesTheItemOfTheTextOrNone)
{
    for (const char* typed : {"cherry", "nothing"}) {
        KindWindow<TAdvGridDropDown> w;
        fill(*w.edit, {"Apple", "Cherry"});
        w.edit->SetText(typed);
        typeKey(Qt::Key_Escape);
        const bool known = std::string(typed) == "cherry";
        EXPECT_EQ(w.edit->ItemIndex(), known ? 1 : -1) << typed;
        EXPECT_EQ(s(w.edit->Text()), known ? "Cherry" : "") << typed;
    }
}

// ---- Index moves -------------------------------------------------------------------------------------------

TEST(GridDropDownIndex, ItemIndexAndPageKeysStayWithinTheItems)
{
    TAdvGridDropDown d;
    fill(d, {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"});
    // With no item chosen yet, a page down goes to the first item and not a whole page on.
    d.PageDownItem();
    EXPECT_EQ(d.ItemIndex(), 0);
    d.SetItemIndex(3);
    // A page from item 3 would pass the end of the eight items, so it stops at the last, 7. The
    // next-item step below stays there too and does not wrap round to 0.
    d.PageDownItem();
    EXPECT_EQ(d.ItemIndex(), 7);
    d.SelectNextItem();
    EXPECT_EQ(d.ItemIndex(), 7);
    d.PageUpItem();
    EXPECT_EQ(d.ItemIndex(), 0);
    d.SetItemIndex(8);  // the item count: ignored
    EXPECT_EQ(d.ItemIndex(), 0);
    EXPECT_EQ(s(d.Text()), "a0");
    d.SetLookupColumn(5);  // beyond the item's strings: empty texts
    // The index itself is valid, only the lookup string is missing: each item has strings 0 and 1
    // while the lookup column is 5. The item is still chosen, with an empty text.
    d.SetItemIndex(2);
    EXPECT_EQ(s(d.Text()), "");
}

// Only typed text is completed: a text the program writes stays as it is, also when an earlier item's
// lookup text starts with it.
TEST(GridDropDownIndex, TextsThatTheProgramWritesAreNotCompleted)
{
    TAdvGridDropDown d;
    fill(d, {"Apple pie", "Apple", "Cherry"});
    d.SetItemIndex(1);
    EXPECT_EQ(s(d.Text()), "Apple");
    d.SetText(QStringLiteral("Apple"));
    EXPECT_EQ(s(d.Text()), "Apple");
    EXPECT_EQ(d.ItemIndex(), 1);
    d.SetText(QStringLiteral("Ch"));
    EXPECT_EQ(s(d.Text()), "Ch");
    // Enter on a text that names an item takes that item.
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple pie", "Apple", "Cherry"});
    w.edit->SetText(QStringLiteral("apple"));
    int changes = 0;
    w.edit->OnChange = [&](TObject*) { ++changes; };
    // "apple" equals item 1 when case is ignored, while item 0, "Apple pie", merely starts with
    // it. Enter has to prefer the whole match over the first prefix match.
    typeKey(Qt::Key_Return);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_GE(changes, 1) << "the change step ran";
}

// In grid mode the index counts data rows from 0, so index i is grid row i + 1 and its text is
// read from the cell in the lookup column.
TEST(GridDropDownIndex, GridModeIgnoresAnIndexBeyondTheDataRows)
{
    TAdvGridDropDown d;
    d.SetUseItems(false);
    TAdvColGrid& g = *d.GetDropDownGrid();
    g.SetColCount(1);
    g.SetRowCount(4);  // header and three data rows
    for (int r = 1; r < 4; ++r) g.SetCells(0, r, QString("row %1").arg(r));
    d.SetItemIndex(2);
    EXPECT_EQ(s(d.Text()), "row 3");
    // Index 3 would be row 4, one past the last row of a grid with four rows. It is ignored like
    // an index past the items, and the choice of 2 stays.
    EXPECT_NO_THROW(d.SetItemIndex(3));
    EXPECT_EQ(d.ItemIndex(), 2);
    d.SetLookupColumn(4);  // no such column: empty text, no error
    EXPECT_NO_THROW(d.SetItemIndex(0));
    EXPECT_EQ(s(d.Text()), "");
}

// A descendant's change step that reads the modified flag after the drop-down's own step.
class ModifiedProbe : public TAdvGridDropDown {
public:
    using TAdvGridDropDown::TAdvGridDropDown;
    // One entry is added per change step, so comparing with a list of a single true checks both
    // the flag and that the step ran exactly once.
    QList<bool> seen;
    void HandleChange() override
    {
        TAdvGridDropDown::HandleChange();
        seen << GetModified();
    }
};

TEST(GridDropDownIndex, ATextTheControlWritesCountsAsModifiedInTheChangeStep)
{
    // Items mode, and grid mode with a row chosen in the pop-up.
    KindWindow<ModifiedProbe> w;
    fill(*w.edit, {"Apple", "Banana"});
    // Cleared after the filling, so that change steps run while setting up do not count towards
    // the one expected below.
    w.edit->seen.clear();
    w.edit->SetItemIndex(1);
    EXPECT_EQ(w.edit->seen, QList<bool>{true});
    EXPECT_FALSE(w.edit->GetModified()) << "the text writer clears it afterwards";

    KindWindow<ModifiedProbe> g;
    g.edit->SetUseItems(false);
    TAdvColGrid& grid = *g.edit->GetDropDownGrid();
    grid.SetColCount(1);
    grid.SetRowCount(3);
    grid.SetCells(0, 1, "North");
    grid.SetCells(0, 2, "South");
    clickOn(g.edit->Button());
    ASSERT_TRUE(g.open());
    g.edit->seen.clear();
    // Nothing was chosen before the opening, so the grid starts on its first data row, and Down
    // moves to row 2, South. The text is written by the move itself, without waiting for Enter.
    typeKey(Qt::Key_Down);
    EXPECT_EQ(s(g.edit->Text()), "South");
    EXPECT_EQ(g.edit->seen, QList<bool>{true});
    typeKey(Qt::Key_Escape);
}

// Enter's character reaches OnKeyPress also when Enter moves on like Tab; its release does not reach OnKeyUp.
TEST(GridDropDownEvents, KeyUpAndKeyPressReachTheirEventsButNotForEnterThatMovesOn)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana"});
    QList<int> up, pressed;
    w.edit->OnKeyUp = [&](TObject*, int& Key, Qt::KeyboardModifiers) { up << Key; };
    w.edit->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
    typeKey(Qt::Key_B);
    EXPECT_EQ(up, QList<int>{Qt::Key_B});
    EXPECT_EQ(pressed, QList<int>{u'b'});
    up.clear();
    pressed.clear();
    typeKey(Qt::Key_Return);
    EXPECT_EQ(up, QList<int>{Qt::Key_Return});
    // 13 is the carriage return, the character Enter produces. OnKeyPress deals in characters
    // while OnKeyUp deals in Qt key codes, which is why the same key appears as two different
    // values.
    EXPECT_EQ(pressed, QList<int>{13});
    w.edit->SetReturnIsTab(true);
    up.clear();
    pressed.clear();
    typeKey(Qt::Key_Return);
    EXPECT_TRUE(up.isEmpty());
    EXPECT_EQ(pressed, QList<int>{13});
}

// The Tab that Enter stands for leaves a list-only edit too, whatever its text.
TEST(GridDropDownEvents, ReturnIsTabMovesOnInBothStyles)
{
    struct Case {
        const char* name;
        TDropDownStyle style;
        int item;
    };
    for (const Case& c : {Case{"typing edit", dsDropDown, 1}, Case{"list-only edit", dsDropDownList, 0},
                          Case{"list-only, no item", dsDropDownList, -1}}) {
        SCOPED_TRACE(c.name);
        KindWindow<TAdvGridDropDown> w;
        fill(*w.edit, {"Apple", "Banana"});
        // The window owns the line edit and deletes it. Widgets take their place in Qt's tab order
        // as they are created, so this one follows the drop-down and is where Tab leads.
        auto* next = new QLineEdit(&w.window);
        next->move(20, 60);
        next->show();
        w.edit->SetReturnIsTab(true);
        w.edit->SetStyle(c.style);
        w.edit->SetItemIndex(c.item);
        // The focus is put back on the drop-down after the second edit is shown, because Enter
        // must be typed into the drop-down for the step to the next widget to mean anything.
        w.edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w.edit->hasFocus());
        typeKey(Qt::Key_Return);
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(w.edit->ItemIndex(), c.item);
    }
}

// The texts and the image index are read back through b, so the assignment has to carry over each
// item's contents and not just the number of items.
TEST(GridDropDownIndex, AssignedItemsKeepTheirTexts)
{
    TAdvGridDropDown a, b;
    fill(a, {"Apple", "Cherry"});
    a.Items().GetItem(1)->SetImageIndex(3);
    b.SetItems(a.Items());
    ASSERT_EQ(b.Items().Count(), 2);
    EXPECT_EQ(s(b.Items().GetItem(1)->Str(0)), "Cherry");
    EXPECT_EQ(b.Items().GetItem(1)->ImageIndex(), 3);
}

// ---- Sizing ------------------------------------------------------------------------------------------------

TEST(GridDropDownSizing, HeightInWholeRowsAndColumnsScaledToThePopup)
{
    TAdvGridDropDown d;
    // Without header and footer the pop-up height is made of the grid alone, which keeps the sums
    // below to the header row, the lines and the data rows.
    d.DropDownHeader().SetVisible(false);
    d.DropDownFooter().SetVisible(false);
    int h = 200;
    d.AdaptDropDownHeight(h);
    // The fixed parts 25 + 2 + 4 take 31 of the 200, and the remaining 169 hold seven whole rows
    // of 22. The height shrinks to 31 + 154 = 185, so no row is cut off at the bottom.
    EXPECT_EQ(h, 25 + 2 + 7 * 22 + 4);
    h = 10;  // less than the header: no row
    d.AdaptDropDownHeight(h);
    EXPECT_EQ(h, 31);
    h = 0;  // a whole row less than the header and the lines: counted as one row less, toward zero
    d.AdaptDropDownHeight(h);
    // Integer division in C++ cuts toward zero: for a height of 0, -31 / 22 is -1, so one row
    // comes off and 31 - 22 = 9 remains, while for a height of 10, -21 / 22 is 0 and the result
    // stays 31.
    EXPECT_EQ(h, 25 + 2 - 22 + 4);
    // The widths fit a space 2 pixels smaller than given, shared out by each column's part of the
    // total and rounded: 298 * 50 / 200 = 74.5 becomes 75, and 298 * 100 / 200 = 149.
    EXPECT_EQ(TCustomAdvGridDropDown::ScaleColumnWidths({50, 50, 100}, 300, 0), (std::vector<int>{75, 75, 149}));
    // The third argument is the width of the scroll bar, taken off first: 217 - 17 - 2 = 198, all
    // of it for the single column whatever its own width.
    EXPECT_EQ(TCustomAdvGridDropDown::ScaleColumnWidths({80}, 217, 17), (std::vector<int>{198}));
    EXPECT_TRUE(TCustomAdvGridDropDown::ScaleColumnWidths({}, 300, 0).empty());
    // Widths a program set below 0 (total 0 without the guard) and a pop-up narrower than its scroll bar.
    EXPECT_EQ(TCustomAdvGridDropDown::ScaleColumnWidths({-1, 0}, 100, 0), (std::vector<int>{0, 0}));
    // 5 - 17 leaves less than nothing to share. The widths stop at 0, since a negative column
    // width has no meaning.
    EXPECT_EQ(TCustomAdvGridDropDown::ScaleColumnWidths({10, 10}, 5, 17), (std::vector<int>{0, 0}));
}

TEST(GridDropDownSizing, ARowHeightBelowOneIsTakenAsOne)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Cherry"});
    w.edit->SetDropDownRowHeight(-5);
    EXPECT_EQ(w.edit->DropDownRowHeight(), 1);
    // Zero matters most here: the pop-up height is found by counting rows of this height, which
    // needs a divisor of at least 1.
    w.edit->SetDropDownRowHeight(0);
    EXPECT_EQ(w.edit->DropDownRowHeight(), 1);
    w.edit->ShowDropDown();  // the pop-up height is counted in rows of this height
    EXPECT_TRUE(w.open());
    w.edit->HideDropDown(true);
}

// The sums tested without a window above must also hold for the real pop-up, whose header and
// footer are hidden for the same reason.
TEST(GridDropDownSizing, TheOpenPopupShowsWholeRows)
{
    KindWindow<TAdvGridDropDown> w;
    QStringList many;
    for (int i = 0; i < 40; ++i) many << QString("row %1").arg(i, 2, 10, QChar('0'));
    fill(*w.edit, many);
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    const int h = w.popup()->height();
    EXPECT_EQ((h - 25 - 2 - 4) % 22, 0) << h;
    // The default height of 200 comes down to the same 185 as in the sum above: 31 for the fixed
    // parts and seven rows of 22.
    EXPECT_EQ(h, 185);
    // The columns fill the grid's width less the scroll bar, and the first stays in view.
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    const int sb = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int lines = g.ColumnLinesWidth();
    EXPECT_LE(g.ColWidths(0) + g.ColWidths(1), g.width() - sb - lines);
    // Together with the line above this allows up to 2 pixels of slack. Columns wider than the
    // space would scroll sideways, and much narrower ones would leave a gap.
    EXPECT_GE(g.ColWidths(0) + g.ColWidths(1), g.width() - sb - lines - 2);
    EXPECT_EQ(g.ScrollBars(), Grids::ssVertical);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(g.LeftCol(), 0);
    w.edit->HideDropDown(true);
}

// Row heights and column widths are checked against sizes measured here with the same fonts, so
// the test does not depend on which fonts are installed.
TEST(GridDropDownSizing, WordWrapRowsAndAutoSizedImageColumns)
{
    KindWindow<TAdvGridDropDown> w;
    // Declared after w and therefore destroyed before it. The drop-down is still alive when its
    // image list goes, and has to let go of the pointer by itself.
    TImageList images(16, 16);
    w.edit->SetImages(&images);
    fill(*w.edit, {"short", "a long text that wraps over several lines of the column", "x"});
    TDropDownColumn* c0 = w.edit->Columns().GetItem(0);
    c0->SetWordwrap(true);
    c0->SetWidth(60);
    TDropDownColumn* c1 = w.edit->Columns().GetItem(1);
    c1->SetAutoSize(true);
    c1->SetColumnType(ctImage);
    w.edit->Items().GetItem(1)->SetImageIndex(0);
    // Scaling to the pop-up is switched off, because the wrapped height below is measured for a
    // column of exactly 60 pixels.
    w.edit->SetColumnSizeWithDropDown(false);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    const QFontMetrics fm0(c0->Font().ToQFont());
    const int wrapped =
        fm0.boundingRect(QRect(0, 0, 60, 500), Qt::TextWordWrap, w.edit->Items().GetItem(1)->Str(0)).height();
    // Guards the check that follows: if the text fitted into the usual row of 24, a grid that
    // ignored word wrap could pass unnoticed.
    ASSERT_GT(wrapped, 24);
    // Item 1 lies in grid row 2. Its row gets the wrapped text height and 6 pixels of margin,
    // while the short first item keeps the usual 24.
    EXPECT_EQ(g.RowHeights(2), wrapped + 6);
    EXPECT_EQ(g.RowHeights(1), 24);
    const QFontMetrics fm1(c1->Font().ToQFont());
    // The image takes 16 and 4 beside it, then comes the width of "C1", the code of the item that
    // carries the image, and a margin of 6.
    EXPECT_EQ(g.ColWidths(1), 16 + 4 + fm1.boundingRect(QRect(0, 0, 1000, 500), Qt::TextSingleLine, "C1").width() + 6);
    EXPECT_EQ(w.edit->Columns().GetItem(1)->Width(), 80);  // the drop-down's own column keeps its width
    w.edit->HideDropDown(true);
}

// ---- Opening, using and closing ----------------------------------------------------------------------------

TEST(GridDropDownPopup, EachOpeningTakesTheColumnCountDownToOneColumnForNone)
{
    OpenDropDown w;
    w.openWith({"Apple", "Banana"}, 0);
    w.edit->HideDropDown(true);
    // One drop-down goes through the counts 2, 3, 0 and 1, so the grid has to grow and to shrink.
    // With no columns it keeps one, since the items still need somewhere to be shown.
    for (const int n : {3, 0, 1}) {
        SCOPED_TRACE(n);
        w.edit->Columns().Clear();
        for (int i = 0; i < n; ++i) w.edit->Columns().Add()->SetHeader(QString("H%1").arg(i));
        w.edit->ShowDropDown();
        ASSERT_TRUE(w.open());
        const TAdvColGrid& g = *w.edit->GetDropDownGrid();
        EXPECT_EQ(g.ColCount(), std::max(n, 1));
        EXPECT_EQ(g.RowCount(), 3) << "the header row and both items";
        w.edit->HideDropDown(true);
    }
}

// Follows one value through the three ways out of the open pop-up: Enter at once, Escape after
// moving, and Enter after moving. Moves write the value straight away, so Escape has to bring back
// the item that was chosen at the opening.
TEST(GridDropDownPopup, OpenMoveWithKeysAndEnterOrEscape)
{
    OpenDropDown w;
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    EXPECT_TRUE(g.hasFocus());
    // Item 0 is in row 1, below the header. The same shift of one between items and rows holds
    // throughout while the grid is unsorted.
    EXPECT_EQ(g.Row(), 1);
    typeKey(Qt::Key_Return);  // at once: the current item stays
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(s(w.edit->Text()), "Apple");

    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);
    EXPECT_EQ(s(w.edit->Text()), "Banana");  // the value follows the selection at once
    typeKey(Qt::Key_Down);
    // Two moves have made the value Cherry by now. Escape must return to item 0, the one at the
    // opening, and not merely undo the last move.
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(s(w.edit->Text()), "Apple");

    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Down);
    QList<int> gridKeys;
    // Assigned only after the two Down keys, so that the list holds nothing but what Tab raises,
    // and taken off again before Enter.
    w.edit->OnGridKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) { gridKeys << Key; };
    typeKey(Qt::Key_Tab);  // nothing: the grid drops it before its key-down step
    EXPECT_TRUE(w.open());
    EXPECT_TRUE(gridKeys.isEmpty());
    w.edit->OnGridKeyDown = nullptr;
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->Text()), "Cherry");
}

TEST(GridDropDownPopup, AClickOnADataRowChoosesItAndAHeaderClickDoesNot)
{
    OpenDropDown w;
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"});
    clickAt(&g, cellCenter(g, 0, 0));
    EXPECT_TRUE(w.open());
    clickAt(&g, cellCenter(g, 1, 2));
    EXPECT_EQ(g.LeftCol(), 0) << "the last column is wholly in view: the click does not scroll the grid";
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(s(w.edit->Text()), "Banana");
    // The single count belongs to the data row; the header click before it neither raised OnSelect
    // nor closed the pop-up.
    EXPECT_EQ(selects, 1);
}

// The wheel moves the grid's row without confirming it, unlike the arrow keys, which write the
// value at once. Enter is what turns the row reached into the value.
TEST(GridDropDownPopup, TheWheelMovesTheSelectionButNotTheValueUntilEnter)
{
    OpenDropDown w;
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    const QPoint p = cellCenter(g, 0, 2);
    // An angle of -120 is one notch of an ordinary wheel, turned down. The event is sent straight
    // to the grid, at a point inside a data row.
    QWheelEvent wheel(p, g.mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&g, &wheel);
    QApplication::processEvents();
    // The row is read back and not written as a number, because how far one notch moves is not the
    // point of the test; only that it moved on from row 1.
    const int row = g.Row();
    EXPECT_GT(row, 1);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), row - 1);
    EXPECT_EQ(s(w.edit->Text()), s(g.Cells(0, row)));
}

// Tab in the open grid does nothing, and confirms nothing: after a wheel turn and Tab, a click elsewhere
// keeps the value.
TEST(GridDropDownPopup, TabAfterAWheelTurnTakesNoRow)
{
    OpenDropDown w;
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    const QPoint p = cellCenter(g, 0, 2);
    QWheelEvent wheel(p, g.mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&g, &wheel);
    QApplication::processEvents();
    ASSERT_GT(g.Row(), 1);
    typeKey(Qt::Key_Tab);
    EXPECT_TRUE(w.open());
    // The wheel left the selection unconfirmed. If Tab confirmed it, the click outside would close
    // the pop-up with the wheel's row as the new value.
    EXPECT_FALSE(g.ConfirmSelection());
    clickIn(&w.window, QPoint(300, 110));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
}

// The typed search stays after Enter in the grid chooses the row: the next opening goes on with it.
TEST(GridDropDownPopup, EnterInTheGridKeepsTheTypedEntry)
{
    OpenDropDown w;
    TAdvColGrid& g = w.openWith(fruits);
    typeChars("b");
    ASSERT_EQ(s(w.edit->LookupEntry()), "b");
    typeKey(Qt::Key_Return);
    ASSERT_FALSE(w.open());
    EXPECT_EQ(s(w.edit->LookupEntry()), "b");
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    // This letter joins the "b" kept from before the closing, so the search is for "bl" and finds
    // Blueberry, item 3 in row 4. A search begun afresh with "l" would find nothing.
    typeChars("l");
    EXPECT_EQ(s(w.edit->LookupEntry()), "bl");
    EXPECT_EQ(s(w.edit->Text()), "Blueberry");
    EXPECT_EQ(g.Row(), 4);
    w.edit->HideDropDown(true);
}

// Enter in the cell editor of a grid whose editing the program switched on itself (GridEditable off) is the
// drop-down's: the editor closes, the edited row's item is taken (also when a wheel turn moved to it) and the
// pop-up stays open.
TEST(GridDropDownPopup, EnterInTheCellEditorFollowsTheGridsOwnEditingOption)
{
    OpenDropDown w;
    // With whole rows selected no single cell could take the editor, and F2 below would have
    // nothing to open.
    w.edit->SetRowSelect(false);
    ASSERT_FALSE(w.edit->GridEditable());
    // Runs at the opening and turns on editing in the grid itself, while the drop-down's own
    // GridEditable stays false. The two settings differ on purpose, because Enter has to follow
    // the grid's.
    w.edit->OnBeforeDropDown = [&](TObject*) {
        TAdvColGrid& grid = *w.edit->GetDropDownGrid();
        Grids::TGridOptions o = grid.Options();
        o.Include(Grids::goEditing);
        grid.SetOptions(o);
    };
    const QStringList names = {"Apple", "Banana", "Cherry"};
    TAdvColGrid& g = w.openWith(names, 0);
    const QPoint p = cellCenter(g, 0, 2);
    QWheelEvent wheel(p, g.mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&g, &wheel);
    QApplication::processEvents();
    const int row = g.Row();
    ASSERT_GT(row, 1);
    // The wheel has moved the row but not the value. Only with the two apart does the test show
    // that Enter takes the item of the edited row and not the one chosen earlier.
    ASSERT_EQ(w.edit->ItemIndex(), 0);
    typeKey(Qt::Key_F2);
    ASSERT_TRUE(g.EditMode());
    typeText("kiwi");
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(g.EditMode());
    EXPECT_EQ(s(g.Cells(0, row)), "kiwi");
    EXPECT_EQ(w.edit->ItemIndex(), row - 1);
    // The typed "kiwi" stays in the grid's cell. The value comes from the item, whose text the
    // editor did not change, so the name of the row as first filled is expected.
    EXPECT_EQ(s(w.edit->Text()), s(names[row - 1]));
    EXPECT_TRUE(w.open());
    w.edit->HideDropDown(true);
}

TEST(GridDropDownPopup, AltDownInTheGridClosesItKeepingTheRow)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana"});
    // Alt+Down works as a switch: on the closed edit it opens the pop-up, and in the open grid it
    // closes it. The plain Down between the two has already written Banana, and closing this way
    // keeps it.
    typeKey(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(s(w.edit->Text()), "Banana");
}

// Characters typed into the open grid go through the same lookup as those typed into the edit, and
// the item found becomes the selected row.
TEST(GridDropDownPopup, TypingInTheOpenGridSelectsTheFoundRow)
{
    OpenDropDown w;
    TAdvColGrid& g = w.openWith(fruits);
    typeChars("bl");
    // "bl" finds Blueberry, item 3, which the unsorted grid shows in row 4 below the header.
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(s(w.edit->Text()), "Blueberry");
    typeChars("x");  // no match: the entry starts again
    EXPECT_EQ(s(w.edit->LookupEntry()), "");
    EXPECT_EQ(g.Row(), 4);
    w.edit->HideDropDown(true);
}

// Narrowing matches the typed text anywhere in a name, not just at its start, and takes the hidden
// rows out of RowCount. Each further character narrows what is left, and the first row left
// becomes the value.
TEST(GridDropDownPopup, NarrowingHidesRowsWithoutTheTypedTextAndBackspaceShowsThemAgain)
{
    OpenDropDown w;
    w.edit->SetLookupMethod(TCustomAdvGridDropDown::lmNarrowDown);
    TAdvColGrid& g = w.openWith({"Banana", "Apple", "Mango", "Cherry", "Ananas"});
    // Case is ignored, so Apple and Ananas stay, and Mango stays for the letter in its middle.
    // Cherry has no "a" and goes.
    typeChars("a");
    EXPECT_EQ(shownRows(g), (QStringList{"Banana", "Apple", "Mango", "Ananas"}));
    // The text is now "an", which Apple does not contain. Banana is the first row left, so it is
    // selected and its text is written to the edit.
    typeChars("n");
    EXPECT_EQ(shownRows(g), (QStringList{"Banana", "Mango", "Ananas"}));
    EXPECT_EQ(s(w.edit->Text()), "Banana");
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(s(g.Cells(0, 0)), "Name");  // the header row stays
    // Backspace shortens the typed text only: the rows stay as narrowed, and the search starts again.
    typeKey(Qt::Key_Backspace);
    EXPECT_EQ(shownRows(g), (QStringList{"Banana", "Mango", "Ananas"}));
    EXPECT_EQ(s(w.edit->LookupEntry()), "");
    typeChars("zz");
    EXPECT_TRUE(shownRows(g).isEmpty());
    // The header alone is left. With no data row to select, code that steps to the first match
    // must cope with an empty result.
    EXPECT_EQ(g.RowCount(), 1);
    w.edit->HideDropDown(true);
}

// The typed narrowing lasts while the pop-up is open: the next opening shows every item, and the rows narrowed
// away before do not come back beside them when the filters go.
TEST(GridDropDownPopup, AnOpeningShowsAllRowsAfterANarrowing)
{
    OpenDropDown w;
    w.edit->SetLookupMethod(TCustomAdvGridDropDown::lmNarrowDown);
    TAdvColGrid& g = w.openWith({"Banana", "Apple", "Mango", "Cherry", "Ananas"});
    typeChars("an");
    ASSERT_EQ(shownRows(g).size(), 3);
    w.edit->HideDropDown(false);
    ASSERT_FALSE(w.open());
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    EXPECT_EQ(shownRows(g), (QStringList{"Banana", "Apple", "Mango", "Cherry", "Ananas"}));
    g.RemoveAllFilters();
    EXPECT_EQ(shownRows(g), (QStringList{"Banana", "Apple", "Mango", "Cherry", "Ananas"}));
    w.edit->HideDropDown(true);
}

// Choosing a row closes the pop-up also when the selection was not confirmed (a wheel turn); the value
// stays as it was.
TEST(GridDropDownPopup, AChoiceAfterAWheelTurnClosesWithoutTakingTheRow)
{
    OpenDropDown w;
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    const QPoint p = cellCenter(g, 0, 2);
    QWheelEvent wheel(p, g.mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&g, &wheel);
    QApplication::processEvents();
    ASSERT_GT(g.Row(), 1);
    ASSERT_FALSE(g.ConfirmSelection());
    // Called directly, because Enter would confirm the selection first, as the wheel test above
    // shows, and the case of an unconfirmed choice could not be reached.
    g.DoSelect();
    EXPECT_FALSE(w.open());
    // The choice is still announced once, although the value did not change: OnSelect reports the
    // choosing and not a new value.
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
}

// The columns scrolled sideways stay so at the next opening.
TEST(GridDropDownPopup, AnOpeningKeepsTheGridsFirstShownColumn)
{
    OpenDropDown w;
    // These three settings would otherwise fit the columns or the pop-up to each other. With them
    // off, two columns of 300 in a pop-up of 150 leave something to scroll sideways.
    w.edit->SetColumnSizeWithDropDown(false);
    w.edit->SetDropDownAutoWidth(false);
    w.edit->SetAutoSizeColumns(false);
    w.edit->SetDropDownWidth(150);
    fill(*w.edit, {"Apple", "Banana"});
    for (int i = 0; i < 2; ++i) w.edit->Columns().GetItem(i)->SetWidth(300);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    g.SetLeftCol(1);
    ASSERT_EQ(g.LeftCol(), 1);
    w.edit->HideDropDown(true);
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    EXPECT_EQ(g.LeftCol(), 1);
    w.edit->HideDropDown(true);
}

// The grid rows carry their items through the sort. Item indexes keep to the item order, so after
// the sort a row number no longer gives the item.
TEST(GridDropDownPopup, AHeaderClickSortsAndKeepsTheChosenItemSelected)
{
    OpenDropDown w;
    w.edit->SetSorting(TCustomAdvGridDropDown::gsSingleColumn);
    TAdvColGrid& g = w.openWith({"Mango", "Apple", "Cherry", "Banana"}, 2);  // Cherry
    EXPECT_EQ(g.Row(), 3);
    int canSort = 0;
    w.edit->OnGridCanSort = [&](TObject*, int, bool&) { ++canSort; };
    clickAt(&g, cellCenter(g, 0, 0));
    EXPECT_EQ(canSort, 1);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(shownRows(g), (QStringList{"Apple", "Banana", "Cherry", "Mango"}));
    EXPECT_EQ(s(g.Cells(0, g.Row())), "Cherry");
    // The index stays 2 because sorting moves rows and not items; that Cherry is in row 3 before
    // and after the sort is a matter of these names.
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    // A row chosen in the sorted grid is the item in that row.
    clickAt(&g, cellCenter(g, 0, 1));
    EXPECT_FALSE(w.open());
    // Row 1 now holds Apple, which is item 1. Working the index out from the row would give 0,
    // which is Mango.
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
    // Typing finds the item's row wherever the sort put it.
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    // Mango is item 0 but stands in the last row after the sort, so the search has to go from the
    // item found to its row, not by a fixed shift.
    typeChars("m");
    EXPECT_EQ(s(g.Cells(0, g.Row())), "Mango");
    w.edit->HideDropDown(true);
}

// Grid mode: the program's rows carry no items, so the chosen row is followed through the sort; the
// highlighted row, ItemIndex and the text all name the chosen row, and Enter takes it.
TEST(GridDropDownPopup, InGridModeAHeaderSortKeepsTheChosenRowWithItsIndexAndText)
{
    struct Case {
        int index;         // the value before the opening
        const char* text;  // its row's text
        int sortedRow;     // the grid row that holds it after the sort
    };
    // Rows West, North, South sort to North, South, West.
    const Case cases[] = {{0, "West", 3}, {1, "North", 1}, {2, "South", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KindWindow<TAdvGridDropDown> w;
        w.edit->SetUseItems(false);
        w.edit->SetSorting(TCustomAdvGridDropDown::gsSingleColumn);
        TAdvColGrid& g = *w.edit->GetDropDownGrid();
        g.SetColCount(2);
        g.SetRowCount(4);
        const QStringList names = {"West", "North", "South"};
        for (int i = 0; i < 3; ++i) {
            g.SetCells(0, i + 1, names[i]);
            g.SetCells(1, i + 1, QString::number(i));
        }
        w.edit->SetItemIndex(c.index);
        ASSERT_EQ(s(w.edit->Text()), c.text);
        clickOn(w.edit->Button());
        ASSERT_TRUE(w.open());
        clickAt(&g, cellCenter(g, 0, 0));
        ASSERT_TRUE(w.open());
        ASSERT_EQ(shownRows(g), (QStringList{"North", "South", "West"}));
        EXPECT_EQ(g.Row(), c.sortedRow);
        EXPECT_EQ(s(g.Cells(0, g.Row())), c.text);
        // In grid mode the index means the row's place, so it changes with the sort: West starts
        // as index 0 and ends in row 3, index 2. With items the index would have stayed.
        EXPECT_EQ(w.edit->ItemIndex(), c.sortedRow - 1);
        EXPECT_EQ(s(w.edit->Text()), c.text);
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->ItemIndex(), c.sortedRow - 1);
        EXPECT_EQ(s(w.edit->Text()), c.text);
        // Reopened, moved and cancelled: the row of the opening comes back, by its place after the sort.
        clickOn(w.edit->Button());
        ASSERT_TRUE(w.open());
        EXPECT_EQ(g.Row(), c.sortedRow);
        // North stands in the first data row and can only move down; the other two have a row
        // above them.
        typeKey(c.sortedRow == 1 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(g.Row(), c.sortedRow);
        // This sorts again while the selection is away from the row of the opening, so Escape
        // cannot rely on a row number remembered from before.
        clickAt(&g, cellCenter(g, 0, 0));
        ASSERT_TRUE(w.open());
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(s(w.edit->Text()), c.text);
        // Index and text have to name the same row after the cancel. The text is looked up through
        // the index, since the second sort may have moved the row.
        EXPECT_EQ(s(g.Cells(0, w.edit->ItemIndex() + 1)), c.text);
    }
}

// Two clicks on one header show the direction turning round, and after each click Cherry must
// still be the selected row, wherever it went.
TEST(GridDropDownPopup, HeaderClicksSortByTheSortingSettingAndKeepTheChosenItem)
{
    struct Case {
        const char* name;
        TGridSorting sorting;
        int column;               // the header clicked
        QStringList afterFirst;   // the rows after one click
        QStringList afterSecond;  // and after a second click on the same header
    };
    const QStringList unsorted = {"Mango", "Apple", "Cherry", "Banana"};
    const QStringList up = {"Apple", "Banana", "Cherry", "Mango"};
    const QStringList down = {"Mango", "Cherry", "Banana", "Apple"};
    const Case cases[] = {
        {"no sorting: the header only", TCustomAdvGridDropDown::gsNone, 0, unsorted, unsorted},
        {"one column, up then down", TCustomAdvGridDropDown::gsSingleColumn, 0, up, down},
        {"several columns, up then down", TCustomAdvGridDropDown::gsMultiColumn, 0, up, down},
        // Codes C0..C3 follow the item order, so the code column sorts back to it.
        {"by the second column", TCustomAdvGridDropDown::gsSingleColumn, 1, unsorted,
         {"Banana", "Cherry", "Apple", "Mango"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDropDown w;
        w.edit->SetSorting(c.sorting);
        TAdvColGrid& g = w.openWith(unsorted, 2);  // Cherry
        clickAt(&g, cellCenter(g, c.column, 0));
        ASSERT_TRUE(w.open());
        EXPECT_EQ(shownRows(g), c.afterFirst);
        EXPECT_EQ(s(g.Cells(0, g.Row())), "Cherry");
        EXPECT_EQ(w.edit->ItemIndex(), 2);
        clickAt(&g, cellCenter(g, c.column, 0));
        ASSERT_TRUE(w.open());
        // For the code column the second click orders C3 down to C0, which is the item order
        // backwards: Banana, Cherry, Apple, Mango.
        EXPECT_EQ(shownRows(g), c.afterSecond);
        EXPECT_EQ(s(g.Cells(0, g.Row())), "Cherry");
        EXPECT_EQ(s(w.edit->Text()), "Cherry");
        w.edit->HideDropDown(true);
    }
}

// Opening fills the grid from the items again, which would undo the sort. The sort has to be
// applied after the filling, and the row to select must be looked for after that, or it would
// point at another item.
TEST(GridDropDownPopup, ASortedGridOpensSortedAgainAtTheChosenItem)
{
    OpenDropDown w;
    w.edit->SetSorting(TCustomAdvGridDropDown::gsSingleColumn);
    TAdvColGrid& g = w.openWith({"Mango", "Apple", "Cherry", "Banana", "Kiwi"}, 0);  // Mango
    clickAt(&g, cellCenter(g, 0, 0));
    ASSERT_TRUE(w.open());
    // Banana, two rows under Apple in the sorted grid (item 3).
    clickAt(&g, cellCenter(g, 0, 2));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 3);
    // The items fill the grid in their own order at the opening; the sort is applied again over them.
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(shownRows(g), (QStringList{"Apple", "Banana", "Cherry", "Kiwi", "Mango"}));
    EXPECT_EQ(s(g.Cells(0, g.Row())), "Banana");
    // The sorted grid goes from Banana in row 2 to Cherry in row 3, while the item index goes from
    // 3 to 2: moving down the rows says nothing about the direction in the items.
    typeKey(Qt::Key_Down);
    EXPECT_EQ(s(w.edit->Text()), "Cherry");
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    typeKey(Qt::Key_Escape);
    // Item 3 again: Escape goes by the item chosen at the opening and not by a row number.
    EXPECT_EQ(w.edit->ItemIndex(), 3);
    // Enter at once keeps the item.
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 3);
    EXPECT_EQ(s(w.edit->Text()), "Banana");
}

// With UseItems off the grid's own rows are the list, and the choice is by place: row 3 gives
// index 2.
TEST(GridDropDownPopup, GridModeShowsTheProgramsRowsAndChoosesByRow)
{
    KindWindow<TAdvGridDropDown> w;
    w.edit->SetUseItems(false);
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    g.SetColCount(2);
    g.SetRowCount(4);
    const QStringList names = {"North", "South", "West"};
    for (int i = 0; i < 3; ++i) {
        g.SetCells(0, i + 1, names[i]);
        g.SetCells(1, i + 1, QString::number(i));
    }
    // No index is set here, only a text. Opening looks the text up, and "so" is a prefix of South
    // when case is ignored, so the grid starts on row 2.
    w.edit->SetText("so");
    clickOn(w.edit->Button());
    ASSERT_TRUE(w.open());
    EXPECT_EQ(g.Row(), 2);
    ASSERT_EQ(w.edit->Columns().Count(), 2);  // columns added for the grid's, at the columns' own width
    EXPECT_EQ(w.edit->Columns().GetItem(0)->Width(), 80);
    EXPECT_EQ(w.edit->Columns().GetItem(1)->Width(), 80);
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->Text()), "West");
}

// ---- Styles and looks --------------------------------------------------------------------------------------

// ---- Events of the pop-up's grid ---------------------------------------------------------------------------

void moveMouse(QWidget& w, QPoint p)
{
    // Built without any button held, so that the grid takes it as plain movement and not as
    // dragging. It is sent straight to the widget and leaves the real mouse pointer where it is.
    QMouseEvent move(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QApplication::processEvents();
}

// The grid's cell-property and cell-text events take the program's handlers with their arguments (the font,
// the colours and the text passed back), but the grid paints with its own look and texts and raises neither.
TEST(GridDropDownEvents, TheGridKeepsCellPropAndCellTextHandlersAndRaisesNeither)
{
    OpenDropDown w;
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    int props = 0, texts = 0;
    TObject* sender = nullptr;
    // The handler writes values made from its arguments, so column 2 and row 3 come back as the
    // colours 2 and 3. Swapped arguments or a copy instead of a reference would show in the checks
    // below.
    g.OnGetCellProp = [&](TObject* Sender, int Column, int Row, TFont& Font, TColor& AColor, TColor& AColorTo) {
        ++props;
        sender = Sender;
        Font.SetColor(TColor(Column));
        AColor = TColor(Row);
        AColorTo = clRed;
    };
    g.OnGetCellText = [&](TObject*, int Column, int Row, QString& Text) {
        ++texts;
        Text = QStringLiteral("%1,%2").arg(Column).arg(Row);
    };
    TFont font;
    TColor color = clNone, colorTo = clNone;
    g.OnGetCellProp(&g, 2, 3, font, color, colorTo);
    EXPECT_EQ(sender, &g);
    EXPECT_EQ(font.Color(), TColor(2));
    EXPECT_EQ(color, TColor(3));
    EXPECT_EQ(colorTo, clRed);
    QString text = "x";
    g.OnGetCellText(&g, 1, 4, text);
    EXPECT_EQ(s(text), "1,4");
    // The two direct calls above have been counted, so the counters go back to 0 before the real
    // painting and mouse movement, which must add nothing.
    props = texts = 0;
    w.openWith({"Apple", "Banana"}, 1);
    g.grab();
    QTest::mouseMove(&g, cellCenter(g, 0, 1));
    // The cell still reads as its item. Had the text handler been asked, it would have answered
    // "0,2".
    EXPECT_EQ(s(g.Cells(0, 2)), "Banana");
    EXPECT_EQ(props, 0);
    EXPECT_EQ(texts, 0);
    w.edit->HideDropDown(true);
}

// Besides passing the moves on, the grid renews its balloon window once after each opening, at the
// first move. Later moves until the next opening keep the same window.
TEST(GridDropDownEvents, MouseMovesOverTheGridAreRaisedAndTheFirstMakesTheBalloonAnew)
{
    OpenDropDown w;
    std::vector<QPoint> moves;
    TObject* sender = nullptr;
    w.edit->OnGridMouseMove = [&](TObject* S, TShiftState, int X, int Y) {
        sender = S;
        moves.emplace_back(X, Y);
    };
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    g.Balloon().SetEnable(true);
    // A QPointer becomes null when its widget is deleted, so it proves that the old window is
    // gone. Comparing plain addresses could mislead, as a new window may get the old one's memory.
    const QPointer<QWidget> before = g.BalloonWindow();
    ASSERT_FALSE(before.isNull());
    moveMouse(g, cellCenter(g, 0, 2));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], cellCenter(g, 0, 2));
    EXPECT_EQ(sender, &g);
    EXPECT_TRUE(before.isNull()) << "the first move after opening made the balloon window anew";
    const QPointer<QWidget> remade = g.BalloonWindow();
    ASSERT_FALSE(remade.isNull());
    EXPECT_TRUE(g.Balloon().Enable());
    moveMouse(g, cellCenter(g, 1, 3));
    EXPECT_EQ(moves.size(), 2u);
    EXPECT_EQ(g.BalloonWindow(), remade.data()) << "later moves keep it";
    EXPECT_EQ(s(w.edit->Text()), "Apple") << "a move chooses nothing";
    // The next opening makes it anew at the first move again.
    w.edit->HideDropDown(true);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    moveMouse(g, cellCenter(g, 0, 1));
    EXPECT_EQ(moves.size(), 3u);
    // Closing and opening again starts the cycle anew: the first move after it deletes the window
    // that the later moves had kept.
    EXPECT_TRUE(remade.isNull());
    w.edit->HideDropDown(true);
}

TEST(GridDropDownEvents, AMoveWithBalloonsOffLeavesThemOff)
{
    OpenDropDown w;
    int moves = 0;
    TAdvColGrid& g = w.openWith({"Apple", "Banana"}, 0);
    ASSERT_FALSE(g.Balloon().Enable());
    // No handler is assigned yet, so this first move also covers a move with nobody to tell. It
    // may not switch the balloons on as a side effect of renewing them.
    moveMouse(g, cellCenter(g, 0, 1));
    EXPECT_FALSE(g.Balloon().Enable());
    EXPECT_EQ(g.BalloonWindow(), nullptr);
    w.edit->OnGridMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    moveMouse(g, cellCenter(g, 0, 2));
    EXPECT_EQ(moves, 1) << "a handler assigned while open is called";
    w.edit->HideDropDown(true);
}

// Follows a click inside the cell editor out to the drop-down's event and the changed text back
// into the editor, with the block on the pop-up set just for the time the handler runs.
TEST(GridDropDownEvents, TheEllipsisButtonOfAnEditedCellRaisesItsEventWithThePopupKeptOpen)
{
    OpenDropDown w;
    w.edit->SetGridEditable(true);
    w.edit->SetRowSelect(false);  // cells, not rows, take the editor
    w.edit->OnGridGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edEditBtn; };
    int clicks = 0;
    // Value refers to the editor's text, so what is appended here comes back: "Banana" turns into
    // "Banana!" in the editor.
    w.edit->OnGridEllipsClick = [&](TObject* S, int ACol, int ARow, QString& Value) {
        ++clicks;
        EXPECT_EQ(S, w.edit->GetDropDownGrid());
        EXPECT_EQ(QPoint(ACol, ARow), QPoint(0, 2));
        // ASSERT inside the lambda leaves only the lambda. It keeps the next line from using a
        // null form, and the test itself goes on.
        ASSERT_NE(w.edit->ExistingDropDownForm(), nullptr);
        EXPECT_TRUE(w.edit->ExistingDropDownForm()->BlockActivate()) << "the pop-up stays while the handler runs";
        Value += "!";
    };
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 1);
    ASSERT_EQ(g.Row(), 2);
    typeKey(Qt::Key_F2);
    ASSERT_TRUE(g.EditMode());
    QTest::mouseClick(g.EditBtn()->Button()->Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s(g.EditBtn()->Text()), "Banana!");
    EXPECT_TRUE(w.open());
    EXPECT_FALSE(w.edit->ExistingDropDownForm()->BlockActivate()) << "and goes back after it";
    w.edit->HideDropDown(true);
}

TEST(GridDropDownEvents, TheSpinButtonsOfAnEditedCellRaiseTheirEvent)
{
    OpenDropDown w;
    w.edit->SetGridEditable(true);
    w.edit->SetRowSelect(false);
    w.edit->OnGridGetEditorType = [](TObject*, int, int, TEditorType& E) { E = edSpinEdit; };
    std::vector<std::pair<int, bool>> steps;
    w.edit->OnGridSpinClick = [&](TObject*, int ACol, int ARow, int Value, bool Up) {
        EXPECT_EQ(QPoint(ACol, ARow), QPoint(1, 1));
        steps.emplace_back(Value, Up);
    };
    TAdvColGrid& g = w.openWith({"Apple", "Banana"}, 0);
    // Column 1 holds the code "C0", which is no number, so the cell gets a 7 for the spin edit to
    // count from.
    g.SetCol(1);
    g.SetCells(1, 1, "7");
    typeKey(Qt::Key_F2);
    ASSERT_TRUE(g.EditMode());
    QTest::mouseClick(g.SpinEdit()->Button()->UpButton(), Qt::LeftButton);
    QTest::mouseClick(g.SpinEdit()->Button()->DownButton(), Qt::LeftButton);
    QTest::mouseClick(g.SpinEdit()->Button()->DownButton(), Qt::LeftButton);
    // The handler receives the value after the step: 7 goes up to 8, then down to 7 and to 6. The
    // flag tells the direction, so 7 with false is a step down and not the start value.
    EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{{8, true}, {7, false}, {6, false}}));
    w.edit->HideDropDown(true);
}

// A sort style that leaves the comparing to the program uses one of two events: the custom one
// gets the two texts, the raw one gets the two row numbers and reads the cells itself. Both are
// made to give the same order.
TEST(GridDropDownEvents, AHeaderClickSortsThroughTheCompareEventsOfTheColumnsSortStyle)
{
    for (TSortStyle style : {ssCustom, ssRaw}) {
        OpenDropDown w;
        w.edit->SetSorting(TCustomAdvGridDropDown::gsSingleColumn);
        // The style comes from this handler when the grid asks for the column's format, so the
        // columns need no setting of their own.
        w.edit->OnGridGetFormat = [&](TObject*, int, TSortStyle& AStyle, QString&, QString&) { AStyle = style; };
        int custom = 0, raw = 0;
        // Both order by length, longest first.
        w.edit->OnGridCustomCompare = [&](TObject*, const QString& a, const QString& b, int& Res) {
            ++custom;
            // A negative result puts a first: 8 letters against 3 gives 3 - 8 = -5, the longer one
            // first. Qt's sizes are signed, so the difference cannot wrap round.
            Res = int(b.size() - a.size());
        };
        // The raw handler is assigned before the grid reference exists, so it captures this
        // pointer, which is filled in after the opening and before the click that sorts.
        TAdvColGrid* grid = nullptr;
        w.edit->OnGridRawCompare = [&](TObject* S, int ACol, int R1, int R2, int& Res) {
            ++raw;
            EXPECT_EQ(S, grid);
            Res = int(grid->Cells(ACol, R2).size() - grid->Cells(ACol, R1).size());
        };
        TAdvColGrid& g = w.openWith({"Fig", "Banana", "Kiwi", "Apricots"}, 0);
        grid = &g;
        clickAt(&g, cellCenter(g, 0, 0));
        ASSERT_TRUE(w.open());
        // The lengths 8, 6, 4 and 3 are all different, so there is one right order. By the
        // alphabet Fig would come before Kiwi, so the order shows that the handlers decided.
        EXPECT_EQ(shownRows(g), (QStringList{"Apricots", "Banana", "Kiwi", "Fig"})) << int(style);
        EXPECT_GT(style == ssCustom ? custom : raw, 0) << int(style);
        // Each style must use its own event and leave the other alone, hence the count of 0.
        EXPECT_EQ(style == ssCustom ? raw : custom, 0) << int(style);
        EXPECT_EQ(s(g.Cells(0, g.Row())), "Fig") << "the chosen item stays selected";
        w.edit->HideDropDown(true);
    }
}

// Whether an argument reached the handler unchanged: the caller's own variable for one passed by reference to
// be written back, an equal value for the rest.
template <class P, class T>
bool sameArgument(const std::remove_reference_t<P>& Received, const T& Passed)
{
    // An int& or QString& parameter is compared by address, so a copy made on the way would be
    // noticed; an int or const QString& is compared by value. The branch not taken is not compiled
    // for that type.
    if constexpr (std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>)
        return &Received == &Passed;
    else
        return Received == Passed;
}

// Raises the grid's event with Args and checks that the drop-down's event ran once, with Sender and the same
// arguments.
template <class... P, class... A>
testing::AssertionResult raisedAlike(std::function<void(TObject*, P...)>& GridEvent,
                                     std::function<void(TObject*, P...)>& DropDownEvent, TObject* Grid,
                                     TObject* Sender, A&... Args)
{
    // Checked first, because calling an empty std::function throws, and the failure would then not
    // say which event was unbound.
    if (!GridEvent) return testing::AssertionFailure() << "the grid's event is not bound";
    int calls = 0;
    bool sameSender = false, sameArgs = false;
    // Takes the place of any handler the drop-down's event had. The results are kept in locals and
    // judged after the call, since the handler itself returns nothing.
    DropDownEvent = [&](TObject* S, P... a) {
        ++calls;
        sameSender = S == Sender;
        // The parameter types, received values and passed arguments are unfolded side by side. An
        // event with nothing but a Sender has an empty list, for which the fold gives true.
        sameArgs = (sameArgument<P>(a, Args) && ...);
    };
    GridEvent(Grid, Args...);
    // The handler refers to locals of this function, so it must not stay assigned once the
    // function returns: a later event would use variables that no longer exist.
    DropDownEvent = nullptr;
    if (calls != 1) return testing::AssertionFailure() << "raised " << calls << " times";
    if (!sameSender) return testing::AssertionFailure() << "another Sender";
    if (!sameArgs) return testing::AssertionFailure() << "other arguments";
    return testing::AssertionSuccess();
}

TEST(GridDropDownEvents, EveryBoundGridEventRaisesTheDropDownsEventWithItsArguments)
{
    OpenDropDown w;
    TCustomAdvGridDropDown& d = *w.edit;
    // The drawing events are bound only when they have a handler at the opening.
    d.OnGridCustomCellDraw = [](auto&&...) {};
    // An empty handler is enough to have the event bound. The helper puts its own in place later,
    // which works because the forwarding looks up the drop-down's handler when it is raised.
    d.OnGridCustomCellBkgDraw = [](auto&&...) {};
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    TObject* grid = &g;
    // Row and column differ, as do n and m, so a forwarder that swapped two integer arguments
    // would be caught by the comparison.
    int row = 2, col = 1, n = 7, m = 9, res = 0;
    bool flag = true;
    QString text = "app://x", text2 = "title", text3 = "suffix";
    TAlignment ha = taCenter;
    TVAlignment va = vtaBottom;
    TGridDrawState state;
    state.Include(gdSelected);
    TBrush brush;
    TFont font;
    TColor c1 = 1, c2 = 2, c3 = 3, c4 = 4;
    TCellGradientDirection gd = GradientHorizontal;
    TEditorType editor = edSpinEdit;
    // A null pointer will do here and for the canvas below, since the arguments are only compared
    // and not used.
    TEditLink* link = nullptr;
    TSortStyle style = ssNumeric;
    TMouseButton button = mbRight;
    TShiftState shift = Qt::ShiftModifier;
    TCanvas* canvas = nullptr;
    TRect rect{3, 4, 50, 20};
    // Sender = the grid unless noted.
    const auto alike = [&](auto& GridEvent, auto& DropDownEvent, auto&... Args) {
        // Names the grid both as the argument raised with and as the Sender expected. Events that
        // show the drop-down as Sender have to call raisedAlike themselves, as TopLeftChanged
        // does.
        return raisedAlike(GridEvent, DropDownEvent, grid, grid, Args...);
    };
    struct Case {
        const char* event;
        std::function<testing::AssertionResult()> raise;
    };
    // The argument order differs between events and is easy to mix up: the anchor, alignment and
    // colour events take the row first, while the button, editor and spin events take the column
    // first.
    const Case cases[] = {
        {"AnchorClick", [&] { return alike(g.OnAnchorClick, d.OnGridAnchorClick, row, col, text, flag); }},
        {"AnchorEnter", [&] { return alike(g.OnAnchorEnter, d.OnGridAnchorEnter, row, col, text); }},
        {"AnchorExit", [&] { return alike(g.OnAnchorExit, d.OnGridAnchorExit, row, col, text); }},
        {"AnchorHint", [&] { return alike(g.OnAnchorHint, d.OnGridAnchorHint, row, col, text); }},
        {"ButtonClick", [&] { return alike(g.OnButtonClick, d.OnGridButtonClick, col, row); }},
        {"CanSort", [&] { return alike(g.OnCanSort, d.OnGridCanSort, col, flag); }},
        {"ClickSort", [&] { return alike(g.OnClickSort, d.OnGridClickSort, col); }},
        {"CustomCompare", [&] { return alike(g.OnCustomCompare, d.OnGridCustomCompare, text, text2, res); }},
        {"RawCompare", [&] { return alike(g.OnRawCompare, d.OnGridRawCompare, col, row, n, res); }},
        {"ColumnSize", [&] { return alike(g.OnColumnSize, d.OnGridColumnSize, col, flag); }},
        {"ColumnSizing", [&] { return alike(g.OnColumnSizing, d.OnGridColumnSizing, col, n); }},
        {"EndColumnSize", [&] { return alike(g.OnEndColumnSize, d.OnGridEndColumnSize, col); }},
        {"RowSize", [&] { return alike(g.OnRowSize, d.OnGridRowSize, row, flag); }},
        {"RowSizing", [&] { return alike(g.OnRowSizing, d.OnGridRowSizing, row, n); }},
        {"EndRowSize", [&] { return alike(g.OnEndRowSize, d.OnGridEndRowSize, row); }},
        {"RowMove", [&] { return alike(g.OnRowMove, d.OnGridRowMove, row, flag); }},
        {"RowMoving", [&] { return alike(g.OnRowMoving, d.OnGridRowMoving, row, flag); }},
        {"RowMoved", [&] { return alike(g.OnRowMoved, d.OnGridRowMoved, n, m); }},
        {"ColumnMove", [&] { return alike(g.OnColumnMove, d.OnGridColumnMove, col, flag); }},
        {"ColumnMoving", [&] { return alike(g.OnColumnMoving, d.OnGridColumnMoving, col, flag); }},
        {"ColumnMoved", [&] { return alike(g.OnColumnMoved, d.OnGridColumnMoved, n, m); }},
        {"CustomCellDraw",
         [&] { return alike(g.OnCustomCellDraw, d.OnGridCustomCellDraw, canvas, col, row, state, rect, flag); }},
        {"CustomCellBkgDraw",
         [&] { return alike(g.OnCustomCellBkgDraw, d.OnGridCustomCellBkgDraw, canvas, col, row, state, rect, flag); }},
        {"CellBalloon", [&] { return alike(g.OnCellBalloon, d.OnGridCellBalloon, col, row, text2, text, n); }},
        {"GetAlignment", [&] { return alike(g.OnGetAlignment, d.OnGridGetAlignment, row, col, ha, va); }},
        {"GetCellColor",
         [&] {
             // The helper takes its arguments by reference and so needs named variables; the
             // address of brush or font cannot be passed directly.
             TBrush* b = &brush;
             TFont* f = &font;
             return alike(g.OnGetCellColor, d.OnGridGetCellColor, row, col, state, b, f);
         }},
        {"GetCellGradient",
         [&] { return alike(g.OnGetCellGradient, d.OnGridGetCellGradient, row, col, c1, c2, c3, c4, gd); }},
        {"GetFloatFormat", [&] { return alike(g.OnGetFloatFormat, d.OnGridGetFloatFormat, col, row, flag, text); }},
        {"GetEditorType", [&] { return alike(g.OnGetEditorType, d.OnGridGetEditorType, col, row, editor); }},
        {"GetEditorProp", [&] { return alike(g.OnGetEditorProp, d.OnGridGetEditorProp, col, row, link); }},
        {"CanEditCell", [&] { return alike(g.OnCanEditCell, d.OnGridCanEditCell, row, col, flag); }},
        {"EllipsClick", [&] { return alike(g.OnEllipsClick, d.OnGridEllipsClick, col, row, text); }},
        {"GetDisplText", [&] { return alike(g.OnGetDisplText, d.OnGridGetDiplText, col, row, text); }},
        {"GetFormat", [&] { return alike(g.OnGetFormat, d.OnGridGetFormat, col, style, text2, text3); }},
        {"GridHint", [&] { return alike(g.OnGridHint, d.OnGridHint, row, col, text); }},
        {"MouseMove", [&] { return alike(g.OnMouseMove, d.OnGridMouseMove, shift, n, m); }},
        {"MouseDown", [&] { return alike(g.OnMouseDown, d.OnGridMouseDown, button, shift, n, m); }},
        {"MouseUp", [&] { return alike(g.OnMouseUp, d.OnGridMouseUp, button, shift, n, m); }},
        {"RightClickCell", [&] { return alike(g.OnRightClickCell, d.OnGridRightClickCell, row, col); }},
        {"ScrollHint", [&] { return alike(g.OnScrollHint, d.OnGridScrollHint, row, text); }},
        {"TopLeftChanged", [&] { return raisedAlike(g.OnTopLeftChanged, d.OnGridTopLeftChanged, grid, &d); }},
        {"SearchEditChange",
         [&] { return alike(g.OnSearchEditChange, d.OnGridSearchEditChange, text, flag); }},
        {"SpinClick", [&] { return alike(g.OnSpinClick, d.OnGridSpinClick, col, row, n, flag); }},
        {"AutoAddRow", [&] { return alike(g.OnAutoAddRow, d.OnGridAutoAddRow, row); }},
        {"AutoInsertRow", [&] { return alike(g.OnAutoInsertRow, d.OnGridInsertRow, row); }},
        {"AutoInsertCol", [&] { return alike(g.OnAutoInsertCol, d.OnGridInsertCol, col); }},
        {"AutoDeleteRow", [&] { return alike(g.OnAutoDeleteRow, d.OnGridDeleteRow, row); }},
        {"CanAddRow", [&] { return alike(g.OnCanAddRow, d.OnGridCanAddRow, flag); }},
        {"CanInsertRow", [&] { return alike(g.OnCanInsertRow, d.OnGridCanInsertRow, row, flag); }},
        {"CanDeleteRow", [&] { return alike(g.OnCanDeleteRow, d.OnGridCanDeleteRow, row, flag); }},
        {"CheckBoxClick", [&] { return alike(g.OnCheckBoxClick, d.OnGridCheckBoxClick, col, row, flag); }},
    };
    // The cases run one after another on the same open pop-up, and EXPECT lets the rest run when
    // one event fails, each failure with its event's name.
    for (const Case& c : cases) EXPECT_TRUE(c.raise()) << c.event;

    // The grid's keys come through the pop-up's key steps, with the drop-down as Sender.
    std::vector<std::string> keys;
    d.OnGridKeyDown = [&](TObject* S, int& Key, Qt::KeyboardModifiers) {
        // The key code of a letter is its capital, which fits into a char, so the key down and up
        // read "C" while the typed character reads "c". This would not work for Escape or the
        // arrows, whose codes are far larger.
        keys.push_back(std::string("down ") + char(Key) + (S == &d ? " drop-down" : " other"));
    };
    d.OnGridKeyPress = [&](TObject* S, QChar& Key) {
        keys.push_back("press " + s(QString(Key)) + (S == &d ? " drop-down" : " other"));
    };
    d.OnGridKeyUp = [&](TObject* S, int& Key, Qt::KeyboardModifiers) {
        keys.push_back(std::string("up ") + char(Key) + (S == &d ? " drop-down" : " other"));
    };
    typeChar('c');
    // The order is part of the check: key down, then the character, then key up, each raised once
    // and each with the drop-down as Sender although the key went to the grid.
    EXPECT_EQ(keys, (std::vector<std::string>{"down C drop-down", "press c drop-down", "up C drop-down"}));
    d.HideDropDown(true);
}

// ---- A descendant's own steps --------------------------------------------------------------------------------

// Items of a descendant's own kind.
class TTaggedItem : public TDropDownItem {};
// Overrides the factory that the list asks for each new item, so adding through the base class
// interface still gives items of the descendant's kind.
class TTaggedItems : public TDropDownItems {
public:
    using TDropDownItems::TDropDownItems;
    std::unique_ptr<TDropDownItem> GetItemClass() const override { return std::make_unique<TTaggedItem>(); }
};

// A descendant that makes its own items and overrides a few forwarders: each override notes what it sees,
// then calls the base (unless told not to) and notes what it sees after.
class TTracingGridDropDown : public TAdvGridDropDown {
public:
    using TAdvGridDropDown::TAdvGridDropDown;
    // Counts the calls of CreateItems below; the test expects a single one for the life of the
    // drop-down.
    int itemsMade = 0;
    QObject* itemsOwner = nullptr;
    // Set to false to leave out the base call, which shows what the base step contributes: without
    // it the drop-down's event is not raised.
    bool callBase = true;
    std::vector<std::string> trace;
    QStringList formats;  // the float format before and after each base call
    // There is no form before the first opening, so a missing one counts as not blocked.
    bool blocked() const { return ExistingDropDownForm() && ExistingDropDownForm()->BlockActivate(); }
    // Tells the two senders apart by address, because the forwarders differ in whether they pass
    // on the grid or the drop-down.
    std::string from(TObject* Sender) const
    {
        return Sender == this ? "drop-down" : Sender == GetDropDownGrid() ? "grid" : "other";
    }

protected:
    // A virtual call made in the base constructor would not reach this override. The items
    // therefore have to be made after construction, on first use, for the descendant's kind to
    // take effect.
    std::unique_ptr<TDropDownItems> CreateItems(QObject* AOwner) override
    {
        ++itemsMade;
        itemsOwner = AOwner;
        return std::make_unique<TTaggedItems>(AOwner);
    }
    void DoGridAnchorClick(TObject* Sender, int ARow, int ACol, const QString& Anchor, bool& AutoHandle) override
    {
        // The block is noted before and after the base call, and the event handler notes it in
        // between, so the trace shows exactly how long it lasts.
        trace.push_back("override " + s(Anchor) +
                        s(QString(" at %1,%2 blocked %3").arg(ACol).arg(ARow).arg(blocked())));
        if (callBase) TAdvGridDropDown::DoGridAnchorClick(Sender, ARow, ACol, Anchor, AutoHandle);
        trace.push_back(QString("after blocked %1 auto %2").arg(blocked()).arg(AutoHandle).toStdString());
    }
    void DoGridGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat, QString& FloatFormat) override
    {
        // Adds two entries per call, the format as received and as it is afterwards. Readers of
        // the list rely on these pairs: even places before, odd places after.
        formats << FloatFormat;
        if (callBase) TAdvGridDropDown::DoGridGetFloatFormat(Sender, ACol, ARow, IsFloat, FloatFormat);
        formats << FloatFormat;
    }
    void DoGridTopLeftChanged(TObject* Sender) override
    {
        // Notes the Sender as it arrives, before the base has had a chance to pass another one to
        // the handler.
        trace.push_back("override top-left from " + from(Sender));
        if (callBase) TAdvGridDropDown::DoGridTopLeftChanged(Sender);
    }
    void DoGridKeyDown(TObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override
    {
        trace.push_back(QString("override key %1 from ").arg(Key).toStdString() + from(Sender));
        if (callBase) TAdvGridDropDown::DoGridKeyDown(Sender, Key, Shift);
    }
    void DoGridRowMoved(TObject* Sender, int FromIndex, int ToIndex) override
    {
        trace.push_back(s(QString("override moved %1 to %2 from ").arg(FromIndex).arg(ToIndex)) + from(Sender));
        if (callBase) TAdvGridDropDown::DoGridRowMoved(Sender, FromIndex, ToIndex);
    }
};

using OpenTracing = OpenDropDownOf<TTracingGridDropDown>;

TEST(GridDropDownDescendant, ItsCreateItemsMakesTheItemsOnceWithTheDropDownAsOwner)
{
    OpenTracing w;
    TTracingGridDropDown& d = *w.edit;
    // The const access comes first, before anything is filled, so it too has to make the items
    // with the descendant's override and may not answer with plain ones.
    const TDropDownItems& items = std::as_const(d).Items();
    EXPECT_NE(dynamic_cast<const TTaggedItems*>(&items), nullptr) << "the descendant's items, not the plain ones";
    EXPECT_EQ(d.itemsOwner, &d);
    EXPECT_EQ(items.GetOwner(), &d);
    TAdvColGrid& g = w.openWith({"Apple", "Banana"}, 1);
    EXPECT_NE(dynamic_cast<TTaggedItem*>(d.Items().GetItem(0)), nullptr) << "its items' own item class";
    // The same address after filling and opening: the list seen first is the one used throughout,
    // and a reference held to it stays good.
    EXPECT_EQ(&d.Items(), &items) << "made once";
    EXPECT_EQ(d.itemsMade, 1);
    EXPECT_EQ(shownRows(g), (QStringList{"Apple", "Banana"})) << "the pop-up is filled from them";
    EXPECT_EQ(s(d.Text()), "Banana");
    d.HideDropDown(true);

    // The counterpart: without the override the items are plain, yet the drop-down is their owner
    // all the same.
    TAdvGridDropDown plain;
    EXPECT_EQ(dynamic_cast<const TTaggedItems*>(&std::as_const(plain).Items()), nullptr);
    EXPECT_EQ(plain.Items().GetOwner(), &plain);
}

TEST(GridDropDownDescendant, ItsAnchorClickRunsWithThePopupKeptOpenOnlyInsideTheBaseCall)
{
    OpenTracing w;
    TTracingGridDropDown& d = *w.edit;
    d.GetDropDownGrid()->SetURLShow(true);
    d.OnGridAnchorClick = [&](TObject* S, int ARow, int ACol, const QString& Anchor, bool& AutoHandle) {
        d.trace.push_back("event " + s(Anchor) +
                          s(QString(" at %1,%2 blocked %3 from ").arg(ACol).arg(ARow).arg(d.blocked())) + d.from(S));
        AutoHandle = false;
    };
    TAdvColGrid& g = w.openWith({"Apple", "app://banana", "Cherry"}, 0);
    clickAt(&g, cellCenter(g, 0, 2));
    // The block is 0 when the override starts, 1 while the handler runs and 0 again when the base
    // returns. An override that needs the pop-up kept open has to do its work in the handler,
    // inside the base call.
    EXPECT_EQ(d.trace, (std::vector<std::string>{"override app://banana at 0,2 blocked 0",
                                                  "event app://banana at 0,2 blocked 1 from grid",
                                                  "after blocked 0 auto 0"}));
    // Without the base call the event is not raised.
    d.callBase = false;
    d.trace.clear();
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    clickAt(&g, cellCenter(g, 0, 2));
    // "auto 1" is the value the grid passes in. With no base call nobody sets it to false, and the
    // override sees it unchanged.
    EXPECT_EQ(d.trace, (std::vector<std::string>{"override app://banana at 0,2 blocked 0", "after blocked 0 auto 1"}));
    // Whether this click closed the pop-up is not part of the test, so both outcomes are cleaned
    // up.
    if (w.open()) d.HideDropDown(true);
}

// The format goes through three hands: the override receives the grid's "%.1f", the base empties
// it before raising the event, and what the handler writes, "%.3f", returns through the override
// to the grid.
TEST(GridDropDownDescendant, ItsFloatFormatOverrideGetsTheGridsFormatWhichTheBaseEmptiesForTheHandler)
{
    OpenTracing w;
    TTracingGridDropDown& d = *w.edit;
    d.Columns().Add()->SetHeader("Fruit");
    d.Columns().Add()->SetHeader("Price");
    for (const auto& [name, price] : {std::pair{"Apple", "3.5"}, std::pair{"Banana", "12"}}) {
        TDropDownItem* item = d.Items().Add();
        item->Text().Add(name);
        item->Text().Add(price);
    }
    d.EndUpdate();
    d.GetDropDownGrid()->SetFloatFormat("%.1f");
    QStringList handled;
    d.OnGridGetFloatFormat = [&](TObject*, int, int, bool&, QString& Format) {
        handled << Format;
        Format = "%.3f";
    };
    clickOn(d.Button());
    ASSERT_TRUE(w.open());
    // Opening may already have painted and asked for formats, so both lists are emptied and then
    // filled by the render alone.
    d.formats.clear();
    handled.clear();
    TAdvColGrid& g = *d.GetDropDownGrid();
    w.render("griddropdown_descendant_floatformat");
    ASSERT_FALSE(d.formats.isEmpty()) << "painting the prices reaches the override";
    // Steps through the pairs the override recorded: the first of each is what came in, the second
    // what the base left.
    for (int i = 0; i + 1 < d.formats.size(); i += 2) {
        EXPECT_EQ(s(d.formats[i]), "%.1f") << "the override gets the grid's format";
        EXPECT_EQ(s(d.formats[i + 1]), "%.3f") << "and after the base the handler's";
    }
    EXPECT_EQ(handled.size(), d.formats.size() / 2);
    // An empty and a null QString compare equal, so this counts the calls that got an empty format
    // and requires it to be all of them.
    EXPECT_EQ(handled.count(QString()), handled.size()) << "the handler gets it emptied";
    // "3.5" in the handler's format has three decimals. Read after the counts above, because
    // formatting a cell asks the override again and adds to the lists.
    EXPECT_EQ(s(g.GetFormattedCell(1, 1)), "3.500");
    EXPECT_EQ(s(g.GetFormattedCell(1, 2)), "12.000");
    d.HideDropDown(true);
}

// The two overrides get different senders, which a descendant has to know: the key step is called
// with the drop-down, the top-left step with the grid. The handlers see the drop-down in both
// cases.
TEST(GridDropDownDescendant, ItsKeyAndTopLeftOverridesSeeAPageDownAndTheHandlersGetTheDropDownAsSender)
{
    OpenTracing w;
    TTracingGridDropDown& d = *w.edit;
    d.OnGridKeyDown = [&](TObject* S, int& Key, Qt::KeyboardModifiers) {
        d.trace.push_back(QString("event key %1 from ").arg(Key).toStdString() + d.from(S));
    };
    d.OnGridTopLeftChanged = [&](TObject* S) { d.trace.push_back("event top-left from " + d.from(S)); };
    QStringList names;
    // Forty items are far more than the pop-up shows, so a page down has to scroll and change the
    // top row.
    for (int i = 0; i < 40; ++i) names << QString("Item %1").arg(i, 2, 10, QChar('0'));
    TAdvColGrid& g = w.openWith(names, 0);
    ASSERT_EQ(g.TopRow(), 1);
    d.trace.clear();
    typeKey(Qt::Key_PageDown);
    EXPECT_GT(g.TopRow(), 1);
    const std::string key = std::to_string(int(Qt::Key_PageDown));
    // The key comes first, override before event; the scrolling it causes follows. The base
    // changes the Sender of the top-left event from the grid to the drop-down.
    EXPECT_EQ(d.trace, (std::vector<std::string>{"override key " + key + " from drop-down",
                                                  "event key " + key + " from drop-down",
                                                  "override top-left from grid", "event top-left from drop-down"}));
    d.HideDropDown(true);
}

TEST(GridDropDownDescendant, ItsRowMovedOverrideIsCalledForAMoveAndDecidesWhetherTheEventIsRaised)
{
    OpenTracing w;
    TTracingGridDropDown& d = *w.edit;
    d.OnGridRowMoved = [&](TObject* S, int FromIndex, int ToIndex) {
        d.trace.push_back(QString("event moved %1 to %2 from ").arg(FromIndex).arg(ToIndex).toStdString() + d.from(S));
    };
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    d.trace.clear();
    // Takes Apple from row 1 to row 3, and the two rows between move up by one.
    g.MoveRow(1, 3);
    EXPECT_EQ(shownRows(g), (QStringList{"Banana", "Cherry", "Apple"}));
    d.callBase = false;
    // The way back, now without the base call: the override is still told of the move, but no
    // event line follows it in the trace.
    g.MoveRow(3, 1);
    EXPECT_EQ(d.trace, (std::vector<std::string>{"override moved 1 to 3 from grid", "event moved 1 to 3 from grid",
                                                  "override moved 3 to 1 from grid"}));
    d.HideDropDown(true);
}

TEST(GridDropDownStyles, DefaultsAndTheStyleTable)
{
    TAdvGridDropDown d;
    EXPECT_EQ(d.HeaderColor(), 0xFFFFFFu);
    EXPECT_EQ(d.HeaderColorTo(), 0x808080u);
    EXPECT_EQ(d.LineColor(), 0xF1EDEBu);
    EXPECT_EQ(d.FixedLineColor(), 0xD1BBA4u);
    EXPECT_EQ(d.HeaderFont().Color(), 0x723708u);
    EXPECT_EQ(d.DropDownHeight(), 200);
    EXPECT_EQ(d.GetVersionNr(), 0x06000101);
    EXPECT_NE(d.GetDropDownGrid(), nullptr);
    struct Case {
        TQeltStyle style;
        TColor header, headerTo, lines, font;
    };
    const Case cases[] = {
        {tsOffice2003Blue, 0xD68759, 0x933803, 0x962D00, 0xFFFFFF},
        {tsOffice2003Silver, 0xBDA4A5, 0x957475, 0x947C7C, 0xFFFFFF},  // font colour unchanged
        {tsWindows7, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0},
        {tsWindowsXP, clBtnFace, clBtnFace, 0, 0},
    };
    // One drop-down takes the styles in turn, so the order of the table counts: silver leaves the
    // header font's colour alone, and the white expected for it is what blue set before.
    for (const Case& c : cases) {
        d.SetComponentStyle(c.style);
        EXPECT_EQ(d.HeaderColor(), c.header) << int(c.style);
        EXPECT_EQ(d.HeaderColorTo(), c.headerTo) << int(c.style);
        EXPECT_EQ(d.FixedLineColor(), c.lines) << int(c.style);
        EXPECT_EQ(d.HeaderFont().Color(), c.font) << int(c.style);
    }
    // Read once, after the last style, so it shows what the whole sequence leaves behind and not
    // the default checked at the top.
    EXPECT_EQ(d.LineColor(), 0xC0C0C0u);
    EXPECT_EQ(d.SelectionTextColor(), clHighlightText);
    // With true as second argument the drop-down starts with three columns and without a grid, so
    // code working on such a drop-down has to expect null from GetDropDownGrid.
    TAdvGridDropDown designed(nullptr, true);
    EXPECT_EQ(designed.Columns().Count(), 3);
    EXPECT_EQ(designed.GetDropDownGrid(), nullptr);
}

TEST(GridDropDownStyles, ColumnAlignmentAndColourReachTheGrid)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana"});
    w.edit->Columns().GetItem(1)->SetAlignment(taRightJustify);
    w.edit->Columns().GetItem(1)->SetColor(0x00FFFF);
    int asked = 0;
    // The column's alignment is already in H when the handler is asked, so a program can leave it
    // or overrule it.
    w.edit->OnGridGetAlignment = [&](TObject*, int, int ACol, TAlignment& H, TVAlignment&) {
        if (ACol == 1) EXPECT_EQ(H, taRightJustify);
        ++asked;
    };
    w.edit->ShowDropDown();
    ASSERT_TRUE(w.open());
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    ASSERT_TRUE(g.OnGetAlignment);
    TAlignment h = taLeftJustify;
    TVAlignment v = vtaTop;
    // Raised by hand with a left alignment going in, so the right alignment coming out can only be
    // the column's.
    g.OnGetAlignment(&g, 1, 1, h, v);
    EXPECT_EQ(h, taRightJustify);
    EXPECT_GT(asked, 0);
    TBrush brush;
    // The event is raised with a brush and no font; the drop-down's step has to accept the missing
    // font and still set the colour.
    g.OnGetCellColor(&g, 1, 1, TGridDrawState{}, &brush, nullptr);
    EXPECT_EQ(brush.Color(), 0x00FFFFu);
    w.edit->HideDropDown(true);
}

TEST(GridDropDownStyles, RenderedOpenInTwoStyles)
{
    for (TQeltStyle style : {tsOffice2007Luna, tsWindows7}) {
        KindWindow<TAdvGridDropDown> w;
        w.edit->SetComponentStyle(style);
        fill(*w.edit, fruits);
        w.edit->SetSorting(TCustomAdvGridDropDown::gsSingleColumn);
        w.edit->SetItemIndex(3);
        clickOn(w.edit->Button());
        ASSERT_TRUE(w.open());
        w.render(QString("griddropdown_style%1").arg(int(style)));
        QImage img = w.popup()->grab().toImage();
        // Header row and selected row are painted: not one flat colour.
        TAdvColGrid& g = *w.edit->GetDropDownGrid();
        // Right of the short codes in column 1: background only.
        const auto free = [&](int r) {
            const TRect R = g.CellRect(1, r);
            // The picture is taken of the whole pop-up, so the point is carried over from the
            // grid's coordinates. Four pixels inside the right edge there is no text in the way.
            return g.mapTo(w.popup(), QPoint(R.Right - 4, (R.Top + R.Bottom) / 2));
        };
        // The plain row must not be the selected one, so row 2 stands in if row 1 is selected.
        // Here item 3 is chosen, which makes row 4 the selected row and row 1 the plain one.
        const QPoint header = free(0), selected = free(g.Row()), plain = free(g.Row() == 1 ? 2 : 1);
        EXPECT_NE(img.pixel(header), img.pixel(plain));
        EXPECT_NE(img.pixel(selected), img.pixel(plain));
        w.edit->HideDropDown(true);
    }
}

TEST(GridDropDownStyles, TheHeaderAndLineColoursItIsGivenArePainted)
{
    // Header from HeaderColor (top) to HeaderColorTo (bottom) in HeaderFont; LineColor between the rows,
    // FixedLineColor round the header cells.
    struct Case {
        TQeltStyle style;
        TColor header, headerTo, line, fixedLine, font;
    };
    const Case cases[] = {
        {tsOffice2007Luna, 0x00E0FF, 0x0080FF, 0x00C000, 0xC00000, 0x800080},
        {tsWindows7, 0xF0F0F0, 0x404040, 0x0000FF, 0x00FF00, 0xFF0000},
    };
    const auto distance = [](QRgb p, TColor c) {
        const QColor q = platform::ToQColor(c);
        // The distance is the largest difference among red, green and blue: 0x0080FF against
        // 0x00E0FF differs by 0x60, which is 96, in green alone.
        return std::max({std::abs(qRed(p) - q.red()), std::abs(qGreen(p) - q.green()), std::abs(qBlue(p) - q.blue())});
    };
    // Up to 24 steps in a channel still count as the same colour, since gradients and smoothed
    // text seldom hit a colour exactly.
    const auto near = [&](QRgb p, TColor c) { return distance(p, c) <= 24; };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        KindWindow<TAdvGridDropDown> w;
        w.edit->SetComponentStyle(c.style);
        fill(*w.edit, fruits);
        w.edit->SetHeaderColor(c.header);
        w.edit->SetHeaderColorTo(c.headerTo);
        w.edit->SetLineColor(c.line);
        w.edit->SetFixedLineColor(c.fixedLine);
        // A copy is changed and then set back as a whole, so the new colour and style go through
        // the drop-down's setter.
        TFont f = w.edit->HeaderFont();
        f.SetColor(c.font);
        TFontStyles bold;
        // Bold strokes are wide enough to have pixels of nearly the full colour; thin smoothed
        // ones could be blended with the background throughout.
        bold.Include(fsBold);
        f.SetStyle(bold);
        w.edit->SetHeaderFont(f);
        w.edit->SetItemIndex(4);
        clickOn(w.edit->Button());
        ASSERT_TRUE(w.open());
        w.render(QString("griddropdown_colours%1").arg(int(c.style)));
        TAdvColGrid& g = *w.edit->GetDropDownGrid();
        const QImage img = g.grab().toImage();
        const TRect H = g.CellRect(1, 0);
        const int x = H.Right - 6;  // right of the header text
        // (A style may frame the grid: its first pixel row is the frame's.)
        EXPECT_TRUE(near(img.pixel(x, H.Top + 3), c.header)) << std::hex << img.pixel(x, H.Top + 3);
        const QRgb low = img.pixel(x, H.Bottom - 3);
        // Three pixels above the bottom the gradient has not quite reached its end colour, so the
        // test asks which of the two is nearer and not for a match.
        EXPECT_LT(distance(low, c.headerTo), distance(low, c.header)) << "down to HeaderColorTo " << std::hex << low;
        // The header text in the header font's colour.
        bool text = false;
        // One pixel close to the font's colour is enough, and both loops stop there. The whole
        // header cell is searched because the place of the letters depends on the font.
        for (int y = H.Top; y < H.Bottom && !text; ++y)
            for (int xx = g.CellRect(0, 0).Left; xx < g.CellRect(0, 0).Right && !text; ++xx)
                text = near(img.pixel(xx, y), c.font);
        EXPECT_TRUE(text) << "header text in the header font's colour";
        // The line under a data row that is not the selected one, and the header's line.
        const auto lineIn = [&](int top, int bottom, TColor colour) {
            // The range is cut to the picture, as QImage has no pixel outside it. Unlike the
            // header, a line has to match its colour exactly, being drawn without a gradient.
            for (int y = std::max(0, top); y < bottom && y < img.height(); ++y)
                if (img.pixel(x, y) == platform::ToQColor(colour).rgb()) return true;
            return false;
        };
        // The first shown row, or the one after it when the first is selected, because the
        // selection may paint over the line under its row.
        const int plainRow = g.TopRow() == g.Row() ? g.TopRow() + 1 : g.TopRow();
        const TRect R1 = g.CellRect(1, plainRow);
        // An empty rectangle would mean that the row is not in view, and the line checks below
        // would look at the wrong place.
        ASSERT_FALSE(R1.IsEmpty());
        EXPECT_TRUE(lineIn(R1.Bottom - 3, R1.Bottom + 3, c.line)) << "line colour between the rows";
        EXPECT_TRUE(lineIn(H.Bottom - 3, H.Bottom + 3, c.fixedLine)) << "fixed line colour under the header";
        w.edit->HideDropDown(true);
    }
}

// ---- The image lists going away ----------------------------------------------------------------------------

TEST(GridDropDownImages, ALostImageListIsClearedFromTheDropDownAndItsGrid)
{
    // The four cases cross two things: which of the two image lists goes away, and whether the
    // pop-up had been opened with it before.
    struct Case {
        bool gridImages;  // else Images
        bool openFirst;
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.gridImages ? "GridImages" : "Images") + (c.openFirst ? ", open" : ", closed"));
        KindWindow<TAdvGridDropDown> w;
        fill(*w.edit, fruits);
        // An auto-sized image column measures with Images at every opening.
        TDropDownColumn* col = w.edit->Columns().GetItem(1);
        col->SetAutoSize(true);
        col->SetColumnType(ctImage);
        w.edit->Items().GetItem(0)->SetImageIndex(0);
        // Held by a unique_ptr so that the test decides when it is destroyed, while the drop-down
        // and its grid still refer to it.
        auto images = std::make_unique<TImageList>(16, 16);
        TBitmap b;
        b.SetSize(16, 16);
        images->Add(b);
        if (c.gridImages) w.edit->SetGridImages(images.get());
        else w.edit->SetImages(images.get());
        TAdvColGrid& g = *w.edit->GetDropDownGrid();
        if (c.openFirst) {
            clickOn(w.edit->Button());
            ASSERT_TRUE(w.open());
            // The two lists arrive in different ways: Images is the same pointer in the grid,
            // while the grid's GridImages is looked at by its contents, here the one picture
            // added.
            if (c.gridImages) EXPECT_EQ(g.GridImages().Count(), 1);
            else EXPECT_EQ(g.Images(), images.get());
        }
        // The owner destroys the list without telling the drop-down first. From here on the
        // pointers have to read null, or the next opening would use a list that is gone.
        images.reset();
        EXPECT_EQ(w.edit->GridImages(), nullptr);
        EXPECT_EQ(w.edit->Images(), nullptr);
        EXPECT_EQ(g.Images(), nullptr);
        EXPECT_EQ(g.GridImages().Count(), 0);
        // Opening again measures the auto-sized image column once more, now with no list, and the
        // repaint draws an item that still has an image index.
        if (!w.open()) clickOn(w.edit->Button());
        ASSERT_TRUE(w.open());
        g.repaint();
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
    }
}

}  // namespace


// ---- Lookup after list changes, item rows, scrolling, entering and the cell editor's keys ---------------------

namespace {

TEST(GridDropDownLookup, AHeldListChangedByDeleteAndAddAfterEndUpdateAnswersTheFirstMatchInOrder)
{
    TAdvGridDropDown d;
    TDropDownItems& held = d.Items();
    fill(d, {"Apple", "Banana", "Blueberry"});
    // The count stays the same: only the list change tells that the prefixes moved.
    held.Delete(0);
    // The new item goes to the end and has no text, so the list is Banana, Blueberry and a blank
    // one: three as before, but Banana has moved from 1 to 0.
    held.Add();
    QString found;
    int row = -1;
    EXPECT_TRUE(d.FindLookupEntry("b", found, row));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(s(found), "Banana");
}

TEST(GridDropDownIndex, ItemToRowAnswersTheFirstDataRowHoldingTheItem)
{
    KindWindow<TAdvGridDropDown> w;
    w.edit->SetUseItems(false);
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    g.SetColCount(1);
    g.SetRowCount(4);
    // Rows 1 and 2 both hold item 1: the first one answers, not the row the index would have unsorted.
    const int tags[] = {1, 1, 0};
    // The tag stored with a row says which item it holds. Here item 1 is tagged twice and item 0
    // stands last, so neither a fixed shift nor the last match would give the expected rows.
    for (int r = 1; r <= 3; ++r) g.SetObjects(0, r, itemTag(tags[r - 1]));
    EXPECT_EQ(w.edit->ItemToRow(1), 1);
    EXPECT_EQ(w.edit->ItemToRow(0), 3);
    // No row holds item 7, and the answer is then the current ItemIndex instead of a special
    // value, so a caller cannot tell from it that the item was missing.
    EXPECT_EQ(w.edit->ItemToRow(7), w.edit->ItemIndex());
}

// Rows the program filled have no item object: none of them reads as item 0.
TEST(GridDropDownIndex, RowsWithoutAnItemObjectHoldNoItem)
{
    KindWindow<TAdvGridDropDown> w;
    w.edit->SetUseItems(false);
    TAdvColGrid& g = *w.edit->GetDropDownGrid();
    g.SetColCount(1);
    g.SetRowCount(4);
    for (int r = 1; r <= 3; ++r) g.SetCells(0, r, QString::number(r));
    w.edit->SetItemIndex(2);
    // No row has a tag, so item 0 is not found and the answer falls back to the ItemIndex, 2.
    // Reading a missing tag as item 0 would have given row 1.
    EXPECT_EQ(w.edit->ItemToRow(0), 2);
    // -1 for a row without an item, to keep it apart from item 0.
    EXPECT_EQ(w.edit->RowToItem(1), -1);
}

QStringList manyNames(int n)
{
    QStringList l;
    // Two digits with a leading zero, N00 up to N29, keep the order of the texts the same as that
    // of the items and let "n29" name a single one.
    for (int i = 0; i < n; ++i) l << QString("N%1").arg(i, 2, 10, QChar('0'));
    return l;
}

TEST(GridDropDownPopup, TheRowScrolledIntoViewBecomesTheTopRow)
{
    OpenDropDown w;
    const QStringList names = manyNames(30);
    TAdvColGrid& g = w.openWith(names, 28);
    // The rows must not all fit into view, or there would be nothing to scroll and the top row
    // would stay at 1.
    ASSERT_LT(g.VisibleRowCount() + g.FixedRows(), g.RowCount());
    EXPECT_EQ(g.Row(), 29);
    // Item 28 in row 29 is put at the very top, although only one more row follows it: the grid
    // does not stop scrolling at the last full page.
    EXPECT_EQ(g.TopRow(), 29) << "at the opening";
    w.edit->HideDropDown(true);

    // Fills and opens the same drop-down again, so g2 is the same grid. Starting from item 0
    // brings the top back to row 1 before the typing test.
    TAdvColGrid& g2 = w.openWith(names, 0);
    EXPECT_EQ(g2.TopRow(), 1);
    typeChars("n29");
    EXPECT_EQ(g2.Row(), 30);
    EXPECT_EQ(g2.TopRow(), 30) << "typing in the open grid";
    w.edit->HideDropDown(true);
}

// Gaining the focus has two meanings here. When the window becomes active again the typed entry
// stays, but when the user enters the edit from another widget the search starts afresh.
TEST(GridDropDownTyping, AWindowSwitchKeepsTheTypedEntryAndEnteringTheEditEmptiesIt)
{
    KindWindow<TAdvGridDropDown> w;
    fill(*w.edit, {"Apple", "Banana"});
    typeChars("b");
    ASSERT_EQ(s(w.edit->LookupEntry()), "b");
    // A window of its own, not a child, so activating it takes the activation from the drop-down's
    // window while the edit stays that window's focus widget.
    QWidget other;
    other.setGeometry(500, 100, 100, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(s(w.edit->LookupEntry()), "b") << "its window becoming active again enters nothing";

    auto* next = new QLineEdit(&w.window);
    next->show();
    // The focus really has to leave the edit within its window; the return by Tab then counts as
    // entering it and empties the entry.
    next->setFocus(Qt::TabFocusReason);
    w.edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(s(w.edit->LookupEntry()), "");
}

// With GridEditable on, Enter in the editor writes the cell and takes the row's item, but cell and
// item remain separate: the grid shows "kiwi" and the value is the item's "Banana".
TEST(GridDropDownPopup, EnterInTheCellEditorTakesTheRowsItemWithItsOwnLookupText)
{
    OpenDropDown w;
    w.edit->SetGridEditable(true);
    w.edit->SetRowSelect(false);
    TAdvColGrid& g = w.openWith({"Apple", "Banana", "Cherry"}, 0);
    typeKey(Qt::Key_Down);
    ASSERT_EQ(g.Row(), 2);
    typeKey(Qt::Key_F2);
    ASSERT_TRUE(g.EditMode());
    typeText("kiwi");  // over the whole text the editor selected
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(g.EditMode());
    EXPECT_EQ(s(g.Cells(0, 2)), "kiwi");
    EXPECT_EQ(s(w.edit->Text()), "Banana") << "the item's lookup text, not the edited cell";
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_TRUE(w.open()) << "an editable grid stays open";
    w.edit->HideDropDown(true);
}

TEST(GridDropDownEvents, AKeyTheGridKeyPressHandlerClearsGoesNoFurther)
{
    OpenDropDown w;
    w.edit->SetGridEditable(true);
    w.edit->SetRowSelect(false);
    QList<int> seen;
    w.edit->OnGridKeyPress = [&](TObject* S, QChar& Key) {
        EXPECT_EQ(S, w.edit);
        seen << Key.unicode();
        // Clearing the character is how a handler swallows a key: "z" then starts no editor, while
        // "q" passes through and does.
        if (Key == u'z') Key = QChar();
    };
    TAdvColGrid& g = w.openWith({"Apple", "Banana"}, 0);
    typeText("z");
    EXPECT_EQ(seen, QList<int>{u'z'});
    EXPECT_FALSE(g.EditMode()) << "the cleared key starts no editing";
    typeText("q");
    EXPECT_TRUE(g.EditMode()) << "a key the handler leaves goes on to the grid";
    w.edit->HideDropDown(true);
}

// ---- Keys of the open grid and their events ----------------------------------------------------------------

TEST(GridDropDownEvents, EnterInTheGridRunsItsKeyDownWithNoKeyThenSelectsAndRaisesNoKeyPress)
{
    OpenDropDown w;
    QStringList trace;
    w.edit->OnGridKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) { trace << QString("down %1").arg(Key); };
    w.edit->OnGridKeyPress = [&](TObject*, QChar& Key) { trace << QString("press %1").arg(Key.unicode()); };
    w.edit->OnSelect = [&](TObject*) { trace << "select"; };
    w.openWith({"Apple", "Banana"}, 0);
    typeKey(Qt::Key_Down);
    // Down is a key press too, so its line is removed and the trace starts with Enter.
    trace.clear();
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    // Enter reaches the key-down handler as key 0, so a handler cannot recognise it by its code.
    // The handler runs before the choice is made, and no character event follows.
    EXPECT_EQ(trace, (QStringList{"down 0", "select"}));
    EXPECT_EQ(w.edit->ItemIndex(), 1);
}

// All three keys close the pop-up, but they differ in what the program hears: Escape raises both
// grid events, and the arrows with Alt raise neither.
TEST(GridDropDownEvents, EscapeAndAltArrowsInTheGridOnATable)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QStringList expected;
    };
    // 16777216 is 0x01000000, Qt's code for Escape, and 27 is the escape character.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, {"down 16777216", "press 27"}},
        {Qt::Key_Down, Qt::AltModifier, {}},
        {Qt::Key_Up, Qt::AltModifier, {}},
    };
    for (const Case& c : cases) {
        OpenDropDown w;
        QStringList trace;
        QList<int> editPressed;
        w.edit->OnGridKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key != Qt::Key_Alt) trace << QString("down %1").arg(Key);  // the Alt key's own press aside
        };
        w.edit->OnGridKeyPress = [&](TObject*, QChar& Key) { trace << QString("press %1").arg(Key.unicode()); };
        // The edit's own event is watched as well, because a key typed into the grid must not be
        // reported a second time as typed into the edit.
        w.edit->OnKeyPress = [&](TObject*, QChar& Key) { editPressed << Key.unicode(); };
        w.openWith({"Apple", "Banana"}, 0);
        typeKey(c.key, c.mods);
        EXPECT_FALSE(w.open()) << c.key;
        EXPECT_EQ(trace, c.expected) << c.key;
        EXPECT_TRUE(editPressed.isEmpty()) << "the grid's character is not the edit's: " << c.key;
    }
}

}  // namespace
