// Update regions, WM_PAINT generation, paint and client device contexts over
// the top-level surfaces, visible regions, background erasing, frames and scrolling.
#include "platform/gdi/gdi_seam.h"
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"
#include "platform/wm/wm_internal.h"

#include <algorithm>
#include <cstring>

namespace yplat::wm {

namespace {

RECT Offset(RECT r, LONG dx, LONG dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
LONG Width(const RECT& r) {
    return r.right - r.left;
}
LONG Height(const RECT& r) {
    return r.bottom - r.top;
}

// COLORREF keeps red in its low byte, while a surface pixel has blue there and an opaque alpha on
// top. RGB(0, 120, 215) is 0x00D77800 as a COLORREF and becomes 0xFF0078D7.
std::uint32_t PixelOf(COLORREF c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Takes surface coordinates and cuts each rectangle to the surface, so a region may run over the
// edges. It does not mark the pixels dirty: the caller has to call AddDirty, or the fill is not
// presented.
void FillSurface(Surface& s, const Region& rgn, COLORREF colour) {
    const std::uint32_t px = PixelOf(colour);
    for (const RECT& r : rgn.Rects()) {
        const LONG left = std::max<LONG>(r.left, 0), right = std::min<LONG>(r.right, s.Width());
        const LONG top = std::max<LONG>(r.top, 0), bottom = std::min<LONG>(r.bottom, s.Height());
        // A reversed range would send std::fill past the row; a reversed vertical range just runs
        // no loop.
        if (left >= right) continue; // wholly beside the surface
        for (LONG y = top; y < bottom; ++y)
            std::fill(s.Row(y) + left, s.Row(y) + right, px);
    }
}

// The surface a window draws into, which for a child or an overlay belongs to another window. Null
// when the host is gone or has no surface yet, so callers check it.
std::shared_ptr<Surface> SurfaceOf(HWND hwnd) {
    HWND root = SurfaceHost(hwnd);
    auto r = Get(root);
    if (!r) return nullptr;
    // The desktop's surface is made at its first use, at screen size, so that GetDC(nullptr) has
    // something to draw on.
    if (root == S().desktop && !r->surface) {
        const SIZE screen = B().ScreenSize();
        r->surface = Surface::Create(screen.cx, screen.cy);
    }
    return r->surface;
}

// Dirt is kept on the window that owns the surface, because PresentDirty passes over windows
// without one.
void AddDirty(HWND hwnd, const Region& surfaceRgn) {
    if (auto r = Get(SurfaceHost(hwnd))) r->dirty.Combine(surfaceRgn, Region::Op::Union);
}

Region ToSurface(const Window& w, Region clientRgn) {
    const POINT o = SurfaceOrigin(w);
    clientRgn.Offset(o.x, o.y);
    return clientRgn;
}

Region ToClient(const Window& w, Region surfaceRgn) {
    const POINT o = SurfaceOrigin(w);
    surfaceRgn.Offset(-o.x, -o.y);
    return surfaceRgn;
}

// Makes a DC over the host's surface and records it in S().dcs, where DropDc, RefreshDcClips and
// WindowFromDC look it up. Null when the window or its surface is missing. A window DC has its
// origin at the window's corner, a client DC at the client area's.
HDC MakeDc(HWND hwnd, bool windowDc, bool paint, const Region& paintRegion) {
    auto w = Get(hwnd);
    auto surface = SurfaceOf(hwnd);
    if (!w || !surface) return nullptr;
    DcInfo info;
    info.hwnd = hwnd;
    info.windowDc = windowDc;
    info.paint = paint;
    // Kept in client coordinates, so RefreshDcClips can apply it again after the window has moved
    // within the surface.
    info.paintRegion = paintRegion;
    info.surface = surface;
    info.origin = windowDc ? WindowSurfaceOrigin(*w) : SurfaceOrigin(*w);
    info.clip = VisibleRegion(*w, !windowDc);
    if (paint) info.clip.Combine(ToSurface(*w, paintRegion), Region::Op::Intersect);
    HDC dc = CreateSurfaceDC(surface, info.origin, info.clip, hwnd);
    if (dc) S().dcs[dc] = std::move(info);
    return dc;
}

bool DropDc(HDC dc) {
    auto& dcs = S().dcs;
    auto it = dcs.find(dc);
    if (it == dcs.end()) return false;
    // The whole clip counts as dirty, however little was drawn. This has to come before the erase,
    // which destroys the entry it reads.
    AddDirty(it->second.hwnd, it->second.clip);
    dcs.erase(it);
    DeleteSurfaceDC(dc);
    return true;
}

// A region handle goes before a rectangle, and with neither the whole client area is meant. A
// handle that cannot be read also gives the client area, even if a rectangle was passed.
Region RegionArg(const Window& w, const RECT* rect, HRGN rgn) {
    Region r(ClientArea(w));
    if (rgn) {
        Region from;
        if (RegionFromHRGN(rgn, &from)) r = from;
    } else if (rect) {
        r = Region(*rect);
    }
    return r;
}

// Fills dst with the pixels that lie (dx, dy) before it. Source and destination usually overlap,
// so the source is first copied out in full; writing in place would read pixels already
// overwritten.
void CopyPixels(Surface& s, const Region& dst, LONG dx, LONG dy) {
    const RECT b = dst.Bounds();
    if (IsRectEmptyArea(b)) return;
    const LONG w = Width(b), h = Height(b);
    std::vector<std::uint32_t> copy(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) {
            // With dy = -10, row 0 of the destination takes row 10 of the surface. A source point
            // off the surface leaves the zero the buffer was made with.
            const LONG sx = b.left + x - dx, sy = b.top + y - dy;
            if (sx >= 0 && sy >= 0 && sx < s.Width() && sy < s.Height())
                copy[static_cast<size_t>(y * w + x)] = s.Row(sy)[sx];
        }
    for (const RECT& r : dst.Rects())
        for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, s.Height()); ++y)
            for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, s.Width()); ++x)
                s.Row(y)[x] = copy[static_cast<size_t>((y - b.top) * w + (x - b.left))];
}

