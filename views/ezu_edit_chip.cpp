#include "views/ezu_edit_chip.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// Below this scale a chip's text is a few pixels high, unreadable, and the slowest part of the
// picture.
constexpr double kLeastReadableScale = 0.35;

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

EzuEditChipText::EzuEditChipText(const QString& text, QGraphicsItem* chip)
    : QGraphicsSimpleTextItem(text, chip) {
    setAcceptedMouseButtons(Qt::NoButton);
}

EzuEditChipText::~EzuEditChipText() = default;

void EzuEditChipText::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                            QWidget* widget) {
    if (QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()) <
        kLeastReadableScale) {
        return;
    }
    QGraphicsSimpleTextItem::paint(painter, option, widget);
}
