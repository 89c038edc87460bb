/*
 * Checks keyboard focus, activation and key input by feeding keys to the headless desktop, pumping
 * messages and comparing what the recorder logged. The fixture starts from a shown top-level
 * window with two children and an empty log, and tests clear the log again before a step whose
 * messages they examine. Handlers set with On let a test look at the state from inside a message.
 * Tests that loop over cases share one set of windows and one key state, so a case has to undo
 * what it changed.
 */
#include "tests/platform/wm_fixture.h"

using namespace wmtest;
namespace hl = yplat::headless;

namespace {

class FocusTest : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        // Painting, mouse and positioning traffic stays out of the log, so the expected sequences
        // can be written out without it. WM_SIZE and WM_MOVE are not on the list and do show up in
        // the activation test.
        Recorder::Get().ignored = {WM_NCHITTEST,         WM_SETCURSOR,       WM_NCPAINT,
                                   WM_ERASEBKGND,        WM_PAINT,           WM_GETMINMAXINFO,
                                   WM_NCCALCSIZE,        WM_MOUSEMOVE,       WM_NCMOUSEMOVE,
                                   WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};
        frame = TopLevel("frame", {0, 0, 400, 300});
        a = Child("a", frame, {10, 10, 110, 40}, 1);
        b = Child("b", frame, {10, 50, 110, 80}, 2);
        ShowWindow(frame, SW_SHOW);
        hl::PumpMessages();
        ClearLog();
    }
    // The filter asks who has the focus now, not when the message arrived, so call this while the
    // window that took the keys still has it. The range also holds WM_CHAR and the system forms,
    // so a plain letter gives three entries.
    std::vector<Seen> KeyMessages() {
        std::vector<Seen> out;
        for (const Seen& s : Log())
            if (s.msg >= WM_KEYFIRST && s.msg <= WM_KEYLAST && s.hwnd == GetFocus())
                out.push_back(s);
        return out;
    }
    HWND frame{}, a{}, b{};
};

