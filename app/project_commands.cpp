/*
 * Connects the project commands to the engine's project functions, with the dialogs in between.
 * Starting new and loading ask confirmDiscardChanges first, as both replace the configuration;
 * saving does not. Paths, notes and error texts cross to the engine as local 8-bit strings and are
 * converted back for display. A cancelled dialog ends the command early, and the window's status
 * is refreshed once the engine has done its part.
 */
#include "app/project_commands.h"

#include "engine/engine_interface.h"
#include "widgets/kept_text.h"
#include "widgets/save_target.h"
#include "widgets/status_refresh.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <string>

namespace {

std::string toEngineText(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

QString fromEngineText(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

// "plan" is asked about as "plan.orx"; "plan.v2" becomes "plan.v2.orx" with its own question.
QString askProjectFileName(QWidget* window, const QString& currentPath) {
    return askSaveTarget(window, {QStringLiteral("Save Configuration"), currentPath,
                                  QStringLiteral("EZU projects (*.orx)"), QStringLiteral(".orx")});
}

} // namespace

void newConfiguration(QWidget* window) {
    if (!confirmDiscardChanges(window)) {
        return;
    }
    ezuNewProject();
    refreshStatusOf(window);
}

void loadConfigurationDialog(QWidget* window) {
    if (!confirmDiscardChanges(window)) {
        return;
    }
    const QString path =
        QFileDialog::getOpenFileName(window, QStringLiteral("Load Configuration"), QString(),
                                     QStringLiteral("EZU projects (*.orx);;All files (*)"), nullptr,
                                     QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) {
        return;
    }
    std::string error;
    if (!ezuLoadProject(toEngineText(path), error)) {
        QMessageBox::critical(window, QStringLiteral("Load failed"), fromEngineText(error));
        return;
    }
    // Refreshed before the box opens, since the modal box holds this function until it is closed.
    refreshStatusOf(window);
    QMessageBox::information(window, QStringLiteral("Configuration loaded"),
                             QStringLiteral("Project loaded and CRC passed.\n\nScenario Notes:\n") +
                                 fromEngineText(ezuScenarioNotes()));
}

void saveConfigurationDialog(QWidget* window, bool saveAs) {
    QString path = fromEngineText(ezuProjectPath());
    // Save As asks even when a path exists and offers it as the starting point; a plain save
    // reuses it without a question.
    if (saveAs || path.isEmpty()) {
        path = askProjectFileName(window, path);
        if (path.isEmpty()) {
            return;
        }
    }
    bool accepted = false;
    // Read once, so the dialog and keptOrEditedText work from the same stored text.
    const std::string storedNotes = ezuScenarioNotes();
    const QString notes = QInputDialog::getMultiLineText(window, QStringLiteral("Scenario Notes"),
                                                         QStringLiteral("Notes:"),
                                                         fromEngineText(storedNotes), &accepted);
    // The flag tells a cancel from notes left empty. Cancelling here drops the whole save, even
    // after a file was chosen.
    if (!accepted) {
        return;
    }
    std::string error;
    if (!ezuSaveProject(toEngineText(path), keptOrEditedText(notes, storedNotes), error)) {
        QMessageBox::critical(window, QStringLiteral("Save failed"), fromEngineText(error));
        return;
    }
    refreshStatusOf(window);
    QMessageBox::information(window, QStringLiteral("EZU"), QStringLiteral("Project saved."));
}

bool confirmDiscardChanges(QWidget* parent) {
    if (!ezuHasUnsavedChanges()) {
        return true;
    }
    // No is the default button, so pressing Enter keeps the changes; any answer other than Yes
    // counts as a refusal.
    return QMessageBox::question(parent, QStringLiteral("Unsaved changes"),
                                 QStringLiteral("Discard unsaved configuration changes?"),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}
