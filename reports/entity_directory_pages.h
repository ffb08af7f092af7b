#pragma once

// The entity directory pages of a power report: each entity's category and identifier with its
// description wrapped below.

#include "reports/power_report_pages.h"

#include <string_view>

struct EntityDirectoryPages {
    PdfPage page;
    double y = 0.0; // baseline of the next line, pt
    int pageNumber = 0;
};

// Files the current directory page (after the first) and starts the next with its header.
void startEntityDirectoryPage(PowerReportLayout& layout, EntityDirectoryPages& directory);

// "category / identifier" in 8 pt, then the description (or "(no description configured)") in
// 7 pt pieces of 95 characters, on further pages where the page is full.
void writeEntityDirectoryEntry(PowerReportLayout& layout, EntityDirectoryPages& directory,
                               std::string_view category, std::string_view identifier,
                               std::string_view description);
