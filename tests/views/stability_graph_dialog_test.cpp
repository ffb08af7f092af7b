/*
 * Checks which curves and panels the stability dialog draws for the ticked groups and the chosen
 * line directions. Each test fills a synthetic run, opens the modal dialog through a DialogScript
 * and copies names or texts out while it is open, because the final comparisons run after it has
 * closed. Two things feed a drawing: the four group boxes and the set of directions, which a
 * second dialog edits. Names come from the view's registrations, titles and labels from scene
 * texts at known x positions.
 */
#include "views/stability_graph_dialog.h"

#include "bench/synthetic_results.h"
#include "graph_test_support.h"
#include "gui_support/dialog_test_helpers.h"
#include "views/stability_curves.h"
#include "views/tlsf_line_selection_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Names come in the order the curves were registered, panel by panel from the top. A curve shown
// in two panels appears twice, which the expected lists rely on.
QStringList registeredNames(QWidget* dialog) {
    QStringList names;
    for (const CurveRegistration& r : dialog->findChild<EzuGraphView*>()->registrations()) {
        names << r.name;
    }
    return names;
}

// The x position selects the kind of text: 5 for value labels, 20 for panel titles and the hint,
// 855 for the labels of the limits.
QStringList sceneTexts(QWidget* dialog, double x) {
    return sceneTextsAt(dialog->findChild<EzuGraphView*>()->scene(), x);
}

// Pairs the values with the check boxes in the order findChildren returns them. The iterator is
// not checked against the end, so `checked` needs at least as many values as the dialog has boxes.
void setGroups(QWidget* dialog, std::initializer_list<bool> checked) {
    const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
    auto it = checked.begin();
    for (QCheckBox* box : boxes) {
        box->setChecked(*it++);
    }
}

const QString kTlsfTitle = "Directional TLSF / Inter-HUB forward and reverse transfers";

TEST(TlsfDirectionKeyTest, TakesTheHubPairOfTlsfAndTransferNames) {
    EXPECT_EQ(tlsfDirectionKey("TLSF HUB1 to HUB2 [dimensionless]"), "HUB1 to HUB2");
    EXPECT_EQ(tlsfDirectionKey("Actual transfer HUB2 to HUB1 [kW]"), "HUB2 to HUB1");
    EXPECT_EQ(tlsfDirectionKey("TLSF HUB3 to HUB1"), "HUB3 to HUB1");
    // The prefix is matched with its case, so "tlsf" yields no key. The unit is optional, as the
    // name before this one shows, and a name without a direction gives an empty string.
    EXPECT_EQ(tlsfDirectionKey("tlsf HUB1 to HUB2 [dimensionless]"), "");
    EXPECT_EQ(tlsfDirectionKey("SSF(t) [dimensionless]"), "");
}

// Three HUBs in a ring: three lines, six directions.
class StabilityGraphTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // 48 intervals of 0.5 h make the 24 h span that the panels are checked for.
        fillSyntheticRun({3, 1, 48, 0.5});
    }

    // Opens the dialog, runs `check` on it, closes it.
    DialogScript open(std::function<void(QWidget*)> check,
                      std::vector<DialogScript::Step> nested = {}) {
        DialogScript script;
        script.then([check](QWidget* dialog) {
            check(dialog);
            // Runs after `check` even when an ASSERT in it fails, since that leaves just the inner
            // function. The modal dialog therefore still closes and the test can end.
            static_cast<QDialog*>(dialog)->reject();
        });
        for (auto& step : nested) {
            script.then(std::move(step));
        }
        script.run([] { stabilityGraphDialog(nullptr); });
        return script;
    }
};

TEST_F(StabilityGraphTest, WithoutResultsItRefuses) {
    // Discards the run that SetUp filled in; with it in place the dialog would open normally.
    resetEngineState();
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { stabilityGraphDialog(nullptr); });
    EXPECT_EQ(script.titles(), QStringList({"Stability"}));
    EXPECT_EQ(script.texts(), QStringList({"Run a completed simulation first."}));
}

