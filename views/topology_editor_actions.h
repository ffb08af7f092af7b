#pragma once

// The topology editor's actions that change the configuration through the configuration
// dialogs: each commits through an engine setter (or lets the dialog it opens commit) and ends
// with captureNodePositions and a rebuild, so the graph shows the committed state in the
// user's arrangement.

#include "engine/configuration.h"

struct TopologyEditorState;

// "Connect selected HUBs": a new line between the two selected HUBs, direction chosen first.
void connectHubs(TopologyEditorState& state);

// Edits the configured line joining the HUB pair of `line` (in the same order); run from an
// edge's double-click once that has been handled.
void editLineFromEditor(const LineRecord& line, TopologyEditorState& state);

// "Edit lines": the lines table, then a rebuild whatever the outcome.
void editEditorLines(TopologyEditorState& state);

// "Add resource to selected HUB" with the kind of the editor's combo box (4: the External
// Provider dialog).
void addResourceToHub(TopologyEditorState& state);

// The per-HUB menu of a node's double-click: the four resource lists and the External Provider,
// in turn as often as the user likes; the scene is rebuilt once the menu has closed.
void hubResourcesMenuDialog(TopologyEditorState& state, int hub);
