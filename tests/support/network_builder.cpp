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
