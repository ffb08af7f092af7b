#pragma once

#include <optional>

#include <sys/resource.h>

// Lowers the process's file size limit while it lives, so that a write fails part-way as on a
// full disk (this holds for the superuser too); the signal such a write raises is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied() const { return applied_; }

private:
    std::optional<rlimit> saved_; // the limit to restore
    void (*previousHandler_)(int) = nullptr;
    bool applied_ = false;
};
