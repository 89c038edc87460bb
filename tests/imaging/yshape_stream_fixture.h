// An in-memory stream for shape records, and little-endian builders and readers.
#pragma once

#include "foundation/yfile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace shapetest {

using Bytes = std::vector<std::uint8_t>;

// Keeps a whole stream in a byte vector, so tests can write records, inspect the raw bytes and
// read them back without a file. Writing appends at the end while reading advances a separate
// position, so the two do not disturb each other. The functions after the class build and pick
// apart little-endian values by shifting, independent of the machine's own byte order.
class MemStream : public YFileClass {
public:
    MemStream() = default;
    explicit MemStream(Bytes bytes) : bytes_(std::move(bytes)) {}

    int Write(const void* bytes, int n) override {
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        bytes_.insert(bytes_.end(), b, b + n);
        return n;
    }
    int Read(void* buffer, int n) override {
        const int left = static_cast<int>(bytes_.size()) - pos_;
        // A request past the end yields the bytes that are left, and 0 once none remain; the short
        // count is how a reader notices a cut record.
        const int got = std::min(n, left);
        if (got > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(got));
        pos_ += std::max(got, 0);
        return got;
    }
    std::int64_t GetSize() override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Tell() override { return pos_; }

    const Bytes& bytes() const { return bytes_; }
    int position() const { return pos_; }

private:
    Bytes bytes_;
    int pos_ = 0;
};

inline void PutLe(Bytes& b, std::uint64_t v, int n) {
    for (int k = 0; k < n; ++k)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
inline void PutI32(Bytes& b, std::int32_t v) {
    PutLe(b, static_cast<std::uint32_t>(v), 4);
}
inline void PutI16(Bytes& b, std::int16_t v) {
    PutLe(b, static_cast<std::uint16_t>(v), 2);
}
inline void PutF64(Bytes& b, double v) {
    PutLe(b, std::bit_cast<std::uint64_t>(v), 8);
}

// at() throws when the offset runs past the buffer, so a record that is too short fails the test
// instead of reading stray memory.
inline std::uint64_t GetLe(const Bytes& b, std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int k = 0; k < n; ++k)
        v |= static_cast<std::uint64_t>(b.at(at + k)) << (8 * k);
    return v;
}
inline std::int32_t GetI32(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLe(b, at, 4)));
}
inline std::int16_t GetI16(const Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(GetLe(b, at, 2)));
}
inline double GetF64(const Bytes& b, std::size_t at) {
    return std::bit_cast<double>(GetLe(b, at, 8));
}

} // namespace shapetest
