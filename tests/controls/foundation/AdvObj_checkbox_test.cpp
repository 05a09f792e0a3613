// The find bar's check box: defaults, toggling, the mouse (click, press-drag-off, disabled, read-only), the
// keyboard (Space, Enter as Tab, the accelerator), hot tracking, where the box goes, the themed part's state
// numbers, the classic box and caption, and the parent's background behind a transparent box.
#include "controls/foundation/AdvObj_checkbox.h"

#include "common/EventGuardSupport.h"
#include "common/PixelTestSupport.h"
#include "common/TestSupport.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using pixeltest::makeBitmap;
using pixeltest::Paper;
using pixeltest::pixelsOf;

namespace {

// The event is sent straight to the widget, so the hot state changes without a real pointer on
// screen and before this call returns. All three positions are the same (5, 5), so the global one
// does not match the widget's place on screen; use this only where the position does not matter.
void sendEnter(QWidget* w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}

void sendLeave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Key and focus tests need an active window, since Qt gives no widget the focus in an inactive
// one. ASSERT_TRUE returns from the enclosing function, which must therefore be void, and a
// failure here does not stop the caller by itself.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
}

// Each test gets a fresh form with the box and, after it, a line edit as the other place the focus
// can go. Both are children of the form and are deleted with it, so the two pointers must not be
// deleted here. Mouse positions in the tests are relative to the box, which is 120 x 20.
class AdvCheckBoxOnForm : public ::testing::Test {
protected:
    TForm form;
    TAdvCheckBox* box = nullptr;  // owned by the form
    QLineEdit* next = nullptr;
    int clicks = 0;

    void SetUp() override
    {
        form.resize(300, 120);
        box = new TAdvCheckBox(&form);
        box->SetBounds(10, 10, 120, 20);
        // The ampersand makes M the accelerator, which the Alt+M test relies on.
        box->SetCaption(QStringLiteral("&Match case"));
        // The handler checks the sender and counts. A test can thus tell a toggle with a click
        // report from one without, as with the accelerator, and a report without a toggle, as with
        // a read-only box.
        box->OnClick = [this](TObject* s) {
            EXPECT_EQ(s, box);
            ++clicks;
        };
        // Created after the box, so the box comes first in the tab order and the edit second; the
        // Tab, Enter and TabOrder tests depend on that order.
        next = new QLineEdit(&form);
        next->setGeometry(10, 50, 100, 20);
        showActive(form);
    }
};

}  // namespace

TEST(AdvCheckBoxDefaults, AsCreated)
{
    TAdvCheckBox b;
    EXPECT_EQ(b.Width(), 98);
    EXPECT_EQ(b.Height(), 20);
    EXPECT_EQ(b.Caption(), QStringLiteral("TAdvCheckBox"));
    EXPECT_EQ(b.State(), cbUnchecked);
    EXPECT_FALSE(b.Checked());
    EXPECT_EQ(b.Color(), clWindow);
    EXPECT_EQ(b.ButtonVertAlign(), vtaTop);
    EXPECT_EQ(b.Alignment(), taLeftJustify);
    // Seven flags are folded into one check: a single one that is true fails it, but the message
    // does not tell which.
    EXPECT_FALSE(b.Ellipsis() || b.ReadOnly() || b.Transparent() || b.TransparentChaching() || b.ReturnIsTab() ||
                 b.Down() || b.Hot());
    EXPECT_FALSE(b.TabStop()) << "a custom control is no Tab stop until told";
}

