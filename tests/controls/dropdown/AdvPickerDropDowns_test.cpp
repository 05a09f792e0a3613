// The detail and image picker drop-downs: selection by index, keys, type-ahead and clicks, completion of
// typed captions, items from an image list or a folder, and both rendered open.
#include "KindTestSupport.h"
#include "controls/dropdown/AdvColorPickerDropDown.h"
#include "controls/dropdown/AdvDetailDropDown.h"
#include "controls/dropdown/AdvImagePickerDropDown.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>
#include <unistd.h>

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

// Caption and notes fonts start as copies of the control's whole font: family, size and styles.
TEST(DetailDropDown, CaptionAndNotesFontsAreCopiesOfTheControlsFont)
{
    QWidget parent;
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(17);
    f.setBold(true);
    parent.setFont(f);
    TAdvDetailDropDown d(&parent);
    for (const TFont* t : {&d.CaptionFont(), &d.NotesFont()}) {
        EXPECT_EQ(s(t->Name()), "DejaVu Serif");
        EXPECT_EQ(t->Height(), -17);
        EXPECT_TRUE(t->Style().Contains(fsBold));
    }
}

// Only typed text is completed: a text the program writes (or a selection writes) stays as it is, also when
// an earlier caption starts with it.
TEST(DetailDropDown, TextsThatTheProgramWritesAreNotCompleted)
{
    TAdvDetailDropDown d;
    addDetail(d, {"Apple pie", "Apple", "Cherry"});
    d.SetItemIndex(1);
    EXPECT_EQ(d.ItemIndex(), 1);
    EXPECT_EQ(s(d.Text()), "Apple");
    d.SetText(QStringLiteral("Ch"));
    EXPECT_EQ(s(d.Text()), "Ch");
    EXPECT_EQ(d.ItemIndex(), 1);
    // Enter on a text equal to a caption takes that item.
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple pie", "Apple", "Cherry"});
    w.edit->SetText(QStringLiteral("Apple"));
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_Return);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
    EXPECT_EQ(w.edit->ItemIndex(), 1);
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
    clickItem(w.edit, 2);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->text()), "Cherry");
    EXPECT_GE(changes, 1);
}

// A descendant's pop-up step is reached, once, and the list is still the pop-up's content.
TEST(DetailDropDown, ADescendantsPopupStepIsReached)
{
    KindWindow<CountsPopupMade<TAdvDetailDropDown>> w;
    EXPECT_EQ(w.edit->made, 1);
    addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->made, 1);
    ASSERT_NE(w.edit->ItemSelector(), nullptr);
    EXPECT_EQ(w.edit->ItemSelector()->parentWidget(), w.popup());
    clickItem(w.edit, 1);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(s(w.edit->text()), "Apricot");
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

// Type-ahead reads the list's captions as they are at each key: a caption changed since the last search
// (the item count unchanged) is found, and the old caption is not.
template <class Kind>
void checkTypeAheadSeesChangedCaptions(const std::function<void(Kind&)>& fill)
{
    KindWindow<Kind> w;
    fill(*w.edit);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Escape);
    ASSERT_FALSE(w.open());
    w.edit->SetEditorEnabled(false);
    typeKey(Qt::Key_B);
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    w.edit->KeyTimer().Fire();
    TSelectorItems& list = w.edit->ItemSelector()->Items();
    list[0].SetCaption("Zebra");
    typeKey(Qt::Key_Z);
    EXPECT_EQ(w.edit->ItemSelector()->ItemIndex(), 0);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    w.edit->KeyTimer().Fire();
    list[2].SetCaption("Banana split");
    list[1].SetCaption("Kiwi");
    typeKey(Qt::Key_B);
    EXPECT_EQ(w.edit->ItemIndex(), 2) << "the old caption is not found";
    EXPECT_FALSE(w.open());
}

TEST(DetailDropDown, TypeAheadSeesEveryChangeOfTheListsCaptions)
{
    checkTypeAheadSeesChangedCaptions<TAdvDetailDropDown>(
        [](TAdvDetailDropDown& d) { addDetail(d, {"Apple", "Banana", "Cherry"}); });
}

TEST(ImagePickerDropDown, TypeAheadSeesEveryChangeOfTheListsCaptions)
{
    checkTypeAheadSeesChangedCaptions<TAdvImagePickerDropDown>([](TAdvImagePickerDropDown& p) {
        for (const char* c : {"Apple", "Banana", "Cherry"}) p.Items().Add().SetCaption(c);
    });
}

// ---- Image picker ----

