#pragma once
// When long output is due to be shown again: a set interval after it was
// last shown. Asked at every check point (twice a record in a record pass),
// so most answers come from a count of the calls: the clock is read at
// every call while calls are far apart, and at most every kMaxStride-th
// call while they come close together (within kClose of one another), so
// that a pass of many records pays almost nothing for its check points.
#include <algorithm>
#include <chrono>

namespace platform {

class OutputClock {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kInterval = std::chrono::milliseconds(30);
  static constexpr int kMaxStride = 32;
  static constexpr Clock::duration kClose = std::chrono::milliseconds(1);

  explicit OutputClock(Clock::duration interval = kInterval) : interval_(interval) {}

  // True when the interval has passed since `shown()`.
  bool due() {
    if (--calls_left_ > 0) return false;
    const Clock::time_point now = Clock::now();
    stride_ = now - last_read_ < kClose ? std::min(stride_ * 2, kMaxStride) : 1;
    calls_left_ = stride_;
    last_read_ = now;
    return now - last_shown_ >= interval_;
  }
  // The output was shown now; `at` lets the first output be due at once.
  void shown(Clock::time_point at = Clock::now()) {
    last_shown_ = at;
    last_read_ = at;
    stride_ = 1;
    calls_left_ = 1;
  }
  Clock::duration interval() const { return interval_; }

 private:
  Clock::duration interval_;
  Clock::time_point last_shown_{};
  Clock::time_point last_read_{};
  int stride_ = 1;
  int calls_left_ = 1;
};

}  // namespace platform
