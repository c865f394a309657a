// One libFuzzer executable per target: FUZZ_TARGET names the function.
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::FUZZ_TARGET(data, size);
}
