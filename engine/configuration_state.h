#pragma once

// The process-wide network configuration and the settings kept beside it.

#include "engine/configuration.h"

#include <string>

struct MarketSettlementFlags {
    bool settleAtHighestTariff = false;
    bool compensateUnsold = false;
    double compensationPercent = 20.0;
};

struct ReportOptions {
    unsigned int power = 15;
    unsigned int economics = 15;
};

inline ConfigurationAggregate g_configuration;

// The members of the live aggregate under the names the engine uses for them.
inline std::vector<ExternalProviderRecord>& g_externalProviders = g_configuration.externalProviders;
inline std::vector<HubRecord>& g_hubs = g_configuration.hubs;
inline std::vector<LineRecord>& g_lines = g_configuration.lines;
inline double& g_transmissionTariff = g_configuration.transmissionTariff;
inline std::vector<DeratingWindow>& g_deratingWindows = g_configuration.deratingWindows;
inline std::vector<PerformanceEvent>& g_performanceEvents = g_configuration.performanceEvents;
inline double& g_duration = g_configuration.duration;
inline double& g_timeStep = g_configuration.step;
inline double& g_reservedSimValue = g_configuration.reservedSimValue;
inline double& g_horizon = g_configuration.horizon;
inline int& g_mode = g_configuration.mode;

inline MarketSettlementFlags g_marketSettlement;
inline ReportOptions g_reportOptions;
inline std::string g_projectPath;
inline std::string g_scenarioNotes;

// "HUB<n> / External Provider", with " (<description>)" when the live External Provider has
// one.
std::string externalProviderLabel(int hub);
