// A keyboard-level window that records its mouse, key and focus operations,
// and a fixture that builds such windows on the headless desktop.
#pragma once

#include "platform/headless.h"
#include "window/ywin3.h"
#include "window/ywinapp.h"

#include "winfixture.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace leveltest {

// Builds windows that keep what they are sent, so that tests can check the routing of mouse, key
// and focus input. Each LevelProbe stores mouse events and characters in its own lists, and writes
// key and focus events as tagged text to a log that several probes can share, which shows their
// order across windows. LevelTest creates the top-level windows and children, and Join links them
// for tab order. Hex gives key and character codes their log form: 0x1B becomes "1B".
inline std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
}

class LevelProbe : public YWin3 {
public:
    LevelProbe(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    std::vector<YMouseEvent> downs, doubles, moves, wheels, ups, childDowns;
    std::vector<YChar> chars;
    std::vector<std::string> texts;
    std::vector<YPoint> ncMoves;
    std::set<std::uint32_t> hotKeys;  // keys that OnHotKey takes (key downs)
    std::set<std::uint32_t> stopKeys; // keys that OnKeyDown stops
    std::vector<int> imePhases;
    bool activateOnClick = false;
    bool logKeys = true;

    void GetCreateStyles(DWORD* style, DWORD* exStyle) override {
        KindCreateStyles(style, exStyle);
    }
    void OnButtonDown(YMouseEvent e) override { downs.push_back(e); }
    void OnDoubleClick(YMouseEvent e) override { doubles.push_back(e); }
    void OnMouseMove(YMouseEvent e) override { moves.push_back(e); }
    void OnMouseWheel(YMouseEvent e) override { wheels.push_back(e); }
    void OnButtonUp(YMouseEvent e) override { ups.push_back(e); }
    void OnChildButtonDown(YMouseEvent e) override { childDowns.push_back(e); }
    void OnMouseActivate(bool* activate) override { *activate = activateOnClick; }
    LRESULT OnNcMouseMove(YMsg, int x, int y) override {
        ncMoves.push_back({x, y});
        return 0;
    }
    // Key ups and keys outside hotKeys are declined without a log entry. With tag "a:" and key
    // 0x41 in hotKeys, a key down logs "a:hot:41" and returns true.
    bool OnHotKey(YWin3*, YKey key, int keyDown) override {
        if (!keyDown || !hotKeys.count(key.key)) return false;
        Note("hot:" + Hex(key.key));
        return true;
    }
    void OnKeyDown(YKey key, bool* stop) override {
        Note("kd:" + Hex(key.key));
        // The key is logged before this check, so a stopped key still shows up in the log.
        if (stopKeys.count(key.key)) *stop = true;
    }
    void OnKeyUp(YKey key, bool*) override { Note("ku:" + Hex(key.key)); }
    void OnChar(YChar c, YStr* text, bool*) override {
        chars.push_back(c);
        // A null CStr is stored as an empty string, because building a std::string from a null
        // pointer is undefined. It also keeps texts and chars the same length, index for index.
        texts.push_back(text->CStr() ? text->CStr() : "");
        Note("ch:" + Hex(c.code));
    }
    void OnIme(int phase) override { imePhases.push_back(phase); }
    void OnSetFocus() override { Note("setfocus"); }
    void OnTabFocusChanged(std::uint16_t from, std::uint16_t to) override {
        Note("tab:" + std::to_string(from) + ">" + std::to_string(to));
    }

    // Clearing logKeys silences focus and tab entries as well as keys; the event lists are still
    // filled.
    void Note(const std::string& what) {
        if (log_ && logKeys) log_->push_back(tag_ + what);
    }

private:
    std::vector<std::string>* log_;
    std::string tag_;
};

class LevelTest : public wintest::WinTest {
protected:
    void TearDown() override {
        // Newest first, so a child made under another child is deleted before its parent. The base
        // TearDown follows once these windows are gone.
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
            delete *it;
        owned_.clear();
        wintest::WinTest::TearDown();
    }
    // A shown top-level window (kind 4) that hosts children.
    LevelProbe* Top(const char* tag, YRect r = {100, 100, 499, 399}) {
        auto* p = new LevelProbe(&log_, tag);
        p->SetKind(YWin0::kSecondary);
        p->SetInitialRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, p), p);
        p->Show();
        // Delivers the messages queued by creating and showing the window before the test gets it.
        yplat::headless::PumpMessages();
        return p;
    }
    // A shown child at a rectangle of the parent's client area.
    LevelProbe* Kid(YWin0* parent, YRect r, const char* tag, std::uint16_t id = 0,
                    bool hosts = false) {
        auto* p = new LevelProbe(&log_, tag);
        p->SetKind(YWin0::kChild);
        p->SetStyleBits(YWin0::kStyleVisible, true);
        p->SetStyleBits(YWin0::kStyleHostsChildren, hosts);
        EXPECT_TRUE(p->Create(r, parent, id));
        // Only windows made by Kid are put in owned_, so a test must not delete them itself.
        owned_.push_back(p);
        return p;
    }
    // Makes the window a tab-order member of the owner.
    static void Join(YWin0* owner, YWin0* member) {
        // Sets both directions of the link: the member's owner and the owner's member list.
        // Members are appended, so the order of the Join calls is the list order.
        member->SetOwner(owner);
        owner->Children()->members.AddTail(member);
    }
    static void Pump() { yplat::headless::PumpMessages(); }

    std::vector<LevelProbe*> owned_;
};

} // namespace leveltest
