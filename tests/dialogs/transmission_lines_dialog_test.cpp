/*
 * Plays scripted steps against the table of transmission lines and the editor for a single line.
 * One step serves one dialog appearance, so an edit from the table takes three steps: the table,
 * the editor, the table again. Edits collect in the table and are expected to reach the global
 * list g_lines when its OK succeeds; Cancel leaves the list alone. HUBs and lines come from the
 * GuiFixture or from set-up calls at the start of a test.
 */
#include "dialogs/line_dialog.h"
#include "dialogs/transmission_lines_dialog.h"

#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/results_state.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"
#include "support/network_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class TransmissionLinesDialogTest : public GuiFixture {};

// Joins the cells of a row with '|', so that one string compare covers a whole row. The dialog
// must give each cell an item, since item() returns null for an unset one.
QStringList lineTableRows(QWidget* dialog) {
    QStringList rows;
    auto* table = dialog->findChild<QTableWidget*>();
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            cells << table->item(row, column)->text();
        }
        rows << cells.join('|');
    }
    return rows;
}

TEST_F(TransmissionLinesDialogTest, LineEditorRowsAndSymmetricFields) {
    // The order is HUB A, HUB B, capacity and efficiency A → B, length, capacity and efficiency B
    // → A, and the flow policy. HUB numbers count from 0 here and from 1 in the dialogs; false is
    // policy index 1, "Legacy compatibility".
    LineRecord line = {0, 1, 5, 0.9, 2, 5, 0.9, false};
    QStringList rows;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        rows = formRows(formOf(dialog));
        auto* symmetric = dialog->findChild<QCheckBox*>();
        EXPECT_TRUE(symmetric->isChecked());
        QLineEdit* reverse = lineEdit(dialog, "B → A capacity [kW]");
        EXPECT_FALSE(reverse->isEnabled());
        // While the box is ticked the reverse field is locked and copies the typed text as it is,
        // "7.50" and not 7.5.
        lineEdit(dialog, "A → B capacity [kW]")->setText("7.50");
        EXPECT_EQ(reverse->text(), "7.50");
        symmetric->setChecked(false);
        EXPECT_TRUE(reverse->isEnabled());
        EXPECT_EQ(reverse->text(), "7.50");
        // With the box unticked the fields are separate, so the record ends with 8 one way and 7.5
        // the other.
        lineEdit(dialog, "A → B capacity [kW]")->setText("8");
        EXPECT_EQ(reverse->text(), "7.50");
        EXPECT_EQ(qobject_cast<QComboBox*>(formField(dialog, "Flow policy"))->currentIndex(), 1);
        EXPECT_EQ(dialog->size(), QSize(560, 420));
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    bool accepted = false;
    script.run([&] { accepted = editLineDialog(nullptr, line, true); });
    EXPECT_EQ(script.titles(), QStringList({"Inter-HUB connection"}));
    EXPECT_EQ(rows, QStringList({"From HUB (A)", "To HUB (B)", "A → B capacity [kW]",
                                 "A → B efficiency (0 < η ≤ 1)", "B → A capacity [kW]",
                                 "B → A efficiency (0 < η ≤ 1)", "Length [km]",
                                 "Keep directional parameters symmetric", "Flow policy"}));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(line, (LineRecord{0, 1, 8, 0.9, 2, 7.5, 0.9, false}));

    // Capacities 5 and 4 differ, so the editor must open unticked. Ticking the box copies A → B
    // over B → A, and the 4 is replaced by 5.
    LineRecord differing = {1, 0, 5, 1, 0, 4, 1, true};
    DialogScript check;
    check.then([](QWidget* dialog) {
        auto* symmetric = dialog->findChild<QCheckBox*>();
        EXPECT_FALSE(symmetric->isChecked());
        // The last argument of editLineDialog decides whether the HUB numbers can be changed;
        // false locks them.
        EXPECT_FALSE(dialog->findChild<QSpinBox*>()->isEnabled());
        symmetric->setChecked(true);
        EXPECT_EQ(lineEdit(dialog, "B → A capacity [kW]")->text(), "5");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    check.run([&] { editLineDialog(nullptr, differing, false); });
    EXPECT_EQ(differing, (LineRecord{1, 0, 5, 1, 0, 5, 1, true}));
}

TEST_F(TransmissionLinesDialogTest, LineEditorRefusesBadEntriesAndLeavesTheRecord) {
    // An empty message stands for the long range message of the third case. Text that is no number
    // gets the short message, but "inf" and "nan" do read as numbers and so fall under the range
    // check.
    const struct {
        QString label;
        QString text;
        QString message;
    } cases[] = {
        {"Length [km]", "", "Enter valid numeric parameters."},
        {"A → B efficiency (0 < η ≤ 1)", "x", "Enter valid numeric parameters."},
        {"A → B efficiency (0 < η ≤ 1)", "0",
         "Select distinct HUBs, nonnegative finite "
         "capacities and length, and efficiencies in (0,1]."},
        {"A → B efficiency (0 < η ≤ 1)", "1.01", ""},
        {"A → B capacity [kW]", "-1", ""},
        {"Length [km]", "-0.5", ""},
        {"Length [km]", "inf", ""},
        {"A → B capacity [kW]", "nan", ""},
        {"To HUB (B)", "1", ""},
    };
    const QString range = cases[2].message;
    for (const auto& c : cases) {
        LineRecord line = defaultNewLine();
        DialogScript script;
        script
            .then([&](QWidget* dialog) {
                // Unticked first, so that a bad A → B entry is not copied to B → A and one field
                // alone causes the refusal.
                dialog->findChild<QCheckBox*>()->setChecked(false);
                if (auto* box = qobject_cast<QSpinBox*>(formField(dialog, c.label))) {
                    box->setValue(c.text.toInt());
                } else {
                    setFieldText(dialog, c.label, c.text);
                }
                clickStandardButton(dialog, QDialogButtonBox::Ok);
            })
            .then(pressButton(QMessageBox::Ok))
            .then(rejectDialog());
        // Starts as true so that the false has to come from the dialog.
        bool accepted = true;
        script.run([&] { accepted = editLineDialog(nullptr, line, true); });
        EXPECT_FALSE(accepted);
        EXPECT_EQ(script.titles()[1], "Invalid connection") << c.text.toStdString();
        EXPECT_EQ(script.texts()[1], c.message.isEmpty() ? range : c.message);
        EXPECT_EQ(line, defaultNewLine());
    }

    // Exactly 1 and exactly 0 pass.
    LineRecord edge = defaultNewLine();
    DialogScript script;
    script.then([](QWidget* dialog) {
        setFieldText(dialog, "A → B capacity [kW]", "0");
        setFieldText(dialog, "A → B efficiency (0 < η ≤ 1)", "1");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    bool accepted = false;
    script.run([&] { accepted = editLineDialog(nullptr, edge, true); });
    EXPECT_TRUE(accepted);
    // Only the A → B capacity was typed; the reverse zero comes from the symmetric copy.
    EXPECT_EQ(edge.capacityBA, 0.0);
}

TEST_F(TransmissionLinesDialogTest, TableAddsEditsRemovesAndCommits) {
    installEmptyHubs(3);
    addLine(0, 1, 50, 0.98, 10, true);
    QStringList opened;
    QStringList afterAdd;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            opened = lineTableRows(dialog);
            clickButton(dialog, "Add line");
        })
        .then([](QWidget* editor) {
            EXPECT_EQ(qobject_cast<QSpinBox*>(formField(editor, "From HUB (A)"))->value(), 1);
            EXPECT_EQ(qobject_cast<QSpinBox*>(formField(editor, "To HUB (B)"))->maximum(), 3);
            qobject_cast<QSpinBox*>(formField(editor, "To HUB (B)"))->setValue(3);
            qobject_cast<QComboBox*>(formField(editor, "Flow policy"))->setCurrentIndex(1);
            clickStandardButton(editor, QDialogButtonBox::Ok);
        })
        .then([&](QWidget* dialog) {
            afterAdd = lineTableRows(dialog);
            auto* table = dialog->findChild<QTableWidget*>();
            // The signal is emitted by hand and selects nothing, so the current cell is set first,
            // as a real double click would.
            table->setCurrentCell(0, 3);
            emit table->cellDoubleClicked(0, 3);
        })
        .then([](QWidget* editor) {
            setFieldText(editor, "Length [km]", "12.5");
            clickStandardButton(editor, QDialogButtonBox::Ok);
        })
        .then([](QWidget* dialog) {
            EXPECT_EQ(lineTableRows(dialog)[0], "1|2|50|0.98|50|0.98|12.5|Single direction");
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        });
    script.run([] { transmissionLinesDialog(nullptr); });
    EXPECT_EQ(script.titles()[0], "Inter-HUB Transmission Lines");
    EXPECT_EQ(opened, QStringList({"1|2|50|0.98|50|0.98|10|Single direction"}));
    EXPECT_EQ(afterAdd, QStringList({"1|2|50|0.98|50|0.98|10|Single direction",
                                     "1|3|1|1|1|1|0|Legacy compatibility"}));
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0].length, 12.5);
    // The table showed HUBs 1 and 3; the record holds 0 and 2.
    EXPECT_EQ(g_lines[1], (LineRecord{0, 2, 1, 1, 0, 1, 1, false}));
    EXPECT_TRUE(ezuHasUnsavedChanges());

    // Removing the last rows and pressing OK commits an empty list.
    DialogScript removing;
    removing.then([](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>();
        // With no current cell, Remove must leave both rows.
        table->setCurrentCell(-1, -1);
        clickButton(dialog, "Remove selected line");
        EXPECT_EQ(table->rowCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // Row 0 is selected again on each pass, since the next line moves up into its place.
            table->setCurrentCell(0, 0);
            clickButton(dialog, "Remove selected line");
        }
        EXPECT_EQ(table->rowCount(), 0);
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    removing.run([] { transmissionLinesDialog(nullptr); });
    EXPECT_TRUE(g_lines.empty());
}

// Relies on the fixture starting with one line that the editor's untouched defaults repeat. The
// refused OK keeps the table open with both rows, and Cancel then drops the added one.
// g_resultsValid is set beforehand to show that neither step discards the results.
TEST_F(TransmissionLinesDialogTest, DuplicatePairIsRefusedUnderCrcAndCancelKeepsTheLines) {
    const std::vector<LineRecord> before = g_lines;
    g_resultsValid = true;
    DialogScript script;
    script.then([](QWidget* dialog) { clickButton(dialog, "Add line"); })
        .then([](QWidget* editor) { clickStandardButton(editor, QDialogButtonBox::Ok); })
        .then([](QWidget* dialog) { clickStandardButton(dialog, QDialogButtonBox::Ok); })
        .then(pressButton(QMessageBox::Ok))
        .then([](QWidget* dialog) {
            EXPECT_EQ(lineTableRows(dialog).size(), 2);
            clickStandardButton(dialog, QDialogButtonBox::Cancel);
        });
    script.run([] { transmissionLinesDialog(nullptr); });
    // The titles before it are the table, the editor and the table again, so index 3 is the
    // message box.
    EXPECT_EQ(script.titles()[3], "CRC");
    EXPECT_EQ(script.texts()[3], "Duplicate inter-HUB link");
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(g_lines, before);
    EXPECT_TRUE(g_resultsValid);
}

// A line needs two distinct HUBs, so with one HUB Add opens no editor, and Edit has no row to
// open. The single title shows that neither button brought up a dialog.
TEST_F(TransmissionLinesDialogTest, AddWithOneHubDoesNothing) {
    installEmptyHubs(1);
    DialogScript script;
    script.then([](QWidget* dialog) {
        clickButton(dialog, "Add line");
        clickButton(dialog, "Edit selected line");
        EXPECT_EQ(dialog->findChild<QTableWidget*>()->rowCount(), 0);
        rejectDialog()(dialog);
    });
    script.run([] { transmissionLinesDialog(nullptr); });
    EXPECT_EQ(script.titles(), QStringList({"Inter-HUB Transmission Lines"}));
}

} // namespace
