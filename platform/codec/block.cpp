// Compressed blocks over libzstd.
#include "platform/winblock.h"

#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Small enough to stay in the cache between the exclusive-or and the codec.
constexpr std::size_t kChunk = 64 * 1024;

// The codec state of one thread. The chunk serves both directions: it holds the exclusive-or
// before packing and the decoded bytes when unpacking. Either pointer may be null after a failed
// creation, which ThreadContexts checks, and zstd's free functions accept null.
struct Contexts {
    ~Contexts() {
        ZSTD_freeCCtx(pack);
        ZSTD_freeDCtx(unpack);
    }
    ZSTD_CCtx* pack = ZSTD_createCCtx();
    ZSTD_DCtx* unpack = ZSTD_createDCtx();
    std::uint8_t chunk[kChunk];
};

// Made once a thread, so that a pack does not fault in fresh tables.
Contexts* ThreadContexts() {
    thread_local std::unique_ptr<Contexts> contexts(new Contexts);
    return contexts->pack && contexts->unpack ? contexts.get() : nullptr;
}

bool AllZero(const std::uint8_t* p, std::size_t n) {
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        any |= x;
    }
    for (; i < n; ++i)
        any |= p[i];
    return any == 0;
}

// Each word is loaded before it is stored, so out may be the same pointer as a; YBlock_UnpackXor
// relies on this.
void Xor(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        x ^= y;
        std::memcpy(out + i, &x, 8);
    }
    for (; i < n; ++i)
        out[i] = a[i] ^ b[i];
}

// Feeds one chunk (the last when `end`); false when the output is full first.
bool Feed(ZSTD_CCtx* c, ZSTD_outBuffer* out, const std::uint8_t* chunk, std::size_t n, bool end) {
    ZSTD_inBuffer in{chunk, n, 0};
    for (;;) {
        const std::size_t left =
            ZSTD_compressStream2(c, out, &in, end ? ZSTD_e_end : ZSTD_e_continue);
        if (ZSTD_isError(left)) return false;
        // At the end of the frame, taking in all input is not enough: zstd may still hold output,
        // and only a result of 0 says that it is flushed.
        if (end ? left == 0 : in.pos == in.size) return true;
        if (out->pos == out->size) return false;
    }
}

} // namespace

std::size_t YBlock_Bound(std::size_t size) {
    return ZSTD_compressBound(size);
}

std::size_t YBlock_Pack(const void* in, std::size_t size, void* out, std::size_t room, int level) {
    const std::size_t n = ZSTD_compress(out, room, in, size, level);
    // A valid frame is never empty, so 0 can stand for failure.
    return ZSTD_isError(n) ? 0 : n;
}

bool YBlock_Unpack(const void* in, std::size_t size, void* out, std::size_t outSize) {
    const unsigned long long content = ZSTD_getFrameContentSize(in, size);
    // zstd reports an unknown size or a bad header as one of the two highest 64-bit values, so
    // these fail the comparison as well.
    if (content != outSize) return false;
    const std::size_t n = ZSTD_decompress(out, outSize, in, size);
    return !ZSTD_isError(n) && n == outSize;
}

std::size_t YBlock_PackXor(const void* a, const void* b, std::size_t size, void* out,
                           std::size_t room, int level) {
    Contexts* k = ThreadContexts();
    if (!k) return 0;
    // The context is reused, so settings and any half-done frame from a failed call must go before
    // the new ones are set. The pledged size puts the content size in the frame header, which
    // YBlock_UnpackXor requires.
    ZSTD_CCtx_reset(k->pack, ZSTD_reset_session_and_parameters);
    if (ZSTD_isError(ZSTD_CCtx_setParameter(k->pack, ZSTD_c_compressionLevel, level)) ||
        ZSTD_isError(ZSTD_CCtx_setPledgedSrcSize(k->pack, size)))
        return 0;
    const auto* pa = static_cast<const std::uint8_t*>(a);
    const auto* pb = static_cast<const std::uint8_t*>(b);
    ZSTD_outBuffer packed{out, room, 0};
    std::size_t at = 0;
    // The body runs once even for size 0, so that an empty frame is still written. Since at moves
    // on before Feed, the last chunk is known: 100000 bytes go as 65536 and then 34464 with the
    // end flag.
    do {
        const std::size_t n = std::min(kChunk, size - at);
        Xor(k->chunk, pa + at, pb + at, n);
        at += n;
        if (!Feed(k->pack, &packed, k->chunk, n, at == size)) return 0;
    } while (at < size);
    return packed.pos;
}

// Expects inout to hold one of the two packed inputs and turns it into the other, as a ^ (a ^ b) =
// b. Chunks are applied as they are decoded, so after a false result inout may be partly changed.
bool YBlock_UnpackXor(const void* in, std::size_t packed, void* inout, std::size_t size) {
    Contexts* k = ThreadContexts();
    if (!k || ZSTD_getFrameContentSize(in, packed) != size) return false;
    ZSTD_DCtx_reset(k->unpack, ZSTD_reset_session_only);
    ZSTD_inBuffer source{in, packed, 0};
    auto* target = static_cast<std::uint8_t*>(inout);
    std::size_t at = 0;
    for (;;) {
        // Capping the room at the bytes still due keeps the writes to target within size.
        ZSTD_outBuffer chunk{k->chunk, std::min(kChunk, size - at), 0};
        const std::size_t read = source.pos;
        const std::size_t left = ZSTD_decompressStream(k->unpack, &chunk, &source);
        if (ZSTD_isError(left)) return false;
        // Unchanged rows are not touched.
        if (!AllZero(k->chunk, chunk.pos)) Xor(target + at, target + at, k->chunk, chunk.pos);
        at += chunk.pos;
        if (left == 0) return at == size && source.pos == source.size;
        // A cut block, or one longer than its header says.
        if (chunk.pos == 0 && source.pos == read) return false;
    }
}