int RegionKind(const Region& r) {
    return r.IsEmpty() ? NULLREGION : r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Sends WM_PAINT directly instead of waiting for the queue. The list is fixed beforehand with
// parents ahead of their children, and each handle is looked up again because a paint handler may
// destroy windows further down the list.
void PaintNow(HWND hwnd, bool children) {
    std::vector<HWND> list = children ? Subtree(hwnd) : std::vector<HWND>{hwnd};
    for (HWND h : list) {
        auto w = Get(h);
        if (w && ChainVisible(*w) && NeedsPaint(*w)) SendInternal(h, WM_PAINT, 0, 0);
    }
}

// Does the frame and background part of painting ahead of time. The update region stays, so
// WM_PAINT is still due afterwards.
void EraseNow(HWND hwnd, bool children) {
    std::vector<HWND> list = children ? Subtree(hwnd) : std::vector<HWND>{hwnd};
    for (HWND h : list) {
        auto w = Get(h);
        if (!w || !ChainVisible(*w)) continue;
        if (w->ncPaint) {
            w->ncPaint = false;
            SendInternal(h, WM_NCPAINT, 1, 0);
        }
        // The WM_NCPAINT handler may have destroyed the window or validated it, so both are looked
        // at afresh.
        if ((w = Get(h)) && w->erase && !w->update.IsEmpty()) {
            // Cleared before the message, so the later BeginPaint does not erase a second time
            // unless a new invalidation asks for it.
            w->erase = false;
            HDC dc = MakeDc(h, false, true, w->update);
            SendInternal(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            DropDc(dc);
        }
    }
}

} // namespace

// A fixed palette, not the desktop's own colours. An index without a case gets the button face
// grey.
int SysColorOf(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_MENUTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_INFOTEXT:
    case COLOR_WINDOWFRAME:
        return RGB(0, 0, 0);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_ACTIVECAPTION:
        return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION:
        return RGB(191, 205, 219);
    case COLOR_INACTIVECAPTIONTEXT:
        return RGB(67, 78, 84);
    case COLOR_ACTIVEBORDER:
        return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER:
        return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE:
        return RGB(171, 171, 171);
    case COLOR_BACKGROUND:
        return RGB(0, 0, 0);
    case COLOR_INFOBK:
        return RGB(255, 255, 225);
    case COLOR_MENU:
    case COLOR_SCROLLBAR:
        return RGB(240, 240, 240);
    case COLOR_BTNFACE:
    default:
        return RGB(240, 240, 240);
    }
}

