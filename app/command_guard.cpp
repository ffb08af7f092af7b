/*
 * Shows a modal error box with the fixed texts over the active window, if there is one.
 */
#include "app/command_guard.h"

#include <QApplication>
#include <QMessageBox>

void showCommandOutOfMemory() {
    QMessageBox::critical(QApplication::activeWindow(),
                          QString::fromLatin1(kCommandOutOfMemoryTitle),
                          QString::fromLatin1(kCommandOutOfMemoryText));
}
