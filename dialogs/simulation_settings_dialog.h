#pragma once

// Simulation > "Simulation Settings...": duration, step, mode and Mode B horizon.

class QWidget;

// Edits the time base and commits it on OK through ezuSetSimulationSettings; refreshes the
// main window after the dialog closes, however it closed.
void simulationSettingsDialog(QWidget* window);
