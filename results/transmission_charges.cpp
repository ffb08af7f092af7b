/*
 * Prices the energy sent over each line direction, local link and import line of a recorded run,
 * then splits every interval's total among the Consumers. ledgerEntries fixes the order of the
 * charged transmissions, lineEnergies and entryEnergy supply their energies, and
 * passChargesToConsumers makes the split once the interval totals are finished.
 * allocateTransmissionCharges stores all per-entry columns, while computeTransmissionCharges keeps
 * only entries and totals, which keptTransmissionCharges holds in the result store. Both read the
 * run from shared globals such as g_lines, g_hubs, g_intervals and g_entityTraces.
 */
#include "results/transmission_charges.h"

#include "engine/configuration_state.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "results/economics_inputs.h"
#include "results/result_store.h"

#include <algorithm>
#include <utility>

namespace {

// Intervals per part of a parallel pass. The passes write to shared rows without a lock, so they
// rely on parts covering separate ranges of intervals.
constexpr std::size_t kIntervalsPerPart = 4096;
// Entries booked at once for each thread: their rows are what the batch holds.
constexpr std::size_t kEntriesPerThread = 4;

using Row = std::vector<double>;

std::string hubNumber(int hub) {
    return std::to_string(hub + 1);
}

// [hub][kind]: the entries of that HUB and kind in list order; kinds 0 to 4.
using TraceIndex = std::vector<std::vector<std::vector<const EntityTrace*>>>;

// The index holds pointers into g_entityTraces, and ledgerEntries copies them into its entries, so
// they stay valid only while that vector is neither resized nor replaced.
TraceIndex indexTraces() {
    TraceIndex index(g_hubs.size(), std::vector<std::vector<const EntityTrace*>>(5));
    for (const EntityTrace& trace : g_entityTraces) {
        // The signs are tested before the casts, because a negative hub or kind would turn into a
        // huge index. Traces outside the ranges are left out.
        if (trace.hub >= 0 && static_cast<std::size_t>(trace.hub) < g_hubs.size() &&
            trace.kind >= 0 && trace.kind < 5) {
            index[static_cast<std::size_t>(trace.hub)][static_cast<std::size_t>(trace.kind)]
                .push_back(&trace);
        }
    }
    return index;
}

// Returns every match, not just the first, because entryEnergy moves on to a later trace when an
// earlier one has too few power values. No match gives an empty list, which ends up as zero
// energy.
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

// The entries of the ledger in ledger order: both directions of every line, every resource's
// local link, every enabled External Provider's import line.
std::vector<TransmissionEntry> ledgerEntries() {
    std::vector<TransmissionEntry> entries;
    for (std::size_t i = 0; i < g_lines.size(); ++i) {
        const LineRecord& line = g_lines[i];
        const std::string prefix = "L" + std::to_string(i + 1) + " HUB";
        TransmissionEntry forward;
        forward.name = prefix + hubNumber(line.hubA) + " -> HUB" + hubNumber(line.hubB);
        forward.kind = "Inter-HUB direction";
        forward.distance = line.length;
        forward.capacity = line.capacityAB;
        forward.efficiency = line.efficiencyAB;
        forward.source = TransmissionEntry::Source::LineForward;
        forward.line = i;
        TransmissionEntry reverse = forward;
        reverse.name = prefix + hubNumber(line.hubB) + " -> HUB" + hubNumber(line.hubA);
        reverse.capacity = line.capacityBA;
        reverse.efficiency = line.efficiencyBA;
        reverse.source = TransmissionEntry::Source::LineReverse;
        // Line i must land at positions 2 * i and 2 * i + 1, ahead of all other entries:
        // lineEnergies lays out its rows the same way, and both ledger forms pair rows with
        // entries by position alone.
        entries.push_back(std::move(forward));
        entries.push_back(std::move(reverse));
    }
    static const char* const kindTexts[] = {"Provider", "Consumer", "Battery", "Sinker"};
    const TraceIndex index = indexTraces();
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        // kindTexts and the trace index are both subscripted by kind, so the EntityKinds values
        // from Provider to Sinker have to follow the order of the four texts.
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            for (const ResourceRecord& resource : hubResourceList(g_hubs[h], kind)) {
                TransmissionEntry entry;
                entry.name = "H" + std::to_string(h + 1) + " / " + resource.id;
                entry.kind = kindTexts[kind];
                entry.distance = resource.distance;
                entry.capacity = resource.linkCapacity;
                entry.efficiency = resource.linkEfficiency;
                entry.source = TransmissionEntry::Source::LocalLink;
                entry.resourceKind = kind;
                entry.linkEfficiency = resource.linkEfficiency;
                // A resource finds its recorded power by HUB, kind and id, where the id must equal
                // the trace's name exactly.
                entry.entries = entriesNamed(index[h][static_cast<std::size_t>(kind)], resource.id);
                entries.push_back(std::move(entry));
            }
        }
    }
    // HUB h and provider h belong together, so a disabled provider is skipped without shifting the
    // numbering, and a HUB beyond the provider list gets no import entry.
    for (std::size_t h = 0; h < g_hubs.size() && h < g_externalProviders.size(); ++h) {
        const ExternalProviderRecord& provider = g_externalProviders[h];
        if (!provider.enabled) {
            continue;
        }
        TransmissionEntry entry;
        entry.name = "H" + std::to_string(h + 1) + " / External Provider";
        entry.kind = "External";
        entry.distance = provider.lineLength;
        entry.capacity = provider.lineCapacity;
        // An import line is charged on the recorded power itself: entryEnergy divides by no
        // efficiency for this source.
        entry.efficiency = 1.0;
        entry.source = TransmissionEntry::Source::External;
        entry.entries = index[h][EntityKinds::ExternalProvider];
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The power entering a resource's local link at its sending end, given the entry's power p.
double sendingEndPower(const TransmissionEntry& link, const EntityTrace* trace, std::size_t j,
                       const HubDemandColumns& hubs) {
    const double p = trace != nullptr ? trace->power[j] : 0.0;
    // The floor keeps a link efficiency of zero from causing a division by zero.
    const double efficiency = std::max(link.linkEfficiency, 1e-12);
    switch (link.resourceKind) {
    case EntityKinds::Provider:
    case EntityKinds::Sinker:
        // The recorded power counts as what leaves the link, so the loss is added back: 9 kW at
        // efficiency 0.9 means 10 kW entering.
        return std::max(p, 0.0) / efficiency;
    case EntityKinds::Consumer:
        return trace != nullptr ? hubs.consumerShare(trace->hub, j, p) : 0.0;
    default: // B_Storage: the HUB sends while it charges, the battery while it discharges
        // The sign picks the sending end. With efficiency 0.9, p = -5 gives 5, as the HUB's side
        // is already the sending one, and p = 9 gives 10.
        return p < 0.0 ? -p : p / efficiency;
    }
}

// The interval totals of both ledger forms passed on to the served Consumers. Each interval
// adds up over the Consumers in list order, stretches of intervals side by side; the run's
// totals then add up in interval order.
template <typename Totals>
void passChargesToConsumers(Totals& ledger, const ConsumerServedEnergy& consumers) {
    // The ledger must arrive with a finished totalCharge of at least n values and with
    // totalAllocated and totalUnallocated at zero, since both are only added to here.
    const std::size_t n = consumers.lengths.size();
    ledger.consumerEntries = consumers.consumerEntries;
    const std::vector<Row>& served = consumers.served;
    ledger.consumerWeight.assign(n, 0.0);
    ledger.allocated.assign(n, 0.0);
    ledger.unallocated.assign(n, 0.0);
    ledger.consumerAllocation.assign(served.size(), Row());
    runPartsSideBySide(served.size(), workerThreadCount(),
                       [&](std::size_t k) { ledger.consumerAllocation[k].assign(n, 0.0); });
    // Within a part, the weights of all Consumers are summed before the first share is taken,
    // because each share divides by the complete weight of its interval.
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (const Row& weight : served) {
            for (std::size_t j = begin; j < end; ++j) {
                ledger.consumerWeight[j] += weight[j];
            }
        }
        for (std::size_t k = 0; k < served.size(); ++k) {
            for (std::size_t j = begin; j < end; ++j) {
                // With a charge of 6 and served energies of 1 and 3, the weight is 4 and the
                // shares are 1.5 and 4.5. When practically nothing was served, no share is booked
                // and the whole charge stays unallocated.
                if (ledger.consumerWeight[j] > 1e-12) {
                    const double share =
                        served[k][j] * ledger.totalCharge[j] / ledger.consumerWeight[j];
                    ledger.consumerAllocation[k][j] = share;
                    ledger.allocated[j] += share;
                }
            }
        }
        for (std::size_t j = begin; j < end; ++j) {
            ledger.unallocated[j] = ledger.totalCharge[j] - ledger.allocated[j];
        }
    });
    // Floating-point sums depend on their order, so this loop stays outside the parallel parts to
    // give the same totals for any thread count.
    for (std::size_t j = 0; j < n; ++j) {
        ledger.totalAllocated += ledger.allocated[j];
        ledger.totalUnallocated += ledger.unallocated[j];
    }
}