// Toggle is called directly, without mouse or keyboard, so the table shows the bare state rule. A
// grayed box goes to checked, and from there the toggle moves between checked and unchecked
// without coming back to grayed.
TEST(AdvCheckBoxToggle, AGrayedBoxBecomesCheckedAndAReadOnlyBoxStaysAsItIs)
{
    struct Case {
        TCheckBoxState from;
        bool readOnly;
        TCheckBoxState to;
    };
    const Case cases[] = {
        {cbUnchecked, false, cbChecked}, {cbChecked, false, cbUnchecked}, {cbGrayed, false, cbChecked},
        {cbUnchecked, true, cbUnchecked}, {cbChecked, true, cbChecked},   {cbGrayed, true, cbGrayed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << (c.readOnly ? " read-only" : ""));
        TAdvCheckBox b;
        b.SetState(c.from);
        // Read-only is set after the starting state, so the case does not depend on whether
        // SetState works on a read-only box.
        b.SetReadOnly(c.readOnly);
        b.Toggle();
        EXPECT_EQ(b.State(), c.to);
        EXPECT_EQ(b.Checked(), c.to == cbChecked);
    }
    // Checked writes checked or unchecked, a state outside the three is refused.
    TAdvCheckBox b;
    // Grayed is the telling start for SetChecked(false): Checked() is already false there, so a
    // setter that compared only with Checked() would see no change and leave the box grayed. The
    // state has to become cbUnchecked all the same.
    b.SetState(cbGrayed);
    b.SetChecked(false);
    EXPECT_EQ(b.State(), cbUnchecked);
    b.SetState(static_cast<TCheckBoxState>(7));
    EXPECT_EQ(b.State(), cbUnchecked);
}

// ---------------------------------------------------------------------------------------------------------
// Mouse

TEST_F(AdvCheckBoxOnForm, AClickTogglesAndFiresOnClickOnce)
{
    // The point (5, 8) lies on the square and (60, 8) further down on the caption; the whole
    // control is the click area.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    // The fixture leaves TabStop off, so this also shows that a mouse press gives the focus to a
    // box that Tab would pass by.
    EXPECT_TRUE(box->Focused()) << "a press takes the focus";
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_FALSE(box->Checked()) << "a click on the caption toggles too";
    EXPECT_EQ(clicks, 2);
    // The right button does nothing.
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 8));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

TEST_F(AdvCheckBoxOnForm, TheBoxShowsDownOnlyWhileHeldOverIt)
{
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(box->Down());
    // The box is 20 high, so y 60 is below it, and x 200 further down is beyond its width of 120.
    // The button stays held all the while: leaving lifts the box, coming back presses it again,
    // and what counts for the toggle is where the release happens.
    QTest::mouseMove(box, QPoint(5, 60));
    EXPECT_FALSE(box->Down());
    QTest::mouseMove(box, QPoint(5, 8));
    EXPECT_TRUE(box->Down());
    QTest::mouseMove(box, QPoint(200, 8));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 8));
    EXPECT_FALSE(box->Down());
    EXPECT_FALSE(box->Checked()) << "let go outside: no toggle";
    EXPECT_EQ(clicks, 0);
}

TEST_F(AdvCheckBoxOnForm, DisabledOrReadOnly)
{
    box->SetEnabled(false);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(box->Down());

    // Read-only: the state stays, the click is still reported.
    box->SetEnabled(true);
    box->SetReadOnly(true);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

// A release that reaches the box without its press (the press went elsewhere) toggles nothing.
TEST_F(AdvCheckBoxOnForm, AReleaseWithoutAPressHereDoesNothing)
{
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 8));
    box->SetFocus();
    QTest::keyRelease(box, Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 0);
}

TEST_F(AdvCheckBoxOnForm, TheMouseOverTheBoxMakesItHot)
{
    sendEnter(box);
    EXPECT_TRUE(box->Hot());
    sendLeave(box);
    EXPECT_FALSE(box->Hot());
}

// ---------------------------------------------------------------------------------------------------------
// Keyboard

