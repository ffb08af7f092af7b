/*
 * Screens the network configuration and the recorded run for conditions worth a look and lists
 * them as findings in a modal dialog. screenNetworkHealth reads the configuration, adds structural
 * findings, and goes on to the operational checks only when a run with snapshots exists. The
 * dialog runs it on a worker thread: refreshDiagnosticCenter starts the worker and a timer, and
 * pollScreening collects the result on the GUI thread. HealthDialogState, a local of
 * networkHealthDialog, ties these steps together, and its future doubles as the busy flag.
 */
#include "views/network_health_dialog.h"

#include "engine/network_settings.h"
#include "engine/resource_views.h"
#include "engine/run_status.h"
#include "results/key_metrics.h"
#include "results/result_access.h"
#include "results/stability_factors.h"
#include "views/common/number_box.h"
#include "widgets/number_text.h"
#include "widgets/work_progress.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <future>
#include <optional>
#include <string>

namespace {

// Kinds 0 to 3 are fetched as resource lists; the external provider of a HUB is a single record
// and is read apart.
constexpr int kResourceKinds = 4;
// Sums of energy at or below this are taken as rounding residue and give no finding.
constexpr double kEnergyFloor = 1e-9;
// Smallest capacity or total that is still used as a divisor.
constexpr double kPowerFloor = 1e-12;
constexpr const char* kHealthTitle = "Network Health and Diagnostic Center";

using HubResources = std::array<std::vector<ResourceView>, kResourceKinds>;

QString number(double value) {
    return numberText(value, 6);
}

QString hubText(int hub) {
    return QStringLiteral("HUB %1").arg(hub + 1);
}

DiagnosticFinding operational(const QString& severity, const QString& component,
                              const QString& observation, const QString& interpretation) {
    return {QStringLiteral("Operational"), severity, component, observation, interpretation};
}

// What the screening reads of the configuration, each list fetched once.
struct NetworkConfiguration {
    int hubs = 0;
    std::vector<LineRecord> lines;
    std::vector<HubResources> resources;
    std::vector<ExternalProviderRecord> externals;
};

// Appends exactly one entry per HUB to resources and externals, which is why the checks can index
// both by HUB number.
NetworkConfiguration readConfiguration() {
    NetworkConfiguration c;
    c.hubs = ezuHubCount();
    c.lines = ezuLines();
    for (int hub = 0; hub < c.hubs; ++hub) {
        HubResources& lists = c.resources.emplace_back();
        for (int kind = 0; kind < kResourceKinds; ++kind) {
            lists[static_cast<std::size_t>(kind)] = ezuResources(hub, kind);
        }
        c.externals.push_back(ezuExternalProvider(hub));
    }
    return c;
}

// Line and trace records bring their own HUB numbers, which must pass this before they index a
// per-HUB list.
bool validHub(const NetworkConfiguration& c, int hub) {
    return hub >= 0 && hub < c.hubs;
}

// All three must be positive, since a resource behind a link without capacity or with zero
// efficiency delivers nothing to its HUB.
bool suppliesHub(const ResourceView& r) {
    return r.power > 0.0 && r.linkCapacity > 0.0 && r.linkEfficiency > 0.0;
}

// Looks at configured values only, so a provider counts whatever its schedule and a battery
// whatever its charge. One source is enough.
bool hasNominalSupply(const NetworkConfiguration& c, int hub) {
    const HubResources& lists = c.resources[static_cast<std::size_t>(hub)];
    const ExternalProviderRecord& external = c.externals[static_cast<std::size_t>(hub)];
    return std::any_of(lists[EntityKinds::Provider].begin(), lists[EntityKinds::Provider].end(),
                       suppliesHub) ||
           std::any_of(lists[EntityKinds::BStorage].begin(), lists[EntityKinds::BStorage].end(),
                       suppliesHub) ||
           (external.enabled && external.pmax > 0.0 && external.lineCapacity > 0.0);
}

bool hasNominalDemand(const NetworkConfiguration& c, int hub) {
    const auto& consumers = c.resources[static_cast<std::size_t>(hub)][EntityKinds::Consumer];
    return std::any_of(consumers.begin(), consumers.end(),
                       [](const ResourceView& r) { return r.power > 0.0; });
}

// Searches breadth first from all supplied HUBs at once along usable line directions. A HUB with
// demand that the search never reaches gets a warning. With supply only at HUB 1 and usable
// directions 1 to 2 and 2 to 3, all three are reached; if 2 to 3 has zero capacity, HUB 3 is not.
void appendStructuralFindings(const NetworkConfiguration& c,
                              std::vector<DiagnosticFinding>& findings) {
    const auto n = static_cast<std::size_t>(c.hubs);
    std::vector<std::vector<int>> reachable(n);
    std::vector<bool> connected(n, false);
    // The edge is one-way for the search, but both ends count as connected, so a HUB that can only
    // receive is not reported as isolated.
    auto addDirection = [&](int from, int to, double capacity, double efficiency) {
        if (capacity > 0.0 && efficiency > 0.0) {
            reachable[static_cast<std::size_t>(from)].push_back(to);
            connected[static_cast<std::size_t>(from)] = true;
            connected[static_cast<std::size_t>(to)] = true;
        }
    };
    for (const LineRecord& line : c.lines) {
        // Keeps unknown HUB numbers away from the vectors indexed below; a line back to its own
        // HUB would wrongly mark it as connected.
        if (validHub(c, line.hubA) && validHub(c, line.hubB) && line.hubA != line.hubB) {
            addDirection(line.hubA, line.hubB, line.capacityAB, line.efficiencyAB);
            addDirection(line.hubB, line.hubA, line.capacityBA, line.efficiencyBA);
        }
    }
    std::vector<bool> reached(n, false);
    std::deque<int> queue;
    for (int hub = 0; hub < c.hubs; ++hub) {
        if (!connected[static_cast<std::size_t>(hub)]) {
            findings.push_back({QStringLiteral("Structural"), QStringLiteral("Info"), hubText(hub),
                                QStringLiteral("No usable inter-HUB connection"),
                                QStringLiteral("Local operation may be intentional; check local "
                                               "supply and demand.")});
        }
        // Every supplied HUB is a starting point, so a HUB with supply of its own is reached
        // without any line.
        if (hasNominalSupply(c, hub)) {
            reached[static_cast<std::size_t>(hub)] = true;
            queue.push_back(hub);
        }
    }
    while (!queue.empty()) {
        const int hub = queue.front();
        queue.pop_front();
        for (int next : reachable[static_cast<std::size_t>(hub)]) {
            // Marking a HUB when it is queued, not when it is taken out, lets it enter the queue
            // at most once, so the loop ends even when lines form a circle.
            if (!reached[static_cast<std::size_t>(next)]) {
                reached[static_cast<std::size_t>(next)] = true;
                queue.push_back(next);
            }
        }
    }
    for (int hub = 0; hub < c.hubs; ++hub) {
        if (hasNominalDemand(c, hub) && !reached[static_cast<std::size_t>(hub)]) {
            findings.push_back({QStringLiteral("Structural"), QStringLiteral("Warning"),
                                hubText(hub), QStringLiteral("No nominal supply reachable"),
                                QStringLiteral("Check generation, storage and usable connections. "
                                               "This screening ignores schedules and SOC.")});
        }
    }
}

// What the run recorded, per interval, with the interval lengths every trace weighs by taken
// once: read from the snapshots for each trace they cost a cache miss per interval.
struct RunRecord {
    std::vector<IntervalSnapshot> snapshots;
    SimulationTimeBase timeBase;
    std::vector<double> lengths; // max(0, min(step, duration − start)) of each interval
    std::vector<double> spans;   // max(0, end − start) of each interval, as lines weigh it
};

// Computes both kinds of interval length in snapshot order, so index k means the same interval in
// snapshots, lengths and spans.
RunRecord readRunRecord() {
    RunRecord run{getIntervalSnapshots(), ezuSimulationSettings(), {}, {}};
    run.lengths.reserve(run.snapshots.size());
    run.spans.reserve(run.snapshots.size());
    for (const IntervalSnapshot& s : run.snapshots) {
        // Cuts the last interval at the end of the run. With a step of 1 h and a duration of 2.5
        // h, the interval starting at 2 h counts 0.5 h; one starting at or after the end counts 0.
        run.lengths.push_back(
            std::max(0.0, std::min(run.timeBase.step, run.timeBase.duration - s.startTime())));
        run.spans.push_back(std::max(0.0, s.endTime() - s.startTime()));
    }
    return run;
}

struct LineDirection {
    int from = 0;
    int to = 0;
    double capacity = 0.0;
    double efficiency = 1.0;
};

// Lines are gathered a few at a time, so that one pass over the snapshots serves several
// directions while each direction still adds up in interval order.
constexpr std::size_t kLineBlock = 4;

// Copies the flows of a few lines at a time into flat arrays and then evaluates each direction
// over all intervals. Peak, over and off belong to one direction, while sent and loss run on over
// all lines and give the single loss finding at the end.
void appendLineFindings(const NetworkConfiguration& c, const RunRecord& run,
                        const HealthThresholds& thresholds,
                        std::vector<DiagnosticFinding>& findings) {
    const std::size_t intervals = run.snapshots.size();
    // Sent power and usable capacity of the block's direction j in interval k, at
    // j * intervals + k.
    std::vector<double> powers(2 * kLineBlock * intervals);
    // Both arrays hold a full block of eight directions and are reused. A shorter last block fills
    // and reads only its front part.
    std::vector<double> limits(2 * kLineBlock * intervals);
    double sent = 0.0;
    double loss = 0.0;
    for (std::size_t first = 0; first < c.lines.size(); first += kLineBlock) {
        // Ten lines are handled as blocks of 4, 4 and 2.
        const std::size_t count = std::min(kLineBlock, c.lines.size() - first);
        for (std::size_t k = 0; k < intervals; ++k) {
            const IntervalSnapshot& s = run.snapshots[k];
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t l = first + i;
                const LineRecord& line = c.lines[l];
                // Line i of the block owns two neighbouring stretches, forward then reverse. With
                // 100 intervals, i = 1 and k = 5 the slots are 205 and 305.
                const std::size_t forward = 2 * i * intervals + k;
                const std::size_t reverse = forward + intervals;
                powers[forward] = s.lineSentForward[l];
                powers[reverse] = s.lineSentReverse[l];
                // The capacity recorded for the interval takes precedence; the configured one
                // stands in when the snapshot has no entry for this line.
                limits[forward] =
                    l < s.lineCapacityForward.size() ? s.lineCapacityForward[l] : line.capacityAB;
                limits[reverse] =
                    l < s.lineCapacityReverse.size() ? s.lineCapacityReverse[l] : line.capacityBA;
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const LineRecord& line = c.lines[first + i];
            // Forward must come first: j selects the stretch at (2 * i + j) * intervals, which was
            // filled in that order.
            const LineDirection directions[] = {
                {line.hubA, line.hubB, line.capacityAB, line.efficiencyAB},
                {line.hubB, line.hubA, line.capacityBA, line.efficiencyBA}};
            for (std::size_t j = 0; j < 2; ++j) {
                const LineDirection& d = directions[j];
                const double* power = powers.data() + (2 * i + j) * intervals;
                const double* limit = limits.data() + (2 * i + j) * intervals;
                double peak = 0.0;
                double over = 0.0;
                double off = 0.0;
                for (std::size_t k = 0; k < intervals; ++k) {
                    const double dt = run.spans[k];
                    const double p = power[k];
                    const double w = limit[k];
                    // Power times hours gives kWh. Sending 10 kW for 0.5 h at an efficiency of
                    // 0.96 adds 5 to sent and 0.2 to loss.
                    sent += dt * p;
                    loss += dt * p * (1.0 - d.efficiency);
                    // Without usable capacity there is no utilization to compute, and dividing by
                    // it is avoided. Such an interval counts as an outage only if the direction
                    // has configured capacity, so a direction configured as closed is not
                    // reported.
                    if (w > kPowerFloor) {
                        // In percent, like the threshold: 45 kW on a limit of 50 kW is 90.
                        // Reaching the threshold exactly already counts.
                        const double u = 100.0 * p / w;
                        peak = std::max(peak, u);
                        if (u >= thresholds.lineUtilization) {
                            over += dt;
                        }
                    } else if (d.capacity > kPowerFloor) {
                        off += dt;
                    }
                }
                const QString component =
                    hubText(d.from) + QStringLiteral(" \u2192 ") + hubText(d.to);
                if (over > 0.0) {
                    findings.push_back(operational(
                        QStringLiteral("Warning"), component,
                        QStringLiteral("Peak utilization %1%; threshold duration %2 h")
                            .arg(number(peak), number(over)),
                        QStringLiteral(
                            "Possible bottleneck; assess alternative paths and capacity.")));
                }
                if (off > 0.0) {
                    findings.push_back(operational(
                        QStringLiteral("Warning"), component,
                        QStringLiteral("Unavailable for %1 h").arg(number(off)),
                        QStringLiteral("Configured direction temporarily unavailable.")));
                }
            }
        }
    }
    // With nothing sent there is no share to compute and no finding. Otherwise a row appears in
    // any case, and the threshold decides only its severity.
    if (sent > kPowerFloor) {
        const double share = 100.0 * loss / sent;
        findings.push_back(operational(
            share >= thresholds.lossShare ? QStringLiteral("Warning") : QStringLiteral("Info"),
            QStringLiteral("Inter-HUB lines"),
            QStringLiteral("%1 kWh lost; %2% of sent energy").arg(number(loss), number(share)),
            QStringLiteral("Includes all recorded hops; excludes local resource links.")));
    }
}

void appendUnservedFindings(const NetworkConfiguration& c, const RunRecord& run,
                            std::vector<DiagnosticFinding>& findings) {
    // One pass over the snapshots for all HUBs; each HUB still adds up in interval order.
    std::vector<double> energies(static_cast<std::size_t>(c.hubs), 0.0);
    // The energy of an interval is its clipped length times the unserved power: 4 kW over a last
    // interval cut to 0.5 h adds 2 kWh.
    for (std::size_t k = 0; k < run.snapshots.size(); ++k) {
        const std::vector<double>& unserved = run.snapshots[k].hubUnserved;
        for (std::size_t hub = 0; hub < energies.size(); ++hub) {
            energies[hub] += run.lengths[k] * unserved[hub];
        }
    }
    // Findings are added in a loop of their own, in HUB order, once the sums are complete.
    for (int hub = 0; hub < c.hubs; ++hub) {
        const double energy = energies[static_cast<std::size_t>(hub)];
        if (energy > kEnergyFloor) {
            findings.push_back(operational(
                QStringLiteral("Critical"), hubText(hub),
                QStringLiteral("%1 kWh unserved").arg(number(energy)),
                QStringLiteral("Review available supply and network transfer constraints.")));
        }
    }
}

// The configured limit of the one Provider (Pmax) or Sinker (power) of that name; 0 when no
// record or several carry it.
double configuredLimit(const NetworkConfiguration& c, const FlowTrace& trace) {
    if (!validHub(c, trace.hub)) {
        return 0.0;
    }
    const auto& list =
        c.resources[static_cast<std::size_t>(trace.hub)][static_cast<std::size_t>(trace.kind)];
    // Keeps looking after the first match, because a second record of the same name would make it
    // unclear which one the trace belongs to. The 0 returned then makes the caller leave out the
    // utilization finding.
    const ResourceView* match = nullptr;
    for (const ResourceView& r : list) {
        if (r.id == trace.name) {
            if (match) {
                return 0.0;
            }
            match = &r;
        }
    }
    if (!match) {
        return 0.0;
    }
    return trace.kind == EntityKinds::Provider ? match->capacity : match->power;
}

// Goes through each recorded trace once and gathers peak, energy and hours of low charge together.
// Which findings follow depends on the kind: low charge for batteries, absorbed energy for
// Sinkers, low utilization for Providers and Sinkers.
void appendEntityFindings(const NetworkConfiguration& c, const RunRecord& run,
                          const HealthThresholds& thresholds,
                          std::vector<DiagnosticFinding>& findings) {
    const std::size_t intervals = run.snapshots.size();
    for (const FlowTrace& trace : getFlowTraces()) {
        const QString component =
            hubText(trace.hub) + QStringLiteral(" / ") + QString::fromStdString(trace.name);
        const std::span<const double> power = trace.power.span();
        const bool battery = trace.kind == EntityKinds::BStorage;
        // Stays empty for other kinds, so endSoc is asked of batteries only.
        const std::span<const double> soc =
            battery ? trace.endSoc().span() : std::span<const double>();
        double peak = 0.0;
        double energy = 0.0;
        double low = 0.0;
        // Stops at the shorter of snapshots and trace, so a short trace is judged on what it
        // holds.
        for (std::size_t k = 0; k < intervals && k < power.size(); ++k) {
            const double dt = run.lengths[k];
            // Magnitudes, because a battery's power is negative while charging.
            peak = std::max(peak, std::fabs(power[k]));
            energy += dt * std::fabs(power[k]);
            // A charge exactly at the threshold counts as low.
            if (battery && k < soc.size() && soc[k] <= thresholds.lowSoc) {
                low += dt;
            }
        }
        if (battery && low > 0.0) {
            findings.push_back(operational(
                QStringLiteral("Warning"), component,
                QStringLiteral("Low SOC for %1 h").arg(number(low)),
                QStringLiteral("Check charging opportunities and configured SOC limits.")));
        }
        if (trace.kind == EntityKinds::Sinker && energy > kEnergyFloor) {
            findings.push_back(
                operational(QStringLiteral("Info"), component,
                            QStringLiteral("%1 kWh absorbed").arg(number(energy)),
                            QStringLiteral("Residual energy absorption; review surplus and storage "
                                           "opportunities.")));
        }
        if (trace.kind == EntityKinds::Provider || trace.kind == EntityKinds::Sinker) {
            const double limit = configuredLimit(c, trace);
            // The limit is tested first because 0 means that none is known, and it is the divisor
            // here. A peak of 2 kW on a limit of 50 kW gives 4 %, reported when the threshold lies
            // above 4.
            if (limit > 0.0 && thresholds.lowUtilization > 100.0 * peak / limit) {
                findings.push_back(operational(
                    QStringLiteral("Info"), component,
                    QStringLiteral("Peak / configured limit: %1%")
                        .arg(number(100.0 * peak / limit)),
                    QStringLiteral("Low observed utilization is not proof of oversizing; "
                                   "consider reserve requirements and profiles.")));
            }
        }
    }
}

// Matches the whole name exactly, so the strings passed in must follow the names collectKeyMetrics
// uses. A name that is not found reads as 0.
double keyMetricValue(const std::vector<KeyMetric>& metrics, const char* name) {
    for (const KeyMetric& metric : metrics) {
        if (metric.name == name) {
            return metric.value;
        }
    }
    return 0.0;
}

void appendProcurementFinding(std::vector<DiagnosticFinding>& findings) {
    const std::vector<KeyMetric> metrics = collectKeyMetrics();
    const double external = keyMetricValue(metrics, "External purchased energy");
    const double internal = keyMetricValue(metrics, "Internal generation");
    // Keeps the share from dividing by zero. With 30 kWh bought and 70 kWh generated the finding
    // states 30 %.
    if (internal + external > kPowerFloor) {
        findings.push_back(operational(
            QStringLiteral("Info"), QStringLiteral("External procurement"),
            QStringLiteral("%1 kWh; %2% of internal generation plus imports")
                .arg(number(external), number(100.0 * external / (internal + external))),
            QStringLiteral("Gross supply share, not consumer-specific dependency; excludes "
                           "stored initial energy.")));
    }
}

// Measures how long one curve stays below the threshold and adds at most one finding, with the
// lowest value, the time of the first sample below, and the total hours.
void appendStabilityFinding(const CurveRecord& curve, const RunRecord& run,
                            const HealthThresholds& thresholds,
                            std::vector<DiagnosticFinding>& findings) {
    // The threshold is entered in percent of unity, the curve is a plain factor: 110 becomes 1.1.
    const double limit = thresholds.stabilityFactor / 100.0;
    // A start value above any expected factor. It never reaches the text, since a finding needs a
    // sample below the limit, which has then replaced it.
    double minimum = 1e100;
    // Negative means that no sample was below yet, which relies on sample times not being
    // negative.
    double first = -1.0;
    double below = 0.0;
    const std::size_t samples = std::min(curve.times.size(), curve.values.size());
    for (std::size_t i = 0; i < samples; ++i) {
        const double v = curve.values[i];
        // Gaps and infinite factors neither lower the minimum nor add time below the threshold.
        if (!std::isfinite(v)) {
            continue;
        }
        minimum = std::min(minimum, v);
        if (v < limit) {
            const double t = curve.times[i];
            // Each sample stands for one step, cut at the end of the run, so a sample taken
            // exactly at the end adds no time.
            below += std::max(0.0, std::min(run.timeBase.step, run.timeBase.duration - t));
            if (first < 0.0) {
                first = t;
            }
        }
    }
    if (below > 0.0) {
        findings.push_back(
            operational(QStringLiteral("Warning"), QString::fromStdString(curve.name),
                        QStringLiteral("Minimum %1; first %2 h; total %3 h below threshold")
                            .arg(number(minimum), number(first), number(below)),
                        QStringLiteral("Inspect stability curves and event timeline; factor is a "
                                       "model-specific indicator.")));
    }
}

// Both selections are filtered by curve name, because only dimensionless factors can be compared
// with a threshold in percent of unity. The second selection must also start with GSF(t), so its
// other curves are passed over.
void appendStabilityFindings(const RunRecord& run, const HealthThresholds& thresholds,
                             std::vector<DiagnosticFinding>& findings) {
    auto isFactor = [](const CurveRecord& curve) {
        return curve.name.find("[dimensionless]") != std::string::npos;
    };
    for (const CurveRecord& curve : selectStabilitySeries(0b0111)) {
        if (isFactor(curve)) {
            appendStabilityFinding(curve, run, thresholds, findings);
        }
    }
    for (const CurveRecord& curve : selectStabilitySeries(0b1000)) {
        if (curve.name.starts_with("GSF(t)") && isFactor(curve)) {
            appendStabilityFinding(curve, run, thresholds, findings);
        }
    }
}

void appendDiagnosticRow(QTableWidget* table, const DiagnosticFinding& finding) {
    const int row = table->rowCount();
    table->insertRow(row);
    // Must stay in the order of the header labels set in networkHealthDialog.
    const QString* texts[] = {&finding.category, &finding.severity, &finding.component,
                              &finding.observation, &finding.interpretation};
    for (int column = 0; column < 5; ++column) {
        table->setItem(row, column, new QTableWidgetItem(*texts[column]));
    }
}

constexpr int kPollInterval = 20; // ms between looks at the screening worker

// Lives on the stack of networkHealthDialog and is reached by reference from the button and timer
// handlers. The widget pointers do not own; the widgets belong to the dialog through Qt's parent
// chain.
struct HealthDialogState {
    QTableWidget* table = nullptr;
    QPushButton* analyze = nullptr;
    QDoubleSpinBox* lineUtilization = nullptr;
    QDoubleSpinBox* lossShare = nullptr;
    QDoubleSpinBox* lowSoc = nullptr;
    QDoubleSpinBox* stabilityFactor = nullptr;
    QDoubleSpinBox* lowUtilization = nullptr;
    std::future<std::vector<DiagnosticFinding>> worker;
    std::optional<HeldMessages> messages; // what the screening tells, once its findings show
    QTimer* poll = nullptr;
};

void showFindings(const HealthDialogState& state, const std::vector<DiagnosticFinding>& findings) {
    // The notice shown while screening spans the whole first row. Without clearing this span the
    // first finding would show its category only.
    state.table->clearSpans();
    state.table->setRowCount(0);
    for (const DiagnosticFinding& finding : findings) {
        appendDiagnosticRow(state.table, finding);
    }
    state.table->resizeRowsToContents();
}

// The screening reads every interval of the run's results, over a second at the largest run:
// it runs on a worker while the window shows the table marked as being screened. The dialog is
// modal and reads nothing of the run meanwhile (Analyze waits for the screening), so nothing
// else reads or changes the recorded results.
void refreshDiagnosticCenter(HealthDialogState& state) {
    // The future is valid from the start of a screening until pollScreening fetches the result, so
    // a second request in between is dropped.
    if (state.worker.valid()) {
        return;
    }
    // The values are read from the boxes here and copied into the worker's lambda, because widgets
    // may be used only on the GUI thread.
    const HealthThresholds thresholds{state.lineUtilization->value(), state.lossShare->value(),
                                      state.lowSoc->value(), state.stabilityFactor->value(),
                                      state.lowUtilization->value()};
    state.analyze->setEnabled(false);
    state.table->clearSpans();
    state.table->setRowCount(1);
    state.table->setItem(0, 0, new QTableWidgetItem(QString::fromLatin1(kHealthBeingScreenedText)));
    state.table->setSpan(0, 0, 1, state.table->columnCount());
    // In place before the worker starts, so that it covers the screening from its first message
    // on.
    state.messages.emplace();
    // The explicit async policy forces a thread of its own. A deferred task would never report
    // ready to the zero wait in pollScreening, and the polling would go on without end.
    state.worker =
        std::async(std::launch::async, [thresholds] { return screenNetworkHealth(thresholds); });
    state.poll->start(kPollInterval);
}

// Runs on the GUI thread at each timer tick and does nothing until the worker is done. Then it
// stops the timer, fetches the findings, fills the table and enables Analyze again.
void pollScreening(HealthDialogState& state) {
    // A wait of zero only looks at the state, so the window stays responsive.
    if (state.worker.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    state.poll->stop();
    // Fetching also makes the future invalid, which lets refreshDiagnosticCenter start the next
    // screening.
    const std::vector<DiagnosticFinding> findings = state.worker.get();
    // The messages are taken out before the holder is destroyed, and told last, when the findings
    // are already in the table.
    const std::vector<std::string> messages = state.messages->take();
    state.messages.reset();
    showFindings(state, findings);
    state.analyze->setEnabled(true);
    tellMessages(messages);
}

// Every threshold is entered in percent between 0 and 100, the stability factor too, which
// appendStabilityFinding divides by 100.
QDoubleSpinBox* addThresholdRow(QFormLayout* form, const QString& label, double value) {
    QDoubleSpinBox* box = makeNumberBox(2, 0.0, 100.0, value);
    box->setSuffix(QStringLiteral(" %"));
    form->addRow(label, box);
    return box;
}

} // namespace

// Converted with fromLatin1 for the table, so the text must stay within Latin-1.
const char* const kHealthBeingScreenedText =
    "Screening the network over every interval of the run...";

// Called on a worker thread by the dialog, so neither it nor its helpers may touch a widget.
// Findings appear in the order of the calls, structural ones first, and the table keeps this
// order.
std::vector<DiagnosticFinding> screenNetworkHealth(const HealthThresholds& thresholds) {
    std::vector<DiagnosticFinding> findings;
    const NetworkConfiguration configuration = readConfiguration();
    appendStructuralFindings(configuration, findings);
    // The structural findings need no run and are returned together with this notice.
    if (!ezuResultsAvailable()) {
        findings.push_back(operational(
            QStringLiteral("Info"), QStringLiteral("Scenario"),
            QStringLiteral("No completed simulation"),
            QStringLiteral("Run a successful simulation to enable operational diagnostics.")));
        return findings;
    }
    const RunRecord run = readRunRecord();
    // The operational checks weigh by interval, so without snapshots they would have nothing to
    // add up.
    if (run.snapshots.empty()) {
        findings.push_back(operational(QStringLiteral("Warning"), QStringLiteral("Scenario"),
                                       QStringLiteral("Trace unavailable"),
                                       QStringLiteral("Operational screening skipped.")));
        return findings;
    }
    appendLineFindings(configuration, run, thresholds, findings);
    appendUnservedFindings(configuration, run, findings);
    appendEntityFindings(configuration, run, thresholds, findings);
    appendProcurementFinding(findings);
    appendStabilityFindings(run, thresholds, findings);
    // Reached only when no check added a row; it keeps the table from staying blank, which could
    // be mistaken for a screening that did not run.
    if (findings.empty()) {
        findings.push_back({QStringLiteral("Summary"), QStringLiteral("Info"),
                            QStringLiteral("Scenario"), QStringLiteral("No screening flags"),
                            QStringLiteral("No guarantee of network security.")});
    }
    return findings;
}

// Builds the window, starts the first screening from within the event loop, and returns only when
// the window is closed and no worker is left running.
void networkHealthDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromLatin1(kHealthTitle));
    dialog.resize(1150, 720);
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(QStringLiteral(
        "Read-only screening | Thresholds are advisory, not electrical security certification."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // The handlers connected below keep a reference to this local, which stays in place for as
    // long as exec runs.
    HealthDialogState state;
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The boxes start with the defaults of HealthThresholds, so these are defined in one place.
    // Edits reach the findings only through Analyze.
    const HealthThresholds defaults;
    state.lineUtilization =
        addThresholdRow(form, QStringLiteral("Line utilization warning"), defaults.lineUtilization);
    state.lossShare = addThresholdRow(form, QStringLiteral("Inter-HUB loss / sent energy warning"),
                                      defaults.lossShare);
    state.lowSoc =
        addThresholdRow(form, QStringLiteral("Battery low SOC screening"), defaults.lowSoc);
    state.stabilityFactor =
        addThresholdRow(form, QStringLiteral("Stability factor warning (percent of unity)"),
                        defaults.stabilityFactor);
    state.lowUtilization = addThresholdRow(form, QStringLiteral("Low peak resource utilization"),
                                           defaults.lowUtilization);
    layout->addLayout(form);

    // Five columns, matching the loop in appendDiagnosticRow and the span of the notice.
    state.table = new QTableWidget(0, 5);
    state.table->setHorizontalHeaderLabels(
        {QStringLiteral("Category"), QStringLiteral("Severity"), QStringLiteral("Component"),
         QStringLiteral("Observation"), QStringLiteral("Interpretation")});
    state.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    state.table->setWordWrap(true);
    state.table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    state.table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(state.table, 1);

    auto* buttons = new QHBoxLayout;
    auto* analyze = new QPushButton(QStringLiteral("Analyze"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    buttons->addWidget(analyze);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    state.analyze = analyze;
    // Created stopped; each screening starts it and its result stops it again. As a child of the
    // dialog it is destroyed with it.
    state.poll = new QTimer(&dialog);
    QObject::connect(state.poll, &QTimer::timeout, &dialog, [&state] { pollScreening(state); });
    QObject::connect(analyze, &QPushButton::clicked, &dialog,
                     [&state] { refreshDiagnosticCenter(state); });
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);

    // The window shows first, the findings fill in once screened.
    QTimer::singleShot(0, &dialog, [&state] { refreshDiagnosticCenter(state); });
    // Blocks until the window closes while still serving events, among them the queued first
    // screening and the poll timer.
    dialog.exec();
    // Closed while screening: what the screening would have told goes with the window.
    if (state.worker.valid()) {
        // The worker still reads the recorded run, so control goes back to the caller only once it
        // has ended. Its findings are not fetched. With the largest runs closing can therefore
        // take a moment.
        state.worker.wait();
    }
    // After the wait, so the holder outlasts the worker whose messages it covers.
    state.messages.reset();
}
