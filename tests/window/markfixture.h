// Helpers of the mark glyph tests: one cell drawn with a YMarkFont on a white
// canvas with a margin around it, through GDI or a bound GDI+ graphics.
#pragma once

#include "drawfixture.h"
#include "window/ymarkfont.h"

#include <memory>
#include <string>
#include <vector>

namespace marktest {

using drawtest::Backend;

constexpr COLORREF kMarkPaper = RGB(255, 255, 255);
constexpr COLORREF kMarkInk = RGB(30, 40, 150);

struct CellSize {
    int width;
    int height;
};

// A canvas of the cell plus `margin` pixels on every side; the cell's top-left
// pixel is (margin, margin).
class MarkCanvas {
public:
    MarkCanvas(CellSize cell, int margin, Backend backend, COLORREF ink = kMarkInk)
        : canvas_(cell.width + 2 * margin, cell.height + 2 * margin), cell_(cell), margin_(margin) {
        canvas_.Fill(kMarkPaper);
        SetTextColor(canvas_.dc.Handle(), ink);
        if (backend == Backend::GdiPlus) graphics_ = std::make_unique<YGraphics>(&canvas_.dc);
        font_ = std::make_unique<YMarkFont>(&canvas_.dc);
        font_->SetSize(cell.width, cell.height);
    }
    ~MarkCanvas() {
        font_.reset();
        graphics_.reset();
    }
    MarkCanvas(const MarkCanvas&) = delete;
    MarkCanvas& operator=(const MarkCanvas&) = delete;

    YMarkFont& font() { return *font_; }
    YDC* dc() { return &canvas_.dc; }
    YGraphics* graphics() { return graphics_.get(); }
    int Width() const { return cell_.width + 2 * margin_; }
    int Height() const { return cell_.height + 2 * margin_; }
    void Draw(int code) { font_->DrawGlyph(code, margin_, margin_); }

    COLORREF At(int x, int y) {
        Flush();
        return canvas_.At(x, y);
    }
    // Every pixel of the canvas, row by row.
    std::vector<COLORREF> Pixels() {
        Flush();
        std::vector<COLORREF> all;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                all.push_back(canvas_.At(x, y));
        return all;
    }
    // The cell only: '#' ink, '.' paper, '+' anything else.
    std::vector<std::string> CellMap() {
        Flush();
        std::vector<std::string> rows;
        for (int y = 0; y < cell_.height; ++y) {
            std::string row;
            for (int x = 0; x < cell_.width; ++x) {
                const COLORREF c = canvas_.At(margin_ + x, margin_ + y);
                row += c == kMarkPaper ? '.' : (c == kMarkInk ? '#' : '+');
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Pixels outside the cell that are not paper.
    int Outside() {
        Flush();
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                const bool inCell = x >= margin_ && x < margin_ + cell_.width && y >= margin_ &&
                                    y < margin_ + cell_.height;
                n += !inCell && canvas_.At(x, y) != kMarkPaper;
            }
        return n;
    }

private:
    void Flush() {
        if (graphics_) GdipFlush(graphics_->Native(), Gdiplus::FlushIntentionFlush);
    }

    gditest::Canvas canvas_;
    CellSize cell_;
    int margin_;
    std::unique_ptr<YGraphics> graphics_;
    std::unique_ptr<YMarkFont> font_;
};

inline std::string CodeName(int code) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        s += kHex[(code >> shift) & 0xF];
    return s;
}

} // namespace marktest
