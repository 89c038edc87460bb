/*
 * Runs the program from the system check to the release of the start-up hand-shake. One
 * process-wide entry state holds the factory, the application object and the hand-shake record,
 * and the accessors read from it. WinMain refuses an old system first, prepares the main thread
 * for pausing, starts the signal receiver if a parent left a hand-shake, and then runs the
 * application. A negative result is logged and shown. The main thread is parked before it waits
 * for the receiver, and the hand-shake handles are closed last. The factory and the code source
 * must be set before WinMain runs.
 */
#include "window/ymain.h"

#include "foundation/yalloc.h"
#include "foundation/yapp.h"
#include "foundation/yapppaths.h"
#include "foundation/ycharset.h"
#include "foundation/yerrorlog.h"
#include "foundation/yfmt.h"
#include "foundation/ymem.h"
#include "foundation/yservices.h"
#include "platform/wingdiplus.h"
#include "platform/winprocess.h"
#include "platform/winuser.h"
#include "window/yatexit.h"
#include "window/ymainpause.h"
#include "window/ysignalrcv.h"
#include "window/ywinapp.h"

#include <atomic>
#include <cstring>

namespace {

constexpr int kResultNoApplication = -1;
constexpr int kResultSystemTooOld = -3;

struct EntryState {
    YAppFactory factory = nullptr;
    YSystemCodeSource codeSource = nullptr;
    HINSTANCE instance = nullptr;
    int showCommand = 0;
    YWinApp* app = nullptr;
    YHandShake* handShake = nullptr;
    // Atomic, so a thread other than the main one can poll it through YMain_StartupComplete.
    std::atomic<std::uint8_t> startupComplete{0};
};

EntryState& Entry() {
    static EntryState state;
    return state;
}

bool Japanese() {
    return YGetUILanguage() == kUILanguageJapanese;
}

// A text of the user-interface language.
void SetUIText(YStr& out, const char* english, const char16_t* japanese) {
    if (Japanese())
        out.SetWide(japanese, kCharsetSJIS);
    else
        out.SetText(english, false);
}

void ShowError(const YStr& text) {
    YStr caption;
    SetUIText(caption, "Application Error", u"アプリケーションエラー");
    YMem wideText;
    YMem wideCaption;
    wideText.SetWide(text);
    wideCaption.SetWide(caption);
    MessageBoxW(nullptr, wideText.WideCStr(), wideCaption.WideCStr(), MB_ICONERROR);
}

// Copies the parent's four handles when it prepared the mapping; the mapping
// is closed at once.
bool OpenHandShake() {
    YMem name;
    name.SetWide(YShMem_ProcessName());
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.WideCStr());
    if (!mapping) return false;
    YShMem view;
    view.Attach(mapping, FILE_MAP_ALL_ACCESS, sizeof(YHandShake));
    // A mapping that cannot be viewed leaves the record null; the view is still closed below, and
    // the caller then starts no receiver.
    YHandShake* record = view.Map() ? YAlloc_New<YHandShake>() : nullptr;
    if (record) std::memcpy(record->handle, view.View(), sizeof record->handle);
    view.Close();
    Entry().handShake = record;
    return record != nullptr;
}

bool StartGdiplus(ULONG_PTR* token) {
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(token, &input, nullptr) == Gdiplus::Ok;
}

// The application object from start-up to deletion; its result.
int RunApplication() {
    EntryState& entry = Entry();
    YWinApp* app = entry.factory ? entry.factory() : nullptr;
    if (!app) return kResultNoApplication;
    // Published before the first hook, so YMain_App already works inside BeforeInit and
    // InitInstance.
    entry.app = app;
    app->BeforeInit();
    ULONG_PTR token = 0;
    const bool gdiplus = app->StartsGdiplus() && StartGdiplus(&token);
    app->InitInstance();
    entry.startupComplete = 1;
    const int result = app->Run();
    app->AfterRun();
    if (YAtExitChain_Head()) YAtExitChain_Run();
    YAppPaths_Release();
    // GDI+ goes down only if it was started here, and after AfterRun, the exit chain and the path
    // release have run. AfterGdiplusShutdown follows in either case, while the application object
    // still exists.
    if (gdiplus) Gdiplus::GdiplusShutdown(token);
    app->AfterGdiplusShutdown();
    YAlloc_Delete(app);
    entry.app = nullptr;
    return result;
}

} // namespace

