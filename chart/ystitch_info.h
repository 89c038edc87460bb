// The chart's records: the chart information with its fabric record, the rows
// of the printed colour table, the thread-maker names and the size arithmetic
// between stitches, fabric count and centimetres.
#pragma once

#include "foundation/ydatetime.h"
#include "foundation/ystr.h"

#include <cstdint>

// The fabric and palette record ("FB2"), stored as 96 little-endian bytes.
struct YStitch_ClothInfo {
    static constexpr int kSize = 96;
    static constexpr std::int32_t kMarker = -3;
    static constexpr std::uint32_t kPaletteVersion = 0x13200;
    // Paper codes: paper number x 16 + orientation (0 portrait).
    static constexpr std::int32_t kPaperA4 = 9 * 16;
    // The new chart's: paper 36 with a Japanese interface, else paper 16, portrait.
    static constexpr std::int32_t kDefaultPaperJapanese = 36 * 16;
    static constexpr std::int32_t kDefaultPaper = 16 * 16;
    // Cloth kinds.
    static constexpr std::int16_t kLinen = 0;
    static constexpr std::int16_t kAida = 1;
    // Fabric colour index of the custom colour (and above).
    static constexpr std::int16_t kCustomFabric = 255;
    // Print option: the colour table on a page of its own.
    static constexpr std::int32_t kPrintTableApart = 0x1;
    // Chart styles (bits 4 to 7 of the style word).
    static constexpr int kStyleStandard = 0;
    static constexpr int kStyleBeads = 1;

    std::int32_t marker = kMarker;
    std::int32_t paletteCode = 1;
    std::uint32_t paletteVersion = kPaletteVersion;
    std::uint32_t ownerValue = 0;
    std::int32_t creatorId = 0;
    std::int32_t lastSaverId = 0;
    std::int16_t clothKind = kLinen;
    std::int16_t fabricColorIndex = 0;
    std::uint32_t fabricColor = 0xFFFFFF;
    std::int32_t colorCount = 0;
    std::int32_t stitchTotal = 0;
    std::int32_t countYWhole = 0;
    std::int32_t meshSize = 26; // tenths of a millimetre
    std::int32_t paperCode = kDefaultPaper;
    std::int32_t printOptions = 0;
    float countX = 0.0f;
    float countY = 0.0f;
    std::int16_t style = 0;
    std::int16_t reserved = 0;
    std::int16_t createdBias = 0;
    std::int16_t savedBias = 0;
    std::uint8_t halfDropMode = 0;
    std::uint8_t halfDropParity = 0;
    std::uint8_t reservedTail[22] = {};

    // The defaults; the paper from the interface language, both biases the current one.
    void Init();
    void Write(std::uint8_t out[kSize]) const;
    void Read(const std::uint8_t in[kSize]);
    int ChartStyle() const { return (style & 0xF0) >> 4; }
    // A chart is its user's when its last saver's id equals the user's.
    bool IsSavedBy(std::int32_t userId) const { return lastSaverId == userId; }
};

// The chart information, in the order the document stores it.
struct YStitch_ChartInfo {
    static constexpr std::uint32_t kFormatVersion = 0x12200;
    static constexpr std::uint32_t kWriterVersion = 0x12208;
    // Count units.
    static constexpr std::int16_t kPerCentimetre = 0;
    static constexpr std::int16_t kPerInch = 1;

    std::uint32_t formatVersion = kFormatVersion;
    std::uint32_t writerVersion = kWriterVersion;
    YDateTime created{};
    YDateTime modified{};
    std::int16_t pixelsPerStitch = 2;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int16_t countUnit = kPerInch;
    std::uint32_t reservedWords[2] = {0, 0};
    std::int16_t countX = 28;
    std::int16_t threadsPerStitch = 2;
    YStr author;
    YStr title;
    YStr comment;
    YStr password;
    YStr clothName;
    YStitch_ClothInfo cloth;
    std::uint32_t closing = 0xFFFFFFFF;

    void Init();
    // The fabric threads one stitch covers: one block on Aida whatever is
    // stored, else the stored value (0 or less counts as 1).
    int StitchThreads() const;
    // The finished size in centimetres of width x height stitches on this
    // chart's fabric.
    void FinishedSize(int width, int height, double& widthCm, double& heightCm) const;
};

// One row of the printed colour table; a header row of a stitch type has
// colour 0 and count -1.
struct YStitch_ColTable_Item {
    enum StitchType {
        kCross = 0, // cross stitch or beads
        kBackstitch = 1,
        kFrenchKnot = 2,
        kKlosterBlock = 3,
        kFourSided = 4,
        kAlgerianEyelet = 5,
        kDovesEye = 6,
        kWovenBar = 7,
        kPicot = 8,
        kCutLine = 9,
        kButtonhole = 10,
        kStraight = 11,
    };

    std::int32_t stitchType = kCross;
    std::uint32_t color = 0xFFFFFF;
    std::uint32_t textColor = 0;
    std::int32_t count = 0;
    std::uint32_t markCode = 0;
    std::uint16_t markCharset = ' ';
    YStr threadName;
    std::int32_t lineKind = 0;
    std::int32_t lineValue1 = 0;
    std::int32_t lineValue2 = 0;

    void Init();
    void Copy(const YStitch_ColTable_Item& from);
    bool IsHeader() const { return color == 0 && count == -1; }
};

// Thread palette codes.
enum YStitch_Palette {
    kPaletteDMC = 1,
    kPaletteDanish = 2,
    kPaletteAnchor = 3,
    kPaletteCosmo = 4,
    kPaletteOlympas = 5,
    kPaletteDelica = 20,
    kPaletteTohoBest = 21,
};

// The maker of a palette code, with " (major.minor)" when version is above 0;
// false and an empty name for an unknown code.
bool YStitch_ThreadMakerName(std::uint32_t version, int paletteCode, YStr& name);

// Fabric counts are kept within these bounds wherever they enter (dialogs,
// settings, documents); a vertical count of 0 means "as the horizontal count".
inline constexpr double kYStitch_MinCount = 1.0;
inline constexpr double kYStitch_MaxCount = 200.0;
// Whether a count lies within the bounds (false for NaN and the infinities).
bool YStitch_CountInRange(double count);
// A horizontal count brought within the bounds; NaN gives the lower bound.
double YStitch_BoundCountX(double count);
// A vertical count: 0 and NaN give 0 (as horizontal), any other value is
// brought within the bounds.
double YStitch_BoundCountY(double count);

// The finished size in centimetres of width x height stitches.
void YStitch_ChartSize(int width, int height, int threadsPerStitch, bool perInch, double countX,
                       double countY, double& widthCm, double& heightCm);
// The stitches that fit a size in centimetres (the inverse of YStitch_ChartSize).
void YStitch_StitchesFromSize(int threadsPerStitch, bool perInch, double widthCm, double heightCm,
                              double countX, double countY, int& across, int& down);
