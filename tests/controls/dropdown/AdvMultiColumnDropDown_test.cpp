// The multi-column drop-down: column scaling and whole-row heights, the item index and lookup, completion
// of typed text, the incremental search of the open list on a table of typed prefixes, keys on the closed
// edit, the pop-up opened, used and closed with real events, the style presets, and both looks rendered.
#include "KindTestSupport.h"
#include "controls/dropdown/AdvDropDown_bars.h"
#include "controls/dropdown/AdvMultiColumnDropDown.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

namespace {

using namespace AdvMultiColumnDropDown;

std::string s(const QString& q) { return q.toStdString(); }

using MultiWindow = KindWindow<TAdvMultiColumnDropDown>;

// Rows of texts, one string per column; the lookup list built as EndUpdate does.
void addRows(TAdvMultiColumnDropDown& d, const std::vector<QStringList>& rows)
{
    d.BeginUpdate();
    for (const QStringList& r : rows) {
        TDropDownItem& i = d.Items().Add();
        for (const QString& t : r) i.Text().Add(t);
    }
    d.EndUpdate();
}

void addColumns(TAdvMultiColumnDropDown& d, const std::vector<std::pair<QString, int>>& cols)
{
    for (const auto& [header, width] : cols) {
        TDropDownColumn& c = d.Columns().Add();
        c.SetHeader(header);
        c.SetWidth(width);
    }
}

void fruits(TAdvMultiColumnDropDown& d)
{
    addColumns(d, {{"Name", 80}, {"Colour", 120}});
    addRows(d, {{"Apple", "red"}, {"Apricot", "orange"}, {"Banana", "yellow"}});
}

void numbered(TAdvMultiColumnDropDown& d, int n)
{
    addColumns(d, {{"Item", 80}, {"Square", 60}});
    std::vector<QStringList> rows;
    for (int i = 0; i < n; ++i) rows.push_back({QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i * i)});
    addRows(d, rows);
}

// One typed character, with its text (accented letters included), where Qt sends typed keys.
void typeChar(QChar c, QKeyEvent::Type only = QEvent::None)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    const auto key = Qt::Key(c.toUpper().unicode());
    if (only != QEvent::KeyRelease) QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
    if (only != QEvent::KeyPress) QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    QApplication::processEvents();
}

void typeChars(const QString& text)
{
    for (QChar c : text) typeChar(c);
}

