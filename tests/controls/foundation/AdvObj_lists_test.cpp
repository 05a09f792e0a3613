// Grid support lists: integer lists and their comma text, the sort index list and its text form, cell
// control lists, file pictures and line files.
#include "controls/foundation/AdvObj_lists.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

namespace {

// Checks the grid's support classes through their public behaviour: contents, change events, text
// forms, error types and messages, and painted pixels. Integer and sort index lists are copied
// into plain vectors here so that whole contents can be compared at once, and a log attached to a
// list's change event shows which operations notify. Parsing rules are kept as tables of input and
// expected result. The picture tests write real files into a temporary directory and draw them
// onto a small bitmap, whose pixels tell what was decoded and where it went.
std::vector<int> values(const TIntList& l)
{
    std::vector<int> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
    return v;
}

// Records every change notification of a list.
struct ChangeLog {
    struct Entry {
        TObject* sender;
        int col, row;
    };
    std::vector<Entry> entries;
    // The handler captures this log by address, so the log must stay in place and alive for as
    // long as the list can still report changes.
    void bind(TIntList& l)
    {
        l.OnChange = [this](TObject* s, int c, int r) { entries.push_back({s, c, r}); };
    }
};

// ---- TIntList ----

TEST(TIntListTest, ChangesReportTheBoundCellExceptInsertAndClear)
{
    // The two constructor arguments are the column and row that come back in each event.
    TIntList l(4, 7);
    ChangeLog log;
    log.bind(l);

    // Add returns the index of the new item.
    EXPECT_EQ(l.Add(10), 0);
    EXPECT_EQ(l.Add(20), 1);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].sender, &l);
    EXPECT_EQ(log.entries[0].col, 4);
    EXPECT_EQ(log.entries[0].row, 7);

    l.Insert(0, 5);  // no event
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(values(l), (std::vector<int>{5, 10, 20}));

    l.SetItems(1, 11);  // writing fires
    EXPECT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(l.Items(1), 11);

    // Deleting does notify, which takes the log from three entries to four.
    l.Delete(0);
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(values(l), (std::vector<int>{11, 20}));

    l.Clear();  // no event
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(l.Count(), 0);
}

TEST(TIntListTest, DeleteValueRemovesOnlyTheFirstOccurrence)
{
    TIntList l(0, 0);
    for (int v : {3, 1, 3, 2}) l.Add(v);
    // Bound after the list is filled, so the log starts empty and counts the deletions alone.
    ChangeLog log;
    log.bind(l);

    l.DeleteValue(3);
    EXPECT_EQ(values(l), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(log.entries.size(), 1u);

    l.DeleteValue(99);  // absent: nothing, no event
    EXPECT_EQ(values(l), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(log.entries.size(), 1u);

    EXPECT_TRUE(l.HasValue(3));
    EXPECT_FALSE(l.HasValue(99));
    // With the leading 3 gone the list is 1, 3, 2, so the value 2 has moved from index 3 to index
    // 2.
    EXPECT_EQ(l.IndexOf(2), 2);
}

TEST(TIntListTest, IndexesOutsideTheListRaiseListError)
{
    // With two items, reading, writing and deleting accept indexes 0 and 1, while inserting also
    // accepts 2.
    TIntList l(0, 0);
    l.Add(1);
    l.Add(2);
    EXPECT_THROW(l.Items(-1), platform::EListError);
    EXPECT_THROW(l.Items(2), platform::EListError);
    EXPECT_THROW(l.SetItems(2, 0), platform::EListError);
    EXPECT_THROW(l.Delete(5), platform::EListError);
    EXPECT_THROW(l.Insert(3, 0), platform::EListError);
    EXPECT_THROW(l.Insert(-1, 0), platform::EListError);
    // Caught by hand because the message is part of the contract: it carries the offending index.
    try {
        l.Delete(5);
        FAIL();
    } catch (const platform::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    l.Insert(2, 3);  // the end is a valid insert position
    EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3}));
}

