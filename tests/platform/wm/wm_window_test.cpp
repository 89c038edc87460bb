/*
 * Checks the window functions of the platform layer: creation, destruction, classes, data kept
 * with a window and queries of its state. Where messages matter, a test makes its windows with
 * TopLevel and Child, clears the log, performs one operation and compares the log with a table of
 * steps. The recorder's ignored list is applied when ExpectSequence runs, so a test sets it to
 * decide which messages count.
 */
#include "tests/platform/wm_fixture.h"

#include <cstring>

using namespace wmtest;

namespace {

class WindowTest : public WmTest {};

TEST_F(WindowTest, CreationSendsTheCreationMessagesInOrder) {
    HWND top = TopLevel("top", {10, 10, 310, 210});
    ASSERT_TRUE(top);
    // With an empty list WM_GETMINMAXINFO counts too, which the default list leaves out and a new
    // top-level window gets first.
    Recorder::Get().ignored.clear();
    ClearLog();
    HWND hidden = TopLevel("hidden", {10, 10, 310, 210});
    ExpectSequence({{hidden, WM_GETMINMAXINFO},
                    {hidden, WM_NCCREATE},
                    {hidden, WM_NCCALCSIZE},
                    {hidden, WM_CREATE}},
                   "hidden top-level");
    ClearLog();
    // Without WS_VISIBLE the creation ends at the notice to the parent, and unlike a top-level
    // window the child gets no WM_GETMINMAXINFO.
    HWND child = Child("child", top, {5, 5, 50, 30}, 7, WS_CHILD);
    ExpectSequence(
        {{child, WM_NCCREATE}, {child, WM_NCCALCSIZE}, {child, WM_CREATE}, {top, WM_PARENTNOTIFY}},
        "hidden child");
    // The last entry is the parent's WM_PARENTNOTIFY. Its wParam holds the event in the low word
    // and the child's id, 7, in the high word.
    EXPECT_EQ(Log().back().wParam, MAKEWPARAM(WM_CREATE, 7));
    ShowWindow(top, SW_SHOW);
    Recorder::Get().ignored = {WM_NCHITTEST, WM_SETCURSOR, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};
    ClearLog();
    // The parent is shown by now, so WS_VISIBLE makes the creation go on: after the hidden child's
    // four messages come those for showing, placing, size and position.
    HWND visible = Child("visible", top, {60, 5, 90, 30}, 8, WS_CHILD | WS_VISIBLE);
    ExpectSequence({{visible, WM_NCCREATE},
                    {visible, WM_NCCALCSIZE},
                    {visible, WM_CREATE},
                    {top, WM_PARENTNOTIFY},
                    {visible, WM_SHOWWINDOW},
                    {visible, WM_WINDOWPOSCHANGING},
                    {visible, WM_WINDOWPOSCHANGED},
                    {visible, WM_SIZE},
                    {visible, WM_MOVE}},
                   "visible child");
}

TEST_F(WindowTest, CreateStructCarriesTheArgumentsAndCreateMinusOneFails) {
    int marker = 0;
    LPVOID seen = nullptr;
    // The null window makes the handler serve whichever window is being created, as its handle is
    // not known before CreateWindowExW returns.
    On(nullptr, WM_CREATE, [&](HWND, UINT, WPARAM, LPARAM l, bool*) {
        seen = reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams;
        // An answer of -1 to WM_CREATE makes the creation fail: the call returns null and the
        // half-made window is destroyed.
        return LRESULT{-1};
    });
    HWND h = CreateWindowExW(0, u"WmTest", u"title", WS_POPUP, 1, 2, 30, 40, nullptr, nullptr,
                             nullptr, &marker);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(seen, &marker);
    // The failed call gives no handle back, so the log is where the undone window's handle can be
    // found.
    const auto destroyed = Recorder::Get().Of(WM_NCDESTROY);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_FALSE(IsWindow(destroyed[0].hwnd));
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND top = TopLevel("top", {0, 0, 300, 200});
    HWND a = Child("a", top, {0, 0, 50, 50}, 1);
    HWND b = Child("b", a, {0, 0, 20, 20}, 2);
    // An owned popup, not a child: it is gone completely, WM_NCDESTROY included, before its owner
    // gets WM_DESTROY.
    HWND owned = TopLevel("owned", {20, 20, 120, 120}, WS_POPUP, 0, top);
    ShowWindow(top, SW_SHOW);
    ClearLog();
    ASSERT_TRUE(DestroyWindow(top));
    // Adding to the list after the destruction still works, because messages are recorded
    // regardless and filtered when they are compared.
    Recorder::Get().ignored.push_back(WM_WINDOWPOSCHANGING);
    Recorder::Get().ignored.push_back(WM_WINDOWPOSCHANGED);
    Recorder::Get().ignored.push_back(WM_NCACTIVATE);
    Recorder::Get().ignored.push_back(WM_ACTIVATE);
    Recorder::Get().ignored.push_back(WM_ACTIVATEAPP);
    Recorder::Get().ignored.push_back(WM_KILLFOCUS);
    ExpectSequence({{owned, WM_DESTROY},
                    {owned, WM_NCDESTROY},
                    {top, WM_DESTROY},
                    {a, WM_DESTROY},
                    {b, WM_DESTROY},
                    {b, WM_NCDESTROY},
                    {a, WM_NCDESTROY},
                    {top, WM_NCDESTROY}},
                   "destroy");
    for (HWND h : {top, a, b, owned})
        EXPECT_FALSE(IsWindow(h));
    // A dead handle must fail quietly: zero from reading and sending, FALSE from destroying and
    // posting.
    EXPECT_EQ(GetWindowLongPtrW(top, GWL_STYLE), 0);
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(SendMessageW(top, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(top, WM_USER, 0, 0));
}

TEST_F(WindowTest, ClassesRegisterOnceAndUnregisterWithoutWindows) {
    WNDCLASSW info{};
    // The class was registered as WmTest; the lower-case name finds it because class names ignore
    // case.
    ASSERT_TRUE(GetClassInfoW(nullptr, u"wmtest", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(info.cbWndExtra, static_cast<int>(sizeof(void*)));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"WmTest";
    // SetUp has registered this name already, so the second registration gives the atom 0.
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    HWND h = TopLevel("h", {0, 0, 100, 100});
    // A living window keeps its class registered; once h is destroyed the same call succeeds.
    EXPECT_FALSE(UnregisterClassW(u"WmTest", nullptr));
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassW(u"WmTest", nullptr));
    EXPECT_FALSE(GetClassInfoW(nullptr, u"WmTest", &info));
    EXPECT_EQ(CreateWindowExW(0, u"WmTest", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
}

TEST_F(WindowTest, LongsTextsAndProperties) {
    HWND h = TopLevel("h", {0, 0, 100, 100}, WS_POPUP);
    int object = 0;
    // The call returns the value it replaces, which is 0 in a new window's extra bytes.
    EXPECT_EQ(SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongPtrW(h, 0), reinterpret_cast<LONG_PTR>(&object));
    // The class asks for sizeof(void*) extra bytes, 8 on a 64-bit build, so offset 8 lies past
    // their end and reads as 0.
    EXPECT_EQ(GetWindowLongPtrW(h, 8), 0);
    // WS_POPUP is the top bit of 32, so as a LONG it is negative and widens with its sign; the
    // expected value takes the same path.
    EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE), static_cast<LONG_PTR>(static_cast<LONG>(WS_POPUP)));
    SetWindowLongPtrW(h, GWL_EXSTYLE, WS_EX_TRANSPARENT);
    EXPECT_EQ(GetWindowLongPtrW(h, GWL_EXSTYLE), WS_EX_TRANSPARENT);

    ASSERT_TRUE(SetWindowTextW(h, u"Frame title"));
    WCHAR buf[6];
    // Six units hold five characters and the terminating zero, which the returned count leaves
    // out. The length query still gives all 11 characters of the title.
    EXPECT_EQ(GetWindowTextW(h, buf, 6), 5);
    EXPECT_EQ(std::u16string(buf), u"Frame");
    EXPECT_EQ(GetWindowTextLengthW(h), 11);

    EXPECT_TRUE(SetPropA(h, "quenlab", reinterpret_cast<HANDLE>(1000)));
    // Set by the narrow call and found by the wide one in capitals: both share one set of
    // properties, whose names ignore case.
    EXPECT_EQ(GetPropW(h, u"QUENLAB"), reinterpret_cast<HANDLE>(1000));
    EXPECT_EQ(RemovePropA(h, "quenlab"), reinterpret_cast<HANDLE>(1000));
    EXPECT_EQ(GetPropA(h, "quenlab"), nullptr);
}

TEST_F(WindowTest, StateQueriesAndEnable) {
    HWND top = TopLevel("top", {0, 0, 200, 200});
    HWND c = Child("c", top, {0, 0, 10, 10});
    EXPECT_FALSE(IsWindowVisible(c)); // parent hidden
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(c));
    ClearLog();
    // EnableWindow returns whether the window was disabled before: FALSE here, then TRUE twice.
    // The second call changes nothing and sends nothing, which leaves two WM_ENABLE messages for
    // three calls.
    EXPECT_FALSE(EnableWindow(c, FALSE));
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_TRUE(EnableWindow(c, FALSE));
    EXPECT_TRUE(EnableWindow(c, TRUE));
    const auto enables = Recorder::Get().Of(WM_ENABLE);
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, WPARAM{FALSE});
    EXPECT_EQ(enables[1].wParam, WPARAM{TRUE});
    EXPECT_EQ(GetParent(c), top);
    EXPECT_EQ(GetAncestor(c, GA_ROOT), top);
    EXPECT_EQ(GetDlgItem(top, 0), c);
    // This handle differs from c's in bit 20 alone; IsWindow must compare the whole value and not
    // take it for c.
    HWND stale = reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(c) ^ (ULONG_PTR{1} << 20));
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x1234)));
}

} // namespace
