// The pop-up header and footer looks: initial values, copying (every value, copies not shared), the change
// callbacks, and the button collections' notifications and index checks.
#include "controls/dropdown/AdvDropDown_headerfooter.h"

#include "platform/ClassErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// --- Initial values --------------------------------------------------------------------------------------

template <class TLook>
void expectSharedDefaults(const TLook& l, const char* which)
{
    // Both sides are widened to long long so that booleans, sizes, enum values and colours fit one
    // table and compare as plain numbers.
    struct Case {
        const char* name;
        long long actual, expected;
    };
    const Case cases[] = {
        {"Visible", l.Visible(), true},
        {"Height", l.Height(), 22},
        {"BorderWidth", l.BorderWidth(), 1},
        {"ImageIndex", l.ImageIndex(), -1},
        {"ColorTo", l.ColorTo(), 0xFFFFFF},
        {"Color", l.Color(), 0xC0C0C0},
        {"BorderColor", l.BorderColor(), 0x000000},
        {"GradientDirection", l.GradientDirection(), gdVertical},
        {"ButtonAlignment", l.ButtonAlignment(), baRight},
        {"Buttons", l.Buttons().Count(), 0},
    };
    // The look's name and the value's name are both printed, because header and footer run through
    // the same table and a bare number would not tell them apart.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << which << "." << c.name;
    EXPECT_TRUE(l.Caption().isEmpty()) << which;
}

TEST(BarLookDefaults, HeaderAndFooterStartAsAGreyToWhiteBarWithButtonsAtTheRight)
{
    // Declared before the looks, so it is destroyed after them and the pointer they hold stays
    // valid for their whole life.
    QObject owner;
    THeaderAppearance h(&owner);
    TFooterAppearance f(&owner);
    expectSharedDefaults(h, "header");
    expectSharedDefaults(f, "footer");
    EXPECT_TRUE(f.SizeGrip());
    EXPECT_EQ(h.Font().Name(), QStringLiteral("Tahoma"));
    // Compared with a fresh TFont and not with a literal name, so the check follows whatever the
    // platform's default font is.
    EXPECT_EQ(f.Font().Name(), TFont().Name());  // the footer keeps the default font
    // The owner reaches the button collections too.
    EXPECT_EQ(h.Owner(), &owner);
    EXPECT_EQ(h.Buttons().Owner(), &owner);
    EXPECT_EQ(f.Buttons().Owner(), &owner);
}

TEST(BarLookDefaults, ButtonItemsStartEnabledWithoutImageAndContentSized)
{
    TFooterButtons b(nullptr);
    // The collection owns the item and hands out a reference. Index and Collection below show that
    // the item knows its place and leads back to the collection that made it.
    const TFooterButton& i = b.Add();
    EXPECT_TRUE(i.Caption().isEmpty());
    EXPECT_EQ(i.ImageIndex(), -1);
    EXPECT_EQ(i.ModalResult(), mrNone);
    EXPECT_TRUE(i.Enabled());
    EXPECT_EQ(i.Width(), 0);
    EXPECT_EQ(i.Height(), 0);
    EXPECT_EQ(i.Index(), 0);
    EXPECT_EQ(i.Collection(), &b);
}

// --- Copying ---------------------------------------------------------------------------------------------

// One value of a look: how to give it a value unlike the initial one, and how to read it for comparing.
template <class TLook>
struct Field {
    // The reader turns its value into a string, so values of different types share one comparison
    // and a failure prints something readable. A new value of a look needs an entry in these
    // lists, or the copy tests will not notice when Assign leaves it out.
    const char* name;
    std::function<void(TLook&)> change;
    std::function<std::string(const TLook&)> read;
};

