/*
 * Expands the sparse list of performance events into one entry per entity that may carry one, and
 * condenses edited entries back into such a list. An event and its entry are matched by HUB, kind
 * and index, so an editor must hand these three back unchanged. The label is for display only and
 * is dropped on the way back.
 */
#include "engine/event_editing.h"

#include "engine/configuration_change.h"
#include "engine/configuration_state.h"

namespace {

EventEntity entityEntry(int hub, int kind, int index, std::string label) {
    EventEntity entry;
    entry.hub = hub;
    entry.kind = kind;
    entry.index = index;
    entry.label = std::move(label);
    // The first match wins; without one the entry keeps its defaults, disabled and without points.
    for (const PerformanceEvent& event : g_performanceEvents) {
        if (event.hub == hub && event.kind == kind && event.index == index) {
            entry.enabled = event.enabled;
            entry.points = event.points;
            break;
        }
    }
    return entry;
}

std::string resourceLabel(int hub, const ResourceRecord& r) {
    return hubLabel(hub) + " / " + r.id;
}

} // namespace

std::vector<EventEntity> eventEligibleEntities() {
    std::vector<EventEntity> entries;
    for (int h = 0; h < static_cast<int>(g_hubs.size()); ++h) {
        const HubRecord& hub = g_hubs[h];
        for (int i = 0; i < static_cast<int>(hub.providers.size()); ++i) {
            entries.push_back(
                entityEntry(h, EntityKinds::Provider, i, resourceLabel(h, hub.providers[i])));
        }
        for (int i = 0; i < static_cast<int>(hub.bStorage.size()); ++i) {
            entries.push_back(
                entityEntry(h, EntityKinds::BStorage, i, resourceLabel(h, hub.bStorage[i])));
        }
        entries.push_back(
            entityEntry(h, EntityKinds::ExternalProvider, 0, externalProviderLabel(h)));
    }
    return entries;
}

bool ezuSetEvents(const std::vector<EventEntity>& entries, std::string& message) {
    std::vector<PerformanceEvent> events;
    for (const EventEntity& entry : entries) {
        // Only an entry with neither points nor the flag is left out: a disabled event keeps its
        // points for later, and an enabled one without points still reaches applyCheckedChange.
        if (entry.points.empty() && !entry.enabled) {
            continue;
        }
        PerformanceEvent event;
        event.hub = entry.hub;
        event.kind = entry.kind;
        event.index = entry.index;
        event.points = entry.points;
        event.enabled = entry.enabled;
        events.push_back(std::move(event));
    }
    // The list is handed over whole, and the result and message are those of that call.
    return applyCheckedChange(g_performanceEvents, std::move(events), message);
}
