// The chart document reader: every entry is extracted (within a size limit)
// and read from memory by a reader that never passes its end; a breach is
// reported under the entry's line of the error list.
#include "chart/ychartdoc.h"
#include "chart/ychartdoc_internal.h"
#include "chart/ylangtext.h"
#include "chart/ystitch_marks.h"

#include "foundation/ydocpack.h"
#include "foundation/yfile.h"
#include "foundation/yfileinfo.h"
#include "foundation/ypath.h"
#include "foundation/yscramble.h"
#include "foundation/ytempfile.h"
#include "imaging/yimagefile.h"
#include "imaging/yimagefile_io.h"
#include "imaging/yshape_tempstream.h"

#include "platform/winerror.h"

#include <cstring>

namespace {

using chartdoc::ByteReader;
using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kStringsEnd = -1;
constexpr std::size_t kInfBlock = 44; // after the version words
constexpr std::uint8_t kOldSymbolCharset = '#';
constexpr std::uint32_t kVectorMarkBase = 0x2000;

YStr Text(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

void AddLine(YStr& errors, const char* line) {
    errors.SetText(line, true);
    errors.SetText("\n", true);
}

bool GetDate(ByteReader& r, YDateTime& t) {
    return r.Get(t.year) && r.Get(t.month) && r.Get(t.day) && r.Get(t.hour) && r.Get(t.minute) &&
           r.Get(t.second) && r.Get(t.milliseconds);
}

// The fields after the version words; the count and thread fixes applied.
void ReadInfBlock(ByteReader& r, YStitch_ChartInfo& info) {
    GetDate(r, info.created);
    GetDate(r, info.modified);
    r.Get(info.pixelsPerStitch);
    r.Get(info.width);
    r.Get(info.height);
    r.Get(info.countUnit);
    r.Get(info.reservedWords[0]);
    r.Get(info.reservedWords[1]);
    r.Get(info.countX);
    r.Get(info.threadsPerStitch);
    if (info.countX == 0) {
        info.countX = 28;
        info.countUnit = YStitch_ChartInfo::kPerInch;
    }
    if (info.threadsPerStitch <= 0) info.threadsPerStitch = 2;
}

enum class Counted { kRead, kEnd, kBreach };

// A counted string's bytes as they are; kEnd for the count -1 or no count.
Counted ReadCounted(ByteReader& r, YStr& raw) {
    raw.Clear();
    std::int32_t n = 0;
    if (!r.Get(n) || n == kStringsEnd) return Counted::kEnd;
    if (n <= 0) return Counted::kRead;
    const std::uint8_t* bytes = r.Take(static_cast<std::size_t>(n));
    if (!bytes) return Counted::kBreach;
    raw.Assign(n, bytes, false);
    return Counted::kRead;
}

// The strings in order; false on a breach. ended: the entry stopped early.
bool ReadStrings(ByteReader& r, YStitch_ChartInfo& info, bool& ended) {
    YStr* const strings[] = {&info.author, &info.title, &info.comment, &info.password,
                             &info.clothName};
    const int count = info.formatVersion >= kChartDocClothName ? 5 : 4;
    ended = false;
    for (int i = 0; i < count; ++i) {
        YStr raw;
        const Counted got = ReadCounted(r, raw);
        if (got == Counted::kBreach) return false;
        if (got == Counted::kEnd) {
            ended = true;
            return true;
        }
        if (strings[i] == &info.password) {
            if (raw.Length() > 0) YScramble_Str(info.password, raw);
        } else {
            raw.Normalize();
            raw.CopyTo(*strings[i]);
        }
    }
    return true;
}

// The float counts within their bounds: charts below 0x10700 and counts out
// of bounds take the whole-number counts, bounded the same way.
void BoundCounts(YStitch_ChartInfo& info) {
    YStitch_ClothInfo& c = info.cloth;
    const bool older = info.formatVersion < kChartDocClothName;
    if (older || !YStitch_CountInRange(c.countX))
        c.countX = static_cast<float>(YStitch_BoundCountX(info.countX));
    if (older || !(c.countY == 0 || YStitch_CountInRange(c.countY)))
        c.countY = YStitch_CountInRange(c.countYWhole) ? static_cast<float>(c.countYWhole) : 0.0f;
}

// "INF": false on a breach; clothRead tells whether the fabric record was there.
bool ReadInf(const Bytes& bytes, YStitch_ChartInfo& info, bool& clothRead) {
    clothRead = false;
    ByteReader r(bytes.data(), bytes.size());
    if (!r.Get(info.formatVersion) || !r.Get(info.writerVersion) || r.Left() < kInfBlock)
        return false;
    ReadInfBlock(r, info);
    bool ended = false;
    if (!ReadStrings(r, info, ended)) return false;
    std::int32_t marker = 0;
    if (ended || !r.Get(marker) || marker != YStitch_ClothInfo::kMarker) return true;
    r.Back(sizeof marker);
    const std::uint8_t* cloth = r.Take(YStitch_ClothInfo::kSize);
    if (!cloth) return false;
    info.cloth.Read(cloth);
    clothRead = true;
    r.Get(info.closing);
    return true;
}

void FixMark(YChar& mark, std::uint32_t version) {
    if (version < kChartDocStoredText && mark.charset == kOldSymbolCharset)
        mark.charset = kMarkSymbolFont;
    if (mark.charset == kMarkVector && mark.code < kVectorMarkBase) mark.code += kVectorMarkBase;
}

struct ColorMapper {
    YChartDoc_ColorMap map;
    void* context;

    void Apply(std::uint32_t& color, std::uint32_t version) const {
        std::uint32_t mapped = color;
        if (version < kChartDocClothName && map && map(color, mapped, context)) color = mapped;
    }
};

bool ReadRow(ByteReader& r, std::uint32_t version, YChartDoc_ColorRow& row) {
    std::uint32_t code = 0, nameLength = 0;
    std::uint8_t charset = 0;
    if (!r.Get(row.color) || !r.Get(code) || !r.Get(charset) || !r.Get(row.spare) ||
        !r.Get(nameLength))
        return false;
    const std::uint8_t* name = r.Take(nameLength);
    if (!name) return false;
    if (nameLength > 0) {
        row.threadName.Assign(static_cast<int>(nameLength), name, false);
        row.threadName.Normalize();
    }
    std::int32_t storedEntry = 0;
    if (!r.Get(storedEntry)) return false;
    if (version >= kChartDocLineValues &&
        !(r.Get(row.lineKind) && r.Get(row.lineValue1) && r.Get(row.lineValue2)))
        return false;
    row.mark = YChar{code, charset};
    FixMark(row.mark, version);
    return true;
}

// "CTBL": the rows with a mark, numbered 1, 2, 3 ... in file order as the
// writer, which writes only those, numbers them on the next read; false
// unless the rows fill the entry.
bool ReadCtbl(const Bytes& bytes, std::uint32_t version, const ColorMapper& mapper,
              std::vector<YChartDoc_ColorRow>& rows) {
    ByteReader r(bytes.data(), bytes.size());
    std::uint32_t count = 0;
    if (!r.Get(count)) return false;
    const std::size_t smallest = 18 + (version >= kChartDocLineValues ? 12 : 0);
    if (count > r.Left() / smallest) return false;
    rows.reserve(count);
    for (std::uint32_t k = 1; k <= count; ++k) {
        YChartDoc_ColorRow row;
        if (!ReadRow(r, version, row)) return false;
        if (row.mark.code == 0) continue;
        mapper.Apply(row.color, version);
        row.entry = static_cast<std::int32_t>(rows.size() + 1);
        rows.push_back(std::move(row));
    }
    return r.Left() == 0;
}

// "BACKQXE" of the oldest documents: lines from counted records; false when
// the count is negative or the entry holds fewer records, the lines of the
// whole records before kept.
bool ReadOldBackStitches(const Bytes& bytes, YShapeSet& set) {
    ByteReader r(bytes.data(), bytes.size());
    std::int32_t count = 0;
    if (!r.Get(count) || count < 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        if (!r.Get(kind)) return false;
        if (kind != 0) continue;
        std::uint32_t colour = 0;
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!(r.Get(colour) && r.Get(x1) && r.Get(y1) && r.Get(x2) && r.Get(y2))) return false;
        double frame[6];
        YShapeFrame_FromRect(x1 / 0.01, y1 / 0.01, x2 / 0.01, y2 / 0.01, frame);
        YShape line;
        line.Reset(YShape::kLine, frame);
        line.applicationKind = 1;
        line.colour = colour;
        if (!set.AddCopy(line)) return false;
    }
    return true;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// The size a PNG's header gives; false when the bytes do not begin as a PNG.
bool PictureSize(const Bytes& bytes, std::uint32_t& width, std::uint32_t& height) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    width = BigEndian32(bytes.data() + 16);
    height = BigEndian32(bytes.data() + 20);
    return true;
}

bool SideFits(std::uint32_t side) {
    return side > 0 && side <= kChartDocMaxPictureSide;
}

// A PNG whose header gives a size within the document's limit.
bool PictureFits(const Bytes& bytes) {
    std::uint32_t w = 0, h = 0;
    return PictureSize(bytes, w, h) && SideFits(w) && SideFits(h);
}

// A PNG of 8-bit red, green and blue, as the colour plane is written.
bool TrueColourHeader(const Bytes& bytes) {
    constexpr std::uint8_t kTrueColour = 2;
    return bytes.size() >= 26 && bytes[24] == 8 && bytes[25] == kTrueColour;
}

bool DecodePicture(const Bytes& bytes, YDIB* picture) {
    int status = 0;
    return PictureFits(bytes) &&
           YImageFile_Decode(kImageTypePng, picture, bytes.data(), bytes.size(), &status);
}

// Plane D at 24 bits a pixel, of any size the picture has: a PNG of another
// depth or colour type is decoded apart and its colours copied in, as the
// picture reader gives them (grey as grey).
bool DecodeColorPlane(const Bytes& bytes, YDIB* plane) {
    if (TrueColourHeader(bytes)) return DecodePicture(bytes, plane) && plane->BitsPerPixel() == 24;
    YDIB read;
    if (!DecodePicture(bytes, &read)) return false;
    plane->Release();
    plane->SetGrey(false);
    return plane->CreateScreen(24, read.Width(), read.Height()) &&
           read.CopyPixelsTo(plane, 0, 0, YRect{0, 0, read.Width() - 1, read.Height() - 1});
}

class Reader {
public:
    Reader(const YStr& pack, const YStr& temp, YChartDocData& data, YStr& errors)
        : pack_(pack), temp_(temp), data_(data), errors_(errors) {}