TEST_F(StabilityGraphTest, OnlyTheFirstDirectionIsShownAtFirst) {
    // Each line contributes its forward direction followed by its reverse, in line order, so the
    // first entry is the forward direction of the first line.
    EXPECT_EQ(tlsfDirections(), QStringList({"HUB1 to HUB2", "HUB2 to HUB1", "HUB2 to HUB3",
                                             "HUB3 to HUB2", "HUB3 to HUB1", "HUB1 to HUB3"}));
    QStringList names;
    QStringList titles;
    DialogScript script = open([&](QWidget* dialog) {
        names = registeredNames(dialog);
        titles = sceneTexts(dialog, 20);
    });
    EXPECT_EQ(script.titles(), QStringList({"Stability / Graph Selection"}));
    // 15 names over four panels: 2 + 2 + 7 + 4. SSF, TLSF and PSF occur twice because the last
    // panel repeats them beside GSF. Of the six directions just one supplies a TLSF and a transfer
    // curve.
    EXPECT_EQ(names,
              QStringList({"SSF(t) [dimensionless]", "Total Sinker absorbed power [kW]",
                           "TLSF HUB1 to HUB2 [dimensionless]", "Actual transfer HUB1 to HUB2 [kW]",
                           "PSF(t) [dimensionless]",
                           "Total internal + external + battery AVAILABLE power [kW]",
                           "Available External Provider power [kW]",
                           "Actual External Provider purchased power [kW]",
                           "Available Battery Storage discharge power (start-of-step SOC) [kW]",
                           "Actual Battery Storage discharge power [kW]",
                           "Total Consumer requested power [kW]", "GSF(t) [dimensionless]",
                           "SSF(t) [dimensionless]", "TLSF HUB1 to HUB2 [dimensionless]",
                           "PSF(t) [dimensionless]"}));
    EXPECT_EQ(titles, QStringList({"SSF / Total Sinker Power", kTlsfTitle,
                                   "PSF / Provider availability and Consumer demand",
                                   "GSF / SSF, directional TLSFs, PSF"}));
}

TEST_F(StabilityGraphTest, FactorPanelsShowTheBandsAndAtLeastZeroToOne) {
    QStringList labels;
    QStringList limits;
    open([&](QWidget* dialog) {
        // The first six value labels belong to the top panel. The limit labels at 855 stand just
        // right of the plot area, which ends at 90 + 760 = 850.
        labels = sceneTexts(dialog, 5).mid(0, 6);
        limits = sceneTexts(dialog, 855);
        const auto& registrations = dialog->findChild<EzuGraphView*>()->registrations();
        ASSERT_FALSE(registrations.empty());
        EXPECT_EQ(registrations[0].plotArea, QRectF(90, 32 + 35, 760, 260));
        EXPECT_DOUBLE_EQ(registrations[0].timeSpan, 24.0);
        auto* item = static_cast<EzuCurveItem*>(registrations[0].curveItem);
        EXPECT_EQ(item->drawing(), CurveDrawing::StepSegments);
        EXPECT_DOUBLE_EQ(item->pen().widthF(), 2.2);
        // 67 is the top of the plot area, so the legend lies 317 - 260 = 57 pixels below its
        // bottom edge.
        EXPECT_EQ(registrations[0].legendItem->pos(), QPointF(130, 67 + 317));
    });
    // The SSF of the run stays within 0.49 .. 1: the panel shows 0 to 1.1.
    EXPECT_EQ(labels, QStringList({"1.1", "0.88", "0.66", "0.44", "0.22", "0"}));
    // The first two limit labels are the top panel's, the higher limit first. Its value labels run
    // from 1.1 to 0 in five steps of 0.22.
    EXPECT_EQ(limits.mid(0, 2), QStringList({"0.75", "2/3"}));
}

TEST_F(StabilityGraphTest, DeselectingEveryDirectionDropsTheTlsfGroup) {
    QStringList names;
    QStringList titles;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        // This click blocks while the selection dialog is open. The second step runs inside it,
        // and the names read afterwards already reflect the new choice.
        clickButton(dialog, "Select TLSF directions...");
        names = registeredNames(dialog);
        titles = sceneTexts(dialog, 20);
        static_cast<QDialog*>(dialog)->reject();
    });
    script.then([](QWidget* selection) {
        EXPECT_EQ(selection->findChild<QListWidget*>()->count(), 6);
        clickButton(selection, "Deselect All");
        static_cast<QDialog*>(selection)->accept();
    });
    script.run([] { stabilityGraphDialog(nullptr); });
    // (The script sees the graph dialog again once the selection has closed.)
    EXPECT_EQ(script.titles().mid(0, 2), QStringList({"Stability / Graph Selection",
                                                      "TLSF \u2014 Transmission Line Selection"}));
    // The group's box stays ticked, yet without a direction its panel is left out. The combined
    // panel remains and keeps its title, although it no longer holds a TLSF curve.
    EXPECT_FALSE(titles.contains(kTlsfTitle));
    EXPECT_TRUE(titles.contains("GSF / SSF, directional TLSFs, PSF"));
    EXPECT_TRUE(names.filter("TLSF").isEmpty());
    EXPECT_TRUE(names.contains("GSF(t) [dimensionless]"));
}

