/*
 * Builds the topology report from the recorded run. writeConditions walks the intervals in order,
 * works out each HUB's power balance from the interval record, the entity traces and the line
 * flows, and collects energies, peaks and active hours in a TopologyAccount. writeConditionRows
 * then works the same balances out again in parts to print the table. The later sections read that
 * account and so must follow writeConditions; the line statistics also go back to the intervals
 * for capacity use. The recorded results are globals that are only read here and must stay
 * unchanged until the text is done.
 */
#include "reports/topology_power_report.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "engine/work_watch.h"
#include "reports/entity_name_annotation.h"
#include "reports/power_report_inputs.h"
#include "reports/report_text_writer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPositive = 1e-8;       // kW, h or kWh: the test of every positive quantity
constexpr double kResidualNotice = 1e-5; // kWh or kW

// One HUB's quantities within one interval, kW.
struct HubConditions {
    double gen = 0.0;
    double demand = 0.0;
    double unserved = 0.0;
    double served = 0.0;
    double discharge = 0.0;
    double charge = 0.0;
    double sink = 0.0;
    // Lost on the sinkers' links in addition to sink, not a part of it.
    double sinkLoss = 0.0;
    double external = 0.0;
    double received = 0.0;
    double sent = 0.0;
};

// One HUB's accumulators over the run.
struct HubRunAccount {
    double gen = 0.0; // energies, kWh
    double demand = 0.0;
    double served = 0.0;
    double unserved = 0.0;
    double charge = 0.0;
    double discharge = 0.0;
    double sink = 0.0;
    double external = 0.0;
    double received = 0.0;
    double sent = 0.0;
    double sinkLoss = 0.0;
    // Signed, so a surplus in one interval cancels a shortfall in another.
    double residual = 0.0;
    double importActive = 0.0; // h
    double exportActive = 0.0;
    double belowDemand = 0.0;
    // The largest sum over all of the HUB's lines within one interval, not the peak of a single
    // line.
    double peakImport = 0.0; // kW
    double peakExport = 0.0;
    double externalPeak = 0.0;
    double externalActive = 0.0; // h

    // The whole for the HUB's inflow shares: it adds up exactly the four inflows that are printed
    // as percentages, so with a positive total these come to 100 %.
    double receivedSupply() const { return gen + discharge + external + received; }
};

// A trace that adds to the HUB conditions: its HUB is configured and its kind is read here.
struct ConditionTrace {
    // Points into g_entityTraces, so that list must not be changed while the traces are in use.
    const std::vector<double>* power = nullptr;
    std::size_t hub = 0;
    int kind = 0;
    double sinkLossFactor = 0.0; // 1/eta - 1 of a Sinker with a usable efficiency
    bool hasSinkLoss = false;
};

// Filters the traces and looks up the sinker efficiencies once, so that the interval loops neither
// search nor test HUB numbers for each trace again.
std::vector<ConditionTrace> conditionTraces(std::size_t hubs) {
    std::vector<ConditionTrace> traces;
    for (const EntityTrace& trace : g_entityTraces) {
        if (!isReportHub(trace.hub, hubs) ||
            (trace.kind != EntityKinds::BStorage && trace.kind != EntityKinds::Sinker &&
             trace.kind != EntityKinds::ExternalProvider)) {
            continue;
        }
        ConditionTrace entry{&trace.power, static_cast<std::size_t>(trace.hub), trace.kind};
        if (trace.kind == EntityKinds::Sinker) {
            for (const ResourceRecord& sinker : g_hubs[entry.hub].sinkers) {
                // The search goes on past a sinker with the right id but an efficiency near zero,
                // which could not be divided by. Without a match hasSinkLoss stays false and no
                // link loss is counted.
                if (sinker.id == trace.name && sinker.linkEfficiency > kPositive) {
                    // The trace is taken as the power behind the link: at efficiency 0.8 the
                    // factor is 0.25, so 10 kW absorbed cost another 2.5 kW on the way.
                    entry.sinkLossFactor = 1.0 / sinker.linkEfficiency - 1.0;
                    entry.hasSinkLoss = true;
                    break;
                }
            }
        }
        traces.push_back(entry);
    }
    return traces;
}

