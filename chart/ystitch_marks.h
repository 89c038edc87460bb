// The mark table: one entry per thread colour of a chart with its mark and its
// back-stitch line pattern; the built-in default marks, the line-pattern table
// and the table's undo store.
#pragma once

#include "foundation/ycharset.h"
#include "foundation/yundo.h"
#include "foundation/yvaritem.h"

#include <cstdint>

class YStr;

// Mark charsets.
constexpr YCharset kMarkLatin = kCharsetBasic; // ' '
constexpr YCharset kMarkSymbolBasic = 0x5F;    // '_'
constexpr YCharset kMarkSymbolFont = 0x62;     // 'b', the Symbol font's byte codes
constexpr YCharset kMarkVector = kCharsetMark; // 0xFD, stroke-drawn mark glyphs
constexpr YChar kBlankMark{0, kMarkLatin};

// One entry: the thread colour (0 in a free entry), the mark and the line pattern.
struct YStitch_MarkTable_Item {
    std::int32_t color = 0;
    YChar mark = kBlankMark;
    std::int32_t lineKind = 0;
    std::int32_t lineValue1 = 0;
    std::int32_t lineValue2 = 0;

    bool InUse() const { return !(mark == kBlankMark); }
};
static_assert(sizeof(YStitch_MarkTable_Item) == 24, "a mark-table entry is 24 bytes");

class YStitch_MarkTable {
public:
    static constexpr int kEntries = 228;
    // Entries that show their mark and that new colours take.
    static constexpr int kMarkedEntries = 227;
    static constexpr int kDefaultMarks = 228;

    YStitch_MarkTable() = default;
    YStitch_MarkTable(const YStitch_MarkTable&) = delete;
    YStitch_MarkTable& operator=(const YStitch_MarkTable&) = delete;
    ~YStitch_MarkTable() { Free(); }

    // 228 free entries with line values 0; false (the table absent) when they could not be made.
    bool Create();
    void Free();
    bool Present() const { return entries_ != nullptr; }
    // Frees every entry, its line values back to the plain line.
    void Clear();
    // Every field of every entry; false when either table is absent.
    bool CopyFrom(const YStitch_MarkTable& other);
    bool IsMarkUsed(YChar mark) const;
    // The first default mark not in use goes to the first free entry of 1 to 227
    // with the colour; false (table unchanged, mark a space, entry 0) when none.
    bool AssignDefaultMark(std::uint32_t color, YChar& mark, int& entry);
    // Whether AssignDefaultMark would find an entry and a mark.
    bool HasRoom() const;
    // The mark of entry 1 to 227 and true; a space and false otherwise. The text
    // colour contrasts with the background in every case.
    bool MarkOf(int entry, std::uint32_t background, YChar& mark, std::uint32_t& textColor) const;
    // The first entry in use that holds the colour, with its line values; false and all 0 when
    // none.
    bool FindColor(std::uint32_t color, int& entry, int& kind, int& value1, int& value2) const;
    int IndexOfColor(std::uint32_t color) const;
    // Frees the first entry in use that holds the colour, its line values
    // back to the plain line: the next colour to take it starts plain.
    bool ReleaseColor(std::uint32_t color);
    // Entry n (1-based), null outside 1 to 228 or on an absent table.
    YStitch_MarkTable_Item* Entry(int n);
    const YStitch_MarkTable_Item* Entry(int n) const;

    // Appends the mark wrapped in the hidden codes that pick the chart font.
    static void MarkToText(YChar mark, YStr& text);
    // The same at the height the drawing sets: the chart font of the charset for
    // the mark alone, closed back to the face of the text around it.
    static void MarkToPrintText(YChar mark, YStr& text);
    // Default mark n (1 to 228), the blank mark outside.
    static YChar DefaultMark(int n);

private:
    // The first free entry of 1 to 227, 0 for none.
    int FreeEntry() const;
    // The first default mark not in use, null for none.
    const YChar* FreeDefaultMark() const;

    YStitch_MarkTable_Item* entries_ = nullptr;
};

// Line-pattern rows 0 to 14: {kind, value 1, value 2}; kind 0 and values 0 outside.
constexpr int kLinePatternRows = 15;
void YStitch_LinePattern(int row, int& kind, int& value1, int& value2);
// The row holding the three values, -1 for none.
int YStitch_LinePatternRow(int kind, int value1, int value2);

// The undo record: a full copy of a mark table.
class YVarItem_YStitch_MarkTable_List : public YVarItem {
public:
    int TypeId() const override { return kVarItemBase; }

    YStitch_MarkTable table;
};

// The history of one table (the chart view's), whole-table snapshots.
class YUndo_YStitch_MarkTable : public YUndo {
public:
    // The record's table copied over the bound one.
    void Restore(YVarItem* record) override;
    // Pushes a copy of the bound table while the history is enabled.
    void Record() override;
    void AfterRestore() override;

    YStitch_MarkTable* table = nullptr;
};
