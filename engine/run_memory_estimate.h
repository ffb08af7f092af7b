#pragma once

// What a run and the analysis of its results need in memory, estimated from the configuration
// before anything is allocated, so that a run too large for the machine is refused instead of
// ending the program.

#include "engine/configuration.h"

#include <cstdint>
#include <string>

struct RunMemoryEstimate {
    std::uint64_t recordedTables = 0;   // bytes of the tables the run records
    std::uint64_t recordedSeries = 0;   // how many of its lists hold one value per interval
    std::uint64_t eventLog = 0;         // bytes of the event log's lines
    std::uint64_t eventLogDocument = 0; // bytes the event-log PDF needs while it is written
    std::uint64_t runWorkingSet = 0;    // bytes the run allocates beside its tables
    // Bytes the results analysis holds at most: every derived series while that is small,
    // otherwise the budget of computed values, the series kept for the run and what the open
    // views and reports hold.
    std::uint64_t derivedResults = 0;
    std::uint64_t derivedSeries = 0; // how many series the analysis derives

    // The peak: the tables and the log stay; the run's working set and the log's document are
    // gone before the analysis.
    std::uint64_t total() const;
};

// The estimate for a run of `intervals` intervals over `config`.
RunMemoryEstimate estimateRunMemory(const ConfigurationAggregate& config, int intervals);

// How many bytes of computed result values the run's result store keeps at hand beyond those
// that a view or report holds; values read longer ago are given back and computed again.
inline constexpr std::uint64_t kComputedValueBudget = std::uint64_t{1} << 30;

// What the program needs beside the run: its windows, the configuration and its copies.
inline constexpr std::uint64_t kProgramMemoryReserve = std::uint64_t{256} << 20;

// The refusal of a run that needs `needed` bytes where `available` are: how much, and what to
// reduce.
std::string runMemoryRefusalText(std::uint64_t needed, std::uint64_t available, int intervals,
                                 std::size_t resources);

// Whether a run of `intervals` intervals over `config` fits in `available` bytes beside the
// program's reserve; the refusal text in `message` when it does not.
bool runFitsInMemory(const ConfigurationAggregate& config, int intervals, std::uint64_t available,
                     std::string& message);
