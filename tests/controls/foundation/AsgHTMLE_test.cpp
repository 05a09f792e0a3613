// The mini-HTML renderer: line breaks, sizes and hit tests of tagged texts, and a sheet of every tag.
#include "controls/foundation/AsgHTMLE.h"
#include "controls/foundation/AsgHTMLE_layoutcache.h"
#include "controls/foundation/AdvXPVS.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class HTMLRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        bmp.SetSize(400, 300);
        bmp.Canvas().Font().SetName(QStringLiteral("DejaVu Sans"));
        bmp.Canvas().Font().SetHeight(-12);
    }
    QFontMetrics fm() const { return QFontMetrics(const_cast<TBitmap&>(bmp).Canvas().Font().ToQFont()); }
    int gh() const { return fm().height(); }
    int w(const QString& s) const { return fm().horizontalAdvance(s); }
    // Measures Text in a rectangle of the given width (the text starts 1 pixel right of the left edge).
    THTMLPaintResult measure(const QString& text, int width, bool wrap = true)
    {
        THTMLPaintOptions o;
        o.MeasureOnly = true;
        o.WordWrap = wrap;
        THTMLPaintResult r;
        EXPECT_FALSE(PaintHTMLText(bmp.Canvas(), text, TRect{0, 0, width + 1, 10000}, o, r));
        return r;
    }
    bool hit(const QString& text, int x, int y, THTMLPaintResult& r, bool hitOnly = true, int width = 300)
    {
        THTMLPaintOptions o;
        o.HitTestOnly = hitOnly;
        o.WordWrap = true;
        o.X = x;
        o.Y = y;
        return PaintHTMLText(bmp.Canvas(), text, TRect{0, 0, width, 300}, o, r);
    }
    TBitmap bmp;
};

TEST_F(HTMLRender, EmptyTextMeasuresOneEmptyLine)
{
    THTMLPaintOptions o;
    THTMLPaintResult r;
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(TRect{0, 0, 400, 300});
    EXPECT_FALSE(PaintHTMLText(bmp.Canvas(), QString(), TRect{0, 0, 100, 100}, o, r));
    EXPECT_EQ(r.TotalHeight, gh());
    EXPECT_EQ(r.MaxLineWidth, 0);
    EXPECT_EQ(r.LinkIndexAtPoint, -1);
    EXPECT_EQ(bmp.Pixel(5, 5), clWhite);
}

// Lines, widths and the visible text of measured texts, written from the wrap rules.
TEST_F(HTMLRender, LineBreaksAndSizes)
{
    const int wide = 1000;
    struct Case {
        QString text;
        int width;
        bool wrap;
        int lines;
        int maxWidth;
        QString plain;
    };
    const int spaceW = w(QStringLiteral(" "));
    const Case cases[] = {
        // The third word does not fit; the trailing space of the line is not counted.
        {QStringLiteral("aaa bbb ccc"), w(QStringLiteral("aaa ")) + w(QStringLiteral("bbb ")) + w(QStringLiteral("c")), true, 2,
         w(QStringLiteral("aaa ")) + w(QStringLiteral("bbb ")) - spaceW, QStringLiteral("aaa bbb cccccc")},
        // b and c continue the word a: never moved to a line of their own.
        {QStringLiteral("a<B>b</B>c"), 2, true, 1, -1, QStringLiteral("abc")},
        // A word wider than the line stays whole on its line.
        {QStringLiteral("wordwiderthanline"), 10, true, 1, w(QStringLiteral("wordwiderthanline")), QStringLiteral("wordwiderthanline")},
        // CR LF breaks; a lone LF is dropped.
        {QStringLiteral("x\r\ny"), wide, true, 2, std::max(w(QStringLiteral("x")), w(QStringLiteral("y"))), QStringLiteral("x\ry")},
        {QStringLiteral("x\ny"), wide, true, 1, w(QStringLiteral("xy")), QStringLiteral("xy")},
        {QStringLiteral("a<BR>b<br>c"), wide, true, 3, std::max({w(QStringLiteral("a")), w(QStringLiteral("b")), w(QStringLiteral("c"))}), QStringLiteral("a\rb\rc")},
        {QStringLiteral("a<HR>b"), wide, true, 2, std::max(w(QStringLiteral("a")), w(QStringLiteral("b"))), QStringLiteral("ab")},
        // Without wrapping the overflowing run ends the text.
        {QStringLiteral("one two three"), w(QStringLiteral("one t")), false, 1, -1, QStringLiteral("one two three")},
        // <UL> ends its line; each <LI> starts one, with the text 12 pixels in per level. The second <LI> adds
        // its step to the line it ends.
        {QStringLiteral("<UL><LI>a<LI>b</UL>"), wide, true, 3, 12 + w(QStringLiteral("a")) + 12, QStringLiteral("ab")},
        // Hidden text takes no width but stays in the visible text.
        {QStringLiteral("<Z>hidden</Z>x"), wide, true, 1, w(QStringLiteral("x")), QStringLiteral("hiddenx")},
        // Entities: "&amp;" draws one "&" (the visible text keeps the run as drawn, "&&"); what it decodes
        // to is never decoded again.
        {QStringLiteral("a&amp;b"), wide, true, 1, w(QStringLiteral("a&b")), QStringLiteral("a&&b")},
        {QStringLiteral("A&AMP;B"), wide, true, 1, w(QStringLiteral("A&B")), QStringLiteral("A&&B")},
        {QStringLiteral("&amp;lt;"), wide, true, 1, w(QStringLiteral("&lt;")), QStringLiteral("&&lt;")},
        {QStringLiteral("&lt;b&gt;&nbsp;x"), wide, true, 1, w(QStringLiteral("<b> x")), QStringLiteral("<b> x")},
        // Unknown tags are skipped; a tag without ">" ends the text.
        {QStringLiteral("a<QQ x>b<B"), wide, true, 1, w(QStringLiteral("ab")), QStringLiteral("ab")},
        {QStringLiteral("a<"), wide, true, 1, w(QStringLiteral("a")), QStringLiteral("a")},
        // <#...> loses its brackets and shows as text.
        {QStringLiteral("<#x>"), wide, true, 1, w(QStringLiteral("#x")), QStringLiteral("#x")},
        // <IND x="30"> moves the run position to 30.
        {QStringLiteral("<IND x=\"30\">a"), wide, true, 1, 30 + w(QStringLiteral("a")), QStringLiteral("a")},
        // Absurd sizes are held to 100000 pixels instead of overflowing; the run after them takes the next line.
        {QStringLiteral("<IND x=\"99999999999\">a"), wide, true, 2, 100000, QStringLiteral("aa")},
    };
    for (const Case& c : cases) {
        const THTMLPaintResult r = measure(c.text, c.width, c.wrap);
        EXPECT_EQ(r.TotalHeight, c.lines * gh()) << c.text.toStdString();
        if (c.maxWidth >= 0) EXPECT_EQ(r.MaxLineWidth, c.maxWidth) << c.text.toStdString();
        EXPECT_EQ(r.PlainText, c.plain) << c.text.toStdString();
    }
}

