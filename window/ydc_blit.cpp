// Blits, scrolling and the masked and embossed bitmap forms.
#include "window/ybitmap.h"
#include "window/ydc.h"

namespace {

// The top byte of a raster operation is its truth table over pattern, source and target bits. 0xB8
// gives the pattern where the source bit is 0 and keeps the target where it is 1; 0xE2 does the
// reverse.
constexpr DWORD kRopPatternWhereZero = 0xB8074A;
constexpr DWORD kRopPatternWhereOne = 0xE20746;

int Extent(int from, int to) {
    // Both ends count: 10 to 10 is 1 pixel, 10 to 14 is 5.
    return (to >= from ? to - from : from - to) + 1;
}

bool Usable(const YDC* dc) {
    return dc && dc->Handle();
}

} // namespace

bool YDC::BitBlt(YDC* target, int x, int y, YMemDC* source, const YRect& src, DWORD rop) {
    if (!Usable(target) || !Usable(source)) return false;
    return ::BitBlt(target->Handle(), x, y, Extent(src.left, src.right),
                    Extent(src.top, src.bottom), source->Handle(), src.left, src.top, rop) != FALSE;
}

bool YDC::StretchBlt(YDC* target, const YRect& dst, YMemDC* source, const YRect& src, DWORD rop) {
    if (!Usable(target) || !Usable(source)) return false;
    return ::StretchBlt(target->Handle(), dst.left, dst.top, Extent(dst.left, dst.right),
                        Extent(dst.top, dst.bottom), source->Handle(), src.left, src.top,
                        Extent(src.left, src.right), Extent(src.top, src.bottom), rop) != FALSE;
}

bool YDC::InvertRect(const YRect& rect) {
    if (!hdc_) return false;
    const RECT r{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    return ::InvertRect(hdc_, &r) != FALSE;
}

YRect YDC::Scroll(int dx, int dy, const YRect& rect) {
    if (!hdc_) return {};
    const RECT r{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    RECT update{};
    ScrollDC(hdc_, dx, dy, &r, &r, nullptr, &update);
    // ScrollDC reports exclusive right and bottom edges, hence the minus 1. An update left at
    // zeros becomes 0, 0, -1, -1.
    return {update.left, update.top, update.right - 1, update.bottom - 1};
}

bool YDC::DrawBitmap(YBitmap* bitmap, YDC* target, int x, int y, const YRect& src) {
    if (!bitmap || !bitmap->Handle() || !Usable(target)) return false;
    YMemDC mem(target);
    mem.Select(bitmap);
    SetMapMode(mem.Handle(), GetMapMode(target->Handle()));
    YDC::BitBlt(target, x, y, &mem, src, SRCCOPY);
    return true;
}

bool YDC::DrawBitmapMasked(YBitmap* bitmap, YDC* target, int x, int y, const YRect& image,
                           const YRect& mask) {
    if (!bitmap || !bitmap->Handle() || !Usable(target)) return false;
    YMemDC mem(target);
    mem.Select(bitmap);
    // SRCERASE gives source AND NOT target, then SRCINVERT XORs the image in. Black mask: 0, then
    // 0 XOR image is the image. White mask and white image: NOT target, then inverted back to the
    // target.
    const bool erased = YDC::BitBlt(target, x, y, &mem, mask, SRCERASE);
    return YDC::BitBlt(target, x, y, &mem, image, SRCINVERT) && erased;
}

void YDC::EmbossDisabled(YDC* target, COLORREF shadow, COLORREF background, COLORREF highlight,
                         const YRect& rect) {
    if (!Usable(target)) return;
    const HDC dc = target->Handle();
    const int width = Extent(rect.left, rect.right);
    const int height = Extent(rect.top, rect.bottom);
    const YRect whole{0, 0, width - 1, height - 1};
    YMemDC isBackground(target);
    YMemDC isBlack(target);
    YBitmap backgroundMask;
    YBitmap blackMask;
    if (!backgroundMask.CreateMono(width, height) || !blackMask.CreateMono(width, height)) return;
    isBackground.Select(backgroundMask);
    isBlack.Select(blackMask);
    PatBlt(isBackground.Handle(), 0, 0, width, height, WHITENESS);
    PatBlt(isBlack.Handle(), 0, 0, width, height, WHITENESS);
    // Copying colour to monochrome sets a bit where the pixel equals the source's background
    // colour, so this mask marks the background and the next, made with 0, marks black. Both must
    // be taken before the picture is painted over.
    SetBkColor(dc, background);
    ::BitBlt(isBackground.Handle(), 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    SetBkColor(dc, 0);
    ::BitBlt(isBlack.Handle(), 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);

    // On the way back to colour, 0 bits take the text colour and 1 bits the background colour.
    // Black and white give the raster operations pure zeros and ones.
    SetTextColor(dc, 0);
    SetBkColor(dc, 0xFFFFFF);
    YBrush fill(background);
    target->Select(fill);
    YDC::BitBlt(target, rect.left, rect.top, &isBackground, whole, kRopPatternWhereZero);
    YBrush light(highlight);
    // The highlight lies one pixel right and down, and is one pixel smaller to stay inside the
    // rectangle. The shadow comes last, so it wins where they overlap.
    target->Select(light);
    ::BitBlt(dc, rect.left + 1, rect.top + 1, width - 1, height - 1, isBlack.Handle(), 0, 0,
             kRopPatternWhereOne);
    YBrush dark(shadow);
    target->Select(dark);
    YDC::BitBlt(target, rect.left, rect.top, &isBlack, whole, kRopPatternWhereOne);
}
