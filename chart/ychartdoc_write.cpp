// The chart document writer: the entries go one by one through temporary
// files into a new pack beside the target, which replaces the target only
// when it is complete and on the disk.
#include "chart/ychartdoc.h"
#include "chart/ychartdoc_internal.h"
#include "chart/ystitch_user.h"

#include "foundation/ydocpack.h"
#include "foundation/yfile.h"
#include "foundation/yfileinfo.h"
#include "foundation/yleftover.h"
#include "foundation/yosfile.h"
#include "foundation/ypath.h"
#include "foundation/yscramble.h"
#include "foundation/ytempfile.h"
#include "imaging/yimagefile.h"
#include "imaging/yimagefile_io.h"
#include "imaging/yshape_tempstream.h"
#include "platform/winerror.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using chartdoc::ByteWriter;

constexpr int kCopyChunk = 1 << 20;

YStr Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// A float count as the whole number beside it, truncated toward zero.
template <class T> T WholeCount(float value) {
    // NaN has no whole number, and casting it to an integer is undefined, so it counts as 0.
    if (std::isnan(value)) return 0;
    const double low = std::numeric_limits<T>::min();
    const double high = std::numeric_limits<T>::max();
    // The clamp comes before the cast, because casting a value outside T's range is undefined too.
    // For int16_t, 12.9 gives 12, -3.7 gives -3 and 40000 gives 32767.
    return static_cast<T>(std::trunc(std::fmax(low, std::fmin(high, static_cast<double>(value)))));
}

// What the writer sets in the information before it is stored.
void Stamp(YStitch_ChartInfo& info) {
    info.cloth.marker = YStitch_ClothInfo::kMarker;
    info.formatVersion = YStitch_ChartInfo::kFormatVersion;
    info.writerVersion = YStitch_ChartInfo::kWriterVersion;
    int bias = 0;
    YChartDoc_Now(info.modified, bias);
    info.cloth.savedBias = static_cast<std::int16_t>(bias);
    info.countX = WholeCount<std::int16_t>(info.cloth.countX);
    info.cloth.countYWhole = WholeCount<std::int32_t>(info.cloth.countY);
    const std::int32_t user = YStitch_CurrentUserId();
    // Without a user id both ids stay as they were. With one, the creator is filled in only while
    // it is 0, so the first known user keeps that place, while the last saver changes with each
    // save.
    if (user != 0) {
        if (info.cloth.creatorId == 0) info.cloth.creatorId = user;
        info.cloth.lastSaverId = user;
    }
}

void PutDate(ByteWriter& w, const YDateTime& t) {
    w.Put(t.year);
    w.Put(t.month);
    w.Put(t.day);
    w.Put(t.hour);
    w.Put(t.minute);
    w.Put(t.second);
    w.Put(t.milliseconds);
}

// Writes the length as 32 bits and then the bytes, adding no terminator; an empty field is a count
// of 0 alone.
void PutCounted(ByteWriter& w, const YMem& bytes) {
    w.Put(static_cast<std::int32_t>(bytes.Length()));
    w.PutBytes(bytes.Data(), bytes.Length());
}

// Lays out the INF entry. The fields carry no names or offsets, so their order and widths are the
// format: adding, dropping or retyping one shifts all that follows. Stamp must have run on info
// before, as versions and dates are written as they stand.
void InfBytes(const YStitch_ChartInfo& info, ByteWriter& w) {
    w.Put(info.formatVersion);
    w.Put(info.writerVersion);
    PutDate(w, info.created);
    PutDate(w, info.modified);
    w.Put(info.pixelsPerStitch);
    w.Put(info.width);
    w.Put(info.height);
    w.Put(info.countUnit);
    w.Put(std::uint32_t{0});
    w.Put(std::uint32_t{0});
    w.Put(info.countX);
    w.Put(info.threadsPerStitch);
    PutCounted(w, info.author);
    PutCounted(w, info.title);
    PutCounted(w, info.comment);
    YMem scrambled;
    YScramble_Bytes(scrambled, info.password); // an empty password stays empty
    PutCounted(w, scrambled);
    PutCounted(w, info.clothName);
    std::uint8_t cloth[YStitch_ClothInfo::kSize];
    info.cloth.Write(cloth);
    w.PutBytes(cloth, sizeof cloth);
    w.Put(std::uint32_t{0xFFFFFFFF});
}

