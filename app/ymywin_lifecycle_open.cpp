// File > Open: the open dialog in the folder of the last chart read.
#include "app/ymywin.h"

#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "window/yfiledialog.h"

namespace {

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// "QXE_LastLoadedDir", else the documents folder.
YStr OpenFolder() {
    YStr documents;
    YFmt_AppPath(documents, YFmtArg_AppPath(kAppPathDocuments), false);
    YStr folder;
    YProfile_GetString(Ansi("[Default]"), Ansi("QXE_LastLoadedDir"), folder, documents);
    return folder.Count() > 0 ? folder : documents;
}

} // namespace

void YMyWin::OpenChartDialog() {
    YFileDialog dialog(this);
    dialog.SetFilter("Tandrel(*.qxe)|*.qxe|", 1);
    if (!dialog.Open(OpenFolder(), YStr())) return;
    LoadChart(dialog.fileName);
}
