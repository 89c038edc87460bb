/*
 * Combines a source buffer byte by byte with a repeating key table, and the string form adds a
 * recount of the result. The mixed bytes are built in a temporary vector, so source and
 * destination may be the same object.
 */
#include "foundation/yscramble.h"

#include "foundation/ystr.h"

#include <cstddef>
#include <vector>

const std::uint8_t kScrambleTable[kScrambleTableSize] = {
    0x87, 0x81, 0x93, 0x7E, 0xEE, 0xD8, 0xD4, 0xB8, 0x46, 0x6A, 0x92,
    0x70, 0xD0, 0x96, 0x5F, 0x6E, 0xD3, 0x16, 0x03, 0xD8, 0x0F, 0xC9,
    0x8C, 0x53, 0xD2, 0xB1, 0x0B, 0x1A, 0x69, 0x24, 0x53, 0x8F, 0xFC};

bool YScramble_Bytes(YMem& destination, const YMem& source) {
    const int n = source.Length();
    if (n <= 0 || !source.Data()) return false;
    std::vector<std::uint8_t> mixed(source.Data(), source.Data() + n);
    // The table wraps around: byte 32 uses its last entry and byte 33 its first again.
    for (int i = 0; i < n; ++i)
        mixed[static_cast<std::size_t>(i)] ^= kScrambleTable[i % kScrambleTableSize];
    const int before = destination.Length();
    if (destination.IsReadOnly() || destination.Room(n - before) < n - before) return false;
    destination.Assign(n, mixed.data(), false);
    return destination.Length() == n;
}

bool YScramble_Str(YStr& destination, const YStr& source) {
    if (!YScramble_Bytes(destination, source)) return false;
    destination.Normalize();
    return true;
}
