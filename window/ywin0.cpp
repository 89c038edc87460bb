/*
 * Creates and tears down the native window behind an object and keeps the links between windows in
 * step. Create runs the veto and preparation hooks, registers the class, asks a virtual for the
 * styles, makes the handle, joins the parent's child list and ends in FinishCreate, which runs the
 * creation hooks and the first layout. Destroy cuts those links before it gives up the handle. The
 * style word, the state word and the child list are shared by these steps. The kind should be set
 * before Create, because it decides the native parent and the child list is allocated only there.
 */
#include "window/ywin0.h"

#include "platform/winres.h"
#include "window/ywinapp.h"
#include "window/ywinlog.h"

namespace {

constexpr const char16_t* kDefaultClass = u"YWindow";
constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

bool IsTopLevelKind(int kind) {
    return kind == YWin0::kMain || kind == YWin0::kSecondary;
}

// Turns two inclusive edges into a size, so 0 and 9 give 10. Reversed edges give the same size,
// and equal edges give 1 rather than 0.
int Extent(int from, int to) {
    return (to >= from ? to - from : from - to) + 1;
}

} // namespace

// The address of a static stays the same for the whole run, so registering, looking up and
// creating a class agree on one instance.
HINSTANCE YWin0_Instance() {
    // Any non-null value names the program's own resources to the loader.
    static char instance;
    return reinterpret_cast<HINSTANCE>(&instance);
}

YWin0::YWin0() {
    YWinCount_AddObject(1);
}

YWin0::~YWin0() {
    Destroy();
}

// When the destructor calls this, the derived parts are already gone, so any virtual call made
// while DestroyWindow sends its messages lands on this class's versions.
void YWin0::Destroy() {
    if (childList_) {
        // Children and members outlive this window only as orphans.
        YChildList* list = childList_;
        // Cleared before the walk, so code that tests childList_ sees a window without children
        // while the list is taken apart.
        childList_ = nullptr;
        for (YListNode* n = list->children.GetHead(); n; n = n->next)
            static_cast<YWin0*>(n->item)->parent_ = nullptr;
        for (YListNode* n = list->members.GetHead(); n; n = n->next)
            static_cast<YWin0*>(n->item)->owner_ = nullptr;
        YAlloc_Delete(list);
    }
    DetachFromParent();
    if (owner_) RemoveOwned(owner_, this);
    OrphanTopLevels();
    YWinApp_ForgetWindow(this);
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    YWinCount_AddObject(-1);
    name_.Free();
}

int YWin0::ClassLevel() {
    return 0x100;
}

int YWin0::GetResult() {
    return result_;
}

void YWin0::SetMouseActivate(bool on) {
    input_ = on ? (input_ | kInputMouseActivate) : (input_ & ~kInputMouseActivate);
}

// Recurses through the child lists, so grandchildren follow too; windows linked only as members
// keep their setting.
void YWin0::SetMouseActivateTree(bool on) {
    SetMouseActivate(on);
    if (!childList_) return;
    for (YListNode* n = childList_->children.GetHead(); n; n = n->next)
        static_cast<YWin0*>(n->item)->SetMouseActivateTree(on);
}

bool YWin0::GetMouseActivate() {
    return (input_ & kInputMouseActivate) != 0;
}

LRESULT YWin0::DefaultProc(YMsg* msg) {
    return DefWindowProcW(msg->window, msg->message, msg->wParam, msg->lParam);
}

const char16_t* YWin0::ClassName() {
    return nullptr;
}

void YWin0::PreRegisterClass(WNDCLASSEXW*) {}

bool YWin0::CanCreate(YWin0*) {
    return true;
}

