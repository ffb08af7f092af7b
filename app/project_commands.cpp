#include "app/project_commands.h"

#include "app/common/kept_text.h"
#include "app/main_window.h"
#include "engine/engine_interface.h"
#include "views/common/save_target.h"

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
QString askProjectFileName(Window* window, const QString& currentPath) {
    return askSaveTarget(window, {QStringLiteral("Save Configuration"), currentPath,
                                  QStringLiteral("EZU projects (*.orx)"), QStringLiteral(".orx")});
}

} // namespace

void newConfiguration(Window* window) {
    if (!confirmDiscardChanges(window)) {
        return;
    }
    ezuNewProject();
    refreshStatus(window);
}

void loadConfigurationDialog(Window* window) {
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
    refreshStatus(window);
    QMessageBox::information(window, QStringLiteral("Configuration loaded"),
                             QStringLiteral("Project loaded and CRC passed.\n\nScenario Notes:\n") +
                                 fromEngineText(ezuScenarioNotes()));
}

void saveConfigurationDialog(Window* window, bool saveAs) {
    QString path = fromEngineText(ezuProjectPath());
    if (saveAs || path.isEmpty()) {
        path = askProjectFileName(window, path);
        if (path.isEmpty()) {
            return;
        }
    }
    bool accepted = false;
    const std::string storedNotes = ezuScenarioNotes();
    const QString notes = QInputDialog::getMultiLineText(window, QStringLiteral("Scenario Notes"),
                                                         QStringLiteral("Notes:"),
                                                         fromEngineText(storedNotes), &accepted);
    if (!accepted) {
        return;
    }
    std::string error;
    if (!ezuSaveProject(toEngineText(path), keptOrEditedText(notes, storedNotes), error)) {
        QMessageBox::critical(window, QStringLiteral("Save failed"), fromEngineText(error));
        return;
    }
    refreshStatus(window);
    QMessageBox::information(window, QStringLiteral("EZU"), QStringLiteral("Project saved."));
}
