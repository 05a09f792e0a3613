// The grid unit's start-up and shutdown: registered numbers and clipboard format, the class registry with its
// conflict rule, the common-controls version rule, the focus-frame hook, and the unit-level routines.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_parse.h"

#include <QApplication>
#include <QMoveEvent>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The order is part of the check: Names() is compared as a list, and the conflict test depends on
// which names come before TGridSpin. A class added to the registration needs its place here and a
// new count in the second start-up test.
const QStringList gridClasses{
    "TZurIrovodUdav",          "TDropList",           "TArrowWindow",          "TGridCombo",
    "TGridSpin",               "TGridTransEdit",      "TGridTransCombo",       "TGridCheckBox",
    "TGridEditBtn",            "TGridDateTimePicker", "TGridUnitEditBtn",      "TGridTrackbarDropDown",
    "TGridMemoDropDown",       "TGridCalculatorDropDown", "TGridTimepickerDropDown", "TGridDetailPickerDropDown",
    "TGridGridDropDown",       "TGridColorDropDown",  "TGridImageDropDown",    "TGridButton",
    "TGridDatePicker",         "THeaderDragButton",   "TControlEdit",          "TControlCombo",
    "TScrollBar",              "TAdvRichEdit",        "TFooterPanel",          "TSearchPanel"};

TEST(AdvGridUnit, StartUpHasRunBeforeTheFirstGrid)
{
    TZurIrovodUdav g;
    ASSERT_TRUE(AdvGridUnitStarted());
    EXPECT_NE(GridEditDoneMsg, 0);
    EXPECT_NE(DTPShiftFocusMsg, 0);
    EXPECT_NE(GridEditDoneMsg, DTPShiftFocusMsg);
    // Qt reserves the numbers below QEvent::User for its own events, so a message number under it
    // could be taken for one of them.
    EXPECT_GE(GridEditDoneMsg, QEvent::User);
    EXPECT_TRUE(GridCellsClipFormat.contains("\"TZurIrovodUdav Cells\""));
    EXPECT_TRUE(IsComCtl470);
    EXPECT_NE(FocusHookHandle, nullptr);
    EXPECT_EQ(GridClassRegistry().Names(), gridClasses);
    EXPECT_EQ(GridClassRegistry().FindClass("TZurIrovodUdav"), ClassIdOf<TZurIrovodUdav>());
    EXPECT_EQ(GridClassRegistry().FindClass("TArrowWindow"), ClassIdOf<TArrowWindow>());
}

TEST(AdvGridUnit, SecondStartUpDoesNothing)
{
    // Calling start-up first makes the test independent of what ran before it; the values saved
    // next are those of a unit already started.
    AdvGridUnitStartup();
    const auto done = GridEditDoneMsg;
    const auto shift = DTPShiftFocusMsg;
    QObject* hook = FocusHookHandle;
    TZurIrovodUdav g;
    // The frame is attached between the two start-ups so that a second one resetting FocusGrid
    // would be noticed.
    g.AttachFocusFrame();
    AdvGridUnitStartup();
    EXPECT_EQ(GridEditDoneMsg, done);
    EXPECT_EQ(DTPShiftFocusMsg, shift);
    EXPECT_EQ(FocusHookHandle, hook);
    EXPECT_EQ(FocusGrid.data(), &g) << "a second start-up does not clear the focus grid";
    EXPECT_EQ(GridClassRegistry().Names().size(), 28);
    // Hiding the frame clears FocusGrid, which is shared by all grids, before this grid goes out
    // of scope.
    g.HideFocusFrame();
}

TEST(AdvGridUnit, CommonControlsVersionRule)
{
    // The high word is the major version and the low word the minor: 0x00040046 is 4.70 and
    // 0x00040045 is 4.69. 0x00060000 passes although its minor part is 0, so the parts cannot be
    // tested separately, and -1, the result for a file without a version, must count as too old.
    struct Case {
        int version;
        bool atLeast470;
    } cases[] = {{0x00040046, true}, {0x00040045, false}, {-1, false}, {0x00060000, true}, {0x00050050, true}, {0, false}};
    for (const Case& c : cases) EXPECT_EQ(ComCtlVersionAtLeast470(c.version), c.atLeast470) << std::hex << c.version;
    EXPECT_EQ(GetFileVersionMS("comctl32.dll"), -1) << "no file carries a version record here";
    EXPECT_EQ((PlatformComCtlVersionMS() >> 16) & 0xFF, 6);
    TZurIrovodUdav g;
    EXPECT_TRUE(g.IsComCtl6());
}

