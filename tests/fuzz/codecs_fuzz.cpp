// libFuzzer target: the library-backed readers (PNG, GIF, TIFF, JPEG, JPEG 2000)
// each given the same bytes.
#include "tests/fuzz/codec_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    for (const CODECFORMAT format : {CODEC_PNG, CODEC_GIF, CODEC_TIFF, CODEC_JPEG, CODEC_JP2})
        codecfuzz::Run(format, data, size, false);
    return 0;
}
