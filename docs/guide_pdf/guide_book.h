#pragma once

// The user guide as one document: the title page and contents from the guide's main file, then
// every chapter file it lists, numbered, with links, an outline and the named destinations its
// headings give ("# Getting Started {#chapter.18}").

#include "reports/pdf_book_writer.h"

#include <string>

// Reads the main file and its chapters and lays the whole guide out. False with the file, the
// line and the reason in `error` when a file cannot be read, leaves the Markdown subset, shows
// a character no standard font has or links to a heading the guide does not have.
bool buildGuideBook(const std::string& mainFile, const std::string& version, PdfBook& book,
                    std::string& error);

// The name a heading is linked by within its file ("Charging modes 0-5" gives
// "charging-modes-0-5"): letters and digits in lower case, blanks and hyphens as hyphens.
std::string headingSlug(const std::string& title);
