#pragma once

// The statistical stability report of the last completed run: statistics, band occupancy,
// conditional intervals and persistence of every stability factor, the GSF decomposition with
// its conclusions, and the GSF chart page, in Results/Stability of the workspace.

// Writes the report and posts its summary (also in quiet mode) and then the saved or failure
// message; without results or without a GSF series it only says why. The desktop program
// installs it as the engine's stability report writer.
void writeStabilityReport();
