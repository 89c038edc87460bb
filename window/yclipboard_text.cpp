// Text on the clipboard: the private byte form, UTF-16 and plain bytes.
#include "foundation/ycharset.h"
#include "foundation/yservices.h"
#include "foundation/ystr.h"
#include "foundation/ytextconv.h"
#include "window/yclipboard.h"
#include "window/yshell.h"

#include <cstring>

namespace {

// Two little-endian 32-bit values: the stored byte length, then the character count.
constexpr std::size_t kHeaderBytes = 8;

std::uint32_t ReadLE32(const std::uint8_t* p) {
    // The top byte is widened first, because shifting 0x80 or more left by 24 would not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void WriteLE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Walks the runs of n stored bytes; false at a marker or character that runs
// past the end, a marker whose previous charset is not the one in force, a
// character holding ESC, or an end outside charset ' '. Counts the characters.
bool WalkRuns(const std::uint8_t* d, int n, int& chars) {
    int charset = kCharsetBasic;
    chars = 0;
    for (int pos = 0; pos < n;) {
        if (d[pos] == kMarkerByte) {
            // A marker is three bytes: kMarkerByte, the new charset and the one it replaces. The
            // third must match the charset in force, so the runs chain without a gap.
            if (n - pos < 3 || d[pos + 2] != charset) return false;
            charset = d[pos + 1];
            pos += 3;
            continue;
        }
        const int width = YCharset_Width(charset);
        if (n - pos < width) return false;
        // Starts at 1, since the first byte was already tested as a marker.
        for (int i = 1; i < width; ++i)
            if (d[pos + i] == kMarkerByte) return false;
        pos += width;
        // Hidden characters are walked and checked like the others but stay out of the count.
        if (charset != kCharsetHidden) ++chars;
    }
    // Text that leaves the basic charset must switch back with a closing marker; an empty block
    // passes with a count of 0.
    return charset == kCharsetBasic;
}

bool PutUnicode(YClipboard& clip, const YStr& s) {
    YMem wide;
    wide.SetWide(s);
    const std::size_t bytes = static_cast<std::size_t>(wide.Length());
    // The two extra bytes hold the UTF-16 terminator: three code units take 6 bytes, so 8 are
    // allocated.
    auto* p = static_cast<std::uint8_t*>(clip.AllocData(bytes + 2, CF_UNICODETEXT));
    if (!p) return false;
    if (bytes) std::memcpy(p, wide.Data(), bytes);
    p[bytes] = p[bytes + 1] = 0;
    return clip.SetData();
}

// Sized from the exported bytes, so line breaks that grow into CR LF keep the tail.
bool PutAnsi(YClipboard& clip, const YStr& s) {
    YMem plain;
    plain.SetExportBytes(s);
    const std::size_t bytes = static_cast<std::size_t>(plain.Length());
    auto* p = static_cast<std::uint8_t*>(clip.AllocData(bytes + 1, CF_TEXT));
    if (!p) return false;
    if (bytes) std::memcpy(p, plain.Data(), bytes);
    p[bytes] = 0;
    return clip.SetData();
}

bool PasteUnicode(YWin0* window, YStr& s) {
    YClipboard clip;
    if (!clip.Open(window)) return false;
    const auto* p = static_cast<const std::uint8_t*>(clip.GetData(CF_UNICODETEXT));
    if (!p) return false;
    // Declared after clip, so it is destroyed before the clipboard block is unlocked.
    YStr view;
    // Rounds an odd block size down to whole UTF-16 units, such as 7 to 6.
    view.WrapBytes(p, static_cast<int>(clip.DataSize() & ~std::size_t{1}));
    s.SetWideBuf(view, YCharset_FromACP());
    return true;
}

bool PasteAnsi(YWin0* window, YStr& s, int codePageKind) {
    YClipboard clip;
    if (!clip.Open(window)) return false;
    const auto* p = static_cast<const std::uint8_t*>(clip.GetData(CF_TEXT));
    if (!p) return false;
    const std::size_t size = clip.DataSize();
    // The block can be larger than the text, so reading stops at the first NUL: "abc" in a 16-byte
    // block gives n = 3. With no NUL the whole block is text.
    const void* nul = std::memchr(p, 0, size);
    const std::size_t n =
        nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p) : size;
    s.AppendCodePage(p, static_cast<int>(n), codePageKind);
    return true;
}

} // namespace

