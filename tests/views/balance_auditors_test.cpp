/*
 * Checks the energy and economic auditors at two levels, with small hand-made rows whose sums can
 * be worked out on paper. Plain tests call the counting, scoping, grouping and summary functions
 * directly. Fixture tests open the real dialogs through checkModalDialog, which passes the open
 * dialog to a check and gives any dialog opened from there to the nested steps. Inside a check,
 * edits to the scope or tolerance come first and the texts, cells and model signals are read
 * afterwards. One test fills a synthetic run instead and goes through the menu command.
 */
#include "bench/synthetic_results.h"
#include "gui_support/gui_test_support.h"
#include "modal_check.h"
#include "views/economic_balance_auditor.h"
#include "views/energy_balance_auditor.h"
#include "widgets/read_only_table_model.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds a row whose figures depend on its 0-based HUB, so that sums reveal which rows went in:
// HUB 0 has supply 10 and imports 0.25, HUB 1 has 11 and 0.5. The residual is set as given and
// isn't derived from the other energies.
EnergyAuditRow energyRow(double time, int hub, double residual,
                         std::vector<double> batteries = {}) {
    EnergyAuditRow row;
    row.time = time;
    row.hub = hub;
    row.supply = 10.0 + hub;
    row.servedTerminal = 8.0;
    row.imports = 0.25 * (hub + 1);
    row.balanceResidual = residual;
    row.batteryResiduals = std::move(batteries);
    return row;
}

QStringList headers(const QAbstractItemModel* model) {
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c) {
        texts << model->headerData(c, Qt::Horizontal).toString();
    }
    return texts;
}

// Reads the display text, which is rounded for the reader. The full number is under kRawValueRole.
QString cell(const QAbstractItemModel* model, int row, int column) {
    return model->data(model->index(row, column)).toString();
}

// Counts the resets and data changes a model announces.
struct ModelSignals {
    // Counting starts here, so a test creates the object just before the edit it watches. The
    // lambdas hold `this`, so the object must stay in place while the model can still signal.
    explicit ModelSignals(const QAbstractItemModel* model) {
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             changes.push_back({from, to});
                         });
    }
    int resets = 0;
    // The top left and bottom right cell of each announced range, in the order of the signals.
    std::vector<std::pair<QModelIndex, QModelIndex>> changes;
};

// Matches only the start of the text, since the rest of a summary holds figures that change with
// the tolerance. Returns null when no label fits, so a caller that reads the text needs a match.
QLabel* labelStarting(QWidget* dialog, const QString& start) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().startsWith(start)) {
            return label;
        }
    }
    return nullptr;
}

// Presses the first button with exactly this text and stops there, so a click is never sent twice.
// A missing button fails the test but lets the dialog check go on to its end.
void click(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

TEST(EnergyAuditCountsTest, ToleranceScopeAndMergingAsTheAuditorReadsThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<EnergyAuditRow> rows;
        int scope;
        double tolerance;
        EnergyAuditViolations expected;
    };
    // The expected counts stand in the order intervals, HUB intervals, battery intervals. In the
    // third case 1e-3 and -1e-3 add up to 0 for the network, so no interval is over, yet both HUB
    // rows are: {0, 2, 0}. Scope 1 sees only the second row and gives {1, 1, 0}. In the last case
    // the NaN and the infinity count for HUB and battery even at tolerance 100, while the interval
    // count stays 0.
    const Case cases[] = {
        {"exactly the tolerance is no violation",
         {energyRow(0, 0, 1e-6, {-1e-6})},
         -1,
         1e-6,
         {0, 0, 0}},
        {"just above is one", {energyRow(0, 0, 1.5e-6, {-1.5e-6})}, -1, 1e-6, {1, 1, 1}},
        {"HUB residuals that cancel in the network",
         {energyRow(0, 0, 1e-3), energyRow(0, 1, -1e-3)},
         -1,
         1e-6,
         {0, 2, 0}},
        {"the same in HUB scope",
         {energyRow(0, 0, 1e-3), energyRow(0, 1, -1e-3)},
         1,
         1e-6,
         {1, 1, 0}},
        {"tolerance 0 flags every nonzero residual",
         {energyRow(0, 0, 1e-15, {0.0, 1e-15}), energyRow(1, 0, 0.0)},
         -1,
         0.0,
         {1, 1, 1}},
        {"non-finite residuals are violations",
         {energyRow(0, 0, nan, {INFINITY})},
         -1,
         100.0,
         {0, 1, 1}},
    };
    for (const Case& c : cases) {
        const EnergyAuditScopeView view = energyAuditScopeView(c.rows, c.scope);
        const EnergyAuditViolations counts =
            countEnergyAuditViolations(c.rows, c.scope, view, c.tolerance);
        // The case's description goes into the message, and EXPECT lets the remaining cases run
        // after a failure.
        EXPECT_EQ(counts.intervalsAboveTolerance, c.expected.intervalsAboveTolerance) << c.what;
        EXPECT_EQ(counts.hubIntervals, c.expected.hubIntervals) << c.what;
        EXPECT_EQ(counts.batteryIntervals, c.expected.batteryIntervals) << c.what;
    }
}

