/*
 * Gives the view tests a recorded run to display and ways to act on a view as a user would. The
 * run is written straight into the engine's global state without simulating, so HUBs and lines
 * must be set up beforehand. Input events go directly to a view's viewport and are handled before
 * the call returns, while timers and deferred work need the waiting functions to process events.
 */
#include "network_test_support.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

// Four intervals of 0.5 give a duration of 2 and starts at 0, 0.5, 1 and 1.5. The count must not
// be negative, as it is cast to an unsigned length.
void recordQuietRun(int intervals, double step) {
    g_timeStep = step;
    g_duration = step * intervals;
    resetRecordedResultsForRun(g_configuration);
    const std::size_t hubs = g_hubs.size();
    const std::size_t lines = g_lines.size();
    for (int i = 0; i < intervals; ++i) {
        IntervalRecord record;
        record.start = step * i;
        for (auto* list : {&record.providerPower, &record.demand, &record.unserved,
                           &record.storedEnergy, &record.residualSurplus}) {
            list->assign(hubs, 0.0);
        }
        for (auto* list : {&record.net, &record.sentAB, &record.sentBA}) {
            list->assign(lines, 0.0);
        }
        // Each limit equals the line's full capacity, so no line appears restricted.
        for (const LineRecord& line : g_lines) {
            record.limitAB.push_back(line.capacityAB);
            record.limitBA.push_back(line.capacityBA);
        }
        g_intervals.push_back(std::move(record));
    }
    std::vector<std::size_t> battery(hubs, 0);
    for (EntityTrace& trace : g_entityTraces) {
        trace.power.assign(static_cast<std::size_t>(intervals), 0.0);
        if (trace.kind == EntityKinds::BStorage) {
            // battery[h] counts the storages already met in HUB h, so its traces must come in the
            // order of bStorage. With no power flowing, the charge stays at its initial value.
            const auto h = static_cast<std::size_t>(trace.hub);
            trace.soc.assign(static_cast<std::size_t>(intervals),
                             g_hubs[h].bStorage[battery[h]++].initialSoc);
        }
    }
    g_resultsValid = true;
}

std::vector<QGraphicsItem*> itemsWithData(const QGraphicsScene* scene, int key, int value) {
    std::vector<QGraphicsItem*> found;
    for (QGraphicsItem* item : scene->items(Qt::AscendingOrder)) {
        // An unset value also converts to 0, so without isValid() a search for 0 would return
        // untagged items.
        if (item->data(key).isValid() && item->data(key).toInt() == value) {
            found.push_back(item);
        }
    }
    return found;
}

QStringList sceneTexts(const QGraphicsScene* scene) {
    QStringList texts;
    for (const QGraphicsTextItem* item : itemsOf<QGraphicsTextItem>(scene)) {
        texts << item->toPlainText();
    }
    return texts;
}

void doubleClick(QGraphicsView* view, const QPointF& scenePoint, Qt::MouseButton button) {
    const QPoint local = view->mapFromScene(scenePoint);
    const QPointF global(view->viewport()->mapToGlobal(local));
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(local), global, button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
}

void turnWheel(QGraphicsView* view, int angleDelta, Qt::KeyboardModifiers modifiers) {
    const QPointF local(view->viewport()->rect().center());
    // The angle delta is in Qt's units, where 120 is one notch of a common wheel.
    QWheelEvent event(local, view->viewport()->mapToGlobal(local), QPoint(), QPoint(0, angleDelta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
}

QString toolTipAt(QGraphicsView* view, const QPointF& scenePoint) {
    const QPoint local = view->mapFromScene(scenePoint);
    QHelpEvent event(QEvent::ToolTip, local, view->viewport()->mapToGlobal(local));
    QApplication::sendEvent(view->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // Checked once more, so a condition met in the last pass counts even when time has run out.
    return done();
}

bool toolTipHides() {
    // Qt can hide a tip with a delay, so one immediate look could still find it.
    return waitUntil([] { return !QToolTip::isVisible(); }, 1000);
}

QPointF emptySpot(const QGraphicsScene* scene) {
    const QRectF items = scene->itemsBoundingRect();
    // Lies outside the bounds of all items; an empty scene gives (-10, -10).
    return items.topLeft() - QPointF(10.0, 10.0);
}

void showAndSettle(QWidget* dialog) {
    dialog->show();
    // Handling show and resize events can post further ones, hence several passes.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}
