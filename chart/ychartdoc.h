// The chart document: a pack holding the chart information, a thumbnail, the
// three stitch planes as PNG pictures, the colour table, the back stitches as
// a shape file and the comment as an editor text file. The record is what the
// main window fills in before a save and takes back after a read; neither the
// reader nor the writer knows a window.
#pragma once

#include "chart/ystitch_info.h"
#include "foundation/ycharset.h"
#include "foundation/ydatetime.h"
#include "foundation/ymem.h"
#include "foundation/ystr.h"
#include "imaging/yadib.h"
#include "imaging/yshape.h"
#include "window/ydib.h"

#include <cstdint>
#include <vector>

constexpr const char* kChartDocType = "VIRUV/YRT5004   /APP";
constexpr const char* kChartDocTypeOld = "VIRUV/YRT5004   /I  ";
constexpr const char* kChartDocExt = ".qxe";

// Format versions that change the layout.
constexpr std::uint32_t kChartDocLineValues = 0x10500; // CTBL line values, BACKQXE2
constexpr std::uint32_t kChartDocClothName = 0x10700;  // cloth name, float counts
constexpr std::uint32_t kChartDocStoredText = 0x10800; // comment and marks as stored

// The largest picture a document may hold, and the largest entry read.
constexpr int kChartDocMaxPictureSide = 4000;
constexpr std::int64_t kChartDocEntryLimit = std::int64_t{64} << 20;
constexpr int kChartDocThumbnailSide = 320;

// Results of the writer: 0, a code of the failure table, or the two stops
// before anything is written.
constexpr int kChartDocSaved = 0;
constexpr int kChartDocNoPicture = 1;  // nothing to save
constexpr int kChartDocNoTempFile = 2; // the temporary folder does not work
constexpr int kChartDocPackNotCreated = 1001;
constexpr int kChartDocInfFileFailed = 1002;
constexpr int kChartDocInfNotAppended = 1003;
constexpr int kChartDocThumbnailNotAppended = 1004;
constexpr int kChartDocThumbnailNotWritten = 1005;
constexpr int kChartDocAttrNotAppended = 1006;
constexpr int kChartDocAttrNotWritten = 1007;
constexpr int kChartDocImgNotAppended = 1008;
constexpr int kChartDocImgNotWritten = 1009;
constexpr int kChartDocAttr2NotAppended = 1010;
constexpr int kChartDocAttr2NotWritten = 1011;
constexpr int kChartDocCtblNotAppended = 1012;
constexpr int kChartDocCtblFileFailed = 1013;
constexpr int kChartDocBackNotWritten = 1015;
constexpr int kChartDocCommentNotAppended = 1016;
constexpr int kChartDocCommentNotWritten = 1017;
constexpr int kChartDocNotReplaced = 2001;
// The new pack is in place but its folder could not be flushed to the disk.
constexpr int kChartDocNotFlushed = 2002;
constexpr int kChartDocReadOnly = 3001;

// One row of the colour table as stored.
struct YChartDoc_ColorRow {
    std::uint32_t color = 0;
    YChar mark{0, kCharsetBasic};
    std::uint8_t spare = 0; // the byte after the charset
    YStr threadName;
    std::int32_t entry = 0; // mark-table entry; the reader numbers rows 1, 2, 3 ...
    std::int32_t lineKind = 0;
    std::int32_t lineValue1 = 0;
    std::int32_t lineValue2 = 0;
};

// Parts of a chart that opens without them: left out (the comment, the back
// stitches) or rebuilt (the colour indices from the colours, every stitch
// kind a full cross) when their entry is damaged or cut off. A damaged
// back-stitch entry keeps the whole records before the damage: some back
// stitches are lost when it held any, else all of them.
constexpr unsigned kChartDocLostComment = 1;
constexpr unsigned kChartDocLostBackStitches = 2;
constexpr unsigned kChartDocLostIndices = 4;
constexpr unsigned kChartDocLostKinds = 8;
constexpr unsigned kChartDocLostSomeBackStitches = 16;

struct YChartDocData {
    YChartDocData() = default;
    YChartDocData(const YChartDocData&) = delete;
    YChartDocData& operator=(const YChartDocData&) = delete;

    // Everything back to an empty chart (the fabric record at its defaults).
    void Reset();
    // The same but for the planes, which stay with their pixels.
    void ResetAllButPlanes();