// A list long enough to be counted in parts: every row counts once, in either scope.
TEST(EnergyAuditCountsTest, LongListsCountEveryRowOnce) {
    // The odd length puts the last row, i = 540000, in HUB 0. It isn't a multiple of 7, so it
    // counts only because its residual is NaN; a lost final row would show as one too few.
    constexpr int kRows = 540001;
    std::vector<EnergyAuditRow> rows;
    EnergyAuditViolations network;
    EnergyAuditViolations hub2;
    for (int i = 0; i < kRows; ++i) {
        const int hub = i % 2;
        const bool last = i == kRows - 1;
        const bool over = i % 7 == 0 || last;
        const bool battery = i % 1000 == 0;
        // Two rows share each time, one per HUB. A battery row holds 2.0 and 0.0: one battery over
        // the tolerance makes the row count, and it counts once.
        rows.push_back(energyRow(i / 2, hub,
                                 last   ? std::numeric_limits<double>::quiet_NaN()
                                 : over ? 1.0
                                        : 0.0,
                                 battery ? std::vector<double>{2.0, 0.0} : std::vector<double>{}));
        // The flags add 0 or 1. Multiples of 1000 are even, so all 541 battery rows belong to HUB
        // 0 and scope 1 must report none.
        network.hubIntervals += over;
        network.batteryIntervals += battery;
        if (hub == 1) {
            hub2.hubIntervals += over;
            hub2.batteryIntervals += battery;
        }
    }
    // Tolerance 0.5 lies between the two finite residuals, 0.0 and 1.0. The view is left empty
    // because the HUB and battery counts are expected from the rows alone; the interval count
    // isn't compared here.
    for (const auto& [scope, expected] : {std::pair{-1, network}, std::pair{1, hub2}}) {
        const EnergyAuditViolations counts =
            countEnergyAuditViolations(rows, scope, EnergyAuditScopeView{}, 0.5);
        EXPECT_EQ(counts.hubIntervals, expected.hubIntervals) << scope;
        EXPECT_EQ(counts.batteryIntervals, expected.batteryIntervals) << scope;
    }
}

