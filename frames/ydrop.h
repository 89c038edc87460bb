// Files dragged from the shell: the drop target registered for a window, which
// turns the drag into window event 21801 (OnNotify), its registration hook, and
// the readers of the dragged data.
#pragma once

#include "foundation/ystr.h"
#include "platform/winole.h"
#include "window/ymsg.h"

#include <cstdint>

class YWin;

// The drag event: OnNotify (kDropEvent, phase, payload); the payload holds the
// key state and the point relative to the window's top-left corner.
constexpr int kDropEvent = 21801;
enum YDropPhase { kDropEnter = 1, kDropOver = 2, kDropLeave = 3, kDropDrop = 4 };
enum YDropPayloadWord { kDropWordKeys = 0, kDropWordX = 1, kDropWordY = 2 };

// The effect of the keys held: Ctrl and Shift link, Shift alone moves, else copy.
DWORD YDrop_EffectFromKeys(DWORD keyState);

class YDropTarget final : public IDropTarget {
public:
    explicit YDropTarget(YWin* window);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    // The dragged data while an enter or drop event is delivered, else null.
    IDataObject* DataObject() const { return data_; }
    bool Accepted() const { return accepted_; }
    // Revoked: events from a drag still holding the target reach no window.
    void Detach() { window_ = nullptr; }

private:
    ~YDropTarget() = default;
    // Stores the point (relative to the window's top-left corner) and the keys.
    void Store(DWORD keyState, POINTL point);
    int Send(int phase, IDataObject* data);

    int references_ = 1;
    bool accepted_ = false;
    YWin* window_;
    int x_ = 0;
    int y_ = 0;
    DWORD keyState_ = 0;
    IDataObject* data_ = nullptr;
};

// Registers a drop target for a window and revokes it when the window goes.
class YDropC : public YWinMsgHook {
public:
    YDropC() = default;
    ~YDropC();
    YDropC(const YDropC&) = delete;
    YDropC& operator=(const YDropC&) = delete;

    // Creates, locks and registers the target and puts this hook first in the
    // window's chain; false (nothing left behind) when locking or registering fails.
    bool Register(YWin* window);
    // WM_DESTROY revokes the target; every message goes on to the next hook.
    LRESULT Filter(YMsg* msg, bool* handled) override;

    YDropTarget* Target() const { return target_; }

private:
    void Revoke();

    YWinMsgHook* next_ = nullptr;
    YDropTarget* target_ = nullptr;
    YWin* window_ = nullptr;
};

// The data object offers the format in global memory.
bool YDrop_HasFormat(IDataObject* data, CLIPFORMAT format);
// CF_TEXT: the text; CF_HDROP: the names joined by "\n"; any other format an
// empty text. Reads stay inside the block. False when the data is not there.
bool YDrop_ReadFileList(YStr& out, IDataObject* data, CLIPFORMAT format);
