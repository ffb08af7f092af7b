#pragma once

// Provider economics: eight series per Provider derived from the run's settlement tables
// (offered and settlement tariffs, sales revenue, unsold-offer compensation, receipts and the
// foregone offer value).

#include "results/graph_window_state.h"
#include "results/series_values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The series of one Provider entry; the HUB and topology economics show four of them again.
struct ProviderSeries {
    SeriesValues offeredTariff;
    SeriesValues settlementTariff;
    SeriesValues salesRevenue;
    SeriesValues compensation;
    SeriesValues receipts;
    SeriesValues foregoneValue;
    SeriesValues benchmark;
    SeriesValues cumulativeReceipts;
};

// Per entity-list entry (empty for entries that are no Provider), made once per run.
std::shared_ptr<const std::vector<ProviderSeries>> keptProviderSeries();

// Opens the classic selection window over g_providerEconomicsSeries; the desktop program
// installs it, so that this layer needs no window system.
using ProviderEconomicsWindowOpener = std::function<void()>;

// An empty opener removes the current one.
void installProviderEconomicsWindowOpener(ProviderEconomicsWindowOpener opener);

// Derives g_providerEconomicsSeries (once per run) when results are available. With `deriveOnly`
// set, as the series catalogue calls it, that is all it does; otherwise it then opens the
// selection window through the installed opener, or says that no Provider series exist.
void showProviderEconomicsGraphs(bool deriveOnly);

// The state of a Provider economics graph window over the series at `positions` of
// g_providerEconomicsSeries (ascending), each of which must still carry the label in
// `expectedLabels` at the same index: a copy of those series only, so `selected` is 0 ... k - 1,
// with the run's interval starts, its duration as the time span and the HUB economics family.
// None when no completed run is available or a series has gone or changed.
std::unique_ptr<GraphWindowState>
providerEconomicsWindowState(const std::vector<int>& positions,
                             const std::vector<std::string>& expectedLabels);
