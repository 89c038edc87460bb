// Device-independent bitmap transfers: colour tables, GetDIBits/SetDIBits, SetDIBitsToDevice
// and StretchDIBits.
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_blit.h"

#include <algorithm>
#include <cstring>

using namespace yplat;

namespace {

// Moves pixels and colour tables between caller-described DIBs and the bitmaps and DCs of this
// layer. GetDIBits and SetDIBits clamp the scan range with ScanRange, wrap the caller's memory
// with ScanView and hand both views to CopyRows. SetDIBitsToDevice and StretchDIBits build a
// source view too, but leave the drawing to BlitToDevice. Bottom-up and top-down images meet in
// the views, where row 0 is the topmost, so scan numbers have to be turned into rows first. The
// colour table calls work only on a selected DIB section of at most 8 bits per pixel, and
// otherwise return 0.
BitmapObject* SelectedSection(DeviceContext& dc) {
    auto* bitmap = dc.State().bitmap.As<BitmapObject>();
    return bitmap && bitmap->IsSection() && bitmap->Bpp() <= 8 ? bitmap : nullptr;
}

// Copies rows between two views of the same size, converting pixels by colour.
void CopyRows(const PixelView& from, int fromRow, const PixelView& to, int toRow, int rows) {
    // Built once for the whole call, as it depends on the two views and not on the row.
    const PixelConverter convert(from, to);
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* in = from.Row(fromRow + r);
        std::uint8_t* out = to.Row(toRow + r);
        if (from.bpp == to.bpp && from.rgb565 == to.rgb565 && convert(1) == 1 &&
            (from.bpp > 8 || convert(0) == 0)) {
            // The byte count is rounded up and excludes row padding: 10 pixels at 1 bpp take (10 +
            // 7) / 8 = 2 bytes.
            std::memcpy(out, in, static_cast<size_t>((from.width * from.bpp + 7) / 8));
            continue;
        }
        for (int x = 0; x < from.width; ++x)
            to.WriteRawAt(out, x, convert(from.ReadRawAt(in, x)));
    }
}

// The row of the image (counted from the top) that a DIB scan line shows.
int ImageRow(const BITMAPINFOHEADER& h, int height, UINT scan) {
    // In a 10-row image, scan 0 is row 9 when biHeight is positive and row 0 when it is negative.
    return h.biHeight > 0 ? height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
}

// Checks a caller's DIB description of `lines` scan lines from `start` against an image height.
bool ScanRange(UINT start, UINT lines, int height, UINT* count) {
    if (start >= static_cast<UINT>(height)) return false;
    *count = std::min<UINT>(lines, static_cast<UINT>(height) - start);
    return true;
}

// A view of the caller's scan lines [start, start + count) as an image of `count` rows; the
// view's row 0 is the topmost of them.
bool ScanView(const BITMAPINFO* info, const void* bits, UINT usage, UINT count, PixelView* view,
              std::vector<RGBQUAD>* colors) {
    // The lower bound makes sure the header fields read below exist; the upper one limits how much
    // is allocated and copied on the caller's word.
    if (info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biSize > 1024)
        return false;
    // Room for the largest case: the header, three colour masks and 256 table entries. The buffer
    // starts zeroed, so entries the caller doesn't supply read as black.
    std::vector<unsigned char> header(info->bmiHeader.biSize + 3 * sizeof(DWORD) +
                                      256 * sizeof(RGBQUAD));
    // Despite the name this counts four-byte entries: 4 bpp with biClrUsed 0 gives 16, and
    // BI_BITFIELDS gives its 3 masks. The copy below caps it at 256 to stay within the buffer.
    const size_t tableBytes = info->bmiHeader.biBitCount <= 8
                                  ? (info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed
                                                               : 1u << info->bmiHeader.biBitCount)
                                  : (info->bmiHeader.biCompression == BI_BITFIELDS ? 3 : 0);
    std::memcpy(header.data(), info,
                info->bmiHeader.biSize + std::min<size_t>(tableBytes, 256) * sizeof(RGBQUAD));
    auto* copy = reinterpret_cast<BITMAPINFO*>(header.data());
    const LONG rows = static_cast<LONG>(count);
    // The caller's header gives the full image height, but bits holds only this block. The copy is
    // given the block's row count, with the sign kept so that the row order stays the same.
    copy->bmiHeader.biHeight = info->bmiHeader.biHeight > 0 ? rows : -rows;
    return PackedDibView(copy, bits, usage, view, colors);
}

} // namespace

// Writes straight into the section's own table: pixel indices stay as they are and take on the new
// colours. Returns the number of entries set.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    BitmapObject* bitmap = dc ? SelectedSection(*dc) : nullptr;
    if (!bitmap || !colors) return 0;
    std::vector<RGBQUAD>& table = bitmap->Colors();
    if (start >= table.size()) return 0;
    // Clamped to the table's end: 256 entries, start 250 and count 10 give 6.
    const UINT n = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy_n(colors, n, table.begin() + start);
    return n;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    BitmapObject* bitmap = dc ? SelectedSection(*dc) : nullptr;
    if (!bitmap || !colors) return 0;
    const std::vector<RGBQUAD>& table = bitmap->Colors();
    if (start >= table.size()) return 0;
    const UINT n = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
    std::copy_n(table.begin() + start, n, colors);
    return n;
}

int GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage) {
    auto bitmap = GetGdiObjectAs<BitmapObject>(handle, GdiKind::Bitmap);
    // The DC only has to exist; nothing else is taken from it here.
    if (!LookupDC(hdc) || !bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A zero bit count asks for the bitmap's format. Only the header is filled in, so bits and the
    // colour table are left alone.
    if (h.biBitCount == 0) {
        // Describe the bitmap.
        h.biWidth = bitmap->Width();
        h.biHeight = bitmap->Height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bitmap->Bpp());
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(DibStride(h.biWidth, h.biBitCount) * bitmap->Height());
        h.biClrUsed = 0;
        return bitmap->Height();
    }
    // There is no scaling, so the size must match exactly; a negative height only asks for
    // top-down rows.
    if (h.biWidth != bitmap->Width() ||
        (h.biHeight != bitmap->Height() && h.biHeight != -bitmap->Height()))
        return 0;
    // The table must be in place before ScanView runs, because that reads the colours back from
    // info and the pixels are converted to match them. The caller needs room for all 2^biBitCount
    // entries, 256 at 8 bpp.
    if (h.biBitCount <= 8) {
        std::vector<RGBQUAD> table =
            bitmap->Bpp() == h.biBitCount ? bitmap->Colors() : DefaultColorTable(h.biBitCount);
        // A shorter table is padded with black entries, so the copy below always has a full table
        // to read.
        table.resize(size_t{1} << h.biBitCount);
        std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
        h.biClrUsed = 0;
    }
    h.biSizeImage = static_cast<DWORD>(DibStride(h.biWidth, h.biBitCount) * bitmap->Height());
    // Without a buffer the call still fills in the image size and any colour table, then reports
    // the full height.
    if (!bits) return bitmap->Height();
    UINT count = 0;
    if (!ScanRange(start, lines, bitmap->Height(), &count)) return 0;
    PixelView out;
    std::vector<RGBQUAD> colors;
    if (!ScanView(info, bits, usage, count, &out, &colors)) return 0;
    // Scan s of the caller's block shows image row ImageRow(s); in the scan view it is row
    // (count - 1 - (s - start)) when bottom-up, (s - start) when top-down.
    const int firstImageRow = std::min(ImageRow(h, bitmap->Height(), start),
                                       ImageRow(h, bitmap->Height(), start + count - 1));
    CopyRows(bitmap->View(), firstImageRow, out, 0, static_cast<int>(count));
    return static_cast<int>(count);
}

// The DC parameter is ignored. Width and absolute height must match the bitmap, and the result is
// the number of scan lines copied, after clamping.
int SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    auto bitmap = GetGdiObjectAs<BitmapObject>(handle, GdiKind::Bitmap);
    if (!bitmap || !info || !bits || info->bmiHeader.biWidth != bitmap->Width()) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    UINT count = 0;
    if (height != bitmap->Height() || !ScanRange(start, lines, height, &count)) return 0;
    PixelView in;
    std::vector<RGBQUAD> colors;
    if (!ScanView(info, bits, usage, count, &in, &colors)) return 0;
    // Bottom-up scans run up the image, so the last scan may be the topmost row. With height 10,
    // start 2 and count 3, the scans show rows 7 to 5 and the copy starts at row 5; top-down it
    // starts at row 2.
    const int firstImageRow =
        std::min(ImageRow(h, height, start), ImageRow(h, height, start + count - 1));
    CopyRows(in, 0, bitmap->View(), firstImageRow, static_cast<int>(count));
    return static_cast<int>(count);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !info || !bits || scanLines == 0) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    BlitSource source;
    std::vector<RGBQUAD> colors;
    if (!ScanView(info, bits, usage, scanLines, &source.view, &colors)) return 0;
    // Source rows counted in DIB scan lines (from the bottom when bottom-up); the scan view
    // holds scan lines [startScan, startScan + scanLines).
    const int w = static_cast<int>(width), hgt = static_cast<int>(height);
    const int first = ySrc - static_cast<int>(startScan);
    const int top = h.biHeight > 0 ? static_cast<int>(scanLines) - first - hgt : first;
    // Only the destination corner goes through the transform; width and height are used as device
    // pixels, so the image is not scaled by the mapping mode.
    const POINT d = dc->ToDevice(POINT{xDest, yDest});
    if (!BlitToDevice(*dc, BlitRect{d.x, d.y, w, hgt}, &source, BlitRect{xSrc, top, w, hgt},
                      SRCCOPY))
        return 0;
    return static_cast<int>(scanLines);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !info) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    BlitSource source;
    std::vector<RGBQUAD> colors;
    if (!PackedDibView(info, bits, usage, &source.view, &colors)) return 0;
    // Bottom-up sources count ySrc from the bottom row.
    const int top = h.biHeight > 0 ? source.view.height - ySrc - srcHeight : ySrc;
    // Both corners are transformed, so the mapping scale applies to the size, and a flipped axis
    // shows up as a negative extent.
    const POINT a = dc->ToDevice(POINT{xDest, yDest});
    const POINT b = dc->ToDevice(POINT{xDest + destWidth, yDest + destHeight});
    if (!BlitToDevice(*dc, BlitRect{a.x, a.y, b.x - a.x, b.y - a.y}, &source,
                      BlitRect{xSrc, top, srcWidth, srcHeight}, rop))
        return 0;
    // A negative source height requests mirroring, so the row count is returned without its sign.
    return srcHeight < 0 ? -srcHeight : srcHeight;
}

// The header decides the size of the new bitmap, while info describes the pixels in bits.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) return nullptr;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // Compatible with the DC; without one, monochrome.
    HBITMAP bitmap = hdc ? CreateCompatibleBitmap(hdc, header->biWidth, height)
                         : CreateBitmap(header->biWidth, height, 1, 1, nullptr);
    // The copy's result is not checked: if info's size differs from the header's, SetDIBits copies
    // nothing and the bitmap is still returned.
    if (bitmap && (init & CBM_INIT) && bits && info)
        SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), bits, info, usage);
    return bitmap;
}
