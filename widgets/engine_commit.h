#pragma once

// The last step of every configuration dialog: hand the edit to an engine setter, and when the
// engine refuses it, tell the user why and keep the dialog open.

#include <QString>

#include <functional>
#include <string>

class QWidget;

// Runs `setter` (which fills its message argument when it refuses). On a refusal a warning
// titled `title` shows the engine's message, or `fallback` when the message is empty, and the
// result is false.
bool commitOrWarn(QWidget* parent, const QString& title, const QString& fallback,
                  const std::function<bool(std::string& message)>& setter);
