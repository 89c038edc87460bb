/*
 * Fills, copies and stores the chart's records and converts between stitches and centimetres. The
 * fabric record passes through a byte writer and a byte reader that know nothing of its layout, so
 * Write and Read must name the same fields in the same order. Both size conversions take their
 * counts from StitchCounts, which makes the substitutes for zero values agree in both directions.
 */
#include "chart/ystitch_info.h"

#include "foundation/yservices.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Little-endian fields one after the other.
class ByteWriter {
public:
    // Keeps no length, so the buffer must hold everything that is put.
    explicit ByteWriter(std::uint8_t* at) : at_(at) {}
    template <class T> void Put(T value) {
        if constexpr (std::is_same_v<T, float>) {
            Put(std::bit_cast<std::uint32_t>(value));
        } else {
            // The lowest byte goes first whatever the machine's byte order: a 32-bit -3 is stored
            // as FD FF FF FF.
            std::uint64_t bits = static_cast<std::make_unsigned_t<T>>(value);
            for (std::size_t i = 0; i < sizeof(T); ++i, bits >>= 8)
                *at_++ = static_cast<std::uint8_t>(bits & 0xFF);
        }
    }
    void PutBytes(const std::uint8_t* bytes, std::size_t n) {
        std::memcpy(at_, bytes, n);
        at_ += n;
    }

private:
    std::uint8_t* at_;
};

class ByteReader {
public:
    explicit ByteReader(const std::uint8_t* at) : at_(at) {}
    template <class T> void Get(T& value) {
        if constexpr (std::is_same_v<T, float>) {
            std::uint32_t bits = 0;
            Get(bits);
            value = std::bit_cast<float>(bits);
        } else {
            std::make_unsigned_t<T> bits = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bits = static_cast<std::make_unsigned_t<T>>(
                    bits | static_cast<std::make_unsigned_t<T>>(at_[i]) << (8 * i));
            at_ += sizeof(T);
            value = static_cast<T>(bits);
        }
    }
    void GetBytes(std::uint8_t* bytes, std::size_t n) {
        std::memcpy(bytes, at_, n);
        at_ += n;
    }

private:
    const std::uint8_t* at_;
};

struct MakerName {
    int code;
    const char* name;
};

constexpr MakerName kMakers[] = {
    {1, "DMC"},     {2, "Danish Flower Thread"}, {3, "Anchor"}, {4, "COSMO"}, {5, "Olympas"},
    {20, "Delica"}, {21, "Toho Best"},
};

// The substitutions of the size arithmetic: count 0 is 1, a vertical count 0
// the horizontal one, 0 threads 1.
struct Counts {
    double perStitchX;
    double perStitchY;
};

// Gives stitches, not threads, per unit of length: count 28 over 2 threads with a vertical count
// of 0 gives 14 both ways.
Counts StitchCounts(int threads, double countX, double countY) {
    const double x = countX == 0 ? 1.0 : countX;
    const double y = countY == 0 ? x : countY;
    const double t = threads == 0 ? 1.0 : threads;
    return {x / t, y / t};
}

constexpr double kCmPerInch = 2.54;
// Lifts quotients that should be whole but land just below it in double precision.
constexpr double kWholeSlack = 1e-6;

