// The file commands: read-me, save, export and preview.
#include "app/ymywin.h"

#include "foundation/yosfile.h"
#include "foundation/yservices.h"
#include "platform/winshell.h"

namespace {

enum : std::uint16_t {
    kCmdReadMe = 990,
    kCmdSave = 103,
    kCmdSaveAs = 104,
    kCmdExport = 106,
};

} // namespace

void YMyWin::RunFileCommand(int id) {
    switch (id) {
    case kCmdReadMe:
        OpenReadMe();
        break;
    case kCmdSave:
        if (!readOnly && !lockedEditing) SaveChart();
        break;
    case kCmdSaveAs:
        SaveChartAs();
        break;
    case kCmdExport:
        if (!lockedEditing) ExportChart();
        break;
    case kCmdPreview:
        if (hasChart) PreviewChart();
        break;
    default:
        break;
    }
}

void YMyWin::OpenReadMe() {
    YStr name;
    name.AssignText(YGetUILanguage() == kUILanguageJapanese ? "readme_j.txt" : "readme_e.txt");
    std::u16string folder = YOsPath_FromStr(ProgramFolder());
    if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
    ShellExecuteW(Handle(), u"open", YOsPath_FromStr(name).c_str(), nullptr, folder.c_str(),
                  SW_SHOWNORMAL);
}
