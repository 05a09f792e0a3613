// Style vocabulary, the Windows and Office look probes, the theme watcher, and the visual-styles binders.
#include "controls/foundation/ATXPVS.h"
#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/AdvXPVS.h"

#include "common/EventGuardSupport.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A stand-in visual-styles library: counts loads and frees, answers IsThemeActive and GetCurrentThemeName,
// and can lack one entry point.
struct FakeLibrary {
    // Static because the entry points are plain functions without an object to read from. The
    // values are therefore shared by all instances, and what one test sets stays in force for the
    // next one in the same process.
    static inline bool themeActive = true;
    static inline const char16_t* colourName = u"NormalColor";
    // Counted per object, and only successful loads count, so loads equal to frees means that each
    // library taken was given back.
    int loads = 0, frees = 0;
    bool present = true;
    // Name of the one entry point that resolves to null although the load itself succeeds.
    QString missing;

    static bool isThemeActive() { return themeActive; }
    // Copies at most maxColour - 1 characters and then the terminator, so maxColour must be at
    // least 1: with 5, "NormalColor" arrives as "Norm". File and size names come back empty, and 0
    // reports success.
    static HRESULT currentThemeName(char16_t* file, int, char16_t* colour, int maxColour, char16_t* size, int)
    {
        file[0] = 0;
        size[0] = 0;
        int i = 0;
        for (; colourName[i] && i < maxColour - 1; ++i) colour[i] = colourName[i];
        colour[i] = 0;
        return 0;
    }
    // Stands for all the other entry points. Its signature matches none in particular, so it
    // serves as a non-null address to test for and not as something to call.
    static HRESULT other() { return 0; }

    TThemeLibrary library()
    {
        // The three callables load, resolve and free. They capture this, so the FakeLibrary must
        // outlive every binder that holds the result.
        return TThemeLibrary{[this] {
                                 if (!present) return false;
                                 ++loads;
                                 return true;
                             },
                             [this](const char* name) -> void* {
                                 // Tested before the two real answers, so that these can be
                                 // withheld too.
                                 if (missing == QLatin1String(name)) return nullptr;
                                 if (!strcmp(name, "IsThemeActive")) return reinterpret_cast<void*>(&isThemeActive);
                                 if (!strcmp(name, "GetCurrentThemeName")) return reinterpret_cast<void*>(&currentThemeName);
                                 return reinterpret_cast<void*>(&other);
                             },
                             [this] { ++frees; }};
    }
};

// The keys ending in General mark an installed version, while those ending in Common carry the
// Theme value.
const QString office11 = "Software\\Microsoft\\Office\\11.0\\Common\\General";
const QString office12 = "Software\\Microsoft\\Office\\12.0\\Common\\General";
const QString office14 = "Software\\Microsoft\\Office\\14.0\\Common\\General";
const QString common12 = "Software\\Microsoft\\Office\\12.0\\Common";
const QString common14 = "Software\\Microsoft\\Office\\14.0\\Common";

}  // namespace

// Checks the borders of each run instead of every member. The 2007 run starts at 4, the 2010 run
// at 7 and otUnknown is 10, which leaves three numbers for each of the two.
TEST(AdvStyleIF, VocabularyKeepsItsOrdinals)
{
    EXPECT_EQ(tsOffice2003Blue, 0);
    EXPECT_EQ(tsCustom, 8);
    EXPECT_EQ(tsOffice2007Silver, 9);
    EXPECT_EQ(tsTerminal, 12);
    EXPECT_EQ(tsOffice2010Black, 15);
    EXPECT_EQ(QeltStyleCount, 16);
    EXPECT_EQ(ot2003Classic, 3);
    EXPECT_EQ(ot2007Blue, 4);
    EXPECT_EQ(ot2010Blue, 7);
    EXPECT_EQ(otUnknown, 10);
    EXPECT_EQ(OfficeThemeChangeMessage, 2993);
}

