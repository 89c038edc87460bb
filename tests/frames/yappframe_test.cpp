// The application frame: main-frame registration, instance lock, drops and the
// command line reaching the open-by-path operation, query-close, Exit and the
// progress channel.
#include "droptest.h"
#include "framesfixture.h"

#include "foundation/yapp.h"
#include "foundation/yservices.h"
#include "frames/yappframe.h"
#include "frames/ymsgbox.h"
#include "platform/winres.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace frametest;
using namespace droptest;

// Drives a frame window through the same routes a user would: drops go through the window's
// registered drop target, menu choices through key taps, and progress through WM_COMMAND. A
// recording subclass notes what reaches its open and query-close overrides, and the tests read
// those notes back. A message box blocks the call that raises it, so a test first clears the
// shared record, then arms a timer, then triggers the box; the timer callback fills the record and
// presses Return.
constexpr char kMenuText[] = "@<`1;&File`100`2;>;@<`2;E&xit`22001;&About`22002;>;@>";

class DocFrame : public YAppFrame_W {
public:
    struct Open {
        std::u16string text;
        // Drops and the command line both arrive with flag 1; fromDrop tells them apart, 1 for a
        // drop and 0 for the command line.
        int flag;
        int fromDrop;
    };
    std::vector<Open> opened;
    int asked = 0;
    bool keepOpen = false;

    bool OpenDocuments(const YStr& text, int flag, int fromDrop) override {
        opened.push_back({WideOf(text), flag, fromDrop});
        return true;
    }
    void AskSaveBeforeClose(bool* cancel) override {
        // Counted whether or not the close goes ahead, so a test can tell a refused close from one
        // that never asked.
        ++asked;
        *cancel = keepOpen;
    }
};

class AppFrameTest : public FramesTest {
protected:
    DocFrame* MakeFrame() {
        auto* frame = new DocFrame;
        // Edges are inclusive: 100 to 739 is 640 pixels wide and 100 to 579 is 480 high. The menu
        // bar's bottom edge below is its height less one for the same reason.
        frame->SetInitialRect(100, 100, 739, 579);
        EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, frame), frame);
        YMenu& bar = frame->MenuBar();
        bar.ParseMenuText(Text(kMenuText));
        bar.InitMenuBar();
        bar.SetDock(YWin0::kDockTop);
        EXPECT_TRUE(bar.Create({0, 0, 0, frame->MenuBarHeight() - 1}, frame, YMainWin::kMenuBarId));
        frame->Show();
        Pump();
        return frame;
    }
    // Nothing comes between press and release, so a tapped VK_MENU counts as a lone Alt and enters
    // the menu bar.
    static void Tap(UINT vk) {
        Down(vk);
        Up(vk);
    }
    static void Progress(YWin0* frame, std::uint16_t code) {
        // The code travels in the high word, next to the control id in the low word. Sending
        // rather than posting means the status bar can be checked as soon as this returns.
        SendMessageW(frame->Handle(), WM_COMMAND, MAKEWPARAM(YMainWin::kProgressId, code), 0);
    }
};

TEST_F(AppFrameTest, CreationRegistersTheMainFrameTheIconTheDropTargetAndTheStatusBar) {
    DocFrame* frame = MakeFrame();
    EXPECT_EQ(YWinApp_MainFrame(), frame);
    const auto icon = LoadImageW(YWin0_Instance(), MAKEINTRESOURCEW(20001), IMAGE_ICON, 0, 0,
                                 LR_SHARED | LR_DEFAULTSIZE);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetClassLongPtrW(frame->Handle(), GCLP_HICON), reinterpret_cast<ULONG_PTR>(icon));
    IDropTarget* target = yplat::DropTargetOf(frame->Handle());
    EXPECT_NE(target, nullptr);
    // The lookup hands out a reference that the caller must give back, here and in the drop tests.
    if (target) target->Release();
    EXPECT_NE(frame->StatusBar().Handle(), nullptr);
    EXPECT_STREQ(frame->BusyText().CStr(), "Processing...");
}

TEST_F(AppFrameTest, TheBusyTextFollowsTheInterfaceLanguage) {
    YSetUILanguage(kUILanguageJapanese);
    DocFrame* frame = MakeFrame();
    // Reset before the checks, which therefore hold only if the text was picked while the frame
    // was being made and is not looked up again later.
    YSetUILanguage(0);
    YStr japanese;
    japanese.AssignRef(YTextRef::FromCodePageText("\x8f\x88\x97\x9d\x92\x86..."));
    EXPECT_TRUE(YStr::Equals(frame->BusyText(), japanese));
    EXPECT_EQ(WideOf(frame->BusyText()), u"\u51e6\u7406\u4e2d...");
}

