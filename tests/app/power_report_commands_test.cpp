#include "app/power_report_commands.h"

#include "app/main_window.h"
#include "app/workspace.h"
#include "dialogs/report_settings_dialog.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/message_routing.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "engine/work_watch.h"
#include "gui_support/gui_test_support.h"
#include "reports/report_files.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"
#include "widgets/work_progress.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Clicks the push button with this text in the dialog.
DialogScript::Step clickButton(const QString& text) {
    // The text is captured by value because the step runs later, inside DialogScript::run(), when
    // the argument may be gone.
    return [text](QWidget* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                // The click can close the dialog, so the function returns at once instead of
                // looking at further buttons.
                button->click();
                return;
            }
        }
        // Records the failure without ending the test. No button has been pressed in this case.
        ADD_FAILURE() << "no button " << text.toStdString();
    };
}

class PowerReportCommandsTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        QString error;
        // A failed assertion here makes GoogleTest skip the test body, but TearDown() still runs.
        ASSERT_TRUE(activateWorkspace(workspace.path(), error)) << error.toStdString();
        // The absolute path is fixed at this moment from the current directory, so the comparisons
        // below do not depend on later directory changes.
        folder = QDir::current().absoluteFilePath("Results/Power/Reports");
        // Notes the folder instead of opening a file manager. The lambda holds `this`, so it must
        // not outlive the fixture.
        setReportFolderOpener([this](const QString& opened) { openedFolders << opened; });
    }

    void TearDown() override {
        // Both hooks are global and may refer to this fixture or to local variables of a test that
        // has ended. Resetting them keeps a later test from calling into dead objects.
        setReportFolderOpener(nullptr);
        setPowerReportRunner(nullptr);
        releaseWorkspace();
        GuiFixture::TearDown();
    }

    // The default network for 2 h: it completes.
    static void runDefaultNetwork() {
        g_duration = 2.0;
        ezuRun({});
        // ASSERT_TRUE returns from the function it stands in, so the helper has to return void,
        // and a failure ends this helper but not the calling test.
        ASSERT_TRUE(ezuResultsAvailable());
    }

    // Runs the command, answers its summary with `answer` and returns the summary's text.
    QString generate(int kind, const DialogScript::Step& answer = pressButton(QMessageBox::Close)) {
        DialogScript script;
        script.then([this, answer](QWidget* dialog) {
            // The icon is taken before the answer closes the box. A dialog of another type leaves
            // summaryIcon as it was.
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                summaryIcon = box->icon();
            }
            answer(dialog);
        });
        script.run([kind] { generatePowerReports(nullptr, kind); });
        // Together the two checks say that the command opened the one expected dialog, no more and
        // no fewer.
        EXPECT_EQ(script.unexpectedDialogs(), 0);
        EXPECT_TRUE(script.allStepsDone());
        lastTitles = script.titles();
        // value(0) gives an empty string when no dialog appeared, where operator[] would read
        // outside the list.
        return script.texts().value(0);
    }

    std::map<std::string, int> reportPageCounts() const {
        std::map<std::string, int> counts;
        // Takes in everything in the folder, so a stray file shows up as an extra key and breaks
        // the comparison with the expected map.
        for (const auto& entry : fs::directory_iterator(folder.toStdString())) {
            const CommandResult check = runPdfTool("qpdf --check", entry.path());
            EXPECT_EQ(check.exitCode, 0) << check.output;
            const std::string info = runPdfTool("pdfinfo", entry.path()).output;
            const std::size_t at = info.find("Pages:");
            // Skips the six characters of "Pages:", and std::stoi() then passes over the blanks
            // before the number. A file for which no page count is printed gets -1, which matches
            // no expected value.
            counts[entry.path().filename().string()] =
                at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
        }
        return counts;
    }

    QTemporaryDir workspace;
    QString folder;
    QStringList openedFolders;
    QStringList lastTitles;
    QMessageBox::Icon summaryIcon = QMessageBox::NoIcon;
};

TEST_F(PowerReportCommandsTest, WithoutResultsOnlyAWarning) {
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { generatePowerReports(nullptr, -1); });
    EXPECT_EQ(script.titles(), QStringList{"Results"});
    EXPECT_EQ(script.texts(), QStringList{"Run a completed simulation first."});
    // The check for results comes before any folder is made, so the warning leaves no trace on
    // disk.
    EXPECT_FALSE(QDir(folder).exists());
}

