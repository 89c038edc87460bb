/*
 * Hands out chart marks to thread colours from a fixed, ordered list, and turns marks and line
 * patterns into the forms that text and drawing need. The state is one heap array of 228 entries;
 * while it is null the table is absent, and lookups answer false, 0 or null. An entry is free when
 * its mark is the blank mark, whatever colour it holds. Assignment pairs the first free entry with
 * the first unused default mark, and release looks the colour up and empties its entry. Undo works
 * on whole-table copies, so a snapshot needs an array of its own before anything can be copied
 * into it.
 */
#include "chart/ystitch_marks.h"

#include "foundation/yalloc.h"
#include "foundation/ycolor.h"
#include "foundation/ystr.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using Marks = std::array<YChar, YStitch_MarkTable::kDefaultMarks>;

// The order matters: FreeDefaultMark searches from the front, so an empty table gives its first
// colour 0x2023.
constexpr std::uint32_t kVectorMarks[] = {
    0x2023, 0x2026, 0x2025, 0x2021, 0x2029, 0x202A, 0x2022, 0x202B, 0x202C, 0x2030, 0x2031, 0x202F,
    0x2032, 0x2034, 0x2038, 0x203A, 0x203B, 0x2039, 0x203C, 0x2036, 0x203D, 0x203E, 0x203F, 0x2040,
    0x2035, 0x2047, 0x2033, 0x204F, 0x2053, 0x2057, 0x205F, 0x2037, 0x2062, 0x2063, 0x2064, 0x2065,
    0x2066, 0x2067, 0x2068, 0x2069, 0x206A, 0x206B, 0x206C, 0x206D, 0x206E, 0x202E, 0x205B, 0x2041,
    0x2048, 0x2050, 0x2054, 0x2058, 0x205C, 0x2060, 0x2049, 0x2051, 0x2055, 0x2059, 0x205D, 0x2046,
    0x204E, 0x2052, 0x2056, 0x205A, 0x205E, 0x2061, 0x204B, 0x2043, 0x2024, 0x202D, 0x2027, 0x2044,
    0x2028, 0x204C, 0x2042, 0x2045, 0x204D, 0x204A, 0x2076, 0x2077, 0x2078, 0x2079, 0x207A, 0x207B,
};
constexpr std::uint32_t kSymbolBasicMarks[] = {0x266A, 0x266B, 0x266D, 0x266E,
                                               0x266E, 0x203B, 0x2605, 0x2606};
constexpr std::uint32_t kLatinPunctuation[] = {0x40, 0x24, 0x25, 0x26, 0x3F,
                                               0xA7, 0x28, 0x29, 0x7B, 0x7D};
constexpr std::uint32_t kSymbolFontTail[] = {
    0x46, 0x50, 0x51, 0x52, 0x53, 0x57, 0x58, 0x59, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
    0xAA, 0xB5, 0xBB, 0xC0, 0xC1, 0xC2, 0xC3, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB,
    0xCC, 0xCD, 0xCE, 0xCF, 0xA3, 0xB3, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE0,
};

// The parts add up as 84 + 8 + 26 + 26 + 10 + 10 + 26 + 38 = 228. BuildDefaultMarks writes without
// a bounds check, so this sum is what keeps its index inside the array.
static_assert(std::size(kVectorMarks) + std::size(kSymbolBasicMarks) + 26 + 26 +
                      std::size(kLatinPunctuation) + 10 + 26 + std::size(kSymbolFontTail) ==
                  YStitch_MarkTable::kDefaultMarks,
              "the default list holds 228 marks");

// Symbol-basic marks are kept in their charset's escaped stored form.
Marks BuildDefaultMarks() {
    Marks marks{};
    std::size_t n = 0;
    const auto put = [&](std::uint32_t code, YCharset charset) {
        marks[n++] = YChar{code, charset};
    };
    for (std::uint32_t code : kVectorMarks)
        put(code, kMarkVector);
    for (std::uint32_t code : kSymbolBasicMarks)
        put(YChar_Escape16(code), kMarkSymbolBasic);
    for (std::uint32_t c = 'a'; c <= 'z'; ++c)
        put(c, kMarkLatin);
    for (std::uint32_t c = 'A'; c <= 'Z'; ++c)
        put(c, kMarkLatin);
    for (std::uint32_t code : kLatinPunctuation)
        put(code, kMarkLatin);
    for (std::uint32_t c = '0'; c <= '9'; ++c)
        put(c, kMarkLatin);
    for (std::uint32_t c = 'a'; c <= 'z'; ++c)
        put(c, kMarkSymbolFont);
    for (std::uint32_t code : kSymbolFontTail)
        put(code, kMarkSymbolFont);
    return marks;
}

// Built on the first call and kept until the program ends, so pointers into the list that
// FreeDefaultMark returns stay valid.
const Marks& DefaultList() {
    static const Marks marks = BuildDefaultMarks();
    return marks;
}

