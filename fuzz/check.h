// An invariant that fails the fuzz run, with a message, whatever the build's NDEBUG.
#pragma once

#include <cstdio>
#include <cstdlib>

// Prints the file, the line and the condition's text to stderr, then aborts so the fuzzer records
// a crash; the do/while (0) makes FUZZ_CHECK(x); one statement, safe inside an if/else without
// braces.
#define FUZZ_CHECK(condition)                                                                     \
  do {                                                                                            \
    if (!(condition)) {                                                                           \
      static_cast<void>(                                                                          \
          std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition)); \
      std::abort();                                                                               \
    }                                                                                             \
  } while (0)
