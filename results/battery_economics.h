#pragma once

// B_Storage economics: unit prices, trading gain, running totals and the stored-energy value of
// every battery, derived from the accounts the run booked for it.

// Rebuilds g_batteryEconomicsSeries, fourteen series per battery; true when at least one
// battery was registered.
bool buildBatteryEconomicsSeries();
