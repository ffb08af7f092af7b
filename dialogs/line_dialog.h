#pragma once

// The editor of one inter-HUB connection.

#include "engine/configuration.h"

class QWidget;

// The line "Add line" and the topology editor's connect action start from: HUB 1 to HUB 2,
// 1 kW and efficiency 1 both ways, length 0, single direction.
LineRecord defaultNewLine();

// Edits `line` modally. True only when OK was pressed and the entries passed: `line` then
// holds every new value (HUBs 0-based); false leaves it unchanged. `hubsEditable` false fixes
// the HUB pair. Commits nothing: the caller puts the record in its list and calls ezuSetLines.
bool editLineDialog(QWidget* parent, LineRecord& line, bool hubsEditable);