// Default network: no Sinkers and no enabled External Provider. Pages: cover, text pages (as
// the layout rules lay out each text), two charts per charts page, one directory page.
TEST_F(PowerReportCommandsTest, GenerateAllWritesSixReportsThenStampedOnesThenCounters) {
    runDefaultNetwork();
    // The lines follow the numbers of the kinds from 0 (Hubs) to 7 (Sinkers). Six written and two
    // skipped make up the eight kinds, and a skipped kind is not a failure.
    const QString summary = "Generated: 6\nSkipped: 2\nFailed: 0\nFolder: " + folder +
                            "\n\n[OK] Hubs\n[OK] Providers\n[OK] Consumers\n[OK] B_Storage\n"
                            "[SKIPPED] External Providers (not configured)\n"
                            "[OK] Transmission Lines\n[OK] Topology\n"
                            "[SKIPPED] Sinkers (not configured)\n";
    EXPECT_EQ(generate(-1), summary);
    EXPECT_EQ(lastTitles, QStringList{"PDF reports"});
    EXPECT_EQ(summaryIcon, QMessageBox::Information);
    // The sums keep the parts of a report visible. Hubs has 1 + 2 + 2 + 1 = 6 pages, and Topology
    // has 1 + 2 + 30 + 1 = 34, mostly charts.
    const std::map<std::string, int> first = {
        {"BStorage_power.pdf", 1 + 1 + 5 + 1},  {"Consumers_power.pdf", 1 + 1 + 5 + 1},
        {"Hubs_power.pdf", 1 + 2 + 2 + 1},      {"Providers_power.pdf", 1 + 2 + 2 + 1},
        {"Topology_power.pdf", 1 + 2 + 30 + 1}, {"TransmissionLines_power.pdf", 1 + 1 + 1 + 1}};
    EXPECT_EQ(reportPageCounts(), first);
    std::map<std::string, std::string> bytes;
    for (const auto& [name, pages] : first) {
        // Keeps the contents of the first files so that the end of the test can prove that later
        // runs did not overwrite them.
        bytes[name] = readFileBytes(fs::path(folder.toStdString()) / name);
    }
    EXPECT_TRUE(openedFolders.isEmpty()) << "Close only closes the summary";

    // Two more runs within one second (tried again when a second ends in between).
    std::string stamp;
    for (int attempt = 0; attempt < 5 && stamp.empty(); ++attempt) {
        // The stamp is read before and after both runs. If it is the same, both fell into one
        // second, and the second run had to add a counter because the stamped name was taken.
        const std::string before = localTimeStamp(false);
        EXPECT_EQ(generate(-1), summary);
        EXPECT_EQ(generate(-1), summary);
        if (localTimeStamp(false) == before) {
            stamp = before;
            break;
        }
        for (const std::string& name : folderEntries(folder.toStdString())) {
            // After a miss the stamped files are deleted and the first six kept. Left in place,
            // they would appear as unexpected names in the comparison below.
            if (first.count(name) == 0) {
                fs::remove(fs::path(folder.toStdString()) / name);
            }
        }
    }
    ASSERT_FALSE(stamp.empty()) << "no two runs within one second";
    std::map<std::string, int> all;
    for (const auto& [name, pages] : first) {
        // Cuts off the four characters of ".pdf". "Hubs_power.pdf" leads to "Hubs_power_" plus the
        // stamp, and to the same name with "_2", so six reports give 18 files.
        const std::string stem = name.substr(0, name.size() - 4);
        all[name] = pages;
        all[stem + "_" + stamp + ".pdf"] = pages;
        all[stem + "_" + stamp + "_2.pdf"] = pages;
    }
    EXPECT_EQ(reportPageCounts(), all);
    for (const auto& [name, content] : bytes) {
        EXPECT_EQ(readFileBytes(fs::path(folder.toStdString()) / name), content) << name;
    }
}