void wheel(QWidget* w, int notches)
{
    const QPointF at = w->rect().center();
    QWheelEvent ev(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
    QApplication::processEvents();
}

// The middle of a list row, in the list's coordinates.
QPoint rowCentre(TAdvColGrid* list, int row)
{
    const TRect r = list->CellRect(0, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

TImageList* swatches()
{
    static TImageList list(12, 12);
    if (list.Count() == 0)
        for (TColor c : {clRed, clLime, clBlue}) {
            TBitmap b;
            b.SetSize(12, 12);
            b.Canvas().Brush().SetColor(c);
            b.Canvas().FillRect(Rect(0, 0, 12, 12));
            list.Add(b);
        }
    return &list;
}

// ---- Pure rules ----

TEST(MultiColumnSizing, ColumnsScaleToThePopupWidthInProportion)
{
    struct Case {
        std::vector<int> widths;
        int available;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{80, 120}, 300, {119, 179}},       // 300 / 201
        {{1, 1, 1, 1}, 7, {1, 1, 2, 1}},    // 1.4 each: the third remainder passes 1
        {{1}, 5, {2}},                      // 2.5: halves go to the even neighbour
        {{3}, 10, {8}},                     // 7.5 likewise
        {{-5, 100}, 202, {0, 200}},         // a negative width counts as 0
        {{-1}, 100, {0}},                   // and never makes the total 0
        {{80, 120}, -10, {0, 0}},           // no room
        {{}, 300, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleColumnWidths(c.widths, c.available), c.expected) << c.available;
}

TEST(MultiColumnSizing, HeightsSnapToWholeRows)
{
    struct Case {
        int height, bars, header, row, expected;
    };
    const Case cases[] = {
        {200, 0, 25, 22, 181},    // 25 + 2 + 7 x 22
        {200, 40, 25, 22, 199},   // bars 40: 6 rows
        {181, 0, 25, 22, 181},    // already whole
        {200, 0, 25, 0, 200},     // a row height below 1 counts as 1
        {200, 0, 25, -7, 200},
        {20, 0, 25, 22, 27},      // less than the header: the header alone
    };
    for (const Case& c : cases) EXPECT_EQ(SnapDropDownHeight(c.height, c.bars, c.header, c.row), c.expected) << c.height;
}

// ---- Items, index and lookup ----

TEST(MultiColumnDropDown, ConstructionGivesTheLunaHeaderAndTheKindsDefaults)
{
    TAdvMultiColumnDropDown d;
    EXPECT_EQ(d.HeaderColor(), 0xFFFFFFu);
    EXPECT_EQ(d.HeaderColorTo(), 0x808080u);
    EXPECT_EQ(d.HeaderFont().Color(), 0x723708u);
    EXPECT_EQ(d.LineColor(), 0xF1EDEBu);
    EXPECT_EQ(d.FixedLineColor(), 0xD1BBA4u);
    EXPECT_EQ(d.HeaderHeight(), 25);
    EXPECT_EQ(d.DropDownHeight(), 200);
    EXPECT_EQ(d.DropDownRowHeight(), 22);
    EXPECT_EQ(d.ItemIndex(), -1);
    EXPECT_EQ(d.LookupColumn(), 0);
    EXPECT_TRUE(d.DropDownAutoWidth());
    EXPECT_TRUE(d.ColumnSizeWithDropDown());
    EXPECT_TRUE(d.MatchStart());
    EXPECT_FALSE(d.MatchCase());
    EXPECT_NE(d.ColGrid(), nullptr);
}

TEST(MultiColumnDropDown, ItemIndexWritesTheLookupTextAndIgnoresIndexesPastTheEnd)
{
    TAdvMultiColumnDropDown d;
    addRows(d, {{"Apple", "red"}, {"Apricot", "orange"}, {"Banana"}});
    d.SetLookupColumn(1);
    d.EndUpdate();
    d.SetItemIndex(1);
    EXPECT_EQ(s(d.Text()), "orange");
    d.SetItemIndex(3);  // the item count: ignored
    EXPECT_EQ(d.ItemIndex(), 1);
    EXPECT_EQ(s(d.Text()), "orange");
    d.SetItemIndex(2);  // no string in the lookup column
    EXPECT_EQ(d.ItemIndex(), 2);
    EXPECT_EQ(s(d.Text()), "");
    d.SetItemIndex(0);
    d.SetItemIndex(-4);  // negative: kept as given, meaning no item, no text
    EXPECT_EQ(d.ItemIndex(), -4);
    EXPECT_EQ(s(d.Text()), "");
    d.SelectNext();  // from no item to the first
    EXPECT_EQ(d.ItemIndex(), 0);
    d.SetItemIndex(-5);
    d.SelectPrevious();
    EXPECT_EQ(d.ItemIndex(), 0);
    d.SetItemIndex(-5);
    d.SelectPreviousPage();
    EXPECT_EQ(d.ItemIndex(), 0);
    d.SetItemIndex(-1);
    EXPECT_EQ(d.ItemIndex(), -1);
    EXPECT_EQ(d.GetItemIndex("orange"), 1);
    EXPECT_EQ(d.GetItemIndex("Orange"), -1);
    EXPECT_EQ(d.Items().IndexInColumn(0, "Banana"), 2);
    EXPECT_EQ(d.Items().IndexInColumn(1, "yellow"), -1);
    EXPECT_EQ(d.LookupItems().Items(), (QStringList{"red", "orange", ""}));
    EXPECT_EQ(d.RowCount(), 3);
}

TEST(MultiColumnDropDown, AssignCopiesTheKindsSettingsButNotTheText)
{
    TAdvMultiColumnDropDown a, b;
    fruits(a);
    a.SetItemIndex(2);
    a.SetCaseSensitive(true);
    a.SetDropDownRowHeight(30);
    a.SetHeaderHeight(40);
    a.SetLookupColumn(1);
    b.Assign(a);
    EXPECT_EQ(b.Items().Count(), 3);
    EXPECT_EQ(b.Columns().Count(), 2);
    EXPECT_EQ(s(b.Columns().Items(1)->Header()), "Colour");
    EXPECT_EQ(b.ItemIndex(), 2);
    EXPECT_EQ(s(b.Text()), "");
    EXPECT_TRUE(b.CaseSensitive());
    EXPECT_EQ(b.DropDownRowHeight(), 30);
    EXPECT_EQ(b.HeaderHeight(), 40);
    EXPECT_EQ(b.LookupColumn(), 1);
}

// ---- Typing in the edit ----

TEST(MultiColumnDropDown, TypingCompletesFromTheLookupColumnAndKeyUpTakesTheItemsCase)
{
    MultiWindow w;
    fruits(*w.edit);
    typeChar('a', QEvent::KeyPress);
    EXPECT_EQ(s(w.edit->text()), "apple");
    EXPECT_EQ(s(w.edit->selectedText()), "pple");
    EXPECT_EQ(w.edit->cursorPosition(), 1) << "the change leaves the caret after the typed character";
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    typeChar('a', QEvent::KeyRelease);
    EXPECT_EQ(s(w.edit->text()), "Apple");
    EXPECT_EQ(s(w.edit->selectedText()), "pple");
    EXPECT_EQ(w.edit->cursorPosition(), 5) << "the key-up leaves it at the end of the text";
    typeChars("pr");
    EXPECT_EQ(s(w.edit->text()), "Apricot");
    EXPECT_EQ(s(w.edit->selectedText()), "icot");
    EXPECT_EQ(w.edit->cursorPosition(), 7);
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    // Backspace takes the completed tail away and completes nothing again.
    typeKey(Qt::Key_Backspace);
    EXPECT_EQ(s(w.edit->text()), "Apr");
    // No match: the text is what was typed.
    w.edit->SetItemIndex(-1);
    typeChars("q");
    EXPECT_EQ(s(w.edit->text()), "q");
    EXPECT_EQ(w.edit->ItemIndex(), -1);
}

TEST(MultiColumnDropDown, TypedPrefixesCompleteFromTheLookupList)
{
    struct Case {
        const char* name;
        QString typed;
        bool matchCase;
        int item;          // the completed item, -1 none; -2 not looked at
        QString text;      // the edit's text once the last key is up
        QString selected;  // the completed tail, selected
    };
    const Case cases[] = {
        {"first of several rows, accents not folded", "a", false, 2, "apple", "pple"},
        {"letter case ignored, the item's case taken", "AP", false, 2, "apple", "ple"},
        {"a longer prefix", "apr", false, 3, "Apricot", "icot"},
        {"accented letter", QString::fromUtf8("\u00e4"), false, 1, QString::fromUtf8("\u00c4pfel"), "pfel"},
        {"accented, then another letter", QString::fromUtf8("\u00e4r"), false, 5, QString::fromUtf8("\u00c4rger"), "ger"},
        {"letter case counts", "Ap", true, 3, "Apricot", "ricot"},
        {"an accented capital with letter case", QString::fromUtf8("\u00c4"), true, 1, QString::fromUtf8("\u00c4pfel"), "pfel"},
        {"no match in that letter case", QString::fromUtf8("\u00e4"), true, -1, QString::fromUtf8("\u00e4"), ""},
        {"no match", "q", false, -1, "q", ""},
        {"a completion typed over, then no match", "apx", false, -2, "apx", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiWindow w;
        addColumns(*w.edit, {{"Name", 100}});
        addRows(*w.edit, {{"Zebra"}, {QString::fromUtf8("\u00c4pfel")}, {"apple"}, {"Apricot"}, {"Banana"},
                          {QString::fromUtf8("\u00c4rger")}});
        w.edit->SetMatchCase(c.matchCase);
        typeChars(c.typed);
        EXPECT_EQ(s(w.edit->text()), s(c.text));
        EXPECT_EQ(s(w.edit->selectedText()), s(c.selected));
        if (c.item > -2) EXPECT_EQ(w.edit->ItemIndex(), c.item);
    }
}

TEST(MultiColumnDropDown, WithoutALookupListTheTextStaysAsTyped)
{
    MultiWindow w;
    TDropDownItem& i = w.edit->Items().Add();  // no EndUpdate: no lookup list
    i.Text().Add("Apple");
    typeChars("ap");
    EXPECT_EQ(s(w.edit->text()), "ap");
    EXPECT_EQ(w.edit->ItemIndex(), -1);
}

TEST(MultiColumnDropDown, EnterNormalisesTheTextToItsItemAndReturnIsTabMovesOn)
{
    MultiWindow w;
    fruits(*w.edit);
    auto* next = new QLineEdit(&w.window);
    next->move(20, 60);
    next->show();
    int changes = 0;
    w.edit->OnChange = [&](TObject*) { ++changes; };
    w.edit->SetTextValue("APRICOT");
    ASSERT_FALSE(w.edit->GetModified());
    changes = 0;
    // The key-down runs the control's whole change step, which marks the edit modified (the key-up writes
    // the item's text again, which clears the mark).
    QTest::sendKeyEvent(QTest::Press, w.edit, Qt::Key_Return, QString(QChar(13)), Qt::NoModifier);
    EXPECT_TRUE(w.edit->GetModified()) << "the whole change step ran";
    QTest::sendKeyEvent(QTest::Release, w.edit, Qt::Key_Return, QString(QChar(13)), Qt::NoModifier);
    EXPECT_EQ(s(w.edit->text()), "Apricot");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_GE(changes, 1);
    // With ReturnIsTab the key-down step sees the Tab that Enter stands for: the text stays as typed.
    w.edit->SetReturnIsTab(true);
    w.edit->SetTextValue("banana");
    typeKey(Qt::Key_Return);
    EXPECT_EQ(s(w.edit->text()), "banana");
    EXPECT_TRUE(next->hasFocus());
}

// The Tab that Enter stands for leaves a list-only edit too, whatever its text.
TEST(MultiColumnDropDown, ReturnIsTabMovesOnWithTheEditorOnOrOff)
{
    struct Case {
        const char* name;
        bool editorEnabled;
        int item;
    };
    for (const Case& c : {Case{"typing edit", true, 2}, Case{"list-only edit", false, 0}, Case{"no item", false, -1}}) {
        SCOPED_TRACE(c.name);
        MultiWindow w;
        fruits(*w.edit);
        auto* next = new QLineEdit(&w.window);
        next->move(20, 60);
        next->show();
        w.edit->SetReturnIsTab(true);
        w.edit->SetEditorEnabled(c.editorEnabled);
        w.edit->SetItemIndex(c.item);
        w.edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w.edit->hasFocus());
        typeKey(Qt::Key_Return);
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(w.edit->ItemIndex(), c.item);
    }
}

// Enter's character always reaches OnKeyPress; Enter that moves on like Tab raises no key-up event.
TEST(MultiColumnDropDown, EnterReachesOnKeyPressAndOnKeyUpOnlyWithoutReturnIsTab)
{
    for (const bool returnIsTab : {false, true}) {
        SCOPED_TRACE(returnIsTab ? "ReturnIsTab" : "plain Enter");
        MultiWindow w;
        fruits(*w.edit);
        w.edit->SetReturnIsTab(returnIsTab);
        QList<int> pressed, released;
        w.edit->OnKeyPress = [&](TObject*, QChar& Key) { pressed << Key.unicode(); };
        w.edit->OnKeyUp = [&](TObject*, int& Key, Qt::KeyboardModifiers) { released << Key; };
        typeKey(Qt::Key_Return);
        EXPECT_TRUE(pressed.contains(13));
        EXPECT_EQ(released.contains(Qt::Key_Return), !returnIsTab);
        typeChars("b");  // other keys reach both
        EXPECT_TRUE(pressed.contains(u'b'));
        EXPECT_TRUE(released.contains(Qt::Key_B));
    }
}

TEST(MultiColumnDropDown, CursorKeysOnTheClosedEditMoveThroughTheItems)
{
    MultiWindow w;
    numbered(*w.edit, 12);
    typeKey(Qt::Key_Down);  // no selection: the first item
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    typeKey(Qt::Key_Up);  // nothing before it
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    w.edit->SetItemIndex(5);
    typeKey(Qt::Key_PageDown);
    EXPECT_EQ(w.edit->ItemIndex(), 11);
    EXPECT_EQ(s(w.edit->Text()), "item 11");
    typeKey(Qt::Key_Down);  // nothing after it
    EXPECT_EQ(w.edit->ItemIndex(), 11);
    w.edit->SetItemIndex(3);
    typeKey(Qt::Key_PageUp);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    w.edit->SetItemIndex(4);
    typeKey(Qt::Key_End);  // an editable edit keeps End for its caret
    EXPECT_EQ(w.edit->ItemIndex(), 4);
    EXPECT_FALSE(w.open());
    w.edit->SetEditorEnabled(false);
    typeKey(Qt::Key_End);
    EXPECT_EQ(w.edit->ItemIndex(), 11);
    typeKey(Qt::Key_Home);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    // The wheel over the edit steps too.
    wheel(w.edit, -1);
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    wheel(w.edit, 1);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
}

// Up on the first item and Down on the last change nothing, also not a text that differs from the item's.
TEST(MultiColumnDropDown, UpOnTheFirstAndDownOnTheLastItemLeaveTheTextAsItIs)
{
    MultiWindow w;
    numbered(*w.edit, 3);
    struct Case {
        int item;
        Qt::Key key;
    };
    for (const Case c : {Case{0, Qt::Key_Up}, Case{2, Qt::Key_Down}}) {
        w.edit->SetItemIndex(c.item);
        w.edit->SetText(QStringLiteral("typed"));
        int changes = 0;
        w.edit->OnChange = [&](TObject*) { ++changes; };
        typeKey(c.key);
        w.edit->OnChange = nullptr;
        EXPECT_EQ(w.edit->ItemIndex(), c.item);
        EXPECT_EQ(s(w.edit->Text()), "typed") << "key " << c.key;
        EXPECT_EQ(changes, 0);
    }
}

// ---- The open list ----

TEST(MultiColumnDropDown, TypingInTheOpenListSearchesTheLookupColumn)
{
    struct Case {
        const char* name;
        QString typed;
        bool caseSensitive;
        int item;          // the item found by the last key, -1 none
        QString entry;     // what the search holds afterwards
        QString selected;  // the part of the edit text the search selected
    };
    const Case cases[] = {
        {"first of several rows", "a", false, 1, "a", "pple"},
        {"letter case ignored", "AP", false, 1, "AP", "ple"},
        {"a longer prefix", "apr", false, 3, "apr", "icot"},
        {"accented capital", "ä", false, 2, "ä", "pfel"},
        {"accented, then mixed case", "äR", false, 5, "äR", "ger"},
        {"no match", "x", false, -1, "", ""},
        {"no match for the prefix: the key alone", "ab", false, 4, "b", ""},
        {"nothing for either", "bq", false, -1, "", ""},
        {"letter case counts", "A", true, 3, "A", "pricot"},
        {"accents are letters of their own", "a", true, 1, "a", "pple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiWindow w;
        addColumns(*w.edit, {{"Name", 100}});
        addRows(*w.edit, {{"Zebra"}, {"apple"}, {"Äpfel"}, {"Apricot"}, {"Banana"}, {"Ärger"}});
        w.edit->SetCaseSensitive(c.caseSensitive);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        typeChars(c.typed);
        EXPECT_TRUE(w.open());
        EXPECT_EQ(s(w.edit->LookupEntry()), s(c.entry));
        if (c.item >= 0) {
            EXPECT_EQ(w.edit->ItemIndex(), c.item);
            EXPECT_EQ(w.edit->ColGrid()->Row(), c.item + 1);
            EXPECT_EQ(s(w.edit->Text()), s(w.edit->LookupText(c.item)));
            EXPECT_EQ(s(w.edit->selectedText()), s(c.selected));
        }
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
    }
}

TEST(MultiColumnDropDown, TheSearchScrollsTheFoundRowIntoView)
{
    MultiWindow w;
    numbered(*w.edit, 40);
    w.edit->Items().Items(35)->Text().Put(0, "Zulu");
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    ASSERT_LT(list->VisibleRowCount(), 36);
    typeChars("z");
    EXPECT_EQ(list->Row(), 36);
    EXPECT_FALSE(list->CellRect(0, 36).IsEmpty());
    EXPECT_EQ(s(w.edit->Text()), "Zulu");
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 35);
}

TEST(MultiColumnDropDown, ThePopupShowsWholeRowsAndOpensAtTheSelectedItem)
{
    MultiWindow w;
    numbered(*w.edit, 30);
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    w.edit->SetItemIndex(20);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.popup()->height(), 181);
    TAdvColGrid* list = w.edit->ColGrid();
    EXPECT_EQ(list->height(), 179);
    EXPECT_EQ(list->VisibleRowCount(), 7);
    EXPECT_EQ(list->Row(), 21);
    EXPECT_FALSE(list->CellRect(0, 21).IsEmpty()) << "the selected row is in view";
    typeKey(Qt::Key_Escape);
    // With the bars shown the rows still fill the list exactly.
    w.edit->DropDownHeader().SetVisible(true);
    w.edit->DropDownFooter().SetVisible(true);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    const int bars = w.edit->DropDownHeader().Height() + w.edit->DropDownFooter().Height();
    EXPECT_EQ((list->height() - 25) % 22, 0) << list->height();
    EXPECT_EQ(w.popup()->height(), bars + 2 + list->height());
    typeKey(Qt::Key_Escape);
}

TEST(MultiColumnDropDown, ARowHeightBelowOneIsTakenAsOne)
{
    MultiWindow w;
    numbered(*w.edit, 5);
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    for (int h : {0, -20}) {
        w.edit->SetDropDownRowHeight(h);
        EXPECT_EQ(w.edit->DropDownRowHeight(), 1);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        EXPECT_EQ(w.popup()->height(), 200);
        typeKey(Qt::Key_Escape);
    }
}

TEST(MultiColumnDropDown, ColumnsFollowThePopupWidth)
{
    MultiWindow w;
    fruits(*w.edit);
    w.edit->DropDownHeader().SetVisible(false);
    w.edit->DropDownFooter().SetVisible(false);
    // Auto width: the pop-up is as wide as the columns (no scroll bar for three rows) and its border.
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.popup()->width(), 202);
    typeKey(Qt::Key_Escape);
    // A set width: the columns are scaled to it.
    w.edit->SetDropDownAutoWidth(false);
    w.edit->SetDropDownWidth(300);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.popup()->width(), 300);
    EXPECT_EQ(w.edit->ColGrid()->ColWidths(0), 119);
    EXPECT_EQ(w.edit->ColGrid()->ColWidths(1), 179);
    typeKey(Qt::Key_Escape);
    // Without scaling the columns keep their widths.
    w.edit->SetColumnSizeWithDropDown(false);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->ColGrid()->ColWidths(0), 80);
    EXPECT_EQ(w.edit->ColGrid()->ColWidths(1), 120);
    typeKey(Qt::Key_Escape);
}

