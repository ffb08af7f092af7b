/*
 * Builds a configuration from a shape, has the engine lay out its recorded tables for it, then
 * appends one made-up interval after another until the tables look like those of a finished run.
 * The stored energy of each battery is carried from interval to interval, so power, state of
 * charge and energy agree with one another. Everything is written to the engine's global tables,
 * so one synthetic run exists at a time and a new fill replaces the last. The results are marked
 * valid only once the last interval is in.
 */
#pragma once

// Synthetic recorded results of the shape a completed run leaves: a network of HUBs with a few
// resources of each kind and an enabled External Provider each, a ring of lines plus chords
// across it, performance schedules, and every recorded table filled for every interval.
// The values are plausible, not a dispatch: nothing here balances power.

#include "engine/configuration.h"
#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Callers fill this by position, as in {32, 5, 100000}, so the order of the fields matters.
// Equality covers the step as well, so a change of step alone makes a different run.
struct SyntheticRunShape {
    int hubs = 32;
    int resourcesPerKind = 5;
    int intervals = 100000;
    double step = 0.25; // h

    bool operator==(const SyntheticRunShape&) const = default;
};

namespace synthetic {

// A fixed pseudo-random sequence in [0, 1), so every fill gives the same tables.
class Noise {
public:
    double next() {
        // A xorshift step: each shift works on the result of the one before, so the order of the
        // three lines is part of the sequence.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Dropping 11 of 64 bits leaves 53, as many as a double holds exactly. Scaled by 2^-53,
        // the largest value stays just below 1.
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }

private:
    // Any seed but zero will do: from zero, the shifts and xors would yield zero for ever.
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

inline ResourceRecord resource(std::string id, double power, double capacity, double tariff,
                               double linkCapacity, double linkEfficiency) {
    ResourceRecord record;
    record.id = std::move(id);
    record.power = power;
    record.capacity = capacity;
    record.tariff = tariff;
    record.linkCapacity = linkCapacity;
    record.linkEfficiency = linkEfficiency;
    return record;
}

inline LineRecord line(int a, int b) {
    LineRecord record;
    record.hubA = a;
    record.hubB = b;
    record.capacityAB = 60.0;
    record.efficiencyAB = 0.97;
    record.capacityBA = 60.0;
    record.efficiencyBA = 0.96;
    record.length = 12.0;
    return record;
}

// A ring through every HUB and chords between opposite HUBs, never two lines on one pair.
inline std::vector<LineRecord> ringWithChords(int hubs) {
    std::vector<LineRecord> lines;
    // Two HUBs are a case of their own because the ring rule would give 0-1 and 1-0, the same pair
    // twice. A single HUB gets no line.
    if (hubs == 2) {
        lines.push_back(line(0, 1));
    } else if (hubs > 2) {
        for (int h = 0; h < hubs; ++h) {
            lines.push_back(line(h, (h + 1) % hubs));
        }
    }
    // Starts stop below half the ring, so no chord is added again from its far end. For 8 HUBs
    // this adds 0-4 and 2-6, 10 lines in all; for 32 it adds 8 chords to the 32 ring lines.
    for (int h = 0; hubs >= 6 && h < hubs / 2; h += 2) {
        lines.push_back(line(h, h + hubs / 2));
    }
    return lines;
}

inline PerformanceEvent schedule(int hub, int kind, int index, double duration) {
    PerformanceEvent event;
    event.hub = hub;
    event.kind = kind;
    event.index = index;
    for (int p = 1; p <= 8; ++p) {
        // Eight points at ninths of the duration, with none at the start or the end. For 900 h
        // they fall at 100, 200 and so on to 800 h, alternating 60 and 100 from the first.
        event.points.push_back({duration * p / 9.0, p % 2 == 0 ? 100.0 : 60.0});
    }
    return event;
}

inline ConfigurationAggregate configuration(const SyntheticRunShape& shape) {
    ConfigurationAggregate config = defaultConfiguration();
    config.hubs.assign(static_cast<std::size_t>(shape.hubs), HubRecord{});
    config.externalProviders.assign(static_cast<std::size_t>(shape.hubs), ExternalProviderRecord{});
    config.performanceEvents.clear();
    config.step = shape.step;
    // Hours: 100000 intervals of 0.25 h make a run of 25000 h.
    config.duration = shape.step * shape.intervals;
    config.horizon = shape.step;
    for (int h = 0; h < shape.hubs; ++h) {
        HubRecord& hub = config.hubs[static_cast<std::size_t>(h)];
        const std::string prefix = "HUB" + std::to_string(h + 1) + "_";
        for (int r = 0; r < shape.resourcesPerKind; ++r) {
            const std::string n = std::to_string(r + 1);
            hub.providers.push_back(resource(prefix + "Prov" + n, 50.0, 50.0, 0.12, 50.0, 1.0));
            hub.consumers.push_back(resource(prefix + "Cons" + n, 40.0, 0.0, 0.25, 40.0, 0.97));
            ResourceRecord battery = resource(prefix + "Bat" + n, 50.0, 200.0, 0.0, 50.0, 0.95);
            // A percentage of capacity: 60 % of 200 kWh starts the battery at 120 kWh.
            battery.initialSoc = 60.0;
            hub.bStorage.push_back(battery);
            hub.sinkers.push_back(resource(prefix + "Sink" + n, 20.0, 0.0, 0.02, 20.0, 0.9));
            // Only the first Provider and the first battery of a HUB get a schedule. With the
            // External Provider's below, that makes three per HUB, or 96 for 32 HUBs.
            if (r == 0) {
                config.performanceEvents.push_back(
                    schedule(h, EntityKinds::Provider, r, config.duration));
                config.performanceEvents.push_back(
                    schedule(h, EntityKinds::BStorage, r, config.duration));
            }
        }
        ExternalProviderRecord& external = config.externalProviders[static_cast<std::size_t>(h)];
        external.enabled = true;
        external.pmax = 100.0;
        external.tariff = 0.3;
        external.lineCapacity = 80.0;
        external.lineLength = 5.0;
        config.performanceEvents.push_back(
            schedule(h, EntityKinds::ExternalProvider, 0, config.duration));
    }
    config.lines = ringWithChords(shape.hubs);
    return config;
}

// The daily shape of the run: sunshine drives the Providers, demand peaks in the evening, the
// batteries charge by day and discharge by night, Sinkers take the midday surplus.
struct DayPhase {
    double sun;     // 0..1
    double evening; // 0..1
};

// Takes t in hours. HUBs are shifted by 0, 15, 30 or 45 minutes in turn, so neighbours differ in
// sunshine and the lines have something to carry. The sun is 0 until 6:00, 1 at 12:00 and 0 again
// from 18:00; the evening value peaks at 19:00 and is 0 at 7:00.
inline DayPhase dayPhase(double t, std::size_t hub) {
    constexpr double pi = 3.14159265358979323846;
    const double hour = std::fmod(t + 0.25 * static_cast<double>(hub % 4), 24.0);
    return {std::max(0.0, std::sin(pi * (hour - 6.0) / 12.0)),
            0.5 + 0.5 * std::cos(2.0 * pi * (hour - 19.0) / 24.0)};
}

// Appends interval i to every table, as a run's completed interval does.
inline void appendInterval(std::size_t i, double step, std::vector<double>& stored, Noise& noise) {
    const std::size_t hubs = g_hubs.size();
    IntervalRecord record;
    record.start = static_cast<double>(i) * step;
    record.providerPower.assign(hubs, 0.0);
    record.demand.assign(hubs, 0.0);
    record.unserved.assign(hubs, 0.0);
    record.storedEnergy.assign(hubs, 0.0);
    record.residualSurplus.assign(hubs, 0.0);
    // Counts the batteries met so far in each HUB, which turns the flat list of traces into the
    // hub and battery indices of the battery tables.
    std::vector<std::size_t> position(hubs, 0);
    // Index into stored, which is laid out HUB by HUB and battery by battery. The traces must list
    // the batteries in that same order, or one battery would continue from the energy of another.
    std::size_t cell = 0;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        EntityTrace& trace = g_entityTraces[e];
        const auto h = static_cast<std::size_t>(trace.hub);
        const DayPhase day = dayPhase(record.start, h);
        // Drawn once for every trace, whatever its kind, and lies between 0.95 and 1.05.
        const double jitter = 0.95 + 0.1 * noise.next();
        switch (trace.kind) {
        case EntityKinds::Provider: {
            const double offered = 50.0 * (0.05 + 0.95 * day.sun) * jitter;
            const double power = offered * 0.9;
            trace.power.push_back(power);
            record.providerPower[h] += power;
            g_providerOfferedPower[e].push_back(offered);
            g_providerSoldPower[e].push_back(power);
            g_providerSettlementPrice[e].push_back(trace.tariff);
            g_providerUnsoldCompensation[e].push_back(0.0);
            // Energy left unsold times the tariff: 40 kW offered and 36 sold over 0.25 h at 0.12
            // gives 0.12.
            g_providerUnsoldValue[e].push_back((offered - power) * step * trace.tariff);
            break;
        }
        case EntityKinds::Consumer:
            trace.power.push_back(40.0 * (0.3 + 0.6 * day.evening) * jitter / 0.97);
            record.demand[h] += trace.power.back();
            g_consumerSettlementPrice[e].push_back(0.25);
            break;
        case EntityKinds::BStorage: {
            // The state of charge follows the power within its limits.
            const std::size_t b = position[h]++;
            const double capacity = g_hubs[h].bStorage[b].capacity;
            // Negative power charges and positive power discharges; the sun value of 0.3 is where
            // the battery switches over.
            const double wanted = day.sun > 0.3 ? -30.0 * day.sun * jitter : 20.0 * day.evening;
            // Energy stays between 20 % and 95 % of capacity, 40 to 190 kWh for 200. From 185 kWh,
            // charging at 30 kW for 0.25 h would reach 192.5 and is held at 190.
            const double energy =
                std::clamp(stored[cell] - wanted * step, capacity * 0.2, capacity * 0.95);
            // Worked back from the limited energy rather than taken from the wanted power, so that
            // power and charge agree: (185 - 190) / 0.25 records -20 kW, not -30.
            const double power = (stored[cell] - energy) / step;
            stored[cell++] = energy;
            trace.power.push_back(power);
            trace.soc.push_back(energy * 100.0 / capacity);
            record.storedEnergy[h] += energy;
            // At most one of the two is above zero. In the example, charged is 5 kWh and its
            // expenditure 5 * 0.15 = 0.75.
            const double charged = std::max(-power, 0.0) * step;
            const double discharged = std::max(power, 0.0) * step;
            g_batterySellingOffer[h][b].push_back(0.2);
            g_batteryChargingExpenditure[h][b].push_back(charged * 0.15);
            g_batteryDischargeCostBasis[h][b].push_back(discharged * 0.15);
            g_batteryDischargeRevenue[h][b].push_back(discharged * 0.2);
            g_batteryInventoryValue[h][b].push_back(energy * 0.15);
            g_batteryChargedEnergy[h][b].push_back(charged);
            g_batteryDischargedEnergy[h][b].push_back(discharged);
            break;
        }
        case EntityKinds::Sinker:
            trace.power.push_back(day.sun > 0.8 ? 18.0 * day.sun * jitter : 0.0);
            break;
        case EntityKinds::ExternalProvider:
            trace.power.push_back(60.0 * day.evening * (1.0 - day.sun) * jitter);
            break;
        default:
            break;
        }
    }
    for (const LineRecord& line : g_lines) {
        // Power flows from the sunnier end; one direction per interval.
        const double sunA = dayPhase(record.start, static_cast<std::size_t>(line.hubA)).sun;
        const double sunB = dayPhase(record.start, static_cast<std::size_t>(line.hubB)).sun;
        // A sunshine difference of 0.2 already uses 80 % of the line, and 0.25 or more fills it.
        // When both ends are dark, only the noise is left, below a tenth of capacity.
        const double share = std::min(std::fabs(sunA - sunB) * 4.0 + 0.1 * noise.next(), 1.0);
        // Equal sunshine counts as A to B, so exactly one of the two directions can be non-zero.
        const double forward = sunA >= sunB ? line.capacityAB * share : 0.0;
        const double reverse = sunA < sunB ? line.capacityBA * share : 0.0;
        record.sentAB.push_back(forward);
        record.sentBA.push_back(reverse);
        record.net.push_back(forward - reverse);
        record.limitAB.push_back(line.capacityAB);
        record.limitBA.push_back(line.capacityBA);
    }
    g_procurementFundingBalance.push_back(0.0);
    g_intervals.push_back(std::move(record));
}

} // namespace synthetic

