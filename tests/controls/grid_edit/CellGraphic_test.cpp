// The cell graphic object: its initial values, what each setter of a kind stores, what Assign copies, the
// objects it owns or only references, and the size a picture is drawn at.
#include "controls/grid_edit/CellGraphic.h"

#include "GraphicTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// The empty slots are checked as std::monostate and not as null pointers: a variant that holds a
// typed null pointer is a different state from one that was never filled.
TEST(CellGraphic, StartsAsNoneOwningNothing)
{
    const TCellGraphic g;
    EXPECT_EQ(g.CellType(), ctNone);
    EXPECT_FALSE(g.CellCreated());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(g.CellBitmap()));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(g.CellIcon()));
    EXPECT_EQ(g.CellIndex(), 0);
    EXPECT_EQ(g.CellAngle(), 0);
    EXPECT_FALSE(g.CellBoolean());
    EXPECT_FALSE(g.CellTransparent());
    EXPECT_EQ(g.CellValue(), 0.0);
    EXPECT_EQ(g.CellErrFrom(), 0);
    EXPECT_EQ(g.CellErrLen(), 0);
    EXPECT_TRUE(g.CellText().isEmpty());
    EXPECT_FALSE(g.CellVar().isValid());
    EXPECT_EQ(g.CellCheckBoxState(), cbUnchecked);
    EXPECT_FALSE(g.OwnsCellBitmap());
    EXPECT_FALSE(g.OwnsCellIcon());
}

// --- Setters of the kinds ---------------------------------------------------------------------------------