// Writes the rows whose mark code is not 0, behind their number. The count comes first in the
// entry, so the rows are walked twice, and both loops must skip by the same test: of five rows
// with two codes of 0, the count is 3 and three rows follow.
void CtblBytes(const std::vector<YChartDoc_ColorRow>& rows, ByteWriter& w) {
    std::uint32_t count = 0;
    for (const YChartDoc_ColorRow& row : rows)
        if (row.mark.code != 0) ++count;
    w.Put(count);
    for (const YChartDoc_ColorRow& row : rows) {
        if (row.mark.code == 0) continue;
        w.Put(row.color);
        w.Put(row.mark.code);
        w.Put(row.mark.charset);
        w.Put(row.spare);
        w.Put(static_cast<std::uint32_t>(row.threadName.Length()));
        w.PutBytes(row.threadName.Data(), row.threadName.Length());
        w.Put(row.entry);
        w.Put(row.lineKind);
        w.Put(row.lineValue1);
        w.Put(row.lineValue2);
    }
}

// An 8-bit value plane saved with the grey ramp as its table, so that the
// file's samples are the values; the plane's own table comes back after.
bool SaveValuePlane(YDIB* plane, const YStr& path) {
    // The rest relies on exactly 256 table entries: the copy below takes that many, and each 8-bit
    // sample needs its own grey.
    if (!plane || plane->BitsPerPixel() != 8 || !plane->ColorTable() || plane->ColorCount() != 256)
        return false;
    RGBQUAD* table = plane->ColorTable();
    RGBQUAD kept[256];
    std::memcpy(kept, table, sizeof kept);
    const bool grey = (plane->DIBFlags() & YDIB::kFlagGrey) != 0;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<BYTE>(i);
        table[i] = RGBQUAD{v, v, v, 0};
    }
    plane->SetGrey(true);
    int status = 0;
    const bool saved = YImageFile_SavePngFlat(plane, path, &status);
    // The table and the flag go back before the result is returned, so a failed save leaves the
    // plane as it was too.
    std::memcpy(table, kept, sizeof kept);
    plane->SetGrey(grey);
    return saved;
}

// The two files of the temporary folder that carry entries into the pack.
class EntryFiles {
public:
    // picture is set only when Reserve succeeds, so an object that reserved nothing deletes
    // nothing. data is a copy of probeName, so deleting that name removes the data file.
    ~EntryFiles() {
        if (!picture.Length()) return;
        YFile_Delete(picture);
        YFile_Delete(probe_.probeName);
    }
    // The probe's file name serves twice: as it is for data, and with .png added for picture. A
    // probe named qxe1 would give qxe1 and qxe1.png.
    bool Reserve() {
        YStr prefix = Text("qxe");
        prefix.CopyTo(probe_.prefix);
        if (!probe_.Run()) return false;
        probe_.probeName.CopyTo(data);
        probe_.probeName.CopyTo(picture);
        picture.SetText(".png", true);
        return true;
    }

    YStr data;
    YStr picture;

private:
    YWriteTest probe_;
};

// Fills one new pack from the chart. It keeps references to the pack path and the files, so both
// must outlive it. Entries share the two files, so each must be appended before the next is saved
// over it.
class PackWriter {
public:
    PackWriter(const YStr& pack, const EntryFiles& files) : pack_(pack), files_(files) {}

