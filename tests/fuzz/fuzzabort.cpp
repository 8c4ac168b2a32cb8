// Under libFuzzer a broken property is a crash, so the input is written out.
#include "fuzzcheck.h"

#include <cstdio>
#include <cstdlib>

namespace ladora::fuzz {

void propertyBroken(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

} // namespace ladora::fuzz