// A list item moves the run position by 12 per level; a second item in a line moves it once more before it
// ends the line, so the line it ends is measured with that step.
TEST_F(HTMLRender, ASecondListItemCountsItsStepOnTheLineItEnds)
{
    const int a = w(QStringLiteral("a")), b = w(QStringLiteral("bbbb"));
    const struct {
        QString text;
        int lines;
        int maxWidth;
    } cases[] = {
        {QStringLiteral("<UL><LI>a</UL>"), 2, 12 + a},
        {QStringLiteral("<UL><LI>a<LI>bbbb</UL>"), 3, std::max(12 + a + 12, 12 + b)},
        {QStringLiteral("<UL><UL><LI>a<LI>bbbb</UL></UL>"), 4, std::max(24 + a + 24, 24 + b)},
        {QStringLiteral("<UL><LI>a<LI>bbbb<LI>a</UL>"), 4, std::max(12 + a + 12, 12 + b + 12)},
    };
    for (const auto& c : cases) {
        const THTMLPaintResult r = measure(c.text, 1000);
        EXPECT_EQ(r.TotalHeight, c.lines * gh()) << c.text.toStdString();
        EXPECT_EQ(r.MaxLineWidth, c.maxWidth) << c.text.toStdString();
    }
}

TEST_F(HTMLRender, FormControlsSetTheLineHeight)
{
    // An edit is as high as the text plus 10; a check box line is 16; a tall button sets the line to its height - 2.
    EXPECT_EQ(measure(QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"40\">"), 400).TotalHeight, std::max(23, gh() + 10));
    EXPECT_EQ(measure(QStringLiteral("<CONTROL TYPE=\"CHECK\" ID=\"c\" WIDTH=\"40\">"), 400).TotalHeight, std::max(16, gh()));
    EXPECT_EQ(measure(QStringLiteral("<CONTROL TYPE=\"BUTTON\" ID=\"b\" WIDTH=\"40\" HEIGHT=\"40\">"), 400).TotalHeight, 38);
    const THTMLPaintResult huge = measure(QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"99999999999\">"), 400);
    EXPECT_EQ(huge.MaxLineWidth, 100000);
    // Two controls that do not fit side by side take a line each; the second, moving on, has already set
    // the first line's height to 23.
    const THTMLPaintResult two = measure(QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"a\" WIDTH=\"60\"><CONTROL TYPE=\"EDIT\" ID=\"b\" WIDTH=\"60\">"), 100);
    EXPECT_EQ(two.TotalHeight, 23 + std::max(23, gh() + 10));
    EXPECT_EQ(two.MaxLineWidth, 60);
    // So has a control that moves on after text.
    const int tall = std::max(23, gh() + 10);
    EXPECT_EQ(measure(QStringLiteral("abc <CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"60\">"), 80).TotalHeight, 23 + tall);
    EXPECT_EQ(measure(QStringLiteral("abc <CONTROL TYPE=\"CHECK\" ID=\"c\" WIDTH=\"40\">"), w(QStringLiteral("abc ")) + 8).TotalHeight,
              16 + std::max(16, gh()));
}

TEST_F(HTMLRender, FontTagsChangeSizeAndLineHeight)
{
    auto heightOfPoints = [&](int points) {
        TFont f = bmp.Canvas().Font();
        f.SetSize(points);
        return QFontMetrics(f.ToQFont()).height();
    };
    struct Case {
        QString text;
        int points;
    };
    const Case cases[] = {
        // A negative size is a size in points too (the font's cell height).
        {QStringLiteral("<FONT SIZE=\"-20\">x</FONT>"), -20},
        // Sizes are held to 1000 points either way.
        {QStringLiteral("<FONT SIZE=\"5000\">x</FONT>"), 1000},
        {QStringLiteral("<FONT SIZE=\"-99999999999\">x</FONT>"), -1000},
        {QStringLiteral("<FONT SIZE=\"3\">x</FONT>"), 12},
        {QStringLiteral("<FONT SIZE=3>x</FONT>"), 12},
        {QStringLiteral("<FONT SIZE=\"5\">x</FONT>"), 16},
        {QStringLiteral("<FONT SIZE=\"20\">x</FONT>"), 20},
    };
    for (const Case& c : cases) {
        const THTMLPaintResult r = measure(c.text, 400);
        EXPECT_EQ(r.TotalHeight, std::max(gh(), heightOfPoints(c.points))) << c.text.toStdString();
    }
    // The size is read after the first double quote of the rest: here 0, the default size.
    const THTMLPaintResult r = measure(QStringLiteral("<FONT SIZE=3 FACE=\"Arial\">x</FONT>"), 400);
    EXPECT_EQ(r.TotalHeight, gh());
    // Bold widens the run; </B> returns to the plain face.
    TFont bold = bmp.Canvas().Font();
    bold.SetStyle(TFontStyles{fsBold});
    const int boldW = QFontMetrics(bold.ToQFont()).horizontalAdvance(QStringLiteral("WWW"));
    EXPECT_EQ(measure(QStringLiteral("<B>WWW</B>WWW"), 400).MaxLineWidth, boldW + w(QStringLiteral("WWW")));
}

