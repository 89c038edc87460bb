// The program as its own process on the X display: started with fresh home,
// settings, state, data and temporary folders and a stand-in file dialog on
// PATH, found by the first-present log (Y_PRESENT_LOG), driven by xdotool,
// photographed from the screen.
#pragma once

#include "foundation/ystr.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

// The main window's size with fresh settings, and its chart area's grey.
constexpr int kMainWidth = 600, kMainHeight = 535;
constexpr std::uint32_t kChartAreaGrey = 0x8C8C8C;
// Window pixels right of the chart view's area: the right column, its splitter,
// the gaps of the stitch tabs (3 px), the column's margin (2 px) and the frames.
constexpr int kRightColumn = 208 + 5 + 14;
// Start-up under the sanitizers on a loaded machine takes up to 17 s.
constexpr int kStartMs = 40000;

// Skips (fails under CI) without a display that answers and xdotool.
#define Y_REQUIRE_E2E_DISPLAY() Y_REQUIRE(::e2e::DisplayAnswers(), "no X display or no xdotool")

bool DisplayAnswers();

// The output of a shell command, and its exit status.
struct Shell {
    int status = -1;
    std::string output;
};
Shell RunShell(const std::string& command);
// The text in single quotes for the shell.
std::string Quoted(const std::string& text);
// A file's bytes; empty when it cannot be read.
std::string ReadText(const fs::path& path);
YStr Str(const std::string& text);

// A window of the first-present log.
struct Presented {
    long long ns = 0;
    long pid = 0;
    std::string window; // "0x..." as xdotool and xprop take it
    std::string title;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// Screen pixels 0xRRGGBB row by row.
struct Shot {
    Geometry at;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * at.width + x]; }
};

class Program {
public:
    // A run of the program file in a folder of its own below root.
    Program(const fs::path& program, const fs::path& root);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the program, again in the same folder after a run ended.
    void Start(const std::vector<std::string>& args = {});
    // The first top-level window of this process with the title, presented
    // within the time, passing over the first `after` windows presented;
    // empty window when none was.
    Presented WaitForWindow(const std::string& title, int ms = kStartMs, size_t after = 0);
    // Every window presented so far.
    std::vector<Presented> PresentedWindows() const;
    // The exit code once the process ended within the time; -1 when it did not.
    int WaitForExit(int ms = 10000);
    bool Running() const;
    // Ends the process (SIGKILL) when it still runs.
    void Kill();

    // The error log beside the program file.
    std::string ErrorLog() const;
    // Lines the stand-in file dialog answers next, one a call: a path, empty
    // (cancelled), or "?" (the first name its filter lists in the start folder).
    void Answer(const std::vector<std::string>& lines);
    // The stand-in's calls so far, one line each.
    std::string Asked() const;
    const fs::path& Folder() const { return folder_; }
    long Pid() const { return pid_; }

private:
    fs::path program_, folder_, log_, rc_, pidFile_;
    long pid_ = 0;
};

// A copy of the built program in a folder of its own, so that it finds the
// data file (when asked for) beside its real path and writes its error log there.
fs::path CopyProgram(const fs::path& folder, bool withData);

Geometry WindowGeometry(const std::string& window);
// Waits until the window is unmapped or destroyed.
bool WaitForWindowGone(const std::string& window, int ms = 10000);
// Keys through the XTEST extension after the window took the input focus:
// xdotool key names separated by spaces ("alt f i", "ctrl+p"). Return presses
// a dialog's bar button only while that button has the focus; a form dialog
// opens focused on its first field, so its OK takes a click.
void PressKeys(const std::string& window, const std::string& keys);
// Text typed the same way.
void TypeText(const std::string& window, const std::string& text);
// A click of a mouse button (1 left, 2 middle, 3 right) at a point of the window.
void ClickAt(const std::string& window, int x, int y, int button = 1);
// A point in a window's own coordinates.
struct Point {
    int x = 0, y = 0;
};
// Left clicks at the points in turn, in one run of xdotool.
void ClickEach(const std::string& window, const std::vector<Point>& points);
// Button 1 pressed at the path's first point, moved through the others, let go.
void DragThrough(const std::string& window, const std::vector<Point>& path);
// The pointer moved to a point of the window, or away from every window the
// program places (the screen's bottom-right corner).
void MovePointer(const std::string& window, Point at);
void MovePointerAway();
// The window's title; empty when it is gone.
std::string WindowTitle(const std::string& window);
// Waits until the window's title is the text.
bool WaitForTitle(const std::string& window, const std::string& title, int ms = 15000);
// Waits until the window's geometry is the size (the server has taken a resize).
bool WaitForSize(const std::string& window, int width, int height, int ms = 5000);
// The screen's pixels over the window, after the display settled for a moment.
Shot Photograph(const std::string& window);
// Photographs until three shots running are the same and ready(shot) holds,
// for ms milliseconds at the most; the last shot.
Shot PhotographSettled(const std::string& window,
                       const std::function<bool(const Shot&)>& ready = {}, int ms = 10000);
// Writes the shot to build/artifacts/<name>.png.
void SaveShot(const Shot& shot, const std::string& name);
// xprop's answer for a property of the window.
std::string Property(const std::string& window, const std::string& name);
// Sleeps for ms milliseconds.
void Pause(int ms);

} // namespace e2e
