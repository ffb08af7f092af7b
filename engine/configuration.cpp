/*
 * Builds the starting network and maps the numeric resource kinds to a HUB's lists and their
 * names. The two kind switches must agree, since one picks the data and the other the words for
 * it. Both treat an unknown kind as Sinkers instead of failing.
 */
#include "engine/configuration.h"

namespace {

// The numbers are positional and all doubles, so swapped arguments still compile. Fields not set
// here keep the record's defaults, among them 95 percent initial and 25 percent minimum charge.
ResourceRecord makeResource(const char* id, double power, double capacity, double tariff,
                            double linkCapacity) {
    ResourceRecord record;
    record.id = id;
    record.power = power;
    record.capacity = capacity;
    record.tariff = tariff;
    record.linkCapacity = linkCapacity;
    record.linkEfficiency = 1.0;
    return record;
}

} // namespace

ConfigurationAggregate defaultConfiguration() {
    ConfigurationAggregate config;
    config.hubs.resize(2);
    // One External Provider per HUB, matched by index; both stay disabled because the record's
    // default is off.
    config.externalProviders.resize(2);

    config.hubs[0].providers.push_back(makeResource("HUB1_Prov1", 120.0, 120.0, 0.12, 120.0));
    config.hubs[0].consumers.push_back(makeResource("HUB1_Cons1", 100.0, 0.0, 0.25, 100.0));
    // With the default charge of 95 percent, this battery opens a run with 95 of its 100 kWh, and
    // 25 kWh is its floor.
    config.hubs[0].bStorage.push_back(makeResource("HUB1_Bat1", 25.0, 100.0, 0.0, 25.0));
    config.hubs[1].providers.push_back(makeResource("HUB2_Prov1", 55.0, 55.0, 0.13, 55.0));
    config.hubs[1].consumers.push_back(makeResource("HUB2_Cons1", 110.0, 0.0, 0.25, 110.0));
    config.hubs[1].bStorage.push_back(makeResource("HUB2_Bat1", 20.0, 70.0, 0.0, 20.0));

    LineRecord line;
    line.hubA = 0;
    line.hubB = 1;
    line.capacityAB = 50.0;
    line.efficiencyAB = 0.98;
    line.length = 10.0;
    line.capacityBA = 50.0;
    line.efficiencyBA = 0.98;
    line.singleDirection = true;
    config.lines.push_back(line);

    config.transmissionTariff = 0.0;
    config.duration = 24.0;
    config.step = 0.5;
    config.reservedSimValue = 0.4;
    config.horizon = 0.5;
    config.mode = 0;
    return config;
}

const std::vector<ResourceRecord>& hubResourceList(const HubRecord& hub, int kind) {
    switch (kind) {
    case EntityKinds::Provider:
        return hub.providers;
    case EntityKinds::Consumer:
        return hub.consumers;
    case EntityKinds::BStorage:
        return hub.bStorage;
    default:
        return hub.sinkers;
    }
}

std::vector<ResourceRecord>& hubResourceList(HubRecord& hub, int kind) {
    // The const reference selects the const overload; calling with hub itself would recurse
    // without end. Casting const away afterwards is valid because the caller's HUB is not const.
    const HubRecord& constHub = hub;
    return const_cast<std::vector<ResourceRecord>&>(hubResourceList(constHub, kind));
}

const char* resourceListName(int kind) {
    switch (kind) {
    case EntityKinds::Provider:
        return "Providers";
    case EntityKinds::Consumer:
        return "Consumers";
    case EntityKinds::BStorage:
        return "B_Storage";
    default:
        return "Sinkers";
    }
}

std::string hubLabel(int hub) {
    return "HUB" + std::to_string(hub + 1);
}

std::string hubLabel(std::size_t hub) {
    return hubLabel(static_cast<int>(hub));
}
