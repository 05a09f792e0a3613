// Stored column positions (INI keys "CP<position>") and the column settings stream: round trips, and
// input that is missing, edited by hand, truncated or not ours, which changes nothing and says why.
#include "controls/grid_edit/AdvCGrid.h"

#include "common/TestSupport.h"
#include "controls/grid/GridTestSupport.h"
#include "platform/ClassErrors.h"
#include "platform/IniFiles.h"
#include "platform/Streams.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// A table of six real columns whose items and row-1 cells carry the column's design name, in design order.
void designTable(TAdvColumnGrid& g)
{
    g.SetColCount(6);
    g.SetRowCount(3);
    for (int i = 0; i < 6; ++i) {
        // The item and its cell get the same text, so a test can tell whether a column's settings
        // and its contents moved together.
        g.Columns()[i]->SetName(QStringLiteral("d%1").arg(i));
        g.SetCells(i, 1, QStringLiteral("d%1").arg(i));
    }
    // The load cycle runs after the columns have their names. The tests rely on it for the design
    // order: afterwards the item named d3 counts as design column 3.
    g.BeginLoading();
    g.Loaded();
}

QStringList order(const TAdvColumnGrid& g)
{
    // Lists the items by their present position, so the result shows where each design column now
    // stands.
    QStringList out;
    for (int i = 0; i < g.Columns().Count(); ++i) out << g.Columns()[i]->Name();
    return out;
}

QStringList cellOrder(TAdvColumnGrid& g)
{
    // Goes by the total column count, which includes hidden columns, so the result can be compared
    // with the item order even while a column is hidden.
    QStringList out;
    for (int i = 0; i < g.TotalColCount(); ++i) out << g.Cells(i, 1);
    return out;
}

class ColumnPositions : public testing::Test {
protected:
    // A fatal check here keeps the test body from running without a usable directory. The
    // directory is removed together with the fixture.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file() const { return dir.filePath("layout.ini"); }
    void writeIni(const QByteArray& text) { testsupport::WriteAll(file(), text); }
    QTemporaryDir dir;
};

TEST_F(ColumnPositions, SavedOrderComesBackInAnotherGrid)
{
    TAdvColumnGrid a;
    designTable(a);
    // The first move gives d1 d2 d3 d0 d4 d5, the second takes the last column to place 1: d1 d5
    // d2 d3 d0 d4.
    a.MoveColumn(0, 3);
    a.MoveColumn(5, 1);
    const QStringList moved = order(a);
    // Guards the rest of the test: if the moves had no effect, saving and loading the design order
    // would pass without proving anything.
    ASSERT_NE(moved, (QStringList{"d0", "d1", "d2", "d3", "d4", "d5"}));
    a.SaveColumnPositions(file(), "Grid");
    const QByteArray text = testsupport::ReadAll(file());
    // The key holds the position and the value the design column standing there. After the moves
    // d1 is first, hence CP0=1.
    EXPECT_TRUE(text.contains("[Grid]\r\nCP0=1\r\n")) << text.toStdString();

    TAdvColumnGrid b;
    designTable(b);
    b.LoadColumnPositions(file(), "Grid");
    EXPECT_EQ(order(b), moved);
    EXPECT_EQ(cellOrder(b), moved) << "the columns themselves moved";
    // The design index travels with its column: d5 now stands at position 1 and must still answer
    // 5. Dropping the first letter of the name gives that number.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b.Columns()[i]->DefIdx(), b.Columns()[i]->Name().mid(1).toInt()) << i;

    // Loading again on the moved grid restores the same order (design order first, then the file's).
    b.LoadColumnPositions(file(), "Grid");
    EXPECT_EQ(order(b), moved);
}

