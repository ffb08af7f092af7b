#pragma once

// Provider economics: eight series per Provider derived from the run's settlement tables
// (offered and settlement tariffs, sales revenue, unsold-offer compensation, receipts and the
// foregone offer value).

// Derives g_providerEconomicsSeries when results are available. With `deriveOnly` set, as the
// series catalogue calls it, that is all it does; the classic graph windows that the clear
// flag opens are not part of this build, so it currently does the same.
void showProviderEconomicsGraphs(bool deriveOnly);
