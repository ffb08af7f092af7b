#pragma once

// A generated network the engine runs to the end: HUBs on a ring with chords (resources of
// each kind per HUB) or fully meshed (one of each kind), with daily profiles, External
// Providers and Sinkers enough for every interval to complete.

#include "engine/configuration.h"
#include "engine/configuration_state.h"

#include <string>
#include <vector>

namespace generated_network {

inline ResourceRecord makeResource(const std::string& id, double power, double tariff) {
    ResourceRecord record;
    record.id = id;
    record.power = power;
    record.capacity = power;
    record.linkCapacity = power * 1.5;
    record.tariff = tariff;
    return record;
}

inline std::vector<ProfilePoint> dailyProfile(double low, double high, int phase) {
    const double shift = static_cast<double>(phase % 6);
    return {{0.0, low}, {6.0 + shift, high}, {12.0 + shift, low}, {18.0, high}, {24.0, low}};
}

enum class Topology { RingWithChords, FullMesh };

inline LineRecord makeLine(int a, int b, double capacity) {
    LineRecord line;
    line.hubA = a;
    line.hubB = b;
    line.capacityAB = capacity;
    line.capacityBA = capacity;
    line.efficiencyAB = 0.97;
    line.efficiencyBA = 0.96;
    line.length = 5.0 + (a * 7 + b * 3) % 20;
    line.singleDirection = (a + b) % 2 == 0;
    return line;
}

// HUBs on a ring with chords, `resourcesPerKind` resources of each kind per HUB, every HUB
// able to absorb its own surplus.
inline void installRingWithChords(int hubs, int resourcesPerKind) {
    for (int h = 0; h < hubs; ++h) {
        HubRecord& hub = g_hubs[h];
        const std::string prefix = std::string("H").append(std::to_string(h + 1)).append("_");
        for (int j = 0; j < resourcesPerKind; ++j) {
            ResourceRecord provider =
                makeResource(prefix + "P" + std::to_string(j), 30.0, 0.08 + 0.01 * ((h + j) % 5));
            provider.profilePeriod = 24.0;
            provider.profile = dailyProfile(5.0, 30.0, h + j);
            hub.providers.push_back(provider);
            ResourceRecord consumer = makeResource(prefix + "C" + std::to_string(j), 22.0, 0.25);
            consumer.profilePeriod = 24.0;
            consumer.profile = dailyProfile(8.0, 22.0, h + 2 * j + 3);
            consumer.linkEfficiency = 0.97;
            consumer.linkCapacity = 40.0;
            hub.consumers.push_back(consumer);
            ResourceRecord battery = makeResource(prefix + "B" + std::to_string(j), 10.0, 0.05);
            battery.capacity = 40.0;
            battery.linkEfficiency = 0.95;
            battery.initialSoc = 60.0;
            battery.chargingMode = j % 6;
            hub.bStorage.push_back(battery);
            ResourceRecord sinker = makeResource(prefix + "S" + std::to_string(j), 40.0, 0.0);
            sinker.linkCapacity = 40.0;
            hub.sinkers.push_back(sinker);
        }
        g_externalProviders[h] = {false, "", true, 200.0, 0.30, 200.0, 2.0};
    }
    for (int h = 0; h < hubs; ++h) {
        g_lines.push_back(makeLine(h, (h + 1) % hubs, 40.0));
        if (hubs > 4 && h % 2 == 0 && h < hubs / 2) {
            g_lines.push_back(makeLine(h, (h + hubs / 2) % hubs, 40.0));
        }
    }
}

// Every pair of HUBs joined, one resource of each kind per HUB, and the routes kept busy: the
// even HUBs generate far more than they use while the odd ones lack power, each Sinker takes
// only part of its HUB's surplus, batteries charge whenever they can, and the lines (of
// differing lengths and efficiencies) carry 15 kW each way.
inline void installFullMesh(int hubs) {
    for (int h = 0; h < hubs; ++h) {
        HubRecord& hub = g_hubs[h];
        const std::string prefix = std::string("H").append(std::to_string(h + 1)).append("_");
        const bool generating = h % 2 == 0;
        ResourceRecord provider = makeResource(prefix + "P0", 45.0, 0.06 + 0.01 * (h % 7));
        provider.profilePeriod = 24.0;
        provider.profile = generating ? dailyProfile(10.0, 45.0, h) : dailyProfile(0.0, 8.0, h);
        hub.providers.push_back(provider);
        ResourceRecord consumer = makeResource(prefix + "C0", 22.0, 0.25);
        consumer.profilePeriod = 24.0;
        consumer.profile = dailyProfile(10.0, 20.0, h + 3);
        consumer.linkEfficiency = 0.97;
        consumer.linkCapacity = 40.0;
        hub.consumers.push_back(consumer);
        ResourceRecord battery = makeResource(prefix + "B0", 15.0, 0.05);
        battery.capacity = 60.0;
        battery.linkEfficiency = 0.95;
        battery.initialSoc = 50.0;
        battery.chargingMode = 0;
        hub.bStorage.push_back(battery);
        ResourceRecord sinker = makeResource(prefix + "S0", 8.0, 0.01);
        sinker.linkCapacity = 8.0;
        hub.sinkers.push_back(sinker);
        g_externalProviders[h] = {false, "", true, 100.0, 0.30, 100.0, 2.0};
    }
    for (int a = 0; a < hubs; ++a) {
        for (int b = a + 1; b < hubs; ++b) {
            LineRecord line = makeLine(a, b, 15.0);
            line.length = 5.0 + static_cast<double>((a * 7 + b * 13) % 20);
            line.efficiencyAB = 0.90 + static_cast<double>((a + 2 * b) % 10) / 100.0;
            line.efficiencyBA = 0.90 + static_cast<double>((2 * a + b) % 10) / 100.0;
            g_lines.push_back(line);
        }
    }
}

inline void installNetwork(int hubs, int intervals, Topology topology, int resourcesPerKind) {
    g_configuration = defaultConfiguration();
    g_hubs.assign(hubs, HubRecord{});
    g_externalProviders.assign(hubs, ExternalProviderRecord{});
    g_lines.clear();
    if (topology == Topology::FullMesh) {
        installFullMesh(hubs);
    } else {
        installRingWithChords(hubs, resourcesPerKind);
    }
    g_timeStep = 0.25;
    g_duration = intervals * g_timeStep;
    g_mode = 0;
}

} // namespace generated_network
