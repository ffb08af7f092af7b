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

// The page scaled into the frame, then rules and footer in page space.
PdfPage framedContent(const PdfPage& page, std::size_t index, std::size_t pageCount) {
    PdfPage framed = "1 1 1 rg 0 0 595 842 re f\n0 0 0 rg\nq\n0.96 0 0 0.96 12 20 cm\n";
    framed += page;
    framed += "\nQ\n"
              "0.00 0.55 0.65 RG 1.2 w 36 824 m 559 824 l S\n"
              "0.70 0.76 0.80 RG 0.5 w 36 20 m 559 20 l S\n"
              "0.15 0.23 0.31 rg\n";
    pdfShowText(framed, 36, 9, 7, "Orvalendrix | EZU v2.6.01_demo");
    pdfShowText(framed, 450, 9, 7,
                "Page " + std::to_string(index + 2) + " / " + std::to_string(pageCount + 1));
    return framed;
}

// Appends objects in number order and remembers where each one starts.
class PdfObjectWriter {
public:
    PdfObjectWriter() : out_("%PDF-1.4\n") {}

    void add(const std::string& body) {
        offsets_.push_back(out_.size());
        out_ += std::to_string(offsets_.size());
        out_ += " 0 obj\n";
        out_ += body;
        out_ += "\nendobj\n";
    }

    // The content stream as object k and its page as object k + 1.
    void addPage(const PdfPage& content) {
        const std::size_t streamNumber = offsets_.size() + 1;
        std::string stream = "<< /Length " + std::to_string(content.size()) + " >>\nstream\n";
        stream += content;
        stream += "endstream";
        add(stream);
        add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 "
            "0 R >> >> /Contents " +
            std::to_string(streamNumber) + " 0 R >>");
    }

    // Cross-reference table and trailer; none when an offset does not fit its field.
    std::optional<std::string> finish() {
        const std::size_t tableStart = out_.size();
        const std::string size = std::to_string(offsets_.size() + 1);
        out_ += "xref\n0 " + size + "\n0000000000 65535 f \n";
        for (const std::uint64_t offset : offsets_) {
            const std::optional<std::string> entry = pdfCrossReferenceEntry(offset);
            if (!entry) {
                return std::nullopt;
            }
            out_ += *entry;
        }
        out_ += "trailer\n<< /Size " + size + " /Root 1 0 R >>\nstartxref\n" +
                std::to_string(tableStart) + "\n%%EOF\n";
        return std::move(out_);
    }

private:
    std::string out_;
    std::vector<std::uint64_t> offsets_;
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

std::optional<std::string> pdfDocumentBytes(const PdfPageList& pages, const std::string& path) {
    PdfObjectWriter writer;
    writer.add("<< /Type /Catalog /Pages 2 0 R >>");
    writer.add(pageTree(pages.size()));
    writer.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    writer.addPage(coverContent(path, pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        writer.addPage(framedContent(pages[i], i, pages.size()));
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

} // namespace

std::optional<std::string> pdfCrossReferenceEntry(std::uint64_t offset) {
    if (offset > kLargestCrossReferenceOffset) {
        return std::nullopt;
    }
    std::string digits = std::to_string(offset);
    return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
}

bool writePdfDocument(const PdfPageList& pages, const std::string& path) {
    const std::optional<std::string> bytes = pdfDocumentBytes(pages, path);
    std::string error;
    if (!bytes || !replaceFileContents(path, *bytes, error)) {
        return false;
    }
    return isNonEmptyFile(path);
}