// The line totals and per-line direction state of the time-aligned pass.
struct LineAccount {
    double sent = 0.0;   // kWh
    double losses = 0.0; // kWh
    // Per line the sign of the last net flow that was not idle: 1 from A to B, -1 from B to A, 0
    // before any flow.
    std::vector<int> direction;
    std::vector<long long> reversals;
};

struct TopologyAccount {
    std::vector<HubRunAccount> hubs;
    LineAccount lines;
    // Adds up magnitudes over every HUB and interval, so opposite errors do not cancel as they do
    // in the signed residual.
    double absoluteResidual = 0.0; // kWh
    // The largest magnitude at one HUB in one interval, not a network sum.
    double peakResidual = 0.0;     // kW
};

// Adds the traces' power in interval i to their HUBs. It only ever adds, so the conditions have to
// be reset for the interval first, as intervalConditions does.
void addTraces(std::vector<HubConditions>& hubs, const std::vector<ConditionTrace>& traces,
               std::size_t i) {
    for (const ConditionTrace& trace : traces) {
        const double p = valueAt(*trace.power, i);
        HubConditions& hub = hubs[trace.hub];
        switch (trace.kind) {
        case EntityKinds::BStorage:
            // The sign of a battery's power selects the side: -5 kW adds 5 to charge and 0 to
            // discharge. Each trace is split before it is added, so two batteries working against
            // each other show up on both sides.
            hub.discharge += std::max(p, 0.0);
            hub.charge += std::max(-p, 0.0);
            break;
        case EntityKinds::Sinker:
            hub.sink += std::max(p, 0.0);
            if (trace.hasSinkLoss) {
                hub.sinkLoss += trace.sinkLossFactor * std::max(p, 0.0);
            }
            break;
        // Only external providers get here, because conditionTraces lets no fourth kind through. A
        // new kind admitted there needs its own case, or it would count as external import.
        default:
            hub.external += std::max(p, 0.0);
            break;
        }
    }
}

// Books every line's flow at both of its HUBs and in the line totals. The vectors in account must
// have an entry for each line visited here, since j indexes them directly.
void addLines(std::vector<HubConditions>& hubs, LineAccount& account, const IntervalRecord& record,
              double length) {
    const std::size_t lines = std::min(g_lines.size(), record.net.size());
    for (std::size_t j = 0; j < lines; ++j) {
        const LineRecord& line = g_lines[j];
        // A line with an end outside the report is left out of the HUB sums and the line totals
        // alike, which keeps sent, received and losses comparable.
        if (!isReportHub(line.hubA, hubs.size()) || !isReportHub(line.hubB, hubs.size())) {
            continue;
        }
        const double forward = valueAt(record.sentAB, j);
        const double reverse = valueAt(record.sentBA, j);
        HubConditions& a = hubs[static_cast<std::size_t>(line.hubA)];
        HubConditions& b = hubs[static_cast<std::size_t>(line.hubB)];
        // The sender is charged the full flow and the receiver is credited what arrives: 100 kW
        // forward at efficiency 0.95 gives A 100 sent, B 95 received and 5 kW of loss. The reverse
        // flow is booked separately with its own efficiency, so both HUBs can import and export in
        // the same interval.
        a.sent += forward;
        b.received += forward * line.efficiencyAB;
        b.sent += reverse;
        a.received += reverse * line.efficiencyBA;
        account.sent += (forward + reverse) * length;
        account.losses +=
            ((1.0 - line.efficiencyBA) * reverse + (1.0 - line.efficiencyAB) * forward) * length;
        const double net = record.net[j];
        const int direction = net > kPositive ? 1 : (net < -kPositive ? -1 : 0);
        // An idle interval leaves the stored direction alone, so the net flows +5, 0, -3 count as
        // one reversal. The first flow of a line counts as none, because the stored direction is
        // still 0.
        if (direction != 0) {
            if (account.direction[j] != 0 && account.direction[j] != direction) {
                ++account.reversals[j];
            }
            account.direction[j] = direction;
        }
    }
}

