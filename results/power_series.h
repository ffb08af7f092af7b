#pragma once

// Power series (kW, one value per recorded interval) derived from a run: the balance of each
// HUB, the signed sent power of each line and the power columns of HUBs, lines, External
// Providers and the network. The builders do not ask whether results are available: without
// recorded intervals they leave records with empty values.

#include "engine/recorded_results.h"

#include <cstddef>

// Each fills its catalogue once per run; a later call keeps it as it is.
// g_hubBalanceSeries: one record per HUB.
void buildHubBalanceSeries();
// g_linePowerSeries: one record per line.
void buildLineSentSeries();
// g_resourcePowerSeries: nine per HUB, one per line (the line series' own values), one per
// enabled External Provider, eleven for the network.
void buildPowerColumnSeries();

// The link efficiency of the Consumer the trace names in its HUB; 1.0 when none matches.
double consumerLinkEfficiency(const EntityTrace& trace);
// The Consumer's share (kW) of its HUB's served demand in interval i, in proportion to its power.
double servedConsumerPower(const EntityTrace& trace, std::size_t i);
