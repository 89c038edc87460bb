/*
 * Checks which key, character and hot key events a window reports, in what order, and which of
 * them travel on to its parent or owner. Each test plays keys into the focused child and compares
 * the shared log with an exact list. Entries carry the window's prefix, so those without one come
 * from the child and those with "top:" from its parent; kd, ku and ch mark key down, key up and
 * character, followed by the code in hexadecimal. The global keyboard grab is state shared by the
 * tests and is reset after each.
 */
#include "levelprobe.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <sstream>

namespace {

using leveltest::LevelProbe;
using ::testing::ElementsAreArray;
namespace hl = yplat::headless;

// A name that is not in the map stands for its first character, so letters are written as
// capitals: A gives 0x41, the key code.
UINT VkOf(const std::string& name) {
    static const std::map<std::string, UINT> names = {
        {"Shift", VK_SHIFT}, {"Ctrl", VK_CONTROL}, {"Alt", VK_MENU},    {"Tab", VK_TAB},
        {"F1", VK_F1},       {"F4", VK_F4},        {"Num5", VK_NUMPAD5}};
    auto it = names.find(name);
    return it != names.end() ? it->second : static_cast<UINT>(name[0]);
}

// Plays "+Key" (down), "-Key" (up) and "Key" (press) tokens, pumping after each.
void PlayKeys(const std::string& keys) {
    std::istringstream in(keys);
    std::string token;
    while (in >> token) {
        if (token[0] == '+')
            hl::KeyDown(VkOf(token.substr(1)));
        else if (token[0] == '-')
            hl::KeyUp(VkOf(token.substr(1)));
        else
            hl::PressKey(VkOf(token));
        hl::PumpMessages();
    }
}

class Keys : public leveltest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        top_ = Top("top:");
        edit_ = Kid(top_, {10, 10, 109, 59}, "");
        edit_->SetFocus();
        Pump();
        // Taking the focus writes log entries too; dropping them here lets the tests compare the
        // whole log.
        log_.clear();
    }
    void TearDown() override {
        // The grab is global, so a test that stops early would otherwise leave it set for the
        // tests that follow.
        YKeyboardGrab = nullptr;
        LevelTest::TearDown();
    }

    LevelProbe* top_ = nullptr;
    LevelProbe* edit_ = nullptr;
};

struct KeyCase {
    const char* keys;
    std::vector<std::string> log;
};

// A modifier that goes down and up with no other key between gets an extra key down after its
// release: 163 for Shift, 162 for Ctrl, 161 for Alt. In the nested case Shift still counts as
// alone while Ctrl is held, but Ctrl does not, because Shift came between. Ctrl and Alt with A
// give no character, and Num5 is reported as the digit key 0x35.
TEST_F(Keys, LoneModifiersAreKeysOfTheirOwn) {
    top_->logKeys = false;
    const KeyCase cases[] = {
        {"+Shift -Shift", {"kd:10", "ku:10", "kd:163"}},
        {"+Shift A -Shift", {"kd:10", "kd:41", "ch:41", "ku:41", "ku:10"}},
        {"+Ctrl -Ctrl", {"kd:11", "ku:11", "kd:162"}},
        {"+Alt -Alt", {"kd:12", "ku:12", "kd:161"}},
        {"+Ctrl +Shift -Shift -Ctrl", {"kd:11", "kd:10", "ku:10", "kd:163", "ku:11"}},
        {"+Ctrl A -Ctrl", {"kd:11", "kd:41", "ku:41", "ku:11"}},
        {"+Alt A -Alt", {"kd:12", "kd:41", "ku:41", "ku:12"}},
        {"Num5", {"kd:35", "ch:35", "ku:35"}},
        {"A", {"kd:41", "ch:61", "ku:41"}},
    };
    for (const KeyCase& c : cases) {
        log_.clear();
        PlayKeys(c.keys);
        EXPECT_THAT(log_, ElementsAreArray(c.log)) << c.keys;
    }
}

