// The detail and image picker drop-downs: selection by index, keys, type-ahead and clicks, completion of
// typed captions, items from an image list or a folder, and both rendered open.
#include "KindTestSupport.h"
#include "controls/dropdown/AdvDetailDropDown.h"
#include "controls/dropdown/AdvImagePickerDropDown.h"
#include "platform/ImageList.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

void addDetail(TAdvDetailDropDown& d, const QStringList& captions)
{
    for (const QString& c : captions) {
        TDetailItem& i = d.Items().Add();
        i.SetCaption(c);
        i.SetNotes("notes of <b>" + c + "</b>");
    }
}

TEST(DetailDropDown, ItemIndexWritesTheCaptionAndFiresOnSelect)
{
    TAdvDetailDropDown d;
    addDetail(d, {"Apple", "Apricot", "Cherry"});
    EXPECT_EQ(d.Items().IndexOf("Apricot"), 1);
    EXPECT_EQ(d.Items().IndexOf("apricot"), -1);
    int selects = 0;
    d.OnSelect = [&](TObject*) { ++selects; };
    d.SetItemIndex(2);
    EXPECT_EQ(s(d.Text()), "Cherry");
    EXPECT_EQ(selects, 1);
    d.SetItemIndex(3);  // the item count: ignored
    EXPECT_EQ(d.ItemIndex(), 2);
    d.SetItemIndex(-1);
    EXPECT_EQ(s(d.Text()), "");
    EXPECT_EQ(selects, 1);
}

TEST(DetailDropDown, TypingCompletesTheFirstCaptionThatStartsWithIt)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeText("ap");
    EXPECT_EQ(s(w.edit->text()), "apple");
    EXPECT_EQ(s(w.edit->selectedText()), "ple");
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(selects, 0);
    typeText("r");
    EXPECT_EQ(s(w.edit->text()), "apricot");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    typeKey(Qt::Key_Backspace);  // removes the completed tail, no new completion
    EXPECT_EQ(s(w.edit->text()), "apr");
    w.edit->SetItemIndex(-1);
    typeText("x");
    EXPECT_EQ(s(w.edit->text()), "x");
}

TEST(DetailDropDown, KeysMoveThroughTheListOpenOrClosed)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple", "Apricot", "Cherry", "Date"});
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(s(w.edit->text()), "Apricot");
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);  // moves in the list, keeps the pop-up open
    EXPECT_TRUE(w.open());
    EXPECT_EQ(s(w.edit->text()), "Cherry");
    w.render("detail_luna");
    typeKey(Qt::Key_Escape);  // cancelled: the item from the opening
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 1);
}

TEST(DetailDropDown, AClickOnARowSelectsItAndCloses)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
    int changes = 0;
    w.edit->OnChange = [&](TObject*) { ++changes; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvCustomItemSelector* list = w.edit->ItemSelector();
    TRect r;
    list->ItemSelectorPanel()->GetItemRect(2, r);
    clickIn(list->ItemSelectorPanel(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->text()), "Cherry");
    EXPECT_GE(changes, 1);
}

TEST(DetailDropDown, TypeAheadInTheOpenListSearchesWithinHalfASecond)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Banana", "Apple", "Apricot", "Cherry"});
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_A);
    typeKey(Qt::Key_P);
    typeKey(Qt::Key_R);
    EXPECT_EQ(s(w.edit->CurSearch()), "APR");
    EXPECT_EQ(w.edit->ItemSelector()->ItemIndex(), 2);
    w.edit->KeyTimer().Fire();  // half a second later the search starts again
    typeKey(Qt::Key_C);
    EXPECT_EQ(w.edit->ItemSelector()->ItemIndex(), 3);
    EXPECT_TRUE(w.open());
}

// ---- Image picker ----

TImageList* fourColours()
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

TEST(ImagePickerDropDown, ItemsFromTheImageListAndSelectionByImageIndex)
{
    TAdvImagePickerDropDown p;
    p.AddImagesFromImageList();  // without a list: nothing
    EXPECT_EQ(p.Items().Count(), 0);
    p.SetImages(fourColours());
    p.AddImagesFromImageList();
    p.AddImagesFromImageList();
    EXPECT_EQ(p.Items().Count(), 16);
    int selects = 0, changes = 0;
    p.OnSelect = [&](TObject*) { ++selects; };
    p.OnChange = [&](TObject*) { ++changes; };
    p.SetImageIndex(3);
    EXPECT_EQ(p.ItemIndex(), 3);
    EXPECT_EQ(p.ImageIndex(), 3);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(changes, 1);
    p.SetImageIndex(99);
    EXPECT_EQ(p.ItemIndex(), -1);
    EXPECT_EQ(p.ImageIndex(), -1);
    p.SetItemIndex(16);  // not below the count: ignored
    EXPECT_EQ(p.ItemIndex(), -1);
}

TEST(ImagePickerDropDown, UpAndDownMoveByARowOfTheGrid)
{
    KindWindow<TAdvImagePickerDropDown> w;
    w.edit->SetImages(fourColours());
    w.edit->AddImagesFromImageList();
    w.edit->SetColumns(4);
    w.edit->SetItemIndex(1);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->ItemIndex(), 5);
    typeKey(Qt::Key_Down);  // 9 is past the end
    EXPECT_EQ(w.edit->ItemIndex(), 5);
    EXPECT_TRUE(w.open());
    w.render("imagepicker_luna");
    TAdvCustomItemSelector* list = w.edit->ItemSelector();
    TRect r;
    list->ItemSelectorPanel()->GetItemRect(2, r);
    clickIn(list->ItemSelectorPanel(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
}

TEST(ImagePickerDropDown, FolderPicturesLoadWhatTheyCan)
{
    QTemporaryDir dir;
    QImage img(10, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    img.save(dir.path() + "/green.png");
    testsupport::WriteAll(dir.path() + "/broken.png", "\x89PNG\r\n\x1a\n broken");
    testsupport::WriteAll(dir.path() + "/readme.txt", "text");
    TAdvImagePickerDropDown p;
    p.AddImagesFromFolder(dir.path() + "/*", true);
    ASSERT_EQ(p.Items().Count(), 3);
    int loaded = 0;
    for (int i = 0; i < 3; ++i) {
        const TImageItem* item = p.Items().GetItem(i);
        if (!item->Image().Empty()) {
            ++loaded;
            EXPECT_EQ(s(item->Caption()), "green.png");
            EXPECT_EQ(item->Image().Width(), 10);
        } else {
            EXPECT_TRUE(item->Caption().isEmpty());
        }
    }
    EXPECT_EQ(loaded, 1);
}

TEST(PickerLooks, DetailAndImagePickerOpenInTwoStyles)
{
    for (TQeltStyle style : {tsOffice2007Luna, tsOffice2010Black}) {
        const QString suffix = style == tsOffice2007Luna ? "luna" : "black";
        {
            KindWindow<TAdvDetailDropDown> w;
            w.edit->SetComponentStyle(style);
            addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
            w.edit->SetItemHeight(36);
            w.edit->SetItemIndex(1);
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
            w.render("look_detail_" + suffix);
        }
        {
            KindWindow<TAdvImagePickerDropDown> w;
            w.edit->SetComponentStyle(style);
            w.edit->SetImages(fourColours());
            w.edit->AddImagesFromImageList();
            w.edit->SetColumns(4);
            w.edit->SetItemIndex(2);
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
            w.render("look_imagepicker_" + suffix);
        }
    }
}

}  // namespace
