#pragma once

// The records of the network configuration and the default two-HUB network.

#include <string>
#include <vector>

namespace EntityKinds {
constexpr int Provider = 0;
constexpr int Consumer = 1;
constexpr int BStorage = 2;
constexpr int Sinker = 3;
constexpr int ExternalProvider = 4;
} // namespace EntityKinds

constexpr int kMaxHubs = 32;
constexpr int kMaxResourcesPerList = 200;
constexpr int kMaxProfileSamples = 10000;
constexpr int kMaxIntervals = 100000;

struct ProfilePoint {
    double time = 0.0;  // h
    double value = 0.0; // kW

    bool operator==(const ProfilePoint&) const = default;
};

struct ResourceRecord {
    bool fixedAtPmax = false;
    std::string description;
    std::string id;
    double power = 0.0;
    double capacity = 0.0;
    double tariff = 0.0;
    double linkCapacity = 0.0;
    double linkEfficiency = 1.0;
    double profilePeriod = 0.0;
    double distance = 0.0;
    double initialSoc = 95.0;
    double minSoc = 25.0;
    double maxSoc = 95.0;
    double sellProfit = 5.0;
    int chargingMode = 2;
    double maxCharge = -1.0;
    std::vector<ProfilePoint> profile;

    bool operator==(const ResourceRecord&) const = default;
};

struct HubRecord {
    std::vector<ResourceRecord> providers;
    std::vector<ResourceRecord> consumers;
    std::vector<ResourceRecord> bStorage;
    std::vector<ResourceRecord> sinkers;

    bool operator==(const HubRecord&) const = default;
};

struct ExternalProviderRecord {
    bool fixedAtPmax = false;
    std::string description;
    bool enabled = false;
    double pmax = 0.0;
    double tariff = 0.0;
    double lineCapacity = 0.0;
    double lineLength = 0.0;

    bool operator==(const ExternalProviderRecord&) const = default;
};

struct LineRecord {
    int hubA = 0;
    int hubB = 0;
    double capacityAB = 0.0;
    double efficiencyAB = 1.0;
    double length = 0.0;
    double capacityBA = 0.0;
    double efficiencyBA = 1.0;
    bool singleDirection = true;

    bool operator==(const LineRecord&) const = default;
};

// A legacy HUB event: generation of the HUB is multiplied by (1 - fraction) while start <= t < end.
struct DeratingWindow {
    int hub = 0;
    double start = 0.0;
    double end = 0.0;
    double fraction = 0.0;

    bool operator==(const DeratingWindow&) const = default;
};

struct EventPoint {
    double time = 0.0;    // h
    double percent = 0.0; // 0..100

    bool operator==(const EventPoint&) const = default;
};

struct PerformanceEvent {
    int hub = 0;
    int kind = 0;  // EntityKinds::Provider, BStorage or ExternalProvider
    int index = 0; // position in the HUB's list; 0 for the External Provider
    std::vector<EventPoint> points;
    bool enabled = true;

    bool operator==(const PerformanceEvent&) const = default;
};

// The network itself; copied whole for snapshots and rollback.
struct ConfigurationAggregate {
    std::vector<ExternalProviderRecord> externalProviders;
    std::vector<HubRecord> hubs;
    std::vector<LineRecord> lines;
    double transmissionTariff = 0.0; // EUR/(kWh*km)
    std::vector<DeratingWindow> deratingWindows;
    std::vector<PerformanceEvent> performanceEvents;
    double duration = 24.0;
    double step = 0.5;
    double reservedSimValue = 0.4;
    double horizon = 0.5;
    int mode = 0;

    bool operator==(const ConfigurationAggregate&) const = default;
};

ConfigurationAggregate defaultConfiguration();

// The list of that kind: 0 providers, 1 consumers, 2 bStorage, any other value sinkers.
const std::vector<ResourceRecord>& hubResourceList(const HubRecord& hub, int kind);
std::vector<ResourceRecord>& hubResourceList(HubRecord& hub, int kind);

// A HUB as texts name it: "HUB" + its number from 1, no blank ("HUB1" for index 0).
std::string hubLabel(int hub);
std::string hubLabel(std::size_t hub);

// The list's name in texts: "Providers", "Consumers", "B_Storage", any other kind "Sinkers".
const char* resourceListName(int kind);
