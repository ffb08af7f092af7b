#include "results/power_series.h"

#include "engine/configuration_state.h"
#include "results/series_registry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;
using HubRows = std::vector<Row>; // [hub][interval]

double entryOr(const std::vector<double>& list, std::size_t index, double fallback) {
    return index < list.size() ? list[index] : fallback;
}

bool validHub(int hub) {
    return hub >= 0 && static_cast<std::size_t>(hub) < g_hubs.size();
}

std::string hubText(int hub) {
    return "HUB" + std::to_string(hub + 1);
}

std::string lineText(std::size_t index, const LineRecord& line) {
    return "Line " + std::to_string(index + 1) + ": " + hubText(line.hubA) + " -> " +
           hubText(line.hubB);
}

// Entry `line` of every interval's signed sent power, 0 where an interval has none.
Row lineNetValues(std::size_t line) {
    Row values;
    values.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        values.push_back(entryOr(interval.net, line, 0.0));
    }
    return values;
}

// (1/eta - 1) for the Sinker the trace names in its HUB: the share of absorbed power lost on
// its own link. 0 when none matches or its efficiency is unusable.
double sinkerLinkLossFactor(const EntityTrace& trace) {
    for (const ResourceRecord& sinker : g_hubs[static_cast<std::size_t>(trace.hub)].sinkers) {
        if (sinker.id == trace.name) {
            return sinker.linkEfficiency > 1e-12 ? 1.0 / sinker.linkEfficiency - 1.0 : 0.0;
        }
    }
    return 0.0;
}

// The per-HUB columns of one run, each [hub][interval].
struct PowerColumns {
    HubRows generation, demand, discharge, charging, sinker, sinkerLoss, external, received, sent,
        served, residual, unserved;
    Row transmissionLoss;

    PowerColumns(std::size_t hubs, std::size_t n)
        : generation(hubs, Row(n, 0.0)), demand(generation), discharge(generation),
          charging(generation), sinker(generation), sinkerLoss(generation), external(generation),
          received(generation), sent(generation), served(generation), residual(generation),
          unserved(generation), transmissionLoss(n, 0.0) {}
};

void addTracePowers(PowerColumns& columns, std::size_t n) {
    for (const EntityTrace& trace : g_entityTraces) {
        if (!validHub(trace.hub)) {
            continue;
        }
        const auto h = static_cast<std::size_t>(trace.hub);
        const std::size_t count = std::min(n, trace.power.size());
        const double lossFactor =
            trace.kind == EntityKinds::Sinker ? sinkerLinkLossFactor(trace) : 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            const double p = trace.power[i];
            switch (trace.kind) {
            case EntityKinds::Provider:
                columns.generation[h][i] += std::max(p, 0.0);
                break;
            case EntityKinds::Consumer:
                columns.demand[h][i] += std::max(p, 0.0);
                break;
            case EntityKinds::BStorage:
                columns.discharge[h][i] += std::max(p, 0.0);
                columns.charging[h][i] += std::max(-p, 0.0);
                break;
            case EntityKinds::Sinker:
                columns.sinker[h][i] += std::max(p, 0.0);
                columns.sinkerLoss[h][i] += lossFactor * std::max(p, 0.0);
                break;
            case EntityKinds::ExternalProvider:
                columns.external[h][i] += std::max(p, 0.0);
                break;
            default:
                break;
            }
        }
    }
}

void addLineFlows(PowerColumns& columns, const IntervalRecord& interval, std::size_t i) {
    const auto hubs = static_cast<int>(g_hubs.size());
    const std::size_t lines = std::min(g_lines.size(), interval.net.size());
    for (std::size_t j = 0; j < lines; ++j) {
        const LineRecord& line = g_lines[j];
        if (line.hubA < 0 || line.hubA >= hubs || line.hubB < 0 || line.hubB >= hubs) {
            continue;
        }
        const auto a = static_cast<std::size_t>(line.hubA);
        const auto b = static_cast<std::size_t>(line.hubB);
        const double forward = entryOr(interval.sentAB, j, 0.0);
        const double reverse = entryOr(interval.sentBA, j, 0.0);
        columns.sent[a][i] += forward;
        columns.received[b][i] += forward * line.efficiencyAB;
        columns.sent[b][i] += reverse;
        columns.received[a][i] += reverse * line.efficiencyBA;
        columns.transmissionLoss[i] +=
            (1.0 - line.efficiencyAB) * forward + (1.0 - line.efficiencyBA) * reverse;
    }
}

void settleHubBalances(PowerColumns& columns, const IntervalRecord& interval, std::size_t i) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const double unserved = std::max(entryOr(interval.unserved, h, 0.0), 0.0);
        columns.unserved[h][i] = unserved;
        const double served = std::max(columns.demand[h][i] - unserved, 0.0);
        columns.served[h][i] = served;
        columns.residual[h][i] = columns.external[h][i] + columns.generation[h][i] +
                                 columns.discharge[h][i] + columns.received[h][i] - served -
                                 columns.charging[h][i] - columns.sinker[h][i] -
                                 columns.sinkerLoss[h][i] - columns.sent[h][i];
    }
}

Row networkSum(const HubRows& rows, std::size_t n) {
    Row total(n, 0.0);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < n; ++i) {
            total[i] += row[i];
        }
    }
    return total;
}

