#include "widgets/work_progress.h"

#include "engine/message_routing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The dialog appears once the work has taken this long (ms), so that it stands within half a
// second of the command; quicker work never shows it.
constexpr qint64 kShowAfter = 400;
// The dialog shows progress at most this often (ms), and events run as often while work on
// this thread calls update(): a user reads no faster, and drawing costs time.
constexpr qint64 kUpdatePeriod = 50;
// ms between looks at whether work on a worker has ended
constexpr qint64 kDonePeriod = 5;
constexpr int kBarSteps = 1000;
constexpr int kMinimumWidth = 460;

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

HeldMessages::HeldMessages() : previous_(std::move(g_messageSink)) {
    g_messageSink = [this](const std::string& text) {
        const std::lock_guard lock(mutex_);
        texts_.push_back(text);
    };
}

HeldMessages::~HeldMessages() {
    g_messageSink = std::move(previous_);
}

std::vector<std::string> HeldMessages::take() {
    const std::lock_guard lock(mutex_);
    return std::move(texts_);
}

void tellMessages(const std::vector<std::string>& messages) {
    // Told the way notifyUser would have told them (which has counted them already).
    for (const std::string& message : messages) {
        if (g_messageSink) {
            g_messageSink(message);
        } else {
            showNotice(NoticeIcon::Information, kMessageBoxTitle, message);
        }
    }
}

// A label, a bar and a stop button. Closing it or pressing Escape asks to stop, like the button;
// it closes only when the work has ended.
class WorkProgress::Dialog : public QDialog {
public:
    Dialog(QWidget* parent, const QString& title, const QString& stopText, std::atomic<bool>& stop)
        : QDialog(parent), stop_(stop) {
        setObjectName(QString::fromLatin1(kWorkProgressObjectName));
        setWindowTitle(title);
        setWindowModality(Qt::WindowModal);
        setMinimumWidth(kMinimumWidth);
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(this);
        label_->setTextFormat(Qt::PlainText);
        layout->addWidget(label_);
        bar_ = new QProgressBar(this);
        bar_->setTextVisible(false);
        layout->addWidget(bar_);
        if (!stopText.isEmpty()) {
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            button_ = new QPushButton(stopText, this);
            row->addWidget(button_);
            layout->addLayout(row);
            connect(button_, &QPushButton::clicked, this, [this] { askToStop(); });
        }
    }

    void showStatus(const WorkStatus& status) {
        if (label_->text() != status.text) {
            const bool moreLines = status.text.count('\n') > label_->text().count('\n');
            label_->setText(status.text);
            if (moreLines && isVisible()) {
                resize(size().expandedTo(sizeHint()));
            }
        }
        if (status.fraction < 0.0) {
            bar_->setRange(0, 0);
        } else {
            bar_->setRange(0, kBarSteps);
            bar_->setValue(static_cast<int>(std::clamp(status.fraction, 0.0, 1.0) * kBarSteps));
        }
    }

    void finish() {
        finished_ = true;
        hide(); // closing would ask to stop
    }

    void reject() override { askToStop(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (finished_) {
            QDialog::closeEvent(event);
            return;
        }
        event->ignore();
        askToStop();
    }

private:
    void askToStop() {
        if (button_ == nullptr) {
            return; // work that cannot be stopped
        }
        stop_ = true;
        button_->setEnabled(false);
    }

    std::atomic<bool>& stop_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* button_ = nullptr;
    bool finished_ = false;
};

// Holds back user input from every window but the dialog while the work runs: before the
// dialog is shown nothing else would, and a window-modal dialog leaves other top-level windows
// open to input.
class WorkProgress::InputHold : public QObject {
public:
    explicit InputHold(const QWidget* dialog) : dialog_(dialog) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isUserInput(event->type())) {
            return false;
        }
        if (watched->isWidgetType()) {
            if (static_cast<QWidget*>(watched)->window() == dialog_) {
                return false;
            }
        } else if (watched->isWindowType() && watched == dialog_->windowHandle()) {
            return false;
        }
        event->ignore();
        return true;
    }

private:
    const QWidget* dialog_;
};

WorkProgress::WorkProgress(QWidget* parent, const QString& title, const QString& stopText)
    : dialog_(std::make_unique<Dialog>(parent, title, stopText, stop_)),
      hold_(std::make_unique<InputHold>(dialog_.get())) {
    clock_.start();
}

WorkProgress::~WorkProgress() {
    end();
}

void WorkProgress::end() {
    hold_.reset();
    dialog_->finish();
}

QWidget* WorkProgress::dialog() const {
    return dialog_.get();
}

void WorkProgress::show(const WorkStatus& status) {
    dialog_->showStatus(status);
    if (!dialog_->isVisible() && clock_.elapsed() >= kShowAfter) {
        dialog_->show();
    }
}

bool WorkProgress::update(const std::function<WorkStatus()>& status) {
    const qint64 now = clock_.elapsed();
    if (lastShown_ >= 0 && now - lastShown_ < kUpdatePeriod) {
        return stopRequested();
    }
    lastShown_ = now;
    show(status());
    QCoreApplication::processEvents();
    return stopRequested();
}

void WorkProgress::runOnWorker(const std::function<void()>& work,
                               const std::function<WorkStatus()>& status) {
    std::vector<std::string> messages;
    {
        HeldMessages held;
        runUntilDone(work, status);
        messages = held.take();
    }
    end();
    tellMessages(messages);
}

void WorkProgress::runStepOnWorker(const std::function<void()>& step,
                                   const std::function<WorkStatus()>& status) {
    runUntilDone(step, status);
    lastShown_ = clock_.elapsed();
}

void WorkProgress::runUntilDone(const std::function<void()>& work,
                                const std::function<WorkStatus()>& status) {
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    show(status());
    QEventLoop loop;
    QTimer tick;
    // The end is looked for often, so that short work returns at once; the status is shown
    // every update period.
    tick.setInterval(static_cast<int>(kDonePeriod));
    qint64 shown = clock_.elapsed();
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done) {
            loop.quit();
            return;
        }
        if (clock_.elapsed() - shown >= kUpdatePeriod) {
            shown = clock_.elapsed();
            show(status());
        }
    });
    tick.start();
    if (!done) {
        loop.exec();
    }
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void runUnderProgress(QWidget* parent, const QString& title, const QString& text,
                      const std::function<void()>& work) {
    WorkProgress progress(parent, title, QString());
    progress.runOnWorker(work, [&text] { return WorkStatus{text, -1.0}; });
}
