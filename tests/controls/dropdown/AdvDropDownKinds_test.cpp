// The track bar, memo, calculator and time picker drop-downs opened, used by keys and mouse and closed with
// real events: the value reaches the edit, and each kind rendered open in two styles.
#include "CalculatorSequences.h"
#include "KindTestSupport.h"
#include "controls/dropdown/AdvCalculatorDropdown.h"
#include "controls/dropdown/AdvMemoDropDown.h"
#include "controls/dropdown/AdvTimePickerDropDown.h"
#include "controls/dropdown/AdvTrackBarDropDown.h"
#include "controls/foundation/AdvUtil_parse.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// ---- Track bar ----

TEST(TrackBarDropDown, KeepsTheValueWithinMinAndMax)
{
    TAdvTrackBarDropDown t;
    EXPECT_EQ(s(t.text()), "0");
    int changes = 0;
    t.OnTrackChange = [&](TObject*) { ++changes; };
    t.SetPosition(7);
    EXPECT_EQ(s(t.text()), "7");
    EXPECT_EQ(changes, 1);
    t.SetPosition(12);
    EXPECT_EQ(t.Position(), 10);
    t.SetMax(-1);
    EXPECT_EQ(t.Max(), 10);
    t.SetMin(11);
    EXPECT_EQ(t.Min(), 0);
}

TEST(TrackBarDropDown, UpAndDownStepByTheFrequencyWithinTheRange)
{
    KindWindow<TAdvTrackBarDropDown> w;
    typeKey(Qt::Key_Up);
    EXPECT_EQ(w.edit->Position(), 0);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->Position(), 1);
    w.edit->SetFrequency(2);
    w.edit->SetPosition(9);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->Position(), 9);  // 11 would pass Max
    typeKey(Qt::Key_Up);
    EXPECT_EQ(w.edit->Position(), 7);
    EXPECT_EQ(s(w.edit->text()), "7");
}

// A press, moves and a release as the window system delivers them: through the window under the mouse, so
// that the pop-up the press opens holds the mouse.
struct WindowMouse {
    QWidget* window;
    QPoint origin;  // of the edit in the window
    void press(int x) { QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, origin + QPoint(x, 10)); }
    void move(int x) { QTest::mouseMove(window->windowHandle(), origin + QPoint(x, 10)); }
    void release(int x) { QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, origin + QPoint(x, 10)); }
};

TEST(TrackBarDropDown, DraggingOverTheEditMovesByWholePageSizes)
{
    KindWindow<TAdvTrackBarDropDown> w;
    WindowMouse m{&w.window, w.edit->mapTo(&w.window, QPoint(0, 0))};
    m.press(10);
    ASSERT_TRUE(w.open()) << "the press opens the pop-up, which holds the mouse from now on";
    m.move(20);
    EXPECT_EQ(w.edit->Position(), 5);  // 10 pixels / page size 2
    EXPECT_EQ(s(w.edit->text()), "5");
    EXPECT_EQ(w.edit->TrackBar()->Position(), 5) << "the open track bar follows";
    for (int x = 21; x < 25; ++x) m.move(x);
    EXPECT_EQ(w.edit->Position(), 5);  // single pixels are not accumulated
    m.move(19);
    EXPECT_EQ(w.edit->Position(), 3);  // 5 pixels back from the last move at 24: 5 div 2
    // Over the track bar in the pop-up the press still drags the edit's value.
    TTrackBar* bar = w.edit->TrackBar();
    ASSERT_TRUE(bar->isVisible());
    const int barY = w.window.mapFromGlobal(bar->mapToGlobal(bar->rect().center())).y();
    ASSERT_TRUE(bar->rect().contains(bar->mapFromGlobal(w.window.mapToGlobal(QPoint(m.origin.x() + 23, barY)))));
    QTest::mouseMove(w.window.windowHandle(), QPoint(m.origin.x() + 23, barY));
    EXPECT_EQ(w.edit->Position(), 5);  // 4 pixels right of the last move
    EXPECT_EQ(w.edit->TrackBar()->Position(), 5);
    m.move(19);
    EXPECT_EQ(w.edit->Position(), 3);
    m.release(19);
    m.move(60);
    EXPECT_EQ(w.edit->Position(), 3) << "after the release moves drag no more";
    EXPECT_TRUE(w.open());
}

// A descendant's mouse steps are reached by the press, moves and release the window delivers, with the
// edit's client coordinates; calling the base keeps the drag.
TEST(TrackBarDropDown, ADescendantsMouseStepsAreReached)
{
    struct OwnMouse : TAdvTrackBarDropDown {
        using TAdvTrackBarDropDown::TAdvTrackBarDropDown;
        QStringList steps;
        void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
        {
            steps.push_back(QString::asprintf("down %d %d", int(Button), X));
            TAdvTrackBarDropDown::HandleMouseDown(Button, Shift, X, Y);
        }
        void HandleMouseMove(TShiftState Shift, int X, int Y) override
        {
            steps.push_back(QString::asprintf("move %d", X));
            TAdvTrackBarDropDown::HandleMouseMove(Shift, X, Y);
        }
        void HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
        {
            steps.push_back(QString::asprintf("up %d %d", int(Button), X));
            TAdvTrackBarDropDown::HandleMouseUp(Button, Shift, X, Y);
        }
    };
    KindWindow<OwnMouse> w;
    WindowMouse m{&w.window, w.edit->mapTo(&w.window, QPoint(0, 0))};
    m.move(10);
    w.edit->steps.clear();
    m.press(10);
    m.move(20);
    m.release(20);
    const QStringList expected{QString::asprintf("down %d 10", int(mbLeft)), "move 20",
                               QString::asprintf("up %d 20", int(mbLeft))};
    EXPECT_EQ(w.edit->steps, expected);
    EXPECT_EQ(w.edit->Position(), 5) << "the base steps drag";
    w.edit->HandleMouseMove({}, 40, 10);
    EXPECT_EQ(w.edit->Position(), 5) << "the base release step ended the drag";
}

// A page size of 0 would divide by zero: it drags a step a pixel. A negative one divides as any other.
TEST(TrackBarDropDown, APageSizeOfZeroDragsAPixelAStepANegativeOneDivides)
{
    struct Case {
        int page, expected;
    };
    for (const Case& c : {Case{0, 8}, Case{-3, 4}, Case{3, 6}}) {
        SCOPED_TRACE(c.page);
        KindWindow<TAdvTrackBarDropDown> w;
        w.edit->SetPosition(5);
        w.edit->SetPageSize(c.page);
        WindowMouse m{&w.window, w.edit->mapTo(&w.window, QPoint(0, 0))};
        m.press(10);
        m.move(13);
        m.release(13);
        EXPECT_EQ(w.edit->Position(), c.expected);
    }
}

// A press on the edit while its pop-up is open closes the pop-up (keeping the value) and is the edit's own
// press: it drags the value and does not open the pop-up again.
TEST(TrackBarDropDown, APressOnTheEditWhileOpenClosesThePopupAndDrags)
{
    KindWindow<TAdvTrackBarDropDown> w;
    w.edit->SetPosition(2);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QTest::keyClick(w.edit->TrackBar(), Qt::Key_Right);
    EXPECT_EQ(w.edit->Position(), 3);
    WindowMouse m{&w.window, w.edit->mapTo(&w.window, QPoint(0, 0))};
    m.press(10);
    QApplication::processEvents();
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->Position(), 3);
    m.move(20);
    EXPECT_EQ(w.edit->Position(), 8);
    m.release(20);
    QApplication::processEvents();
    EXPECT_FALSE(w.open());
}