TEST(ImagePickerDropDown, ItemsFromTheImageListAndSelectionByImageIndex)
{
    TAdvImagePickerDropDown p;
    p.AddImagesFromImageList();  // without a list: nothing
    EXPECT_EQ(p.Items().Count(), 0);
    p.SetImages(colourImages());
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

// The selected image is painted after the value and once more over the finished edit: a handler of its own
// is called twice for every paint, with the edit's text rectangle.
TEST(ImagePickerDropDown, EveryPaintDrawsTheSelectedImageAfterTheValueAndOverTheFinishedEdit)
{
    KindWindow<TAdvImagePickerDropDown> w;
    w.edit->SetImages(colourImages());
    w.edit->AddImagesFromImageList();
    w.edit->SetItemIndex(2);
    std::vector<TRect> drawn;
    w.edit->OnDrawSelectedImage = [&](TObject*, TCanvas&, const TRect& R) { drawn.push_back(R); };
    QApplication::processEvents();
    drawn.clear();
    (void)w.edit->grab();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], w.edit->GetEditRect());
    EXPECT_EQ(drawn[1], w.edit->GetEditRect());
}

// Any index below the count is stored as given, a negative one meaning no item; every change is announced.
TEST(ImagePickerDropDown, ANegativeItemIndexIsKeptAsGivenAndAnnounced)
{
    TAdvImagePickerDropDown p;
    p.SetImages(colourImages());
    p.AddImagesFromImageList();
    std::vector<std::string> events;
    p.OnChange = [&](TObject*) { events.push_back("change"); };
    p.OnSelect = [&](TObject*) { events.push_back("select"); };
    p.SetItemIndex(2);
    events.clear();
    p.SetItemIndex(-5);
    EXPECT_EQ(p.ItemIndex(), -5);
    EXPECT_EQ(p.ImageIndex(), -1) << "no item";
    EXPECT_EQ(events, std::vector<std::string>({"change", "select"}));
    events.clear();
    p.SetItemIndex(-1);  // another value: stored and announced
    EXPECT_EQ(p.ItemIndex(), -1);
    EXPECT_EQ(events, std::vector<std::string>({"change", "select"}));
    events.clear();
    p.SetItemIndex(-1);  // the same value: nothing
    EXPECT_TRUE(events.empty());
    p.SetItemIndex(-7);
    p.SelectNext();  // from no item to the first
    EXPECT_EQ(p.ItemIndex(), 0);
}

TEST(ImagePickerDropDown, UpAndDownMoveByARowOfTheGrid)
{
    KindWindow<TAdvImagePickerDropDown> w;
    w.edit->SetImages(colourImages());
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
    clickItem(w.edit, 2);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 2);
}

