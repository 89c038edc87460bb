// The main window's side of saving a chart: the document record filled from
// the window, the writer's steps around the codec with their messages, Save,
// Save As and the frame's save-to-path operation.
#include "app/ymywin.h"

#include "chart/ychartdoc.h"
#include "chart/ylangtext.h"
#include "foundation/yfileinfo.h"
#include "foundation/yinifile.h"
#include "foundation/ypath.h"
#include "foundation/ytempfile.h"
#include "frames/ymsgbox.h"
#include "imaging/yimagefile_io.h"
#include "platform/winerror.h"
#include "window/yfiledialog.h"
#include "window/ymouseevent.h"

#include <vector>

namespace {

constexpr std::uint32_t kMessageKind = 1024; // OK
constexpr std::uint32_t kYesNo = 2;
constexpr int kYes = 3;

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

YStr Folder(const YStr& path) {
    YStr folder;
    YPath_Parts(folder, path, kPathDrive | kPathFolder);
    return folder;
}

bool HasPicture(YStitch& view) {
    YADIB* planes = view.GetEditImage();
    const YDIB* d = planes ? planes->D() : nullptr;
    return d && d->Bits() && d->Width() > 0 && d->Height() > 0;
}

// The view's planes lent to the record while the writer runs.
class LentPlanes {
public:
    LentPlanes(YADIB& view, YADIB& record) : view_(view), record_(record) { view_.Swap(record_); }
    ~LentPlanes() { view_.Swap(record_); }
    LentPlanes(const LentPlanes&) = delete;
    LentPlanes& operator=(const LentPlanes&) = delete;

private:
    YADIB& view_;
    YADIB& record_;
};

void ShowTempFailure(YMyWin& win, int code) {
    YStr folder;
    YStr_Format(folder, YFmtArg_TempPath());
    YMyWin_ShowTempFileError(code, folder, &win);
}

void ShowSaveFailure(YMyWin& win, int code, std::uint32_t osError, std::uint32_t cause) {
    YStr text, header;
    YChartDoc_SaveMessage(code, osError, text, header, cause);
    YMsgBox_Show(&win, kMessageKind, text, header);
}

// The comment editor's text file form, through a file of the temporary folder;
// false with the probe's result when the folder does not work, true with
// written false when the file could not be written or read.
bool CommentBytes(YSEdit& editor, YMem& bytes, bool& written, int& probeResult) {
    YWriteTest probe;
    probe.prefix.AssignText("qxe");
    written = false;
    if (!probe.Run()) {
        probeResult = probe.result;
        return false;
    }
    std::vector<std::uint8_t> read;
    if (editor.SaveText(probe.probeName) && YImageFile_ReadAll(probe.probeName, &read) &&
        read.size() <= static_cast<std::size_t>(INT32_MAX)) {
        bytes.Assign(static_cast<int>(read.size()), read.data(), false);
        written = true;
    }
    return true;
}

void AddColorRows(const YMyWin& win, std::vector<YChartDoc_ColorRow>& rows) {
    const YStitch_MarkTable& marks = win.stitch.markTable;
    for (int i = 1; i <= win.colorList.Count(); ++i) {
        const YLBItem_Col* item = win.colorList.GetItem(i);
        if (!item || item->symbol.code == 0) continue;
        YChartDoc_ColorRow row;
        row.color = item->color;
        row.mark = YChar{item->symbol.code, item->symbol.charset};
        row.threadName = item->name;
        marks.FindColor(item->color, row.entry, row.lineKind, row.lineValue1, row.lineValue2);
        rows.push_back(std::move(row));
    }
}

// The record of everything but the planes, which the writer borrows.
void FillRecord(YMyWin& win, YChartDocData& data) {
    data.info = win.stitch.chartInfo;
    YStitch_ClothInfo& cloth = data.info.cloth;
    cloth.colorCount = win.nextColorNumber - 1;
    cloth.stitchTotal = win.stitch.stitchTotal;
    cloth.halfDropParity = static_cast<std::uint8_t>(win.stitch.halfDropParity & 1);
    AddColorRows(win, data.colors);
    data.backStitches.CopyShapes(*win.stitch.GetShapeSet(), 1, true, false);
    data.hasComment = true;
}

// What a finished save shows and remembers.
void AfterSave(YMyWin& win, const YStr& target) {
    YStr saved;
    YChartDoc_SavedText(saved);
    win.StatusBar().SetText(saved);
    win.stitch.RefreshView(false);
    win.commentEdit.ClearModified();
    win.fileHist.Add(target);
    YProfile_SetString(Ansi("[Default]"), Ansi("QXE_LastSavedDir"), Folder(target));
}

// The proposed name of a chart never saved: its title, made safe for a file name.
YStr NameFromTitle(const YStr& title) {
    YStr name;
    if (title.Count() == 0) return name;
    YPath_SanitizeName(name, title);
    name.SetText(kChartDocExt, true);
    return name;
}

bool HasChartExtension(const YStr& path) {
    YStr ext;
    YPath_Parts(ext, path, kPathExt);
    ext.MakeLower();
    return ext.EqualsAnsi(kChartDocExt);
}

bool ConfirmOverwrite(YMyWin& win, const YStr& path) {
    YStr text = YLangText("The file already exists. Do you want to overwrite?\nFile name=",
                          u"指定されたファイルはすでに存在します。\n上書きしますか？\nファイル名=");
    text.AppendStr(path);
    text.SetText("  ", true);
    return YMsgBox_Show(&win, kYesNo, text, YLangText("Save As", u"別名で保存")) == kYes;
}

// The file as this window wrote it, for the next Save to compare.
void KeepFile(YMyWin& win, const YStr& path) {
    win.keptFile.Clear();
    if (YFile_GetStamp(path, win.keptStamp)) win.keptFile = path;
}

// True when the target is the file this window last read or wrote, is gone,
// or the user wants to save over the other program's version.
bool ConfirmSaveOverChange(YMyWin& win, const YStr& target) {
    YFileStamp now;
    if (!YStr::Equals(win.keptFile, target) || !YFile_GetStamp(target, now) || now == win.keptStamp)
        return true;
    YStr text;
    YPath_Parts(text, target, kPathName);
    text.AppendStr(
        YLangText(" was changed by another program since it was opened. Save over it?",
                  u" は、開いた後にほかのプログラムで変更されています。\n上書き保存しますか？"));
    return YMsgBox_Show(&win, kYesNo, text, YLangText("File Save", u"ファイルの保存")) == kYes;
}

} // namespace

