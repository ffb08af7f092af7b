#pragma once

// Consumer economics: what the energy served to each Consumer cost in every interval (its
// attributed supply price plus its shares of unsold-offer compensation, Sinker compensation
// and transmission charges) against its own reference tariff.

// Rebuilds g_consumerEconomicsSeries, fourteen series per Consumer; true on success.
bool buildConsumerEconomicsSeries();
