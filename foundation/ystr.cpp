/*
 * Covers the views, construction and byte-form upkeep of the string type. Copies travel as a
 * YTextRef: GetRef strips the outer markers into its first and last charsets, and SetRef writes
 * the text from that description. A YSubStr stores an offset into its source string and becomes a
 * YTextRef only on demand. Normalize restores the character count and closing marker after bytes
 * were changed directly.
 */
#include "foundation/ystr.h"

#include <cstring>

namespace {

// Returned by CStr for a string without a buffer, so the caller gets an empty text and not null.
constexpr std::uint8_t kNulBytes[2] = {0, 0};

int TextLength(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

bool HasLeadingMarker(const std::uint8_t* d, int length) {
    return d && length >= 3 && d[0] == kMarkerByte;
}

bool HasClosingMarker(const std::uint8_t* d, int length) {
    return d && length >= 3 && d[length - 3] == kMarkerByte;
}

} // namespace

// With last at 0, first carries the code-page kind. The character count is just the byte count
// here, and the text is pointed to, not copied, so it must outlive the reference.
YTextRef YTextRef::FromCodePageText(const char* text) {
    const int n = TextLength(text);
    return {kCodePage932, 0, reinterpret_cast<const std::uint8_t*>(text), n, n};
}

// ---- YSubStr -------------------------------------------------------------

YSubStr YSubStr::Of(const YStr& s) {
    YSubStr view;
    view.InitFrom(s);
    return view;
}

// The position is kept as an offset from the start of the buffer, 3 when a leading marker was
// skipped and otherwise 0. ToRef adds it to the buffer address of that moment, so the source must
// outlive the view.
void YSubStr::InitFrom(const YStr& s) {
    const YTextRef ref = s.GetRef();
    *this = YSubStr();
    source = &s;
    bytePos = ref.bytes ? static_cast<int>(ref.bytes - s.Data()) : 0;
    byteCount = ref.byteCount;
    charCount = s.Count();
    firstCharset = static_cast<YCharset>(ref.first);
    lastCharset = static_cast<YCharset>(ref.last);
}

// A view that is already raw keeps its bytes until Clear resets it. The -1 position is what IsRaw
// tests, and each byte counts as one character.
void YSubStr::InitBytes(const std::uint8_t* bytes, int n) {
    if (IsRaw()) return;
    *this = YSubStr();
    raw = bytes;
    bytePos = -1;
    charCount = byteCount = n > 0 ? n : 0;
}

YTextRef YSubStr::ToRef() const {
    if (IsRaw()) return {firstCharset, lastCharset, raw, byteCount, charCount};
    if (!source || !source->Data()) return {};
    return {firstCharset, lastCharset, source->Data() + bytePos, byteCount, charCount};
}

// Unlike CopyFrom, this leaves a raw view as it is.
void YSubStr::Assign(const YSubStr& other) {
    if (!IsRaw()) *this = other;
}

// ---- construction --------------------------------------------------------

YStr::YStr(const YStr& other) : YMem() {
    SetRef(other.GetRef(), false);
}

YStr::YStr(const YSubStr& view) : YMem() {
    SetSub(view, false);
}

YStr::YStr(YStr&& other) noexcept : YMem() {
    *this = static_cast<YStr&&>(other);
}

YStr& YStr::operator=(const YStr& other) {
    SetRef(other.GetRef(), false);
    return *this;
}

YStr& YStr::operator=(YStr&& other) noexcept {
    if (this == &other) return *this;
    // Only a heap block changes hands; wrapped and fixed storage is copied.
    const bool movable = (other.Flags() & kOwnsHeap) && (Flags() & kOwnsHeap) && !IsReadOnly();
    // Both sides must own heap blocks. A source made by WrapAnsi does not, so its text is copied
    // through SetRef and the source keeps its contents.
    if (!movable) {
        SetRef(other.GetRef(), false);
        return *this;
    }
    TakeStorage(other);
    count_ = other.count_;
    other.count_ = 0;
    return *this;
}

void YStr::InitEmpty() {
    UseStorage(nullptr, 0, 0, kOwnsHeap);
    count_ = 0;
}

// The cast drops const only to fit the storage type; the read-only flag makes Clear, SetMarkerAt
// and Normalize leave the bytes alone. The text must outlive this string.
void YStr::WrapAnsi(const char* text) {
    const int n = TextLength(text);
    UseStorage(const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(text)), n, n,
               kReadOnly | kFixed);
    count_ = n;
}

void YStr::WrapBytes(const std::uint8_t* bytes, int n) {
    if (!bytes || n < 0) n = 0;
    UseStorage(const_cast<std::uint8_t*>(bytes), n, n, kReadOnly | kFixed);
    count_ = n;
}

void YStr::InitFixed(std::uint8_t* buffer, int capacity) {
    UseStorage(buffer, capacity, 0, kFixed);
    count_ = 0;
}

void YStr::Clear() {
    if (IsReadOnly()) return;
    SetLength(0);
    count_ = 0;
}

// Changes only the count, held within 0 and the capacity; the bytes stay as they are.
void YStr::SetCharCount(int n) {
    if (n < 0) n = 0;
    if (n > Capacity()) n = Capacity();
    count_ = n;
}

// ---- byte form -----------------------------------------------------------