void YMain_SetAppFactory(YAppFactory factory) {
    Entry().factory = factory;
}

void YMain_SetSystemCodeSource(YSystemCodeSource source) {
    Entry().codeSource = source;
}

int YMain_CheckSystem(std::uint32_t code) {
    if (code >= kYMinWindowsVersion) return 0;
    YStr pattern;
    SetUIText(pattern, "Sorry, but this program run only on MS-Windows XP SP3 or later. (%x)",
              u"申し訳ありませんが、MS-Windows XP SP3 以降でのみ動作します。(%x)");
    YStr text;
    YStr_Format(text, YFmtArg_Spec(pattern, code));
    ShowError(text);
    return kResultSystemTooOld;
}

void YMain_ReportFailure(int result) {
    YErrorLog(result, "ymain", 379);
    YErrorLog(0, "ymain", 380);
    YStr pattern;
    SetUIText(pattern, "A serious problem has occurred. The application exits. (%d:%X)",
              u"重大なエラーが発生したため異常終了しました。 (%d:%X)");
    YStr withResult;
    // Each pass fills one specifier: with result -1 the first turns (%d:%X) into (-1:%X), and the
    // second turns that into (-1:0).
    YStr_Format(withResult, YFmtArg_Spec(pattern, result));
    YStr text;
    YStr_Format(text, YFmtArg_Spec(withResult, std::uint32_t{0}));
    ShowError(text);
}

int WinMain(HINSTANCE instance, HINSTANCE, char*, int showCommand) {
    EntryState& entry = Entry();
    const std::uint32_t code = entry.codeSource ? entry.codeSource() : YGetWindowsVersion();
    if (YMain_CheckSystem(code) != 0) return kResultSystemTooOld;
    // Records this thread as the one to pause, so it has to come before the receiver starts, which
    // may ask for a pause.
    YMainThread_Init();
    entry.instance = instance;
    entry.showCommand = showCommand;
    entry.startupComplete = 0;
    YAppPaths_Init(YStr());
    YSignalRcvThread receiver;
    if (OpenHandShake()) receiver.Start();
    const int result = RunApplication();
    if (result < 0) YMain_ReportFailure(result);
    // The receiver may still poll or ask for a pause; the main thread only waits now.
    YMainThread_Park();
    // Waiting is possible only after parking: this thread reaches no further safe point, so a
    // pause request from the receiver would otherwise block both threads.
    if (receiver.GetHandle()) receiver.WaitForever();
    YApp_EndProcess(result, false);
    receiver.Close();
    return result;
}

HINSTANCE YMain_Instance() {
    return Entry().instance;
}

int YMain_ShowCommand() {
    return Entry().showCommand;
}

YWinApp* YMain_App() {
    return Entry().app;
}

bool YMain_StartupComplete() {
    return Entry().startupComplete != 0;
}

const YHandShake* YMain_HandShake() {
    return Entry().handShake;
}

const YStr& YShMem_ProcessName() {
    static YStr name;
    // Process 1234 gets YRTIBPROCID1234, the name under which OpenHandShake looks for the parent's
    // mapping.
    YStr_Format(name,
                YFmtArg_Spec("YRTIBPROCID%u", static_cast<std::uint32_t>(GetCurrentProcessId())));
    return name;
}

void YApp_EndProcess(int exitCode, bool exitNow) {
    EntryState& entry = Entry();
    if (YHandShake* record = entry.handShake) {
        // Handles travel as 32-bit values and are widened without sign extension; zero marks an
        // empty slot.
        for (std::uint32_t value : record->handle)
            if (value) CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value)));
        // Cleared before the record is freed, so YMain_HandShake gives null and a second call
        // closes nothing twice.
        entry.handShake = nullptr;
        YAlloc_Delete(record);
    }
    if (exitNow) ExitProcess(static_cast<UINT>(exitCode));
}
