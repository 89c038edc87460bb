/*
 * Finds, loads and reports on palettes kept as entries of the data file. A load goes from the
 * entry name through a temporary file into the palette window, and then optionally into a colour
 * list. Each failing step sets its own code, which YPalette_FailureText turns into a message.
 */
#include "chart/ypalette.h"

#include "chart/ydatafile.h"
#include "chart/ylangtext.h"
#include "frames/ymsgbox.h"
#include "imaging/ycoltable.h"
#include "imaging/ypalwin.h"

#include "foundation/ydocpack.h"

#include <map>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kMessageKind = 1024; // OK

} // namespace

YStr YPalette_EntryName(int paletteCode) {
    YStr name;
    name.AssignText(("PALDEF_" + std::to_string(paletteCode)).c_str());
    return name;
}

bool YPalette_InDataFile(const YStr& dataPath, int paletteCode) {
    // Kept until the program ends, and a negative answer is kept as well, so an entry added to the
    // file later is not noticed.
    static std::map<std::pair<std::string, int>, bool> known;
    // A null path becomes an empty key, as std::string cannot be built from a null pointer.
    const auto key =
        std::make_pair(std::string(dataPath.CStr() ? dataPath.CStr() : ""), paletteCode);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    int code = 0;
    const bool present = YDocPack_HasEntry(dataPath, YPalette_EntryName(paletteCode), code);
    known.emplace(key, present);
    return present;
}

bool YPalette_LoadFromData(int& code, const YStr& dataPath, int paletteCode, YPalWin* palette,
                           YColTableList* colours) {
    code = kYPaletteLoaded;
    const YADIB* planes = palette->GetBaseImage();
    // Returns with code still kYPaletteLoaded, which has no message, so YPalette_Load fails here
    // without showing a box.
    if (!planes || !planes->D()) return false;
    YDataEntryFile entry;
    const int extracted = entry.Extract(dataPath, YPalette_EntryName(paletteCode));
    if (extracted != kYDataExtracted) {
        code = extracted == kYDataNoTempFile ? kYPaletteNoTempFile : kYPaletteNotExtracted;
        return false;
    }
    if (!YPalWin::LoadTextFile(palette, entry.Path())) {
        code = kYPaletteNotRead;
        return false;
    }
    palette->ApplyCellSize();
    if (colours) {
        // The image is asked for again instead of using planes, because loading may have put
        // another one in its place.
        const YADIB* loaded = palette->GetBaseImage();
        YColTable_CollectFromImage(*colours, *loaded->D(), loaded->A());
    }
    return true;
}

bool YPalette_FailureText(int code, YStr& text, YStr& header) {
    switch (code) {
    case kYPaletteNoTempFile:
        text = YLangText("Failed to create temporary file.",
                         u"一時ファイルの作成ができませんでした。");
        break;
    case kYPaletteNotExtracted:
        text = YLangText("Failed to extract data file.",
                         u"データファイルの取り出しができませんでした。");
        break;
    case kYPaletteNotRead:
        text = YLangText("Failed to read the palette data.",
                         u"パレットデータの読み込みができませんでした。");
        break;
    default:
        return false;
    }
    header = YLangText("Loading Palette", u"パレットの読込");
    return true;
}

bool YPalette_Load(YPalWin* palette, YWin0* owner, const YStr& dataPath, int paletteCode,
                   YColTableList* colours) {
    int code = kYPaletteLoaded;
    if (YPalette_LoadFromData(code, dataPath, paletteCode, palette, colours)) return true;
    YStr text, header;
    // The box is shown only for a code that has a text; the caller gets false either way.
    if (YPalette_FailureText(code, text, header)) YMsgBox_Show(owner, kMessageKind, text, header);
    return false;
}