TEST(TIntListTest, StrValueReadsDecimalsJoinedByCommas)
{
    TIntList l(0, 0);
    // An empty list gives empty text, and the separator stands between items, never after the last
    // one.
    EXPECT_EQ(l.StrValue(), QString());
    for (int v : {1, 2, 3}) l.Add(v);
    EXPECT_EQ(l.StrValue(), QStringLiteral("1,2,3"));
    l.Add(-7);
    EXPECT_EQ(l.StrValue(), QStringLiteral("1,2,3,-7"));
}

TEST(TIntListTest, StrValueWriteReplacesTheContentsThroughAdd)
{
    TIntList l(2, 9);
    for (int v : {1, 2, 3}) l.Add(v);
    ChangeLog log;
    log.bind(l);
    // The three old items vanish silently, so the two events come from adding 4 and 5.
    l.SetStrValue(QStringLiteral("4,5"));
    EXPECT_EQ(values(l), (std::vector<int>{4, 5}));
    ASSERT_EQ(log.entries.size(), 2u);  // one per added item, none for the clearing
    EXPECT_EQ(log.entries[1].col, 2);
    EXPECT_EQ(log.entries[1].row, 9);

    // Round trip of the read form.
    TIntList m(0, 0);
    m.SetStrValue(l.StrValue());
    EXPECT_EQ(values(m), values(l));
}

TEST(TIntListTest, StrValueWriteReadsCommaText)
{
    // Blanks, tabs and line breaks separate items just as commas do, and text holding nothing but
    // blanks yields an empty list.
    struct Case {
        const char* text;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"4 5", {4, 5}},
        {" 4 , 5 ", {4, 5}},
        {"4,\t5\n6", {4, 5, 6}},
        {"\"7\",8", {7, 8}},
        {"\" 9\"", {9}},  // quotes group, the conversion skips the leading blank
        {"4, ", {4}},     // a comma followed by blanks adds nothing
        {"-3,+2", {-3, 2}},
        {"$10", {16}},  // hexadecimal as the class library converts it
    };
    for (const Case& c : cases) {
        TIntList l(0, 0);
        // The stray 99 proves that writing replaces the old contents, even when the new text is
        // empty.
        l.Add(99);
        l.SetStrValue(QString::fromLatin1(c.text));
        EXPECT_EQ(values(l), c.expected) << c.text;
    }
}

TEST(TIntListTest, StrValueWriteStopsAtTheFirstNonInteger)
{
    // Items are converted and added one at a time, so those before the bad one stay in the list:
    // "1,x,3" leaves 1 behind and never reaches 3. A caller that catches the error therefore finds
    // a partly filled list.
    struct Case {
        const char* text;
        std::vector<int> addedBefore;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"1,x,3", {1}, "'x' is not a valid integer value"},
        {"1,,3", {1}, "'' is not a valid integer value"},  // an empty item between two commas
        {"1,2,", {1, 2}, "'' is not a valid integer value"},  // and after a trailing comma
        {"99999999999", {}, "'99999999999' is not a valid integer value"},
        {"1.5", {}, "'1.5' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        TIntList l(0, 0);
        try {
            l.SetStrValue(QString::fromLatin1(c.text));
            // Reached when no error was raised. This records a failure without leaving the test,
            // so the contents are still compared and the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const platform::EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
        EXPECT_EQ(values(l), c.addedBefore) << c.text;
    }
}

// ---- TSortIndexList ----

TEST(TSortIndexListTest, EntriesKeepColumnAndDirectionApart)
{
    TSortIndexList l;
    l.AddIndex(2, true);
    l.AddIndex(5, false);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.SortColumns(0), 2);
    EXPECT_TRUE(l.SortDirections(0));
    EXPECT_EQ(l.SortColumns(1), 5);
    EXPECT_FALSE(l.SortDirections(1));
    // Column 5 with the top bit set is 0x80000005. As an int that is negative, hence the cast
    // before comparing.
    EXPECT_EQ(static_cast<unsigned>(l[1]), 0x80000005u);  // bit 31 marks descending

    // Column and direction share one integer, so writing either part has to leave the other part's
    // bits alone.
    l.SetSortColumns(1, 7);  // keeps the direction
    EXPECT_EQ(l.SortColumns(1), 7);
    EXPECT_FALSE(l.SortDirections(1));
    l.SetSortDirections(1, true);
    EXPECT_EQ(l.SortColumns(1), 7);
    EXPECT_TRUE(l.SortDirections(1));
    l.SetSortDirections(0, false);
    EXPECT_EQ(l.SortColumns(0), 2);
    EXPECT_FALSE(l.SortDirections(0));
}

