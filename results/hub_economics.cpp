/*
 * Fills g_hubEconomicsSeries in two stages: the series of the valuation, Consumer, battery and
 * Sinker builders are shown again under group names, then Provider receipts, external procurement,
 * transmission charges and network totals are added. New columns are handed to the result store as
 * functions that fill a span, and these functions hold shared pointers to the kept inputs they
 * read. The public function checks for a completed run first and then lets keptBuild run the
 * derivation, so a repeated request does not derive again.
 */
#include "results/hub_economics.h"

#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/acquisition_valuation.h"
#include "results/battery_economics.h"
#include "results/consumer_economics.h"
#include "results/economics_inputs.h"
#include "results/kept_build.h"
#include "results/provider_economics.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

// Hub indices count from 0 and labels from 1, so index 0 shows as HUB1.
std::string hubNumber(int hub) {
    return std::to_string(hub + 1); // a network-wide series (-1) shows as HUB0
}

// Shows a catalogue again, each series under "<group> | HUB<n> | " + its own label; the values
// are the catalogue's own.
void copyCatalogue(const std::vector<SeriesRecord>& catalogue, const std::string& group) {
    for (const SeriesRecord& series : catalogue) {
        // The whole record is copied and only its name replaced, so the source catalogue keeps the
        // plain labels that other code may search for.
        SeriesRecord copy = series;
        // With group "SINKERS", a series of hub 1 labelled "X" becomes "SINKERS | HUB2 | X".
        copy.name = group + " | HUB" + hubNumber(series.hub) + kSeriesLabelSeparator + series.name;
        g_hubEconomicsSeries.push_back(std::move(copy));
    }
}

// The Provider's receipts are those its own economics show.
void addProviderReceipts(const EntityTrace& trace, const ProviderSeries& series) {
    // The label carries both HUB and entry name, which tells apart Providers sharing a HUB as well
    // as equal names in different HUBs.
    const std::string prefix =
        "PROVIDERS | HUB" + hubNumber(trace.hub) + " / " + trace.name + kSeriesLabelSeparator;
    registerHubEconomicsSeries(prefix + "Sales revenue [EUR/interval]", series.salesRevenue);
    registerHubEconomicsSeries(prefix + "Unsold-offer compensation [EUR/interval]",
                               series.compensation);
    registerHubEconomicsSeries(prefix + "Total receipts [EUR/interval]", series.receipts);
    registerHubEconomicsSeries(prefix + "Cumulative receipts [EUR]", series.cumulativeReceipts);
}

// max(p_j, 0) d_j tau; 0 where the entry has no value j.
void externalExpenditure(const EntityTrace& trace, const Row& lengths, std::span<double> out) {
    // Only positions that both the span and the recorded power have are written. Later positions
    // keep what the span already held, so a caller that reuses a buffer must clear it first.
    const std::size_t count = std::min(out.size(), trace.power.size());
    for (std::size_t j = 0; j < count; ++j) {
        // A power of 4 over a length of 0.25 at a tariff of 0.2 gives 4 * 0.25 * 0.2 = 0.2; a
        // power of -4 gives 0.
        out[j] = std::max(trace.power[j], 0.0) * lengths[j] * trace.tariff;
    }
}

void addExternalProcurement(const EntityTrace& trace,
                            const std::shared_ptr<const ConsumerServedEnergy>& reads) {
    ResultStore& store = resultStore();
    // The function below keeps this plain pointer, so the trace must stay in place for as long as
    // the series can still be computed. The caller passes an element of g_entityTraces, not a
    // temporary.
    const EntityTrace* entry = &trace;
    SeriesValues expenditure =
        store.compute(reads->lengths.size(), [entry, reads](std::span<double> out) {
            externalExpenditure(*entry, reads->lengths, out);
        });
    const std::string prefix = "EXTERNAL PROVIDERS | HUB" + hubNumber(trace.hub) + " / " +
                               trace.name + kSeriesLabelSeparator;
    registerHubEconomicsSeries(prefix + "Procurement expenditure [EUR/interval]", expenditure);
    registerHubEconomicsSeries(prefix + "Cumulative procurement expenditure [EUR]",
                               store.runningSum(expenditure));
}

// X_j: the expenditure of every External Provider entry, summed in list order.
SeriesValues networkProcurement(const std::shared_ptr<const ConsumerServedEnergy>& reads) {
    // Only the interval lengths are captured; the trace list is global and is read when the
    // function runs.
    return resultStore().compute(reads->lengths.size(), [reads](std::span<double> out) {
        Row expenditure(out.size());
        for (const EntityTrace& trace : g_entityTraces) {
            if (trace.kind != EntityKinds::ExternalProvider) {
                continue;
            }
            // Without this reset a short trace would add the previous entry's tail again. With a
            // first entry of 5, 5, 5 and a second that has only one value, 2, the sum is 7, 5, 5;
            // a stale row would make it 7, 10, 10.
            std::fill(expenditure.begin(), expenditure.end(), 0.0);
            externalExpenditure(trace, reads->lengths, expenditure);
            for (std::size_t j = 0; j < out.size(); ++j) {
                // Adding in place needs a span that starts at zero.
                out[j] += expenditure[j];
            }
        }
    });
}

// R_j: the receipts of every Provider entry, summed in list order.
SeriesValues networkReceipts(const std::shared_ptr<const std::vector<ProviderSeries>>& providers,
                             std::size_t n) {
    return resultStore().compute(n, [providers](std::span<double> out) {
        Row receipts(out.size());
        // The Provider list runs parallel to g_entityTraces, so e must stay the position in the
        // full trace list. Counting Providers alone would pick another entry's receipts.
        for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
            if (g_entityTraces[e].kind != EntityKinds::Provider) {
                continue;
            }
            (*providers)[e].receipts.copyTo(receipts);
            for (std::size_t j = 0; j < out.size(); ++j) {
                out[j] += receipts[j];
            }
        }
    });
}

