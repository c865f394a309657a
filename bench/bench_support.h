#pragma once
// Small helpers the benchmarks share: a fresh folder, files, timing and
// the result lines the runner folds into its table.
#include <sys/resource.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// A new folder under /tmp made the current directory; removed at the end.
class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = "/tmp/varlen-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~FreshFolder() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// CPU time of this process so far, in nanoseconds: the scheduler's count
// that /proc/PID/schedstat shows, brought up to the moment of the call.
inline long long cpu_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The CPU time of process `pid` (start-up included) from its
// /proc/PID/schedstat, in nanoseconds; read before an ended child is
// reaped. -1 when it cannot be read.
inline long long schedstat_ns(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  in >> ns;
  return ns;
}
inline double schedstat_ms(pid_t pid) { return static_cast<double>(schedstat_ns(pid)) / 1e6; }

// Peak resident size of this process, in KiB: VmHWM, which starts again at
// an exec (getrusage's ru_maxrss keeps the peak of the process before it,
// so a child spawned from a large bench would report the bench's).
inline long peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// One row of the runner's table: what was measured, and the figure.
inline void result(const std::string& measure, const std::string& figure) {
  std::printf("%s\t%s\n", measure.c_str(), figure.c_str());
  std::fflush(stdout);
}

inline std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

}  // namespace bench
