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

// The open list keeps its copies of the items while they stay as they were, and follows every change of
// them, announced or not.

QString describe(const QString& Caption, int ImageIndex, const TBitmap& Image, const QString& Hint)
{
    return QStringLiteral("%1|%2|%3x%4|%5").arg(Caption).arg(ImageIndex).arg(Image.Width()).arg(Image.Height()).arg(Hint);
}

QStringList shownItems(const TAdvCustomItemSelector& list)
{
    QStringList l;
    for (int i = 0; i < list.Items().Count(); ++i) {
        const TSelectorItem& it = list.Items()[i];
        l << describe(it.Caption(), it.ImageIndex(), it.Image(), it.Hint());
    }
    return l;
}

QStringList pickerItems(const TImageItems& items)
{
    QStringList l;
    for (int i = 0; i < items.Count(); ++i) {
        const TImageItem* it = items.GetItem(i);
        l << describe(it->Caption(), it->ImageIndex(), it->Image(), it->Hint());
    }
    return l;
}

void fillImages(TImageList& list, int size)
{
    list.SetSize(size, size);
    for (TColor c : {clRed, clLime, clBlue, clYellow}) {
        TBitmap b;
        b.SetSize(size, size);
        b.Canvas().Brush().SetColor(c);
        b.Canvas().FillRect(Rect(0, 0, size, size));
        list.Add(b);
    }
}

// A picker with four items of its image list, captioned and hinted, opened once and closed again; fills
// counts the list's fillings from then on.
struct FilledPicker {
    TImageList images{16, 16}, other{16, 16};
    KindWindow<TAdvImagePickerDropDown> w;
    int fills = 0;
    FilledPicker()
    {
        fillImages(images, 16);
        fillImages(other, 40);
        w.edit->SetImages(&images);
        w.edit->AddImagesFromImageList();
        for (int i = 0; i < w.edit->Items().Count(); ++i) {
            w.edit->Items().GetItem(i)->SetCaption(QStringLiteral("image %1").arg(i));
            w.edit->Items().GetItem(i)->SetHint(QStringLiteral("hint %1").arg(i));
        }
        reopen();
        typeKey(Qt::Key_Escape);
        TSelectorItems& shown = w.edit->ItemSelector()->Items();
        shown.OnChange = [this, was = shown.OnChange](TObject* Sender) {
            ++fills;
            was(Sender);
        };
    }
    TAdvImagePickerDropDown& p() { return *w.edit; }
    void reopen()
    {
        if (w.open()) typeKey(Qt::Key_Escape);
        typeKey(Qt::Key_F4);
    }
    // The panel of a list filled afresh from the same items.
    QSize freshPanel()
    {
        TAdvImagePickerDropDown fresh;
        fresh.SetImages(p().Images());
        fresh.SetItems(p().Items());
        fresh.SetColumns(p().Columns());
        fresh.BeforeDropDown();
        TSize s;
        fresh.ItemSelector()->GetPanelSize(s);
        return QSize(s.cx, s.cy);
    }
};

TEST(ImagePickerDropDown, AnUnchangedOpeningKeepsTheListsItems)
{
    FilledPicker f;
    const QStringList first = shownItems(*f.p().ItemSelector());
    EXPECT_EQ(first, pickerItems(f.p().Items()));
    const TImageItem* read = f.p().Items().GetItem(2);
    EXPECT_EQ(read->Image().Width(), 0);  // read, not written
    f.p().SetItemIndex(2);
    f.p().SetColumns(2);
    f.reopen();
    f.reopen();
    ASSERT_TRUE(f.w.open());
    EXPECT_EQ(f.fills, 0);
    EXPECT_EQ(shownItems(*f.p().ItemSelector()), first);
    EXPECT_EQ(f.p().ItemSelector()->ItemIndex(), 2);
    EXPECT_EQ(f.p().ItemSelector()->Columns(), 2);
    TRect r;
    f.p().ItemSelector()->ItemSelectorPanel()->GetItemRect(3, r);
    clickIn(f.p().ItemSelector()->ItemSelectorPanel(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_FALSE(f.w.open());
    EXPECT_EQ(f.p().ItemIndex(), 3);
}

TEST(ImagePickerDropDown, TheOpenListFollowsEveryChangeOfTheItems)
{
    const std::vector<std::pair<const char*, std::function<void(FilledPicker&)>>> changes = {
        {"caption", [](FilledPicker& f) { f.p().Items().GetItem(1)->SetCaption("a much longer caption"); }},
        {"caption set silently", [](FilledPicker& f) { f.p().Items().GetItem(1)->SetCaptionSilently("quiet"); }},
        {"image index", [](FilledPicker& f) { f.p().Items().GetItem(0)->SetImageIndex(3); }},
        {"picture",
         [](FilledPicker& f) {
             TBitmap b;
             b.SetSize(30, 24);
             f.p().Items().GetItem(2)->SetImage(b);
         }},
        {"picture written in place", [](FilledPicker& f) { f.p().Items().GetItem(2)->Image().SetSize(28, 26); }},
        {"hint", [](FilledPicker& f) { f.p().Items().GetItem(3)->SetHint("new hint"); }},
        {"added item", [](FilledPicker& f) { f.p().Items().Add().SetCaption("added"); }},
        {"inserted item", [](FilledPicker& f) { f.p().Items().Insert(0).SetImageIndex(2); }},
        {"deleted item", [](FilledPicker& f) { f.p().Items().Delete(0); }},
        {"cleared", [](FilledPicker& f) { f.p().Items().Clear(); }},
        {"items copied in",
         [](FilledPicker& f) {
             TImageItems o;
             o.Add().SetCaption("only");
             f.p().SetItems(o);
         }},
        {"item set from another",
         [](FilledPicker& f) {
             TImageItem o;
             o.SetCaption("image 0");
             o.SetImageIndex(0);
             o.SetHint("other hint");
             f.p().Items().SetItem(0, o);
         }},
        {"size of the image list", [](FilledPicker& f) { fillImages(f.images, 48); }},
        {"another image list", [](FilledPicker& f) { f.p().SetImages(&f.other); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        FilledPicker f;
        const QSize before = f.freshPanel();
        const QStringList itemsBefore = pickerItems(f.p().Items());
        change(f);
        f.reopen();
        ASSERT_TRUE(f.w.open());
        EXPECT_EQ(shownItems(*f.p().ItemSelector()), pickerItems(f.p().Items()));
        TSize panel;
        f.p().ItemSelector()->GetPanelSize(panel);
        EXPECT_EQ(QSize(panel.cx, panel.cy), f.freshPanel());
        // Each case changes what a list filled afresh shows.
        EXPECT_TRUE(pickerItems(f.p().Items()) != itemsBefore || f.freshPanel() != before);
    }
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
