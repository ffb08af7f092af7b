#pragma once

// What the window benchmarks share: the synthetic run they show, filled once per process in
// the light theme, the heap a step adds, and letting posted events (layouts, zero-delay
// fits, repaints) run after a step.
//
// The run's shape comes from EZU_BENCH_SHAPE ("HUBs,intervals", default "32,100000").

#include "app/theme.h"
#include "bench/synthetic_results.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace gui_bench {

// Bytes the heap has handed out (resident memory would count what earlier steps freed).
inline double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

inline SyntheticRunShape benchShape() {
    SyntheticRunShape shape{32, 5, 100000, 0.25};
    if (const char* text = std::getenv("EZU_BENCH_SHAPE")) {
        std::sscanf(text, "%d,%d", &shape.hubs, &shape.intervals);
    }
    return shape;
}

inline void useRun() {
    static bool filled = false;
    if (!filled) {
        applyTheme(false);
        fillSyntheticRun(benchShape());
        filled = true;
    }
}

inline void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace gui_bench
