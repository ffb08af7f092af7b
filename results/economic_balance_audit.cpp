#include "results/economic_balance_audit.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/results_state.h"
#include "results/consumer_economics.h"
#include "results/power_series.h"
#include "results/series_registry.h"
#include "results/transmission_charges.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace {

using Row = std::vector<double>;

bool validHub(int hub) {
    return hub >= 0 && static_cast<std::size_t>(hub) < g_hubs.size();
}

bool hasConsumer() {
    return std::any_of(g_entityTraces.begin(), g_entityTraces.end(), [](const EntityTrace& trace) {
        return trace.kind == EntityKinds::Consumer;
    });
}

bool providerTablesComplete() {
    const std::size_t entries = g_entityTraces.size();
    const EntitySeriesTable* tables[] = {&g_providerSoldPower, &g_providerSettlementPrice,
                                         &g_providerUnsoldCompensation, &g_providerOfferedPower};
    for (const EntitySeriesTable* table : tables) {
        if (table->size() != entries) {
            return false;
        }
    }
    for (std::size_t e = 0; e < entries; ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (!validHub(trace.hub) || !isCompleteSeries(trace.power)) {
            return false;
        }
        if (trace.kind == EntityKinds::Provider &&
            !std::all_of(std::begin(tables), std::end(tables), [e](const EntitySeriesTable* table) {
                return isCompleteSeries((*table)[e]);
            })) {
            return false;
        }
    }
    return true;
}

bool intervalsComplete() {
    const std::size_t hubs = g_hubs.size();
    const std::size_t lines = g_lines.size();
    return std::all_of(g_intervals.begin(), g_intervals.end(), [&](const IntervalRecord& i) {
        return i.demand.size() == hubs && i.unserved.size() == hubs && i.sentAB.size() == lines &&
               i.sentBA.size() == lines;
    });
}

bool batteryTablesComplete() {
    for (const BatterySeriesTable* table :
         {&g_batteryChargingExpenditure, &g_batteryDischargeCostBasis, &g_batteryDischargeRevenue,
          &g_batteryInventoryValue, &g_batterySellingOffer}) {
        if (!isCompleteBatteryTable(*table)) {
            return false;
        }
    }
    return true;
}

// Which Consumer bill sum a Consumer economics series feeds, by how its label ends.
enum class BillPart { None, Bill, Procurement, CompShare, SinkerShare, TransShare };

BillPart billPart(std::string_view label) {
    const std::pair<const char*, BillPart> endings[] = {
        {" | Total estimated expenditure [EUR/interval]", BillPart::Bill},
        {" | Energy procurement expenditure [EUR/interval]", BillPart::Procurement},
        {" | Provider compensation share [EUR/interval]", BillPart::CompShare},
        {" | Sinker remuneration share [EUR/interval]", BillPart::SinkerShare},
        {" | Transmission line charge [EUR/interval]", BillPart::TransShare},
    };
    for (const auto& [ending, part] : endings) {
        if (label.ends_with(ending)) {
            return part;
        }
    }
    return BillPart::None;
}

struct BillSums {
    double bill = 0.0, procurement = 0.0, compShare = 0.0, sinkerShare = 0.0, transShare = 0.0;
};

// Per interval, the five Consumer bill sums; false when a series does not cover the run.
bool consumerBillSums(std::size_t n, std::vector<BillSums>& sums) {
    sums.assign(n, BillSums{});
    for (const SeriesRecord& series : g_consumerEconomicsSeries) {
        if (series.power.size() != n) {
            return false;
        }
        const BillPart part = billPart(series.name);
        if (part == BillPart::None) {
            continue;
        }
        const std::span<const double> values = series.power.span();
        for (std::size_t i = 0; i < n; ++i) {
            BillSums& s = sums[i];
            double& sum = part == BillPart::Bill          ? s.bill
                          : part == BillPart::Procurement ? s.procurement
                          : part == BillPart::CompShare   ? s.compShare
                          : part == BillPart::SinkerShare ? s.sinkerShare
                                                          : s.transShare;
            sum += values[i];
        }
    }
    return true;
}

// The tariff of the Sinker each Sinker entry names (first match of its HUB); false when one
// names none.
bool sinkerTariffs(Row& tariffs) {
    tariffs.assign(g_entityTraces.size(), 0.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind != EntityKinds::Sinker) {
            continue;
        }
        const std::vector<ResourceRecord>& sinkers =
            g_hubs[static_cast<std::size_t>(trace.hub)].sinkers;
        const auto match =
            std::find_if(sinkers.begin(), sinkers.end(),
                         [&](const ResourceRecord& s) { return s.id == trace.name; });
        if (match == sinkers.end()) {
            return false;
        }
        tariffs[e] = match->tariff;
    }
    return true;
}

double openingInventoryValue(const ResourceRecord& battery) {
    return battery.initialSoc / 100.0 * battery.capacity * battery.tariff * battery.linkEfficiency /
           std::max(1.0 + battery.sellProfit / 100.0, 1e-9);
}

struct EntitySums {
    double served = 0.0; // W, kWh at the Consumers' terminals
    double providerSales = 0.0;
    double providerComp = 0.0;
    double externalCost = 0.0;
    double sinkerComp = 0.0;
};