TEST_F(FocusTest, FocusMovesBetweenChildrenKillBeforeSet) {
    SetFocus(a);
    ClearLog();
    HWND focusDuringKill = nullptr;
    On(a, WM_KILLFOCUS, [&](HWND, UINT, WPARAM, LPARAM, bool*) {
        // By the time the old window hears of the loss, GetFocus already names the new one.
        focusDuringKill = GetFocus();
        return LRESULT{0};
    });
    EXPECT_EQ(SetFocus(b), a);
    ExpectSequence({{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}, "focus change");
    // WM_KILLFOCUS names the window that gains the focus, WM_SETFOCUS the one that lost it.
    EXPECT_EQ(Log()[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(Log()[1].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(focusDuringKill, b);
    EXPECT_EQ(GetFocus(), b);
    ClearLog();
    EXPECT_EQ(SetFocus(b), b);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FocusTest, HidingTheFocusedChildGivesTheFocusToItsParent) {
    SetFocus(a);
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(GetFocus(), frame);
    SetFocus(b);
    DestroyWindow(b);
    // Where the focus goes is left open here; it must just not stay on a destroyed window.
    EXPECT_NE(GetFocus(), b);
    EXPECT_FALSE(IsWindow(b));
}

TEST_F(FocusTest, KeyMessagesCarryTheLParamBits) {
    SetFocus(a);
    hl::KeyDown('A');
    hl::KeyDown('A'); // auto-repeat
    hl::KeyUp('A');
    hl::KeyDown(VK_LEFT);
    hl::PumpMessages();
    auto keys = KeyMessages();
    // Down and character for the first A, the same again for the repeat, one up, and the down of
    // the left arrow, which makes no character.
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[0].wParam, WPARAM{'A'});
    // Repeat count 1 in the low word, scan code 0x1E in bits 16 to 23. The auto-repeat adds bit 30
    // and gives 0x401E0001; the release adds bit 31 as well and gives 0xC01E0001.
    EXPECT_EQ(static_cast<DWORD>(keys[0].lParam), 0x001E0001u);
    EXPECT_EQ(keys[1].msg, static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(keys[1].wParam, WPARAM{'a'});
    EXPECT_EQ(static_cast<DWORD>(keys[2].lParam), 0x401E0001u); // previous state down
    EXPECT_EQ(keys[4].msg, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(static_cast<DWORD>(keys[4].lParam), 0xC01E0001u);
    EXPECT_EQ(keys[5].wParam, WPARAM{VK_LEFT});
    EXPECT_TRUE(static_cast<DWORD>(keys[5].lParam) & (1u << 24));
}

// One key press with modifiers held around it, the messages expected for that key in order, and
// the character it makes, 0 when it makes none.
struct CharCase {
    std::vector<UINT> held;
    UINT vk;
    std::vector<UINT> messages;
    WPARAM character;
};

class CharTest : public FocusTest, public ::testing::WithParamInterface<CharCase> {};

TEST_P(CharTest, TranslateMessageMakesTheCharacter) {
    const CharCase c = GetParam();
    SetFocus(a);
    for (UINT h : c.held)
        hl::KeyDown(h);
    hl::PressKey(c.vk);
    for (UINT h : c.held)
        hl::KeyUp(h);
    hl::PumpMessages();
    std::vector<UINT> got;
    WPARAM ch = 0;
    for (const Seen& s : Log())
        if (s.hwnd == a && (s.wParam == c.vk || s.msg == WM_CHAR || s.msg == WM_SYSCHAR)) {
            got.push_back(s.msg);
            if (s.msg == WM_CHAR || s.msg == WM_SYSCHAR) ch = s.wParam;
        }
    EXPECT_EQ(got, c.messages);
    EXPECT_EQ(ch, c.character);
}

// Ctrl with a letter gives the letter's place in the alphabet, so Z makes 26. F10 takes the system
// messages even without Alt, and Delete makes no character.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharTest,
    ::testing::Values(CharCase{{}, 'Q', {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 'q'},
                      CharCase{{VK_SHIFT}, 'Q', {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 'Q'},
                      CharCase{{VK_CONTROL}, 'Z', {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 26},
                      CharCase{{VK_MENU}, 'F', {WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}, 'f'},
                      CharCase{{}, VK_F10, {WM_SYSKEYDOWN, WM_SYSKEYUP}, 0},
                      CharCase{{}, VK_NUMPAD5, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, '5'},
                      CharCase{{}, VK_RETURN, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 13},
                      CharCase{{VK_SHIFT}, '1', {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, '!'},
                      CharCase{{}, VK_DELETE, {WM_KEYDOWN, WM_KEYUP}, 0}));

TEST_F(FocusTest, GetKeyStateFollowsTheRetrievedMessages) {
    SetFocus(a);
    SHORT shiftAtA = 0, asyncAtA = 0;
    On(a, WM_KEYDOWN, [&](HWND, UINT, WPARAM w, LPARAM, bool*) {
        if (w == 'A') {
            shiftAtA = GetKeyState(VK_SHIFT);
            asyncAtA = GetAsyncKeyState(VK_SHIFT);
        }
        return LRESULT{0};
    });
    // Shift and A are pressed and let go before a message is pumped. When the A is handled,
    // GetKeyState still reports Shift down, as of that message, while GetAsyncKeyState sees it
    // already let go.
    hl::KeyDown(VK_SHIFT);
    hl::PressKey('A');
    hl::KeyUp(VK_SHIFT);
    hl::PumpMessages();
    EXPECT_LT(shiftAtA, 0);
    EXPECT_EQ(asyncAtA, 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    hl::PressKey(VK_CAPITAL);
    hl::PumpMessages();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
}

TEST_F(FocusTest, TypedTextArrivesAsCharacters) {
    SetFocus(b);
    hl::TypeText(u"Hi! \u00E9\u3042");
    hl::PumpMessages();
    std::u16string typed;
    for (const Seen& s : Recorder::Get().Of(WM_CHAR))
        typed.push_back(static_cast<char16_t>(s.wParam));
    EXPECT_EQ(typed, u"Hi! \u00E9\u3042");
}

TEST_F(FocusTest, MapVirtualKeyGivesScanCodesAndUnshiftedCharacters) {
    // Letters come back as capitals although no Shift is involved, and a key without a character,
    // such as F1, gives 0.
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), static_cast<UINT>('A'));
    EXPECT_EQ(MapVirtualKeyW(VK_OEM_2, MAPVK_VK_TO_CHAR), static_cast<UINT>('/'));
    EXPECT_EQ(MapVirtualKeyW('1', MAPVK_VK_TO_CHAR), static_cast<UINT>('1'));
    EXPECT_EQ(MapVirtualKeyW(VK_F1, MAPVK_VK_TO_CHAR), 0u);
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
    EXPECT_EQ(MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK), static_cast<UINT>('A'));
}

TEST_F(FocusTest, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys) {
    SetFocus(nullptr);
    hl::PressKey('B');
    hl::PumpMessages();
    const auto sys = Recorder::Get().Of(WM_SYSKEYDOWN);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].hwnd, frame);
    // Bit 29 would say that Alt is held; clear, it shows that the system message comes from the
    // lack of focus.
    EXPECT_FALSE(static_cast<DWORD>(sys[0].lParam) & (1u << 29));
}

// A modal loop disables its owner: the owner gets no key while it runs, whether it has
// the focus, a child of it asks for it, or nothing has it and the owner is active.
TEST_F(FocusTest, ADisabledWindowAndItsChildrenTakeNoKeys) {
    const struct {
        const char* what;
        HWND* disabled;
        HWND* focus; // asked for after the disabling
    } cases[] = {
        {"the active frame without focus", &frame, nullptr},
        {"a child of the disabled frame", &frame, &a},
        {"the disabled child itself", &a, &a},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(b);
        EnableWindow(*c.disabled, FALSE);
        SetFocus(c.focus ? *c.focus : nullptr);
        ClearLog();
        hl::PressKey('B');
        hl::PumpMessages();
        int keys = 0;
        // Counts key messages to whichever window got them, where KeyMessages would look at the
        // focused one alone.
        for (const Seen& s : Log())
            keys += s.msg >= WM_KEYFIRST && s.msg <= WM_KEYLAST;
        EXPECT_EQ(keys, 0);
        EnableWindow(*c.disabled, TRUE);
        SetFocus(a);
        ClearLog();
        hl::PressKey('B');
        hl::PumpMessages();
        EXPECT_EQ(KeyMessages().size(), 3u) << "enabled again, it takes the key and its character";
    }
}

// Keys that no window takes while a modal loop disables the frame still move the key
// state: a Ctrl let go under a file dialog is up after it, and Alt+F is a menu key again.
TEST_F(FocusTest, KeysNoWindowTakesStillMoveTheKeyState) {
    const struct {
        const char* what;
        UINT vk;
        bool downBefore; // else pressed while disabled and held
        WPARAM altF;     // the system character Alt+F gives afterwards
    } cases[] = {
        {"Ctrl let go", VK_CONTROL, true, 'f'},
        {"the left Ctrl let go", VK_LCONTROL, true, 'f'},
        {"Shift pressed and held", VK_SHIFT, false, 'F'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(a);
        if (c.downBefore) hl::KeyDown(c.vk);
        hl::PumpMessages();
        EnableWindow(frame, FALSE);
        c.downBefore ? hl::KeyUp(c.vk) : hl::KeyDown(c.vk);
        hl::PumpMessages();
        EnableWindow(frame, TRUE);
        // Disabling the frame may have cost the child its focus, so it is asked for again before
        // Alt+F.
        SetFocus(a);
        EXPECT_EQ(GetKeyState(c.vk) < 0, !c.downBefore);
        ClearLog();
        hl::KeyDown(VK_MENU);
        hl::PressKey('F');
        hl::KeyUp(VK_MENU);
        if (!c.downBefore) hl::KeyUp(c.vk);
        hl::PumpMessages();
        const auto chars = Recorder::Get().Of(WM_SYSCHAR);
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].hwnd, a);
        EXPECT_EQ(chars[0].wParam, c.altF);
    }
}

// The desktop's word on the keys held, after its focus moved or a grab of its
// own ended, puts right what the program could not see: an Alt let go inside
// the window manager's Alt+F4 grab is up, so A types a character again; a key
// pressed while another client had the focus is down; toggles stay.
TEST_F(FocusTest, TheKeysTheDesktopHoldsBecomeTheKeyState) {
    const struct {
        const char* what;
        std::vector<UINT> seenDown; // pressed where the program saw it
        std::vector<UINT> held;     // what the desktop then says
        // Generic and sided codes are both listed, since a held VK_SHIFT must also show as
        // VK_LSHIFT.
        std::vector<UINT> down, up; // the key state afterwards
        UINT aMessage;              // what A makes then
    } cases[] = {
        {"Alt let go in the manager's grab", {VK_MENU}, {}, {}, {VK_MENU, VK_LMENU}, WM_KEYDOWN},
        {"the right Alt let go, Ctrl held",
         {VK_CONTROL, VK_RMENU},
         {VK_CONTROL},
         {VK_CONTROL, VK_LCONTROL},
         {VK_MENU, VK_RMENU},
         WM_KEYDOWN},
        {"Shift pressed elsewhere and held", {}, {VK_SHIFT}, {VK_SHIFT, VK_LSHIFT}, {}, WM_KEYDOWN},
        {"Alt pressed elsewhere and held", {}, {VK_LMENU}, {VK_MENU, VK_LMENU}, {}, WM_SYSKEYDOWN},
    };
    // Caps Lock is turned on once, ahead of the cases, since a second press would turn it off;
    // each case then checks that the desktop's word leaves it on.
    hl::PressKey(VK_CAPITAL);
    hl::PumpMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(a);
        for (UINT vk : c.seenDown)
            hl::KeyDown(vk);
        hl::PumpMessages();
        hl::DesktopHoldsKeys(c.held);
        hl::PumpMessages();
        for (UINT vk : c.down) {
            EXPECT_LT(GetKeyState(vk), 0) << vk;
            EXPECT_TRUE(GetAsyncKeyState(vk) & 0x8000) << vk;
        }
        for (UINT vk : c.up) {
            EXPECT_GE(GetKeyState(vk), 0) << vk;
            EXPECT_FALSE(GetAsyncKeyState(vk) & 0x8000) << vk;
        }
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "Caps Lock stays on";
        ClearLog();
        hl::PressKey('A');
        hl::PumpMessages();
        const std::vector<Seen> keys = KeyMessages();
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys[0].msg, c.aMessage);
        // An empty list lets go of what the case left held, so the next one starts with those keys
        // up.
        hl::DesktopHoldsKeys({});
        hl::PumpMessages();
    }
}

TEST_F(FocusTest, AltF4ClosesTheTopLevelThroughTheDefaults) {
    SetFocus(a);
    hl::KeyDown(VK_MENU);
    hl::PressKey(VK_F4);
    hl::KeyUp(VK_MENU);
    hl::PumpMessages();
    // No handler is set here for the keys or for WM_CLOSE, so default handling turns Alt+F4 into
    // the close and the close into the end of the frame.
    EXPECT_EQ(Recorder::Get().Of(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(FocusTest, ActivationMovesBetweenTopLevelsAndTheApplication) {
    HWND other = TopLevel("other", {500, 0, 700, 200});
    ClearLog();
    ShowWindow(other, SW_SHOW);
    // The old window hears that it is inactive before the new one hears that it is active, and the
    // focus moves after both.
    ExpectSequence({{other, WM_SHOWWINDOW},
                    {frame, WM_NCACTIVATE},
                    {frame, WM_ACTIVATE},
                    {other, WM_NCACTIVATE},
                    {other, WM_ACTIVATE},
                    {frame, WM_KILLFOCUS},
                    {other, WM_SETFOCUS},
                    {other, WM_SIZE},
                    {other, WM_MOVE}},
                   "second window");
    EXPECT_EQ(Recorder::Get().Of(WM_ACTIVATE)[0].lParam, reinterpret_cast<LPARAM>(other));
    ClearLog();
    hl::FocusElsewhere();
    hl::PumpMessages();
    ExpectSequence({{other, WM_NCACTIVATE},
                    {other, WM_ACTIVATE},
                    {other, WM_ACTIVATEAPP},
                    {frame, WM_ACTIVATEAPP},
                    {other, WM_KILLFOCUS}},
                   "application deactivated");
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    ClearLog();
    SetActiveWindow(frame);
    // One for each top-level window, as when the application lost its activation.
    EXPECT_EQ(Recorder::Get().Of(WM_ACTIVATEAPP).size(), 2u);
    EXPECT_EQ(GetFocus(), frame);
    DestroyWindow(frame);
    EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(FocusTest, HidingTheActiveOwnedWindowActivatesItsOwner) {
    HWND dialog = TopLevel("dialog", {50, 50, 200, 200}, WS_POPUP | WS_CAPTION, 0, frame);
    HWND tip = TopLevel("tip", {300, 300, 350, 320}, WS_POPUP, 0, frame);
    // The tip is a second owned window, visible but not activated, so the test also shows that the
    // owner is preferred to it when the dialog goes.
    ShowWindow(tip, SW_SHOWNOACTIVATE);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(GetActiveWindow(), dialog);
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), frame);
}

} // namespace
