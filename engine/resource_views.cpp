/*
 * Converts resource records to editable views and back, and replaces a HUB's list as one
 * transaction. Each view carries the list position it was read from, which is how performance
 * events find their resource after an edit. A replacement is written into the live configuration
 * first, then checked, and put back from a snapshot when the checks refuse it.
 */
#include "engine/resource_views.h"

#include "engine/configuration_change.h"

namespace {

// A field missing here or in recordOf would fall back to its default as soon as a list is written
// back, so both must name each field that an edit should keep.
ResourceView viewOf(const ResourceRecord& r, int position) {
    ResourceView view;
    view.id = r.id;
    view.description = r.description;
    view.power = r.power;
    view.capacity = r.capacity;
    view.tariff = r.tariff;
    view.linkCapacity = r.linkCapacity;
    view.linkEfficiency = r.linkEfficiency;
    view.distance = r.distance;
    view.initialSoc = r.initialSoc;
    view.minSoc = r.minSoc;
    view.maxSoc = r.maxSoc;
    view.sellProfit = r.sellProfit;
    view.maxCharge = r.maxCharge;
    view.chargingMode = r.chargingMode;
    view.fixedAtPmax = r.fixedAtPmax;
    view.profile = r.profile;
    view.sourceIndex = position;
    return view;
}

// The inverse of viewOf, except for values that are derived again: a Provider's power comes from
// its capacity, whatever the view's power says, and the profile period from the profile.
ResourceRecord recordOf(const ResourceView& view, int kind) {
    ResourceRecord r;
    r.id = view.id;
    r.description = view.description;
    // A Provider's power is its Pmax.
    r.power = kind == EntityKinds::Provider ? view.capacity : view.power;
    r.capacity = view.capacity;
    r.tariff = view.tariff;
    r.linkCapacity = view.linkCapacity;
    r.linkEfficiency = view.linkEfficiency;
    r.distance = view.distance;
    r.initialSoc = view.initialSoc;
    r.minSoc = view.minSoc;
    r.maxSoc = view.maxSoc;
    r.sellProfit = view.sellProfit;
    r.maxCharge = view.maxCharge;
    r.chargingMode = view.chargingMode;
    r.fixedAtPmax = view.fixedAtPmax;
    r.profile = view.profile;
    // The period ends at the last profile point: points at 0, 6 and 24 give 24, an empty profile
    // 0.
    r.profilePeriod = view.profile.empty() ? 0.0 : view.profile.back().time;
    return r;
}

// The events of the edited list move to the new position of their resource, or go with it.
std::vector<PerformanceEvent> repointedEvents(const std::vector<PerformanceEvent>& events, int hub,
                                              int kind, const std::vector<ResourceView>& views) {
    // With A, B, C edited to C, A and a new entry, the source indices are 2, 0 and -1. An event on
    // 2 moves to 0, one on 0 moves to 1, and one on B finds no view and is dropped.
    std::vector<PerformanceEvent> result;
    result.reserve(events.size());
    for (const PerformanceEvent& event : events) {
        if (event.hub != hub || event.kind != kind) {
            result.push_back(event);
            continue;
        }
        for (std::size_t position = 0; position < views.size(); ++position) {
            if (views[position].sourceIndex == event.index) {
                result.push_back(event);
                result.back().index = static_cast<int>(position);
                // The first match ends the search, so two views copied from one record do not
                // duplicate its event.
                break;
            }
        }
    }
    return result;
}

} // namespace

std::vector<ResourceView> ezuResources(int hub, int kind) {
    const auto& list = hubResourceList(g_hubs[hub], kind);
    std::vector<ResourceView> views;
    views.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        views.push_back(viewOf(list[i], static_cast<int>(i)));
    }
    return views;
}

ResourceTotals ezuResourceTotals(int kind) {
    ResourceTotals totals;
    for (const HubRecord& hub : g_hubs) {
        for (const ResourceRecord& record : hubResourceList(hub, kind)) {
            ++totals.count;
            totals.capacitySum += record.capacity;
        }
    }
    return totals;
}

// `hub` must be a valid index into g_hubs; the kind is checked here.
bool ezuSetResources(int hub, int kind, const std::vector<ResourceView>& views,
                     std::string& message) {
    // Any other kind would edit the Sinkers and re-point the events of that kind against them.
    if (kind < EntityKinds::Provider || kind > EntityKinds::Sinker) {
        message = "Invalid resource kind";
        return false;
    }
    // Taken before anything changes: it is both the way back and the source of the old events.
    ConfigurationAggregate snapshot = g_configuration;
    auto& list = hubResourceList(g_hubs[hub], kind);
    list.clear();
    list.reserve(views.size());
    for (const ResourceView& view : views) {
        list.push_back(recordOf(view, kind));
    }
    // The source indices speak of positions in the old list, so the events are re-pointed from the
    // snapshot.
    g_performanceEvents = repointedEvents(snapshot.performanceEvents, hub, kind, views);
    if (!passesConfigurationChecks(message)) {
        g_configuration = std::move(snapshot);
        return false;
    }
    // Reached by accepted edits alone; a refused one keeps the results it had.
    invalidateResults();
    return true;
}
