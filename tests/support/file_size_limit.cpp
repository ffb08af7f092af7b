#include "support/file_size_limit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) {
        return;
    }
    rlimit small = saved_;
    small.rlim_cur = bytes;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    applied_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

// The previous handler is usually SIG_DFL, a null pointer, so whether anything was changed is
// told by the limit, not by the handler.
FileSizeLimit::~FileSizeLimit() {
    if (applied_) {
        setrlimit(RLIMIT_FSIZE, &saved_);
    }
    if (previousHandler_ != SIG_ERR) {
        std::signal(SIGXFSZ, previousHandler_);
    }
}