// The inputs are binary fractions with exact sums, which is why EXPECT_EQ on doubles is right
// here.
TEST(EnergyAuditCountsTest, NetworkRowsAddTheHubRowsOfOneInterval) {
    const std::vector<EnergyAuditRow> rows = {energyRow(0, 0, 0.5, {0.25}), energyRow(0, 1, -2),
                                              energyRow(0.5, 0, 1), energyRow(0.5, 1, 3)};
    const EnergyAuditScopeView network = energyAuditScopeView(rows, -1);
    ASSERT_EQ(network.table.size(), 2u);
    EXPECT_EQ(network.table[0].time, 0.0);
    // Energies leave out the time, so index n here is column n + 1 in the dialog: the residual is
    // 11 here and 12 there.
    EXPECT_EQ(network.table[0].energies[0], 21.0);  // supply 10 + 11
    EXPECT_EQ(network.table[0].energies[7], 0.75);  // imports 0.25 + 0.5
    EXPECT_EQ(network.table[0].energies[11], -1.5); // residual 0.5 - 2
    // The cumulative figure keeps signs, -1.5 + 4 = 2.5, while the maximum takes the larger
    // magnitude of the two interval sums, 4. The HUB peak looks at single rows and finds 3.
    EXPECT_EQ(network.cumulativeResidual, -1.5 + 4.0);
    EXPECT_EQ(network.maximumResidual, 4.0);
    EXPECT_EQ(network.peakHubResidual, 3.0);
    EXPECT_EQ(network.peakBatteryResidual, 0.25);

    // Scope 1 picks rows 1 and 3, whose residuals -2 and 3 add up to 1. The only battery residual
    // belongs to HUB 0, so the battery peak here is 0.
    const EnergyAuditScopeView hub2 = energyAuditScopeView(rows, 1);
    ASSERT_EQ(hub2.table.size(), 2u);
    EXPECT_EQ(hub2.table[1].energies, energyAuditColumns(rows[3]));
    EXPECT_EQ(hub2.cumulativeResidual, 1.0);
    EXPECT_EQ(hub2.peakBatteryResidual, 0.0);

    // With one HUB the network table is the HUB table.
    const std::vector<EnergyAuditRow> one = {energyRow(0, 0, 1), energyRow(1, 0, 2)};
    const EnergyAuditScopeView oneNetwork = energyAuditScopeView(one, -1);
    const EnergyAuditScopeView oneHub = energyAuditScopeView(one, 0);
    ASSERT_EQ(oneNetwork.table.size(), oneHub.table.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(oneNetwork.table[i].energies, oneHub.table[i].energies);
    }

    // The counts 1, 2 and 3 all differ, so a swapped pair would change the text. The residual
    // figures are those of the network view above.
    EXPECT_EQ(energyAuditSummaryText(network, {1, 2, 3}),
              "Energy columns in kWh | Signed cumulative residual: 2.5 | Maximum absolute "
              "interval residual: 4 | Intervals above tolerance: 1 | Peak individual HUB "
              "residual: 3 | HUB-interval violations: 2 | Peak battery inventory residual: 0.25 | "
              "Battery-interval violations: 3");
}

class EnergyAuditorTest : public GuiFixture {
protected:
    // Runs the auditor over `rows`, hands it to `check` and closes it.
    DialogScript open(std::vector<EnergyAuditRow> rows, int hubs,
                      std::function<void(QDialog*)> check,
                      std::vector<DialogScript::Step> nested = {}) {
        // The lambda refers to the parameters of open() and moves the rows out, so it has to run
        // before open() returns, and only once.
        return checkModalDialog([&] { showEnergyBalanceAuditor(nullptr, std::move(rows), hubs); },
                                check, std::move(nested));
    }
};

