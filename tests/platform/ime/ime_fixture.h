// The input method tests' window: an edit child with the focus in a visible
// top-level window, and the composition strings of an input context.
#pragma once

#include "platform/winimm.h"
#include "tests/platform/wm_fixture.h"

#include <string>

namespace wmtest {

// One of the context's strings (GCS_COMPSTR, GCS_RESULTSTR...); empty when it has none.
inline std::u16string CompositionString(HIMC himc, DWORD which) {
    const LONG bytes = ImmGetCompositionStringW(himc, which, nullptr, 0);
    std::u16string text(static_cast<size_t>(bytes > 0 ? bytes : 0) / 2, u'\0');
    if (bytes > 0) ImmGetCompositionStringW(himc, which, text.data(), static_cast<DWORD>(bytes));
    return text;
}

class ImeFixture : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        top_ = TopLevel("top", {100, 80, 500, 400}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        edit_ = Child("edit", top_, {30, 40, 230, 100}, 1);
        SetFocus(edit_);
        yplat::headless::PumpMessages();
        ClearLog();
    }

    HWND top_ = nullptr;
    HWND edit_ = nullptr;
};

} // namespace wmtest