TEST_F(HTMLRender, LinksAreHitOnTheirTextOnly)
{
    const QString text = QStringLiteral("go <A HREF=\"Page.htm\" TITLE=\"T\">here</A> now <A href=x>y</A>");
    THTMLPaintResult r;
    const int linkX = 1 + w(QStringLiteral("go ")) + 2;
    EXPECT_TRUE(hit(text, linkX, gh() / 2, r));
    EXPECT_EQ(r.HitRef, QStringLiteral("Page.htm"));
    EXPECT_EQ(r.LinkTitle, QStringLiteral("T"));
    EXPECT_EQ(r.LinkIndexAtPoint, 1);
    EXPECT_EQ(r.LinkCount, 2);
    EXPECT_EQ(r.LinkRect.Left, 1 + w(QStringLiteral("go ")));
    EXPECT_EQ(r.LinkRect.Right, 1 + w(QStringLiteral("go here")));

    THTMLPaintResult miss;
    EXPECT_FALSE(hit(text, 2, gh() / 2, miss));
    EXPECT_EQ(miss.HitRef, QString());
    EXPECT_EQ(miss.LinkIndexAtPoint, -1);
    EXPECT_EQ(r.LinkRect.Top, 0);
    EXPECT_EQ(r.LinkRect.Bottom, gh());
    // A link over two lines: its rectangle runs from the second line's left to the end of the link.
    THTMLPaintResult wrapped;
    const QString two = QStringLiteral("aaaa <A HREF=\"w\">bbbb cccc</A>");
    const int width = 1 + w(QStringLiteral("aaaa bbbb "));
    EXPECT_TRUE(hit(two, 1 + 2, gh() + gh() / 2, wrapped, true, width + 1));
    EXPECT_EQ(wrapped.HitRef, QStringLiteral("w"));
    EXPECT_EQ(wrapped.LinkRect, (TRect{1, gh(), 1 + w(QStringLiteral("cccc")), 2 * gh()}));
    // Below the line's text band: no hit.
    THTMLPaintResult below;
    EXPECT_FALSE(hit(text, linkX, gh() + 5, below));
    // Painting never reports text links as hits.
    THTMLPaintResult painted;
    EXPECT_FALSE(hit(text, linkX, gh() / 2, painted, false));
    EXPECT_EQ(painted.PlainText, QStringLiteral("go here now y") + QStringLiteral("go here now y"));
    // An unquoted reference starts a link with an empty reference.
    THTMLPaintResult unquoted;
    hit(QStringLiteral("<A HREF=Page.htm>abc</A>"), 3, gh() / 2, unquoted);
    EXPECT_EQ(unquoted.HitRef, QString());
}

// A form control's box hangs from the placed line's bottom (taller text after it lowers the box), its top
// from the height the control set; a negative WIDTH takes room back.
TEST_F(HTMLRender, FormControlsAreDrawnAgainstThePlacedLine)
{
    TCanvas& c = bmp.Canvas();
    const TColor border = IsWinXPOrLater() && AdvXPVS().ThemeActive() ? 0xB99D7F : 0x808080;
    struct Case {
        QString text;
    } cases[] = {
        {QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"40\"><FONT SIZE=\"20\">Big</FONT>")},
        {QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"40\">small")},
    };
    for (const Case& k : cases) {
        const int b = measure(k.text, 299).TotalHeight;  // one line: its bottom
        c.Brush().SetColor(clWhite);
        c.FillRect(TRect{0, 0, 400, 300});
        THTMLPaintOptions o;
        THTMLPaintResult r;
        PaintHTMLText(c, k.text, TRect{0, 0, 300, 200}, o, r);
        int top = -1, bottom = -1;
        for (int y = 0; y < 200; ++y)
            if (bmp.Pixel(20, y) == border) {
                if (top < 0) top = y;
                bottom = y;
            }
        // The frame runs from (x, b - 23 + 4) to (x + w, b + 2), the right and bottom edges excluded.
        EXPECT_EQ(top, b - 23 + 4) << k.text.toStdString();
        EXPECT_EQ(bottom, b + 1) << k.text.toStdString();
    }
    EXPECT_GT(measure(cases[0].text, 299).TotalHeight, gh() + 10) << "the taller text sets the line";
    // A negative width moves what follows back.
    const THTMLPaintResult neg = measure(QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"-20\">WWWWWW"), 399);
    EXPECT_EQ(neg.MaxLineWidth, w(QStringLiteral("WWWWWW")) - 20);
}

