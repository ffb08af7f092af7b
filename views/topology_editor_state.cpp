/*
 * Saves the arrangement on screen before a rebuild deletes the nodes holding it.
 */
#include "views/topology_editor_state.h"

void captureNodePositions(TopologyEditorState& state) {
    state.nodePositions.clear();
    state.nodePositions.reserve(state.nodes.size());
    for (const EzuEditNode* node : state.nodes) {
        state.nodePositions.push_back(node->pos());
    }
}
