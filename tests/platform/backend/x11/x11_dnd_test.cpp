// File drops over XDND from a second X client: the registered drop target of
// the window under the pointer sees enter, over, leave and drop with the local
// paths of the list; a window that accepts files gets WM_DROPFILES.
#include "x11_fixture.h"

#include "platform/backend/x11/backend_x11.h"
#include "platform/winclip.h"
#include "platform/windisplay.h"
#include "platform/winole.h"
#include "platform/winshell.h"
#include "platform/winuser.h"
#include "x11_peer.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace x11test;

// Accepts a drag that offers files; records what it is told.
class Target final : public IDropTarget {
public:
    // Hands out the same object for both interfaces and counts the new reference, as COM asks of a
    // successful query.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDropTarget) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Only counts and never deletes: the tests keep their targets on the stack.
    ULONG Release() override { return --refs; }
    HRESULT DragEnter(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
        calls += "E";
        FORMATETC f{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Asks whether files are on offer without fetching them. The answer is kept because
        // DragOver gets no data object and has to repeat the same effect.
        accepted = data->QueryGetData(&f) == S_OK;
        last = pt;
        *effect = accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT DragOver(DWORD, POINTL pt, DWORD* effect) override {
        calls += "O";
        last = pt;
        *effect = accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT DragLeave() override {
        calls += "L";
        return S_OK;
    }
    HRESULT Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
        calls += "D";
        last = pt;
        FORMATETC f{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        // The paths are fetched only here, at the drop; a drag that leaves or is refused keeps
        // files empty.
        if (data->GetData(&f, &medium) == S_OK) {
            HDROP drop = reinterpret_cast<HDROP>(medium.hGlobal);
            // The index 0xFFFFFFFF asks for the number of files instead of a name.
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                WCHAR name[512];
                DragQueryFileW(drop, i, name, 512);
                files.push_back(name);
            }
            // The medium belongs to the caller after GetData, so it is released once the names are
            // copied.
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }

    // Starts at one for the test's own hold, so a balanced register and revoke brings it back to
    // one.
    ULONG refs = 1;
    // One letter for each call in order: E enter, O over, L leave, D drop. "EOD" is an enter, one
    // move and a drop.
    std::string calls;
    bool accepted = false;
    POINTL last{};
    std::vector<std::u16string> files;
};

// Filled by the window procedure, which has no fixture to write to; SetUp empties it so that no
// test sees the files of an earlier one.
std::vector<std::u16string> gDropped;
POINT gDropPoint{};

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DROPFILES) {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // With no buffer the call returns the length without the terminator. For "/tmp/chart
            // one.pat" that is 18, so the next call passes 19 and its terminator lands on the
            // string's own.
            std::u16string name(DragQueryFileW(drop, i, nullptr, 0), u'\0');
            DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
            gDropped.push_back(name);
        }
        // Gives the point in client coordinates of the window that got the message. It has to be
        // read before DragFinish frees the handle.
        DragQueryPoint(drop, &gDropPoint);
        DragFinish(drop);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class X11Drop : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(RegisterTestClass(u"X11DropWindow", Proc));
        peer_ = std::make_unique<peer::X11Peer>();
        ASSERT_TRUE(peer_->Ok());
        gDropped.clear();
        top_ = CreateWindowExW(0, u"X11DropWindow", u"drop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                               100, 400, 300, nullptr, nullptr, nullptr, nullptr);
        child_ = CreateWindowExW(0, u"X11DropWindow", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80,
                                 top_, nullptr, nullptr, nullptr);
        PumpPosted();
        // Under a window manager the window shows in its own time.
        ASSERT_TRUE(PumpUntil([&] { return TopWindow() != 0; }));
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no window yet. Destroying the
        // parent destroys the child with it.
        if (top_) DestroyWindow(top_);
        peer_.reset();
    }

    // A point of the child window, in screen coordinates.
    peer::DragStep OnChild(int x, int y) const {
        // Goes through the window's real position, so the point stays right when a window manager
        // has moved or framed the window.
        POINT p{x, y};
        ClientToScreen(child_, &p);
        return {p.x, p.y};
    }
    ::Window TopWindow() const {
        RECT r;
        GetWindowRect(top_, &r);
        Display* d = x11_->Connection();
        // Waits until the server has handled the requests sent so far, so that the walk below sees
        // their result.
        XSync(d, False);
        // The XdndAware window under the point, inside a window manager's frame
        // when one runs.
        const Atom aware = XInternAtom(d, "XdndAware", False);
        ::Window at = DefaultRootWindow(d), child = 0;
        int x = r.left + 50, y = r.top + 50;
        // Each round asks which child of the current window holds the point and steps into it,
        // from the root downwards. It ends at the first window with the property, or with 0 when
        // no child is left.
        while (XTranslateCoordinates(d, DefaultRootWindow(d), at, r.left + 50, r.top + 50, &x, &y,
                                     &child) &&
               child) {
            at = child;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            // Only the presence of the property matters: a missing one reports the type None,
            // whatever the call returns in data.
            XGetWindowProperty(d, at, aware, 0, 1, False, AnyPropertyType, &type, &format, &count,
                               &after, &data);
            if (data) XFree(data);
            if (type != None) return at;
        }
        return 0;
    }

    std::unique_ptr<peer::X11Peer> peer_;
    HWND top_{}, child_{};
};

// Of the six URIs two name usable local files: %20 decodes to a space, and %E6%97%A5%E6%9C%AC is
// UTF-8 for U+65E5 U+672C. The others have a foreign host, broken escapes, another scheme or an
// encoded NUL.
const char kList[] = "# dropped\r\n"
                     "file:///tmp/chart%20one.pat\r\n"
                     "file://otherhost/etc/passwd\r\n"
                     "file://localhost/tmp/%E6%97%A5%E6%9C%AC.png\r\n"
                     "file:///tmp/bad%2escape%zz\r\n"
                     "http://example.invalid/x.png\r\n"
                     "file:///tmp/nul%00name\r\n";

// The pointer is over the child, which has no target of its own, so the parent's target gets the
// calls. The first step gives the enter, the second the over.
TEST_F(X11Drop, RegisteredParentTakesTheDropWithOnlyLocalPaths) {
    Target target;
    ASSERT_EQ(RegisterDragDrop(top_, &target), S_OK);
    const ::Window xwin = TopWindow();
    ASSERT_NE(xwin, 0u);
    const peer::DragResult r =
        Pumped(peer_->Drag(xwin, {OnChild(5, 5), OnChild(20, 30)}, {"text/uri-list"}, kList, true));
    EXPECT_EQ(target.calls, "EOD");
    ASSERT_EQ(r.accepted.size(), 2u);
    EXPECT_TRUE(r.accepted[0]);
    EXPECT_TRUE(r.accepted[1]);
    EXPECT_EQ(r.actions[1], "XdndActionCopy");
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.dropAccepted);
    EXPECT_EQ(r.dropAction, "XdndActionCopy");
    // The drop has to report the last step of the drag, not the point where it entered.
    const peer::DragStep at = OnChild(20, 30);
    EXPECT_EQ(target.last.x, at.x);
    EXPECT_EQ(target.last.y, at.y);
    const std::vector<std::u16string> want = {u"/tmp/chart one.pat", u"/tmp/\u65e5\u672c.png"};
    EXPECT_EQ(target.files, want);
    EXPECT_EQ(RevokeDragDrop(top_), S_OK);
    // Revoking has to give back each reference that registering took.
    EXPECT_EQ(target.refs, 1u);
}