TEST_F(StabilityGraphTest, FilteredDirectionsStaySelected) {
    QStringList names;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        clickButton(dialog, "Select TLSF directions...");
        names = registeredNames(dialog);
        static_cast<QDialog*>(dialog)->reject();
    });
    script.then([](QWidget* selection) {
        auto* list = selection->findChild<QListWidget*>();
        // Ticked before filtering, so that the filter then hides a row that is part of the
        // selection.
        list->item(3)->setCheckState(Qt::Checked); // HUB3 to HUB2
        selection->findChild<QLineEdit*>()->setText("hub1");
        QStringList visible;
        for (int i = 0; i < list->count(); ++i) {
            if (!list->item(i)->isHidden()) {
                visible << list->item(i)->text();
            }
        }
        // The filter ignores case and hides the two directions without HUB1. One of them is the
        // row just ticked.
        EXPECT_EQ(visible,
                  QStringList({"HUB1 to HUB2", "HUB2 to HUB1", "HUB3 to HUB1", "HUB1 to HUB3"}));
        selection->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    script.run([] { stabilityGraphDialog(nullptr); });
    // Two directions appear in two panels each, which makes four names. The hidden row was
    // accepted with the visible one, and the default direction stayed selected.
    EXPECT_EQ(
        names.filter("TLSF"),
        QStringList({"TLSF HUB1 to HUB2 [dimensionless]", "TLSF HUB3 to HUB2 [dimensionless]",
                     "TLSF HUB1 to HUB2 [dimensionless]", "TLSF HUB3 to HUB2 [dimensionless]"}));
}

TEST_F(StabilityGraphTest, CancelKeepsTheDirections) {
    QSet<QString> selected{"HUB1 to HUB2"};
    DialogScript script;
    script.then([](QWidget* selection) {
        clickButton(selection, "Select All");
        static_cast<QDialog*>(selection)->reject();
    });
    // Starts as true so that a call that never reports back cannot pass for a cancelled one.
    bool accepted = true;
    // `selected` goes in as the initial choice and would carry the result. Six rows were ticked
    // before the reject, and none of that may reach it.
    script.run([&] { accepted = tlsfLineSelectionDialog(nullptr, tlsfDirections(), selected); });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(selected, QSet<QString>({"HUB1 to HUB2"}));
}

TEST_F(StabilityGraphTest, NoGroupShowsOnlyTheHint) {
    QStringList texts;
    std::size_t curves = 1;
    open([&](QWidget* dialog) {
        setGroups(dialog, {false, false, false, false});
        // Clearing the boxes does not redraw by itself, so the button has to be pressed before the
        // scene is read.
        clickButton(dialog, "Show selected graphs");
        texts = sceneTexts(dialog, 20);
        curves = dialog->findChild<EzuGraphView*>()->registrations().size();
    });
    // Panel titles stand at the same x as the hint, so finding this single text also proves that
    // no panel was drawn.
    EXPECT_EQ(texts, QStringList({"Select at least one stability graph group."}));
    EXPECT_EQ(curves, 0u);
}

TEST_F(StabilityGraphTest, TickingABoxAloneDoesNotRedraw) {
    std::size_t before = 0;
    std::size_t after = 0;
    std::size_t all = 0;
    open([&](QWidget* dialog) {
        before = registeredNames(dialog).size();
        // A redraw at this point would leave the 2 curves of the first group. The count has to
        // stay at 15 until a button asks for a new drawing.
        setGroups(dialog, {true, false, false, false});
        after = registeredNames(dialog).size();
        clickButton(dialog, "Select All");
        all = registeredNames(dialog).size();
    });
    EXPECT_EQ(before, after);
    // Ticking all four groups gives the count seen on opening, which fits a dialog that starts
    // with them all ticked.
    EXPECT_EQ(all, before);
}

} // namespace