// The interval residuals are 2e-6 and 1/3. At the starting tolerance of 1e-6 both are over; at
// 2e-6 the first equals the limit and no longer counts, so the summary goes from 2 to 1.
TEST_F(EnergyAuditorTest, ToleranceEditsChangeOnlyTheSummary) {
    std::vector<EnergyAuditRow> rows = {energyRow(0, 0, 2e-6), energyRow(0, 1, 0),
                                        energyRow(0.25, 0, 1.0 / 3.0), energyRow(0.25, 1, 0)};
    open(rows, 2, [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Energy Balance and Conservation Auditor");
        EXPECT_EQ(dialog->size(), QSize(1250, 700));
        const QAbstractItemModel* model = dialog->findChild<QTableView*>()->model();
        EXPECT_EQ(headers(model),
                  QStringList({"Time [h]", "Supply", "Served terminal", "Consumer loss",
                               "Storage change", "Storage loss", "Sinker", "Sinker loss", "Imports",
                               "Exports", "Line loss", "Residual surplus", "Balance residual"}));
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(cell(model, 1, 0), "0.25");
        EXPECT_EQ(cell(model, 1, 1), "21");
        // The cell shows ten significant digits, while the raw role must still return the whole
        // double.
        EXPECT_EQ(cell(model, 1, 12), "0.3333333333");
        EXPECT_DOUBLE_EQ(model->data(model->index(1, 12), kRawValueRole).toDouble(), 1.0 / 3.0);

        QLabel* summary = labelStarting(dialog, "Energy columns in kWh");
        ASSERT_NE(summary, nullptr);
        EXPECT_TRUE(summary->text().contains("Intervals above tolerance: 2 |"));
        auto* tolerance = dialog->findChild<QDoubleSpinBox*>();
        EXPECT_EQ(tolerance->prefix(), "Absolute tolerance [kWh]: ");
        // A spin box rounds to its decimals, so with fewer than six the 2e-6 set below would
        // become 0.
        EXPECT_EQ(tolerance->decimals(), 9);
        EXPECT_EQ(tolerance->value(), 1e-6);
        EXPECT_EQ(tolerance->maximum(), 100.0);

        ModelSignals seen(model);
        tolerance->setValue(2e-6);
        EXPECT_TRUE(summary->text().contains("Intervals above tolerance: 1 |"));
        EXPECT_TRUE(summary->text().contains("HUB-interval violations: 1 |"));
        // The table holds no judgement on the tolerance, so the edit must leave the model silent:
        // neither a reset nor a data change.
        EXPECT_EQ(seen.resets, 0);
        EXPECT_TRUE(seen.changes.empty());
        EXPECT_EQ(cell(model, 0, 12), "2e-06");
    });
}

TEST_F(EnergyAuditorTest, ScopeChoosesTheRowsOfOneHubOrTheNetwork) {
    std::vector<EnergyAuditRow> rows = {energyRow(0, 0, 1), energyRow(0, 1, -1), energyRow(1, 0, 0),
                                        energyRow(1, 1, 0)};
    // Three HUBs are announced though only two have rows, which gives four scope entries. Entry 0
    // is the network with data -1, and entry n stands for HUB n with the 0-based data n - 1.
    open(rows, 3, [](QDialog* dialog) {
        auto* scope = dialog->findChild<QComboBox*>();
        ASSERT_EQ(scope->count(), 4);
        EXPECT_EQ(scope->itemText(0), "Entire network");
        EXPECT_EQ(scope->itemData(0).toInt(), -1);
        EXPECT_EQ(scope->itemText(3), "HUB 3");
        EXPECT_EQ(scope->itemData(3).toInt(), 2);
        const QAbstractItemModel* model = dialog->findChild<QTableView*>()->model();
        // The network adds 1 and -1 to 0 for the first interval. Entry 2 then shows the second HUB
        // alone, with its own -1 and supply 11.
        EXPECT_EQ(cell(model, 0, 12), "0");
        scope->setCurrentIndex(2);
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(cell(model, 0, 12), "-1");
        EXPECT_EQ(cell(model, 0, 1), "11");
        scope->setCurrentIndex(3); // a HUB without rows
        EXPECT_EQ(model->rowCount(), 0);
    });
}

TEST_F(EnergyAuditorTest, WithoutRowsTheTableStaysEmptyAndTheGraphsRefuse) {
    DialogScript script = open(
        {}, 1,
        [](QDialog* dialog) {
            EXPECT_EQ(dialog->findChild<QTableView*>()->model()->rowCount(), 0);
            EXPECT_NE(labelStarting(dialog, "No complete auditable trace available."), nullptr);
            // A new tolerance rebuilds no figures when there are no rows: the notice must survive
            // the edit.
            dialog->findChild<QDoubleSpinBox*>()->setValue(1);
            EXPECT_NE(labelStarting(dialog, "No complete auditable trace available."), nullptr);
            click(dialog, "Graphs and PDF...");
        },
        {pressButton(QMessageBox::Ok)});
    // Title 0 is the auditor itself and title 1 the message box that the nested step confirms. The
    // size is checked first because both are read by index.
    ASSERT_GE(script.titles().size(), 2);
    EXPECT_EQ(script.titles()[1], "Energy audit [kWh]");
    EXPECT_EQ(script.texts()[1], "No completed audit data.");
}

