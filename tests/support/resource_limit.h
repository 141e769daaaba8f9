// Failures a test can bring about even as root, where permissions do not stop anything: while
// a ResourceLimit lives, the process may not write past `bytes` in any regular file
// (RLIMIT_FSIZE, as on a full disk) or may not open any further file (RLIMIT_NOFILE).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

class ResourceLimit {
 public:
  enum Kind { kFileSize, kOpenFiles };
  // kFileSize: at most `amount` bytes per file. kOpenFiles: no new descriptor (amount unused).
  ResourceLimit(Kind kind, rlim_t amount = 0) : resource_(kind == kFileSize ? RLIMIT_FSIZE : RLIMIT_NOFILE) {
    getrlimit(resource_, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit r = saved_;
    if (kind == kOpenFiles) {
      const int probe = dup(0);  // the lowest free descriptor: the next open would get it
      amount = rlim_t(probe < 0 ? 0 : probe);
      if (probe >= 0) close(probe);
    }
    r.rlim_cur = amount;
    setrlimit(resource_, &r);
  }
  ~ResourceLimit() {
    setrlimit(resource_, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }
  ResourceLimit(const ResourceLimit&) = delete;
  ResourceLimit& operator=(const ResourceLimit&) = delete;

 private:
  int resource_;
  rlimit saved_{};
  sighandler_t oldHandler_;
};
