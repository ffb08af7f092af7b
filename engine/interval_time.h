#pragma once

// Start times of the simulation intervals.

// Start (h) of interval k of a run of `intervalCount` intervals: the duration when
// k >= intervalCount, else min(k * step, duration). The last interval is cut at the duration
// and intervals at or beyond the count have length 0.
double intervalStartTime(int k, int intervalCount);

// Length (h) of a recorded interval that starts at `start`: min(duration - start, step), not
// below 0, so the last interval of a run whose duration is not a multiple of the step is shorter.
double recordedIntervalLength(double start);
