/*
 * Builds the texts shown after a chart is read or saved, in English or Japanese, and holds the
 * small operations on the chart record that need no file access. The message functions write into
 * strings the caller owns: they first replace or clear the old content and then append piece by
 * piece, so the order of the calls is the order of the words. Resetting the record, deriving the
 * save path and testing the password lock work only on their arguments. The clock is the one piece
 * of shared state, a function pointer that stays in force until it is set again.
 */
#include "chart/ychartdoc.h"
#include "chart/ychartdoc_internal.h"
#include "foundation/ylangtext.h"
#include "foundation/ypath.h"
#include "foundation/yservices.h"
#include "platform/winerror.h"

#include <cstdio>

namespace {

void SystemClock(YDateTime& now, int& bias) {
    now.Now();
    bias = YGetTimeZoneBias();
}

// Never null: it starts as the system clock, and YChartDoc_SetClock puts that back when given
// null.
YChartDoc_Clock gClock = SystemClock;

void AppendLang(YStr& text, const char* english, const char16_t* japanese) {
    text.AppendStr(YLangText(english, japanese));
}

// Replaces the string's content where AppendLang adds to it, so a message has to begin with this
// or with Clear.
void SetLang(YStr& text, const char* english, const char16_t* japanese) {
    text = YLangText(english, japanese);
}

// The format must take exactly one unsigned long. The longest use, " RC=" with a 64-bit value,
// needs 4 + 20 characters and the terminator, 25 of the 32 bytes; anything longer would be cut,
// not overrun.
void AppendNumber(YStr& text, const char* format, unsigned long value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, format, value);
    text.SetText(digits, true);
}

void AppendBracketed(YStr& text, const YStr& path) {
    text.SetText("[", true);
    text.AppendStr(path);
    text.SetText("]", true);
}

} // namespace

// The planes are freed only here, which lets a caller of ResetAllButPlanes keep their memory for
// the next picture.
void YChartDocData::Reset() {
    ResetAllButPlanes();
    planes.Free();
}

void YChartDocData::ResetAllButPlanes() {
    info.Init();
    colors.clear();
    backStitches.Clear();
    comment.Free();
    hasComment = false;
    commentKind = kCharsetBasic;
    infRead = false;
    clothRead = false;
    lost = 0;
    // This setting is cleared along with the chart's content, so a caller who wants the backup
    // kept must set it after the reset.
    keepBackup = false;
}

// The target is cleared before the path is taken apart, so the two must be different strings. A
// path ending in "rose.bmp" gives one ending in "rose.qxe" in the same folder.
void YChartDoc_TargetPath(const YStr& path, YStr& target) {
    target.Clear();
    YPath_Parts(target, path, kPathDrive | kPathFolder | kPathTitle);
    target.SetText(kChartDocExt, true);
}

// An empty password settles the answer at once; the saver's id counts only when there is one.
bool YChartDoc_IsLocked(const YStitch_ChartInfo& info, std::int32_t userId) {
    return info.password.Length() > 0 && !info.cloth.IsSavedBy(userId);
}

// The header is set for every result, but errors is used only for kBroken and kNewer, and code
// only for kNotChart.
void YChartDoc_ReadMessage(YChartDocRead result, const YStr& path, const YStr& errors, int code,
                           YStr& text, YStr& header) {
    SetLang(header, "Open File", u"ファイルを開く");
    text.Clear();
    switch (result) {
    case YChartDocRead::kMissing:
        AppendLang(
            text, "The file doesn't exist.\nPlease check the file name.\nFile name:",
            u"指定されたファイルが見つかりません。\nファイル名を確認してください。\nファイル名:");
        AppendBracketed(text, path);
        break;
    case YChartDocRead::kTooLong:
        // The reason comes from the shared wording for this system error; only the label and the
        // name are added here.
        YFileErrorText(ERROR_FILENAME_EXCED_RANGE, text);
        AppendLang(text, "\nFile name:", u"\nファイル名:");
        AppendBracketed(text, path);
        break;
    case YChartDocRead::kFolder:
        AppendLang(
            text, "The name is a folder, not a file.\nPlease choose a file of Tandrel.\nFile name:",
            u"指定された名前はフォルダーで、ファイルではありません。\nTandrelのファイルを選"
            u"択してください。\nファイル名:");
        AppendBracketed(text, path);
        break;
    case YChartDocRead::kUnreadable:
        AppendLang(text,
                   "The file couldn't be opened because you don't have permission to read "
                   "it.\nPlease check the file's permissions.\nFile name:",
                   u"このファイルを読み込む権限がないため、開けませんでした。\nファイルのアクセス権"
                   u"を確認してください。\nファイル名:");
        AppendBracketed(text, path);
        break;
    case YChartDocRead::kNotChart:
        AppendLang(text, "The file isn't a file of Tandrel.(",
                   u"このファイルはTandrelのファイルではないので、読み込めません。(");
        // The number lands between the brackets of the two pieces around it, so a code of 3 reads
        // "(3)" in both languages.
        AppendNumber(text, "%lu", static_cast<unsigned long>(code));
        AppendLang(text,
                   ")\n Only a file with a extention .qxe can be loaded.\n Files with extention "
                   ".bmp/.png/.jpg can be imported by [File]-[Import].",
                   u")\n拡張子が.qxe のファイルのみ読み込めます。\n拡張子が bmp/png/jpg "
                   u"のファイルは、[ファイル]-[画像ファイルからの変換]をご利用ください。");
        break;
    case YChartDocRead::kBroken:
        AppendLang(text, "The file seems to be broken.\n",
                   u"このファイルは壊れているため読み込めませんでした。\n");
        text.AppendStr(errors);
        break;
    case YChartDocRead::kNewer:
        // The list already holds the whole refusal, so no sentence is put before it as there is
        // for a broken file.
        text.AppendStr(errors);
        break;
    // These two leave the text empty, so a caller can't count on having something to show.
    case YChartDocRead::kRead:
    case YChartDocRead::kNoTempFile:
        break;
    }
}

