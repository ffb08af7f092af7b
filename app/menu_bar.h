#pragma once

// The main window's menu bar and the commands its entries start.

class Window;

// Fills the menu bar of `window`; called once while its toolbar is being set up.
void buildMenus(Window* window);