TEST(MultiColumnDropDown, KeysInTheListMoveLiveAndEscapeRestoresTheItemFromTheOpening)
{
    MultiWindow w;
    numbered(*w.edit, 12);
    w.edit->SetItemIndex(2);
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.edit->ColGrid()->hasFocus());
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Down);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 4) << "the edit follows the list";
    EXPECT_EQ(s(w.edit->Text()), "item 04");
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->Text()), "item 02");
    EXPECT_EQ(selects, 0);
    EXPECT_TRUE(w.edit->hasFocus());
    // Enter keeps the row and tells OnSelect.
    typeKey(Qt::Key_F4);
    typeKey(Qt::Key_PageDown);
    const int row = w.edit->ColGrid()->Row();
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), row - 1);
    EXPECT_EQ(selects, 1);
    // Alt+Up from the list closes it, keeping the row.
    typeKey(Qt::Key_F4);
    typeKey(Qt::Key_Up);
    typeKey(Qt::Key_Up, Qt::AltModifier);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), row - 2);
}

TEST(MultiColumnDropDown, CharactersTypedIntoAnEditableListDoNotReachTheEditOrTheSearch)
{
    MultiWindow w;
    fruits(*w.edit);
    w.edit->SetItemIndex(2);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    Grids::TGridOptions o = list->Options();
    o.Include(Grids::goEditing);
    list->SetOptions(o);
    typeChars("za");
    EXPECT_EQ(s(w.edit->Text()), "Banana");
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(list->Row(), 3) << "no search moved the row";
    w.edit->HideDropDown(true);
}

