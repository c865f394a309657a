#pragma once
// Keeps the calling process on the CPU it runs on for its lifetime, so that
// a child started meanwhile shares that one CPU: a test that must signal
// the child at a moment it watches for (a temporary appearing) gets to run
// before the child goes on, when the child's priority is a little lower.
#include <sched.h>

namespace testkit {

class PinnedToOneCpu {
 public:
  PinnedToOneCpu() {
    ::sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    ::sched_setaffinity(0, sizeof one, &one);
  }
  ~PinnedToOneCpu() { ::sched_setaffinity(0, sizeof before_, &before_); }
  PinnedToOneCpu(const PinnedToOneCpu&) = delete;
  PinnedToOneCpu& operator=(const PinnedToOneCpu&) = delete;

 private:
  cpu_set_t before_;
};

}  // namespace testkit
