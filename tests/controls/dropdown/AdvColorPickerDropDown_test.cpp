// The colour picker drop-down: the value and its text, the swatch and text in the edit in each selection
// style, and each style opened, used and closed with real events; rendered open in two style presets.
#include "KindTestSupport.h"
#include "controls/dropdown/AdvColorPickerDropDown.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <climits>
#include <limits>
#include <vector>

namespace {

// Turns a QString into a std::string so that gtest prints a readable text when a comparison fails.
std::string s(const QString& q) { return q.toStdString(); }

// Reads a pixel in the byte order of TColor, which has red in the low byte and blue in the third,
// while QRgb has blue lowest. A teal pixel (red 0, green 0x80, blue 0x80) comes back as 0x808000,
// so results compare directly with the constants in these tests. Alpha is dropped.
TColor pixelOf(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16);
}

// Pins the defaults that the other tests start from, and the positions in the default colour set
// that they use as plain numbers: 6 is Teal, 9 is red, 15 is White.
TEST(ColorPickerDropDown, StartsEmptyAndTakesTheDefaultColours)
{
    TAdvColorPickerDropDown c;
    EXPECT_EQ(c.Colors().Count(), 0);
    EXPECT_EQ(c.SelectedColor(), clNone);
    EXPECT_EQ(c.ItemIndex(), -1);
    EXPECT_EQ(c.ColorSelectionStyle(), csList);
    EXPECT_FALSE(c.EditorEnabled());
    EXPECT_EQ(c.DropDownHeight(), 200);
    EXPECT_EQ(c.ColorBoxWidth(), 14);
    c.AddDefaultColors();
    c.AddDefaultColors();  // appends
    // One call adds 16 colours and the second adds 16 more without clearing or skipping
    // duplicates, so indexes 0 to 15 below are still the first set.
    ASSERT_EQ(c.Colors().Count(), 32);
    EXPECT_EQ(s(c.Colors().GetItem(6)->Caption()), "Teal");
    EXPECT_EQ(c.Colors().GetItem(6)->Color(), 0x808000u);
    EXPECT_EQ(s(c.Colors().GetItem(15)->Caption()), "White");
    EXPECT_EQ(c.Colors().GetItem(9)->Color(), clRed);
}

// These probes ask at compile time whether a type has a member. The requires expression has to
// depend on a template parameter: there a missing member makes the constant false, while in plain
// code it would be a compile error.
template <class T>
constexpr bool hasImageIndex = requires(T& t) { t.ImageIndex(); };
template <class T>
constexpr bool hasImage = requires(T& t) { t.Image(); };
template <class T>
constexpr bool hasSetImageIndex = requires(T& t) { t.SetImageIndex(0); };

// A colour item is a caption, a colour and a hint: it has no image a program could set or read.
TEST(ColorPickerDropDown, AColourItemHasNoImageAndAssignCopiesCaptionColourAndHint)
{
    EXPECT_FALSE(hasImageIndex<TColorItem>);
    EXPECT_FALSE(hasSetImageIndex<TColorItem>);
    EXPECT_FALSE(hasImage<TColorItem>);
    TAdvColorPickerDropDown c;
    TColorItems& colors = c.Colors();
    TColorItem& from = colors.Add();
    from.SetCaption("Sea");
    from.SetColor(0x808000);
    from.SetHint("a hint");
    TColorItem& to = colors.Add();
    int changes = 0;
    // Hooked up only after both items exist and the source is filled, so the counter sees nothing
    // but the changes that Assign makes.
    colors.OnChange = [&](TObject*) { ++changes; };
    to.Assign(from);
    EXPECT_EQ(s(to.Caption()), "Sea");
    EXPECT_EQ(to.Color(), 0x808000u);
    EXPECT_EQ(s(to.Hint()), "a hint");
    // The hint is copied as well but raises no change of its own; otherwise the count would be 3.
    EXPECT_EQ(changes, 2) << "caption and colour through their setters";
}

// Follows the link between colour and index in both directions while one counter runs through the
// whole test. Each expected value of selects therefore includes the announcements before it: 1 for
// Teal, 2 for the unknown colour, 3 for index 9, 4 for -1 and 5 for -3.
TEST(ColorPickerDropDown, SelectedColorFindsTheItemAndAnnounces)
{
    TAdvColorPickerDropDown c;
    c.AddDefaultColors();
    int selects = 0, changes = 0;
    std::vector<int> indexSeen;
    c.OnSelect = [&](TObject*) {
        ++selects;
        // The index is read inside the handler, which is what shows that a handler already sees
        // the new item and not the previous one.
        indexSeen.push_back(c.ItemIndex());
    };
    // The colour is no text of the edit: choosing one fires no change of the edit.
    c.OnChange = [&](TObject*) { ++changes; };
    c.SetSelectedColor(0x808000);
    EXPECT_EQ(c.ItemIndex(), 6);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(indexSeen, std::vector<int>{6}) << "announced once the index has moved";
    c.SetSelectedColor(0x808000);  // unchanged: nothing
    EXPECT_EQ(selects, 1);
    // No item has this colour, yet it is accepted and announced: the control holds a colour on its
    // own, and the index merely drops to -1.
    c.SetSelectedColor(0x563412);
    EXPECT_EQ(c.ItemIndex(), -1);
    EXPECT_EQ(selects, 2);
    c.SetItemIndex(9);
    EXPECT_EQ(c.SelectedColor(), clRed);
    EXPECT_EQ(changes, 0);
    // With 16 items the valid indexes are 0 to 15. A refused index leaves both the item and the
    // colour alone and makes no announcement, so selects is still 3 afterwards.
    c.SetItemIndex(16);  // at the count: ignored
    EXPECT_EQ(c.ItemIndex(), 9);
    EXPECT_EQ(selects, 3);
    c.SetItemIndex(-1);  // no item; the colour stays
    EXPECT_EQ(c.SelectedColor(), clRed);
    EXPECT_EQ(selects, 4);
    c.SetItemIndex(-3);  // any negative index is kept and means no item
    EXPECT_EQ(c.ItemIndex(), -3);
    EXPECT_EQ(c.SelectedColor(), clRed);
    EXPECT_EQ(c.SelectedColorText(), QString());
    EXPECT_EQ(selects, 5);
}

