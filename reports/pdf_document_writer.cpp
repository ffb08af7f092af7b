#include "reports/pdf_document_writer.h"

#include "engine/file_replacement.h"
#include "reports/pdf_content.h"
#include "reports/pdf_object_writer.h"

#include <filesystem>
#include <vector>

namespace {

std::string fileBaseName(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

PdfPage coverContent(const std::string& path, std::size_t contentPageCount) {
    PdfPage cover = "0.08 0.15 0.23 rg 0 580 595 262 re f\n"
                    "0.00 0.55 0.65 rg 0 574 595 6 re f\n"
                    "1 1 1 rg\n";
    pdfShowText(cover, 42, 760, 22, "Orvalendrix Velquoran");
    pdfShowText(cover, 42, 718, 13, "SCIENTIFIC SIMULATION REPORT");
    pdfShowText(cover, 42, 680, 11, "Application version 2.6.01_demo");
    cover += "0.08 0.15 0.23 rg\n";
    pdfShowText(cover, 42, 520, 18, fileBaseName(path));
    pdfShowText(cover, 42, 480, 11, "Recorded simulation results / technical analysis");
    pdfShowText(cover, 42, 450, 10, "Report content pages: " + std::to_string(contentPageCount));
    return cover;
}

// A content page is framed as prefix + page + suffix: scaled into the frame, then rules and
// footer in page space.
constexpr std::string_view kFramePrefix =
    "1 1 1 rg 0 0 595 842 re f\n0 0 0 rg\nq\n0.96 0 0 0.96 12 20 cm\n";

PdfPage frameSuffix(std::size_t index, std::size_t pageCount) {
    PdfPage suffix = "\nQ\n"
                     "0.00 0.55 0.65 RG 1.2 w 36 824 m 559 824 l S\n"
                     "0.70 0.76 0.80 RG 0.5 w 36 20 m 559 20 l S\n"
                     "0.15 0.23 0.31 rg\n";
    pdfShowText(suffix, 36, 9, 7, "Orvalendrix | EZU v2.6.01_demo");
    pdfShowText(suffix, 450, 9, 7,
                "Page " + std::to_string(index + 2) + " / " + std::to_string(pageCount + 1));
    return suffix;
}

constexpr std::string_view kStandardFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
constexpr std::string_view kWinAnsiFont =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// Font object 3 is Helvetica in its own encoding, in which every page of ASCII text without
// apostrophes reads as it should. A page showing an apostrophe or a letter beyond ASCII takes
// Helvetica in WinAnsiEncoding as its /F1 instead: the object after the last page, written only
// when a page uses it, so that documents without such text keep every byte.
struct PageFonts {
    explicit PageFonts(std::size_t pageCount) : winAnsiFont(std::to_string(6 + 2 * pageCount)) {}

    std::string winAnsiFont; // its object number
    bool winAnsiUsed = false;
};

// A page whose content stream is made of the pieces: the stream as object k, the page as k + 1.
void addPage(PdfObjectWriter& writer, PageFonts& fonts,
             std::initializer_list<std::string_view> content) {
    bool winAnsi = false;
    for (const std::string_view piece : content) {
        winAnsi = winAnsi || needsWinAnsiEncoding(piece);
    }
    fonts.winAnsiUsed = fonts.winAnsiUsed || winAnsi;
    const std::size_t streamNumber = writer.nextNumber();
    writer.addStream(content);
    writer.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
               (winAnsi ? fonts.winAnsiFont : std::string("3")) + " 0 R >> >> /Contents " +
               std::to_string(streamNumber) + " 0 R >>");
}

std::string pageTree(std::size_t contentPageCount) {
    std::string tree =
        "<< /Type /Pages /Count " + std::to_string(contentPageCount + 1) + " /Kids [";
    // The cover's page object is 5; each content page adds a stream and a page object.
    for (std::size_t i = 0; i <= contentPageCount; ++i) {
        tree += std::to_string(5 + 2 * i) + " 0 R ";
    }
    return tree + "] >>";
}

// The pages come from `produce` as it hands them on; false when it fails or hands on another
// number of pages than the document announces.
bool writePdfObjects(ReplacementFile& out, const std::string& path, std::size_t pageCount,
                     const PdfPageProducer& produce) {
    PdfObjectWriter writer(out);
    PageFonts fonts(pageCount);
    writer.add("<< /Type /Catalog /Pages 2 0 R >>");
    writer.add(pageTree(pageCount));
    writer.add(kStandardFont);
    const PdfPage cover = coverContent(path, pageCount);
    addPage(writer, fonts, {cover});
    std::size_t index = 0;
    const bool produced = produce([&](std::string_view page) {
        if (index < pageCount) {
            addPage(writer, fonts, {kFramePrefix, page, frameSuffix(index, pageCount)});
        }
        ++index;
    });
    if (!produced || index != pageCount) {
        return false;
    }
    if (fonts.winAnsiUsed) {
        writer.add(kWinAnsiFont);
    }
    return writer.finish();
}

bool isNonEmptyFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

bool writeDocument(const std::string& path, std::size_t pageCount, const PdfPageProducer& produce) {
    std::string error;
    const bool written = replaceFileWith(
        path, [&](ReplacementFile& out) { return writePdfObjects(out, path, pageCount, produce); },
        error);
    return written && isNonEmptyFile(path);
}

} // namespace

bool writePdfDocument(const PdfPageList& pages, const std::string& path) {
    return writeDocument(path, pages.size(), [&pages](const PdfPageConsumer& page) {
        for (const PdfPage& content : pages) {
            page(content);
        }
        return true;
    });
}

bool writePdfDocument(std::size_t pageCount, const PdfPageProducer& produce,
                      const std::string& path) {
    return writeDocument(path, pageCount, produce);
}
