// The drop-down edit itself: what a new edit is, the prefix and suffix around the value, keys at the
// prefix and suffix, a non-editable edit, Enter as Tab, the label's places, copying and the button.
#include "DropDownTestKind.h"

#include "common/PixelTestSupport.h"
#include "common/TestSupport.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(DropDownEdit, ANewEdit)
{
    TAdvCustomDropDown e;
    EXPECT_EQ(e.size(), QSize(200, 21));
    EXPECT_EQ(e.Button()->ButtonWidth(), 17);
    EXPECT_EQ(e.Button()->width(), 17);
    EXPECT_TRUE(e.Text().isEmpty());
    EXPECT_EQ(e.Version(), QStringLiteral("1.2.1.4"));
    EXPECT_EQ(e.GetComponentStyle(), tsOffice2007Luna);
    // The Luna colours, not the stored defaults.
    EXPECT_EQ(e.DropDownColor(), 0xF3E5DAu);
    EXPECT_EQ(e.DropDownColorTo(), 0xF0DED0u);
    EXPECT_EQ(e.DropDownHeader().Color(), 0xFFEFE3u);
    EXPECT_EQ(e.ButtonAppearance().ColorTo(), 0xFFDDC4u);
    EXPECT_EQ(e.SelectionColor(), 0xD7FFFDu);
    EXPECT_EQ(e.SelectionColorTo(), 0x58D4FCu);
    EXPECT_FALSE(e.DroppedDown());
    EXPECT_EQ(e.ExistingDropDownForm(), nullptr) << "the pop-up is made at the first need";
    EXPECT_EQ(e.UserDropDownSize(), QSize(-1, -1));
}

TEST(DropDownEdit, PrefixAndSuffixSurroundTheValue)
{
    TAdvCustomDropDown e;
    e.SetPrefix(QStringLiteral("$"));
    e.SetSuffix(QStringLiteral(" EUR"));
    e.SetTextValue(QStringLiteral("12"));
    EXPECT_EQ(e.text(), QStringLiteral("$12 EUR"));
    EXPECT_EQ(e.Text(), QStringLiteral("12"));
    e.SelectAll();
    EXPECT_EQ(e.selectionStart(), 1);
    EXPECT_EQ(e.selectedText(), QStringLiteral("12"));
    // A text that does not start with the prefix keeps it; the suffix's length is cut anyway.
    e.SetPlainText(QStringLiteral("12 EUR"));
    EXPECT_EQ(e.Text(), QStringLiteral("12"));
    e.SetPlainText(QStringLiteral("abcdefg"));
    EXPECT_EQ(e.Text(), QStringLiteral("abc"));
    e.SetPlainText(QStringLiteral("ab"));
    EXPECT_EQ(e.Text(), QString());
}

TEST(DropDownEdit, AnEmptyValueOfANumberTypeShowsZero)
{
    struct Case {
        TDropDownEditType type;
        const char* shows;
    };
    const Case cases[] = {{etString, ""}, {etNumeric, "0"}, {etFloat, "0"}, {etMoney, "0"}, {etHex, "0"},
                          {etUppercase, ""}};
    for (const Case& c : cases) {
        TAdvCustomDropDown e;
        e.SetEditType(c.type);
        e.SetTextValue(QString());
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shows)) << int(c.type);
    }
}

template <class Window = QWidget>
struct FocusedEdit {
    Window window;
    TAdvCustomDropDown* e;
    FocusedEdit()
    {
        window.resize(300, 80);
        e = new TAdvCustomDropDown(&window);
        e->move(80, 20);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        e->setFocus();
    }
};

