/*
 * Paints each icon as vector strokes at the moment Qt asks for it. glyphIcon wraps a
 * GlyphIconEngine in a QIcon, and both of the engine's entry points, paint and pixmap, end in the
 * same paint code. That code prepares a temporary painter with the 24-unit grid, a round pen and
 * no brush, and drawGlyph picks the function that strokes the shape. The drawing functions rely on
 * this prepared state and may change it freely, because the painter serves a single glyph and is
 * then discarded.
 */
#include "widgets/glyph_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

constexpr double kGrid = 24.0; // glyphs are drawn on a 24 x 24 grid
// Applied to the finished layer, on top of the palette's own disabled colour.
constexpr double kDisabledOpacity = 0.55;

void drawFile(QPainter& p) {
    QPainterPath page;
    page.moveTo(6, 3);
    page.lineTo(14, 3);
    page.lineTo(19, 8);
    page.lineTo(19, 21);
    page.lineTo(6, 21);
    page.closeSubpath();
    p.drawPath(page);
    p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
}

// The open form stops the back's right edge at y = 10 and leaves the path unclosed, so that no
// line shows through where the slanted front begins at y = 11.
void drawFolder(QPainter& p, bool open) {
    QPainterPath back;
    back.moveTo(3, 19);
    back.lineTo(3, 5);
    back.lineTo(9, 5);
    back.lineTo(11, 7);
    back.lineTo(20, 7);
    back.lineTo(20, open ? 10 : 19);
    if (!open) {
        back.closeSubpath();
    }
    p.drawPath(back);
    if (open) {
        p.drawPolygon(QPolygonF({{3, 19}, {6.5, 11}, {22, 11}, {18.5, 19}}));
    }
}

void drawSave(QPainter& p) {
    p.drawPolygon(QPolygonF({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}}));
    p.drawRect(QRectF(8, 4, 7, 5));
    p.drawRect(QRectF(7, 13, 10, 7));
}

void drawArrowRight(QPainter& p) {
    p.drawLine(QPointF(4, 12), QPointF(19, 12));
    p.drawPolyline(QPolygonF({{13, 6}, {19, 12}, {13, 18}}));
}

void drawDetails(QPainter& p) {
    p.drawRoundedRect(QRectF(3.5, 4, 17, 16), 2, 2);
    for (const double y : {9.0, 12.5, 16.0}) {
        p.drawLine(QPointF(7, y), QPointF(8, y));
        p.drawLine(QPointF(10.5, y), QPointF(17, y));
    }
}

void drawInspect(QPainter& p) {
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
}

void drawStart(QPainter& p) {
    // Fills with the stroke colour, so the triangle follows the palette as the outlines do.
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({{7, 4.5}, {19.5, 12}, {7, 19.5}}));
}

void drawList(QPainter& p) {
    for (const double y : {6.0, 12.0, 18.0}) {
        // The 1.8 wide pen reaches 0.9 inwards, more than the radius of 0.8, so the bullet looks
        // solid without a brush.
        p.drawEllipse(QPointF(5, y), 0.8, 0.8);
        p.drawLine(QPointF(9, y), QPointF(20, y));
    }
}

void drawMonitor(QPainter& p, bool contrast) {
    const QRectF screen(3, 4, 18, 12);
    p.drawRoundedRect(screen, 1.5, 1.5);
    p.drawLine(QPointF(12, 16), QPointF(12, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
    if (contrast) {
        p.setBrush(p.pen().color());
        // Covers the right half of the screen: it spans x = 3 to 21, so the middle is 12 and the
        // half is 9 wide.
        p.drawRect(QRectF(12, 4, 9, 12));
    }
}

void drawInfo(QPainter& p) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
    // A point drawn with the round cap becomes a dot as wide as the pen.
    p.drawPoint(QPointF(12, 7.5));
}

void drawCheck(QPainter& p) {
    p.drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19, 6.5}}));
}

