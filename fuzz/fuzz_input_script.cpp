// libFuzzer target; the body is shared with the regression test in tests/fuzz_regressions.
#include "fuzz/input_script_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillmap::fuzz::InputScriptEntry(data, size);
}
