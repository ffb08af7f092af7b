/*
 * Fills the process-wide network configuration, so a call changes state that outlives it.
 * installEmptyHubs comes first because it replaces the HUBs and drops the lines; addLine then
 * appends to what is there, while resource only builds a value for the caller to place.
 * installLargestNetwork runs this sequence itself and also sets the time step and duration, which
 * the other functions leave alone.
 */
#include "support/network_builder.h"

#include "engine/configuration_state.h"

void installEmptyHubs(int n) {
    g_hubs.assign(n, HubRecord{});
    g_externalProviders.assign(n, ExternalProviderRecord{});
    g_lines.clear();
    g_performanceEvents.clear();
    g_deratingWindows.clear();
}

void addLine(int a, int b, double capacity, double efficiency, double length,
             bool singleDirection) {
    LineRecord line;
    line.hubA = a;
    line.hubB = b;
    line.capacityAB = capacity;
    line.capacityBA = capacity;
    line.efficiencyAB = efficiency;
    line.efficiencyBA = efficiency;
    line.length = length;
    line.singleDirection = singleDirection;
    g_lines.push_back(line);
}

ResourceRecord resource(const std::string& id, double power, double linkEfficiency) {
    ResourceRecord record;
    record.id = id;
    record.power = power;
    record.capacity = power;
    record.linkCapacity = power;
    record.linkEfficiency = linkEfficiency;
    return record;
}

void installLargestNetwork() {
    installEmptyHubs(kMaxHubs);
    for (int h = 0; h < kMaxHubs; ++h) {
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            auto& list = hubResourceList(g_hubs[h], kind);
            for (int i = 0; i < kMaxResourcesPerList; ++i) {
                list.push_back(resource("R" + std::to_string(h) + "_" + std::to_string(kind) + "_" +
                                            std::to_string(i),
                                        1.0));
            }
        }
        g_externalProviders[h] = {false, "", true, 10.0, 0.3, 10.0, 1.0};
        // Starting at h + 1 gives each pair one line and no HUB a line to itself: 32 HUBs make 32
        // * 31 / 2 = 496.
        for (int other = h + 1; other < kMaxHubs; ++other) {
            addLine(h, other, 10.0, 1.0, 1.0);
        }
    }
    g_timeStep = 0.25;
    g_duration = 0.25 * kMaxIntervals;
}
