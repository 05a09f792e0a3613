// The push button as a control: defaults, presets, clicks, dialog keys, accelerators, hot tracking and the
// fade, focus frame and what the painted face looks like; handlers that raise.
#include "controls/foundation/LbButton.h"

#include "common/EventGuardSupport.h"
#include "common/TestSupport.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Colours are written blue, green, red from the high byte down, so this face 0xEDF7F8 is
// QColor(0xF8, 0xF7, 0xED) when read from a Qt image. Magenta reads the same both ways round.
constexpr TColor Magenta = 0xFF00FF;
constexpr TColor ProgramFace = 0xEDF7F8;

void showActive(QWidget& w)
{
    // The window has to be active before focus and key events behave as they do for a user. A
    // failed ASSERT ends just this helper, not the calling test, and it needs a function that
    // returns void.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
}

void sendEnter(QWidget* w)
{
    // The event goes straight to the widget, so the result does not depend on where the real
    // cursor is. sendEvent runs the handlers before it returns and does not take ownership, which
    // is why the event can live on the stack.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}

void sendLeave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

TColor facePixel(TLbButton& b, int x, int y)
{
    // Each call paints the button afresh into its own bitmap, so the value reflects the button's
    // state at that moment and no window has to be shown. Coordinates count from the button's own
    // top left corner.
    TBitmap bmp;
    b.PaintTo(bmp);
    return bmp.Pixel(x, y);
}

// The program's usual button: Encarta face, light yellow-grey, orange when pressed, yellow when hot.
void programLook(TLbButton& b)
{
    b.SetStyle(bsEncarta);
    b.SetColor(ProgramFace);
    b.SetColorWhenDown(0x0080FF);
    b.SetHotTrackColor(clYellow);
    b.SetLightColor(clGray);
    b.SetShadowColor(clGray);
}

// A 24 x 24 glyph of our own: a sheet of paper with lines, on see-through magenta.
void makeDocumentGlyph(TBitmap& g)
{
    g.SetSize(24, 24);
    TCanvas& c = g.Canvas();
    // The background is filled first and the paper drawn over it, so whatever the outline does not
    // cover stays magenta and lets the face show through.
    c.Brush().SetColor(Magenta);
    c.FillRect(Rect(0, 0, 24, 24));
    c.Pen().SetColor(0x804000);
    c.Brush().SetColor(0xFFFFFF);
    c.Rectangle(4, 2, 20, 22);
    c.Pen().SetColor(0xC08040);
    // Gives five text lines at y = 6, 9, 12, 15 and 18, inside the sheet that reaches from 2 to
    // 22.
    for (int y = 6; y <= 18; y += 3) {
        c.MoveTo(7, y);
        c.LineTo(17, y);
    }
}

// Counts the calls of one event and remembers the last sender. The handler keeps a pointer to this
// object, so a Counter must stay where it is for as long as the event can fire.
struct Counter {
    int clicks = 0;
    TObject* sender = nullptr;
    TNotifyEvent handler()
    {
        return [this](TObject* s) {
            ++clicks;
            sender = s;
        };
    }
};

// A form with one plain 100 x 23 button whose clicks are counted. SetUp does not show the form:
// tests that need focus, hovering or real key input call showActive themselves, and some rely on
// the form still being hidden.
class LbButtonOnForm : public ::testing::Test {
protected:
    TForm form;
    TLbButton* btn = nullptr;  // owned by the form
    Counter counter;

    void SetUp() override
    {
        form.resize(320, 200);
        btn = new TLbButton(&form);
        btn->SetBounds(10, 10, 100, 23);
        btn->OnClick = counter.handler();
    }
};

// ---------------------------------------------------------------------------------------------------------
// Creation and presets

TEST(LbButtonDefaults, AsCreated)
{
    // Made without a parent, so nothing here can come from a form's font, colour or size.
    TLbButton b;
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 23);
    EXPECT_EQ(b.Alignment(), taCenter);
    EXPECT_EQ(b.Color(), clBtnFace);
    EXPECT_EQ(b.ColorWhenDown(), clNone);
    EXPECT_EQ(b.HotTrackColor(), clNone);
    EXPECT_EQ(b.LightColor(), 0xFFFFFFu);
    EXPECT_EQ(b.ShadowColor(), 0x808080u);
    EXPECT_EQ(b.Style(), bsNormal);
    EXPECT_EQ(b.Kind(), bkCustom);
    EXPECT_EQ(b.ColorStyle(), lcsCustom);
    EXPECT_EQ(b.Layout(), blGlyphLeft);
    EXPECT_EQ(b.ModalResult(), mrNone);
    EXPECT_EQ(b.NumGlyphs(), 0);
    EXPECT_TRUE(b.TabStop());
    EXPECT_TRUE(b.Enabled());
    // Six flags in one check: a single one being on fails it.
    EXPECT_FALSE(b.Flat() || b.WordWrap() || b.Default() || b.Cancel() || b.SlowDecease() || b.Down());
    EXPECT_TRUE(b.Caption().isEmpty());
    EXPECT_EQ(b.WindowExStyle(), 0);
    // Every button has a paused fade ticker from the start.
    ASSERT_NE(b.FadeThread(), nullptr);
    // The ticker exists although SlowDecease is off at creation. That differs from switching
    // SlowDecease off later, after which FadeThread() is null.
    EXPECT_TRUE(b.FadeThread()->Suspended());
}

TEST(LbButtonColorStyle, AppliesThePresetButReadsCustom)
{
    TLbButton b;
    // A colour style is applied once, as a set of writes to the single properties, and is not
    // remembered: reading it back gives lcsCustom straight away.
    b.SetColorStyle(lcsGold);
    EXPECT_EQ(b.ColorStyle(), lcsCustom);
    EXPECT_EQ(b.Style(), bsModern);
    EXPECT_EQ(b.WindowExStyle(), 0) << "the window style is left as it was";
    EXPECT_EQ(b.Color(), 0x00C0C0u);
    EXPECT_EQ(b.LightColor(), 0x00FFFFu);
    EXPECT_EQ(b.ShadowColor(), 0x008080u);
    EXPECT_EQ(b.ColorWhenDown(), clNone);
    EXPECT_EQ(b.HotTrackColor(), 0x00DFDFu);
    EXPECT_FALSE(b.Flat());
    EXPECT_EQ(b.Font().Color(), 0x000000u);

    // The modern face: see-through corners, shadow outline, light at the top of the gradient.
    TBitmap bmp;
    b.PaintTo(bmp);
    EXPECT_TRUE(bmp.Transparent());
    EXPECT_EQ(bmp.TransparentColor(), Magenta);
    EXPECT_EQ(bmp.Pixel(0, 0), Magenta);
    EXPECT_EQ(bmp.Pixel(50, 0), 0x008080u);
    // Green is the middle byte of a colour, hence the shift by 8. Two rows below the top edge the
    // gradient must already be lighter than the plain face colour.
    const TColor top = bmp.Pixel(50, 2);
    EXPECT_GT((top >> 8) & 0xFF, 0xC0u);  // green channel between the face's 0xC0 and the light's 0xFF

    // The presets follow one another on the same button, so each one must also overwrite what the
    // last one left, such as the black font of lcsGold or its modern style.
    b.SetColorStyle(lcsQuicken);
    EXPECT_EQ(b.Style(), bsQuicken);
    EXPECT_EQ(b.Font().Color(), 0xFFFFFFu);
    b.SetColorStyle(lcsUltraFlat1);
    EXPECT_EQ(b.Style(), bsNormal);
    EXPECT_TRUE(b.Flat());
    EXPECT_EQ(b.Color(), clBtnFace);

    // lcsCustom (and values out of range) change nothing.
    b.SetColorStyle(lcsCustom);
    b.SetColorStyle(static_cast<TLbColorStyle>(99));
    EXPECT_TRUE(b.Flat());
    // This light colour is what lcsUltraFlat1 left behind, so both calls above kept their hands
    // off the colours as well as off Flat.
    EXPECT_EQ(b.LightColor(), 0xB59284u);

    // Setting the style directly does change the window style, unlike the preset at the top of
    // this test, which reached bsModern and left it at 0. Moving on to another style clears the
    // bit again.
    b.SetStyle(bsModern);
    EXPECT_EQ(b.WindowExStyle(), TLbButton::WS_EX_TRANSPARENT);
    b.SetStyle(bsEncarta);
    EXPECT_EQ(b.WindowExStyle(), 0);
}

