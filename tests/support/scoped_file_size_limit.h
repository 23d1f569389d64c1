// Holds the size any file this process writes may grow to, for one scope, so
// that a write fails as on a full disk (EFBIG in place of ENOSPC), root or
// not. The signal an oversized write raises is ignored meanwhile, so the
// write fails instead of ending the test; the limit and the signal's handler
// come back at the end of the scope.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

class ScopedFileSizeLimit {
public:
    // RLIM_INFINITY leaves the size unlimited.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = std::min(bytes, previous_.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};