TEST_F(ColumnPositions, LoadingShowsHiddenColumns)
{
    TAdvColumnGrid a;
    designTable(a);
    // The positions are saved while all columns are visible; the column is hidden afterwards, so
    // it is the loading that has to bring it back.
    a.SaveColumnPositions(file(), "Grid");
    a.HideColumn(2);
    a.LoadColumnPositions(file(), "Grid");
    EXPECT_EQ(a.NumHiddenColumns(), 0);
    EXPECT_EQ(order(a), (QStringList{"d0", "d1", "d2", "d3", "d4", "d5"}));
}

TEST_F(ColumnPositions, SavingKeepsTheRestOfTheFile)
{
    writeIni("; layout of the tables\r\n[Other]\r\nKeep=yes\r\n");
    TAdvColumnGrid a;
    designTable(a);
    a.SaveColumnPositions(file(), "Grid");
    // The file is read back with a separate reader, so the checks see what is on disk. The default
    // of -1 cannot be mistaken for a stored position.
    const platform::TMemIniFile ini(file());
    EXPECT_EQ(ini.ReadString("Other", "Keep", ""), "yes");
    EXPECT_EQ(ini.ReadInteger("Grid", "CP5", -1), 5);
    // A comment line has no key to be carried over by, so finding it at the start shows that the
    // rest of the text was kept and not rebuilt from keys.
    EXPECT_TRUE(testsupport::ReadAll(file()).startsWith("; layout of the tables\r\n"));
}

// The file's bytes and the expected message. A null array stands for a file that does not exist at
// all, which is different from an empty one.
struct BadPositions {
    const char* name;
    QByteArray ini;
    std::string error;  // "no error": nothing happens
};

// Joins the temporary directory of the plain fixture with the table of files, so each case starts
// with a directory of its own.
class ColumnPositionFiles : public ColumnPositions, public testing::WithParamInterface<BadPositions> {};

TEST_P(ColumnPositionFiles, ChangeNothing)
{
    const BadPositions& c = GetParam();
    if (!c.ini.isNull()) writeIni(c.ini);
    TAdvColumnGrid g;
    designTable(g);
    // The grid is brought out of its design order and one column is hidden first. A load that
    // resets the order or shows the columns before it has checked the file would be noticed.
    g.MoveColumn(1, 4);
    g.HideColumn(3);
    const QStringList before = order(g);
    // An incomplete or unreadable set of positions is ignored silently, while a complete set with
    // an impossible value raises an error. In both cases the order, the cells and the hidden
    // column must be as before.
    EXPECT_EQ(errorOf([&] { g.LoadColumnPositions(file(), "Grid"); }), c.error);
    EXPECT_EQ(order(g), before);
    EXPECT_EQ(cellOrder(g), before);
    EXPECT_EQ(g.NumHiddenColumns(), 1);
}

// Six columns allow the values 0 to 5, so 6 and -2 are refused with the value in the message. The
// missing_key case leaves out CP4 and counts as no stored layout. The garbage is given with its
// length, because it starts with a zero byte that would otherwise end the text.
INSTANTIATE_TEST_SUITE_P(
    Files, ColumnPositionFiles,
    testing::Values(BadPositions{"missing_file", QByteArray(), "no error"},
                    BadPositions{"missing_section", "[Other]\r\nCP0=0\r\n", "no error"},
                    BadPositions{"missing_key", "[Grid]\r\nCP0=0\r\nCP1=1\r\nCP2=2\r\nCP3=3\r\nCP5=5\r\n", "no error"},
                    BadPositions{"not_a_number", "[Grid]\r\nCP0=0\r\nCP1=x\r\nCP2=2\r\nCP3=3\r\nCP4=4\r\nCP5=5\r\n",
                                 "no error"},
                    BadPositions{"out_of_range", "[Grid]\r\nCP0=0\r\nCP1=1\r\nCP2=2\r\nCP3=3\r\nCP4=4\r\nCP5=6\r\n",
                                 "List index out of bounds (6)"},
                    BadPositions{"negative", "[Grid]\r\nCP0=0\r\nCP1=1\r\nCP2=-2\r\nCP3=3\r\nCP4=4\r\nCP5=5\r\n",
                                 "List index out of bounds (-2)"},
                    // Two columns claiming one place used to make the reordering run for ever.
                    BadPositions{"repeated", "[Grid]\r\nCP0=0\r\nCP1=1\r\nCP2=1\r\nCP3=3\r\nCP4=4\r\nCP5=5\r\n",
                                 "Column position 1 is stored more than once"},
                    BadPositions{"binary_garbage", QByteArray("\x00\xff[Grid\x01\xfe=", 10), "no error"}),
    [](const testing::TestParamInfo<BadPositions>& i) { return i.param.name; });

