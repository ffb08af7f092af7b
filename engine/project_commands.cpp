#include "engine/project_commands.h"

#include "engine/configuration_change.h"
#include "engine/project_file.h"

bool ezuInstallDefaults() {
    g_configuration = defaultConfiguration();
    return true;
}

void ezuNewProject() {
    g_configuration = defaultConfiguration();
    g_reportOptions = ReportOptions{15, 15};
    g_projectPath.clear();
    g_scenarioNotes.clear();
    invalidateResults();
}

bool ezuLoadProject(const std::string& path, std::string& message) {
    if (!readProjectFile(path, message)) {
        return false;
    }
    g_configValidated = true;
    return true;
}

bool ezuSaveProject(const std::string& path, const std::string& notes, std::string& message) {
    if (!passesConfigurationChecks(message)) {
        return false;
    }
    std::string limitMessage;
    if (!checkSavableSettings(notes, limitMessage)) {
        message = limitMessage;
        return false;
    }
    std::string previousNotes = std::move(g_scenarioNotes);
    g_scenarioNotes = notes;
    std::string writeError;
    if (!writeProjectFile(path, writeError)) {
        g_scenarioNotes = std::move(previousNotes);
        message = "Cannot save project.\n" + writeError;
        return false;
    }
    g_projectPath = path;
    g_unsavedChanges = false;
    return true;
}

std::string ezuProjectPath() {
    return g_projectPath;
}

std::string ezuScenarioNotes() {
    return g_scenarioNotes;
}

bool ezuHasUnsavedChanges() {
    return g_unsavedChanges;
}
