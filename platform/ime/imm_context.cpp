// Input method contexts: one per window, found through a window property so that
// it goes with the window.
#include "platform/imm_backend.h"
#include "platform/wincodepage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

namespace {

constexpr char16_t kContextProp[] = u"yplat.ImeContext";
constexpr char16_t kDetachedProp[] = u"yplat.ImeDetached";

struct Context {
    HWND hwnd = nullptr;
    COMPOSITIONFORM form{};
    LOGFONTW font{};
    bool hasFont = false;
    std::u16string result;
    bool resultReady = false;
    std::u16string composition;
    int cursor = 0; // in the composition string, UTF-16 units
};

// `lock` guards both members. Ids start at 1 because 0 stands for no context, and they count up
// instead of being reused, so an old HIMC does not reach a newer window's context.
struct Contexts {
    std::mutex lock;
    std::map<uintptr_t, Context> byId;
    uintptr_t nextId = 1;
};

Contexts& All() {
    static Contexts c;
    return c;
}

uintptr_t IdOf(HWND hwnd) {
    return reinterpret_cast<uintptr_t>(GetPropW(hwnd, kContextProp));
}

// Contexts of windows that are gone (their property went with them).
void PruneLocked(Contexts& all) {
    std::erase_if(all.byId, [](const auto& entry) {
        // The second test catches a window handle that is valid again but whose property is
        // missing or names another context.
        return !IsWindow(entry.second.hwnd) || IdOf(entry.second.hwnd) != entry.first;
    });
}

// The pointer is good only while the caller holds the lock, since pruning may erase the entry
// afterwards.
Context* FindLocked(Contexts& all, HIMC himc) {
    auto it = all.byId.find(reinterpret_cast<uintptr_t>(himc));
    if (it == all.byId.end() || !IsWindow(it->second.hwnd)) return nullptr;
    return &it->second;
}

// The context of a window, made on first use.
uintptr_t ContextIdOf(HWND hwnd) {
    // A detached window gets 0 even though its context still exists; this is how ImmGetContext
    // comes to return null for it.
    if (!IsWindow(hwnd) || GetPropW(hwnd, kDetachedProp)) return 0;
    Contexts& all = All();
    std::lock_guard<std::mutex> guard(all.lock);
    const uintptr_t id = IdOf(hwnd);
    auto it = all.byId.find(id);
    // The property alone is not enough: the id must still be in the map and belong to this very
    // window.
    if (id && it != all.byId.end() && it->second.hwnd == hwnd) return id;
    PruneLocked(all);
    const uintptr_t fresh = all.nextId++;
    // The property is set before the map entry is made, so a failure leaves no orphan entry; the
    // id is merely skipped.
    if (!SetPropW(hwnd, kContextProp, reinterpret_cast<HANDLE>(fresh))) return 0;
    all.byId[fresh].hwnd = hwnd;
    return fresh;
}

// Runs `f` with the lock held. The mutex is not recursive, so `f` must not send messages or call
// the Imm functions, which would lock again. Returns false, without running `f`, when the handle
// names no live context.
template <typename F> bool WithContext(HIMC himc, F&& f) {
    Contexts& all = All();
    std::lock_guard<std::mutex> guard(all.lock);
    Context* c = FindLocked(all, himc);
    if (!c) return false;
    f(*c);
    return true;
}

HIMC AsHimc(uintptr_t id) {
    return reinterpret_cast<HIMC>(id);
}

} // namespace

HIMC ImmGetContext(HWND hwnd) {
    return AsHimc(ContextIdOf(hwnd));
}

HIMC ImmAssociateContext(HWND hwnd, HIMC himc) {
    if (!IsWindow(hwnd)) return nullptr;
    // Null when the window is detached, so detaching twice returns here early, while passing the
    // window's own context goes on to attach it again.
    const HIMC previous = ImmGetContext(hwnd);
    if (himc == previous) return previous;
    if (himc) {
        // Only the window's own context is accepted, not one shared from another window. The empty
        // callback just tests that the id is still live.
        if (IdOf(hwnd) != reinterpret_cast<uintptr_t>(himc) || !WithContext(himc, [](Context&) {}))
            return nullptr;
        RemovePropW(hwnd, kDetachedProp);
    } else {
        // The context stays the window's, so that it can come back.
        if (!SetPropW(hwnd, kDetachedProp, reinterpret_cast<HANDLE>(uintptr_t{1}))) return nullptr;
    }
    // Comes after the property change, so ImeDetached already gives the new answer.
    yplat::UpdateImeState(hwnd);
    return previous;
}

BOOL ImmReleaseContext(HWND hwnd, HIMC himc) {
    return hwnd && himc && IdOf(hwnd) == reinterpret_cast<uintptr_t>(himc);
}

