/*
 * Starts child processes and follows them to their end, and answers queries about processes and
 * the machine. CreateProcessW gathers what the child needs in a Launch before it forks; RunChild
 * then sets up the child and executes the program, sending an errno value back through the report
 * pipe if that fails. The parent keeps a ProcessObject, which collects the exit status, and a
 * ChildThreadObject, which shares it and can open the gate of a suspended child. Waits and exit
 * codes both rest on Reap, whose results are guarded by the process object's mutex.
 */
#include "platform/kernel/kernel_cmdline.h"
#include "platform/kernel/kernel_fileobj.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/winprocess.h"
#include "platform/wintime.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace ykernel;

namespace {

void* ReapMain(void* pid) {
    waitpid(static_cast<pid_t>(reinterpret_cast<std::intptr_t>(pid)), nullptr, 0);
    return nullptr;
}

// A child whose last handle closed while it runs is collected in the background.
void ReapLater(pid_t pid) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    pthread_create(&thread, &attributes, ReapMain,
                   reinterpret_cast<void*>(static_cast<std::intptr_t>(pid)));
    pthread_attr_destroy(&attributes);
}

class ProcessObject : public Object {
public:
    explicit ProcessObject(pid_t pid) : pid_(pid) {
        // The descriptor becomes readable when the child ends, so Wait can sleep in poll. If none
        // can be opened it stays negative, and Wait falls back on short sleeps.
        pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (pidfd_ >= 0) fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
    }
    ~ProcessObject() override {
        if (pidfd_ >= 0) close(pidfd_);
        if (!Reap(false)) ReapLater(pid_);
    }
    Kind GetKind() const override { return Kind::Process; }

    // Checks the child before the clock, so a timeout of 0 still notices one that has ended. Each
    // round then waits for the time left: 2500 ms asked and 400 spent gives 2100. An early
    // wake-up, such as from a signal, only leads to another round.
    DWORD Wait(DWORD milliseconds) override {
        ULONGLONG start = GetTickCount64();
        for (;;) {
            if (Reap(false)) return WAIT_OBJECT_0;
            ULONGLONG spent = GetTickCount64() - start;
            if (milliseconds != INFINITE && spent >= milliseconds) return WAIT_TIMEOUT;
            int slice = milliseconds == INFINITE ? 1000 : static_cast<int>(milliseconds - spent);
            if (pidfd_ >= 0) {
                struct pollfd poller = {pidfd_, POLLIN, 0};
                poll(&poller, 1, slice);
            } else {
                Sleep(slice < 5 ? static_cast<DWORD>(slice) : 5);
            }
        }
    }

    DWORD ExitCode() { return Reap(false) ? exitCode_ : STILL_ACTIVE; }

    bool Terminate(UINT code) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Once the child is collected, its id can be given to another process, so no signal may be
        // sent. The lock keeps Reap from collecting it between this check and kill.
        if (reaped_) return true;
        // Recorded because the status after SIGKILL would give 137 instead of the caller's code.
        terminateCode_ = code;
        terminated_ = true;
        return kill(pid_, SIGKILL) == 0;
    }

    // Collects the exit status once the child has ended.
    bool Reap(bool block) {
        // A blocking call keeps the mutex until the child ends and so holds up the other methods.
        // CreateProcessW makes one only for a child that is about to exit, before the object has a
        // handle.
        std::lock_guard<std::mutex> lock(mutex_);
        if (reaped_) return true;
        int status = 0;
        pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
        if (done != pid_) return false;
        // waitpid hands out the status only once, so the result is kept. An exit with 3 gives 3,
        // and death by signal 11 gives 139.
        reaped_ = true;
        if (terminated_)
            exitCode_ = terminateCode_;
        else if (WIFEXITED(status))
            exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
        else
            exitCode_ = 128 + static_cast<DWORD>(WTERMSIG(status));
        return true;
    }

private:
    pid_t pid_;
    int pidfd_ = -1;
    std::mutex mutex_;
    bool reaped_ = false, terminated_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
    UINT terminateCode_ = 0;
};

// The child's main thread; a child created suspended waits at a gate before exec.
class ChildThreadObject : public Object {
public:
    ChildThreadObject(std::shared_ptr<ProcessObject> process, int gate)
        : process_(std::move(process)), gate_(gate) {}
    ~ChildThreadObject() override {
        if (gate_ >= 0) close(gate_);
    }
    Kind GetKind() const override { return Kind::ChildThread; }
    DWORD Wait(DWORD milliseconds) override { return process_->Wait(milliseconds); }
    DWORD Suspend() override {
        SetLastError(ERROR_NOT_SUPPORTED);
        return static_cast<DWORD>(-1);
    }
    // Returns the earlier suspend count: 1 for the call that opens the gate, 0 when it is already
    // open or the child was not created suspended.
    DWORD Resume() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (gate_ < 0) return 0;
        char go = 1;
        ssize_t n = write(gate_, &go, 1);
        close(gate_);
        gate_ = -1;
        return n == 1 ? 1 : 0;
    }

