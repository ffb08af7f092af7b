#pragma once

#include <csignal>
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
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_ERR; // none taken yet
    bool applied_ = false;
};
