#include "results/transmission_charges.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"

#include <algorithm>
#include <utility>

namespace {

using Row = std::vector<double>;

std::string hubNumber(int hub) {
    return std::to_string(hub + 1);
}

// The entries of one resource (same HUB, kind and name) in list order. The first of them that
// has a value for an interval supplies its power; as intervals advance that entry can only
// move further down the list, so a cursor finds it in one pass over the run.
class ResourcePowerCursor {
public:
    explicit ResourcePowerCursor(std::vector<const EntityTrace*> entries)
        : entries_(std::move(entries)) {}

    // The entry that has a value j, or none.
    const EntityTrace* at(std::size_t j) {
        while (next_ < entries_.size() && entries_[next_]->power.size() <= j) {
            ++next_;
        }
        return next_ < entries_.size() ? entries_[next_] : nullptr;
    }

private:
    std::vector<const EntityTrace*> entries_;
    std::size_t next_ = 0;
};

// [hub][kind]: the entries of that HUB and kind in list order; kinds 0 to 4.
using TraceIndex = std::vector<std::vector<std::vector<const EntityTrace*>>>;

TraceIndex indexTraces() {
    TraceIndex index(g_hubs.size(), std::vector<std::vector<const EntityTrace*>>(5));
    for (const EntityTrace& trace : g_entityTraces) {
        if (trace.hub >= 0 && static_cast<std::size_t>(trace.hub) < g_hubs.size() &&
            trace.kind >= 0 && trace.kind < 5) {
            index[static_cast<std::size_t>(trace.hub)][static_cast<std::size_t>(trace.kind)]
                .push_back(&trace);
        }
    }
    return index;
}

std::vector<const EntityTrace*> entriesNamed(const std::vector<const EntityTrace*>& entries,
                                             const std::string& name) {
    std::vector<const EntityTrace*> named;
    for (const EntityTrace* trace : entries) {
        if (trace->name == name) {
            named.push_back(trace);
        }
    }
    return named;
}

void addLineEntries(TransmissionChargeLedger& ledger, const Row& lengths) {
    const std::size_t n = lengths.size();
    const std::size_t lines = g_lines.size();
    std::vector<Row> forward(lines, Row(n, 0.0));
    std::vector<Row> reverse(lines, Row(n, 0.0));
    for (std::size_t j = 0; j < n; ++j) {
        const IntervalRecord& interval = g_intervals[j];
        const std::size_t recorded = std::min(lines, interval.net.size());
        for (std::size_t i = 0; i < recorded; ++i) {
            forward[i][j] = lengths[j] * valueOrZero(interval.sentAB, i);
            reverse[i][j] = lengths[j] * valueOrZero(interval.sentBA, i);
        }
    }
    for (std::size_t i = 0; i < lines; ++i) {
        const LineRecord& line = g_lines[i];
        const std::string prefix = "L" + std::to_string(i + 1) + " HUB";
        addTransmissionLedgerEntry(ledger,
                                   prefix + hubNumber(line.hubA) + " -> HUB" + hubNumber(line.hubB),
                                   "Inter-HUB direction", line.length, line.capacityAB,
                                   line.efficiencyAB, std::move(forward[i]));
        addTransmissionLedgerEntry(ledger,
                                   prefix + hubNumber(line.hubB) + " -> HUB" + hubNumber(line.hubA),
                                   "Inter-HUB direction", line.length, line.capacityBA,
                                   line.efficiencyBA, std::move(reverse[i]));
    }
}

// The power entering the resource's local link at its sending end, given the entry's power p.
double sendingEndPower(int kind, const ResourceRecord& resource, const EntityTrace* trace,
                       std::size_t j, const HubDemandColumns& hubs) {
    const double p = trace != nullptr ? trace->power[j] : 0.0;
    const double efficiency = std::max(resource.linkEfficiency, 1e-12);
    switch (kind) {
    case EntityKinds::Provider:
    case EntityKinds::Sinker:
        return std::max(p, 0.0) / efficiency;
    case EntityKinds::Consumer:
        return trace != nullptr ? hubs.consumerShare(trace->hub, j, p) : 0.0;
    default: // B_Storage: the HUB sends while it charges, the battery while it discharges
        return p < 0.0 ? -p : p / efficiency;
    }
}

void addLocalLinkEntries(TransmissionChargeLedger& ledger, const Row& lengths,
                         const TraceIndex& index, const HubDemandColumns& hubs) {
    static const char* const kindTexts[] = {"Provider", "Consumer", "Battery", "Sinker"};
    const std::size_t n = lengths.size();
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            for (const ResourceRecord& resource : hubResourceList(g_hubs[h], kind)) {
                ResourcePowerCursor cursor(
                    entriesNamed(index[h][static_cast<std::size_t>(kind)], resource.id));
                Row energy(n, 0.0);
                for (std::size_t j = 0; j < n; ++j) {
                    energy[j] =
                        std::max(sendingEndPower(kind, resource, cursor.at(j), j, hubs), 0.0) *
                        lengths[j];
                }
                addTransmissionLedgerEntry(
                    ledger, "H" + std::to_string(h + 1) + " / " + resource.id, kindTexts[kind],
                    resource.distance, resource.linkCapacity, resource.linkEfficiency,
                    std::move(energy));
            }
        }
    }
}

