// Helpers of the rich-text tests: a white canvas with its text style, strings
// built from runs, and reads of what was drawn.
#pragma once

#include "foundation/ystr.h"
#include "gdifixture.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace richtest {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Appends rich-text pieces to a string.
class Text {
public:
    Text& Plain(const char* text) {
        s.SetText(text, true);
        return *this;
    }
    Text& Code(const char* code) {
        s.AppendRef(YTextRef::RichCode(code));
        return *this;
    }
    // UTF-16 text classified into charsets (Greek, Cyrillic, Japanese...).
    Text& Wide(const char16_t* text, int preferred = kCharsetNoPreference) {
        YStr part;
        part.SetWide(text, preferred);
        s.AppendStr(part);
        return *this;
    }
    // One run of raw bytes in a charset.
    Text& Run(YCharset charset, const std::vector<std::uint8_t>& bytes, int chars) {
        s.AppendRef({charset, charset, bytes.data(), static_cast<int>(bytes.size()), chars});
        return *this;
    }
    // A formula: name, parameters and operand groups (each already rich text).
    Text& Formula(const char* nameAndParams, const std::vector<YStr>& operands) {
        const std::vector<std::uint8_t> bytes = FormulaBytes(nameAndParams, operands);
        return Run(kCharsetFormula, bytes, 1);
    }
    Text& Control(std::uint8_t code) {
        s.AppendBytesAs(&code, 1, kCharsetControl);
        return *this;
    }
    YSubStr View() const { return YSubStr::Of(s); }

    static std::vector<std::uint8_t> FormulaBytes(const char* nameAndParams,
                                                  const std::vector<YStr>& operands) {
        std::vector<std::uint8_t> bytes = {0x0F};
        for (const char* p = nameAndParams; *p; ++p)
            bytes.push_back(static_cast<std::uint8_t>(*p));
        for (const YStr& op : operands) {
            bytes.push_back(0x0F);
            // The operand's byte form, starting in charset ' ' like a raw view.
            const YTextRef ref = op.GetRef();
            if (ref.first != kCharsetBasic) {
                bytes.insert(bytes.end(), {0x1B, static_cast<std::uint8_t>(ref.first), ' '});
            }
            bytes.insert(bytes.end(), ref.bytes, ref.bytes + ref.byteCount);
            if (ref.last != kCharsetBasic) {
                bytes.insert(bytes.end(), {0x1B, ' ', static_cast<std::uint8_t>(ref.last)});
            }
            bytes.push_back(0x0E);
        }
        bytes.push_back(0x0E);
        return bytes;
    }

    YStr s;
};

inline std::string Show(const YRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}
inline std::string Show(const YPoint& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

inline YStr Str(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

// A white canvas with a 9-point style bound to it.
class Page {
public:
    Page(int width, int height) : canvas(width, height), style(&canvas.dc) { canvas.Fill(kWhite); }
    YDC* dc() { return &canvas.dc; }
    YPoint Draw(const Text& t, int x, int y) {
        return YRichText::DrawRuns(dc(), x, y, t.View(), &style, true);
    }
    YPoint Measure(const Text& t) { return YRichText::Measure(dc(), t.View(), &style); }
    int Width(const Text& t) {
        Measure(t);
        return style.box.right - style.box.left + 1;
    }
    // Pixels inside the rectangle for which the test holds.
    template <class Test> int CountIf(const YRect& r, Test test) {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                n += test(canvas.At(x, y)) ? 1 : 0;
        return n;
    }
    // Pixels of the colour (or, with any = true, not white) inside the rectangle.
    int Count(const YRect& r, COLORREF colour, bool any = false) {
        return CountIf(r, [&](COLORREF c) { return any ? c != kWhite : c == colour; });
    }
    // Pixels closer to the colour than to white: antialiased ink more than half covered.
    int CountNear(const YRect& r, COLORREF colour) {
        return CountIf(r, [&](COLORREF c) { return Distance(c, colour) < Distance(c, kWhite); });
    }
    static int Distance(COLORREF a, COLORREF b) {
        auto d = [](int x, int y) { return x > y ? x - y : y - x; };
        return d(GetRValue(a), GetRValue(b)) + d(GetGValue(a), GetGValue(b)) +
               d(GetBValue(a), GetBValue(b));
    }
    // The smallest rectangle holding every pixel that is not white.
    YRect Ink(const YRect& within) {
        YRect r{within.right + 1, within.bottom + 1, within.left - 1, within.top - 1};
        for (int y = within.top; y <= within.bottom; ++y)
            for (int x = within.left; x <= within.right; ++x)
                if (canvas.At(x, y) != kWhite) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x);
                    r.bottom = std::max(r.bottom, y);
                }
        return r;
    }

    gditest::Canvas canvas;
    YTextStyle style;
};

} // namespace richtest
