// The colour list: items with a colour, a symbol, a name, a key and a line of
// column texts; a colour column shows a swatch; sorting by text, number, hue
// or key; and its own undo history of whole-list snapshots.
#pragma once

#include "controls/ylbclass.h"
#include "controls/ylistbox.h"
#include "foundation/yarray.h"
#include "foundation/yundo.h"
#include "foundation/yvaritem.h"
#include "platform/wingdi.h"

#include <cstdint>

class YLBItem_Col : public YListBoxItemBase {
public:
    struct Symbol {
        std::uint32_t code = 0;
        std::uint8_t charset = ' ';
    };

    // Compares the two texts as wholes.
    int Compare(const YListBoxItemBase& other, int column, int flags) const override;
    void Copy(const YLBItem_Col& other);

    std::uint32_t selected = 0;
    YStr text;
    COLORREF color = 0;
    Symbol symbol;
    YStr name;
    int key = 0;
};

// A snapshot of every item of a colour list.
class YVarItem_YListBox_Col_List : public YVarItem {
public:
    int TypeId() const override { return kVarItemListBoxColList; }

    YArray<YLBItem_Col> items;
};

class YListBox_Col;

// The colour list's history: each record is the whole list after a change.
class YUndo_YListBox_Col : public YUndo {
public:
    // The list becomes the snapshot's items, in the order the list was last
    // shown sorted in; afterwards no item is current or selected.
    void Restore(YVarItem* record) override;
    // Pushes a snapshot of the list while the history is enabled.
    void Record() override;
    // Repaints the list.
    void AfterRestore() override;

    YListBox_Col* owner = nullptr;
};

// The red, green and blue bytes each divided by 255.
void YColorToUnitRGB(COLORREF color, double& r, double& g, double& b);
// The hue of a colour as the colour sort orders it: greys (no saturation)
// carry the undefined hue of the HSV conversion and so come before reds.
double YListBox_Col_Hue(COLORREF color);

class YListBox_Col : public YLBClass {
public:
    // Sort kinds of the colour list's columns; any other kind sorts as text.
    enum ColumnSortKind { kSortNumber = 1, kSortColour = 2, kSortKey = 3 };
    static constexpr std::int16_t kGrowStep = 10;

    YListBox_Col();
    ~YListBox_Col() override;

    // Reset (true), then a snapshot.
    void Clear() override;                           // 110
    std::uint32_t* SelectedFlag(int index) override; // 119
    bool DeleteAllItems() override;                  // 124
    bool AllocItems(int n) override;                 // 125
    bool GrowItems(int n) override;                  // 126
    int Capacity() override;                         // 127
    bool DeleteItem(int index) override;             // 128
    bool DrawItem(YDC* dc, YTextStyle* style, int x1, int y1, int x2, int y2, int ordinal,
                  int index, bool selected) override; // 129
    // The source is a YLBItem_Col; the kind is not used.
    bool SetItem(int index, const void* source, int kind) override; // 131
    void Sort(int column, int direction, int reserved) override;    // 132
    // Deletes the current item (when there is one), then a snapshot in every case.
    bool DeleteCurrent() override; // 133

    bool AddItemWithUndo(const YLBItem_Col& item, bool relayout);
    void ClearWithUndo() { Clear(); }
    bool DeleteCurrentWithUndo() { return DeleteCurrent(); }

    YLBItem_Col* GetItem(int index) const { return items_.GetAt(index); }
    YLBItem_Col* GetCurrentItem() const;
    YUndo_YListBox_Col& Undo() { return undo_; }

private:
    friend class YUndo_YListBox_Col;

    void DrawSwatch(YDC* dc, const YRect& rect) const;

    YArray<YLBItem_Col> items_;
    YLBItem_Col drawItem_;
    YUndo_YListBox_Col undo_;
};
