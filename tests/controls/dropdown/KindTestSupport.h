// A window holding one drop-down kind, shown, active and focused, and keys sent where Qt sends typed keys.
#pragma once

#include "controls/dropdown/AdvDropDown.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

template <class Kind>
struct KindWindow {
    QWidget window;
    Kind* edit;
    KindWindow()
    {
        window.setGeometry(100, 100, 320, 120);
        edit = new Kind(&window);
        edit->move(20, 20);
        edit->resize(200, 21);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowExposed(&window);
        (void)QTest::qWaitForWindowActive(&window);
        edit->setFocus();
        QApplication::processEvents();
    }
    TDropDownForm* popup() const { return edit->ExistingDropDownForm(); }
    bool open() const { return popup() && popup()->isVisible(); }
    // The edit and its open pop-up in one picture, for looking at.
    void render(const QString& name)
    {
        QApplication::processEvents();
        testsupport::RenderToPng(edit, name + "_edit");
        if (open()) testsupport::RenderToPng(popup(), name + "_popup");
    }
};

// Sends a key where Qt sends a typed key: to the open pop-up (its focused child first), else to the focused
// widget.
inline void typeKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (target && target->focusWidget()) target = target->focusWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) return;
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
}

inline void typeText(const QString& text)
{
    for (QChar c : text) {
        QWidget* target = QApplication::activePopupWidget();
        if (target && target->focusWidget()) target = target->focusWidget();
        if (!target) target = QApplication::focusWidget();
        if (!target) return;
        QTest::keyClick(target, c.toLatin1());
    }
    QApplication::processEvents();
}

// A click as the window system delivers it: through the window under the point.
inline void clickIn(QWidget* w, QPoint pos)
{
    QWidget* win = w->window();
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(win, pos));
    QApplication::processEvents();
}