// The three columns of every ledger entry, computed from the entry when shown.
void addTransmissionSeries(const std::shared_ptr<const TransmissionCharges>& charges,
                           const std::shared_ptr<const ConsumerServedEnergy>& reads) {
    ResultStore& store = resultStore();
    const std::size_t n = reads->lengths.size();
    for (std::size_t i = 0; i < charges->entries.size(); ++i) {
        const TransmissionEntry* entry = &charges->entries[i];
        // The ledger is captured although the body does not name it: entry points into it, and the
        // capture keeps it alive as long as the function.
        const auto energy = [charges, reads, entry](std::span<double> out) {
            entryEnergy(*entry, *reads, out);
        };
        // Holds its own copy of the energy function, and through it the shared inputs. It fills
        // the span with sent energy first and then turns each value into its charge in place, so
        // no second buffer is needed.
        const auto charge = [energy, entry](std::span<double> out) {
            energy(out);
            for (double& value : out) {
                value = chargeOf(*entry, value);
            }
        };
        const SeriesValues charged = store.compute(n, charge);
        const std::string prefix = "TRANSMISSION | " + entry->name + kSeriesLabelSeparator;
        registerHubEconomicsSeries(prefix + "Charge [EUR/interval]", charged);
        registerHubEconomicsSeries(prefix + "Cumulative charge [EUR]", store.runningSum(charged));
        registerHubEconomicsSeries(prefix + "Sent energy [kWh/interval]", store.compute(n, energy));
    }
}

void addNetworkTotals(SeriesValues receipts, SeriesValues procurement,
                      const std::shared_ptr<const TransmissionCharges>& charges) {
    ResultStore& store = resultStore();
    const SeriesValues total = store.row(charges->totalCharge);
    const SeriesValues allocated = store.row(charges->allocated);
    const SeriesValues unallocated = store.row(charges->unallocated);
    // Checks the split of the charges: 10 charged with 7 allocated and 3 unallocated leaves 0,
    // while 7 and 2 would leave 1. Rounding alone can leave tiny values that are not 0.
    SeriesValues residual = store.compute(total.size(), [charges](std::span<double> out) {
        for (std::size_t j = 0; j < out.size(); ++j) {
            out[j] = charges->totalCharge[j] - charges->allocated[j] - charges->unallocated[j];
        }
    });
    registerHubEconomicsSeries("NETWORK | Provider receipts [EUR/interval]", std::move(receipts));
    registerHubEconomicsSeries("NETWORK | External procurement [EUR/interval]",
                               std::move(procurement));
    registerHubEconomicsSeries("NETWORK | Transmission charges [EUR/interval]", total);
    registerHubEconomicsSeries("NETWORK | Cumulative transmission charges [EUR]",
                               store.runningSum(total));
    registerHubEconomicsSeries(
        "NETWORK | Transmission charges allocated to Consumers [EUR/interval]", allocated);
    registerHubEconomicsSeries("NETWORK | Cumulative Consumer transmission allocation [EUR]",
                               store.runningSum(allocated));
    registerHubEconomicsSeries("NETWORK | Unallocated transmission charges [EUR/interval]",
                               unallocated);
    registerHubEconomicsSeries("NETWORK | Cumulative unallocated charges [EUR]",
                               store.runningSum(unallocated));
    registerHubEconomicsSeries(
        "NETWORK AUDIT | Transmission reconciliation residual [EUR/interval]", std::move(residual));
}

bool deriveHubEconomics() {
    // The register calls below only append, so clearing first keeps an earlier run's series out.
    g_hubEconomicsSeries.clear();
    // Here and for the three builders that follow, a catalogue is copied only when its builder
    // reports success. A failure leaves that group out and the derivation goes on.
    if (computeAcquisitionValuation()) {
        copyCatalogue(g_acquisitionValuationSeries, "HUB ECONOMICS");
    }
    if (buildConsumerEconomicsSeries()) {
        copyCatalogue(g_consumerEconomicsSeries, "CONSUMERS");
    }
    if (buildBatteryEconomicsSeries()) {
        copyCatalogue(g_batteryEconomicsSeries, "BATTERIES");
    }
    if (buildSinkerEconomicsSeries()) {
        copyCatalogue(g_sinkerEconomicsSeries, "SINKERS");
    }
    // These inputs come as shared pointers, which the functions registered below keep beyond the
    // end of this call.
    const std::shared_ptr<const ConsumerServedEnergy> reads = keptConsumerServedEnergy();
    const std::shared_ptr<const std::vector<ProviderSeries>> providers = keptProviderSeries();
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind == EntityKinds::Provider) {
            addProviderReceipts(trace, (*providers)[e]);
        } else if (trace.kind == EntityKinds::ExternalProvider) {
            addExternalProcurement(trace, reads);
        }
    }
    const std::shared_ptr<const TransmissionCharges> charges = keptTransmissionCharges();
    addTransmissionSeries(charges, reads);
    addNetworkTotals(networkReceipts(providers, reads->lengths.size()), networkProcurement(reads),
                     charges);
    return !g_hubEconomicsSeries.empty();
}

} // namespace

bool buildHubEconomicsSeries() {
    // This check stands outside keptBuild on purpose of order: a refusal returned here is not
    // stored, so the same call can still build once a run is complete.
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before Topology Economics graphs.");
        return false;
    }
    // The key identifies the outcome in the store; another builder using the same text would be
    // given this result instead of its own.
    return keptBuild("hub economics", deriveHubEconomics);
}