// Shows which source the text comes from. In the list style a matching item's caption wins over
// the value text, so Teal stays "Teal" with cvtHex; in the other styles the value text alone
// decides, and with cvtNone the text is empty.
TEST(ColorPickerDropDown, TextOfTheColourByStyleAndValueText)
{
    // cvtHex prints the TColor value as stored, blue first, while cvtHTML and cvtRGB put red
    // first. 0x563412 has red 0x12, green 0x34 and blue 0x56, hence "563412", "#123456" and
    // "Red:18,Green:52,Blue:86". cvtWebName falls back to the HTML form for a colour without a web
    // name. Hex pads to six digits but keeps a set top byte, as in "FF000005".
    struct Case {
        TColor color;
        TColorSelectionStyle style;
        TColorValueText text;
        const char* expected;
    } cases[] = {
        {0x808000, csList, cvtNone, "Teal"},       {0x808000, csList, cvtHex, "Teal"},
        {0x808000, csDiscrete, cvtHex, "808000"},  {0x808000, csColorCube, cvtNone, ""},
        {0x563412, csList, cvtHTML, "#123456"},    {0x563412, csList, cvtRGB, "Red:18,Green:52,Blue:86"},
        {0x563412, csList, cvtHex, "563412"},      {0x563412, csList, cvtNone, ""},
        {0x0000FF, csSpectrum, cvtHex, "0000FF"},  {0x0000FF, csSpectrum, cvtHTML, "#FF0000"},
        {0xFAFAFF, csList, cvtWebName, "clWebSnow"}, {0x563412, csList, cvtWebName, "#123456"},
        {0x0AFF0A, csDiscrete, cvtWebName, "#0AFF0A"}, {0x008000, csDiscrete, cvtWebName, "clWebGreen"},
        {clNone, csDiscrete, cvtHex, "1FFFFFFF"},  {clNone, csList, cvtNone, ""},
        {0xFF000005, csDiscrete, cvtHex, "FF000005"},
    };
    for (const Case& k : cases) {
        // A new control for each case, so no style, value text or colour carries over from the
        // case before.
        TAdvColorPickerDropDown c;
        c.AddDefaultColors();
        c.SetColorSelectionStyle(k.style);
        c.SetColorValueText(k.text);
        c.SetSelectedColor(k.color);
        EXPECT_EQ(s(c.SelectedColorText()), k.expected) << std::hex << k.color << " style " << int(k.style);
    }
}

// The edit's swatch and text, painted.
struct EditShot {
    QImage img;
    TColor swatch;        // the middle of the swatch
    bool textInk = false; // something other than the background right of the swatch
};

// Paints the edit into an image and samples it by position. The swatch starts at x = 5, a border
// of 1 and an indent of 4. With the default box width of 14 it covers columns 5 to 18, so its
// middle is sampled at 12, the background at 21, and the search for ink starts at 23.
EditShot paintEdit(TAdvColorPickerDropDown& c)
{
    EditShot r;
    r.img = c.grab().toImage();
    const int mid = c.height() / 2;
    r.swatch = pixelOf(r.img, 1 + 4 + c.ColorBoxWidth() / 2, mid);
    // Taken from the gap between swatch and text. This column must stay free of ink, since each
    // later pixel is judged by whether it differs from this one.
    const TColor back = pixelOf(r.img, 1 + 4 + c.ColorBoxWidth() + 2, mid);
    // The search stops 4 pixels short of the drop-down button and leaves out 3 rows at top and
    // bottom, so that neither the button nor the border is mistaken for text.
    for (int x = 1 + 4 + c.ColorBoxWidth() + 4; x < c.width() - c.DropDownButtonWidth() - 4; ++x)
        for (int y = 3; y < c.height() - 3; ++y)
            if (pixelOf(r.img, x, y) != back) r.textInk = true;
    return r;
}

