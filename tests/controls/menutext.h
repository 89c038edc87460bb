// Helpers of the menu tests: readable forms of labels and records.
#pragma once

#include "controls/ymenutext.h"

#include <cstdio>
#include <string>

// The text with hidden style runs shown in braces: "E{u+}x{u-}it".
inline std::string Readable(const YStr& s) {
    std::string out;
    const std::uint8_t* d = s.Data();
    bool hidden = false;
    for (int i = 0; d && i < s.Length(); ++i) {
        if (d[i] == kMarkerByte && i + 2 < s.Length()) {
            if (hidden) out += '}';
            hidden = d[i + 1] == kCharsetHidden;
            if (hidden) out += '{';
            i += 2;
            continue;
        }
        out += static_cast<char>(d[i]);
    }
    if (hidden) out += '}';
    return out;
}

inline YStr Text(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

// "flags id popup [label|right] help h w" with the image as ":list,column,row"
// when flagged and the mnemonic as "^M" when set.
inline std::string Describe(const YMenuItemData& r) {
    char head[64];
    std::snprintf(head, sizeof head, "%04X %d %d ", r.flags, r.id, r.popup);
    std::string s = head;
    s += "[" + Readable(r.label);
    if (r.rightText.Count() > 0) s += "|" + Readable(r.rightText);
    s += "]";
    if (r.help.Count() > 0) s += " help=" + Readable(r.help);
    if (r.height != YMenuItemData::kItemHeight || r.width != 0)
        s += " " + std::to_string(r.height) + "x" + std::to_string(r.width);
    if (r.mnemonic) s += std::string(" ^") + static_cast<char>(r.mnemonic);
    if (r.flags & YMenuItemData::kImage) {
        std::snprintf(head, sizeof head, " :%d,%d,%d", r.imageList, r.imageColumn, r.imageRow);
        s += head;
    }
    return s;
}