// Each bit is tested on its own, so several lines can appear: lost = 5 (1 + 4) gives the comment
// line and the colour number line. With lost = 0 the opening and closing sentences would still be
// written, so call it only when something was lost.
void YChartDoc_LostMessage(unsigned lost, YStr& text, YStr& header) {
    SetLang(header, "Open File", u"ファイルを開く");
    SetLang(text, "Parts of the file are damaged. The chart was opened without them:\n",
            u"ファイルの一部が壊れているため、その部分を除いて開きました。\n");
    if (lost & kChartDocLostComment)
        AppendLang(text, "The comment could not be read and was left out.\n",
                   u"コメントを読み込めなかったため、除きました。\n");
    if (lost & kChartDocLostBackStitches)
        AppendLang(text,
                   "The back stitches could not be read and were left out (with the French "
                   "knots and specialty stitches).\n",
                   u"バックステッチ（フレンチノット、特殊ステッチを含む）を読み込めなかったため、"
                   u"除きました。\n");
    if (lost & kChartDocLostSomeBackStitches)
        AppendLang(text, "Some back stitches could not be read and were left out.\n",
                   u"一部のバックステッチを読み込めなかったため、除きました。\n");
    if (lost & kChartDocLostIndices)
        AppendLang(text,
                   "The colour numbers of the stitches could not be read and were made again "
                   "from their colours.\n",
                   u"ステッチの色番号を読み込めなかったため、色から作り直しました。\n");
    if (lost & kChartDocLostKinds)
        AppendLang(text,
                   "The stitch kinds could not be read: every stitch is now a full cross "
                   "stitch.\n",
                   u"ステッチの種類を読み込めなかったため、すべてフルクロスステッチにしました。\n");
    AppendLang(text, "Please check the chart before you save it.",
               u"保存する前にチャートを確認してください。");
}

void YChartDoc_NoFabricMessage(YStr& text) {
    SetLang(text, "The FB2 block doesn't exist.", u"FB2がありません。");
}

// Only 2001 and 3001 have wording of their own; the other codes share the last branch and are told
// apart by the RC number.
void YChartDoc_SaveMessage(int code, std::uint32_t osError, YStr& text, YStr& header,
                           std::uint32_t cause) {
    SetLang(header, "File Save", u"ファイルの保存");
    text.Clear();
    if (code == kChartDocNotReplaced) {
        AppendLang(text,
                   "The target file name exists and it couldn't be overwritten. Please try to use "
                   "different name or folder.",
                   u"保存しようとしているファイル名のファイルが存在し、上書きできませんでした。"
                   u"ファイル名や保存先等を変更して試してみてください。");
        text.SetText("\n", true);
        AppendLang(text, "The previous file is unchanged.", u"元のファイルは変更されていません。");
    } else if (code == kChartDocReadOnly) {
        AppendLang(text,
                   "The target file name exists and it's read-only file. Please try to use "
                   "different name or folder.",
                   u"保存しようとしているファイル名のファイルが存在し、読み込み専用です。"
                   u"ファイル名や保存先等を変更して試してみてください。");
    } else {
        AppendLang(text,
                   "I'm sorry I couldn't save the file. Please try to use different name or "
                   "folder.",
                   u"ファイルの保存が出来ませんでした。ファイル名や保存先等を変更して試してみてく"
                   u"ださい。");
    }
    YFileErrorAppend(cause, text);
    AppendNumber(text, " RC=%lu", static_cast<unsigned long>(code));
    // LE is hexadecimal while RC is decimal: code 2001 with osError 32 ends in " RC=2001 LE=20".
    AppendNumber(text, " LE=%lx", static_cast<unsigned long>(osError));
}

void YChartDoc_SavedText(YStr& text) {
    SetLang(text, "Saved", u"保存しました。");
}

void YChartDoc_SetClock(YChartDoc_Clock clock) {
    gClock = clock ? clock : SystemClock;
}

// Time and bias come from a single call, so a replaced clock supplies both and they always belong
// together.
void YChartDoc_Now(YDateTime& now, int& bias) {
    gClock(now, bias);
}
