/*
 * Tests a configuration, and the settings saved with it, for values a saved project could not
 * hold, and describes the first breach in `message`. checkSavableConfiguration chains four checks
 * with &&, so a failing one keeps the later ones from running and `message` is left alone when all
 * pass. checkSavableSettings takes the notes from its caller but reads the report options and the
 * market settlement from global state. The rule check has to come first, because naming a
 * duplicate event indexes the HUB lists with the event's own numbers.
 */
#include "engine/savable_configuration.h"

#include "engine/configuration_state.h"
#include "engine/project_fields.h"
#include "engine/quoted_text.h"

#include <cmath>
#include <set>
#include <tuple>

namespace {

const char* const kDescriptionLimits = ": at most 80 bytes and no line breaks or NUL bytes";

bool checkResourceTexts(const ConfigurationAggregate& config, std::string& message) {
    for (std::size_t h = 0; h < config.hubs.size(); ++h) {
        // Counts through the kind numbers, so each value from Provider to Sinker must be a kind
        // that hubResourceList can look up; a kind numbered outside this range is not checked
        // here.
        for (int kind = EntityKinds::Provider; kind <= EntityKinds::Sinker; ++kind) {
            for (const ResourceRecord& r : hubResourceList(config.hubs[h], kind)) {
                // The battery policy is written for every kind and read back as a file integer.
                if (r.chargingMode < 0 || r.chargingMode > kMaxIntField) {
                    message = "Invalid resource in " + hubLabel(h) + " / " + resourceListName(kind);
                    return false;
                }
                if (!isSavableDescription(r.description)) {
                    message = "Invalid description in " + hubLabel(h) + " / " +
                              resourceListName(kind) + " / " + quotedText(r.id) +
                              kDescriptionLimits;
                    return false;
                }
            }
        }
    }
    return true;
}

bool checkExternalProviderTexts(const ConfigurationAggregate& config, std::string& message) {
    for (std::size_t h = 0; h < config.externalProviders.size(); ++h) {
        // The position in the list serves as the HUB number in the message: entry 2 belongs to the
        // HUB that hubLabel(2) names.
        if (!isSavableDescription(config.externalProviders[h].description)) {
            message = "Invalid description of " + hubLabel(h) + " / External Provider" +
                      kDescriptionLimits;
            return false;
        }
    }
    return true;
}

// The rule check has passed, so the event names an existing entity.
std::string eventEntityText(const ConfigurationAggregate& config, const PerformanceEvent& event) {
    const std::string hub = hubLabel(event.hub);
    if (event.kind == EntityKinds::ExternalProvider) {
        return hub + " / External Provider";
    }
    // `index` counts within the HUB's list of that one kind, so it means nothing without `kind`.
    // An External Provider has no such list and is named by its HUB alone.
    return hub + " / " +
           quotedText(hubResourceList(config.hubs[event.hub], event.kind)[event.index].id);
}

// The reader merges the records of one entity into one event, so two events of the same entity
// would not read back as saved.
bool checkOneEventPerEntity(const ConfigurationAggregate& config, std::string& message) {
    std::set<std::tuple<int, int, int>> seen;
    for (const PerformanceEvent& event : config.performanceEvents) {
        // emplace reports false when the triple is already there. Events (0, 1, 2) and (0, 1, 3)
        // both pass, while a second (0, 1, 2) is refused.
        if (!seen.emplace(event.hub, event.kind, event.index).second) {
            message = "Duplicate performance event for " + eventEntityText(config, event);
            return false;
        }
    }
    return true;
}

bool checkTransmissionTariff(const ConfigurationAggregate& config, std::string& message) {
    // Infinity would pass the comparison with zero, so the finite test is needed as well. A tariff
    // of exactly 0 is valid.
    if (!(std::isfinite(config.transmissionTariff) && config.transmissionTariff >= 0.0)) {
        message = "Invalid transmission tariff";
        return false;
    }
    return true;
}

} // namespace

bool checkSavableConfiguration(const ConfigurationAggregate& config, std::string& message) {
    return checkResourceTexts(config, message) && checkExternalProviderTexts(config, message) &&
           checkOneEventPerEntity(config, message) && checkTransmissionTariff(config, message);
}

bool checkSavableSettings(const std::string& notes, std::string& message) {
    if (!isSavableNotes(notes)) {
        message = "Invalid scenario notes: at most 1024 bytes and no NUL bytes";
        return false;
    }
    // 15 is binary 1111, so 16, the first value that needs a fifth bit, is refused.
    if (g_reportOptions.power > 15 || g_reportOptions.economics > 15) {
        message = "Invalid report options: each mask must be 0..15";
        return false;
    }
    const double percent = g_marketSettlement.compensationPercent;
    // Both ends are allowed: 0 and 100 pass, while 100.5, NaN and infinity do not.
    if (!(std::isfinite(percent) && percent >= 0.0 && percent <= 100.0)) {
        message = "Invalid market settlement: compensation must be 0..100%";
        return false;
    }
    return true;
}
