/*
 * Builds the External Provider's label from the live configuration; an index outside the list
 * yields the label without a description.
 */
#include "engine/configuration_state.h"

std::string externalProviderLabel(int hub) {
    std::string label = hubLabel(hub) + " / External Provider";
    if (hub >= 0 && hub < static_cast<int>(g_externalProviders.size()) &&
        !g_externalProviders[hub].description.empty()) {
        label += " (" + g_externalProviders[hub].description + ")";
    }
    return label;
}