// Inflows less uses; zero means that the HUB balances. With gen 50, received 20, served 60 and
// charge 5 the residual is +5 kW. Unserved demand does not appear, since served already excludes
// it.
double residualOf(const HubConditions& c) {
    return c.gen + c.discharge + c.external + c.received - c.served - c.charge - c.sink -
           c.sinkLoss - c.sent;
}

// Turns one interval's kW into kWh by its length in hours, and adds that length to each activity
// counter whose condition holds. Peaks take the kW value as it is, whatever the length.
void accumulate(HubRunAccount& run, const HubConditions& c, double residual, double length) {
    run.gen += c.gen * length;
    run.demand += c.demand * length;
    run.served += c.served * length;
    run.unserved += c.unserved * length;
    run.charge += c.charge * length;
    run.discharge += c.discharge * length;
    run.sink += c.sink * length;
    run.external += c.external * length;
    run.received += c.received * length;
    run.sent += c.sent * length;
    run.sinkLoss += c.sinkLoss * length;
    run.residual += residual * length;
    if (c.received > kPositive) {
        run.importActive += length;
    }
    if (c.sent > kPositive) {
        run.exportActive += length;
    }
    // The margin keeps rounding differences between equal generation and demand from counting as
    // hours below demand.
    if (c.gen + kPositive < c.demand) {
        run.belowDemand += length;
    }
    run.peakImport = std::max(run.peakImport, c.received);
    run.peakExport = std::max(run.peakExport, c.sent);
    run.externalPeak = std::max(run.externalPeak, c.external);
    if (c.external > kPositive) {
        run.externalActive += length;
    }
}

// The battery column is net, discharge less charge. Link loss of sinkers has no column of its own
// but is contained in the residual, so the printed columns alone need not add up to it.
void writeConditionsRow(ReportTextWriter& out, double start, double end, std::size_t h,
                        const HubConditions& c, double residual) {
    out.line(num(start, 2), "-", num(end, 2), " | HUB", h + 1, " | ", num(c.gen), " | ",
             num(c.demand), " | ", num(c.served), " | ", num(c.unserved), " | ",
             num(c.discharge - c.charge), " | ", num(c.sink), " | ", num(c.received), " | ",
             num(c.sent), " | ", num(c.external), " | ", num(residual));
}

// The conditions of every HUB in interval i; `lines` takes the lines' totals and direction
// changes.
void intervalConditions(std::vector<HubConditions>& hubs, const std::vector<ConditionTrace>& traces,
                        LineAccount& lines, const ReportTimeBase& base, std::size_t i) {
    const IntervalRecord& record = g_intervals[i];
    for (std::size_t h = 0; h < base.hubs; ++h) {
        HubConditions& c = hubs[h];
        // The vector is reused from interval to interval, and the trace and line steps below add
        // to it, so old values would otherwise carry over.
        c = HubConditions{};
        c.gen = std::max(valueAt(record.providerPower, h), 0.0);
        c.demand = std::max(valueAt(record.demand, h), 0.0);
        c.unserved = std::max(valueAt(record.unserved, h), 0.0);
        // Unserved power above the demand gives 0 here, not a negative served value: demand 10
        // with unserved 12 counts as served 0.
        c.served = std::max(c.demand - c.unserved, 0.0);
    }
    addTraces(hubs, traces, i);
    addLines(hubs, lines, record, base.length[i]);
}

// Starts every line with no known direction and no reversals.
LineAccount emptyLineAccount(std::size_t lines) {
    LineAccount account;
    account.direction.assign(lines, 0);
    account.reversals.assign(lines, 0);
    return account;
}

