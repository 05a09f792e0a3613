// Layered-window stand-ins on top-level Qt windows: the picture UpdateLayeredWindow composes, the opacity and
// colour key of SetLayeredWindowAttributes, the refusals, and the lookup of the functions by module and name.
#include "platform/LayeredWindow.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A source picture: premultiplied, opaque blue except a half-transparent red pixel at (1, 0) and a magenta
// pixel at (2, 0).
QImage source()
{
    QImage img(4, 3, QImage::Format_ARGB32_Premultiplied);
    img.fill(qRgba(0, 0, 200, 255));
    // In a premultiplied format a colour channel may not exceed its alpha, so red 100 at alpha 128
    // stands for a plain red of about 199 (100 * 255 / 128).
    img.setPixel(1, 0, qRgba(100, 0, 0, 128));
    img.setPixel(2, 0, qRgba(255, 0, 255, 255));
    return img;
}

TEST(LayeredWindow, UpdateMovesSizesAndTakesThePictureWithPerPixelAlpha)
{
    QWidget w;
    const QImage src = source();
    const TPoint dp{30, 40};
    const TSize sz{4, 3};
    // A constant alpha of 255 changes nothing, so with AC_SRC_ALPHA the alpha stored in each
    // source pixel is all that counts.
    const TBlendFunction blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The window is never shown in this test: place, size and picture must all be taken by the
    // call itself.
    EXPECT_EQ(platform::UpdateLayeredWindow(&w, nullptr, &dp, &sz, &src, nullptr, 0, &blend, ULW_ALPHA), 1);
    EXPECT_EQ(w.pos(), QPoint(30, 40));
    EXPECT_EQ(w.size(), QSize(4, 3));
    EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));
    const QImage pic = platform::LayeredWindowPicture(&w);
    ASSERT_EQ(pic.size(), QSize(4, 3));
    EXPECT_EQ(pic.pixel(0, 0), qRgba(0, 0, 200, 255));
    EXPECT_EQ(qAlpha(pic.pixel(1, 0)), 128);
    // The window shows that picture instead of its own painting.
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The far corner of the 4 x 3 picture, so the grab must cover the window to its last pixel.
    EXPECT_EQ(shown.pixel(3, 2), qRgba(0, 0, 200, 255));
    EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 128);
}

TEST(LayeredWindow, ConstantAlphaColourKeyAndOpaque)
{
    QWidget w;
    const QImage src = source();
    const TSize sz{4, 3};
    // The last field is 0 instead of AC_SRC_ALPHA, which leaves 128 as the only strength.
    TBlendFunction blend{AC_SRC_OVER, 0, 128, 0};
    // Constant alpha only: every pixel at half strength, the source's own alpha ignored.
    ASSERT_EQ(platform::UpdateLayeredWindow(&w, nullptr, nullptr, &sz, &src, nullptr, 0, &blend, ULW_ALPHA), 1);
    QImage pic = platform::LayeredWindowPicture(&w);
    // Blue 200 * 128 / 255 gives 100 and alpha 255 * 128 / 255 gives 128, because the result is
    // premultiplied too.
    EXPECT_EQ(pic.pixel(0, 0), qRgba(0, 0, 100, 128));
    // This pixel already had alpha 128. Had that been applied as well, the result would be about
    // 64 (128 * 128 / 255).
    EXPECT_EQ(qAlpha(pic.pixel(1, 0)), 128);
    // The colour key (0x00BBGGRR magenta) drops its pixels.
    blend.SourceConstantAlpha = 255;
    ASSERT_EQ(platform::UpdateLayeredWindow(&w, nullptr, nullptr, &sz, &src, nullptr, 0xFF00FF, &blend, ULW_COLORKEY), 1);
    pic = platform::LayeredWindowPicture(&w);
    // A dropped pixel is zero in all four channels, as full transparency requires in a
    // premultiplied picture.
    EXPECT_EQ(pic.pixel(2, 0), 0u);
    EXPECT_EQ(pic.pixel(0, 0), qRgba(0, 0, 200, 255));
    // Opaque: alpha plays no part.
    ASSERT_EQ(platform::UpdateLayeredWindow(&w, nullptr, nullptr, &sz, &src, nullptr, 0, &blend, ULW_OPAQUE), 1);
    EXPECT_EQ(qAlpha(platform::LayeredWindowPicture(&w).pixel(1, 0)), 255);
}