private:
    std::shared_ptr<ProcessObject> process_;
    std::mutex mutex_;
    int gate_;
};

// Filled before the fork, because the child must not allocate memory between fork and exec. A -1
// in std leaves that stream of the child as it is.
struct Launch {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string folder;
    std::vector<int> inherited;
    int std[3] = {-1, -1, -1};
};

std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The bound includes the end, so that a trailing colon still yields its empty entry, which
    // stands for the current folder: "/bin:" searches /bin and then ".".
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start);
        candidate = (candidate.empty() ? std::string(".") : candidate) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return name;
}

std::vector<std::string> Environment(const std::string& handles) {
    std::vector<std::string> environment;
    std::string key = std::string(kInheritVariable) + "=";
    // An entry this process got from its own parent is left out, so that the variable does not
    // appear twice. The new one starts with zeros in place of the process id, which is known only
    // after the fork.
    for (char** entry = environ; entry && *entry; ++entry)
        if (std::strncmp(*entry, key.c_str(), key.size()) != 0) environment.push_back(*entry);
    if (!handles.empty()) environment.push_back(key + std::string(kPidField, '0') + "\n" + handles);
    return environment;
}

// The pointers lead into the strings, so the vector must stay unchanged until exec. The final null
// ends the list for execve.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Puts the child's process id into the handle description of its environment.
void StampPid(char* const* envp) {
    size_t keyLength = std::strlen(kInheritVariable);
    for (char* const* entry = envp; *entry; ++entry) {
        if (std::strncmp(*entry, kInheritVariable, keyLength) != 0 || (*entry)[keyLength] != '=')
            continue;
        char* digits = *entry + keyLength + 1;
        unsigned long pid = static_cast<unsigned long>(getpid());
        // Fills the field from the right, with leading zeros: in a field of 7 digits, pid 1234
        // would become 0001234.
        for (size_t i = kPidField; i-- > 0; pid /= 10)
            digits[i] = static_cast<char>('0' + pid % 10);
    }
}

// Between fork and exec: async-signal-safe calls only.
[[noreturn]] void RunChild(const Launch& launch, char* const* argv, char* const* envp, int gate,
                           int report) {
    StampPid(envp);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask survives exec, so signals blocked in the calling thread would stay blocked
    // in the new program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int fd : launch.inherited)
        fcntl(fd, F_SETFD, 0);
    for (int target = 0; target < 3; ++target) {
        int fd = launch.std[target];
        if (fd < 0) continue;
        // dup2 onto the same number does nothing and leaves the close-on-exec flag set, so it is
        // cleared by hand; a real duplicate starts without it.
        if (fd == target)
            fcntl(fd, F_SETFD, 0);
        else
            dup2(fd, target);
    }
    int err = 0;
    // A failure here skips execve and goes into the report pipe like an exec error.
    if (!launch.folder.empty() && chdir(launch.folder.c_str()) != 0) err = errno;
    if (gate >= 0) {
        char go = 0;
        ssize_t n;
        while ((n = read(gate, &go, 1)) < 0 && errno == EINTR) {
        }
        if (n != 1) _exit(1);
    }
    if (err == 0) {
        execve(launch.program.c_str(), argv, envp);
        err = errno;
    }
    ssize_t ignored = write(report, &err, sizeof err);
    (void)ignored;
    // _exit runs no exit handlers and flushes no buffers copied from the parent.
    _exit(127);
}

