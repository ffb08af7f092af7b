#pragma once

// New, load, save and save-as of the project file.

class QWidget;

// "New Configuration": the default network, after the unsaved-changes question.
void newConfiguration(QWidget* window);

// "Load Configuration...".
void loadConfigurationDialog(QWidget* window);

// "Save Configuration" (saveAs false; asks for a file only when there is no project path yet)
// and "Save Configuration As..." (saveAs true).
void saveConfigurationDialog(QWidget* window, bool saveAs);

// True when the current configuration may be dropped: no unsaved changes, or the user agrees.
bool confirmDiscardChanges(QWidget* parent);