TEST_F(PowerReportCommandsTest, OneKindIsWrittenEvenWithoutEntitiesAndWithMessagesOn) {
    runDefaultNetwork();
    // The reports of a batch are written side by side: the calls are compared in kind order.
    std::mutex mutex;
    std::vector<std::pair<unsigned int, bool>> calls;
    setPowerReportRunner([&](unsigned int kind, bool quiet) {
        // Guards the shared list against writers on other threads. The checks read it without the
        // lock, which relies on the batch being finished when generate() returns.
        const std::lock_guard lock(mutex);
        calls.emplace_back(kind, quiet);
        return true;
    });
    // Sinkers are not configured in this network. Asked for alone they are still written, whereas
    // the batch skips them. The quiet flag is false for a single kind and true within a batch.
    EXPECT_EQ(generate(7),
              "Generated: 1\nSkipped: 0\nFailed: 0\nFolder: " + folder + "\n\n[OK] Sinkers\n");
    EXPECT_EQ(calls, (std::vector<std::pair<unsigned int, bool>>{{7, false}}));

    calls.clear();
    generate(-1);
    // Threads add their calls in any order, so the list is sorted by kind first. Kinds 4 and 7 are
    // absent because the batch never starts a report that is not configured.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::pair<unsigned int, bool>>{
                         {0, true}, {1, true}, {2, true}, {3, true}, {5, true}, {6, true}}));
}

TEST_F(PowerReportCommandsTest, AFailingOrThrowingReportIsListedAndTheBatchGoesOn) {
    runDefaultNetwork();
    setPowerReportRunner([](unsigned int kind, bool) {
        if (kind == 1) {
            // An exception and a false return must both end as [FAILED] without stopping the
            // others: 4 written, 2 skipped and 2 failed. The text of the exception does not appear
            // in the summary.
            throw std::runtime_error("text builder failed");
        }
        return kind != 6;
    });
    EXPECT_EQ(generate(-1), "Generated: 4\nSkipped: 2\nFailed: 2\nFolder: " + folder +
                                "\n\n[OK] Hubs\n[FAILED] Providers\n[OK] Consumers\n"
                                "[OK] B_Storage\n[SKIPPED] External Providers (not configured)\n"
                                "[OK] Transmission Lines\n[FAILED] Topology\n"
                                "[SKIPPED] Sinkers (not configured)\n");
    // A failure turns the icon into a warning, while skipped reports alone leave it at
    // Information.
    EXPECT_EQ(summaryIcon, QMessageBox::Warning);
}

// A stand-in writer that takes its time: Hubs is written at once, every other report walks
// through 500 pages of 10 ms, stopping between pages when asked to.
bool slowReport(unsigned int kind, bool) {
    constexpr long long kPages = 500;
    WorkWatch* watch = currentWorkWatch();
    // Kind 0 fails the loop condition at once and returns true. Any other kind needs at least 500
    // * 10 ms = 5 s, which leaves the test time to press Stop.
    for (long long page = 0; kind != 0 && page < kPages; ++page) {
        watch->setProgress(page, kPages);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The call has no result to test, so a stop has to leave the function from inside it. If
        // it merely returned, the loop would go on and the report would count as written.
        stopPoint();
    }
    return true;
}

// The progress dialog of a running batch, once it is shown.
QWidget* shownProgressDialog() {
    QWidget* dialog = QApplication::activeModalWidget();
    // The summary box is modal as well, so the object name is compared to tell the progress dialog
    // from it.
    return dialog != nullptr && dialog->isVisible() &&
                   dialog->objectName() == QLatin1String(kWorkProgressObjectName)
               ? dialog
               : nullptr;
}

