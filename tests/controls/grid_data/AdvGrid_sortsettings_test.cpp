// Sort settings: defaults, repainting setters, the sort row check, Assign and the sort specifier text.
#include "controls/grid_data/AdvGrid_sortsettings.h"
#include "controls/grid/FakeGridOwner.h"

#include "platform/ClassErrors_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These defaults are the starting point the later tests count on: ToggleDirection begins at
// sdAscending, Remove returns Column to -1, and the Assign test sets each source property to
// something other than the value listed here. Change a default and the Assign test may no longer
// tell a copied value from an untouched one.
TEST(TSortSettingsTest, ConstructorDefaults)
{
    FakeGridOwner g;
    TSortSettings s(&g);
    EXPECT_EQ(s.Grid(), &g);
    EXPECT_FALSE(s.Show());
    EXPECT_FALSE(s.IndexShow());
    EXPECT_TRUE(s.Full());
    EXPECT_FALSE(s.SingleColumn());
    EXPECT_FALSE(s.IgnoreBlanks());
    EXPECT_EQ(s.BlankPos(), blFirst);
    EXPECT_TRUE(s.AutoFormat());
    EXPECT_EQ(s.Direction(), sdAscending);
    EXPECT_TRUE(s.UpGlyph().Empty());
    EXPECT_TRUE(s.DownGlyph().Empty());
    EXPECT_TRUE(s.IndexUpGlyph().Empty());
    EXPECT_TRUE(s.IndexDownGlyph().Empty());
    EXPECT_FALSE(s.NormalCellsOnly());
    EXPECT_FALSE(s.FixedCols());
    EXPECT_EQ(s.Column(), -1);
    EXPECT_EQ(s.Row(), 0);
    EXPECT_FALSE(s.AutoColumnMerge());
    EXPECT_EQ(s.IndexColor(), 0x00FFFFu);
    EXPECT_EQ(s.InitSortDirection(), sdAscending);
    EXPECT_FALSE(s.UndoSort());
    EXPECT_TRUE(s.AutoSortForGrouping());
    EXPECT_TRUE(s.SortOnVirtualCells());
    EXPECT_FALSE(s.IgnoreCase());
    EXPECT_EQ(s.HeaderColor(), clNone);
    EXPECT_EQ(s.HeaderColorTo(), clNone);
    EXPECT_EQ(s.HeaderMirrorColor(), clNone);
    EXPECT_EQ(s.HeaderMirrorColorTo(), clNone);
    EXPECT_EQ(s.IndexSortKey(), ikShift);
    // The specifier is direction letter plus column even when no column is chosen, so ascending
    // with column -1 gives "u-1" and not an empty text.
    EXPECT_EQ(s.SaveToString(), "u-1");
    // The fake owner records the calls made on it, so an empty list shows that neither
    // construction nor reading a property touches the grid.
    EXPECT_TRUE(g.calls.isEmpty());
}

// take() hands over the recorded calls and empties the record, so each check sees only what the
// setter just before it caused. Writing the value already held must cause nothing, be it the
// default or one set earlier.
TEST(TSortSettingsTest, ShowRepaintsTheGridOnlyWhenItChanges)
{
    FakeGridOwner g;
    TSortSettings s(&g);
    s.SetShow(false);
    EXPECT_TRUE(g.take().isEmpty());
    s.SetShow(true);
    EXPECT_EQ(g.take(), QStringList{"Invalidate"});
    s.SetShow(true);
    EXPECT_TRUE(g.take().isEmpty());
}

TEST(TSortSettingsTest, HeaderColoursRepaintTheLastFixedRowWhenChanged)
{
    using Setter = void (TSortSettings::*)(TColor);
    using Getter = TColor (TSortSettings::*)() const;
    // Each getter must stand next to its own setter, because the loop writes through one and reads
    // back through the other. A new header colour with the same repaint rule only needs another
    // pair.
    const std::pair<Getter, Setter> props[] = {
        {&TSortSettings::HeaderColor, &TSortSettings::SetHeaderColor},
        {&TSortSettings::HeaderColorTo, &TSortSettings::SetHeaderColorTo},
        {&TSortSettings::HeaderMirrorColor, &TSortSettings::SetHeaderMirrorColor},
        {&TSortSettings::HeaderMirrorColorTo, &TSortSettings::SetHeaderMirrorColorTo},
    };
    for (const auto& [get, set] : props) {
        FakeGridOwner g;
        // Three fixed rows make the last one distinguishable from the first: the row to repaint is
        // fixedRows - 1, here 2.
        g.fixedRows = 3;
        TSortSettings s(&g);
        (s.*set)(clNone);
        EXPECT_TRUE(g.take().isEmpty());
        (s.*set)(clRed);
        EXPECT_EQ((s.*get)(), clRed);
        EXPECT_EQ(g.take(), QStringList{"RepaintRow(2)"});

        // Without fixed rows there is no header row to repaint.
        g.fixedRows = 0;
        (s.*set)(clBlue);
        // The colour is stored although nothing is repainted. A new colour is used for this step
        // because writing clRed again would be no change and the empty call list would prove
        // nothing.
        EXPECT_EQ((s.*get)(), clBlue);
        EXPECT_TRUE(g.take().isEmpty());
    }
}

