/*
 * Runs one setter and turns its refusal into a modal warning, so a caller only has to test the
 * result.
 */
#include "widgets/engine_commit.h"

#include <QMessageBox>

bool commitOrWarn(QWidget* parent, const QString& title, const QString& fallback,
                  const std::function<bool(std::string& message)>& setter) {
    std::string message;
    if (setter(message)) {
        return true;
    }
    const QString text = message.empty() ? fallback : QString::fromStdString(message);
    QMessageBox::warning(parent, title, text);
    return false;
}
