#include "reports/power_report_batch.h"

#include "engine/freed_memory.h"
#include "engine/message_routing.h"
#include "engine/parallel_parts.h"
#include "reports/power_report_kind.h"
#include "reports/power_report_writer.h"
#include "reports/report_mode_guards.h"

#include <algorithm>
#include <numeric>

namespace {

// Topology is by far the longest report at any size: it goes first, so that the others are
// written beside it.
std::vector<std::size_t>
longestFirst(const std::vector<std::unique_ptr<PowerReportBatch::Report>>& reports) {
    std::vector<std::size_t> order(reports.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_partition(order.begin(), order.end(), [&reports](std::size_t i) {
        return reports[i]->kind == static_cast<unsigned int>(PowerReportKind::Topology);
    });
    return order;
}

bool writeReport(unsigned int kind, bool) {
    return kind < kPowerReportKindCount && writePowerReportPdf(static_cast<PowerReportKind>(kind));
}

// The message sink for the length of a batch; the sink before it afterwards.
class BatchMessages {
public:
    BatchMessages(std::mutex& mutex, std::vector<std::string>& messages)
        : previous_(std::move(g_messageSink)) {
        g_messageSink = [&mutex, &messages](const std::string& text) {
            const std::lock_guard lock(mutex);
            messages.push_back(text);
        };
    }
    ~BatchMessages() { g_messageSink = std::move(previous_); }
    BatchMessages(const BatchMessages&) = delete;
    BatchMessages& operator=(const BatchMessages&) = delete;

private:
    MessageSink previous_;
};

} // namespace

PowerReportBatch::PowerReportBatch(const std::vector<unsigned int>& kinds,
                                   const std::atomic<bool>& stop)
    : stop_(stop) {
    for (unsigned int kind : kinds) {
        reports_.push_back(std::make_unique<Report>(kind, stop));
    }
}

void PowerReportBatch::run(bool quiet, const PowerReportWriter& write, std::size_t sideBySide) {
    {
        // The flags and the sink are set before the first writer starts and put back after the
        // last has ended: the writers only read them.
        const restoreReportModeFlags restore;
        g_quietMode = quiet;
        g_powerReportBatchMode = true;
        const BatchMessages collecting(messagesMutex_, messages_);
        const std::vector<std::size_t> order = longestFirst(reports_);
        runPartsSideBySide(order.size(), sideBySide, [&](std::size_t k) {
            runReport(*reports_[order[k]], quiet, write ? write : writeReport);
        });
    }
    returnFreedMemory();
}

void PowerReportBatch::runReport(Report& report, bool quiet, const PowerReportWriter& write) {
    if (stop_) {
        report.state = PowerReportState::Stopped;
        return;
    }
    report.state = PowerReportState::Writing;
    const WatchedWork watched(report.watch);
    bool written = false;
    try {
        written = write(report.kind, quiet);
    } catch (...) {
        // A report that throws has failed (or stopped, below); the others go on.
        written = false;
    }
    if (written) {
        report.state = PowerReportState::Written;
    } else {
        report.state = stop_ ? PowerReportState::Stopped : PowerReportState::Failed;
    }
}
