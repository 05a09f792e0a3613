// Edit, check, combo, list and group boxes, page controls: values, and which changes raise events.
#include "platform/ComCtrls.h"
#include "platform/EditCtrls.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QListWidgetItem>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A shown top-level window, so that clicks and keys reach the controls as they would for a user.
struct Window {
    QWidget w;
    Window()
    {
        w.resize(400, 300);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};
}  // namespace

TEST(TEdit, OnChangeFiresForTypedAndProgrammedTextAlike)
{
    Window win;
    TEdit e(&win.w);
    e.show();
    QStringList seen;
    e.OnChange = [&](TObject* s) {
        EXPECT_EQ(s, &e);
        seen << e.Text();
    };
    e.SetText(QStringLiteral("12"));
    QTest::keyClicks(&e, QStringLiteral("3"));
    e.SetText(QStringLiteral("123"));  // same text: no change
    EXPECT_EQ(seen, (QStringList{QStringLiteral("12"), QStringLiteral("123")}));
}

// A value up to the platform's edit limit is kept whole; a far longer one (a damaged file) is cut there
// instead of being laid out whole, and typing cannot grow it.
TEST(TEdit, TextIsKeptUpToTheEditLimit)
{
    TEdit e;
    const QString atLimit(TEdit::MaxTextLength, QLatin1Char('7'));
    e.SetText(atLimit);
    EXPECT_EQ(e.Text(), atLimit);
    e.SetText(QString(60 * 1000 * 1000, QLatin1Char('8')));
    EXPECT_EQ(e.Text(), QString(TEdit::MaxTextLength, QLatin1Char('8')));
    e.setFocus();
    e.end(false);
    QTest::keyClicks(&e, QStringLiteral("9"));
    EXPECT_EQ(e.Text().size(), TEdit::MaxTextLength);
}

TEST(TEdit, KeyPressCanSwallowOrReplaceAKey)
{
    Window win;
    TEdit e(&win.w);
    e.show();
    QList<int> keys;
    e.OnKeyPress = [&](TObject*, QChar& k) {
        keys << k.unicode();
        if (k == QLatin1Char('.')) k = QChar(0);
        else if (k == QLatin1Char('a')) k = QLatin1Char('b');
    };
    QTest::keyClicks(&e, QStringLiteral("1.2a"));
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(e.Text(), QStringLiteral("12b"));
    EXPECT_EQ(keys, (QList<int>{'1', '.', '2', 'a', 13}));
}

// As the class library's edit boxes: the focus that comes by the keyboard or is moved there by the window
// selects the whole text, so what is typed next replaces it; a click places the caret and selects nothing.
TEST(TEdit, FocusByKeyboardOrProgramSelectsTheWholeTextAClickDoesNot)
{
    Window win;
    TEdit first(&win.w), second(&win.w);
    first.SetBounds(10, 10, 100, 22);
    second.SetBounds(10, 40, 100, 22);
    first.show();
    second.show();
    win.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    struct Way {
        const char* name;
        std::function<void()> focus;
    };
    const Way ways[] = {
        {"tab", [&] { QTest::keyClick(&first, Qt::Key_Tab); }},
        {"backtab", [&] { QTest::keyClick(&first, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"program", [&] { second.SetFocus(); }},
    };
    for (const Way& w : ways) {
        second.SetText(QStringLiteral("168"));
        second.setCursorPosition(1);
        first.SetFocus();
        w.focus();
        ASSERT_TRUE(second.hasFocus()) << w.name;
        EXPECT_EQ(second.selectedText(), QStringLiteral("168")) << w.name;
        QTest::keyClicks(&second, QStringLiteral("1"));
        EXPECT_EQ(second.Text(), QStringLiteral("1")) << w.name;
    }
    second.SetText(QStringLiteral("168"));
    first.SetFocus();
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(3, 11));
    ASSERT_TRUE(second.hasFocus());
    EXPECT_TRUE(second.selectedText().isEmpty());
    QTest::keyClicks(&second, QStringLiteral("1"));
    EXPECT_EQ(second.Text(), QStringLiteral("1168"));
}

TEST(TEdit, CanFocusFollowsVisibilityAndEnabledInItsWindow)
{
    QWidget top;  // never shown: the answer is what it would be once shown
    TEdit e(&top);
    EXPECT_TRUE(e.CanFocus());
    e.SetEnabled(false);
    EXPECT_FALSE(e.CanFocus());
    e.SetEnabled(true);
    e.SetVisible(false);
    EXPECT_FALSE(e.CanFocus());
}

TEST(TCheckBox, OnClickFiresWhenTheStateChangesByCodeOrClick)
{
    Window win;
    TCheckBox c(&win.w);
    c.SetCaption(QStringLiteral("GATEWAY"));
    c.adjustSize();
    c.show();
    int clicks = 0;
    c.OnClick = [&](TObject* s) {
        EXPECT_EQ(s, &c);
        ++clicks;
    };
    c.SetChecked(true);
    c.SetChecked(true);  // no change
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(5, c.height() / 2));
    EXPECT_FALSE(c.Checked());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(c.Caption(), QStringLiteral("GATEWAY"));
}