    // The versions read stay in the information until a save raises them.
    YStitch_ChartInfo info;
    std::vector<YChartDoc_ColorRow> colors;
    YADIB planes; // D 24 bits, A and B 8 bits; 2 x 2 pixels a stitch
    YShapeSet backStitches;
    YMem comment; // the editor text file's bytes
    bool hasComment = false;
    // How an unsigned comment file is read (YSEdit::LoadText): code page 932
    // for older charts, else the keyboard's charset, taken without conversion.
    int commentKind = kCharsetBasic;
    bool infRead = false;   // the chart information was read
    bool clothRead = false; // false: the fabric record has its defaults
    unsigned lost = 0;      // kChartDocLost* of a chart read
    // The writer leaves the target's ".bak" as it is when there is one.
    bool keepBackup = false;
};

// The path with its extension replaced by ".qxe".
void YChartDoc_TargetPath(const YStr& path, YStr& target);
// A chart with a password is locked for everyone but its last saver: the ids
// must be equal, so a chart saved without an id opens only for a user without
// one, and a user without an id opens only such a chart.
bool YChartDoc_IsLocked(const YStitch_ChartInfo& info, std::int32_t userId);

// Writes the record to the target path of the path. Any failure leaves the
// target as it was, removes the new pack and leaves the record unchanged
// (but 2002: the new pack is in place, its folder not flushed); success raises
// the versions and sets the dates, counts and owner ids in the record.
// A chart read from an older format keeps the old file as ".bak_<version>",
// every chart as ".bak" (unless keepBackup finds one there). osError is the
// system's code of a failed 2001; cause, when given, the system's code of
// whichever step failed.
bool YChartDoc_Write(const YStr& path, YChartDocData& data, int& code, std::uint32_t& osError,
                     std::uint32_t* cause = nullptr);
// The thumbnail: plane D resized to the size of the chart at zoom 2 with its
// larger side at most 320, and the back stitches drawn at that scale.
bool YChartDoc_MakeThumbnail(const YADIB& planes, const YShapeSet& shapes, YDIB& thumbnail);

enum class YChartDocRead {
    kRead,
    kMissing,    // no such file
    kTooLong,    // a name longer than the system takes
    kFolder,     // the name is a folder's
    kUnreadable, // the system refuses to open the file for reading
    kNotChart,   // neither type id; code is the pack's check result
    kNoTempFile, // the temporary folder does not work
    kBroken,     // the error list tells what
    kNewer,      // a format above the current one; the list holds the refusal
};

// An older chart's colour as the current palette has it; false keeps the colour.
using YChartDoc_ColorMap = bool (*)(std::uint32_t color, std::uint32_t& mapped, void* context);

// Reads a document into the record; problems go to the error list, one line
// each with LF. A chart reads when its information, colour table and colour
// plane (any PNG the picture reader decodes, taken at 24 bits, sides of at
// most 4000 pixels) can be read; the parts whose entries cannot are in
// lost. Rows of charts below 0x10700 go through the map when given.
// Planes the record holds stay until the planes are read: one of the size and
// depth read is written over in place (no new memory), any other is replaced,
// and all are freed when the planes cannot be read.
YChartDocRead YChartDoc_Read(const YStr& path, YChartDocData& data, YStr& errors, int& code,
                             YChartDoc_ColorMap map = nullptr, void* mapContext = nullptr);

// The message box of a failed read (text and header) in the interface language.
void YChartDoc_ReadMessage(YChartDocRead result, const YStr& path, const YStr& errors, int code,
                           YStr& text, YStr& header);
// Shown after a chart opened without the parts in lost: one line each.
void YChartDoc_LostMessage(unsigned lost, YStr& text, YStr& header);
// Shown at once when a document's information has no fabric record
// (infRead and not clothRead after the read).
void YChartDoc_NoFabricMessage(YStr& text);
// The message of a failed save: its text, the cause in words when the
// system's code of the failure has them, " RC=" and " LE=".
void YChartDoc_SaveMessage(int code, std::uint32_t osError, YStr& text, YStr& header,
                           std::uint32_t cause = 0);
// The status text of a finished save.
void YChartDoc_SavedText(YStr& text);

// Test seam: the clock of the writer (null restores the system's).
using YChartDoc_Clock = void (*)(YDateTime& now, int& bias);
void YChartDoc_SetClock(YChartDoc_Clock clock);
