#include "widgets/work_progress.h"

#include "engine/message_routing.h"
#include "gui_support/gui_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using WorkProgressTest = GuiFixture;

// Counts the ticks of a 10 ms timer of the event loop: they stop while the loop is held.
struct TickCount {
    TickCount() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start();
    }
    int count = 0;
    QTimer timer;
};

// Work on a thread of its own that waits until `release` is set.
void waitFor(const std::atomic<bool>& release) {
    while (!release) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(WorkProgressTest, SlowWorkShowsTheDialogWhileTheEventLoopRunsAndTellsItsMessagesAfter) {
    QWidget window;
    window.show();
    TickCount ticks;

    std::atomic<bool> release{false};
    bool shown = false;
    QString text;
    bool busyBar = false;
    QTimer::singleShot(700, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        shown = dialog != nullptr && dialog->isVisible() &&
                dialog->objectName() == QLatin1String(kWorkProgressObjectName);
        if (dialog != nullptr) {
            text = dialog->findChild<QLabel*>()->text();
            busyBar = dialog->findChild<QProgressBar*>()->maximum() == 0;
        }
        release = true;
    });
    std::size_t noticesDuringWork = 99;
    {
        WorkProgress progress(&window, "Reading", QString());
        progress.runOnWorker(
            [&] {
                notifyUser("Read it all.");
                waitFor(release);
                noticesDuringWork = notices.size();
            },
            [] {
                return WorkStatus{"Reading interval 3 of 7", -1.0};
            });
        EXPECT_FALSE(progress.dialog()->isVisible());
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(text, "Reading interval 3 of 7");
    EXPECT_TRUE(busyBar);
    EXPECT_GT(ticks.count, 30); // the 10 ms timer kept going through the 0.7 s of work
    EXPECT_EQ(noticesDuringWork, 0u);
    EXPECT_EQ(notices, std::vector<std::string>{"Read it all."});
}

// A single long call in the middle of work on this thread: the event loop keeps going, and
// the dialog stays up, holding input, for the work after it.
TEST_F(WorkProgressTest, AStepOnAWorkerKeepsTheDialogForTheWorkAfterIt) {
    QWidget window;
    window.show();
    TickCount ticks;

    WorkProgress progress(&window, "Writing", "Cancel");
    progress.runStepOnWorker([] { std::this_thread::sleep_for(std::chrono::milliseconds(600)); },
                             [] {
                                 return WorkStatus{"Finishing the page", -1.0};
                             });
    EXPECT_GT(ticks.count, 25);
    EXPECT_TRUE(progress.dialog()->isVisible());
    EXPECT_EQ(progress.dialog()->findChild<QLabel*>()->text(), "Finishing the page");
    EXPECT_FALSE(progress.update([] { return WorkStatus{"Line 2 of 4", 0.5}; }));
    EXPECT_TRUE(progress.dialog()->isVisible());
}

TEST_F(WorkProgressTest, QuickWorkShowsNoDialogAndAFailureReachesTheCaller) {
    bool shown = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout,
                     [&shown] { shown = shown || QApplication::activeModalWidget() != nullptr; });
    poll.start();
    int result = 0;
    runUnderProgress(nullptr, "Reading", "Reading", [&result] { result = 42; });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(shown);

    EXPECT_THROW(runUnderProgress(nullptr, "Reading", "Reading",
                                  [] { throw std::runtime_error("no memory"); }),
                 std::runtime_error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