TEST(DropDownEdit, TheCaretStaysBetweenPrefixAndSuffix)
{
    FocusedEdit<> f;
    TAdvCustomDropDown* e = f.e;
    e->SetPrefix(QStringLiteral("$"));
    e->SetSuffix(QStringLiteral(" EUR"));
    e->SetTextValue(QStringLiteral("123"));
    struct Case {
        const char* what;
        int caret;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int caretAfter;
        const char* selected;
        const char* text;
    };
    const Case cases[] = {
        {"Home goes to the value's start", 3, Qt::Key_Home, Qt::NoModifier, 1, "", "$123 EUR"},
        {"Shift+Home selects the value back to its start", 4, Qt::Key_Home, Qt::ShiftModifier, 1, "123", "$123 EUR"},
        {"End goes to the value's end", 1, Qt::Key_End, Qt::NoModifier, 4, "", "$123 EUR"},
        {"Right stops at the suffix", 4, Qt::Key_Right, Qt::NoModifier, 4, "", "$123 EUR"},
        {"Left stops at the prefix", 1, Qt::Key_Left, Qt::NoModifier, 1, "", "$123 EUR"},
        {"Shift+Right selects nothing of the suffix", 4, Qt::Key_Right, Qt::ShiftModifier, 4, "", "$123 EUR"},
        {"Shift+Left selects nothing of the prefix", 1, Qt::Key_Left, Qt::ShiftModifier, 1, "", "$123 EUR"},
        {"Shift+Left inside the value selects", 3, Qt::Key_Left, Qt::ShiftModifier, 2, "2", "$123 EUR"},
        {"Delete does not reach into the suffix", 4, Qt::Key_Delete, Qt::NoModifier, 4, "", "$123 EUR"},
        {"Backspace does not reach into the prefix", 1, Qt::Key_Backspace, Qt::NoModifier, 1, "", "$123 EUR"},
        {"Backspace inside the value", 3, Qt::Key_Backspace, Qt::NoModifier, 2, "", "$13 EUR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e->SetTextValue(QStringLiteral("123"));
        e->setCursorPosition(c.caret);
        QTest::keyClick(e, c.key, c.mods);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(e->selectedText(), QString::fromLatin1(c.selected));
        if (!*c.selected) EXPECT_EQ(e->cursorPosition(), c.caretAfter);
        else EXPECT_EQ(e->selectionStart(), c.caretAfter);
    }
}

TEST(DropDownEdit, ANonEditableEditTakesNoTypingAndOpensOnAClick)
{
    FocusedEdit<> f;
    TAdvCustomDropDown* e = f.e;
    e->SetTextValue(QStringLiteral("fixed"));
    e->SetEditorEnabled(false);
    QTest::keyClicks(e, QStringLiteral("abc"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("fixed"));
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_TRUE(e->DroppedDown());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(e->DroppedDown());
    // The focused value shows highlighted.
    const QImage shot = e->grab().toImage();
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    EXPECT_EQ(shot.pixelColor(e->width() - e->DropDownButtonWidth() - 5, e->height() / 2).rgb(), highlight.rgb());
}

TEST(DropDownEdit, EnterMovesOnLikeTabWithReturnIsTab)
{
    FocusedEdit<> f;
    auto* next = new QLineEdit(&f.window);
    next->move(80, 50);
    next->show();
    f.e->setFocus();
    f.e->SetReturnIsTab(true);
    QTest::keyClick(f.e, Qt::Key_Return);
    // The focus moves once the key is done.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST(DropDownEdit, EscapeSelectsTheValueAndClearsTheModifiedFlag)
{
    // Escape undoes in an edit on a form.
    FocusedEdit<TForm> f;
    f.e->SetTextValue(QStringLiteral("abc"));
    f.e->setCursorPosition(3);
    QTest::keyClicks(f.e, QStringLiteral("d"));
    EXPECT_TRUE(f.e->GetModified());
    QTest::keyClick(f.e, Qt::Key_Escape);
    EXPECT_FALSE(f.e->GetModified());
    EXPECT_EQ(f.e->selectedText(), QStringLiteral("abcd"));
}

TEST(DropDownEdit, LabelPlaces)
{
    const QRect edit(100, 50, 200, 21);
    const QSize label(40, 13);
    struct Case {
        TLabelPosition pos;
        QPoint at;
    };
    const Case cases[] = {
        {lpLeftTop, {100 - 40 - 4, 50}},          {lpLeftCenter, {56, 50 + 4}},   {lpLeftBottom, {56, 50 + 21 - 13}},
        {lpTopLeft, {100, 50 - 13 - 4}},          {lpBottomLeft, {100, 75}},      {lpLeftTopLeft, {96, 50}},
        {lpLeftCenterLeft, {96, 54}},             {lpLeftBottomLeft, {96, 58}},   {lpTopCenter, {180, 33}},
        {lpBottomCenter, {180, 75}},              {lpRightTop, {304, 50}},        {lpRightCenter, {304, 54}},
        {lpRighBottom, {304, 58}},                {lpTopRight, {260, 33}},        {lpBottomRight, {260, 75}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelPlacement(c.pos, edit, 40, label, 4), c.at) << int(c.pos);
    // LeftTopLeft with margin 80: 80 pixels left of the edit whatever the caption's width.
    EXPECT_EQ(LabelPlacement(lpLeftTopLeft, edit, 999, label, 80).x(), 20);
}

TEST(DropDownEdit, TheLabelFollowsTheEdit)
{
    QWidget window;
    window.resize(400, 200);
    auto* e = new TAdvCustomDropDown(&window);
    e->move(150, 50);
    e->SetLabelCaption(QStringLiteral("Name"));
    window.show();
    ASSERT_NE(e->Label(), nullptr);
    EXPECT_EQ(e->LabelCaption(), QStringLiteral("Name"));
    EXPECT_EQ(e->Label()->parentWidget(), &window);
    EXPECT_EQ(e->Label()->y(), 50);
    EXPECT_LT(e->Label()->geometry().right(), 150);
    e->SetLabelPosition(lpTopLeft);
    EXPECT_EQ(e->Label()->x(), 150);
    e->move(150, 100);
    EXPECT_EQ(e->Label()->y(), 100 - e->Label()->height() - 4);
    e->hide();
    EXPECT_FALSE(e->Label()->isVisible());
}

TEST(DropDownEdit, AssignCopiesTheDropDownSettingsNotTheText)
{
    TAdvCustomDropDown a, b;
    a.SetDropDownColor(0x123456);
    a.SetDropDownWidth(333);
    a.SetPrefix(QStringLiteral("#"));
    a.SetEditType(etHex);
    a.SetDropPosition(dpUp);
    a.SetDropDownButtonWidth(25);
    a.SetDropDownButtonHint(QStringLiteral("open"));
    a.DropDownHeader().SetCaption(QStringLiteral("head"));
    a.SetBorderColor(0xFF);
    a.SetTextValue(QStringLiteral("AB"));
    b.Assign(a);
    EXPECT_EQ(b.DropDownColor(), 0x123456u);
    EXPECT_EQ(b.DropDownWidth(), 333);
    EXPECT_EQ(b.Prefix(), QStringLiteral("#"));
    EXPECT_EQ(b.EditType(), etHex);
    EXPECT_EQ(b.DropPosition(), dpUp);
    EXPECT_EQ(b.Button()->ButtonWidth(), 25);
    EXPECT_EQ(b.Button()->toolTip(), QStringLiteral("open"));
    EXPECT_EQ(b.DropDownHeader().Caption(), QStringLiteral("head"));
    EXPECT_EQ(b.BorderColor(), clNone);
    EXPECT_TRUE(b.Text().isEmpty());
}

TEST(DropDownEdit, TheButtonKeepsItsWidthAndDrawsTheColourScheme)
{
    TAdvCustomDropDown e;
    e.Button()->SetBounds(0, 0, 40, 19);
    EXPECT_EQ(e.Button()->width(), 17);
    e.SetBorderColor(0x0000FF);
    e.Button()->SetButtonColor(0x00FF00);
    e.Button()->SetButtonTextColor(0xFF0000);
    e.show();
    const QImage shot = e.Button()->Button()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 5), QColor(255, 0, 0)) << "the separator in the edit's border colour";
    EXPECT_EQ(shot.pixelColor(14, 3), QColor(0, 255, 0)) << "the face";
    EXPECT_EQ(shot.pixelColor(8, 8), QColor(0, 0, 255)) << "the arrow at its fixed place";
    // Only the hot colour set: no scheme.
    TAdvCustomDropDown g;
    g.Button()->SetButtonColorHot(0x00FF00);
    g.show();
    EXPECT_NE(g.Button()->Button()->grab().toImage().pixelColor(14, 3), QColor(0, 255, 0));
}

// The container's size step: whatever width it is given it keeps its forced width, and the inner button
// fills it; SetBounds goes through that step.
TEST(DropDownEditButton, TheSizeStepForcesTheWidthAndFillsItWithTheInnerButton)
{
    struct Container : TDropDownEditButton {
        using TDropDownEditButton::TDropDownEditButton;
        using TDropDownEditButton::AdjustWinSize;
    };
    TAdvCustomDropDown e;
    Container c(&e);
    c.SetButtonWidth(21);
    int w = 50, h = 30;
    c.AdjustWinSize(w, h);
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(c.Button()->geometry(), QRect(0, 0, 21, 30));
    EXPECT_EQ(c.Button()->parentWidget(), &c);
    c.SetBounds(3, 4, 90, 18);
    EXPECT_EQ(c.geometry(), QRect(3, 4, 21, 18));
    EXPECT_EQ(c.Button()->geometry(), QRect(0, 0, 21, 18));
}

TEST(DropDownEditButton, NumGlyphsIsTheInnerButtonsStartingAtOne)
{
    TAdvCustomDropDown e;
    TDropDownEditButton* b = e.Button();
    EXPECT_EQ(b->NumGlyphs(), 1);
    EXPECT_EQ(b->Button()->NumGlyphs(), 1);
    b->SetNumGlyphs(2);
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_EQ(b->Button()->NumGlyphs(), 2) << "stored in the inner button";
}

// A colour scheme's arrow is in ButtonTextColor as given: none is painted as the canvas paints none.
TEST(DropDownEdit, AColourSchemesArrowTakesTheTextColourAsGiven)
{
    for (TColor text : {clNone, TColor(0x000080)}) {
        SCOPED_TRACE(text);
        TAdvCustomDropDown e;
        e.Button()->SetButtonColor(0x00FF00);
        e.Button()->SetButtonTextColor(text);
        e.show();
        const QImage shot = e.Button()->Button()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(14, 3), QColor(0, 255, 0)) << "the face";
        EXPECT_EQ(shot.pixelColor(8, 8), platform::ToQColor(text)) << "the arrow";
    }
}

// A colour scheme fills the pressed button with ButtonColorDown as given: none is painted as the canvas paints
// none, not left showing the unfilled face.
TEST(DropDownEdit, APressedColourSchemeButtonIsFilledWithTheDownColourAsGiven)
{
    for (const TColor down : {clNone, TColor(0x0000FF)}) {
        SCOPED_TRACE(down);
        QWidget window;
        window.resize(300, 60);
        auto* e = new TAdvCustomDropDown(&window);
        e->setGeometry(10, 10, 200, 24);
        e->Button()->SetButtonColor(0x00FF00);
        e->Button()->SetButtonColorDown(down);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        TAdvDropDownSpeedButton* b = e->Button()->Button();
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, b->mapTo(&window, QPoint(14, 3)));
        ASSERT_TRUE(b->Pressed());
        EXPECT_EQ(b->grab().toImage().pixelColor(14, 3), platform::ToQColor(down)) << "the face";
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, b->mapTo(&window, QPoint(14, 3)));
        e->HideDropDown(true);
    }
}

