/*
 * Drives the editor's connect, line-editing and add-resource actions and the HUB resources menu
 * through the dialogs they open, then checks what was committed and what the scene shows. A test
 * sets up HUBs and lines in the global configuration, opens the editor, and runs the action inside
 * DialogScript::run, whose queued steps answer the dialogs in order of appearance. Afterwards
 * ezuLines() and ezuResources() tell what was committed, while the editor's nodes, edges and
 * edgeLines tell what was last drawn. Some tests change the globals after openEditor() on purpose,
 * so that the new state becomes visible only if the action rebuilds the scene.
 */
#include "views/topology_editor_actions.h"

#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "gui_support/dialog_test_helpers.h"
#include "support/network_builder.h"
#include "topology_editor_test_support.h"

#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class TopologyEditorActionsTest : public TopologyEditorFixture {};

// Makes the selection exactly the given set: the nodes are cleared first, so picks from an earlier
// step cannot linger. Indices are zero-based and must be below the node count; {2, 0} selects HUB
// 3 and HUB 1.
void select(TopologyEditorState& editor, std::initializer_list<int> hubs) {
    for (EzuEditNode* node : editor.nodes) {
        node->setSelected(false);
    }
    for (int hub : hubs) {
        editor.nodes[static_cast<std::size_t>(hub)]->setSelected(true);
    }
}

// A dialog of another type yields an empty list, so an unexpected dialog shows up as a failed
// comparison instead of a null access.
QStringList inputItems(QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    return input ? input->comboBoxItems() : QStringList();
}

// The line editor's HUB numbers as shown, and whether they can be changed.
QString lineEditorHubs(QWidget* editor) {
    // Both labels must lead to spin boxes, because the results are used without a null check.
    auto* a = qobject_cast<QSpinBox*>(formField(editor, "From HUB (A)"));
    auto* b = qobject_cast<QSpinBox*>(formField(editor, "To HUB (B)"));
    // The spin boxes count HUBs from one, so a line from index 2 to index 0 reads "3→1". The
    // suffix appears when either box is enabled; comparing with the bare text therefore also
    // proves that both are locked.
    return QStringLiteral("%1→%2%3")
        .arg(a->value())
        .arg(b->value())
        .arg(a->isEnabled() || b->isEnabled() ? " editable" : "");
}

TEST_F(TopologyEditorActionsTest, ConnectingAsksForTwoHubsAndADirection) {
    installEmptyHubs(3);
    TopologyEditorState& editor = openEditor();
    // None, one and three selected HUBs end in the same message. The first element spells out its
    // type because the nested braces alone give the loop nothing to deduce it from.
    for (auto hubs : {std::initializer_list<int>{}, {1}, {0, 1, 2}}) {
        select(editor, hubs);
        DialogScript script;
        script.then(pressButton(QMessageBox::Ok));
        script.run([&] { connectHubs(editor); });
        EXPECT_EQ(script.titles(), QStringList({"Connect HUBs"}));
        EXPECT_EQ(script.texts(), QStringList({"Select exactly two HUBs."}));
    }

    // HUBs 3 and 1: node order decides which comes first.
    editor.nodes[0]->setPos(40, -30);
    select(editor, {2, 0});
    QStringList items;
    QString shown;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            items = inputItems(dialog);
            EXPECT_EQ(qobject_cast<QInputDialog*>(dialog)->labelText(),
                      "Select forward reference direction");
            EXPECT_FALSE(qobject_cast<QInputDialog*>(dialog)->isComboBoxEditable());
            EXPECT_EQ(qobject_cast<QInputDialog*>(dialog)->textValue(), "HUB 1 → HUB 3");
            // Picks the entry that is not preselected, so the stored line can only start at HUB 3
            // if the answer is really used.
            acceptTextInput("HUB 3 → HUB 1")(dialog);
        })
        .then([&](QWidget* dialog) {
            shown = lineEditorHubs(dialog);
            setFieldText(dialog, "A → B capacity [kW]", "12");
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        });
    script.run([&] { connectHubs(editor); });
    EXPECT_EQ(script.titles(), QStringList({"Connection direction", "Inter-HUB connection"}));
    EXPECT_EQ(items, QStringList({"HUB 1 → HUB 3", "HUB 3 → HUB 1"}));
    EXPECT_EQ(shown, "3→1");
    // The record holds two zero-based HUB indices, A → B capacity and efficiency, the length, B →
    // A capacity and efficiency, and a direction flag. Only the A → B capacity was typed, yet 12
    // ends up in both directions.
    EXPECT_EQ(ezuLines(), (std::vector<LineRecord>{{2, 0, 12, 1, 0, 12, 1, true}}));
    ASSERT_EQ(editor.edges.size(), 1u);
    // The new edge proves a rebuild, and the moved HUB kept its place through it instead of
    // returning to the default spot at the origin.
    EXPECT_EQ(editor.nodes[0]->pos(), QPointF(40, -30));

    // Cancelling either question commits nothing.
    select(editor, {0, 1});
    // Pass 0 rejects the direction question; pass 1 answers it and rejects the line editor that
    // follows. The one line is the one committed above.
    for (int cancelAt = 0; cancelAt < 2; ++cancelAt) {
        DialogScript cancelled;
        if (cancelAt == 1) {
            cancelled.then(acceptTextInput("HUB 1 → HUB 2"));
        }
        cancelled.then(rejectDialog());
        cancelled.run([&] { connectHubs(editor); });
        // Without this check a dialog that never opened would pass too, since the line count stays
        // the same either way.
        EXPECT_TRUE(cancelled.allStepsDone());
        EXPECT_EQ(ezuLines().size(), 1u);
    }
}