bool YMyWin::WriteChart(const YStr& path) {
    WriteBackFloating();
    if (!HasPicture(stitch)) return false;
    RecountStitches();
    colorList.SortShown(kColNumber, 1, false);
    YChartDocData data;
    bool commentWritten = false;
    int probeResult = 0;
    if (!CommentBytes(commentEdit, data.comment, commentWritten, probeResult)) {
        ShowTempFailure(*this, probeResult);
        return false;
    }
    YStr target;
    YChartDoc_TargetPath(path, target);
    const bool damaged = YStr::Equals(damagedFile, target);
    YCursor_SetWait();
    int code = kChartDocCommentNotWritten;
    std::uint32_t osError = 0, cause = 0;
    bool saved = false;
    if (commentWritten) {
        FillRecord(*this, data);
        data.keepBackup = damaged && damagedInBackup;
        const LentPlanes lent(*stitch.GetEditImage(), data.planes);
        saved = YChartDoc_Write(path, data, code, osError, &cause);
    } else {
        cause = GetLastError();
    }
    YCursor_SetArrow();
    if (saved) {
        if (damaged) damagedInBackup = true;
        stitch.chartInfo = data.info;
        AfterSave(*this, target);
    } else if (code == kChartDocNoTempFile) {
        ShowTempFailure(*this, code);
    } else if (code != kChartDocNoPicture) {
        ShowSaveFailure(*this, code, osError, cause);
    }
    UpdateTitle();
    return saved;
}

bool YMyWin::SaveChart() {
    if (lockedEditing || readOnly) return false;
    if (chartPath.Count() == 0) return SaveChartAs();
    YStr target;
    YChartDoc_TargetPath(chartPath, target);
    if (!ConfirmSaveOverChange(*this, target) || !WriteChart(chartPath)) return false;
    // A chart opened under another extension is from now on the file written.
    if (!YStr::Equals(chartPath, target)) {
        chartPath = target;
        UpdateTitle();
    }
    KeepFile(*this, target);
    return true;
}

bool YMyWin::SaveChartAs() {
    if (lockedEditing || readOnly) return false;
    YStr folder;
    YProfile_GetString(Ansi("[Default]"), Ansi("QXE_LastSavedDir"), folder, YStr());
    const YStr name = chartPath.Count() > 0 ? chartPath : NameFromTitle(stitch.chartInfo.title);
    YFileDialog dialog(this);
    dialog.SetFilter("Tandrel(*.qxe)|*.qxe|", 1);
    if (!dialog.Save(folder, name)) return false;
    YStr chosen = dialog.fileName;
    if (!HasChartExtension(chosen)) chosen.SetText(kChartDocExt, true);
    // The question is about the file the writer replaces.
    YStr target;
    YChartDoc_TargetPath(chosen, target);
    if (YFile_Exists(target) && !ConfirmOverwrite(*this, target)) return false;
    if (!WriteChart(target)) return false;
    chartPath = target;
    KeepFile(*this, target);
    UpdateTitle();
    return true;
}

bool YMyWin::SaveToPath(const YStr& path) {
    if (lockedEditing) return true;
    YStr target;
    YChartDoc_TargetPath(path, target);
    if (!WriteChart(path)) return false;
    KeepFile(*this, target);
    return true;
}