TEST(LayeredWindow, SourcePointTakesAPartOfTheSource)
{
    QWidget w;
    const QImage src = source();
    const TSize sz{2, 1};
    // With a width of 2 the part covers source columns 1 and 2, so column 1 of the result is the
    // magenta pixel from source column 2.
    const TPoint sp{1, 0};
    const TBlendFunction blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_EQ(platform::UpdateLayeredWindow(&w, nullptr, nullptr, &sz, &src, &sp, 0, &blend, ULW_ALPHA), 1);
    const QImage pic = platform::LayeredWindowPicture(&w);
    ASSERT_EQ(pic.size(), QSize(2, 1));
    EXPECT_EQ(pic.pixel(1, 0), qRgba(255, 0, 255, 255));
}

// Each row spoils one argument of a call that also asks for a move and a resize. A function that
// applied anything before it had checked everything would leave a trace in the position, size or
// picture.
TEST(LayeredWindow, RefusalsChangeNothing)
{
    QWidget w;
    // Place and size differ from the requested (50, 50) and 4 x 3, so even a partly applied call
    // shows.
    w.move(7, 8);
    w.resize(20, 10);
    QWidget child(&w);
    const QImage src = source();
    const QImage nullImage;
    const TBlendFunction blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const TBlendFunction badOp{1, 0, 255, AC_SRC_ALPHA};
    // The source is 4 wide: a part 4 wide starting at column 3 would need columns up to 6, and one
    // starting at -1 begins before the picture.
    const TPoint dp{50, 50}, outside{3, 0}, negative{-1, 0};
    // The size tooBig asks for 5 columns of a source that has 4.
    const TSize sz{4, 3}, zero{0, 3}, tooBig{5, 3};
    struct Case {
        const char* name;
        QWidget* window;
        const TSize* size;
        const QImage* src;
        const TPoint* srcPoint;
        const TBlendFunction* blend;
        unsigned flags;
    };
    const Case cases[] = {
        {"no window", nullptr, &sz, &src, nullptr, &blend, ULW_ALPHA},
        {"child window", &child, &sz, &src, nullptr, &blend, ULW_ALPHA},
        {"unknown flag", &w, &sz, &src, nullptr, &blend, 0x10},
        {"alpha without blend", &w, &sz, &src, nullptr, nullptr, ULW_ALPHA},
        {"other blend operation", &w, &sz, &src, nullptr, &badOp, ULW_ALPHA},
        {"empty size", &w, &zero, &src, nullptr, &blend, ULW_ALPHA},
        {"size without source", &w, &sz, nullptr, nullptr, &blend, ULW_ALPHA},
        {"part beyond the source", &w, &sz, &src, &outside, &blend, ULW_ALPHA},
        {"part before the source", &w, &sz, &src, &negative, &blend, ULW_ALPHA},
        {"source smaller than size", &w, &tooBig, &src, nullptr, &blend, ULW_ALPHA},
        {"null source", &w, &sz, &nullImage, nullptr, &blend, ULW_ALPHA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::UpdateLayeredWindow(c.window, nullptr, &dp, c.size, c.src, c.srcPoint, 0, c.blend, c.flags), 0);
        // All rows share this window, so a change let through by one row would also fail the rows
        // after it.
        EXPECT_EQ(w.pos(), QPoint(7, 8));
        EXPECT_EQ(w.size(), QSize(20, 10));
        EXPECT_TRUE(platform::LayeredWindowPicture(&w).isNull());
    }
    // Only moving is fine without a source.
    EXPECT_EQ(platform::UpdateLayeredWindow(&w, nullptr, &dp, nullptr, nullptr, nullptr, 0, nullptr, 0), 1);
    EXPECT_EQ(w.pos(), QPoint(50, 50));
    EXPECT_TRUE(platform::LayeredWindowPicture(nullptr).isNull());
}

// Paints its left half red and its right half blue.
class TwoColours : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width() / 2, height(), Qt::red);
        // The right part takes the rest of the width, so an odd width leaves no unpainted column.
        // At 20 wide, columns 0 to 9 are red and 10 to 19 blue.
        p.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::blue);
    }
};