// YWin1 replaces this choice with KindCreateStyles. Here only the top-level kinds and kPopup are
// singled out, and the rest become bordered child windows.
void YWin0::GetCreateStyles(DWORD* style, DWORD* exStyle) {
    const int kind = GetKind();
    if (IsTopLevelKind(kind))
        *style = kOverlapped;
    else if (kind == kPopup)
        *style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION;
    else
        *style = kChildStyle | WS_BORDER;
    if (style_ & kStyleVisible) *style |= WS_VISIBLE;
    *exStyle = WS_EX_NOPARENTNOTIFY;
}

// Besides filling the two words, the popup cases record kStateNoSizeBorder in state_, where it
// stays until SetStateBits clears it.
void YWin0::KindCreateStyles(DWORD* style, DWORD* exStyle) {
    *exStyle = 0;
    switch (GetKind()) {
    case kMain:
        *style = kOverlapped;
        *exStyle = WS_EX_NOPARENTNOTIFY;
        break;
    case kSecondary:
        *style = kOverlapped;
        *exStyle = WS_EX_NOPARENTNOTIFY;
        break;
    case kPopup:
        *style = WS_POPUP | WS_CLIPCHILDREN;
        state_ |= kStateNoSizeBorder;
        break;
    case kCaptionPopup:
        *style = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION;
        *exStyle = WS_EX_NOPARENTNOTIFY;
        state_ |= kStateNoSizeBorder;
        break;
    case kOverlappedChild:
        *style = kChildStyle | WS_OVERLAPPEDWINDOW;
        break;
    default:
        *style = kChildStyle;
        break;
    }
    // Comes after the switch so that a bit set earlier by a caller also strips the frame that
    // WS_OVERLAPPEDWINDOW brings in.
    if (state_ & kStateNoSizeBorder) *style &= ~static_cast<DWORD>(WS_THICKFRAME);
    if (style_ & kStyleVisible) *style |= WS_VISIBLE;
    if (state_ & kStateTransparent) *exStyle |= WS_EX_TRANSPARENT;
}

// Waits in PumpUntil on the closed flag, then returns the result that Close stored. The flag is
// reset first, since a window closed earlier would otherwise end the wait at once. Without a child
// list there is no flag, and the call returns 0 immediately. The object must outlive the loop,
// because result_ is read afterwards.
int YWin0::RunModal() {
    if (!childList_) return 0;
    childList_->closed = 0;
    PumpUntil(&childList_->closed);
    return result_;
}

void YWin0::PumpUntil(std::uint8_t* flag) {
    YWinApp_PumpUntil(flag);
}

// An override has to call this version if OnInit is still to run at this point.
void YWin0::OnPreCreate() {
    OnInit();
}

void YWin0::OnCreate(bool*) {}
void YWin0::OnInit() {}
void YWin0::OnCreated(bool*) {}
void YWin0::OnAfterCreate() {}
void YWin0::OnShow() {}
void YWin0::OnHide() {}
void YWin0::OnMove() {}
void YWin0::OnResize(int) {}
void YWin0::OnSizeState(int) {}
void YWin0::OnEnable() {}
void YWin0::OnDisable() {}
void YWin0::OnGetMinMaxInfo(MINMAXINFO*) {}
void YWin0::OnQueryOpen(bool*) {}
void YWin0::OnClose(bool*) {}
void YWin0::OnDestroy() {}
void YWin0::OnRawLButtonDown() {}
void YWin0::OnRawRButtonDown() {}
void YWin0::OnRawLButtonUp() {}
void YWin0::OnRawMouseMove() {}

// Climbs the parent chain one level at a time. Each level reports itself, so a grandparent
// receives its own direct child, not the window that started the call.
void YWin0::OnChildFocus(YWin0*) {
    if (parent_) parent_->OnChildFocus(this);
}

bool YWin0::HasFocus() {
    return hwnd_ && hwnd_ == GetFocus();
}

void YWin0::RestoreFocus() {}

int YWin0::OnNotify(int, int, YNotifyPayload) {
    return 0;
}

