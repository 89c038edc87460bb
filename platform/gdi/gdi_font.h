// Font objects of the GDI object table (HFONT) and the font a device context draws with.
#pragma once

#include "platform/gdi/font/fontengine.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_object.h"
#include "platform/wingdi_font.h"

#include <memory>

namespace yplat {

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTW& logFont);

    const LOGFONTW& LogFont() const { return logFont_; }
    // The font realized at a device scale (device units per logical unit); kept for the
    // last scale asked for.
    std::shared_ptr<RealizedFont> Realized(double scale);

    int GetObjectData(int size, void* out) const override;
    DWORD ObjectType() const override { return OBJ_FONT; }

private:
    LOGFONTW logFont_;
    std::shared_ptr<RealizedFont> realized_;
    double realizedScale_ = 0;
};

// The logical font of a stock font index (SYSTEM_FONT, DEFAULT_GUI_FONT...); SYSTEM_FONT's
// for any other index.
LOGFONTW StockLogFont(int stockIndex);

// Device units per logical unit of a DC, for font sizes and text extents.
double TextScale(const DeviceContext& dc);

// The realized font selected in a DC (SYSTEM_FONT when the slot holds no font object).
std::shared_ptr<RealizedFont> SelectedFont(DeviceContext& dc);

} // namespace yplat
