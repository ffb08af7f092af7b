/*
 * Drives the topology editor's layout buttons as a user would and checks the dialogs that appear,
 * the files in a temporary folder and the node positions. A DialogScript has to hold its answers
 * before the button is clicked, since the dialogs open during the click; afterwards it tells which
 * titles and texts came up. Saving is checked for file names, replacement and failure, loading for
 * restored positions and for files that must leave the nodes where they are.
 */
#include "views/graphical_layout.h"

#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "gui_support/dialog_test_helpers.h"
#include "support/file_size_limit.h"
#include "support/network_builder.h"
#include "topology_editor_test_support.h"
#include "views/common/top_view.h"
#include "views/layout_file.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class GraphicalLayoutTest : public TopologyEditorFixture {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    QByteArray contents(const QString& name) const {
        QFile file(path(name));
        // The marker keeps a file that cannot be opened apart from an empty one and shows up
        // readably in a failed comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    void writeFile(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails at its own checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Clicks `button` and answers its file dialog with `name` in the folder, then the dialogs
    // that follow with `more`.
    DialogScript runWithFile(const QString& button, const QString& name,
                             std::vector<DialogScript::Step> more) {
        // Steps are answered in the order they are added, so the file dialog comes first and the
        // steps in `more` meet whatever opens after it. Without further steps, a message box that
        // still appears has no answer planned, which the tests notice through titles() or
        // unexpectedDialogs().
        DialogScript script;
        script.then(acceptFileDialog(path(name)));
        for (auto& step : more) {
            script.then(std::move(step));
        }
        script.run([this, button] { clickButton(state().dialog, button); });
        return script;
    }

    DialogScript save(const QString& typed, std::vector<DialogScript::Step> more = {}) {
        return runWithFile(QStringLiteral("Save layout"), typed, std::move(more));
    }

    DialogScript load(const QString& name, std::vector<DialogScript::Step> more = {}) {
        return runWithFile(QStringLiteral("Load layout"), name, std::move(more));
    }

    std::vector<QPointF> positions() const {
        std::vector<QPointF> points;
        // Follows the editor's node order, so that entry i can be compared with position i of a
        // layout.
        for (const EzuEditNode* node : editor->state().nodes) {
            points.push_back(node->pos());
        }
        return points;
    }

    // GoogleTest makes a new fixture object for each test, so each starts with an empty folder and
    // can count the files in it.
    QTemporaryDir folder;
};

TEST_F(GraphicalLayoutTest, SavedUnderTheSuffixedNameWithEveryNodePosition) {
    TopologyEditorState& editor = openEditor();
    editor.nodes[1]->setPos(12.5, -3);
    DialogScript script = save("plan");
    EXPECT_EQ(script.titles(), QStringList({"Save graphical layout"}));
    EXPECT_EQ(contents("plan.ezulayout.json"), layoutFileText({{0, 0}, {12.5, -3}}));
    // Saving also brings the editor's own record of the positions up to date, not just the file.
    EXPECT_EQ(editor.nodePositions, (std::vector<QPointF>{{0, 0}, {12.5, -3}}));

    // Another suffix gets the layout suffix too; the suffix itself in capitals is kept.
    save("plan.json");
    EXPECT_TRUE(QFile::exists(path("plan.json.ezulayout.json")));
    EXPECT_FALSE(QFile::exists(path("plan.json")));
    save("Upper.EZULAYOUT.JSON");
    // QDir sorts by name without regard to case by default, which puts "Upper" after both "plan"
    // files; "plan.e" comes before "plan.j".
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files),
        QStringList({"plan.ezulayout.json", "plan.json.ezulayout.json", "Upper.EZULAYOUT.JSON"}));

    DialogScript cancelled;
    cancelled.then(rejectDialog());
    cancelled.run([&] { clickButton(editor.dialog, "Save layout"); });
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(GraphicalLayoutTest, ReplacingAFileIsAskedAboutWithItsFinalName) {
    openEditor();
    writeFile("plan.ezulayout.json", "keep me");
    // After No to the bare name there is still a dialog to reject, which makes three. With
    // "plan.json" below, No ends the save after two.
    DialogScript typedBare = save("plan", {pressButton(QMessageBox::No), rejectDialog()});
    // Stops the test here if a dialog is missing, because the next line reads the second text by
    // index.
    ASSERT_EQ(typedBare.titles().size(), 3);
    EXPECT_TRUE(typedBare.texts()[1].contains("plan.ezulayout.json"));
    EXPECT_EQ(contents("plan.ezulayout.json"), "keep me");

    writeFile("plan.json.ezulayout.json", "keep me");
    DialogScript typedJson = save("plan.json", {pressButton(QMessageBox::No)});
    ASSERT_EQ(typedJson.titles().size(), 2);
    EXPECT_TRUE(typedJson.texts()[1].contains("plan.json.ezulayout.json"));
    EXPECT_EQ(contents("plan.json.ezulayout.json"), "keep me");
}