TEST_F(EnergyAuditorTest, GraphsGetTheTableTheSubtitleAndTheResidualColumn) {
    QString subtitle;
    QString column;
    QString expectedSubtitle;
    open({energyRow(0, 0, 1)}, 1,
         [&](QDialog* dialog) {
             // Both edits come before the texts are read, since the summary depends on the scope
             // and the tolerance. Entry 1 is HUB 1, the name expected in the middle of the
             // subtitle.
             dialog->findChild<QComboBox*>()->setCurrentIndex(1);
             dialog->findChild<QDoubleSpinBox*>()->setValue(0.5);
             expectedSubtitle = labelStarting(dialog, "HUB boundary accounting")->text() +
                                "\nHUB 1 | " + labelStarting(dialog, "Energy columns")->text() +
                                " | Tolerance: 0.5";
             click(dialog, "Graphs and PDF...");
         },
         {[&](QWidget* graphs) {
             EXPECT_EQ(graphs->windowTitle(), "Energy audit [kWh]");
             subtitle = graphs->findChild<QLabel*>()->text();
             column = graphs->findChild<QComboBox*>()->currentText();
             // The graphs dialog has to be closed here for control to get back to the auditor's
             // check.
             static_cast<QDialog*>(graphs)->reject();
         }});
    EXPECT_EQ(subtitle, expectedSubtitle);
    EXPECT_EQ(column, "Balance residual");
}

TEST_F(EnergyAuditorTest, TheMenuCommandAuditsTheRecordedRun) {
    // Two HUBs and six intervals: six network rows, and three scopes with the entire network
    // included.
    fillSyntheticRun({2, 1, 6, 0.5});
    // Starts at a value that no row count can have, so the test also fails if the check never
    // runs.
    int rows = -1;
    int scopes = 0;
    checkModalDialog([] { energyBalanceAuditor(nullptr); },
                     [&](QDialog* dialog) {
                         rows = dialog->findChild<QTableView*>()->model()->rowCount();
                         scopes = dialog->findChild<QComboBox*>()->count();
                     });
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(scopes, 3);
}

// The recorded amount is built from the difference, so the three figures agree: a difference of
// 0.5 gives 10.5 against 10. `checked` decides whether the row is judged at all.
EconomicAuditRow economicRow(double time, std::string account, double difference, bool checked) {
    EconomicAuditRow row;
    row.time = time;
    row.account = std::move(account);
    row.recorded = 10.0 + difference;
    row.expected = 10.0;
    row.difference = difference;
    row.assessed = checked;
    return row;
}

TEST(EconomicAuditStatusTest, OnlyCheckedRowsAboveTheToleranceAreViolations) {
    const std::vector<EconomicAuditRow> rows = {
        economicRow(0, "Consumer bill components", 1e-6, true),
        economicRow(0, "Provider compensation allocation", -2e-6, true),
        economicRow(0, "Procurement funding balance (signed, informational)", 50.0, false)};
    // A difference equal to the tolerance is still within it, and the sign doesn't matter: -2e-6
    // is up for review at 1e-6 but not at 2e-6. The unchecked row stays informational even at
    // tolerance 0.
    EXPECT_EQ(economicAuditStatus(rows[0], 1e-6), "Within tolerance");
    EXPECT_EQ(economicAuditStatus(rows[1], 1e-6), "Review");
    EXPECT_EQ(economicAuditStatus(rows[1], 2e-6), "Within tolerance");
    EXPECT_EQ(economicAuditStatus(rows[2], 0.0), "Informational");
    EXPECT_EQ(countEconomicAuditViolations(rows, 1e-6), 1);
    // At tolerance 0 both checked rows count. The unchecked 50.0 enters neither the count nor the
    // maximum, so the maximum is 2e-6, and 0 when no checked row is left.
    EXPECT_EQ(countEconomicAuditViolations(rows, 0.0), 2);
    EXPECT_EQ(maximumCheckedResidual(rows), 2e-6);
    EXPECT_EQ(maximumCheckedResidual({rows[2]}), 0.0);
}

