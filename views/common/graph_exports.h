#pragma once

// The commands of the graph view's context menu that leave the view: image and curve data
// exports, the curve thickness dialog and the full-screen copy. Every failure is a warning
// titled "Export"; a failed or cancelled export leaves an existing file as it was.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class EzuGraphView;

// The PNG of a scene rectangle: twice its size, neither side above 8192 pixels.
QSize pngExportSize(const QRectF& sceneRect);

// The whole scene as the PNG export writes it; a null image when it cannot be allocated.
QImage renderGraphsImage(EzuGraphView* view);

void exportGraphsPng(EzuGraphView* view);
void exportGraphsSvg(EzuGraphView* view);
void exportCurveCsv(EzuGraphView* view);
// The CSV export after the file was chosen: every registered curve's rows, streamed.
bool saveCurveCsv(EzuGraphView* view, const QString& path);
void askCurveThickness(EzuGraphView* view);
void showFullScreenInspection(EzuGraphView* view);
