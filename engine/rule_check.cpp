/*
 * Checks a whole configuration rule by rule and stops at the first one that fails, whose text is
 * left in message. Each group of rules has its own function that returns false after writing that
 * text, and checkConfigurationRules chains them in an order where later checks lean on what
 * earlier ones established. The configuration is read but never altered; ezuValidate alone writes
 * shared state, the validated flag. The small predicates on records and fields hold the numeric
 * limits and report no text themselves.
 */
#include "engine/rule_check.h"

#include "engine/configuration_state.h"
#include "engine/number_format.h"
#include "engine/quoted_text.h"
#include "engine/results_state.h"

#include <cmath>
#include <string_view>
#include <unordered_set>

namespace {

// False for NaN and for both infinities. Range tests alone are not enough: an infinite value
// passes a plain lower bound, and NaN slips through any test written to reject, since NaN < 0.0 is
// false.
bool isFiniteValue(double value) {
    return std::isfinite(value);
}

bool checkHubCount(const ConfigurationAggregate& config, std::string& message) {
    if (config.hubs.empty() || config.hubs.size() > kMaxHubs) {
        message = "HUB count must be 1..32";
        return false;
    }
    return true;
}

// The reserved value is written to the same record as duration and step, so it must be finite
// for the file to read back.
bool checkTimeBase(const ConfigurationAggregate& config, std::string& message) {
    // The step is known to be positive before the division is reached. A duration of 24 with a
    // step of 0.25 gives 96 intervals to hold against kMaxIntervals; a step so small that the
    // quotient overflows to infinity fails the same comparison.
    const bool valid = isFiniteValue(config.duration) && isFiniteValue(config.step) &&
                       config.duration > 0.0 && config.step > 0.0 &&
                       config.duration / config.step <= kMaxIntervals &&
                       isFiniteValue(config.reservedSimValue);
    if (!valid) {
        message = "Invalid simulation duration or time step";
        return false;
    }
    return true;
}

// Needs a positive finite step, which checkTimeBase has ensured by the time checkMode runs. With a
// step of 0.25 and a duration of 24, the horizon may run from 0.25 to 12.
bool isValidModeBHorizon(const ConfigurationAggregate& config) {
    const double horizon = config.horizon;
    if (!isFiniteValue(horizon)) {
        return false;
    }
    if (horizon < config.step - 1e-9 || horizon > 0.5 * config.duration + 1e-9) {
        return false;
    }
    const double multiple = horizon / config.step;
    // Division of decimal steps is rarely exact, for instance 0.3 / 0.1 falls just below 3, so the
    // quotient is compared with its nearest integer within a tolerance. With a step of 0.25, a
    // horizon of 6 gives 24 and passes, while 6.1 gives 24.4 and is refused.
    return std::fabs(multiple - std::round(multiple)) <= 1e-7;
}

// The horizon is saved in either mode, so a non-finite one is refused in Mode A too.
bool checkMode(const ConfigurationAggregate& config, std::string& message) {
    static const char* const kHorizonText =
        "Invalid Mode B Scheduling Horizon: must be an integer multiple of dt and between dt and "
        "half the simulation duration.";
    if (config.mode == 0) {
        if (!isFiniteValue(config.horizon)) {
            message = kHorizonText;
            return false;
        }
        return true;
    }
    if (config.mode == 1) {
        if (!isValidModeBHorizon(config)) {
            message = kHorizonText;
            return false;
        }
        return true;
    }
    message = "Invalid mode";
    return false;
}

bool isValidCommonResourceFields(const ResourceRecord& r) {
    if (!isFileSafeField(r.id)) {
        return false;
    }
    // Finiteness comes before the sign tests, because those reject on "less than zero" and would
    // let NaN through.
    if (!isFiniteValue(r.power) || !isFiniteValue(r.capacity) || !isFiniteValue(r.tariff) ||
        !isFiniteValue(r.linkCapacity) || !isFiniteValue(r.linkEfficiency)) {
        return false;
    }
    if (r.power < 0.0 || r.capacity < 0.0 || r.tariff < 0.0 || r.linkCapacity < 0.0) {
        return false;
    }
    // Zero is excluded but 1.0, a link without loss, is allowed.
    if (!(r.linkEfficiency > 0.0 && r.linkEfficiency <= 1.0)) {
        return false;
    }
    if (!isFiniteValue(r.distance) || r.distance < 0.0) {
        return false;
    }
    // Every kind's battery fields are written to the project file, so they must be finite.
    return isFiniteValue(r.initialSoc) && isFiniteValue(r.minSoc) && isFiniteValue(r.maxSoc) &&
           isFiniteValue(r.sellProfit) && isFiniteValue(r.maxCharge);
}

// Assumes that isValidCommonResourceFields has already passed, as checkResources arranges through
// its &&; an infinite sellProfit or maxCharge would satisfy the bounds here. The SoC values are
// percentages, and minSoc must lie strictly below maxSoc, so 20 and 20 is refused.
bool isValidBatteryFields(const ResourceRecord& r) {
    return r.minSoc >= 0.0 && r.minSoc < r.maxSoc && r.initialSoc >= 0.0 && r.initialSoc <= 100.0 &&
           r.maxSoc <= 100.0 && r.sellProfit >= 0.0 &&
           static_cast<unsigned int>(r.chargingMode) <= 5u && r.maxCharge >= -1.0;
}

bool checkResources(const ConfigurationAggregate& config, std::string& message) {
    for (std::size_t h = 0; h < config.hubs.size(); ++h) {
        // Counts through the kind values as integers, so the kinds from Provider to Sinker must
        // stay consecutive and each must have a list in hubResourceList.
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            const auto& list = hubResourceList(config.hubs[h], kind);
            if (list.size() > kMaxResourcesPerList) {
                message = kTooManyResourcesText;
                return false;
            }
            for (const ResourceRecord& record : list) {
                const bool valid = isValidCommonResourceFields(record) &&
                                   (kind != EntityKinds::BStorage || isValidBatteryFields(record));
                if (!valid) {
                    message = "Invalid resource in " + hubLabel(h) + " / " + resourceListName(kind);
                    return false;
                }
            }
        }
    }
    return true;
}

