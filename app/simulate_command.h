#pragma once

// "Start Simulation" (Window::simulate) and "Configuration Rule Checker (CRC)".

class Window;

// The stop-request callback handed to the run: updates the progress dialog, lets pending
// events run once and answers whether the user pressed "Stop Simulation".
bool simulationProgress();

// "Configuration Rule Checker (CRC)": runs the rule check and shows its verdict.
void runRuleCheckAction(Window* window);