TEST(TSortIndexListTest, FindIndexIgnoresTheDirection)
{
    TSortIndexList l;
    l.AddIndex(4, false);
    l.AddIndex(1, true);
    l.AddIndex(4, true);
    // Entries 0 and 2 both hold column 4 and differ in direction. The first one wins although it
    // is descending and its stored value is not plain 4.
    EXPECT_EQ(l.FindIndex(4), 0);
    EXPECT_EQ(l.FindIndex(1), 1);
    EXPECT_EQ(l.FindIndex(9), -1);
    // Descending entries are negative when read as raw integers, yet looking for a negative column
    // finds none of them.
    EXPECT_EQ(l.FindIndex(-1), -1);
}

TEST(TSortIndexListTest, ToggleFlipsOnlyTheFirstEntryOfTheColumn)
{
    TSortIndexList l;
    // Two identical entries make it visible which one is flipped: the first changes, the second
    // stays ascending.
    l.AddIndex(3, true);
    l.AddIndex(3, true);
    l.ToggleIndex(3);
    EXPECT_FALSE(l.SortDirections(0));
    EXPECT_TRUE(l.SortDirections(1));
    l.ToggleIndex(3);
    EXPECT_TRUE(l.SortDirections(0));
    l.ToggleIndex(8);  // absent: nothing
    EXPECT_EQ(l.Count(), 2);
    EXPECT_TRUE(l.SortDirections(0));
    EXPECT_TRUE(l.SortDirections(1));
}

TEST(TSortIndexListTest, NegativeColumnsCannotBeStored)
{
    // The sign bit carries the direction, so a negative column would be mistaken for it. Both
    // writers refuse one and leave the list as it was.
    TSortIndexList l;
    EXPECT_THROW(l.AddIndex(-1, true), platform::EListError);
    EXPECT_EQ(l.Count(), 0);
    l.AddIndex(1, false);
    EXPECT_THROW(l.SetSortColumns(0, -5), platform::EListError);
    EXPECT_EQ(l.SortColumns(0), 1);
    // The list has a single entry, so this is an ordinary index error, raised as the same type.
    EXPECT_THROW(l.SortColumns(1), platform::EListError);
}

TEST(TSortIndexListTest, SaveToStringWritesDirectionLetterAndLow16Bits)
{
    TSortIndexList l;
    EXPECT_EQ(l.SaveToString(), QString());
    l.AddIndex(2, true);
    l.AddIndex(5, false);
    EXPECT_EQ(l.SaveToString(), QStringLiteral("u2;d5"));
    // The text keeps just the low 16 bits, and 70000 - 65536 = 4464. Columns from 65536 upwards
    // therefore do not survive a round trip through the text.
    l.AddIndex(70000, false);  // 70000 = 0x11170
    EXPECT_EQ(l.SaveToString(), QStringLiteral("u2;d5;d4464"));
}

