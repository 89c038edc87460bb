// Owning wrappers of GDI pens, brushes and fonts: each knows whether it owns its
// handle and which device-context slot it occupies, so it can take itself out
// of the device context before its handle goes. Stock and shared objects stand
// in for the plain greys, black and white; the LOGFONT helpers live here too.
#pragma once

#include "foundation/ystr.h"
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"

#include <cstdint>

class YDC;

constexpr int kErrGdiDelete = 0x2001;
constexpr int kErrBitmapCreate = 0x2004;

class YGDIOBJ {
public:
    static constexpr std::uint16_t kFlagOwns = 0x1;
    static constexpr std::uint16_t kFlagReselect = 0x2;
    static constexpr int kSlotShift = 2;
    static constexpr std::uint16_t kSlotMask = 0x3C;

    YGDIOBJ(const YGDIOBJ&) = delete;
    YGDIOBJ& operator=(const YGDIOBJ&) = delete;

    // Virtual operations in slot order.
    virtual ~YGDIOBJ();     // 0
    virtual void Release(); // 1

    // Deletes an owned handle; the object is then empty (and counts as owning).
    void DeleteHandle();

    HGDIOBJ Handle() const { return handle_; }
    YDC* SelectedInto() const { return selectedInto_; }
    void SetSelectedInto(YDC* dc) { selectedInto_ = dc; }
    COLORREF Color() const { return colour_; }
    std::uint16_t Flags() const { return flags_; }
    bool Owns() const { return (flags_ & kFlagOwns) != 0; }
    bool ReselectPending() const { return (flags_ & kFlagReselect) != 0; }
    void ClearReselect() { flags_ &= ~kFlagReselect; }
    int Slot() const { return (flags_ & kSlotMask) >> kSlotShift; }

protected:
    explicit YGDIOBJ(int slot);
    // A handle the object does not own (stock or shared).
    void UseShared(HGDIOBJ handle);
    // A freshly created handle: owned, counted, reselect pending. False for null.
    bool Adopt(HGDIOBJ handle);
    void SetColor(COLORREF colour) { colour_ = colour; }

private:
    void TakeOutOfDCs();

    HGDIOBJ handle_ = nullptr;
    YDC* selectedInto_ = nullptr;
    COLORREF colour_ = 0;
    std::uint16_t flags_ = kFlagOwns;
};

class YPen : public YGDIOBJ {
public:
    YPen();
    YPen(int width, COLORREF colour);
    ~YPen() override = default;
    bool Create(int width, COLORREF colour);
};

class YBrush : public YGDIOBJ {
public:
    YBrush();
    explicit YBrush(COLORREF colour);
    ~YBrush() override = default;
    bool Create(COLORREF colour);
};

class YFont : public YGDIOBJ {
public:
    YFont();
    YFont(const YStr& face, int pixelHeight);
    explicit YFont(const LOGFONTW& logFont);
    ~YFont() override = default;
    // An empty face gives "Arial"; the height is the character height in pixels.
    bool Create(const YStr& face, int pixelHeight);
    bool CreateIndirect(const LOGFONTW& logFont);
};

// Zeroed record with TrueType output precision and ClearType quality.
void YLogFont_Init(LOGFONTW* logFont);
// The face name, "Arial" for an empty string; cut to what lfFaceName holds.
void YLogFont_SetFace(const YStr& face, LOGFONTW* logFont);

// The shared grey pens (0xC0C0C0, 0x808080, 0x404040, width 1), built once and
// released through the at-exit chain.
void YGDI_InitShared();
bool YGDI_FreeShared();
bool YGDI_SharedReady();

// Diagnostics: owned GDI handles alive, and owned handles ever created.
int YGDI_LiveObjects();
int YGDI_CreatedObjects();