TEST(LayeredWindow, AttributesSetOpacityAndCutTheKeyColourOut)
{
    TwoColours w;
    w.resize(20, 10);
    QWidget child(&w);
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&w, 0, 64, LWA_ALPHA), 1);
    EXPECT_NEAR(w.windowOpacity(), 64 / 255.0, 1e-9);
    // For Qt an empty mask means no mask at all, so the whole window is visible.
    EXPECT_TRUE(w.mask().isEmpty());

    // The alpha of 0 passed here must be ignored because LWA_ALPHA is not set; taken literally it
    // would make the window invisible.
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&w, clRed, 0, LWA_COLORKEY), 1);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);  // without LWA_ALPHA the window is opaque
    EXPECT_FALSE(w.mask().contains(QPoint(3, 3)));
    EXPECT_TRUE(w.mask().contains(QPoint(15, 3)));
    // Dropping the key brings the whole window back.
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&w, clRed, 200, LWA_ALPHA), 1);
    EXPECT_TRUE(w.mask().isEmpty());

    // A window all in the key colour shows nothing (an empty mask would show everything).
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&w, clRed, 0, LWA_COLORKEY), 1);
    // Changing the key from red to blue must bring back the left half that the red key had cut
    // out. The mask therefore has to come from the full painting, not from what the earlier mask
    // left of it.
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&w, clBlue, 0, LWA_COLORKEY), 1);
    EXPECT_TRUE(w.mask().contains(QPoint(3, 3)));
    EXPECT_FALSE(w.mask().contains(QPoint(15, 3)));

    // The last three calls are refused: no window, a child window, and a flag that is neither
    // LWA_COLORKEY nor LWA_ALPHA.
    EXPECT_EQ(platform::SetLayeredWindowAttributes(nullptr, 0, 64, LWA_ALPHA), 0);
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&child, 0, 64, LWA_ALPHA), 0);
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&w, 0, 64, 0x4), 0);
}

TEST(LayeredWindow, AWindowOfOnlyTheKeyColourShowsNothing)
{
    QWidget w;
    w.resize(10, 10);
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    // Pure green equals clLime, so the filled background matches the key in every pixel.
    pal.setColor(QPalette::Window, Qt::green);
    w.setPalette(pal);
    EXPECT_EQ(platform::SetLayeredWindowAttributes(&w, clLime, 0, LWA_COLORKEY), 1);
    // Both checks are needed: an empty mask would show the whole window, so the mask must hold
    // some region, yet one that lies wholly outside the window.
    ASSERT_FALSE(w.mask().isEmpty());
    EXPECT_TRUE(w.mask().intersected(QRegion(w.rect())).isEmpty());
}

TEST(LayeredWindow, TheSystemLookupFindsBothFunctionsByName)
{
    using platform::GetSystemProcAddress;
    // The module name is matched in either case, as this call and the next show.
    EXPECT_EQ(GetSystemProcAddress("USER32.DLL", "UpdateLayeredWindow"), reinterpret_cast<void*>(&platform::UpdateLayeredWindow));
    EXPECT_EQ(GetSystemProcAddress("user32.dll", "SetLayeredWindowAttributes"),
              reinterpret_cast<void*>(&platform::SetLayeredWindowAttributes));
    // The function name must match as a whole: a longer name that begins with a known one is not
    // found, nor is a known name under another module.
    EXPECT_EQ(GetSystemProcAddress("USER32.DLL", "UpdateLayeredWindowIndirect"), nullptr);
    EXPECT_EQ(GetSystemProcAddress("GDI32.DLL", "UpdateLayeredWindow"), nullptr);
    EXPECT_EQ(GetSystemProcAddress("USER32.DLL", nullptr), nullptr);

    // A replaced lookup is used until the previous one is put back; an empty one restores the platform's.
    auto previous = platform::SetSystemProcLookup([](const QString&, const char*) -> void* { return nullptr; });
    // The lookup is shared by the whole program, so it has to be put back before the test ends or
    // later lookups would go on answering null.
    EXPECT_EQ(GetSystemProcAddress("USER32.DLL", "UpdateLayeredWindow"), nullptr);
    platform::SetSystemProcLookup(previous);
    EXPECT_NE(GetSystemProcAddress("USER32.DLL", "UpdateLayeredWindow"), nullptr);
    platform::SetSystemProcLookup([](const QString&, const char*) -> void* { return nullptr; });
    platform::SetSystemProcLookup(nullptr);
    EXPECT_NE(GetSystemProcAddress("USER32.DLL", "UpdateLayeredWindow"), nullptr);
}

}  // namespace
