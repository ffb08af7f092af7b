/*
 * Reconciles a completed run's money interval by interval: battery inventories first, then a fixed
 * set of accounts. readEconomicAuditInputs checks the global result tables and gathers tariffs,
 * bill sums and battery positions. auditRecordedEconomics then walks the intervals in parallel
 * parts, where auditInterval writes each interval's amounts into its own slice of one flat array.
 * The result is a RecordedRows that recomputes battery rows from the global tables on demand, so
 * those tables must stay unchanged while it is in use. ListedRows gives the same interface over a
 * stored list and also serves as the empty result.
 */
#include "results/economic_audit_rows.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/parallel_parts.h"
#include "engine/results_state.h"
#include "results/consumer_economics.h"
#include "results/power_series.h"
#include "results/series_registry.h"
#include "results/transmission_charges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <unordered_map>

namespace {

using Row = std::vector<double>;

// An interval's pass runs in parts of at least this many intervals.
constexpr std::size_t kIntervalsPerPart = 2048;

// Accepts 0 to g_hubs.size() - 1: with 3 HUBs, 0 and 2 pass while -1 and 3 fail.
bool validHub(int hub) {
    return hub >= 0 && static_cast<std::size_t>(hub) < g_hubs.size();
}

bool hasConsumer() {
    return std::any_of(g_entityTraces.begin(), g_entityTraces.end(), [](const EntityTrace& trace) {
        return trace.kind == EntityKinds::Consumer;
    });
}

// Every trace needs a valid HUB and a complete power series, but only Provider entries need
// complete rows in the four tables. Entries of other kinds may leave their rows empty.
bool providerTablesComplete() {
    const std::size_t entries = g_entityTraces.size();
    const EntitySeriesTable* tables[] = {&g_providerSoldPower, &g_providerSettlementPrice,
                                         &g_providerUnsoldCompensation, &g_providerOfferedPower};
    // The sizes are compared before the parallel loop because that loop indexes each table by
    // trace position.
    for (const EntitySeriesTable* table : tables) {
        if (table->size() != entries) {
            return false;
        }
    }
    // Chars rather than bools: std::vector<bool> packs its values into shared words, so parts
    // writing neighbouring entries at the same time would race.
    std::vector<char> complete(entries, 0);
    inParallelParts(entries, 8, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t e = begin; e < end; ++e) {
            const EntityTrace& trace = g_entityTraces[e];
            complete[e] = validHub(trace.hub) && isCompleteSeries(trace.power) &&
                          (trace.kind != EntityKinds::Provider ||
                           std::all_of(std::begin(tables), std::end(tables),
                                       [e](const EntitySeriesTable* table) {
                                           return isCompleteSeries((*table)[e]);
                                       }));
        }
    });
    return std::all_of(complete.begin(), complete.end(), [](char c) { return c != 0; });
}

// Compares lengths only; whether the values are finite is not tested here.
bool intervalsComplete() {
    const std::size_t hubs = g_hubs.size();
    const std::size_t lines = g_lines.size();
    return std::all_of(g_intervals.begin(), g_intervals.end(), [&](const IntervalRecord& i) {
        return i.demand.size() == hubs && i.unserved.size() == hubs && i.sentAB.size() == lines &&
               i.sentBA.size() == lines;
    });
}

// auditInterval indexes the battery tables by HUB, battery and interval without bounds checks, so
// it relies on this result. An incomplete selling offer table also empties the audit, although no
// row amount is computed from it.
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
enum BillPart { Bill, Procurement, CompShare, SinkerShare, TransShare, BillParts, NoPart };

// Compares the whole ending, unit included, so the same wording with another unit gives NoPart.
// The result is used as an index into an array of BillParts (5) rows; NoPart is 6, so callers must
// filter it out first.
BillPart billPart(std::string_view label) {
    const std::pair<const char*, BillPart> endings[] = {
        {" | Total estimated expenditure [EUR/interval]", Bill},
        {" | Energy procurement expenditure [EUR/interval]", Procurement},
        {" | Provider compensation share [EUR/interval]", CompShare},
        {" | Sinker remuneration share [EUR/interval]", SinkerShare},
        {" | Transmission line charge [EUR/interval]", TransShare},
    };
    for (const auto& [ending, part] : endings) {
        if (label.ends_with(ending)) {
            return part;
        }
    }
    return NoPart;
}

