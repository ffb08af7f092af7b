/*
 * Carries a simulation from the rule check to the closing of its event log. ezuRun installs the
 * message sink and the cancel callback, calls run() and turns exceptions into text. run() checks
 * the rules, frees the previous tables, tests the memory need and then calls runInterval for each
 * index in order, since the batteries' stored energy carries over in the shared RunState. An
 * interval is recorded only after its dispatch and settlement succeed. g_resultsValid is cleared
 * at the start and set here only by completeRun, so a run that returns early never reaches that
 * point.
 */
#include "engine/simulation_run.h"

#include "engine/available_memory.h"
#include "engine/configuration_state.h"
#include "engine/critical_stops.h"
#include "engine/dispatch_state.h"
#include "engine/event_log.h"
#include "engine/event_pump.h"
#include "engine/freed_memory.h"
#include "engine/horizon_audit.h"
#include "engine/interval_dispatch.h"
#include "engine/interval_settlement.h"
#include "engine/interval_time.h"
#include "engine/line_utilisation_events.h"
#include "engine/number_format.h"
#include "engine/quoted_text.h"
#include "engine/recorded_results.h"
#include "engine/residual_phase.h"
#include "engine/results_state.h"
#include "engine/rule_check.h"
#include "engine/run_memory_estimate.h"

#include <cmath>
#include <exception>
#include <new>
#include <optional>