// A right press starts a drag too; its context menu takes the release, and moves without a button held drag
// no more.
TEST(TrackBarDropDown, ARightClickWithItsMenuLeavesNoDrag)
{
    KindWindow<TAdvTrackBarDropDown> w;
    w.edit->setMouseTracking(true);  // a program that follows the mouse over the edit sees every move
    w.edit->SetPosition(2);
    WindowMouse m{&w.window, w.edit->mapTo(&w.window, QPoint(0, 0))};
    bool menuSeen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        menuSeen = true;
        QTest::mouseRelease(menu->windowHandle(), Qt::RightButton, {}, QPoint(-20, -20));
        menu->close();
    });
    QTest::mousePress(w.window.windowHandle(), Qt::RightButton, {}, m.origin + QPoint(10, 10));
    QApplication::processEvents();
    ASSERT_TRUE(menuSeen) << "the press opened the context menu";
    m.move(30);
    EXPECT_EQ(w.edit->Position(), 2);
}

TEST(TrackBarDropDown, TheTrackBarInThePopupSetsTheValueAndAClickOutsideKeepsIt)
{
    KindWindow<TAdvTrackBarDropDown> w;
    int changes = 0;
    w.edit->OnChange = [&](TObject*) { ++changes; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QTest::keyClick(w.edit->TrackBar(), Qt::Key_Right);
    QTest::keyClick(w.edit->TrackBar(), Qt::Key_Right);
    EXPECT_EQ(s(w.edit->text()), "2");
    EXPECT_EQ(changes, 2);
    w.render("trackbar_luna");
    clickIn(&w.window, QPoint(300, 110));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->Position(), 2);
    EXPECT_EQ(changes, 2);
}

// A descendant's pop-up step is reached, once, and the track bar is still the pop-up's content.
TEST(TrackBarDropDown, ADescendantsPopupStepIsReached)
{
    KindWindow<CountsPopupMade<TAdvTrackBarDropDown>> w;
    EXPECT_EQ(w.edit->made, 1);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->made, 1);
    ASSERT_NE(w.edit->TrackBar(), nullptr);
    EXPECT_EQ(w.edit->TrackBar()->parentWidget(), w.popup());
    QTest::keyClick(w.edit->TrackBar(), Qt::Key_Right);
    EXPECT_EQ(s(w.edit->text()), "1");
}

TEST(TrackBarDropDown, EscapeBringsBackTheLastAssignedText)
{
    KindWindow<TAdvTrackBarDropDown> w;
    w.edit->SetMin(-5);
    typeKey(Qt::Key_F4);
    QTest::keyClick(w.edit->TrackBar(), Qt::Key_Right);
    EXPECT_EQ(w.edit->Position(), 1);
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->Position(), 0);
}

// A text that is no integer raises the conversion error after OnChange has fired (reported as an error box,
// as every error out of an event is); the position stays.
TEST(TrackBarDropDown, ATextThatIsNoNumberRaisesAfterOnChange)
{
    for (const char* text : {"abc", "", "12x"}) {
        SCOPED_TRACE(text);
        TAdvTrackBarDropDown t;
        t.SetPosition(4);
        int changes = 0;
        t.OnChange = [&](TObject*) { ++changes; };
        testsupport::StrictScript script;
        script.Push([&](ModalRequest& r) {
            EXPECT_EQ(r.type, mtError);
            EXPECT_EQ(r.text, QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
            EXPECT_EQ(changes, 1) << "OnChange fired first";
            return mrOk;
        });
        t.SetPlainText(QString::fromUtf8(text));
        EXPECT_EQ(t.Position(), 4);
    }
}

// ---- Memo ----

TEST(MemoDropDown, TheEditShowsADigestOfTheLines)
{
    KindWindow<TAdvMemoDropDown> w;
    w.edit->SetEditorEnabled(false);
    w.edit->SetMemoText({"first", "second"});
    EXPECT_EQ(s(w.edit->text()), "first...");
    w.edit->SetMemoText({"only"});
    EXPECT_EQ(s(w.edit->text()), "only");
    w.edit->SetMemoText({QString(200, u'w')});
    EXPECT_TRUE(w.edit->text().endsWith("...")) << s(w.edit->text());
    EXPECT_LT(w.edit->text().length(), 100);
}

// Fault mended: an edit too narrow even for "..." showed "..." alone; the line stays whole there.
TEST(MemoDropDown, ALineWithNoRoomEvenForTheEllipsisIsShownWhole)
{
    KindWindow<TAdvMemoDropDown> w;
    w.edit->SetEditorEnabled(false);
    w.edit->resize(w.edit->DropDownButtonWidth() + 12, 21);  // four pixels of text room inside the frame
    QApplication::processEvents();
    ASSERT_GT(w.edit->GetEditRect().Width(), 0);
    w.edit->SetMemoText({"first line", "second"});
    EXPECT_EQ(s(w.edit->text()), "first line");
    w.edit->resize(200, 21);
    QApplication::processEvents();
    w.edit->SetMemoText({"first line", "second"});
    EXPECT_EQ(s(w.edit->text()), "first line...") << "with room, the digest as before";
}

// The first line is measured against the edit's text rectangle alone: with no text room at all it is shown
// whole, without "...".
TEST(MemoDropDown, AnEditWithoutTextRoomShowsTheFirstLineWhole)
{
    for (const int extra : {-6, -2, 0}) {
        SCOPED_TRACE(extra);
        KindWindow<TAdvMemoDropDown> w;
        w.edit->SetEditorEnabled(false);
        w.edit->resize(w.edit->DropDownButtonWidth() + extra, 21);
        QApplication::processEvents();
        ASSERT_LE(w.edit->GetEditRect().Width(), 0);
        w.edit->SetMemoText({"ab", "cd"});
        EXPECT_EQ(s(w.edit->text()), "ab");
        EXPECT_EQ(w.edit->MemoText(), QStringList({"ab", "cd"}));
    }
}

TEST(MemoDropDown, TypingIntoTheEditReplacesTheLines)
{
    KindWindow<TAdvMemoDropDown> w;
    w.edit->SetMemoText({"a", "b"});
    w.edit->selectAll();
    typeText("word");
    EXPECT_EQ(w.edit->MemoText(), QStringList({"word"}));
}

TEST(MemoDropDown, LinesEditedInThePopupAreKeptOrDropped)
{
    KindWindow<TAdvMemoDropDown> w;
    w.edit->SetTextValue("word");
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QTest::keyClick(w.edit->Memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.edit->Memo(), Qt::Key_Return);  // Enter stays in the memo: a new line
    QTest::keyClicks(w.edit->Memo(), "more");
    EXPECT_TRUE(w.open());
    w.render("memo_luna");
    QTest::keyClick(w.edit->Memo(), Qt::Key_Escape);  // reaches the edit: cancelled
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->MemoText(), QStringList({"word"}));
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QTest::keyClick(w.edit->Memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.edit->Memo(), Qt::Key_Return);
    QTest::keyClicks(w.edit->Memo(), "kept");
    QTest::keyClick(w.edit->Memo(), Qt::Key_F4);  // closes, keeping the lines
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->MemoText(), QStringList({"word", "kept"}));
}

