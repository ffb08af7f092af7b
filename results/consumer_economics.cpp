/*
 * Turns the served energies, Sinker compensation and transmission charges of a completed run into
 * registered economics series for each Consumer. buildConsumerEconomicsSeries hands
 * deriveConsumerEconomics to keptBuild; that pass gathers what the Consumers share in one
 * ConsumerBasis and then registers the Consumers one after another. Most series are small
 * functions applied to the ConsumerInterval that a ConsumerReader puts together, so the cost
 * formulas stand in one place. The basis is complete before the first reader is made and is const
 * from then on.
 */
#include "results/consumer_economics.h"

#include "engine/message_routing.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/kept_build.h"
#include "results/power_series.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

// Sets only how the intervals are split up: no sum here runs across intervals, so another value
// gives the same results.
constexpr std::size_t kIntervalsPerPart = 4096;

// PC_j: the unsold-offer compensation of all Providers in each interval, added up in entry
// order; stretches of intervals side by side.
Row providerCompensation(std::size_t n) {
    std::vector<const Row*> compensations;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (g_entityTraces[e].kind == EntityKinds::Provider) {
            compensations.push_back(&entityRow(g_providerUnsoldCompensation, e));
        }
    }
    Row total(n, 0.0);
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (const Row* compensation : compensations) {
            // A row may be shorter than n. One of 5000 values adds 4096 to 4999 in the part 4096
            // to 8192 and nothing in later parts.
            const std::size_t count = std::min(end, compensation->size());
            for (std::size_t j = begin; j < count; ++j) {
                total[j] += (*compensation)[j];
            }
        }
    });
    return total;
}

// What every Consumer's series are computed from: the served energies, their sum per
// interval, the Providers' compensation and the Sinker and transmission shares.
struct ConsumerBasis {
    // The shared pointers keep these tables alive for as long as a reader holds the basis.
    std::shared_ptr<const ConsumerServedEnergy> reads;
    std::shared_ptr<const SinkerCompensationAllocation> sinkers;
    std::shared_ptr<const TransmissionCharges> charges;
    Row servedSum;    // sum of S_kj over k
    Row compensation; // PC_j
};

// Example: 4 kWh served at 0.25 with shares of 0.10, 0.06 and 0.04 EUR give a procurement of 1.00,
// a total of 1.20 and a billed price of 0.30 EUR/kWh. Against a reference tariff of 0.35 the net
// advantage is 1.40 - 1.20 = 0.20 EUR.
struct ConsumerInterval {
    double served = 0.0;    // S_kj
    double requested = 0.0; // R_kj
    double price = 0.0;     // a_kj
    double q = 0.0;         // reference tariff
    double providerShare = 0.0;
    double sinkerShare = 0.0;
    double transmissionShare = 0.0;

    double procurement() const { return price * served; }
    double total() const { return procurement() + providerShare + sinkerShare + transmissionShare; }
    // Next to nothing served yields 0 instead of a division by zero.
    double billedPrice() const { return served > 1e-12 ? total() / served : 0.0; }
};

// Consumer k's figures in interval j.
class ConsumerReader {
public:
    ConsumerReader(std::shared_ptr<const ConsumerBasis> basis, std::size_t k)
        : basis_(std::move(basis)), k_(k),
          trace_(&g_entityTraces[basis_->reads->consumerEntries[k]]),
          prices_(&entityRow(g_consumerSettlementPrice, basis_->reads->consumerEntries[k])),
          efficiency_(consumerLinkEfficiency(*trace_)) {}

    // j must lie below intervals(): the served energy, the sums and the shares are indexed
    // unchecked. The power trace may be shorter and then counts as no request. With efficiency
    // 0.95, 10 kW over 0.5 h request 4.75 kWh; negative power requests nothing.
    ConsumerInterval at(std::size_t j) const {
        const ConsumerServedEnergy& reads = *basis_->reads;
        ConsumerInterval in;
        in.served = reads.served[k_][j];
        // R_kj: the energy the Consumer asked for at its terminal.
        in.requested = j < trace_->power.size()
                           ? efficiency_ * std::max(trace_->power[j], 0.0) * reads.lengths[j]
                           : 0.0;
        in.price = valueOrZero(*prices_, j);
        in.q = trace_->tariff;
        const double servedSum = basis_->servedSum[j];
        // Compensation is split by served energy: 4 of 10 kWh carry 0.80 of 2.00 EUR. Where no
        // Consumer was served, it is charged to nobody.
        in.providerShare =
            servedSum > 1e-12 ? (in.served / servedSum) * basis_->compensation[j] : 0.0;
        in.sinkerShare = basis_->sinkers->consumerShares[k_][j];
        in.transmissionShare = basis_->charges->consumerAllocation[k_][j];
        return in;
    }

    std::size_t intervals() const { return basis_->reads->lengths.size(); }

private:
    // Members are initialised in the order declared here, and the constructor reads basis_ for
    // trace_ and prices_, and trace_ for efficiency_. Keep basis_ first and trace_ ahead of
    // efficiency_.
    std::shared_ptr<const ConsumerBasis> basis_;
    std::size_t k_;
    // Points, like prices_, into global tables the reader does not own; they must stay in place
    // while a copy of the reader is in use.
    const EntityTrace* trace_;
    const Row* prices_;
    double efficiency_;
};

