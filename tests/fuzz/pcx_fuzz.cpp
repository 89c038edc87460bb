// libFuzzer target: the PCX reader, with a write and read-back of what it reads.
#include "tests/fuzz/codec_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    codecfuzz::Run(CODEC_PCX, data, size, true);
    return 0;
}