// Starts from the window's rectangle and cuts it down while climbing the parents: by each parent's
// client area and by the siblings above. Then the children are taken out if WS_CLIPCHILDREN asks
// for it, and the rest is cut to the host. Empty when the window or a parent is hidden.
Region VisibleRegion(const Window& w, bool clientOnly) {
    if (!ChainVisible(w)) return {};
    auto root = Get(SurfaceHost(w.hwnd));
    if (!root) return {};
    // The host's rectangle is in screen coordinates, so taking off its corner gives surface
    // coordinates: with a host at (100, 50), screen point (130, 90) is (30, 40) on the surface.
    const LONG ox = -root->rect.left, oy = -root->rect.top;
    Region r(Offset(clientOnly ? ScreenClientRect(w) : ScreenWindowRect(w), ox, oy));
    const Window* cur = &w;
    std::shared_ptr<Window> hold;
    while (IsChildStyle(*cur)) {
        auto parent = Get(cur->parent);
        if (!parent) return {};
        r.IntersectWith(Offset(ScreenClientRect(*parent), ox, oy));
        // The style is tested at each level, so a window is also cut by whatever covers its
        // parent, if that parent has the style.
        if (cur->style & WS_CLIPSIBLINGS) {
            for (HWND s : parent->children) {
                // Children are listed topmost first, so those before this one cover it and those
                // after it lie beneath.
                if (s == cur->hwnd) break;
                auto sib = Get(s);
                if (sib && (sib->style & WS_VISIBLE))
                    r.Remove(Offset(ScreenWindowRect(*sib), ox, oy));
            }
        }
        // Keeps the parent alive while cur points into it; the lookup's own pointer ends with this
        // pass of the loop.
        hold = parent;
        cur = hold.get();
    }
    // Children show only inside the client area: the frame stays the window's
    // own, also while a resize has not yet laid the children out again.
    if (w.style & WS_CLIPCHILDREN) {
        Region children;
        for (HWND c : w.children) {
            auto child = Get(c);
            if (child && (child->style & WS_VISIBLE))
                children.Add(Offset(ScreenWindowRect(*child), ox, oy));
        }
        children.IntersectWith(Offset(ScreenClientRect(w), ox, oy));
        r.Combine(children, Region::Op::Subtract);
    }
    // An overlay draws into its owner's surface and may reach beyond it.
    r.IntersectWith(RECT{0, 0, Width(root->rect), Height(root->rect)});
    return r;
}