struct LineRow {
    int kind;
    int value1;
    int value2;
};

// Rows 1 to 12 carry their own number as value 1, so row 5 is {2, 5, 0}. Any row above 13 comes
// out as {1, 3, 4}; callers must keep the row within 0 to 14.
constexpr LineRow LineRowOf(int row) {
    if (row == 0) return {0, 0, 0};
    if (row <= 12) return {2, row, 0};
    return row == 13 ? LineRow{1, 1, 2} : LineRow{1, 3, 4};
}

struct MarkWrap {
    const char* before;
    const char* after;
};

// A null pair means the mark is appended bare; MarkToText tests for it.
MarkWrap WrapOf(YCharset charset) {
    switch (charset) {
    case kMarkLatin:
        return {"H017FA", "0H012FA"};
    case kMarkSymbolFont:
        return {"H017FS", "0H012FA"};
    case kMarkVector:
        return {nullptr, nullptr};
    default:
        return {"H017", "0H012"};
    }
}

constexpr YChar kSpaceMark{0x20, kMarkLatin};

} // namespace

// The old array goes first, so a repeated call does not leak. When the allocation fails, the
// earlier contents are lost and the table is absent.
bool YStitch_MarkTable::Create() {
    Free();
    entries_ = static_cast<YStitch_MarkTable_Item*>(
        YAlloc_Blocks(kEntries, sizeof(YStitch_MarkTable_Item)));
    if (!entries_) return false;
    std::fill_n(entries_, kEntries, YStitch_MarkTable_Item{});
    return true;
}

// Nulling the pointer makes Present() false and keeps the destructor from releasing the same array
// again.
void YStitch_MarkTable::Free() {
    YArray_DeleteBuffer(entries_);
    entries_ = nullptr;
}

void YStitch_MarkTable::Clear() {
    if (!entries_) return;
    std::fill_n(entries_, kEntries, YStitch_MarkTable_Item{});
}

// Nothing is allocated here, so the target must have been through Create.
bool YStitch_MarkTable::CopyFrom(const YStitch_MarkTable& other) {
    if (!entries_ || !other.entries_) return false;
    std::copy_n(other.entries_, kEntries, entries_);
    return true;
}

// Looks at all 228 entries, so a mark held by the last one, which FreeEntry never gives out, still
// counts as used. Free entries hold the blank mark, so asking for that tells whether any entry is
// free.
bool YStitch_MarkTable::IsMarkUsed(YChar mark) const {
    if (!entries_) return false;
    return std::any_of(entries_, entries_ + kEntries,
                       [mark](const YStitch_MarkTable_Item& e) { return e.mark == mark; });
}

// The result is 1-based, which leaves 0 to mean none. With entries 1 and 2 taken and 3 free, the
// distance is 2 and the result 3. Gaps left by ReleaseColor are filled first.
int YStitch_MarkTable::FreeEntry() const {
    if (!entries_) return 0;
    const YStitch_MarkTable_Item* const begin = entries_;
    const YStitch_MarkTable_Item* const end = begin + kMarkedEntries;
    const YStitch_MarkTable_Item* free =
        std::find_if(begin, end, [](const YStitch_MarkTable_Item& e) { return !e.InUse(); });
    return free == end ? 0 : static_cast<int>(free - begin) + 1;
}

const YChar* YStitch_MarkTable::FreeDefaultMark() const {
    for (const YChar& candidate : DefaultList())
        if (!IsMarkUsed(candidate)) return &candidate;
    return nullptr;
}

bool YStitch_MarkTable::HasRoom() const {
    return FreeEntry() != 0 && FreeDefaultMark() != nullptr;
}

bool YStitch_MarkTable::AssignDefaultMark(std::uint32_t color, YChar& mark, int& entry) {
    mark = kSpaceMark;
    entry = 0;
    const int free = FreeEntry();
    // An absent table gives free = 0 and stops here. FreeDefaultMark alone would still offer a
    // mark for it, since IsMarkUsed answers false without an array.
    const YChar* candidate = free ? FreeDefaultMark() : nullptr;
    if (!candidate) return false;
    // The line values are not written, so the entry keeps those it had while free. The colour is
    // not looked up either: assigning one twice takes two entries, and FindColor reports the
    // lower.
    YStitch_MarkTable_Item& e = entries_[free - 1];
    e.color = static_cast<std::int32_t>(color);
    e.mark = *candidate;
    mark = *candidate;
    entry = free;
    return true;
}

bool YStitch_MarkTable::MarkOf(int entry, std::uint32_t background, YChar& mark,
                               std::uint32_t& textColor) const {
    textColor = YColor_Contrast(background);
    mark = kSpaceMark;
    // Entry 228 is refused although the array holds it. A free entry within the range succeeds
    // with the blank mark.
    if (!entries_ || entry < 1 || entry > kMarkedEntries) return false;
    mark = entries_[entry - 1].mark;
    return true;
}