// A stage hands over to the next only when it has no value at all. Any stored number settles the
// result, even an unknown one: 0 under 2010 gives ot2003Blue although 2007 says 3. An unknown
// number thus ends in 2003 blue, whereas finding nothing anywhere ends in 2003 classic.
TEST(AdvStyleIF, DetectOfficeThemeFollowsOffice2010ThenOffice2007ThenTheColourScheme)
{
    struct Case {
        const char* name;
        int theme14;  // -2: no key, -1: key without value
        int theme12;
        const char16_t* scheme;  // nullptr: no visual styles
        int expected;
    };
    const Case cases[] = {
        {"2010 blue", 1, -2, nullptr, ot2010Blue},
        {"2010 silver", 2, -2, nullptr, ot2010Silver},
        {"2010 black", 3, 1, nullptr, ot2010Black},
        {"2010 value 0", 0, 3, nullptr, ot2003Blue},
        {"2010 unknown value", 9, -2, nullptr, ot2003Blue},
        {"2010 key without value, 2007 black", -1, 3, nullptr, ot2007Black},
        {"2007 blue", -2, 1, nullptr, ot2007Blue},
        {"2007 silver", -2, 2, nullptr, ot2007Silver},
        {"2007 unknown", -2, 7, nullptr, ot2003Blue},
        {"nothing, no visual styles", -2, -2, nullptr, ot2003Classic},
        {"2007 key without value", -2, -1, nullptr, ot2003Classic},
        {"Luna blue", -2, -2, u"NormalColor", ot2003Blue},
        {"olive", -2, -2, u"HomeStead", ot2003Olive},
        {"silver", -2, -2, u"Metallic", ot2003Silver},
        {"other scheme", -2, -2, u"Aero", ot2003Classic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryRegistry reg;
        // With -2 neither condition of a pair holds and the key stays absent. With -1 the key
        // exists but is empty.
        if (c.theme14 == -1) reg.AddKey(common14);
        if (c.theme14 >= 0) reg.SetInteger(common14, "Theme", c.theme14);
        if (c.theme12 == -1) reg.AddKey(common12);
        if (c.theme12 >= 0) reg.SetInteger(common12, "Theme", c.theme12);
        FakeLibrary fake;
        // A null scheme makes the load fail, as on a system without the library. The name is still
        // set to a real string, because the copy loop would read through a null pointer.
        fake.present = c.scheme != nullptr;
        FakeLibrary::colourName = c.scheme ? c.scheme : u"";
        EXPECT_EQ(DetectOfficeTheme(reg, fake.library()), c.expected);
        // Holds in every case: both stay 0 when the library cannot be loaded.
        EXPECT_EQ(fake.loads, fake.frees);
    }
}

// Calls the overloads without arguments, which use the platform's own registry and library.
TEST(AdvStyleIF, ThisPlatformHasNoOfficeAndNoVisualStyles)
{
    EXPECT_EQ(InstalledOfficeVersion(), 0);
    EXPECT_EQ(WindowsColorScheme(), 0);
    // With no Office key and no colour scheme, detection runs through to its last fallback.
    EXPECT_EQ(DetectOfficeTheme(), ot2003Classic);
    EXPECT_FALSE(PlatformRegistry().KeyExists(common14));
    // These probes answer yes although no visual styles can be loaded here, so a true result does
    // not mean that a theme is available.
    EXPECT_TRUE(IsWinXP());
    EXPECT_TRUE(IsComCtl6());
    EXPECT_TRUE(VistaApiPresent());
    EXPECT_EQ(DefaultUIFontName(), QStringLiteral("Segoe UI"));
}

// The newest version wins when several keys are present. Version 11 alone gives 0, the same as no
// key, so 0 does not tell the two apart.
TEST(AdvStyleIF, InstalledOfficeVersionTakesTheLastKeyPresent)
{
    struct Case {
        std::vector<QString> keys;
        int expected;
    };
    const Case cases[] = {
        {{}, 0}, {{office11}, 0}, {{office12}, 1}, {{office14}, 2}, {{office11, office12}, 1}, {{office12, office14}, 2},
        {{office11, office14}, 2},
    };
    for (const Case& c : cases) {
        TMemoryRegistry reg;
        for (const QString& k : c.keys) reg.AddKey(k);
        EXPECT_EQ(InstalledOfficeVersion(reg), c.expected) << c.keys.size();
    }
}

// One registry is built up step by step: no key, an empty key, a key with another value, then the
// value itself. The result for absence is -1 and not 0, because 0 can be stored and detection
// treats it as an answer.
TEST(AdvStyleIF, ReadOfficeThemeValueIsMinusOneForMissingKeysOrValues)
{
    TMemoryRegistry reg;
    EXPECT_EQ(ReadOfficeThemeValue(reg, common14), -1);
    reg.AddKey(common14);
    EXPECT_EQ(ReadOfficeThemeValue(reg, common14), -1);
    reg.SetInteger(common14, "Other", 5);
    EXPECT_EQ(ReadOfficeThemeValue(reg, common14), -1);
    reg.SetInteger(common14, "Theme", 2);
    EXPECT_EQ(ReadOfficeThemeValue(reg, common14), 2);
}

TEST(AdvStyleIF, WindowsColorSchemeNeedsAnActiveThemeAndBothEntries)
{
    FakeLibrary fake;
    // The scheme's name is only part of this text, so the probe cannot be comparing the whole
    // string.
    FakeLibrary::colourName = u"Luna.msstyles Metallic";
    FakeLibrary::themeActive = true;
    EXPECT_EQ(WindowsColorScheme(fake.library()), 3);
    // An inactive theme gives 0 even though the library would still supply a name.
    FakeLibrary::themeActive = false;
    EXPECT_EQ(WindowsColorScheme(fake.library()), 0);
    FakeLibrary::themeActive = true;
    fake.missing = "GetCurrentThemeName";
    EXPECT_EQ(WindowsColorScheme(fake.library()), 0);
    fake.missing = "IsThemeActive";
    EXPECT_EQ(WindowsColorScheme(fake.library()), 0);
    // The library is given back every time it was taken.
    EXPECT_EQ(fake.loads, 4);
    // Four calls, four loads, four frees: the early exits for an inactive theme and for a missing
    // entry must release the library too.
    EXPECT_EQ(fake.frees, 4);
}

// ---- watcher ----

TEST(ThemeNotifier, NeverWatchesOnThisPlatform)
{
    QWidget owner;
    TThemeNotifier notifier(&owner);
    // Without a watching thread, the register calls below have to cope with its absence.
    EXPECT_EQ(notifier.RegMonitorThread(), nullptr);
    QWidget w;
    notifier.RegisterWindow(&w);  // nothing to register with, and no failure
    notifier.UnRegisterWindow(&w);
}

TEST(ThemeNotifier, SharedNotifierIsCreatedOnceAndForgottenWithItsOwner)
{
    auto owner = std::make_unique<QObject>();
    TThemeNotifier* first = SharedThemeNotifier(owner.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), owner.get());
    // Once the shared notifier exists the argument is ignored, so even nullptr returns the
    // existing one.
    EXPECT_EQ(SharedThemeNotifier(nullptr), first);
    // The notifier is a child of the owner and dies with it. Its destructor must clear the shared
    // reference, or the next call would return a dangling pointer. The test then checks the new
    // parent instead of comparing addresses, since the allocator may reuse the old one.
    owner.reset();  // destroys the notifier
    QObject other;
    TThemeNotifier* second = SharedThemeNotifier(&other);
    EXPECT_EQ(second->parent(), &other);
    // The end of any notifier, not only the shared one, clears the shared reference.
    {
        QWidget window;
        TThemeNotifier own(&window);
        // Constructing a notifier directly does not replace the shared one, but its destructor at
        // the end of this block clears the reference.
        EXPECT_EQ(SharedThemeNotifier(nullptr), second);
    }
    QObject third;
    TThemeNotifier* next = SharedThemeNotifier(&third);
    // Comparing addresses is sound here: second is still alive as a child of other, so its memory
    // cannot have been reused.
    EXPECT_NE(next, second);
    EXPECT_EQ(next->parent(), &third);
}