YTextRef YStr::GetRef() const {
    const std::uint8_t* d = Data();
    const int length = Length();
    if (!d) return {kCharsetBasic, kCharsetBasic, nullptr, 0, count_};
    YTextRef ref{kCharsetBasic, kCharsetBasic, d, length, count_};
    // For ESC, c, ' ', two text bytes, ESC, ' ', c, the length is 8: this step leaves 5 bytes with
    // first = c, and the closing step leaves 2 with last = c.
    if (HasLeadingMarker(d, length)) {
        ref.first = d[1];
        ref.bytes += 3;
        ref.byteCount -= 3;
    }
    // A string of one lone marker matches both tests. The leading step has then already brought
    // the count to 0, and this check keeps it from going negative.
    if (HasClosingMarker(d, length) && ref.byteCount >= 3) {
        ref.last = d[length - 1];
        ref.byteCount -= 3;
    }
    return ref;
}

// Without room for all three bytes nothing is written, so no partial marker results; a return
// below 3 tells the caller.
int YStr::PushMarker(int newCharset, int previousCharset) {
    const int room = Room(3);
    if (room < 3) return room;
    const std::uint8_t marker[3] = {kMarkerByte, static_cast<std::uint8_t>(newCharset),
                                    static_cast<std::uint8_t>(previousCharset)};
    return Append(3, marker);
}

// The position is 1-based, so 1 means d[0]. A complete marker already there has its two charset
// bytes replaced in place; otherwise a new marker is inserted.
void YStr::SetMarkerAt(int position, int newCharset, int previousCharset) {
    if (IsReadOnly() || !Data() || position < 1) return;
    std::uint8_t* d = Data();
    if (position + 2 <= Length() && d[position - 1] == kMarkerByte) {
        d[position] = static_cast<std::uint8_t>(newCharset);
        d[position + 1] = static_cast<std::uint8_t>(previousCharset);
        return;
    }
    const std::uint8_t marker[3] = {kMarkerByte, static_cast<std::uint8_t>(newCharset),
                                    static_cast<std::uint8_t>(previousCharset)};
    Insert(position, 3, marker);
}

// Scans run by run up to the end, a 0 byte or an incomplete item, then repairs the tail and stores
// the count. Read-only strings are only counted, never repaired.
int YStr::Normalize() {
    std::uint8_t* d = Data();
    if (!d) {
        count_ = 0;
        return 0;
    }
    const bool writable = !IsReadOnly();
    if (writable) d[Length()] = 0;
    const int length = Length();
    int pos = 0;
    int steps = 0;
    int counted = 0;
    int charset = kCharsetBasic;
    int runMarker = -1;            // where the marker of the current run starts
    int runBefore = kCharsetBasic; // the charset in force before that marker
    int runChars = 0;
    while (pos < length && steps < length && d[pos] != 0) {
        ++steps;
        if (d[pos] == kMarkerByte) {
            if (pos + 3 > length) break; // a cut-off marker
            // The earlier charset and the marker's place are remembered so that a run which turns
            // out empty can be undone.
            runBefore = charset;
            charset = d[pos + 1];
            runMarker = pos;
            runChars = 0;
            pos += 3;
            continue;
        }
        const int width = YCharset_Width(charset);
        if (pos + width > length) break; // a cut-off character
        pos += width;
        ++runChars;
        if (charset != kCharsetHidden) ++counted;
    }
    // Take 'A', a marker to a two-byte charset, then one stray byte. The scan stops at offset 4
    // with no character in the run, so the cut moves back to the marker at offset 1 and only 'A'
    // remains. Had the run held a character, the cut would fall after it and the marker would
    // stay.
    if (writable && pos < length && d[pos] != 0) {
        // Drop a cut-off tail, and with it a marker that opened nothing.
        if (charset != kCharsetBasic && runChars == 0 && runMarker >= 0) {
            charset = runBefore;
            pos = runMarker;
        }
        SetLength(pos);
        d[pos] = 0;
    }
    // A scan stopped by a 0 byte inside a run leaves a tail that may already be closed.
    const int end = Length();
    const bool closed =
        end >= 3 && Data()[end - 3] == kMarkerByte && Data()[end - 2] == kCharsetBasic;
    // Text ending outside the basic charset needs its closing marker, but a second one must not be
    // added behind an existing one.
    if (writable && charset != kCharsetBasic && !closed) PushMarker(kCharsetBasic, charset);
    SetCharCount(counted);
    return count_;
}

// Sums the bytes of characters without the markers, hidden runs included, and does not stop at a 0
// byte.
int YStr::TextBytes() const {
    const std::uint8_t* d = Data();
    const int length = Length();
    int pos = 0;
    int bytes = 0;
    int charset = kCharsetBasic;
    while (d && pos < length) {
        if (d[pos] == kMarkerByte) {
            charset = pos + 1 < length ? d[pos + 1] : kCharsetBasic;
            pos += 3;
            continue;
        }
        const int width = YCharset_Width(charset);
        // A character cut off at the end adds only what is present: 1 for a two-byte character
        // with one byte left.
        bytes += width < length - pos ? width : length - pos;
        pos += width;
    }
    return bytes;
}

// The terminator is written afresh on each call, except for read-only strings, which depend on the
// wrapped memory having its own. Markers are part of the returned bytes.
const char* YStr::CStr() const {
    if (!Data()) return reinterpret_cast<const char*>(kNulBytes);
    if (!IsReadOnly()) const_cast<std::uint8_t*>(Data())[Length()] = 0;
    return reinterpret_cast<const char*>(Data());
}
