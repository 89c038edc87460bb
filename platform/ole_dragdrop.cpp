/*
 * Keeps the drop target registered for each window and supplies the data side of a drag.
 * Registration, revocation and lookup share one map under one mutex, and the map holds a COM
 * reference on each target. CreateDataObject wraps global memory blocks in a reference-counted
 * object that hands out copies, which the receiver gives back through ReleaseStgMedium.
 * MakeDropFiles builds a block with a file list that such an object can carry.
 */
#include "platform/winole.h"

#include <atomic>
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

// Gives the receiver a block of its own, so that freeing it leaves the data object's block intact
// for further GetData calls. Null when the source cannot be locked or the copy fails.
HGLOBAL CopyBlock(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    const void* data = GlobalLock(block);
    if (!data) return nullptr;
    HGLOBAL copy = yplat::GlobalFromBytes(data, size);
    GlobalUnlock(block);
    return copy;
}

class DataObject final : public IDataObject {
public:
    // Takes over the handles: they are freed with the object, so the caller must not free them
    // afterwards.
    explicit DataObject(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks)
        : blocks_(std::move(blocks)) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDataObject) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG now = --references_;
        if (now == 0) delete this;
        return now;
    }
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        const HRESULT found = QueryGetData(format);
        if (found != S_OK) return found;
        HGLOBAL copy = CopyBlock(Block(format->cfFormat));
        if (!copy) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        // Null here makes ReleaseStgMedium free the copy itself with GlobalFree.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        if (format->dwAspect != DVASPECT_CONTENT || !Block(format->cfFormat)) return DV_E_FORMATETC;
        if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        return S_OK;
    }

private:
    // Private, so that the object ends only through Release reaching zero.
    ~DataObject() {
        for (auto& [format, block] : blocks_)
            GlobalFree(block);
    }
    HGLOBAL Block(CLIPFORMAT format) const {
        for (const auto& [f, block] : blocks_)
            if (f == format) return block;
        return nullptr;
    }

    // Starts at one, the reference owned by whoever called CreateDataObject.
    std::atomic<ULONG> references_{1};
    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks_;
};

} // namespace

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* pDropTarget) {
    if (!hwnd) return DRAGDROP_E_INVALIDHWND;
    if (!pDropTarget) return E_INVALIDARG;
    DropTargets& targets = Targets();
    std::lock_guard lock(targets.mutex);
    if (targets.targets.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
    // This reference belongs to the map and is given back by RevokeDragDrop.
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
    // Released after the lock is gone: the last Release may run the target's own code, and a call
    // from there back into this registry would deadlock on the non-recursive mutex.
    target->Release();
    return S_OK;
}

void ReleaseStgMedium(STGMEDIUM* pmedium) {
    if (!pmedium) return;
    // A medium with an owner object is released through that object alone; freeing hGlobal as well
    // could free it twice.
    if (pmedium->pUnkForRelease)
        pmedium->pUnkForRelease->Release();
    else if (pmedium->tymed == TYMED_HGLOBAL && pmedium->hGlobal)
        GlobalFree(pmedium->hGlobal);
    pmedium->tymed = TYMED_NULL;
    pmedium->hGlobal = nullptr;
    pmedium->pUnkForRelease = nullptr;
}

namespace yplat {

IDropTarget* DropTargetOf(HWND hwnd) {
    DropTargets& targets = Targets();
    std::lock_guard lock(targets.mutex);
    auto found = targets.targets.find(hwnd);
    if (found == targets.targets.end()) return nullptr;
    // Taken under the lock, so that a revocation on another thread cannot drop the last reference
    // first. The caller must Release the result.
    found->second->AddRef();
    return found->second;
}

HGLOBAL MakeDropFiles(const std::vector<std::u16string>& paths, POINT pt) {
    std::u16string names;
    for (const std::u16string& path : paths)
        names += path + u'\0';
    // A second null ends the list: paths "a" and "b" become a, 0, b, 0, 0, five units or ten bytes
    // after the header.
    names += u'\0';
    const SIZE_T size = sizeof(DROPFILES) + names.size() * sizeof(WCHAR);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    // The first field is the offset of the names, directly behind the header; the final TRUE marks
    // them as wide characters.
    DROPFILES header{sizeof(DROPFILES), pt, FALSE, TRUE};
    std::memcpy(bytes, &header, sizeof(header));
    std::memcpy(bytes + sizeof(header), names.data(), names.size() * sizeof(WCHAR));
    GlobalUnlock(block);
    return block;
}

IDataObject* CreateDataObject(std::vector<std::pair<CLIPFORMAT, HGLOBAL>> blocks) {
    return new DataObject(std::move(blocks));
}

} // namespace yplat