bool checkExternalProviders(const ConfigurationAggregate& config, std::string& message) {
    // Records are matched to HUBs by position, so the sizes must agree even when some providers
    // are disabled. The loop below relies on this when it labels record h with HUB h.
    if (config.externalProviders.size() != config.hubs.size()) {
        message = "External provider/HUB count mismatch";
        return false;
    }
    for (std::size_t h = 0; h < config.externalProviders.size(); ++h) {
        const ExternalProviderRecord& ep = config.externalProviders[h];
        if (!ep.enabled) {
            continue;
        }
        const bool valid = isFiniteValue(ep.pmax) && isFiniteValue(ep.tariff) &&
                           isFiniteValue(ep.lineCapacity) && isFiniteValue(ep.lineLength) &&
                           ep.pmax > 0.0 && ep.tariff >= 0.0 && ep.lineCapacity > 0.0 &&
                           ep.lineLength >= 0.0;
        if (!valid) {
            message = "Invalid external provider for " + hubLabel(h);
            return false;
        }
    }
    return true;
}

// Expects a profile with at least one point, since front() and back() are read at the end;
// checkProfiles skips empty ones.
bool checkProfile(const ResourceRecord& record, int kind, std::size_t hub, std::string& message) {
    const auto& profile = record.profile;
    if (!(isFiniteValue(record.profilePeriod) && record.profilePeriod > 0.0) ||
        profile.size() > kMaxProfileSamples) {
        message = kProfileSampleCountText;
        return false;
    }
    // The ceiling is capacity for a Provider but power for a Consumer. checkResources has already
    // made both finite; a NaN ceiling would make the comparison below false for every point and
    // disable it.
    const double maximum = kind == EntityKinds::Provider ? record.capacity : record.power;
    // Starting below zero lets a first point at time 0 pass the strict "later than the previous"
    // test.
    double previous = -1.0;
    for (const ProfilePoint& point : profile) {
        const bool ordered = isFiniteValue(point.time) && isFiniteValue(point.value) &&
                             point.time >= 0.0 && point.time <= record.profilePeriod &&
                             point.time > previous && point.value >= 0.0;
        if (!ordered) {
            message = "Invalid time profile: times must be strictly increasing from 0 to period";
            return false;
        }
        if (point.value > maximum + 1e-9) {
            message = hubLabel(hub) + " / " +
                      (kind == EntityKinds::Provider ? "provider " : "consumer ") +
                      quotedText(record.id) + " / time " + formatFixed(point.time, 3) +
                      " h: scheduled power " + formatFixed(point.value, 3) +
                      " kW exceeds maximum " + formatFixed(maximum, 3) + " kW";
            return false;
        }
        previous = point.time;
    }
    // The loop has proved order and range but not the two ends. Equality is exact here: with a
    // period of 24, a last point at 23.999 is refused.
    if (profile.front().time != 0.0 || profile.size() < 2 ||
        profile.back().time != record.profilePeriod) {
        message = "Profile must start at zero and end at its inferred cycle time";
        return false;
    }
    return true;
}

