#pragma once

// Everything between creating the application object and the end of its event loop.

#include <QPixmap>

// Organisation, application, display name and version, under which the settings live.
void setApplicationIdentity();

// The 560x240 splash picture with the logo, product name, version and motto.
QPixmap paintSplashPixmap(const QPixmap& logo);

// Start-up after the QApplication exists: look, splash, workspace, default network, main
// window and event loop. Returns the event loop's result, or 1 when the user cancels the
// workspace choice.
int runProgram();

// Releases what lives for the whole process once the application object is gone.
void releaseProgramResources();
