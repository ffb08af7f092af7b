/*
 * Draws standard icons of the style in both themes, reduces each to its most opaque pixel and
 * compares that with the theme's text or muted colour. The theme applies to the whole application,
 * so the fixture puts the light one back after every test.
 */
#include "widgets/theme_aware_style.h"

#include "gui_support/gui_test_support.h"
#include "widgets/glyph_icon.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class ThemeAwareStyleTest : public GuiFixture {
protected:
    void TearDown() override {
        applyTheme(false);
        GuiFixture::TearDown();
    }
};

// The most opaque pixel colour of an icon drawn at 24 x 24.
QColor strongestPixel(const QIcon& icon, QIcon::Mode mode) {
    const QImage image = icon.pixmap(24, 24, mode).toImage();
    QColor strongest(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Of equally opaque pixels the first one stays. A blank icon gives alpha 0 and fails
            // the check for 255.
            if (colour.alpha() > strongest.alpha()) {
                strongest = colour;
            }
        }
    }
    return strongest;
}

bool sameColour(const QColor& a, const QColor& b) {
    // A difference of 2 per channel absorbs rounding in half-transparent pixels. Alpha is left out
    // and checked separately.
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

TEST_F(ThemeAwareStyleTest, ToolbarAndButtonGlyphsFollowTheTheme) {
    ThemeAwareStyle style(QStyleFactory::create("Fusion"));
    for (const bool dark : {false, true}) {
        applyTheme(dark);
        const QColor text(themeColours(dark).text);
        for (const QStyle::StandardPixmap pixmap :
             {QStyle::SP_MediaPlay, QStyle::SP_DialogCloseButton, QStyle::SP_FileIcon,
              QStyle::SP_DesktopIcon, QStyle::SP_DialogOkButton}) {
            // One style object serves both themes, so the icon is requested again after each
            // change.
            const QIcon icon = style.standardIcon(pixmap);
            const QColor normal = strongestPixel(icon, QIcon::Normal);
            EXPECT_EQ(normal.alpha(), 255) << pixmap;
            EXPECT_TRUE(sameColour(normal, text)) << pixmap << " dark " << dark;
            // Disabled glyphs are the muted colour, faded.
            const QColor disabled = strongestPixel(icon, QIcon::Disabled);
            EXPECT_TRUE(sameColour(disabled, QColor(themeColours(dark).muted))) << pixmap;
            // 141 of 255 is about 55 percent opacity.
            EXPECT_LE(disabled.alpha(), 141);
        }
    }
    // Others stay Fusion's own.
    EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxWarning).isNull());
}

} // namespace
