#pragma once

// The commands of the graph view's context menu that leave the view: image and curve data
// exports of a view's scene and registered curves. Every failure is a warning titled "Export";
// a failed or cancelled export leaves an existing file as it was.

#include "views/common/curve_registration.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

class QGraphicsView;

// The PNG of a scene rectangle: twice its size, neither side above 8192 pixels.
QSize pngExportSize(const QRectF& sceneRect);

// The whole scene as the PNG export writes it; a null image when it cannot be allocated.
QImage renderGraphsImage(QGraphicsView* view);

void exportGraphsPng(QGraphicsView* view);
void exportGraphsSvg(QGraphicsView* view);
void exportCurveCsv(QGraphicsView* view, const std::vector<CurveRegistration>& curves);
// The CSV export after the file was chosen: every curve's rows, streamed.
bool saveCurveCsv(QGraphicsView* view, const std::vector<CurveRegistration>& curves,
                  const QString& path);
