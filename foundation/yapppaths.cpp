/*
 * Works out the settings folder, settings path, log path and documents folder and keeps them in
 * one process-wide record. YAppPaths_Init builds path[0] first, since both file paths are derived
 * from it, and the executable's folder stands in when a system folder is unavailable. Other code
 * reads the record through the YFmt_AppPath converter, which adds nothing before initialisation or
 * after release.
 */
#include "foundation/yapppaths.h"

#include "foundation/yosfile.h"
#include "platform/winfile.h"
#include "platform/winshell.h"

#include <memory>
#include <string>

namespace {

std::unique_ptr<YAppPaths> gAppPaths;

std::u16string ExecutableFolder(const std::u16string& executable) {
    const std::size_t slash = executable.find_last_of(u'/');
    return slash == std::u16string::npos ? std::u16string(u".") : executable.substr(0, slash);
}

std::u16string ExecutableTitle(const std::u16string& executable) {
    const std::size_t slash = executable.find_last_of(u'/');
    std::u16string name = slash == std::u16string::npos ? executable : executable.substr(slash + 1);
    const std::size_t dot = name.find_last_of(u'.');
    // A leading dot does not start an extension: "app.bin" gives "app", while ".app" stays whole.
    if (dot != std::u16string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::u16string(u"tandrel") : name;
}

std::u16string SpecialFolder(int csidl) {
    WCHAR buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) return {};
    return std::u16string(buffer);
}

// The folder with one trailing '/'.
void SetFolder(YStr& out, std::u16string folder) {
    // At least one character is kept, so "/" stays "/" and "/home/a//" ends up as "/home/a/".
    while (folder.size() > 1 && folder.back() == u'/')
        folder.pop_back();
    if (folder != u"/") folder += u'/';
    YOsPath_ToStr(folder, out);
}

void AppendLower(YStr& out, const std::u16string& part) {
    YStr lower;
    YOsPath_ToStr(part, lower);
    lower.MakeLower();
    out.AppendStr(lower);
}

std::u16string SettingsFolder(const YStr& subFolder, const std::u16string& fallback) {
    const std::u16string base = SpecialFolder(CSIDL_APPDATA);
    // Only an absolute path starting with '/' is accepted; anything else selects the fallback
    // folder.
    if (base.empty() || base[0] != u'/') return fallback;
    YStr sub;
    if (subFolder.Count())
        subFolder.CopyTo(sub);
    else
        sub.SetText("quenlab", false);
    // Backslashes become separators before the folder is created, so "Lab\Tools" turns into the
    // two levels "lab/tools".
    sub.ReplaceChar(YChar{'\\', kCharsetBasic}, YChar{'/', kCharsetBasic});
    sub.MakeLower();
    const std::u16string folder = base + u"/" + YOsPath_FromStr(sub);
    return YOsDir_CreatePath(folder) ? folder : fallback;
}

} // namespace

void YAppPaths_Init(const YStr& subFolder) {
    if (gAppPaths) return;
    gAppPaths = std::make_unique<YAppPaths>();
    const std::u16string executable = YOsPath_Executable();
    const std::u16string exeFolder = ExecutableFolder(executable);
    const std::u16string title = ExecutableTitle(executable);
    YStr* path = gAppPaths->path;
    SetFolder(path[0], SettingsFolder(subFolder, exeFolder));
    const std::u16string documents = SpecialFolder(CSIDL_PERSONAL);
    SetFolder(path[3], documents.empty() ? exeFolder : documents);
    path[0].CopyTo(path[1]);
    // Only the file name is lower-cased; the folder copied from path[0] keeps its case.
    AppendLower(path[1], title + u".ini");
    path[0].CopyTo(path[2]);
    AppendLower(path[2], title + u".log");
}

bool YAppPaths_IsInit() {
    return gAppPaths != nullptr;
}

void YAppPaths_Release() {
    gAppPaths.reset();
}

int YFmt_AppPath(YStr& out, const YFmtArg& arg, bool append) {
    if (!append) out.Clear();
    // Maps a kind to its place in the record: kind 4 reads path[0] and kind 5 reads path[3]. Kinds
    // 0 and 3 have no path and, like kinds outside the table, append nothing.
    static constexpr int kIndex[6] = {-1, 1, 2, -1, 0, 3};
    const int kind = arg.word[0];
    if (gAppPaths && kind >= 0 && kind < 6 && kIndex[kind] >= 0)
        out.AppendStr(gAppPaths->path[kIndex[kind]]);
    return out.Count();
}

YFmtArg YFmtArg_AppPath(int kind) {
    YFmtArg arg;
    arg.converter = YFmt_AppPath;
    arg.word[0] = kind;
    return arg;
}