// OnMemoChange reports what changes the memo's lines: opening and closing the pop-up (kept or cancelled) over
// unchanged lines reports nothing, a typed character does.
TEST(MemoDropDown, OpeningAndClosingReportNoChangeOfTheMemo)
{
    KindWindow<TAdvMemoDropDown> w;
    w.edit->SetMemoText({"one", "two"});
    int changes = 0;
    w.edit->OnMemoChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, w.edit);
        ++changes;
    };
    for (Qt::Key close : {Qt::Key_F4, Qt::Key_Escape}) {
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        QTest::keyClick(w.popup()->windowHandle(), close);
        QApplication::processEvents();
        ASSERT_FALSE(w.open());
        EXPECT_EQ(changes, 0) << close;
    }
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QTest::keyClick(w.popup()->windowHandle(), Qt::Key_X);
    const int typed = changes;
    EXPECT_GE(typed, 1) << "typed into the memo";
    const QString lines = w.edit->Memo()->LinesText();
    EXPECT_TRUE(lines.contains(u'x'));
    QTest::keyClick(w.popup()->windowHandle(), Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_FALSE(w.open());
    EXPECT_EQ(changes, typed) << "the close takes the lines without writing them again";
    EXPECT_EQ(w.edit->MemoText(), memodropdown::SplitLines(lines));
}

// A descendant's pop-up step is reached, once, and the memo is still the pop-up's content.
TEST(MemoDropDown, ADescendantsPopupStepIsReached)
{
    KindWindow<CountsPopupMade<TAdvMemoDropDown>> w;
    EXPECT_EQ(w.edit->made, 1);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->made, 1);
    ASSERT_NE(w.edit->Memo(), nullptr);
    EXPECT_EQ(w.edit->Memo()->parentWidget(), w.popup());
    QTest::keyClicks(w.edit->Memo(), "line");
    QTest::keyClick(w.edit->Memo(), Qt::Key_F4);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->MemoText(), QStringList({"line"}));
}

TEST(MemoDropDown, CtrlAInTheMemoSelectsItsText)
{
    KindWindow<TAdvMemoDropDown> w;
    w.edit->SetMemoText({"one", "two"});
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QTest::keyClick(w.edit->Memo(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.edit->Memo()->textCursor().selectedText().length(), 7);
    EXPECT_TRUE(w.open());
}

TEST(MemoDropDown, WithTheEditorTheEditShowsTheWholeTextLinesEndedByCrLf)
{
    KindWindow<TAdvMemoDropDown> w;
    w.edit->SetMemoText({"a", "b"});
    EXPECT_EQ(s(w.edit->Text()), "a\r\nb\r\n");
    EXPECT_EQ(w.edit->Text(), w.edit->MemoTextText());
    EXPECT_EQ(w.edit->MemoText(), QStringList({"a", "b"})) << "showing the text leaves the lines alone";
    w.edit->SetMemoText({});
    EXPECT_EQ(s(w.edit->Text()), "");
}

// What reaches the edit from the open memo: every key held with Alt (down and typed), Escape and F4; the
// rest stays in the memo, and Ctrl+A (with or without Alt) selects all of the memo.
TEST(MemoDropDown, TheMemoHandsAltKeysEscapeAndF4ToTheEdit)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool downReachesEdit;
        QChar typed;  // the character the edit's key press sees, null for none
        bool selectsAll;
    };
    const Case cases[] = {
        {"Alt+@", Qt::Key_At, Qt::AltModifier, true, QChar(u'@'), false},
        {"Ctrl+Alt+A", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, true, QChar(), true},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, false, QChar(), true},
        {"Ctrl+numpad 1 (the key code 97)", Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, false, QChar(), true},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, false, QChar(), false},
        {"plain x", Qt::Key_X, Qt::NoModifier, false, QChar(), false},
        {"Left", Qt::Key_Left, Qt::NoModifier, false, QChar(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindWindow<TAdvMemoDropDown> w;
        w.edit->SetMemoText({"one", "two"});
        std::vector<int> downs;
        std::vector<QChar> presses;
        w.edit->OnKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) { downs.push_back(Key); };
        w.edit->OnKeyPress = [&](TObject*, QChar& Key) { presses.push_back(Key); };
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        downs.clear();
        presses.clear();
        QTest::keyClick(w.edit->Memo(), c.key, c.mods);
        QApplication::processEvents();
        EXPECT_EQ(std::count(downs.begin(), downs.end(), int(c.key)) > 0, c.downReachesEdit);
        if (c.typed.isNull()) EXPECT_TRUE(presses.empty());
        else EXPECT_EQ(presses, std::vector<QChar>({c.typed}));
        if (c.selectsAll) EXPECT_EQ(w.edit->Memo()->textCursor().selectedText().length(), 7);
        if (w.open()) typeKey(Qt::Key_Escape);
    }
}

TEST(MemoDropDown, AutoDropOpensOnTabbingInAndClosingDoesNotReopen)
{
    KindWindow<TAdvMemoDropDown> w;
    auto* other = new QLineEdit(&w.window);
    other->move(20, 60);
    other->show();
    w.edit->SetAutoDrop(true);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.open());
    typeKey(Qt::Key_Tab);
    EXPECT_TRUE(w.open());
    EXPECT_TRUE(w.edit->Memo()->hasFocus());  // the lines take the keys
    typeKey(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w.open());
    EXPECT_TRUE(w.edit->hasFocus());
    w.edit->SetAutoDrop(false);  // without it, tabbing in leaves the pop-up closed
    other->setFocus();
    typeKey(Qt::Key_Tab);
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_FALSE(w.open());
}

// AutoDrop opens the pop-up when the edit is entered (becomes its window's active control), not at every
// focus gain: the window coming back to the front leaves it closed.
TEST(MemoDropDown, AutoDropOpensOnEnteringNotOnTheWindowComingBack)
{
    KindWindow<TAdvMemoDropDown> w;
    auto* other = new QLineEdit(&w.window);
    other->move(20, 60);
    other->show();
    w.edit->SetAutoDrop(true);
    other->setFocus();
    QApplication::processEvents();
    typeKey(Qt::Key_Tab);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Escape);
    ASSERT_FALSE(w.open());
    ASSERT_TRUE(w.edit->hasFocus());
    QWidget elsewhere;
    elsewhere.setGeometry(500, 100, 100, 50);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QApplication::processEvents();
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_FALSE(w.open()) << "the window's return is no entering";
    // Entered again from another control: it opens.
    other->setFocus(Qt::TabFocusReason);
    w.edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(w.open());
    if (w.open()) typeKey(Qt::Key_Escape);
}

