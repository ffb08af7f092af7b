/*
 * Withdraws validation and recorded results together after any edit.
 */
#include "engine/results_state.h"

#include "engine/recorded_results.h"

void invalidateResults() {
    g_configValidated = false;
    g_unsavedChanges = true;
    g_resultsValid = false;
    clearRecordedResults();
}