// The list's vertical bar is known before the pop-up shows: a list taller than the pop-up widens it by the
// bar, so the last column stays in view.
TEST(ImagePickerDropDown, AListTallerThanThePopupWidensItByTheScrollBar)
{
    std::map<int, int> widths;
    std::map<int, bool> bars;
    for (const int height : {70, 2000}) {
        KindWindow<TAdvImagePickerDropDown> w;
        w.edit->SetImages(colourImages());
        for (int i = 0; i < 3; ++i) w.edit->AddImagesFromImageList();
        w.edit->SetColumns(5);
        w.edit->SetDropDownHeight(height);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        widths[height] = w.popup()->width();
        bars[height] = w.edit->ItemSelector()->verticalScrollBar()->isVisible();
        typeKey(Qt::Key_Escape);
    }
    EXPECT_TRUE(bars[70]);
    EXPECT_FALSE(bars[2000]);
    EXPECT_EQ(widths[70] - widths[2000], QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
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
    ASSERT_EQ(p.Items().Count(), 5) << "three files, \".\" and \"..\"";
    int loaded = 0;
    for (int i = 0; i < 5; ++i) {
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
    p.AddImagesFromFolder(dir.path(), true);  // the folder itself: one more item without a picture
    ASSERT_EQ(p.Items().Count(), 6);
    EXPECT_TRUE(p.Items().GetItem(5)->Image().Empty());
    EXPECT_TRUE(p.Items().GetItem(5)->Caption().isEmpty());
}

// A wheel notch over the open list moves only the hot frame; Enter takes the hot item and closes. Enter with
// no hot item announces the selection again without changing it.
TEST(ImagePickerDropDown, TheWheelMovesTheHotFrameAndEnterTakesIt)
{
    KindWindow<TAdvImagePickerDropDown> w;
    w.edit->SetImages(colourImages());
    w.edit->AddImagesFromImageList();
    w.edit->SetColumns(4);
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    auto notch = [&] {
        const QPoint p = w.popup()->rect().center();
        QWheelEvent e(p, w.popup()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.popup(), &e);
        QApplication::processEvents();
    };
    notch();
    notch();
    EXPECT_EQ(w.edit->ItemSelector()->ItemHot(), 1);
    EXPECT_EQ(w.edit->ItemIndex(), -1);
    EXPECT_TRUE(w.open());
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(selects, 1);

    KindWindow<TAdvImagePickerDropDown> v;
    v.edit->SetImages(colourImages());
    v.edit->AddImagesFromImageList();
    v.edit->SetItemIndex(3);
    selects = 0;
    v.edit->OnSelect = [&](TObject*) { ++selects; };
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(v.open());
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(v.open());
    EXPECT_EQ(v.edit->ItemIndex(), 3);
    EXPECT_EQ(selects, 1);
}

// ---- Type-ahead and completion on tables of typed prefixes ----

struct TypeAhead {
    const char* keys;  // typed in one burst into the open list
    int item;          // the item then selected, -1 none
};

class DetailTypeAhead : public ::testing::TestWithParam<TypeAhead> {};

// The captions as plain text, trimmed of characters up to U+0020 and upper-cased, are searched in list order; the found item becomes
// the value, also far down a long list, where it is: the list does not scroll to it.
TEST_P(DetailTypeAhead, SelectsTheFirstCaptionStartingWithTheKeys)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Banana", "Apple", "  apricot", "<b>Cherry</b>", "Apple pie"});
    for (int i = 0; i < 200; ++i) w.edit->Items().Add().SetCaption(QString::asprintf("Item %03d", i));
    w.edit->Items().Add().SetCaption("Zone");
    w.edit->Items().Add().SetCaption(QString(QChar(0x01)) + QStringLiteral("\tRose"));
    w.edit->Items().Add().SetCaption(QString(QChar(0x00A0)) + QStringLiteral("Tulip"));
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvCustomItemSelector* list = w.edit->ItemSelector();
    const int top = list->verticalScrollBar()->value();
    const QString keys = GetParam().keys;
    for (QChar c : keys) typeKey(Qt::Key(c.unicode()));
    EXPECT_TRUE(w.open());
    EXPECT_EQ(s(w.edit->CurSearch()), s(keys));
    EXPECT_EQ(list->ItemIndex(), GetParam().item);
    EXPECT_EQ(w.edit->ItemIndex(), GetParam().item);
    EXPECT_EQ(list->verticalScrollBar()->value(), top);
}

INSTANTIATE_TEST_SUITE_P(Table, DetailTypeAhead, ::testing::Values(
    TypeAhead{"A", 1},          // list order, not alphabetical order
    TypeAhead{"AP", 1}, TypeAhead{"APR", 2},  // leading blanks and case do not count
    TypeAhead{"C", 3},          // the caption's plain text
    TypeAhead{"APPLE P", 4}, TypeAhead{"I", 5}, TypeAhead{"ITEM 1", 105},
    TypeAhead{"Z", 205},        // far down a long list
    TypeAhead{"R", 206},        // control characters before a caption do not count
    TypeAhead{"T", -1},         // a no-break space does
    TypeAhead{"Q", -1},         // nothing starts so: nothing is selected
    TypeAhead{"BX", 0}));       // the selection of the longest prefix found stays

struct Completion {
    const char* typed;
    bool matchCase;
    const char* text;      // the edit's text afterwards
    const char* selected;  // the completed part, selected
    int item;
};

class DetailTypedCompletion : public ::testing::TestWithParam<Completion> {};

TEST_P(DetailTypedCompletion, CompletesTheTypedTextWithoutAnnouncingASelection)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple", "Apricot", "banana", "Banjo", "Cherry"});
    w.edit->SetMatchCase(GetParam().matchCase);
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    typeText(GetParam().typed);
    EXPECT_EQ(s(w.edit->text()), GetParam().text);
    EXPECT_EQ(s(w.edit->selectedText()), GetParam().selected);
    EXPECT_EQ(w.edit->ItemIndex(), GetParam().item);
    EXPECT_EQ(selects, 0);
    EXPECT_FALSE(w.open());
}