TEST(MemoDropDown, APopupMenuFreedByTheProgramIsForgotten)
{
    // Freed while the pop-up is closed, and while it is open.
    for (bool whileOpen : {false, true}) {
        SCOPED_TRACE(whileOpen ? "freed while open" : "freed while closed");
        KindWindow<TAdvMemoDropDown> w;
        auto* menu = new QMenu;
        menu->addAction(QStringLiteral("Insert"));
        w.edit->SetMemoPopup(menu);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        clickAt(w.edit->Memo(), QPoint(10, 10), Qt::RightButton);
        EXPECT_TRUE(menu->isVisible()) << "the program's menu is the memo's";
        menu->close();
        if (!whileOpen) {
            typeKey(Qt::Key_Escape);
            ASSERT_FALSE(w.open());
        }
        delete menu;
        EXPECT_EQ(w.edit->MemoPopup(), nullptr);
        if (!whileOpen) {
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
        }
        // The memo's own menu opens now (modal): closed as soon as it shows.
        QTimer::singleShot(0, [] {
            if (auto* own = qobject_cast<QMenu*>(QApplication::activePopupWidget())) own->close();
        });
        clickAt(w.edit->Memo(), QPoint(10, 10), Qt::RightButton);
        EXPECT_TRUE(w.open());
        typeKey(Qt::Key_Escape);
    }
}

// ---- Calculator ----

struct DotDecimal {
    LocaleSettingsOverride o{[] {
        LocaleSettings l = currentLocaleSettings();
        l.decimalSeparator = u'.';
        l.thousandSeparator = u',';
        return l;
    }()};
};

// A new calculator opens white whatever its style gave, also once shown (polished) and loaded; its key pad
// takes the style's button colours all the same. A style set later brings the style's pop-up colour.
TEST(CalculatorDropDown, ANewCalculatorOpensWhiteWithTheStylesKeys)
{
    KindWindow<TAdvCalculatorDropdown> w;
    EXPECT_EQ(w.edit->DropDownColor(), TColor(0xFFFFFF));
    w.edit->Loaded();
    EXPECT_EQ(w.edit->DropDownColor(), TColor(0xFFFFFF));
    EXPECT_EQ(w.edit->CalcButtonAppearance().Color(), w.edit->ButtonAppearance().Color());
    EXPECT_EQ(w.edit->CalcButtonAppearance().GlowColorHot(), w.edit->ButtonAppearance().ColorDownTo());
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->ButtonPanel()->Color(), TColor(0xFFFFFF));
    typeKey(Qt::Key_Escape);
    w.edit->SetComponentStyle(tsOffice2007Luna);
    EXPECT_NE(w.edit->DropDownColor(), TColor(0xFFFFFF));
}

// A new calculator keeps the base's DropDownEnabled (false) and opens all the same.
TEST(CalculatorDropDown, ANewCalculatorKeepsDropDownEnabledOffAndOpens)
{
    KindWindow<TAdvCalculatorDropdown> w;
    EXPECT_FALSE(w.edit->DropDownEnabled());
    typeKey(Qt::Key_F4);
    EXPECT_TRUE(w.open());
    typeKey(Qt::Key_Escape);
}

struct EnterCountingCalculator : TAdvCalculatorDropdown {
    using TAdvCalculatorDropdown::TAdvCalculatorDropdown;
    int enters = 0;
    void HandleCMEnter() override
    {
        ++enters;
        TAdvCalculatorDropdown::HandleCMEnter();
    }
};

// Entering the edit selects the value through the overridable entering step; the window coming back to the
// front is no entering and keeps the caret where it was.
TEST(CalculatorDropDown, EnteringSelectsTheValueTheWindowComingBackDoesNot)
{
    KindWindow<EnterCountingCalculator> w;
    QLineEdit before(&w.window);
    before.setGeometry(0, 60, 80, 21);
    before.show();
    w.edit->SetEditorEnabled(false);
    w.edit->SetValue(12);
    before.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(before.hasFocus());
    w.edit->deselect();
    const int entered = w.edit->enters;
    QWidget* win = before.window();
    QTest::keyClick(win, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->enters, entered + 1);
    EXPECT_FALSE(w.edit->selectedText().isEmpty());

    QWidget other;
    other.setGeometry(500, 100, 100, 100);
    QLineEdit e2(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    e2.setFocus();
    QApplication::processEvents();
    w.edit->deselect();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QApplication::processEvents();
    ASSERT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->enters, entered + 1);
    EXPECT_TRUE(w.edit->selectedText().isEmpty());
}

TEST(CalculatorDropDown, ThePadCalculatesLeftToRightAndEnterKeepsTheResult)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    EXPECT_EQ(s(w.edit->Text()), "0.00");
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TCustomButtonPanel* pad = w.edit->ButtonPanel();
    for (const char* k : {"2", "+", "3", "*", "4", "="}) clickIn(pad, padKey(pad, tagOf(k)));
    EXPECT_EQ(s(w.edit->Text()), "20.00");
    EXPECT_TRUE(w.open());
    w.render("calculator_luna");
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(s(w.edit->Text()), "20.00");
    EXPECT_DOUBLE_EQ(w.edit->Value(), 20);
}

TEST(CalculatorDropDown, KeysTypedIntoThePadCalculate)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeText("12+3");
    EXPECT_EQ(s(w.edit->Text()), "3.00");
    typeText("=");
    EXPECT_EQ(s(w.edit->Text()), "15.00");
    typeKey(Qt::Key_Escape);  // cancelled: the text the calculator last wrote stays
    EXPECT_FALSE(w.open());
    EXPECT_EQ(s(w.edit->Text()), "15.00");
}

// Enter typed into the open pad is "=" and closes it: the pending operation is taken.
TEST(CalculatorDropDown, EnterTypedIntoThePadEqualsAndCloses)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeText("2+3");
    EXPECT_EQ(s(w.edit->Text()), "3.00");
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(s(w.edit->Text()), "5.00");
    EXPECT_EQ(w.edit->Engine().PendingOperation(), -1);
}

// A digit typed into the pad that starts a new number is the pad's own: OnKeyPress sees only the digits
// that go on into the display as typed characters.
TEST(CalculatorDropDown, ADigitStartingANumberInThePadIsNotAKeyPressEvent)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    QString seen;
    w.edit->OnKeyPress = [&](TObject*, QChar& Key) { seen += Key; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeText("12");
    EXPECT_EQ(s(w.edit->Text()), "12.00");
    EXPECT_EQ(s(seen), "2");
    typeKey(Qt::Key_Escape);
}

// Backspace on the pad writes the display less its last character through the Text setter, which formats it
// and puts the caret at the start: the Backspace character that follows removes nothing.
TEST(CalculatorDropDown, BackspaceOnThePadWritesTheRestFormattedAndItsCharacterRemovesNothing)
{
    DotDecimal dot;
    struct Case {
        int precision;
        const char* typed;
        const char* shown;
        const char* after;
    };
    const Case cases[] = {
        {2, "12", "12.00", "12.00"},
        {0, "123", "123", "12"},
        {0, "7", "7", "0"},
    };
    for (const Case& c : cases) {
        KindWindow<TAdvCalculatorDropdown> w;
        w.edit->SetPrecision(c.precision);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        typeText(c.typed);
        EXPECT_EQ(s(w.edit->Text()), c.shown) << c.typed;
        typeKey(Qt::Key_Backspace);
        EXPECT_EQ(s(w.edit->Text()), c.after) << c.typed << " precision " << c.precision;
        typeKey(Qt::Key_Escape);
    }
}

