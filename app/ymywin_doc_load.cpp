// The main window's side of opening a chart: the reader's messages, the
// document record taken into the view, the mark table, the colour list and the
// comment, the lock and read-only states, and the frame's open-by-path operation.
#include "app/ymywin.h"

#include "chart/ychartdoc.h"
#include "chart/ylangtext.h"
#include "chart/ylegacycolormap.h"
#include "chart/ystitch_user.h"
#include "foundation/yfileinfo.h"
#include "foundation/yinifile.h"
#include "foundation/ypath.h"
#include "foundation/ytempfile.h"
#include "frames/ymsgbox.h"
#include "imaging/yimagefile_io.h"
#include "window/ymouseevent.h"

#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t kMessageKind = 1024; // OK

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// The older-chart colour maps of the document's palette, loaded when the reader
// first asks for a colour of a chart below 0x10700.
struct LegacyMaps {
    const YStr& dataPath;
    const YChartDocData& data;
    YLegacyColorMap maps;
    bool tried = false;

    const YLegacyColorMap* Get() {
        if (!tried) {
            tried = true;
            YMyWin::LoadLegacyColorMaps(maps, dataPath, data.info.cloth.paletteCode);
        }
        return maps.loaded ? &maps : nullptr;
    }
};

bool MapLegacyColor(std::uint32_t color, std::uint32_t& mapped, void* context) {
    const YLegacyColorMap* maps = static_cast<LegacyMaps*>(context)->Get();
    return maps && YLegacyColorMap_Lookup(*maps, color, mapped);
}

void ShowOpenMessage(YMyWin& win, YChartDocRead result, const YStr& path, const YStr& errors,
                     int code) {
    YStr text, header;
    YChartDoc_ReadMessage(result, path, errors, code, text, header);
    YMsgBox_Show(&win, kMessageKind, text, header);
}

// A file that was never read leaves the chart shown as it was.
bool KeepsShownChart(YChartDocRead result) {
    switch (result) {
    case YChartDocRead::kMissing:
    case YChartDocRead::kTooLong:
    case YChartDocRead::kFolder:
    case YChartDocRead::kUnreadable:
    case YChartDocRead::kNotChart:
        return true;
    default:
        return false;
    }
}

// The parts a chart opened without, before the user can save it.
void ShowLost(YMyWin& win, unsigned lost) {
    YStr text, header;
    YChartDoc_LostMessage(lost, text, header);
    YMsgBox_Show(&win, kMessageKind, text, header);
}

void ShowNoFabric(YMyWin& win) {
    YStr text;
    YChartDoc_NoFabricMessage(text);
    YMsgBox_Show(&win, kMessageKind, text, YLangText("Open File", u"ファイルを開く"));
}

YStr RowText(int number, YChar mark, const YStr& name) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    YStr text = Ansi(digits);
    text.AppendChar(YMyWin::kRowSeparator, kCharsetBasic, true);
    text.AppendChar(YMyWin::kRowSeparator, kCharsetBasic, true);
    YStitch_MarkTable::MarkToText(mark, text);
    text.AppendChar(YMyWin::kRowSeparator, kCharsetBasic, true);
    text.AppendStr(name);
    return text;
}

// The mark table and the colour list of the rows read.
void TakeColors(YMyWin& win, const YChartDocData& data) {
    YStitch_MarkTable& marks = win.stitch.markTable;
    marks.Clear();
    win.colorList.Clear();
    win.nextColorNumber = 1;
    for (const YChartDoc_ColorRow& row : data.colors) {
        // Rows of charts without line values hold 0, the plain line.
        if (YStitch_MarkTable_Item* entry =
                row.entry <= YStitch_MarkTable::kMarkedEntries ? marks.Entry(row.entry) : nullptr) {
            entry->color = static_cast<std::int32_t>(row.color);
            entry->mark = row.mark;
            entry->lineKind = row.lineKind;
            entry->lineValue1 = row.lineValue1;
            entry->lineValue2 = row.lineValue2;
        }
        YLBItem_Col item;
        item.color = row.color;
        item.symbol = {row.mark.code, row.mark.charset};
        item.name = row.threadName;
        item.key = win.nextColorNumber++;
        item.text = RowText(item.key, row.mark, row.threadName);
        win.colorList.AddItem(&item, &row == &data.colors.back(), 0);
    }
}

// The planes read become the view's picture, its scroll position kept. They
// were decoded as sections, as the view makes its own, and change places with
// the view's; the view's become the kept copy's memory (the read wrote over
// the kept copy's own), so that a chart of the same size needs no new planes.
bool TakePlanes(YStitch& view, YADIB& read) {
    const YSize size = read.GetSize();
    const auto depth = [](const YDIB* plane) { return plane ? plane->BitsPerPixel() : 0; };
    const bool fits =
        read.SectionFlag() && depth(read.D()) == 24 && depth(read.A()) == 8 && depth(read.B()) == 8;
    view.EndToolOperation(YDBase::kToolRange);
    if (!fits || size.width <= 0 || size.height <= 0) return false;
    YADIB shown(true);
    if (YADIB* base = view.GetBaseImage()) base->Swap(shown);
    if (!view.CreateImage(1, 1, 24)) return false;
    view.GetBaseImage()->Swap(read);
    view.SwapUndoCopy(shown);
    view.MarkPlanesChanged();
    view.ImageReplaced(false);
    return true;
}

// The legacy comment, one row a line.
void TakeLegacyComment(YSEdit& editor, const YStr& comment) {
    const std::vector<YStr> rows = YStr_Lines(comment);
    editor.BeginLoad();
    for (std::size_t i = 0; i < rows.size(); ++i)
        editor.AppendLine(rows[i], i + 1 < rows.size() ? YSEditLineData::kEndLF : 0);
    editor.EndLoad();
    editor.ClearModified();
}

