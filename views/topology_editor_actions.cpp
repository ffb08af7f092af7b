/*
 * Carries out the editor's commands on the configuration. Connecting HUBs, editing a line and
 * adding a resource work on a copy of the engine's list, let a dialog fill in the record and hand
 * the whole list back; a cancelled dialog or refused commit leaves configuration and scene alone.
 * The lines table, the External Provider dialog and the HUB menu do their own committing, so a
 * rebuild follows them in any case. Positions are captured from the nodes before the rebuild
 * deletes them.
 */
#include "views/topology_editor_actions.h"

#include "dialogs/external_provider_dialog.h"
#include "dialogs/hub_resources_dialog.h"
#include "dialogs/line_dialog.h"
#include "dialogs/resource_dialog.h"
#include "dialogs/transmission_lines_dialog.h"
#include "engine/engine_interface.h"
#include "views/topology_editor_state.h"
#include "widgets/dialog_frame.h"
#include "widgets/engine_commit.h"

#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The result is in HUB order, not in the order of clicking, so it says nothing about a direction.
std::vector<int> selectedHubs(const TopologyEditorState& state) {
    std::vector<int> hubs;
    for (const EzuEditNode* node : state.nodes) {
        if (node->isSelected()) {
            hubs.push_back(node->hub());
        }
    }
    return hubs;
}

bool joins(const LineRecord& line, int a, int b) {
    return (line.hubA == a && line.hubB == b) || (line.hubA == b && line.hubB == a);
}

void commitAndRebuild(TopologyEditorState& state) {
    captureNodePositions(state);
    state.rebuild();
}

bool commitLines(TopologyEditorState& state, const QString& refusalTitle,
                 const std::vector<LineRecord>& lines) {
    return commitOrWarn(state.dialog, refusalTitle, QString(),
                        [&lines](std::string& message) { return ezuSetLines(lines, message); });
}

QString directionText(int from, int to) {
    return QStringLiteral("HUB %1 → HUB %2").arg(from + 1).arg(to + 1);
}

// Does not capture positions itself; addResourceToHub has done so before the call. A full list
// ends it before the dialog opens.
void addResourceOfKind(TopologyEditorState& state, int hub, int kind) {
    std::vector<ResourceView> list = ezuResources(hub, kind);
    if (list.size() >= static_cast<std::size_t>(kMaxResourcesPerList)) {
        return;
    }
    ResourceView record = newHubResource(hub, kind, list.size());
    if (!editResourceDialog(state.dialog, record, kind)) {
        return;
    }
    // `list` is a local copy, so a refused commit leaves nothing to undo.
    list.push_back(record);
    if (commitOrWarn(
            state.dialog, QStringLiteral("Resource"), QString(),
            [&](std::string& message) { return ezuSetResources(hub, kind, list, message); })) {
        state.rebuild();
    }
}

} // namespace

void connectHubs(TopologyEditorState& state) {
    const std::vector<int> hubs = selectedHubs(state);
    if (hubs.size() != 2) {
        QMessageBox::information(state.dialog, QStringLiteral("Connect HUBs"),
                                 QStringLiteral("Select exactly two HUBs."));
        return;
    }
    const int p = hubs[0];
    const int q = hubs[1];
    const QStringList directions = {directionText(p, q), directionText(q, p)};
    bool chosen = false;
    const QString direction = QInputDialog::getItem(
        state.dialog, QStringLiteral("Connection direction"),
        QStringLiteral("Select forward reference direction"), directions, 0, false, &chosen);
    if (!chosen) {
        return;
    }
    // Decides which end becomes A: for HUBs 1 and 3 with "HUB 3 → HUB 1" chosen, `a` is 2 and `b`
    // is 0, and the line's AB values then apply from HUB 3 to HUB 1.
    const bool reversed = direction == directions[1];
    const int a = reversed ? q : p;
    const int b = reversed ? p : q;
    std::vector<LineRecord> lines = ezuLines();
    // Checked in both directions and before the line dialog, so the user does not fill in a line
    // that cannot be added.
    if (std::any_of(lines.begin(), lines.end(),
                    [a, b](const LineRecord& line) { return joins(line, a, b); })) {
        QMessageBox::warning(state.dialog, QStringLiteral("Connection"),
                             QStringLiteral("Physical connection already exists; edit the "
                                            "existing line."));
        return;
    }
    LineRecord line = defaultNewLine();
    line.hubA = a;
    line.hubB = b;
    if (!editLineDialog(state.dialog, line, false)) {
        return;
    }
    lines.push_back(line);
    if (commitLines(state, QStringLiteral("CRC"), lines)) {
        commitAndRebuild(state);
    }
}

void editLineFromEditor(const LineRecord& line, TopologyEditorState& state) {
    std::vector<LineRecord> lines = ezuLines();
    // `line` dates from the last drawing, so its current record is looked up by its HUB pair. The
    // dialog edits that record inside `lines`, which is then committed whole; if the pair is gone,
    // nothing happens.
    const auto found = std::find_if(lines.begin(), lines.end(), [&line](const LineRecord& l) {
        return l.hubA == line.hubA && l.hubB == line.hubB;
    });
    if (found == lines.end() || !editLineDialog(state.dialog, *found, false)) {
        return;
    }
    if (commitLines(state, QStringLiteral("Transmission line"), lines)) {
        commitAndRebuild(state);
    }
}

void editEditorLines(TopologyEditorState& state) {
    captureNodePositions(state);
    transmissionLinesDialog(state.dialog);
    state.rebuild();
}

void addResourceToHub(TopologyEditorState& state) {
    const std::vector<int> hubs = selectedHubs(state);
    if (hubs.size() != 1) {
        QMessageBox::information(state.dialog, QStringLiteral("Resource"),
                                 QStringLiteral("Select one HUB."));
        return;
    }
    const int hub = hubs.front();
    // The combo box lists its entries in the order of the kinds, so the index is the kind.
    const int kind = state.kindCombo->currentIndex();
    // Serves both branches below, neither of which captures again.
    captureNodePositions(state);
    if (kind == EntityKinds::ExternalProvider) {
        externalProviderDialog(state.dialog, hub);
        state.rebuild();
        return;
    }
    addResourceOfKind(state, hub, kind);
}

void hubResourcesMenuDialog(TopologyEditorState& state, int hub) {
    QDialog menu(state.dialog);
    menu.setWindowTitle(QStringLiteral("HUB %1 resources").arg(hub + 1));
    // Wide enough for its title.
    menu.setMinimumWidth(280);
    QVBoxLayout* column = makeDialogColumn(&menu);
    const char* const lists[] = {"Providers", "Consumers", "B_Storage", "Sinkers"};
    // The kind also indexes `lists`, whose names must therefore stay in the order of EntityKinds.
    for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
        auto* button = new QPushButton(QString::fromLatin1(lists[kind]));
        button->setAutoDefault(false);
        // The opened dialog is a child of the menu, which stays open for further choices.
        QObject::connect(button, &QPushButton::clicked, &menu,
                         [&menu, kind, hub] { hubResourcesDialog(&menu, kind, hub); });
        column->addWidget(button);
    }
    auto* external = new QPushButton(QStringLiteral("External Provider"));
    external->setAutoDefault(false);
    QObject::connect(external, &QPushButton::clicked, &menu,
                     [&menu, hub] { externalProviderDialog(&menu, hub); });
    column->addWidget(external);
    menu.exec();
    // The node whose double-click opened the menu is still handling it.
    QTimer::singleShot(0, state.dialog, [&state] { commitAndRebuild(state); });
}
