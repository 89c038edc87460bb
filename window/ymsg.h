// The message record handed to every message handler, and the message filter a
// window may hold.
#pragma once

#include "platform/winuser.h"

struct YMsg {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A filter consulted by the lowest message level before it handles a message.
// Chaining several filters is the filter's own business.
class YWinMsgHook {
public:
    // Sets *handled when the message is consumed; the result is then returned.
    virtual LRESULT Filter(YMsg* msg, bool* handled) = 0;

protected:
    ~YWinMsgHook() = default;
};
