#include "foundation/yapp.h"

#include "foundation/yfmt.h"
#include "foundation/ymem.h"
#include "foundation/yrawfile.h"
#include "platform/winkernel.h"

#include <memory>

namespace {

struct InstanceState {
    YMutex mutex;
    YStr name;
    bool another = false;
    std::uint32_t version = 0;
    std::unique_ptr<YRawFile> lock;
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
        if (minor == 1) return 0x200510 + (servicePack & 15);
        return 0x200520;
    }
    return major == 4 ? 0x200400 : 0x200300;
}

std::uint32_t NineXCode(std::uint32_t major, std::uint32_t minor) {
    if (major < 4) return 0x100000;
    if (minor == 10) return 0x100400;
    if (minor == 90) return 0x100500;
    return 0x100000;
}

// The executable's path without its extension.
void ExecutableBase(YStr& base) {
    char16_t path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    base.Clear();
    if (n == 0 || n > MAX_PATH) return;
    DWORD end = n;
    for (DWORD i = n; i > 0; --i) {
        const char16_t c = path[i - 1];
        if (c == u'/' || c == u'\\') break;
        if (c == u'.') {
            end = i - 1;
            break;
        }
    }
    path[end] = 0;
    base.SetWideACP(path);
}

} // namespace

YApp::~YApp() = default;

void YApp::CreateInstanceMutex(const YStr& name) {
    if (name.Length() == 0) return;
    InstanceState& state = State();
    name.CopyTo(state.name);
    state.mutex.Close();
    YMem wide;
    wide.SetWide(name);
    HANDLE h = CreateMutexW(nullptr, FALSE, wide.WideCStr());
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
    if (state.lock) return false;
    number = 0;
    existed = false;
    YStr root;
    if (base.Length() > 0)
        base.CopyTo(root);
    else
        ExecutableBase(root);
    if (root.Length() == 0) return false;
    auto file = std::make_unique<YRawFile>();
    YStr candidate;
    for (int n = 1; n <= kYInstanceLockMax; ++n) {
        root.CopyTo(candidate);
        candidate.SetText(".lock.", true);
        YStr_AppendFormat(candidate, YFmtArg_Spec("%03d", n));
        const bool before = YRawFile_Exists(candidate);
        if (!file->OpenMode("wc", candidate)) continue;
        number = n;
        existed = before;
        state.lock = std::move(file);
        candidate.CopyTo(state.lockPath);
        return true;
    }
    return false;
}

void YApp_ReleaseInstanceLock() {
    InstanceState& state = State();
    if (!state.lock) return;
    state.lock.reset();
    YRawFile_Delete(state.lockPath);
    state.lockPath.Clear();
}

const YStr& YApp_InstanceLockPath() {
    return State().lockPath;
}
