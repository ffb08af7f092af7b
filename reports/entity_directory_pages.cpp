/*
 * Fills directory pages from top to bottom and hands each full one to the report layout. The
 * vertical position falls with each line, and a page is started when it gets too low. The last
 * page stays in the directory structure, so the caller has to file it.
 */
#include "reports/entity_directory_pages.h"

#include <string>

namespace {

constexpr std::size_t kDescriptionPiece = 95;

} // namespace

void startEntityDirectoryPage(PowerReportLayout& layout, EntityDirectoryPages& directory) {
    // Page number 0 means that no page has been started, so there is nothing to file yet.
    if (directory.pageNumber != 0) {
        filePowerReportPage(layout, std::move(directory.page));
    }
    directory.page = "0 0 0 rg\n";
    pdfShowText(directory.page, 36, 810, 12, "ORVALENDRIX VELQUORAN / ENTITY DIRECTORY");
    directory.pageNumber += 1;
    pdfShowText(directory.page, 36, 792, 8,
                std::string(powerReportFileName(layout.kind)) +
                    " | Application v2.6.01 | Directory page " +
                    std::to_string(directory.pageNumber));
    directory.y = 763.0;
}

void writeEntityDirectoryEntry(PowerReportLayout& layout, EntityDirectoryPages& directory,
                               std::string_view category, std::string_view identifier,
                               std::string_view description) {
    // A new structure has y = 0, so the first entry opens the first page by itself.
    if (directory.y < 70.0) {
        startEntityDirectoryPage(layout, directory);
    }
    pdfShowText(directory.page, 38, directory.y, 8,
                std::string(category) + " / " + std::string(identifier));
    directory.y -= 13.0;
    const std::string_view text =
        description.empty() ? std::string_view("(no description configured)") : description;
    for (std::size_t start = 0; start < text.size();) {
        if (directory.y < 65.0) {
            startEntityDirectoryPage(layout, directory);
        }
        // The loop ends only because each piece is at least one byte long; a piece end equal to
        // start would repeat forever.
        const std::size_t end = utf8PieceEnd(text, start, start + kDescriptionPiece);
        pdfShowText(directory.page, 54, directory.y, 7, text.substr(start, end - start));
        directory.y -= 12.0;
        start = end;
    }
    directory.y -= 7.0;
}
