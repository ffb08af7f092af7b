#pragma once

// Finished pages of one document kept in a temporary file until the document is written.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class PdfPageSpool {
public:
    // The spool is an unnamed file in `folder`: on the disk that receives the document, and
    // gone with the process whatever happens.
    explicit PdfPageSpool(const std::filesystem::path& folder);
    ~PdfPageSpool();
    PdfPageSpool(const PdfPageSpool&) = delete;
    PdfPageSpool& operator=(const PdfPageSpool&) = delete;

    // Appends a finished page; false once the spool could not be created or written.
    bool push_back(std::string_view page);

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // False once a page could not be kept: a document of these pages would lack some.
    bool good() const { return good_; }

    // Page `index` into `page`; false when it cannot be read back.
    bool read(std::size_t index, std::string& page);

private:
    bool flush();

    int fd_ = -1;
    bool good_ = false;
    std::string pending_;               // pages not yet written to the file
    std::vector<std::uint64_t> starts_; // where each page begins in the spool
    std::uint64_t end_ = 0;             // the spool's length, pending pages included
};