TEST_F(TopologyEditorActionsTest, ConnectingRefusesAConnectedPairAndWhatTheRuleCheckRefuses) {
    installEmptyHubs(3);
    addLine(1, 0, 5, 1, 0);                         // B→A of the pair asked for below
    g_lines.push_back({1, 2, 1, 0, 0, 1, 1, true}); // invalid, set behind the editor's back
    TopologyEditorState& editor = openEditor();
    select(editor, {0, 1});
    DialogScript existing;
    existing.then(acceptTextInput("HUB 1 → HUB 2")).then(pressButton(QMessageBox::Ok));
    existing.run([&] { connectHubs(editor); });
    EXPECT_EQ(existing.titles(), QStringList({"Connection direction", "Connection"}));
    // The stored line runs from HUB 2 to HUB 1 and the request from HUB 1 to HUB 2. Either
    // direction counts as the same physical connection, and the refusal comes before the line
    // editor opens.
    EXPECT_EQ(existing.texts()[1], "Physical connection already exists; edit the existing line.");

    // Kept for an address comparison: a rebuild creates new node objects.
    const EzuEditNode* before = editor.nodes[0];
    select(editor, {0, 2});
    DialogScript refused;
    refused.then(acceptTextInput("HUB 1 → HUB 3"))
        .then([](QWidget* dialog) { clickStandardButton(dialog, QDialogButtonBox::Ok); })
        .then(pressButton(QMessageBox::Ok));
    refused.run([&] { connectHubs(editor); });
    EXPECT_EQ(refused.titles(),
              QStringList({"Connection direction", "Inter-HUB connection", "CRC"}));
    // The requested line is not the invalid one. The rule check covers the whole network and
    // numbers links from one, so the zero efficiency in the second stored line blocks this commit.
    EXPECT_EQ(refused.texts()[2], "Invalid inter-HUB link #2");
    EXPECT_EQ(ezuLines().size(), 2u);
    EXPECT_EQ(editor.nodes[0], before); // not rebuilt
}

