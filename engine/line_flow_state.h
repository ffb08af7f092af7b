#pragma once

// The state of every inter-HUB line during one interval, shared by every transfer of that
// interval: what each direction may carry and what has been booked on it so far.

#include <cstddef>
#include <vector>

// Direction mask bits of the Mode B plan.
constexpr int kMaskAllowsAB = 1;
constexpr int kMaskAllowsBA = 2;

struct LineFlow {
    double limitAB = 0.0; // kW
    double limitBA = 0.0; // kW
    double sentAB = 0.0;  // kW booked A->B
    double sentBA = 0.0;  // kW booked B->A
    double net = 0.0;     // sentAB - sentBA
};

struct LineFlowState {
    std::vector<LineFlow> lines; // line-list order
    // The current Mode B plan's mask per line; consulted only in Mode B, where a line without
    // an entry allows no direction.
    std::vector<int> directionMask;
};

// The state at the start of an interval beginning at t: capacities from lineCapacityAt,
// nothing booked.
LineFlowState makeLineFlowState(double t, std::vector<int> directionMask = {});
// The same state in `state`, keeping the room it took for an earlier interval.
void resetLineFlowState(LineFlowState& state, double t, const std::vector<int>& directionMask);

// Residual capacity (kW) of the line in the direction (> 0: A->B, else B->A). A
// single-direction line carries power one way per interval: once one direction carries power
// the other has none left.
double lineResidual(const LineFlowState& state, std::size_t line, int direction);

// Books power on the line (direction > 0: A->B, else B->A) and returns its new net.
double bookLineFlow(LineFlowState& state, std::size_t line, int direction, double power);

// True outside Mode B; in Mode B whether the plan's mask allows the direction.
bool lineDirectionAllowed(const LineFlowState& state, std::size_t line, int direction);