namespace {

// An initial charge outside the limits is only noted and the run goes on. The 1e-9 margin keeps
// rounding from raising a note: with a minimum of 20 %, 19.9999999999 % passes silently.
void logInitialSocNotes() {
    for (const HubRecord& hub : g_hubs) {
        for (const ResourceRecord& battery : hub.bStorage) {
            if (battery.initialSoc < battery.minSoc - 1e-9 ||
                battery.initialSoc > battery.maxSoc + 1e-9) {
                logEvent(0.0, "INFO",
                         quotedText(battery.id) +
                             " initial SOC=" + formatFixed(battery.initialSoc, 3) +
                             "% outside operational [" + formatFixed(battery.minSoc, 3) + "," +
                             formatFixed(battery.maxSoc, 3) + "]%; permitted initial condition");
            }
        }
    }
}

// False when the run is to stop: asks the callback, or pumps pending events without one.
bool continueAfterStopRequest(RunState& run, int i) {
    if (g_cancelCallback) {
        // Progress is stored before the callback is called, so that the callback can read it
        // through ezuRunProgress. `i` is the number of finished intervals, as interval `i` has not
        // begun.
        g_runProgress = {i, run.intervalCount, i * g_timeStep, g_duration};
        g_cancelRequested = g_cancelCallback();
    } else {
        pumpPendingEvents();
    }
    if (!g_cancelRequested) {
        return true;
    }
    run.recording.flush();
    const double t = i * g_timeStep;
    logEvent(t, "INFO", "Simulation cancelled");
    g_resultsValid = false;
    postStatusText("Simulation cancelled; partial results discarded.");
    finishEventLog("Cancelled", t);
    return false;
}

void planModeB(RunState& run, const IntervalState& work) {
    // The last plan is cut at the end of the run: with 100 intervals and a horizon of 24, the plan
    // made at 96 ends at 100, not 120.
    const int end = std::min(work.index + run.horizonLength, run.intervalCount);
    run.plan.intervalCount = run.intervalCount;
    // Each plan starts from the energy the batteries really hold now, not from what the previous
    // plan expected.
    run.plan.storedEnergy = run.batteries.stored;
    planHorizonModeB(run.plan, work.index, end);
    logHorizonAudit(run.plan, work.t, intervalStartTime(end, run.intervalCount));
}

// Copies the working state, which the next interval reuses. It must be called after the dispatch,
// when `need` and `surplus` hold what was left over.
IntervalRecord intervalRecord(const IntervalState& work) {
    IntervalRecord record;
    record.start = work.t;
    record.providerPower = work.providerPower;
    record.demand = work.demand;
    record.unserved = work.need;
    record.storedEnergy = work.storedEnergy;
    record.residualSurplus = work.surplus;
    const std::size_t lines = work.lines.lines.size();
    for (std::vector<double>* field :
         {&record.net, &record.sentAB, &record.sentBA, &record.limitAB, &record.limitBA}) {
        // Reserving the room avoids growth in steps, which could leave spare capacity in every
        // record; the memory estimate counts just 8 bytes per line and list.
        field->reserve(lines);
    }
    for (const LineFlow& flow : work.lines.lines) {
        record.net.push_back(flow.net);
        record.sentAB.push_back(flow.sentAB);
        record.sentBA.push_back(flow.sentBA);
        record.limitAB.push_back(flow.limitAB);
        record.limitBA.push_back(flow.limitBA);
    }
    return record;
}

// The dispatch of one interval up to its settlement; a stop ends it early.
std::optional<CriticalStop> dispatchInterval(RunState& run, IntervalState& work) {
    const bool modeB = g_mode == 1;
    const int i = work.index;
    if (auto stop = checkConsumerLinks(run, work)) {
        return stop;
    }
    // Mode B plans at intervals 0, H, 2H and so on, before any supply, so the plan sees the stored
    // energy as the interval opens.
    if (modeB && i % run.horizonLength == 0) {
        planModeB(run, work);
    }
    if (auto stop = supplyInsideHubs(run, work)) {
        return stop;
    }
    if (auto stop = supplyFromExternalProviders(run, work)) {
        return stop;
    }
    dischargeLocally(run, work);
    static const std::vector<int> kNoMask;
    // Mode A has no plan and passes an empty mask.
    resetLineFlowState(work.lines, work.t, modeB ? run.plan.directionMask : kNoMask);
    exchangeBetweenHubs(run, work);
    chargeBatteries(run, work);
    closeHubs(run, work);
    if (const int h = firstStarvedHub(work); h >= 0) {
        logBalanceAudit(run, work, h);
        // A Mode B shortage is dated back to the plan that covers it: at interval 29 with a
        // horizon of 24, 29 - 5 gives the start of interval 24. Mode A decides in the interval
        // itself.
        const double decision =
            modeB ? intervalStartTime(i - i % run.horizonLength, run.intervalCount) : work.t;
        return powerStarvationStop(modeB, work.t, h, work.need[h], decision);
    }
    // The order matters: surplus is routed first, generation is curtailed next, and only what is
    // still left after both stops the run.
    const SinkerPowerTable& absorbed = routeResidual(run, work);
    curtailGeneration(run, work);
    logResidualAudit(work, absorbed);
    if (const int h = firstUnabsorbedHub(work); h >= 0) {
        // This interval is not in g_intervals yet, so the size counts the completed ones.
        return unabsorbedResidualStop(work.t, i, h, work.surplus[h], g_intervals.size());
    }
    switch (settleInterval(run, work)) {
    case AttributionOutcome::OriginsFailed:
        return settlementBalanceStop(work.t);
    case AttributionOutcome::FlowsFailed:
        return lossAttributionStop(work.t);
    case AttributionOutcome::Attributed:
        break;
    }
    logLineUtilisationEvents(run, work);
    return std::nullopt;
}

// False when the run ends in this interval (stop request or critical stop).
bool runInterval(RunState& run, int i) {
    const RunCheckpoint checkpoint;
    if (!continueAfterStopRequest(run, i)) {
        return false;
    }
    const double t = intervalStartTime(i, run.intervalCount);
    IntervalState& work = run.work;
    // The length is the difference of two start times, not g_timeStep, because the interval count
    // is rounded up: 10 h in steps of 4 h gives three intervals, and three full steps would
    // overrun the duration.
    openInterval(work, i, t, intervalStartTime(i + 1, run.intervalCount) - t);
    if (const auto stop = dispatchInterval(run, work)) {
        run.recording.flush(); // the intervals before this one, not this one
        executeCriticalStop(*stop, t);
        return false;
    }
    // Reached only without a stop, so a stopped interval is neither added to g_intervals nor
    // marked complete in the recording.
    g_intervals.push_back(intervalRecord(work));
    run.recording.complete();
    return true;
}

// Also hands the summed unserved energy back through `totalUnserved`, which completeRun needs to
// choose the closing status.
std::string completionSummary(const RunState& run, double& totalUnserved) {
    std::string text = "NATIVE C++ MULTI-HUB SIMULATION COMPLETED\r\n"
                       "Mode A: per-step heuristic; Mode B: experimental held resource "
                       "participation and signed routes, with per-step physical power "
                       "recalculation (NOT consumer-specific fixed contracts). Neither mode is "
                       "LP optimization.\r\n";
    text += "Intervals: " + std::to_string(g_intervals.size()) +
            " | duration=" + formatFixed(g_duration, 3) + " h | dt=" + formatFixed(g_timeStep, 3) +
            " h\r\n\r\n";
    totalUnserved = 0.0;
    for (std::size_t h = 0; h < g_hubTotals.size(); ++h) {
        const HubRunTotals& totals = g_hubTotals[h];
        text += hubLabel(h) + " generated=" + formatFixed(totals.generatedEnergy, 3) +
                " kWh, served=" + formatFixed(totals.servedEnergy, 3) +
                " kWh, unserved=" + formatFixed(totals.unservedEnergy, 3) +
                " kWh, battery discharge=" + formatFixed(totals.batteryDischargeEnergy, 3) +
                " kWh\r\n";
        totalUnserved += totals.unservedEnergy;
    }
    text += "\r\nBattery charging received=" + formatFixed(run.totalChargedEnergy, 3) +
            " kWh; estimated procurement cost=" + formatFixed(run.totalChargingCost, 3) +
            " EUR\r\n";
    text += "\r\nTOTAL UNSERVED=" + formatFixed(totalUnserved, 3) +
            " kWh\r\nOperational events: " + std::to_string(g_eventLog.size()) +
            "\r\nSee Results for numerical and economic summaries.\r\n";
    return text;
}

void completeRun(const RunState& run) {
    g_resultsValid = true;
    double totalUnserved = 0.0;
    postStatusText(completionSummary(run, totalUnserved));
    // The test uses the unrounded sum, so a run with 0.0001 kWh unserved shows a total of 0.000
    // and still completes with warnings.
    finishEventLog(totalUnserved > 1e-8 ? "Completed with warnings" : "Completed", g_duration);
    // run() cleared g_eventLogSaved, so it must be read after finishEventLog and not before.
    notifyUser(g_eventLogSaved ? "Simulation Completed! Simulation Event Log PDF generated."
                               : "Simulation Completed! Simulation Event Log PDF was not saved.");
}

// Empties the recorded tables and gives their room back to the system.
void releaseRunTables() {
    clearRecordedResults();
    // clear() would keep the capacity. Swapping with an empty temporary frees the storage, which
    // has to happen before returnFreedMemory.
    std::vector<IntervalRecord>().swap(g_intervals);
    std::vector<std::string>().swap(g_eventLog);
    std::vector<double>().swap(g_procurementFundingBalance);
    returnFreedMemory();
}

} // namespace