// The child finishes its own handling of a message, lone Shift included, before the parent sees
// it. That is why kd:163 stands before top:ku:10. The parent then works out the lone Shift again
// for itself.
TEST_F(Keys, KeysBubbleToTheParentThatRunsItsOwnPipeline) {
    PlayKeys("+Shift -Shift");
    EXPECT_THAT(log_, ElementsAreArray(
                          {"kd:10", "top:kd:10", "ku:10", "kd:163", "top:ku:10", "top:kd:163"}));
}

TEST_F(Keys, StopFlagKeepsKeysButAltAndAltF4StillBubble) {
    // This flag holds back plain keys only; Alt and Alt+F4 still reach the parent until the second
    // flag below is set as well.
    edit_->SetFocusFlags(YWin3::kFocusStopKeys, true);
    PlayKeys("A");
    EXPECT_THAT(log_, ElementsAreArray({"kd:41", "ch:61", "ku:41"}));
    log_.clear();
    PlayKeys("+Alt F4 -Alt");
    EXPECT_THAT(log_, ElementsAreArray({"kd:12", "top:kd:12", "kd:73", "top:kd:73", "ku:73",
                                        "top:ku:73", "ku:12", "top:ku:12"}));
    log_.clear();
    edit_->SetFocusFlags(YWin3::kFocusKeepSysKeys, true);
    PlayKeys("+Alt F4 -Alt");
    EXPECT_THAT(log_, ElementsAreArray({"kd:12", "kd:73", "ku:73", "ku:12"}));
}

// A key passes from an owned window to its owner only while the owner takes
// input: not while a modal loop disables it, nor while it is hidden behind a
// window that stands in for it.
TEST_F(Keys, KeysDoNotBubbleIntoADisabledOrHiddenOwner) {
    LevelProbe* owned = Top("owned:", {150, 150, 349, 299});
    owned->SetOwner(top_);
    const struct {
        const char* what;
        std::function<void(bool)> set;
    } cases[] = {
        {"disabled", [this](bool on) { top_->EnableTree(!on); }},
        {"hidden", [this](bool on) { on ? top_->Hide() : top_->Show(); }},
    };
    // Sets the focus anew each time, since hiding or disabling the owner can move it, and clears
    // the log only after that. The log is returned by value, so the matcher gets a copy.
    const auto typeInOwned = [&] {
        owned->SetFocus();
        Pump();
        log_.clear();
        PlayKeys("A");
        return log_;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        EXPECT_THAT(typeInOwned(), ElementsAreArray({"owned:kd:41", "owned:ch:61", "owned:ku:41"}));
        // Undoing the state must bring the bubbling back, which also leaves the owner usable for
        // the next case.
        c.set(false);
        EXPECT_THAT(typeInOwned(), ElementsAreArray({"owned:kd:41", "top:kd:41", "owned:ch:61",
                                                     "top:ch:61", "owned:ku:41", "top:ku:41"}));
    }
    owned->SetOwner(nullptr);
}

TEST_F(Keys, OperationsThatStopKeepTheKeyFromTheParent) {
    // Only the key down is held back: the character and the key up of the same key still reach the
    // parent.
    edit_->stopKeys = {'A'};
    PlayKeys("A");
    EXPECT_THAT(log_, ElementsAreArray({"kd:41", "ch:61", "top:ch:61", "ku:41", "top:ku:41"}));
}

TEST_F(Keys, HotKeyTakesTheKeyDownBeforeEverythingElse) {
    // The hot key entry takes the place of kd:53, while the key up is reported as usual.
    edit_->hotKeys = {'S'};
    top_->logKeys = false;
    PlayKeys("+Ctrl S -Ctrl");
    EXPECT_THAT(log_, ElementsAreArray({"kd:11", "hot:53", "ku:53", "ku:11"}));
}