template <class TLook>
std::vector<Field<TLook>> sharedFields()
{
    // One parameter type takes booleans, integers, enum values and colours alike. The readers
    // capture it by copy because they outlive this function, inside the returned vector.
    auto num = [](long long v) { return std::to_string(v); };
    return {
        {"Visible", [](TLook& l) { l.SetVisible(false); }, [num](const TLook& l) { return num(l.Visible()); }},
        {"Height", [](TLook& l) { l.SetHeight(31); }, [num](const TLook& l) { return num(l.Height()); }},
        {"BorderWidth", [](TLook& l) { l.SetBorderWidth(3); }, [num](const TLook& l) { return num(l.BorderWidth()); }},
        {"ImageIndex", [](TLook& l) { l.SetImageIndex(4); }, [num](const TLook& l) { return num(l.ImageIndex()); }},
        {"Caption", [](TLook& l) { l.SetCaption("<b>Pick</b>"); },
         [](const TLook& l) { return l.Caption().toStdString(); }},
        {"ColorTo", [](TLook& l) { l.SetColorTo(clNone); }, [num](const TLook& l) { return num(l.ColorTo()); }},
        {"Color", [](TLook& l) { l.SetColor(0x123456); }, [num](const TLook& l) { return num(l.Color()); }},
        {"BorderColor", [](TLook& l) { l.SetBorderColor(0x0000FF); },
         [num](const TLook& l) { return num(l.BorderColor()); }},
        {"Font", [](TLook& l) {
             // Three attributes are changed and read together as name/colour/bold, here
             // "Arial/65280/1" (0x00FF00 is 65280), so a copy that loses one of them gives a
             // different string.
             l.Font().SetName("Arial");
             l.Font().SetColor(0x00FF00);
             l.Font().SetStyle(TFontStyles{fsBold});
         },
         [](const TLook& l) {
             return l.Font().Name().toStdString() + "/" + std::to_string(l.Font().Color()) + "/" +
                    std::to_string(l.Font().Style().Contains(fsBold));
         }},
        {"GradientDirection", [](TLook& l) { l.SetGradientDirection(gdHorizontal); },
         [num](const TLook& l) { return num(l.GradientDirection()); }},
        {"ButtonAlignment", [](TLook& l) { l.SetButtonAlignment(baLeft); },
         [num](const TLook& l) { return num(l.ButtonAlignment()); }},
        {"Buttons", [](TLook& l) {
             auto& b = l.Buttons().Add();
             b.SetCaption("OK");
             b.SetImageIndex(2);
             b.SetEnabled(false);
             b.SetWidth(30);
             b.SetHeight(12);
             // A second button that has only a caption makes the number and the order of the
             // copied buttons count as well.
             l.Buttons().Add().SetCaption("Cancel");
         },
         [](const TLook& l) {
             // Each button adds one group closed by a semicolon. For a footer the result is
             // "OK,2,0,30,12;Cancel,-1,1,0,0;", the second group showing the initial values of an
             // item.
             std::string s;
             for (int i = 0; i < l.Buttons().Count(); ++i) {
                 const auto& b = l.Buttons().GetItem(i);
                 s += b.Caption().toStdString() + "," + std::to_string(b.ImageIndex()) + "," +
                      std::to_string(b.Enabled()) + "," + std::to_string(b.Width()) + "," +
                      std::to_string(b.Height()) + ";";
             }
             return s;
         }},
    };
}

std::vector<Field<TFooterAppearance>> footerFields()
{
    auto f = sharedFields<TFooterAppearance>();
    f.push_back({"SizeGrip", [](TFooterAppearance& l) { l.SetSizeGrip(false); },
                 [](const TFooterAppearance& l) { return std::to_string(l.SizeGrip()); }});
    // Kept out of the shared entry for the buttons, which is instantiated for header buttons too.
    // The reader gives one modal result per button, so an empty collection reads as an empty
    // string and differs from the changed one.
    f.push_back({"Buttons.ModalResult", [](TFooterAppearance& l) { l.Buttons().Add().SetModalResult(mrCancel); },
                 [](const TFooterAppearance& l) {
                     std::string s;
                     for (int i = 0; i < l.Buttons().Count(); ++i)
                         s += std::to_string(l.Buttons().GetItem(i).ModalResult()) + ";";
                     return s;
                 }});
    return f;
}

// Each value changed alone in the source must arrive in the destination, and the source must stay apart
// from the destination afterwards.
template <class TLook>
void expectAssignCopiesEachField(const std::vector<Field<TLook>>& fields)
{
    for (const auto& f : fields) {
        // A fresh pair for each value, so that a value changed earlier cannot hide one that Assign
        // misses.
        TLook source(nullptr), dest(nullptr);
        f.change(source);
        // Without this check a change that happens to set the initial value would pass even if
        // Assign copied nothing. A failure here ends the whole helper, so the values after it are
        // not tried.
        ASSERT_NE(f.read(source), f.read(dest)) << f.name << ": the changed value must differ from the initial";
        dest.Assign(source);
        EXPECT_EQ(f.read(dest), f.read(source)) << f.name;
    }
}

TEST(BarLookAssign, HeaderCopiesEveryValue) { expectAssignCopiesEachField(sharedFields<THeaderAppearance>()); }

TEST(BarLookAssign, FooterCopiesEveryValueWithTheSizeGripAndModalResults)
{
    expectAssignCopiesEachField(footerFields());
}

