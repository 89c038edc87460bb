// libFuzzer target: the ICO reader, with a write and read-back of what it reads.
#include "tests/fuzz/codec_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    codecfuzz::Run(CODEC_ICO, data, size, true);
    return 0;
}
