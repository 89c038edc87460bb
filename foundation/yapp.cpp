/*
 * Computes the OS version code, holds the named application mutex and claims a numbered lock file.
 * All three share one process-wide InstanceState, reached through State() and never destroyed. The
 * lock file stays open from a successful acquire until the release, which closes it and deletes it
 * by the path stored beside it. The mutex and the lock file work independently of each other.
 */
#include "foundation/yapp.h"

#include "foundation/yapppaths.h"
#include "foundation/yerrorlog.h"
#include "foundation/yfile.h"
#include "foundation/yfmt.h"
#include "foundation/ymem.h"
#include "foundation/yosfile.h"
#include "foundation/ypath.h"
#include "platform/winkernel.h"

#include <memory>

namespace {

struct InstanceState {
    YMutex mutex;
    YStr name;
    bool another = false;
    std::uint32_t version = 0;
    std::unique_ptr<YFile> lock;
    YStr lockPath;
};

// Kept for the whole process: the system closes its handles at exit.
InstanceState& State() {
    static auto* state = new InstanceState;
    return *state;
}

std::uint32_t NtCode(std::uint32_t major, std::uint32_t minor, std::uint32_t servicePack) {
    if (major >= 6) return 0x200600;
    if (major == 5) {
        if (minor == 0) return 0x200500;
        // The service pack fills the low four bits: 5.1 with service pack 3 gives 0x200510 + 3 =
        // 0x200513, equal to kYMinWindowsVersion. The mask keeps the sum below 0x200520.
        if (minor == 1) return 0x200510 + (servicePack & 15);
        return 0x200520;
    }
    return major == 4 ? 0x200400 : 0x200300;
}

// These codes all lie below the NT ones, so a plain numeric comparison ranks every 9x system under
// every NT system.
std::uint32_t NineXCode(std::uint32_t major, std::uint32_t minor) {
    if (major < 4) return 0x100000;
    if (minor == 10) return 0x100400;
    if (minor == 90) return 0x100500;
    return 0x100000;
}

// The executable's title: its file name without the extension.
void AppendExecutableTitle(YStr& out) {
    std::u16string name = YOsPath_Executable();
    if (name.empty()) return;
    // Without a slash the search gives npos, and npos + 1 wraps to 0, so nothing is erased.
    name.erase(0, name.find_last_of(u'/') + 1);
    const std::size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    YStr title;
    YOsPath_ToStr(name, title);
    out.AppendStr(title);
}

// The lock base when none is given: the application folder and the title.
void DefaultLockBase(YStr& base) {
    // This kind is the settings folder, which ends in '/', so the title can follow directly.
    // Before YAppPaths_Init has run it adds nothing and the base is the title alone.
    YStr_Format(base, YFmtArg_AppPath(kAppPathFolder));
    AppendExecutableTitle(base);
}

} // namespace

YApp::~YApp() = default;

void YApp::CreateInstanceMutex(const YStr& name) {
    if (name.Length() == 0) return;
    InstanceState& state = State();
    name.CopyTo(state.name);
    // Our own old handle has to go first: creating the same name again would otherwise find it and
    // raise the flag.
    state.mutex.Close();
    YMem wide;
    wide.SetWide(name);
    HANDLE h = CreateMutexW(nullptr, FALSE, wide.WideCStr());
    if (!h) YErrorLog(129, "yapp", 60);
    // CreateMutexW also returns a handle when the name exists; only the last error tells the cases
    // apart, so it is read before another call can change it. The flag is only raised here and
    // cleared in CloseInstanceMutex.
    if (h && GetLastError() == ERROR_ALREADY_EXISTS) state.another = true;
    state.mutex.Attach(h);
}

void YApp::CloseInstanceMutex() {
    InstanceState& state = State();
    state.mutex.Close();
    state.name.Clear();
    state.another = false;
}

const YStr& YApp::InstanceName() {
    return State().name;
}

HANDLE YApp::InstanceMutex() {
    return State().mutex.GetHandle();
}

bool YApp::AnotherInstance() {
    return State().another;
}

std::uint32_t YWindowsVersionCode(std::uint32_t major, std::uint32_t minor,
                                  std::uint32_t servicePackMajor, std::uint32_t platform) {
    if (platform == VER_PLATFORM_WIN32_NT) return NtCode(major, minor, servicePackMajor);
    if (platform == VER_PLATFORM_WIN32_WINDOWS) return NineXCode(major, minor);
    return 0;
}

std::uint32_t YGetWindowsVersion() {
    OSVERSIONINFOEXW info{};
    // GetVersionExW checks this size and fails without it; after a failure the code stored is 0.
    info.dwOSVersionInfoSize = sizeof(info);
    std::uint32_t code = 0;
    if (GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)))
        code = YWindowsVersionCode(info.dwMajorVersion, info.dwMinorVersion, info.wServicePackMajor,
                                   info.dwPlatformId);
    State().version = code;
    return code;
}

std::uint32_t YApp_WindowsVersion() {
    return State().version;
}

bool YApp_AcquireInstanceLock(const YStr& base, int& number, bool& existed) {
    InstanceState& state = State();
    // This return comes before the outputs are reset, so number and existed keep the caller's
    // values.
    if (state.lock) return false;
    number = 0;
    existed = false;
    YStr root;
    if (base.Length() > 0)
        base.CopyTo(root);
    else
        DefaultLockBase(root);
    if (root.Length() == 0) return false;
    auto file = std::make_unique<YFile>(YFile::kReadAhead | YFile::kWriteBehind);
    YStr candidate;
    for (int n = 1; n <= kYInstanceLockMax; ++n) {
        root.CopyTo(candidate);
        candidate.SetText(".lock.", true);
        YStr_AppendFormat(candidate, YFmtArg_Spec("%03d", n));
        // Asked before the open, because opening for writing creates the file. If 001 cannot be
        // opened and 002 can, number is 2 and existed tells whether 002 was there already.
        const bool before = YFile_Exists(candidate);
        if (!file->OpenMode("wc", candidate)) continue;
        number = n;
        existed = before;
        // Moving the file into the shared state keeps it open after the return.
        state.lock = std::move(file);
        candidate.CopyTo(state.lockPath);
        return true;
    }
    return false;
}

void YApp_ReleaseInstanceLock() {
    InstanceState& state = State();
    if (!state.lock) return;
    // The file is closed before it is deleted, and the path is cleared last because the delete
    // needs it.
    state.lock.reset();
    YFile_Delete(state.lockPath);
    state.lockPath.Clear();
}

const YStr& YApp_InstanceLockPath() {
    return State().lockPath;
}