TEST_F(Keys, RepeatedKeyDownIsIgnoredAndEndsAPendingModifier) {
    top_->logKeys = false;
    // The low word of the last argument is the repeat count, here 2. The message is dropped
    // although bit 30, the previous key state, is clear.
    SendMessageW(edit_->Handle(), WM_KEYDOWN, 'A', 0x001E0002);
    EXPECT_TRUE(log_.empty());
    hl::KeyDown(VK_SHIFT);
    Pump();
    // A repeat of Shift itself (count 3, bit 30 set) logs nothing but ends the wait for a lone
    // Shift, so the release gives ku:10 without kd:163.
    SendMessageW(edit_->Handle(), WM_KEYDOWN, VK_SHIFT, 0x402A0003);
    hl::KeyUp(VK_SHIFT);
    Pump();
    EXPECT_THAT(log_, ElementsAreArray({"kd:10", "ku:10"})) << "no lone Shift";
}

TEST_F(Keys, ZeroKeyCodeAndSysCharAreDropped) {
    top_->logKeys = false;
    SendMessageW(edit_->Handle(), WM_KEYDOWN, 0, 1);
    // Bit 29 says that Alt is held. Neither this message nor the Escape character below may leave
    // an entry.
    SendMessageW(edit_->Handle(), WM_SYSCHAR, 'a', 1 | (1 << 29));
    SendMessageW(edit_->Handle(), WM_CHAR, 0x1B, 1);
    EXPECT_TRUE(log_.empty());
}

TEST_F(Keys, WithoutTheSysKeyFlagAltKeysTakeTheDefaultCourse) {
    top_->logKeys = false;
    // Without this flag not even Alt's own key down is logged; plain keys are unaffected.
    edit_->SetFocusFlags(YWin3::kFocusSysKeys, false);
    PlayKeys("+Alt A -Alt");
    EXPECT_TRUE(log_.empty());
    PlayKeys("B");
    EXPECT_THAT(log_, ElementsAreArray({"kd:42", "ch:62", "ku:42"}));
}

TEST_F(Keys, KeyboardGrabTakesEveryKeyMessageUntilItsWindowGoesAway) {
    top_->logKeys = false;
    LevelProbe* grab = Kid(top_, {200, 10, 259, 39}, "grab:");
    grab->SetFocusFlags(YWin3::kFocusStopKeys, true);
    // The focus stays on the other child; the grab alone redirects the messages, lone Shift
    // handling included.
    YKeyboardGrab = grab;
    PlayKeys("A +Shift -Shift");
    EXPECT_THAT(log_, ElementsAreArray({"grab:kd:41", "grab:ch:61", "grab:ku:41", "grab:kd:10",
                                        "grab:ku:10", "grab:kd:163"}));
    // The new window is the last entry in the fixture's list; taking it out before the delete
    // keeps a dead pointer out of that list. Deleting the window also clears the grab, so the keys
    // go to the focused child again.
    owned_.pop_back();
    delete grab;
    EXPECT_EQ(YKeyboardGrab, nullptr);
    log_.clear();
    PlayKeys("A");
    EXPECT_THAT(log_, ElementsAreArray({"kd:41", "ch:61", "ku:41"}));
}

TEST_F(Keys, FocusFlagFollowsTheFocusAndTheParentLearnsOfIt) {
    struct Host : LevelProbe {
        using LevelProbe::LevelProbe;
        YWin0* lastChild = nullptr;
        void OnChildFocus(YWin0* child) override { lastChild = child; }
    };
    // Built by hand because Kid returns a plain LevelProbe. It is not put in the fixture's list,
    // so the test deletes it itself, after its child.
    auto* host = new Host(&log_, "host:");
    host->SetKind(YWin0::kChild);
    host->SetStyleBits(YWin0::kStyleVisible, true);
    ASSERT_TRUE(host->Create({200, 100, 299, 199}, top_, 0));
    LevelProbe* inner = Kid(host, {5, 5, 20, 20}, "inner:");
    EXPECT_TRUE(edit_->HasFocus());
    inner->SetFocus();
    Pump();
    EXPECT_FALSE(edit_->HasFocus());
    EXPECT_TRUE(inner->HasFocus());
    EXPECT_EQ(host->lastChild, inner);
    EXPECT_THAT(log_, ::testing::Contains("inner:setfocus"));
    owned_.pop_back();
    delete inner;
    delete host;
}

} // namespace