// A class that is already registered is accepted as it stands, so PreRegisterClass shapes it only
// at first registration and later windows of that name share the outcome.
bool YWin0::RegisterClass(const char16_t* className) {
    WNDCLASSW existing;
    if (GetClassInfoW(YWin0_Instance(), className, &existing)) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = YWin0_WindowProc;
    // Room for the object pointer that Create stores at offset 0 and FromHandle reads back.
    wc.cbWndExtra = sizeof(YWin0*);
    wc.hInstance = YWin0_Instance();
    wc.hIcon = static_cast<HICON>(LoadImageW(YWin0_Instance(), MAKEINTRESOURCEW(20001), IMAGE_ICON,
                                             0, 0, LR_SHARED | LR_DEFAULTSIZE));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = className;
    YWinApp_RememberClass(className);
    // Runs after the defaults are filled in, so an override can change them. The class name must
    // stay, because it has already been remembered and Create goes on to use it.
    PreRegisterClass(&wc);
    if (!RegisterClassExW(&wc)) {
        YWinLog_Error(kErrClassRegister, "ywin0", __LINE__);
        return false;
    }
    return true;
}

// Returns true at once when a handle exists. Otherwise false means a veto by CanCreate, a failed
// registration or native creation, or a cancel raised in the creation hooks.
bool YWin0::Create(const YRect& rect, YWin0* parent, std::uint16_t id) {
    if (hwnd_) return true;
    if (!CanCreate(parent)) return false;
    id_ = id;
    parent_ = parent;
    OnPreCreate();
    YRect r = rect_;
    if (style_ & kStyleRectArg) {
        rect_ = rect;
        r = rect;
        // With anchors, rect_ holds offsets rather than a final place. The window starts at the
        // parent's client size, or 11 by 11 when the parent has no handle, and ApplyAnchors
        // resolves the offsets when the parent lays out its children.
        if (anchors_) {
            r = parent && parent->hwnd_ ? parent->GetClientRect() : YRect{0, 0, 10, 10};
        }
    }
    const int kind = GetKind();
    // Top-level kinds get no native parent; for them only parent_ records the link.
    HWND parentHandle = parent && !IsTopLevelKind(kind) ? parent->hwnd_ : nullptr;
    const char16_t* className = ClassName();
    if (!className) className = kDefaultClass;
    if (!RegisterClass(className)) return false;
    DWORD style = 0;
    DWORD exStyle = 0;
    GetCreateStyles(&style, &exStyle);
    HWND hwnd =
        CreateWindowExW(exStyle, className, u"", style, r.left, r.top, Extent(r.left, r.right),
                        Extent(r.top, r.bottom), parentHandle, nullptr, YWin0_Instance(), this);
    if (!hwnd) {
        YWinLog_Error(kErrWindowCreate, "ywin0", __LINE__);
        return false;
    }
    hwnd_ = hwnd;
    YWinCount_AddWindow(1);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(this));
    // Joining after the handle exists keeps windows that failed to be created out of the parent's
    // list. A parent without a child list does not track its children.
    if (!IsTopLevelKind(kind) && parent && parent->childList_)
        parent->childList_->children.AddTail(this);
    childList_ = (style_ & kStyleHostsChildren) ? YAlloc_New<YChildList>() : nullptr;
    return FinishCreate();
}

// Both creation hooks share one flag and both run, so OnCreated can still see or withdraw a cancel
// raised in OnCreate.
bool YWin0::FinishCreate() {
    bool cancel = false;
    OnCreate(&cancel);
    OnCreated(&cancel);
    if (cancel) {
        const int kind = GetKind();
        // A cancelled top-level window does not stay behind without its object's consent.
        if (IsTopLevelKind(kind) && hwnd_) DestroyWindow(hwnd_);
        if (kind == kMain) YWinApp_Exit(kExitStartFailed);
        return false;
    }
    // Children made inside the creation hooks are already listed, so they are placed before
    // OnAfterCreate and the first OnResize run.
    LayoutChildren();
    if (childList_) {
        for (YListNode* n = childList_->children.GetHead(); n; n = n->next) {
            YWin0* child = static_cast<YWin0*>(n->item);
            if (child->GetKind() == kChild) child->OnAfterCreate();
        }
    }
    OnMove();
    OnSizeState(kSizeNormal);
    OnResize(kSizeNormal);
    return true;
}

