// Compressed blocks over libzstd.
#include "platform/winblock.h"

#include <zstd.h>

std::size_t YBlock_Bound(std::size_t size) {
    return ZSTD_compressBound(size);
}

std::size_t YBlock_Pack(const void* in, std::size_t size, void* out, std::size_t room, int level) {
    const std::size_t n = ZSTD_compress(out, room, in, size, level);
    return ZSTD_isError(n) ? 0 : n;
}

bool YBlock_Unpack(const void* in, std::size_t size, void* out, std::size_t outSize) {
    const unsigned long long content = ZSTD_getFrameContentSize(in, size);
    if (content != outSize) return false;
    const std::size_t n = ZSTD_decompress(out, outSize, in, size);
    return !ZSTD_isError(n) && n == outSize;
}
