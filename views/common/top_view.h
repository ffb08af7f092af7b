#pragma once

// The view of the topology pictures (the topology inspection and the topology editor):
// Ctrl + wheel zooms by 1.15 per step while the scale stays within 0.03 .. 8 and never
// scrolls; tooltips come from the topmost item under the cursor that has one, and moving onto
// a spot without one hides the shown tooltip.

#include <QGraphicsView>

class TopView : public QGraphicsView {
public:
    explicit TopView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~TopView() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

// The zoom step of one Ctrl + wheel event: 1.15 for a positive vertical angle delta, else 1/1.15.
double topViewZoomFactor(int angleDeltaY);
