#pragma once

// New, load, save and save-as of the project file.

class Window;

// "New Configuration": the default network, after the unsaved-changes question.
void newConfiguration(Window* window);

// "Load Configuration...".
void loadConfigurationDialog(Window* window);

// "Save Configuration" (saveAs false; asks for a file only when there is no project path yet)
// and "Save Configuration As..." (saveAs true).
void saveConfigurationDialog(Window* window, bool saveAs);
