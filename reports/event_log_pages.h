#pragma once

// Page layout pieces of the simulation event-log PDF: numbered pages of 9 pt text lines.

#include "reports/pdf_content.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct EventLogPages {
    PdfPage page;      // the page being filled
    PdfPageList pages; // finished pages, unless `finished` takes them
    double y = 0.0;    // baseline of the next line, pt
    int pageNumber = 0;
    // Takes each finished page in place of `pages` (to count them or stream them into a file).
    std::function<void(PdfPage&& page)> finished;
};

// Hands the page being filled on as finished when it has content.
void finishEventLogPage(EventLogPages& pages);

// One event line's sort key: its time and its position in the event log.
struct EventOrder {
    double time = 0.0; // h
    std::uint64_t line = 0;
};

// Files the current page when it has content and starts the next one with its header.
void startEventLogPage(EventLogPages& pages);

// One line at x 44 in `size` pt, on a new page when the current one is full; returns the new y.
double writeEventLogLine(EventLogPages& pages, std::string_view text, double size);

// A message as 9 pt lines of at most 102 characters, broken at a blank where one lies far
// enough into the line; returns the last y.
double wrapEventLogMessage(EventLogPages& pages, std::string_view text);

// Ascending by time; equal times keep their log order.
void sortEventsByTime(std::vector<EventOrder>& events);
