// The style presets: the sixteen component styles on the pop-up, its bars, the bar buttons and the items;
// colour tones; selection colour styles; and a rendered sheet of every style with its pop-up open.
#include "controls/dropdown/AdvDropDown_selector.h"

#include "DropDownTestKind.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A kind whose pop-up shows an item selector, styled with the edit.
class TSelectorDropDown : public TAdvCustomDropDown {
public:
    explicit TSelectorDropDown(QWidget* parent = nullptr) : TAdvCustomDropDown(parent) {}
    // Stays null until CreateDropDownForm has run, so code that can run before the pop-up exists
    // must test it.
    TAdvCustomItemSelector* selector = nullptr;
    void CreateDropDownForm() override
    {
        // The base step comes first because the selector below is constructed with the form as its
        // parent.
        TAdvCustomDropDown::CreateDropDownForm();
        selector = new TAdvCustomItemSelector(DropDownForm());
        selector->SetSelectorType(stColor);
        const TColor colours[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};
        const char* names[] = {"Red", "Lime", "Blue", "Yellow", "Fuchsia", "Aqua"};
        // The bound 6 must match the length of both arrays above; an item added to one alone would
        // be skipped or read past the end of the other.
        for (int i = 0; i < 6; ++i) {
            TSelectorItem& it = selector->Items().Add();
            it.SetCaption(QString::fromLatin1(names[i]));
            it.SetColor(colours[i]);
        }
        // The columns are set before the panel size is asked for, so the size is that of the final
        // layout: six items in two columns, three rows.
        selector->SetColumns(2);
        TSize s;
        selector->GetPanelSize(s);
        selector->resize(s.cx, s.cy);
        // A style chosen before the pop-up was built could not reach the items, as
        // SetComponentStyle skips a null selector. The style stored by the base is applied here
        // instead.
        SetItemAppearanceStyle(&selector->ItemAppearance(), GetComponentStyle());
        SetControl(selector);
    }
    void SetComponentStyle(TQeltStyle AStyle) override
    {
        // The base call restyles the control itself; the items belong to this kind, so their look
        // is set separately, and only once the selector exists.
        TAdvCustomDropDown::SetComponentStyle(AStyle);
        if (selector) SetItemAppearanceStyle(&selector->ItemAppearance(), AStyle);
    }
};