// The energies of the line entries, both directions of every line in ledger order.
std::vector<Row> lineEnergies(const ConsumerServedEnergy& reads) {
    const Row& lengths = reads.lengths;
    const std::size_t n = lengths.size();
    const std::size_t lines = g_lines.size();
    std::vector<Row> energy(2 * lines, Row(n, 0.0));
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j) {
            const IntervalRecord& interval = g_intervals[j];
            // An interval may hold fewer lines than g_lines; the rows of the others keep their
            // zero for it.
            const std::size_t recorded = std::min(lines, interval.net.size());
            for (std::size_t i = 0; i < recorded; ++i) {
                energy[2 * i][j] = lengths[j] * valueOrZero(interval.sentAB, i);
                energy[2 * i + 1][j] = lengths[j] * valueOrZero(interval.sentBA, i);
            }
        }
    });
    return energy;
}

TransmissionCharges computeTransmissionCharges() {
    TransmissionCharges charges;
    const std::shared_ptr<const ConsumerServedEnergy> reads = keptConsumerServedEnergy();
    const std::size_t n = reads->lengths.size();
    charges.entries = ledgerEntries();
    charges.totalCharge.assign(n, 0.0);
    // The line directions come first; their energies are read in one pass over the intervals.
    std::vector<Row> lineEnergy = lineEnergies(*reads);
    // A large network has hundreds of entries: a batch of them books its charges side by side,
    // then the batch adds up in entry order, as one entry after another would.
    const std::size_t count = charges.entries.size();
    // With 8 threads and 100 entries, a batch is 32 and the passes take 32, 32, 32 and 4. With no
    // entries the batch is 0, but the loop then never starts.
    const std::size_t batch = std::min(kEntriesPerThread * workerThreadCount(), count);
    std::vector<Row> booked(batch);
    std::vector<double> sums(batch);
    for (std::size_t first = 0; first < count; first += batch) {
        const std::size_t size = std::min(batch, count - first);
        runPartsSideBySide(size, workerThreadCount(), [&](std::size_t i) {
            const std::size_t e = first + i;
            const TransmissionEntry& entry = charges.entries[e];
            Row& energy = booked[i];
            if (e < lineEnergy.size()) {
                // Takes over the line's row without copying; the next statement frees the buffer
                // swapped out, so the memory of the line rows shrinks as batches advance.
                energy.swap(lineEnergy[e]);
                Row().swap(lineEnergy[e]);
            } else {
                // The row may still hold charges from the previous batch; entryEnergy clears it
                // before writing.
                energy.resize(n);
                entryEnergy(entry, *reads, energy);
            }
            double sum = 0.0;
            for (double& value : energy) {
                // The row changes from energy to charge in place, so booked holds charges once the
                // entries of the batch are done.
                value = chargeOf(entry, value);
                sum += value;
            }
            sums[i] = sum;
        });
        // The work is divided by interval, not by entry, so that no two parts add to the same
        // totalCharge element.
        inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
            for (std::size_t i = 0; i < size; ++i) {
                for (std::size_t j = begin; j < end; ++j) {
                    charges.totalCharge[j] += booked[i][j];
                }
            }
        });
        for (std::size_t i = 0; i < size; ++i) {
            charges.totalChargeSum += sums[i];
        }
    }
    // Has to follow the last batch, because the shares are taken from the complete interval
    // totals.
    passChargesToConsumers(charges, *reads);
    return charges;
}

} // namespace

