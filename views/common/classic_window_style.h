#pragma once

// The look shared by the classic result windows (the Provider economics selector and the
// results graph windows): their font and their text and background colours, light or dark
// with the application's theme.

#include <QColor>

class QFont;
class QPainter;
class QString;

struct ClassicWindowColours {
    QColor text;       // #1E1E1E, dark #EBEBEB
    QColor background; // white, dark #1E222A
    QColor grid;
    QColor frame;
    QColor curve;
};

// True while the application shows its dark theme.
bool classicWindowsDark();

ClassicWindowColours classicWindowColours();

// "Segoe UI" 11 pt (Qt substitutes an installed family), made once and shared.
const QFont& graphWindowFont();

// The text in the classic text colour with its top left corner at (x, y).
void drawThemedText(QPainter& painter, int x, int y, const QString& text);