TEST(LbButtonKind, PresetsSetModalResultGlyphAndCaption)
{
    // One expected preset for each kind. bkCancel and bkAbort share the caption "Abbrechen", so it
    // is the modal result, 2 against 3, that tells them apart. bkHelp and bkClose carry no modal
    // result.
    struct Row {
        TLbButtonKind kind;
        TModalResult modal;
        const char* caption;
        int glyphHeight;
    };
    const Row rows[] = {
        {bkOK, 1, "OK", 18},          {bkCancel, 2, "Abbrechen", 18}, {bkHelp, 0, "Hilfe", 18},
        {bkYes, 6, "Ja", 18},         {bkNo, 7, "Nein", 18},          {bkClose, 0, "Schließen", 18},
        {bkAbort, 3, "Abbrechen", 18}, {bkRetry, 4, "Wiederholen", 18}, {bkIgnore, 5, "Ignorieren", 18},
        {bkAll, 12, "Alle", 19},
    };
    for (const Row& r : rows) {
        TLbButton b;
        b.SetKind(r.kind);
        EXPECT_EQ(b.Kind(), r.kind);
        EXPECT_EQ(b.ModalResult(), r.modal) << r.caption;
        // The table is read as UTF-8 because of the ß in "Schließen": read as Latin-1, its two
        // bytes would become two characters.
        EXPECT_EQ(b.Caption(), QString::fromUtf8(r.caption));
        // Two images in each preset bitmap. For bkAll the size is 36 x 19, where a truncating
        // division of width by height would give 1, so the expected 2 cannot come from that.
        EXPECT_EQ(b.NumGlyphs(), 2) << r.caption;
        EXPECT_EQ(b.Glyph().Width(), 36) << r.caption;
        EXPECT_EQ(b.Glyph().Height(), r.glyphHeight) << r.caption;
        EXPECT_EQ(b.Glyph().Pixel(0, r.glyphHeight - 1), Magenta) << r.caption << ": bottom-left must be see-through";
    }
    TLbButton b;
    b.SetKind(bkCancel);
    // Changing a value that belongs to the preset makes the kind bkCustom, but what the preset had
    // already written, here the caption, stays.
    b.SetModalResult(mrOk);
    EXPECT_EQ(b.Kind(), bkCustom);
    EXPECT_EQ(b.Caption(), QStringLiteral("Abbrechen"));
    b.SetKind(bkYes);
    b.SetKind(bkCustom);  // changes nothing but the kind
    EXPECT_EQ(b.Kind(), bkCustom);
    EXPECT_EQ(b.ModalResult(), mrYes);
    EXPECT_EQ(b.NumGlyphs(), 2);
    b.SetKind(static_cast<TLbButtonKind>(42));
    EXPECT_EQ(b.Kind(), bkCustom);
}

TEST(LbButtonKind, GlyphIsDrawnSeeThroughAndGreyWhenDisabled)
{
    TLbButton b;
    programLook(b);
    b.SetKind(bkOK);
    TBitmap bmp;
    b.PaintTo(bmp);
    // The glyph is checked by counting pixels of a given colour, so the test does not depend on
    // the exact place where the glyph is drawn.
    int tick = 0, magenta = 0, grey = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const TColor p = bmp.Pixel(x, y);
            tick += p == 0x009600;
            magenta += p == Magenta;
            // The limits keep x in 2..97 and y in 2..20. programLook draws the edges in grey, and
            // those edge pixels must not be taken for a greyed glyph.
            grey += p == 0x808080 && x > 1 && x < 98 && y > 1 && y < 21;
        }
    EXPECT_GT(tick, 20);
    EXPECT_EQ(magenta, 0);
    EXPECT_EQ(grey, 0);

    // Disabled, the same glyph must lose its green completely and show grey instead. The loops
    // below cover the same inner area as above, so the grey edges stay out of the count.
    b.SetEnabled(false);
    b.PaintTo(bmp);
    tick = grey = 0;
    for (int y = 2; y < 21; ++y)
        for (int x = 2; x < 98; ++x) {
            tick += bmp.Pixel(x, y) == 0x009600;
            grey += bmp.Pixel(x, y) == 0x808080;
        }
    EXPECT_EQ(tick, 0);
    EXPECT_GT(grey, 20);
}

TEST(LbButtonGlyph, CountsSquareImages)
{
    TLbButton b;
    b.SetKind(bkOK);
    TBitmap g;
    // The count comes from the shape of the bitmap: 48 / 16 gives three square images. Setting a
    // glyph also ends the bkOK preset.
    g.SetSize(48, 16);
    b.SetGlyph(&g);
    EXPECT_EQ(b.NumGlyphs(), 3);
    EXPECT_EQ(b.Kind(), bkCustom);
    EXPECT_EQ(b.Glyph().Width(), 48);

    TBitmap flat;
    // A height of 0 is the case where dividing width by height would fail, so it has to be caught
    // and count as no glyph.
    flat.SetSize(10, 0);
    b.SetGlyph(&flat);
    EXPECT_EQ(b.NumGlyphs(), 0);

    b.SetGlyph(&g);
    // A null pointer removes the glyph. Glyph() can still be read afterwards and reports an empty
    // bitmap.
    b.SetGlyph(nullptr);
    EXPECT_EQ(b.NumGlyphs(), 0);
    EXPECT_EQ(b.Glyph().Height(), 0);
    TBitmap bmp;
    b.PaintTo(bmp);  // no glyph to draw: no failure
    EXPECT_EQ(bmp.Width(), 100);
}

// ---------------------------------------------------------------------------------------------------------
// Clicks

TEST_F(LbButtonOnForm, ClickCallsOnClickAndSetsTheFormsModalResult)
{
    // Click is called directly on a form that was never shown: a button does not have to be on
    // screen to click and to hand its modal result to the form.
    btn->SetModalResult(mrCancel);
    btn->Click();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(counter.sender, btn);
    EXPECT_EQ(form.ModalResult(), mrCancel);
    EXPECT_FALSE(btn->Down());
}