TEST(CellGraphic, EachSetterStoresItsKindAndFields)
{
    // These objects stand outside the loop because the setters keep their addresses and the
    // lambdas capture them by reference. Each graphic is made and destroyed inside the loop, so
    // its references stay valid for its whole life.
    TBitmap bmp;
    TBitmap glyph;
    TIcon icon;
    TPicture picture;
    TFilePicture filePicture;
    TObject object;
    // One row of the table: set runs on a fresh graphic, kind is the cell type it must leave
    // behind, and check reads the fields through a const reference, so it can't alter what it
    // tests.
    struct Case {
        const char* what;
        std::function<void(TCellGraphic&)> set;
        TCellType kind;
        std::function<void(const TCellGraphic&)> check;
    };
    const Case cases[] = {
        {"SetInterfacedCell", [&](TCellGraphic& g) { g.SetInterfacedCell(&object); }, ctInterface,
         [&](const TCellGraphic& g) { EXPECT_EQ(g.CellBitmapAs<TObject>(), &object); }},
        {"SetBitmap", [&](TCellGraphic& g) { g.SetBitmap(&bmp, true, haRight, vaBottom); }, ctBitmap,
         [&](const TCellGraphic& g) {
             EXPECT_EQ(g.CellBitmapAs<TBitmap>(), &bmp);
             EXPECT_TRUE(g.CellTransparent());
             EXPECT_EQ(g.CellHAlign(), haRight);
             EXPECT_EQ(g.CellVAlign(), vaBottom);
         }},
        {"SetButton packs width low and height high",
         [&](TCellGraphic& g) {
             // The flag is raised first so that the false read afterwards is the work of SetButton
             // and not the initial value.
             g.SetCellBoolean(true);
             g.SetButton(70, 20, "Go", haCenter, vaCenter);
         },
         ctButton,
         [&](const TCellGraphic& g) {
             // Both sizes share the index: 20 << 16 is 1310720, plus 70 gives 1310790. The width
             // has only the low 16 bits, so in the next case 0x12345 is cut to 0x2345 and the
             // index becomes 0x32345, with the height still 3.
             EXPECT_EQ(g.CellIndex(), (20 << 16) | 70);
             EXPECT_FALSE(g.CellBoolean()) << "a new button is not pressed";
             EXPECT_EQ(g.CellText(), "Go");
             EXPECT_EQ(g.CellHAlign(), haCenter);
         }},
        {"SetButton keeps only 16 bits of the width",
         [&](TCellGraphic& g) { g.SetButton(0x12345, 3, "", haLeft, vaTop); }, ctButton,
         [&](const TCellGraphic& g) { EXPECT_EQ(g.CellIndex(), (3 << 16) | 0x2345); }},
        {"SetBitButton", [&](TCellGraphic& g) { g.SetBitButton(40, 18, "Ok", &glyph, haFull, vaFull); }, ctBitButton,
         [&](const TCellGraphic& g) {
             // The glyph goes into the same slot as a cell's bitmap, and the packed size into the
             // same index as a plain button's.
             EXPECT_EQ(g.CellBitmapAs<TBitmap>(), &glyph);
             EXPECT_EQ(g.CellIndex(), (18 << 16) | 40);
             EXPECT_EQ(g.CellText(), "Ok");
         }},
        {"SetPicture",
         [&](TCellGraphic& g) { g.SetPicture(&picture, true, ShrinkWithAspectRatio, 4, haCenter, vaCenter); },
         ctPicture,
         [&](const TCellGraphic& g) {
             EXPECT_EQ(g.CellBitmapAs<TPicture>(), &picture);
             // A picture has no fields of its own for its layout: the stretch mode is kept in the
             // angle and the padding in the index. Code that sets either field on a picture cell
             // therefore changes the size it is drawn at.
             EXPECT_EQ(g.CellAngle(), ShrinkWithAspectRatio);
             EXPECT_EQ(g.CellIndex(), 4);
             EXPECT_TRUE(g.CellTransparent());
         }},
        {"SetFilePicture", [&](TCellGraphic& g) { g.SetFilePicture(&filePicture, false, Shrink, 2, haLeft, vaTop); },
         ctFilePicture,
         [&](const TCellGraphic& g) {
             EXPECT_EQ(g.CellBitmapAs<TFilePicture>(), &filePicture);
             EXPECT_EQ(g.CellAngle(), Shrink);
             EXPECT_EQ(g.CellIndex(), 2);
         }},
        {"SetCheckBox plain",
         [&](TCellGraphic& g) {
             // A leftover angle of 1 is planted here, since 0 is also the initial value and would
             // otherwise prove nothing about the reset.
             g.SetCellAngle(1);
             g.SetCheckBox(true, false, true, haBeforeText, vaCenter);
         },
         ctCheckBox,
         [&](const TCellGraphic& g) {
             EXPECT_TRUE(g.CellBoolean());
             EXPECT_TRUE(g.CellTransparent());
             EXPECT_EQ(g.CellAngle(), 0);
             EXPECT_EQ(g.CellHAlign(), haBeforeText);
         }},
        {"SetCheckBox data", [&](TCellGraphic& g) { g.SetCheckBox(false, true, false, haLeft, vaTop); }, ctDataCheckBox,
         [&](const TCellGraphic& g) {
             EXPECT_FALSE(g.CellBoolean());
             EXPECT_FALSE(g.CellTransparent());
         }},
        {"SetCheckBox three states",
         [&](TCellGraphic& g) {
             // Planted for the same reason: the three-state setter must clear the two-state flag,
             // as its value lives in the separate check box state.
             g.SetCellBoolean(true);
             g.SetCheckBox(cbGrayed, true, haLeft, vaBottom);
         },
         ctTriStateCheckBox,
         [&](const TCellGraphic& g) {
             EXPECT_EQ(g.CellCheckBoxState(), cbGrayed);
             EXPECT_FALSE(g.CellBoolean());
             EXPECT_EQ(g.CellVAlign(), vaBottom);
         }},
        {"SetRadioButton", [&](TCellGraphic& g) { g.SetRadioButton(true, true, haBeforeText, vaTop); }, ctRadioButton,
         [&](const TCellGraphic& g) {
             EXPECT_TRUE(g.CellBoolean());
             EXPECT_EQ(g.CellAngle(), 0);
         }},
        {"SetIcon", [&](TCellGraphic& g) { g.SetIcon(&icon, haAfterText, vaAboveText); }, ctIcon,
         [&](const TCellGraphic& g) {
             // An icon has its own slot, apart from the one that bitmaps, pictures and lists
             // share.
             EXPECT_EQ(g.CellIconObject(), &icon);
             EXPECT_EQ(g.CellHAlign(), haAfterText);
         }},
        {"SetDataImage", [&](TCellGraphic& g) { g.SetDataImage(7, haLeft, vaTop); }, ctDataImage,
         [&](const TCellGraphic& g) { EXPECT_EQ(g.CellIndex(), 7); }},
        {"SetImageIdx", [&](TCellGraphic& g) { g.SetImageIdx(3, haRight, vaTop); }, ctImageList,
         [&](const TCellGraphic& g) { EXPECT_EQ(g.CellIndex(), 3); }},
        {"SetAngle", [&](TCellGraphic& g) { g.SetAngle(45); }, ctRotated,
         [&](const TCellGraphic& g) { EXPECT_EQ(g.CellAngle(), 45); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new graphic for each row keeps fields set by one kind from satisfying the checks of
        // the next.
        TCellGraphic g;
        c.set(g);
        EXPECT_EQ(g.CellType(), c.kind);
        c.check(g);
        EXPECT_FALSE(g.OwnsCellBitmap()) << "a setter only references";
        EXPECT_FALSE(g.CellCreated());
    }
}

// Both ends of the range are kept: a positive multiple of 360 ends at 360, while zero and negative
// multiples end at 0.
TEST(CellGraphic, AnglesAreBroughtIntoZeroTo360)
{
    // Worked through: -361 leaves -1 after one full turn, and adding 360 gives 359; 721 less two
    // turns is 1. The extremes guard against overflow, as INT_MIN can't be negated in an int: it
    // leaves -128, which becomes 232, and INT_MAX leaves 127.
    const struct {
        int given, stored;
    } cases[] = {{-90, 270}, {720, 360}, {360, 360}, {0, 0}, {-360, 0}, {-361, 359}, {721, 1},
                 {INT_MIN, 232}, {INT_MAX, 127}};
    for (const auto& c : cases) {
        TCellGraphic g;
        g.SetAngle(c.given);
        EXPECT_EQ(g.CellAngle(), c.stored) << c.given;
    }
}

TEST(CellGraphic, MultiImageOwnsItsIndexListAndReportsItsChanges)
{
    // The counters are declared before the graphic so that they outlive it, and with it the
    // callback that captures them by reference.
    int changes = 0;
    int col = -1;
    int row = -1;
    TCellGraphic g;
    g.SetMultiImage(4, 9, 0, haLeft, vaCenter, [&](TObject*, int C, int R) {
        ++changes;
        col = C;
        row = R;
    });
    EXPECT_EQ(g.CellType(), ctImages);
    EXPECT_TRUE(g.CellBoolean()) << "direction 0: side by side";
    EXPECT_TRUE(g.CellCreated());
    EXPECT_TRUE(g.OwnsCellBitmap());
    TIntList* list = g.CellBitmapAs<TIntList>();
    ASSERT_NE(list, nullptr);
    // The cell passed to SetMultiImage, column 4 and row 9, comes back with the change. A count of
    // exactly 1 also shows that creating the list reported nothing.
    list->Add(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 9);
    // Setting the kind again may replace the owned list, so the pointer fetched above must not be
    // used past this call.
    g.SetMultiImage(0, 0, 1, haLeft, vaTop, nullptr);
    EXPECT_FALSE(g.CellBoolean()) << "another direction: stacked";
    EXPECT_NE(g.CellBitmapAs<TIntList>(), nullptr);
}

// --- Assign -----------------------------------------------------------------------------------------------

TEST(CellGraphic, AssignCopiesThePlainValuesButNoObjectAndNoThreeStateValue)
{
    // The source gets a value other than the initial one in each field, so that a field Assign
    // leaves out can be told from one it copies.
    TBitmap bmp;
    TIcon icon;
    TCellGraphic src;
    src.SetBitmap(&bmp, true, haRight, vaBottom);
    // The single-field setters used from here on leave the kind alone, which is why the copy is
    // still expected to be a bitmap cell.
    src.SetCellIcon(&icon);
    src.SetCellIndex(11);
    src.SetCellBoolean(true);
    src.SetCellAngle(33);
    src.SetCellValue(2.5);
    src.SetCellErrFrom(3);
    src.SetCellErrLen(4);
    src.SetCellText("caption");
    src.SetCellVar(5);
    src.SetCellCheckBoxState(cbGrayed);
    src.SetCellCreated(true);

    TCellGraphic dst;
    dst.Assign(src);
    EXPECT_EQ(dst.CellType(), ctBitmap);
    EXPECT_EQ(dst.CellHAlign(), haRight);
    EXPECT_EQ(dst.CellVAlign(), vaBottom);
    EXPECT_TRUE(dst.CellTransparent());
    EXPECT_EQ(dst.CellIndex(), 11);
    EXPECT_TRUE(dst.CellBoolean());
    EXPECT_EQ(dst.CellAngle(), 33);
    EXPECT_EQ(dst.CellValue(), 2.5);
    EXPECT_EQ(dst.CellErrFrom(), 3);
    EXPECT_EQ(dst.CellErrLen(), 4);
    EXPECT_EQ(dst.CellText(), "caption");
    // The created flag is copied although the object is not, so a copy can report true with an
    // empty slot. Ownership is tracked apart from the flag, as the last check shows.
    EXPECT_TRUE(dst.CellCreated());
    EXPECT_EQ(dst.CellBitmapAs<TBitmap>(), nullptr);
    EXPECT_EQ(dst.CellIconObject(), nullptr);
    EXPECT_FALSE(dst.CellVar().isValid());
    EXPECT_EQ(dst.CellCheckBoxState(), cbUnchecked);
    EXPECT_FALSE(dst.OwnsCellBitmap());
}

// A descendant's Assign is the one a copy through the base class reaches.
namespace {
class TaggedGraphic : public TCellGraphic {
public:
    QString tag;
    // The base step runs first and copies the plain fields. The cast yields null for a source that
    // is not a TaggedGraphic, and the tag then keeps its old value.
    void Assign(const TCellGraphic& Source) override
    {
        TCellGraphic::Assign(Source);
        if (const auto* t = dynamic_cast<const TaggedGraphic*>(&Source)) tag = t->tag;
    }
};
}  // namespace

TEST(CellGraphic, AssignThroughTheBaseReachesADescendantsOwnStep)
{
    TaggedGraphic src;
    src.SetCellIndex(7);
    src.tag = "kept";
    TaggedGraphic dst;
    // The call goes through a base reference on purpose: only virtual dispatch can bring the tag
    // across.
    TCellGraphic& base = dst;
    base.Assign(src);
    EXPECT_EQ(dst.CellIndex(), 7);
    EXPECT_EQ(dst.tag, "kept");
}

// --- Owned and lent objects -------------------------------------------------------------------------------

TEST(CellGraphic, GivenObjectsGoWithTheGraphicLentOnesNever)
{
    // Locals are destroyed in reverse order, so the counters come first and still exist when the
    // lent list goes at the end of the test.
    int givenFreed = 0;
    int lentFreed = 0;
    int iconFreed = 0;
    CountingList lent(lentFreed);
    {
        TCellGraphic g;
        // Giving hands over the unique_ptr, sets the created flag by itself and makes the graphic
        // free the list at the end of this block.
        g.GiveCellBitmap(std::make_unique<CountingList>(givenFreed));
        EXPECT_TRUE(g.CellCreated());
        g.GiveCellIcon(std::make_unique<TIcon>());
        EXPECT_TRUE(g.OwnsCellIcon());
    }
    EXPECT_EQ(givenFreed, 1);
    {
        TCellGraphic g;
        // The cast picks which pointer type the slot's variant holds; the address is only lent.
        g.SetCellBitmap(TCellBitmapRef(static_cast<TStringList*>(&lent)));
        // Claiming to have made the object does not make the graphic free it.
        g.SetCellCreated(true);
        g.SetCellType(ctRadio);
    }
    EXPECT_EQ(lentFreed, 0);
    {
        // The graphic is declared before the unique_ptr and so is destroyed after it. Its
        // destructor runs while the slot still holds the address of a freed bitmap, and must
        // neither free nor follow it.
        TCellGraphic g;
        auto icon = std::make_unique<CountingBitmap>(iconFreed);
        g.SetCellIcon(TCellIconRef(static_cast<TIcon*>(nullptr)));
        g.SetCellBitmap(TCellBitmapRef(static_cast<TBitmap*>(icon.get())));
        g.SetCellCreated(true);
        g.SetCellType(ctBitmap);
    }
    EXPECT_EQ(iconFreed, 1) << "freed once, by its unique_ptr, never by the graphic that was lent it";
}

TEST(CellGraphic, ReplacingAGivenObjectFreesItAndReferencingItAgainKeepsIt)
{
    int freed = 0;
    TCellGraphic g;
    auto* list = g.GiveCellBitmap(std::make_unique<CountingList>(freed));
    // Setting the address the graphic already owns must neither free the list nor turn it into a
    // lent one; otherwise the slot would dangle or the list would leak.
    g.SetCellBitmap(TCellBitmapRef(static_cast<TStringList*>(list)));
    EXPECT_EQ(freed, 0);
    EXPECT_TRUE(g.OwnsCellBitmap());
    TBitmap other;
    g.SetBitmap(&other, false, haLeft, vaTop);
    EXPECT_EQ(freed, 1) << "a kind's setter replacing a given list frees it";
    EXPECT_FALSE(g.OwnsCellBitmap());
    EXPECT_EQ(g.CellBitmapAs<TBitmap>(), &other);

    // Either slot can hold a colour in place of an object, and asking it for an object then gives
    // null.
    g.SetCellBitmap(TCellBitmapRef(TColor{clRed}));
    EXPECT_EQ(g.CellBitmapColor(), clRed);
    EXPECT_EQ(g.CellBitmapAs<TBitmap>(), nullptr);
    g.SetCellIcon(TCellIconRef(TColor{clBlue}));
    EXPECT_EQ(g.CellIconColor(), clBlue);
    EXPECT_EQ(g.CellIconObject(), nullptr);
}

// --- Picture size -----------------------------------------------------------------------------------------

QByteArray pngOf(int w, int h)
{
    // Only the size of this image matters to the tests; the colour just gives it defined pixels.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

TEST(CellGraphic, PictureSizeFollowsTheStretchMode)
{
    // The buffer reads straight from this array, so the array has to outlive it.
    QByteArray bytes = pngOf(100, 50);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    TPicture picture;
    picture.LoadFromStream(&buf);
    ASSERT_EQ(picture.Width(), 100);
    ASSERT_EQ(picture.Height(), 50);
    struct Case {
        TStretchMode mode;
        int padding, cw, ch;
        TPoint size;
    };
    // The padding is taken once from each side length: 60 x 40 less 10 leaves 50 x 30. Shrink
    // gives a picture that doesn't fit the whole room, so 100 x 50 in 60 x 60 even grows in height
    // to 60. The aspect modes use the smaller ratio: for 200 x 40 that is min(2, 0.8), giving 80 x
    // 40. ShrinkWithAspectRatio caps the ratio at 1, so 300 x 300 leaves 100 x 50, where
    // StretchWithAspectRatio triples it to 300 x 150.
    const Case cases[] = {
        {noStretch, 0, 60, 60, {100, 50}},
        {Stretch, 0, 60, 60, {60, 60}},
        {Stretch, 10, 60, 40, {50, 30}},
        {Shrink, 0, 60, 60, {60, 60}},
        {Shrink, 0, 200, 80, {100, 50}},
        {ShrinkWithAspectRatio, 0, 60, 60, {60, 30}},
        {ShrinkWithAspectRatio, 0, 200, 40, {80, 40}},
        {ShrinkWithAspectRatio, 0, 300, 300, {100, 50}},
        {StretchWithAspectRatio, 0, 300, 300, {300, 150}},
        {StretchWithAspectRatio, 0, 300, 60, {120, 60}},
        {StretchWithAspectRatio, 0, 400, 25, {50, 25}},
        // Halves go to the even neighbour: 50 x 0.25 = 12.5 gives 12, 50 x 0.27 = 13.5 gives 14.
        {StretchWithAspectRatio, 0, 8, 1000, {8, 4}},
        {StretchWithAspectRatio, 0, 25, 1000, {25, 12}},
        {StretchWithAspectRatio, 0, 27, 1000, {27, 14}},
        // A cell smaller than its padding has no room.
        {Stretch, 30, 20, 20, {0, 0}},
    };
    for (const Case& c : cases) {
        TCellGraphic g;
        g.SetPicture(&picture, false, c.mode, c.padding, haLeft, vaTop);
        EXPECT_EQ(g.GetPictureSize(c.cw, c.ch, false), c.size)
            << "mode " << int(c.mode) << " padding " << c.padding << " cell " << c.cw << "x" << c.ch;
    }
}

TEST(CellGraphic, FilePicturesMeasureTheirFileAndOtherKindsHaveNoPictureSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("p.png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pngOf(40, 80));
    // Closing flushes the written bytes, so the picture finds a complete file when it is measured.
    f.close();
    TFilePicture fp;
    fp.SetFilename(path);
    TCellGraphic g;
    g.SetFilePicture(&fp, false, ShrinkWithAspectRatio, 0, haLeft, vaTop);
    // The 40 x 80 file in a 30 x 30 cell takes min(0.75, 0.375), giving 15 x 30; in 100 x 100 the
    // ratio would be 1.25 and is held at 1.
    EXPECT_EQ(g.GetPictureSize(30, 30, true), (TPoint{15, 30}));
    EXPECT_EQ(g.GetPictureSize(100, 100, true), (TPoint{40, 80}));

    TCellGraphic empty;
    empty.SetPicture(nullptr, false, Stretch, 0, haLeft, vaTop);
    EXPECT_EQ(empty.GetPictureSize(30, 20, false), (TPoint{30, 20})) << "stretching fills the cell";
    // The angle holds the stretch mode of a picture cell, so this changes the mode without setting
    // the picture again.
    empty.SetCellAngle(StretchWithAspectRatio);
    EXPECT_EQ(empty.GetPictureSize(30, 20, false), (TPoint{0, 20})) << "a picture without pixels keeps no width";

    TBitmap bmp;
    bmp.SetSize(10, 10);
    TCellGraphic other;
    other.SetBitmap(&bmp, false, haLeft, vaTop);
    // The bitmap has a size of 10 x 10, yet the answer is zero because the kind is not a picture.
    EXPECT_EQ(other.GetPictureSize(30, 20, false), (TPoint{0, 0}));
}

}  // namespace