TEST(MultiColumnDropDown, AClickOnARowSelectsItAndClosesAndAHeaderClickDoesNot)
{
    MultiWindow w;
    fruits(*w.edit);
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    clickIn(list, rowCentre(list, 0));  // the header row
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    clickIn(list, rowCentre(list, 3));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->Text()), "Banana");
    EXPECT_EQ(selects, 1);
}

// Any button let go over an item row closes the list and fires OnSelect; only the left press moves the row, so
// a right or middle click takes the highlighted row.
TEST(MultiColumnDropDown, AClickWithAnyButtonOnARowClosesOnTheHighlightedRow)
{
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(b));
        MultiWindow w;
        fruits(*w.edit);
        int selects = 0;
        w.edit->OnSelect = [&](TObject*) { ++selects; };
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        TAdvColGrid* list = w.edit->ColGrid();
        clickAt(list, rowCentre(list, 3), b);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->ItemIndex(), 0);
        EXPECT_EQ(s(w.edit->Text()), "Apple");
        EXPECT_EQ(selects, 1);
        if (w.open()) typeKey(Qt::Key_Escape);
    }
}

// A column edge dragged in the header and let go over an item row chooses that row's item, as any release
// over it does.
TEST(MultiColumnDropDown, AColumnSizingDragLetGoOverARowChoosesIt)
{
    MultiWindow w;
    fruits(*w.edit);
    w.edit->SetColumnSizing(true);
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    const int width = list->ColWidths(0);
    QWidget* win = list->window();
    const QPoint edge(width - 1, rowCentre(list, 0).y());
    const QPoint over = rowCentre(list, 2);
    QTest::mousePress(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, list->mapTo(win, edge));
    QTest::mouseMove(win->windowHandle(), list->mapTo(win, over));
    QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, list->mapTo(win, over));
    QApplication::processEvents();
    EXPECT_NE(list->ColWidths(0), width) << "the drag sized the column";
    EXPECT_FALSE(w.open());
    EXPECT_EQ(selects, 1);
}

