#pragma once

// How long the window goes dead during a command: a 10 ms timer of the event loop records the
// longest gap between two of its ticks (and up to the end of the command), which is the longest
// time no window could repaint or answer. Dialogs the command opens are answered when they show
// (the progress dialog of long work is left alone), so the command runs to its end by itself.

#include "widgets/work_progress.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace gui_bench {

class EventLoopStall {
public:
    EventLoopStall() {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }

    // The longest gap so far, in ms, the one up to now included.
    double longestGapMs() {
        tick();
        return static_cast<double>(longest_) / 1e6;
    }

private:
    void tick() {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Calls `answer` with each modal dialog other than the progress dialog as it shows, then
// closes it, while `command` runs.
inline void answeringDialogs(const std::function<void()>& command,
                             const std::function<void(QWidget*)>& answer = {}) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible() ||
            dialog->objectName() == QLatin1String(kWorkProgressObjectName)) {
            return;
        }
        poll.stop();
        QTimer::singleShot(0, dialog, [&answer, &poll, dialog] {
            if (answer) {
                answer(dialog);
            }
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                box->done(QMessageBox::Close);
            } else if (auto* modal = qobject_cast<QDialog*>(dialog)) {
                modal->reject();
            }
            poll.start();
        });
    });
    poll.start();
    command();
}

// The command, its seconds as the iteration's time and its longest stall as `stall_ms`.
inline void measureCommand(benchmark::State& state, const std::function<void()>& command,
                           const std::function<void(QWidget*)>& answer = {}) {
    EventLoopStall stall;
    QElapsedTimer timer;
    timer.start();
    answeringDialogs(command, answer);
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) * 1e-9);
    state.counters["stall_ms"] = stall.longestGapMs();
}

} // namespace gui_bench