double netAdvantage(const ConsumerInterval& in) {
    return in.served * in.q - in.total();
}

// A series of one value per interval picked from the Consumer's figures.
template <typename Pick> SeriesValues consumerSeries(const ConsumerReader& reader, Pick pick) {
    // Reader and pick are captured by value, so the function stays valid after this call returns
    // and holds on to the basis itself.
    return resultStore().compute(reader.intervals(), [reader, pick](std::span<double> out) {
        for (std::size_t j = 0; j < out.size(); ++j) {
            out[j] = pick(reader.at(j));
        }
    });
}

// k numbers the Consumers and indexes the basis; e is the Consumer's entry in the entity tables.
// The two differ as soon as another kind of entity stands in between.
void registerConsumer(const std::shared_ptr<const ConsumerBasis>& basis, std::size_t k) {
    ResultStore& store = resultStore();
    const std::size_t e = basis->reads->consumerEntries[k];
    const EntityTrace& trace = g_entityTraces[e];
    const std::size_t n = basis->reads->lengths.size();
    const ConsumerReader reader(basis, k);
    const auto add = [&trace](const char* title, SeriesValues values) {
        registerConsumerEconomicsSeries(trace, title, std::move(values));
    };
    add("Willingness-to-pay reference [EUR/kWh]", store.constant(trace.tariff, n));
    add("Attributed supply procurement tariff [EUR/kWh]",
        store.rowOfSize(entityRow(g_consumerSettlementPrice, e), n));
    add("Energy procurement expenditure [EUR/interval]",
        consumerSeries(reader, [](const ConsumerInterval& in) { return in.procurement(); }));
    add("Provider compensation share [EUR/interval]",
        consumerSeries(reader, [](const ConsumerInterval& in) { return in.providerShare; }));
    add("Sinker remuneration share [EUR/interval]", store.row(basis->sinkers->consumerShares[k]));
    add("Total estimated expenditure [EUR/interval]",
        consumerSeries(reader, [](const ConsumerInterval& in) { return in.total(); }));
    add("Gross reference-price advantage [EUR/interval]",
        consumerSeries(reader, [](const ConsumerInterval& in) {
            // Leaves out the three shares that netAdvantage also subtracts.
            return in.served * in.q - in.procurement();
        }));
    add("Net reference-price advantage [EUR/interval]", consumerSeries(reader, netAdvantage));
    // Each value needs all earlier ones, so this is a single pass from interval 0, not a
    // consumerSeries: advantages of 0.2, -0.5 and 0.1 give 0.2, -0.3 and -0.2.
    add("Cumulative net advantage [EUR]", store.compute(n, [reader](std::span<double> out) {
        double sum = 0.0;
        for (std::size_t j = 0; j < out.size(); ++j) {
            sum += netAdvantage(reader.at(j));
            out[j] = sum;
        }
    }));
    add("Effective billed price proxy [EUR/kWh]",
        consumerSeries(reader, [](const ConsumerInterval& in) { return in.billedPrice(); }));
    add("Actual served energy [kWh/interval]", store.row(basis->reads->served[k]));
    add("Unserved demand [kWh/interval]", consumerSeries(reader, [](const ConsumerInterval& in) {
            return std::max(in.requested - in.served, 0.0);
        }));
    add("Effective price deviation from reference [%]",
        consumerSeries(reader, [](const ConsumerInterval& in) {
            // A billed price of 0.30 against 0.35 gives about -14.3; a zero tariff gives 0, as
            // there is nothing to relate to.
            return in.q > 1e-12 ? (in.billedPrice() - in.q) * 100.0 / in.q : 0.0;
        }));
    add("Transmission line charge [EUR/interval]",
        store.row(basis->charges->consumerAllocation[k]));
}

bool refuseWithoutConsumers() {
    // A refusal must not leave an earlier run's Consumers on show.
    g_consumerEconomicsSeries.clear();
    notifyUser("No Consumers in completed simulation.");
    return false;
}

bool deriveConsumerEconomics() {
    const std::shared_ptr<const ConsumerServedEnergy> reads = keptConsumerServedEnergy();
    if (reads->consumerEntries.empty()) {
        return refuseWithoutConsumers();
    }
    g_consumerEconomicsSeries.clear();
    auto basis = std::make_shared<ConsumerBasis>();
    basis->reads = reads;
    basis->sinkers = keptSinkerCompensation();
    basis->charges = keptTransmissionCharges();
    const std::size_t n = reads->lengths.size();
    basis->servedSum.assign(n, 0.0);
    // Each part writes only its own intervals, so no lock is needed, and the Consumers are added
    // in the same order however the intervals are split.
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (const Row& energy : reads->served) {
            for (std::size_t j = begin; j < end; ++j) {
                basis->servedSum[j] += energy[j];
            }
        }
    });
    basis->compensation = providerCompensation(n);
    const std::shared_ptr<const ConsumerBasis> shared = std::move(basis);
    for (std::size_t k = 0; k < reads->consumerEntries.size(); ++k) {
        registerConsumer(shared, k);
    }
    return true;
}

} // namespace

bool buildConsumerEconomicsSeries() {
    // Stands outside keptBuild, so the check is made on every request.
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before Consumer Economics graphs.");
        return false;
    }
    return keptBuild("consumer economics", deriveConsumerEconomics);
}