TEST(MultiColumnDropDown, AWheelStepMovesTheRowButOnlyEnterOrAClickTakesIt)
{
    MultiWindow w;
    numbered(*w.edit, 12);
    w.edit->SetItemIndex(1);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    wheel(list, -2);
    EXPECT_EQ(list->Row(), 4);
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    // A click elsewhere keeps what was chosen, and the wheel chose nothing.
    clickAt(&w.window, QPoint(280, 110));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    QTest::qWait(300);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    wheel(list, -2);
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 3);
}

// Tab in the list confirms nothing, but searches again with what was typed: with nothing typed, the first
// item with a lookup text becomes the current row and the value, which a click elsewhere keeps.
TEST(MultiColumnDropDown, TabAfterAWheelStepTakesNoRow)
{
    MultiWindow w;
    numbered(*w.edit, 12);
    w.edit->SetItemIndex(1);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    wheel(list, -2);
    ASSERT_EQ(list->Row(), 4);
    typeKey(Qt::Key_Tab);
    EXPECT_TRUE(w.open()) << "Tab never leaves the list";
    EXPECT_FALSE(list->ConfirmSelection());
    EXPECT_EQ(list->Row(), 1);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    clickAt(&w.window, QPoint(280, 110));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(s(w.edit->Text()), s(w.edit->Items().Items(0)->Text()[0]));
}