// Form control values and captions are drawn as runs are: "&amp;" in the text shows one "&".
TEST_F(HTMLRender, FormControlValuesShowAnAmpersandOnce)
{
    TCanvas& c = bmp.Canvas();
    // The left and right ends of the dark ink in the middle rows of the control's face.
    auto inkWidth = [&](const QString& type, const QString& value) {
        const QString text = QStringLiteral("<CONTROL TYPE=\"%1\" ID=\"c\" VALUE=\"%2\" WIDTH=\"150\">").arg(type, value);
        const int b = measure(text, 299).TotalHeight;
        c.Brush().SetColor(clWhite);
        c.FillRect(TRect{0, 0, 400, 300});
        THTMLPaintOptions o;
        THTMLPaintResult r;
        PaintHTMLText(c, text, TRect{0, 0, 300, 200}, o, r);
        int left = 1000, right = -1;
        for (int y = b - 16; y < b - 4; ++y)
            for (int x = 6; x < 130; ++x) {
                const QColor p = bmp.Image().pixelColor(x, y);
                if (p.red() < 100 && p.green() < 100 && p.blue() < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        return right - left;
    };
    for (const char* type : {"EDIT", "COMBO", "BUTTON"}) {
        SCOPED_TRACE(type);
        const QString t = QLatin1String(type);
        const int plain = inkWidth(t, QStringLiteral("WWWW"));
        ASSERT_GT(plain, 0) << "no value drawn";
        // The ink grows by one "&" (give or take the pixel the anti-aliased edges round to).
        EXPECT_NEAR(inkWidth(t, QStringLiteral("WW&amp;WW")) - plain, w(QStringLiteral("WW&WW")) - w(QStringLiteral("WWWW")), 1);
    }
}

// An edit, password, mask or combo box leaves the text after it transparent; other controls keep the
// background the text had.
TEST_F(HTMLRender, TextAfterABoxIsTransparent)
{
    TCanvas& c = bmp.Canvas();
    const struct {
        const char* type;
        bool yellowAfter;
    } cases[] = {{"EDIT", false}, {"PASSWORD", false}, {"MASK", false}, {"COMBO", false}, {"CHECK", true}};
    const int after = 1 + w(QStringLiteral("a")) + 30 + 2;
    auto yellowIn = [&](int left, int right) {
        for (int y = 0; y < 40; ++y)
            for (int x = left; x < right; ++x)
                if (bmp.Pixel(x, y) == 0x00FFFFu) return true;
        return false;
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        c.Brush().SetColor(clWhite);
        c.FillRect(TRect{0, 0, 400, 300});
        THTMLPaintOptions o;
        THTMLPaintResult r;
        PaintHTMLText(c,
                      QStringLiteral("<FONT BGCOLOR=\"clYellow\">a<CONTROL TYPE=\"%1\" ID=\"c\" VALUE=\"\" WIDTH=\"30\">bbbbbb</FONT>")
                          .arg(QLatin1String(k.type)),
                      TRect{0, 0, 300, 40}, o, r);
        EXPECT_TRUE(yellowIn(0, after - 32)) << "the text before has its background";
        EXPECT_EQ(yellowIn(after, 300), k.yellowAfter);
    }
}

TEST_F(HTMLRender, FormControlsAreHitAndReported)
{
    const QString text = QStringLiteral("ab<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"true\" WIDTH=\"20\">"
                                        "<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"v\" WIDTH=\"60\">");
    const int checkLeft = 1 + w(QStringLiteral("ab"));
    THTMLPaintResult r;
    EXPECT_TRUE(hit(text, checkLeft + 5, 5, r));
    EXPECT_EQ(r.HitRef, QStringLiteral("ctrl"));
    EXPECT_EQ(r.ControlID, QStringLiteral("c1"));
    EXPECT_EQ(r.ControlType, QStringLiteral("CHECK"));
    EXPECT_EQ(r.ControlValue, QStringLiteral("true"));
    EXPECT_EQ(r.ControlRect, (TRect{checkLeft, 0, checkLeft + 16, 16}));

    THTMLPaintResult edit;
    EXPECT_TRUE(hit(text, checkLeft + 16 + 10, 5, edit));
    EXPECT_EQ(edit.ControlID, QStringLiteral("e1"));
    EXPECT_EQ(edit.ControlRect.Right - edit.ControlRect.Left, 60);

    // With an ID given, the control is reported wherever the point is.
    THTMLPaintResult byId;
    byId.ControlID = QStringLiteral("e1");
    EXPECT_TRUE(hit(text, -50, -50, byId));
    EXPECT_EQ(byId.ControlValue, QStringLiteral("v"));
    EXPECT_EQ(byId.ControlType, QStringLiteral("EDIT"));

    // Without a quoted width the control takes no room and cannot be hit.
    THTMLPaintResult none;
    EXPECT_FALSE(hit(QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=80>"), 5, 5, none));
    EXPECT_EQ(measure(QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=80>"), 400).MaxLineWidth, 0);
}

// The visible text takes every run a pass meets before the run is fitted: a run that moves to the next line
// is met, and taken, on both lines.
TEST_F(HTMLRender, PlainTextTakesEveryRunBeforeItIsFitted)
{
    ASSERT_LT(w(QStringLiteral("aaaa ")), 39);
    ASSERT_GT(w(QStringLiteral("aaaa bbbb")), 39);
    THTMLPaintOptions o;
    o.MeasureOnly = true;
    o.WordWrap = true;
    THTMLPaintResult r;
    PaintHTMLText(bmp.Canvas(), QStringLiteral("aaaa bbbb"), TRect{0, 0, 40, 300}, o, r);
    EXPECT_EQ(r.TotalHeight, 2 * gh());
    EXPECT_EQ(r.PlainText, QStringLiteral("aaaa bbbbbbbb"));

    // Painting runs both passes over each line: the second pass meets only what the line took.
    o.MeasureOnly = false;
    PaintHTMLText(bmp.Canvas(), QStringLiteral("aaaa bbbb"), TRect{0, 0, 40, 300}, o, r);
    EXPECT_EQ(r.PlainText, QStringLiteral("aaaa bbbbaaaa bbbbbbbb"));

    // Without wrapping the run that overflows is met once, and the text ends there.
    o.MeasureOnly = true;
    o.WordWrap = false;
    ASSERT_LT(w(QStringLiteral("aaaa")), 39);
    PaintHTMLText(bmp.Canvas(), QStringLiteral("aaaa<I>bbbb</I>cccc"), TRect{0, 0, 40, 300}, o, r);
    EXPECT_EQ(r.PlainText, QStringLiteral("aaaabbbb"));
}

TEST_F(HTMLRender, TextStopsAtTheRectangleBottomUnlessMeasuring)
{
    THTMLPaintOptions o;
    THTMLPaintResult r;
    PaintHTMLText(bmp.Canvas(), QStringLiteral("first<BR>second"), TRect{0, 0, 200, gh() + 2}, o, r);
    EXPECT_EQ(r.PlainText, QStringLiteral("first\rfirst\r"));
    o.MeasureOnly = true;
    PaintHTMLText(bmp.Canvas(), QStringLiteral("first<BR>second"), TRect{0, 0, 200, gh() + 2}, o, r);
    EXPECT_EQ(r.PlainText, QStringLiteral("first\rsecond"));
    EXPECT_EQ(r.TotalHeight, 2 * gh());
}

TEST_F(HTMLRender, CanvasStateIsRestored)
{
    TCanvas& c = bmp.Canvas();
    c.Pen().SetColor(0x00FF00);
    c.Brush().SetColor(0x123456);
    const TFont before = c.Font();
    THTMLPaintOptions o;
    THTMLPaintResult r;
    PaintHTMLText(c, QStringLiteral("<B><I><FONT COLOR=\"clred\" SIZE=\"5\">x<R a=\"90\">y"), TRect{0, 0, 200, 100}, o, r);
    EXPECT_EQ(c.Pen().Color(), 0x00FF00u);
    EXPECT_EQ(c.Brush().Color(), 0x123456u);
    EXPECT_TRUE(c.Font() == before);
}

TEST_F(HTMLRender, ColoursAndBackgroundsReachThePixels)
{
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, 400, 300});
    THTMLPaintOptions o;
    THTMLPaintResult r;
    PaintHTMLText(c, QStringLiteral("<FONT COLOR=\"#ff0000\">WWW</FONT>"), TRect{0, 0, 200, 40}, o, r);
    bool red = false;
    for (int y = 0; y < gh(); ++y)
        for (int x = 0; x < 40; ++x)
            if (bmp.Pixel(x, y) == 0x0000FFu) red = true;
    EXPECT_TRUE(red) << "lower-case hexadecimal colours read as red";
    // <P BGCOLOR> fills the band of its line across the whole rectangle.
    PaintHTMLText(c, QStringLiteral("<P BGCOLOR=\"clyellow\">x</P>"), TRect{0, 50, 200, 100}, o, r);
    EXPECT_EQ(bmp.Pixel(150, 52), 0x00FFFFu);
    // <BODY BGCOLOR> fills the whole rectangle.
    PaintHTMLText(c, QStringLiteral("<BODY BGCOLOR=\"clAqua\">x"), TRect{0, 100, 200, 150}, o, r);
    EXPECT_EQ(bmp.Pixel(190, 145), 0xFFFF00u);
}

// <P BGCOLOR> fills its line's band down to the line's bottom: a superscript lifts the runs and lowers that
// bottom; a subscript's drop lies below it.
TEST_F(HTMLRender, AParagraphBandReachesItsLinesBottom)
{
    const struct {
        const char* text;
        int rows;
        int lineHeight;
    } cases[] = {
        {"x", gh(), gh()},
        {"x<SUP>2</SUP>", gh() + gh() / 4, gh() + gh() / 4},
        {"x<SUB>2</SUB>", gh(), gh() + gh() / 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        TCanvas& c = bmp.Canvas();
        c.Brush().SetColor(clWhite);
        c.FillRect(TRect{0, 0, 400, 300});
        THTMLPaintOptions o;
        THTMLPaintResult r;
        PaintHTMLText(c, QStringLiteral("<P BGCOLOR=\"clYellow\">") + QLatin1String(k.text), TRect{0, 0, 300, 60}, o, r);
        EXPECT_EQ(r.TotalHeight, k.lineHeight);
        int rows = 0;
        for (int y = 0; y < 60; ++y)
            if (bmp.Pixel(250, y) == 0x00FFFFu) {
                EXPECT_EQ(y, rows) << "the band is one block from the line top";
                ++rows;
            }
        EXPECT_EQ(rows, k.rows);
    }
}

TEST_F(HTMLRender, SubscriptAndSuperscriptEndWithTheirLine)
{
    for (const char* tag : {"SUB", "SUP"}) {
        SCOPED_TRACE(tag);
        const QString open = QStringLiteral("<%1>").arg(QLatin1String(tag));
        const QString close = QStringLiteral("</%1>").arg(QLatin1String(tag));
        const int across = measure(QStringLiteral("x") + open + QStringLiteral("a<BR>b") + close, 300).TotalHeight;
        const int closed = measure(QStringLiteral("x") + open + QStringLiteral("a") + close + QStringLiteral("<BR>b"), 300).TotalHeight;
        EXPECT_EQ(across, closed);
        EXPECT_EQ(closed, 2 * gh() + gh() / 4);
    }
}

TEST_F(HTMLRender, AColouredParagraphFillsTheWholeRectangleWhereverItsLinesArePlaced)
{
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, 400, 300});
    const char* const cases[] = {"ALIGN=\"CENTER\"", "ALIGN=\"RIGHT\"", "INDENT=\"40\""};
    int top = 10;
    for (const char* attrs : cases) {
        SCOPED_TRACE(attrs);
        THTMLPaintOptions o;
        THTMLPaintResult r;
        PaintHTMLText(c, QStringLiteral("<P %1 BGCOLOR=\"clyellow\">x<BR>second line</P>").arg(QLatin1String(attrs)),
                      TRect{10, top, 210, top + 60}, o, r);
        for (const int line : {0, 1}) {
            const int y = top + line * gh() + 2;
            EXPECT_EQ(bmp.Pixel(10, y), 0x00FFFFu) << "line " << line;
            EXPECT_EQ(bmp.Pixel(209, y), 0x00FFFFu) << "line " << line;
            EXPECT_EQ(bmp.Pixel(9, y), 0xFFFFFFu) << "line " << line;
        }
        top += 70;
    }
    const QString dir = QStringLiteral(CFG_SCREENS_DIR);
    QDir().mkpath(dir);
    bmp.Image().save(dir + QStringLiteral("/html_paragraph_bgcolor.png"));
    c.FillRect(TRect{0, 0, 400, 300});
    THTMLPaintOptions o;
    THTMLPaintResult r;
    PaintHTMLText(c, QStringLiteral("x<SUB>a<BR>b</SUB> | x<SUB>a</SUB><BR>b"), TRect{10, 10, 210, 80}, o, r);
    bmp.Image().save(dir + QStringLiteral("/html_subscript_lines.png"));
}

bool hasColour(const TBitmap& b, TColor c, const TRect& area)
{
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (b.Pixel(x, y) == c) return true;
    return false;
}

TEST_F(HTMLRender, PicturesTakeTheirSizeAndLinkedOnesAreHit)
{
    QImage red(10, 8, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    red.save(&buf, "PNG");
    buf.close();
    TPictureContainer container;
    TPictureItem* item = container.Items()->Add();
    item->SetName(QStringLiteral("pic"));
    QBuffer in(&png);
    in.open(QIODevice::ReadOnly);
    item->Picture()->LoadFromStream(&in);
    ASSERT_FALSE(item->Picture()->Empty());
    const std::vector<QImage> images{QImage(12, 12, QImage::Format_RGB32)};

    THTMLPaintOptions o;
    o.MeasureOnly = true;
    o.PictureContainer = &container;
    o.Images = &images;
    struct Case {
        QString text;
        int width;
        int height;
    };
    const Case cases[] = {
        {QStringLiteral("a<IMG SRC=\"pic\">b"), w(QStringLiteral("a")) + 10 + w(QStringLiteral("b")), std::max(gh(), 8)},
        {QStringLiteral("<IMG src=\"PIC\" WIDTH=\"20\">"), 20, std::max(gh(), 16)},
        {QStringLiteral("<IMG SRC=\"pic\" HEIGHT=\"40\">"), 50, 40},
        {QStringLiteral("<IMG SRC=\"pic\" WIDTH=\"7\" HEIGHT=\"9\">"), 7, std::max(gh(), 9)},
        {QStringLiteral("<IMG SRC=\"idx:0\">"), 12, std::max(gh(), 12)},
        {QStringLiteral("<IMG SRC=\"idx:5\">x"), w(QStringLiteral("x")), gh()},      // no such image: no room
        {QStringLiteral("<IMG SRC=\"missing\">x"), w(QStringLiteral("x")), gh()},
        // System icons: 16 pixels small, 32 large.
        {QStringLiteral("<IMG SRC=\"SSYS:/tmp\">"), 16, std::max(gh(), 16)},
        {QStringLiteral("<IMG SRC=\"lsys:x.txt\">"), 32, std::max(gh(), 32)},
    };
    for (const Case& c : cases) {
        THTMLPaintResult r;
        PaintHTMLText(bmp.Canvas(), c.text, TRect{0, 0, 401, 300}, o, r);
        EXPECT_EQ(r.MaxLineWidth, c.width) << c.text.toStdString();
        EXPECT_EQ(r.TotalHeight, c.height) << c.text.toStdString();
    }

    // Painted at the line's left; a linked picture is a hit even when only painting.
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect(TRect{0, 0, 400, 300});
    o.MeasureOnly = false;
    o.X = 5;
    o.Y = 4;
    THTMLPaintResult r;
    EXPECT_TRUE(PaintHTMLText(bmp.Canvas(), QStringLiteral("<A HREF=\"to\"><IMG SRC=\"pic\"></A>"), TRect{0, 0, 200, 100}, o, r));
    EXPECT_EQ(r.HitRef, QStringLiteral("to"));
    EXPECT_EQ(bmp.Pixel(5, 4), 0x0000FFu);
    THTMLPaintResult plain;
    EXPECT_FALSE(PaintHTMLText(bmp.Canvas(), QStringLiteral("<IMG SRC=\"pic\">"), TRect{0, 0, 200, 100}, o, plain));
}

// The link rectangle is completed by whichever pass ends the link: a measuring pass places its bottom at
// the area's bottom, a hit-testing second pass at the placed line's.
TEST_F(HTMLRender, LinkRectangleIsCompletedInEveryPass)
{
    const QString text = QStringLiteral("go <A HREF=\"Page.htm\">here</A> now");
    const int linkX = 1 + w(QStringLiteral("go ")) + 2;
    auto run = [&](bool measureOnly, bool hitOnly) {
        THTMLPaintOptions o;
        o.MeasureOnly = measureOnly;
        o.HitTestOnly = hitOnly;
        o.WordWrap = true;
        o.X = linkX;
        o.Y = gh() / 2;
        THTMLPaintResult r;
        PaintHTMLText(bmp.Canvas(), text, TRect{0, 0, 300, 100}, o, r);
        return r;
    };
    const int left = 1 + w(QStringLiteral("go ")), right = 1 + w(QStringLiteral("go here"));
    const struct {
        bool measureOnly, hitOnly;
        int bottom;
    } cases[] = {{true, false, 100}, {false, false, 100}, {false, true, gh()}};
    for (const auto& c : cases) {
        const THTMLPaintResult r = run(c.measureOnly, c.hitOnly);
        const std::string what = std::string(c.measureOnly ? "measuring" : c.hitOnly ? "hit testing" : "painting");
        EXPECT_EQ(r.LinkIndexAtPoint, 1) << what;
        EXPECT_EQ(r.HitRef, QStringLiteral("Page.htm")) << what;
        EXPECT_EQ(r.LinkRect, (TRect{left, 0, right, c.bottom})) << what;
    }
}

// Inside the focused link means its number: a run after a link without a reference of its own hands out
// the reference still held.
TEST_F(HTMLRender, FocusedLinkRefFollowsTheLinkNumber)
{
    THTMLPaintOptions o;
    o.FocusedLinkIndex = 1;
    THTMLPaintResult r;
    PaintHTMLText(bmp.Canvas(), QStringLiteral("<A HREF=\"u\">x</A> <A>y</A>"), TRect{0, 0, 300, 40}, o, r);
    EXPECT_EQ(r.FocusedLinkRef, QStringLiteral("u"));
    o.FocusedLinkIndex = 2;
    THTMLPaintResult none;
    PaintHTMLText(bmp.Canvas(), QStringLiteral("<A HREF=\"u\">x</A> <A>y</A>"), TRect{0, 0, 300, 40}, o, none);
    EXPECT_EQ(none.FocusedLinkRef, QString());
}

// <IND> places the drawing at the area's left edge + n, while the text of other lines starts 1 pixel in.
TEST_F(HTMLRender, IndentDrawsFromTheAreasLeftEdge)
{
    TCanvas& c = bmp.Canvas();
    auto inkLeft = [&](const QString& text, int left) {
        c.Brush().SetColor(clWhite);
        c.FillRect(TRect{0, 0, 400, 300});
        c.Font().SetColor(0);
        THTMLPaintOptions o;
        THTMLPaintResult r;
        PaintHTMLText(c, text, TRect{left, 0, 300, 40}, o, r);
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 40; ++y)
                if (bmp.Pixel(x, y) != clWhite) return x;
        return -1;
    };
    const int plain = inkLeft(QStringLiteral("W"), 29);  // starts at 30
    ASSERT_GE(plain, 30);
    EXPECT_EQ(inkLeft(QStringLiteral("<IND x=\"30\">W"), 0), plain);
    EXPECT_EQ(inkLeft(QStringLiteral("<IND x=\"20\">W"), 10), plain);
}

TEST_F(HTMLRender, LinkColoursFollowTheHoverAndKeepOptions)
{
    TCanvas& c = bmp.Canvas();
    auto paint = [&](const THTMLPaintOptions& o, const QString& text) {
        c.Brush().SetColor(clWhite);
        c.FillRect(TRect{0, 0, 400, 300});
        c.Font().SetColor(0);
        THTMLPaintResult r;
        PaintHTMLText(c, text, TRect{0, 0, 300, 40}, o, r);
        return r;
    };
    const TRect area{0, 0, 300, 40};
    THTMLPaintOptions o;
    const QString link = QStringLiteral("<A HREF=\"a\">WWWW</A>");
    paint(o, link);
    EXPECT_TRUE(hasColour(bmp, 0xFF0000, area)) << "links take the link colour";
    o.KeepTextColor = true;
    paint(o, link);
    EXPECT_FALSE(hasColour(bmp, 0xFF0000, area));
    o.KeepTextColor = false;
    o.HoverLinkIndex = 1;
    o.HoverTextColor = 0x00FF00;
    o.HoverBackColor = 0x00FFFF;
    paint(o, link);
    EXPECT_TRUE(hasColour(bmp, 0x00FFFF, area)) << "the hovered link takes the hover background";
    EXPECT_TRUE(hasColour(bmp, 0xFF0000, area)) << "and, with every link styled, the link colour";
    o.HoverOnlyStyle = true;
    paint(o, link);
    EXPECT_TRUE(hasColour(bmp, 0x00FF00, area)) << "hover-only styling shows the hover text colour";
    o.HoverLinkIndex = 2;
    paint(o, link);
    EXPECT_FALSE(hasColour(bmp, 0x00FFFF, area)) << "only the hovered link is styled";
    // The focused link hands out its reference while painted.
    THTMLPaintOptions f;
    f.FocusedLinkIndex = 1;
    const THTMLPaintResult r = paint(f, QStringLiteral("<A HREF=\"one\">1</A> <A HREF=\"two\">2</A>"));
    EXPECT_EQ(r.FocusedLinkRef, QStringLiteral("two"));
    // Blinking text is invisible in its off phase: drawn in the entry background.
    THTMLPaintOptions b;
    b.BlinkOn = false;
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, 400, 300});
    THTMLPaintResult br;
    PaintHTMLText(c, QStringLiteral("<BLINK>WWWW</BLINK>"), TRect{0, 0, 300, 40}, b, br);
    EXPECT_FALSE(hasColour(bmp, 0, area));
}

// With right-to-left reading the line is laid out from its right edge, and hit-tested there.
TEST_F(HTMLRender, RightToLeftReadingMirrorsRunsAndHits)
{
    struct Direction {
        Direction() { QGuiApplication::setLayoutDirection(Qt::RightToLeft); }
        ~Direction() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    } direction;
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, 400, 300});
    c.Font().SetColor(0);
    THTMLPaintOptions o;
    o.BiDiMode = bdRightToLeft;
    o.X = 200 - 3;
    o.Y = std::max(23, gh() + 10) - gh() / 2;  // the text sits at the bottom of the control's tall line
    o.HitTestOnly = true;
    const QString text = QStringLiteral("<A HREF=\"r\">WW</A>xx<CONTROL TYPE=\"EDIT\" ID=\"e\" WIDTH=\"30\">");
    THTMLPaintResult r;
    EXPECT_TRUE(PaintHTMLText(c, text, TRect{0, 0, 200, 100}, o, r));
    EXPECT_EQ(r.HitRef, QStringLiteral("r"));
    THTMLPaintResult left;
    o.X = 4;
    EXPECT_FALSE(PaintHTMLText(c, text, TRect{0, 0, 200, 100}, o, left));
    // The control after the runs lies left of them.
    THTMLPaintResult byId;
    byId.ControlID = QStringLiteral("e");
    PaintHTMLText(c, text, TRect{0, 0, 200, 100}, o, byId);
    EXPECT_EQ(byId.ControlRect.Right, 200 - w(QStringLiteral("WWxx")));
    // Painted at the right edge.
    o.HitTestOnly = false;
    THTMLPaintResult p;
    PaintHTMLText(c, QStringLiteral("WW"), TRect{0, 0, 200, 40}, o, p);
    EXPECT_TRUE(hasColour(bmp, 0, TRect{200 - w(QStringLiteral("WW")), 0, 200, 40}));
    EXPECT_FALSE(hasColour(bmp, 0, TRect{0, 0, 100, 40}));
    // Left-to-right mode ignores the system direction.
    o.BiDiMode = bdLeftToRight;
    c.FillRect(TRect{0, 0, 400, 300});
    PaintHTMLText(c, QStringLiteral("WW"), TRect{0, 0, 200, 40}, o, p);
    EXPECT_TRUE(hasColour(bmp, 0, TRect{0, 0, 100, 40}));
}

