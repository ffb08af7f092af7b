/*
 * Checks which findings screenNetworkHealth derives from the global configuration and from the
 * recorded run, and how the dialog presents them. The first fixture has a configuration without a
 * run, so only structural findings and the row about the absent simulation can appear. The second
 * lays a recorded run over it whose values raise no flag once the thresholds are turned down, and
 * each test then disturbs just what its rule needs. Findings are compared as joined texts, so
 * their order counts as well. The dialog test works through the modal event loop and has to wait,
 * because the table is filled only after a marker row has been shown.
 */
#include "bench/synthetic_results.h"
#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "gui_support/gui_test_support.h"
#include "modal_check.h"
#include "results/result_store.h"
#include "views/network_health_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// "category | severity | component | observation" of each finding.
QStringList rows(const std::vector<DiagnosticFinding>& findings) {
    // The interpretation is left out of the joined text; tests that care about it look at the
    // finding itself.
    QStringList texts;
    for (const DiagnosticFinding& f : findings) {
        texts << f.category + " | " + f.severity + " | " + f.component + " | " + f.observation;
    }
    return texts;
}

// Lets events run until the dialog's table no longer shows the screening as under way; true
// when it was shown so.
bool waitForScreening(QTableWidget* table) {
    // Taken before any event runs, since the marker is gone by the time the loop ends.
    const bool marked = table->rowCount() == 1 && table->item(0, 0) &&
                        table->item(0, 0)->text() == kHealthBeingScreenedText;
    QElapsedTimer clock;
    clock.start();
    // Ends after ten seconds even if the marker stays. The return value does not tell this apart,
    // so callers check the table contents afterwards.
    while (table->rowCount() == 1 && table->item(0, 0) &&
           table->item(0, 0)->text() == kHealthBeingScreenedText && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return marked;
}

// Closes the list of findings as long as no run is recorded, so the structural tests expect it
// after their own rows.
const QString kNoRun = "Operational | Info | Scenario | No completed simulation";

class NetworkHealthTest : public GuiFixture {};

TEST_F(NetworkHealthTest, StructuralFindingsBeforeAnyRun) {
    // One HUB, no lines, its own supply: only isolation.
    g_hubs.resize(1);
    // Kept in step with the single HUB; the line has to go too, as its other end no longer exists.
    g_externalProviders.resize(1);
    g_lines.clear();
    EXPECT_EQ(rows(screenNetworkHealth({})),
              QStringList({"Structural | Info | HUB 1 | No usable inter-HUB connection", kNoRun}));
    // Demand without any usable supply.
    g_hubs[0].providers[0].linkCapacity = 0.0;
    // The Provider stays but its link carries nothing, and the battery is removed, so HUB 1 has
    // demand and no source left.
    g_hubs[0].bStorage.clear();
    EXPECT_EQ(rows(screenNetworkHealth({})),
              QStringList({"Structural | Info | HUB 1 | No usable inter-HUB connection",
                           "Structural | Warning | HUB 1 | No nominal supply reachable", kNoRun}));
    // An enabled External Provider with a line is supply.
    g_externalProviders[0] = {false, "", true, 10.0, 0.3, 5.0, 1.0};
    // Three rows become two, since the External Provider counts as supply even though the HUB is
    // still without lines.
    EXPECT_EQ(rows(screenNetworkHealth({})).size(), 2);
}

TEST_F(NetworkHealthTest, OnlyUsableDirectionsCarrySupply) {
    // HUB 2 has demand and nothing else; the line can only carry power from HUB 2 to HUB 1.
    g_hubs[1].providers.clear();
    // With Provider and battery gone, HUB 2 depends on what the line brings from HUB 1.
    g_hubs[1].bStorage.clear();
    g_lines[0].capacityAB = 0.0;
    EXPECT_EQ(rows(screenNetworkHealth({})),
              QStringList({"Structural | Warning | HUB 2 | No nominal supply reachable", kNoRun}));
    // Now the directions swap roles: HUB 1 to HUB 2 works and the way back is dead through its
    // efficiency. One usable direction is enough for neither HUB to count as isolated.
    g_lines[0].capacityAB = 50.0;
    g_lines[0].efficiencyBA = 0.0;
    EXPECT_EQ(rows(screenNetworkHealth({})), QStringList({kNoRun}));
    // No usable direction at all isolates both.
    g_lines[0].efficiencyAB = 0.0;
    // Four rows: isolation for each HUB, the missing supply of HUB 2 and the row about the absent
    // run. HUB 1 still has its own supply.
    EXPECT_EQ(rows(screenNetworkHealth({})).size(), 4);
    // A battery with a usable link is supply whatever its charge.
    g_lines[0].efficiencyAB = 0.98;
    g_lines[0].efficiencyBA = 0.98;
    g_lines[0].capacityAB = 0.0;
    // The copy brings the working link of HUB 1's battery along. The line cannot deliver to HUB 2
    // here because capacityAB is 0, so the empty battery alone must clear the warning.
    g_hubs[1].bStorage.push_back(g_hubs[0].bStorage[0]);
    g_hubs[1].bStorage[0].id = "HUB2_Bat1";
    g_hubs[1].bStorage[0].initialSoc = 0.0;
    EXPECT_EQ(rows(screenNetworkHealth({})), QStringList({kNoRun}));
}

// Two HUBs, one line, one resource of each kind each, two half-hour intervals, every recorded
// value set by the test.
class RecordedHealthTest : public GuiFixture {
protected:
    // The order matters: the base fixture installs the configuration, the synthetic run is shaped
    // to it, and then its numbers are overwritten. Derived results are cleared last, so that
    // nothing computed from the synthetic numbers remains.
    void SetUp() override {
        GuiFixture::SetUp();
        fillSyntheticRun({2, 1, 2, 0.5});
        for (IntervalRecord& interval : g_intervals) {
            interval.sentAB = {0.0};
            interval.sentBA = {0.0};
            interval.limitAB = {60.0};
            interval.limitBA = {60.0};
            interval.unserved = {0.0, 0.0};
        }
        for (EntityTrace& trace : g_entityTraces) {
            // Indexed by the kind number of the trace, so the entries must stay in the order of
            // EntityKinds.
            const double perKind[] = {45.0, 20.0, 5.0, 0.0, 0.0}; // Provider .. External
            trace.power = {perKind[trace.kind], perKind[trace.kind]};
            if (trace.kind == EntityKinds::BStorage) {
                trace.soc = {60.0, 60.0};
            }
        }
        g_hubTotals.assign(2, HubRunTotals{});
        clearDerivedResults();
    }

    // Switches off the two rules that would otherwise flag the plain run; the remaining thresholds
    // keep their defaults, and tests change single fields of the returned copy.
    static HealthThresholds quiet() {
        HealthThresholds t;
        t.stabilityFactor = 0.0; // no factor is below 0
        t.lowUtilization = 0.0;  // nothing is below 0 %
        return t;
    }

    // Returns a reference into the recorded run, so assigning to its power or soc changes what is
    // screened. A combination that was not recorded throws instead of returning something
    // unrelated.
    static EntityTrace& trace(int hub, int kind) {
        for (EntityTrace& t : g_entityTraces) {
            if (t.hub == hub && t.kind == kind) {
                return t;
            }
        }
        throw std::runtime_error("no trace");
    }
};

TEST_F(RecordedHealthTest, ARunWithoutFlagsGetsTheSummaryRow) {
    const std::vector<DiagnosticFinding> findings = screenNetworkHealth(quiet());
    EXPECT_EQ(rows(findings), QStringList({"Summary | Info | Scenario | No screening flags"}));
    EXPECT_EQ(findings[0].interpretation, "No guarantee of network security.");
}

TEST_F(RecordedHealthTest, EveryOperationalRuleAtItsThreshold) {
    g_intervals[0].sentAB = {54.0}; // 90 % of 60: counts (at or above)
    g_intervals[1].limitBA = {0.0}; // configured 60: unavailable
    // 2 kW over a half-hour interval gives the 1 kWh unserved at HUB 2.
    g_intervals[0].unserved = {0.0, 2.0};
    // The second value lies just above the threshold of 25, so only the first interval counts and
    // the duration is 0.5 h.
    trace(0, EntityKinds::BStorage).soc = {25.0, 25.5}; // exactly the threshold counts
    trace(0, EntityKinds::Sinker).power = {2.0, 0.0};
    // Together with the 10 kWh bought at HUB 2 this makes 40 kWh, of which external procurement is
    // 10 / 40 = 25%.
    g_hubTotals[0].generatedEnergy = 30.0;
    g_hubTotals[1].externalEnergy = 10.0;
    HealthThresholds thresholds = quiet();
    thresholds.lowUtilization = 10.0;
    // The line sends 54 kW for 0.5 h, which is 27 kWh, and the 0.81 kWh lost are 3% of it. That is
    // below 3.5, so the loss is reported as Info only.
    thresholds.lossShare = 3.5;
    const std::vector<DiagnosticFinding> findings = screenNetworkHealth(thresholds);
    EXPECT_EQ(rows(findings),
              QStringList({
                  "Operational | Warning | HUB 1 \u2192 HUB 2 | Peak utilization 90%; threshold "
                  "duration 0.5 h",
                  "Operational | Warning | HUB 2 \u2192 HUB 1 | Unavailable for 0.5 h",
                  "Operational | Info | Inter-HUB lines | 0.81 kWh lost; 3% of sent energy",
                  "Operational | Critical | HUB 2 | 1 kWh unserved",
                  "Operational | Warning | HUB 1 / HUB1_Bat1 | Low SOC for 0.5 h",
                  "Operational | Info | HUB 1 / HUB1_Sink1 | 1 kWh absorbed",
                  "Operational | Info | HUB 2 / HUB2_Sink1 | Peak / configured limit: 0%",
                  "Operational | Info | External procurement | 10 kWh; 25% of internal generation "
                  "plus imports",
              }));
    // The Sinker of HUB 1 peaked at 2 of 20 kW: exactly 10 %, not below.
    EXPECT_EQ(findings[2].interpretation,
              "Includes all recorded hops; excludes local resource links.");

    // The same 3% now lies above the threshold, which raises the severity but keeps the row at its
    // place.
    thresholds.lossShare = 2.5;
    EXPECT_EQ(screenNetworkHealth(thresholds)[2].severity, "Warning");
}

TEST_F(RecordedHealthTest, ThresholdsAtTheirEnds) {
    // Line utilisation 0 reports every direction with a usable interval capacity.
    HealthThresholds thresholds = quiet();
    // Because the rule counts values at or above the threshold, an idle direction with 0 of 60 kW
    // qualifies in both intervals, hence 1 h.
    thresholds.lineUtilization = 0.0;
    QStringList found = rows(screenNetworkHealth(thresholds));
    // Stops here on a wrong count, since the next lines index into the list.
    ASSERT_EQ(found.size(), 2);
    EXPECT_TRUE(found[0].startsWith("Operational | Warning | HUB 1 \u2192 HUB 2 | Peak "
                                    "utilization 0%; threshold duration 1 h"));
    EXPECT_TRUE(found[1].startsWith("Operational | Warning | HUB 2 \u2192 HUB 1 |"));
    // A direction configured with capacity 0 is never unavailable.
    g_lines[0].capacityBA = 0.0;
    // The recorded limit drops to 0 along with the configured one. A recorded 0 against a
    // configured 60 would be reported as unavailable.
    for (IntervalRecord& interval : g_intervals) {
        interval.limitBA = {0.0};
    }
    EXPECT_EQ(rows(screenNetworkHealth(quiet())),
              QStringList({"Summary | Info | Scenario | No screening flags"}));
    // Low utilisation at 100 % reports every Provider and Sinker below full use.
    thresholds = quiet();
    thresholds.lowUtilization = 100.0;
    // One Provider and one Sinker at each of the two HUBs, 2 x 2 = 4.
    EXPECT_EQ(screenNetworkHealth(thresholds).size(), 4u);
}

TEST_F(RecordedHealthTest, StabilityFactorsBelowTheThresholdAreReportedOnceEach) {
    g_intervals[0].sentAB = {30.0}; // a loaded direction: its TLSF falls below 1
    HealthThresholds thresholds = quiet();
    thresholds.stabilityFactor = 100.0; // every factor below 1
    QStringList components;
    for (const DiagnosticFinding& f : screenNetworkHealth(thresholds)) {
        // Picks the stability findings by how their observation begins; rows of other rules are
        // skipped.
        if (f.observation.startsWith("Minimum ")) {
            components << f.component;
            EXPECT_TRUE(f.observation.contains("; first 0 h; total "))
                << f.observation.toStdString();
        }
    }
    // Group 3 repeats the other factors; only its GSF is screened.
    EXPECT_EQ(components.count("GSF(t) [dimensionless]"), 1);
    EXPECT_EQ(components.count("PSF(t) [dimensionless]"), 1);
    EXPECT_EQ(components.count("TLSF HUB1 to HUB2 [dimensionless]"), 1);
    // The series also include curves in kW, which are no factors and must not be held against a
    // percentage of unity.
    EXPECT_TRUE(components.filter("[kW]").isEmpty());
    EXPECT_EQ(components.last(), "GSF(t) [dimensionless]");
}

TEST_F(RecordedHealthTest, ResultsThatDoNotMatchTheConfigurationSkipTheScreening) {
    // One demand value for two HUBs. The screening then reports this alone instead of indexing
    // past the shorter list.
    g_intervals[1].demand.resize(1);
    EXPECT_EQ(rows(screenNetworkHealth({})),
              QStringList({"Operational | Warning | Scenario | Trace unavailable"}));
}

TEST_F(NetworkHealthTest, TheDialogScreensOnOpeningAndOnAnalyze) {
    // A failed ASSERT_ inside the check leaves only that lambda, so checkModalDialog still closes
    // the dialog and the test does not hang in it.
    const DialogScript script = checkModalDialog(
        [] { networkHealthDialog(nullptr); },
        [](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Network Health and Diagnostic Center");
            EXPECT_EQ(dialog->size(), QSize(1150, 720));
            auto* form = dialog->findChild<QFormLayout*>();
            ASSERT_EQ(form->rowCount(), 5);
            const QStringList labels = {
                "Line utilization warning", "Inter-HUB loss / sent energy warning",
                "Battery low SOC screening", "Stability factor warning (percent of unity)",
                "Low peak resource utilization"};
            // Same order as the labels above; both arrays are indexed by the form row.
            const double defaults[] = {90, 10, 25, 75, 10};
            for (int row = 0; row < 5; ++row) {
                auto* label =
                    qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
                auto* box = qobject_cast<QDoubleSpinBox*>(
                    form->itemAt(row, QFormLayout::FieldRole)->widget());
                EXPECT_EQ(label->text(), labels[row]);
                EXPECT_EQ(box->value(), defaults[row]);
                EXPECT_EQ(box->suffix(), " %");
                EXPECT_EQ(box->decimals(), 2);
                EXPECT_EQ(box->maximum(), 100.0);
            }
            auto* table = dialog->findChild<QTableWidget*>();
            ASSERT_EQ(table->columnCount(), 5);
            // The result is ignored here, since the screening started on opening may already be
            // over when the check runs.
            waitForScreening(table);
            EXPECT_EQ(table->horizontalHeaderItem(4)->text(), "Interpretation");
            // The fixture's configuration has no structural findings, so the row about the absent
            // run stands alone.
            ASSERT_EQ(table->rowCount(), 1);
            EXPECT_EQ(table->item(0, 3)->text(), "No completed simulation");
            EXPECT_EQ(table->item(0, 4)->text(),
                      "Run a successful simulation to enable operational diagnostics.");
            // A change made while the dialog is open shows on Analyze, not before.
            g_lines.clear();
            EXPECT_EQ(table->rowCount(), 1);
            QPushButton* analyze = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "Analyze") {
                    analyze = button;
                }
            }
            ASSERT_TRUE(analyze);
            analyze->click();
            // The table is marked while the screening runs, Analyze unavailable, then filled.
            EXPECT_EQ(table->rowCount(), 1);
            // The marker is a single cell stretched over all five columns. The span has to be
            // undone before findings are filled in, which is checked after the wait.
            EXPECT_EQ(table->columnSpan(0, 0), 5);
            EXPECT_FALSE(analyze->isEnabled());
            EXPECT_TRUE(waitForScreening(table));
            EXPECT_TRUE(analyze->isEnabled());
            EXPECT_EQ(table->columnSpan(0, 0), 1);
            // Without the line both HUBs are isolated: two structural rows, then the one about the
            // absent run.
            EXPECT_EQ(table->rowCount(), 3);
            EXPECT_EQ(table->item(0, 0)->text(), "Structural");
            EXPECT_EQ(table->item(1, 2)->text(), "HUB 2");
        });
    // If the dialog had never opened, none of the checks above would have run; this makes that
    // case fail.
    EXPECT_TRUE(script.allStepsDone());
}

} // namespace
