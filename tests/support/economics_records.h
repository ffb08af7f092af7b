#pragma once

// Small hand-made records of a completed run for the economics tests, and checks of the
// series a builder registered.

#include "engine/configuration.h"
#include "engine/recorded_results.h"
#include "results/series_registry.h"

#include <string>
#include <utility>
#include <vector>

using Values = std::vector<double>;

EntityTrace makeTrace(const std::string& name, int hub, int kind, Values power, double tariff = 0.0,
                      Values soc = {});

ResourceRecord makeResource(const std::string& id, double tariff = 0.0, double linkEfficiency = 1.0,
                            double distance = 0.0);

// sentAB/sentBA per line; net is their difference.
IntervalRecord makeInterval(double start, Values demand, Values unserved, Values sentAB = {},
                            Values sentBA = {});

// One HUB over two 1 h intervals at 0.01 EUR/(kWh*km): Provider P1 (0.1 EUR/kWh), Consumer C1
// (reference 0.3 EUR/kWh, link 0.9, 2 km) and Sinker S1 (0.1 EUR/kWh). C1 asks 10 kW, fully
// served, then 5 kW in vain, at an attributed 0.25 EUR/kWh; P1 runs 14 kW, then 5 kW, and gets
// 0.9, then 0.5 EUR of unsold-offer compensation; S1 absorbs 4 kW in the first interval. The
// traces are P1, C1, S1; the Provider compensation and Consumer price tables have one row each.
void installOneHubMarket();

LineRecord makeLine(int hubA, int hubB, double length, double efficiencyAB = 1.0,
                    double efficiencyBA = 1.0);

std::vector<std::string> seriesLabels(const std::vector<SeriesRecord>& catalogue);

// The series of that label, or a test failure and none.
const SeriesRecord* findSeries(const std::vector<SeriesRecord>& catalogue,
                               const std::string& label);

// The values of the labelled series match; a NaN expected value asks for an undefined sample.
void expectSeries(const std::vector<SeriesRecord>& catalogue, const std::string& label,
                  const Values& expected, double tolerance = 1e-12);

// The catalogue holds exactly these series, in this order, labelled prefix + title.
void expectCatalogue(const std::vector<SeriesRecord>& catalogue, const std::string& prefix,
                     const std::vector<std::pair<std::string, Values>>& expected);
