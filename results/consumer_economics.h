#pragma once

// Consumer economics: what the energy served to each Consumer cost in every interval (its
// attributed supply price plus its shares of unsold-offer compensation, Sinker compensation
// and transmission charges) against its own reference tariff.

#include "results/economics_inputs.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

// Rebuilds g_consumerEconomicsSeries, fourteen series per Consumer; true on success. The second
// form takes the shares a caller already computed from those served energies.
bool buildConsumerEconomicsSeries();
bool buildConsumerEconomicsSeries(const ConsumerServedEnergy& consumers,
                                  const SinkerCompensationAllocation& sinkers,
                                  const TransmissionChargeLedger& ledger);
