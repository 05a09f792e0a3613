// A drop-down kind for the tests: a list as its content, and a record of the steps the base called.
#pragma once

#include "controls/dropdown/AdvDropDown.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* o) { *o << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* o) { *o << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
inline void PrintTo(const QSize& s, std::ostream* o) { *o << s.width() << " x " << s.height(); }
inline void PrintTo(const QPoint& p, std::ostream* o) { *o << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QRect& r, std::ostream* o) { *o << '(' << r.x() << ", " << r.y() << ' ' << r.width() << " x " << r.height() << ')'; }

// A mouse click as the window system delivers it: through the window under the point, so that an open pop-up
// holding the mouse takes it (a click outside closes it).
inline void clickAt(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
{
    QWidget* win = w->window();
    QTest::mouseClick(win->windowHandle(), b, Qt::NoModifier, w->mapTo(win, pos));
    QApplication::processEvents();
}
inline void clickOn(QWidget* w, Qt::MouseButton b = Qt::LeftButton) { clickAt(w, w->rect().center(), b); }

class TTestDropDown : public TAdvCustomDropDown {
public:
    explicit TTestDropDown(QWidget* parent = nullptr) : TAdvCustomDropDown(parent) {}
    // The protected style and drawing steps, for the tests.
    using TAdvCustomDropDown::DrawGradient;
    using TAdvCustomDropDown::DrawSelection;
    using TAdvCustomDropDown::SetItemAppearanceStyle;
    using TAdvCustomDropDown::SetSelectionColorStyle;
    QStringList steps;
    QListWidget* list = nullptr;
    int adaptTo = -1;  // a height AdaptDropDownHeight sets, -1 none
    bool focusList = false;  // the list takes the focus in the pop-up

    void CreateDropDownForm() override
    {
        TAdvCustomDropDown::CreateDropDownForm();
        steps << "CreateDropDownForm";
        list = new QListWidget(DropDownForm());
        for (int i = 0; i < 20; ++i) list->addItem(QStringLiteral("item %1").arg(i));
        list->resize(150, 120);
        SetControl(list);
        if (focusList) SetFocusControl(list);
    }
    void BeforeDropDown() override
    {
        steps << "BeforeDropDown";
        TAdvCustomDropDown::BeforeDropDown();
    }
    void UpdateDropDownSize() override
    {
        steps << "UpdateDropDownSize";
        TAdvCustomDropDown::UpdateDropDownSize();
    }
    void PlaceDropDownControl() override
    {
        steps << "PlaceDropDownControl";
        TAdvCustomDropDown::PlaceDropDownControl();
    }
    void AdaptDropDownHeight(int& Height) override
    {
        steps << "AdaptDropDownHeight";
        if (adaptTo >= 0) Height = adaptTo;
    }
    void FocusDropDownControl() override
    {
        steps << "FocusDropDownControl";
        TAdvCustomDropDown::FocusDropDownControl();
    }
    void DoHideDropDown(bool Cancelled) override
    {
        steps << (Cancelled ? "DoHideDropDown(cancelled)" : "DoHideDropDown");
        TAdvCustomDropDown::DoHideDropDown(Cancelled);
    }
    void AfterHideDropDown() override
    {
        steps << "AfterHideDropDown";
        TAdvCustomDropDown::AfterHideDropDown();
    }
};

// A window holding one drop-down (of any kind) at (20, 20), shown and active, the drop-down focused.
template <class Kind>
struct DropDownWindowOf {
    QWidget window;
    Kind* edit;
    explicit DropDownWindowOf(QPoint at = QPoint(100, 100))
    {
        window.setGeometry(at.x(), at.y(), 300, 120);
        edit = new Kind(&window);
        edit->move(20, 20);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowExposed(&window);
        (void)QTest::qWaitForWindowActive(&window);
        edit->setFocus();
        QApplication::processEvents();
    }
    TDropDownForm* popup() const { return edit->ExistingDropDownForm(); }
    bool open() const { return popup() && popup()->isVisible(); }
};
using DropDownWindow = DropDownWindowOf<TTestDropDown>;
