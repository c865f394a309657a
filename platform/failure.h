#pragma once
// Run-time failures carry the error-trap code of the call site that failed.
#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

namespace platform {

// Codes shared by every program; other codes follow the same numbering.
enum ErrorCode : int16_t {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kDeviceTimeout = 24,
  kOutOfPaper = 27,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kPathNotFound = 76,
};

// Thrown where a step fails. `where` is the program's call site (platform
// calls take it as a defaulted argument), so the trap can name the step.
class Failure : public std::runtime_error {
 public:
  explicit Failure(int16_t code, std::source_location where = std::source_location::current(),
                   const std::string& detail = {})
      : std::runtime_error(detail.empty() ? "error " + std::to_string(code) : detail),
        code_(code),
        where_(where),
        detail_(detail) {}
  int16_t code() const { return code_; }
  // The cause in plain words ("CARS.DPM: no such file in /home/ann"), or
  // empty when the code says all that is known.
  const std::string& detail() const { return detail_; }
  const std::source_location& where() const { return where_; }

 private:
  int16_t code_;
  std::source_location where_;
  std::string detail_;
};

[[noreturn]] inline void fail(int16_t code,
                              std::source_location where = std::source_location::current()) {
  throw Failure(code, where);
}

}  // namespace platform