TEST(AdvGridUnit, RegistrationStopsQuietlyAtAConflict)
{
    TClassRegistry r;
    // Only the address matters: it is an identity that no grid class has, which makes the name
    // conflict.
    static const char other = 0;
    r.RegisterClass("TGridSpin", &other);
    RegisterGridClasses(r);
    // TGridSpin comes first because it was entered by hand. The four classes ahead of it in the
    // registration order follow, then the conflict ends the run without an exception reaching the
    // caller, and later classes stay unknown.
    EXPECT_EQ(r.Names(), (QStringList{"TGridSpin", "TZurIrovodUdav", "TDropList", "TArrowWindow", "TGridCombo"}));
    EXPECT_EQ(r.FindClass("TGridSpin"), &other);
    EXPECT_EQ(r.FindClass("TGridTransEdit"), nullptr);
    EXPECT_EQ(r.FindClass("TSearchPanel"), nullptr);
}

TEST(AdvGridUnit, RegisteringTheSameClassesAgainIsAccepted)
{
    TClassRegistry r;
    RegisterGridClasses(r);
    // The same name with the same identity is no conflict and adds no second entry. Only a
    // different identity throws, and the list is then left as it was.
    RegisterGridClasses(r);
    EXPECT_EQ(r.Names(), gridClasses);
    static const char other = 0;
    EXPECT_THROW(r.RegisterClass("TGridButton", &other), EFilerError);
    EXPECT_EQ(r.Names(), gridClasses);
}

// ---------------------------------------------------------------------------------------------------------
// The focus-frame hook

void moveWindow(QWidget& w, QPoint to)
{
    // The old position must be read before the move. The windows here are never shown, and Qt
    // holds back the move event of a hidden widget, so it is sent by hand; sendEvent returns after
    // the filters have run, and callers can check at once.
    const QPoint from = w.pos();
    w.move(to);
    QMoveEvent e(to, from);
    QApplication::sendEvent(&w, &e);
}

QRect expectedFrame(TZurIrovodUdav& g)
{
    const TRect r = g.CellRect(g.Col(), g.Row());
    // An overlay in the grid's window, or a window of its own on the screen.
    const QWidget* f = g.FocusWindow();
    // The corner has to be in the coordinates the frame's geometry uses: the screen's for a
    // separate window, otherwise those of its parent widget.
    const QPoint p = f->isWindow() ? g.mapToGlobal(QPoint(r.Left, r.Top)) : g.mapTo(f->parentWidget(), QPoint(r.Left, r.Top));
    // The frame starts 4 pixels outside the cell and is 9 larger each way: a 64 by 22 cell at (64,
    // 22) gives a 73 by 31 frame at (60, 18).
    return QRect(p.x() - 4, p.y() - 4, r.Width() + 9, r.Height() + 9);
}

TEST(AdvGridUnit, WithoutAFocusGridTheHookChangesNothing)
{
    QWidget window;
    auto* g = new TZurIrovodUdav(&window);
    // An earlier test may have left a frame grid behind, so the starting state is set explicitly.
    FocusGrid = nullptr;
    const QRect before = g->FocusWindow()->geometry();
    moveWindow(window, QPoint(40, 50));
    EXPECT_EQ(g->FocusWindow()->geometry(), before);
}

TEST(AdvGridUnit, OnlyTheLastGridThatShowedItsFrameFollowsWindowMoves)
{
    QWidget window;
    auto* first = new TZurIrovodUdav(&window);
    auto* second = new TZurIrovodUdav(&window);
    second->move(0, 260);
    first->AttachFocusFrame();
    // The second grid's current cell is moved to row 3 before attaching, so its frame is computed
    // from a cell other than the starting one. Attaching it also takes FocusGrid over from the
    // first grid.
    second->SetRow(3);
    second->AttachFocusFrame();
    ASSERT_EQ(FocusGrid.data(), second);
    const QRect firstFrame = first->FocusWindow()->geometry();

    moveWindow(window, QPoint(120, 70));
    EXPECT_EQ(second->FocusWindow()->geometry(), expectedFrame(*second));
    EXPECT_EQ(first->FocusWindow()->geometry(), firstFrame);

    second->HideFocusFrame();
    EXPECT_TRUE(FocusGrid.isNull());
    // The geometry is taken after hiding, so the check concerns only the later window move,
    // whatever hiding itself did to the frame.
    const QRect parked = second->FocusWindow()->geometry();
    moveWindow(window, QPoint(10, 10));
    EXPECT_EQ(second->FocusWindow()->geometry(), parked);
}

