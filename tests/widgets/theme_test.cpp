/*
 * Pins down the colours, style sheets, palettes and form settings of the light and dark themes,
 * and checks on rendered spin boxes that the arrows stay visible. Applying a theme changes the
 * application's palette and style sheet, so every test ends by going back to the light theme.
 * Exact values are compared throughout, which means a deliberate change of a colour has to be made
 * here as well.
 */
#include "widgets/theme.h"

#include "widgets/theme_aware_style.h"

#include "gui_support/gui_test_support.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPalette>
#include <QSpinBox>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ThemeTest : public GuiFixture {
protected:
    void TearDown() override {
        applyTheme(false);
        GuiFixture::TearDown();
    }
};

TEST_F(ThemeTest, ColourSets) {
    const ThemeColours light = themeColours(false);
    const ThemeColours dark = themeColours(true);
    // Both lists name the fields in the same order as the expected values. The strings are
    // compared as written, so upper-case hex digits matter.
    const QStringList lightList = {light.window, light.panel,    light.alternate, light.text,
                                   light.muted,  light.accent,   light.selection, light.border,
                                   light.hover,  light.positive, light.caution};
    const QStringList darkList = {dark.window, dark.panel,    dark.alternate, dark.text,
                                  dark.muted,  dark.accent,   dark.selection, dark.border,
                                  dark.hover,  dark.positive, dark.caution};
    EXPECT_EQ(lightList,
              QStringList({"#E5EDF4", "#F8FAFC", "#E1EAF2", "#183247", "#526B80", "#007E9E",
                           "#00647A", "#A3B7C9", "#C3E3EE", "#16845B", "#946410"}));
    EXPECT_EQ(darkList,
              QStringList({"#141C28", "#202D3D", "#263649", "#E6EDF5", "#A1AFBF", "#00B8D9",
                           "#00647A", "#536579", "#30465B", "#35C78A", "#F0B44C"}));
}

TEST_F(ThemeTest, StyleSheetsAreFilledAndTheLightSheetFollowsTheTemplate) {
    const QStringList dark = themeStyleSheet(true).split('\n');
    // One rule per line, so an index picks a rule.
    EXPECT_EQ(dark.size(), 23);
    EXPECT_EQ(dark.first(), "QToolBar { background: #202D3D; border: 0; border-bottom: 1px solid "
                            "#536579; spacing: 5px; padding: 6px; }");
    EXPECT_EQ(dark[6], "QLabel#metricValue { color: #00B8D9; font-size: 17pt; font-weight: 600; }");
    EXPECT_EQ(dark.last(), "QToolTip { background: #202D3D; color: #E6EDF5; border: 1px solid "
                           "#536579; padding: 4px; }");
    EXPECT_FALSE(themeStyleSheet(true).contains('@'));

    const QStringList light = themeStyleSheet(false).split('\n');
    // The light sheet has the 23 shared rules first and 21 of its own after them, at 23 to 43. The
    // order counts, because the later of two equally specific rules wins: the tooltip rule at the
    // end replaces the background of an earlier one.
    EXPECT_EQ(light.size(), 23 + 21);
    EXPECT_EQ(light[6],
              "QLabel#metricValue { color: #007E9E; font-size: 17pt; font-weight: 600; }");
    EXPECT_EQ(light[23], "QDialog { background: #EFF4F8; }");
    EXPECT_EQ(light.last(), "QToolTip { background: #EFF4F8; color: #183247; }");
    EXPECT_FALSE(themeStyleSheet(false).contains('@'));
}

// The light sheet pads spin boxes; their up and down buttons must still show their arrows, as
// they do in the dark theme. An arrow is drawn paler when its step is not possible, so the
// buttons of a box at its maximum or minimum look different from those of a box in between;
// buttons without arrows look the same.
TEST_F(ThemeTest, SpinBoxesShowTheirArrowsInBothThemes) {
    // The application takes ownership of the style, hence the bare new.
    QApplication::setStyle(new ThemeAwareStyle(QStyleFactory::create("Fusion")));
    const auto buttons = [](int value) {
        QSpinBox box;
        box.setRange(0, 10);
        box.setValue(value);
        box.resize(160, box.sizeHint().height());
        // grab() draws the box without showing it on screen.
        const QImage image = box.grab().toImage();
        // Only the 30 rightmost columns are kept. The number in the box differs between the images
        // as well and would otherwise be counted as a difference.
        return image.copy(image.width() - 30, 0, 30, image.height());
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    for (const bool dark : {false, true}) {
        applyTheme(dark);
        // At 5 both steps are possible. At 10 only the up arrow turns paler and at 0 only the down
        // arrow, so each comparison tests one arrow.
        const QImage between = buttons(5);
        EXPECT_GE(differing(between, buttons(10)), 4) << (dark ? "dark" : "light") << ": up arrow";
        EXPECT_GE(differing(between, buttons(0)), 4) << (dark ? "dark" : "light") << ": down arrow";
    }
}

TEST_F(ThemeTest, ApplyingReplacesPaletteAndSheetWhole) {
    applyTheme(true);
    EXPECT_EQ(qApp->styleSheet(), themeStyleSheet(true));
    QPalette palette = qApp->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), QColor("#141C28"));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Button), QColor("#202D3D"));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::HighlightedText), QColor("#FFFFFF"));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor("#A1AFBF"));

    applyTheme(false);
    EXPECT_EQ(qApp->styleSheet(), themeStyleSheet(false));
    // The earlier copy still holds the dark colours, so the palette has to be fetched again.
    palette = qApp->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), QColor("#E5EDF4"));
    // This shade and the tooltip background below are not among the light colours listed in
    // ColourSets; the light palette has them on its own.
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Button), QColor("#D5E1EC"));
    // The light highlight is the pale hover colour and not the selection colour, so its text is
    // the dark text colour where the dark theme uses white.
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), QColor("#C3E3EE"));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::HighlightedText), QColor("#183247"));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ToolTipBase), QColor("#EFF4F8"));
    for (QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::PlaceholderText}) {
        // Disabled text of every kind takes the muted colour.
        EXPECT_EQ(palette.color(QPalette::Disabled, role), QColor("#526B80"));
    }
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Mid), QColor("#A3B7C9"));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Light), QColor("#C3E3EE"));
}

TEST_F(ThemeTest, FormLayoutAndSectionTitle) {
    QFormLayout layout;
    applyFormLayoutStyle(&layout);
    EXPECT_EQ(layout.contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(layout.horizontalSpacing(), 18);
    EXPECT_EQ(layout.verticalSpacing(), 9);
    EXPECT_EQ(layout.fieldGrowthPolicy(), QFormLayout::AllNonFixedFieldsGrow);
    EXPECT_EQ(layout.rowWrapPolicy(), QFormLayout::WrapLongRows);
    EXPECT_EQ(layout.labelAlignment(), Qt::AlignLeft | Qt::AlignVCenter);

    // The label comes without a parent, so the caller has to own it.
    std::unique_ptr<QLabel> title(makeSectionTitle("Providers"));
    EXPECT_EQ(title->text(), "Providers");
    // The object name is what a rule such as QLabel#metricValue selects by, so renaming it would
    // detach the label from its style.
    EXPECT_EQ(title->objectName(), "sectionTitle");
    EXPECT_TRUE(title->wordWrap());
    EXPECT_EQ(title->parent(), nullptr);
}

} // namespace
