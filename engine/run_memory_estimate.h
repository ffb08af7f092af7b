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
    std::uint64_t eventLogDocument = 0; // bytes the event-log PDF is built in, after the run
    std::uint64_t derivedResults = 0;   // bytes of the series the results analysis derives
    std::uint64_t derivedSeries = 0;    // how many series that is

    // The peak: the tables and the log stay; the log's document is gone before the analysis.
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