TEST_F(ColumnPositions, FilesThatCannotBeReadOrWrittenSayWhy)
{
    TAdvColumnGrid g;
    designTable(g);
    // A directory with the name of an INI file exists but cannot be read as one, so it must raise
    // an error and not pass for a missing file, which is ignored.
    QDir(dir.path()).mkdir("folder.ini");
    const QString folder = dir.filePath("folder.ini");
    EXPECT_THROW(g.LoadColumnPositions(folder, "Grid"), platform::EIniFileException);
    EXPECT_THROW(g.SaveColumnPositions(dir.filePath("no/such/dir/x.ini"), "Grid"), platform::EIniFileException);
    // The failed save must not create the missing directories or leave a file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/dir/x.ini")));
}

TEST_F(ColumnPositions, ColumnSizeSettingsChooseTheFile)
{
    TAdvColumnGrid g;
    designTable(g);
    // Key and section are set while the location is still the default, so the first save shows
    // that a file name in Key is not enough to choose the file.
    g.ColumnSize().SetKey(file());
    g.ColumnSize().SetSection("Main");
    // The default location is the per-user settings store, never the file named by Key.
    QTemporaryDir config;
    // The user settings are redirected to a temporary directory for this one save, so the test
    // does not write into the settings of whoever runs it. The path applies to the whole process
    // and is therefore set back right afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    g.SaveColPositions();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    EXPECT_FALSE(QFile::exists(file()));
    // From here on the same key means a file. The column is moved before saving, so the loaded
    // order d2 d0 d1 can only come from this second save.
    g.ColumnSize().SetLocation(clIniFile);
    g.MoveColumn(2, 0);
    g.SaveColPositions();
    TAdvColumnGrid b;
    designTable(b);
    // The other grid needs the same key, section and location before loading, as these three say
    // where the positions are found.
    b.ColumnSize().SetKey(file());
    b.ColumnSize().SetSection("Main");
    b.ColumnSize().SetLocation(clIniFile);
    b.LoadColPositions();
    EXPECT_EQ(order(b), (QStringList{"d2", "d0", "d1", "d3", "d4", "d5"}));
}

// ---------------------------------------------------------------------------------------------------------
// Column settings stream

