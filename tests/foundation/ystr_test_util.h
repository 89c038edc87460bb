// Helpers shared by the string tests.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes BytesOf(const YStr& s) {
    if (!s.Data()) return {};
    return Bytes(s.Data(), s.Data() + s.Length());
}

inline Bytes BytesOf(const YSubStr& view) {
    const YTextRef ref = view.ToRef();
    if (!ref.bytes) return {};
    return Bytes(ref.bytes, ref.bytes + ref.byteCount);
}

// Builds a string from raw bytes and recounts it.
inline void SetRaw(YStr& s, const Bytes& bytes) {
    s.Clear();
    s.Reserve(static_cast<int>(bytes.size()), false);
    s.Append(static_cast<int>(bytes.size()), bytes.data());
    s.Normalize();
}

// Text of a string that holds charset ' ' only.
inline std::string TextOf(const YStr& s) {
    return s.Data() ? std::string(reinterpret_cast<const char*>(s.Data()), s.Length()) : "";
}

inline std::string TextOf(const YSubStr& view) {
    YStr s(view);
    return TextOf(s);
}

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint32_t kKanjiA = 0x8341; // a Shift-JIS double byte
constexpr std::uint32_t kKanjiB = 0x8342;
