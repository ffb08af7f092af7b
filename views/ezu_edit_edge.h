#pragma once

// An inter-HUB line of the topology editor: a routed path that reacts to clicks within 6 of
// it, but is never selected or moved.

#include <QGraphicsPathItem>

#include <functional>

class EzuEditEdge : public QGraphicsPathItem {
public:
    EzuEditEdge();
    ~EzuEditEdge() override;

    std::function<void()> clicked;
    std::function<void()> doubleClicked;

    QRectF boundingRect() const override;
    // The path stroked 12 wide.
    QPainterPath shape() const override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // The stroke is made once per path: the scene asks for the shape on every hit test and
    // for the bounding rectangle after every change.
    mutable QPainterPath strokedPath;
    mutable QPainterPath strokedShape;
};
