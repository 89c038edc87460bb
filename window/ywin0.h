// The lowest level of every window object: the window handle, creation and its
// operations, the shared window procedure, the lowest message handler, closing,
// the nested modal loop, inclusive geometry, anchoring and docking of children.
#pragma once

#include "foundation/ygeom.h"
#include "foundation/ylist.h"
#include "foundation/ystr.h"
#include "platform/winuser.h"
#include "window/ymsg.h"

#include <cstdint>

class YWin0;

// Payload of a library notification (OnNotify).
struct YNotifyPayload {
    std::int32_t words[8] = {};
};

// The children and tab-order members of a window that hosts children. The
// lists do not own the windows they point to.
struct YChildList {
    YLList<YWin0*> children; // created with this window as parent (not kinds 0 and 4)
    YLList<YWin0*> members;  // windows whose owner is this window
    YStr tabOrder;           // members' control ids in decimal, comma-separated
    std::uint8_t closed = 0; // set by Close and WM_DESTROY; ends RunModal
    int tabPosition = 1;     // 1-based index into the tab order, 0 when none
};

class YWin0 {
public:
    // Style word.
    static constexpr std::uint16_t kKindMask = 0x000F;
    static constexpr std::uint16_t kStyleInitial = 0x0010;
    static constexpr std::uint16_t kStyleVisible = 0x0020;
    static constexpr std::uint16_t kStyleScreenPopup = 0x0040;
    static constexpr std::uint16_t kStyleModal = 0x0080;
    static constexpr std::uint16_t kStyleRectArg = 0x0100;
    static constexpr std::uint16_t kStyleHostsChildren = 0x0200;
    static constexpr std::uint16_t kStyleParentDisabled = 0x0400;
    static constexpr std::uint16_t kStylePalette = 0x0800;
    static constexpr int kDockShift = 12;
    // State word.
    static constexpr std::uint16_t kStateEraseBkgnd = 0x0001;
    static constexpr std::uint16_t kStateNoSizeBorder = 0x0002;
    static constexpr std::uint16_t kStateQueryOpen = 0x0004;
    static constexpr std::uint16_t kStateCapture = 0x0008;
    static constexpr std::uint16_t kStateReportSize = 0x0010;
    static constexpr std::uint16_t kStateReportMove = 0x0020;
    static constexpr std::uint16_t kStateInResize = 0x0040;
    static constexpr std::uint16_t kStateTransparent = 0x0080;
    static constexpr int kSizeStateShift = 8;
    static constexpr std::uint16_t kSizeStateMask = 0x0700;
    // Input flags.
    static constexpr std::uint16_t kInputTabStop = 0x1;
    static constexpr std::uint16_t kInputMouseActivate = 0x2;
    static constexpr std::uint16_t kInputNotifyParent = 0x4;
    // Anchor bits.
    static constexpr std::uint32_t kAnchorLeftFromRight = 0x02;
    static constexpr std::uint32_t kAnchorTopFromBottom = 0x04;
    static constexpr std::uint32_t kAnchorRightFromRight = 0x08;
    static constexpr std::uint32_t kAnchorBottomFromBottom = 0x10;
    static constexpr std::uint32_t kAnchorRightIsWidth = 0x20;
    static constexpr std::uint32_t kAnchorBottomIsHeight = 0x40;
    static constexpr std::uint32_t kAnchorOnParentMove = 0x80;

    enum Kind {
        kMain = 0,
        kChild = 1,
        kPopup = 2,
        kCaptionPopup = 3,
        kSecondary = 4,
        kOverlappedChild = 5
    };
    enum Dock {
        kDockNone = 0,
        kDockFill = 1,
        kDockTop = 2,
        kDockBottom = 3,
        kDockLeft = 4,
        kDockRight = 5
    };
    enum SizeState { kSizeNormal = 0, kSizeRestored = 1, kSizeMinimized = 2, kSizeMaximized = 3 };

    YWin0(const YWin0&) = delete;
    YWin0& operator=(const YWin0&) = delete;