// Applies RDW flags to one window and passes them down to its visible children. It only updates
// the flags and regions and sends no message; painting comes later through FindPaintWindow or
// PaintNow. A window that is hidden, itself or through a parent, gathers nothing.
void InvalidateClient(HWND hwnd, const Region& clientRgn, UINT flags) {
    auto w = Get(hwnd);
    if (!w || !ChainVisible(*w)) return;
    Region rgn = clientRgn.Combined(Region(ClientArea(*w)), Region::Op::Intersect);
    if (flags & RDW_INVALIDATE) {
        w->update.Combine(rgn, Region::Op::Union);
        // An invalidation that misses the client area leaves the background alone, though
        // RDW_FRAME still marks the frame.
        if ((flags & RDW_ERASE) && !rgn.IsEmpty()) w->erase = true;
        if (flags & RDW_FRAME) w->ncPaint = true;
    }
    if (flags & RDW_VALIDATE) {
        w->update.Combine(rgn, Region::Op::Subtract);
        // With nothing left to paint there is nothing to erase either.
        if (w->update.IsEmpty() || (flags & RDW_NOERASE)) w->erase = false;
        if (flags & RDW_NOFRAME) w->ncPaint = false;
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    // When neither child flag is given, the parent's style decides: without WS_CLIPCHILDREN the
    // parent paints over its children, so they need painting too. RDW_ALLCHILDREN wins over
    // RDW_NOCHILDREN.
    const bool children =
        (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (!children) return;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        auto cw = Get(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        Region part = rgn.Combined(Region(cw->rect), Region::Op::Intersect);
        if (part.IsEmpty()) continue;
        // From the parent's client coordinates to the child's own. With the child's client corner
        // at (12, 30), parent point (20, 40) becomes (8, 10). Parts on the child's frame fall
        // outside its client area and are cut by the call below.
        part.Offset(-cw->client.left, -cw->client.top);
        // An internal paint request is for the named window alone.
        InvalidateClient(c, part, flags & ~RDW_INTERNALPAINT);
    }
}

void InvalidateTree(HWND hwnd, bool frame) {
    auto w = Get(hwnd);
    if (!w) return;
    InvalidateClient(hwnd, Region(ClientArea(*w)),
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | (frame ? RDW_FRAME : 0));
    // Frames are marked over the whole tree here, because InvalidateClient passes over a child
    // whose rectangle misses the region.
    for (HWND h : Subtree(hwnd))
        if (auto c = Get(h); c && ChainVisible(*c) && frame) c->ncPaint = true;
}

// The rectangle is in the parent's client coordinates. Does nothing for a window without a parent.
void ExposeParentArea(const Window& w, const RECT& rectInParent) {
    auto p = Get(w.parent);
    if (!p) return;
    InvalidateClient(w.parent, Region(rectInParent), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The invalidation above reaches the siblings' client areas but not their frames, so those
    // that touch the area are marked here. The window itself is left out.
    for (HWND c : p->children) {
        auto cw = Get(c);
        if (cw && c != w.hwnd && (cw->style & WS_VISIBLE) &&
            Region(cw->rect).Intersects(rectInParent))
            cw->ncPaint = true;
    }
}

// DCs can stay open while windows move, resize or change order. Their origin and clip are worked
// out again as in MakeDc, so drawing does not land at the old place or over another window.
// Entries whose window is gone are left as they are.
void RefreshDcClips() {
    for (auto& [dc, info] : S().dcs) {
        auto w = Get(info.hwnd);
        if (!w) continue;
        info.origin = info.windowDc ? WindowSurfaceOrigin(*w) : SurfaceOrigin(*w);
        info.clip = VisibleRegion(*w, !info.windowDc);
        if (info.paint) info.clip.Combine(ToSurface(*w, info.paintRegion), Region::Op::Intersect);
        SetSurfaceDCClip(dc, info.origin, info.clip);
    }
}

// A frame due on its own also counts: it goes out as WM_PAINT, and BeginPaint then sends the
// WM_NCPAINT.
bool NeedsPaint(const Window& w) {
    return !w.update.IsEmpty() || w.internalPaint || w.ncPaint;
}

// The first window due, topmost tree first and parents before children; a filter admits itself and
// its descendants. Nothing is cleared here, so the same window is found again until BeginPaint or
// a validation clears its state.
HWND FindPaintWindow(HWND filter) {
    const std::vector<HWND> tops = S().topLevels;
    for (HWND t : tops)
        for (HWND h : Subtree(t)) {
            auto w = Get(h);
            if (!w || !ChainVisible(*w) || !NeedsPaint(*w)) continue;
            if (!filter || filter == h || IsChild(filter, h)) return h;
        }
    return nullptr;
}

void ResizeSurface(Window& w) {
    // These draw into another window's surface and own none.
    if (IsChildStyle(w) || IsOverlay(w)) return;
    const int width = std::max<LONG>(Width(w.rect), 0), height = std::max<LONG>(Height(w.rect), 0);
    if (w.surface && w.surface->Width() == width && w.surface->Height() == height) return;
    auto fresh = Surface::Create(std::min(width, 32767), std::min(height, 32767));
    // Without a new surface the old one stays in use.
    if (!fresh) return;
    if (w.surface) {
        // The part common to both sizes is carried over from the top left, 4 bytes a pixel, so the
        // window keeps its picture until it is repainted.
        const int cw = std::min(fresh->Width(), w.surface->Width()),
                  ch = std::min(fresh->Height(), w.surface->Height());
        for (int y = 0; y < ch; ++y)
            std::memcpy(fresh->Row(y), w.surface->Row(y), static_cast<size_t>(cw) * 4);
    }
    w.surface = fresh;
    // A new surface has not been presented at all, so the whole of it replaces the earlier dirty
    // region.
    w.dirty = Region(RECT{0, 0, width, height});
}

// Hands the dirty rectangles to the back end, then clears them. A hidden window's dirt is dropped
// without being presented.
void PresentDirty() {
    for (HWND t : S().topLevels) {
        auto w = Get(t);
        if (!w || !w->native || !w->surface || w->dirty.IsEmpty()) continue;
        if (w->style & WS_VISIBLE)
            for (const RECT& r : w->dirty.Rects())
                B().Present(w->native, *w->surface, r);
        w->dirty.Clear();
    }
}

void DefEraseBackground(HWND hwnd, HDC dc) {
    auto w = Get(hwnd);
    if (!w || !w->cls || !w->cls->brush || (w->exStyle & WS_EX_TRANSPARENT)) return;
    const auto value = reinterpret_cast<ULONG_PTR>(w->cls->brush);
    auto it = S().dcs.find(dc);
    // A class brush is either a real handle or a system colour index plus one, the one keeping
    // index 0 apart from "no brush". COLOR_WINDOW + 1 is 6 and gives SysColorOf(5), white. Such a
    // value is no GDI object, so it is filled straight into the surface, which needs the DC's
    // entry.
    if (value <= COLOR_INFOBK + 1 && it != S().dcs.end()) {
        // The DC's clip holds the fill to the area being painted; the client's visible region
        // keeps it off the frame when the DC is a window DC.
        Region area = it->second.clip.Combined(VisibleRegion(*w, true), Region::Op::Intersect);
        FillSurface(*it->second.surface, area,
                    static_cast<COLORREF>(SysColorOf(static_cast<int>(value) - 1)));
        AddDirty(hwnd, area);
    } else if (value > COLOR_INFOBK + 1) {
        const RECT r = ClientArea(*w);
        ::FillRect(dc, &r, w->cls->brush);
    }
}

namespace {

// The window text on the caption bar (window coordinates), from a small gap on
// the left and cut at the bar's end.
void DrawCaptionText(HWND hwnd, const std::u16string& text, const RECT& bar, bool active) {
    // The 8 pixels are the gaps of 4 on both sides; a narrower bar has no room for text.
    if (text.empty() || bar.right - bar.left <= 8 || bar.bottom <= bar.top) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    LOGFONTW face{};
    // A negative height asks for the height of the characters, not of the line. A bar of 22 pixels
    // gives 22 * 11 / 20 = 12; one of 10 would give 5 and gets 8.
    face.lfHeight = -std::max<LONG>(8, (bar.bottom - bar.top) * 11 / 20);
    face.lfWeight = FW_BOLD;
    face.lfCharSet = DEFAULT_CHARSET;
    HFONT font = CreateFontIndirectW(&face);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(
                         SysColorOf(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)));
    IntersectClipRect(dc, bar.left + 4, bar.top, bar.right - 4, bar.bottom);
    const int count = static_cast<int>(text.size());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), count, &size);
    // Centred vertically: text 16 high in a bar of 22 starts 3 pixels down.
    TextOutW(dc, bar.left + 4, bar.top + (bar.bottom - bar.top - size.cy) / 2, text.data(), count);
    // The font has to leave the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(hwnd, dc);
}

} // namespace

