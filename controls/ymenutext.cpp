/*
 * Turns a menu description into levels of item records, and copies and searches those levels.
 * YMenu_ParseLevels makes the container when there is none and runs a MenuTextParser over it. Its
 * Run loop hands each item to Item, which fills one reused work record and adds it to the current
 * level. Only "@<" opens a level, so it has to come before the first item that adds a record. A
 * container copy that fails leaves its destination empty, while a stopped parse keeps what it has
 * added.
 */
#include "controls/ymenutext.h"

#include "foundation/yparse.h"
#include "foundation/ystrtokenizer.h"

namespace {

constexpr std::uint32_t kItemSeparator = ';';
constexpr std::uint32_t kFieldSeparator = 0x60; // the back-quote
constexpr int kMaxFields = 9;

struct FlagKeyword {
    const char* text;
    int bits;
};

// The bits are OR-ed into the item, so a keyword can set flags but not take them back: "!chk"
// followed by "!chk0" still leaves the item checked.
constexpr FlagKeyword kFlagKeywords[] = {
    {"!dis", YMenuItemData::kDisabled},
    {"!uv", YMenuItemData::kHidden},
    {"!chk", YMenuItemData::kChecked | YMenuItemData::kCheckBox},
    {"!chk1", YMenuItemData::kChecked | YMenuItemData::kCheckBox},
    {"!chk0", YMenuItemData::kCheckBox},
    {"!rchk", YMenuItemData::kRadioOn | YMenuItemData::kRadio},
    {"!rchk1", YMenuItemData::kRadioOn | YMenuItemData::kRadio},
    {"!rchk0", YMenuItemData::kRadio},
    {"!R", YMenuItemData::kRightEnd},
    {"!close", YMenuItemData::kClose},
};

bool Is(const YStr& field, const char* keyword) {
    return YStr::CompareAnsi(keyword, field) == 0;
}

// The bits of a flag keyword, -1 for any other field.
int KeywordBits(const YStr& field) {
    for (const FlagKeyword& k : kFlagKeywords)
        if (Is(field, k.text)) return k.bits;
    // No table entry is negative, so -1 cannot be mistaken for flag bits.
    return -1;
}

// The fields of one item (at most kMaxFields kept) and how many it has.
struct ItemFields {
    // Fields the item does not have stay as empty strings, so the label can be read without
    // looking at the count.
    YStr field[kMaxFields];
    int count = 0;

    explicit ItemFields(const YStr& item) {
        YStrTokenizer t;
        t.Make(item, kFieldSeparator, kCharsetBasic);
        t.Rewind();
        // The count is the real number of fields and may exceed kMaxFields, so readers have to
        // test both limits.
        count = t.Count();
        for (int i = 0; i < count && i < kMaxFields; ++i) {
            field[i].AssignSub(t.Next());
            t.Skip();
        }
    }
    // Nothing is checked here: n must lie in 1 to kMaxFields.
    const YStr& operator[](int n) const { return field[n - 1]; } // 1-based
};

void SetImage(YMenuItemData& item, const YStr& field) {
    // Set before the parts are counted, so a field with more than three parts still marks the item
    // and keeps list 0, column 0 and row 1 from Reset.
    item.flags |= YMenuItemData::kImage;
    YStrTokenizer t;
    t.Make(field, ',', kCharsetBasic);
    const int n = t.Count();
    if (n > 3) return;
    int values[3] = {};
    t.Rewind();
    for (int i = 0; i < n; ++i) {
        values[i] = YStr_ParseInt(YStr(t.Next()), 10);
        t.Skip();
    }
    // A single number is a column of list 0: "5" gives list 0, column 5, while "2,5" gives list 2,
    // column 5, and "2,5,3" adds row 3.
    if (n == 1) {
        item.imageList = 0;
        item.imageColumn = static_cast<std::uint16_t>(values[0]);
        return;
    }
    item.imageList = static_cast<std::uint16_t>(values[0]);
    item.imageColumn = static_cast<std::uint16_t>(values[1]);
    if (n == 3) item.imageRow = static_cast<std::uint16_t>(values[2]);
}

void ReadOptionalFields(YMenuItemData& item, const ItemFields& fields) {
    // Counts only the fields that are not keywords, so flags may stand between the others. In
    // "Open`100`!dis`7`Help" the 7 is still position 1, the popup, and "Help" is position 2.
    int position = 0;
    for (int i = 3; i <= fields.count && i <= kMaxFields; ++i) {
        const int bits = KeywordBits(fields[i]);
        if (bits >= 0) {
            item.flags |= bits;
            continue;
        }
        switch (++position) {
        case 1:
            item.popup = static_cast<std::uint16_t>(YStr_ParseInt(fields[i], 10));
            break;
        case 2:
            fields[i].CopyTo(item.help);
            break;
        case 3:
            SetImage(item, fields[i]);
            break;
        // A fourth or later field that is no keyword is ignored.
        default:
            break;
        }
    }
}

// Splits the label at its first '|' into label and right text.
void SplitRightText(YMenuItemData& item, const YStr& label) {
    const int bar = label.FindChar(YChar{'|', kCharsetBasic});
    // FindChar counts from 1, so 0 means there is no bar; the right text then stays empty from
    // Reset.
    if (bar == 0) {
        label.CopyTo(item.label);
        return;
    }
    // In "Open|Ctrl+O" the bar is character 5, so the label is the first 4 characters and the
    // right text starts at character 6. A second bar would stay in the right text.
    item.label.AssignSub(label.Left(bar - 1));
    item.rightText.AssignSub(label.MidToEnd(bar + 1));
}

// True when an item from `from` on holds anything: a stop there drops text.
bool TextRemains(const YStr& text, int from) {
    YStrTokenizer t;
    t.Make(text, kItemSeparator, kCharsetBasic);
    for (int i = from; i <= t.Count(); ++i)
        if (t.Token(i).byteCount > 0) return true;
    return false;
}

// Holds the state of a single parse. Text and container are kept by reference and must outlive the
// parser; the result accumulates, so each parse takes a new object.
class MenuTextParser {
public:
    MenuTextParser(const YStr& text, YMenuLevels& levels) : text_(text), levels_(levels) {}

