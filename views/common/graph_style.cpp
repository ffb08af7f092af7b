/*
 * Picks colours, dash patterns and the grid tint from a stored palette number, the background's
 * lightness and a curve's index. Unknown palette numbers and indices outside the tables are folded
 * into range rather than refused. The setting is read at every graphCurveColour call, so a change
 * reaches the next curve drawn.
 */
#include "views/common/graph_style.h"

#include <QSettings>

namespace {

// [palette][dark column][colour]
constexpr const char* kPalettes[3][2][kGraphPaletteSize] = {
    {{"#007C9E", "#B64C19", "#16734C", "#7845B2", "#A02F66", "#526B16"},
     {"#55D6F0", "#FFAA70", "#55DCA0", "#C5A0FF", "#FF94C1", "#D0E47B"}},
    {{"#0069A6", "#A85C00", "#007A58", "#A44A83", "#7040A0", "#8B6800"},
     {"#56B4E9", "#E69F00", "#42D6A4", "#CC79A7", "#B5A0FF", "#F0E442"}},
    {{"#003B85", "#A30000", "#006000", "#680099", "#805000", "#005B60"},
     {"#00E5FF", "#FF7777", "#7CFF80", "#E0A0FF", "#FFE066", "#FFFFFF"}},
};

int nonNegativeModulo(int k, int n) {
    // The remainder keeps the sign of k: -1 % 6 is -1, which becomes 5, a valid index.
    const int r = k % n;
    return r < 0 ? r + n : r;
}

} // namespace

int storedGraphPalette() {
    const int stored = QSettings().value(QStringLiteral("appearance/graphPalette"), 0).toInt();
    return stored == 1 || stored == 2 ? stored : 0;
}

bool hasDarkBase(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < 128;
}

QColor graphPaletteColour(int palette, bool darkBackground, int k) {
    const int p = palette == 1 || palette == 2 ? palette : 0;
    return QColor(QString::fromLatin1(
        kPalettes[p][darkBackground ? 1 : 0][nonNegativeModulo(k, kGraphPaletteSize)]));
}

QColor graphCurveColour(const QPalette& palette, int k) {
    return graphPaletteColour(storedGraphPalette(), hasDarkBase(palette), k);
}

Qt::PenStyle graphCurveLineStyle(int k) {
    // With six colours and three styles, curve 6 looks exactly like curve 0.
    switch (nonNegativeModulo(k, 3)) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    default:
        return Qt::SolidLine;
    }
}

QColor graphGridColour(const QPalette& palette) {
    QColor colour = palette.color(QPalette::Text);
    colour.setAlpha(55);
    return colour;
}
