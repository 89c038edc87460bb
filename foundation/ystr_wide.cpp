// UTF-16 into and out of the string byte form.
#include "foundation/ystrpos.h"
#include "foundation/ytextconv.h"

#include "platform/wincodepage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr char16_t kCR = 0x0D;
constexpr char16_t kLF = 0x0A;
constexpr std::uint32_t kCRLFControl = 0x40;

bool IsHighSurrogate(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

unsigned CodePageOf(int charset) {
    switch (charset) {
    case kCharsetSJIS:
    case kCharsetHankaku:
        return 932;
    case kCharsetKorean:
        return 949;
    case kCharsetBig5:
        return 950;
    case kCharsetGB:
        return 936;
    default:
        return 0;
    }
}

// Units of one character: at most two (a surrogate pair or CR LF).
struct Units {
    char16_t unit[2] = {};
    int count = 0;

    void Add(std::uint32_t code) {
        if (code == 0) return;
        if (code > 0xFFFF) {
            code -= 0x10000;
            unit[count++] = static_cast<char16_t>(0xD800 + (code >> 10));
            unit[count++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
            return;
        }
        unit[count++] = static_cast<char16_t>(code);
    }
};

// Native code-page bytes through their code page; the replacement character
// when the bytes are no character of it.
Units FromCodePage(YChar c, unsigned codePage) {
    const int width = YCharset_Width(c.charset);
    const char bytes[2] = {static_cast<char>(width == 2 ? c.code >> 8 : c.code),
                           static_cast<char>(c.code)};
    Units u;
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, width, u.unit, 2);
    u.count = n > 0 ? n : 0;
    if (u.count == 0) u.Add(kReplacementChar);
    return u;
}

Units UnitsOf(YChar c) {
    Units u;
    if (c.charset == kCharsetControl) {
        std::uint8_t bytes[2];
        const int n = YChar_ControlBytes(c.code, bytes);
        for (int i = 0; i < n; ++i)
            u.Add(bytes[i]);
        return u;
    }
    if (const unsigned codePage = CodePageOf(c.charset)) return FromCodePage(c, codePage);
    u.Add(YChar_ToUnicode(c));
    return u;
}

// Writes the units of a string through put (unit, index); whole characters only.
template <class Put> int WriteWide(const YStr& s, int capacity, Put put) {
    if (capacity <= 0) return 0;
    YStrPos pos;
    pos.AttachConst(s);
    int written = 0;
    for (; !pos.AtEnd(); pos.Next()) {
        const Units u = UnitsOf(pos.Get());
        if (written + u.count > capacity) break;
        for (int i = 0; i < u.count; ++i)
            put(u.unit[i], written++);
    }
    if (written < capacity) put(0, written);
    return written;
}

// The most bytes one character with the markers around it takes.
constexpr int kCharRoom = 16;

} // namespace

template <class Unit> int YStr::AssignWide(Unit unitAt, int n, int preferred) {
    Clear();
    if (IsReadOnly()) return 0;
    Reserve(n, false);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t unit = unitAt(i);
        const std::uint32_t next = i + 1 < n ? unitAt(i + 1) : 0;
        YChar c;
        if (unit == kCR && next == kLF) {
            c = YChar{kCRLFControl, kCharsetControl};
            ++i;
        } else if (IsHighSurrogate(unit) && IsLowSurrogate(next)) {
            c = YChar_FromUnicode(0x10000 + (unit - 0xD800) * 0x400 + (next - 0xDC00), preferred);
            ++i;
        } else {
            c = YChar_FromUnicode(unit, preferred);
        }
        // Line ends and other charsets take markers beyond the units' room:
        // the block then doubles, so that a long text is not copied every 32 bytes.
        if (Capacity() - Length() < kCharRoom)
            Reserve(std::max(2 * Capacity(), Length() + kCharRoom), true);
        // Stop where the room ends rather than leave a gap in the text.
        if (AppendChar(c.code, c.charset, true) == 0) break;
    }
    return Count();
}

int YStr::SetWide(const char16_t* text, int preferred) {
    if (!text) {
        Clear();
        return 0;
    }
    const std::size_t n = std::char_traits<char16_t>::length(text);
    if (n > INT_MAX) return 0;
    return AssignWide([text](int i) { return text[i]; }, static_cast<int>(n), preferred);
}

int YStr::SetWideACP(const char16_t* text) {
    return SetWide(text, YCharset_FromACP());
}

int YStr::SetWideBuf(YMem& buffer, int preferred) {
    buffer.WideCStr();
    const std::uint8_t* bytes = buffer.Data();
    if (!bytes) {
        Clear();
        return 0;
    }
    const auto unitAt = [bytes](int i) {
        char16_t unit;
        std::memcpy(&unit, bytes + 2 * i, sizeof unit);
        return unit;
    };
    const int limit = buffer.Length() / 2;
    int n = 0;
    while (n < limit && unitAt(n) != 0)
        ++n;
    return AssignWide(unitAt, n, preferred);
}

int YStr_ToWide(const YStr& s, char16_t* buffer, int capacity) {
    if (!buffer) return 0;
    return WriteWide(s, capacity, [buffer](char16_t unit, int i) { buffer[i] = unit; });
}

int YMem::SetWide(const YStr& s) {
    if (IsReadOnly()) return 0;
    if (s.Holds(Data())) {
        const YStr copy(s);
        return SetWide(copy);
    }
    SetLength(0);
    if (s.Count() > INT_MAX / 4) return 0;
    Reserve(s.Count() * 4, false);
    std::uint8_t* bytes = Data();
    if (!bytes) return 0;
    const int units = WriteWide(s, Capacity() / 2, [bytes](char16_t unit, int i) {
        std::memcpy(bytes + 2 * i, &unit, sizeof unit);
    });
    SetLength(units * 2);
    WideCStr();
    return units;
}
