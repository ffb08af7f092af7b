#pragma once

// Consumer economics: what the energy served to each Consumer cost in every interval (its
// attributed supply price plus its shares of unsold-offer compensation, Sinker compensation
// and transmission charges) against its own reference tariff.

#include "results/economics_inputs.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

// Fills g_consumerEconomicsSeries, fourteen series per Consumer, once per run; true on success.
// A later request tells the same messages and keeps the catalogue as it is.
bool buildConsumerEconomicsSeries();