INSTANTIATE_TEST_SUITE_P(Table, DetailTypedCompletion, ::testing::Values(
    Completion{"ap", false, "apple", "ple", 0},          // the typed case is kept
    Completion{"apr", false, "apricot", "icot", 1},
    Completion{"APRI", false, "APRIcot", "cot", 1},
    Completion{"ban", false, "banana", "ana", 2},
    Completion{"Ban", true, "Banjo", "jo", 3},            // with case, banana does not match
    Completion{"cherry", false, "cherry", "", 4},
    Completion{"bx", false, "bx", "", 2},                 // no caption starts so: the text as typed; the
                                                          // item "b" completed to stays the value
    Completion{"q", false, "q", "", -1}));

// A folder of the program's own size bounds with pictures, a file that is no picture, a cut one, one whose
// header claims 30,000 x 30,000 pixels, one of 40 MB, a dangling link, a pipe nobody writes to and one
// without read rights: the pictures load, every other entry stays an item without a picture or caption,
// and nothing is reported, raised or blocked.
TEST(ImagePickerDropDown, AFolderOfBadFilesLoadsWhatItCanAndSaysNothing)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    QImage green(10, 8, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(d + "green.png"));
    ASSERT_TRUE(green.scaled(12, 6).save(d + "photo.jpg", "JPG"));
    testsupport::WriteAll(d + "notes.txt", "not a picture");
    testsupport::WriteAll(d + "cut.png", testsupport::ReadAll(d + "green.png").left(30));
    QByteArray bmp(54, '\0');  // a BMP header without its pixels
    auto put32 = [&](int at, quint32 v) { for (int i = 0; i < 4; ++i) bmp[at + i] = char((v >> (8 * i)) & 0xFF); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 30000);
    put32(22, 30000);
    bmp[26] = 1;
    bmp[28] = 24;
    testsupport::WriteAll(d + "huge.bmp", bmp);
    {
        QFile big(d + "big.png");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(testsupport::ReadAll(d + "green.png"));
        ASSERT_TRUE(big.resize(40LL * 1024 * 1024));
    }
    ASSERT_TRUE(QFile::link(d + "missing.png", d + "dangling.png"));
    testsupport::MakeFifo(d + "pipe.png");
    ASSERT_TRUE(green.save(d + "locked.png"));
    QFile::setPermissions(d + "locked.png", {});
    const bool root = ::geteuid() == 0;  // reads it all the same

    testsupport::StrictScript script;
    TAdvImagePickerDropDown p;
    ASSERT_TRUE(testsupport::ReturnsWithoutBlocking({d + "pipe.png"}, [&] {
        EXPECT_NO_THROW(p.AddImagesFromFolder(d + "*", true));
    }));
    std::map<std::string, const TImageItem*> byCaption;
    int bare = 0;
    for (int i = 0; i < p.Items().Count(); ++i) {
        const TImageItem* item = p.Items().GetItem(i);
        if (item->Image().Empty()) {
            EXPECT_TRUE(item->Caption().isEmpty()) << s(item->Caption());
            ++bare;
        } else {
            byCaption[s(item->Caption())] = item;
        }
    }
    EXPECT_EQ(p.Items().Count(), 11);  // with "." and ".."
    ASSERT_EQ(byCaption.count("green.png"), 1u);
    EXPECT_EQ(byCaption["green.png"]->Image().Width(), 10);
    ASSERT_EQ(byCaption.count("photo.jpg"), 1u);
    EXPECT_EQ(byCaption["photo.jpg"]->Image().Height(), 6);
    EXPECT_EQ(byCaption.count("locked.png"), root ? 1u : 0u);
    EXPECT_EQ(bare, root ? 8 : 9);
    QFile::setPermissions(d + "locked.png", QFile::ReadOwner | QFile::WriteOwner);
}

// The open list is filled from the items at every opening, so it follows every change of them, announced or
// not.

QString describe(const QString& Caption, int ImageIndex, const TBitmap& Image)
{
    return QStringLiteral("%1|%2|%3x%4").arg(Caption).arg(ImageIndex).arg(Image.Width()).arg(Image.Height());
}

QStringList shownItems(const TAdvCustomItemSelector& list)
{
    QStringList l;
    for (int i = 0; i < list.Items().Count(); ++i) {
        const TSelectorItem& it = list.Items()[i];
        l << describe(it.Caption(), it.ImageIndex(), it.Image());
    }
    return l;
}