TEST_F(AdvCheckBoxOnForm, SpaceShowsDownAndTogglesOnRelease)
{
    box->SetFocus();
    QTest::keyPress(box, Qt::Key_Space);
    // Space uses the same Down state as the mouse: the press only shows it, and the toggle and the
    // click wait for the release.
    EXPECT_TRUE(box->Down());
    EXPECT_FALSE(box->Checked());
    QTest::keyRelease(box, Qt::Key_Space);
    EXPECT_FALSE(box->Down());
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    // Held Space repeats press and release pairs: only the real release toggles.
    QTest::keyPress(box, Qt::Key_Space);
    // The last argument marks the release as an auto-repeat. The box is checked at this point, so
    // a toggle on the repeat would uncheck it here and the real release would check it again; the
    // two checks that follow tell these orders apart.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(box, &repeatUp);
    EXPECT_TRUE(box->Checked());
    QTest::keyRelease(box, Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
    // Focus lost while Space is held: its release elsewhere changes nothing here.
    QTest::keyPress(box, Qt::Key_Space);
    // The focus goes away and comes back before the release, so the release does reach the box. It
    // toggles nothing because losing the focus has ended the Space press; without that, the count
    // would go to 3.
    next->setFocus();
    box->SetFocus();
    QTest::keyRelease(box, Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

TEST_F(AdvCheckBoxOnForm, EnterMovesOnAsTabWhenReturnIsTab)
{
    // The pass with the property off runs first, while the focus is still in the box. Enter must
    // not toggle in either pass: it moves the focus or does nothing visible.
    for (bool returnIsTab : {false, true}) {
        SCOPED_TRACE(returnIsTab);
        box->SetReturnIsTab(returnIsTab);
        box->SetFocus();
        ASSERT_TRUE(box->Focused());
        QTest::keyClick(box, Qt::Key_Return);
        // Pending events are run before the check, so that a focus move that was only queued has
        // taken place.
        QCoreApplication::processEvents();
        EXPECT_EQ(next->hasFocus(), returnIsTab);
        EXPECT_FALSE(box->Checked());
    }
}

// Tab passes the box by until TabStop is set; then it stops there.
TEST_F(AdvCheckBoxOnForm, TabReachesTheBoxOnlyWithTabStop)
{
    // The edit is the last of the two in the tab order, so Tab from it wraps to the start. With
    // TabStop off it comes back to the edit itself, with TabStop on it lands on the box. The first
    // pass relies on the default, so false must come first.
    for (bool tabStop : {false, true}) {
        SCOPED_TRACE(tabStop);
        if (tabStop) box->SetTabStop(true);
        next->setFocus();
        ASSERT_TRUE(next->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->Focused(), tabStop);
        EXPECT_EQ(next->hasFocus(), !tabStop);
    }
}

TEST_F(AdvCheckBoxOnForm, TheAcceleratorTogglesAndFocusesWithoutAClick)
{
    box->SetTabStop(true);
    next->setFocus();
    // The key goes to the form, not to the box, so the box can be reached only through its
    // accelerator. It changes the state but leaves the count at 0, unlike Space or the mouse.
    QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(clicks, 0);
    // Without TabStop it toggles but leaves the focus where it is.
    box->SetTabStop(false);
    next->setFocus();
    QTest::keyClick(&form, Qt::Key_M, Qt::AltModifier);
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(AdvCheckBoxOnForm, KeyStepsCanSwallowAKey)
{
    std::vector<int> downs;
    // The key is passed by reference, and a handler that sets it to 0 takes it away from the box's
    // own handling. This must run before the toggle logic. The swallowed Space gives no OnKeyPress
    // either, which is why only the "a" is collected.
    box->OnKeyDown = [&](TObject*, int& key, Qt::KeyboardModifiers) {
        downs.push_back(key);
        if (key == Qt::Key_Space) key = 0;
    };
    QString typed;
    box->OnKeyPress = [&](TObject*, QChar& ch) { typed += ch; };
    box->SetFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(downs, (std::vector<int>{Qt::Key_Space, Qt::Key_A}));
    EXPECT_FALSE(box->Checked()) << "a swallowed Space does not toggle";
    EXPECT_EQ(typed, QStringLiteral("a"));
}

// ---------------------------------------------------------------------------------------------------------
// Painting

TEST(AdvCheckBoxPaint, TheBoxSitsByAlignmentAndVerticalAlignment)
{
    // The two looks differ in more than size. At the bottom the classic box of 13 pixels ends at
    // 26, four above the edge of the 30 high control, while the themed one of 14 ends at 30. At
    // the right the classic one reaches 100 and the themed one stops at 99.
    struct Case {
        bool themed;
        TAlignment align;
        TVAlignment valign;
        TRect box;
    };
    // A 100 x 30 control.
    const Case cases[] = {
        {false, taLeftJustify, vtaTop, Rect(0, 4, 13, 17)},     {false, taLeftJustify, vtaCenter, Rect(0, 9, 13, 22)},
        {false, taLeftJustify, vtaBottom, Rect(0, 13, 13, 26)}, {false, taRightJustify, vtaTop, Rect(87, 4, 100, 17)},
        {true, taLeftJustify, vtaTop, Rect(0, 4, 14, 18)},      {true, taLeftJustify, vtaCenter, Rect(0, 9, 14, 23)},
        {true, taLeftJustify, vtaBottom, Rect(0, 16, 14, 30)},  {true, taRightJustify, vtaBottom, Rect(85, 16, 99, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.themed << " " << int(c.align) << " " << int(c.valign));
        TAdvCheckBox b;
        b.resize(100, 30);
        b.SetAlignment(c.align);
        b.SetButtonVertAlign(c.valign);
        // The look is passed as an argument, so both layouts can be checked on a platform without
        // visual styles.
        EXPECT_EQ(b.BoxRect(c.themed), c.box);
    }
}

namespace {

// A visual-styles library that is there and active, recording the parts drawn.
struct ThemeRecorder {
    // One drawn part. The class name is stored with it because the draw function receives only a
    // handle.
    struct Call {
        std::u16string cls;
        int part, state;
        TRect rect;
    };
    // The library is handed over as plain function pointers, which carry no object, so the record
    // is static. It outlasts a single paint and has to be cleared before the paint that is to be
    // checked.
    static inline std::vector<Call> calls;
    static inline std::u16string opened;
    static HTHEME open(QWidget*, const char16_t* cls)
    {
        opened = cls;
        // The handle only has to be non-null, and its value is not read here. Draws are credited
        // to the class opened last, which holds as long as one class is open at a time.
        return reinterpret_cast<HTHEME>(&opened);
    }
    static HRESULT close(HTHEME) { return 0; }
    static HRESULT draw(HTHEME, QPainter*, int part, int state, const TRect* r, const TRect*)
    {
        calls.push_back({opened, part, state, *r});
        return 0;
    }
    static bool active() { return true; }
    static HRESULT other() { return 0; }
    static TThemeLibrary library()
    {
        // Three functions make up the library: the first reports success, the second finds an
        // entry by name and the third has nothing to release.
        return TThemeLibrary{[] { return true; },
                             [](const char* name) -> void* {
                                 if (!std::strcmp(name, "OpenThemeData")) return reinterpret_cast<void*>(&open);
                                 if (!std::strcmp(name, "CloseThemeData")) return reinterpret_cast<void*>(&close);
                                 if (!std::strcmp(name, "DrawThemeBackground")) return reinterpret_cast<void*>(&draw);
                                 if (!std::strcmp(name, "IsThemeActive")) return reinterpret_cast<void*>(&active);
                                 // Any name besides the four gets a function that returns 0, so no
                                 // lookup yields null.
                                 return reinterpret_cast<void*>(&other);
                             },
                             [] {}};
    }
};

}  // namespace

TEST_F(AdvCheckBoxOnForm, WithActiveVisualStylesTheThemedPartShowsStateAndLook)
{
    TVisualStylesBinder styles("AdvXPVS", ThemeRecorder::library());
    // Binding comes first: the availability check after it needs the functions to have been looked
    // up.
    styles.BindVisualStyles();
    ASSERT_TRUE(IsThemedPaintingAvailable(styles));
    box->SetVisualStyles(&styles);
    // The expected number is the base of the state plus the place of the look. The bases are 1 for
    // unchecked, 5 for checked and 9 for grayed; normal, hot, down and disabled add 0 to 3. A
    // checked, disabled box is thus 5 + 3 = 8.
    struct Case {
        TCheckBoxState state;
        const char* look;
        int stateId;
    };
    const Case cases[] = {
        {cbUnchecked, "normal", 1}, {cbUnchecked, "hot", 2}, {cbUnchecked, "down", 3}, {cbUnchecked, "disabled", 4},
        {cbChecked, "normal", 5},   {cbChecked, "hot", 6},   {cbChecked, "down", 7},   {cbChecked, "disabled", 8},
        {cbGrayed, "normal", 9},    {cbGrayed, "hot", 10},   {cbGrayed, "down", 11},   {cbGrayed, "disabled", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.look);
        box->SetState(c.state);
        const std::string look = c.look;
        if (look == "hot") sendEnter(box);
        if (look == "down") QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 8));
        if (look == "disabled") box->SetEnabled(false);
        // Cleared right before the paint, since bringing the box into its look may already have
        // repainted it on screen and left calls in the record.
        ThemeRecorder::calls.clear();
        TBitmap bmp;
        makeBitmap(bmp, box->Width(), box->Height());
        box->Paint(bmp.Canvas());
        ASSERT_EQ(ThemeRecorder::calls.size(), 1u);
        EXPECT_TRUE(ThemeRecorder::calls[0].cls == u"button");
        EXPECT_EQ(ThemeRecorder::calls[0].part, 3);
        EXPECT_EQ(ThemeRecorder::calls[0].state, c.stateId);
        EXPECT_EQ(ThemeRecorder::calls[0].rect, Rect(0, 4, 14, 18));
        // Released outside the box, so that ending the down look neither toggles nor reports a
        // click. The next two lines undo the other looks, so the following case starts from
        // normal.
        if (look == "down") QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(200, 8));
        sendLeave(box);
        box->SetEnabled(true);
    }
    // The binder ends with this test body, but the box lives until the fixture goes, so it must
    // not keep the pointer.
    box->SetVisualStyles(nullptr);
}

// Without visual styles (this platform): the classic box, white inside, ticked when checked, greyed inside
// when grayed or disabled; the caption right of it, embossed when disabled.
TEST_F(AdvCheckBoxOnForm, TheClassicBoxAndCaptionShowStateAndEnabling)
{
    // The checks below describe the classic drawing only, so the test stops here if themed
    // painting is available.
    ASSERT_FALSE(IsThemedPaintingAvailable());
    // System colours are turned into plain RGB values first, because the bitmap's pixels hold
    // those.
    const TColor window = platform::ColorToRGB(clWindow);
    const TColor face = platform::ColorToRGB(clBtnFace);
    const TColor ink = platform::ColorToRGB(clWindowText);
    struct Case {
        const char* what;
        TCheckBoxState state;
        bool enabled;
        TColor inside;
        bool tick, captionInk, embossed;
    };
    const Case cases[] = {
        {"unchecked", cbUnchecked, true, window, false, true, false},
        {"checked", cbChecked, true, window, true, true, false},
        {"grayed", cbGrayed, true, face, false, true, false},
        {"disabled", cbUnchecked, false, face, false, false, true},
        {"disabled, checked", cbChecked, false, face, true, false, true},
    };
    box->SetColor(0xF0E0D0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->SetState(c.state);
        box->SetEnabled(c.enabled);
        TBitmap bmp;
        makeBitmap(bmp, box->Width(), box->Height());
        box->Paint(bmp.Canvas());
        const TRect b = box->BoxRect(false);
        // Inside the two-pixel frame, away from the tick.
        EXPECT_EQ(bmp.Pixel(b.Left + 2, b.Top + 2), c.inside);
        // The tick: in the text colour, or in the grey text colour when disabled.
        const TRect inner = Rect(b.Left + 2, b.Top + 2, b.Right - 2, b.Bottom - 2);
        // Both possible tick colours are counted, so one check serves enabled and disabled boxes.
        // The inner rectangle leaves out the frame: 13 pixels less 2 on each side gives 9 x 9.
        const auto tickPixels =
            pixelsOf(bmp, ink, inner).size() + pixelsOf(bmp, platform::ColorToRGB(clGrayText), inner).size();
        EXPECT_EQ(tickPixels > 0, c.tick);
        // The background in the control's colour, the caption from x 15 on.
        EXPECT_EQ(bmp.Pixel(box->Width() - 1, 1), 0xF0E0D0u);
        EXPECT_EQ(!pixelsOf(bmp, ink, Rect(15, 0, box->Width(), box->Height())).empty(), c.captionInk);
        EXPECT_EQ(!pixelsOf(bmp, 0x808080, Rect(15, 0, box->Width(), box->Height())).empty(), c.embossed);
        // The box ends at 13 and the caption starts two pixels on, so columns 13 and 14 must hold
        // no text colour.
        EXPECT_TRUE(pixelsOf(bmp, ink, Rect(13, 0, 15, box->Height())).empty()) << "the caption starts at 15";
    }
}

TEST_F(AdvCheckBoxOnForm, ParentFontFollowsTheParentUntilAFontIsGiven)
{
    QFont f = form.font();
    f.setPixelSize(17);
    form.setFont(f);
    // A negative height gives the character height in pixels, so the 17 pixel font set on the form
    // arrives as -17. Giving the box a font of its own then cuts this link.
    EXPECT_EQ(box->Font().Height(), -17);
    TFont own;
    own.SetHeight(-9);
    box->SetFont(own);
    EXPECT_FALSE(box->ParentFont());
    EXPECT_EQ(box->Font().Height(), -9);
}

TEST_F(AdvCheckBoxOnForm, TheFocusFrameSurroundsTheCaption)
{
    box->SetColor(0xFFFFFF);
    box->SetCaption(QStringLiteral("Match"));
    // The edit takes the focus first, so the two pictures differ in nothing but the box's focus.
    next->setFocus();
    TBitmap plain;
    makeBitmap(plain, box->Width(), box->Height());
    box->Paint(plain.Canvas());
    box->SetFocus();
    TBitmap focused;
    makeBitmap(focused, box->Width(), box->Height());
    box->Paint(focused.Canvas());
    // The dotted frame starts two pixels left of the caption (x 13) and is all that changed.
    int changed = 0, left = 1000;
    // Each pixel is compared. The leftmost difference starts at 1000, beyond the width, so it
    // stays there and fails the check if nothing changed; a change within the box itself would
    // bring it below 13.
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x)
            if (plain.Pixel(x, y) != focused.Pixel(x, y)) ++changed, left = std::min(left, x);
    EXPECT_GT(changed, 10);
    EXPECT_EQ(left, 13);
}

TEST_F(AdvCheckBoxOnForm, ATransparentBoxShowsItsParentsBackground)
{
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, QColor(0x20, 0x40, 0xC0));
    form.setPalette(pal);
    // TColor keeps red in the lowest byte, so the QColor (0x20, 0x40, 0xC0) reads as 0xC04020.
    const TColor parent = 0xC04020;
    box->SetColor(0xFFFFFF);
    // The bitmap starts out green, which none of the expected backgrounds is, so a place left
    // unpainted shows up. The sampled pixel is at the top right, away from the box and the
    // caption.
    auto paint = [&] {
        TBitmap bmp;
        makeBitmap(bmp, box->Width(), box->Height(), 0x00FF00);
        box->Paint(bmp.Canvas());
        return bmp.Pixel(box->Width() - 2, 1);
    };
    EXPECT_EQ(paint(), 0xFFFFFFu) << "opaque: the box's own colour";
    box->SetTransparent(true);
    EXPECT_EQ(paint(), parent);
    EXPECT_FALSE(box->BackgroundCached());

    // Cached: the parent is painted once, kept until the box moves, resizes or changes transparency.
    box->SetTransparentChaching(true);
    EXPECT_EQ(paint(), parent);
    EXPECT_TRUE(box->BackgroundCached());
    // The form's colour changes while the copy is held. The old colour in the next paint proves
    // the copy was used, and the new one after the move proves it was taken afresh.
    pal.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
    form.setPalette(pal);
    EXPECT_EQ(paint(), parent) << "the cached copy";
    box->move(12, 10);
    EXPECT_FALSE(box->BackgroundCached());
    EXPECT_EQ(paint(), 0x101010u);

    // On screen the parent is already behind an uncached transparent box: nothing is painted over it.
    box->SetTransparentChaching(false);
    TBitmap bmp;
    makeBitmap(bmp, box->Width(), box->Height(), 0x00FF00);
    // The second argument tells Paint that it draws on screen. The green that stays in the bitmap
    // shows that the background step was left out.
    box->Paint(bmp.Canvas(), true);
    EXPECT_EQ(bmp.Pixel(box->Width() - 2, 1), 0x00FF00u);
}

