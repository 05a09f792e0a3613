// Pop-up widgets through the modal seam: a scripted menu answers with an item that is then triggered, a
// plain widget is waited for until it hides.
#include "platform/Modal.h"

#include "common/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ModalPopup, AScriptedMenuTriggersTheChosenItemOnly)
{
    struct Case {
        const char* what;
        int answer;
        bool deleteInHandler;
        int result;
        std::vector<std::string> triggered;
    };
    // The rows give the scripted answer, the result expected from the call and the labels expected
    // to fire. An answer that names no usable item must come back as -1 and trigger nothing.
    const Case cases[] = {
        {"second item", 1, false, 1, {"Copy"}},
        {"closed without a choice", -1, false, -1, {}},
        {"past the last item", 7, false, -1, {}},
        {"a disabled item", 2, false, -1, {}},
        {"the menu freed while it was up", 0, true, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* menu = new QMenu;
        std::vector<std::string> triggered;
        for (const char* t : {"Cut", "Copy", "Paste"}) {
            QAction* a = menu->addAction(QString::fromLatin1(t));
            // The label is captured by value because t changes with each round; the list is
            // captured by reference and so has to stay alive while the menu can fire.
            QObject::connect(a, &QAction::triggered, [&triggered, t] { triggered.push_back(t); });
        }
        // Paste, at index 2, is the disabled item of the fourth row.
        menu->actions()[2]->setEnabled(false);
        menu->actions()[1]->setCheckable(true);
        menu->actions()[1]->setChecked(true);
        testsupport::StrictScript s;
        s.Push([&](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Menu);
            EXPECT_EQ(r.items, (QStringList{"Cut", "Copy", "Paste"}));
            EXPECT_EQ(r.checked, 1);
            EXPECT_EQ(r.popup, menu);
            EXPECT_EQ(menu->pos(), QPoint(120, 80)) << "placed before the handler looks at it";
            // The menu goes away while the call is still running, and the answer 0 would name a
            // valid item. The call must notice this and return -1 without touching the menu.
            if (c.deleteInHandler) delete menu;
            return c.answer;
        });
        EXPECT_EQ(PopupWidgetAt(menu, 120, 80), c.result);
        EXPECT_EQ(triggered, c.triggered);
        if (!c.deleteInHandler) delete menu;
    }
}

TEST(ModalPopup, NoWidgetIsNoRequest)
{
    testsupport::StrictScript s;
    EXPECT_EQ(PopupWidgetAt(nullptr, 0, 0), -1);
}

// Without a script a plain widget shows as a pop-up and the call returns once it hides.
TEST(ModalPopup, APlainWidgetIsWaitedForUntilItHides)
{
    QWidget popup;
    popup.resize(80, 40);
    bool shownWhileWaiting = false;
    // The call below blocks, so the popup can only be hidden from the event loop that runs inside
    // it.
    QTimer::singleShot(20, &popup, [&] {
        shownWhileWaiting = popup.isVisible();
        popup.hide();
    });
    // A plain widget has no items to choose from, hence -1 even though it was shown.
    EXPECT_EQ(PopupWidgetAt(&popup, 30, 40), -1);
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.windowType(), Qt::Popup);
    EXPECT_LE((popup.pos() - QPoint(30, 40)).manhattanLength(), 4) << "where asked; the platform may add its frame";
}
