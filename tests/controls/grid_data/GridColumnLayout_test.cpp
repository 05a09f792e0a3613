// Column layout persistence: the column-states text restores widths, order and hidden columns (any number
// of columns), refuses texts that cannot be restored without changing the grid; the INI file and the
// per-user settings store keep widths and order, write the INI file back after loading too, never land
// beside the program, and keep grids with different keys apart.
#include "controls/grid/AdvGrid.h"

#include "common/TestSupport.h"
#include "controls/grid/GridTestSupport.h"
#include "controls/grid_data/GridColumnLayout.h"
#include "controls/grid_edit/AdvCGrid.h"
#include "platform/FileUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Row 0 names each column by its design index, so the order shows in the texts.
void design(TZurIrovodUdav& g, int cols)
{
    g.SetColCount(cols);
    for (int c = 0; c < cols; ++c) g.SetCells(c, 0, QStringLiteral("d%1").arg(c));
    g.SetColumnOrder();
}

QString shown(TZurIrovodUdav& g)
{
    QStringList out;
    for (int c = 0; c < g.ColCount(); ++c) out << g.Cells(g.RealColIndex(c), 0) + ":" + QString::number(g.ColWidths(c));
    return out.join(u' ');
}

TEST(ColumnStates, TheTextOfAGridInDesignOrder)
{
    TZurIrovodUdav g;
    design(g, 3);
    g.SetColWidths(0, 80);
    EXPECT_EQ(g.ColumnStatesToString(), "3#80,64,64#0,1,2#1,1,1");
    TZurIrovodUdav empty;
    empty.SetColCount(2);
    EXPECT_EQ(empty.ColumnStatesToString(), "2#64,64#0,1#1,1");
}

TEST(ColumnStates, WidthsOrderAndHiddenColumnsComeBackOnAGridInDesignOrder)
{
    for (const int cols : {5, 600}) {
        SCOPED_TRACE(cols);
        TZurIrovodUdav src;
        design(src, cols);
        src.MoveColumn(3, 0);
        src.MoveColumn(1, cols - 1);
        src.SetColWidths(0, 33);
        src.SetColWidths(2, 120);
        src.HideColumn(2);
        if (cols > 520) src.HideColumn(520);
        const QString text = src.ColumnStatesToString();

        TZurIrovodUdav dst;
        design(dst, cols);
        dst.StringToColumnStates(text);
        EXPECT_EQ(shown(dst), shown(src));
        EXPECT_EQ(dst.NumHiddenColumns(), src.NumHiddenColumns());
        EXPECT_EQ(dst.ColumnStatesToString(), text);
    }
}

TEST(ColumnStates, TextsThatCannotBeRestoredChangeNothing)
{
    const std::vector<std::pair<QString, std::string>> bad = {
        {"x#64,64#0,1#1,1", "'x' is not a valid integer value"},
        {"3#64,64#0,1,2#1,1,1", "List index out of bounds (2)"},
        {"3#64,a,64#0,1,2#1,1,1", "'a' is not a valid integer value"},
        {"3#64,-5,64#0,1,2#1,1,1", "'-5' is not a valid integer value"},
        {"99999999#1#0#1", "'99999999' is not a valid integer value"},
    };
    for (const auto& item : bad) {
        const QString text = item.first;
        SCOPED_TRACE(text.toStdString());
        TZurIrovodUdav g;
        design(g, 4);
        g.SetColWidths(1, 70);
        g.HideColumn(3);
        const QString before = g.ColumnStatesToString();
        EXPECT_EQ(errorOf([&] { g.StringToColumnStates(text); }), item.second);
        EXPECT_EQ(g.ColumnStatesToString(), before);
    }
    TZurIrovodUdav g;
    design(g, 4);
    g.StringToColumnStates("3");
    EXPECT_EQ(g.ColCount(), 4);
}

// Entries -1 name no column: the positions of the others count without them.
TEST(ColumnStates, AnOrderWithoutColumnEntriesRestoresTheOthersAtTheirPositions)
{
    TZurIrovodUdav g;
    design(g, 4);
    g.StringToColumnStates("4#10,20,30,40#-1,2,0,1#1,1,1,1");
    EXPECT_EQ(shown(g), "d2:10 d0:20 d1:30 d3:40");
    EXPECT_EQ(g.ColumnStatesToString(), "4#10,20,30,40#2,0,1#1,1,1,1");
}

// An order that names a column twice, or one the grid lacks, is no error: the columns move as far as it
// says, and the order is kept as it was given.
TEST(ColumnStates, AnOrderNamingAColumnTwiceOrBeyondTheGridMovesWhatItCan)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"3#64,64,64#0,0,2#1,1,1", "d0:64 d1:64 d2:64"},
        {"3#64,64,64#2,9,0#1,1,1", "d1:64 d0:64 d2:64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TZurIrovodUdav g;
        design(g, 4);
        EXPECT_EQ(errorOf([&] { g.StringToColumnStates(c.text); }), "no error");
        EXPECT_EQ(shown(g), c.shown);
        EXPECT_EQ(g.ColumnStatesToString(), c.text);
    }
}