// ---------------------------------------------------------------------------------------------------------
// Handlers that raise

TEST(AdvCheckBoxGuard, AClickHandlerThatRaisesShowsOneErrorBoxAndTheBoxGoesOn)
{
    // Declared before the stage, so it is destroyed after the form and the box whose click handler
    // uses it.
    testsupport::RaisingHandler handler(QStringLiteral("check box click"));
    testsupport::GuardStage stage;
    auto* b = new TAdvCheckBox(&stage.form);
    b->SetBounds(10, 10, 100, 20);
    b->OnClick = testsupport::Running(handler);
    stage.Show();
    // The first function makes the click with the error box being answered; the second checks that
    // the raising handler has not left the box pressed.
    const testsupport::GuardDrive drive{
        testsupport::AnsweringErrorBox(stage.script, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 8)); }),
        [b](bool) { EXPECT_FALSE(b->Down()); }};
    testsupport::ExpectReportedAndGoingOn(handler, stage.script, drive);
    // The state changes although the handler raises, so two clicks take it from unchecked to
    // checked and back.
    EXPECT_FALSE(b->Checked()) << "toggled twice";
}

// Assigned, the action gives its caption, enabled state, hint and visibility; a click toggles the box and
// runs the action; an action that goes is forgotten.
TEST_F(AdvCheckBoxOnForm, AnActionGivesItsValuesAndRunsOnClick)
{
    int runs = 0;
    {
        // The inner block ends the action while the box lives on. The counter stays outside it, so
        // it can still be read afterwards.
        TAction a;
        a.OnExecute = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &a);
            ++runs;
        };
        a.SetCaption(QStringLiteral("Whole word"));
        a.SetHint(QStringLiteral("Match whole words"));
        box->SetAction(&a);
        EXPECT_EQ(box->Action(), &a);
        EXPECT_EQ(box->Caption(), QStringLiteral("Whole word"));
        EXPECT_EQ(box->Hint(), QStringLiteral("Match whole words"));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
        EXPECT_TRUE(box->Checked());
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(clicks, 0) << "the click goes to the action";
        a.SetEnabled(false);
        EXPECT_FALSE(box->isEnabled());
        a.SetEnabled(true);
        a.SetVisible(false);
        EXPECT_FALSE(box->Visible());
        a.SetVisible(true);
        // The values are not just copied on assignment: a later change of the action reaches the
        // box too.
        a.SetCaption(QStringLiteral("Case"));
        EXPECT_EQ(box->Caption(), QStringLiteral("Case"));
    }
    EXPECT_EQ(box->Action(), nullptr);
    // With the action gone, a click must not reach it, so the count stays at 1.
    box->Click();
    EXPECT_EQ(runs, 1);
}

