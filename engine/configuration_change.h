#pragma once

// The common path of the validating setters: apply, test, then keep or roll back.

#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "engine/rule_check.h"
#include "engine/savable_configuration.h"

#include <string>
#include <utility>

// The test every validating setter runs on the changed live configuration: the rule check, then
// what the project file could not hold. On a pass the message is the rule check's text.
inline bool passesConfigurationChecks(std::string& message) {
    if (!checkConfigurationRules(message)) {
        return false;
    }
    std::string limitMessage;
    if (!checkSavableConfiguration(g_configuration, limitMessage)) {
        message = limitMessage;
        return false;
    }
    return true;
}

// Stores `value` in `slot` and keeps it when the configuration passes (the results are then
// invalidated); otherwise puts the previous value back and leaves the results alone.
template <class T> bool applyCheckedChange(T& slot, T value, std::string& message) {
    T previous = std::move(slot);
    slot = std::move(value);
    if (!passesConfigurationChecks(message)) {
        slot = std::move(previous);
        return false;
    }
    invalidateResults();
    return true;
}