QStringList pickerItems(const TImageItems& items)
{
    QStringList l;
    for (int i = 0; i < items.Count(); ++i) {
        const TImageItem* it = items.GetItem(i);
        l << describe(it->Caption(), it->ImageIndex(), it->Image());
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

// A picker with four items of its image list, captioned, opened once and closed again; fills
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
        for (int i = 0; i < w.edit->Items().Count(); ++i)
            w.edit->Items().GetItem(i)->SetCaption(QStringLiteral("image %1").arg(i));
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

TEST(ImagePickerDropDown, EveryOpeningFillsTheListFromTheItems)
{
    FilledPicker f;
    const QStringList first = shownItems(*f.p().ItemSelector());
    EXPECT_EQ(first, pickerItems(f.p().Items()));
    // A picture held by reference and changed after an opening: nothing tells the items of it.
    TBitmap& kept = f.p().Items().GetItem(2)->Image();
    f.p().SetItemIndex(2);
    f.p().SetColumns(2);
    f.reopen();
    kept.SetSize(33, 21);
    f.reopen();
    ASSERT_TRUE(f.w.open());
    EXPECT_GE(f.fills, 2);
    EXPECT_EQ(shownItems(*f.p().ItemSelector()), pickerItems(f.p().Items()));
    EXPECT_EQ(f.p().ItemSelector()->Items()[2].Image().Width(), 33);
    EXPECT_EQ(f.p().ItemSelector()->ItemIndex(), 2);
    EXPECT_EQ(f.p().ItemSelector()->Columns(), 2);
    // The pop-up opens at the size it closed at (one column wide): an item of the first column is clicked.
    TRect r;
    f.p().ItemSelector()->ItemSelectorPanel()->GetItemRect(0, r);
    clickIn(f.p().ItemSelector()->ItemSelectorPanel(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_FALSE(f.w.open());
    EXPECT_EQ(f.p().ItemIndex(), 0);
}

// A descendant's pop-up step is reached, once, and the list is still the pop-up's content.
TEST(ImagePickerDropDown, ADescendantsPopupStepIsReached)
{
    KindWindow<CountsPopupMade<TAdvImagePickerDropDown>> w;
    EXPECT_EQ(w.edit->made, 1);
    w.edit->SetImages(colourImages());
    w.edit->AddImagesFromImageList();
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.edit->made, 1);
    EXPECT_EQ(w.edit->ItemSelector()->Items().Count(), 8);
    EXPECT_EQ(w.edit->ItemSelector()->parentWidget(), w.popup());
}

// Enter announces the selection also when the key-down step hid the control (a program that ends an edit on
// the key).
TEST(PickerKeys, EnterAnnouncesTheSelectionAlsoWhenTheKeyDownStepHidesTheControl)
{
    struct Case {
        const char* kind;
        Qt::Key key;
        int index, selects;
    };
    const Case cases[] = {
        {"image", Qt::Key_Return, 0, 1},
        {"image", Qt::Key_Enter, 0, 1},
        {"colour", Qt::Key_Return, 0, 1},
        {"colour", Qt::Key_Enter, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " key " + std::to_string(c.key));
        std::unique_ptr<FilledPicker> image;
        std::unique_ptr<KindWindow<TAdvColorPickerDropDown>> colour;
        TAdvPickerDropDown* picker = nullptr;
        TNotifyEvent* onSelect = nullptr;
        if (std::string(c.kind) == "image") {
            image = std::make_unique<FilledPicker>();
            image->p().SetItemIndex(0);
            picker = &image->p();
            onSelect = &image->p().OnSelect;
        } else {
            colour = std::make_unique<KindWindow<TAdvColorPickerDropDown>>();
            colour->edit->AddDefaultColors();
            colour->edit->SetItemIndex(0);
            picker = colour->edit;
            onSelect = &colour->edit->OnSelect;
        }
        int selects = 0;
        *onSelect = [&](TObject*) { ++selects; };
        picker->OnKeyDown = [picker](TObject*, int&, Qt::KeyboardModifiers) { picker->hide(); };
        picker->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(picker->hasFocus());
        typeKey(c.key);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(picker->ItemIndex(), c.index);
        EXPECT_EQ(selects, c.selects);
    }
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
             o.SetCaption("another image");
             o.SetImageIndex(0);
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

// The detail list keeps its copies between openings, yet follows changes its items do not announce.
TEST(DetailDropDown, TheOpenListFollowsChangesTheItemsDoNotAnnounce)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Escape);
    ASSERT_FALSE(w.open());
    w.edit->Items().GetItem(1)->SetCaptionSilently("Quiet");
    TBitmap b;
    b.SetSize(30, 24);
    w.edit->Items().GetItem(2)->SetImage(b);
    w.edit->Items().GetItem(0)->Image().SetSize(28, 26);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    const TAdvCustomItemSelector& list = *w.edit->ItemSelector();
    ASSERT_EQ(list.Items().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TDetailItem* d = w.edit->Items().GetItem(i);
        EXPECT_EQ(s(list.Items()[i].Caption()), s(d->Caption()));
        EXPECT_EQ(list.Items()[i].Image().Width(), d->Image().Width());
        EXPECT_EQ(list.Items()[i].Image().Height(), d->Image().Height());
    }
    EXPECT_EQ(s(list.Items()[1].Caption()), "Quiet");
    EXPECT_EQ(list.Items()[2].Image().Width(), 30);
    EXPECT_EQ(list.Items()[0].Image().Height(), 26);
}

// A picture drawn into an item after the list was filled shows at the next opening: the list takes fresh
// copies each time, not only when the items announce a change.
TEST(DetailDropDown, EachOpeningCopiesThePicturesAsTheyAreNow)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple"});
    TBitmap& pic = w.edit->Items().GetItem(0)->Image();
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.edit->ItemSelector()->Items()[0].Image().Empty());
    typeKey(Qt::Key_Escape);
    ASSERT_FALSE(w.open());
    pic.SetSize(16, 16);
    pic.Canvas().Brush().SetColor(clRed);
    pic.Canvas().FillRect(Rect(0, 0, 16, 16));
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    const TBitmap& shown = w.edit->ItemSelector()->Items()[0].Image();
    ASSERT_EQ(shown.Width(), 16);
    EXPECT_EQ(shown.Pixel(8, 8), clRed);
    typeKey(Qt::Key_Escape);
}

