/*
 * Ties the qxe extension to the program through the shell helpers, with one extension and
 * description shared by both ways of doing it. The helpers' results are returned unchanged, and
 * the failure pointers are handed on without being read here.
 */
#include "app/ymywin.h"

#include "chart/ylangtext.h"
#include "frames/yregister.h"

namespace {

YStr QxeExtension() {
    YStr extension;
    extension.AssignText("qxe");
    return extension;
}

YStr QxeDescription() {
    return YLangText("Tandrel for Cross Stitch File", u"Tandrel for Cross Stitch ファイル");
}

} // namespace

bool YMyWin::RegisterQxeFileType(YStr* failure, std::uint32_t* cause) {
    return YShell_RegisterFileType(QxeExtension(), QxeDescription(), YStr(), failure, cause);
}

bool YMyWin::InstallQxeFileType(const YStr& programPath, const YStr& dataFolder, YStr* failure) {
    YStr name;
    name.AssignText("Tandrel");
    return YShell_InstallFileType(QxeExtension(), QxeDescription(), programPath, dataFolder, name,
                                  failure);
}
