#pragma once

// The single entry through which the graph views get their curves: one graph group of the power
// or the economics family, built from the recorded run on the first request and kept with it.

#include "engine/recorded_results.h"
#include "results/curve_model.h"
#include "results/series_registry.h"

#include <string>
#include <vector>

// The curves of one graph group (SeriesGroups) of the economics family (true) or the power
// family (false), in the order they are produced; empty without a completed run. Every request
// of a group during one run gets the same kept list (the builders' messages are told again);
// its curves share the run's time grid and show their series' own values.
CurveList buildSeriesCatalogue(int group, bool economics);

// What the curve conversion reads while one group is built: the requested group number, which
// fixes the type of stability curves and picks the battery starting states, and the result.
struct SeriesCurveContext {
    int group = 0;
    std::vector<CurveRecord> curves;
};

// Converts one series record into a curve on the recorded interval grid and appends it, or
// drops it when its values do not fit that grid.
void appendSeriesCurve(SeriesCurveContext& context, const SeriesRecord& record);

// appendSeriesCurve of a record with that label, HUB index 0, kind 0 and those values.
void addNamedSeriesCurve(SeriesCurveContext& context, const std::string& name, SeriesValues values);

// The six revenue (or, for a line, charge) curves of one seller or line: per-interval amount,
// its running total, unit price, energy, running energy and average price, each computed when
// shown. An empty `amounts` prices the energy at `price`.
void buildSalesAndTariffCurves(SeriesCurveContext& context, const std::string& subject,
                               const SeriesValues& power, const SeriesValues& amounts, double price,
                               bool transmission);
