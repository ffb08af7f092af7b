/*
 * Builds recorded results by hand and takes report texts apart, so that tests can compare single
 * lines. recordRun comes first: it installs empty HUBs and fills the global results with zero
 * records. addRecordedLine and setSeries then change the intervals that exist when they run, while
 * addTrace appends entity traces. The free functions work on plain strings: they split a text,
 * pick lines from it and compose the expected ones.
 */
#include "support/report_text_fixture.h"

#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "reports/entity_name_annotation.h"
#include "support/network_builder.h"

#include <algorithm>
#include <cmath>

void ReportTextFixture::SetUp() {
    // The base set-up runs first, so nothing it sets can undo the label switch.
    EngineFixture::SetUp();
    g_plainEntityLabels = true;
}

void ReportTextFixture::recordRun(int hubs, double duration, double step,
                                  const std::vector<double>& starts) {
    installEmptyHubs(hubs);
    g_duration = duration;
    g_timeStep = step;
    clearRecordedResults();
    const auto h = static_cast<std::size_t>(hubs);
    for (const double start : starts) {
        IntervalRecord record;
        record.start = start;
        record.providerPower.assign(h, 0.0);
        record.demand.assign(h, 0.0);
        record.unserved.assign(h, 0.0);
        record.storedEnergy.assign(h, 0.0);
        record.residualSurplus.assign(h, 0.0);
        g_intervals.push_back(record);
    }
    g_hubTotals.assign(h, HubRunTotals{});
    g_resultsValid = true;
}

void ReportTextFixture::recordRun(int hubs, double duration, double step) {
    std::vector<double> starts;
    // Each start is k * step, not a running sum, so rounding errors do not add up. The margin
    // keeps a product just below the duration from opening one interval too many. Duration 1 and
    // step 0.25 give 0, 0.25, 0.5 and 0.75. The step must be positive, or the loop does not end.
    for (int k = 0; k * step < duration - 1e-12; ++k) {
        starts.push_back(k * step);
    }
    recordRun(hubs, duration, step, starts);
}

void ReportTextFixture::addRecordedLine(int a, int b, double capacity, double efficiency) {
    addLine(a, b, capacity, efficiency, 1.0);
    for (IntervalRecord& record : g_intervals) {
        for (auto* field :
             {&record.net, &record.sentAB, &record.sentBA, &record.limitAB, &record.limitBA}) {
            field->push_back(0.0);
        }
    }
}

EntityTrace& ReportTextFixture::addTrace(const std::string& name, int hub, int kind,
                                         const std::vector<double>& power) {
    EntityTrace trace;
    trace.name = name;
    trace.hub = hub;
    trace.kind = kind;
    trace.power = power;
    g_entityTraces.push_back(trace);
    // The six tables gain a row per trace whatever its kind, which keeps their rows in step with
    // g_entityTraces. Rows not filled here stay empty.
    for (EntitySeriesTable* table :
         {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
          &g_providerUnsoldCompensation, &g_providerUnsoldValue, &g_consumerSettlementPrice}) {
        table->emplace_back();
    }
    if (kind == EntityKinds::Provider) {
        g_providerOfferedPower.back() = power;
    }
    return g_entityTraces.back();
}

void ReportTextFixture::setSeries(std::vector<double> IntervalRecord::*field, std::size_t index,
                                  const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size() && i < g_intervals.size(); ++i) {
        // Values beyond the last interval are ignored, and intervals beyond the last value stay as
        // they were. A vector too short for the index grows with zeros.
        std::vector<double>& vector = g_intervals[i].*field;
        if (vector.size() <= index) {
            vector.resize(index + 1, 0.0);
        }
        vector[index] = values[i];
    }
}

std::vector<std::string> reportLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // A failed EXPECT does not leave the function, so the unterminated rest is still returned
        // as the last line.
        EXPECT_NE(end, std::string::npos) << "a line without CR LF: " << text.substr(start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        EXPECT_EQ(lines.back().find('\n'), std::string::npos) << lines.back();
        start = end + 2;
    }
    return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string lineAfter(const std::vector<std::string>& lines, const std::string& marker,
                      std::size_t offset) {
    const auto found = std::find(lines.begin(), lines.end(), marker);
    // With five lines and the marker at index 3, the distance to the end is 2: offset 1 gives
    // index 4, offset 2 an empty string.
    if (found == lines.end() || static_cast<std::size_t>(lines.end() - found) <= offset) {
        return {};
    }
    return *(found + static_cast<std::ptrdiff_t>(offset));
}

std::vector<std::string> linesFrom(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected) {
    // `expected` must not be empty, since its first line is the marker. Without a match the count
    // is 0.
    const auto from = std::find(lines.begin(), lines.end(), expected.front());
    const auto count =
        std::min<std::ptrdiff_t>(lines.end() - from, static_cast<std::ptrdiff_t>(expected.size()));
    return {from, from + count};
}

std::string leftAligned(const std::string& text, std::size_t width) {
    // The comparison guards the unsigned subtraction against wrapping; a text wider than the
    // column is kept whole.
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string energyShareLine(const std::string& name, const std::string& hub,
                            const std::vector<std::string>& values, std::size_t nameWidth) {
    std::string line = leftAligned(name, nameWidth) + leftAligned(hub, 7);
    for (std::size_t i = 0; i < values.size(); ++i) {
        line += rightAligned(values[i], i == 0 ? 12 : 11);
    }
    return line;
}