void YWin0::SetKind(int kind) {
    style_ = static_cast<std::uint16_t>((style_ & ~kKindMask) | (kind & kKindMask));
    if (hwnd_) {
        DWORD style = 0;
        DWORD exStyle = 0;
        GetCreateStyles(&style, &exStyle);
        // SetWindowLongW replaces the whole style word, so the live visibility has to be carried
        // over.
        if (IsWindowVisible(hwnd_)) style |= WS_VISIBLE;
        SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(style));
        SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle));
        // Windows caches frame data, so the new styles take full effect only with
        // SWP_FRAMECHANGED.
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    } else if (kind == kChild) {
        style_ |= kStyleRectArg;
    }
    if (kind == kMain || kind == kSecondary || kind == kOverlappedChild)
        style_ |= kStyleHostsChildren;
    if (kind == kMain) state_ &= ~(kStateReportSize | kStateReportMove);
}

void YWin0::SetInitialRect(int left, int top, int right, int bottom) {
    rect_.Set(left, top, right, bottom);
}

void YWin0::SetStyleBits(std::uint16_t bits, bool on) {
    style_ = on ? (style_ | bits) : (style_ & ~bits);
}

void YWin0::SetStateBits(std::uint16_t bits, bool on) {
    state_ = on ? (state_ | bits) : (state_ & ~bits);
}

// Keeps the low twelve bits and puts the dock in the top four: dock 3 on 0x0031 gives 0x3031.
void YWin0::SetDock(int dock) {
    style_ = static_cast<std::uint16_t>((style_ & 0x0FFF) | ((dock & 0xF) << kDockShift));
}

// The window procedure is compared before the extra bytes are read, because offset 0 of a foreign
// window could hold anything. Class names must fit in 63 characters to be found.
YWin0* YWin0::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    WNDCLASSW wc;
    WCHAR name[64];
    if (!GetClassNameW(hwnd, name, 64) || !GetClassInfoW(YWin0_Instance(), name, &wc) ||
        wc.lpfnWndProc != YWin0_WindowProc)
        return nullptr;
    return reinterpret_cast<YWin0*>(GetWindowLongPtrA(hwnd, 0));
}

// Leaves only the parent's list; parent_ keeps its value.
void YWin0::DetachFromParent() {
    if (!parent_ || !parent_->childList_) return;
    YLList<YWin0*>& children = parent_->childList_->children;
    children.RemoveNode(children.FindNode(this), false);
}

void YWin0::RemoveOwned(YWin0* owner, YWin0* window) {
    if (!window) return;
    if (owner && owner->childList_) {
        YLList<YWin0*>& members = owner->childList_->members;
        members.RemoveNode(members.FindNode(window), false);
    }
    window->owner_ = nullptr;
}

// Searches the registry because Create leaves top-level kinds out of the parent's child list.
void YWin0::OrphanTopLevels() {
    YAppRegistry* r = YWinApp_Registry();
    if (!r) return;
    for (YListNode* n = r->windows.GetHead(); n; n = n->next) {
        auto* w = static_cast<YWin0*>(n->item);
        if (w->parent_ == this) w->parent_ = nullptr;
    }
}

void YWin0::SetTabOrder(const YStr& text) {
    if (childList_) text.CopyTo(childList_->tabOrder);
}

// The comma is added only when something is already there, so 12 and then 15 give 12,15.
void YWin0::AppendTabOrder(const YStr& text) {
    if (!childList_) return;
    if (childList_->tabOrder.Count() > 0) childList_->tabOrder.SetText(",", true);
    childList_->tabOrder.AppendStr(text);
}
