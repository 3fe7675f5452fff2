// libFuzzer target; the body is shared with the regression test in tests/fuzz_regressions.
#include "fuzz/board_build_entry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quillmap::fuzz::TheBoardWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillmap::fuzz::BoardBuildEntry(data, size);
}