// --- INI file -----------------------------------------------------------------------------------------------

class ColumnLayoutFiles : public testing::Test {
public:
    QString ini() const { return dir.filePath("layout.ini"); }
    void useIni(TZurIrovodUdav& g, const QString& section = "Grid")
    {
        g.ColumnSize().SetLocation(clIniFile);
        g.ColumnSize().SetKey(ini());
        g.ColumnSize().SetSection(section);
    }
    QTemporaryDir dir;
};

TEST_F(ColumnLayoutFiles, SizesAndPositionsRoundTripThroughAnIniFile)
{
    TZurIrovodUdav src;
    design(src, 4);
    useIni(src);
    src.SetColWidths(1, 99);
    src.MoveColumn(3, 1);
    src.SaveColSizes();
    src.SaveColPositions();
    const QByteArray text = testsupport::ReadAll(ini());
    // The sized column moved to position 2 with its width.
    EXPECT_TRUE(text.contains("Col2=99")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pos1=3")) << text.toStdString();

    TZurIrovodUdav dst;
    design(dst, 4);
    useIni(dst);
    dst.LoadColPositions();
    dst.LoadColSizes();
    EXPECT_EQ(shown(dst), shown(src));
}

TEST_F(ColumnLayoutFiles, LoadingWritesTheFileBackAndMissingValuesChangeNothing)
{
    for (const auto load : {&TZurIrovodUdav::LoadColSizes, &TZurIrovodUdav::LoadColPositions}) {
        QFile::remove(ini());
        TZurIrovodUdav g;
        design(g, 3);
        g.SetColWidths(2, 41);
        useIni(g);
        (g.*load)();
        EXPECT_TRUE(QFileInfo::exists(ini()));
        EXPECT_EQ(shown(g), "d0:64 d1:64 d2:41");
    }
    // What the file held stays as it was.
    const QByteArray kept = "; layout\r\n[Other]\r\nA=1\r\n";
    testsupport::WriteAll(ini(), kept);
    TZurIrovodUdav g;
    design(g, 3);
    useIni(g);
    g.LoadColSizes();
    EXPECT_EQ(testsupport::ReadAll(ini()), kept);
}

TEST_F(ColumnLayoutFiles, WithoutKeyOrSectionNothingIsTouched)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
    for (const auto& [key, section] : {std::pair<QString, QString>{"", "S"}, {ini(), ""}}) {
        TZurIrovodUdav g;
        design(g, 3);
        g.ColumnSize().SetKey(key);
        g.ColumnSize().SetSection(section);
        for (const TColumnSizeLocation loc : {clIniFile, clRegistry}) {
            g.ColumnSize().SetLocation(loc);
            g.SaveColSizes();
            g.SaveColPositions();
            g.LoadColSizes();
            g.LoadColPositions();
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

TEST_F(ColumnLayoutFiles, AStoredOrderThatNamesAColumnTwiceMovesWhatItCan)
{
    testsupport::WriteAll(ini(), "[Grid]\r\nPos0=1\r\nPos1=1\r\nPos2=0\r\n");
    TZurIrovodUdav g;
    design(g, 3);
    useIni(g);
    EXPECT_EQ(errorOf([&] { g.LoadColPositions(); }), "no error");
    EXPECT_EQ(shown(g), "d1:64 d2:64 d0:64");
}

// With ColumnSize.Save a grid keeps its widths by itself: saved when it is destroyed, loaded when it has
// been loaded and when its window is made.
TEST_F(ColumnLayoutFiles, WithSaveOnAGridSavesItsWidthsWhenDestroyedAndLoadsThemWhenMade)
{
    {
        TZurIrovodUdav g;
        design(g, 3);
        useIni(g);
        g.ColumnSize().SetSave(true);
        g.SetColWidths(1, 91);
        g.SetColWidths(2, 17);
        EXPECT_FALSE(QFileInfo::exists(ini()));
    }
    const QByteArray text = testsupport::ReadAll(ini());
    EXPECT_TRUE(text.contains("Col1=91") && text.contains("Col2=17")) << text.toStdString();

    // Loaded (the grid read from its form).
    TZurIrovodUdav loaded;
    design(loaded, 3);
    useIni(loaded);
    loaded.ColumnSize().SetSave(true);
    loaded.Loaded();
    EXPECT_EQ(shown(loaded), "d0:64 d1:91 d2:17");

    // The window made: the grid set up, then put into a window shown for the first time.
    QWidget win;
    auto* shownGrid = new TZurIrovodUdav();
    design(*shownGrid, 3);
    useIni(*shownGrid);
    shownGrid->ColumnSize().SetSave(true);
    shownGrid->setParent(&win);
    EXPECT_EQ(shown(*shownGrid), "d0:64 d1:64 d2:64");
    win.show();
    EXPECT_EQ(shown(*shownGrid), "d0:64 d1:91 d2:17");

    // Without Save nothing is loaded nor written.
    testsupport::WriteAll(ini(), "[Grid]\r\nCol0=33\r\n");
    {
        TZurIrovodUdav off;
        design(off, 3);
        useIni(off);
        off.Loaded();
        EXPECT_EQ(shown(off), "d0:64 d1:64 d2:64");
        off.SetColWidths(0, 70);
    }
    EXPECT_EQ(testsupport::ReadAll(ini()), QByteArray("[Grid]\r\nCol0=33\r\n"));
}

TEST_F(ColumnLayoutFiles, AFailedSaveWhenAGridIsDestroyedIsReportedAfterwardsAndKeepsTheOldFile)
{
    // A disk with no room left: the old file must stay, and the destructor must not throw.
    testsupport::FullDisk disk(testsupport::FullDisk::FileSizeLimit);
    ASSERT_TRUE(disk.Available()) << disk.Why().toStdString();
    disk.Put("layout.ini", "[Grid]\r\nCol0=33\r\n");
    disk.Fill();
    modal::Script boxes;
    boxes.PushAnswer(mrOk);
    {
        TZurIrovodUdav g;
        design(g, 2);
        g.ColumnSize().SetLocation(clIniFile);
        g.ColumnSize().SetKey(disk.FilePath("layout.ini"));
        g.ColumnSize().SetSection("Grid");
        g.ColumnSize().SetSave(true);
        g.SetColWidths(0, 70);
    }
    // Nothing is shown while the grid goes; the box comes once the event loop runs again.
    EXPECT_TRUE(boxes.Log().isEmpty()) << boxes.Log().join('\n').toStdString();
    QCoreApplication::processEvents();
    disk.Free();
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_TRUE(boxes.Log().first().contains("Cannot write")) << boxes.Log().first().toStdString();
    EXPECT_EQ(testsupport::ReadAll(disk.FilePath("layout.ini")), QByteArray("[Grid]\r\nCol0=33\r\n"));
}

// --- Per-user settings store ----------------------------------------------------------------------------------

class ColumnLayoutStore : public testing::Test {
public:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("config"));
        platform::SetProgramDirForTesting(dir.filePath("program"));
        QDir().mkpath(dir.filePath("program"));
    }
    void TearDown() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        testsupport::ResetSeams();
    }
    static void useStore(TZurIrovodUdav& g, const QString& key)
    {
        g.ColumnSize().SetLocation(clRegistry);
        g.ColumnSize().SetKey(key);
        g.ColumnSize().SetSection("Layout");
    }
    QTemporaryDir dir;
};

