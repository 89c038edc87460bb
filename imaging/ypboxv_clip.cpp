// The line clipboard: one block of the view's private format holding the name,
// a 0 byte, the tag 'V', a 32-bit byte count m and the set stream of the
// selected lines, written relative to their bounding box's top-left corner.
#include "imaging/ypboxv.h"

#include "imaging/yshape_tempstream.h"
#include "window/yclipboard.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr std::uint8_t kLineTag = 'V';
constexpr std::size_t kHeadBytes = 6; // the 0 byte, the tag and m

void PutLE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int32_t GetLE32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

// Shapes whose ids the set already holds take fresh ones; links among the
// pasted shapes follow their targets.
void GiveFreshIds(YShapeSet& pasted, YShapeSet& set) {
    std::set<std::int32_t> used;
    for (YListNode* node = set.shapes.GetHead(); node; node = node->next)
        used.insert(static_cast<const YShape*>(node->item)->id);
    set.RaiseNextId();
    pasted.RaiseNextId();
    std::int32_t next = std::max(set.nextId, pasted.nextId);
    std::map<std::int32_t, std::int32_t> renamed;
    for (YListNode* node = pasted.shapes.GetHead(); node; node = node->next) {
        auto* shape = static_cast<YShape*>(node->item);
        if (used.count(shape->id) != 0) {
            renamed.emplace(shape->id, next);
            shape->id = next;
            if (next < INT32_MAX) ++next;
        }
        used.insert(shape->id);
    }
    if (renamed.empty()) return;
    const auto follow = [&renamed](YShape_Link& link) {
        const auto it = renamed.find(link.shapeId);
        if (link.shapeId != 0 && it != renamed.end()) link.shapeId = it->second;
    };
    for (YListNode* node = pasted.shapes.GetHead(); node; node = node->next) {
        auto* shape = static_cast<YShape*>(node->item);
        follow(shape->startLink);
        follow(shape->endLink);
    }
}

} // namespace

void YPBoxV::CopyLines(bool notify) {
    EndKeyMove();
    if (!LineMode()) {
        Copy(notify);
        return;
    }
    YClipboard clipboard;
    if (!clipboardFormat || !clipboard.Open(this)) return;
    const YDRect bounds = YShapeSet_SelectionBounds(shapes);
    YTempStream stream;
    stream.Open("cm");
    shapes.Write(stream, bounds.x1, bounds.y1, true);
    const auto m = static_cast<std::size_t>(stream.GetSize());
    if (m == 0) return;
    const char* name = clipboardName.CStr();
    const std::size_t n = std::strlen(name);
    EmptyClipboard();
    auto* block =
        static_cast<std::uint8_t*>(clipboard.AllocData(n + m + kHeadBytes, clipboardFormat));
    if (!block) return;
    std::memcpy(block, name, n);
    block[n] = 0;
    block[n + 1] = kLineTag;
    PutLE32(block + n + 2, static_cast<std::uint32_t>(m));
    stream.Open("rm");
    stream.Read(block + n + kHeadBytes, static_cast<int>(m));
    const bool placed = clipboard.SetData();
    clipboard.Close();
    if (placed && notify) Notify(kCodeCopied);
}

void YPBoxV::CutLines(bool notify) {
    if (!LineMode()) {
        Cut(notify);
        return;
    }
    CopyLines(notify);
    DeleteSelection();
}

// A block of lines begins with the view's format name, 0 and 'V', and its byte
// count m fits the block; any other block is a picture's.
bool YPBoxV::LineBlockStream(const std::uint8_t* block, std::size_t size, const std::uint8_t** data,
                             std::size_t* m) const {
    const char* name = clipboardName.CStr();
    const std::size_t n = std::strlen(name);
    if (size < n + kHeadBytes || std::memcmp(block, name, n) != 0 || block[n] != 0 ||
        block[n + 1] != kLineTag)
        return false;
    const std::int32_t count = GetLE32(block + n + 2);
    if (count < 0 || static_cast<std::size_t>(count) > size - n - kHeadBytes) return false;
    *data = block + n + kHeadBytes;
    *m = static_cast<std::size_t>(count);
    return true;
}

YDPoint YPBoxV::PastePlace() {
    int x = 0, y = 0;
    GetScrollPos(&x, &y);
    const double u = unitScale > 0.0 ? unitScale : 1.0;
    double px = static_cast<int>(x / u), py = static_cast<int>(y / u);
    if (paint & kPaintAtMenuPoint) {
        const YPoint p = ClientToImage(false, false, true, contextPoint.x, contextPoint.y);
        px = p.x;
        py = p.y;
    }
    const double v = vectorUnit != 0.0 ? vectorUnit : 1.0;
    return {px / v, py / v};
}

void YPBoxV::PasteLines() {
    YClipboard clipboard;
    if (!clipboardFormat || !clipboard.Open(this)) return;
    const auto* block = static_cast<const std::uint8_t*>(clipboard.GetData(clipboardFormat));
    if (!block) return;
    CommitFloatingSelection(true);
    DeselectAll();
    UpdateSelectionFrame();
    const YDPoint origin = PastePlace();
    const std::uint8_t* data = nullptr;
    std::size_t m = 0;
    if (!LineBlockStream(block, clipboard.DataSize(), &data, &m)) {
        clipboard.Close();
        Paste();
        return;
    }
    YTempStream stream;
    stream.Open("cm");
    stream.Write(data, static_cast<int>(m));
    stream.Close();
    stream.Open("rm");
    YShapeSet pasted;
    pasted.Read(stream, origin.x, origin.y, YShape::kVersion);
    // Lines off the chart would be saved but never drawn, printed or picked.
    if (YShapeSet_PlaceInside(pasted, ChartArea()) == 0) {
        clipboard.Close();
        return;
    }
    PushShapeUndo();
    SetTool(kToolSelectLines, 0);
    GiveFreshIds(pasted, shapes);
    MoveShapes(pasted, shapes);
    pasteKind = 'V';
    // The owner may still change the pasted lines' colours within this step.
    Notify(kCodePasted);
    PushShapeRedo(1, 0);
    RefreshShapeCopy();
    clipboard.Close();
    UpdateSelectionFrame();
    Redraw();
    SetEditLabel("Line Pasted");
    NotifyEdit();
    paint &= ~kPaintAtMenuPoint;
}
