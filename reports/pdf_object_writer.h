#pragma once

// The object layer of the program's PDF files: numbered objects written straight into the file,
// then the cross-reference table and the trailer.

#include "engine/file_replacement.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Objects are numbered from 1 in the order they are added; object 1 must be the catalog.
class PdfObjectWriter {
public:
    // Writes the "%PDF-1.4" header.
    explicit PdfObjectWriter(ReplacementFile& out);

    // The number the next added object gets.
    std::size_t nextNumber() const { return offsets_.size() + 1; }

    // The body as the next object.
    void add(std::string_view body);

    // A stream object made of the pieces, in order, with its /Length.
    void addStream(std::initializer_list<std::string_view> content);

    // Cross-reference table and trailer (`trailerExtra` goes into the trailer dictionary after
    // /Root, e.g. "/Info 7 0 R"); false when an offset does not fit its field or a write failed.
    bool finish(std::string_view trailerExtra = {});

private:
    void begin();
    void end();

    ReplacementFile& out_;
    std::vector<std::uint64_t> offsets_;
};

// The 20-byte cross-reference line for an object at `offset`; none when the offset needs more
// than the ten digits of the field.
std::optional<std::string> pdfCrossReferenceEntry(std::uint64_t offset);

// "<n> 0 R".
std::string pdfReference(std::size_t number);
