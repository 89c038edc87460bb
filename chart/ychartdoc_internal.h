// What the chart document's reader and writer share: little-endian fields
// into a growing buffer and out of a bounded one, and the writer's clock.
#pragma once

#include "foundation/ydatetime.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace chartdoc {

class ByteWriter {
public:
    template <class T> void Put(T value) {
        if constexpr (std::is_same_v<T, float>) {
            Put(std::bit_cast<std::uint32_t>(value));
        } else {
            auto bits = static_cast<std::make_unsigned_t<T>>(value);
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                bytes_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
                bits = static_cast<std::make_unsigned_t<T>>(bits >> 4 >> 4);
            }
        }
    }
    void PutBytes(const std::uint8_t* bytes, int n) {
        if (n > 0) bytes_.insert(bytes_.end(), bytes, bytes + n);
    }
    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads never pass the end: a field that does not fit fails and leaves the
// reader where it was.
class ByteReader {
public:
    ByteReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    template <class T> bool Get(T& value) {
        if (Left() < sizeof(T)) return false;
        std::make_unsigned_t<T> bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<std::make_unsigned_t<T>>(
                bits | static_cast<std::make_unsigned_t<T>>(bytes_[pos_ + i]) << (8 * i));
        pos_ += sizeof(T);
        value = static_cast<T>(bits);
        return true;
    }
    // n bytes in place; null when fewer are left.
    const std::uint8_t* Take(std::size_t n) {
        if (Left() < n) return nullptr;
        const std::uint8_t* at = bytes_ + pos_;
        pos_ += n;
        return at;
    }
    bool Back(std::size_t n) {
        if (n > pos_) return false;
        pos_ -= n;
        return true;
    }
    std::size_t Left() const { return size_ - pos_; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace chartdoc

// The writer's clock: the local time and the time-zone bias.
void YChartDoc_Now(YDateTime& now, int& bias);