// The change step marks every change while completion is on, also a text the control writes itself; the
// text writer then clears the mark, so an item the program chooses reads unmodified afterwards.
struct ChangeSeen : TAdvMultiColumnDropDown {
    using TAdvMultiColumnDropDown::TAdvMultiColumnDropDown;
    QList<bool> modifiedAfterChange;
    void HandleChange() override
    {
        TAdvMultiColumnDropDown::HandleChange();
        modifiedAfterChange << GetModified();
    }
};

TEST(MultiColumnDropDown, TheChangeStepMarksTheControlsOwnTextsToo)
{
    KindWindow<ChangeSeen> w;
    fruits(*w.edit);
    w.edit->modifiedAfterChange.clear();
    w.edit->SetItemIndex(1);
    EXPECT_EQ(w.edit->modifiedAfterChange, QList<bool>{true});
    EXPECT_FALSE(w.edit->GetModified());
    EXPECT_EQ(s(w.edit->Text()), "Apricot");
    w.edit->modifiedAfterChange.clear();
    w.edit->SetItemIndex(-1);
    EXPECT_EQ(w.edit->modifiedAfterChange, QList<bool>{false}) << "an empty text";
    // Not completed again: the written item stays, whatever the caret.
    w.edit->setCursorPosition(0);
    w.edit->SetItemIndex(2);
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->Text()), "Banana");
}

// The list's GridLineWidth is its own (1 unless set); the library grid's own lines stay 0 wide.
TEST(MultiColumnList, ItsGridLineWidthIsItsOwnProperty)
{
    TAdvColGrid list;
    EXPECT_EQ(list.GridLineWidth(), 1);
    EXPECT_EQ(static_cast<TStringGrid&>(list).GridLineWidth(), 0);
    list.SetGridLineWidth(3);
    EXPECT_EQ(list.GridLineWidth(), 3);
    EXPECT_EQ(static_cast<TStringGrid&>(list).GridLineWidth(), 0);
}

// The paint reaches a descendant's HandleDrawCell for every cell; the list's own text and property events
// are published but never fired.
struct CountingList : TAdvColGrid {
    using TAdvColGrid::TAdvColGrid;
    int cells = 0;
    void HandleDrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override
    {
        ++cells;
        TAdvColGrid::HandleDrawCell(ACol, ARow, ARect, AState);
    }
};

TEST(MultiColumnList, ThePaintReachesADescendantsHandleDrawCellAndFiresNoCellEvents)
{
    QWidget window;
    window.resize(300, 200);
    auto* list = new CountingList(&window);
    list->SetColCount(2);
    list->SetRowCount(3);
    list->SetBounds(0, 0, 200, 120);
    int texts = 0, props = 0;
    list->OnGetCellText = [&](TObject*, int, int, QString&) { ++texts; };
    list->OnGetCellProp = [&](TObject*, int, int, TFont&, TColor&, TColor&) { ++props; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    list->cells = 0;
    (void)list->grab();
    EXPECT_GE(list->cells, 6);
    EXPECT_EQ(texts, 0);
    EXPECT_EQ(props, 0);
}

TEST(MultiColumnDropDown, TabWithNothingTypedTakesTheFirstItemWithALookupText)
{
    MultiWindow w;
    fruits(*w.edit);
    w.edit->SetItemIndex(2);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Tab);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.edit->ColGrid()->Row(), 1);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
    // A typed key narrows as before, and Tab searches again with it.
    typeKey(Qt::Key_B);
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    typeKey(Qt::Key_Tab);
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->Text()), "Banana");
    typeKey(Qt::Key_Escape);
}

// The cursor keys on the edit move through the items also when the key-down step hid the control.
TEST(MultiColumnDropDown, DownMovesAlsoWhenTheKeyDownStepHidesTheControl)
{
    MultiWindow w;
    fruits(*w.edit);
    w.edit->SetItemIndex(0);
    w.edit->OnKeyDown = [&](TObject*, int&, Qt::KeyboardModifiers) { w.edit->hide(); };
    w.edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.edit->hasFocus());
    typeKey(Qt::Key_Down);
    EXPECT_FALSE(w.edit->isVisible());
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(s(w.edit->Text()), "Apricot");
}