TEST(TSortIndexListTest, LoadFromStringReadsPiecesAndSkipsShortOnes)
{
    // A piece is a direction letter followed by the column number. Pieces of fewer than two
    // characters are skipped, letters other than a lower-case "u" mean descending, and a number
    // that is malformed or negative becomes column 0.
    struct Entry {
        int col;
        bool asc;
    };
    struct Case {
        const char* text;
        std::vector<Entry> expected;
    };
    const std::vector<Case> cases = {
        {"u3;x7;;d", {{3, true}, {7, false}}},
        {"", {}},
        {"u", {}},
        {";;;", {}},
        {"u2;d5", {{2, true}, {5, false}}},
        {"d10;", {{10, false}}},
        {"U4", {{4, false}}},         // only a lower-case "u" means ascending
        {"uab;d2", {{0, true}, {2, false}}},  // a malformed number is not reported
        {"u-3", {{0, true}}},         // nor a negative one
        {"u 12", {{12, true}}},
    };
    for (const Case& c : cases) {
        TSortIndexList l;
        l.AddIndex(42, true);  // loading replaces what was there
        l.LoadFromString(QString::fromLatin1(c.text));
        // Must stop the test on a mismatch, because the loop below uses the list's indexes on the
        // expected entries.
        ASSERT_EQ(l.Count(), static_cast<int>(c.expected.size())) << c.text;
        for (int i = 0; i < l.Count(); ++i) {
            EXPECT_EQ(l.SortColumns(i), c.expected[i].col) << c.text << " entry " << i;
            EXPECT_EQ(l.SortDirections(i), c.expected[i].asc) << c.text << " entry " << i;
        }
    }
}

TEST(TSortIndexListTest, TextFormRoundTrips)
{
    TSortIndexList a;
    a.AddIndex(0, true);
    a.AddIndex(12, false);
    a.AddIndex(3, true);
    TSortIndexList b;
    b.LoadFromString(a.SaveToString());
    // Comparing the raw integers covers column and direction in one go.
    EXPECT_EQ(values(b), values(a));
}

// ---- TControlList ----

TEST(TControlListTest, ItemsFindTheirCellAndDoNotOwnTheControl)
{
    TControlList list;
    // Both widgets live on the stack and are destroyed before the list, so a list that freed its
    // controls would delete memory that is not on the heap.
    QWidget a, b;
    list.AddControl(1, 2, &a);
    list.AddControl(3, 4, &b);
    // The same control may sit in several items, and a cell may have several items.
    list.AddControl(1, 2, &b);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ControlIndex(1, 2), 0);  // the first item of the cell
    EXPECT_EQ(list.ControlIndex(3, 4), 1);
    // Column and row are not interchangeable: 1, 2 exists, but 2, 1 does not.
    EXPECT_EQ(list.ControlIndex(2, 1), -1);
    EXPECT_EQ(list.Control(1), &b);
    EXPECT_EQ(list.Items(1)->X(), 3);
    EXPECT_EQ(list.Items(1)->Y(), 4);

    list.RemoveControl(0);
    EXPECT_EQ(list.Count(), 2);
    // Removing item 0 moves the others down, so the second item for cell 1, 2 goes from index 2 to
    // index 1 and is now the one found.
    EXPECT_EQ(list.ControlIndex(1, 2), 1);
    a.setObjectName(QStringLiteral("still alive"));  // the control itself was not freed
    EXPECT_THROW(list.RemoveControl(2), platform::EListError);
    EXPECT_THROW(list.Items(-1), platform::EListError);
}

TEST(TControlListTest, AControlDestroyedFirstLeavesAnEmptyItem)
{
    TControlList list;
    auto w = std::make_unique<QWidget>();
    list.AddControl(0, 0, w.get());
    // The item stays in the list after its widget is gone and reads as null, so the handle search
    // must cope with such items.
    w.reset();
    EXPECT_EQ(list.Control(0), nullptr);
    EXPECT_FALSE(list.HasHandle(12345));
}

