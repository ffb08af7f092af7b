#pragma once

// The zoom ranges of the network pictures and the two ways a zoom step meets them: the
// topology view refuses a step that would leave its range, the flow views stop at its ends.

class QGraphicsView;

struct ZoomLimits {
    double minimum;
    double maximum;
};

inline constexpr ZoomLimits kTopViewZoomLimits{0.03, 8.0};
inline constexpr ZoomLimits kFlowViewZoomLimits{0.02, 12.0};

// Scales the view by `factor` when its new horizontal scale stays within the limits (ends
// included); otherwise leaves it unchanged. Returns whether it scaled.
bool zoomIfWithinLimits(QGraphicsView* view, double factor, const ZoomLimits& limits);

// Scales the view so that its horizontal scale becomes scale × factor limited to the range.
void zoomWithinLimits(QGraphicsView* view, double factor, const ZoomLimits& limits);
