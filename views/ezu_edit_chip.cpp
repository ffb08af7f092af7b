#include "views/ezu_edit_chip.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QList>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextLayout>

#include <algorithm>

namespace {

// Below this scale a chip's text is a few pixels high, unreadable, and the slowest part of the
// picture.
constexpr double kLeastReadableScale = 0.35;

// The text's lines one beneath the other, as a simple text item lays them out; the size of
// the block they make.
QSizeF layOutLines(QTextLayout& layout) {
    layout.setCacheEnabled(true);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    double width = 0.0;
    double y = 0.0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        width = std::max(width, line.naturalTextWidth());
        line.setPosition(QPointF(0.0, y));
        y += line.height();
    }
    return {width, y};
}

QString lineText(QString text) {
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

EzuEditChip::EzuEditChip(const QRectF& rect, QGraphicsItem* node) : QGraphicsRectItem(rect, node) {}

EzuEditChip::~EzuEditChip() = default;

// The node reads only the scene positions of the event, which need no mapping.
void EzuEditChip::forward(QEvent* event) {
    if (scene() && parentItem()) {
        scene()->sendEvent(parentItem(), event);
    } else {
        event->ignore();
    }
}

void EzuEditChip::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}

void EzuEditChip::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}

void EzuEditChip::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}

void EzuEditChip::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    forward(event);
}

EzuEditChipText::EzuEditChipText(const QString& text, const QFont& font, const QRectF& box,
                                 QGraphicsItem* chip)
    : QGraphicsItem(chip), textFont(font), textBrush(Qt::black), box(box), shown(text) {
    setAcceptedMouseButtons(Qt::NoButton);
}

EzuEditChipText::~EzuEditChipText() = default;

QString EzuEditChipText::text() const {
    layOut();
    return shown;
}

void EzuEditChipText::setBrush(const QBrush& brush) {
    textBrush = brush;
    update();
}

void EzuEditChipText::layOut() const {
    if (laidOut) {
        return;
    }
    laidOut = true;
    if (shown.isEmpty()) {
        return;
    }
    QTextLayout layout(lineText(shown), textFont);
    QSizeF size = layOutLines(layout);
    // Wide glyphs are shortened with an ellipsis rather than run out of the chip (clipping each
    // chip instead makes a picture of full resource lists several times slower).
    if (size.width() > box.width()) {
        shown = QFontMetricsF(textFont).elidedText(shown, Qt::ElideRight, box.width());
        QTextLayout elided(lineText(shown), textFont);
        size = layOutLines(elided);
    }
    shownHeight = size.height();
}

void EzuEditChipText::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/,
                            QWidget* /*widget*/) {
    if (QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()) <
        kLeastReadableScale) {
        return;
    }
    layOut();
    if (shown.isEmpty()) {
        return;
    }
    painter->setFont(textFont);
    QTextLayout layout(lineText(shown), textFont);
    QPen pen;
    pen.setBrush(textBrush);
    painter->setPen(pen);
    if (textBrush.style() == Qt::SolidPattern) {
        painter->setBrush(Qt::NoBrush);
    } else {
        // As a simple text item fills glyphs of any other brush: through an outline of no pen.
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = static_cast<int>(layout.text().length());
        range.format.setTextOutline(QPen(Qt::NoPen));
        layout.setFormats(QList<QTextLayout::FormatRange>(1, range));
    }
    layOutLines(layout);
    // Moved as the item would be, so that a patterned brush lies as it would.
    const QPointF top(0.0, -shownHeight / 2.0);
    painter->translate(top);
    layout.draw(painter, QPointF());
    painter->translate(-top);
}
