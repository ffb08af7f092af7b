#pragma once

// One resource of a HUB in the topology editor: a small labelled box beneath the HUB's node.
// A chip does nothing of its own: every mouse event goes to its node, so a click selects the
// node and a drag moves it. (Ignoring the buttons would not do: the event would go to whatever
// lies beneath, and the chip lies outside its node's box.)

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>

class EzuEditChip : public QGraphicsRectItem {
public:
    EzuEditChip(const QRectF& rect, QGraphicsItem* node);
    ~EzuEditChip() override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void forward(QEvent* event);
};

// The identifier text of a chip; it takes no clicks of its own (the chip under it does) and is
// left out of pictures in which it would be too small to read, so that a view showing every
// chip of full resource lists still paints quickly.
class EzuEditChipText : public QGraphicsSimpleTextItem {
public:
    EzuEditChipText(const QString& text, QGraphicsItem* chip);
    ~EzuEditChipText() override;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