// Gives every streamed setting of item i a value other than its default.
void configure(TAdvColumnGrid& g, int i, QMenu* menu)
{
    TGridColumnItem& c = *g.Columns()[i];
    // The column number is part of several values, here and in the header, name, tag and width, so
    // items stored in the wrong order would be noticed.
    c.SetAutoMinSize(11 + i);
    c.SetAutoMaxSize(300);
    c.SetAlignment(taCenter);
    c.SetBorders({cbTop, cbRight});
    TPen pen;
    pen.SetColor(clRed);
    pen.SetWidth(2);
    pen.SetStyle(psDot);
    pen.SetMode(pmXor);
    c.SetBorderPen(pen);
    c.SetCheckFalse("");
    c.SetCheckTrue("Ja");
    c.SetColor(clInfoBk);
    c.SetColumnPopup(menu);
    c.SetColumnPopupType(cpNormalCellsLClick);
    c.ComboItems().Add("Read");
    // The comma and the letter outside ASCII check that a list entry comes back as one entry with
    // its text intact.
    c.ComboItems().Add("Write, ümlaut");
    c.SetDropDownCount(12);
    c.SetEditLength(5);
    c.SetEditMask("!99");
    c.SetEditor(edComboList);
    c.Filter().Add("Small=<10");
    c.SetFilterCaseSensitive(true);
    c.SetFixed(true);
    c.SetFloatFormat("%.4f");
    TFont f;
    f.SetName("Verdana");
    f.SetHeight(-13);
    f.SetStyle({fsBold, fsItalic});
    f.SetColor(0x123456);
    c.SetFont(f);
    c.SetHeader(QStringLiteral("Head %1").arg(i));
    c.SetHeaderAlignment(taRightJustify);
    // The same font object serves three settings and only its name changes in between, so a header
    // or print font stored in the wrong place shows up by name.
    f.SetName("Tahoma");
    c.SetHeaderFont(f);
    c.SetMinSize(20);
    c.SetMaxSize(400);
    c.SetName(QStringLiteral("col%1").arg(i));
    c.SetPassword(true);
    c.SetPrintBorderCustom(false);
    c.SetPrintBorders({cbLeft});
    // The pen keeps width, style and mode from the cell border and changes just its colour, which
    // is the property that tells the two pens apart.
    pen.SetColor(clBlue);
    c.SetPrintBorderPen(pen);
    c.SetPrintColor(clSilver);
    c.SetPrintFontCustom(false);
    f.SetName("Courier");
    c.SetPrintFont(f);
    c.SetReadOnly(true);
    c.SetShowBands(true);
    c.SetSortStyle(ssAlphaNumericNoCase);
    c.SetSortPrefix("<");
    c.SetSortSuffix(">");
    c.SetSpinMax(99);
    c.SetSpinMin(-5);
    c.SetSpinStep(3);
    c.SetTag(42 + i);
    c.SetWidth(77 + i);
}

void expectSame(const TGridColumnItem& a, const TGridColumnItem& b)
{
    // The checks are not fatal, so one run reports all settings that differ. Pens are compared
    // property by property, and the popup menus by pointer, which means the loaded item must refer
    // to the very same menu.
    EXPECT_EQ(a.AutoMinSize(), b.AutoMinSize());
    EXPECT_EQ(a.AutoMaxSize(), b.AutoMaxSize());
    EXPECT_EQ(a.Alignment(), b.Alignment());
    EXPECT_EQ(a.Borders(), b.Borders());
    EXPECT_EQ(a.BorderPen().Color(), b.BorderPen().Color());
    EXPECT_EQ(a.BorderPen().Width(), b.BorderPen().Width());
    EXPECT_EQ(a.BorderPen().Style(), b.BorderPen().Style());
    EXPECT_EQ(a.BorderPen().Mode(), b.BorderPen().Mode());
    EXPECT_EQ(a.CheckFalse(), b.CheckFalse());
    EXPECT_EQ(a.CheckTrue(), b.CheckTrue());
    EXPECT_EQ(a.Color(), b.Color());
    EXPECT_EQ(a.ColumnPopup(), b.ColumnPopup());
    EXPECT_EQ(a.ColumnPopupType(), b.ColumnPopupType());
    EXPECT_EQ(a.ComboItems().Items(), b.ComboItems().Items());
    EXPECT_EQ(a.DropDownCount(), b.DropDownCount());
    EXPECT_EQ(a.EditLength(), b.EditLength());
    EXPECT_EQ(a.EditMask(), b.EditMask());
    EXPECT_EQ(a.Editor(), b.Editor());
    EXPECT_EQ(a.Filter().Items(), b.Filter().Items());
    EXPECT_EQ(a.FilterCaseSensitive(), b.FilterCaseSensitive());
    EXPECT_EQ(a.Fixed(), b.Fixed());
    EXPECT_EQ(a.FloatFormat(), b.FloatFormat());
    EXPECT_EQ(a.Font(), b.Font());
    EXPECT_EQ(a.Header(), b.Header());
    EXPECT_EQ(a.HeaderAlignment(), b.HeaderAlignment());
    EXPECT_EQ(a.HeaderFont(), b.HeaderFont());
    EXPECT_EQ(a.MinSize(), b.MinSize());
    EXPECT_EQ(a.MaxSize(), b.MaxSize());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Password(), b.Password());
    EXPECT_EQ(a.PrintBorderCustom(), b.PrintBorderCustom());
    EXPECT_EQ(a.PrintBorders(), b.PrintBorders());
    EXPECT_EQ(a.PrintBorderPen().Color(), b.PrintBorderPen().Color());
    EXPECT_EQ(a.PrintColor(), b.PrintColor());
    EXPECT_EQ(a.PrintFontCustom(), b.PrintFontCustom());
    EXPECT_EQ(a.PrintFont(), b.PrintFont());
    EXPECT_EQ(a.ReadOnly(), b.ReadOnly());
    EXPECT_EQ(a.ShowBands(), b.ShowBands());
    EXPECT_EQ(a.SortStyle(), b.SortStyle());
    EXPECT_EQ(a.SortPrefix(), b.SortPrefix());
    EXPECT_EQ(a.SortSuffix(), b.SortSuffix());
    EXPECT_EQ(a.SpinMax(), b.SpinMax());
    EXPECT_EQ(a.SpinMin(), b.SpinMin());
    EXPECT_EQ(a.SpinStep(), b.SpinStep());
    EXPECT_EQ(a.Tag(), b.Tag());
    EXPECT_EQ(a.Width(), b.Width());
}

