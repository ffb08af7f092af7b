#pragma once

// Network Settings > "Inter-HUB Transmission Lines...": the table of all lines.

#include "engine/configuration.h"

#include <vector>

class QTableWidget;
class QWidget;

// Edits a working copy of the line list; OK commits it through ezuSetLines and closes only
// when the engine accepts it. Cancel leaves the configuration unchanged.
void transmissionLinesDialog(QWidget* parent);

// One row per line, in list order: HUBs from 1, the numbers, then the flow policy.
void fillLineTable(QTableWidget* table, const std::vector<LineRecord>& lines);
