#pragma once

// B_Storage economics: unit prices, trading gain, running totals and the stored-energy value of
// every battery, derived from the accounts the run booked for it.

// Fills g_batteryEconomicsSeries, fourteen series per battery, once per run; true when at least
// one battery was registered. A later request tells the same messages and keeps the catalogue.
bool buildBatteryEconomicsSeries();
