// Files dragged over the application frame from another X client: the frame
// takes a drag of three local files (copy, or move with Shift held) and opens
// them once, joined by line feeds; a drag of text alone is refused.
#include "foundation/yapppaths.h"
#include "foundation/ytextconv.h"
#include "frames/yappframe.h"
#include "frames/ymsgbox.h"
#include "platform/windisplay.h"
#include "platform/winuser.h"
#include "window/ywinapp.h"
#include "ytest_app.h"
#include "ytest_display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Xlib last: its macros would clash with the headers above.
#include "x11_peer.h"

namespace {

std::u16string WideText(const YStr& text) {
    std::u16string wide(static_cast<size_t>(text.Count()) * 2 + 1, u'\0');
    wide.resize(static_cast<size_t>(YStr_ToWide(text, wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

class DocFrame : public YAppFrame_W {
public:
    std::vector<std::u16string> opened;
    // Asks a question before it opens, as a changed document does.
    bool ask = false;
    // The question's X window once it is up, "0x...", and its text; empty before.
    std::string questionWindow;
    std::u16string questionText;
    std::mutex mutex;

    bool OpenDocuments(const YStr& text, int, int fromDrop) override {
        const std::u16string wide = WideText(text);
        if (ask) {
            SetTimer(Handle(), 1, 20, &DocFrame::NoteQuestion);
            YStr question;
            question.AssignText("Save the changes?");
            YMsgBox_Show(this, 0, question, YStr());
            KillTimer(Handle(), 1);
        }
        if (fromDrop == 1) opened.push_back(wide);
        return true;
    }

    // A message the drop itself shows is watched for as a question is.
    int OnDragDrop(int code, int phase, YNotifyPayload payload) override {
        if (phase == kDropDrop) SetTimer(Handle(), 2, 20, &DocFrame::NoteQuestion);
        const int answer = YAppFrame_W::OnDragDrop(code, phase, payload);
        if (phase == kDropDrop) KillTimer(Handle(), 2);
        return answer;
    }

    // The question's X window, for the keys that answer it.
    std::string QuestionWindow() {
        std::lock_guard lock(mutex);
        return questionWindow;
    }
    std::u16string QuestionText() {
        std::lock_guard lock(mutex);
        return questionText;
    }

private:
    static void CALLBACK NoteQuestion(HWND frame, UINT, UINT_PTR, DWORD) {
        auto* self = static_cast<DocFrame*>(YWin0::FromHandle(frame));
        const HWND active = GetActiveWindow();
        if (!self || !active || active == frame) return;
        const std::string handle = yplat::ExternalWindowHandle(active);
        if (handle.rfind("x11:", 0) != 0) return;
        std::lock_guard lock(self->mutex);
        self->questionWindow = "0x" + handle.substr(4);
        if (auto* box = dynamic_cast<YMsgBox*>(YWin0::FromHandle(active)))
            self->questionText = WideText(box->Text());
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
    // Once the source has the drop's answer (or gave up waiting, 5 s after the
    // drop), Return typed into the question when it is up answers it:
    // `answered` is xdotool's status, 1 when no question came.
    std::thread AnswerTheQuestionAfter(std::future<peer::DragResult>& drag,
                                       peer::DragResult& result, std::atomic<int>& answered) {
        return std::thread([this, &drag, &result, &answered] {
            using namespace std::chrono_literals;
            if (drag.wait_for(20s) == std::future_status::ready) result = drag.get();
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (frame_->QuestionWindow().empty() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(10ms);
            const std::string box = frame_->QuestionWindow();
            answered =
                box.empty()
                    ? 1
                    : std::system(("xdotool windowfocus --sync " + box + " key Return").c_str());
        });
    }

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

// A drop that brings a question: the source hears that the drop is done while
// the question is still open, and the files open once it is answered.
TEST_F(AppFrameX11, TheDropIsFinishedBeforeTheQuestionItBringsIsAnswered) {
    const ::Window xwin = XWindow();
    ASSERT_NE(xwin, 0u);
    frame_->ask = true;
    std::future<peer::DragResult> drag = peer_->Drag(xwin, Steps(), {"text/uri-list"}, list_, true);
    peer::DragResult result;
    std::atomic<int> answered{-1};
    std::thread answerer = AnswerTheQuestionAfter(drag, result, answered);
    const bool opened = ytest::PumpUntil([&] { return !frame_->opened.empty(); }, 40000);
    answerer.join();
    EXPECT_TRUE(opened) << "the question was answered and the files opened";
    EXPECT_EQ(answered, 0) << "the question came up";
    EXPECT_TRUE(result.finished) << "the source heard XdndFinished while the question was open";
    EXPECT_TRUE(result.dropAccepted);
    EXPECT_EQ(result.dropAction, "XdndActionCopy");
    EXPECT_TRUE(result.dataRequested);
    ASSERT_EQ(frame_->opened.size(), 1u);
    EXPECT_EQ(frame_->opened[0], Joined());
}

// A name that is not UTF-8 opens as the bytes its escapes give.
TEST_F(AppFrameX11, ADroppedLatin1NameOpensTheFileOfItsBytes) {
    const ::Window xwin = XWindow();
    ASSERT_NE(xwin, 0u);
    const std::string name = "caf\xe9.qxe";
    std::ofstream(folder_.string() + "/" + name) << "chart";
    const std::string list = FileUri(folder_.string() + "/" + name) + "\r\n";
    ASSERT_NE(list.find("caf%E9.qxe"), std::string::npos);
    const peer::DragResult r = Pumped(peer_->Drag(xwin, Steps(), {"text/uri-list"}, list, true));
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.dropAccepted);
    ASSERT_EQ(frame_->opened.size(), 1u);
    EXPECT_EQ(frame_->opened[0], folder_.u16string() + u"/caf\xDCE9.qxe");
}

// A drop whose URIs name no file here (a web address, another host's file)
// opens nothing, is answered as refused and says so.
TEST_F(AppFrameX11, ADropThatNamesNoFileSaysSo) {
    const ::Window xwin = XWindow();
    ASSERT_NE(xwin, 0u);
    const std::string list = "http://example.org/rose.qxe\r\nfile://elsewhere/tmp/rose.qxe\r\n";
    std::future<peer::DragResult> drag = peer_->Drag(xwin, Steps(), {"text/uri-list"}, list, true);
    peer::DragResult result;
    std::atomic<int> answered{-1};
    std::thread answerer = AnswerTheQuestionAfter(drag, result, answered);
    const bool said = ytest::PumpUntil([&] { return answered >= 0; }, 40000);
    answerer.join();
    EXPECT_TRUE(said);
    EXPECT_EQ(answered, 0) << "the message came up";
    EXPECT_EQ(frame_->QuestionText(), u"What was dropped names no file on this computer.");
    EXPECT_TRUE(result.finished);
    EXPECT_FALSE(result.dropAccepted);
    EXPECT_TRUE(frame_->opened.empty());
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
