#pragma once

// The steps of "Start Simulation" (Window::simulate, which sets its busy flag around the run)
// and "Configuration Rule Checker (CRC)".

#include <string>

class QWidget;

// The stop-request callback handed to the run: answers whether the user pressed "Stop
// Simulation". At most every 50 ms (and at the first call) it also updates the progress
// dialog and lets pending events run once.
bool simulationProgress();

// Runs the simulation under the application-modal progress dialog with its stop button and
// returns what the engine said; the dialog is gone when it returns.
std::string runSimulationWithProgress(QWidget* parent);

// The rule check before a run: false, after the "CRC failed" warning, when it fails.
bool ruleCheckAllowsRun(QWidget* parent);

// The engine's text of a finished run with the results root, in the execution log window.
void showExecutionLog(QWidget* parent, std::string log);

// "Configuration Rule Checker (CRC)": runs the rule check and shows its verdict.
void runRuleCheckAction(QWidget* window);
