#pragma once

// Writing a file so that a failure never costs the previous version.

#include <functional>
#include <string>
#include <string_view>

// The new file of a replacement while its bytes are produced; writes are buffered.
class ReplacementFile {
public:
    explicit ReplacementFile(int fd) : fd_(fd) {}
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Appends the bytes; false once any write has failed.
    bool write(std::string_view bytes);
    // Writes what is buffered; false once any write has failed.
    bool flush();
    // The number of bytes written so far, the buffered ones included.
    unsigned long long size() const { return size_; }
    // The system's error number of the first failed write; 0 while none failed.
    int failedErrno() const { return failedErrno_; }

private:
    // Hands what has reached the file since the last hand-over to the disk, without waiting.
    void startWriteBack();

    int fd_;
    std::string buffer_;
    unsigned long long size_ = 0;
    unsigned long long written_ = 0;     // bytes handed to the file
    unsigned long long writtenBack_ = 0; // of those, bytes whose writing to disk has started
    int failedErrno_ = 0;
};

// Whether a save may replace what `path` names (a symbolic link stands for the file it points
// to): nothing yet, or a regular file whose mode gives its owner write permission. The mode bits
// decide, so the superuser, whom permissions do not stop, is refused a read-only file as well.
// Otherwise false, with "The path names a folder: ", "Not a regular file: " or "The file is
// read-only: " and the path in `error`. Every save of the program asks this before it writes.
bool checkReplaceable(const std::string& path, std::string& error);

// Creates a new file beside `path`, lets `produce` write its bytes, flushes it to disk, closes
// it and renames it over `path`; a replaced file keeps its owner, group and permissions where
// the system allows. A target that checkReplaceable refuses is left alone. When `produce` returns
// false or any step fails (a file size limit included), the new file is removed, the old file and
// the folder are left as they were, and the result is false (with the reason in `error` unless
// `produce` gave up of its own).
bool replaceFileWith(const std::string& path, const std::function<bool(ReplacementFile&)>& produce,
                     std::string& error);

// replaceFileWith for bytes that are all at hand.
bool replaceFileContents(const std::string& path, std::string_view bytes, std::string& error);
