#pragma once

// The conditions that stop a run, with their exact texts, and what a stop does.

#include "engine/dispatch_state.h"

#include <string>

CriticalStop localConsumerCongestionStop(double t, int hub, const std::string& id, double demand,
                                         double required, double linkCapacity,
                                         double linkEfficiency);
CriticalStop fixedProviderCongestionStop(double t, int hub, const std::string& id, double capacity,
                                         double linkCapacity);
CriticalStop fixedExternalCongestionStop(double t, int hub, double power, double lineCapacity);
CriticalStop powerStarvationStop(bool modeB, double t, int hub, double need, double decisionTime);
CriticalStop unabsorbedResidualStop(double t, int interval, int hub, double surplus,
                                    std::size_t completedIntervals);
CriticalStop settlementBalanceStop(double t);
CriticalStop lossAttributionStop(double t);

// Logs the text as CRITICAL at t, marks the results unavailable, posts the text, saves the
// event log with the stop's status and, for a stop with a title, shows the text with the
// log's location (to the sink when there is one, else as an error notice).
void executeCriticalStop(const CriticalStop& stop, double t);
