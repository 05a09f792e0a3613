// Forms against a screen smaller than they are: the window fits into the work area and its controls scroll
// inside it; a form that fits keeps its controls where they are. Sizes are taken from the test screen's work
// area, so the cases hold on any screen.
#include "platform/Forms.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QRect workArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A form of a fixed client size with a field at the top, one hidden, and a button at the bottom right.
struct Sample {
    TForm form;
    QLineEdit* top;
    QLineEdit* hidden;
    QPushButton* bottom;
    explicit Sample(QSize client)
    {
        form.SetClientSize(client.width(), client.height());
        top = new QLineEdit(&form);
        top->setGeometry(8, 8, 100, 22);
        hidden = new QLineEdit(&form);
        hidden->setGeometry(8, 40, 100, 22);
        hidden->hide();
        bottom = new QPushButton(QStringLiteral("OK"), &form);
        bottom->setGeometry(client.width() - 108, client.height() - 38, 100, 30);
    }
};

// Every pixel of the window lies on the work area, frame included.
bool insideWorkArea(const QWidget& w) { return workArea().contains(w.frameGeometry()); }

}  // namespace

// Taller or wider than the work area (or both): the window fits, the controls keep their places inside the
// scrolled content, and scrolling to the end brings the bottom button into the window.
TEST(ScreenFit, AWindowLargerThanTheWorkAreaFitsAndScrolls)
{
    const QRect area = workArea();
    for (const QSize client : {QSize(300, area.height() + 150), QSize(area.width() + 200, 300),
                               QSize(area.width() + 200, area.height() + 150)}) {
        Sample s(client);
        s.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.form));
        const std::string size = std::to_string(client.width()) + " x " + std::to_string(client.height());
        EXPECT_TRUE(insideWorkArea(s.form)) << size;
        EXPECT_EQ(QSize(s.form.ClientWidth(), s.form.ClientHeight()), client) << size;
        ASSERT_TRUE(s.form.ScreenFitting().Scrolling()) << size;
        QScrollArea* sa = s.form.ScreenFitting().Scroller();
        EXPECT_EQ(s.bottom->geometry(), QRect(client.width() - 108, client.height() - 38, 100, 30)) << size;
        EXPECT_TRUE(s.top->isVisible());
        EXPECT_TRUE(s.hidden->isHidden()) << "a hidden control stays hidden";
        sa->verticalScrollBar()->setValue(sa->verticalScrollBar()->maximum());
        sa->horizontalScrollBar()->setValue(sa->horizontalScrollBar()->maximum());
        const QPoint centre = s.bottom->mapTo(&s.form, s.bottom->rect().center());
        EXPECT_TRUE(s.form.rect().contains(centre)) << size;
        EXPECT_EQ(s.form.childAt(centre), s.bottom) << "the button is what a click there hits, " << size;
        s.form.hide();
    }
}

// A window that fits is not touched: no scroll area, the controls children of the form, the size as set.
// A window that grows past the work area while shown fits again at once, and shrinking back gives the form
// its controls back exactly as they were, focus included.
TEST(ScreenFit, AWindowThatFitsStaysAsItIsAndFollowsItsSize)
{
    const QRect area = workArea();
    const QSize small(300, std::min(400, area.height() - 100));
    Sample s(small);
    s.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.form));
    EXPECT_FALSE(s.form.ScreenFitting().Scrolling());
    EXPECT_EQ(s.form.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(s.form.size(), small);
    EXPECT_EQ(s.top->parentWidget(), &s.form);
    const QImage before = s.form.grab().toImage();

    s.top->setFocus();
    s.form.SetClientSize(300, area.height() + 300);
    EXPECT_TRUE(s.form.ScreenFitting().Scrolling());
    EXPECT_TRUE(insideWorkArea(s.form));
    EXPECT_EQ(QApplication::focusWidget(), s.top) << "the focus stays where it was";

    s.form.SetClientSize(small.width(), small.height());
    EXPECT_FALSE(s.form.ScreenFitting().Scrolling());
    EXPECT_EQ(s.form.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(s.form.size(), small);
    EXPECT_EQ(s.top->parentWidget(), &s.form);
    EXPECT_EQ(s.top->geometry(), QRect(8, 8, 100, 22));
    EXPECT_TRUE(s.hidden->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), s.top);
    EXPECT_EQ(s.form.grab().toImage(), before) << "pixel for pixel as before";
}

// Tab moving the focus to a control scrolled out of sight scrolls it into the window.
TEST(ScreenFit, TheFocusedControlIsScrolledIntoView)
{
    Sample s(QSize(300, workArea().height() + 300));
    s.bottom->setFocusPolicy(Qt::StrongFocus);
    s.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.form));
    s.top->setFocus();
    const auto shown = [&](QWidget* w) { return s.form.rect().contains(QRect(w->mapTo(&s.form, QPoint()), w->size())); };
    EXPECT_TRUE(shown(s.top));
    EXPECT_FALSE(shown(s.bottom));
    QTest::keyClick(s.top, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.bottom);
    EXPECT_TRUE(shown(s.bottom));
}

// A form sized by its layouts is made no larger than the work area; one that fits keeps its size.
TEST(ScreenFit, ALaidOutWindowIsMadeNoLargerThanTheWorkArea)
{
    const QRect area = workArea();
    for (const QSize asked : {QSize(area.width() + 100, area.height() + 100), QSize(320, 240)}) {
        TForm f;
        auto* l = new QVBoxLayout(&f);
        l->addWidget(new QLineEdit(&f));
        f.resize(asked);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_TRUE(insideWorkArea(f));
        if (asked.width() < area.width()) EXPECT_EQ(f.size(), asked);
        EXPECT_FALSE(f.ScreenFitting().Scrolling());
    }
}