bool Prepare(LPCWSTR application, LPWSTR commandLine, BOOL inherit, LPCWSTR folder,
             const STARTUPINFOW* startup, Launch* launch) {
    std::u16string line = commandLine ? commandLine : (application ? application : u"");
    for (const std::u16string& word : SplitCommandLine(line))
        launch->arguments.push_back(PathToUtf8(word.c_str()));
    if (launch->arguments.empty() || (launch->arguments[0].empty() && !application)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    launch->program = application ? PathToUtf8(application) : FindProgram(launch->arguments[0]);
    if (access(launch->program.c_str(), X_OK) != 0) {
        FailPath(errno, launch->program);
        return false;
    }
    std::string handles = inherit ? DescribeInheritable(&launch->inherited) : std::string();
    launch->environment = Environment(handles);
    if (folder) launch->folder = PathToUtf8(folder);
    if (startup && (startup->dwFlags & STARTF_USESTDHANDLES)) {
        const HANDLE std[3] = {startup->hStdInput, startup->hStdOutput, startup->hStdError};
        for (int i = 0; i < 3; ++i)
            if (auto file = LookupFile(std[i])) launch->std[i] = file->Fd();
    }
    return true;
}

} // namespace

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory, LPSTARTUPINFOW lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
    if (!lpProcessInformation || lpEnvironment || (!lpApplicationName && !lpCommandLine)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Launch launch;
    if (!Prepare(lpApplicationName, lpCommandLine, bInheritHandles, lpCurrentDirectory,
                 lpStartupInfo, &launch))
        return FALSE;
    std::vector<char*> argv = Pointers(launch.arguments);
    std::vector<char*> envp = Pointers(launch.environment);
    bool suspended = (dwCreationFlags & CREATE_SUSPENDED) != 0;
    int gate[2] = {-1, -1}, report[2] = {-1, -1};
    if ((suspended && pipe2(gate, O_CLOEXEC) != 0) || pipe2(report, O_CLOEXEC) != 0) {
        FailErrno(errno);
        return FALSE;
    }
    pid_t pid = fork();
    if (pid == 0) RunChild(launch, argv.data(), envp.data(), gate[0], report[1]);
    int forkError = errno;
    if (gate[0] >= 0) close(gate[0]);
    // The parent's own write end has to go first, or the read below could not reach end of file
    // once a successful exec closes the child's.
    close(report[1]);
    if (pid < 0) {
        if (gate[1] >= 0) close(gate[1]);
        close(report[0]);
        FailErrno(forkError);
        return FALSE;
    }
    auto process = std::make_shared<ProcessObject>(pid);
    // A full errno value means that the program did not start, so the child is collected and that
    // error reported; end of file means that exec succeeded. A suspended child has not got that
    // far, so its later exec failure shows only as exit code 127.
    if (!suspended) {
        int err = 0;
        ssize_t n;
        while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        if (n == sizeof err) {
            close(report[0]);
            process->Reap(true);
            FailErrno(err);
            return FALSE;
        }
    }
    close(report[0]);
    auto thread = std::make_shared<ChildThreadObject>(process, gate[1]);
    lpProcessInformation->hProcess = InsertHandle(process);
    lpProcessInformation->hThread = InsertHandle(thread);
    lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
    lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    auto process = LookupHandleOf<ProcessObject>(hProcess, Kind::Process);
    if (!process) return FALSE;
    if (lpExitCode) *lpExitCode = process->ExitCode();
    return TRUE;
}

BOOL IsProcessRunning(DWORD processId) {
    const auto pid = static_cast<pid_t>(processId);
    // For kill, zero and negative ids address groups of processes, not a single one.
    if (pid <= 0) return FALSE;
    return kill(pid, 0) == 0 || errno == EPERM;
}

BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) {
    if (!nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Zero-filled and one byte longer than gethostname is told, so a cut-off name still ends in a
    // terminator.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        FailErrno(errno);
        return FALSE;
    }
    const DWORD length = static_cast<DWORD>(std::strlen(name));
    // For the name "box" the size must be at least 4: with 3 the call fails and stores 4, while
    // success stores 3, without the terminator.
    if (!lpBuffer || *nSize <= length) {
        *nSize = length + 1;
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(lpBuffer, name, length + 1);
    *nSize = length;
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    if (hProcess == kCurrentProcess) ExitProcess(uExitCode);
    auto process = LookupHandleOf<ProcessObject>(hProcess, Kind::Process);
    if (!process) return FALSE;
    if (!process->Terminate(uExitCode)) {
        FailErrno(errno);
        return FALSE;
    }
    return TRUE;
}

namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes; 0 when missing.
SIZE_T StatusBytes(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    if (!at) return 0;
    // "VmRSS:   1234 kB" gives 1234 * 1024 = 1263616; a number that cannot be read leaves 0.
    unsigned long long kb = 0;
    std::sscanf(at + std::strlen(name), " %llu", &kb);
    return static_cast<SIZE_T>(kb * 1024);
}

} // namespace

BOOL GetProcessMemoryInfo(HANDLE Process, PPROCESS_MEMORY_COUNTERS ppsmemCounters, DWORD cb) {
    if (Process != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!ppsmemCounters || cb < sizeof(PROCESS_MEMORY_COUNTERS)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    char text[4096] = {};
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        FailErrno(errno);
        return FALSE;
    }
    const ssize_t n = read(fd, text, sizeof(text) - 1);
    close(fd);
    if (n <= 0) {
        FailErrno(errno);
        return FALSE;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    *ppsmemCounters = {};
    ppsmemCounters->cb = sizeof(PROCESS_MEMORY_COUNTERS);
    ppsmemCounters->PageFaultCount = static_cast<DWORD>(usage.ru_minflt + usage.ru_majflt);
    ppsmemCounters->WorkingSetSize = StatusBytes(text, "VmRSS:");
    ppsmemCounters->PeakWorkingSetSize = StatusBytes(text, "VmHWM:");
    ppsmemCounters->PagefileUsage = StatusBytes(text, "VmSize:");
    ppsmemCounters->PeakPagefileUsage = StatusBytes(text, "VmPeak:");
    return TRUE;
}

void ExitProcess(UINT uExitCode) {
    // Ends at once, without exit handlers or static destructors. A waiting parent sees only the
    // low 8 bits, so 256 arrives as 0.
    _exit(static_cast<int>(uExitCode));
}
