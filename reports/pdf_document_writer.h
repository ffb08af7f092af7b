#pragma once

// The PDF 1.4 file writer through which every report of the program's own passes.

#include "reports/pdf_content.h"

#include <functional>
#include <string>

// Writes a cover page naming the file and the page count, then every page framed (scaled by
// 0.96, header and footer rules, "Page i / n"), with Helvetica as /F1: in WinAnsiEncoding on a
// page whose texts need it (pdfEscapeText writes them so), else in its own encoding. The file
// appears complete or not at all; an existing file is replaced only by a complete one. True
// when the file is in place, not a directory and not empty.
bool writePdfDocument(const PdfPageList& pages, const std::string& path);

// Takes the pages of a document one at a time, in order.
using PdfPageConsumer = std::function<void(std::string_view page)>;
// Hands every page of a document to the consumer in order; false when it cannot.
using PdfPageProducer = std::function<bool(const PdfPageConsumer& page)>;

// The same document, and the same bytes, written while `produce` makes the pages: no page is
// kept at all. `produce` must hand on exactly `pageCount` pages, which the document announces
// before its first page; otherwise nothing is written and the result is false.
bool writePdfDocument(std::size_t pageCount, const PdfPageProducer& produce,
                      const std::string& path);
