// Image lists destroyed under the controls that hold them: every holder, shown and painting with the list,
// forgets it and paints again without it (a list used after its destruction is caught by the sanitizers).
#include "KindTestSupport.h"
#include "controls/dropdown/AdvCalculator_keypad.h"
#include "controls/dropdown/AdvDetailDropDown.h"
#include "controls/dropdown/AdvDropDown_bars.h"
#include "controls/dropdown/AdvDropDown_selector.h"
#include "controls/dropdown/AdvMultiColumnDropDown.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace AdvMultiColumnDropDown;

std::unique_ptr<TImageList> redImages()
{
    // The list's image size matches the 16 by 16 bitmap filled below.
    auto list = std::make_unique<TImageList>(16, 16);
    TBitmap red;
    red.SetSize(16, 16);
    // A TColor keeps red in its lowest byte, so 0x0000FF is pure red.
    red.Canvas().Brush().SetColor(0x0000FF);
    red.Canvas().FillRect(TRect{0, 0, 16, 16});
    // Added twice to give the indexes 0 and 1, the only ones used by the tests. A test that needs
    // a higher index has to add more images here.
    list->Add(red);
    list->Add(red);
    return list;
}

// A holder on show: Give hands it the list, Held reads what it holds, Painted is the control that paints
// with it.
struct Holder {
    // The functions capture plain pointers to widgets that belong to the window, so a Holder may
    // be used only while its window lives. Painted can be an inner panel and not the control that
    // was given the list.
    std::function<void(const TImageList*)> Give;
    std::function<const TImageList*()> Held;
    QWidget* Painted = nullptr;
};

// Paints the control at once (not just scheduled), as the next paint after the list went would.
void paintNow(QWidget* w)
{
    const QImage shot = w->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

struct Case {
    const char* name;
    // Builds the holder inside the window (or opens a drop-down of it) and says how to reach it.
    std::function<Holder(QWidget& window)> make;
};

TEST(ImageListsGone, EveryHolderForgetsTheListAndPaintsWithoutIt)
{
    const Case cases[] = {
        {"a button on its own",
         [](QWidget& window) {
             auto* b = new TAdvButton(&window);
             // Static because the button is given its address and goes on painting with it after
             // this function has returned.
             static TAdvButtonAppearance look;
             b->SetAppearance(&look);
             b->SetCaption("Go");
             b->SetImageIndex(0);
             b->setGeometry(10, 10, 80, 24);
             b->show();
             return Holder{[b](const TImageList* l) { b->SetImages(l); }, [b] { return b->Images(); }, b};
         }},
        {"a header bar on its own",
         [](QWidget& window) {
             auto* h = new TAdvHeader(&window);
             h->Appearance().SetImageIndex(1);
             h->Appearance().SetCaption("Header");
             h->setGeometry(0, 0, 200, 22);
             h->show();
             return Holder{[h](const TImageList* l) { h->SetImages(l); }, [h] { return h->Images(); }, h};
         }},
        {"a footer bar on its own",
         [](QWidget& window) {
             auto* f = new TAdvFooter(&window);
             f->Appearance().SetImageIndex(0);
             f->Appearance().SetCaption("Footer");
             f->setGeometry(0, 60, 200, 22);
             f->show();
             return Holder{[f](const TImageList* l) { f->SetImages(l); }, [f] { return f->Images(); }, f};
         }},
        {"an item selector",
         [](QWidget& window) {
             auto* s = new TAdvCustomItemSelector(&window);
             s->setGeometry(0, 0, 200, 100);
             for (int i = 0; i < 3; ++i) {
                 TSelectorItem& it = s->Items().Add();
                 it.SetCaption(QStringLiteral("Item %1").arg(i));
                 // Gives 0, 1, 0 for the three items, which stays within the two images of the
                 // list.
                 it.SetImageIndex(i % 2);
             }
             s->show();
             return Holder{[s](const TImageList* l) { s->SetImages(l); }, [s] { return s->Images(); },
                           s->ItemSelectorPanel()};
         }},
        {"the calculator key pad",
         [](QWidget& window) {
             auto* p = new TCustomButtonPanel(&window);
             p->setGeometry(0, 0, 230, 150);
             p->SetButtonPanelType(plCustom);
             for (int i = 0; i < 4; ++i) {
                 TButtonItem& it = p->Buttons().Add();
                 it.SetCaption(QString::number(i));
                 it.SetImageIndex(i % 2);
             }
             // Called once all four buttons are in, so that the arrangement covers every one of
             // them.
             p->ArrangeButtons();
             p->show();
             return Holder{[p](const TImageList* l) { p->SetImages(l); }, [p] { return p->Images(); }, p};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 200);
        const Holder h = c.make(window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        auto images = redImages();
        h.Give(images.get());
        // Without this check a holder that never took the list would pass the null check further
        // down.
        ASSERT_EQ(h.Held(), images.get());
        // Painting once with the list alive makes the holder really use it, so anything it keeps
        // from that paint is in place when the list goes.
        paintNow(h.Painted);
        // Destroys the list without a word to the holder: no SetImages(nullptr) is called, so the
        // holder has to learn of it by itself.
        images.reset();
        EXPECT_EQ(h.Held(), nullptr);
        paintNow(h.Painted);
    }
}

// The drop-downs hand their list to the controls of their pop-up: those forget it too while it is open.
TEST(ImageListsGone, AnOpenPopupsListForgetsTheDropDownsImages)
{
    {
        SCOPED_TRACE("multi-column drop-down");
        KindWindow<TAdvMultiColumnDropDown> w;
        TDropDownColumn& col = w.edit->Columns().Add();
        col.SetHeader("Name");
        col.SetWidth(120);
        col.SetColumnType(ctImage);
        w.edit->BeginUpdate();
        for (int i = 0; i < 3; ++i) {
            TDropDownItem& it = w.edit->Items().Add();
            it.Text().Add(QStringLiteral("Item %1").arg(i));
            it.SetImageIndex(i % 2);
        }
        w.edit->EndUpdate();
        auto images = redImages();
        // Set before the pop-up opens. The check after F4 then shows that the list has reached the
        // grid inside it.
        w.edit->SetImages(images.get());
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        ASSERT_EQ(w.edit->ColGrid()->Images(), images.get());
        // The pop-up is still open here, so both the edit and the grid hold the list at this
        // moment and each has to let go of it.
        images.reset();
        EXPECT_EQ(w.edit->Images(), nullptr);
        EXPECT_EQ(w.edit->ColGrid()->Images(), nullptr);
        paintNow(w.edit->ColGrid());
        // Closes the pop-up before the window around the edit is destroyed at the end of the
        // block.
        typeKey(Qt::Key_Escape);
    }
    {
        SCOPED_TRACE("detail drop-down");
        KindWindow<TAdvDetailDropDown> w;
        for (int i = 0; i < 3; ++i) {
            TDetailItem& it = w.edit->Items().Add();
            it.SetCaption(QStringLiteral("Item %1").arg(i));
            it.SetImageIndex(i % 2);
        }
        auto images = redImages();
        w.edit->SetImages(images.get());
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        // The selector in the pop-up has to hold the list first, or its null check after the reset
        // would prove nothing.
        ASSERT_EQ(w.edit->ItemSelector()->Images(), images.get());
        images.reset();
        EXPECT_EQ(w.edit->ItemSelector()->Images(), nullptr);
        // The selector's inner panel does the painting, as in the stand-alone selector case above,
        // so the panel is what gets painted without the list.
        paintNow(w.edit->ItemSelector()->ItemSelectorPanel());
        typeKey(Qt::Key_Escape);
    }
}

}  // namespace
