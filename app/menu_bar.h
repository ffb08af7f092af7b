#pragma once

// The main window's menu bar and the commands its entries start.

#include <functional>

class QMainWindow;
class QToolBar;

// What the menus ask of the main window that builds them.
struct MainWindowCommands {
    std::function<void()> topology;    // "Inspect Network Topology..."
    std::function<void()> toggleTheme; // "Toggle Light / Dark"
    std::function<void()> simulate;    // "Start Simulation"
    std::function<bool()> busy;        // while true, "Results Location..." does nothing
};

// Fills the menu bar of `window`; the View menu also gets the show/hide entry of `toolbar`.
// Called once while the toolbar is being set up.
void buildMenus(QMainWindow* window, QToolBar* toolbar, const MainWindowCommands& commands);