// Painting from the layout cache gives the very pixels of painting without it.
TEST_F(HTMLRender, CachedLayoutsPaintTheSamePixels)
{
    const QStringList texts = {QStringLiteral("<B>Item 12</B> <FONT COLOR=\"clred\">red</FONT> <A HREF=\"x\">link</A>"),
                               QStringLiteral("<I>it</I><U>u</U><S>s</S> <FONT BGCOLOR=\"#00FF00\">bg</FONT><SH>sh</SH>"),
                               QStringLiteral("H<SUB>2</SUB>O x<SUP>2</SUP> <HI>hi</HI>")};
    auto paint = [&](THTMLLayoutCache* cache, int times) {
        TBitmap b;
        b.SetSize(300, 120);
        b.Canvas().Font().Assign(bmp.Canvas().Font());
        b.Canvas().Brush().SetColor(clWhite);
        b.Canvas().FillRect(TRect{0, 0, 300, 120});
        for (int t = 0; t < times; ++t)
            for (int i = 0; i < texts.size(); ++i) {
                THTMLPaintOptions o;
                THTMLPaintResult r;
                PaintHTMLTextCached(cache, b.Canvas(), texts[i], TRect{5, 5 + 35 * i, 295, 35 + 35 * i}, o, r);
                EXPECT_EQ(r.LinkCount, i == 0 ? 1 : 0);
                EXPECT_FALSE(r.PlainText.isEmpty());
            }
        return b.Image().copy();
    };
    THTMLLayoutCache cache;
    const QImage direct = paint(nullptr, 1);
    const QImage first = paint(&cache, 1);
    EXPECT_EQ(cache.Count(), texts.size());
    const QImage replayed = paint(&cache, 1);
    EXPECT_EQ(cache.Count(), texts.size());
    EXPECT_EQ(first, direct);
    EXPECT_EQ(replayed, direct);

    // A changed text or font is laid out anew.
    TBitmap b;
    b.SetSize(300, 40);
    b.Canvas().Font().Assign(bmp.Canvas().Font());
    THTMLPaintOptions o;
    THTMLPaintResult r;
    PaintHTMLTextCached(&cache, b.Canvas(), QStringLiteral("<B>changed</B>"), TRect{0, 0, 300, 40}, o, r);
    EXPECT_EQ(cache.Count(), texts.size() + 1);
    b.Canvas().Font().SetHeight(-20);
    PaintHTMLTextCached(&cache, b.Canvas(), QStringLiteral("<B>changed</B>"), TRect{0, 0, 300, 40}, o, r);
    EXPECT_EQ(cache.Count(), texts.size() + 2);
    EXPECT_GT(r.TotalHeight, gh());
    // Texts with more than plain runs are never kept; a point inside the rectangle is hit-tested as ever.
    PaintHTMLTextCached(&cache, b.Canvas(), QStringLiteral("a<HR>b"), TRect{0, 0, 300, 40}, o, r);
    PaintHTMLTextCached(&cache, b.Canvas(), QStringLiteral("<E>err</E>"), TRect{0, 0, 300, 40}, o, r);
    EXPECT_EQ(cache.Count(), texts.size() + 2);
    o.X = 5;
    o.Y = 5;
    r = THTMLPaintResult{};
    PaintHTMLTextCached(&cache, b.Canvas(), QStringLiteral("<A HREF=\"ref\">link</A>"), TRect{0, 0, 300, 40}, o, r);
    EXPECT_EQ(r.HitRef, QStringLiteral("ref"));
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

// Every tag on one sheet, compared with its golden picture (written once with CFG_UPDATE_GOLDEN=1).
TEST_F(HTMLRender, SheetOfEveryTagMatchesItsGolden)
{
    TBitmap sheet;
    sheet.SetSize(520, 420);
    TCanvas& c = sheet.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, 520, 420});
    c.Font().SetName(QStringLiteral("DejaVu Sans"));
    c.Font().SetHeight(-12);
    c.Font().SetColor(0);
    const QStringList samples = {
        QStringLiteral("<B>bold</B> <I>italic</I> <U>underline</U> <S>strike</S> plain &amp; &lt;tags&gt;"),
        QStringLiteral("<FONT FACE=\"DejaVu Serif\" SIZE=\"4\" COLOR=\"clNavy\">serif 14</FONT> <FONT BGCOLOR=\"#FFFF00\">on yellow</FONT>"),
        QStringLiteral("a <A HREF=\"http://x\">link</A>, <HI>highlight</HI>, <E>errror</E> and <SH>shadow</SH>"),
        QStringLiteral("H<SUB>2</SUB>O and x<SUP>2</SUP>, <BLINK>blink on</BLINK>, hidden:<Z>gone</Z>|"),
        QStringLiteral("<P ALIGN=\"CENTER\">centred paragraph</P><P ALIGN=\"LEFT\">left again<HR>after rule"),
        QStringLiteral("<UL><LI>first item<LI>second item<UL><LI>nested</UL></UL>"),
        QStringLiteral("<IND x=\"60\">indented <R a=\"20\">turned</R> back"),
        QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"edit\" WIDTH=\"70\"> <CONTROL TYPE=\"PASSWORD\" ID=\"p\" VALUE=\"pw\" WIDTH=\"50\"> "
                       "<CONTROL TYPE=\"COMBO\" ID=\"cb\" VALUE=\"combo\" WIDTH=\"80\"> <CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"TRUE\" WIDTH=\"20\">"
                       "<CONTROL TYPE=\"RADIO\" ID=\"r\" VALUE=\"FALSE\" WIDTH=\"20\"> <CONTROL TYPE=\"BUTTON\" ID=\"b\" VALUE=\"Press\" WIDTH=\"60\">"),
        QStringLiteral("<P BGCOLOR=\"clSilver\">grey band paragraph</P>"),
    };
    int top = 4;
    for (const QString& s : samples) {
        THTMLPaintOptions o;
        o.WordWrap = true;
        o.BlinkOn = true;
        THTMLPaintResult r;
        o.MeasureOnly = true;
        PaintHTMLText(c, s, TRect{4, top, 516, 420}, o, r);
        const int h = r.TotalHeight;
        o.MeasureOnly = false;
        PaintHTMLText(c, s, TRect{4, top, 516, top + h}, o, r);
        top += h + 8;
    }
    const QImage img = sheet.Image().convertToFormat(QImage::Format_RGB32);
    const QString dir = QStringLiteral(CFG_SCREENS_DIR);
    QDir().mkpath(dir);
    img.save(dir + QStringLiteral("/html_tags.png"));
    const QString golden = testsupport::Fixture(QStringLiteral("html/html_tags.png"));
    if (qEnvironmentVariableIsSet("CFG_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).path());
        img.save(golden);
    }
    QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "no golden picture at " << golden.toStdString();
    EXPECT_EQ(img, expected.convertToFormat(QImage::Format_RGB32)) << "see " << (dir + "/html_tags.png").toStdString();
}

}  // namespace