// Without a colour scheme or a glyph: the classic push-button face under a highlight frame (button face
// outside, white inside, over the left and top edges), and the black arrow at its fixed place, which stays at
// the left of a wider button.
TEST(DropDownEdit, TheDefaultButtonIsTheClassicFaceWithTheArrowAtAFixedPlace)
{
    const auto rgb = [](TColor c) {
        const TColor v = platform::ColorToRGB(c);
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    };
    for (const int width : {17, 30}) {
        SCOPED_TRACE(width);
        TAdvCustomDropDown e;
        e.SetDropDownButtonWidth(width);
        e.show();
        QWidget* b = e.Button()->Button();
        const QImage shot = b->grab().toImage();
        const int w = shot.width(), h = shot.height();
        ASSERT_EQ(w, width);
        ASSERT_GE(h, 14);
        testsupport::RenderToPng(e.Button(), QStringLiteral("dropdown_button_%1").arg(width));
        EXPECT_EQ(shot.pixelColor(0, 0), rgb(clBtnFace));
        EXPECT_EQ(shot.pixelColor(w - 3, 0), rgb(clBtnFace)) << "the outer top line";
        EXPECT_EQ(shot.pixelColor(0, h - 2), rgb(clBtnFace)) << "the outer left line";
        EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(w - 4, 1), QColor(Qt::white)) << "the inner top line";
        EXPECT_EQ(shot.pixelColor(1, h - 3), QColor(Qt::white)) << "the inner left line";
        EXPECT_EQ(shot.pixelColor(w - 1, h / 2), rgb(cl3DDkShadow)) << "the face's dark outer edge at the right";
        EXPECT_EQ(shot.pixelColor(w / 2, h - 1), rgb(cl3DDkShadow)) << "and at the bottom";
        EXPECT_EQ(shot.pixelColor(w - 2, h / 2), rgb(clBtnShadow)) << "its shadow inside";
        for (const QPoint p : {QPoint(5, 7), QPoint(11, 7), QPoint(8, 8), QPoint(8, 10)})
            EXPECT_EQ(shot.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
        for (const QPoint p : {QPoint(4, 7), QPoint(12, 7), QPoint(8, 11), QPoint(8, 5), QPoint(w - 5, 8)})
            EXPECT_EQ(shot.pixelColor(p), rgb(clBtnFace)) << p.x() << "," << p.y();
    }
}

}  // namespace

