// File > Import: a picture read, sized to the chart the user asks for, its
// colours reduced and mapped to thread colours, and laid into a new chart.
#include "app/ymywin.h"

#include "chart/ydatafile.h"
#include "chart/ylangtext.h"
#include "foundation/ydocpack.h"
#include "foundation/yfile.h"
#include "foundation/ytempfile.h"
#include "frames/ymsgbox.h"
#include "imaging/yadib.h"
#include "imaging/yimagefile.h"
#include "imaging/yimagefile_io.h"
#include "imaging/yimagefilter.h"
#include "imaging/ypalwin.h"
#include "window/ymouseevent.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Turns a picture file into a chart. ImportImage drives the steps: the picture is read and made
// 24-bit, NewChart asks for size and colour count, and the picture is shrunk or stretched to one
// pixel a stitch. A colour list is then reduced from those pixels and mapped to thread colours,
// the pixels are recoloured from it, and only then do rows enter the colour list and blocks enter
// the view's planes. The order matters, because AddImportColors compares the list with the
// recoloured pixels. Once the wait cursor is set, each way out goes through EndImport.
constexpr std::uint32_t kMessageKind = 1024;
// Offered to NewChart, and used again when the count that comes back is below 1.
constexpr int kDefaultColors = 32;

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// The sizes named are the picture readers' limits. The Japanese text keeps to one
// line: a message box breaks lines only at line feeds of the basic character set.
YStr TooLargeText() {
    // Both limits hold at once: 16384 x 4096 is exactly 67,108,864 pixels and fits, while 16384 x
    // 8192 keeps to the side limit but has twice the pixels allowed.
    return YLangText("I'm sorry the picture is too large to read.\n"
                     "A picture may have at most 16384 pixels a side\n"
                     "and 67,108,864 pixels in all (such as 8192 x 8192).",
                     u"画像が大きすぎるため読み込めません。"
                     u"読み込める画像は一辺16384ピクセル以内、"
                     u"全体で67,108,864ピクセル以内 (8192 x 8192 など) です。");
}

// The picture as 24 bits a pixel; false when it has no pixels.
bool ToTrueColour(YDIB& picture) {
    if (!picture.Bits() || picture.Width() <= 0 || picture.Height() <= 0) return false;
    // Already in the wanted form, so the copy pixel by pixel is spared.
    if (picture.BitsPerPixel() == 24) return true;
    YDIB copy;
    if (!copy.Allocate(24, picture.Width(), picture.Height())) return false;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            copy.SetPixel24(x, y, YImageFile_PixelColour(picture, x, y));
    return picture.CopyFrom(copy);
}

// The picture's colours, sorted.
std::vector<COLORREF> ColoursOf(const YDIB& picture) {
    std::vector<COLORREF> colours;
    COLORREF last = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF colour = picture.GetRGB24(x, y);
            // Runs of one colour skip the search. The test for an empty list is needed because
            // last starts as 0: without it a picture beginning with black would lose that colour.
            if (!colours.empty() && colour == last) continue;
            last = colour;
            const auto at = std::lower_bound(colours.begin(), colours.end(), colour);
            // Inserting at the lower bound keeps the list sorted and free of duplicates, which the
            // binary search in AddImportColors relies on.
            if (at == colours.end() || *at != colour) colours.insert(at, colour);
        }
    return colours;
}

YRect WholeRect(const YDIB& picture) {
    // Right and bottom are the last pixel, not one past it: 100 by 50 gives {0, 0, 99, 49}.
    return {0, 0, picture.Width() - 1, picture.Height() - 1};
}

// Half-drop mode 1: in every odd stitch column each block begins one pixel
// lower; mode 2: in every odd stitch row one pixel to the right.
void ShiftOddColumns(YDIB& d, const YDIB& stitches) {
    const int c = YStitch::kCellPixels;
    for (int column = 1; column < stitches.Width(); column += 2)
        for (int row = 0; row < stitches.Height(); ++row) {
            const COLORREF colour = stitches.GetRGB24(column, row);
            // With c pixels a cell, row 2 fills y from 2c + 1 to 3c. The column's topmost pixel
            // line keeps the colour YDIB_ZoomBlocks laid there, and the last row is cut off at the
            // lower edge.
            for (int y = row * c + 1; y <= row * c + c && y < d.Height(); ++y)
                for (int x = column * c; x < column * c + c; ++x)
                    d.SetPixel24(x, y, colour);
        }
}

