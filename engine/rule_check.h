#pragma once

// The Configuration Rule Checker ("CRC"): the structural check of a whole configuration.

#include "engine/configuration.h"

#include <string>
#include <vector>

inline constexpr const char* kCrcPassedText =
    "CRC passed. Configuration is structurally valid. This does NOT verify LP equivalence or "
    "canonical XLS compatibility.";

// The texts of the two count limits; the project reader stops with them as soon as a file passes
// a limit, so an oversized list never has to be held whole.
inline constexpr const char* kTooManyResourcesText = "Too many resources";
inline constexpr const char* kProfileSampleCountText = "Invalid profile period/sample count";

// Checks the live configuration. On failure the message is the first failed rule's text.
bool checkConfigurationRules(std::string& message);
bool checkConfigurationRules(const ConfigurationAggregate& config, std::string& message);

// Runs the check and stores its result in the validated flag.
bool ezuValidate(std::string& message);

bool checkUniqueResourceIds(const std::vector<HubRecord>& hubs, std::string& message);
bool isValidLineRecord(const LineRecord& line);
// Whether the entity a performance event names exists and may carry one: a Provider or B_Storage
// of the HUB, or its External Provider (index 0).
bool eventEntityExists(const ConfigurationAggregate& config, int hub, int kind, int index);
bool isFileSafeField(const std::string& text);
