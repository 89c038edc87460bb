// The open and save dialogs for pictures with their remembered "[Default]" settings.
#include "foundation/yinifile.h"
#include "foundation/yparse.h"
#include "foundation/ypath.h"
#include "imaging/yimagefile.h"
#include "window/yfiledialog.h"

#include <string>
#include <vector>

namespace {

// Runs the open and save dialogs for pictures and keeps their last folder, format and filter in
// the profile. Both pick a start folder, build the filter list, show the dialog, then settle the
// type and remember the choice under separate import and export keys. A cancelled dialog returns
// false before anything is remembered. The YImageFileParam methods run the same dialogs on the
// param's own path and type.
YStr Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

YStr Setting(const char* key) {
    YStr value;
    YProfile_GetString(Text("[Default]"), Text(key), value, YStr());
    return value;
}

void Remember(const char* key, const YStr& value) {
    YProfile_SetString(Text("[Default]"), Text(key), value);
}

void Remember(const char* key, int value) {
    Remember(key, Text(std::to_string(value).c_str()));
}

// The given folder, else the remembered one, else the current folder.
YStr StartFolder(const YStr& folder, const char* key) {
    if (folder.Count()) return folder;
    YStr remembered = Setting(key);
    if (remembered.Count()) return remembered;
    return Text("./");
}

YStr FolderOf(const YStr& path) {
    YStr folder;
    YPath_Parts(folder, path, kPathDrive | kPathFolder);
    return folder;
}

} // namespace

bool YImageFile_ImportDialog(YWin0* owner, const YStr& folder, YStr& path, int& type) {
    const YStr start = StartFolder(folder, "DIB_LastImportDir");
    if (type == 0) type = YStr_ToInt(Setting("DIB_LastImportFilterIndex"));
    // Each entry is a label and its patterns, both ended by "|", so further entries can simply be
    // appended.
    YStr filter = Text("Image Files(*.bmp;*.jpg;*.png;*.gif;*.tif;*.ico;*.tga;*.pcx;*.jp2)|"
                       "*.bmp;*.jpg;*.png;*.gif;*.tif;*.ico;*.tga;*.pcx;*.jp2|");
    for (int t = kImageTypeBmp; t <= kImageTypeJp2; ++t)
        YImageFile_FilterOfType(t, filter);
    filter.SetText("All file(*.*)|*.*|", true);
    YFileDialog dialog(owner);
    dialog.SetFilter(filter, type > 0 ? type : 1);
    if (!dialog.Open(start, path)) return false;
    dialog.fileName.CopyTo(path);
    // The file's extension decides, whichever filter was picked; 0 when it is none of the nine
    // kinds.
    type = YImageFile_TypeOfPath(path);
    Remember("DIB_LastImportFormat", type);
    Remember("DIB_LastImportFilterIndex", dialog.filterIndex);
    Remember("DIB_LastImportDir", FolderOf(path));
    return true;
}

bool YImageFile_ExportDialog(int& type, YWin0* owner, const YImageFileParam& param,
                             const YStr& folder, YStr& path) {
    if (type == 0) type = YStr_ToInt(Setting("DIB_LastExportFormat"));
    const YStr start = StartFolder(folder, "DIB_LastExportDir");
    // Maps a dialog position back to a type. Leaving out GIF shifts the later kinds: TIFF, type 5,
    // is then entry 4.
    std::vector<int> offered;
    YStr filter;
    for (int t = kImageTypeBmp; t <= kImageTypeJp2; ++t) {
        if (t == kImageTypeGif && param.bitsPerPixel > 8) continue;
        offered.push_back(t);
        YImageFile_FilterOfType(t, filter);
    }
    // Filter positions count from 1, and entry 2 is JPEG with or without GIF. It stays selected
    // when the wanted type is not offered.
    int index = 2;
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i] == type) index = static_cast<int>(i) + 1;
    YFileDialog dialog(owner);
    dialog.SetFilter(filter, index);
    if (!dialog.Save(start, path)) return false;
    dialog.fileName.CopyTo(path);
    const int chosen = dialog.filterIndex;
    type = chosen >= 1 && chosen <= static_cast<int>(offered.size()) ? offered[chosen - 1]
                                                                     : kImageTypeJpeg;
    YStr ext;
    YPath_Parts(ext, path, kPathExt);
    // A typed extension wins over the filter: "a.png" under the JPEG filter becomes type 3, while
    // a bare "a" becomes "a.jpg".
    if (ext.Count() == 0) {
        YImageFile_ExtOfType(type, ext);
        path.AppendStr(ext);
    } else {
        type = YImageFile_TypeOfPath(path);
    }
    Remember("DIB_LastExportFormat", type);
    Remember("DIB_LastExportDir", FolderOf(path));
    return true;
}

bool YImageFileParam::RunImportDialog(const YStr& text) {
    text.CopyTo(path);
    type = 0;
    return YImageFile_ImportDialog(owner, YStr(), path, type);
}

// Passes the param itself, whose bitsPerPixel decides whether GIF is offered, so set that first.
// Type 0 makes the dialog start from the remembered format.
bool YImageFileParam::RunExportDialog(const YStr& text) {
    text.CopyTo(path);
    type = 0;
    return YImageFile_ExportDialog(type, owner, *this, YStr(), path);
}