// Checks that swatch and text are independent: the swatch shows the colour in each of the four
// styles, while the text appears only when there is a caption or value text to show and ShowText
// is on.
TEST(ColorPickerDropDown, SwatchAndTextInEachSelectionStyle)
{
    struct Case {
        TColorSelectionStyle style;
        TColorValueText text;
        TColor color;
        bool showText, ink;
    } cases[] = {
        {csList, cvtNone, 0x808000, true, true},       // the caption
        {csList, cvtNone, 0x563412, true, false},      // no item, no value text
        {csDiscrete, cvtHex, 0x4D50C0, true, true},    {csDiscrete, cvtHex, 0x4D50C0, false, false},
        {csColorCube, cvtRGB, 0x663300, true, true},   {csSpectrum, cvtHTML, 0x0000FF, true, true},
        {csSpectrum, cvtNone, 0x0000FF, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.style));
        TAdvColorPickerDropDown c;
        c.resize(180, 21);
        c.AddDefaultColors();
        c.SetColorSelectionStyle(k.style);
        c.SetColorValueText(k.text);
        c.SetShowText(k.showText);
        c.SetSelectedColor(k.color);
        const EditShot e = paintEdit(c);
        // The pointer difference is the index of the case in the array, which gives each picture
        // its own file name.
        testsupport::RenderToPng(&c, QStringLiteral("colorpicker_edit_%1").arg(&k - cases));
        EXPECT_EQ(e.swatch, k.color);
        // x = 5 is the first column of the swatch, so this reads its left frame line and not the
        // fill.
        EXPECT_EQ(pixelOf(e.img, 1 + 4, c.height() / 2), clBlack) << "the swatch's frame";
        EXPECT_EQ(e.textInk, k.ink);
    }
    // This control never gets a colour and so keeps clNone. Value text is switched on, which would
    // give ink if clNone were treated as a colour to show.
    TAdvColorPickerDropDown none;
    none.resize(180, 21);
    none.SetColorValueText(cvtHex);
    const EditShot e = paintEdit(none);
    EXPECT_NE(pixelOf(e.img, 1 + 4, none.height() / 2), clBlack) << "no colour: no swatch";
    EXPECT_FALSE(e.textInk);
    bool drawn = false;
    // The handler receives the area inside the 1 pixel border and left of the button: from 1,1 to
    // 178 minus the button width, and down to 19 in an edit 21 high.
    none.OnDrawSelectedColor = [&](TObject*, TCanvas&, const TRect& R) {
        drawn = true;
        EXPECT_EQ(R, (TRect{1, 1, 180 - 2 - none.DropDownButtonWidth(), 21 - 2}));
    };
    none.grab();
    // Without this flag the test would also pass if the handler were never called, as the
    // rectangle is checked only inside it.
    EXPECT_TRUE(drawn);
}

// The swatch keeps its size and is centred on the edit's height, also when it is taller than the edit.
TEST(ColorPickerDropDown, TheSwatchKeepsItsSizeCentredOnTheEdit)
{
    // The edit is 21 high, and the rows noted here agree with a top of 1 + (21 - height) / 2 in
    // integer division: 14 gives 4, 20 gives 1, and 30 gives -3, where both horizontal frame lines
    // fall outside the edit.
    struct Case {
        int boxHeight, y;
        bool frame;  // black frame, else the colour
    } cases[] = {
        {14, 3, false}, {14, 4, true}, {14, 5, false}, {14, 17, true},  // rows 4 .. 17
        {30, 1, false}, {30, 19, false},                                // rows -3 .. 26: only its fill shows
        {20, 1, true},  {20, 2, false},                                 // rows 1 .. 20
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "height " << k.boxHeight << " row " << k.y);
        TAdvColorPickerDropDown c;
        c.resize(180, 21);
        c.SetColorBoxHeight(k.boxHeight);
        c.SetSelectedColor(0x00C0FF);
        const QImage img = c.grab().toImage();
        // Column 10 lies inside the swatch, away from its left and right frame lines, so black can
        // only come from the top or bottom line.
        const TColor p = pixelOf(img, 10, k.y);
        // Three outcomes: a frame row is black, row 3 above the 14 high swatch is merely not
        // black, and the remaining rows show the fill colour.
        if (k.frame) EXPECT_EQ(p, clBlack);
        else if (k.boxHeight == 14 && k.y == 3) EXPECT_NE(p, clBlack) << "above the swatch";
        else EXPECT_EQ(p, 0x00C0FFu);
    }
}

// Measures the painted text instead of comparing pictures: the colour is found by a threshold, the
// font by the width of the ink, and the underline by an unbroken horizontal run.
TEST(ColorPickerDropDown, TheTextIsDrawnInTheControlsFontAndTextColour)
{
    TAdvColorPickerDropDown c;
    c.resize(260, 30);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(12);  // a point size: the text keeps it, not a size rebuilt from the ascent
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    c.setFont(f);
    QPalette pal = c.palette();
    // A strong red that neither the teal swatch nor black ink can be confused with.
    pal.setColor(QPalette::Text, QColor(0xC0, 0, 0));
    c.setPalette(pal);
    c.AddDefaultColors();
    c.SetSelectedColor(0x808000);  // "Teal"
    const QImage img = c.grab().toImage();
    testsupport::RenderToPng(&c, "colorpicker_text_font");
    // The ink right of the swatch: in the text colour, as wide as the caption in that font, underlined.
    const int from = 1 + 4 + c.ColorBoxWidth() + 4, to = c.width() - c.DropDownButtonWidth() - 2;
    // With these starting values the first ink pixel sets both ends. If there is none, right stays
    // -1 and the assertion after the loops stops the test before a width is worked out from
    // INT_MAX.
    int left = INT_MAX, right = -1, longestRun = 0;
    for (int y = 2; y < c.height() - 2; ++y) {
        int run = 0;
        for (int x = from; x < to; ++x) {
            const QRgb p = img.pixel(x, y);
            // The limits accept pixels near the text colour and drop the pale ones where
            // antialiasing mixes red with a light background.
            const bool red = qRed(p) > 0x80 && qGreen(p) < 0x60 && qBlue(p) < 0x60;
            if (!red) {
                run = 0;
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            // Glyph strokes give short runs, broken at each gap between them. Only a line under
            // the whole word gives a run about as long as the text.
            longestRun = std::max(longestRun, ++run);
        }
    }
    ASSERT_GE(right, 0) << "no ink in the text colour";
    const int width = QFontMetrics(f).horizontalAdvance(QStringLiteral("Teal"));
    // The advance width counts the space around the glyphs, while the ink may end a little before
    // or after it, hence the tolerance of 4 pixels.
    EXPECT_NEAR(right - left + 1, width, 4);
    EXPECT_GE(longestRun, width - 4) << "the underline";
}

// ---- Opened, used and closed ----

TEST(ColorPickerDropDown, ListDownMovesByARowAndEnterCloses)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    w.edit->SetColumns(4);
    w.edit->SetItemIndex(1);
    int selects = 0;
    std::vector<bool> ups;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    w.edit->OnDropUp = [&](TObject*, bool cancelled) { ups.push_back(cancelled); };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->Control(), w.edit->ItemSelector());
    typeKey(Qt::Key_Down);
    EXPECT_TRUE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 5);
    EXPECT_EQ(w.edit->SelectedColor(), 0x800080u);
    EXPECT_EQ(selects, 1);
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    // Enter with no hot item confirms the current one and announces it once more. Compare the test
    // of the hot item, where Enter's pick is the only announcement.
    EXPECT_EQ(selects, 2);
    ASSERT_EQ(ups.size(), 1u);
    // The argument of OnDropUp tells whether the closing was a cancel; Enter reports false.
    EXPECT_FALSE(ups[0]);
    EXPECT_EQ(w.edit->ItemIndex(), 5);
}

