/*
 * Checks what happens to input when ImmAssociateContext takes a window's input context away and
 * when it is given back. Detaching means associating null; the call hands back the former context,
 * which a test must keep if it wants to restore it. Text is injected through the headless backend,
 * and the messages that reach the windows are read back from the shared Recorder. The log is
 * therefore cleared right before the input, so that setup traffic does not count.
 */
#include "ime_fixture.h"

#include "platform/headless_ime.h"
#include "platform/imm_backend.h"

#include <vector>

using namespace wmtest;

namespace {

using ImmDetach = ImeFixture;

// Takes one UTF-16 unit from each recorded WM_CHAR of this window, so characters that went to
// another window cannot make a comparison pass.
std::u16string CharsOf(HWND hwnd) {
    std::u16string text;
    for (const Seen& s : Recorder::Get().Of(WM_CHAR))
        if (s.hwnd == hwnd) text.push_back(static_cast<char16_t>(s.wParam));
    return text;
}

// Adds up all three kinds over all windows, so a zero also rules out a composition that went to
// top_ in place of edit_.
size_t CompositionMessages() {
    return Recorder::Get().Of(WM_IME_STARTCOMPOSITION).size() +
           Recorder::Get().Of(WM_IME_COMPOSITION).size() +
           Recorder::Get().Of(WM_IME_ENDCOMPOSITION).size();
}

TEST_F(ImmDetach, DetachingReturnsTheContextAndLeavesTheWindowWithout) {
    HIMC own = ImmGetContext(edit_);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ImmAssociateContext(edit_, nullptr), own);
    EXPECT_EQ(ImmGetContext(edit_), nullptr);
    EXPECT_TRUE(yplat::ImeDetached(edit_));
    EXPECT_EQ(ImmAssociateContext(edit_, nullptr), nullptr) << "detached twice";
    EXPECT_NE(ImmGetContext(top_), nullptr) << "other windows keep theirs";
    EXPECT_FALSE(yplat::ImeDetached(top_));
}

TEST_F(ImmDetach, ADetachedWindowGetsNoCompositionButPlainCharacters) {
    ImmAssociateContext(edit_, nullptr);
    ClearLog();
    ASSERT_TRUE(yplat::headless::CommitImeText(u"a\u65e5"));
    EXPECT_EQ(CompositionMessages(), 0u);
    EXPECT_EQ(CharsOf(edit_), u"a\u65e5");
}

TEST_F(ImmDetach, ComposingStepsReachADetachedWindowOnlyAsItsResult) {
    ImmAssociateContext(edit_, nullptr);
    ClearLog();
    const std::vector<yplat::ImeStep> steps = {
        {yplat::ImeStep::Kind::Start, u"", 0},
        {yplat::ImeStep::Kind::Update, u"ni", 2},
        {yplat::ImeStep::Kind::Result, u"\u4f60", 0},
        {yplat::ImeStep::Kind::End, u"", 0},
    };
    // The steps are handed to top_, yet the text is expected in edit_. Only the Result step leaves
    // a trace: "ni" from the Update step must not arrive as characters, so four accepted steps end
    // in one WM_CHAR.
    for (const yplat::ImeStep& step : steps)
        EXPECT_TRUE(yplat::DeliverImeStep(top_, step));
    EXPECT_EQ(CompositionMessages(), 0u);
    EXPECT_EQ(CharsOf(edit_), u"\u4f60");
}

TEST_F(ImmDetach, KeysOfADetachedWindowArriveAsCharacters) {
    ImmAssociateContext(edit_, nullptr);
    ClearLog();
    yplat::headless::TypeText(u"pw1");
    yplat::headless::PumpMessages();
    EXPECT_EQ(CharsOf(edit_), u"pw1");
    EXPECT_EQ(CompositionMessages(), 0u);
}

TEST_F(ImmDetach, RestoringBringsTheSameContextAndTheCompositionBack) {
    HIMC own = ImmAssociateContext(edit_, nullptr);
    // The return value is the previous context, here null, so null alone does not mean failure.
    // The ImmGetContext that follows shows that the association took effect.
    EXPECT_EQ(ImmAssociateContext(edit_, own), nullptr) << "it had none";
    EXPECT_EQ(ImmGetContext(edit_), own);
    EXPECT_FALSE(yplat::ImeDetached(edit_));
    ClearLog();
    yplat::headless::CommitImeText(u"x");
    ExpectSequence({{edit_, WM_IME_STARTCOMPOSITION},
                    {edit_, WM_IME_COMPOSITION},
                    {edit_, WM_CHAR},
                    {edit_, WM_IME_ENDCOMPOSITION}},
                   "restored");
}

// Null stands both for a refusal and for a window that had no context, so the state afterwards
// decides. ImeDetached is still true after topContext was offered, and the last ImmGetContext
// shows that own was accepted.
TEST_F(ImmDetach, AnotherWindowsContextIsRefused) {
    HIMC topContext = ImmGetContext(top_);
    HIMC own = ImmAssociateContext(edit_, nullptr);
    EXPECT_EQ(ImmAssociateContext(edit_, topContext), nullptr);
    EXPECT_TRUE(yplat::ImeDetached(edit_));
    EXPECT_EQ(ImmAssociateContext(edit_, reinterpret_cast<HIMC>(uintptr_t{0x7777})), nullptr);
    EXPECT_EQ(ImmAssociateContext(nullptr, own), nullptr);
    EXPECT_EQ(ImmAssociateContext(edit_, own), nullptr);
    EXPECT_EQ(ImmGetContext(edit_), own);
}

TEST_F(ImmDetach, TheDisplayFollowsTheContextOfTheFocusWindow) {
    // The question is put to top_, but the answer follows whichever window has the focus, so both
    // moving the focus and changing the focused window's context must switch it.
    EXPECT_TRUE(yplat::headless::NativeImeEnabled(top_));
    HIMC own = ImmAssociateContext(edit_, nullptr);
    EXPECT_FALSE(yplat::headless::NativeImeEnabled(top_)) << "the focus lost its context";
    SetFocus(top_);
    EXPECT_TRUE(yplat::headless::NativeImeEnabled(top_)) << "the focus went to one with a context";
    SetFocus(edit_);
    EXPECT_FALSE(yplat::headless::NativeImeEnabled(top_));
    ImmAssociateContext(edit_, own);
    EXPECT_TRUE(yplat::headless::NativeImeEnabled(top_));
}

TEST_F(ImmDetach, DetachingAnUnfocusedWindowLeavesTheDisplayAlone) {
    HWND other = Child("other", top_, {30, 120, 230, 160}, 2);
    ImmAssociateContext(other, nullptr);
    EXPECT_TRUE(yplat::headless::NativeImeEnabled(top_));
    // The detached state was stored with the window earlier and takes effect on the display only
    // now, when the focus arrives.
    SetFocus(other);
    EXPECT_FALSE(yplat::headless::NativeImeEnabled(top_));
}

} // namespace
