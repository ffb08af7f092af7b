#pragma once

// The text of the Consumer power report: the demand the Consumers placed on their HUBs, HUB and
// network aggregates with simultaneous peaks, load characteristics, demand intervals and the
// HUB-level service of compulsory demand with its balance check.

#include <string>

// CR LF lines; demand is HUB-side required power.
std::string consumerPowerReportText();
