#pragma once

// Shows the engine's notices in Qt message boxes.

class QWidget;

// Installs the engine's notifier hook: each notice becomes a modal message box owned by
// `owner` (without an owner once that widget is gone).
void installMessageBoxNotifier(QWidget* owner);
