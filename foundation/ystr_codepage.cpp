// Code-page text written into a string as charset runs.
#include "foundation/ystr.h"

namespace {

constexpr std::uint8_t kLineFeed = 0x0A;

bool IsSJISLead(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Trail bytes of the double-byte code pages are 0x40 and above.
bool IsTrail(std::uint8_t b) {
    return b >= 0x40;
}

int DoubleByteCharset(int kind) {
    switch (kind) {
    case kCodePage932:
        return kCharsetSJIS;
    case kCodePage949:
        return kCharsetKorean;
    case kCodePage936:
        return kCharsetGB;
    case kCodePage950:
        return kCharsetBig5;
    default:
        return 0;
    }
}

} // namespace

int YStr::AppendCodePage(const std::uint8_t* bytes, int n, int kind) {
    if (!bytes || n <= 0 || IsReadOnly()) return 0;
    const int doubleByte = DoubleByteCharset(kind);
    const bool controlLF = kind == kCodePageAnsi;
    int i = 0;
    while (i < n) {
        const std::uint8_t b = bytes[i];
        const bool hasTrail = i + 1 < n && IsTrail(bytes[i + 1]);
        if (doubleByte && b >= 0x80) {
            const bool lead = kind == kCodePage932 ? IsSJISLead(b) : true;
            if (lead && hasTrail) {
                AppendChar(static_cast<std::uint32_t>(b) << 8 | bytes[i + 1], doubleByte, true);
                i += 2;
                continue;
            }
            AppendChar(b, kind == kCodePage932 ? kCharsetHankaku : kCharsetBasic, true);
        } else if (b >= 0x20 || (b == kLineFeed && !controlLF)) {
            AppendChar(b, kCharsetBasic, true);
        } else {
            AppendChar(b + 0x20u, kCharsetControl, true);
        }
        ++i;
    }
    return n;
}