    enum class Entry { kRead, kMissing, kFailed };

    // Into the temporary file. An entry is missing only from a whole pack of
    // an older format: the current writer writes every entry.
    Entry ExtractFile(const char* name) {
        int value = 0, code = 0;
        if (YDocPack_Extract(pack_, Text(name), temp_, value, code, kChartDocEntryLimit))
            return Entry::kRead;
        const bool older = data_.info.formatVersion < YStitch_ChartInfo::kFormatVersion;
        return code == kYDocPackOk && older && YDocPack_IsWhole(pack_) ? Entry::kMissing
                                                                       : Entry::kFailed;
    }

    Entry Extract(const char* name, Bytes& bytes) {
        bytes.clear();
        const Entry got = ExtractFile(name);
        if (got != Entry::kRead) return got;
        const bool read = YImageFile_ReadAll(temp_, &bytes);
        YFile_Delete(temp_);
        return read ? Entry::kRead : Entry::kFailed;
    }

    // Steps up to the colour table; false when the list holds a reason to stop.
    bool Information() {
        Bytes bytes;
        const Entry inf = Extract("INF", bytes);
        YStitch_ChartInfo& info = data_.info;
        if (inf != Entry::kRead || !ReadInf(bytes, info, data_.clothRead)) {
            data_.clothRead = false;
            info.cloth.Init();
            AddLine(errors_, "No INF Block.");
            return false;
        }
        data_.infRead = true;
        if (!data_.clothRead) {
            info.cloth.Init();
            AddLine(errors_, "No FB2 Block.");
            return false;
        }
        BoundCounts(info);
        return true;
    }