TEST_F(AppFrameTest, TheFrameHoldsTheLowestFreeInstanceLockWhileItLives) {
    // No window is created: the constructor alone takes the lock and the destructor gives it up.
    auto* frame = new DocFrame;
    EXPECT_EQ(frame->InstanceNumber(), 1);
    // Copied into a string because the lock path is empty once the frame is deleted, and the
    // file's absence is still to be checked.
    const std::string path = YApp_InstanceLockPath().CStr();
    EXPECT_NE(path.find(".lock.001"), std::string::npos) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
    {
        // Destroyed at the closing brace, so the check after the block also covers its destructor:
        // a frame numbered 0 must not remove the first one's file.
        DocFrame second;
        EXPECT_EQ(second.InstanceNumber(), 0) << "the process holds its lock already";
    }
    EXPECT_TRUE(std::filesystem::exists(path)) << "the second frame leaves the lock alone";
    delete frame;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(YApp_InstanceLockPath().Count(), 0);
}

// The message box in front, read and closed with Return.
struct AboutSeen {
    bool shown = false;
    std::string text, header;
    YWin0* owner = nullptr;
    std::u16string wide, wideHeader;
};
AboutSeen about;

void CALLBACK ReadAbout(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    // A timer set without a window gets an id chosen by the system, so it is killed by the id
    // passed in here, not by the 1 given to SetTimer. Killing it first makes it fire once.
    KillTimer(hwnd, id);
    if (auto* box = dynamic_cast<YMsgBox*>(YWin0::FromHandle(GetForegroundWindow()))) {
        about = {true,          box->Text().CStr(),  box->DlgLayout().headerText.CStr(),
                 box->Parent(), WideOf(box->Text()), WideOf(box->DlgLayout().headerText)};
    }
    // Sent whatever is in front. If that was no message box, shown stays false and the test's
    // assertion reports it.
    hl::PressKey(VK_RETURN);
}

