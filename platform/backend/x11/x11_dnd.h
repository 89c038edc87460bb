// File drops onto our top-level X windows over XDND (version 5). The drag's
// enter, position, leave and drop messages become the calls of the drop target
// registered for the window under the pointer (or its nearest parent with one),
// or a posted WM_DROPFILES for a window with WS_EX_ACCEPTFILES. text/uri-list
// is the one type taken: it becomes a CF_HDROP block of local paths.
#pragma once

#include "platform/backend/x11/x11_transfer.h"
#include "platform/winole.h"

#include <memory>
#include <string>
#include <vector>

namespace yplat {

class X11DragData;

class X11Dnd final : public std::enable_shared_from_this<X11Dnd> {
public:
    static constexpr int kVersion = 5;

    // `service` keeps getting its events while a drop's data is read.
    X11Dnd(Display* display, x11::EventService* service);
    ~X11Dnd();

    // Marks a top-level window as a drop target for XDND sources.
    void Advertise(::Window window);
    // Takes the XDND messages that reach the X window of native `native`.
    bool Handle(const XEvent& ev, int native);
    void Detach();

    // The paths of the drag in progress, read from its source; false when it
    // gives no list. A list that names no local file gives none: its CF_HDROP
    // block is empty, so that the target can say so.
    bool ReadPaths(std::vector<std::u16string>& paths);

private:
    struct Drag {
        ::Window source = 0;
        ::Window window = 0; // ours, the one the messages reach
        int native = 0;
        int version = 0;
        bool files = false; // the source offers text/uri-list
        Time time = CurrentTime;
        POINT point{}; // screen
        DWORD keys = 0;
        Atom requested = 0;
        HWND hwnd{};                   // the window taking the drag now
        IDropTarget* target = nullptr; // its registered target (a reference), or null
        DWORD effect = DROPEFFECT_NONE;
        X11DragData* data = nullptr; // a reference
    };

    void OnEnter(const XClientMessageEvent& m, int native);
    void OnPosition(const XClientMessageEvent& m);
    void OnLeave(const XClientMessageEvent& m);
    void OnDrop(const XClientMessageEvent& m);
    bool StillRegistered(const Drag& drag);
    void LeaveTarget(Drag& drag);
    void Release(Drag& drag);
    bool DropFiles(const Drag& drag);
    DWORD KeyState();
    Atom ActionOf(DWORD effect, Atom requested) const;
    void SendStatus(const Drag& drag);
    void SendFinished(const Drag& drag, bool done, DWORD effect);

    Display* display_ = nullptr;
    x11::EventService* service_ = nullptr;
    ::Window requestor_ = 0;
    Atom aware_, enter_, position_, status_, leave_, drop_, finished_, selection_, typeList_,
        uriList_, copy_, move_, link_, property_;
    std::string hostName_;
    Time dataTime_ = CurrentTime; // of the last position or drop
    Drag drag_;
};

} // namespace yplat