    void ColorTable(const ColorMapper& mapper) {
        Bytes bytes;
        if (Extract("CTBL", bytes) != Entry::kRead ||
            !ReadCtbl(bytes, data_.info.formatVersion, mapper, data_.colors)) {
            data_.colors.clear();
            AddLine(errors_, "No PAL Block.");
        }
    }

    // The planes the record holds are written over where they have the size
    // and depth read; none is left when the colour plane cannot be read.
    bool Planes() {
        YADIB& planes = data_.planes;
        planes.AllocKeeping(YADIB::kPlaneD | YADIB::kPlaneA | YADIB::kPlaneB);
        if (ColorPlane() && ValuePlane("ATTR", planes.A(), kChartDocLostIndices) &&
            ValuePlane("ATTR2", planes.B(), kChartDocLostKinds))
            return true;
        planes.Free();
        return false;
    }

    // A damaged entry keeps the whole records read before the damage.
    void BackStitches() {
        YShapeSet& set = data_.backStitches;
        if (!ReadBackStitches(set))
            data_.lost |=
                set.Count() > 0 ? kChartDocLostSomeBackStitches : kChartDocLostBackStitches;
        // The filled parts of a stitch (a French knot) show its thread colour.
        for (YListNode* node = set.shapes.GetHead(); node; node = node->next) {
            auto* shape = static_cast<YShape*>(node->item);
            shape->SetLineColour(shape->colour);
        }
    }