TEST(TControlListTest, HasHandleMatchesNativeWindowsOnly)
{
    TControlList list;
    QWidget native;
    // Asking for winId makes Qt create the native window, which gives this widget a handle to be
    // found by.
    const WId id = native.winId();
    ASSERT_NE(id, WId(0));
    QWidget plain;
    list.AddControl(0, 0, &plain);
    EXPECT_FALSE(list.HasHandle(id));
    // internalWinId reads the handle without creating one. Had the search called winId instead, it
    // would have turned the plain widget into a native window.
    EXPECT_EQ(plain.internalWinId(), WId(0));  // the test created no native window
    list.AddControl(1, 0, &native);
    EXPECT_TRUE(list.HasHandle(id));
    // The plain widget's handle is zero, so zero has to be refused outright or it would match that
    // widget.
    EXPECT_FALSE(list.HasHandle(0));
}

// ---- TFilePicture ----

class TFilePictureTest : public ::testing::Test {
protected:
    // The suffix of the name selects the file format, and an existing file of that name is
    // overwritten. The check inside is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString writeImage(const QString& name, int w, int h, QColor c)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // Each test gets its own fixture and so its own directory, which is removed with its contents
    // when the test ends.
    QTemporaryDir dir;
};

TEST_F(TFilePictureTest, FilenameTakesTheSizeFromTheFile)
{
    TFilePicture p;
    EXPECT_EQ(p.Width(), 0);
    p.SetFilename(writeImage(QStringLiteral("a.png"), 7, 5, Qt::red));
    EXPECT_EQ(p.Width(), 7);
    EXPECT_EQ(p.Height(), 5);
    p.SetFilename(writeImage(QStringLiteral("b.bmp"), 3, 9, Qt::blue));
    EXPECT_EQ(p.Width(), 3);
    EXPECT_EQ(p.Height(), 9);
    // An empty name is a file that cannot be loaded too.
    EXPECT_THROW(p.SetFilename(QString()), platform::EInvalidGraphic);
    // The name is replaced although the load failed, while the size is still the 3 by 9 of the
    // file before.
    EXPECT_EQ(p.Filename(), QString());
    EXPECT_EQ(p.Width(), 3);
    EXPECT_EQ(p.Height(), 9);
}

TEST_F(TFilePictureTest, UnloadableFileRaisesAndKeepsTheName)
{
    const QString good = writeImage(QStringLiteral("a.png"), 7, 5, Qt::red);
    const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
    testsupport::WriteAll(garbage, QByteArray("not a picture at all"));
    const QString missing = dir.filePath(QStringLiteral("missing.png"));

    for (const QString& bad : {garbage, missing}) {
        TFilePicture p;
        // Loading a good file first gives the picture a size of 7 by 5, so that the size kept
        // after the failure can be told from zero.
        p.SetFilename(good);
        EXPECT_THROW(p.SetFilename(bad), platform::EInvalidGraphic) << bad.toStdString();
        EXPECT_EQ(p.Filename(), bad);
        // The raise comes before the size is taken: it stays the previous file's.
        EXPECT_EQ(p.Width(), 7);
        EXPECT_EQ(p.Height(), 5);
    }
}

TEST_F(TFilePictureTest, DrawPictureStretchesIntoTheRectangle)
{
    TFilePicture p;
    p.SetFilename(writeImage(QStringLiteral("red.png"), 2, 2, Qt::red));
    TBitmap canvas;
    canvas.SetSize(10, 10);  // white
    // Right and bottom are exclusive: columns 2 to 7 and rows 3 to 6 are painted, so 7, 6 is red
    // while 8, 6 and 5, 7 stay white.
    p.DrawPicture(canvas.Canvas(), Rect(2, 3, 8, 7));
    struct Px {
        int x, y;
        TColor c;
    };
    for (const Px& px : {Px{2, 3, clRed}, Px{7, 6, clRed}, Px{5, 5, clRed}, Px{1, 3, clWhite},
                         Px{8, 6, clWhite}, Px{5, 7, clWhite}, Px{5, 2, clWhite}})
        EXPECT_EQ(canvas.Pixel(px.x, px.y), px.c) << px.x << "," << px.y;
}

