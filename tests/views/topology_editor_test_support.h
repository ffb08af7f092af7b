#pragma once

// What the topology editor tests share: an editor built on the current configuration but not
// run, and reading and operating its scene the way a user would.

#include "gui_support/gui_test_support.h"
#include "views/topology_editor.h"

#include <QPointF>
#include <QStringList>

#include <memory>
#include <vector>

class EzuEditEdge;

class TopologyEditorFixture : public GuiFixture {
protected:
    void TearDown() override;

    // Builds the editor on the configuration as it stands and shows it without a modal loop.
    TopologyEditorState& openEditor();
    TopologyEditorState& state() { return editor->state(); }

    // Mouse input on the view's viewport at a scene point.
    void pressAt(const QPointF& scenePoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void moveTo(const QPointF& scenePoint);
    void releaseAt(const QPointF& scenePoint);
    void clickAt(const QPointF& scenePoint);
    void doubleClickAt(const QPointF& scenePoint);

    std::unique_ptr<TopologyEditor> editor;
};

// The points an edge path passes through, in order.
std::vector<QPointF> pathPoints(const EzuEditEdge* edge);

// The texts of a node's chips, in chip order.
QStringList chipTexts(const EzuEditNode* node);

// Runs the event loop until nothing is left to do, so that deferred actions run.
void runPendingEvents();