namespace {

// A handler that raises while a key is handled (a conversion error, say) is reported through the modal seam
// as an error box; the edit goes on working and keeps what it had.
TEST(DropDownEdit, AnErrorInAKeyHandlerIsReportedAndTheEditGoesOn)
{
    FocusedEdit<> f;
    f.e->SetTextValue(QStringLiteral("12"));
    f.e->setCursorPosition(2);
    bool raise = true;
    f.e->OnKeyPress = [&](TObject*, QChar&) {
        if (raise) throw std::runtime_error("'x' is not a valid integer value");
    };
    testsupport::StrictScript script;
    script.Push([](ModalRequest& r) {
        EXPECT_EQ(r.type, mtError);
        EXPECT_EQ(r.text, QStringLiteral("'x' is not a valid integer value"));
        return mrOk;
    });
    QTest::keyClicks(f.e, QStringLiteral("x"));
    EXPECT_EQ(f.e->text(), QStringLiteral("12"));
    raise = false;
    QTest::keyClicks(f.e, QStringLiteral("3"));
    EXPECT_EQ(f.e->text(), QStringLiteral("123"));
}

}  // namespace

// The flat push-button style: the face in the button colour, the glyph's top-left colour showing the face,
// and a raised edge (light outside at the left) or an etched one (dark outside); the plain style draws the
// glyph see-through as well.
TEST(DropDownEditButton, AFlatPushButtonDrawsItsGlyphOverTheFaceInsideARaisedOrEtchedEdge)
{
    constexpr TColor Magenta = 0xFF00FF, Red = 0x0000FF;
    TBitmap glyph;
    pixeltest::makeBitmap(glyph, 8, 8, Magenta);
    glyph.Canvas().Brush().SetColor(Red);
    glyph.Canvas().FillRect(TRect{2, 2, 6, 6});

    const auto paint = [&](bool flat, bool etched) {
        TAdvCustomDropDown e;
        e.resize(200, 25);
        TAdvDropDownSpeedButton* b = e.Button()->Button();
        b->SetButtonStyle(bsButton);
        b->SetFlat(flat);
        b->SetEtched(etched);
        b->Glyph().Assign(glyph);
        return b->grab().toImage();
    };
    const QColor face(platform::ColorToRGB(clBtnFace) & 0xFF, (platform::ColorToRGB(clBtnFace) >> 8) & 0xFF,
                      (platform::ColorToRGB(clBtnFace) >> 16) & 0xFF);
    const QImage raised = paint(true, false);
    const QImage etched = paint(true, true);
    for (const QImage* img : {&raised, &etched}) {
        ASSERT_GE(img->width(), 12);
        EXPECT_EQ(img->pixelColor(3, 3), face) << "the glyph's transparent colour shows the face";
        EXPECT_EQ(img->pixelColor(6, 6), QColor(Qt::red)) << "the glyph sits 3 pixels in";
        EXPECT_EQ(img->pixelColor(img->width() / 2, img->height() - 3), face) << "below the glyph: the face";
        EXPECT_NE(img->pixelColor(0, img->height() / 2), face) << "an edge at the left";
    }
    EXPECT_GT(raised.pixelColor(0, raised.height() / 2).lightness(), etched.pixelColor(0, etched.height() / 2).lightness())
        << "raised is light outside, etched dark";
    // Not flat: the plain push-button face with the glyph centred on it, its bottom-left colour left out.
    const QImage plain = paint(false, false);
    ASSERT_GE(plain.height(), 12);
    const int gx = 2 + (plain.width() - 4 - 8) / 2, gy = 2 + (plain.height() - 4 - 8 + 1) / 2;
    EXPECT_EQ(plain.pixelColor(gx + 3, gy + 3), QColor(Qt::red)) << "the glyph's middle";
    EXPECT_EQ(plain.pixelColor(gx, gy), face) << "its transparent colour shows the face";
    EXPECT_NE(plain.pixelColor(0, plain.height() / 2), face) << "an edge at the left";
    for (const QImage* img : {&raised, &etched, &plain})
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) ASSERT_NE(img->pixelColor(x, y), QColor(Qt::magenta));
}