BOOL ImmSetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form) {
    if (!form) return FALSE;
    HWND owner = nullptr;
    if (!WithContext(himc, [&](Context& c) {
            c.form = *form;
            owner = c.hwnd;
        }))
        return FALSE;
    // Called after WithContext has released the lock, because ImeSpotOf takes it again to read the
    // form; hence the owner is copied out first.
    yplat::UpdateImeSpot(owner);
    return TRUE;
}

BOOL ImmGetCompositionWindow(HIMC himc, LPCOMPOSITIONFORM form) {
    if (!form) return FALSE;
    return WithContext(himc, [&](Context& c) { *form = c.form; });
}

BOOL ImmSetCompositionFontW(HIMC himc, LPLOGFONTW font) {
    if (!font) return FALSE;
    return WithContext(himc, [&](Context& c) {
        c.font = *font;
        c.font.lfFaceName[LF_FACESIZE - 1] = 0;
        c.hasFont = true;
    });
}

BOOL ImmSetCompositionFontA(HIMC himc, LPLOGFONTA font) {
    if (!font) return FALSE;
    LOGFONTW wide{};
    static_assert(offsetof(LOGFONTW, lfFaceName) == offsetof(LOGFONTA, lfFaceName));
    // Both structures agree up to the face name, as the assertion checks, so the numeric fields
    // are copied as one block and only the name needs converting.
    std::memcpy(&wide, font, offsetof(LOGFONTA, lfFaceName));
    const int length = static_cast<int>(strnlen(font->lfFaceName, LF_FACESIZE - 1));
    const int n = length ? MultiByteToWideChar(CP_ACP, 0, font->lfFaceName, length, wide.lfFaceName,
                                               LF_FACESIZE - 1)
                         : 0;
    // With an explicit length the conversion adds no terminator, so it is written here; an empty
    // name or a failed conversion (n of 0) leaves an empty string.
    wide.lfFaceName[std::max(n, 0)] = 0;
    return ImmSetCompositionFontW(himc, &wide);
}

BOOL ImmGetCompositionFontW(HIMC himc, LPLOGFONTW font) {
    if (!font) return FALSE;
    bool has = false;
    const bool found = WithContext(himc, [&](Context& c) {
        has = c.hasFont;
        // Without a font set earlier, the caller's structure is left untouched and the call
        // returns FALSE.
        if (has) *font = c.font;
    });
    return found && has;
}

// Copies whole characters of `text`; the size needed when `bufferBytes` is 0.
LONG CopyString(const std::u16string& text, LPVOID buffer, DWORD bufferBytes) {
    const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(char16_t));
    if (bufferBytes == 0) return static_cast<LONG>(bytes);
    if (!buffer) return IMM_ERROR_GENERAL;
    // Rounded down to an even count so that no UTF-16 unit is split: 6 bytes of text into a 5-byte
    // buffer copies 4. No terminator is added.
    const DWORD copied = std::min(bytes, bufferBytes) & ~1u;
    std::memcpy(buffer, text.data(), copied);
    return static_cast<LONG>(copied);
}

LONG ImmGetCompositionStringW(HIMC himc, DWORD index, LPVOID buffer, DWORD bufferBytes) {
    // Remains the answer when `himc` names no live context, as WithContext then skips the
    // callback.
    LONG answer = IMM_ERROR_GENERAL;
    WithContext(himc, [&](Context& c) {
        switch (index) {
        case GCS_RESULTSTR:
            // A result is readable only between the two SetResult calls around its message; at
            // other times its length is 0.
            answer = c.resultReady ? CopyString(c.result, buffer, bufferBytes) : 0;
            return;
        case GCS_COMPSTR:
            answer = CopyString(c.composition, buffer, bufferBytes);
            return;
        case GCS_CURSORPOS:
            answer = c.cursor;
            return;
        default:
            answer = IMM_ERROR_NODATA;
            return;
        }
    });
    return answer;
}