// A right click pops up the box's menu at the mouse; a menu that goes away is forgotten.
TEST_F(AdvCheckBoxOnForm, ARightClickPopsUpThePopupMenu)
{
    auto rightClick = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 8), box->mapToGlobal(QPoint(5, 8)));
        QApplication::sendEvent(box, &e);
    };
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Reset"));
        box->SetPopupMenu(&menu);
        EXPECT_EQ(box->PopupMenu(), &menu);
        rightClick();
        // The menu is still open after the event has been handled, so it must be popped up without
        // waiting for it to close; a call that waited would hang the test.
        EXPECT_TRUE(menu.isVisible());
        EXPECT_LE((menu.pos() - box->mapToGlobal(QPoint(5, 8))).manhattanLength(), 2);
        menu.hide();
        EXPECT_FALSE(box->Checked()) << "the menu does not toggle the box";
    }
    EXPECT_EQ(box->PopupMenu(), nullptr);
    rightClick();  // nothing to pop up
    EXPECT_EQ(clicks, 0);
}

// ---------------------------------------------------------------------------------------------------------
// What the box has of its base control

// With ParentColor the face is the parent's background colour; a colour of its own turns it off.
TEST_F(AdvCheckBoxOnForm, ParentColorPaintsTheParentsColour)
{
    QPalette pal = form.palette();
    pal.setColor(form.backgroundRole(), QColor(0x20, 0x40, 0x60));
    form.setPalette(pal);
    box->SetCaption(QString());
    // A colour of its own first, so that turning ParentColor on has something to replace. The
    // caption is empty, which leaves the pixel at (60, 2) plain face.
    box->SetColor(0x00FF00);
    box->SetParentColor(true);
    EXPECT_EQ(box->Color(), 0x604020u);
    TBitmap bmp;
    makeBitmap(bmp, box->Width(), box->Height());
    box->Paint(bmp.Canvas());
    EXPECT_EQ(bmp.Pixel(60, 2), 0x604020u);
    box->SetColor(0x0000FF);
    EXPECT_FALSE(box->ParentColor());
    box->Paint(bmp.Canvas());
    EXPECT_EQ(bmp.Pixel(60, 2), 0x0000FFu);
}