TEST_F(PowerReportCommandsTest, SlowBatchShowsItsPagesAndStopListsTheStoppedAsSkipped) {
    runDefaultNetwork();
    setPowerReportRunner(slowReport);
    QString progressText;
    QString progressTitle;
    Qt::WindowModality modality = Qt::NonModal;
    // Declared after the variables its handler writes to, so it is destroyed before them.
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* dialog = shownProgressDialog();
        auto* label = dialog != nullptr ? dialog->findChild<QLabel*>() : nullptr;
        // The dialog can be up before it names a page. The handler returns and looks again 5 ms
        // later until the text contains "Writing".
        if (label == nullptr || !label->text().contains("Writing")) {
            return;
        }
        progressText = label->text();
        progressTitle = dialog->windowTitle();
        modality = dialog->windowModality();
        // Stopped before the click so that the handler cannot press the button a second time while
        // the batch is winding down.
        watcher.stop();
        clickButton("Stop")(dialog);
    });
    // Has to start before generate(), which does not return until the batch has ended and its
    // summary is closed. The timer fires from the events handled in the meantime.
    watcher.start();
    const QString summary = generate(-1);
    EXPECT_EQ(progressTitle, "PDF reports");
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_TRUE(progressText.contains("Hubs report written")) << progressText.toStdString();
    EXPECT_TRUE(QRegularExpression("Writing Topology report, page [0-9]+ of 500")
                    .match(progressText)
                    .hasMatch())
        << progressText.toStdString();
    // The seven skipped are five stopped reports and two that are not configured. Hubs was
    // finished before the stop and keeps its [OK].
    EXPECT_EQ(summary, "Generated: 1\nSkipped: 7\nFailed: 0\nFolder: " + folder +
                           "\n\n[OK] Hubs\n[SKIPPED] Providers (stopped)\n"
                           "[SKIPPED] Consumers (stopped)\n[SKIPPED] B_Storage (stopped)\n"
                           "[SKIPPED] External Providers (not configured)\n"
                           "[SKIPPED] Transmission Lines (stopped)\n[SKIPPED] Topology (stopped)\n"
                           "[SKIPPED] Sinkers (not configured)\n");
    EXPECT_EQ(summaryIcon, QMessageBox::Information);
}

TEST_F(PowerReportCommandsTest, OpenFolderOpensTheReportsFolder) {
    runDefaultNetwork();
    setPowerReportRunner([](unsigned int, bool) { return true; });
    // The summary is answered with "Open folder" instead of the default Close, and the opener set
    // in SetUp() notes the path.
    generate(0, clickButton("Open folder"));
    EXPECT_EQ(openedFolders, QStringList{folder});
}

TEST_F(PowerReportCommandsTest, FolderThatCannotBeMadeIsReported) {
    runDefaultNetwork();
    // An ordinary file takes the name of the parent folder, so "Reports" cannot be created below
    // it. The command then shows this one message and no summary.
    writeTextFile("Results/Power", "a file where the folder belongs");
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { generatePowerReports(nullptr, -1); });
    EXPECT_EQ(script.titles(), QStringList{"PDF reports"});
    EXPECT_EQ(script.texts(), QStringList{"Cannot create folder: " + folder});
}

TEST_F(PowerReportCommandsTest, MenuEntriesPassTheirKind) {
    runDefaultNetwork();
    std::mutex mutex;
    std::vector<unsigned int> kinds;
    setPowerReportRunner([&](unsigned int kind, bool) {
        const std::lock_guard lock(mutex);
        kinds.push_back(kind);
        return true;
    });
    Window window;
    QMenu* results = findMenuByTitle(&window, "Results");
    ASSERT_NE(results, nullptr);
    // Gives null for a missing entry. As findActionByText() accepts a null parent, the calls can
    // be nested and one assertion covers the whole path.
    const auto submenu = [](QMenu* menu, const QString& title) -> QMenu* {
        QAction* action = findActionByText(menu, title);
        return action ? action->menu() : nullptr;
    };
    // The rows follow the order of the menu, which differs from the numbers: Sinkers stand fifth
    // but are kind 7.
    const std::vector<std::pair<QString, unsigned int>> entries = {
        {"Hubs", 0},    {"Providers", 1},          {"Consumers", 2},          {"B_Storage", 3},
        {"Sinkers", 7}, {"External Providers", 4}, {"Transmission Lines", 5}, {"Topology", 6}};
    for (const auto& [title, kind] : entries) {
        QMenu* power = submenu(submenu(results, title), "Power");
        ASSERT_NE(power, nullptr) << title.toStdString();
        kinds.clear();
        DialogScript script;
        script.then(pressButton(QMessageBox::Close));
        script.run([&] { findActionByText(power, "Reports...")->trigger(); });
        // Comparing the whole list shows that the entry started one report and passed its own
        // kind, including those not configured.
        EXPECT_EQ(kinds, std::vector<unsigned int>{kind}) << title.toStdString();
    }
    kinds.clear();
    DialogScript script;
    script.then(pressButton(QMessageBox::Close));
    script.run([&] { findActionByText(submenu(results, "Generate All"), "Power")->trigger(); });
    std::sort(kinds.begin(), kinds.end());
    // "Generate All" runs the batch, so 4 and 7 are left out here although their own entries above
    // do write them.
    EXPECT_EQ(kinds, (std::vector<unsigned int>{0, 1, 2, 3, 5, 6}));
}