// Moving with the keys changes the item at once, so Escape has to undo it: opened on 2, moved to
// 4, back to 2. A click on an item then chooses it and closes in one step.
TEST(ColorPickerDropDown, ListClickPicksAndEscapeRestores)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    w.edit->SetItemIndex(2);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->ItemIndex(), 4);
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(w.edit->SelectedColor(), 0x008000u);

    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvCustomItemSelector* list = w.edit->ItemSelector();
    TRect r;
    // The rectangle does not allow for scrolling. Near the top of an unscrolled list it can be
    // used as it is; the tests that scroll first subtract the scroll bar's value.
    list->ItemSelectorPanel()->GetItemRect(3, r);
    clickIn(list->ItemSelectorPanel(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 3);
    EXPECT_EQ(s(w.edit->SelectedColorText()), "Olive");
}

// The index alone is not enough to undo a move here. Index -1 carries no colour and leaves the
// current one in place, so a cancel must also bring back the colour held at opening.
TEST(ColorPickerDropDown, ListCancelGivesBackAColourNoItemHas)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    w.edit->SetSelectedColor(0x563412);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    // From no item, Down goes to item 0, which is black.
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->SelectedColor(), 0x000000u);
    typeKey(Qt::Key_Escape);
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    EXPECT_EQ(w.edit->SelectedColor(), 0x563412u);
}

// Escape on the closed edit cancels too: the list goes back to the item of the last opening and the palette to
// its colour (each announcing it); the cube restores nothing.
TEST(ColorPickerDropDown, EscapeOnTheClosedEditGoesBackToTheLastOpening)
{
    {
        SCOPED_TRACE("list");
        KindWindow<TAdvColorPickerDropDown> w;
        w.edit->AddDefaultColors();
        w.edit->SetItemIndex(2);
        int selects = 0;
        w.edit->OnSelect = [&](TObject*) { ++selects; };
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        typeKey(Qt::Key_Down);
        typeKey(Qt::Key_Return);
        ASSERT_FALSE(w.open());
        EXPECT_EQ(w.edit->ItemIndex(), 3);
        // Set back so that only what Escape announces is counted, not Down and Enter before it.
        selects = 0;
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
        // Enter accepted item 3, but that did not replace the value remembered at opening, so
        // Escape still returns to item 2.
        EXPECT_EQ(w.edit->ItemIndex(), 2);
        EXPECT_EQ(w.edit->SelectedColor(), 0x008000u);
        EXPECT_EQ(selects, 1);
    }
    {
        SCOPED_TRACE("palette");
        KindWindow<TAdvColorPickerDropDown> w;
        w.edit->SetColorSelectionStyle(csDiscrete);
        w.edit->SetSelectedColor(0x4D50C0);  // box 5
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        typeKey(Qt::Key_Right);
        EXPECT_EQ(w.edit->SelectedColor(), 0x59BB9Bu);
        typeKey(Qt::Key_Return);
        ASSERT_FALSE(w.open());
        EXPECT_EQ(w.edit->SelectedColor(), 0x59BB9Bu);
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->SelectedColor(), 0x4D50C0u);
        // The mark in the palette must follow the restored colour, or the next arrow key would
        // start from the wrong box.
        EXPECT_EQ(w.edit->ColorSelector()->ItemIndex(), 5);
    }
    {
        SCOPED_TRACE("cube");
        KindWindow<TAdvColorPickerDropDown> w;
        w.edit->SetColorSelectionStyle(csColorCube);
        w.edit->SetSelectedColor(0xFFFFFF);
        clickOn(w.edit);
        ASSERT_TRUE(w.open());
        clickIn(w.edit->ColorCubePanel(), QPoint(121, 30));  // cell 14
        ASSERT_FALSE(w.open());
        typeKey(Qt::Key_Escape);
        // The colour clicked stays, in contrast to the list and the palette above. The starting
        // white would show up here if the cube remembered its opening colour.
        EXPECT_EQ(w.edit->SelectedColor(), 0xFF3333u);
    }
}

