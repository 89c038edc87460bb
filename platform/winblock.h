// Compressed blocks: a buffer packed whole at a level, and unpacked into a
// buffer of the size it had; and the exclusive-or of two buffers packed the
// same way, unpacked onto one of them.
#pragma once

#include <cstddef>

// The most bytes a pack of `size` bytes can take.
std::size_t YBlock_Bound(std::size_t size);
// Packs `size` bytes into `out`; the packed size, or 0 when it does not fit or fails.
// Level 1 is the fastest.
std::size_t YBlock_Pack(const void* in, std::size_t size, void* out, std::size_t room, int level);
// True only when the block is whole and unpacks to exactly `outSize` bytes.
bool YBlock_Unpack(const void* in, std::size_t size, void* out, std::size_t outSize);

// Packs the exclusive-or of `a` and `b`, `size` bytes each, a small chunk at a
// time; the packed size, or 0 as soon as it outgrows `room`, or when it fails.
std::size_t YBlock_PackXor(const void* a, const void* b, std::size_t size, void* out,
                           std::size_t room, int level);
// Unpacks a block of `size` bytes (from either pack) onto `inout` by
// exclusive-or, a small chunk at a time. False when the block is not whole or
// unpacks to another size; `inout` may then be partly changed.
bool YBlock_UnpackXor(const void* in, std::size_t packed, void* inout, std::size_t size);