// A push-button caption is written in the edit's font, flat or not.
// The classic drop-down arrow is drawn over the speed button's own look, caption included; the button is
// enabled while the edit is enabled and not read-only, and a disabled one shows its caption embossed.
TEST(DropDownEditButton, TheClassicArrowButtonDrawsItsCaptionAndIsDisabledWithAReadOnlyEdit)
{
    TAdvCustomDropDown e;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(16);
    f.setBold(true);
    e.setFont(f);
    e.resize(200, 30);
    e.SetDropDownButtonWidth(80);
    e.show();
    TAdvDropDownSpeedButton* b = e.Button()->Button();
    // Dark ink right of the arrow (which stays at x 5 to 11).
    const auto ink = [b] {
        const QImage img = b->grab().toImage();
        int n = 0;
        for (int y = 3; y < img.height() - 3; ++y)
            for (int x = 16; x < img.width() - 4; ++x) n += img.pixelColor(x, y).lightness() < 64 ? 1 : 0;
        return n;
    };
    const int none = ink();
    e.Button()->SetButtonCaption(QStringLiteral("WWW"));
    const int caption = ink();
    EXPECT_EQ(none, 0);
    EXPECT_GT(caption, 20) << "the caption is drawn";
    EXPECT_TRUE(b->isEnabled());
    e.setReadOnly(true);
    const int readOnly = ink();
    EXPECT_FALSE(b->isEnabled()) << "a read-only edit's button is disabled";
    EXPECT_LT(readOnly, caption) << "the disabled caption is embossed in the shadow colours, not black";
    e.setReadOnly(false);
    ink();
    EXPECT_TRUE(b->isEnabled());
}

// A held press shows the button pressed only while the pointer is over it; released anywhere, it clicks.
TEST(DropDownEditButton, AHeldPressShowsPressedOnlyOverTheButton)
{
    QWidget window;
    window.resize(300, 60);
    auto* e = new TAdvCustomDropDown(&window);
    e->setGeometry(10, 10, 200, 24);
    int clicks = 0;
    e->Button()->OnClick = [&](TObject*) { ++clicks; };
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    TAdvDropDownSpeedButton* b = e->Button()->Button();
    const auto move = [b](QPoint p) {
        QMouseEvent m(QEvent::MouseMove, QPointF(p), b->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(b, &m);
    };
    const QImage released = b->grab().toImage();
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b->Pressed());
    EXPECT_NE(b->grab().toImage(), released);
    move(QPoint(5, 60));
    EXPECT_FALSE(b->Pressed()) << "the press left the button";
    EXPECT_EQ(b->grab().toImage(), released);
    move(QPoint(6, 6));
    EXPECT_TRUE(b->Pressed()) << "back over it";
    move(QPoint(100, 5));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
    EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(clicks, 1) << "released away from the button: still a click";
}

// The container is no tab stop by default; made one, it takes the focus and reports entering and leaving.
TEST(DropDownEditButton, ATabStopContainerReportsEnterAndExit)
{
    QWidget window;
    window.resize(300, 80);
    auto* e = new TAdvCustomDropDown(&window);
    e->setGeometry(10, 10, 200, 24);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 40, 100, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TDropDownEditButton* c = e->Button();
    EXPECT_FALSE(c->TabStop());
    std::vector<std::string> log;
    c->OnEnter = [&](TObject* Sender) {
        EXPECT_EQ(Sender, c);
        log.push_back("enter");
    };
    c->OnExit = [&](TObject*) { log.push_back("exit"); };
    c->SetTabStop(true);
    EXPECT_TRUE(c->TabStop());
    c->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(c->hasFocus());
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
    c->SetTabStop(false);
    EXPECT_FALSE(c->TabStop());
}

TEST(DropDownEditButton, APushButtonsCaptionIsInTheEditsFont)
{
    const auto inkOf = [](bool flat, int pixelSize) {
        TAdvCustomDropDown e;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(pixelSize);
        f.setBold(true);
        e.setFont(f);
        e.resize(200, 40);
        e.SetDropDownButtonWidth(80);
        TAdvDropDownSpeedButton* b = e.Button()->Button();
        b->SetButtonStyle(bsButton);
        b->SetFlat(flat);
        b->SetCaption(QStringLiteral("WWW"));
        testsupport::RenderToPng(b, QStringLiteral("dropdown_pushbutton_%1_%2").arg(flat ? "flat" : "plain").arg(pixelSize));
        const QImage img = b->grab().toImage();
        int ink = 0;
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - 4; ++x) ink += img.pixelColor(x, y).lightness() < 96 ? 1 : 0;
        return ink;
    };
    for (const bool flat : {true, false}) {
        SCOPED_TRACE(flat ? "flat" : "plain");
        const int small = inkOf(flat, 9), large = inkOf(flat, 20);
        EXPECT_GT(small, 0);
        EXPECT_GT(large, 2 * small) << "a larger font inks more of the face";
    }
}