TEST(MultiColumnDropDown, AnEmptyListOpensWithNothingSelected)
{
    MultiWindow w;
    addColumns(*w.edit, {{"Name", 100}});
    w.edit->SetTextValue("typed");
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->FixedRows(), 0);
    // The list's only row is chosen as no item: the index -1 empties the text.
    clickIn(list, QPoint(10, 5));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    EXPECT_EQ(s(w.edit->Text()), "");
    w.edit->SetTextValue("typed");
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    EXPECT_EQ(s(w.edit->Text()), "");
}

TEST(MultiColumnDropDown, EnterOnATextEqualToAnEntryTakesThatEntryWithoutCompletingIt)
{
    MultiWindow w;
    addColumns(*w.edit, {{"Name", 100}});
    addRows(*w.edit, {{"Apple"}, {"App"}, {"Banana"}});
    w.edit->SetTextValue("app");
    int changes = 0;
    w.edit->OnChange = [&](TObject*) { ++changes; };
    typeKey(Qt::Key_Return);
    EXPECT_EQ(s(w.edit->Text()), "App");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(changes, 2) << "the text normalised once, then the change step";
}

TEST(MultiColumnDropDown, OnlySizingColumnsToThePopupLimitsTheListToAVerticalScrollBar)
{
    for (const bool sizeWith : {true, false}) {
        MultiWindow w;
        w.edit->SetColumnSizeWithDropDown(sizeWith);
        fruits(*w.edit);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        EXPECT_EQ(w.edit->ColGrid()->ScrollBars(), sizeWith ? Grids::ssVertical : Grids::ssBoth) << sizeWith;
        typeKey(Qt::Key_Escape);
    }
}

// Sized with the footer's grip, the columns fit the pop-up at the size the user leaves it, not at the size one
// mouse step before.
TEST(MultiColumnDropDown, ColumnsFitThePopupAtTheSizeTheGripLeavesIt)
{
    MultiWindow w;
    fruits(*w.edit);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TDropDownForm* f = w.popup();
    TAdvFooter* footer = f->Footer();
    ASSERT_TRUE(footer && footer->ShowsSizeGrip());
    QWindow* win = f->windowHandle();
    const QPoint grip = footer->mapTo(f, QPoint(footer->width() - 3, footer->height() - 3));
    const int before = f->width();
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, grip);
    for (int step = 1; step <= 3; ++step) QTest::mouseMove(win, grip + QPoint(30 * step, 5 * step));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, grip + QPoint(90, 15));
    QApplication::processEvents();
    ASSERT_EQ(f->width(), before + 90);
    TAdvColGrid* list = w.edit->ColGrid();
    const int available =
        f->width() - (list->RowsHidden() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    const std::vector<int> expected = ScaleColumnWidths({80, 120}, available);
    EXPECT_EQ(list->ColWidths(0), expected[0]);
    EXPECT_EQ(list->ColWidths(1), expected[1]);
    typeKey(Qt::Key_Escape);
}

TEST(MultiColumnDropDown, AutoSizedColumnsTakeTheWidestItemAndWrappedRowsTheHeightOfTheirText)
{
    MultiWindow w;
    w.edit->SetImages(swatches());
    addColumns(*w.edit, {{"Name", 30}, {"Note", 60}});
    TDropDownColumn* name = w.edit->Columns().Items(0);
    name->SetAutoSize(true);
    name->SetColumnType(ctImage);
    w.edit->Columns().Items(1)->SetWordwrap(true);
    addRows(*w.edit, {{"Fig", "short"}, {"Blueberry pie", "a note long enough to wrap over several lines"}});
    w.edit->Items().Items(1)->SetImageIndex(0);
    const auto measure = [](const QString& t, const TFont& f, int width, bool wrap) {
        TBitmap b;
        b.SetSize(1, 1);
        b.Canvas().SetFont(f);
        TRect r{0, 0, wrap ? width : 1000, 500};
        b.Canvas().DrawText(t, r, DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
        return r;
    };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    // The widest text, its 6 pixels, and the image of the one item that has one.
    const int widest = measure("Blueberry pie", name->Font(), 0, false).Width() + 6 + swatches()->Width() + 4;
    EXPECT_EQ(list->Columns().Items(0)->Width(), widest);
    EXPECT_EQ(list->RowHeights(1), 24) << "a short text keeps the least height";
    const int wrapped = measure("a note long enough to wrap over several lines", w.edit->Columns().Items(1)->Font(),
                                list->Columns().Items(1)->Width(), true).Height() + 6;
    ASSERT_GT(wrapped, 24);
    EXPECT_EQ(list->RowHeights(2), wrapped);
    typeKey(Qt::Key_Escape);
}

TEST(MultiColumnDropDown, TheItemEventsGiveTheTextAndMayPaintTheCell)
{
    MultiWindow w;
    fruits(*w.edit);
    QList<QPair<int, int>> asked;
    w.edit->OnDropDownGetItemText = [&](TObject* sender, int col, int row, QString& text) {
        EXPECT_EQ(sender, w.edit);
        asked << qMakePair(col, row);
        if (row == 2 && col == 1) text = "ORANGE!";
    };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColGrid* list = w.edit->ColGrid();
    (void)list->grab();
    EXPECT_TRUE(asked.contains(qMakePair(0, 0)));
    EXPECT_TRUE(asked.contains(qMakePair(1, 3)));
    // Painting a cell itself: nothing else is drawn there.
    w.edit->OnDropDownDrawItem = [&](TObject*, int col, int row, TCanvas& c, TRect r) {
        if (col == 1 && row == 2) {
            c.Brush().SetColor(clRed);
            c.FillRect(r);
        }
    };
    const QImage img = list->grab().toImage();
    const TRect r = list->CellRect(1, 2);
    EXPECT_EQ(img.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), QColor(Qt::red));
    typeKey(Qt::Key_Escape);
}