// The focus frame follows the caption's measured width, also where the caption is wider than its room: on
// a right-justified box the frame's top line then runs on over the box at the right.
TEST_F(AdvCheckBoxOnForm, TheFocusFrameTakesTheCaptionsWholeWidth)
{
    box->SetColor(0xFFFFFF);
    box->SetAlignment(taRightJustify);
    box->SetCaption(QStringLiteral("Match case in every column of the grid"));
    next->setFocus();
    TBitmap plain;
    makeBitmap(plain, box->Width(), box->Height());
    box->Paint(plain.Canvas());
    box->SetFocus();
    TBitmap focused;
    makeBitmap(focused, box->Width(), box->Height());
    box->Paint(focused.Canvas());
    int changedRight = 0;
    // Row 4 is the top line of the box, and the last 8 columns lie within it, since it is 13 wide
    // at the right edge. The frame is dotted and changes about every second pixel, so 3 of 8 is
    // enough.
    for (int x = box->Width() - 8; x < box->Width(); ++x)
        if (plain.Pixel(x, 4) != focused.Pixel(x, 4)) ++changedRight;
    EXPECT_GE(changedRight, 3);
}

// Anchors, constraints, hints, tab order and drag events of the base control.
TEST_F(AdvCheckBoxOnForm, AnchorsConstraintsHintsTabOrderAndDragging)
{
    EXPECT_EQ(box->Anchors(), (TAnchors{akLeft, akTop}));
    box->SetAnchors({akLeft, akTop, akRight});
    // The form grows from 300 to 340. Anchored at both sides, the box takes up the 40 pixels and
    // goes from 120 to 160.
    form.resize(340, 120);
    EXPECT_EQ(box->Width(), 160);
    // The second value is the greatest width and the fourth the least: 160 is cut to 150 at once,
    // and the 10 asked for next becomes 30.
    box->SetConstraints({0, 150, 0, 30});
    EXPECT_EQ(box->Width(), 150);
    box->SetWidth(10);
    EXPECT_EQ(box->Width(), 30);
    EXPECT_EQ(box->Constraints().MinWidth, 30);

    box->SetHint(QStringLiteral("Case"));
    box->SetShowHint(false);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    // The event counts as handled although hints are off. Qt offers an unhandled tooltip event to
    // the parent widget.
    EXPECT_TRUE(QApplication::sendEvent(box, &help));
    EXPECT_FALSE(box->ShowHint());

    // A third control gives the order an end beyond the edit, so place 1 puts the box between the
    // two edits and not simply last.
    auto* extra = new QLineEdit(&form);
    extra->show();
    EXPECT_EQ(box->TabOrder(), 0);
    box->SetTabStop(true);
    box->SetTabOrder(1);
    EXPECT_EQ(box->TabOrder(), 1);
    EXPECT_EQ(next->nextInFocusChain(), box);
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Tab);
    EXPECT_TRUE(box->Focused()) << "after the edit in the tab order now";

    EXPECT_EQ(box->DragMode(), dmManual);
    QStringList log;
    box->OnDragOver = [&](TObject*, TObject*, int x, int y, TDragState, bool& Accept) {
        log << QStringLiteral("over %1,%2").arg(x).arg(y);
        Accept = true;
    };
    box->OnDragDrop = [&](TObject*, TObject*, int x, int y) { log << QStringLiteral("drop %1,%2").arg(x).arg(y); };
    QMimeData data;
    // Entering alone is enough for OnDragOver, with no move event in between. The positions arrive
    // unchanged in the box's own coordinates.
    QDragEnterEvent enter(QPoint(3, 4), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(QPointF(5, 6), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
    EXPECT_EQ(log, (QStringList{QStringLiteral("over 3,4"), QStringLiteral("drop 5,6")}));
    // In automatic mode the press itself starts the drag. One click therefore gives one start and
    // one end, but no toggle and no OnClick.
    box->SetDragMode(dmAutomatic);
    int started = 0, ended = 0;
    box->OnStartDrag = [&](TObject*, TObject*&) { ++started; };
    box->OnEndDrag = [&](TObject*, TObject*, int, int) { ++ended; };
    const TCheckBoxState before = box->State();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(box->State(), before) << "the drag took the press";
    EXPECT_EQ(clicks, 0);
}