// Changing the style prepares the new style as an opening does: back in the list, the list's cancel value is
// the item chosen when the style came back, so Escape on the closed edit keeps it.
TEST(ColorPickerDropDown, AStyleChangeBackToTheListTakesTheListsCancelValue)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    w.edit->SetItemIndex(2);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Return);
    ASSERT_FALSE(w.open());
    ASSERT_EQ(w.edit->ItemIndex(), 3);
    w.edit->SetColorSelectionStyle(csDiscrete);
    EXPECT_EQ(w.edit->ItemIndex(), 3);
    w.edit->SetColorSelectionStyle(csList);
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 3);
    EXPECT_EQ(w.edit->SelectedColor(), 0x008080u);
}

// On the closed edit the keys walk the items without opening the list, starting from no item at
// all. With the list open, letters typed one after another form a single search text.
TEST(ColorPickerDropDown, ClosedListKeysAndTypeAhead)
{
    KindWindow<TAdvColorPickerDropDown> w;
    typeKey(Qt::Key_Down);  // no colours yet: nothing
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    w.edit->AddDefaultColors();
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    typeKey(Qt::Key_End);
    EXPECT_EQ(w.edit->ItemIndex(), 15);
    typeKey(Qt::Key_Up);
    EXPECT_EQ(w.edit->ItemIndex(), 14);
    typeKey(Qt::Key_Home);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_FALSE(w.open());

    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_G);
    typeKey(Qt::Key_R);
    typeKey(Qt::Key_A);
    // The list and the edit are checked separately because type-ahead must move both.
    EXPECT_EQ(w.edit->ItemSelector()->ItemIndex(), 7) << "GRA: Gray";
    EXPECT_EQ(w.edit->ItemIndex(), 7);
    EXPECT_TRUE(w.open());
    // The timer is fired by hand instead of waiting. Without it the S would be added to GRA and
    // would not find Silver.
    w.edit->KeyTimer().Fire();  // half a second later the search starts again
    typeKey(Qt::Key_S);
    EXPECT_EQ(w.edit->ItemIndex(), 8) << "Silver";
}

// The list shows its items' hints only while the drop-down's ShowHint is on (by default its parent's, which
// shows hints).
TEST(ColorPickerDropDown, TheListShowsItemHintsOnlyWithShowHint)
{
    // Three runs: the inherited setting, hints switched on and hints switched off. The first
    // expects the same result as the second.
    for (int showHint : {-1, 1, 0}) {  // -1: left as it is
        SCOPED_TRACE(showHint);
        KindWindow<TAdvColorPickerDropDown> w;
        w.edit->AddDefaultColors();
        w.edit->Colors().GetItem(3)->SetHint(QStringLiteral("the fourth colour"));
        if (showHint >= 0) w.edit->SetShowHint(showHint == 1);
        EXPECT_EQ(w.edit->ShowHint(), showHint != 0);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        EXPECT_EQ(w.edit->ItemSelector()->ShowHint(), showHint != 0);
        TCustomItemSelector* panel = w.edit->ItemSelector()->ItemSelectorPanel();
        // Scrolling and handling the pending events come before the position is worked out, as the
        // scroll bar's value read below has to be the final one.
        w.edit->ItemSelector()->ScrollItemInView(3);
        QApplication::processEvents();
        TRect r;
        panel->GetItemRect(3, r);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 - w.edit->ItemSelector()->verticalScrollBar()->value());
        // Two different points make sure the pointer really moves onto the item; the hint belongs
        // to the hot item, which the assertion checks first.
        QTest::mouseMove(panel, at + QPoint(1, 0));
        QTest::mouseMove(panel, at);
        ASSERT_EQ(w.edit->ItemSelector()->ItemHot(), 3);
        // The help event is sent directly, so the test does not depend on the platform's delay
        // before a tool tip.
        QHelpEvent help(QEvent::ToolTip, at, panel->mapToGlobal(at));
        QApplication::sendEvent(panel, &help);
        QApplication::processEvents();
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(),
                  showHint != 0 ? "the fourth colour" : "");
        // The tool tip is shared by the whole application. One left showing could be read in the
        // next run, where no hint is expected.
        QToolTip::hideText();
        typeKey(Qt::Key_Escape);
    }
}

// Paging moves by the number of visible items and stops at the ends. If 10 were visible, Page Down
// would go from 12 to 15 and not 22, and Page Up then to 5. The same open list then serves for
// Enter on a hot item.
TEST(ColorPickerDropDown, ListPagesEnterOnTheHotItemAndWheel)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    w.edit->SetItemIndex(12);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    const int n = w.edit->ItemSelector()->GetVisibleItemCount();
    ASSERT_GT(n, 0);
    // If all 16 items were visible the list would not need to scroll, and the offset used further
    // down would prove nothing.
    ASSERT_LT(n, 16);
    typeKey(Qt::Key_PageDown);
    EXPECT_EQ(w.edit->ItemIndex(), std::min(12 + n, 15));
    typeKey(Qt::Key_PageUp);
    EXPECT_EQ(w.edit->ItemIndex(), std::max(0, std::min(12 + n, 15) - n));
    EXPECT_TRUE(w.open());

    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    TCustomItemSelector* panel = w.edit->ItemSelector()->ItemSelectorPanel();
    w.edit->ItemSelector()->ScrollItemInView(3);
    TRect r;
    panel->GetItemRect(3, r);
    const int top = w.edit->ItemSelector()->verticalScrollBar()->value();
    // The item's rectangle is in the coordinates of the unscrolled content, so the scroll position
    // is subtracted to get the point under the pointer.
    QTest::mouseMove(panel, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 - top));
    ASSERT_EQ(w.edit->ItemSelector()->ItemHot(), 3);
    typeKey(Qt::Key_Return);  // takes the hot item and closes; no second announcement
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 3);
    EXPECT_EQ(selects, 1);

    // One notch towards the user, an angle of -120. On the closed edit it steps one item, from 3
    // to 4, like the Down key.
    QWheelEvent down(QPointF(5, 5), w.edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.edit, &down);  // closed: the next colour
    EXPECT_EQ(w.edit->ItemIndex(), 4);
    EXPECT_FALSE(w.open());
}

