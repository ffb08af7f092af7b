#pragma once

// Long work under a window-modal progress dialog: the dialog appears once the work has taken
// 0.4 s, says what is being done and how far it has got, and offers a stop button (or closing
// it, or Escape). Every window keeps repainting meanwhile, but no window other than the dialog
// takes input until the work has ended, so nothing the work reads changes under it.
//
// Work on this thread calls update() often, at least every 50 ms, which lets events run; work
// that cannot do so runs on a thread of its own (runOnWorker) while this thread keeps the
// windows going. The work opens no window of its own: only the dialog takes input.

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QWidget;

// Messages posted (notifyUser) while it lives, from any thread, are held instead of told: a
// message box must not come from a worker thread. Made and ended on the GUI thread.
class HeldMessages {
public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    std::vector<std::string> take();

private:
    std::function<void(const std::string&)> previous_;
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

// Tells held messages the way notifyUser would have told them, on the GUI thread.
void tellMessages(const std::vector<std::string>& messages);

// The object name of the progress dialog.
inline constexpr const char* kWorkProgressObjectName = "workProgress";

// What the dialog shows: a text of one or more lines, and the share done (0 to 1; below 0
// while it is not known, which shows a busy bar).
struct WorkStatus {
    QString text;
    double fraction = -1.0;
};

class WorkProgress {
public:
    // The dialog is window-modal to the parent's window, titled `title`, with a stop button
    // `stopText` (none when empty); it is not shown yet, but input is held back from now on.
    WorkProgress(QWidget* parent, const QString& title, const QString& stopText);
    // Closes the dialog and lets input through again.
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Set once the user asked to stop.
    const std::atomic<bool>& stopFlag() const { return stop_; }
    bool stopRequested() const { return stop_.load(); }

    // For work on this thread: when 50 ms have passed since the last time, shows `status()`
    // (the dialog too, once the work has taken long enough) and lets pending events run once.
    // Cheap otherwise. True once the user asked to stop.
    bool update(const std::function<WorkStatus()>& status);

    // Runs `work` on a thread of its own, showing `status()` every 50 ms while this thread
    // handles events, and returns once the work has ended and the dialog has closed. Messages
    // posted meanwhile are told then, on this thread. An exception the work throws is thrown
    // again here (its messages are then dropped).
    void runOnWorker(const std::function<void()>& work, const std::function<WorkStatus()>& status);

    // One step of work on this thread that cannot call update() (a single long call), run the
    // same way on a thread of its own; the dialog stays for the work that follows. The step
    // posts no messages.
    void runStepOnWorker(const std::function<void()>& step,
                         const std::function<WorkStatus()>& status);

    // The dialog, once it exists (for tests and screenshots).
    QWidget* dialog() const;

private:
    class Dialog;
    class InputHold;

    void show(const WorkStatus& status);
    // Closes the dialog and lets input through again.
    void end();
    void runUntilDone(const std::function<void()>& work, const std::function<WorkStatus()>& status);

    std::atomic<bool> stop_{false};
    std::unique_ptr<Dialog> dialog_;
    std::unique_ptr<InputHold> hold_;
    QElapsedTimer clock_;   // since the work started
    qint64 lastShown_ = -1; // ms on clock_ when status was last taken; -1: not yet
};

// Runs `work` on a thread of its own under a progress dialog titled `title` that says `text`,
// without a stop button: for what a window reads before it can show, which then shows a busy
// bar once it takes long enough while the other windows keep repainting.
void runUnderProgress(QWidget* parent, const QString& title, const QString& text,
                      const std::function<void()>& work);