TEST_F(AppFrameTest, DroppedFilesAreOpenedOnceJoinedByLineFeeds) {
    DocFrame* frame = MakeFrame();
    IDropTarget* target = yplat::DropTargetOf(frame->Handle());
    ASSERT_NE(target, nullptr);
    IDataObject* data = OfferFiles({u"/tmp/a b.qxe", u"/tmp/r\u00f6se.qxe", u"/tmp/c.qxe"});
    DWORD effect = 0;
    target->DragEnter(data, MK_LBUTTON, {200, 200}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    // Shift turns the copy into a move, and the effect is worked out anew at each step. Either way
    // the files are opened, not moved.
    target->DragOver(MK_LBUTTON | MK_SHIFT, {210, 200}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    target->Drop(data, MK_SHIFT, {210, 200}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    ASSERT_EQ(frame->opened.size(), 1u);
    EXPECT_EQ(frame->opened[0].text, u"/tmp/a b.qxe\n/tmp/r\u00f6se.qxe\n/tmp/c.qxe");
    EXPECT_EQ(frame->opened[0].flag, 1);
    EXPECT_EQ(frame->opened[0].fromDrop, 1);
    data->Release();
    target->Release();
}

// A drop whose list names no file of this computer (another host's, a web
// address) opens nothing and says so.
TEST_F(AppFrameTest, ADropThatNamesNoFileSaysSo) {
    DocFrame* frame = MakeFrame();
    IDropTarget* target = yplat::DropTargetOf(frame->Handle());
    ASSERT_NE(target, nullptr);
    const struct {
        int language;
        const char16_t* text;
        const char16_t* header;
    } cases[] = {
        {kUILanguageEnglish, u"What was dropped names no file on this computer.", u"Open File"},
        {kUILanguageJapanese, u"ドロップされたものは、このコンピューターのファイルではありません。",
         u"ファイルを開く"},
    };
    for (const auto& c : cases) {
        // The frame stays the same across both cases, so the message must follow the language at
        // the time of the drop, unlike the busy text.
        YSetUILanguage(c.language);
        IDataObject* data = OfferFiles({});
        DWORD effect = 0;
        target->DragEnter(data, MK_LBUTTON, {200, 200}, &effect);
        about = {};
        SetTimer(nullptr, 1, 50, ReadAbout);
        // Returns only after the timer has closed the box, so the record can be read without
        // pumping.
        target->Drop(data, 0, {200, 200}, &effect);
        ASSERT_TRUE(about.shown);
        EXPECT_EQ(about.wide, c.text);
        EXPECT_EQ(about.wideHeader, c.header);
        EXPECT_EQ(about.owner, frame);
        EXPECT_TRUE(frame->opened.empty());
        data->Release();
    }
    YSetUILanguage(kUILanguageEnglish);
    target->Release();
}

TEST_F(AppFrameTest, DraggedTextIsRefusedAndNeverDropped) {
    DocFrame* frame = MakeFrame();
    IDropTarget* target = yplat::DropTargetOf(frame->Handle());
    ASSERT_NE(target, nullptr);
    // The length 11 is the ten characters of the path plus its terminating zero, which the literal
    // alone would lose. The text is a valid path, yet only a file list is accepted.
    IDataObject* data = Offer({{CF_TEXT, Ansi(std::string("/tmp/a.qxe\0", 11))}});
    DWORD effect = 0;
    target->DragEnter(data, MK_LBUTTON, {200, 200}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    // Called despite the refusal on entry, so Drop has to refuse by itself too.
    target->Drop(data, 0, {200, 200}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_TRUE(frame->opened.empty());
    data->Release();
    target->Release();
}

TEST_F(AppFrameTest, TheFirstPlainArgumentOfTheCommandLineIsOpened) {
    DocFrame* frame = MakeFrame();
    const struct {
        std::vector<const char16_t*> words;
        std::u16string opened; // empty: nothing
    } cases[] = {
        {{u"tandrel", u"-Leng", u"-x"}, u""},
        {{u"tandrel"}, u""},
        {{u"tandrel", u"-Leng", u"/tmp/a b.qxe", u"/tmp/c.qxe"}, u"/tmp/a b.qxe"},
    };
    for (const auto& c : cases) {
        frame->opened.clear();
        const YCmdLine line(static_cast<int>(c.words.size()), c.words.data());
        EXPECT_EQ(frame->OpenCommandLineFile(line), !c.opened.empty());
        if (c.opened.empty()) {
            EXPECT_TRUE(frame->opened.empty());
            continue;
        }
        ASSERT_EQ(frame->opened.size(), 1u);
        EXPECT_EQ(frame->opened[0].text, c.opened);
        EXPECT_EQ(frame->opened[0].flag, 1);
        EXPECT_EQ(frame->opened[0].fromDrop, 0);
    }
}

TEST_F(AppFrameTest, ExitFromTheMenuAsksBeforeClosing) {
    DocFrame* frame = MakeFrame();
    frame->keepOpen = true;
    Tap(VK_MENU);
    Tap(VK_DOWN); // File opens with Exit hot
    Tap(VK_RETURN);
    EXPECT_EQ(frame->asked, 1);
    EXPECT_TRUE(frame->IsVisible()) << "the query-close kept it open";
    frame->keepOpen = false;
    // Closing directly asks the same question as Exit, taking the count from 1 to 2; this time
    // nothing cancels and the frame is hidden.
    frame->SendClose();
    Pump();
    EXPECT_EQ(frame->asked, 2);
    EXPECT_FALSE(frame->IsVisible());
}

// What the message box showed when the timer found it, then Enter closes it.

TEST_F(AppFrameTest, AboutShowsTheStoredTextInAMessageBox) {
    DocFrame* frame = MakeFrame();
    // An empty text must still bring up the box. Only the shown flag tells that from no box at
    // all, as both leave the recorded text empty.
    for (const char* text : {"Tandrel 5.0", ""}) {
        frame->AboutText().AssignText(text);
        about = {};
        SetTimer(nullptr, 1, 50, ReadAbout);
        Tap(VK_MENU);
        Tap(VK_DOWN);
        // The first Down opened File on Exit, so this one moves to the next entry; the order in
        // kMenuText decides what Return picks.
        Tap(VK_DOWN); // About
        Tap(VK_RETURN);
        ASSERT_TRUE(about.shown) << text;
        EXPECT_EQ(about.text, text);
        EXPECT_EQ(about.header, "About this program:");
        EXPECT_EQ(about.owner, frame);
        EXPECT_TRUE(frame->IsVisible());
        EXPECT_EQ(frame->asked, 0);
    }
}

TEST_F(AppFrameTest, TheProgressChannelShowsPercentagesWithTheBusyText) {
    DocFrame* frame = MakeFrame();
    YStatusBar& status = frame->StatusBar();
    // Group 1 is the panes and group 0 the message display. The start code leaves the panes up;
    // the first percentage switches over.
    Progress(frame, YAppFrame_W::kProgressStart);
    EXPECT_EQ(status.ShownGroup(), 1) << "201 changes nothing";
    Progress(frame, 40);
    EXPECT_EQ(status.ShownGroup(), 0);
    EXPECT_EQ(status.MessageKind(), YStatusBar::kKindProgress);
    EXPECT_EQ(status.Percent(), 40);
    EXPECT_STREQ(status.Message().CStr(), "Processing...");
    Progress(frame, 100);
    EXPECT_EQ(status.Percent(), 100);
    // Neither a percentage from 0 to 100 nor the start or end code, so the last value stays.
    Progress(frame, 150);
    EXPECT_EQ(status.Percent(), 100) << "150 changes nothing";
    EXPECT_EQ(status.ShownGroup(), 0);
    Progress(frame, YAppFrame_W::kProgressEnd);
    EXPECT_EQ(status.ShownGroup(), 1) << "202 returns to the panes";
}

TEST_F(AppFrameTest, TheDefaultDocumentOperationsDoNothing) {
    // The base class itself, without the recording overrides: both operations report success, and
    // its query-close does not cancel.
    auto* frame = new YAppFrame_W;
    frame->SetInitialRect(100, 100, 739, 579);
    ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, frame), frame);
    frame->Show();
    Pump();
    EXPECT_TRUE(frame->OpenDocuments(Text("/tmp/a.qxe"), 1, 0));
    EXPECT_TRUE(frame->SaveToPath(Text("/tmp/a.qxe")));
    frame->SendClose();
    Pump();
    EXPECT_FALSE(frame->IsVisible()) << "nothing keeps it open";
}

} // namespace