// A new detail or image picker keeps its item look's own preset: the component style the base applies while
// constructing comes before the kind has an item look. Showing the control (which reaches a descendant's
// construction steps) keeps it too; a later SetComponentStyle styles it.
TEST(PickerLooks, ANewPickerKeepsTheItemLooksOwnColours)
{
    auto preset = [](TItemAppearance& a) {
        EXPECT_EQ(a.ColorHot(), 0xD7FFFDu);
        EXPECT_EQ(a.ColorSelected(), 0xA6FFFBu);
        EXPECT_EQ(a.BorderColor(), 0x8DD7D3u);
    };
    {
        SCOPED_TRACE("detail");
        KindWindow<TAdvDetailDropDown> w;
        EXPECT_EQ(w.edit->GetComponentStyle(), tsOffice2007Luna);
        preset(w.edit->ItemAppearance());
        addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
        w.edit->SetItemHeight(36);
        w.edit->SetItemIndex(1);
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        preset(w.edit->ItemSelector()->ItemAppearance());
        // The pointer over the first row makes it hot; the second is selected.
        TCustomItemSelector* panel = w.edit->ItemSelector()->ItemSelectorPanel();
        TRect r;
        panel->GetItemRect(0, r);
        QWidget* win = panel->window();
        QTest::mouseMove(win->windowHandle(), panel->mapTo(win, QPoint(r.Left + 20, (r.Top + r.Bottom) / 2)));
        QApplication::processEvents();
        EXPECT_EQ(panel->ItemHot(), 0);
        w.render("detail_new_colours");
        typeKey(Qt::Key_Escape);
        w.edit->SetComponentStyle(tsOffice2007Luna);
        EXPECT_EQ(w.edit->ItemAppearance().ColorHot(), 0xEBFDFFu) << "styled when asked";
    }
    {
        SCOPED_TRACE("image picker");
        KindWindow<TAdvImagePickerDropDown> w;
        preset(w.edit->ItemAppearance());
        w.edit->SetImages(colourImages());
        w.edit->AddImagesFromImageList();
        typeKey(Qt::Key_F4);
        ASSERT_TRUE(w.open());
        preset(w.edit->ItemSelector()->ItemAppearance());
        typeKey(Qt::Key_Escape);
    }
    TAdvDetailDropDown hidden;
    preset(hidden.ItemAppearance());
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
            w.edit->SetImages(colourImages());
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

namespace {

// The change step sets the modified flag after every change, written by the program too, before the base's
// text writer clears it again.
class TModifiedProbe : public TAdvDetailDropDown {
public:
    using TAdvDetailDropDown::TAdvDetailDropDown;
    QList<bool> seen;
    void HandleChange() override
    {
        TAdvDetailDropDown::HandleChange();
        seen << GetModified();
    }
};

TEST(DetailDropDown, TheChangeStepSetsTheModifiedFlag)
{
    KindWindow<TModifiedProbe> w;
    addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
    w.edit->SetItemIndex(2);
    ASSERT_FALSE(w.edit->seen.isEmpty());
    EXPECT_TRUE(w.edit->seen.last()) << "set by the change step";
    EXPECT_FALSE(w.edit->GetModified()) << "cleared by the text writer after it";
}

// The list lays its rows out again at every new size: they stay as wide as the list.
TEST(DetailDropDown, ARowIsAsWideAsTheListAfterAResize)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple", "Apricot"});
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvCustomItemSelector* list = w.edit->ItemSelector();
    const auto rowWidth = [&] {
        TRect r;
        list->ItemSelectorPanel()->GetItemRect(0, r);
        return r.Width();
    };
    const int before = rowWidth();
    w.popup()->resize(w.popup()->width() + 60, w.popup()->height());
    QApplication::processEvents();
    EXPECT_EQ(rowWidth(), before + 60);
    typeKey(Qt::Key_Escape);
}

// A row is as wide as the pop-up (or the set DropDownWidth), less two border pixels and 4, less the vertical
// scroll bar only while that bar shows.
TEST(DetailDropDown, TheRowWidthIsThePopupsLessTheScrollBarWhileItShows)
{
    const int sb = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    struct Case {
        const char* name;
        int items, dropDownWidth;
        bool open;
    };
    for (const Case c : {Case{"closed, never opened, rows taller than the list", 12, 0, false},
                         Case{"closed, a set width", 12, 150, false}, Case{"open, the bar shows", 12, 0, true},
                         Case{"open, no bar", 2, 0, true}, Case{"open, a set width and the bar", 12, 170, true}}) {
        SCOPED_TRACE(c.name);
        KindWindow<TAdvDetailDropDown> w;
        QStringList caps;
        for (int i = 0; i < c.items; ++i) caps << QStringLiteral("Item %1").arg(i);
        for (const QString& cap : caps) w.edit->Items().Add().SetCaption(cap);
        w.edit->SetDropDownWidth(c.dropDownWidth);
        if (c.open) {
            typeKey(Qt::Key_F4);
            ASSERT_TRUE(w.open());
        }
        TAdvCustomItemSelector* list = w.edit->ItemSelector();
        const bool bar = list->verticalScrollBar()->isVisible();
        EXPECT_EQ(bar, c.open && c.items == 12);
        const int W = c.dropDownWidth > 0 ? c.dropDownWidth : w.popup()->width();
        TSize row{0, 0};
        list->OnItemSize(list, row);
        EXPECT_EQ(row.cx, W - (bar ? sb : 0) - 6);
        EXPECT_EQ(row.cy, 22);
        if (c.open) typeKey(Qt::Key_Escape);
    }
}

TEST(DetailDropDown, SetItemAppearanceCopiesTheLook)
{
    TAdvDetailDropDown d;
    TItemAppearance look;
    look.SetColorHot(0x123456);
    d.SetItemAppearance(look);
    EXPECT_EQ(d.ItemAppearance().ColorHot(), 0x123456u);
    look.SetColorHot(0x654321);
    EXPECT_EQ(d.ItemAppearance().ColorHot(), 0x123456u) << "a copy";
}

}  // namespace

