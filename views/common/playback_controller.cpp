/*
 * Moves a slider one step per timer tick and stops after its maximum. Buttons and speed box act on
 * one timer, whose running state is the only record of playback. Each tick reads the slider
 * afresh, so playback goes on from wherever the user dragged it.
 */
#include "views/common/playback_controller.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

PlaybackController::PlaybackController(QSlider* slider, QWidget* parent)
    : QObject(parent), slider_(slider), play_(new QPushButton(QStringLiteral("Play"), parent)),
      pause_(new QPushButton(QStringLiteral("Pause"), parent)), speed_(new QComboBox(parent)),
      timer_(new QTimer(this)) {
    speed_->addItems(
        {QStringLiteral("0.5x"), QStringLiteral("1x"), QStringLiteral("2x"), QStringLiteral("4x")});
    // Chosen before the signal is connected, so speedChanged does not run here.
    speed_->setCurrentIndex(1);
    connect(play_, &QPushButton::clicked, this, &PlaybackController::play);
    connect(pause_, &QPushButton::clicked, this, &PlaybackController::pause);
    connect(speed_, &QComboBox::currentIndexChanged, this, &PlaybackController::speedChanged);
    connect(timer_, &QTimer::timeout, this, &PlaybackController::advance);
}

int PlaybackController::frameInterval(int speedIndex) {
    // Each index halves the time: 1000 >> 2 is 250. A negative index must not get here, as that
    // shift is undefined.
    return 1000 >> speedIndex;
}

void PlaybackController::play() {
    if (slider_->value() == slider_->maximum()) {
        slider_->setValue(slider_->minimum());
    }
    timer_->start(frameInterval(speed_->currentIndex()));
}

void PlaybackController::pause() {
    timer_->stop();
}

void PlaybackController::advance() {
    if (slider_->value() < slider_->maximum()) {
        slider_->setValue(slider_->value() + 1);
    } else {
        timer_->stop();
    }
}

void PlaybackController::addControls(QBoxLayout* row) const {
    row->addWidget(play_);
    row->addWidget(pause_);
    row->addWidget(speed_);
}

void PlaybackController::speedChanged() {
    // Starting a running timer again gives it the new interval; a paused one must stay paused.
    if (timer_->isActive()) {
        timer_->start(frameInterval(speed_->currentIndex()));
    }
}
