// The export command: the chart as a picture file of one of three kinds,
// written beside the chosen file and put in its place only once complete.
#include "app/ymywin.h"

#include "app/ydlg_export.h"
#include "foundation/ylangtext.h"
#include "foundation/yleftover.h"
#include "foundation/yosfile.h"
#include "foundation/ypath.h"
#include "frames/ymsgbox.h"
#include "imaging/yimagefile.h"
#include "window/yuicolors.h"

#include <string>

namespace {

constexpr std::uint32_t kYesNo = 2;
constexpr std::uint32_t kMessageKind = 1024; // OK
constexpr int kYes = 3;
constexpr unsigned kMixedStitchColour = 70;

// Only the Yes answer counts as consent; every other result of the box is taken as a refusal.
bool ConfirmOverwrite(YMyWin& win, const YStr& path) {
    YStr text = YLangText("The file already exists. Do you want to overwrite?\nFile name=",
                          u"指定されたファイルはすでに存在します。\n上書きしますか？\nファイル名=");
    text.AppendStr(path);
    text.SetText("  ", true);
    return YMsgBox_Show(&win, kYesNo, text, YLangText("Export", u"画像ファイルとして出力")) == kYes;
}

void ShowWriteFailure(YMyWin& win, const YStr& path, int status, const YStr& cause) {
    YStr text = YLangText("I'm sorry I couldn't write the file.",
                          u"イメージデータのファイル保存ができませんでした");
    // Some failures come with no words of their own; then the line is left out and the status
    // number still tells them apart.
    if (cause.Count() > 0) {
        text.SetText("\n", true);
        text.AppendStr(cause);
    }
    text.SetText(("\nRC=" + std::to_string(status) + "\nFile name: [").c_str(), true);
    text.AppendStr(path);
    text.SetText("]\n", true);
    YMsgBox_Show(&win, kMessageKind, text, YLangText("Export", u"画像ファイルへの変換"));
}

// The picture of the chosen kind; false when it cannot be made.
bool MakePicture(YMyWin& win, int kind, YDIB& picture) {
    YADIB* planes = win.stitch.GetEditImage();
    // All three kinds need the edit planes, even the rendered view, so a chart without them fails
    // here.
    if (!planes || !planes->D()) return false;
    switch (kind) {
    // Plane D is copied as it is here, at its full cell resolution; the 1x1 kind reduces it to one
    // pixel per stitch.
    case YDlg_Export::kRaw2x2:
        return picture.CopyFrom(*planes->D());
    case YDlg_Export::kCurrentView:
        return win.RenderChart(picture, 0, false, true);
    case YDlg_Export::kRaw1x1:
        return YMyWin::StitchPicture(*planes, picture);
    default:
        return false;
    }
}

// Writes the picture beside the path, then renames it over the path; the
// status of the step that failed, kImageFileOk when written, and its cause in
// words when it has them.
int WriteReplacing(YDIB& picture, YImageFileParam& param, const YStr& path, YStr& cause) {
    YStr final, temp;
    YFile_FinalPath(path, final);
    // The temporary file is made next to the final one, so that putting it in place is a rename
    // within one folder and not a copy across drives.
    YOsPath_ToStr(YFile_NewBeside(YOsPath_FromStr(final), u".part"), temp);
    // The type is taken from the chosen path, not from the temporary one, whose ".part" ending
    // says nothing about the picture format.
    const int type = param.type != 0 ? param.type : YImageFile_TypeOfPath(path);
    if (!YImageFile_Save(&picture, &param, temp, type)) {
        YImageFile_SaveFailureText(param, cause);
        YFile_Delete(temp);
        // A failed save may still carry a status of 0 or kImageFileOk. It is turned into
        // kImageFileCannotCreate, as the caller would otherwise take the failure for success.
        return param.status != kImageFileOk && param.status != 0 ? param.status
                                                                 : kImageFileCannotCreate;
    }
    YReplaceFile replace;
    // Commit runs only when Adopt has succeeded. Up to here the file at the chosen path has not
    // been written to.
    if (!replace.Adopt(YOsPath_FromStr(temp), YOsPath_FromStr(path)) || !replace.Commit()) {
        // The error is fetched before Abort, while it still describes the step that failed.
        YFileErrorText(replace.Error(), cause);
        replace.Abort();
        YFile_Delete(temp);
        return kImageFileCannotCreate;
    }
    return kImageFileOk;
}

} // namespace

// Makes a 24-bit picture with one pixel per stitch. Plane D supplies the colours and plane A the
// colour table indexes.
bool YMyWin::StitchPicture(const YADIB& planes, YDIB& out) {
    const YDIB* d = planes.D();
    const YDIB* a = planes.A();
    if (!d || !a || !d->Bits() || !a->Bits()) return false;
    const int width = d->Width() / YStitch::kCellPixels;
    const int height = d->Height() / YStitch::kCellPixels;
    if (width <= 0 || height <= 0 || !out.Allocate(24, width, height)) return false;
    const COLORREF grey = YUIColors_Color(kMixedStitchColour);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each stitch is a block of 2 by 2 pixels, so stitch (3, 5) begins at pixel (6, 10).
            const int px = x * 2, py = y * 2;
            const std::uint32_t index = a->GetPixel(px, py);
            // A block counts as whole when its four indexes agree: 4, 4, 4, 4 gives the stitch
            // colour, 4, 4, 0, 4 gives grey. Four zeros agree as well, so an empty cell takes the
            // colour plane D has there.
            const bool whole = a->GetPixel(px + 1, py) == index &&
                               a->GetPixel(px, py + 1) == index &&
                               a->GetPixel(px + 1, py + 1) == index;
            out.SetPixel(x, y, whole ? d->GetPixel(px, py) : grey);
        }
    return true;
}

void YMyWin::ExportChart() {
    YForm<YDlg_Export> form;
    if (!form.Create(this, kIdDialog)) return;
    form.Show();
    if (form.Get()->GetResult() != YDlgBase::kIdOk) return;
    const int kind = form.Get()->result;
    YStr title;
    YPath_Parts(title, chartPath, kPathTitle);
    YImageFileParam param(this);
    if (!param.RunExportDialog(title)) return;
    const YStr path = param.path;
    if (YFile_Exists(path) && !ConfirmOverwrite(*this, path)) return;
    // Done only once nothing can be cancelled any more, and before the picture is made, so that
    // the floating part is in it.
    WriteBackFloating();
    YDIB picture;
    YStr cause;
    // When no picture can be made, WriteReplacing is not called and no file is touched; the
    // message then has a status but no cause.
    const int status = MakePicture(*this, kind, picture)
                           ? WriteReplacing(picture, param, path, cause)
                           : kImageFileCannotCreate;
    if (status != kImageFileOk) ShowWriteFailure(*this, path, status, cause);
}
