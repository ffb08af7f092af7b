#pragma once

// What the power report texts read of the recorded results and the configuration, read so that
// a vector shorter than expected counts its missing entries as 0 and a HUB index outside the
// configured HUBs never indexes a per-HUB table.

#include "engine/configuration.h"
#include "engine/recorded_results.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

inline double valueAt(const std::vector<double>& values, std::size_t i) {
    return i < values.size() ? values[i] : 0.0;
}

// The run's sizes and time grid as every text uses them.
struct ReportTimeBase {
    std::size_t intervals = 0;  // N, recorded interval records
    std::size_t hubs = 0;       // H, configured HUBs
    std::size_t lines = 0;      // L, configured lines
    double duration = 0.0;      // D, h
    double step = 0.0;          // h
    std::vector<double> start;  // t_i, h
    std::vector<double> length; // d_i = max(0, min(step, D - t_i)), h
};

ReportTimeBase reportTimeBase();

// Whether `hub` names one of the `hubs` configured HUBs.
inline bool isReportHub(int hub, std::size_t hubs) {
    return hub >= 0 && static_cast<std::size_t>(hub) < hubs;
}

// The first resource of that kind's list of HUB `hub` whose id is `id` byte for byte; none
// when the HUB index is outside the configuration or no resource matches.
const ResourceRecord* findHubResource(int hub, int kind, std::string_view id);

// The positions in g_entityTraces of the traces of `kind`, in list order.
std::vector<std::size_t> tracesOfKind(int kind);

// The traces of `kind` whose HUB is one of the `hubs` HUBs, grouped by HUB, in list order.
std::vector<std::vector<std::size_t>> tracesOfKindByHub(int kind, std::size_t hubs);

// Adds transform(power) of each of the traces to `sum`, interval by interval, as far as both
// the trace and the run reach.
template <class Transform>
void addTracePower(std::vector<double>& sum, const std::vector<std::size_t>& traces,
                   std::size_t intervals, Transform transform) {
    for (const std::size_t e : traces) {
        const std::vector<double>& power = g_entityTraces[e].power;
        const std::size_t n = std::min({intervals, power.size(), sum.size()});
        for (std::size_t i = 0; i < n; ++i) {
            sum[i] += transform(power[i]);
        }
    }
}

// The first trace of `kind` of each (HUB, name): looked up once per configured resource.
class TraceLookup {
public:
    explicit TraceLookup(int kind);
    // The trace, or null.
    const EntityTrace* find(int hub, std::string_view name) const;

private:
    std::map<std::pair<int, std::string_view>, std::size_t> first_;
};

// One direction of a line: the interval vectors of its flow (sending end) and available
// capacity, its HUBs and its configured capacity and efficiency.
struct LineDirection {
    std::vector<double> IntervalRecord::*flow;
    std::vector<double> IntervalRecord::*capacity;
    int sendingHub;
    int receivingHub;
    double nominalCapacity;
    double efficiency;
};

// A->B, then B->A.
std::array<LineDirection, 2> lineDirections(const LineRecord& line);

// HUB h's run totals; a zero record when g_hubTotals has none for it.
HubRunTotals hubTotalsAt(std::size_t h);

// The sum of every record of g_hubTotals, field by field.
HubRunTotals sumOfHubTotals();
