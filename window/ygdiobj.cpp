/*
 * Creates and releases GDI pens, brushes and fonts, borrowing a stock or shared handle where one
 * fits. Each creating method first releases the old handle, then either borrows one through
 * UseShared or takes ownership of a new one through Adopt. Release detaches the object from the
 * device contexts before deleting, and the owning flag decides whether DeleteObject is called. The
 * grey pens and the two counters are shared by all objects; the pens are built on first demand.
 */
#include "window/ygdiobj.h"

#include "foundation/yerrorlog.h"
#include "foundation/ytextconv.h"
#include "window/yatexit.h"
#include "window/ydc.h"

namespace {

// Falls only when DeleteObject succeeds, while the created count never falls. The shared grey pens
// bypass Adopt and are in neither.
int liveObjects = 0;
int createdObjects = 0;

constexpr COLORREF kSharedColours[3] = {0xC0C0C0, 0x808080, 0x404040};
HPEN sharedPens[3] = {};
bool sharedReady = false;
YAtExitLink sharedLink;

// Null for another colour, or for a grey whose pen could not be created; YPen::Create then makes a
// pen of its own.
HPEN SharedPenOf(COLORREF colour) {
    YGDI_InitShared();
    for (int i = 0; i < 3; ++i)
        if (kSharedColours[i] == colour) return sharedPens[i];
    return nullptr;
}

HGDIOBJ StockPenOf(COLORREF colour) {
    if (colour == 0) return GetStockObject(BLACK_PEN);
    if (colour == 0xFFFFFF) return GetStockObject(WHITE_PEN);
    return SharedPenOf(colour);
}

HGDIOBJ StockBrushOf(COLORREF colour) {
    switch (colour) {
    case 0x000000:
        return GetStockObject(BLACK_BRUSH);
    case 0x404040:
        return GetStockObject(DKGRAY_BRUSH);
    case 0x808080:
        return GetStockObject(GRAY_BRUSH);
    case 0xC0C0C0:
        return GetStockObject(LTGRAY_BRUSH);
    case 0xFFFFFF:
        return GetStockObject(WHITE_BRUSH);
    default:
        return nullptr;
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

int YGDI_LiveObjects() {
    return liveObjects;
}

int YGDI_CreatedObjects() {
    return createdObjects;
}

bool YGDI_SharedReady() {
    return sharedReady;
}

void YGDI_InitShared() {
    if (sharedReady) return;
    for (int i = 0; i < 3; ++i)
        sharedPens[i] = CreatePen(PS_SOLID, 1, kSharedColours[i]);
    // Set even if a CreatePen failed, so a failed pen is not retried until YGDI_FreeShared clears
    // the flag.
    sharedReady = true;
    sharedLink.Register(YGDI_FreeShared);
}

// A repeated call finds the flag cleared and deletes nothing; a later YGDI_InitShared builds the
// pens again.
bool YGDI_FreeShared() {
    const bool registered = sharedLink.Enter();
    if (sharedReady) {
        for (HPEN& pen : sharedPens) {
            if (pen) DeleteObject(pen);
            pen = nullptr;
        }
        sharedReady = false;
    }
    if (registered) sharedLink.Leave();
    return true;
}

YGDIOBJ::YGDIOBJ(int slot) {
    // The slot sits in bits 2 to 5, which hold 0 to 15: slot 2 gives 8, and 9 with the owning bit.
    flags_ = static_cast<std::uint16_t>(kFlagOwns | ((slot << kSlotShift) & kSlotMask));
}

YGDIOBJ::~YGDIOBJ() {
    YGDIOBJ::Release();
}

void YGDIOBJ::TakeOutOfDCs() {
    // An object selected into several device contexts points only at the first;
    // every one of them gives the slot back before the handle goes.
    if (selectedInto_) selectedInto_->OnForget(this);
    // This walk can reach selectedInto_ a second time, so OnForget must accept a repeated call for
    // the same object.
    for (YDC* dc = YDC::FirstLive(); dc; dc = dc->NextLive())
        dc->OnForget(this);
    selectedInto_ = nullptr;
}

// Detaching comes first because GDI does not delete a pen or brush that is still selected.
// Borrowed handles are detached too, though not deleted.
void YGDIOBJ::Release() {
    if (handle_) TakeOutOfDCs();
    DeleteHandle();
    flags_ &= ~kFlagReselect;
}

void YGDIOBJ::DeleteHandle() {
    if ((flags_ & kFlagOwns) && handle_) {
        if (DeleteObject(handle_))
            --liveObjects;
        else
            YErrorLog(kErrGdiDelete, "ygdiobj", __LINE__);
    }
    // The handle is dropped even after a failed delete, which is logged and stays in the live
    // count. Setting the flag again returns an object that borrowed a handle to the empty, owning
    // state.
    handle_ = nullptr;
    flags_ |= kFlagOwns;
}

// Overwrites the handle without freeing it, so an owned one must be released beforehand.
void YGDIOBJ::UseShared(HGDIOBJ handle) {
    handle_ = handle;
    flags_ &= ~kFlagOwns;
}

bool YGDIOBJ::Adopt(HGDIOBJ handle) {
    handle_ = handle;
    // On failure the object is left empty, with the counters and flags unchanged.
    if (!handle) return false;
    ++liveObjects;
    ++createdObjects;
    flags_ |= kFlagOwns | kFlagReselect;
    return true;
}

YPen::YPen() : YGDIOBJ(0) {
    UseShared(GetStockObject(NULL_PEN));
}

YPen::YPen(int width, COLORREF colour) : YGDIOBJ(0) {
    Create(width, colour);
}

bool YPen::Create(int width, COLORREF colour) {
    Release();
    SetColor(colour);
    // The stock and shared pens are one pixel wide, so other widths need their own: width 1 in
    // 0x808080 borrows sharedPens[1], width 3 creates a pen.
    if (width == 1) {
        if (HGDIOBJ shared = StockPenOf(colour)) {
            UseShared(shared);
            return true;
        }
    }
    return Adopt(CreatePen(PS_SOLID, width, colour));
}

YBrush::YBrush() : YGDIOBJ(1) {
    UseShared(GetStockObject(NULL_BRUSH));
}

YBrush::YBrush(COLORREF colour) : YGDIOBJ(1) {
    Create(colour);
}

// Unlike pens, the greys here are GDI stock brushes, so no shared set has to be built. The colour
// is recorded even if creation fails.
bool YBrush::Create(COLORREF colour) {
    Release();
    SetColor(colour);
    if (HGDIOBJ stock = StockBrushOf(colour)) {
        UseShared(stock);
        return true;
    }
    const LOGBRUSH lb{BS_SOLID, colour, 0};
    return Adopt(CreateBrushIndirect(&lb));
}

void YLogFont_Init(LOGFONTW* logFont) {
    *logFont = LOGFONTW{};
    logFont->lfOutPrecision = OUT_TT_PRECIS;
    logFont->lfQuality = CLEARTYPE_QUALITY;
}

void YLogFont_SetFace(const YStr& face, LOGFONTW* logFont) {
    constexpr int kRoom = LF_FACESIZE - 1;
    if (face.Count() == 0) {
        const char16_t arial[] = u"Arial";
        // Six units: the five letters and the terminating NUL.
        for (int i = 0; i < 6; ++i)
            logFont->lfFaceName[i] = arial[i];
        return;
    }
    char16_t wide[LF_FACESIZE + 1] = {};
    int n = YStr_ToWide(face, wide, LF_FACESIZE);
    // lfFaceName has 32 units, one kept for the NUL. A count of 32 becomes 31, then 30 if the last
    // kept unit is a high surrogate.
    if (n > kRoom) n = kRoom;
    // A pair of surrogates is kept whole or dropped.
    if (n > 0 && IsHighSurrogate(wide[n - 1])) --n;
    for (int i = 0; i < n; ++i)
        logFont->lfFaceName[i] = wide[i];
    logFont->lfFaceName[n] = 0;
}

YFont::YFont() : YGDIOBJ(2) {
    UseShared(GetStockObject(SYSTEM_FONT));
}

YFont::YFont(const YStr& face, int pixelHeight) : YGDIOBJ(2) {
    Create(face, pixelHeight);
}

YFont::YFont(const LOGFONTW& logFont) : YGDIOBJ(2) {
    CreateIndirect(logFont);
}

bool YFont::Create(const YStr& face, int pixelHeight) {
    LOGFONTW lf;
    YLogFont_Init(&lf);
    // A negative lfHeight asks GDI for character height rather than cell height; 16 is passed as
    // -16.
    lf.lfHeight = -pixelHeight;
    lf.lfWidth = 0;
    lf.lfCharSet = ANSI_CHARSET;
    YLogFont_SetFace(face, &lf);
    return CreateIndirect(lf);
}

bool YFont::CreateIndirect(const LOGFONTW& logFont) {
    Release();
    return Adopt(CreateFontIndirectW(&logFont));
}
