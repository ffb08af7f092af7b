#pragma once

// The classic results graph window: one 290-pixel panel per plotted series and channel below
// an 85-pixel heading, scrolled vertically. It owns its state, has no owner window and is
// closed with the main window.

#include "results/graph_window_state.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class ResultsGraphWindow : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ResultsGraphWindow(std::unique_ptr<GraphWindowState> state);
    ~ResultsGraphWindow() override;

    const GraphWindowState& state() const { return *state_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Panel {
        std::size_t series; // position in state_->series
        int channel;
    };

    void applyScrollLayout();
    Panel panelAt(std::size_t index) const;
    void paintPanel(QPainter& painter, int top, const Panel& panel);
    const QString& panelHeading(const Panel& panel);

    std::unique_ptr<GraphWindowState> state_;
    std::vector<std::size_t> panelStarts_; // first panel index of each selected position
    std::size_t panelCount_ = 0;
    std::map<std::pair<std::size_t, int>, QString> headings_; // annotated, made when first shown
    int wheelRemainder_ = 0;
};

// Opens a graph window titled "Orvalendrix Velquoran - Provider Economics" over the state.
ResultsGraphWindow* openResultsGraphWindow(std::unique_ptr<GraphWindowState> state);

// The open graph windows, oldest first.
QList<ResultsGraphWindow*> resultsGraphWindows();

// Closes every open graph window.
void closeResultsGraphWindows();
