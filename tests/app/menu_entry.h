#pragma once

#include "app/main_window.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

// The entry at `path` below a menu of the menu bar ("Results", "Sinkers", "Power", "Graphs..."),
// or null where the path leads nowhere.
inline QAction* menuEntry(QMainWindow& window, const QStringList& path) {
    QWidget* menu = findMenuByTitle(&window, path.first());
    QAction* action = nullptr;
    for (qsizetype i = 1; i < path.size() && menu; ++i) {
        action = findActionByText(menu, path[i]);
        menu = action ? action->menu() : nullptr;
    }
    return action;
}
