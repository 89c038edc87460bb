#include "app/ymywin.h"

#include "chart/ylangtext.h"
#include "frames/yregister.h"

bool YMyWin::RegisterQxeFileType(YStr* failure) {
    YStr extension;
    extension.AssignText("qxe");
    const YStr description =
        YLangText("Tandrel for Cross Stitch File", u"Tandrel for Cross Stitch ファイル");
    return YShell_RegisterFileType(extension, description, YStr(), failure);
}
