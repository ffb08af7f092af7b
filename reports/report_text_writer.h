#pragma once

// The text of a power report as it is built: lines ending in CR LF, reals through formatFixed
// and "N/A" for a value that is not finite, counts as plain decimal integers.

#include "engine/work_watch.h"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

// A real written with a fixed number of decimals.
struct ReportNumber {
    double value;
    int decimals;
};

inline ReportNumber num(double value, int decimals = 3) {
    return {value, decimals};
}

// (part * 100 / whole) with `decimals` decimals and `suffix`, or "N/A" unless whole > threshold.
std::string shareText(double part, double whole, double threshold, int decimals,
                      std::string_view suffix);

class ReportTextWriter {
public:
    void reserve(std::size_t bytes) { text_.reserve(bytes); }
    std::size_t size() const { return text_.size(); }
    // The finished text; the writer is empty afterwards.
    std::string take() { return std::move(text_); }

    void append(std::string_view part) { text_.append(part); }
    void append(const char* part) { text_.append(part); }
    void append(const std::string& part) { text_.append(part); }
    void append(ReportNumber number);
    template <std::integral Count>
    requires(!std::same_as<Count, bool> && !std::same_as<Count, char>) void append(Count count) {
        appendCount(static_cast<long long>(count));
    }

    // The parts one after another, then CR LF. A long text stops here, now and then, when
    // the work that builds it is asked to stop (stopPoint).
    template <class... Parts> void line(const Parts&... parts) {
        (append(parts), ...);
        text_ += "\r\n";
        if ((++lines_ & kLinesBetweenStopPoints) == 0) {
            stopPoint();
        }
    }

    // `field` padded with blanks to `width` characters, on the right or on the left; a longer
    // field is written whole.
    void leftAligned(std::string_view field, std::size_t width);
    void rightAligned(std::string_view field, std::size_t width);

private:
    void appendCount(long long count);

    static constexpr unsigned kLinesBetweenStopPoints = 4095;

    std::string text_;
    unsigned lines_ = 0;
};