// Two grids in one window, so that the popup menu reference is found by name.
class ColumnStream : public testing::Test {
protected:
    void SetUp() override
    {
        // The menu and both grids are children of the window, which deletes them. The object name
        // has to be set, because it is what the stream stores for the menu.
        menu = new QMenu(&window);
        menu->setObjectName("ColumnMenu");
        a = new TAdvColumnGrid(&window);
        b = new TAdvColumnGrid(&window);
        a->SetColCount(4);
        b->SetColCount(4);
        // Items 1 and 3 are configured, 0 and 2 keep their defaults, so a round trip covers both
        // kinds of item side by side.
        for (int i = 1; i < 4; i += 2) configure(*a, i, menu);
    }
    // Gives the bytes of a complete, valid stream of grid a, for tests that load it into other
    // grids or cut it short.
    QByteArray saved()
    {
        platform::TMemoryStream s;
        a->SaveColumnsToStream(s);
        return s.Memory();
    }
    QWidget window;
    QMenu* menu = nullptr;
    TAdvColumnGrid* a = nullptr;
    TAdvColumnGrid* b = nullptr;
};

TEST_F(ColumnStream, EveryStreamedSettingComesBack)
{
    platform::TMemoryStream s;
    // The settings are written between two other texts, as they would be inside a larger stream.
    // The first text is six bytes long, which is the position loading starts from.
    s.Write("prefix");
    a->SaveColumnsToStream(s);
    s.Write("after");
    s.SetPosition(6);
    b->LoadColumnsFromStream(s);
    EXPECT_EQ(s.Read(5), "after") << "the reader takes exactly what the writer wrote";
    ASSERT_EQ(b->Columns().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        // Names the item in the report, since the shared comparison does not know which column it
        // is looking at.
        SCOPED_TRACE(i);
        expectSame(*a->Columns()[i], *b->Columns()[i]);
    }
    EXPECT_EQ(b->Cells(1, 0), "Head 1") << "loaded headers show in the header row";
    // Item 3 was configured with 77 + 3. The grid's own width is asked here, so the loaded value
    // must reach the displayed column and not only its item.
    EXPECT_EQ(b->ColWidths(3), 80);
    EXPECT_EQ(b->Columns()[0]->DefIdx(), 0) << "the design position is not streamed";
}

