#include "engine/file_line_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunkBytes = 65536;

// Without O_NONBLOCK opening a FIFO waits for a writer; the mode is dropped again once the
// path is known to be a regular file.
int openRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FileLineReader::FileLineReader(const std::string& path) : fd_(openRegularFile(path)) {}

FileLineReader::~FileLineReader() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

// Drops what was handed out, then appends one chunk: the buffer never holds more than the
// current line and one chunk.
bool FileLineReader::fill() {
    buffer_.erase(0, consumed_);
    consumed_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kChunkBytes);
    ssize_t count = 0;
    do {
        count = read(fd_, buffer_.data() + kept, kChunkBytes);
    } while (count < 0 && errno == EINTR);
    buffer_.resize(kept + static_cast<std::size_t>(count > 0 ? count : 0));
    if (count < 0) {
        failed_ = true;
    }
    if (count <= 0) {
        atEnd_ = true;
        return false;
    }
    return true;
}

bool FileLineReader::next(std::string_view& line) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    std::size_t searchFrom = consumed_;
    while (true) {
        const std::size_t end = buffer_.find('\n', searchFrom);
        if (end != std::string::npos) {
            line = std::string_view(buffer_).substr(consumed_, end - consumed_);
            consumed_ = end + 1;
            return true;
        }
        if (atEnd_) {
            break;
        }
        searchFrom = buffer_.size() - consumed_;
        if (!fill()) {
            break;
        }
    }
    if (failed_ || consumed_ >= buffer_.size()) {
        return false;
    }
    line = std::string_view(buffer_).substr(consumed_);
    consumed_ = buffer_.size();
    return true;
}
