#pragma once

// The column-aligned table of the Provider and Consumer texts: the name, the HUB number, the
// energy, average power, peak, active hours and the HUB and network shares (without "%").

#include "reports/report_text_writer.h"

#include <cstddef>
#include <string>
#include <string_view>

struct EnergyShareRow {
    std::string_view name;
    long long hubNumber = 0; // from 1
    double energy = 0.0;     // kWh
    double mean = 0.0;       // kW
    double peak = 0.0;       // kW
    double activeHours = 0.0;
    std::string hubShare;
    std::string networkShare;
};

// The header line: the name title left-aligned in `nameWidth` characters, "HUB" in 7, the
// energy title right-aligned in 12, the other titles in 11 each.
void writeEnergyShareHeader(ReportTextWriter& out, std::string_view nameTitle,
                            std::size_t nameWidth, std::string_view energyTitle);

// One row in the same columns; the name is cut to one character less than its column, so at
// least one blank follows it.
void writeEnergyShareRow(ReportTextWriter& out, const EnergyShareRow& row, std::size_t nameWidth);
