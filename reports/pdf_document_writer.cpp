#include "reports/pdf_document_writer.h"

#include "engine/file_replacement.h"

#include <filesystem>
#include <vector>

namespace {

constexpr std::uint64_t kLargestCrossReferenceOffset = 9'999'999'999ULL;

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

// Writes objects in number order straight into the file and remembers where each one starts.
// Font object 3 is Helvetica in its own encoding, in which every page of ASCII text without
// apostrophes reads as it should. A page showing an apostrophe or a letter beyond ASCII takes
// Helvetica in WinAnsiEncoding as its /F1 instead: the object after the last page, written
// only when a page uses it, so that documents without such text keep every byte.
class PdfObjectWriter {
public:
    PdfObjectWriter(ReplacementFile& out, std::size_t pageCount)
        : out_(out), winAnsiFont_(std::to_string(6 + 2 * pageCount)) {
        out_.write("%PDF-1.4\n");
    }

    void add(std::string_view body) {
        begin();
        out_.write(body);
        end();
    }

    // The content stream (made of the given pieces) as object k and its page as object k + 1.
    void addPage(std::initializer_list<std::string_view> content) {
        const std::size_t streamNumber = offsets_.size() + 1;
        std::size_t length = 0;
        bool winAnsi = false;
        for (const std::string_view piece : content) {
            length += piece.size();
            winAnsi = winAnsi || needsWinAnsiEncoding(piece);
        }
        winAnsiUsed_ = winAnsiUsed_ || winAnsi;
        begin();
        out_.write("<< /Length " + std::to_string(length) + " >>\nstream\n");
        for (const std::string_view piece : content) {
            out_.write(piece);
        }
        out_.write("endstream");
        end();
        add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 " +
            (winAnsi ? winAnsiFont_ : std::string("3")) + " 0 R >> >> /Contents " +
            std::to_string(streamNumber) + " 0 R >>");
    }

    // The WinAnsi font when a page used it, then the cross-reference table and trailer; false
    // when an offset does not fit its field. Every page must have been added.
    bool finish() {
        if (winAnsiUsed_) {
            add(kWinAnsiFont);
        }
        const std::uint64_t tableStart = out_.size();
        const std::string size = std::to_string(offsets_.size() + 1);
        out_.write("xref\n0 " + size + "\n0000000000 65535 f \n");
        for (const std::uint64_t offset : offsets_) {
            const std::optional<std::string> entry = pdfCrossReferenceEntry(offset);
            if (!entry) {
                return false;
            }
            out_.write(*entry);
        }
        return out_.write("trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" +
                          std::to_string(tableStart) + "\n%%EOF\n");
    }

private:
    void begin() {
        offsets_.push_back(out_.size());
        out_.write(std::to_string(offsets_.size()) + " 0 obj\n");
    }
    void end() { out_.write("\nendobj\n"); }

    ReplacementFile& out_;
    std::vector<std::uint64_t> offsets_;
    std::string winAnsiFont_; // its object number
    bool winAnsiUsed_ = false;
};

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
    PdfObjectWriter writer(out, pageCount);
    writer.add("<< /Type /Catalog /Pages 2 0 R >>");
    writer.add(pageTree(pageCount));
    writer.add(kStandardFont);
    const PdfPage cover = coverContent(path, pageCount);
    writer.addPage({cover});
    std::size_t index = 0;
    const bool produced = produce([&](std::string_view page) {
        if (index < pageCount) {
            writer.addPage({kFramePrefix, page, frameSuffix(index, pageCount)});
        }
        ++index;
    });
    return produced && index == pageCount && writer.finish();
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

std::optional<std::string> pdfCrossReferenceEntry(std::uint64_t offset) {
    if (offset > kLargestCrossReferenceOffset) {
        return std::nullopt;
    }
    std::string digits = std::to_string(offset);
    return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
}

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
