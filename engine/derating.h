#pragma once

// Generation derating of a HUB by its derating windows.

// The product of (1 - fraction) over every window of the HUB with start <= t < end; 1 without.
double deratingFactor(int hub, double t);
