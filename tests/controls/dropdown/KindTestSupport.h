// A window holding one drop-down kind, shown, active and focused, and keys sent where Qt sends typed keys.
#pragma once

#include "DropDownTestKind.h"
#include "common/TestSupport.h"
#include "controls/dropdown/AdvCalculator_keypad.h"
#include "controls/dropdown/AdvPickerDropDown.h"
#include "platform/ImageList.h"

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

// A descendant of a kind that counts how often its pop-up step is reached.
template <class Kind>
struct CountsPopupMade : Kind {
    using Kind::Kind;
    int made = 0;
    void CreateDropDownForm() override
    {
        Kind::CreateDropDownForm();
        ++made;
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

// A click on an item of a picker's open list.
inline void clickItem(TAdvPickerDropDown* picker, int index)
{
    // The user clicks what is in view: the list is scrolled to the item first.
    picker->ItemSelector()->ScrollItemInView(index);
    QApplication::processEvents();
    TCustomItemSelector* panel = picker->ItemSelector()->ItemSelectorPanel();
    TRect r;
    panel->GetItemRect(index, r);
    clickIn(panel, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// The middle of the calculator pad's key with a tag (0 to 9 the digits).
inline QPoint padKey(TCustomButtonPanel* pad, int tag)
{
    for (int i = 0; i < pad->Buttons().Count(); ++i)
        if (pad->Buttons().Items(i).Tag() == tag) {
            TRect r;
            pad->GetButtonRect(i, r);
            return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        }
    return {-1, -1};
}

// Eight 16 x 16 images of plain colours: red, lime, blue, yellow, aqua, fuchsia, grey and black.
inline TImageList* colourImages()
{
    static TImageList list(16, 16);
    if (list.Count() == 0)
        for (TColor c : {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clGray, clBlack}) {
            TBitmap b;
            b.SetSize(16, 16);
            b.Canvas().Brush().SetColor(c);
            b.Canvas().FillRect(Rect(0, 0, 16, 16));
            list.Add(b);
        }
    return &list;
}
