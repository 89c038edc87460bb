/*
 * Holds the table of supported code pages and converts single characters to and from UTF-16 with
 * iconv. FindCodePage turns a number or a Windows alias into a table entry, which the other
 * functions take. ASCII is copied directly; the rest goes through Convert, with descriptors that
 * each thread opens on first use and keeps. EncodeChar decodes its own result again and accepts it
 * only if the same text comes back.
 */
#include "platform/codepage/codepage_table.h"

#include "platform/wincodepage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace ycodepage {

namespace {

constexpr char16_t kDotDefault = 0x30FB; // KATAKANA MIDDLE DOT
// A first byte of 0 marks an unused range, which the lookups skip.
constexpr LeadRange kNone = {0, 0};

// Number, iconv name, lead byte ranges, default character. A double-byte page must fill its first
// range, since leads[0].first is what tells it from a single-byte one.
constexpr CodePage kPages[] = {
    {437, "CP437", {kNone, kNone}, u'?'},
    {850, "CP850", {kNone, kNone}, u'?'},
    {874, "CP874", {kNone, kNone}, u'?'},
    {932, "CP932", {{0x81, 0x9F}, {0xE0, 0xFC}}, kDotDefault},
    {936, "CP936", {{0x81, 0xFE}, kNone}, kDotDefault},
    {949, "CP949", {{0x81, 0xFE}, kNone}, kDotDefault},
    {950, "CP950", {{0x81, 0xFE}, kNone}, kDotDefault},
    {1250, "CP1250", {kNone, kNone}, u'?'},
    {1251, "CP1251", {kNone, kNone}, u'?'},
    {1252, "CP1252", {kNone, kNone}, u'?'},
    {1253, "CP1253", {kNone, kNone}, u'?'},
    {1254, "CP1254", {kNone, kNone}, u'?'},
    {1255, "CP1255", {kNone, kNone}, u'?'},
    {1256, "CP1256", {kNone, kNone}, u'?'},
    {1257, "CP1257", {kNone, kNone}, u'?'},
    {1258, "CP1258", {kNone, kNone}, u'?'},
    {10000, "MACINTOSH", {kNone, kNone}, u'?'},
    {20127, "ASCII", {kNone, kNone}, u'?'},
    {28591, "ISO-8859-1", {kNone, kNone}, u'?'},
};

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The byte order is named so that iconv writes no byte order mark and the bytes can be copied
// straight into char16_t.
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

// The four East Asian pages serve as both ANSI and OEM page; the others are paired with 437.
UINT OemCodePage(UINT ansi) {
    switch (ansi) {
    case 932:
    case 936:
    case 949:
    case 950:
        return ansi;
    default:
        return 437;
    }
}

// iconv descriptors are not shared between threads: each thread keeps its own.
class Converters {
public:
    ~Converters() {
        for (Entry& entry : entries_)
            iconv_close(entry.cd);
    }
    // Opens a descriptor when the page and direction are first needed. A failed open is returned
    // as -1, which Convert tests, and is not stored, so the next call tries again.
    iconv_t Get(const CodePage& page, bool toUnicode) {
        for (Entry& entry : entries_)
            if (entry.page == page.number && entry.toUnicode == toUnicode) return entry.cd;
        iconv_t cd =
            toUnicode ? iconv_open(kUtf16, page.iconvName) : iconv_open(page.iconvName, kUtf16);
        if (cd != reinterpret_cast<iconv_t>(-1)) entries_.push_back({page.number, toUnicode, cd});
        return cd;
    }

private:
    struct Entry {
        UINT page;
        bool toUnicode;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

thread_local Converters tConverters;

// Converts all of in; the converter is flushed and reset whatever happens.
bool Convert(iconv_t cd, const char* in, size_t inSize, char* out, size_t* outSize) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char* source = const_cast<char*>(in);
    char* target = out;
    size_t left = inSize, room = *outSize;
    bool ok = iconv(cd, &source, &left, &target, &room) != static_cast<size_t>(-1) && left == 0;
    // Some converters hold a character back in case a combining mark follows; a null input makes
    // them release it. The call stands before && ok so that it runs after a failure too.
    ok = iconv(cd, nullptr, nullptr, &target, &room) != static_cast<size_t>(-1) && ok;
    // Returns the descriptor to its initial state, or the next character would inherit what this
    // one left behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    *outSize = static_cast<size_t>(target - out);
    return ok;
}

bool DecodeBytes(const CodePage& page, const unsigned char* s, size_t n, std::u16string* out) {
    // Room for 8 units from one character; if more are needed iconv fails and so does the
    // decoding.
    char buffer[16];
    size_t size = sizeof buffer;
    if (!Convert(tConverters.Get(page, true), reinterpret_cast<const char*>(s), n, buffer, &size) ||
        size == 0 || size % 2)
        return false;
    char16_t units[8];
    std::memcpy(units, buffer, size);
    out->append(units, size / 2);
    return true;
}

} // namespace

const CodePage* FindCodePage(UINT number) {
    if (number == CP_ACP || number == CP_THREAD_ACP)
        number = GetACP();
    else if (number == CP_OEMCP)
        number = OemCodePage(GetACP());
    else if (number == CP_MACCP)
        number = 10000;
    // UTF-8 is not in the table, so callers must deal with it before they get here.
    for (const CodePage& page : kPages)
        if (page.number == number) return &page;
    return nullptr;
}

bool IsLeadByte(const CodePage& page, BYTE byte) {
    for (const LeadRange& range : page.leads)
        if (range.first && byte >= range.first && byte <= range.last) return true;
    return false;
}

bool DecodeChar(const CodePage& page, const unsigned char* s, size_t left, size_t* used,
                std::u16string* out) {
    *used = 1;
    // Bytes below 0x80 bypass iconv, so a backslash stays one in page 932 whatever the converter's
    // table says. The caller must pass at least one byte.
    if (s[0] < 0x80) {
        *out += static_cast<char16_t>(s[0]);
        return true;
    }
    if (!IsLeadByte(page, s[0])) return DecodeBytes(page, s, 1, out);
    // Here used stays 1, so the second byte is decoded on its own: 81 20 gives a failure, then a
    // space.
    if (left < 2 || s[1] < 0x40) return false;
    *used = 2;
    return DecodeBytes(page, s, 2, out);
}

bool EncodeChar(const CodePage& page, const char16_t* units, size_t count, std::string* out) {
    if (count == 1 && units[0] < 0x80) {
        *out += static_cast<char>(units[0]);
        return true;
    }
    char bytes[16];
    size_t size = sizeof bytes;
    if (!Convert(tConverters.Get(page, false), reinterpret_cast<const char*>(units), count * 2,
                 bytes, &size) ||
        size == 0 || size > (page.leads[0].first ? 2u : 1u))
        return false;
    auto* raw = reinterpret_cast<const unsigned char*>(bytes);
    if (size == 2 && !IsLeadByte(page, raw[0])) return false;
    // Decoding the bytes again must use them all and give the same units; this turns down
    // approximations. Nothing is appended to out before that.
    std::u16string back;
    size_t used = 0;
    if (!DecodeChar(page, raw, size, &used, &back) || used != size) return false;
    if (back != std::u16string(units, count)) return false;
    out->append(bytes, size);
    return true;
}

} // namespace ycodepage