TEST_F(TopologyEditorActionsTest, EditingAnEdgeLineFindsItInTheSameDirection) {
    installEmptyHubs(3);
    addLine(0, 1, 5, 1, 0);
    addLine(1, 2, 5, 1, 0);
    TopologyEditorState& editor = openEditor();
    DialogScript reversed;
    // The stored line runs from index 0 to 1. The same figures with the ends swapped match
    // nothing, so no dialog opens.
    reversed.run([&] { editLineFromEditor({1, 0, 5, 1, 0, 5, 1, true}, editor); });
    EXPECT_TRUE(reversed.titles().isEmpty());

    editor.nodes[2]->setPos(0, 300);
    QString shown;
    DialogScript edited;
    edited.then([&](QWidget* dialog) {
        shown = lineEditorHubs(dialog);
        setFieldText(dialog, "Length [km]", "7.5");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    edited.run([&] { editLineFromEditor(editor.edgeLines[1], editor); });
    EXPECT_EQ(shown, "2→3");
    EXPECT_EQ(ezuLines()[1].length, 7.5);
    // The editor's own record follows the commit; the later call passes it again and has to find
    // the line by its new length.
    EXPECT_EQ(editor.edgeLines[1].length, 7.5);
    EXPECT_EQ(editor.nodes[2]->pos(), QPointF(0, 300));

    // The other line is made invalid, not the one being edited. The lookup still succeeds and the
    // line editor opens; the refusal comes on commit and names link #1.
    g_lines[0].efficiencyAB = 0.0; // invalid, set behind the editor's back
    DialogScript refused;
    refused.then([](QWidget* dialog) { clickStandardButton(dialog, QDialogButtonBox::Ok); })
        .then(pressButton(QMessageBox::Ok));
    refused.run([&] { editLineFromEditor(editor.edgeLines[1], editor); });
    EXPECT_EQ(refused.titles(), QStringList({"Inter-HUB connection", "Transmission line"}));
    EXPECT_EQ(refused.texts()[1], "Invalid inter-HUB link #1");
}

TEST_F(TopologyEditorActionsTest, LinesTableRebuildsWhateverItsOutcome) {
    installEmptyHubs(2);
    TopologyEditorState& editor = openEditor();
    editor.nodes[1]->setPos(500, 100);
    addLine(0, 1, 5, 1, 0); // behind the editor's back: only a rebuild shows it
    DialogScript script;
    // A rejected table commits nothing, so a commit cannot account for the edge that appears
    // afterwards.
    script.then(rejectDialog());
    script.run([&] { clickButton(editor.dialog, "Edit lines"); });
    EXPECT_EQ(script.titles(), QStringList({"Inter-HUB Transmission Lines"}));
    EXPECT_EQ(editor.edges.size(), 1u);
    EXPECT_EQ(editor.nodes[1]->pos(), QPointF(500, 100));
}

TEST_F(TopologyEditorActionsTest, AddingAResourceNeedsOneSelectedHub) {
    TopologyEditorState& editor = openEditor();
    for (auto hubs : {std::initializer_list<int>{}, {0, 1}}) {
        select(editor, hubs);
        DialogScript script;
        script.then(pressButton(QMessageBox::Ok));
        script.run([&] { clickButton(editor.dialog, "Add resource to selected HUB"); });
        EXPECT_EQ(script.titles(), QStringList({"Resource"}));
        EXPECT_EQ(script.texts(), QStringList({"Select one HUB."}));
    }
    // The fixture's own network has one provider in each of its two HUBs, so a size of one means
    // nothing was added.
    EXPECT_EQ(ezuResources(0, 0).size(), 1u);
    EXPECT_EQ(ezuResources(1, 0).size(), 1u);
}

TEST_F(TopologyEditorActionsTest, AddedResourceGetsItsProposedIdentifierAndIsCommitted) {
    installEmptyHubs(4);
    g_hubs[1].consumers = {resource("C1", 5), resource("C2", 5)};
    for (int i = 0; i < 5; ++i) {
        // The IDs are S0, S7, S14, S21 and S28, so a number taken from the names would differ from
        // the expected 6.
        g_hubs[3].sinkers.push_back(resource("S" + std::to_string(i * 7), 5));
    }
    TopologyEditorState& editor = openEditor();
    editor.nodes[0]->setPos(-100, -100);

    select(editor, {1});
    // The combo index is also the kind index: 1 is Consumer, the same 1 that ezuResources(1, 1)
    // takes as its second argument.
    editor.kindCombo->setCurrentIndex(1);
    QString proposed;
    DialogScript added;
    added.then([&](QWidget* dialog) {
        proposed = lineEdit(dialog, "ID")->text();
        setFieldText(dialog, "Maximum demand [kW]", "3");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    added.run([&] { clickButton(editor.dialog, "Add resource to selected HUB"); });
    EXPECT_EQ(added.titles(), QStringList({"Consumer parameters"}));
    // The proposal joins the one-based HUB number, the zero-based kind index and the list's length
    // plus one. Index 1, kind 1 and two existing consumers give HUB2_Resource1_3.
    EXPECT_EQ(proposed, "HUB2_Resource1_3");
    ASSERT_EQ(ezuResources(1, 1).size(), 3u);
    EXPECT_EQ(ezuResources(1, 1)[2].id, "HUB2_Resource1_3");
    EXPECT_EQ(chipTexts(editor.nodes[1]), QStringList({"C1", "C2", "HUB2_Resource1_3"}));
    EXPECT_EQ(editor.nodes[0]->pos(), QPointF(-100, -100));

    // A sixth Sinker: numbered by the list's length, whatever the others are called.
    select(editor, {3});
    editor.kindCombo->setCurrentIndex(3);
    const EzuEditNode* before = editor.nodes[3];
    DialogScript cancelled;
    cancelled.then([&](QWidget* dialog) {
        proposed = lineEdit(dialog, "ID")->text();
        rejectDialog()(dialog);
    });
    cancelled.run([&] { clickButton(editor.dialog, "Add resource to selected HUB"); });
    EXPECT_EQ(proposed, "HUB4_Resource3_6");
    EXPECT_EQ(ezuResources(3, 3).size(), 5u);
    EXPECT_EQ(editor.nodes[3], before); // not rebuilt
}

TEST_F(TopologyEditorActionsTest, AddingAResourceStopsAtTheLimitAndShowsRefusals) {
    installEmptyHubs(2);
    g_hubs[0].providers = {resource("P1", 5)};
    for (int i = 0; i < kMaxResourcesPerList; ++i) {
        g_hubs[1].providers.push_back(resource("Q" + std::to_string(i), 5));
    }
    TopologyEditorState& editor = openEditor();
    select(editor, {1});
    DialogScript full;
    full.run([&] { clickButton(editor.dialog, "Add resource to selected HUB"); });
    // A full list makes the button silent: neither the parameter dialog nor a message appears.
    EXPECT_TRUE(full.titles().isEmpty());

    select(editor, {0});
    DialogScript refused;
    refused
        .then([](QWidget* dialog) {
            setFieldText(dialog, "ID", "Q7");
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        })
        .then(pressButton(QMessageBox::Ok));
    refused.run([&] { clickButton(editor.dialog, "Add resource to selected HUB"); });
    EXPECT_EQ(refused.titles(), QStringList({"Provider parameters", "Resource"}));
    // Q7 belongs to HUB 2 and is refused in HUB 1, so IDs have to be unique across HUBs and not
    // just within one list.
    EXPECT_EQ(refused.texts()[1], "Duplicate resource ID: Q7. Edit the ID to make it unique.");
    EXPECT_EQ(ezuResources(0, 0).size(), 1u);
}

TEST_F(TopologyEditorActionsTest, ExternalProviderOfTheSelectedHubRebuildsWhateverItsOutcome) {
    TopologyEditorState& editor = openEditor();
    select(editor, {1});
    // Index 4 is no resource list: it leads to the HUB's single external provider, so no ID is
    // proposed and nothing is appended.
    editor.kindCombo->setCurrentIndex(4);
    g_externalProviders[1].enabled = true; // behind the editor's back: only a rebuild shows it
    DialogScript script;
    script.then(rejectDialog());
    script.run([&] { clickButton(editor.dialog, "Add resource to selected HUB"); });
    EXPECT_EQ(script.titles(), QStringList({"External Provider — HUB 2"}));
    EXPECT_TRUE(chipTexts(editor.nodes[1]).contains("External Provider"));
}

// The menu stays open for several lists; the scene is rebuilt once it has closed and the
// double-click that opened it has been handled.
TEST_F(TopologyEditorActionsTest, ResourcesMenuOpensEachListAndRebuildsAfterClosing) {
    TopologyEditorState& editor = openEditor();
    editor.nodes[1]->setPos(400, 50);
    QStringList buttons;
    QStringList chipsWhileOpen;
    DialogScript script;
    // The five steps match the five titles below. The menu comes up again after each dialog it
    // opened, so it takes three steps: open the Sinkers, open the External Provider, and close.
    script
        .then([&](QWidget* menu) {
            for (const QPushButton* button : menu->findChildren<QPushButton*>()) {
                buttons << button->text();
            }
            clickButton(menu, "Sinkers");
        })
        .then([&](QWidget* list) {
            g_hubs[1].sinkers = {resource("NEW_SINKER", 1)}; // as if the list had committed it
            rejectDialog()(list);
        })
        .then([](QWidget* menu) { clickButton(menu, "External Provider"); })
        .then(rejectDialog())
        .then(rejectDialog());
    script.run([&] {
        doubleClickAt(editor.nodes[1]->pos());
        // Taken between the double-click and the pending events. A rebuild inside the double-click
        // would replace the node while its own handler is still running, so the new sinker must
        // not show yet.
        chipsWhileOpen = chipTexts(editor.nodes[1]);
        runPendingEvents();
    });
    EXPECT_EQ(script.titles(), QStringList({"HUB 2 resources", "HUB 2 — Sinkers", "HUB 2 resources",
                                            "External Provider — HUB 2", "HUB 2 resources"}));
    EXPECT_EQ(buttons,
              QStringList({"Providers", "Consumers", "B_Storage", "Sinkers", "External Provider"}));
    EXPECT_FALSE(chipsWhileOpen.contains("NEW_SINKER"));
    EXPECT_TRUE(chipTexts(editor.nodes[1]).contains("NEW_SINKER"));
    EXPECT_EQ(editor.nodes[1]->pos(), QPointF(400, 50));
}

} // namespace
