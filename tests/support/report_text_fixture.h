#pragma once

// Recorded results written by hand for the power report texts: a few HUBs, interval records of
// the right shape filled with zeros, traces added one by one.

#include "engine/configuration.h"
#include "engine/recorded_results.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

class ReportTextFixture : public EngineFixture {
protected:
    // Plain entity labels, as the report writer sets them around a builder.
    void SetUp() override;

    // `hubs` empty HUBs, no lines, the time base, and one zero record per start time, with
    // per-HUB and per-line vectors of the configured sizes; results valid.
    void recordRun(int hubs, double duration, double step, const std::vector<double>& starts);
    // As above with starts 0, step, 2 step, … covering the duration.
    void recordRun(int hubs, double duration, double step);

    // Appends a line to the configuration and a zero entry to every record's line vectors.
    void addRecordedLine(int a, int b, double capacity, double efficiency);

    EntityTrace& addTrace(const std::string& name, int hub, int kind,
                          const std::vector<double>& power);

    // Sets one per-HUB or per-line field of every record, interval by interval.
    void setSeries(std::vector<double> IntervalRecord::*field, std::size_t index,
                   const std::vector<double>& values);
};

// The lines of a report text; each must end in CR LF (checked).
std::vector<std::string> reportLines(const std::string& text);

// Whether one of the lines is exactly `line`.
bool hasLine(const std::vector<std::string>& lines, const std::string& line);

// The line after the first line equal to `marker` (empty when there is none).
std::string lineAfter(const std::vector<std::string>& lines, const std::string& marker,
                      std::size_t offset = 1);

// As many lines as `expected` holds, from the first line equal to its first one on (fewer when
// the text ends before).
std::vector<std::string> linesFrom(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected);

// The text padded with blanks to `width` characters, after or before it.
std::string leftAligned(const std::string& text, std::size_t width);
std::string rightAligned(const std::string& text, std::size_t width);

// A line of the Provider or Consumer table: the name in `nameWidth` characters, the HUB in 7,
// the first value right-aligned in 12 and the others in 11 each. With the titles as values it
// is the header line.
std::string energyShareLine(const std::string& name, const std::string& hub,
                            const std::vector<std::string>& values, std::size_t nameWidth);
