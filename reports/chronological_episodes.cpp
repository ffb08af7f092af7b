/*
 * Writes a line for each run of consecutive intervals with power above 1e-8 and returns whether it
 * wrote one; negative power counts as 0.
 */
#include "reports/chronological_episodes.h"

#include <algorithm>

bool writeChronologicalEpisodes(ReportTextWriter& out, const std::vector<double>& power,
                                const ReportTimeBase& base, std::string_view quantity) {
    bool open = false;
    bool wrote = false;
    double start = 0.0;
    double energy = 0.0;
    double peak = 0.0;
    // The walk includes the boundary at the duration, where every open episode closes.
    for (std::size_t i = 0; i <= base.intervals; ++i) {
        const double s = i < base.intervals ? base.start[i] : base.duration;
        const double u = i < base.intervals ? std::max(valueAt(power, i), 0.0) : 0.0;
        if (u > 1e-8) {
            if (!open) {
                open = true;
                start = s;
                energy = 0.0;
                peak = 0.0;
            }
            // An interval cut by the horizon counts only its remaining length. With step 1,
            // duration 2.5 and powers 2, 0, 4, the episodes are 0 - 1 h with 2 kWh and 2 - 2.5 h
            // with 2 kWh.
            energy += u * std::max(0.0, std::min(base.step, base.duration - s));
            peak = std::max(peak, u);
        } else if (open) {
            out.line("  ", num(start), " - ", num(s), " h | duration ", num(s - start), " h | ",
                     quantity, " ", num(energy), " kWh | peak ", num(peak), " kW");
            open = false;
            wrote = true;
        }
    }
    return wrote;
}
