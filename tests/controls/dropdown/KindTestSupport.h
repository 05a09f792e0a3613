// A window holding one drop-down kind, shown, active and focused, and keys sent where Qt sends typed keys.
#pragma once

#include "DropDownTestKind.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QTest>

template <class Kind>
struct KindWindow : DropDownWindowOf<Kind> {
    KindWindow() { this->edit->resize(200, 21); }
    // The edit and its open pop-up, for looking at.
    void render(const QString& name)
    {
        QApplication::processEvents();
        testsupport::RenderToPng(this->edit, name + "_edit");
        if (this->open()) testsupport::RenderToPng(this->popup(), name + "_popup");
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
inline void clickIn(QWidget* w, QPoint pos) { clickAt(w, pos); }
