// The visual settings file: its golden form, a round trip onto another grid, keys read in any case and
// order, absent keys read as empty values, and values that do not convert refusing the whole file.
#include "controls/grid/AdvGrid.h"

#include "controls/grid/GridTestSupport.h"
#include "controls/grid_data/GridFilesTestSupport.h"
#include "controls/grid_data/GridVisualProps.h"

#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using gridfilestest::expectGolden;

namespace {

// Each test gets a temporary folder of its own and one settings file in it. saved() and load()
// share that file, so each call writes over what the one before left there. The bytes saved()
// returns are a copy and stay good after the file is overwritten.
class VisualProps : public testing::Test {
public:
    QString file() const { return dir.filePath("visual.txt"); }
    // The file stays on disk after the call, so a test can follow this with
    // LoadVisualProps(file()) to read back exactly the text returned here.
    QByteArray saved(TZurIrovodUdav& g)
    {
        g.SaveVisualProps(file());
        return testsupport::ReadAll(file());
    }
    // An error from the load passes straight to the caller. Tests that expect a refusal write the
    // file themselves and call LoadVisualProps inside errorOf instead.
    void load(TZurIrovodUdav& g, const QByteArray& text)
    {
        testsupport::WriteAll(file(), text);
        g.LoadVisualProps(file());
    }
    // Lines, then every key of a grid as made: the first line of a key counts, so Lines win.
    QByteArray overDefaults(const QByteArray& Lines)
    {
        TZurIrovodUdav fresh;
        fresh.SetLook(glCustom);
        // The appended keys supply the integers, without which a file of one or two lines would be
        // refused. saved() writes to the shared file here, which does not disturb load(g,
        // overDefaults(...)), as the text is complete before load() writes it.
        return Lines + saved(fresh);
    }
    QTemporaryDir dir;
};

// The golden file of the customised grid depends on each value here, and
// AbsentKeysReadAsEmptyValues counts on some of them: URLShow and the bands being on, csFlat and
// bdGradientVert. A change here means changing those too.
void customise(TZurIrovodUdav& g)
{
    // A look brings colours of its own, so it is chosen before the single properties are set.
    g.SetLook(glCustom);
    g.SetColor(0x00E0F0FF);
    g.SetSelectionColor(clNavy);
    g.SetSelectionTextColor(clWhite);
    g.SetURLShow(true);
    g.SetActiveRowShow(true);
    g.SetActiveRowColor(0x00ABCDEF);
    // The font starts as a copy of the grid's own, so whatever is not set below keeps the grid's
    // value.
    TFont f;
    f.Assign(g.Font());
    f.SetName(QString::fromUtf8("Liberation Sans"));
    f.SetSize(11);
    f.SetStyle(TFontStyles{fsBold, fsStrikeOut});
    f.SetColor(clMaroon);
    g.SetFont(f);
    g.Balloon().SetTransparency(200);
    g.Bands().SetActive(true);
    g.Bands().SetPrimaryColor(clCream);
    g.ControlLook().SetControlStyle(csFlat);
    g.ControlLook().SetCheckSize(17);
    g.Grouping().SetHeaderLineWidth(3);
    g.Grouping().SetSummaryLine(true);
    g.SetGridLineColor(clGray);
    g.BackGround().SetTop(-5);
    g.BackGround().SetDisplay(bdGradientVert);
    g.BackGround().SetCells(bcAll);
}

TEST_F(VisualProps, GoldenFilesOfTheDefaultAndOfACustomisedGrid)
{
    TZurIrovodUdav plain;
    expectGolden("visualprops/default/visual.txt", saved(plain));
    TZurIrovodUdav custom;
    customise(custom);
    expectGolden("visualprops/custom/visual.txt", saved(custom));
}

TEST_F(VisualProps, AFileReadOntoAnotherGridGivesItTheSameLooks)
{
    TZurIrovodUdav src;
    customise(src);
    const QByteArray text = saved(src);
    TZurIrovodUdav dst;
    dst.SetLook(glCustom);
    load(dst, text);
    // Equal text shows that the written keys came back alike. The two checks after it ask the grid
    // itself, not a second save.
    EXPECT_EQ(saved(dst), text);
    EXPECT_EQ(dst.Font().Name(), "Liberation Sans");
    EXPECT_EQ(dst.BackGround().Top(), -5);
}

// The XP and Qelt looks give the search footer no colours, and the file says so.
TEST_F(VisualProps, TheSearchFooterOfTheXpAndQeltLooksIsSavedWithoutColours)
{
    for (TGridLook look : {glXP, glQelt}) {
        SCOPED_TRACE(int(look));
        TZurIrovodUdav g;
        // Going through glStandard first makes the next call a real change of look, whatever look
        // a new grid starts with.
        g.SetLook(glStandard);
        g.SetLook(look);
        const QByteArray text = saved(g);
        // The equals sign keeps this from matching the ColorTo line, and the line break makes
        // clNone the whole value.
        EXPECT_TRUE(text.contains("SearchFooter.Color=clNone\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("SearchFooter.ColorTo=clNone\r\n")) << text.toStdString();
    }
}

TEST_F(VisualProps, KeysAreFoundInAnyCaseAndOrderAndTheFirstLineOfAKeyCounts)
{
    TZurIrovodUdav g;
    // Color stands here twice and once more in the appended defaults; the first, $00102030, must
    // win. LOOK=glxp likewise wins over the glCustom of the defaults, and the colours given in the
    // file must hold although a look is read with them.
    load(g, overDefaults("balloon.backGROUNDcolor=clRed\r\nfont.style=fsItalic,fsBold\r\nLOOK=glxp\r\nColor=$00102030\r\nColor=clBlue\r\n"));
    EXPECT_EQ(g.Balloon().BackgroundColor(), clRed);
    EXPECT_TRUE(g.Font().Style().Contains(fsBold));
    EXPECT_TRUE(g.Font().Style().Contains(fsItalic));
    EXPECT_EQ(g.Look(), glXP);
    EXPECT_EQ(g.Color(), 0x00102030u);
}

TEST_F(VisualProps, BooleansAreTrueOnlyForTrueInAnyCase)
{
    // Text other than "true" reads as false and does not refuse the file, unlike an integer that
    // does not convert.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"TRUE", true}, {"True", true}, {"true", true}, {"1", false}, {"yes", false}, {"", false}};
    for (const auto& [value, expected] : cases) {
        TZurIrovodUdav g;
        // The grid starts with the opposite value, so the expected one can only come from the
        // file.
        g.SetURLShow(!expected);
        load(g, overDefaults("URLShow=" + value + "\r\n"));
        EXPECT_EQ(g.URLShow(), expected) << value.toStdString();
    }
}

TEST_F(VisualProps, AnEmptyStyleClearsItAndUnknownLooksKeepTheLook)
{
    TZurIrovodUdav g;
    TFont f;
    f.Assign(g.Font());
    f.SetStyle(TFontStyles{fsBold});
    g.SetFont(f);
    // glSoft differs from the glCustom in the appended defaults. If the empty Look line were
    // passed over in favour of the later one, the look would change and the check below would
    // fail.
    g.SetLook(glSoft);
    load(g, overDefaults("Font.Style=\r\nLook=\r\n"));
    EXPECT_TRUE(g.Font().Style().Empty());
    EXPECT_EQ(g.Look(), glSoft);
    load(g, overDefaults("Look=glNoSuchLook\r\n"));
    EXPECT_EQ(g.Look(), glSoft);
}

// An absent key reads as an empty value: colours none, Booleans false, no font style, an empty font name,
// enumerations unchanged; an absent integer does not convert, so the file is refused.
TEST_F(VisualProps, AbsentKeysReadAsEmptyValues)
{
    // These ten integers are all a file needs in order to load; the keys left out here read as
    // empty.
    const QByteArray integers = "Font.Size=12\r\nActiveCellFont.Size=9\r\nFixedFont.Size=8\r\nBalloon.Transparency=7\r\n"
                                "ControlLook.CheckSize=15\r\nControlLook.RadioSize=14\r\nGrouping.HeaderLineWidth=2\r\n"
                                "Grouping.SummaryLineWidth=3\r\nBackGround.Top=4\r\nBackGround.Left=5\r\n";
    TZurIrovodUdav g;
    // The grid starts with values that differ from the empty ones, so the checks below can tell a
    // cleared property from one that was not touched.
    customise(g);
    load(g, integers);
    EXPECT_EQ(g.Color(), clNone);
    EXPECT_EQ(g.SelectionColor(), clNone);
    EXPECT_EQ(g.Balloon().BackgroundColor(), clNone);
    EXPECT_FALSE(g.URLShow());
    EXPECT_FALSE(g.Bands().Active());
    EXPECT_EQ(g.Font().Color(), clNone);
    EXPECT_TRUE(g.Font().Style().Empty());
    EXPECT_EQ(g.Font().Name(), "");
    EXPECT_EQ(g.Font().Size(), 12);
    EXPECT_EQ(g.Balloon().Transparency(), 7);
    EXPECT_EQ(g.ControlLook().ControlStyle(), csFlat);
    EXPECT_EQ(g.BackGround().Display(), bdGradientVert);

    for (const char* missing : {"Font.Size", "Balloon.Transparency", "BackGround.Left"}) {
        SCOPED_TRACE(missing);
        QByteArray text = integers;
        // Renaming a key makes it absent while its line stays. With "Font.Size" the replacement
        // also matches inside ActiveCellFont.Size and FixedFont.Size, so all three sizes are
        // absent in that round.
        text.replace(QByteArray(missing) + "=", "Not" + QByteArray(missing) + "=");
        TZurIrovodUdav h;
        customise(h);
        const QByteArray before = saved(h);
        // This has to come after saved(h), which writes to the same file and would otherwise
        // replace the text under test.
        testsupport::WriteAll(file(), text);
        EXPECT_EQ(errorOf([&] { h.LoadVisualProps(file()); }), "'' is not a valid integer value");
        EXPECT_EQ(saved(h), before);
    }
}

TEST_F(VisualProps, AValueThatDoesNotConvertRefusesTheWholeFile)
{
    // Values convert as they stand: a leading blank is all the integer conversion skips.
    for (const QByteArray& bad : {QByteArray("Font.Size=big\r\n"), QByteArray("HintColor=notacolour\r\n"), QByteArray("Font.Size=12 \r\n"),
                                  QByteArray("Color= clRed\r\n"), QByteArray("Color=clRed \r\n")}) {
        SCOPED_TRACE(bad.toStdString());
        TZurIrovodUdav g;
        const QByteArray before = saved(g);
        // The valid SelectionColor comes before the bad line, so the comparison below also shows
        // that values which did convert are not applied when a later one fails.
        testsupport::WriteAll(file(), overDefaults("SelectionColor=clRed\r\n" + bad));
        // A colour that does not convert is reported with the same integer message as a size.
        EXPECT_NE(errorOf([&] { g.LoadVisualProps(file()); }).find("is not a valid integer value"), std::string::npos);
        EXPECT_EQ(saved(g), before);
    }
    TZurIrovodUdav g;
    load(g, overDefaults("Font.Size= 12\r\n"));
    EXPECT_EQ(g.Font().Size(), 12);
}

// Any integer converts for the balloon's transparency; the property keeps its byte.
TEST_F(VisualProps, TheBalloonTransparencyTakesTheLowByteOfAnyInteger)
{
    // 300 is 0x12C, whose low byte 0x2C is 44; -1 and $1FF both end in the byte 0xFF, which is
    // 255.
    for (const auto& [text, expected] : std::vector<std::pair<QByteArray, int>>{{"255", 255}, {"300", 44}, {"-1", 255}, {"$1FF", 255}}) {
        SCOPED_TRACE(text.toStdString());
        TZurIrovodUdav g;
        load(g, overDefaults("Balloon.Transparency=" + text + "\r\n"));
        EXPECT_EQ(g.Balloon().Transparency(), expected);
    }
}

TEST_F(VisualProps, FilesThatCannotBeOpenedOrCreatedSaySo)
{
    TZurIrovodUdav g;
    EXPECT_EQ(errorOf([&] { g.LoadVisualProps(dir.filePath("missing.txt")); }), ("Cannot open file " + dir.filePath("missing.txt")).toStdString());
    // The folder no/dir is not made beforehand, so the file cannot be created there. Both messages
    // are compared whole, path included.
    EXPECT_EQ(errorOf([&] { g.SaveVisualProps(dir.filePath("no/dir/v.txt")); }), ("Cannot Create " + dir.filePath("no/dir/v.txt")).toStdString());
}

TEST(VisualPropsColors, ColoursAreWrittenByNameOrAsEightHexDigits)
{
    EXPECT_EQ(TGridVisualProps::colorToString(clWindow), "clWindow");
    EXPECT_EQ(TGridVisualProps::colorToString(clBlack), "clBlack");
    EXPECT_EQ(TGridVisualProps::colorToString(clNone), "clNone");
    EXPECT_EQ(TGridVisualProps::colorToString(0x00ABCDEF), "$00ABCDEF");
    EXPECT_EQ(TGridVisualProps::stringToColor("clwindow"), clWindow);
    EXPECT_EQ(TGridVisualProps::stringToColor("$00ABCDEF"), 0x00ABCDEFu);
    EXPECT_EQ(TGridVisualProps::stringToColor("255"), 255u);
    EXPECT_FALSE(TGridVisualProps::stringToColor("clNoSuch").has_value());
    // Nine hex digits here make a 33-bit number, too large for a colour, so the result is no value
    // and not a cut-off one.
    EXPECT_FALSE(TGridVisualProps::stringToColor("$1FFFFFFFF").has_value());
}

}  // namespace

// Whatever size, width or place the grid holds is written, and the file reads back on the same grid.
TEST_F(VisualProps, EverySizeAndPlaceTheGridHoldsReadsBack)
{
    // One property per case: set puts the value into the grid, and get reads the same property
    // before and after the load.
    struct Case {
        const char* what;
        std::function<void(TZurIrovodUdav&)> set;
        std::function<int(TZurIrovodUdav&)> get;
    };
    // points is captured by value because the returned function runs long after this call has
    // ended.
    const auto fontSize = [](int points) {
        return [points](TZurIrovodUdav& g) {
            TFont f;
            f.Assign(g.Font());
            f.SetSize(points);
            g.SetFont(f);
        };
    };
    // Zero, negative and very large numbers, to show that loading puts no narrower range on them
    // than the grid itself does.
    const std::vector<Case> cases = {
        {"font size 0", fontSize(0), [](TZurIrovodUdav& g) { return g.Font().Size(); }},
        {"font size -11", fontSize(-11), [](TZurIrovodUdav& g) { return g.Font().Size(); }},
        {"font size 1200", fontSize(1200), [](TZurIrovodUdav& g) { return g.Font().Size(); }},
        {"check size 2000", [](TZurIrovodUdav& g) { g.ControlLook().SetCheckSize(2000); },
         [](TZurIrovodUdav& g) { return g.ControlLook().CheckSize(); }},
        {"radio size -3", [](TZurIrovodUdav& g) { g.ControlLook().SetRadioSize(-3); },
         [](TZurIrovodUdav& g) { return g.ControlLook().RadioSize(); }},
        {"summary line width 5000", [](TZurIrovodUdav& g) { g.Grouping().SetSummaryLineWidth(5000); },
         [](TZurIrovodUdav& g) { return g.Grouping().SummaryLineWidth(); }},
        {"background left -2000000", [](TZurIrovodUdav& g) { g.BackGround().SetLeft(-2000000); },
         [](TZurIrovodUdav& g) { return g.BackGround().Left(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZurIrovodUdav g;
        g.SetLook(glCustom);
        c.set(g);
        // The value is asked from the grid and not taken from the case, so the test holds whatever
        // the setter makes of the number: what the grid holds is what must survive.
        const int value = c.get(g);
        const QByteArray text = saved(g);
        // This reads the file the saved() call just above left behind. The grid already holds the
        // value, so the main point is that loading does not refuse what saving wrote.
        EXPECT_NO_THROW(g.LoadVisualProps(file()));
        EXPECT_EQ(c.get(g), value);
        EXPECT_EQ(saved(g), text);
    }
}
