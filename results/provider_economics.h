#pragma once

// Provider economics: eight series per Provider derived from the run's settlement tables
// (offered and settlement tariffs, sales revenue, unsold-offer compensation, receipts and the
// foregone offer value).

#include "results/series_values.h"

#include <memory>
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

// Derives g_providerEconomicsSeries (once per run) when results are available. With `deriveOnly`
// set, as the series catalogue calls it, that is all it does; the classic graph windows that the
// clear flag opens are not part of this build, so it currently does the same.
void showProviderEconomicsGraphs(bool deriveOnly);
