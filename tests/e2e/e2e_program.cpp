/*
 * Runs the program as a separate process in its own run folder and drives it from outside with
 * shell commands. Program::Start launches a background shell that leaves the process id in one
 * file and, once the process has ended, the exit code in another; the calls that wait or kill go
 * by those two files. Log lines with that process id give the window ids, and these strings are
 * what the xdotool, xwininfo and xprop helpers take. Photographs read the screen through the
 * display backend that DisplayAnswers installs, so that call comes first.
 */
#include "e2e_program.h"

#include "platform/screenshot.h"
#include "platform/wincodec.h"
#include "platform/windisplay.h"
#include "ytest_paths.h"
#include "ytest_pointer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps a change of the system time from shortening or stretching a wait.
Clock::time_point After(int ms) {
    return Clock::now() + std::chrono::milliseconds(ms);
}

// The stand-in file dialog: each call answers the next line of answers.txt in
// the run folder (empty: cancelled) and records its arguments in asked.txt. An
// answer "?" is the first name of the start folder that the filter offered
// first lists as zenity lists it (glob patterns, letter case counting); the
// names it lists go to listed.txt.
void WriteDialogStandIn(const fs::path& bin, const fs::path& folder) {
    fs::create_directories(bin);
    const fs::path script = bin / "zenity";
    // Deleting the first answer line makes the next call take the following one. For "?", set -f
    // stops the shell from expanding the patterns against the current folder when $filter is split
    // into words. Only the first --file-filter is kept, from behind its bar: "Charts|*.a *.b"
    // gives the patterns *.a and *.b. LC_ALL=C fixes the order of the names, and ${answer:-...}
    // keeps the first match while later ones are still listed.
    std::ofstream(script) << "#!/bin/sh\n"
                             "folder="
                          << Quoted(folder.string())
                          << "\n"
                             "echo \"$*\" >>\"$folder/asked.txt\"\n"
                             "answer=$(head -n 1 \"$folder/answers.txt\" 2>/dev/null)\n"
                             "sed -i 1d \"$folder/answers.txt\" 2>/dev/null\n"
                             "if [ \"$answer\" = '?' ]; then\n"
                             "  set -f\n"
                             "  answer= start= filter=\n"
                             "  for a in \"$@\"; do\n"
                             "    case \"$a\" in\n"
                             "      --filename=*) start=${a#--filename=}; start=${start%/*} ;;\n"
                             "      --file-filter=*) [ -n \"$filter\" ] || filter=${a#*|} ;;\n"
                             "    esac\n"
                             "  done\n"
                             "  : >\"$folder/listed.txt\"\n"
                             "  for name in $(LC_ALL=C ls \"$start\"); do\n"
                             "    for pattern in $filter; do\n"
                             "      case \"$name\" in $pattern)\n"
                             "        echo \"$name\" >>\"$folder/listed.txt\"\n"
                             "        answer=${answer:-$start/$name}; break ;;\n"
                             "      esac\n"
                             "    done\n"
                             "  done\n"
                             "fi\n"
                             "[ -n \"$answer\" ] || exit 1\n"
                             "printf '%s\\n' \"$answer\"\n";
    // A file written by ofstream has no execute permission, and the script has to be runnable by
    // name from PATH.
    fs::permissions(script, fs::perms::owner_all);
}

} // namespace

bool DisplayAnswers() {
    // Checked once per test process; later calls return the first result. The order matters:
    // xdotool is asked only when DISPLAY is set, and the backend goes in only after xdotool got an
    // answer.
    static const bool answers = std::getenv("DISPLAY") &&
                                RunShell("xdotool getdisplaygeometry 2>/dev/null").status == 0 &&
                                yplat::InstallDisplayBackend();
    return answers;
}

