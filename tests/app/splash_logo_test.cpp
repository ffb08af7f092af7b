/*
 * Checks that the logo's stored bytes and the pixmap made from them agree in size, row order and
 * colour order, by comparing sample pixels.
 */
#include "app/splash_logo.h"

#include "gui_support/gui_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(SplashLogoTest, StoredBottomRowFirstAsBlueGreenRed) {
    const auto& stored = splashLogoPixels();
    EXPECT_EQ(stored.size(), 37632u);
    const QImage image = splashLogoPixmap().toImage();
    ASSERT_EQ(image.size(), QSize(112, 112));
    for (int storedRow : {0, 30, 111}) {
        const int y = 111 - storedRow;
        for (int x : {0, 20, 56, 90}) {
            // A row is 112 * 3 = 336 bytes without padding. Stored row 30 and x 20 give offset
            // 10140, shown at y 81.
            const std::size_t at = static_cast<std::size_t>(storedRow) * 336 + x * 3;
            EXPECT_EQ(image.pixelColor(x, y), QColor(stored[at + 2], stored[at + 1], stored[at]))
                << x << "," << y;
        }
    }
    // The side HUBs sit above the middle: a picture upside down would show background there.
    EXPECT_EQ(image.pixelColor(0, 0), QColor("#141C28"));
    // Row 65 mirrors row 46 (111 - 46), so an upside-down picture fails one of these two checks.
    EXPECT_EQ(image.pixelColor(88, 46), QColor("#E6EDF5"));
    EXPECT_NE(image.pixelColor(88, 65), QColor("#E6EDF5"));
}

} // namespace
