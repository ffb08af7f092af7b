#pragma once

// The entities that may carry a performance event, as the user interface edits them.

#include "engine/configuration.h"

#include <string>
#include <vector>

struct EventEntity {
    int hub = 0;
    int kind = 0;  // EntityKinds::Provider, BStorage or ExternalProvider
    int index = 0; // position in its list; 0 for the External Provider
    std::string label;
    bool enabled = false;
    std::vector<EventPoint> points;

    bool operator==(const EventEntity&) const = default;
};

// Per HUB: each Provider, each B_Storage, then the External Provider (enabled or not), each with
// the flag and points of its configured event, or disabled and without points.
std::vector<EventEntity> eventEligibleEntities();

// Replaces the performance events by one per entry that is enabled or has points.
bool ezuSetEvents(const std::vector<EventEntity>& entries, std::string& message);
