// The edit's window steps as a descendant sees them: the mouse release at prefix and suffix, the window's
// key-down handler around the overridable key-down step, the character step, and the named steps a kind
// overrides.
#include "DropDownTestKind.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The x of the first point of the edit's row that lies at a character index.
int xOfIndex(TAdvCustomDropDown* e, int index)
{
    for (int x = 0; x < e->width(); ++x)
        if (e->CharFromPos(QPoint(x, e->height() / 2)) == index) return x;
    return -1;
}

struct EditWindow {
    QWidget window;
    TAdvCustomDropDown* e;
    EditWindow()
    {
        window.resize(300, 80);
        e = new TAdvCustomDropDown(&window);
        e->move(40, 20);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        e->setFocus();
    }
    // A left-button drag over the edit's row, as the window system delivers it.
    void drag(int fromX, int toX)
    {
        QWindow* w = window.windowHandle();
        const QPoint o = e->mapTo(&window, QPoint(0, e->height() / 2));
        QTest::mousePress(w, Qt::LeftButton, {}, o + QPoint(fromX, 0));
        QTest::mouseMove(w, o + QPoint((fromX + toX) / 2, 0));
        QTest::mouseMove(w, o + QPoint(toX, 0));
        QTest::mouseRelease(w, Qt::LeftButton, {}, o + QPoint(toX, 0));
        QApplication::processEvents();
    }
};

TEST(DropDownMouseRelease, ASelectionInsideTheSuffixLeavesItWhole)
{
    EditWindow f;
    TAdvCustomDropDown* e = f.e;
    e->SetPrefix(QStringLiteral("$$"));
    e->SetSuffix(QStringLiteral(" EUR"));
    e->SetTextValue(QStringLiteral("12"));
    ASSERT_EQ(e->text(), QStringLiteral("$$12 EUR"));
    const int from = xOfIndex(e, 5), to = xOfIndex(e, 7);
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    f.drag(from, to);
    EXPECT_FALSE(e->hasSelectedText()) << e->selectedText().toStdString();
    EXPECT_EQ(e->cursorPosition(), 4) << "the caret goes to the value's end";
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_EQ(e->text(), QStringLiteral("$$12 EUR"));
    QTest::keyClick(e, Qt::Key_3);
    EXPECT_EQ(e->text(), QStringLiteral("$$123 EUR"));
    EXPECT_EQ(e->Text(), QStringLiteral("123"));
}

TEST(DropDownMouseRelease, ASelectionReachingIntoTheSuffixEndsAtTheValue)
{
    EditWindow f;
    TAdvCustomDropDown* e = f.e;
    e->SetPrefix(QStringLiteral("$$"));
    e->SetSuffix(QStringLiteral(" EUR"));
    e->SetTextValue(QStringLiteral("12"));
    f.drag(xOfIndex(e, 3), xOfIndex(e, 7));
    EXPECT_EQ(e->selectedText(), QStringLiteral("2"));
    QTest::keyClick(e, Qt::Key_5);
    EXPECT_EQ(e->text(), QStringLiteral("$$15 EUR"));
}

}  // namespace