// The tariff of the Sinker each Sinker entry names (first match of its HUB); false when one
// names none.
bool sinkerTariffs(Row& tariffs) {
    // Entries that are not Sinkers keep 0, which leaves one value per trace and lets entitySums
    // index by entry position.
    tariffs.assign(g_entityTraces.size(), 0.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind != EntityKinds::Sinker) {
            continue;
        }
        if (!validHub(trace.hub)) {
            return false;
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

// The accounts that follow the battery rows in every interval.
constexpr std::size_t kIntervalAccounts = 7;
// The position in this list is the account's index everywhere: kAccountAssessed and the rows array
// in auditInterval must keep the same order, or amounts appear under the wrong name.
const std::array<const char*, kIntervalAccounts> kAccountNames = {
    "Consumer bill components",
    "Provider compensation allocation",
    "Sinker compensation allocation",
    "Transmission charge allocation",
    "Procurement funding balance (signed, informational)",
    "Procurement funding reconciliation",
    "Unallocated compensation and transmission (informational)"};
// The accounts at positions 4 and 6 are for information: their differences count neither towards
// the largest residual nor as violations, so a non-zero funding balance raises no alarm.
constexpr std::array<bool, kIntervalAccounts> kAccountAssessed = {true,  true, true, true,
                                                                  false, true, false};

// One interval's totals over all entity traces. The served energy decides whether auditInterval
// expects any allocation to Consumers; the other fields enter the account rows as amounts.
struct EntitySums {
    double served = 0.0; // W, kWh at the Consumers' terminals
    double providerSales = 0.0;
    double providerComp = 0.0;
    double externalCost = 0.0;
    double sinkerComp = 0.0;
};

// The difference is tested as well because two finite amounts can still overflow when subtracted,
// for instance 1e308 and -1e308.
bool rowFinite(double recorded, double expected) {
    return std::isfinite(recorded) && std::isfinite(expected) && std::isfinite(recorded - expected);
}

// The comparison is strict: at a tolerance of 0.5 a difference of -0.5 passes and -0.6 counts.
bool isViolation(const EconomicAuditRow& row, double tolerance) {
    return row.checked() && std::fabs(row.difference) > tolerance;
}

// Rows given as a list.
class ListedRows : public EconomicAuditRows {
public:
    explicit ListedRows(std::vector<EconomicAuditRow> rows) : rows_(std::move(rows)) {}

    std::size_t size() const override { return rows_.size(); }
    EconomicAuditRow row(std::size_t r) const override { return rows_[r]; }
    double maximumCheckedResidual() const override {
        double largest = 0.0;
        for (const EconomicAuditRow& row : rows_) {
            if (row.checked()) {
                largest = std::max(largest, std::fabs(row.difference));
            }
        }
        return largest;
    }
    std::size_t violations(double tolerance) const override {
        return static_cast<std::size_t>(
            std::count_if(rows_.begin(), rows_.end(), [tolerance](const EconomicAuditRow& r) {
                return isViolation(r, tolerance);
            }));
    }
    // Numbers the accounts by first appearance: rows named A, B, A give the names A, B and the row
    // numbers 0, 1, 0. Rows with equal names fall into one account.
    EconomicAuditAccounts accounts() const override {
        // Held by a shared pointer that rowsOf captures, so the function stays usable after this
        // list is gone and its copies share one vector.
        auto accountOfRow = std::make_shared<std::vector<std::size_t>>();
        accountOfRow->reserve(rows_.size());
        EconomicAuditAccounts accounts;
        std::unordered_map<std::string, std::size_t> known;
        for (const EconomicAuditRow& row : rows_) {
            // The size of names is the next free number. A name already known keeps its old
            // number, because try_emplace leaves an existing entry alone.
            const auto [found, added] = known.try_emplace(row.account, accounts.names.size());
            if (added) {
                accounts.names.push_back(row.account);
            }
            accountOfRow->push_back(found->second);
        }
        accounts.rowsOf = [accountOfRow](std::size_t account) {
            std::vector<std::size_t> rows;
            // Each call scans all rows; an account number that no row has gives an empty list.
            for (std::size_t r = 0; r < accountOfRow->size(); ++r) {
                if ((*accountOfRow)[r] == account) {
                    rows.push_back(r);
                }
            }
            return rows;
        };
        return accounts;
    }
    std::size_t heldBytes() const override {
        std::size_t bytes = rows_.capacity() * sizeof(EconomicAuditRow);
        for (const EconomicAuditRow& row : rows_) {
            // A capacity of up to 15 is taken to fit inside the string object, which sizeof has
            // already counted. A capacity of 40 adds 41 bytes, the extra one for the terminator.
            bytes += row.account.capacity() > 15 ? row.account.capacity() + 1 : 0;
        }
        return bytes;
    }

private:
    std::vector<EconomicAuditRow> rows_;
};

} // namespace

// Filled once, then shared read-only by the pass and the RecordedRows it returns. batteryAccounts
// and batteries run in parallel: position k in both is battery row k of every interval. The bills
// rows stay empty when the run has no Consumers.
struct EconomicAuditInputs {
    bool consumers = false;
    std::array<Row, BillParts> bills; // per interval, each Consumer bill sum
    std::shared_ptr<const TransmissionCharges> charges;
    Row sinkerTariff;       // per entry
    Row consumerEfficiency; // per entry
    std::vector<std::string> batteryAccounts;
    std::vector<std::pair<std::size_t, std::size_t>> batteries; // (HUB, position)
};

namespace {

// The recorded run's rows: per interval the battery rows, read from the tables when asked for,
// then the seven accounts, whose amounts the pass keeps (14 numbers an interval).
class RecordedRows : public EconomicAuditRows {
public:
    // perInterval_ is computed from the member inputs_, since the parameter has already been moved
    // from. This relies on inputs_ being declared before perInterval_.
    RecordedRows(std::shared_ptr<const EconomicAuditInputs> inputs, Row amounts,
                 double maximumResidual)
        : inputs_(std::move(inputs)), amounts_(std::move(amounts)),
          perInterval_(inputs_->batteries.size() + kIntervalAccounts),
          maximumResidual_(maximumResidual) {}

    std::size_t size() const override { return g_intervals.size() * perInterval_; }

    // Splits the row number into interval and position. With 2 batteries an interval has 9 rows,
    // so row 21 is interval 2, position 3, which is account 1; its recorded and expected amounts
    // are at 2 * (2 * 7 + 1) = 30 and 31.
    EconomicAuditRow row(std::size_t r) const override {
        const std::size_t i = r / perInterval_;
        const std::size_t k = r % perInterval_;
        EconomicAuditRow row;
        row.time = g_intervals[i].start;
        double recorded = 0.0;
        double expected = 0.0;
        if (k < inputs_->batteries.size()) {
            row.account = inputs_->batteryAccounts[k];
            batteryAmounts(k, i, recorded, expected);
            row.assessed = true;
        } else {
            const std::size_t a = k - inputs_->batteries.size();
            row.account = kAccountNames[a];
            recorded = amounts_[2 * (i * kIntervalAccounts + a)];
            expected = amounts_[2 * (i * kIntervalAccounts + a) + 1];
            row.assessed = kAccountAssessed[a];
        }
        row.recorded = recorded;
        row.expected = expected;
        row.difference = recorded - expected;
        return row;
    }

    double maximumCheckedResidual() const override { return maximumResidual_; }

    // Works on the bare amounts instead of calling row(), which would build an account string for
    // every row.
    std::size_t violations(double tolerance) const override {
        const std::size_t n = g_intervals.size();
        std::vector<std::size_t> counts(parallelPartCount(n, kIntervalsPerPart), 0);
        inParallelParts(
            n, kIntervalsPerPart, [&](std::size_t part, std::size_t begin, std::size_t end) {
                // Counted locally and stored once in the part's own slot, so parts share no
                // counter and need no lock.
                std::size_t count = 0;
                for (std::size_t i = begin; i < end; ++i) {
                    for (std::size_t k = 0; k < inputs_->batteries.size(); ++k) {
                        double recorded = 0.0;
                        double expected = 0.0;
                        batteryAmounts(k, i, recorded, expected);
                        // The comparison adds 1 or 0. No flag is consulted because battery rows
                        // are all assessed.
                        count += std::fabs(recorded - expected) > tolerance;
                    }
                    for (std::size_t a = 0; a < kIntervalAccounts; ++a) {
                        const double* pair = &amounts_[2 * (i * kIntervalAccounts + a)];
                        count += kAccountAssessed[a] && std::fabs(pair[0] - pair[1]) > tolerance;
                    }
                }
                counts[part] = count;
            });
        std::size_t total = 0;
        for (std::size_t count : counts) {
            total += count;
        }
        return total;
    }

    // The layout repeats in every interval, so an account's rows are a fixed stride apart: with 9
    // rows an interval and 3 intervals, account 3 has rows 3, 12 and 21. Accounts are told apart
    // by position, so two batteries with the same label stay separate here, unlike in ListedRows.
    EconomicAuditAccounts accounts() const override {
        EconomicAuditAccounts accounts;
        accounts.names = inputs_->batteryAccounts;
        accounts.names.insert(accounts.names.end(), kAccountNames.begin(), kAccountNames.end());
        // Copied into locals so that rowsOf captures plain numbers and does not depend on this
        // object's lifetime.
        const std::size_t per = perInterval_;
        const std::size_t count = size();
        accounts.rowsOf = [per, count](std::size_t account) {
            std::vector<std::size_t> rows;
            for (std::size_t r = account; r < count; r += per) {
                rows.push_back(r);
            }
            return rows;
        };
        return accounts;
    }

    // Counts the arrays of doubles only; the battery labels and the shared transmission charges
    // are left out.
    std::size_t heldBytes() const override {
        std::size_t bytes = amounts_.capacity() * sizeof(double);
        for (const Row& bill : inputs_->bills) {
            bytes += bill.capacity() * sizeof(double);
        }
        return bytes + (inputs_->sinkerTariff.capacity() + inputs_->consumerEfficiency.capacity()) *
                           sizeof(double);
    }

    // The battery row k of interval i: the recorded inventory against the opening value plus
    // charging expenditure less the discharged cost basis.
    void batteryAmounts(std::size_t k, std::size_t i, double& recorded, double& expected) const {
        // auditInterval repeats this formula when it works out the largest residual, so a change
        // here must be made there too. An opening value of 7.5, expenditure of 3 and cost basis of
        // 2 give an expected 8.5.
        const auto [h, b] = inputs_->batteries[k];
        const double opening = i > 0 ? g_batteryInventoryValue[h][b][i - 1]
                                     : openingInventoryValue(g_hubs[h].bStorage[b]);
        recorded = g_batteryInventoryValue[h][b][i];
        expected =
            opening + g_batteryChargingExpenditure[h][b][i] - g_batteryDischargeCostBasis[h][b][i];
    }

private:
    std::shared_ptr<const EconomicAuditInputs> inputs_;
    Row amounts_; // [interval][account][recorded, expected]
    std::size_t perInterval_;
    double maximumResidual_;
};

// Takes the interval's length d as a factor wherever a power becomes an energy or an amount: sold
// power 100 at price 0.2 over d = 0.25 adds 5 to the sales.
EntitySums entitySums(const EconomicAuditInputs& inputs, std::size_t i, double d) {
    EntitySums sums;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        const double power = trace.power[i];
        switch (trace.kind) {
        case EntityKinds::Consumer:
            sums.served += servedConsumerPower(trace, i) * inputs.consumerEfficiency[e] * d;
            break;
        case EntityKinds::Provider:
            sums.providerSales += d * g_providerSoldPower[e][i] * g_providerSettlementPrice[e][i];
            // Added without d, as the table's value is used directly as the interval's amount.
            sums.providerComp += g_providerUnsoldCompensation[e][i];
            break;
        case EntityKinds::ExternalProvider:
            // Negative power counts as zero, so it cannot lower the total cost.
            sums.externalCost += std::max(0.0, power) * d * trace.tariff;
            break;
        case EntityKinds::Sinker:
            sums.sinkerComp += std::max(0.0, power) * d * inputs.sinkerTariff[e];
            break;
        default:
            break;
        }
    }
    return sums;
}

// What one part of the pass found.
struct PartOutcome {
    bool complete = true;
    double maximumResidual = 0.0;
};

// Interval i's seven accounts into `amounts` (recorded, expected each); false when the audit
// must be empty.
bool auditInterval(const EconomicAuditInputs& inputs, std::size_t i, double* amounts,
                   PartOutcome& outcome) {
    const double t = g_intervals[i].start;
    const double d = recordedIntervalLength(t);
    // Written as a negated comparison so that a NaN length is rejected along with zero. One such
    // interval empties the whole audit.
    if (!(d > 0.0)) {
        return false;
    }
    double charge = 0.0;
    double batterySales = 0.0;
    // Battery amounts are checked here but not stored, since RecordedRows recomputes them. The
    // loop also totals charging expenditure and discharge revenue for the procurement
    // reconciliation below.
    for (const auto& [h, b] : inputs.batteries) {
        const double opening = i > 0 ? g_batteryInventoryValue[h][b][i - 1]
                                     : openingInventoryValue(g_hubs[h].bStorage[b]);
        const double expenditure = g_batteryChargingExpenditure[h][b][i];
        const double recorded = g_batteryInventoryValue[h][b][i];
        const double expected = opening + expenditure - g_batteryDischargeCostBasis[h][b][i];
        if (!rowFinite(recorded, expected)) {
            return false;
        }
        outcome.maximumResidual = std::max(outcome.maximumResidual, std::fabs(recorded - expected));
        charge += expenditure;
        batterySales += g_batteryDischargeRevenue[h][b][i];
    }
    const EntitySums sums = entitySums(inputs, i, d);
    // Without Consumers the bill rows are empty and must not be indexed, so each part of the bill
    // reads as 0.
    const auto bill = [&](BillPart part) { return inputs.consumers ? inputs.bills[part][i] : 0.0; };
    // With practically no energy served there is nobody to pass the charges on to, so the three
    // allocation accounts expect 0. Provider compensation of 4 then shows up only in the last
    // account, as 4 recorded against 0 billed.
    const bool served = sums.served > 1e-12;
    const double transmission = inputs.charges->totalCharge[i];
    const double funding = g_procurementFundingBalance[i];
    // Pairs of recorded and expected, in the order of kAccountNames. The funding balance has its
    // own informational row and is also the term that closes the reconciliation: external cost 6,
    // provider sales 3, battery sales 1 and funding 2 make 12, which procurement bills of 10 plus
    // battery charging of 2 must match.
    const std::array<std::pair<double, double>, kIntervalAccounts> rows = {{
        {bill(Bill), bill(CompShare) + bill(Procurement) + bill(SinkerShare) + bill(TransShare)},
        {bill(CompShare), served ? sums.providerComp : 0.0},
        {bill(SinkerShare), served ? sums.sinkerComp : 0.0},
        {bill(TransShare), served ? transmission : 0.0},
        {funding, 0.0},
        {bill(Procurement) + charge,
         sums.externalCost + sums.providerSales + batterySales + funding},
        {sums.sinkerComp + sums.providerComp + transmission,
         bill(SinkerShare) + bill(CompShare) + bill(TransShare)},
    }};
    for (std::size_t a = 0; a < kIntervalAccounts; ++a) {
        const auto [recorded, expected] = rows[a];
        // Applies to the informational accounts as well, so a non-finite amount in any of them
        // also empties the audit.
        if (!rowFinite(recorded, expected)) {
            return false;
        }
        if (kAccountAssessed[a]) {
            outcome.maximumResidual =
                std::max(outcome.maximumResidual, std::fabs(recorded - expected));
        }
        amounts[2 * a] = recorded;
        amounts[2 * a + 1] = expected;
    }
    return true;
}

// Per interval, the five Consumer bill sums, series by series in catalogue order; false when a
// series does not cover the run.
bool consumerBillSums(std::size_t n, std::array<Row, BillParts>& sums) {
    for (Row& row : sums) {
        row.assign(n, 0.0);
    }
    for (const SeriesRecord& series : g_consumerEconomicsSeries) {
        // Tested before the label is looked at, so even a series that feeds no sum must cover the
        // run.
        if (series.power.size() != n) {
            return false;
        }
        const BillPart part = billPart(series.name);
        if (part == NoPart) {
            continue;
        }
        const std::span<const double> values = series.power.span();
        // Series whose labels share an ending add into the same sum: values of 2 and 3 in one
        // interval give 5.
        Row& sum = sums[part];
        for (std::size_t i = 0; i < n; ++i) {
            sum[i] += values[i];
        }
    }
    return true;
}

// An empty list rather than null, so callers can use the result without testing the pointer.
std::shared_ptr<const EconomicAuditRows> noRows() {
    return economicAuditRowsOf({});
}

} // namespace