namespace {

// A wheel notch over the open list, delivered where the window system delivers it (the widget under the
// mouse), is the drop-down's wheel step: it moves the selection and scrolls it into view; the list does not
// scroll by itself.
TEST(DetailDropDown, AWheelNotchOverTheOpenListIsTheDropDownsWheelStep)
{
    KindWindow<TAdvDetailDropDown> w;
    QStringList captions;
    for (int i = 0; i < 30; ++i) captions << QStringLiteral("Item %1").arg(i);
    addDetail(*w.edit, captions);
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    TAdvCustomItemSelector* list = w.edit->ItemSelector();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    // To the pop-up's window, as the window system delivers a notch: Qt hands it to the widget under the mouse
    // and on to its parents while they leave it.
    auto notch = [&](int delta) {
        const QPoint p = list->viewport()->mapTo(w.popup(), list->viewport()->rect().center());
        QWheelEvent e(p, w.popup()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(w.popup()->windowHandle(), &e);  // as QTest delivers its spontaneous events
        QApplication::processEvents();
    };
    notch(-120);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    notch(-120);
    notch(-120);
    EXPECT_EQ(w.edit->ItemIndex(), 2);
    EXPECT_EQ(s(w.edit->Text()), "Item 2");
    EXPECT_TRUE(w.open());
    notch(120);
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    // Far down the list, the selection is scrolled into view.
    for (int i = 0; i < 25; ++i) notch(-120);
    EXPECT_EQ(w.edit->ItemIndex(), 26);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}

// The list keys act in the window's key-down handler, before the key-down step: a descendant's key-down step
// (the grid's detail editor stores the text on Up and Down) sees the item the key moved to, open or closed.
class NotingDetail : public TAdvDetailDropDown {
public:
    using TAdvDetailDropDown::TAdvDetailDropDown;
    QStringList seen;
    void HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        if (Key == Qt::Key_Down || Key == Qt::Key_Up) seen << Text();
        TAdvDetailDropDown::HandleKeyDown(Key, Shift);
    }
};

// The completed item is taken in the key-up step itself, so that a descendant's step after the base sees it
// selected. The last key of a whole caption completes without changing the text (no change step clears the
// completion before the key-up); a key-up handler then picks the other item of that text.
class KeyUpDetail : public TAdvDetailDropDown {
public:
    using TAdvDetailDropDown::TAdvDetailDropDown;
    int afterBase = -2;
    void HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift) override
    {
        const int key = Key;
        TAdvDetailDropDown::HandleKeyUp(Key, Shift);
        if (key == Qt::Key_E) afterBase = ItemIndex();
    }
};

