#pragma once

// Reading a text file line by line in memory bounded by its longest line, never by the whole
// file, and only when the path names a regular file.

#include <string>
#include <string_view>

class FileLineReader {
public:
    // Opens `path` for reading without waiting on it: a FIFO, a device or a folder is refused
    // (see isOpen), so that nothing blocks or reads without end.
    explicit FileLineReader(const std::string& path);
    ~FileLineReader();
    FileLineReader(const FileLineReader&) = delete;
    FileLineReader& operator=(const FileLineReader&) = delete;

    // Whether the path named a regular file that could be opened.
    bool isOpen() const { return fd_ >= 0; }

    // The next line without its LF; a last line without LF counts as well. The text stays valid
    // until the next call. False at the end of the file or on a read error (see failed).
    bool next(std::string_view& line);

    // Whether reading stopped on an error rather than at the end of the file.
    bool failed() const { return failed_; }

private:
    bool fill();

    int fd_ = -1;
    std::string buffer_;       // the current line's start, then what was read after it
    std::size_t consumed_ = 0; // bytes of buffer_ handed out already
    bool atEnd_ = false;
    bool failed_ = false;
};