// The limit is the owner's number of fixed rows, inclusive. With two fixed rows, 1 and 2 are
// stored and 3 raises the exception.
TEST(TSortSettingsTest, RowAcceptsUpToFixedRowsAndRejectsMore)
{
    FakeGridOwner g;
    g.fixedRows = 2;
    TSortSettings s(&g);
    s.SetRow(1);
    EXPECT_EQ(s.Row(), 1);
    s.SetRow(2);  // equal to FixedRows is accepted, whatever the message says
    EXPECT_EQ(s.Row(), 2);
    try {
        s.SetRow(3);
        // FAIL returns from the test and throws nothing, so a missing exception is not mistaken
        // for one by the handler below.
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Sort row should be smaller than number of fixed rows");
    }
    // The check comes before the store: after the refused 3 the row is still the 2 set earlier.
    EXPECT_EQ(s.Row(), 2);
}

TEST(TSortSettingsTest, AssignCopiesAllButIgnoreCaseAndVirtualCellsWithoutRepainting)
{
    // The source has no owner, so its setters have no grid to repaint and its row has no upper
    // limit.
    TSortSettings src;
    src.SetAutoSortForGrouping(false);
    src.SetAutoColumnMerge(true);
    src.SetColumn(4);
    src.SetShow(true);
    src.SetIndexShow(true);
    src.SetIndexColor(clLime);
    src.SetFull(false);
    src.SetSingleColumn(true);
    src.SetIgnoreBlanks(true);
    src.SetBlankPos(blLast);
    src.SetAutoFormat(false);
    src.SetDirection(sdDescending);
    // The four glyphs have widths 3, 4, 5 and 6, so a glyph copied into the wrong slot shows up in
    // the width checks.
    src.SetUpGlyph(Glyph(3, 2, clRed).b);
    src.SetDownGlyph(Glyph(4, 2, clRed).b);
    src.SetIndexUpGlyph(Glyph(5, 2, clRed).b);
    src.SetIndexDownGlyph(Glyph(6, 2, clRed).b);
    src.SetIndexSortKey(ikCtrl);
    src.SetInitSortDirection(sdDescending);
    src.SetFixedCols(true);
    src.SetNormalCellsOnly(true);
    src.SetRow(7);  // no grid: nothing to check against
    src.SetUndoSort(true);
    src.SetHeaderColor(clRed);
    src.SetHeaderColorTo(clGreen);
    src.SetHeaderMirrorColor(clBlue);
    src.SetHeaderMirrorColorTo(clYellow);
    // The last two properties are set away from their defaults on purpose: were they equal to the
    // defaults, the checks at the end could not show that Assign leaves them alone.
    src.SetIgnoreCase(true);
    src.SetSortOnVirtualCells(false);

    FakeGridOwner g;
    TSortSettings dst(&g);
    // The cast selects the general TObject parameter, so Assign itself has to recognise the source
    // as sort settings.
    dst.Assign(static_cast<const TObject*>(&src));

    // Show changes from false to true in this copy, which through SetShow would have recorded
    // "Invalidate". Assign therefore has to store the values without the repainting setters, and a
    // caller who wants the new look drawn must repaint.
    EXPECT_TRUE(g.calls.isEmpty());
    EXPECT_FALSE(dst.AutoSortForGrouping());
    EXPECT_TRUE(dst.AutoColumnMerge());
    EXPECT_EQ(dst.Column(), 4);
    EXPECT_TRUE(dst.Show());
    EXPECT_TRUE(dst.IndexShow());
    EXPECT_EQ(dst.IndexColor(), clLime);
    EXPECT_FALSE(dst.Full());
    EXPECT_TRUE(dst.SingleColumn());
    EXPECT_TRUE(dst.IgnoreBlanks());
    EXPECT_EQ(dst.BlankPos(), blLast);
    EXPECT_FALSE(dst.AutoFormat());
    EXPECT_EQ(dst.Direction(), sdDescending);
    EXPECT_EQ(dst.UpGlyph().Width(), 3);
    EXPECT_EQ(dst.DownGlyph().Width(), 4);
    EXPECT_EQ(dst.IndexUpGlyph().Width(), 5);
    EXPECT_EQ(dst.IndexDownGlyph().Width(), 6);
    // The width alone would also match a blank bitmap of the right size, so one pixel is read to
    // show that the picture content came along.
    EXPECT_EQ(dst.UpGlyph().Pixel(1, 1), clRed);
    EXPECT_EQ(dst.IndexSortKey(), ikCtrl);
    EXPECT_EQ(dst.InitSortDirection(), sdDescending);
    EXPECT_TRUE(dst.FixedCols());
    EXPECT_TRUE(dst.NormalCellsOnly());
    EXPECT_EQ(dst.Row(), 7);
    EXPECT_TRUE(dst.UndoSort());
    EXPECT_EQ(dst.HeaderColor(), clRed);
    EXPECT_EQ(dst.HeaderColorTo(), clGreen);
    EXPECT_EQ(dst.HeaderMirrorColor(), clBlue);
    EXPECT_EQ(dst.HeaderMirrorColorTo(), clYellow);
    // Not copied.
    EXPECT_FALSE(dst.IgnoreCase());
    EXPECT_TRUE(dst.SortOnVirtualCells());
    // The owner is part of the target and not of the copied settings. Taking it from the ownerless
    // source would cut the target off from its grid.
    EXPECT_EQ(dst.Grid(), &g);
}