void addExternalProviderEntries(TransmissionChargeLedger& ledger, const Row& lengths,
                                const TraceIndex& index) {
    const std::size_t n = lengths.size();
    for (std::size_t h = 0; h < g_hubs.size() && h < g_externalProviders.size(); ++h) {
        const ExternalProviderRecord& provider = g_externalProviders[h];
        if (!provider.enabled) {
            continue;
        }
        ResourcePowerCursor cursor(index[h][EntityKinds::ExternalProvider]);
        Row energy(n, 0.0);
        for (std::size_t j = 0; j < n; ++j) {
            const EntityTrace* trace = cursor.at(j);
            energy[j] = lengths[j] * std::max(trace != nullptr ? trace->power[j] : 0.0, 0.0);
        }
        addTransmissionLedgerEntry(ledger, "H" + std::to_string(h + 1) + " / External Provider",
                                   "External", provider.lineLength, provider.lineCapacity, 1.0,
                                   std::move(energy));
    }
}

void passChargesToConsumers(TransmissionChargeLedger& ledger,
                            const ConsumerServedEnergy& consumers) {
    const std::size_t n = consumers.lengths.size();
    ledger.consumerEntries = consumers.consumerEntries;
    const std::vector<Row>& served = consumers.served;
    ledger.consumerWeight.assign(n, 0.0);
    ledger.allocated.assign(n, 0.0);
    ledger.unallocated.assign(n, 0.0);
    ledger.consumerAllocation.assign(served.size(), Row(n, 0.0));
    for (const Row& weight : served) {
        for (std::size_t j = 0; j < n; ++j) {
            ledger.consumerWeight[j] += weight[j];
        }
    }
    for (std::size_t k = 0; k < served.size(); ++k) {
        for (std::size_t j = 0; j < n; ++j) {
            if (ledger.consumerWeight[j] > 1e-12) {
                const double share =
                    served[k][j] * ledger.totalCharge[j] / ledger.consumerWeight[j];
                ledger.consumerAllocation[k][j] = share;
                ledger.allocated[j] += share;
            }
        }
    }
    for (std::size_t j = 0; j < n; ++j) {
        ledger.unallocated[j] = ledger.totalCharge[j] - ledger.allocated[j];
        ledger.totalAllocated += ledger.allocated[j];
        ledger.totalUnallocated += ledger.unallocated[j];
    }
}

} // namespace

void addTransmissionLedgerEntry(TransmissionChargeLedger& ledger, const std::string& name,
                                const std::string& kind, double distance, double capacity,
                                double efficiency, std::vector<double> energy) {
    const std::size_t n = energy.size();
    if (ledger.totalCharge.size() < n) {
        ledger.totalCharge.resize(n, 0.0);
    }
    Row charge;
    Row cumulative;
    charge.reserve(n);
    cumulative.reserve(n);
    const double length = std::max(distance, 0.0);
    const double tariff = g_transmissionTariff;
    double* total = ledger.totalCharge.data();
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double booked = std::max(energy[j], 0.0) * length * tariff;
        sum += booked;
        charge.push_back(booked);
        cumulative.push_back(sum);
        total[j] += booked;
    }
    ledger.totalChargeSum += sum;
    ledger.name.push_back(name);
    ledger.kind.push_back(kind);
    ledger.distance.push_back(distance);
    ledger.capacity.push_back(capacity);
    ledger.efficiency.push_back(efficiency);
    ledger.energy.push_back(std::move(energy));
    ledger.charge.push_back(std::move(charge));
    ledger.cumulativeCharge.push_back(std::move(cumulative));
}

TransmissionChargeLedger allocateTransmissionCharges() {
    return allocateTransmissionCharges(readConsumerServedEnergy());
}

TransmissionChargeLedger allocateTransmissionCharges(const ConsumerServedEnergy& consumers) {
    TransmissionChargeLedger ledger;
    const Row& lengths = consumers.lengths;
    ledger.totalCharge.assign(lengths.size(), 0.0);
    const TraceIndex index = indexTraces();
    addLineEntries(ledger, lengths);
    addLocalLinkEntries(ledger, lengths, index, consumers.hubs);
    addExternalProviderEntries(ledger, lengths, index);
    passChargesToConsumers(ledger, consumers);
    return ledger;
}