// Replaces the configuration and every recorded table by a completed synthetic run.
inline void fillSyntheticRun(const SyntheticRunShape& shape) {
    g_configuration = synthetic::configuration(shape);
    // Must follow the new configuration and precede the loops below, which walk the traces and
    // HUBs it lays out.
    resetRecordedResultsForRun(g_configuration);
    const auto n = static_cast<std::size_t>(shape.intervals);
    for (EntityTrace& trace : g_entityTraces) {
        trace.power.reserve(n);
        if (trace.kind == EntityKinds::BStorage) {
            trace.soc.reserve(n);
        }
    }
    g_intervals.reserve(n);
    // The starting energy in kWh of every battery in one flat list, in the order in which
    // appendInterval steps through it.
    std::vector<double> stored;
    for (const HubRecord& hub : g_hubs) {
        for (const ResourceRecord& battery : hub.bStorage) {
            stored.push_back(battery.capacity * battery.initialSoc / 100.0);
        }
    }
    // Created anew for each fill, so a shape gives the same tables whatever was filled before it.
    synthetic::Noise noise;
    for (std::size_t i = 0; i < n; ++i) {
        synthetic::appendInterval(i, shape.step, stored, noise);
    }
    g_resultsValid = true;
}

// Fills the tables unless they hold this shape already (a fill of the large run takes seconds).
inline void useSyntheticRun(const SyntheticRunShape& shape) {
    // One copy for the whole program, even when several sources include this header. It records
    // the fills made through this function.
    static SyntheticRunShape current{0, 0, 0};
    if (!(current == shape)) {
        fillSyntheticRun(shape);
        current = shape;
    }
}