void addTransmissionLedgerEntry(TransmissionChargeLedger& ledger, const std::string& name,
                                const std::string& kind, double distance, double capacity,
                                double efficiency, std::vector<double> energy) {
    const std::size_t n = energy.size();
    // The totals only grow: an entry with fewer intervals than the ledger adds to the first n and
    // leaves the rest alone.
    if (ledger.totalCharge.size() < n) {
        ledger.totalCharge.resize(n, 0.0);
    }
    Row charge;
    Row cumulative;
    charge.reserve(n);
    cumulative.reserve(n);
    // A negative distance is charged as zero, while the distance column keeps the value as given.
    const double length = std::max(distance, 0.0);
    const double tariff = g_transmissionTariff;
    // Taken after the resize above, which may move the buffer.
    double* total = ledger.totalCharge.data();
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        // The same product in the same order as chargeOf, so that both ledger forms agree; change
        // them together. 10 kWh over 4 km at a tariff of 0.01 books 0.4.
        const double booked = std::max(energy[j], 0.0) * length * tariff;
        sum += booked;
        charge.push_back(booked);
        cumulative.push_back(sum);
        total[j] += booked;
    }
    ledger.totalChargeSum += sum;
    // Every column gets exactly one element per call, which keeps position e meaning the same
    // entry in all of them.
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
    TransmissionChargeLedger ledger;
    const ConsumerServedEnergy reads = readConsumerServedEnergy();
    ledger.totalCharge.assign(reads.lengths.size(), 0.0);
    std::vector<Row> lineEnergy = lineEnergies(reads);
    const std::vector<TransmissionEntry> entries = ledgerEntries();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const TransmissionEntry& entry = entries[e];
        Row energy;
        if (e < lineEnergy.size()) {
            energy = std::move(lineEnergy[e]);
        } else {
            energy.resize(reads.lengths.size());
            entryEnergy(entry, reads, energy);
        }
        addTransmissionLedgerEntry(ledger, entry.name, entry.kind, entry.distance, entry.capacity,
                                   entry.efficiency, std::move(energy));
    }
    passChargesToConsumers(ledger, reads);
    return ledger;
}

