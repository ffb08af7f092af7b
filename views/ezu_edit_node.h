#pragma once

// A HUB of the topology editor: a movable, selectable box with the HUB's resources as chips
// beneath it.

#include <QGraphicsRectItem>
#include <QRectF>

#include <functional>

// Holds the position notices of the nodes that one mouse move drags together, so that the
// edges are routed once per move instead of once per node: the paths are the same once the
// move ends, and nothing is painted in between.
class NodeMoveBatch {
public:
    bool holding() const { return depth > 0; }
    void noteHeld() { held = true; }
    void begin() { ++depth; }
    // True when a notice was held and the move is over.
    bool end();

private:
    int depth = 0;
    bool held = false;
};

class EzuEditNode : public QGraphicsRectItem {
public:
    explicit EzuEditNode(int hub);
    ~EzuEditNode() override;

    int hub() const { return hubIndex; }

    // Called with the HUB index on a double-click.
    std::function<void(int)> doubleClicked;
    // Called after every change of the node's position.
    std::function<void()> positionChanged;

    // Shared by the nodes of one scene; null: every notice is given at once.
    void setMoveBatch(NodeMoveBatch* batch) { moveBatch = batch; }

    // Remembers the node's extent with its children (chips, label), in its own coordinates; the
    // edge routing asks for it on every move and the chips do not change between rebuilds.
    void cacheExtent();
    // The cached extent in scene coordinates.
    QRectF sceneExtent() const { return mapRectToScene(extent); }

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int hubIndex;
    NodeMoveBatch* moveBatch = nullptr;
    QRectF extent;
};