// Builds and stores every row at once, so memory grows with size(): 1000 intervals with 2
// batteries make 9000 rows.
std::vector<EconomicAuditRow> EconomicAuditRows::allRows() const {
    std::vector<EconomicAuditRow> rows;
    rows.reserve(size());
    for (std::size_t r = 0; r < size(); ++r) {
        rows.push_back(row(r));
    }
    return rows;
}

std::shared_ptr<const EconomicAuditRows> economicAuditRowsOf(std::vector<EconomicAuditRow> rows) {
    return std::make_shared<const ListedRows>(std::move(rows));
}

std::shared_ptr<const EconomicAuditInputs> readEconomicAuditInputs() {
    const std::size_t n = g_intervals.size();
    // The records are complete before anything reads them.
    if (!g_resultsValid || n == 0 || !providerTablesComplete() || !intervalsComplete() ||
        !batteryTablesComplete()) {
        return nullptr;
    }
    auto inputs = std::make_shared<EconomicAuditInputs>();
    inputs->consumers = hasConsumer();
    // Has to run before consumerBillSums, which adds up the series rebuilt here.
    if (inputs->consumers && !buildConsumerEconomicsSeries()) {
        return nullptr;
    }
    inputs->charges = keptTransmissionCharges();
    // The charge series must match the interval count because auditInterval indexes it directly.
    if (inputs->charges->totalCharge.size() != n || !sinkerTariffs(inputs->sinkerTariff) ||
        (inputs->consumers && !consumerBillSums(n, inputs->bills))) {
        return nullptr;
    }
    // Other kinds keep a neutral 1, which entitySums does not read.
    inputs->consumerEfficiency.assign(g_entityTraces.size(), 1.0);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (g_entityTraces[e].kind == EntityKinds::Consumer) {
            inputs->consumerEfficiency[e] = consumerLinkEfficiency(g_entityTraces[e]);
        }
    }
    // This nesting fixes the order of the battery rows within every interval. Labels number the
    // HUBs from 1, while the stored pair keeps the index from 0.
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        for (std::size_t b = 0; b < g_hubs[h].bStorage.size(); ++b) {
            inputs->batteryAccounts.push_back("Battery inventory / HUB " + std::to_string(h + 1) +
                                              " / " + g_hubs[h].bStorage[b].id);
            inputs->batteries.emplace_back(h, b);
        }
    }
    return inputs;
}