// A source of another settings type and a null source are both ignored without an exception.
// Column 2 differs from the default -1, so a reset would be noticed as well as a copy.
TEST(TSortSettingsTest, AssignIgnoresOtherSources)
{
    TSortSettings dst;
    dst.SetColumn(2);
    TPrintSettings other;
    dst.Assign(static_cast<const TObject*>(&other));
    dst.Assign(static_cast<const TObject*>(nullptr));
    EXPECT_EQ(dst.Column(), 2);
}

TEST(TSortSettingsTest, GlyphWritersCopyTheBitmap)
{
    TSortSettings s;
    Glyph given(8, 8, clBlue);
    s.SetUpGlyph(given.b);
    // Shrinking the caller's bitmap after the call tells a copy from a shared bitmap: the settings
    // must still show 8 by 8 in blue.
    given.b.SetSize(1, 1);
    EXPECT_EQ(s.UpGlyph().Width(), 8);
    EXPECT_EQ(s.UpGlyph().Pixel(0, 0), clBlue);
}

TEST(TSortSettingsTest, RemoveClearsColumnAndIndexAndRepaintsTheHeader)
{
    FakeGridOwner g;
    g.fixedRows = 2;
    g.sortIndexes.AddIndex(1, true);
    TSortSettings s(&g);
    s.SetColumn(3);
    s.Remove();
    EXPECT_EQ(s.Column(), -1);
    EXPECT_EQ(g.sortIndexes.Count(), 0);
    // The header row is fixedRows - 1, so 1 for two fixed rows. It is also the only call recorded,
    // which means that SetColumn on its own asks the grid for nothing.
    EXPECT_EQ(g.take(), QStringList{"RepaintRow(1)"});
}

// No owner is needed to flip the direction, and two flips lead back to the start.
TEST(TSortSettingsTest, ToggleDirectionFlips)
{
    TSortSettings s;
    s.ToggleDirection();
    EXPECT_EQ(s.Direction(), sdDescending);
    s.ToggleDirection();
    EXPECT_EQ(s.Direction(), sdAscending);
}

TEST(TSortSettingsTest, SaveToStringWritesTheSpecifier)
{
    FakeGridOwner g;
    TSortSettings s(&g);
    s.SetColumn(3);
    EXPECT_EQ(s.SaveToString(), "u3");
    s.SetDirection(sdDescending);
    EXPECT_EQ(s.SaveToString(), "d3");
    // IndexShow switches the format. The text then starts with "i;" and lists the owner's sort
    // index, "u" for an entry added with true and "d" for false, while the settings' own Column 3
    // and descending Direction no longer appear.
    s.SetIndexShow(true);
    g.sortIndexes.AddIndex(1, true);
    g.sortIndexes.AddIndex(2, false);
    EXPECT_EQ(s.SaveToString(), "i;u1;d2");
}