// The report settings dialog, answered by pressing its buttons in order.
class ReportSettingsDialogTest : public GuiFixture {
protected:
    void answer(const QStringList& buttons) {
        DialogScript script;
        // Reads all the check boxes first and presses the buttons afterwards, so `states` shows
        // the dialog as it opened. The list is not cleared, so a second call adds to it.
        script.then([this, buttons](QWidget* dialog) {
            seen = dialog;
            for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) {
                for (QCheckBox* box : group->findChildren<QCheckBox*>()) {
                    // The group title is put in front because both groups have boxes with the same
                    // captions. An unchecked and disabled box becomes "Power/Detailed interval
                    // tables- (off)".
                    states << group->title() + "/" + box->text() + (box->isChecked() ? "+" : "-") +
                                  (box->isEnabled() ? "" : " (off)");
                }
            }
            for (const QString& text : buttons) {
                if (text == "OK" || text == "Cancel") {
                    auto* box = dialog->findChild<QDialogButtonBox*>();
                    // OK and Cancel are found by their role, because the text of standard buttons
                    // can vary with platform and language.
                    box->button(text == "OK" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                        ->click();
                } else {
                    clickButton(text)(dialog);
                }
            }
        });
        script.run([] { showReportSettingsDialog(nullptr); });
        titles = script.titles();
    }

    QPointer<QWidget> seen;
    QStringList states;
    QStringList titles;
};

TEST_F(ReportSettingsDialogTest, ShowsBothMasksWithTheDetailedPowerBoxDisabled) {
    // Each box stands for one bit, in the order 1, 2, 4, 8. The power mask 5 = 1 + 4 checks the
    // first and third box, and the economics mask 10 = 2 + 8 checks the second and fourth.
    ASSERT_TRUE(ezuSetReportOptions(5, 10));
    answer({"Cancel"});
    EXPECT_EQ(titles, QStringList{"Report Settings"});
    EXPECT_EQ(
        states,
        QStringList({"Power/Summary and tables+", "Power/Detailed interval tables- (off)",
                     "Power/Graphs and curves+", "Power/Entity IDs and descriptions-",
                     "Economics/Summary and tables-", "Economics/Detailed interval tables+",
                     "Economics/Graphs and curves-", "Economics/Entity IDs and descriptions+"}));
}

TEST_F(ReportSettingsDialogTest, PresetsThenOkStoreBothMasksAndCancelKeepsThem) {
    ASSERT_TRUE(ezuSetReportOptions(1, 2));
    // Both flags are set to known values after the options, so any later change comes from the
    // dialog.
    g_unsavedChanges = false;
    g_resultsValid = true;
    // The presets change the boxes and not the stored options. After Cancel the masks 1 and 2 are
    // still there, and nothing counts as unsaved.
    answer({"Summary Preset", "Select All", "Summary Preset", "Cancel"});
    EXPECT_EQ(ezuReportOptions().power, 1u);
    EXPECT_EQ(ezuReportOptions().economics, 2u);
    EXPECT_FALSE(g_unsavedChanges);

    answer({"Select All", "OK"});
    // 15 = 1 + 2 + 4 + 8 is all four boxes, so "Select All" also sets the one that the user cannot
    // click.
    EXPECT_EQ(ezuReportOptions().power, 15u) << "the disabled box is stored too";
    EXPECT_EQ(ezuReportOptions().economics, 15u);
    EXPECT_TRUE(g_unsavedChanges);
    EXPECT_TRUE(g_resultsValid) << "report settings leave the results valid";

    answer({"Summary Preset", "OK"});
    // 13 = 1 + 4 + 8 is everything except the detailed interval tables, whose bit is 2. The preset
    // clears that bit again after "Select All" had set it.
    EXPECT_EQ(ezuReportOptions().power, 13u);
    EXPECT_EQ(ezuReportOptions().economics, 13u);
}

} // namespace