// The rows of a long run run to hundreds of megabytes: they are written side by side in parts
// of this many intervals, each part's conditions worked out again as the totals' pass did.
constexpr std::size_t kIntervalsPerRowPart = 1024;

void writeConditionRows(ReportTextWriter& out, const ReportTimeBase& base,
                        const std::vector<ConditionTrace>& traces) {
    // Rounds up, so a short last part is not lost: 2500 intervals make 3 parts, the last one with
    // intervals 2048 to 2499. No intervals make no parts.
    const std::size_t parts = (base.intervals + kIntervalsPerRowPart - 1) / kIntervalsPerRowPart;
    const std::size_t threads = sharedWorkerThreadCount();
    makePartsInOrder(
        parts, threads, threads + 2,
        [&](std::size_t part) {
            ReportTextWriter rows;
            // Needed only because intervalConditions fills one. Its totals are dropped with the
            // part: the run's totals are already in the account, and reversals across a part
            // boundary would be missed here.
            LineAccount lines = emptyLineAccount(base.lines);
            // Writer, line account and conditions belong to the part, so parts that run at the
            // same time share only data they read.
            std::vector<HubConditions> hubs(base.hubs);
            const std::size_t first = part * kIntervalsPerRowPart;
            const std::size_t last = std::min(first + kIntervalsPerRowPart, base.intervals);
            for (std::size_t i = first; i < last; ++i) {
                intervalConditions(hubs, traces, lines, base, i);
                for (std::size_t h = 0; h < base.hubs; ++h) {
                    writeConditionsRow(rows, base.start[i], base.start[i] + base.length[i], h,
                                       hubs[h], residualOf(hubs[h]));
                }
            }
            return rows.take();
        },
        [&](std::size_t, std::string&& rows) {
            // The only place where the parts touch the common text; they have to arrive in part
            // order for the table to run by time.
            out.append(rows);
            stopPoint();
            return true;
        });
}

// The time-aligned table: a pass over the intervals that fills every accumulator, in interval
// order as the sums need it, then the rows.
TopologyAccount writeConditions(ReportTextWriter& out, const ReportTimeBase& base) {
    out.line("TIME-ALIGNED HUB CONDITIONS (kW)");
    out.line("start-end | HUB | gen | demand | served | unserved | battery +discharge/-charge | "
             "sink | inter-HUB received | inter-HUB sent | external | balance residual");
    TopologyAccount account;
    account.hubs.assign(base.hubs, HubRunAccount{});
    account.lines = emptyLineAccount(base.lines);
    const std::vector<ConditionTrace> traces = conditionTraces(base.hubs);
    std::vector<HubConditions> hubs(base.hubs);
    // Reversals depend on the direction left by the interval before, so this loop cannot be split
    // up as the rows are.
    for (std::size_t i = 0; i < base.intervals; ++i) {
        intervalConditions(hubs, traces, account.lines, base, i);
        const double length = base.length[i];
        for (std::size_t h = 0; h < base.hubs; ++h) {
            const double residual = residualOf(hubs[h]);
            accumulate(account.hubs[h], hubs[h], residual, length);
            // Residuals of +2 and -2 kW for one hour each give a signed integral of 0 kWh, but an
            // absolute one of 4 kWh and a peak of 2 kW.
            account.absoluteResidual += std::fabs(residual) * length;
            account.peakResidual = std::max(account.peakResidual, std::fabs(residual));
        }
        // Reached at intervals 0, 4096, 8192 and so on, which keeps the cost of stopPoint out of
        // most rounds of the loop.
        if ((i & 4095) == 0) {
            stopPoint();
        }
    }
    writeConditionRows(out, base, traces);
    return account;
}

