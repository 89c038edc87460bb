/*
 * Converts the caller's strings to system text and hands them, with the pack signature, to the
 * platform layer that records a file type. One path registers for the desktop and announces the
 * change, the other only writes below an install folder. Either passes the name of a failed step
 * back through its optional out-parameter.
 */
#include "frames/yregister.h"

#include "foundation/ydocpack.h"
#include "foundation/yosfile.h"
#include "foundation/ystr.h"
#include "platform/winerror.h"
#include "platform/winole.h"
#include "platform/winshell.h"

#include <string>

namespace {

// Copies nothing: the pointer holds only while the string lives unchanged, so callers keep each
// converted string in a local until the platform call returns.
LPCWSTR Wide(const std::u16string& text) {
    return reinterpret_cast<LPCWSTR>(text.c_str());
}

} // namespace

bool YShell_RegisterFileType(const YStr& extension, const YStr& description,
                             const YStr& programPath, YStr* failure, std::uint32_t* cause) {
    const std::u16string program =
        programPath.Count() > 0 ? YOsPath_FromStr(programPath) : YOsPath_Executable();
    const std::u16string ext = YOsPath_FromStr(extension);
    const std::u16string text = YOsPath_FromStr(description);
    const YDocPackTypeId signature = YDocPack_MakeSignature();
    std::u16string failed;
    const bool registered = yplat::RegisterFileType(
        Wide(ext), Wide(text), Wide(program), signature.bytes, sizeof(signature.bytes), &failed);
    // The error code is read at once, before the conversion below can make system calls that
    // replace it.
    if (cause) *cause = registered ? 0 : GetLastError();
    if (failure) YOsPath_ToStr(failed, *failure);
    if (!registered) return false;
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
    return true;
}

bool YShell_InstallFileType(const YStr& extension, const YStr& description, const YStr& programPath,
                            const YStr& dataFolder, const YStr& name, YStr* failure) {
    const std::u16string ext = YOsPath_FromStr(extension);
    const std::u16string text = YOsPath_FromStr(description);
    // An empty path stays empty here; the running program is not put in its place as in
    // registration.
    const std::u16string program = YOsPath_FromStr(programPath);
    const std::u16string data = YOsPath_FromStr(dataFolder);
    const std::u16string entry = YOsPath_FromStr(name);
    const YDocPackTypeId signature = YDocPack_MakeSignature();
    std::u16string failed;
    const bool installed =
        yplat::InstallFileType(Wide(ext), Wide(text), Wide(program), signature.bytes,
                               sizeof(signature.bytes), Wide(data), Wide(entry), &failed);
    if (failure) YOsPath_ToStr(failed, *failure);
    return installed;
}
