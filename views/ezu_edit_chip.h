#pragma once

// One resource of a HUB in the topology editor: a small labelled box beneath the HUB's node.
// A chip does nothing of its own: every mouse event goes to its node, so a click selects the
// node and a drag moves it. (Ignoring the buttons would not do: the event would go to whatever
// lies beneath, and the chip lies outside its node's box.)

#include <QBrush>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QString>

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

// The identifier text of a chip, drawn as a simple text item draws it: one line of `font`
// from the item's left edge, centred on its origin in height, shortened with an ellipsis where
// it is wider than the box it is given. It takes no clicks of its own (the chip under it does)
// and is left out of pictures in which it would be too small to read.
//
// A scene of full resource lists holds tens of thousands of chips, of which few are ever drawn
// readable: the text is laid out only when it is first drawn or asked for, and the item's
// bounds are the box, which holds it once shortened.
class EzuEditChipText : public QGraphicsItem {
public:
    enum { Type = UserType + 1 };

    // `box` in the item's coordinates: left at 0, centred on 0 in height.
    EzuEditChipText(const QString& text, const QFont& font, const QRectF& box, QGraphicsItem* chip);
    ~EzuEditChipText() override;

    // The text as drawn, with the ellipsis where it was shortened.
    QString text() const;
    QFont font() const { return textFont; }
    QBrush brush() const { return textBrush; }
    void setBrush(const QBrush& brush);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return box; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // Measures the text once and shortens it where it is too wide.
    void layOut() const;

    QFont textFont;
    QBrush textBrush;
    QRectF box;
    mutable QString shown;
    mutable double shownHeight = 0.0;
    mutable bool laidOut = false;
};