bool YClipboard_CheckTextBlock(const std::uint8_t* block, std::size_t size, int* byteCount,
                               int* charCount) {
    if (!block || size < kHeaderBytes) return false;
    const std::uint32_t n = ReadLE32(block);
    const auto count = static_cast<std::int32_t>(ReadLE32(block + 4));
    // The size is at least 8 here, so the subtraction can't wrap. A block longer than its text is
    // accepted, since allocations can be rounded up: with size 16, n may be at most 8.
    if (n > size - kHeaderBytes || n > kGlobalMaxBytes) return false;
    int walked = 0;
    // The stored count passes only if the walk finds the same number, because
    // YClipboard_GetPrivateText hands it on to SetCharCount.
    if (count < 0 || !WalkRuns(block + kHeaderBytes, static_cast<int>(n), walked) ||
        walked != count)
        return false;
    if (byteCount) *byteCount = static_cast<int>(n);
    if (charCount) *charCount = count;
    return true;
}

bool YClipboard::PutPrivateText(const YStr& s, UINT format) {
    if (s.Count() < 1) return false;
    const int n = s.Length();
    auto* p =
        static_cast<std::uint8_t*>(AllocData(static_cast<std::size_t>(n) + kHeaderBytes, format));
    if (!p) return false;
    WriteLE32(p, static_cast<std::uint32_t>(n));
    WriteLE32(p + 4, static_cast<std::uint32_t>(s.Count()));
    std::memcpy(p + kHeaderBytes, s.Data(), static_cast<std::size_t>(n));
    return SetData();
}

bool YClipboard_GetPrivateText(YWin0* window, YStr& s, UINT format) {
    if (!format || !YClipboard_HasFormat(format)) return false;
    YClipboard clip;
    if (!clip.Open(window)) return false;
    const auto* p = static_cast<const std::uint8_t*>(clip.GetData(format));
    int n = 0, count = 0;
    if (!p || !YClipboard_CheckTextBlock(p, clip.DataSize(), &n, &count)) return false;
    YStr view;
    view.WrapBytes(p + kHeaderBytes, n);
    view.SetCharCount(count);
    // The string is assigned only here, so a failure above leaves it unchanged.
    s.AssignRef(view.GetRef());
    return true;
}

bool YClipboard_CopyTextWith(YWin0* window, const YStr& s, UINT privateFormat) {
    // Tested before EmptyClipboard, so copying an empty string keeps what the clipboard holds.
    if (!window || s.Count() < 1) return false;
    YClipboard clip;
    if (!clip.Open(window)) return false;
    EmptyClipboard();
    // Placed first because Windows lists formats in the order they were placed, and a reader may
    // take the first one it knows. Its failure does not affect the result.
    if (privateFormat) clip.PutPrivateText(s, privateFormat);
    // Two separate statements, so CF_TEXT is still tried when CF_UNICODETEXT fails.
    const bool unicode = PutUnicode(clip, s);
    const bool ansi = PutAnsi(clip, s);
    return unicode || ansi;
}

namespace {

int PasteOffered(YWin0* window, YStr& s, int codePageKind, UINT privateFormat) {
    // Availability alone picks the format; if reading the picked one fails, the paste gives
    // nothing and the next is not tried.
    if (privateFormat && YClipboard_HasFormat(privateFormat))
        return YClipboard_GetPrivateText(window, s, privateFormat) ? kPastedPrivate
                                                                   : kPastedNothing;
    if (YClipboard_HasFormat(CF_UNICODETEXT))
        return PasteUnicode(window, s) ? kPastedUnicode : kPastedNothing;
    if (YClipboard_HasFormat(CF_TEXT))
        return PasteAnsi(window, s, codePageKind) ? kPastedAnsi : kPastedNothing;
    return kPastedNothing;
}

} // namespace

int YClipboard_PasteTextWith(YWin0* window, YStr& s, int codePageKind, UINT privateFormat) {
    // PasteAnsi appends, so without this the old text would stay in front of the pasted text.
    s.Clear();
    if (!window) return kPastedNothing;
    YClipboard_BeginPaste();
    const int taken = PasteOffered(window, s, codePageKind, privateFormat);
    YClipboard_EndPaste(taken != kPastedNothing);
    return taken;
}

bool YClipboard_CopyText(YWin0* window, const YStr& s) {
    return YClipboard_CopyTextWith(window, s, YShell_TextFormat());
}

int YClipboard_PasteText(YWin0* window, YStr& s, int codePageKind) {
    return YClipboard_PasteTextWith(window, s, codePageKind, YShell_TextFormat());
}

bool YClipboard_PasteTextACP(YWin0* window, YStr& s) {
    return YClipboard_PasteText(window, s, YGetACPKind()) != kPastedNothing;
}
