// Each drop-down kind driven as a user drives it, with real events only: opened by a click on its button
// and used and closed by the mouse, then opened, used and closed by keys. The value reaches the edit, and
// the control's change event (and the kind's own event) comes once for the one change made.
#include "KindTestSupport.h"
#include "controls/dropdown/AdvCalculatorDropdown.h"
#include "controls/dropdown/AdvDetailDropDown.h"
#include "controls/dropdown/AdvImagePickerDropDown.h"
#include "controls/dropdown/AdvMemoDropDown.h"
#include "controls/dropdown/AdvTimePickerDropDown.h"
#include "controls/dropdown/AdvTrackBarDropDown.h"
#include "controls/foundation/AdvUtil_parse.h"

#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleOptionSlider>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// A window with one kind and counters for its change event and its own value event.
template <class Kind>
struct Counted : KindWindow<Kind> {
    int changes = 0;
    int own = 0;
    Counted() { this->edit->OnChange = [this](TObject*) { ++changes; }; }
    void openByButton()
    {
        clickOn(this->edit->Button()->Button());
        ASSERT_TRUE(this->open());
    }
    void openByKeys()
    {
        typeKey(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(this->open());
    }
    // A click on the window beside the edit, outside the pop-up.
    void clickOutside()
    {
        clickIn(&this->window, QPoint(290, 110));
        EXPECT_FALSE(this->open());
    }
};

struct DotAndColon {
    LocaleSettingsOverride o{[] {
        LocaleSettings l = currentLocaleSettings();
        l.decimalSeparator = u'.';
        l.thousandSeparator = u',';
        l.timeSeparator = u':';
        return l;
    }()};
};

TEST(KindEvents, TrackBar)
{
    {
        Counted<TAdvTrackBarDropDown> w;
        w.edit->OnTrackChange = [&](TObject*) { ++w.own; };
        w.openByButton();
        TTrackBar* bar = w.edit->TrackBar();
        QStyleOptionSlider o;
        o.initFrom(bar);
        o.orientation = bar->orientation();
        o.minimum = bar->minimum();
        o.maximum = bar->maximum();
        o.sliderPosition = bar->value();
        const QPoint handle = bar->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, bar).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, handle);  // the handle dragged a fifth of the way
        QTest::mouseMove(bar, handle + QPoint((bar->width() - handle.x()) / 5, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, handle + QPoint((bar->width() - handle.x()) / 5, 0));
        EXPECT_EQ(s(w.edit->text()), "2");
        w.clickOutside();
        EXPECT_EQ(w.edit->Position(), 2);
        EXPECT_EQ(s(w.edit->text()), "2");
        EXPECT_EQ(w.changes, 1);
        EXPECT_EQ(w.own, 1);
    }
    {
        Counted<TAdvTrackBarDropDown> w;
        w.edit->OnTrackChange = [&](TObject*) { ++w.own; };
        w.openByKeys();
        typeKey(Qt::Key_Down);  // the keys of the open pop-up reach the edit: Down steps on
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->Position(), 1);
        EXPECT_EQ(s(w.edit->text()), "1");
        EXPECT_EQ(w.changes, 1);
        EXPECT_EQ(w.own, 1);
    }
}

TEST(KindEvents, Memo)
{
    {
        Counted<TAdvMemoDropDown> w;
        w.edit->SetMemoText({"ab"});
        w.changes = 0;
        w.openByButton();
        TMemo* memo = w.edit->Memo();
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(memo->viewport()->width() - 10, 8));  // after the text
        typeText("c");
        w.clickOutside();
        EXPECT_EQ(w.edit->MemoText(), QStringList({"abc"}));
        EXPECT_EQ(s(w.edit->text()), "abc\r\n") << "the whole text, every line ended by CR LF";
        EXPECT_EQ(w.changes, 1);
    }
    {
        Counted<TAdvMemoDropDown> w;
        w.edit->SetMemoText({"ab"});
        w.changes = 0;
        w.openByKeys();
        typeKey(Qt::Key_End, Qt::ControlModifier);
        typeText("d");
        typeKey(Qt::Key_F4);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->MemoText(), QStringList({"abd"}));
        EXPECT_EQ(s(w.edit->text()), "abd\r\n");
        EXPECT_EQ(w.changes, 1);
    }
}

void addDetail(TAdvDetailDropDown& d)
{
    for (const char* c : {"Apple", "Apricot", "Cherry"}) d.Items().Add().SetCaption(c);
}