// Any grid's hiding of its frame clears the one frame grid, whichever grid that is.
TEST(AdvGridUnit, HidingAnyGridsFrameClearsTheFrameGrid)
{
    QWidget window;
    auto* first = new TZurIrovodUdav(&window);
    auto* second = new TZurIrovodUdav(&window);
    second->AttachFocusFrame();
    ASSERT_EQ(FocusGrid.data(), second);
    // The first grid never showed a frame, yet its call still clears the shared pointer that names
    // the second.
    first->HideFocusFrame();
    EXPECT_TRUE(FocusGrid.isNull());
}

TEST(AdvGridUnit, HookNeverConsumesEvents)
{
    QWidget window;
    auto* g = new TZurIrovodUdav(&window);
    g->AttachFocusFrame();
    struct Seen : QObject {
        int moves = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Move) ++moves;
            return false;
        }
    } seen;
    // Qt runs filters on the application object before those on the window. A hook there that
    // consumed the event would leave this count at 0.
    window.installEventFilter(&seen);
    moveWindow(window, QPoint(5, 6));
    EXPECT_EQ(seen.moves, 1);
    g->HideFocusFrame();
}

// ---------------------------------------------------------------------------------------------------------
// Shutdown (once per process: checked in a child process)

TEST(AdvGridUnitDeathTest, ShutdownRemovesTheHookClearsTheHintFontAndRunsOnce)
{
    TZurIrovodUdav g;
    // The statement runs in a child process, so the hook stays installed for the other tests. The
    // text set after the first shutdown must survive the second, and the start-up that follows
    // must not install the hook again. Leaving through _exit skips static destructors, so the exit
    // code reports only these checks.
    EXPECT_EXIT(
        {
            HintFontName = "Tahoma";
            FocusGrid = &g;
            AdvGridUnitShutdown();
            bool ok = FocusHookHandle == nullptr && HintFontName.isEmpty() && AdvGridUnitShutDown();
            ok = ok && FocusGrid.data() == &g;  // shutdown leaves the focus grid alone
            HintFontName = "again";
            AdvGridUnitShutdown();
            AdvGridUnitStartup();
            ok = ok && HintFontName == "again" && FocusHookHandle == nullptr;
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AdvGridUnitDeathTest, ShutdownWithoutAnInstalledHookOnlyClearsTheHintFont)
{
    AdvGridUnitStartup();
    // Clearing the handle in the child imitates a start-up that installed no hook; shutdown must
    // then still empty the hint font.
    EXPECT_EXIT(
        {
            FocusHookHandle = nullptr;
            HintFontName = "Arial";
            AdvGridUnitShutdown();
            _exit(HintFontName.isEmpty() && FocusHookHandle == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------------------------------------
// Unit-level routines

TEST(AdvGridUnit, FormatSettingsComeFromTheCurrentLocale)
{
    // Comma and full stop are swapped against English usage, so a getter returning fixed English
    // separators would fail. The two time formats are not set here and need only be non-empty.
    LocaleSettings s;
    s.decimalSeparator = u',';
    s.thousandSeparator = u'.';
    s.dateSeparator = u'-';
    s.timeSeparator = u'.';
    s.shortDateFormat = "dd-MM-yyyy";
    LocaleSettingsOverride o(s);
    EXPECT_EQ(GetDecimalSeparator(), QChar(u','));
    EXPECT_EQ(GetThousandSeparator(), QChar(u'.'));
    EXPECT_EQ(GetDateSeparator(), QChar(u'-'));
    EXPECT_EQ(GetTimeSeparator(), QChar(u'.'));
    EXPECT_EQ(GetShortDateFormat(), "dd-MM-yyyy");
    EXPECT_FALSE(GetShortTimeFormat().isEmpty());
    EXPECT_FALSE(GetLongTimeFormat().isEmpty());
}

TEST(AdvGridUnit, TransparentWindowsLetTheMousePass)
{
    QWidget w;
    MakeWindowTransparent(&w);
    EXPECT_TRUE(w.testAttribute(Qt::WA_TransparentForMouseEvents));
    // A null widget is accepted; the test passes by returning from the call.
    MakeWindowTransparent(nullptr);
}

}  // namespace
