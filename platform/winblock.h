// Compressed blocks: a buffer packed whole at a level, and unpacked into a
// buffer of the size it had.
#pragma once

#include <cstddef>

// The most bytes a pack of `size` bytes can take.
std::size_t YBlock_Bound(std::size_t size);
// Packs `size` bytes into `out`; the packed size, or 0 when it does not fit or fails.
// Level 1 is the fastest.
std::size_t YBlock_Pack(const void* in, std::size_t size, void* out, std::size_t room, int level);
// True only when the block is whole and unpacks to exactly `outSize` bytes.
bool YBlock_Unpack(const void* in, std::size_t size, void* out, std::size_t outSize);