TEST_F(TFilePictureTest, SeeThroughPixelsStayUnpainted)
{
    // Two pixels stretched over ten columns take five each: opaque blue covers 0 to 4, the
    // transparent one 5 to 9. The samples at 2 and 8 keep away from the seam.
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixelColor(0, 0, QColor(0, 0, 255));
    img.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const QString path = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(img.save(path));
    TFilePicture p;
    p.SetFilename(path);
    TBitmap canvas;
    canvas.SetSize(10, 10);
    p.DrawPicture(canvas.Canvas(), Rect(0, 0, 10, 10));
    EXPECT_EQ(canvas.Pixel(2, 5), clBlue);
    EXPECT_EQ(canvas.Pixel(8, 5), clWhite);
}

// A half-transparent pixel is blended over what lies below, never keyed to one colour.
TEST_F(TFilePictureTest, HalfTransparentPixelsBlendOverTheCanvas)
{
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixelColor(0, 0, QColor(255, 0, 0, 128));
    img.setPixelColor(1, 0, QColor(255, 0, 255, 255));
    const QString path = dir.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(img.save(path));
    TFilePicture p;
    p.SetFilename(path);
    TBitmap canvas;
    canvas.SetSize(10, 10);  // white
    p.DrawPicture(canvas.Canvas(), Rect(0, 0, 10, 10));
    const TColor half = canvas.Pixel(2, 5);
    EXPECT_EQ(half & 0xFF, 0xFFu);  // red stays full
    // Red at alpha 128 lets 127/255 of the white below through, which gives about 127 for green
    // and blue. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(int((half >> 8) & 0xFF), 127, 2);
    EXPECT_NEAR(int((half >> 16) & 0xFF), 127, 2);
    EXPECT_EQ(canvas.Pixel(8, 5), 0xFF00FFu);  // an opaque magenta pixel is drawn as it is
}

TEST_F(TFilePictureTest, DrawingNeverFailsForEmptyOrVanishedFiles)
{
    const QString path = writeImage(QStringLiteral("gone.png"), 4, 4, Qt::red);
    TFilePicture p;
    p.SetFilename(path);
    // Removed after the name was accepted, so the paint meets a missing file. It leaves the canvas
    // untouched and raises nothing, unlike setting the name.
    ASSERT_TRUE(QFile::remove(path));

    TBitmap canvas;
    canvas.SetSize(6, 6);
    EXPECT_NO_THROW(p.DrawPicture(canvas.Canvas(), Rect(0, 0, 6, 6)));
    TFilePicture empty;
    EXPECT_NO_THROW(empty.DrawPicture(canvas.Canvas(), Rect(0, 0, 6, 6)));
    EXPECT_EQ(canvas.Pixel(3, 3), clWhite);
}