EntitySums entitySums(std::size_t i, double d, const Row& sinkerTariff,
                      const Row& consumerEfficiency) {
    EntitySums sums;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        const double power = trace.power[i];
        switch (trace.kind) {
        case EntityKinds::Consumer:
            sums.served += servedConsumerPower(trace, i) * consumerEfficiency[e] * d;
            break;
        case EntityKinds::Provider:
            sums.providerSales += d * g_providerSoldPower[e][i] * g_providerSettlementPrice[e][i];
            sums.providerComp += g_providerUnsoldCompensation[e][i];
            break;
        case EntityKinds::ExternalProvider:
            sums.externalCost += std::max(0.0, power) * d * trace.tariff;
            break;
        case EntityKinds::Sinker:
            sums.sinkerComp += std::max(0.0, power) * d * sinkerTariff[e];
            break;
        default:
            break;
        }
    }
    return sums;
}

bool rowFinite(const EconomicAuditRow& row) {
    return std::isfinite(row.recorded) && std::isfinite(row.expected) &&
           std::isfinite(row.difference);
}

} // namespace

bool isCompleteSeries(const std::vector<double>& values) {
    return values.size() == g_intervals.size() &&
           std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool isCompleteBatteryTable(const BatterySeriesTable& table) {
    if (table.size() != g_hubs.size()) {
        return false;
    }
    for (std::size_t h = 0; h < table.size(); ++h) {
        if (table[h].size() != g_hubs[h].bStorage.size() ||
            !std::all_of(table[h].begin(), table[h].end(), isCompleteSeries)) {
            return false;
        }
    }
    return true;
}

void appendEconomicAuditRow(std::vector<EconomicAuditRow>& rows, double time,
                            const std::string& account, double recorded, double expected,
                            bool assessed) {
    rows.push_back({time, account, recorded, expected, recorded - expected, assessed});
}

std::vector<EconomicAuditRow> buildEconomicBalanceAudit() {
    const std::size_t n = g_intervals.size();
    if (!g_resultsValid || n == 0 || !providerTablesComplete() || !intervalsComplete() ||
        !batteryTablesComplete()) {
        return {};
    }
    const bool consumers = hasConsumer();
    if (consumers && !buildConsumerEconomicsSeries()) {
        return {};
    }
    const std::shared_ptr<const TransmissionCharges> charges = keptTransmissionCharges();
    const std::vector<double>& totalCharge = charges->totalCharge;
    if (totalCharge.size() != n || !isCompleteSeries(g_procurementFundingBalance)) {
        return {};
    }
    Row sinkerTariff;
    std::vector<BillSums> bills(n);
    if (!sinkerTariffs(sinkerTariff) || (consumers && !consumerBillSums(n, bills))) {
        return {};
    }
    Row consumerEfficiency(g_entityTraces.size(), 1.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (g_entityTraces[e].kind == EntityKinds::Consumer) {
            consumerEfficiency[e] = consumerLinkEfficiency(g_entityTraces[e]);
        }
    }
    std::vector<std::string> batteryAccounts;
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        for (const ResourceRecord& battery : g_hubs[h].bStorage) {
            batteryAccounts.push_back("Battery inventory / HUB " + std::to_string(h + 1) + " / " +
                                      battery.id);
        }
    }

    std::vector<EconomicAuditRow> rows;
    rows.reserve(n * (7 + batteryAccounts.size()));
    for (std::size_t i = 0; i < n; ++i) {
        const double t = g_intervals[i].start;
        const double d = recordedIntervalLength(t);
        if (!(d > 0.0)) {
            return {};
        }
        double charge = 0.0;
        double batterySales = 0.0;
        std::size_t account = 0;
        for (std::size_t h = 0; h < g_hubs.size(); ++h) {
            for (std::size_t b = 0; b < g_hubs[h].bStorage.size(); ++b) {
                const double opening = i > 0 ? g_batteryInventoryValue[h][b][i - 1]
                                             : openingInventoryValue(g_hubs[h].bStorage[b]);
                const double expenditure = g_batteryChargingExpenditure[h][b][i];
                appendEconomicAuditRow(
                    rows, t, batteryAccounts[account++], g_batteryInventoryValue[h][b][i],
                    opening + expenditure - g_batteryDischargeCostBasis[h][b][i], true);
                charge += expenditure;
                batterySales += g_batteryDischargeRevenue[h][b][i];
            }
        }
        const EntitySums sums = entitySums(i, d, sinkerTariff, consumerEfficiency);
        const BillSums& bill = bills[i];
        const bool served = sums.served > 1e-12;
        const double transmission = totalCharge[i];
        const double funding = g_procurementFundingBalance[i];
        appendEconomicAuditRow(
            rows, t, "Consumer bill components", bill.bill,
            bill.compShare + bill.procurement + bill.sinkerShare + bill.transShare, true);
        appendEconomicAuditRow(rows, t, "Provider compensation allocation", bill.compShare,
                               served ? sums.providerComp : 0.0, true);
        appendEconomicAuditRow(rows, t, "Sinker compensation allocation", bill.sinkerShare,
                               served ? sums.sinkerComp : 0.0, true);
        appendEconomicAuditRow(rows, t, "Transmission charge allocation", bill.transShare,
                               served ? transmission : 0.0, true);
        appendEconomicAuditRow(rows, t, "Procurement funding balance (signed, informational)",
                               funding, 0.0, false);
        appendEconomicAuditRow(
            rows, t, "Procurement funding reconciliation", bill.procurement + charge,
            sums.externalCost + sums.providerSales + batterySales + funding, true);
        appendEconomicAuditRow(rows, t, "Unallocated compensation and transmission (informational)",
                               sums.sinkerComp + sums.providerComp + transmission,
                               bill.sinkerShare + bill.compShare + bill.transShare, false);
    }
    if (!std::all_of(rows.begin(), rows.end(), rowFinite)) {
        return {};
    }
    return rows;
}
