#pragma once

// The PDF 1.4 file writer through which every report of the program's own passes.

#include "reports/pdf_content.h"

#include <cstdint>
#include <optional>
#include <string>

class PdfPageSpool;

// Writes a cover page naming the file and the page count, then every page framed (scaled by
// 0.96, header and footer rules, "Page i / n"), with one Helvetica font as /F1. The file
// appears complete or not at all; an existing file is replaced only by a complete one. True
// when the file is in place, not a directory and not empty.
bool writePdfDocument(const PdfPageList& pages, const std::string& path);

// The same document, and the same bytes, from pages spooled as they were finished: a document
// of any length holds one page in memory at a time.
bool writePdfDocument(PdfPageSpool& pages, const std::string& path);

// The 20-byte cross-reference line for an object at `offset`; none when the offset needs more
// than the ten digits of the field.
std::optional<std::string> pdfCrossReferenceEntry(std::uint64_t offset);