    void Comment() {
        Bytes bytes;
        const Entry got = Extract("COMMENT", bytes);
        if (got == Entry::kMissing) return;
        if (got == Entry::kFailed || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
            data_.lost |= kChartDocLostComment;
            return;
        }
        data_.comment.Assign(static_cast<int>(bytes.size()), bytes.data(), false);
        data_.hasComment = true;
        data_.commentKind =
            data_.info.formatVersion < kChartDocStoredText ? kCodePage932 : YCharset_FromKeyboard();
    }

private:
    bool ColorPlane() {
        Bytes bytes;
        if (Extract("IMG", bytes) == Entry::kRead && DecodeColorPlane(bytes, data_.planes.D()))
            return true;
        return Broken();
    }

    // False when the entry is damaged: cut off, not expanding, or its
    // records not read to their end; the set holds the whole records read.
    bool ReadBackStitches(YShapeSet& set) {
        const bool old = data_.info.formatVersion < kChartDocLineValues;
        if (old) {
            Bytes bytes;
            const Entry got = Extract("BACKQXE", bytes);
            return got == Entry::kMissing ||
                   (got == Entry::kRead && ReadOldBackStitches(bytes, set));
        }
        const Entry got = ExtractFile("BACKQXE2");
        if (got != Entry::kRead) return got == Entry::kMissing;
        YShapeReadEnd end = YShapeReadEnd::kRefused;
        YShapeSet_LoadFile(temp_, set, &end);
        YFile_Delete(temp_);
        return end == YShapeReadEnd::kTerminator;
    }