    // The code of the first failing step, 0 when the pack is complete.
    int Build(const YStitch_ChartInfo& info, YChartDocData& data) {
        int code = 0;
        if (!YDocPack_Create(pack_, Text(kChartDocType), code)) return kChartDocPackNotCreated;
        ByteWriter inf;
        InfBytes(info, inf);
        if (int failed = AppendBytes("INF", inf, kChartDocInfFileFailed, kChartDocInfNotAppended))
            return failed;
        YDIB thumbnail(true);
        if (!YChartDoc_MakeThumbnail(data.planes, data.backStitches, thumbnail))
            return kChartDocThumbnailNotWritten;
        int status = 0;
        if (!YImageFile_SaveDIB(kImageTypePng, &thumbnail, files_.picture, &status))
            return kChartDocThumbnailNotWritten;
        thumbnail.Release();
        if (!Append("THUMBNAIL", files_.picture, 0, 0)) return kChartDocThumbnailNotAppended;
        // Planes A and B are optional, and their entries are left out without them. D is used
        // without a check, because YChartDoc_Write has already refused a chart that lacks it.
        if (data.planes.A()) {
            if (!SaveValuePlane(data.planes.A(), files_.picture)) return kChartDocAttrNotWritten;
            if (!Append("ATTR", files_.picture, 0, 0)) return kChartDocAttrNotAppended;
        }
        if (!YImageFile_SavePngFlat(data.planes.D(), files_.picture, &status))
            return kChartDocImgNotWritten;
        if (!Append("IMG", files_.picture, 0, 0)) return kChartDocImgNotAppended;
        if (data.planes.B()) {
            if (!SaveValuePlane(data.planes.B(), files_.picture)) return kChartDocAttr2NotWritten;
            if (!Append("ATTR2", files_.picture, 0, 0)) return kChartDocAttr2NotAppended;
        }
        ByteWriter ctbl;
        CtblBytes(data.colors, ctbl);
        if (int failed =
                AppendBytes("CTBL", ctbl, kChartDocCtblFileFailed, kChartDocCtblNotAppended))
            return failed;
        if (YShapeSet_SaveFile(files_.data, data.backStitches) <= 0 ||
            !Append("BACKQXE2", files_.data, kYDocPackGzip, 0))
            return kChartDocBackNotWritten;
        if (!YImageFile_WriteAll(files_.data, data.comment.Data(),
                                 static_cast<std::size_t>(data.comment.Length())))
            return kChartDocCommentNotWritten;
        if (!Append("COMMENT", files_.data, kYDocPackGzip, 1)) return kChartDocCommentNotAppended;
        return 0;
    }

private:
    bool Append(const char* name, const YStr& file, int flags, int value) {
        int code = 0;
        return YDocPack_Append(pack_, Text(name), file, flags, value, code);
    }
    // Writes the bytes to the data file and appends it without flags. The caller gives a code for
    // each of the two steps; 0 means both worked.
    int AppendBytes(const char* name, const ByteWriter& bytes, int fileFailed, int notAppended) {
        if (!YImageFile_WriteAll(files_.data, bytes.Data(), bytes.Size())) return fileFailed;
        return Append(name, files_.data, 0, 0) ? 0 : notAppended;
    }

    const YStr& pack_;
    const EntryFiles& files_;
};

// Copies the file to the destination through a new version beside it, so a
// failed copy leaves an earlier destination as it was.
bool CopyFileSafely(const YStr& source, const YStr& destination, std::uint32_t& error) {
    YFileClass in;
    if (!in.OpenMode("r", source)) {
        error = in.LastError();
        return false;
    }
    YReplaceFile out;
    if (!out.Begin(YOsPath_FromStr(destination))) {
        error = out.Error();
        return false;
    }
    std::vector<std::uint8_t> chunk(kCopyChunk);
    for (;;) {
        const int n = in.Read(chunk.data(), kCopyChunk);
        // Read gives 0 or less both at the end and on an error, so HasError decides. An error
        // returns without Commit, which keeps a half-read copy from taking the destination's
        // place.
        if (n <= 0) {
            if (!in.HasError()) break;
            error = in.LastError();
            return false;
        }
        if (!out.Write(chunk.data(), n)) {
            error = out.Error();
            return false;
        }
    }
    if (out.Commit()) return true;
    error = out.Error();
    return false;
}

// The backup of the target with the ending, its name cut short where it would
// be too long; false where it has no room.
bool BackupOf(const YStr& target, std::u16string_view ending, YStr& backup) {
    const std::u16string path = YFile_NameBeside(YOsPath_FromStr(target), ending);
    if (path.empty()) return false;
    YOsPath_ToStr(path, backup);
    return true;
}

