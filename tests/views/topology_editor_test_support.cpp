/*
 * Scene coordinates are turned into mouse events on the editor view's viewport, and edges and
 * chips are read back as plain points and strings. openEditor() must come before any input,
 * because every event goes to the view of the editor it creates.
 */
#include "topology_editor_test_support.h"

#include "views/common/top_view.h"
#include "views/ezu_edit_chip.h"
#include "views/ezu_edit_edge.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPainterPath>

namespace {

void sendMouse(QGraphicsView* view, QEvent::Type type, const QPointF& scenePoint,
               Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = view->viewport();
    const QPointF position = view->mapFromScene(scenePoint);
    QMouseEvent event(type, position, viewport->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

void TopologyEditorFixture::TearDown() {
    // The editor is destroyed first, while the base fixture is still set up.
    editor.reset();
    GuiFixture::TearDown();
}

TopologyEditorState& TopologyEditorFixture::openEditor() {
    editor = std::make_unique<TopologyEditor>(nullptr);
    state().dialog->show();
    return state();
}

void TopologyEditorFixture::pressAt(const QPointF& scenePoint, Qt::KeyboardModifiers modifiers) {
    sendMouse(state().view, QEvent::MouseButtonPress, scenePoint, Qt::LeftButton, Qt::LeftButton,
              modifiers);
}

void TopologyEditorFixture::moveTo(const QPointF& scenePoint) {
    // A move is caused by no button, but the left one is reported as held, so the view sees a
    // drag.
    sendMouse(state().view, QEvent::MouseMove, scenePoint, Qt::NoButton, Qt::LeftButton);
}

void TopologyEditorFixture::releaseAt(const QPointF& scenePoint) {
    sendMouse(state().view, QEvent::MouseButtonRelease, scenePoint, Qt::LeftButton, Qt::NoButton);
}

void TopologyEditorFixture::clickAt(const QPointF& scenePoint) {
    pressAt(scenePoint);
    releaseAt(scenePoint);
}

void TopologyEditorFixture::doubleClickAt(const QPointF& scenePoint) {
    clickAt(scenePoint);
    // The double-click event stands in for the second press, as in Qt's own sequence: press,
    // release, double click, release.
    sendMouse(state().view, QEvent::MouseButtonDblClick, scenePoint, Qt::LeftButton,
              Qt::LeftButton);
    releaseAt(scenePoint);
}

std::vector<QPointF> pathPoints(const EzuEditEdge* edge) {
    std::vector<QPointF> points;
    const QPainterPath path = edge->path();
    // A straight segment adds one element, whereas a curve would add its control points too.
    for (int i = 0; i < path.elementCount(); ++i) {
        points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    }
    return points;
}

QStringList chipTexts(const EzuEditNode* node) {
    QStringList texts;
    for (const QGraphicsItem* child : node->childItems()) {
        // Only rectangle children count as chips, and the cast below relies on their children
        // being EzuEditChipText.
        if (child->type() != QGraphicsRectItem::Type) {
            continue;
        }
        for (const QGraphicsItem* text : child->childItems()) {
            texts << static_cast<const EzuEditChipText*>(text)->text();
        }
    }
    return texts;
}

void runPendingEvents() {
    // Several passes, since handling one event may post another.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}
