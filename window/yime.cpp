/*
 * Talks to the input method of a window through IMM32. The calls that place the composition
 * window, set its font or read its result borrow the window's input context through a scoped
 * holder, so each return path releases it. A result string is read as UTF-16 and tagged with a
 * charset chosen from the keyboard language. Detaching and attaching swap the context itself, so
 * the caller must keep the detached handle to switch input back on.
 */
#include "window/yime.h"

#include "foundation/ytextconv.h"
#include "platform/winglobal.h"
#include "platform/winimm.h"
#include "platform/winlocale.h"

#include <cstring>

namespace {

// The input context of a window for the length of one call.
class ImeContext {
public:
    explicit ImeContext(HWND window) : window_(window) {
        if (window_) himc_ = ImmGetContext(window_);
    }
    ~ImeContext() {
        if (himc_) ImmReleaseContext(window_, himc_);
    }
    ImeContext(const ImeContext&) = delete;
    ImeContext& operator=(const ImeContext&) = delete;

    HIMC Get() const { return himc_; }

private:
    HWND window_;
    HIMC himc_ = nullptr;
};

bool ReadResultBytes(HIMC himc, YStr& text) {
    const LONG bytes = ImmGetCompositionStringW(himc, GCS_RESULTSTR, nullptr, 0);
    // A negative length is an IMM error code; zero is an empty result and still sets text.
    if (bytes < 0) return false;
    // Zero-filled and larger than the text, so the units end in a terminator.
    const SIZE_T size = static_cast<SIZE_T>(bytes) * 2 + 6;
    // Two UTF-16 units report 4 bytes, so 14 are allocated and 10 stay zero behind the text.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return false;
    auto* units = static_cast<char16_t*>(GlobalLock(block));
    bool read = false;
    if (units) {
        ImmGetCompositionStringW(himc, GCS_RESULTSTR, units, static_cast<DWORD>(bytes));
        // The low word of the current thread's layout handle is its language id, for example 1042
        // for Korean.
        const auto layout = reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0));
        text.SetWide(units, YIme_ResultCharset(LOWORD(layout)));
        GlobalUnlock(block);
        read = true;
    }
    GlobalFree(block);
    return read;
}

} // namespace

HIMC YIme_Detach(HWND window) {
    return window ? ImmAssociateContext(window, nullptr) : nullptr;
}

void YIme_Attach(HWND window, HIMC context) {
    if (window && context) ImmAssociateContext(window, context);
}

YCharset YIme_ResultCharset(int langId) {
    switch (langId) {
    case 1028:
    case 3076:
    case 5124:
        return kCharsetBig5;
    case 1042:
    case 2066:
        return kCharsetKorean;
    case 2052:
    case 4100:
        return kCharsetGB;
    default:
        return kCharsetSJIS;
    }
}

bool YIme_SetCompositionPos(HWND window, int x, int y) {
    ImeContext context(window);
    if (!context.Get()) return false;
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {x, y};
    ImmSetCompositionWindow(context.Get(), &form);
    return true;
}

bool YIme_ReadResult(HWND window, YStr& text) {
    ImeContext context(window);
    return context.Get() && ReadResultBytes(context.Get(), text);
}

bool YIme_SetCompositionFont(const YStr& face, int height, HWND window) {
    ImeContext context(window);
    if (!context.Get()) return false;
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    // A negative lfHeight asks for the character height instead of the cell height.
    font.lfHeight = -height;
    // The face as code-page bytes, markers left out.
    std::uint8_t bytes[LF_FACESIZE] = {};
    YStr_ExportBytes(face, bytes, LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, bytes, LF_FACESIZE);
    ImmSetCompositionFontA(context.Get(), &font);
    return true;
}
