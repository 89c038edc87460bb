// libFuzzer target: chart documents opened in the main window as a user opens
// them (the reader, the comment editor's text file, the colour-table sync and
// the refresh for the loaded chart); a chart that opens without a part the
// reader could not read must say so and be marked changed; a chart that opens
// must save through the writer's body, and the saved file, opened in the same
// window, must show the chart shown before the save. The window is made once
// on the headless desktop, not shown (its tool bars would redraw for every
// state change), and reused; message boxes are answered as they come up.
#include "app/ymywin.h"
#include "chart/ychartdoc.h"
#include "chart/ystitch_user.h"
#include "foundation/yapppaths.h"
#include "foundation/yservices.h"
#include "frames/ydlgbase.h"
#include "frames/ymsgbox.h"
#include "fuzz_folder.h"
#include "fuzz_options.h"
#include "platform/headless.h"
#include "platform/winenv.h"
#include "platform/wingdiplus.h"
#include "tests/app/chart_snapshot.h"
#include "window/yform.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"
#include "ytest_paths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Pictures beyond this many pixels are opened but not saved, to keep inputs quick.
constexpr long kMaxSavedPixels = 256 * 256;

YStr PathOf(const std::filesystem::path& path) {
    YStr s;
    s.AssignText(path.string().c_str());
    return s;
}

void FixedClock(YDateTime& now, int& bias) {
    now = YDateTime{2026, 1, 2, 3, 4, 5, 6};
    bias = 60;
}

// Without an id the user owns every chart saved without one.
bool UserWithoutId(std::u16string&) {
    return false;
}

// The texts of the message boxes answered.
std::vector<std::string> gBoxes;

// A message box takes its first button, a dialog is cancelled; the virtual
// clock runs the timer as soon as a modal loop waits.
void CALLBACK AnswerFront(HWND, UINT, UINT_PTR, DWORD) {
    auto* front = dynamic_cast<YDlgBase*>(YWin0::FromHandle(GetForegroundWindow()));
    if (auto* box = dynamic_cast<YMsgBox*>(front)) {
        gBoxes.push_back(chartsnap::Bytes(box->Text()));
        yplat::headless::PressKey(VK_RETURN);
    } else if (front) {
        front->Close(YDlgBase::kIdCancel);
    }
}

struct Desk {
    YWinApp* app;
    YMyWin* win;
};

// The headless desktop with the main window, its settings in the fuzz folder;
// both live as long as the process.
Desk MakeDesk(const std::filesystem::path& folder) {
    yplat::headless::Reset();
    YWinApp* app = new YWinApp;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    YUIColors_SetScheme();
    YSetUILanguage(kUILanguageEnglish);
    std::filesystem::create_directories(folder / "config");
    SetEnvironmentVariableW(u"XDG_CONFIG_HOME", (folder / "config").u16string().c_str());
    YAppPaths_Init(YStr());
    YChartDoc_SetClock(FixedClock);
    YStitch_SetLoginNameSource(UserWithoutId);
    YMyWin::SetProgramFolder(PathOf(ytest::ProgramDir() / ""));
    // Before the window: it opens the command line's first argument, a corpus folder.
    SetTimer(nullptr, 0, 10, AnswerFront);
    YForm<YMyWin> form; // a modeless main window outlives its holder
    if (!form.Create(nullptr, 0)) __builtin_trap();
    yplat::headless::PumpMessages();
    return {app, form.Get()};
}

// A chart opened without a part of the file: a box named the parts, and
// Close would ask.
void ExpectLostTold(YMyWin& win, const std::filesystem::path& input) {
    YChartDocData data;
    YStr errors;
    int code = 0;
    if (YChartDoc_Read(PathOf(input), data, errors, code) != YChartDocRead::kRead) __builtin_trap();
    if (data.lost == 0) return;
    YStr text, header;
    YChartDoc_LostMessage(data.lost, text, header);
    if (std::find(gBoxes.begin(), gBoxes.end(), chartsnap::Bytes(text)) == gBoxes.end()) {
        std::fprintf(stderr, "opened without parts %u and no message naming them\n", data.lost);
        __builtin_trap();
    }
    if ((win.stitch.viewOptions & YDBase::kViewModified) == 0) {
        std::fprintf(stderr, "opened without parts %u and not marked changed\n", data.lost);
        __builtin_trap();
    }
}

bool Small(YMyWin& win) {
    const YADIB* planes = win.stitch.GetEditImage();
    const YDIB* d = planes ? planes->D() : nullptr;
    return d && static_cast<long>(d->Width()) * d->Height() <= kMaxSavedPixels;
}

// Saves the chart shown and opens the file again; a failure or any difference
// in what the window shows is a finding.
void SaveAndReopen(YMyWin& win, const std::filesystem::path& folder) {
    const auto saved = folder / "saved.qxe";
    std::filesystem::remove(saved);
    const chartsnap::ChartSnapshot before = chartsnap::SnapshotOf(win);
    if (!win.WriteChart(PathOf(saved))) __builtin_trap();
    if (!win.LoadChart(PathOf(saved))) __builtin_trap();
    const std::string differences = chartsnap::Differences(before, chartsnap::SnapshotOf(win));
    if (differences.empty()) return;
    std::fprintf(stderr, "saved and opened again, the chart differs:\n%s", differences.c_str());
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const YFuzzFolder kFolder("chartwin_fuzz");
    static const std::filesystem::path folder = kFolder.Path();
    static const Desk desk = MakeDesk(folder);
    YMyWin* win = desk.win;
    if (size > (1u << 20)) return 0;
    const auto input = folder / "input.qxe";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    gBoxes.clear();
    const bool opened = win->LoadChart(PathOf(input));
    if (opened) ExpectLostTold(*win, input);
    if (opened && Small(*win)) SaveAndReopen(*win, folder);
    yplat::headless::PumpMessages();
    return 0;
}