// Follows the palette and the item list together: a pick in the palette ends with no item even
// where one has the colour, while merely opening the palette leaves the item alone.
TEST(ColorPickerDropDown, PaletteClickPicksAndClosesToTheBoxSize)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    w.edit->SetColorSelectionStyle(csDiscrete);
    w.edit->SetSelectedColor(0x808000);  // Teal, no box of it
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(selects, 0) << "opening picks nothing";
    TCustomColorSelector* p = w.edit->ColorSelector();
    ASSERT_TRUE(p);
    EXPECT_EQ(w.edit->Control(), p);
    // The pop-up is the panel plus a 1 pixel frame on each side, which is also why the panel sits
    // at 1,1.
    EXPECT_EQ(w.popup()->size(), QSize(165 + 2, 84 + 2));
    EXPECT_EQ(p->geometry(), QRect(1, 1, 165, 84));
    EXPECT_EQ(p->ItemIndex(), -1);
    clickIn(p, QPoint(26, 10));  // box 1, black
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->SelectedColor(), 0x000000u);
    // Black is also the first item of the list, so setting the colour first finds item 0 and the
    // pick then drops it to -1. These are the two announcements counted below.
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    EXPECT_EQ(s(w.edit->SelectedColorText()), "");
    EXPECT_EQ(selects, 2) << "the colour's item, then no item";

    typeKey(Qt::Key_F4);  // the box of the colour is marked
    ASSERT_TRUE(w.open());
    EXPECT_EQ(p->ItemIndex(), 1);
    typeKey(Qt::Key_Down);  // a row down, the pop-up stays
    EXPECT_TRUE(w.open());
    // Open, Down moves a whole row of ten boxes, from 1 to 11.
    EXPECT_EQ(p->ItemIndex(), 11);
    EXPECT_EQ(w.edit->SelectedColor(), 0x7F7F7Fu);
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->SelectedColor(), 0x7F7F7Fu);

    w.edit->SetSelectedColor(0xFFFFFF);  // the item White and the first box
    EXPECT_EQ(w.edit->ItemIndex(), 15);
    selects = 0;
    typeKey(Qt::Key_F4);  // the palette takes the colour: no pick, the item stays
    ASSERT_TRUE(w.open());
    // The palette marks the first box, which is white, when it opens. Were this mark treated as a
    // pick, the item would fall to -1 and the counter would rise.
    EXPECT_EQ(p->ItemIndex(), 0);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(w.edit->ItemIndex(), 15);
    typeKey(Qt::Key_Escape);
}

// Covers a cancel back to a colour without a box and back to one with a box. In the first half the
// colour itself must be kept, because no box index stands for it.
TEST(ColorPickerDropDown, PaletteCancelGivesBackTheOpeningColour)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->SetColorSelectionStyle(csDiscrete);
    w.edit->SetSelectedColor(0x123456);  // no box has it
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Right);
    // From no box the first Right goes to box 0 and the second to box 1, which is black.
    EXPECT_EQ(w.edit->SelectedColor(), 0x000000u);
    EXPECT_TRUE(w.open());
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->SelectedColor(), 0x123456u);

    w.edit->SetSelectedColor(0x4D50C0);  // box 5
    typeKey(Qt::Key_F4);
    typeKey(Qt::Key_End);
    EXPECT_EQ(w.edit->SelectedColor(), 0x064897u);
    typeKey(Qt::Key_Escape);
    EXPECT_EQ(w.edit->SelectedColor(), 0x4D50C0u);
    EXPECT_EQ(w.edit->ColorSelector()->ItemIndex(), 5);
}

// Closed, the arrow keys and the wheel step box by box and set the colour at once. Open, the wheel
// only moves the highlight, and the colour changes when Enter takes it.
TEST(ColorPickerDropDown, PaletteKeysAndWheelWithThePopupClosed)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->SetColorSelectionStyle(csDiscrete);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->SelectedColor(), 0xFFFFFFu) << "from none to the first box";
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->SelectedColor(), 0x000000u) << "closed, Down is the next box";
    typeKey(Qt::Key_Up);
    EXPECT_EQ(w.edit->SelectedColor(), 0xFFFFFFu);
    EXPECT_FALSE(w.open());
    QWheelEvent down(QPointF(5, 5), w.edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.edit, &down);
    EXPECT_EQ(w.edit->SelectedColor(), 0x000000u);
    EXPECT_FALSE(w.open());

    // Open, the wheel moves the hot box and Enter takes it.
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    // Nothing is hot when the palette opens, so three notches go to boxes 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        QWheelEvent notch(QPointF(5, 5), w.popup()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.popup(), &notch);
    }
    EXPECT_EQ(w.edit->ColorSelector()->ItemHot(), 2);
    EXPECT_EQ(w.edit->SelectedColor(), 0x000000u) << "the wheel only makes a box hot";
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->SelectedColor(), 0xE1ECEEu);
    EXPECT_EQ(selects, 2) << "the pick announces twice (the colour, then no item); Enter, used for it, not again";
}

