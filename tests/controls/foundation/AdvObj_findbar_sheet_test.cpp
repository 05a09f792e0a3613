// One sheet of the find bar's controls in every state, rendered to screens/findbar_sheet.png to be looked at:
// flat buttons with glyph and caption (normal, hot, pressed, checked, checked and hot, disabled), glyph-only,
// drop-down and classic buttons, the seven looks cold and hot, and the check box in each state.
#include "controls/foundation/AdvObj_button.h"
#include "controls/foundation/AdvObj_checkbox.h"

#include "common/PixelTestSupport.h"
#include "common/TestSupport.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Lays out a form at fixed coordinates, puts its buttons and check boxes into their states,
// renders it to a PNG and compares a few pixels of the saved file. The small helpers draw the
// glyphs and captions, and the test body keeps the buttons and boxes in vectors so that later
// steps can reach them by index. Static properties are set before the form is shown. Hover, press
// and focus follow once the window is active, and the render comes last because it captures
// whatever state the controls are in at that moment.
constexpr TColor Key = 0xFF00FF;

// Delivers the event directly to the widget without moving the real pointer, so several buttons
// can look hot at the same time.
void sendEnter(QWidget* w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &e);
}

// 16 x 16 glyphs of our own on see-through magenta.
void blankGlyph(TBitmap& g)
{
    pixeltest::makeBitmap(g, 16, 16, Key);
}

void line(TBitmap& g, TColor c, int x0, int y0, int x1, int y1)
{
    g.Canvas().Pen().SetColor(c);
    g.Canvas().MoveTo(x0, y0);
    g.Canvas().LineTo(x1, y1);
}

// A triangle pointing right (or left).
void arrowGlyph(TBitmap& g, bool right)
{
    blankGlyph(g);
    for (int i = 0; i < 5; ++i) {
        // For the right arrow x runs from 5 to 9 while the column shrinks from y 3..13 to y 7..9,
        // which puts the tip on the right. The left arrow mirrors this from x 10 down to 6.
        const int x = right ? 5 + i : 10 - i;
        line(g, 0x2E7D32, x, 3 + i, x, 13 - i);
    }
}

void closeGlyph(TBitmap& g)
{
    blankGlyph(g);
    for (int d = 0; d < 2; ++d) {
        // The second pass repeats both diagonals one pixel to the right, which thickens the
        // strokes of the cross.
        line(g, 0x303030, 4 + d, 4, 12 + d, 12);
        line(g, 0x303030, 11 + d, 4, 3 + d, 12);
    }
}

void highlightGlyph(TBitmap& g)
{
    blankGlyph(g);
    g.Canvas().Brush().SetColor(0x00E0FF);
    // The coloured band goes down first. The white box drawn afterwards reaches into its top edge
    // at y 9, so swapping the two would change the glyph.
    g.Canvas().FillRect(Rect(2, 9, 14, 14));
    g.Canvas().Pen().SetColor(0x505050);
    g.Canvas().Brush().SetColor(0xFFFFFF);
    g.Canvas().Rectangle(5, 2, 11, 10);
}

QLabel* label(QWidget* parent, int x, int y, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, 600, 14);
    QFont f = l->font();
    // A pixel size, unlike a point size, does not depend on the screen's resolution, so the text
    // keeps fitting the 14 pixel high strip.
    f.setPixelSize(10);
    l->setFont(f);
    return l;
}

}  // namespace