// Paints from back to front: border colour over the whole frame, the caption bar with its text and
// buttons, and last the thin outline. Each fill is cut to the visible frame, so neither the client
// area nor covering windows are touched.
void DefNcPaint(HWND hwnd) {
    auto w = Get(hwnd);
    auto surface = SurfaceOf(hwnd);
    if (!w || !surface) return;
    Region frame = VisibleRegion(*w, false);
    const POINT wo = WindowSurfaceOrigin(*w);
    const POINT co = SurfaceOrigin(*w);
    frame.Remove(RECT{co.x, co.y, co.x + Width(w->client), co.y + Height(w->client)});
    if (frame.IsEmpty()) return;
    // A child window's frame follows the activation of its root.
    const bool active = RootOf(hwnd) == S().active;
    FillSurface(
        *surface, frame,
        static_cast<COLORREF>(SysColorOf(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)));
    const RECT in = NcInsets(w->style, w->exStyle);
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so both have to be set; a plain
    // border has no caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        // The side thickness also serves for the top edge above the bar. With insets of 8 left and
        // 31 top, the bar runs from 8 to 31.
        const LONG t = in.left;
        Region bar(RECT{wo.x + t, wo.y + t, wo.x + Width(w->rect) - t, wo.y + in.top});
        bar.Combine(frame, Region::Op::Intersect);
        FillSurface(*surface, bar,
                    static_cast<COLORREF>(
                        SysColorOf(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)));
        const CaptionButtons buttons = CaptionButtonsOf(*w);
        // Buttons are listed from right to left, so the last is the leftmost and the text ends at
        // its edge.
        const LONG textEnd =
            buttons.count ? buttons.buttons[buttons.count - 1].rect.left : Width(w->rect) - t;
        DrawCaptionText(hwnd, w->text, RECT{t, t, textEnd, in.top}, active);
        DrawCaptionButtons(hwnd, HTNOWHERE);
    }
    if (w->style & (WS_BORDER | WS_THICKFRAME | WS_DLGFRAME)) {
        const RECT outer{wo.x, wo.y, wo.x + Width(w->rect), wo.y + Height(w->rect)};
        // The rectangle less itself shrunk by one pixel leaves a one-pixel outline.
        Region line(outer);
        line.Remove(RECT{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1});
        line.Combine(frame, Region::Op::Intersect);
        FillSurface(*surface, line, static_cast<COLORREF>(SysColorOf(COLOR_WINDOWFRAME)));
    }
    AddDirty(hwnd, frame);
}