// Adds up the HUBs' energies only. Peaks and active hours are left out, because HUBs may reach
// them at different times and their sum would describe no real moment.
void writeNetworkSummary(ReportTextWriter& out, const TopologyAccount& account) {
    HubRunAccount network;
    for (const HubRunAccount& hub : account.hubs) {
        network.gen += hub.gen;
        network.demand += hub.demand;
        network.served += hub.served;
        network.unserved += hub.unserved;
        network.external += hub.external;
        network.discharge += hub.discharge;
        network.charge += hub.charge;
        network.sink += hub.sink;
        network.received += hub.received;
        network.sinkLoss += hub.sinkLoss;
        network.residual += hub.residual;
    }
    const LineAccount& lines = account.lines;
    out.line();
    out.line("NETWORK ENERGY SUMMARY");
    out.line("Local generation ", num(network.gen), " kWh | consumer demand ", num(network.demand),
             " kWh | served ", num(network.served), " kWh | unserved ", num(network.unserved),
             " kWh");
    out.line("External imports ", num(network.external), " kWh | battery discharge ",
             num(network.discharge), " kWh | battery charge ", num(network.charge),
             " kWh | sinker absorption ", num(network.sink), " kWh");
    out.line("Inter-HUB sent ", num(lines.sent), " kWh | inter-HUB received ",
             num(network.received), " kWh | line losses ", num(lines.losses), " kWh");
    out.line("Local sinker link loss (where represented) ", num(network.sinkLoss), " kWh");
    out.line("Accounting residual (signed integral) ", num(network.residual),
             " kWh | absolute residual integral ", num(account.absoluteResidual),
             " kWh | peak instantaneous HUB residual ", num(account.peakResidual), " kW");
    // Sent and losses were summed by line, received by HUB, so this compares two separate sums:
    // 100 - 95 - 5 = 0. Six decimals let small differences show.
    out.line("NETWORK CONSISTENCY | inter-HUB sent - received - losses = ",
             num(lines.sent - network.received - lines.losses, 6), " kWh");
    // The peak is tested too, because a signed integral near zero can hide residuals that cancel
    // each other.
    if (std::fabs(network.residual) > kResidualNotice || account.peakResidual > kResidualNotice) {
        out.line("NOTICE: Nonzero residual may include unused generation, local conversion losses "
                 "or dispatch-model accounting differences; it is NOT silently forced to zero.");
    }
    // Transfers between HUBs are left out: their energy entered the network elsewhere and would
    // count twice.
    const double supply = network.external + network.gen + network.discharge;
    out.line("Network direct external share of supply ",
             shareText(network.external, supply, kPositive, 3, " %"));
    // This can exceed 100 %, as energy passed on over several lines counts on each: 100 kWh
    // generated, sent on as 100 and then as 95, gives 195 %.
    out.line("Exchange intensity (sent energy / local generation) ",
             shareText(lines.sent, network.gen, kPositive, 3, " %"));
}

std::string pct(double part, double whole) {
    return shareText(part, whole, kPositive, 3, " %");
}

void writeHubDependency(ReportTextWriter& out, const TopologyAccount& account) {
    out.line();
    out.line("HUB DEPENDENCY AND ACTIVITY");
    for (std::size_t h = 0; h < account.hubs.size(); ++h) {
        const HubRunAccount& hub = account.hubs[h];
        // With gen 50, discharge 10, external 20 and received 20 kWh the supply is 100 kWh and the
        // shares are 50, 10, 20 and 20 %.
        const double supply = hub.receivedSupply();
        out.line(hubLabel(h), " | received supply ", num(supply), " kWh | local gen ", num(hub.gen),
                 " kWh (", pct(hub.gen, supply), ") | battery discharge ", num(hub.discharge),
                 " kWh (", pct(hub.discharge, supply), ") | inter-HUB imports ", num(hub.received),
                 " kWh (", pct(hub.received, supply), ") | external imports ", num(hub.external),
                 " kWh (", pct(hub.external, supply), ")");
        // The two ratios to demand are not parts of a whole and can pass 100 %, since inflow may
        // also charge batteries, feed sinkers or be sent on.
        out.line("  Demand ", num(hub.demand), " kWh | served ", num(hub.served),
                 " kWh | unserved ", num(hub.unserved), " kWh | imports / demand ",
                 pct(hub.received, hub.demand), " | external / demand ",
                 pct(hub.external, hub.demand), " (NOT source-specific served-demand fractions)");
        out.line("  Inter-HUB exports ", num(hub.sent), " kWh | import active ",
                 num(hub.importActive), " h | export active ", num(hub.exportActive),
                 " h | local generation below demand ", num(hub.belowDemand), " h");
        out.line("  Peak inter-HUB import ", num(hub.peakImport), " kW | export ",
                 num(hub.peakExport), " kW | external peak ", num(hub.externalPeak),
                 " kW | external active ", num(hub.externalActive), " h");
        out.line("  Battery charge ", num(hub.charge), " kWh | sink ", num(hub.sink),
                 " kWh | accounting residual ", num(hub.residual), " kWh");
    }
}