void ShiftOddRows(YDIB& d, const YDIB& stitches) {
    const int c = YStitch::kCellPixels;
    for (int row = 1; row < stitches.Height(); row += 2)
        for (int column = 0; column < stitches.Width(); ++column) {
            const COLORREF colour = stitches.GetRGB24(column, row);
            // The same shift sideways: x = 0 keeps the block laid before, and the last column is
            // cut off at the right edge.
            for (int y = row * c; y < row * c + c; ++y)
                for (int x = column * c + 1; x <= column * c + c && x < d.Width(); ++x)
                    d.SetPixel24(x, y, colour);
        }
}

} // namespace

// A picture within the limit keeps its size, one stitch a pixel. Otherwise the longer side becomes
// the limit and the other shrinks in proportion: a picture twice the limit wide and just the limit
// high is proposed at the limit by half of it.
YSize YMyWin::ImportProposedSize(int width, int height) {
    const int longer = std::max(width, height);
    if (longer <= kMaxChartStitches) return {width, height};
    const auto scaled = [&](int side) {
        // Rounded down, so a very narrow picture could reach 0; the clamp keeps at least one
        // stitch.
        const int n = static_cast<int>(side * static_cast<double>(kMaxChartStitches) / longer);
        return std::clamp(n, 1, kMaxChartStitches);
    };
    return width >= height ? YSize{kMaxChartStitches, scaled(height)}
                           : YSize{scaled(width), kMaxChartStitches};
}

// The smallest level whose power of two covers the count, held to 1 to 7: 32 colours give 5, 33
// give 6, and anything above 64 gives 7.
int YMyWin::ImportReductionLevel(int colors) {
    int level = 1;
    while (level < 7 && colors > (1 << level))
        ++level;
    return level;
}

// One colour name a line, with blank lines and # lines skipped. Names the palette does not know
// are dropped silently, so true can come with an empty list; false means only that the file did
// not open.
bool YMyWin::ReadConversionColors(const YStr& file, YColTableList& colours) {
    YFile in;
    if (!in.OpenMode("r", file)) return false;
    YStr line;
    while (in.ReadLineDefault(line) >= 0) {
        if (line.Count() == 0 || line.CStr()[0] == '#') continue;
        COLORREF colour = 0;
        if (YPalWin_FindByName(&palette, line, &colour)) colours.AppendColour(colour);
    }
    return true;
}

void YMyWin::ShowImportProgress(int percent, const YStr& text) {
    StatusBar().SetProgress(percent, text);
    if (onImportProgress) onImportProgress(percent);
}

// Undoes the wait cursor ImportImage sets, on success as well as on cancel or failure.
void YMyWin::EndImport() {
    YCursor_SetArrow();
    StatusBar().Refresh();
}

bool YMyWin::LoadImportPicture(const YStr& path, YDIB& picture) {
    ShowImportProgress(0, Ansi("Loading..."));
    int status = 0;
    // A file that loads but has no pixels fails in ToTrueColour and gets the general message,
    // unless status reports the size limit.
    if (YImageFile_LoadUpright(&picture, path, &status) && ToTrueColour(picture)) return true;
    YMsgBox_Show(this, kMessageKind,
                 status == kImageFileTooLarge
                     ? TooLargeText()
                     : YLangText("I'm sorry I couldn't read the file.",
                                 u"指定された画像ファイルの読み込みが出来ませんでした。"),
                 YLangText("Import", u"画像ファイルからの変換"));
    StatusBar().Refresh();
    return false;
}

// The level only bounds the first pass by a power of two; the second pass then works on that list
// against the same pixels.
void YMyWin::ReduceImportColors(const YDIB& stitches, int colors, YColTableList& list) {
    ShowImportProgress(10, YLangText("Decreasing Colors ...", u"減色中 ..."));
    YImageFilter_DivC().Run(stitches, ImportReductionLevel(colors), &list);
    ShowImportProgress(20, YLangText("Decreasing Colors ...", u"減色中 ..."));
    YImageFilter_PickCol().Run(&list, stitches);
    ShowImportProgress(30, YLangText("Decreasing Colors ...", u"減色中 ..."));
}

// Replaces each reduced colour by its nearest thread colour. The reference is the list stored for
// the palette, such as CV_5_1 for palette code 5, or colorWork when that list is empty or could
// not be read. Two reduced colours may land on one thread, hence the duplicates are removed last.
void YMyWin::MapImportColors(YColTableList& list) {
    YWriteTest probe;
    YColTableList conversion;
    bool read = false;
    if (probe.Run()) {
        YStr entry;
        char name[32];
        std::snprintf(name, sizeof name, "CV_%d_1", stitch.chartInfo.cloth.paletteCode);
        entry.AssignText(name);
        int value = 0, code = 0;
        // A data file without the palette's list keeps the reduced colours.
        if (!YDocPack_Extract(dataFilePath, entry, probe.probeName, value, code, kYDataEntryLimit))
            return YColTable_RemoveDuplicates(list);
        read = ReadConversionColors(probe.probeName, conversion);
    } else {
        YMyWin_ShowTempFileError(probe.result, YStr(), this);
    }
    // An empty reference would turn every colour black.
    const YColTableList& reference = read && conversion.GetCount() > 0 ? conversion : colorWork;
    if (reference.GetCount() > 0) YColTable_MapToNearest(list, reference);
    YColTable_RemoveDuplicates(list);
}