TEST(ThemeNotifier, NotifierWindowFiresOnTheThemeChangeMessage)
{
    TThemeNotifierWindow window;
    int fired = 0;
    window.OnOfficeThemeChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &window);
        ++fired;
    };
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack. The ordinary user event that follows must not raise the count.
    TOfficeThemeChangeEvent change(0x80000001u, common14);
    QCoreApplication::sendEvent(&window, &change);
    QEvent other(QEvent::User);
    QCoreApplication::sendEvent(&window, &other);
    EXPECT_EQ(fired, 1);
}

// The watcher's notification arrives as a posted event; a handler that raises there shows one error box and
// the next notification still reaches it.
TEST(ThemeNotifier, AThemeChangeHandlerThatRaisesShowsOneErrorBox)
{
    testsupport::RaisingHandler handler(QStringLiteral("theme change"));
    testsupport::StrictScript script;
    TThemeNotifierWindow window;
    window.OnOfficeThemeChange = testsupport::Running(handler);
    auto notify = [&window] {
        // A posted event belongs to Qt, which deletes it after delivery, so it has to come from
        // the heap. sendPostedEvents then delivers it at once, without a running event loop.
        QCoreApplication::postEvent(&window, new TOfficeThemeChangeEvent(0x80000001u, common14));
        QCoreApplication::sendPostedEvents(&window);
    };
    const testsupport::GuardDrive drive{testsupport::AnsweringErrorBox(script, notify), {}};
    testsupport::ExpectReportedAndGoingOn(handler, script, drive);
}