bool YStitch_MarkTable::FindColor(std::uint32_t color, int& entry, int& kind, int& value1,
                                  int& value2) const {
    entry = kind = value1 = value2 = 0;
    if (!entries_) return false;
    for (int i = 0; i < kEntries; ++i) {
        const YStitch_MarkTable_Item& e = entries_[i];
        // Free entries have colour 0, so without the InUse test a search for colour 0 would match
        // one of them.
        if (!e.InUse() || static_cast<std::uint32_t>(e.color) != color) continue;
        entry = i + 1;
        kind = e.lineKind;
        value1 = e.lineValue1;
        value2 = e.lineValue2;
        return true;
    }
    return false;
}

int YStitch_MarkTable::IndexOfColor(std::uint32_t color) const {
    int entry = 0, kind = 0, value1 = 0, value2 = 0;
    FindColor(color, entry, kind, value1, value2);
    return entry;
}

// An unknown colour gives index 0, for which Entry returns null. The other entries do not move, so
// their numbers stay valid.
bool YStitch_MarkTable::ReleaseColor(std::uint32_t color) {
    YStitch_MarkTable_Item* e = Entry(IndexOfColor(color));
    if (!e) return false;
    *e = YStitch_MarkTable_Item{};
    return true;
}

YStitch_MarkTable_Item* YStitch_MarkTable::Entry(int n) {
    return entries_ && n >= 1 && n <= kEntries ? &entries_[n - 1] : nullptr;
}

const YStitch_MarkTable_Item* YStitch_MarkTable::Entry(int n) const {
    return entries_ && n >= 1 && n <= kEntries ? &entries_[n - 1] : nullptr;
}

void YStitch_MarkTable::MarkToText(YChar mark, YStr& text) {
    const MarkWrap wrap = WrapOf(mark.charset);
    if (wrap.before) text.AppendRef(YTextRef::RichCode(wrap.before));
    text.AppendChar(mark.code, mark.charset, true);
    if (wrap.after) text.AppendRef(YTextRef::RichCode(wrap.after));
}

void YStitch_MarkTable::MarkToPrintText(YChar mark, YStr& text) {
    const char* face = mark.charset == kMarkLatin        ? "FA"
                       : mark.charset == kMarkSymbolFont ? "FS"
                                                         : nullptr;
    if (face) text.AppendRef(YTextRef::RichCode(face));
    text.AppendChar(mark.code, mark.charset, true);
    // A face code without a letter gives the style's own face back.
    if (face) text.AppendRef(YTextRef::RichCode("F"));
}

// Counts through the list as built: 1 to 84 are vector marks, 85 to 92 symbol-basic ones, and 93
// is the Latin 'a'.
YChar YStitch_MarkTable::DefaultMark(int n) {
    return n >= 1 && n <= kDefaultMarks ? DefaultList()[static_cast<std::size_t>(n - 1)]
                                        : kBlankMark;
}

void YStitch_LinePattern(int row, int& kind, int& value1, int& value2) {
    // The range is tested first because LineRowOf accepts any row: -1 would give {2, -1, 0} and 20
    // would give {1, 3, 4}.
    const LineRow r = row >= 0 && row < kLinePatternRows ? LineRowOf(row) : LineRow{0, 0, 0};
    kind = r.kind;
    value1 = r.value1;
    value2 = r.value2;
}

// The inverse of YStitch_LinePattern for rows 0 to 14. All three values must match: {2, 7, 0} is
// row 7, {2, 7, 1} is -1.
int YStitch_LinePatternRow(int kind, int value1, int value2) {
    for (int row = 0; row < kLinePatternRows; ++row) {
        const LineRow r = LineRowOf(row);
        if (r.kind == kind && r.value1 == value1 && r.value2 == value2) return row;
    }
    return -1;
}

// A null record or one of another type leaves the table as it is.
void YUndo_YStitch_MarkTable::Restore(YVarItem* record) {
    auto* snapshot = dynamic_cast<YVarItem_YStitch_MarkTable_List*>(record);
    if (!snapshot || !table) return;
    table->CopyFrom(snapshot->table);
}

void YUndo_YStitch_MarkTable::Record() {
    if (!enabled || !table || !table->Present()) return;
    auto* snapshot = YAlloc_New<YVarItem_YStitch_MarkTable_List>();
    if (!snapshot) return;
    // Create must come before CopyFrom, which refuses a table without an array. The snapshot
    // belongs to the history only once Push succeeds; after a failure at any step it is deleted
    // here.
    if (!snapshot->table.Create() || !snapshot->table.CopyFrom(*table) || !history.Push(snapshot))
        delete snapshot;
}

void YUndo_YStitch_MarkTable::AfterRestore() {}