// Collects standard output only; callers silence the error stream themselves. When the pipe cannot
// be opened, the status stays -1 and the output empty.
Shell RunShell(const std::string& command) {
    Shell shell;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return shell;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        shell.output.append(buffer, n);
    const int status = pclose(pipe);
    // The low seven bits of the wait status hold a signal number and the next byte the exit code:
    // 256 gives exit code 1, while 9 (ended by SIGKILL) gives -1, as does a failed pclose.
    shell.status = status >= 0 && (status & 0x7F) == 0 ? (status >> 8) & 0xFF : -1;
    return shell;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

YStr Str(const std::string& text) {
    YStr s;
    s.AssignText(text.c_str());
    return s;
}

// Nothing can be escaped inside single quotes, so each quote closes the text, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'. Empty text becomes '' and still counts as an
// argument.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The counter gives each Program of this test process its own folder, run-1, run-2 and so on. A
// folder of that number left by an earlier test process is emptied first.
Program::Program(const fs::path& program, const fs::path& root) : program_(program) {
    static int runs = 0;
    folder_ = root / ("run-" + std::to_string(++runs));
    fs::remove_all(folder_);
    for (const char* sub : {"home", "config", "data", "state", "cache", "runtime", "tmp", "docs"})
        fs::create_directories(folder_ / sub);
    fs::permissions(folder_ / "runtime", fs::perms::owner_all);
    WriteDialogStandIn(folder_ / "bin", folder_);
    log_ = folder_ / "present.log";
    rc_ = folder_ / "rc";
    pidFile_ = folder_ / "pid";
}

Program::~Program() {
    Kill();
}

void Program::Start(const std::vector<std::string>& args) {
    // A start after the last run ended.
    fs::remove(rc_);
    // Leftovers of the last run would mislead this one: an old pid file would end the wait below
    // with the wrong process, and an old exit code file would make Running() false at once.
    fs::remove(pidFile_);
    pid_ = 0;
    // The shell ignores SIGINT in what it runs in the background; the program
    // gets the signals' default handling, as from a terminal.
    std::string env = "env --default-signal=HUP,INT,TERM -u DBUS_SESSION_BUS_ADDRESS "
                      "-u WAYLAND_DISPLAY -u Y_HEADLESS";
    // Adds one NAME='value' pair. env takes such pairs after its options, so the options have to
    // stay at the front of the string.
    const auto set = [&](const char* name, const fs::path& value) {
        env += std::string(" ") + name + "=" + Quoted(value.string());
    };
    set("HOME", folder_ / "home");
    set("XDG_CONFIG_HOME", folder_ / "config");
    set("XDG_DATA_HOME", folder_ / "data");
    set("XDG_STATE_HOME", folder_ / "state");
    set("XDG_CACHE_HOME", folder_ / "cache");
    set("XDG_RUNTIME_DIR", folder_ / "runtime");
    set("XDG_DOCUMENTS_DIR", folder_ / "docs");
    set("TMPDIR", folder_ / "tmp");
    set("Y_PRESENT_LOG", log_);
    // No CUPS server: the built-in "Save as PDF" is the only and default printer.
    set("CUPS_SERVER", folder_ / "no-cups.sock");
    const char* path = std::getenv("PATH");
    env += " PATH=" + Quoted((folder_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    // The inner sh writes its own process id and then becomes the program through exec, which
    // keeps the id, so signals sent to pid_ reach the program itself. The path arrives as $0 and
    // the arguments as "$@", which spares them a second round of quoting.
    std::string command = "cd " + Quoted(folder_.string()) + " && (" + env + " sh -c 'echo $$ >" +
                          Quoted(pidFile_.string()) + "; exec \"$0\" \"$@\"' " +
                          Quoted(program_.string());
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    // The surrounding subshell outlives the program and creates the exit code file after it, so
    // the file's existence marks the end of the run. The final & lets std::system return while the
    // program runs.
    command += " >" + Quoted((folder_ / "stdout.txt").string()) + " 2>" +
               Quoted((folder_ / "stderr.txt").string()) + "; echo $? >" + Quoted(rc_.string()) +
               ") >/dev/null 2>&1 &";
    // A zero here only says that the background job was launched; whether the program came up
    // shows in the pid file. A failed ASSERT leaves just this function, so the caller goes on
    // unless it checks.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto deadline = After(5000);
    while (pid_ == 0 && Clock::now() < deadline) {
        // A missing or still empty file reads as 0, which means try again.
        pid_ = std::atol(ReadText(pidFile_).c_str());
        if (pid_ == 0) Pause(5);
    }
    ASSERT_NE(pid_, 0) << "the program did not start";
}

std::vector<Presented> Program::PresentedWindows() const {
    std::vector<Presented> windows;
    std::istringstream lines(ReadText(log_));
    for (std::string line; std::getline(lines, line);) {
        Presented p;
        std::istringstream in(line);
        in >> p.ns >> p.pid >> p.window;
        // The title is the rest of the line, since it may hold spaces: "12 345 0x1a Tandrel :
        // a.qxe" gives the title "Tandrel : a.qxe".
        std::getline(in >> std::ws, p.title);
        // Start does not remove the log, so lines of other processes are dropped here by their id.
        if (p.pid == pid_) windows.push_back(p);
    }
    return windows;
}

// `after` is an index into PresentedWindows(), so its size taken before an action skips the
// windows already there: with two windows of one title, after = 1 finds the second.
Presented Program::WaitForWindow(const std::string& title, int ms, size_t after) {
    const auto find = [&]() -> Presented {
        const std::vector<Presented> windows = PresentedWindows();
        for (size_t i = after; i < windows.size(); ++i)
            if (windows[i].title == title) return windows[i];
        return {};
    };
    const auto deadline = After(ms);
    do {
        if (Presented p = find(); !p.window.empty()) return p;
        Pause(10);
    } while (Clock::now() < deadline && Running());
    // One more look catches a window logged between the last search and the end of the loop, also
    // when the program ended early.
    return find();
}

// Goes by the files, not by the system's process table: true from the moment Start has read the id
// until the exit code file appears.
bool Program::Running() const {
    return pid_ != 0 && !fs::exists(rc_);
}

int Program::WaitForExit(int ms) {
    const auto deadline = After(ms);
    while (Running() && Clock::now() < deadline)
        Pause(10);
    if (Running()) return -1;
    // The shell writes the code after the process ended; wait for the whole line.
    for (int i = 0; i < 100 && ReadText(rc_).find('\n') == std::string::npos; ++i)
        Pause(10);
    // The shell reports a process ended by a signal as 128 plus the signal's number, so a run
    // ended by Kill reads as 137.
    return std::atoi(ReadText(rc_).c_str());
}

void Program::Kill() {
    if (!Running()) return;
    std::system(("kill -9 " + std::to_string(pid_) + " 2>/dev/null").c_str());
    // Waiting for the exit code file keeps its late arrival from making a following Start's run
    // look ended.
    WaitForExit(5000);
}

// The log lies beside the program file, not in the run folder, so runs of the same copy share it.
// No log reads as empty text.
std::string Program::ErrorLog() const {
    return ReadText(program_.string() + ".log");
}

// Appends behind answers not yet used. An empty string becomes an empty line, on which the script
// exits with 1, a cancelled dialog.
void Program::Answer(const std::vector<std::string>& lines) {
    std::ofstream out(folder_ / "answers.txt", std::ios::app);
    for (const std::string& line : lines)
        out << line << "\n";
}

std::string Program::Asked() const {
    return ReadText(folder_ / "asked.txt");
}

fs::path CopyProgram(const fs::path& folder, bool withData) {
    const fs::path built = ytest::ProgramDir();
    fs::create_directories(folder);
    fs::copy_file(built / "tandrel", folder / "tandrel", fs::copy_options::overwrite_existing);
    if (withData)
        for (const char* name : {"YRT5004.DAT", "readme_e.txt", "readme_j.txt"})
            fs::copy_file(built / name, folder / name, fs::copy_options::overwrite_existing);
    return folder / "tandrel";
}

Geometry WindowGeometry(const std::string& window) {
    Geometry g;
    std::istringstream lines(
        RunShell("xdotool getwindowgeometry --shell " + window + " 2>/dev/null").output);
    for (std::string line; std::getline(lines, line);) {
        // Each line is NAME=value: in "WIDTH=600" the sign is at 5 and the number starts at 6.
        // Other names are passed over, and a window that is gone leaves all zeros.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

bool WaitForWindowGone(const std::string& window, int ms) {
    const auto deadline = After(ms);
    for (;;) {
        const Shell info = RunShell("xwininfo -id " + window + " 2>/dev/null");
        // xwininfo fails for a destroyed window and reports another map state for an unmapped one.
        // A window with an unmapped parent is "IsUnviewable", which does not contain the text
        // searched for, and so counts as gone too.
        if (info.status != 0 || info.output.find("IsViewable") == std::string::npos) return true;
        if (Clock::now() >= deadline) return false;
        Pause(20);
    }
}

// Without --window, xdotool's keys and text go through XTEST to the window
// holding the input focus, as a keyboard's do.
void PressKeys(const std::string& window, const std::string& keys) {
    // Without --sync the keys could still reach the window that had the focus before.
    RunShell("xdotool windowfocus --sync " + window + " 2>/dev/null");
    RunShell("xdotool key --delay 60 " + keys + " 2>/dev/null");
}

void TypeText(const std::string& window, const std::string& text) {
    RunShell("xdotool windowfocus --sync " + window + " 2>/dev/null");
    // Quoted so that the text stays one argument with its spaces; PressKeys leaves its keys
    // unquoted because there the spaces separate them.
    RunShell("xdotool type --delay 30 " + Quoted(text) + " 2>/dev/null");
}

namespace {

std::string Xy(int x, int y) {
    return " " + std::to_string(x) + " " + std::to_string(y);
}

// Gives arguments only, starting a chain that callers put behind "xdotool" and may extend.
std::string MoveTo(const std::string& window, Point at) {
    return ytest::SyncedPointerMove(at.x, at.y, window);
}

// A step of a drag, the button held: straight to the point.
std::string DragTo(const std::string& window, Point at) {
    return " mousemove --sync --window " + window + Xy(at.x, at.y);
}

} // namespace

void ClickAt(const std::string& window, int x, int y, int button) {
    RunShell("xdotool" + MoveTo(window, {x, y}) + " 2>/dev/null");
    Pause(50);
    // The click names no window, so it goes to whatever lies under the pointer, as a real one
    // does; a window covering the target receives it.
    RunShell("xdotool click " + std::to_string(button) + " 2>/dev/null");
}

void ClickEach(const std::string& window, const std::vector<Point>& points) {
    // The server keeps the events in order: no waiting for each move to land.
    std::string command = "xdotool";
    for (const Point& p : points)
        command += " mousemove --window " + window + " " + std::to_string(p.x) + " " +
                   std::to_string(p.y) + " sleep 0.03 mousedown 1 mouseup 1";
    RunShell(command + " 2>/dev/null");
}

void DragThrough(const std::string& window, const std::vector<Point>& path) {
    if (path.empty()) return;
    // Press, moves and release form one xdotool command. Three points give: move to the first,
    // press, move to the second, move to the third, release, with 0.05 s before each step after
    // the press. One point gives a press and release in place.
    std::string command = "xdotool" + MoveTo(window, path.front()) + " mousedown 1";
    for (size_t i = 1; i < path.size(); ++i)
        command += " sleep 0.05" + DragTo(window, path[i]);
    RunShell(command + " sleep 0.05 mouseup 1 2>/dev/null");
}

void MovePointer(const std::string& window, Point at) {
    RunShell("xdotool" + MoveTo(window, at) + " 2>/dev/null");
}

void MovePointerAway() {
    std::istringstream size(RunShell("xdotool getdisplaygeometry").output);
    int width = 0, height = 0;
    size >> width >> height;
    // Stopping one pixel short first makes the synced move a real one even when the pointer
    // already rests in the corner: on 1920 x 1080 it goes to 1918,1079 and then 1919,1079.
    RunShell("xdotool mousemove" + Xy(width - 2, height - 1) + " mousemove --sync" +
             Xy(width - 1, height - 1));
}

std::string WindowTitle(const std::string& window) {
    std::string title = RunShell("xdotool getwindowname " + window + " 2>/dev/null").output;
    // xdotool ends the title with a newline, which would spoil exact comparisons.
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
}

bool WaitForTitle(const std::string& window, const std::string& title, int ms) {
    const auto deadline = After(ms);
    while (WindowTitle(window) != title) {
        if (Clock::now() >= deadline) return false;
        Pause(20);
    }
    return true;
}

bool WaitForSize(const std::string& window, int width, int height, int ms) {
    const auto deadline = After(ms);
    for (;;) {
        const Geometry g = WindowGeometry(window);
        if (g.width == width && g.height == height) return true;
        if (Clock::now() >= deadline) return false;
        Pause(20);
    }
}

Shot Photograph(const std::string& window) {
    Pause(200);
    Shot shot;
    shot.at = WindowGeometry(window);
    const Geometry& g = shot.at;
    // The rectangle is left, top, right, bottom: a 600 x 535 window at 10,20 gives 10, 20, 610,
    // 555. A failed read leaves no pixels but keeps the size, so check before calling At().
    if (!yplat::ReadScreenPixels({g.x, g.y, g.x + g.width, g.y + g.height}, &shot.pixels))
        shot.pixels.clear();
    for (std::uint32_t& p : shot.pixels)
        p &= 0xFFFFFF;
    return shot;
}

Shot PhotographSettled(const std::string& window, const std::function<bool(const Shot&)>& ready,
                       int ms) {
    const auto deadline = After(ms);
    // Three shots alike in a row: a loaded program can pause between the
    // paints of one action for longer than one shot's wait.
    Shot last = Photograph(window);
    int alike = 0;
    for (;;) {
        Shot next = Photograph(window);
        const bool same = next.pixels == last.pixels && next.at.width == last.at.width &&
                          next.at.height == last.at.height;
        // Counts equal neighbours, so 2 means three equal shots; any difference in pixels or size
        // starts again from 0.
        alike = same ? alike + 1 : 0;
        // ready is asked only about a settled picture. At the deadline the latest shot is returned
        // even if it is unsettled or not ready, so callers have to check what they got.
        if ((alike >= 2 && (!ready || ready(next))) || Clock::now() >= deadline) return next;
        last = std::move(next);
    }
}

// Compressed by the program's own PNG encoder, so that a shot is small enough
// to keep (docs/main-window.png is one).
void SaveShot(const Shot& shot, const std::string& name) {
    // Catches a failed screen read, whose shot has a size but no pixels.
    ASSERT_EQ(shot.pixels.size(), static_cast<size_t>(shot.at.width) * shot.at.height)
        << name << ": no pixels were read";
    std::vector<BYTE> bgr;
    bgr.reserve(shot.pixels.size() * 3);
    // The 24-bit rows take blue, green, red: 0x112233 is stored as 33 22 11.
    for (std::uint32_t p : shot.pixels)
        bgr.insert(bgr.end(),
                   {static_cast<BYTE>(p), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p >> 16)});
    CODECIMAGE image{};
    image.width = static_cast<UINT>(shot.at.width);
    image.height = static_cast<UINT>(shot.at.height);
    image.bitCount = 24;
    image.bits = bgr.data();
    // Rows follow each other without padding, 1800 bytes for a width of 600. The image only points
    // into bgr, which has to live until the encoder is done.
    image.stride = static_cast<ptrdiff_t>(shot.at.width) * 3;
    CODECBUFFER png{};
    ASSERT_EQ(CodecEncode(CODEC_PNG, &image, 0, &png), CODEC_OK) << name;
    fs::create_directories(ytest::OutDir());
    std::ofstream out(ytest::OutDir() / (name + ".png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data), static_cast<std::streamsize>(png.size));
    // The encoder's buffer is released only after the write has read from it.
    CodecFreeBuffer(&png);
    EXPECT_TRUE(out.good()) << name;
}

std::string Property(const std::string& window, const std::string& name) {
    return RunShell("xprop -id " + window + " " + name + " 2>/dev/null").output;
}

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace e2e