// The cube works with cell numbers and no keys of its own are tried here: a click in a cell picks
// and closes, a click between cells does neither, and Escape closes without changing the colour.
TEST(ColorPickerDropDown, CubeClickPicksAndCloses)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    w.edit->SetItemIndex(15);  // White
    w.edit->SetColorSelectionStyle(csColorCube);
    std::vector<bool> ups;
    w.edit->OnDropUp = [&](TObject*, bool cancelled) { ups.push_back(cancelled); };
    clickOn(w.edit);  // a click anywhere on the edit opens it
    ASSERT_TRUE(w.open());
    TAdvColorCubePanel* cube = w.edit->ColorCubePanel();
    ASSERT_TRUE(cube);
    EXPECT_EQ(w.popup()->size(), QSize(182 + 2, 160 + 2));
    EXPECT_EQ(cube->SelectedIndex(), 64) << "white is marked";
    EXPECT_FALSE(w.popup()->Sizeable());
    // The pop-up staying open is the check here: a click that hits no cell must not count as a
    // pick or a cancel.
    clickIn(cube, QPoint(61, 23));  // a seam: nothing
    EXPECT_TRUE(w.open());
    clickIn(cube, QPoint(121, 30));  // cell 14
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->SelectedColor(), 0xFF3333u);
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_FALSE(ups[0]);

    clickOn(w.edit);
    ASSERT_TRUE(w.open());
    // The cell picked last is marked from the current colour at the next opening, while the
    // highlight left by the mouse is cleared.
    EXPECT_EQ(cube->SelectedIndex(), 14);
    EXPECT_EQ(cube->HotIndex(), -1) << "each opening starts without a hot cell";
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->SelectedColor(), 0xFF3333u);
}

