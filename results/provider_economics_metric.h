#pragma once

// The value of one metric channel of one series at one interval, as the classic results graph
// window plots it: power, financial rate, cumulative energy and amount, state of charge, and
// with the settlement flag the sales channels (revenue, price, energy and their running sums).

#include "engine/recorded_results.h"
#include "results/graph_window_state.h"

#include <cstddef>

// Channels 0 to 11. The window's externalSalesFamily flag is read as the settlement flag and
// its lineEconomicsFamily flag as the fixed-tariff flag. Past the end of a series a channel
// gives 0; running sums stop at the last value.
double providerEconomicsMetric(const GraphWindowState& window, const EntityTrace& series,
                               std::size_t k, int channel);

// Forgets the running sums the window keeps; a caller that changes a plotted series or the
// window's times in place calls it before asking again.
void forgetProviderEconomicsMetricSums(const GraphWindowState& window);