TEST(DetailDropDown, TheKeyUpStepTakesTheCompletedItem)
{
    KindWindow<KeyUpDetail> w;
    addDetail(*w.edit, {"Apple", "apple", "Cherry"});
    int selects = 0;
    w.edit->OnSelect = [&](TObject*) { ++selects; };
    w.edit->OnKeyUp = [&](TObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_E) w.edit->SetItemIndex(1);
    };
    for (Qt::Key k : {Qt::Key_A, Qt::Key_P, Qt::Key_P, Qt::Key_L, Qt::Key_E})
        QTest::keyClick(w.window.windowHandle(), k);
    EXPECT_EQ(w.edit->afterBase, 0);
    EXPECT_EQ(w.edit->ItemIndex(), 0);
    EXPECT_EQ(s(w.edit->Text()), "Apple");
    EXPECT_EQ(selects, 2) << "the handler's choice, then the completed item again";
}

TEST(DetailDropDown, TheListKeysActBeforeTheKeyDownStep)
{
    KindWindow<NotingDetail> w;
    addDetail(*w.edit, {"Apple", "Apricot", "Cherry"});
    w.edit->SetItemIndex(0);
    typeKey(Qt::Key_Down);
    EXPECT_EQ(w.edit->ItemIndex(), 1);
    EXPECT_EQ(w.edit->seen, QStringList{QStringLiteral("Apricot")}) << "the step sees the new item";
    typeKey(Qt::Key_Up);
    EXPECT_EQ(w.edit->seen, (QStringList{QStringLiteral("Apricot"), QStringLiteral("Apple")}));
    // Open, the arrows stay in the list: the step does not see them.
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    typeKey(Qt::Key_Down);
    EXPECT_EQ(s(w.edit->text()), "Apricot");
    EXPECT_EQ(w.edit->seen.size(), 2);
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(w.open());
}

// The open list takes the focus; closing gives it back to the edit.
TEST(DetailDropDown, TheOpenListTakesTheFocus)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple", "Apricot"});
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    EXPECT_TRUE(w.edit->ItemSelector()->hasFocus());
    typeKey(Qt::Key_Down);  // through the list to the edit
    EXPECT_EQ(s(w.edit->text()), "Apple");
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(w.open());
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->ItemIndex(), 0);
}

// Painting a row switches the item's own picture to automatic transparency.
TEST(DetailDropDown, APaintedRowMakesTheItemsPictureTransparent)
{
    KindWindow<TAdvDetailDropDown> w;
    addDetail(*w.edit, {"Apple"});
    TBitmap pic;
    pic.SetSize(8, 8);
    pic.Canvas().Brush().SetColor(clRed);
    pic.Canvas().FillRect(Rect(0, 0, 8, 8));
    pic.SetTransparentMode(tmFixed);
    w.edit->Items().GetItem(0)->SetImage(pic);
    ASSERT_FALSE(w.edit->Items().GetItem(0)->Image().Transparent());
    typeKey(Qt::Key_F4);
    ASSERT_TRUE(w.open());
    (void)w.popup()->grab();
    EXPECT_TRUE(w.edit->Items().GetItem(0)->Image().Transparent());
    EXPECT_EQ(w.edit->Items().GetItem(0)->Image().TransparentMode(), tmAuto);
    typeKey(Qt::Key_Escape);
}

}  // namespace
