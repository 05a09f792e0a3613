// The font configuration read ahead at start on a thread of its own.
#include "platform/StartupFonts.h"

#include <QApplication>
#include <QFontMetrics>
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

}  // namespace