TEST(BarLookAssign, TheCopyOwnsItsButtonsAndFont)
{
    THeaderAppearance source(nullptr), dest(nullptr);
    source.Buttons().Add().SetCaption("Apply");
    source.Font().SetName("Arial");
    dest.Assign(source);
    // The source is changed in three ways after the copy: a button renamed, a button added and the
    // font renamed. If the destination shared the items, the collection or the font, one of the
    // checks below would see the new state.
    source.Buttons().GetItem(0).SetCaption("Changed");
    source.Buttons().Add();
    source.Font().SetName("Courier");
    // An assertion, since the next lines read item 0 and an index outside the collection throws.
    ASSERT_EQ(dest.Buttons().Count(), 1);
    EXPECT_EQ(dest.Buttons().GetItem(0).Caption(), QStringLiteral("Apply"));
    // The copied item has to point to the destination's collection, because its change
    // notifications travel through that pointer.
    EXPECT_EQ(dest.Buttons().GetItem(0).Collection(), &dest.Buttons());
    EXPECT_EQ(dest.Font().Name(), QStringLiteral("Arial"));
    // Assigning replaces the buttons the destination had.
    THeaderAppearance fresh(nullptr);
    // The destination still holds its one button here, so a count of 0 shows that Assign clears
    // the old items and does not append to them.
    dest.Assign(fresh);
    EXPECT_EQ(dest.Buttons().Count(), 0);
}

TEST(BarLookAssign, AssignColorsTakesOnlyColoursFontAndDirection)
{
    TFooterAppearance source(nullptr), dest(nullptr);
    source.SetColor(0x111111);
    source.SetColorTo(0x222222);
    source.SetBorderColor(0x333333);
    source.Font().SetColor(0x444444);
    source.SetGradientDirection(gdHorizontal);
    // From here on come the values AssignColors has to leave alone. Each differs from its initial
    // value, for example height 40 against 22, so one copied by mistake shows up in the checks
    // below.
    source.SetHeight(40);
    source.SetCaption("x");
    source.SetSizeGrip(false);
    source.SetVisible(false);
    source.Buttons().Add();
    dest.AssignColors(source);
    EXPECT_EQ(dest.Color(), 0x111111u);
    EXPECT_EQ(dest.ColorTo(), 0x222222u);
    EXPECT_EQ(dest.BorderColor(), 0x333333u);
    EXPECT_EQ(dest.Font().Color(), 0x444444u);
    EXPECT_EQ(dest.GradientDirection(), gdHorizontal);
    EXPECT_EQ(dest.Height(), 22);
    EXPECT_TRUE(dest.Caption().isEmpty());
    EXPECT_TRUE(dest.SizeGrip());
    EXPECT_TRUE(dest.Visible());
    EXPECT_EQ(dest.Buttons().Count(), 0);
}

TEST(BarLookAssign, SettersOfFontAndButtonsCopy)
{
    THeaderAppearance l(nullptr);
    TFont font;
    font.SetName("Verdana");
    l.SetFont(font);
    // Changed after the setter ran: a look that kept a reference to the caller's font would now
    // read Arial. The button caption below is tested in the same way.
    font.SetName("Arial");
    EXPECT_EQ(l.Font().Name(), QStringLiteral("Verdana"));
    THeaderButtons buttons(nullptr);
    buttons.Add().SetCaption("A");
    l.SetButtons(buttons);
    buttons.GetItem(0).SetCaption("B");
    EXPECT_EQ(l.Buttons().GetItem(0).Caption(), QStringLiteral("A"));
}

// --- Change callbacks ------------------------------------------------------------------------------------

struct Counter {
    // The two callbacks are counted apart, so a test can show that one was raised and the other
    // was not. The sender is the one of the latest call, whichever callback it was.
    int changes = 0, buttons = 0;
    TObject* sender = nullptr;
    template <class TLook>
    void watch(TLook& l)
    {
        // The handlers hold a pointer to this counter and replace those the look had. The counter
        // must therefore stay where it is after watch, and the look must not be changed once the
        // counter is gone.
        l.OnChange = [this](TObject* s) {
            ++changes;
            sender = s;
        };
        l.OnButtonsChanged = [this](TObject* s) {
            ++buttons;
            sender = s;
        };
    }
};

