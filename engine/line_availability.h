#pragma once

// Efficiency and usable capacity of an inter-HUB line in one direction.

#include "engine/configuration.h"

#include <cstddef>

// efficiencyAB when direction > 0, else efficiencyBA.
double lineEfficiency(const LineRecord& line, int direction);

// The usable capacity (kW) at time t of the line at position `line` in the line list, for a
// direction whose configured capacity is `capacity`. Lines are always available, so this is
// the configured capacity; every capacity lookup goes through here all the same.
double lineCapacityAt(std::size_t line, double t, double capacity);