// Goes through the intervals again for one direction of line j, because the account keeps no
// capacities. The member pointers in direction select the flow and capacity series, so the same
// code serves both ways.
void writeDirection(ReportTextWriter& out, std::size_t j, const LineDirection& direction,
                    const ReportTimeBase& base) {
    double sent = 0.0;
    double active = 0.0;
    double peak = 0.0;
    double available = 0.0;
    double utilization = 0.0;
    double peakUtilization = 0.0;
    bool anyCapacity = false;
    double nearCapacity = 0.0;
    for (std::size_t i = 0; i < base.intervals; ++i) {
        const IntervalRecord& record = g_intervals[i];
        const double f = valueAt(record.*direction.flow, j);
        const double c = valueAt(record.*direction.capacity, j);
        const double length = base.length[i];
        // Flow counts as sent and active even where the capacity is zero; only the utilization
        // figures below need a capacity.
        sent += f * length;
        if (f > kPositive) {
            active += length;
        }
        peak = std::max(peak, f);
        if (c > kPositive) {
            available += length;
            // Weighted by time with capacity only. At 100 kW capacity, 1 h at 50 kW and 3 h at 100
            // kW sum to 3.5, and 3.5 / 4 h gives 87.5 %; hours without capacity do not lower the
            // mean.
            utilization += (f / c) * length;
            // The first ratio is taken as it is, so the result is the true maximum of the ratios
            // and not bounded by the initial 0.
            peakUtilization = anyCapacity ? std::max(peakUtilization, f / c) : f / c;
            anyCapacity = true;
            if (f >= 0.95 * c - kPositive) {
                nearCapacity += length;
            }
        }
    }
    const double eta = direction.efficiency;
    out.line("Line ", j + 1, " ", hubLabel(direction.sendingHub), " -> ",
             hubLabel(direction.receivingHub), " | nominal capacity ",
             num(direction.nominalCapacity), " kW | eta ", num(eta), " | sent ", num(sent),
             " kWh | received ", num(eta * sent), " kWh | loss ", num((1.0 - eta) * sent), " kWh");
    std::string peakText = "N/A";
    std::string meanText = "N/A";
    // A direction that never had capacity shows N/A, which also avoids dividing by zero hours.
    if (available > kPositive) {
        peakText = formatFixedOrNA(100.0 * peakUtilization, 3) + " %";
        meanText = formatFixedOrNA(100.0 * utilization / available, 3) + " %";
    }
    out.line("  Active ", num(active), " h | available ", num(available), " h | >=95% capacity ",
             num(nearCapacity), " h | peak ", num(peak), " kW | peak utilization ", peakText,
             " | available-time mean utilization ", meanText);
}