TEST(EconomicAuditStatusTest, AccountsComeInTheOrderOfFirstAppearance) {
    const std::vector<EconomicAuditRow> rows = {
        economicRow(0, "Battery inventory / HUB 1 / B1", 0, true),
        economicRow(0, "Bills", 0, true),
        economicRow(1, "Battery inventory / HUB 1 / B1", 0, true),
        economicRow(1, "Bills", 0, true),
        economicRow(2, "Late", 0, false),
        economicRow(2, "Bills", 0, true)};
    // Each group lists the indices of its rows in ascending order. \"Bills\" is first met at index
    // 1 and so comes second, with rows 1, 3 and 5; \"Late\" appears at index 4 and comes last.
    const AuditGroups accounts = economicAuditAccounts(rows);
    EXPECT_EQ(accounts.texts, QStringList({"Battery inventory / HUB 1 / B1", "Bills", "Late"}));
    EXPECT_EQ(accounts.rowsOf(0), std::vector<int>({0, 2}));
    EXPECT_EQ(accounts.rowsOf(1), std::vector<int>({1, 3, 5}));
    EXPECT_EQ(accounts.rowsOf(2), std::vector<int>({4}));
}

// Opens the economic auditor in the same way as the energy fixture; there is no HUB count to pass,
// as this dialog takes only the rows.
class EconomicAuditorTest : public GuiFixture {
protected:
    DialogScript open(std::vector<EconomicAuditRow> rows, std::function<void(QDialog*)> check,
                      std::vector<DialogScript::Step> nested = {}) {
        return checkModalDialog([&] { showEconomicBalanceAuditor(nullptr, std::move(rows)); },
                                check, std::move(nested));
    }
};

TEST_F(EconomicAuditorTest, RaisingTheToleranceTurnsReviewIntoWithinTolerance) {
    std::vector<EconomicAuditRow> rows = {
        economicRow(0, "Consumer bill components", 0.5, true),
        economicRow(0, "Unallocated compensation and transmission (informational)", 7.25, false),
        economicRow(0.25, "Consumer bill components", 1e-7, true)};
    // The starting tolerance lies between 1e-7 and 0.5, so row 2 passes and row 0 doesn't. The
    // 7.25 of row 1 is informational and must not show up as the maximum.
    open(rows, [](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Economic Balance Auditor");
        EXPECT_EQ(dialog->size(), QSize(1100, 680));
        const QAbstractItemModel* model = dialog->findChild<QTableView*>()->model();
        EXPECT_EQ(headers(model), QStringList({"Time [h]", "Account", "Recorded [EUR]",
                                               "Expected [EUR]", "Difference [EUR]", "Status"}));
        ASSERT_EQ(model->rowCount(), 3);
        EXPECT_EQ(cell(model, 0, 1), "Consumer bill components");
        EXPECT_EQ(cell(model, 0, 2), "10.5");
        EXPECT_EQ(cell(model, 2, 2), "10.0000001");
        EXPECT_EQ(cell(model, 2, 4), "1e-07");
        EXPECT_EQ(cell(model, 0, 5), "Review");
        EXPECT_EQ(cell(model, 1, 5), "Informational");
        EXPECT_EQ(cell(model, 2, 5), "Within tolerance");
        QLabel* summary = labelStarting(dialog, "Reconciliation violations");
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->text(),
                  "Reconciliation violations: 1 | Maximum absolute checked residual: 0.5 EUR");

        auto* tolerance = dialog->findChild<QDoubleSpinBox*>();
        EXPECT_EQ(tolerance->prefix(), "Absolute tolerance [EUR]: ");
        EXPECT_EQ(tolerance->maximum(), 1000000.0);
        ModelSignals seen(model);
        // Raises the limit to exactly the largest checked difference, which clears the violation.
        // The maximum in the summary stays 0.5 because it doesn't depend on the tolerance.
        tolerance->setValue(0.5);
        EXPECT_EQ(cell(model, 0, 5), "Within tolerance");
        EXPECT_EQ(cell(model, 0, 2), "10.5");
        EXPECT_EQ(summary->text(),
                  "Reconciliation violations: 0 | Maximum absolute checked residual: 0.5 EUR");
        // Here the status text depends on the tolerance, so one change is expected, limited to
        // column 5 and reaching the last row. A reset would also make the view drop its selection.
        EXPECT_EQ(seen.resets, 0);
        ASSERT_EQ(seen.changes.size(), 1u);
        EXPECT_EQ(seen.changes[0].first.column(), 5);
        EXPECT_EQ(seen.changes[0].second.column(), 5);
        EXPECT_EQ(seen.changes[0].second.row(), 2);
    });
}