void registerHubColumns(PowerColumns& columns) {
    const std::pair<const char*, HubRows*> titles[] = {
        {"internal generation [kW]", &columns.generation},
        {"consumer demand [kW]", &columns.demand},
        {"served consumer demand [kW]", &columns.served},
        {"battery discharge [kW]", &columns.discharge},
        {"battery charging [kW]", &columns.charging},
        {"sinker absorbed power [kW]", &columns.sinker},
        {"incoming inter-HUB received [kW]", &columns.received},
        {"outgoing inter-HUB sent [kW]", &columns.sent},
        {"power-balance residual [kW]", &columns.residual},
    };
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const std::string subject = hubText(static_cast<int>(h)) + kSeriesLabelSeparator;
        for (const auto& [title, rows] : titles) {
            registerResourcePowerSeries(subject + title, std::move((*rows)[h]),
                                        SeriesKinds::Derived);
        }
    }
}

} // namespace

void buildHubBalanceSeries() {
    g_hubBalanceSeries.clear();
    const std::size_t n = g_intervals.size();
    HubRows balance(g_hubs.size(), Row(n, 0.0));
    for (const EntityTrace& trace : g_entityTraces) {
        if (!validHub(trace.hub) || trace.kind == EntityKinds::ExternalProvider) {
            continue;
        }
        const bool supplies =
            trace.kind == EntityKinds::Provider || trace.kind == EntityKinds::BStorage;
        const bool draws = trace.kind == EntityKinds::Consumer || trace.kind == EntityKinds::Sinker;
        Row& row = balance[static_cast<std::size_t>(trace.hub)];
        const std::size_t count = std::min(n, trace.power.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (supplies) {
                row[i] += trace.power[i];
            } else if (draws) {
                row[i] -= trace.power[i];
            }
        }
    }
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        EntityTrace series;
        series.name = hubText(static_cast<int>(h)) + " - Power HUB Balance";
        series.hub = static_cast<int>(h);
        series.kind = SeriesKinds::HubBalance;
        series.power = std::move(balance[h]);
        g_hubBalanceSeries.push_back(std::move(series));
    }
}

void buildLineSentSeries() {
    g_linePowerSeries.clear();
    for (std::size_t j = 0; j < g_lines.size(); ++j) {
        EntityTrace series;
        series.name = lineText(j, g_lines[j]) + " (signed sent)";
        series.hub = -1;
        series.kind = SeriesKinds::LineSent;
        series.power = lineNetValues(j);
        g_linePowerSeries.push_back(std::move(series));
    }
}

void buildPowerColumnSeries() {
    g_resourcePowerSeries.clear();
    const std::size_t n = g_intervals.size();
    PowerColumns columns(g_hubs.size(), n);
    addTracePowers(columns, n);
    for (std::size_t i = 0; i < n; ++i) {
        addLineFlows(columns, g_intervals[i], i);
        settleHubBalances(columns, g_intervals[i], i);
    }
    // The network sums go first: registering moves the HUB rows away.
    std::vector<std::pair<const char*, Row>> network;
    network.emplace_back("total internal generation [kW]", networkSum(columns.generation, n));
    network.emplace_back("total external procurement [kW]", networkSum(columns.external, n));
    network.emplace_back("total consumer demand [kW]", networkSum(columns.demand, n));
    network.emplace_back("served consumer demand [kW]", networkSum(columns.served, n));
    network.emplace_back("unserved demand [kW]", networkSum(columns.unserved, n));
    network.emplace_back("battery discharge [kW]", networkSum(columns.discharge, n));
    network.emplace_back("battery charging [kW]", networkSum(columns.charging, n));
    network.emplace_back("sinker absorption [kW]", networkSum(columns.sinker, n));
    network.emplace_back("inter-HUB transmission losses [kW]", std::move(columns.transmissionLoss));
    network.emplace_back("sinker local-link losses [kW]", networkSum(columns.sinkerLoss, n));
    network.emplace_back("power-balance residual [kW]", networkSum(columns.residual, n));

    registerHubColumns(columns);
    for (std::size_t j = 0; j < g_lines.size(); ++j) {
        registerResourcePowerSeries(lineText(j, g_lines[j]) + " signed sent [kW]", lineNetValues(j),
                                    SeriesKinds::LineSent);
    }
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        if (h < g_externalProviders.size() && g_externalProviders[h].enabled) {
            registerResourcePowerSeries(hubText(static_cast<int>(h)) +
                                            " | External Provider imported power [kW]",
                                        std::move(columns.external[h]), SeriesKinds::Derived);
        }
    }
    for (auto& [title, values] : network) {
        registerResourcePowerSeries(std::string("NETWORK | ") + title, std::move(values),
                                    SeriesKinds::Derived);
    }
}

double consumerLinkEfficiency(const EntityTrace& trace) {
    if (!validHub(trace.hub)) {
        return 1.0;
    }
    for (const ResourceRecord& consumer : g_hubs[static_cast<std::size_t>(trace.hub)].consumers) {
        if (consumer.id == trace.name) {
            return consumer.linkEfficiency;
        }
    }
    return 1.0;
}

double servedConsumerPower(const EntityTrace& trace, std::size_t i) {
    if (trace.hub < 0 || i >= g_intervals.size() || i >= trace.power.size()) {
        return 0.0;
    }
    const IntervalRecord& interval = g_intervals[i];
    const auto h = static_cast<std::size_t>(trace.hub);
    const double demand = entryOr(interval.demand, h, 0.0);
    if (demand <= 1e-12) {
        return 0.0;
    }
    const double served = std::max(demand - entryOr(interval.unserved, h, 0.0), 0.0);
    return served * std::max(trace.power[i], 0.0) / demand;
}
