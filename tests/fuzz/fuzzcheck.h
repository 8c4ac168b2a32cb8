#pragma once
// What a fuzz target checks beyond "no crash": a broken property ends a fuzzer run with the input
// kept, and fails the corpus-replay test naming the file.
#include <cstddef>
#include <cstdint>

namespace ladora::fuzz {
[[noreturn]] void propertyBroken(const char* what, const char* file, int line);
}

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::ladora::fuzz::propertyBroken(#condition, __FILE__, __LINE__);                                            \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