TEST_F(EconomicAuditorTest, WithoutRowsTheSummarySaysSoAndTheGraphsRefuse) {
    DialogScript script = open(
        {},
        [](QDialog* dialog) {
            EXPECT_NE(labelStarting(dialog, "No complete auditable economic history available."),
                      nullptr);
            // The click opens a message box in place of the graphs; the nested step presses its Ok
            // so that the check can finish.
            click(dialog, "Graphs and PDF...");
        },
        {pressButton(QMessageBox::Ok)});
    ASSERT_GE(script.titles().size(), 2);
    EXPECT_EQ(script.titles()[1], "Economic audit [EUR]");
    EXPECT_EQ(script.texts()[1], "No completed audit data.");
}

TEST_F(EconomicAuditorTest, GraphsShowOneAccountAtATime) {
    QStringList columns;
    QStringList accounts;
    QString subtitle;
    QString expectedSubtitle;
    open({economicRow(0, "Bills", 1, true), economicRow(0, "Funding", 0, false),
          economicRow(1, "Bills", 0, true)},
         [&](QDialog* dialog) {
             // The subtitle is put together from the labels before the click. The tolerance isn't
             // edited in this test, so 1e-06 is the dialog's starting value.
             expectedSubtitle = labelStarting(dialog, "EUR per interval")->text() + "\n" +
                                labelStarting(dialog, "Reconciliation")->text() +
                                " | Tolerance: 1e-06";
             click(dialog, "Graphs and PDF...");
         },
         {[&](QWidget* graphs) {
             EXPECT_EQ(graphs->windowTitle(), "Economic audit [EUR]");
             subtitle = graphs->findChild<QLabel*>()->text();
             // The boxes are told apart by position: the first chooses the amount and the second
             // the account.
             const QList<QComboBox*> boxes = graphs->findChildren<QComboBox*>();
             for (int i = 0; i < boxes[0]->count(); ++i) {
                 columns << boxes[0]->itemText(i);
             }
             EXPECT_EQ(boxes[0]->currentText(), "Difference [EUR]");
             for (int i = 0; i < boxes[1]->count(); ++i) {
                 accounts << boxes[1]->itemText(i);
             }
             static_cast<QDialog*>(graphs)->reject();
         }});
    EXPECT_EQ(columns, QStringList({"Recorded [EUR]", "Expected [EUR]", "Difference [EUR]"}));
    // \"Bills\" has two rows but is offered once. Time, account and status are missing from the
    // columns above, which hold just the three amounts.
    EXPECT_EQ(accounts, QStringList({"Bills", "Funding"}));
    EXPECT_EQ(subtitle, expectedSubtitle);
}

} // namespace
