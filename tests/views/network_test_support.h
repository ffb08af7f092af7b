#pragma once

// What the network picture tests share: recorded runs of small hand-made networks, the items
// of a scene in the order they were added, and mouse, wheel and tooltip input as a user gives
// it.

#include "gui_support/gui_test_support.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <vector>

class QGraphicsView;

// Records a completed run of `intervals` intervals of `step` h over the current configuration:
// every recorded value 0, line capacities as configured, batteries at their initial state of
// charge. Tests set the values they need in g_intervals and g_entityTraces afterwards.
void recordQuietRun(int intervals, double step = 1.0);

// The scene's items of type T, lowest z first and in the order they were added within one z.
template <typename T> std::vector<T*> itemsOf(const QGraphicsScene* scene) {
    std::vector<T*> found;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
        if (auto* typed = dynamic_cast<T*>(item)) {
            found.push_back(typed);
        }
    }
    return found;
}

// The items that carry `value` under item data `key`, in the same order.
std::vector<QGraphicsItem*> itemsWithData(const QGraphicsScene* scene, int key, int value);

// The plain texts of the scene's text items, in the same order.
QStringList sceneTexts(const QGraphicsScene* scene);

// A mouse double-click on the view's viewport where `scenePoint` is shown.
void doubleClick(QGraphicsView* view, const QPointF& scenePoint,
                 Qt::MouseButton button = Qt::LeftButton);
// A wheel turn over the middle of the viewport.
void turnWheel(QGraphicsView* view, int angleDelta, Qt::KeyboardModifiers modifiers);
// The tooltip the view shows after resting at `scenePoint`; empty when it shows none.
QString toolTipAt(QGraphicsView* view, const QPointF& scenePoint);

// Processes events until `done` holds or `milliseconds` pass; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 2000);

// Whether a shown tooltip is gone within a second.
bool toolTipHides();

// A point of the scene where no item lies, for POP double-clicks.
QPointF emptySpot(const QGraphicsScene* scene);

// Shows the dialog and lets it lay out.
void showAndSettle(QWidget* dialog);
