#include "reports/power_report_batch.h"

#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "reports/report_mode_guards.h"
#include "support/network_builder.h"
#include "support/pdf_tools.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;

const fs::path kReports = fs::path("Results") / "Power" / "Reports";

using State = PowerReportState;

std::vector<State> states(const PowerReportBatch& batch) {
    std::vector<State> result;
    for (const auto& report : batch.reports()) {
        result.push_back(report->state.load());
    }
    return result;
}

class PowerReportBatchTest : public RunFixture {
protected:
    // The default network with External Providers that keep it supplied, for `hours` in steps
    // of 0.5 h.
    static void runSuppliedNetwork(double hours) {
        for (ExternalProviderRecord& external : g_externalProviders) {
            external.enabled = true;
            external.pmax = 200.0;
            external.lineCapacity = 200.0;
            external.tariff = 0.3;
        }
        g_duration = hours;
        const std::string log = ezuRun({});
        ASSERT_TRUE(g_resultsValid) << log;
    }

    std::atomic<bool> stop{false};
};

// Stop ends the long Topology report between pages: no new Topology file, no temporary left
// behind, the earlier file as it was, and the Hubs report written before it stays.
TEST_F(PowerReportBatchTest, StopBetweenPagesLeavesNoFileAndKeepsTheEarlierOne) {
    runSuppliedNetwork(20000.0);
    fs::create_directories(kReports);
    writeTextFile(kReports / "Topology_power.pdf", "the earlier report");
    PowerReportBatch written({0}, stop);
    written.run(true, {}, 2);
    ASSERT_EQ(states(written), std::vector<State>{State::Written});
    // Stopped once its first page is out: a report of thousands of pages cannot have ended by
    // then, whatever else the machine is doing.
    PowerReportBatch batch({6}, stop);
    const PowerReportBatch::Report& topology = *batch.reports()[0];
    std::thread writing([&] { batch.run(true, {}, 2); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (topology.watch.done() == 0 && topology.state != State::Written &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    stop = true;
    writing.join();
    EXPECT_EQ(states(batch), std::vector<State>{State::Stopped});
    EXPECT_GT(topology.watch.total(), topology.watch.done()) << "stopped before its last page";
    EXPECT_EQ(folderEntries(kReports),
              (std::vector<std::string>{"Hubs_power.pdf", "Topology_power.pdf"}));
    EXPECT_EQ(readFileBytes(kReports / "Topology_power.pdf"), "the earlier report");
    EXPECT_EQ(runPdfTool("qpdf --check", kReports / "Hubs_power.pdf").exitCode, 0);
}

// Stand-in writers: one that fails, one that throws, one that posts a message, each in its own
// thread; flags set for the batch and put back afterwards.
TEST_F(PowerReportBatchTest, FailuresStayWithTheirReportAndMessagesAreKept) {
    g_quietMode = false;
    PowerReportBatch batch({0, 1, 2, 3}, stop);
    batch.run(
        false,
        [](unsigned int kind, bool quiet) {
            EXPECT_FALSE(quiet);
            EXPECT_TRUE(g_powerReportBatchMode);
            EXPECT_NE(currentWorkWatch(), nullptr);
            if (kind == 1) {
                throw std::runtime_error("text builder failed");
            }
            if (kind == 3) {
                notifyUser("a message of report 3");
            }
            return kind != 2;
        },
        4);
    EXPECT_EQ(states(batch),
              (std::vector<State>{State::Written, State::Failed, State::Failed, State::Written}));
    EXPECT_EQ(batch.messages(), std::vector<std::string>{"a message of report 3"});
    EXPECT_FALSE(g_powerReportBatchMode);
    EXPECT_FALSE(g_quietMode);
    EXPECT_FALSE(g_messageSink);
}

// One report at a time: the stop that the first asks for while it is written leaves it
// stopped, though its writer answered false for another reason, and the rest never starts.
TEST_F(PowerReportBatchTest, ReportsNotStartedWhenStopComesAreStopped) {
    std::vector<unsigned int> started;
    PowerReportBatch batch({0, 6, 7}, stop);
    batch.run(
        true,
        [&](unsigned int kind, bool) {
            started.push_back(kind);
            stop = true;
            return false;
        },
        1);
    EXPECT_EQ(started, std::vector<unsigned int>{6}) << "Topology, the longest, goes first";
    EXPECT_EQ(states(batch), (std::vector<State>{State::Stopped, State::Stopped, State::Stopped}));
}

} // namespace