TEST(FindBarSheet, EveryStateOfTheButtonAndTheCheckBox)
{
    // The controls created with new below get the form or its bar as parent, so they are destroyed
    // together with this stack object.
    TForm form;
    form.resize(620, 330);
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    form.setPalette(pal);

    TBitmap next, prev, close, hilite;
    arrowGlyph(next, true);
    arrowGlyph(prev, false);
    closeGlyph(close);
    highlightGlyph(hilite);

    std::vector<TAdvGridButton*> row1;
    const char* states[] = {"normal", "hot", "pressed", "checked", "checked, hot", "disabled"};
    label(&form, 10, 4, QStringLiteral("Flat find-bar buttons: ") + QString::fromLatin1(states[0]) +
                            ", hot, pressed, checked, checked+hot, disabled");
    for (int i = 0; i < 6; ++i) {
        auto* b = new TAdvGridButton(&form);
        // A step of 98 leaves 8 pixels between buttons 90 wide. The pixel checks at the end rely
        // on this step: button 2 starts at 10 + 196.
        b->SetBounds(10 + i * 98, 20, 90, 24);
        b->SetCaption(i == 3 || i == 4 ? QStringLiteral("&Highlight") : QStringLiteral("&Next"));
        b->SetGlyph(i == 3 || i == 4 ? &hilite : &next);
        // Buttons 3 and 4 both start out checked; number 4 differs by the enter event it gets
        // later.
        if (i == 3 || i == 4) {
            b->SetStyle(tasCheck);
            b->SetColorChecked(0xE8C9A8);
            b->SetDown(true);
        }
        row1.push_back(b);
    }

    label(&form, 10, 52, QStringLiteral("Glyph only (normal, hot, pressed), drop-down (normal, hot), classic (normal, pressed)"));
    // The index order matters to the events sent below: 0 to 2 are glyph-only, 3 and 4 drop-down,
    // 5 and 6 classic.
    std::vector<TAdvGridButton*> row2;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TAdvGridButton(&form);
        b->SetBounds(10 + i * 30, 68, 22, 23);
        b->SetGlyph(&close);
        row2.push_back(b);
    }
    for (int i = 0; i < 2; ++i) {
        auto* b = new TAdvGridButton(&form);
        b->SetBounds(110 + i * 108, 68, 100, 24);
        b->SetCaption(QStringLiteral("Options"));
        b->SetDropDownButton(true);
        b->SetBorderHotColor(0xA08060);
        row2.push_back(b);
    }
    for (int i = 0; i < 2; ++i) {
        auto* b = new TAdvGridButton(&form);
        b->SetBounds(330 + i * 98, 68, 90, 24);
        b->SetFlat(false);
        b->SetCaption(QStringLiteral("&Previous"));
        b->SetGlyph(&prev);
        row2.push_back(b);
    }

    label(&form, 10, 100, QStringLiteral("Looks 0 .. 6, cold and hot"));
    // Filled row by row: entries 0 to 6 stay cold, and entry 7 + look is the hot twin of the same
    // look.
    std::vector<TAdvGridButton*> looks;
    for (int hot = 0; hot < 2; ++hot)
        for (int look = 0; look < 7; ++look) {
            auto* b = new TAdvGridButton(&form);
            b->SetBounds(10 + look * 86, 116 + hot * 30, 80, 24);
            b->SetLook(look);
            b->SetCaption(QStringLiteral("Look %1").arg(look));
            b->SetGlyph(&prev);
            looks.push_back(b);
        }

    label(&form, 10, 180, QStringLiteral("Check box: unchecked, checked, grayed, disabled, disabled checked, focused"));
    std::vector<TAdvCheckBox*> boxes;
    for (int i = 0; i < 6; ++i) {
        auto* c = new TAdvCheckBox(&form);
        // Three boxes to a row: box 4, for example, lands in column 1 of row 1, at 140, 220.
        c->SetBounds(10 + (i % 3) * 130, 196 + (i / 3) * 24, 120, 20);
        c->SetCaption(QStringLiteral("&Match case"));
        c->SetColor(0xF0F0F0);
        boxes.push_back(c);
    }
    boxes[1]->SetChecked(true);
    boxes[2]->SetState(cbGrayed);
    boxes[3]->SetEnabled(false);
    boxes[4]->SetChecked(true);
    boxes[4]->SetEnabled(false);

    label(&form, 10, 252, QStringLiteral("Right-aligned box, ellipsis; transparent box on a coloured bar"));
    auto* right = new TAdvCheckBox(&form);
    right->SetBounds(10, 268, 120, 20);
    right->SetCaption(QStringLiteral("Whole word"));
    right->SetAlignment(taRightJustify);
    right->SetColor(0xF0F0F0);
    right->SetChecked(true);
    auto* ellipsis = new TAdvCheckBox(&form);
    ellipsis->SetBounds(140, 268, 90, 20);
    ellipsis->SetCaption(QStringLiteral("Search in hidden columns too"));
    ellipsis->SetEllipsis(true);
    ellipsis->SetColor(0xF0F0F0);
    // Children of the bar are placed relative to it, so the pixel checks add its origin 250, 262
    // to their positions.
    auto* bar = new QWidget(&form);
    bar->setGeometry(250, 262, 350, 32);
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, QColor(0xDD, 0xE8, 0xF5));
    bar->setPalette(barPal);
    auto* onBar = new TAdvCheckBox(bar);
    onBar->SetBounds(8, 6, 110, 20);
    onBar->SetCaption(QStringLiteral("Match case"));
    onBar->SetTransparent(true);
    onBar->SetChecked(true);
    auto* cached = new TAdvCheckBox(bar);
    cached->SetBounds(230, 6, 80, 20);
    cached->SetCaption(QStringLiteral("Cached"));
    cached->SetTransparent(true);
    cached->SetTransparentChaching(true);
    auto* barButton = new TAdvGridButton(bar);
    barButton->SetBounds(125, 4, 90, 24);
    barButton->SetCaption(QStringLiteral("Next"));
    barButton->SetGlyph(&next);
    auto* barClose = new TAdvGridButton(bar);
    barClose->SetBounds(320, 4, 22, 23);
    barClose->SetGlyph(&close);

    form.show();
    form.activateWindow();
    // Focus takes effect in an active window, so the states are applied after this wait and not
    // before.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 5000));
    // The states of the rows.
    sendEnter(row1[1]);
    sendEnter(row1[2]);
    // No release follows, so the button is still held down when the form is rendered. The same
    // goes for the two presses below.
    QTest::mousePress(row1[2], Qt::LeftButton, {}, QPoint(40, 12));
    sendEnter(row1[4]);
    row1[5]->SetEnabled(false);
    sendEnter(row2[1]);
    sendEnter(row2[2]);
    QTest::mousePress(row2[2], Qt::LeftButton, {}, QPoint(10, 10));
    sendEnter(row2[4]);
    QTest::mousePress(row2[6], Qt::LeftButton, {}, QPoint(40, 12));
    for (int look = 0; look < 7; ++look) sendEnter(looks[7 + look]);
    boxes[5]->SetFocus();
    sendEnter(barButton);

    const QString path = testsupport::RenderToPng(&form, QStringLiteral("findbar_sheet"));
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    // The checks read the picture back from disk, so they cover what was actually saved.
    const QImage img(path);
    // The coordinates below are form pixels; they hold only if the picture is exactly as large as
    // the form.
    ASSERT_EQ(img.size(), QSize(620, 330));
    // Spot checks: the default face, hot and pressed colours of the first row, the checked colour.
    auto at = [&](int x, int y) { return img.pixelColor(x, y); };
    // The sample sits 85 right of and 3 below the button's corner, which is near the top right of
    // the face and away from glyph and caption.
    EXPECT_EQ(at(10 + 85, 20 + 3), QColor(platform::ToQColor(clBtnFace)));
    EXPECT_EQ(at(98 + 10 + 85, 20 + 3), QColor(0xC7, 0xC7, 0xCA));  // ColorHot 0xCAC7C7
    EXPECT_EQ(at(196 + 10 + 85, 20 + 3), QColor(0xD2, 0xD3, 0xD8));  // ColorDown 0xD8D3D2
    // A TColor holds red in its lowest byte, so the 0xE8C9A8 set above reads as red A8, green C9,
    // blue E8.
    EXPECT_EQ(at(294 + 10 + 85, 20 + 3), QColor(0xA8, 0xC9, 0xE8));  // the checked colour
    // The transparent box shows the bar's colour beside its caption.
    EXPECT_EQ(at(250 + 8 + 105, 262 + 6 + 2), QColor(0xDD, 0xE8, 0xF5));
    EXPECT_EQ(at(250 + 230 + 75, 262 + 6 + 2), QColor(0xDD, 0xE8, 0xF5));
    // Asked after rendering, since the box must have been painted on the bar by then.
    EXPECT_TRUE(cached->BackgroundCached());
    // The fast transformation repeats pixels without smoothing, so single pixels stay recognisable
    // in the enlargement.
    const QImage big = img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    big.save(QFileInfo(path).absolutePath() + QStringLiteral("/findbar_sheet_x2.png"));
    // The corners and edges up close: glyph-only buttons, the rounded look, check boxes.
    const QImage detail = img.copy(QRect(5, 64, 100, 116)).scaled(QSize(600, 696), Qt::IgnoreAspectRatio,
                                                                 Qt::FastTransformation);
    detail.save(QFileInfo(path).absolutePath() + QStringLiteral("/findbar_sheet_detail_x6.png"));
}
