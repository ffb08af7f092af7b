/*
 * Saves the topology editor's node positions to a JSON file and loads them back, working on the
 * editor state the caller passes in. Saving captures the current positions into that state and
 * then writes them as text. Loading checks the file against the current HUB count before it
 * replaces the positions and rebuilds.
 */
#include "views/graphical_layout.h"

#include "engine/engine_interface.h"
#include "views/layout_file.h"
#include "views/topology_editor_state.h"
#include "widgets/save_target.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

const QString kLayoutFilter = QStringLiteral("EZU layout (*.ezulayout.json)");
const QString kLayoutSuffix = QStringLiteral(".ezulayout.json");
const QString kLayoutTitle = QStringLiteral("Layout");

} // namespace

void saveGraphicalLayout(TopologyEditorState& state) {
    const QString path = askSaveTarget(state.dialog, {QStringLiteral("Save graphical layout"),
                                                      QString(), kLayoutFilter, kLayoutSuffix});
    if (path.isEmpty()) {
        return;
    }
    // Follows the cancel check, so a dismissed dialog leaves nodePositions alone, and precedes
    // layoutFileText, which reads them.
    captureNodePositions(state);
    const QByteArray text = layoutFileText(state.nodePositions);
    // The callback reports success only when the whole text was accepted, so a short write counts
    // as a failure.
    const SaveOutcome outcome =
        saveThroughSaveFile(path, QIODevice::WriteOnly,
                            [&text](QIODevice& file) { return file.write(text) == text.size(); });
    if (outcome.step == SaveOutcome::OpenFailed) {
        // A refused target says why, as the project save does.
        QMessageBox::warning(state.dialog, kLayoutTitle,
                             QStringLiteral("Could not save layout.\n") + outcome.errorText);
    } else if (!outcome.saved()) {
        QMessageBox::warning(state.dialog, kLayoutTitle, QStringLiteral("Could not save layout."));
    }
}

void loadGraphicalLayout(TopologyEditorState& state) {
    const QString path = QFileDialog::getOpenFileName(
        state.dialog, QStringLiteral("Load graphical layout"), QString(), kLayoutFilter, nullptr,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) {
        return;
    }
    LayoutReading reading = readLayoutFile(path, ezuHubCount());
    switch (reading.outcome) {
    case LayoutReading::Mismatch:
        QMessageBox::warning(state.dialog, kLayoutTitle,
                             QStringLiteral("Layout schema or HUB count does not match."));
        return;
    case LayoutReading::Read:
        // Positions are replaced before the rebuild, and only on this branch.
        state.nodePositions = std::move(reading.positions);
        state.rebuild();
        return;
    // Both outcomes end without a message and keep the positions as they were.
    case LayoutReading::Unreadable:
    case LayoutReading::BadElement:
        return;
    }
}
