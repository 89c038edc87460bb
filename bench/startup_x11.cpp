// layer: platform
// The program from exec to the first present of its main window on the X
// display, with fresh settings, state and temporary folders each start; beside
// it a bare Xlib program that maps and fills one 600 x 535 window, timed the
// same way. Each start stops itself at that present (Y_PRESENT_STOP); its wall
// time is the first-present line it wrote to Y_PRESENT_LOG against the
// monotonic time just before the spawn, and its own CPU ("cpu_ms") the time on
// the CPU of all its threads then (/proc/<pid>/task/*/schedstat). Ten starts
// each; skipped without a display.
#include "ytest_paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The time of the pid's first line with the title, 0 until there is one.
long long PresentedAt(const fs::path& log, pid_t pid, const std::string& title) {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long long ns = 0;
        long who = 0;
        std::string window, name;
        fields >> ns >> who >> window;
        std::getline(fields >> std::ws, name);
        if (who == pid && name == title) return ns;
    }
    return 0;
}

// Fresh folders of one start below a temporary folder, and the environment naming them.
struct Start {
    Start(int n, const std::string& title) {
        folder = fs::temp_directory_path() /
                 ("tandrel-start-" + std::to_string(getpid()) + "-" + std::to_string(n));
        fs::remove_all(folder);
        for (const char* sub : {"home", "config", "data", "state", "cache", "runtime", "tmp"})
            fs::create_directories(folder / sub);
        fs::permissions(folder / "runtime", fs::perms::owner_all);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "TMPDIR" &&
                name.rfind("Y_PRESENT_", 0) != 0 && name != "DBUS_SESSION_BUS_ADDRESS")
                env.push_back(entry);
        }
        const auto set = [&](const std::string& name, const fs::path& value) {
            env.push_back(name + "=" + value.string());
        };
        set("HOME", folder / "home");
        set("XDG_CONFIG_HOME", folder / "config");
        set("XDG_DATA_HOME", folder / "data");
        set("XDG_STATE_HOME", folder / "state");
        set("XDG_CACHE_HOME", folder / "cache");
        set("XDG_RUNTIME_DIR", folder / "runtime");
        set("TMPDIR", folder / "tmp");
        set("Y_PRESENT_LOG", folder / "present.log");
        env.push_back("Y_PRESENT_STOP=" + title);
    }
    ~Start() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
    std::vector<std::string> env;
};

// Nanoseconds on the CPU of the process's threads so far.
long long ThreadsCpuNs(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) total += ns;
    }
    return total;
}

struct Figures {
    long long wallNs = -1, cpuNs = -1;
};

// Waits up to the deadline for the child to stop itself, true when it did.
bool WaitForStop(pid_t pid, const sigset_t& childSignal, long long deadline) {
    for (;;) {
        int status = 0;
        const pid_t who = waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (who == pid) return WIFSTOPPED(status);
        if (who < 0 && errno != EINTR) return false;
        const long long left = deadline - MonotonicNs();
        if (left <= 0) return false;
        const timespec wait{left / 1000000000LL, left % 1000000000LL};
        sigtimedwait(&childSignal, nullptr, &wait);
    }
}

// The figures of one start, from the spawn to the first present of the window;
// wallNs -1 on failure.
Figures StartToPresent(const std::string& program, const std::vector<std::string>& args,
                       const std::string& title, int n) {
    Start start(n, title);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : start.env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The child's stop is awaited as a signal, so nothing polls beside it; the
    // child itself starts with no signal blocked.
    sigset_t childSignal, previous, none;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigemptyset(&none);
    sigprocmask(SIG_BLOCK, &childSignal, &previous);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const long long spawned = MonotonicNs();
    const bool started =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    Figures figures;
    if (started) {
        if (WaitForStop(pid, childSignal, spawned + 20'000'000'000LL)) {
            figures.cpuNs = ThreadsCpuNs(pid);
            const long long presented = PresentedAt(start.folder / "present.log", pid, title);
            if (presented) figures.wallNs = presented - spawned;
        }
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return figures;
}

void Measure(benchmark::State& state, const std::string& program,
             const std::vector<std::string>& args, const std::string& title) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    static int starts = 0;
    for (auto _ : state) {
        const Figures figures = StartToPresent(program, args, title, ++starts);
        if (figures.wallNs < 0) {
            state.SkipWithError("no first present");
            return;
        }
        state.SetIterationTime(static_cast<double>(figures.wallNs) / 1e9);
        state.counters["cpu_ms"] = static_cast<double>(figures.cpuNs) / 1e6;
    }
}

void BM_ProgramToMainWindow(benchmark::State& state) {
    Measure(state, (ytest::ProgramDir() / "tandrel").string(), {"-Leng"}, "Tandrel");
}

void BM_BareXlibWindow(benchmark::State& state) {
    Measure(state, ytest::Beside("bare_xlib_window").string(), {}, "bare");
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

} // namespace

BENCHMARK(BM_ProgramToMainWindow)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Least)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXlibWindow)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Least)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
