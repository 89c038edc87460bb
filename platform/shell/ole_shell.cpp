/*
 * Answers shell queries about the desktop folder, file names and executable types, and refreshes
 * the desktop's file-type databases. SHGetFileInfoW turns the Windows path into a native one and
 * then either reads the executable's headers or fills in a display name. SHChangeNotify runs the
 * freedesktop update tools on the user's data folder and waits for each to end. The desktop folder
 * is one shared object that lives as long as the process.
 */
#include "platform/codepage/textconv.h"
#include "platform/dialogs/dlg_providers.h"
#include "platform/kernel/utf.h"
#include "platform/winole.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

class DesktopFolder final : public IShellFolder {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IShellFolder) {
            *ppv = static_cast<IShellFolder*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The count stops at one, so surplus releases can't bring the shared folder object to
        // zero.
        ULONG now = references_.load();
        while (now > 1 && !references_.compare_exchange_weak(now, now - 1)) {
        }
        return now > 1 ? now - 1 : 1;
    }

private:
    std::atomic<ULONG> references_{1};
};

std::string NativePath(LPCWSTR path) {
    std::string native = yplat::Utf16ToUtf8(yplat::WideOrEmpty(path));
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// Reads up to `size` bytes at `offset`; the count read.
size_t ReadAt(int fd, off_t offset, void* buffer, size_t size) {
    // An error counts as nothing read, so callers only have to compare the count with what they
    // need.
    const ssize_t count = pread(fd, buffer, size, offset);
    return count > 0 ? static_cast<size_t>(count) : 0;
}

// Builds the value byte by byte, so neither alignment nor the machine's byte order matters: 4D 5A
// gives 0x5A4D.
WORD Word(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
DWORD Dword(const BYTE* p) {
    return Word(p) | (static_cast<DWORD>(Word(p + 2)) << 16);
}

constexpr WORD kSignatureMz = 0x5A4D;
constexpr WORD kSignatureNe = 0x454E;
constexpr WORD kSignaturePe = 0x4550;
constexpr WORD kSubsystemGui = 2;

// Returns 0 for a file that is unreadable or has no MZ header, the MZ signature alone for a plain
// DOS program, and otherwise the NE or PE signature in the low word with a version in the high
// word.
DWORD_PTR ExecutableType(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    BYTE dos[64] = {};
    DWORD_PTR type = 0;
    if (ReadAt(fd, 0, dos, sizeof(dos)) == sizeof(dos) && Word(dos) == kSignatureMz) {
        type = kSignatureMz;
        const DWORD header = Dword(dos + 0x3C);
        BYTE next[96] = {};
        // The new header's offset comes from the file. One that points inside the DOS header is
        // rejected, and one past the end just reads zero bytes.
        const size_t got = header >= sizeof(dos) ? ReadAt(fd, header, next, sizeof(next)) : 0;
        if (got >= 0x40 && Word(next) == kSignatureNe) {
            type = MAKELONG(kSignatureNe, static_cast<WORD>((next[0x3F] << 8) | next[0x3E]));
        } else if (got >= 24 + 70 && Dword(next) == kSignaturePe) {
            const BYTE* optional = next + 24;
            const WORD subsystem = Word(optional + 68);
            // The major version goes in the high byte and the minor in the low one: 4 and 10 give
            // 0x040A.
            const WORD version =
                static_cast<WORD>((Word(optional + 48) << 8) | (Word(optional + 50) & 0xFF));
            // A zero high word marks a PE program that is not for the GUI subsystem, such as a
            // console one.
            type = MAKELONG(kSignaturePe, subsystem == kSubsystemGui ? version : 0);
        }
    }
    close(fd);
    return type;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Finds the tool through PATH, with no shell and all three standard streams on /dev/null. It
// blocks until the tool ends and drops the exit status, so a missing or failing tool goes
// unnoticed by the caller.
void RunQuietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

std::string UserDataFolder() {
    // A relative value is passed over in favour of HOME; without an absolute HOME the result is
    // empty.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? std::string(home) + "/.local/share" : std::string();
}

} // namespace

HRESULT SHGetDesktopFolder(IShellFolder** ppshf) {
    if (!ppshf) return E_INVALIDARG;
    static DesktopFolder* desktop = new DesktopFolder;
    desktop->AddRef();
    *ppshf = desktop;
    return S_OK;
}

DWORD_PTR SHGetFileInfoW(LPCWSTR pszPath, DWORD, SHFILEINFOW* psfi, UINT cbFileInfo, UINT uFlags) {
    const std::string path = NativePath(pszPath);
    if (path.empty()) return 0;
    // This query needs no output structure, so it is answered before psfi is checked.
    if (uFlags & SHGFI_EXETYPE) return ExecutableType(path);
    if (!psfi || cbFileInfo < sizeof(SHFILEINFOW)) return 0;
    std::memset(psfi, 0, sizeof(*psfi));
    if (uFlags & SHGFI_DISPLAYNAME) {
        // The search starts before a trailing slash, so that a folder keeps its name: for "/a/b/"
        // it starts at index 3, finds the slash at 2, takes "b/" and then drops the slash.
        const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.size() > 1 && name.back() == '/') name.pop_back();
        const std::u16string wide = yplat::Utf8ToUtf16(name);
        // At most MAX_PATH - 1 units are copied; the memset above has already supplied the
        // terminator.
        wide.copy(psfi->szDisplayName, std::min<size_t>(wide.size(), MAX_PATH - 1));
    }
    return 1;
}

void SHChangeNotify(LONG wEventId, UINT, LPCVOID, LPCVOID) {
    if (!(wEventId & SHCNE_ASSOCCHANGED) || yplat::ScriptedFileDialogsSelected()) return;
    const std::string data = UserDataFolder();
    if (data.empty()) return;
    // The tools run only on folders that already exist; nothing is created here.
    if (IsFolder(data + "/mime")) RunQuietly({"update-mime-database", data + "/mime"});
    if (IsFolder(data + "/applications"))
        RunQuietly({"update-desktop-database", data + "/applications"});
}
