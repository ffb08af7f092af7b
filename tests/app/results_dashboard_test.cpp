/*
 * Checks the dashboard from its parts up to the whole dialog: value formatting, the layout of the
 * metric cards, the refusal without completed results, and the buttons leading to graphs and
 * reports. The whole-dialog test needs nested modal dialogs, so it uses a polling helper in place
 * of DialogScript. PDF writing is replaced by a runner that only records which kinds were
 * requested.
 */
#include "app/results_dashboard.h"

#include "app/main_window.h"
#include "app/power_report_commands.h"
#include "bench/synthetic_results.h"
#include "engine/results_state.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"
#include "results/series_catalogue.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace {

class ResultsDashboardTest : public WorkspaceGuiFixture {
protected:
    // The runner set by a test refers to that test's local variables, so it is removed before
    // anything else is torn down.
    void TearDown() override {
        setPowerReportRunner(nullptr);
        WorkspaceGuiFixture::TearDown();
    }
};

// "title" for a section title, "name=value" for a card, by grid row; empty cells left out.
QStringList describeGrid(QWidget* grid) {
    auto* layout = static_cast<QGridLayout*>(grid->layout());
    QStringList rows;
    for (int r = 0; r < layout->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < layout->columnCount(); ++c) {
            QLayoutItem* item = layout->itemAtPosition(r, c);
            // A widget that spans columns is returned for every cell it covers. Comparing with the
            // cell to the left lists a title over three columns once instead of three times.
            if (!item || !item->widget() ||
                (c > 0 && layout->itemAtPosition(r, c - 1) &&
                 layout->itemAtPosition(r, c - 1)->widget() == item->widget())) {
                continue;
            }
            QWidget* w = item->widget();
            if (w->objectName() == "sectionTitle") {
                cells << "# " + static_cast<QLabel*>(w)->text();
            } else {
                cells << w->findChild<QLabel*>("metricLabel")->text() + "=" +
                             w->findChild<QLabel*>("metricValue")->text();
            }
        }
        rows << cells.join(" | ");
    }
    return rows;
}

TEST_F(ResultsDashboardTest, ValueTexts) {
    EXPECT_EQ(dashboardValueText(1234.56789012, "kWh"), "1234.5679 kWh");
    // The space before the unit stays even when the unit is empty, while values that are not
    // finite lose their unit altogether.
    EXPECT_EQ(dashboardValueText(0.5, ""), "0.5 ");
    EXPECT_EQ(dashboardValueText(NAN, "kWh"), "N/A");
    EXPECT_EQ(dashboardValueText(INFINITY, "EUR"), "N/A");
}

TEST_F(ResultsDashboardTest, GroupsStartOnFreshRows) {
    // With three cards to a row, d is the fourth of its group and wraps to a new row. Two cells
    // beside it stay free, yet Storage still starts on a row of its own.
    const std::vector<KeyMetric> metrics = {
        {"", "first", "kW", 1},  {"Power", "a", "kW", 2}, {"Power", "b", "kW", 3},
        {"Power", "c", "kW", 4}, {"Power", "d", "kW", 5}, {"Storage", "e", "kWh", NAN},
    };
    // The grid is created without a parent, so the test has to own and delete it.
    std::unique_ptr<QWidget> grid(dashboardMetricGrid(metrics));
    // The empty group name equals the starting group: no title for it.
    EXPECT_EQ(describeGrid(grid.get()),
              QStringList({"first=1 kW", "# Power", "a=2 kW | b=3 kW | c=4 kW", "d=5 kW",
                           "# Storage", "e=N/A"}));
    auto* layout = static_cast<QGridLayout*>(grid->layout());
    EXPECT_EQ(layout->columnStretch(0), 1);
    EXPECT_EQ(layout->columnStretch(2), 1);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(grid->findChild<QLabel*>("sectionTitle")), &row,
                            &column, &rowSpan, &columnSpan);
    EXPECT_EQ(columnSpan, 3);
    EXPECT_EQ(grid->findChild<QFrame*>("metricCard")->findChild<QLabel*>("metricLabel")->wordWrap(),
              true);
}

TEST_F(ResultsDashboardTest, RefusesWithoutCompletedResults) {
    Window window;
    // The order matters: the first pass has no results at all, and the second fills them in but
    // marks them invalid. Data being present must not be enough to open the dashboard.
    for (bool stoppedRun : {false, true}) {
        if (stoppedRun) {
            fillSyntheticRun({2, 1, 4, 0.5});
            g_resultsValid = false; // what a stopped run leaves
        }
        DialogScript script;
        script.then(pressButton(QMessageBox::Ok));
        script.run([&] { resultsDashboard(&window); });
        EXPECT_EQ(script.titles(), QStringList({"Scenario Results Dashboard"}));
        EXPECT_EQ(script.texts(),
                  QStringList({"No completed simulation results available. Run the scenario "
                               "first. Cancelled or stopped runs are not presented as completed "
                               "results."}));
        EXPECT_EQ(script.unexpectedDialogs(), 0);
    }
}