// A focused edit that takes no typing shows its value highlighted, in the edit's whole font.
TEST(DropDownEdit, AFocusedNonEditableEditShowsItsValueInItsWholeFont)
{
    const auto inkOf = [](bool bold) {
        FocusedEdit<> f;
        QFont q(QStringLiteral("DejaVu Sans"));
        q.setPixelSize(14);
        q.setBold(bold);
        f.e->setFont(q);
        f.e->resize(200, 24);
        f.e->SetEditorEnabled(false);
        f.e->SetTextValue(QStringLiteral("WWWW"));
        f.e->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(f.e->hasFocus());
        testsupport::RenderToPng(f.e, bold ? "dropdown_value_bold" : "dropdown_value_plain");
        const QImage img = f.e->grab().toImage();
        const QColor back = platform::ToQColor(clHighlight);
        int ink = 0;
        for (int y = 4; y < img.height() - 4; ++y)
            for (int x = 4; x < img.width() - f.e->DropDownButtonWidth() - 4; ++x)
                ink += img.pixelColor(x, y) != back ? 1 : 0;
        return ink;
    };
    const int plain = inkOf(false), bold = inkOf(true);
    EXPECT_GT(plain, 0);
    EXPECT_GT(bold, plain + plain / 5) << "bold strokes ink more";
}

// A flat edit that is hot (here: focused) has a sunken outer edge with a frame in the face colour inside it.
TEST(DropDownEdit, AHotFlatEditHasASunkenEdgeAroundAFaceFrame)
{
    FocusedEdit<> f;
    f.e->SetFlat(true);
    f.e->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.e->IsHot());
    testsupport::RenderToPng(f.e, "dropdown_flat_hot");
    const QImage img = f.e->grab().toImage();
    const int h = img.height();
    EXPECT_EQ(img.pixelColor(5, 0), platform::ToQColor(clBtnShadow)) << "the edge's top";
    EXPECT_EQ(img.pixelColor(0, h / 2), platform::ToQColor(clBtnShadow)) << "its left";
    EXPECT_EQ(img.pixelColor(5, h - 1), platform::ToQColor(clBtnHighlight)) << "its bottom";
    EXPECT_EQ(img.pixelColor(5, 1), platform::ToQColor(clBtnFace)) << "the face frame inside it";
    EXPECT_EQ(img.pixelColor(1, h / 2), platform::ToQColor(clBtnFace));
}

// The clipboard events get the selected part of the value, never the prefix or suffix; a cut fires only its own.
TEST(DropDownEdit, TheClipboardEventsGetTheSelectedPartOfTheValue)
{
    FocusedEdit<> f;
    TAdvCustomDropDown* e = f.e;
    e->SetPrefix(QStringLiteral("$"));
    e->SetSuffix(QStringLiteral(" EUR"));
    e->SetTextValue(QStringLiteral("123"));
    QStringList events;
    e->OnClipboardCopy = [&](TObject*, const QString& v, bool&) { events << QStringLiteral("copy ") + v; };
    e->OnClipboardCut = [&](TObject*, const QString& v, bool&) { events << QStringLiteral("cut ") + v; };
    e->setSelection(0, static_cast<int>(e->text().size()));
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    e->setSelection(2, 2);
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(events, QStringList({QStringLiteral("copy 123"), QStringLiteral("copy 23"), QStringLiteral("cut 23")}));
    EXPECT_EQ(e->text(), QStringLiteral("$1 EUR"));
}

namespace {

// A left release after a left press clicks, whatever other button was pressed and released meanwhile; a
// release of another button alone does not.
TEST(DropDownEditButton, ALeftReleaseClicksEvenAfterAnotherButtonBetween)
{
    QWidget window;
    window.resize(300, 60);
    auto* e = new TAdvCustomDropDown(&window);
    e->setGeometry(10, 10, 200, 24);
    int clicks = 0;
    e->Button()->OnClick = [&](TObject*) { ++clicks; };
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    TAdvDropDownSpeedButton* b = e->Button()->Button();
    const QPoint p(5, 5);
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mousePress(b, Qt::RightButton, Qt::NoModifier, p);
    QTest::mouseRelease(b, Qt::RightButton, Qt::NoModifier, p);
    EXPECT_EQ(clicks, 0);
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, p);
    EXPECT_EQ(clicks, 1);
}

// The container's own context menu shows on a right click on the button; without one no menu shows (not the
// edit's either).
TEST(DropDownEditButton, APopupMenuGivenToTheContainerShows)
{
    QWidget window;
    window.resize(300, 60);
    auto* e = new TAdvCustomDropDown(&window);
    e->setGeometry(10, 10, 200, 24);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TDropDownEditButton* c = e->Button();
    const auto rightClick = [&] {
        TAdvDropDownSpeedButton* b = c->Button();
        const QPoint p = b->rect().center();
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, b->mapToGlobal(p));
        QApplication::sendEvent(b, &ev);
        QApplication::processEvents();
    };
    rightClick();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("Reset"));
    c->SetPopupMenu(menu.get());
    EXPECT_EQ(c->PopupMenu(), menu.get());
    rightClick();
    EXPECT_EQ(QApplication::activePopupWidget(), menu.get());
    menu->close();
    menu.reset();
    EXPECT_EQ(c->PopupMenu(), nullptr) << "a freed menu is forgotten";
}