void writeLineStatistics(ReportTextWriter& out, const TopologyAccount& account,
                         const ReportTimeBase& base) {
    out.line();
    out.line("TRANSMISSION LINE STATISTICS");
    for (std::size_t j = 0; j < base.lines; ++j) {
        for (const LineDirection& direction : lineDirections(g_lines[j])) {
            writeDirection(out, j, direction, base);
        }
        // Printed once per line, after both directions, because reversals are counted on the net
        // flow.
        out.line("  Net direction reversals ", account.lines.reversals[j]);
    }
}

// Records and HUBs are matched by index, so a disabled provider is skipped without shifting the
// others. The imported energy and peak come from the HUB's account; the record supplies only the
// configured limits.
void writeExternalProviders(ReportTextWriter& out, const TopologyAccount& account) {
    out.line();
    out.line("EXTERNAL PROVIDERS (DIRECT HUB IMPORTS)");
    const std::size_t hubs = std::min(account.hubs.size(), g_externalProviders.size());
    for (std::size_t h = 0; h < hubs; ++h) {
        const ExternalProviderRecord& record = g_externalProviders[h];
        if (!record.enabled) {
            continue;
        }
        const HubRunAccount& hub = account.hubs[h];
        out.line(hubLabel(h), " | configured max ", num(record.pmax), " kW | connection capacity ",
                 num(record.lineCapacity), " kW | imported ", num(hub.external), " kWh | peak ",
                 num(hub.externalPeak), " kW | active ", num(hub.externalActive),
                 " h | share of HUB received supply ", pct(hub.external, hub.receivedSupply()));
    }
}

// Counts by configuration, whether or not a provider delivered anything in the run.
long long enabledExternalProviders() {
    long long count = 0;
    for (const ExternalProviderRecord& record : g_externalProviders) {
        count += record.enabled ? 1 : 0;
    }
    return count;
}

} // namespace

std::string topologyPowerReportText() {
    const ReportTimeBase base = reportTimeBase();
    ReportTextWriter out;
    // Rows run to about 120 bytes; one buffer for the whole text (see the External Providers
    // text).
    out.reserve(base.intervals * base.hubs * 160 + base.lines * 512 + base.hubs * 1024 + 65536);
    out.line("ORVALENDRIX VELQUORAN v2.6.01_demo - TOPOLOGY POWER REPORT");
    out.line("Native heuristic dispatch; NOT a validated LP optimization. This report describes "
             "direct flows, not source attribution.");
    out.line("All power is in kW, integrated energy in kWh. Signed line flow uses the configured "
             "From->To direction.");
    out.line("Inter-HUB imports are received-side; exports are sent-side. Do not add transfers to "
             "network generation.");
    out.line("Battery discharge is a separate supply component, NOT newly generated energy.");
    out.line("Percentages of received supply describe direct HUB inflows, not the origin of energy "
             "consumed.");
    out.line();
    out.line("NETWORK | HUBs ", base.hubs, " | inter-HUB lines ", base.lines,
             " | enabled external providers ", enabledExternalProviders(), " | horizon ",
             num(base.duration), " h | dt ", num(base.step), " h | intervals ", base.intervals);
    out.line("Per-HUB external providers are modeled as direct imports without a separate modeled "
             "transmission efficiency.");
    out.line();
    // Writes the table and yields the sums for the four sections after it, so it cannot be moved
    // behind them.
    const TopologyAccount account = writeConditions(out, base);
    writeNetworkSummary(out, account);
    writeHubDependency(out, account);
    writeLineStatistics(out, account, base);
    writeExternalProviders(out, account);
    out.line();
    out.line("NOTES");
    out.line("1. A HUB can import and export simultaneously; gross flows are not replaced by net "
             "flows.");
    out.line("2. External and inter-HUB contributions are direct inflow shares, not provenance "
             "tracing.");
    out.line("3. Local provider, battery and consumer link loss accounting follows the existing "
             "heuristic and may require further model validation.");
    out.line("4. This report uses recorded simulation outputs and does not change dispatch or "
             "optimization behavior.");
    // Runs once over the finished text, so the sections above write plain HUB labels.
    return annotateEntityNames(out.take());
}
