#include "results/hub_economics.h"

#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/acquisition_valuation.h"
#include "results/battery_economics.h"
#include "results/consumer_economics.h"
#include "results/economics_inputs.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

std::string hubNumber(int hub) {
    return std::to_string(hub + 1); // a network-wide series (-1) shows as HUB0
}

// Copies a catalogue in, each series under "<group> | HUB<n> | " + its own label.
void copyCatalogue(const std::vector<EntityTrace>& catalogue, const std::string& group) {
    for (const EntityTrace& series : catalogue) {
        EntityTrace copy = series;
        copy.name = group + " | HUB" + hubNumber(series.hub) + kSeriesLabelSeparator + series.name;
        g_hubEconomicsSeries.push_back(std::move(copy));
    }
}

void addProviderReceipts(const EntityTrace& trace, std::size_t e, const Row& lengths,
                         Row& networkReceipts) {
    const std::size_t n = lengths.size();
    const Row& sold = entityRow(g_providerSoldPower, e);
    const Row& price = entityRow(g_providerSettlementPrice, e);
    const Row& compensation = entityRow(g_providerUnsoldCompensation, e);
    Row revenue(n), paid(n), receipts(n);
    for (std::size_t j = 0; j < n; ++j) {
        revenue[j] = valueOrZero(sold, j) * lengths[j] * valueOrZero(price, j);
        paid[j] = valueOrZero(compensation, j);
        receipts[j] = paid[j] + revenue[j];
        networkReceipts[j] += receipts[j];
    }
    const std::string prefix =
        "PROVIDERS | HUB" + hubNumber(trace.hub) + " / " + trace.name + kSeriesLabelSeparator;
    Row cumulative = runningSum(receipts);
    registerHubEconomicsSeries(prefix + "Sales revenue [EUR/interval]", std::move(revenue));
    registerHubEconomicsSeries(prefix + "Unsold-offer compensation [EUR/interval]",
                               std::move(paid));
    registerHubEconomicsSeries(prefix + "Total receipts [EUR/interval]", std::move(receipts));
    registerHubEconomicsSeries(prefix + "Cumulative receipts [EUR]", std::move(cumulative));
}

void addExternalProcurement(const EntityTrace& trace, const Row& lengths, Row& networkProcurement) {
    const std::size_t n = lengths.size();
    Row expenditure(n, 0.0);
    const std::size_t count = std::min(n, trace.power.size());
    for (std::size_t j = 0; j < count; ++j) {
        expenditure[j] = std::max(trace.power[j], 0.0) * lengths[j] * trace.tariff;
    }
    for (std::size_t j = 0; j < n; ++j) {
        networkProcurement[j] += expenditure[j];
    }
    const std::string prefix = "EXTERNAL PROVIDERS | HUB" + hubNumber(trace.hub) + " / " +
                               trace.name + kSeriesLabelSeparator;
    Row cumulative = runningSum(expenditure);
    registerHubEconomicsSeries(prefix + "Procurement expenditure [EUR/interval]",
                               std::move(expenditure));
    registerHubEconomicsSeries(prefix + "Cumulative procurement expenditure [EUR]",
                               std::move(cumulative));
}

// The ledger is a temporary of this build, so its columns move into the series.
void addTransmissionSeries(TransmissionChargeLedger& ledger) {
    for (std::size_t i = 0; i < ledger.name.size(); ++i) {
        const std::string prefix = "TRANSMISSION | " + ledger.name[i] + kSeriesLabelSeparator;
        registerHubEconomicsSeries(prefix + "Charge [EUR/interval]", std::move(ledger.charge[i]));
        registerHubEconomicsSeries(prefix + "Cumulative charge [EUR]",
                                   std::move(ledger.cumulativeCharge[i]));
        registerHubEconomicsSeries(prefix + "Sent energy [kWh/interval]",
                                   std::move(ledger.energy[i]));
    }
}

void addNetworkTotals(Row receipts, Row procurement, TransmissionChargeLedger& ledger) {
    const std::size_t n = ledger.totalCharge.size();
    Row residual(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        residual[j] = ledger.totalCharge[j] - ledger.allocated[j] - ledger.unallocated[j];
    }
    Row cumulativeCharge = runningSum(ledger.totalCharge);
    Row cumulativeAllocated = runningSum(ledger.allocated);
    Row cumulativeUnallocated = runningSum(ledger.unallocated);
    registerHubEconomicsSeries("NETWORK | Provider receipts [EUR/interval]", std::move(receipts));
    registerHubEconomicsSeries("NETWORK | External procurement [EUR/interval]",
                               std::move(procurement));
    registerHubEconomicsSeries("NETWORK | Transmission charges [EUR/interval]",
                               std::move(ledger.totalCharge));
    registerHubEconomicsSeries("NETWORK | Cumulative transmission charges [EUR]",
                               std::move(cumulativeCharge));
    registerHubEconomicsSeries(
        "NETWORK | Transmission charges allocated to Consumers [EUR/interval]",
        std::move(ledger.allocated));
    registerHubEconomicsSeries("NETWORK | Cumulative Consumer transmission allocation [EUR]",
                               std::move(cumulativeAllocated));
    registerHubEconomicsSeries("NETWORK | Unallocated transmission charges [EUR/interval]",
                               std::move(ledger.unallocated));
    registerHubEconomicsSeries("NETWORK | Cumulative unallocated charges [EUR]",
                               std::move(cumulativeUnallocated));
    registerHubEconomicsSeries(
        "NETWORK AUDIT | Transmission reconciliation residual [EUR/interval]", std::move(residual));
}

} // namespace

bool buildHubEconomicsSeries() {
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before Topology Economics graphs.");
        return false;
    }
    g_hubEconomicsSeries.clear();
    // The Consumer, Sinker and transmission figures share one read of the served energy and
    // one computation of each split.
    const ConsumerServedEnergy consumers = readConsumerServedEnergy();
    const SinkerCompensationAllocation sinkers = allocateSinkerCompensation(consumers);
    TransmissionChargeLedger ledger = allocateTransmissionCharges(consumers);
    if (computeAcquisitionValuation()) {
        copyCatalogue(g_acquisitionValuationSeries, "HUB ECONOMICS");
    }
    if (buildConsumerEconomicsSeries(consumers, sinkers, ledger)) {
        copyCatalogue(g_consumerEconomicsSeries, "CONSUMERS");
    }
    if (buildBatteryEconomicsSeries()) {
        copyCatalogue(g_batteryEconomicsSeries, "BATTERIES");
    }
    if (buildSinkerEconomicsSeries(sinkers, consumers.lengths)) {
        copyCatalogue(g_sinkerEconomicsSeries, "SINKERS");
    }

    const Row& lengths = consumers.lengths;
    Row receipts(lengths.size(), 0.0);
    Row procurement(lengths.size(), 0.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind == EntityKinds::Provider) {
            addProviderReceipts(trace, e, lengths, receipts);
        } else if (trace.kind == EntityKinds::ExternalProvider) {
            addExternalProcurement(trace, lengths, procurement);
        }
    }
    addTransmissionSeries(ledger);
    addNetworkTotals(std::move(receipts), std::move(procurement), ledger);
    return !g_hubEconomicsSeries.empty();
}
