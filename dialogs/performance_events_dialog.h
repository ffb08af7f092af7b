#pragma once

// Simulation > "Event Triggering...": the performance schedules of Providers, B_Storage
// batteries and External Providers.

class QWidget;

// Edits every schedule in one working list and commits it on OK through ezuSetEvents.
// Refreshes the main window after it closes, by OK or Cancel. Without an eligible entity it
// only says so.
void editPerformanceEventsDialog(QWidget* window);
