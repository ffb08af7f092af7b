/*
 * Lays out event-log text as numbered pages. Messages are wrapped into lines, a line that no
 * longer fits starts a page, and starting a page first hands on the one before. After the last
 * line the caller must call finishEventLogPage, or that page is never handed on.
 */
#include "reports/event_log_pages.h"

#include <algorithm>
#include <string>

namespace {

constexpr double kLineX = 44.0;
constexpr double kLowestBaseline = 55.0;
constexpr double kMessageSize = 9.0;
constexpr std::size_t kMaxLineLength = 102;
// A break at a blank that lies this close to the line start would waste most of the line.
constexpr std::size_t kMinBreakDepth = 35;

// Where the line that starts at `start` ends.
std::size_t messagePieceEnd(const std::string& text, std::size_t start) {
    const std::size_t end = std::min(start + kMaxLineLength, text.size());
    if (end == text.size()) {
        return end;
    }
    // With blanks at 20 and 90 in a 150-character message, the first line ends at 90. With the one
    // at 20 alone, the line is cut near 102 instead.
    const std::size_t blank = text.rfind(' ', end);
    if (blank != std::string::npos && blank > start + kMinBreakDepth) {
        return blank;
    }
    return utf8PieceEnd(text, start, end);
}

} // namespace

void finishEventLogPage(EventLogPages& pages) {
    if (pages.page.empty()) {
        return;
    }
    if (pages.finished) {
        pages.finished(std::move(pages.page));
    } else {
        pages.pages.push_back(std::move(pages.page));
    }
    // A moved-from page has unspecified content, so it is cleared to count as empty.
    pages.page.clear();
}

void startEventLogPage(EventLogPages& pages) {
    finishEventLogPage(pages);
    pages.page.clear();
    pages.y = 790.0;
    pages.pageNumber += 1;
    pdfShowText(pages.page, 42, 812, 9,
                "Orvalendrix Velquoran v2.6.01 | Simulation Event Log | Page " +
                    std::to_string(pages.pageNumber));
}

double writeEventLogLine(EventLogPages& pages, std::string_view text, double size) {
    // The initial y of 0 opens the first page. At 9 pt a line takes 15 pt, so baselines run from
    // 790 to 55, which is 50 lines.
    if (pages.y < kLowestBaseline) {
        startEventLogPage(pages);
    }
    pdfShowText(pages.page, kLineX, pages.y, size, text);
    pages.y -= size + 6.0;
    return pages.y;
}

double wrapEventLogMessage(EventLogPages& pages, std::string_view text) {
    std::string message(text);
    std::replace_if(
        message.begin(), message.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
        ' ');
    if (message.empty()) {
        return writeEventLogLine(pages, "(empty)", kMessageSize);
    }
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = messagePieceEnd(message, start);
        writeEventLogLine(pages, std::string_view(message).substr(start, end - start),
                          kMessageSize);
        // Skips the blanks at the break, so the next line does not begin with them.
        start = message.find_first_not_of(' ', end);
        if (start == std::string::npos) {
            break;
        }
    }
    return pages.y;
}

// Ties rely on the incoming order, so events must arrive in log order. Times must not be NaN,
// which has no valid place in this ordering.
void sortEventsByTime(std::vector<EventOrder>& events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const EventOrder& a, const EventOrder& b) { return a.time < b.time; });
}
