// One libFuzzer target: the build names the entry it runs.
#include <cstdlib>

#include "fuzz/entries/FuzzEntries.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Entry entry = fuzz::entryNamed(DINO_FUZZ_TARGET);
    if (!entry) std::abort();
    return entry(data, size);
}
