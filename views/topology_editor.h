#pragma once

// View > "Interactive Topology Editor...": HUBs as movable nodes with their resources as chips,
// inter-HUB lines as edges routed above every node. Each change is committed through an engine
// setter at once and followed by a rebuild of the scene from the configuration.

#include "engine/configuration.h"
#include "views/topology_editor_state.h"

#include <QPointF>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class QGraphicsScene;
class QWidget;

// Builds the editor on `parent`, runs it modally and destroys it; what was committed stays.
void ezuTopologyEditor(QWidget* parent);

// The editor dialog with its scene, built and drawn but not yet run.
class TopologyEditor {
public:
    explicit TopologyEditor(QWidget* parent);
    ~TopologyEditor();
    TopologyEditor(const TopologyEditor&) = delete;
    TopologyEditor& operator=(const TopologyEditor&) = delete;

    TopologyEditorState& state() { return editorState; }
    void run();

private:
    std::unique_ptr<QDialog> dialog;
    std::unique_ptr<QGraphicsScene> scene;
    TopologyEditorState editorState;
};

// Rebuilds nodes, chips and edges from the configuration, keeping `nodePositions` (the default
// layout when it is empty).
void rebuildEditorScene(TopologyEditorState& state);

// Recomputes every edge path from the node positions; replaces only the paths that changed.
void routeEditorEdges(TopologyEditorState& state);

// "HUB 1 → 2: 10 kW / η 0.95 | HUB 2 → 1: ... | 5 km | Single direction".
QString lineSummaryText(const LineRecord& line);

// The default layout of HUBs with these chip counts: a circle with neighbours one spacing apart
// when there are at least 3 HUBs and as many lines (`lineCount`, drawable or not), else a grid
// of five HUBs per row.
std::vector<QPointF> defaultEditorLayout(const std::vector<int>& chipCounts, std::size_t lineCount);

// "Fit": the scene rectangle around every item with a margin of 30, fitted into the view.
void fitEditorScene(TopologyEditorState& state);
