/*
 * Maps the Windows special folders to the user's XDG folders and opens files with the desktop's
 * xdg-open. SHGetFolderPathW picks a path from an environment variable or the home folder, creates
 * it on request and copies it out as UTF-16. ShellExecuteW resolves a file to a full path, checks
 * that it exists and hands it to a detached opener process.
 */
#include "platform/winshell.h"

#include "platform/kernel/kernel_internal.h"
#include "platform/winfile.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace ykernel;

namespace {

std::string Home() {
    // An absolute HOME wins; otherwise the password database is asked for the user's home folder.
    // The result is empty when neither gives one.
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    struct passwd entry, *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

// An absolute path from the variable, else home + fallback.
std::string FromVariable(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    std::string home = Home();
    // An unknown home gives an empty string rather than the bare fallback, which would name a
    // folder under the root.
    return home.empty() ? std::string() : home + fallback;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Documents() {
    const char* value = std::getenv("XDG_DOCUMENTS_DIR");
    if (value && value[0] == '/') return value;
    std::string home = Home();
    // Falls back to the home folder itself when there is no Documents folder in it.
    if (!home.empty() && IsFolder(home + "/Documents")) return home + "/Documents";
    return home;
}

bool CreateFolders(const std::string& path) {
    // Makes each parent in turn: "/a/b" creates "/a" and then "/a/b". Starting at index 1 skips
    // the leading slash, which would give an empty prefix.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        // EEXIST is also reported for a plain file, so the last step checks that a folder really
        // is there.
        if (slash == std::string::npos) return IsFolder(path);
    }
}

std::string FindInPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string candidate = folders.substr(start, end - start) + "/" + program;
        // Candidates from relative PATH entries are skipped.
        if (candidate[0] == '/' && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts the opener detached (a grandchild, so no zombie stays behind).
bool Spawn(const std::string& program, const std::string& argument) {
    // The argument array is built before the fork, so the child allocates nothing; in a threaded
    // process another thread may have held the heap lock at that moment.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (fork() == 0) {
            execve(program.c_str(), argv.data(), environ);
            // _exit skips the exit handlers and stdio buffers copied from the parent, which would
            // otherwise run or be flushed twice.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // Only the short-lived middle child is waited for, so the caller doesn't block while the
    // opener runs.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HINSTANCE Answer(INT_PTR code) {
    return reinterpret_cast<HINSTANCE>(code);
}

} // namespace

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR pszPath) {
    if (!pszPath) return E_INVALIDARG;
    std::string path;
    switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_APPDATA:
        path = FromVariable("XDG_CONFIG_HOME", "/.config");
        break;
    case CSIDL_LOCAL_APPDATA:
        path = FromVariable("XDG_DATA_HOME", "/.local/share");
        break;
    case CSIDL_PERSONAL:
        path = Documents();
        break;
    default:
        return E_INVALIDARG;
    }
    // Trailing slashes go, but a lone "/" is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty()) return E_FAIL;
    if ((csidl & CSIDL_FLAG_CREATE) && !CreateFolders(path)) return E_FAIL;
    // A path that doesn't fit into MAX_PATH units is reported as a failure.
    return CopyWide(NameToUtf16(path), pszPath, MAX_PATH) ? S_OK : E_FAIL;
}

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR, LPCWSTR lpDirectory,
                        INT) {
    std::u16string verb = lpOperation ? lpOperation : u"";
    // A null or empty verb means "open"; the comparison is case-sensitive.
    if (!lpFile || !*lpFile || (!verb.empty() && verb != u"open")) return Answer(SE_ERR_NOASSOC);
    std::string file = PathToUtf8(lpFile);
    // A relative name is taken from lpDirectory, or from the current folder when none is given.
    if (file[0] != '/') {
        std::string folder = lpDirectory && *lpDirectory ? PathToUtf8(lpDirectory) : std::string();
        if (folder.empty()) {
            char buffer[4096];
            if (!getcwd(buffer, sizeof buffer)) return Answer(SE_ERR_FNF);
            folder = buffer;
        }
        file = folder + "/" + file;
    }
    if (access(file.c_str(), F_OK) != 0) return Answer(SE_ERR_FNF);
    std::string opener = FindInPath("xdg-open");
    if (opener.empty() || !Spawn(opener, file)) return Answer(SE_ERR_NOASSOC);
    // Callers of ShellExecute treat any value above 32 as success.
    return Answer(42);
}
