#pragma once

// What the topology editor and its actions share while the editor is open.

#include "engine/configuration.h"
#include "views/ezu_edit_node.h"

#include <QPointF>

#include <functional>
#include <vector>

class EzuEditEdge;
class QComboBox;
class QDialog;
class QGraphicsScene;
class QLabel;
class TopView;

struct TopologyEditorState {
    // The editor dialog: parent of every box and dialog the editor opens.
    QDialog* dialog = nullptr;
    QLabel* hint = nullptr;
    QComboBox* kindCombo = nullptr; // 0 Provider ... 3 Sinker, 4 External Provider
    QGraphicsScene* scene = nullptr;
    TopView* view = nullptr;

    std::vector<EzuEditNode*> nodes;    // index = HUB index
    std::vector<EzuEditEdge*> edges;    // drawing order
    std::vector<LineRecord> edgeLines;  // the line of each edge, same order
    std::vector<QPointF> nodePositions; // node centres; empty: the default layout is due
    NodeMoveBatch moveBatch;

    // rebuildEditorScene on this state.
    std::function<void()> rebuild;
};

// `nodePositions` becomes the position of every node, in HUB order.
void captureNodePositions(TopologyEditorState& state);