TEST(ThemeNotifier, HandleListKeepsOrderAndRemovesTheFirstEqualEntry)
{
    QWidget a, b, c;
    THandleList list;
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&b), 1);
    list.Insert(0, &c);
    // The list is now c, a, b, a, with one widget in it twice.
    list.Add(&a);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Items(0), &c);
    EXPECT_TRUE(list.HasValue(&b));
    // Only the a at index 1 goes, which leaves c, b, a.
    list.DeleteValue(&a);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(1), &b);
    EXPECT_EQ(list.Items(2), &a);
    list.DeleteValue(nullptr);  // absent: nothing
    EXPECT_EQ(list.Count(), 3);
    list.Delete(0);
    EXPECT_FALSE(list.HasValue(&c));
    // After the deletion above two entries remain, so index 2 is one past the last. Inserting at 3
    // lies even beyond the end.
    EXPECT_THROW(list.Items(2), platform::EListError);
    EXPECT_THROW(list.Insert(3, &c), platform::EListError);
    EXPECT_THROW(list.Delete(-1), platform::EListError);
}

TEST(ThemeNotifier, MonitorThreadDefaultsAndEndsWithoutARegistry)
{
    TRegMonitorThread thread;
    EXPECT_EQ(thread.Filter(), 15u);
    thread.SetFilter(4);
    EXPECT_EQ(thread.Filter(), 4u);
    thread.SetKey(common12);
    // Counts theme change events on their way to the target. Returning false lets every event
    // continue to its receiver.
    struct Counter : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == OfficeThemeChangeEventType()) ++n;
            return false;
        }
    } counter;
    QWidget target;
    target.installEventFilter(&counter);
    // The target is set as the thread's window and also put in its list, so a notification sent by
    // either route would be counted.
    thread.SetWnd(&target);
    thread.WinList().Add(&target);
    thread.start();
    // Error is read only after the thread has ended. wait returns false after ten seconds, and the
    // assertion then leaves the test.
    ASSERT_TRUE(thread.wait(10000));
    EXPECT_EQ(thread.Error(), "Unable to open registry key " + common12);
    // Events posted from the thread stay queued until this call, so without it a count of 0 would
    // prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.n, 0);
}

// ---- visual-styles binders ----

TEST(VisualStyles, EntryNamesAreTheFortyFiveInOrder)
{
    QSet<QString> names;
    // A set drops duplicates, so a size of 45 shows that the names are all different. Indexes just
    // outside the range, 45 and -1, give null.
    for (int i = 0; i < ThemeEntryCount; ++i) names.insert(QLatin1String(ThemeEntryName(i)));
    EXPECT_EQ(names.size(), 45);
    EXPECT_STREQ(ThemeEntryName(teOpenThemeData), "OpenThemeData");
    EXPECT_STREQ(ThemeEntryName(teIsThemeActive), "IsThemeActive");
    EXPECT_STREQ(ThemeEntryName(teGetCurrentThemeName), "GetCurrentThemeName");
    EXPECT_STREQ(ThemeEntryName(teEnableTheming), "EnableTheming");
    EXPECT_EQ(ThemeEntryName(45), nullptr);
    EXPECT_EQ(ThemeEntryName(-1), nullptr);
}