TEST_F(X11Drop, DragWithoutFilesIsRefusedAndEndsWithLeave) {
    Target target;
    ASSERT_EQ(RegisterDragDrop(top_, &target), S_OK);
    // The peer asks for a drop, but the target answered DROPEFFECT_NONE, so it sees a leave in its
    // place and the data is never requested.
    const peer::DragResult r = Pumped(
        peer_->Drag(TopWindow(), {OnChild(5, 5)}, {"text/plain", "UTF8_STRING"}, "hello", true));
    EXPECT_EQ(target.calls, "EL");
    ASSERT_EQ(r.accepted.size(), 1u);
    EXPECT_FALSE(r.accepted[0]);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.dropAccepted);
    EXPECT_FALSE(r.dataRequested);
    RevokeDragDrop(top_);
}

TEST_F(X11Drop, ManyTypesComeFromTheTypeListAndLeavingDropsNothing) {
    Target target;
    ASSERT_EQ(RegisterDragDrop(top_, &target), S_OK);
    // An XdndEnter message has room for three types. The file list is the fourth here, so it is
    // found only by reading the source's XdndTypeList property.
    const peer::DragResult r =
        Pumped(peer_->Drag(TopWindow(), {OnChild(5, 5), OnChild(6, 6)},
                           {"text/plain", "UTF8_STRING", "STRING", "text/uri-list"}, kList, false));
    // The peer is done once it has sent the leave, which may still be on its way.
    PumpUntil([&] { return target.calls.size() >= 3; });
    EXPECT_EQ(target.calls, "EOL");
    ASSERT_EQ(r.accepted.size(), 2u);
    EXPECT_TRUE(r.accepted[0]);
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(target.files.empty());
    RevokeDragDrop(top_);
}

TEST_F(X11Drop, WindowAcceptingFilesGetsDropFiles) {
    DragAcceptFiles(child_, TRUE);
    const peer::DragResult r =
        Pumped(peer_->Drag(TopWindow(), {OnChild(30, 40)}, {"text/uri-list"}, kList, true));
    ASSERT_EQ(r.accepted.size(), 1u);
    EXPECT_TRUE(r.accepted[0]);
    EXPECT_TRUE(r.dropAccepted);
    // WM_DROPFILES may still be waiting in the queue when the peer is done.
    PumpPosted();
    const std::vector<std::u16string> want = {u"/tmp/chart one.pat", u"/tmp/\u65e5\u672c.png"};
    EXPECT_EQ(gDropped, want);
    // The drag ended at client point (30, 40) of the child, and the message reports it relative to
    // that same window.
    EXPECT_EQ(gDropPoint.x, 30);
    EXPECT_EQ(gDropPoint.y, 40);
}

TEST_F(X11Drop, OnlyForeignFilesAreNotDropped) {
    DragAcceptFiles(top_, TRUE);
    // The window accepts files, but the only URI names another host, so no path remains. The peer
    // still gets its finish, marked as not accepted.
    const peer::DragResult r = Pumped(peer_->Drag(TopWindow(), {OnChild(30, 40)}, {"text/uri-list"},
                                                  "file://otherhost/home/a.pat\r\n", true));
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.dropAccepted);
    PumpPosted();
    EXPECT_TRUE(gDropped.empty());
}

} // namespace