// The comment's text file through a file of the temporary folder into the editor;
// without a comment entry the editor takes the legacy comment.
void TakeComment(YSEdit& editor, const YChartDocData& data, const YStr& file) {
    if (!data.hasComment) {
        TakeLegacyComment(editor, data.info.comment);
        return;
    }
    int lines = 0;
    const bool written = YImageFile_WriteAll(file, data.comment.Data(),
                                             static_cast<std::size_t>(data.comment.Length()));
    const bool recode = data.info.formatVersion < kChartDocStoredText;
    if (!written || !editor.LoadText(file, &lines, data.commentKind, recode))
        editor.ClearText(true);
    editor.ClearModified();
    YFile_Delete(file);
}

// The record read becomes the window's chart; false when the picture could not be made.
bool TakeDocument(YMyWin& win, YChartDocData& data, LegacyMaps& legacy, const YStr& commentFile) {
    YStitch& stitch = win.stitch;
    YStitch_ChartInfo& info = stitch.chartInfo;
    info = data.info;
    stitch.background[0] = win.FabricColor();
    win.FabricColorLabel(YStr());
    stitch.halfDropParity = info.cloth.halfDropParity & 1;
    const bool beads = info.cloth.ChartStyle() == YStitch_ClothInfo::kStyleBeads;
    stitch.viewFlags = static_cast<std::uint16_t>(beads ? stitch.viewFlags | YStitch::kRealBeads
                                                        : stitch.viewFlags & ~YStitch::kRealBeads);
    win.SelectPalette();
    TakeColors(win, data);
    // The indices are brought in line before the view takes the planes, so that
    // its kept copy is made once; older charts convert their colours, lines
    // included, in the view first.
    const YLegacyColorMap* maps = info.formatVersion < kChartDocClothName ? legacy.Get() : nullptr;
    if (!maps) win.SyncColorTable(data.planes, nullptr);
    if (!TakePlanes(stitch, data.planes)) return false;
    stitch.GetShapeSet()->CopyShapes(data.backStitches, 1, true, true);
    TakeComment(win.commentEdit, data, commentFile);
    if (maps) {
        YMyWin::ConvertLegacyColors(stitch, *maps);
        win.SyncColorTable(maps);
    }
    return true;
}

} // namespace

bool YMyWin::LoadChart(const YStr& given) {
    // Remembered from the root, so that a later start elsewhere finds this chart.
    YStr path;
    YPath_Absolute(path, given);
    YStr folder;
    YPath_Parts(folder, path, kPathDrive | kPathFolder);
    YProfile_SetString(Ansi("[Default]"), Ansi("QXE_LastLoadedDir"), folder);
    // The kept copy's planes are lent to the read to write over; the planes are
    // decoded as sections, as the view makes its own.
    YChartDocData data;
    stitch.SwapUndoCopy(data.planes);
    data.planes.SetSectionFlag(1);
    LegacyMaps legacy{dataFilePath, data, {}, false};
    YStr errors;
    int code = 0;
    // Taken before the read: a change while reading shows at the next Save.
    YFileStamp stamp;
    const bool stamped = YFile_GetStamp(path, stamp);
    YCursor_SetWait();
    const YChartDocRead result = YChartDoc_Read(path, data, errors, code, MapLegacyColor, &legacy);
    YCursor_SetArrow();
    YWriteTest probe;
    probe.prefix.AssignText("qxe");
    const bool readable = result == YChartDocRead::kRead && probe.Run();
    if (!readable) stitch.SwapUndoCopy(data.planes);
    if (result == YChartDocRead::kNoTempFile || (result == YChartDocRead::kRead && !readable)) {
        YStr temp;
        YStr_Format(temp, YFmtArg_TempPath());
        YMyWin_ShowTempFileError(probe.result, temp, this);
        return false;
    }
    if (result != YChartDocRead::kRead) {
        if (data.infRead && !data.clothRead) ShowNoFabric(*this);
        ShowOpenMessage(*this, result, path, errors, code);
        if (!KeepsShownChart(result)) CloseChart();
        return false;
    }
    const bool fileReadOnly = YFile_IsReadOnly(path);
    const bool locked = YChartDoc_IsLocked(data.info, YStitch_CurrentUserId());
    YCursor_SetWait();
    const bool taken = TakeDocument(*this, data, legacy, probe.probeName);
    YCursor_SetArrow();
    if (!taken) {
        stitch.SwapUndoCopy(data.planes);
        errors.AssignText("No IMG Block.\n");
        ShowOpenMessage(*this, YChartDocRead::kBroken, path, errors, 0);
        CloseChart();
        return false;
    }
    fileHist.Add(path);
    RefreshAfterLoad(true, !locked, fileReadOnly);
    chartPath = path;
    keptFile = stamped ? path : YStr();
    keptStamp = stamp;
    damagedFile = data.lost != 0 ? path : YStr();
    damagedInBackup = false;
    UpdateTitle();
    // Saved as it is shown, the chart drops what could not be read: Close asks.
    if (data.lost != 0) {
        MarkChartChanged();
        ShowLost(*this, data.lost);
    }
    return true;
}

bool YMyWin::OpenDocuments(const YStr& text, int, int) {
    // A drop's paths, one a line: the first one opens.
    YStr path;
    for (const YStr& line : YStr_Lines(text)) {
        if (line.Count() == 0) continue;
        path = line;
        break;
    }
    if (path.Count() == 0) return true;
    bool cancelled = false;
    ConfirmSaveChanges(&cancelled);
    if (!cancelled) LoadChart(path);
    return true;
}
