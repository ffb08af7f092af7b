#pragma once

// The light and dark appearances of the whole application and the shared dialog metrics.

#include <QSize>
#include <QString>

class QFormLayout;
class QLabel;

// Colours as "#RRGGBB" texts.
struct ThemeColours {
    QString window;
    QString panel;
    QString alternate;
    QString text;
    QString muted;
    QString accent;
    QString selection;
    QString border;
    QString hover;
    QString positive;
    QString caution;
};

ThemeColours themeColours(bool dark);

// Installs the application palette and style sheet; stores no setting.
void applyTheme(bool dark);

// The style sheet that applyTheme installs.
QString themeStyleSheet(bool dark);

// The standard margins, spacing and policies of a configuration form.
void applyFormLayoutStyle(QFormLayout* layout);

// A new, parentless section title label.
QLabel* makeSectionTitle(const QString& text);

// The smallest screen every window opens on whole: 1366 x 768.
QSize smallestScreenSize();

// A window's default size, no larger than the smallest screen.
QSize withinSmallestScreen(QSize size);
