// The popup window that carries a drop-down list, and the thread mouse hook
// that watches the pointer while a drop-down list is open.
#pragma once

#include "foundation/ygeom.h"
#include "window/ywin.h"

#include <cstdint>

// Hangs below its control without taking the activation and passes the
// hosted list's selection on under its own id.
class YPopupListBase : public YWin {
public:
    static constexpr std::uint16_t kCodeSelected = 3;

    YPopupListBase();
    ~YPopupListBase() override;

    LRESULT HandleMessage(YMsg* msg) override;                                  // 8
    void OnInit() override;                                                     // 18
    void OnCreated(bool* cancel) override;                                      // 19
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    std::uint16_t HostedId() const { return hostedId_; }
    void SetHostedId(std::uint16_t id) { hostedId_ = id; }

private:
    std::uint16_t hostedId_ = 0;
};

// Codes of the hook's WM_COMMAND: the low word says where the pointer is, the
// high word what it did.
constexpr std::uint16_t kDropDownOutside = 203;
constexpr std::uint16_t kDropDownInside = 204;
enum YDropDownAction {
    kDropDownOther = 0,
    kDropDownPress = 1,
    kDropDownMove = 2,
    kDropDownRelease = 3
};

// Registers the window and the two screen rectangles (inclusive) and hooks the
// mouse of the current thread; false when a window is registered already, a
// hook is installed, the window is null or no hook came back.
bool YDropDownHook_Install(YWin0* window, const YRect& first, const YRect& second);
// Unhooks and clears the registered window, the rectangles and the hook.
void YDropDownHook_Remove();
// The registered window, null when no drop-down list is open.
YWin0* YDropDownHook_Window();
// The action a mouse message stands for.
int YDropDownHook_Action(UINT message);
LRESULT CALLBACK YDropDownHook_Proc(int code, WPARAM wParam, LPARAM lParam);
