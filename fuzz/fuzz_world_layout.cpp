// libFuzzer target; the body is shared with the regression test in tests/fuzz_regressions.
#include "fuzz/world_layout_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillmap::fuzz::WorldLayoutEntry(data, size);
}
