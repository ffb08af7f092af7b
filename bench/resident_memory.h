#pragma once

// The process's resident memory, for the benchmarks' memory figures.

#include <fstream>
#include <string>

namespace bench_support {

// Kilobytes from /proc/self/status ("VmHWM" the peak, "VmRSS" the current).
inline double residentKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1));
        }
    }
    return 0.0;
}

// Resets the peak so that it measures from here on.
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Resident bytes now and the peak since the last reset.
inline double residentBytes() {
    return residentKilobytes("VmRSS") * 1024.0;
}
inline double peakResidentBytes() {
    return residentKilobytes("VmHWM") * 1024.0;
}

} // namespace bench_support
