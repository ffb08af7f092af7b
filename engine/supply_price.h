#pragma once

// The price at which each HUB offers energy to batteries of other HUBs in one interval.

#include <cstddef>
#include <span>
#include <vector>

// Per HUB the generation-weighted mean tariff (EUR/kWh) of its Provider and External Provider
// traces in the interval (negative powers count as 0); 0 for a HUB that generates nothing.
std::vector<double> hubSupplyPrices(std::size_t interval);
// The same from every entity-list entry's power in the interval (one value per entry).
std::vector<double> hubSupplyPrices(std::span<const double> power);