void clickKeys(TCustomButtonPanel* pad, const QString& keys)
{
    for (const QString& k : keys.split(u' ', Qt::SkipEmptyParts)) clickIn(pad, padKey(pad, tagOf(k)));
}

// CalcResult is the "=" step alone: the edit is modified by what the step writes, not by a key click.
TEST(CalculatorDropDown, CalcResultMarksTheEditModifiedOnlyThroughTheNumberItWrites)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    struct Case {
        double first;
        QChar op;
        double second;
        const char* shown;
        bool modified;  // a number written marks it; "Error" is written as text, which clears the mark
    };
    const Case cases[] = {{6, u'*', 7, "42.00", true}, {5, u'/', 0, "Error", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        w.edit->SetValue(c.first);
        QChar k = c.op;
        w.edit->HandleKeyPress(k);
        w.edit->SetValue(c.second);
        ASSERT_FALSE(w.edit->GetModified());
        w.edit->CalcResult();
        EXPECT_EQ(s(w.edit->Text()), c.shown);
        EXPECT_EQ(w.edit->GetModified(), c.modified);
    }
    // Digits clicked after it make a whole number: the decimal scale starts again.
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TCustomButtonPanel* pad = w.edit->ButtonPanel();
    clickKeys(pad, "1 . 5");
    EXPECT_EQ(s(w.edit->Text()), "1.50");
    w.edit->CalcResult();
    clickKeys(pad, "7 8");
    EXPECT_EQ(s(w.edit->Text()), "78.00");
    EXPECT_TRUE(w.edit->GetModified()) << "the pad's keys mark it";
    typeKey(Qt::Key_Return);
}

TEST(CalculatorDropDown, OperatorsHandedToTheClosedControlCalculate)
{
    DotDecimal dot;
    TAdvCalculatorDropdown c;
    c.SetValue(6);
    QChar k = u'*';
    c.HandleKeyPress(k);
    EXPECT_TRUE(k.isNull());
    c.SetValue(7);
    c.CalcResult();
    EXPECT_EQ(s(c.Text()), "42.00");
    c.SetPlainText("-");  // no number: the conversion error is raised, the step is not taken
    k = u'+';
    EXPECT_THROW(c.HandleKeyPress(k), platform::EConvertError);
    EXPECT_EQ(s(c.Text()), "-");
}

// A character the key-press step drops still goes on to the base's step, as #0: OnKeyPress hears of it.
TEST(CalculatorDropDown, ACharacterTheKeyPressStepDropsReachesOnKeyPressAsNul)
{
    DotDecimal dot;
    struct Case {
        QChar key;
        const char* shown;
        ushort heard;  // what OnKeyPress gets
    };
    const Case cases[] = {
        {u'x', "12.00", 0},   // no number character
        {u',', "12.00", 0},   // the thousand separator
        {u'.', "12.00", 0},   // a second decimal separator
        {u'*', "12.00", 0},   // an operator of the closed control: calculated, then dropped
        {u'=', "12.00", 0},
        {u'-', "12.00", u'-'},  // subtracts and goes on as a character
        {u'5', "12.00", u'5'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.key).toStdString());
        TAdvCalculatorDropdown calc;
        calc.SetValue(12);
        std::vector<ushort> heard;
        calc.OnKeyPress = [&](TObject*, QChar& Key) { heard.push_back(Key.unicode()); };
        QChar k = c.key;
        calc.HandleKeyPress(k);
        EXPECT_EQ(k.unicode(), c.heard);
        EXPECT_EQ(heard, std::vector<ushort>{c.heard});
        EXPECT_EQ(s(calc.Text()), c.shown);
    }
}

// The focus gain selects the whole value only with AutoSelect; without it the caret goes before the decimal
// separator.
TEST(CalculatorDropDown, AFocusGainSelectsTheValueOnlyWithAutoSelect)
{
    DotDecimal dot;
    for (bool autoSelect : {true, false}) {
        SCOPED_TRACE(autoSelect);
        KindWindow<TAdvCalculatorDropdown> w;
        QLineEdit other(&w.window);
        other.move(20, 60);
        other.show();
        w.edit->SetAutoSelect(autoSelect);
        w.edit->SetValue(12);
        other.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(other.hasFocus());
        w.edit->deselect();
        w.edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(w.edit->hasFocus());
        EXPECT_EQ(s(w.edit->selectedText()), autoSelect ? "12.00" : "");
        if (!autoSelect) EXPECT_EQ(w.edit->cursorPosition(), 2) << "the caret before the decimal separator";
    }
}

// A descendant's pop-up step is reached, once, and the pad is still the pop-up's content.
TEST(CalculatorDropDown, ADescendantsPopupStepIsReached)
{
    KindWindow<CountsPopupMade<TAdvCalculatorDropdown>> w;
    EXPECT_EQ(w.edit->made, 1);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->made, 1);
    ASSERT_NE(w.edit->ButtonPanel(), nullptr);
    EXPECT_EQ(w.edit->ButtonPanel()->parentWidget(), w.popup());
    clickIn(w.edit->ButtonPanel(), padKey(w.edit->ButtonPanel(), 7));
    EXPECT_EQ(s(w.edit->Text()), "7.00");
}

TEST(CalculatorDropDown, OperatorsTypedIntoTheClosedEditCalculateAndAreNotTyped)
{
    DotDecimal dot;
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"12+", "12.00"},       // the pending sum shows what it has so far
        {"12+3", "3.00"},       // a digit after an operator starts a new number
        {"12+3=", "15.00"},
        {"2+3*4=", "20.00"},    // left to right
        {"9-4=", "5.00"},       // a typed minus subtracts: it is not a sign in the text
        {"8/2=", "4.00"},
        {"5/0=", "Error"},
        {"200+10%", "20.00"},
        {"200+10%=", "220.00"},
        {"7+c4=", "4.00"},      // "c" clears the pending operation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        KindWindow<TAdvCalculatorDropdown> w;
        typeText(QString::fromLatin1(c.typed));
        EXPECT_FALSE(w.open()) << "typing does not open the pad";
        EXPECT_EQ(s(w.edit->Text()), c.shown);
    }
}

TEST(CalculatorDropDown, ThousandSeparatorsComeAndGo)
{
    DotDecimal dot;
    TAdvCalculatorDropdown c;
    c.SetValue(1234.5);
    c.SetShowThousandSeparator(true);
    EXPECT_EQ(s(c.Text()), "1,234.50");
    EXPECT_DOUBLE_EQ(c.Value(), 1234.5);
    c.SetShowThousandSeparator(false);
    EXPECT_EQ(s(c.Text()), "1234.50");
}

// With more decimals shown than the scale counts, digits after the ninth decimal change nothing.
TEST(CalculatorDropDown, DecimalsAfterTheNinthChangeNothingAtAnyPrecision)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    w.edit->SetPrecision(12);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TCustomButtonPanel* pad = w.edit->ButtonPanel();
    clickKeys(pad, "1 .");
    for (int k = 1; k <= 12; ++k) {
        clickKeys(pad, "1");
        const int typed = std::min(k, 9);
        EXPECT_EQ(s(w.edit->Text()), "1." + std::string(typed, '1') + std::string(12 - typed, '0')) << k << " ones";
    }
}

