#include "support/file_size_limit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    rlimit current{};
    if (getrlimit(RLIMIT_FSIZE, &current) != 0) {
        return;
    }
    saved_ = current;
    rlimit small = current;
    small.rlim_cur = bytes;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    applied_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    // The previous handler is usually SIG_DFL, a null pointer: only a failed getrlimit means
    // there is nothing to restore.
    if (!saved_) {
        return;
    }
    setrlimit(RLIMIT_FSIZE, &*saved_);
    std::signal(SIGXFSZ, previousHandler_);
}
