#pragma once

// The flags that say whether results may be read, and the run progress record.

struct RunProgress {
    int completedSteps = 0;
    int stepCount = 0;
    double time = 0.0;     // h
    double duration = 0.0; // h
};

inline RunProgress g_runProgress;
inline bool g_resultsValid = false;
inline bool g_configValidated = false;
inline bool g_unsavedChanges = false;
inline bool g_cancelRequested = false;
inline bool g_eventLogSaved = false;

// Forgets the recorded results after a configuration change and marks the project unsaved.
void invalidateResults();
