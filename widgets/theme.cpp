/*
 * Turns one set of colours into both a palette and a style sheet, so that widgets drawn from
 * either agree. themeColours supplies the set; themePalette maps it to palette roles, and the
 * template rules receive it through placeholders. The light theme then lays fixed colours over
 * both results, while the dark theme uses them as they are. applyTheme puts the two in place on
 * the application object.
 */
#include "widgets/theme.h"

#include <QApplication>
#include <QColor>
#include <QFormLayout>
#include <QLabel>
#include <QPalette>
#include <QStringList>

#include <utility>

namespace {

using StyleRule = std::pair<const char*, const char*>;

// Selector and declarations of the rules both themes share. An @ name works only if
// fillPlaceholders lists it; otherwise it would stay in the sheet as literal text.
const StyleRule kTemplateRules[] = {
    {"QToolBar", "background: @panel; border: 0; border-bottom: 1px solid @border; spacing: 5px; "
                 "padding: 6px;"},
    {"QToolButton", "padding: 6px 9px; border: 1px solid transparent; border-radius: 4px;"},
    {"QStatusBar", "background: @panel; border-top: 1px solid @border;"},
    {"QStatusBar QLabel", "padding: 3px 8px;"},
    {"QFrame#metricCard", "background: @panel; border: 1px solid @border; border-radius: 7px;"},
    {"QLabel#metricLabel", "color: @muted; font-size: 9pt;"},
    {"QLabel#metricValue", "color: @accent; font-size: 17pt; font-weight: 600;"},
    {"QLabel#workspaceSubtitle", "color: @muted; font-size: 9pt;"},
    {"QLabel#sectionTitle", "font-size: 12pt; font-weight: 600;"},
    {"QLabel#appTitle", "color: @accent; font-size: 18pt; font-weight: 600;"},
    {"QPushButton",
     "background: @panel; border: 1px solid @border; border-radius: 5px; padding: 5px 12px;"},
    {"QPushButton:hover:enabled, QToolButton:hover:enabled", "background: @hover;"},
    {"QPushButton:pressed:enabled, QToolButton:pressed:enabled",
     "background: @selection; color: white;"},
    {"QPushButton:focus, QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus",
     "border: 1px solid @accent;"},
    {"QPushButton:disabled", "color: @muted; background: @window;"},
    {"QLineEdit, QPlainTextEdit, QTextEdit",
     "background: @panel; border: 1px solid @border; border-radius: 4px; padding: 4px;"},
    {"QTableView, QListView, QTreeView",
     "gridline-color: @border; alternate-background-color: @alternate;"},
    {"QHeaderView::section",
     "background: @alternate; color: @text; padding: 5px; border: 0; border-bottom: 1px solid "
     "@border;"},
    {"QMenuBar::item", "padding: 5px 9px;"},
    {"QMenu::item", "padding: 5px 22px;"},
    {"QMenuBar::item:selected, QMenu::item:selected", "background: @selection; color: white;"},
    {"QMenu::item:disabled", "color: @muted;"},
    {"QToolTip", "background: @panel; color: @text; border: 1px solid @border; padding: 4px;"},
};

// These follow the template rules in the sheet, so for the same selector they win property by
// property: a light QPushButton takes #D5E1EC as background but keeps the template's radius and
// padding. Placeholders are filled before these rules are appended, so colours must be written out
// here.
const StyleRule kLightRules[] = {
    {"QDialog", "background: #EFF4F8;"},
    {"QMenuBar, QStatusBar", "background: #D5E1EC; color: #183247;"},
    {"QToolBar", "background: #C6D7E5;"},
    {"QMenu", "background: #EFF4F8; color: #183247; border: 1px solid #A3B7C9;"},
    {"QMenuBar::item:selected, QMenu::item:selected", "background: #C3E3EE; color: #183247;"},
    {"QPushButton", "background: #D5E1EC; color: #183247;"},
    {"QPushButton:hover:enabled", "background: #C3E3EE;"},
    {"QPushButton:pressed:enabled", "background: #00647A; color: white;"},
    {"QPushButton:disabled", "background: #E5EDF4; color: #526B80;"},
    {"QPushButton:default:enabled", "border: 1px solid #007E9E;"},
    {"QHeaderView::section", "background: #B8CDDE; color: #183247;"},
    {"QTableView, QListView, QTreeView",
     "background: #F8FAFC; color: #183247; selection-background-color: #C3E3EE; "
     "selection-color: #183247;"},
    {"QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit",
     "background: #F8FAFC; color: #183247; border: 1px solid #A3B7C9; border-radius: 4px; "
     "padding: 4px;"},
    {"QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled",
     "background: #E1EAF2; color: #526B80;"},
    // With the padding above, the buttons are left too narrow to draw their arrows.
    {"QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, "
     "QDoubleSpinBox::down-button",
     "width: 18px;"},
    {"QTabWidget::pane", "border: 1px solid #A3B7C9; background: #EFF4F8;"},
    {"QTabBar::tab",
     "background: #D5E1EC; color: #183247; border: 1px solid #A3B7C9; padding: 6px 12px;"},
    {"QTabBar::tab:selected", "background: #C3E3EE;"},
    {"QGroupBox",
     "border: 1px solid #A3B7C9; border-radius: 5px; margin-top: 12px; padding-top: 8px;"},
    {"QGroupBox::title", "subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #183247;"},
    {"QToolTip", "background: #EFF4F8; color: #183247;"},
};

// The array length is deduced, so a rule can be added without touching a count. A pair such as
// "QMenu::item:disabled" and "color: @muted;" becomes "QMenu::item:disabled { color: @muted; }" on
// its own line.
template <std::size_t N> QString joinRules(const StyleRule (&rules)[N]) {
    QStringList lines;
    for (const StyleRule& rule : rules) {
        lines << QString::fromLatin1(rule.first) + " { " + QString::fromLatin1(rule.second) + " }";
    }
    return lines.join('\n');
}

// Plain text replacement in list order: in the dark theme "color: @muted;" becomes "color:
// #A1AFBF;". No name may be the beginning of another, or replacing the shorter one first would
// break the longer; the present names keep to that.
QString fillPlaceholders(QString sheet, const ThemeColours& c) {
    const std::pair<const char*, const QString*> placeholders[] = {
        {"@accent", &c.accent}, {"@panel", &c.panel},         {"@border", &c.border},
        {"@hover", &c.hover},   {"@selection", &c.selection}, {"@muted", &c.muted},
        {"@window", &c.window}, {"@alternate", &c.alternate}, {"@text", &c.text},
    };
    for (const auto& [name, colour] : placeholders) {
        sheet.replace(QString::fromLatin1(name), *colour);
    }
    return sheet;
}

QPalette themePalette(bool dark, const ThemeColours& c) {
    QPalette palette;
    const std::pair<QPalette::ColorRole, QString> roles[] = {
        {QPalette::Window, c.window},
        {QPalette::WindowText, c.text},
        {QPalette::Base, c.panel},
        {QPalette::AlternateBase, c.alternate},
        {QPalette::Text, c.text},
        {QPalette::Button, c.panel},
        {QPalette::ButtonText, c.text},
        {QPalette::Highlight, c.selection},
        {QPalette::HighlightedText, QStringLiteral("#FFFFFF")},
        {QPalette::ToolTipBase, c.panel},
        {QPalette::ToolTipText, c.text},
        {QPalette::Link, c.accent},
        {QPalette::PlaceholderText, c.muted},
        {QPalette::Light, c.hover},
        {QPalette::Mid, c.border},
        {QPalette::Dark, c.border},
    };
    // QPalette::All writes the active, inactive and disabled groups alike, so the exceptions for
    // disabled text have to come after this loop.
    for (const auto& [role, colour] : roles) {
        palette.setColor(QPalette::All, role, QColor(colour));
    }
    for (QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::PlaceholderText}) {
        palette.setColor(QPalette::Disabled, role, QColor(c.muted));
    }
    // The light theme overrides four roles last. The highlight becomes a pale colour, so its text
    // changes from white to the dark text colour. The literals repeat the button, selection and
    // tooltip backgrounds of kLightRules and need changing together with them.
    if (!dark) {
        palette.setColor(QPalette::All, QPalette::Button, QColor("#D5E1EC"));
        palette.setColor(QPalette::All, QPalette::Highlight, QColor("#C3E3EE"));
        palette.setColor(QPalette::All, QPalette::HighlightedText, QColor(c.text));
        palette.setColor(QPalette::All, QPalette::ToolTipBase, QColor("#EFF4F8"));
    }
    return palette;
}

} // namespace