TEST(BarLookCallbacks, OnlyAChangedVisibleRaisesOnChange)
{
    THeaderAppearance l(nullptr);
    Counter c;
    c.watch(l);
    // The setters from here to the button alignment all get a value unlike the initial one, so a
    // count of 0 means that they do not notify, and not that there was nothing to change.
    l.SetHeight(30);
    l.SetBorderWidth(2);
    l.SetColor(0x1);
    l.SetColorTo(0x2);
    l.SetBorderColor(0x3);
    l.SetCaption("x");
    l.SetImageIndex(1);
    l.SetGradientDirection(gdHorizontal);
    l.SetButtonAlignment(baLeft);
    l.SetFont(TFont());
    l.SetVisible(true);  // unchanged
    EXPECT_EQ(c.changes, 0);
    l.SetVisible(false);
    EXPECT_EQ(c.changes, 1);
    EXPECT_EQ(c.sender, &l);
    EXPECT_EQ(c.buttons, 0);
}

// Visible is copied after the colours, caption, font, image, sizes and direction, and before the button
// alignment, the buttons and the size grip: a handler of OnChange sees the first group new and the second old.
TEST(BarLookCallbacks, AssignRaisesOnChangeOnlyWhenVisibleDiffersBeforeAlignmentButtonsAndSizeGrip)
{
    TFooterAppearance source(nullptr), dest(nullptr);
    source.SetColor(0x0000FF);
    source.Buttons().Add().SetCaption("OK");
    Counter c;
    c.watch(dest);
    dest.Assign(source);  // Visible equal on both
    EXPECT_EQ(c.changes, 0);
    EXPECT_EQ(dest.Color(), 0x0000FFu);
    EXPECT_EQ(c.buttons, 0);  // replacing the buttons is not a change of a button

    // Now the two looks differ in Visible, the destination still being visible, so the next Assign
    // raises OnChange while it is still at work.
    source.SetVisible(false);
    struct Seen {
        // The count starts at -1, which no collection can have, so a handler that never ran cannot
        // pass for one that saw the old buttons.
        int buttons = -1;
        TColor colour = 0;
        int height = 0;
        QString caption;
        TButtonAlignment alignment = baRight;
        bool sizeGrip = false;
    } seen;
    // This replaces the counter's OnChange handler, so c.changes no longer counts from here on.
    // The handler takes its snapshot in the middle of Assign, which is what makes the copying
    // order visible.
    dest.OnChange = [&](TObject*) {
        seen = {dest.Buttons().Count(), dest.Color(), dest.Height(), dest.Caption(), dest.ButtonAlignment(),
                dest.SizeGrip()};
    };
    source.SetColor(0x00FF00);
    source.SetHeight(40);
    source.SetCaption("new");
    source.SetButtonAlignment(baLeft);
    source.SetSizeGrip(false);
    // The source now has two buttons while the destination has the one from the first Assign. The
    // handler must therefore see 1, and 2 are there once Assign has returned.
    source.Buttons().Add();
    dest.Assign(source);
    EXPECT_FALSE(dest.Visible());
    EXPECT_EQ(seen.colour, 0x00FF00u) << "copied before Visible";
    EXPECT_EQ(seen.height, 40);
    EXPECT_EQ(seen.caption, "new");
    EXPECT_EQ(seen.alignment, baRight) << "copied after Visible";
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.sizeGrip);
    EXPECT_EQ(dest.ButtonAlignment(), baLeft);
    EXPECT_EQ(dest.Buttons().Count(), 2);
    EXPECT_FALSE(dest.SizeGrip());
}

TEST(BarLookCallbacks, ButtonItemChangesReachTheLookThroughItsCollection)
{
    struct Case {
        const char* name;
        std::function<void(TFooterButton&)> change;
        int raised;
    };
    // The middle three cases set the value the button already has. The last three do change
    // theirs, for example the height from 0 to 30, and still raise nothing.
    const Case cases[] = {
        {"Caption", [](TFooterButton& b) { b.SetCaption("Go"); }, 1},
        {"Enabled", [](TFooterButton& b) { b.SetEnabled(false); }, 1},
        {"Width", [](TFooterButton& b) { b.SetWidth(30); }, 1},
        {"Caption unchanged", [](TFooterButton& b) { b.SetCaption(""); }, 0},
        {"Enabled unchanged", [](TFooterButton& b) { b.SetEnabled(true); }, 0},
        {"Width unchanged", [](TFooterButton& b) { b.SetWidth(0); }, 0},
        {"Height", [](TFooterButton& b) { b.SetHeight(30); }, 0},
        {"ImageIndex", [](TFooterButton& b) { b.SetImageIndex(3); }, 0},
        {"ModalResult", [](TFooterButton& b) { b.SetModalResult(mrOk); }, 0},
    };
    for (const Case& k : cases) {
        TFooterAppearance l(nullptr);
        Counter c;
        c.watch(l);
        int collectionRaised = 0;
        TObject* collectionSender = nullptr;
        // Added while the counter already listens, so the exact counts below also require that
        // adding a button raises nothing.
        TFooterButton& b = l.Buttons().Add();
        // The look listens to its collection; a second listener must see the collection as the sender.
        auto toLook = l.Buttons().OnChange;
        // The look's own handler is copied out before it is replaced and is called from the new
        // one. Without that call the look would be cut off from its buttons and c.buttons would
        // stay 0.
        l.Buttons().OnChange = [&](TObject* s) {
            ++collectionRaised;
            collectionSender = s;
            toLook(s);
        };
        k.change(b);
        EXPECT_EQ(collectionRaised, k.raised) << k.name;
        EXPECT_EQ(c.buttons, k.raised) << k.name;
        EXPECT_EQ(c.changes, 0) << k.name;
        // With nothing raised both senders are still null, so they are compared only in the cases
        // that notify.
        if (k.raised) {
            EXPECT_EQ(collectionSender, &l.Buttons()) << k.name;
            EXPECT_EQ(c.sender, &l) << k.name;
        }
    }
}

