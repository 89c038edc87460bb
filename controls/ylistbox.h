// The text list box: items of a shown text (one field per header column,
// separated by line feeds) and a data string; each field is drawn through one
// overridable text painter; sorting by the text of a column.
#pragma once

#include "controls/ylbclass.h"
#include "foundation/yarray.h"
#include "foundation/yptrsort.h"
#include "foundation/ystr.h"

#include <cstdint>
#include <vector>

class YListBoxItemBase {
public:
    YListBoxItemBase() = default;
    YListBoxItemBase(const YListBoxItemBase&) = default;
    YListBoxItemBase& operator=(const YListBoxItemBase&) = default;
    virtual ~YListBoxItemBase() = default;
    virtual int Compare(const YListBoxItemBase& other, int column, int flags) const;
};

class YListBoxItem : public YListBoxItemBase {
public:
    YListBoxItem() = default;
    YListBoxItem(const YStr& text, const YStr& data) : text(text), data(data) {}
    // Field `column` of both texts, without case folding.
    int Compare(const YListBoxItemBase& other, int column, int flags) const override;
    void Copy(const YListBoxItem& other);

    std::uint32_t selected = 0;
    YStr text;
    YStr data;
};

// Field n (1-based) of a text whose fields are separated by line breaks
// (YChar_IsLineBreak); empty past the last field.
YStr YListBox_Field(const YStr& text, int n);
// The fields of a text cut at its line breaks, each keeping the hidden style
// runs inside it (YListBox_Field leaves them out). The runs point into the text's bytes.
std::vector<YTextRef> YListBox_StyledFields(const YStr& text);
// Field n (1-based) of a line-break separated text with its style runs; empty past the last.
YStr YListBox_StyledField(const YStr& text, int n);
// Compares field n of two texts without case folding.
int YListBox_CompareFields(const YStr& a, const YStr& b, int n);
// Sorts the first n slots of an item array in place (direction 1 ascending,
// else descending) and moves the current index along with its item.
bool YListBox_SortSlots(YArrayClass& items, int n, int direction, YPtrSort::CompareFn compare,
                        void* context, int* current);

class YListBox : public YLBClass {
public:
    static constexpr std::int16_t kGrowStep = 10;
    static constexpr unsigned kTextColour = 42;

    YListBox();
    ~YListBox() override;

    std::uint32_t* SelectedFlag(int index) override; // 119
    bool DeleteAllItems() override;                  // 124
    bool AllocItems(int n) override;                 // 125
    bool GrowItems(int n) override;                  // 126
    int Capacity() override;                         // 127
    bool DrawItem(YDC* dc, YTextStyle* style, int x1, int y1, int x2, int y2, int ordinal,
                  int index, bool selected) override; // 129
    // Kind 0: the source is a YListBoxItem; other kinds: a YStr text.
    bool SetItem(int index, const void* source, int kind) override; // 131
    void Sort(int column, int direction, int reserved) override;    // 132
    virtual void DrawItemText(YDC* dc, int column, int x1, int y1, int x2, int y2,
                              const YSubStr& text, int reserved, YTextStyle* style,
                              int alignment); // 136

    using YLBClass::AddItem;
    bool AddItem(const YStr& text, const YStr& data);
    YListBoxItem* GetCurrentItem() const;
    YListBoxItem* GetItem(int index) const { return items_.GetAt(index); }
    // The first item whose data equals the text exactly becomes current
    // (without notification); its index, 0 for none.
    int SelectByData(const YStr& data);

    int PatternColumn() const { return patternColumn_; }
    void SetPatternColumn(int column) { patternColumn_ = static_cast<std::uint16_t>(column); }

protected:
    YArray<YListBoxItem> items_;
    std::uint16_t patternColumn_ = 0;
};
