// One tool-bar button record, the element of the tool bar's button array.
#pragma once

#include <cstdint>

// Text is the string type of the two texts.
template <class Text> struct YButtonItemOf {
    // The five fields of the flag word: 3, 1, 1, 3 and 3 bits; bits 11-15 are free.
    static constexpr std::uint16_t kFieldBits = 0x07FF;
    static constexpr std::uint16_t kOneBitFields = 0x0018;

    std::uint16_t id = 0;
    std::int32_t rect[4] = {}; // left, top, right, bottom
    Text label;
    Text tooltip;
    std::uint16_t flags = kOneBitFields;
    std::uint16_t group = 0;
    std::uint16_t page = 0;
    std::int16_t imageColumn = 0;
    std::int16_t imageRow = 0;
    std::int16_t imageStrip = 1;

    YButtonItemOf() = default;
    YButtonItemOf(const YButtonItemOf&) = delete;
    YButtonItemOf& operator=(const YButtonItemOf&) = delete;

    void Init() {
        id = 0;
        for (auto& side : rect)
            side = 0;
        label = Text();
        tooltip = Text();
        flags = kOneBitFields;
        group = page = 0;
        imageColumn = imageRow = 0;
        imageStrip = 1;
    }

    // Copies every field; bits 11-15 of the flag word stay as they were.
    void Copy(const YButtonItemOf& other) {
        if (&other == this) return;
        id = other.id;
        for (int k = 0; k < 4; ++k)
            rect[k] = other.rect[k];
        label = other.label;
        tooltip = other.tooltip;
        flags = (other.flags & kFieldBits) | (flags & ~kFieldBits);
        group = other.group;
        page = other.page;
        imageColumn = other.imageColumn;
        imageRow = other.imageRow;
        imageStrip = other.imageStrip;
    }
};