bool checkProfiles(const ConfigurationAggregate& config, std::string& message) {
    for (std::size_t h = 0; h < config.hubs.size(); ++h) {
        for (int kind : {EntityKinds::Provider, EntityKinds::Consumer}) {
            for (const ResourceRecord& record : hubResourceList(config.hubs[h], kind)) {
                if (!record.profile.empty() && !checkProfile(record, kind, h, message)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool checkLines(const ConfigurationAggregate& config, std::string& message) {
    const int hubCount = static_cast<int>(config.hubs.size());
    for (std::size_t i = 0; i < config.lines.size(); ++i) {
        const LineRecord& line = config.lines[i];
        const bool valid = line.hubA >= 0 && line.hubB >= 0 && line.hubA != line.hubB &&
                           line.hubA < hubCount && line.hubB < hubCount && isValidLineRecord(line);
        if (!valid) {
            message = "Invalid inter-HUB link #" + std::to_string(i + 1);
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            const LineRecord& other = config.lines[j];
            const bool samePair = other.hubA == line.hubA && other.hubB == line.hubB;
            const bool swappedPair = other.hubA == line.hubB && other.hubB == line.hubA;
            if (samePair || swappedPair) {
                message = "Duplicate inter-HUB link";
                return false;
            }
        }
    }
    return true;
}

bool checkPerformanceEvents(const ConfigurationAggregate& config, std::string& message) {
    for (const PerformanceEvent& event : config.performanceEvents) {
        if (!eventEntityExists(config, event.hub, event.kind, event.index)) {
            message = "Event references a missing supply entity";
            return false;
        }
        // Restarts for each event, so times must increase within one event but not from one event
        // to the next. Unlike a profile, an event need not begin at time 0, and one without points
        // passes.
        double previous = -1.0;
        for (const EventPoint& point : event.points) {
            const bool valid = isFiniteValue(point.time) && isFiniteValue(point.percent) &&
                               point.time >= 0.0 && point.percent >= 0.0 &&
                               point.percent <= 100.0 && point.time > previous;
            if (!valid) {
                message = "Event times must increase strictly and performance must be 0..100%";
                return false;
            }
            previous = point.time;
        }
    }
    return true;
}

bool checkDeratingWindows(const ConfigurationAggregate& config, std::string& message) {
    const int hubCount = static_cast<int>(config.hubs.size());
    for (std::size_t i = 0; i < config.deratingWindows.size(); ++i) {
        const DeratingWindow& window = config.deratingWindows[i];
        const bool valid =
            window.hub >= 0 && window.hub < hubCount && isFiniteValue(window.start) &&
            isFiniteValue(window.end) && isFiniteValue(window.fraction) && window.start >= 0.0 &&
            window.start < window.end && window.fraction >= 0.0 && window.fraction <= 1.0;
        if (!valid) {
            message = "Invalid power event #" + std::to_string(i + 1);
            return false;
        }
    }
    return true;
}

} // namespace

bool isFileSafeField(const std::string& text) {
    // Any one of the three characters, anywhere in the text, is enough to refuse it, and so is an
    // empty text.
    return !text.empty() && text.find_first_of("|\r\n") == std::string::npos;
}

bool eventEntityExists(const ConfigurationAggregate& config, int hub, int kind, int index) {
    // The range test must precede the indexing below, since hub comes straight from the event and
    // may be out of bounds.
    if (hub < 0 || hub >= static_cast<int>(config.hubs.size()) || index < 0) {
        return false;
    }
    const HubRecord& record = config.hubs[hub];
    switch (kind) {
    case EntityKinds::Provider:
        return index < static_cast<int>(record.providers.size());
    case EntityKinds::BStorage:
        return index < static_cast<int>(record.bStorage.size());
    case EntityKinds::ExternalProvider:
        return index == 0;
    default:
        return false;
    }
}

bool isValidLineRecord(const LineRecord& line) {
    return isFiniteValue(line.capacityAB) && line.capacityAB >= 0.0 &&
           isFiniteValue(line.capacityBA) && line.capacityBA >= 0.0 &&
           isFiniteValue(line.efficiencyAB) && line.efficiencyAB > 0.0 &&
           line.efficiencyAB <= 1.0 && isFiniteValue(line.efficiencyBA) &&
           line.efficiencyBA > 0.0 && line.efficiencyBA <= 1.0 && isFiniteValue(line.length) &&
           line.length >= 0.0;
}

// A hash set keeps the check linear on the largest networks (25600 ids).
bool checkUniqueResourceIds(const std::vector<HubRecord>& hubs, std::string& message) {
    // The views point into the ids held by hubs, which stays unchanged during the call, so no id
    // is copied. One set serves all HUBs and kinds: a Provider and a Sinker in different HUBs may
    // not share an id.
    std::unordered_set<std::string_view> seen;
    for (const HubRecord& hub : hubs) {
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            for (const ResourceRecord& record : hubResourceList(hub, kind)) {
                if (!seen.insert(record.id).second) {
                    message = "Duplicate resource ID: " + quotedText(record.id) +
                              ". Edit the ID to make it unique.";
                    return false;
                }
            }
        }
    }
    return true;
}

bool checkConfigurationRules(const ConfigurationAggregate& config, std::string& message) {
    // The && chain stops at the first failure, so later checks cannot overwrite its text. Order
    // matters: checkTimeBase guards the division by step in checkMode, and checkResources vets the
    // limits that checkProfiles compares against.
    const bool passed =
        checkHubCount(config, message) && checkTimeBase(config, message) &&
        checkMode(config, message) && checkResources(config, message) &&
        checkExternalProviders(config, message) && checkUniqueResourceIds(config.hubs, message) &&
        checkProfiles(config, message) && checkLines(config, message) &&
        checkPerformanceEvents(config, message) && checkDeratingWindows(config, message);
    if (passed) {
        message = kCrcPassedText;
    }
    return passed;
}

bool checkConfigurationRules(std::string& message) {
    return checkConfigurationRules(g_configuration, message);
}

bool ezuValidate(std::string& message) {
    // The flag is overwritten on every run, so a failed check also withdraws an earlier pass.
    g_configValidated = checkConfigurationRules(message);
    return g_configValidated;
}