TEST(VisualStyles, WithoutTheLibraryNothingIsBoundAndNothingFails)
{
    for (TVisualStylesBinder* b : {&AdvXPVS(), &ATXPVS()}) {
        SCOPED_TRACE(b->UnitName().toStdString());
        EXPECT_FALSE(b->Loaded());
        for (int i = 0; i < ThemeEntryCount; ++i) EXPECT_EQ(b->Entry(i), nullptr) << i;
        // This is the raw function pointer, null while nothing is bound, so it must be checked
        // before a call. ThemeActive() needs no such check and answers false.
        EXPECT_EQ(b->IsThemeActive(), nullptr);
        EXPECT_FALSE(b->ThemeActive());
        // A library that cannot be loaded is tolerated quietly, whereas one that loads but lacks
        // an entry raises an assertion.
        EXPECT_NO_THROW(b->BindVisualStyles());
    }
    EXPECT_NE(&AdvXPVS(), &ATXPVS());
    EXPECT_EQ(AdvXPVS().UnitName(), "AdvXPVS");
    EXPECT_EQ(ATXPVS().UnitName(), "ATXPVS");
}

TEST(VisualStyles, WithTheLibraryBothBindersBindEverythingAndAgree)
{
    FakeLibrary fake;
    FakeLibrary::themeActive = true;
    {
        TVisualStylesBinder adv("AdvXPVS", fake.library()), at("ATXPVS", fake.library());
        adv.BindVisualStyles();
        at.BindVisualStyles();
        EXPECT_EQ(fake.loads, 2);  // each holds its own reference
        for (int i = 0; i < ThemeEntryCount; ++i) {
            EXPECT_NE(adv.Entry(i), nullptr) << i;
            EXPECT_NE(at.Entry(i), nullptr) << i;
        }
        // The first pair of parentheses fetches the bound pointer, the second calls it.
        EXPECT_EQ(adv.IsThemeActive()(), at.IsThemeActive()());
        EXPECT_TRUE(adv.ThemeActive());
        // The flag changes after binding and is seen at once, so ThemeActive asks the library on
        // each call instead of keeping an earlier answer.
        FakeLibrary::themeActive = false;
        EXPECT_FALSE(at.ThemeActive());

        // A second initialisation loads nothing again.
        adv.BindVisualStyles();
        EXPECT_EQ(fake.loads, 2);
        adv.UnbindVisualStyles();
        EXPECT_EQ(fake.frees, 1);
        EXPECT_FALSE(adv.Loaded());
        // A second unbind finds nothing loaded and must not free again.
        adv.UnbindVisualStyles();
        EXPECT_EQ(fake.frees, 1);
    }
    // The inner block ends before this check so that the destructors have run: at releases its
    // reference, while adv, already unbound, adds nothing.
    EXPECT_EQ(fake.frees, 2);  // the other one at its end
}

TEST(VisualStyles, AMissingEntryIsAnAssertionNamingTheUnit)
{
    FakeLibrary fake;
    fake.missing = "GetThemeColor";
    TVisualStylesBinder b("ATXPVS", fake.library());
    try {
        b.BindVisualStyles();
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_TRUE(e.Message().contains("ATXPVS"));
        EXPECT_TRUE(e.Message().contains("GetThemeColor"));
        EXPECT_TRUE(e.Message().contains("line"));
    }
    // Nothing half-bound is left behind, and the library was given back.
    EXPECT_FALSE(b.Loaded());
    // The fake does offer this entry, so null here means that a failed bind leaves no pointer into
    // a library that has been freed.
    EXPECT_EQ(b.Entry(teOpenThemeData), nullptr);
    EXPECT_EQ(fake.loads, 1);
    EXPECT_EQ(fake.frees, 1);
}
