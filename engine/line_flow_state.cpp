/*
 * Tracks what each line may still carry in one interval. bookLineFlow() adds power without testing
 * a limit or the mask, so a caller must first consult lineDirectionAllowed() and lineResidual().
 */
#include "engine/line_flow_state.h"

#include "engine/configuration_state.h"
#include "engine/line_availability.h"

#include <algorithm>

LineFlowState makeLineFlowState(double t, std::vector<int> directionMask) {
    LineFlowState state;
    resetLineFlowState(state, t, directionMask);
    return state;
}

void resetLineFlowState(LineFlowState& state, double t, const std::vector<int>& directionMask) {
    state.lines.assign(g_lines.size(), LineFlow{});
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        state.lines[l].limitAB = lineCapacityAt(l, t, g_lines[l].capacityAB);
        state.lines[l].limitBA = lineCapacityAt(l, t, g_lines[l].capacityBA);
    }
    state.directionMask = directionMask;
}

double lineResidual(const LineFlowState& state, std::size_t line, int direction) {
    const LineFlow& flow = state.lines[line];
    const bool singleDirection = g_lines[line].singleDirection;
    if (direction > 0) {
        // Any reverse power, however small, closes this direction. On other lines each direction
        // has its own limit, and opposite flows do not offset each other.
        if (singleDirection && flow.sentBA > 0.0) {
            return 0.0;
        }
        return std::max(flow.limitAB - flow.sentAB, 0.0);
    }
    if (singleDirection && flow.sentAB > 0.0) {
        return 0.0;
    }
    return std::max(flow.limitBA - flow.sentBA, 0.0);
}

double bookLineFlow(LineFlowState& state, std::size_t line, int direction, double power) {
    LineFlow& flow = state.lines[line];
    if (direction > 0) {
        flow.sentAB += power;
    } else {
        flow.sentBA += power;
    }
    // Recomputed from both sums: 5 kW A->B and 2 kW B->A give 3.
    flow.net = flow.sentAB - flow.sentBA;
    return flow.net;
}

bool lineDirectionAllowed(const LineFlowState& state, std::size_t line, int direction) {
    if (g_mode != 1) {
        return true;
    }
    if (line >= state.directionMask.size()) {
        return false;
    }
    // The mask is a sum of bits: 2 allows only B->A, 3 both directions and 0 none.
    const int bit = direction > 0 ? kMaskAllowsAB : kMaskAllowsBA;
    return (state.directionMask[line] & bit) != 0;
}