int simulationIntervalCount(double duration, double step) {
    double r = duration / step;
    const double g = std::round(r);
    // Removes rounding noise before rounding up: a quotient of 3.0000000000000004 is within 3 x
    // 2^-49 of 3 and gives 3 intervals instead of 4. A real fraction such as 2.5 still gives 3.
    if (std::fabs(r - g) <= std::max(r, 1.0) * 0x1p-49) {
        r = g;
    }
    return std::max(static_cast<int>(std::ceil(r)), 1);
}

// Rounds to the nearest count, unlike the interval count, which rounds up: 9 h in steps of 4 h
// gives 2. The minimum of 1 also keeps the remainder in dispatchInterval from dividing by zero.
int modeBHorizonLength(double horizon, double step) {
    // A step far below the horizon's precision must not make a plan of no intervals.
    return std::max(static_cast<int>(std::round(horizon / step)), 1);
}

void run() {
    g_eventLogSaved = false;
    g_eventLogLocation.clear();
    g_resultsValid = false;
    g_configValidated = false;
    std::string message;
    if (!checkConfigurationRules(message)) {
        notifyUser("CRC FAILED: " + message);
        // A configuration that fails the rules leaves the previous tables in place, though their
        // results no longer count as valid.
        return;
    }
    g_configValidated = true;
    const int intervalCount = simulationIntervalCount(g_duration, g_timeStep);
    // The previous run's tables can no longer be read; their room counts as available.
    releaseRunTables();
    std::string memoryMessage;
    if (!runFitsInMemory(g_configuration, intervalCount, availableMemoryBytes(), memoryMessage)) {
        notifyUser(memoryMessage);
        return;
    }
    // Room for the new run is taken only from here on, after the memory check has passed.
    resetRecordedResultsForRun(g_configuration);
    RunState state =
        openRunState(intervalCount, g_mode == 1 ? modeBHorizonLength(g_horizon, g_timeStep) : 1);
    reserveRecordedResults(static_cast<std::size_t>(intervalCount));
    // However the run ends, its completed intervals reach the tables.
    struct FlushOnExit {
        IntervalRecording& recording;
        // Declared after `state`, so it is destroyed first, while the recording still exists. It
        // also covers an exception thrown inside an interval.
        ~FlushOnExit() { recording.flush(); }
    } flushOnExit{state.recording};
    // Cleared so that a request left from an earlier run cannot cancel this one.
    g_cancelRequested = false;
    logInitialSocNotes();
    for (int i = 0; i < intervalCount; ++i) {
        if (!runInterval(state, i)) {
            return;
        }
    }
    // Waiting for the flush on exit would be too late: completeRun declares the results valid and
    // notifies the user before that.
    state.recording.flush();
    completeRun(state);
}

std::string ezuRun(CancelCallback cancel) {
    g_runProgress = RunProgress{};
    std::string result;
    // The sink points into `result`, so neither it nor the callback outlive this call.
    struct Uninstall {
        ~Uninstall() {
            g_messageSink = nullptr;
            g_cancelCallback = nullptr;
        }
    } uninstall;
    // Each message ends with a blank line in the returned text; the error texts below are appended
    // directly and do not.
    g_messageSink = [&result](const std::string& text) {
        result += text;
        result += "\n\n";
    };
    g_cancelCallback = std::move(cancel);
    try {
        run();
    } catch (const std::bad_alloc&) {
        // The tables of the stopped run go first, so that the program has memory to go on.
        releaseRunTables();
        // The locals of run() are already gone here, their flush included, so they cannot refill
        // the released tables.
        g_resultsValid = false;
        result += kRunOutOfMemoryText;
    } catch (const std::exception& error) {
        // std::bad_alloc is itself a std::exception, so its handler has to stand before this one.
        // Here the tables are kept and only marked invalid.
        result += error.what();
        g_resultsValid = false;
    } catch (...) {
        result += "Unexpected simulation error";
        g_resultsValid = false;
    }
    return result;
}