// The values are matched to the members of ThemeColours by position: window, panel, alternate,
// text, muted, accent, selection, border, hover, positive, caution. As they are all texts, a
// member inserted or moved there would shift the colours without a compile error.
ThemeColours themeColours(bool dark) {
    if (dark) {
        return {"#141C28", "#202D3D", "#263649", "#E6EDF5", "#A1AFBF", "#00B8D9",
                "#00647A", "#536579", "#30465B", "#35C78A", "#F0B44C"};
    }
    return {"#E5EDF4", "#F8FAFC", "#E1EAF2", "#183247", "#526B80", "#007E9E",
            "#00647A", "#A3B7C9", "#C3E3EE", "#16845B", "#946410"};
}

QString themeStyleSheet(bool dark) {
    QString sheet = fillPlaceholders(joinRules(kTemplateRules), themeColours(dark));
    if (!dark) {
        // Appending last is what lets the light rules override the template.
        sheet += '\n' + joinRules(kLightRules);
    }
    return sheet;
}

void applyTheme(bool dark) {
    const ThemeColours colours = themeColours(dark);
    QApplication::setPalette(themePalette(dark, colours));
    // The application object must exist by now, as qApp is dereferenced.
    qApp->setStyleSheet(themeStyleSheet(dark));
}

void applyFormLayoutStyle(QFormLayout* layout) {
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(18);
    layout->setVerticalSpacing(9);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A field moves below its label when the two do not fit side by side, which keeps forms usable
    // in narrow windows.
    layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize smallestScreenSize() {
    return {1366, 768};
}

QSize withinSmallestScreen(QSize size) {
    // Width and height are limited separately, so the proportions may change: 1600 x 700 becomes
    // 1366 x 700.
    return size.boundedTo(smallestScreenSize());
}

QLabel* makeSectionTitle(const QString& text) {
    auto* label = new QLabel(text);
    // The "QLabel#sectionTitle" rule finds the label by this name; renaming one without the other
    // loses the title's font size and weight.
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setWordWrap(true);
    return label;
}