// MaxLength refuses digits, "+/-" and "." (clicked or typed), never the display: a result longer than the
// limit shows whole, and the operators go on with it.
TEST(CalculatorDropDown, MaxLengthRefusesEntryButNeverCutsTheDisplay)
{
    DotDecimal dot;
    {
        KindWindow<TAdvCalculatorDropdown> w;
        w.edit->SetValue(12345);
        w.edit->SetMaxLength(5);
        EXPECT_EQ(w.edit->MaxLength(), 5);
        EXPECT_EQ(s(w.edit->Text()), "12345.00");
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        TCustomButtonPanel* pad = w.edit->ButtonPanel();
        clickKeys(pad, "MS C 1 2");
        EXPECT_EQ(s(w.edit->Text()), "12.00");
        clickKeys(pad, "3 +/- .");
        EXPECT_EQ(s(w.edit->Text()), "12.00") << "the display has MaxLength characters";
        clickKeys(pad, "MR");
        EXPECT_EQ(s(w.edit->Text()), "12345.00");
        clickKeys(pad, "+ MR =");
        EXPECT_EQ(s(w.edit->Text()), "24690.00");
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
    }
    // Typed into the edit (over the value, selected on entering): characters go in while the text is shorter
    // than the limit.
    KindWindow<TAdvCalculatorDropdown> w;
    w.edit->SetMaxLength(5);
    typeText("123456.");
    EXPECT_EQ(s(w.edit->Text()), "12345");
}

// The key-press step keeps every character the platform classes as a number, not only the ASCII digits.
TEST(CalculatorDropDown, TheKeyPressStepKeepsEveryNumberCharacter)
{
    DotDecimal dot;
    TAdvCalculatorDropdown c;
    c.SetValue(12);
    for (const QChar k : {QChar(u'7'), QChar(0x00B2), QChar(0x00BD), QChar(0x0663)}) {
        QChar key = k;
        c.HandleKeyPress(key);
        EXPECT_EQ(key, k) << std::hex << int(k.unicode());
    }
    QChar letter = u'x';
    c.HandleKeyPress(letter);
    EXPECT_TRUE(letter.isNull());
}

class CalculatorPadKeys : public ::testing::TestWithParam<Sequence> {};

// The table of the arithmetic, clicked on the pad of an open control: its edit shows the display.
TEST_P(CalculatorPadKeys, ShowTheResultInTheEdit)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    clickKeys(w.edit->ButtonPanel(), GetParam().keys);
    EXPECT_EQ(s(w.edit->Text()), GetParam().display) << GetParam().keys;
    EXPECT_TRUE(w.open());
}

INSTANTIATE_TEST_SUITE_P(Table, CalculatorPadKeys, ::testing::ValuesIn(CalculatorSequences()));

TEST(CalculatorDropDown, OverflowAndVeryLongInputOnThePad)
{
    DotDecimal dot;
    KindWindow<TAdvCalculatorDropdown> w;
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TCustomButtonPanel* pad = w.edit->ButtonPanel();
    const QString nines = QString("9 ").repeated(200);
    clickKeys(pad, nines + "* " + nines + "=");
    EXPECT_EQ(s(w.edit->Text()), "0.00");  // the product overflows: the accumulator is zeroed and shown
    clickKeys(pad, "C " + QString("9 ").repeated(400));
    const double v = w.edit->Value();
    EXPECT_GT(v, 1e307);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(w.edit->Text().endsWith(".00")) << s(w.edit->Text().right(20));
    clickKeys(pad, "/ 9 =");
    EXPECT_GT(w.edit->Value(), 1e306);
    EXPECT_TRUE(w.open());
    // The memory holds a sum past the largest number the display holds: MR shows 0.00 (no number fits), yet
    // taking the largest number off again gives it back. A percentage too large to hold shows 0.00 too.
    const QString largest = "C " + QString("9 ").repeated(400);
    clickKeys(pad, largest);
    const QString shownLargest = w.edit->Text();
    clickKeys(pad, "MS M+ MR");
    EXPECT_EQ(s(w.edit->Text()), "0.00");
    clickKeys(pad, largest + "+/- M+ MR");
    EXPECT_EQ(s(w.edit->Text()), s(shownLargest));
    clickKeys(pad, largest + "+ " + largest + "%");
    EXPECT_EQ(s(w.edit->Text()), "0.00");
}

// ---- Time picker ----

TDateTime at(int h, int m, int sec = 0, int ms = 0) { return platform::EncodeTime(h, m, sec, ms); }

struct ColonTime {
    LocaleSettingsOverride o{[] {
        LocaleSettings l = currentLocaleSettings();
        l.timeSeparator = u':';
        return l;
    }()};
};

TEST(TimePickerDropDown, ShowsTheTimeInItsForm)
{
    ColonTime colon;
    TAdvTimePickerDropDown t;
    EXPECT_EQ(s(t.text()), "00:00:00");
    EXPECT_EQ(t.WatchAppearance().BackgroundColor(), 0xFFEFE3u);  // the clock takes the edit's style
    t.SetShowSeconds(false);
    EXPECT_EQ(s(t.text()), "00:00");
    t.SetTime(at(10, 15, 45));
    EXPECT_EQ(s(t.text()), "10:15");
    EXPECT_DOUBLE_EQ(t.Time(), at(10, 15));  // read back without seconds
    t.SetShowSeconds(true);
    t.SetTime(at(8, 1, 2, 500));
    EXPECT_EQ(s(t.text()), "08:01:02");
    EXPECT_DOUBLE_EQ(t.Time(), at(8, 1, 2));
}

TEST(TimePickerDropDown, UpAndDownChangeThePartUnderTheCaret)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    int changes = 0;
    w.edit->OnTimeChange = [&](TObject*) { ++changes; };
    w.edit->SetTime(at(0, 15, 30));
    EXPECT_EQ(changes, 0);  // Time writes raise nothing
    w.edit->setCursorPosition(1);
    typeKey(Qt::Key_Up);
    EXPECT_EQ(s(w.edit->text()), "23:15:30");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.edit->cursorPosition(), 1);
    w.edit->SetTime(at(10, 59));
    w.edit->setCursorPosition(4);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(s(w.edit->text()), "10:00:00");  // the hour does not carry
    w.edit->setCursorPosition(7);
    typeKey(Qt::Key_Up);
    EXPECT_EQ(s(w.edit->text()), "10:00:59");
}

// In an editable picker the key OnKeyDown leaves decides: taken, it changes nothing; turned into another
// key, that key steps the time.
TEST(TimePickerDropDown, UpAndDownStepTheKeyOnKeyDownLeaves)
{
    ColonTime colon;
    struct Case {
        const char* name;
        int leftBy;  // what OnKeyDown makes of Up; -1 leaves it
        const char* shown;
        int timeChanges;
    };
    const Case cases[] = {
        {"left alone", -1, "08:15:30", 1},
        {"taken", 0, "09:15:30", 0},
        {"turned into Down", Qt::Key_Down, "10:15:30", 1},
        {"turned into Left", Qt::Key_Left, "09:15:30", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindWindow<TAdvTimePickerDropDown> w;
        w.edit->SetEditorEnabled(true);
        w.edit->SetTime(at(9, 15, 30));
        int changes = 0;
        w.edit->OnTimeChange = [&](TObject*) { ++changes; };
        w.edit->OnKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_Up && c.leftBy >= 0) Key = c.leftBy;
        };
        w.edit->setCursorPosition(1);
        typeKey(Qt::Key_Up);
        EXPECT_EQ(s(w.edit->text()), c.shown);
        EXPECT_EQ(changes, c.timeChanges);
    }
}

