// Files dragged over the application frame from another X client: the frame
// takes a drag of three local files (copy, or move with Shift held) and opens
// them once, joined by line feeds; a drag of text alone is refused.
#include "foundation/yapppaths.h"
#include "foundation/ytextconv.h"
#include "frames/yappframe.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "window/ywinapp.h"
#include "ytest_app.h"
#include "ytest_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

// Xlib last: its macros would clash with the headers above.
#include "x11_peer.h"

namespace {

class DocFrame : public YAppFrame_W {
public:
    std::vector<std::u16string> opened;

    bool OpenDocuments(const YStr& text, int, int fromDrop) override {
        std::u16string wide(static_cast<size_t>(text.Count()) * 2 + 1, u'\0');
        wide.resize(
            static_cast<size_t>(YStr_ToWide(text, wide.data(), static_cast<int>(wide.size()))));
        if (fromDrop == 1) opened.push_back(wide);
        return true;
    }
};

template <typename T> T Pumped(std::future<T> f) {
    const bool ready = ytest::PumpUntil(
        [&] { return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; });
    EXPECT_TRUE(ready) << "the peer did not finish";
    return ready ? f.get() : T{};
}

// A path as a file URI, every byte outside the unreserved set escaped.
std::string FileUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Whether another client sees the X window mapped and advertising drops.
bool MappedAndAware(::Window window) {
    if (!window) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XWindowAttributes attributes{};
    const bool mapped =
        XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, "XdndAware", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    XCloseDisplay(display);
    return mapped && count == 1;
}

class AppFrameX11 : public ::testing::Test {
protected:
    void SetUp() override {
        Y_REQUIRE_DISPLAY();
        YAppPaths_Init(YStr());
        session_ = std::make_unique<ytest::AppSession>();
        ASSERT_TRUE(session_->Ready());
        peer_ = std::make_unique<peer::X11Peer>();
        ASSERT_TRUE(peer_->Ok());
        frame_ = new DocFrame;
        frame_->SetInitialRect(60, 60, 539, 419);
        ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, frame_), frame_);
        frame_->Show();
        ASSERT_TRUE(ytest::PumpUntil([&] { return IsWindowVisible(frame_->Handle()) != 0; }));
        ASSERT_TRUE(ytest::PumpUntil([&] { return MappedAndAware(XWindow()); }))
            << "the X window is mapped and takes drops";
        ASSERT_TRUE(ytest::Settle());
        folder_ = std::filesystem::temp_directory_path() / "yappframe-x11";
        std::filesystem::create_directories(folder_);
        for (const char* name : {"chart one.qxe", "r\xc3\xb6se.qxe", "third.qxe"}) {
            const std::filesystem::path path = folder_ / std::filesystem::u8path(name);
            std::ofstream(path) << "chart";
            paths_.push_back(path.u16string());
            list_ += FileUri(folder_.string() + "/" + name) + "\r\n";
        }
    }
    void TearDown() override {
        std::system("xdotool keyup shift");
        peer_.reset();
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
    ::Window XWindow() const {
        const std::string handle = yplat::ExternalWindowHandle(frame_->Handle());
        if (handle.rfind("x11:", 0) != 0) return 0;
        return static_cast<::Window>(std::stoul(handle.substr(4), nullptr, 16));
    }
    // Two points inside the client area, in screen coordinates.
    std::vector<peer::DragStep> Steps() const {
        const YPoint a = frame_->ClientToScreen(100, 120);
        const YPoint b = frame_->ClientToScreen(140, 150);
        return {{a.x, a.y}, {b.x, b.y}};
    }
    std::u16string Joined() const { return paths_[0] + u"\n" + paths_[1] + u"\n" + paths_[2]; }

    std::unique_ptr<ytest::AppSession> session_;
    std::unique_ptr<peer::X11Peer> peer_;
    DocFrame* frame_ = nullptr;
    std::filesystem::path folder_;
    std::vector<std::u16string> paths_;
    std::string list_;
};

TEST_F(AppFrameX11, ThreeDroppedFilesAreOpenedOnceWithTheEffectOfTheKeys) {
    const ::Window xwin = XWindow();
    ASSERT_NE(xwin, 0u);
    const struct {
        bool shift;
        const char* action;
    } cases[] = {{false, "XdndActionCopy"}, {true, "XdndActionMove"}};
    for (const auto& c : cases) {
        frame_->opened.clear();
        ASSERT_EQ(std::system(c.shift ? "xdotool keydown shift" : "xdotool keyup shift"), 0);
        const peer::DragResult r =
            Pumped(peer_->Drag(xwin, Steps(), {"text/uri-list"}, list_, true));
        ASSERT_EQ(r.accepted.size(), 2u) << c.action;
        EXPECT_TRUE(r.accepted[0]);
        EXPECT_TRUE(r.accepted[1]);
        EXPECT_EQ(r.actions[1], c.action);
        EXPECT_TRUE(r.finished);
        EXPECT_TRUE(r.dropAccepted);
        EXPECT_EQ(r.dropAction, c.action);
        EXPECT_TRUE(r.dataRequested);
        ASSERT_EQ(frame_->opened.size(), 1u) << c.action;
        EXPECT_EQ(frame_->opened[0], Joined());
    }
}

TEST_F(AppFrameX11, ADragOfTextAloneIsRefused) {
    const ::Window xwin = XWindow();
    ASSERT_NE(xwin, 0u);
    const peer::DragResult r =
        Pumped(peer_->Drag(xwin, Steps(), {"text/plain", "UTF8_STRING"}, "/tmp/a.qxe", true));
    ASSERT_EQ(r.accepted.size(), 2u);
    EXPECT_FALSE(r.accepted[0]);
    EXPECT_FALSE(r.accepted[1]);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.dropAccepted);
    EXPECT_FALSE(r.dataRequested);
    EXPECT_TRUE(frame_->opened.empty());
}

} // namespace