// A drag over the container asks OnDragOver; a drop it accepted goes to OnDragDrop.
TEST(DropDownEditButton, TheContainerTakesDropsItsDragOverAccepts)
{
    TAdvCustomDropDown e;
    e.show();
    TDropDownEditButton* c = e.Button();
    QStringList log;
    bool accept = true;
    c->OnDragOver = [&](TObject* Sender, TObject*, int X, int Y, std::uint8_t State, bool& Accept) {
        EXPECT_EQ(Sender, c);
        log << QStringLiteral("over %1 %2,%3").arg(State).arg(X).arg(Y);
        Accept = accept;
    };
    c->OnDragDrop = [&](TObject*, TObject*, int X, int Y) { log << QStringLiteral("drop %1,%2").arg(X).arg(Y); };
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QDragEnterEvent enter(QPoint(3, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &drop);
    EXPECT_EQ(log, QStringList({QStringLiteral("over %1 3,4").arg(int(TAdvCustomDropDown::dsDragEnter)),
                                QStringLiteral("drop 5,6")}));
    accept = false;
    QDragEnterEvent refused(QPoint(3, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &refused);
    EXPECT_EQ(refused.dropAction(), Qt::IgnoreAction) << "refused, and not handed on to the edit";
}

// The container's published settings: the parent flags give way to an own value, and back.
TEST(DropDownEditButton, TheContainersSettings)
{
    TAdvCustomDropDown e;
    TDropDownEditButton* c = e.Button();
    EXPECT_EQ(c->Align(), alNone);
    EXPECT_EQ(c->DragMode(), dmManual);
    EXPECT_TRUE(c->Ctl3D());
    EXPECT_TRUE(c->ParentCtl3D());
    EXPECT_TRUE(c->ShowHint());
    EXPECT_TRUE(c->ParentShowHint());
    c->SetCtl3D(false);
    EXPECT_FALSE(c->ParentCtl3D());
    c->SetParentCtl3D(true);
    EXPECT_TRUE(c->Ctl3D());
    c->SetShowHint(false);
    EXPECT_FALSE(c->ParentShowHint());
    // Its tool tip is not shown while ShowHint is off.
    c->setToolTip(QStringLiteral("open"));
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), c->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(QApplication::sendEvent(c, &tip));
    EXPECT_FALSE(QToolTip::isVisible());
    c->SetParentShowHint(true);
    EXPECT_TRUE(c->ShowHint());
    c->SetTabStop(true);
    EXPECT_EQ(c->TabOrder(), 0);
}

// The glyph holds NumGlyphs images side by side: the button shows the first, a disabled one the second; a
// single image is embossed when disabled.
TEST(DropDownEditButton, NumGlyphsPicksTheImageOfTheState)
{
    constexpr TColor Magenta = 0xFF00FF, Red = 0x0000FF, Blue = 0xFF0000;
    TBitmap two;
    pixeltest::makeBitmap(two, 16, 8, Magenta);
    two.Canvas().Brush().SetColor(Red);
    two.Canvas().FillRect(TRect{2, 2, 6, 6});
    two.Canvas().Brush().SetColor(Blue);
    two.Canvas().FillRect(TRect{10, 2, 14, 6});
    const auto count = [](const QImage& img, QColor c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c ? 1 : 0;
        return n;
    };
    const auto shot = [&](int numGlyphs, bool enabled, TBitmap& glyph) {
        TAdvCustomDropDown e;
        e.resize(200, 25);
        e.SetDropDownButtonWidth(40);
        TAdvDropDownSpeedButton* b = e.Button()->Button();
        b->SetButtonStyle(bsButton);
        b->Glyph().Assign(glyph);
        e.Button()->SetNumGlyphs(numGlyphs);
        b->setEnabled(enabled);
        return b->grab().toImage();
    };
    const QImage up = shot(2, true, two);
    EXPECT_EQ(count(up, Qt::red), 16);
    EXPECT_EQ(count(up, Qt::blue), 0) << "only the first image";
    const QImage disabled = shot(2, false, two);
    EXPECT_EQ(count(disabled, Qt::red), 0);
    EXPECT_EQ(count(disabled, Qt::blue), 16) << "the second image";
    TBitmap one;
    pixeltest::makeBitmap(one, 8, 8, Magenta);
    one.Canvas().Brush().SetColor(Red);
    one.Canvas().FillRect(TRect{2, 2, 6, 6});
    const QImage grey = shot(1, false, one);
    EXPECT_EQ(count(grey, Qt::red), 0) << "embossed, not in its colours";
    EXPECT_GE(count(grey, platform::ToQColor(clBtnShadow)), 16) << "its shape in the shadow colour";
}

}  // namespace

namespace {

// An automatic drag starts from a held press on the inner button that moves past the drag distance: it drags
// the container (start and end events, no click), showing the container's DragCursor.
TEST(DropDownEditButton, AnAutomaticDragStartsFromTheInnerButtonAndShowsTheDragCursor)
{
    DropDownWindow w;
    TDropDownEditButton* c = w.edit->Button();
    EXPECT_EQ(c->DragCursor(), -12) << "crDrag";
    c->SetDragMode(dmAutomatic);
    c->SetDragCursor(-18);  // crNo
    QStringList seen;
    QPixmap shown;
    c->OnStartDrag = [&](TObject* Sender, TObject*& DragObject) {
        seen << (Sender == c && !DragObject ? "start" : "start?");
    };
    c->OnEndDrag = [&](TObject* Sender, TObject*, int, int) {
        seen << (Sender == c ? "end" : "end?");
        for (QDrag* d : c->findChildren<QDrag*>()) shown = d->dragCursor(Qt::MoveAction);
    };
    QWindow* win = w.window.windowHandle();
    const QPoint at = c->Button()->mapTo(&w.window, c->Button()->rect().center());
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(win, at + QPoint(0, QApplication::startDragDistance() + 10));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, QApplication::startDragDistance() + 10));
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList({"start", "end"}));
    EXPECT_FALSE(w.open()) << "the drag took the press: no click";
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage(), platform::DragCursorPixmap(-18).toImage());
    // The default crDrag leaves the window system's own drag cursor.
    EXPECT_TRUE(platform::DragCursorPixmap(-12).isNull());
    EXPECT_NE(platform::DragCursorPixmap(-18).toImage(), platform::DragCursorPixmap(-3).toImage());
}