TEST_F(GraphicalLayoutTest, FailedSaveKeepsTheOldFile) {
    // Makes the layout too long for the limit below: 32 positions of at least five characters, as
    // in "[0,0]", already take 160 bytes against 64.
    installEmptyHubs(32);
    openEditor();
    // Typed without the suffix, so that the replacement is asked about after the file dialog.
    writeFile("plan.json.ezulayout.json", "keep me");
    DialogScript script;
    script.then(acceptFileDialog(path("plan.json")))
        .then(pressButton(QMessageBox::Yes))
        .then(pressButton(QMessageBox::Ok));
    {
        // Lives only in this block, so it is gone before the files are checked and before the
        // second save.
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied());
        script.run([this] { clickButton(state().dialog, "Save layout"); });
    }
    EXPECT_EQ(script.titles(),
              QStringList({"Save graphical layout", "Save graphical layout", "Layout"}));
    EXPECT_EQ(script.texts()[2], "Could not save layout.");
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(contents("plan.json.ezulayout.json"), "keep me");
    // A single file means that the failed save left no partial or temporary file beside the old
    // one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // A read-only file is refused, also for the superuser, and the reason is given.
    QFile::setPermissions(path("plan.json.ezulayout.json"), QFile::ReadOwner);
    DialogScript readOnly;
    readOnly.then(acceptFileDialog(path("plan.json")))
        .then(pressButton(QMessageBox::Yes))
        .then(pressButton(QMessageBox::Ok));
    readOnly.run([this] { clickButton(state().dialog, "Save layout"); });
    // value(2) gives an empty string if fewer than three dialogs came up, so a missing message
    // fails the comparison instead of reading past the end.
    EXPECT_EQ(readOnly.texts().value(2),
              "Could not save layout.\nThe file is read-only: " + path("plan.json.ezulayout.json"));
    EXPECT_EQ(contents("plan.json.ezulayout.json"), "keep me");
}

