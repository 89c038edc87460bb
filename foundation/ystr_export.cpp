// Plain bytes of a string: markers dropped, control codes written as bytes.
#include "foundation/ytextconv.h"

#include <climits>

namespace {

// Walks the character bytes of a string; put (byte, index) is called while
// index < limit. Returns how many bytes the whole text has.
template <class Put> long long WalkExport(const YStr& s, long long limit, Put put) {
    const std::uint8_t* d = s.Data();
    const int length = d ? s.Length() : 0;
    long long out = 0;
    const auto emit = [&](std::uint8_t b) {
        // Counting goes on past the limit, so a limit of 0 measures the text without writing
        // anything.
        if (out < limit) put(b, out);
        ++out;
    };
    int charset = kCharsetBasic;
    int pos = 0;
    while (pos < length) {
        if (d[pos] == kMarkerByte) {
            // A marker cut off at the end falls back to the basic charset, and the step of 3 then
            // ends the loop.
            charset = pos + 1 < length ? d[pos + 1] : kCharsetBasic;
            pos += 3;
            continue;
        }
        if (charset == kCharsetControl) {
            std::uint8_t bytes[2];
            // One control character can give two bytes, so the output may be longer than the run
            // it comes from.
            const int n = YChar_ControlBytes(d[pos], bytes);
            for (int i = 0; i < n; ++i)
                emit(bytes[i]);
            ++pos;
            continue;
        }
        const int end = pos + YCharset_Width(charset);
        for (; pos < end && pos < length; ++pos)
            emit(d[pos]);
    }
    return out;
}

} // namespace

int YStr_ExportBytes(const YStr& s, std::uint8_t* buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    const long long total =
        WalkExport(s, capacity, [buffer](std::uint8_t b, long long i) { buffer[i] = b; });
    // The total may exceed the capacity, but only the bytes that fit were written.
    const int written = total < capacity ? static_cast<int>(total) : capacity;
    // The closing zero is written only when there is room and is not part of the returned count.
    if (written < capacity) buffer[written] = 0;
    return written;
}

int YMem::SetExportBytes(const YStr& s) {
    if (IsReadOnly()) return 0;
    if (s.Holds(Data())) {
        // The text lies in this buffer's own block, which growing may free and writing would
        // overwrite, so a copy is exported.
        const YStr copy(s);
        return SetExportBytes(copy);
    }
    SetLength(0);
    // The first pass only counts, so the buffer can be reserved once before the second pass
    // writes.
    const long long need = WalkExport(s, 0, [](std::uint8_t, long long) {});
    if (need > INT_MAX - 64) return 0;
    Reserve(static_cast<int>(need), false);
    std::uint8_t* bytes = Data();
    if (!bytes) return 0;
    const int written = YStr_ExportBytes(s, bytes, Capacity());
    SetLength(written);
    bytes[written] = 0;
    return written;
}
