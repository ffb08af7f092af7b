#pragma once

// How a command or dialog below the program brings the main window's overview cards and status
// line up to date after it changed the configuration: the main window installs the refresh,
// as the program installs the notifier.

class QWidget;

using StatusRefresh = void (*)(QWidget* window);

// Null removes the current refresh.
void installStatusRefresh(StatusRefresh refresh);

// Refreshes `window` through the installed refresh; nothing without one. The refresh ignores a
// widget that is not the main window.
void refreshStatusOf(QWidget* window);
