#include "app/project_commands.h"

#include "app/main_window.h"
#include "engine/engine_interface.h"

#include <QFileDialog>
#include <QFileInfo>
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

bool hasProjectSuffix(const QString& name) {
    return name.endsWith(QStringLiteral(".orx"), Qt::CaseInsensitive);
}

// The dialog knows the suffix, so its overwrite question is asked about the name that is
// finally written ("plan" is checked as "plan.orx").
QString askProjectFileName(Window* window, const QString& currentPath) {
    QFileDialog dialog(window, QStringLiteral("Save Configuration"), QString(),
                       QStringLiteral("EZU projects (*.orx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(QStringLiteral("orx"));
    if (!currentPath.isEmpty()) {
        dialog.selectFile(currentPath);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().constFirst();
}

// A name with another suffix ("plan.v2") still gets ".orx"; the dialog could not ask about
// that name, so ask here before an existing file would be replaced.
QString withProjectSuffix(Window* window, const QString& chosen) {
    if (hasProjectSuffix(chosen)) {
        return chosen;
    }
    const QString path = chosen + QStringLiteral(".orx");
    if (QFileInfo::exists(path) &&
        QMessageBox::warning(window, QStringLiteral("Save Configuration"),
                             QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName()),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes) {
        return QString();
    }
    return path;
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
        const QString chosen = askProjectFileName(window, path);
        if (chosen.isEmpty()) {
            return;
        }
        path = withProjectSuffix(window, chosen);
        if (path.isEmpty()) {
            return;
        }
    }
    bool accepted = false;
    const QString notes = QInputDialog::getMultiLineText(
        window, QStringLiteral("Scenario Notes"), QStringLiteral("Notes:"),
        fromEngineText(ezuScenarioNotes()), &accepted);
    if (!accepted) {
        return;
    }
    std::string error;
    if (!ezuSaveProject(toEngineText(path), toEngineText(notes), error)) {
        QMessageBox::critical(window, QStringLiteral("Save failed"), fromEngineText(error));
        return;
    }
    refreshStatus(window);
    QMessageBox::information(window, QStringLiteral("EZU"), QStringLiteral("Project saved."));
}