// In an editable picker the step leaves the key to the edit's own handling, which moves nothing: the caret
// stays in the part it stepped.
TEST(TimePickerDropDown, AStepInAnEditablePickerKeepsTheCaret)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetEditorEnabled(true);
    w.edit->SetTime(at(9, 15, 30));
    for (const int c : {1, 4, 7}) {
        w.edit->setCursorPosition(c);
        typeKey(Qt::Key_Down);
        EXPECT_EQ(w.edit->cursorPosition(), c);
        EXPECT_FALSE(w.edit->hasSelectedText()) << c;
        typeKey(Qt::Key_Up);
        EXPECT_EQ(w.edit->cursorPosition(), c);
    }
    EXPECT_EQ(s(w.edit->text()), "09:15:30");
}

// A part above its range is ignored; a negative one is no time at all and raises the conversion error,
// leaving the time, the text and the event alone.
TEST(TimePickerDropDown, ChangingAPartToANegativeValueRaises)
{
    ColonTime colon;
    TAdvTimePickerDropDown t;
    t.SetTime(at(9, 15, 30));
    int changes = 0;
    t.OnTimeChange = [&](TObject*) { ++changes; };
    const std::vector<std::pair<const char*, std::function<void(int)>>> parts = {
        {"hour", [&](int v) { t.ChangeHour(v); }},
        {"minute", [&](int v) { t.ChangeMinute(v); }},
        {"second", [&](int v) { t.ChangeSecond(v); }},
    };
    for (const auto& [name, change] : parts) {
        SCOPED_TRACE(name);
        EXPECT_THROW(change(-1), platform::EConvertError);
        EXPECT_NO_THROW(change(std::string(name) == "hour" ? 24 : 60));
        EXPECT_DOUBLE_EQ(t.Time(), at(9, 15, 30));
        EXPECT_EQ(s(t.text()), "09:15:30");
        EXPECT_EQ(changes, 0);
    }
    t.ChangeHour(23);
    EXPECT_EQ(s(t.text()), "23:15:30");
    EXPECT_EQ(changes, 1);
}

TEST(TimePickerDropDown, TheClockInThePopupSetsTheTime)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetTime(at(9, 30));
    // The hands animate; the clock reports the time once its hand has arrived.
    auto settle = [&] {
        for (int i = 0; i < 200 && w.edit->Watch()->Animating(); ++i) QTest::qWait(5);
    };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvWatch* clock = w.edit->Watch();
    ASSERT_NE(clock, nullptr);
    const TWatchGeometry g = clock->Geometry();
    clickIn(clock, QPoint(g.CX + int(g.R / 2), g.CY));  // 3 o'clock
    settle();
    EXPECT_EQ(s(w.edit->text()), "03:30:00");
    typeKey(Qt::Key_PageUp);  // keys in the pop-up go to the clock
    settle();
    EXPECT_EQ(s(w.edit->text()), "04:30:00");
    w.render("timepicker_luna");
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_DOUBLE_EQ(w.edit->Time(), at(4, 30));
    typeKey(Qt::Key_F4);
    typeKey(Qt::Key_PageUp);
    settle();
    EXPECT_EQ(s(w.edit->text()), "05:30:00");
    typeKey(Qt::Key_Escape);  // cancelled: the time the pop-up opened with
    EXPECT_FALSE(w.open());
    EXPECT_DOUBLE_EQ(w.edit->Time(), at(4, 30));
    EXPECT_EQ(s(w.edit->text()), "04:30:00");
}

// Enter and Escape in the closed picker settle nothing from the clock: the time changed in the edit stays.
TEST(TimePickerDropDown, EnterAndEscapeWhileClosedKeepTheTypedTime)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetTime(at(9, 30));
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Return);
    ASSERT_FALSE(w.open());
    // The hour stepped in the edit.
    w.edit->setCursorPosition(1);
    typeKey(Qt::Key_Up);
    const TDateTime typed = w.edit->Time();
    ASSERT_NE(typed, at(9, 30));
    const std::string shown = s(w.edit->text());
    typeKey(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w.edit->Time(), typed);
    typeKey(Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(w.edit->Time(), typed);
    EXPECT_EQ(s(w.edit->text()), shown);
}

// A key typed right after a click on the AM/PM box acts on the hour the click set.
TEST(TimePickerDropDown, AKeyAfterTheAmPmClickActsOnTheNewHour)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetTime(at(9, 30));
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvWatch* clock = w.edit->Watch();
    ASSERT_NE(clock, nullptr);
    const TRect box = clock->GetAMPMRect();
    clickIn(clock, QPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2));
    EXPECT_EQ(s(w.edit->text()), "21:30:00") << "the edit follows before the click returns";
    typeKey(Qt::Key_PageUp);
    for (int i = 0; i < 200 && clock->Animating(); ++i) QTest::qWait(5);
    EXPECT_EQ(s(w.edit->text()), "22:30:00");
    typeKey(Qt::Key_Escape);
}

// The clock fills the pop-up's content (the picker, when shown, below it), so a larger pop-up shows a larger
// clock: set by DropDownWidth and DropDownHeight, or by the user's sizing.
TEST(TimePickerDropDown, TheClockFillsThePopupAboveThePicker)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetDropDownWidth(260);
    w.edit->SetDropDownHeight(260);
    w.edit->SetTime(at(10, 8));
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QApplication::processEvents();
    TAdvWatch* clock = w.edit->Watch();
    ASSERT_NE(clock, nullptr);
    const QWidget* panel = w.edit->Control();
    ASSERT_NE(panel, nullptr);
    const int bw = w.edit->DropDownBorderWidth();
    EXPECT_EQ(w.popup()->size(), QSize(260, 260));
    EXPECT_EQ(panel->geometry(), QRect(bw, bw, 260 - 2 * bw, 260 - 2 * bw));
    EXPECT_EQ(clock->geometry(), QRect(0, 0, panel->width(), panel->height())) << "the clock fills the panel";
    EXPECT_EQ(clock->Geometry().Face.Width(), 260 - 2 * bw - 20) << "a face as large as the clock allows";
    w.render("timepicker_260");
    typeKey(Qt::Key_Escape);

    w.edit->SetShowTimePicker(true);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QApplication::processEvents();
    const QWidget* picker = w.edit->TimePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->geometry().bottom(), panel->height() - 1) << "the picker at the panel's bottom";
    EXPECT_EQ(picker->width(), panel->width());
    EXPECT_EQ(clock->geometry(), QRect(0, 0, panel->width(), picker->y())) << "the clock over the rest";
    w.render("timepicker_260_picker");

    // Sized by the user: the clock follows.
    w.popup()->resize(300, 320);
    QApplication::processEvents();
    EXPECT_EQ(panel->width(), 300 - 2 * bw);
    EXPECT_EQ(clock->geometry(), QRect(0, 0, panel->width(), picker->y()));
    EXPECT_EQ(picker->geometry().bottom(), panel->height() - 1);
    typeKey(Qt::Key_Escape);
}

