/*
 * Replaces, loads and saves the global project state. Loading leaves the commit to
 * readProjectFile, while saving checks first, writes next and updates the path and the unsaved
 * mark last.
 */
#include "engine/project_commands.h"

#include "engine/configuration_change.h"
#include "engine/project_file.h"

#include <new>
#include <utility>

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
    // A successful read has passed the rule check, so no second check is needed here.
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
    // Copies first: once the file is written, nothing may fail any more.
    std::string savedNotes = notes;
    std::string savedPath = path;
    // The writer takes the notes from the live state, so they go in before the write; savedNotes
    // then holds the old ones for swapping back.
    std::swap(g_scenarioNotes, savedNotes);
    std::string writeError;
    bool written = false;
    try {
        written = writeProjectFile(path, writeError);
    } catch (const std::bad_alloc&) {
        // Caught here so that the old notes are still restored below.
        writeError = "Not enough memory to write the project file.";
    }
    if (!written) {
        std::swap(g_scenarioNotes, savedNotes);
        message = "Cannot save project.\n" + writeError;
        return false;
    }
    g_projectPath = std::move(savedPath);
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
