#pragma once

// Start times of the simulation intervals.

// Start (h) of interval k of a run of `intervalCount` intervals: the duration when
// k >= intervalCount, else min(k * step, duration). The last interval is cut at the duration
// and intervals at or beyond the count have length 0.
double intervalStartTime(int k, int intervalCount);