TEST_F(ColumnStream, TheItemCountStaysOnePerColumn)
{
    // This grid is a local variable with the window as parent. It is destroyed at the end of the
    // test, before the window, and so is not deleted a second time; the parent is needed to find
    // the menu by name.
    TAdvColumnGrid wide(&window);
    wide.SetColCount(7);
    platform::TMemoryStream s(saved());
    wide.LoadColumnsFromStream(s);
    EXPECT_EQ(wide.Columns().Count(), 7);
    EXPECT_EQ(wide.ColCount(), 7);
    EXPECT_EQ(wide.Columns()[3]->Name(), "col3");

    // With two columns just the first two of the four stored items are taken, and the others must
    // not add columns.
    TAdvColumnGrid narrow(&window);
    narrow.SetColCount(2);
    // The first load has moved the position to the end of the data, so it must be set back before
    // the same stream can be read again.
    s.SetPosition(0);
    narrow.LoadColumnsFromStream(s);
    EXPECT_EQ(narrow.Columns().Count(), 2);
    EXPECT_EQ(narrow.Columns()[1]->Name(), "col1");
}

TEST_F(ColumnStream, StreamsToAndFromAFileAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("columns.bin");
    platform::TMemoryStream s;
    a->SaveColumnsToStream(s);
    s.SaveToFile(path);
    platform::TMemoryStream r;
    r.LoadFromFile(path);
    b->LoadColumnsFromStream(r);
    expectSame(*a->Columns()[3], *b->Columns()[3]);
    // A missing directory makes saving fail, and a missing file makes loading fail, both with a
    // stream error instead of an empty result.
    EXPECT_THROW(s.SaveToFile(dir.filePath("missing/columns.bin")), platform::EStreamError);
    EXPECT_THROW(r.LoadFromFile(dir.filePath("missing.bin")), platform::EStreamError);
}

// Cut anywhere, the stream is refused with a reason, the grid keeps every setting and the position stays.
TEST_F(ColumnStream, TruncatedStreamsChangeNothing)
{
    const QByteArray full = saved();
    // Item 2 has its defaults in the stream but the name col2 in this grid, so a partial load that
    // got as far as this item would wipe the name.
    configure(*b, 2, menu);
    // Tries each possible cut from no bytes at all to one byte short of the whole. The complete
    // length is left out, because that stream is valid.
    for (qsizetype n = 0; n < full.size(); ++n) {
        platform::TMemoryStream s(full.left(n));
        const std::string error = errorOf([&] { b->LoadColumnsFromStream(s); });
        ASSERT_NE(error, "no error") << "cut at " << n;
        EXPECT_EQ(s.Position(), 0);
        ASSERT_EQ(b->Columns()[2]->Name(), "col2") << "cut at " << n;
    }
    // This item was not configured, whereas the stream names it col1. A name appearing here would
    // mean that an earlier item was applied before the cut was noticed.
    EXPECT_EQ(b->Columns()[1]->Name(), "");
}

// The component is built by a function when the case runs, and the error is the full message,
// including the name of the property at fault.
struct BadStream {
    const char* name;
    std::function<platform::TStreamComponent()> make;
    std::string error;
};

// Builds a component of the accepted class with a single item, so a case has to spell out just the
// properties it wants refused.
platform::TStreamComponent columnsWith(std::vector<platform::TStreamProperty> Item)
{
    platform::TStreamComponent c;
    c.ClassName = "TAdvColumnGridIO";
    c.Properties.push_back({"Items", platform::TStreamValue::Collection({std::move(Item)})});
    return c;
}

class ColumnStreamContents : public ColumnStream, public testing::WithParamInterface<BadStream> {};