void drawCross(QPainter& p) {
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void drawHelp(QPainter& p) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    QPainterPath hook;
    hook.moveTo(9.5, 9.5);
    // The angles are in degrees, counterclockwise from three o'clock. 180 is the left end (9.5,
    // 9.5), where the path already stands, so no connecting line appears; -220 sweeps clockwise
    // over the top to the lower right.
    hook.arcTo(QRectF(9.5, 7, 5, 5), 180, -220);
    hook.lineTo(12, 13.5);
    p.drawPath(hook);
    p.drawPoint(QPointF(12, 16.8));
}

void drawReset(QPainter& p) {
    // drawArc counts in sixteenths of a degree. The arc runs from 100 to 390 degrees, leaving a
    // gap of 70 at the upper right, and the arrowhead sits at its 100 degree end.
    p.drawArc(QRectF(5, 5, 14, 14), 100 * 16, 290 * 16);
    p.drawPolyline(QPolygonF({{6.5, 4}, {10.5, 5.5}, {8.5, 9}}));
}

void drawGlyph(QPainter& p, Glyph glyph) {
    // Without a default case, a compiler can warn when a new Glyph has no drawing here.
    switch (glyph) {
    case Glyph::File:
        return drawFile(p);
    case Glyph::OpenFolder:
        return drawFolder(p, true);
    case Glyph::Folder:
        return drawFolder(p, false);
    case Glyph::Save:
        return drawSave(p);
    case Glyph::ArrowRight:
        return drawArrowRight(p);
    case Glyph::Details:
        return drawDetails(p);
    case Glyph::Inspect:
        return drawInspect(p);
    case Glyph::Start:
        return drawStart(p);
    case Glyph::List:
        return drawList(p);
    case Glyph::Monitor:
        return drawMonitor(p, false);
    case Glyph::Contrast:
        return drawMonitor(p, true);
    case Glyph::Info:
        return drawInfo(p);
    case Glyph::Check:
        return drawCheck(p);
    case Glyph::Cross:
        return drawCross(p);
    case Glyph::Help:
        return drawHelp(p);
    case Glyph::Reset:
        return drawReset(p);
    }
}

class GlyphIconEngine : public QIconEngine {
public:
    explicit GlyphIconEngine(Glyph glyph) : glyph(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const bool disabled = mode == QIcon::Disabled;
        const QColor colour = QApplication::palette().color(
            disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        // Drawn opaque first and faded as a whole, so overlapping strokes fade evenly.
        const double scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The layer is sized in device pixels, while its pixel ratio keeps the drawing in logical
        // units: a 24 x 24 rect at ratio 2 gets 48 x 48 pixels and stays sharp.
        QImage layer(rect.size() * scale, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(scale);
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the layer is drawn as an image.
            QPainter glyphPainter(&layer);
            glyphPainter.setRenderHint(QPainter::Antialiasing);
            const double side = std::min(rect.width(), rect.height());
            // Centres the square grid in a rect that is not square: 32 x 24 gives side 24 and a
            // shift of 4 to the right.
            glyphPainter.translate((rect.width() - side) / 2.0, (rect.height() - side) / 2.0);
            glyphPainter.scale(side / kGrid, side / kGrid);
            glyphPainter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            glyphPainter.setBrush(Qt::NoBrush);
            drawGlyph(glyphPainter, glyph);
        }
        painter->save();
        if (disabled) {
            painter->setOpacity(kDisabledOpacity);
        }
        painter->drawImage(rect.topLeft(), layer);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, so it must be cleared before the glyph is blended
        // onto it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph); }
    QString key() const override { return QStringLiteral("ezu-glyph"); }

private:
    Glyph glyph;
};

} // namespace

QIcon glyphIcon(Glyph glyph) {
    // The QIcon takes ownership of the engine.
    return QIcon(new GlyphIconEngine(glyph));
}
