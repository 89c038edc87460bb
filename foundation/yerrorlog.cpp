#include "foundation/yerrorlog.h"

#include "foundation/yosfile.h"
#include "foundation/ystr.h"

#include <cstdio>
#include <string>

namespace {

int gErrorCount = 0;
std::u16string gLogPath;
bool gLogPathFixed = false;

std::u16string FileName(const std::u16string& path) {
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string StatePath(const std::u16string& executable) {
    const std::u16string state = YOsEnv_Folder(u"XDG_STATE_HOME", u"/.local/state");
    if (state.empty()) return {};
    const std::u16string folder = state + u"/quenlab";
    if (!YOsDir_CreatePath(folder)) return {};
    const std::u16string name = FileName(executable);
    return folder + u"/" + (name.empty() ? u"tandrel" : name) + u".log";
}

bool AppendLine(const char* text, int n) {
    if (gLogPathFixed) return !gLogPath.empty() && YOsFile_Append(gLogPath, text, n);
    const std::u16string executable = YOsPath_Executable();
    if (!executable.empty() && YOsFile_Append(executable + u".log", text, n)) {
        gLogPath = executable + u".log";
        gLogPathFixed = true;
        return true;
    }
    gLogPath = StatePath(executable);
    gLogPathFixed = true;
    return !gLogPath.empty() && YOsFile_Append(gLogPath, text, n);
}

} // namespace

void YErrorLog(int code, const char* module, int line) {
    ++gErrorCount;
    char text[300];
    const int n = module && *module
                      ? std::snprintf(text, sizeof text, "ERR:%d:%.200s:%d\r\n", code, module, line)
                      : std::snprintf(text, sizeof text, "ERR:%d:??:%d\r\n", code, line);
    if (n > 0) AppendLine(text, n < static_cast<int>(sizeof text) ? n : sizeof text - 1);
}

int YErrorLog_Count() {
    return gErrorCount;
}

void YErrorLog_GetPath(YStr& out) {
    YOsPath_ToStr(gLogPath, out);
}

void YErrorLog_SetPath(const std::u16string& path) {
    gLogPath = path;
    gLogPathFixed = true;
}
