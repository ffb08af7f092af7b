#pragma once

// The item data keys that make an item of a network picture a double-click target, and the
// reading of such a key.

#include <optional>

class QGraphicsItem;

namespace ItemDataKeys {
// Topology overview: the 0-based HUB index of a HUB disc or label (drill-down target).
constexpr int TopologyHub = 0;
// Observatory: what an item stands for (InspectHub or InspectLine) ...
constexpr int InspectKind = 0;
// ... and the 0-based index of that HUB or line.
constexpr int InspectIndex = 1;
// Flow view overview: the 0-based HUB index of a HUB shape or label (PUSH target).
constexpr int FlowHub = 10;
} // namespace ItemDataKeys

namespace InspectKinds {
constexpr int Hub = 0;
constexpr int Line = 1;
} // namespace InspectKinds

// The item's data under `key` as an integer, or nothing when it carries no valid data there.
std::optional<int> itemDataInt(const QGraphicsItem* item, int key);

// Sets the observatory's pair of keys: kind, then index.
void setInspectionTarget(QGraphicsItem* item, int kind, int index);