TEST_F(ColumnLayoutStore, ALayoutLandsInTheUsersSettingsFolderNeverBesideTheProgram)
{
    TZurIrovodUdav g;
    design(g, 3);
    useStore(g, "Software\\Maker\\Tool");
    g.SetColWidths(0, 77);
    g.SaveColSizes();
    const QString file = TColumnLayoutStore::SettingsFileName();
    EXPECT_TRUE(file.startsWith(dir.filePath("config") + "/")) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(dir.filePath("program")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    const QByteArray text = testsupport::ReadAll(file);
    // The store's own form of the group Software/Maker/Tool/Layout.
    EXPECT_TRUE(text.contains("[Software]") && text.contains("Maker\\Tool\\Layout\\Col0=77")) << text.toStdString();
}

TEST_F(ColumnLayoutStore, GridsWithDifferentKeysKeepTheirOwnLayouts)
{
    TZurIrovodUdav a;
    design(a, 4);
    useStore(a, "Software\\Maker\\GridA");
    a.MoveColumn(3, 0);
    a.SetColWidths(0, 50);
    TZurIrovodUdav b;
    design(b, 4);
    useStore(b, "Software\\Maker\\GridB");
    b.MoveColumn(0, 2);
    b.SetColWidths(1, 90);
    for (TZurIrovodUdav* g : {&a, &b}) {
        g->SaveColPositions();
        g->SaveColSizes();
    }
    for (TZurIrovodUdav* g : {&a, &b}) {
        TZurIrovodUdav fresh;
        design(fresh, 4);
        useStore(fresh, g->ColumnSize().Key());
        fresh.LoadColPositions();
        fresh.LoadColSizes();
        EXPECT_EQ(shown(fresh), shown(*g));
    }
}

TEST_F(ColumnLayoutStore, TheColumnGridKeepsItsPositionsInTheStoreByDefault)
{
    const auto columnGrid = [](TAdvColumnGrid& g) {
        g.SetColCount(4);
        for (int c = 0; c < 4; ++c) g.Columns().Items(c)->SetHeader(QStringLiteral("h%1").arg(c));
        g.SetColumnOrder();
        g.ColumnSize().SetKey("Software\\Maker\\Columns");
        g.ColumnSize().SetSection("Main");
    };
    const auto headers = [](TAdvColumnGrid& g) {
        QStringList out;
        for (int c = 0; c < 4; ++c) out << g.Cells(c, 0);
        return out;
    };
    TAdvColumnGrid src;
    columnGrid(src);
    src.MoveColumn(2, 0);
    src.SaveColPositions();
    TAdvColumnGrid dst;
    columnGrid(dst);
    dst.LoadColPositions();
    EXPECT_EQ(headers(dst), headers(src));
    EXPECT_EQ(headers(src).first(), "h2");
}

}  // namespace
