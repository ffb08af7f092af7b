#pragma once

// "HUBs..." and "Configure HUBs": the number of HUBs of the network.

class QWidget;

// Asks for 1 to 32 HUBs, confirms a reduction and applies the count; refreshes the main window
// whenever a new, confirmed count was submitted, whether the engine took it or not.
void hubCountDialog(QWidget* window);
