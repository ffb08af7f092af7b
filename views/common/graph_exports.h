#pragma once

// The commands of the graph view's context menu that leave the view: image and curve data
// exports, the curve thickness dialog and the full-screen copy. Every failure is a warning
// titled "Export"; a failed or cancelled export leaves an existing file as it was.

#include <QRectF>
#include <QSize>

class EzuGraphView;

// The PNG of a scene rectangle: twice its size, neither side above 8192 pixels.
QSize pngExportSize(const QRectF& sceneRect);

void exportGraphsPng(EzuGraphView* view);
void exportGraphsSvg(EzuGraphView* view);
void exportCurveCsv(EzuGraphView* view);
void askCurveThickness(EzuGraphView* view);
void showFullScreenInspection(EzuGraphView* view);