std::shared_ptr<const TransmissionCharges> keptTransmissionCharges() {
    return resultStore().kept<TransmissionCharges>("transmission charges",
                                                   computeTransmissionCharges);
}

void entryEnergy(const TransmissionEntry& entry, const ConsumerServedEnergy& reads,
                 std::span<double> energy) {
    const Row& lengths = reads.lengths;
    const std::size_t n = std::min(energy.size(), lengths.size());
    // Clearing first leaves zero wherever nothing is written below: intervals beyond the recorded
    // lengths and intervals that lack this line.
    std::fill(energy.begin(), energy.end(), 0.0);
    switch (entry.source) {
    case TransmissionEntry::Source::LineForward:
    case TransmissionEntry::Source::LineReverse: {
        const bool forward = entry.source == TransmissionEntry::Source::LineForward;
        for (std::size_t j = 0; j < n; ++j) {
            const IntervalRecord& interval = g_intervals[j];
            if (entry.line < interval.net.size()) {
                energy[j] = lengths[j] *
                            valueOrZero(forward ? interval.sentAB : interval.sentBA, entry.line);
            }
        }
        return;
    }
    case TransmissionEntry::Source::LocalLink:
    case TransmissionEntry::Source::External:
        break;
    }
    // The first of the entries that has a value for an interval supplies its power; as
    // intervals advance that entry can only move further down the list.
    std::size_t next = 0;
    for (std::size_t j = 0; j < n; ++j) {
        // With two traces of 3 and 5 values, intervals 0 to 2 read the first, 3 and 4 the second,
        // and from 5 on there is no trace and the energy is 0.
        while (next < entry.entries.size() && entry.entries[next]->power.size() <= j) {
            ++next;
        }
        const EntityTrace* trace = next < entry.entries.size() ? entry.entries[next] : nullptr;
        if (entry.source == TransmissionEntry::Source::External) {
            // Negative power on the import line is not charged and gives no credit.
            energy[j] = lengths[j] * std::max(trace != nullptr ? trace->power[j] : 0.0, 0.0);
        } else {
            energy[j] = std::max(sendingEndPower(entry, trace, j, reads.hubs), 0.0) * lengths[j];
        }
    }
}

// Negative energy or distance yields no charge, never a negative one.
double chargeOf(const TransmissionEntry& entry, double energy) {
    return std::max(energy, 0.0) * std::max(entry.distance, 0.0) * g_transmissionTariff;
}