    // A value plane of the picture's size, 8 bits a pixel: read, or blank when
    // missing; the part is lost when it is damaged or another picture (its size
    // told by its header, so it is not decoded). False when no blank plane
    // could be made.
    bool ValuePlane(const char* name, YDIB* plane, unsigned part) {
        const YDIB* d = data_.planes.D();
        Bytes bytes;
        const Entry got = Extract(name, bytes);
        if (got == Entry::kRead && PlaneOfSize(bytes, plane, d->Width(), d->Height())) return true;
        if (got != Entry::kMissing) data_.lost |= part;
        return BlankPlane(plane, d->Width(), d->Height()) || Broken();
    }

    static bool PlaneOfSize(const Bytes& bytes, YDIB* plane, int width, int height) {
        std::uint32_t w = 0, h = 0;
        return PictureSize(bytes, w, h) && w == static_cast<std::uint32_t>(width) &&
               h == static_cast<std::uint32_t>(height) && DecodePicture(bytes, plane) &&
               plane->BitsPerPixel() == 8 && plane->Width() == width && plane->Height() == height;
    }

    // An 8-bit plane of the size holding 0, made as the planes' own kind
    // (a section when they are the view's).
    static bool BlankPlane(YDIB* plane, int width, int height) {
        plane->Release();
        plane->SetGrey(false);
        if (!plane->CreateScreen(8, width, height)) return false;
        plane->Fill(0);
        return true;
    }

    bool Broken() {
        AddLine(errors_, "No IMG Block.");
        return false;
    }

    const YStr& pack_;
    const YStr& temp_;
    YChartDocData& data_;
    YStr& errors_;
};

void AddNewerRefusal(YStr& errors) {
    errors.AppendStr(YLangText(
        "I'm sorry but this file was created with newer version of Tandrel.\nPlease use the "
        "latest version of Tandrel to read the file.\nThank you.\n",
        u"このファイルは、新しいバージョンのTandrelで作成されているため読み込めませんでした。\n"
        u"申し訳ありませんが、Tandrelを最新のバージョンへアップデートしてください。\nよろしくお願"
        u"いいたします。\n"));
}

bool IsFolder(const YStr& path) {
    const YFileFind find(path);
    return find.found && find.info.folder;
}

// The file is there but the system refuses to open it for reading.
bool ReadDenied(const YStr& path) {
    YFileClass file;
    return !file.OpenMode("r", path) && file.LastError() == ERROR_ACCESS_DENIED;
}

bool IsChart(const YStr& path, int& code) {
    int other = 0;
    return YDocPack_Check(path, Text(kChartDocType), code) ||
           YDocPack_Check(path, Text(kChartDocTypeOld), other);
}

} // namespace

YChartDocRead YChartDoc_Read(const YStr& path, YChartDocData& data, YStr& errors, int& code,
                             YChartDoc_ColorMap map, void* mapContext) {
    data.ResetAllButPlanes();
    errors.Clear();
    code = 0;
    if (!YFile_Exists(path))
        return YPath_TooLong(path) ? YChartDocRead::kTooLong : YChartDocRead::kMissing;
    if (IsFolder(path)) return YChartDocRead::kFolder;
    if (ReadDenied(path)) return YChartDocRead::kUnreadable;
    if (!IsChart(path, code)) return YChartDocRead::kNotChart;
    code = 0;
    YWriteTest probe;
    probe.prefix.AssignText("qxe");
    if (!probe.Run()) return YChartDocRead::kNoTempFile;
    Reader reader(path, probe.probeName, data, errors);
    if (!reader.Information()) return YChartDocRead::kBroken;
    if (data.info.formatVersion > YStitch_ChartInfo::kFormatVersion) {
        AddNewerRefusal(errors);
        return YChartDocRead::kNewer;
    }
    reader.ColorTable(ColorMapper{map, mapContext});
    if (reader.Planes()) {
        reader.BackStitches();
        reader.Comment();
    }
    return errors.Length() > 0 ? YChartDocRead::kBroken : YChartDocRead::kRead;
}