// A header without a gradient is filled with HeaderColor itself: none paints as white, not as the list's
// colour.
TEST(MultiColumnDropDown, AHeaderWithoutGradientIsFilledWithHeaderColor)
{
    struct Case {
        TColor header, headerTo;
        QColor seen;
    };
    const Case cases[] = {
        {clNone, 0x808080, QColor(Qt::white)},
        {0x0000FF, clNone, QColor(Qt::red)},
    };
    for (const Case& c : cases) {
        MultiWindow w;
        fruits(*w.edit);
        w.edit->SetDropDownColor(0x00FFFF);
        w.edit->SetHeaderColor(c.header);
        w.edit->SetHeaderColorTo(c.headerTo);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        TAdvColGrid* list = w.edit->ColGrid();
        const QImage img = list->grab().toImage();
        const TRect r = list->CellRect(0, 0);
        EXPECT_EQ(img.pixelColor(r.Left + 2, r.Top + 2), c.seen) << std::hex << c.header;
        typeKey(Qt::Key_Escape);
    }
}

// ---- Styles and looks ----

TEST(MultiColumnDropDown, StylePresetsColourTheHeaderLinesAndSelection)
{
    struct Case {
        TQeltStyle style;
        TColor header, headerTo, font, line, fixedLine, selectionText;
        TSelectionColorStyle selStyle;
        TColor selection;  // clNone: the selection style's own
    };
    const Case cases[] = {
        {tsOffice2003Blue, 0xD68759, 0x933803, 0xFFFFFF, 0x962D00, 0x962D00, 0, scOffice2007, clNone},
        {tsWindowsXP, clBtnFace, clBtnFace, 0, 0xC0C0C0, 0, clHighlightText, scCustom, clHighlight},
        {tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0, 0xFCF2DA, 0xFCF2DA, 0, scWindowsVista, clNone},
        {tsOffice2010Black, 0x828282, clNone, 0xD7D7D6, 0xEEDDCF, 0xEEDDCF, 0, scCustom, 0x6CD0FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        TAdvMultiColumnDropDown d;
        d.SetComponentStyle(c.style);
        EXPECT_EQ(d.HeaderColor(), c.header);
        EXPECT_EQ(d.HeaderColorTo(), c.headerTo);
        EXPECT_EQ(d.HeaderFont().Color(), c.font);
        EXPECT_EQ(d.LineColor(), c.line);
        EXPECT_EQ(d.FixedLineColor(), c.fixedLine);
        EXPECT_EQ(d.SelectionTextColor(), c.selectionText);
        EXPECT_EQ(d.SelectionColorStyle(), c.selStyle);
        if (c.selection != clNone) {
            EXPECT_EQ(d.SelectionColor(), c.selection);
            EXPECT_EQ(d.SelectionColorTo(), c.selection);
        }
    }
    // The custom style leaves the kind's colours as they were.
    TAdvMultiColumnDropDown d;
    d.SetComponentStyle(tsOffice2003Olive);
    d.SetComponentStyle(tsCustom);
    EXPECT_EQ(d.HeaderColor(), 0x82C0AFu);
    EXPECT_EQ(d.LineColor(), 0x588060u);
}

TEST(MultiColumnLooks, TheOpenListInTwoStyles)
{
    for (TQeltStyle style : {tsOffice2007Luna, tsOffice2010Black}) {
        MultiWindow w;
        w.edit->SetComponentStyle(style);
        w.edit->SetImages(swatches());
        addColumns(*w.edit, {{"", 24}, {"Fruit", 90}, {"Colour", 70}, {"Price", 60}});
        w.edit->Columns().Items(0)->SetColumnType(ctImage);
        w.edit->Columns().Items(3)->SetAlignment(taRightJustify);
        w.edit->Columns().Items(2)->SetEllipsis(true);
        w.edit->SetLookupColumn(1);
        addRows(*w.edit, {{"", "Apple", "red", "1.20"}, {"", "Lime", "green", "0.45"}, {"", "Blueberry", "deep violet blue", "3.10"},
                          {"", "Banana", "yellow", "0.99"}, {"", "Cherry", "dark red", "4.50"}});
        for (int i = 0; i < w.edit->Items().Count(); ++i) w.edit->Items().Items(i)->SetImageIndex(i % 3);
        w.edit->SetItemIndex(2);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        TAdvColGrid* list = w.edit->ColGrid();
        // The selected row is painted in the selection's colours, the others in the column colour.
        const QImage img = list->grab().toImage();
        const QPoint sel = rowCentre(list, 3), plain = rowCentre(list, 5);
        EXPECT_NE(img.pixel(2, sel.y()), img.pixel(2, plain.y()));
        EXPECT_EQ(img.pixelColor(list->CellRect(1, 5).Left + 3, plain.y() - 6), QColor(Qt::white));
        w.render(style == tsOffice2007Luna ? "look_multicolumn_luna" : "look_multicolumn_black");
        typeKey(Qt::Key_Escape);
    }
}

}  // namespace
