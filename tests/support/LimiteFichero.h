#pragma once
// While it lives, this process (and every program it starts meanwhile, which
// inherits the limit) may not write a file past `bytes`: a write there fails
// with EFBIG, as a write fails on a full file system, and no signal ends it.
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class LimiteFichero {
public:
    explicit LimiteFichero(rlim_t bytes) {
        anterior_ = std::signal(SIGXFSZ, SIG_IGN);
        ok_ = ::getrlimit(RLIMIT_FSIZE, &limite_) == 0;
        if (!ok_) return;
        rlimit nuevo = limite_;
        nuevo.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &nuevo) == 0;
    }
    ~LimiteFichero() {
        if (ok_) ::setrlimit(RLIMIT_FSIZE, &limite_);
        std::signal(SIGXFSZ, anterior_);
    }
    bool ok() const { return ok_; }
    LimiteFichero(const LimiteFichero&) = delete;
    LimiteFichero& operator=(const LimiteFichero&) = delete;

private:
    rlimit limite_{};
    bool ok_ = false;
    void (*anterior_)(int) = SIG_DFL;
};

}  // namespace testsupport