TEST_P(ColumnStreamContents, AreRefusedWithTheirReason)
{
    const BadStream& c = GetParam();
    // The streams with items hold one item, which belongs to column 0, so that column gets known
    // values that an unfinished load would overwrite.
    configure(*b, 0, menu);
    platform::TMemoryStream s;
    // The general component writer is used and not the grid's own, because it also writes classes,
    // properties and values that the grid would not produce.
    platform::WriteComponent(s, c.make());
    s.SetPosition(0);
    EXPECT_EQ(errorOf([&] { b->LoadColumnsFromStream(s); }), c.error);
    EXPECT_EQ(b->Columns()[0]->Name(), "col0");
    // Item 0 was configured with 77 + 0; the width cases must not replace it before they are
    // refused.
    EXPECT_EQ(b->Columns()[0]->Width(), 77);
    // The position is back at the start of the component after a refusal, so the caller can still
    // read the data in another way.
    EXPECT_EQ(s.Position(), 0);
}

using V = platform::TStreamValue;

// Types are taken strictly: the text 7 is no integer and the integer 1 is no boolean. Ranges count
// as well, since 1 << 30 is a valid integer but not an accepted width. In unknown_item_property a
// good name comes before the bad property, so the whole item must be checked before any of it is
// applied.
INSTANTIATE_TEST_SUITE_P(
    Contents, ColumnStreamContents,
    testing::Values(
        BadStream{"other_class",
                  [] {
                      platform::TStreamComponent c;
                      c.ClassName = "TForm";
                      return c;
                  },
                  "Stream holds TForm, not column settings"},
        BadStream{"unknown_component_property",
                  [] {
                      // An item without properties is acceptable by itself, so the message must
                      // come from the extra property on the component.
                      platform::TStreamComponent c = columnsWith({});
                      c.Properties.push_back({"Colour", V::Integer(1)});
                      return c;
                  },
                  "Property Colour does not exist"},
        BadStream{"items_not_a_collection",
                  [] {
                      platform::TStreamComponent c;
                      c.ClassName = "TAdvColumnGridIO";
                      c.Properties.push_back({"Items", V::Integer(3)});
                      return c;
                  },
                  "Invalid property value of Items"},
        BadStream{"unknown_item_property", [] { return columnsWith({{"Name", V::String("x")}, {"Bogus", V::Integer(1)}}); },
                  "Property Bogus does not exist"},
        BadStream{"integer_as_text", [] { return columnsWith({{"Tag", V::String("7")}}); }, "Invalid property value of Tag"},
        BadStream{"unknown_editor", [] { return columnsWith({{"Editor", V::Ident("edTurbo")}}); },
                  "Invalid property value of Editor"},
        BadStream{"unknown_border", [] { return columnsWith({{"Borders", V::Set({"cbTop", "cbMiddle"})}}); },
                  "Invalid property value of Borders"},
        BadStream{"absurd_width", [] { return columnsWith({{"Width", V::Integer(1 << 30)}}); },
                  "Invalid property value of Width"},
        BadStream{"negative_width", [] { return columnsWith({{"Width", V::Integer(-1)}}); }, "Invalid property value of Width"},
        BadStream{"absurd_font", [] { return columnsWith({{"Font.Height", V::Integer(-100000)}}); },
                  "Invalid property value of Font.Height"},
        BadStream{"boolean_as_integer", [] { return columnsWith({{"Fixed", V::Integer(1)}}); }, "Invalid property value of Fixed"}),
    [](const testing::TestParamInfo<BadStream>& i) { return i.param.name; });

TEST_F(ColumnStream, GarbageIsNotAColumnStream)
{
    configure(*b, 0, menu);
    // Text of sufficient length, no bytes at all and a block of equal bytes all fail with the read
    // error, whether the data is wrong from the start or simply absent.
    for (const QByteArray& bytes : {QByteArray("garbage that is long enough"), QByteArray(), QByteArray(4096, '\xff')}) {
        platform::TMemoryStream s(bytes);
        EXPECT_THROW(b->LoadColumnsFromStream(s), platform::EReadError);
    }
    EXPECT_EQ(b->Columns()[0]->Name(), "col0");
}

}  // namespace
