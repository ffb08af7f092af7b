#pragma once

// "Start Simulation" (Window::simulate) and "Configuration Rule Checker (CRC)".

#include <string>

class QWidget;
class Window;

// The stop-request callback handed to the run: answers whether the user pressed "Stop
// Simulation". At most every 50 ms (and at the first call) it also updates the progress
// dialog and lets pending events run once.
bool simulationProgress();

// Runs the simulation under the application-modal progress dialog with its stop button and
// returns what the engine said; the dialog is gone when it returns.
std::string runSimulationWithProgress(QWidget* parent);

// "Configuration Rule Checker (CRC)": runs the rule check and shows its verdict.
void runRuleCheckAction(Window* window);