TEST(BarLookCallbacks, ButtonsOfACopyNotifyTheCopy)
{
    THeaderAppearance source(nullptr), dest(nullptr);
    source.Buttons().Add();
    dest.Assign(source);
    // The counters are attached after Assign, so they record only the caption change below and
    // nothing from the copying.
    Counter s, d;
    s.watch(source);
    d.watch(dest);
    dest.Buttons().GetItem(0).SetCaption("Mine");
    EXPECT_EQ(d.buttons, 1);
    EXPECT_EQ(s.buttons, 0);
}

// --- Collections -----------------------------------------------------------------------------------------

TEST(BarButtons, InsertPlacesItemsAndIndexesFollow)
{
    THeaderButtons b(nullptr);
    b.Add().SetCaption("a");
    b.Add().SetCaption("c");
    b.Insert(1).SetCaption("b");
    b.Insert(0).SetCaption("0");
    QString order;
    for (int i = 0; i < b.Count(); ++i) {
        order += b[i].Caption();
        EXPECT_EQ(b[i].Index(), i);
    }
    EXPECT_EQ(order, QStringLiteral("0abc"));
    // This removes "a" from "0abc" and leaves "0bc", so "b" moves from index 2 to index 1 and its
    // own Index has to follow.
    b.Delete(1);
    EXPECT_EQ(b[1].Caption(), QStringLiteral("b"));
    EXPECT_EQ(b[1].Index(), 1);
}

TEST(BarButtons, SetItemCopiesTheValues)
{
    TFooterButtons a(nullptr), b(nullptr);
    TFooterButton& src = a.Add();
    src.SetCaption("Yes");
    src.SetModalResult(mrYes);
    src.SetWidth(40);
    // SetItem overwrites an existing item and adds none, so there has to be one at index 0 first.
    b.Add();
    b.SetItem(0, src);
    src.SetCaption("No");
    EXPECT_EQ(b[0].Caption(), QStringLiteral("Yes"));
    EXPECT_EQ(b[0].ModalResult(), mrYes);
    EXPECT_EQ(b[0].Width(), 40);
    // The collection an item belongs to is not one of the copied values: the item stays in b
    // although its values came from a.
    EXPECT_EQ(b[0].Collection(), &b);
}

TEST(BarButtons, IndexesOutsideTheCollectionRaiseListErrors)
{
    THeaderButtons b(nullptr);
    b.Add();
    // A button without a collection, needed only as an argument: the call is refused because of
    // its index.
    THeaderButton other(nullptr);
    // The calls are stored and run later, inside EXPECT_THROW. With one item in the collection, 0
    // is the only index that names an item, and an insert at 2 would leave a gap behind it.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"GetItem(1)", [&] { b.GetItem(1); }},
        {"GetItem(-1)", [&] { b.GetItem(-1); }},
        {"SetItem(5)", [&] { b.SetItem(5, other); }},
        {"Delete(1)", [&] { b.Delete(1); }},
        {"Insert(2)", [&] { b.Insert(2); }},
        {"Insert(-1)", [&] { b.Insert(-1); }},
    };
    for (const auto& [name, call] : cases) EXPECT_THROW(call(), platform::EListError) << name;
    EXPECT_EQ(b.Count(), 1);  // a refused insert adds nothing
    // That a bad index throws is checked in the loop above. This part reads the message, which has
    // to name the refused index.
    try {
        b.GetItem(7);
    } catch (const platform::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (7)");
    }
}

}  // namespace
