#pragma once

// The state behind one classic results graph window: the series it can plot, what is selected
// and how it is drawn.

#include "engine/recorded_results.h"

#include <memory>
#include <vector>

struct ProviderMetricSumsCache;

// The running sums of the window's plotted series, filled on demand. They live and die with
// the window, and a copy of a window starts without them.
class ProviderMetricSumsSlot {
public:
    ProviderMetricSumsSlot() = default;
    ProviderMetricSumsSlot(const ProviderMetricSumsSlot&) {}
    ProviderMetricSumsSlot& operator=(const ProviderMetricSumsSlot&) {
        sums.reset();
        return *this;
    }

    mutable std::shared_ptr<ProviderMetricSumsCache> sums;
};

struct GraphWindowState {
    std::vector<EntityTrace> series;    // a copy of the series the window can plot
    std::vector<double> intervalStarts; // h, start of each recorded interval
    std::vector<int> selected;          // positions in `series`, one panel group each
    std::vector<double> upperLimits;    // per series position, kW, drawn for line powers
    std::vector<double> lowerLimits;    // per series position, the matching negative limit
    int quantity = 0;                   // index into the graph quantity labels
    int barStyle = 0;                   // 0 lines, otherwise bars
    int scrollOffset = 0;               // vertical scroll position, pixels
    int dashboardCompact = 0; // dashboard quantity: 0 gives B_Storage three panels, else two
    bool hubEconomicsFamily = false;
    bool externalSalesFamily = false;
    bool lineEconomicsFamily = false;
    bool topologyFamily = false;
    bool stabilityFamily = false;
    std::vector<int> channels; // External Provider sales channels to draw; empty means all six
    double timeSpan = 1.0;     // h
    ProviderMetricSumsSlot metricSums;
};