// An animation factor of 0 would divide by zero in the clock's every animation step.
TEST(TimePickerDropDown, AnAnimationFactorBelowOneIsTakenAsOne)
{
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetAnimationFactor(0);
    EXPECT_EQ(w.edit->AnimationFactor(), 1);
    w.edit->SetAnimationFactor(-3);
    EXPECT_EQ(w.edit->AnimationFactor(), 1);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->Watch()->AnimationFactor(), 1) << "handed to the clock";
    typeKey(Qt::Key_PageUp);
    for (int i = 0; i < 200 && w.edit->Watch()->Animating(); ++i) QTest::qWait(5);
    EXPECT_FALSE(w.edit->Watch()->Animating());
    typeKey(Qt::Key_Escape);
}

// A typed hour above 23 (or a minute or second above 59) fails in the time encoding with its conversion
// error; the time stays.
TEST(TimePickerDropDown, AnImpossibleTypedTimeRaisesAndLeavesTheTime)
{
    ColonTime colon;
    TAdvTimePickerDropDown t;
    t.SetTime(at(7, 0, 1));
    for (const char* typed : {"25:00:00", "07:61:00", "07:00:99"}) {
        SCOPED_TRACE(typed);
        {
            const QSignalBlocker quiet(&t);
            t.SetPlainText(typed);
        }
        EXPECT_THROW(t.HandleChange(), platform::EConvertError);
        EXPECT_DOUBLE_EQ(t.Time(), at(7, 0, 1));
    }
    {
        const QSignalBlocker quiet(&t);
        t.SetPlainText("23:00:00");
    }
    t.HandleChange();
    EXPECT_DOUBLE_EQ(t.Time(), at(23, 0, 0));
}

// The text is read as shown: positions of the mask not typed yet are blanks, which count as 0.
TEST(TimePickerDropDown, ATypedTimeWithBlanksIsReadWithZerosForThem)
{
    ColonTime colon;
    TAdvTimePickerDropDown t;
    t.SetTime(at(7, 0, 1));
    struct Case {
        const char* shown;
        double time;
    };
    // In order; a leading blank leaves the text short of the full form, so the time stays.
    const Case cases[] = {{"1 :30:00", at(10, 30, 0)}, {"2 :4 :05", at(20, 40, 5)}, {" 9:00:05", at(20, 40, 5)},
                          {"12:34:56", at(12, 34, 56)}};
    for (const Case& c : cases) {
        {
            const QSignalBlocker quiet(&t);
            t.SetPlainText(c.shown);
        }
        ASSERT_EQ(t.displayText().toStdString(), c.shown);
        t.HandleChange();
        EXPECT_DOUBLE_EQ(t.Time(), c.time) << c.shown;
    }
}

// Up and Down step the part where the selection starts: with everything selected, the hour.
TEST(TimePickerDropDown, UpOverASelectionStepsThePartWhereItStarts)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetTime(at(9, 15, 30));
    w.edit->setFocus();
    w.edit->selectAll();
    typeKey(Qt::Key_Up);
    EXPECT_EQ(s(w.edit->text()), "08:15:30");
}

// Keys typed into the pop-up's time picker reach the drop-down's key events (its key-down and key-up
// steps); Up and Down stay with the picker.
TEST(TimePickerDropDown, KeysInThePopupsTimePickerReachTheKeyEvents)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetShowTimePicker(true);
    w.edit->SetEditorEnabled(true);  // a non-editable edit takes its keys before its key-down event
    w.edit->SetTime(at(9, 15, 30));
    QList<int> down, up;
    w.edit->OnKeyDown = [&](TObject*, int& Key, Qt::KeyboardModifiers) { down << Key; };
    w.edit->OnKeyUp = [&](TObject*, int& Key, Qt::KeyboardModifiers) { up << Key; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    QWidget* picker = w.edit->TimePicker();
    ASSERT_NE(picker, nullptr);
    down.clear();
    up.clear();
    QTest::keyClick(picker, Qt::Key_Right);
    EXPECT_EQ(down, QList<int>{Qt::Key_Right});
    EXPECT_EQ(up, QList<int>{Qt::Key_Right});
    const QTime before = w.edit->TimePicker()->time();
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(down, QList<int>{Qt::Key_Right}) << "Up stays with the picker";
    EXPECT_NE(w.edit->TimePicker()->time(), before);
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_FALSE(w.open());
}

struct ClockKey {
    int h, m;
    Qt::Key key;
    const char* shows;  // after the pop-up closed with Enter
};

class TimePickerClockKeys : public ::testing::TestWithParam<ClockKey> {};

// Keys typed into the open pop-up move the clock's hands; Enter takes the clock's time.
TEST_P(TimePickerClockKeys, SetTheTimeThroughTheOpenPopup)
{
    ColonTime colon;
    KindWindow<TAdvTimePickerDropDown> w;
    w.edit->SetAnimation(false);
    w.edit->SetTime(at(GetParam().h, GetParam().m));
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(GetParam().key);
    EXPECT_TRUE(w.open());
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(s(w.edit->text()), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Table, TimePickerClockKeys, ::testing::Values(
    ClockKey{15, 5, Qt::Key_A, "03:05:00"}, ClockKey{10, 7, Qt::Key_A, "10:07:00"},
    ClockKey{3, 5, Qt::Key_P, "15:05:00"}, ClockKey{22, 10, Qt::Key_PageUp, "23:10:00"},
    ClockKey{23, 10, Qt::Key_PageUp, "00:10:00"}, ClockKey{0, 10, Qt::Key_PageDown, "23:10:00"},
    ClockKey{7, 10, Qt::Key_Home, "12:10:00"}, ClockKey{10, 45, Qt::Key_End, "11:00:00"},
    ClockKey{0, 0, Qt::Key_Left, "23:59:00"}, ClockKey{10, 59, Qt::Key_Right, "11:00:00"}));

TEST(KindLooks, EachKindOpenInTwoStyles)
{
    ColonTime colon;
    DotDecimal dot;
    for (TQeltStyle style : {tsOffice2007Luna, tsOffice2010Black}) {
        const QString suffix = style == tsOffice2007Luna ? "luna" : "black";
        {
            KindWindow<TAdvCalculatorDropdown> w;
            w.edit->SetComponentStyle(style);
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
            w.render("look_calculator_" + suffix);
        }
        {
            KindWindow<TAdvTimePickerDropDown> w;
            w.edit->SetComponentStyle(style);
            w.edit->SetShowTimePicker(true);
            w.edit->SetTime(at(10, 8));
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
            EXPECT_EQ(w.edit->Watch()->Appearance().BackgroundColor(), w.edit->WatchAppearance().BackgroundColor());
            w.render("look_timepicker_" + suffix);
        }
        {
            KindWindow<TAdvTrackBarDropDown> w;
            w.edit->SetComponentStyle(style);
            w.edit->SetPosition(6);
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
            w.render("look_trackbar_" + suffix);
        }
        {
            KindWindow<TAdvMemoDropDown> w;
            w.edit->SetComponentStyle(style);
            w.edit->SetMemoText({"first line", "second line"});
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
            w.render("look_memo_" + suffix);
        }
    }
}

}  // namespace