// A plain specifier switches Show on, takes the direction from whether a "u" occurs, switches
// IndexShow off and reads what follows the first character as the column. Only a readable number
// changes Column and starts QSort; a space before it does no harm, as "d 12" shows. An empty text
// changes nothing at all.
TEST(TSortSettingsTest, LoadFromStringSortsAsTheSpecifierSays)
{
    struct Case {
        QString text;
        bool show;
        TSortDirection direction;
        int column;
        QStringList calls;
    };
    // Each starts from Show off, ascending, column -1, IndexShow on.
    const Case cases[] = {
        {"", false, sdAscending, -1, {}},
        {"d3", true, sdDescending, 3, {"Invalidate", "QSort"}},
        {"u3", true, sdAscending, 3, {"Invalidate", "QSort"}},
        {"x3", true, sdDescending, 3, {"Invalidate", "QSort"}},  // no "u" in it: descending
        {"3u", true, sdAscending, -1, {"Invalidate"}},          // "u" anywhere; the rest "u" is no number
        {"uX", true, sdAscending, -1, {"Invalidate"}},          // only Show and the direction
        {"d 12", true, sdDescending, 12, {"Invalidate", "QSort"}},
    };
    for (const Case& tc : cases) {
        FakeGridOwner g;
        TSortSettings s(&g);
        // IndexShow starts on so that a plain specifier has something to switch off. The expected
        // value below is on for the empty text alone.
        s.SetIndexShow(true);
        s.LoadFromString(tc.text);
        EXPECT_EQ(s.Show(), tc.show) << tc.text.toStdString();
        EXPECT_EQ(s.Direction(), tc.direction) << tc.text.toStdString();
        EXPECT_EQ(s.Column(), tc.column) << tc.text.toStdString();
        EXPECT_EQ(s.IndexShow(), tc.text.isEmpty()) << tc.text.toStdString();
        EXPECT_EQ(g.take(), tc.calls) << tc.text.toStdString();
    }
}

// Show is switched on before the length is checked, so the refusal is not free of effects: the
// indicator stays on and the grid has been invalidated, while Column keeps -1 and no sort starts.
TEST(TSortSettingsTest, LoadFromStringRejectsAOneCharacterSpecifierAfterShowingTheIndicator)
{
    FakeGridOwner g;
    TSortSettings s(&g);
    try {
        s.LoadFromString("u");
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid sort settings specifier");
    }
    EXPECT_TRUE(s.Show());
    EXPECT_EQ(s.Column(), -1);
    EXPECT_EQ(g.take(), QStringList{"Invalidate"});
}

TEST(TSortSettingsTest, LoadFromStringWithAnIndexSortsByTheIndex)
{
    FakeGridOwner g;
    // An old entry for column 9 is present so that the load must replace the index and not append
    // to it.
    g.sortIndexes.AddIndex(9, true);
    TSortSettings s(&g);
    s.SetColumn(5);
    s.LoadFromString("i;u1;d2");
    EXPECT_TRUE(s.Show());
    EXPECT_TRUE(s.IndexShow());
    EXPECT_EQ(g.sortIndexes.SaveToString(), "u1;d2");
    // Column belongs to the plain form of the specifier, so loading an index leaves the earlier 5
    // alone.
    EXPECT_EQ(s.Column(), 5);
    EXPECT_EQ(g.take(), (QStringList{"Invalidate", "QSortIndexed(u1;d2)"}));

    // Nothing after "i;": the index switch only.
    FakeGridOwner h;
    TSortSettings t(&h);
    t.LoadFromString("i;");
    EXPECT_TRUE(t.IndexShow());
    EXPECT_EQ(h.take(), QStringList{"Invalidate"});
}

// The texts cover both forms and column 0, which must count as a real column and not as "none".
TEST(TSortSettingsTest, SpecifierRoundTripsBetweenGrids)
{
    for (const QString& text : {QString("d7"), QString("u0"), QString("i;d4;u2")}) {
        FakeGridOwner g1;
        TSortSettings s1(&g1);
        s1.LoadFromString(text);
        FakeGridOwner g2;
        TSortSettings s2(&g2);
        // The second settings object has its own owner, so the index entries can reach it only
        // through the text.
        s2.LoadFromString(s1.SaveToString());
        EXPECT_EQ(s2.SaveToString(), text);
    }
}

}  // namespace
