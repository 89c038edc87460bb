// The keyboard level: key messages turned into key events and offered to hot
// keys, mnemonics and the Tab walk, then to the key operations, then passed up;
// lone modifier keys; activation and focus; the focus chain of the members;
// input method results; the charset of the keyboard layout.
#pragma once

#include "foundation/ystr.h"
#include "window/ykey.h"
#include "window/ywin2.h"

#include <cstdint>

class YWin3 : public YWin2 {
public:
    // Focus flags.
    static constexpr std::uint16_t kFocusRoot = 0x01;
    static constexpr std::uint16_t kFocusNested = 0x02;
    static constexpr std::uint16_t kFocusSysKeys = 0x04;
    static constexpr std::uint16_t kFocusStopKeys = 0x08;
    static constexpr std::uint16_t kFocusMnemonics = 0x10;
    static constexpr std::uint16_t kFocusTabWalk = 0x20;
    static constexpr std::uint16_t kFocusKeepSysKeys = 0x40;
    static constexpr std::uint16_t kFocusHas = 0x80;
    // Key state.
    static constexpr std::uint16_t kPendingMask = 0x07;
    static constexpr std::uint16_t kPendingAlt = 0x01;
    static constexpr std::uint16_t kPendingShift = 0x02;
    static constexpr std::uint16_t kPendingCtrl = 0x04;
    static constexpr std::uint16_t kComposing = 0x08;
    static constexpr std::uint16_t kShiftAloneSent = 0x20;
    static constexpr std::uint16_t kCtrlAloneSent = 0x40;
    // Phases of OnIme.
    enum ImePhase {
        kImeStart = 1,
        kImeEnd = 2,
        kImeResult = 3,
        kImeComposition = 4,
        kImeCursor = 5,
        kImeNoMoveCaret = 6
    };

    ~YWin3() override;
    int ClassLevel() override;                 // 0
    LRESULT HandleMessage(YMsg* msg) override; // 8
    bool HasFocus() override;                  // 37
    void RestoreFocus() override;              // 38

    // Virtual operations in slot order.
    virtual void OnKeyEvent(YKeyEvent event);                             // 62
    virtual void OnKeyMessage(YMsg* msg);                                 // 63
    virtual bool OnHotKey(YWin3* window, YKey key, int keyDown);          // 64
    virtual void PassTabToParent();                                       // 65
    virtual void FilterSysKey(YKey key, bool* stop);                      // 66
    virtual void OnIme(int phase);                                        // 67
    virtual void OnChar(YChar character, YStr* text, bool* stop);         // 68
    virtual void OnKeyDown(YKey key, bool* stop);                         // 69
    virtual void OnKeyUp(YKey key, bool* stop);                           // 70
    virtual void OnSetFocus();                                            // 71
    virtual void OnKillFocus();                                           // 72
    virtual void OnActivate(int how);                                     // 73
    virtual void OnDeactivate();                                          // 74
    virtual void OnTabFocusChanged(std::uint16_t from, std::uint16_t to); // 75
    virtual void OnInputLangChange();                                     // 76
    virtual bool FocusNextControl(int direction);                         // 77
    virtual bool FocusByMnemonic(std::uint32_t key);                      // 78
    virtual void SyncTabStop(YWin0* member);                              // 79

    std::uint16_t FocusFlags() const { return focusFlags_; }
    void SetFocusFlags(std::uint16_t bits, bool on);
    std::uint16_t CurrentTabId() const { return currentTabId_; }
    YCharset KeyboardCharset() const { return keyboardCharset_; }
    std::uint16_t KeyState() const { return keyState_; }
    // The window that receives this window's bubbled keys: the parent with input
    // flag bit 2 or without owner, else the owner.
    YWin0* KeyTarget() const;

protected:
    YWin3();

private:
    YKeyEvent BuildKeyEvent(const YMsg* msg);
    YChar TypedChar(std::uint32_t unit, std::uint32_t* kind);
    void KeyDownPart(const YKeyEvent& event);
    void CharPart(const YKeyEvent& event);
    void KeyUpPart(const YKeyEvent& event);
    bool WalkOrMnemonic(const YKey& key);
    void LoneModifier(YKey key, std::uint32_t code, bool* stop);
    void Bubble(const YKeyEvent& event);
    void EndPendingAbove();
    LRESULT OnImeComposition(YMsg* msg);
    LRESULT OnSetFocusMessage();
    bool TakesTabFocus(YWin0* member) const;

    std::uint16_t focusFlags_ = kFocusRoot | kFocusSysKeys | kFocusMnemonics | kFocusTabWalk;
    std::uint16_t currentTabId_ = 0;
    YCharset keyboardCharset_ = kCharsetBasic;
    std::uint16_t keyState_ = 0;
    char16_t pendingHighSurrogate_ = 0;
};

// The window that receives every key message while a menu or a drag runs; null
// when none. Cleared when the window goes away.
extern YWin3* YKeyboardGrab;

// The charset of the current keyboard layout, computed once and shared by all
// windows until an input-language change recomputes it.
YCharset YWin3_KeyboardCharset();
YCharset YWin3_RecomputeKeyboardCharset();

// The window as a keyboard level when its class level is above the mouse
// level (only those take passed keys), else null.
YWin3* YWin3_KeyLevel(YWin0* window);