TEST(KindEvents, DetailList)
{
    {
        Counted<TAdvDetailDropDown> w;
        addDetail(*w.edit);
        w.edit->OnSelect = [&](TObject*) { ++w.own; };
        w.openByButton();
        clickItem(w.edit, 2);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->ItemIndex(), 2);
        EXPECT_EQ(s(w.edit->text()), "Cherry");
        EXPECT_EQ(w.changes, 1);
        EXPECT_EQ(w.own, 1);
    }
    {
        Counted<TAdvDetailDropDown> w;
        addDetail(*w.edit);
        w.edit->OnSelect = [&](TObject*) { ++w.own; };
        w.openByKeys();
        typeKey(Qt::Key_Down);  // from no selection to the first item
        EXPECT_TRUE(w.open());
        EXPECT_EQ(s(w.edit->text()), "Apple");
        EXPECT_EQ(w.changes, 1);
        EXPECT_EQ(w.own, 1);
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->ItemIndex(), 0);
        EXPECT_EQ(s(w.edit->text()), "Apple");
        // Enter on a text that names an item runs the change step once more (the kind's key step does so to
        // take the item); the value is not announced again.
        EXPECT_EQ(w.changes, 2);
        EXPECT_EQ(w.own, 1);
    }
}

// The colour at the middle of the edit's text area, where the selected image is shown.
QRgb shownColour(TAdvImagePickerDropDown* p)
{
    const TRect r = p->GetEditRect();
    return p->grab().toImage().pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

TEST(KindEvents, ImagePicker)
{
    {
        Counted<TAdvImagePickerDropDown> w;
        w.edit->SetImages(colourImages());
        w.edit->AddImagesFromImageList();
        w.edit->SetColumns(2);
        w.edit->OnSelect = [&](TObject*) { ++w.own; };
        w.openByButton();
        clickItem(w.edit, 2);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->ItemIndex(), 2);
        EXPECT_EQ(shownColour(w.edit), qRgb(0, 0, 255));
        EXPECT_EQ(w.changes, 1);
        EXPECT_EQ(w.own, 1);
    }
    {
        Counted<TAdvImagePickerDropDown> w;
        w.edit->SetImages(colourImages());
        w.edit->AddImagesFromImageList();
        w.edit->SetColumns(2);
        w.edit->OnSelect = [&](TObject*) { ++w.own; };
        w.openByKeys();
        typeKey(Qt::Key_Right);
        typeKey(Qt::Key_Down);  // a row of two down
        EXPECT_EQ(w.edit->ItemIndex(), 2);
        EXPECT_EQ(w.changes, 2);
        w.changes = 0;
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(w.edit->ItemIndex(), 2);
        EXPECT_EQ(shownColour(w.edit), qRgb(0, 0, 255));
        EXPECT_EQ(w.changes, 0) << "closing changes nothing";
    }
}

TEST(KindEvents, Calculator)
{
    DotAndColon locale;
    {
        Counted<TAdvCalculatorDropdown> w;
        w.openByButton();
        clickIn(w.edit->ButtonPanel(), padKey(w.edit->ButtonPanel(), 7));
        EXPECT_EQ(s(w.edit->Text()), "7.00");
        w.clickOutside();
        EXPECT_EQ(s(w.edit->Text()), "7.00");
        EXPECT_DOUBLE_EQ(w.edit->Value(), 7);
        EXPECT_EQ(w.changes, 1);
    }
    {
        Counted<TAdvCalculatorDropdown> w;
        w.openByKeys();
        typeText("5");
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
        EXPECT_EQ(s(w.edit->Text()), "5.00");
        // Every focus gain selects the whole value, and a key typed over the whole value swallows the edit's
        // change notification (FBlockChange).
        EXPECT_EQ(w.changes, 0);
    }
}

TDateTime at(int h, int m) { return platform::EncodeTime(h, m, 0, 0); }

TEST(KindEvents, TimePicker)
{
    DotAndColon locale;
    auto settle = [](TAdvTimePickerDropDown* t) {
        for (int i = 0; i < 400 && t->Watch() && t->Watch()->Animating(); ++i) QTest::qWait(5);
    };
    {
        Counted<TAdvTimePickerDropDown> w;
        w.edit->SetTime(at(9, 30));
        w.changes = 0;
        w.openByButton();
        TAdvWatch* clock = w.edit->Watch();
        const TWatchGeometry g = clock->Geometry();
        clickIn(clock, QPoint(g.CX + int(g.R / 2), g.CY));  // 3 o'clock
        settle(w.edit);
        EXPECT_EQ(s(w.edit->text()), "03:30:00");
        w.clickOutside();
        EXPECT_DOUBLE_EQ(w.edit->Time(), at(3, 30));
        EXPECT_EQ(s(w.edit->text()), "03:30:00");
        EXPECT_EQ(w.changes, 1);
    }
    {
        Counted<TAdvTimePickerDropDown> w;
        w.edit->SetTime(at(9, 30));
        w.changes = 0;
        w.openByKeys();
        typeKey(Qt::Key_PageUp);
        settle(w.edit);
        typeKey(Qt::Key_Return);
        EXPECT_FALSE(w.open());
        EXPECT_DOUBLE_EQ(w.edit->Time(), at(10, 30));
        EXPECT_EQ(s(w.edit->text()), "10:30:00");
        EXPECT_EQ(w.changes, 1);
    }
}

}  // namespace
