#pragma once

// The set-up every network picture's view shares.

#include <QColor>

class QGraphicsView;

// Dragging pans, zoom steps keep the point under the mouse, antialiasing on, the background
// brush in `background`.
void setUpNetworkView(QGraphicsView* view, const QColor& background);