namespace yplat {

namespace {

void SetResult(HWND hwnd, const std::u16string* text) {
    WithContext(ImmGetContext(hwnd), [&](Context& c) {
        c.resultReady = text != nullptr;
        c.result = text ? *text : std::u16string();
    });
}

void SetComposition(HWND hwnd, const std::u16string& text, int cursor) {
    WithContext(ImmGetContext(hwnd), [&](Context& c) {
        c.composition = text;
        c.cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    });
}

// Text for a window without a context: the characters as typed.
void SendPlainChars(HWND hwnd, const std::u16string& text) {
    for (char16_t unit : text) {
        // Checked for each unit, since the handler of the previous WM_CHAR may have destroyed the
        // window.
        if (!IsWindow(hwnd)) return;
        SendMessageW(hwnd, WM_CHAR, unit, 1);
    }
}

} // namespace

bool ImeDetached(HWND hwnd) {
    return IsWindow(hwnd) && GetPropW(hwnd, kDetachedProp) != nullptr;
}

bool DeliverImeStep(HWND hwnd, const ImeStep& step) {
    HWND focus = GetFocus();
    // The focus window takes precedence; `hwnd` serves only when this thread has no focus window.
    HWND target = focus ? focus : hwnd;
    if (!IsWindow(target)) return false;
    if (ImeDetached(target)) {
        // Without a context only committed text gets through, as plain characters. The other steps
        // are dropped but still count as delivered.
        if (step.kind == ImeStep::Kind::Result) SendPlainChars(target, step.text);
        return true;
    }
    switch (step.kind) {
    case ImeStep::Kind::Start:
        SetComposition(target, u"", 0);
        SendMessageW(target, WM_IME_STARTCOMPOSITION, 0, 0);
        UpdateImeSpot(target);
        return true;
    case ImeStep::Kind::Update: {
        // Stored before the message is sent, because the handler reads the text and cursor back
        // through ImmGetCompositionStringW.
        SetComposition(target, step.text, step.cursor);
        const WPARAM last = step.text.empty() ? 0 : step.text.back();
        SendMessageW(target, WM_IME_COMPOSITION, last, GCS_COMPSTR | GCS_CURSORPOS);
        return true;
    }
    case ImeStep::Kind::Result: {
        SetComposition(target, u"", 0);
        SetResult(target, &step.text);
        const WPARAM first = step.text.empty() ? 0 : step.text.front();
        SendMessageW(target, WM_IME_COMPOSITION, first, GCS_RESULTSTR);
        // The result is withdrawn once the handler returns, so a later query does not read it a
        // second time. The handler may have destroyed the window.
        if (IsWindow(target)) SetResult(target, nullptr);
        return true;
    }
    case ImeStep::Kind::End:
        SetComposition(target, u"", 0);
        SendMessageW(target, WM_IME_ENDCOMPOSITION, 0, 0);
        return true;
    }
    return false;
}

// Plays a whole composition in one call: start, result, end. Each handler may destroy the window,
// so it is checked again before the next step, and false means the sequence was cut short or had
// no target.
bool DeliverImeResult(HWND hwnd, std::u16string text) {
    HWND focus = GetFocus();
    HWND target = focus ? focus : hwnd;
    if (!IsWindow(target)) return false;
    if (ImeDetached(target)) {
        SendPlainChars(target, text);
        return true;
    }
    SendMessageW(target, WM_IME_STARTCOMPOSITION, 0, 0);
    if (!IsWindow(target)) return false;
    SetResult(target, &text);
    const WPARAM first = text.empty() ? 0 : text.front();
    SendMessageW(target, WM_IME_COMPOSITION, first, GCS_RESULTSTR);
    if (!IsWindow(target)) return false;
    SetResult(target, nullptr);
    SendMessageW(target, WM_IME_ENDCOMPOSITION, 0, 0);
    return true;
}

POINT ImeSpotOf(HWND hwnd) {
    COMPOSITIONFORM form{};
    POINT spot{0, 0};
    if (ImmGetCompositionWindow(ImmGetContext(hwnd), &form)) {
        // A point wins over a rectangle when both flags are set. With neither flag, or no context,
        // the spot is the client origin; the result is in screen coordinates.
        if (form.dwStyle & (CFS_POINT | CFS_FORCE_POSITION))
            spot = form.ptCurrentPos;
        else if (form.dwStyle & CFS_RECT)
            spot = {form.rcArea.left, form.rcArea.top};
    }
    ClientToScreen(hwnd, &spot);
    return spot;
}

bool ImeFontOf(HWND hwnd, LOGFONTW* font) {
    return font && ImmGetCompositionFontW(ImmGetContext(hwnd), font);
}

// Turns a result message into WM_CHAR messages. It has to run while that message is being handled,
// as the result is gone afterwards.
LRESULT ImeDefaultComposition(HWND hwnd, LPARAM lParam) {
    if (!(lParam & GCS_RESULTSTR)) return 0;
    HIMC himc = ImmGetContext(hwnd);
    const LONG bytes = ImmGetCompositionStringW(himc, GCS_RESULTSTR, nullptr, 0);
    // Covers both an empty result and the negative error codes, which must not become a string
    // size.
    if (bytes <= 0) return 0;
    std::u16string text(static_cast<size_t>(bytes) / sizeof(char16_t), u'\0');
    const LONG got =
        ImmGetCompositionStringW(himc, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    text.resize(static_cast<size_t>(std::max<LONG>(got, 0)) / sizeof(char16_t));
    // Sent from a local copy with the lock released, so the WM_CHAR handlers are free to call the
    // Imm functions.
    SendPlainChars(hwnd, text);
    return 0;
}

} // namespace yplat