// The drag object a start handler gives is the source of the drag; without one the container is.
TEST(DropDownEditButton, TheStartDragHandlerGivesTheDragObject)
{
    DropDownWindow w;
    TDropDownEditButton* c = w.edit->Button();
    c->SetDragMode(dmAutomatic);
    QObject source;
    bool fromSource = false;
    c->OnStartDrag = [&](TObject*, TObject*& DragObject) { DragObject = &source; };
    c->OnEndDrag = [&](TObject*, TObject*, int, int) {
        fromSource = !source.findChildren<QDrag*>().isEmpty() && c->findChildren<QDrag*>().isEmpty();
    };
    QWindow* win = w.window.windowHandle();
    const QPoint at = c->Button()->mapTo(&w.window, c->Button()->rect().center());
    const QPoint away = at + QPoint(0, QApplication::startDragDistance() + 10);
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(win, away);
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, away);
    QApplication::processEvents();
    EXPECT_TRUE(fromSource);
}

// The inner button follows the container's Enabled also after the classic paint of a read-only edit disabled
// it, whatever look the button has since.
TEST(DropDownEditButton, TheInnerButtonFollowsTheContainerAgainAfterAReadOnlyPaint)
{
    TAdvCustomDropDown e;
    e.resize(200, 30);
    e.show();
    TAdvDropDownSpeedButton* b = e.Button()->Button();
    e.setReadOnly(true);
    (void)b->grab();
    ASSERT_FALSE(b->isEnabled()) << "the classic look of a read-only edit";
    e.Button()->SetButtonColor(0x00FF00);  // a colour scheme: painting no longer sets the state
    e.setReadOnly(false);
    e.setEnabled(false);
    EXPECT_FALSE(b->isEnabled());
    e.setEnabled(true);
    EXPECT_TRUE(e.Button()->isEnabled());
    EXPECT_TRUE(b->isEnabled());
}

// The scheme's separator is a pen in the edit's BorderColor also when that is none: it is drawn as the canvas
// draws that colour, not left out.
TEST(DropDownEditButton, TheSchemesSeparatorIsDrawnAlsoForANoneBorderColour)
{
    TAdvCustomDropDown e;
    e.SetBorderColor(clNone);
    e.Button()->SetButtonColor(0x00FF00);
    e.show();
    const QImage shot = e.Button()->Button()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 5), platform::ToQColor(clNone)) << "the separator";
    EXPECT_EQ(shot.pixelColor(1, 5), QColor(0, 255, 0)) << "the face beside it";
}

// An aligned container takes its aligned place in the edit, also when the edit places its button again.
TEST(DropDownEditButton, AnAlignedContainerTakesItsPlaceInTheEdit)
{
    DropDownWindow w;
    TDropDownEditButton* c = w.edit->Button();
    const QRect before = c->geometry();
    EXPECT_GT(before.x(), w.edit->width() / 2) << "at the right edge";
    c->SetAlign(alLeft);
    EXPECT_EQ(c->Align(), alLeft);
    const QRect client = w.edit->contentsRect();
    EXPECT_EQ(c->geometry(), QRect(client.left(), client.top(), c->ButtonWidth(), client.height()));
    w.edit->resize(w.edit->width() + 40, w.edit->height() + 6);
    QApplication::processEvents();
    const QRect grown = w.edit->contentsRect();
    EXPECT_EQ(c->geometry(), QRect(grown.left(), grown.top(), c->ButtonWidth(), grown.height()));
    c->SetAlign(alNone);
    w.edit->resize(w.edit->width() - 40, w.edit->height() - 6);
    QApplication::processEvents();
    EXPECT_EQ(c->geometry().x(), before.x()) << "unaligned, the edit places it at its right edge again";
}

}  // namespace

namespace {

// The button and the formatting rectangle are placed in client terms, inside the frame's two-pixel edge: with
// the frame at (width - button - 4, 0), height - 4 high; flat at (width - button - 3, 2), height - 3 high as far
// as the client area goes; without a frame at (width - button, 1), height - 2 high.
TEST(DropDownLayout, TheButtonAndTheEditRectSitInTheClientArea)
{
    struct Case {
        const char* what;
        bool frame, flat;
        QRect button;  // in the edit's own coordinates
        TRect editRect;
    };
    const int w = 150, h = 24, bw = 17;
    const Case cases[] = {
        {"framed", true, false, QRect(2 + w - bw - 4, 2, bw, h - 4), TRect{1, 1, w - 4 - bw - 3, h - 4 + 1}},
        {"flat", true, true, QRect(2 + w - bw - 3, 2 + 2, bw, h - 2 - 4), TRect{1, 1, w - 4 - bw - 3, h - 4 + 1}},
        {"without a frame", false, false, QRect(w - bw, 1, bw, h - 2), TRect{2, 3, w - bw - 3, h + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* e = new TAdvCustomDropDown(&window);
        e->setFrame(c.frame);
        e->SetFlat(c.flat);
        e->resize(w, h);
        window.show();
        QApplication::processEvents();
        ASSERT_EQ(e->size(), QSize(w, h));
        EXPECT_EQ(e->Button()->geometry(), c.button);
        EXPECT_EQ(e->GetEditRect(), c.editRect);
    }
}

}  // namespace