// Copies the still untouched target aside before Install replaces it. A chart of another format
// version gets an extra backup named after it: version 0x10600 gives the ending .bak_10600. The
// plain .bak is refreshed unless keepBackup is set and one exists. A backup whose name has no room
// is skipped and is no failure, while a failed copy stops the save.
bool MakeBackups(const YStr& target, std::uint32_t formatVersion, bool keepBackup,
                 std::uint32_t& error) {
    YStr backup;
    if (formatVersion != YStitch_ChartInfo::kFormatVersion) {
        char suffix[24];
        const int n =
            std::snprintf(suffix, sizeof suffix, ".bak_%x", static_cast<unsigned>(formatVersion));
        if (BackupOf(target, std::u16string(suffix, suffix + n), backup) &&
            !CopyFileSafely(target, backup, error))
            return false;
    }
    if (!BackupOf(target, u".bak", backup) || (keepBackup && YFile_Exists(backup))) return true;
    return CopyFileSafely(target, backup, error);
}

constexpr char16_t kPackEnding[] = u".new";

// "<target>.~<process tag>.new", the name cut short where it would be too
// long: a save cut short leaves a name that a later save of the same chart
// knows for a leftover.
YStr PackBeside(const YStr& target) {
    YStr pack;
    YOsPath_ToStr(YFile_NewBeside(YOsPath_FromStr(target), kPackEnding), pack);
    return pack;
}

// Puts the finished pack in place; the code of the failure, 0 on success.
int Install(const YStr& pack, const YStr& target, std::uint32_t& error) {
    YReplaceFile replace;
    // Replaced tells the failures apart: after kChartDocNotFlushed the new pack already stands at
    // the target, after kChartDocNotReplaced it does not.
    if (!replace.Adopt(YOsPath_FromStr(pack), YOsPath_FromStr(target)) || !replace.Commit()) {
        error = replace.Error();
        return replace.Replaced() ? kChartDocNotFlushed : kChartDocNotReplaced;
    }
    return 0;
}

} // namespace

bool YChartDoc_Write(const YStr& path, YChartDocData& data, int& code, std::uint32_t& osError,
                     std::uint32_t* cause) {
    code = kChartDocSaved;
    osError = 0;
    std::uint32_t failure = 0;
    const YDIB* d = data.planes.D();
    if (!d || !d->Bits() || d->Width() <= 0 || d->Height() <= 0) {
        code = kChartDocNoPicture;
        return false;
    }
    YStr named, target;
    YChartDoc_TargetPath(path, named);
    YFile_FinalPath(named, target);
    EntryFiles files;
    if (!files.Reserve()) {
        code = kChartDocNoTempFile;
        return false;
    }
    const bool exists = YFile_Exists(target);
    if (exists && YFile_IsReadOnly(target)) {
        code = kChartDocReadOnly;
        return false;
    }
    // The stamps go into a copy, so that a failed save leaves data.info with its old dates,
    // version and users.
    YStitch_ChartInfo info = data.info;
    Stamp(info);
    YFile_RemoveEndedBeside(target, kPackEnding);
    const YStr pack = PackBeside(target);
    // Cleared so that GetLastError after a failed build cannot report an error from before it.
    SetLastError(ERROR_SUCCESS);
    code = PackWriter(pack, files).Build(info, data);
    if (code != 0) failure = GetLastError();
    // The version is read from data.info, since info already carries the current one and would
    // never ask for the extra backup. Backups come after the build, so a chart that cannot be
    // packed leaves the old ones alone.
    if (code == 0 && exists &&
        !MakeBackups(target, data.info.formatVersion, data.keepBackup, osError))
        code = kChartDocNotReplaced;
    if (code == 0) code = Install(pack, target, osError);
    // An error reported by the backup or the install goes before the thread's last error. cause is
    // set only from here on; the earlier returns leave it untouched.
    if (osError != 0) failure = osError;
    if (cause) *cause = failure;
    // A pack that was not flushed has already replaced the target, so nothing is deleted and
    // data.info takes the stamps, yet the result is still false.
    if (code != 0 && code != kChartDocNotFlushed) {
        YFile_Delete(pack);
        return false;
    }
    data.info = info;
    return code == 0;
}
