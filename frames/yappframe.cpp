/*
 * Runs the application's main window around operations that a derived window overrides. The
 * constructor takes the instance number, creation registers the frame and its drop hook, and after
 * creation a file named on the command line goes to OpenDocuments. Drops arrive as notifications
 * and end in the same call. Menu choices are acted on when the menu reports that it has closed,
 * and progress codes reach the status bar with the busy text prepared at creation.
 */
#include "frames/yappframe.h"

#include "foundation/yapp.h"
#include "foundation/ylangtext.h"
#include "foundation/yservices.h"
#include "frames/ymsgbox.h"
#include "platform/winclip.h"
#include "platform/winres.h"
#include "window/ywinapp.h"

namespace {

// "Processing..." in code page 932.
constexpr const char* kBusyJapanese = "\x8f\x88\x97\x9d\x92\x86...";
// "About this program:" in code page 932.
constexpr const char* kAboutJapanese =
    "\x82\xb1\x82\xcc\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xc9\x82\xc2\x82\xa2\x82\xc4:";
constexpr std::uint32_t kAboutKind = 0; // OK alone
constexpr std::uint32_t kNoFileKind = 1024; // OK

YStr InLanguage(const char* english, const char* japanese) {
    YStr text;
    if (YGetUILanguage() == kUILanguageJapanese)
        text.AssignRef(YTextRef::FromCodePageText(japanese));
    else
        text.AssignText(english);
    return text;
}

} // namespace

YAppFrame_W::YAppFrame_W() {
    bool existed = false;
    // A failed lock leaves the number 0, which the destructor reads as nothing to release.
    if (!YApp_AcquireInstanceLock(YStr(), instanceNumber_, existed)) instanceNumber_ = 0;
}

YAppFrame_W::~YAppFrame_W() {
    if (instanceNumber_ != 0) YApp_ReleaseInstanceLock();
}

void YAppFrame_W::OnCreate(bool* cancel) {
    YMainWin::OnCreate(cancel);
    // The base class may have refused the creation; the frame is not registered then.
    if (*cancel) return;
    busyText_ = InLanguage("Processing...", kBusyJapanese);
    YWinApp_SetMainFrame(this);
    if (Handle()) {
        // LR_SHARED leaves the icon to the system, so nothing here destroys it. It is set on the
        // window class and so applies to the other windows of that class too.
        HANDLE icon = LoadImageW(YWin0_Instance(), MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0, 0,
                                 LR_SHARED | LR_DEFAULTSIZE);
        if (icon) SetClassLongPtrW(Handle(), GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
    }
    dropHook_.Register(this);
    CreateStatusBar();
}

void YAppFrame_W::OnAfterCreate() {
    YMainWin::OnAfterCreate();
    OpenCommandLineFiles();
}

void YAppFrame_W::OpenCommandLineFiles() {
    OpenCommandLineFile(YCmdLine());
}

bool YAppFrame_W::OpenCommandLineFile(const YCmdLine& line) {
    YStr path;
    if (!line.GetFileArg(path)) return false;
    OpenDocuments(path, 1, 0);
    return true;
}

void YAppFrame_W::OnClose(bool* cancel) {
    AskSaveBeforeClose(cancel);
}

int YAppFrame_W::OnNotify(int code, int argument, YNotifyPayload payload) {
    if (code == kDropEvent) return OnDragDrop(code, argument, payload);
    return YMainWin::OnNotify(code, argument, payload);
}

int YAppFrame_W::OnDragDrop(int code, int phase, YNotifyPayload) {
    if (code != kDropEvent) return 0;
    const YDropTarget* target = dropHook_.Target();
    IDataObject* data = target ? target->DataObject() : nullptr;
    switch (phase) {
    case kDropEnter:
        return YDrop_HasFormat(data, CF_HDROP) ? 1 : 0;
    case kDropOver:
        // The format is tested on entry only; moving over the window does not look at the data
        // again.
        return 1;
    case kDropDrop: {
        YStr list;
        if (!YDrop_ReadFileList(list, data, CF_HDROP)) return 0;
        // A list that was read can still be empty, and the user then gets a message.
        if (list.Count() > 0)
            OpenDocuments(list, 1, 1);
        else
            ShowNoFileDropped();
        return 0;
    }
    default:
        return 0;
    }
}

bool YAppFrame_W::OpenDocuments(const YStr&, int, int) {
    return true;
}

bool YAppFrame_W::SaveToPath(const YStr&) {
    return true;
}

void YAppFrame_W::AskSaveBeforeClose(bool*) {}

void YAppFrame_W::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    YMainWin::OnCommand(id, code, sender);
    // The code only tells that the menu closed; which item was chosen is read from the menu bar.
    if (id == kMenuBarId && code == YMenu::kCodeClosed) {
        if (MenuBar().ChosenId() == kExitId)
            SendClose();
        else if (MenuBar().ChosenId() == kAboutId)
            ShowAbout();
    } else if (id == kProgressId) {
        OnProgress(code);
    }
}

void YAppFrame_W::ShowNoFileDropped() {
    YMsgBox_Show(this, kNoFileKind,
                 YLangText("What was dropped names no file on this computer.",
                           u"ドロップされたものは、このコンピューターのファイルではありません。"),
                 YLangText("Open File", u"ファイルを開く"));
}

void YAppFrame_W::ShowAbout() {
    YMsgBox_Show(this, kAboutKind, aboutText_, InLanguage("About this program:", kAboutJapanese));
}

void YAppFrame_W::OnProgress(std::uint16_t code) {
    // Codes 0 to 100 are the progress value itself and 202 refreshes the bar; others, 201
    // included, do nothing.
    if (code <= 100)
        StatusBar().SetProgress(code, busyText_);
    else if (code == kProgressEnd)
        StatusBar().Refresh();
}
