#include "results/consumer_economics.h"

#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/power_series.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;

// PC_j: the unsold-offer compensation of all Providers in each interval.
Row providerCompensation(std::size_t n) {
    Row total(n, 0.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (g_entityTraces[e].kind != EntityKinds::Provider) {
            continue;
        }
        const Row& compensation = entityRow(g_providerUnsoldCompensation, e);
        const std::size_t count = std::min(n, compensation.size());
        for (std::size_t j = 0; j < count; ++j) {
            total[j] += compensation[j];
        }
    }
    return total;
}

// R_kj: the energy the Consumer asked for at its terminal.
Row requestedTerminalEnergy(const EntityTrace& trace, const Row& lengths) {
    const double efficiency = consumerLinkEfficiency(trace);
    Row requested(lengths.size(), 0.0);
    const std::size_t count = std::min(lengths.size(), trace.power.size());
    for (std::size_t j = 0; j < count; ++j) {
        requested[j] = efficiency * std::max(trace.power[j], 0.0) * lengths[j];
    }
    return requested;
}

struct ConsumerInterval {
    double served = 0.0;    // S_kj
    double requested = 0.0; // R_kj
    double price = 0.0;     // a_kj
    double sinkerShare = 0.0;
    double transmissionShare = 0.0;
};

// The fourteen series of one Consumer, filled interval by interval in registration order.
struct ConsumerSeries {
    Row reference, price, procurement, providerShare, sinkerShare, total, gross, net, cumulative,
        billed, served, unserved, deviation, transmission;

    explicit ConsumerSeries(std::size_t n) {
        for (Row* row : rows()) {
            row->reserve(n);
        }
    }

    std::vector<Row*> rows() {
        return {&reference, &price,    &procurement, &providerShare, &sinkerShare,
                &total,     &gross,    &net,         &cumulative,    &billed,
                &served,    &unserved, &deviation,   &transmission};
    }

    void add(const ConsumerInterval& in, double q, double servedSum, double compensation) {
        const double x = in.price * in.served;
        const double p = servedSum > 1e-12 ? (in.served / servedSum) * compensation : 0.0;
        const double tot = x + p + in.sinkerShare + in.transmissionShare;
        const double netAdvantage = in.served * q - tot;
        const double billedPrice = in.served > 1e-12 ? tot / in.served : 0.0;
        reference.push_back(q);
        price.push_back(in.price);
        procurement.push_back(x);
        providerShare.push_back(p);
        sinkerShare.push_back(in.sinkerShare);
        total.push_back(tot);
        gross.push_back(in.served * q - x);
        net.push_back(netAdvantage);
        cumulative.push_back((cumulative.empty() ? 0.0 : cumulative.back()) + netAdvantage);
        billed.push_back(billedPrice);
        served.push_back(in.served);
        unserved.push_back(std::max(in.requested - in.served, 0.0));
        deviation.push_back(q > 1e-12 ? (billedPrice - q) * 100.0 / q : 0.0);
        transmission.push_back(in.transmissionShare);
    }
};

void registerConsumerSeries(const EntityTrace& trace, ConsumerSeries& series) {
    static const char* const titles[] = {
        "Willingness-to-pay reference [EUR/kWh]",
        "Attributed supply procurement tariff [EUR/kWh]",
        "Energy procurement expenditure [EUR/interval]",
        "Provider compensation share [EUR/interval]",
        "Sinker remuneration share [EUR/interval]",
        "Total estimated expenditure [EUR/interval]",
        "Gross reference-price advantage [EUR/interval]",
        "Net reference-price advantage [EUR/interval]",
        "Cumulative net advantage [EUR]",
        "Effective billed price proxy [EUR/kWh]",
        "Actual served energy [kWh/interval]",
        "Unserved demand [kWh/interval]",
        "Effective price deviation from reference [%]",
        "Transmission line charge [EUR/interval]",
    };
    const std::vector<Row*> rows = series.rows();
    for (std::size_t s = 0; s < rows.size(); ++s) {
        registerConsumerEconomicsSeries(trace, titles[s], std::move(*rows[s]));
    }
}

bool refuseWithoutConsumers() {
    // A refusal must not leave an earlier run's Consumers on show.
    g_consumerEconomicsSeries.clear();
    notifyUser("No Consumers in completed simulation.");
    return false;
}

} // namespace

bool buildConsumerEconomicsSeries() {
    if (!completedRunAvailable()) {
        notifyUser("Run a completed simulation before Consumer Economics graphs.");
        return false;
    }
    const ConsumerServedEnergy consumers = readConsumerServedEnergy();
    if (consumers.consumerEntries.empty()) {
        return refuseWithoutConsumers();
    }
    return buildConsumerEconomicsSeries(consumers, allocateSinkerCompensation(consumers),
                                        allocateTransmissionCharges(consumers));
}

bool buildConsumerEconomicsSeries(const ConsumerServedEnergy& consumers,
                                  const SinkerCompensationAllocation& sinkers,
                                  const TransmissionChargeLedger& ledger) {
    if (consumers.consumerEntries.empty()) {
        return refuseWithoutConsumers();
    }
    g_consumerEconomicsSeries.clear();
    const Row& lengths = consumers.lengths;
    const std::size_t n = lengths.size();
    const std::vector<Row>& served = consumers.served;
    Row servedSum(n, 0.0);
    for (const Row& energy : served) {
        for (std::size_t j = 0; j < n; ++j) {
            servedSum[j] += energy[j];
        }
    }
    const Row compensation = providerCompensation(n);

    for (std::size_t k = 0; k < consumers.consumerEntries.size(); ++k) {
        const std::size_t e = consumers.consumerEntries[k];
        const EntityTrace& trace = g_entityTraces[e];
        const Row requested = requestedTerminalEnergy(trace, lengths);
        const Row& prices = entityRow(g_consumerSettlementPrice, e);
        ConsumerSeries series(n);
        for (std::size_t j = 0; j < n; ++j) {
            ConsumerInterval in;
            in.served = served[k][j];
            in.requested = requested[j];
            in.price = valueOrZero(prices, j);
            in.sinkerShare = sinkers.consumerShares[k][j];
            in.transmissionShare = ledger.consumerAllocation[k][j];
            series.add(in, trace.tariff, servedSum[j], compensation[j]);
        }
        registerConsumerSeries(trace, series);
    }
    return true;
}
