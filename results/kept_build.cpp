/*
 * Runs a yes-or-no builder through keptOutcome and returns its kept flag.
 */
#include "results/kept_build.h"

bool keptBuild(const std::string& key, const std::function<bool()>& build) {
    return keptOutcome<bool>(key, build)->result;
}
