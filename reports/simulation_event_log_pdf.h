#pragma once

// The event-log PDF that every run leaves under Results/Simulation_Log of the workspace.

#include <string>
#include <string_view>

// Writes the run summary and the event log in time order to a new time-stamped file and
// leaves the attempted path (or the folder that could not be made) in g_eventLogLocation.
bool writeSimulationEventLogPdf(const std::string& statusText, double completedTime);

// The project file's base name without its extension, reduced to letters, digits, "-" and
// "_"; "Unsaved_Scenario" without a project path, "Unnamed_Scenario" when nothing is left.
std::string eventLogScenarioName(const std::string& projectPath);

// The time of an event line's leading "t=" number; 0 when it has none.
double eventLineTime(std::string_view line);
