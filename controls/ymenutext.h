// The menu-description language: item records, the levels that group them and
// the parser that builds them from a text.
//
// A text is a list of items separated by ';'; the fields of an item are
// separated by the back-quote. "@<`N" begins level N, ">" ends a level with a
// hidden marker, "@>" ends the text; "-" and "/" are separators, "{" and "}"
// group marks, "$|text" a heading. Fields 3 to 9 are flag keywords ("!dis",
// "!chk1", ...) or, in order, the popup number, the help text and the image
// "column", "list,column" or "list,column,row".
#pragma once

#include "foundation/yarray.h"
#include "foundation/ystr.h"

#include <cstdint>

// One record of a menu level.
struct YMenuItemData {
    // Flag bits.
    static constexpr int kInert = 0x0001; // cannot be hot or chosen
    static constexpr int kDisabled = 0x0002;
    static constexpr int kHidden = 0x0004;
    static constexpr int kChecked = 0x0008;
    static constexpr int kCheckBox = 0x0010;
    static constexpr int kRadioOn = 0x0020;
    static constexpr int kRadio = 0x0040;
    static constexpr int kHeading = 0x0080;
    static constexpr int kGroupStart = 0x0100;
    static constexpr int kGroupEnd = 0x0200;
    static constexpr int kImage = 0x0400;
    static constexpr int kRightEnd = 0x0800;
    static constexpr int kClose = 0x1000;
    static constexpr int kLevelMarker = 0x8000;
    static constexpr int kMarkerFlags = kLevelMarker | kHidden;
    // Not selectable by mouse or keys.
    static constexpr int kUnselectable = kInert | kDisabled | kHidden | kLevelMarker;

    static constexpr int kItemHeight = 21;
    static constexpr int kSeparatorHeight = 8;

    YMenuItemData() = default;
    // Every number 0 and image row 1; the strings emptied, not freed.
    void Reset();
    // Every field; the strings by text.
    void CopyFrom(const YMenuItemData& other);

    bool Has(int bits) const { return (flags & bits) != 0; }

    int height = 0;
    int width = 0;
    int flags = 0;
    std::uint16_t id = 0;
    std::uint16_t popup = 0;
    std::uint16_t separatorStyle = 0;
    std::uint8_t mnemonic = 0;
    YStr label;
    YStr rightText;
    YStr help;
    std::uint16_t imageList = 0;
    std::uint16_t imageColumn = 0;
    std::uint16_t imageRow = 1;
};

// The records of one level in text order; record 1 is the level's header.
class YMenuLevel : public YArray<YMenuItemData> {
public:
    YMenuLevel() = default;
    // Replaces the records by copies of the other level's records; false when
    // the copy could not be completed (this level is then empty).
    bool CopyFrom(const YMenuLevel& other);
    // The popup number of the level: the command id of its header.
    int PopupNumber() const;
};

// The levels of one menu in text order.
class YMenuLevels : public YArray<YMenuLevel> {
public:
    YMenuLevels() = default;
    bool CopyFrom(const YMenuLevels& other);

    // 1-based index of the first level with the popup number, 0 when none.
    int FindLevel(int popup) const;
    // The level at a 1-based index, null outside.
    YMenuLevel* GetLevel(int index) const { return GetAt(index); }
    // The record at (level, index), null when either is out of range.
    YMenuItemData* GetItem(int level, int index) const;
};

// Outcome of a parse. The records made before a stop are kept either way.
enum YMenuTextStatus {
    kMenuTextOk = 0,        // read up to "@>" or to the end of the text
    kMenuTextNoLevel = 1,   // an item came before the first "@<"
    kMenuTextEmptyItem = 2, // an empty item stopped the parse before the end
    kMenuTextNoMemory = 3,  // a level or record could not be allocated
};

struct YMenuTextResult {
    YMenuTextStatus status = kMenuTextOk;
    int item = 0;    // 1-based item at which the parse stopped; 0 when it read to the end
    int records = 0; // records appended
};

// Parses the text into the levels, making the container when null (levels
// already there are kept and new ones appended).
YMenuTextResult YMenu_ParseLevels(const YStr& text, YMenuLevels*& levels);

// Turns the first '&' of the text into an underlined mnemonic (a doubled '&'
// into one literal '&'); returns the mnemonic upper-cased, 0 when none.
std::uint8_t YMenu_MnemonicToMarkup(YStr& text);