// Paints show the file as it is now, but an unchanged file is not decoded again: garbage written over it
// with the same size and time still paints the picture decoded before; a new file paints the new picture.
TEST_F(TFilePictureTest, PaintsDecodeTheFileOnlyWhenItChanged)
{
    const QString path = writeImage(QStringLiteral("p.bmp"), 2, 2, Qt::red);
    TFilePicture p;
    p.SetFilename(path);
    TBitmap canvas;
    canvas.SetSize(4, 4);
    p.DrawPicture(canvas.Canvas(), Rect(0, 0, 4, 4));
    ASSERT_EQ(canvas.Pixel(1, 1), clRed);

    // Taken before the file is overwritten, because both values have to be reproduced afterwards
    // for the file to look unchanged.
    const QDateTime when = QFileInfo(path).lastModified();
    const qint64 size = QFileInfo(path).size();
    testsupport::WriteAll(path, QByteArray(size, 'z'));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Writing the garbage changed the modification time, so the old one is put back. The file
        // must be open for this, and the block closes it before the next paint.
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Wipes the first picture, so the red found afterwards can only come from the second paint.
    canvas.Canvas().Brush().SetColor(clWhite);
    canvas.Canvas().FillRect(Rect(0, 0, 4, 4));
    p.DrawPicture(canvas.Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(canvas.Pixel(1, 1), clRed);

    writeImage(QStringLiteral("p.bmp"), 2, 2, Qt::blue);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The blue picture has the same dimensions as the red one, so the time is moved five
        // seconds on to make the change certain to show, however coarse the file system's clock
        // is.
        ASSERT_TRUE(f.setFileTime(when.addSecs(5), QFileDevice::FileModificationTime));
    }
    p.DrawPicture(canvas.Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(canvas.Pixel(1, 1), clBlue);
}

// A pipe in place of the picture file is an unloadable file, never a hang.
TEST_F(TFilePictureTest, APipeIsAnUnloadableFile)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does so here. That is why both calls run under a guard against blocking.
    testsupport::MakeFifo(fifo);
    TFilePicture p;
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { EXPECT_THROW(p.SetFilename(fifo), platform::EInvalidGraphic); }));
    TBitmap canvas;
    canvas.SetSize(4, 4);
    // The failed call leaves the pipe's name in place, so painting has to avoid the same wait on
    // its own.
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { p.DrawPicture(canvas.Canvas(), Rect(0, 0, 4, 4)); }));
    EXPECT_EQ(canvas.Pixel(1, 1), clWhite);
}

TEST_F(TFilePictureTest, AssignCopiesNameAndSizeWithoutLoading)
{
    const QString path = writeImage(QStringLiteral("x.png"), 6, 4, Qt::green);
    TFilePicture src;
    src.SetFilename(path);
    ASSERT_TRUE(QFile::remove(path));  // a load would fail now
    TFilePicture dst;
    EXPECT_NO_THROW(dst.Assign(src));
    EXPECT_EQ(dst.Filename(), path);
    // The size must have come from the source object, since the file it was measured from no
    // longer exists.
    EXPECT_EQ(dst.Width(), 6);
    EXPECT_EQ(dst.Height(), 4);
}

// ---- TFileStringList ----

TEST(TFileStringListTest, WriteCollectsPendingTextUntilWriteLn)
{
    TFileStringList f;
    f.Write(QStringLiteral("a"));
    // Pending text is not a line yet, so the count stays at zero until WriteLn joins "a" and "b"
    // into one.
    EXPECT_EQ(f.Count(), 0);
    f.WriteLn(QStringLiteral("b"));
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f[0], QStringLiteral("ab"));
    f.WriteLn(QStringLiteral("c"));  // the pending text was emptied
    EXPECT_EQ(f[1], QStringLiteral("c"));
    // With nothing pending, an empty text still adds a line of its own.
    f.WriteLn(QString());
    EXPECT_EQ(f.Count(), 3);
    EXPECT_EQ(f[2], QString());

    f.Write(QStringLiteral("dropped"));
    f.Reset();
    f.WriteLn(QStringLiteral("d"));
    EXPECT_EQ(f[3], QStringLiteral("d"));
}

TEST(TFileStringListTest, ReadLnWalksTheLinesUntilEof)
{
    TFileStringList f;
    // With no lines the reading position is already at the end.
    EXPECT_TRUE(f.Eof());
    f.Add(QStringLiteral("one"));
    f.Add(QStringLiteral("two"));
    // Puts the reading position back to the first line.
    f.Reset();
    QString s;
    EXPECT_FALSE(f.Eof());
    f.ReadLn(s);
    EXPECT_EQ(s, QStringLiteral("one"));
    f.ReadLn(s);
    EXPECT_EQ(s, QStringLiteral("two"));
    EXPECT_TRUE(f.Eof());
    EXPECT_THROW(f.ReadLn(s), platform::EListError);
    // Reading past the end raises before the target is written, so the caller's string keeps the
    // last line read.
    EXPECT_EQ(s, QStringLiteral("two"));

    f.Reset();
    f.ReadLn(s);
    EXPECT_EQ(s, QStringLiteral("one"));
}

}  // namespace
