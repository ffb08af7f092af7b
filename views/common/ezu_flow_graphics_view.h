#pragma once

// The view of the flow pictures (the dynamic flow view, and the observatory through its own
// view derived from this one): the wheel zooms by 1.2 per notch within 0.02 .. 12 and never
// scrolls; a left double-click on an item that carries a HUB index under the flow key asks for
// a PUSH into that HUB, one on empty background for a POP.

#include <QGraphicsView>

#include <functional>

class EzuFlowGraphicsView : public QGraphicsView {
public:
    explicit EzuFlowGraphicsView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~EzuFlowGraphicsView() override;

    std::function<void(int hub)> pushRequested;
    std::function<void()> popRequested;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Multiplies the view's scale by `factor`, stopping at 0.02 and 12.
void zoomFlowView(QGraphicsView* view, double factor);

// The scene rectangle of the flow pictures: the items' bounding rectangle and 100 on every side.
inline constexpr double kFlowSceneMargin = 100.0;
