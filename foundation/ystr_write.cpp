// The central writer and the character writer of YStr.
#include "foundation/ystr.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kMarkerSize = 3;

} // namespace

int YStr::OpenEnd() {
    const std::uint8_t* d = Data();
    const int length = Length();
    if (!d || length < kMarkerSize || d[length - kMarkerSize] != kMarkerByte) return kCharsetBasic;
    SetLength(length - kMarkerSize);
    return d[length - 1];
}

int YStr::WriteRun(int first, int last, const std::uint8_t* bytes, int n, int chars) {
    if (n <= 0 || n > INT_MAX - 2 * kMarkerSize) return 0;
    const std::uint8_t* d = Data();
    const int length = Length();
    const bool closed = d && length >= kMarkerSize && d[length - kMarkerSize] == kMarkerByte;
    const int current = closed ? d[length - 1] : kCharsetBasic;
    const int need = n + (current != first ? kMarkerSize : 0) +
                     (last != kCharsetBasic ? kMarkerSize : 0) - (closed ? kMarkerSize : 0);
    // All or nothing: a run without its markers would change what the bytes mean.
    if (need > 0 && Room(need) < need) return 0;
    OpenEnd();
    if (current != first) PushMarker(first, current);
    const int written = Append(n, bytes);
    const long long count = static_cast<long long>(Count()) + chars;
    SetCharCount(count > INT_MAX ? INT_MAX : static_cast<int>(count));
    if (last != kCharsetBasic) PushMarker(kCharsetBasic, last);
    return written;
}

int YStr::SetRef(YTextRef ref, bool append) {
    if (IsReadOnly()) return 0;
    if (ref.bytes && ref.byteCount > 0 && Holds(ref.bytes)) {
        // The source lies in this string's own block, which clearing or growing may
        // overwrite or free: write from a copy.
        YMem copy;
        if (copy.Append(ref.byteCount, ref.bytes) != ref.byteCount) return 0;
        ref.bytes = copy.Data();
        return SetRef(ref, append);
    }
    if (!append) Clear();
    if (!ref.bytes || ref.byteCount <= 0) return 0;
    if (ref.last == 0) {
        const int n = ref.byteCount;
        if (n <= (INT_MAX - 6) / 2) Room(n / 3 + n + 6);
        return AppendCodePage(ref.bytes, n, ref.first);
    }
    return WriteRun(ref.first, ref.last, ref.bytes, ref.byteCount, ref.charCount);
}

int YStr::SetText(const char* text, bool append) {
    const int n = text ? static_cast<int>(std::strlen(text)) : 0;
    return SetRef({kCharsetBasic, kCharsetBasic, reinterpret_cast<const std::uint8_t*>(text), n, n},
                  append);
}

int YStr::SetSub(const YSubStr& view, bool append) {
    if (!view.source && !view.IsRaw()) return SetRef(YTextRef{}, append);
    if (view.source == this) {
        YStr copy;
        copy.SetRef(view.ToRef(), false);
        return SetRef(copy.GetRef(), append);
    }
    return SetRef(view.ToRef(), append);
}

int YStr::AppendChar(std::uint32_t code, int charset, bool append) {
    if (IsReadOnly()) return 0;
    if (!append) Clear();
    if (code == 0) return 0;
    if (charset == kCharsetRawByte) {
        // A raw byte joins the text as a byte of charset ' ', so it never lands in
        // a run of another width.
        code &= 0xFF;
        if (code == 0) return 0;
        charset = kCharsetBasic;
    }
    if (code == kMarkerByte && charset == kCharsetBasic) {
        // ESC inside a run would read as a marker: keep it as a control code.
        code += 0x20;
        charset = kCharsetControl;
    }
    const int width = YCharset_Width(charset);
    std::uint8_t bytes[4];
    for (int i = width - 1; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(code & 0xFF);
        code >>= 8;
    }
    if (std::memchr(bytes, kMarkerByte, static_cast<std::size_t>(width))) return 0;
    return WriteRun(charset, charset, bytes, width, charset == kCharsetHidden ? 0 : 1);
}