// Answers every modal dialog while `command` runs: the first time a title is seen, `answer`
// gets the dialog (outside the timer, so that it may open nested dialogs); dialogs seen again
// are left alone.
void answerByTitle(const std::function<void()>& command,
                   const std::function<void(QWidget*)>& answer) {
    // Dialogs are told apart by object, so two with the same title are both answered. A QPointer
    // becomes null when its dialog is deleted, so a later dialog at the same address is not
    // mistaken for it.
    QList<QPointer<QWidget>> seen;
    QTimer timer;
    // A zero interval fires on every pass of the event loop, including the nested loops that modal
    // dialogs run while command is blocked.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || seen.contains(dialog)) {
            return;
        }
        seen << dialog;
        QPointer<QWidget> target(dialog);
        // A timer does not fire again while its own slot is running. Answering directly would stop
        // the polling just when a button opens the next dialog. The pointer is checked again
        // because the dialog may be gone by then.
        QTimer::singleShot(0, [target, answer] {
            if (target) {
                answer(target);
            }
        });
    });
    timer.start();
    command();
}

TEST_F(ResultsDashboardTest, ShowsTheMetricsAndLeadsToTheGraphs) {
    fillSyntheticRun({2, 1, 8, 0.5});
    Window window;
    QStringList labels;
    QStringList buttons;
    // The reports of a batch are written side by side.
    std::mutex reportMutex;
    std::vector<unsigned int> reportKinds;
    setPowerReportRunner([&](unsigned int kind, bool quiet) {
        // The runner can be called from several threads at once, so the shared list is only
        // touched under the lock.
        const std::lock_guard lock(reportMutex);
        EXPECT_TRUE(quiet);
        reportKinds.push_back(kind);
        return true;
    });
    std::size_t topologyCurves = 0;
    std::size_t consumerCurves = 0;
    QStringList opened;
    answerByTitle([&] { resultsDashboard(&window); },
                  [&](QWidget* dialog) {
                      opened << dialog->windowTitle();
                      if (dialog->windowTitle() != "Scenario Results Dashboard") {
                          // The first list is counted into topologyCurves while that is still 0,
                          // and the next goes to consumerCurves. This relies on "Power graphs"
                          // being clicked before "Economics graphs".
                          if (auto* list = dialog->findChild<QListWidget*>()) {
                              (topologyCurves == 0 ? topologyCurves : consumerCurves) =
                                  static_cast<std::size_t>(list->count());
                          }
                          static_cast<QDialog*>(dialog)->reject();
                          return;
                      }
                      EXPECT_EQ(dialog->size(), QSize(1000, 720));
                      for (QLabel* label : dialog->findChildren<QLabel*>()) {
                          // Labels inside cards and section titles carry object names, so this
                          // keeps only the free-standing texts, such as the scenario line and the
                          // note on transfers.
                          if (label->objectName().isEmpty()) {
                              labels << label->text();
                          }
                      }
                      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                          buttons << button->text();
                      }
                      clickButton(dialog, "Power graphs");
                      clickButton(dialog, "Economics graphs");
                      clickButton(dialog, "Stability graphs");
                      clickButton(dialog, "Power reports");
                      // Close has to come last because it ends the dashboard whose buttons the
                      // other clicks need.
                      clickButton(dialog, "Close");
                  });
    EXPECT_EQ(opened,
              QStringList({"Scenario Results Dashboard", "Results graphs \u2014 multiple selection",
                           "Results graphs \u2014 multiple selection",
                           "Stability / Graph Selection", "PDF reports"}));
    EXPECT_EQ(topologyCurves, buildSeriesCatalogue(6, false).size());
    EXPECT_EQ(consumerCurves, buildSeriesCatalogue(2, true).size());
    EXPECT_EQ(buttons, QStringList({"Power graphs", "Economics graphs", "Stability graphs",
                                    "Power reports", "Close"}));
    // Every kind the synthetic network has something for, in one batch.
    std::sort(reportKinds.begin(), reportKinds.end());
    EXPECT_EQ(reportKinds, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(labels.contains("Untitled scenario | Completed simulation"));
    EXPECT_TRUE(labels.filter("Inter-HUB transfers count every hop").size() == 1);
}

} // namespace
