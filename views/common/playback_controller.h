#pragma once

// Playback of a recorded run frame by frame, shared by the flow view and the observatory: the
// "Play" and "Pause" buttons, the speed box ("0.5x" … "4x", 1000 / 2^k ms per frame) and a
// repeating timer that moves the frame slider on. The slider's own value-changed signal draws
// the frame; the controller only moves it.

#include <QObject>

class QBoxLayout;
class QComboBox;
class QPushButton;
class QSlider;
class QTimer;
class QWidget;

class PlaybackController : public QObject {
public:
    // The controls are made as children of `parent`, "1x" selected, the timer stopped.
    PlaybackController(QSlider* slider, QWidget* parent);

    // Milliseconds per frame at speed index k: 1000, 500, 250, 125.
    static int frameInterval(int speedIndex);

    // "Play": rewinds to the first frame when the last is shown, then starts the timer.
    void play();
    // "Pause".
    void pause();
    // A timer step: the next frame, or a stop after the last.
    void advance();

    // Appends "Play", "Pause" and the speed box to a row of controls.
    void addControls(QBoxLayout* row) const;

    QPushButton* playButton() const { return play_; }
    QPushButton* pauseButton() const { return pause_; }
    QComboBox* speedBox() const { return speed_; }
    QTimer* timer() const { return timer_; }

private:
    void speedChanged();

    QSlider* slider_;
    QPushButton* play_;
    QPushButton* pause_;
    QComboBox* speed_;
    QTimer* timer_;
};
