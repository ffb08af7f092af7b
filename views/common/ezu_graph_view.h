#pragma once

// The one graphics view every result plot is shown on. The dialogs draw their plots into the
// scene and register each drawn curve; from the registrations alone the view gives the hover
// read-out, the dashed cursor line through all plots, legend toggling, Ctrl+wheel zoom and the
// context menu with fit and export commands. It never reads results itself.

#include "views/common/curve_registration.h"

#include <QGraphicsView>
#include <QRegion>

#include <vector>

class QLabel;
class QMenu;

// The read-out line of one curve at time t (h), or an empty text when it gives none.
QString hoverReadoutLine(const CurveRegistration& curve, double t);

// The commands of the context menu, in menu order.
enum class GraphCommand {
    ResetZoom,
    FitAll,
    ExportPng,
    ExportSvg,
    ExportCsv,
    CurveThickness,
    FullScreen,
};

class EzuGraphView : public QGraphicsView {
    Q_OBJECT

public:
    explicit EzuGraphView(QGraphicsScene* scene);
    ~EzuGraphView() override;

    // Hides the read-out and drops every registration; the scene is the drawer's.
    void clearCurves();
    // Appends a curve drawn into the scene, after its items were added.
    void addRegistration(CurveRegistration registration);
    const std::vector<CurveRegistration>& registrations() const { return registrations_; }
    // Replaces every registration (the full-screen copy works on the same items).
    void setRegistrations(std::vector<CurveRegistration> registrations);

    double curveThickness() const { return curveThickness_; }
    // Sets the pen width of every registered curve, keeping colour and dash pattern.
    void setCurveThickness(double width);

    bool hoverActive() const { return hoverActive_; }
    QPointF hoverPoint() const { return hoverPoint_; }
    QLabel* hoverLabel() const { return hoverLabel_; }

    // The context menu's entries; each action's data is its GraphCommand.
    void fillContextMenu(QMenu* menu) const;
    void runCommand(GraphCommand command);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    // The time under hoverPoint_ in the first plot that contains it; false when none does.
    bool cursorTime(double& t) const;
    // The cursor line of each plot at the current hover state, in scene coordinates.
    std::vector<QLineF> cursorLines() const;
    // Ends the hover: label hidden, no cursor line.
    void endHover();
    // Repaints where the cursor line was and where it is now; the rest of the scene stays.
    void repaintCursor();
    void showReadout(const QPoint& position, const QStringList& lines);

    std::vector<CurveRegistration> registrations_;
    QPointF hoverPoint_;
    bool hoverActive_ = false;
    double curveThickness_ = 0.0; // 0: never chosen
    QLabel* hoverLabel_ = nullptr;
    QRegion cursorRegion_; // viewport area of the cursor lines last painted
};