// Drops the part stitch. The limits are tested before the cast, which is undefined for a double
// outside the int range.
int TruncateStitches(double value) {
    if (std::isnan(value)) return 0;
    value += kWholeSlack;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (value <= kLow) return std::numeric_limits<int>::min();
    if (value >= kHigh) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

void YStitch_ClothInfo::Init() {
    *this = YStitch_ClothInfo{};
    paperCode = YGetUILanguage() == kUILanguageJapanese ? kDefaultPaperJapanese : kDefaultPaper;
    createdBias = static_cast<std::int16_t>(YGetTimeZoneBias());
    savedBias = createdBias;
}

// The named fields take 74 bytes and the reserved tail 22, filling the 96 exactly, so a new field
// has to take its bytes from the tail.
void YStitch_ClothInfo::Write(std::uint8_t out[kSize]) const {
    ByteWriter w(out);
    w.Put(marker);
    w.Put(paletteCode);
    w.Put(paletteVersion);
    w.Put(ownerValue);
    w.Put(creatorId);
    w.Put(lastSaverId);
    w.Put(clothKind);
    w.Put(fabricColorIndex);
    w.Put(fabricColor);
    w.Put(colorCount);
    w.Put(stitchTotal);
    w.Put(countYWhole);
    w.Put(meshSize);
    w.Put(paperCode);
    w.Put(printOptions);
    w.Put(countX);
    w.Put(countY);
    w.Put(style);
    w.Put(reserved);
    w.Put(createdBias);
    w.Put(savedBias);
    w.Put(halfDropMode);
    w.Put(halfDropParity);
    w.PutBytes(reservedTail, sizeof reservedTail);
}

// Each read takes its width from the member's type, so changing a type also shifts all fields
// after it.
void YStitch_ClothInfo::Read(const std::uint8_t in[kSize]) {
    ByteReader r(in);
    r.Get(marker);
    r.Get(paletteCode);
    r.Get(paletteVersion);
    r.Get(ownerValue);
    r.Get(creatorId);
    r.Get(lastSaverId);
    r.Get(clothKind);
    r.Get(fabricColorIndex);
    r.Get(fabricColor);
    r.Get(colorCount);
    r.Get(stitchTotal);
    r.Get(countYWhole);
    r.Get(meshSize);
    r.Get(paperCode);
    r.Get(printOptions);
    r.Get(countX);
    r.Get(countY);
    r.Get(style);
    r.Get(reserved);
    r.Get(createdBias);
    r.Get(savedBias);
    r.Get(halfDropMode);
    r.Get(halfDropParity);
    r.GetBytes(reservedTail, sizeof reservedTail);
}

// Resets member by member, so a new field needs its own line here.
void YStitch_ChartInfo::Init() {
    formatVersion = kFormatVersion;
    writerVersion = kWriterVersion;
    created = YDateTime{};
    modified = YDateTime{};
    pixelsPerStitch = 2;
    width = 0;
    height = 0;
    countUnit = kPerInch;
    reservedWords[0] = reservedWords[1] = 0;
    countX = 28;
    threadsPerStitch = 2;
    author.Clear();
    title.Clear();
    comment.Clear();
    password.Clear();
    clothName.Clear();
    cloth.Init();
    closing = 0xFFFFFFFF;
}

int YStitch_ChartInfo::StitchThreads() const {
    if (cloth.clothKind == YStitch_ClothInfo::kAida) return 1;
    return threadsPerStitch > 0 ? threadsPerStitch : 1;
}

// Works from the fractional counts of the cloth record, not from this record's whole-number
// countX. The parameters hide the width and height members.
void YStitch_ChartInfo::FinishedSize(int width, int height, double& widthCm,
                                     double& heightCm) const {
    YStitch_ChartSize(width, height, StitchThreads(), countUnit == kPerInch, cloth.countX,
                      cloth.countY, widthCm, heightCm);
}

// White with count 0, so a fresh row does not pass for a header.
void YStitch_ColTable_Item::Init() {
    stitchType = kCross;
    color = 0xFFFFFF;
    textColor = 0;
    count = 0;
    markCode = 0;
    markCharset = ' ';
    threadName.Clear();
    lineKind = lineValue1 = lineValue2 = 0;
}

void YStitch_ColTable_Item::Copy(const YStitch_ColTable_Item& from) {
    stitchType = from.stitchType;
    color = from.color;
    textColor = from.textColor;
    count = from.count;
    markCode = from.markCode;
    markCharset = from.markCharset;
    from.threadName.CopyTo(threadName);
    lineKind = from.lineKind;
    lineValue1 = from.lineValue1;
    lineValue2 = from.lineValue2;
}

bool YStitch_ThreadMakerName(std::uint32_t version, int paletteCode, YStr& name) {
    name.Clear();
    for (const MakerName& maker : kMakers) {
        if (maker.code != paletteCode) continue;
        name.SetText(maker.name, false);
        if (version > 0) {
            char suffix[32];
            // The high word is the major number and the next byte the minor one, printed in
            // decimal: 0x13200 gives " (1.50)". The lowest byte is not shown.
            std::snprintf(suffix, sizeof suffix, " (%d.%02d)", static_cast<int>(version >> 16),
                          static_cast<int>((version >> 8) & 0xFF));
            name.SetText(suffix, true);
        }
        return true;
    }
    return false;
}

bool YStitch_CountInRange(double count) {
    return count >= kYStitch_MinCount && count <= kYStitch_MaxCount;
}

double YStitch_BoundCountX(double count) {
    // Tested first because std::clamp would hand a NaN back unchanged.
    if (std::isnan(count)) return kYStitch_MinCount;
    return std::clamp(count, kYStitch_MinCount, kYStitch_MaxCount);
}

double YStitch_BoundCountY(double count) {
    if (std::isnan(count) || count == 0) return 0;
    return std::clamp(count, kYStitch_MinCount, kYStitch_MaxCount);
}

// 280 stitches at 28 threads per inch over 2 threads are 280 / 14 = 20 inches, or 50.8 cm. For
// counts per centimetre the quotient is the result already.
void YStitch_ChartSize(int width, int height, int threadsPerStitch, bool perInch, double countX,
                       double countY, double& widthCm, double& heightCm) {
    const Counts c = StitchCounts(threadsPerStitch, countX, countY);
    widthCm = width / c.perStitchX;
    heightCm = height / c.perStitchY;
    if (perInch) {
        widthCm *= kCmPerInch;
        heightCm *= kCmPerInch;
    }
}

// Going back, 50.8 cm x 14 / 2.54 gives 280 again; the slack in TruncateStitches keeps rounding
// errors from making it 279.
void YStitch_StitchesFromSize(int threadsPerStitch, bool perInch, double widthCm, double heightCm,
                              double countX, double countY, int& across, int& down) {
    const Counts c = StitchCounts(threadsPerStitch, countX, countY);
    double x = widthCm * c.perStitchX;
    double y = heightCm * c.perStitchY;
    if (perInch) {
        x /= kCmPerInch;
        y /= kCmPerInch;
    }
    across = TruncateStitches(x);
    down = TruncateStitches(y);
}
