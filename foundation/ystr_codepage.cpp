// Code-page text written into a string as charset runs.
#include "foundation/ystr.h"
#include "foundation/ytextconv.h"

#include "platform/wincodepage.h"

namespace {

// Cuts code-page bytes into runs of one charset and appends each run to the string. AppendCodePage
// picks the reader by page kind: AppendSJIS or AppendDBCS for the double-byte pages, AppendMB
// otherwise. Both double-byte readers hand bytes below 0x80 to AppendMB, and runs reach the string
// through AppendBytesAs and WriteRun. The append methods return how many source bytes were taken,
// and a run that is not taken whole ends the loop, so the count marks where reading stopped.
constexpr std::uint8_t kLineFeed = 0x0A;

bool IsSJISLead(std::uint8_t b) {
    // The gap from 0xA0 to 0xDF is left out on purpose: in page 932 those are single bytes, which
    // AppendSJIS writes as Hankaku.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Trail bytes of the double-byte code pages are 0x40 and above.
bool IsTrail(const std::uint8_t* bytes, int i, int n) {
    // The last byte of the input has no trail, so it is handled as a lone byte even when its value
    // could be a lead.
    return i + 1 < n && bytes[i + 1] >= 0x40;
}

struct DoubleBytePage {
    int charset;
    unsigned codePage;
};

DoubleBytePage PageOf(int kind) {
    switch (kind) {
    case kCodePage949:
        return {kCharsetKorean, 949};
    case kCodePage936:
        return {kCharsetGB, 936};
    case kCodePage950:
        return {kCharsetBig5, 950};
    default:
        return {kCharsetSJIS, 932};
    }
}

// A byte that is not a double-byte character, in a double-byte page: read
// through the page, or the replacement character when the page has none.
YChar LoneByte(std::uint8_t b, DoubleBytePage page) {
    const char byte = static_cast<char>(b);
    char16_t unit = 0;
    // MB_ERR_INVALID_CHARS makes the call fail on a byte the page does not define, instead of
    // putting in a default character.
    if (MultiByteToWideChar(page.codePage, MB_ERR_INVALID_CHARS, &byte, 1, &unit, 1) != 1)
        unit = kReplacementChar;
    return YChar_FromUnicode(unit, page.charset);
}

// The charset of a single byte outside the double-byte characters.
int ByteCharset(std::uint8_t b, bool keepLineFeed) {
    // Line feed counts as basic text only on request; the other codes below 0x20 are control
    // codes.
    return b >= 0x20 || (b == kLineFeed && keepLineFeed) ? kCharsetBasic : kCharsetControl;
}

} // namespace

int YStr::AppendBytesAs(const std::uint8_t* bytes, int n, int charset) {
    if (!bytes || n <= 0 || IsReadOnly()) return 0;
    const int width = YCharset_Width(charset);
    // Drops an incomplete last character: 5 bytes of width 2 become 4 bytes and 2 characters.
    n -= n % width;
    if (charset != kCharsetControl) return WriteRun(charset, charset, bytes, n, n / width);
    std::uint8_t shifted[64];
    int done = 0;
    while (done < n) {
        const int chunk = n - done < 64 ? n - done : 64;
        // Control codes are stored 0x20 higher, so 0x0D becomes 0x2D and none of them can look
        // like the marker byte inside the run.
        for (int i = 0; i < chunk; ++i)
            shifted[i] = static_cast<std::uint8_t>(bytes[done + i] + 0x20);
        const int written = WriteRun(charset, charset, shifted, chunk, chunk);
        done += written;
        // Stopping at the first short write keeps the returned count a gapless prefix of the
        // input.
        if (written < chunk) break;
    }
    return done;
}

int YStr::AppendMB(const std::uint8_t* bytes, int n, bool keepLineFeed) {
    if (!bytes || n <= 0 || IsReadOnly()) return 0;
    int i = 0;
    while (i < n) {
        const int charset = ByteCharset(bytes[i], keepLineFeed);
        int end = i + 1;
        // The run grows while the charset stays the same; "A", tab, "B" gives three runs.
        while (end < n && ByteCharset(bytes[end], keepLineFeed) == charset)
            ++end;
        const int length = end - i;
        const int written = AppendBytesAs(bytes + i, length, charset);
        i += written;
        if (written < length) break;
    }
    return i;
}

int YStr::AppendSJIS(const std::uint8_t* bytes, int n) {
    if (!bytes || n <= 0 || IsReadOnly()) return 0;
    int i = 0;
    while (i < n) {
        const std::uint8_t b = bytes[i];
        int end = i;
        int written = 0;
        if (IsSJISLead(b) && IsTrail(bytes, i, n)) {
            // Whole pairs are taken in steps of two, so a trail byte is never tested as a lead.
            // For 0x82 0xA0 0x41 the run ends at 2 and 0x41 starts the next one.
            while (end < n && IsSJISLead(bytes[end]) && IsTrail(bytes, end, n))
                end += 2;
            written = AppendBytesAs(bytes + i, end - i, kCharsetSJIS);
        } else if (b >= 0x80) {
            // A high byte that cannot start a pair is a Hankaku byte; the run stops before the
            // next byte that can.
            while (end < n && bytes[end] >= 0x80 &&
                   !(IsSJISLead(bytes[end]) && IsTrail(bytes, end, n)))
                ++end;
            written = AppendBytesAs(bytes + i, end - i, kCharsetHankaku);
        } else {
            while (end < n && bytes[end] < 0x80)
                ++end;
            written = AppendMB(bytes + i, end - i, true);
        }
        i += written;
        if (i < end) break;
    }
    return i;
}

int YStr::AppendDBCS(const std::uint8_t* bytes, int n, int kind) {
    if (!bytes || n <= 0 || IsReadOnly()) return 0;
    const DoubleBytePage page = PageOf(kind);
    int i = 0;
    while (i < n) {
        int end = i;
        int written = 0;
        // Here any byte from 0x80 up counts as a lead when a trail follows; the page's own lead
        // ranges are not checked.
        if (bytes[i] >= 0x80 && IsTrail(bytes, i, n)) {
            while (end < n && bytes[end] >= 0x80 && IsTrail(bytes, end, n))
                end += 2;
            written = AppendBytesAs(bytes + i, end - i, page.charset);
        } else if (bytes[i] >= 0x80) {
            const YChar c = LoneByte(bytes[i], page);
            end = i + 1;
            // AppendChar returns stored bytes, which may be more than one, while this loop counts
            // source bytes; one byte was consumed or none.
            written = AppendChar(c.code, c.charset, true) > 0 ? 1 : 0;
        } else {
            while (end < n && bytes[end] < 0x80)
                ++end;
            written = AppendMB(bytes + i, end - i, true);
        }
        i += written;
        if (i < end) break;
    }
    return i;
}

int YStr::AppendCodePage(const std::uint8_t* bytes, int n, int kind) {
    switch (kind) {
    case kCodePage932:
        return AppendSJIS(bytes, n);
    case kCodePage949:
    case kCodePage936:
    case kCodePage950:
        return AppendDBCS(bytes, n, kind);
    default:
        // Only kCodePageAnsi stores line feed as a control code; other kinds that arrive here keep
        // it as basic text.
        return AppendMB(bytes, n, kind != kCodePageAnsi);
    }
}