TEST_F(LbButtonOnForm, ModalResultReachesTheFormThroughPanels)
{
    // The button's direct parent is the panel, so the form has to be found further up the chain of
    // parents.
    auto* panel = new TPanel(&form);
    auto* inner = new TLbButton(panel);
    inner->SetModalResult(mrOk);
    inner->Click();
    EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST_F(LbButtonOnForm, HiddenOrDisabledButtonsDoNotClick)
{
    // The form stays unshown throughout, so what blocks the click is the button's own Visible and
    // Enabled. The last block, with both on again, proves that the earlier zeros came from those
    // flags and not from a missing handler.
    btn->SetModalResult(mrOk);
    btn->SetVisible(false);
    btn->Click();
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(form.ModalResult(), mrNone);

    btn->SetVisible(true);
    btn->SetEnabled(false);
    btn->Click();
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(form.ModalResult(), mrNone);

    btn->SetEnabled(true);
    btn->Click();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST_F(LbButtonOnForm, PressInsideReleaseOutsideStillClicks)
{
    showActive(form);
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(btn->Down());
    EXPECT_TRUE(btn->Focused());
    // The point (250, 150) lies far outside the 100 x 23 button. Leaving the button with the mouse
    // held does not cancel the press; the release clicks wherever it happens.
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(250, 150));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(btn->Down());

    // The right button neither presses nor clicks.
    QTest::mousePress(btn, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(btn->Down());
    QTest::mouseRelease(btn, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(LbButtonOnForm, PressedFaceIsOrangeWithoutMovingAndDisablingReleasesIt)
{
    programLook(*btn);
    btn->SetCaption(QStringLiteral("Weiter"));
    showActive(form);
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(5, 5));
    // Column 2 is inside the edge and left of the centred caption, so the pixel shows the plain
    // face colour.
    EXPECT_EQ(facePixel(*btn, 2, 11), 0x0080FFu);
    // Disabling in the middle of a press drops the press. The release that follows must then find
    // nothing to click.
    btn->SetEnabled(false);
    EXPECT_FALSE(btn->Down());
    EXPECT_FALSE(btn->Enabled());
    EXPECT_EQ(facePixel(*btn, 2, 11), ProgramFace);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(counter.clicks, 0);
    // Enabling through the widget keeps the button's own flag in step.
    btn->setEnabled(true);
    EXPECT_TRUE(btn->Enabled());
}

TEST_F(LbButtonOnForm, PopupMenuOpensBelowTheButton)
{
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    btn->SetPopupMenu(&menu);
    showActive(form);
    // The face shows the arrow.
    TBitmap bmp;
    // The two checked pixels lie near the right end of the 100 pixel face, where a button with a
    // popup menu draws its black arrow.
    btn->PaintTo(bmp);
    EXPECT_EQ(bmp.Pixel(89, 10), 0x000000u);
    EXPECT_EQ(bmp.Pixel(93, 10), 0x000000u);
    // Click has to return while the menu is still open. A menu run in a blocking loop would hold
    // the test at this line.
    btn->Click();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(menu.isVisible());
    // An open Qt popup takes the mouse and keyboard input, so it is closed before the test ends.
    menu.hide();
}

// ---------------------------------------------------------------------------------------------------------
// Keys

class DialogKeys : public LbButtonOnForm {
protected:
    // Enter and Escape have three possible takers here: the focused control, the default button
    // and the cancel button. The inherited btn is neither default nor cancel, and the radio button
    // offers a focus that is not a push button. Each button has its own counter, so a click on the
    // wrong one shows up.
    TLbButton* defaultBtn = nullptr;
    TLbButton* cancelBtn = nullptr;
    QRadioButton* radio = nullptr;
    Counter defaults, cancels;

    void SetUp() override
    {
        // Must run first: it creates btn and sizes the form.
        LbButtonOnForm::SetUp();
        defaultBtn = new TLbButton(&form);
        defaultBtn->SetBounds(10, 40, 100, 23);
        defaultBtn->SetDefault(true);
        defaultBtn->OnClick = defaults.handler();
        cancelBtn = new TLbButton(&form);
        cancelBtn->SetBounds(10, 70, 100, 23);
        cancelBtn->SetCancel(true);
        cancelBtn->SetModalResult(mrCancel);
        cancelBtn->OnClick = cancels.handler();
        radio = new QRadioButton(QStringLiteral("Serial"), &form);
        radio->setGeometry(150, 10, 100, 20);
    }
};

TEST_F(DialogKeys, EnterOnAFocusedButtonClicksThatButtonNotTheDefault)
{
    showActive(form);
    btn->SetFocus();
    ASSERT_EQ(form.ActiveControl(), btn);
    QTest::keyClick(btn, Qt::Key_Return);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(defaults.clicks, 0);
    // Asked directly, the form finds no button to take either key while a push button has the
    // focus, so both keys are left to that focused button.
    EXPECT_FALSE(form.DispatchDialogKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(form.DispatchDialogKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(defaults.clicks + cancels.clicks, 0);
}

TEST_F(DialogKeys, EnterAndEscapeWithARadioButtonFocused)
{
    showActive(form);
    radio->setFocus();
    ASSERT_EQ(form.ActiveControl(), radio);
    // The radio button makes no use of Enter itself, so the key travels on to the form, which
    // offers it to its buttons.
    QTest::keyClick(radio, Qt::Key_Return);
    EXPECT_EQ(defaults.clicks, 1);
    QTest::keyClick(radio, Qt::Key_Escape);
    EXPECT_EQ(cancels.clicks, 1);
    EXPECT_EQ(form.ModalResult(), mrCancel);
    // A shift key held keeps Escape from the cancel button; Enter ignores the shift state.
    QTest::keyClick(radio, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(cancels.clicks, 1);
    QTest::keyClick(radio, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(defaults.clicks, 2);
    EXPECT_EQ(counter.clicks, 0);
}

TEST_F(DialogKeys, HiddenButtonsAndMissingForms)
{
    // A hidden default button still takes Enter, but nothing is clicked.
    defaultBtn->SetVisible(false);
    // The return value says whether the key was taken, which is not the same as whether a click
    // happened. Here the two differ: true, yet no click.
    EXPECT_TRUE(defaultBtn->DialogKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(defaults.clicks, 0);
    // A hidden or disabled cancel button does not take Escape.
    cancelBtn->SetVisible(false);
    EXPECT_FALSE(cancelBtn->DialogKey(Qt::Key_Escape, Qt::NoModifier));
    cancelBtn->SetVisible(true);
    cancelBtn->SetEnabled(false);
    EXPECT_FALSE(cancelBtn->DialogKey(Qt::Key_Escape, Qt::NoModifier));
    // Keys the button does not stand for.
    EXPECT_FALSE(btn->DialogKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(defaultBtn->DialogKey(Qt::Key_Escape, Qt::NoModifier));

    // Without a form (or with no active control) the key is taken.
    QWidget holder;
    auto* loose = new TLbButton(&holder);
    Counter c;
    loose->OnClick = c.handler();
    loose->SetDefault(true);
    // Key_Enter is the keypad's key and has its own code in Qt, apart from Key_Return. Both must
    // count as Enter for a default button.
    EXPECT_TRUE(loose->DialogKey(Qt::Key_Enter, Qt::NoModifier));
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(LbButtonOnForm, EnterAndSpacePressOnKeyDownAndClickOnKeyUp)
{
    showActive(form);
    btn->SetFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // Comparing with the count at the start of each pass checks every key by itself. Three
        // passes leave the total at 3, which the letter key after the loop must not raise.
        const int before = counter.clicks;
        QTest::keyPress(btn, key);
        EXPECT_TRUE(btn->Down()) << key;
        EXPECT_EQ(counter.clicks, before);
        // Auto-repeat sends releases too; only the real release clicks.
        QKeyEvent repeat(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(btn, &repeat);
        EXPECT_EQ(counter.clicks, before);
        QTest::keyRelease(btn, key);
        EXPECT_EQ(counter.clicks, before + 1) << key;
        EXPECT_FALSE(btn->Down());
    }
    // Other keys go on to the form.
    QTest::keyClick(btn, Qt::Key_A);
    EXPECT_EQ(counter.clicks, 3);
}

// A key acts only on the button that received its press. The release of a key pressed elsewhere (a
// dialog that closed on the press, a message box closed with Enter) reaches the focused button alone.
TEST_F(LbButtonOnForm, AKeyReleaseClicksOnlyAfterThePressOfThatKey)
{
    showActive(form);
    btn->SetFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // No press went before, so the button has nothing to complete. A button that clicked on
        // any release would fire here and answer a question the user never saw.
        QTest::keyRelease(btn, key);
        EXPECT_EQ(counter.clicks, 0) << "release without a press: " << key;
    }
    // Space held, Enter released: the Enter was pressed somewhere else.
    QTest::keyPress(btn, Qt::Key_Space);
    // The button remembers which key is holding it down. The foreign Enter release neither clicks
    // nor ends the hold, so the Space release after it still counts as the one click.
    QTest::keyRelease(btn, Qt::Key_Return);
    EXPECT_EQ(counter.clicks, 0);
    QTest::keyRelease(btn, Qt::Key_Space);
    EXPECT_EQ(counter.clicks, 1);
    // One press, one click.
    QTest::keyRelease(btn, Qt::Key_Space);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(btn->Down());
}

// A press is forgotten when the button loses the focus or is hidden before the release: the release then
// finds it not pressed, whichever control has the focus by then.
TEST_F(LbButtonOnForm, APressIsForgottenWhenTheFocusLeavesOrTheButtonIsHidden)
{
    auto* other = new TLbButton(&form);
    other->SetBounds(10, 40, 100, 23);
    Counter others;
    other->OnClick = others.handler();
    showActive(form);
    struct Interruption {
        const char* name;
        std::function<void()> act;
    };
    // Three ways to lose a press: the focus moves to another button, the button itself is hidden,
    // or its whole window closes. The form is a member of the fixture, so closing it does not
    // destroy it and it can be shown again.
    const Interruption cases[] = {
        {"focus_to_another_button_and_back", [&] { other->SetFocus(); }},
        {"button_hidden_and_shown", [&] { btn->SetVisible(false); btn->SetVisible(true); }},
        {"window_closed_and_reopened", [&] { form.Close(); showActive(form); }},
    };
    for (const Interruption& c : cases) {
        btn->SetFocus();
        QTest::keyPress(btn, Qt::Key_Return);
        ASSERT_TRUE(btn->Down()) << c.name;
        c.act();
        EXPECT_FALSE(btn->Down()) << c.name << ": the pressed look goes with the press";
        // The focus is put back so that the release really arrives at btn. If the press were still
        // remembered, this release would click. The count stays 0 over all three passes.
        btn->SetFocus();
        QTest::keyRelease(btn, Qt::Key_Return);
        EXPECT_EQ(counter.clicks, 0) << c.name;
        EXPECT_EQ(others.clicks, 0) << c.name;
    }
    // The button still works afterwards.
    QTest::keyPress(btn, Qt::Key_Space);
    QTest::keyRelease(btn, Qt::Key_Space);
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(LbButtonOnForm, AcceleratorOfTheCaption)
{
    btn->SetCaption(QStringLiteral("&Weiter"));
    showActive(form);
    // The match ignores case: a small w finds the capital W marked in the caption. The e is in the
    // caption too but has no & before it, so it is not taken.
    EXPECT_TRUE(btn->DialogChar(QLatin1Char('w')));
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(btn->DialogChar(QLatin1Char('e')));
    // The same step reached the way a user does it: Alt and the letter sent to the form, which
    // passes the letter on to its buttons.
    QTest::keyClick(&form, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(counter.clicks, 2);

    // A doubled & stands for a visible ampersand and marks nothing, so B is no accelerator. The
    // next caption checks that the search skips such a pair and goes on to find the real mark
    // before the C.
    btn->SetCaption(QStringLiteral("A&&B"));
    EXPECT_FALSE(btn->DialogChar(QLatin1Char('B')));
    btn->SetCaption(QStringLiteral("Save && &Close"));
    EXPECT_TRUE(btn->DialogChar(QLatin1Char('C')));
    EXPECT_EQ(counter.clicks, 3);
    btn->SetEnabled(false);
    EXPECT_FALSE(btn->DialogChar(QLatin1Char('c')));
    btn->SetEnabled(true);
    form.hide();  // the parent must be showing
    EXPECT_FALSE(btn->DialogChar(QLatin1Char('c')));
    EXPECT_EQ(counter.clicks, 3);
}

// ---------------------------------------------------------------------------------------------------------
// Hot tracking and the fade

TEST_F(LbButtonOnForm, EnterMakesTheFaceHotAndLeaveRestoresItAtOnce)
{
    programLook(*btn);
    Counter enters, exits;
    btn->OnMouseEnter = enters.handler();
    btn->OnMouseExit = exits.handler();
    showActive(form);
    // Step 8 is the fully hot face and step 0 the normal one. With SlowDecease off the step jumps
    // between these two, and the ticker is never started.
    sendEnter(btn);
    EXPECT_TRUE(btn->CursorOnButton());
    EXPECT_EQ(btn->HotTrackStep(), 8);
    EXPECT_EQ(enters.clicks, 1);
    // The button has no caption or glyph, so the middle of it shows the plain face colour.
    EXPECT_EQ(facePixel(*btn, 50, 11), clYellow);
    sendLeave(btn);
    EXPECT_FALSE(btn->CursorOnButton());
    EXPECT_EQ(btn->HotTrackStep(), 0);
    EXPECT_EQ(exits.clicks, 1);
    EXPECT_EQ(facePixel(*btn, 50, 11), ProgramFace);
    EXPECT_TRUE(btn->FadeThread()->Suspended());

    // A disabled button does not become hot.
    btn->SetEnabled(false);
    sendEnter(btn);
    EXPECT_FALSE(btn->CursorOnButton());
    EXPECT_EQ(enters.clicks, 1);
    // A leave without an accepted enter before it is not reported, so OnMouseEnter and OnMouseExit
    // stay paired for the program.
    sendLeave(btn);
    EXPECT_EQ(exits.clicks, 1);
}

TEST_F(LbButtonOnForm, EnterIsIgnoredWhileTheParentIsNotShowing)
{
    programLook(*btn);
    // SetUp leaves the form hidden, and sendEvent delivers to a hidden widget all the same, so it
    // is the button itself that must turn the event down.
    sendEnter(btn);
    EXPECT_FALSE(btn->CursorOnButton());
    EXPECT_EQ(btn->HotTrackStep(), 0);
}

TEST_F(LbButtonOnForm, SlowDeceaseFadesInEightTicksThenPauses)
{
    programLook(*btn);
    btn->SetSlowDecease(true);
    showActive(form);
    sendEnter(btn);
    sendLeave(btn);
    TLbButtonThread* fade = btn->FadeThread();
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->Suspended());
    // Leaving just starts the ticker. The face is still fully hot until the first tick lowers the
    // step.
    EXPECT_EQ(btn->HotTrackStep(), 8);
    EXPECT_EQ(facePixel(*btn, 50, 11), clYellow);
    for (int step = 7; step >= 0; --step) {
        // The tick is called by hand and no event loop runs between the calls, so the real timer
        // cannot add ticks of its own and each step can be checked exactly.
        fade->Execute();  // one 30 ms tick
        EXPECT_EQ(btn->HotTrackStep(), step);
        EXPECT_EQ(facePixel(*btn, 50, 11), BlendHotTrackColor(ProgramFace, clYellow, step)) << step;
    }
    EXPECT_TRUE(fade->Suspended());
    // One tick more than needed must leave the step at 0 and not take it below.
    fade->Execute();
    EXPECT_EQ(btn->HotTrackStep(), 0);
}

// A window closed with the mouse over a button (its OK or Cancel) sends no leave: hiding ends the hot look,
// so the button comes back cold when the window is shown again.
TEST_F(LbButtonOnForm, HidingEndsTheHotLook)
{
    programLook(*btn);
    struct Way {
        const char* name;
        bool slowDecease;
        std::function<void()> hide, show;
    };
    // The middle row repeats the first with the slow fade on, where hiding must jump to the cold
    // face instead of starting a fade that nobody can see.
    const Way ways[] = {
        {"window_closed", false, [&] { form.Close(); }, [&] { showActive(form); }},
        {"window_closed_fading", true, [&] { form.Close(); }, [&] { showActive(form); }},
        {"button_hidden", false, [&] { btn->SetVisible(false); }, [&] { btn->SetVisible(true); }},
    };
    for (const Way& w : ways) {
        btn->SetSlowDecease(w.slowDecease);
        showActive(form);
        sendEnter(btn);
        ASSERT_EQ(facePixel(*btn, 50, 11), clYellow) << w.name;
        w.hide();
        EXPECT_FALSE(btn->CursorOnButton()) << w.name;
        EXPECT_EQ(btn->HotTrackStep(), 0) << w.name;
        // Read on the fading row alone: the clean-up at the end of that row turns SlowDecease off,
        // which removes the ticker, so on the next row FadeThread() is null.
        if (w.slowDecease) EXPECT_TRUE(btn->FadeThread()->Suspended()) << w.name << ": no fade runs for a hidden button";
        w.show();
        EXPECT_EQ(facePixel(*btn, 50, 11), ProgramFace) << w.name;
        // Entering again makes it hot again.
        sendEnter(btn);
        EXPECT_EQ(btn->HotTrackStep(), 8) << w.name;
        sendLeave(btn);
        // The leave just above started a fade. Turning SlowDecease off ends it and sets the step
        // back to 0, so the next row begins with a cold button.
        if (w.slowDecease) btn->SetSlowDecease(false);
    }
}

TEST_F(LbButtonOnForm, EnteringDuringAFadeRestartsItWithoutStoppingIt)
{
    programLook(*btn);
    btn->SetSlowDecease(true);
    showActive(form);
    sendEnter(btn);
    sendLeave(btn);
    TLbButtonThread* fade = btn->FadeThread();
    // Two ticks take the step from 8 to 6. Entering lifts it back to 8, and the next tick of the
    // same running count-down gives 7.
    fade->Execute();
    fade->Execute();
    EXPECT_EQ(btn->HotTrackStep(), 6);
    sendEnter(btn);
    EXPECT_EQ(btn->HotTrackStep(), 8);
    EXPECT_FALSE(fade->Suspended());
    fade->Execute();  // the count-down goes on while the mouse is over the button
    EXPECT_EQ(btn->HotTrackStep(), 7);
    EXPECT_TRUE(btn->CursorOnButton());
}

TEST_F(LbButtonOnForm, TurningSlowDeceaseOffEndsTheFade)
{
    programLook(*btn);
    btn->SetSlowDecease(true);
    showActive(form);
    sendEnter(btn);
    sendLeave(btn);
    // Turned off in mid-fade, the button must not stay stuck at a half hot colour: the ticker goes
    // and the step drops to 0 together.
    btn->SetSlowDecease(false);
    EXPECT_EQ(btn->FadeThread(), nullptr);
    EXPECT_EQ(btn->HotTrackStep(), 0);
    sendEnter(btn);
    sendLeave(btn);  // no fade now: back at once
    EXPECT_EQ(btn->HotTrackStep(), 0);
    // Turning it on again brings a new ticker, which waits paused until the next leave.
    btn->SetSlowDecease(true);
    ASSERT_NE(btn->FadeThread(), nullptr);
    EXPECT_TRUE(btn->FadeThread()->Suspended());
}

TEST_F(LbButtonOnForm, TheFadeTimerRunsTheFadeToTheEnd)
{
    programLook(*btn);
    btn->SetSlowDecease(true);
    showActive(form);
    sendEnter(btn);
    sendLeave(btn);
    // Wait for the outcome, not for a time: the ticks must bring the step to 0 and pause.
    QElapsedTimer waited;
    waited.start();
    // Eight ticks of 30 ms need about 240 ms. The limit of 10 seconds is there so that a fade
    // which never ends fails the checks below instead of hanging the test run.
    while (!btn->FadeThread()->Suspended() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    EXPECT_TRUE(btn->FadeThread()->Suspended());
    EXPECT_EQ(btn->HotTrackStep(), 0);
}

TEST(LbButtonLifetime, DestroyedDuringAFade)
{
    TForm form;
    auto* b = new TLbButton(&form);
    b->SetSlowDecease(true);
    // The form must be showing, or the button would ignore the enter and no fade would start.
    form.show();
    sendEnter(b);
    sendLeave(b);
    ASSERT_FALSE(b->FadeThread()->Suspended());
    // Deleting the button by hand also takes it off the form, so the form does not delete it a
    // second time. The event loop then runs once, so that a tick still waiting would have its
    // chance to reach the dead button. Getting past that is the result.
    delete b;
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(LbButtonOnForm, HotTrackFontWhileHot)
{
    btn->SetCaption(QStringLiteral("Weiter"));
    TFont big;
    big.SetSize(14);
    big.SetStyle({fsBold});
    big.SetColor(clBlack);
    btn->SetHotTrackFont(big);
    // Both fonts are black, so the threshold on the low byte below finds the ink of either one and
    // the widths can be compared.
    TFont normal;
    normal.SetColor(clBlack);
    btn->SetFont(normal);
    showActive(form);
    auto inkWidth = [&] {
        TBitmap bmp;
        btn->PaintTo(bmp);
        int l = 1000, r = -1;
        // The area starts at 6 and ends at x = 93 and y = 16, inside the focus frame that runs at
        // 4, 95 and 18. Otherwise the dark dots of the frame would be measured as ink.
        for (int y = 6; y < 17; ++y)
            for (int x = 6; x < 94; ++x)
                if ((bmp.Pixel(x, y) & 0xFF) < 0x60) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
        // One less than the number of columns, which does not matter for a comparison. Without any
        // ink it would be -1 - 1000 = -1001, so a missing caption cannot pass for a wide one.
        return r - l;
    };
    sendEnter(btn);
    const int plainHot = inkWidth();
    btn->SetUseHotTrackFont(true);
    const int bigHot = inkWidth();
    sendLeave(btn);
    // The focus alone counts as hot, so a button that still had it would go on using the hot-track
    // font after the mouse has left.
    btn->clearFocus();
    const int bigCold = inkWidth();
    EXPECT_GT(bigHot, plainHot);
    EXPECT_EQ(bigCold, plainHot);
}

// Made on a form, the hot-track font starts as a copy of the form's font: UseHotTrackFont alone shows it.
TEST(LbButtonHotTrackFont, StartsAsTheOwnerFormsFont)
{
    TForm form;
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(15);
    f.setBold(true);
    form.setFont(f);
    auto* panel = new QWidget(&form);
    // The second owner is a plain widget on the form, so the form has to be found through it. The
    // cast gives both list entries one type, which the braces need. The button is a local and
    // leaves its owner at the end of each pass.
    for (QWidget* owner : {static_cast<QWidget*>(&form), panel}) {
        TLbButton b(owner);
        EXPECT_EQ(b.HotTrackFont().Name(), QStringLiteral("Verdana"));
        // A negative height gives the character size in pixels, so a pixel size of 15 reads as
        // -15.
        EXPECT_EQ(b.HotTrackFont().Height(), -15);
        EXPECT_TRUE(b.HotTrackFont().Style().Contains(fsBold));
    }
    TLbButton alone;
    EXPECT_EQ(alone.HotTrackFont(), TFont()) << "without a form the font keeps its defaults";
}

// An action gives the button its caption, enabled state and hint, and its image from the list's image list
// when the button has no glyph; a click runs OnClick and then the action; an action that goes is forgotten.
TEST_F(LbButtonOnForm, AnActionGivesItsValuesAndImageAndRunsAfterOnClick)
{
    TImageList images(8, 8);
    TBitmap red;
    red.SetSize(8, 8);
    red.Canvas().Brush().SetColor(0x0000FF);
    red.Canvas().FillRect(Rect(0, 0, 8, 8));
    images.Add(red);
    TActionList list;
    list.SetImages(&images);
    QStringList order;
    btn->OnClick = [&](TObject*) { order << QStringLiteral("click"); };
    {
        // The action lives in this inner block while the button, the list and the images outlive
        // it. Its end is part of the test: afterwards the button must have dropped its pointer to
        // it.
        TAction a;
        a.SetActionList(&list);
        a.SetImageIndex(0);
        a.SetCaption(QStringLiteral("Save"));
        a.SetHint(QStringLiteral("Save the table"));
        a.OnExecute = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &a);
            order << QStringLiteral("action");
        };
        btn->SetAction(&a);
        EXPECT_EQ(btn->Action(), &a);
        EXPECT_EQ(btn->Caption(), QStringLiteral("Save"));
        EXPECT_EQ(btn->Hint(), QStringLiteral("Save the table"));
        // The button had no glyph, so the 8 x 8 picture from the list is used, and 8 / 8 makes one
        // image.
        EXPECT_EQ(btn->NumGlyphs(), 1);
        ASSERT_EQ(btn->Glyph().Width(), 8);
        EXPECT_EQ(btn->Glyph().Pixel(3, 3), TColor(0x0000FF));
        showActive(form);
        QTest::mouseClick(btn, Qt::LeftButton, {}, QPoint(20, 11));
        EXPECT_EQ(order, (QStringList{QStringLiteral("click"), QStringLiteral("action")}));
        a.SetCaption(QStringLiteral("Store"));
        EXPECT_EQ(btn->Caption(), QStringLiteral("Store"));
        a.SetEnabled(false);
        EXPECT_FALSE(btn->Enabled());
        // Enabling the button does not enable the action behind it. The click therefore runs
        // OnClick but stops short of OnExecute.
        btn->SetEnabled(true);
        order.clear();
        btn->Click();
        EXPECT_EQ(order, QStringList{QStringLiteral("click")}) << "a disabled action does not run";
    }
    EXPECT_EQ(btn->Action(), nullptr);
    order.clear();
    btn->Click();
    EXPECT_EQ(order, QStringList{QStringLiteral("click")});
}

// A button with a glyph of its own keeps it.
TEST_F(LbButtonOnForm, AnActionsImageDoesNotReplaceAGlyph)
{
    TImageList images(8, 8);
    TBitmap red;
    red.SetSize(8, 8);
    images.Add(red);
    TActionList list;
    list.SetImages(&images);
    TBitmap own;
    // The size is chosen to differ from the 8 x 8 list image: a width of 24 proves that the
    // button's own glyph is in use, and 24 / 12 makes two images. The content does not matter.
    own.SetSize(24, 12);
    btn->SetGlyph(&own);
    TAction a;
    a.SetActionList(&list);
    a.SetImageIndex(0);
    btn->SetAction(&a);
    EXPECT_EQ(btn->Glyph().Width(), 24);
    EXPECT_EQ(btn->NumGlyphs(), 2);
    a.SetImageIndex(5);  // outside the list: nothing drawn
    EXPECT_EQ(btn->Glyph().Width(), 24);
}

// ---------------------------------------------------------------------------------------------------------
// Focus frame and painting on the window

TEST_F(LbButtonOnForm, FocusFrameInsetFourPixels)
{
    programLook(*btn);
    showActive(form);
    btn->SetFocus();
    ASSERT_TRUE(btn->Focused());
    TBitmap bmp;
    btn->PaintTo(bmp);
    // Focused counts as hot: step 0 keeps the face colour, but the frame inverts every other pixel.
    EXPECT_EQ(bmp.Pixel(4, 4), ProgramFace ^ 0xFFFFFFu);
    EXPECT_EQ(bmp.Pixel(5, 4), ProgramFace);
    // The frame runs from 4 to 95 across and from 4 to 18 down, and inverts the pixels whose x + y
    // is even. The corner (95, 18) adds up to 113 and is left alone, so its two neighbours, each
    // adding up to 112, are checked instead. Inverted, the face 0xEDF7F8 becomes 0x120807.
    EXPECT_EQ(bmp.Pixel(94, 18), ProgramFace ^ 0xFFFFFFu);
    EXPECT_EQ(bmp.Pixel(95, 17), ProgramFace ^ 0xFFFFFFu);
    EXPECT_EQ(bmp.Pixel(3, 3), ProgramFace);

    btn->SetStyle(bsShape);
    btn->PaintTo(bmp);
    EXPECT_EQ(bmp.Pixel(4, 4), Magenta) << "no focus frame on a shape button";

    btn->SetStyle(bsOld);
    // Red is used because it differs from the face and from the black outline, so the pixel at (1,
    // 1) can come from the light edge alone.
    btn->SetLightColor(0x0000FF);
    btn->PaintTo(bmp);
    EXPECT_EQ(bmp.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(bmp.Pixel(99, 22), 0x000000u);
    EXPECT_EQ(bmp.Pixel(1, 1), 0x0000FFu);  // the face's top-left corner, moved in by one pixel
}

TEST_F(LbButtonOnForm, ShapeButtonLetsTheParentShowThrough)
{
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, QColor(0, 160, 0));
    form.setPalette(pal);
    // The form has to paint its own background, or there would be no green in the picture for the
    // shape button to let through.
    form.setAutoFillBackground(true);
    btn->SetStyle(bsShape);
    auto* solid = new TLbButton(&form);
    solid->SetBounds(10, 50, 100, 23);
    programLook(*solid);
    const QImage img = form.grab().toImage();
    // Both points are in form coordinates and fall inside a button: (60, 20) in the shape button,
    // (60, 60) in the solid one. The solid button shows that the green comes from the style and is
    // not simply painted over everything.
    EXPECT_EQ(QColor(img.pixel(60, 20)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(img.pixel(60, 60)), QColor(0xF8, 0xF7, 0xED));
}

// ---------------------------------------------------------------------------------------------------------
// What people see

TEST(LbButtonSheet, RendersEveryLookToPng)
{
    TForm form;
    form.resize(760, 560);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    form.setPalette(pal);
    form.setAutoFillBackground(true);
    TBitmap doc;
    makeDocumentGlyph(doc);

    // The buttons in the order they were added. The code that sets the states further down picks
    // them by index, so a button added before the first rows would shift the states to the wrong
    // places.
    std::vector<TLbButton*> all;
    auto add = [&](int x, int y, int w, int h, const QString& caption) {
        auto* b = new TLbButton(&form);
        b->SetBounds(x, y, w, h);
        b->SetCaption(caption);
        all.push_back(b);
        return b;
    };

    // Row 1..3: the program's look in every state, left aligned with the 24 x 24 glyph, and centred.
    const char* states[] = {"Normal", "Hot", "Pressed", "Disabled", "Focused"};
    // Filled column by column: the button for state i in the given row is all[2 * i + row]. Hot is
    // 2 and 3, Pressed 4 and 5, Disabled 6 and 7, Focused 8 and 9.
    for (int i = 0; i < 5; ++i) {
        for (int row = 0; row < 2; ++row) {
            TLbButton* b = add(10 + i * 148, 10 + row * 40, 140, 34, QString::fromLatin1(states[i]));
            programLook(*b);
            b->SetGlyph(&doc);
            b->SetAlignment(row == 0 ? taLeftJustify : taCenter);
        }
    }
    // Row 3: every face style, then pressed.
    const char* styles[] = {"bsNormal", "bsEncarta", "bsModern", "bsOld", "bsShape", "bsQuicken"};
    for (int i = 0; i < 6; ++i) {
        for (int row = 0; row < 2; ++row) {
            TLbButton* b = add(10 + i * 124, 90 + row * 30, 116, 25, QString::fromLatin1(styles[i]));
            // The cast needs the names above to be in the order of the enumeration. The special
            // cases for 4 and 5 depend on the same order.
            b->SetStyle(static_cast<TLbButtonStyle>(i));
            b->SetColor(i == 5 ? 0x603000 : ProgramFace);
            b->SetColorWhenDown(0x0080FF);
            if (i == 5) {
                TFont f;
                f.SetColor(clWhite);
                b->SetFont(f);
                b->SetShadowColor(0xC0C0C0);
            }
            if (i == 4) {
                b->SetKind(bkHelp);
                // SetKind writes a caption of its own, so clearing it has to come afterwards. What
                // remains is the bare glyph on a see-through face.
                b->SetCaption(QString());
            }
            // Only marks the button. The press itself has to wait until the window is shown, and
            // the property carries the mark to that loop.
            b->setProperty("press", row == 1);
        }
    }
    // Rows 5..6: every kind.
    for (int k = 1; k <= 10; ++k) {
        // Five kinds to a row: k = 6 gives column 0 of the second row, at x = 10 and y = 192. The
        // empty caption is replaced by the one that comes with the kind.
        TLbButton* b = add(10 + ((k - 1) % 5) * 148, 160 + ((k - 1) / 5) * 32, 140, 27, QString());
        programLook(*b);
        b->SetKind(static_cast<TLbButtonKind>(k));
    }
    // Row 7: layouts with the glyph right, top and bottom, plus word wrap and a popup arrow.
    TLbButton* right = add(10, 230, 140, 34, QStringLiteral("Next"));
    programLook(*right);
    right->SetGlyph(&doc);
    right->SetLayout(blGlyphRight);
    TLbButton* top = add(158, 230, 90, 64, QStringLiteral("Top"));
    programLook(*top);
    top->SetGlyph(&doc);
    top->SetLayout(blGlyphTop);
    TLbButton* bottom = add(256, 230, 90, 64, QStringLiteral("Bottom"));
    programLook(*bottom);
    bottom->SetGlyph(&doc);
    bottom->SetLayout(blGlyphBottom);
    TLbButton* wrap = add(354, 230, 110, 44, QStringLiteral("Save the configuration now"));
    programLook(*wrap);
    wrap->SetWordWrap(true);
    QMenu menu;
    TLbButton* popup = add(472, 230, 110, 25, QStringLiteral("Menu"));
    programLook(*popup);
    popup->SetPopupMenu(&menu);
    // Far too long for 60 pixels and without word wrap, to show what becomes of a caption that
    // does not fit.
    TLbButton* cut = add(590, 230, 60, 25, QStringLiteral("Konfiguration speichern"));
    programLook(*cut);
    // The 11 x 11 collapse buttons of the settings window.
    TBitmap plus;
    plus.SetSize(9, 9);
    plus.Canvas().Brush().SetColor(Magenta);
    plus.Canvas().FillRect(Rect(0, 0, 9, 9));
    plus.Canvas().Pen().SetColor(0x000000);
    // The two strokes cross at (4, 4), the middle of the 9 x 9 bitmap.
    plus.Canvas().MoveTo(2, 4);
    plus.Canvas().LineTo(7, 4);
    plus.Canvas().MoveTo(4, 2);
    plus.Canvas().LineTo(4, 7);
    TLbButton* small = add(660, 230, 11, 11, QString());
    programLook(*small);
    small->SetGlyph(&plus);
    // Row 8: colour styles.
    const TLbColorStyle presets[] = {lcsGold, lcsChrome, lcsBlue, lcsRed, lcsAqua, lcsUltraFlat1, lcsUltraFlatXP, lcsQuicken};
    const char* presetNames[] = {"Gold", "Chrome", "Blue", "Red", "Aqua", "UltraFlat1", "UltraFlatXP", "Quicken"};
    for (int i = 0; i < 8; ++i) {
        TLbButton* b = add(10 + (i % 4) * 148, 310 + (i / 4) * 32, 140, 27, QString::fromLatin1(presetNames[i]));
        b->SetColorStyle(presets[i]);
    }
    // Row 9: sky-blue hot colour, right aligned, normal-style button of the program.
    TLbButton* sky = add(10, 390, 140, 34, QStringLiteral("Sky blue hot"));
    programLook(*sky);
    sky->SetHotTrackColor(clSkyBlue);
    sky->SetGlyph(&doc);
    TLbButton* rightAligned = add(158, 390, 140, 34, QStringLiteral("Right"));
    programLook(*rightAligned);
    rightAligned->SetGlyph(&doc);
    rightAligned->SetAlignment(taRightJustify);
    TLbButton* normal = add(306, 390, 100, 25, QStringLiteral("&Options"));
    normal->SetStyle(bsNormal);

    // The states come after this: a button on a hidden form ignores the mouse entering, and the
    // focus needs an active window.
    showActive(form);
    // States of the first two rows: hot, pressed, disabled, focused.
    for (int row = 0; row < 2; ++row) {
        sendEnter(all[2 + row]);
        // Pressed without a release, so the button is still down when the picture is taken.
        QTest::mousePress(all[4 + row], Qt::LeftButton, {}, QPoint(5, 5));
        all[6 + row]->SetEnabled(false);
    }
    sendEnter(sky);
    for (TLbButton* b : all)
        if (b->property("press").toBool()) QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    // Set last, because each left press above moves the focus to the pressed button. The presses
    // themselves survive the loss of the focus, as the orange pixel checked below shows.
    all[8]->SetFocus();
    ASSERT_TRUE(all[8]->Focused());

    const QString path = testsupport::RenderToPng(&form, QStringLiteral("lbbutton_sheet"));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    const QImage img(path);
    ASSERT_EQ(img.size(), QSize(760, 560));
    // Spot checks of what the sheet shows: hot yellow, pressed orange, disabled face unchanged.
    EXPECT_EQ(QColor(img.pixel(10 + 148 + 2, 10 + 2)), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(QColor(img.pixel(10 + 296 + 2, 10 + 2)), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(QColor(img.pixel(10 + 444 + 2, 10 + 2)), QColor(0xF8, 0xF7, 0xED));
    // FastTransformation repeats pixels without smoothing, so the enlarged copy shows the same
    // edges and dots as the original.
    QImage big = img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    big.save(QFileInfo(path).absolutePath() + QStringLiteral("/lbbutton_sheet_x2.png"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Handlers that raise: each entry point of the button shows one error box and the button goes on working

namespace {

using testsupport::AnsweringErrorBox;
using testsupport::ErrorBoxes;
using testsupport::GuardDrive;
using testsupport::RaisingHandler;
using testsupport::Running;

// One way for a handler to be called. The name becomes part of the test's name, so it must consist
// of letters, digits or underscores and be different in each row. The kind is passed to the
// RaisingHandler.
struct ButtonEntryPoint {
    const char* name;
    const char* kind;
    // Builds what the entry point needs around btn (on form, shown and active afterwards), with handler
    // as the button's event handler.
    std::function<GuardDrive(TForm& form, TLbButton* btn, RaisingHandler& handler, modal::Script& script)> build;
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const ButtonEntryPoint& e, std::ostream* os) { *os << e.name; }

// The mouse entering (or leaving) the button, after crossing the other way; the hot look follows the mouse
// whatever the handler does.
GuardDrive hoverRow(TLbButton* b, RaisingHandler& h, modal::Script& s, bool entering)
{
    (entering ? b->OnMouseEnter : b->OnMouseExit) = Running(h);
    // The lambdas run long after this function has returned, so they copy the pointer and the
    // flag. Just the crossing under test has the raising handler; the crossing before it has none
    // and merely sets the starting side.
    return GuardDrive{AnsweringErrorBox(s,
                                        [b, entering] {
                                            entering ? sendLeave(b) : sendEnter(b);
                                            entering ? sendEnter(b) : sendLeave(b);
                                        }),
                      [b, entering](bool) { EXPECT_EQ(b->CursorOnButton(), entering); }};
}

const ButtonEntryPoint buttonEntryPoints[] = {
    {"MouseClick", "button click",
     [](TForm&, TLbButton* b, RaisingHandler& h, modal::Script& s) {
         b->OnClick = Running(h);
         // The second part of the drive checks the state afterwards: a raising OnClick must not
         // leave the button looking pressed.
         return GuardDrive{AnsweringErrorBox(s, [b] { QTest::mouseClick(b, Qt::LeftButton); }),
                           [b](bool) { EXPECT_FALSE(b->Down()); }};
     }},
    {"SpaceKey", "button key",
     [](TForm&, TLbButton* b, RaisingHandler& h, modal::Script& s) {
         b->OnClick = Running(h);
         return GuardDrive{AnsweringErrorBox(s,
                                             [b] {
                                                 // The focus is set inside the drive and not while
                                                 // the row is built, because the window is shown and
                                                 // active only after build has run.
                                                 b->SetFocus();
                                                 QTest::keyClick(b, Qt::Key_Space);
                                             }),
                           [b](bool) { EXPECT_FALSE(b->Down()); }};
     }},
    {"DefaultButtonEnter", "default button",
     [](TForm& f, TLbButton* b, RaisingHandler& h, modal::Script& s) {
         b->SetDefault(true);
         b->SetModalResult(mrOk);
         b->OnClick = Running(h);
         // Gives the focus to a control that is not a push button. With the focus on the button
         // itself, Enter would click it as the focused button and not as the default one.
         auto* edit = new QLineEdit(&f);
         edit->setGeometry(10, 60, 100, 20);
         return GuardDrive{AnsweringErrorBox(s,
                                             [&f, edit] {
                                                 // Cleared at the start of every drive, so the check
                                                 // afterwards cannot read a result left by an earlier
                                                 // click.
                                                 f.SetModalResult(mrNone);
                                                 edit->setFocus();
                                                 QTest::keyClick(&f, Qt::Key_Return);
                                             }),
                           // A raising OnClick ends the click there: the form keeps its result.
                           [&f](bool raised) { EXPECT_EQ(f.ModalResult(), raised ? mrNone : mrOk); }};
     }},
    {"Accelerator", "accelerator",
     [](TForm& f, TLbButton* b, RaisingHandler& h, modal::Script& s) {
         b->SetCaption(QStringLiteral("&Weiter"));
         b->OnClick = Running(h);
         // No further check in this row: the empty braces leave the second part of the drive
         // unset.
         return GuardDrive{AnsweringErrorBox(s, [&f] { QTest::keyClick(&f, Qt::Key_W, Qt::AltModifier); }), {}};
     }},
    {"MouseEnter", "mouse enter",
     [](TForm&, TLbButton* b, RaisingHandler& h, modal::Script& s) { return hoverRow(b, h, s, true); }},
    {"MouseLeave", "mouse leave",
     [](TForm&, TLbButton* b, RaisingHandler& h, modal::Script& s) { return hoverRow(b, h, s, false); }},
};

class LbButtonEntryPoints : public ::testing::TestWithParam<ButtonEntryPoint> {};

}  // namespace

TEST_P(LbButtonEntryPoints, AHandlerThatRaisesShowsOneErrorBoxAndTheButtonGoesOn)
{
    const ButtonEntryPoint& ep = GetParam();
    RaisingHandler handler(QString::fromLatin1(ep.kind));
    testsupport::GuardStage stage;
    auto* btn = new TLbButton(&stage.form);
    btn->SetBounds(10, 10, 100, 23);
    // The row hooks the handler and adds its controls before the window is shown. The drive is run
    // last, when the button can receive focus, keys and mouse events.
    const GuardDrive drive = ep.build(stage.form, btn, handler, stage.script);
    showActive(stage.form);
    testsupport::ExpectReportedAndGoingOn(handler, stage.script, drive);
}

INSTANTIATE_TEST_SUITE_P(Table, LbButtonEntryPoints, ::testing::ValuesIn(buttonEntryPoints),
                         [](const ::testing::TestParamInfo<ButtonEntryPoint>& i) { return std::string(i.param.name); });

// A button too large for any face bitmap cannot paint: the failure is reported once, after the paint
// rather than inside it, however often the button is painted; back at a paintable size it paints its face,
// and failing again later is a new report.
TEST(LbButtonPaintGuard, AFaceThatCannotBeBuiltIsReportedOnceAfterThePaint)
{
    testsupport::GuardStage stage;
    modal::Script& script = stage.script;
    auto* btn = new TLbButton(&stage.form);
    btn->SetBounds(10, 10, 100, 23);
    // A colour that cannot be mistaken for the form's background, so the grab further down proves
    // that the face itself was painted.
    btn->SetColor(clRed);
    stage.Show();
    // Lets the first, normal paint finish, so that the log examined below starts from a settled
    // window.
    QCoreApplication::processEvents();

    const QString box = QStringLiteral("error: Out of system resources");
    // The answer has to be waiting before the box opens, since the box appears while events are
    // processed and would otherwise have nobody to close it.
    script.PushAnswer(mrOk);
    btn->resize(20000, 20000);  // 4 * 10^8 pixels: beyond what a bitmap may hold
    // repaint paints at once, before it returns. The log can therefore be read on the next line to
    // tell a box opened during the paint from one opened later by the event loop.
    btn->repaint();
    EXPECT_TRUE(script.Log().isEmpty()) << "the box opened inside the paint";
    // Together with the first one, four failed paints stand against a single expected box.
    for (int i = 0; i < 3; ++i) btn->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorBoxes(script), QStringList{box});

    // A successful paint in between re-arms the report. It must not open a box itself, so the
    // number stays at 1.
    btn->resize(100, 23);
    btn->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorBoxes(script).size(), 1);
    EXPECT_EQ(btn->grab().toImage().pixelColor(50, 12), QColor(Qt::red));

    // The second failure needs an answer of its own, as the first was used up. The list then holds
    // both boxes, because it keeps the earlier entry.
    script.PushAnswer(mrOk);
    btn->resize(20000, 20000);
    btn->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorBoxes(script), (QStringList{box, box}));
}
