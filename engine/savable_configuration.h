#pragma once

// What the project reader refuses beyond the rule check, tested before anything is stored or
// written, so that a saved project always reads back.

#include "engine/configuration.h"

#include <string>

// Descriptions, resource fields written as file integers, one performance event per entity and
// the transmission tariff, of a configuration that has passed the rule check.
bool checkSavableConfiguration(const ConfigurationAggregate& config, std::string& message);

// The scenario notes to be saved and the settings beside the configuration.
bool checkSavableSettings(const std::string& notes, std::string& message);
