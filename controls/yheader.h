// The strip of column captions above a list: columns with caption, width,
// alignment, clickable flag and sort mark; hover and press looks, resizing a
// column by dragging the border between captions, and the sort arrow.
#pragma once

#include "controls/ydragtracker.h"
#include "controls/ywidget.h"
#include "foundation/yarray.h"
#include "foundation/ystr.h"

#include <cstdint>

// One column of a header.
struct YHeaderItem {
    static constexpr std::uint16_t kClickable = 0x1;
    static constexpr std::uint16_t kMarkMask = 0x6;
    static constexpr int kMarkShift = 1;
    static constexpr std::uint16_t kCopiedFlags = 0xF;

    // Caption, width, alignment, flag bits 0 to 3 and the rectangle.
    void Copy(const YHeaderItem& other);
    int Mark() const { return (itemFlags & kMarkMask) >> kMarkShift; }
    void SetMark(int mark);
    bool IsClickable() const { return (itemFlags & kClickable) != 0; }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    YStr caption;
    int width = 0;
    int alignment = 1;
    std::uint16_t itemFlags = 0;
};

class YHeader : public YWidget {
public:
    // headerFlags.
    static constexpr std::uint16_t kOnBorder = 0x01;
    static constexpr std::uint16_t kBorderKindMask = 0x1C;
    static constexpr int kBorderKindShift = 2;
    static constexpr std::uint16_t kLiveResize = 0x20;
    static constexpr std::uint16_t kPressing = 0x40;
    // Border kinds.
    enum { kBorderNone = 0, kBorderLeft = 1, kBorderRight = 2 };
    // Notification codes.
    static constexpr std::uint16_t kCodeClicked = 1;
    static constexpr std::uint16_t kCodeResized = 2;
    // The narrowest width a drag leaves a column.
    static constexpr int kMinColumnWidth = 8;
    static constexpr int kHeight = 20;

    YHeader();
    ~YHeader() override;

    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnButtonUp(YMouseEvent event) override;                                // 55
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Drops every column, makes n empty ones and switches live resizing on.
    void SetColumnCount(int n);
    // Ignored outside 1..count; the column is neither clickable nor marked afterwards.
    void SetColumn(int column, const YStr& caption, int width, int alignment);
    int TotalWidth() const;
    // The column containing x (0 none), its border zone (kind and x), its
    // clickable flag and its rectangle.
    int HitTest(int x, int* borderKind, int* borderX, bool* clickable, YRect* rect) const;

    int ColumnCount() const { return columns_.GetCapacity(); }
    // Null for an empty slot or an index outside.
    YHeaderItem* Column(int column) const { return columns_.GetAt(column); }
    int ColumnWidth(int column) const;
    int ColumnAlignment(int column) const;
    int HoverColumn() const { return hoverColumn_; }
    int PressedColumn() const { return pressedColumn_; }
    std::uint16_t HeaderFlags() const { return headerFlags_; }
    int BorderKind() const { return (headerFlags_ & kBorderKindMask) >> kBorderKindShift; }
    int ScrollOffset() const { return scrollOffset_; }
    void SetScrollOffset(int offset) { scrollOffset_ = offset; }
    int SortColumn() const { return sortColumn_; }
    void SetSortColumn(int column) { sortColumn_ = column; }
    const YDragTracker& Tracker() const { return tracker_; }
    bool IsDragging() const { return tracker_.IsTracking(); }

private:
    void Paint(YDC* dc, const YRect& client);
    void PaintColumn(YDC* dc, YHeaderItem* item, int column);
    void Hover(const YMouseEvent& event);
    void FollowPress(const YMouseEvent& event);
    // The column a drag resizes: the hovered one, or the one before it on a left border.
    int ResizedColumn() const;
    void ApplyWidth(int offset);
    void Notify(std::uint16_t code);

    YArray<YHeaderItem> columns_;
    int hoverColumn_ = 0;
    std::uint16_t hoverClickable_ = 0;
    int pressedColumn_ = 0;
    std::uint16_t headerFlags_ = 0;
    int edgeX_ = 0;
    int scrollOffset_ = 0;
    YDragTracker tracker_;
    int sortColumn_ = 1;
    int savedWidth_ = 0;
    int dragColumn_ = 0;
};
