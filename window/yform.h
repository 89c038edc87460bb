// Holders of one top-level window: creation through the registry, modal or
// modeless showing, destruction.
#pragma once

#include "foundation/yalloc.h"
#include "window/ywin0.h"

#include <cstdint>
#include <utility>

class YFormClass {
public:
    YFormClass() = default;
    YFormClass(const YFormClass&) = delete;
    YFormClass& operator=(const YFormClass&) = delete;
    // Destroys a modal window that still exists; a modeless one is the registry's.
    virtual ~YFormClass();

    // Takes the window over; false (and the object deleted) when creation fails.
    bool Create(YWin0* parent, std::uint16_t id, YWin0* window);
    // Modal windows: the owner's tree is disabled and a nested loop runs until Close.
    void Show();
    // Destroys a registered window and forgets it.
    void Destroy();

    YWin0* Window() const { return window_; }
    YWin0* Owner() const { return owner_; }
    std::uint16_t Id() const { return id_; }

private:
    YWin0* window_ = nullptr;
    YWin0* owner_ = nullptr;
    std::uint16_t id_ = 0;
};

// The holder of one window class: builds the object and creates its window.
template <class T> class YForm : public YFormClass {
public:
    template <class... Args> bool Create(YWin0* parent, std::uint16_t id, Args&&... args) {
        T* window = YAlloc_New<T>(std::forward<Args>(args)...);
        return window && YFormClass::Create(parent, id, window);
    }
    T* Get() const { return static_cast<T*>(Window()); }
};
