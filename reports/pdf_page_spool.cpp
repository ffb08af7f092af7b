/*
 * Collects pages in memory and moves them in batches to a nameless temporary file, from which they
 * can be read back by index. Page boundaries are kept as offsets that count the pending bytes too,
 * so they hold before and after a flush. A failed open or write clears good_ for the rest of the
 * object's life, and later calls to push_back and read then fail.
 */
#include "reports/pdf_page_spool.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPendingBytes = 4 << 20;

// An unnamed file in the folder; a named one removed at once where the file system cannot
// make unnamed files.
int openUnnamedFile(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        return fd;
    }
    std::string name = (folder / ".pdf-pages-XXXXXX").string();
    const int named = mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) {
        // The open descriptor keeps the data reachable after the name is gone; the space is freed
        // when it closes.
        unlink(name.c_str());
    }
    return named;
}

bool writeAt(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t written = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // pwrite may take only part of the bytes, so the loop goes on with the rest at the
        // advanced offset.
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool readAt(int fd, char* data, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        const ssize_t got = pread(fd, data, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before the page was complete, which counts as a failure.
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace

PdfPageSpool::PdfPageSpool(const std::filesystem::path& folder)
    : fd_(openUnnamedFile(folder.empty() ? std::filesystem::path(".") : folder)), good_(fd_ >= 0) {}

PdfPageSpool::~PdfPageSpool() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool PdfPageSpool::push_back(std::string_view page) {
    if (!good_) {
        return false;
    }
    starts_.push_back(end_);
    end_ += page.size();
    pending_.append(page);
    // Pages stay in memory until 4 MiB are pending, so a write error may show only at a later
    // push_back or read.
    return pending_.size() < kPendingBytes || flush();
}

bool PdfPageSpool::flush() {
    if (good_ && !pending_.empty()) {
        // end_ includes the pending bytes: with end_ 1000 and 300 pending, they belong at offset
        // 700.
        good_ = writeAt(fd_, pending_, end_ - pending_.size());
        pending_.clear();
    }
    return good_;
}

bool PdfPageSpool::read(std::size_t index, std::string& page) {
    // Flushing first lets the file alone serve the read, even for a page just added.
    if (index >= starts_.size() || !flush()) {
        return false;
    }
    const std::uint64_t start = starts_[index];
    // A page ends where the next begins, the last one at end_; an empty page has equal bounds and
    // reads nothing.
    const std::uint64_t stop = index + 1 < starts_.size() ? starts_[index + 1] : end_;
    page.resize(static_cast<std::size_t>(stop - start));
    return readAt(fd_, page.data(), page.size(), start);
}
