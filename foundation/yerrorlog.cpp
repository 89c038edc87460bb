/*
 * Counts errors and appends one text line for each to a log file. YErrorLog formats the line and
 * AppendLine picks the file on first use, unless YErrorLog_SetPath has fixed it before. The path
 * and its fixed flag live in one object behind Log().
 */
#include "foundation/yerrorlog.h"

#include "foundation/yosfile.h"
#include "foundation/ystr.h"

#include <cstdio>
#include <string>

namespace {

int gErrorCount = 0;

// Reached through a function so that a path fixed during static
// initialisation (as test programs do) is not reset afterwards.
struct LogFile {
    std::u16string path;
    bool fixed = false;
};
LogFile& Log() {
    static LogFile log;
    return log;
}

std::u16string FileName(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Gives an empty path when there is no state folder or it cannot be created; AppendLine then
// writes nothing.
std::u16string StatePath(const std::u16string& executable) {
    const std::u16string state = YOsEnv_Folder(u"XDG_STATE_HOME", u"/.local/state");
    if (state.empty()) return {};
    const std::u16string folder = state + u"/quenlab";
    if (!YOsDir_CreatePath(folder)) return {};
    const std::u16string name = FileName(executable);
    return folder + u"/" + (name.empty() ? u"tandrel" : name) + u".log";
}

bool AppendLine(const char* text, int n) {
    LogFile& log = Log();
    if (log.fixed) return !log.path.empty() && YOsFile_Append(log.path, text, n);
    const std::u16string executable = YOsPath_Executable();
    // Set before the first attempt, so the choice is made once. If neither place works, the path
    // stays empty and later lines are dropped, though still counted.
    log.fixed = true;
    if (!executable.empty() && YOsFile_Append(executable + u".log", text, n)) {
        log.path = executable + u".log";
        return true;
    }
    log.path = StatePath(executable);
    return !log.path.empty() && YOsFile_Append(log.path, text, n);
}

} // namespace

void YErrorLog(int code, const char* module, int line) {
    ++gErrorCount;
    char text[300];
    // The module is cut at 200 bytes, so with 32-bit numbers the longest line is 230 bytes and
    // fits the buffer.
    const int n = module && *module
                      ? std::snprintf(text, sizeof text, "ERR:%d:%.200s:%d\r\n", code, module, line)
                      : std::snprintf(text, sizeof text, "ERR:%d:??:%d\r\n", code, line);
    if (n > 0) AppendLine(text, n < static_cast<int>(sizeof text) ? n : sizeof text - 1);
}

int YErrorLog_Count() {
    return gErrorCount;
}

void YErrorLog_GetPath(YStr& out) {
    YOsPath_ToStr(Log().path, out);
}

// An empty path turns writing off, while counting goes on.
void YErrorLog_SetPath(const std::u16string& path) {
    Log() = {path, true};
}
