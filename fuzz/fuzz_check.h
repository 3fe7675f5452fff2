#pragma once
// A broken promise of a parser (a value that does not read back as it was written) is a
// finding like a crash: abort, so that the fuzzer keeps the input and the regression test fails.

#include <cstdio>
#include <cstdlib>

#define QUILLMAP_FUZZ_CHECK(condition)                                                        \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (false)