TEST(DropDownStyles, EachStyleSetsPopupBarsAndButtons)
{
    struct Case {
        TQeltStyle style;
        // Colours are written as blue, green, red from the high byte down, so 0xFCE1CB is a light
        // blue with red 0xCB. The font colour is expected on both the header and the footer.
        TColor dropDown, header, headerTo, font, headerBorder, footerBorder, button, buttonHot, buttonBorder;
    };
    // One row for each preset except tsCustom, which sets no colours and is covered by the next
    // test.
    const Case cases[] = {
        {tsOffice2003Blue, 0xFFFFFF, 0xFCE1CB, 0xE0A57D, 0x000000, 0x000000, 0x962D00, 0xFCE1CB, 0xEBFDFF, clNone},
        {tsOffice2003Silver, 0xFFFFFF, 0xECE2E1, 0xB39698, 0x000000, 0x947C7C, 0x947C7C, 0xECE2E1, 0xEBFDFF, clNone},
        {tsOffice2003Olive, 0xFFFFFF, 0xCFF0EA, 0x8CC0B1, 0x000000, 0x588060, 0x588060, 0xCFF0EA, 0xEBFDFF, clNone},
        {tsOffice2003Classic, 0xF2F2F2, 0x808080, 0x808080, 0xFFFFFF, 0x808080, 0x808080, 0xFFFFFF, 0xD2BDB6, clNone},
        {tsOffice2007Luna, 0xF3E5DA, 0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF, 0xFFD2AF, 0xFFEFE3, 0xEBFDFF, clNone},
        {tsOffice2007Obsidian, 0xFFFFFF, 0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xEBFDFF, clNone},
        {tsWindowsXP, 0xFFFFFF, 0xFFFFFF, clBtnFace, 0x000000, 0x808080, 0x808080, 0xFFFFFF, 0xEFD3C6, clNone},
        {tsWhidbey, 0xF5F9FA, 0xEBEEEF, 0x7E9898, 0xFFFFFF, 0x962D00, 0x962D00, 0xFFFFFF, 0xEBFDFF, clNone},
        {tsOffice2007Silver, 0xF8F4F1, 0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F, 0x74706F, 0xF9F8F8, 0xEBFDFF, clNone},
        {tsWindowsVista, 0xFFFFFF, 0xFFFDF9, 0xFFFAF0, 0x000000, 0xFCF2DA, 0xFCF2DA, 0xFFFDF9, 0xFEF9F0, 0xFCF2DA},
        {tsWindows7, 0xFFFFFF, 0xFDFBFA, 0xFDF3EB, 0x000000, 0xFBD6B8, 0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFBD6B8},
        {tsTerminal, 0xFFFFFF, clBtnFace, clBtnFace, 0x000000, clNone, clNone, clBtnFace, 0xC0C0C0, clNone},
        {tsOffice2010Blue, 0xFFFFFF, 0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F, 0xC7B29F, 0xFDF6EF, 0x8AE3FD, 0xC7B29F},
        {tsOffice2010Silver, 0xFFFFFF, 0xFFFFFF, 0xEDE5E0, 0x5B391E, 0xD2CDC8, 0xD2CDC8, 0xFFFFFF, 0x8AE3FD, 0xD2CDC8},
        {tsOffice2010Black, 0xFFFFFF, 0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D, 0x6D6D6D, 0xBFBFBF, 0x8AE3FD, 0xD7D7D6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        // A fresh control for each row: some presets leave a property as they found it, so a
        // reused control could carry a colour over from the row before.
        TAdvCustomDropDown e;
        e.SetComponentStyle(c.style);
        EXPECT_EQ(e.GetComponentStyle(), c.style);
        EXPECT_EQ(e.DropDownColor(), c.dropDown);
        EXPECT_EQ(e.DropDownHeader().Color(), c.header);
        EXPECT_EQ(e.DropDownHeader().ColorTo(), c.headerTo);
        EXPECT_EQ(e.DropDownHeader().Font().Color(), c.font);
        EXPECT_EQ(e.DropDownFooter().Font().Color(), c.font);
        EXPECT_EQ(e.DropDownHeader().BorderColor(), c.headerBorder);
        EXPECT_EQ(e.DropDownFooter().BorderColor(), c.footerBorder);
        EXPECT_EQ(e.ButtonAppearance().Color(), c.button);
        EXPECT_EQ(e.ButtonAppearance().ColorHot(), c.buttonHot);
        EXPECT_EQ(e.ButtonAppearance().BorderColor(), c.buttonBorder);
    }
    // Vista's footer runs its gradient the other way round.
    TAdvCustomDropDown v;
    // The table checks the header running from 0xFFFDF9 to 0xFFFAF0; the footer must hold the same
    // two colours swapped.
    v.SetComponentStyle(tsWindowsVista);
    EXPECT_EQ(v.DropDownFooter().Color(), 0xFFFAF0u);
    EXPECT_EQ(v.DropDownFooter().ColorTo(), 0xFFFDF9u);
}

TEST(DropDownStyles, CustomKeepsEverythingAndSomeStylesKeepTheBorder)
{
    TAdvCustomDropDown e;
    // Arbitrary colours, so that a preset writing over any of them would show.
    e.SetDropDownColor(0x123456);
    e.DropDownHeader().SetColor(0x654321);
    e.ButtonAppearance().SetColor(0x111111);
    e.SetComponentStyle(tsCustom);
    EXPECT_EQ(e.GetComponentStyle(), tsCustom);
    EXPECT_EQ(e.DropDownColor(), 0x123456u);
    EXPECT_EQ(e.DropDownHeader().Color(), 0x654321u);
    EXPECT_EQ(e.ButtonAppearance().Color(), 0x111111u);
    for (TQeltStyle kept : {tsOffice2003Blue, tsOffice2003Silver, tsWindowsXP}) {
        // Set again on each pass, so each of the three styles is tested against a border colour
        // known to be there just before it is applied.
        e.SetDropDownBorderColor(0x0000AA);
        e.SetComponentStyle(kept);
        EXPECT_EQ(e.DropDownBorderColor(), 0x0000AAu) << int(kept);
    }
    // The border is still 0x0000AA from the loop. Blue was just shown to leave the border alone,
    // so the clNone found at the end comes from Olive: the result depends on the order in which
    // styles are applied.
    e.SetComponentStyle(tsOffice2003Olive);
    e.SetComponentStyle(tsOffice2003Blue);
    EXPECT_EQ(e.DropDownBorderColor(), clNone);
}

TEST(DropDownStyles, ColourTonesReachOnlyTheButtonAndTheBorder)
{
    TAdvCustomDropDown e;
    // Taken before the tones are set, as the reference for the two colours that must not move.
    const TColor popup = e.DropDownColor(), header = e.DropDownHeader().Color();
    TColorTones t;
    // The first value of each tone becomes a button colour (normal, hot, down). The second value
    // of Background, 0x202020, goes to both the button's border and the edit's border.
    t.Background = {0x101010, 0x202020, 0};
    t.Hover = {0x303030, 0, 0};
    t.Selected = {0x404040, 0, 0};
    e.SetColorTones(t);
    EXPECT_EQ(e.Button()->ButtonColor(), 0x101010u);
    EXPECT_EQ(e.Button()->ButtonColorHot(), 0x303030u);
    EXPECT_EQ(e.Button()->ButtonColorDown(), 0x404040u);
    EXPECT_EQ(e.Button()->ButtonBorderColor(), 0x202020u);
    EXPECT_EQ(e.BorderColor(), 0x202020u);
    EXPECT_EQ(e.DropDownColor(), popup);
    EXPECT_EQ(e.DropDownHeader().Color(), header);
}

// The selection colour style, the selection's and the gradient's painting and the item look's style are
// steps for the kinds: a program does not call them, a descendant does.
template <class T>
concept CallsSelectionColorStyle = requires(T& d) { d.SetSelectionColorStyle(scCustom); };
// A protected member named in a requires expression on a template parameter makes the concept
// false instead of stopping the compilation, so access itself can be tested.
template <class T>
concept CallsDrawSelection = requires(T& d, TCanvas& c) { d.DrawSelection(c, TRect{}, 0, clNone); };
template <class T>
concept CallsDrawGradient = requires(T& d, TCanvas& c) { d.DrawGradient(c, clNone, true, TRect{}, 1, clNone); };
// Called through the type, without an object: the item look's style step is static and works on
// the appearance it is given.
template <class T>
concept CallsItemAppearanceStyle = requires(TItemAppearance* a) { T::SetItemAppearanceStyle(a, tsCustom); };

TEST(DropDownStyles, TheStyleAndSelectionStepsAreForDescendants)
{
    EXPECT_FALSE(CallsSelectionColorStyle<TAdvCustomDropDown>);
    EXPECT_FALSE(CallsDrawSelection<TAdvCustomDropDown>);
    EXPECT_FALSE(CallsDrawGradient<TAdvCustomDropDown>);
    EXPECT_TRUE(CallsSelectionColorStyle<TTestDropDown>);
    EXPECT_TRUE(CallsDrawSelection<TTestDropDown>);
    EXPECT_TRUE(CallsDrawGradient<TTestDropDown>);
    EXPECT_TRUE(CallsItemAppearanceStyle<TTestDropDown>);
}

TEST(DropDownStyles, SelectionColourStyles)
{
    TTestDropDown e;
    e.SetSelectionColorStyle(scWindows7);
    EXPECT_EQ(e.SelectionColor(), 0xFCEBDCu);
    // scCustom writes no colours, so both ends of the Windows 7 gradient remain.
    e.SetSelectionColorStyle(scCustom);
    EXPECT_EQ(e.SelectionColor(), 0xFCEBDCu);
    EXPECT_EQ(e.SelectionColorTo(), 0xFCDBC1u);
    e.SetSelectionColorStyle(scWindowsVista);
    EXPECT_EQ(e.SelectionColorTo(), 0xFCEFD5u);
    // The stored properties read back into the fields only.
    e.ReadStoredStyles(scOffice2007, tsWhidbey);
    EXPECT_EQ(e.SelectionColorStyle(), scOffice2007);
    // Still the Vista colour set above: reading the stored style changed the recorded value
    // without applying its preset.
    EXPECT_EQ(e.SelectionColorTo(), 0xFCEFD5u);
    EXPECT_EQ(e.GetComponentStyle(), tsWhidbey);
    // 99 is outside both enumerations; the selection style from the read before must survive.
    e.ReadStoredStyles(99, 99);
    EXPECT_EQ(e.SelectionColorStyle(), scOffice2007) << "an unknown value is ignored";
}

TEST(DropDownStyles, ItemLookOfEachStyle)
{
    struct Case {
        TQeltStyle style;
        TColor hot, selected, border, top, selText;
    };
    const Case cases[] = {
        {tsOffice2003Blue, 0xEBFDFF, 0xAAD9FF, 0x42AEFE, clNone, 0},
        {tsOffice2007Luna, 0xEBFDFF, 0xAAD9FF, 0x42AEFE, 0xF4FEFF, 0},
        {tsOffice2003Classic, 0xD2BDB6, 0xB59285, 0x808080, clNone, 0},
        {tsWindowsXP, 0xEFD3C6, clHighlight, clHighlight, clNone, clHighlightText},
        {tsWindowsVista, 0xFFFDF9, 0xFEF9F0, 0xFEDF9A, 0xFDFBF6, 0},
        {tsWindows7, 0xFDFBFA, 0xFCEBDC, 0xCEA27D, 0xFDF4EB, 0},
        {tsTerminal, 0xC0C0C0, clHighlight, 0x808080, clNone, clHighlightText},
        {tsOffice2010Black, 0xD9F9FD, 0x7BEEFF, 0x308AC2, clNone, 0},
    };
    for (const Case& c : cases) {
        TItemAppearance a;
        // A marker colour that no preset uses, so finding clNone afterwards proves the style
        // cleared it, rather than that it was never set.
        a.SetBorderColorHot(0x1);
        TTestDropDown::SetItemAppearanceStyle(&a, c.style);
        EXPECT_EQ(a.ColorHot(), c.hot) << int(c.style);
        EXPECT_EQ(a.ColorSelected(), c.selected) << int(c.style);
        EXPECT_EQ(a.BorderColor(), c.border) << int(c.style);
        EXPECT_EQ(a.BorderColorTop(), c.top) << int(c.style);
        EXPECT_EQ(a.ColorSelectedText(), c.selText) << int(c.style);
        EXPECT_EQ(a.BorderColorHot(), clNone) << int(c.style);
    }
    TItemAppearance k;
    k.SetColorHot(0x123);
    TTestDropDown::SetItemAppearanceStyle(&k, tsCustom);
    EXPECT_EQ(k.ColorHot(), 0x123u);
    TTestDropDown::SetItemAppearanceStyle(nullptr, tsWindows7);  // nothing to style
}

// Every style, its edit and its open pop-up (header and footer with buttons, items with one hot and one
// selected), drawn on one sheet: screens/dropdown_styles.png.
TEST(DropDownStyles, RenderedSheetOfEveryStyle)
{
    // Four by four cells, giving a sheet of 1040 x 920 pixels with room for sixteen styles; more
    // styles would be drawn below its edge.
    constexpr int cellW = 260, cellH = 230;
    QImage sheet(4 * cellW, 4 * cellH, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the gaps between the pictures need a fill.
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int style = 0; style < QeltStyleCount; ++style) {
        // Window and control live for one pass only; the window, as parent, deletes the control
        // created with new.
        QWidget window;
        window.resize(240, 60);
        auto* e = new TSelectorDropDown(&window);
        e->move(10, 10);
        e->SetTextValue(QStringLiteral("Style %1").arg(style));
        e->DropDownHeader().SetCaption(QStringLiteral("<b>Header</b> %1").arg(style));
        e->DropDownHeader().Buttons().Add().SetCaption(QStringLiteral("Hd"));
        e->DropDownFooter().SetCaption(QStringLiteral("Footer"));
        e->DropDownFooter().Buttons().Add().SetCaption(QStringLiteral("OK"));
        e->DropDownFooter().Buttons().Add().SetCaption(QStringLiteral("Cancel"));
        // Item 1 is Cancel; disabling it puts a disabled button next to an enabled one on the
        // sheet.
        e->DropDownFooter().Buttons().GetItem(1).SetEnabled(false);
        e->SetComponentStyle(static_cast<TQeltStyle>(style));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        e->ShowDropDown();
        ASSERT_TRUE(e->DroppedDown());
        TDropDownForm* form = e->ExistingDropDownForm();
        // The selector can be used without a null test here because opening the pop-up has built
        // it. Item 1 is drawn selected and item 2 hot.
        e->selector->SetItemIndex(1);
        e->selector->ItemSelectorPanel()->SetItemHot(2);
        QApplication::processEvents();
        // Column from the remainder, row from the quotient: style 6 lands in column 2, row 1, at
        // (524, 234).
        const QPoint at((style % 4) * cellW + 4, (style / 4) * cellH + 4);
        painter.drawPixmap(at, window.grab());
        painter.drawPixmap(at + QPoint(10, 40), form->grab());
        // Near where the header's gradient starts (below its frames), the style's header colour shows.
        const QImage popup = form->grab().toImage();
        // A header colour may be a system colour such as clBtnFace, which has to be resolved
        // before its bytes can be read as channels.
        const TColor headerColour = platform::ColorToRGB(e->DropDownHeader().Color());
        const QColor top = popup.pixelColor(form->width() / 3, e->DropDownBorderWidth() + 3);
        // Red is the low byte: 0xFCE1CB gives red 203, green 225, blue 252.
        const QColor want(headerColour & 0xFF, (headerColour >> 8) & 0xFF, (headerColour >> 16) & 0xFF);
        // The limit is on the sum of the three channel differences, so 20 off in each still
        // passes. The slack is needed as the gradient has already moved on a little at this point.
        EXPECT_LE(std::abs(top.red() - want.red()) + std::abs(top.green() - want.green()) + std::abs(top.blue() - want.blue()), 60)
            << "style " << style;
        e->HideDropDown(false);
    }
    // Painting has to end before the image is saved.
    painter.end();
    // QImage::save does not create folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(CFG_SCREENS_DIR));
    ASSERT_TRUE(sheet.save(QStringLiteral(CFG_SCREENS_DIR "/dropdown_styles.png")));
}

}  // namespace
