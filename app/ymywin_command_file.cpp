// The file commands: read-me, open, new, save, import, export, close,
// preview and the recent files.
#include "app/ymywin.h"

#include "foundation/yosfile.h"
#include "foundation/yservices.h"
#include "imaging/yimagefile.h"
#include "platform/winshell.h"

namespace {

enum : std::uint16_t {
    kCmdReadMe = 990,
    kCmdNew = 101,
    kCmdOpen = 102,
    kCmdSave = 103,
    kCmdSaveAs = 104,
    kCmdImport = 105,
    kCmdExport = 106,
    kCmdClose = 107,
};

} // namespace

// The commands that replace or close the chart first call ConfirmSaveChanges and go on only if
// cancelled is still false. An id that is no file command and no recent file does nothing here,
// and DoCommand carries on with it.
void YMyWin::RunFileCommand(int id) {
    bool cancelled = false;
    switch (id) {
    case kCmdReadMe:
        OpenReadMe();
        break;
    case kCmdOpen:
        ConfirmSaveChanges(&cancelled);
        if (!cancelled) OpenChartDialog();
        break;
    case kCmdNew:
        ConfirmSaveChanges(&cancelled);
        if (!cancelled) NewChart(false, nullptr, 0, 0);
        break;
    case kCmdSave:
        if (!readOnly && !lockedEditing) SaveChart();
        break;
    case kCmdSaveAs:
        // No guard is needed here, because SaveChartAs itself returns at once for a read-only or
        // locked chart.
        SaveChartAs();
        break;
    case kCmdImport:
        ImportChartPicture();
        break;
    case kCmdExport:
        if (!lockedEditing) ExportChart();
        break;
    case kCmdClose:
        ConfirmSaveChanges(&cancelled);
        if (!cancelled) CloseChart();
        break;
    case kCmdPreview:
        if (hasChart) PreviewChart();
        break;
    default:
        if (id >= kCmdFirstRecent && id <= kCmdLastRecent)
            OpenRecentFile(static_cast<std::uint16_t>(id));
        break;
    }
}

void YMyWin::ImportChartPicture() {
    bool cancelled = false;
    // The question about unsaved changes comes before the import dialog, so a cancel there spares
    // the user from choosing a picture in vain.
    ConfirmSaveChanges(&cancelled);
    if (cancelled) return;
    YImageFileParam param(this);
    if (!param.RunImportDialog(YStr())) return;
    ImportImage(param.path);
}

void YMyWin::OpenRecentFile(std::uint16_t id) {
    YStr path;
    // The path is fetched before the save question: saving adds the chart to fileHist, after which
    // the same id might stand for another file. An unknown id or empty path ends here without a
    // question.
    if (!fileHist.GetPath(id, path) || path.Count() == 0) return;
    bool cancelled = false;
    ConfirmSaveChanges(&cancelled);
    if (!cancelled) LoadChart(path);
}

void YMyWin::OpenReadMe() {
    YStr name;
    name.AssignText(YGetUILanguage() == kUILanguageJapanese ? "readme_j.txt" : "readme_e.txt");
    std::u16string folder = YOsPath_FromStr(ProgramFolder());
    // A trailing slash is dropped, but a folder that is only "/" is kept, since removing it would
    // leave an empty path.
    if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    // The file name is relative, and the program folder goes along as the working directory. The
    // temporary string behind c_str() lives until the call returns.
    ShellExecuteW(Handle(), u"open", YOsPath_FromStr(name).c_str(), nullptr, folder.c_str(),
                  SW_SHOWNORMAL);
}
