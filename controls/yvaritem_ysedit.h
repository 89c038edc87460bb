// The text editor's edit records: one step of a text change for undo, or one
// keystroke of a recorded macro.
#pragma once

#include "foundation/ystr.h"
#include "foundation/yvaritem.h"

#include <cstdint>
#include <memory>

// The description a record is made from. History steps stand at a column of
// a logical line; a macro command keeps its Shift flag as the column.
struct YSEditStep {
    int column = 0;
    int row = 0;
    std::uint32_t code = 0;
    YCharset charset = kCharsetBasic;
    std::uint16_t operation = 0;
    std::unique_ptr<YStr> text; // null for a one-character step
};

class YVarItem_YSEdit : public YVarItem {
public:
    // History operations.
    static constexpr std::uint16_t kInserted = 1;
    static constexpr std::uint16_t kDeleted = 2;
    static constexpr std::uint16_t kLineBreak = 3;
    // Macro operations besides the editor commands.
    static constexpr std::uint16_t kTypedChar = 29;
    static constexpr std::uint16_t kInsertedText = 30;

    int TypeId() const override { return kVarItemSEdit; }

    // A one-character step; any text of the step is freed.
    static void SetChar(YSEditStep* step, int operation, std::uint32_t code, YCharset charset,
                        int column, int row);
    // A text step holding a copy of the text; code 0, charset ' '.
    static bool SetText(YSEditStep* step, int operation, const YStr& text, int column, int row);
    // A record of the step (its text copied); null when none could be made.
    static YVarItem_YSEdit* Make(const YSEditStep& step, bool chained);

    bool IsText() const { return text != nullptr; }
    YChar Char() const { return YChar{code, charset}; }

    int column = 0;
    int row = 0;
    std::uint32_t code = 0;
    YCharset charset = kCharsetBasic;
    std::uint16_t operation = 0;
    std::unique_ptr<YStr> text;
};

// Switches bits of a flag word off for a scope and restores them after.
class YSEditFlagPause {
public:
    YSEditFlagPause(std::uint16_t* word, std::uint16_t bits)
        : word_(word), saved_(static_cast<std::uint16_t>(*word & bits)), bits_(bits) {
        *word_ = static_cast<std::uint16_t>(*word_ & ~bits);
    }
    YSEditFlagPause(const YSEditFlagPause&) = delete;
    YSEditFlagPause& operator=(const YSEditFlagPause&) = delete;
    ~YSEditFlagPause() { *word_ = static_cast<std::uint16_t>((*word_ & ~bits_) | saved_); }

private:
    std::uint16_t* word_;
    std::uint16_t saved_;
    std::uint16_t bits_;
};
