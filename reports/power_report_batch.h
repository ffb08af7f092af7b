#pragma once

// Several power reports written at once, side by side on threads of their own (the reports are
// independent of each other), each followed page by page and all stoppable between pages. A
// stopped report leaves no file; an earlier file of its name stays as it was.

#include "engine/work_watch.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

enum class PowerReportState { Waiting, Writing, Written, Failed, Stopped };

// Writes one report of a kind (0 to 7) with quiet mode `quiet`; true when written. It runs with
// its report's watch installed for its thread.
using PowerReportWriter = std::function<bool(unsigned int kind, bool quiet)>;

class PowerReportBatch {
public:
    struct Report {
        Report(unsigned int kind, const std::atomic<bool>& stop) : kind(kind), watch(stop) {}

        unsigned int kind;
        WorkWatch watch; // pages written of the report's pages, once they are counted
        std::atomic<PowerReportState> state{PowerReportState::Waiting};
    };

    // The reports of `kinds`, in that order; `stop` asks all of them to stop.
    PowerReportBatch(const std::vector<unsigned int>& kinds, const std::atomic<bool>& stop);

    // Writes every report with `write` (an empty one: the report writer), up to `sideBySide` at
    // once, the longest first, in quiet mode `quiet` and batch mode. A writer that throws has
    // failed; one that ends after the stop request without a file is stopped, and so is every
    // report not yet started by then. Messages posted meanwhile are kept in posting order.
    void run(bool quiet, const PowerReportWriter& write, std::size_t sideBySide);

    const std::vector<std::unique_ptr<Report>>& reports() const { return reports_; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    void runReport(Report& report, bool quiet, const PowerReportWriter& write);

    const std::atomic<bool>& stop_;
    std::vector<std::unique_ptr<Report>> reports_;
    std::mutex messagesMutex_;
    std::vector<std::string> messages_;
};
