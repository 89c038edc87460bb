/*
 * Keeps the table of windows that accept drops and supplies the data objects and CF_HDROP blocks
 * that a drag carries. A data object owns its global blocks and answers GetData by checking the
 * request with QueryGetData and then rendering a fresh copy, which the receiver releases through
 * ReleaseStgMedium. The target table holds one reference for each registered window, from
 * RegisterDragDrop until RevokeDragDrop, and is used only under its mutex.
 */
#include "platform/shell/ole_dataobject.h"
#include "platform/winole.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

struct DropTargets {
    std::mutex mutex;
    std::map<HWND, IDropTarget*> targets;
};

DropTargets& Targets() {
    static DropTargets targets;
    return targets;
}

// The copy belongs to the caller, and the source block stays with its owner. Null comes back when
// the source can't be locked or the new block can't be made.
HGLOBAL CopyBlock(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (!data) return nullptr;
    HGLOBAL copy = yplat::GlobalFromBytes(data, size);
    GlobalUnlock(block);
    return copy;
}

// Takes over the blocks it is given and frees them when the last Release deletes it. The private
// destructor keeps other code from deleting it directly.
class DataObject final : public yplat::HGlobalDataObject {
public:
    explicit DataObject(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks)
        : blocks_(std::move(blocks)) {}

    HRESULT QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (format->dwAspect != DVASPECT_CONTENT || !Block(format->cfFormat)) return DV_E_FORMATETC;
        // The medium field is a bit mask, so a caller that lists several media is accepted as long
        // as HGLOBAL is among them.
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        return S_OK;
    }

private:
    ~DataObject() override {
        for (auto& [format, block] : blocks_)
            GlobalFree(block);
    }
    HGLOBAL Block(CLIPFORMAT format) const {
        // The first match wins: a second block under the same format is never handed out, though
        // the destructor still frees it.
        for (const auto& [f, block] : blocks_)
            if (f == format) return block;
        return nullptr;
    }
    HRESULT Render(CLIPFORMAT format, HGLOBAL* block) override {
        *block = CopyBlock(Block(format));
        return *block ? S_OK : E_OUTOFMEMORY;
    }

    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks_;
};

} // namespace

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* pDropTarget) {
    if (!hwnd) return DRAGDROP_E_INVALIDHWND;
    if (!pDropTarget) return E_INVALIDARG;
    DropTargets& targets = Targets();
    std::lock_guard lock(targets.mutex);
    if (targets.targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
    pDropTarget->AddRef();
    targets.targets[hwnd] = pDropTarget;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    IDropTarget* target = nullptr;
    {
        DropTargets& targets = Targets();
        std::lock_guard lock(targets.mutex);
        auto found = targets.targets.find(hwnd);
        if (found == targets.targets.end()) return DRAGDROP_E_NOTREGISTERED;
        target = found->second;
        targets.targets.erase(found);
    }
    // The release waits until the lock is gone, because it may destroy the target, and a
    // destructor that calls back into this table would deadlock on the mutex.
    target->Release();
    return S_OK;
}

void ReleaseStgMedium(STGMEDIUM* pmedium) {
    if (!pmedium) return;
    // A medium with a release object is freed by that object alone; freeing the block here as well
    // would free it twice.
    if (pmedium->pUnkForRelease)
        pmedium->pUnkForRelease->Release();
    else if (pmedium->tymed == TYMED_HGLOBAL && pmedium->hGlobal)
        GlobalFree(pmedium->hGlobal);
    // Clearing the fields makes a second call on the same medium do nothing.
    pmedium->tymed = TYMED_NULL;
    pmedium->hGlobal = nullptr;
    pmedium->pUnkForRelease = nullptr;
}

namespace yplat {

HRESULT HGlobalDataObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *ppv = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG HGlobalDataObject::AddRef() {
    return ++references_;
}

ULONG HGlobalDataObject::Release() {
    // The new count is kept in a local because the object may be gone by the time it is returned.
    const ULONG now = --references_;
    if (now == 0) delete this;
    return now;
}

HRESULT HGlobalDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_INVALIDARG;
    const HRESULT offered = QueryGetData(format);
    // The medium is written only after both steps return S_OK, so on failure the caller has
    // nothing to release.
    if (offered != S_OK) return offered;
    HGLOBAL block = nullptr;
    const HRESULT rendered = Render(format->cfFormat, &block);
    if (rendered != S_OK) return rendered;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

IDropTarget* DropTargetOf(HWND hwnd) {
    DropTargets& targets = Targets();
    std::lock_guard lock(targets.mutex);
    auto found = targets.targets.find(hwnd);
    if (found == targets.targets.end()) return nullptr;
    // The reference is taken under the lock, so a revoke on another thread can't release the
    // target first. The caller must release it.
    found->second->AddRef();
    return found->second;
}

HGLOBAL MakeDropFiles(const std::vector<std::u16string>& paths, POINT pt) {
    // Each name ends in a null and one more null ends the list: "/a" and "/bc" take 3 + 4 + 1 = 8
    // units, 16 bytes after the header. An empty path would read as the end of the list.
    std::u16string names;
    for (const std::u16string& path : paths)
        names += path + u'\0';
    names += u'\0';
    const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(WCHAR);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    DROPFILES header{sizeof(DROPFILES), pt, FALSE, TRUE};
    std::memcpy(bytes, &header, sizeof(header));
    std::memcpy(bytes + sizeof(header), names.data(), names.size() * sizeof(WCHAR));
    GlobalUnlock(block);
    return block;
}

// The object starts with a count of one, which belongs to the caller.
IDataObject* CreateDataObject(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks) {
    return new DataObject(std::move(blocks));
}

} // namespace yplat
