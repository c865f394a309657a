#pragma once
// The fuzz targets: one entry point fuzz::NAME for each name of
// fuzz/targets.txt (what each one feeds is said there), and the table of
// them by name. Each takes one input and returns 0; a fault ends the
// process (sanitizer report, uncaught exception or fuzz::broken).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

#define VARLEN_FUZZ_TARGET(name) int name(const uint8_t* data, size_t size);
#include "fuzz/target_list.inc"
#undef VARLEN_FUZZ_TARGET

struct NamedTarget {
  std::string_view name;
  Target run;
};
inline constexpr NamedTarget kTargets[] = {
#define VARLEN_FUZZ_TARGET(name) {#name, name},
#include "fuzz/target_list.inc"
#undef VARLEN_FUZZ_TARGET
};

}  // namespace fuzz
