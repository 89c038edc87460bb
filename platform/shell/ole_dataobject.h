// The part our data objects share: IUnknown with a count that deletes the
// object at the last Release, and GetData handing over a new HGLOBAL.
#pragma once

#include "platform/winole.h"

#include <atomic>

namespace yplat {

class HGlobalDataObject : public IDataObject {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // Asks QueryGetData, then Render; the receiver frees the block.
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;

protected:
    virtual ~HGlobalDataObject() = default;
    // A new block with the data in `format`, which QueryGetData accepted.
    virtual HRESULT Render(CLIPFORMAT format, HGLOBAL* block) = 0;

private:
    std::atomic<ULONG> references_{1};
};

} // namespace yplat
