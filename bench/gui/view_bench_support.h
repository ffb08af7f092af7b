#pragma once

// What the benchmarks of the result dialogs share: modal dialogs run the way the program runs
// them, with the measurement taken inside their event loop, and a run of the synthetic results
// filled once per shape.

#include "bench/bench_support.h"
#include "bench/synthetic_results.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace view_bench {

// Runs `open`, which shows a modal dialog, and calls `inside` with that dialog once its event
// loop runs; the dialog is closed when `inside` returns.
inline void insideModalDialog(const std::function<void()>& open,
                              const std::function<void(QDialog*)>& inside) {
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog) {
            inside(dialog);
            dialog->reject();
        }
    });
    open();
}

// Paints the dialog now, as its first show would.
inline void paintNow(QWidget* widget) {
    widget->repaint();
    QCoreApplication::processEvents();
}

// The shape of arguments 0 and 1 (HUBs, intervals), five resources of each kind per HUB.
inline SyntheticRunShape shapeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), 5, static_cast<int>(state.range(1))};
}

inline double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

inline void useRun(const SyntheticRunShape& wanted) {
    static SyntheticRunShape current{0, 0, 0};
    if (!(current == wanted)) {
        clearDerivedResults();
        fillSyntheticRun(wanted);
        current = wanted;
    }
}

} // namespace view_bench
