/*
 * Numbers PDF objects and writes each one straight to the output, keeping only its byte offset.
 * add and addStream put their body between begin and end; finish comes last, since it turns the
 * collected offsets into the cross-reference table by which readers find the objects.
 */
#include "reports/pdf_object_writer.h"

namespace {

constexpr std::uint64_t kLargestCrossReferenceOffset = 9'999'999'999ULL;

} // namespace

PdfObjectWriter::PdfObjectWriter(ReplacementFile& out) : out_(out) {
    out_.write("%PDF-1.4\n");
}

void PdfObjectWriter::add(std::string_view body) {
    begin();
    out_.write(body);
    end();
}

void PdfObjectWriter::addStream(std::initializer_list<std::string_view> content) {
    // /Length precedes the data, so the pieces are measured first and written in a second pass,
    // without joining them in memory.
    std::size_t length = 0;
    for (const std::string_view piece : content) {
        length += piece.size();
    }
    begin();
    out_.write("<< /Length " + std::to_string(length) + " >>\nstream\n");
    for (const std::string_view piece : content) {
        out_.write(piece);
    }
    out_.write("endstream");
    end();
}

bool PdfObjectWriter::finish(std::string_view trailerExtra) {
    const std::uint64_t tableStart = out_.size();
    const std::string size = std::to_string(offsets_.size() + 1);
    // Object 0 heads the free list and counts in the size: five added objects give "0 6".
    out_.write("xref\n0 " + size + "\n0000000000 65535 f \n");
    for (const std::uint64_t offset : offsets_) {
        const std::optional<std::string> entry = pdfCrossReferenceEntry(offset);
        if (!entry) {
            return false;
        }
        out_.write(*entry);
    }
    std::string trailer = "trailer\n<< /Size " + size + " /Root 1 0 R ";
    if (!trailerExtra.empty()) {
        trailer.append(trailerExtra);
        trailer += ' ';
    }
    return out_.write(trailer + ">>\nstartxref\n" + std::to_string(tableStart) + "\n%%EOF\n");
}

void PdfObjectWriter::begin() {
    // Taken before the header goes out, so the offset points at "<n> 0 obj"; the grown vector's
    // size is that n.
    offsets_.push_back(out_.size());
    out_.write(std::to_string(offsets_.size()) + " 0 obj\n");
}

void PdfObjectWriter::end() {
    out_.write("\nendobj\n");
}

std::optional<std::string> pdfCrossReferenceEntry(std::uint64_t offset) {
    if (offset > kLargestCrossReferenceOffset) {
        return std::nullopt;
    }
    std::string digits = std::to_string(offset);
    // 1234 becomes "0000001234 00000 n "; the check above keeps 10 - digits.size() from wrapping.
    return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
}

std::string pdfReference(std::size_t number) {
    return std::to_string(number) + " 0 R";
}
