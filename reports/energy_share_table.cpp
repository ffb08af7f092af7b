/*
 * Writes the header and the rows of one fixed-width table. Both functions must use the same widths
 * in the same order; with a name column of 24 a line takes 24 + 7 + 12 + 5 * 11 = 98 characters.
 */
#include "reports/energy_share_table.h"

#include "engine/number_format.h"

void writeEnergyShareHeader(ReportTextWriter& out, std::string_view nameTitle,
                            std::size_t nameWidth, std::string_view energyTitle) {
    out.leftAligned(nameTitle, nameWidth);
    out.leftAligned("HUB", 7);
    out.rightAligned(energyTitle, 12);
    for (const char* title : {"Avg kW", "Peak kW", "Active h", "HUB %", "Net %"}) {
        out.rightAligned(title, 11);
    }
    out.line();
}

void writeEnergyShareRow(ReportTextWriter& out, const EnergyShareRow& row, std::size_t nameWidth) {
    // nameWidth must be at least 1, since 0 would wrap around in the unsigned subtraction and cut
    // nothing.
    out.leftAligned(row.name.substr(0, nameWidth - 1), nameWidth);
    out.leftAligned(std::to_string(row.hubNumber), 7);
    out.rightAligned(formatFixedOrNA(row.energy, 3), 12);
    for (const double value : {row.mean, row.peak, row.activeHours}) {
        out.rightAligned(formatFixedOrNA(value, 3), 11);
    }
    out.rightAligned(row.hubShare, 11);
    out.rightAligned(row.networkShare, 11);
    out.line();
}