    YMenuTextResult Run() {
        YStrTokenizer items;
        items.Make(text_, kItemSeparator, kCharsetBasic);
        items.Rewind();
        const int count = items.Count();
        for (int i = 1; i <= count; ++i) {
            const YStr item(items.Next());
            items.Skip();
            // Item also returns false for "@>", but without setting a status, so that stop is
            // reported as kMenuTextOk together with its item number.
            if (!Item(item)) {
                result_.item = i;
                // A trailing ';' leaves an empty last item, which counts as a normal end of the
                // text. The search starts at the stopping item itself because an item like "`5"
                // has an empty label but still holds text.
                if (result_.status == kMenuTextEmptyItem && !TextRemains(text_, i))
                    result_ = YMenuTextResult{kMenuTextOk, 0, result_.records};
                return result_;
            }
        }
        return result_;
    }

private:
    bool Stop(YMenuTextStatus status) {
        result_.status = status;
        return false;
    }

    // Reads one item; false when the parse ends there.
    bool Item(const YStr& text) {
        const ItemFields fields(text);
        YMenuItemData& work = work_;
        // The record is shared by all items; without the reset, flags, help or image of the
        // previous item would carry over.
        work.Reset();
        work.height = YMenuItemData::kItemHeight;
        // Read before the keywords are handled, so that the marker of "@<`N" carries N as its id.
        // That is the number PopupNumber returns and FindLevel compares.
        if (fields.count >= 2) work.id = static_cast<std::uint16_t>(YStr_ParseInt(fields[2], 10));
        const YStr& label = fields[1];
        if (label.Count() == 0 && label.Length() == 0) return Stop(kMenuTextEmptyItem);
        if (Is(label, "@>")) return false;
        // Has to run before the test of current_, because "@<" creates the level here; the other
        // way round the first "@<" would stop with kMenuTextNoLevel.
        if (!WholeLabelKeyword(label)) return Stop(kMenuTextNoMemory);
        if (!current_) return Stop(kMenuTextNoLevel);
        SplitRightText(work, label);
        // Compared after the split, so "$|File" is a heading with "File" as its right text. The
        // keywords of WholeLabelKeyword must fill the entire field instead.
        if (Is(work.label, "{")) {
            work.flags |= YMenuItemData::kGroupStart | YMenuItemData::kInert;
        } else if (Is(work.label, "}")) {
            work.flags |= YMenuItemData::kGroupEnd | YMenuItemData::kInert;
            work.height = 2;
            work.width = 2;
        } else if (Is(work.label, "$")) {
            work.flags |= YMenuItemData::kHeading | YMenuItemData::kInert;
        }
        // Comes after the keyword tests since it may rewrite the label with markup.
        work.mnemonic = YMenu_MnemonicToMarkup(work.label);
        if (fields.count > 2) ReadOptionalFields(work, fields);
        if (!current_->Add(work)) return Stop(kMenuTextNoMemory);
        // Counted only after a successful Add, so the result matches what was really appended.
        ++result_.records;
        return true;
    }

    // The keywords that stand for the whole label field; false when a new
    // level could not be made.
    bool WholeLabelKeyword(const YStr& label) {
        YMenuItemData& work = work_;
        if (Is(label, "-") || Is(label, "/")) {
            const bool slash = Is(label, "/");
            work.flags |= YMenuItemData::kInert;
            work.height = YMenuItemData::kSeparatorHeight;
            work.width = slash ? 7 : 8;
            work.separatorStyle = slash ? 1 : 0;
        } else if (Is(label, "@<")) {
            // Item then adds the marker record itself to the new level, which makes it record 1,
            // the header.
            current_ = levels_.AddNew();
            if (!current_) return false;
            work.flags = YMenuItemData::kMarkerFlags;
        } else if (Is(label, ">")) {
            // The current level stays open: items after ">" still go to it until the next "@<".
            work.flags = YMenuItemData::kMarkerFlags;
        }
        return true;
    }