TEST(TComboBox, ProgrammedSelectionIsQuietAndOutOfRangeMeansNone)
{
    TComboBox c;
    c.SetStyle(csDropDownList);
    EXPECT_FALSE(c.isEditable());
    int changes = 0;
    c.OnChange = [&](TObject*) { ++changes; };
    c.SetItems({QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K")});
    EXPECT_EQ(c.ItemIndex(), -1);
    EXPECT_EQ(c.Items(), (QStringList{QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K")}));
    struct Case {
        int set, expect;
    };
    for (const Case k : {Case{2, 2}, Case{9, -1}, Case{0, 0}, Case{-5, -1}, Case{3, -1}}) {
        c.SetItemIndex(k.set);
        EXPECT_EQ(c.ItemIndex(), k.expect) << k.set;
    }
    c.SetItemIndex(1);
    EXPECT_EQ(c.Text(), QStringLiteral("250K"));
    EXPECT_EQ(changes, 0);
}

TEST(TComboBox, UserChoiceRaisesOnChange)
{
    Window win;
    TComboBox c(&win.w);
    c.SetStyle(csDropDownList);
    c.SetItems({QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")});
    c.SetItemIndex(0);
    c.show();
    int changes = 0;
    c.OnChange = [&](TObject* s) {
        EXPECT_EQ(s, &c);
        ++changes;
    };
    QTest::keyClick(&c, Qt::Key_Down);
    EXPECT_EQ(c.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST(TListBox, ProgrammedChangesAreQuietUserClicksAreNot)
{
    Window win;
    TListBox l(&win.w);
    l.SetBounds(0, 0, 200, 200);
    l.show();
    QList<int> clicked;
    l.OnClick = [&](TObject* s) {
        EXPECT_EQ(s, &l);
        clicked << l.ItemIndex();
    };
    l.SetItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    EXPECT_EQ(l.ItemIndex(), -1);
    EXPECT_EQ(l.Count(), 3);
    l.SetItemIndex(2);
    EXPECT_EQ(l.ItemIndex(), 2);
    l.SetItemIndex(7);
    EXPECT_EQ(l.ItemIndex(), -1);
    EXPECT_TRUE(clicked.isEmpty());

    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(1)).center());
    // A click beside the entries still clicks, with the selection as it was.
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_EQ(clicked, (QList<int>{1, 1, 2}));
    EXPECT_EQ(l.Items(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
}

// Focus alone selects nothing: a list box without a selection that takes the focus by Tab or Shift+Tab keeps
// ItemIndex -1, shows no line selected and raises no click; a click then selects and clicks, and focus
// leaving and coming back keeps that line without a click.
TEST(TListBox, FocusByKeyboardSelectsNothingAndDoesNotClick)
{
    Window win;
    TEdit before(&win.w), after(&win.w);
    TListBox l(&win.w);
    before.SetBounds(0, 0, 100, 22);
    l.SetBounds(0, 30, 200, 120);
    after.SetBounds(0, 160, 100, 22);
    QWidget::setTabOrder(&before, &l);
    QWidget::setTabOrder(&l, &after);
    for (QWidget* c : {static_cast<QWidget*>(&before), static_cast<QWidget*>(&l), static_cast<QWidget*>(&after)}) c->show();
    win.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    QList<int> clicked;
    l.OnClick = [&](TObject*) { clicked << l.ItemIndex(); };
    struct Way {
        const char* name;
        std::function<void()> focus;
    };
    const Way ways[] = {
        {"tab", [&] { before.SetFocus(); QTest::keyClick(&before, Qt::Key_Tab); }},
        {"backtab", [&] { after.SetFocus(); QTest::keyClick(&after, Qt::Key_Backtab, Qt::ShiftModifier); }},
    };
    for (const Way& w : ways) {
        l.SetItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        w.focus();
        ASSERT_TRUE(l.hasFocus()) << w.name;
        EXPECT_EQ(l.ItemIndex(), -1) << w.name;
        EXPECT_TRUE(l.selectedItems().isEmpty()) << w.name;
        EXPECT_TRUE(clicked.isEmpty()) << w.name;
    }
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(2)).center());
    EXPECT_EQ(clicked, QList<int>{2});
    before.SetFocus();
    QTest::keyClick(&before, Qt::Key_Tab);
    ASSERT_TRUE(l.hasFocus());
    EXPECT_EQ(l.ItemIndex(), 2);
    EXPECT_EQ(clicked, QList<int>{2});
    // Cleared by the program, the list again selects nothing on the next focus.
    l.SetItemIndex(-1);
    before.SetFocus();
    QTest::keyClick(&before, Qt::Key_Tab);
    ASSERT_TRUE(l.hasFocus());
    EXPECT_EQ(l.ItemIndex(), -1);
    EXPECT_EQ(clicked, QList<int>{2});
}

// With TabWidth, a tab in an item moves what follows to the next stop, TabWidth quarters of the font's
// average character width from the start of the item's text; a selected item keeps the stops.
TEST(TListBox, TabsJumpToStopsInDialogUnits)
{
    Window win;
    TListBox l(&win.w);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    l.setFont(f);
    l.SetBounds(0, 0, 300, 120);
    l.show();
    l.SetItems({QStringLiteral("W"), QStringLiteral("\tW"), QStringLiteral("ID\tW")});
    EXPECT_EQ(l.TabWidth(), 0);
    EXPECT_EQ(l.TabStopPixels(), 0);
    l.SetTabWidth(42);
    EXPECT_EQ(l.TabWidth(), 42);
    const int average = (QFontMetrics(f).horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    EXPECT_EQ(l.TabStopPixels(), 42 * average / 4);

    auto inkLeft = [&](int row) {
        QCoreApplication::processEvents();
        const QImage img = l.viewport()->grab().toImage();
        const QRect r = l.visualItemRect(l.item(row));
        const bool selected = l.item(row)->isSelected();
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const QColor c = img.pixelColor(x, y);
                const bool ink = selected ? c.lightness() > 200 : c.lightness() < 100;
                if (ink) return x;
            }
        return -1;
    };
    const int plain = inkLeft(0);
    ASSERT_GE(plain, 0);
    EXPECT_NEAR(inkLeft(1) - plain, l.TabStopPixels(), 1);
    EXPECT_NEAR(inkLeft(2) - plain, 0, 1) << "ID starts where the text starts";
    l.SetItemIndex(1);
    EXPECT_NEAR(inkLeft(1) - plain, l.TabStopPixels(), 1) << "selected, drawn in the highlight text colour";
}

TEST(TCheckListBox, ProgrammedMarksAreQuietUserMarksAreNot)
{
    Window win;
    TCheckListBox l(&win.w);
    l.setGeometry(0, 0, 200, 120);
    l.show();
    int checks = 0;
    l.OnClickCheck = [&](TObject* s) {
        EXPECT_EQ(s, &l);
        ++checks;
    };
    l.SetItems({"a", "b", "c"});
    l.SetChecked(2, true);
    l.SetChecked(7, true);
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(l.Checked(2));
    EXPECT_FALSE(l.Checked(0));
    EXPECT_FALSE(l.Checked(-1));
    // Space on the current entry is the user's mark.
    l.setFocus();
    l.setCurrentRow(0);
    QTest::keyClick(&l, Qt::Key_Space);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(l.Checked(0));
    QTest::keyClick(&l, Qt::Key_Space);
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(l.Checked(0));
    // New items start unchecked.
    l.SetItems({"x"});
    EXPECT_FALSE(l.Checked(0));
    EXPECT_EQ(checks, 2);
}

TEST(TGroupBox, CaptionIsDrawnOnTheFrameWithItsBlanks)
{
    TGroupBox g;
    g.resize(200, 60);
    g.SetCaption(QStringLiteral(" Ethernet  "));
    EXPECT_EQ(g.Caption(), QStringLiteral(" Ethernet  "));
    const QImage img = g.grab().toImage();
    const int mid = QFontMetrics(g.font()).height() / 2;
    // The frame's top line runs through the caption's middle: drawn left of the caption, covered under it.
    EXPECT_NE(img.pixelColor(3, mid), img.pixelColor(100, 40));
    EXPECT_EQ(img.pixelColor(10, mid), g.palette().color(QPalette::Window));
}

TEST(TPageControl, SheetsPagesAndTheActivePage)
{
    TPageControl pc;
    int changes = 0;
    pc.OnChange = [&](TObject*) { ++changes; };
    auto* a = new TTabSheet(&pc);
    a->SetCaption(QStringLiteral("Read"));
    auto* b = new TTabSheet(&pc);
    b->SetCaption(QStringLiteral("Write"));
    auto* c = new TTabSheet(&pc);
    c->SetTabVisible(false);
    EXPECT_EQ(pc.PageCount(), 3);
    EXPECT_EQ(pc.count(), 2);  // tabs shown
    EXPECT_EQ(pc.Pages(1), b);
    EXPECT_EQ(pc.Pages(3), nullptr);
    EXPECT_EQ(pc.Pages(-1), nullptr);
    EXPECT_EQ(c->PageIndex(), 2);
    EXPECT_EQ(pc.tabText(1), QStringLiteral("Write"));
    pc.SetActivePage(b);
    EXPECT_EQ(pc.ActivePageIndex(), 1);
    pc.SetActivePage(c);  // hidden tab: ignored
    EXPECT_EQ(pc.ActivePage(), b);
    c->SetTabVisible(true);
    EXPECT_EQ(pc.count(), 3);
    EXPECT_EQ(pc.ActivePage(), b);
    pc.SetActivePageIndex(2);
    EXPECT_EQ(pc.ActivePage(), c);
    EXPECT_EQ(changes, 0);
    delete a;
    EXPECT_EQ(pc.PageCount(), 2);
    EXPECT_EQ(b->PageIndex(), 0);
    EXPECT_EQ(changes, 0);
}

TEST(TPageControl, UserTabClickRaisesOnChange)
{
    Window win;
    auto* pc = new TPageControl(&win.w);
    pc->SetBounds(0, 0, 300, 200);
    auto* a = new TTabSheet(pc);
    a->SetCaption(QStringLiteral("Read"));
    auto* b = new TTabSheet(pc);
    b->SetCaption(QStringLiteral("Write"));
    pc->show();
    int changes = 0;
    pc->OnChange = [&](TObject* s) {
        EXPECT_EQ(s, pc);
        ++changes;
    };
    QTest::mouseClick(pc->tabBar(), Qt::LeftButton, {}, pc->tabBar()->tabRect(1).center());
    EXPECT_EQ(pc->ActivePage(), b);
    EXPECT_EQ(changes, 1);
}
