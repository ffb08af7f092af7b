#pragma once

// Tools > Stability > "Reports...": writes the statistical stability report of the last
// completed run into the workspace and shows what it said.

class QWidget;

void showStabilityReport(QWidget* parent);
