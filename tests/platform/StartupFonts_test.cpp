// The font configuration: read ahead at start on a thread of its own, and the tests' own.
#include "platform/StartupFonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

TEST(FontConfigurationAhead, LeavesTheLibraryReadForTheFirstText)
{
    // Nothing begun: returns at once.
    platform::AwaitFontConfiguration();
    platform::BeginFontConfiguration();
    platform::BeginFontConfiguration();  // a second start does nothing
    platform::AwaitFontConfiguration();
    platform::AwaitFontConfiguration();

    FcConfig* config = FcConfigGetCurrent();
    ASSERT_NE(config, nullptr);
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->nfont, 0);
    EXPECT_GT(QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Configuration")), 0);
}

// The tests run on their own font configuration (see test_main), so text measures and renders alike on
// any machine: only the DejaVu faces exist, whatever else is installed, and the families the program and
// the tests ask for land on the same faces under the same rules.
TEST(TestFonts, OnlyTheDejaVuFacesUnderFixedRules)
{
    EXPECT_EQ(qgetenv("FONTCONFIG_FILE"), QByteArrayLiteral(CFG_TEST_FONTS_CONF));
    FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    QStringList files;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files << QFileInfo(QString::fromUtf8(reinterpret_cast<const char*>(file))).fileName();
    }
    const std::string all = files.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(files.filter(QRegularExpression(QStringLiteral("^DejaVu.*\\.ttf$"))).join(QLatin1Char(' ')).toStdString(), all);
    EXPECT_EQ(files.size(), 22) << all;

    const struct {
        const char* asked;
        const char* got;
    } cases[] = {
        {"Tahoma", "DejaVu Sans"},       {"Arial", "DejaVu Sans"},          {"MS Sans Serif", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},      {"Sans Serif", "DejaVu Sans"},     {"Times New Roman", "DejaVu Serif"},
        {"Courier", "DejaVu Sans Mono"}, {"Courier New", "DejaVu Sans Mono"}, {"DejaVu Serif", "DejaVu Serif"},
    };
    for (const auto& c : cases) {
        QFont f(QString::fromLatin1(c.asked));
        f.setPixelSize(12);
        EXPECT_EQ(QFontInfo(f).family().toStdString(), c.got) << c.asked;
    }
    // The stock rules: hinted lightly and antialiased; italic is the real oblique face.
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:pixelsize=12:italic"));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, p, &res);
    ASSERT_NE(m, nullptr);
    int hintStyle = -1;
    FcBool antialias = FcFalse;
    FcChar8* file = nullptr;
    EXPECT_EQ(FcPatternGetInteger(m, FC_HINT_STYLE, 0, &hintStyle), FcResultMatch);
    EXPECT_EQ(hintStyle, FC_HINT_SLIGHT);
    EXPECT_EQ(FcPatternGetBool(m, FC_ANTIALIAS, 0, &antialias), FcResultMatch);
    EXPECT_TRUE(antialias);
    ASSERT_EQ(FcPatternGetString(m, FC_FILE, 0, &file), FcResultMatch);
    EXPECT_EQ(QFileInfo(QString::fromUtf8(reinterpret_cast<const char*>(file))).fileName().toStdString(), "DejaVuSans-Oblique.ttf");
    FcPatternDestroy(m);
    FcPatternDestroy(p);
}

}  // namespace
