#pragma once

// The results workspace: a locked, writable folder that is the process's current directory.

#include <QString>

class QWidget;

// The user's Documents folder joined with "Orvalendrix EZU Demo"; empty without Documents.
QString defaultWorkspacePath();

// Creates and tests the "Results" folder, locks the workspace and makes it the current
// directory. On failure the previous workspace stays active and `error` says why.
bool activateWorkspace(const QString& path, QString& error);

// Releases the lock of the active workspace; called once when the program ends.
void releaseWorkspace();

// The absolute path of "Results" in the current directory.
QString resultsRootPath();

// File menu "Results Location...", which does nothing while a simulation runs (the menu asks
// the main window first).
void chooseResultsLocation(QWidget* window);

// File menu "Open Results Folder".
void openResultsFolder();