// Marks the pixels at once, so they can be presented while the DC is still open; DropDc marks its
// clip only at release. A DC not in the table is ignored.
void NoteDcDrawn(HDC dc, const Region& surfaceRgn) {
    auto it = S().dcs.find(dc);
    if (it != S().dcs.end()) AddDirty(it->second.hwnd, surfaceRgn);
}

// Unlike DropDc, this marks nothing dirty. The handles are collected first, since erasing from the
// map inside the loop would break its iterator.
void ForgetWindowDcs(HWND hwnd) {
    std::vector<HDC> drop;
    for (auto& [dc, info] : S().dcs)
        if (info.hwnd == hwnd) drop.push_back(dc);
    for (HDC dc : drop) {
        S().dcs.erase(dc);
        DeleteSurfaceDC(dc);
    }
}

} // namespace yplat::wm

using namespace yplat;
using namespace yplat::wm;

// Without a window, every top-level window is invalidated in full and the rectangle is ignored.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND t : S().topLevels)
            InvalidateRect(t, nullptr, erase);
        return TRUE;
    }
    auto w = Get(hwnd);
    if (!w) return FALSE;
    InvalidateClient(hwnd, rect ? Region(*rect) : Region(ClientArea(*w)),
                     RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    auto w = Get(hwnd);
    if (!w) return FALSE;
    InvalidateClient(hwnd, RegionArg(*w, nullptr, region),
                     RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
    return TRUE;
}

// Children keep their own update regions.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    auto w = Get(hwnd);
    if (!w) return FALSE;
    InvalidateClient(hwnd, rect ? Region(*rect) : Region(ClientArea(*w)),
                     RDW_VALIDATE | RDW_NOCHILDREN);
    // Validating the whole window also cancels a requested internal paint; a frame that is due
    // stays due.
    if (!rect && (w = Get(hwnd))) w->internalPaint = false;
    return TRUE;
}

