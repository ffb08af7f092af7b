#pragma once

// The factor that an entity's performance schedule imposes at a time.

// Factor in [0, 1] for the entity (HUB, EntityKinds kind, index in the HUB's list) at time t (h):
// the percentage of the last schedule point at or before t (within 1e-10 h), 100 % before the
// first point and without an enabled schedule. Only the entity's first schedule counts.
double performanceFactor(int hub, int kind, int index, double t);
