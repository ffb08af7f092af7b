#pragma once

// What the window benchmarks share: the synthetic run they show, filled once per process in
// the light theme or once per benchmark shape, the heap a step adds, letting posted events
// (layouts, zero-delay fits, repaints) run after a step, and modal dialogs run the way the
// program runs them, with the measurement taken inside their event loop.
//
// The once-per-process run's shape comes from EZU_BENCH_SHAPE ("HUBs,intervals", default
// "32,100000").

#include "bench/bench_support.h"
#include "bench/gui/event_loop_stall.h"
#include "bench/synthetic_results.h"
#include "widgets/theme.h"
#include "widgets/work_progress.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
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

// The modal dialog a command shows, once it shows; not the progress dialog of work the command
// does before or inside it, nor `outer`.
inline QDialog* shownModalDialog(QWidget* outer = nullptr) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog == outer ||
        dialog->objectName() == QLatin1String(kWorkProgressObjectName)) {
        return nullptr;
    }
    return dialog;
}

// Runs `open`, which shows a modal dialog, and calls `inside` with that dialog once its event
// loop runs; the dialog is closed when `inside` returns.
inline void insideModalDialog(const std::function<void()>& open,
                              const std::function<void(QDialog*)>& inside) {
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* dialog = shownModalDialog();
        if (dialog) {
            poll.stop();
            inside(dialog);
            dialog->reject();
        }
    });
    poll.start();
    open();
}

// Runs `open`, which shows a modal dialog (over `outer`, when given), and `body` inside it once
// it shows and its posted events have run; then rejects it.
inline void insideDialog(const std::function<void()>& open,
                         const std::function<void(QDialog*)>& body, QWidget* outer = nullptr) {
    QTimer timer;
    timer.setInterval(0);
    bool done = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QDialog* dialog = shownModalDialog(outer);
        if (done || !dialog) {
            return;
        }
        done = true;
        timer.stop();
        QPointer<QDialog> target(dialog);
        QTimer::singleShot(0, [target, &body] {
            settle();
            body(target);
            if (target) {
                target->reject();
            }
        });
    });
    timer.start();
    open();
}

inline QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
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

// Opens a window by its command (`open` shows a modal dialog) as a user does: the iteration's
// time runs to its first paint; `measure` then reads the window, and `stall_ms` is the longest
// stall of the event loop up to the end of it.
inline void openToFirstPaint(benchmark::State& state, const std::function<void()>& open,
                             const std::function<void(QDialog*, const QElapsedTimer&)>& measure) {
    EventLoopStall stall;
    QElapsedTimer timer;
    timer.start();
    insideModalDialog(open, [&](QDialog* dialog) {
        paintNow(dialog);
        state.SetIterationTime(seconds(timer));
        measure(dialog, timer);
        state.counters["stall_ms"] = stall.longestGapMs();
    });
}

// The run of `wanted`, filled anew only when the shape changes.
inline void useRun(const SyntheticRunShape& wanted) {
    static SyntheticRunShape current{0, 0, 0};
    if (!(current == wanted)) {
        clearDerivedResults();
        fillSyntheticRun(wanted);
        current = wanted;
    }
}

} // namespace gui_bench