// Leaves a requested internal paint standing, even when the region is null and the whole client
// area is validated.
BOOL ValidateRgn(HWND hwnd, HRGN region) {
    auto w = Get(hwnd);
    if (!w) return FALSE;
    InvalidateClient(hwnd, RegionArg(*w, nullptr, region), RDW_VALIDATE | RDW_NOCHILDREN);
    return TRUE;
}

// Windows in the tree with nothing due get no message.
BOOL UpdateWindow(HWND hwnd) {
    if (!Get(hwnd)) return FALSE;
    PaintNow(hwnd, true);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!hwnd) {
        // A copy, because RDW_UPDATENOW and RDW_ERASENOW run window procedures, which may change
        // the list.
        const std::vector<HWND> tops = S().topLevels;
        for (HWND t : tops)
            RedrawWindow(t, nullptr, nullptr, flags);
        return TRUE;
    }
    auto w = Get(hwnd);
    if (!w) return FALSE;
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT)) {
        InvalidateClient(hwnd, RegionArg(*w, rect, region), flags);
        // InvalidateClient returns early for a hidden window; this clears the frame flag there
        // too.
        if ((flags & RDW_VALIDATE) && (flags & RDW_NOFRAME) && (w = Get(hwnd))) w->ncPaint = false;
    }
    // Here the children are included unless RDW_NOCHILDREN stands alone, whatever the parent's
    // WS_CLIPCHILDREN says.
    const bool children = (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN);
    if (flags & RDW_UPDATENOW)
        PaintNow(hwnd, children);
    else if (flags & RDW_ERASENOW)
        EraseNow(hwnd, children);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    auto w = Get(hwnd);
    if (!w) return FALSE;
    // Taken before EraseNow runs the program's handlers, so the answer describes the region as it
    // was at the call.
    const RECT b = w->update.Bounds();
    if (rect) *rect = b;
    if (erase && w->erase) EraseNow(hwnd, false);
    return IsRectEmptyArea(b) ? FALSE : TRUE;
}

// Takes over the pending update: frame first, then the region moves into the DC's clip, then the
// background is erased through that DC. EndPaint has to follow to drop the DC and mark its pixels
// dirty.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    auto w = Get(hwnd);
    if (!w || !ps) return nullptr;
    if (w->ncPaint) {
        w->ncPaint = false;
        SendInternal(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = Get(hwnd))) return nullptr;
    }
    // The client area may have shrunk since the region was gathered.
    const Region region = w->update.Combined(Region(ClientArea(*w)), Region::Op::Intersect);
    const bool erase = w->erase;
    // Cleared before the erase message and the program's drawing, so anything they invalidate
    // stays for the next WM_PAINT.
    w->update.Clear();
    w->erase = false;
    w->internalPaint = false;
    *ps = PAINTSTRUCT{};
    ps->rcPaint = region.Bounds();
    ps->hdc = MakeDc(hwnd, false, true, region);
    // TRUE tells the program that it has to erase the background itself. It stays so when an erase
    // is due but there is no DC, or when WM_ERASEBKGND returns 0.
    ps->fErase = TRUE;
    if (erase && ps->hdc)
        ps->fErase =
            SendInternal(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
    else if (!erase)
        ps->fErase = FALSE;
    return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) DropDc(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    // No window means the screen, which is drawn through the desktop window's surface.
    if (!hwnd) hwnd = S().desktop;
    auto w = Get(hwnd);
    if (!w) return nullptr;
    return MakeDc(hwnd, false, false, {});
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) hwnd = S().desktop;
    if (!Get(hwnd)) return nullptr;
    return MakeDc(hwnd, true, false, {});
}