    const YStr& text_;
    YMenuLevels& levels_;
    // Null until this text has its own "@<". Levels already in the container are not picked up, so
    // a second parse cannot extend an old level.
    YMenuLevel* current_ = nullptr;
    YMenuItemData work_;
    YMenuTextResult result_;
};

} // namespace

void YMenuItemData::Reset() {
    height = 0;
    width = 0;
    flags = 0;
    id = 0;
    popup = 0;
    separatorStyle = 0;
    mnemonic = 0;
    label.Clear();
    rightText.Clear();
    help.Clear();
    imageList = 0;
    imageColumn = 0;
    // The row an image keeps when its field gives only one or two numbers.
    imageRow = 1;
}

void YMenuItemData::CopyFrom(const YMenuItemData& other) {
    height = other.height;
    width = other.width;
    flags = other.flags;
    id = other.id;
    popup = other.popup;
    separatorStyle = other.separatorStyle;
    mnemonic = other.mnemonic;
    other.label.CopyTo(label);
    other.rightText.CopyTo(rightText);
    other.help.CopyTo(help);
    imageList = other.imageList;
    imageColumn = other.imageColumn;
    imageRow = other.imageRow;
}

bool YMenuLevel::CopyFrom(const YMenuLevel& other) {
    // Without this test RemoveAll would empty the source before it is copied.
    if (&other == this) return true;
    RemoveAll();
    SetGrowStep(other.GetGrowStep());
    for (int i = 1; i <= other.GetCount(); ++i) {
        if (YArrayClass::Add(other.GetAt(i))) continue;
        RemoveAll();
        return false;
    }
    return true;
}

int YMenuLevel::PopupNumber() const {
    const YMenuItemData* header = GetAt(1);
    return header ? header->id : 0;
}

bool YMenuLevels::CopyFrom(const YMenuLevels& other) {
    if (&other == this) return true;
    RemoveAll();
    SetGrowStep(other.GetGrowStep());
    for (int i = 1; i <= other.GetCount(); ++i) {
        YMenuLevel* level = AddNew();
        const YMenuLevel* source = other.GetAt(i);
        // A null source entry leaves an empty level in its place, so the indexes of both
        // containers stay in step.
        if (level && (!source || level->CopyFrom(*source))) continue;
        RemoveAll();
        return false;
    }
    return true;
}

int YMenuLevels::FindLevel(int popup) const {
    for (int i = 1; i <= GetCount(); ++i) {
        const YMenuLevel* level = GetAt(i);
        // An empty level reports popup number 0; the count test keeps a search for 0 from finding
        // it.
        if (level && level->GetCount() > 0 && level->PopupNumber() == popup) return i;
    }
    return 0;
}

YMenuItemData* YMenuLevels::GetItem(int level, int index) const {
    const YMenuLevel* l = GetLevel(level);
    if (!l || index < 1 || index > l->GetCount()) return nullptr;
    return l->GetAt(index);
}

YMenuTextResult YMenu_ParseLevels(const YStr& text, YMenuLevels*& levels) {
    // The caller's pointer is set here, so the container comes back even when the parse stops
    // early.
    if (!levels) levels = YAlloc_New<YMenuLevels>();
    if (!levels) return YMenuTextResult{kMenuTextNoMemory, 1, 0};
    return MenuTextParser(text, *levels).Run();
}

std::uint8_t YMenu_MnemonicToMarkup(YStr& text) {
    const int amp = text.FindChar(YChar{'&', kCharsetBasic});
    if (amp == 0) return 0;
    // The text is rebuilt piece by piece below, so the pieces are cut from this separate string.
    const YStr source(text);
    text.AssignSub(source.Left(amp - 1));
    const YChar next = source.CharAt(amp + 1);
    const bool literal = next == YChar{'&', kCharsetBasic};
    std::uint8_t mnemonic = 0;
    // "&File" becomes "File" with the F between the underline codes and returns 'F'. "A&&B"
    // becomes "A&B" and a final '&' is dropped, both returning 0. Later '&' characters stay as
    // they are.
    if (amp + 1 <= source.Count() && !literal) {
        mnemonic = static_cast<std::uint8_t>(YChar_ToUpper(next).code & 0xFF);
        text.AppendRef(YTextRef::RichCode("u+"));
        text.AppendSub(source.Mid(amp + 1, 1));
        text.AppendRef(YTextRef::RichCode("u-"));
        text.AppendSub(source.MidToEnd(amp + 2));
    } else {
        text.AppendSub(source.MidToEnd(amp + 1));
    }
    return mnemonic;
}