TEST_F(GraphicalLayoutTest, LoadingMovesEveryNodeExactlyAndKeepsTheZoom) {
    installEmptyHubs(3);
    TopologyEditorState& editor = openEditor();
    // Values that suffer first when written with too few digits: -1/3 has no finite decimal form,
    // 1e-7 is tiny, and 999999.75 needs its fraction kept beside six whole digits.
    const std::vector<QPointF> arranged = {{0.1, -1.0 / 3.0}, {1e-7, 999999.75}, {-250, 42}};
    for (std::size_t i = 0; i < arranged.size(); ++i) {
        editor.nodes[i]->setPos(arranged[i]);
    }
    save("plan");
    // Rearranges the nodes between saving and loading, so that the saved positions have to come
    // back from the file.
    clickButton(editor.dialog, "Auto arrange");
    // Resetting first makes the zoom exactly 2.5, whatever scale the view had before.
    editor.view->resetTransform();
    editor.view->scale(2.5, 2.5);
    DialogScript script = load("plan.ezulayout.json");
    EXPECT_EQ(script.titles(), QStringList({"Load graphical layout"}));
    EXPECT_EQ(positions(), arranged);
    EXPECT_EQ(editor.view->transform(), QTransform::fromScale(2.5, 2.5));

    // Lines and resources are untouched by a layout; extra members are ignored.
    writeFile("extra.ezulayout.json",
              "{\"lines\": [1], \"positions\": [[1, 2], [3, 4], [5, 6]], \"schema\": 1}");
    load("extra.ezulayout.json");
    EXPECT_EQ(positions(), (std::vector<QPointF>{{1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(GraphicalLayoutTest, RefusedFilesMoveNothing) {
    installEmptyHubs(3);
    TopologyEditorState& editor = openEditor();
    save("three");
    ASSERT_TRUE(ezuSetHubCount(4)); // a fourth HUB since the layout was saved
    clickButton(editor.dialog, "Auto arrange");
    // Gives the fourth node a place that none of the files below contains, so a load that moved it
    // would show.
    editor.nodes[3]->setPos(9, 9);
    const std::vector<QPointF> before = positions();
    // A layout that would fit four HUBs, padded with spaces to exceed the size limit by the length
    // of its own text; its size is the only thing wrong with it.
    const QByteArray tooLarge = "{\"positions\": [[0, 0], [1, 1], [2, 2], [3, 3]], \"schema\": 1}" +
                                QByteArray(kLayoutFileSizeLimit, ' ');
    // A schema or count that does not match, or text that is no layout at all, brings up the
    // message. With the right schema and four entries, a bad position is refused without one, and
    // so is the oversized file. The coordinate 1000000.5 is refused here, whereas 999999.75 loads
    // in the test above.
    const struct {
        const char* name;
        QByteArray content; // empty: the file saved above
        bool warned;
    } cases[] = {
        {"three.ezulayout.json", {}, true},
        {"text.ezulayout.json", "not a layout", true},
        {"string.ezulayout.json",
         "{\"positions\": [[0, 0], [1, 1], [2, 2], [3, 3]], \"schema\": \"1\"}", true},
        {"three-numbers.ezulayout.json",
         "{\"positions\": [[0, 0], [1, 1], [2, 2, 2], [3, 3]], \"schema\": 1}", false},
        {"quoted.ezulayout.json",
         "{\"positions\": [[0, 0], [1, 1], [2, 2], [3, \"3\"]], \"schema\": 1}", false},
        {"far.ezulayout.json",
         "{\"positions\": [[0, 0], [1, 1], [2, 2], [1000000.5, 3]], \"schema\": 1}", false},
        {"large.ezulayout.json", tooLarge, false},
    };
    for (const auto& c : cases) {
        if (!c.content.isEmpty()) {
            writeFile(c.name, c.content);
        }
        // The silent cases get no answer for a second dialog, so a message box would count as
        // unexpected.
        DialogScript script =
            c.warned ? load(c.name, {pressButton(QMessageBox::Ok)}) : load(c.name);
        if (c.warned) {
            EXPECT_EQ(script.titles(), QStringList({"Load graphical layout", "Layout"})) << c.name;
            EXPECT_EQ(script.texts()[1], "Layout schema or HUB count does not match.");
        } else {
            EXPECT_EQ(script.titles(), QStringList({"Load graphical layout"})) << c.name;
        }
        EXPECT_EQ(script.unexpectedDialogs(), 0) << c.name;
        EXPECT_EQ(positions(), before) << c.name;
    }
    DialogScript cancelled;
    cancelled.then(rejectDialog());
    cancelled.run([&] { clickButton(editor.dialog, "Load layout"); });
    EXPECT_EQ(cancelled.unexpectedDialogs(), 0);
    EXPECT_EQ(positions(), before);
}

} // namespace