// The window argument is not needed, since the DC's entry names its window. Returns 0 for a DC
// that was not in the table.
int ReleaseDC(HWND, HDC dc) {
    return DropDc(dc) ? 1 : 0;
}

HWND WindowFromDC(HDC dc) {
    auto it = S().dcs.find(dc);
    return it == S().dcs.end() ? nullptr : it->second.hwnd;
}

// Moves the visible pixels, the pending update and, if asked, the children, and works out what the
// move laid bare. In a fully visible client area of 100 by 100 with dy = -10, rows 0 to 90 are
// filled by the copy and rows 90 to 100 are exposed.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags) {
    auto w = Get(hwnd);
    if (!w) return ERROR;
    const RECT client = ClientArea(*w);
    Region area(client);
    if (scroll) area.IntersectWith(*scroll);
    Region clipArea(client);
    if (clip) clipArea.IntersectWith(*clip);
    // Starts as everything the scroll may touch; the part that receives good pixels is taken out
    // below. Without a surface nothing is copied and all of it stays exposed.
    Region exposed = area.Combined(clipArea, Region::Op::Intersect);
    auto surface = SurfaceOf(hwnd);
    const Region visible = ToClient(*w, VisibleRegion(*w, true));
    if (surface && (dx || dy)) {
        // Source pixels under another window hold that window's picture, so the places they would
        // move to are left out of the copy and count as exposed.
        Region dst = area.Combined(visible, Region::Op::Intersect);
        dst.Offset(dx, dy);
        dst.Combine(clipArea, Region::Op::Intersect);
        dst.Combine(visible, Region::Op::Intersect);
        exposed.Combine(dst, Region::Op::Subtract);
        CopyPixels(*surface, ToSurface(*w, dst), dx, dy);
        AddDirty(hwnd, ToSurface(*w, dst));
        // Areas still waiting for a paint move with their pixels: rows 50 to 60 due before a
        // scroll by -10 are due at 40 to 50 after it. Otherwise the stale pixels would sit
        // unmarked at their new place.
        Region moved = w->update.Combined(area, Region::Op::Intersect);
        w->update.Combine(area, Region::Op::Subtract);
        moved.Offset(dx, dy);
        moved.Combine(clipArea, Region::Op::Intersect);
        w->update.Combine(moved, Region::Op::Union);
    } else if (!dx && !dy) {
        exposed.Clear();
    }
    if (flags & SW_SCROLLCHILDREN) {
        const std::vector<HWND> kids = w->children;
        for (HWND c : kids) {
            auto cw = Get(c);
            // With a scroll rectangle, only children that touch it move.
            if (!cw || (scroll && !Region(cw->rect).Intersects(*scroll))) continue;
            // No redraw, since the children's visible pixels have been copied along with the rest.
            SetWindowPos(c, nullptr, cw->rect.left + dx, cw->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    // Comes after the children have moved, so the exposed area is passed to them at their new
    // places.
    if (flags & SW_INVALIDATE)
        InvalidateClient(hwnd, exposed,
                         RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                             ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : 0));
    // Reported whether or not the area was invalidated.
    if (updateRect) *updateRect = exposed.Bounds();
    if (update) SetHRGNFromRegion(update, exposed);
    return RegionKind(exposed);
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    // Children move along only when the whole client area scrolls. A scroll that exposes nothing
    // returns NULLREGION, which differs from ERROR, and so counts as success.
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}