// Only colours that stitch: a colour no pixel took, or the fabric's own (its
// pixels come in unstitched), gets no row.
void YMyWin::AddImportColors(const YColTableList& list, const YDIB& stitches) {
    // Taken from the recoloured pixels, so a list colour that no pixel was nearest to is missing
    // here.
    const std::vector<COLORREF> used = ColoursOf(stitches);
    const COLORREF fabric = FabricColor();
    for (int i = 0; i < list.GetCount(); ++i) {
        const COLORREF colour = list.ColourAt(i);
        if (colour == fabric || !std::binary_search(used.begin(), used.end(), colour)) continue;
        int row = 0, column = 0;
        YStr name;
        if (!YPalWin_FindColor(&row, &column, &palette, colour, name))
            name = Ansi("???");
        else if (name.Count() == 0)
            continue;
        AddColor(colour, name, nullptr, false, false);
    }
}

void YMyWin::PlaceImportPicture(const YDIB& stitches) {
    YADIB* planes = stitch.GetEditImage();
    YDIB* d = planes ? planes->D() : nullptr;
    if (!d || d->BitsPerPixel() != 24) return;
    int status = 0;
    // Each stitch pixel becomes a block of kCellPixels a side; the half-drop shifts below then
    // repaint only the odd columns or rows over it.
    YDIB_ZoomBlocks(&status, d, stitches, nullptr, WholeRect(stitches), {0, 0},
                    YStitch::kCellPixels);
    const int mode = stitch.chartInfo.cloth.halfDropMode;
    if (mode == 1) ShiftOddColumns(*d, stitches);
    if (mode == 2) ShiftOddRows(*d, stitches);
    stitch.MarkPlanesChanged();
    stitch.ClearEdgeLine();
}

void YMyWin::ImportImage(const YStr& path) {
    YDIB picture;
    if (!LoadImportPicture(path, picture)) return;
    YCursor_SetWait();
    const YSize proposed = ImportProposedSize(picture.Width(), picture.Height());
    int colors = kDefaultColors;
    if (NewChart(true, &colors, proposed.width, proposed.height) != YDlgBase::kIdOk)
        return EndImport();
    if (colors < 1) colors = kDefaultColors;
    colors = std::min(colors, kMaxImportColors);
    // The size the user settled on in NewChart, which may differ from the one proposed.
    const YSize size = {stitch.chartInfo.width, stitch.chartInfo.height};
    YDIB stitches;
    if (!stitches.Allocate(24, size.width, size.height) ||
        !YImageFilter_Resize().Run(&stitches, WholeRect(stitches), picture, WholeRect(picture)))
        return EndImport();
    picture.Release();
    // Off while the chart is filled and on again before the refresh; no return lies between, so it
    // cannot stay off.
    masterLogOn = false;
    nextColorNumber = 1;
    stitch.markTable.Clear();
    colorList.ClearWithUndo();
    stitch.GetShapeSet()->Clear();
    YColTableList list;
    ReduceImportColors(stitches, colors, list);
    MapImportColors(list);
    // Every colour keeps a mark of its own.
    if (list.GetCount() > kMaxImportColors) list.SetCount(kMaxImportColors);
    ShowImportProgress(40, YLangText("Decreasing Colors ...", u"減色中 ..."));
    YImageFilter_ReplaceC().Run(&stitches, stitches, list);
    ShowImportProgress(50, YLangText("Converting ...", u"変換中 ..."));
    AddImportColors(list, stitches);
    ShowImportProgress(70, YLangText("Converting ...", u"変換中 ..."));
    PlaceImportPicture(stitches);
    // Needs both the rows and the planes in place, so it follows the two steps above.
    SyncColorTable();
    masterLogOn = true;
    RefreshAfterLoad(false, true, false);
    ShowImportProgress(80, YLangText("Converting ...", u"変換中 ..."));
    RecountStitches();
    stitch.RefreshView(true);
    ShowImportProgress(100, YLangText("Converting ...", u"変換中 ..."));
    EndImport();
}