// The expected colour is read from the same picture that the panel shows, so the test holds
// whatever the exact shades are. It proves that the click position maps to the picture one to one.
TEST(ColorPickerDropDown, SpectrumClickPicksTheColourShown)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->SetColorSelectionStyle(csSpectrum);
    w.edit->SetColorValueText(cvtHTML);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvColorSpectrumPanel* sp = w.edit->SpectrumPanel();
    ASSERT_TRUE(sp);
    EXPECT_EQ(w.popup()->size(), QSize(150 + 2, 174 + 2));
    const TColor shown = SpectrumPicture().Pixel(0, 64);
    clickIn(sp->SpectrumImage(), QPoint(0, 64));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->SelectedColor(), shown);
    // The low byte is red. This keeps the comparison above from passing on a blank picture that is
    // black throughout.
    EXPECT_GE(shown & 0xFF, 250u);
    // Rebuilds the HTML text from the picked colour, low byte first because TColor has red there.
    // Each part is padded to two hexadecimal digits, so a value of 5 gives "05".
    EXPECT_EQ(s(w.edit->SelectedColorText()), s(QStringLiteral("#%1%2%3")
                                                    .arg(shown & 0xFF, 2, 16, QLatin1Char('0'))
                                                    .arg((shown >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                                    .arg((shown >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                                                    .toUpper()));
}

TEST(ColorPickerDropDown, StyleChangeSwapsThePanelAndSizesThePopup)
{
    KindWindow<TAdvColorPickerDropDown> w;
    w.edit->AddDefaultColors();
    bool first = true;  // later openings take the size the pop-up last closed at
    // The list and the cube come twice, so returning to a style whose panel was used before is
    // covered as well as its first use.
    for (TColorSelectionStyle st : {csList, csColorCube, csSpectrum, csDiscrete, csList, csColorCube}) {
        w.edit->SetColorSelectionStyle(st);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        QWidget* shown = nullptr;
        int visible = 0;
        // A panel may be null while its style has not been used, so the pointer is tested before
        // its visibility. Exactly one panel may show, and it must be the one the drop-down reports
        // as its control.
        for (QWidget* p : std::initializer_list<QWidget*>{w.edit->ItemSelector(), w.edit->ColorCubePanel(),
                                                          w.edit->SpectrumPanel(), w.edit->ColorSelector()})
            if (p && p->isVisible()) {
                shown = p;
                ++visible;
            }
        EXPECT_EQ(visible, 1) << int(st);
        EXPECT_EQ(shown, w.edit->Control());
        if (first) EXPECT_EQ(w.popup()->height(), 200);
        first = false;
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
    }
}

// Opens the four styles in both presets and renders them for inspection by eye. The only thing
// checked automatically is that the pop-up opens.
TEST(ColorPickerLooks, EachStyleOpenInTwoPresets)
{
    for (TQeltStyle style : {tsOffice2007Luna, tsOffice2010Black}) {
        const QString suffix = style == tsOffice2007Luna ? "luna" : "black";
        for (TColorSelectionStyle st : {csList, csDiscrete, csColorCube, csSpectrum}) {
            // Indexed by the style's enum value, so the names must stay in the enum's order.
            static const char* names[] = {"list", "discrete", "cube", "spectrum"};
            KindWindow<TAdvColorPickerDropDown> w;
            w.edit->SetComponentStyle(style);
            w.edit->AddDefaultColors();
            w.edit->SetColorSelectionStyle(st);
            w.edit->SetColorValueText(cvtHTML);
            // Each colour is one its panel can mark: Teal is an item of the list, 0x4D50C0 is box
            // 5 of the palette, and white is a cell of the cube.
            w.edit->SetSelectedColor(st == csList ? 0x808000 : (st == csDiscrete ? 0x4D50C0 : 0xFFFFFF));
            if (st == csList) w.edit->SetColumns(2);
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
            // The mouse is moved just before rendering so that the picture also shows the panel
            // with the pointer over it.
            if (st == csColorCube) QTest::mouseMove(w.edit->ColorCubePanel(), QPoint(55, 20));
            if (st == csSpectrum) QTest::mouseMove(w.edit->SpectrumPanel()->SpectrumImage(), QPoint(43, 64));
            if (st == csDiscrete) QTest::mouseMove(w.edit->ColorSelector(), QPoint(42, 40));
            w.render(QStringLiteral("look_colorpicker_%1_%2").arg(QLatin1String(names[st]), suffix));
        }
    }
}

}  // namespace

namespace {

// The palette takes its box sizes and gap as given, however absurd: the layout does not overflow, and the
// pop-up, which fits the panel, stays within the screen instead of asking for a window of gigabytes.
TEST(ColorPickerDropDown, ThePaletteStoresAbsurdBoxSizesAndItsPopupStaysWithinTheScreen)
{
    using Setter = void (TCustomColorSelector::*)(int);
    using Getter = int (TCustomColorSelector::*)() const;
    // Member function pointers let one loop run the same checks for width, height and gap; the
    // setter and the getter of a row must belong to the same property.
    struct Case {
        const char* name;
        Setter set;
        Getter get;
        int value;
    };
    // Ten boxes of this width make 10,000,000,000, well past the int limit of 2,147,483,647, so a
    // layout that adds in int would overflow. The width of 5000 makes 50,000 instead: no overflow,
    // but wider than a usual screen.
    const int big = 1000000000;
    const Case cases[] = {
        {"width", &TCustomColorSelector::SetColorBoxWidth, &TCustomColorSelector::ColorBoxWidth, big},
        {"width, negative", &TCustomColorSelector::SetColorBoxWidth, &TCustomColorSelector::ColorBoxWidth, -big},
        {"height", &TCustomColorSelector::SetColorBoxHeight, &TCustomColorSelector::ColorBoxHeight, big},
        {"gap", &TCustomColorSelector::SetColumnGap, &TCustomColorSelector::ColumnGap, big},
        {"gap, negative", &TCustomColorSelector::SetColumnGap, &TCustomColorSelector::ColumnGap, -7},
        {"width 5000", &TCustomColorSelector::SetColorBoxWidth, &TCustomColorSelector::ColorBoxWidth, 5000},
        {"width, largest", &TCustomColorSelector::SetColorBoxWidth, &TCustomColorSelector::ColorBoxWidth,
         std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KindWindow<TAdvColorPickerDropDown> w;
        w.edit->SetColorSelectionStyle(csDiscrete);
        w.edit->SetSelectedColor(0x4D50C0);  // box 5
        TCustomColorSelector* p = w.edit->ColorSelector();
        ASSERT_NE(p, nullptr);
        (p->*c.set)(c.value);
        // The value is kept unchanged, not clamped; the limit applies to the pop-up's size only.
        EXPECT_EQ((p->*c.get)(), c.value);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        const QRect screen = w.edit->screen()->availableGeometry();
        EXPECT_LE(w.popup()->width(), screen.width());
        EXPECT_LE(w.popup()->height(), screen.height());
        typeKey(Qt::Key_Right);
        // Right goes from box 5 to 6 by index, so the keys keep working even when the boxes have
        // no sensible place on the screen.
        EXPECT_EQ(p->ItemIndex(), 6);
        EXPECT_EQ(w.edit->SelectedColor(), 0x59BB9Bu);
        typeKey(Qt::Key_Escape);
        EXPECT_FALSE(w.open());
    }
}

// Runs zero, negative, huge and extreme sizes through painting, opening and the movement keys,
// first in the drop-down and then in a palette on its own. What is required is that the item stays
// in range and the pop-up still opens and closes.
TEST(ColorPickerDropDown, SizesAndColumnsOutOfRangeKeepTheControlWorking)
{
    struct Case {
        int box, columns;
    } cases[] = {{0, 0}, {-5, -3}, {100000, 1}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                 {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box);
        KindWindow<TAdvColorPickerDropDown> w;
        w.edit->AddDefaultColors();
        w.edit->SetColorBoxWidth(k.box);
        w.edit->SetColorBoxHeight(k.box);
        w.edit->SetColumns(k.columns);
        // Red is item 9, in the middle of the list, so paging has room to move both ways.
        w.edit->SetSelectedColor(clRed);
        w.edit->grab();
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        typeKey(Qt::Key_PageDown);
        typeKey(Qt::Key_Down);
        typeKey(Qt::Key_PageUp);
        EXPECT_GE(w.edit->ItemIndex(), 0);
        EXPECT_LT(w.edit->ItemIndex(), 16);
        // A fixed image and a 300 by 300 region keep the memory needed for painting small, however
        // large the panel claims to be.
        QImage part(300, 300, QImage::Format_RGB32);
        w.popup()->render(&part, QPoint(), QRegion(0, 0, 300, 300));
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());

        // The palette is also tried without a pop-up around it, so that its own layout and key
        // handling face these values directly.
        TCustomColorSelector p;
        p.AddDefaultBoxes();
        p.SetColorBoxWidth(k.box);
        p.SetColorBoxHeight(k.box);
        p.SetColumnGap(k.box);
        p.SetColumns(k.columns);
        p.SetItemIndex(13);
        p.HandleKey(Qt::Key_Down, false, true);
        p.HandleKey(Qt::Key_Up, false, true);
        EXPECT_GE(p.ItemIndex(), 0);
        // The default palette has 60 boxes, so 0 to 59 are the valid indexes. Starting from 13, a
        // row down and back up must not leave that range, even with a column count of zero or
        // below.
        EXPECT_LT(p.ItemIndex(), 60);
        EXPECT_GE(p.width(), 0);
        p.render(&part, QPoint(), QRegion(0, 0, 300, 300));
    }
}

}  // namespace
