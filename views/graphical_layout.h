#pragma once

// "Save layout" and "Load layout" of the topology editor: the node positions in a layout file.

struct TopologyEditorState;

// Asks for a file name (".ezulayout.json" appended unless it ends so) and writes the current
// node positions; a failed write leaves an existing file as it was.
void saveGraphicalLayout(TopologyEditorState& state);

// Asks for a layout file and, when it fits the current HUB count, moves every node to its
// position; any refusal moves none.
void loadGraphicalLayout(TopologyEditorState& state);
