#pragma once

// The project as a whole: defaults, a new project, loading, saving and its state.

#include <string>

// Makes the default network current; nothing else changes.
bool ezuInstallDefaults();

// The default network with report options 15/15, no path, no notes and no results; the market
// settlement keeps its values. The new project counts as unsaved.
void ezuNewProject();

// Reads the project file; on success the configuration counts as validated.
bool ezuLoadProject(const std::string& path, std::string& message);

// Checks the configuration, stores the notes and writes the file. On failure the path, the
// notes and the file already on disk stay as they were.
bool ezuSaveProject(const std::string& path, const std::string& notes, std::string& message);

std::string ezuProjectPath();
std::string ezuScenarioNotes();
bool ezuHasUnsavedChanges();