// Null inputs lead to the empty list. After the parts finish, a single incomplete one discards
// everything, so a partly filled array is not handed out.
std::shared_ptr<const EconomicAuditRows>
auditRecordedEconomics(std::shared_ptr<const EconomicAuditInputs> inputs,
                       const std::atomic<bool>* stop) {
    const std::size_t n = g_intervals.size();
    if (!inputs || !isCompleteSeries(g_procurementFundingBalance)) {
        return noRows();
    }
    // Sized in full before the parts start, so each interval writes to a separate slice without
    // locking; interval 3 begins at 2 * 7 * 3 = 42.
    Row amounts(n * kIntervalAccounts * 2, 0.0);
    std::vector<PartOutcome> parts(parallelPartCount(n, kIntervalsPerPart));
    inParallelParts(
        n, kIntervalsPerPart, [&](std::size_t part, std::size_t begin, std::size_t end) {
            PartOutcome& outcome = parts[part];
            for (std::size_t i = begin; i < end && outcome.complete; ++i) {
                // The flag is polled at interval indices 0, 256, 512 and so on, which keeps the
                // atomic load out of most iterations. Marking the part incomplete makes the merge
                // below return the empty list.
                if (stop != nullptr && i % 256 == 0 && stop->load()) {
                    outcome.complete = false;
                    break;
                }
                outcome.complete =
                    auditInterval(*inputs, i, &amounts[2 * kIntervalAccounts * i], outcome);
            }
        });
    double maximumResidual = 0.0;
    for (const PartOutcome& outcome : parts) {
        if (!outcome.complete) {
            return noRows();
        }
        maximumResidual = std::max(maximumResidual, outcome.maximumResidual);
    }
    return std::make_shared<const RecordedRows>(std::move(inputs), std::move(amounts),
                                                maximumResidual);
}

std::shared_ptr<const EconomicAuditRows> recordedEconomicAudit() {
    return auditRecordedEconomics(readEconomicAuditInputs());
}