    // Virtual operations in slot order (slots 3 and 39 are reserved and unused).
    virtual int ClassLevel();                                             // 0
    virtual ~YWin0();                                                     // 1
    virtual int GetResult();                                              // 2
    virtual void SetMouseActivate(bool on);                               // 4
    virtual void SetMouseActivateTree(bool on);                           // 5
    virtual bool GetMouseActivate();                                      // 6
    virtual LRESULT DefaultProc(YMsg* msg);                               // 7
    virtual LRESULT HandleMessage(YMsg* msg);                             // 8
    virtual bool RegisterClass(const char16_t* className);                // 9
    virtual const char16_t* ClassName();                                  // 10
    virtual void PreRegisterClass(WNDCLASSEXW* wc);                       // 11
    virtual bool CanCreate(YWin0* parent);                                // 12
    virtual void GetCreateStyles(DWORD* style, DWORD* exStyle);           // 13
    virtual int RunModal();                                               // 14
    virtual void PumpUntil(std::uint8_t* flag);                           // 15
    virtual void OnPreCreate();                                           // 16
    virtual void OnCreate(bool* cancel);                                  // 17
    virtual void OnInit();                                                // 18
    virtual void OnCreated(bool* cancel);                                 // 19
    virtual void OnAfterCreate();                                         // 20
    virtual void OnShow();                                                // 21
    virtual void OnHide();                                                // 22
    virtual void OnMove();                                                // 23
    virtual void OnResize(int sizeState);                                 // 24
    virtual void OnSizeState(int sizeState);                              // 25
    virtual void OnEnable();                                              // 26
    virtual void OnDisable();                                             // 27
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);                       // 28
    virtual void OnQueryOpen(bool* cancel);                               // 29
    virtual void OnClose(bool* cancel);                                   // 30
    virtual void OnDestroy();                                             // 31
    virtual void OnRawLButtonDown();                                      // 32
    virtual void OnRawRButtonDown();                                      // 33
    virtual void OnRawLButtonUp();                                        // 34
    virtual void OnRawMouseMove();                                        // 35
    virtual void OnChildFocus(YWin0* child);                              // 36
    virtual bool HasFocus();                                              // 37
    virtual void RestoreFocus();                                          // 38
    virtual int OnNotify(int code, int argument, YNotifyPayload payload); // 40

    // Creation and kind.
    bool Create(const YRect& rect, YWin0* parent, std::uint16_t id);
    void SetKind(int kind);
    int GetKind() const { return style_ & kKindMask; }
    void SetInitialRect(int left, int top, int right, int bottom);
    const YRect& InitialRect() const { return rect_; }

    // Showing, closing and modality.
    void Show();
    void Hide();
    bool Close(int result);
    void EnableTree(bool enable, int unused = 0);
    void BringToTop();

    // Text.
    bool SetText(const YStr& text);
    int GetText(YStr& text);

    bool IsVisible() const;
    bool IsEnabled() const;
    // Enabled and shown: no modal loop runs over it and no window stands in its place.
    bool TakesInput() const;
    bool IsMaximized() const;

    // Geometry in inclusive rectangles.
    YRect GetWindowRect() const;
    YRect GetClientRect() const;
    YRect GetRectInParent() const;
    YPoint GetScreenPos() const;
    YSize GetWindowSize() const;
    YPoint ScreenToClient(int x, int y) const;
    YPoint ClientToScreen(int x, int y) const;
    void SetRect(bool redraw, int left, int top, int right, int bottom);
    void Move(int x, int y);
    void Resize(int width, int height);
    void FitToWorkArea();

    // Anchoring and docking.
    void ApplyAnchors(int right, int bottom);
    void LayoutChildren();
    void ReanchorChildren();

    // Mouse capture and focus.
    void SetCapture();
    void ReleaseCapture();
    void SetFocus();
    void Redraw();

    // Lists.
    void DetachFromParent();
    static void RemoveOwned(YWin0* owner, YWin0* window);
    // Top-level windows made over this one keep it as their parent without
    // being among its children: they outlive it as orphans too.
    void OrphanTopLevels();
    void SetTabOrder(const YStr& text);
    void AppendTabOrder(const YStr& text);

    // Fields.
    HWND Handle() const { return hwnd_; }
    YWin0* Parent() const { return parent_; }
    YWin0* Owner() const { return owner_; }
    void SetOwner(YWin0* owner) { owner_ = owner; }
    std::uint16_t Id() const { return id_; }
    YStr& Name() { return name_; }
    std::uint16_t StyleWord() const { return style_; }
    void SetStyleBits(std::uint16_t bits, bool on);
    std::uint16_t StateWord() const { return state_; }
    void SetStateBits(std::uint16_t bits, bool on);
    int SizeStateOf() const { return (state_ & kSizeStateMask) >> kSizeStateShift; }
    std::uint32_t Anchors() const { return anchors_; }
    void SetAnchors(std::uint32_t anchors) { anchors_ = anchors; }
    int GetDock() const { return style_ >> kDockShift; }
    void SetDock(int dock);
    std::uint8_t Mnemonic() const { return mnemonic_; }
    void SetMnemonic(std::uint8_t code) { mnemonic_ = code; }
    YChildList* Children() const { return childList_; }
    YWinMsgHook* MessageHook() const { return hook_; }
    void SetMessageHook(YWinMsgHook* hook) { hook_ = hook; }
    std::uint16_t InputFlags() const { return input_; }
    void SetInputFlags(std::uint16_t flags) { input_ = flags; }
    int ShowCommand() const { return showCmd_; }
    void SetShowCommand(int cmd) { showCmd_ = cmd; }

    // The object held by a window handle of a registered class, or null.
    static YWin0* FromHandle(HWND hwnd);
    // The styles of the window kinds that every class of the library uses.
    void KindCreateStyles(DWORD* style, DWORD* exStyle);

protected:
    YWin0();
    // Frees the lists, leaves the parent and the owner, destroys the handle.
    void Destroy();

private:
    int NextSizeState(WPARAM request) const;
    LRESULT OnSizeMessage(WPARAM request);
    LRESULT OnCloseMessage();
    bool FinishCreate();
    void LayoutFill(const YRect& work);

    HWND hwnd_ = nullptr;
    YWin0* parent_ = nullptr;
    YWin0* owner_ = nullptr;
    std::uint16_t id_ = 0;
    YStr name_;
    int result_ = 0;
    std::uint16_t style_ = 0x31;
    std::uint16_t state_ = kStateEraseBkgnd | kStateQueryOpen | kStateReportSize | kStateReportMove;
    YRect rect_;
    std::uint32_t anchors_ = 0;
    std::uint8_t mnemonic_ = 0;
    YChildList* childList_ = nullptr;
    YWinMsgHook* hook_ = nullptr;
    std::uint16_t input_ = kInputTabStop | kInputMouseActivate;
    int showCmd_ = SW_SHOWNORMAL;
};

// The window procedure of every class registered by window objects.
LRESULT CALLBACK YWin0_WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The program instance the window classes are registered with.
HINSTANCE YWin0_Instance();
