/*
 * Supplies colours, a font and text drawing that follow the lightness of the application palette,
 * which is read anew on each call, so a theme change shows at the next painting.
 */
#include "views/common/classic_window_style.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

bool classicWindowsDark() {
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

ClassicWindowColours classicWindowColours() {
    if (classicWindowsDark()) {
        return {QColor(0xEB, 0xEB, 0xEB), QColor(0x1E, 0x22, 0x2A), QColor(0x3A, 0x41, 0x4D),
                QColor(0x6B, 0x75, 0x85), QColor(0x5C, 0xB8, 0xFF)};
    }
    return {QColor(0x1E, 0x1E, 0x1E), QColor(Qt::white), QColor(0xDD, 0xE2, 0xE8),
            QColor(0x8A, 0x94, 0xA0), QColor(0x14, 0x59, 0xB3)};
}

const QFont& graphWindowFont() {
    static const QFont font(QStringLiteral("Segoe UI"), 11);
    return font;
}

void drawThemedText(QPainter& painter, int x, int y, const QString& text) {
    painter.setPen(classicWindowColours().text);
    // drawText takes a baseline, so the ascent of the painter's current font moves it down from
    // the top; set the font first.
    painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}
